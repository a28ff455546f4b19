// The plot dialogs' data and handlers.
#include "output/dialogs/PlotDialogs.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "output/PlotFormat.h"
#include "platform/AppFolders.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "settings/PlotSettings.h"
#include "settings/SettingsPassword.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr UINT IDS_PLOT_SETTINGS_NOT_SAVED = 46739;  // then the reason
// The plot dialog's list of what the plot holds: a line a switch (%1 its
// state), the states, and where the switches are changed.
constexpr UINT IDS_PLOT_HOLDS_DRAFTING = 59601;
constexpr UINT IDS_PLOT_HOLDS_CUT_LINE = 59602;
constexpr UINT IDS_PLOT_HOLDS_NET_OUTLINE = 59603;
constexpr UINT IDS_PLOT_HOLDS_GRAIN_LINES = 59604;
constexpr UINT IDS_PLOT_HOLDS_KNIFE_CUT = 59605;
constexpr UINT IDS_PLOT_STATE_PLOTTED = 59606;
constexpr UINT IDS_PLOT_STATE_NOT_PLOTTED = 59607;
constexpr UINT IDS_PLOT_STATE_DASHED = 59608;
constexpr UINT IDS_PLOT_STATE_SOLID = 59609;
constexpr UINT IDS_PLOT_STATE_ON = 59610;
constexpr UINT IDS_PLOT_STATE_OFF = 59611;
constexpr UINT IDS_PLOT_STATE_HIDDEN = 59612;  // not plotted: hidden in the work area
constexpr UINT IDS_PLOT_HOLDS_WHERE = 59613;
}  // namespace

namespace {
// Borrowed pointer, null until SetPlotDialogServices is called. The two choose handlers of the
// plotter settings test it and leave the field as it was when there is no service.
CPlotDialogServices* g_pPlotDialogServices = nullptr;

// A radio group of consecutive ids: the checked index, or -1.
void DDX_PlotRadio(CDataExchange* pDX, int firstId, int count, int& value) {
    CDialogSite* site = pDX->Site();
    if (!site) return;
    if (pDX->m_bSaveAndValidate) {
        // Starting from -1 lets a group with nothing checked report no choice. Were several
        // buttons checked, the highest index would win, as the loop runs on to the end.
        value = -1;
        for (int i = 0; i < count; ++i)
            if (site->GetCheck(firstId + i)) value = i;
    } else {
        // A value outside 0 to count - 1 clears every button.
        for (int i = 0; i < count; ++i) site->SetCheck(firstId + i, value == i ? 1 : 0);
    }
}

// Two-button form of DDX_PlotRadio for ids that need not be consecutive: 0 for the first, 1 for
// the second, -1 for neither. The first button is asked first, so it wins if both are checked.
void DDX_PlotRadioPair(CDataExchange* pDX, int firstId, int secondId, int& value) {
    CDialogSite* site = pDX->Site();
    if (!site) return;
    if (pDX->m_bSaveAndValidate) {
        value = site->GetCheck(firstId) ? 0 : site->GetCheck(secondId) ? 1 : -1;
    } else {
        site->SetCheck(firstId, value == 0);
        site->SetCheck(secondId, value == 1);
    }
}
}  // namespace

CPlotDialogServices* GetPlotDialogServices() { return g_pPlotDialogServices; }

// Hands back the previous pointer so that a caller can restore it afterwards. Ownership does not
// move: nothing is deleted here, and the services must outlive their registration.
CPlotDialogServices* SetPlotDialogServices(CPlotDialogServices* services) {
    CPlotDialogServices* previous = g_pPlotDialogServices;
    g_pPlotDialogServices = services;
    return previous;
}

// Reads the number at the start of a text and ignores what follows, so " 50%" gives 50. Text
// without a number, or with one out of range, gives 0, which callers therefore treat as no usable
// input.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
    if (i < text.size() && text[i] == '+') ++i;
    double v = 0.0;
    // std::from_chars ignores the locale: the decimal separator is a point on any system, and
    // "12,5" reads as 12.
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

