// Craft pictures: their parts' outlines (points, splines and polylines),
// transformations, hit tests, drawing, plotting, stored forms and copies.
#include "model/kinds/GCraftPicture.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/kinds/SymmetryAxis.h"
#include "model/piece/GPattern.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <limits>

namespace {
// A stored part takes at least kind, line type, width, point count and the
// two tangent flags.
constexpr ULONGLONG kMinPicturePartBytes = 6 * 4;

// The limit is the smallest normal double, so the test is practically exact: sine 0 with cosine 1
// is no turn, while a cosine one rounding step below 1 already is. The cosine must be tested too,
// because a half turn has sine 0 and cosine -1.
bool IsPictureTurn(const CPlacement& placement) {
    constexpr double tiny = std::numeric_limits<double>::min();
    return std::fabs(placement.Sine()) > tiny || std::fabs(placement.Cosine() - 1.0) > tiny;
}
}  // namespace

// ---- CGPicturePart --------------------------------------------------------------------------

CGPicturePart::CGPicturePart(CGCraftPicture* owner, int kind, int lineType, int lineWidth, const CPointList& points,
                             int startTangent, int endTangent) {
    Set(owner, kind, lineType, lineWidth, points, startTangent, endTangent);
}

// CObject has no usable copy constructor, so the base is default constructed and the values are
// copied by hand. The built outline is not copied; the new part is marked changed and builds its
// own on first use.
CGPicturePart::CGPicturePart(const CGPicturePart& other) : CObject() { CopyFrom(other); }

CGPicturePart& CGPicturePart::operator=(const CGPicturePart& other) {
    // Without this test a self-assignment would empty the part, since Set clears m_Points before
    // it reads the source list.
    if (this != &other) CopyFrom(other);
    return *this;
}

void CGPicturePart::Set(CGCraftPicture* owner, int kind, int lineType, int lineWidth, const CPointList& points,
                        int startTangent, int endTangent) {
    m_pOwner = owner;
    m_nKind = kind;
    m_nLineType = lineType;
    m_nLineWidth = lineWidth;
    // The list is cleared before it is filled, so points must not refer to this part's own
    // m_Points, for instance through GetPoints.
    m_Points.RemoveAll();
    m_Points.AddTail(points);
    m_bStartTangent = startTangent;
    m_bEndTangent = endTangent;
    m_bChanged = 1;
}

void CGPicturePart::Get(CGCraftPicture** owner, int* kind, int* lineType, int* lineWidth, CPointList* points,
                        int* startTangent, int* endTangent) const {
    *owner = m_pOwner;
    *kind = m_nKind;
    *lineType = m_nLineType;
    *lineWidth = m_nLineWidth;
    points->RemoveAll();
    points->AddTail(m_Points);
    *startTangent = m_bStartTangent;
    *endTangent = m_bEndTangent;
}

void CGPicturePart::CopyFrom(const CGPicturePart& other) {
    Set(other.m_pOwner, other.m_nKind, other.m_nLineType, other.m_nLineWidth, other.m_Points, other.m_bStartTangent,
        other.m_bEndTangent);
}

void CGPicturePart::AssignValues(const CGPicturePart& other) {
    // Set raises the changed flag, so the old value is saved and put back. On a part that is
    // already built this would leave the former outline in use until MarkChanged is called;
    // CGCraftPicture::CopyFrom uses new parts and ends with SetModified, which marks them.
    const int changed = m_bChanged;
    Set(m_pOwner, other.m_nKind, other.m_nLineType, other.m_nLineWidth, other.m_Points, other.m_bStartTangent,
        other.m_bEndTangent);
    m_bChanged = changed;
}

