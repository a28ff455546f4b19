#include "digitize/tablet/ui/DigitizerViews.h"

#include "digitize/tablet/DigitizerReadDlg.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtPainterDC.h"
#include "platform/ResourceStrings.h"

#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <memory>

namespace {

// Texts of the dialog, by string id.
constexpr UINT kIdsTitle = 58600;        // 读纸样
constexpr UINT kIdsButtons = 58601;      // 58601-58605: end, re-read, supplementary, read new, set menu
constexpr UINT kIdsNotchLabel = 58606;   // 剪口
constexpr UINT kIdsPointLabel = 58607;   // 剪口点类型
constexpr UINT kIdsKindTips = 20027;     // 20027-20029: border, open and closed assistant lines
constexpr UINT kIdsInnerTip = 58608;
constexpr UINT kIdsGradeTip = 58609;
constexpr UINT kIdsReconnect = 62502;

QString Text(UINT id) { return QString::fromStdString(LoadResString(id)); }

// The reading area: the window core paints into it.
class CReadingArea : public QWidget {
public:
    CReadingArea(CDigitizerReadDlg& dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg) {
        setObjectName("readingArea");
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        if (CDigitizerWnd* wnd = m_dlg.Window()) {
            CQtPainterDC dc(&image);
            wnd->Paint(&dc, CRect(0, 0, width(), height()));
        }
        QPainter(this).drawImage(0, 0, image);
    }
    // The dialog opens around the stored size of the reading area.
    QSize sizeHint() const override {
        const CSize stored = CDigitizerReadDlg::StoredWindowSize();
        return QSize(stored.cx, stored.cy);
    }
    void resizeEvent(QResizeEvent*) override { m_dlg.OnWindowResized(width(), height()); }

private:
    CDigitizerReadDlg& m_dlg;
};

// The toolbar pictures, 25 x 25: a closed outline, an open line, a closed
// line, an inner outline in a frame, a graded point.
QIcon KindIcon(int index) {
    QPixmap pixmap(25, 25);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 2));
    switch (index) {
        case 0: p.drawPolygon(QPolygon({QPoint(4, 20), QPoint(12, 4), QPoint(21, 20)})); break;
        case 1: p.drawPolyline(QPolygon({QPoint(3, 20), QPoint(10, 6), QPoint(16, 18), QPoint(22, 5)})); break;
        case 2: p.drawEllipse(QRect(4, 6, 17, 13)); break;
        case 3:
            p.drawRect(QRect(3, 3, 19, 19));
            p.drawEllipse(QRect(8, 8, 9, 9));
            break;
        default:
            p.drawLine(12, 4, 12, 20);
            p.drawLine(4, 12, 20, 12);
            p.drawEllipse(QRect(8, 8, 8, 8));
            break;
    }
    return QIcon(pixmap);
}

