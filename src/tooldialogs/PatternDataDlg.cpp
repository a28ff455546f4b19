/*
 * Runs a modeless window that shows and edits the data of the piece currently listed by its host.
 * Open creates the window once and later only refreshes it; UpdatePatternFabricGrid fetches the
 * listed piece again, recomputes the size-dependent texts and enables Apply. A successful Apply
 * moves on to the next piece, updating the selection and the host's list before the window is
 * refreshed from them. m_bCreated guards the refresh and change handlers against running without a
 * window, and m_pPiece is a borrowed pointer that must be dropped through ForgetPiece when its
 * piece goes away.
 */
#include "tooldialogs/PatternDataDlg.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

// Finds the next piece that is not a shadow, wrapping at the end. With A, a shadow B and C, A
// leads to C and C leads to A. When no other piece qualifies the result is the piece itself; it is
// null only if an argument is null or the piece is not in the list.
CGPattern* NextListedPiece(const CGStyle* style, const CGPattern* piece) {
    if (!style || !piece) return nullptr;
    POSITION at = style->FindPattern(piece);
    if (!at) return nullptr;
    // This call only advances the position past the piece itself; its return value is not needed.
    style->GetNextPattern(at);
    // At most one round through the list, back to the piece itself.
    for (int left = style->GetPatternListCount(); left > 0; --left) {
        if (!at) at = style->GetFirstPatternPosition();
        CGPattern* next = style->GetNextPattern(at);
        if (!next->IsShadow()) return next;
    }
    return const_cast<CGPattern*>(piece);
}

CPatternDataDlg::CPatternDataDlg(CPieceDataHost* host) : CPatternInfoDlg(IDD_PIECE_DATA, nullptr), m_pHost(host) {
    // The lambda captures this and uses the host, so the host must be valid whenever the hook
    // runs.
    m_PushUndo = [this] { m_pHost->PushPieceDataUndo(); };
}

CPatternDataDlg::~CPatternDataDlg() {
    // Unlike OnCancel, destruction neither saves the dictionaries nor calls the host.
    DropFabricGrid();
    if (IsModelessOpen()) DestroyWindow();
}

void CPatternDataDlg::Open() {
    if (!m_bCreated) {
        // The piece is set before creation so that the first data exchange can list its sizes.
        // m_bCreated follows only on success, so a failed creation can be tried again.
        m_pPiece = m_pHost->GetListedPiece();
        if (!CreateModeless()) return;
        m_bCreated = true;
    }
    // Apply starts disabled, and the refresh enables it only if the host lists a piece.
    DisableApply();
    UpdatePatternFabricGrid();
    if (CDialogSite* site = GetSite()) site->ActivateWindow();
}

BOOL CPatternDataDlg::OnInitDialog() {
    m_bGross = 1;
    m_nSizeIndex = 0;
    // The combo is attached before the base initialisation, because DoDataExchange refills it on
    // every push.
    m_SizeCombo.Attach(this, IDC_PIECE_DATA_SIZE);
    CPatternInfoDlg::OnInitDialog();
    EnableDlgItem(IDC_PIECE_DATA_AREA, false);
    EnableDlgItem(IDC_PIECE_DATA_PERIMETER, false);
    PlaceWindow();
    DisableApply();
    return TRUE;
}

// Only computes the rectangle that ends just below the mark's control; moving the window is left
// to the caller.
bool CPatternDataDlg::BottomBelowMark(int mark, CRect* window) const {
    const CDialogSite* site = GetSite();
    CRect at;
    if (!site || !site->GetWindowScreenRect(window) || !site->GetControlScreenRect(mark, &at)) return false;
    window->bottom = at.bottom + kPieceDataMarkGap;
    return true;
}

void CPatternDataDlg::PlaceWindow() {
    CDialogSite* site = GetSite();
    CRect window;
    if (!site || !BottomBelowMark(IDC_PIECE_DATA_COMPACT_END, &window)) return;
    CRect view;
    if (m_pHost->GetViewScreenRect(&view)) {
        const CPoint from = window.CenterPoint(), to = view.CenterPoint();
        window.OffsetRect(to.x - from.x, to.y - from.y);
        // Centring could put the window far down a tall view, so its top is limited to
        // kPieceDataMaxDrop below the view's top.
        if (window.top > view.top + kPieceDataMaxDrop) window.OffsetRect(0, view.top + kPieceDataMaxDrop - window.top);
    }
    site->SetWindowScreenRect(window);
}

void CPatternDataDlg::OnMoreOrLess() {
    CDialogSite* site = GetSite();
    CRect window, full;
    if (!site || !site->GetWindowScreenRect(&window) || !site->GetControlScreenRect(IDC_PIECE_DATA_FULL_END, &full))
        return;
    // The current state is read from the geometry, not a flag: if the full mark lies below the
    // window's bottom edge the window is compact and grows, otherwise it shrinks.
    const int mark = window.bottom < full.bottom ? IDC_PIECE_DATA_FULL_END : IDC_PIECE_DATA_COMPACT_END;
    if (BottomBelowMark(mark, &window)) site->SetWindowScreenRect(window);
}

void CPatternDataDlg::DisableApply() {
    m_bApplyEnabled = false;
    EnableDlgItem(IDC_PIECE_DATA_APPLY, false);
}

