// The About box and its Qt view.
#include "app/AboutDlg.h"

#include "platform/QtDialogRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VERSION_ID, m_strVersionId);
}

void RegisterAboutView() {
    CQtDialogRunner::RegisterView(IDD_ABOUTBOX, [](QDialog& view, CDialog&) {
        view.setWindowTitle(QStringLiteral("VL GTZ"));
        auto* layout = new QVBoxLayout(&view);
        layout->addWidget(new QLabel(QStringLiteral("GTZ V9.0"), &view));
        auto* line = new QFrame(&view);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        auto* version = new QLabel(&view);
        version->setObjectName(QStringLiteral("c%1").arg(IDC_VERSION_ID));
        layout->addWidget(version);
        layout->addWidget(new QLabel(QStringLiteral("Varnolith garment pattern CAD"), &view));
        auto* ok = new QPushButton(QStringLiteral("OK"), &view);
        ok->setObjectName(QStringLiteral("c1"));
        ok->setDefault(true);
        layout->addWidget(ok, 0, Qt::AlignRight);
    });
}
