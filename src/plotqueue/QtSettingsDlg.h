// The Qt views of the communication setup dialog (131) and the data folder dialog
// (136). Controls carry the object names c<id> of their control numbers; the values
// live in CCommSetupDlg and CDataDirDlg.
#pragma once

#include <QDialog>

#include <vector>

class CCommSetupDlg;
class CDataDirDlg;
class CSpindrelUi;
class QCheckBox;
class QComboBox;
class QListWidget;
class QString;

// The width a window's title bar needs for the whole title (the text in bold,
// the icon and the buttons), and a window made at least that wide (a window
// manager elides the title of a narrower one) and as wide as its layout needs.
int SpindrelTitleWidth(const QWidget& window, const QString& title);
void KeepSpindrelTitleWhole(QWidget& window);

class CQtCommSetupDlg : public QDialog {
public:
    CQtCommSetupDlg(CCommSetupDlg& dlg, CSpindrelUi& ui, QWidget* parent);
    void accept() override;

protected:
    // The least width is taken once the controls are polished.
    void showEvent(QShowEvent* event) override;

private:
    void TransferToControls();
    void TakeFromControls();
    void EnableSerialControls();

    CCommSetupDlg& m_dlg;
    CSpindrelUi& m_ui;
    QComboBox *m_pPort, *m_pBaud, *m_pDataBits, *m_pParity, *m_pStopBits;
    QCheckBox *m_pDtrDsr, *m_pRtsCts, *m_pXonXoff;
    std::vector<QWidget*> m_serialControls;
};

class CQtDataDirDlg : public QDialog {
public:
    CQtDataDirDlg(CDataDirDlg& dlg, CSpindrelUi& ui, QWidget* parent);
    void accept() override;

protected:
    // The least width is taken once the controls are polished.
    void showEvent(QShowEvent* event) override;

private:
    CDataDirDlg& m_dlg;
    CSpindrelUi& m_ui;
    QListWidget* m_pList;
};

