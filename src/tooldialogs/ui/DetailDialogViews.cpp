// The Qt views of the detail tools' dialogs: the hole dialogs at a point
// (116, 173) and along a line (122, 174), and the grain line's rotation (725).
#include "tooldialogs/ui/DetailDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/HoleDialogs.h"
#include "tooldialogs/RatioNotchDlg.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tooldialogs/TransferDartDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString ResText(UINT id) {
    return QString::fromStdString(LoadResString(id));
}

struct CForm {
    QDialog& view;
    QVBoxLayout* layout;
    QFormLayout* form;

    void Edit(int id, UINT label) {
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(DialogControlName(id));
        form->addRow(ResText(label), edit);
    }
    void Check(int id, UINT text) {
        auto* box = new QCheckBox(ResText(text), &view);
        box->setObjectName(DialogControlName(id));
        form->addRow(box);
    }
};

CForm StartForm(QDialog& view, UINT caption) {
    view.setWindowTitle(ResText(caption));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    return {view, layout, form};
}

void BuildHolePointView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CHolePointDlg&>(dialog);
    const bool drill = dlg.GetDialogId() == IDD_DRILL_POINT;
    CForm f = StartForm(view, drill ? IDS_HOLE_DRILL_POINT : IDS_HOLE_BUTTONHOLE_POINT);
    f.Edit(dlg.m_idCount, IDS_HOLE_COUNT);
    f.Edit(IDC_HOLE_START_X, IDS_HOLE_START_X);
    f.Edit(IDC_HOLE_START_Y, IDS_HOLE_START_Y);
    f.Edit(IDC_HOLE_OFFSET_X, IDS_HOLE_OFFSET_X);
    f.Edit(IDC_HOLE_OFFSET_Y, IDS_HOLE_OFFSET_Y);
    f.Check(dlg.m_idGrouped, drill ? IDS_HOLE_DRILL_GROUP : IDS_HOLE_BUTTONHOLE_GROUP);
    f.Edit(dlg.m_idPerGroup, IDS_HOLE_PER_GROUP);
    f.Edit(dlg.m_idGroupSpacing, IDS_HOLE_GROUP_SPACING);
    f.Check(IDC_HOLE_LINKED, IDS_HOLE_LINKED);
    AddDialogButtons(f.layout, view, dlg);
}

void BuildHoleLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CHoleLineDlg&>(dialog);
    const bool drill = dlg.GetDialogId() == IDD_DRILL_LINE;
    CForm f = StartForm(view, drill ? IDS_HOLE_DRILL_LINE : IDS_HOLE_BUTTONHOLE_LINE);
    f.Edit(dlg.m_idCount, IDS_HOLE_COUNT);
    f.Edit(dlg.m_idFirst, IDS_HOLE_FIRST_DISTANCE);
    f.Edit(dlg.m_idLast, IDS_HOLE_LAST_DISTANCE);
    f.Edit(IDC_HOLE_SPACING, IDS_HOLE_SPACING);
    f.Check(IDC_HOLE_EVENLY, IDS_HOLE_EVENLY);
    f.Check(dlg.m_idHideFirst, IDS_HOLE_HIDE_FIRST);
    f.Check(IDC_HOLE_HIDE_LAST, IDS_HOLE_HIDE_LAST);
    f.Check(IDC_HOLE_GROUPED_LINE, drill ? IDS_HOLE_DRILL_GROUP : IDS_HOLE_BUTTONHOLE_GROUP);
    f.Edit(IDC_HOLE_GROUP_COUNT_LINE, IDS_HOLE_PER_GROUP);
    f.Edit(IDC_HOLE_GROUP_SPACING_LINE, IDS_HOLE_GROUP_SPACING);
    if (dlg.m_bFixedAngleEnabled) f.Check(IDC_HOLE_FIXED_ANGLE, IDS_HOLE_FIXED_ANGLE);
    AddDialogButtons(f.layout, view, dlg);
}

void BuildRotateGrainView(QDialog& view, CDialog& dialog) {
    CForm f = StartForm(view, IDS_ROTATE_GRAIN_CAPTION);
    f.Edit(IDC_ROTATE_GRAIN_ANGLE, IDS_ROTATE_GRAIN_ANGLE);
    AddDialogButtons(f.layout, view, dialog);
}

