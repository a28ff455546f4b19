// The template library chooser (659 "选择款式"): the library's folders in a
// tree (2287), the templates of the chosen folder as pictures with their
// names (2296); OK gives the chosen template's path without its extension
// and remembers it for the next opening (RememberLastStylePath: the program's
// store keeps it at once).
#pragma once

#include "platform/Dialog.h"
#include "data/ui/PictureListBox.h"
#include "widgets/TreeCtrl.h"

#include <string>
#include <vector>

constexpr UINT IDD_STYLE_LIB = 659;
constexpr UINT IDS_STYLE_LIB_CAPTION = 52500;  // "选择款式"

// One listed template: its name (the file's name without folder and
// extension) and, for the list, its path and its preview picture's path.
struct CStyleLibItem {
    std::string name;
    std::string entry;
};

class CStyleLibDlg : public CDialog {
public:
    static constexpr int IDC_TREE = 2287;
    static constexpr int IDC_LIST = 2296;

    CStyleLibDlg() : CDialog(IDD_STYLE_LIB) {}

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
    CPictureListBox m_list;
    int m_nListIndex = -1;
    std::vector<CStyleLibItem> m_Items;
    std::string m_strCurrentFolder;
    std::string m_strResultPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
