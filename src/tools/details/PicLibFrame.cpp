// The craft picture tool's frame: built round the operated group, its
// handles found under the pointer and dragged, and the map it makes of every
// operated point and text (a move, a stretch along the group's own axes and
// a turn about the frame's centre).
#include "tools/details/PicLib.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "platform/Dialog.h"
#include "platform/Rounding.h"
#include "platform/TextMetrics.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/ScaleDlg.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kFrameHalfTurn = 3.14159265359;
constexpr double kFrameFullTurn = 6.28318530718;
// FrameSame hands this to IsSameDirection as its tolerance: the cosine of one degree.
constexpr double kFrameCosOneDegree = 0.9998476951563913;

CPoint FrameFoot(CPoint p, CPoint a, CPoint b) {
    CPoint out;
    FootOnLine2P(p, a, b, out);
    return out;
}

CPoint FrameMid(CPoint a, CPoint b) { return CPoint(RoundClamp((a.x + b.x) / 2.0), RoundClamp((a.y + b.y) / 2.0)); }

// Tells whether x and y lie the same way from o. TrackHandle uses it to notice that the pointer
// has crossed to the other side of a fixed corner.
bool FrameSame(CPoint o, CPoint x, CPoint y) { return IsSameDirection(o, x, o, y, kFrameCosOneDegree) != 0; }

// From a towards b by the length (a itself when a and b coincide).
CDPoint FrameAlong(CPoint a, CPoint b, double length) {
    // The result is an offset to add to a, not a point. With a = (0, 0), b = (30, 40) and length
    // 10, d is 50 and the offset is (6, 8). Coinciding points give a zero offset, which also
    // avoids the division by zero.
    const double d = ExactDistance(a, b);
    if (d <= 0.0) return CDPoint(0.0, 0.0);
    return CDPoint((b.x - a.x) / d * length, (b.y - a.y) / d * length);
}

CPoint FramePlus(CPoint p, CDPoint v) { return CPoint(RoundClamp(p.x + v.x), RoundClamp(p.y + v.y)); }

}  // namespace

// The original corners form an upright box, so the x difference of corners 0 and 1 is its full
// width. An original width of 200 and a frame width of 300 give 1.5.
double CTPicLib::ScaleX() const {
    const int w = std::abs(m_origCorners[0].x - m_origCorners[1].x);
    return w ? static_cast<double>(m_frameWidth) / w : 1.0;
}

double CTPicLib::ScaleY() const {
    const int h = std::abs(m_origCorners[0].y - m_origCorners[3].y);
    return h ? static_cast<double>(m_frameHeight) / h : 1.0;
}

