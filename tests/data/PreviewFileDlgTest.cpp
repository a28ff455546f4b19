// The preview panels of the open dialogs: what a selection, the check box,
// a folder change and the finder do, and (in the dialog itself) a picture
// that asks more painting than a picture may.
#include "data/ui/FileChooser.h"
#include "data/ui/PreviewFileDlg.h"

#include "PictureFiles.h"
#include "ShownPicture.h"
#include "PictureFormatWriters.h"
#include "common/FileDialogColumns.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/PictureDecoder.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class PreviewFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("vl-preview-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(TwoColourImage(20, 10).save(QString::fromStdString(Path("front.png"))));
        CGStyle style;
        style.SetDescription("夏季长裙");
        CPreviewList preview;
        CPreviewLine line;
        line.m_crColor = RGB(0, 0, 255);
        line.m_points.AddTail(CPoint(1, 1));
        line.m_points.AddTail(CPoint(30, 30));
        preview.AddTail(line);
        style.SetPreview(RGB(250, 250, 250), preview);
        Save(style, "vector.gtz");
        style.SetPictureFile(Path("front.png"));
        style.SetDescription("with a picture");
        Save(style, "picture.gtz");
        WriteBytes(Path("notes.txt"), {'h', 'e', 'l', 'l', 'o'});
        m_dlg.m_fnDescriptionChanged = [this] { ++m_nDescriptionCalls; };
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void Save(CGStyle& style, const std::string& name) {
        const std::vector<BYTE> bytes = WriteStyleBytes(style, 1);
        WriteBytes(Path(name), std::vector<char>(bytes.begin(), bytes.end()));
    }
    // What the panel shows: "picture", "vector" or "cross".
    std::string Shown() const {
        if (m_dlg.m_wndPreview.HasPicture()) return "picture";
        return m_dlg.m_wndPreview.GetRecords().empty() ? "cross" : "vector";
    }

    std::filesystem::path m_dir;
    CPreviewFileDlg m_dlg;
    int m_nDescriptionCalls = 0;
};

}  // namespace

TEST_F(PreviewFileDlgTest, SelectionShowsPictureOrVectorPreviewWithTheDescription) {
    const struct {
        const char* file;
        const char* shown;
        const char* description;
    } cases[] = {
        {"picture.gtz", "picture", "with a picture"},
        {"vector.gtz", "vector", "夏季长裙"},
        {"notes.txt", "cross", ""},
        {"missing.gtz", "cross", ""},
        {"", "cross", ""},
    };
    m_dlg.OnInitDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_dlg.OnSelectionChanged(*c.file ? Path(c.file) : std::string());
        WaitForPictures();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(m_dlg.m_strDescription, c.description);
    }
    EXPECT_GT(m_nDescriptionCalls, 0);
    m_dlg.OnSelectionChanged(Path("picture.gtz"));
    EXPECT_EQ(m_dlg.GetChosenPath(), Path("picture.gtz"));
    // Another folder clears the picture.
    m_dlg.OnFolderChanged();
    EXPECT_EQ(Shown(), "cross");
}

TEST_F(PreviewFileDlgTest, CheckBoxOffAndOnShowsTheFileSelectedThen) {
    m_dlg.OnSelectionChanged(Path("picture.gtz"));
    m_dlg.OnPreviewCheck();
    EXPECT_EQ(m_dlg.m_bPreview, 0);
    EXPECT_EQ(Shown(), "cross");
    // While off, selections are followed but not shown.
    m_dlg.OnSelectionChanged(Path("vector.gtz"));
    EXPECT_EQ(Shown(), "cross");
    m_dlg.OnPreviewCheck();
    EXPECT_EQ(m_dlg.m_bPreview, 1);
    EXPECT_EQ(Shown(), "vector");
}

TEST_F(PreviewFileDlgTest, AFileFromTheFinderIsTheChoiceAndEndsTheDialog) {
    int ended = 0;
    m_dlg.m_fnEndOK = [&] { ++ended; };
    m_dlg.OnSelectionChanged(Path("vector.gtz"));
    // The finder closed without a file: nothing changes.
    m_dlg.m_fnRunFinder = [] { return std::string(); };
    m_dlg.OnFindFile();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(m_dlg.m_bFound, 0);
    EXPECT_EQ(m_dlg.GetChosenPath(), Path("vector.gtz"));

    m_dlg.m_fnRunFinder = [this] { return Path("picture.gtz"); };
    m_dlg.OnFindFile();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(m_dlg.m_bFound, 1);
    // The dialog's own selection no longer counts.
    m_dlg.OnSelectionChanged(Path("notes.txt"));
    EXPECT_EQ(m_dlg.GetChosenPath(), Path("picture.gtz"));
}

