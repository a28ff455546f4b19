/*
 * Edits a text element's wording, height, angle, font and per-size texts, previewing changes by
 * writing them into the element itself. The two text dialogs share CTextDlgBase: ReadElement saves
 * the original values and fills the fields, ApplyPreview turns the fields back into attributes
 * through WriteElement, and OnCancel writes the saved values back. ReadElement therefore has to
 * run before a handler changes anything. CStringDlg keeps a working font between changes, while
 * CTextEditDlg reads the font from the element anew. On OK the element already holds the result,
 * and only the phrase or text list is saved.
 */
#include "tooldialogs/editing/TextDialogs.h"

#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPText.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GPattern.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "platform/TextMetrics.h"
#include "settings/FileSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeDataFiles.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/DictionaryEditing.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr int kTextOneGroupStyle = 107;
constexpr int kTextGroupsStyle = 105;
constexpr int kTextLineValueOption = 109;
constexpr int kTextTitleKind = 5;
constexpr COLORREF kTextLineValue = 65280;
constexpr UINT IDS_TEXT_SIZE_COLUMN = 20148;
constexpr double kTextDegreesPerRadian = 180.0 / 3.14159265359;
constexpr std::string_view kBlanks = " \t\r\n\v\f";
// Between the text and the dialog moved off it, screen pixels.
constexpr int kTextDialogGap = 12;
// The text list is a short list of lines.
constexpr ULONGLONG kMaxTextListBytes = 16u << 20;

std::string Trimmed(const std::string& text) { return std::string(TrimChars(text, kBlanks)); }

// The piece's turn in the work area, degrees.
double PieceTurnDegrees(const CGPatternText* text) {
    // A text without a piece counts as not turned.
    const CGPattern* piece = text ? text->GetPattern() : nullptr;
    if (!piece) return 0.0;
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    return angle * kTextDegreesPerRadian;
}

// At least 1, because ChooseFont divides by it.
int ScreenDpi() { return std::max(GetScreenTextMetrics().GetLogPixels(), 1); }

}  // namespace

// An empty list gives 0 and a single text gives 1, so a result of 1 also means that front() may be
// called.
int AllTextsEqual(const std::vector<std::string>& texts) {
    if (texts.empty()) return 0;
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == texts.front(); }) ? 1 : 0;
}

int IsBlankText(const std::string& text) { return TrimChars(text, kBlanks).empty() ? 1 : 0; }

std::vector<std::string> ReadTextList() {
    std::vector<BYTE> bytes;
    // A file that cannot be read gives an empty list, the same as a list with no entries.
    if (!ReadSizeDataFile(SizeFileReadPath("Dict", kTextListFile), &bytes, kMaxTextListBytes)) return {};
    return ParseDictEntries(std::string(bytes.begin(), bytes.end()));
}

// Puts each line of the text at the front of the stored list. The lines go in one at a time, so
// the last one ends up first: adding the lines A and B to the list C, A gives B, A, C.
void AddToTextList(const std::string& text) {
    std::vector<std::string> list = ReadTextList();
    const std::string t = Trimmed(TrimTrailingNewlines(TrimLeadingNewlines(text)));
    if (t.empty()) return;
    for (int i = 0, n = CountTextLines(t); i < n; ++i) {
        const std::string line = GetTextLine(t, i);
        // Erasing the line first moves a known entry to the front instead of listing it twice.
        std::erase(list, line);
        list.insert(list.begin(), line);
    }
    // The cut comes before blank entries are dropped, so blank ones count towards the limit and
    // the saved list can be shorter.
    if (list.size() > static_cast<std::size_t>(kTextListEntries)) list.resize(kTextListEntries);
    std::vector<std::string> kept;
    for (const std::string& entry : list)
        if (std::string e = Trimmed(entry); !e.empty()) kept.push_back(std::move(e));
    // Each entry is cut to 998 bytes on a character boundary as it is written.
    const std::string out = DictFileBytes(kept);
    SaveSizeDataFile(SizeFileWritePath("Dict", kTextListFile), std::vector<BYTE>(out.begin(), out.end()));
}

