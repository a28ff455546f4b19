// The print dialogs' Qt views: controls named "c<id>", handlers wired to the
// plain dialog classes.
#include "output/ui/SheetPrinter.h"

#include "output/dialogs/PrintDialogs.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/BuddySpin.h"
#include "widgets/OwnerDrawListView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Texts of the views: 44100 to 44125.
constexpr UINT IDS_GLOBAL_CAPTION = 44100;
constexpr UINT IDS_ALL_FABRICS = 44101;
constexpr UINT IDS_ALL_SIZES = 44102;
constexpr UINT IDS_PRINT = 44103;
constexpr UINT IDS_PREVIEW = 44104;
constexpr UINT IDS_CANCEL = 44105;
constexpr UINT IDS_CUT_LIST_CAPTION = 44106;
constexpr UINT IDS_ALL_PIECES = 44107;
// Used by both the cut list and the pattern view, so a new wording changes the two together.
constexpr UINT IDS_WORK_AREA_PIECES = 44108;
constexpr UINT IDS_PATTERN_CAPTION = 44109;
constexpr UINT IDS_SIZES = 44110;
constexpr UINT IDS_MARGINS = 44111;
constexpr UINT IDS_LEFT = 44112;
constexpr UINT IDS_RIGHT = 44113;
constexpr UINT IDS_TOP = 44114;
constexpr UINT IDS_BOTTOM = 44115;
constexpr UINT IDS_FRAME = 44116;
constexpr UINT IDS_ACTUAL_SIZE = 44117;
constexpr UINT IDS_ONE_PAGE = 44118;
constexpr UINT IDS_BY_PERCENT = 44119;
constexpr UINT IDS_OVERLAP = 44120;
constexpr UINT IDS_APART = 44121;
constexpr UINT IDS_SELECTED_PIECES = 44122;
constexpr UINT IDS_MM = 44123;
constexpr UINT IDS_FABRIC = 44124;
constexpr UINT IDS_SIZE = 44125;

// Returns the widget with its own type, so that a control can be created, named and added in one
// expression and still be connected to the signals of its class afterwards.
template <class W>
W* Control(W* widget, int id) {
    widget->setObjectName(DialogControlName(id));
    return widget;
}

// Print (the OK button), preview and Cancel.
QPushButton* AddPrintButtons(QDialog& view, QBoxLayout* layout, int previewId) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    // 1 and 2 are the standard ids IDOK and IDCANCEL. Neither button is connected in these
    // builders; they are known only by their names "c1" and "c2" in DialogControlName's scheme, so
    // the numbers must not change.
    auto* print = Control(new QPushButton(LoadResQString(IDS_PRINT), &view), 1);
    print->setDefault(true);
    row->addWidget(print);
    auto* preview = Control(new QPushButton(LoadResQString(IDS_PREVIEW), &view), previewId);
    row->addWidget(preview);
    row->addWidget(Control(new QPushButton(LoadResQString(IDS_CANCEL), &view), 2));
    layout->addLayout(row);
    // Only the preview button is handed back, because its id and its handler differ from dialog to
    // dialog; the caller connects it to its own OnPreview.
    return preview;
}

