// The About box and its Qt view.
#include "app/AboutDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VERSION_ID, m_strVersionId);
}

namespace {
constexpr UINT IDS_ABOUT_TITLE = 46500;
constexpr UINT IDS_ABOUT_VERSION = 46501;
constexpr UINT IDS_ABOUT_DESCRIPTION = 46502;
}  // namespace

void RegisterAboutView() {
    CQtDialogRunner::RegisterView(IDD_ABOUTBOX, [](QDialog& view, CDialog&) {
        view.setWindowTitle(LoadResQString(IDS_ABOUT_TITLE));
        auto* layout = new QVBoxLayout(&view);
        layout->addWidget(new QLabel(LoadResQString(IDS_ABOUT_VERSION), &view));
        auto* line = new QFrame(&view);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        auto* version = new QLabel(&view);
        version->setObjectName(QStringLiteral("c%1").arg(IDC_VERSION_ID));
        layout->addWidget(version);
        layout->addWidget(new QLabel(LoadResQString(IDS_ABOUT_DESCRIPTION), &view));
        // Qt's standard button speaks the interface language.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &view);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("c1"));
        ok->setDefault(true);
        layout->addWidget(buttons);
    });
}
