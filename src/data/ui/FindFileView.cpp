// The Qt views of the file finder's pages.
#include "data/ui/DataDialogViews.h"
#include "data/ui/FindFileSheet.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/OwnerDrawListView.h"
#include "widgets/TreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_FINDER_OPEN = 49622;       // "打开(&O)"
constexpr UINT IDS_FINDER_EXIT = 49623;       // "退出(&X)"
constexpr UINT IDS_FINDER_START = 49624;      // "开始(&S)"
constexpr UINT IDS_FINDER_CUSTOMER = 49625;   // "客户名(&U)"
constexpr UINT IDS_FINDER_ORDER = 49626;      // "订单号(&D)"
constexpr UINT IDS_FINDER_STYLE = 49627;      // "款式名(&S)"
constexpr UINT IDS_FINDER_CRITERIA = 49628;   // "查询项目"
constexpr UINT IDS_FINDER_MATCH_CASE = 49629; // "区别大小写字母"
constexpr UINT IDS_FINDER_SEARCH_IN = 49630;  // "搜索"
constexpr UINT IDS_FINDER_FOUND = 49631;      // "搜索到的档案"
constexpr UINT IDS_FINDER_STATUS = 49632;     // "搜索状态显示"

// Control 2294 gets the object name "c2294". BuildBrowsePageView looks its Exit button up by such
// a name, so naming and lookup must both go through here.
QString FinderId(int id) { return QStringLiteral("c%1").arg(id); }

// The view owns the button as its parent; the caller still has to put it in a layout and connect
// it.
QPushButton* FinderButton(QWidget& view, int id, UINT text) {
    auto* button = new QPushButton(LoadResQString(text), &view);
    button->setObjectName(FinderId(id));
    return button;
}

CQtTreeView* DriveTree(QWidget& view, CDriveTreeCtrl& tree) {
    auto* shown = new CQtTreeView(tree, &view);
    // Both pages use this with the browse page's id, which works because CSearchFilePage::IDC_TREE
    // is 2287 too. The two constants must stay equal.
    shown->setObjectName(FinderId(CBrowseFilePage::IDC_TREE));
    shown->SetImages(DriveTreeImages());
    shown->setMinimumSize(200, 260);
    return shown;
}

