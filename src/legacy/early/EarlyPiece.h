// COldEarlyPiece: a piece of the oldest files' early-piece block: its texts
// and attributes and a circular chain of graded curves (kind 0 the outline),
// which it owns. Listed (and owned) by g_EarlyBlock.
#pragma once

#include "legacy/early/EarlyRing.h"
#include "platform/Types.h"

#include <string>

class COldEarlyCurve;
class COldEarlyClosedCurve;
class COldCurveNode;
class COldEarlySize;
class CDC;
class CViewTransform;

// How the earlier form of the outline-span deletion widens its stretch.
enum EEarlySpanWidening {
    kWidenAlways,          // to the nearest graded anchors around it
    kWidenOverInnerAnchors // only when graded anchors lie inside it
};

class COldEarlyPiece {
public:
    COldEarlyPiece() = default;
    ~COldEarlyPiece();
    COldEarlyPiece(const COldEarlyPiece&) = delete;
    COldEarlyPiece& operator=(const COldEarlyPiece&) = delete;

    int IsEmpty() const { return m_curves.count == 0 ? 1 : 0; }
    void AddCurve(COldEarlyCurve*& curve);
    void AddCurveAtHead(COldEarlyCurve*& curve);
    int InsertCurveBefore(COldEarlyCurve* position, COldEarlyCurve* curve);
    int InsertCurveAfter(COldEarlyCurve* position, COldEarlyCurve* curve);
    int RemoveCurve(COldEarlyCurve* curve);

    int FindCurve(int kind, COldEarlyCurve** out) const;
    int FindNextCurve(int kind, COldEarlyCurve* start, COldEarlyCurve** out) const;

    void ComputeBounds(int boundsFlag);
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const;
    void FollowBounds(int oldMinX, int oldMinY, int oldMaxX, int oldMaxY);

    COldCurveNode* FindNodeAt(int x, int y, COldEarlyCurve** out) const;
    COldCurveNode* FindPointOfKind(int x, int y, int kind, COldEarlyCurve** out) const;
    COldCurveNode* FindNodeOfKind(int x, int y, int code, int kind, COldEarlyCurve** out) const;
    COldCurveNode* FindNodeOfKindAfter(int x, int y, int code, int kind, COldEarlyCurve* start,
                                       COldEarlyCurve** out) const;
    COldCurveNode* FindPointOfKindAfter(int x, int y, int kind, COldEarlyCurve* start, COldEarlyCurve** out) const;
    COldCurveNode* FindDartPoint(int x, int y, int secondX, int secondY, COldEarlyCurve** out) const;
    int FindNodeNear(int x, int y, int kind, double tolerance, COldEarlyCurve** outCurve,
                     COldCurveNode** outNode) const;
    int FindNearestOnLines(int x, int y, double tolerance, COldEarlyCurve** outCurve, COldCurveNode** outNode,
                           int* outX, int* outY) const;

    // part 0 everything, 1 all but the grain line and measurements, 2 those
    // two; size -1 every size, else only that size's nodes.
    void Rotate(int cx, int cy, double angle, int part, int sizeIndex);
    void FlipHorizontal(int axisX);
    void FlipVertical(int axisY);
    void MirrorAboutLine(int x1, int y1, int x2, int y2);
    // No bounds refresh: the caller's.
    void Translate(int dx, int dy, int sizeIndex, int allKinds);
    void NormaliseDirection(int testFlag);
    // Square model units; 0 without an outline or cut line.
    double GetArea(const COldEarlySize* size, int derived) const;
    int GetPerimeter(const COldEarlySize* size, int derived) const;
    void GetPerimeters(int* perimeters, int net) const;
    int CountCodedPoints(int code) const;
    void SetOutlineNodeKind(COldCurveNode* outlineNode, int kindWord);

