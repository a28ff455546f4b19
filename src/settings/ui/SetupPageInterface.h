// The interface page (107), tab 1 of the system setup sheet: the piece list
// bar's side, the screen width, the language, the line thickness, smooth
// curves and the themes (switch, edit colours, save as, delete). OK or
// Apply writes "Custombar.dat" and makes the page's theme the current one.
#pragma once

#include "platform/PropertySheet.h"
#include "settings/Themes.h"

#include <string>
#include <vector>

class CSettingsFrame;

constexpr UINT IDD_SETUP_INTERFACE = 107;
constexpr UINT IDD_THEME_NAME = 921;
constexpr int IDC_SIDE_LEFT = 2010;
constexpr int IDC_SIDE_RIGHT = 2012;
constexpr int IDC_SIDE_TOP = 2014;
constexpr int IDC_SIDE_BOTTOM = 2016;
constexpr int IDC_SCREEN_WIDTH = 2226;
constexpr int IDC_LANGUAGE = 2469;
constexpr int IDC_LINE_THICKNESS = 2513;
constexpr int IDC_SMOOTH_CURVES = 2514;
constexpr int IDC_TOOLBARS = 2860;
constexpr int IDC_THEME_COLORS = 2861;
constexpr int IDC_THEMES = 2862;
constexpr int IDC_SAVE_THEME = 2863;
constexpr int IDC_DELETE_THEME = 2864;
constexpr int IDC_THEME_NAME = 2865;
constexpr int kLanguageCount = 9;

// Asks for a theme name: OK with an empty text ends as Cancel; a name
// longer than the file holds (1023 GBK bytes) is refused with a message.
class CThemeNameDlg : public CDialog {
public:
    CThemeNameDlg() : CDialog(IDD_THEME_NAME) {}
    void OnOK() override;
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSetupPageInterface : public CPropertyPage {
public:
    explicit CSetupPageInterface(CSettingsFrame* frame);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Handlers.
    void OnSelChangeTheme();
    void OnToolbars();
    void OnThemeColors();
    void OnSaveThemeAs();
    void OnDeleteTheme();
    // The slider moved: the thickness shows at once.
    void OnLineThickness();
    void OnSmoothCurves();

    // The theme state the page edits and the table of themes (combo order).
    CTheme m_state;
    std::vector<CTheme> m_themes;
    bool m_bThemeChanged = false;

    int m_nSide = -1;
    double m_dScreenWidth = 0;
    int m_nLanguage = 0;
    int m_nThickness = 0;  // slider 0..100
    int m_bSmooth = 0;
    int m_nTheme = -1;

protected:
    // The theme the state was taken from (a switch stores it back there).
    int m_nStateTheme = -1;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void StoreTheme(int index);
    void SelectTheme(int index);
    void FillThemeList();
    CSettingsFrame* m_pFrame;
};