// Resets the frame to the group's upright box in the operation size, with no turn and no stretch.
// The original polylines, text positions, texts and fonts must already be filled, since they are
// copied here as the current ones; the node positions are read afresh.
void CTPicLib::PrepareFrame() {
    CRect box;
    bool any = false;
    // The first rectangle replaces the box instead of being merged, so the box's starting value
    // never widens the result.
    auto unite = [&](const CRect& r) {
        if (!any) box = r;
        else box = CRect(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                         std::max(box.bottom, r.bottom));
        any = true;
    };
    const int n = m_pPiece ? static_cast<int>(m_pieceElements.size()) : static_cast<int>(m_drElements.size());
    for (int i = 0; i < n; ++i) {
        if (m_pPiece) unite(m_pieceElements[static_cast<std::size_t>(i)]->GetBounds(m_sizeIndex));
        else unite(m_drElements[static_cast<std::size_t>(i)]->GetBounds(m_sizeIndex));
    }
    const int texts = static_cast<int>(m_origTextPositions.size());
    for (int i = 0; i < texts; ++i) {
        // A text may stand at an angle, so all four corners go into the minimum and maximum to get
        // an upright rectangle round it.
        CPoint b[4];
        TextBoxCorners(i, m_sizeIndex, b);
        unite(RectFromPoints(std::min({b[0].x, b[1].x, b[2].x, b[3].x}), std::min({b[0].y, b[1].y, b[2].y, b[3].y}),
                             std::max({b[0].x, b[1].x, b[2].x, b[3].x}), std::max({b[0].y, b[1].y, b[2].y, b[3].y})));
    }
    m_origNodePoints.RemoveAll();
    for (int i = 0; i < n; ++i) m_origNodePoints.Add(ElementNodePositions(i, m_sizeIndex));
    m_curNodePoints = m_origNodePoints;
    m_curPolylines = m_origPolylines;
    // Takes one unit off the right and bottom sides, but only where some extent remains. From left
    // 0, a right side of 101 becomes 100, while a right side of 1 stays 1, so a thin group does
    // not lose its width and with it a usable scale.
    if (box.left < box.right - 1) box.right -= 1;
    if (box.top < box.bottom - 1) box.bottom -= 1;
    // The corners run left-top, right-top, right-bottom, left-bottom. Edge i joins corner i to
    // corner i + 1 (mod 4), and the handle numbers, the kFeet and kFixed tables and the marker
    // drawing all count on this order.
    m_origCorners[0] = CPoint(box.left, box.top);
    m_origCorners[1] = CPoint(box.right, box.top);
    m_origCorners[2] = CPoint(box.right, box.bottom);
    m_origCorners[3] = CPoint(box.left, box.bottom);
    m_origCentre = FrameMid(m_origCorners[0], m_origCorners[2]);
    for (int i = 0; i < 4; ++i) m_corners[i] = m_origCorners[i];
    m_centre = m_origCentre;
    m_angle = 0.0;
    m_frameHeight = PointDistance(m_origCorners[0], m_origCorners[3]);
    m_frameWidth = PointDistance(m_origCorners[0], m_origCorners[1]);
    m_curTextPositions = m_origTextPositions;
    m_curTexts = m_origTexts;
    // Each font gets an explicit character width, so that a stretch can scale it.
    const CTextMetrics& metrics = GetScreenTextMetrics();
    const TEXTMETRIC tm = metrics.GetTextMetrics(metrics.GetDefaultGuiFont());
    // The width goes into the original fonts because ApplyFrame scales from those, and a width of
    // 0 would stay 0 under any factor. A font height of 200 with metrics of 8 wide by 16 high gets
    // width 100. Repeating the step gives the same width, as it depends on the height alone.
    for (LOGFONT& font : m_origTextFonts)
        if (tm.tmHeight) font.lfWidth = RoundClamp(static_cast<double>(font.lfHeight) * tm.tmAveCharWidth / tm.tmHeight);
    m_curTextFonts = m_origTextFonts;
}