// A part without an owner, an owner without a style and a style with a unit count of zero or less
// all fall back to the default, so the result can serve as a scale without further tests.
int CGPicturePart::UnitsPerMM() const {
    const CGStyle* style = m_pOwner ? m_pOwner->GetStyle() : nullptr;
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// Methods that read m_Outline or m_rcBounds call this first. It returns at once while the flag is
// clear, so code that changes the points or the kind has to raise the flag.
void CGPicturePart::Build() {
    if (!m_bChanged) return;
    m_Outline.RemoveAll();
    // The spline tolerance is 0.05 mm in model units: with 40 units per mm it comes to 2 units.
    const double tol = UnitsPerMM() * 0.05;
    switch (m_nKind) {
    case PICTURE_POINT:
    case PICTURE_POLYLINE: m_Outline.AddTail(m_Points); break;
    case PICTURE_OPEN_SPLINE: {
        CPointList points;
        points.AddTail(m_Points);
        CPoint startPoint, endPoint;
        // Tangent points steer the ends and do not lie on the curve, so they are taken out of a
        // working copy and m_Points stays whole. Five points with both flags set leave three for
        // the curve. The start takes its point first: with a single point and both flags, the end
        // finds the list empty and endPoint keeps its default.
        if (m_bStartTangent && !points.IsEmpty()) startPoint = points.RemoveHead();
        if (m_bEndTangent && !points.IsEmpty()) endPoint = points.RemoveTail();
        // The tangent points may leave too few points for a curve: the
        // spline keeps what is left (a single point stays a point).
        MakeSplineThroughPointsEx(points, 0, tol, m_Outline, m_bStartTangent, startPoint, m_bEndTangent, endPoint, 1);
        break;
    }
    case PICTURE_CLOSED_SPLINE: {
        CPointList ring;
        ring.AddTail(m_Points);
        // The ring needs its first point repeated at the end. Points A, B, C become A, B, C, A,
        // while a list that already ends on A is left alone, so no zero-length closing piece
        // arises.
        if (!ring.IsEmpty() && !(ring.GetTail() == ring.GetHead())) ring.AddTail(ring.GetHead());
        if (!ring.IsEmpty()) MakeSplineThroughPoints(ring, 1, tol, m_Outline, 1);
        // The finished curve is checked again, so the outline ends exactly on its first point even
        // if the spline's last point differs from it.
        if (!m_Outline.IsEmpty() && !(m_Outline.GetTail() == m_Outline.GetHead())) m_Outline.AddTail(m_Outline.GetHead());
        break;
    }
    case PICTURE_CLOSED_POLYLINE:
        m_Outline.AddTail(m_Points);
        if (!m_Outline.IsEmpty() && !(m_Outline.GetTail() == m_Outline.GetHead())) m_Outline.AddTail(m_Outline.GetHead());
        break;
    default: break;
    }
    // An empty outline has no extent, so it gets a default rectangle instead of being passed to
    // PointListExtent.
    m_rcBounds = m_Outline.IsEmpty() ? CRect() : PointListExtent(m_Outline);
    m_bChanged = 0;
}

void CGPicturePart::GetOutline(CPointList* out) {
    Build();
    out->RemoveAll();
    out->AddTail(m_Outline);
}

CRect CGPicturePart::GetBounds() {
    Build();
    return m_rcBounds;
}

void CGPicturePart::Transform(CPoint origin, double sine, double cosine, double xFactor, double yFactor,
                              CPoint offset) {
    // The order matters: scale, turn, then move. With origin (10,0), x factor 2, no turn and
    // offset (5,0), the point (30,0) goes to 10 + 20 * 2 = 50 and then to 55. The difference is
    // taken in double, so far-apart coordinates cannot overflow an int, and results are rounded to
    // whole units at each call.
    for (CPoint& p : m_Points) {
        CPoint q = AddClamped(origin, RoundClamp((static_cast<double>(p.x) - origin.x) * xFactor),
                              RoundClamp((static_cast<double>(p.y) - origin.y) * yFactor));
        RotatePointInPlace(q, origin, sine, cosine);
        p = AddClamped(q, offset.x, offset.y);
    }
    m_bChanged = 1;
}

void CGPicturePart::Scale(double factor) {
    for (CPoint& p : m_Points) p = CPoint(RoundClamp(p.x * factor), RoundClamp(p.y * factor));
    m_bChanged = 1;
}

// The bounds are tested first, which spares the search along the outline for distant points. The
// distance is written only on a hit and may be null.
int CGPicturePart::HitTest(int x, int y, double tol, double* distance) {
    Build();
    if (!m_rcBounds.PtInRect(CPoint(x, y))) return 0;
    CPoint snapped;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    double d = 0.0;
    if (!LocateOnPolyline(m_Outline, tol, x, y, snapped, d, a, b, c)) return 0;
    if (distance) *distance = d;
    return 1;
}

CPointList CGPicturePart::ShownOutline(const CPlacement& placement, int mirror, double a, double b, double c) {
    Build();
    CPointList shown;
    shown.AddTail(m_Outline);
    if (shown.IsEmpty()) return shown;
    // The turn comes before the reflection because the mirror line is given in placed coordinates;
    // swapping the two steps would reflect about the wrong line.
    if (IsPictureTurn(placement)) shown = placement.Turn(shown);
    // The source is a temporary copy because shown is also the output list, and it must not be
    // overwritten while it is being read.
    if (mirror) MirrorPointList(CPointList(shown), a, b, c, shown);
    return shown;
}

void CGPicturePart::Draw(CDC* dc, COLORREF colour, const CPlacement& placement, const CViewTransform& view,
                         int mirror, double a, double b, double c) {
    const CPointList shown = ShownOutline(placement, mirror, a, b, c);
    if (shown.IsEmpty()) return;
    if (m_nKind == PICTURE_POINT) {
        const CPoint p = shown.GetHead();
        DrawDot(dc, p.x, p.y, colour, view, g_PointDotSize);
        return;
    }
    // The part's width is added to the general line thickness, so a part of width 0 still draws at
    // g_LineThickness.
    DrawPointList(dc, shown, m_nLineType, static_cast<float>(m_nLineWidth) + g_LineThickness, colour, view);
}

// Plotted parts are always solid, whatever their line type.
void CGPicturePart::Plot(CPlotJob* job, COLORREF colour, const CPlacement& placement, const CViewTransform& view,
                         int mirror, double a, double b, double c) {
    const CPointList shown = ShownOutline(placement, mirror, a, b, c);
    // Here the part's width multiplies the plot line width, where Draw adds it. The pen is set
    // before the test for an empty outline, so even a part that plots nothing leaves its pen and
    // colour on the job.
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0 * m_nLineWidth, 3.0);
    job->SetPenColor(1, colour);
    if (shown.IsEmpty()) return;
    if (m_nKind == PICTURE_POINT) {
        const CPoint p = shown.GetHead();
        PlotPointMarkSymbol(job, p.x, p.y, g_PlotPointRadius / 10000.0 * UnitsPerMM(), view);
        return;
    }
    PlotPointList(job, shown, view);
}

