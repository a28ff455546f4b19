// The template library chooser (659 "选择款式"): the library's folders in a
// tree (2287), the templates of the chosen folder as pictures with their
// names below (2296, an image list of 104 x 144 cells); OK gives the chosen
// template's path without its extension and remembers it for the next
// opening (RememberLastStylePath: the program's store keeps it at once).
// Listing a folder asks each picture as a thumbnail of its cell once, decoded
// off the interface thread: a cell shows its name on the ground until its
// picture arrives. Repaints draw the kept thumbnail, listing again decodes
// only a picture file written since, and the pictures of a folder left are
// dropped if they have not arrived.
#pragma once

#include "platform/Dialog.h"
#include "data/ui/PictureListBox.h"
#include "widgets/OwnerDrawLists.h"
#include "widgets/TreeCtrl.h"

#include <memory>
#include <string>
#include <vector>

constexpr UINT IDD_STYLE_LIB = 659;
constexpr UINT IDS_STYLE_LIB_CAPTION = 52500;  // "选择款式"

// One listed template: its name (the file's name without folder and
// extension), its path, its preview picture's path and the thumbnail decoded
// from it (none when the head names no picture or the picture does not
// decode); `item` is what the list draws.
struct CStyleLibItem {
    std::string name;
    std::string path;
    std::string picturePath;
    std::unique_ptr<CPixelPicture> picture;
    CImageItem item;
};

class CStyleLibDlg : public CDialog {
public:
    static constexpr int IDC_TREE = 2287;
    static constexpr int IDC_LIST = 2296;
    // A cell of the list: a square picture the column's width, the name below.
    static constexpr int kColumnWidth = 104;
    static constexpr int kItemHeight = 144;

    CStyleLibDlg() : CDialog(IDD_STYLE_LIB) {
        m_thumbs.SetArrived([this] { ShowArrivedThumbnails(); });
    }
    CStyleLibDlg(const CStyleLibDlg&) = delete;
    CStyleLibDlg& operator=(const CStyleLibDlg&) = delete;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFolderChanged(HTREEITEM item);
    // The templates ("*.tks" in any case, regular files) of the current folder.
    void ListFolder();

    // The library ("Autodesign/") and its pictures ("img/") below the program folder.
    static std::string LibraryRoot();
    static std::string PictureFolder();
    // The preview picture a template names in its head; empty for a file that
    // is no template or cannot be read.
    static std::string ReadPreviewName(const std::string& path);

    CFolderTreeCtrl m_tree;
    CImageListBox m_list;
    int m_nListIndex = -1;
    std::vector<CStyleLibItem> m_Items;
    // The thumbnails decoded so far, kept across listings.
    CThumbnailCache m_thumbs;
    std::string m_strCurrentFolder;
    std::string m_strResultPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The items still without a picture take the thumbnails arrived.
    void ShowArrivedThumbnails();
};
