// The seam allowance dialogs: corner tables, signs of inner borders, limits.
#include "tooldialogs/cutting/SeamDialogs.h"

#include "model/file/StoredForm.h"
#include "model/piece/GPPrimitive.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

namespace {

constexpr UINT IDS_CORNER_ROW = 46660;  // "类型 %1"

// List place -> corner type; the start list and the corner dialog share one order.
constexpr int kStartCodes[seamcorner::kCount] = {1, 3, 5, 7, 13, 11, 12, 10, 9, 2, 4, 6, 8};
// Each table holds every type from 1 to 13 once, so going from type to place and back loses
// nothing. The two orders differ so that matching corners share a row: place 1 is type 3 in the
// start list and type 2 in the end list, place 3 is 7 and 6.
constexpr int kEndCodes[seamcorner::kCount] = {1, 2, 4, 6, 13, 11, 12, 10, 8, 3, 5, 7, 9};

// Taking the table by reference to a fixed-size array makes the compiler refuse one with fewer or
// more than kCount entries.
int IndexOf(const int (&codes)[seamcorner::kCount], int type) {
    for (int k = 0; k < seamcorner::kCount; ++k)
        if (codes[k] == type) return k;
    return -1;
}

// Inner borders store their widths negated; the user sees the amount.
int SignOf(const CGPPrimitive* border) { return border && border->GetKind() == PK_INNER_BORDER ? -1 : 1; }

// Lengths a design file cannot hold are refused when the dialog is confirmed
// (not while the user types).
void CheckStorable(CDataExchange* pDX, bool validating, int value) {
    if (validating) DDV_MinMaxInt(pDX, value, -kModelValueLimit, kModelValueLimit);
}

}  // namespace

namespace seamcorner {

int StartIndex(int type) { return IndexOf(kStartCodes, type); }
int StartCode(int index) { return index >= 0 && index < kCount ? kStartCodes[index] : 1; }
int EndIndex(int type) { return IndexOf(kEndCodes, type); }
// The fallback is -1 rather than a real type so that a border without an end corner survives the
// round trip: EndIndex(-1) is -1, and EndCode(-1) is -1 again.
int EndCode(int index) { return index >= 0 && index < kCount ? kEndCodes[index] : -1; }

// A missing end corner (-1) matches none of these, so its extension box is disabled as well.
bool TakesExtension(int type) {
    return type == 6 || type == 7 || type == 8 || type == 9 || type == 12 || type == 13;
}

std::string StartRowText(int index) { return FormatResString(IDS_CORNER_ROW, {std::to_string(StartCode(index))}); }
std::string EndRowText(int index) { return FormatResString(IDS_CORNER_ROW, {std::to_string(EndCode(index))}); }

}  // namespace seamcorner

// ---------------------------------------------------------------- 718

void CPieceSeamDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PIECE_SEAM_WIDTH, m_strWidth);
    // The comparison uses a copy because m_nScope may change inside the loop while later buttons
    // are still to be compared. On reading, DDX_Check overwrites checked with the button's state,
    // and m_nScope keeps its value if no button is checked.
    int button = m_nScope;
    for (int k = 0; k < 3; ++k) {
        int checked = button == k ? 1 : 0;
        DDX_Check(pDX, IDC_PIECE_SEAM_SCOPE + k, checked);
        if (pDX->m_bSaveAndValidate && checked) m_nScope = k;
    }
    if (pDX->m_bSaveAndValidate) CheckStorable(pDX, true, DialogTextLength(m_strWidth));
}

BOOL CPieceSeamDlg::OnInitDialog() {
    // The same factor serves both ways, since multiplying twice by -1 gives the start value: an
    // inner border stored as -100 is shown as 100, and OnOK turns 100 back into -100.
    m_strWidth = DialogLengthText(SignOf(m_pBorder) * m_nWidth);
    UpdateData(FALSE);
    CCalcCursorDlg::OnInitDialog();
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_PIECE_SEAM_WIDTH, true);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to the first control.
    return FALSE;
}

void CPieceSeamDlg::OnScope() {
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_PIECE_SEAM_WIDTH, true);
}

