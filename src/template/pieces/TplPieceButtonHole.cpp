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

CTplPieceButtonHole::CTplPieceButtonHole(CTplPiece* piece, int subKind, int params, int points, CTplPoint* anchor)
    : CTplPieceItem(piece, kButtonHole), m_nSubKind(subKind), m_pAnchor(anchor),
      m_aParams(static_cast<std::size_t>(params), 0), m_nPoints(points),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots()), CRecord{}) {}

void CTplPieceButtonHole::SetAngle(double degrees) {
    m_dAngle = degrees;
    MarkDirty(-1);
}

void CTplPieceButtonHole::SetValues(const std::vector<int>& values, double angle) {
    for (std::size_t i = 0; i < m_aParams.size() && i < values.size(); ++i) m_aParams[i] = values[i];
    m_dAngle = angle;
    m_aShapes.assign(static_cast<std::size_t>(GetSizeSlots()), CRecord{});
    MarkDirty(-1);
}

CPoint CTplPieceButtonHole::Turned(const CPoint& P, double s, double c, std::int64_t u, std::int64_t v) {
    CPoint q(TplClampSum(P.x + u), TplClampSum(P.y + v));
    RotatePointInPlace(q, P, s, c);
    return q;
}

CPoint CTplPieceButtonHole::TurnedAt(const CPoint& P, double s, double c, double x, double y) {
    CPoint q(RoundClamp(P.x + x), RoundClamp(P.y + y));
    RotatePointInPlace(q, P, s, c);
    return q;
}

BOOL CTplPieceButtonHole::Recompute(int size) {
    CPoint P;
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 1;
    if (TplPositionOf(m_pAnchor, size, P)) {
        const double theta = -m_dAngle / 180.0 * 3.14159265359;
        CRecord r{};
        Build(P, std::sin(theta), std::cos(theta), r.data());
        m_aShapes[static_cast<std::size_t>(size)] = r;
    }
    return CTplPieceItem::Recompute(size);
}

int CTplPieceButtonHole::GetShapePoints(int size, CPoint* out) {
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 0;
    if (IsDirty(size)) Recompute(size);
    const CRecord& r = m_aShapes[static_cast<std::size_t>(size)];
    std::copy(r.begin(), r.begin() + m_nPoints, out);
    return 1;
}

void CTplPieceButtonHole::InsertSize(int index) {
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
    if (!m_pAnchor || !style || !m_pAnchor->HitTest(x, y, tolerance, style->GetBaseSizeIndex(), nullptr, distance))
        return 0;
    if (element) *element = m_pAnchor;
    return 1;
}

BOOL CTplPieceButtonHole::HitTest(int x, int y, double tolerance, double* distance) {
    CPoint p[kMaxPoints];
    const CTplStyle* style = GetStyle();
    if (!m_pAnchor || !style || !GetShapePoints(style->GetBaseSizeIndex(), p)) return 0;
    const CPoint q(x, y);
    for (const CTplButtonHoleForm::STest& t : Form().tests) {
        double d = 0.0;
        bool hit = false;
        switch (t.kind) {
        case 'E': {
            double exact = 0.0;
            PointDistanceEx(q, p[t.points[0]], exact);
            d = std::max(exact - Param(t.param), 0.0);
            hit = d < tolerance;
            break;
        }
        case 'P': {
            CPointList polygon;
            for (int i : t.points) polygon.AddTail(p[i]);
            hit = IsPointInPolygonOrOn(x, y, polygon) != 0;
            d = 0.0;
            break;
        }
        case 'S': {
            CPoint foot;
            const CPoint& a = p[t.points[0]];
            const CPoint& b = p[t.points[1]];
            hit = NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, foot, d) != 0;
            break;
        }
        case 'D':
            d = DistanceToSegment(q, p[t.points[0]], p[t.points[1]]);
            hit = d <= tolerance;
            break;
        default: break;
        }
        if (hit) {
            if (distance) *distance = d;
            return 1;
        }
    }
    return 0;
}

void CTplPieceButtonHole::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pAnchor) out.push_back(m_pAnchor);
}

