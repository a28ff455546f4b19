/*
 * Lets the user pick a library file from a folder tree, a filter and a list of thumbnails. A
 * change of folder or filter runs FillList, which collects the matching paths in m_Paths and
 * passes them to RefillList. The list's items are pointers to the strings in m_Paths, so each
 * change of that array must be followed by RefillList before the items are used again. Drawing,
 * renaming and OK all work from these paths.
 */
#include "tooldialogs/details/CraftPictureLibDlg.h"

#include "model/file/CraftLibraryFile.h"
#include "platform/FolderList.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/SysColors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// An empty folder stays empty, since a lone "/" would name the root.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The text after the last '/'.
std::string NamePartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<BYTE> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- the file-name dialog

void CFileNameDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_FILE_NAME, m_strName); }

BOOL CFileNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CFileNameDlg::OnOK() {
    UpdateData(TRUE);
    // This test comes before the duplicate test: the opener's list of existing names includes the
    // starting one, so an unchanged name would otherwise be reported as taken.
    if (m_strName == m_strStartName) {
        EndDialog(IDCANCEL);
        return;
    }
    if (m_strName.empty()) {
        VLMessageBox(LoadResString(IDS_EMPTY_FILE_NAME), MB_OK);
        UpdateData(FALSE);
        return;
    }
    // The match is exact, upper and lower case counting as different.
    if (std::find(m_ExistingNames.begin(), m_ExistingNames.end(), m_strName) != m_ExistingNames.end()) {
        VLMessageBox(LoadResString(IDS_DUPLICATE_FILE_NAME), MB_OK);
        m_strName = m_strStartName;
        UpdateData(FALSE);
        return;
    }
    EndDialog(IDOK);
}

// ---- the thumbnail list

int CPicLibListBox::ReadPreview(CDC& dc, CPoint offset, const std::string& path) {
    const std::vector<BYTE> bytes = FileBytes(path);
    std::vector<std::vector<CPoint>> outlines;
    // The result is not tested before drawing: outlines that were read are drawn even when it is
    // 0, and the caller then adds the cross.
    const int read = ReadCraftPreviewHead(bytes.data(), bytes.size(), &outlines);
    for (const std::vector<CPoint>& outline : outlines) {
        if (outline.empty()) continue;
        const CPoint first = outline.front() + offset;
        dc.MoveTo(first.x, first.y);
        // One point: a dot, one pixel down.
        if (outline.size() == 1) dc.LineTo(first.x, first.y + 1);
        for (std::size_t k = 1; k < outline.size(); ++k) dc.LineTo(outline[k].x + offset.x, outline[k].y + offset.y);
    }
    return read;
}

void CPicLibListBox::DrawPreview(CDC& dc, const CRect& item, const std::string& path, bool selected) {
    // The saved state is restored at the end, so that the text colour and background mode set here
    // do not carry over to the next item.
    const int saved = dc.SaveDC();
    const COLORREF window = GetSysColor(COLOR_WINDOW), caption = GetSysColor(COLOR_ACTIVECAPTION),
                   text = GetSysColor(COLOR_WINDOWTEXT);
    dc.FillSolidRect(item, window);
    // In an item 80 by 80 the picture gets x 10 to 70 and y 0 to 60, and the name band y 62 to 80.
    const CRect area(item.left + 10, item.top, item.right - 10, item.bottom - 20);
    if (!ReadPreview(dc, CPoint(area.left, area.top + 1), path)) {
        dc.MoveTo(area.left + 5, area.top + 5);
        dc.LineTo(area.right - 5, area.bottom - 5);
        dc.MoveTo(area.right - 5, area.top + 5);
        dc.LineTo(area.left + 5, area.bottom - 5);
    }
    const CRect band(item.left + 2, item.bottom - 18, item.right - 2, item.bottom);
    dc.FillSolidRect(band, selected ? caption : window);
    LOGFONT description;
    if (auto* system = dynamic_cast<CFont*>(GetStockObject(SYSTEM_FONT))) system->GetLogFont(&description);
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? window : text);
    dc.DrawText(FileTitleOf(path), band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back in before the local one is destroyed, as a font must not be deleted
    // while a device context still uses it.
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}