TEST_F(PreviewFileDlgTest, ImageDialogShowsTheSelectedPicture) {
    CPreviewImageFileDlg dlg;
    dlg.OnSelectionChanged(Path("front.png"));
    WaitForPictures();
    EXPECT_TRUE(dlg.m_wndPreview.HasPicture());
    EXPECT_EQ(dlg.m_wndPreview.GetPicture()->GetWidth(), 20);
    dlg.OnFolderChanged();
    EXPECT_FALSE(dlg.m_wndPreview.HasPicture());
    dlg.OnSelectionChanged(Path("picture.gtz"));  // not a picture: the ground only
    WaitForPictures();
    EXPECT_EQ(dlg.m_wndPreview.GetPicture()->GetWidth(), 0);
}

TEST_F(PreviewFileDlgTest, ADrawingPastThePaintingBoundLeavesTheOpenDialogAnswering) {
    // Selecting a style whose picture is a small metafile of full-picture
    // shapes under a picture-wide pen held File > Open's dialog for minutes
    // (the wmf), or seconds (the emf). In the dialog itself, started on such a
    // style and on such a picture (the picture choice's panel): the preview
    // stops at the bound and writes why where the picture would be, and
    // the dialog's own loop runs on to the Cancel. A 40 kB emf polygon
    // zigzagging over the picture held it for 205 s.
    const struct {
        const char* picture;
        std::vector<unsigned char> bytes;
    } cases[] = {{"wide-pen-ellipses.wmf", picture_fixture::WmfWidePenEllipses(4000)},
                 {"full-frame-shapes.emf", picture_fixture::EmfFullFrameShapes(4000)},
                 {"zigzag.emf", picture_fixture::EmfZigzag(10'000, 4000)}};
    EnsureQtApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        WriteBytes(Path(c.picture), std::vector<char>(c.bytes.begin(), c.bytes.end()));
        CGStyle style;
        style.SetPictureFile(Path(c.picture));
        style.SetDescription("drawn");
        Save(style, "drawn.gtz");
        CPreviewFileDlg designPanel;
        CPreviewImageFileDlg picturePanel;
        const std::pair<CPreviewFileDlg*, std::string> opens[] = {{&designPanel, Path("drawn.gtz")},
                                                                  {&picturePanel, Path(c.picture)}};
        for (const auto& [panel, start] : opens) {
            SCOPED_TRACE(start);
            bool answered = false;
            int written = 0;
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                        answered = true;
                        // The preview writes why it shows no picture, once it has arrived.
                        WaitForPictures();
                        if (auto* preview = dialog->findChild<QWidget*>(
                                QStringLiteral("c%1").arg(CPreviewFileDlg::IDC_PREVIEW_PICTURE)))
                            written = DarkPixels(preview->grab().toImage());
                        dialog->reject();
                    }
            });
            EXPECT_EQ(RunQtPreviewFileDlg(nullptr, *panel, std::string(), start, "All files (*.*)|*.*||"), "");
            EXPECT_TRUE(answered);
            EXPECT_GT(written, 20);
            const CPictureFile* shown = panel->m_wndPreview.GetPicture();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetWidth(), 0);
            EXPECT_EQ(shown->GetResult().messageId, IDS_PICTURE_TOO_MUCH_DRAWING);
            EXPECT_LE(shown->GetDrawingWork(), kMaxDrawingWork);
        }
        EXPECT_EQ(designPanel.m_strDescription, "drawn");
        // The next selection shows its picture.
        designPanel.OnSelectionChanged(Path("picture.gtz"));
        WaitForPictures();
        EXPECT_EQ(designPanel.m_wndPreview.GetPicture()->GetWidth(), 20);
    }
}

TEST_F(PreviewFileDlgTest, AStyleWhoseWmfPictureOnceEndedTheProgramShowsItInTheOpenDialog) {
    // A style whose picture is a wmf holding one POLYPOLYGON of 14,000 small
    // triangles (or two rings of 32,767 points) ended the program when File >
    // Open's preview drew it, losing the open, unsaved design. In the dialog
    // itself, started on such a style, the preview shows the picture and the
    // dialog's own loop runs on to the Cancel.
    EnsureQtApplication();
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int x, y;  // a red pixel: inside a triangle, between the rings
    } cases[] = {{"rings.wmf", picture_fixture::WmfRings(14000, 3), 2, 1},
                 {"circles.wmf", picture_fixture::WmfRings(2, 32767), 888, 480}};
    for (const auto& [name, bytes, x, y] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(Path(name), std::vector<char>(bytes.begin(), bytes.end()));
        CGStyle style;
        style.SetPictureFile(Path(name));
        style.SetDescription("rings");
        Save(style, "rings.gtz");
        CPreviewFileDlg panel;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    answered = true;
                    WaitForPictures();
                    dialog->reject();
                }
        });
        EXPECT_EQ(RunQtPreviewFileDlg(nullptr, panel, std::string(), Path("rings.gtz"), "All files (*.*)|*.*||"), "");
        EXPECT_TRUE(answered);
        EXPECT_EQ(panel.m_strDescription, "rings");
        const CPictureFile* shown = panel.m_wndPreview.GetPicture();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsValid()) << shown->GetResult().messageId;
        EXPECT_EQ(shown->GetWidth(), 960);
        EXPECT_EQ(shown->Pixels().GetPixel(x, y), RGB(255, 0, 0));
    }
}

