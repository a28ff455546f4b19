// The line association tool: lines are associated when they share one design
// point, so that a later edit of the point moves them together. Associating
// merges points into one shared point (the ends of the other lines move onto
// the first line's join point); dissociating gives users their own copies of
// a point at the same positions. A click on a design point acts on its users
// at once, two clicked lines act as soon as the second is chosen, boxed lines
// wait for a right click. Shift switches the mode.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGHoleRow;
class CGLengthRecord;

constexpr int kCursorAssociate = 871;
constexpr int kCursorDissociate = 872;
constexpr UINT kPromptRelevant = 40096;

// A chosen line and how it was chosen: the click position (the model's or
// the piece's frame) or the two box corners (view pixels, start then end).
struct CChosenLine {
    CLineRef m_Ref;
    std::vector<CPoint> m_Positions;
};

class CTRelevant : public CTKSTool {
public:
    CTRelevant();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    void AssociateLines(std::vector<CChosenLine>* lines);
    void DissociateLines(std::vector<CChosenLine>* lines);
    void AssociateAtPoint(CGDPPoint* point);
    void DissociateAtPoint(CGDPPoint* point);
    // The design point at which a chosen line is associated; null for none.
    CGDPPoint* GetJoinPoint(int size, const CChosenLine& line) const;
    // A new point of the point's owner at its positions in every size.
    static CGDPPoint* CopyPoint(const CGDPPoint* point);
    static const CChosenLine* FindLineRef(const CChosenLine& line, const std::vector<CChosenLine>& list);

    int m_bAssociate = 1;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    std::vector<CChosenLine> m_SelLineRefs;
    CGPattern* m_pSelPiece = nullptr;
    int m_nSelSize = -1;

private:
    void Relink(CGPattern* piece) const;
    void ReplacePointInLine(const CChosenLine& line, CGDPPoint* oldPoint, CGDPPoint* newPoint);
    static void RebindLengthRecord(CGLengthRecord* record);
    static void ReattachToLine(CGPPrimitive* primitive);
    // The box corners (view pixels) as a closed outline in the line's frame.
    CPointList BoxOutline(const CChosenLine& line, CGPattern* piece) const;
    void Toggle(CChosenLine line, CGPattern* piece, int size);
};
