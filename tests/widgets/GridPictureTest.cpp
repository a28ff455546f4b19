// Pictures of the grid drawn through the Qt device context: a grouped size
// table in both layouts, with one row collapsed and expanded again. Each test
// checks a few pixels; the pictures go to $VL_GRID_PICTURES when it is set.

#include "GridFixtures.h"
#include "widgets/grid/GridWnd.h"

#include "common/QtTestApp.h"
#include "platform/QtPainterDC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Three size groups of 3, 2 and 4 sizes: one row each, one line per size.
void FillSizeTable(CGridWnd* grid, int style) {
    ASSERT_EQ(grid->Setup(4, 4, 3, CELL_EDIT, style, 108, 2, 0, RGB(255, 0, 0), nullptr), 1);
    grid->SetRowCollapse(1);
    const int lines[] = {0, 3, 2, 4};
    for (int row = 1; row < 4; ++row) {
        std::vector<COLORREF> colours;
        for (int line = 0; line < lines[row]; ++line) colours.push_back(RGB(40 * line, 120, 255 - 50 * row));
        ASSERT_EQ(grid->ConfigureRow(row, lines[row], 0, colours), 1);
    }
    ASSERT_EQ(grid->BuildRows(), 1);
    const char* heads[] = {"组", "尺码", "胸围", "腰围"};
    for (int col = 0; col < 4; ++col) grid->SetCellText(0, col, 0, heads[col]);
    int size = 0;
    for (int row = 1; row < 4; ++row) {
        grid->SetCellText(row, 0, 0, std::string(1, static_cast<char>('A' + row - 1)));
        for (int line = 0; line < lines[row]; ++line, ++size) {
            grid->SetCellText(row, 1, line, std::to_string(150 + 5 * size));
            grid->SetCellText(row, 2, line, std::to_string(80 + 4 * size));
            grid->SetCellText(row, 3, line, std::to_string(60 + 4 * size));
        }
    }
}

QImage Picture(CGridWnd* grid, const char* name) {
    QImage image(760, 260, QImage::Format_RGB32);
    image.fill(Qt::black);
    grid->SetClientSize({image.width(), image.height()});
    {
        CQtPainterDC dc(&image);
        grid->Paint(&dc);
    }
    if (const char* folder = std::getenv("VL_GRID_PICTURES"))
        image.save(QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + ".png");
    return image;
}

TEST(GridPictureTest, GroupedSizeTableInBothLayouts) {
    EnsureQtApplication();
    struct Case {
        const char* name;
        int style;
        CPoint valueCell;   // a point inside a value cell
        CPoint headCell;    // inside the title row's face
    };
    const Case cases[] = {
        {"grid-rows-across", 100, {150, 60}, {40, 5}},
        {"grid-rows-stacked", 104, {200, 40}, {120, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridWnd grid;
        FillSizeTable(&grid, c.style);
        const QImage expanded = Picture(&grid, c.name);
        EXPECT_EQ(expanded.pixel(c.valueCell.x, c.valueCell.y) & 0xFFFFFF, 0xFFFFFFu);  // a white value cell
        EXPECT_EQ(expanded.pixel(c.headCell.x, c.headCell.y) & 0xFFFFFF, 0xECE9D8u);    // the raised face
        EXPECT_EQ(expanded.pixel(755, 255) & 0xFFFFFF, 0xC0C0C0u);  // light grey past the content
        // Every line swatch is drawn in its line's colour.
        const CRect swatch = grid.GetRow(3)->GetCell(2, 2)->GetSwatchRect();
        ASSERT_NE(swatch, kNoCellRect);
        EXPECT_EQ(expanded.pixel(swatch.left + 3, (swatch.top + swatch.bottom) / 2) & 0xFFFFFF,
                  static_cast<unsigned>(qRgb(40, 120, 255 - 150)) & 0xFFFFFF);

        // Collapse the middle group: one line stays, the next group moves up to it.
        CGridRow* row = grid.GetRow(2);
        ASSERT_EQ(row->GetExpandState(), 1);
        ASSERT_EQ(row->ToggleExpand(), 1);
        ASSERT_EQ(grid.RecalcLayout(), 1);
        Picture(&grid, (std::string(c.name) + "-collapsed").c_str());
        EXPECT_EQ(grid.GetRowLineCount(2), 1);
        ASSERT_EQ(row->ToggleExpand(), 1);
        ASSERT_EQ(grid.RecalcLayout(), 1);
        const QImage again = Picture(&grid, (std::string(c.name) + "-expanded").c_str());
        EXPECT_EQ(grid.GetCellText(2, 2, 1), "96");
        EXPECT_EQ(again, expanded);
    }
}

}  // namespace
