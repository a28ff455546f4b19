// The point mark: its point, bounds, distance tests, the dot on screen and the
// marker symbol on paper (mirrored on symmetric pieces), stored forms, copies.
#include "model/kinds/GPointMark.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/Archive.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

// The mark is returned without being added to the piece, which is left to the caller; Clone does
// so with AddPrimitive.
CGPointMark* CGPointMark::CGPointMarkWithPoint(CGPattern* piece, CGDPPoint* point) {
    auto* mark = new CGPointMark(piece);
    mark->SetPoint(point);
    return mark;
}

void CGPointMark::SetPoint(CGDPPoint* point) {
    m_pPoint = point;
    // The cached bounds of every size came from the previous point, so all of them are marked for
    // Rebuild.
    SetModified(-1);
}

// The common guard of this class: true guarantees both a non-null m_pPoint and a valid size, and p
// is written only then. PickPoint relies on it before it uses the pointer.
bool CGPointMark::PositionIn(int size, CPoint* p) const {
    if (!m_pPoint || size < 0 || size >= m_pPoint->GetPosCount()) return false;
    *p = m_pPoint->GetPos(size);
    return true;
}

// A mark without its point bounds nothing.
void CGPointMark::Rebuild(int size) {
    CPoint p;
    // For a point at (10,20) the rectangle is made from (10,20) and (11,20). Without a position an
    // empty rectangle is still handed to the cache, so there is a result for that size too.
    SetBoundsCache(size, PositionIn(size, &p) ? RectFromPoints(p.x, p.y, p.x + 1, p.y) : CRect());
}

// ---- distance tests ------------------------------------------------------------------------

int CGPointMark::HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second,
                           CPoint* hit, double* distance) {
    CPoint p;
    double d = 0.0;
    // The comma expression first lets PointDistanceEx fill d, then compares it. With a tolerance
    // of 5 a distance of 4.9 hits and exactly 5 misses. It runs only if PositionIn succeeded.
    if (!PositionIn(size, &p) || (PointDistanceEx(p, CPoint(x, y), d), d >= tol)) return 0;
    if (distance) *distance = d;
    // A mark has a single element, so both outputs name the same point. Each output may be null,
    // which is how HitTest and HitTestPoint leave out what they do not need.
    if (first) *first = m_pPoint;
    if (second) *second = m_pPoint;
    if (hit) *hit = p;
    return 1;
}

int CGPointMark::HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) {
    return HitTestEx(size, x, y, tol, element, nullptr, nullptr, distance);
}

int CGPointMark::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    return HitTestEx(size, x, y, tol, nullptr, nullptr, nearest, distance);
}

int CGPointMark::PickPoint(int size, int x, int y, double tol, CGDPPrimitive** line, CGDPPrimitive** point,
                           double* distance) {
    CPoint p;
    double d = 0.0;
    // p is not used further; PositionIn is called for its guard. The distance rule is the point's
    // own here, not the one in HitTestEx.
    if (!PositionIn(size, &p) || !m_pPoint->PickPoint(x, y, tol, size, nullptr, &d)) return 0;
    if (distance) *distance = d;
    if (line) *line = m_pPoint;
    if (point) *point = m_pPoint;
    return 1;
}

// ---- references ------------------------------------------------------------------------------

void CGPointMark::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement || oldElement != m_pPoint) return;
    // A replacement that is null or not a point leaves the mark without its point; SetPoint marks
    // the sizes changed either way.
    SetPoint(dynamic_cast<CGDPPoint*>(newElement));
}

void CGPointMark::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pPoint) list->AddTail(m_pPoint);
}

// A null element never matches, even on a mark without a point.
int CGPointMark::UsesElement(const CGDPPrimitive* element) { return element && element == m_pPoint; }

void CGPointMark::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CGPointMark::RegisterWithElements() {
    // Needs the pointer, so after Load or CopyFrom it has an effect only once ResolveRefs has run.
    if (m_pPoint) m_pPoint->AddDependant(this);
}

