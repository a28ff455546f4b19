// The notch attributes dialog (141): a notch's type, width, depth and output
// command, filled by the tool option dialog that opens it and read back after
// OK. Indexes count from 0 (type T, V, U, I, box; command cut, draw only,
// M68); the texts are the caller's to convert.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_NOTCH = 141;
constexpr int IDC_NOTCH_COMMAND = 2054;
constexpr int IDC_NOTCH_TYPE = 2187;
constexpr int IDC_NOTCH_DEPTH = 2188;
constexpr int IDC_NOTCH_WIDTH = 2190;
// The command list's entries.
constexpr UINT IDS_NOTCH_CUT = 20116;
constexpr UINT IDS_NOTCH_DRAW_ONLY = 20118;
constexpr UINT IDS_NOTCH_M68 = 20119;
// The view's caption and labels.
constexpr UINT IDS_NOTCH_CAPTION = 47130;
constexpr UINT IDS_NOTCH_WIDTH = 47131;
constexpr UINT IDS_NOTCH_DEPTH = 47132;
constexpr UINT IDS_NOTCH_TYPE = 47133;
constexpr UINT IDS_NOTCH_COMMAND = 47134;

// The type list's entries, in the order of the type index.
inline constexpr const char* kNotchTypeNames[5] = {"T", "V", "U", "I", "BOX"};

class CNotchDlg : public CDialog {
public:
    CNotchDlg() : CDialog(IDD_NOTCH) {}
    // The command list filled; an index of -1 opens on cut (command) and V (type).
    BOOL OnInitDialog() override;

    int m_nCommand = 0;
    int m_nType = 0;
    std::string m_strDepth;
    std::string m_strWidth;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Opens the dialog on a notch's type (1 T to 5 box), command and lengths
// (model units) and takes them back after OK (1); a length text that holds no
// model length keeps the value before, a negative one counts as its size.
int EditNotchAttributes(int* type, int* command, int* depth, int* width);