std::vector<std::string> LoadPhrases() { return EntriesOfCurrent(kPhraseExtension); }

// Moves a window off a rectangle by the shortest shift that keeps it on the area. Take a 100 by 50
// window at (0, 0), a rectangle from (20, 20) to (60, 40) and a gap of 12. Above gives (0, -42),
// below (0, 52), right (72, 0) and left (-92, 0). Without an area, above wins as the nearest; on
// an area that starts at (0, 0) and is large enough, above does not fit and below wins.
CRect PlaceWindowClearOf(const CRect& window, const CRect& keepClear, const CRect& area, int gap) {
    CRect meet;
    // With nothing to keep clear, or no overlap, the window stays where it is, even if it reaches
    // outside the area.
    if (keepClear.IsRectEmpty() || !meet.IntersectRect(window, keepClear)) return window;
    const LONG w = window.Width(), h = window.Height();
    const bool bounded = !area.IsRectEmpty();
    const auto within = [&](LONG at, LONG low, LONG high, LONG extent) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. A window larger than the area then starts at the area's left or top
        // edge.
        return bounded ? std::clamp(at, low, std::max(low, high - extent)) : at;
    };
    const LONG x = within(window.left, area.left, area.right, w), y = within(window.top, area.top, area.bottom, h);
    // The order is below, above, right, left. Each place is pushed out along one axis, and the
    // other coordinate is the window's own, held on the area.
    const CPoint corners[4] = {{x, keepClear.bottom + gap}, {x, keepClear.top - gap - h},
                               {keepClear.right + gap, y}, {keepClear.left - gap - w, y}};
    const auto fits = [&](const CRect& r) {
        return !bounded || (r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom);
    };
    const auto distance = [&](const CRect& r) {
        // The differences are taken as doubles because the squares of large coordinates would
        // overflow a LONG.
        const double dx = static_cast<double>(r.left) - window.left, dy = static_cast<double>(r.top) - window.top;
        return dx * dx + dy * dy;
    };
    CRect best;
    bool found = false, bestFits = false;
    for (const CPoint& c : corners) {
        const CRect r(c.x, c.y, c.x + w, c.y + h);
        const bool fit = fits(r);
        // Fitting on the area counts before nearness. Of two equally good places the earlier one
        // stays.
        if (!found || (fit && !bestFits) || (fit == bestFits && distance(r) < distance(best))) {
            best = r;
            bestFits = fit;
            found = true;
        }
    }
    // Where no side has room, the window stays on the area, over part of the text.
    if (!bestFits && bounded)
        best.OffsetRect(within(best.left, area.left, area.right, w) - best.left,
                        within(best.top, area.top, area.bottom, h) - best.top);
    return best;
}

// ---------------------------------------------------------------- font dialog

void CStringFontDialog::DoDataExchange(CDataExchange* pDX) {
    CFontDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FONT_ALL_FONT, m_bAllFont);
    DDX_Check(pDX, IDC_FONT_ALL_HEIGHT, m_bAllHeight);
}

BOOL CStringFontDialog::OnInitDialog() {
    CFontDialog::OnInitDialog();
    // Both boxes start clear whatever was chosen before.
    m_bAllFont = 0;
    m_bAllHeight = 0;
    UpdateData(FALSE);
    return TRUE;
}

void CStringFontDialog::OnOK() {
    // Brings the two check boxes into the members, where ChooseFont reads them after DoModal.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- per-size texts

CSizeTextDlg::CSizeTextDlg() : CSizeGridDialog(IDD_SIZE_TEXT) {}

CSizeTextDlg::~CSizeTextDlg() {
    // m_pGrid only borrows the grid. It is cleared first so that a notification sent while the
    // grid closes would no longer match it.
    m_pGrid = nullptr;
    CloseGrid();
}

BOOL CSizeTextDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    auto grid = std::make_unique<CSizeValueGrid>();
    // The pointer is taken before the move, which leaves the unique_ptr empty. FillGrid needs it
    // right after the grid is adopted.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    FillGrid();
    UpdateData(FALSE);
    return TRUE;
}

