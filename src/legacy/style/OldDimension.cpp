/*
 * Measures either the straight distance between two drafting points or the length of a curve
 * between them, and draws, plots and picks the measure as an offset line with a text label. The
 * geometry is worked out at the base size and kept lazily: Update stores the shifted line ends and
 * the label rectangle, and the drawing, picking and bounds methods call it first when the dirty
 * flag is set. A curve's shifted part is not stored; CurvePart extracts it afresh and the stored
 * start point tells how far to move it. References are read as indexes and become pointers only in
 * LinkReferences.
 */
#include "legacy/style/OldDimension.h"

#include "legacy/style/OldStyle.h"

#include "legacy/entities/OldLabel.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/TextMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Null and elements of another kind both give null, so callers need one test, and the cast is
// reached only after the kind is known.
const COldPoint* AsPoint(const COldElement* e) {
    return e && e->GetKind() == COldElement::kPoint ? static_cast<const COldPoint*>(e) : nullptr;
}
const COldCurve* AsCurve(const COldElement* e) {
    return e && e->GetKind() == COldElement::kCurve ? static_cast<const COldCurve*>(e) : nullptr;
}

}  // namespace

COldDimension::COldDimension(COldStyle* style) : m_pStyle(style) {
    // 10 mm; a damaged file's scale may be far out of range.
    const long long tenMM = 10LL * (style ? style->GetScale() : 100);
    // The scale is units per millimetre, so without a style the offset is 10 * 100 = 1000. The
    // product is formed in 64 bits and clamped before it is narrowed.
    m_nOffset = static_cast<int>(std::clamp<long long>(tenMM, INT32_MIN, INT32_MAX));
}

COldDimension::COldDimension(COldStyle* style, int type, COldElement* a, COldElement* b, COldElement* curve,
                             std::string name)
    : COldDimension(style) {
    m_nType = type;
    m_strName = std::move(name);
    SetElements(a, b, curve);
}

COldDimension::~COldDimension() { m_lstDependants.RemoveAll(); }

void COldDimension::SetElements(COldElement* a, COldElement* b, COldElement* curve) {
    m_pA = a;
    m_pB = b;
    m_pCurve = curve;
}

void COldDimension::GetElements(COldElement*& a, COldElement*& b, COldElement*& curve) const {
    a = m_pA;
    b = m_pB;
    curve = m_pCurve;
}

// A null argument matches nothing, although an empty reference is null as well.
int COldDimension::RefersTo(const COldElement* e) const {
    return e && (e == m_pA || e == m_pB || e == m_pCurve) ? 1 : 0;
}

int COldDimension::BasePosition(const COldElement* e, CPoint& out) const {
    const COldPoint* p = AsPoint(e);
    // Reset first, so an element that is not a point leaves the origin in out, along with the
    // result 0.
    out = CPoint();
    return p ? p->GetPosition(m_pStyle->GetBaseSizeIndex(), out) : 0;
}

// Gives 0 when a needed element is missing or of the wrong kind, and for a type that is neither
// straight nor along a curve.
int COldDimension::GetValue(int size) const {
    if (m_nType == kStraight) {
        const COldPoint* a = AsPoint(m_pA);
        const COldPoint* b = AsPoint(m_pB);
        if (!a || !b) return 0;
        CPoint pa, pb;
        a->GetPosition(size, pa);
        b->GetPosition(size, pb);
        // Widened before subtracting, since the difference of two far-apart ints can overflow.
        // Points at (0, 0) and (30, 40) give 50.
        const double dx = static_cast<double>(pb.x) - pa.x, dy = static_cast<double>(pb.y) - pa.y;
        return RoundClamp(std::sqrt(dx * dx + dy * dy));
    }
    if (m_nType == kAlongCurve) {
        const COldCurve* c = AsCurve(m_pCurve);
        if (!AsPoint(m_pA) || !AsPoint(m_pB) || !c) return 0;
        return c->GetPartLength(size, m_pA, m_pB, 1);
    }
    return 0;
}

