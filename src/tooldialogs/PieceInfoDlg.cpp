// The piece information dialog: field encodings, dictionaries, fabric lines.
#include "tooldialogs/PieceInfoDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeColors.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/DictionaryEditing.h"
#include "tooldialogs/FabricGrid.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace {

constexpr UINT IDS_FABRIC_NAME_TITLE = 20145;
constexpr UINT IDS_FABRIC_NAME_TWICE = 20146;  // "布料名重名!"
constexpr UINT IDS_FABRIC_COPIES_TITLE = 20166;
constexpr UINT IDS_PIECE_COUNTS_DIFFER = 20293;
constexpr UINT IDS_NOT_AVAILABLE_YET = 46620;
constexpr const char* kNameDictionary = ".d03";
constexpr const char* kFabricDictionary = ".d04";
constexpr const char* kDescriptionDictionary = ".d05";
constexpr std::string_view kBlanks = " \t\r\n";

// Radio index -> grain code, and the index a code shows.
constexpr std::array<int, 4> kGrainCodes = {1, 2, 3, 0};
// Same order as kGrainCodes, as the two share one index: the fourth button, index 3, stands for
// code 0.
constexpr std::array<int, 4> kGrainRadios = {IDC_PIECE_GRAIN_ONE_WAY, IDC_PIECE_GRAIN_TWO_WAY,
                                             IDC_PIECE_GRAIN_FOUR_WAY, IDC_PIECE_GRAIN_ANY};
// The index is the position stored in the low two bits of m_nPositioning: 0, 1 or 2.
constexpr std::array<int, 3> kPositionRadios = {IDC_PIECE_POSITION_NONE, IDC_PIECE_POSITION_LEFT,
                                                IDC_PIECE_POSITION_RIGHT};