// Row 0 holds the titles and row g + 1 holds group g, with one line for each size of the group.
// Column 2 holds the texts. ReadTexts relies on the same layout.
void CSizeTextDlg::FillGrid() {
    CGStyle* style = GetCurrentStyle();
    // The rows go before the style is checked, so without a style or sizes the grid is left empty.
    m_pGrid->DeleteAllRows();
    if (!style || style->GetSizeCount() <= 0) return;
    // Even a style without groups gets one row below the titles.
    const int groups = std::max(1, style->GetGroupCount());
    m_pGrid->Setup(groups + 1, 3, 1, CELL_EDIT, groups == 1 ? kTextOneGroupStyle : kTextGroupsStyle, kTextLineValueOption, 1, 0,
                   kTextLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kTextLineValue);
    m_pGrid->SetTitleCellKind(1, kTextTitleKind);
    m_pGrid->SetTitleCellKind(2, kTextTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_TEXT_SIZE_COLUMN));
    m_pGrid->SetCellText(0, 2, 0, LoadResString(IDS_SIZE_TEXT_TEXTS));
    ShowSizeGroupNames(m_pGrid, *style);
    // The base size's own line of its group: typing at once edits its text.
    const int baseGroup = std::max(0, style->GetBaseSizeGroup());
    m_pGrid->SetCurrentCell(baseGroup + 1, 2,
                            std::clamp(style->GetGroupBaseOffset(baseGroup), 0,
                                       std::max(0, style->GetSizeCountInGroup(baseGroup) - 1)));
    // One group gives widths of 65, 65 and 169 pixels; several give 55, 55 and 184.
    const int w0 = groups == 1 ? 75 : 65;
    m_pGrid->SetColumnWidth(0, w0 - 10);
    m_pGrid->SetColumnWidth(1, w0 - 10);
    // The placeholder of the template is 187 dialog units wide: 281 pixels.
    m_pGrid->SetColumnWidth(2, 281 - static_cast<int>(1.5 * w0));
    // k runs on across the groups, because m_Texts is one flat list, group after group. Sizes
    // beyond its end get no text here.
    std::size_t k = 0;
    for (int g = 0; g < style->GetGroupCount(); ++g)
        for (int p = 0; p < style->GetSizeCountInGroup(g); ++p, ++k)
            if (k < m_Texts.size()) m_pGrid->SetCellText(g + 1, 2, p, Trimmed(m_Texts[k]));
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    GridChanged();
}

// Rebuilds the whole list from the cells, in the order FillGrid wrote them. Without a grid or a
// style the previous texts stay.
void CSizeTextDlg::ReadTexts() {
    CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    m_Texts.clear();
    // The row check matters when the grid was left empty although the style has groups.
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int p = 0; p < style->GetSizeCountInGroup(g); ++p)
            m_Texts.push_back(Trimmed(m_pGrid->GetCellText(g + 1, 2, p)));
}

void CSizeTextDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) ReadTexts();
}

void CSizeTextDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    m_pGrid->HideInPlace();
    ReadTexts();
}

void CSizeTextDlg::OnRangeChar(char ch) {
    if (ch == '\b') {
        if (!m_pGrid) return;
        // The last character, with all the bytes it takes.
        while (!m_strTyped.empty() && (static_cast<unsigned char>(m_strTyped.back()) & 0xC0) == 0x80) m_strTyped.pop_back();
        // The loop above took the UTF-8 continuation bytes, and this takes the lead byte: E4 BD A0
        // loses A0, BD and then E4. A one-byte character goes here directly.
        if (!m_strTyped.empty()) m_strTyped.pop_back();
        m_pGrid->OnCellInput(m_strTyped);
        ReadTexts();
        return;
    }
    OnRangeText(std::string(1, ch));
}