BOOL CTplPieceButtonHole::RefersTo(const CTplElement* e) const {
    return m_pAnchor && static_cast<const CTplElement*>(m_pAnchor) == e ? 1 : 0;
}

void CTplPieceButtonHole::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!m_pAnchor || static_cast<CTplElement*>(m_pAnchor) != oldElement) return;
    m_pAnchor = TplAsPoint(newElement);
    MarkDirty(-1);
}

CRect CTplPieceButtonHole::BoundsOf(const CRecord& r, const CPoint* turnCentre, double sine, double cosine) const {
    const CTplButtonHoleForm& form = Form();
    std::int64_t l = std::numeric_limits<std::int64_t>::max(), t = l;
    std::int64_t rt = std::numeric_limits<std::int64_t>::min(), b = rt;
    const auto widen = [&](std::int64_t x, std::int64_t y) {
        l = std::min(l, x);
        t = std::min(t, y);
        rt = std::max(rt, x);
        b = std::max(b, y);
    };
    const auto turned = [&](CPoint p) {
        if (turnCentre) RotatePointInPlace(p, *turnCentre, sine, cosine);
        return p;
    };
    for (int i : form.bounds) {
        const CPoint p = turned(r[static_cast<std::size_t>(i)]);
        widen(p.x, p.y);
    }
    for (const CTplButtonHoleForm::SSquare& sq : form.squares) {
        const int from = turnCentre ? sq.rotatedFrom : sq.from;
        const int to = turnCentre ? sq.rotatedTo : sq.to;
        double exact = 0.0;
        PointDistanceEx(r[static_cast<std::size_t>(from)], r[static_cast<std::size_t>(to)], exact);
        const std::int64_t e = RoundClamp(exact);
        const CPoint c = turned(r[static_cast<std::size_t>(sq.centre)]);
        widen(std::int64_t{c.x} - e, std::int64_t{c.y} - e);
        widen(std::int64_t{c.x} + e, std::int64_t{c.y} + e);
    }
    return CRect(TplClampSum(l), TplClampSum(t), TplClampSum(rt + 1), TplClampSum(b + 1));
}

CRect CTplPieceButtonHole::GetBounds(int size) {
    CPoint p[kMaxPoints];
    if (!m_pAnchor || !GetShapePoints(size, p)) return CRect();
    CRecord r{};
    std::copy(p, p + m_nPoints, r.begin());
    return BoundsOf(r, nullptr, 0.0, 1.0);
}

CRect CTplPieceButtonHole::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPoint p[kMaxPoints];
    if (!m_pAnchor || !GetShapePoints(size, p)) return CRect();
    CRecord r{};
    std::copy(p, p + m_nPoints, r.begin());
    const CPoint centre(RoundClamp(cx), RoundClamp(cy));
    return BoundsOf(r, &centre, sine, cosine);
}

template <class Device>
void CTplPieceButtonHole::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement) {
    CPoint p[kMaxPoints];
    if (!device || !m_pAnchor || !GetShapePoints(size, p)) return;
    CPoint s[kMaxPoints];
    for (int i = 0; i < m_nPoints; ++i) s[i] = placement ? view.ModelToScreen(p[i], *placement) : view.ModelToScreen(p[i]);
    for (const CTplButtonHoleForm::SOp& op : Form().ops) {
        switch (op.kind) {
        case 'S':
            device->MoveTo(s[op.a].x, s[op.a].y);
            device->LineTo(s[op.b].x, s[op.b].y);
            break;
        case 'M': device->MoveTo(s[op.a].x, s[op.a].y); break;
        case 'L': device->LineTo(s[op.a].x, s[op.a].y); break;
        case 'A': {
            // The stored radius in pixels; none below one.
            const std::int64_t n = RoundClamp(Param(op.param) / view.Scale());
            if (n < 1) break;
            const CPoint& c = s[op.a];
            device->Arc(TplClampSum(c.x - n), TplClampSum(c.y - n), TplClampSum(c.x + n), TplClampSum(c.y + n), s[op.b].x,
                        s[op.b].y, s[op.c].x, s[op.c].y);
            break;
        }
        default: break;
        }
    }
}

