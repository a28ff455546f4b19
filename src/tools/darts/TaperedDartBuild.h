// What the tapered dart tool builds from its picks, in every size of a piece:
// the default dimensions measured from the picked points (and which of them
// the picks fix), the dart's design points and leg lines, and the darts that
// lie inside the piece: a diamond dart (with an opening) or an inner tapered
// dart (without one, pointed at both ends), with the dialog's attributes, made
// to vanish in the sizes whose opening or length is 0, and marked at the
// middle of the opening and at the waist.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"
#include "tooldialogs/TaperedDartDlg.h"

#include <array>
#include <string>
#include <vector>

class CGDart;
class CGDPLine;
class CGPCurve;
class CGTaperedDart;
class CGDPPoint;
class CGPattern;

// The four per-size dimensions and, per column, whether the user may edit it
// (0: the picks fixed it).
struct CTaperedDartDims {
    std::vector<int> w1, w2, d1, d2;
    std::array<int, TDART_COLUMNS> inUse{1, 1, 1, 1};
};

// Positions per size of the first point and the apex, and of a waist point
// (null for two picks). Two picks: D2 the distance. Three: D1 and D2 fixed
// when the waist point lies on the axis in every size; else D2 fixed, W2 and
// D1 measured across and along the axis, and fixed too when the waist point
// is a point of its own (a design, crossing, division or border point).
CTaperedDartDims MeasureDartDefaults(int unitsPerMM, const std::vector<CPoint>& first, const std::vector<CPoint>& apex,
                                     const std::vector<CPoint>* waist, bool waistIsFixedPoint);

// The apex of a dart from a free second pick, moved in every size to D2 from
// P (50 mm where D2 is 0): along the border's normal at P when the sizes'
// closed border polylines are given (an empty one, or a point off it, skips
// its size), else towards the apex's own position. A second pick that is a
// point of its own (apexIsFixedPoint) stays. 0 when every D2 is 0 (no apex).
int PlaceApex(CGDPPoint* apex, const CGDPPoint* p, const std::vector<CPointList>* borderPolylines,
              const std::vector<int>& d2, bool apexIsFixedPoint, int unitsPerMM);

// The attributes the dialog gives a dart.
struct CTaperedDartChoice {
    int processMode = 0;
    int overlapMode = 0;
    CDartDrillValues drill;
    int notchType = 2, notchCommand = 0, notchDepth = 0, notchWidth = 0;
};
CTaperedDartChoice TaperedDartChoiceOf(const CTaperedDartDlg& dlg);

// Whether the dialog's values can make a dart: its waist width W2, its
// distance to the waist D1 and its length D2, all three other than 0, in at
// least one size. When not, *problem (if given) says so and names the columns
// that are 0 in every size.
constexpr UINT IDS_TDART_NO_DART = 52710;
constexpr UINT IDS_TDART_ZERO_IN_EVERY_SIZE = 52711;
bool TaperedDartValuesMakeADart(const std::vector<int>& w2, const std::vector<int>& d1, const std::vector<int>& d2,
                                std::string* problem);

// The dart's points O1, P, O2, K1, K2, A: new design points of P's piece (O1
// and O2 only when the base size's W1 is not 0, else null) placed in every
// size. 0 (nothing made) when P or A is null, an array is not one entry per
// size, or every D1 or every W2 is 0.
int MakeDartPoints(CGDPPoint* p, CGDPPoint* a, const CTaperedDartDims& dims, int baseSize,
                   std::array<CGDPPoint*, 6>* out);

// A new two-node line of the piece from a to b.
CGDPLine* MakeLegLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b);

// The dart inside the piece on the points (O1, P, O2, K1, K2, A): a diamond
// dart with an opening, an inner tapered dart without, with its leg lines and
// the dialog's attributes, in every size and rebuilt. Null when the piece is
// null.
CGDart* MakeInnerDart(CGPattern* piece, const std::array<CGDPPoint*, 6>& points, const CTaperedDartChoice& choice);

// A new tapered dart of the piece on the border with its opening's ends, its
// waist point and apex (leg lines from the first end to the waist point and
// on to the apex), the dialog's attributes, in every size that holds the
// border.
CGTaperedDart* NewBorderTaperedDart(CGPattern* piece, CGPCurve* border, const std::array<CGDPPoint*, 4>& points,
                                    const CTaperedDartChoice& choice);

// The tapered dart on a border from the points (O1, P, O2, K1, K2, A): its
// opening runs the short way round the border in border order from its first
// end (O1 and O2, and with them K1 and K2, exchanged where the border runs
// the other way), with its leg lines and the dialog's attributes, in the sizes
// that hold the border. In the size the border is cut where the legs cross it
// and runs into the dart on O1 and out on O2 (SpliceDartIntoBorder; left as
// it was where the legs meet it nowhere). Null and nothing made when the
// piece, the border or an opening point is missing.
CGTaperedDart* MakeBorderDart(CGPattern* piece, CGPCurve* border, int size, std::array<CGDPPoint*, 6> points,
                              const CTaperedDartChoice& choice, int notify);

// In the sizes where W1 or D2 (as typed, before any default) is 0 the dart's
// points meet at the middle of its opening (an inner tapered dart: of its
// first point and apex), so that it has no extent there.
void CollapseEmptySizes(CGDart* dart, const std::vector<int>& w1, const std::vector<int>& d2);

// Point marks at the middle of the opening (not for an inner tapered dart)
// and at the waist on the axis, in every size that holds the dart.
void AddDartMarks(CGDart* dart);

// 1 when the line's first node lies closer than the distance to a and its
// last to b in the size, or the other way round; 0 for a null line or one
// without two nodes.
int IsLineAlongSegment(int size, const CGDPLine* line, const CPoint& a, const CPoint& b, double distance);

// The assistant curves that ran along the dart's four legs in the size
// (within 0.1 mm), deleted from every size: only those whose line no design
// element depends on and only assistant curves use; the dart's own leg lines
// stay. The number deleted.
int RemoveLegAssistantLines(CGDart* dart, int size);
