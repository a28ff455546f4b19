// The file finder on a temporary folder tree: the search walk's order and
// matching rules, what the browse page lists, the pages' Open and Exit, the
// drive tree's placeholders and opening, and files that must not be opened.
#include "data/ui/FindFileSheet.h"

#include "PictureFiles.h"
#include "ShownPicture.h"
#include "PictureFormatWriters.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "data/ui/DataDialogViews.h"
#include "platform/PictureDecoder.h"
#include "platform/QtDialogRunner.h"

#include "model/OldDesignHeads.h"
#include "platform/File.h"
#include "platform/FolderBrowser.h"
#include "platform/FolderList.h"
#include "platform/Picture.h"
#include "platform/SysColors.h"
#include "widgets/OwnerDrawListView.h"
#include "settings/FileSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An old-format file whose head names the order number, style name and
// customer (and a picture); `skipped` bytes lie between the version and the
// texts, `tail` bytes follow them.
void WriteOldFile(const std::string& path, const std::string& order, const std::string& name,
                  const std::string& customer, const std::string& picture = {}, DWORD version = 120,
                  DWORD skipped = 2, std::size_t tail = 0) {
    HeadTexts texts{order, name, customer, "description", picture};
    std::vector<BYTE> bytes = OlderHead(0xB5686E9D, version, texts, skipped);
    bytes.resize(bytes.size() + tail, 0x55);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = (std::filesystem::temp_directory_path() / ("vl-finder-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_root);
        for (const char* folder : {"A/A1", "B", "empty"}) std::filesystem::create_directories(m_root + "/" + folder);
        WriteOldFile(m_root + "/top.ptn", "O-1", "Shirt", "Acme", m_root + "/shirt.png", 109);
        WriteOldFile(m_root + "/A/a.ptn", "O-2", "Shirt", "acme");
        WriteOldFile(m_root + "/A/A1/deep.ptn", "O-3", "Shirt ", "Acme");
        WriteOldFile(m_root + "/B/b.ptn", "O-4", "Coat", "Acme", {}, 158, 2, 1 << 20);
        // Texts beyond the first 4096 bytes are never read.
        WriteOldFile(m_root + "/B/far.ptn", "O-5", "Shirt", "Acme", {}, 120, 5000);
        std::ofstream(m_root + "/style.gtz") << "VLGE....";
        ::mkfifo((m_root + "/B/pipe.ptn").c_str(), 0600);
        std::filesystem::create_directory_symlink(m_root, m_root + "/A/loop");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    // The sheet's browse page opened on the folder, with no drives.
    static CBrowseFilePage& OpenBrowsePage(CFindFileSheet& sheet, const std::string& folder) {
        CBrowseFilePage& page = sheet.m_browse;
        page.m_tree.m_fnDrives = [] { return std::vector<SDrive>{}; };
        page.m_strStartPath = folder;
        page.OnInitDialog();
        return page;
    }

    // Runs a search over the whole walk; the folders in the order visited.
    std::vector<std::string> Search(CSearchFilePage& page) {
        std::vector<std::string> visited;
        page.OnStart();
        while (page.IsSearching()) {
            visited.push_back(page.m_Queue.front().substr(m_root.size()));
            page.Step();
        }
        return visited;
    }
    // Styles s0.ptn, s1.ptn, ... in the folder, each naming its own picture
    // p0.emf, ...: a drawing of about a tenth of a second, within the
    // painting bound. The pictures' paths.
    static std::vector<std::string> WriteStylesDrawnNearTheBound(const std::string& folder, int count) {
        const std::vector<unsigned char> drawing = picture_fixture::EmfZigzag(350, 1000);
        std::vector<std::string> pictures;
        for (int i = 0; i < count; ++i) {
            pictures.push_back(folder + "p" + std::to_string(i) + ".emf");
            std::ofstream(pictures.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(drawing.data()), static_cast<std::streamsize>(drawing.size()));
            WriteOldFile(folder + "s" + std::to_string(i) + ".ptn", "O", "Shirt", "Acme", pictures.back(), 109);
        }
        return pictures;
    }
    std::vector<std::string> Found(const CSearchFilePage& page) const {
        std::vector<std::string> names;
        for (const std::string& r : page.m_Results) names.push_back(r.substr(m_root.size()));
        return names;
    }

    std::string m_root;
};

}  // namespace

TEST_F(FindFileTest, SearchWalksDepthFirstAndMatchesTrimmedCriteriaAgainstUntrimmedTexts) {
    CFindFileSheet sheet;
    CSearchFilePage& page = sheet.m_search;
    page.m_strSearchFolder = m_root;
    page.m_strStyleName = "  Shirt ";
    // Pre-order, one folder a step; the link back to the root is not followed.
    EXPECT_EQ(Search(page), (std::vector<std::string>{"", "/A", "/A/A1", "/B", "/empty"}));
    EXPECT_EQ(page.m_strStyleName, "Shirt");
    // "Shirt " in deep.ptn does not match; far.ptn's texts lie past 4096 bytes;
    // the current-format file is never found.
    EXPECT_EQ(Found(page), (std::vector<std::string>{"/A/a.ptn", "/top.ptn"}));

    const struct {
        const char* name;
        std::string customer, order, style;
        int matchCase;
        std::string folder;
        std::vector<std::string> found;
    } cases[] = {
        {"case kept", "acme", "", "", 1, m_root, {"/A/a.ptn"}},
        {"case ignored", "ACME", "", "", 0, m_root, {"/A/A1/deep.ptn", "/A/a.ptn", "/B/b.ptn", "/top.ptn"}},
        {"every criterion", "Acme", "O-1", "Shirt", 1, m_root, {"/top.ptn"}},
        {"no criterion", " ", "", "", 1, m_root, {}},
        {"no folder", "Acme", "", "", 1, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.m_strCustomer = c.customer;
        page.m_strOrderNo = c.order;
        page.m_strStyleName = c.style;
        page.m_bMatchCase = c.matchCase;
        page.m_strSearchFolder = c.folder;
        Search(page);
        EXPECT_EQ(Found(page), c.found);
    }
}

TEST_F(FindFileTest, PagesEndTheSheetWithTheChosenPathOrNone) {
    g_LastFilePath = m_root + "/A/a.ptn";
    CFindFileSheet sheet;
    EXPECT_TRUE(sheet.AreButtonsHidden());
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(0), &sheet.m_browse);  // opens on the browse page
    sheet.m_browse.m_tree.m_fnDrives = [] { return std::vector<SDrive>{}; };
    sheet.m_browse.OnInitDialog();
    EXPECT_EQ(sheet.m_browse.m_strCurrentFolder, m_root + "/A/");
    sheet.m_browse.OnOpen();  // nothing chosen
    EXPECT_EQ(sheet.GetResult(), 1);
    EXPECT_EQ(sheet.m_strResultPath, "");

    CFindFileSheet search;
    search.m_search.m_strSearchFolder = m_root;
    search.m_search.m_strOrderNo = "O-2";
    Search(search.m_search);
    search.m_search.OnOpen();  // no result selected
    EXPECT_EQ(search.m_strResultPath, "");
    search.m_search.m_nResult = 0;
    search.m_search.OnOpen();
    EXPECT_EQ(search.m_strResultPath, m_root + "/A/a.ptn");
    search.m_search.OnExit();
    EXPECT_EQ(search.GetResult(), 2);
    search.OnCancel();  // the close box is Exit
    EXPECT_EQ(search.GetResult(), 2);
}

TEST_F(FindFileTest, BrowsePageListsByFilterWithOldFormatPictures) {
    CFindFileSheet sheet;
    CBrowseFilePage& page = OpenBrowsePage(sheet, m_root + "/");
    EXPECT_EQ(page.m_strFilter, "所有纸样文件(*.gtz;*.ptn;*.pdf;*.tks)");
    EXPECT_EQ(page.m_Items, (std::vector<std::string>{m_root + "/style.gtz\n", m_root + "/top.ptn\n" + m_root + "/shirt.png"}));

    page.m_strFilter = "所有文件(*.*)";
    page.m_strCurrentFolder = m_root + "/B/";
    page.OnFilterChanged();
    // Every entry that is no folder, the FIFO without a picture (never opened);
    // version 158 names no picture here.
    EXPECT_EQ(page.m_Items, (std::vector<std::string>{m_root + "/B/b.ptn\n", m_root + "/B/far.ptn\n",
                                                       m_root + "/B/pipe.ptn\n"}));
    page.m_nListIndex = 1;
    page.m_list.SetCurSel(1);
    page.OnOpen();
    EXPECT_EQ(sheet.m_strResultPath, m_root + "/B/far.ptn");

    // A filter name without patterns keeps the list as it was.
    page.m_strFilter = "broken";
    page.OnFilterChanged();
    EXPECT_TRUE(page.m_Items.empty());
    EXPECT_EQ(page.m_list.GetCount(), 3);

    EXPECT_EQ(FilterPatterns("设计(*.gtz;*.ptn)"), (std::vector<std::string>{"*.gtz", "*.ptn"}));
    EXPECT_EQ(FilterNames("a(*.x)|*.x|b(*.y)|*.y|"), (std::vector<std::string>{"a(*.x)", "b(*.y)"}));
}

// The browse page's thumbnails (items of 80 x 80): the picture fitted into
// the box 2 pixels in from the item's sides and top and 20 from its bottom,
// centred; a cross over that box for a file without a picture; the caption
// strip along the bottom 18 pixels in the caption colour while selected.
// Each picture is decoded once, off the window's thread: repaints draw the
// kept thumbnail, and a picture file written since is decoded again and
// shows the new picture.
TEST_F(FindFileTest, BrowseThumbnailsAreFittedDecodedOnceAndCaptionedByTheSelection) {
    EnsureQtApplication();
    const std::string picture = m_root + "/shirt.png";
    ASSERT_TRUE(SavePicture(picture, CPixelImage(300, 200, RGB(255, 0, 0)), nullptr, PICTURE_PNG, 0));
    CFindFileSheet sheet;
    CBrowseFilePage& page = OpenBrowsePage(sheet, m_root + "/");
    ASSERT_EQ(page.m_list.GetCount(), 2);  // style.gtz without a picture, top.ptn with one
    const auto colour = [](int index) {
        const COLORREF c = GetSysColor(index);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    const QColor window = colour(COLOR_WINDOW), caption = colour(COLOR_ACTIVECAPTION);
    const QColor red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
    // The first paint asks for the picture and shows the ground until it arrives.
    EXPECT_EQ(PaintOwnerDrawItem(page.m_list, 1, QSize(80, 80), 0).pixelColor(40, 30), window);
    EXPECT_TRUE(page.m_list.Thumbnails().IsDecoding(picture));
    WaitForPictures();
    std::vector<int> decodes;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        const QImage image = PaintOwnerDrawItem(page.m_list, 1, QSize(80, 80), selected ? ODS_SELECTED : 0);
        decodes.push_back(page.m_list.Thumbnails().GetDecodeCount());
        const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
        // The box is 76 x 58 at (2, 2): the 3:2 picture 76 x 51 from y = 5.
        EXPECT_EQ(at(40, 4), window);
        EXPECT_EQ(at(40, 5), red);
        EXPECT_EQ(at(40, 55), red);
        EXPECT_EQ(at(40, 56), window);
        EXPECT_EQ(at(2, 30), red);
        EXPECT_EQ(at(77, 30), red);
        EXPECT_EQ(at(1, 30), window);
        EXPECT_EQ(at(78, 30), window);
        EXPECT_EQ(at(40, 61), window);
        EXPECT_EQ(at(1, 70), window);
        EXPECT_EQ(at(2, 62), selected ? caption : window);
        EXPECT_EQ(at(77, 79), selected ? caption : window);
    }
    const QImage none = PaintOwnerDrawItem(page.m_list, 0, QSize(80, 80), 0);
    EXPECT_EQ(none.pixelColor(2, 2), black);
    EXPECT_EQ(none.pixelColor(40, 31), black) << "the middle, where the diagonals cross";
    EXPECT_EQ(none.pixelColor(40, 15), window);
    // Written again, blue, with a later time.
    ASSERT_TRUE(SavePicture(picture, CPixelImage(300, 200, RGB(0, 0, 255)), nullptr, PICTURE_PNG, 0));
    std::filesystem::last_write_time(picture, std::filesystem::last_write_time(picture) + std::chrono::seconds(2));
    PaintOwnerDrawItem(page.m_list, 1, QSize(80, 80), 0);
    WaitForPictures();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PaintOwnerDrawItem(page.m_list, 1, QSize(80, 80), 0).pixelColor(40, 30), blue) << i;
        decodes.push_back(page.m_list.Thumbnails().GetDecodeCount());
    }
    EXPECT_EQ(decodes, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(FindFileTest, AThumbnailRefusedAtThePaintingBoundWritesWhy) {
    // A style whose picture is a small emf past the painting bound showed
    // the cross of a style without a picture: its item writes the reason.
    EnsureQtApplication();
    const std::vector<unsigned char> zigzag = picture_fixture::EmfZigzag(2000, 1000);
    std::ofstream(m_root + "/empty/zigzag.emf", std::ios::binary)
        .write(reinterpret_cast<const char*>(zigzag.data()), static_cast<std::streamsize>(zigzag.size()));
    WriteOldFile(m_root + "/empty/zigzag.ptn", "O-9", "Shirt", "Acme", m_root + "/empty/zigzag.emf", 109);
    CFindFileSheet sheet;
    CBrowseFilePage& page = OpenBrowsePage(sheet, m_root + "/empty/");
    ASSERT_EQ(page.m_list.GetCount(), 1);
    PaintOwnerDrawItem(page.m_list, 0, QSize(160, 120), 0);
    WaitForPictures();
    const QImage image = PaintOwnerDrawItem(page.m_list, 0, QSize(160, 120), 0);
    const std::string refusal = page.m_list.Thumbnails().Refusal(m_root + "/empty/zigzag.emf");
    EXPECT_EQ(refusal, FormatResString(IDS_PICTURE_TOO_MUCH_DRAWING, {std::to_string(kMaxDrawingWork)}));
    EXPECT_NE(image.pixelColor(2, 2), QColor(0, 0, 0)) << "no cross";
    EXPECT_GT(DarkPixels(image.copy(2, 2, 156, 98)), 20);
}

// A folder of styles whose pictures each draw for about a tenth of a second,
// just within the painting bound: the finder decoded them inside its first
// paint, so the dialog answered nothing for the whole folder's time. In the
// dialog itself: the list shown, a key moves the choice and Escape ends the
// finder while pictures are still decoding; each thumbnail shows once it
// has arrived, and a finder closed first drops what it still waited for.
TEST_F(FindFileTest, TheFinderAnswersKeysAndEscapeWhileItsThumbnailsDecode) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    constexpr int kStyles = 8;
    const std::string folder = m_root + "/empty/";
    const std::vector<std::string> pictures = WriteStylesDrawnNearTheBound(folder, kStyles);
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    const auto waiting = [&](const CFindFileSheet& sheet) {
        int n = 0;
        for (const std::string& p : pictures) n += sheet.m_browse.m_list.Thumbnails().IsDecoding(p);
        return n;
    };
    const QColor window = [] {
        const COLORREF c = GetSysColor(COLOR_WINDOW);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }();
    // Which items' thumbnail boxes show something other than the ground.
    const auto drawn = [&](QListWidget* list) {
        const QImage image = list->viewport()->grab().toImage();
        std::vector<bool> rows;
        for (int row = 0; row < list->count(); ++row) {
            const QRect item = list->visualItemRect(list->item(row));
            bool any = false;
            for (int y = item.top() + 2; y < item.bottom() - 20 && !any; ++y)
                for (int x = item.left() + 2; x < item.right() - 2 && !any; ++x) any = image.pixelColor(x, y) != window;
            rows.push_back(any);
        }
        return rows;
    };

    // The list laid out and painted: every thumbnail asked.
    const auto painted = [&](CFindFileSheet& sheet, QListWidget* list) {
        while (sheet.m_browse.m_list.Thumbnails().GetDecodeCount() < kStyles) {
            QApplication::processEvents();
            list->viewport()->repaint();
        }
    };

    g_LastFilePath = folder + "s0.ptn";
    {
        CFindFileSheet sheet;
        sheet.m_browse.m_tree.m_fnDrives = [] { return std::vector<SDrive>{}; };
        std::vector<std::string> events;
        int waitingAtKey = -1, drawnWhileWaiting = 0, rowAtEnd = -1;
        std::vector<bool> drawnAtEnd;
        WhenModal([&](QWidget* view) {
            auto* list = view->findChild<QListWidget*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_LIST));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), kStyles);
            list->setFocus();
            list->setCurrentRow(0);
            painted(sheet, list);
            events.push_back("painted");
            const std::vector<bool> painted = drawn(list);
            for (int row = 0; row < kStyles; ++row)
                drawnWhileWaiting += painted[std::size_t(row)] &&
                                     sheet.m_browse.m_list.Thumbnails().IsDecoding(pictures[std::size_t(row)]);
            QObject::connect(list, &QListWidget::currentRowChanged, [&] {
                events.push_back("key");
                waitingAtKey = waiting(sheet);
            });
            QApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            QTimer::singleShot(0, list, [&, list, view] {
                WaitForPictures();
                events.push_back("every picture");
                list->viewport()->repaint();
                drawnAtEnd = drawn(list);
                rowAtEnd = list->currentRow();
                view->findChild<QPushButton*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_EXIT))->click();
            });
        });
        EXPECT_EQ(sheet.DoModal(), 2);
        EXPECT_EQ(events, (std::vector<std::string>{"painted", "key", "every picture"}));
        EXPECT_GT(waitingAtKey, 0) << "the key waited for the pictures";
        EXPECT_EQ(drawnWhileWaiting, 0) << "the ground until a picture arrives, no cross";
        EXPECT_EQ(drawnAtEnd, std::vector<bool>(kStyles, true));
        EXPECT_EQ(rowAtEnd, 1) << "the key moved the choice";
        EXPECT_EQ(sheet.m_browse.m_list.Thumbnails().GetDecodeCount(), kStyles);
    }
    {
        // Escape at once: the finder ends, and what it waited for is dropped with it.
        auto sheet = std::make_unique<CFindFileSheet>();
        sheet->m_browse.m_tree.m_fnDrives = [] { return std::vector<SDrive>{}; };
        int waitingAtEscape = -1;
        WhenModal([&](QWidget* view) {
            auto* list = view->findChild<QListWidget*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_LIST));
            ASSERT_NE(list, nullptr);
            painted(*sheet, list);
            QObject::connect(qobject_cast<QDialog*>(view), &QDialog::finished,
                             [&] { waitingAtEscape = waiting(*sheet); });
            QApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        EXPECT_EQ(sheet->DoModal(), 2);
        EXPECT_GT(waitingAtEscape, 0);
        sheet.reset();
        EXPECT_EQ(PicturesDecoding(), 0);
        // The picture the worker was on when the finder went is thrown away.
        QApplication::processEvents();
    }
    SetDialogRunner(scripted);
}