int CTPicLib::TrackHandle(UINT flags, CPoint p) {
    if (m_dragHandle == PICLIB_NONE) {
        m_dragPoint = p;
        const CGStyle* style = GetStyle();
        // The catch distance is ten pixels in model units, capped at a third of the shorter side
        // so that the corner zones leave room for the edges on a small frame. With ten pixels
        // worth 50 units, a shortest side of 300 keeps 50, but one of 90 gives 30.
        const double pixels10 = 10.0 * (style ? style->GetViewScale() : 1.0);
        double d = std::min(PointDistance(m_corners[0], m_corners[1]), PointDistance(m_corners[1], m_corners[2]));
        d = pixels10 < d / 3.0 ? RoundClamp(pixels10) : RoundClamp(d / 3.0);
        int handle = PICLIB_NONE;
        double nearest = 0.0;
        // Corners are tried before edges, and edges before the inside. Without Ctrl a corner in
        // reach means turning, whichever corner it is, so the search can stop; with Ctrl the
        // nearest corner becomes the stretch handle.
        for (int i = 0; i < 4; ++i) {
            const double di = ExactDistance(p, m_corners[i]);
            if (di > d) continue;
            if (!(flags & MK_CONTROL)) {
                handle = PICLIB_ROTATE;
                break;
            }
            if (handle == PICLIB_NONE || di < nearest) {
                handle = PICLIB_CORNER_0 + i;
                nearest = di;
            }
        }
        if (handle == PICLIB_NONE) {
            double best = d;
            for (int i = 0; i < 4; ++i) {
                const CPoint a = m_corners[i], b = m_corners[(i + 1) % 4];
                // The foot lies on the endless line through the edge, so the box test turns down
                // points beyond the edge's ends. Starting best at d makes the catch distance the
                // limit for edges too.
                const CPoint foot = FrameFoot(p, a, b);
                const double di = ExactDistance(p, foot);
                if (di < best && IsPointInBox(foot.x, foot.y, a.x, a.y, b.x, b.y)) {
                    handle = PICLIB_EDGE_01 + i;
                    best = di;
                }
            }
        }
        if (handle == PICLIB_NONE) {
            CPointList quad;
            for (const CPoint& c : m_corners) quad.AddTail(c);
            if (IsPointInPolygonOrOn(p.x, p.y, quad)) handle = PICLIB_INSIDE;
        }
        m_hoverHandle = handle;
        return handle;
    }
    // The previous point is kept because moving and turning work by the step between two pointer
    // positions, and because a refused stretch goes back to it.
    m_ptPrevDrag = m_ptCurDrag;
    m_ptCurDrag = p;
    const CPoint* s = m_dragStartCorners;
    const CPoint q = p;
    bool allowed = true;
    // A stretch is refused once the pointer crosses the side that stays put, as the group would
    // turn inside out. For the top edge with s[0] = (0, 0), s[3] = (0, 100) and a drag begun at y
    // = 0, a pointer at y = 40 still lies the same way from s[3], but one at y = 120 does not. The
    // start corners are used because the feet were taken on them.
    switch (m_dragHandle) {
    case PICLIB_EDGE_01: allowed = FrameSame(s[3], FrameFoot(q, s[0], s[3]), m_dragFeet[0]); break;
    case PICLIB_EDGE_12: allowed = FrameSame(s[3], FrameFoot(q, s[3], s[2]), m_dragFeet[0]); break;
    case PICLIB_EDGE_23: allowed = FrameSame(s[0], FrameFoot(q, s[0], s[3]), m_dragFeet[0]); break;
    case PICLIB_EDGE_30: allowed = FrameSame(s[1], FrameFoot(q, s[0], s[1]), m_dragFeet[0]); break;
    // A corner has two sides that must not be crossed, both meeting at the opposite corner. Which
    // foot belongs to which side must match the corner's row in kFeet.
    case PICLIB_CORNER_0:
        allowed = FrameSame(s[2], FrameFoot(q, s[1], s[2]), m_dragFeet[0]) && FrameSame(s[2], FrameFoot(q, s[2], s[3]), m_dragFeet[1]);
        break;
    case PICLIB_CORNER_1:
        allowed = FrameSame(s[3], FrameFoot(q, s[2], s[3]), m_dragFeet[0]) && FrameSame(s[3], FrameFoot(q, s[3], s[0]), m_dragFeet[1]);
        break;
    case PICLIB_CORNER_2:
        allowed = FrameSame(s[0], FrameFoot(q, s[3], s[0]), m_dragFeet[0]) && FrameSame(s[0], FrameFoot(q, s[0], s[1]), m_dragFeet[1]);
        break;
    case PICLIB_CORNER_3:
        allowed = FrameSame(s[1], FrameFoot(q, s[0], s[1]), m_dragFeet[0]) && FrameSame(s[1], FrameFoot(q, s[1], s[2]), m_dragFeet[1]);
        break;
    default: break;
    }
    if (!allowed) {
        m_ptCurDrag = m_ptPrevDrag;
        return m_dragHandle;
    }
    // UpdateFrame settles size, centre and angle, which ApplyFrame then uses to map the group, so
    // the order matters.
    UpdateFrame();
    ApplyFrame();
    if (m_dragHandle >= PICLIB_EDGE_01 && m_dragHandle <= PICLIB_EDGE_30) {
        const int i = m_dragHandle - PICLIB_EDGE_01;
        // Projects the last marker point, not the pointer, onto the moved edge, so the marker
        // keeps its place along the edge while the pointer slides.
        m_dragPoint = FrameFoot(m_dragPoint, m_corners[i], m_corners[(i + 1) % 4]);
    } else {
        // Read after UpdateFrame, which may have replaced the drag point with the stretched
        // corner.
        m_dragPoint = m_ptCurDrag;
    }
    return m_dragHandle;
}

