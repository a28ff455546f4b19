/*
 * Puts a drill hole on a drafting point and passes it to screen, plotter, cutter and archive. The
 * hole stores no position: each operation asks the point for its place in the size at hand, or in
 * the base size for hit tests and outline vertices, and gives up when there is none. Drawing and
 * plotting meet in Emit, which turns the fixed values into strokes for either device. Load and
 * WriteValues share one field order and have to change together.
 */
#include "template/pieces/TplPieceDrill.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceRefs.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/DrillFigure.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Leaves out markParam, number and the match flags, so these have no effect on bounds or strokes.
CDrillFigure FigureOf(const CTplDrillValues& v) { return {v.symbol, v.radius, v.width, v.height, v.angle}; }

}  // namespace

// The settings' rectangle matters for old records: Load reads width and height only from version
// 111 on, so below that these two values stay.
CTplPieceDrill::CTplPieceDrill(CTplPiece* piece) : CTplPieceItem(piece, kDrill) {
    m_values.width = g_TplSettings.drillWidth;
    m_values.height = g_TplSettings.drillHeight;
}

CTplPieceDrill::CTplPieceDrill(CTplPiece* piece, CTplPoint* point, const CTplDrillValues& values)
    : CTplPieceItem(piece, kDrill), m_pPoint(point), m_values(values) {}

// The values are filled in even when the result is 0; only the position depends on the size.
int CTplPieceDrill::GetParamsAt(int size, CPoint& position, CTplDrillValues& values) const {
    values = m_values;
    return TplPositionOf(m_pPoint, size, position);
}

// Works on the base size and ignores the tolerance. Without a style or a base position it returns
// 0 with an empty list, though typeCode is already 2.
int CTplPieceDrill::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 2;
    CPoint at;
    const CTplStyle* style = GetStyle();
    if (!style || !TplPositionOf(m_pPoint, style->GetBaseSizeIndex(), at)) return 0;
    // Packing is done unsigned, because multiplying or shifting a large or negative int could
    // overflow.
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // The symbol goes into bits 8 to 11 and markParam into bits 12 to 15, each cut to its low four
    // bits. Symbol 3 with markParam 2 gives 0x300 | 0x2000 = 0x2300, and matchX then makes it
    // 0x12300.
    std::uint32_t tag = ((u(m_values.symbol) * 256U) & 0xF00U) | ((u(m_values.markParam) * 4096U) & 0xF000U);
    if (m_values.matchX) tag |= 0x10000U;
    if (m_values.matchY) tag |= 0x20000U;
    tag |= (u(m_values.number) << 18U) & 0xFC000U;
    const auto t = static_cast<std::int32_t>(tag);
    out.AddTail(COutlineVertex(at.x, at.y, t));
    // The angle travels as whole tenths of a degree, so 22.5 becomes 225.
    out.AddTail(COutlineVertex(m_values.radius, RoundClamp(m_values.angle * 10.0), t));
    out.AddTail(COutlineVertex(m_values.width, m_values.height, t));
    return 1;
}

// The point itself is tested, in the base size; the hole's radius and rectangle play no part.
BOOL CTplPieceDrill::HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) {
    const CTplStyle* style = GetStyle();
    if (!m_pPoint || !style || !m_pPoint->HitTest(x, y, tolerance, style->GetBaseSizeIndex(), nullptr, distance))
        return 0;
    if (element) *element = m_pPoint;
    return 1;
}

BOOL CTplPieceDrill::HitTest(int x, int y, double tolerance, double* distance) {
    return TplHitsPointAtBase(GetStyle(), m_pPoint, x, y, tolerance, distance);
}

void CTplPieceDrill::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

// The pointer test comes first so that a null e does not match a drill without a point.
BOOL CTplPieceDrill::RefersTo(const CTplElement* e) const {
    return m_pPoint && static_cast<const CTplElement*>(m_pPoint) == e ? 1 : 0;
}

void CTplPieceDrill::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!m_pPoint || static_cast<CTplElement*>(m_pPoint) != oldElement) return;
    // The hole's place now comes from another point, so MarkDirty has to follow the swap.
    m_pPoint = TplAsPoint(newElement);
    MarkDirty(-1);
}