    // Caches of the smooth kinds rebuilt; the first and third point of every V-dart swapped.
    void RefreshCurves();
    void SwapDartEnds();
    // The cut line (kind 12) rebuilt from the outline's seam widths and
    // corner types in every size (EarlyCutLine.cpp); full also drops the
    // stored counterparts 21-25. 1 when built or nothing to do, 0 when no cut
    // line of three points could be built. A piece with a kind-21 curve stays.
    int RebuildDerivedCurves(int full);
    // Of every run of consecutive seam parameter nodes of the outline all but the last go.
    void DropRepeatedSeamNodes();
    // The marks carried out to a new cut line in every size (EarlyCutMarks.cpp),
    // s 1 for an allowance outside the outline, 0 inside: V-dart legs (kind
    // 19), straight lines (17), T-marked segments (20), the first notch curve's
    // notches (18). The first three put their crossings into the cut line.
    void BuildDartCutMarks(int s);
    void BuildLineCutMarks(int s);
    void BuildSegmentCutMarks(int s);
    void BuildNotchCutMarks(int s);

    // Normalisation of a piece as read (EarlyNormalise.cpp): size copies for
    // files with one node per point and their parameter codes; the outline's
    // parameter codes of the other early files; closed curves tidied; packed
    // parameter pairs (blocks below version 106); assistant-line ends with
    // their reference nodes.
    void ExpandPointRuns();
    // ExpandPointRuns' code translation on the outline alone, no copies made.
    void TranslateOutlineParameterCodes();
    void TranslateParameterCodes();
    void TidyCurves();
    void PackParameterPairs();
    void NormaliseLineEnds();
    // Assistant-line anchors of attachment style 3 take the outline's grading
    // (a point of the outline there, else the outline's segment within 2 mm),
    // then other lines' points at the same place; ungraded ones share a graded
    // point at their place. Both do nothing with one size.
    void GradeLinesFromOutline();
    void PropagateLineGrading(COldEarlyCurve* line, COldCurveNode* point);
    void ShareLineGrading();

    // Small queries and edits shared by the reader, the derived curves and the
    // pleat conversion.
    int HasNegativeParameter() const;
    int RemoveRepeatedLines();
    int CountMarkedHolePoints(int* x, int* y) const;
    CRect GetTrackedRect() const { return CRect(trackLeft, trackTop, trackRight + 1, trackBottom + 1); }
    int HitCurves(int x, int y, int kind, double tolerance, COldEarlyCurve* start, COldEarlyCurve** outCurve,
                  COldCurveNode** outNode) const;
    int FindPointById(int id, int kind, COldEarlyCurve** outCurve, COldCurveNode** outPoint,
                      COldEarlyCurve* start) const;
    void SnapLineEnds();
    void RemoveDetachedKind28();
    int FixSizeCopies();
    void AssignOutlineIds();
    void UnlinkCurve(COldEarlyCurve* curve);
    void AddCornerNotches();
    void EnsureMarkerPoint();
    // Before the upgrade (EarlyPleats.cpp): each pair of a pleat curve's
    // points becomes an open assistant line and the pleat curves go; the
    // curves taken over are marked upgraded (their stored value 1).
    void ConvertPleatCurves();
    void MarkCurvesUpgraded();
    void AddMarkerAngle(double angle, int sizeIndex);

    // ---- Taking things off with what hangs on them (EarlySpanEdit.cpp).
    // The dart goes (the reference becomes none); each of its two leg points'
    // outline points loses the dart mark unless another dart meets it there.
    void RemoveDart(COldEarlyCurve*& dart);
    // From the code-0 node at or before start, the kind-7 curve's point pairs
    // go up to the pair that starts with a code-3 point (or until no node is
    // left: the curve goes, the reference becomes none); outline points where
    // no kind-7 point is left lose that mark.
    void RemoveKind7Run(COldEarlyCurve*& curve, COldCurveNode* start);
    // Deletes the outline's points from a to b (forward) and repairs what
    // hangs on them: notch references over the kept part move onto it, darts
    // and kind-7 runs on the span go, two-point lines lose the mark,
    // assistant-line ends move to the span's neighbours or go; the outline is
    // graded and cached again and the notches re-linked.
    void DeleteOutlineSpan(COldEarlyCurve* outline, COldCurveNode* a, COldCurveNode* b);
    // The earlier form: the stretch from `from` to `to` keeps its points;
    // notch references over it move onto the outline's nearest place (the
    // inner-anchors form only when both ends have base-size cache nodes), the
    // darts and kind-7 runs on it go and its two-point line marks are cleared.
    void ClearOutlineSpan(COldEarlyCurve* outline, COldCurveNode* from, COldCurveNode* to,
                          EEarlySpanWidening widening);

