// Qt views of the spread tools' dialogs.
#include "tooldialogs/ui/SpreadDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/StretchCurveDlg.h"
#include "tooldialogs/spread/ArcSpreadDlgs.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <utility>

namespace dialogviews {
namespace {

constexpr UINT IDS_SPREAD_CAPTION = 50700;
constexpr UINT IDS_SPREAD_COUNT = 50701;
constexpr UINT IDS_SPREAD_AVERAGE = 50702;
constexpr UINT IDS_SPREAD_TOTAL = 50703;
constexpr UINT IDS_SPREAD_JOINING = 50704;
constexpr UINT IDS_SPREAD_SPLIT = 50705;
constexpr UINT IDS_SPREAD_SMOOTH = 50706;
constexpr UINT IDS_SPREAD_SHAPE = 50707;

// The arc spread's length dialog: the three boxes of the curve-length
// dialog, the change box under its own id.
constexpr UINT IDS_ARC_SPREAD_CAPTION = 54900;
constexpr UINT IDS_ARC_BAND_INSIDE = 54901;
constexpr UINT IDS_ARC_BAND_OUTSIDE = 54902;
constexpr UINT IDS_ARC_BAND_WIDTH = 43102;
constexpr UINT IDS_ARC_BAND_MAKE_PIECE = 54903;

void BuildArcSpreadLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcSpreadLengthDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_SPREAD_CAPTION));
    // The old length is shown for comparison only, so the edit is disabled and gets no handler.
    AddEdit<CLengthEdit>(form, view, IDC_STRETCH_OLD, LoadResQString(IDS_STRETCH_OLD))->setEnabled(false);
    auto* length = AddEdit<QLineEdit>(form, view, IDC_STRETCH_NEW, LoadResQString(IDS_STRETCH_NEW));
    // The new length and the change have separate handlers, so the dialog knows which of the two
    // was typed and can work out the other from it.
    OnEdited(length, [&dlg] { dlg.OnNewLengthChanged(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ARC_SPREAD_CHANGE, LoadResQString(IDS_STRETCH_CHANGE)),
             [&dlg] { dlg.OnChangeChanged(); });
    AddButtons(layout, view, dlg);
    // The old length comes first in the form but is disabled, so the focus is put on the first
    // field the user can type in.
    length->setFocus();
    PlaceBesideCursor(view, dlg);
}

// The arc band dialog: inside and outside length, width, and the piece box.
void BuildArcBandView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcSpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_SPREAD_CAPTION));
    // The order of this table is the order of the rows on screen, and its first entry is also the
    // one that gets the focus.
    const std::pair<int, UINT> boxes[] = {{IDC_ARC_BAND_INSIDE, IDS_ARC_BAND_INSIDE},
                                          {IDC_ARC_BAND_OUTSIDE, IDS_ARC_BAND_OUTSIDE},
                                          {IDC_ARC_BAND_WIDTH, IDS_ARC_BAND_WIDTH}};
    QLineEdit* first = nullptr;
    for (const auto& [id, text] : boxes) {
        auto* edit = AddEdit<CLengthEdit>(form, view, id, LoadResQString(text));
        // All three boxes call the same handler and pass their control id, which tells the dialog
        // which length was typed. The id is copied into the closure, as the loop's binding ends
        // with each turn.
        OnEdited(edit, [&dlg, id = id] { dlg.OnLengthChanged(id); });
        if (!first) first = edit;
    }
    auto* makePiece = new QCheckBox(LoadResQString(IDS_ARC_BAND_MAKE_PIECE), &view);
    makePiece->setObjectName(Name(IDC_ARC_BAND_MAKE_PIECE));
    layout->addWidget(makePiece);
    AddButtons(layout, view, dlg);
    // first is set in the first turn of the loop above, so it is valid only as long as the table
    // has at least one entry.
    first->setFocus();
    PlaceBesideCursor(view, dlg);
}

// The one-way spread: the number of cut lines, the amounts, the joining.
void BuildOneWaySpreadView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<COneWaySpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SPREAD_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_SPREAD_COUNT, LoadResQString(IDS_SPREAD_COUNT)),
             [&dlg] { dlg.OnChangeCount(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SPREAD_AVERAGE, LoadResQString(IDS_SPREAD_AVERAGE)),
             [&dlg] { dlg.OnChangeAverage(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SPREAD_TOTAL, LoadResQString(IDS_SPREAD_TOTAL)),
             [&dlg] { dlg.OnChangeTotal(); });
    // OnMode gets no argument: the handler is the same for the three joinings, and the dialog has
    // to look up which radio is set.
    AddRadioGroup(layout, view, IDS_SPREAD_JOINING,
                  {{IDC_SPREAD_SPLIT, IDS_SPREAD_SPLIT}, {IDC_SPREAD_SMOOTH, IDS_SPREAD_SMOOTH}, {IDC_SPREAD_SHAPE, IDS_SPREAD_SHAPE}},
                  [&dlg] { dlg.OnMode(); });
    AddButtons(layout, view, dlg);
}

}  // namespace
}  // namespace dialogviews

void RegisterSpreadDialogViews() {
    using namespace dialogviews;
    // The builders cast without a check, so each id must belong to a dialog of the class its
    // builder expects: COneWaySpreadDlg, CArcSpreadLengthDlg and CArcSpreadDlg in this order.
    CQtDialogRunner::RegisterView(IDD_ONE_WAY_SPREAD, BuildOneWaySpreadView);
    CQtDialogRunner::RegisterView(IDD_ARC_SPREAD_LENGTH, BuildArcSpreadLengthView);
    CQtDialogRunner::RegisterView(IDD_ARC_BAND, BuildArcBandView);
}
