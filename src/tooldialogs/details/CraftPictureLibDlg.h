// The craft picture library chooser (740 "工艺图库"): the machine's drives
// and folders in a tree (2287), a filter below it (2297), and the chosen
// folder's matching files as thumbnails with their names (2296). OK gives the
// chosen file's full path. A right click on the list renames the selected
// file through the file-name dialog (918 "文件名").
#pragma once

#include "platform/Dialog.h"
#include "widgets/OwnerDrawLists.h"
#include "widgets/TreeCtrl.h"

#include <string>
#include <vector>

constexpr UINT IDD_CRAFT_PICTURE_LIB = 740;
constexpr UINT IDD_FILE_NAME = 918;
constexpr int IDC_FILE_NAME = 2855;
constexpr UINT IDS_CRAFT_LIBRARY_FILTERS = 20231;
constexpr UINT IDS_DUPLICATE_FILE_NAME = 20289;       // "文件重名!"
constexpr UINT IDS_EMPTY_FILE_NAME = 20290;           // "名字不能为空"
constexpr UINT IDS_CRAFT_PICTURE_LIB_CAPTION = 55400;  // "工艺图库"
constexpr UINT IDS_FILE_NAME_CAPTION = 55401;          // "文件名"
constexpr UINT IDS_FILE_NAME_OK = 55402;               // "确 定"
constexpr UINT IDS_FILE_NAME_CANCEL = 55403;           // "取 消"
constexpr UINT IDS_RENAME_FAILED = 55404;              // the file keeps its name

// A new name for a file: OK with the starting name is a cancel; an empty name
// or one of the existing names is refused with a message (a taken name goes
// back to the starting one) and the dialog stays open.
class CFileNameDlg : public CDialog {
public:
    CFileNameDlg() : CDialog(IDD_FILE_NAME) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string m_strName;
    std::string m_strStartName;
    std::vector<std::string> m_ExistingNames;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCraftPictureLibDlg;

// The thumbnails of craft picture libraries: each item's data is a full
// path held by the owner's path array; the item shows the preview outlines
// stored at the head of the file (a cross when there are none to read) above
// the file's name.
class CPicLibListBox : public COwnerDrawListBox {
public:
    CPicLibListBox() {
        m_nItemHeight = 80;
        m_nColumnWidth = 80;
        SetMultiColumn(true);
    }
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;
    // One item: the thumbnail area filled, the outlines or the cross, the name band.
    static void DrawPreview(CDC& dc, const CRect& item, const std::string& path, bool selected);
    // The file's preview outlines drawn with the current pen, offset: 1 when
    // every outline had a point, 0 otherwise (an outline of no point leaves
    // the others drawn).
    static int ReadPreview(CDC& dc, CPoint offset, const std::string& path);
    // A double click chooses as OK does.
    void OnDblClk() override;
    // The right button released: the selected file gets a new name.
    void OnRButtonUp();

    CCraftPictureLibDlg* m_pOwner = nullptr;
    // The path of the item last drawn selected.
    mutable std::string m_strCurrentPath;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override { DrawItem(dis); }
};

class CCraftPictureLibDlg : public CDialog {
public:
    static constexpr int IDC_LIST = 2296;
    static constexpr int IDC_FILTER = 2297;
    static constexpr int IDC_TREE = 2287;

    CCraftPictureLibDlg() : CDialog(IDD_CRAFT_PICTURE_LIB) { m_list.m_pOwner = this; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFolderChanged(HTREEITEM item);
    void OnFilterChanged();
    // The current folder's files matching the chosen filter's patterns.
    void FillList();
    // The list again from the path array, the given row selected.
    void RefillList(int selection);

    // A filter text's description|pattern pairs: the descriptions.
    static std::vector<std::string> FilterDescriptions(const std::string& filters);
    // The patterns a description stands for: between its first "(" and the
    // ")" after it, split at ";"; none without both.
    static std::vector<std::string> FilterPatterns(const std::string& description);

    CPicLibListBox m_list;
    CDriveTreeCtrl m_tree;
    std::vector<std::string> m_FilterDescriptions;
    int m_nFilter = 0;
    std::string m_strFilter;
    int m_nListIndex = -1;
    std::vector<std::string> m_Paths;
    std::string m_strCurrentFolder;
    // In: the last library chosen; out after OK: the chosen one.
    std::string m_strResultPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
