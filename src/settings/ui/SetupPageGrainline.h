// The grain-line page (170), tab 7 of the system setup sheet, and its
// companion, the grain-line information dialog (120): one check box per
// "&" code of the two text templates, inserting and removing codes in the
// page's text boxes while the boxes follow what the template holds.
#pragma once

#include "platform/PropertySheet.h"

#include <string>

class CSettingsFrame;
class CSetupPageGrainline;

constexpr UINT IDD_SETUP_GRAINLINE = 170;
constexpr UINT IDD_GRAINLINE_INFO = 120;
constexpr int IDC_GL_DIRECTIONS[6] = {2353, 2355, 2014, 2016, 2010, 2012};
constexpr int IDC_GL_SIZE_AUTO = 2398;
constexpr int IDC_GL_SIZE_GIVEN = 2399;
constexpr int IDC_GL_REF_LENGTH = 2400;
constexpr int IDC_GL_ARROW_SIZE = 2401;
constexpr int IDC_GL_TEXT_ABOVE = 2262;
constexpr int IDC_GL_M1 = 2263;
constexpr int IDC_GL_TEXT_BELOW = 2264;
constexpr int IDC_GL_M2 = 2265;
constexpr int IDC_GL_SHOW_INFO = 2267;
constexpr int IDC_GL_TO_SCALE = 2384;
constexpr int IDC_GL_ALL_SIZE_NAMES = 2901;

// The codes of the information dialog, top to bottom: control id, code.
struct CGrainlineCode {
    int id;
    const char* code;
};
constexpr CGrainlineCode kGrainlineCodes[16] = {
    {24039, "&S"}, {24035, "&T"}, {24036, "&P"}, {24042, "&U"}, {24038, "&M"}, {24040, "&O"},
    {24037, "&C"}, {24004, "&D"}, {24041, "&N"}, {24064, "&X"}, {24005, "&Y"}, {24006, "&A"},
    {24007, "&E"}, {24008, "&G"}, {24009, "&H"}, {24065, "&R"}};

class CGrainlineInfoDlg : public CDialog {
public:
    CGrainlineInfoDlg() : CDialog(IDD_GRAINLINE_INFO) {}
    // Each box checked when its code occurs in the target text (exactly).
    void SyncChecks();
    // The box of control `id` was clicked: the code goes in at the caret when
    // the text lacks it, else every occurrence goes.
    void OnCodeCheck(int id);
    // The close box.
    void OnCancel() override;
    void OnOK() override { OnCancel(); }

    int m_bOpen = 0;
    int m_nTarget = 1;  // 1 the text above, 0 the text below
    CSetupPageGrainline* m_pOwner = nullptr;

private:
    int TargetBox() const { return m_nTarget ? IDC_GL_TEXT_ABOVE : IDC_GL_TEXT_BELOW; }
};

class CSetupPageGrainline : public CPropertyPage {
public:
    explicit CSetupPageGrainline(CSettingsFrame* frame);
    ~CSetupPageGrainline() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Radios 2353, 2355, 2398, 2399 and the two length boxes.
    void OnSizeChange();
    void OnShowInfo();
    // "M1" (target 1) or "M2" (target 0).
    void OnInfoButton(int target);
    // A template box changed (typing or the dialog's change).
    void OnTextChanged(int target);
    // Closes the information window when the page's window goes.
    void OnDestroyWindow();
    // The page's controls go with the sheet's window: the information
    // window, a child of it, is closed first.
    void AttachSite(CDialogSite* site) override;

    int m_nDirection = 0;
    int m_nSizeMode = 0;  // 0 automatic, 1 given
    std::string m_strRefLength, m_strArrowSize;
    // The templates as stored: line breaks are CR LF.
    std::string m_strTextAbove, m_strTextBelow;
    int m_bShowInfo = 0, m_bToScale = 0, m_bAllSizeNames = 0;
    CGrainlineInfoDlg m_infoDlg;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableControls(int sizeMode);
    // The members to the controls; the boxes' change notifications meanwhile
    // are the page's own, not the user's.
    void Show();
    bool m_bShowing = false;
    CSettingsFrame* m_pFrame;
};

// Between the stored form of a multi-line text (CR LF) and an edit box's (LF).
std::string ToBoxLineBreaks(const std::string& stored);
std::string ToStoredLineBreaks(const std::string& box);