// Drags whatever handle the last TrackHandle call without a drag found, so that call must come
// first. Both drag points start at p, which makes the first step count from the press.
void CTPicLib::StartDrag(CPoint p) {
    m_dragHandle = m_hoverHandle;
    for (int i = 0; i < 4; ++i) m_dragStartCorners[i] = m_corners[i];
    m_ptPrevDrag = m_ptCurDrag = p;
    const CPoint* c = m_corners;
    // Where the pointer stood across the sides that must not be crossed.
    static const int kFeet[11][4] = {{-1, -1, -1, -1}, {0, 3, -1, -1}, {3, 2, -1, -1}, {0, 3, -1, -1}, {0, 1, -1, -1},
                                     {-1, -1, -1, -1}, {-1, -1, -1, -1}, {1, 2, 2, 3},   {2, 3, 3, 0},   {3, 0, 0, 1},
                                     {0, 1, 1, 2}};
    // The row is chosen by handle number; each pair names the two corners of a side and -1 means
    // no side to watch, as for moving and turning. The pairs must stay in the order TrackHandle
    // compares them.
    const int* f = kFeet[m_dragHandle];
    if (f[0] >= 0) m_dragFeet[0] = FrameFoot(p, c[f[0]], c[f[1]]);
    if (f[2] >= 0) m_dragFeet[1] = FrameFoot(p, c[f[2]], c[f[3]]);
}

