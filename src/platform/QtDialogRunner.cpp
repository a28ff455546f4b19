// The Qt dialog runner: a QDialog shell whose accept and reject go to the
// dialog's OnOK and OnCancel, and the site that finds controls by object name.
#include "platform/QtDialogRunner.h"
#include "platform/ClickAwayDlg.h"
#include "platform/QtClickAway.h"
#include "platform/MessageReporter.h"
#include "platform/PropertySheet.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

std::map<UINT, CQtDialogRunner::ViewFactory>& Registry() {
    static std::map<UINT, CQtDialogRunner::ViewFactory> registry;
    return registry;
}

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string U(const QString& s) { return s.toUtf8().toStdString(); }

// Handlers run inside Qt's event loop, where no exception may pass.
template <class F>
void Guarded(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        VLMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
}

// A property of a control the dialog put the focus on with its caret kept:
// the opening selection leaves it alone.
constexpr const char* kKeepsCaret = "vlKeepsCaret";

void SelectWholeValue(QWidget& control);

class CQtDialogView : public QDialog {
public:
    CQtDialogView(QWidget* parent, CDialog& dlg) : QDialog(parent), m_dlg(dlg) {}
    void accept() override { Guarded([&] { m_dlg.OnOK(); }); }
    void reject() override { Guarded([&] { m_dlg.OnCancel(); }); }
    void Finish(int result) { QDialog::done(result); }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (e->spontaneous()) return;
        if (!m_bOpened) {
            m_bOpened = true;
            SelectOpeningEntry(*this);
        }
        // Once mapped: a window manager that keeps the focus where it was
        // would leave the window behind the one the user works in.
        QTimer::singleShot(0, this, [this] { BringWindowToFront(*this); });
    }

    // A tool window over the main window keeps the main window's shortcuts
    // working while it is active; its Esc still closes it, as every dialog's
    // does, instead of running the main window's Esc command. A control that
    // wants Esc for itself (an open list, a cell's edit) takes it first.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && !isModal() &&
            static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
            e->accept();
            return true;
        }
        return QDialog::event(e);
    }

private:
    CDialog& m_dlg;
    bool m_bOpened = false;
};

class CQtDialogSite : public CDialogSite {
public:
    explicit CQtDialogSite(CQtDialogView& view) : m_root(view), m_pView(&view) {}
    // The controls of a sheet's page: the sheet's view ends the run.
    explicit CQtDialogSite(QWidget& page) : m_root(page), m_pView(nullptr) {}

    bool ExchangesData() const override { return true; }
    bool HasControl(int id) const override { return Find(id) != nullptr; }

    std::string GetText(int id) const override {
        QWidget* w = Find(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return U(e->text());
        if (auto* c = qobject_cast<QComboBox*>(w)) return U(c->currentText());
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return U(s->text());
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) return std::to_string(s->value());
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return U(t->toPlainText());
        if (auto* t = qobject_cast<QTextEdit*>(w)) return U(t->toPlainText());
        if (auto* l = qobject_cast<QLabel*>(w)) return U(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return U(b->text());
        if (w) return U(w->windowTitle());
        return {};
    }
    void SetText(int id, const std::string& utf8) override {
        QWidget* w = Find(id);
        QString text = Q(utf8);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(text);
        else if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(text.toInt());
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) d->setValue(text.toDouble());
        else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) slider->setValue(text.toInt());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(text);
        else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(text);
        else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
        else if (w) w->setWindowTitle(text);
    }
    int GetCheck(int id) const override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            switch (c->checkState()) {
            case Qt::Checked: return 1;
            case Qt::PartiallyChecked: return 2;
            default: return 0;
            }
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
        return 0;
    }
    void SetCheck(int id, int check) override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            if (check == 2) c->setTristate(true);
            c->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setChecked(check != 0);
        }
    }
    int GetCurSel(int id) const override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
        return -1;
    }
    void SetCurSel(int id, int index) override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(index);
        else if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
    }
    void ResetContent(int id) override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->clear();
        else if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
    }
    void AddString(int id, const std::string& utf8) override {
        QWidget* w = Find(id);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->addItem(Q(utf8));
        else if (auto* l = qobject_cast<QListWidget*>(w)) l->addItem(Q(utf8));
    }
    void EnableControl(int id, bool enable) override {
        if (QWidget* w = Find(id)) w->setEnabled(enable);
    }
    void ShowControl(int id, bool show) override {
        if (QWidget* w = Find(id)) w->setVisible(show);
    }
    void SetFocus(int id, bool selectAll) override {
        QWidget* w = Find(id);
        if (!w) return;
        w->setFocus(Qt::OtherFocusReason);
        w->setProperty(kKeepsCaret, !selectAll);
        if (selectAll) SelectWholeValue(*w);
    }
    bool GetSel(int id, int index) const override {
        auto* l = qobject_cast<QListWidget*>(Find(id));
        return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
    }
    void SetSel(int id, int index, bool selected) override {
        auto* l = qobject_cast<QListWidget*>(Find(id));
        if (l && index >= 0 && index < l->count()) l->item(index)->setSelected(selected);
    }
    void EndModal(int result) override {
        if (m_pView) m_pView->Finish(result);
    }
    void ReplaceSel(int id, const std::string& utf8) override {
        QWidget* w = Find(id);
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->insertPlainText(Q(utf8));
        else if (auto* t = qobject_cast<QTextEdit*>(w)) t->insertPlainText(Q(utf8));
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->insert(Q(utf8));
        else CDialogSite::ReplaceSel(id, utf8);
    }
    bool GetControlScreenRect(int id, CRect* rect) const override {
        QWidget* w = Find(id);
        if (!w) return false;
        const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
        *rect = CRect(topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height());
        return true;
    }
    void MoveWindowTo(CPoint topLeft) override {
        QWidget* window = m_root.window();
        window->move(topLeft.x, topLeft.y);
        ActivateWindow();
    }
    bool GetWindowScreenRect(CRect* rect) const override {
        QWidget* window = m_root.window();
        // Before it shows, a window has the size its layout gives it only
        // once asked to take it.
        if (!window->isVisible()) window->adjustSize();
        const QRect g = window->geometry();
        *rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        return true;
    }
    void SetWindowScreenRect(const CRect& rect) override {
        m_root.window()->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    }
    void ActivateWindow() override {
        QWidget* window = m_root.window();
        window->show();
        BringWindowToFront(*window);
    }
    void* NativeWindow() const override { return &m_root; }

