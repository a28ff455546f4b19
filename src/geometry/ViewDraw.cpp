// View transforms and the drawing of point lists, fills and circles through a
// device context or OpenGL 1.1 + GLU. Every GDI object made for a call is
// deselected and deleted before it returns; the OpenGL stipple is disabled
// again after each line drawing.
#include "geometry/ViewDraw.h"

#include "geometry/GLRecord.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "platform/Dc.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <deque>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

CRect g_ViewClientRect;

namespace {

using Vertex = std::array<GLdouble, 3>;

std::vector<CPoint> RoundedPoints(const CDPointList& screen, std::size_t extra) {
    std::vector<CPoint> pts;
    pts.reserve(static_cast<std::size_t>(screen.GetCount()) + extra);
    for (const CDPoint& p : screen) pts.emplace_back(RoundClamp(p.x), RoundClamp(p.y));
    return pts;
}

// A point this close to the chord between its neighbours that are drawn, in
// pixels, shows at most as a shade of a smoothed line; dense curves seen from
// afar are mostly such points, and every vertex costs a software renderer
// dearly (overlapping smoothed ends of tiny segments also darken the line).
constexpr double kStripTolerance = 0.2;
// The longest run of points one chord may stand for, which bounds the work.
constexpr std::size_t kStripRun = 64;

bool WithinChord(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey <= kStripTolerance * kStripTolerance;
}

// The vertices of a strip through the points, leaving out those that lie on
// the chord between the drawn ones; the first and last are always drawn.
void ThinStrip(const std::vector<CDPoint>& pts, std::vector<CDPoint>& out) {
    out.clear();
    if (pts.empty()) return;
    out.push_back(pts[0]);
    std::size_t anchor = 0;
    for (std::size_t j = 2; j < pts.size(); ++j) {
        bool onChord = j - anchor <= kStripRun;
        for (std::size_t i = anchor + 1; onChord && i < j; ++i) onChord = WithinChord(pts[i], pts[anchor], pts[j]);
        if (onChord) continue;
        anchor = j - 1;
        out.push_back(pts[anchor]);
    }
    if (pts.size() > 1) out.push_back(pts.back());
}

// The thinned strip of a screen polyline, closed back to its first point.
void ThinScreenPolyline(const CDPointList& screen, bool closed, std::vector<CDPoint>& out) {
    static thread_local std::vector<CDPoint> pts;
    pts.clear();
    for (const CDPoint& p : screen) pts.push_back(p);
    if (closed && !pts.empty()) pts.push_back(pts.front());
    ThinStrip(pts, out);
}

// The offset of the innermost CGLStripShift alive on this thread.
thread_local CDPoint g_StripShift;

// A wide line is drawn as one quad a segment, each ending square across
// its own direction at the vertex: where the strip turns, the outside of the
// turn is left open, a notch as deep as half the width; where two lines
// meet end to end, a wedge. Round dots of the line's width at the strip's
// ends and at its turns close both (a gentle bend of a curve leaves nothing
// to see and gets none). Thinner lines leave less than a pixel open.
constexpr float kJoinedLineWidth = 1.5f;
// A turn of more than about 15 degrees: its notch is a third of a pixel deep
// on a 3-pixel line.
constexpr double kJoinedTurnCos = 0.966;

bool TurnsAt(const CDPoint& before, const CDPoint& at, const CDPoint& after) {
    const double ax = at.x - before.x, ay = at.y - before.y, bx = after.x - at.x, by = after.y - at.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!(la > 0) || !(lb > 0)) return false;
    return (ax * bx + ay * by) / (la * lb) < kJoinedTurnCos;
}

void GLStripJoins(const std::vector<CDPoint>& strip, float width, double dx, double dy) {
    if (!(width > kJoinedLineWidth) || strip.empty()) return;
    gldraw::PointSize(width);
    gldraw::Begin(GL_POINTS);
    const std::size_t n = strip.size();
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || i + 1 == n || TurnsAt(strip[i - 1], strip[i], strip[i + 1]))
            gldraw::Vertex(strip[i].x + dx, strip[i].y + dy);
    gldraw::End();
    gldraw::PointSize(1.0f);  // the size every point drawing starts from
}