// Passes the text to the grid one whole character at a time. After each character the grid gets
// the complete text typed so far, not just the new part, so m_strTyped has to keep its value
// between calls.
void CSizeTextDlg::OnRangeText(const std::string& utf8) {
    if (!m_pGrid || utf8.empty()) return;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        // A dot drops what was typed before it and begins a new text: after 12.5 the typed text is
        // .5.
        if (utf8[i] == '.') {
            m_strTyped.clear();
            m_pGrid->OnCellInput(m_strTyped);
        }
        m_strTyped.append(utf8, i, end - i);
        m_pGrid->OnCellInput(m_strTyped);
        i = end;
    }
    ReadTexts();
}

void CSizeTextDlg::OnOK() {
    // Reads the cells once more, so the result does not depend on a change notification having
    // come for the last edit.
    ReadTexts();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- shared

void CTextDlgBase::DoDataExchange(CDataExchange* pDX) {
    // Marks the time of the exchange and clears the mark in the destructor, on whatever path the
    // function is left. OnTextChange checks the flag, as filling the text box can raise the same
    // notification as typing.
    struct CExchanging {
        explicit CExchanging(int& flag) : m_flag(flag) { m_flag = 1; }
        ~CExchanging() { m_flag = 0; }
        int& m_flag;
    } exchanging(m_bExchanging);
    DDX_Text(pDX, IDC_TEXT_TEXT, m_strText);
    DDX_Text(pDX, IDC_TEXT_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_TEXT_ANGLE, m_strAngle);
    // The unit is a label: it is written to the dialog and not read back.
    if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, m_nUnitId, m_strUnit);
}

int CTextDlgBase::SizeCount() const {
    CGStyle* style = GetCurrentStyle();
    // At least 1, so FillPerSize still gives one text when there is no style or it has no sizes.
    return style ? std::max(1, style->GetSizeCount()) : 1;
}