void BuildReadView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDigitizerReadDlg&>(dialog);
    view.setWindowTitle(Text(kIdsTitle));
    auto* layout = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* bar = new QToolBar(&view);
    bar->setObjectName(DialogControlName(145));
    bar->setIconSize(QSize(25, 25));
    auto* group = new QActionGroup(bar);
    group->setExclusive(true);
    const int kinds[] = {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER,
                         DIGI_KIND_GRADE_POINT};
    const UINT tips[] = {kIdsKindTips, kIdsKindTips + 1, kIdsKindTips + 2, kIdsInnerTip, kIdsGradeTip};
    for (int i = 0; i < 5; ++i) {
        QAction* action = bar->addAction(KindIcon(i), Text(tips[i]));
        action->setObjectName(DialogControlName(kinds[i]));
        action->setCheckable(true);
        action->setChecked(i == 0);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &view, [&dlg, kind = kinds[i]] { dlg.OnKindCommand(kind); });
    }
    top->addWidget(bar);
    top->addWidget(new QLabel(Text(kIdsNotchLabel), &view));
    auto* notch = new QComboBox(&view);
    notch->setObjectName(DialogControlName(CDigitizerReadDlg::kNotchType));
    top->addWidget(notch);
    top->addWidget(new QLabel(Text(kIdsPointLabel), &view));
    auto* point = new QComboBox(&view);
    point->setObjectName(DialogControlName(CDigitizerReadDlg::kNotchPointType));
    top->addWidget(point);
    auto* sizes = new QComboBox(&view);
    sizes->setObjectName(DialogControlName(CDigitizerReadDlg::kSizeChoice));
    top->addWidget(sizes);
    top->addStretch(1);

    auto* area = new CReadingArea(dlg, &view);
    area->setMinimumSize(200, 150);
    layout->addWidget(area, 1);

    // The link's state: empty while the tablet talks, a line when it went
    // away or came back.
    auto* status = new QLabel(&view);
    status->setObjectName(DialogControlName(CDigitizerReadDlg::kStatusLine));
    status->setWordWrap(true);
    layout->addWidget(status);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* reconnect = new QPushButton(Text(kIdsReconnect), &view);
    reconnect->setObjectName(DialogControlName(CDigitizerReadDlg::kReconnect));
    reconnect->setAutoDefault(false);
    reconnect->setEnabled(false);
    buttons->addWidget(reconnect);
    QObject::connect(reconnect, &QPushButton::clicked, &view, [&dlg] { dlg.OnReconnect(); });
    const int ids[] = {CDigitizerReadDlg::kSetMenu, CDigitizerReadDlg::kReadNew, CDigitizerReadDlg::kReRead,
                       CDigitizerReadDlg::kSupplementary, CDigitizerReadDlg::kEndReading};
    const UINT texts[] = {kIdsButtons + 4, kIdsButtons + 3, kIdsButtons + 1, kIdsButtons + 2, kIdsButtons};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(Text(texts[i]), &view);
        button->setObjectName(DialogControlName(ids[i]));
        // Enter ends the reading, as Esc and the close box do.
        button->setAutoDefault(false);
        button->setDefault(ids[i] == CDigitizerReadDlg::kEndReading);
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = ids[i]] {
            switch (id) {
                case CDigitizerReadDlg::kReadNew: dlg.OnReadNew(); break;
                case CDigitizerReadDlg::kReRead: dlg.OnReRead(); break;
                case CDigitizerReadDlg::kSupplementary: dlg.OnSupplementaryRead(); break;
                case CDigitizerReadDlg::kEndReading: dlg.OnEndReading(); break;
                default: dlg.OnSetMenu(); break;
            }
        });
    }
    QObject::connect(notch, &QComboBox::activated, &view, [&dlg](int) { dlg.OnNotchTypeChanged(); });
    QObject::connect(point, &QComboBox::activated, &view, [&dlg](int) { dlg.OnNotchPointTypeChanged(); });

    dlg.m_invalidate = [area](const CRect& r) {
        if (r.IsRectEmpty())
            area->update();
        else
            area->update(QRect(r.left, r.top, r.Width(), r.Height()));
    };
    dlg.m_checkKind = [bar](int kind) {
        if (QAction* a = bar->findChild<QAction*>(DialogControlName(kind))) a->setChecked(true);
    };
    // No kind change under an element being read: its buttons grey out.
    dlg.m_enableKind = [bar](int kind, bool enabled) {
        if (QAction* a = bar->findChild<QAction*>(DialogControlName(kind))) a->setEnabled(enabled);
    };

    // The poll: every interval while bytes come; a tick that reads none rests
    // the timer until the port has bytes again, so an idle tablet costs nothing.
    auto* timer = new QTimer(&view);
    timer->setObjectName("pollTimer");
    QObject::connect(timer, &QTimer::timeout, &view, [&dlg, timer] {
        if (dlg.OnTimer() <= 0) timer->stop();
    });
    // The port's descriptor wakes the timer. A port that is gone is not
    // watched (a hung-up line is readable for ever): its device's folder is,
    // and the port opens again when something there changes (the adapter
    // plugged in again, a link renamed to a new device).
    auto* watcher = new QFileSystemWatcher(&view);
    auto notifier = std::make_shared<QSocketNotifier*>(nullptr);
    auto watchPort = [&dlg, &view, timer, notifier] {
        delete *notifier;
        *notifier = nullptr;
        IDigitizerPort* port = dlg.Link() ? dlg.Link()->Port() : nullptr;
        if (!port || port->Fd() < 0) return;
        *notifier = new QSocketNotifier(port->Fd(), QSocketNotifier::Read, &view);
        QObject::connect(*notifier, &QSocketNotifier::activated, &view, [timer] {
            if (!timer->isActive()) timer->start();
        });
    };
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, &view, [&dlg] { dlg.OnReconnect(); });
    dlg.m_setStatus = [status](const std::string& text) { status->setText(QString::fromStdString(text)); };
    dlg.m_portLost = [&dlg, timer, watcher, reconnect, notifier, watchPort](bool lost) {
        reconnect->setEnabled(lost);
        if (!watcher->directories().isEmpty()) watcher->removePaths(watcher->directories());
        if (lost) {
            timer->stop();
            delete *notifier;
            *notifier = nullptr;
            IDigitizerPort* port = dlg.Link() ? dlg.Link()->Port() : nullptr;
            const QString device = port ? QString::fromStdString(port->Device()) : QString();
            if (!device.isEmpty()) watcher->addPath(QFileInfo(device).absolutePath());
            return;
        }
        watchPort();
        // Whatever the tablet sent while the port was opening.
        timer->start();
    };
    // The dialog outlives its view: nothing of the view is called after it.
    QObject::connect(&view, &QObject::destroyed, [&dlg] {
        dlg.m_setStatus = nullptr;
        dlg.m_portLost = nullptr;
    });
    // After OnInitDialog: the link and its port exist, the window has its size.
    QTimer::singleShot(0, &view, [&dlg, timer, watchPort] {
        timer->setInterval(dlg.PollIntervalMs());
        watchPort();
        // The first tick at once: the tablet is live.
        if (dlg.OnTimer() > 0) timer->start();
    });
}

}  // namespace

void RegisterDigitizerViews() { CQtDialogRunner::RegisterView(IDD_DIGITIZER_READ, BuildReadView); }