std::string LowerAscii(std::string text) {
    // The cast matters: bytes of UTF-8 characters can be negative as char, and std::tolower is
    // undefined for such values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) { return std::string(TrimChars(text, kBlanks)); }

// The first `count` characters of UTF-8 text.
std::string FirstChars(const std::string& text, int count) {
    // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a character is not cut
    // in half. For "纸样A" and a count of 2 the position goes to 3 and then 6, giving the first two
    // characters.
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n < count; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// A combo box with its list: the list is refilled, the text shown as it is;
// a list entry of exactly that text is the selected one. (Taking the first
// entry that merely begins with the text would rename a piece the user never
// touched: "Back" would come back as "Back yoke".) An empty text, the name of
// a piece just cut out, shows the list's first entry, for OK to give it.
void ExchangeCombo(CDataExchange* pDX, int id, const std::vector<std::string>& entries, std::string& text) {
    CDialogSite* site = pDX->Site();
    if (!site) return;
    // Saving takes the text of the edit field, not the selected entry, so a name missing from the
    // list is accepted too.
    if (pDX->m_bSaveAndValidate) {
        text = site->GetText(id);
        return;
    }
    site->ResetContent(id);
    for (const std::string& entry : entries) site->AddString(id, entry);
    if (text.empty() && !entries.empty()) {
        site->SetCurSel(id, 0);
        site->SetText(id, entries.front());
        return;
    }
    const auto found = std::find(entries.begin(), entries.end(), text);
    // Selection first, text last: a Windows combo box empties its edit field when the selection is
    // cleared with -1, which would lose a text that is not in the list.
    site->SetCurSel(id, found == entries.end() ? -1 : static_cast<int>(found - entries.begin()));
    site->SetText(id, text);
}

// A text typed anew heads its list unless an entry begins with it (letter
// case ignored), as the list's own search finds it.
void InsertIfNew(std::vector<std::string>& entries, const std::string& text) {
    if (text.empty()) return;
    // With "Back yoke" in the list a typed "back" is not added, but "Back yoke 2" is, because the
    // entry has to begin with the typed text and not the other way round.
    const std::string lower = LowerAscii(text);
    for (const std::string& entry : entries)
        if (LowerAscii(entry).starts_with(lower)) return;
    entries.insert(entries.begin(), text);
}

std::vector<std::string> SortedEntries(const char* extension) {
    std::vector<std::string> entries = EntriesForCombo(extension);
    // Sorting has to come first, since std::unique removes equal entries only where they are
    // neighbours.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// Guards against a piece that has left the style while the dialog still points to it. Also false
// for a null piece or without a current style.
bool InCurrentStyle(const CGPattern* piece) {
    const CGStyle* style = GetCurrentStyle();
    return piece && style && style->FindPattern(piece);
}

}  // namespace

// ---------------------------------------------------------------- fields

void CPieceDataFields::FromPiece(const CGPattern& piece) {
    m_strName = piece.m_strName;
    m_strDescription = piece.m_strDescription;
    m_strCode = piece.m_strCode;
    m_strCutLoss = LengthToTextCurrent(piece.m_nCutLoss);
    // An infinite or NaN tilt is shown as 0.
    m_strTilt = FixedText(std::isfinite(piece.m_dMaxTilt) ? piece.m_dMaxTilt : 0.0, 2, 4);
    const auto grain = std::find(kGrainCodes.begin(), kGrainCodes.end(), piece.m_nGrainDirection);
    // An unknown code selects index 1, which stands for code 2, the same code ToPiece falls back
    // to.
    m_nGrain = grain == kGrainCodes.end() ? 1 : static_cast<int>(grain - kGrainCodes.begin());
    // The low two bits are the position and bit 4 is the pair mark: 6 gives index 2 with the pair
    // box ticked. Low bits of 3 are no position, so the field then keeps what it had.
    if (piece.m_nPositioning >= 0 && (piece.m_nPositioning & 3) != 3) m_nPositioning = piece.m_nPositioning & 3;
    m_bPair = piece.m_nPositioning & 4 ? 1 : 0;
    // Bit 1 is the left-right fold and bit 2 the up-down fold, so 3 ticks both. Values outside 0
    // to 3 leave the boxes as they were.
    if (piece.m_nFoldFlags >= 0 && piece.m_nFoldFlags <= 3) {
        m_bFoldLeftRight = piece.m_nFoldFlags & 1;
        m_bFoldUpDown = piece.m_nFoldFlags & 2 ? 1 : 0;
    }
    m_bAllowFlip = piece.m_bAllowFlip ? 1 : 0;
}

// The result concerns the knife loss alone: when it is out of range the piece keeps its old one
// and false is returned, while the other fields are stored regardless.
bool CPieceDataFields::ToPiece(CGPattern* piece) const {
    piece->m_strName = m_strName;
    piece->m_strDescription = m_strDescription;
    piece->m_strCode = FirstChars(m_strCode, kPieceCodeChars);
    // Cut to the same number of characters as in DoDataExchange, so the number checked there is
    // the number stored here.
    const int cutLoss = DialogTextLength(FirstChars(m_strCutLoss, kPieceCutLossChars));
    const bool storable = cutLoss >= -kModelValueLimit && cutLoss <= kModelValueLimit;
    if (storable) piece->m_nCutLoss = cutLoss;
    piece->m_dMaxTilt = DialogTextNumber(FirstChars(m_strTilt, kPieceTiltChars));
    piece->m_nGrainDirection = m_nGrain >= 0 && m_nGrain < 4 ? kGrainCodes[static_cast<std::size_t>(m_nGrain)] : 2;
    // The reverse of FromPiece: index 2 with the pair box ticked gives 2 + 4 = 6. An index outside
    // 0 to 2 is clamped, so it cannot run into the pair bit.
    piece->m_nPositioning = std::clamp(m_nPositioning, 0, 2) + (m_bPair ? 4 : 0);
    piece->m_nFoldFlags = (m_bFoldLeftRight ? 1 : 0) + (m_bFoldUpDown ? 2 : 0);
    piece->m_bAllowFlip = m_bAllowFlip ? 1 : 0;
    return storable;
}

// ---------------------------------------------------------------- dialog

void CPatternInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Both combo boxes are refilled from the entry lists whenever the fields are shown, so a
    // changed list has to be in place before UpdateData(FALSE).
    ExchangeCombo(pDX, IDC_PIECE_NAME, m_NameEntries, m_Fields.m_strName);
    ExchangeCombo(pDX, IDC_PIECE_DESCRIPTION, m_DescriptionEntries, m_Fields.m_strDescription);
    DDX_Text(pDX, IDC_PIECE_CODE, m_Fields.m_strCode);
    DDX_Text(pDX, IDC_PIECE_CUT_LOSS, m_Fields.m_strCutLoss);
    DDX_Text(pDX, IDC_PIECE_TILT, m_Fields.m_strTilt);
    ExchangeRadioGroup(pDX, kGrainRadios, m_Fields.m_nGrain);
    ExchangeRadioGroup(pDX, kPositionRadios, m_Fields.m_nPositioning);
    DDX_Check(pDX, IDC_PIECE_POSITION_PAIR, m_Fields.m_bPair);
    DDX_Check(pDX, IDC_PIECE_FOLD_UP_DOWN, m_Fields.m_bFoldUpDown);
    DDX_Check(pDX, IDC_PIECE_FOLD_LEFT_RIGHT, m_Fields.m_bFoldLeftRight);
    DDX_Check(pDX, IDC_PIECE_ALLOW_FLIP, m_Fields.m_bAllowFlip);
    // A knife loss a design file cannot hold would make the saved style unreadable.
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, DialogTextLength(FirstChars(m_Fields.m_strCutLoss, kPieceCutLossChars)), -kModelValueLimit,
                      kModelValueLimit);
}

