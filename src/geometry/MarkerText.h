// Markers of a fixed pixel size at model points (dots, upright and diagonal
// crosses, targets, filled squares), rectangle and square outlines, and
// multi-line text at a model position, on a device context or (dc null) with
// OpenGL into the design view. Positions map with the view transform; the
// Rotated variants first turn the model point by the piece's placement.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CDC;

// Upright cross of arm length arm pixels; in OpenGL smoothing is off while it
// draws unless keepSmoothing is set.
void DrawCrossMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int arm,
                     int keepSmoothing);
void DrawCrossMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                            const CViewTransform& view, int arm, int keepSmoothing);
void DrawDiagonalCrossMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int arm);
void DrawDiagonalCrossMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                                    const CViewTransform& view, int arm);
// Filled dot; in OpenGL radii up to 3 are fixed point patterns.
void DrawDot(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int radius);
void DrawDotRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                    const CViewTransform& view, int radius);
// A dot with both crosses.
void DrawTargetMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int radius, int arm);
void DrawTargetMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                             const CViewTransform& view, int radius, int arm);
// The marks of one colour drawn as a run (a curve's control points): in
// OpenGL the dots of up to radius 3 and the squares are gathered and drawn as
// one primitive each when the run is flushed, not as a primitive, a state
// change and a smoothing switch a mark. The pixels are those of the marks
// drawn one by one: each small dot lights the same pixels as DrawDot's (as
// axis-aligned rectangles whose edges lie half a pixel off every pixel
// centre), and marks of one colour without smoothing light them in any order.
// Larger dots, and every mark on a device context, are drawn as they come.
// The destructor flushes what is left.
class CMarkRun {
public:
    CMarkRun(CDC* dc, COLORREF colour) : m_dc(dc), m_colour(colour) {}
    ~CMarkRun();
    CMarkRun(const CMarkRun&) = delete;
    CMarkRun& operator=(const CMarkRun&) = delete;
    // DrawDotRotated's and DrawSquareMarker's marks, added to the run.
    void DotRotated(int mx, int my, const CPlacement& placement, const CViewTransform& view, int radius);
    void Square(int mx, int my, const CPlacement& placement, const CViewTransform& view, int size);
    // Draws what was gathered (smoothing held off while it does).
    void Flush();

private:
    CDC* m_dc;
    COLORREF m_colour;
    int m_dotRadius = 0, m_squareHalf = 0;
    std::vector<CPoint> m_dots;       // screen pixels of the dots' centres
    std::vector<CDPoint> m_squares;   // screen centres of the squares
};

// Filled square of edge size pixels (half edge (size - 1) / 2 rounded, at least 1).
void DrawSquareMarkerUnrotated(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int size);
// The same at the turned point; on GDI the square turns with the rotation.
void DrawSquareMarker(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                      const CViewTransform& view, int size);

void DrawRectOutline(CDC* dc, int x1, int y1, int x2, int y2, int style, float width, COLORREF colour,
                     const CViewTransform& view);
void DrawRectOutlineD(CDC* dc, const CDPoint& p1, const CDPoint& p2, int style, float width, COLORREF colour);
void DrawSquareOutline(CDC* dc, const CDPoint& centre, int size, int style, float width, COLORREF colour);

// A text's escapement (tenths of a degree) brought within a quarter turn of
// level, so that it never reads upside down: -1800 < result <= 1800 and, when
// the given one pointed more than a quarter turn away, turned half round
// (*turned set; the caller then starts the text from its box's far corner).
int UprightEscapement(int escapement, bool* turned);

// A text block with its top-left corner at the model point (x, y). The font's
// height and width are in model units; its escapement turns the glyphs and the
// stacking of the lines. Nothing is drawn when the height maps to less than 2
// pixels. OpenGL draws the text pixel by pixel from a one-bit bitmap clipped
// to g_ViewClientRect.
void DrawMultilineText(CDC* dc, int x, int y, LOGFONT font, const std::string& text, COLORREF colour,
                       const CViewTransform& view);
