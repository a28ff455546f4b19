// Qt views of the transform tools' dialogs.
#include "tooldialogs/ui/TransformDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dialogviews {
namespace {

// These numbers are the keys handed to LoadResQString, so they must match the string table's
// entries. A changed number alters only the text shown, while the IDC_ constants identify the
// controls.
constexpr UINT IDS_ROTATE_CAPTION = 43100;
constexpr UINT IDS_ROTATE_BY_ANGLE = 43101;
constexpr UINT IDS_ROTATE_BY_WIDTH = 43102;

constexpr UINT IDS_SCALE_CAPTION = 52100;

constexpr UINT IDS_SCALE_RATIO = 52103;

constexpr UINT IDS_SCALE_SCOPE_PIECE = 52105;
constexpr UINT IDS_SCALE_SCOPE_SHOWN = 52106;
constexpr UINT IDS_SCALE_SCOPE_ALL = 52107;
constexpr UINT IDS_SHRINKAGE_SCOPE_PICKED = 52111;
constexpr UINT IDS_SHRINKAGE_SCOPE_SHOWN = 52112;
constexpr UINT IDS_SHRINKAGE_SCOPE_ALL = 52113;
constexpr UINT IDS_SHRINKAGE_FABRIC = 52114;
// The four weft and warp labels serve both the shrinkage and the local shrinkage dialogs, so
// rewording one string changes both.
constexpr UINT IDS_SHRINKAGE_WEFT = 52115;
constexpr UINT IDS_SHRINKAGE_WARP = 52116;
constexpr UINT IDS_SHRINKAGE_WEFT_SCALE = 52117;
constexpr UINT IDS_SHRINKAGE_WARP_SCALE = 52118;
constexpr UINT IDS_LOCAL_SHRINK_CAPTION = 52120;
constexpr UINT IDS_LOCAL_ONE_END = 52121;
constexpr UINT IDS_LOCAL_BOTH_ENDS = 52122;
constexpr UINT IDS_LOCAL_OTHER_END = 52123;

// The rotation dialog: the angle or the width, each behind its radio.
void BuildRotateView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked. It holds only because RegisterTransformDialogViews pairs this builder
    // with IDD_ROTATE. The handlers below keep a reference to dlg, so the dialog object has to
    // outlive the view's signals.
    auto& dlg = static_cast<CRotateDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ROTATE_CAPTION));
    auto* byAngle = new QRadioButton(LoadResQString(IDS_ROTATE_BY_ANGLE), &view);
    // A control made directly with new has to be given its c<id> name by hand; AddEdit takes the
    // id as an argument instead.
    byAngle->setObjectName(Name(IDC_ROTATE_BY_ANGLE));
    auto* angle = new QLineEdit(&view);
    angle->setObjectName(Name(IDC_ROTATE_ANGLE));
    // The radio stands in the label column of its row. Both radios have the view as parent, and Qt
    // makes radio buttons with the same parent exclude each other, so no button group is needed
    // even though they sit in separate rows.
    form->addRow(byAngle, angle);
    auto* byWidth = new QRadioButton(LoadResQString(IDS_ROTATE_BY_WIDTH), &view);
    byWidth->setObjectName(Name(IDC_ROTATE_BY_WIDTH));
    auto* width = new CLengthEdit(&view);
    width->setObjectName(Name(IDC_ROTATE_WIDTH));
    form->addRow(byWidth, width);
    OnEdited(angle, [&dlg] { dlg.OnChangeAngle(); });
    OnEdited(width, [&dlg] { dlg.OnChangeWidth(); });
    // Qt emits clicked for a user's click but not for setChecked, so code that presets the mode
    // does not run OnModeChanged. Both radios call the same handler without saying which one was
    // clicked, so the handler has to find the mode itself.
    QObject::connect(byAngle, &QRadioButton::clicked, &view, [&dlg] { dlg.OnModeChanged(); });
    QObject::connect(byWidth, &QRadioButton::clicked, &view, [&dlg] { dlg.OnModeChanged(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The shrinkage dialog: the grid over the scope radios, the fabric and the
// four value edits; resizable, never below its first size, the grid taking
// what the window gains.
void BuildShrinkageView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CShrinkageDlg&>(dialog);
    // The title comes from the dialog object, not from a fixed string as in the other views.
    // fromStdString reads the bytes as UTF-8.
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    // The dialog and the grid widget are joined by two callbacks: m_fnHostGrid is passed in by
    // address, and the lambda stores in m_fnGridChanged a call that makes the widget sync with its
    // model. That call holds a bare widget pointer.
    QWidget* place = MakeGridPlace(&view, Name(IDC_SHRINKAGE_GRID_PLACE), Name(IDC_SHRINKAGE_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(520, 200);
    // Stretch 1 against the default 0 of the row below gives the grid the extra height when the
    // window grows.
    layout->addWidget(place, 1);
    // Once the dialog finishes, the callback is dropped, because dlg can outlive the view and
    // would otherwise call SyncWithModel on a destroyed widget.
    QObject::connect(&view, &QDialog::finished, &view, [&dlg] { dlg.m_fnGridChanged = nullptr; });
    auto* row = new QHBoxLayout;
    auto* scopes = new QVBoxLayout;
    for (QRadioButton* radio : AddKindRadios(scopes, view,
                                             {{IDC_SHRINKAGE_SCOPE_PICKED, IDS_SHRINKAGE_SCOPE_PICKED},
                                              {IDC_SHRINKAGE_SCOPE_SHOWN, IDS_SHRINKAGE_SCOPE_SHOWN},
                                              {IDC_SHRINKAGE_SCOPE_ALL, IDS_SHRINKAGE_SCOPE_ALL}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScopeClicked(); });
    row->addLayout(scopes);
    auto* values = new QFormLayout;
    auto* fabric = AddEdit<QComboBox>(values, view, IDC_SHRINKAGE_FABRIC, LoadResQString(IDS_SHRINKAGE_FABRIC));
    // activated fires only when the user picks an entry, so filling the list or setting its index
    // from code does not run OnFabricChanged. Picking the current entry again does run it.
    QObject::connect(fabric, &QComboBox::activated, &view, [&dlg] { dlg.OnFabricChanged(); });
    // Each direction has two edits: the plain one reports to OnShrinkChanged and the length edit
    // to OnScaleChanged. The SHRINK_ argument must match the control's id, or an edit in one
    // direction would be handled as the other.
    OnEdited(AddEdit<QLineEdit>(values, view, IDC_SHRINKAGE_WEFT, LoadResQString(IDS_SHRINKAGE_WEFT)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<QLineEdit>(values, view, IDC_SHRINKAGE_WARP, LoadResQString(IDS_SHRINKAGE_WARP)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WARP); });
    OnEdited(AddEdit<CLengthEdit>(values, view, IDC_SHRINKAGE_WEFT_SCALE, LoadResQString(IDS_SHRINKAGE_WEFT_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<CLengthEdit>(values, view, IDC_SHRINKAGE_WARP_SCALE, LoadResQString(IDS_SHRINKAGE_WARP_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WARP); });
    row->addLayout(values);
    layout->addLayout(row);
    AddButtons(layout, view, dlg);
    view.installEventFilter(new CFirstSizeKeeper(&view));
}

// The local shrinkage dialog: the four value edits, one end or both, and
// the button that moves the other end.
void BuildLocalShrinkView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CLocalShrinkDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_LOCAL_SHRINK_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_LOCAL_WEFT, LoadResQString(IDS_SHRINKAGE_WEFT)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_LOCAL_WARP, LoadResQString(IDS_SHRINKAGE_WARP)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WARP); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LOCAL_WEFT_SCALE, LoadResQString(IDS_SHRINKAGE_WEFT_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LOCAL_WARP_SCALE, LoadResQString(IDS_SHRINKAGE_WARP_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WARP); });
    // Which ends move: two radios framed by a box without a title.
    auto* ends = new QGroupBox(&view);
    // The layout is installed on the group box, so Qt makes the box the parent of the radios added
    // to it, and they exclude each other inside it.
    auto* endsColumn = new QVBoxLayout(ends);
    layout->addWidget(ends);
    for (QRadioButton* radio : AddKindRadios(endsColumn, view,
                                             {{IDC_LOCAL_ONE_END, IDS_LOCAL_ONE_END},
                                              {IDC_LOCAL_BOTH_ENDS, IDS_LOCAL_BOTH_ENDS}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnEndsClicked(); });
    auto* other = new QPushButton(LoadResQString(IDS_LOCAL_OTHER_END), &view);
    other->setObjectName(Name(IDC_LOCAL_OTHER_END));
    QObject::connect(other, &QPushButton::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    layout->addWidget(other);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The scale dialogs: the old length read-only, the new length and the ratio
// following each other, and in 974 the pieces to scale.
void BuildScaleRulerView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CScaleRulerDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SCALE_CAPTION));
    // The old length is shown only: the edit is disabled and has no change handler.
    AddEdit<QLineEdit>(form, view, IDC_SCALE_OLD_LENGTH, LoadResQString(IDS_SCALE_OLD_LENGTH))->setEnabled(false);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SCALE_NEW_LENGTH, LoadResQString(IDS_SCALE_NEW_LENGTH)),
             [&dlg] { dlg.OnChangeNewLength(); });
    // A form row takes a single field, so the edit and its percent sign share an inner row.
    auto* ratioRow = new QHBoxLayout;
    auto* ratio = new QLineEdit(&view);
    ratio->setObjectName(Name(IDC_SCALE_RATIO));
    ratioRow->addWidget(ratio);
    ratioRow->addWidget(new QLabel(LoadResQString(IDS_SCALE_PERCENT), &view));
    form->addRow(LoadResQString(IDS_SCALE_RATIO), ratioRow);
    OnEdited(ratio, [&dlg] { dlg.OnChangeRatio(); });
    // One builder serves two dialog ids. For IDD_SCALE_RULER_SCOPE this adds three radios between
    // the form and the buttons; for IDD_SCALE_RULER the column goes straight on to the buttons.
    // The radios get no click handler here.
    if (dialog.GetDialogId() == IDD_SCALE_RULER_SCOPE)
        AddKindRadios(layout, view,
                      {{IDC_SCALE_SCOPE_PIECE, IDS_SCALE_SCOPE_PIECE},
                       {IDC_SCALE_SCOPE_SHOWN, IDS_SCALE_SCOPE_SHOWN},
                       {IDC_SCALE_SCOPE_ALL, IDS_SCALE_SCOPE_ALL}});
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

}  // namespace
}  // namespace dialogviews

// Maps five dialog ids to four builders. No widget is created here; only the builder functions are
// handed to CQtDialogRunner. Each id must be paired with the builder that casts to that dialog's
// class, since a wrong pair would compile and then misread the object.
void RegisterTransformDialogViews() {
    using namespace dialogviews;
    CQtDialogRunner::RegisterView(IDD_ROTATE, BuildRotateView);
    CQtDialogRunner::RegisterView(IDD_SCALE_RULER, BuildScaleRulerView);
    CQtDialogRunner::RegisterView(IDD_SCALE_RULER_SCOPE, BuildScaleRulerView);
    CQtDialogRunner::RegisterView(IDD_SHRINKAGE, BuildShrinkageView);
    CQtDialogRunner::RegisterView(IDD_LOCAL_SHRINK, BuildLocalShrinkView);
}