// A thinned strip in OpenGL, moved by the innermost shift alive.
void GLStrip(const std::vector<CDPoint>* strip, int style, float width, COLORREF colour) {
    SetGLLineStipple(style);
    gldraw::LineWidth(width);
    GLColour(colour);
    const double dx = g_StripShift.x, dy = g_StripShift.y;
    if (style < 1 || style > 3) {
        gldraw::Begin(GL_LINE_STRIP);
        for (const CDPoint& p : *strip) gldraw::Vertex(p.x + dx, p.y + dy);
        gldraw::End();
        gldraw::Disable(GL_LINE_STIPPLE);
        GLStripJoins(*strip, width, dx, dy);
        return;
    }
    // A dashed strip goes as one array: the renderer's buffer of glVertex
    // calls, when it fills in the middle of a strip, restarts the strip and
    // with it the dash pattern, so the dashes would fall where the buffer
    // happened to stand after everything drawn before (another place each
    // frame). An array is drawn as one strip, its pattern from its first point.
    static thread_local std::vector<GLdouble> moved;
    moved.clear();
    for (const CDPoint& p : *strip) {
        moved.push_back(p.x + dx);
        moved.push_back(p.y + dy);
    }
    gldraw::LineStripArray(moved.data(), strip->size());
    gldraw::Disable(GL_LINE_STIPPLE);
}

// The line strip of an open or closed outline in OpenGL, from its kept strip
// when it has one.
void GLPolyline(const CDPointList& screen, int style, float width, COLORREF colour, bool closed, CKeptStrip* kept) {
    static thread_local std::vector<CDPoint> thinned;
    const std::vector<CDPoint>* strip = &thinned;
    if (kept) strip = &kept->For(screen, closed);
    else ThinScreenPolyline(screen, closed, thinned);
    GLStrip(strip, style, width, colour);
}

// The pixels of a GDI polyline through the screen points. An open polyline
// ends one pixel below its last point: GDI leaves out a polyline's final
// pixel. A closed one ends at its first point.
void GdiPolylinePixels(const CDPointList& screen, bool closed, std::vector<CPoint>& out) {
    out = RoundedPoints(screen, 1);
    if (out.empty()) return;
    out.push_back(closed ? out.front() : AddClamped(out.back(), 0, 1));
}

// GDI polyline through the points with a pen made for the call.
void GdiPolyline(CDC* dc, const std::vector<CPoint>& pts, int style, float width, COLORREF colour) {
    CPen pen(style, GdiPenWidth(width), colour);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    if (old) dc->SelectObject(old);
    pen.DeleteObject();
}

// A tessellated fill as GLU hands it out: primitives of its choosing.
struct STessPrimitive {
    GLenum mode = GL_TRIANGLES;
    std::vector<Vertex> vertices;
};
using CTessFill = std::vector<STessPrimitive>;

// One GLU tessellation by the odd winding rule (the GLU default) of the
// given contours, recorded. Crossing outlines make GLU ask for new vertices at
// the crossings: without a combine callback it drops the whole fill, so the
// callback hands out vertices that live until the tessellation has ended. No
// exception may unwind through GLU: a failed allocation marks the fill failed.
class CGLTessFill {
public:
    CGLTessFill() : m_tess(gluNewTess()) {
        if (!m_tess) return;
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Begin));
        gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&AddVertex));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
    }
    ~CGLTessFill() {
        if (m_tess) gluDeleteTess(m_tess);
    }
    CGLTessFill(const CGLTessFill&) = delete;
    CGLTessFill& operator=(const CGLTessFill&) = delete;

    // False when the fill could not be made (no tessellator, no memory).
    bool Tessellate(const std::vector<const CDPointList*>& contours, CTessFill& out) {
        out.clear();
        if (!m_tess) return false;
        // Every vertex array is made before the tessellation starts and stays
        // alive until gluTessEndPolygon has returned.
        std::vector<std::vector<Vertex>> arrays;
        arrays.reserve(contours.size());
        for (const CDPointList* contour : contours) {
            arrays.emplace_back();
            arrays.back().reserve(static_cast<std::size_t>(contour->GetCount()));
            for (const CDPoint& p : *contour) arrays.back().push_back({p.x, p.y, 0.0});
        }
        m_out = &out;
        m_failed = false;
        gluTessBeginPolygon(m_tess, this);
        for (std::vector<Vertex>& v : arrays) {
            gluTessBeginContour(m_tess);
            for (Vertex& vertex : v) gluTessVertex(m_tess, vertex.data(), vertex.data());
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        m_combined.clear();
        m_out = nullptr;
        if (m_failed) out.clear();
        return !m_failed;
    }

private:
    static void Begin(GLenum mode, void* polygon) {
        auto* self = static_cast<CGLTessFill*>(polygon);
        try {
            self->m_out->push_back({mode, {}});
        } catch (const std::bad_alloc&) {
            self->m_failed = true;
        }
    }
    static void AddVertex(void* vertex, void* polygon) {
        auto* self = static_cast<CGLTessFill*>(polygon);
        if (self->m_failed || self->m_out->empty()) return;
        try {
            self->m_out->back().vertices.push_back(*static_cast<const Vertex*>(vertex));
        } catch (const std::bad_alloc&) {
            self->m_failed = true;
        }
    }
    static void Combine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4], void** out, void* polygon) {
        auto* self = static_cast<CGLTessFill*>(polygon);
        try {
            self->m_combined.push_back({coords[0], coords[1], coords[2]});
            *out = self->m_combined.back().data();
        } catch (const std::bad_alloc&) {
            // GLU still needs a vertex: a scratch one, and the fill is dropped.
            static Vertex scratch;
            scratch = {coords[0], coords[1], coords[2]};
            *out = scratch.data();
            self->m_failed = true;
        }
    }

    GLUtesselator* m_tess;
    std::deque<Vertex> m_combined;  // stable addresses while GLU holds them
    CTessFill* m_out = nullptr;
    bool m_failed = false;
};

