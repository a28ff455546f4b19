#include "legacy/entities/OldLabel.h"

#include "legacy/entities/OldPoint.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/LabelLayout.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/TextMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

LONG Clamp(long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

CPoint Shifted(const CPoint& p, const CSize& s) {
    return {Clamp(static_cast<long long>(p.x) + s.cx), Clamp(static_cast<long long>(p.y) + s.cy)};
}

// Halves of integer sums truncated toward zero, without overflow.
int Mid(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

}  // namespace

CSize MeasureOldText(LOGFONT font, const std::string& text) {
    CScreenDC dc;
    CFont f;
    f.CreateFontIndirect(&font);
    CFont* old = dc.SelectObject(&f);
    const int extra = dc.GetTextCharacterExtra();
    const CTextMetrics& metrics = GetScreenTextMetrics();
    long long width = 0;
    int height = 0;
    for (std::size_t i = 0; i < text.size();) {
        // One UTF-8 character: its lead byte and the continuation bytes after it.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        const CSize e = metrics.GetTextExtent(font, std::string_view(text).substr(i, n));
        width += e.cx + extra;
        height = std::max(height, static_cast<int>(e.cy));
        i += n;
    }
    if (extra < width) width -= extra;
    dc.SelectObject(old);
    return {static_cast<LONG>(std::min<long long>(width, 0x7FFFFFFF)), height};
}

COldLabel& COldLabel::operator=(const COldLabel& o) {
    if (this == &o) return *this;
    m_pStyle = o.m_pStyle;
    m_pOwner = o.m_pOwner;
    m_bLayoutDirty = o.m_bLayoutDirty;
    m_nKind = o.m_nKind;
    m_nPlacement = o.m_nPlacement;
    m_strText = o.m_strText;
    m_ptFirst = o.m_ptFirst;
    m_ptSecond = o.m_ptSecond;
    m_nDistance = o.m_nDistance;
    m_ptTextOffset = o.m_ptTextOffset;
    m_nDivisions = o.m_nDivisions;
    m_nDirection = o.m_nDirection;
    m_rcBounds = o.m_rcBounds;
    m_rcText = o.m_rcText;
    m_dA1 = o.m_dA1;
    m_dB1 = o.m_dB1;
    m_dA2 = o.m_dA2;
    m_dB2 = o.m_dB2;
    m_ptAnchor = o.m_ptAnchor;
    m_ptArm1 = o.m_ptArm1;
    m_ptArm2 = o.m_ptArm2;
    m_bShown = o.m_bShown;
    return *this;
}

void COldLabel::Assign(COldLabel other) {
    COldStyle* style = m_pStyle;
    COldElement* owner = m_pOwner;
    *this = other;
    m_pStyle = style;
    m_pOwner = owner;
}

void COldLabel::Init(int kind, COldStyle* style, COldElement* owner) {
    m_pStyle = style;
    m_pOwner = owner;
    m_nKind = kind;
    m_nDistance = Clamp(10LL * (style ? style->GetScale() : 0));
    if (kind != kRatio) m_nPlacement = 0;
}

void COldLabel::InitLeader(COldStyle* style, COldElement* owner) {
    Init(kLeader, style, owner);
    const double a = OldRadians(60.0);
    m_dA1 = 1.0;
    m_dB1 = -1.0;
    m_dA2 = std::sin(a);
    m_dB2 = -std::cos(a);
}

int COldLabel::Load(CArchive& ar) {
    ar >> m_nKind >> m_nPlacement >> m_nDistance >> m_ptTextOffset.x >> m_ptTextOffset.y >> m_nDivisions;
    ar >> m_dA1 >> m_dB1 >> m_dA2 >> m_dB2 >> m_bShown;
    return 1;
}

int COldLabel::Store(CArchive& ar) const {
    ar << m_nKind << m_nPlacement << m_nDistance << m_ptTextOffset.x << m_ptTextOffset.y << m_nDivisions;
    ar << m_dA1 << m_dB1 << m_dA2 << m_dB2 << m_bShown;
    return 1;
}

CSize COldLabel::SideShift(const CPoint& e, const CPoint& f, int distance) { return LabelSideShift(e, f, distance); }

CSize COldLabel::MeasureText() const {
    LOGFONT font;
    if (m_pStyle) m_pStyle->GetFont1(font);
    if (font.lfHeight == 0) font.lfHeight = 1;
    return MeasureOldText(font, m_strText);
}

void COldLabel::PlaceText(int x, int y) const {
    const CSize s = MeasureText();
    const long long X = static_cast<long long>(x) + m_ptTextOffset.x;
    const long long Y = static_cast<long long>(y) + m_ptTextOffset.y;
    if (m_nPlacement == 0 || m_nPlacement == 1) {
        const long long l = X - s.cx / 2, t = Y - s.cy / 2;
        m_rcText = CRect(Clamp(l), Clamp(t), Clamp(l + s.cx), Clamp(t + s.cy));
    } else if (m_nPlacement == 2 || m_nPlacement == 3) {
        // The bottom lies a whole text width below the anchor, as the format has it.
        const long long l = X - s.cy / 2, t = Y - s.cx / 2;
        m_rcText = CRect(Clamp(l), Clamp(t), Clamp(l + s.cy), Clamp(Y + s.cx));
    }
}

void COldLabel::Layout() const {
    const COldElement* owner = m_pOwner;
    auto resolvePlacement = [this] {
        if (m_nPlacement == 4) m_nPlacement = m_ptFirst.x == m_ptSecond.x ? 3 : 0;
    };
    switch (m_nKind) {
    case kLength:
    case kLeader: {
        CPoint e, f;
        std::string text;
        if (owner) owner->GetLabelLengthText(this, text, e, f);
        m_strText = text;
        const CSize shift = SideShift(e, f, m_nDistance);
        m_ptFirst = Shifted(e, shift);
        m_ptSecond = Shifted(f, shift);
        resolvePlacement();
        CPoint at(Mid(m_ptFirst.x, m_ptSecond.x), Mid(m_ptFirst.y, m_ptSecond.y));
        if (m_nKind == kLeader) {
            const double c1 = -(m_dA1 * m_ptFirst.x + m_dB1 * m_ptFirst.y);
            const double c2 = -(m_dA2 * m_ptSecond.x + m_dB2 * m_ptSecond.y);
            int x = 0, y = 0;
            if (IntersectLines(m_dA1, m_dB1, c1, m_dA2, m_dB2, c2, x, y) == 1) at = CPoint(x, y);
            m_ptAnchor = at;
        }
        PlaceText(at.x, at.y);
        break;
    }
    case kAngle: {
        CPoint centre, arm1, arm2;
        std::string text;
        int direction = 0;
        if (owner) direction = owner->GetLabelAngleText(this, text, centre, arm1, arm2);
        m_strText = text;
        m_ptFirst = centre;
        m_ptArm1 = arm1;
        m_ptArm2 = arm2;
        m_nDirection = direction;
        m_nPlacement = 0;
        const int m = std::min(PointDistance(centre.x, centre.y, arm1.x, arm1.y),
                               PointDistance(centre.x, centre.y, arm2.x, arm2.y));
        m_nDistance = LabelAngleRadius(m_nDistance, m, m_pStyle ? m_pStyle->GetScale() : 0);
        const double mu = LabelMiddleAngle(GetLineAngle(centre, arm1), GetLineAngle(centre, arm2), direction);
        const CPoint at = AddClamped(centre, static_cast<double>(RoundClamp(std::cos(mu) * m_nDistance)),
                                     static_cast<double>(RoundClamp(std::sin(mu) * m_nDistance)));
        PlaceText(at.x, at.y);
        break;
    }
    case kRatio: {
        CPoint e, f;
        int count = 0;
        if (owner) owner->GetLabelRatioGeometry(this, count, e, f);
        m_nDivisions = count;
        const CSize shift = SideShift(e, f, m_nDistance);
        m_ptFirst = Shifted(e, shift);
        m_ptSecond = Shifted(f, shift);
        break;
    }
    case kCurveLength: {
        CPointList poly;
        std::string text;
        if (owner) owner->GetLabelCurveText(this, text, poly);
        m_strText = text;
        if (poly.IsEmpty()) break;
        const CSize shift = SideShift(poly.GetHead(), poly.GetTail(), m_nDistance);
        CPointList moved;
        for (const CPoint& p : poly) moved.AddTail(Shifted(p, shift));
        m_ptFirst = moved.GetHead();
        m_ptSecond = moved.GetTail();
        resolvePlacement();
        // A midpoint not found places the text at the shifted stretch's start.
        CPoint mid = moved.GetHead();
        if (!PointAtDistanceOnOpen(m_pStyle ? m_pStyle->GetScale() : 1, moved, mid.x, mid.y,
                                   static_cast<double>(PolylineLength(moved)) / 2.0, mid))
            mid = moved.GetHead();
        PlaceText(mid.x, mid.y);
        break;
    }
    default: break;
    }
    m_bLayoutDirty = 0;
    m_rcBounds = ComputeBounds();
}

CRect COldLabel::GetBounds() const {
    if (!m_bShown) return {};
    if (m_bLayoutDirty) Layout();
    return ComputeBounds();
}

CRect COldLabel::ComputeBounds() const {
    CRect r;
    if (!m_bShown) return r;
    if (!m_strText.empty()) r.UnionRect(r, m_rcText);
    switch (m_nKind) {
    case kLength: r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y)); break;
    case kLeader:
        r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y));
        r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptAnchor.x, m_ptAnchor.y));
        break;
    case kAngle: {
        const CPoint c = m_ptFirst;
        const long long d = m_nDistance;
        const CRect sq(Clamp(c.x - d), Clamp(c.y - d), Clamp(c.x + d), Clamp(c.y + d));
        const CPoint& s = m_nDirection ? m_ptArm1 : m_ptArm2;
        const CPoint& e = m_nDirection ? m_ptArm2 : m_ptArm1;
        r.UnionRect(r, ArcBoundingRect(sq.left, sq.top, sq.right, sq.bottom, s.x, s.y, e.x, e.y));
        break;
    }
    case kRatio: {
        const int n = m_nDivisions;
        if (n <= 0) break;
        const CPoint S = m_nDistance >= 0 ? m_ptFirst : m_ptSecond;
        const CPoint T = m_nDistance >= 0 ? m_ptSecond : m_ptFirst;
        const double dx = static_cast<double>(T.x) - S.x, dy = static_cast<double>(T.y) - S.y;
        const double w = std::sqrt(dx * dx + dy * dy) / n / 2 / std::sin(0.8726646259972223);
        const int radius = RoundClamp(w);
        const double c40 = std::cos(0.6981317007977778), s40 = std::sin(0.6981317007977778);
        const double ox = dx * c40 - dy * s40, oy = dx * s40 + dy * c40;
        const double ol = std::sqrt(ox * ox + oy * oy);
        const CSize o = ol > 0.0 ? CSize(RoundClamp(ox / ol * w), RoundClamp(oy / ol * w)) : CSize();
        auto at = [&](int i) {
            return i == 0 ? S : AddClamped(S, static_cast<double>(RoundClamp(dx / n * i)),
                                           static_cast<double>(RoundClamp(dy / n * i)));
        };
        auto arc = [&](int i) {
            const CPoint from = at(i - 1), to = at(i);
            const CPoint c = Shifted(from, o);
            r.UnionRect(r, ArcBoundingRect(Clamp(static_cast<long long>(c.x) - radius),
                                           Clamp(static_cast<long long>(c.y) - radius),
                                           Clamp(static_cast<long long>(c.x) + radius),
                                           Clamp(static_cast<long long>(c.y) + radius), to.x, to.y, from.x, from.y));
        };
        if (n <= kOldMaxLabelPartArcs) {
            for (int i = 1; i <= n; ++i) arc(i);
        } else {
            // The arcs are translates along the stretch: the first and the last
            // bound them all (up to a unit of rounding), and a damaged count
            // cannot walk billions of them.
            arc(1);
            arc(n);
        }
        break;
    }
    case kCurveLength: {
        CPointList poly;
        std::string text;
        if (m_pOwner) m_pOwner->GetLabelCurveText(this, text, poly);
        if (poly.IsEmpty()) break;
        const CPoint head = poly.GetHead();
        const CSize d(Clamp(static_cast<long long>(m_ptFirst.x) - head.x),
                      Clamp(static_cast<long long>(m_ptFirst.y) - head.y));
        CPointList moved;
        for (const CPoint& p : poly) moved.AddTail(Shifted(p, d));
        r.UnionRect(r, PointListExtent(moved));
        break;
    }
    default: break;
    }
    return r;
}
