// CRulerBar: one of the two rulers along the design view, without a window.
// It shows lengths in the current length unit measured from the rulers' zero
// point (the style's pick point), with ticks whose spacing follows the zoom so
// that a labelled tick falls about every screen centimetre, and a thin line
// where the mouse is over the view. It keeps the view's scale, the model
// coordinate at the view's left (or top) edge and the zero point, and draws
// itself through the platform CDC; the Qt view (RulerView.h) feeds it and
// repaints what it asks to be repainted.
//
// Each tick stands at the view coordinate it names (the ruler starts where the
// view starts), and the cursor line at the cursor's view coordinate.
#pragma once

#include "platform/Dc.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

class CRulerBar {
public:
    static constexpr int kThickness = 20;
    static constexpr int kNoCursor = INT_MIN;
    static constexpr int kMinorTick = 3, kMiddleTick = 6, kMajorTick = 8;

    explicit CRulerBar(bool horizontal);

    bool IsHorizontal() const { return m_bHorizontal; }
    // The ruler's client size in pixels (its length along the view and its
    // thickness).
    void SetClientSize(int width, int height);
    CSize GetClientSize() const { return {m_nWidth, m_nHeight}; }
    // Pixels per screen centimetre of the display the ruler is shown on.
    void SetPixelsPerCm(double pixels) { m_dPixelsPerCm = pixels; }
    double GetPixelsPerCm() const { return m_dPixelsPerCm; }

    // Scale (model units a pixel) and the model coordinate at the view's
    // edge on this ruler's axis. The same values again change nothing and
    // ask for no repaint; new ones recompute the spacing and repaint.
    void SetScale(double scale, int edge);
    double GetScale() const { return m_dScale; }
    int GetEdge() const { return m_nEdge; }
    // The zero point's coordinate on this ruler's axis.
    void SetZero(int zero);
    int GetZero() const { return m_nZero; }
    // The mouse over the view in its client coordinates; the horizontal
    // ruler takes x, the vertical y. kNoCursor hides the line.
    void SetCursor(int x, int y);
    int GetCursor() const { return m_nCursor; }

    // The tick spacing for the scale, the length unit and the current
    // style's units per millimetre. A scale, screen resolution or units per
    // millimetre that is not a positive finite number leaves the spacing as
    // it was. A unit code outside 0-4 leaves major and minor as they were.
    void ComputeTickSpacing();
    double GetMinorSpacing() const { return m_dMinor; }
    double GetMiddleSpacing() const { return m_dMiddle; }
    double GetMajorSpacing() const { return m_dMajor; }
    // The pen of the ticks, labels and cursor line from g_RulerTickColor.
    void ResetRulerTickPen();

    // The background in g_RulerColor, the ticks and labels while a style is
    // open, and the cursor line.
    void Paint(CDC& dc) const;

    // What the window around the ruler repaints: the whole client area
    // (nullptr) or one rectangle. Nothing is asked while it is not set.
    std::function<void(const CRect* rect)> m_fnInvalidate;

    // One tick of the current view: its pixel position along the ruler, its
    // length (minor, middle or major) and, for a major tick, its label.
    struct CTick {
        int m_nPixel = 0;
        int m_nLength = kMinorTick;
        std::string m_strLabel;
    };
    // The ticks from the view's edge to its far end; none while no style is
    // open, the scale is not positive or the minor spacing is not positive.
    std::vector<CTick> Ticks() const;

private:
    void Invalidate(const CRect* rect) const;
    CRect CursorRect(int cursor) const;

    bool m_bHorizontal;
    double m_dScale = 263.75;
    int m_nEdge = 0;
    int m_nZero = 0;
    int m_nCursor = kNoCursor;
    int m_nWidth = 0, m_nHeight = 0;
    double m_dPixelsPerCm = 96 / 2.54;
    double m_dMinor = 1000, m_dMiddle = 5000, m_dMajor = 10000;
    // Selected while painting, which leaves them as they are.
    mutable CPen m_tickPen;
    mutable CFont m_font;
};