void CTPicLib::UpdateFrame() {
    if (m_origCorners[0] == m_origCorners[3]) return;
    CPoint q = m_ptCurDrag;
    // This points into the live corners, which stay unchanged until the copy at the end, so every
    // distance below is measured on the frame as it was before this step.
    const CPoint* c = m_corners;
    const double side03 = ExactDistance(c[0], c[3]);
    const double ratio = side03 > 0.0 ? ExactDistance(c[0], c[1]) / side03 : 1.0;
    const int h = m_dragHandle;
    CPoint e[4];
    if ((h >= PICLIB_EDGE_01 && h <= PICLIB_EDGE_30) || h >= PICLIB_CORNER_0) {
        switch (h) {
        // An edge's new size is the pointer's distance from the opposite edge's line. That holds
        // for a turned frame as well, and the other size stays as it was.
        case PICLIB_EDGE_01: m_frameHeight = RoundClamp(DistanceToLine2P(q, c[2], c[3])); break;
        case PICLIB_EDGE_12: m_frameWidth = RoundClamp(DistanceToLine2P(q, c[0], c[3])); break;
        case PICLIB_EDGE_23: m_frameHeight = RoundClamp(DistanceToLine2P(q, c[0], c[1])); break;
        case PICLIB_EDGE_30: m_frameWidth = RoundClamp(DistanceToLine2P(q, c[1], c[2])); break;
        default: {
            // For a corner only the height is read from the pointer; the width follows from the
            // ratio. A 200 by 100 frame has ratio 2, so a pointer 150 away from the fixed edge
            // gives 300 by 150.
            m_frameHeight = RoundClamp(h <= PICLIB_CORNER_1 ? DistanceToLine2P(q, c[2], c[3])
                                                            : DistanceToLine2P(q, c[0], c[1]));
            m_frameWidth = RoundClamp(m_frameHeight * ratio);
            const double H = m_frameHeight, W = m_frameWidth;
            // Finds the stretched corner from the opposite one, f, by going the new lengths along
            // the two sides that meet there. Thus the drag point lies on the frame's true corner
            // even when the pointer strays from the diagonal.
            auto keep = [&](CPoint f, CPoint a, double la, CPoint b, double lb) {
                if (f == a || f == b) return f;
                const CDPoint u = FrameAlong(f, a, la), v = FrameAlong(f, b, lb);
                return CPoint(RoundClamp(f.x + u.x + v.x), RoundClamp(f.y + u.y + v.y));
            };
            if (h == PICLIB_CORNER_0) q = keep(c[2], c[1], H, c[3], W);
            else if (h == PICLIB_CORNER_1) q = keep(c[3], c[2], W, c[0], H);
            else if (h == PICLIB_CORNER_2) q = keep(c[0], c[1], W, c[3], H);
            else q = keep(c[1], c[0], W, c[2], H);
            // The drag point (and so the pointer) goes to the stretched corner.
            m_ptCurDrag = q;
            break;
        }
        }
        // Builds an upright rectangle of the new size, turns it about its own middle, then shifts
        // it so that the fixed corner falls back on its old place.
        const CPoint o = m_origCorners[0];
        e[0] = o;
        e[1] = FramePlus(o, FrameAlong(o, m_origCorners[1], m_frameWidth));
        e[3] = FramePlus(o, FrameAlong(o, m_origCorners[3], m_frameHeight));
        e[2] = CPoint(e[1].x + e[3].x - o.x, e[1].y + e[3].y - o.y);
        const CPoint m = FrameMid(e[0], e[2]);
        const double sn = std::sin(m_angle), cs = std::cos(m_angle);
        for (CPoint& p : e) RotatePointInPlace(p, m, sn, cs);
        // Gives, by handle number, a corner that must not move: one on the opposite edge for an
        // edge handle, the opposite corner for a corner handle.
        static const int kFixed[11] = {0, 3, 0, 1, 2, 0, 0, 2, 3, 0, 1};
        const int f = kFixed[h];
        const CPoint shift(c[f].x - e[f].x, c[f].y - e[f].y);
        for (CPoint& p : e) p = CPoint(p.x + shift.x, p.y + shift.y);
        // A one-sided stretch also moves the centre, by half the growth: 100 to 140 wide shifts it
        // 20 along the width. MapPoint scales and turns about this centre, so it must be taken
        // after the shift.
        m_centre = FrameMid(e[0], e[2]);
    } else if (h == PICLIB_ROTATE || h == PICLIB_INSIDE) {
        if (h == PICLIB_ROTATE) {
            // The turn grows by the angle the pointer swept about the centre since the last step,
            // so it does not matter where on the frame the drag began.
            m_angle += LineAngleDiff(m_centre, m_ptPrevDrag, m_centre, q);
            while (m_angle >= kFrameFullTurn) m_angle -= kFrameFullTurn;
            while (m_angle <= -kFrameFullTurn) m_angle += kFrameFullTurn;
        } else {
            m_centre = CPoint(m_centre.x + q.x - m_ptPrevDrag.x, m_centre.y + q.y - m_ptPrevDrag.y);
        }
        // Here the size stays and the centre is known, so the upright rectangle is laid with its
        // middle on m_centre and turned there; no fixed corner is needed.
        const CPoint o = m_origCorners[0];
        const CDPoint u = FrameAlong(o, m_origCorners[1], 1.0), v = FrameAlong(o, m_origCorners[3], 1.0);
        e[0] = o;
        e[1] = CPoint(o.x + RoundClamp(u.x * m_frameWidth), o.y);
        e[3] = CPoint(o.x, o.y + RoundClamp(v.y * m_frameHeight));
        e[2] = CPoint(e[1].x + e[3].x - o.x, e[1].y + e[3].y - o.y);
        const CPoint m = FrameMid(e[0], e[2]);
        const double sn = std::sin(m_angle), cs = std::cos(m_angle);
        for (CPoint& p : e) {
            p = CPoint(p.x + m_centre.x - m.x, p.y + m_centre.y - m.y);
            RotatePointInPlace(p, m_centre, sn, cs);
        }
    } else {
        return;
    }
    for (int i = 0; i < 4; ++i) m_corners[i] = e[i];
}

// Moves the point with the centre, scales it along the group's own axes, then turns it; turning
// before an uneven scaling would skew the picture. With the centre moved from (100, 100) to (150,
// 100), ScaleX 2, ScaleY 1 and no turn, (110, 100) goes to (160, 100) and then to (170, 100).
CPoint CTPicLib::MapPoint(CPoint p) const {
    const CPoint p1(p.x + m_centre.x - m_origCentre.x, p.y + m_centre.y - m_origCentre.y);
    CPoint p2(m_centre.x + RoundClamp((p1.x - m_centre.x) * ScaleX()),
              m_centre.y + RoundClamp((p1.y - m_centre.y) * ScaleY()));
    RotatePointInPlace(p2, m_centre, std::sin(m_angle), std::cos(m_angle));
    return p2;
}