std::string TrimmedNumber(double v) {
    std::string s = PlotFixed(v);
    // Without a decimal point the zeros at the end belong to the whole number: stripping them
    // would turn 100 into 1.
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Once all decimals were zeros the point is left over: "50.00" has become "50." and ends as
    // "50".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// ---- error correction ----------------------------------------------------------

BOOL CPlotCorrectionDlg::OnInitDialog() {
    // The corrections are held as whole hundredths of the number shown: 100000 appears as 1000,
    // and 100050 as 1000.5. The texts must be ready before the base call below, which brings them
    // to the controls through DoDataExchange.
    m_strLength = TrimmedNumber(m_nLengthCorrection / 100.0);
    m_strWidth = TrimmedNumber(m_nWidthCorrection / 100.0);
    return CDialog::OnInitDialog();
}

void CPlotCorrectionDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kLengthEdit, m_strLength);
    DDX_Text(pDX, kWidthEdit, m_strWidth);
}

void CPlotCorrectionDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Back to whole hundredths: "1000.5" gives 100050. Rounding matters because the product of a
    // decimal fraction may land just under the whole number, and a plain cast would then lose one.
    const int length = RoundClamp(LeadingNumber(m_strLength) * 100);
    const int width = RoundClamp(LeadingNumber(m_strWidth) * 100);
    // Zero, negative and unreadable input all end here. The dialog stays open with the focus on
    // the first wrong field, and neither member has been touched, so a correction is accepted as a
    // pair or not at all.
    if (length <= 0 || width <= 0) {
        if (CDialogSite* site = GetSite()) site->SetFocus(length <= 0 ? kLengthEdit : kWidthEdit, true);
        return;
    }
    m_nLengthCorrection = length;
    m_nWidthCorrection = width;
    EndDialog(IDOK);
}

// ---- page size -----------------------------------------------------------------

BOOL CPageSizeDlg::OnInitDialog() {
    SetDlgItemText(kWidthEdit, PlotInt(m_nWidth));
    SetDlgItemText(kLengthEdit, PlotInt(m_nLength));
    return CDialog::OnInitDialog();
}

void CPageSizeDlg::OnOK() {
    CDialogSite* site = GetSite();
    // The sizes given at construction are the answer when there is no site that exchanges data;
    // otherwise the edits replace them.
    int width = m_nWidth, length = m_nLength;
    if (site && site->ExchangesData()) {
        width = LeadingInt(GetDlgItemText(kWidthEdit));
        length = LeadingInt(GetDlgItemText(kLengthEdit));
    }
    // A length of -1 is the one value below 1 that is let through; the width has no such
    // exception. CPlotterSetupDlg::OnOK applies the same rule to the paper it saves.
    if (width <= 0 || (length <= 0 && length != -1)) {
        if (site) site->SetFocus(width <= 0 ? kWidthEdit : kLengthEdit, true);
        return;
    }
    m_nWidth = width;
    m_nLength = length;
    EndDialog(IDOK);
}

// ---- plotter settings ----------------------------------------------------------

void CPlotterSetupDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, kPlotterList, m_nPlotter);
    DDX_CBIndex(pDX, kPaperList, m_nPaper);
    DDX_Text(pDX, kTopMargin, m_strTop);
    DDX_Text(pDX, kBottomMargin, m_strBottom);
    DDX_Text(pDX, kRightMargin, m_strRight);
    DDX_Text(pDX, kJoinMarkSpacing, m_strSpacing);
    DDX_PlotRadioPair(pDX, kPortrait, kLandscape, m_nOrientation);
    DDX_Check(pDX, kOutlineText, m_bOutlineText);
    DDX_Check(pDX, kPausePerPage, m_bPausePerPage);
    DDX_Check(pDX, kOptimiseOrder, m_bOptimiseOrder);
    // The five consecutive buttons stand for the qualities 0 to 4, the range that the loading code
    // enforces before a value gets here.
    DDX_PlotRadio(pDX, kQualityFirst, 5, m_nQuality);
    DDX_Check(pDX, kOutputToFile, m_bOutputToFile);
    DDX_Text(pDX, kOutputPath, m_strOutputPath);
    DDX_Text(pDX, kWorkFolder, m_strWorkFolder);
}

