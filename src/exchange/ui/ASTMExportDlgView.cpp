// The AAMA/ASTM export options dialog's Qt view: controls named "c<id>", the
// notches check wired to the plain dialog class.
#include "exchange/ui/ASTMExportDlgView.h"

#include "exchange/ASTMExportDlg.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The view's texts: caption 46283, groups 46284 and 46288, the three contents
// 46285 to 46287, the four checks 46289 to 46292; OK and Cancel are the tool
// dialogs' 46600 and 46601.
template <class W>
W* NamedControl(W* widget, int id) {
    // The id goes into the object name, so a control with id 7 becomes "c7". The widget comes back
    // with its own type, which lets a caller name it inside addWidget or keep it as a QCheckBox or
    // QPushButton.
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    return widget;
}

// Every widget gets the view or one of its group boxes as parent, so destroying the view deletes
// them all.
void BuildASTMExportView(QDialog& view, CDialog& base) {
    // The cast is unchecked: base must really be a CASTMExportDlg, which holds as long as this
    // builder is registered under that class's IDD only.
    auto& dlg = static_cast<CASTMExportDlg&>(base);
    using D = CASTMExportDlg;
    view.setWindowTitle(LoadResQString(46283));
    auto* layout = new QVBoxLayout(&view);
    auto* content = new QGroupBox(LoadResQString(46284), &view);
    auto* contentLayout = new QVBoxLayout(content);
    // The three radio buttons share the group box as parent, and Qt makes sibling radio buttons
    // exclude one another, so no button group is needed.
    contentLayout->addWidget(NamedControl(new QRadioButton(LoadResQString(46285), content), D::kContentBase));
    contentLayout->addWidget(NamedControl(new QRadioButton(LoadResQString(46286), content), D::kContentRuleFile));
    contentLayout->addWidget(NamedControl(new QRadioButton(LoadResQString(46287), content), D::kContentAllSizes));
    layout->addWidget(content);
    auto* settings = new QGroupBox(LoadResQString(46288), &view);
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addWidget(NamedControl(new QCheckBox(LoadResQString(46289), settings), D::kEnglishText));
    auto* notches = NamedControl(new QCheckBox(LoadResQString(46290), settings), D::kOutputNotches);
    settingsLayout->addWidget(notches);
    settingsLayout->addWidget(NamedControl(new QCheckBox(LoadResQString(46291), settings), D::kOutputText));
    settingsLayout->addWidget(NamedControl(new QCheckBox(LoadResQString(46292), settings), D::kNotchCtrlPoints));
    layout->addWidget(settings);
    // The row is created without a parent; addLayout below hands it to the view's layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = NamedControl(new QPushButton(LoadResQString(46600), &view), IDOK);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(NamedControl(new QPushButton(LoadResQString(46601), &view), IDCANCEL));
    layout->addLayout(row);
    // clicked fires for a user's click but not for setChecked, so filling the control from code
    // does not call the handler. The lambda holds dlg by reference, so the dialog object must
    // outlive the view; the view as context ends the connection with it.
    QObject::connect(notches, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOutputNotches(); });
}

}  // namespace

void RegisterASTMExportDialogView() { CQtDialogRunner::RegisterView(CASTMExportDlg::IDD, BuildASTMExportView); }