// A repaint fills the same pieces again and tessellating costs far more than
// drawing the triangles, so each thread keeps its fills by their exact
// contours (emptied when it would pass a thousand fills or 32 MB, so a long
// session cannot make it grow without bound; ForgetKeptFills empties it).
struct SKeptFills {
    std::unordered_map<std::string, CTessFill> fills;
    std::size_t bytes = 0;
};
thread_local SKeptFills g_KeptFills;

// Fills the contours by the odd rule.
void GLTessellatedFill(const std::vector<const CDPointList*>& contours) {
    constexpr std::size_t kKept = 1024;
    constexpr std::size_t kKeptBytes = std::size_t{32} << 20;
    auto& kept = g_KeptFills.fills;
    std::size_t& keptBytes = g_KeptFills.bytes;
    std::string key;
    for (const CDPointList* contour : contours) {
        const std::size_t n = static_cast<std::size_t>(contour->GetCount());
        key.append(reinterpret_cast<const char*>(&n), sizeof n);
        for (const CDPoint& p : *contour) {
            key.append(reinterpret_cast<const char*>(&p.x), sizeof p.x);
            key.append(reinterpret_cast<const char*>(&p.y), sizeof p.y);
        }
    }
    const CTessFill* fill = nullptr;
    CTessFill fresh;
    if (const auto found = kept.find(key); found != kept.end()) {
        fill = &found->second;
    } else {
        if (!CGLTessFill().Tessellate(contours, fresh)) return;
        std::size_t bytes = key.size();
        for (const STessPrimitive& primitive : fresh) bytes += primitive.vertices.size() * sizeof(Vertex);
        if (kept.size() >= kKept || keptBytes + bytes > kKeptBytes) {
            kept.clear();
            keptBytes = 0;
        }
        keptBytes += bytes;
        fill = &kept.emplace(std::move(key), std::move(fresh)).first->second;
    }
    gldraw::PolygonMode(GL_FRONT, GL_FILL);
    for (const STessPrimitive& primitive : *fill) {
        gldraw::Begin(primitive.mode);
        for (const Vertex& v : primitive.vertices) gldraw::Vertex(v[0], v[1]);
        gldraw::End();
    }
}

}  // namespace

// ---- Drawing ------------------------------------------------------------------

std::size_t KeptFillBytes() { return g_KeptFills.bytes; }

void ForgetKeptFills() {
    // Swapped out, not cleared: a cleared map keeps its buckets.
    std::unordered_map<std::string, CTessFill>().swap(g_KeptFills.fills);
    g_KeptFills.bytes = 0;
}

CGLStripShift::CGLStripShift(CDPoint offset) : m_previous(g_StripShift) { g_StripShift = offset; }

CGLStripShift::~CGLStripShift() { g_StripShift = m_previous; }

