// The size chart dialog (688): the folders below the rule library folder
// "RuleLib" of the program folder in a folder tree, the rule libraries
// (".srl") of the chosen folder by title in a sorted list. After OK the result
// is the chosen library's path, empty when none was chosen, or "Error Path"
// when it has gone from the folder since it was listed.
#pragma once

#include "platform/Dialog.h"
#include "widgets/TreeCtrl.h"

#include <string>
#include <vector>

constexpr UINT IDD_SIZE_CHART = 688;
constexpr char kRuleLibraryFolder[] = "RuleLib";
constexpr char kRuleLibraryPattern[] = "*.srl";
constexpr char kSizeChartErrorPath[] = "Error Path";

class CSizeChartDlg : public CDialog {
public:
    static constexpr int IDC_TREE = 2287;
    static constexpr int IDC_LIST = 2559;

    CSizeChartDlg() : CDialog(IDD_SIZE_CHART) {}
    BOOL OnInitDialog() override;
    void OnFolderChanged(HTREEITEM item);
    // The titles of the current folder's rule libraries into the list, sorted.
    void FillRuleList();
    // OK and a double click in the list.
    void OnOK() override;
    const std::vector<std::string>& Titles() const { return m_Titles; }

    CFolderTreeCtrl m_tree;
    // The folder the tree shows; empty: "RuleLib" below the program folder.
    std::string m_strRoot;
    std::string m_strCurrentFolder;
    int m_nSelected = -1;
    std::string m_strResultPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<std::string> m_Titles;
};