// Rebuilds the paper choices from the papers a plotter offers and selects `current`. m_nPaper is
// an index into m_papers, so the two are always set together. If `current` is neither offered nor
// a custom label, m_nPaper stays -1 and OnOK will not accept the dialog until a paper is chosen.
void CPlotterSetupDlg::FillPapers(const std::string& offered, const std::string& current) {
    m_papers.clear();
    m_nPaper = -1;
    for (const std::string& name : CPlotterList::SplitPapers(offered)) {
        // An offered name without an entry in the paper list has no size to plot with, so it is
        // not shown.
        if (!m_list.FindPaper(name)) continue;
        if (name == current) m_nPaper = static_cast<int>(m_papers.size());
        m_papers.push_back(name);
    }
    // The custom paper is always the last item.
    if (m_nPaper < 0 && IsCustomPaperLabel(current)) {
        // The index is taken before the push, so it points at the custom label about to be added.
        // That label keeps its own size instead of being replaced by the general one.
        m_nPaper = static_cast<int>(m_papers.size());
        m_papers.push_back(current);
    } else {
        m_papers.push_back(kCustomPaperLabel);
    }
    ShowPapers();
}

// Refills the control in the order of m_papers, so an index in one is valid in the other. The
// control shows ShownPaperName's text while m_papers keeps the stored name, which is what gets
// compared and saved. The selection is put back by the data exchange that follows.
void CPlotterSetupDlg::ShowPapers() {
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(kPaperList);
        for (const std::string& p : m_papers) site->AddString(kPaperList, ShownPaperName(p));
    }
}

void CPlotterSetupDlg::ShowQualityEnabled() {
    for (int i = 0; i < 5; ++i) EnableDlgItem(kQualityFirst + i, m_bOptimiseOrder != 0);
}

BOOL CPlotterSetupDlg::OnInitDialog() {
    m_list = ParsePlotterList(ReadSettingsLines(PlotSettingsReadPath(kPlotterListFile)));
    const std::vector<std::string> lines = ReadSettingsLines(PlotSettingsReadPath(kPlotSettingsFile));
    auto line = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    // The fallback is for a line that is absent, as in a short or missing file; a line that is
    // present goes through LeadingInt whatever it holds.
    auto number = [&lines](std::size_t i, int fallback) { return i < lines.size() ? LeadingInt(lines[i]) : fallback; };
    const std::string plotter = line(0), paper = line(1);
    m_strTop = PlotInt(number(5, 0));
    m_strBottom = PlotInt(number(6, 0));
    m_strRight = PlotInt(number(7, 0));
    m_strSpacing = PlotInt(number(8, 300));
    m_nLengthCorrection = number(9, 100000);
    m_nWidthCorrection = number(10, 100000);
    // The file stores 1 for portrait, while the radio pair counts portrait as button 0, so the
    // value is turned round here and back again in OnOK.
    m_nOrientation = number(11, 1) != 0 ? 0 : 1;
    m_strWorkFolder = line(12);
    m_bOutlineText = number(13, 0);
    m_bPausePerPage = number(14, 0);
    m_bOptimiseOrder = number(15, 0);
    m_nQuality = number(16, 4);
    if (m_nQuality < 0 || m_nQuality > 4) m_nQuality = 4;
    // An empty folder shows the plot folder the queue scans.
    if (m_strWorkFolder.empty()) m_strWorkFolder = PlotFolder();
    m_nPlotter = -1;
    if (CDialogSite* site = GetSite()) site->ResetContent(kPlotterList);
    for (std::size_t i = 0; i < m_list.m_plotters.size(); ++i) {
        if (CDialogSite* site = GetSite()) site->AddString(kPlotterList, m_list.m_plotters[i].m_strName);
        // The first plotter of that name wins. With no match m_nPlotter stays -1 and OnOK asks for
        // a choice.
        if (m_nPlotter < 0 && m_list.m_plotters[i].m_strName == plotter) m_nPlotter = static_cast<int>(i);
    }
    // Kept apart from m_nPlotter because UpdateData overwrites that one with the new choice, and
    // OnSelChangePlotter still needs to know which plotter the shown folder came from.
    m_nShownPlotter = m_nPlotter;
    // The paper passed is the one from the settings file, not the plotter's own last paper; a
    // change of plotter uses the latter.
    FillPapers(m_nPlotter >= 0 ? m_list.m_plotters[static_cast<std::size_t>(m_nPlotter)].m_strPapers : std::string(),
               paper);
    // The fields and both lists have to be filled by now, as this call shows them. The enabling
    // below comes after it.
    CDialog::OnInitDialog();
    ShowQualityEnabled();
    EnableDlgItem(kOutputPath, m_bOutputToFile != 0);
    EnableDlgItem(kChooseOutput, m_bOutputToFile != 0);
    if (m_bOutputToFile && GetSite()) GetSite()->SetFocus(kOutputPath, false);
    return TRUE;
}

