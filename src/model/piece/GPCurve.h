// CGPCurve: the primitive behind every closed outline of a piece (border, inner
// border and their seam-line copies): an owned ring of control points and, per
// size, the derived polyline, cut line, typed points, stitch lines, unfolded
// outlines of symmetric pieces and their screen forms. The concrete kinds are
// in GBorder.h; the cut-line geometry in SeamOutline.h.
#pragma once

#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPolyPart.h"
#include "model/piece/SeamOutline.h"
#include "platform/Lists.h"

#include <memory>
#include <vector>

class CGSeamAllowance;
class CGSeamParam;
class CGGradeDataLabel;

// A point of the typed point list: kind 1 and 2 mark the first and second point
// of a dart or pleat opening, 0 any other point.
struct CKindPoint {
    int x = 0;
    int y = 0;
    int kind = 0;
    bool operator==(const CKindPoint&) const = default;
};
using CKindPointList = CList<CKindPoint>;
using CCtrlPointList = CList<CGPCtrlPoint*>;

// What a curve derives in one size from its control points. A copy of the
// curve made for a backup shares it read-only: a rebuild of the curve writes
// into a fresh one while the copy is still held, so the writer on the other
// thread never sees it change and the copy costs a pointer per size.
struct CCurveOutlines {
    CPointList polyline;
    CPointList seamPolyline;
    // As a vector: twelve bytes a point where a list took 32 (a large style
    // holds about a million typed points).
    std::vector<CKindPoint> kindPoints;
    CGPolyPartList stitchParts;
    CPointList unfoldedPolyline;
    CPointList unfoldedSeamPolyline;
    CGPolyPartList unfoldedStitchParts;
};

// Segment types of the walk are the design line's (SEG_SPLINE ... SEG_CIRCLE).

// Bits of CGPCurve::GetDrawFlags: what the screen shows of the curve.
enum : int {
    CURVE_DRAW_SEAM_OUTLINE = 1,  // the cut line of the seam allowance
    CURVE_DRAW_CUT_LINE = 2,      // the polyline in the role of the pair's cut line
    CURVE_DRAW_NET_LINE = 4,      // the polyline as net line
    CURVE_DRAW_SEAM_TEXTS = 8,    // the seam width texts
    CURVE_DRAW_STITCH_LINES = 16,
};
// Either role draws the polyline.
constexpr int CURVE_DRAW_POLYLINE = CURVE_DRAW_CUT_LINE | CURVE_DRAW_NET_LINE;

// Bits of CGPCurve::GetPlotFlags: what the plotter does with the curve in the
// current pass, and with which tool.
enum : int {
    CURVE_PLOT_SEAM_KNIFE = 1,        // the seam outline cut with the knife
    CURVE_PLOT_SEAM_PEN = 2,          // the seam outline drawn in the outer line type
    CURVE_PLOT_SEAM_INNER_PEN = 4,    // the seam outline drawn in the inner line type
    CURVE_PLOT_LINE_KNIFE = 8,        // the polyline cut with the knife
    CURVE_PLOT_LINE_PEN = 0x10,       // the polyline drawn (line type by kind)
    CURVE_PLOT_LINE_INNER_PEN = 0x20, // the polyline drawn in the inner line type
    CURVE_PLOT_SEAM_TEXTS = 0x40,
    CURVE_PLOT_STITCH_LINES = 0x80,
};
// The knife's work: only it works in the cutting pass, and only there.
constexpr int CURVE_PLOT_KNIFE = CURVE_PLOT_SEAM_KNIFE | CURVE_PLOT_LINE_KNIFE;

// Invariants: every per-size array holds one entry per size of the style; the
// entry of size s is valid only while the base's changed flag of s is clear.
// Curves run counter-clockwise in the base size; seam widths lie to the right
// of the direction of travel. Ownership: the curve owns its control points.
class CGPCurve : public CGPPrimitive {
public:
    CGPCurve(int kind, CGPattern* owner);
    ~CGPCurve() override;

