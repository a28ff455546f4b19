/*
 * Lays out, draws, picks and edits the annotation a construction point carries. Layout asks the
 * owner for text and geometry, moves the measured stretch sideways by m_nDistance, places the text
 * and keeps the results in mutable members. Bounds, hit tests and Draw run Layout first when
 * m_bLayoutDirty is set and then work from those members, while the editing setters change the
 * inputs and set the flag again. A curve's points are not kept: they are fetched from the owner
 * again and moved onto m_ptFirst, so that end must be laid out first. Draw also leaves its text
 * scale behind for the hit tests. The free functions at the end turn a text box in model units
 * into a screen font, a start corner and a broken line.
 */
#include "legacy/entities/OldLabel.h"

#include "legacy/entities/OldPoint.h"
#include "legacy/style/OldDimension.h"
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
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Coordinates saturate at the int limits instead of wrapping, so 2147483647 + 10 stays 2147483647.
// The sum must reach this as a long long, or it has overflowed already.
LONG Clamp(long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

CPoint Shifted(const CPoint& p, const CSize& s) {
    return {Clamp(static_cast<long long>(p.x) + s.cx), Clamp(static_cast<long long>(p.y) + s.cy)};
}

// Halves of integer sums truncated toward zero, without overflow.
int Mid(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

}  // namespace

// Adds up the extents of the single characters, so the width can differ from that of the whole
// string drawn at once. The height is that of the tallest character, and 0 for an empty text.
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
        // The view is cut without copying; n stops at the end of the text, so a character cut
        // short there is still measured.
        const CSize e = metrics.GetTextExtent(font, std::string_view(text).substr(i, n));
        width += e.cx + extra;
        height = std::max(height, static_cast<int>(e.cy));
        i += n;
    }
    // The loop adds the extra after the last character too, and this takes it back: widths 5, 6
    // and 7 with an extra of 2 sum to 24 and give 22. For an empty text with an extra of 0 or more
    // the test fails and the width stays 0.
    if (extra < width) width -= extra;
    // The old font goes back before f is destroyed, since GDI must not delete a font that is still
    // selected.
    dc.SelectObject(old);
    return {static_cast<LONG>(std::min<long long>(width, 0x7FFFFFFF)), height};
}

// The copy constructor goes through here as well, so a field added to the class must be added to
// this list or copies silently lose it. Style and owner are copied as plain pointers: both labels
// then refer to the same ones. m_dTextScale is left out, as it belongs to a drawing of this label.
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
    // The cached layout came over together with its dirty flag. After a copy from a clean label
    // this one is clean too, holding text and ends from the other owner's geometry until
    // ResetLayout is called.
    m_pStyle = style;
    m_pOwner = owner;
}

// Leaves the dirty flag alone; a new label starts with it set.
void COldLabel::Init(int kind, COldStyle* style, COldElement* owner) {
    m_pStyle = style;
    m_pOwner = owner;
    m_nKind = kind;
    // The 10LL makes the product 64 bits wide before it is clamped. A scale of 100 gives 1000, and
    // no style gives 0.
    m_nDistance = Clamp(10LL * (style ? style->GetScale() : 0));
    if (kind != kRatio) m_nPlacement = 0;
}

// The coefficients are those of lines a*x + b*y + c = 0. (1, -1) runs along (1, 1), and (sin a,
// -cos a) runs along (cos a, sin a), so the two are not parallel and have a crossing. The c of
// each is not kept, because Layout derives it from the ends.
void COldLabel::InitLeader(COldStyle* style, COldElement* owner) {
    Init(kLeader, style, owner);
    const double a = OldRadians(60.0);
    m_dA1 = 1.0;
    m_dB1 = -1.0;
    m_dA2 = std::sin(a);
    m_dB2 = -std::cos(a);
}

// The order of the fields is the stored format and must match Store. Text, ends and rectangles are
// not in the archive; they come from the next Layout.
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
    if (m_pStyle) m_pStyle->GetLabelFont(font);
    // GDI takes a height of 0 as a request for a default size, which would make the extent
    // unrelated to the style.
    if (font.lfHeight == 0) font.lfHeight = 1;
    return MeasureOldText(font, m_strText);
}

