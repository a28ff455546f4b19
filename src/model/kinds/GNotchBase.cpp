// The notch's placement values, attributes, per-size bookkeeping, the element
// and primitive references, the stored body of both kinds, copies, clones and
// the factory rows.
#include "model/kinds/GNotchBase.h"

#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Files before these versions kept no back-edge flag (every corner notch
// followed the arriving edge), no one-way flag, no seam-line partner.
constexpr int kVersionBackEdge = 101;
// Load tests this version and kVersionBackEdge separately, so a file of version 105 holds a stored
// back-edge flag but no one-way flag, and the latter becomes 0 without anything being read.
constexpr int kVersionOneWay = 108;

// A stored index names a primitive of the piece only when it is one of the
// class wanted; anything else counts as none.
template <class T>
T* PrimitiveOfClass(const CGPattern* piece, int index) {
    // The index is only tested against negative values here; -1 is the usual "none". The cast also
    // turns a primitive of the wrong class into null, so callers need just one null test.
    return piece && index >= 0 ? dynamic_cast<T*>(piece->GetPrimitiveAt(index)) : nullptr;
}
}  // namespace

// ---- the drawn record ----------------------------------------------------------------

CGNotchGeometry::CGNotchGeometry(int baseX, int baseY, int tipX, int tipY, int x3, int y3, int x4, int y4, int x5,
                                 int y5, int x6, int y6)
    : m_Base(baseX, baseY), m_Tip(tipX, tipY), m_BaseMinus(x3, y3), m_BasePlus(x4, y4), m_TipPlus(x5, y5),
      m_TipMinus(x6, y6) {}

// Example: base (0,0), tip (0,10), width 4. The vector from tip to base is (0,-10) and u is
// (0,-2), so the tip corners are (2,10) and (-2,10) and the base corners (2,0) and (-2,0).
CGNotchGeometry CGNotchGeometry::FromBaseAndTip(CPoint base, CPoint tip, int width) {
    CGNotchGeometry g;
    g.m_Base = base;
    g.m_Tip = tip;
    // The first operand is widened before the subtraction, so points at opposite ends of the int
    // range don't overflow.
    const double vx = static_cast<double>(base.x) - tip.x, vy = static_cast<double>(base.y) - tip.y;
    const double length = std::sqrt(vx * vx + vy * vy);
    // Without this exit the division by the length below would be by zero. IsEmpty is true for
    // such a record.
    if (!(length > 0.0)) {
        g.m_BaseMinus = g.m_BasePlus = g.m_TipPlus = g.m_TipMinus = base;
        return g;
    }
    // u runs from the tip to the base, half the width long; n = u turned.
    const double ux = vx / length * (width / 2.0), uy = vy / length * (width / 2.0);
    g.m_TipPlus = AddClamped(tip, -uy, ux);
    g.m_TipMinus = AddClamped(tip, uy, -ux);
    g.m_BasePlus = AddClamped(g.m_TipPlus, vx, vy);
    g.m_BaseMinus = AddClamped(g.m_TipMinus, vx, vy);
    return g;
}

// Points spanning x from 3 to 9 give left 3 and right 10. Thanks to the added unit, a record whose
// six points coincide still has an extent of 1 by 1 instead of an empty rectangle.
CRect CGNotchGeometry::GetExtent() const {
    const CPoint pts[] = {m_Base, m_Tip, m_BaseMinus, m_BasePlus, m_TipPlus, m_TipMinus};
    CRect rc(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (const CPoint& p : pts) {
        rc.left = std::min(rc.left, p.x);
        rc.top = std::min(rc.top, p.y);
        rc.right = std::max(rc.right, p.x);
        rc.bottom = std::max(rc.bottom, p.y);
    }
    // The far edge takes its last unit in, except at the very end of int.
    if (rc.right < std::numeric_limits<int>::max()) rc.right += 1;
    if (rc.bottom < std::numeric_limits<int>::max()) rc.bottom += 1;
    return rc;
}

// The order of the points here is the order in which FromList takes them back; change both
// together.
void CGNotchGeometry::ToList(CPointList* out) const {
    out->RemoveAll();
    for (const CPoint& p : {m_Base, m_Tip, m_BaseMinus, m_BasePlus, m_TipPlus, m_TipMinus}) out->AddTail(p);
}

// A list shorter than six points leaves the remaining fields at their defaults, and points after
// the sixth are ignored.
CGNotchGeometry CGNotchGeometry::FromList(const CPointList& points) {
    CGNotchGeometry g;
    CPoint* fields[] = {&g.m_Base, &g.m_Tip, &g.m_BaseMinus, &g.m_BasePlus, &g.m_TipPlus, &g.m_TipMinus};
    int i = 0;
    for (const CPoint& p : points) {
        if (i == 6) break;
        *fields[i++] = p;
    }
    return g;
}

// ---- construction and placement values -------------------------------------------------

CGNotchBase::CGNotchBase(int kind, CGPattern* piece) : CGPPrimitive(kind, piece) {
    // The four per-size arrays get their common length here. The other constructors delegate to
    // this one first because the placement setters take the number of sizes from m_Net and would
    // otherwise fill nothing.
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Distances.resize(n);
    m_Ratios.resize(n);
    m_Net.resize(n);
    m_Cut.resize(n);
}

CGNotchBase::CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, int backEdge, CGDPPoint* pointA)
    : CGNotchBase(kind, piece) {
    SetAtCtrlPoint(curve, backEdge, pointA);
}

