// The print dialogs' logic; what they show is read and written through the
// dialog site, so tests drive them with the script runner.
#include "output/dialogs/PrintDialogs.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "output/dialogs/PlotDialogs.h"
#include "settings/PlotSettings.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A group of radio buttons as the index of the checked one (-1: none).
void DDX_RadioGroup(CDataExchange* pDX, std::initializer_list<int> ids, int& value) {
    CDialogSite* site = pDX->Site();
    // Without a site there is no control to read or set, so the value keeps what it held, in both
    // directions.
    if (!site) return;
    int i = 0;
    if (pDX->m_bSaveAndValidate) {
        // Starting from -1 makes a group with nothing checked read as -1. If more than one button
        // were checked, the last one in the id list would win.
        value = -1;
        for (int id : ids) {
            if (site->GetCheck(id)) value = i;
            ++i;
        }
    } else {
        // Sets each button, so the ones that don't match are cleared too. With three ids and value
        // 2 they get false, false, true; with -1 the whole group is cleared.
        for (int id : ids) site->SetCheck(id, value == i++);
    }
}

}  // namespace

// ---- global data sheet ---------------------------------------------------------

CPrintGlobalDataDlg::CPrintGlobalDataDlg(const CGStyle* style) : CDialog(IDD_PRINT_GLOBAL_DATA), m_pStyle(style) {
    if (style) m_fabrics = StyleFabricNameList(*style);
}

void CPrintGlobalDataDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, kAllFabrics, m_bAllFabrics);
    DDX_Check(pDX, kAllSizes, m_bAllSizes);
    DDX_CBIndex(pDX, kFabricList, m_nFabric);
    DDX_CBIndex(pDX, kSizeList, m_nSize);
}

BOOL CPrintGlobalDataDlg::OnInitDialog() {
    // Each opening starts from both "all" boxes ticked and the first entries, whatever an earlier
    // run left in the members.
    m_bAllFabrics = m_bAllSizes = 1;
    m_nFabric = m_nSize = 0;
    m_SizeBox.Attach(this, kSizeList);
    m_SizeBox.ResetContent();
    if (m_pStyle)
        for (int i = 0; i < m_pStyle->GetSizeCount(); ++i) m_SizeBox.AddItem(m_pStyle->GetSize(i));
    if (CDialogSite* site = GetSite()) {
        // The entries go in before the base class call, because the exchange selects by index and
        // an index needs its entry to exist.
        site->ResetContent(kFabricList);
        for (const std::string& fabric : m_fabrics) site->AddString(kFabricList, fabric);
    }
    CDialog::OnInitDialog();
    // Both lists start disabled to match the two ticked boxes; OnAllFabrics and OnAllSizes switch
    // them from then on.
    EnableDlgItem(kFabricList, false);
    EnableDlgItem(kSizeList, false);
    return TRUE;
}

void CPrintGlobalDataDlg::OnAllFabrics() {
    // Reads the controls first, so that m_bAllFabrics holds the state after the click when the
    // list is switched.
    UpdateData(TRUE);
    EnableDlgItem(kFabricList, !m_bAllFabrics);
}

void CPrintGlobalDataDlg::OnAllSizes() {
    UpdateData(TRUE);
    EnableDlgItem(kSizeList, !m_bAllSizes);
}

void CPrintGlobalDataDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_nFabricCount = static_cast<int>(m_fabrics.size());
    // With three fabrics, index 2 gives the third name, while -1 (nothing selected) or 3 gives an
    // empty name instead of reading past the vector.
    if (!m_bAllFabrics)
        m_strFabric = m_nFabric >= 0 && m_nFabric < m_nFabricCount ? m_fabrics[static_cast<std::size_t>(m_nFabric)]
                                                                  : std::string();
    EndDialog(IDOK);
}

void CPrintGlobalDataDlg::OnPreview() {
    m_bPreview = 1;
    OnOK();
}

// Call it after OnOK, which reads the controls and sets m_strFabric. A single fabric comes back as
// a list of one entry.
CGlobalDataChoice CPrintGlobalDataDlg::Choice() const {
    CGlobalDataChoice choice;
    choice.allSizes = m_bAllSizes != 0;
    // Size 0 is a filler when all sizes are printed. An empty selection of -1 is raised to 0, the
    // first size.
    choice.size = m_bAllSizes ? 0 : std::max(0, m_nSize);
    if (m_bAllFabrics) choice.fabrics = m_fabrics;
    else choice.fabrics = {m_strFabric};
    choice.preview = m_bPreview != 0;
    return choice;
}

// ---- piece information sheets --------------------------------------------------

void CPrintCutListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_RadioGroup(pDX, {kAllPieces, kWorkAreaPieces}, m_nChoice);
}

BOOL CPrintCutListDlg::OnInitDialog() {
    m_nChoice = 0;
    CDialog::OnInitDialog();
    // The work-area choice needs a piece placed there.
    if (!m_pStyle || m_pStyle->GetShownPatternCount() == 0) EnableDlgItem(kWorkAreaPieces, false);
    return TRUE;
}

void CPrintCutListDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Falls back to every piece if the work area shows none or no button was checked (-1), so the
    // caller gets 0 or 1.
    if (m_nChoice != 1 || !m_pStyle || m_pStyle->GetShownPatternCount() == 0) m_nChoice = 0;
    EndDialog(IDOK);
}

void CPrintCutListDlg::OnPreview() {
    m_bPreview = 1;
    OnOK();
}

// ---- pieces and drafting -------------------------------------------------------

void CPrintPatternDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kLeft, m_strLeft);
    DDX_Text(pDX, kRight, m_strRight);
    DDX_Text(pDX, kTop, m_strTop);
    DDX_Text(pDX, kBottom, m_strBottom);
    DDX_Text(pDX, kScaleEdit, m_strScale);
    DDX_Check(pDX, kFrame, m_bFrame);
    DDX_RadioGroup(pDX, {kActualSize, kOnePage, kScaled}, m_nSizeMode);
    // The order of the ids decides the stored number: kOverlap comes first and reads 0, which OnOK
    // tests for.
    DDX_RadioGroup(pDX, {kOverlap, kApart}, m_nOverlap);
    DDX_RadioGroup(pDX, {kSelectedPieces, kWorkAreaPieces}, m_nPieces);
}

// The colour records are a member declared before m_listSizes, so they are destroyed after the
// list that refers to them.
CPrintPatternDlg::CPrintPatternDlg(const CGStyle* style)
    : CDialog(IDD_PRINT_PATTERN), m_sizes(SizeColorItems(style)), m_pStyle(style) {
    m_listSizes.SetMultipleSel(true);
}

BOOL CPrintPatternDlg::OnInitDialog() {
    const CPiecesPrintSettings settings = PiecesPrintSettings();
    m_strLeft = TrimmedNumber(settings.left);
    m_strRight = TrimmedNumber(settings.right);
    m_strTop = TrimmedNumber(settings.top);
    m_strBottom = TrimmedNumber(settings.bottom);
    m_bFrame = settings.frame ? 1 : 0;
    // A stored mode outside 0 to 2 would leave all three buttons unchecked, so it becomes actual
    // size.
    m_nSizeMode = settings.sizeMode >= 0 && settings.sizeMode <= 2 ? settings.sizeMode : 0;
    // The setting is a factor and the edit shows a percentage: 0.5 appears as "50", and OnOK
    // divides by 100 again.
    m_strScale = TrimmedNumber(settings.scale * 100);
    m_nOverlap = settings.overlapped ? 0 : 1;
    m_nPieces = settings.selectedOnly ? 0 : 1;
    CDialog::OnInitDialog();
    EnableDlgItem(kScaleEdit, m_nSizeMode == 2);
    EnableDlgItem(kSpin, m_nSizeMode == 2);
    ShowSizeList(this, kSizeList, m_listSizes, m_sizes, m_pStyle, &m_sizeSelected);
    return TRUE;
}

void CPrintPatternDlg::OnSizeMode() {
    UpdateData(TRUE);
    EnableDlgItem(kScaleEdit, m_nSizeMode == 2);
    EnableDlgItem(kSpin, m_nSizeMode == 2);
    if (m_nSizeMode == 2 && GetSite()) GetSite()->SetFocus(kScaleEdit, true);
}

void CPrintPatternDlg::OnSelChangeSizes() { ReadSizeList(*this, m_listSizes, &m_sizeSelected); }

void CPrintPatternDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    OnSelChangeSizes();
    const double percent = LeadingNumber(m_strScale);
    // Only the percentage mode needs a usable number. The text "abc" reads as 0 and is refused in
    // mode 2, but passes in modes 0 and 1. The negated test also refuses a NaN.
    if (m_nSizeMode == 2 && !(percent > 0.0)) {
        // Clears the flag that OnPreview set, so that pressing print after a refused preview is
        // not taken for a preview.
        m_bPreview = 0;
        if (CDialogSite* site = GetSite()) site->SetFocus(kScaleEdit, true);
        return;
    }
    CPiecesPrintSettings settings;
    settings.left = LeadingNumber(m_strLeft);
    settings.right = LeadingNumber(m_strRight);
    settings.top = LeadingNumber(m_strTop);
    settings.bottom = LeadingNumber(m_strBottom);
    settings.frame = m_bFrame != 0;
    settings.sizeMode = m_nSizeMode >= 0 ? m_nSizeMode : 0;
    // The percentage is kept whatever the mode, as typed.
    settings.scale = percent > 0.0 ? percent / 100 : PiecesPrintSettings().scale;
    // A group with no button checked (-1) counts as sizes apart here, and as work-area pieces in
    // the line below.
    settings.overlapped = m_nOverlap == 0;
    settings.selectedOnly = m_nPieces == 0;
    // The settings are stored after the percentage check, so a refused OK leaves the earlier ones
    // in place.
    SetPiecesPrintSettings(settings);
    EndDialog(IDOK);
}

void CPrintPatternDlg::OnPreview() {
    m_bPreview = 1;
    OnOK();
}
