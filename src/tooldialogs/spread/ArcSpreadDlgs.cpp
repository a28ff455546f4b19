/*
 * Holds the three measures of an arc band both as box text and as integers, and asks the owner for
 * a fresh preview after reading. Opening fills the texts from the integers; from then on ReadBox
 * turns one box's text back into its integer, for a single edit or for all three on OK.
 */
#include "tooldialogs/spread/ArcSpreadDlgs.h"

#include "tooldialogs/DialogText.h"

void CArcSpreadDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARC_BAND_INSIDE, m_strInside);
    DDX_Text(pDX, IDC_ARC_BAND_OUTSIDE, m_strOutside);
    DDX_Text(pDX, IDC_ARC_BAND_WIDTH, m_strWidth);
    DDX_Check(pDX, IDC_ARC_BAND_MAKE_PIECE, m_bMakePiece);
}

BOOL CArcSpreadDlg::OnInitDialog() {
    m_strInside = DialogLengthText(m_nInside);
    m_strOutside = DialogLengthText(m_nOutside);
    m_strWidth = DialogLengthText(m_nWidth);
    CCalcCursorDlg::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CArcSpreadDlg::ReadBox(int id) {
    const bool live = GetSite() && GetSite()->ExchangesData();
    auto read = [&](std::string& text, int& value) {
        // Without a site that exchanges data, the text member is parsed as it stands.
        if (live) text = GetDlgItemText(id);
        value = TypedLengthOrZero(text);
    };
    if (id == IDC_ARC_BAND_INSIDE) read(m_strInside, m_nInside);
    else if (id == IDC_ARC_BAND_OUTSIDE) read(m_strOutside, m_nOutside);
    else if (id == IDC_ARC_BAND_WIDTH) read(m_strWidth, m_nWidth);
}

void CArcSpreadDlg::OnLengthChanged(int id) {
    ReadBox(id);
    if (m_pOwner) m_pOwner->UpdateBandPreview();
}

void CArcSpreadDlg::OnOK() {
    // A failed exchange leaves the dialog open, before any box is parsed.
    if (GetSite() && GetSite()->ExchangesData() && !UpdateData(TRUE)) return;
    for (int id : {IDC_ARC_BAND_INSIDE, IDC_ARC_BAND_OUTSIDE, IDC_ARC_BAND_WIDTH}) ReadBox(id);
    if (m_pOwner) m_pOwner->UpdateBandPreview();
    EndDialog(IDOK);
}