void BuildBrowsePageView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked and holds only because RegisterFileFinderViews ties this builder to
    // the browse page's id. The handlers below keep a reference to the page, so it must outlive
    // the view's signals.
    auto& page = static_cast<CBrowseFilePage&>(dialog);
    auto* layout = new QHBoxLayout(&view);
    layout->addWidget(DriveTree(view, page.m_tree));
    auto* right = new QVBoxLayout;
    // The stretch of 1 gives spare width to this column, while the tree keeps to its own size.
    layout->addLayout(right, 1);
    auto* folder = new QLineEdit(&view);
    folder->setObjectName(FinderId(CBrowseFilePage::IDC_FOLDER));
    right->addWidget(folder);
    auto* list = new CQtOwnerDrawList(page.m_list, &view);
    list->setObjectName(FinderId(CBrowseFilePage::IDC_LIST));
    list->setMinimumSize(420, 260);
    right->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    right->addLayout(row);
    auto* filter = new QComboBox(&view);
    filter->setObjectName(FinderId(CBrowseFilePage::IDC_FILTER));
    row->addWidget(filter, 1);
    QPushButton* open = FinderButton(view, CBrowseFilePage::IDC_OPEN, IDS_FINDER_OPEN);
    open->setDefault(true);
    row->addWidget(open);
    row->addWidget(FinderButton(view, CBrowseFilePage::IDC_EXIT, IDS_FINDER_EXIT));
    // Qt sends activated only for a choice by the user, so filling the box and setting its first
    // entry in OnInitDialog does not list the folder again.
    QObject::connect(filter, &QComboBox::activated, &view, [&page] { page.OnFilterChanged(); });
    QObject::connect(open, &QPushButton::clicked, &view, [&page] { page.OnOpen(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &view, [&page] { page.OnOpen(); });
    // The button was made inside the addWidget call and has no variable, hence the lookup by name.
    QObject::connect(view.findChild<QPushButton*>(FinderId(CBrowseFilePage::IDC_EXIT)), &QPushButton::clicked, &view,
                     [&page] { page.OnExit(); });
}

void BuildSearchPageView(QDialog& view, CDialog& dialog) {
    // Valid only for the search page's id, under which this builder is registered.
    auto& page = static_cast<CSearchFilePage&>(dialog);
    auto* layout = new QHBoxLayout(&view);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* criteria = new QGroupBox(LoadResQString(IDS_FINDER_CRITERIA), &view);
    auto* grid = new QGridLayout(criteria);
    const struct {
        int id;
        UINT text;
    } edits[] = {{CSearchFilePage::IDC_CUSTOMER, IDS_FINDER_CUSTOMER},
                 {CSearchFilePage::IDC_ORDER_NO, IDS_FINDER_ORDER},
                 {CSearchFilePage::IDC_STYLE_NAME, IDS_FINDER_STYLE}};
    int line = 0;
    for (const auto& e : edits) {
        grid->addWidget(new QLabel(LoadResQString(e.text), criteria), line, 0);
        auto* edit = new QLineEdit(criteria);
        edit->setObjectName(FinderId(e.id));
        // The row number moves on here, after the label and the edit of one criterion share a row;
        // after three criteria it is 3.
        grid->addWidget(edit, line++, 1);
    }
    auto* matchCase = new QCheckBox(LoadResQString(IDS_FINDER_MATCH_CASE), criteria);
    matchCase->setObjectName(FinderId(CSearchFilePage::IDC_MATCH_CASE));
    // Row 3, across both the label and the edit column.
    grid->addWidget(matchCase, line, 0, 1, 2);
    left->addWidget(criteria);
    auto* where = new QHBoxLayout;
    where->addWidget(new QLabel(LoadResQString(IDS_FINDER_SEARCH_IN), &view));
    auto* folder = new QLineEdit(&view);
    folder->setObjectName(FinderId(CSearchFilePage::IDC_FOLDER));
    where->addWidget(folder, 1);
    left->addLayout(where);
    left->addWidget(DriveTree(view, page.m_tree), 1);
    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    right->addWidget(new QLabel(LoadResQString(IDS_FINDER_FOUND), &view));
    auto* results = new QListWidget(&view);
    results->setObjectName(FinderId(CSearchFilePage::IDC_RESULTS));
    results->setMinimumWidth(320);
    right->addWidget(results, 1);
    auto* status = new QLabel(LoadResQString(IDS_FINDER_STATUS), &view);
    status->setObjectName(FinderId(CSearchFilePage::IDC_STATUS));
    status->setMinimumWidth(320);
    right->addWidget(status);
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    QPushButton* start = FinderButton(view, CSearchFilePage::IDC_START, IDS_FINDER_START);
    QPushButton* open = FinderButton(view, CSearchFilePage::IDC_OPEN, IDS_FINDER_OPEN);
    QPushButton* exit = FinderButton(view, CSearchFilePage::IDC_EXIT, IDS_FINDER_EXIT);
    open->setDefault(true);
    buttons->addWidget(start);
    buttons->addWidget(open);
    buttons->addWidget(exit);
    // One folder a tick while a walk has folders waiting; idle otherwise.
    auto* timer = new QTimer(&view);
    // Returning to the event loop after each folder keeps the page painting and its buttons
    // working during a long walk. A single large folder is still read within one tick and holds
    // the page up for that time.
    timer->setInterval(1);
    // The timer is a child of the view and ends with it; a false from Step means that no folder
    // waits, so the ticks stop until the next start.
    QObject::connect(timer, &QTimer::timeout, &view, [&page, timer] {
        if (!page.Step()) timer->stop();
    });
    // OnStart calls this hook once its queue is filled, and only when there is something to
    // search.
    page.m_fnSearchStarted = [timer] { timer->start(); };
    // The hook holds a bare pointer to the timer, which dies with the view, so it is cleared to
    // keep a later OnStart from calling into a deleted timer. The page must still exist at that
    // moment, because the handler writes to it.
    QObject::connect(&view, &QObject::destroyed, [&page] { page.m_fnSearchStarted = nullptr; });
    QObject::connect(start, &QPushButton::clicked, &view, [&page, timer] {
        // Stopped first because OnStart may find no criterion or no folder, and then nothing
        // starts the timer again. Otherwise the hook restarts it on the new queue and the old walk
        // is dropped.
        timer->stop();
        page.OnStart();
    });
    QObject::connect(open, &QPushButton::clicked, &view, [&page] { page.OnOpen(); });
    // A double click selects the row before this runs, so OnOpen reads the clicked result from the
    // list.
    QObject::connect(results, &QListWidget::itemDoubleClicked, &view, [&page] { page.OnOpen(); });
    QObject::connect(exit, &QPushButton::clicked, &view, [&page] { page.OnExit(); });
}

}  // namespace

// Must have run before the finder is shown, as it ties each page's id to the function that builds
// its controls.
void RegisterFileFinderViews() {
    RegisterStyleLibView();
    CQtDialogRunner::RegisterView(IDD_BROWSE_FILE_PAGE, BuildBrowsePageView);
    CQtDialogRunner::RegisterView(IDD_SEARCH_FILE_PAGE, BuildSearchPageView);
}

std::string RunFileFinder(QWidget*) {
    CFindFileSheet sheet;
    const int result = sheet.DoModal();
    // After Exit the sheet still holds the last used file's path, so without the check on 1 a
    // cancelled finder would return that file. Open with nothing selected gives an empty string as
    // well, which callers take as cancelled.
    return result == 1 ? sheet.m_strResultPath : std::string();
}
