// CStylePictureBar: the frame's floating "款式图" window with the picture of
// the current style. It has no sizing border of its own: a 5-pixel zone along
// its right and bottom edges (and their corner) sizes it with the mouse, a
// tracking frame showing the new outline until the button is released. The
// sizing logic is Qt-free; CStylePictureBarWnd is the window. A picture
// refused with a reason (too much drawing) makes the window grow until the
// reason shows whole, at least 200 pixels wide, within the screen.
#pragma once

#include "data/ui/StylePictureView.h"

#include <QWidget>

class QRubberBand;

class CStylePictureBar {
public:
    enum EMode { MODE_NONE = 0, MODE_RIGHT = 2, MODE_BOTTOM = 3, MODE_CORNER = 5 };
    // The picture window's place in a bar of this client size.
    static CRect PictureRect(int width, int height) { return CRect(6, 8, 6 + width - 12, 8 + height - 16); }
    // The sizing zone under a client point.
    static int HitZone(const CRect& client, CPoint point);

    // A drag in a zone: the bar's window rectangle and the press point.
    void BeginResize(int mode, const CRect& frame, CPoint point);
    // The mouse moved: the frame follows where the bar stays wider than 12
    // and higher than 16 pixels; the remembered point follows only what was
    // taken. False when nothing is being sized.
    bool MoveResize(CPoint point);
    // The button released: the new size kept as the bar's fixed size.
    void EndResize();
    int GetMode() const { return m_nMode; }
    const CRect& GetFrame() const { return m_rcFrame; }
    CPoint GetLastPoint() const { return m_ptLast; }
    // The fixed size once both parts are known; before that the given size,
    // which is then kept.
    CSize CalcFixedLayout(CSize natural);

private:
    int m_nMode = MODE_NONE;
    CRect m_rcFrame;
    CPoint m_ptLast;
    int m_nFixedWidth = 0;
    int m_nFixedHeight = 0;
};

class CStylePictureBarWnd : public QWidget {
public:
    explicit CStylePictureBarWnd(QWidget* parent);
    ~CStylePictureBarWnd() override;
    // Shows the picture file (an empty path: the cross).
    void ShowPicture(const std::string& path);
    CStylePictureView* PictureView() const { return m_pView; }
    const CStylePictureBar& Bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A picture refused with a reason shows the reason where the picture
    // would be: the bar grows to hold it whole, never shrinks for it.
    void FitReason();

    CStylePictureBar m_bar;
    CStylePictureView* m_pView;
    QRubberBand* m_pTracking = nullptr;
};
