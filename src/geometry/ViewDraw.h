// Mapping between model units and screen pixels with the view's scale and
// origin (optionally turning the model point about a centre first), and the
// drawing of point lists and circles: on a device context (GDI path: printing,
// previews) or, when the device context is null, with OpenGL into the
// rendering context current on the calling thread (the design view).
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CDC;

using CDPointListArray = CArray<CDPointList>;

// The design view's client rectangle (left 0, top 0, right = width - 1,
// bottom = height - 1). The view records it on every resize; the OpenGL text
// bitmap is clipped to its right and bottom.
extern CRect g_ViewClientRect;

// ---- Transforms -------------------------------------------------------------
// k: model units per pixel; (ox, oy): the model point at screen pixel (0, 0).
// Screen = (model - origin) / k, model = origin + screen * k; both axes alike,
// y grows down the screen as in the model. Roundings are RoundClamp.
// Model to screen turns first, in model units (RotatePointInPlace, rounded),
// then maps; screen to model maps first (unrounded), then turns.

void ScreenToModelXY(int sx, int sy, double k, int ox, int oy, int& x, int& y);
CPoint ScreenToModelPt(int sx, int sy, double k, int ox, int oy);
CPoint ScreenToModelPt(const CPoint& screen, double k, int ox, int oy);
CPoint ScreenToModelDPt(const CDPoint& screen, double k, int ox, int oy);
void ScreenToModelRotatedXY(int sx, int sy, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                            int& x, int& y);
void ScreenToModelRotatedPt(int sx, int sy, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                            CPoint& out);
void ScreenToModelRotatedDPt(const CDPoint& screen, double k, int ox, int oy, int cx, int cy, double sinA,
                             double cosA, CPoint& out);
void ScreenToModelRotatedList(const CPointList& screen, double k, int ox, int oy, int cx, int cy, double sinA,
                              double cosA, CPointList& out);

void ModelToScreenXY(int mx, int my, double k, int ox, int oy, int& sx, int& sy);
CPoint ModelToScreenPt(int mx, int my, double k, int ox, int oy);
CPoint ModelToScreenPt(const CPoint& model, double k, int ox, int oy);
void ModelToScreenD(int mx, int my, double k, int ox, int oy, double& sx, double& sy);
void ModelToScreenDPt(int mx, int my, double k, int ox, int oy, CDPoint& out);
void ModelToScreenFromD(double mx, double my, double k, double ox, double oy, int& sx, int& sy);
void ModelToScreenRotatedD(int mx, int my, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                           double& sx, double& sy);
void ModelToScreenRotated(int mx, int my, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                          int& sx, int& sy);
void ModelToScreenRotatedDPt(int mx, int my, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                             CDPoint& out);
void ModelToScreenRotatedPt(int mx, int my, double k, int ox, int oy, int cx, int cy, double sinA, double cosA,
                            CPoint& out);
void ModelToScreenRotatedList(const CPointList& model, double k, int ox, int oy, int cx, int cy, double sinA,
                              double cosA, CDPointList& out);
void ModelToScreenRotatedPtList(const CPointList& model, double k, int ox, int oy, int cx, int cy, double sinA,
                                double cosA, CPointList& out);

// ---- Drawing ------------------------------------------------------------------
// dc null draws with OpenGL. Pen style: 0 solid, 1 dashed, 2 dotted, 3
// dash-dot; GDI pens get the code unchanged, OpenGL uses SetGLLineStipple.
// The GDI pen width is the width truncated (0 and 1 give one pixel); OpenGL
// takes it as the line width. Empty lists draw nothing and select nothing.

void DrawPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour);
void DrawClosedPolyline(CDC* dc, const CDPointList& screen, int style, float width, COLORREF colour);
// Fill and outline. In OpenGL self-crossing outlines fill by the odd rule.
void FillPolygon(CDC* dc, const CDPointList& screen, int style, float width, COLORREF pen, COLORREF fill);
// GDI fills each outline on its own; OpenGL fills all as one polygon by the
// odd rule, so an outline inside another leaves a hole.
void FillPolygonSet(CDC* dc, const CDPointListArray& outlines, int style, float width, COLORREF pen,
                    COLORREF fill);

void DrawPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour, double k, int ox,
                   int oy);
void DrawPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF colour, int cx,
                          int cy, double sinA, double cosA, double k, int ox, int oy);
void DrawClosedPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF colour, double k,
                         int ox, int oy);
void DrawFilledPointList(CDC* dc, const CPointList& model, int style, float width, COLORREF pen, COLORREF fill,
                         double k, int ox, int oy);
void DrawFilledPointListRotated(CDC* dc, const CPointList& model, int style, float width, COLORREF pen,
                                COLORREF fill, int cx, int cy, double sinA, double cosA, double k, int ox, int oy);
void DrawFilledPointLists(CDC* dc, const CPointListArray& model, int style, float width, COLORREF pen,
                          COLORREF fill, double k, int ox, int oy);

// A circle of radius r pixels sampled every 18 degrees (r < 10), 10 (r < 20)
// or 5, closed, about the rounded centre. In OpenGL line and point smoothing
// are off while it draws unless keepSmoothing is set.
void DrawCircle(CDC* dc, const CDPoint& centre, double r, int style, float width, COLORREF colour,
                int keepSmoothing);

// Enables the OpenGL line stipple of a pen style (1, 2, 3); other styles
// leave it disabled (solid).
void SetGLLineStipple(int style);

// ---- Shared with the marker drawing ---------------------------------------------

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