int CGPicturePart::Load(CArchive& ar) {
    m_nKind = ReadInt32(ar);
    m_nLineType = ReadInt32(ar);
    m_nLineWidth = ReadInt32(ar);
    // Each point takes two 32-bit values, hence 8 bytes per item for the count.
    const int n = ReadInt32Count(ar, 8);
    m_Points.RemoveAll();
    for (int i = 0; i < n; ++i) {
        // x is read in its own statement because C++ does not fix the order in which function
        // arguments are evaluated; two reads inside one CPoint call could swap x and y.
        const int x = ReadModelValue(ar);
        m_Points.AddTail(CPoint(x, ReadModelValue(ar)));
    }
    m_bStartTangent = ReadInt32(ar);
    m_bEndTangent = ReadInt32(ar);
    return 1;
}

// The order of the fields must stay in step with Load. The defining points are written, not the
// outline, so the curve is built anew after loading.
int CGPicturePart::Store(CArchive& ar) const {
    ar << static_cast<int>(m_nKind) << static_cast<int>(m_nLineType) << static_cast<int>(m_nLineWidth);
    ar << static_cast<int>(m_Points.GetCount());
    for (const CPoint& p : m_Points) WriteModelPoint(ar, p);
    ar << static_cast<int>(m_bStartTangent) << static_cast<int>(m_bEndTangent);
    return 1;
}

// This form carries no tangent flags and writes its points with WritePoint, so Load cannot read it
// back; it describes the finished shape only.
void CGPicturePart::WriteOutline(CArchive& ar, const CPointList& outline) const {
    ar << static_cast<int>(m_nKind) << static_cast<int>(m_nLineType) << static_cast<int>(m_nLineWidth);
    ar << static_cast<int>(outline.GetCount());
    for (const CPoint& p : outline) WritePoint(ar, p);
}

