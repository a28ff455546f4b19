/*
 * Keeps a tree of items in memory and fills the folder trees from disk one level at a time. Items
 * are owned by the child list they sit in and are handed out as raw pointers; edits end in
 * Changed(), which tells the view. Opening and closing go through Expand, which asks
 * OnItemExpanding before it flips the state. The folder trees use that call to swap a placeholder
 * for the real folders, and to put one back on closing. While a tree is filled, branches leading
 * to the remembered path are opened by the same route, so filling and opening call each other down
 * to it.
 */
#include "widgets/TreeCtrl.h"

#include "platform/FolderBrowser.h"
#include "platform/FolderList.h"

#include <algorithm>
#include <cctype>

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent) {
    auto item = std::make_unique<STreeItem>();
    item->text = text;
    item->image = image;
    item->selectedImage = selectedImage;
    item->parent = parent;
    // The raw pointer outlives later growth of the list, because a growing vector moves the
    // unique_ptrs and not the items. It dies with the item or with any of its ancestors.
    HTREEITEM raw = item.get();
    ChildList(parent).push_back(std::move(item));
    Changed();
    return raw;
}

bool CTreeCtrl::Contains(HTREEITEM root, HTREEITEM item) const {
    for (HTREEITEM at = item; at; at = at->parent)
        if (at == root) return true;
    return false;
}

void CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (!item) return;
    // Tested before the erase, since Contains climbs the parent links of items that must still
    // exist. The selection is cleared without calling m_fnSelChanged.
    if (m_pSelected && Contains(item, m_pSelected)) m_pSelected = nullptr;
    auto& list = ChildList(item->parent);
    list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; }), list.end());
    Changed();
}

void CTreeCtrl::DeleteAllItems() {
    m_roots.clear();
    m_pSelected = nullptr;
    Changed();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    const auto& list = Children(item);
    return list.empty() ? nullptr : list.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    if (!item) return nullptr;
    const auto& list = Children(item->parent);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].get() == item) return list[i + 1].get();
    return nullptr;
}

void CTreeCtrl::SetItemHasChildren(HTREEITEM item, bool has) {
    if (!item) return;
    item->hasChildren = has;
    Changed();
}

bool CTreeCtrl::Expand(HTREEITEM item, int code) {
    if (!item) return false;
    const bool expand = code == TVE_EXPAND;
    // An item already in the wanted state is left alone before the hook is asked, so an open
    // folder is not read again. Any code other than TVE_EXPAND counts as a collapse.
    if (item->expanded == expand) return false;
    // The hook may already have added or removed children when it refuses; only the expanded state
    // stays as it was.
    if (OnItemExpanding(item, code)) return false;
    item->expanded = expand;
    if (expand) item->everExpanded = true;
    Changed();
    return true;
}

void CTreeCtrl::SelectItem(HTREEITEM item) {
    if (m_pSelected == item) return;
    m_pSelected = item;
    Changed();
    if (m_fnSelChanged) m_fnSelChanged(item);
}

std::vector<HTREEITEM> CTreeCtrl::AllItems() const {
    std::vector<HTREEITEM> out;
    // A named std::function, because the lambda has to call itself for the children.
    std::function<void(const std::vector<std::unique_ptr<STreeItem>>&)> walk = [&](const auto& list) {
        for (const auto& item : list) {
            out.push_back(item.get());
            walk(item->children);
        }
    };
    walk(m_roots);
    return out;
}

HTREEITEM CTreeCtrl::FindPath(const std::vector<std::string>& texts) const {
    HTREEITEM at = nullptr;
    for (const std::string& text : texts) {
        HTREEITEM found = nullptr;
        // The loop does not stop at a match, so among siblings with equal text the last one is
        // taken. An empty text list returns null, which is also TVI_ROOT.
        for (const auto& child : Children(at))
            if (child->text == text) found = child.get();
        if (!found) return nullptr;
        at = found;
    }
    return at;
}

// ---- Folder trees ----------------------------------------------------------