// Loads the stored values of the newly chosen plotter over the fields on show, so margins,
// corrections and switches edited for the previous one are dropped unless OnOK saved them. The
// output file choice is not part of a plotter and stays.
void CPlotterSetupDlg::OnSelChangePlotter() {
    // The folder shown came from the previous plotter or is the default one,
    // unless the user set it: that one stays whatever plotter is chosen.
    const std::string shownPlotterFolder =
        m_nShownPlotter >= 0 && m_nShownPlotter < static_cast<int>(m_list.m_plotters.size())
            ? m_list.m_plotters[static_cast<std::size_t>(m_nShownPlotter)].m_strWorkFolder
            : std::string();
    UpdateData(TRUE);
    if (m_nPlotter < 0 || m_nPlotter >= static_cast<int>(m_list.m_plotters.size())) return;
    // A folder counts as the user's only if it differs from both automatic sources. If the
    // previous plotter's folder is "A", a shown "A" gives way to the new plotter's folder, while a
    // typed "B" is kept.
    const bool userFolder =
        !m_strWorkFolder.empty() && m_strWorkFolder != PlotFolder() && m_strWorkFolder != shownPlotterFolder;
    m_nShownPlotter = m_nPlotter;
    const CPlotterEntry& e = m_list.m_plotters[static_cast<std::size_t>(m_nPlotter)];
    FillPapers(e.m_strPapers, e.m_strPaper);
    m_strTop = PlotInt(e.m_nTopMargin);
    m_strBottom = PlotInt(e.m_nBottomMargin);
    m_strRight = PlotInt(e.m_nRightMargin);
    m_strSpacing = PlotInt(e.m_nJoinMarkSpacing);
    m_nLengthCorrection = e.m_nLengthCorrection;
    m_nWidthCorrection = e.m_nWidthCorrection;
    m_bOutlineText = e.m_nOutlineText;
    m_bPausePerPage = e.m_nPausePerPage;
    m_bOptimiseOrder = e.m_nOptimiseOrder;
    // A quality outside 0 to 4 would leave all five buttons clear, so it becomes 4, as on opening.
    m_nQuality = e.m_nQuality < 0 || e.m_nQuality > 4 ? 4 : e.m_nQuality;
    m_nOrientation = e.m_nOrientation != 0 ? 0 : 1;
    // A plotter with no folder of its own (every shipped one) plots into the
    // folder the queue scans, as the dialog shows at start.
    if (!userFolder) m_strWorkFolder = e.m_strWorkFolder.empty() ? PlotFolder() : e.m_strWorkFolder;
    UpdateData(FALSE);
    ShowQualityEnabled();
}

// Acts on the custom item only: it asks for a size and writes it into that item's label, which is
// where OnOK later reads it from. Cancelling the size dialog leaves the label as it was.
void CPlotterSetupDlg::OnSelChangePaper() {
    UpdateData(TRUE);
    if (m_nPaper < 0 || m_nPaper >= static_cast<int>(m_papers.size())) return;
    const std::string& text = m_papers[static_cast<std::size_t>(m_nPaper)];
    if (!IsCustomPaperLabel(text)) return;
    int width = 890, length = 500;
    if (!ParseCustomPaper(text, &width, &length)) {
        // Both values are set again so that a label that does not parse cannot leave a half-read
        // pair; the size dialog then starts at 890 by 500.
        width = 890;
        length = 500;
    }
    CPageSizeDlg size(width, length);
    if (size.DoModal() != IDOK) return;
    // Relies on FillPapers putting the custom item last. `text` refers into m_papers and may be
    // the very string replaced here, so it must not be used for the old label after this.
    m_papers.back() = CustomPaperLabel(size.m_nWidth, size.m_nLength);
    m_nPaper = static_cast<int>(m_papers.size()) - 1;
    ShowPapers();
    UpdateData(FALSE);
}

void CPlotterSetupDlg::OnOutputToFile() {
    // The check box has to be read first, since m_bOutputToFile otherwise still holds the state
    // before the click.
    UpdateData(TRUE);
    EnableDlgItem(kOutputPath, m_bOutputToFile != 0);
    EnableDlgItem(kChooseOutput, m_bOutputToFile != 0);
    if (m_bOutputToFile && GetSite()) GetSite()->SetFocus(kOutputPath, false);
}

