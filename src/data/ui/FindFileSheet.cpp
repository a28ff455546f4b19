/*
 * Finds a design file in two ways and ends the dialog with its path. The browse page lists the
 * files of one folder that fit a filter, each with the picture path read from its head; the search
 * page walks a folder tree, one folder a Step, and collects the files whose head texts match the
 * criteria. Both start in the folder of g_LastFilePath and read at most kFinderHeadBytes of a
 * file. Open passes the choice to CFindFileSheet::EndWithPath and ends with 1; Exit ends with 2
 * and leaves the stored path as it was, so the result must be checked before the path.
 */
#include "data/ui/FindFileSheet.h"

#include "model/file/DesignFileHead.h"
#include "platform/FolderList.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"

#include <algorithm>

namespace {

// A field holding only blanks becomes empty here, and OnStart then leaves that criterion out of
// the search.
std::string TrimmedCriterion(const std::string& s) { return std::string(TrimChars(s, " \t\r\n")); }

// Compared with the first four bytes of a file, which in an old-format file are 9D 6E 68 B5 in
// that order.
constexpr DWORD kOldFormatWord = 0xB5686E9D;

// The caller makes sure that at + 4 bytes exist. Each byte is widened before its shift, so a high
// top byte cannot run into the sign of an int: 6D 00 00 00 gives 109.
DWORD LittleEndianWord(const std::vector<BYTE>& bytes, std::size_t at) {
    return DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 | DWORD(bytes[at + 3]) << 24;
}

// What the browse page lists of a file: its picture path (an old-format file
// from version 109 on names one; any other file none). False for a file that
// cannot be opened or that ends before what the page reads of it (shorter
// than its first word, or an old-format head cut short or damaged): the page
// leaves it out. A file longer than the head the page reads is never called
// damaged for that: it is listed without a picture.
bool BrowsedFilePicture(const std::string& path, std::string* picture) {
    // Cleared first, so every return without a picture leaves an empty path and not the caller's
    // old text.
    picture->clear();
    std::vector<BYTE> head;
    if (!ReadFileStart(path, kFinderHeadBytes, &head)) return false;
    // A full buffer means the file may go on past it; only a shorter read proves that the whole
    // file is in hand.
    const bool whole = head.size() < kFinderHeadBytes;
    if (head.size() < 4) return false;
    if (LittleEndianWord(head, 0) != kOldFormatWord) return true;
    if (head.size() < 8) return false;
    if (LittleEndianWord(head, 4) < 109) return true;
    CDesignFileHead read;
    // A failed read of a 3000-byte file means its head is cut short or damaged, so the file is
    // left out. With 4096 bytes read the texts may simply go on past the buffer, so the file stays
    // listed.
    if (!ReadOldStyleTexts(head.data(), head.size(), &read)) return !whole;
    *picture = read.m_strPicturePath;
    return true;
}

// Null when the page has no sheet or one of another type, so the callers test the pointer before
// use.
CFindFileSheet* FinderOf(CPropertyPage* page) { return dynamic_cast<CFindFileSheet*>(page->GetSheet()); }

}  // namespace

// "Styles (*.a;;*.b)" gives "*.a" and "*.b": empty parts are dropped, but blanks beside a ";" stay
// in the pattern.
std::vector<std::string> FilterPatterns(const std::string& name) {
    const std::size_t open = name.find('('), close = name.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    std::vector<std::string> patterns;
    const std::string inner = name.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    while (at <= inner.size()) {
        // With no further ";" the minimum turns npos into the end of the text, so the last pattern
        // is still taken and the next start lies past the end, which stops the loop.
        const std::size_t semi = std::min(inner.find(';', at), inner.size());
        if (semi > at) patterns.push_back(inner.substr(at, semi - at));
        at = semi + 1;
    }
    return patterns;
}