// (x, y) is where the text's centre goes before the user's offset is added. The sums are made in
// 64 bits and clamped last.
void COldLabel::PlaceText(int x, int y) const {
    const CSize s = MeasureText();
    const long long X = static_cast<long long>(x) + m_ptTextOffset.x;
    const long long Y = static_cast<long long>(y) + m_ptTextOffset.y;
    // Level text: an extent of 40 by 10 at (100, 50) gives the box 80 to 120 by 45 to 55. On end,
    // the same text gives 95 to 105 across and 30 to 90 down. Any other placement leaves m_rcText
    // as it was, so an undecided 4 has to be resolved before this is called.
    if (m_nPlacement == 0 || m_nPlacement == 1) {
        const long long l = X - s.cx / 2, t = Y - s.cy / 2;
        m_rcText = CRect(Clamp(l), Clamp(t), Clamp(l + s.cx), Clamp(t + s.cy));
    } else if (m_nPlacement == 2 || m_nPlacement == 3) {
        // The bottom lies a whole text width below the anchor, as the format has it.
        const long long l = X - s.cy / 2, t = Y - s.cx / 2;
        m_rcText = CRect(Clamp(l), Clamp(t), Clamp(l + s.cy), Clamp(Y + s.cx));
    }
}

// Const for its callers, yet it rewrites the cached members, among them the placement, the radius
// of an angle and the number of parts.
void COldLabel::Layout() const {
    const COldElement* owner = m_pOwner;
    auto resolvePlacement = [this] {
        // 4 means not decided yet. A stretch with equal x, such as (50, 10) to (50, 90), takes 3,
        // and others take 0. The choice is written back, so it persists when the stretch later
        // turns, and Store saves it.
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
            // c is chosen so that the line passes through its end: (1, -1) through (10, 4) gives c
            // = -6, as 10 - 4 - 6 = 0.
            const double c1 = -(m_dA1 * m_ptFirst.x + m_dB1 * m_ptFirst.y);
            const double c2 = -(m_dA2 * m_ptSecond.x + m_dB2 * m_ptSecond.y);
            int x = 0, y = 0;
            // Lines without a single crossing leave the anchor at the middle of the stretch.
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
        // For an angle m_ptFirst holds the vertex; m_ptSecond is not touched.
        m_ptFirst = centre;
        m_ptArm1 = arm1;
        m_ptArm2 = arm2;
        m_nDirection = direction;
        m_nPlacement = 0;
        const int m = std::min(PointDistance(centre.x, centre.y, arm1.x, arm1.y),
                               PointDistance(centre.x, centre.y, arm2.x, arm2.y));
        // The adjusted radius replaces the distance, so the next layout starts from this result
        // and not from the value first set.
        m_nDistance = LabelAngleRadius(m_nDistance, m, m_pStyle ? m_pStyle->GetScale() : 0);
        const double mu = LabelMiddleAngle(GetLineAngle(centre, arm1), GetLineAngle(centre, arm2), direction);
        // The offset from the centre is rounded by itself before the addition, so the text keeps
        // its place relative to the centre wherever that lies.
        const CPoint at = AddClamped(centre, static_cast<double>(RoundClamp(std::cos(mu) * m_nDistance)),
                                     static_cast<double>(RoundClamp(std::sin(mu) * m_nDistance)));
        PlaceText(at.x, at.y);
        break;
    }
    case kRatio: {
        CPoint e, f;
        int count = 0;
        if (owner) owner->GetLabelRatioGeometry(this, count, e, f);
        // The owner's count replaces whatever was loaded or copied.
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
        // Leaves the switch but not the method: ends and text box keep their former values, and
        // the layout still counts as clean.
        if (poly.IsEmpty()) break;
        // The shift comes from the chord between first and last point. The whole curve is moved by
        // it and keeps its shape; it is not a parallel curve.
        const CSize shift = SideShift(poly.GetHead(), poly.GetTail(), m_nDistance);
        CPointList moved;
        for (const CPoint& p : poly) moved.AddTail(Shifted(p, shift));
        m_ptFirst = moved.GetHead();
        m_ptSecond = moved.GetTail();
        resolvePlacement();
        // A midpoint not found places the text at the shifted stretch's start.
        CPoint mid = moved.GetHead();
        // The text goes halfway along the curve itself, not to the middle of its chord; halving as
        // a double keeps the half unit of an odd length.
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
    // Worked out from the cached parts again instead of returning m_rcBounds: SetShown does not
    // mark the layout dirty, so the stored rectangle may date from when the label was hidden.
    return ComputeBounds();
}

CRect COldLabel::ComputeBounds() const {
    CRect r;
    if (!m_bShown) return r;
    // UnionRect ignores an empty rectangle, so the first part that has an area sets r.
    if (!m_strText.empty()) r.UnionRect(r, m_rcText);
    switch (m_nKind) {
    case kLength: r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y)); break;
    case kLeader:
        r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y));
        // Both rectangles together hold the two ends and the anchor, so the line from the anchor
        // to the second end is covered as well.
        r.UnionRect(r, RectFromPoints(m_ptFirst.x, m_ptFirst.y, m_ptAnchor.x, m_ptAnchor.y));
        break;
    case kAngle: {
        const CPoint c = m_ptFirst;
        const long long d = m_nDistance;
        const CRect sq(Clamp(c.x - d), Clamp(c.y - d), Clamp(c.x + d), Clamp(c.y + d));
        // The direction decides which arm the arc starts at, and with it which side of the angle
        // it covers. Draw makes the same choice, and the two must agree or the arc leaves its
        // bounds.
        const CPoint& s = m_nDirection ? m_ptArm1 : m_ptArm2;
        const CPoint& e = m_nDirection ? m_ptArm2 : m_ptArm1;
        r.UnionRect(r, ArcBoundingRect(sq.left, sq.top, sq.right, sq.bottom, s.x, s.y, e.x, e.y));
        break;
    }
    case kRatio: {
        const int n = m_nDivisions;
        if (n <= 0) break;
        // The arcs are translates along the stretch: past the bound the first
        // and the last bound them all (up to a unit of rounding), and a
        // damaged count cannot walk billions of them.
        std::vector<SPartArc> arcs = n <= kOldMaxLabelPartArcs ? PartArcs(1, n) : PartArcs(1, 1);
        // With 5000 parts this unites arcs 1 and 5000.
        if (n > kOldMaxLabelPartArcs) arcs.push_back(PartArcs(n, n).front());
        for (const SPartArc& arc : arcs) {
            const CPoint& c = arc.centre;
            // Widened so that the centre minus or plus the radius cannot overflow before Clamp.
            const long long radius = arc.radius;
            r.UnionRect(r, ArcBoundingRect(Clamp(c.x - radius), Clamp(c.y - radius), Clamp(c.x + radius),
                                           Clamp(c.y + radius), arc.to.x, arc.to.y, arc.from.x, arc.from.y));
        }
        break;
    }
    case kCurveLength: {
        const CPointList moved = ShiftedCurve();
        if (!moved.IsEmpty()) r.UnionRect(r, PointListExtent(moved));
        break;
    }
    default: break;
    }
    return r;
}

