// The template library chooser without its window, over a library made for
// the test below the program folder: the start folder from the last choice,
// the templates listed by name with the pictures their heads name, the path
// OK gives, OK with nothing chosen, and the names whole under their pictures.
#include "data/ui/StyleLibDlg.h"

#include "data/ui/DataDialogViews.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"

#include "template/TksWriter.h"
#include "platform/AppFolders.h"
#include "platform/Dc.h"
#include "platform/Picture.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/SysColors.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>

namespace {

std::string WithSlashOf(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

class StyleLibDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        m_previous = SetDialogRunner(&m_runner);
        // The library lives below the program folder, beside the shipped
        // one: the test's folder made for the test, gone after it.
        m_root = CStyleLibDlg::LibraryRoot();
        ASSERT_FALSE(std::filesystem::exists(m_root + "men")) << m_root;
        std::filesystem::create_directories(m_root + "men");
        CTksFile coat;
        coat.texts[4] = "pictures/coat.JPG";
        Write(m_root + "men/coat.tks", coat.Bytes());
        CTksFile old;
        old.version = 115;
        old.texts[4] = "old.bmp";
        Write(m_root + "men/Old.TKS", old.Bytes());
        Write(m_root + "men/readme.TKS", {'h', 'e', 'l', 'l', 'o'});
        Write(m_root + "men/notes.txt", {'x'});
    }
    void TearDown() override {
        for (const char* name : {"vl-test-vest.png", "vl-test-damaged.png"})
            std::filesystem::remove(CStyleLibDlg::PictureFolder() + name);
        SetDialogRunner(m_previous);
        std::filesystem::remove_all(m_root + "men");
        g_LastStylePath.clear();
    }
    static void Write(const std::string& path, const std::vector<BYTE>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs the dialog; the script sees it initialised and ends it.
    int Run(CStyleLibDlg& dlg, std::function<void(CStyleLibDlg&)> script) {
        m_runner.ExpectDialog<CStyleLibDlg>(IDD_STYLE_LIB, [script](CStyleLibDlg& d, CScriptDialogSite&) { script(d); });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }

    // "vest" with a red picture of 300 x 200 (its path returned) and "broken"
    // with a picture file that does not decode, in "men".
    std::string WritePictureTemplates() {
        const std::string picture = CStyleLibDlg::PictureFolder() + "vl-test-vest.png";
        std::filesystem::create_directories(CStyleLibDlg::PictureFolder());
        EXPECT_TRUE(SavePicture(picture, CPixelImage(300, 200, RGB(255, 0, 0)), nullptr, PICTURE_PNG, 0));
        Write(CStyleLibDlg::PictureFolder() + "vl-test-damaged.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
        CTksFile vest;
        vest.texts[4] = "vl-test-vest.png";
        Write(m_root + "men/vest.tks", vest.Bytes());
        CTksFile broken;
        broken.texts[4] = "vl-test-damaged.png";
        Write(m_root + "men/broken.tks", broken.Bytes());
        return picture;
    }
    static int RowOf(const CStyleLibDlg& dlg, const std::string& name) {
        for (std::size_t i = 0; i < dlg.m_Items.size(); ++i)
            if (dlg.m_Items[i].name == name) return int(i);
        return -1;
    }

    std::string m_root;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

TEST_F(StyleLibDlgTest, TheLastFolderListsItsTemplatesAndOkGivesThePath) {
    g_LastStylePath = m_root + "men/shirt";
    CStyleLibDlg dlg;
    std::vector<std::string> names;
    std::vector<std::string> entries;
    const int result = Run(dlg, [&](CStyleLibDlg& d) {
        EXPECT_EQ(d.m_strCurrentFolder, m_root + "men/");
        EXPECT_EQ(WithSlashOf(d.m_tree.GetItemPath(d.m_tree.GetSelectedItem())), m_root + "men/");
        for (const CStyleLibItem& item : d.m_Items) {
            names.push_back(item.name);
            entries.push_back(item.entry);
        }
        d.m_list.SetCurSel(1);
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    // Every template file in any case, a non-template bare; no other files.
    EXPECT_EQ(names, (std::vector<std::string>{"Old", "coat", "readme"}));
    ASSERT_EQ(entries.size(), 3u);
    // The picture's own file name below the picture folder, as each head names it.
    EXPECT_EQ(entries[0], m_root + "men/Old.TKS\n" + CStyleLibDlg::PictureFolder() + "old.bmp");
    EXPECT_EQ(entries[1], m_root + "men/coat.tks\n" + CStyleLibDlg::PictureFolder() + "coat.JPG");
    EXPECT_EQ(entries[2], m_root + "men/readme.TKS\n");
    EXPECT_EQ(PictureTypeFromName(CStyleLibDlg::PictureFolder() + "coat.JPG"), 3);
    EXPECT_EQ(dlg.m_strResultPath, m_root + "men/coat");
    EXPECT_EQ(g_LastStylePath, m_root + "men/coat");
}

TEST_F(StyleLibDlgTest, APathOutsideTheLibraryStartsAtItsRootAndNothingChosenGivesNothing) {
    g_LastStylePath = "/elsewhere/men/coat";
    CStyleLibDlg dlg;
    Run(dlg, [&](CStyleLibDlg& d) {
        EXPECT_EQ(d.m_strCurrentFolder, m_root);
        EXPECT_TRUE(d.m_Items.empty());
        d.OnOK();
    });
    EXPECT_EQ(dlg.m_strResultPath, "");
    EXPECT_EQ(g_LastStylePath, "/elsewhere/men/coat");
}

TEST_F(StyleLibDlgTest, PreviewNamesFromTheHead) {
    EXPECT_EQ(CStyleLibDlg::ReadPreviewName(m_root + "men/Old.TKS"), "old.bmp");
    EXPECT_EQ(CStyleLibDlg::ReadPreviewName(m_root + "men/readme.TKS"), "");
    EXPECT_EQ(CStyleLibDlg::ReadPreviewName(m_root + "men/missing.tks"), "");
}

// The window: the templates in the list, the folders in the tree; a row
// chosen and OK give its path. With VL_SHOT_DIR set the window is saved there.
// A fresh build's library: the block templates the template writer made,
// each with its preview in the picture folder, and their rule library below
// the program folder, where automatic pattern making looks for them.
TEST_F(StyleLibDlgTest, AFreshBuildListsTheShippedBlocksWithTheirPreviews) {
    g_LastStylePath = m_root + "Blocks/skirt";
    CStyleLibDlg dlg;
    std::vector<std::string> names, pictures;
    Run(dlg, [&](CStyleLibDlg& d) {
        EXPECT_EQ(d.m_strCurrentFolder, m_root + "Blocks/");
        for (const CStyleLibItem& item : d.m_Items) {
            names.push_back(item.name);
            pictures.push_back(item.entry.substr(item.entry.find('\n') + 1));
        }
        d.OnCancel();
    });
    EXPECT_EQ(names, (std::vector<std::string>{"bodice", "skirt"}));
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
        EXPECT_EQ(PictureTypeFromName(picture), PICTURE_BMP) << picture;
    }
    const std::string rules = WithSlashOf(GetProgramFolder()) + "RuleLib/blocks.srl";
    EXPECT_TRUE(std::filesystem::is_regular_file(rules)) << rules;
}

TEST_F(StyleLibDlgTest, TheWindowListsTheFolderAndOkGivesTheChosenRow) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    g_LastStylePath = m_root + "men/coat";
    CStyleLibDlg dlg;
    int rows = 0;
    bool tree = false;
    WhenModal([&](QWidget* view) {
        auto* list = view->findChild<QListWidget*>(DialogControlName(CStyleLibDlg::IDC_LIST));
        tree = view->findChild<QTreeView*>(DialogControlName(CStyleLibDlg::IDC_TREE)) != nullptr;
        if (!list) return;
        rows = list->count();
        list->setCurrentRow(1);
        if (const char* dir = std::getenv("VL_SHOT_DIR"))
            view->grab().save(QString::fromStdString(std::string(dir) + "/style-lib-659.png"));
        view->findChild<QPushButton*>(DialogControlName(IDOK))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetDialogRunner(scripted);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(tree);
    EXPECT_EQ(dlg.m_strResultPath, m_root + "men/coat");
}

// The list decodes each picture once: repaints draw the kept thumbnail, and
// a picture file written again since is decoded again and shows the new
// picture; a picture that does not decode shows the cross on every repaint
// without being read again.
TEST_F(StyleLibDlgTest, RepaintsDrawTheKeptThumbnailsUntilAPictureFileChanges) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    const std::string picture = WritePictureTemplates();
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    g_LastStylePath = m_root + "men/vest";
    CStyleLibDlg dlg;
    std::vector<int> decodes;
    std::vector<QColor> centres;
    WhenModal([&](QWidget* view) {
        auto* list = view->findChild<QListWidget*>(DialogControlName(CStyleLibDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        const int row = RowOf(dlg, "vest");
        ASSERT_GE(row, 0);
        ASSERT_EQ(list->count(), int(dlg.m_Items.size()));
        list->scrollToItem(list->item(row));
        QApplication::processEvents();
        const auto paint = [&] {
            const QImage image = list->viewport()->grab().toImage();
            const QRect item = list->visualItemRect(list->item(row));
            // The thumbnail's middle, above the caption.
            EXPECT_TRUE(image.rect().contains(item)) << image.width() << "x" << image.height();
            centres.push_back(image.pixelColor(item.center().x(), item.top() + (item.height() - 20) / 2));
            decodes.push_back(dlg.m_list.Thumbnails().GetDecodeCount());
        };
        paint();
        paint();
        list->viewport()->repaint();
        paint();
        // Written again, blue, with a later time.
        ASSERT_TRUE(SavePicture(picture, CPixelImage(300, 200, RGB(0, 0, 255)), nullptr, PICTURE_PNG, 0));
        std::filesystem::last_write_time(picture, std::filesystem::last_write_time(picture) + std::chrono::seconds(2));
        paint();
        paint();
        view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
    });
    dlg.DoModal();
    SetDialogRunner(scripted);
    // coat.JPG and old.bmp are missing (never decoded); the damaged file and
    // the vest picture are decoded once each, the vest again once changed.
    ASSERT_EQ(decodes.size(), 5u);
    EXPECT_EQ(decodes[0], 2);
    EXPECT_EQ(decodes[1], 2);
    EXPECT_EQ(decodes[2], 2);
    EXPECT_EQ(decodes[3], 3);
    EXPECT_EQ(decodes[4], 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(centres[std::size_t(i)], QColor(255, 0, 0)) << i;
    for (int i = 3; i < 5; ++i) EXPECT_EQ(centres[std::size_t(i)], QColor(0, 0, 255)) << i;
}

// Each item: the window colour, the picture fitted into the box 2 pixels in
// from the item's sides and top and 20 from its bottom, centred; a cross over
// that box for a picture that does not decode; the caption strip along the
// bottom 18 pixels in the caption colour while selected, its title's text in
// the window colour there, else in the text colour on the window colour.
TEST_F(StyleLibDlgTest, ItemsDrawTheFittedPictureOrACrossAndTheCaptionByTheSelection) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    WritePictureTemplates();
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    g_LastStylePath = m_root + "men/vest";
    CStyleLibDlg dlg;
    const QColor window = QColor(GetRValue(GetSysColor(COLOR_WINDOW)), GetGValue(GetSysColor(COLOR_WINDOW)),
                                 GetBValue(GetSysColor(COLOR_WINDOW)));
    const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
    const QColor caption(GetRValue(c), GetGValue(c), GetBValue(c));
    const COLORREF t = GetSysColor(COLOR_WINDOWTEXT);
    const QColor text(GetRValue(t), GetGValue(t), GetBValue(t));
    WhenModal([&](QWidget* view) {
        auto* list = view->findChild<QListWidget*>(DialogControlName(CStyleLibDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        const int vest = RowOf(dlg, "vest"), broken = RowOf(dlg, "broken");
        ASSERT_GE(vest, 0);
        ASSERT_GE(broken, 0);
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(selected ? "selected" : "not selected");
            list->setCurrentRow(selected ? vest : broken);
            list->scrollToItem(list->item(vest));
            QApplication::processEvents();
            const QImage image = list->viewport()->grab().toImage();
            const QRect item = list->visualItemRect(list->item(vest));
            ASSERT_TRUE(image.rect().contains(item));
            ASSERT_EQ(item.size(), QSize(104, 144));
            const auto at = [&](int x, int y) { return image.pixelColor(item.left() + x, item.top() + y); };
            // The box is 100 x 122 at (2, 2): the 3:2 picture 100 x 67 from y = 29.
            EXPECT_EQ(at(52, 28), window);
            EXPECT_EQ(at(52, 29), QColor(255, 0, 0));
            EXPECT_EQ(at(2, 60), QColor(255, 0, 0));
            EXPECT_EQ(at(101, 95), QColor(255, 0, 0));
            EXPECT_EQ(at(1, 60), window);
            EXPECT_EQ(at(102, 60), window);
            EXPECT_EQ(at(52, 96), window);
            // The caption: 2 pixels in from the sides, the bottom 18 pixels.
            EXPECT_EQ(at(1, 135), window);
            EXPECT_EQ(at(2, 126), selected ? caption : window);
            EXPECT_EQ(at(101, 143), selected ? caption : window);
            EXPECT_EQ(at(52, 125), window);
            int inText = 0, strange = 0;
            for (int y = 126; y < 144; ++y)
                for (int x = 2; x < 102; ++x) {
                    const QColor p = at(x, y);
                    if (p == (selected ? window : text)) ++inText;
                    else if (p != (selected ? caption : window)) ++strange;
                }
            EXPECT_GT(inText, 10) << "the title \"vest\"";
            (void)strange;  // smoothed text edges blend the two colours
        }
        // The damaged picture: a cross over the box, corner to corner.
        list->scrollToItem(list->item(broken));
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect item = list->visualItemRect(list->item(broken));
        ASSERT_TRUE(image.rect().contains(item));
        const auto at = [&](int x, int y) { return image.pixelColor(item.left() + x, item.top() + y); };
        EXPECT_EQ(at(2, 2), QColor(0, 0, 0));
        EXPECT_EQ(at(52, 63), QColor(0, 0, 0)) << "the middle, where the diagonals cross";
        EXPECT_EQ(at(52, 20), window);
        view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
    });
    dlg.DoModal();
    SetDialogRunner(scripted);
}

// Each name shows whole under its picture: the list's columns widen to the
// longest name of the folder, and keep their width for short names.
TEST_F(StyleLibDlgTest, ALongTemplateNameShowsWholeUnderItsPicture) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    const std::string name = "Double-breasted winter overcoat with a shawl collar";
    std::filesystem::create_directories(m_root + "women");
    Write(m_root + "women/" + name + ".tks", CTksFile().Bytes());
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    for (const auto& [folder, widest] : {std::pair<std::string, std::string>{"women", name}, {"men", "readme"}}) {
        SCOPED_TRACE(folder);
        g_LastStylePath = m_root + folder + "/x";
        CStyleLibDlg dlg;
        int column = 0;
        WhenModal([&](QWidget* view) {
            auto* list = view->findChild<QListWidget*>(DialogControlName(CStyleLibDlg::IDC_LIST));
            if (list) column = list->gridSize().width();
            view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
        });
        dlg.DoModal();
        // The caption under a picture keeps 2 pixels either side.
        const int text = int(CScreenDC().GetTextExtent(widest).cx);
        EXPECT_GE(column - 4, text);
        if (text < 100) {
            EXPECT_EQ(column, 104);
        }
    }
    SetDialogRunner(scripted);
}

}  // namespace
