// The bases of every dart and pleat of a piece and what they share: the
// processing, drill and notch codes, the drill marks and leg notches they draw
// and plot, the design elements they rest on, the link between a dart or pleat
// and its copy on the seam line, and the fold of their shape into a border's
// polyline. The kinds derive from these bases: GVDart.h, GTaperedDart.h,
// GInnerDart.h (darts), GKnifePleat.h, GBoxPleat.h (pleats).
#pragma once

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/kinds/GItemShape.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/SizeSlots.h"
#include "platform/Lists.h"

#include <initializer_list>
#include <utility>
#include <vector>

class CGPCurve;
class CGDPLine;
class CGDPPoint;

// Sub-kinds of darts (kinds 64 and 0x10000) and of pleats (128 and 0x20000).
enum : int { DART_V = 1, DART_INNER_V = 2, DART_TAPERED = 4, DART_DIAMOND = 8, DART_INNER_TAPERED = 16 };
enum : int { PLEAT_KNIFE = 1, PLEAT_BOX = 2 };

// The design-element slots of the two dart layouts, in parameter order: the V
// layout (V darts, the inner V dart) and the tapered layout (tapered darts,
// the diamond dart).
enum : int { LEG_START = 0, LEG_END, APEX, DART_LINE };
enum : int { MOUTH_START = 0, MOUTH_END, WAIST, TIP, UPPER_LINE, LOWER_LINE };

// What is made at a dart when the piece is cut.
enum : int { DART_DRILL_AND_NOTCHES = 0, DART_PROCESS_NONE = 1, DART_CUT = 2 };
// How a leg notch is made: cut, drawn only (shown, never plotted), M68.
enum : int { LEG_NOTCH_CUT = 0, LEG_NOTCH_DRAW_ONLY = 1, LEG_NOTCH_M68 = 2 };
// Leg notch shapes; any other value draws nothing.
enum : int { LEG_NOTCH_T = 1, LEG_NOTCH_V = 2, LEG_NOTCH_U = 3, LEG_NOTCH_I = 4, LEG_NOTCH_BOX = 5 };
// How a drill hole is made; a command outside 0 to 4 draws its cross only.
enum : int { DRILL_MAKE = 0, DRILL_DRAW_ONLY = 1, DRILL_M43 = 2, DRILL_M44 = 3, DRILL_M45 = 4 };
// The side a border dart's intake is folded to.
enum : int { DART_FOLD_NONE = 0, DART_FOLD_CLOCKWISE = 1, DART_FOLD_COUNTER_CLOCKWISE = 2 };

// ---- output ------------------------------------------------------------------------

// Where a dart or pleat draws: the device context (null: the design view's
// OpenGL context), the view transform, the piece's placement (every point is
// turned by it first) and the colour.
struct CItemView {
    CDC* dc = nullptr;
    CViewTransform transform;
    CPlacement placement;
    COLORREF colour = 0;
};

// The same for plotting: a model point p reaches the job as the transform's
// rounded ModelToScreen of p turned by the placement.
struct CItemPlot {
    CPlotJob* job = nullptr;
    CViewTransform transform;
    CPlacement placement;
    COLORREF colour = 0;
};

// The piece's symmetry axis in a size as the line a x + b y + c = 0 that the
// second half is mirrored about, in the piece's own coordinates. Off when the
// piece has no axis or its two points coincide in that size (no line).
struct CMirrorLine {
    bool on = false;
    double a = 0.0, b = 0.0, c = 0.0;
    CPoint Mirror(CPoint p) const;
    CPointList Mirror(const CPointList& list) const;
};
CMirrorLine PieceMirrorLine(const CGPattern* piece, int size);

// A shape record written plain, or mirrored about the line when it is on.
template <class Shape>
void WriteShape(CArchive& ar, const Shape& shape, const CMirrorLine& mirror) {
    if (mirror.on)
        shape.WriteMirrored(ar, mirror.a, mirror.b, mirror.c);
    else
        shape.Write(ar);
}