CGNotchBase::CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, int distance, int count,
                         int spacing)
    : CGNotchBase(kind, piece) {
    SetByUniformDistance(curve, pointA, distance, count, spacing, 0);
}

CGNotchBase::CGNotchBase(int kind, CGPattern* piece, CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB,
                         double ratio, int count, int spacing)
    : CGNotchBase(kind, piece) {
    SetByUniformPosition(curve, pointA, pointB, ratio, count, spacing, 0);
}

int CGNotchBase::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// Stores the values shared by all placement modes but marks nothing changed. Each setter calls
// SetModified itself once its per-size values are in place too.
void CGNotchBase::Place(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, int mode, int count, int spacing,
                        int oneWay) {
    m_pCurve = curve;
    m_pPointA = pointA;
    m_pPointB = pointB;
    m_nPlacement = mode;
    m_nNotchCount = count;
    m_nSpacing = spacing;
    m_bOneWay = oneWay;
}

// A corner notch is a single notch standing on point A, so point B, the group, the angle and both
// per-size arrays are reset. The one-way flag is handed back to Place unchanged. The arrays are
// filled but not resized, unlike in the distance and ratio setters.
void CGNotchBase::SetAtCtrlPoint(CGPCurve* curve, int backEdge, CGDPPoint* pointA) {
    Place(curve, pointA, nullptr, NOTCH_AT_CTRL_POINT, 1, 0, m_bOneWay);
    m_bBackEdge = backEdge;
    m_Attributes.angle = 0.0;
    std::fill(m_Distances.begin(), m_Distances.end(), 0);
    std::fill(m_Ratios.begin(), m_Ratios.end(), 0.0);
    SetModified(-1);
}

void CGNotchBase::SetByUniformDistance(CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing,
                                       int oneWay) {
    SetByDistance(curve, pointA, std::vector<int>(m_Net.size(), distance), count, spacing, oneWay);
}

void CGNotchBase::SetByDistance(CGPCurve* curve, CGDPPoint* pointA, const std::vector<int>& distances, int count,
                                int spacing, int oneWay) {
    Place(curve, pointA, nullptr, NOTCH_BY_DISTANCE, count, spacing, oneWay);
    // The arrays keep one entry per size whatever the caller hands in.
    m_Distances.resize(m_Net.size());
    m_Ratios.resize(m_Net.size());
    // Missing entries become 0 and surplus ones are dropped: with five sizes, the list 10, 20 is
    // stored as 10, 20, 0, 0, 0. The ratios keep their old values, as this mode doesn't use them.
    for (std::size_t i = 0; i < m_Distances.size(); ++i) m_Distances[i] = i < distances.size() ? distances[i] : 0;
    SetModified(-1);
}

void CGNotchBase::SetByUniformPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio,
                                       int count, int spacing, int oneWay) {
    SetByPosition(curve, pointA, pointB, std::vector<double>(m_Net.size(), ratio), count, spacing, oneWay);
}

void CGNotchBase::SetByPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB,
                                const std::vector<double>& ratios, int count, int spacing, int oneWay) {
    // Of the placement setters, this is the only one that keeps a point B; the others pass null to
    // Place.
    Place(curve, pointA, pointB, NOTCH_BY_RATIO, count, spacing, oneWay);
    m_Distances.resize(m_Net.size());
    m_Ratios.resize(m_Net.size());
    for (std::size_t i = 0; i < m_Ratios.size(); ++i) m_Ratios[i] = i < ratios.size() ? ratios[i] : 0.0;
    SetModified(-1);
}