// The real finder opened on a folder of files that are cut short: what the
// browse page cannot read as far as it reads is left out of the list, after
// the filter "所有文件" is chosen from its combo box as well.
TEST_F(FindFileTest, TheBrowsePageLeavesOutFilesItCannotRead) {
    EnsureQtApplication();
    RegisterFileFinderViews();
    const std::string folder = m_root + "/empty/";
    const auto write = [&](const std::string& name, std::vector<BYTE> bytes) {
        std::ofstream(folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    WriteOldFile(folder + "good.ptn", "O-1", "Shirt", "Acme", m_root + "/shirt.png", 120);
    std::vector<BYTE> cut = OlderHead(0xB5686E9D, 120, {"O-2", "Shirt", "Acme", "description", "x.png"}, 2);
    cut.resize(cut.size() - 3);
    write("cut.ptn", cut);
    write("empty.ptn", {});
    write("two.ptn", {0x9D, 0x6E});
    write("word.ptn", {0x9D, 0x6E, 0x68, 0xB5, 120});
    // Below version 109 nothing after the version is read.
    write("old.ptn", {0x9D, 0x6E, 0x68, 0xB5, 100, 0, 0, 0});
    write("short.dat", {1, 2, 3});
    write("other.dat", {1, 2, 3, 4});
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    g_LastFilePath = folder + "good.ptn";
    CFindFileSheet sheet;
    sheet.m_browse.m_tree.m_fnDrives = [] { return std::vector<SDrive>{}; };
    std::vector<std::string> atOpening, allFiles;
    int rows = -1;
    WhenModal([&](QWidget* view) {
        atOpening = sheet.m_browse.m_Items;
        auto* filter = view->findChild<QComboBox*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_FILTER));
        ASSERT_NE(filter, nullptr);
        filter->setFocus();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(filter, &end);
        QApplication::processEvents();
        allFiles = sheet.m_browse.m_Items;
        rows = view->findChild<QListWidget*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_LIST))->count();
        view->findChild<QPushButton*>(QStringLiteral("c%1").arg(CBrowseFilePage::IDC_EXIT))->click();
    });
    EXPECT_EQ(sheet.DoModal(), 2);
    SetDialogRunner(scripted);
    EXPECT_EQ(atOpening, (std::vector<std::string>{folder + "good.ptn\n" + m_root + "/shirt.png", folder + "old.ptn\n"}));
    EXPECT_EQ(sheet.m_browse.m_strFilter, "所有文件(*.*)");
    EXPECT_EQ(allFiles, (std::vector<std::string>{folder + "good.ptn\n" + m_root + "/shirt.png", folder + "old.ptn\n",
                                                   folder + "other.dat\n"}));
    EXPECT_EQ(rows, 3);
}