// -1, a number past the piece's elements or an element that is not a point
// leaves the mark without its point.
void CGPointMark::ResolveRefs() {
    CGPattern* piece = GetPattern();
    // Load and CopyFrom leave just a number in m_nPointIndex; this turns it into a pointer within
    // the mark's own piece.
    m_pPoint = piece ? dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(m_nPointIndex)) : nullptr;
    SetModified(-1);
}

// ---- drawing and plotting ---------------------------------------------------------------------

int CGPointMark::PlacedPositions(int size, const CPlacement& placement, CPoint out[2]) const {
    CPoint p;
    if (!PositionIn(size, &p)) return 0;
    int n = 0;
    out[n++] = placement.Turn(p);
    const CGPattern* piece = GetPattern();
    // The mirror image is taken in the piece's own coordinates and turned afterwards; the axis is
    // not turned, so the reverse order would mirror about the wrong line.
    if (piece && piece->HasSymmetryAxis()) out[n++] = placement.Turn(piece->MirrorAcrossAxis(size, p.x, p.y));
    return n;
}

void CGPointMark::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    CPoint at[2];
    const int n = PlacedPositions(size, placement, at);
    for (int i = 0; i < n; ++i) DrawDot(dc, at[i].x, at[i].y, colour, view, g_PointDotSize);
}

void CGPointMark::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    CPoint at[2];
    int n = PlacedPositions(size, placement, at);
    if (!job || n == 0) return;
    // PlacedPositions writes the original first, so cutting the count to 1 drops just the mirror
    // image.
    if (!g_PlotSymmetricWhole) n = 1;
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    const CGStyle* style = GetStyle();
    // The setting counts ten-thousandths of a millimetre: 15000 is 1.5 mm, which at 100 units a
    // millimetre gives a symbol size of 150 units.
    const double symbolSize =
        g_PlotPointRadius / 10000.0 * (style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM);
    for (int i = 0; i < n; ++i) PlotPointMarkSymbol(job, at[i].x, at[i].y, symbolSize, view);
}

// ---- stored forms and copies -------------------------------------------------------------------

int CGPointMark::Load(CArchive& ar) {
    m_nPointIndex = ReadInt32(ar);
    return 1;
}

int CGPointMark::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    const CGPattern* piece = GetPattern();
    // Load reads back this number alone; a mark without a point or a piece writes -1.
    ar << static_cast<int>(piece && m_pPoint ? piece->GetCtrlPointIndex(m_pPoint) : -1);
    return 1;
}

int CGPointMark::StoreSize(int size, CArchive& ar, int mirrored) {
    CGPPrimitive::StoreSize(size, ar, mirrored);
    CPoint p;
    PositionIn(size, &p);
    const CGPattern* piece = GetPattern();
    // Here the mirrored position replaces the original: one call writes one position, unlike
    // drawing, which shows both.
    if (mirrored && piece) p = piece->MirrorAcrossAxis(size, p.x, p.y);
    ar << static_cast<int>(p.x) << static_cast<int>(p.y) << 0;
    return 1;
}

void CGPointMark::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGPointMark*>(other);
    if (!source) return;
    // The number is taken from the source's live pointer, not from its m_nPointIndex. This mark's
    // pointer and bounds change only with the following ResolveRefs.
    m_nPointIndex = source->m_pPoint ? source->m_pPoint->GetNumber() : -1;
}

CGPPrimitive* CGPointMark::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece || !m_pPoint) return nullptr;
    // The point is cloned before the mark, so the copy refers to the duplicate and moves
    // independently of the original.
    auto* point = dynamic_cast<CGDPPoint*>(m_pPoint->Clone(sources, copies, flag));
    CGPointMark* copy = CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(copy);
    return copy;
}

void RegisterPointMarkKind() {
    // The factory makes an empty mark; Load and ResolveRefs give it its point later.
    CPrimitiveFactory::Instance().Register(PK_POINT_MARK, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGPointMark(piece); });
}

namespace {
const bool g_pointMarkKindRegistered = (RegisterPointMarkKind(), true);
}  // namespace
