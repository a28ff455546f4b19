// The point-grading bar's button pictures: one per button, all different, so
// no two commands look alike on the bar.
#include "common/QtTestApp.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fetches the picture of each listed button and compares it with those collected before it. The
// image list grows in step with the button list, so an index into one names the entry in the other
// when a duplicate is reported.
TEST(GradeBarPicturesTest, EveryButtonHasItsOwnPicture) {
    const std::vector<UINT> buttons = {
        ID_GRADE_COPY,    ID_GRADE_PASTE_XY,   ID_GRADE_PASTE_X,    ID_GRADE_PASTE_Y,  ID_GRADE_NEGATE_X, ID_GRADE_NEGATE_Y,
        ID_GRADE_NEGATE_XY, ID_GRADE_LABELS_BY_TYPE, ID_GRADE_ALL_GROUPS, ID_GRADE_BASES_ONLY, ID_GRADE_ANGLE,    ID_GRADE_PREV_POINT,
        ID_GRADE_NEXT_POINT, ID_GRADE_EQUAL_X,  ID_GRADE_EQUAL_Y,    ID_GRADE_EQUAL_XY, ID_GRADE_TYPED_X,  ID_GRADE_TYPED_Y,
        ID_GRADE_TYPED_XY, ID_GRADE_ZERO_X,     ID_GRADE_ZERO_Y,     ID_GRADE_AUTO_SIGN};
    EnsureQtApplication();
    std::vector<QImage> pictures;
    for (UINT id : buttons) {
        SCOPED_TRACE(id);
        const QImage picture = GradeBarButtonPicture(id).toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(24, 22));
        // The comparison comes before push_back, otherwise the picture would be compared with
        // itself and fail.
        for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_NE(picture, pictures[i]) << "same as " << buttons[i];
        pictures.push_back(picture);
    }
    // An id that is not among the bar's buttons gets a null pixmap.
    EXPECT_TRUE(GradeBarButtonPicture(ID_VIEW_GRADE_BAR).isNull());
}

}  // namespace
