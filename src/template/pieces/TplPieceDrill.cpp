#include "template/pieces/TplPieceDrill.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceRefs.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct CTplPieceDrill::SStroke {
    enum EKind { kCircle, kMove, kLine } kind;
    CPoint at;
    int radius = 0;
};

namespace {

int DrillSum(std::int64_t a, std::int64_t b) { return TplClampSum(a + b); }

CRect DrillCornersRect(const CPoint* p, int n) {
    int l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
    for (int i = 1; i < n; ++i) {
        l = std::min(l, static_cast<int>(p[i].x));
        t = std::min(t, static_cast<int>(p[i].y));
        r = std::max(r, static_cast<int>(p[i].x));
        b = std::max(b, static_cast<int>(p[i].y));
    }
    return CRect(l, t, DrillSum(r, 1), DrillSum(b, 1));
}

}  // namespace

CTplPieceDrill::CTplPieceDrill(CTplPiece* piece) : CTplPieceItem(piece, kDrill) {
    m_values.width = g_TplSettings.drillWidth;
    m_values.height = g_TplSettings.drillHeight;
}

CTplPieceDrill::CTplPieceDrill(CTplPiece* piece, CTplPoint* point, const CTplDrillValues& values)
    : CTplPieceItem(piece, kDrill), m_pPoint(point), m_values(values) {}

int CTplPieceDrill::GetParamsAt(int size, CPoint& position, CTplDrillValues& values) const {
    values = m_values;
    return TplPositionOf(m_pPoint, size, position);
}

int CTplPieceDrill::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 2;
    CPoint at;
    const CTplStyle* style = GetStyle();
    if (!style || !TplPositionOf(m_pPoint, style->GetBaseSizeIndex(), at)) return 0;
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    std::uint32_t tag = ((u(m_values.symbol) * 256U) & 0xF00U) | ((u(m_values.markParam) * 4096U) & 0xF000U);
    if (m_values.matchX) tag |= 0x10000U;
    if (m_values.matchY) tag |= 0x20000U;
    tag |= (u(m_values.number) << 18U) & 0xFC000U;
    const auto t = static_cast<std::int32_t>(tag);
    out.AddTail(COutlineVertex(at.x, at.y, t));
    out.AddTail(COutlineVertex(m_values.radius, RoundClamp(m_values.angle * 10.0), t));
    out.AddTail(COutlineVertex(m_values.width, m_values.height, t));
    return 1;
}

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

BOOL CTplPieceDrill::RefersTo(const CTplElement* e) const {
    return m_pPoint && static_cast<const CTplElement*>(m_pPoint) == e ? 1 : 0;
}

void CTplPieceDrill::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!m_pPoint || static_cast<CTplElement*>(m_pPoint) != oldElement) return;
    m_pPoint = TplAsPoint(newElement);
    MarkDirty(-1);
}

CRect CTplPieceDrill::GetBounds(int size) {
    CPoint p;
    if (!TplPositionOf(m_pPoint, size, p)) return CRect();
    const std::int64_t r = m_values.radius;
    switch (m_values.symbol) {
    case 0:
    case 1:
    case 2: return CRect(DrillSum(p.x, -r), DrillSum(p.y, -r), DrillSum(p.x, r + 1), DrillSum(p.y, r + 1));
    case 3: {
        const std::int64_t e = (r + 1) / 2;
        return CRect(DrillSum(p.x, -r - e), DrillSum(p.y, -r - e), DrillSum(p.x, r + e + 1), DrillSum(p.y, r + e + 1));
    }
    case 4: {
        const std::int64_t hw = (static_cast<std::int64_t>(m_values.width) + 1) / 2;
        const std::int64_t hh = (static_cast<std::int64_t>(m_values.height) + 1) / 2;
        CPoint c[4] = {{DrillSum(p.x, -hw), DrillSum(p.y, -hh)},
                       {DrillSum(p.x, -hw), DrillSum(p.y, hh)},
                       {DrillSum(p.x, hw), DrillSum(p.y, -hh)},
                       {DrillSum(p.x, hw), DrillSum(p.y, hh)}};
        const double a = TplRadians(m_values.angle);
        for (CPoint& q : c) RotatePointInPlace(q, p, std::sin(a), std::cos(a));
        return DrillCornersRect(c, 4);
    }
    default: return CRect(0, 0, 1, 1);
    }
}

CRect CTplPieceDrill::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    const CRect b = GetBounds(size);
    if (b.IsRectNull()) return b;
    CPoint c[2] = {{b.left, b.top}, {b.right, b.bottom}};
    for (CPoint& q : c) RotatePointInPlace(q, RoundClamp(cx), RoundClamp(cy), sine, cosine);
    return CRect(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
                 std::max(c[0].y, c[1].y));
}