    // ---- Inner items clipped to the base size's outline (EarlyClip.cpp);
    // each does nothing without an outline, and a curve left empty goes.
    // Holes (kind 2, the grain-line hole kept) and drill holes (4) outside go
    // with their size nodes; buttonhole pairs (3) whose first point is
    // outside; circles (10) with their radius; texts (11) outside.
    void ClipHoles();
    void ClipButtonholes();
    void ClipDrillHoles();
    void ClipCircles();
    void ClipTexts();
    // Assistant lines (8, 9) gain points where they cross the outline, and
    // one with a point outside is replaced by an open line per stretch inside
    // (or within a millimetre of the outline); free smooth curves (26) wholly
    // outside, point markers (27) outside, measurements (28) off the
    // outline's points and tapered darts (29) reaching outside go.
    void ClipLines();

    // ---- Drawing (EarlyPieceDraw.cpp) in the shown sizes on the view.
    // The curves, then the outline on top (then the extra drawing when its
    // switch is on).
    void Draw(CDC& dc, const CViewTransform& view);
    // The curves' alternative drawings, the outline, the notches; seam-width
    // labels along the outline (its switch and the derived lines shown) and,
    // but when printing, a mark at every point with a mark value.
    void DrawDetailed(CDC& dc, const CViewTransform& view);
    // The base size's outline alone, intermediate points included, in the current pen.
    void DrawOutline(CDC& dc, const CViewTransform& view);
    // Every curve's base marks drawn, or wiped in white.
    void DrawMarks(CDC& dc, double unitsPerPixel);
    void EraseMarks(CDC& dc, double unitsPerPixel);
    // The hook for a piece's own extra drawing: it draws nothing.
    void DrawExtra(CDC&, const CViewTransform&) {}

    COldEarlyCurve* GetFirstCurve() const { return m_curves.head; }
    int GetCurveCount() const { return m_curves.count; }

    int identifier = 0;
    int stateWord = 0;
    int upgradedFlag = 1;
    int changedFlag = 0;
    float rotation = 0.0f;
    int flipHorizontal = 0;
    int flipVertical = 0;
    int markerWord = 0;
    int reserved[4] = {0, 0, 0, 0};
    std::string text1, text2, text3;
    std::string countText = "1";
    std::string materialText;
    double shrinkage1 = 0.0;
    double shrinkage2 = 0.0;
    int firstAttribute = 0;
    int grainArrowStyle = 2;
    int secondAttribute = 0;
    int thirdAttribute = 0;
    double fourthAttribute = 0.0;
    int fifthAttribute = 0;
    int minX = 2147483647, maxX = -2147483647, minY = 2147483647, maxY = -2147483647;
    int trackLeft = 2147483647, trackTop = 2147483647, trackRight = -2147483647, trackBottom = -2147483647;
    int refX = -2147483647, refY = -2147483647, refVecX = -2147483647, refVecY = -2147483647;
    int storedInt1 = 0, storedInt2 = 0;
    COldEarlyPiece* previous = nullptr;
    COldEarlyPiece* next = nullptr;
    int inPartnerList = 0;
    int hasPartner = 0;
    COldEarlyPiece* partner = nullptr;

private:
    // The outline and the cut line the mark builders need; false without either or without sizes.
    bool CutMarkBases(COldEarlyClosedCurve** outline, COldEarlyClosedCurve** cut) const;

    TEarlyRing<COldEarlyCurve> m_curves;
};
