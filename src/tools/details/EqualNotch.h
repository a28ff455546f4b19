// Matching notches on two seams sewn together: the user picks the edges of
// the first group (clicks or a box, each from the end where the seam
// starts), right-clicks, picks the second group, right-clicks; the dialog
// shows both groups' lengths per size and takes up to three notch places
// (a distance along the first group and the ease the second group gets on
// top of it, per size). Each place becomes one notch object per edge it
// falls on, present in the sizes where it falls there, on both groups. The
// model changes once, after one undo entry, when the dialog is confirmed.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

class CEqualNotchDlg;
class CGDPPoint;
struct CGNotchGeometry;

constexpr UINT ID_TOOL_EQUAL_NOTCH = 24578;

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

    // ---- the work (public for the tests).
    static bool FindEdgeInGroup(const std::vector<CLineRef>& group, const CLineRef& edge, std::size_t* at = nullptr);
    // Per edge, the design point at the end the seam starts from.
    void FindGroupStarts(const std::vector<CLineRef>& group, int size, std::vector<CGDPPoint*>* out) const;
    // Per size, the sum of the edges' lengths.
    std::vector<int> GroupLengths(const std::vector<CLineRef>& group) const;
    // The edge (index in the group, -1 for none) and the notch drawn at a
    // distance along the group in a size, measured from the start (or from
    // the end of the last edge).
    int LocateOnGroup(int size, const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts, int fromEnd,
                      int distance, CGNotchGeometry* notch) const;
    // One notch per edge the per-size distances fall on; 0 when the lists disagree.
    int CreateGroupNotches(const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts,
                           const std::vector<int>& distances, int fromEnd, int count, int spacing);

    std::vector<CLineRef> m_Groups[2];
    std::vector<CGDPPoint*> m_Starts[2];
    int m_nPickSize = -1;
    CEqualNotchDlg* m_pOpenDialog = nullptr;

private:
    // An edge's polyline in a size (piece coordinates).
    static void EdgePolyline(const CLineRef& edge, int size, CPointList* out);
    void KeepOneSize();
    void DrawGroup(CDC* dc, const std::vector<CLineRef>& group, COLORREF colour) const;
    void DrawPreview(CDC* dc) const;
};

void RegisterEqualNotchTool();
