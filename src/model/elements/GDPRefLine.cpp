// Reference lines: setters, clipping to the view, hit test, copies and the
// stored body.
#include "model/elements/GDPRefLine.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"
#include "model/file/StoredForm.h"
#include "platform/Dc.h"

#include <cmath>

namespace {
// Two crossings closer than this (squared model units) are one corner crossing
// counted on two edges.
constexpr double kSameCrossing2 = 4.0;
}  // namespace

// The line starts off view, so hit tests fail until a first DrawVisible has found its visible
// ends.
CGDPRefLine::CGDPRefLine(CGStyle* owner, COLORREF colour, int visible)
    : CGDPPrimitive(DP_REFLINE, owner, colour, visible) {}

// The ends of the last paint belong to the old line, so the off-view mark blocks hits on them
// until the next paint. The angle is read just for REF_ANGLED and is reset here.
void CGDPRefLine::SetAxisLine(int orientation, int x, int y) {
    m_nOrientation = orientation;
    m_ptPosition = CPoint(x, y);
    m_dAngle = 0.0;
    m_bOffView = 1;
    MarkChanged(-1);
}

// The angle is in radians and gives the direction (cos, sin) in model axes, so 0 runs parallel to
// the x axis.
void CGDPRefLine::SetAngleLine(int x, int y, double angle) {
    m_nOrientation = REF_ANGLED;
    m_ptPosition = CPoint(x, y);
    m_dAngle = angle;
    m_bOffView = 1;
    MarkChanged(-1);
}

// Orientation and angle stay, so the line moves parallel to itself.
void CGDPRefLine::SetPosition(int x, int y) {
    m_ptPosition = CPoint(x, y);
    MarkChanged(-1);
}

void CGDPRefLine::GetVisibleEnds(CPoint* begin, CPoint* end) const {
    *begin = m_ptVisibleBegin;
    *end = m_ptVisibleEnd;
}

// An endless line has no finite extent, so the default rectangle is returned for every size.
CRect CGDPRefLine::GetBounds(int) { return CRect(); }

int CGDPRefLine::HitTest(int x, int y, double tolerance, int, CPoint* nearest, double* distance) {
    // When the last paint found the line out of view, the stored ends are left over from an
    // earlier one and must not be hit.
    if (m_bOffView) return 0;
    // The segment is passed as a polyline of two points; the three positions are outputs the call
    // requires and are not used. The results are written just on a hit, and either pointer may be
    // null.
    CPointList segment;
    segment.AddTail(m_ptVisibleBegin);
    segment.AddTail(m_ptVisibleEnd);
    CPoint snapped;
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    if (!LocateOnPolyline(segment, tolerance, x, y, snapped, d, a, b, c)) return 0;
    if (nearest) *nearest = snapped;
    if (distance) *distance = d;
    return 1;
}