// The design line's polyline in the size; empty for no line.
void DesignLinePolyline(CGDPLine* line, int size, CPointList* out);
// The midpoint, each coordinate rounded (halves away from zero).
CPoint HalfWay(CPoint a, CPoint b);
// Locates (x, y) within tol on each list in turn: 1 for the first that holds
// it, with the query point itself and its distance to that list.
int HitTestLists(std::initializer_list<const CPointList*> lists, int x, int y, double tol, CPoint* nearest,
                 double* distance);
// p plus the vector, rounded before it is added.
CPoint PlusRounded(CPoint p, double dx, double dy);
// from plus the vector of the given length along a to b (rounded before it is
// added); false, and from itself, when a equals b: there is no direction.
bool OffsetAlong(CPoint from, CPoint a, CPoint b, double length, CPoint* out);

// A model polyline turned by the placement and drawn (pen style 0 solid, 1
// dashed, 2 dotted; width g_LineThickness + 1) or plotted with the pen in force.
void DrawItemLine(const CItemView& view, const CPointList& model, int style);
void PlotItemLine(const CItemPlot& plot, const CPointList& model);
// The plot tools of darts and pleats, width g_PlotLineWidth: the drawing pen
// (pen 1 in the colour), the knife (pen 2), and pen 1 with a line type and
// pattern length.
void SelectItemPen(const CItemPlot& plot);
void SelectItemKnife(const CItemPlot& plot);
void SelectItemPenType(const CItemPlot& plot, int lineType, double patternMM);

// The four values of the notches at dart and pleat legs.
struct CLegNotch {
    int command = LEG_NOTCH_CUT;
    int type = LEG_NOTCH_T;
    int depth = 0;  // model units
    int width = 0;
};

// The six points of a leg notch at the mouth M towards the inward point I: M,
// the bottom B, the mouth corners K2 and K1, the bottom corners C1 and C2.
// False (no notch) when I equals M or the depth is 0: there is no direction.
bool LegNotchPoints(const CLegNotch& notch, CPoint mouth, CPoint inward, CPoint out[6]);
// The notch shape of the six points (turned by the placement first); the U
// shape sizes itself in output units (pixels, plotter units).
void DrawNotchShape(const CItemView& view, int style, const CLegNotch& notch, const CPoint points[6]);
void PlotNotchShape(const CItemPlot& plot, const CLegNotch& notch, const CPoint points[6]);
// The notch at a mouth and, with the mirror line on, its mirrored copy (on
// paper only with g_PlotSymmetricWhole). Plotting skips a draw-only notch.
void DrawLegNotch(const CItemView& view, int style, const CLegNotch& notch, CPoint mouth, CPoint inward,
                  const CMirrorLine& mirror);
void PlotLegNotch(const CItemPlot& plot, const CLegNotch& notch, CPoint mouth, CPoint inward,
                  const CMirrorLine& mirror);

// The plot tools of the notches on the border (plot flags 8 knife, 16 pen, 32
// pen with g_PlotNetNotches) or on the cut line (1 knife, 2 the outline's pen,
// 4 pen with g_PlotNetNotches); the last selection is in force. False when
// the flags select none: those notches are not plotted.
bool SelectBorderNotchTool(const CItemPlot& plot, int flags);
bool SelectCutNotchTool(const CItemPlot& plot, int flags);
// Lines and drill marks are plotted, except in the cutting pass and by the one
// of a pair on an exchanged border whose outline is not the one drawn.
bool PlotsItemLines(const CGPCurve* border, int hasSeamPartner);

// ---- references ----------------------------------------------------------------------