bool CLazyFolderTree::AddPlaceholderIfFolders(HTREEITEM item, const std::string& path) {
    if (!HasSubFolders(path)) return false;
    InsertItem(std::string(), IMG_FOLDER, IMG_FOLDER, item);
    return true;
}

void CLazyFolderTree::RemoveFirstChild(HTREEITEM item) {
    if (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
}

void CLazyFolderTree::RemoveChildren(HTREEITEM item) {
    while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
}

bool CLazyFolderTree::OnItemExpanding(HTREEITEM item, int code) {
    const std::string path = GetItemPath(item);
    const bool top = GetParentItem(item) == nullptr;
    if (code == TVE_EXPAND) {
        // A closed folder item has at most its placeholder as child. It goes before the fill, so
        // the folders do not line up behind an empty item.
        RemoveFirstChild(item);
        const int inserted = FillChildren(item, path);
        // A positive count lets the item open. Zero refuses and leaves it without children, hence
        // without a button; -1 refuses too, but a top-level item gets a new placeholder.
        if (inserted > 0) return false;
        if (inserted < 0 && top) InsertItem(std::string(), IMG_FOLDER, IMG_FOLDER, item);
        return true;
    }
    // The children go first, since a placeholder added earlier would be deleted with them. A
    // selection inside the branch is cleared by DeleteItem.
    RemoveChildren(item);
    if (top) InsertItem(std::string(), IMG_FOLDER, IMG_FOLDER, item);
    else AddPlaceholderIfFolders(item, path);
    return false;
}

// ---- The drive tree ----------------------------------------------------------

int CDriveTreeCtrl::FillDrives() {
    // A file name at the end of the remembered path is dropped.
    if (!m_strRememberedPath.empty() && m_strRememberedPath.back() != '/') {
        std::vector<SFolderEntry> probe;
        if (!ListFolder(m_strRememberedPath, "*", &probe)) m_strRememberedPath = FolderOfPath(m_strRememberedPath);
    }
    int count = 0;
    // The whole list is stored before the first AddDrive, which compares each drive with all the
    // others to find the one holding the remembered path.
    m_drives = m_fnDrives ? m_fnDrives() : ListDrives();
    for (const SDrive& drive : m_drives) count += AddDrive(drive);
    return count;
}

int CDriveTreeCtrl::AddDrive(const SDrive& drive) {
    int image;
    bool always = false;
    switch (drive.kind) {
    case DRIVE_REMOVABLE: image = IMG_REMOVABLE, always = true; break;
    case DRIVE_CDROM: image = IMG_CDROM, always = true; break;
    case DRIVE_REMOTE: image = IMG_NETWORK; break;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK: image = IMG_FIXED; break;
    default: return 0;
    }
    HTREEITEM item = InsertItem(drive.root, image, image);
    // Removable and CD-ROM drives get their placeholder without a look at the disk, so filling the
    // tree does not read them; the read waits until the item is opened.
    if (always) InsertItem(std::string(), IMG_FOLDER, IMG_FOLDER, item);
    else AddPlaceholderIfFolders(item, drive.root);
    // The remembered path lies on this drive: open down to it.
    const std::string root = drive.root == "/" ? "/" : drive.root + "/";
    // The final '/' in root keeps "/mnt/a" from claiming "/mnt/ab/x".
    if (!m_strRememberedPath.empty() && m_strRememberedPath.compare(0, root.size(), root) == 0) {
        // The longest drive that holds it wins: "/" only when no other does.
        bool longer = false;
        // With drives "/" and "/mnt/data" and the path "/mnt/data/x/", both roots match, but
        // "/mnt/data/" is longer, so "/" is not opened.
        for (const SDrive& other : m_drives) {
            const std::string o = other.root == "/" ? "/" : other.root + "/";
            longer = longer || (o.size() > root.size() && m_strRememberedPath.compare(0, o.size(), o) == 0);
        }
        if (!longer) OpenToPath(item);
    }
    return 1;
}

int CDriveTreeCtrl::ExpandFolder(HTREEITEM item, const std::string& path) {
    std::vector<SFolderEntry> entries;
    // -1 means unreadable and 0 means readable but without folders; OnItemExpanding treats the two
    // differently.
    if (!ListFolder(path, "*", &entries)) return -1;
    int count = 0;
    for (const SFolderEntry& entry : entries) {
        if (!entry.folder) continue;
        HTREEITEM child = InsertItem(entry.name, IMG_FOLDER, IMG_OPEN_FOLDER, item);
        AddPlaceholderIfFolders(child, JoinPath(path, entry.name));
        ++count;
    }
    return count;
}

std::string CDriveTreeCtrl::GetItemPath(HTREEITEM item) const {
    if (!item) return std::string();
    std::string path = item->text;
    for (HTREEITEM at = item->parent; at; at = at->parent) {
        std::string prefix = at->text;
        // A drive root "/" already ends in the separator: "user" below "home" below "/" becomes
        // "home/user", then "/home/user".
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        path = prefix + path;
    }
    return path;
}

void CDriveTreeCtrl::OpenToPath(HTREEITEM item) {
    // Each level selects its item before going deeper, so the deepest folder opened ends up
    // selected.
    SelectItem(item);
    Expand(item, TVE_EXPAND);
    // The pointers are copied after Expand has read the folder, so the loop does not hold an
    // iterator into the model's own list while deeper levels are filled.
    for (const auto& child : std::vector<HTREEITEM>([&] {
             std::vector<HTREEITEM> list;
             for (const auto& c : Children(item)) list.push_back(c.get());
             return list;
         }())) {
        const std::string path = GetItemPath(child);
        if (path.empty() || IsPlaceholder(child)) continue;
        // The child lies on the way when the remembered path goes through it.
        const std::string asFolder = path + "/";
        // A remembered path without a final '/' stops here: for "/home/user" the item "home" is
        // opened and selected, while "user" stays closed.
        if (m_strRememberedPath == path) continue;
        if (m_strRememberedPath.compare(0, asFolder.size(), asFolder) == 0) OpenToPath(child);
    }
}

// ---- The folder tree ---------------------------------------------------------

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& head) {
    // std::equal reads as many characters of text as head has, so a shorter text must be turned
    // away first.
    if (head.size() > text.size()) return false;
    return std::equal(head.begin(), head.end(), text.begin(), [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    });
}

}  // namespace