    // ---- control-point list. notify: the piece then drops the seam-line items
    // attached to this curve.
    void SetCtrlPoints(const CCtrlPointList& points, int notify);
    void CopyCtrlPoints(CCtrlPointList* out) const;
    POSITION GetFirstCtrlPointPosition() const { return m_CtrlPoints.GetHeadPosition(); }
    int GetCtrlPointCount() const { return m_CtrlPoints.GetCount(); }
    CGPCtrlPoint* GetNextCtrlPoint(POSITION& pos) const { return m_CtrlPoints.GetNext(pos); }
    CGPCtrlPoint* GetPrevCtrlPoint(POSITION& pos) const { return m_CtrlPoints.GetPrev(pos); }
    CGPCtrlPoint* GetCtrlPointAt(POSITION pos) const { return m_CtrlPoints.GetAt(pos); }
    void AddCtrlPointHead(CGPCtrlPoint* point, int notify);
    void AddCtrlPointTail(CGPCtrlPoint* point, int notify);
    POSITION InsertCtrlPointAfter(POSITION pos, CGPCtrlPoint* point, int notify);
    POSITION InsertCtrlPointBefore(POSITION pos, CGPCtrlPoint* point, int notify);
    void RemoveCtrlPoint(CGPCtrlPoint* point);
    POSITION FindCtrlPoint(const CGPCtrlPoint* point) const;
    int GetCtrlPointIndex(const CGPCtrlPoint* point) const;
    CGPCtrlPoint* GetCtrlPointByIndex(int index) const;
    int GetPrevCtrlPointWrapped(const CGPCtrlPoint* point, CGPCtrlPoint** neighbour) const;
    int GetNextCtrlPointWrapped(const CGPCtrlPoint* point, CGPCtrlPoint** neighbour) const;
    CGPCtrlPoint* FindCtrlPointByPoint(const CGDPPoint* point) const;
    void ClearType4Points();

    // ---- per-size accessors (the size is rebuilt first when marked changed).
    virtual void GetPolyline(int size, CPointList* out);
    // The polyline GetPolyline gives, for a size marked changed built alone
    // and left uncached (no seam outline, stitch lines or unfolding; the size
    // stays marked): for a caller that only measures along the outline. A
    // size with a dart or pleat folded into the curve takes the full build.
    void GetDraftedPolyline(int size, CPointList* out);
    virtual void GetSeamPolyline(int size, CPointList* out);
    void GetTypedPoints(int size, CKindPointList* out);
    void GetUnfoldedPolyline(int size, CPointList* out);
    void GetUnfoldedSeamPolyline(int size, CPointList* out);
    // The same caches without a copy, valid until the size is rebuilt again
    // (an empty list for a size out of range). These read the curve's own
    // caches, not the virtual GetPolyline.
    const CPointList& PolylineRef(int size);
    const CPointList& SeamPolylineRef(int size);
    const std::vector<CKindPoint>& TypedPointsRef(int size);
    const CPointList& UnfoldedPolylineRef(int size);
    const CPointList& UnfoldedSeamPolylineRef(int size);
    const CGPolyPartList& StitchLinesRef(int size);
    const CGPolyPartList& MirroredStitchLinesRef(int size);
    void GetStitchLines(int size, CGPolyPartList* out);
    void GetMirroredStitchLines(int size, CGPolyPartList* out);
    void EnsureRebuilt(int size);
    // True while the size is still to build (never built, or changed since).
    bool NeedsBuild(int size) const { return ValidSize(size) && IsChanged(size); }
    // Every size's outlines built, so that a copy can take them over and a
    // writer of that copy finds nothing left to build.
    void EnsureAllRebuilt();
    // Shares the outlines, stitch lines and rectangles of every size the
    // source (a curve of the same shape, as a style copy makes) has built; the
    // other sizes stay changed and build on first use. Costs a pointer a size.
    void CopyBuiltOutlines(const CGPCurve& source);
    // Drops the outlines and stitch lines of every size, all sizes changed.
    void ForgetBuiltOutlines();