// The design elements a dart or pleat rests on, in the order of its
// parameters, each slot a point or a line. Between Load (or CopyFrom) and
// Resolve the slots hold stored element numbers; a number that names nothing,
// or an element of the other kind, resolves to none.
class CItemElements {
public:
    // kinds: DP_POINT or DP_LINE per slot; listed: how many slots, from the
    // first, the element queries (GetElements, UsesElement, ReplaceElement)
    // cover.
    CItemElements(std::initializer_list<int> kinds, int listed);

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    int GetKind(int i) const { return m_kinds[static_cast<std::size_t>(i)]; }
    CGDPPrimitive* Get(int i) const { return m_elements[static_cast<std::size_t>(i)]; }
    CGDPPoint* Point(int i) const;
    CGDPLine* Line(int i) const;
    // An element of the other kind is taken as none.
    void Set(int i, CGDPPrimitive* element);
    // 1 when every slot holds an element.
    int IsComplete() const;
    // 1 when the slot was given no element (written as none, or never set),
    // as against a stored number that named nothing or the wrong kind.
    int IsNoneByDesign(int i) const { return m_numbers[static_cast<std::size_t>(i)] == -1; }

    // Over the listed slots: 1 when any changed.
    int Replace(const CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    // The listed slots in order, none included, so positions keep their meaning.
    void List(CGDPPrimitiveList* list) const;
    int Uses(const CGDPPrimitive* element) const;
    int UsesPoint(const CGDPPoint* point) const;
    // Over every slot.
    void MarkUsed() const;
    void Register(CGPPrimitive* dependant) const;

    void WriteNumbers(CArchive& ar, const CGPattern* piece, int first, int count) const;
    void ReadNumbers(CArchive& ar, int first, int count);
    // For a copy in another piece: the other's element numbers.
    void TakeNumbersOf(const CItemElements& other);
    void Resolve(const CGPattern* piece);
    // Each element of the other through its own clone (an element cloned
    // before is given back from the lists; flag 0 keeps the element itself).
    void CloneOf(const CItemElements& other, CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag);

private:
    std::vector<int> m_kinds;
    std::vector<CGDPPrimitive*> m_elements;
    std::vector<int> m_numbers;
    int m_nListed;
};

// The curve at a primitive index when it is an outline of the piece (a
// border, inner border or one of their seam-line copies); else none.
CGPCurve* ItemCurveAt(const CGPattern* piece, int index);

// The link between a plain dart or pleat (kind 64, 128) and its copy on the
// seam line (0x10000, 0x20000): the plain one holds its partner, the copy its
// source and the exchange tool's flag. A linked item is of the other kind with
// the same sub-kind; anything else counts as none.
struct CSeamLink {
    CGPPrimitive* item = nullptr;
    int flag = 0;
    int index = -1;  // between Load (or CopyFrom) and Resolve
};
bool IsSeamLinkFor(const CGPPrimitive* owner, const CGPPrimitive* other);
// The link's fields of a stored body: a seam-line copy's exchange flag and
// source, a plain item's partner (files before version 104 have none).
void ReadSeamLink(CArchive& ar, const CGPPrimitive* owner, CSeamLink* link);
void WriteSeamLink(CArchive& ar, const CGPPrimitive* owner, const CSeamLink& link);
// The stored index made a link again (none for another class).
void ResolveSeamLink(const CGPPrimitive* owner, CSeamLink* link);
// For a copy in another piece: the other's flag and its linked item's index.
CSeamLink SeamLinkIndexOf(const CSeamLink& other, const CGPattern* otherPiece);
// 1 when the link named the old primitive: it then names the new one when
// that fits, else none.
int ReplaceSeamLink(const CGPPrimitive* owner, CSeamLink* link, const CGPPrimitive* oldPrimitive,
                    CGPPrimitive* newPrimitive);

// The number a curve has in the reduced record (or its mirrored copy's), for
// the items written after it.
int ReducedCurveNumber(const CGPCurve* curve, int mirrored);
// Which shape goes into each of the two slots of a single-size record of an
// item on the border: 0 none, 1 the shape on the border, 2 the shape carried
// out to the cut line.
void ChooseShapeSlots(const CGPCurve* border, int* first, int* second);

// ---- CGDart ------------------------------------------------------------------------

// Invariant: every dart has its element slots and drill distances from
// construction on; the kinds keep their per-size shapes in step with the sizes.
// Ownership: the elements belong to the piece.
class CGDart : public CGPPrimitive {
public:
    int GetSubKind() const override { return m_nSubKind; }
    // The processing mode.
    void SetParam(int mode) { m_nProcessMode = mode; }
    int GetParam() const { return m_nProcessMode; }