// The per-size arrays are copied, so the caller may edit them freely and hand them back to a
// setter. The curve and the points remain the piece's objects.
void CGNotchBase::GetPlacement(CNotchPlacement* out) const {
    out->curve = m_pCurve;
    out->pointA = m_pPointA;
    out->pointB = m_pPointB;
    out->mode = m_nPlacement;
    out->backEdge = m_bBackEdge;
    out->distances = m_Distances;
    out->ratios = m_Ratios;
    out->count = m_nNotchCount;
    out->spacing = m_nSpacing;
    out->oneWay = m_bOneWay;
}

void CGNotchBase::SetNotchAttributes(const CNotchAttributes& attributes) {
    m_Attributes = attributes;
    // This runs after the assignment because the incoming attributes may carry an angle: 30
    // degrees given to a corner notch ends up as 0. The ratios are left alone.
    if (m_nPlacement == NOTCH_AT_CTRL_POINT) {
        std::fill(m_Distances.begin(), m_Distances.end(), 0);
        m_nNotchCount = 1;
        m_nSpacing = 0;
        m_Attributes.angle = 0.0;
    }
    SetModified(-1);
}

void CGNotchBase::GetGeometry(int size, CGNotchGeometryList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    // Rebuilding is put off until somebody asks, so this getter can change the notch and isn't
    // const. The size must have passed HasSize before it is used as an index below.
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Net[static_cast<std::size_t>(size)]);
}

void CGNotchBase::GetCutLineGeometry(int size, CGNotchGeometryList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Cut[static_cast<std::size_t>(size)]);
}

// Stores both lists and the bounds together, so the cached rectangle always belongs to the records
// just set. A size without any notch gets an empty rectangle.
void CGNotchBase::SetSizeGeometry(int size, const CGNotchGeometryList& net, const CGNotchGeometryList& cut) {
    if (!HasSize(size)) return;
    m_Net[static_cast<std::size_t>(size)] = net;
    m_Cut[static_cast<std::size_t>(size)] = cut;
    CRect bounds;
    // The bounds cover the net line and the cut line alike. Net records reaching from x 0 to 6 and
    // cut records from 20 to 26 give one rectangle from 0 to 26.
    for (const CGNotchGeometryList* list : {&net, &cut})
        for (const CGNotchGeometry& g : *list) bounds.UnionRect(bounds, g.GetExtent());
    SetBoundsCache(size, bounds);
}

// ---- sizes and propagation --------------------------------------------------------------

void CGNotchBase::InsertSize(int index) {
    // All four arrays must shift at the same index, or a size would be drawn with its neighbour's
    // distance or records. A new per-size array has to be added here, in RemoveSize and in the
    // first constructor.
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_Distances, index);
    InsertSizeSlot(m_Ratios, index);
    InsertSizeSlot(m_Net, index);
    InsertSizeSlot(m_Cut, index);
}

void CGNotchBase::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Distances, index);
    RemoveSizeSlot(m_Ratios, index);
    RemoveSizeSlot(m_Net, index);
    RemoveSizeSlot(m_Cut, index);
}

void CGNotchBase::OnPrimitiveChanged(int size, CGPPrimitive* changed) {
    // Only the curve triggers an update here. The null test matters because a notch without a
    // curve would otherwise match a null argument.
    if (changed && changed == m_pCurve && GetPattern()) GetPattern()->UpdatePrimitiveInSize(size, this, 0);
}

// ---- references ---------------------------------------------------------------------------

void CGNotchBase::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    // An unset point is null, so a null old element would match it and bind the new element to a
    // point the notch never had.
    if (!oldElement) return;
    bool changed = false;
    for (CGDPPoint** p : {&m_pPointA, &m_pPointB}) {
        // The loop doesn't stop at the first match: A and B may be the same point, and then both
        // must follow. A new element that isn't a point leaves null, and without point A
        // HasRequiredRefs fails.
        if (*p == oldElement) {
            *p = dynamic_cast<CGDPPoint*>(newElement);
            changed = true;
        }
    }
    if (changed) SetModified(-1);
}

void CGNotchBase::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pPointA) list->AddTail(m_pPointA);
    if (m_pPointB) list->AddTail(m_pPointB);
}