BOOL CPatternInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnsureDictCategory(kNameDictionary);
    EnsureDictCategory(kDescriptionDictionary);
    EnsureDictCategory(kFabricDictionary);
    // Loaded before Refresh, whose UpdateData(FALSE) puts the lists into the combo boxes.
    m_NameEntries = SortedEntries(kNameDictionary);
    m_DescriptionEntries = SortedEntries(kDescriptionDictionary);
    Refresh();
    return TRUE;
}

// Shows the piece afresh and can be called repeatedly, for instance after m_pPiece changed.
// Without a piece the fabric grid gets no lines and the fields keep their contents.
void CPatternInfoDlg::Refresh() {
    LoadOfferedNames();
    // The base size's copies stand for every size.
    std::vector<CFabricLine> lines;
    if (m_pPiece) {
        const CGStyle* style = m_pPiece->GetStyle();
        const int base = style ? style->GetBaseSizeIndex() : 0;
        for (const CGPieceFabric& fabric : m_pPiece->GetFabrics()) {
            // A fabric whose count list does not reach the base size shows 0 copies.
            const int copies = base >= 0 && base < fabric.m_counts.GetSize() ? fabric.m_counts[base] : 0;
            lines.push_back({fabric.m_strName, std::to_string(copies)});
        }
        m_Fields.FromPiece(*m_pPiece);
    }
    // A new grid is made on each refresh and handed to the host through the callback, so a pointer
    // to the former grid must not be kept.
    m_pFabricGrid = std::make_shared<CFabricGrid>();
    m_pFabricGrid->ShowLines(lines, LoadResString(IDS_FABRIC_NAME_TITLE), LoadResString(IDS_FABRIC_COPIES_TITLE));
    if (m_fnHostGrid) m_fnHostGrid(m_pFabricGrid);
    UpdateData(FALSE);
}

void CPatternInfoDlg::DropFabricGrid() {
    // With the callback gone a later Refresh makes a grid without passing it to the host. The
    // reset releases just this dialog's share of the old one.
    m_fnHostGrid = nullptr;
    m_pFabricGrid.reset();
}

