// The craft picture library chooser on the offscreen platform: it opens on
// the last library's folder with its libraries as thumbnails, the filter box
// lists every file, a right click on a thumbnail renames its file through
// the file-name dialog, and OK gives the chosen file.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/file/CraftLibraryFile.h"
#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/details/CraftPictureLibDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Runs the real Qt views of the chooser and of its nested file-name dialog over a temporary
// folder, with the texts coming from a string table local to the fixture. Set-up installs the Qt
// runner and registers the views, and tear-down puts the former runner back and deletes the
// folder. The test queues its steps before the blocking modal call, stores what it sees in locals,
// and compares them once the dialog has closed.
class CraftPictureLibView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        // mkdtemp replaces the six X characters inside this string, so afterwards the pattern
        // holds the name of the folder it created.
        std::string pattern = (fs::temp_directory_path() / "vl-piclib-view-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The trailing slash lets file names be appended directly, as in m_root + "a.tlb".
        m_root = pattern + "/";
        CCraftLibrary lib;
        lib.previews = {{{10, 10}, {50, 50}}};
        const std::vector<BYTE> bytes = WriteCraftLibrary(lib);
        // Each stream is a temporary, closed at the end of its statement, so the bytes are on disk
        // before a dialog lists the folder.
        for (const char* name : {"a.tlb", "b.tlb"})
            std::ofstream(m_root + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
        std::ofstream(m_root + "notes.txt") << "x";
    }
    void TearDown() override {
        // Done before the members are destroyed, so the global runner never points at a dead
        // m_runner.
        SetDialogRunner(m_previous);
        fs::remove_all(m_root);
    }
    // Sends the events to the viewport, because visualItemRect gives viewport coordinates and the
    // viewport is the widget that gets an item view's mouse input.
    static void RightClick(QListWidget* list, int row) {
        const QPointF at = list->visualItemRect(list->item(row)).center();
        const QPointF global = list->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }

    CStringTable m_texts{{IDS_CRAFT_LIBRARY_FILTERS, "Craft picture libraries (*.tlb)|*.tlb|All Files (*.*)|*.*|"},
                         {IDS_CRAFT_PICTURE_LIB_CAPTION, "Craft picture library"},
                         {IDS_FILE_NAME_CAPTION, "File name"},
                         {IDS_FILE_NAME_OK, "OK"},
                         {IDS_FILE_NAME_CANCEL, "Cancel"}};
    // Declared after m_texts, which it points to, so it is destroyed first.
    CStringSourceScope m_scope{&m_texts};
    std::string m_root;
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

TEST_F(CraftPictureLibView, ThumbnailsFilterRenameAndChoose) {
    CCraftPictureLibDlg dlg;
    dlg.m_strResultPath = m_root + "a.tlb";
    QString title, nameTitle, startName, okText;
    int listed = 0, everything = 0, filters = 0;
    QSize itemSize;
    // Queued before DoModal, which does not return until the dialog ends. An ASSERT in here leaves
    // only the lambda, not the test.
    WhenModal([&](QWidget* view) {
        title = view->windowTitle();
        auto* list = DialogControl<QListWidget>(view, CCraftPictureLibDlg::IDC_LIST);
        auto* filter = DialogControl<QComboBox>(view, CCraftPictureLibDlg::IDC_FILTER);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(filter, nullptr);
        listed = list->count();
        itemSize = list->visualItemRect(list->item(0)).size();
        filters = filter->count();
        filter->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        emit filter->activated(1);
        everything = list->count();
        // Looked up after the filter change, since the paths are listed anew. A missing path gives
        // the size of m_Paths, 3 for three files, which the check below rejects.
        const int row = static_cast<int>(std::find(dlg.m_Paths.begin(), dlg.m_Paths.end(), m_root + "b.tlb") -
                                         dlg.m_Paths.begin());
        ASSERT_LT(row, list->count());
        WhenModal([&](QWidget* names) {
            nameTitle = names->windowTitle();
            auto* edit = DialogControl<QLineEdit>(names, IDC_FILE_NAME);
            ASSERT_NE(edit, nullptr);
            startName = edit->text();
            okText = DialogControl<QPushButton>(names, IDOK)->text();
            TypeInto(edit, "logo");
            DialogControl<QPushButton>(names, IDOK)->click();
        });
        RightClick(list, row);
        // The file-name dialog comes up once the release is handled.
        QApplication::processEvents();
        // The renamed file keeps its row, so the same index now chooses logo.tlb.
        list->setCurrentRow(row);
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title, "Craft picture library");
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(itemSize, QSize(80, 80));
    EXPECT_EQ(filters, 2);
    // The two libraries and notes.txt, which the first filter left out.
    EXPECT_EQ(everything, 3);
    EXPECT_EQ(nameTitle, "File name");
    EXPECT_EQ(startName, "b");
    EXPECT_EQ(okText, "OK");
    EXPECT_TRUE(fs::is_regular_file(m_root + "logo.tlb"));
    EXPECT_FALSE(fs::exists(m_root + "b.tlb"));
    EXPECT_EQ(dlg.m_strResultPath, m_root + "logo.tlb");
}

}  // namespace
