// The Qt view of the length-comparison window and the maker the frame uses.
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/grading/ui/MeasureDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/GridWidget.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_COMPARE_CAPTION_CL = 42501;
constexpr UINT IDS_MODE_LENGTH_CL = 42502;  // then X, then Y
constexpr UINT IDS_CLEAR_CL = 42505;
constexpr UINT IDS_RECORD_CL = 42506;
constexpr UINT IDS_PRINT_CL = 42507;

// The grid on top takes what the window grows by; the mode radios and the
// buttons under it move down with the window's bottom edge.
void BuildCompareLengthView(QDialog& view, CDialog& dialog) {
    // The cast relies on the registration below, which ties this builder to IDD_COMPARE_LENGTH,
    // the id CCompareLengthDlg gives its base.
    auto& dlg = static_cast<CCompareLengthDlg&>(dialog);
    // This call also wires the dialog's m_fnHostGrid and m_fnGridChanged to the grid's place in
    // the view; CloseView clears both when the view goes.
    QHBoxLayout* row = BuildGridToolWindow(view, dlg, LoadResQString(IDS_COMPARE_CAPTION_CL), IDC_COMPARE_LENGTH_PLACE,
                                           IDC_COMPARE_LENGTH_GRID);
    view.setMinimumSize(170, 100);
    // One number serves as text offset, control id offset and measure: mode 2 takes text 42504 and
    // control 2666, and stores 2 in m_nModeRadio.
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(LoadResQString(IDS_MODE_LENGTH_CL + static_cast<UINT>(mode)), &view);
        radio->setObjectName(DialogControlName(IDC_COMPARE_LENGTH_MODE + mode));
        // The dialog outlives its view, so a reopened window shows the mode chosen before.
        // setChecked does not emit clicked, so building the view does not start OnModeRadio.
        radio->setChecked(dlg.m_nModeRadio == mode);
        row->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, mode] {
            // Stored by hand before the handler reads it, because DoDataExchange transfers nothing
            // in this dialog.
            dlg.m_nModeRadio = mode;
            dlg.OnModeRadio();
        });
    }
    row->addSpacing(12);
    const struct {
        int id;
        UINT text;
    } buttons[] = {{IDC_COMPARE_LENGTH_CLEAR, IDS_CLEAR_CL}, {IDC_COMPARE_LENGTH_RECORD, IDS_RECORD_CL}, {IDC_COMPARE_LENGTH_PRINT, IDS_PRINT_CL}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(LoadResQString(b.text), &view);
        button->setObjectName(DialogControlName(b.id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        button->setAutoDefault(false);
        row->addWidget(button);
        if (b.id == IDC_COMPARE_LENGTH_CLEAR) QObject::connect(button, &QPushButton::clicked, &view, [&dlg] { dlg.OnClear(); });
        else if (b.id == IDC_COMPARE_LENGTH_RECORD) QObject::connect(button, &QPushButton::clicked, &view, [&dlg] { dlg.OnRecord(); });
        // Printing the grid is not offered.
        else button->setEnabled(false);
    }
    row->addStretch();
    view.resize(QSize(560, 240));
    KeepAboveMainWindow(view);
}

}  // namespace

void RegisterCompareLengthWindow() {
    CQtDialogRunner::RegisterView(IDD_COMPARE_LENGTH, BuildCompareLengthView);
    // The lambda captures nothing, which lets it convert to the plain function pointer the setter
    // takes.
    SetCompareLengthWindowMaker([]() -> std::unique_ptr<ICompareLengthWindow> {
        auto window = std::make_unique<CCompareLengthDlg>();
        window->m_fnPlaceFirst = PlaceAtMainViewTopRight;
        return window;
    });
}