CDPoint ScreenShift(const CViewTransform& made, const CViewTransform& now) {
    // (model - now) / scale = (model - made) / scale + (made - now) / scale;
    // the origins' difference is exact in doubles.
    const double scale = now.Scale();
    return {(static_cast<double>(made.Origin().x) - now.Origin().x) / scale,
            (static_cast<double>(made.Origin().y) - now.Origin().y) / scale};
}

void GLColour(COLORREF c) {
    gldraw::Colour(static_cast<GLubyte>(GetRValue(c)), static_cast<GLubyte>(GetGValue(c)),
               static_cast<GLubyte>(GetBValue(c)));
}

int GdiPenWidth(float width) {
    if (!(width > -2147483648.0f && width < 2147483647.0f)) return width > 0 ? INT_MAX : 0;
    return static_cast<int>(width);
}

void SetGLSmoothing(bool on) {
    if (on) {
        gldraw::Enable(GL_LINE_SMOOTH);
        gldraw::Enable(GL_POINT_SMOOTH);
    } else {
        gldraw::Disable(GL_LINE_SMOOTH);
        gldraw::Disable(GL_POINT_SMOOTH);
    }
}

namespace {
// Set while a guard holds smoothing off: nested guards leave it alone.
thread_local bool g_SmoothingHeldOff = false;
}  // namespace

CGLSmoothingOff::CGLSmoothingOff(bool active) {
    if (!active || g_SmoothingHeldOff) return;
    m_owner = true;
    g_SmoothingHeldOff = true;
    m_line = gldraw::IsEnabled(GL_LINE_SMOOTH);
    m_point = gldraw::IsEnabled(GL_POINT_SMOOTH);
    if (m_line) gldraw::Disable(GL_LINE_SMOOTH);
    if (m_point) gldraw::Disable(GL_POINT_SMOOTH);
}

void CGLSmoothingOff::Release() {
    if (!m_owner) return;
    m_owner = false;
    g_SmoothingHeldOff = false;
    if (m_line) gldraw::Enable(GL_LINE_SMOOTH);
    if (m_point) gldraw::Enable(GL_POINT_SMOOTH);
}

void SetGLLineStipple(int style) {
    GLushort pattern;
    switch (style) {
        case 1: pattern = 0x3F3F; break;
        case 2: pattern = 0x5555; break;
        case 3: pattern = 0x2727; break;
        default: return;
    }
    gldraw::Enable(GL_LINE_STIPPLE);
    gldraw::LineStipple(3, pattern);
}

namespace {

void DrawPolylineImpl(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour, bool closed,
                      CKeptStrip* kept) {
    if (screen.IsEmpty()) return;
    if (!dc) {
        GLPolyline(screen, style, width, colour, closed, kept);
        return;
    }
    if (kept) {
        GdiPolyline(dc, kept->PixelsFor(screen, closed), style, width, colour);
        return;
    }
    std::vector<CPoint> pts;
    GdiPolylinePixels(screen, closed, pts);
    GdiPolyline(dc, pts, style, width, colour);
}

void FillPolygonImpl(CDC* dc, const CDPointList& screen, int style, float width, COLORREF pen, COLORREF fill) {
    if (screen.IsEmpty()) return;
    if (!dc) {
        GLColour(fill);
        GLTessellatedFill({&screen});
        DrawClosedPolyline(nullptr, screen, style, width, pen);
        return;
    }
    const std::vector<CPoint> pts = RoundedPoints(screen, 0);
    CBrush brush(fill);
    CPen outline(style, GdiPenWidth(width), pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&outline);
    dc->Polygon(pts.data(), static_cast<int>(pts.size()));
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    outline.DeleteObject();
    brush.DeleteObject();
}

void FillPolygonSetImpl(CDC* dc, const CDPointListArray& outlines, int style, float width, COLORREF pen,
                        COLORREF fill) {
    if (dc) {
        for (const CDPointList& outline : outlines) FillPolygon(dc, outline, style, width, pen, fill);
        return;
    }
    std::vector<const CDPointList*> contours;
    for (const CDPointList& outline : outlines)
        if (!outline.IsEmpty()) contours.push_back(&outline);
    if (contours.empty()) return;
    GLColour(fill);
    GLTessellatedFill(contours);
    for (const CDPointList* outline : contours) DrawClosedPolyline(nullptr, *outline, style, width, pen);
}

}  // namespace