    // Works the dart's shape into the polyline of a border it sits on, in place.
    // A dart with nothing to fold leaves the polyline as it is.
    virtual void FoldIntoBorder(int size, CPointList& border) { (void)size, (void)border; }
    // 1 when the design point is one of the dart's defining points.
    virtual int UsesPoint(const CGDPPoint* point) const;
    // The two design lines of a tapered, diamond or inner tapered dart; none
    // for the V darts.
    virtual void GetExtraRefs(CGDPPrimitive** first, CGDPPrimitive** second) const;
    // The reduced record's size test: 1 when the dart's shape in the size is
    // large enough to be written (a size marked changed is rebuilt first).
    virtual int PassesSizeTest(int size) = 0;

    // The drill mark at D with its cross along and across F to T; nothing when
    // the processing mode is 1 or F equals T (no direction). With the mirror
    // line on, the mirrored copy too (on paper only with g_PlotSymmetricWhole).
    void DrawDrillMark(const CItemView& view, CPoint drill, CPoint from, CPoint to, int command, int radius,
                       const CMirrorLine& mirror) const;
    void PlotDrillMark(const CItemPlot& plot, CPoint drill, CPoint from, CPoint to, int command, int radius,
                       const CMirrorLine& mirror) const;

    const CItemElements& GetElementSlots() const { return m_elements; }
    // Every design point and line in its slot (the read removes a dart that
    // lost one); a border dart also needs its border.
    int HasRequiredRefs() const override { return m_elements.IsComplete(); }

    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;

protected:
    CGDart(int kind, CGPattern* piece, int subKind, std::initializer_list<int> elementKinds, int distances);
    int UnitsPerMM() const;
    bool HasSize(int size) const { return size >= 0 && size < GetSizeSlotCount(); }
    void RebuildIfChanged(int size) {
        if (HasSize(size) && IsBoundsStale(size)) Rebuild(size);
    }
    // The drawing and plotting of a size that is rebuilt and shown.
    virtual void DrawSize(const CItemView& view, int size) = 0;
    virtual void PlotSize(const CItemPlot& plot, int size) = 0;
    // The element numbers and drill distances of a stored body, and the same
    // taken from another dart of the class.
    void ReadElementsAndDistances(CArchive& ar);
    void WriteElementsAndDistances(CArchive& ar) const;
    void CopyElementsAndDistances(const CGDart& other);
    void WriteDistances(CArchive& ar) const;
    void ScaleDistances(double factor);
    // A kind's SetParams: its elements in slot order and its drill distances;
    // marks every size changed.
    void AssignParams(std::initializer_list<CGDPPrimitive*> elements, std::initializer_list<int> distances);
    // A new dart of the same class in the same piece with this one's values
    // and cloned elements, appended to the piece's primitives.
    CGDart* CloneDart(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag);
    virtual void CopyAttributes(const CGDart& other) = 0;