// A zero flag hides the dimension outright; otherwise its validity follows from whether its
// elements are shown. Other types keep the value they had.
void COldDimension::Validate(int flag) {
    if (!flag) {
        m_bValid = 0;
        return;
    }
    if (m_nType == kStraight) {
        m_bValid = m_pA ? m_pStyle->IsPointShown(m_pA) : 0;
        if (m_bValid) m_bValid = m_pB ? m_pStyle->IsPointShown(m_pB) : 0;
    } else if (m_nType == kAlongCurve) {
        const COldCurve* c = AsCurve(m_pCurve);
        m_bValid = c ? c->IsVisible() : 0;
        // For these two curve kinds the curve's own visibility decides, and the two points are not
        // consulted.
        if (c && (c->GetSubKind() == 5 || c->GetSubKind() == 6)) return;
        if (m_bValid) m_bValid = m_pA ? m_pStyle->IsPointShown(m_pA) : 0;
        if (m_bValid) m_bValid = m_pB ? m_pStyle->IsPointShown(m_pB) : 0;
    }
}

void COldDimension::GetLabelPlacement(int& orientation, int& offset, CPoint& labelOffset) const {
    orientation = m_nOrientation;
    offset = m_nOffset;
    labelOffset = m_ptLabelOffset;
}

void COldDimension::SetLabelPlacement(int orientation, int offset, int dx, int dy) {
    m_nOrientation = orientation;
    m_nOffset = offset;
    m_ptLabelOffset = CPoint(dx, dy);
}

void COldDimension::MoveLabel(int dx, int dy) {
    m_ptLabelOffset.Offset(dx, dy);
    // The placed rectangle moves with the offset, so the two stay in step without another Update.
    m_rcLabel.OffsetRect(dx, dy);
}

// Gives the step that carries the measured line out to its offset line: the side is turned square
// and scaled to the size of m_nOffset, whose sign picks the turn. A side of 30 by 40 has length
// 50, so offset 100 gives a step of 80 by 60 before signs.
CSize COldDimension::SideShift(CPoint from, CPoint to) const {
    // Turned by -90 degrees for the clockwise side (offset 0 or more), +90 else.
    CPoint r = to;
    RotatePointInPlace(r, from, m_nOffset >= 0 ? -1.0 : 1.0, 0.0);
    const double vx = static_cast<double>(r.x) - from.x, vy = static_cast<double>(r.y) - from.y;
    const double len = std::sqrt(vx * vx + vy * vy);
    // Coinciding points have no direction; the line then stays unshifted, and the division below
    // is avoided.
    if (len <= 0.0) return {};
    const double d = std::fabs(static_cast<double>(m_nOffset));
    return {RoundClamp(d * vx / len), RoundClamp(d * vy / len)};
}

// Extracts the base-size stretch of the curve between the two points, not yet shifted. head and
// dir span the direction SideShift turns. On failure the part is empty and the result 0, with head
// and dir not to be relied on.
int COldDimension::CurvePart(CPointList& part, CPoint& head, CPoint& dir) const {
    part.RemoveAll();
    const COldCurve* c = AsCurve(m_pCurve);
    CPoint a, b;
    if (!c || !BasePosition(m_pA, a) || !BasePosition(m_pB, b)) return 0;
    const int u = m_pStyle->GetScale();
    CPointList poly;
    c->BuildPolyline(m_pStyle->GetBaseSizeIndex(), poly);
    if (poly.IsEmpty()) return 0;
    const int ok = c->IsClosed() ? ExtractClosedPartForward(u, poly, a.x, a.y, b.x, b.y, part)
                                 : ExtractOpenPart(u, poly, a.x, a.y, b.x, b.y, part);
    if (!ok || part.IsEmpty()) {
        part.RemoveAll();
        return 0;
    }
    head = part.GetHead();
    dir = part.GetTail();
    // A part that ends where it began gives no direction from head to tail, so dir is taken one
    // millimetre along the part instead.
    if (head == dir) PointAtDistanceOnOpen(u, part, head.x, head.y, static_cast<double>(u), dir);
    return 1;
}