// Does the same as MapPoint with the scales, sine and cosine worked out once. The two must be
// changed together, or lines and texts drift apart. The output is emptied first, so it must not be
// the input array. An empty polyline yields an empty one, which keeps the indices matched.
void CTPicLib::TransformPolylines(const CPointListArray& in, CPointListArray* out) const {
    out->RemoveAll();
    const double sx = ScaleX(), sy = ScaleY(), sn = std::sin(m_angle), cs = std::cos(m_angle);
    const CSize move(m_centre.x - m_origCentre.x, m_centre.y - m_origCentre.y);
    for (int i = 0; i < in.GetSize(); ++i) {
        CPointList mapped;
        for (POSITION pos = in[i].GetHeadPosition(); pos;) {
            const CPoint p = in[i].GetNext(pos);
            const CPoint p1(p.x + move.cx, p.y + move.cy);
            CPoint p2(m_centre.x + RoundClamp((p1.x - m_centre.x) * sx), m_centre.y + RoundClamp((p1.y - m_centre.y) * sy));
            RotatePointInPlace(p2, m_centre, sn, cs);
            mapped.AddTail(p2);
        }
        out->Add(mapped);
    }
}

// Each call starts again from the originals, so rounding does not build up over the many steps of
// a drag.
void CTPicLib::ApplyFrame() {
    TransformPolylines(m_origPolylines, &m_curPolylines);
    TransformPolylines(m_origNodePoints, &m_curNodePoints);
    const int texts = static_cast<int>(m_origTextPositions.size());
    for (int i = 0; i < texts; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CPoint b[4], m[4];
        TextBoxCorners(i, m_sizeIndex, b);
        for (int j = 0; j < 4; ++j) m[j] = MapPoint(b[j]);
        const double w = ExactDistance(b[0], b[1]), h = ExactDistance(b[0], b[3]);
        m_curTextPositions[k] = m[0];
        LOGFONT font = m_origTextFonts[k];
        // The escapement counts tenths of a degree, so a half turn is 1800 and an m_angle of a
        // quarter turn takes off 900.
        font.lfEscapement -= RoundClamp(m_angle / kFrameHalfTurn * 1800.0);
        // The font follows the mapped lengths of the text's own box sides instead of ScaleX and
        // ScaleY, because a text standing upright in the group has its width along the group's
        // height. A side of no length leaves that font measure alone.
        if (w > 0.0) font.lfWidth = RoundClamp(font.lfWidth * ExactDistance(m[0], m[1]) / w);
        if (h > 0.0) font.lfHeight = RoundClamp(font.lfHeight * ExactDistance(m[0], m[3]) / h);
        m_curTextFonts[k] = font;
        m_curTexts[k] = m_origTexts[k];
    }
}

// Applies the one frame map, set up in the operation size, to each piece text's box in the given
// size. The results come in the order of m_pieceTexts.
void CTPicLib::TransformTextsInSize(int size, std::vector<CPoint>* out) const {
    out->clear();
    for (int i = 0; i < static_cast<int>(m_pieceTexts.size()); ++i) {
        CPoint b[4];
        TextBoxCorners(i, size, b);
        out->push_back(MapPoint(b[0]));
    }
}

void CTPicLib::OnAdjustDialog() {
    // The dialog opens only with the pointer inside the frame or away from every handle.
    if (m_hoverHandle != PICLIB_NONE && m_hoverHandle != PICLIB_INSIDE) return;
    CScaleDlg dlg;
    dlg.m_nLength1 = PointDistance(m_origCorners[0], m_origCorners[1]);
    dlg.m_nLength2 = PointDistance(m_origCorners[0], m_origCorners[3]);
    if (dlg.DoModal() != IDOK) return;
    // Both lengths must exceed two millimetres; otherwise the entry is dropped and the frame stays
    // as it is.
    const int least = 2 * StyleUnitsPerMM();
    if (dlg.m_nLength1 <= least || dlg.m_nLength2 <= least) return;
    m_frameWidth = dlg.m_nLength1;
    m_frameHeight = dlg.m_nLength2;
    const CPoint c0 = m_corners[0];
    m_centre = FrameMid(c0, CPoint(c0.x + m_frameWidth, c0.y + m_frameHeight));
    ApplyFrame();
    Finish();
}

