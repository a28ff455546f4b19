// The font dialog of the Options menu: the seven program-wide fonts, two of
// the interface with heights in screen pixels and five drawn with the pattern
// with heights in 1/10000 mm. The dialog works on copies; OK stores them,
// gives the current style the size-variable font and rebuilds the grain
// lines (their texts are laid out when a line is built).
#pragma once

#include "platform/Dialog.h"

#include <string>

class CSettingsFrame;

constexpr UINT IDD_SELECT_FONT = 138;

class CSelectFontDlg : public CDialog {
public:
    static constexpr int kFontCount = 7;
    // The first kPixelFonts entries keep pixel heights.
    static constexpr int kPixelFonts = 2;
    static constexpr int kList = 2189, kFace = 2268, kStyle = 2220, kHeight = 2224, kUnit = 2195, kChoose = 2225,
                         kDefault = 2191;

    explicit CSelectFontDlg(CSettingsFrame* frame = nullptr) : CDialog(IDD_SELECT_FONT), m_pFrame(frame) {}

    BOOL OnInitDialog() override;
    // The list moved to another font: show it.
    void OnSelChangeList();
    // A keystroke in the height box: the selected record takes the height.
    void OnChangeHeight();
    // The platform's font dialog on the selected font, its height in pixels.
    void OnChooseFont();
    // The selected font becomes the default font (a pixel font keeps the
    // default's cell height in pixels).
    void OnDefaultFont();
    void OnOK() override;

    static bool IsPixelFont(int index) { return index >= 0 && index < kPixelFonts; }
    // The setting behind entry i, in list order (null for any other index).
    static LOGFONT* Setting(int index);
    // "粗体", then "斜体"; "规则" for neither.
    static std::string StyleText(const LOGFONT& font);

    LOGFONT m_fonts[kFontCount];
    int m_nSel = 0;
    std::string m_strFace, m_strStyle, m_strUnit;
    double m_dHeight = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool HasSelection() const { return m_nSel >= 0 && m_nSel < kFontCount; }
    void ShowSelected();

    CSettingsFrame* m_pFrame;
    bool m_bShowing = false;
};

// Command ID_SELECT_FONT: the font dialog on the frame's settings.
int RunSelectFont(CSettingsFrame* frame);
