// The designed-pleat spread: a drafted region between an upper and a lower
// edge (fold lines joined into one polyline each) is cut into strips along
// spread lines or at equal lengths, the picked operation elements are handed
// to the strip they lie in, and every cut is opened by an upper and a lower
// amount with a knife or box pleat built in the opening (pleat lines, fold
// points, folded copies of the edges, shortened lines and slant strokes).
// Stateless: the designed-pleat tool, its dialog and the flounce tool call it
// with their own lists. Geometry in one size (the base size), model units.
#pragma once

#include "model/kinds/GItemShape.h"
#include "platform/Lists.h"
#include "platform/Types.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tools/PickRecords.h"

#include <vector>

class CGDPLine;
class CGDPPoint;
class CGDPPrimitive;

// The part of an operation element a strip carries: the element (a design
// point or line) and its polyline there (a single point for a point).
struct CPleatOperationPart {
    CGDPPrimitive* m_pElement = nullptr;
    CPointList m_Polyline;
    bool operator==(const CPleatOperationPart&) const = default;
};

// One strip of the region: its pieces of the two edges (running from the
// fixed side on), the cut closing it on its far side (from the upper to the
// lower edge; its line the spread line it came from, none for an equal cut;
// empty for the last strip), its pleat shapes and folded copies once spread,
// and the parts of the operation elements it carries.
struct CDesignPleatStrip {
    CLineRef m_UpperPart;
    CLineRef m_LowerPart;
    CLineRef m_CutLine;
    CGKnifePleatShape m_KnifeShape;
    CGBoxPleatShape m_BoxShape;
    std::vector<CPointList> m_FoldedCopies;
    std::vector<CPleatOperationPart> m_OperationParts;
    CPoint m_UpperEnd{0, 0};
    CPoint m_LowerEnd{0, 0};

    // The edge pieces, cut line, folded copies and operation parts emptied,
    // the ends (0, 0); the pleat shapes are left.
    void Clear();
    // Moves (turns) the edge pieces, the cut line, the operation parts and the
    // ends; the pleat shapes and folded copies stay.
    void Offset(int dx, int dy);
    void Rotate(const CPoint& centre, double sine, double cosine);
};