// Rebuilds the offset line's ends first, because both the orientation choice and the label's place
// are read from them. If the curve part cannot be extracted, the earlier ends and label rectangle
// stay.
void COldDimension::Update() {
    if (m_nType == kStraight) {
        CPoint a, b;
        BasePosition(m_pA, a);
        BasePosition(m_pB, b);
        const CSize shift = SideShift(a, b);
        m_ptStart = a + shift;
        m_ptEnd = b + shift;
    } else if (m_nType == kAlongCurve) {
        CPointList part;
        CPoint head, dir;
        if (CurvePart(part, head, dir)) {
            const CSize shift = SideShift(head, dir);
            for (CPoint& p : part) p += shift;
            m_ptStart = part.GetHead();
            m_ptEnd = part.GetTail();
        }
    }
    if (m_nType == kStraight || m_nType == kAlongCurve) {
        // Orientation 4 means not yet chosen: a vertical line gets 3, others 0. The choice
        // replaces the 4, so later updates keep it even if the line turns.
        if (m_nOrientation == 4) m_nOrientation = m_ptStart.x == m_ptEnd.x ? 3 : 0;
        if (m_nType == kStraight) {
            // The midpoint's sum is taken in 64 bits, as two large int coordinates can overflow
            // when added.
            PlaceLabel(static_cast<int>((static_cast<long long>(m_ptStart.x) + m_ptEnd.x) / 2),
                       static_cast<int>((static_cast<long long>(m_ptStart.y) + m_ptEnd.y) / 2));
        } else {
            CPointList part;
            CPoint head, dir;
            if (CurvePart(part, head, dir)) {
                // CurvePart returns the unshifted part again, so the shift has to be applied anew
                // before the halfway point is sought along it.
                const CSize shift = SideShift(head, dir);
                for (CPoint& p : part) p += shift;
                CPoint mid = part.GetHead();
                PointAtDistanceOnOpen(m_pStyle->GetScale(), part, mid.x, mid.y, PolylineLength(part) / 2.0, mid);
                PlaceLabel(mid.x, mid.y);
            }
        }
    }
    m_bDirty = 0;
}

// The value shown is the base size's, whichever size the caller is working with.
std::string COldDimension::GetLabelText() const {
    return m_strName + "=" +
           LengthToText(GetValue(m_pStyle->GetBaseSizeIndex()), m_pStyle->GetScale(), kOldLabelUnit, kOldLabelPrecision);
}

CSize COldDimension::MeasureLabel() const {
    LOGFONT font;
    m_pStyle->GetLabelFont(font);
    return MeasureOldText(font, GetLabelText());
}

// Centres the label's rectangle on the given place plus the user offset. Orientations 2 and 3 swap
// width and height: a text of 40 by 10 at (100, 100) spans x 80 to 120 and y 95 to 105 upright,
// but x 95 to 105 and y 80 to 120 when turned. Another orientation leaves the rectangle alone, so
// Update settles 4 before calling.
void COldDimension::PlaceLabel(int x, int y) {
    const CSize s = MeasureLabel();
    const long long cx = static_cast<long long>(x) + m_ptLabelOffset.x;
    const long long cy = static_cast<long long>(y) + m_ptLabelOffset.y;
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    if (m_nOrientation == 0 || m_nOrientation == 1) {
        const long long l = cx - s.cx / 2, t = cy - s.cy / 2;
        m_rcLabel = CRect(clamp(l), clamp(t), clamp(l + s.cx), clamp(t + s.cy));
    } else if (m_nOrientation == 2 || m_nOrientation == 3) {
        const long long l = cx - s.cy / 2, t = cy - s.cx / 2;
        m_rcLabel = CRect(clamp(l), clamp(t), clamp(l + s.cy), clamp(t + s.cx));
    }
}