int CGNotchBase::UsesElement(const CGDPPrimitive* element) {
    if (!element) return FALSE;
    if (element == m_pPointA) return TRUE;
    // Point B counts only in ratio mode. The setters of the other modes clear it, but ResolveRefs
    // can bind one that was stored along with another mode.
    return m_nPlacement == NOTCH_BY_RATIO && element == m_pPointB;
}

int CGNotchBase::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || oldPrimitive != m_pCurve) return 0;
    // A replacement that isn't a curve leaves the notch without one. The call still returns 1, and
    // HasRequiredRefs then reports the notch as incomplete.
    m_pCurve = dynamic_cast<CGPCurve*>(newPrimitive);
    SetModified(-1);
    return 1;
}

void CGNotchBase::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pCurve) list->AddTail(m_pCurve);
}

int CGNotchBase::UsesPrimitive(const CGPPrimitive* primitive) { return primitive && primitive == m_pCurve; }

void CGNotchBase::MarkElementsUsed() {
    if (m_pPointA) m_pPointA->SetUsed(1);
    if (m_pPointB) m_pPointB->SetUsed(1);
}

void CGNotchBase::RegisterWithElements() {
    if (m_pPointA) m_pPointA->AddDependant(this);
    if (m_pPointB) m_pPointB->AddDependant(this);
}

// A link to another notch follows a replacement; one of another class counts
// as none.
template <class T>
int CGNotchBase::ReplaceLink(T*& link, CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    // The qualified call is essential: an unqualified one would go to the override in CGNotch or
    // CGSeamLineNotch, which calls ReplaceLink again, without end.
    int replaced = CGNotchBase::ReplacePrimitive(oldPrimitive, newPrimitive);
    if (oldPrimitive && link == oldPrimitive) {
        link = dynamic_cast<T*>(newPrimitive);
        SetModified(-1);
        replaced = 1;
    }
    return replaced;
}

int CGNotch::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    return ReplaceLink(m_pSeamLinePartner, oldPrimitive, newPrimitive);
}

void CGSeamLineNotch::SetSource(CGNotch* source, int flag) {
    m_pSource = source;
    m_nSourceFlag = flag;
    SetModified(-1);
}

int CGSeamLineNotch::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    return ReplaceLink(m_pSource, oldPrimitive, newPrimitive);
}

// ---- stored body ----------------------------------------------------------------------------

// Lengths are model values: beyond the model's range the walk's sums could
// not be trusted, so such a file is damaged. A per-size count must be the
// style's (0 is the empty notch the reader deletes afterwards).
int CGNotchBase::Load(CArchive& ar) {
    // The three indices are only kept at this point. ResolveRefs turns them into pointers later,
    // so the curve and the points must not be used straight after Load.
    m_nCurveIndex = ReadInt32(ar);
    m_nPointAIndex = ReadInt32(ar);
    m_nPointBIndex = ReadInt32(ar);
    m_nPlacement = ReadInt32(ar);
    // One size takes 12 bytes, a 4-byte distance and an 8-byte ratio. They aren't interleaved: all
    // distances come first, then all ratios.
    const int n = ReadInt32Count(ar, 4 + 8);
    if (n != 0 && n != GetSizeSlotCount()) throw CArchiveException(CArchiveException::badLength, "");
    m_Distances.assign(static_cast<std::size_t>(n), 0);
    m_Ratios.assign(static_cast<std::size_t>(n), 0.0);
    for (int& d : m_Distances) d = ReadModelValue(ar);
    for (double& r : m_Ratios) r = ReadDouble(ar);
    // The count is taken as it stands, without a range check. A value below 1 makes IsEmptyNotch
    // true, and one above kMaxNotchCount is kept but places nothing.
    m_nNotchCount = ReadInt32(ar);
    m_nSpacing = ReadModelValue(ar);
    m_Attributes.type = ReadInt32(ar);
    const int version = StoredVersionOf(this);
    // A flag the version doesn't have must not be read, or every later field would be taken from
    // the wrong place. Version 100 reads neither flag and gets 1 and 0, while version 108 reads
    // both.
    m_bBackEdge = version >= kVersionBackEdge ? ReadInt32(ar) : 1;
    m_bOneWay = version >= kVersionOneWay ? ReadInt32(ar) : 0;
    m_Attributes.depth = ReadModelValue(ar);
    m_Attributes.width = ReadModelValue(ar);
    m_Attributes.angle = ReadDouble(ar);
    m_Attributes.output = ReadInt32(ar);
    m_Attributes.matchNumber = ReadInt32(ar);
    m_Attributes.matchX = ReadInt32(ar);
    m_Attributes.matchY = ReadInt32(ar);
    m_bOnPolyline = ReadInt32(ar);
    SetModified(-1);
    return 1;
}