// 874: the mode radios, the parts (equal notches), one ratio for every size
// and the other end to measure it from; the notches follow every change.
void BuildRatioNotchView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRatioNotchDlg&>(dialog);
    CForm f = StartForm(view, IDS_RATIO_NOTCH_CAPTION);
    const struct {
        int id, mode;
        UINT text;
    } radios[] = {{IDC_RATIO_NOTCH_BY_RATIO, 0, IDS_RATIO_NOTCH_BY_RATIO}, {IDC_RATIO_NOTCH_EQUAL, 1, IDS_RATIO_NOTCH_EQUAL}};
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(ResText(r.text), &view);
        radio->setObjectName(DialogControlName(r.id));
        radio->setChecked(dlg.m_nMode == r.mode);
        f.form->addRow(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, mode = r.mode] {
            dlg.m_nMode = mode;
            dlg.OnModeClicked();
        });
    }
    f.Edit(IDC_RATIO_NOTCH_PARTS, IDS_RATIO_NOTCH_PARTS);
    f.Edit(IDC_RATIO_NOTCH_RATIO, IDS_RATIO_NOTCH_RATIO);
    for (const auto& [id, handler] : {std::pair<int, void (CRatioNotchDlg::*)()>{IDC_RATIO_NOTCH_PARTS, &CRatioNotchDlg::OnPartsChanged},
                                      {IDC_RATIO_NOTCH_RATIO, &CRatioNotchDlg::OnRatioChanged}}) {
        auto* edit = view.findChild<QLineEdit*>(DialogControlName(id));
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg, handler] { (dlg.*handler)(); });
    }
    auto* other = new QPushButton(ResText(IDS_RATIO_NOTCH_OTHER_END), &view);
    other->setObjectName(DialogControlName(IDC_RATIO_NOTCH_OTHER_END));
    QObject::connect(other, &QPushButton::clicked, &view, [&dlg] { dlg.OnOtherReference(); });
    f.form->addRow(other);
    AddDialogButtons(f.layout, view, dlg);
}

// 660: the width of the closing dart (read only), then the share moved by
// ratio or by distance; each edit turns the tool's preview at once.
void BuildTransferDartView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CTransferDartDlg&>(dialog);
    CForm f = StartForm(view, IDS_TRANSFER_DART_CAPTION);
    f.Edit(IDC_TRANSFER_DART_WIDTH, IDS_TRANSFER_DART_WIDTH);
    auto* share = new QLabel(ResText(IDS_TRANSFER_DART_SHARE), &view);
    f.form->addRow(share);
    const struct {
        int radio, edit, mode;
        UINT text;
    } modes[] = {{IDC_TRANSFER_DART_BY_RATIO, IDC_TRANSFER_DART_RATIO, 0, IDS_TRANSFER_DART_BY_RATIO},
                 {IDC_TRANSFER_DART_BY_DISTANCE, IDC_TRANSFER_DART_DISTANCE, 1, IDS_TRANSFER_DART_BY_DISTANCE}};
    for (const auto& m : modes) {
        auto* radio = new QRadioButton(ResText(m.text), &view);
        radio->setObjectName(DialogControlName(m.radio));
        radio->setChecked(dlg.m_nMode == m.mode);
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(DialogControlName(m.edit));
        f.form->addRow(radio, edit);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, mode = m.mode] {
            dlg.m_nMode = mode;
            dlg.OnModeChanged();
        });
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnValueChanged(); });
    }
    AddDialogButtons(f.layout, view, dlg);
}

}  // namespace

void RegisterDetailDialogViews() {
    CQtDialogRunner::RegisterView(IDD_TRANSFER_DART, BuildTransferDartView);
    CQtDialogRunner::RegisterView(IDD_RATIO_NOTCH, BuildRatioNotchView);
    CQtDialogRunner::RegisterView(IDD_DRILL_POINT, BuildHolePointView);
    CQtDialogRunner::RegisterView(IDD_BUTTONHOLE_POINT, BuildHolePointView);
    CQtDialogRunner::RegisterView(IDD_DRILL_LINE, BuildHoleLineView);
    CQtDialogRunner::RegisterView(IDD_BUTTONHOLE_LINE, BuildHoleLineView);
    CQtDialogRunner::RegisterView(IDD_ROTATE_GRAIN, BuildRotateGrainView);
}
