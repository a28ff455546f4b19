/*
 * Builds the Qt view of the custom toolbar dialog: an editable choice of bars above two lists of
 * command pictures, with the editing buttons between them. The view holds no toolbar data of its
 * own; its signals call the handlers of CCustomToolbarDlg. Widgets are named "c" plus their
 * control id, and each list row carries a command id as its text, which the delegate turns into a
 * picture.
 */
#include "widgets/CustomToolbarView.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "settings/CustomToolbarDlg.h"
#include "settings/ToolCommandBitmaps.h"
#include "widgets/ToolImages.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_CUSTOM_TOOLBAR_CAPTION = 46511;
constexpr UINT IDS_CUSTOM_TOOL_LIST = 46512;
constexpr UINT IDS_CUSTOM_DOWN = 46513;
constexpr UINT IDS_CUSTOM_UP = 46514;
constexpr UINT IDS_CUSTOM_DELETE = 46515;
constexpr UINT IDS_CUSTOM_ADD = 46516;
constexpr UINT IDS_DLG_OK = 46600;
constexpr UINT IDS_DLG_CANCEL = 46601;
// The selected row's red frame covers x 1 to 32 and y 1 to 28, which leaves a margin of one pixel
// in a 34 x 30 row.
constexpr int kRowWidth = 34;
constexpr int kRowHeight = 30;

// A row: its command's picture in a black frame, a red frame when selected.
class CToolRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {kRowWidth, kRowHeight}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPoint o = option.rect.topLeft();
        // The base class's paint is not called, so neither the id text nor the style's own
        // highlight shows; the red frame alone marks the selection.
        painter->fillRect(option.rect, option.palette.base());
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QColor(240, 0, 0));
            painter->drawRect(QRect(o + QPoint(1, 1), QSize(31, 27)));
        }
        painter->setPen(Qt::black);
        painter->drawRect(QRect(o + QPoint(2, 2), QSize(29, 25)));
        // A text that is no number reads as 0. A command without a bitmap leaves just the empty
        // frame.
        const UINT id = index.data().toString().toUInt();
        const UINT bitmap = FindCommandBitmap(id, kToolCommandBitmapCount);
        if (!bitmap) return;
        const QString text = LoadResQString(id);
        const qsizetype br = text.indexOf(QLatin1Char('\n'));
        // The part after the first line break of the command's string goes with the bitmap; a
        // string without a break is passed whole.
        painter->drawImage(o + QPoint(3, 3), DrawToolBitmap(bitmap, br < 0 ? text : text.mid(br + 1)));
    }
};

QListWidget* MakeRowList(QDialog& view, int id) {
    auto* list = new QListWidget(&view);
    list->setObjectName(QStringLiteral("c%1").arg(id));
    // A view does not own its delegate, so the list is made its parent and deletes it.
    list->setItemDelegate(new CToolRowDelegate(list));
    list->setFixedWidth(kRowWidth + 24);
    list->setMinimumHeight(kRowHeight * 8);
    return list;
}

QPushButton* MakeButton(QDialog& view, int id, UINT text) {
    auto* button = new QPushButton(LoadResQString(text), &view);
    button->setObjectName(QStringLiteral("c%1").arg(id));
    return button;
}

void BuildCustomToolbarView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked: this builder may be registered only for an id whose dialog is a
    // CCustomToolbarDlg.
    auto& dlg = static_cast<CCustomToolbarDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_CUSTOM_TOOLBAR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* choice = new QComboBox(&view);
    choice->setObjectName(QStringLiteral("c%1").arg(IDC_CUSTOM_BAR_CHOICE));
    // The combo box has a line edit only once it is editable, and the textEdited connection below
    // needs it.
    choice->setEditable(true);
    // Without this, Enter in the edit would add the typed name to the choice as a new item.
    choice->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(choice);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    QListWidget* bar = MakeRowList(view, IDC_CUSTOM_BAR_LIST);
    QListWidget* tools = MakeRowList(view, IDC_CUSTOM_TOOL_LIST);
    auto* buttons = new QVBoxLayout;
    QPushButton* down = MakeButton(view, IDC_CUSTOM_DOWN, IDS_CUSTOM_DOWN);
    QPushButton* up = MakeButton(view, IDC_CUSTOM_UP, IDS_CUSTOM_UP);
    QPushButton* remove = MakeButton(view, IDC_CUSTOM_DELETE, IDS_CUSTOM_DELETE);
    QPushButton* add = MakeButton(view, IDC_CUSTOM_ADD, IDS_CUSTOM_ADD);
    for (QPushButton* b : {add, remove, up, down}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addWidget(bar, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(new QLabel(LoadResQString(IDS_CUSTOM_TOOL_LIST), &view), 0, 2);
    grid->addWidget(tools, 1, 2);
    auto* description = new QLabel(&view);
    description->setObjectName(QStringLiteral("c%1").arg(IDC_CUSTOM_DESCRIPTION));
    description->setWordWrap(true);
    layout->addWidget(description);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_DLG_OK), &view);
    // The names c1 and c2 follow the same pattern with the values of IDOK and IDCANCEL.
    ok->setObjectName(QStringLiteral("c1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadResQString(IDS_DLG_CANCEL), &view);
    cancel->setObjectName(QStringLiteral("c2"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);

    // The handlers hold the dialog by reference, so it must outlive the view, whose destruction
    // ends the connections. A list also sends this signal when code changes its current row, with
    // -1 when no row is left current.
    QObject::connect(tools, &QListWidget::currentRowChanged, &view, [&dlg](int r) { dlg.OnSelectTool(r); });
    QObject::connect(bar, &QListWidget::currentRowChanged, &view, [&dlg](int r) { dlg.OnSelectBarRow(r); });
    QObject::connect(add, &QPushButton::clicked, &view, [&dlg] { dlg.OnAdd(); });
    QObject::connect(remove, &QPushButton::clicked, &view, [&dlg] { dlg.OnDelete(); });
    QObject::connect(up, &QPushButton::clicked, &view, [&dlg] { dlg.OnUp(); });
    QObject::connect(down, &QPushButton::clicked, &view, [&dlg] { dlg.OnDown(); });
    // Unlike currentIndexChanged, activated comes only from the user's choice, so setting the
    // index in code does not call OnChooseBar.
    QObject::connect(choice, &QComboBox::activated, &view, [&dlg](int i) { dlg.OnChooseBar(i); });
    // Likewise textEdited is not sent for text set by code, so a handler that rewrites the name
    // does not call itself again.
    QObject::connect(choice->lineEdit(), &QLineEdit::textEdited, &view, [&dlg, choice](const QString& text) {
        // The caret stays where the user types.
        const int caret = choice->lineEdit()->cursorPosition();
        dlg.OnEditBarName(text.toStdString());
        // The text may be shorter after the handler: a caret at 7 in a text now 5 long goes to 5.
        choice->lineEdit()->setCursorPosition(std::min(caret, int(choice->lineEdit()->text().size())));
    });
}

}  // namespace

void RegisterCustomToolbarView() {
    CQtDialogRunner::RegisterView(IDD_CUSTOM_TOOLBAR, BuildCustomToolbarView);
}
