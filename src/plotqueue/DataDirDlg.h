// The data folder dialog (dialog 136) without its widgets: the sub-folders of the data
// root as sorted rows, the selected row and the folder handed in and back.
#pragma once

#include "plotqueue/SpindrelPaths.h"

#include <string>
#include <vector>

class CSpindrelUi;

class CDataDirDlg {
public:
    CDataDirDlg(CSpindrelPaths paths, std::string folder)
        : m_strFolder(std::move(folder)), m_paths(std::move(paths)) {}

    // Lists the sub-folders and selects the row of m_strFolder.
    void OnInitDialog();
    // With a row selected, sets m_strFolder to it and returns true; otherwise tells
    // the user and returns false (the dialog stays open).
    bool OnOK(CSpindrelUi& ui);

    std::string m_strFolder;          // ends with '/'
    std::vector<std::string> m_rows;  // sub-folder names, sorted ascending
    int m_nSelected = -1;

private:
    CSpindrelPaths m_paths;
};