    virtual int HasSeamAllowance() const { return m_bHasSeamAllowance; }
    // 1 when some seam record has a negative width and none a positive one.
    virtual int HasInwardSeam() const;
    int IsSeamOutward() const { return m_bSeamOutward; }
    void SetSeamOutward(int outward) { m_bSeamOutward = outward; }
    int PickStitchLine(int size, int x, int y, double tol, CPoint* hit, CGPolyPartList* out);
    // The seam-allowance stretch under a point (piece coordinates) within tol
    // in a size: its part of the cut line, bounded by the two control points
    // with seam records around it (m_pElement1 the start, m_pElement2 the end,
    // which may be missing); 1 with the distance when the cut line is hit.
    int PickSeamParts(int size, CPoint point, double tol, double* distance, CGPolyPartList* out);

    // ---- outline roles.
    int GetDrawFlags() const;
    int GetPlotFlags() const;
    int IsInPair() const;
    int IsCutLineOfPair() const;
    void SetSeamSideFlags();

    // ---- segments.
    POSITION FindFirstCorner(POSITION* stop) const;
    int GetNextSegment(POSITION stop, POSITION* pos, CCtrlPointList* segment) const;
    void BuildSegmentPolyline(int type, int size, const CCtrlPointList& segment, CPointList* out) const;
    int GetSingleSegmentType(int* type) const;
    int PickSegment(int size, int x, int y, double tol, CGPCtrlPoint** start, CGPCtrlPoint** end, CPoint* hit,
                    double* distance, int* type, CCtrlPointList* segment);
    int PickSegmentEx(int size, double tol, int x, int y, CPoint* hit, double* distance, CGPCtrlPoint** start,
                      CGPCtrlPoint** atEnd, CGPCtrlPoint** end);
    int PickSegmentPositions(int size, double tol, int x, int y, CPoint* hit, double* distance, POSITION* start,
                             POSITION* atEnd, POSITION* end);

    // ---- seam and stitch records.
    void ReleaseSeamLink(CGPCtrlPoint* point);
    void SetSeamAllowanceRange(CGSeamAllowance* start, CGSeamAllowance* end);
    void SetSeamAllowanceWhole(CGSeamAllowance* record);
    void SetSeamAllowanceAtPoint(CGSeamAllowance* record);
    void ReleaseStitch(CGPCtrlPoint* point);
    int GetSeamAllowanceAt(const CGDPPoint* point, int* before, int* after, int* corner, int* extension) const;
    int GetSeamAllowanceAtPoint(int size, int x, int y, int* before, int* after, int* corner, int* extension);
    virtual int ComputeLinkedExtension(int size, CGSeamAllowance* linked);

    // ---- measuring and grading along the curve.
    int MeasureAlongCurve(int size, int x, int y, const CGDPPoint* a, const CGDPPoint* b, int* total);
    void GradePointAlongCurve(int size, CGDPPoint* point);

    // ---- rebuild and cut line.
    void BuildUnfolded(int size);
    void BuildSeamOutline(int size, const CSeamVertexList& vertices, CPointList* out);
    // One seam vertex per point of the polyline, the seam records of the
    // control points placed on the first vertex at each one's position in the
    // size; 1 when a record was placed.
    int SeamVerticesOf(int size, const CPointList& polyline, CSeamVertexList* out) const;
    void BuildMitredOutline(int size, const CSeamVertexList& vertices, CPointList* out);
    // The cut-line points the seam construction puts at P in the size, between
    // its neighbours prev and next (widths of the stretches arriving at and
    // leaving P), clipped against the reference outline; out is replaced.
    void BuildSeamCorner(int size, CPoint prev, int prevWidth, CPoint P, int widthBefore, int widthAfter,
                         int cornerType, int extension, CPoint next, int nextWidth, const CPointList& reference,
                         CPointList* out) const;
    void SmoothOutlineAt(CPointList* ring, CPoint x, int limit) const;

    // ---- stitch lines.
    void BuildStitchLines(int size);
    void BuildStitchLinesAt(int size, CGPCtrlPoint* a, CGPCtrlPoint* b, int forward, CGPolyPartList* out);
    void BuildClosedStitchLines(int size, CGPCtrlPoint* a, CGPolyPartList* out);
    int StitchLineBetween(const CPointList& outline, CPoint a, CPoint b, int d0, int d1, int inside, int keepEnds,
                          CPointList* out) const;
    int StitchLineFrom(int size, const CPointList& outline, CGPCtrlPoint* a, CGPCtrlPoint* b, int d, int inside,
                       int length, int keepEnds, CPointList* out) const;
    static void StitchPattern(int u, int type, int mode, int unitLength, int height, const CPointList& base,
                              CPointList* out);
    static void StitchPatternUnit(int u, int type, int mode, CPoint p0, CPoint p1, double height, double unitLength,
                                  CPointList* out);

