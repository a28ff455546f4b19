// The parts the tools' dialog views share, and the design view's bounds the
// views are placed in.
#include "tooldialogs/ui/DialogViewParts.h"

#include "platform/QtPlaceBeside.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridWnd.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Empty until SetCursorDialogBounds is called. It is asked anew at each placement, so a dialog
// follows wherever the design view is at that moment.
std::function<CRect()> s_cursorDialogBounds;

constexpr UINT IDS_TOOL_DLG_CANCEL = 46601;

constexpr int IDC_CALCULATOR_BUTTON = 24521;

}  // namespace

namespace dialogviews {

// Does nothing while no bounds are set, so the window stays where it is. The frame keeps 8 pixels
// from the top and right edges: with a right bound of 1000 and a frame 200 wide, x becomes 792.
void MoveToViewTopRight(QWidget& view) {
    if (!s_cursorDialogBounds) return;
    const CRect bounds = s_cursorDialogBounds();
    const QSize size = view.frameGeometry().size();
    view.move(bounds.right - size.width() - 8, bounds.top + 8);
}

void PlaceAtViewTopRight(QDialog& view) {
    // The zero timer runs once control is back in the event loop, when the caller has finished
    // building the view. The view is also the timer's context, so the call is dropped if the view
    // is destroyed first.
    QTimer::singleShot(0, &view, [&view] { MoveToViewTopRight(view); });
}

QString Name(int id) {
    return QStringLiteral("c%1").arg(id);
}

QLabel* PictureLabel(QWidget& parent, UINT id, const QPixmap& pixmap) {
    auto* picture = new QLabel(&parent);
    picture->setObjectName(QStringLiteral("p%1").arg(id));
    picture->setPixmap(pixmap);
    return picture;
}

void SetPictureButton(QAbstractButton* button, UINT up, UINT down) {
    const QPixmap upPicture = DialogPicture(up), downPicture = DialogPicture(down);
    button->setIcon(upPicture);
    button->setIconSize(upPicture.size());
    // Both pictures are captured by value, so they live as long as the connections. Qt also emits
    // released when the mouse is dragged off a held button, which brings the first picture back
    // without a click.
    QObject::connect(button, &QAbstractButton::pressed, button, [button, downPicture] { button->setIcon(downPicture); });
    QObject::connect(button, &QAbstractButton::released, button, [button, upPicture] { button->setIcon(upPicture); });
}

void OnEdited(QLineEdit* edit, std::function<void()> handler) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [handler](const QString&) { handler(); });
}

// The reverse of Name: "c46" gives 46. A null widget, another prefix such as "p46", or a rest that
// is no number gives 0.
int ControlId(const QWidget* widget) {
    const QString name = widget ? widget->objectName() : QString();
    return name.startsWith(QLatin1Char('c')) ? name.mid(1).toInt() : 0;
}

void AddCalculatorButton(QHBoxLayout* row, QDialog& view, CCalcCursorDlg& dlg) {
    auto* button = new QPushButton(LoadResQString(IDS_CALCULATOR), &view);
    button->setObjectName(Name(IDC_CALCULATOR_BUTTON));
    SetPictureButton(button, IDB_CALCULATOR_UP, IDB_CALCULATOR_DOWN);
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(CCalcCursorDlg::IsCalculatorAvailable());
    QObject::connect(button, &QPushButton::clicked, &view, [&view, &dlg] {
        // The view's focus child: the edit that has the focus while the view is active.
        QWidget* focus = view.focusWidget();
        // A grid's cell editor: the result goes into the cell being edited.
        for (QWidget* w = focus ? focus->parentWidget() : nullptr; w && w != &view; w = w->parentWidget())
            if (auto* grid = dynamic_cast<CGridWidget*>(w); grid && grid->GetEdit() == focus) {
                // On false the cell editor keeps its text and selection, and the plain edit path
                // below is not tried.
                if (!dlg.RunCalculatorOnGrid(*grid->GetGrid())) return;
                // Must come before the editor is used again: the widget first takes over the
                // grid's state, then the text is read from the cell now in place.
                grid->SyncWithModel();
                // The same cell opened again: its editor shows the new text.
                grid->GetEdit()->setText(QString::fromStdString(grid->GetGrid()->GetInPlace().text));
                grid->GetEdit()->selectAll();
                return;
            }
        auto* edit = qobject_cast<QLineEdit*>(focus);
        // Without a focused line edit the dialog is still called, with id 0, and no signal
        // follows. With one, textEdited is emitted by hand, as Qt raises it only for the user's
        // own editing and the OnEdited handlers wait for it.
        const int id = edit ? ControlId(edit) : 0;
        // The edit's own change notification passes the new length on.
        if (dlg.RunCalculator(id) && edit) emit edit->textEdited(edit->text());
    });
    row->addWidget(button);
}