// Sets the offset so that the line passes by the picked point. The distance gives its size and the
// side its sign, positive on the clockwise side as SideShift reads it.
void COldDimension::SetOffsetFromPoint(CPoint p) {
    if (m_nType == kStraight) {
        CPoint a, b;
        BasePosition(m_pA, a);
        BasePosition(m_pB, b);
        m_nOffset = RoundClamp(DistanceToLine2P(p, a, b));
        if (!IsOnClockwiseSide(p.x, p.y, a.x, a.y, b.x, b.y)) m_nOffset = -m_nOffset;
    } else if (m_nType == kAlongCurve) {
        // The line through the picked point, square to the part's side
        // direction, meets the part: the offset is the distance to the first
        // crossing, on the side the picked point lies.
        CPointList part;
        CPoint head, dir;
        // Stays 0 when the part cannot be extracted or the square line misses it.
        m_nOffset = 0;
        if (CurvePart(part, head, dir)) {
            double a = 0.0, b = 0.0, c = 0.0;
            GetLineCoefficients(head, dir, a, b, c);
            CPointList crossings;
            // With a x + b y + c = 0 along the side, swapping the coefficients and negating one
            // gives the square direction, and the last term makes the line pass through p.
            if (IntersectLinePolyline(b, -a, -b * p.x + a * p.y, part, crossings) && !crossings.IsEmpty()) {
                const CPoint q = crossings.GetHead();
                m_nOffset = PointDistance(q, p);
                // The part's head is moved by the same step as from the crossing to the picked
                // point; its side of the line from head to tail then decides the sign.
                const CPoint first = part.GetHead() + (p - q);
                const CPoint last = part.GetTail();
                if (!IsOnClockwiseSide(first.x, first.y, part.GetHead().x, part.GetHead().y, last.x, last.y))
                    m_nOffset = -m_nOffset;
            }
        }
    }
    // The stored ends and label still belong to the old offset; the next draw or pick updates
    // them.
    m_bDirty = 1;
}

int COldDimension::HitTestLabel(int x, int y) {
    if (!m_bValid) return 0;
    if (m_bDirty) Update();
    const CPoint c = m_rcLabel.CenterPoint();
    // The rectangle is scaled about its centre by the factor the last Draw stored, so picking
    // follows the text as shown. A width of 40 at scale 2 gives a half width of 40, and a point 35
    // from the centre hits.
    const int hw = RoundClamp(m_rcLabel.Width() / 2.0 * m_dLabelScale);
    const int hh = RoundClamp(m_rcLabel.Height() / 2.0 * m_dLabelScale);
    return std::llabs(static_cast<long long>(x) - c.x) <= hw && std::llabs(static_cast<long long>(y) - c.y) <= hh;
}

int COldDimension::HitTestLine(int x, int y, double tolerance, double& distance) {
    if (!m_bValid) return 0;
    if (m_bDirty) Update();
    CPoint near;
    if (m_nType == kStraight)
        return NearestPointOnSegment(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, tolerance, x, y, near, distance);
    if (m_nType == kAlongCurve) {
        CPointList part;
        CPoint head, dir;
        if (!CurvePart(part, head, dir)) return 0;
        // Update stored the shifted head as m_ptStart, so the difference from the fresh head is
        // the shift, with no need to work out the side again.
        const CSize shift = m_ptStart - part.GetHead();
        for (CPoint& p : part) p += shift;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        return LocateOnPolyline(part, tolerance, x, y, near, distance, s, v, e);
    }
    return 0;
}

CRect COldDimension::GetBounds() {
    CRect r;
    if (!m_bValid) return r;
    // Visibility is asked of the curve itself, since m_bValid only holds what was last set and the
    // curve may have been hidden since.
    if (m_nType == kAlongCurve && !(AsCurve(m_pCurve) && m_pCurve->IsVisible())) return r;
    if (m_bDirty) Update();
    if (!m_strName.empty()) r.UnionRect(r, m_rcLabel);
    if (m_nType == kStraight) {
        r.UnionRect(r, RectFromPoints(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y));
    } else if (m_nType == kAlongCurve) {
        CPointList part;
        CPoint head, dir;
        if (CurvePart(part, head, dir)) {
            const CSize shift = m_ptStart - part.GetHead();
            for (CPoint& p : part) p += shift;
            r.UnionRect(r, PointListExtent(part));
        }
    }
    return r;
}