    // ---- hit tests and picking.
    int PickCtrlPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance);
    // Whether the control point pick offers the point: straight, corner and
    // opening points always, the others while their grading class is shown.
    static bool OffersCtrlPoint(const CGPCtrlPoint* point);
    int PickCtrlPointByGrading(int size, int x, int y, double tol, CGPCtrlPoint** point, double* distance,
                               int wantGrading, int wantNonGrading);
    int PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance);
    void MakeCounterClockwise();

    // ---- overrides of the primitive.
    CRect CalcPlacedRect(int size, const CPlacement& placement) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void SetModified(int size) override;
    // The curve's own change marks only, without looking through every other
    // piece for curves whose seams link to this one (SetModified does): for
    // a piece nothing links to yet, as an import builds them. False when
    // every mark concerned was set already.
    bool SetModifiedInPiece(int size);
    void Rebuild(int size) override;
    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override;
    int HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second, CPoint* hit,
                  double* distance) override;
    int HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    // Before an OpenGL frame, on any thread (one thread a curve, none drawing
    // it): the screen forms, strips, marks and placed bound of the size that
    // the frame's drawing through `view` and `placement` would make, so that
    // it finds them made. False, nothing done, where that takes more than the
    // curve's own state: a size to rebuild, grade labels shown.
    // Once its strips are made there, a size's screen polylines are let go
    // (an OpenGL frame draws the strips alone; a large style's lists of
    // doubles weighed eight times its strips): a device-context drawing of
    // the size makes them again.
    bool PrepareScreenForms(const CPlacement& placement, int size, const CViewTransform& view);
    // The points a size's screen polylines hold now (none once let go).
    std::size_t ScreenListPoints(int size) const;
    // InvalidateRect (a pan, a moved piece) leaves the screen forms: they check
    // the view and turn they were made for when drawn, and a rebuilt outline
    // forgets its own.

    // The seam-line partner (borders) or the border (seam-line copies) and the
    // copy's flag; the kinds in GBorder.h answer them.
    virtual CGPCurve* GetPairedCurve() const { return nullptr; }
    virtual int GetPairFlag() const { return 0; }

protected:
    int UnitsPerMM() const;
    bool IsChanged(int size) const { return IsBoundsStale(size) != 0; }
    void RebuildIfChanged(int size);
    bool ValidSize(int size) const { return size >= 0 && size < static_cast<int>(m_Outlines.size()); }
    // A size's derived lists as built (empty ones when never built), for reading.
    const CCurveOutlines& BuiltAt(std::size_t s) const;
    // The same for writing: first made the curve's own when a copy shares them.
    CCurveOutlines& BuiltForRebuild(std::size_t s);
    // The typed points of a size from the segments alone.
    void BuildTypedPoints(int size, CKindPointList* out) const;
    CSeamOutline SeamBuilder(int size) const;
    int BasicKind() const;

    CCtrlPointList m_CtrlPoints;
    // Derived per size; null until first built (BuiltAt, BuiltForRebuild).
    std::vector<std::shared_ptr<CCurveOutlines>> m_Outlines;
    int m_bHasSeamAllowance = 0;
    // Screen forms, for the view and the turn below (one set per curve).
    std::vector<int> m_ScreenValid;
    CViewTransform m_screenView;
    CPlacement m_screenTurn;
    std::vector<CDPointList> m_ScreenPolylines, m_ScreenSeamPolylines;
    std::vector<CGPolyPartDList> m_ScreenStitchParts;
    std::vector<CDPointList> m_ScreenUnfoldedPolylines, m_ScreenUnfoldedSeamPolylines;
    std::vector<CGPolyPartDList> m_ScreenUnfoldedStitchParts;
    // Kept with a size's screen forms and made again with them: the OpenGL
    // strips of its outlines (made on first draw) and which control points lie
    // on its outline, the ones that get a mark (found once, not every frame).
    struct CScreenKept {
        // Outline, seam outline, unfolded outline and seam outline, then the
        // stitch parts and the unfolded stitch parts in list order.
        std::vector<CKeptStrip> strips;
        std::vector<char> onOutline;  // by control point, in list order
        bool marksFound = false;
        // The screen polylines were let go once the strips were made: the
        // strips stand for them in OpenGL (an empty polyline has none made).
        bool listsDropped = false;
        // The placed bound the last forms computed, and what it was computed
        // for: a zoom leaves it as it was, so the next forms keep it.
        bool placedMade = false;
        bool placedSeams = false;
        CPlacement placedFor;
        CRect placed;
    };
    std::vector<CScreenKept> m_ScreenKept;
    // The seam width texts of a size as last drawn (model positions before the
    // turn). Laying them out walks the outline for every stretch, so a repaint
    // with the same view and settings reuses them; they go with the screen forms.
    struct CSeamValueText {
        CPoint at;
        LOGFONT font;  // escapement set, height in model units
        std::string value;
    };
    struct CSeamValueTexts {
        bool valid = false;
        CViewTransform view;
        LOGFONT font;
        int unit = 0, precision = 0;
        double rotation = 0.0;
        std::vector<CSeamValueText> texts;
    };
    // Empty until a curve first draws its seam texts, then one entry a size:
    // most curves never draw them, and a copy starts without them.
    std::vector<CSeamValueTexts> m_DrawnSeamValueTexts;
    // Computed when the piece is written; 0 before.
    int m_bSeamOutward = 0;