// Shows measures only during a drag, and just those the handle changes: the height as W for the
// top and bottom edges, the width as L for the side edges, both for a corner, the angle for a
// turn.
void CTPicLib::UpdateCursorTexts(int x, int y) {
    ClearCursorTexts();
    if (m_dragHandle == PICLIB_NONE) return;
    const int upmm = StyleUnitsPerMM();
    auto length = [&](const char* label, int value) {
        CCursorText t;
        t.SetLengthText(label, value, upmm);
        AddCursorText(x, y, t);
    };
    const int width = PointDistance(m_corners[0], m_corners[1]), height = PointDistance(m_corners[0], m_corners[3]);
    switch (m_dragHandle) {
    case PICLIB_EDGE_01:
    case PICLIB_EDGE_23: length(" W=", height); break;
    case PICLIB_EDGE_12:
    case PICLIB_EDGE_30: length(" L=", width); break;
    case PICLIB_ROTATE: {
        double a = m_angle * 180.0 / kFrameHalfTurn;
        // A turn past the half circle is shown as the shorter way round: 270 degrees reads
        // A=90.00.
        if (a > 180.0) a = 360.0 - a;
        char text[64];
        std::snprintf(text, sizeof text, "A=%.2f", a);
        AddCursorText(x, y, CCursorText(CPoint(x, y), text));
        break;
    }
    case PICLIB_INSIDE: break;
    default:
        length(" L=", width);
        length(" W=", height);
        break;
    }
}

void CTPicLib::DrawFrame(CDC* dc) const {
    CPointList outline;
    for (const CPoint& c : m_corners) outline.AddTail(c);
    outline.AddTail(m_corners[0]);
    DrawPointList(m_pPiece, dc, outline, 2, g_LineThickness + 1.0F, g_MarkColor1);
    for (int i = 0; i < 4; ++i) {
        const CPoint m = FrameMid(m_corners[i], m_corners[(i + 1) % 4]);
        DrawSquareMark(m_pPiece, dc, m_corners[i].x, m_corners[i].y, g_MarkColor1, 6);
        DrawSquareMark(m_pPiece, dc, m.x, m.y, g_MarkColor1, 6);
    }
    // The dragged handle comes first, so the marker does not jump when the hover handle differs.
    const int h = m_dragHandle ? m_dragHandle : m_hoverHandle;
    if (h == PICLIB_NONE || h == PICLIB_INSIDE) return;
    const CGStyle* style = GetStyle();
    const double reach = 8.0 * (style ? style->GetViewScale() : 1.0);
    CPoint at, a, b;
    if (h <= PICLIB_EDGE_30) {
        const int i = h - PICLIB_EDGE_01;
        a = m_corners[i];
        b = m_corners[(i + 1) % 4];
        at = FrameFoot(m_dragPoint, a, b);
        // Across the edge: the edge's direction turned a quarter.
        const CDPoint u = FrameAlong(a, b, reach);
        // For an edge running right, u is (reach, 0), so from (50, 0) with reach 8 the marker runs
        // from (50, 8) to (50, -8).
        const CPoint p(RoundClamp(at.x - u.y), RoundClamp(at.y + u.x)), q(RoundClamp(at.x + u.y), RoundClamp(at.y - u.x));
        CPointList marker;
        marker.AddTail(p);
        marker.AddTail(q);
        DrawPointList(m_pPiece, dc, marker, 0, g_LineThickness + 2.0F, g_MarkColor1);
        return;
    }
    // Along the corner's diagonal.
    int i = h >= PICLIB_CORNER_0 ? h - PICLIB_CORNER_0 : 0;
    // The turn handle does not record its corner, so the one nearest the drag point gets the
    // marker, and it can change as the frame turns.
    if (h == PICLIB_ROTATE) {
        double best = -1.0;
        for (int k = 0; k < 4; ++k)
            if (const double d = ExactDistance(m_dragPoint, m_corners[k]); best < 0.0 || d < best) {
                best = d;
                i = k;
            }
    }
    at = m_corners[i];
    const CDPoint u = FrameAlong(at, m_corners[(i + 2) % 4], reach);
    CPointList marker;
    marker.AddTail(CPoint(RoundClamp(at.x - u.x), RoundClamp(at.y - u.y)));
    marker.AddTail(CPoint(RoundClamp(at.x + u.x), RoundClamp(at.y + u.y)));
    DrawPointList(m_pPiece, dc, marker, 0, g_LineThickness + 2.0F, g_MarkColor1);
}