void CTplPieceButtonHole::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view, nullptr); }

void CTplPieceButtonHole::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view, nullptr); }

void CTplPieceButtonHole::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Emit(size, dc, view, &placement);
}

void CTplPieceButtonHole::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view,
                                     const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    Emit(size, job, view, &placement);
}

BOOL CTplPieceButtonHole::Load(CArchive& ar) {
    int anchor = -1;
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
    if (other.GetKind() != kButtonHole) return;
    const auto& b = static_cast<const CTplPieceButtonHole&>(other);
    if (b.m_nSubKind != m_nSubKind) return;
    m_aParams = b.m_aParams;
    m_dAngle = b.m_dAngle;
    m_pAnchor = TplSamePointIn(GetStyle(), other.GetStyle(), b.m_pAnchor);
}

void CTplPieceButtonHole::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void CTplPieceButtonHole::RegisterWithElements() {
    if (m_pAnchor) m_pAnchor->AddReferrer(GetPiece());
}

// ---- the sub-kinds ---------------------------------------------------------------

namespace {

using I = std::int64_t;

// An argument clamped into [-1, 1], one that is no number counting as 1, so
// that damaged lengths keep the joints finite.
double Clamped(double v) { return std::isnan(v) ? 1.0 : std::clamp(v, -1.0, 1.0); }

// The straight records of 1 and 128: the cut line and a bar across each end.
void SlitWithBars(const CPoint& P, double s, double c, I L, I W, I O, CPoint* out, auto turned) {
    const I h = W / 2;
    out[0] = turned(P, s, c, -O, 0);
    out[1] = turned(P, s, c, -O + L, 0);
    out[2] = turned(P, s, c, -O, -h);
    out[3] = turned(P, s, c, -O, h);
    out[4] = turned(P, s, c, -O + L, -h);
    out[5] = turned(P, s, c, -O + L, h);
}

}  // namespace

void CTplPieceButtonHole1::Build(const CPoint& P, double s, double c, CPoint* out) const {
    SlitWithBars(P, s, c, Param(0), Param(1), Param(2), out, Turned);
}

const CTplButtonHoleForm& CTplPieceButtonHole1::Form() const {
    static const CTplButtonHoleForm form{{{'S', 0, 1}, {'S', 2, 3}, {'S', 4, 5}},
                                         {{'D', {0, 1}}, {'D', {2, 3}}, {'D', {4, 5}}},
                                         {0, 1, 2, 3, 4, 5},
                                         {}};
    return form;
}

namespace {

// Where the tangents from the tip at u = c - b touch the eyelet of radius b.
void TaperJoints(I b, I c, double& kc, double& ks) {
    const double alpha = std::acos(Clamped(static_cast<double>(b) / static_cast<double>(c - b)));
    kc = static_cast<double>(b) * std::cos(alpha);
    ks = static_cast<double>(b) * std::sin(alpha);
}

// Where the side lines d / 2 either side of the axis meet the eyelet of radius b.
void SideJoints(I b, I d, double& kc, double& ks) {
    const double alpha = std::asin(Clamped(d / 2.0 / static_cast<double>(b)));
    kc = static_cast<double>(b) * std::cos(alpha);
    ks = static_cast<double>(b) * std::sin(alpha);
}

}  // namespace

void CTplPieceButtonHole2::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I a = Param(0), b = Param(1), len = Param(2);
    double kc = 0.0, ks = 0.0;
    TaperJoints(b, len, kc, ks);
    out[0] = P;
    out[1] = Turned(P, s, c, RoundClamp(kc), RoundClamp(ks));
    out[2] = Turned(P, s, c, RoundClamp(kc), -I{RoundClamp(ks)});
    out[3] = Turned(P, s, c, len - b, 0);
    out[4] = Turned(P, s, c, a, 0);
}

const CTplButtonHoleForm& CTplPieceButtonHole2::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 4, 3}, {'S', 2, 3}, {'S', 1, 3}, {'A', 0, 2, 1, 1}, {'A', 0, 4, 4, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 3}}, {'S', {1, 3}}, {'S', {2, 3}}},
        {1, 2, 3},
        {{0, 0, 2, 0, 2}}};
    return form;
}

