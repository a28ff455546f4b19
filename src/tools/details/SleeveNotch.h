// Matching notches of armhole and sleeve cap: the user picks four runs of
// border edges in turn (the front armhole, the front sleeve cap, the back
// armhole, the back sleeve cap; clicks or boxes, each edge from the end
// nearer the pick; a right click closes a run that holds an edge), then the
// sleeve notch dialog shows the totals and takes per size where the front
// and back notches sit on the armhole and the ease the cap gets on top.
// On OK, after one undo entry: a single notch on each front run, a double
// notch on each back run (one notch object per edge a size's notch falls
// on, in those sizes only), and a single notch at every grading point the
// front and back cap share (the top of the cap). Nothing changes before OK.
#pragma once

#include "model/kinds/GNotchBase.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/details/EqualNotch.h"

#include <vector>

class CSleeveNotchDlg;
class CGDPPoint;
class CGPCtrlPoint;

class CTSleeveNotch : public CTKSTool {
public:
    enum : int { FRONT_ARMHOLE = 0, FRONT_CAP = 1, BACK_ARMHOLE = 2, BACK_CAP = 3, RUNS = 4 };

    CTSleeveNotch();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // After the fourth run: the dialog, and on OK the notches.
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }

    // ---- the work (public for the tests).
    // A run's length in every size.
    std::vector<int> RunLengths(int run) const;
    // The edge (index in the run, -1 for none) a run's notch lies on in a
    // size, and its drawn record; the double notch's two records where the
    // notch made there stands them along the outline (g the double-notch
    // spacing, 10 mm when it is 0): g/2 either side of that point, or in one
    // direction from it when multiple notches go one way.
    int LocateNotch(int size, int run, int otherEnd, int distance, CGNotchGeometry* notch) const;
    int LocateDoubleNotch(int size, int run, int otherEnd, int distance, std::vector<CGNotchGeometry>* notches) const;
    // The grading control points both cap runs hold (the front cap's from its
    // end), and their records in a size.
    void FindCapTopPoints(int size, std::vector<CGPCtrlPoint*>* points, std::vector<CGNotchGeometry>* notches) const;
    // Every notch from the open dialog's values.
    void CreateSleeveNotches();

    // A segment: the part of a border edge between two of its grading
    // points next to each other (its ends count as such), the whole edge
    // when it has none inside. The segment of an edge picked at a point or
    // by a box (the pick kept in the edge's polyline), in the base size, and
    // its start end: the one nearer the pick along the segment. False when
    // the edge has no polyline there.
    static bool PickSegment(const CLineRef& edge, CLineRef* segment, CGDPPoint** start);
    // A segment's polyline in a size: its part of its whole edge's.
    static void SegmentPolyline(const CLineRef& edge, const CLineRef& segment, int size, CPointList* out);

    // Per run: the whole edges and the segments in the order chosen, and each
    // segment's start end.
    std::vector<CLineRef> m_Lines[RUNS];
    std::vector<CLineRef> m_Runs[RUNS];
    std::vector<CGDPPoint*> m_Starts[RUNS];
    CSleeveNotchDlg* m_pOpenDialog = nullptr;

private:
    void AddSegment(const CLineRef& edge, bool toggle);
    CTEqualNotch::CEdgePolylines RunPolylines(int run) const;
    void DrawSegment(CDC* dc, const CLineRef& edge, const CLineRef& segment, CGDPPoint* start) const;
    void DrawNotchPreview(CDC* dc, CGPattern* piece, const CGNotchGeometry& notch) const;
    void PreviewNotches(CDC* dc) const;
    // The four distances of a size from the dialog (run order).
    int RunDistance(int run, std::size_t size) const;
};
