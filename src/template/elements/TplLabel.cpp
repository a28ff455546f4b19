#include "template/elements/TplLabel.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplElement.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/LabelLayout.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLabelPi = 3.14159265359;

CPoint Plus(const CPoint& p, const CPoint& d) {
    return {TplClampSum(static_cast<std::int64_t>(p.x) + d.x), TplClampSum(static_cast<std::int64_t>(p.y) + d.y)};
}

CPoint Minus(const CPoint& p, const CPoint& d) {
    return {TplClampSum(static_cast<std::int64_t>(p.x) - d.x), TplClampSum(static_cast<std::int64_t>(p.y) - d.y)};
}

int Mid(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

CRect Around(const CPoint& c, int r) { return {Minus(c, {r, r}).x, Minus(c, {r, r}).y, Plus(c, {r, r}).x, Plus(c, {r, r}).y}; }

CRect Span(const CPoint& a, const CPoint& b) { return RectFromPoints(a.x, a.y, b.x, b.y); }

// The angle of p about c lies on the arc from `from` up to `to` (growing
// angles, through 0 where needed), bounds included.
bool Between(double a, double from, double to) { return from <= to ? from <= a && a <= to : a >= from || a <= to; }

// The text box scaled about its centre.
CRect ScaledBox(const CRect& box, double scale) {
    const CPoint c(Mid(box.left, box.right), Mid(box.top, box.bottom));
    const int hw = RoundClamp((static_cast<double>(box.right) - box.left) * scale / 2);
    const int hh = RoundClamp((static_cast<double>(box.bottom) - box.top) * scale / 2);
    return {Minus(c, {hw, hh}).x, Minus(c, {hw, hh}).y, Plus(c, {hw, hh}).x, Plus(c, {hw, hh}).y};
}

// The corner a turned text starts from so that it fills its box.
CPoint ReferenceCorner(const CRect& box, int orientation) {
    switch (orientation) {
    case 1: return {box.right, box.bottom};
    case 2: return {box.right, box.top};
    case 3: return {box.left, box.bottom};
    default: return {box.left, box.top};
    }
}

LONG EscapementOf(int orientation, LONG kept) {
    switch (orientation) {
    case 0: return 0;
    case 1: return 1800;
    case 2: return 2700;
    case 3: return 900;
    default: return kept;
    }
}

}  // namespace

void CTplLabel::Init(int kind, CTplStyle* style, CTplElement* owner) {
    m_pStyle = style;
    m_pOwner = owner;
    m_nKind = kind;
    if (kind != 3) m_nOrientation = 0;
    m_nOffset = style ? style->GetDefaultOffset() : 0;
    m_bDirty = 1;
}

void CTplLabel::InitKind0(CTplStyle* style, CTplElement* owner) { Init(0, style, owner); }

void CTplLabel::InitKind1(CTplStyle* style, CTplElement* owner) {
    Init(1, style, owner);
    const double angle = 60 * 3.14159265359 / 180;
    m_dA1 = 1.0;
    m_dB1 = -1.0;
    m_dA2 = std::sin(angle);
    m_dB2 = -std::cos(angle);
}

void CTplLabel::InitKind2(CTplStyle* style, CTplElement* owner) { Init(2, style, owner); }
void CTplLabel::InitKind3(CTplStyle* style, CTplElement* owner) { Init(3, style, owner); }
void CTplLabel::InitKind4(CTplStyle* style, CTplElement* owner) { Init(4, style, owner); }

int CTplLabel::Load(CArchive& ar) {
    ar >> m_nKind >> m_nOrientation >> m_nOffset >> m_ptTextOffset >> m_nParts;
    ar >> m_dA1 >> m_dB1 >> m_dA2 >> m_dB2 >> m_bShown;
    m_bDirty = 1;
    return 1;
}

int CTplLabel::Store(CArchive& ar) const {
    ar << m_nKind << m_nOrientation << m_nOffset << m_ptTextOffset << m_nParts;
    ar << m_dA1 << m_dB1 << m_dA2 << m_dB2 << m_bShown;
    return 1;
}

