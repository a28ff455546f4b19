// The file finder: a sheet with a browse page (the files of one folder as
// thumbnails of their style pictures) and a search page (a walk down a folder
// tree for old-format design files whose order number, style name or
// customer match). A page ends the sheet: 1 with the chosen path (which may
// be empty), 2 for Exit and the close box.
#pragma once

#include "data/ui/PictureListBox.h"
#include "platform/PropertySheet.h"
#include "widgets/TreeCtrl.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

constexpr UINT IDD_SEARCH_FILE_PAGE = 159;
constexpr UINT IDD_BROWSE_FILE_PAGE = 160;
constexpr UINT IDS_FIND_FILE_SHEET = 20020;  // "查找档案"
constexpr UINT IDS_FIND_FILE_FILTERS = 20019;
constexpr UINT IDS_BROWSE_PAGE_TAB = 49620;  // "浏览"
constexpr UINT IDS_SEARCH_PAGE_TAB = 49621;  // "搜索"
// The bytes of a file's head that the pages read at most.
constexpr std::size_t kFinderHeadBytes = 4096;

class CFindFileSheet;

class CBrowseFilePage : public CPropertyPage {
public:
    static constexpr int IDC_FOLDER = 2298;
    static constexpr int IDC_LIST = 2296;
    static constexpr int IDC_TREE = 2287;
    static constexpr int IDC_FILTER = 2297;
    static constexpr int IDC_OPEN = 2294;
    static constexpr int IDC_EXIT = 2295;

    CBrowseFilePage() : CPropertyPage(IDD_BROWSE_FILE_PAGE, IDS_BROWSE_PAGE_TAB) {}
    BOOL OnInitDialog() override;
    void OnFolderChanged(HTREEITEM item);
    void OnFilterChanged();
    void FillFileList();
    void OnOpen();
    void OnExit();

    CDriveTreeCtrl m_tree;
    CPictureListBox m_list;
    std::vector<std::string> m_FilterNames;
    std::string m_strFilter;
    int m_nListIndex = -1;
    std::string m_strCurrentFolder;
    // One text a listed file: its path, a line feed, its picture path.
    std::vector<std::string> m_Items;
    std::string m_strStartPath;
    std::string m_strResultPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSearchFilePage : public CPropertyPage {
public:
    static constexpr int IDC_START = 615;
    static constexpr int IDC_OPEN = 2294;
    static constexpr int IDC_EXIT = 2295;
    static constexpr int IDC_CUSTOMER = 2285;
    static constexpr int IDC_ORDER_NO = 2286;
    static constexpr int IDC_STYLE_NAME = 2231;
    static constexpr int IDC_MATCH_CASE = 2288;
    static constexpr int IDC_TREE = 2287;
    static constexpr int IDC_FOLDER = 2293;
    static constexpr int IDC_RESULTS = 2289;
    static constexpr int IDC_STATUS = 2291;

    CSearchFilePage() : CPropertyPage(IDD_SEARCH_FILE_PAGE, IDS_SEARCH_PAGE_TAB) {}
    BOOL OnInitDialog() override;
    void OnFolderChanged(HTREEITEM item);
    void OnStart();
    // One folder of the walk (the timer's step); false when nothing is left.
    bool Step();
    // Whether a walk still has folders waiting: the timer runs only then.
    bool IsSearching() const { return m_bSearching && !m_Queue.empty(); }
    void OnOpen();
    void OnExit();

    std::string m_strCustomer;
    std::string m_strOrderNo;
    std::string m_strStyleName;
    int m_bMatchCase = 1;
    CDriveTreeCtrl m_tree;
    std::string m_strSearchFolder;
    std::vector<std::string> m_Results;  // sorted
    int m_nResult = -1;
    std::string m_strStatus;
    int m_bUseCustomer = 0;
    int m_bUseOrderNo = 0;
    int m_bUseStyleName = 0;
    int m_bSearching = 0;
    std::deque<std::string> m_Queue;  // folders waiting, the head next
    std::string m_strStartPath;

    // The view's hooks: the walk started (the timer starts), the results changed.
    std::function<void()> m_fnSearchStarted;
    std::function<void()> m_fnResultsChanged;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool Matches(const std::string& path) const;
};

class CFindFileSheet : public CPropertySheet {
public:
    // The pages start at the folder of the design file last opened or saved.
    explicit CFindFileSheet(UINT captionId = IDS_FIND_FILE_SHEET);
    // The close box: Exit.
    void OnCancel() override { EndDialog(2); }
    // A page ends the sheet with its result path.
    void EndWithPath(int result, const std::string& path);

    CBrowseFilePage m_browse;
    CSearchFilePage m_search;
    std::string m_strResultPath;
};

// Runs the finder; the path chosen when it ended with 1 and a path.
std::string RunFileFinder(QWidget* parent);
// The patterns of a filter name: the text between its first "(" and ")",
// split at ";" (none when either is missing).
std::vector<std::string> FilterPatterns(const std::string& name);
// The names of a "name|patterns|name|patterns|" filter.
std::vector<std::string> FilterNames(const std::string& filter);