// Divides the stretch into m_nDivisions equal parts and gives those asked for. A range outside 1
// to that count yields an empty list, which is how Draw passes a count of 0 without a check.
std::vector<COldLabel::SPartArc> COldLabel::PartArcs(int first, int last) const {
    std::vector<SPartArc> arcs;
    const int n = m_nDivisions;
    if (n <= 0 || first < 1 || last > n || first > last) return arcs;
    // A negative distance swaps the ends. The centres are turned off the stretch in a fixed sense,
    // so walking it the other way puts them on the other side, and the parts then count from
    // m_ptSecond.
    const CPoint S = m_nDistance >= 0 ? m_ptFirst : m_ptSecond;
    const CPoint T = m_nDistance >= 0 ? m_ptSecond : m_ptFirst;
    const double dx = static_cast<double>(T.x) - S.x, dy = static_cast<double>(T.y) - S.y;
    // Each part bridged by an arc of 100 degrees whose centre stands 40
    // degrees off the stretch.
    const double w = std::sqrt(dx * dx + dy * dy) / n / 2 / std::sin(0.8726646259972223);
    // For a stretch of 300 in 3 parts, w is 100 / 2 / 0.766 = 65.27 and the radius 65. From (0, 0)
    // to (300, 0) the offset o is (50, 42), so the first centre is as far from (0, 0) as from
    // (100, 0).
    const int radius = RoundClamp(w);
    const double c40 = std::cos(0.6981317007977778), s40 = std::sin(0.6981317007977778);
    const double ox = dx * c40 - dy * s40, oy = dx * s40 + dy * c40;
    const double ol = std::sqrt(ox * ox + oy * oy);
    // Ends that coincide have no direction; the zero offset avoids dividing by 0.
    const CSize o = ol > 0.0 ? CSize(RoundClamp(ox / ol * w), RoundClamp(oy / ol * w)) : CSize();
    // Each division is taken from S and not from the one before, so rounding does not add up: 100
    // in three parts gives 33, 67 and 100.
    auto at = [&](int i) {
        return i == 0 ? S : AddClamped(S, static_cast<double>(RoundClamp(dx / n * i)),
                                       static_cast<double>(RoundClamp(dy / n * i)));
    };
    // A long long counter can step past a last of INT_MAX.
    for (long long i = first; i <= last; ++i) {
        const CPoint from = at(static_cast<int>(i - 1));
        arcs.push_back({Shifted(from, o), radius, from, at(static_cast<int>(i))});
    }
    return arcs;
}