void CPlotterSetupDlg::OnChooseOutputFile() {
    // Typed but unread text in the other fields is collected first; without this the
    // UpdateData(FALSE) at the end would overwrite it with old values.
    UpdateData(TRUE);
    std::string path;
    if (CPlotDialogServices* s = GetPlotDialogServices(); s && s->ChooseOutputFile(&path) && !path.empty())
        m_strOutputPath = path;
    UpdateData(FALSE);
}

void CPlotterSetupDlg::OnChooseWorkFolder() {
    UpdateData(TRUE);
    std::string folder;
    if (CPlotDialogServices* s = GetPlotDialogServices(); s && s->ChooseFolder(&folder)) m_strWorkFolder = folder;
    UpdateData(FALSE);
}

void CPlotterSetupDlg::OnOptimiseOrder() {
    UpdateData(TRUE);
    ShowQualityEnabled();
}

// The corrections can be changed only after AskSettingsPassword agrees. New values stay in this
// dialog's members and reach the files only through OnOK.
void CPlotterSetupDlg::OnCorrection() {
    if (!AskSettingsPassword()) return;
    CPlotCorrectionDlg dlg;
    dlg.m_nLengthCorrection = m_nLengthCorrection;
    dlg.m_nWidthCorrection = m_nWidthCorrection;
    if (dlg.DoModal() != IDOK) return;
    m_nLengthCorrection = dlg.m_nLengthCorrection;
    m_nWidthCorrection = dlg.m_nWidthCorrection;
}

// Checks everything first, then updates the plotter's entry, writes both files and closes. Each
// failed check returns with the focus on the control concerned, before the entry has been changed.
void CPlotterSetupDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    CDialogSite* site = GetSite();
    auto stay = [site](int control) {
        if (site) site->SetFocus(control, false);
    };
    if (m_bOutputToFile && m_strOutputPath.empty()) return stay(kOutputPath);
    if (m_nPlotter < 0 || m_nPlotter >= static_cast<int>(m_list.m_plotters.size())) return stay(kPlotterList);
    if (m_nPaper < 0 || m_nPaper >= static_cast<int>(m_papers.size())) return stay(kPaperList);
    const std::string paper = m_papers[static_cast<std::size_t>(m_nPaper)];
    // Zero marks a size not found: a paper missing from the list keeps it and is turned down by
    // the test below.
    int width = 0, length = 0;
    if (IsCustomPaperLabel(paper)) {
        ParseCustomPaper(paper, &width, &length);
    } else if (const CPaperEntry* entry = m_list.FindPaper(paper)) {
        width = entry->m_nWidth;
        length = entry->m_nLength;
    }
    if (width < 1 || (length < 1 && length != -1)) return stay(kPaperList);
    int top = std::max(0, LeadingInt(m_strTop));
    int bottom = std::max(0, LeadingInt(m_strBottom));
    const int right = std::max(0, LeadingInt(m_strRight));
    int spacing = LeadingInt(m_strSpacing);
    // A spacing of 0, a negative one or text that gives no number is saved as 200.
    if (spacing < 1) spacing = 200;
    // Margins must leave some of the paper width. With a width of 890, a top of 900 alone becomes
    // 0, while 500 and 400 each fit but together make 900, so both become 0. The sum is taken in
    // long long because two large ints could overflow.
    if (top >= width) top = 0;
    if (bottom >= width) bottom = 0;
    if (static_cast<long long>(top) + bottom >= width) top = bottom = 0;
    const int portrait = m_nOrientation == 1 ? 0 : 1;
    CPlotterEntry& e = m_list.m_plotters[static_cast<std::size_t>(m_nPlotter)];
    // The order is the file format: OnInitDialog finds each value by its index here, the plotter's
    // name at 0 and the quality at 16. A value inserted in the middle would shift all those after
    // it.
    const std::vector<std::string> settings = {
        e.m_strName, paper, e.m_strDriver, PlotInt(width), PlotInt(length), PlotInt(top), PlotInt(bottom),
        PlotInt(right), PlotInt(spacing), PlotInt(m_nLengthCorrection), PlotInt(m_nWidthCorrection),
        PlotInt(portrait), m_strWorkFolder, PlotInt(m_bOutlineText), PlotInt(m_bPausePerPage),
        PlotInt(m_bOptimiseOrder), PlotInt(m_nQuality)};
    // The same values go into the plotter's entry, so choosing this plotter again later brings
    // them back. This happens before the writes because PlotterListLines builds the second file
    // from m_list.
    e.m_strPaper = paper;
    e.m_nTopMargin = top;
    e.m_nBottomMargin = bottom;
    e.m_nRightMargin = right;
    e.m_nJoinMarkSpacing = spacing;
    e.m_nLengthCorrection = m_nLengthCorrection;
    e.m_nWidthCorrection = m_nWidthCorrection;
    e.m_nOrientation = portrait;
    e.m_nOutlineText = m_bOutlineText;
    e.m_nPausePerPage = m_bPausePerPage;
    e.m_nOptimiseOrder = m_bOptimiseOrder;
    e.m_nQuality = m_nQuality;
    e.m_strWorkFolder = m_strWorkFolder;
    // The settings go to the data root; a file that cannot be written is told
    // and the dialog stays open, so the choices are not lost.
    m_strWriteError.clear();
    if (!WriteSettingsLines(GetDataRoot() + kPlotSettingsFile, settings, &m_strWriteError) ||
        !WriteSettingsLines(GetDataRoot() + kPlotterListFile, PlotterListLines(m_list), &m_strWriteError)) {
        // The second file is tried only once the first is written, so the message carries the
        // reason of the write that failed. Pressing OK again repeats both.
        VLMessageBox(LoadResString(IDS_PLOT_SETTINGS_NOT_SAVED) + "\n" + m_strWriteError, MB_OK | MB_ICONERROR);
        return;
    }
    // Runs only after both files are written, so a listener that reads them finds the new paper.
    if (m_onPaperChanged) m_onPaperChanged();
    EndDialog(IDOK);
}

