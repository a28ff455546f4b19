// CGNotchBase: a notch, or a group of equally spaced notches, on one curve of a
// piece (kind 32 CGNotch on a border, 0x8000 CGSeamLineNotch on a seam line),
// with its placement per size, its attributes and the drawn notch records
// (CGNotchGeometry) per size, once on the curve (net line) and once carried
// over to the curve's cut line. The walk that places them is GNotchPlacement.cpp,
// the output and single-size form draw/NotchDraw.cpp.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"

#include <vector>

class CGPCurve;
class CGDPPoint;
struct CKindPoint;

// One drawn notch: where it meets its line, its inner end and the four corners
// half the notch width to either side of both.
class CGNotchGeometry {
public:
    CGNotchGeometry() = default;
    CGNotchGeometry(int baseX, int baseY, int tipX, int tipY, int x3, int y3, int x4, int y4, int x5, int y5,
                    int x6, int y6);
    // The record of a notch from base to tip, width wide: the corners are the
    // tip moved half the width square to the notch (rounded), then moved by
    // the integer vector base - tip, so both ends have the same width. A tip
    // on its base has no direction: the corners then stand on the base.
    static CGNotchGeometry FromBaseAndTip(CPoint base, CPoint tip, int width);
    void Assign(const CGNotchGeometry& other) { *this = other; }
    // From the smallest to the largest + 1 of the six points.
    CRect GetExtent() const;
    // A record whose tip is its base shows nothing anywhere.
    bool IsEmpty() const { return m_Base == m_Tip; }
    // 1 when the outline of the type lies within tol of (x, y): the nearest
    // point on it and its distance out.
    int HitTest(int type, int x, int y, double tol, CPoint* nearest, double* distance) const;
    // The record turned by a placement, and mirrored in the line a x + b y + c = 0.
    CGNotchGeometry Turned(const CPlacement& placement) const;
    CGNotchGeometry Mirrored(double a, double b, double c) const;
    // The six points as a list, in the record's order, and back.
    void ToList(CPointList* out) const;
    static CGNotchGeometry FromList(const CPointList& points);
    bool operator==(const CGNotchGeometry&) const = default;

    CPoint m_Base;
    CPoint m_Tip;
    CPoint m_BaseMinus;
    CPoint m_BasePlus;
    CPoint m_TipPlus;
    CPoint m_TipMinus;
};
using CGNotchGeometryList = CList<CGNotchGeometry>;

// Notch types: the items of the notch dialogs' type boxes.
enum : int { NOTCH_T = 1, NOTCH_V = 2, NOTCH_U = 3, NOTCH_I = 4, NOTCH_BOX = 5 };

// The polylines a record of a type is drawn and plotted with (the U shape
// rounds by the units per pixel), and those it is hit-tested with. An unknown
// type has none.
void NotchShapePolylines(int type, int width, const CGNotchGeometry& g, double unitsPerPixel,
                         std::vector<CPointList>* out);
void NotchHitPolylines(int type, const CGNotchGeometry& g, std::vector<CPointList>* out);

// Placement modes.
enum : int { NOTCH_BY_DISTANCE = 0, NOTCH_BY_RATIO = 1, NOTCH_AT_CTRL_POINT = 2 };

// A group holds at most this many notches: real groups hold a few, and each
// one walks and searches the outline. A larger stored count is kept (the file
// rewrites as it was read) but places nothing.
constexpr int kMaxNotchCount = 100;

// Everything GetPlacement hands out at once.
struct CNotchPlacement {
    CGPCurve* curve = nullptr;
    CGDPPoint* pointA = nullptr;
    CGDPPoint* pointB = nullptr;
    int mode = NOTCH_BY_DISTANCE;
    int backEdge = 0;
    std::vector<int> distances; // per size, mode 0
    std::vector<double> ratios; // per size, mode 1
    int count = 1;
    int spacing = 0;
    int oneWay = 0;
};

// The eight attributes: type 1 T, 2 V, 3 U, 4 I, 5 BOX; depth and width in
// model units; angle in degrees; output 0 knife, 1 draw only; plaid matching.
struct CNotchAttributes {
    int type = 1;
    int depth = 0;
    int width = 0;
    double angle = 0.0;
    int output = 0;
    int matchNumber = 0;
    int matchX = 0;
    int matchY = 0;
    bool operator==(const CNotchAttributes&) const = default;
};

// The outline a placement works on: the key points of the walk, the curve's
// polyline L and its cut line S (closed by its first point), unfolded on a
// symmetric piece.
struct CNotchOutlines;

