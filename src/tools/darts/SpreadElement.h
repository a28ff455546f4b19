// Dart and pleat spreading of an edge (typically a sleeve cap): the edge is
// cut by a row of slashes, each CSpreadElement one slash with the edge pieces
// on either side of it. Spreading opens every slash by its own width (the
// part of the edge before a slash turns about the edge's first point, the part
// after it about its last point), and the opened legs are then finished as
// darts, as pleats with slanted pleat lines, or replaced by a smooth curve.
//
// The functions are stateless: everything lives in the elements, every
// length is in model units and u (units per millimetre) is passed in, so the
// spread-dart tool, its variants and the insert-dart dialogs share them.
// A caller keeps the elements as built and spreads a fresh copy of them on
// every change of a value.
#pragma once

#include "model/kinds/GItemShape.h"
#include "platform/Lists.h"
#include "platform/Types.h"
#include "tools/PickRecords.h"

#include <functional>
#include <vector>

class CGDPLine;

// One slash. A leg runs from its head (on the outline) to its tail (the
// slash's inner end). The outline of a list is the before-pieces of all
// elements followed by the after-piece of the last; each after-piece equals
// the next element's before-piece.
struct CSpreadElement {
    CList<CLineRef> m_BeforeCurves;  // picked curves forming the before-piece
    CList<CLineRef> m_AfterCurves;
    CPointList m_BeforePiece;  // from the previous slash (or the outline's start) to this one
    CPointList m_AfterPiece;   // from this slash to the next (or the outline's end)
    CGDPLine* m_pSlashLine = nullptr;  // null: a straight slash
    CPoint m_ptSlashStart{0, 0};       // a straight slash's point on the outline
    CPoint m_ptSlashEnd{0, 0};         // and its inner end
    CPointList m_LeftLeg;   // moves with the before side
    CPointList m_RightLeg;  // moves with the after side
    CGKnifePleatShape m_Knife;  // its slashes are the pleat lines
    CGBoxPleatShape m_Box;
    CPointList m_LeftCap, m_RightCap;  // the edge folded into the opening
    int m_nWidthMode = 0;  // 0 a width, 1 an angle
    int m_nWidth = 0;
    double m_dAngle = 0.0;  // degrees
    int m_nSize = -1;       // the size the slash line is read at

    void Reset() { *this = CSpreadElement(); }
    // Every piece of geometry turned about the centre.
    void Transform(const CPoint& centre, double sinA, double cosA);
};

using CSpreadElementList = CList<CSpreadElement>;

namespace spread {

enum ESpreadKind { kSpreadDart = 0, kSpreadPleat = 1, kSpreadSmooth = 2 };

// The slash as a polyline: its line at the element's size (a closed line
// from its first node round to its last, without the stretch back) or
// [start, end]. LinePolylineAtSize is the whole line, a closed one of three
// or more points closed again.
CPointList SlashPolyline(const CSpreadElement& element);
CPointList LinePolylineAtSize(CGDPLine* line, int size);
// The distance of the slash line's end nodes at the element's size (or of its
// two points).
double SlashNodeLength(const CSpreadElement& element);

// ---- opening.
// Opens every slash by its width in four passes (head to tail, back, again,
// back; a quarter, a half, three quarters, the whole width), so the
// distortion spreads over all slashes. Kind 0 dart, 1 pleat, 2 smooth (the
// samples and the curve through them are filled only then); fold 0
// clockwise, 1 anticlockwise. 1 when every slash opened; else 0 and the list
// emptied.
int SpreadElements(CSpreadElementList& elements, int kind, int fold, int reform, CPointList& samples,
                   CPointList& curve, int u);
// The width that opens the slash by the angle (degrees): the chord 2·L·sin(a/2).
int WidthFromAngle(const CSpreadElement& element, double angle);
// The new leg heads for a target width with the outline's ends fixed; 0 when
// none is found.
int OpenElement(const CSpreadElement& element, int width, CPoint first, CPoint last, CPoint& leftHead,
                CPoint& rightHead, int u);
// The element's neighbours turned after it opened to the two heads.
void RotateNeighbours(std::vector<CSpreadElement*>& elements, std::size_t index, CPoint first, CPoint last,
                      CPoint leftHead, CPoint rightHead);
// Neighbouring pieces fitted onto the leg heads they must meet.
void RefitOutlinePieces(CSpreadElementList& elements);

// ---- finishing.
void FormDartLegs(CSpreadElementList& elements, int reform);
void BuildFoldCaps(CSpreadElementList& elements, int fold, int reform, int u);
void TrimAtCentreLine(CPointList& cap, CPoint p1, CPoint p2, bool keepEnd, int u);
// Lengths in model units.
void BuildPleatLines(CSpreadElementList& elements, int fold, int count, int start, int spacing, int u);
void BuildElementPleatLines(CSpreadElement& element, int fold, int count, int start, int spacing, int u);
// The finish done again on a working copy from the legs of the template,
// without spreading anew (kind 0 dart, 1 pleat).
void ReapplyFinish(const CSpreadElementList& templ, CSpreadElementList& working, int kind, int fold, int reform,
                   int u);
// The opening of a spread slash in degrees, 0 to 180.
double OpeningAngle(const CSpreadElement& element);
// The pleat line settings in model units (count, start, spacing).
void PleatLineUnits(int u, int* count, int* start, int* spacing);

// ---- building and writing back.
// count perpendicular slashes of one length evenly along the outline, on the
// inner side of its polygon; the ends cut by the head and tail distances.
int BuildEvenElements(const CPointList& outline, int count, int headDistance, int tailDistance, int length,
                      CSpreadElementList& out, int u, int baseSize);
// One slash per line, each made to start on the outline; the lines are
// ordered along the outline. Every line is judged before any is changed: a
// line that cannot be made to meet the outline refuses the build, and then
// nothing is changed and pushUndo is not called. pushUndo runs once, before
// the first line changes (*pushed records it). No lines: five 50 mm slashes.
int BuildLineElements(int size, const CPointList& outline, std::vector<CGDPLine*>& lines,
                      const std::function<void()>& pushUndo, int* pushed, CSpreadElementList& out, int u,
                      int baseSize);
// Every line made to start on the outline of every size (outlines[s]): the
// base size may turn a line round, the other sizes only move it. Every line
// is judged in every size before any is changed; pushUndo as above. The
// lines end ordered along the base size's outline.
int FitLinesToOutlines(const std::vector<CPointList>& outlines, int baseSize, std::vector<CGDPLine*>& lines,
                       const std::function<void()>& pushUndo, int* pushed, int u);
// The line's nodes moved so that it runs from the new head to the new tail;
// a piece's line changes in that size only, a drafting line in every size.
void FitDesignLine(int size, CGDPLine* line, CPoint head, CPoint tail);
void FitPickedCurves(CSpreadElementList& elements);
void FitCurveRefs(CList<CLineRef>& refs, const CPointList& target);

}  // namespace spread
