// CReadDXFFileDlg: the open-file dialog of the DXF imports: a file choice with
// a row below it (scale list, read texts, and for the AAMA/ASTM import base
// size only and seam allowance recognition). It shows the choices last
// confirmed and remembers them (not the scale) in the program settings.
// The class holds the choices; the window is a view installed by the shell
// (Qt's non-native file dialog with the row added), and tests install their
// own view that answers as a user would.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>

// Controls of the added row.
constexpr int IDC_DXF_SCALE_LABEL = 20298;
constexpr int IDC_DXF_READ_TEXTS = 20299;
constexpr int IDC_DXF_SCALE = 20300;
constexpr int IDC_DXF_SEAM_ALLOWANCE = 20336;
constexpr int IDC_DXF_BASE_SIZE_ONLY = 20337;
// The open filter of the AAMA/ASTM import.
constexpr UINT IDS_ASTM_IMPORT_FILTER = 20276;
// The open filter of the TIIP import.
constexpr UINT IDS_TIIP_IMPORT_FILTER = 20278;

class CReadDXFFileDlg {
public:
    static constexpr int kScaleCount = 6;
    // The scale list as shown, and the text each entry gives the reader.
    static const char* ScaleShown(int index);
    static const char* ScaleStored(int index);

    // astmImport 1: the AAMA/ASTM import (three checks), 0: the TIIP import.
    CReadDXFFileDlg(int astmImport, std::string initial, std::string filter);

    // The view answers IDOK with the chosen path and the row's states handed
    // to OnFileNameOK, or IDCANCEL.
    int DoModal();
    // The user confirmed a file: the states of the checks (1 ticked, 0 not,
    // anything else leaves the member) and the scale entry (-1: none chosen)
    // become the members and the remembered settings.
    void OnFileNameOK(const std::string& path, int readTexts, int baseSizeOnly, int seamAllowance, int scaleIndex);

    int m_bReadTexts = 1;
    int m_bSeamAllowance = 0;
    int m_bBaseSizeOnly = 0;
    int m_bASTMImport = 1;
    std::string m_strScale = "1.0";
    std::string m_strPath;
    std::string m_strInitial;
    std::string m_strFilter;

    using CView = std::function<int(CReadDXFFileDlg& dialog)>;
    // Installs the view (empty: none, every DoModal cancels); returns the old one.
    static CView SetView(CView view);
    static bool HasView();
};