// ---- plot dialog ---------------------------------------------------------------

std::vector<CColorItem> SizeColorItems(const CGStyle* style) {
    std::vector<CColorItem> items;
    // A null style counts as one without sizes and gives an empty list.
    const int sizes = style ? style->GetSizeCount() : 0;
    for (int i = 0; i < sizes; ++i) items.push_back({style->GetSize(i)->GetColor(), style->GetSize(i)->GetName()});
    return items;
}

// Fills the list with one row per size and preselects the sizes now shown. `selected` is rebuilt
// to match, a 1 or 0 per row. AddItem is given the addresses of elements of `items`, so pass a
// vector that outlives the list's use and is not resized; CPlotDlg passes its member m_sizes.
void ShowSizeList(CDialog* dlg, int id, CColorListBox& list, const std::vector<CColorItem>& items, const CGStyle* style,
                  std::vector<int>* selected) {
    constexpr int kSizeRowHeight = 20;
    list.SetMultipleSel(true);
    list.Attach(dlg, id);
    list.ResetContent();
    list.SetItemHeight(0, kSizeRowHeight);
    // `items` was collected earlier than this call, so the smaller count keeps both the style and
    // the vector within range if the style has changed in between.
    const int sizes = style ? std::min(style->GetSizeCount(), static_cast<int>(items.size())) : 0;
    selected->assign(static_cast<std::size_t>(sizes), 0);
    for (int i = 0; i < sizes; ++i) {
        const bool shown = style->GetSize(i)->IsShown() != 0;
        list.AddItem(&items[static_cast<std::size_t>(i)]);
        (*selected)[static_cast<std::size_t>(i)] = shown ? 1 : 0;
        list.SetSel(i, shown);
    }
    list.Invalidate();
}

void ReadSizeList(const CDialog& dlg, const CColorListBox& list, std::vector<int>* selected) {
    const CDialogSite* site = dlg.GetSite();
    // Without a site that exchanges data the flags keep what ShowSizeList or the caller put there.
    if (!site || !site->ExchangesData()) return;
    for (std::size_t i = 0; i < selected->size(); ++i) (*selected)[i] = list.GetSel(static_cast<int>(i)) ? 1 : 0;
}

