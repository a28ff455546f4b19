// The template library chooser without its window, over a library made for
// the test below the program folder: the start folder from the last choice,
// the templates listed by name with the pictures their heads name, the path
// OK gives, OK with nothing chosen, and the cells of the picture list.
#include "data/ui/StyleLibDlg.h"

#include "data/ui/DataDialogViews.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"

#include "template/TksWriter.h"
#include "template/TplStyle.h"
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

#include <algorithm>
#include <cstdlib>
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
            entries.push_back(item.path + "\n" + item.picturePath);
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
    // A template of the oldest format opens, so the library names its picture too.
    CTksFile oldest;
    oldest.magic = kTemplateMagicOld;
    oldest.version = 115;
    oldest.texts[4] = "oldest.bmp";
    Write(m_root + "men/oldest.tks", oldest.Bytes());
    EXPECT_EQ(CStyleLibDlg::ReadPreviewName(m_root + "men/oldest.tks"), "oldest.bmp");
    oldest.magic = 0xB5686E99;  // a design file's word, not a template's
    Write(m_root + "men/oldest.tks", oldest.Bytes());
    EXPECT_EQ(CStyleLibDlg::ReadPreviewName(m_root + "men/oldest.tks"), "");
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
            pictures.push_back(item.picturePath);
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

// Listing a folder decodes each picture once: repaints draw the kept
// thumbnail, listing the folder again decodes only a picture file written
// since, which then shows the new picture.
TEST_F(StyleLibDlgTest, RepaintsDrawTheKeptThumbnailsAndAListingDecodesOnlyChangedPictures) {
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
        const auto paint = [&] {
            WaitForPictures();  // a listing's pictures arrived
            const int row = RowOf(dlg, "vest");
            ASSERT_GE(row, 0);
            ASSERT_EQ(list->count(), int(dlg.m_Items.size()));
            list->scrollToItem(list->item(row));
            QApplication::processEvents();
            const QImage image = list->viewport()->grab().toImage();
            const QRect item = list->visualItemRect(list->item(row));
            EXPECT_TRUE(image.rect().contains(item)) << image.width() << "x" << image.height();
            // The picture's middle.
            centres.push_back(image.pixelColor(item.left() + 52, item.top() + 52));
            decodes.push_back(dlg.m_thumbs.GetDecodeCount());
        };
        paint();
        paint();
        list->viewport()->repaint();
        paint();
        const HTREEITEM men = dlg.m_tree.GetSelectedItem();
        dlg.OnFolderChanged(men);
        paint();
        // Written again, blue, with a later time.
        ASSERT_TRUE(SavePicture(picture, CPixelImage(300, 200, RGB(0, 0, 255)), nullptr, PICTURE_PNG, 0));
        std::filesystem::last_write_time(picture, std::filesystem::last_write_time(picture) + std::chrono::seconds(2));
        paint();
        dlg.OnFolderChanged(men);
        paint();
        paint();
        view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
    });
    dlg.DoModal();
    SetDialogRunner(scripted);
    // coat.JPG and old.bmp are missing (never decoded); the damaged file and
    // the vest picture are decoded once each, the vest again once changed.
    EXPECT_EQ(decodes, (std::vector<int>{2, 2, 2, 2, 2, 3, 3}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(centres[std::size_t(i)], QColor(255, 0, 0)) << i;
    for (int i = 5; i < 7; ++i) EXPECT_EQ(centres[std::size_t(i)], QColor(0, 0, 255)) << i;
}

// Each cell is 104 x 144: the picture stretched into the column's square less
// a pixel all round, the name below it, centred on one line; the whole cell
// in the window colour, or the caption colour while selected with the name in
// the window colour; a picture that does not decode leaves its square empty.
TEST_F(StyleLibDlgTest, CellsShowThePictureStretchedAboveTheNameInTheSelectionColours) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    WritePictureTemplates();
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    g_LastStylePath = m_root + "men/vest";
    CStyleLibDlg dlg;
    const auto colour = [](int index) {
        const COLORREF c = GetSysColor(index);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    const QColor window = colour(COLOR_WINDOW), caption = colour(COLOR_ACTIVECAPTION), text = colour(COLOR_WINDOWTEXT);
    ASSERT_NE(window, caption);
    WhenModal([&](QWidget* view) {
        auto* list = view->findChild<QListWidget*>(DialogControlName(CStyleLibDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->gridSize(), QSize(104, 144));
        WaitForPictures();  // each cell's picture arrived
        const int vest = RowOf(dlg, "vest"), broken = RowOf(dlg, "broken");
        ASSERT_GE(vest, 0);
        ASSERT_GE(broken, 0);
        for (const int row : {vest, broken})
            for (const bool selected : {false, true}) {
                SCOPED_TRACE(std::string(row == vest ? "vest" : "broken") + (selected ? ", selected" : ""));
                list->setCurrentRow(selected ? row : (row == vest ? broken : vest));
                list->scrollToItem(list->item(row));
                QApplication::processEvents();
                const QImage image = list->viewport()->grab().toImage();
                const QRect item = list->visualItemRect(list->item(row));
                ASSERT_TRUE(image.rect().contains(item));
                ASSERT_EQ(item.size(), QSize(104, 144));
                const auto at = [&](int x, int y) { return image.pixelColor(item.left() + x, item.top() + y); };
                const QColor back = selected ? caption : window;
                // The 3:2 picture fills the whole square 102 x 102 at (1, 1).
                const QColor inPicture = row == vest ? QColor(255, 0, 0) : back;
                for (const QPoint p : {QPoint(1, 1), QPoint(102, 1), QPoint(1, 102), QPoint(102, 102), QPoint(52, 52)})
                    EXPECT_EQ(at(p.x(), p.y()), inPicture) << p.x() << "," << p.y();
                if (!selected) {
                    for (const QPoint p : {QPoint(0, 52), QPoint(52, 103), QPoint(52, 0)})
                        EXPECT_EQ(at(p.x(), p.y()), back) << p.x() << "," << p.y();
                    EXPECT_EQ(at(103, 52), back);
                }
                // The name's ink lies below the square (from y = 106), centred;
                // the cell's outer pixels are left to the focus frame.
                int inkLeft = 104, inkRight = -1, inkTop = 144, ink = 0;
                for (int y = 104; y < 143; ++y)
                    for (int x = 1; x < 103; ++x) {
                        const QColor p = at(x, y);
                        if (p == back) continue;
                        if (p == (selected ? window : text)) ++ink;
                        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x), inkTop = std::min(inkTop, y);
                    }
                EXPECT_GT(ink, 10);
                EXPECT_GE(inkTop, 106);
                EXPECT_LE(std::abs((inkLeft + inkRight) - 103), 4) << inkLeft << ".." << inkRight;
            }
        view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
    });
    dlg.DoModal();
    SetDialogRunner(scripted);
}

}  // namespace
