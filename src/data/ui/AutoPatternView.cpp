// The Qt view of the automatic pattern making dialog: the template's name and
// chooser, the rule libraries, the grade step with its buttons and the adjust
// slider above; the picture, the live preview and the size table below, the
// preview and the table stretching with the dialog.
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/DataDialogViews.h"

#include "platform/Beep.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"
#include "widgets/HeaderGridWidget.h"
#include "widgets/LengthEdit.h"
#include "widgets/PreviewWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_AUTO_PATTERN_GRADE = 58901;     // "档差"
constexpr UINT IDS_AUTO_PATTERN_PREVIEW = 58902;   // "预览"
constexpr UINT IDS_AUTO_PATTERN_STYLE = 58903;     // "款式"
constexpr UINT IDS_AUTO_PATTERN_TABLES = 58904;    // "尺码表"
constexpr UINT IDS_AUTO_PATTERN_STEP = 58905;      // "档差值"
constexpr UINT IDS_AUTO_PATTERN_ADJUST = 58906;    // "微调"

// Auto-default is switched off because Qt otherwise lets a dialog's push button answer the Enter
// key, so Enter typed in the step field could press one of these buttons. The view owns the button
// through its parent.
QPushButton* AddButton(QDialog& view, int id, const QString& text) {
    auto* button = new QPushButton(text, &view);
    button->setObjectName(DialogControlName(id));
    button->setAutoDefault(false);
    return button;
}