namespace designpleat {

// The point of the line's first (last) node; none for a line of no nodes.
CGDPPoint* EndPoint(const CGDPLine* line, bool last);

// ---- the layout.
// Reverses the picked fold lines that run the wrong way so that they chain on
// from the fixed side (each entry's polyline holds its fixed end); 1 when one
// was reversed.
int OrientFoldLines(std::vector<CLineRef>& lines, int size);
// The lines' polylines in the size, in order, repeated points removed.
void JoinFoldLines(int size, const std::vector<CLineRef>& lines, CPointList* out);
// The spread line's ends caught onto the edges (within 10 mm along its own
// direction, or where it crosses them), and the line turned to run from the
// upper to the lower edge.
void SnapSpreadLine(int size, CGDPLine* line, const CPointList& upper, const CPointList& lower, int unitsPerMM);
// The lines sorted from the fixed side; 0 when one does not reach both edges
// or two of them cross (the list may then have lost lines).
int SortSpreadLines(int size, std::vector<CGDPLine*>& lines, const CPointList& upper, const CPointList& lower,
                    int unitsPerMM);
// The index of the first smallest value (0 for an empty list).
int IndexOfMinimum(const std::vector<double>& values);
// One strip per sorted spread line, and the last strip.
std::vector<CDesignPleatStrip> MakeStripsFromSpreadLines(int size, const std::vector<CGDPLine*>& lines,
                                                         const CPointList& upper, const CPointList& lower,
                                                         int unitsPerMM);
// count + 1 strips cut at equal lengths of each edge (a count below 1 counts
// as 1). The edges are consumed: they hold the last strip's pieces after.
std::vector<CDesignPleatStrip> MakeStrips(int count, CPointList& upper, CPointList& lower, int unitsPerMM);
// 1 when the cuts are opened to the other side: the first cut not parallel to
// an edge's chord decides by the side the edge's first point lies on.
int SideFlag(const std::vector<CDesignPleatStrip>& strips, const CPointList& upper, const CPointList& lower);

// ---- the operation elements.
// The bounding box centre of the strip's edge pieces, cut line and ends.
CPoint StripCentre(const CDesignPleatStrip& strip);
// The polyline cut by each curve in turn, at most once each, only where both
// parts are longer than 1 mm.
std::vector<CPointList> SplitByCurves(const CPointList& polyline, const std::vector<CPointList>& curves,
                                      int unitsPerMM);
int TouchesFirstStrip(CPointList polyline, const CDesignPleatStrip& strip, int unitsPerMM);
int TouchesLastStrip(CPointList polyline, const CDesignPleatStrip& strip, int unitsPerMM);
// The design points and lines of `elements` handed to the strips (appended
// to their operation parts), lines cut at the two edges given and at the
// strips' cut lines. Other kinds are passed over.
void AssignOperationLines(std::vector<CDesignPleatStrip>& strips, const std::vector<CGDPPrimitive*>& elements,
                          const CPointList& upperEdge, const CPointList& lowerEdge, int size, int unitsPerMM);

// ---- the spread.
// The opened cut: the cut line A-B mirrored about the pleat's middle line,
// U/2 from A and L/2 from B on side 0 (to the left of A->B) or 1. A cut whose
// amounts differ by more than twice its length stays closed.
void SpreadCutLine(CPoint a, CPoint b, int upper, int lower, int side, int unitsPerMM, CPoint* outA, CPoint* outB);
// The strips spread and their pleats built, shortened and slanted: a copy of
// `strips` (those stay as they are). flipSide from SideFlag.
std::vector<CDesignPleatStrip> ComputeSpread(const std::vector<CDesignPleatStrip>& strips, int flipSide,
                                             const CPleatSpreadValues& values, int unitsPerMM);

// ---- the pleat shapes (a is the strip nearer the fixed side, b the next).
void BuildKnifePleat(CDesignPleatStrip& a, const CDesignPleatStrip& b, const CPointList& pattern, int lineOption,
                     int otherSide, int unitsPerMM);
void BuildBoxPleat(CDesignPleatStrip& a, const CDesignPleatStrip& b, const CPointList& pattern, int effect,
                   int lineOption, int unitsPerMM);
// Both polylines trimmed or extended to the fold line P-Q (keeping their start
// or their end), P and Q moved onto them.
void FitEdgesToFold(CPoint& p, CPoint& q, CPointList& upper, CPointList& lower, int keepStart, int unitsPerMM);
// The polyline and its mirror about P-Q, appended to the strip's folded copies.
void AddFoldedCopies(const CPointList& polyline, const CPoint& p, const CPoint& q, CDesignPleatStrip& strip);
// The pattern stretched along its chord and turned to run from P to Q.
CPointList FitLineShape(const CPointList& pattern, const CPoint& p, const CPoint& q);

// ---- pleat line length and slant lines.
void TrimKnifeLines(CDesignPleatStrip& strip, int length, int lineOption, int unitsPerMM);
void TrimBoxLines(CDesignPleatStrip& strip, int length, int effect, int lineOption, int unitsPerMM);
// Parallel strokes at 65 degrees from line 1 to line 2, `spacing` apart,
// each clipped to both lines; fewer than `count` where they run off them.
CSlashList BuildSlantsBetween(const CPointList& line1, const CPointList& line2, int count, int start, int spacing,
                              int unitsPerMM);
void BuildKnifeSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int otherSide, int unitsPerMM);
void BuildHiddenBoxSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int unitsPerMM);
void BuildOpenBoxSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int unitsPerMM);

}  // namespace designpleat
