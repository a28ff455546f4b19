// Qt views of the matching tools' dialogs: tool windows that stay open while
// the tool works.
#include "tooldialogs/ui/MatchingDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/matching/AssemblingModifyDlg.h"
#include "tooldialogs/matching/SewUpDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace dialogviews {
namespace {

constexpr UINT IDS_SEW_UP_CAPTION = 53900;
constexpr UINT IDS_SEW_UP_FIXED = 53901;
constexpr UINT IDS_SEW_UP_WALKING = 53902;
constexpr UINT IDS_SEW_UP_ADD_NOTCHES = 53903;
constexpr UINT IDS_SEW_UP_DOUBLE_NOTCH = 53904;
constexpr UINT IDS_SEW_UP_FLIP = 53905;
constexpr UINT IDS_SEW_UP_AUTO_SKIP = 53906;
constexpr UINT IDS_SEW_UP_RETURN = 53907;
constexpr UINT IDS_ASSEMBLING_CAPTION = 52300;
constexpr UINT IDS_ASSEMBLING_FLIP = 52301;
constexpr UINT IDS_ASSEMBLING_FIXED_LENGTH = 52302;
constexpr UINT IDS_ASSEMBLING_SHAPE = 52303;
constexpr UINT IDS_ASSEMBLING_MANUAL = 52304;
constexpr UINT IDS_ASSEMBLING_SMOOTH = 52305;

// The merge-adjust options: a tool window without OK or Cancel, first in the
// design view's top right corner, later where the user left it (the window
// goes with every reset or its close box and comes back at the next adjustment).
std::optional<QPoint> s_assemblingLeftAt;

// Notes where the user moves the window to.
class CMovedWindowWatcher : public QObject {
public:
    explicit CMovedWindowWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isVisible())
                s_assemblingLeftAt = window->pos();
        return false;
    }
};

// The close box puts the options away as the tool does at its reset; the
// adjustment goes on (Esc in the window still changes nothing).
class CCloseHides : public QObject {
public:
    CCloseHides(QWidget* window, CAssemblingModifyDlg& dlg) : QObject(window), m_dlg(dlg) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        m_dlg.Hide();
        return true;
    }

private:
    CAssemblingModifyDlg& m_dlg;
};

void BuildAssemblingModifyView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAssemblingModifyDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_ASSEMBLING_CAPTION));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    new CCloseHides(&view, dlg);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    auto* layout = new QVBoxLayout(&view);
    QObject::connect(AddCheck(layout, view, IDC_ASSEMBLING_FLIP, IDS_ASSEMBLING_FLIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnFlipGroup(); });
    QObject::connect(AddCheck(layout, view, IDC_ASSEMBLING_FIXED_LENGTH, IDS_ASSEMBLING_FIXED_LENGTH),
                     &QCheckBox::clicked, &view, [&dlg] { dlg.OnFixedLength(); });
    QVBoxLayout* modes = AddGroup(layout, view, IDS_ASSEMBLING_SHAPE);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_ASSEMBLING_MANUAL, IDS_ASSEMBLING_MANUAL},
                                   {IDC_ASSEMBLING_SMOOTH, IDS_ASSEMBLING_SMOOTH}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        modes->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnShapeMode(); });
    }
    QTimer::singleShot(0, &view, [&view] {
        if (s_assemblingLeftAt) {
            view.move(*s_assemblingLeftAt);
        } else {
            MoveToViewTopRight(view);
        }
        new CMovedWindowWatcher(&view);
    });
}

// Eats Enter before the window's own handling, so that it never closes it.
class CEnterSwallower : public QObject {
public:
    explicit CEnterSwallower(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

// The walk window: a tool window without a parent kept on top, the fixed piece's offset
// above the walked length and the walking piece's below it, then the notch
// button and the options; first at the design view's top right.
void BuildSewUpView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSewUpDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SEW_UP_CAPTION));
    // Without a parent it would go behind the main window at the next click
    // in the view: it stays on top while the walk lasts.
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    auto* swallower = new CEnterSwallower(&view);
    view.installEventFilter(swallower);
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto edit = [&](int id) {
        auto* e = new CLengthEdit(&view);
        e->setObjectName(Name(id));
        e->installEventFilter(swallower);
        return e;
    };
    grid->addWidget(new QLabel(LoadResQString(IDS_SEW_UP_FIXED), &view), 0, 0);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_OFFSET), &view), 0, 1);
    CLengthEdit* fixed = edit(IDC_SEW_UP_FIXED_OFFSET);
    grid->addWidget(fixed, 0, 2);
    CLengthEdit* length = edit(IDC_SEW_UP_LENGTH);
    grid->addWidget(length, 1, 0, 1, 3);
    grid->addWidget(new QLabel(LoadResQString(IDS_SEW_UP_WALKING), &view), 2, 0);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_OFFSET), &view), 2, 1);
    CLengthEdit* walking = edit(IDC_SEW_UP_WALKING_OFFSET);
    grid->addWidget(walking, 2, 2);
    OnEdited(fixed, [&dlg] { dlg.OnChangeFixedOffset(); });
    OnEdited(length, [&dlg] { dlg.OnChangeLength(); });
    OnEdited(walking, [&dlg] { dlg.OnChangeWalkingOffset(); });
    auto* notches = new QHBoxLayout;
    auto* add = new QPushButton(LoadResQString(IDS_SEW_UP_ADD_NOTCHES), &view);
    add->setObjectName(Name(IDC_SEW_UP_ADD_NOTCHES));
    add->setAutoDefault(false);
    notches->addWidget(add);
    QObject::connect(add, &QPushButton::clicked, &view, [&dlg] { dlg.OnAddNotches(); });
    QObject::connect(AddCheck(notches, view, IDC_SEW_UP_DOUBLE_NOTCH, IDS_SEW_UP_DOUBLE_NOTCH), &QCheckBox::clicked,
                     &view, [&dlg] { dlg.OnDoubleNotch(); });
    layout->addLayout(notches);
    QObject::connect(AddCheck(layout, view, IDC_SEW_UP_FLIP, IDS_SEW_UP_FLIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnFlip(); });
    auto* skip = new QHBoxLayout;
    QObject::connect(AddCheck(skip, view, IDC_SEW_UP_AUTO_SKIP, IDS_SEW_UP_AUTO_SKIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnAutoSkip(); });
    CLengthEdit* range = edit(IDC_SEW_UP_SKIP_RANGE);
    skip->addWidget(range);
    OnEdited(range, [&dlg] { dlg.OnChangeSkipRange(); });
    layout->addLayout(skip);
    QObject::connect(AddCheck(layout, view, IDC_SEW_UP_RETURN, IDS_SEW_UP_RETURN), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnReturnToStart(); });
    auto* row = new QHBoxLayout;
    AddCalculatorButton(row, view, dlg);
    row->addStretch();
    layout->addLayout(row);
    PlaceAtViewTopRight(view);
}

}  // namespace
}  // namespace dialogviews

void RegisterMatchingDialogViews() {
    using namespace dialogviews;
    CQtDialogRunner::RegisterView(IDD_ASSEMBLING_MODIFY, BuildAssemblingModifyView);
    CQtDialogRunner::RegisterView(IDD_SEW_UP, BuildSewUpView);
}
