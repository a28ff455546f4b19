// The plot work folder dialog (954): the drives, their folders and the
// network neighbourhood (the mounted network shares) in a tree read as it is
// opened; the current path, ending with '/', follows the selection. OK is
// refused on the neighbourhood itself.
#pragma once

#include "platform/Dialog.h"
#include "platform/Drives.h"
#include "widgets/TreeCtrl.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT IDD_PLOT_FOLDER = 954;

class CPlotFolderDlg : public CDialog {
public:
    static constexpr int IDC_TREE = 2910;
    static constexpr int IDC_PATH = 2909;
    // Images of bitmap 953.
    enum { IMG_OPEN_FOLDER = 0, IMG_FOLDER = 1, IMG_DRIVE = 2, IMG_NETWORK = 7 };

    CPlotFolderDlg() : CDialog(IDD_PLOT_FOLDER) {}
    BOOL OnInitDialog() override;
    void OnSelChanged(HTREEITEM item);
    // An item is opened: read once, the first time.
    void OnItemExpanding(HTREEITEM item);
    std::string GetItemPath(HTREEITEM item) const;
    HTREEITEM GetNetworkItem() const { return m_hNetwork; }
    bool IsOkEnabled() const { return m_bOkEnabled; }

    class CPlotFolderTree : public CTreeCtrl {
    public:
        explicit CPlotFolderTree(CPlotFolderDlg* dlg) : m_pDlg(dlg) {}

    protected:
        bool OnItemExpanding(HTREEITEM item, int code) override;

    private:
        CPlotFolderDlg* m_pDlg;
    };
    CPlotFolderTree m_tree{this};
    std::string m_strCurrentPath;
    // The drives and the network shares to show; null: the machine's.
    std::function<std::vector<SDrive>()> m_fnDrives;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillItem(HTREEITEM item);
    HTREEITEM m_hNetwork = nullptr;
    bool m_bOkEnabled = true;
    // Share items keep their mount folder (the tree item's data is an index).
    std::vector<std::string> m_SharePaths;
};

// The views of the plot folder dialog.
void RegisterPlotFolderView();