private:
    template <class F>
    void ForEachSizeArray(F f);
    template <class List>
    const List& CacheAt(List CCurveOutlines::*list, int size);
    // The seam widths as texts beside each stretch between two seam records;
    // job null draws on dc, else plots.
    void OutputSeamValueTexts(CDC* dc, CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                              const CViewTransform& view);
    // The texts of a size: model position, font and value; plotting keeps
    // small texts at their size, the screen raises them to a readable one.
    void LayOutSeamValueTexts(int size, double scale, bool plotting, std::vector<CSeamValueText>& out) const;
    void DrawSegmentLengths(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view);
    // By control point, in list order: whether its position in the size is a
    // vertex of the polyline.
    void FindPointsOnOutline(const CPointList& polyline, int size, std::vector<char>& on) const;
    // After a change of the outlines: no placed bound computed by a frame stands.
    void ForgetDrawnPlacedBounds();
    // The size's screen forms for the view and turn, made again unless those
    // made serve (in OpenGL, gl, those of another origin at the same scale);
    // true when they served.
    bool MakeScreenForms(bool gl, const CPlacement& placement, std::size_t s, const CViewTransform& view);
    // After new screen forms: the size's placed bound, kept where it stands.
    void KeepPlacedBound(const CPlacement& placement, int size, const CViewTransform& view);
    bool ShowsGradeLabels() const;
    void PlotFoldMarks(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view, const CPointList& poly);
};

// The item as an outline curve (a border, an inner border or a seam line of
// either), else null. The kind is asked first: a cast that fails compares the
// class names, and most items of a large piece are no outline.
inline CGPCurve* OutlineCurve(CGPPrimitive* p) {
    return p && (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS) ? dynamic_cast<CGPCurve*>(p) : nullptr;
}
inline const CGPCurve* OutlineCurve(const CGPPrimitive* p) {
    return p && (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS) ? dynamic_cast<const CGPCurve*>(p) : nullptr;
}

// Where a seam width label `length` long stands along its stretch of outline
// (the stretch's points in order): on a straight run of it, between two
// corners (the stretch's ends and the vertices where it turns by more than a
// few degrees, where marks, notches and the neighbouring allowance's cut line
// meet), `clearance` or more from either end. The run holding the stretch's
// middle when it has that room, else the run with the room nearest the
// middle, else the longest run (the label then in its middle); on that run,
// the label's middle as near the stretch's middle as the room allows. Gives
// the label's middle on the outline and the unit direction of the run there;
// false for a stretch of no length.
bool PlaceSeamLabel(const CPointList& stretch, double length, double clearance, CPoint* middle, CDPoint* direction);