// The order of the fields after the base part must match Load exactly. Both flags are written
// unconditionally, as the version tests exist only for reading older files.
int CGNotchBase::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    ar << StoredPrimitiveIndex(GetPattern(), m_pCurve) << StoredElementNumber(m_pPointA) << StoredElementNumber(m_pPointB) << m_nPlacement;
    ar << static_cast<int>(m_Distances.size());
    for (int d : m_Distances) WriteModelValue(ar, d);
    for (double r : m_Ratios) ar << r;
    ar << m_nNotchCount;
    WriteModelValue(ar, m_nSpacing);
    ar << m_Attributes.type << m_bBackEdge << m_bOneWay;
    WriteModelValues(ar, {m_Attributes.depth, m_Attributes.width});
    ar << m_Attributes.angle << m_Attributes.output;
    ar << m_Attributes.matchNumber << m_Attributes.matchX << m_Attributes.matchY << m_bOnPolyline;
    return 1;
}

int CGNotch::Load(CArchive& ar) {
    CGNotchBase::Load(ar);
    // In older files -1 stands in for the partner, which ResolveRefs turns into null.
    m_nPartnerIndex = StoredVersionOf(this) >= kVersionSeamPartners ? ReadInt32(ar) : -1;
    return 1;
}

int CGNotch::Store(CArchive& ar) {
    CGNotchBase::Store(ar);
    ar << StoredPrimitiveIndex(GetPattern(), m_pSeamLinePartner);
    return 1;
}

int CGSeamLineNotch::Load(CArchive& ar) {
    CGNotchBase::Load(ar);
    // The flag comes before the index, in the same order as in Store.
    m_nSourceFlag = ReadInt32(ar);
    m_nSourceIndex = ReadInt32(ar);
    return 1;
}

int CGSeamLineNotch::Store(CArchive& ar) {
    CGNotchBase::Store(ar);
    ar << m_nSourceFlag << StoredPrimitiveIndex(GetPattern(), m_pSource);
    return 1;
}

// The curve must be a curve of the piece and point A a design point; a point
// B of another kind is simply absent.
void CGNotchBase::ResolveRefs() {
    // Call this only after Load or CopyFrom and once the piece holds its primitives. The placement
    // setters don't fill the indices, so on a notch built by them the curve index is still -1 and
    // the curve would be lost.
    CGPattern* piece = GetPattern();
    m_pCurve = PrimitiveOfClass<CGPCurve>(piece, m_nCurveIndex);
    m_pPointA = StoredPointAt(piece, m_nPointAIndex);
    m_pPointB = StoredPointAt(piece, m_nPointBIndex);
    SetModified(-1);
}

void CGNotch::ResolveRefs() {
    CGNotchBase::ResolveRefs();
    m_pSeamLinePartner = PrimitiveOfClass<CGSeamLineNotch>(GetPattern(), m_nPartnerIndex);
}

void CGSeamLineNotch::ResolveRefs() {
    CGNotchBase::ResolveRefs();
    m_pSource = PrimitiveOfClass<CGNotch>(GetPattern(), m_nSourceIndex);
}

// ---- copies, clones and scaling -------------------------------------------------------------

void CGNotchBase::CopyFrom(const CGPPrimitive* other) {
    // The cast accepts either notch kind, so a border notch can take over the body of a seam-line
    // notch and the reverse. Any other primitive leaves these base values untouched.
    const auto* source = dynamic_cast<const CGNotchBase*>(other);
    if (!source) return;
    m_nPlacement = source->m_nPlacement;
    m_bBackEdge = source->m_bBackEdge;
    // The arrays arrive with the length they have in the source, so both pieces need the same
    // number of sizes. The drawn records aren't copied; ResolveRefs marks all sizes changed so
    // that they are rebuilt.
    m_Distances = source->m_Distances;
    m_Ratios = source->m_Ratios;
    m_nNotchCount = source->m_nNotchCount;
    m_nSpacing = source->m_nSpacing;
    m_bOneWay = source->m_bOneWay;
    m_Attributes = source->m_Attributes;
    m_bOnPolyline = source->m_bOnPolyline;
    // Indices in the source's piece name the same-numbered objects of this
    // piece once it resolves them.
    m_nCurveIndex = StoredPrimitiveIndex(source->GetPattern(), source->m_pCurve);
    m_nPointAIndex = StoredElementNumber(source->m_pPointA);
    m_nPointBIndex = StoredElementNumber(source->m_pPointB);
}