void COldDimension::Draw(CDC* dc, const CViewTransform& view) {
    if (!m_bValid) return;
    if (m_bDirty) Update();
    const COldScreenText text = OldScreenText(m_pStyle, dc, view, m_rcLabel, m_nOrientation);
    // Kept for HitTestLabel, so drawing also changes what a later pick of the label accepts.
    m_dLabelScale = text.scale;
    LOGFONT font = text.font;
    const CRect box = text.box;
    CFont f;
    f.CreateFontIndirect(&font);
    CFont* old = dc->SelectObject(&f);
    if (m_nType == kStraight) {
        // The line comes in pieces that leave the text box free; a curve is drawn whole below.
        for (const auto& [from, to] : OldBrokenLine(m_ptStart, m_ptEnd, box)) {
            dc->MoveTo(view.ModelToScreen(from));
            dc->LineTo(view.ModelToScreen(to));
        }
    } else if (m_nType == kAlongCurve) {
        CPointList part;
        CPoint head, dir;
        if (CurvePart(part, head, dir)) {
            const CSize shift = m_ptStart - part.GetHead();
            std::vector<CPoint> screen;
            for (const CPoint& p : part) screen.push_back(view.ModelToScreen(p + shift));
            dc->Polyline(screen.data(), static_cast<int>(screen.size()));
        }
    }
    // Without a transparent background the text would blot out the curve running beneath it.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const CPoint anchor = view.ModelToScreen(OldTextCorner(box, m_nOrientation));
    dc->TextOut(anchor.x, anchor.y, GetLabelText());
    dc->SetBkMode(mode);
    // The old font goes back before f is destroyed, as GDI must not delete a font still selected
    // into a context.
    dc->SelectObject(old);
}

// Works like Draw but sizes the text box from the font height and the name's character count.
// m_dLabelScale is left alone, so picking keeps the scale of the last Draw.
void COldDimension::Plot(CPlotJob* job, const CViewTransform& view) {
    if (!m_bValid) return;
    if (m_bDirty) Update();
    const double k = view.Scale();
    LOGFONT font;
    m_pStyle->GetLabelFont(font);
    // A LOGFONT height may be negative, which asks for character height; only its size matters
    // here.
    double h = std::fabs(static_cast<double>(font.lfHeight));
    if (!kOldFixedTextSize) h = std::max(h, kOldMinLabelHeight / 100.0 * job->GetUnitsPerMM() * k);
    const int H = RoundClamp(h);
    // One text height is allowed for each character, counted as characters and not bytes: a name
    // of 5 at height 100 gives E = 500.
    const int E = RoundClamp(static_cast<double>(CountUtf8Characters(m_strName)) * h);
    const CRect& b = m_rcLabel;
    CRect box;
    // Each orientation holds one corner of the placed label fixed and lays the box out from there.
    // With H = 100 and E = 500, orientation 3 keeps the left bottom corner and reaches 100 across
    // and 500 towards the top.
    switch (m_nOrientation) {
    case 1: box = CRect(b.right - E, b.bottom - H, b.right, b.bottom); break;
    case 2: box = CRect(b.right - H, b.top, b.right, b.top + E); break;
    case 3: box = CRect(b.left, b.bottom - E, b.left + H, b.bottom); break;
    default: box = CRect(b.left, b.top, b.left + E, b.top + H); break;
    }
    font.lfEscapement = font.lfOrientation = OldTextEscapement(m_nOrientation);
    if (m_nType == kStraight) {
        for (const auto& [from, to] : OldBrokenLine(m_ptStart, m_ptEnd, box)) {
            const CPoint a = view.ModelToScreen(from), c = view.ModelToScreen(to);
            job->MoveTo(a.x, a.y);
            job->LineTo(c.x, c.y);
        }
    } else if (m_nType == kAlongCurve) {
        CPointList part;
        CPoint head, dir;
        if (CurvePart(part, head, dir)) {
            const CSize shift = m_ptStart - part.GetHead();
            std::vector<CPoint> screen;
            for (const CPoint& p : part) screen.push_back(view.ModelToScreen(p + shift));
            job->Polyline(screen.data(), static_cast<int>(screen.size()));
        }
    }
    font.lfHeight = RoundClamp(h / k);
    job->SetFont(font);
    job->SetPen(1, 0, 0.35, 3.0);
    const CPoint anchor = view.ModelToScreen(OldTextCorner(box, m_nOrientation));
    job->TextOut(anchor.x, anchor.y, GetLabelText());
}