int CGPicturePart::StoreOutline(CArchive& ar) {
    Build();
    WriteOutline(ar, m_Outline);
    return 1;
}

int CGPicturePart::StoreOutlineMirrored(CArchive& ar, double a, double b, double c) {
    Build();
    CPointList mirrored;
    // An empty outline is not mirrored; the record then holds a point count of 0.
    if (!m_Outline.IsEmpty()) MirrorPointList(m_Outline, a, b, c, mirrored);
    WriteOutline(ar, mirrored);
    return 1;
}

// ---- CGCraftPicture --------------------------------------------------------------------------

CGCraftPicture::CGCraftPicture(CGPattern* piece) : CGPPrimitive(PK_CRAFT_PICTURE, piece) {}

CGCraftPicture::CGCraftPicture(CGPattern* piece, const CGPicturePartList& parts) : CGCraftPicture(piece) {
    SetParts(parts);
}

void CGCraftPicture::SetParts(const CGPicturePartList& parts) {
    // The current parts are deleted before the new ones are taken, so the list must not contain
    // parts this picture already holds, such as those from GetParts. SetPartValues suits that
    // case, as it works on copies.
    m_Parts.DeleteAll();
    for (CGPicturePart* part : parts) m_Parts.AddTail(part);
    SetModified(-1);
}

void CGCraftPicture::GetParts(CGPicturePartList* out) const {
    out->RemoveAll();
    for (CGPicturePart* part : m_Parts) out->AddTail(part);
}

void CGCraftPicture::GetPartValues(CGPicturePartValues* out) const {
    out->clear();
    // Each copy still names this picture as its owner, and it is marked changed, as the outline is
    // not copied along.
    for (const CGPicturePart* part : m_Parts) out->push_back(*part);
}

void CGCraftPicture::SetPartValues(const CGPicturePartValues& values) {
    m_Parts.DeleteAll();
    for (const CGPicturePart& value : values) {
        auto* part = new CGPicturePart(value);
        // The copied value brings along the owner it was taken from, which may be another picture
        // or null, so it is set to this one; UnitsPerMM reads the style through it.
        part->SetOwner(this);
        m_Parts.AddTail(part);
    }
    SetModified(-1);
}

void CGCraftPicture::Transform(CPoint origin, double sine, double cosine, double xFactor, double yFactor,
                               CPoint offset) {
    for (CGPicturePart* part : m_Parts) part->Transform(origin, sine, cosine, xFactor, yFactor, offset);
    SetModified(-1);
}

void CGCraftPicture::SetModified(int size) {
    CGPPrimitive::SetModified(size);
    // All parts are marked whatever the size, because one set of parts serves every size.
    for (CGPicturePart* part : m_Parts) part->MarkChanged();
}

// The result is the same for each size, yet it is cached per size, so a stale size is rebuilt when
// it is asked for. The parts build their outlines on the way.
void CGCraftPicture::Rebuild(int size) {
    CRect bounds;
    for (CGPicturePart* part : m_Parts) bounds.UnionRect(bounds, part->GetBounds());
    SetBoundsCache(size, bounds);
}

int CGCraftPicture::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (size < 0 || size >= GetSizeSlotCount()) return 0;
    if (IsBoundsStale(size)) Rebuild(size);
    // The start value lies above the tolerance and stands for no hit. With a tolerance of 5 it is
    // 6: a part at distance 3 lowers it to 3 and counts, while a distance of exactly 5 fails the
    // strict test below.
    double best = tol + 1.0;
    if (GetBounds(size).PtInRect(CPoint(x, y))) {
        for (CGPicturePart* part : m_Parts) {
            double d = 0.0;
            if (part->GetBounds().PtInRect(CPoint(x, y)) && part->HitTest(x, y, tol, &d) && d < best) best = d;
        }
    }
    if (!(best < tol)) return 0;
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = best;
    return 1;
}

void CGCraftPicture::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                   const CViewTransform& view) {
    if (size < 0 || size >= GetSizeSlotCount()) return;
    if (IsBoundsStale(size)) Rebuild(size);
    double a = 0.0, b = 0.0, c = 0.0;
    // The mirrored half is drawn whenever the piece has an axis for this size. Without one, a, b
    // and c go unused, since mirror is passed as 0.
    const bool mirror = TurnedSymmetryAxis(GetPattern(), size, placement, &a, &b, &c);
    for (CGPicturePart* part : m_Parts) {
        part->Draw(dc, colour, placement, view, 0, a, b, c);
        if (mirror) part->Draw(dc, colour, placement, view, 1, a, b, c);
    }
}

