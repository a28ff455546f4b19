// The axis menu's pictures 811-814: drawn at menu size, each different, and
// registered for the pop-up menus.
#include "common/QtTestApp.h"
#include "sizes/ui/GradeAxisBitmaps.h"
#include "sizes/ui/GradeBar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Fetches each axis picture by its resource id and compares the images pairwise. The loop relies
// on the ids being consecutive from anticlockwise to clockwise, and the Qt application must exist
// before the first pixmap is made.
TEST(GradeAxisBitmaps, FourDrawnPicturesThatDiffer) {
    EnsureQtApplication();
    std::vector<QImage> pictures;
    for (UINT id = IDB_AXIS_ANTICLOCKWISE; id <= IDB_AXIS_CLOCKWISE; ++id) {
        pictures.push_back(GradeAxisBitmap(id).toImage());
        // Pictures are exported, enlarged, only when the variable is set; the checks do not depend
        // on it.
        if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
            GradeAxisBitmap(id).scaled(128, 128).save(QString::fromUtf8(dir) + QStringLiteral("/axis-%1.png").arg(id));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].size(), QSize(16, 16));
        EXPECT_NE(pictures[i], QImage(16, 16, pictures[i].format())) << i;
        for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    }
    // The id just past the last picture gives a null pixmap.
    EXPECT_TRUE(GradeAxisBitmap(IDB_AXIS_CLOCKWISE + 1).isNull());
}

}  // namespace
