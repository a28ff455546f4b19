// What the point-grading bar's edits do to the selection and the pieces
// around the values they write, without the bar: the selection brought into
// one item per graded use of a point (a point that is a grade point of one
// outline but an ordinary point of another gets a copy for the other, so an
// edit does not pull its shape), grain lines kept parallel to the base
// size's when both ends were edited, the automatic sign of a typed step, and
// the direction of the line through a grade point (the rotated X axis).
#pragma once

#include "model/pick/SelItem.h"
#include "platform/Types.h"

class CGDPLine;
class CGGrainLine;
class CGPattern;
class CGStyle;

// The design line an item's primitive walks: an assistant curve's line, or
// the line a drill hole or buttonhole row is placed on; null otherwise.
CGDPLine* GradeItemLine(const CSelItem& item);
// An item an edit acts on: it has a point, and its control point and node,
// where it has them, are graded.
bool IsGradedItemUse(const CSelItem& item);

// Drops items that are no graded use, splits the points each piece shares
// with ungraded uses (SplitSharedPoints) and lists the rest piece by piece,
// in the order the pieces first appear; new items are taken in `size`.
void NormaliseSelection(CSelItemList* items, int size);
// Within the piece: every ungraded use of an item's point on a curve or a
// design line takes a copy of the point (with the primitives and length
// records that measure both); then the items of a control point or node are
// replaced by one item per graded use, and an item without a primitive gets
// the first one that uses its line or point (none: it is dropped).
void SplitSharedPoints(CGPattern* piece, CSelItemList* items, int size);

// Every grain line both of whose ends are among the items stays parallel to
// the base size's grain line in every size.
void KeepGrainLines(const CSelItemList& items, const CGStyle& style);
// Per size other than the base: when the second end lies more than 0.1 mm
// off the base-size direction drawn through the first end, it is put there
// (at the base size's length).
void KeepGrainLineParallel(CGGrainLine* grain, const CGStyle& style);

// The sign of a step (component 1 X, 2 Y, 4 both; values in the internal
// form) chosen so that the size below the reference line of the group comes
// nearer the middle of the piece (or of the design line the point belongs
// to). The step unchanged when the middle is unknown.
CPoint ChooseSigns(const CSelItem& item, const CGStyle& style, int group, int line, int component, CPoint step,
                   int angleGrading, double angleDegrees);

// The angle in degrees of the line through the item's point in the item's
// size, 1 mm before (front) or after (back) the point, less the piece's
// placement angle; 0 without a line of two points.
double TangentAngle(const CSelItem& item, const CGStyle& style, bool back);