// Invariant: the per-size arrays and geometry lists hold one entry per size
// (a notch read with no per-size data has empty arrays until the reader
// deletes it). Ownership: the curve, the points, the partner and the source
// belong to the piece.
class CGNotchBase : public CGPPrimitive {
public:
    // Placement setters; each marks every size changed.
    void SetAtCtrlPoint(CGPCurve* curve, int backEdge, CGDPPoint* pointA);
    void SetByUniformDistance(CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing, int oneWay);
    void SetByDistance(CGPCurve* curve, CGDPPoint* pointA, const std::vector<int>& distances, int count, int spacing,
                       int oneWay);
    void SetByUniformPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio, int count,
                              int spacing, int oneWay);
    void SetByPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, const std::vector<double>& ratios,
                       int count, int spacing, int oneWay);
    void GetPlacement(CNotchPlacement* out) const;
    // A corner notch also loses its distances, group and angle.
    void SetNotchAttributes(const CNotchAttributes& attributes);
    CNotchAttributes GetNotchAttributes() const { return m_Attributes; }

    CGPCurve* GetCurve() const { return m_pCurve; }
    int GetCount() const { return m_nNotchCount; }
    int GetPlacementMode() const { return m_nPlacement; }
    void SetOneWayGroup(int oneWay) { m_bOneWay = oneWay; }
    int IsOneWayGroup() const { return m_bOneWay; }
    void SetPolylinePlacement() { m_bOnPolyline = 1; }
    int IsPolylinePlacement() const { return m_bOnPolyline; }
    // The reader deletes a notch without a group or without per-size data.
    int IsEmptyNotch() const { return m_nNotchCount < 1 || m_Distances.empty(); }

    // The drawn notches of a size on the curve (net line) and on its seam
    // outline (cut line); a size marked changed is rebuilt first.
    void GetGeometry(int size, CGNotchGeometryList* out);
    void GetCutLineGeometry(int size, CGNotchGeometryList* out);
    // The nominal notch point of a size: where the start walk puts the group
    // before its spacing is applied (point A when there is no walk). Rebuilds
    // nothing.
    CPoint LocateOnCurve(int size) const;

    // The inner end of a notch at p on the closed outline L: square to L (to
    // the left of its direction, into a counter-clockwise piece) along the
    // bisector of the outline 1.5 mm either side, depth long, then turned by
    // the angle (radians). False when p is not on L or L is too short.
    bool TipPoint(const CPointList& outline, CPoint p, double angle, CPoint* tip) const;
    // The direction of a corner notch's cut-line copy at P between the points
    // Qb (1 mm back) and Qf (1 mm on), by the corner type and extension of
    // the seam allowance at point A: D a point of the ray from P, E (when
    // given) a point of the cut line to snap to. False for no direction.
    bool CornerDirection(CPoint qb, CPoint p, CPoint qf, int cornerType, int extension, CPoint* d, CPoint* e,
                         bool* withE) const;
    // The record of a notch from base to tip with this notch's width; the
    // outline plays no part.
    CGNotchGeometry ShapePoints(const CPointList& outline, CPoint base, CPoint tip) const;

    // Output of records in this notch's type (tools preview with these).
    void DrawShape(CDC* dc, int penStyle, COLORREF colour, const CGNotchGeometry& g, const CViewTransform& view) const;
    void DrawShapePlaced(CDC* dc, const CPlacement& placement, int penStyle, COLORREF colour, const CGNotchGeometry& g,
                         const CViewTransform& view) const;
    void PlotShape(CPlotJob* job, const CGNotchGeometry& g, const CViewTransform& view) const;

    CRect CalcPlacedRect(int size, const CPlacement& placement) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override;
    // Notches follow their curve; nothing stands on a notch.
    bool IsFollowedByOthers() const override { return false; }
    int HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second, CPoint* hit,
                  double* distance) override;
    int HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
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
    int HasRequiredRefs() const override { return m_pCurve && m_pPointA; }

protected:
    CGNotchBase(int kind, CGPattern* piece);
    CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, int backEdge, CGDPPoint* pointA);
    CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, int distance, int count,
                int spacing);
    CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio,
                int count, int spacing);
    // For Rebuild and tests: the size's records and bounds from both lists.
    void SetSizeGeometry(int size, const CGNotchGeometryList& net, const CGNotchGeometryList& cut);
    // A new empty notch of this kind in the piece, for Clone.
    virtual CGNotchBase* MakeEmpty(CGPattern* piece) const = 0;
    // The partner (CGNotch) or the source (CGSeamLineNotch) for the clone.
    virtual void CloneLinkInto(CGNotchBase* copy) const = 0;
    // The curve and that link after a primitive is replaced.
    template <class T>
    int ReplaceLink(T*& link, CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive);

