// The plot work folder dialog without its window: drives and shares as items,
// folders read once when opened, paths with a closing '/', OK refused on the
// network neighbourhood.
#include "output/ui/PlotFolderDlg.h"

#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(PlotFolderDlgTest, FoldersSharesAndTheirPaths) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("vl-plot-folder-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root + "/jobs/2024");
    std::filesystem::create_directories(root + "/empty");
    std::filesystem::create_directories(root + "/share/out");
    CScriptDialogRunner runner;
    runner.ExpectDialog<CPlotFolderDlg>(IDD_PLOT_FOLDER, [&](CPlotFolderDlg& dlg) {
        const auto& top = dlg.m_tree.Children(TVI_ROOT);
        ASSERT_EQ(top.size(), 3u);  // two drives, then the neighbourhood
        EXPECT_EQ(top[2].get(), dlg.GetNetworkItem());
        EXPECT_EQ(top[2]->text, "网上邻居");
        for (const auto& item : top) EXPECT_TRUE(dlg.m_tree.ItemHasChildren(item.get()));

        HTREEITEM drive = top[0].get();
        dlg.m_tree.Expand(drive, CTreeCtrl::TVE_EXPAND);
        EXPECT_EQ(dlg.m_tree.GetSelectedItem(), drive);
        EXPECT_EQ(dlg.m_strCurrentPath, root + "/");
        HTREEITEM jobs = dlg.m_tree.FindPath({root, "jobs"});
        ASSERT_NE(jobs, nullptr);
        dlg.m_tree.Expand(jobs, CTreeCtrl::TVE_EXPAND);
        EXPECT_EQ(dlg.m_strCurrentPath, root + "/jobs/");
        EXPECT_TRUE(dlg.IsOkEnabled());
        // Opened again: not read again (a folder made since stays unseen).
        std::filesystem::create_directories(root + "/jobs/2025");
        dlg.m_tree.Expand(jobs, CTreeCtrl::TVE_COLLAPSE);
        dlg.m_tree.Expand(jobs, CTreeCtrl::TVE_EXPAND);
        EXPECT_EQ(dlg.m_tree.Children(jobs).size(), 1u);
        // An empty folder loses its button once opened.
        HTREEITEM empty = dlg.m_tree.FindPath({root, "empty"});
        dlg.m_tree.Expand(empty, CTreeCtrl::TVE_EXPAND);
        EXPECT_FALSE(dlg.m_tree.ItemHasChildren(empty));

        // The neighbourhood disables OK; a share gives its folder.
        dlg.m_tree.Expand(dlg.GetNetworkItem(), CTreeCtrl::TVE_EXPAND);
        EXPECT_FALSE(dlg.IsOkEnabled());
        EXPECT_EQ(dlg.m_strCurrentPath, "");
        HTREEITEM share = dlg.m_tree.GetChildItem(dlg.GetNetworkItem());
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->text, "share");
        dlg.m_tree.Expand(share, CTreeCtrl::TVE_EXPAND);
        EXPECT_TRUE(dlg.IsOkEnabled());
        EXPECT_EQ(dlg.m_strCurrentPath, root + "/share/");
        dlg.m_tree.SelectItem(dlg.m_tree.GetChildItem(share));
        EXPECT_EQ(dlg.m_strCurrentPath, root + "/share/out/");
        dlg.OnOK();
    });
    CPlotFolderDlg dlg;
    dlg.m_fnDrives = [&] {
        return std::vector<SDrive>{{root, DRIVE_FIXED}, {root + "/empty", DRIVE_CDROM}, {root + "/share", DRIVE_REMOTE}};
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strCurrentPath, root + "/share/out/");
    EXPECT_TRUE(runner.Problems().empty());
    std::filesystem::remove_all(root);
}
