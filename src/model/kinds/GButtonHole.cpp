// The buttonhole row: its placed shapes per size (turned with the anchor line
// on request), hit test, drawing, plotting, stored forms and copies.
#include "model/kinds/GButtonHole.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPPoint.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "settings/PlotSettings.h"

#include <algorithm>

namespace {
constexpr int kButtonholeAttrBytes = 32;
}  // namespace

CGButtonHole::CGButtonHole(CGPattern* piece) : CGHoleRow(PK_BUTTONHOLE, piece) {
    m_Placed.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGButtonHole::CGButtonHole(CGPattern* piece, CGDPPoint* anchor, const CGButtonHoleAttr& attributes)
    : CGButtonHole(piece) {
    m_Attributes = attributes;
    SetOnPoint(anchor);
}

CGButtonHole::CGButtonHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start,
                           int direction, const std::vector<int>& firstDistances,
                           const std::vector<std::vector<int>>& gaps, const CGButtonHoleAttr& attributes)
    : CGButtonHole(piece) {
    m_Attributes = attributes;
    SetBySpacing(line, counts, start, direction, firstDistances, gaps);
}

CGButtonHole::CGButtonHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                           const std::vector<int>& firstDistances, CGDPPoint* last,
                           const std::vector<int>& lastDistances, int showFirst, int showLast, int groupSize,
                           const std::vector<int>& groupSpacings, const CGButtonHoleAttr& attributes)
    : CGButtonHole(piece) {
    m_Attributes = attributes;
    SetEvenly(line, counts, first, firstDistances, last, lastDistances, showFirst, showLast, groupSize,
              groupSpacings);
}

void CGButtonHole::SetAttributes(const CGButtonHoleAttr& attributes) {
    m_Attributes = attributes;
    SetModified(-1);
}

void CGButtonHole::SetExtraValue(int follows) {
    m_bAngleFollowsLine = follows;
    SetModified(-1);
}

int CGButtonHole::GetHoleCount(int size) const {
    return HasHoleSize(size) ? m_Placed[static_cast<std::size_t>(size)].GetCount() : 0;
}

int CGButtonHole::GetHoles(int size, CGButtonHoleAttrList* out) {
    out->RemoveAll();
    if (!HasHoleSize(size)) return TRUE;
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Placed[static_cast<std::size_t>(size)]);
    return TRUE;
}

int CGButtonHole::GetHoleAttributes(int size, int index, CGButtonHoleAttr* out) {
    if (!HasHoleSize(size)) return FALSE;
    if (IsBoundsStale(size)) Rebuild(size);
    const CGButtonHoleAttrList& placed = m_Placed[static_cast<std::size_t>(size)];
    if (index < 0 || index >= placed.GetCount()) return FALSE;
    *out = placed.GetAt(placed.FindIndex(index));
    return TRUE;
}

void CGButtonHole::InsertSize(int index) {
    CGHoleRow::InsertSize(index);
    InsertSizeSlot(m_Placed, index);
}

void CGButtonHole::RemoveSize(int index) {
    CGHoleRow::RemoveSize(index);
    RemoveSizeSlot(m_Placed, index);
}

// With the angle following the line, the shape's axis lines up with the line's
// direction at the position (towards the point 1 mm further on) and the
// user's angle counts from there; a position not found on the line keeps the
// user's angle.
void CGButtonHole::Rebuild(int size) {
    if (!HasHoleSize(size)) return;
    CPointList positions;
    PlaceRow(size, false, &positions);
    CPointList line;
    const bool follows = m_bAngleFollowsLine && AnchorPolyline(size, &line);
    const int u = UnitsPerMM();
    CGButtonHoleAttrList placed;
    CRect bounds;
    for (const CPoint& p : positions) {
        CGButtonHoleAttr copy = m_Attributes;
        CPoint q;
        if (follows && PointAtDistanceOnOpenExtend(u, line, p.x, p.y, u, q)) {
            copy.m_dAngle += AngleInFirstTurn(-GetLineAngle(p, q), kTwoPi) / kPi * 180;
        }
        copy.m_bPointsStale = 1;
        copy.ComputeShape(p.x, p.y);
        bounds.UnionRect(bounds, copy.GetBounds());
        placed.AddTail(copy);
    }
    SetSizeHoles(size, placed, bounds);
}

void CGButtonHole::SetSizeHoles(int size, const CGButtonHoleAttrList& holes, const CRect& bounds) {
    if (!HasHoleSize(size)) return;
    m_Placed[static_cast<std::size_t>(size)] = holes;
    SetBoundsCache(size, bounds);
}