void CPieceSeamDlg::OnOK() {
    // A refused width leaves the dialog open and m_nWidth as the caller set it.
    if (!UpdateData(TRUE)) return;
    m_nWidth = SignOf(m_pBorder) * DialogTextLength(m_strWidth);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- 179

namespace {
// The corner lists tell of every change of their chosen row, the dialog's
// own too: while the dialog fills them (emptied, refilled, each list set to
// its corner) a list's row is no choice of the user's, and reading the
// others then would take a list not yet set as "no corner".
class CFilling {
public:
    // The former value is kept and put back, so a guard nested inside another does not end the
    // outer one's protection.
    explicit CFilling(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~CFilling() { m_flag = m_was; }
    CFilling(const CFilling&) = delete;
    CFilling& operator=(const CFilling&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
}  // namespace

void CSeamAllowanceDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEAM_DIFFERENT_END, m_bDifferentEnd);
    DDX_Text(pDX, IDC_SEAM_START_WIDTH, m_strStartWidth);
    DDX_Text(pDX, IDC_SEAM_END_WIDTH, m_strEndWidth);
    DDX_Text(pDX, IDC_SEAM_START_EXTENSION, m_strStartExtension);
    DDX_Text(pDX, IDC_SEAM_END_EXTENSION, m_strEndExtension);
    DDX_CBIndex(pDX, IDC_SEAM_START_LIST, m_nStartCornerIndex);
    DDX_CBIndex(pDX, IDC_SEAM_END_LIST, m_nEndCornerIndex);
    // OnStartCorner, OnWidth and the other handlers read through here too, so the limit applies
    // only while OnOK has set m_bConfirming. Otherwise a half-typed number could interrupt the
    // user.
    if (pDX->m_bSaveAndValidate)
        for (const std::string* text : {&m_strStartWidth, &m_strEndWidth, &m_strStartExtension, &m_strEndExtension})
            CheckStorable(pDX, m_bConfirming, DialogTextLength(*text));
}

BOOL CSeamAllowanceDlg::OnInitDialog() {
    const int sign = SignOf(m_pBorder);
    m_strStartWidth = DialogLengthText(sign * m_nStartWidth);
    m_strEndWidth = DialogLengthText(sign * m_nEndWidth);
    // The check is derived, not stored: two equal widths always open with it cleared and the end
    // box disabled.
    m_bDifferentEnd = m_nStartWidth != m_nEndWidth ? 1 : 0;
    m_strStartExtension = DialogLengthText(m_nStartExtension);
    m_strEndExtension = DialogLengthText(m_nEndExtension);
    m_nStartCornerIndex = seamcorner::StartIndex(m_nStartCorner);
    m_nEndCornerIndex = seamcorner::EndIndex(m_nEndCorner);
    // The guard lives until the function returns, so it covers the refilling of the lists as well
    // as the UpdateData below that sets their rows.
    const CFilling filling(m_bFilling);
    CCalcCursorDlg::OnInitDialog();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_SEAM_START_LIST);
        site->ResetContent(IDC_SEAM_END_LIST);
        for (int k = 0; k < seamcorner::kCount; ++k) {
            site->AddString(IDC_SEAM_START_LIST, seamcorner::StartRowText(k));
            site->AddString(IDC_SEAM_END_LIST, seamcorner::EndRowText(k));
        }
    }
    EnableDlgItem(IDC_SEAM_END_WIDTH, m_bDifferentEnd != 0);
    // An end type without a place means there is no end corner to edit. This must follow the line
    // above, which could otherwise enable the end width again.
    if (m_nEndCornerIndex < 0) {
        for (int id : {IDC_SEAM_END_LIST, IDC_SEAM_DIFFERENT_END, IDC_SEAM_END_WIDTH}) EnableDlgItem(id, false);
    }
    // The places can be selected only once the rows exist, so this comes after the AddString loop.
    UpdateData(FALSE);
    UpdateExtensionBoxes();
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_SEAM_START_WIDTH, true);
    return FALSE;
}

// The corner types decide here, not the list places, so a handler has to convert a new place to
// its type before calling this.
void CSeamAllowanceDlg::UpdateExtensionBoxes() {
    EnableDlgItem(IDC_SEAM_START_EXTENSION, seamcorner::TakesExtension(m_nStartCorner));
    EnableDlgItem(IDC_SEAM_END_EXTENSION, seamcorner::TakesExtension(m_nEndCorner));
}

void CSeamAllowanceDlg::OnStartCorner() {
    // Writing a row from OnEndCorner or OnInitDialog also raises this notification; without the
    // return the two handlers would answer each other's changes.
    if (m_bFilling) return;
    const CFilling filling(m_bFilling);
    UpdateData(TRUE);
    m_nStartCorner = seamcorner::StartCode(m_nStartCornerIndex);
    CDialogSite* site = GetSite();
    if (seamcorner::TakesExtension(m_nStartCorner)) {
        if (site) site->SetFocus(IDC_SEAM_START_EXTENSION, true);
    } else {
        if (site) site->SetFocus(IDC_SEAM_START_WIDTH, true);
        // Folding edge 2 over edge 1 at the start folds it back at the end.
        if (m_nStartCorner == 3 && m_nEndCorner != -1) {
            // Type and place are changed together, because OnOK derives the type from the place
            // again. Choosing start row 1 (type 3) therefore moves the end list to its row 1 (type
            // 2). With no end corner (-1) there is nothing to pair.
            m_nEndCorner = 2;
            m_nEndCornerIndex = seamcorner::EndIndex(2);
        }
    }
    UpdateExtensionBoxes();
    UpdateData(FALSE);
}

