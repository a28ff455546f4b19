// CTreeCtrl: the model of a tree control without a window: items with a
// text, an image, a selected image, a has-children mark and an owner's value,
// one selected item, and expansion that asks the control first (it may fill
// the item or refuse). CQtTreeView shows it. The folder trees derive from it.
#pragma once

#include "platform/Drives.h"
#include "platform/Types.h"

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct STreeItem;
using HTREEITEM = STreeItem*;
constexpr HTREEITEM TVI_ROOT = nullptr;

struct STreeItem {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    bool hasChildren = false;  // the mark that shows an expand button while no child is there
    bool expanded = false;
    bool everExpanded = false;
    std::uintptr_t data = 0;
    HTREEITEM parent = nullptr;
    std::vector<std::unique_ptr<STreeItem>> children;
};

class CTreeCtrl {
public:
    enum { TVE_COLLAPSE = 1, TVE_EXPAND = 2 };
    virtual ~CTreeCtrl() = default;

    // Appends an item at the end of the parent's children (TVI_ROOT: the top).
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT);
    void DeleteItem(HTREEITEM item);
    void DeleteAllItems();
    HTREEITEM GetParentItem(HTREEITEM item) const { return item ? item->parent : nullptr; }
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return GetChildItem(TVI_ROOT); }
    const std::vector<std::unique_ptr<STreeItem>>& Children(HTREEITEM item) const {
        return item ? item->children : m_roots;
    }
    std::string GetItemText(HTREEITEM item) const { return item ? item->text : std::string(); }
    bool ItemHasChildren(HTREEITEM item) const { return item && (item->hasChildren || !item->children.empty()); }
    void SetItemHasChildren(HTREEITEM item, bool has);
    // Expand or collapse: the control hears it first (OnItemExpanding) and
    // may refuse (true). Returns whether the item changed.
    bool Expand(HTREEITEM item, int code);
    bool IsExpanded(HTREEITEM item) const { return item && item->expanded; }
    void SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return m_pSelected; }
    // Items in display order (each followed by its children), for tests.
    std::vector<HTREEITEM> AllItems() const;
    // The item with this text path from the top ("C:", "Data"...), null for none.
    HTREEITEM FindPath(const std::vector<std::string>& texts) const;

    // The window's hooks: the items changed; the selection changed (after it did).
    std::function<void()> m_fnChanged;
    std::function<void(HTREEITEM)> m_fnSelChanged;

protected:
    // The item is about to be expanded (code TVE_EXPAND) or collapsed: true refuses.
    virtual bool OnItemExpanding(HTREEITEM /*item*/, int /*code*/) { return false; }
    void Changed() {
        if (m_fnChanged) m_fnChanged();
    }

private:
    std::vector<std::unique_ptr<STreeItem>>& ChildList(HTREEITEM item) { return item ? item->children : m_roots; }
    bool Contains(HTREEITEM root, HTREEITEM item) const;

    std::vector<std::unique_ptr<STreeItem>> m_roots;
    HTREEITEM m_pSelected = nullptr;
};

// What the folder trees share: items that stand for folders and are read
// when they are opened. A folder item that may hold folders carries one
// placeholder child (empty text) until then; closing drops its children, so
// the next opening reads the folder again.
class CLazyFolderTree : public CTreeCtrl {
public:
    enum { IMG_FOLDER = 3, IMG_OPEN_FOLDER = 4 };
    // The folder an item stands for.
    virtual std::string GetItemPath(HTREEITEM item) const = 0;
    // One placeholder child when the folder holds a folder.
    bool AddPlaceholderIfFolders(HTREEITEM item, const std::string& path);
    void RemoveFirstChild(HTREEITEM item);
    void RemoveChildren(HTREEITEM item);
    static bool IsPlaceholder(HTREEITEM item) { return item && item->text.empty(); }

protected:
    // The folders of `path` under the item: how many, -1 when it cannot be read.
    virtual int FillChildren(HTREEITEM item, const std::string& path) = 0;
    // Opening replaces the placeholder by the folders and is refused when
    // there are none; a top-level item that cannot be read keeps its button
    // for a later try. Closing leaves a top-level item its button in any
    // case, any other only when it holds folders.
    bool OnItemExpanding(HTREEITEM item, int code) override;
};

// The drive tree: the machine's drives and, below them, their folders, read
// when an item is opened. Items: a drive's text is its root folder; a folder's
// its name; a placeholder (empty text) stands for children not yet read.
class CDriveTreeCtrl : public CLazyFolderTree {
public:
    // Images of the drive pictures (bitmap 202).
    enum { IMG_FIXED = 0, IMG_REMOVABLE = 1, IMG_CDROM = 2, IMG_NETWORK = 5 };
    // The drives to show; null: the machine's (ListDrives).
    std::function<std::vector<SDrive>()> m_fnDrives;
    // The folder the tree opens down to when filled (empty: none).
    std::string m_strRememberedPath;

    int FillDrives();
    // The full path of an item: its ancestors' texts and its own, joined by '/'.
    std::string GetItemPath(HTREEITEM item) const override;
    int AddDrive(const SDrive& drive);
    int ExpandFolder(HTREEITEM item, const std::string& path);
    void OpenToPath(HTREEITEM item);

protected:
    int FillChildren(HTREEITEM item, const std::string& path) override { return ExpandFolder(item, path); }

private:
    std::vector<SDrive> m_drives;
};

// The folders below one root folder, each read when it is opened; when first
// filled the tree opens down to a remembered folder (leaving that one closed).
// The owner reacts to the selection itself.
class CFolderTreeCtrl : public CLazyFolderTree {
public:
    // The folder shown (ends with '/'), and a folder below it to open down to.
    std::string m_strRoot;
    std::string m_strRememberedPath;

    // Fills the top level from the root.
    void Fill();
    // The root and the names down to the item, each followed by '/'.
    std::string GetItemPath(HTREEITEM item) const override;

protected:
    int FillChildren(HTREEITEM item, const std::string& path) override;
};