// Drawing needs a temporary copy of the points; when it cannot be made the
// call draws nothing rather than throwing into its caller.
template <class F>
void DrawOrNothing(F draw) {
    try {
        draw();
    } catch (const std::bad_alloc&) {
    }
}

void DrawPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour, CKeptStrip* kept) {
    DrawOrNothing([&] { DrawPolylineImpl(dc, screen, style, width, colour, false, kept); });
}

void DrawClosedPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour,
                        CKeptStrip* kept) {
    DrawOrNothing([&] { DrawPolylineImpl(dc, screen, style, width, colour, true, kept); });
}

void DrawKeptStrip(const CKeptStrip& kept, int style, float width, COLORREF colour) {
    if (!kept.IsMade()) return;
    DrawOrNothing([&] { GLStrip(&kept.Vertices(), style, width, colour); });
}

const std::vector<CDPoint>& CKeptStrip::For(const CDPointList& screen, bool closed) {
    if (m_verticesFor.Fits(screen, closed)) return m_vertices;
    m_verticesFor.made = false;
    ThinScreenPolyline(screen, closed, m_vertices);
    m_verticesFor = {static_cast<std::size_t>(screen.GetCount()), closed, true};
    return m_vertices;
}

const std::vector<CPoint>& CKeptStrip::PixelsFor(const CDPointList& screen, bool closed) {
    if (m_pixelsFor.Fits(screen, closed)) return m_pixels;
    m_pixelsFor.made = false;
    GdiPolylinePixels(screen, closed, m_pixels);
    m_pixelsFor = {static_cast<std::size_t>(screen.GetCount()), closed, true};
    return m_pixels;
}

void FillPolygon(CDC* dc, const CDPointList& screen, int style, float width, COLORREF pen, COLORREF fill) {
    DrawOrNothing([&] { FillPolygonImpl(dc, screen, style, width, pen, fill); });
}

void FillPolygonSet(CDC* dc, const CDPointListArray& outlines, int style, float width, COLORREF pen,
                    COLORREF fill) {
    DrawOrNothing([&] { FillPolygonSetImpl(dc, outlines, style, width, pen, fill); });
}

void DrawPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                   const CViewTransform& view) {
    if (model.IsEmpty()) return;
    DrawPolyline(dc, view.ModelToScreenD(model), style, width, colour);
}

void DrawPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                          const CPlacement& placement, const CViewTransform& view) {
    if (model.IsEmpty()) return;
    DrawPolyline(dc, view.ModelToScreenD(model, placement), style, width, colour);
}

void DrawClosedPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                         const CViewTransform& view) {
    if (model.IsEmpty()) return;
    DrawClosedPolyline(dc, view.ModelToScreenD(model), style, width, colour);
}

void DrawFilledPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF pen, COLORREF fill,
                         const CViewTransform& view) {
    if (model.IsEmpty()) return;
    FillPolygon(dc, view.ModelToScreenD(model), style, width, pen, fill);
}

void DrawFilledPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF pen,
                                COLORREF fill, const CPlacement& placement, const CViewTransform& view) {
    if (model.IsEmpty()) return;
    FillPolygon(dc, view.ModelToScreenD(model, placement), style, width, pen, fill);
}

void DrawFilledPointLists(CDC* dc, const CPointListArray& model, int style, float width, COLORREF pen,
                          COLORREF fill, const CViewTransform& view) {
    CDPointListArray screen;
    for (const CPointList& outline : model) screen.Add(view.ModelToScreenD(outline));
    FillPolygonSet(dc, screen, style, width, pen, fill);
}

void DrawCircle(CDC* dc, const CDPoint& centre, double r, int style, float width, COLORREF colour,
                int keepSmoothing) {
    const int step = r < 10 ? 18 : r < 20 ? 10 : 5;
    const double cx = RoundClamp(centre.x);
    const double cy = RoundClamp(centre.y);
    CDPointList points;
    for (int a = 0; a <= 360; a += step) {
        const double theta = a / 180.0 * kPi;
        points.AddTail(CDPoint(cx + std::cos(theta) * r, cy + std::sin(theta) * r));
    }
    const CGLSmoothingOff off(!dc && !keepSmoothing);
    DrawPolyline(dc, points, style, width, colour);
}
