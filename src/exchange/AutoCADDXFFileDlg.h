// CAutoCADDXFFileDlg: the open-file dialog of the AutoCAD DXF import: a file
// choice with a row below it (the drawing's unit, mm, cm or inch, and whether
// texts are read). It starts from the program settings g_DXFImportOption1
// (unit) and g_DXFImportOption2 (read texts) and never writes the user's
// choice back. The class holds the choices; the window is a view installed
// by the shell (Qt's non-native file dialog with the row added), and tests
// install their own view that answers as a user would.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>

// Controls of the added row.
constexpr int IDC_ACAD_UNIT_LABEL = 20339;
constexpr int IDC_ACAD_UNIT_MM = 24722;
constexpr int IDC_ACAD_UNIT_CM = 24723;
constexpr int IDC_ACAD_UNIT_INCH = 24724;
constexpr int IDC_ACAD_READ_TEXTS = 20299;
// The radios' texts and the open filter.
constexpr UINT IDS_ACAD_UNIT_MM = 20340;
constexpr UINT IDS_ACAD_UNIT_CM = 20341;
constexpr UINT IDS_ACAD_UNIT_INCH = 20342;
constexpr UINT IDS_ACAD_IMPORT_FILTER = 20343;

class CAutoCADDXFFileDlg {
public:
    CAutoCADDXFFileDlg(std::string initial, std::string filter);

    // The view answers IDOK with the chosen path and the row's states handed
    // to OnFileNameOK, or IDCANCEL.
    int DoModal();
    // The user confirmed a file: the first checked radio (0 mm, 1 cm, 2 inch;
    // -1: none, the unit stays) and the check (1 ticked, 0 not).
    void OnFileNameOK(const std::string& path, int unit, int readText);

    int m_nUnit = 1;
    int m_bReadText = 0;
    std::string m_strPath;
    std::string m_strInitial;
    std::string m_strFilter;

    using CView = std::function<int(CAutoCADDXFFileDlg& dialog)>;
    // Installs the view (empty: none, every DoModal cancels); returns the old one.
    static CView SetView(CView view);
    static bool HasView();
};