// The cast is unchecked: it holds because this builder is registered for IDD_AUTO_PATTERN alone,
// so that id must be run with a CAutoPatternDlg. The slots capture the dialog by reference, so it
// has to outlive the view.
void BuildAutoPatternView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAutoPatternDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_AUTO_PATTERN_CAPTION));
    view.resize(860, 600);
    auto* layout = new QVBoxLayout(&view);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    top->addWidget(new QLabel(LoadResQString(IDS_AUTO_PATTERN_STYLE), &view), 0, 0);
    auto* name = new QLineEdit(&view);
    name->setObjectName(DialogControlName(CAutoPatternDlg::IDC_STYLE_NAME));
    name->setReadOnly(true);
    top->addWidget(name, 0, 1);
    auto* chooseTemplate = AddButton(view, CAutoPatternDlg::IDC_CHOOSE_TEMPLATE, QStringLiteral("..."));
    top->addWidget(chooseTemplate, 0, 2);
    QObject::connect(chooseTemplate, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseTemplate(); });

    top->addWidget(new QLabel(LoadResQString(IDS_AUTO_PATTERN_TABLES), &view), 0, 3);
    auto* tables = new QComboBox(&view);
    tables->setObjectName(DialogControlName(CAutoPatternDlg::IDC_SIZE_TABLE));
    tables->setMinimumWidth(160);
    top->addWidget(tables, 0, 4);
    // activated comes from a choice by the user, not from code that fills the box or sets its
    // index, so setting up the list does not run OnSizeTableChanged.
    QObject::connect(tables, &QComboBox::activated, &view, [&dlg] { dlg.OnSizeTableChanged(); });
    auto* chooseLibrary = AddButton(view, CAutoPatternDlg::IDC_CHOOSE_LIBRARY, QStringLiteral("..."));
    top->addWidget(chooseLibrary, 0, 5);
    QObject::connect(chooseLibrary, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseLibrary(); });

    top->addWidget(new QLabel(LoadResQString(IDS_AUTO_PATTERN_STEP), &view), 1, 0);
    auto* step = new CLengthEdit(&view);
    step->setObjectName(DialogControlName(CAutoPatternDlg::IDC_STEP));
    top->addWidget(step, 1, 1);
    auto* grade = AddButton(view, CAutoPatternDlg::IDC_GRADE, LoadResQString(IDS_AUTO_PATTERN_GRADE));
    top->addWidget(grade, 1, 2);
    QObject::connect(grade, &QPushButton::clicked, &view, [&dlg] { dlg.OnGradeStep(); });
    top->addWidget(new QLabel(LoadResQString(IDS_AUTO_PATTERN_ADJUST), &view), 1, 3);
    auto* slider = new QSlider(Qt::Horizontal, &view);
    slider->setObjectName(DialogControlName(CAutoPatternDlg::IDC_SLIDER));
    top->addWidget(slider, 1, 4);
    auto* preview = AddButton(view, CAutoPatternDlg::IDC_PREVIEW, LoadResQString(IDS_AUTO_PATTERN_PREVIEW));
    top->addWidget(preview, 1, 5);
    QObject::connect(preview, &QPushButton::clicked, &view, [&dlg] { dlg.OnPreview(); });

    auto* pictures = new QHBoxLayout;
    // The picture row and the size table both get stretch 2 and share the extra height equally.
    // Within the row the widths stretch 1 to 2 in favour of the preview.
    layout->addLayout(pictures, 2);
    auto* picture = new CPicturePreviewWnd(&view);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setMinimumSize(200, 200);
    pictures->addWidget(picture, 1);
    auto* tplView = new CTemplatePreviewWnd(&view);
    tplView->setObjectName(QStringLiteral("template"));
    tplView->setMinimumSize(300, 200);
    pictures->addWidget(tplView, 2);
    auto* grid = new CHeaderGridWidget(&dlg.m_grid, &view);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setMinimumHeight(160);
    layout->addWidget(grid, 2);
    AddOkCancelBox(layout, view);

    // The hook below is stored in the dialog and can be called at any time, so it holds QPointers:
    // each turns null when its widget is deleted and is tested before use.
    QPointer<CTemplatePreviewWnd> shown(tplView);
    QPointer<CPicturePreviewWnd> shownPicture(picture);
    QPointer<QSlider> shownSlider(slider);
    QPointer<CHeaderGridWidget> shownGrid(grid);
    // The path of the picture last loaded. It is shared because the hook is copied into a
    // std::function and must remember the path from one call to the next.
    auto picturePath = std::make_shared<std::string>();
    const auto sync = [&dlg, shown, shownPicture, shownSlider, shownGrid, picturePath] {
        // A redraw also follows changes that leave the picture alone, so the file is loaded again
        // just when its path differs from the last one. A path that becomes empty counts as a
        // change too.
        if (shownPicture && *picturePath != dlg.m_strPicturePath) {
            *picturePath = dlg.m_strPicturePath;
            shownPicture->LoadPicture(*picturePath);
            shownPicture->update();
        }
        if (shown) {
            // The pointer is passed anew on each redraw because the dialog owns the template and
            // may have replaced it or given it away; it is null when none is held.
            shown->ShowTemplate(dlg.GetTemplate());
            shown->SetSize(dlg.GetPreviewSize());
            shown->update();
        }
        if (shownSlider) {
            // Without the blocker, setRange and setValue would emit valueChanged and come back as
            // OnSliderMoved, as if the user had dragged the slider. The range goes first because
            // setValue clamps: with the old range still -100 to 100, a position of 150 would end
            // as 100.
            const QSignalBlocker block(shownSlider.data());
            shownSlider->setRange(dlg.m_nSliderMin, dlg.m_nSliderMax);
            shownSlider->setValue(dlg.m_nSliderPos);
            shownSlider->setEnabled(dlg.m_bSliderEnabled);
        }
        if (shownGrid) shownGrid->SyncWithModel();
    };
    dlg.SetRedrawHook(sync);
    // Connected to valueChanged, so dragging, keys and clicks on the groove all reach the dialog;
    // the hook's own updates are kept out by its blocker.
    QObject::connect(slider, &QSlider::valueChanged, &view, [&dlg](int value) { dlg.OnSliderMoved(value); });
    // The view goes before the dialog: nothing may reach it afterwards.
    QObject::connect(&view, &QObject::destroyed, [&dlg] { dlg.SetRedrawHook({}); });
}

}  // namespace

void RegisterAutoPatternView() {
    CQtDialogRunner::RegisterView(IDD_AUTO_PATTERN, BuildAutoPatternView);
    // The beep handler is set for the whole program, not just for this dialog, and ignores the
    // kind of beep asked for.
    SetMessageBeepHandler([](UINT) { QApplication::beep(); });
}