private:
    QWidget* Find(int id) const { return m_root.findChild<QWidget*>(QStringLiteral("c%1").arg(id)); }

    QWidget& m_root;
    CQtDialogView* m_pView;
};

struct CModelessWindow {
    // Its owner window may take it down first (the program's end).
    QPointer<CQtDialogView> view;
    std::unique_ptr<CQtDialogSite> site;
};

std::map<const CDialog*, CModelessWindow>& ModelessWindows() {
    static std::map<const CDialog*, CModelessWindow> windows;
    return windows;
}

// OK and Cancel buttons of a view go to its accept and reject.
void WireOkCancel(CQtDialogView& view) {
    for (QAbstractButton* ok : view.findChildren<QAbstractButton*>(QStringLiteral("c%1").arg(IDOK)))
        QObject::connect(ok, &QAbstractButton::clicked, &view, &QDialog::accept);
    for (QAbstractButton* cancel : view.findChildren<QAbstractButton*>(QStringLiteral("c%1").arg(IDCANCEL)))
        QObject::connect(cancel, &QAbstractButton::clicked, &view, &QDialog::reject);
}

// A page inside a sheet: a dialog without window flags (the view factories
// fill dialogs) whose Enter and Escape go to the sheet's view.
class CQtPageView : public QDialog {
public:
    // QDialog makes itself a window whatever flags it is given: taken back.
    explicit CQtPageView(QWidget* parent) : QDialog(parent) { setWindowFlags(Qt::Widget); }
    void accept() override {
        if (auto* sheet = qobject_cast<QDialog*>(window()); sheet && sheet != this) sheet->accept();
    }
    void reject() override {
        if (auto* sheet = qobject_cast<QDialog*>(window()); sheet && sheet != this) sheet->reject();
    }

protected:
    // A dialog without a default button of its own would swallow Enter: the
    // sheet's OK takes it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

// A sheet's view: its own tab bar over a stacked widget, so that the sheet
// decides every tab change; OK, Cancel and Apply below. Pages are built by
// the view factory of their dialog id the first time their tab is shown.
class CQtSheetPages : public CPropertyPageHost {
public:
    CQtSheetPages(CQtDialogView& view, CPropertySheet& sheet) : m_sheet(sheet) {
        view.setWindowTitle(LoadResQString(sheet.GetCaptionId()));
        auto* layout = new QVBoxLayout(&view);
        m_pTabs = new QTabBar(&view);
        m_pTabs->setObjectName(QStringLiteral("SheetTabs"));
        m_pTabs->setExpanding(false);
        for (int i = 0; i < sheet.GetPageCount(); ++i) m_pTabs->addTab(LoadResQString(sheet.GetPage(i)->GetCaptionId()));
        layout->addWidget(m_pTabs);
        m_pStack = new QStackedWidget(&view);
        layout->addWidget(m_pStack, 1);
        for (int i = 0; i < sheet.GetPageCount(); ++i) m_pStack->addWidget(new QWidget(m_pStack));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &view);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("c%1").arg(IDOK));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("c%1").arg(IDCANCEL));
        m_pApply = buttons->button(QDialogButtonBox::Apply);
        m_pApply->setObjectName(QStringLiteral("c%1").arg(ID_APPLY_NOW));
        m_pApply->setEnabled(false);
        layout->addWidget(buttons);
        if (sheet.AreButtonsHidden()) buttons->hide();
        QObject::connect(m_pApply, &QPushButton::clicked, &view, [this] { Guarded([&] { m_sheet.OnApplyNow(); }); });
        QObject::connect(m_pTabs, &QTabBar::currentChanged, &view, [this](int index) {
            if (index != m_sheet.GetActiveIndex()) Guarded([&] { m_sheet.SetActivePage(index); });
            ShowPage(m_sheet.GetActiveIndex());
        });
    }

    CDialogSite* CreatePageSite(int index) override {
        CPropertyPage* page = m_sheet.GetPage(index);
        auto it = Registry().find(page->GetDialogId());
        if (it == Registry().end()) {
            std::fprintf(stderr, "page %u: no view registered\n", page->GetDialogId());
            return nullptr;
        }
        // The factory fills a dialog; as a child without window flags it is
        // a plain widget inside the stack.
        auto* widget = new CQtPageView(m_pStack);
        it->second(*widget, *page);
        widget->setWindowTitle(QString());
        QWidget* placeholder = m_pStack->widget(index);
        m_pStack->insertWidget(index, widget);
        m_pStack->removeWidget(placeholder);
        delete placeholder;
        m_sites.push_back(std::make_unique<CQtDialogSite>(*widget));
        return m_sites.back().get();
    }
    void ShowPage(int index) override {
        if (index < 0) return;
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(index);
        m_pStack->setCurrentIndex(index);
    }
    void EnableApply(bool enable) override { m_pApply->setEnabled(enable); }