TEST_F(FindFileTest, AnotherFolderDropsTheThumbnailsStillDecoding) {
    EnsureQtApplication();
    const std::vector<std::string> pictures = WriteStylesDrawnNearTheBound(m_root + "/empty/", 3);
    CFindFileSheet sheet;
    CBrowseFilePage& page = OpenBrowsePage(sheet, m_root + "/empty/");
    ASSERT_EQ(page.m_list.GetCount(), 3);
    for (int i = 0; i < 3; ++i) PaintOwnerDrawItem(page.m_list, i, QSize(80, 80), 0);
    EXPECT_EQ(PicturesDecoding(), 3);
    page.m_strCurrentFolder = m_root + "/B/";
    page.OnFilterChanged();
    EXPECT_EQ(PicturesDecoding(), 0);
    for (const std::string& p : pictures) EXPECT_FALSE(page.m_list.Thumbnails().IsDecoding(p)) << p;
    // The picture the worker was on when the folder changed is thrown away.
    QApplication::processEvents();
    EXPECT_EQ(page.m_list.Thumbnails().Refusal(pictures[0]), "");
}

TEST_F(FindFileTest, DriveTreeOpensFoldersLazilyAndDownToTheRememberedOne) {
    CDriveTreeCtrl tree;
    tree.m_fnDrives = [this] {
        return std::vector<SDrive>{{m_root, DRIVE_FIXED}, {m_root + "/empty", DRIVE_FIXED},
                                   {m_root + "/empty", DRIVE_CDROM}, {m_root + "/B", DRIVE_REMOVABLE}};
    };
    ASSERT_EQ(tree.FillDrives(), 4);
    const auto& drives = tree.Children(TVI_ROOT);
    // A fixed disk with folders and a removable or CD drive show a button; an
    // empty fixed disk none.
    EXPECT_TRUE(tree.ItemHasChildren(drives[0].get()));
    EXPECT_FALSE(tree.ItemHasChildren(drives[1].get()));
    EXPECT_TRUE(tree.ItemHasChildren(drives[2].get()));
    EXPECT_TRUE(tree.ItemHasChildren(drives[3].get()));
    EXPECT_EQ(drives[2]->image, CDriveTreeCtrl::IMG_CDROM);

    HTREEITEM root = drives[0].get();
    ASSERT_TRUE(tree.Expand(root, CTreeCtrl::TVE_EXPAND));
    std::vector<std::string> names;
    for (const auto& c : tree.Children(root)) names.push_back(c->text);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "empty"}));  // the link is no folder here
    HTREEITEM b = tree.FindPath({m_root, "B"});
    EXPECT_EQ(tree.GetItemPath(b), m_root + "/B");
    // B has no sub-folder: no button, and opening it is refused.
    EXPECT_FALSE(tree.ItemHasChildren(b));
    EXPECT_FALSE(tree.Expand(b, CTreeCtrl::TVE_EXPAND));
    // Closing and opening again reads the folders anew.
    std::filesystem::create_directory(m_root + "/C");
    tree.Expand(root, CTreeCtrl::TVE_COLLAPSE);
    EXPECT_EQ(tree.Children(root).size(), 1u);  // the placeholder
    tree.Expand(root, CTreeCtrl::TVE_EXPAND);
    EXPECT_NE(tree.FindPath({m_root, "C"}), nullptr);

    // Remembered two levels down with a trailing '/': selected and opened.
    CDriveTreeCtrl remembered;
    remembered.m_fnDrives = [this] { return std::vector<SDrive>{{m_root, DRIVE_FIXED}}; };
    remembered.m_strRememberedPath = m_root + "/A/A1/";
    remembered.FillDrives();
    HTREEITEM a = remembered.FindPath({m_root, "A"});
    HTREEITEM a1 = remembered.FindPath({m_root, "A", "A1"});
    ASSERT_NE(a1, nullptr);
    EXPECT_TRUE(remembered.IsExpanded(a));
    EXPECT_EQ(remembered.GetSelectedItem(), a1);
    // Without the '/': its parent selected and opened.
    CDriveTreeCtrl parent;
    parent.m_fnDrives = remembered.m_fnDrives;
    parent.m_strRememberedPath = m_root + "/A/A1";
    parent.FillDrives();
    EXPECT_EQ(parent.GetSelectedItem(), parent.FindPath({m_root, "A"}));
}

