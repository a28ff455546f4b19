/*
 * Runs the template library chooser: a folder selected in the tree fills the list with that
 * folder's templates, and OK turns the selected row into a path without extension. A template's
 * head names its preview picture, which is asked from a thumbnail cache and put into its cell on
 * arrival. The list draws through pointers into m_Items, so it is emptied before that vector
 * changes and filled once the vector is complete. Folder paths carry a trailing slash, on which
 * the prefix tests and the joining in OnOK rely.
 */
#include "data/ui/StyleLibDlg.h"

#include "template/TplStyle.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/FolderList.h"
#include "settings/FileSettings.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && Lower(text.substr(0, start.size())) == Lower(start);
}

// An empty path stays empty, which lets OnFolderChanged still recognise it and fall back to the
// library.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The text after the last '/'.
std::string FilePartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CStyleLibDlg::LibraryRoot() { return WithSlash(GetProgramFolder()) + "Autodesign/"; }

std::string CStyleLibDlg::PictureFolder() { return WithSlash(GetProgramFolder()) + "img/"; }

std::string CStyleLibDlg::ReadPreviewName(const std::string& path) {
    CFile file;
    CFileException error(CFileException::none, path);
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) return {};
    try {
        CArchive ar(&file, CArchive::load);
        CTplStyle head;
        // A result other than 1 ends like a failed open or a CException: the name is empty and
        // ListFolder goes on with the next file.
        const int read = head.ReadHead(ar);
        ar.Abort();
        return read == 1 ? head.GetText5() : std::string();
    } catch (const CException&) {
        return {};
    }
}

void CStyleLibDlg::DoDataExchange(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) m_nListIndex = m_list.GetCurSel();
    else m_list.SetCurSel(m_nListIndex);
}

BOOL CStyleLibDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.Attach(this, IDC_LIST);
    m_list.SetMultiColumn(true);
    m_list.SetLayout(1);
    m_list.SetItemHeight(0, kItemHeight);
    m_list.SetColumnWidth(kColumnWidth);
    const std::string root = LibraryRoot();
    // The last choice's folder when it lies in the library, else the library.
    std::string start = root;
    if (!g_LastStylePath.empty() && StartsWithNoCase(g_LastStylePath, root))
        start = WithSlash(FolderOfPath(g_LastStylePath));
    m_tree.m_strRoot = root;
    m_tree.m_strRememberedPath = start;
    m_tree.Fill();
    // The start folder selected: down through the folders it lies in.
    HTREEITEM item = m_tree.GetRootItem();
    // For a start of root/a/b/ the root matches as a prefix and is expanded, its children are
    // tried until a/ matches, then b/ is equal and selected. The slash at the end keeps a folder
    // "a" from matching "ab/". If a folder on the way is gone, the walk runs out of siblings and
    // selects nothing.
    while (item) {
        const std::string path = WithSlash(m_tree.GetItemPath(item));
        if (StartsWithNoCase(start, path)) {
            if (Lower(path) == Lower(start)) {
                m_tree.SelectItem(item);
                break;
            }
            m_tree.Expand(item, CTreeCtrl::TVE_EXPAND);
            item = m_tree.GetChildItem(item);
        } else {
            item = m_tree.GetNextSiblingItem(item);
        }
    }
    // Set after the walk, so selecting the start folder does not go through this handler; the call
    // below lists it.
    m_tree.m_fnSelChanged = [this](HTREEITEM chosen) { OnFolderChanged(chosen); };
    m_strCurrentFolder = start;
    ListFolder();
    return TRUE;
}

void CStyleLibDlg::ListFolder() {
    m_list.ResetContent();
    m_Items.clear();
    std::vector<SFolderEntry> entries;
    ::ListFolder(m_strCurrentFolder, "*.tks", &entries);
    for (const SFolderEntry& entry : entries) {
        if (entry.folder || !entry.regular) continue;
        CStyleLibItem item;
        item.name = FileTitleOf(entry.name);
        item.path = JoinPath(m_strCurrentFolder, entry.name);
        const std::string picture = ReadPreviewName(item.path);
        // Only the picture's own file name counts, below the picture folder.
        if (!picture.empty()) item.picturePath = PictureFolder() + FilePartOf(picture);
        m_Items.push_back(std::move(item));
    }
    // Compares bytes, so "B" comes before "a". It must precede AddItem, because sorting moves the
    // items the list will point to.
    std::sort(m_Items.begin(), m_Items.end(), [](const CStyleLibItem& a, const CStyleLibItem& b) { return a.name < b.name; });
    // Pictures still asked for the folder left are not wanted, unless this one shows them too.
    m_thumbs.DropPending([this](const std::string& path) {
        return std::any_of(m_Items.begin(), m_Items.end(),
                           [&path](const CStyleLibItem& item) { return item.picturePath == path; });
    });
    for (CStyleLibItem& item : m_Items) {
        item.item.m_strCaption = item.name;
        m_list.AddItem(&item.item);
    }
    // An index kept from the previous folder would name another template here.
    m_nListIndex = -1;
    ShowArrivedThumbnails();
}

void CStyleLibDlg::ShowArrivedThumbnails() {
    // The picture box of a cell: the column's square less a pixel all round.
    const int box = kColumnWidth - 2;
    bool shown = false;
    for (CStyleLibItem& item : m_Items) {
        // Items already served are passed over, so a later arrival looks up just the rest.
        if (item.picture) continue;
        if (const CThumbnailCache::CThumb* thumb = m_thumbs.Get(item.picturePath, box, box)) {
            item.picture = std::make_unique<CPixelPicture>(thumb->pixels);
            item.item.m_pPicture = item.picture.get();
            shown = true;
        }
    }
    if (shown) m_list.Invalidate();
}

void CStyleLibDlg::OnFolderChanged(HTREEITEM item) {
    m_strCurrentFolder = WithSlash(m_tree.GetItemPath(item));
    if (m_strCurrentFolder.empty()) m_strCurrentFolder = LibraryRoot();
    ListFolder();
}

void CStyleLibDlg::OnOK() {
    // Brings the list's selection into m_nListIndex through DoDataExchange. Rows were added in the
    // order of m_Items, so the index fits both. Without a selection the dialog still ends with
    // IDOK and the result path is empty, which the caller has to check.
    UpdateData(TRUE);
    m_strResultPath.clear();
    if (m_nListIndex >= 0 && m_nListIndex < static_cast<int>(m_Items.size())) {
        m_strResultPath = m_strCurrentFolder + m_Items[static_cast<std::size_t>(m_nListIndex)].name;
        RememberLastStylePath(m_strResultPath);
    }
    EndDialog(IDOK);
}