private:
    CPropertySheet& m_sheet;
    QTabBar* m_pTabs;
    QStackedWidget* m_pStack;
    QPushButton* m_pApply;
    std::vector<std::unique_ptr<CQtDialogSite>> m_sites;
};

}  // namespace

void CQtDialogRunner::RegisterView(UINT id, ViewFactory factory) { Registry()[id] = std::move(factory); }

bool CQtDialogRunner::HasView(UINT id) { return Registry().count(id) != 0; }

std::vector<UINT> CQtDialogRunner::RegisteredViews() {
    std::vector<UINT> ids;
    for (const auto& entry : Registry()) ids.push_back(entry.first);
    return ids;
}

namespace {

// What every built view takes, a dialog's and a sheet's alike. Titles come
// from label and caption texts: no title shows a mnemonic's "&".
void FinishView(QDialog& view) {
    view.setWindowTitle(Q(ShownMenuText(U(view.windowTitle()))));
    AttachLabelBuddies(view);
    KeepWindowTitleWhole(view);
}

}  // namespace

bool CQtDialogRunner::BuildView(QDialog& view, CDialog& dlg) {
    auto it = Registry().find(dlg.GetDialogId());
    if (it == Registry().end()) return false;
    it->second(view, dlg);
    FinishView(view);
    return true;
}

int WindowTitleWidth(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    // Icon, close, maximise and minimise buttons with the frame's padding:
    // about five title-bar heights beside the text.
    const int bar = QFontMetrics(bold).height() + 8;
    return QFontMetrics(bold).horizontalAdvance(title) + 5 * bar;
}

namespace {

// Keeps a window's least width at the larger of what its title and what its
// layout need. The layout's need changes as texts change and once the style
// has polished the controls, so it is taken again at each layout request; a
// fixed minimum taken once would let the window shrink below its controls.
class CTitleWidthKeeper : public QObject {
public:
    explicit CTitleWidthKeeper(QWidget& window)
        : QObject(&window), m_window(window), m_nOwnMinimum(window.minimumWidth()) {
        setObjectName(kName);
    }
    static constexpr const char* kName = "TitleWidthKeeper";

