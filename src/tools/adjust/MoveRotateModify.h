// The move-rotate adjustment of drafting lines: the construction drawings of
// garment parts, drawn apart in the drafting area, are laid seam to seam as
// hidden working copies (each part a group moved and turned onto the one
// before it), the user reshapes the copies across the joins, and a right
// click writes the copies back where the parts were drawn, in place of the
// lines they were made from. The walk tool hands drafting picks over to it.
//
// Undo: the tool pushes one entry before its first change (a source line
// turned round when a side is picked, or the first copy). Taking the run
// back (Esc or undo in the steps that drop the groups, a reset of its owner,
// a tool switch, a save) rolls that entry back, so the style holds no
// reversed line and no hidden copy afterwards; the write-back pushes nothing
// more.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

// One matching side of a group: a seam given by two positions or by an edge
// (a line from its first matching position on), in the drawn placement and
// in the joined one. The direction of a side runs from pos1 to pos2; for an
// edge pos2 lies 1 mm along it.
class CMoveRotateSide : public CObject {
public:
    CMoveRotateSide() { Reset(); }
    void Reset();
    // Both positions given and apart, an edge with at least two points.
    bool IsComplete() const;

    CGDPLine* line = nullptr;
    CGDPLine* lineCopy = nullptr;
    CGDPPoint* point1 = nullptr;
    CGDPPoint* point2 = nullptr;
    CGDPPoint* point1Copy = nullptr;
    CGDPPoint* point2Copy = nullptr;
    CPointList path;
    CPointList movedPath;
    CPoint pos1{0, 0};
    CPoint pos2{0, 0};
    CPoint movedPos1{0, 0};
    CPoint movedPos2{0, 0};
};

// A part moved and turned as one: its side by which it lies on the group
// before it (side1), its side onto which the next one is laid (side2), its
// member lines and points and the copies the group made, each copy at the
// index of its source.
class CMoveRotatePair : public CObject {
public:
    CMoveRotatePair() { Reset(); }
    // Nothing is deleted: the copies belong to the style.
    void Reset();

    int hasSide1 = 0;
    CMoveRotateSide side1;
    int hasSide2 = 0;
    CMoveRotateSide side2;
    std::vector<CGDPLine*> lines;
    std::vector<CGDPLine*> lineCopies;
    std::vector<CGDPPoint*> points;
    std::vector<CGDPPoint*> pointCopies;
    std::vector<CGDPPoint*> copiedPoints;
    std::vector<CGDPPoint*> pointCopyList;
    std::vector<CGDPLine*> copiedLines;
    std::vector<CGDPLine*> lineCopyList;
};

using CMoveGroupList = std::vector<CMoveRotatePair>;

class CTMoveRotateModify : public CTKSTool {
public:
    static constexpr char kClassName[] = "CTMoveRotateModify";

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override { UndoStep(); }
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    int HasWorkingCopies() const override { return m_bUndoPushed || !m_Groups.empty(); }

    // ---- the groups (MoveGroups.cpp); every position is a base-size one.
    CGDPPoint* GetPointCopy(CMoveRotatePair& group, CGDPPoint* source);
    CGDPLine* GetLineCopy(CMoveRotatePair& group, CGDPLine* source);
    void AddGroupPair(CMoveGroupList& groups, const CMoveRotateSide& a, const CMoveRotateSide& b);
    void AddLineToGroup(CMoveGroupList& groups, CGDPLine* line, int toggle, int toPrevious);
    void AddPointToGroup(CMoveGroupList& groups, CGDPPoint* point, int toggle, int toPrevious);
    void ChainGroups(CMoveGroupList& groups);
    // Moves every copy of the group by (dx, dy), then turns it about the pivot.
    void TransformGroupCopies(CMoveRotatePair& group, int dx, int dy, int px, int py, double cosA, double sinA);
    void RestoreGroup(CMoveRotatePair& group);
    void ReMatchSide(CMoveRotateSide& side, int fromStart, int length);
    // Lays the two groups that share the seam copy on each other again from
    // the point `length` along it (after the matching start when fromStart).
    void ReMatchAtSeam(CGDPLine* seamCopy, int fromStart, int length);
    CGDPPoint* DetachNodePoint(CMoveRotatePair& group, CGDPLine* lineCopy, CGDCtrlPoint* node);
    static void CopyLineAttributes(const CGDPLine* source, CGDPLine* target);
    // The copies become the real elements in the drawn placement and the
    // sources go; this run's copies that stayed unused are deleted.
    void WriteBack();
    // Every copy of the run that is still in the style, hidden and deleted.
    void DeleteAllCopies();

    // ---- state (public: tests and the owner read it).
    std::vector<CGDPPrimitive*> m_Selection;
    int m_MoveCoincident = 1;
    int m_ShiftDown = 0;
    int m_ShiftUp = 1;
    CMoveRotateSide m_SideA;
    CMoveRotateSide m_SideB;
    CMoveGroupList m_Groups;
    // The index of the group holding the last joined-view pick; -1 for none
    // (an index: the group list may grow under a pointer).
    int m_HotGroup = -1;
    std::vector<CGDPPoint*> m_DragPoints;
    CPointList m_SlidePath;
    std::vector<CGDPLine*> m_DependentLines;
    CPoint m_ptLastMouse{0, 0};
    // Where the dragged points started, in every size, to go back on undo.
    std::vector<std::vector<CPoint>> m_DragStart;
    int m_bUndoPushed = 0;
    CGStyle* m_pUndoStyle = nullptr;

private:
    double Radius() const;
    int Base() const;
    // The one entry of the run, before its first change.
    void SaveUndoOnce();
    // The run taken back: its entry rolled back when it is still the style's.
    void TakeBack();
    bool IsGroupLine(const CGDPLine* line) const;
    // A seam copy of the group the last joined-view pick found.
    bool IsHotSeam(const CGDPLine* line) const;
    bool IsSideLine(const CGDPLine* line) const;
    std::vector<CGDPLine*> SideCandidates() const;
    void PickDrafting(UINT flags, CPoint m);
    bool PickDraftCrossing(CPoint m);
    void PickAlongSide(UINT flags, CPoint m, const CMoveRotateSide& side);
    void PickMember(CPoint m);
    bool PickInGroups(UINT flags, CPoint m);
    bool PickSeamPoints(CPoint m);
    bool PickNodesAndPoints(CPoint m);
    bool PickOnLines(CPoint m);
    // The shorter of the line's two parts at the hit into the pick: the part,
    // the line end it runs to, its length and whether it starts the line.
    void KeepShorterPart(CPickInfo* pick, CGDPLine* line, CPoint hit) const;
    void FillSeamPart(const CMoveRotateSide& side, CPoint hit);
    void ClickSide(CMoveRotateSide& side, bool second);
    void ClickSideEnd(CMoveRotateSide& side, bool second);
    bool StartDrag(UINT flags);
    void CollectPointsNear(CPoint at, double mm);
    void CollectNodeDragPoints(CGDPLine* line, CGDCtrlPoint* node);
    int DeleteCopyNode(CGDPLine* line, CGDCtrlPoint* node);
    void DragTo(UINT flags, CPoint m);
    CPickInfo SnapDragTarget(UINT flags, CPoint m);
    CPoint SlideAlongSeam(CPoint m) const;
    void EndBox(UINT flags);
    void ShowPromptAndCursor(UINT flags);
    void DrawGroups(CDC* dc) const;
    void DrawSide(CDC* dc, const CMoveRotateSide& side) const;
    void DrawPick(CDC* dc) const;
    void ClearDrag();
};
