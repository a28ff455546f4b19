// The Qt views of the style data dialog (181) and the fabric choice (902).
#include "data/ui/DataDialogViews.h"
#include "data/ui/StyleInfoDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"
#include "widgets/HeaderGridWidget.h"
#include "widgets/OwnerDrawListView.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The string ids these two views load their labels, captions and tooltip by. The run leaves out
// 49618 because the header declares it as the picture filter's id.
constexpr UINT IDS_STYLE_INFO_CAPTION = 49602;
constexpr UINT IDS_STYLE_INFO_NAME = 49603;
constexpr UINT IDS_STYLE_INFO_DESCRIPTION = 49604;
constexpr UINT IDS_STYLE_INFO_ORDER = 49605;
constexpr UINT IDS_STYLE_INFO_CUSTOMER = 49606;
constexpr UINT IDS_STYLE_INFO_PIECES = 49607;
constexpr UINT IDS_STYLE_INFO_GRAIN = 49608;
constexpr UINT IDS_STYLE_INFO_ONE_WAY = 49609;
constexpr UINT IDS_STYLE_INFO_TWO_WAY = 49610;
constexpr UINT IDS_STYLE_INFO_FOUR_WAY = 49611;
constexpr UINT IDS_STYLE_INFO_ANY = 49612;
constexpr UINT IDS_STYLE_INFO_KNIFE = 49613;
constexpr UINT IDS_STYLE_INFO_TILT = 49614;
constexpr UINT IDS_STYLE_INFO_PICTURE = 49615;
constexpr UINT IDS_STYLE_INFO_SET = 49616;
constexpr UINT IDS_STYLE_INFO_DICTIONARY = 49619;
constexpr UINT IDS_FABRIC_CAPTION = 10012;
// The dictionary buttons' pictures: 236 up, 235 pressed.
constexpr UINT IDB_DICTIONARY_UP = 236;
// Neither picture id is loaded as a resource here; DictionaryBitmap only compares against this one
// to choose the shift.
constexpr UINT IDB_DICTIONARY_DOWN = 235;

// Turns a control id into the widget's object name, so 2231 becomes "c2231". The inputs, buttons,
// grid and list are all named through it, so a new control needs its own id from the dialog class.
QString Id(int id) { return QStringLiteral("c%1").arg(id); }

// A small open book: the dictionary buttons' picture, shifted when pressed.
QPixmap DictionaryBitmap(UINT id) {
    QPixmap picture(16, 16);
    // A new pixmap starts with undefined contents, so it is cleared before any drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int shift = id == IDB_DICTIONARY_DOWN ? 1 : 0;
    painter.translate(shift, shift);
    painter.setPen(QPen(QColor(0, 0, 128), 1));
    painter.setBrush(QColor(255, 255, 224));
    // With a one-pixel pen a rectangle's outline reaches x + width, so the left page spans x 1 to
    // 7 and the right page 7 to 13; the shared column 7 is the spine. Shifted by 1, the book ends
    // at 14 and still fits the 16 pixels.
    painter.drawRect(1, 3, 6, 10);
    painter.drawRect(7, 3, 6, 10);
    // Four text lines per page, at y = 5, 7, 9 and 11.
    for (int y = 5; y <= 11; y += 2) {
        painter.drawLine(2, y, 5, y);
        painter.drawLine(9, y, 12, y);
    }
    return picture;
}