    int m_nSubKind;
    int m_nProcessMode = DART_DRILL_AND_NOTCHES;
    CItemElements m_elements;
    std::vector<int> m_distances;
};

// ---- CGBorderDart -------------------------------------------------------------------

// Carries a leg that starts on a border out to a closed outline beside it, in
// place: outwards along its first millimetre to an outline outside the border
// (the cut line), else cut back to where it first crosses an outline inside;
// a leg that reaches it neither way is emptied.
void ExtendLegToOutline(const CPointList& outline, CPointList& leg, int unitsPerMM);

// A dart on a border curve: fold direction, drill and notch attributes, the
// border, and the link to its copy on the seam line. Ownership: the border
// and the linked dart belong to the piece.
class CGBorderDart : public CGDart {
public:
    void SetFoldDirection(int direction) { m_nFoldDirection = direction; }
    int GetFoldDirection() const { return m_nFoldDirection; }
    int HasRequiredRefs() const override { return GetBorder() && CGDart::HasRequiredRefs(); }
    // None of the attribute setters marks a size changed.
    void SetPunch(int command, int radius) {
        m_nDrillCommand = command;
        m_nDrillRadius = radius;
    }
    void GetPunch(int* command, int* radius) const {
        *command = m_nDrillCommand;
        *radius = m_nDrillRadius;
    }
    void SetNotches(int command, int type, int depth, int width) { m_notch = CLegNotch{command, type, depth, width}; }
    void GetNotches(int* command, int* type, int* depth, int* width) const;
    const CLegNotch& GetNotch() const { return m_notch; }
    CGPCurve* GetBorder() const { return m_pBorder; }
    // 1 when a kind-64 dart has its seam-line partner or a seam-line dart its
    // source.
    int HasSeamPartner() const { return m_link.item != nullptr; }

    // The notch points at a leg (mouth on the border, inward 1 mm along the
    // leg); false when there is no direction.
    bool ComputeNotchPoints(CPoint mouth, CPoint inward, CPoint out[6]) const;
    // Nothing when the processing mode is 1; plotting also skips draw-only notches.
    void DrawNotches(const CItemView& view, int style, CPoint mouth, CPoint inward, const CMirrorLine& mirror) const;
    void PlotNotches(const CItemPlot& plot, CPoint mouth, CPoint inward, const CMirrorLine& mirror) const;
    // Carries a leg that starts on the border out to the closed outline (the
    // cut line), in place; a leg that cannot reach it is emptied.
    void ExtendLegToOutline(const CPointList& outline, CPointList& leg) const;

    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;
    void ResolveRefs() override;

protected:
    CGBorderDart(int kind, CGPattern* piece, int subKind, std::initializer_list<int> elementKinds, int distances)
        : CGDart(kind, piece, subKind, elementKinds, distances) {}
    void CopyAttributes(const CGDart& other) override;
    // The shape (cut 0) or cut shape (1) of a size for the single-size record,
    // mirrored about the line when it is on.
    virtual void WriteSizeShape(CArchive& ar, int size, int cut, const CMirrorLine& mirror) = 0;
    // The mouth, tip and first-leg line of a size, for the fold.
    virtual void GetFoldPoints(int size, CPoint* p1, CPoint* p2, CPoint* tip, CGDPLine** legLine) const = 0;
    // The fold into the border: the border part beyond one leg, mirrored
    // about that leg, becomes the cap between the legs.
    void FoldCap(int size, CPointList& border) const;
    // The inward point 1 mm along a leg from its end at the mouth point.
    CPoint InwardOnLeg(const CPointList& leg, CPoint mouth) const;

    int m_nFoldDirection = DART_FOLD_NONE;
    int m_nDrillCommand = DRILL_MAKE;
    int m_nDrillRadius = 0;
    CLegNotch m_notch;
    CGPCurve* m_pBorder = nullptr;
    int m_nBorderIndex = -1;
    CSeamLink m_link;
};

// ---- CGInnerDart ---------------------------------------------------------------------

// A dart wholly inside the piece (kind 64, sub-kinds 2, 8, 16): drill
// attributes, no border, no notches, no fold.
class CGInnerDart : public CGDart {
public:
    void SetPunch(int command, int radius) {
        m_nDrillCommand = command;
        m_nDrillRadius = radius;
    }
    void GetPunch(int* command, int* radius) const {
        *command = m_nDrillCommand;
        *radius = m_nDrillRadius;
    }

    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;
    void ResolveRefs() override;

protected:
    CGInnerDart(CGPattern* piece, int subKind, std::initializer_list<int> elementKinds, int distances)
        : CGDart(PK_DART, piece, subKind, elementKinds, distances) {}
    void CopyAttributes(const CGDart& other) override;
    // The shape of a size (an inner dart has no cut shape: cut is 0).
    virtual void WriteSizeShape(CArchive& ar, int size, int cut, const CMirrorLine& mirror) = 0;

