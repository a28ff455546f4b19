// Qt views of the communication setup and data folder dialogs.
#include "plotqueue/QtSettingsDlg.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/DataDirDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows the two settings dialogs as Qt windows over plain dialog objects that hold the values. The
// communication dialog copies the values into its controls when it is built and takes them back on
// a port change and on OK; the folder dialog takes its selected row back on OK. In both, accept
// asks the object's OnOK and closes the window only when that agrees. The free functions build the
// named controls and keep a window wide enough for its title.
QComboBox* MakeCombo(QWidget* parent, int id, const std::vector<std::string>& entries) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("c%1").arg(id));
    for (const std::string& entry : entries) combo->addItem(QString::fromStdString(entry));
    return combo;
}

QLabel* MakeLabel(QWidget* parent, int id, int textId, QWidget* buddy) {
    auto* label = new QLabel(QString::fromStdString(LoadSpindrelString(textId)), parent);
    label->setObjectName(QStringLiteral("c%1").arg(id));
    // With a buddy, a shortcut letter marked in the label's text moves the focus to that control.
    if (buddy) label->setBuddy(buddy);
    return label;
}

QDialogButtonBox* MakeButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QString::fromStdString(LoadSpindrelString(IDS_BUTTON_OK)), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("c1"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QString::fromStdString(LoadSpindrelString(IDS_BUTTON_CANCEL)), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("c2"));
    // accept and reject are virtual, so this connection reaches the accept overrides of both
    // dialogs below.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

int SpindrelTitleWidth(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    // A title 100 pixels wide in a font 16 pixels high needs 100 + 5 * (16 + 8) = 220 pixels.
    const QFontMetrics metrics(bold);
    // Icon, close, maximise and minimise buttons and the frame's padding.
    return metrics.horizontalAdvance(title) + 5 * (metrics.height() + 8);
}

void KeepSpindrelTitleWhole(QWidget& window) {
    // A window without a layout counts as 0, and the title alone decides.
    const int layout = window.layout() ? window.layout()->totalMinimumSize().width() : 0;
    const int needed = std::max(layout, SpindrelTitleWidth(window, window.windowTitle()));
    // The minimum is only raised, so repeated calls and a larger minimum set elsewhere do no harm.
    if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
}

CQtCommSetupDlg::CQtCommSetupDlg(CCommSetupDlg& dlg, CSpindrelUi& ui, QWidget* parent)
    : QDialog(parent), m_dlg(dlg), m_ui(ui) {
    setWindowTitle(QString::fromStdString(LoadSpindrelString(IDS_COMM_SETUP_CAPTION)));
    // Has to come before TransferToControls, which reads the indexes and flags from m_dlg.
    m_dlg.OnInitDialog();

    m_pPort = MakeCombo(this, 1002, CCommSetupDlg::PortEntries());
    m_pBaud = MakeCombo(this, 1004, CCommSetupDlg::BaudEntries());
    m_pDataBits = MakeCombo(this, 1005, CCommSetupDlg::DataBitsEntries());
    m_pParity = MakeCombo(this, 1006, CCommSetupDlg::ParityEntries());
    m_pStopBits = MakeCombo(this, 1007, CCommSetupDlg::StopBitsEntries());
    m_pDtrDsr = new QCheckBox(QStringLiteral("DTR/DSR"), this);
    m_pDtrDsr->setObjectName(QStringLiteral("c1382"));
    m_pRtsCts = new QCheckBox(QStringLiteral("RTS/CTS"), this);
    m_pRtsCts->setObjectName(QStringLiteral("c1383"));
    m_pXonXoff = new QCheckBox(QStringLiteral("XON/XOFF"), this);
    m_pXonXoff->setObjectName(QStringLiteral("c1384"));

    QLabel* baudLabel = MakeLabel(this, 1008, IDS_LABEL_BAUD, m_pBaud);
    QLabel* bitsLabel = MakeLabel(this, 1009, IDS_LABEL_DATA_BITS, m_pDataBits);
    QLabel* parityLabel = MakeLabel(this, 1010, IDS_LABEL_PARITY, m_pParity);
    QLabel* stopLabel = MakeLabel(this, 1011, IDS_LABEL_STOP_BITS, m_pStopBits);
    // One label stands for all three flow control boxes; its buddy is the first of them.
    QLabel* flowLabel = MakeLabel(this, 1385, IDS_LABEL_FLOW, m_pDtrDsr);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, -1, IDS_LABEL_PORT, m_pPort), 0, 0);
    grid->addWidget(m_pPort, 0, 1);
    grid->addWidget(baudLabel, 1, 0);
    grid->addWidget(m_pBaud, 1, 1);
    grid->addWidget(bitsLabel, 2, 0);
    grid->addWidget(m_pDataBits, 2, 1);
    grid->addWidget(parityLabel, 3, 0);
    grid->addWidget(m_pParity, 3, 1);
    grid->addWidget(stopLabel, 4, 0);
    grid->addWidget(m_pStopBits, 4, 1);
    grid->addWidget(flowLabel, 5, 0);
    grid->addWidget(m_pDtrDsr, 5, 1);
    grid->addWidget(m_pRtsCts, 6, 1);
    grid->addWidget(m_pXonXoff, 7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons(this));

    // The port box and its label are left out, so the user can still pick another port while the
    // serial controls are disabled.
    m_serialControls = {m_pBaud,    m_pDataBits,  m_pParity,   m_pStopBits, baudLabel, bitsLabel,
                        parityLabel, stopLabel,   flowLabel,   m_pDtrDsr,   m_pRtsCts, m_pXonXoff};
    TransferToControls();
    // Connected only after the controls are filled. Otherwise setting the port index in
    // TransferToControls would run this handler while the other boxes still show their first
    // entries, and TakeFromControls would write those over the values in m_dlg.
    connect(m_pPort, &QComboBox::currentIndexChanged, this, [this] {
        // The new port index must be in m_dlg before OnSelChangePort runs, and the enabled state
        // is read only after it.
        TakeFromControls();
        m_dlg.OnSelChangePort();
        EnableSerialControls();
    });
}

void CQtCommSetupDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepSpindrelTitleWhole(*this);
}

void CQtCommSetupDlg::TransferToControls() {
    // An index of -1 leaves a combo box without a selection, and currentIndex later gives the same
    // -1 back.
    m_pPort->setCurrentIndex(m_dlg.m_nPortIndex);
    m_pBaud->setCurrentIndex(m_dlg.m_nBaudIndex);
    m_pDataBits->setCurrentIndex(m_dlg.m_nDataBitsIndex);
    m_pParity->setCurrentIndex(m_dlg.m_nParityIndex);
    m_pStopBits->setCurrentIndex(m_dlg.m_nStopBitsIndex);
    m_pDtrDsr->setChecked(m_dlg.m_bDtrDsr != 0);
    m_pRtsCts->setChecked(m_dlg.m_bRtsCts != 0);
    m_pXonXoff->setChecked(m_dlg.m_bXonXoff != 0);
    EnableSerialControls();
}

void CQtCommSetupDlg::TakeFromControls() {
    m_dlg.m_nPortIndex = m_pPort->currentIndex();
    m_dlg.m_nBaudIndex = m_pBaud->currentIndex();
    m_dlg.m_nDataBitsIndex = m_pDataBits->currentIndex();
    m_dlg.m_nParityIndex = m_pParity->currentIndex();
    m_dlg.m_nStopBitsIndex = m_pStopBits->currentIndex();
    // Any nonzero flag shows as checked, but a checked box is stored as exactly 1.
    m_dlg.m_bDtrDsr = m_pDtrDsr->isChecked() ? 1 : 0;
    m_dlg.m_bRtsCts = m_pRtsCts->isChecked() ? 1 : 0;
    m_dlg.m_bXonXoff = m_pXonXoff->isChecked() ? 1 : 0;
}

void CQtCommSetupDlg::EnableSerialControls() {
    for (QWidget* control : m_serialControls) control->setEnabled(m_dlg.m_bSerialEnabled);
}

void CQtCommSetupDlg::accept() {
    // OnOK works on the fields of m_dlg, so they are brought up to date first. If it returns
    // false, the dialog stays open with the user's entries. Because port changes store entries
    // too, the fields alone do not tell whether the dialog was accepted; its result does.
    TakeFromControls();
    if (m_dlg.OnOK(m_ui)) QDialog::accept();
}

CQtDataDirDlg::CQtDataDirDlg(CDataDirDlg& dlg, CSpindrelUi& ui, QWidget* parent)
    : QDialog(parent), m_dlg(dlg), m_ui(ui) {
    setWindowTitle(QString::fromStdString(LoadSpindrelString(IDS_DATA_DIR_CAPTION)));
    m_dlg.OnInitDialog();
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("c1020"));
    m_pList->setViewMode(QListView::ListMode);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    // Rows go in unsorted, so a row number in the list is also the index into m_rows.
    for (const std::string& row : m_dlg.m_rows)
        m_pList->addItem(new QListWidgetItem(folder, QString::fromStdString(row)));
    // A negative index means that no row is preselected.
    if (m_dlg.m_nSelected >= 0) m_pList->setCurrentRow(m_dlg.m_nSelected);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(MakeButtons(this));
}

void CQtDataDirDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepSpindrelTitleWhole(*this);
}

void CQtDataDirDlg::accept() {
    // Asks for the selected item and not the current row, because a row can stay current after its
    // selection was removed. Without a selection OnOK sees -1.
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    m_dlg.m_nSelected = selected.isEmpty() ? -1 : m_pList->row(selected.front());
    if (m_dlg.OnOK(m_ui)) QDialog::accept();
}