void CFolderTreeCtrl::Fill() {
    // The slash is fixed in the member itself, so later paths build on the same root. Existing
    // top-level items are not removed; new ones are appended.
    m_strRoot = WithTrailingSlash(m_strRoot);
    FillChildren(TVI_ROOT, m_strRoot);
}

int CFolderTreeCtrl::FillChildren(HTREEITEM item, const std::string& path) {
    std::vector<SFolderEntry> entries;
    if (!ListFolder(path, "*", &entries)) {
        // A root that cannot be read shows one empty item; an opened
        // top-level folder keeps its button.
        if (!item) InsertItem(std::string(), IMG_FOLDER, IMG_FOLDER, item);
        return -1;
    }
    const std::string remembered = WithTrailingSlash(m_strRememberedPath);
    int count = 0;
    for (const SFolderEntry& entry : entries) {
        if (!entry.folder) continue;
        HTREEITEM child = InsertItem(entry.name, IMG_FOLDER, IMG_OPEN_FOLDER, item);
        const std::string full = GetItemPath(child);
        // The placeholder must be in place before the Expand below, which removes the first child
        // and then calls this method again for the next level. Added afterwards, it would stay
        // behind among the real folders.
        AddPlaceholderIfFolders(child, full);
        ++count;
        // On the way to the remembered folder: opened; that folder itself stays closed.
        if (remembered.size() > full.size() && StartsWithIgnoringCase(remembered, full)) Expand(child, TVE_EXPAND);
    }
    return count;
}

std::string CFolderTreeCtrl::GetItemPath(HTREEITEM item) const {
    std::string path;
    // Built from the item upwards: "b" below "a" under root "/srv/" gives "b/", "a/b/", then
    // "/srv/a/b/". A null item gives the root itself.
    for (HTREEITEM at = item; at; at = at->parent) path = at->text + "/" + path;
    return WithTrailingSlash(m_strRoot) + path;
}