// With the owner's head at (10, 20) and m_ptFirst at (10, 5), every point moves by (0, -15). An
// owner without a curve gives an empty list, which callers have to expect.
CPointList COldLabel::ShiftedCurve() const {
    CPointList poly, moved;
    std::string text;
    if (m_pOwner) m_pOwner->GetLabelCurveText(this, text, poly);
    if (poly.IsEmpty()) return moved;
    const CPoint head = poly.GetHead();
    const CSize d(Clamp(static_cast<long long>(m_ptFirst.x) - head.x), Clamp(static_cast<long long>(m_ptFirst.y) - head.y));
    for (const CPoint& p : poly) moved.AddTail(Shifted(p, d));
    return moved;
}

// ---- Picking, drawing and editing.

namespace {

// The text box grown about its centre by a factor.
CRect GrownBox(const CRect& box, double scale) {
    // Growing goes through a rounded centre and rounded halves, which would alter a box of odd
    // width even at scale 1.
    if (scale == 1.0) return box;
    const CPoint c = box.CenterPoint();
    const int hw = RoundClamp(box.Width() / 2.0 * scale);
    const int hh = RoundClamp(box.Height() / 2.0 * scale);
    return {Clamp(static_cast<long long>(c.x) - hw), Clamp(static_cast<long long>(c.y) - hh),
            Clamp(static_cast<long long>(c.x) + hw), Clamp(static_cast<long long>(c.y) + hh)};
}

// The right and bottom edges count as inside, unlike in PtInRect.
int Inside(const CRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// The nearer of a candidate distance and the best so far.
void Nearer(double d, double& best) {
    if (d < best) best = d;
}

// DBL_MAX serves as an unlimited tolerance and also as the answer for no result, which Nearer then
// ignores.
double SegmentDistance(const CPoint& a, const CPoint& b, int x, int y) {
    CPoint at;
    double d = 0.0;
    return NearestPointOnSegment(a.x, a.y, b.x, b.y, DBL_MAX, x, y, at, d) ? d : DBL_MAX;
}

// The smaller way round, from 0 to pi: angles 3 and -3 differ by 6, which gives 2 * pi - 6, about
// 0.28.
double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2.0 * M_PI);
    return d > M_PI ? 2.0 * M_PI - d : d;
}

}  // namespace

int COldLabel::HitTest(int x, int y) const {
    if (!m_bShown || m_nKind == kRatio) return 0;
    if (m_bLayoutDirty) Layout();
    if (m_strText.empty()) return 0;
    // The scale is 1 until the first Draw, so before that the plain model box is tested.
    return Inside(GrownBox(m_rcText, m_dTextScale), x, y);
}