void CPicLibListBox::DrawItem(const DRAWITEMSTRUCT& dis) const {
    if (dis.itemID < 0 || !dis.pDC || !dis.itemData) return;
    // A change of focus alone needs no repaint, as nothing drawn here depends on it.
    if (!(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    const std::string& path = *static_cast<const std::string*>(dis.itemData);
    if (path.empty()) return;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    DrawPreview(*dis.pDC, dis.rcItem, path, selected);
    if (selected) m_strCurrentPath = path;
}

void CPicLibListBox::OnDblClk() {
    if (m_pOwner) m_pOwner->OnOK();
}

// Works on a copy of the path, because the string behind the item is itself overwritten once the
// rename has succeeded.
void CPicLibListBox::OnRButtonUp() {
    const int selection = GetCurSel();
    if (!m_pOwner || selection < 0 || selection >= GetCount()) return;
    // The selected item's file: the one a rename is asked for, drawn or not.
    const std::string current = *static_cast<const std::string*>(GetItemData(selection));
    if (current.empty()) return;
    const std::string folder = FolderOfPath(current), title = FileTitleOf(current);
    // What follows the title in the file's name, with its dot, is kept: title "rose" of "rose.dat"
    // leaves ".dat". This relies on the title being the leading part of the name.
    const std::string extension = NamePartOf(current).substr(title.size());
    CFileNameDlg dlg;
    dlg.m_strName = dlg.m_strStartName = title;
    // Titles carry no extension, so "rose.a" and "rose.b" in the list count as the same name.
    for (const std::string& path : m_pOwner->m_Paths) dlg.m_ExistingNames.push_back(FileTitleOf(path));
    if (dlg.DoModal() != IDOK) return;
    const std::string renamed = folder + dlg.m_strName + extension;
    // A name with a folder in it would move the file elsewhere, and a file
    // already there (one the filter does not list) would be lost to it: the
    // file keeps its name and the user is told.
    std::error_code error;
    const bool refused = dlg.m_strName.find('/') != std::string::npos || std::filesystem::exists(renamed, error);
    // The overloads with an error code report failure instead of throwing. A successful rename
    // also clears what the existence test may have left in it.
    if (!refused) std::filesystem::rename(current, renamed, error);
    if (refused || error) {
        VLMessageBox(LoadResString(IDS_RENAME_FAILED), MB_OK | MB_ICONERROR);
        return;
    }
    const auto entry = std::find(m_pOwner->m_Paths.begin(), m_pOwner->m_Paths.end(), current);
    if (entry == m_pOwner->m_Paths.end()) return;
    *entry = renamed;
    // The path was replaced in place, so the renamed file keeps its row and the same row can be
    // selected again.
    m_pOwner->RefillList(selection);
}

// ---- the library chooser

std::vector<std::string> CCraftPictureLibDlg::FilterDescriptions(const std::string& filters) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Each round takes one pair: "A (*.a)|*.a|B (*.b)|*.b" gives "A (*.a)" and "B (*.b)". A
    // description with no bar after it is dropped, and an empty one ends the list.
    while (at < filters.size()) {
        const std::size_t bar = filters.find('|', at);
        if (bar == std::string::npos) break;
        const std::string description = filters.substr(at, bar - at);
        if (description.empty()) break;
        out.push_back(description);
        // The pattern after the description, then the next pair.
        const std::size_t next = filters.find('|', bar + 1);
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return out;
}

std::vector<std::string> CCraftPictureLibDlg::FilterPatterns(const std::string& description) {
    // The patterns come from the description itself, not from the second half of its pair: "Art
    // (*.a;*.b)" gives "*.a" and "*.b".
    const std::size_t open = description.find('(');
    const std::size_t close = open == std::string::npos ? open : description.find(')', open + 1);
    if (close == std::string::npos) return {};
    std::vector<std::string> out;
    const std::string inside = description.substr(open + 1, close - open - 1);
    for (std::size_t at = 0; at <= inside.size();) {
        // Without a further ";" the cut falls at the end of the text, and the step past it ends
        // the loop. Empty parts, as in "*.a;;*.b", are skipped.
        const std::size_t semi = std::min(inside.find(';', at), inside.size());
        if (semi > at) out.push_back(inside.substr(at, semi - at));
        at = semi + 1;
    }
    return out;
}

void CCraftPictureLibDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_FILTER, m_nFilter);
    if (pDX->m_bSaveAndValidate) {
        m_nListIndex = m_list.GetCurSel();
        // With no valid filter row the filter text becomes empty, and FillList then finds no
        // pattern to list.
        const bool known = m_nFilter >= 0 && m_nFilter < static_cast<int>(m_FilterDescriptions.size());
        m_strFilter = known ? m_FilterDescriptions[static_cast<std::size_t>(m_nFilter)] : std::string();
    } else {
        m_list.SetCurSel(m_nListIndex);
    }
}

