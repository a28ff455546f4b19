// The dialogs in front of plot output, as plain classes (their Qt views are
// in src/output/ui): the plot dialog CPlotDlg (686), the plotter settings
// CPlotterSetupDlg (676) with its page size CPageSizeDlg (684), and the error
// correction CPlotCorrectionDlg (681). Invalid input never shows a message:
// the focus goes to the offending control and the dialog stays open.
#pragma once

#include "output/PlotSettingsFile.h"
#include "platform/Dialog.h"
#include "widgets/OwnerDrawLists.h"

#include <functional>
#include <string>
#include <vector>

class CGStyle;

// What the plot dialogs ask of the program: file and folder choosers and the
// settings password. The program installs one; without it the choosers
// choose nothing and the password check passes (no password is set).
class CPlotDialogServices {
public:
    virtual ~CPlotDialogServices() = default;
    virtual bool ChooseOutputFile(std::string* path) = 0;
    virtual bool ChooseFolder(std::string* folder) = 0;
};
CPlotDialogServices* GetPlotDialogServices();
CPlotDialogServices* SetPlotDialogServices(CPlotDialogServices* services);

// The number at the start of a text (blanks skipped; none reads 0), as the
// dialogs read typed values, whatever the process locale.
double LeadingNumber(std::string_view text);
// "%f" without trailing zeros and then without a trailing point.
std::string TrimmedNumber(double v);

// One colour-list record (the size's colour and name) per size of the style.
std::vector<CColorItem> SizeColorItems(const CGStyle* style);
// The sizes' records in a dialog's colour list (control `id`, several rows
// selectable, rows 20 high), the sizes shown in the work area selected;
// *selected gets one flag per size. The records must outlive the list.
void ShowSizeList(CDialog* dlg, int id, CColorListBox& list, const std::vector<CColorItem>& items, const CGStyle* style,
                  std::vector<int>* selected);
// The list's selection read back into the flags (only while the dialog's
// site exchanges data).
void ReadSizeList(const CDialog& dlg, const CColorListBox& list, std::vector<int>* selected);

enum EPlotDialogId : UINT {
    IDD_PLOTTER_SETUP = 676,
    IDD_PLOT_CORRECTION = 681,
    IDD_PAGE_SIZE = 684,
    IDD_PLOT = 686,
};

class CPlotCorrectionDlg : public CDialog {
public:
    enum { kWidthEdit = 2540, kLengthEdit = 2541 };
    CPlotCorrectionDlg() : CDialog(IDD_PLOT_CORRECTION) {}
    BOOL OnInitDialog() override;
    // A correction of 0 or less (also a text without a number) keeps the
    // dialog open with that entry selected: the plot job divides by it.
    void OnOK() override;

    std::string m_strLength, m_strWidth;
    int m_nLengthCorrection = 100000;  // what 1 m along the paper plots as, 1/100 mm
    int m_nWidthCorrection = 100000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPageSizeDlg : public CDialog {
public:
    enum { kWidthEdit = 2226, kLengthEdit = 2253 };
    CPageSizeDlg(int width, int length) : CDialog(IDD_PAGE_SIZE), m_nWidth(width), m_nLength(length) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_nWidth, m_nLength;  // mm; length -1 is roll paper
};

class CPlotterSetupDlg : public CDialog {
public:
    enum {
        kPlotterList = 2524, kPaperList = 2525, kTopMargin = 2534, kBottomMargin = 2535, kRightMargin = 2536,
        kJoinMarkSpacing = 2537, kPortrait = 2538, kLandscape = 2539, kOutlineText = 2526, kPausePerPage = 2098,
        kOptimiseOrder = 2527, kQualityFirst = 2528, kOutputToFile = 2533, kOutputPath = 2545,
        kChooseOutput = 2242, kWorkFolder = 2543, kChooseFolder = 2542, kCorrection = 2523,
    };
    CPlotterSetupDlg() : CDialog(IDD_PLOTTER_SETUP) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangePlotter();
    void OnSelChangePaper();
    void OnOutputToFile();
    void OnChooseOutputFile();
    void OnChooseWorkFolder();
    void OnOptimiseOrder();
    void OnCorrection();

    int m_nPlotter = -1, m_nPaper = -1;
    // The plotter whose settings the fields show (its folder is no folder the user set).
    int m_nShownPlotter = -1;
    int m_bOutputToFile = 0;
    std::string m_strOutputPath;
    std::string m_strTop, m_strBottom, m_strRight, m_strSpacing;
    int m_nPaperWidth = 0, m_nPaperLength = 0;
    int m_nLengthCorrection = 100000, m_nWidthCorrection = 100000;
    int m_nOrientation = -1;  // radio: 0 "纵向", 1 "横向"
    int m_bOutlineText = 0, m_bPausePerPage = 0, m_bOptimiseOrder = 0;
    int m_nQuality = -1;
    std::string m_strWorkFolder;
    CPlotterList m_list;
    std::vector<std::string> m_papers;  // the paper list's items; the custom one last
    // Called after OK wrote the settings: the view reads and places its paper.
    std::function<void()> m_onPaperChanged;
    // Why OK could not write a settings file (the dialog then stays open).
    std::string m_strWriteError;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillPapers(const std::string& offered, const std::string& current);
    void ShowPapers();
    void ShowQualityEnabled();
};

// What a plot holds besides the pieces' outlines, one line a switch, as the
// settings stand now: the drafting lines (while the work area shows them),
// the cut line dashed or solid (not while seam lines are hidden), the net
// outline, grain lines and the knife cut, then where each is changed.
std::string PlotContentsText();

class CPlotDlg : public CDialog {
public:
    enum {
        kSizeList = 2552, kOverlap = 2550, kApart = 2551, kSpin = 2300, kScaleEdit = 2548, kActualSize = 2547,
        kScaled = 2252, kSettings = 2546, kContents = 2553,
    };
    explicit CPlotDlg(const CGStyle* style);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnScaleMode();
    void OnSettings();
    void OnSelChangeSizes();
    bool IsSizesOverlapped() const { return m_nPlotMode == 0; }

    int m_nPlotMode = 1;  // 0 "各码重叠", 1 "各码分开"
    std::string m_strScale = "100";
    int m_nScaleMode = 0;  // 0 "实际尺寸(1:1)", 1 "绘图比例"
    double m_dScale = 1.0;
    int m_bOutputToFile = 0;
    std::string m_strOutputFile;
    std::vector<CColorItem> m_sizes;  // the size list's records
    CColorListBox m_listSizes;
    std::vector<int> m_sizeSelected;
    // The plotter settings dialog's paper refresh, handed on.
    std::function<void()> m_onPaperChanged;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CGStyle* m_pStyle;
};