int CTplPieceDrill::Strokes(int size, const CViewTransform& view, const CPlacement* placement, CPoint& centre,
                            std::vector<SStroke>& out) const {
    out.clear();
    CPoint p;
    if (!TplPositionOf(m_pPoint, size, p)) return 0;
    centre = placement ? view.ModelToScreen(p, *placement) : view.ModelToScreen(p);
    const int X = centre.x;
    const int Y = centre.y;
    const int R = std::max(RoundClamp(m_values.radius / view.Scale()), 3);
    const auto move = [&out](std::int64_t x, std::int64_t y) { out.push_back({SStroke::kMove, {DrillSum(x, 0), DrillSum(y, 0)}}); };
    const auto line = [&out](std::int64_t x, std::int64_t y) { out.push_back({SStroke::kLine, {DrillSum(x, 0), DrillSum(y, 0)}}); };
    const std::int64_t x = X, y = Y, r = R;
    switch (m_values.symbol) {
    case 0: out.push_back({SStroke::kCircle, centre, R}); break;
    case 1:
        move(x - r, y), line(x + r + 1, y);
        move(x, y - 1), line(x, y - r - 1);
        move(x, y + 1), line(x, y + r + 1);
        break;
    case 2:
    case 3:
        out.push_back({SStroke::kCircle, centre, R});
        move(x - r + 1, y), line(x + r - 1, y);
        move(x, y - 1), line(x, y - r);
        move(x, y + 1), line(x, y + r);
        if (m_values.symbol == 3) {
            const std::int64_t e = (r + 1) / 2;
            move(x - r - e, y), line(x - r, y);
            move(x + r + 1, y), line(x + r + e + 1, y);
            move(x, y - r - e), line(x, y - r);
            move(x, y + r + 1), line(x, y + r + e + 1);
        }
        break;
    case 4: {
        const double a = TplRadians(m_values.angle);
        const double s = std::sin(a);
        const double k = std::cos(a);
        CPoint c[4];
        if (!placement) {
            // Half the sides in device units, turned about the centre there.
            const std::int64_t hw = RoundClamp(m_values.width / 2 / view.Scale());
            const std::int64_t hh = RoundClamp(m_values.height / 2 / view.Scale());
            c[0] = {DrillSum(x, -hw), DrillSum(y, -hh)};
            c[1] = {DrillSum(x, hw), DrillSum(y, -hh)};
            c[2] = {DrillSum(x, hw), DrillSum(y, hh)};
            c[3] = {DrillSum(x, -hw), DrillSum(y, hh)};
            for (CPoint& q : c) RotatePointInPlace(q, centre, s, k);
        } else {
            // In model units: turned about the hole, then with the piece.
            const std::int64_t hw = m_values.width / 2;
            const std::int64_t hh = m_values.height / 2;
            c[0] = {DrillSum(p.x, -hw), DrillSum(p.y, -hh)};
            c[1] = {DrillSum(p.x, hw), DrillSum(p.y, -hh)};
            c[2] = {DrillSum(p.x, hw), DrillSum(p.y, hh)};
            c[3] = {DrillSum(p.x, -hw), DrillSum(p.y, hh)};
            for (CPoint& q : c) {
                RotatePointInPlace(q, p, s, k);
                q = view.ModelToScreen(q, *placement);
            }
        }
        out.push_back({SStroke::kMove, c[0]});
        for (int i : {1, 2, 3, 0}) out.push_back({SStroke::kLine, c[i]});
        break;
    }
    default: break;
    }
    return 1;
}

namespace {

void DrillCircle(CDC* dc, CPoint c, int r) {
    const int right = TplClampSum(static_cast<std::int64_t>(c.x) + r + 1);
    dc->Arc(TplClampSum(static_cast<std::int64_t>(c.x) - r), TplClampSum(static_cast<std::int64_t>(c.y) - r), right,
            TplClampSum(static_cast<std::int64_t>(c.y) + r + 1), right, c.y, right, c.y);
}

void DrillCircle(CPlotJob* job, CPoint c, int r) { job->Circle(c.x, c.y, r); }

}  // namespace

template <class Device>
void CTplPieceDrill::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement) const {
    if (!device) return;
    std::vector<SStroke> strokes;
    CPoint centre;
    Strokes(size, view, placement, centre, strokes);
    for (const SStroke& s : strokes) {
        switch (s.kind) {
        case SStroke::kCircle: DrillCircle(device, s.at, s.radius); break;
        case SStroke::kMove: device->MoveTo(s.at.x, s.at.y); break;
        case SStroke::kLine: device->LineTo(s.at.x, s.at.y); break;
        }
    }
}

void CTplPieceDrill::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view, nullptr); }

void CTplPieceDrill::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view, nullptr); }

void CTplPieceDrill::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Emit(size, dc, view, &placement);
}

void CTplPieceDrill::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    if (job->IsDigitalCutter()) {
        // The cutter punches the hole itself.
        std::vector<SStroke> strokes;
        CPoint centre;
        if (Strokes(size, view, &placement, centre, strokes))
            job->PlotMark(centre.x, centre.y, m_values.symbol, m_values.markParam);
        return;
    }
    Emit(size, job, view, &placement);
}

BOOL CTplPieceDrill::Load(CArchive& ar) {
    int point = -1;
    ar >> point >> m_values.symbol >> m_values.markParam >> m_values.number >> m_values.matchX >> m_values.matchY >>
        m_values.radius;
    const int version = GetStyle() ? GetStyle()->GetVersion() : 0;
    if (version >= 111) ar >> m_values.width >> m_values.height;
    if (version >= 112) ar >> m_values.angle;
    m_pPoint = TplPointAt(GetStyle(), point);
    return 1;
}

namespace {

void WriteValues(CArchive& ar, const CTplDrillValues& v) {
    ar << v.symbol << v.markParam << v.number << v.matchX << v.matchY << v.radius << v.width << v.height << v.angle;
}

}  // namespace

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
    if (other.GetKind() != kDrill) return;
    CTplPoint* point = nullptr;
    static_cast<const CTplPieceDrill&>(other).GetParams(point, m_values);
    m_pPoint = TplSamePointIn(GetStyle(), other.GetStyle(), point);
}

void CTplPieceDrill::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CTplPieceDrill::RegisterWithElements() {
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}
