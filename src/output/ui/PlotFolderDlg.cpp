/*
 * Fills a folder tree one level at a time and keeps the path text in step with its selection.
 * OnInitDialog inserts the local drives as roots, sets the remote ones aside in m_SharePaths and
 * adds the neighbourhood root. An expansion passes through the tree subclass to FillItem, which
 * adds the direct children. GetItemPath rebuilds a path by walking up the parents, and
 * OnSelChanged shows it and switches OK.
 */
#include "output/ui/PlotFolderDlg.h"

#include "platform/FolderBrowser.h"
#include "platform/FolderList.h"
#include "platform/ResourceStrings.h"

namespace {
constexpr UINT IDS_NETWORK_NEIGHBOURHOOD = 21103;  // "网上邻居"
}  // namespace

bool CPlotFolderDlg::CPlotFolderTree::OnItemExpanding(HTREEITEM item, int code) {
    if (code == TVE_EXPAND) m_pDlg->OnItemExpanding(item);
    return false;
}

void CPlotFolderDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_PATH, m_strCurrentPath); }

BOOL CPlotFolderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.DeleteAllItems();
    m_SharePaths.clear();
    for (const SDrive& drive : m_fnDrives ? m_fnDrives() : ListDrives()) {
        if (drive.kind == DRIVE_REMOTE) {
            m_SharePaths.push_back(drive.root);
            continue;
        }
        HTREEITEM item = m_tree.InsertItem(drive.root, IMG_DRIVE, IMG_DRIVE);
        m_tree.SetItemHasChildren(item, true);
    }
    m_hNetwork = m_tree.InsertItem(LoadResString(IDS_NETWORK_NEIGHBOURHOOD), IMG_NETWORK, IMG_NETWORK);
    m_tree.SetItemHasChildren(m_hNetwork, true);
    m_tree.m_fnSelChanged = [this](HTREEITEM item) { OnSelChanged(item); };
    return TRUE;
}

void CPlotFolderDlg::FillItem(HTREEITEM item) {
    int added = 0;
    if (item == m_hNetwork) {
        for (std::size_t i = 0; i < m_SharePaths.size(); ++i) {
            const std::string& root = m_SharePaths[i];
            const std::size_t slash = root.find_last_of('/');
            HTREEITEM share = m_tree.InsertItem(slash == std::string::npos ? root : root.substr(slash + 1), IMG_FOLDER,
                                                IMG_OPEN_FOLDER, item);
            // Stored one too high so that 0 can mean "not a share": the first share gets 1, and
            // GetItemPath reads m_SharePaths[0].
            share->data = i + 1;
            m_tree.SetItemHasChildren(share, true);
            ++added;
        }
    } else {
        std::vector<SFolderEntry> entries;
        ListFolder(GetItemPath(item), "*", &entries);
        for (const SFolderEntry& entry : entries) {
            if (!entry.folder) continue;
            HTREEITEM child = m_tree.InsertItem(entry.name, IMG_FOLDER, IMG_OPEN_FOLDER, item);
            m_tree.SetItemHasChildren(child, true);
            ++added;
        }
    }
    // Each child starts out marked as having children without a look at the disk; the mark is
    // withdrawn here once a read finds none.
    if (added == 0) m_tree.SetItemHasChildren(item, false);
}

void CPlotFolderDlg::OnItemExpanding(HTREEITEM item) {
    if (!item || item->everExpanded) return;
    if (m_tree.GetChildItem(item) == nullptr) FillItem(item);
    if (m_tree.GetSelectedItem() != item) m_tree.SelectItem(item);
}

std::string CPlotFolderDlg::GetItemPath(HTREEITEM item) const {
    std::string path;
    // Built from the leaf up: "a" below "jobs" on the drive "/media/disk" grows from "a/" to
    // "jobs/a/" to "/media/disk/jobs/a/". A share item ends the walk early, since its text is only
    // the last part of its mount folder: "/mnt/plans" is shown as "plans".
    for (HTREEITEM at = item; at; at = at->parent) {
        if (at == m_hNetwork) return path;
        if (at->data > 0 && at->data <= m_SharePaths.size()) return WithTrailingSlash(m_SharePaths[at->data - 1]) + path;
        path = at->parent ? at->text + "/" + path : WithTrailingSlash(at->text) + path;
    }
    return path;
}

void CPlotFolderDlg::OnSelChanged(HTREEITEM item) {
    m_bOkEnabled = item && item != m_hNetwork;
    EnableDlgItem(IDOK, m_bOkEnabled);
    m_strCurrentPath = m_bOkEnabled ? GetItemPath(item) : std::string();
    UpdateData(FALSE);
}