    int m_nDrillCommand = DRILL_MAKE;
    int m_nDrillRadius = 0;
};

// ---- CGPleat -----------------------------------------------------------------------

// Slashes lean 65 degrees from the line they start on.
inline constexpr double kPleatSlashAngle = 1.1344640137963888;

// Everything a knife or box pleat is given: borders, the four leg points, the
// pleat line, one pleat length per size and the flags (foldToOtherSide only
// for a knife pleat; a box pleat keeps 0).
struct CPleatParams {
    CGPCurve* firstBorder = nullptr;
    CGPCurve* secondBorder = nullptr;
    CGDPPoint* lineStart1 = nullptr;
    CGDPPoint* lineEnd1 = nullptr;
    CGDPPoint* lineStart2 = nullptr;
    CGDPPoint* lineEnd2 = nullptr;
    CGDPLine* pleatLine = nullptr;
    std::vector<int> lengths;
    int foldToOtherSide = 0;
    int hidden = 0;
};

// How a pleat family draws a shape: its lines in drawing order, each with its
// pen style (0 solid: the lines folded on; 1 dashed: the lines under the
// folds) and, for the lines notched at the border, the notch pair from the
// line's start to its end; then its slash lists. The pointers refer to the
// pleat's own shapes.
struct CPleatLine {
    const CPointList* points = nullptr;
    int style = 0;
    bool notched = false;
    CPoint start, end;
};
struct CPleatLayout {
    std::vector<CPleatLine> lines;
    std::vector<const CSlashList*> slashes;
};

// Slashes are built up to this many (a stored count beyond it is kept, so the
// file rewrites as it was read).
constexpr int kMaxPleatSlashes = 1000;

// Invariant: the pleat lengths hold one entry per size. Ownership: borders,
// points, the pleat line and the linked pleat belong to the piece.
class CGPleat : public CGPPrimitive {
public:
    int GetSubKind() const override { return m_nSubKind; }
    int GetCreateParam() const override { return m_nEndsInside; }
    // endsInside: 0 a through pleat, 1 a pleat ending inside the piece.
    int GetParam() const { return m_nEndsInside; }

    virtual void FoldIntoBorder(int size, CPointList& border) { (void)size, (void)border; }
    // The reduced record's size test (a size marked changed is rebuilt first).
    virtual int PassesSizeTest(int size) = 0;

    // Each setter marks every size changed.
    void SetNotches(int command, int type, int depth, int width);
    void GetNotches(int* command, int* type, int* depth, int* width) const;
    void SetLineAttributes(int interval, int count, int start);
    void GetLineAttributes(int* interval, int* count, int* start) const;
    void SetParams(const CPleatParams& params);
    void SetParamsUniform(const CPleatParams& params, int length);
    void GetParams(CPleatParams* params) const;
    void GetBorders(CGPCurve** first, CGPCurve** second) const {
        *first = m_pFirstBorder;
        *second = m_pSecondBorder;
    }
    CGDPLine* GetPleatLine() const;
    int GetPleatLength(int size) const;
    int HasSeamPartner() const { return m_link.item != nullptr; }

