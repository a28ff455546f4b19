// The Qt dialog runner: a QDialog shell whose accept and reject go to the
// dialog's OnOK and OnCancel, and the site that finds controls by object name.
#include "platform/QtDialogRunner.h"
#include "platform/MessageReporter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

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

class CQtDialogView : public QDialog {
public:
    CQtDialogView(QWidget* parent, CDialog& dlg) : QDialog(parent), m_dlg(dlg) {}
    void accept() override { Guarded([&] { m_dlg.OnOK(); }); }
    void reject() override { Guarded([&] { m_dlg.OnCancel(); }); }
    void Finish(int result) { QDialog::done(result); }

private:
    CDialog& m_dlg;
};

class CQtDialogSite : public CDialogSite {
public:
    explicit CQtDialogSite(CQtDialogView& view) : m_view(view) {}

    bool ExchangesData() const override { return true; }
    bool HasControl(int id) const override { return Find(id) != nullptr; }

    std::string GetText(int id) const override {
        QWidget* w = Find(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return U(e->text());
        if (auto* c = qobject_cast<QComboBox*>(w)) return U(c->currentText());
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return U(s->text());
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
        if (auto* e = qobject_cast<QLineEdit*>(w); e && selectAll) e->selectAll();
    }
    bool GetSel(int id, int index) const override {
        auto* l = qobject_cast<QListWidget*>(Find(id));
        return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
    }
    void SetSel(int id, int index, bool selected) override {
        auto* l = qobject_cast<QListWidget*>(Find(id));
        if (l && index >= 0 && index < l->count()) l->item(index)->setSelected(selected);
    }
    void EndModal(int result) override { m_view.Finish(result); }

private:
    QWidget* Find(int id) const { return m_view.findChild<QWidget*>(QStringLiteral("c%1").arg(id)); }

    CQtDialogView& m_view;
};

struct CModelessWindow {
    CQtDialogView* view = nullptr;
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

}  // namespace

void CQtDialogRunner::RegisterView(UINT id, ViewFactory factory) { Registry()[id] = std::move(factory); }

bool CQtDialogRunner::HasView(UINT id) { return Registry().count(id) != 0; }

int CQtDialogRunner::RunModal(CDialog& dlg) {
    auto it = Registry().find(dlg.GetDialogId());
    if (it == Registry().end()) {
        std::fprintf(stderr, "dialog %u: no view registered\n", dlg.GetDialogId());
        return -1;
    }
    CQtDialogView view(QApplication::activeWindow(), dlg);
    it->second(view, dlg);
    WireOkCancel(view);

    CQtDialogSite site(view);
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
    window.view = new CQtDialogView(nullptr, dlg);
    window.view->setModal(false);
    it->second(*window.view, dlg);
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
    CQtDialogView* view = it->second.view;
    ModelessWindows().erase(it);
    // The close may come from one of the window's own buttons: it goes once
    // that handler has returned.
    view->hide();
    view->deleteLater();
}

QDialog* CQtDialogRunner::ModelessView(const CDialog& dlg) {
    auto it = ModelessWindows().find(&dlg);
    return it == ModelessWindows().end() ? nullptr : it->second.view;
}