int CGButtonHole::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!HasHoleSize(size)) return FALSE;
    if (IsBoundsStale(size)) Rebuild(size);
    if (!GetBounds(size).PtInRect(CPoint(x, y))) return FALSE;
    double best = tol + 1.0;
    for (const CGButtonHoleAttr& hole : m_Placed[static_cast<std::size_t>(size)]) {
        double d = 0.0;
        if (hole.HitTest(x, y, tol, &d) && d < best) best = d;
    }
    if (best > tol) return FALSE;
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = best;
    return TRUE;
}

void CGButtonHole::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                 const CViewTransform& view) {
    if (!HasHoleSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    double a = 0.0, b = 0.0, c = 0.0;
    const int mirror = TurnedAxis(size, placement, &a, &b, &c);
    for (const CGButtonHoleAttr& hole : m_Placed[static_cast<std::size_t>(size)])
        hole.DrawSymbol(dc, colour, placement, view, mirror, a, b, c);
}

// Buttonholes are always drawn with the pen, never cut.
void CGButtonHole::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                 const CViewTransform& view) {
    if (!HasHoleSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    double a = 0.0, b = 0.0, c = 0.0;
    const int mirror = g_PlotSymmetricWhole && TurnedAxis(size, placement, &a, &b, &c);
    for (const CGButtonHoleAttr& hole : m_Placed[static_cast<std::size_t>(size)])
        hole.PlotSymbol(job, placement, view, mirror, a, b, c);
}

// ---- stored forms and copies -----------------------------------------------------------------

int CGButtonHole::Load(CArchive& ar) {
    LoadRefs(ar);
    if (ReadsPerSizeValues()) {
        LoadHead(ar);
        m_Attributes.Load(ar);
        LoadPerSize(ar);
        m_bAngleFollowsLine = ReadInt32(ar);
        return TRUE;
    }
    // One record per buttonhole of the older form: the first is the row's.
    const int records = std::max(LoadOldCounts(ar), 0);
    m_bAngleFollowsLine = ReadInt32(ar);
    ar.CheckCount(records, kButtonholeAttrBytes);
    for (int i = 0; i < records; ++i) {
        CGButtonHoleAttr record;
        record.Load(ar);
        if (i == 0) m_Attributes = record;
    }
    return TRUE;
}

int CGButtonHole::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    StoreRefs(ar);
    StoreHead(ar);
    m_Attributes.Store(ar);
    StorePerSize(ar);
    ar << static_cast<int>(m_bAngleFollowsLine);
    return TRUE;
}

int CGButtonHole::StoreSize(int size, CArchive& ar, int mirrored) {
    CGPPrimitive::StoreSize(size, ar, mirrored);
    if (!HasHoleSize(size)) {
        ar << 0;
        return TRUE;
    }
    if (IsBoundsStale(size)) Rebuild(size);
    const CGButtonHoleAttrList& placed = m_Placed[static_cast<std::size_t>(size)];
    ar << static_cast<int>(placed.GetCount());
    if (placed.IsEmpty()) return TRUE;
    ar << static_cast<int>(placed.GetHead().m_nType);
    double a = 0.0, b = 0.0, c = 0.0;
    const bool mirror = mirrored && TurnedAxis(size, CPlacement(), &a, &b, &c);
    for (const CGButtonHoleAttr& hole : placed) {
        if (mirror) hole.StoreMirroredPoints(ar, a, b, c);
        else hole.StorePoints(ar);
    }
    return TRUE;
}

void CGButtonHole::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGButtonHole*>(other);
    if (!source) return;
    CopyRowFrom(*source);
    m_Attributes = source->m_Attributes;
    SetExtraValue(source->m_bAngleFollowsLine);
}

CGPPrimitive* CGButtonHole::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    const CHoleRowParams p = CloneParams(sources, copies, flag);
    auto* copy = new CGButtonHole(piece);
    copy->m_Attributes = m_Attributes;
    copy->SetParams(p);
    copy->SetExtraValue(m_bAngleFollowsLine);
    piece->AddPrimitive(copy);
    return copy;
}

void CGButtonHole::Scale(double factor) {
    ScaleRow(factor);
    for (int* d : {&m_Attributes.m_nD1, &m_Attributes.m_nD2, &m_Attributes.m_nD3, &m_Attributes.m_nD4,
                   &m_Attributes.m_nD5})
        *d = RoundClamp(*d * factor);
    m_Attributes.m_bPointsStale = 1;
    SetModified(-1);
}

void RegisterButtonholeKind() {
    CPrimitiveFactory::Instance().Register(PK_BUTTONHOLE, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGButtonHole(piece); });
}

namespace {
const bool g_buttonholeKindRegistered = (RegisterButtonholeKind(), true);
}  // namespace