// "A (*.a)|*.a|B (*.b)|*.b|" gives "A (*.a)" and "B (*.b)". An empty field still counts, so names
// stay on the even fields; the pattern fields are skipped because FilterPatterns takes the
// patterns from the name.
std::vector<std::string> FilterNames(const std::string& filter) {
    std::vector<std::string> names;
    std::size_t at = 0;
    for (int field = 0; at < filter.size(); ++field) {
        const std::size_t bar = std::min(filter.find('|', at), filter.size());
        if (field % 2 == 0 && bar > at) names.push_back(filter.substr(at, bar - at));
        at = bar + 1;
    }
    return names;
}

// ---- The sheet ---------------------------------------------------------------

CFindFileSheet::CFindFileSheet(UINT captionId) : CPropertySheet(captionId, 0) {
    m_strResultPath = g_LastFilePath;
    // Each page gets the full file path and cuts it down to its folder in its own OnInitDialog.
    m_browse.m_strStartPath = m_strResultPath;
    m_search.m_strStartPath = m_strResultPath;
    AddPage(&m_browse);
    AddPage(&m_search);
    SetButtonsHidden(true);
}

void CFindFileSheet::EndWithPath(int result, const std::string& path) {
    m_strResultPath = path;
    EndDialog(result);
}

// ---- The browse page -----------------------------------------------------------

void CBrowseFilePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FOLDER, m_strCurrentFolder);
    DDX_Text(pDX, IDC_FILTER, m_strFilter);
    // The selected row is copied by hand in the direction of the exchange, so a handler that needs
    // m_nListIndex must call UpdateData(TRUE) first.
    if (pDX->m_bSaveAndValidate) m_nListIndex = m_list.GetCurSel();
    else m_list.SetCurSel(m_nListIndex);
}

BOOL CBrowseFilePage::OnInitDialog() {
    m_strStartPath = FolderOfPath(m_strStartPath);
    m_strCurrentFolder = m_strStartPath;
    CPropertyPage::OnInitDialog();
    EnableDlgItem(IDC_FOLDER, false);
    m_list.Attach(this, IDC_LIST);
    m_list.SetItemHeight(0, 80);
    m_list.SetColumnWidth(80);
    m_FilterNames = FilterNames(LoadResString(IDS_FIND_FILE_FILTERS));
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_FILTER);
        for (const std::string& name : m_FilterNames) site->AddString(IDC_FILTER, name);
    }
    // FillFileList begins by reading the controls back into the members, so the first filter has
    // to be on the control before it runs; with an empty filter text there would be no patterns to
    // list.
    if (!m_FilterNames.empty()) m_strFilter = m_FilterNames.front();
    UpdateData(FALSE);
    if (CDialogSite* site = GetSite(); site && !m_FilterNames.empty()) site->SetCurSel(IDC_FILTER, 0);
    m_tree.m_fnSelChanged = [this](HTREEITEM item) { OnFolderChanged(item); };
    m_tree.FillDrives();
    FillFileList();
    return TRUE;
}

void CBrowseFilePage::FillFileList() {
    UpdateData(TRUE);
    m_Items.clear();
    const std::vector<std::string> patterns = FilterPatterns(m_strFilter);
    if (patterns.empty()) return;
    for (const std::string& pattern : patterns) {
        std::vector<SFolderEntry> entries;
        ListFolder(m_strCurrentFolder, pattern, &entries);
        for (const SFolderEntry& entry : entries) {
            if (entry.folder) continue;
            const std::string path = JoinPath(m_strCurrentFolder, entry.name);
            // Only regular files are opened: a FIFO or a device is listed
            // without a picture, never waited on.
            std::string picture;
            if (entry.regular && !BrowsedFilePicture(path, &picture)) continue;
            // The line feed is written even without a picture, and OnOpen relies on this form when
            // it takes the path out again with SplitItem.
            m_Items.push_back(path + "\n" + picture);
        }
    }
    m_list.ResetContent();
    // The rows point at the strings in m_Items, so they are added only once the vector is
    // complete: a later push_back could move the strings and leave the rows pointing at freed
    // memory.
    for (const std::string& item : m_Items) m_list.AddItem(&item);
    m_nListIndex = -1;
}