void CPatternDataDlg::DoDataExchange(CDataExchange* pDX) {
    CPatternInfoDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        // The sizes of the style, in order.
        m_SizeCombo.ResetContent();
        if (const CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : nullptr)
            for (int i = 0; i < style->GetSizeCount(); ++i) m_SizeCombo.AddItem(style->GetSize(i));
    }
    DDX_CBIndex(pDX, IDC_PIECE_DATA_SIZE, m_nSizeIndex);
    DDX_Check(pDX, IDC_PIECE_DATA_GROSS, m_bGross);
    // These are computed results, so they are only written to the controls and not read back.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_PIECE_DATA_PERIMETER, m_strPerimeter);
        DDX_Text(pDX, IDC_PIECE_DATA_LENGTH_UNIT, m_strLengthUnit);
        DDX_Text(pDX, IDC_PIECE_DATA_AREA, m_strArea);
        DDX_Text(pDX, IDC_PIECE_DATA_AREA_UNIT, m_strAreaUnit);
    }
}

void CPatternDataDlg::ComputeSizeData() {
    m_strLengthUnit = UnitSuffixText(g_LengthUnit);
    m_strAreaUnit = m_strLengthUnit + "2";
    m_strPerimeter.clear();
    m_strArea.clear();
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : nullptr;
    // An invalid size leaves perimeter and area blank rather than showing figures of the previous
    // piece; the units are already set.
    if (!style || m_nSizeIndex < 0 || m_nSizeIndex >= style->GetSizeCount()) return;
    const int u = style->GetUnitsPerMM();
    m_strPerimeter = LengthToText(RoundClamp(m_pPiece->GetPerimeter(m_nSizeIndex, m_bGross)), u, g_LengthUnit,
                                  g_LengthPrecision);
    m_strArea = AreaToText(m_pPiece->GetArea(m_nSizeIndex, m_bGross), u, g_LengthUnit, g_LengthPrecision);
}

void CPatternDataDlg::UpdatePatternFabricGrid() {
    if (!m_bCreated) return;
    CGPattern* piece = m_pHost->GetListedPiece();
    // Without a current row the window keeps what it shows, but Apply must
    // not store it into a piece the user no longer has in the list.
    m_pPiece = piece;
    if (!piece) return;
    m_bApplyEnabled = true;
    EnableDlgItem(IDC_PIECE_DATA_APPLY, true);
    const CGStyle* style = piece->GetStyle();
    // The newly listed piece may belong to a style with fewer sizes, so an index that no longer
    // fits falls back to the first.
    if (style && (m_nSizeIndex < 0 || m_nSizeIndex >= style->GetSizeCount())) m_nSizeIndex = 0;
    ComputeSizeData();
    m_pHost->SetViewFocusOnHover(false);
    Refresh();
}

void CPatternDataDlg::OnSizeOrGrossChange() {
    if (!m_bCreated) return;
    m_pPiece = m_pHost->GetListedPiece();
    if (!m_pPiece) return;
    // The other fields keep what is typed.
    if (!UpdateData(TRUE)) return;
    ComputeSizeData();
    UpdateData(FALSE);
}

void CPatternDataDlg::OnApply() {
    if (!m_pPiece) return;
    const bool applied = ApplyEdits(true);
    // A refused field or a piece gone from the style leave everything as it
    // was; a fabric named twice keeps the window on that line.
    if (!applied) return;
    MoveToNextPiece();
    m_pHost->RedrawAfterPieceData();
}

void CPatternDataDlg::MoveToNextPiece() {
    CGStyle* style = m_pPiece->GetStyle();
    CGPattern* previous = m_pPiece;
    CGPattern* next = NextListedPiece(style, previous);
    if (!next) return;
    m_pPiece = next;
    g_PatternSelection.ClearLists();
    if (!next->IsShown()) next->SetShownInWorkArea(1);
    if (g_ShowOnePiece) {
        // In a list with a single usable piece, next is the piece just applied, and hiding it
        // would leave nothing shown.
        if (previous != next) previous->SetShownInWorkArea(0);
        g_PatternSelection.ClearLists();
        g_PatternSelection.SelectOnly(next);
    }
    // SelectOnly may already have selected the piece, so it is added only when missing.
    if (!g_PatternSelection.IsSelected(next)) g_PatternSelection.Add(next);
    g_PatternSelection.SyncListBox();
    // The host's list must be synchronised before UpdatePatternFabricGrid, which takes the piece
    // from that list and replaces m_pPiece.
    m_pHost->SyncPieceList();
    if (g_ShowOnePiece) m_pHost->ZoomViewToFit();
    if (m_bCreated) {
        DisableApply();
        UpdatePatternFabricGrid();
        if (CDialogSite* site = GetSite()) site->ActivateWindow();
    }
}

// Clears the pointer without touching the piece, so OnApply returns early until a refresh sets
// another one.
void CPatternDataDlg::ForgetPiece() {
    m_pPiece = nullptr;
    if (m_bCreated) DisableApply();
}

void CPatternDataDlg::OnCancel() {
    if (!m_bCreated) return;
    SaveDictionaries();
    // Cleared before the window is destroyed, so a refresh or size change arriving meanwhile
    // returns at once; a second cancel does nothing.
    m_bCreated = false;
    m_pPiece = nullptr;
    DropFabricGrid();
    DestroyWindow();
    // Gives the view back the hover focus that the refresh and OnWindowPressed switch off.
    m_pHost->SetViewFocusOnHover(true);
}

void CPatternDataDlg::OnWindowPressed() { m_pHost->SetViewFocusOnHover(false); }