void CGCraftPicture::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                   const CViewTransform& view) {
    if (size < 0 || size >= GetSizeSlotCount()) return;
    if (IsBoundsStale(size)) Rebuild(size);
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    double a = 0.0, b = 0.0, c = 0.0;
    // The setting is tested first, so the axis is not looked up when it is off. Each part then
    // sets its own pen, replacing the one set above.
    const bool mirror = g_PlotSymmetricWhole && TurnedSymmetryAxis(GetPattern(), size, placement, &a, &b, &c);
    for (CGPicturePart* part : m_Parts) {
        part->Plot(job, colour, placement, view, 0, a, b, c);
        if (mirror) part->Plot(job, colour, placement, view, 1, a, b, c);
    }
}

int CGCraftPicture::Load(CArchive& ar) {
    m_Parts.DeleteAll();
    const int n = ReadInt32Count(ar, kMinPicturePartBytes);
    for (int i = 0; i < n; ++i) {
        auto* part = new CGPicturePart(this);
        // The part joins the owning list before it is read, so it is not leaked if the archive
        // throws halfway through.
        m_Parts.AddTail(part);
        part->Load(ar);
    }
    return 1;
}

// Load starts at the part count, so whatever the base Store writes ahead of it has to be consumed
// before Load is called.
int CGCraftPicture::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    ar << static_cast<int>(m_Parts.GetCount());
    for (const CGPicturePart* part : m_Parts) part->Store(ar);
    return 1;
}

int CGCraftPicture::StoreSize(int size, CArchive& ar, int mirrored) {
    if (size >= 0 && size < GetSizeSlotCount() && IsBoundsStale(size)) Rebuild(size);
    CGPPrimitive::StoreSize(size, ar, mirrored);
    double a = 0.0, b = 0.0, c = 0.0;
    // If the mirrored form is asked for but the size has no axis, the plain outlines are written.
    const bool mirror = mirrored && TurnedSymmetryAxis(GetPattern(), size, CPlacement(), &a, &b, &c);
    ar << static_cast<int>(m_Parts.GetCount());
    for (CGPicturePart* part : m_Parts) {
        if (mirror) part->StoreOutlineMirrored(ar, a, b, c);
        else part->StoreOutline(ar);
    }
    ar << 0;
    return 1;
}

void CGCraftPicture::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGCraftPicture*>(other);
    // Copying from itself must stop here, because DeleteAll would free the very parts to be
    // copied. A source of another kind leaves this picture as it is.
    if (!source || source == this) return;
    m_Parts.DeleteAll();
    for (const CGPicturePart* from : source->m_Parts) {
        auto* part = new CGPicturePart(this);
        // AssignValues leaves the owner alone, so the new part keeps this picture instead of
        // pointing at the source.
        part->AssignValues(*from);
        m_Parts.AddTail(part);
    }
    SetModified(-1);
}

// A picture refers to no elements, so the mapping lists are not needed. The copy joins the same
// piece; without a piece the result is null.
CGPPrimitive* CGCraftPicture::Clone(CGDPPrimitiveList*, CGDPPrimitiveList*, int) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    auto* copy = new CGCraftPicture(piece);
    copy->CopyFrom(this);
    piece->AddPrimitive(copy);
    return copy;
}

void CGCraftPicture::Scale(double factor) {
    for (CGPicturePart* part : m_Parts) part->Scale(factor);
    SetModified(-1);
}

void RegisterCraftPictureKind() {
    CPrimitiveFactory::Instance().Register(PK_CRAFT_PICTURE, 0, [](CGPattern* piece, int) -> CGPPrimitive* {
        return new CGCraftPicture(piece);
    });
}

namespace {
// The registration runs as a side effect of static initialisation, whose order across source files
// is not fixed, so it must not rely on objects that other files construct.
const bool g_craftPictureKindRegistered = (RegisterCraftPictureKind(), true);
}  // namespace
