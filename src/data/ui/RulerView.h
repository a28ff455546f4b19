// The window of a ruler: a 20-pixel strip above (horizontal) or left of
// (vertical) the design view. It paints the ruler through a QPainter DC into
// one image (no background erase, no flicker), takes its pixels per screen
// centimetre from the screen it is on, and hands a left press to the view.
#pragma once

#include "data/ui/RulerBar.h"

#include <QWidget>

#include <functional>

class CRulerView : public QWidget {
public:
    CRulerView(bool horizontal, QWidget* parent);

    CRulerBar& Ruler() { return m_ruler; }
    const CRulerBar& Ruler() const { return m_ruler; }
    // The ruler drawn into an image of the client size.
    QImage PaintImage() const;
    // A left press on the ruler (after the focus moved to the view).
    std::function<void()> m_fnPress;
    // The screen's pixels a centimetre, from the screen width setting when it
    // is set, else from what the screen reports; 0 when neither is known.
    double ScreenPixelsPerCm() const;
    // The spacing again (a unit or screen change) and a repaint.
    void Recompute();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CRulerBar m_ruler;
};