// The builders create empty controls and wire them; no value is set here. The handlers hold the
// dialog by reference, so it must live as long as the view, while the view as context object ends
// the connections when it is destroyed.
void BuildGlobalDataView(QDialog& view, CDialog& base) {
    auto& dlg = static_cast<CPrintGlobalDataDlg&>(base);
    using D = CPrintGlobalDataDlg;
    view.setWindowTitle(LoadResQString(IDS_GLOBAL_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    auto* allFabrics = Control(new QCheckBox(LoadResQString(IDS_ALL_FABRICS), &view), D::kAllFabrics);
    auto* allSizes = Control(new QCheckBox(LoadResQString(IDS_ALL_SIZES), &view), D::kAllSizes);
    form->addRow(allFabrics);
    form->addRow(LoadResQString(IDS_FABRIC), Control(new QComboBox(&view), D::kFabricList));
    form->addRow(allSizes);
    // The size box is drawn from the dialog's m_SizeBox, whereas the fabric box above is a plain
    // combo box tied to the dialog by its name alone.
    form->addRow(LoadResQString(IDS_SIZE), Control(new CQtOwnerDrawCombo(dlg.m_SizeBox, &view), D::kSizeList));
    layout->addLayout(form);
    QPushButton* preview = AddPrintButtons(view, layout, D::kPreview);
    // QCheckBox::clicked comes from the user and not from setChecked, so setting the boxes from
    // the dialog's data does not run these handlers.
    QObject::connect(allFabrics, &QCheckBox::clicked, &view, [&dlg] { dlg.OnAllFabrics(); });
    QObject::connect(allSizes, &QCheckBox::clicked, &view, [&dlg] { dlg.OnAllSizes(); });
    QObject::connect(preview, &QPushButton::clicked, &view, [&dlg] { dlg.OnPreview(); });
}

void BuildCutListView(QDialog& view, CDialog& base) {
    auto& dlg = static_cast<CPrintCutListDlg&>(base);
    using D = CPrintCutListDlg;
    view.setWindowTitle(LoadResQString(IDS_CUT_LIST_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // The two buttons exclude each other because they share a parent. Another pair of radio
    // buttons placed directly in this view would join the same group; it would need a box of its
    // own, as in the pattern view.
    layout->addWidget(Control(new QRadioButton(LoadResQString(IDS_ALL_PIECES), &view), D::kAllPieces));
    layout->addWidget(Control(new QRadioButton(LoadResQString(IDS_WORK_AREA_PIECES), &view), D::kWorkAreaPieces));
    QPushButton* preview = AddPrintButtons(view, layout, D::kPreview);
    QObject::connect(preview, &QPushButton::clicked, &view, [&dlg] { dlg.OnPreview(); });
}

// Lays out the sizes list on the left and, on the right, margins, frame, size mode, overlap and
// piece choice. The three sets of radio buttons each get a group box as parent, since Qt makes
// radio buttons exclusive per parent: without the boxes, choosing an overlap mode would clear the
// size mode.
void BuildPatternView(QDialog& view, CDialog& base) {
    auto& dlg = static_cast<CPrintPatternDlg&>(base);
    using D = CPrintPatternDlg;
    view.setWindowTitle(LoadResQString(IDS_PATTERN_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    auto* sizes = new QGroupBox(LoadResQString(IDS_SIZES), &view);
    auto* sizesLayout = new QVBoxLayout(sizes);
    auto* list = Control(new CQtOwnerDrawList(dlg.m_listSizes, sizes), D::kSizeList);
    sizesLayout->addWidget(list);
    top->addWidget(sizes);
    auto* right = new QVBoxLayout;
    auto* margins = new QGroupBox(LoadResQString(IDS_MARGINS), &view);
    auto* form = new QFormLayout(margins);
    // The int casts give the four pairs one common type, which the braced list needs for the loop
    // to compile. The order here is the order of the rows on screen.
    for (const auto& [label, id] : {std::pair{IDS_LEFT, int(D::kLeft)}, std::pair{IDS_RIGHT, int(D::kRight)},
                                    std::pair{IDS_TOP, int(D::kTop)}, std::pair{IDS_BOTTOM, int(D::kBottom)}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(Control(new QLineEdit(margins), id));
        row->addWidget(new QLabel(LoadResQString(IDS_MM), margins));
        form->addRow(LoadResQString(label), row);
    }
    right->addWidget(margins);
    right->addWidget(Control(new QCheckBox(LoadResQString(IDS_FRAME), &view), D::kFrame));
    // A box without a title: it is there to hold its three radio buttons together as one exclusive
    // group.
    auto* mode = new QGroupBox(&view);
    auto* modeLayout = new QVBoxLayout(mode);
    auto* actual = Control(new QRadioButton(LoadResQString(IDS_ACTUAL_SIZE), mode), D::kActualSize);
    auto* onePage = Control(new QRadioButton(LoadResQString(IDS_ONE_PAGE), mode), D::kOnePage);
    auto* scaled = Control(new QRadioButton(LoadResQString(IDS_BY_PERCENT), mode), D::kScaled);
    modeLayout->addWidget(actual);
    modeLayout->addWidget(onePage);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scaled);
    // Created before the arrows because CBuddySpin takes the edit it steps as an argument.
    auto* edit = Control(new QLineEdit(mode), D::kScaleEdit);
    scaleRow->addWidget(edit);
    // The arrows step the percentage typed in the edit, between 1 and 100.
    auto* spin = Control(new CBuddySpin(edit, 1, 100, mode), D::kSpin);
    scaleRow->addWidget(spin);
    scaleRow->addWidget(new QLabel(QStringLiteral("%"), mode));
    modeLayout->addLayout(scaleRow);
    right->addWidget(mode);
    auto* overlap = new QGroupBox(&view);
    auto* overlapLayout = new QHBoxLayout(overlap);
    overlapLayout->addWidget(Control(new QRadioButton(LoadResQString(IDS_OVERLAP), overlap), D::kOverlap));
    overlapLayout->addWidget(Control(new QRadioButton(LoadResQString(IDS_APART), overlap), D::kApart));
    right->addWidget(overlap);
    auto* pieces = new QGroupBox(&view);
    auto* piecesLayout = new QHBoxLayout(pieces);
    piecesLayout->addWidget(Control(new QRadioButton(LoadResQString(IDS_SELECTED_PIECES), pieces), D::kSelectedPieces));
    piecesLayout->addWidget(Control(new QRadioButton(LoadResQString(IDS_WORK_AREA_PIECES), pieces), D::kWorkAreaPieces));
    right->addWidget(pieces);
    top->addLayout(right);
    layout->addLayout(top);
    QPushButton* preview = AddPrintButtons(view, layout, D::kPreview);
    // The three modes share one handler without an argument, so OnSizeMode is told that the choice
    // was clicked but not which button it was.
    for (QRadioButton* r : {actual, onePage, scaled})
        QObject::connect(r, &QRadioButton::clicked, &view, [&dlg] { dlg.OnSizeMode(); });
    // Unlike clicked, this signal also comes when code changes the selection, so OnSelChangeSizes
    // can run while the list is being set up and not only after a user's click.
    QObject::connect(list, &QListWidget::itemSelectionChanged, &view, [&dlg] { dlg.OnSelChangeSizes(); });
    QObject::connect(preview, &QPushButton::clicked, &view, [&dlg] { dlg.OnPreview(); });
}

}  // namespace

// Ties each dialog id to its builder. The builders cast the dialog without a check, so an id
// paired with the wrong builder would compile and then treat one dialog class as another.
void RegisterPrintDialogViews() {
    CQtDialogRunner::RegisterView(IDD_PRINT_GLOBAL_DATA, BuildGlobalDataView);
    CQtDialogRunner::RegisterView(IDD_PRINT_CUT_LIST, BuildCutListView);
    CQtDialogRunner::RegisterView(IDD_PRINT_PATTERN, BuildPatternView);
}
