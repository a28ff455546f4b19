// The symmetric adjustment tool: the user gives a symmetry axis (a line, its
// chord, or its start and end points), chooses lines and moves their nodes
// while the mirror image of every chosen line follows on the other side of
// the axis; on request mirrored copies of the lines are left behind.
// CTSymmetryAdjust itself only takes the axis: as soon as the axis (or its
// start) is known it hands every further event to the variant of the area the
// axis lies in, found in the tool catalog by class name: the drafting variant
// CTDesignSymmetryAdjust, or the piece variant. Both variants derive from this
// class and share its state and its members below.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int kCursorSymmetryAdjust = 738;
constexpr int kCursorSymmetryCopy = 832;
constexpr UINT kPromptSymmetryAxis = 40060;
constexpr UINT kPromptSymmetryAxisEnd = 40061;
constexpr UINT kPromptSymmetryChooseLines = 40062;
constexpr UINT kPromptSymmetryAdjust = 40063;
inline constexpr char kSymmetryDesignClass[] = "CTDesignSymmetryAdjust";
inline constexpr char kSymmetryPieceClass[] = "CTPTNSymmetryAdjust";

class CTSymmetryAdjust : public CTKSTool {
public:
    CTSymmetryAdjust();

    void Reset() override;
    // A tool switch first takes back what the variant left unfinished.
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // ---- the members the variants share; they act on their arguments and
    // the calling tool's pick settings only.
    void SetSharedState(CTKSTool* subTool, int undoCount, int size, CGPattern* piece, int mirrorCopy, int freeEnd,
                        CPoint axisStart, CPoint axisEnd, int step);
    // The closed rectangle of two corners.
    static void MakeBoxOutline(CPoint a, CPoint b, CPointList* out);
    // The foot of p2 on the nearest of the horizontal, vertical and two
    // diagonal lines through p1 (the earlier on a tie).
    static CPoint SnapToAxisDirections(CPoint p1, CPoint p2);
    // Whether a node could be inserted on the line at (x, y) in the size: a
    // segment lies within the pick radius.
    static bool CanInsertNodeAt(int size, CGDPLine* line, int x, int y);
    // A new node on the segment under (x, y) within the pick radius, its point
    // graded along the line; null (nothing changed) when no segment is near.
    static CGDCtrlPoint* InsertNodeAt(int size, CGPattern* piece, CGDPLine* line, int x, int y);
    // The picked point (or design point) and its foot on the axis.
    static void BuildAxisFootLine(int size, const CPickInfo* pick, CPoint axisStart, CPoint axisEnd, CPointList* out);
    // While the chord height is shown: the foot line of the pick and the
    // "L = " text at its foot (a piece's positions given in its frame).
    void ShowChordHeight(const CPickInfo& pick, CGPattern* piece);
    // The slide of a dragged point along its line (Shift held): the cursor
    // (reflected first with mirror set) moved onto the nearest of the line's
    // direction arriving at the point, its direction leaving it, and the
    // axis's normal through it. The three guides are made on the first call
    // of a drag from the line's polyline and the point's position r.
    CPoint SlideOnGuides(CPoint cursor, int mirror, const CPointList& polyline, CPoint r, CPoint axisStart,
                         CPoint axisEnd);
    // Whether the node may switch between corner and curve, and the switch
    // itself (no undo entry; 0 when not allowed).
    static bool CanToggleNodeType(const CGDPLine* line, const CGDCtrlPoint* node);
    static int ToggleNodeType(CGDPLine* line, CGDCtrlPoint* node);
    // 1 when the node just before or after the node in the list is an arc node.
    static int IsNextToType8Node(const CGDCtrlPoint* node, const CGDCtrlPointList& nodes);
    // Whether the node may be deleted, and the deletion (no undo entry; 0
    // when refused).
    static bool CanDeleteNode(const CGDPLine* line, const CGDCtrlPoint* node);
    static int DeleteNode(CGDPLine* line, CGDCtrlPoint* node);
    // Mirrored copies of the lines about the axis, in the drafting area (null
    // piece) or the piece; a point within 0.1 mm of the axis is shared.
    static void MirrorLines(int size, CGPattern* piece, const std::vector<CGDPLine*>& lines, CPoint axisStart,
                            CPoint axisEnd);
    static CGDPLine* MirrorLine(int size, CGPattern* piece, CGDPLine* line, CPoint axisStart, CPoint axisEnd);
    static CGDPPoint* MirrorPoint(int size, CGPattern* piece, CGDPPoint* point, CPoint axisStart, CPoint axisEnd);
    // The same with an axis of its own in every size (one entry a size): each
    // size's positions are reflected about that size's axis; whether a point
    // lies on the axis is decided in the given size.
    static CGDPLine* MirrorLineInSizes(int size, CGPattern* piece, CGDPLine* line, const std::vector<CPoint>& starts,
                                       const std::vector<CPoint>& ends);
    static CGDPPoint* MirrorPointInSizes(int size, CGPattern* piece, CGDPPoint* point,
                                         const std::vector<CPoint>& starts, const std::vector<CPoint>& ends);
    // An axis taken from one line: its first point and the point 100 mm
    // before it on its straight continuation, or (atTail) its last point and
    // the point 100 mm beyond it. False when the line gives no axis.
    static bool AxisOffLine(const CPointList& polyline, bool atTail, CPoint* start, CPoint* end);
    // Whether the part of the line after the point is the shorter one.
    static bool TailIsNearer(const CPointList& polyline, CPoint at);
    static void CopyLineAttributes(const CGDPLine* from, CGDPLine* to);
    // A position reflected about the axis; itself when the axis has no length.
    static CPoint Reflect(CPoint p, CPoint axisStart, CPoint axisEnd);

