// The folder tree on a temporary folder tree (lazy reading, the remembered
// folder, a missing root, folders added on disk) and the size chart dialog
// that chooses a rule library with it.
#include "data/ui/SizeChartDlg.h"

#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = (std::filesystem::temp_directory_path() / ("vl-folders-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_root);
        for (const char* folder : {"Men/Shirts/Slim", "Men/Coats", "women", "Empty"})
            std::filesystem::create_directories(m_root + "/" + folder);
        for (const char* file : {"Men/b.srl", "Men/A.SRL", "Men/c.srl.bak", "Men/notes.txt", "top.srl"})
            std::ofstream(m_root + "/" + file) << "x";
        std::filesystem::create_directory(m_root + "/Men/folder.srl");
        std::filesystem::create_directory_symlink(m_root, m_root + "/Men/loop");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::vector<std::string> Texts(const CTreeCtrl& tree, HTREEITEM item) const {
        std::vector<std::string> out;
        for (const auto& child : tree.Children(item)) out.push_back(child->text);
        return out;
    }
    std::string m_root;
};

TEST_F(FolderTreeTest, FoldersAreReadWhenOpenedAndAgainAfterClosing) {
    CFolderTreeCtrl tree;
    tree.m_strRoot = m_root;
    tree.Fill();
    EXPECT_EQ(Texts(tree, TVI_ROOT), (std::vector<std::string>{"Empty", "Men", "women"}));
    HTREEITEM men = tree.FindPath({"Men"});
    HTREEITEM empty = tree.FindPath({"Empty"});
    // Only a folder holding folders shows a button: one placeholder child.
    EXPECT_EQ(Texts(tree, men), std::vector<std::string>{""});
    EXPECT_FALSE(tree.ItemHasChildren(empty));
    EXPECT_EQ(tree.GetItemPath(men), m_root + "/Men/");
    EXPECT_EQ(men->image, CFolderTreeCtrl::IMG_FOLDER);
    EXPECT_EQ(men->selectedImage, CFolderTreeCtrl::IMG_OPEN_FOLDER);

    // Opening reads the folders (a link to a folder is none); an empty one refuses.
    ASSERT_TRUE(tree.Expand(men, CTreeCtrl::TVE_EXPAND));
    EXPECT_EQ(Texts(tree, men), (std::vector<std::string>{"Coats", "folder.srl", "Shirts"}));
    EXPECT_EQ(tree.GetItemPath(tree.FindPath({"Men", "Shirts"})), m_root + "/Men/Shirts/");
    EXPECT_FALSE(tree.Expand(tree.FindPath({"Men", "Coats"}), CTreeCtrl::TVE_EXPAND));

    // A folder added on disk shows after closing and opening again.
    std::filesystem::create_directory(m_root + "/Men/Dresses");
    ASSERT_TRUE(tree.Expand(men, CTreeCtrl::TVE_COLLAPSE));
    EXPECT_EQ(Texts(tree, men), std::vector<std::string>{""});
    ASSERT_TRUE(tree.Expand(men, CTreeCtrl::TVE_EXPAND));
    EXPECT_NE(tree.FindPath({"Men", "Dresses"}), nullptr);
    // Closing a top-level folder leaves its button; a lower one keeps it only with folders.
    ASSERT_TRUE(tree.Expand(tree.FindPath({"Men", "Shirts"}), CTreeCtrl::TVE_EXPAND));
    ASSERT_TRUE(tree.Expand(tree.FindPath({"Men", "Shirts"}), CTreeCtrl::TVE_COLLAPSE));
    EXPECT_TRUE(tree.ItemHasChildren(tree.FindPath({"Men", "Shirts"})));
}

TEST_F(FolderTreeTest, OpensDownToTheRememberedFolderLeavingItClosed) {
    const struct {
        std::string remembered;
        std::vector<std::string> opened;
    } cases[] = {
        {"", {}},
        {"/Men", {}},  // a top-level folder: nothing opened
        {"/Men/Shirts/", {"Men"}},
        {"/MEN/shirts/Slim", {"Men", "Shirts"}},  // case does not matter
        {"/Men/Shirts/Slim/", {"Men", "Shirts"}},
        {"/Menswear/Shirts", {}},  // a name that only begins alike
    };
    for (const auto& c : cases) {
        CFolderTreeCtrl tree;
        tree.m_strRoot = m_root + "/";
        tree.m_strRememberedPath = c.remembered.empty() ? std::string() : m_root + c.remembered;
        tree.Fill();
        std::vector<std::string> opened;
        for (HTREEITEM item : tree.AllItems())
            if (tree.IsExpanded(item)) opened.push_back(item->text);
        EXPECT_EQ(opened, c.opened) << c.remembered;
        EXPECT_EQ(tree.GetSelectedItem(), nullptr) << c.remembered;
    }
    // A root that does not exist shows one empty item.
    CFolderTreeCtrl missing;
    missing.m_strRoot = m_root + "/missing/";
    missing.Fill();
    EXPECT_EQ(Texts(missing, TVI_ROOT), std::vector<std::string>{""});
}

TEST_F(FolderTreeTest, SizeChartGivesTheChosenLibraryNoneOrErrorPath) {
    CScriptDialogRunner runner;
    auto run = [&](const std::function<void(CSizeChartDlg&)>& script) {
        runner.ExpectDialog<CSizeChartDlg>(IDD_SIZE_CHART, script);
        CSizeChartDlg dlg;
        dlg.m_strRoot = m_root;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        return dlg.m_strResultPath;
    };
    // The root's libraries first; a folder's after choosing it, by title,
    // sorted, without folders or other extensions.
    EXPECT_EQ(run([&](CSizeChartDlg& dlg) {
                  EXPECT_EQ(dlg.Titles(), std::vector<std::string>{"top"});
                  dlg.OnFolderChanged(dlg.m_tree.FindPath({"Men"}));
                  EXPECT_EQ(dlg.m_strCurrentFolder, m_root + "/Men/");
                  EXPECT_EQ(dlg.Titles(), (std::vector<std::string>{"A", "b"}));
                  dlg.m_nSelected = 1;
                  dlg.OnOK();
              }),
              m_root + "/Men/b.srl");
    // Nothing chosen: empty.
    EXPECT_EQ(run([](CSizeChartDlg& dlg) { dlg.OnOK(); }), "");
    // Gone since it was listed: "Error Path".
    EXPECT_EQ(run([&](CSizeChartDlg& dlg) {
                  dlg.m_nSelected = 0;
                  std::filesystem::remove(m_root + "/top.srl");
                  dlg.OnOK();
              }),
              "Error Path");
    EXPECT_TRUE(runner.Problems().empty());
}

}  // namespace