void AddOkButton(QVBoxLayout* layout, QDialog& view, bool centred) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_TOOL_DLG_OK), &view);
    ok->setObjectName(Name(1));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    // The stretch before the button pushes it to the right; an equal one after it balances the two
    // and centres it.
    if (centred) row->addStretch();
    layout->addLayout(row);
}

void AddButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_TOOL_DLG_OK), &view);
    ok->setObjectName(Name(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadResQString(IDS_TOOL_DLG_CANCEL), &view);
    cancel->setObjectName(Name(2));
    // The type of the dialog decides whether there is a calculator. Added before the stretch, its
    // button stands at the left, apart from OK and Cancel.
    if (auto* calc = dynamic_cast<CCalcCursorDlg*>(&dialog)) AddCalculatorButton(row, view, *calc);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

// The form is only the first item of the column, so whatever a caller adds to the returned layout
// comes below all form rows, even rows added later.
FormColumn AddFormColumn(QDialog& view, const QString& caption) {
    view.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    return {layout, form};
}

namespace {

// The design view's rectangle on the screen, or the screen's without one.
CRect DialogBounds() {
    if (s_cursorDialogBounds) return s_cursorDialogBounds();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // QRect::right() is the last pixel inside, while the CRect edge lies just past it: a
        // screen 1920 wide from 0 has right() 1919 and gets the edge 1920.
        return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    return {};
}

}  // namespace

void PlaceBesideCursor(QDialog& view, const CCursorDlg& dlg) { PlaceBesideCursor(view, dlg.m_nCursorOffset); }

void PlaceBesideCursor(QDialog& view, int gap) {
    QTimer::singleShot(0, &view, [&view, gap] {
        // The cursor is read when the timer fires, not when the function is called, so the dialog
        // opens beside where the mouse is by then.
        const QPoint cursor = QCursor::pos();
        PlaceWindowBeside(&view, CPoint(cursor.x(), cursor.y()), DialogBounds(), gap);
    });
}

QPoint DialogPlace(CDialogPlacement::EAt at, QSize frame, QPoint cursor, const QRect& bounds) {
    QPoint topLeft;
    switch (at) {
    case CDialogPlacement::CentredOnCursor:
        // With the cursor at (500, 400) and a frame of 200 by 100 the corner becomes (400, 350).
        topLeft = cursor - QPoint(frame.width() / 2, frame.height() / 2);
        break;
    case CDialogPlacement::CornerAtCursor:
        topLeft = cursor;
        break;
    case CDialogPlacement::CentredOverView:
        topLeft = bounds.topLeft() + QPoint((bounds.width() - frame.width()) / 2, (bounds.height() - frame.height()) / 2);
        // In bounds of 1000 by 800 at the origin, a 400 by 300 frame would be centred at y 250 and
        // is raised to 100; one 700 high stays at its centred y of 50.
        topLeft.setY(std::min(topLeft.y(), bounds.top() + 100));
        break;
    }
    // Kept whole within the bounds where it fits, its top-left corner first.
    if (bounds.isValid()) {
        // The max is applied last, so the left edge wins when the frame is too wide. In bounds
        // 1000 wide from 0, a 200 wide frame at x 900 moves to 800, while a 1200 wide one gives
        // -200 and then 0. The next line treats the height the same way.
        topLeft.setX(std::max(bounds.left(), std::min(topLeft.x(), bounds.right() + 1 - frame.width())));
        topLeft.setY(std::max(bounds.top(), std::min(topLeft.y(), bounds.bottom() + 1 - frame.height())));
    }
    return topLeft;
}

namespace {

// A window manager frames a window only after it is shown: once the frame's
// size is known (the window moves or grows by it), the window goes once more
// to its place, now with the frame it really has.
class CFramedPlace : public QObject {
public:
    // Created with new and owned by the view; it deletes itself after its one correction or after
    // a second. The cursor and bounds are those of the first placing, so a mouse moved since then
    // does not pull the dialog along.
    CFramedPlace(QDialog& view, CDialogPlacement::EAt at, QPoint cursor, QRect bounds, QSize frameExtra)
        : QObject(&view), m_view(view), m_at(at), m_cursor(cursor), m_bounds(bounds), m_frameExtra(frameExtra) {
        view.installEventFilter(this);
        // Without a frame soon (no window manager), the place stands.
        QTimer::singleShot(1000, this, [this] { deleteLater(); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return false;
        // The frame's share of the size: a 300 by 200 view in a 316 by 239 frame gives 16 by 39.
        // While it equals the value seen at the first placing, the filter goes on waiting.
        const QSize extra = m_view.frameGeometry().size() - m_view.size();
        if (extra == m_frameExtra) return false;
        // Removed before the move is scheduled, so the Move event that it causes does not come
        // back here.
        m_view.removeEventFilter(this);
        const QPoint place = DialogPlace(m_at, m_view.size() + extra, m_cursor, m_bounds);
        // Left to the event loop because a Move or Resize event is still being delivered. The
        // lambda holds the view and the finished place, not this object, which may be gone by
        // then.
        QTimer::singleShot(0, &m_view, [view = &m_view, place] { view->move(place); });
        deleteLater();
        return false;
    }

private:
    QDialog& m_view;
    CDialogPlacement::EAt m_at;
    QPoint m_cursor;
    QRect m_bounds;
    QSize m_frameExtra;
};

}  // namespace

// The order matters: the view grows for its grid, then its size is fixed if asked, and only then
// is the place worked out from the final size.
void PlaceDialog(QDialog& view, CDialogPlacement placement) {
    QTimer::singleShot(0, &view, [&view, placement] {
        const CRect b = DialogBounds();
        const QRect bounds(b.left, b.top, b.Width(), b.Height());
        // Zero in both directions as long as the window has no frame yet; the last step relies on
        // this.
        const QSize frameExtra = view.frameGeometry().size() - view.size();
        // The grid widget has no meta-object of its own: found by its C++ type.
        CGridWidget* grid = nullptr;
        // The first grid widget that has a grid counts; later ones are ignored.
        for (QWidget* child : view.findChildren<QWidget*>())
            if (auto* widget = dynamic_cast<CGridWidget*>(child); widget && widget->GetGrid() && !grid) grid = widget;
        if (grid && (placement.fitWidth || placement.fitHeight)) {
            const CGridWnd* wnd = grid->GetGrid();
            QSize size = view.size();
            // The margin is added even when the content fits. Content reaching 420 in a grid 300
            // wide with margin 10 widens the view by 130; content reaching 250 widens it by 10.
            if (placement.fitWidth)
                size.rwidth() += std::max(0, wnd->GetContentRight() - grid->width()) + placement.margin;
            if (placement.fitHeight)
                size.rheight() += std::max(0, wnd->GetContentBottom() - grid->height()) + placement.margin;
            if (bounds.isValid()) size = size.boundedTo(bounds.size() - frameExtra);
            // The minimum size is applied after the limit of the bounds, so it wins where the two
            // conflict.
            view.resize(size.expandedTo(view.minimumSize()));
        }
        if (placement.sizing == CDialogPlacement::FixedAtOpening) {
            view.setSizeGripEnabled(false);
            // Fixes the size just reached; done before the resize above, it would hold the view at
            // its old size.
            view.setFixedSize(view.size());
        }
        const QPoint cursor = QCursor::pos();
        // For a window, move() sets the corner of the frame, so the place is worked out for the
        // view plus its frame.
        view.move(DialogPlace(placement.at, view.size() + frameExtra, cursor, bounds));
        // Needed only when the frame was still unknown; otherwise the move above already counted
        // it.
        if (frameExtra.isNull()) new CFramedPlace(view, placement.at, cursor, bounds, frameExtra);
    });
}

std::vector<QRadioButton*> AddKindRadios(QVBoxLayout* layout, QDialog& view,
                                         std::initializer_list<std::pair<int, UINT>> radios) {
    std::vector<QRadioButton*> group;
    for (auto [id, text] : radios) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        // Qt's own exclusivity would not let the last checked radio be cleared, so it is off and
        // the click handler below does its work.
        radio->setAutoExclusive(false);
        layout->addWidget(radio);
        group.push_back(radio);
    }
    // A second loop, because each handler copies the list: connected in the first one, a radio
    // would know only those added before it.
    for (QRadioButton* radio : group)
        QObject::connect(radio, &QRadioButton::clicked, &view, [radio, group] {
            // Without Qt's exclusivity a click on the checked radio unchecks it; this sets it
            // again.
            for (QRadioButton* other : group) other->setChecked(other == radio);
        });
    return group;
}

// The returned column belongs to the group box, so its parentWidget() is the box;
// AddDartHandlingGroups names the box that way.
QVBoxLayout* AddGroup(QBoxLayout* into, QDialog& view, UINT caption) {
    auto* group = new QGroupBox(LoadResQString(caption), &view);
    auto* column = new QVBoxLayout(group);
    into->addWidget(group);
    return column;
}

QCheckBox* AddCheck(QBoxLayout* column, QDialog& view, int id, UINT text) {
    auto* check = new QCheckBox(LoadResQString(text), &view);
    check->setObjectName(Name(id));
    column->addWidget(check);
    return check;
}

QVBoxLayout* AddRadioGroup(QBoxLayout* into, QDialog& view, UINT caption,
                           std::initializer_list<std::pair<int, UINT>> items, std::function<void()> changed) {
    QVBoxLayout* column = AddGroup(into, view, caption);
    // Qt runs handlers in the order they were connected, and AddKindRadios connects first, so the
    // radios already show the new choice when changed is called. An empty changed is not
    // connected.
    for (QRadioButton* radio : AddKindRadios(column, view, items))
        if (changed) QObject::connect(radio, &QRadioButton::clicked, &view, changed);
    return column;
}

QPixmap VDartPicture(int picture) {
    const bool legend = picture == 810;
    QPixmap pixmap(legend ? QSize(70, 110) : QSize(28, 22));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = pixmap.width(), h = pixmap.height();
    const qreal margin = legend ? 14 : 3;
    // In the small picture of 28 by 22 with margin 3 the V runs from (3, 3) and (25, 3) down to
    // (14, 19).
    const QPointF left(margin, margin), right(w - margin, margin), tip(w / 2, h - margin);
    const QPen black(Qt::black, 1.2), red(Qt::red, 1.6);
    painter.setPen(black);
    painter.drawLine(QLineF(0, margin, left.x(), left.y()));
    painter.drawLine(QLineF(right.x(), right.y(), w, margin));
    // The pen is set anew for each leg, so that a red first leg does not colour the second.
    painter.setPen(picture == 806 ? red : black);
    painter.drawLine(QLineF(left, tip));
    painter.setPen(picture == 808 ? red : black);
    painter.drawLine(QLineF(right, tip));
    if (picture == 807) {
        painter.setPen(red);
        painter.drawLine(QLineF(QPointF(w / 2, margin), tip));
    }
    if (legend) {
        painter.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
        painter.drawLine(QLineF(left.x(), 4, right.x(), 4));
        painter.drawLine(QLineF(w - 5, margin, w - 5, tip.y()));
        painter.setPen(Qt::darkBlue);
        painter.drawText(QRectF(0, 0, w, margin), Qt::AlignCenter, LoadResQString(IDS_VDART_WIDTH));
        painter.drawText(QRectF(w - 14, h / 2 - 8, 10, 16), Qt::AlignCenter, LoadResQString(IDS_VDART_DEPTH));
    }
    return pixmap;
}

void AddDartHandlingGroups(QVBoxLayout* into, QDialog& view, const std::function<void()>& clicked) {
    auto* choices = new QHBoxLayout;
    into->addLayout(choices);
    for (auto [groupId, caption, items] :
         {std::tuple{IDC_VDART_HANDLING_GROUP, IDS_VDART_HANDLING,
                     std::vector<std::pair<int, UINT>>{{IDC_VDART_HANDLE_DRILL, IDS_VDART_HANDLE_DRILL},
                                                       {IDC_VDART_HANDLE_NONE, IDS_VDART_HANDLE_NONE},
                                                       {IDC_VDART_HANDLE_CUT, IDS_VDART_HANDLE_CUT}}},
          std::tuple{IDC_VDART_OVERLAP_GROUP, IDS_VDART_OVERLAP,
                     std::vector<std::pair<int, UINT>>{{IDC_VDART_OVERLAP_NONE, IDS_VDART_OVERLAP_NONE},
                                                       {IDC_VDART_OVERLAP_CW, IDS_VDART_OVERLAP_CW},
                                                       {IDC_VDART_OVERLAP_ACW, IDS_VDART_OVERLAP_ACW}}}}) {
        QVBoxLayout* column = AddGroup(choices, view, caption);
        column->parentWidget()->setObjectName(Name(groupId));
        // AddKindRadios takes an initializer list, which a vector cannot become, so the items are
        // spelled out: each group must have at least three, and a fourth would not be shown.
        for (QRadioButton* radio : AddKindRadios(column, view, {items[0], items[1], items[2]}))
            QObject::connect(radio, &QRadioButton::clicked, &view, clicked);
    }
}

void AddDartAttributeButtons(QVBoxLayout* into, QDialog& view, const std::function<void()>& drill,
                             const std::function<void()>& notch) {
    auto* attributes = new QHBoxLayout;
    into->addLayout(attributes);
    // The handlers travel as pointers to avoid copies in the tuples; connect then stores its own
    // copy, so the caller's functions need not outlive this call.
    for (auto [id, text, handler] :
         {std::tuple{IDC_VDART_DRILL_ATTR, IDS_VDART_DRILL_ATTR, &drill},
          std::tuple{IDC_VDART_NOTCH_ATTR, IDS_VDART_NOTCH_ATTR, &notch}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        // Push buttons in a dialog are auto-default, and Enter would press the one with the focus;
        // switched off, Enter stays with the default button.
        button->setAutoDefault(false);
        attributes->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, *handler);
    }
}

}  // namespace dialogviews

// An empty function brings back the state without a design view: DialogBounds then uses the
// screen, and MoveToViewTopRight does nothing.
void SetCursorDialogBounds(std::function<CRect()> bounds) {
    s_cursorDialogBounds = std::move(bounds);
}

void AddDialogButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog) { dialogviews::AddButtons(layout, view, dialog); }
