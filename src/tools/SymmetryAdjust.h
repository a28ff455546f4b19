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

#include "tools/TKSTool.h"

constexpr UINT ID_TOOL_SYMMETRY_ADJUST = 24368;
constexpr int kCursorSymmetryAdjust = 738;
constexpr int kCursorSymmetryCopy = 832;
constexpr UINT kPromptSymmetryAxis = 40060;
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
    CPointList m_FootLine;
    CPointList m_PartBefore;
    CPointList m_PartAfter;
    CPointList m_NormalLine;

protected:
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