TEST(FolderListTest, SortedIgnoringCaseWildcardsAndMountTables) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("vl-list-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir + "/sub");
    for (const char* name : {"b.GTZ", "A.gtz", "c.txt", "noext"}) std::ofstream(dir + "/" + name) << "x";
    std::vector<SFolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir, "*.gtz", &entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A.gtz");
    EXPECT_EQ(entries[1].name, "b.GTZ");
    ASSERT_TRUE(ListFolder(dir, "*.*", &entries));
    EXPECT_EQ(entries.size(), 5u);  // "*.*" takes names without a dot too
    EXPECT_TRUE(entries[4].folder);
    EXPECT_FALSE(ListFolder(dir + "/missing", "*", &entries));
    // /proc is listed as empty.
    ASSERT_TRUE(ListFolder("/proc", "*", &entries));
    EXPECT_TRUE(entries.empty());
    std::filesystem::remove_all(dir);

    const std::string table =
        "22 1 0:21 / /proc rw - proc proc rw\n"
        "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "30 25 8:17 / /media/me/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
        "31 25 0:50 / /mnt/share rw - cifs //server/share rw\n"
        "32 25 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
        "33 25 0:30 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "34 25 0:31 / /scratch rw - tmpfs tmpfs rw\n";
    const std::vector<SDrive> drives = ParseMountTable(table);
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].root, "/media/me/USB STICK");
    EXPECT_EQ(drives[0].kind, DRIVE_REMOVABLE);
    EXPECT_EQ(drives[1].kind, DRIVE_REMOTE);
    EXPECT_EQ(drives[2].kind, DRIVE_CDROM);
    EXPECT_EQ(drives[3].kind, DRIVE_RAMDISK);
}