int COldLabel::HitTestNear(int x, int y, double tolerance, double* distance) const {
    if (!m_bShown) return 0;
    if (m_bLayoutDirty) Layout();
    double best = DBL_MAX;
    if (m_nKind != kRatio && !m_strText.empty() && Inside(GrownBox(m_rcText, m_dTextScale), x, y)) best = 0.0;
    switch (m_nKind) {
    case kLength:
    // A ratio label is picked along its straight stretch, not along the arcs drawn over it.
    case kRatio: Nearer(SegmentDistance(m_ptFirst, m_ptSecond, x, y), best); break;
    case kLeader:
        Nearer(SegmentDistance(m_ptFirst, m_ptAnchor, x, y), best);
        Nearer(SegmentDistance(m_ptAnchor, m_ptSecond, x, y), best);
        break;
    case kAngle: {
        // On the arc between the arms (through the middle angle), else at its nearer end.
        const CPoint c = m_ptFirst;
        const double a1 = GetLineAngle(c, m_ptArm1), a2 = GetLineAngle(c, m_ptArm2);
        const double mu = LabelMiddleAngle(a1, a2, m_nDirection);
        // Half the opening, so the arc covers mu minus half to mu plus half. With mu and half both
        // at 45 degrees and a radius of 100, the offset (60, 80) lies within the opening at
        // distance 0. The small allowance below keeps points exactly on an arm from dropping out
        // by rounding.
        const double half = AngleGap(mu, a1);
        const double px = static_cast<double>(x) - c.x, py = static_cast<double>(y) - c.y;
        const double r = m_nDistance;
        if (px != 0.0 || py != 0.0) {
            const double a = std::atan2(py, px);
            if (AngleGap(a, mu) <= half + 1e-12) Nearer(std::fabs(std::hypot(px, py) - r), best);
        }
        for (const double end : {a1, a2})
            Nearer(std::hypot(px - r * std::cos(end), py - r * std::sin(end)), best);
        break;
    }
    case kCurveLength: {
        const CPointList moved = ShiftedCurve();
        CPoint at;
        double d = 0.0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        // A single point has no segment to search, so it is measured as a segment of no length.
        if (moved.GetCount() == 1) Nearer(SegmentDistance(moved.GetHead(), moved.GetHead(), x, y), best);
        else if (LocateOnPolyline(moved, tolerance, x, y, at, d, s, v, e)) Nearer(d, best);
        break;
    }
    default: break;
    }
    // Written as a negation so that a tolerance that is not a number also misses. The caller's
    // distance is written on a hit and left alone otherwise.
    if (!(best <= tolerance)) return 0;
    if (distance) *distance = best;
    return 1;
}

int COldLabel::HitLeaderAnchor(int x, int y, double tolerance, double* distance) const {
    if (!m_bShown || m_nKind != kLeader) return 0;
    if (m_bLayoutDirty) Layout();
    const double d = std::hypot(static_cast<double>(x) - m_ptAnchor.x, static_cast<double>(y) - m_ptAnchor.y);
    if (!(d <= tolerance)) return 0;
    if (distance) *distance = d;
    return 1;
}

