/*
 * Links a click-away dialog to its Qt view through one helper object that serves as the dialog's
 * seam, the view's event filter and the timer's owner. Presses and timer ticks go to the dialog;
 * the cursor position, window rectangle and mouse grabs are served from Qt.
 */
#include "platform/QtClickAway.h"

#include "platform/ClickAwayDlg.h"

#include <QCursor>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

namespace {

class CQtClickAway : public QObject, public CClickAwaySeam {
public:
    // The view owns this object through the QObject parent, and the destructor still calls the
    // dialog, so the dialog must outlive the view.
    CQtClickAway(QDialog& view, CClickAwayDlg& dlg) : QObject(&view), m_view(view), m_dlg(dlg) {
        dlg.AttachClickAwaySeam(this);
        view.installEventFilter(this);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { m_dlg.OnTimer(CClickAwayDlg::kTimerId); });
        timer->start(CClickAwayDlg::kTimerMs);
    }
    // Qt gives a grabbed mouse back when the view hides or goes.
    ~CQtClickAway() override { m_dlg.AttachClickAwaySeam(nullptr); }

    CPoint CursorPos() const override {
        const QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }
    CRect WindowRect() const override {
        const QRect r = m_view.frameGeometry();
        // QRect::right() is left + width - 1, so the far edges are summed instead: left 100 and
        // width 50 give 150, not 149.
        return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    void GrabMouse() override { m_view.grabMouse(); }
    void ReleaseMouse() override { m_view.releaseMouse(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_view && event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton) {
                // When the dialog returns true, the grab ends and the press stops here; otherwise
                // the view handles it as usual.
                if (m_dlg.OnButtonDown(button == Qt::LeftButton)) {
                    ReleaseMouse();
                    return true;
                }
            }
        }
        return false;
    }

private:
    QDialog& m_view;
    CClickAwayDlg& m_dlg;
};

}  // namespace

void AttachClickAway(QDialog& view, CClickAwayDlg& dlg) { new CQtClickAway(view, dlg); }
