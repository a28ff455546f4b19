// The picture and template preview windows on offscreen Qt: the picture's
// format by its file name, a picture fitted into the window, a template fitted
// and drawn, a second template replacing the first, and a template file that
// cannot be opened reported while the one shown stays.
#include "widgets/PreviewWindows.h"

#include "template/TksWriter.h"
#include "common/FileWriters.h"
#include "data/PictureFormatWriters.h"
#include "common/QtTestApp.h"
#include "platform/PictureDecoder.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/Settings.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class PreviewWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        SetTemplateDefaults();
        m_dir = std::filesystem::temp_directory_path() /
                ("vl-preview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A 40 x 40 red png in the test's folder (empty if it could not be written).
    std::string RedPicture() const {
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        const std::string path = (m_dir / "red.png").string();
        return red.save(QString::fromStdString(path)) ? path : std::string();
    }

    std::filesystem::path m_dir;
};

// A template of one line between two points, the second at (w, h).
std::vector<BYTE> LineTemplate(int w, int h) {
    CTksFile f;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(w, h);
    f.Line(a, b);
    return f.Bytes();
}

TEST_F(PreviewWindowsTest, PictureTypesFollowTheFilesOwnExtension) {
    const struct {
        const char* path;
        int type;
    } rows[] = {{"A.JPG", 3},  {"a.jpeg", 3},       {"a.tif", 6},         {"a.ppm", 14},
                {"a.doc", 0},  {"", -1},            {"my.folder/coat", 0}, {"my.folder/coat.png", 4},
                {"coat.", 0}};
    for (const auto& r : rows) EXPECT_EQ(CPicturePreviewWnd::GetPictureType(r.path), r.type) << r.path;
}

TEST_F(PreviewWindowsTest, APictureFitsTheWindowCentred) {
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const std::string path = (m_dir / "wide.png").string();
    ASSERT_TRUE(wide.save(QString::fromStdString(path)));
    CPicturePreviewWnd window;
    window.resize(100, 100);
    window.LoadPicture(path);
    // Decoded off the window's thread: white until it arrives.
    EXPECT_TRUE(window.IsDecoding());
    EXPECT_EQ(window.grab().toImage().pixelColor(50, 50), QColor(Qt::white));
    WaitForPictures();
    EXPECT_FALSE(window.IsDecoding());
    ASSERT_TRUE(window.GetPicture() && window.GetPicture()->IsValid());
    // Twice as wide as the window, as tall: the full width, half the height.
    EXPECT_EQ(window.GetPictureRect(100, 100), CRect(0, 25, 100, 75));
    QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(Qt::white));
    // Nothing to load, or nothing in the file: white.
    window.LoadPicture("");
    EXPECT_EQ(window.GetPicture(), nullptr);
    window.LoadPicture(Write("broken.png", {1, 2, 3}));
    WaitForPictures();
    EXPECT_FALSE(window.GetPicture()->IsValid());
    EXPECT_TRUE(window.GetPictureRect(100, 100).IsRectEmpty());
}

TEST_F(PreviewWindowsTest, APictureStillDecodingIsDroppedWithItsWindowOrTheNextPicture) {
    const std::string first = RedPicture();
    ASSERT_FALSE(first.empty());
    const std::string zigzag = Write("zigzag.emf", picture_fixture::EmfZigzag(2000, 1000));
    {
        auto window = std::make_unique<CPicturePreviewWnd>();
        window->LoadPicture(zigzag);
        window.reset();  // closed while it decodes
        EXPECT_EQ(PicturesDecoding(), 0);
    }
    CPicturePreviewWnd window;
    window.resize(100, 100);
    window.LoadPicture(zigzag);
    window.LoadPicture(first);  // chosen again before the first arrived
    WaitForPictures();
    ASSERT_NE(window.GetPicture(), nullptr);
    EXPECT_EQ(window.GetPicture()->GetWidth(), 40);
    // The dropped picture never comes after it.
    window.LoadPicture(zigzag);
    window.LoadPicture("");
    WaitForPictures();
    EXPECT_EQ(window.GetPicture(), nullptr);
    EXPECT_EQ(window.grab().toImage().pixelColor(50, 50), QColor(Qt::white));
}