void COldLabel::Draw(CDC* dc, const CViewTransform& view) const {
    if (!m_bShown || !dc) return;
    if (m_bLayoutDirty) Layout();
    const COldScreenText text = OldScreenText(m_pStyle, dc, view, m_rcText, m_nPlacement);
    // Kept so that HitTest and HitTestNear accept the text at the size it has on the screen.
    m_dTextScale = text.scale;
    auto line = [&](const CPoint& a, const CPoint& b) {
        dc->MoveTo(view.ModelToScreen(a));
        dc->LineTo(view.ModelToScreen(b));
    };
    auto arc = [&](const CPoint& c, long long radius, const CPoint& start, const CPoint& end) {
        const CPoint sc = view.ModelToScreen(c);
        // The view's scale is in model units per pixel: a radius of 500 at scale 10 becomes 50
        // pixels.
        const int r = RoundClamp(static_cast<double>(radius) / view.Scale());
        const CPoint s = view.ModelToScreen(start), e = view.ModelToScreen(end);
        // GDI draws a full ellipse when start and end coincide, so an arc that has shrunk to one
        // pixel is left out.
        if (r < 1 || s == e) return;
        dc->Arc(sc.x - r, sc.y - r, sc.x + r, sc.y + r, s.x, s.y, e.x, e.y);
    };
    switch (m_nKind) {
    case kLength:
        for (const auto& [from, to] : OldBrokenLine(m_ptFirst, m_ptSecond, text.box)) line(from, to);
        break;
    case kLeader:
        line(m_ptFirst, m_ptAnchor);
        line(m_ptAnchor, m_ptSecond);
        break;
    case kAngle:
        // The arms are swapped by the direction just as in ComputeBounds.
        arc(m_ptFirst, m_nDistance, m_nDirection ? m_ptArm1 : m_ptArm2, m_nDirection ? m_ptArm2 : m_ptArm1);
        break;
    case kRatio:
        if (m_nDivisions > kOldMaxLabelPartArcs) {
            // Too many parts to bridge: the stretch stands for them.
            line(m_ptFirst, m_ptSecond);
        } else {
            for (const SPartArc& a : PartArcs(1, m_nDivisions)) arc(a.centre, a.radius, a.to, a.from);
        }
        break;
    case kCurveLength: {
        std::vector<CPoint> screen;
        for (const CPoint& p : ShiftedCurve()) screen.push_back(view.ModelToScreen(p));
        if (screen.size() >= 2) dc->Polyline(screen.data(), static_cast<int>(screen.size()));
        break;
    }
    default: break;
    }
    if (m_nKind == kRatio || m_strText.empty()) return;
    CFont font;
    LOGFONT lf = text.font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    // A transparent background keeps the text's cell from painting over the lines drawn before it.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const CPoint at = view.ModelToScreen(OldTextCorner(text.box, m_nPlacement));
    dc->TextOut(at.x, at.y, m_strText);
    // Mode and font go back to the caller's before the local font is destroyed.
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

// The rectangle is moved along with the offset so that GetTextRect is already right before the
// next layout.
void COldLabel::MoveTextBy(int dx, int dy) {
    m_ptTextOffset = Shifted(m_ptTextOffset, CSize(dx, dy));
    const CPoint tl = Shifted({m_rcText.left, m_rcText.top}, CSize(dx, dy));
    const CPoint br = Shifted({m_rcText.right, m_rcText.bottom}, CSize(dx, dy));
    m_rcText = CRect(tl.x, tl.y, br.x, br.y);
    m_bLayoutDirty = 1;
}

// Measures from the owner's own geometry and not from the laid-out ends, which already contain the
// old distance.
void COldLabel::SetDistanceThrough(int x, int y) {
    CPoint e, f;
    std::string text;
    m_bLayoutDirty = 1;
    if (!m_pOwner) return;
    switch (m_nKind) {
    case kLength:
    case kLeader: m_pOwner->GetLabelLengthText(this, text, e, f); break;
    case kRatio: {
        int count = 0;
        m_pOwner->GetLabelRatioGeometry(this, count, e, f);
        break;
    }
    case kCurveLength: {
        CPointList poly;
        m_pOwner->GetLabelCurveText(this, text, poly);
        if (poly.IsEmpty()) return;
        e = poly.GetHead();
        f = poly.GetTail();
        break;
    }
    case kAngle: {
        CPoint arm1, arm2;
        m_pOwner->GetLabelAngleText(this, text, e, arm1, arm2);
        // An angle's distance is a radius and has no sign. The next layout still passes it through
        // LabelAngleRadius, so the label may end up with another one.
        m_nDistance = RoundClamp(std::hypot(static_cast<double>(x) - e.x, static_cast<double>(y) - e.y));
        return;
    }
    default: return;
    }
    // Signed along the normal (dy, -dx) the sideways shift takes for a
    // distance of 0 or more; a stretch without length keeps its distance.
    const double dx = static_cast<double>(f.x) - e.x, dy = static_cast<double>(f.y) - e.y;
    const double length = std::hypot(dx, dy);
    if (length < 1.0) return;
    // For a stretch from (0, 0) to (100, 0), the point (30, -20) gives (0 + 2000) / 100 = 20, and
    // (30, 20) gives -20.
    m_nDistance = RoundClamp(((static_cast<double>(x) - e.x) * dy - (static_cast<double>(y) - e.y) * dx) / length);
}

void COldLabel::SetLeaderLines(int x1, int y1, int x2, int y2) {
    // The lines start at the shifted ends, so these must be current. The c received below is
    // dropped, as Layout derives its own.
    if (m_bLayoutDirty) Layout();
    double c = 0.0;
    GetLineCoefficients(m_ptFirst, CPoint(x1, y1), m_dA1, m_dB1, c);
    GetLineCoefficients(m_ptSecond, CPoint(x2, y2), m_dA2, m_dB2, c);
    m_bLayoutDirty = 1;
}

void COldLabel::ToggleLeader() {
    if (m_nKind == kLength) {
        m_nKind = kLeader;
        // Four zeros mark a label that never had leader lines. Switching back to a plain length
        // keeps the coefficients, so the user's lines return with the next toggle.
        if (m_dA1 == 0.0 && m_dB1 == 0.0 && m_dA2 == 0.0 && m_dB2 == 0.0) {
            const double a = OldRadians(60.0);
            m_dA1 = 1.0;
            m_dB1 = -1.0;
            m_dA2 = std::sin(a);
            m_dB2 = -std::cos(a);
        }
    } else if (m_nKind == kLeader) {
        m_nKind = kLength;
    }
    m_bLayoutDirty = 1;
}

// ---- Label texts on the screen.

int OldTextEscapement(int placement) {
    // GDI turns counterclockwise in tenths of a degree: 900 reads upwards and 2700 downwards.
    switch (placement) {
    case 1: return 1800;
    case 2: return 2700;
    case 3: return 900;
    default: return 0;
    }
}

CPoint OldTextCorner(const CRect& box, int placement) {
    // TextOut starts at the text's own top left corner, which turns with the text: read upwards,
    // it lies at the bottom left of the box.
    switch (placement) {
    case 1: return {box.right, box.bottom};
    case 2: return {box.right, box.top};
    case 3: return {box.left, box.bottom};
    default: return {box.left, box.top};
    }
}

COldScreenText OldScreenText(const COldStyle* style, const CDC* dc, const CViewTransform& view, const CRect& box,
                             int placement) {
    COldScreenText out;
    out.box = box;
    if (style) style->GetLabelFont(out.font);
    const double k = view.Scale();
    const double h = out.font.lfHeight / k;
    out.font.lfHeight = RoundClamp(h);
    if (!kOldFixedTextSize && dc) {
        const double least = kOldMinLabelHeight / 100.0;
        const int m = dc->IsPrinting() ? RoundClamp(least * 10) : RoundClamp(dc->GetDeviceCaps(LOGPIXELSY) * least / 25.4);
        // A height of 0 is left out, as it would divide by 0 below. With h = -4 and m = 8 the
        // scale is 2, the height -8, and the box doubles about its centre. The sign is kept
        // because GDI reads negative heights as character heights and positive ones as cell
        // heights.
        if (std::fabs(h) < m && std::fabs(h) > 0) {
            out.scale = m / std::fabs(h);
            out.font.lfHeight = out.font.lfHeight < 0 ? -m : m;
            out.box = GrownBox(box, out.scale);
        }
    }
    // The width follows both factors to keep the letters' proportions; 0 stays 0 and leaves the
    // width to GDI.
    out.font.lfWidth = RoundClamp(out.font.lfWidth / k * out.scale);
    out.font.lfEscapement = out.font.lfOrientation = OldTextEscapement(placement);
    // A text too small for the view must not round to 0, which GDI would replace by a default
    // size.
    if (std::abs(out.font.lfHeight) < 1) out.font.lfHeight = out.font.lfHeight < 0 ? -1 : 1;
    return out;
}

std::vector<std::pair<CPoint, CPoint>> OldBrokenLine(CPoint a, CPoint b, const CRect& box) {
    const CPoint edges[4][2] = {{{box.left, box.top}, {box.right, box.top}},
                                {{box.left, box.bottom}, {box.right, box.bottom}},
                                {{box.left, box.top}, {box.left, box.bottom}},
                                {{box.right, box.top}, {box.right, box.bottom}}};
    int found = 0;
    CPoint c1, c2;
    for (const auto& e : edges) {
        int x = 0, y = 0;
        if (IntersectSegments(a.x, a.y, b.x, b.y, e[0].x, e[0].y, e[1].x, e[1].y, x, y) != 1) continue;
        (found == 0 ? c1 : c2) = CPoint(x, y);
        ++found;
    }
    // Any count but two leaves the line whole, for instance one crossing when an end lies inside
    // the box. Further crossings overwrite c2, which is harmless because it is then not used.
    if (found != 2) return {{a, b}};
    // The edges are tried in a fixed order, not along the line. From (100, 0) to (0, 0) across a
    // box from 40 to 60, the left edge is found first; without the swap the pieces would overlap
    // under the text.
    if (PointDistance(c2, a) < PointDistance(c1, a)) std::swap(c1, c2);
    return {{a, c1}, {c2, b}};
}