void CBrowseFilePage::OnFolderChanged(HTREEITEM item) {
    // The controls are read first so that writing the members back below does not undo what the
    // user set, and the new folder is put in only after that read, which would overwrite it.
    UpdateData(TRUE);
    m_strCurrentFolder = m_tree.GetItemPath(item);
    // "/home/a" becomes "/home/a/"; an empty path stays empty and does not turn into the root.
    if (!m_strCurrentFolder.empty() && m_strCurrentFolder.back() != '/') m_strCurrentFolder += '/';
    UpdateData(FALSE);
    FillFileList();
}

void CBrowseFilePage::OnFilterChanged() {
    UpdateData(TRUE);
    FillFileList();
}

void CBrowseFilePage::OnOpen() {
    UpdateData(TRUE);
    std::string chosen;
    // Without a valid row the path stays empty, yet the sheet still ends with 1.
    if (m_nListIndex >= 0 && m_nListIndex < static_cast<int>(m_Items.size())) {
        std::string picture;
        CPictureListBox::SplitItem(m_Items[static_cast<std::size_t>(m_nListIndex)], &chosen, &picture);
    }
    m_strResultPath = chosen;
    if (CFindFileSheet* sheet = FinderOf(this)) sheet->EndWithPath(1, chosen);
}

void CBrowseFilePage::OnExit() {
    if (CFindFileSheet* sheet = FinderOf(this)) sheet->EndDialog(2);
}

// ---- The search page -----------------------------------------------------------

void CSearchFilePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_CUSTOMER, m_strCustomer);
    DDX_Text(pDX, IDC_ORDER_NO, m_strOrderNo);
    DDX_Text(pDX, IDC_STYLE_NAME, m_strStyleName);
    DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
    DDX_Text(pDX, IDC_FOLDER, m_strSearchFolder);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    if (CDialogSite* site = pDX->Site()) {
        if (pDX->m_bSaveAndValidate) m_nResult = site->GetCurSel(IDC_RESULTS);
        else site->SetCurSel(IDC_RESULTS, m_nResult);
    }
}

BOOL CSearchFilePage::OnInitDialog() {
    m_strStartPath = FolderOfPath(m_strStartPath);
    m_strSearchFolder = m_strStartPath;
    CPropertyPage::OnInitDialog();
    EnableDlgItem(IDC_FOLDER, false);
    m_tree.m_fnSelChanged = [this](HTREEITEM item) { OnFolderChanged(item); };
    m_tree.FillDrives();
    UpdateData(FALSE);
    return TRUE;
}

// The new folder counts from the next OnStart; a walk under way goes on with the folders in
// m_Queue.
void CSearchFilePage::OnFolderChanged(HTREEITEM item) {
    UpdateData(TRUE);
    m_strSearchFolder = m_tree.GetItemPath(item);
    UpdateData(FALSE);
}

void CSearchFilePage::OnStart() {
    m_Results.clear();
    m_nResult = -1;
    // Emptied before the controls are read, so the exchange cannot bring back a row number of the
    // old results.
    if (CDialogSite* site = GetSite()) site->ResetContent(IDC_RESULTS);
    UpdateData(TRUE);
    m_strCustomer = TrimmedCriterion(m_strCustomer);
    m_strOrderNo = TrimmedCriterion(m_strOrderNo);
    m_strStyleName = TrimmedCriterion(m_strStyleName);
    m_bUseCustomer = !m_strCustomer.empty();
    m_bUseOrderNo = !m_strOrderNo.empty();
    m_bUseStyleName = !m_strStyleName.empty();
    // At least one criterion and a folder are needed; otherwise the queue stays empty and no walk
    // starts.
    m_bSearching = m_bUseCustomer || m_bUseOrderNo || m_bUseStyleName;
    if (m_strSearchFolder.empty()) m_bSearching = 0;
    m_Queue.clear();
    if (m_bSearching) m_Queue.push_back(m_strSearchFolder);
    // Called even when no walk starts, because the earlier results are gone either way.
    if (m_fnResultsChanged) m_fnResultsChanged();
    // The queue must be filled before this hook runs: a Step on an empty queue returns false,
    // which stops the timer.
    if (m_bSearching && m_fnSearchStarted) m_fnSearchStarted();
}