// The materials of the piece's style come first, then the fabric dictionary. Empty names and
// repeated ones are skipped, so a name found in both keeps its earlier place.
void CPatternInfoDlg::LoadOfferedNames() {
    m_OfferedNames.clear();
    const auto offer = [this](const std::string& name) {
        if (!name.empty() && std::find(m_OfferedNames.begin(), m_OfferedNames.end(), name) == m_OfferedNames.end())
            m_OfferedNames.push_back(name);
    };
    if (const CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : nullptr) {
        CMaterialList materials;
        style->GetMaterials(&materials);
        for (const CMaterialColor& material : materials) offer(material.m_strName);
    }
    for (const std::string& name : EntriesOfCurrent(kFabricDictionary)) offer(name);
}

void CPatternInfoDlg::SaveDictionaries() {
    SaveChosenFirst(kDescriptionDictionary, m_DescriptionEntries, std::string());
    SaveChosenFirst(kNameDictionary, m_NameEntries, std::string());
}

// Checks the piece and reads the controls before anything changes. The fields are stored before
// the fabric names are compared, so when a doubled name returns false the fields are already in
// the piece and only its fabrics are still the old ones.
bool CPatternInfoDlg::ApplyEdits(bool hideEditors) {
    if (!InCurrentStyle(m_pPiece)) return false;
    if (!UpdateData(TRUE)) return false;
    // The undo entry has to be made before ToPiece, or it would record the piece with the edits
    // already in it.
    if (m_PushUndo) m_PushUndo();
    else if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
    // The result can be ignored, as UpdateData has just tested the same knife loss against the
    // same limits.
    m_Fields.ToPiece(m_pPiece);
    InsertIfNew(m_NameEntries, m_Fields.m_strName);
    InsertIfNew(m_DescriptionEntries, m_Fields.m_strDescription);
    // Comes before FabricLines(), so the in-place editor is closed by the time the lines are read.
    if (hideEditors && m_pFabricGrid) m_pFabricGrid->HideInPlace();

    // A fabric named twice among the counting lines keeps the dialog open on
    // the later line.
    const std::vector<CFabricLine> lines = FabricLines();
    // Lines with fewer than one copy are passed over and names are compared without outer blanks.
    // With "Cotton" 2, "Lining" 0 and "Cotton " 1 the third line matches the first and becomes the
    // current one.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (FabricLineCopies(lines[i]) < 1) continue;
        const std::string name = Trimmed(lines[i].m_strName);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (FabricLineCopies(lines[j]) < 1 || Trimmed(lines[j].m_strName) != name) continue;
            VLMessageBox(LoadResString(IDS_FABRIC_NAME_TWICE), MB_OK | MB_ICONWARNING);
            // The grid exists here, because without one FabricLines() is empty and the loops do
            // not run.
            m_pFabricGrid->SetCurrentLineName(static_cast<int>(j));
            return false;
        }
    }
    RebuildFabrics();
    if (const CGStyle* style = m_pPiece->GetStyle()) {
        for (int size = 0; size < style->GetSizeCount(); ++size) {
            CGPPrimitive* grain = nullptr;
            if (m_pPiece->FindInSize(size, PK_GRAIN_LINE, &grain) && grain) grain->SetModified(-1);
        }
    }
    return true;
}

// The dialog is ended before the piece counts are compared. That check covers the whole current
// style and merely warns; the edits stay stored.
void CPatternInfoDlg::OnOK() {
    if (!ApplyEdits()) return;
    SaveDictionaries();
    EndDialog(IDOK);
    if (const CGStyle* style = GetCurrentStyle())
        if (const CGPattern* piece = style->FindUnequalPieceCounts())
            VLMessageBox(piece->m_strName + " : " + LoadResString(IDS_PIECE_COUNTS_DIFFER), MB_OK | MB_ICONWARNING);
}