void CGDPRefLine::DrawVisible(int size, CDC* dc, int penStyle, COLORREF colour, const CViewTransform& view) {
    // Set before the first test, so that each early return leaves the line off view.
    m_bOffView = 1;
    const CGStyle* style = GetStyle();
    if (!style || size != style->GetBaseSizeIndex()) return;
    const CRect client = g_ViewClientRect;
    const CPoint s = view.ModelToScreen(m_ptPosition);
    // The view's corners in model units. The edge tests below take tl as the smaller corner in
    // both x and y.
    const CPoint tl = view.ScreenToModel(CPoint(0, 0));
    const CPoint br = view.ScreenToModel(CPoint(client.right, client.bottom));
    CPoint ends[2];
    int taken = 0;
    if (m_nOrientation == REF_HORIZONTAL) {
        // Visibility is tested in pixels with both borders included, while the ends are kept in
        // model units.
        if (client.top <= s.y && s.y <= client.bottom) {
            ends[0] = CPoint(tl.x, m_ptPosition.y);
            ends[1] = CPoint(br.x, m_ptPosition.y);
            taken = 2;
        }
    } else if (m_nOrientation == REF_VERTICAL) {
        if (client.left <= s.x && s.x <= client.right) {
            ends[0] = CPoint(m_ptPosition.x, tl.y);
            ends[1] = CPoint(m_ptPosition.x, br.y);
            taken = 2;
        }
    } else {
        // The line as a*x + b*y + c = 0 with a = sin and b = -cos; putting in the position gives
        // 0. For angle 0 this is -y + c = 0 with c the position's y, a horizontal line.
        const double a = std::sin(m_dAngle), b = -std::cos(m_dAngle);
        const double c = m_ptPosition.y * std::cos(m_dAngle) - m_ptPosition.x * std::sin(m_dAngle);
        const auto take = [&](double a2, double b2, double c2, bool vertical) {
            int x = 0, y = 0;
            if (IntersectLines(a, b, c, a2, b2, c2, x, y) != 1) return;
            // The crossing is with the endless line through the edge, so the other coordinate must
            // be checked against the edge's length.
            const bool inside = vertical ? (tl.y <= y && y <= br.y) : (tl.x <= x && x <= br.x);
            if (!inside) return;
            if (taken == 0) {
                ends[taken++] = CPoint(x, y);
                return;
            }
            // A line through a corner meets two edges at nearly the same place. A second crossing
            // 1 unit off in x and y has a squared distance of 2 and is dropped, which leaves room
            // for the real far end.
            const double dx = static_cast<double>(x) - ends[0].x, dy = static_cast<double>(y) - ends[0].y;
            if (taken == 1 && dx * dx + dy * dy > kSameCrossing2) ends[taken++] = CPoint(x, y);
        };
        // An edge x = k is passed as 1*x + 0*y - k = 0. A line that crosses both sides has its two
        // ends already, so top and bottom are tried just when one is lacking.
        take(1.0, 0.0, -tl.x, true);   // left edge X = TL.x
        take(1.0, 0.0, -br.x, true);   // right edge X = BR.x
        if (taken < 2) take(0.0, 1.0, -tl.y, false);  // top edge Y = TL.y
        if (taken < 2) take(0.0, 1.0, -br.y, false);  // bottom edge Y = BR.y
    }
    // A single crossing, as when the line merely touches a corner, gives no segment to draw.
    if (taken != 2) return;
    // The mark is cleared together with storing both ends; HitTest relies on 0 meaning that the
    // ends are valid.
    m_bOffView = 0;
    m_ptVisibleBegin = ends[0];
    m_ptVisibleEnd = ends[1];
    CPointList segment;
    segment.AddTail(ends[0]);
    segment.AddTail(ends[1]);
    DrawPointList(dc, segment, penStyle, 1.0f, colour, view);
}

// The shared reference line colour is used here, not the element's own; DrawPlaced takes the
// caller's.
void CGDPRefLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    DrawVisible(size, dc, PS_DASH, g_ReferenceLineColor, view);
}

void CGDPRefLine::DrawPlaced(int size, CDC* dc, const CPlacement&, COLORREF colour, const CViewTransform& view) {
    DrawVisible(size, dc, PS_DASH, colour, view);
}

void CGDPRefLine::DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                                      const CViewTransform& view) {
    DrawPlaced(size, dc, placement, colour, view);
}

int CGDPRefLine::Load(CArchive& ar) {
    CGDPPrimitive::Load(ar);
    m_nOrientation = ReadInt32(ar);
    // Read into locals first because C++ does not fix the order in which arguments are evaluated;
    // two reads inside CPoint(...) could swap x and y.
    const int x = ReadInt32(ar);
    const int y = ReadInt32(ar);
    m_ptPosition = CPoint(x, y);
    m_dAngle = ReadDouble(ar);
    return 1;
}

int CGDPRefLine::Store(CArchive& ar) {
    CGDPPrimitive::Store(ar);
    // Must match the order in Load. The visible ends are left out, as a paint derives them again.
    ar << m_nOrientation << m_ptPosition.x << m_ptPosition.y << m_dAngle;
    return 1;
}

void CGDPRefLine::CopyFrom(const CGDPPrimitive* other) {
    // A null pointer or an element of another kind gives null here and leaves this line unchanged.
    const auto* source = dynamic_cast<const CGDPRefLine*>(other);
    if (!source) return;
    m_bOffView = source->m_bOffView;
    SetColor(source->GetColor());
    m_nOrientation = source->m_nOrientation;
    m_ptPosition = source->m_ptPosition;
    m_dAngle = source->m_dAngle;
}

// A reference line is never shared, so the copy lists do not apply.
CGDPPrimitive* CGDPRefLine::Clone(CGDPPrimitiveList*, CGDPPrimitiveList*, int) {
    // The colour given here is provisional and CopyFrom replaces it. The owner's list receives the
    // copy, so the returned pointer does not pass ownership to the caller.
    auto* copy = new CGDPRefLine(GetOwnerStyle(), 0xFFFFFF, 1);
    AddToOwner(copy);
    copy->CopyFrom(this);
    return copy;
}

// Scales about the model origin: (100, -40) with factor 2 becomes (200, -80). The angle stays,
// since equal scaling in x and y keeps directions.
void CGDPRefLine::Scale(double factor) {
    m_ptPosition = CPoint(RoundClamp(m_ptPosition.x * factor), RoundClamp(m_ptPosition.y * factor));
}
