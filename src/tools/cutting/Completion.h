// Piece completion: the scissors tool's sub-tool that gathers content for one
// target piece (parts of drafting lines inside its outline, a line's stretch
// between two of its points picked with three clicks, also on another piece's
// assistant line, straight lines between
// two points, drafting points and texts that become point marks and piece
// texts, point marks and texts of other pieces carried over through both
// placements) and writes it into the piece in one undo entry on a right click. Also the transfer of
// drafting lines into a piece as assistant lines, which the scissors tool
// uses right after a cut to carry the lines inside the new outline along.
#pragma once

#include "tools/cutting/Scissors.h"

class CGAssistantCurve;
class CGDPText;
class CGPatternText;
class CGPointMark;

class CTScissors_A : public CTScissors_R {
public:
    CTScissors_A();

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // Writes what was gathered into the target.
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    // The completion tool shows its target's outline, never a filled contour.
    void DrawContourFill(CDC*) override {}

    // The piece content is gathered for; null resets the tool.
    void SetTargetPiece(CGPattern* piece);
    // The inside part of a drafting line nearest to a model point replaces
    // any part of that line gathered before.
    void AddDraftingLinePart(int x, int y, CGDPLine* line);
    // The same for an assistant line of another piece (x, y in that piece's
    // own coordinates): the part inside the target's outline, as the two
    // placements lay them over each other, nearest to the point; kept in the
    // source piece's coordinates in m_PieceLineParts.
    void AddPieceLinePart(int x, int y, CGAssistantCurve* curve);
    // A point mark on a copy of the point, unless the piece has one there.
    void AddPointMark(CGDPPoint* point, CGPattern* piece);
    // A piece text from a drafting text, on a new point at its position in
    // every size.
    void AddTextFromDesignText(CGPattern* piece, CGDPText* text);
    // A point mark of another piece, carried over through both placements
    // into the target, unless one of the target's marks is there already.
    void CopyPointMark(CGPointMark* mark);
    // A text of another piece, carried over the same way and turned with the
    // difference of the two pieces' rotations.
    void CopyPieceText(CGPatternText* text);
    // The escapement (tenths of a degree, 0..3600) of a text moved from a
    // piece turned by one angle to a piece turned by another (radians).
    static int CarriedEscapement(int escapement, double sourceAngle, double targetAngle);

    // One assistant line of the piece per record (none for a duplicate of
    // one it has); reuse: a point at exactly the position of a piece point
    // shares it, else every point is a new copy.
    void AddLinesToPiece(const CContourParts& records, CGPattern* piece, int reuse);
    // The point map of a transfer: source points and the piece's points for them.
    struct CPointMap {
        std::vector<CGDPPoint*> m_Source;
        std::vector<CGDPPoint*> m_Target;
        CGDPPoint* Map(CGDPPoint* point, CGPattern* piece);
    };
    // The assistant line made, or null for a duplicate or a part too short.
    CGAssistantCurve* TransferLine(CLineRef record, CGPattern* piece, CPointMap& map);
    // A part of another piece's assistant line (m_pCurve, polyline in that
    // piece's coordinates) as a new assistant line of the target where it
    // shows in the work area; its ends within 5 mm of a border follow it.
    // Null when the record has no source line or nothing is left of the part.
    CGAssistantCurve* CopyPieceLine(const CLineRef& record);

    std::vector<CGPPrimitive*> m_TargetItems;
    std::vector<CGDPPrimitive*> m_DesignItems;
    // Point marks and texts of other pieces, each click toggling.
    std::vector<CGPPrimitive*> m_PieceItems;
    // Parts of other pieces' assistant lines, each in its own piece's coordinates.
    CContourParts m_PieceLineParts;
    // The two- and three-click picks: the first point, then the chosen line
    // and its stretch from that point so far.
    CPickInfo m_LinePick;

protected:
    // The stretch of a line (base size; a piece's line in its own
    // coordinates) from the first picked point to a point; false when the
    // line does not run through both.
    bool LineStretch(CGDPLine* line, CPoint to, CLineRef* part) const;
    // The line a point-on-a-line pick offers for a stretch: the picked
    // line, or in a piece the line of the picked assistant line (none for
    // a border).
    CGDPLine* StretchLine(const CPickInfo& pick) const;
    // A point mark or text of another piece goes in, or out when it was in.
    void TogglePieceItem(CGPPrimitive* item);
};