// Turns the indexes left by Load or CopyFrom into pointers, so the style's elements must be in
// place before it runs.
void COldDimension::LinkReferences() {
    // By kind: a damaged file's index naming another kind links to none.
    COldElement* a = m_pStyle->GetElementAt(m_nIndexA);
    COldElement* b = m_pStyle->GetElementAt(m_nIndexB);
    COldElement* c = m_pStyle->GetElementAt(m_nIndexCurve);
    m_pA = AsPoint(a) ? a : nullptr;
    m_pB = AsPoint(b) ? b : nullptr;
    m_pCurve = AsCurve(c) ? c : nullptr;
}

int COldDimension::Load(CArchive& ar) {
    m_strName = ar.ReadCString();
    ar >> m_nType >> m_nIndexA >> m_nIndexB >> m_nIndexCurve;
    // Older records end after the indexes; their validity, orientation and offset keep the values
    // the object already had, such as the constructor's 10 mm offset.
    if (m_pStyle->GetVersion() > 101) {
        ar >> m_bValid >> m_nOrientation >> m_nOffset >> m_ptLabelOffset.x >> m_ptLabelOffset.y;
    }
    return 1;
}

int COldDimension::Store(CArchive& ar) const {
    ar.WriteCString(m_strName);
    // Indexes are looked up from the pointers now held, not taken from the loaded ones, so they
    // fit the style's present order. The fields follow the order in which Load reads them.
    ar << m_nType << m_pStyle->GetElementIndex(m_pA) << m_pStyle->GetElementIndex(m_pB)
       << m_pStyle->GetElementIndex(m_pCurve);
    ar << m_bValid << m_nOrientation << m_nOffset << m_ptLabelOffset.x << m_ptLabelOffset.y;
    return 1;
}

void COldDimension::CopyFrom(const COldDimension& other) {
    m_nType = other.m_nType;
    m_strName = other.m_strName;
    m_bValid = other.m_bValid;
    m_nOrientation = other.m_nOrientation;
    m_nOffset = other.m_nOffset;
    m_ptLabelOffset = other.m_ptLabelOffset;
    // Pointers into the other style are not taken over. The indexes are resolved by LinkReferences
    // in this style, which must hold its elements in the same order.
    m_nIndexA = other.m_pStyle->GetElementIndex(other.m_pA);
    m_nIndexB = other.m_pStyle->GetElementIndex(other.m_pB);
    m_nIndexCurve = other.m_pStyle->GetElementIndex(other.m_pCurve);
}

template <class F>
void COldDimension::ForEachReference(F&& f) const {
    // Every element held, whatever the type measures: the purge after reading
    // keeps what is marked, and a reference kept to a purged element would
    // dangle (the record writes all three back).
    if (m_pA) f(m_pA);
    if (m_pB) f(m_pB);
    if (m_pCurve) f(m_pCurve);
}

void COldDimension::MarkReferencesUsed() {
    ForEachReference([](COldElement* e) { e->SetUsed(1); });
}

// Needs linked references: before LinkReferences has run on a loaded dimension the pointers are
// null, and it would register with nothing.
void COldDimension::RegisterWithReferences() {
    ForEachReference([this](COldElement* e) { e->AddToThirdList(this); });
}