int CTextDlgBase::UnitsPerMM() const {
    CGStyle* style = GetCurrentStyle();
    // The fallback also covers a zero or negative value, since ChooseFont divides by the result.
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

std::vector<std::string> CTextDlgBase::FillPerSize(const std::string& text) const {
    return std::vector<std::string>(static_cast<std::size_t>(SizeCount()), text);
}

// Reads the font as the element holds it now, with earlier previews in it. The anchor, position
// and texts are fetched only because the call returns them together. With no element the font is a
// default LOGFONT.
LOGFONT CTextDlgBase::ElementFont() const {
    LOGFONT font;
    if (m_pPieceText) {
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        m_pPieceText->GetTextAttributes(&anchor, &texts, &font);
    } else if (m_pDesignText) {
        CPoint at;
        std::string text;
        m_pDesignText->GetTextAttributes(&at, &text, &font);
    }
    return font;
}

// Saves what OnCancel needs and fills the fields, apart from the angle, which it returns so that
// each dialog can format it in its own way. It has to run before the first preview, or the preview
// would be saved as the original.
double CTextDlgBase::ReadElement() {
    CGStyle* style = GetCurrentStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    double angle = 0.0;
    m_dAngleOffset = 0.0;
    if (m_pPieceText) {
        CGDPPoint* anchor = nullptr;
        m_pPieceText->GetTextAttributes(&anchor, &m_OriginalTexts, &m_OriginalFont);
        const double turn = PieceTurnDegrees(m_pPieceText);
        // Escapement is in tenths of a degree and includes the piece's turn, while the box shows
        // the angle without it. An escapement of 900 on a piece turned by 30 degrees shows as 60,
        // with an offset of -30. On the way back 60 minus -30 gives 90 degrees, so 900 again.
        angle = m_OriginalFont.lfEscapement / 10.0 - turn;
        m_dAngleOffset = -turn;
        // The piece's turn is read from the file as any finite number.
        if (angle < 0.0 || angle > 360.0) angle = AngleInFirstTurn(angle, 360.0);
        m_SizeTexts = m_OriginalTexts;
        m_strOriginalText = base >= 0 && base < static_cast<int>(m_SizeTexts.size()) ? m_SizeTexts[base] : std::string();
        // The single text box can be typed in only while it speaks for all sizes; differing texts
        // are edited in the grid. An empty list counts as equal here, unlike in AllTextsEqual.
        m_bTextEnabled = m_SizeTexts.empty() || AllTextsEqual(m_SizeTexts);
    } else if (m_pDesignText) {
        CPoint at;
        m_pDesignText->GetTextAttributes(&at, &m_strOriginalText, &m_OriginalFont);
        m_crOriginal = m_pDesignText->GetColor();
        angle = m_OriginalFont.lfEscapement / 10.0;
        m_OriginalTexts = FillPerSize(m_strOriginalText);
        m_bTextEnabled = 1;
    }
    m_strText = m_strOriginalText;
    m_strUnit = UnitSuffixText(g_LengthUnit);
    // The sign of lfHeight only tells how the height is measured, so the box shows the amount.
    m_strHeight = LengthToTextCurrent(std::abs(static_cast<int>(m_OriginalFont.lfHeight)), UnitsPerMM());
    // Per-size texts exist for piece texts only; a design text has one text.
    ShowDlgItem(IDC_TEXT_PER_SIZE, m_pPieceText != nullptr);
    m_Phrases = LoadPhrases();
    ShowPhrases();
    return angle;
}

void CTextDlgBase::ShowPhrases() {
    // The list shows its phrases sorted, letter case aside, and a row of it
    // is the same row of m_Phrases.
    std::stable_sort(m_Phrases.begin(), m_Phrases.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    CDialogSite* site = GetSite();
    // The sorting above is done even without a site, so m_Phrases keeps one order in both cases.
    if (!site) return;
    site->ResetContent(m_nPhraseListId);
    for (const std::string& phrase : m_Phrases) site->AddString(m_nPhraseListId, phrase);
}

// A piece text takes the list and a design text the single string, so callers pass both. The
// anchor or position is handed back unchanged.
void CTextDlgBase::WriteElement(const std::vector<std::string>& sizeTexts, const std::string& text,
                                const LOGFONT& font) {
    if (m_pPieceText) {
        m_pPieceText->SetTextAttributes(m_pPieceText->GetAnchor(), sizeTexts, font);
    } else if (m_pDesignText) {
        m_pDesignText->SetTextAttributes(m_pDesignText->GetPosition(), text, font);
    }
    if (m_fnRepaint) m_fnRepaint();
}

void CTextDlgBase::PlaceClearOfText() {
    CDialogSite* site = GetSite();
    CRect window;
    if (!site || m_rcKeepClear.IsRectEmpty() || !site->GetWindowScreenRect(&window)) return;
    // The window is first centred on the area and then moved off the text, so the shortest shift
    // is measured from the centre.
    if (!m_rcArea.IsRectEmpty()) {
        const CPoint from = window.CenterPoint(), to = m_rcArea.CenterPoint();
        window.OffsetRect(to.x - from.x, to.y - from.y);
    }
    site->SetWindowScreenRect(PlaceWindowClearOf(window, m_rcKeepClear, m_rcArea, kTextDialogGap));
}

// Runs the font dialog on a copy and changes the caller's font only on OK. At 96 dpi and 100 units
// per millimetre a height of -1000 shows as -38 pixels, and -38 comes back as -1005, since whole
// pixels are coarser than model units.
bool CTextDlgBase::ChooseFont(LOGFONT* font) {
    // The font dialog works in screen pixels, the element in model units.
    const double dpi = ScreenDpi(), u = UnitsPerMM();
    LOGFONT shown = *font;
    shown.lfHeight = RoundClamp(dpi * font->lfHeight / u / 25.4);
    shown.lfWidth = RoundClamp(dpi * font->lfWidth / u / 25.4);
    CStringFontDialog dlg(shown);
    dlg.m_bShowColour = m_pDesignText != nullptr;
    if (m_pDesignText) dlg.m_crColour = m_pDesignText->GetColor();
    // Cleared before the dialog runs, so a cancelled choice leaves both flags at 0.
    m_bAllFont = 0;
    m_bAllHeight = 0;
    if (dlg.DoModal() != IDOK) return false;
    m_bAllFont = dlg.m_bAllFont;
    m_bAllHeight = dlg.m_bAllHeight;
    LOGFONT chosen;
    dlg.GetCurrentFont(&chosen);
    chosen.lfHeight = RoundClamp(u * chosen.lfHeight / dpi * 25.4);
    chosen.lfWidth = RoundClamp(u * chosen.lfWidth / dpi * 25.4);
    // The angle is set in the text dialogs, so the caller's direction is kept.
    chosen.lfEscapement = font->lfEscapement;
    chosen.lfOrientation = font->lfOrientation;
    *font = chosen;
    m_ChosenFont = chosen;
    // The colour is not part of LOGFONT and goes to the element at once, which is why OnCancel
    // restores it separately.
    if (m_pDesignText) m_pDesignText->SetColor(dlg.m_crColour);
    m_strHeight = LengthToTextCurrent(std::abs(static_cast<int>(chosen.lfHeight)), UnitsPerMM());
    return true;
}

void CTextDlgBase::OnSizeTexts() {
    UpdateData(TRUE);
    CSizeTextDlg dlg;
    // Without per-size texts the grid starts with the current text for each size.
    dlg.m_Texts = m_SizeTexts.empty() ? FillPerSize(m_strText) : m_SizeTexts;
    if (dlg.DoModal() == IDOK) {
        m_SizeTexts = dlg.m_Texts;
        m_bTextEnabled = AllTextsEqual(m_SizeTexts);
        CGStyle* style = GetCurrentStyle();
        const std::size_t base = static_cast<std::size_t>(std::max(0, style ? style->GetBaseSizeIndex() : 0));
        // With differing texts the box, now disabled, shows the base size's text, or nothing where
        // the list is too short for it.
        if (m_bTextEnabled) m_strText = m_SizeTexts.front();
        else m_strText = base < m_SizeTexts.size() ? m_SizeTexts[base] : std::string();
        EnableDlgItem(IDC_TEXT_TEXT, m_bTextEnabled != 0);
        ApplyPreview();
    }
    UpdateData(FALSE);
}

void CTextDlgBase::OnPhraseDblClk(int index) {
    // The index is a row of the sorted list, which matches m_Phrases after ShowPhrases.
    if (index < 0 || index >= static_cast<int>(m_Phrases.size())) return;
    const std::string& phrase = m_Phrases[static_cast<std::size_t>(index)];
    if (phrase.empty()) return;
    if (CDialogSite* site = GetSite()) {
        // The phrase goes in at the caret or over the selection, and the text is then read back
        // from the box. Without a site there is no caret, so the phrase is added at the end.
        site->ReplaceSel(IDC_TEXT_TEXT, phrase);
        site->SetFocus(IDC_TEXT_TEXT, false);
        m_strText = ElementText(site->GetText(IDC_TEXT_TEXT));
    } else {
        m_strText = ElementText(m_strText + phrase);
    }
    // A phrase replaces differing per-size texts with one text for all sizes.
    m_SizeTexts = FillPerSize(m_strText);
    ApplyPreview();
}

void CTextDlgBase::OnCancel() {
    if (m_pPieceText) m_pPieceText->SetTextAttributes(m_pPieceText->GetAnchor(), m_OriginalTexts, m_OriginalFont);
    else if (m_pDesignText) {
        m_pDesignText->SetTextAttributes(m_pDesignText->GetPosition(), m_strOriginalText, m_OriginalFont);
        // A colour the font dialog gave the text goes back with the rest.
        m_pDesignText->SetColor(m_crOriginal);
    }
    if (m_fnRepaint) m_fnRepaint();
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------- 117

BOOL CStringDlg::OnInitDialog() {
    // The element is read before the first preview, which writes m_WorkingFont and the texts just
    // read.
    const double angle = ReadElement();
    m_WorkingFont = m_OriginalFont;
    m_strAngle = FixedText(angle, 2, 4);
    CDialog::OnInitDialog();
    ApplyPreview();
    UpdateData(FALSE);
    EnableDlgItem(IDC_TEXT_TEXT, m_bTextEnabled != 0);
    PlaceClearOfText();
    return TRUE;
}

void CStringDlg::ApplyPreview() { WriteElement(m_SizeTexts, m_strText, m_WorkingFont); }

void CStringDlg::OnTextChange() {
    // The dialog's own writes into the box are no typing: per-size texts stay.
    if (m_bExchanging) return;
    UpdateData(TRUE);
    // Typing gives all sizes the same text.
    m_SizeTexts = FillPerSize(m_strText);
    ApplyPreview();
}

void CStringDlg::OnHeightChange() {
    UpdateData(TRUE);
    // A negative lfHeight asks for the character height without internal leading. The sign typed
    // by the user has no effect.
    m_WorkingFont.lfHeight = -std::abs(TextToLengthCurrent(m_strHeight));
    ApplyPreview();
}

void CStringDlg::OnAngleChange() {
    UpdateData(TRUE);
    // The box holds degrees and the font tenths, with the piece's turn put back: 60 with an offset
    // of -30 gives 600 + 300 = 900.
    double a = DialogTextNumber(m_strAngle) * 10.0 - m_dAngleOffset * 10.0;
    if (!std::isfinite(a)) a = 0.0;
    // The remainder limits the loops below to about a thousand steps, however large the typed
    // number is.
    a = std::fmod(a, 3600.0 * 1000.0);
    while (a > 3600.0) a -= 3600.0;
    while (a < -3600.0) a += 3600.0;
    m_WorkingFont.lfEscapement = m_WorkingFont.lfOrientation = RoundClamp(a);
    ApplyPreview();
}

void CStringDlg::OnFontButton() {
    UpdateData(TRUE);
    // The choice is made on a copy, so a cancelled font dialog leaves the working font as it was.
    LOGFONT font = m_WorkingFont;
    if (ChooseFont(&font)) m_WorkingFont = font;
    UpdateData(FALSE);
    ApplyPreview();
}

void CStringDlg::OnSizeTextsButton() { OnSizeTexts(); }

void CStringDlg::OnEditPhrases() {
    UpdateData(TRUE);
    CDictionaryEditing* editing = GetDictionaryEditing();
    if (editing && editing->EditDictionary(kPhraseExtension)) {
        // The list is read again and sorted again, so that its rows and m_Phrases stay in step.
        m_Phrases = LoadPhrases();
        ShowPhrases();
    }
    UpdateData(FALSE);
}

void CStringDlg::OnOK() {
    UpdateData(TRUE);
    // The new text joins the phrases unless a phrase already starts with it.
    const auto startsWith = [this](const std::string& phrase) {
        // Only the start is compared, letter case aside: with Collar in the list, col is not
        // added, but Collar left is.
        return phrase.size() >= m_strText.size() &&
               std::equal(m_strText.begin(), m_strText.end(), phrase.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!m_strText.empty() && std::none_of(m_Phrases.begin(), m_Phrases.end(), startsWith))
        m_Phrases.insert(m_Phrases.begin(), m_strText);
    const int n = DictExtensionIndex(kPhraseExtension);
    // Where the extension has no dictionary index, nothing is saved and the dialog still closes.
    if (n >= 0) {
        // A list with no current category needs a name to be written under.
        if (g_DictionaryNames[n].empty()) g_DictionaryNames[n] = "new";
        std::vector<std::string> kept;
        for (const std::string& phrase : m_Phrases)
            if (!phrase.empty()) kept.push_back(phrase);
        // The whole list goes back to the category it was read from.
        WriteDictCategory(kPhraseExtension, g_DictionaryNames[n], kept);
    }
    EndDialog(IDOK);
}

void CStringDlg::OnCancel() {
    // The dialog's own fields go back as well as the element, which the base class restores before
    // it closes the dialog.
    m_SizeTexts = m_OriginalTexts;
    m_strText = m_strOriginalText;
    m_WorkingFont = m_OriginalFont;
    CTextDlgBase::OnCancel();
}

// ---------------------------------------------------------------- 156

BOOL CTextEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const double angle = ReadElement();
    // Six decimals without trailing zeros, so 45 shows as 45 and 22.5 as 22.5.
    m_strAngle = FixedText(angle, 6);
    TrimTrailingZeros(m_strAngle);
    UpdateData(FALSE);
    EnableDlgItem(IDC_TEXT_TEXT, m_bTextEnabled != 0);
    if (CDialogSite* site = GetSite()) {
        site->SetFocus(IDC_TEXT_TEXT, false);
        // Selects the whole text, so that typing replaces it.
        site->SetEditSel(IDC_TEXT_TEXT, 0, -1);
    }
    PlaceClearOfText();
    // FALSE tells the dialog manager that the focus has been set here and must not be moved.
    return FALSE;
}

void CTextEditDlg::ApplyPreview() {
    // Starting from the element's present font keeps what the font dialog changed, as this dialog
    // holds no working copy.
    LOGFONT font = ElementFont();
    const int height = std::abs(TextToLengthCurrent(m_strHeight));
    // The element keeps its way of measuring height: with -500 stored, a typed height of 600 units
    // becomes -600, and with 500 stored it becomes 600.
    font.lfHeight = font.lfHeight < 0 ? -height : height;
    font.lfEscapement = RoundClamp((DialogTextNumber(m_strAngle) - m_dAngleOffset) * 10.0);
    WriteElement(m_SizeTexts, m_strText, font);
}

void CTextEditDlg::OnTextChange() {
    if (m_bExchanging) return;
    UpdateData(TRUE);
    m_strText = ElementText(m_strText);
    m_SizeTexts = FillPerSize(m_strText);
    ApplyPreview();
}

// Only newlines at the two ends go; those between lines of text stay.
std::string CTextEditDlg::ElementText(const std::string& typed) const {
    return TrimTrailingNewlines(TrimLeadingNewlines(typed));
}

void CTextEditDlg::OnHeightAngleChange() {
    UpdateData(TRUE);
    // The element keeps the text as the typing left it, without the blank
    // lines around it that the box still shows.
    m_strText = ElementText(m_strText);
    ApplyPreview();
}

void CTextEditDlg::OnFontButton() {
    UpdateData(TRUE);
    LOGFONT font = ElementFont();
    if (ChooseFont(&font)) {
        // The angle box counts over the escapement the element had, so an angle typed before the
        // button was pressed is kept.
        font.lfEscapement = RoundClamp((DialogTextNumber(m_strAngle) - m_dAngleOffset) * 10.0);
        UpdateData(FALSE);
        // The element without the blank lines the box may still show.
        WriteElement(m_SizeTexts, ElementText(m_strText), font);
    }
}

void CTextEditDlg::OnSizeTextsButton() { OnSizeTexts(); }

void CTextEditDlg::OnEditDictionary() {
    CDictionaryEditing* editing = GetDictionaryEditing();
    if (editing && editing->EditDictionaryEntries(kPhraseExtension)) {
        m_Phrases = LoadPhrases();
        ShowPhrases();
    }
    UpdateData(FALSE);
}

void CTextEditDlg::OnOK() {
    UpdateData(TRUE);
    // Blank lines around the text may still be here; AddToTextList trims them and splits the rest
    // into entries.
    if (!m_strText.empty()) AddToTextList(m_strText);
    EndDialog(IDOK);
}