    void Apply() {
        // A least width the view set since (the size it opened at, say) is
        // its own too.
        if (m_nApplied >= 0 && m_window.minimumWidth() != m_nApplied) m_nOwnMinimum = m_window.minimumWidth();
        const QString title = m_window.windowTitle();
        const int layout = m_window.layout() ? m_window.layout()->totalMinimumSize().width() : 0;
        const int wanted = std::max({m_nOwnMinimum, layout, title.isEmpty() ? 0 : WindowTitleWidth(m_window, title)});
        if (m_window.minimumWidth() != wanted) m_window.setMinimumWidth(wanted);
        m_nApplied = m_window.minimumWidth();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
                                     event->type() == QEvent::WindowTitleChange))
            Apply();
        return false;
    }

private:
    QWidget& m_window;
    int m_nOwnMinimum;  // what the view asked for itself
    int m_nApplied = -1;  // the least width the keeper left
};

}  // namespace

void KeepWindowTitleWhole(QWidget& window) {
    // The keeper has no meta-object of its own: found by its name.
    if (window.findChild<QObject*>(QString::fromLatin1(CTitleWidthKeeper::kName), Qt::FindDirectChildrenOnly)) return;
    auto* keeper = new CTitleWidthKeeper(window);
    window.installEventFilter(keeper);
    keeper->Apply();
}

namespace {

// A control a label's key may go to: it takes the focus and is no label.
bool TakesLabelKey(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && !qobject_cast<const QLabel*>(w); }

void AppendInLayoutOrder(QLayout* layout, std::vector<QWidget*>* out);

void AppendWidget(QWidget* w, std::vector<QWidget*>* out) {
    out->push_back(w);
    if (TakesLabelKey(w)) return;  // what lies inside a control is its own
    if (w->layout()) {
        AppendInLayoutOrder(w->layout(), out);
        return;
    }
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) AppendWidget(child, out);
}

void AppendItem(QLayoutItem* item, std::vector<QWidget*>* out) {
    if (!item) return;
    if (QWidget* w = item->widget()) AppendWidget(w, out);
    else if (QLayout* inner = item->layout()) AppendInLayoutOrder(inner, out);
}

// The widgets of a layout as the eye reads them: a form row by row, its
// label before its field; a grid row by row; a box in its order.
void AppendInLayoutOrder(QLayout* layout, std::vector<QWidget*>* out) {
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                AppendItem(form->itemAt(row, role), out);
        return;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        std::vector<std::pair<std::pair<int, int>, int>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells.push_back({{row, column}, i});
        }
        std::stable_sort(cells.begin(), cells.end());
        for (const auto& cell : cells) AppendItem(grid->itemAt(cell.second), out);
        return;
    }
    for (int i = 0; i < layout->count(); ++i) AppendItem(layout->itemAt(i), out);
}

}  // namespace

void AttachLabelBuddies(QWidget& view) {
    // A label's field is the control laid out after it; the focus chain
    // follows the order of creation instead, and a form's labels are made
    // after their fields.
    std::vector<QWidget*> order;
    if (view.layout()) AppendInLayoutOrder(view.layout(), &order);
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText || QKeySequence::mnemonic(label->text()).isEmpty())
            continue;
        QWidget* buddy = nullptr;
        if (auto at = std::find(order.begin(), order.end(), label); at != order.end()) {
            const auto next = std::find_if(at + 1, order.end(), TakesLabelKey);
            if (next != order.end()) buddy = *next;
        } else {
            // A label outside every layout: the next control in the focus chain.
            for (QWidget* next = label->nextInFocusChain(); next && next != label; next = next->nextInFocusChain()) {
                if (view.isAncestorOf(next) && TakesLabelKey(next)) {
                    buddy = next;
                    break;
                }
            }
        }
        if (buddy) label->setBuddy(buddy);
    }
}

int CQtDialogRunner::RunModal(CDialog& dlg) {
    auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
    auto it = Registry().find(dlg.GetDialogId());
    if (!sheet && it == Registry().end()) {
        std::fprintf(stderr, "dialog %u: no view registered\n", dlg.GetDialogId());
        return -1;
    }
    // The view stands over the active window; a modeless window already
    // closed (hidden, deleted on a later turn of the event loop) would take
    // this view, a local, down with it.
    CQtDialogView view(DialogOwnerWindow(), dlg);
    // A sheet's view is its own tab bar and stack; a dialog's comes from its factory.
    std::unique_ptr<CQtSheetPages> pages;
    if (sheet) {
        pages = std::make_unique<CQtSheetPages>(view, *sheet);
        FinishView(view);
    } else {
        BuildView(view, dlg);
    }
    WireOkCancel(view);
    if (auto* clickAway = dynamic_cast<CClickAwayDlg*>(&dlg)) AttachClickAway(view, *clickAway);

    CQtDialogSite site(view);
    if (sheet) sheet->AttachPageHost(pages.get());
    dlg.AttachSite(&site);
    Guarded([&] { dlg.OnInitDialog(); });
    // A dialog may end itself while it initialises; then it is never shown.
    if (!dlg.IsEnded()) view.exec();
    if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
    dlg.AttachSite(nullptr);
    return dlg.GetResult();
}

