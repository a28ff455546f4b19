// The drill hole tool (a click places holes at once) and the buttonhole tool
// (press, optional drag that sets the buttonhole's direction, release). Both
// place through CHolePlacement and differ in their primitive, attribute
// record and dialogs. Over a line a row would run along, the hover marks the
// end the row starts from; while the buttonhole's button is held a band runs
// from the press to the cursor. A right click on a hole of the tool's kind
// hands over to its adjust tool.
#pragma once

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/details/HolePlacement.h"

constexpr int kCursorDrill = 594;
constexpr int kCursorButtonHole = 590;

// The pick passes both tools share: points, holes and assistant curves of
// pieces, or a free position inside one.
class CTHoleToolBase : public CTKSTool, protected CHoleKind {
public:
    void Reset() override;
    void Cancel() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    const CPickInfo& SavedPick() const { return m_SavedPick; }
    // The free position inside a piece under which the drafting area's
    // point or line was picked (cleared when the pick is in a piece).
    const CPickInfo& HostPick() const { return m_HostPick; }

    // For the action, a copy in the piece of a drafting point or crossing
    // (a visible point with a point mark) or a drafting line (a visible line
    // of the same shape in every size, in an assistant curve); null for
    // other picks. The caller deletes it again.
    static CGPPrimitive* CopyDraftingElementIntoPiece(CGPattern* piece, const CPickInfo& pick);
    // The line a row would run along for the pick (a piece's assistant
    // curve, or a line of the drafting area), null for other picks; and the
    // position, in the pick's size and frame, of the node the row would start
    // from: the first one when the pick lies nearer the start (always on a
    // closed line), else the last.
    static CGDPLine* RowLineOfPick(const CPickInfo& pick);
    static bool RowStartOfPick(const CPickInfo& pick, CPoint* at);

protected:
    // The pick passes, restricted to a piece when one is given: points,
    // holes and assistant curves of pieces; over a free position in a piece,
    // the drafting area's points and lines, or else that free position.
    int PickForHole(UINT flags, CPoint pt, CGPattern* onlyPiece);
    bool ResolveDraftingPick(CPickInfo* pick) override;
    void EndAction() override;
    // A right click on a hole of the kind hands over to the adjust tool.
    int RightClickHandOver(UINT flags, CPoint pt, int holeKind, const char* adjustClass);
    // The hole of a row along a line nearest the pick, by its own symbol in
    // the tool colour.
    void DrawNearestHole(CDC* dc, CGHoleRow* row, const CPickInfo& pick) const;

    CPickInfo m_SavedPick;
    CPickInfo m_HostPick;
    CPoint m_ptPick{0, 0};
    CGPattern* m_pPiece = nullptr;
    CGPPrimitive* m_pTemporary = nullptr;
    // The hole whose dialog is open, null otherwise.
    CGHoleRow* m_pMaking = nullptr;
    CHolePlacement m_Placement;
};

class CTDrill : public CTHoleToolBase {
public:
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    // The record of a new drill hole from the settings ("只画" counts as drill).
    static CGDrillAttr DefaultAttributes();

protected:
    CGHoleRow* NewHole(CGPattern* piece) override;
    void TakeAttributesFrom(const CGHoleRow* hole) override;
    int RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) override;
    int RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths,
                      CHoleLineValues* values) override;

private:
    CGDrillAttr m_Attributes;
};

class CTButtonHole : public CTHoleToolBase {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Draw(CDC* dc) override;
    int IsPressed() const { return m_bFirstPointSet; }
    // The record of a new buttonhole of the type setting at the angle.
    static CGButtonHoleAttr DefaultAttributes(double angle);
    // The angle of a buttonhole dragged from one point to another: 360
    // minus the drag's direction, in degrees, so a drag along +X gives 360.
    static double DragAngle(CPoint from, CPoint to);

protected:
    CGHoleRow* NewHole(CGPattern* piece) override;
    void TakeAttributesFrom(const CGHoleRow* hole) override;
    int RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) override;
    int RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths,
                      CHoleLineValues* values) override;
    void OnLineAccepted(CGHoleRow* hole, const CHoleLineValues& values) override;

private:
    CPickInfo m_FirstPick;
    CPickInfo m_FirstHost;
    int m_bFirstPointSet = 0;
    int m_bFixedAngle = 1;
    CGButtonHoleAttr m_Attributes;
};
