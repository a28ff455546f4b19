// The drawing of point lists and circles, model point lists through a view
// transform (ViewTransform.h), optionally placed by a piece's CPlacement: on a
// device context (GDI path: printing, previews) or, when the device context is
// null, with OpenGL into the rendering context current on the calling thread
// (the design view).
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <cstddef>
#include <vector>

class CDC;

using CDPointListArray = CArray<CDPointList>;

// The design view's client rectangle (left 0, top 0, right = width - 1,
// bottom = height - 1). The view records it on every resize; the OpenGL text
// bitmap is clipped to its right and bottom.
extern CRect g_ViewClientRect;

// ---- Drawing ------------------------------------------------------------------
// dc null draws with OpenGL. Pen style: 0 solid, 1 dashed, 2 dotted, 3
// dash-dot; GDI pens get the code unchanged, OpenGL uses SetGLLineStipple.
// The GDI pen width is the width truncated (0 and 1 give one pixel); OpenGL
// takes it as the line width. Empty lists draw nothing and select nothing.

// The vertices an OpenGL line strip draws for a screen polyline: points within
// a fifth of a pixel of the chord between their drawn neighbours are left out.
// Working that out checks up to 64 points a vertex, so a screen polyline kept
// from frame to frame keeps its strip beside it: made on its first OpenGL
// draw, forgotten by its owner whenever the polyline is made again. The GDI
// path keeps its form of the polyline here as well: every point rounded to
// its pixel, made on the first GDI draw and forgotten with the strip.
class CKeptStrip {
public:
    void Forget() {
        m_vertices.clear();
        m_pixels.clear();
        m_verticesFor = m_pixelsFor = CMadeFor();
    }
    bool IsMade() const { return m_verticesFor.made; }
    // The strip as made (empty until then).
    const std::vector<CDPoint>& Vertices() const { return m_vertices; }
    bool ArePixelsMade() const { return m_pixelsFor.made; }
    // The strip of the points (closed: back to the first), made when it is not
    // yet, or was made for another count of points or the other closure.
    const std::vector<CDPoint>& For(const CDPointList& screen, bool closed);
    // The pixels GDI draws the points through (closed: back to the first; open:
    // on to one pixel below the last, which GDI leaves out), made as the strip is.
    const std::vector<CPoint>& PixelsFor(const CDPointList& screen, bool closed);

private:
    // What a kept form was made for.
    struct CMadeFor {
        std::size_t count = 0;
        bool closed = false;
        bool made = false;
        bool Fits(const CDPointList& screen, bool c) const {
            return made && count == static_cast<std::size_t>(screen.GetCount()) && closed == c;
        }
    };
    std::vector<CDPoint> m_vertices;
    std::vector<CPoint> m_pixels;
    CMadeFor m_verticesFor, m_pixelsFor;
};

// While a shift lives, the OpenGL polylines drawn on the calling thread are
// moved by its offset in pixels: screen forms made for one view origin serve
// another at the same scale (a pan, a piece moved), so a pan converts and
// thins nothing again. The GDI path is not moved (its pixels are rounded from
// the forms, so its owners make them again for a new origin). Shifts nest:
// the innermost holds.
class CGLStripShift {
public:
    explicit CGLStripShift(CDPoint offset);
    ~CGLStripShift();
    CGLStripShift(const CGLStripShift&) = delete;
    CGLStripShift& operator=(const CGLStripShift&) = delete;

private:
    CDPoint m_previous;
};
// The offset in pixels that moves screen forms made through `made` to where
// `now` shows them; both at the same scale.
CDPoint ScreenShift(const CViewTransform& made, const CViewTransform& now);

// With a kept strip, OpenGL draws its vertices and GDI its pixels (each made
// on first use).
void DrawPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour,
                  CKeptStrip* kept = nullptr);
void DrawClosedPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour,
                        CKeptStrip* kept = nullptr);
// OpenGL only: a kept strip drawn as its polyline drew it, without the
// polyline (its owner let the points go once the strip was made).
void DrawKeptStrip(const CKeptStrip& kept, int style, float width, COLORREF colour);
// Fill and outline. In OpenGL self-crossing outlines fill by the odd rule.
// OpenGL fills are kept, per thread, by their contours for the repaints that
// fill them again: KeptFillBytes is what the calling thread keeps, and
// ForgetKeptFills lets them go (a style that goes takes its fills with it).
std::size_t KeptFillBytes();
void ForgetKeptFills();
void FillPolygon(CDC* dc, const CDPointList& screen, int style, float width, COLORREF pen, COLORREF fill);
// GDI fills each outline on its own; OpenGL fills all as one polygon by the
// odd rule, so an outline inside another leaves a hole.
void FillPolygonSet(CDC* dc, const CDPointListArray& outlines, int style, float width, COLORREF pen,
                    COLORREF fill);

void DrawPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                   const CViewTransform& view);
void DrawPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                          const CPlacement& placement, const CViewTransform& view);
void DrawClosedPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour,
                         const CViewTransform& view);
void DrawFilledPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF pen, COLORREF fill,
                         const CViewTransform& view);
void DrawFilledPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF pen,
                                COLORREF fill, const CPlacement& placement, const CViewTransform& view);
void DrawFilledPointLists(CDC* dc, const CPointListArray& model, int style, float width, COLORREF pen,
                          COLORREF fill, const CViewTransform& view);

// A circle of radius r pixels sampled every 18 degrees (r < 10), 10 (r < 20)
// or 5, closed, about the rounded centre. In OpenGL line and point smoothing
// are off while it draws unless keepSmoothing is set.
void DrawCircle(CDC* dc, const CDPoint& centre, double r, int style, float width, COLORREF colour,
                int keepSmoothing);

// Enables the OpenGL line stipple of a pen style (1, 2, 3); other styles
// leave it disabled (solid).
void SetGLLineStipple(int style);

// ---- Shared with the marker drawing ---------------------------------------------

// Makes a colour the current OpenGL colour.
void GLColour(COLORREF c);
// The GDI pen width of a float width: truncated, never out of the int range.
int GdiPenWidth(float width);
// Switches OpenGL line and point smoothing off, or on again.
void SetGLSmoothing(bool on);

// OpenGL line and point smoothing off while the guard lives, then back to what
// it was. Each switch makes the renderer flush what it has gathered, which a
// software renderer pays dearly for with thousands of marks a frame: a guard
// around a run of marks holds smoothing off once, and the marks' own guards
// inside it change nothing. An inactive guard (or one on a GDI path) does nothing.
class CGLSmoothingOff {
public:
    explicit CGLSmoothingOff(bool active = true);
    ~CGLSmoothingOff() { Release(); }
    CGLSmoothingOff(const CGLSmoothingOff&) = delete;
    CGLSmoothingOff& operator=(const CGLSmoothingOff&) = delete;
    // Restores the smoothing now (before a drawing that wants it).
    void Release();

private:
    bool m_owner = false;
    bool m_line = false;
    bool m_point = false;
};