int CQtDialogRunner::OpenModeless(CDialog& dlg) {
    auto it = Registry().find(dlg.GetDialogId());
    if (it == Registry().end()) {
        std::fprintf(stderr, "dialog %u: no view registered\n", dlg.GetDialogId());
        return 0;
    }
    if (ModelessWindows().count(&dlg)) return 1;
    CModelessWindow window;
    // A window parented to a dialog's window is not blocked when that dialog
    // is modal (or sits in a modal sheet), and goes with it.
    // Without one, the main window owns it: it stays in front of the work
    // it serves (a window of its own would go behind at the next click
    // there), and no other window's close takes it with it.
    QWidget* parent = ProgramMainWindow();
    if (CDialog* owner = dlg.GetModelessParent(); owner && owner->GetSite())
        parent = static_cast<QWidget*>(owner->GetSite()->NativeWindow());
    window.view = new CQtDialogView(parent, dlg);
    window.view->setModal(false);
    BuildView(*window.view, dlg);
    WireOkCancel(*window.view);
    window.site = std::make_unique<CQtDialogSite>(*window.view);
    CQtDialogView* view = window.view;
    dlg.AttachSite(window.site.get());
    ModelessWindows()[&dlg] = std::move(window);
    Guarded([&] { dlg.OnInitDialog(); });
    view->show();
    return 1;
}

void CQtDialogRunner::CloseModeless(CDialog& dlg) {
    auto it = ModelessWindows().find(&dlg);
    if (it == ModelessWindows().end()) return;
    dlg.AttachSite(nullptr);
    QPointer<CQtDialogView> view = it->second.view;
    ModelessWindows().erase(it);
    if (!view) return;
    // The close may come from one of the window's own buttons: it goes once
    // that handler has returned.
    view->hide();
    view->deleteLater();
}

QDialog* CQtDialogRunner::ModelessView(const CDialog& dlg) {
    auto it = ModelessWindows().find(&dlg);
    return it == ModelessWindows().end() ? nullptr : it->second.view;
}

QString DialogControlName(int id) { return QStringLiteral("c%1").arg(id); }

void AddOkCancelButtons(QHBoxLayout* row, QDialog& view, UINT okText, UINT cancelText) {
    for (const auto& [id, text] : {std::pair<int, UINT>{IDOK, okText}, {IDCANCEL, cancelText}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(DialogControlName(id));
        button->setAutoDefault(id == IDOK);
        row->addWidget(button);
    }
}

QWidget* ProgramMainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow")) return top;
    return nullptr;
}

QWidget* DialogOwnerWindow() {
    // A modeless window already closed (hidden, deleted on a later turn of
    // the event loop) would take its dialogs down with it.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup) return active;
    return ProgramMainWindow();
}

void BringWindowToFront(QWidget& window) {
    if (!window.isVisible()) return;
    window.raise();
    if (!window.testAttribute(Qt::WA_ShowWithoutActivating)) window.activateWindow();
}

namespace {

// The control Qt gives the focus to when the window is activated: the one
// the dialog chose, else the first one the Tab key reaches.
QWidget* OpeningFocus(QWidget& window) {
    if (QWidget* chosen = window.focusWidget()) return chosen;
    for (QWidget* next = window.nextInFocusChain(); next && next != &window; next = next->nextInFocusChain()) {
        if (window.isAncestorOf(next) && next->isVisibleTo(&window) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

// The whole text of a control's value selected: an edit's, a spin box's or
// an editable combo box's; a control with an editor of its own (a grid's
// current cell) opens that editor first, which takes the focus.
void SelectWholeValue(QWidget& control) {
    QWidget* w = &control;
    if (!qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w)) {
        QEvent opening(OpeningValueEventType());
        QCoreApplication::sendEvent(w, &opening);
        if (QWidget* editor = w->window()->focusWidget(); editor && editor != w) w = editor;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

}  // namespace

QEvent::Type OpeningValueEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SelectOpeningEntry(QWidget& window) {
    QWidget* w = OpeningFocus(window);
    if (!w) return;
    // Taken now, so that activation (which selects nothing) lands here.
    if (!window.focusWidget()) w->setFocus(Qt::TabFocusReason);
    if (w->property(kKeepsCaret).toBool()) return;
    SelectWholeValue(*w);
}