TEST_F(PreviewWindowsTest, APictureDroppedWhileItDecodesIsStoppedAndTheNextOneComes) {
    // A 126-byte wmf held the one decoding worker for hours: every later
    // preview stayed empty and the program ran on at full load after its
    // window closed. A decode that only ends when it is stopped stands for
    // such a picture here: chosen again, or its window closed, it is stopped
    // and the next picture comes, through the preview window.
    const std::string next = RedPicture();
    ASSERT_FALSE(next.empty());
    const std::string slow = Write("slow.wmf", picture_fixture::WmfPastThePicture(0x041B, 32000));
    const CUnendingPicture unending(slow);
    const struct {
        const char* how;
        bool close;
    } ways[] = {{"another picture chosen", false}, {"the window closed", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int before = unending.Started();
        auto window = std::make_unique<CPicturePreviewWnd>();
        window->resize(100, 100);
        window->LoadPicture(slow);
        unending.WaitUntilStarted(before + 1);
        if (way.close) {
            window.reset();
            window = std::make_unique<CPicturePreviewWnd>();
            window->resize(100, 100);
        }
        window->LoadPicture(next);
        WaitForPictures();
        ASSERT_NE(window->GetPicture(), nullptr);
        EXPECT_EQ(window->GetPicture()->GetWidth(), 40);
        EXPECT_EQ(window->grab().toImage().pixelColor(50, 50), QColor(Qt::red));
        EXPECT_EQ(unending.Stopped(), unending.Started());
    }
}

TEST_F(PreviewWindowsTest, TheProgramsEndStopsAPictureStillDecoding) {
    // After its window closed the program stayed at full load on a picture
    // it no longer showed. Leaving the event loop, as the program's end
    // does, stops the picture the worker decodes; one asked afterwards still
    // comes.
    const std::string next = RedPicture();
    ASSERT_FALSE(next.empty());
    const std::string slow = Write("slow.wmf", picture_fixture::WmfPastThePicture(0x041B, 32000));
    const CUnendingPicture unending(slow);
    auto window = std::make_unique<CPicturePreviewWnd>();
    window->LoadPicture(slow);
    unending.WaitUntilStarted(1);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(unending.Stopped(), 1);
    window.reset();
    CPicturePreviewWnd after;
    after.LoadPicture(next);
    WaitForPictures();
    ASSERT_NE(after.GetPicture(), nullptr);
    EXPECT_EQ(after.GetPicture()->GetWidth(), 40);
}

TEST_F(PreviewWindowsTest, ADrawingRefusedAtThePaintingBoundIsShownAsItsReason) {
    // A small emf of edges zigzagging over the picture showed white: the
    // window writes why in its place, in the text colour (the reason's text
    // as the language file has it).
    struct CReason : CStringSource {
        std::string text = "This drawing asks for more painting than a picture may (more than %1 pixels).";
        const std::string* FindString(UINT id) const override {
            return id == IDS_PICTURE_TOO_MUCH_DRAWING ? &text : nullptr;
        }
    } reason;
    const CStringSource* previous = SetStringSource(&reason);
    CPicturePreviewWnd window;
    window.resize(200, 150);
    window.LoadPicture(Write("zigzag.emf", picture_fixture::EmfZigzag(2000, 1000)));
    WaitForPictures();
    EXPECT_FALSE(window.GetPicture()->IsValid());
    const QImage shown = window.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    // Other refusals keep the ground.
    window.LoadPicture(Write("broken.png", {1, 2, 3}));
    WaitForPictures();
    EXPECT_EQ(window.grab().toImage().pixelColor(100, 75), QColor(Qt::white));
    SetStringSource(previous);
}

TEST_F(PreviewWindowsTest, TemplatesFitReplaceAndStayWhenAFileCannotBeOpened) {
    CTemplatePreviewWnd window;
    window.resize(120, 120);
    // 8 x 6 units: too small to fit, the view stays as it was.
    const CViewTransform before = window.GetView();
    ASSERT_EQ(window.LoadTemplate(Write("small.tks", LineTemplate(8, 6))), TRUE);
    EXPECT_EQ(window.GetView().Scale(), before.Scale());
    EXPECT_EQ(window.GetView().Origin(), before.Origin());

    ASSERT_EQ(window.LoadTemplate(Write("big.tks", LineTemplate(1000, 500))), TRUE);
    const CTplStyle* shown = window.GetTemplate();
    ASSERT_NE(shown, nullptr);
    // 1,000 units into 100 pixels inside the margins; the middle in the middle.
    EXPECT_NEAR(window.GetView().Scale(), 10.0, 0.2);
    EXPECT_EQ(window.GetView().ModelToScreen(CPoint(500, 250)), CPoint(60, 60));
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    window.PaintInto(image);
    // The line in its own colour through the middle.
    EXPECT_NE(image.pixelColor(60, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::white));

    CRecordingReporter reporter;
    EXPECT_EQ(window.LoadTemplate((m_dir / "missing.tks").string()), TRUE);
    EXPECT_EQ(window.GetTemplate(), shown);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_NE(reporter.Last().text.find("missing.tks"), std::string::npos);

    // A file the reader refuses leaves none.
    EXPECT_EQ(window.LoadTemplate(Write("not.tks", {1, 2, 3, 4})), FALSE);
    EXPECT_EQ(window.GetTemplate(), nullptr);
    window.SetSize(2);
    EXPECT_EQ(window.GetSize(), 2);
}

// Into the folder given to --write-files, the template VL_PREVIEW_TEMPLATE
// names in the preview at its base size and at its last size, saved as pictures to look at.
VL_FILE_WRITER_F(PreviewWindowsTest, WritePreviewPictures) {
    const char* path = std::getenv("VL_PREVIEW_TEMPLATE");
    ASSERT_NE(path, nullptr) << "VL_PREVIEW_TEMPLATE names no template";
    CTemplatePreviewWnd window;
    window.resize(480, 360);
    ASSERT_EQ(window.LoadTemplate(path), TRUE);
    const int base = window.GetTemplate()->GetBaseSizeIndex();
    const int last = window.GetTemplate()->GetSizeCount() - 1;
    for (const int size : {base, last}) {
        window.SetSize(size);
        window.grab().save(QString::fromStdString(std::string(dir) + "/template-preview-size" + std::to_string(size) +
                                                  ".png"));
    }
}

}  // namespace