TEST_F(FindFileTest, FilteredFolderBrowserEnablesOkForMatchingFolders) {
    const struct {
        const char* filter;
        const char* folder;
        bool ok;
    } cases[] = {
        {"*.*", "/empty", true},  // every readable folder, even an empty one
        {"", "/empty", true},     // no filter is "*.*"
        {"*.ptn", "/B", true},
        {"*.PTN", "/B", true},  // letter case ignored
        {"*.gtz", "/B", false},
        {"*.*", "/missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " in " + c.folder);
        CFilteredFolderBrowser browser(m_root, CFolderBrowser::kOnlyFileSystemFolders, nullptr, c.filter);
        browser.OnSelChanged(m_root + c.folder);
        EXPECT_EQ(browser.IsOkEnabled(), c.ok);
        EXPECT_EQ(browser.GetPath(), m_root + c.folder + "/");
    }
}

TEST_F(FindFileTest, AThumbnailStillDecodingWhenTheFolderChangesIsStoppedAndTheNextFolderShows) {
    // A hostile picture held the one decoding worker for hours and every
    // later thumbnail stayed empty. A decode that only ends when stopped
    // stands for it: the folder changed, it is stopped and the next folder's
    // thumbnail comes, through the file finder's list.
    EnsureQtApplication();
    const std::string slow = m_root + "/empty/slow.wmf", red = m_root + "/B/red.png";
    const std::vector<unsigned char> bytes = picture_fixture::WmfPastThePicture(0x041B, 32000);
    std::ofstream(slow, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(red)));
    WriteOldFile(m_root + "/empty/s.ptn", "O", "Shirt", "Acme", slow, 109);
    WriteOldFile(m_root + "/B/r.ptn", "O", "Coat", "Acme", red, 109);
    const CUnendingPicture unending(slow);
    CFindFileSheet sheet;
    CBrowseFilePage& page = OpenBrowsePage(sheet, m_root + "/empty/");
    ASSERT_EQ(page.m_list.GetCount(), 1);
    PaintOwnerDrawItem(page.m_list, 0, QSize(80, 80), 0);
    unending.WaitUntilStarted(1);
    page.m_strCurrentFolder = m_root + "/B/";
    page.OnFilterChanged();
    for (int i = 0; i < page.m_list.GetCount(); ++i) PaintOwnerDrawItem(page.m_list, i, QSize(80, 80), 0);
    WaitForPictures();
    EXPECT_FALSE(page.m_list.Thumbnails().IsDecoding(red));
    int shown = 0;
    for (int i = 0; i < page.m_list.GetCount(); ++i)
        shown += PaintOwnerDrawItem(page.m_list, i, QSize(80, 80), 0).pixelColor(40, 30) == QColor(Qt::red);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(unending.Stopped(), 1);
}
