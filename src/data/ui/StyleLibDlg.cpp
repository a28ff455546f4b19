#include "data/ui/StyleLibDlg.h"

#include "template/TplStyle.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/FolderList.h"
#include "settings/FileSettings.h"

#include <algorithm>
#include <cctype>

namespace {

// A picture's column, and the room beside its name (the caption's inset).
constexpr int kColumnWidth = 104;
constexpr int kNameMargin = 8;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && Lower(text.substr(0, start.size())) == Lower(start);
}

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
    m_list.SetItemHeight(0, 144);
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
    m_tree.m_fnSelChanged = [this](HTREEITEM chosen) { OnFolderChanged(chosen); };
    m_strCurrentFolder = start;
    ListFolder();
    return TRUE;
}

void CStyleLibDlg::ListFolder() {
    m_Items.clear();
    std::vector<SFolderEntry> entries;
    ::ListFolder(m_strCurrentFolder, "*.tks", &entries);
    for (const SFolderEntry& entry : entries) {
        if (entry.folder || !entry.regular) continue;
        const std::string path = JoinPath(m_strCurrentFolder, entry.name);
        const std::string picture = ReadPreviewName(path);
        // Only the picture's own file name counts, below the picture folder.
        const std::string picturePath = picture.empty() ? std::string() : PictureFolder() + FilePartOf(picture);
        m_Items.push_back({FileTitleOf(entry.name), path + "\n" + picturePath});
    }
    std::sort(m_Items.begin(), m_Items.end(), [](const CStyleLibItem& a, const CStyleLibItem& b) { return a.name < b.name; });
    m_list.ResetContent();
    // Each column as wide as the longest name under its picture needs.
    int width = kColumnWidth;
    CScreenDC dc;
    for (const CStyleLibItem& item : m_Items)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(item.name).cx) + kNameMargin);
    m_list.SetColumnWidth(width);
    for (const CStyleLibItem& item : m_Items) m_list.AddItem(&item.entry);
    m_nListIndex = -1;
}

void CStyleLibDlg::OnFolderChanged(HTREEITEM item) {
    m_strCurrentFolder = WithSlash(m_tree.GetItemPath(item));
    if (m_strCurrentFolder.empty()) m_strCurrentFolder = LibraryRoot();
    ListFolder();
}

void CStyleLibDlg::OnOK() {
    UpdateData(TRUE);
    m_strResultPath.clear();
    if (m_nListIndex >= 0 && m_nListIndex < static_cast<int>(m_Items.size())) {
        m_strResultPath = m_strCurrentFolder + m_Items[static_cast<std::size_t>(m_nListIndex)].name;
        RememberLastStylePath(m_strResultPath);
    }
    EndDialog(IDOK);
}