// Builds the widgets and wires their clicks to the dialog's handlers; it puts no values into the
// edits, combos or radios. The click handlers keep a reference to the dialog, so the dialog has to
// outlive the view.
void BuildStyleInfoView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked. It holds because this builder is registered only under
    // IDD_STYLE_INFO, the id CStyleInfoDlg passes to its base.
    auto& dlg = static_cast<CStyleInfoDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_STYLE_INFO_CAPTION));
    auto* layout = new QHBoxLayout(&view);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* texts = new QGridLayout;
    left->addLayout(texts);
    const struct {
        UINT label;
        int combo;
        int button;
    } rows[] = {{IDS_STYLE_INFO_NAME, CStyleInfoDlg::IDC_STYLE_NAME, CStyleInfoDlg::IDC_DICT_STYLE_NAME},
                {IDS_STYLE_INFO_DESCRIPTION, CStyleInfoDlg::IDC_DESCRIPTION, CStyleInfoDlg::IDC_DICT_DESCRIPTION},
                {IDS_STYLE_INFO_ORDER, CStyleInfoDlg::IDC_ORDER_NO, CStyleInfoDlg::IDC_DICT_ORDER_NO},
                {IDS_STYLE_INFO_CUSTOMER, CStyleInfoDlg::IDC_CUSTOMER, CStyleInfoDlg::IDC_DICT_CUSTOMER}};
    // Shared by the four text rows and the fabric grid's title. The click handler copies id, since
    // it runs long after this function has returned.
    auto dictionaryButton = [&](int id) {
        auto* button = new QToolButton(&view);
        button->setObjectName(Id(id));
        QIcon icon;
        icon.addPixmap(DictionaryBitmap(IDB_DICTIONARY_UP), QIcon::Normal, QIcon::Off);
        icon.addPixmap(DictionaryBitmap(IDB_DICTIONARY_DOWN), QIcon::Active, QIcon::On);
        button->setIcon(icon);
        button->setToolTip(LoadResQString(IDS_STYLE_INFO_DICTIONARY));
        QObject::connect(button, &QToolButton::clicked, &view, [&dlg, id] { dlg.OnEditDictionary(id); });
        return button;
    };
    int line = 0;
    for (const auto& row : rows) {
        texts->addWidget(new QLabel(LoadResQString(row.label), &view), line, 0);
        auto* combo = new QComboBox(&view);
        combo->setObjectName(Id(row.combo));
        combo->setEditable(true);
        // Without this, pressing Enter in the edit field would add the typed text to the drop-down
        // behind the dialog's back, and the list would no longer match the dialog's entries.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumWidth(200);
        texts->addWidget(combo, line, 1);
        texts->addWidget(dictionaryButton(row.button), line, 2);
        ++line;
    }
    // The loop leaves line at 4, so the piece count takes grid row 4 and the picture path row 5.
    texts->addWidget(new QLabel(LoadResQString(IDS_STYLE_INFO_PIECES), &view), line, 0);
    auto* pieces = new QLineEdit(&view);
    pieces->setObjectName(Id(CStyleInfoDlg::IDC_PIECE_COUNT));
    texts->addWidget(pieces, line, 1);
    ++line;
    texts->addWidget(new QLabel(LoadResQString(IDS_STYLE_INFO_PICTURE), &view), line, 0);
    auto* picture = new QLineEdit(&view);
    picture->setObjectName(Id(CStyleInfoDlg::IDC_PICTURE_PATH));
    texts->addWidget(picture, line, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), &view);
    browse->setObjectName(Id(CStyleInfoDlg::IDC_PICTURE_BROWSE));
    browse->setMaximumWidth(32);
    texts->addWidget(browse, line, 2);
    QObject::connect(browse, &QPushButton::clicked, &view, [&dlg] { dlg.OnBrowsePicture(); });

    auto* grain = new QGroupBox(LoadResQString(IDS_STYLE_INFO_GRAIN), &view);
    auto* grainLine = new QHBoxLayout(grain);
    // Listed in the order of m_nGrainChoice, 0 for one-way to 3 for any. The radios exclude one
    // another because they share the group box as parent.
    const struct {
        int id;
        UINT text;
    } radios[] = {{CStyleInfoDlg::IDC_GRAIN_ONE_WAY, IDS_STYLE_INFO_ONE_WAY},
                  {CStyleInfoDlg::IDC_GRAIN_TWO_WAY, IDS_STYLE_INFO_TWO_WAY},
                  {CStyleInfoDlg::IDC_GRAIN_FOUR_WAY, IDS_STYLE_INFO_FOUR_WAY},
                  {CStyleInfoDlg::IDC_GRAIN_ANY, IDS_STYLE_INFO_ANY}};
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(LoadResQString(r.text), grain);
        radio->setObjectName(Id(r.id));
        grainLine->addWidget(radio);
    }
    // Makes a button with the common "set" caption that calls the given member function. The
    // handler pointer is captured by value because it is a parameter of this lambda.
    auto setButton = [&](int id, void (CStyleInfoDlg::*handler)()) {
        auto* button = new QPushButton(LoadResQString(IDS_STYLE_INFO_SET), &view);
        button->setObjectName(Id(id));
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler] { (dlg.*handler)(); });
        return button;
    };
    // Adding the button to the group box's layout moves it from the view into the box, beside the
    // radios.
    grainLine->addWidget(setButton(CStyleInfoDlg::IDC_SET_GRAIN, &CStyleInfoDlg::OnSetGrainDirection));
    left->addWidget(grain);
    auto* values = new QGridLayout;
    left->addLayout(values);
    const struct {
        UINT label;
        int edit;
        int button;
        void (CStyleInfoDlg::*handler)();
    } edits[] = {{IDS_STYLE_INFO_KNIFE, CStyleInfoDlg::IDC_KNIFE_LOSS, CStyleInfoDlg::IDC_SET_KNIFE_LOSS,
                  &CStyleInfoDlg::OnSetKnifeLoss},
                 {IDS_STYLE_INFO_TILT, CStyleInfoDlg::IDC_MAX_TILT, CStyleInfoDlg::IDC_SET_MAX_TILT,
                  &CStyleInfoDlg::OnSetMaxTiltAngle}};
    // The values sit in a grid layout of their own, so the row count starts again.
    line = 0;
    for (const auto& e : edits) {
        values->addWidget(new QLabel(LoadResQString(e.label), &view), line, 0);
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(Id(e.edit));
        edit->setMaxLength(30);
        values->addWidget(edit, line, 1);
        values->addWidget(setButton(e.button, e.handler), line, 2);
        ++line;
    }
    left->addStretch(1);

    // The fabric grid, its dictionary button and the fabric choice.
    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* fabricTitle = new QHBoxLayout;
    right->addLayout(fabricTitle);
    auto* place = new QLabel(LoadResQString(IDS_FABRIC_CAPTION), &view);
    place->setObjectName(Id(CStyleInfoDlg::IDC_FABRIC_PLACE));
    fabricTitle->addWidget(place);
    fabricTitle->addStretch(1);
    fabricTitle->addWidget(dictionaryButton(CStyleInfoDlg::IDC_DICT_FABRIC));
    // The widget shows the dialog's own grid object, not a copy. Its minimum width is the columns
    // plus the scroll bar, but at least 170: columns of 140 and a bar of 17 give 170, columns of
    // 200 give 217.
    auto* grid = new CHeaderGridWidget(&dlg.Grid(), &view);
    grid->setObjectName(Id(CStyleInfoDlg::IDC_GRID));
    // Both columns in sight beside the bar that always stands.
    grid->setMinimumSize(std::max(170, CStyleInfoDlg::GridColumnsWidth() + grid->GetVerticalBar()->sizeHint().width()),
                         250);
    right->addWidget(grid, 1);
    // Clears the name column's list before refilling it, since adding alone would repeat the
    // earlier names on every call. The grid pointer is copied because the function lives on in the
    // dialog's hook.
    auto fillNames = [grid, &dlg] {
        grid->ResetHeaderColumnList();
        for (const std::string& name : dlg.FabricNames()) grid->AddHeaderColumnListString(name);
    };
    // The first fill is done by hand; the hook set next serves later changes of the names.
    fillNames();
    dlg.m_fnNamesChanged = fillNames;
    right->addWidget(setButton(CStyleInfoDlg::IDC_CHOOSE_FABRIC, &CStyleInfoDlg::OnChooseFabric));
    AddOkCancelBox(right, view);
    // The hook holds a bare pointer to the grid widget, which dies with the view, so it is emptied
    // then. The dialog must still exist at that moment.
    QObject::connect(&view, &QObject::destroyed, [&dlg] {
        dlg.m_fnNamesChanged = nullptr;
    });
}

void BuildFabricChoiceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CFabricChoiceDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_FABRIC_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* list = new CQtOwnerDrawList(dlg.m_list, &view);
    list->setObjectName(Id(CFabricChoiceDlg::IDC_LIST));
    list->setMinimumSize(160, 200);
    layout->addWidget(list);
    // This fires on any change of the current row, by mouse, keyboard or code, so OnSelChange can
    // run without a click. The row number is not passed on.
    QObject::connect(list, &QListWidget::currentRowChanged, &view, [&dlg] { dlg.OnSelChange(); });
    AddOkCancelBox(layout, view);
}

}  // namespace

// Ties each dialog id to its builder, and the builders' casts rely on this pairing. It has to run
// before the runner can find either view.
void RegisterStyleInfoViews() {
    CQtDialogRunner::RegisterView(IDD_STYLE_INFO, BuildStyleInfoView);
    CQtDialogRunner::RegisterView(IDD_FABRIC_CHOICE, BuildFabricChoiceView);
}