void CGNotch::CopyFrom(const CGPPrimitive* other) {
    CGNotchBase::CopyFrom(other);
    const auto* source = dynamic_cast<const CGNotch*>(other);
    // A source of the other kind has no partner to offer, so the index is reset to -1 and doesn't
    // keep an earlier value.
    m_nPartnerIndex = source ? StoredPrimitiveIndex(source->GetPattern(), source->m_pSeamLinePartner) : -1;
}

void CGSeamLineNotch::CopyFrom(const CGPPrimitive* other) {
    CGNotchBase::CopyFrom(other);
    const auto* source = dynamic_cast<const CGSeamLineNotch*>(other);
    // As in CGNotch, a source of the other kind clears the link: flag 0 and index -1.
    m_nSourceFlag = source ? source->m_nSourceFlag : 0;
    m_nSourceIndex = source ? StoredPrimitiveIndex(source->GetPattern(), source->m_pSource) : -1;
}

// Clones the points but not the curve: the copy stands on the same curve of the same piece.
// Without a piece there is nowhere to add it, so the result is null.
CGPPrimitive* CGNotchBase::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    const auto cloned = [&](CGDPPoint* p) {
        return p ? dynamic_cast<CGDPPoint*>(p->Clone(sources, copies, flag)) : nullptr;
    };
    CGDPPoint* a = cloned(m_pPointA);
    CGDPPoint* b = cloned(m_pPointB);
    CGNotchBase* copy = MakeEmpty(piece);
    switch (m_nPlacement) {
    case NOTCH_AT_CTRL_POINT: copy->SetAtCtrlPoint(m_pCurve, m_bBackEdge, a); break;
    case NOTCH_BY_RATIO: copy->SetByPosition(m_pCurve, a, b, m_Ratios, m_nNotchCount, m_nSpacing, m_bOneWay); break;
    // This covers distance mode and any unknown mode read from a file. SetByDistance sets the mode
    // to 0, so the original value is put back afterwards: a stored mode 7 remains 7 in the copy.
    default:
        copy->SetByDistance(m_pCurve, a, m_Distances, m_nNotchCount, m_nSpacing, m_bOneWay);
        copy->m_nPlacement = m_nPlacement;
        break;
    }
    copy->SetNotchAttributes(m_Attributes);
    if (m_bOnPolyline) copy->SetPolylinePlacement();
    CloneLinkInto(copy);
    // The notch joins the piece only after its placement, attributes and link are set, so the
    // piece never receives a half-filled one.
    piece->AddPrimitive(copy);
    return copy;
}

void CGNotch::CloneLinkInto(CGNotchBase* copy) const {
    // The static cast holds because Clone passes an object from this class's own MakeEmpty. A
    // class that overrides one of the two must keep the other in step. The copy refers to the same
    // partner as the original.
    static_cast<CGNotch*>(copy)->SetSeamLinePartner(m_pSeamLinePartner);
}

void CGSeamLineNotch::CloneLinkInto(CGNotchBase* copy) const {
    static_cast<CGSeamLineNotch*>(copy)->SetSource(m_pSource, m_nSourceFlag);
}

// Only lengths are scaled; ratios and the angle don't depend on size. Results are whole units, so
// scaling can't always be undone: a depth of 3 scaled by 0.1 becomes 0 and stays 0 when scaled by
// 10.
void CGNotchBase::Scale(double factor) {
    for (int& d : m_Distances) d = RoundClamp(d * factor);
    m_nSpacing = RoundClamp(m_nSpacing * factor);
    m_Attributes.depth = RoundClamp(m_Attributes.depth * factor);
    m_Attributes.width = RoundClamp(m_Attributes.width * factor);
    SetModified(-1);
}

// ---- factory rows ----------------------------------------------------------------------------

void RegisterNotchKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    // The factory makes an empty notch of the right class, and Load and ResolveRefs fill it in.
    // Neither row uses the second argument.
    f.Register(PK_NOTCH, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGNotch(piece); });
    f.Register(PK_SEAM_LINE_NOTCH, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGSeamLineNotch(piece); });
}

namespace {
// The comma expression runs the registration during static initialisation. The order between
// source files isn't fixed, so code needing the rows that early must call RegisterNotchKinds
// itself, which may be repeated.
const bool g_notchKindsRegistered = (RegisterNotchKinds(), true);
}  // namespace
