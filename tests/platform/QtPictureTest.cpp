// The picture readers' memory: a CMYK tiff is turned into the picture as
// its lines are read, without a copy of its inks beside it (which at the
// size cap took more than a gigabyte).
#include "AllocationProbe.h"
#include "../data/PictureFiles.h"

#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(QtPictureTest, A16BitCmykTiffReadsWithinTwiceItsFilesBytes) {
    // 300 x 200 of a red ink band and a grey of black ink only, in one plane
    // and in four: the file holds 8 bytes a pixel, the picture 4; the inks'
    // copy took 32.
    const Inks red = {0, 255, 255, 0}, grey = {0, 0, 0, 128};
    InkPicture inks(200, std::vector<Inks>(300));
    for (std::vector<Inks>& row : inks)
        for (int x = 0; x < 300; ++x) row[x] = x < 150 ? red : grey;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vl-qt-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (bool planes : {false, true}) {
        SCOPED_TRACE(planes ? "four planes" : "one plane");
        const std::string path = (dir / (planes ? "planes.tif" : "one.tif")).string();
        WriteCmyk16Tiff(path, inks, planes);
        const std::size_t fileBytes = std::filesystem::file_size(path);
        ASSERT_GT(fileBytes, 300u * 200 * 8);
        CAllocationProbe probe;
        const CPictureFile picture(path, PictureTypeFromName(path));
        const std::size_t largest = probe.Largest();
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_LT(largest, 2 * fileBytes);
        EXPECT_EQ(picture.Pixels().GetPixel(10, 10), RGB(255, 0, 0));
        EXPECT_EQ(picture.Pixels().GetPixel(200, 190), RGB(127, 127, 127));
    }
    std::filesystem::remove_all(dir);
}
