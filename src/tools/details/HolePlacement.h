// The placement both hole tools share: a click over a piece becomes a hidden
// anchor point graded as the pick was (a point, a point on a line, a free
// position), the point dialog's per-size values become one hole, a row on a
// new line or separate holes, and a click on an assistant curve becomes holes
// along it. The tool gives the hole kind: its primitive, attributes and
// dialogs (CHoleKind). Every branch that makes nothing removes what it added
// and drops the undo entry, so the style is as before the click.
#pragma once

#include "tooldialogs/HoleDialogs.h"
#include "tools/PickRecords.h"

#include <vector>

class CGDPLine;
class CGDPPoint;
class CGHoleRow;
class CGPattern;
class CTKSTool;

// What differs between drill holes and buttonholes.
class CHoleKind {
public:
    virtual ~CHoleKind() = default;
    // A new hole primitive of the piece with the tool's attribute record, not
    // yet added anywhere.
    virtual CGHoleRow* NewHole(CGPattern* piece) = 0;
    // The record the point dialog left in the single hole serves the row.
    virtual void TakeAttributesFrom(const CGHoleRow* hole) = 0;
    // The dialogs; IDOK or another answer.
    virtual int RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) = 0;
    virtual int RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths,
                              CHoleLineValues* values) = 0;
    // After an on-line OK, before the values are applied (buttonholes take
    // the fixed-angle box).
    virtual void OnLineAccepted(CGHoleRow*, const CHoleLineValues&) {}
    // A pick in no piece, after the undo entry: the tool makes it usable (a
    // drafting point or line copied for the action into the piece under the
    // cursor, and the copy picked); false when nothing can be used.
    virtual bool ResolveDraftingPick(CPickInfo*) { return false; }
    // The action ended, before a rollback: a temporary copy goes.
    virtual void EndAction() {}
};

class CHolePlacement {
public:
    // The whole action on the pick: 1 when holes were made. The undo entry is
    // pushed through the tool and dropped again when nothing was made.
    int Run(CTKSTool& tool, CHoleKind& kind, const CPickInfo& pick);

    // A new hidden design point of the piece with the positions the pick
    // stands for in every size; the picked point itself is not referred to.
    static CGDPPoint* MakeAnchorPoint(const CPickInfo& pick);
    // Moves the point by per-size offsets (x, -y), turned back by the piece's
    // turn; the base size only with includeBase. Nothing unless both arrays
    // hold one entry per size.
    static void ApplySizeOffsets(CGDPPoint* point, bool includeBase, const std::vector<int>& offsetsX,
                                 const std::vector<int>& offsetsY);
    // The largest entry and the first size holding it; 0 for an empty array.
    static int MaxPerSizeCount(const std::vector<int>& counts, int* index);
    // The end of a row of count holes from start in one size (never the start).
    static CPoint RowEndPoint(const CGPattern* piece, CPoint start, int count, int offsetX, int offsetY, bool grouped,
                              int perGroup, int groupSpacing);
    // The per-size length of the line, for the on-line dialog.
    static std::vector<int> LinePerSizeLengths(CGDPLine* line);

private:
    int HolesAtPoint(CTKSTool& tool, CHoleKind& kind, const CPickInfo& pick);
    int HolesOnLine(CHoleKind& kind, const CPickInfo& pick);
    void MakeRowOnNewLine(CHoleKind& kind, const CPickInfo& pick, const CHolePointValues& v);
    void MakeSeparateHoles(CHoleKind& kind, const CPickInfo& pick, const CHolePointValues& v);

    // A dialog changed the style outside the holes (every drill hole's
    // attributes): the entry stays although nothing was made.
    int m_bStyleChanged = 0;
};