BOOL CCraftPictureLibDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The last library's folder.
    m_strResultPath = FolderOfPath(m_strResultPath);
    m_strCurrentFolder = m_strResultPath;
    m_list.Attach(this, IDC_LIST);
    m_list.SetItemHeight(0, 80);
    m_list.SetColumnWidth(80);
    m_FilterDescriptions = FilterDescriptions(LoadResString(IDS_CRAFT_LIBRARY_FILTERS));
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_FILTER);
        for (const std::string& d : m_FilterDescriptions) site->AddString(IDC_FILTER, d);
    }
    // The filter text left from before is selected again if it is still offered, otherwise the
    // first one.
    const auto chosen = std::find(m_FilterDescriptions.begin(), m_FilterDescriptions.end(), m_strFilter);
    m_nFilter = chosen == m_FilterDescriptions.end() ? 0 : static_cast<int>(chosen - m_FilterDescriptions.begin());
    // Must come before FillList, which starts by reading the controls and would otherwise replace
    // m_nFilter with what the combo box held.
    UpdateData(FALSE);
    m_tree.m_strRememberedPath = m_strCurrentFolder;
    m_tree.FillDrives();
    // Connected only after the drives are filled, so that a selection made during the filling does
    // not list a folder; FillList then runs once below.
    m_tree.m_fnSelChanged = [this](HTREEITEM item) { OnFolderChanged(item); };
    FillList();
    return TRUE;
}

void CCraftPictureLibDlg::FillList() {
    UpdateData(TRUE);
    m_Paths.clear();
    // An unsearchable folder or a filter without patterns lists nothing.
    if (!m_strCurrentFolder.empty()) {
        for (const std::string& pattern : FilterPatterns(m_strFilter)) {
            std::vector<SFolderEntry> entries;
            if (!ListFolder(m_strCurrentFolder, pattern, &entries)) continue;
            for (const SFolderEntry& entry : entries) {
                if (entry.folder || !entry.regular || entry.name == "." || entry.name == "..") continue;
                const std::string path = m_strCurrentFolder + entry.name;
                // A file that matches several patterns is listed once. The folder must end in "/",
                // since the name is appended directly.
                if (std::find(m_Paths.begin(), m_Paths.end(), path) == m_Paths.end()) m_Paths.push_back(path);
            }
        }
    }
    RefillList(-1);
}

void CCraftPictureLibDlg::RefillList(int selection) {
    m_list.ResetContent();
    for (const std::string& path : m_Paths) m_list.AddItem(&path);
    // A row past the end, like -1, means no selection.
    m_nListIndex = selection < static_cast<int>(m_Paths.size()) ? selection : -1;
    m_list.SetCurSel(m_nListIndex);
    m_list.Invalidate();
}

void CCraftPictureLibDlg::OnFolderChanged(HTREEITEM item) {
    // Reading the controls first picks up the current filter before the folder changes.
    UpdateData(TRUE);
    m_strCurrentFolder = WithSlash(m_tree.GetItemPath(item));
    FillList();
}

void CCraftPictureLibDlg::OnFilterChanged() {
    UpdateData(TRUE);
    FillList();
}

void CCraftPictureLibDlg::OnOK() {
    // The exchange fetches the selected row, so a double click that lands here takes the item just
    // clicked.
    UpdateData(TRUE);
    const bool chosen = m_nListIndex >= 0 && m_nListIndex < static_cast<int>(m_Paths.size());
    m_strResultPath = chosen ? m_Paths[static_cast<std::size_t>(m_nListIndex)] : std::string();
    // Nothing chosen: the dialog stays open.
    if (!m_strResultPath.empty()) EndDialog(IDOK);
}