void CTplPieceButtonHole4::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I a = Param(0), b = Param(1), len = Param(2), d = Param(3), e = Param(4);
    const I A = len - b - d;
    const double half = e / 2.0;
    const double k = std::sqrt(static_cast<double>(A) * static_cast<double>(A) + half * half);
    const double beta = std::acos(Clamped(static_cast<double>(A) / k)) + std::acos(Clamped(static_cast<double>(b) / k));
    const double kc = static_cast<double>(b) * std::cos(beta);
    const double ks = static_cast<double>(b) * std::sin(beta);
    const I h = RoundClamp(e / 2.0);
    out[0] = P;
    out[1] = Turned(P, s, c, RoundClamp(kc), RoundClamp(ks));
    out[2] = Turned(P, s, c, RoundClamp(kc), -I{RoundClamp(ks)});
    out[3] = Turned(P, s, c, A, 0);
    out[4] = Turned(P, s, c, A, h);
    out[5] = Turned(P, s, c, A, -h);
    out[6] = Turned(P, s, c, A + d, h);
    out[7] = Turned(P, s, c, A + d, -h);
    out[8] = Turned(P, s, c, a, 0);
}

const CTplButtonHoleForm& CTplPieceButtonHole4::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 8, 3}, {'M', 1}, {'L', 4}, {'L', 6}, {'L', 7}, {'L', 5}, {'L', 2}, {'S', 4, 5}, {'A', 0, 2, 1, 1},
         {'A', 0, 8, 8, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 5, 7, 6, 4}}, {'S', {1, 4}}, {'S', {4, 6}}, {'S', {6, 7}}, {'S', {7, 5}},
         {'S', {5, 2}}},
        {1, 2, 3, 4, 5, 6, 7},
        {{0, 0, 2, 0, 2}}};
    return form;
}

void CTplPieceButtonHole8::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I a = Param(0), b = Param(1), len = Param(2), d = Param(3), e = Param(4);
    double kc = 0.0, ks = 0.0;
    TaperJoints(b, len, kc, ks);
    const I h = d / 2;
    out[0] = P;
    out[1] = Turned(P, s, c, RoundClamp(kc), RoundClamp(ks));
    out[2] = Turned(P, s, c, RoundClamp(kc), -I{RoundClamp(ks)});
    out[3] = Turned(P, s, c, len - b, 0);
    out[4] = Turned(P, s, c, a, 0);
    out[5] = Turned(P, s, c, len - b - e, -h);
    out[6] = Turned(P, s, c, len - b - e, h);
}

const CTplButtonHoleForm& CTplPieceButtonHole8::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 4, 3}, {'S', 2, 3}, {'S', 1, 3}, {'S', 5, 6}, {'A', 0, 2, 1, 1}, {'A', 0, 4, 4, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 3}}, {'S', {1, 3}}, {'S', {2, 3}}, {'S', {5, 6}}},
        {1, 2, 3, 5, 6},
        {{0, 0, 2, 0, 2}}};
    return form;
}

void CTplPieceButtonHole16::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I a = Param(0), b = Param(1), len = Param(2), d = Param(3), e = Param(4);
    const I h = e / 2;
    out[0] = P;
    out[1] = Turned(P, s, c, a, 0);
    out[5] = Turned(P, s, c, len - b, 0);
    out[7] = Turned(P, s, c, len - b, -h);
    out[8] = Turned(P, s, c, len - b, h);
    if (d >= 2 * b) {
        out[3] = Turned(P, s, c, 0, -b);
        out[2] = Turned(P, s, c, 0, b);
        out[4] = out[7];
        out[6] = out[8];
        return;
    }
    double kc = 0.0, ks = 0.0;
    SideJoints(b, d, kc, ks);
    out[3] = TurnedAt(P, s, c, kc, -ks);
    out[2] = TurnedAt(P, s, c, kc, ks);
    out[4] = Turned(P, s, c, len - b, -(d / 2));
    out[6] = Turned(P, s, c, len - b, d / 2);
}

