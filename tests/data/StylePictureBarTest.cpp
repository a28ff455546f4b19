// The style picture bar's sizing through its window: the cursor over its
// right edge, bottom edge and corner zones, drags of each that move only that
// side, the 12 and 16 pixel limits below which no drag narrows or flattens
// it, the pointer put back on the edge past a limit, and the picture window
// kept 6 pixels in from the left and 8 from the top, 12 narrower and 16 lower;
// the bar grown to show a refused picture's reason whole.
#include "data/ui/StylePictureBar.h"

#include "common/QtTestApp.h"
#include "data/PictureFiles.h"
#include "data/PictureFormatWriters.h"
#include "platform/Picture.h"
#include "platform/QtPainterDC.h"
#include "platform/SysColors.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint local) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Moves with the button held, at a point given in the bar's coordinates when
// the drag began (the bar itself keeps its size until the release).
void DragTo(QWidget* w, QPoint origin, QPoint local) {
    const QPoint global = origin + local;
    QMouseEvent event(QEvent::MouseMove, QPointF(w->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

struct StylePictureBarTest : ::testing::Test {
    void SetUp() override {
        EnsureQtApplication();
        bar = std::make_unique<CStylePictureBarWnd>(nullptr);
        bar->move(100, 100);
        bar->show();
        QApplication::processEvents();
    }
    QRect Picture() const { return bar->PictureView()->geometry(); }
    std::unique_ptr<CStylePictureBarWnd> bar;
};

TEST_F(StylePictureBarTest, TheCursorShowsTheZoneUnderIt) {
    ASSERT_EQ(bar->size(), QSize(86, 108));
    const struct { QPoint at; Qt::CursorShape shape; } rows[] = {
        {{84, 50}, Qt::SizeHorCursor},  {{40, 106}, Qt::SizeVerCursor}, {{84, 104}, Qt::SizeFDiagCursor},
        {{78, 106}, Qt::SizeFDiagCursor}, {{40, 50}, Qt::ArrowCursor},  {{5, 106}, Qt::ArrowCursor},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.at.x()) + "," + std::to_string(row.at.y()));
        Mouse(bar.get(), QEvent::MouseMove, row.at);
        // The move without the button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(row.at), QPointF(bar->mapToGlobal(row.at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &move);
        EXPECT_EQ(bar->cursor().shape(), row.shape);
    }
}

TEST_F(StylePictureBarTest, EachZoneMovesItsSidesAndThePictureFollows) {
    EXPECT_EQ(Picture(), QRect(6, 8, 86 - 12, 108 - 16));
    const struct { const char* name; QPoint press; QPoint delta; QSize size; } drags[] = {
        {"right edge", {84, 50}, {30, 40}, {116, 108}},
        {"bottom edge", {40, 106}, {25, 20}, {116, 128}},
        {"corner", {114, 126}, {-16, -8}, {100, 120}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
        Mouse(bar.get(), QEvent::MouseButtonPress, d.press);
        ASSERT_NE(bar->Bar().GetMode(), CStylePictureBar::MODE_NONE);
        DragTo(bar.get(), origin, d.press + d.delta / 2);
        DragTo(bar.get(), origin, d.press + d.delta);
        EXPECT_EQ(bar->Bar().GetFrame().Width(), d.size.width());
        EXPECT_EQ(bar->Bar().GetFrame().Height(), d.size.height());
        Mouse(bar.get(), QEvent::MouseButtonRelease, d.press + d.delta);
        QApplication::processEvents();
        EXPECT_EQ(bar->Bar().GetMode(), CStylePictureBar::MODE_NONE);
        EXPECT_EQ(bar->size(), d.size);
        EXPECT_EQ(Picture(), QRect(6, 8, d.size.width() - 12, d.size.height() - 16));
    }
}

// Dragged past the limit the side stays where it was last taken, 13 wide or
// 17 high at the least; turning back moves it again from there.
TEST_F(StylePictureBarTest, NoDragMakesTheBarTwelveWideOrSixteenHighOrLess) {
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    const QPoint press(84, 104);  // the corner
    Mouse(bar.get(), QEvent::MouseButtonPress, press);
    ASSERT_EQ(bar->Bar().GetMode(), CStylePictureBar::MODE_CORNER);
    // To 13 x 17: taken.
    DragTo(bar.get(), origin, press - QPoint(73, 91));
    EXPECT_EQ(bar->Bar().GetFrame().Width(), 13);
    EXPECT_EQ(bar->Bar().GetFrame().Height(), 17);
    // One pixel further, and far past: refused, the pointer put back.
    for (const QPoint past : {QPoint(74, 92), QPoint(500, 400)}) {
        DragTo(bar.get(), origin, press - past);
        EXPECT_EQ(bar->Bar().GetFrame().Width(), 13);
        EXPECT_EQ(bar->Bar().GetFrame().Height(), 17);
        EXPECT_EQ(QCursor::pos(), origin + press - QPoint(73, 91));
    }
    // Back out: the sides follow from where they stopped.
    DragTo(bar.get(), origin, press - QPoint(73, 91) + QPoint(20, 10));
    EXPECT_EQ(bar->Bar().GetFrame().Width(), 33);
    EXPECT_EQ(bar->Bar().GetFrame().Height(), 27);
    // Narrower than the limit but higher: only the height is taken.
    DragTo(bar.get(), origin, press - QPoint(73, 91) + QPoint(-40, 30));
    EXPECT_EQ(bar->Bar().GetFrame().Width(), 33);
    EXPECT_EQ(bar->Bar().GetFrame().Height(), 47);
    Mouse(bar.get(), QEvent::MouseButtonRelease, press);
    QApplication::processEvents();
    EXPECT_EQ(bar->size(), QSize(33, 47));
    EXPECT_EQ(Picture(), QRect(6, 8, 33 - 12, 47 - 16));
}

// A drawing refused for the painting it asks shows the reason where it would
// be: the bar, at its first 86 x 108 or as the user made it, grows to hold the
// reason whole (every stroke that the reason written in a box of the same
// width and room enough has), and no more; a picture that draws keeps it as
// it is.
TEST_F(StylePictureBarTest, ARefusedPictureWidensTheBarUntilItsReasonShowsWhole) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "style-picture-bar";
    std::filesystem::create_directories(dir);
    const auto write = [&dir](const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    const std::string drawn = write("drawn.wmf", picture_fixture::WmfWidePenEllipses(1));
    const std::string refused = write("refused.wmf", picture_fixture::WmfWidePenEllipses(4000));
    const auto show = [&](const std::string& path) {
        bar->ShowPicture(path);
        WaitForPictures();
        QApplication::processEvents();
    };
    // The strokes of the reason as the view writes it, and as it is written
    // in a box of the view's width with room for every line.
    const auto strokes = [&] {
        const QImage shown = bar->PictureView()->PaintImage();
        const std::string reason = bar->PictureView()->Picture().GetPicture()->GetPaintingRefusal();
        QImage whole(shown.width(), 2000, QImage::Format_RGB32);
        whole.fill(QColor(GetRValue(GetSysColor(COLOR_WINDOW)), GetGValue(GetSysColor(COLOR_WINDOW)),
                          GetBValue(GetSysColor(COLOR_WINDOW))));
        CQtPainterDC dc(&whole);
        DrawPictureReason(dc, reason, CRect(4, 4, shown.width() - 4, 1996));
        dc.End();
        return std::pair{DarkPixels(shown), DarkPixels(whole)};
    };
    show(drawn);
    ASSERT_TRUE(bar->PictureView()->Picture().GetPicture()->IsValid());
    EXPECT_EQ(bar->size(), QSize(86, 108)) << "a picture that draws leaves the bar as it is";

    for (const QSize start : {QSize(86, 108), QSize(500, 400)}) {
        SCOPED_TRACE(std::to_string(start.width()) + " x " + std::to_string(start.height()));
        bar->resize(start);
        QApplication::processEvents();
        show(refused);
        const CPictureFile* picture = bar->PictureView()->Picture().GetPicture();
        ASSERT_NE(picture, nullptr);
        ASSERT_FALSE(picture->IsValid());
        ASSERT_FALSE(picture->GetPaintingRefusal().empty());
        const auto [shown, whole] = strokes();
        EXPECT_GT(whole, 20);
        EXPECT_EQ(shown, whole) << "the reason is cut";
        EXPECT_GE(bar->width(), start.width());
        EXPECT_GE(bar->height(), start.height());
        if (start.width() >= 500) {
            EXPECT_EQ(bar->size(), start) << "the bar was large enough";
        }
        EXPECT_EQ(Picture(), QRect(6, 8, bar->width() - 12, bar->height() - 16));
    }
}

}  // namespace