    // Moves the point onto the closed outline along the line from the from
    // point through it: the crossing nearest to it ahead, else on the whole
    // line; unchanged when the line misses the outline.
    static void SnapToOutline(const CPointList& outline, CPoint from, CPoint& point);
    // The same for several points, each along the line from its from point;
    // the outline is closed once for all.
    static void SnapPointsToOutline(const CPointList& outline,
                                    std::initializer_list<std::pair<CPoint, CPoint*>> moves);
    // Where a slash started at the distance along the line, turned by the
    // angle, meets the polygon: 1 and the point, or 0.
    int FindSlashStart(const CPointList& line, int distance, double degrees, const CPointList& polygon,
                       CPoint* out) const;
    bool ComputeNotchPoints(CPoint mouth, CPoint inward, CPoint out[6]) const;
    // The notch at the leg start and, for a through pleat with farEnd set, at
    // the leg end.
    void DrawNotches(const CItemView& view, int style, CPoint start, CPoint end, const CMirrorLine& mirror,
                     int farEnd) const;
    void PlotNotches(const CItemPlot& plot, CPoint start, CPoint end, const CMirrorLine& mirror, int farEnd) const;
    void DrawPleatLine(const CItemView& view, const CPointList& line, const CMirrorLine& mirror, int style) const;
    void PlotPleatLine(const CItemPlot& plot, const CPointList& line, const CMirrorLine& mirror) const;
    // One slash as a two-point pleat line, solid.
    void DrawSlash(const CItemView& view, const CSlash& slash, const CMirrorLine& mirror) const {
        DrawPleatLine(view, CPointList{slash.from, slash.to}, mirror, 0);
    }
    void PlotSlash(const CItemPlot& plot, const CSlash& slash, const CMirrorLine& mirror) const {
        PlotPleatLine(plot, CPointList{slash.from, slash.to}, mirror);
    }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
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
    void EnsureHelpers() override;

    // The first border and the four leg points are there (the read removes a
    // pleat without them); a missing pleat line is made again, a missing
    // second border is none.
    int HasRequiredRefs() const override;

protected:
    CGPleat(int kind, CGPattern* piece, int subKind, int endsInside);
    int UnitsPerMM() const;
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_lengths.size()); }
    void RebuildIfChanged(int size) {
        if (HasSize(size) && IsBoundsStale(size)) Rebuild(size);
    }
    // The positions of the four leg points in a size; false when one is missing.
    bool LegPoints(int size, CPoint* p1, CPoint* p2, CPoint* p3, CPoint* p4) const;
    // The first steps of a fold half: the legs a and b located on the ring
    // (each inserted when it lies inside a segment) and the gap forwards from a
    // to b opened. The node of a, or none when the half does nothing more: a
    // leg not found, legs under 1 mm apart, or met in reverse order (which
    // leaves the ring as it was).
    POSITION OpenFoldGap(CPointList& ring, CPoint a, CPoint b) const;
    // A pleat at most 1 mm wide at both ends is neither drawn, plotted nor folded.
    bool IsTooNarrow(int size) const;
    // The pleat line's polyline of a size, running from the P1 end to the P2 end.
    void OrientedPleatLine(int size, CPointList* out) const;
    // The pleat line moved to start at a and stretched to end at b.
    static void LineBetween(const CPointList& course, CPoint a, CPoint b, CPointList* out);
    // The slash points: count points q apart from the point at start along the
    // line, continuing straight in its direction there; empty when there is no
    // direction. q is the interval measured across slashes at 65 degrees.
    void SlashPoints(const CPointList& line, int start, CPointList* points, CPoint* q0, CPoint* q1) const;
    void SlashPointsFrom(CPoint q0, CPoint q1, CPointList* points) const;
    // The family's flags in the stored body and the single-size record.
    virtual void WriteFlags(CArchive& ar) const = 0;
    virtual void ReadFlags(CArchive& ar) = 0;
    virtual void WriteSizeShape(CArchive& ar, int size, int cut, const CMirrorLine& mirror) = 0;
    // The lines and slashes of the size's shape (cut 0) or cut shape (1).
    virtual void GetLayout(int size, int cut, CPleatLayout* layout) const = 0;
    // Cuts a line at the distance along it from its first point, or at its
    // first crossing with the segment (left whole when there is none).
    void CutAtDistance(CPointList& line, double distance) const;
    void CutAtSegment(CPointList& line, CPoint a, CPoint b) const;
    // The slashes through the points in the direction of the line through
    // d0 and d1: each from its first crossing with the line `from` to that
    // with the line `to`; a slash that misses either is dropped.
    static void SlashesAcross(const CPointList& points, CPoint d0, CPoint d1, const CPointList& from,
                              const CPointList& to, CSlashList* out);
    // The dash length of the lines under the folds, in mm.
    double PleatDashMM() const;

    // Drawing and plotting a rebuilt size that is wide enough to show.
    void DrawSize(const CItemView& view, int size);
    void PlotSize(const CItemPlot& plot, int size);

    int m_nSubKind;
    int m_nEndsInside;
    CLegNotch m_notch;
    int m_nSlashInterval = 0;
    int m_nSlashCount = 0;
    int m_nSlashStart = 0;
    CGPCurve* m_pFirstBorder = nullptr;
    CGPCurve* m_pSecondBorder = nullptr;
    // lineStart1, lineEnd1, lineStart2, lineEnd2, pleatLine.
    CItemElements m_elements;
    std::vector<int> m_lengths;
    int m_nFoldToOtherSide = 0;
    int m_nHidden = 0;
    int m_nBorderIndex1 = -1;
    int m_nBorderIndex2 = -1;
    CSeamLink m_link;
};