void CTplLabel::CopyFrom(const CTplLabel& other) {
    if (this == &other) return;
    // Every field but the text scale, which drawing sets for itself.
    m_pStyle = other.m_pStyle;
    m_pOwner = other.m_pOwner;
    m_nKind = other.m_nKind;
    m_nOrientation = other.m_nOrientation;
    m_strText = other.m_strText;
    m_ptAnchor1 = other.m_ptAnchor1;
    m_ptAnchor2 = other.m_ptAnchor2;
    m_ptApex = other.m_ptApex;
    m_nOffset = other.m_nOffset;
    m_ptTextOffset = other.m_ptTextOffset;
    m_nParts = other.m_nParts;
    m_dA1 = other.m_dA1;
    m_dB1 = other.m_dB1;
    m_dA2 = other.m_dA2;
    m_dB2 = other.m_dB2;
    m_rcBounds = other.m_rcBounds;
    m_rcText = other.m_rcText;
    m_ptRay1 = other.m_ptRay1;
    m_ptRay2 = other.m_ptRay2;
    m_nArcSense = other.m_nArcSense;
    m_lstPath = other.m_lstPath;
    m_bShown = other.m_bShown;
    m_bDirty = other.m_bDirty;
}

void CTplLabel::Assign(CTplLabel other) {
    CTplStyle* style = m_pStyle;
    CTplElement* owner = m_pOwner;
    CopyFrom(other);
    m_pStyle = style;
    m_pOwner = owner;
}

// ---- Layout ---------------------------------------------------------------

CPoint CTplLabel::OffsetVector(const CPoint& from, const CPoint& to) const {
    const CSize d = LabelSideShift(from, to, m_nOffset);
    return {d.cx, d.cy};
}

void CTplLabel::OffsetAnchors(const CPoint& from, const CPoint& to) {
    const CPoint d = OffsetVector(from, to);
    m_ptAnchor1 = Plus(from, d);
    m_ptAnchor2 = Plus(to, d);
}

void CTplLabel::ResolveOrientation() {
    if (m_nOrientation == 4) m_nOrientation = m_ptAnchor1.x == m_ptAnchor2.x ? 3 : 0;
}

CSize CTplLabel::MeasureText() const {
    LOGFONT font;
    if (m_pStyle) m_pStyle->GetFont1(font);
    if (font.lfHeight == 0) font.lfHeight = 1;
    return TextSizeWithFont(font, m_strText);
}

void CTplLabel::PlaceText(int x, int y) {
    const CSize size = MeasureText();
    const CPoint c = Plus({x, y}, m_ptTextOffset);
    const int orientation = TextOrientation();
    const int w = orientation <= 1 ? size.cx : size.cy;
    const int h = orientation <= 1 ? size.cy : size.cx;
    const CPoint topLeft = Minus(c, {w / 2, h / 2});
    m_rcText = CRect(topLeft.x, topLeft.y, Plus(topLeft, {w, h}).x, Plus(topLeft, {w, h}).y);
}

void CTplLabel::ArcEnds(CPoint& start, CPoint& end) const {
    start = m_nArcSense ? m_ptRay2 : m_ptRay1;
    end = m_nArcSense ? m_ptRay1 : m_ptRay2;
}