// Needs a piece, which ApplyEdits has made sure of. The piece's fabric list is emptied and built
// again from the grid, and fabrics new to the style are added to its materials; existing materials
// are not removed.
void CPatternInfoDlg::RebuildFabrics() {
    CGStyle* style = m_pPiece->GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    CMaterialList colours;
    ReadMaterialColors(&colours);
    CMaterialList materials;
    if (style) style->GetMaterials(&materials);
    CGPieceFabricList& fabrics = m_pPiece->GetFabrics();
    fabrics.RemoveAll();
    const std::vector<CFabricLine> lines = FabricLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int copies = FabricLineCopies(lines[i]);
        if (copies < 1) {
            // A line without copies gives no fabric, and its name is cleared in the grid as well.
            if (m_pFabricGrid) m_pFabricGrid->ClearLineName(static_cast<int>(i));
            continue;
        }
        const std::string name = Trimmed(lines[i].m_strName);
        CArray<int> counts;
        // The one number typed applies to all sizes: 2 copies in a style of five sizes become 2,
        // 2, 2, 2, 2. Refresh therefore needs to read the base size alone.
        for (int s = 0; s < sizes; ++s) counts.Add(copies);
        fabrics.AddTail(CGPieceFabric(name, counts));
        // True just when the name was new to the dictionary, so the offered names are reloaded
        // only then.
        if (AddToFabricDictionary(name)) LoadOfferedNames();
        bool known = false;
        for (const CMaterialColor& material : materials) known = known || material.m_strName == name;
        if (!known) {
            // White is the starting value, used unless the saved material colours have one for
            // this name.
            COLORREF colour = RGB(255, 255, 255);
            FindMaterialColor(colours, name, &colour);
            materials.AddTail(CMaterialColor{name, colour});
        }
    }
    // A piece without a style gets its fabrics with empty count lists, and no materials are stored
    // for it.
    if (style && !materials.IsEmpty()) {
        style->SetMaterials(materials);
        SaveMaterialColors(materials, &colours);
    }
}

void CPatternInfoDlg::OnCommand(UINT id) {
    if (id != IDC_PIECE_NAME_DICT && id != IDC_PIECE_DESCRIPTION_DICT) return;
    const bool names = id == IDC_PIECE_NAME_DICT;
    CDictionaryEditing* editing = GetDictionaryEditing();
    if (!editing) {
        VLMessageBox(LoadResString(IDS_NOT_AVAILABLE_YET), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // What is typed survives the editor; an unreadable field keeps the editor shut.
    if (!UpdateData(TRUE)) return;
    const char* extension = names ? kNameDictionary : kDescriptionDictionary;
    // When the editor returns false the entry lists and the controls stay as they are.
    if (!editing->EditDictionary(extension)) return;
    (names ? m_NameEntries : m_DescriptionEntries) = SortedEntries(extension);
    // Refills the combo boxes and shows the texts that UpdateData(TRUE) took into the fields
    // above.
    UpdateData(FALSE);
}

void CPatternInfoDlg::OnCancel() {
    // Saved on cancel too: names that an ApplyEdits stopped by a doubled fabric has already put
    // into the lists would otherwise be lost.
    SaveDictionaries();
    CDialog::OnCancel();
}

std::vector<CFabricLine> CPatternInfoDlg::FabricLines() const {
    return m_pFabricGrid ? m_pFabricGrid->GetLines() : std::vector<CFabricLine>();
}

// True means that the name was added and the dictionary written. Unlike InsertIfNew, this looks
// for an exact match, letter case included, so "cotton" is added beside "Cotton".
bool AddToFabricDictionary(const std::string& text) {
    const std::string name = Trimmed(text);
    const int n = DictExtensionIndex(kFabricDictionary);
    // A negative n has to be caught here, as it is used below as an index into g_DictionaryNames.
    if (name.empty() || n < 0) return false;
    std::vector<std::string> entries = EntriesOfCurrent(kFabricDictionary);
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) return false;
    entries.push_back(name);
    // Without a current fabric dictionary the entries go into one called "new", which becomes the
    // current one.
    if (g_DictionaryNames[n].empty()) g_DictionaryNames[n] = "new";
    WriteDictCategory(kFabricDictionary, g_DictionaryNames[n], entries);
    return true;
}
