/*
 * Lets the user pick a rule library by folder and title and turns the choice into a path. A tree
 * selection sets the current folder, and FillRuleList shows its titles sorted, so the selected
 * index refers to the sorted titles and not to the folder listing. OK therefore searches the
 * folder again by title. It closes with IDOK in every case, and the caller has to look at
 * m_strResultPath.
 */
#include "data/ui/SizeChartDlg.h"

#include "platform/FolderBrowser.h"
#include "platform/FolderList.h"
#include "platform/AppFolders.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The rule libraries of a folder, by title and full path, in listing order.
std::vector<std::pair<std::string, std::string>> RuleLibraries(const std::string& folder) {
    std::vector<SFolderEntry> entries;
    std::vector<std::pair<std::string, std::string>> out;
    // A folder that cannot be listed gives the same empty result as one without libraries.
    if (!ListFolder(folder, kRuleLibraryPattern, &entries)) return out;
    for (const SFolderEntry& entry : entries)
        if (!entry.folder) out.emplace_back(FileTitleOf(entry.name), JoinPath(folder, entry.name));
    return out;
}

}  // namespace

void CSizeChartDlg::DoDataExchange(CDataExchange* pDX) { DDX_CBIndex(pDX, IDC_LIST, m_nSelected); }

BOOL CSizeChartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_strRoot.empty()) m_strRoot = GetProgramFolder() + kRuleLibraryFolder;
    m_strCurrentFolder = WithTrailingSlash(m_strRoot);
    m_tree.DeleteAllItems();
    m_tree.m_strRoot = m_strCurrentFolder;
    m_tree.m_strRememberedPath.clear();
    m_tree.Fill();
    // Set after Fill, so on the first opening filling the tree does not call back; the first list
    // is filled explicitly below.
    m_tree.m_fnSelChanged = [this](HTREEITEM item) { OnFolderChanged(item); };
    FillRuleList();
    return TRUE;
}

void CSizeChartDlg::OnFolderChanged(HTREEITEM item) {
    UpdateData(TRUE);
    m_strCurrentFolder = item ? m_tree.GetItemPath(item) : std::string();
    // No item, or one without a path, stands for the root.
    if (m_strCurrentFolder.empty()) m_strCurrentFolder = m_tree.m_strRoot;
    FillRuleList();
}

void CSizeChartDlg::FillRuleList() {
    m_Titles.clear();
    for (const auto& library : RuleLibraries(m_strCurrentFolder)) m_Titles.push_back(library.first);
    // The list sorts as a sorted list box does: by text, ignoring case.
    std::stable_sort(m_Titles.begin(), m_Titles.end(), [](const std::string& a, const std::string& b) {
        // The bytes are taken as unsigned, because tolower is undefined for the negative values a
        // signed char gives for non-ASCII text. Titles that differ only in case keep their listing
        // order.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
            return std::tolower(x) < std::tolower(y);
        });
    });
    // The old index would point to another title in the new list.
    m_nSelected = -1;
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_LIST);
        for (const std::string& title : m_Titles) site->AddString(IDC_LIST, title);
    }
    UpdateData(FALSE);
}

void CSizeChartDlg::OnOK() {
    UpdateData(TRUE);
    m_strResultPath.clear();
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_Titles.size())) {
        // Looked up again: the file may have gone since it was listed.
        const std::string& title = m_Titles[static_cast<std::size_t>(m_nSelected)];
        const auto libraries = RuleLibraries(m_strCurrentFolder);
        const auto found = std::find_if(libraries.begin(), libraries.end(),
                                        [&](const auto& library) { return library.first == title; });
        m_strResultPath = found != libraries.end() ? found->second : kSizeChartErrorPath;
    }
    EndDialog(IDOK);
}