void CTplLabel::Layout() {
    m_bDirty = 0;
    CPoint from, to;
    switch (m_pOwner ? m_nKind : -1) {
    case 0:
    case 1:
        m_pOwner->GetLabelLine(this, m_strText, from, to);
        OffsetAnchors(from, to);
        ResolveOrientation();
        if (m_nKind == 0) {
            PlaceText(Mid(m_ptAnchor1.x, m_ptAnchor2.x), Mid(m_ptAnchor1.y, m_ptAnchor2.y));
        } else {
            const double c1 = -(m_dA1 * m_ptAnchor1.x + m_dB1 * m_ptAnchor1.y);
            const double c2 = -(m_dA2 * m_ptAnchor2.x + m_dB2 * m_ptAnchor2.y);
            int x = 0, y = 0;
            if (IntersectLines(m_dA1, m_dB1, c1, m_dA2, m_dB2, c2, x, y) == 1) {
                m_ptApex = {x, y};
            } else {
                m_ptApex = {Mid(m_ptAnchor1.x, m_ptAnchor2.x), Mid(m_ptAnchor1.y, m_ptAnchor2.y)};
            }
            PlaceText(m_ptApex.x, m_ptApex.y);
        }
        break;
    case 2: {
        m_pOwner->GetLabelAngle(this, m_strText, m_ptAnchor1, m_ptRay1, m_ptRay2, m_nArcSense);
        m_nOrientation = 0;
        const int d = std::min(PointDistance(m_ptAnchor1, m_ptRay1), PointDistance(m_ptAnchor1, m_ptRay2));
        m_nOffset = LabelAngleRadius(m_nOffset, d, m_pStyle ? m_pStyle->GetScale() : 1);
        const double m =
            LabelMiddleAngle(GetLineAngle(m_ptAnchor1, m_ptRay1), GetLineAngle(m_ptAnchor1, m_ptRay2), m_nArcSense);
        PlaceText(Plus(m_ptAnchor1, {RoundClamp(std::cos(m) * m_nOffset), 0}).x,
                  Plus(m_ptAnchor1, {0, RoundClamp(std::sin(m) * m_nOffset)}).y);
        break;
    }
    case 3:
        m_pOwner->GetLabelSpan(this, m_nParts, from, to);
        OffsetAnchors(from, to);
        break;
    case 4: {
        CPointList path;
        m_pOwner->GetLabelPath(this, m_strText, path);
        // An empty path keeps the last anchors.
        if (path.IsEmpty()) break;
        const CPoint d = OffsetVector(path.GetHead(), path.GetTail());
        m_lstPath.RemoveAll();
        for (const CPoint& p : path) m_lstPath.AddTail(Plus(p, d));
        m_ptAnchor1 = m_lstPath.GetHead();
        m_ptAnchor2 = m_lstPath.GetTail();
        ResolveOrientation();
        CPoint middle = m_ptAnchor1;
        if (m_lstPath.GetCount() >= 2)
            PointAtDistanceOnOpen(m_pStyle ? m_pStyle->GetScale() : 1, m_lstPath, m_ptAnchor1.x, m_ptAnchor1.y,
                                  PolylineLength(m_lstPath) / 2.0, middle);
        PlaceText(middle.x, middle.y);
        break;
    }
    default: break;
    }
    m_rcBounds = GetBounds();
}

// ---- Bounds and picks ---------------------------------------------------------

std::vector<CTplLabel::SPartArc> CTplLabel::PartArcs(CPoint s, CPoint e, int offset, int parts) {
    std::vector<SPartArc> arcs;
    if (parts < 1 || parts > kMaxLabelPartArcs) return arcs;
    if (offset < 0) std::swap(s, e);
    const double dx = static_cast<double>(e.x) - s.x;
    const double dy = static_cast<double>(e.y) - s.y;
    const double chord = std::sqrt(dx * dx + dy * dy) / parts;
    const double deg = kLabelPi / 180;
    const double r = chord / 2 / std::sin(50 * deg);
    const int radius = RoundClamp(r);
    const double wx = dx * std::cos(40 * deg) - dy * std::sin(40 * deg);
    const double wy = dx * std::sin(40 * deg) + dy * std::cos(40 * deg);
    const double wl = std::sqrt(wx * wx + wy * wy);
    const CPoint u = wl > 0 ? CPoint(RoundClamp(wx / wl * r), RoundClamp(wy / wl * r)) : CPoint();
    arcs.reserve(static_cast<std::size_t>(parts));
    CPoint previous = s;
    for (int i = 1; i <= parts; ++i) {
        const CPoint next = Plus(s, {RoundClamp(dx / parts * i), RoundClamp(dy / parts * i)});
        arcs.push_back({Plus(previous, u), radius, next, previous});
        previous = next;
    }
    return arcs;
}

