// Matching notches on two seams sewn together: the user picks the edges of
// the first group (clicks or a box, each from the end where the seam
// starts), right-clicks, picks the second group, right-clicks; the dialog
// shows both groups' lengths per size and takes up to three notch places
// (a distance along the first group and the ease the second group gets on
// top of it, per size). Each place becomes one notch object per edge it
// falls on, present in the sizes where it falls there, on both groups. The
// model changes once, after one undo entry, when the dialog is confirmed.
#pragma once

#include "model/kinds/GNotchBase.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <functional>
#include <vector>

class CEqualNotchDlg;
class CGDPPoint;
class CGPCurve;

class CTEqualNotch : public CTKSTool {
public:
    CTEqualNotch();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }

    // ---- the work (public for the tests). The edges' polylines in a size
    // come from `polylines` when it is given (a caller whose edges are parts
    // of longer ones), else from the edges themselves.
    using CEdgePolylines = std::function<void(std::size_t index, int size, CPointList* out)>;
    static bool FindEdgeInGroup(const std::vector<CLineRef>& group, const CLineRef& edge, std::size_t* at = nullptr);
    // Where an edge was picked, kept in its polyline: the click, or the
    // crossing with the box (its two corners, view coordinates) nearest the
    // start of the edge's polyline `poly`. False for a box it does not cross.
    static bool PickedPoint(const CLineRef& edge, const CPointList& poly, CPoint* out);
    // Per edge, the design point at the end the seam starts from: the end
    // nearer where it was picked along the edge. A pick exactly halfway
    // takes the first end, or the last with `tieToLast`.
    static void FindGroupStarts(const std::vector<CLineRef>& group, int size, std::vector<CGDPPoint*>* out,
                                const CEdgePolylines& polylines = {}, bool tieToLast = false);
    // Per size, the sum of the edges' lengths.
    static std::vector<int> GroupLengths(const std::vector<CLineRef>& group, const CEdgePolylines& polylines = {});
    // The edge (index in the group, -1 for none) and the notch drawn at a
    // distance along the group in a size, measured from the start (or from
    // the end of the last edge).
    static int LocateOnGroup(int size, const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts,
                             int fromEnd, int distance, CGNotchGeometry* notch, const CEdgePolylines& polylines = {});
    // One notch per edge the per-size distances fall on; 0 when the lists
    // disagree. Each takes the notch settings, the angle as it stands.
    static int CreateGroupNotches(const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts,
                                  const std::vector<int>& distances, int fromEnd, int count, int spacing,
                                  const CEdgePolylines& polylines = {});
    // The record of a notch at a point of a curve, half its width away along
    // the curve at side1: its depth square to the curve, into the piece.
    static CGNotchGeometry NotchRecord(CPoint at, CPoint side1, const CGPCurve* curve);
    // An edge's polyline in a size (piece coordinates).
    static void EdgePolyline(const CLineRef& edge, int size, CPointList* out);

    std::vector<CLineRef> m_Groups[2];
    std::vector<CGDPPoint*> m_Starts[2];
    int m_nPickSize = -1;
    CEqualNotchDlg* m_pOpenDialog = nullptr;

private:
    void KeepOneSize();
    void DrawGroup(CDC* dc, const std::vector<CLineRef>& group, COLORREF colour) const;
    void DrawPreview(CDC* dc) const;
};
