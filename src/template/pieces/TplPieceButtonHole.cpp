/*
 * Builds, caches and outputs the geometry of a buttonhole hung on one drafting point. Parameters,
 * angle and the anchor's position go into BuildButtonHole, which fills one record per size; edits
 * only mark sizes dirty, and GetShapePoints rebuilds a dirty record when it is next asked for. Hit
 * testing, bounds, drawing, plotting and shape output all read their points through that call. The
 * sub-kind is passed along to the shared form functions, so this code needs no geometry of its own
 * per sub-kind.
 */
#include "template/pieces/TplPieceButtonHole.h"

#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceRefs.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- the common frame -----------------------------------------------------------

CTplPieceButtonHole* CTplPieceButtonHole::Make(CTplPiece* piece, int subKind) {
    // The sub-kinds are single values, not combinable flags: 3 yields nullptr just as 0 does. The
    // new item has no anchor and zeroed parameters until Load fills them.
    switch (subKind) {
    case 1: return new CTplPieceButtonHole1(piece);
    case 2: return new CTplPieceButtonHole2(piece);
    case 4: return new CTplPieceButtonHole4(piece);
    case 8: return new CTplPieceButtonHole8(piece);
    case 16: return new CTplPieceButtonHole16(piece);
    case 32: return new CTplPieceButtonHole32(piece);
    case 64: return new CTplPieceButtonHole64(piece);
    case 128: return new CTplPieceButtonHole128(piece);
    case 256: return new CTplPieceButtonHole256(piece);
    default: return nullptr;
    }
}

// The base is constructed first, so GetSizeSlots() can already size the record array here.
CTplPieceButtonHole::CTplPieceButtonHole(CTplPiece* piece, int subKind, int params, int points, CTplPoint* anchor)
    : CTplPieceItem(piece, kButtonHole), m_nSubKind(subKind), m_pAnchor(anchor),
      m_aParams(static_cast<std::size_t>(params), 0), m_nPoints(points),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots()), CRecord{}) {}

void CTplPieceButtonHole::SetAngle(double degrees) {
    m_dAngle = degrees;
    MarkDirty(-1);
}

void CTplPieceButtonHole::SetValues(const std::vector<int>& values, double angle) {
    // Copies only the overlap: surplus values are ignored, and parameters without a new value keep
    // their old one.
    for (std::size_t i = 0; i < m_aParams.size() && i < values.size(); ++i) m_aParams[i] = values[i];
    m_dAngle = angle;
    m_aShapes.assign(static_cast<std::size_t>(GetSizeSlots()), CRecord{});
    MarkDirty(-1);
}

BOOL CTplPieceButtonHole::Recompute(int size) {
    CPoint P;
    // A size without a record counts as handled, and the base class is not called for it.
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 1;
    if (TplPositionOf(m_pAnchor, size, P)) {
        // The angle is negated before conversion to radians: 90 degrees gives a sine of -1 and a
        // cosine of about 0.
        const double theta = -m_dAngle / 180.0 * 3.14159265359;
        CRecord r{};
        BuildButtonHole(m_nSubKind, m_aParams, P, std::sin(theta), std::cos(theta), r);
        // Reached only when the anchor yields a position; otherwise the earlier record stays in
        // place.
        m_aShapes[static_cast<std::size_t>(size)] = r;
    }
    return CTplPieceItem::Recompute(size);
}

// The caller's buffer must hold at least m_nPoints points. A result of 1 only means the size has a
// record, so callers that need real geometry check the anchor first.
int CTplPieceButtonHole::GetShapePoints(int size, CPoint* out) {
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 0;
    if (IsDirty(size)) Recompute(size);
    const CRecord& r = m_aShapes[static_cast<std::size_t>(size)];
    std::copy(r.begin(), r.begin() + m_nPoints, out);
    return 1;
}

void CTplPieceButtonHole::InsertSize(int index) {
    // Out-of-range indices are clamped for the records: with 3 records, index 7 appends at
    // position 3. The base still receives the index as given.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(m_aShapes.size())));
    m_aShapes.insert(m_aShapes.begin() + at, CRecord{});
    CTplPieceItem::InsertSize(index);
}

void CTplPieceButtonHole::RemoveSize(int index) {
    if (index >= 0 && index < static_cast<int>(m_aShapes.size())) m_aShapes.erase(m_aShapes.begin() + index);
    CTplPieceItem::RemoveSize(index);
}

BOOL CTplPieceButtonHole::HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) {
    const CTplStyle* style = GetStyle();
    // Tests against the base size; the element is written only on a hit.
    if (!m_pAnchor || !style || !m_pAnchor->HitTest(x, y, tolerance, style->GetBaseSizeIndex(), nullptr, distance))
        return 0;
    if (element) *element = m_pAnchor;
    return 1;
}