// The file dialogs' detail columns: size, type and date as wide as their
// titles and the entries of the folder (a long name beside them), the name
// column keeping room, in the plain open dialog and in the one with the
// style preview.
TEST_F(PreviewFileDlgTest, TheFileDialogsShowSizeTypeAndDateWhole) {
    EnsureQtApplication();
    WriteBytes(Path(std::string(60, 'n') + ".gtz"), std::vector<char>(123456, 'x'));
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "with the preview" : "plain");
        bool ok = false;
        std::string why = "no dialog";
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    // The folder's entries come from the model's thread.
                    QDeadlineTimer patience(10000);
                    while (!(ok = FileDialogColumnsWhole(dialog, &why)) && !patience.hasExpired())
                        QApplication::processEvents(QEventLoop::AllEvents, 20);
                    dialog->reject();
                }
        });
        CPreviewFileDlg panel;
        if (preview)
            RunQtPreviewFileDlg(nullptr, panel, std::string(), m_dir.string() + "/", "All files (*.*)|*.*||");
        else
            GetFileChooser().ChooseOpenFile(nullptr, m_dir.string() + "/", "All files (*.*)|*.*||");
        EXPECT_TRUE(ok) << why;
    }
}

// An open dialog started on "folder/*.jpg" shows the pattern in its name box,
// lists its filter up to the "||" that ends it, and opens the .jpg file of a
// name typed without its extension.
TEST_F(PreviewFileDlgTest, AnOpenDialogStartedOnAPatternOpensATypedNameOfItsKind) {
    EnsureQtApplication();
    WriteBytes(Path("front.jpg"), std::vector<char>(10, 'x'));
    std::string offered;
    QStringList filters;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        offered = name->text().toStdString();
        filters = dialog->nameFilters();
        TypeInto(name, "front");
        QApplication::postEvent(name, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    });
    const std::vector<std::string> chosen =
        GetFileChooser().ChooseOpenFiles(nullptr, Path("*.jpg"), "JPEG (*.jpg)|*.jpg||Bitmaps (*.bmp)|*.bmp|");
    EXPECT_EQ(offered, "*.jpg");
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters.front().startsWith(QStringLiteral("JPEG (*.jpg)"))) << filters.front().toStdString();
    EXPECT_EQ(chosen, std::vector<std::string>{Path("front.jpg")});
}

TEST_F(PreviewFileDlgTest, TheOpenDialogTakesCancelWhileThePreviewDecodes) {
    // A style whose picture draws for about a tenth of a second, just within
    // the painting bound, was previewed on the dialog's thread, which took no
    // key meanwhile. In the dialog itself: the style's name typed, then
    // Escape; the dialog ends while the picture still decodes, and the panel,
    // which still shows that style, gets it afterwards. A panel gone first
    // drops its picture.
    EnsureQtApplication();
    const std::vector<unsigned char> drawing = picture_fixture::EmfZigzag(350, 1000);
    WriteBytes(Path("near.emf"), std::vector<char>(drawing.begin(), drawing.end()));
    CGStyle style;
    style.SetPictureFile(Path("near.emf"));
    style.SetDescription("near the bound");
    Save(style, "near.gtz");
    CPreviewFileDlg panel;
    std::vector<std::string> events;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                QObject::connect(dialog, &QDialog::finished, [&] {
                    events.push_back(panel.m_wndPreview.IsDecoding() ? "ended, decoding" : "ended");
                });
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                TypeInto(name, "near.gtz");
                QApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
    });
    EXPECT_EQ(RunQtPreviewFileDlg(nullptr, panel, std::string(), m_dir.string() + "/", "All files (*.*)|*.*||"), "");
    events.push_back(panel.m_wndPreview.HasPicture() ? "picture" : "no picture yet");
    WaitForPictures();
    events.push_back(panel.m_wndPreview.HasPicture() ? "picture" : "no picture");
    EXPECT_EQ(events, (std::vector<std::string>{"ended, decoding", "no picture yet", "picture"}));
    EXPECT_EQ(panel.m_strSelected, Path("near.gtz"));
    EXPECT_EQ(panel.m_strDescription, "near the bound");
    ASSERT_NE(panel.m_wndPreview.GetPicture(), nullptr);
    EXPECT_EQ(panel.m_wndPreview.GetPicture()->GetWidth(), 1000);
    {
        CPreviewFileDlg gone;
        gone.OnSelectionChanged(Path("near.gtz"));
        EXPECT_TRUE(gone.m_wndPreview.IsDecoding());
    }
    EXPECT_EQ(PicturesDecoding(), 0);
    QApplication::processEvents();
}
