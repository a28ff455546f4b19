// The window of a CStylePictureWnd: paints it into a bitmap of the client
// size (no flicker) and hands it the mouse.
#pragma once

#include "data/ui/StylePictureWnd.h"

#include <QImage>
#include <QWidget>

class CStylePictureView : public QWidget {
public:
    explicit CStylePictureView(QWidget* parent = nullptr) : CStylePictureView(nullptr, parent) {}
    // Shows a picture window that another object owns (it outlives the view).
    CStylePictureView(CStylePictureWnd* shown, QWidget* parent);
    ~CStylePictureView() override;
    CStylePictureWnd& Picture() { return *m_pPicture; }
    // What the window shows, as painted.
    QImage PaintImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CStylePictureWnd m_own;
    CStylePictureWnd* m_pPicture;
};