BOOL CTplPieceButtonHole::HitTest(int x, int y, double tolerance, double* distance) {
    CPoint p[kMaxPoints];
    const CTplStyle* style = GetStyle();
    if (!m_pAnchor || !style || !GetShapePoints(style->GetBaseSizeIndex(), p)) return 0;
    CRecord r{};
    // Points beyond m_nPoints stay at their initial value in the full-width record that the form
    // functions take.
    std::copy(p, p + m_nPoints, r.begin());
    return ButtonHoleHit(m_nSubKind, m_aParams, r, CPoint(x, y), tolerance, distance);
}

void CTplPieceButtonHole::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pAnchor) out.push_back(m_pAnchor);
}

BOOL CTplPieceButtonHole::RefersTo(const CTplElement* e) const {
    // The anchor check keeps a null argument from matching an item that has no anchor.
    return m_pAnchor && static_cast<const CTplElement*>(m_pAnchor) == e ? 1 : 0;
}

void CTplPieceButtonHole::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!m_pAnchor || static_cast<CTplElement*>(m_pAnchor) != oldElement) return;
    // If TplAsPoint returns null for the new element, the item is left without an anchor.
    m_pAnchor = TplAsPoint(newElement);
    MarkDirty(-1);
}

CRect CTplPieceButtonHole::GetBounds(int size) {
    CPoint p[kMaxPoints];
    if (!m_pAnchor || !GetShapePoints(size, p)) return CRect();
    CRecord r{};
    std::copy(p, p + m_nPoints, r.begin());
    // No centre, with sine 0 and cosine 1, asks for the bounds of the shape as it lies.
    return ButtonHoleBounds(m_nSubKind, r, nullptr, 0.0, 1.0, true);
}

CRect CTplPieceButtonHole::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPoint p[kMaxPoints];
    if (!m_pAnchor || !GetShapePoints(size, p)) return CRect();
    CRecord r{};
    std::copy(p, p + m_nPoints, r.begin());
    // The centre is rounded to whole units before the rotation, so fractions in cx and cy are
    // lost.
    const CPoint centre(RoundClamp(cx), RoundClamp(cy));
    return ButtonHoleBounds(m_nSubKind, r, &centre, sine, cosine, true);
}

// One body serves both screen and plotter; a null placement means the shape is output without one.
template <class Device>
void CTplPieceButtonHole::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement) {
    CPoint p[kMaxPoints];
    if (!device || !m_pAnchor || !GetShapePoints(size, p)) return;
    CRecord r{};
    std::copy(p, p + m_nPoints, r.begin());
    EmitButtonHole(m_nSubKind, m_aParams, r, device, view, placement);
}

void CTplPieceButtonHole::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view, nullptr); }

void CTplPieceButtonHole::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view, nullptr); }

void CTplPieceButtonHole::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Emit(size, dc, view, &placement);
}

void CTplPieceButtonHole::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view,
                                     const CPlacement& placement) {
    // Only placed plots can be skipped by the job; Plot has no such test.
    if (TplSkipsPlacedPlot(job)) return;
    Emit(size, job, view, &placement);
}

BOOL CTplPieceButtonHole::Load(CArchive& ar) {
    int anchor = -1;
    // Reads the anchor index, parameters and angle, in Store's order. The kind and sub-kind that
    // Store writes first must already have been consumed, since the sub-kind selects the class and
    // with it the parameter count.
    ar >> anchor;
    for (int& v : m_aParams) ar >> v;
    ar >> m_dAngle;
    m_pAnchor = TplPointAt(GetStyle(), anchor);
    return 1;
}

BOOL CTplPieceButtonHole::StoreShape(int size, CArchive& ar) {
    CPoint p[kMaxPoints] = {};
    if (m_pAnchor) GetShapePoints(size, p);
    ar << static_cast<int>(kButtonHole) << m_nSubKind;
    // Writes m_nPoints points even without an anchor, so the length of the output depends on the
    // sub-kind alone.
    for (int i = 0; i < m_nPoints; ++i) TplWritePoint(ar, p[i]);
    return 1;
}

BOOL CTplPieceButtonHole::Store(CArchive& ar) {
    ar << static_cast<int>(kButtonHole) << m_nSubKind << TplIndexOf(GetStyle(), m_pAnchor);
    for (const int v : m_aParams) ar << v;
    ar << m_dAngle;
    return 1;
}

void CTplPieceButtonHole::CopyFrom(const CTplPieceItem& other) {
    // The kind must be checked before the cast, and the sub-kind must match because the point
    // count is not copied.
    if (other.GetKind() != kButtonHole) return;
    const auto& b = static_cast<const CTplPieceButtonHole&>(other);
    if (b.m_nSubKind != m_nSubKind) return;
    m_aParams = b.m_aParams;
    m_dAngle = b.m_dAngle;
    // The anchor is looked up in this item's own style, as the source's pointer may belong to
    // another one.
    m_pAnchor = TplSamePointIn(GetStyle(), other.GetStyle(), b.m_pAnchor);
}

void CTplPieceButtonHole::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void CTplPieceButtonHole::RegisterWithElements() {
    // Registers the owning piece, not this item, as the referrer.
    if (m_pAnchor) m_pAnchor->AddReferrer(GetPiece());
}