const CTplButtonHoleForm& CTplPieceButtonHole16::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 1, 5}, {'S', 3, 4}, {'S', 2, 6}, {'S', 7, 8}, {'A', 0, 3, 3, 0}, {'A', 0, 3, 2, 1}},
        {{'E', {0}, 1}, {'P', {2, 3, 4, 6}}, {'S', {3, 4}}, {'S', {2, 6}}, {'S', {7, 8}}},
        {2, 3, 4, 5, 6, 7, 8},
        {{0, 0, 2, 0, 2}}};
    return form;
}

void CTplPieceButtonHole32::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I a = Param(0), b = Param(1), len = Param(2), d = Param(3);
    const I q = len - 2 * b;
    out[0] = P;
    out[1] = Turned(P, s, c, q, 0);
    out[2] = Turned(P, s, c, a, 0);
    out[5] = Turned(P, s, c, q - a, 0);
    if (d >= 2 * b) {
        out[4] = Turned(P, s, c, 0, -b);
        out[3] = Turned(P, s, c, 0, b);
        out[7] = Turned(P, s, c, q, -b);
        out[6] = Turned(P, s, c, q, b);
        return;
    }
    double kc = 0.0, ks = 0.0;
    SideJoints(b, d, kc, ks);
    out[4] = TurnedAt(P, s, c, kc, -ks);
    out[3] = TurnedAt(P, s, c, kc, ks);
    out[7] = TurnedAt(P, s, c, static_cast<double>(q) - kc, -ks);
    out[6] = TurnedAt(P, s, c, static_cast<double>(q) - kc, ks);
}

const CTplButtonHoleForm& CTplPieceButtonHole32::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 2, 5}, {'S', 4, 7}, {'S', 3, 6}, {'A', 0, 4, 4, 0}, {'A', 0, 4, 3, 1}, {'A', 1, 5, 5, 0},
         {'A', 1, 6, 7, 1}},
        {{'E', {0}, 1}, {'E', {1}, 1}, {'P', {3, 4, 7, 6}}, {'S', {4, 7}}, {'S', {3, 6}}},
        {3, 4, 6, 7},
        {{0, 0, 3, 0, 3}, {1, 1, 6, 0, 3}}};
    return form;
}

void CTplPieceButtonHole64::Build(const CPoint& P, double s, double c, CPoint* out) const {
    const I L = Param(0), O = Param(1);
    out[0] = Turned(P, s, c, -O, 0);
    out[1] = Turned(P, s, c, -O + L, 0);
}

const CTplButtonHoleForm& CTplPieceButtonHole64::Form() const {
    static const CTplButtonHoleForm form{{{'S', 0, 1}}, {{'S', {0, 1}}}, {0, 1}, {}};
    return form;
}

void CTplPieceButtonHole128::Build(const CPoint& P, double s, double c, CPoint* out) const {
    SlitWithBars(P, s, c, Param(0), Param(1), Param(2), out, Turned);
}

const CTplButtonHoleForm& CTplPieceButtonHole128::Form() const {
    static const CTplButtonHoleForm form{
        {{'S', 0, 1}, {'S', 2, 4}, {'S', 3, 5}, {'S', 2, 3}, {'S', 4, 5}},
        {{'P', {2, 4, 5, 3}}, {'S', {2, 4}}, {'S', {4, 5}}, {'S', {5, 3}}, {'S', {3, 2}}},
        {0, 1, 2, 3, 4, 5},
        {}};
    return form;
}

void CTplPieceButtonHole256::Build(const CPoint& P, double s, double c, CPoint* out) const {
    out[0] = P;
    out[1] = Turned(P, s, c, Param(0), 0);
    out[2] = Turned(P, s, c, Param(1), 0);
}

const CTplButtonHoleForm& CTplPieceButtonHole256::Form() const {
    static const CTplButtonHoleForm form{
        {{'A', 0, 1, 1, 0}, {'A', 0, 2, 2, 1}}, {{'E', {0}, 1}}, {}, {{0, 0, 2, 0, 2}}};
    return form;
}