CRect CTplLabel::GetBounds() {
    if (!m_bShown) return {};
    if (m_bDirty) Layout();
    CRect bounds;
    if (!m_strText.empty()) bounds.UnionRect(bounds, m_rcText);
    switch (m_nKind) {
    case 0: bounds.UnionRect(bounds, Span(m_ptAnchor1, m_ptAnchor2)); break;
    case 1:
        bounds.UnionRect(bounds, Span(m_ptAnchor1, m_ptAnchor2));
        bounds.UnionRect(bounds, Span(m_ptAnchor1, m_ptApex));
        break;
    case 2: {
        CPoint start, end;
        ArcEnds(start, end);
        const CRect box = Around(m_ptAnchor1, m_nOffset);
        bounds.UnionRect(bounds, ArcBoundingRect(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y));
        break;
    }
    case 3:
        if (ShowsPartsAsLine()) {
            bounds.UnionRect(bounds, Span(m_ptAnchor1, m_ptAnchor2));
            break;
        }
        for (const SPartArc& a : PartArcs(m_ptAnchor1, m_ptAnchor2, m_nOffset, m_nParts)) {
            const CRect box = Around(a.centre, a.radius);
            bounds.UnionRect(bounds, ArcBoundingRect(box.left, box.top, box.right, box.bottom, a.start.x, a.start.y,
                                                     a.end.x, a.end.y));
        }
        break;
    case 4: bounds.UnionRect(bounds, PointListExtent(m_lstPath)); break;
    default: break;
    }
    return bounds;
}

int CTplLabel::HitText(int x, int y) {
    if (!m_bShown || m_nKind == 3) return 0;
    if (m_bDirty) Layout();
    const CRect box = ScaledBox(m_rcText, m_dTextScale);
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom ? 1 : 0;
}

int CTplLabel::PickDistance(int x, int y, double tolerance, double* distance) {
    if (!m_bShown) return 0;
    if (m_bDirty) Layout();
    CPoint foot;
    double d = 0.0;
    auto segment = [&](const CPoint& a, const CPoint& b, double& out) {
        return NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, foot, out);
    };
    int hit = 0;
    switch (m_nKind) {
    case 0: hit = segment(m_ptAnchor1, m_ptAnchor2, d); break;
    case 1: {
        double d2 = 0.0;
        const int first = segment(m_ptAnchor1, m_ptApex, d);
        const int second = segment(m_ptApex, m_ptAnchor2, d2);
        if (second && (!first || d2 < d)) d = d2;
        hit = first || second;
        break;
    }
    case 2: {
        const double r = PointDistance(CPoint(x, y), m_ptAnchor1);
        d = std::fabs(r - m_nOffset);
        if (d >= tolerance) break;
        const double a = GetLineAngle(m_ptAnchor1, CPoint(x, y));
        const double a1 = GetLineAngle(m_ptAnchor1, m_ptRay1);
        const double a2 = GetLineAngle(m_ptAnchor1, m_ptRay2);
        hit = m_nArcSense ? Between(a, a1, a2) : Between(a, a2, a1);
        break;
    }
    case 3:
        if (ShowsPartsAsLine()) {
            hit = segment(m_ptAnchor1, m_ptAnchor2, d);
            break;
        }
        for (const SPartArc& arc : PartArcs(m_ptAnchor1, m_ptAnchor2, m_nOffset, m_nParts)) {
            const double dd = std::fabs(static_cast<double>(PointDistance(CPoint(x, y), arc.centre)) - arc.radius);
            if (dd >= tolerance) continue;
            const double a = GetLineAngle(arc.centre, CPoint(x, y));
            if (!Between(a, GetLineAngle(arc.centre, arc.end), GetLineAngle(arc.centre, arc.start))) continue;
            d = dd;
            hit = 1;
            break;
        }
        break;
    case 4: {
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        hit = LocateOnPolyline(m_lstPath, tolerance, x, y, foot, d, segStart, vertex, segEnd);
        break;
    }
    default: break;
    }
    if (hit && distance) *distance = d;
    return hit ? 1 : 0;
}

int CTplLabel::PickApex(int x, int y, double tolerance, double* distance) {
    if (!m_bShown) return 0;
    if (m_bDirty) Layout();
    if (m_nKind != 1) return 0;
    const int d = PointDistance(m_ptApex, CPoint(x, y));
    if (d > tolerance) return 0;
    if (distance) *distance = d;
    return 1;
}