std::string PlotContentsText() {
    auto line = [](UINT id, UINT state) { return FormatResString(id, {LoadResString(state)}) + "\n"; };
    // The line types are picked first but used only where the line is plotted at all; a hidden cut
    // line reports hidden, not dashed or solid.
    const UINT lineType = g_PlotOuterLineType ? IDS_PLOT_STATE_DASHED : IDS_PLOT_STATE_SOLID;
    const UINT netType = g_PlotInnerLineStyle ? IDS_PLOT_STATE_DASHED : IDS_PLOT_STATE_SOLID;
    return line(IDS_PLOT_HOLDS_DRAFTING, g_ShowDrafting ? IDS_PLOT_STATE_PLOTTED : IDS_PLOT_STATE_HIDDEN) +
           line(IDS_PLOT_HOLDS_CUT_LINE, g_ShowSeamLines ? lineType : IDS_PLOT_STATE_HIDDEN) +
           line(IDS_PLOT_HOLDS_NET_OUTLINE, g_PlotSeamOutline ? netType : IDS_PLOT_STATE_NOT_PLOTTED) +
           line(IDS_PLOT_HOLDS_GRAIN_LINES, g_PlotGrainLine ? IDS_PLOT_STATE_PLOTTED : IDS_PLOT_STATE_NOT_PLOTTED) +
           line(IDS_PLOT_HOLDS_KNIFE_CUT, g_PlotCutOutline ? IDS_PLOT_STATE_ON : IDS_PLOT_STATE_OFF) +
           LoadResString(IDS_PLOT_HOLDS_WHERE);
}

// The colours and names are copied out of the style now, but the style itself is read again when
// the dialog opens, so it must live until then. It may be null.
CPlotDlg::CPlotDlg(const CGStyle* style) : CDialog(IDD_PLOT), m_sizes(SizeColorItems(style)), m_pStyle(style) {
    m_listSizes.SetMultipleSel(true);
}

void CPlotDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_PlotRadioPair(pDX, kOverlap, kApart, m_nPlotMode);
    DDX_Text(pDX, kScaleEdit, m_strScale);
    DDX_PlotRadioPair(pDX, kActualSize, kScaled, m_nScaleMode);
}

BOOL CPlotDlg::OnInitDialog() {
    // A scale other than 1 opens the dialog in scaled mode with the factor as a percentage: 0.5
    // shows as "50". This precedes the base call, which shows the fields.
    if (m_dScale != 1.0) {
        m_nScaleMode = 1;
        m_strScale = TrimmedNumber(m_dScale * 100);
    } else {
        m_nScaleMode = 0;
    }
    CDialog::OnInitDialog();
    EnableDlgItem(kScaleEdit, m_nScaleMode == 1);
    EnableDlgItem(kSpin, m_nScaleMode == 1);
    ShowSizeList(this, kSizeList, m_listSizes, m_sizes, m_pStyle, &m_sizeSelected);
    SetDlgItemText(kContents, PlotContentsText());
    return TRUE;
}

void CPlotDlg::OnScaleMode() {
    UpdateData(TRUE);
    EnableDlgItem(kScaleEdit, m_nScaleMode == 1);
    EnableDlgItem(kSpin, m_nScaleMode == 1);
    if (m_nScaleMode == 1 && GetSite()) GetSite()->SetFocus(kScaleEdit, true);
}

void CPlotDlg::OnSelChangeSizes() { ReadSizeList(*this, m_listSizes, &m_sizeSelected); }

// Passes the output file choice in and takes it back only on OK. The other settings do not come
// back through members: the setup dialog writes them to the files itself.
void CPlotDlg::OnSettings() {
    CPlotterSetupDlg setup;
    setup.m_bOutputToFile = m_bOutputToFile;
    setup.m_strOutputPath = m_strOutputFile;
    setup.m_onPaperChanged = m_onPaperChanged;
    if (setup.DoModal() != IDOK) return;
    m_bOutputToFile = setup.m_bOutputToFile;
    m_strOutputFile = setup.m_strOutputPath;
}

void CPlotDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Reads the selection once more, so the result does not depend on a selection message having
    // arrived for the last change.
    OnSelChangeSizes();
    m_dScale = 1.0;
    if (m_nScaleMode == 1) {
        // The edit holds a percentage: "50" gives 0.5. "0.005" gives 0.00005, which fails the test
        // below and becomes 1.0.
        m_dScale = LeadingNumber(m_strScale) / 100;
        // At most 0.0001, or no number at all: plot at full size.
        if (!(m_dScale + 1 > 1.0001)) m_dScale = 1.0;
    }
    // One selected size is enough to accept. With none, or with a style without sizes, there is
    // nothing to plot and the dialog ends as if cancelled.
    for (int selected : m_sizeSelected)
        if (selected) return EndDialog(IDOK);
    EndDialog(IDCANCEL);
}