CRect CTplPieceDrill::GetBounds(int size) {
    CPoint p;
    if (!TplPositionOf(m_pPoint, size, p)) return CRect();
    return DrillBounds(FigureOf(m_values), p);
}

CRect CTplPieceDrill::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    const CRect b = GetBounds(size);
    // Turning a null rectangle would carry its zero corners to some other place, and callers could
    // no longer tell it from a real one.
    if (b.IsRectNull()) return b;
    CPoint c[2] = {{b.left, b.top}, {b.right, b.bottom}};
    for (CPoint& q : c) RotatePointInPlace(q, RoundClamp(cx), RoundClamp(cy), sine, cosine);
    return CRect(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
                 std::max(c[0].y, c[1].y));
}

// Device is CDC or CPlotJob. A null placement means the hole is shown where it was drafted.
template <class Device>
void CTplPieceDrill::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement) const {
    CPoint p;
    if (!device || !TplPositionOf(m_pPoint, size, p)) return;
    std::vector<CDrillStroke> strokes;
    DrillStrokes(FigureOf(m_values), p, view, placement, strokes);
    EmitDrillStrokes(device, strokes);
}

void CTplPieceDrill::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view, nullptr); }

void CTplPieceDrill::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view, nullptr); }

void CTplPieceDrill::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Emit(size, dc, view, &placement);
}

void CTplPieceDrill::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    // The cutter gets only the centre, symbol and markParam. The return stands outside the
    // position test, so no strokes follow even when the point has no place in this size.
    if (job->IsDigitalCutter()) {
        // The cutter punches the hole itself.
        CPoint p;
        if (TplPositionOf(m_pPoint, size, p)) {
            const CPoint centre = view.ModelToScreen(p, placement);
            job->PlotMark(centre.x, centre.y, m_values.symbol, m_values.markParam);
        }
        return;
    }
    Emit(size, job, view, &placement);
}

// The kind that Store writes first is not read here, so the caller must have consumed it. The
// point is kept as an index into the style, whose points must therefore exist before this runs.
BOOL CTplPieceDrill::Load(CArchive& ar) {
    int point = -1;
    ar >> point >> m_values.symbol >> m_values.markParam >> m_values.number >> m_values.matchX >> m_values.matchY >>
        m_values.radius;
    const int version = GetStyle() ? GetStyle()->GetVersion() : 0;
    // Version 110 ends after the radius, 111 adds the rectangle and 112 the angle. Reading a field
    // the version lacks would shift everything after it.
    if (version >= 111) ar >> m_values.width >> m_values.height;
    if (version >= 112) ar >> m_values.angle;
    m_pPoint = TplPointAt(GetStyle(), point);
    return 1;
}

namespace {

// Writes all nine values with no version test, which is the layout Load expects from version 112
// on.
void WriteValues(CArchive& ar, const CTplDrillValues& v) {
    ar << v.symbol << v.markParam << v.number << v.matchX << v.matchY << v.radius << v.width << v.height << v.angle;
}

}  // namespace

// Writes the point's position in one size where Store writes its index, so the record can be read
// without the style's points.
BOOL CTplPieceDrill::StoreShape(int size, CArchive& ar) {
    CPoint at(0, 0);
    TplPositionOf(m_pPoint, size, at);
    ar << static_cast<int>(kDrill);
    TplWritePoint(ar, at);
    WriteValues(ar, m_values);
    return 1;
}

BOOL CTplPieceDrill::Store(CArchive& ar) {
    ar << static_cast<int>(kDrill) << TplIndexOf(GetStyle(), m_pPoint);
    WriteValues(ar, m_values);
    return 1;
}

void CTplPieceDrill::CopyFrom(const CTplPieceItem& other) {
    // The kind check is what makes the static_cast below valid.
    if (other.GetKind() != kDrill) return;
    CTplPoint* point = nullptr;
    static_cast<const CTplPieceDrill&>(other).GetParams(point, m_values);
    // The other drill's point belongs to its own style, so the matching point of this style is
    // looked up instead of sharing the pointer.
    m_pPoint = TplSamePointIn(GetStyle(), other.GetStyle(), point);
}

void CTplPieceDrill::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CTplPieceDrill::RegisterWithElements() {
    // The point is given the piece as its referrer, not this drill.
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}