    // ---- the shared state, handed to a variant at hand-over.
    int m_nUndoCount = 0;
    int m_nSize = -1;
    CGPattern* m_pPattern = nullptr;
    int m_bMirrorCopy = 0;
    int m_bFreeEnd = 0;
    CPoint m_ptAxisStart{0, 0};
    CPoint m_ptAxisEnd{0, 0};
    CPickInfo m_BoxStartPick;
    // The pick that gave the axis (its start, or the line it came from), as
    // handed to the variant.
    CPickInfo m_AxisPick;
    CPointList m_FootLine;
    CPointList m_PartBefore;
    CPointList m_PartAfter;
    CPointList m_NormalLine;

protected:
    // ---- the axis end, step 1 of both variants: the point or crossing under
    // the cursor, or with the axis lock anywhere, snapped onto the nearest
    // direction through the start.
    int PickAxisEnd(UINT flags, CPoint pt);
    // The end a click gives; false (the tool stays in step 1) unless it lies
    // more than 0.1 mm from the start.
    bool TakeAxisEnd(const CPickInfo& pick);
    // The start, the candidate end and the rubber line between them; the
    // axis dashed (steps 2 on). A piece's positions are in its frame.
    void DrawAxisEnd(CDC* dc, CGPattern* piece) const;
    void DrawAxis(CDC* dc, CGPattern* piece) const;
    // Step 2: the line under the cursor that the pass finds (a pick of the
    // kind given), else, while no box is open, the cursor itself.
    int PickLineToChoose(UINT flags, CPoint pt, int detailMask, int lineKind);
    // The slide's guides, emptied when a drag ends.
    void ClearGuides();
    // What a variant leaves unfinished (a node half dragged) goes back before
    // a cancel or a tool switch resets the tool.
    virtual void TakeBackUnfinished() {}
    void SetModeCursor() const { SetCursorId(m_bMirrorCopy ? kCursorSymmetryCopy : kCursorSymmetryAdjust); }
    CTSymmetryAdjust* SubTool() const { return dynamic_cast<CTSymmetryAdjust*>(GetHelper()); }
    // Polylines of the pick's line in the pick's size.
    static bool PickPolyline(const CPickInfo& pick, CPointList* out);

private:
    // Links the variant of the class with this tool's state and the step;
    // false (and the tool reset with "Not available yet") when none exists.
    bool HandOver(const char* className, int size, CGPattern* piece, CPoint start, CPoint end, int step);
    void AxisFromLinePick(const CPickInfo& pick, CPoint* start, CPoint* end, bool* ok) const;
};