private:
    void Place(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, int mode, int count, int spacing, int oneWay);
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_Net.size()); }
    int UnitsPerMM() const;
    bool TipOnRing(const std::vector<CPoint>& ring, std::size_t start, CPoint p, double angle, CPoint* tip) const;
    // The key points of a size: the curve's polyline (every point kind 0)
    // when placed on the polyline, else its typed points.
    std::vector<CKindPoint> KeyPoints(int size) const;
    // The walk of a size: the key list and the start distance d (the start
    // walk's signed length), the group's direction; false when the notch has
    // no placement in the size.
    bool StartOfGroup(int size, const std::vector<CKindPoint>& keys, int* posA, double* d, bool* forward) const;
    void PlaceCornerNotch(int size, CNotchOutlines& o, bool inward, CGNotchGeometryList* net,
                          CGNotchGeometryList* cut) const;
    void PlaceGroup(int size, CNotchOutlines& o, bool inward, CGNotchGeometryList* net,
                    CGNotchGeometryList* cut) const;
    // Which lists fill the two line slots of the single-size form.
    void SingleSizeLists(int size, CGNotchGeometryList* first, CGNotchGeometryList* second);

    CGPCurve* m_pCurve = nullptr;
    CGDPPoint* m_pPointA = nullptr;
    CGDPPoint* m_pPointB = nullptr;
    int m_nPlacement = NOTCH_BY_DISTANCE;
    int m_bBackEdge = 0;
    std::vector<int> m_Distances;
    std::vector<double> m_Ratios;
    int m_nNotchCount = 1;
    int m_bOneWay = 0;
    int m_nSpacing = 0;
    int m_bOnPolyline = 0;
    CNotchAttributes m_Attributes;
    std::vector<CGNotchGeometryList> m_Net;
    std::vector<CGNotchGeometryList> m_Cut;
    // Read or copied indices, bound by ResolveRefs.
    int m_nCurveIndex = -1;
    int m_nPointAIndex = -1;
    int m_nPointBIndex = -1;
};

class CGSeamLineNotch;

// A notch on a border or inner border; it may know its copy on the seam line.
class CGNotch : public CGNotchBase {
public:
    explicit CGNotch(CGPattern* piece) : CGNotchBase(PK_NOTCH, piece) {}
    CGNotch(CGPattern* piece, CGPCurve* curve, int backEdge, CGDPPoint* pointA)
        : CGNotchBase(PK_NOTCH, piece, curve, backEdge, pointA) {}
    CGNotch(CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing)
        : CGNotchBase(PK_NOTCH, piece, curve, pointA, distance, count, spacing) {}
    CGNotch(CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio, int count,
            int spacing)
        : CGNotchBase(PK_NOTCH, piece, curve, pointA, pointB, ratio, count, spacing) {}
    void SetSeamLinePartner(CGSeamLineNotch* partner) { m_pSeamLinePartner = partner; }
    CGSeamLineNotch* GetSeamLinePartner() const { return m_pSeamLinePartner; }

    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

protected:
    CGNotchBase* MakeEmpty(CGPattern* piece) const override { return new CGNotch(piece); }
    void CloneLinkInto(CGNotchBase* copy) const override;

private:
    CGSeamLineNotch* m_pSeamLinePartner = nullptr;
    int m_nPartnerIndex = -1;
};

// A notch on a seam line; it may know the notch it was made from.
class CGSeamLineNotch : public CGNotchBase {
public:
    explicit CGSeamLineNotch(CGPattern* piece) : CGNotchBase(PK_SEAM_LINE_NOTCH, piece) {}
    CGSeamLineNotch(CGPattern* piece, CGPCurve* curve, int backEdge, CGDPPoint* pointA)
        : CGNotchBase(PK_SEAM_LINE_NOTCH, piece, curve, backEdge, pointA) {}
    CGSeamLineNotch(CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing)
        : CGNotchBase(PK_SEAM_LINE_NOTCH, piece, curve, pointA, distance, count, spacing) {}
    CGSeamLineNotch(CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio,
                    int count, int spacing)
        : CGNotchBase(PK_SEAM_LINE_NOTCH, piece, curve, pointA, pointB, ratio, count, spacing) {}
    // The flag comes with the source from whoever made the copy (0 the seam
    // and cut line exchange, 1 the AAMA/ASTM importer); it is only kept.
    void SetSource(CGNotch* source, int flag);
    CGNotch* GetSource() const { return m_pSource; }
    int GetSourceFlag() const { return m_nSourceFlag; }

    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

protected:
    CGNotchBase* MakeEmpty(CGPattern* piece) const override { return new CGSeamLineNotch(piece); }
    void CloneLinkInto(CGNotchBase* copy) const override;

private:
    CGNotch* m_pSource = nullptr;
    int m_nSourceFlag = 0;
    int m_nSourceIndex = -1;
};

// Enters both notch kinds in the primitive factory (idempotent).
void RegisterNotchKinds();
