// The designed-pleat dialog (915, "结构线 刀褶/工字褶展开"): the number of pleat
// lines, the spread at the upper and the lower edge, the pleat type and
// effect, how many pleat lines a pleat gets and how long they are, and the
// slant strokes. Every change is handed at once to the owner (the
// designed-pleat tool), which spreads its strips again and repaints its
// preview; the style does not change while the dialog is open.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_PLEAT_SPREAD = 915;
constexpr int IDC_PSPREAD_LINE_LENGTH = 2648;
constexpr int IDC_PSPREAD_SLANT_SPACING = 2678;
constexpr int IDC_PSPREAD_SLANT_START = 2677;
constexpr int IDC_PSPREAD_SLANT_COUNT = 2676;
constexpr int IDC_PSPREAD_LOWER = 2185;
constexpr int IDC_PSPREAD_UPPER = 2852;
constexpr int IDC_PSPREAD_KNIFE = 2853;
constexpr int IDC_PSPREAD_BOX = 2854;
constexpr int IDC_PSPREAD_OTHER_SIDE = 2098;
constexpr int IDC_PSPREAD_HIDDEN = 2855;
constexpr int IDC_PSPREAD_OPEN = 2008;
constexpr int IDC_PSPREAD_FEWER_LINES = 2177;
constexpr int IDC_PSPREAD_MORE_LINES = 2856;
constexpr int IDC_PSPREAD_USE_SLANT = 2857;
constexpr int IDC_PSPREAD_COUNT = 2851;
constexpr int IDC_PSPREAD_JOIN = 2980;
// The view's caption, group titles and labels.
constexpr UINT IDS_PSPREAD_CAPTION = 53700;
constexpr UINT IDS_PSPREAD_TYPE = 53701;
constexpr UINT IDS_PSPREAD_EFFECT = 53702;
constexpr UINT IDS_PSPREAD_LINES = 53703;
constexpr UINT IDS_PSPREAD_OTHER_SIDE = 53704;
constexpr UINT IDS_PSPREAD_UPPER = 53705;
constexpr UINT IDS_PSPREAD_LOWER = 53706;
constexpr UINT IDS_PSPREAD_LINE_LENGTH = 53707;
constexpr UINT IDS_PSPREAD_SLANT_COUNT = 53708;
constexpr UINT IDS_PSPREAD_SLANT_START = 53709;
constexpr UINT IDS_PSPREAD_SLANT_SPACING = 53710;
constexpr UINT IDS_PSPREAD_COUNT = 53711;
constexpr UINT IDS_PSPREAD_JOIN = 53712;
// Shared with the pleat dialog.
constexpr UINT IDS_PSPREAD_KNIFE = 50501;
constexpr UINT IDS_PSPREAD_BOX = 50502;
constexpr UINT IDS_PSPREAD_HIDDEN = 50504;
constexpr UINT IDS_PSPREAD_OPEN = 50505;
constexpr UINT IDS_PSPREAD_USE_SLANT = 50514;
// More pleat lines than this are held to it: a typed count never makes the
// tool build an unbounded number of strips.
constexpr int kMaxPleatSpreadLines = 1000;

// The dialog's values as the spread reads them (lengths in model units).
struct CPleatSpreadValues {
    int type = 0;        // 0 knife pleat, 1 box pleat
    int otherSide = 0;   // a knife pleat folds the strip nearer the fixed side
    int effect = 0;      // box pleat: 0 hidden, 1 open
    int lineOption = 0;  // 0 the fewer pleat lines, 1 the more
    int upper = 0;       // the opening at the upper edge
    int lower = 0;       // and at the lower edge
    int lineLength = 0;  // pleat lines from their upper end; 0 whole
    int useSlant = 0;
    int slantCount = 0;
    int slantStart = 0;
    int slantSpacing = 0;
};

// What the dialog asks of the designed-pleat tool.
class CPleatSpreadOwner {
public:
    virtual ~CPleatSpreadOwner() = default;
    // The spread lines the user picked; with any, their number is fixed.
    virtual int GetSpreadLineCount() const = 0;
    // The region cut again at `count` equally spaced pleat lines, the
    // operation elements handed to the new strips.
    virtual void SetPleatLineCount(int count) = 0;
    // The strips spread with the values and the preview repainted.
    virtual void PreviewSpread(const CPleatSpreadValues& values) = 0;
};

class CPleatSpreadDlg : public CDialog {
public:
    // Type, effect, slant strokes and joining from the settings.
    explicit CPleatSpreadDlg(CPleatSpreadOwner* owner = nullptr);

    BOOL OnInitDialog() override;
    // Remembers type, effect, slant strokes and joining as the settings.
    void OnOK() override;
    void OnChangeUpper();
    void OnChangeLower();
    void OnType();
    void OnEffect();
    void OnLineChoice();
    void OnChangeLineLength();
    void OnChangeSlant();
    void OnUseSlant();
    void OnChangeCount();

    // The values the spread reads now.
    CPleatSpreadValues Values() const;
    int SlantCount() const;
    // The number of pleat lines as the tool takes it: at least 1, at most
    // the limit.
    int PleatLineCount() const;

    CPleatSpreadOwner* m_pOwner;
    int m_nType = 1;
    int m_bOtherSide = 0;
    int m_nEffect = 0;
    int m_nLineChoice = 0;
    int m_bUseSlant = 1;
    int m_nSlantCount = 3;
    int m_bJoinCurves = 1;
    // Model units.
    int m_nUpper = 0;
    int m_nLower = 0;
    int m_nLineLength = 0;
    int m_nSlantStart = 0;
    int m_nSlantSpacing = 0;
    std::string m_strUpper, m_strLower, m_strLineLength, m_strSlantStart, m_strSlantSpacing, m_strCount;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The pleat line buttons read "2"/"3" for a knife pleat, "3"/"5" for a
    // hidden and "4"/"6" for an open box pleat; "other side" is a knife
    // pleat's only.
    void ShowTypeControls();
    void EnableSlantEdits();
    void Preview();
};