// ---- Editing ------------------------------------------------------------------

void CTplLabel::MoveText(int dx, int dy) {
    m_ptTextOffset = Plus(m_ptTextOffset, {dx, dy});
    const CPoint topLeft = Plus({m_rcText.left, m_rcText.top}, {dx, dy});
    const CPoint bottomRight = Plus({m_rcText.right, m_rcText.bottom}, {dx, dy});
    m_rcText = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CTplLabel::SetOffsetThrough(int x, int y) {
    const CPoint p(x, y);
    CPoint from, to;
    std::string text;
    if (m_pOwner) {
        switch (m_nKind) {
        case 2: {
            CPoint vertex, r1, r2;
            int sense = 0;
            m_pOwner->GetLabelAngle(this, text, vertex, r1, r2, sense);
            m_nOffset = PointDistance(vertex, p);
            break;
        }
        case 4: {
            CPointList path;
            m_pOwner->GetLabelPath(this, text, path);
            if (path.IsEmpty()) break;
            from = path.GetHead();
            to = path.GetTail();
            double a = 0, b = 0, c = 0;
            GetLineCoefficients(from, to, a, b, c);
            CPointList crossings;
            m_nOffset = 0;
            if (!IntersectLinePolyline(b, -a, -(b * p.x - a * p.y), path, crossings) || crossings.IsEmpty()) break;
            const CPoint q = crossings.GetHead();
            const CPoint moved = Plus(from, Minus(p, q));
            m_nOffset = PointDistance(q, p);
            if (!IsOnClockwiseSide(moved.x, moved.y, from.x, from.y, to.x, to.y)) m_nOffset = -m_nOffset;
            break;
        }
        case 0:
        case 1:
        case 3:
            if (m_nKind == 3) {
                int parts = 0;
                m_pOwner->GetLabelSpan(this, parts, from, to);
            } else {
                m_pOwner->GetLabelLine(this, text, from, to);
            }
            m_nOffset = RoundClamp(DistanceToLine2P(p, from, to));
            if (!IsOnClockwiseSide(p.x, p.y, from.x, from.y, to.x, to.y)) m_nOffset = -m_nOffset;
            break;
        default: break;
        }
    }
    m_bDirty = 1;
}

void CTplLabel::SetApexThrough(int x, int y) {
    double c = 0;
    GetLineCoefficients(m_ptAnchor1, CPoint(x, y), m_dA1, m_dB1, c);
    GetLineCoefficients(m_ptAnchor2, CPoint(x, y), m_dA2, m_dB2, c);
    m_bDirty = 1;
}

void CTplLabel::ToggleLeader() {
    if (m_nKind == 0) {
        double c = 0;
        GetLineCoefficients(m_ptAnchor1, m_ptAnchor2, m_dA1, m_dB1, c);
        m_dA2 = m_dA1;
        m_dB2 = m_dB1;
        m_nKind = 1;
    } else if (m_nKind == 1) {
        m_nKind = 0;
    }
    m_bDirty = 1;
}

// ---- Output ---------------------------------------------------------------

template <class Sink>
void CTplLabel::EmitLines(const CViewTransform& view, const CRect& box, Sink& sink) const {
    auto screen = [&](const CPoint& p) { return view.ModelToScreen(p); };
    auto moveTo = [&](const CPoint& p) {
        const CPoint s = screen(p);
        sink.MoveTo(s.x, s.y);
    };
    auto lineTo = [&](const CPoint& p) {
        const CPoint s = screen(p);
        sink.LineTo(s.x, s.y);
    };
    switch (m_nKind) {
    case 0: {
        // Broken where it passes under the text: exactly two proper crossings.
        const CPoint edges[4][2] = {{{box.left, box.top}, {box.right, box.top}},
                                    {{box.left, box.bottom}, {box.right, box.bottom}},
                                    {{box.left, box.top}, {box.left, box.bottom}},
                                    {{box.right, box.top}, {box.right, box.bottom}}};
        int crossings = 0;
        CPoint x1, x2;
        for (const auto& edge : edges) {
            int x = 0, y = 0;
            if (IntersectSegments(m_ptAnchor1.x, m_ptAnchor1.y, m_ptAnchor2.x, m_ptAnchor2.y, edge[0].x, edge[0].y,
                                  edge[1].x, edge[1].y, x, y) != 1)
                continue;
            (crossings++ == 0 ? x1 : x2) = CPoint(x, y);
        }
        if (crossings == 2 && PointDistance(x2, m_ptAnchor1) < PointDistance(x1, m_ptAnchor1)) std::swap(x1, x2);
        moveTo(m_ptAnchor1);
        if (crossings == 2) {
            lineTo(x1);
            moveTo(x2);
        }
        lineTo(m_ptAnchor2);
        break;
    }
    case 1:
        moveTo(m_ptAnchor1);
        lineTo(m_ptApex);
        lineTo(m_ptAnchor2);
        break;
    case 2: {
        const CPoint v = screen(m_ptAnchor1);
        const CPoint s1 = screen(m_ptRay1);
        const CPoint s2 = screen(m_ptRay2);
        const int r = RoundClamp(m_nOffset / view.Scale());
        if (r < 2 || s1 == s2 || m_strText == "0") break;
        sink.Arc(Around(v, r), m_nArcSense ? s2 : s1, m_nArcSense ? s1 : s2);
        break;
    }
    case 3: {
        const CPoint a1 = screen(m_ptAnchor1);
        const CPoint a2 = screen(m_ptAnchor2);
        if (ShowsPartsAsLine()) {
            sink.MoveTo(a1.x, a1.y);
            sink.LineTo(a2.x, a2.y);
            break;
        }
        for (const SPartArc& arc : PartArcs(a1, a2, m_nOffset, m_nParts))
            if (arc.radius > 1 && arc.start != arc.end) sink.Arc(Around(arc.centre, arc.radius), arc.start, arc.end);
        break;
    }
    case 4: {
        bool first = true;
        for (const CPoint& p : m_lstPath) {
            if (first) {
                moveTo(p);
            } else {
                lineTo(p);
            }
            first = false;
        }
        break;
    }
    default: break;
    }
}

namespace {

// Lines and arcs onto a device context.
struct CDCSink {
    CDC* dc;
    void MoveTo(int x, int y) { dc->MoveTo(x, y); }
    void LineTo(int x, int y) { dc->LineTo(x, y); }
    void Arc(const CRect& box, const CPoint& start, const CPoint& end) {
        dc->Arc(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    }
};

struct CPlotSink {
    CPlotJob* job;
    void MoveTo(int x, int y) { job->MoveTo(x, y); }
    void LineTo(int x, int y) { job->LineTo(x, y); }
    void Arc(const CRect& box, const CPoint& start, const CPoint& end) {
        job->Arc(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    }
};

}  // namespace

void CTplLabel::Draw(CDC* dc, const CViewTransform& view) {
    if (!m_bShown || !dc) return;
    if (m_bDirty) Layout();
    const CPoint tl = view.ModelToScreen(CPoint(m_rcBounds.left, m_rcBounds.top));
    const CPoint br = view.ModelToScreen(CPoint(m_rcBounds.right, m_rcBounds.bottom));
    CRect onScreen(std::min(tl.x, br.x), std::min(tl.y, br.y), std::max(tl.x, br.x), std::max(tl.y, br.y));
    onScreen.InflateRect(1, 1);
    const CRect device(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    CRect clipped;
    if (!clipped.IntersectRect(onScreen, device)) return;

    m_dTextScale = 1.0;
    LOGFONT font;
    if (m_pStyle) m_pStyle->GetFont1(font);
    const double h = font.lfHeight / view.Scale();
    font.lfHeight = RoundClamp(h);
    CRect box = m_rcText;
    if (!g_TplSettings.textTrueSize) {
        const int minimum = dc->IsPrinting()
                                ? RoundClamp(g_TplSettings.textMinHeight / 100.0 * 10)
                                : RoundClamp(dc->GetDeviceCaps(LOGPIXELSY) * g_TplSettings.textMinHeight / 100.0 / 25.4);
        if (std::fabs(h) < minimum && h != 0.0) {
            m_dTextScale = minimum / std::fabs(h);
            font.lfHeight = font.lfHeight < 0 ? -minimum : minimum;
            box = ScaledBox(m_rcText, m_dTextScale);
        }
    }
    font.lfWidth = RoundClamp(font.lfWidth / view.Scale() * m_dTextScale);
    font.lfEscapement = font.lfOrientation = EscapementOf(TextOrientation(), font.lfEscapement);
    if (std::abs(font.lfHeight) < 1) font.lfHeight = font.lfHeight < 0 ? -1 : 1;

    CDCSink sink{dc};
    EmitLines(view, box, sink);

    CFont created;
    created.CreateFontIndirect(&font);
    CFont* old = dc->SelectObject(&created);
    const CPoint at = view.ModelToScreen(ReferenceCorner(box, TextOrientation()));
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(at.x, at.y, m_strText);
    dc->SetBkMode(mode);
    if (old) dc->SelectObject(old);
    created.DeleteObject();
}

void CTplLabel::Plot(CPlotJob* job, const CViewTransform& view) {
    if (!m_bShown || !job) return;
    if (m_bDirty) Layout();
    LOGFONT font;
    if (m_pStyle) m_pStyle->GetFont1(font);
    double h = std::fabs(static_cast<double>(font.lfHeight));
    if (!g_TplSettings.textTrueSize) {
        const double minimum = g_TplSettings.textMinHeight / 100.0 * job->GetUnitsPerMM() * view.Scale();
        h = std::max(h, minimum);
    }
    // Every character taken as wide as the text is high, counted in the
    // plotter's bytes.
    const double w = static_cast<double>(Utf8ToGbk(m_strText).size()) * h;
    const int hi = RoundClamp(h);
    const int wi = RoundClamp(w);
    CRect box = m_rcText;
    switch (TextOrientation()) {
    case 0: box = CRect(m_rcText.left, m_rcText.top, Plus({m_rcText.left, 0}, {wi, 0}).x, Plus({0, m_rcText.top}, {0, hi}).y); break;
    case 1: box = CRect(Minus({m_rcText.right, 0}, {wi, 0}).x, Minus({0, m_rcText.bottom}, {0, hi}).y, m_rcText.right, m_rcText.bottom); break;
    case 2: box = CRect(Minus({m_rcText.right, 0}, {hi, 0}).x, m_rcText.top, m_rcText.right, Plus({0, m_rcText.top}, {0, wi}).y); break;
    default: box = CRect(m_rcText.left, Minus({0, m_rcText.bottom}, {0, wi}).y, Plus({m_rcText.left, 0}, {hi, 0}).x, m_rcText.bottom); break;
    }
    font.lfEscapement = font.lfOrientation = EscapementOf(TextOrientation(), font.lfEscapement);
    CPlotSink sink{job};
    EmitLines(view, box, sink);
    font.lfHeight = std::abs(RoundClamp(h / view.Scale()));
    job->SetFont(font);
    job->SetPen(1, 0, 0.35, 3.0);
    const CPoint at = view.ModelToScreen(ReferenceCorner(box, TextOrientation()));
    job->TextOut(at.x, at.y, m_strText);
}

// ---- Owners of several labels ---------------------------------------------

int HitLabelsText(const std::vector<CTplLabel*>& labels, int x, int y, CTplLabel** hit) {
    for (CTplLabel* l : labels)
        if (l->HitText(x, y)) {
            if (hit) *hit = l;
            return 1;
        }
    return 0;
}

int HitLabelsNear(const std::vector<CTplLabel*>& labels, int x, int y, double tolerance, CTplLabel** hit,
                  double* distance) {
    for (CTplLabel* l : labels)
        if (l->PickDistance(x, y, tolerance, distance)) {
            if (hit) *hit = l;
            return 1;
        }
    return 0;
}

void DrawLabelsOf(const std::vector<CTplLabel*>& labels, CDC* dc, const CViewTransform& view) {
    for (CTplLabel* l : labels) l->Draw(dc, view);
}

void PlotLabelsOf(const std::vector<CTplLabel*>& labels, CPlotJob* job, const CViewTransform& view) {
    for (CTplLabel* l : labels) l->Plot(job, view);
}
