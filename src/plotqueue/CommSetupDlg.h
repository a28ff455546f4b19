// The communication setup dialog (dialog 131) without its widgets: the selected list
// indices and check states it exchanges with its controls, its initialisation from
// "Plotter.ini" and its OK, which writes the file anew.
#pragma once

#include "plotqueue/SpindrelPaths.h"

#include <string>
#include <vector>

class CSpindrelUi;

class CCommSetupDlg {
public:
    explicit CCommSetupDlg(CSpindrelPaths paths) : m_paths(std::move(paths)) {}

    // Entries of the drop-down lists, in index order.
    static const std::vector<std::string>& PortEntries();      // control 1002
    static const std::vector<std::string>& BaudEntries();      // control 1004
    static const std::vector<std::string>& DataBitsEntries();  // control 1005
    static std::vector<std::string> ParityEntries();           // control 1006, by parity code
    static const std::vector<std::string>& StopBitsEntries();  // control 1007

    // Fills the values from the file over the defaults and sets m_bSerialEnabled.
    void OnInitDialog();
    // After the view stored the newly selected port index.
    void OnSelChangePort();
    // Writes "Plotter.ini"; false (the dialog stays open) when a serial port is given
    // settings the serial driver cannot produce.
    bool OnOK(CSpindrelUi& ui);

    int m_nBaudIndex = -1;
    int m_nDataBitsIndex = -1;
    int m_nParityIndex = -1;
    int m_nStopBitsIndex = -1;
    int m_nPortIndex = -1;
    int m_bRtsCts = 0;
    int m_bDtrDsr = 0;
    int m_bXonXoff = 0;
    std::string m_strDataFolder;
    // The baud rate, data bits, parity, stop bits and flow-control controls (COM only).
    bool m_bSerialEnabled = false;

private:
    CSpindrelPaths m_paths;
};