// All criteria in use must equal the head's texts as a whole: order number "A12" does not find
// "A123", and finds "a12" only with match case off. A head that cannot be read never matches,
// though the browse page may still list that file.
bool CSearchFilePage::Matches(const std::string& path) const {
    std::vector<BYTE> bytes;
    if (!ReadFileStart(path, kFinderHeadBytes, &bytes)) return false;
    CDesignFileHead head;
    if (!ReadOldStyleTexts(bytes.data(), bytes.size(), &head)) return false;
    auto same = [this](const std::string& criterion, const std::string& text) {
        return m_bMatchCase ? criterion == text : EqualNoCase(criterion, text);
    };
    if (m_bUseOrderNo && !same(m_strOrderNo, head.m_strOrderNo)) return false;
    if (m_bUseStyleName && !same(m_strStyleName, head.m_strStyleName)) return false;
    if (m_bUseCustomer && !same(m_strCustomer, head.m_strCustomer)) return false;
    return true;
}

bool CSearchFilePage::Step() {
    if (!m_bSearching || m_Queue.empty()) return false;
    // A copy, since the front element is destroyed by the pop.
    const std::string folder = m_Queue.front();
    m_Queue.pop_front();
    std::vector<SFolderEntry> entries;
    ListFolder(folder, "*", &entries);
    // Sub-folders go before the folders already waiting, in their own order:
    // the walk is depth first, one folder a step.
    std::vector<std::string> subFolders;
    bool found = false;
    for (const SFolderEntry& entry : entries) {
        const std::string path = JoinPath(folder, entry.name);
        if (entry.folder) {
            subFolders.push_back(path);
            continue;
        }
        m_strStatus = path;
        if (!entry.regular || !Matches(path)) continue;
        // Inserting in sorted place keeps m_Results in the order of the shown rows, which OnOpen
        // needs to turn a row number into a path.
        m_Results.insert(std::upper_bound(m_Results.begin(), m_Results.end(), path), path);
        found = true;
    }
    // With B and C waiting, a folder A that holds A1 and A2 leaves A1, A2, B, C.
    m_Queue.insert(m_Queue.begin(), subFolders.begin(), subFolders.end());
    if (CDialogSite* site = GetSite()) {
        site->SetText(IDC_STATUS, m_strStatus);
        if (found) {
            // A new path may fall between old ones, so the rows are rebuilt as a whole.
            site->ResetContent(IDC_RESULTS);
            for (const std::string& r : m_Results) site->AddString(IDC_RESULTS, r);
        }
    }
    if (found && m_fnResultsChanged) m_fnResultsChanged();
    // m_bSearching stays set when the walk is over; the empty queue marks the end.
    return !m_Queue.empty();
}

void CSearchFilePage::OnOpen() {
    UpdateData(TRUE);
    // The row number is checked against m_Results, and no selection gives an empty path.
    const std::string chosen = m_nResult >= 0 && m_nResult < static_cast<int>(m_Results.size())
                                   ? m_Results[static_cast<std::size_t>(m_nResult)]
                                   : std::string();
    if (CFindFileSheet* sheet = FinderOf(this)) sheet->EndWithPath(1, chosen);
}

void CSearchFilePage::OnExit() {
    if (CFindFileSheet* sheet = FinderOf(this)) sheet->EndDialog(2);
}