// ---- the shapes per size -------------------------------------------------------------

// A dart or pleat kind with its drawn shape per size (and, with kCut, the shape
// carried out to the cut line) beside its base's data: one entry per size,
// kept in step by InsertSize and RemoveSize, handed out as copies and written
// into the single-size record. The kind's Rebuild fills them.
template <class Base, class Shape, bool kCut>
class CShapedItem : public Base {
public:
    // Copies; a size marked changed is rebuilt first.
    Shape GetSizeShape(int size) { return ShapeOf(size, 0); }
    Shape GetSizeCutShape(int size)
        requires kCut
    {
        return ShapeOf(size, 1);
    }
    void InsertSize(int index) override {
        Base::InsertSize(index);
        InsertSizeSlot(m_shapes, index);
        if constexpr (kCut) InsertSizeSlot(m_cutShapes, index);
    }
    void RemoveSize(int index) override {
        Base::RemoveSize(index);
        RemoveSizeSlot(m_shapes, index);
        if constexpr (kCut) RemoveSizeSlot(m_cutShapes, index);
    }

protected:
    using Base::Base;
    Shape ShapeOf(int size, int cut) {
        if (!this->HasSize(size)) return {};
        this->RebuildIfChanged(size);
        return (kCut && cut ? m_cutShapes : m_shapes)[static_cast<std::size_t>(size)];
    }
    void WriteSizeShape(CArchive& ar, int size, int cut, const CMirrorLine& mirror) override {
        WriteShape(ar, (kCut && cut ? m_cutShapes : m_shapes)[static_cast<std::size_t>(size)], mirror);
    }

    std::vector<Shape> m_shapes = std::vector<Shape>(static_cast<std::size_t>(this->GetSizeSlotCount()));
    std::vector<Shape> m_cutShapes = std::vector<Shape>(kCut ? static_cast<std::size_t>(this->GetSizeSlotCount()) : 0);
};

// The border curves a dart or pleat of the piece sits on (none for other
// kinds and for inner darts); seam-line darts and pleats answer too.
int GetFoldBorders(const CGPPrimitive* item, CGPCurve** first, CGPCurve** second);
// Folds a dart or pleat into the polyline; nothing for other primitives.
void FoldItemIntoBorder(CGPPrimitive* item, int size, CPointList& border);
// The reduced record's size test of a primitive in a size: darts and pleats
// by their shape, every other kind passes.
int PassesReducedSizeTest(CGPPrimitive* item, int size);

// Enter the dart and pleat kinds in the primitive factory (idempotent); each
// kind's rows are in its own file.
void RegisterVDartKinds();
void RegisterTaperedDartKinds();
void RegisterInnerDartKinds();
void RegisterKnifePleatKinds();
void RegisterBoxPleatKinds();