void CSeamAllowanceDlg::OnEndCorner() {
    if (m_bFilling) return;
    const CFilling filling(m_bFilling);
    UpdateData(TRUE);
    m_nEndCorner = seamcorner::EndCode(m_nEndCornerIndex);
    CDialogSite* site = GetSite();
    if (seamcorner::TakesExtension(m_nEndCorner)) {
        if (site) site->SetFocus(IDC_SEAM_END_EXTENSION, true);
    } else {
        // The end width box is disabled while both ends share one width, so the focus then goes to
        // the start width.
        if (site) site->SetFocus(m_bDifferentEnd ? IDC_SEAM_END_WIDTH : IDC_SEAM_START_WIDTH, true);
        if (m_nEndCorner == 2) {
            // This is the reverse of the pairing in OnStartCorner. It needs no test for a missing
            // corner, as the start list has no such state.
            m_nStartCorner = 3;
            m_nStartCornerIndex = seamcorner::StartIndex(3);
        }
    }
    UpdateExtensionBoxes();
    UpdateData(FALSE);
}

void CSeamAllowanceDlg::OnDifferentEnd() {
    UpdateData(TRUE);
    EnableDlgItem(IDC_SEAM_END_WIDTH, m_bDifferentEnd != 0);
    if (m_bDifferentEnd) {
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_SEAM_END_WIDTH, true);
    } else {
        // Clearing the check drops the separate end width at once, so the disabled box shows what
        // OnOK will store.
        m_strEndWidth = m_strStartWidth;
    }
    UpdateData(FALSE);
}

void CSeamAllowanceDlg::OnStartWidthChange() {
    UpdateData(TRUE);
    // Without a different end the end box mirrors the start box.
    if (!m_bDifferentEnd) m_strEndWidth = DialogLengthText(DialogTextLength(m_strStartWidth));
    UpdateData(FALSE);
}

void CSeamAllowanceDlg::OnOK() {
    // The flag is raised for this single read and lowered before the result is tested, so a
    // refusal does not leave later typing under the strict check.
    m_bConfirming = true;
    const BOOL valid = UpdateData(TRUE);
    m_bConfirming = false;
    if (!valid) return;
    const int sign = SignOf(m_pBorder);
    const int start = DialogTextLength(m_strStartWidth);
    m_nStartWidth = sign * start;
    // Without a different end the start amount is used directly, whatever text the end box holds.
    m_nEndWidth = sign * (m_bDifferentEnd ? DialogTextLength(m_strEndWidth) : start);
    m_nStartExtension = DialogTextLength(m_strStartExtension);
    m_nEndExtension = DialogTextLength(m_strEndExtension);
    // The types are taken from the places just read. A start list with no row gives type 1, while
    // an end list with no row stays at -1.
    m_nStartCorner = seamcorner::StartCode(m_nStartCornerIndex);
    m_nEndCorner = seamcorner::EndCode(m_nEndCornerIndex);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- 717

void CCornerSeamTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CORNER_LIST, m_nIndex);
    DDX_Text(pDX, IDC_CORNER_EXTENSION, m_strExtension);
    // This check runs on every full read, not only on OK, which is why OnSelChange avoids
    // UpdateData(TRUE).
    if (pDX->m_bSaveAndValidate) CheckStorable(pDX, true, DialogTextLength(m_strExtension));
}

BOOL CCornerSeamTypeDlg::OnInitDialog() {
    m_strExtension = DialogLengthText(m_nExtension);
    m_nIndex = seamcorner::StartIndex(m_nCornerType);
    // Filling the list and selecting its row must not reach OnSelChange, which would replace
    // m_nCornerType by what the unfinished list shows.
    const CFilling filling(m_bFilling);
    CCalcCursorDlg::OnInitDialog();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_CORNER_LIST);
        for (int k = 0; k < seamcorner::kCount; ++k) site->AddString(IDC_CORNER_LIST, seamcorner::StartRowText(k));
    }
    UpdateData(FALSE);
    const bool extension = seamcorner::TakesExtension(m_nCornerType);
    EnableDlgItem(IDC_CORNER_EXTENSION, extension);
    if (extension) {
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_CORNER_EXTENSION, true);
    }
    return FALSE;
}

void CCornerSeamTypeDlg::OnSelChange() {
    if (m_bFilling) return;
    // Only the list is read, through an exchange of its own. A full UpdateData(TRUE) would also
    // check the extension, so choosing a row could be answered with a refusal of a number still
    // being typed.
    CDataExchange dx(this, true);
    DDX_CBIndex(&dx, IDC_CORNER_LIST, m_nIndex);
    m_nCornerType = seamcorner::StartCode(m_nIndex);
    const bool extension = seamcorner::TakesExtension(m_nCornerType);
    EnableDlgItem(IDC_CORNER_EXTENSION, extension);
    if (extension) {
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_CORNER_EXTENSION, true);
    }
}

void CCornerSeamTypeDlg::OnOK() {
    // On a refused extension neither the type nor the extension is handed back and the dialog
    // stays open.
    if (!UpdateData(TRUE)) return;
    m_nExtension = DialogTextLength(m_strExtension);
    m_nCornerType = seamcorner::StartCode(m_nIndex);
    EndDialog(IDOK);
}
