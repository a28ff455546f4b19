// The printed sheets drawn on the recording device context: layouts, page
// state, texts and where the lines fall, on a small style of three sizes, two
// fabrics and four pieces (one a shadow, one turned 30 degrees).
#include "output/PrintSheets.h"

#include "PrintStyleFixture.h"
#include "SheetTextBoxes.h"

#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"

#include "model/ModelSettings.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "platform/ResourceStrings.h"
#include "settings/DigitizerSettings.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class PrintSheets : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }
};

std::vector<std::string> Texts(const CRecordingDC& dc) {
    std::vector<std::string> texts;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::TextOut) texts.push_back(c.text);
    return texts;
}

bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
bool HasText(const CRecordingDC& dc, const std::string& text) { return HasText(Texts(dc), text); }

int CountText(const std::vector<std::string>& texts, const std::string& part) {
    int n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos ? 1 : 0;
    return n;
}
int CountText(const CRecordingDC& dc, const std::string& part) { return CountText(Texts(dc), part); }

// The lines drawn as MoveTo then LineTo, as (from, to) pairs.
std::vector<std::pair<CPoint, CPoint>> Lines(const CRecordingDC& dc) {
    std::vector<std::pair<CPoint, CPoint>> lines;
    CPoint at;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::MoveTo) at = c.points[0];
        if (c.kind == SDCCall::EKind::LineTo) {
            lines.emplace_back(at, c.points[0]);
            at = c.points[0];
        }
    }
    return lines;
}

CRecordingDC Printer() { return CRecordingDC(4960, 7016, 600, true); }

// A grain line on the piece from a to b in every size of the print style.
CGGrainLine* AddGrainLine(CGPattern* piece, CPoint a, CPoint b) {
    auto* start = new CGDPPoint(piece, 0, 1);
    auto* end = new CGDPPoint(piece, 0, 1);
    for (int size = 0; size < 3; ++size) {
        start->SetPos(size, a.x, a.y);
        end->SetPos(size, b.x, b.y);
    }
    piece->AddCtrlPoint(start);
    piece->AddCtrlPoint(end);
    auto* grain = new CGGrainLine(piece, start, end);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);
    return grain;
}

// The pages the layout tests print on: A4 at 600 dpi, where every text comes
// out whole, and a narrow A5 at 300 dpi, where a long one may end in "...".
struct CTestPage {
    const char* name;
    CRecordingDC (*make)();
    bool whole;
};
const CTestPage kTestPages[] = {{"A4 600 dpi", [] { return CRecordingDC(4960, 7016, 600, true); }, true},
                                {"A5 300 dpi", [] { return CRecordingDC(1748, 2480, 300, true); }, false}};

}  // namespace

// ---------------------------------------------------------------- size table

// A sheet view on the print style, page 1 printed after the page count.
template <class View>
void PrintFirstPage(View& view, CGStyle* style, CRecordingDC& dc, int pages) {
    view.SetDocument(style, "/data/shirt.gtz");
    view.SetClock(FixedDate);
    ASSERT_EQ(view.BeginPrinting(&dc), pages);
    view.PrintPage(&dc, 1);
}


TEST(SizeTableLayoutTest, PagesAcrossAndDownAsTheRowsAndSizesNeed) {
    struct Case {
        int rows, sizes;
        int groups, blocks, pages;
        int page, firstSize, endSize, firstRow;
    };
    const Case cases[] = {
        {29, 5, 1, 1, 1, 1, 0, 5, 0},     // one full page
        {30, 5, 1, 1, 2, 2, 0, 5, 29},    // row 30 alone on page 2
        {10, 7, 2, 1, 2, 2, 5, 7, 0},     // sizes 6 and 7 beside page 1
        {40, 7, 2, 1, 4, 3, 0, 5, 29},    // across first, then down
        {60, 1, 1, 3, 1, 1, 0, 1, 0},     // three blocks on one page
        {130, 2, 1, 2, 2, 2, 0, 2, 58},   // rows 59 to 130 on page 2
        {0, 7, 2, 1, 2, 2, 5, 7, 0},      // empty grids, one per size group
        {5, 0, 1, 1, 1, 1, 0, 0, 0},      // row names only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.sizes) + " sizes");
        const CSizeTableLayout l = SizeTableLayout(c.rows, c.sizes);
        EXPECT_EQ(l.groupsAcross, c.groups);
        EXPECT_EQ(l.blocks, c.blocks);
        EXPECT_EQ(l.pages, c.pages);
        const CSizeTablePage p = SizeTablePage(l, c.rows, c.sizes, c.page);
        EXPECT_EQ(p.firstSize, c.firstSize);
        EXPECT_EQ(p.endSize, c.endSize);
        EXPECT_EQ(p.firstRow, c.firstRow);
    }
}

TEST_F(PrintSheets, SizeTableDrawsTitleGridHeadingsAndFooter) {
    for (const int groups : {1, 2}) {
        SCOPED_TRACE(groups);
        CPrintStyle s(groups);
        CPrintSizeTableView view;
        CRecordingDC dc = Printer();
        PrintFirstPage(view, s.style.get(), dc, 1);
        EXPECT_TRUE(HasText(dc, LoadResString(44039)));
        EXPECT_EQ(CountText(dc, "2026-4-7"), 1);
        EXPECT_TRUE(HasText(dc, LoadResString(44002) + "/data/shirt.gtz"));
        EXPECT_TRUE(HasText(dc, groups > 1 ? "G2\\L" : "L"));
        EXPECT_EQ(HasText(dc, "S"), groups == 1);
        EXPECT_TRUE(HasText(dc, "R10"));
        EXPECT_TRUE(HasText(dc, "共1页  第1页"));
        // Six columns sharing the printable width less 10 mm (172 mm on A4)
        // from the origin 28 mm in.
        std::set<int> downs;
        for (const auto& [a, b] : Lines(dc))
            if (a.x == b.x && a.y == 140 + 575) downs.insert(a.x);
        EXPECT_EQ(downs, (std::set<int>{280, 566, 852, 1138, 1424, 1710, 2000}));
        EXPECT_EQ(dc.GetMapMode(), MM_TEXT) << "the device context's state is put back";
    }
}

// A printer's margins leave A4 a printable 200 by 287 mm: the size table
// still holds 29 rows on its first page and 37 on later ones, as on a page
// without margins.
CRecordingDC MarginedPrinter() { return CRecordingDC(4724, 6780, 600, true); }

TEST_F(PrintSheets, SizeTablePagesHold29RowsThen37WithOrWithoutPrinterMargins) {
    const struct {
        int rows, pages;
        const char* firstOfPage2;
    } cases[] = {{29, 1, nullptr}, {30, 2, "R30"}, {66, 2, "R30"}, {67, 3, "R30"}};
    for (CRecordingDC (*make)() : {&Printer, &MarginedPrinter}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.rows) + " rows" + (make == &Printer ? "" : ", printer margins"));
            CPrintStyle s;
            while (s.style->GetMeasureCount() < c.rows)
                s.style->AddMeasure("R" + std::to_string(s.style->GetMeasureCount() + 1));
            CPrintSizeTableView view;
            view.SetDocument(s.style.get(), "");
            CRecordingDC dc = make();
            ASSERT_EQ(view.BeginPrinting(&dc), c.pages);
            view.PrintPage(&dc, 1);
            EXPECT_TRUE(HasText(dc, "R29"));
            EXPECT_FALSE(HasText(dc, "R30"));
            if (!c.firstOfPage2) continue;
            dc.Clear();
            view.PrintPage(&dc, 2);
            EXPECT_TRUE(HasText(dc, c.firstOfPage2));
            EXPECT_EQ(HasText(dc, "R66"), c.rows >= 66);
            EXPECT_FALSE(HasText(dc, "R67"));
        }
    }
}

TEST_F(PrintSheets, SizeTableFoldsOneSizeIntoThreeBlocks) {
    CPrintStyle s;
    while (s.style->GetSizeCount() > 1) s.style->RemoveSize(s.style->GetSizeCount() - 1);
    s.style->SetBaseSize(0);
    for (int r = 10; r < 60; ++r) s.style->AddMeasure("R" + std::to_string(r + 1));
    CPrintSizeTableView view;
    view.SetDocument(s.style.get(), "");
    CRecordingDC dc = Printer();
    ASSERT_EQ(view.BeginPrinting(&dc), 1);
    view.PrintPage(&dc, 1);
    // Rows 1 to 29, 30 to 58 and 59 to 60, each block a name and a size column.
    const int rowY0 = 140 + 575 + 65;
    for (const auto& [name, block, index] : {std::tuple{"R1", 0, 0}, std::tuple{"R30", 1, 0}, std::tuple{"R58", 1, 28},
                                             std::tuple{"R59", 2, 0}, std::tuple{"R60", 2, 1}}) {
        SCOPED_TRACE(name);
        bool found = false;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::TextOut && c.text == name) {
                found = true;
                EXPECT_GE(c.points[0].x, 280 + block * 526);
                EXPECT_LT(c.points[0].x, 280 + block * 526 + 263);
                EXPECT_GE(c.points[0].y, rowY0 + index * 65);
                EXPECT_LT(c.points[0].y, rowY0 + (index + 1) * 65);
            }
        EXPECT_TRUE(found);
    }
    const std::vector<std::string> texts = Texts(dc);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "S"), 3) << "the size heading over each block";
}

// The size table's cells hold their texts on A4 and on a narrow A5 page with
// short, long Latin and long Chinese names, in one size (three blocks of
// rows), three and seven sizes (two pages across): columns as wide as the
// texts need, names and headings wrapping to two lines, as many rows to a
// page as it holds; on A4 every measurement name comes out whole.
TEST_F(PrintSheets, SizeTableCellsNeverOverlapAndSpanThePrintableWidth) {
    const struct Names {
        const char* name;
        std::string measure, size, style;
    } names[] = {
        {"short", "R", "S", "衬衫"},
        {"long", "Back waist length from the nape", "Extra large tall", "Shirt with a long name for the sheet"},
        {"long Chinese", "后中腰长自后颈点量起至腰围线", "加大加长码", "长名称的衬衫款式用于规格表"},
    };
    for (const Names& n : names)
        for (const CTestPage& p : kTestPages)
            for (const int sizes : {1, 3, 7}) {
                SCOPED_TRACE(std::string(n.name) + " on " + p.name + ", sizes " + std::to_string(sizes));
                CPrintStyle s;
                while (s.style->GetSizeCount() > 1) s.style->RemoveSize(s.style->GetSizeCount() - 1);
                s.style->SetBaseSize(0);
                for (int i = 1; i < sizes; ++i)
                    s.style->InsertSize(i, n.size + std::to_string(i), RGB(0, 0, 0), 1, "G1", 0);
                s.style->SetStyleName(n.style);
                std::vector<std::string> whole;
                for (int r = 10; r < 45; ++r) {
                    CGMeasure* m = s.style->AddMeasure(n.measure + std::to_string(r + 1));
                    for (int k = 0; k < sizes; ++k) m->SetValue(k, 123456 + 100 * k);
                    whole.push_back(m->GetName());
                }
                CPrintSizeTableView view;
                view.SetDocument(s.style.get(), "/data/a folder with a rather long name/and a style file named at length.gtz");
                view.SetClock(FixedDate);
                CRecordingDC dc = p.make();
                const int count = ExpectSheetLaidOut(view, dc, p.whole ? whole : std::vector<std::string>{});
                // Every row on some page: the pages hold all 45 rows.
                EXPECT_GE(count, sizes > 5 ? 2 : 1);
            }
}

// ---------------------------------------------------------------- digitizer menu

TEST_F(PrintSheets, MenuGridAndCellsAtTrueSize) {
    g_DigitizerSettings.m_strFreeAreaTexts[4] = "我的文字";  // cell 100
    CPrintMenuView view;
    view.SetMenu(10, 10, 20000, 20000);
    CRecordingDC dc = Printer();
    ASSERT_EQ(view.BeginPrinting(&dc), 1);
    view.PrintPage(&dc, 1);
    std::set<int> xs, ys;
    for (const auto& [a, b] : Lines(dc)) {
        if (a.x == b.x) xs.insert(a.x);
        if (a.y == b.y) ys.insert(a.y);
    }
    std::set<int> wantX, wantY;
    for (int i = 0; i <= 10; ++i) {
        wantX.insert(1000 + 2000 * i);
        wantY.insert(-(1000 + 2000 * i));
    }
    EXPECT_EQ(xs, wantX);
    EXPECT_EQ(ys, wantY);
    int fontHeight = 0, below = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectFont) fontHeight = std::max(fontHeight, std::abs(c.font.lfHeight));
        if (c.kind == SDCCall::EKind::TextOut && c.points[0].y < -(1000 + 20000)) ++below;
    }
    EXPECT_EQ(fontHeight, 300) << "3 mm in a cell of 20 mm";
    int filled = 0;
    for (int d = 100; d < CPrintMenuView::kCellCount; ++d) filled += CPrintMenuView::CellText(d).empty() ? 0 : 1;
    EXPECT_EQ(below, filled) << "cells 100 to 151 below the grid, the empty ones aside";
    EXPECT_TRUE(HasText(dc, "我的文字"));
    EXPECT_TRUE(HasText(dc, "&"));
    EXPECT_TRUE(HasText(dc, LoadResString(20027)));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}

TEST_F(PrintSheets, MenuRefusalsAndTinyCells) {
    struct Case {
        int rows, columns, width, height;
        bool printing;
        int pages;
        bool lines, texts;
    };
    const Case cases[] = {
        {0, 10, 20000, 20000, true, 0, false, false},   // no rows
        {10, 0, 20000, 20000, true, 0, false, false},   // no columns
        {10, 10, 0, 20000, true, 0, false, false},      // no width
        {10, 10, 20000, 20000, false, 1, false, false},  // a preview draws nothing
        {10, 10, 2000, 20000, true, 1, true, false},    // cells 2 mm wide: no room for text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " " + std::to_string(c.width));
        CPrintMenuView view;
        view.SetMenu(c.rows, c.columns, c.width, c.height);
        CRecordingDC dc(4960, 7016, 600, c.printing);
        EXPECT_EQ(view.BeginPrinting(&dc), c.pages);
        view.PrintPage(&dc, 1);
        EXPECT_EQ(!Lines(dc).empty(), c.lines);
        EXPECT_EQ(!Texts(dc).empty(), c.texts);
    }
    EXPECT_FALSE(CPrintMenuView().CanPreview());
}

// ---------------------------------------------------------------- global data sheet

namespace {

struct CGlobalRun {
    std::vector<std::string> texts;  // every text of the print
    std::vector<std::string> pages;  // each page's record
    int count = 0;
};

CGlobalRun PrintGlobal(CGStyle* style, CGlobalDataChoice choice, const std::vector<int>& order = {}) {
    CPrintGlobalDataView view;
    view.SetDocument(style, "/data/shirt.gtz");
    view.SetClock(FixedDate);
    view.SetChoice(std::move(choice));
    CGlobalRun run;
    CRecordingDC all = Printer();
    run.count = view.BeginPrinting(&all);
    std::vector<int> pages = order;
    if (pages.empty())
        for (int p = 1; p <= run.count; ++p) pages.push_back(p);
    for (int p : pages) {
        CRecordingDC page = Printer();
        view.PrintPage(&page, p);
        run.pages.push_back(page.Dump());
        for (const std::string& t : Texts(page)) run.texts.push_back(t);
    }
    view.EndPrinting();
    return run;
}

}  // namespace

TEST_F(PrintSheets, GlobalDataListsFabricsBySizeWithoutShadows) {
    CPrintStyle s;
    EXPECT_EQ(StyleFabricNameList(*s.style), (std::vector<std::string>{"面布", "里布"}));
    struct Case {
        const char* name;
        bool allSizes;
        int size;
        std::vector<std::string> fabrics;
        int pages, headers, totals, rows, sizeHeadings;  // sizeHeadings: tables headed with size "L"
    };
    const Case cases[] = {
        {"one size", false, 2, {"面布", "里布"}, 1, 2, 2, 4, 2},
        // The fourth table begins at the foot of page 1 and goes on under a
        // header of its own on page 2.
        {"all sizes", true, 0, {"面布", "里布"}, 2, 7, 6, 12, 2},
        {"one fabric", true, 0, {"里布"}, 1, 3, 3, 6, 1},
        {"no fabric", true, 0, {}, 1, 0, 0, 0, 0},
        {"an empty name", false, 0, {""}, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CGlobalRun run = PrintGlobal(s.style.get(), {c.allSizes, c.size, c.fabrics, false});
        ASSERT_EQ(run.count, c.pages);
        EXPECT_TRUE(HasText(run.texts, LoadResString(44000)));
        EXPECT_TRUE(HasText(run.texts, "2026-4-7"));
        EXPECT_TRUE(HasText(run.texts, "第1页"));
        EXPECT_TRUE(HasText(run.texts, LoadResString(44006) + "3")) << "the shadow is not counted";
        EXPECT_EQ(CountText(run.texts, LoadResString(44009)), c.headers);
        EXPECT_EQ(CountText(run.texts, LoadResString(44009) + "L"), c.sizeHeadings);
        EXPECT_EQ(CountText(run.texts, LoadResString(44022)), c.totals) << "one totals row per table";
        int rows = 0;
        for (const char* piece : {"前片", "后片", "袖子"}) rows += CountText(run.texts, piece);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(CountText(run.texts, "影子"), 0);
    }
}

TEST_F(PrintSheets, GlobalDataPrintedAgainListsTheSameTables) {
    // A print, then the repeat of the last print with the same view.
    CPrintStyle s;
    CPrintGlobalDataView view;
    view.SetDocument(s.style.get(), "");
    view.SetChoice({false, 1, {"面布", "里布"}, false});
    std::string first;
    for (int run = 0; run < 2; ++run) {
        CRecordingDC dc = Printer();
        ASSERT_EQ(view.BeginPrinting(&dc), 1);
        view.PrintPage(&dc, 1);
        view.EndPrinting();
        EXPECT_EQ(CountText(dc, LoadResString(44009) + "M"), 2);
        if (run == 0) first = dc.Dump();
        else EXPECT_EQ(dc.Dump(), first);
    }
}

TEST_F(PrintSheets, GlobalDataTotalsSumQuantityTimesValues) {
    CPrintStyle s;
    g_LengthUnit = 3;  // mm
    g_LengthPrecision = 1;
    const CGlobalRun run = PrintGlobal(s.style.get(), {false, 0, {"里布"}, false});
    // 前片 once (101 x 200 mm... in size S 100 x 200 mm) and 袖子 twice (80 x 150 mm).
    const std::string totals = LoadResString(44022);
    std::string line;
    for (const std::string& t : run.texts)
        if (t.rfind(totals, 0) == 0) line = t;
    ASSERT_FALSE(line.empty());
    // Perimeter 1 x 600 + 2 x 460 = 1520 mm.
    EXPECT_NE(line.find("1520"), std::string::npos) << line;
}

TEST_F(PrintSheets, GlobalDataContinuesOnLaterPagesAndPagesBackAlike) {
    CPrintStyle s;
    for (int i = 0; i < 14; ++i) {
        CGPattern* extra = s.Rect(("P" + std::to_string(i)).c_str(), 5000, 5000, 80000 + 6000 * i);
        extra->GetFabrics().AddTail(CGPieceFabric("面布", CPrintStyle::Counts(1, 1, 1)));
    }
    const CGlobalDataChoice choice{true, 0, {"面布", "里布"}, true};
    const CGlobalRun forward = PrintGlobal(s.style.get(), choice);
    ASSERT_GE(forward.count, 3);
    // Page 2 begins in the middle of a table: its header comes again.
    const std::string header = LoadResString(44009);
    EXPECT_NE(forward.pages[1].find(header), std::string::npos);
    EXPECT_NE(forward.pages[1].find("第2页"), std::string::npos);
    // Every piece row of the whole sheet: 16 pieces of 面布 and 2 of 里布, in three sizes.
    int rows = 0;
    for (const std::string& t : forward.texts)
        rows += t == "前片" || t == "后片" || t == "袖子" || (t.size() <= 3 && t[0] == 'P') ? 1 : 0;
    EXPECT_EQ(rows, 3 * (16 + 2));
    // Paging back and forth draws each page as it was drawn first.
    std::vector<int> order;
    for (int p = 1; p <= forward.count; ++p) order.push_back(p);
    for (int p = forward.count; p >= 1; --p) order.push_back(p);
    order.push_back(2);
    const CGlobalRun again = PrintGlobal(s.style.get(), choice, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(again.pages[i], forward.pages[static_cast<std::size_t>(order[i] - 1)]);
    }
}

TEST_F(PrintSheets, GlobalDataPageCountEstimate) {
    CPrintStyle s;
    CPrintGlobalDataView view;
    view.SetDocument(s.style.get(), "");
    struct Case {
        bool allSizes;
        std::vector<std::string> fabrics;
        int pages;
    };
    // 面布: 前片 and 后片 (4 rows of 6.5 mm); 里布: 前片 and 袖子 (4 rows).
    const Case cases[] = {
        {false, {"面布"}, 1},
        {true, {"面布", "里布"}, 2},  // 3 + 6 x (3 + 4 + 1) rows of 32 a page
        {true, {}, 1},
    };
    for (const Case& c : cases) {
        view.SetChoice({c.allSizes, 0, c.fabrics, false});
        EXPECT_EQ(view.CountPages(), c.pages);
    }
}

// The global data sheet's cells hold their texts on A4 and on a narrow A5
// page with short, long Latin and long Chinese piece names, notes and
// fabrics, a grain line far longer than its piece; every row ends above the
// page number, no miniature reaches into a text, every text comes out whole
// on A4 and every piece row is printed.
TEST_F(PrintSheets, GlobalDataCellsNeverOverlapAndSpanThePrintableWidth) {
    struct Case {
        const char* name;
        std::string piece, notes, fabric, customer;
    } cases[] = {
        {"short", "前片", "", "面布", "客户甲"},
        {"long", "Front left panel with the pocket facing", "Cut on the fold, keep the stripes matched",
         "Cotton twill 240 g", "A customer with a rather long company name"},
        {"long Chinese", "前片左侧带口袋贴边的长纸样名称", "对折裁剪注意条纹对齐不要倒顺", "全棉斜纹布二百四十克",
         "名称很长的服装贸易有限公司"},
    };
    for (const Case& t : cases)
        for (const CTestPage& p : kTestPages) {
            SCOPED_TRACE(std::string(t.name) + " on " + p.name);
            CPrintStyle s;
            s.style->SetCustomer(t.customer);
            for (int i = 0; i < 8; ++i) {
                std::string name = "P";
                name += std::to_string(i);
                CGPattern* extra = s.Rect(name.c_str(), 5000, 5000, 80000 + 6000 * i);
                extra->GetFabrics().AddTail(CGPieceFabric("面布", CPrintStyle::Counts(1, 1, 1)));
            }
            // A grain line far longer than the turned back piece: its miniature holds it.
            AddGrainLine(s.back, CPoint(6000, -40000), CPoint(6000, 60000));
            for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
                piece->m_strName = t.piece + (piece == s.back ? "2" : piece == s.sleeve ? "3" : "");
                piece->m_strDescription = t.notes;
                piece->GetFabrics().AddTail(CGPieceFabric(t.fabric, CPrintStyle::Counts(2, 2, 2)));
            }
            CPrintGlobalDataView view;
            view.SetDocument(s.style.get(), "/data/a folder with a rather long name/and a style file named at length.gtz");
            view.SetClock(FixedDate);
            view.SetChoice({true, 0, StyleFabricNameList(*s.style), false});
            CRecordingDC dc = p.make();
            const std::vector<std::string> whole = {t.piece, t.piece + "2", t.piece + "3", t.notes, t.fabric, t.customer};
            ExpectSheetLaidOut(view, dc, p.whole ? whole : std::vector<std::string>{});
            // Every row of every table: 前片 in three fabrics, 后片 in two, 袖子
            // in two, the eight small pieces in one, in three sizes.
            int rows = 0;
            const int count = view.BeginPrinting(&dc);
            for (int page = 1; page <= count; ++page) {
                dc.Clear();
                view.PrintPage(&dc, page);
                for (const std::string& text : Texts(dc)) rows += text.size() <= 3 && text[0] == 'P' ? 1 : 0;
            }
            EXPECT_EQ(rows, 3 * 8);
        }
}

// ---------------------------------------------------------------- piece information sheets

TEST_F(PrintSheets, PieceInfoSheetTexts) {
    CPrintStyle s;
    s.front->m_strCode = "F1";
    s.front->m_dShrinkageX = 0.015;
    s.front->m_dMaxTilt = 2.5;
    CPrintPatternInfoView view;
    CRecordingDC dc = Printer();
    PrintFirstPage(view, s.style.get(), dc, 3);
    EXPECT_TRUE(HasText(dc, LoadResString(44028)));
    EXPECT_TRUE(HasText(dc, LoadResString(44001) + "衬衫"));
    EXPECT_TRUE(HasText(dc, "2026-4-7"));
    EXPECT_TRUE(HasText(dc, LoadResString(44008) + "面布;里布;")) << "two fabrics end with ;";
    EXPECT_TRUE(HasText(dc, LoadResString(44034) + "2;1;")) << "the first count, whatever the base size";
    EXPECT_TRUE(HasText(dc, LoadResString(44031) + "1.50%"));
    EXPECT_TRUE(HasText(dc, "剪口:0个"));
    EXPECT_TRUE(HasText(dc, "最大倾斜=2.50度"));
    EXPECT_TRUE(HasText(dc, LoadResString(44002) + "/data/shirt.gtz"));
    dc.Clear();
    view.PrintPage(&dc, 2);
    EXPECT_TRUE(HasText(dc, LoadResString(44008) + "面布")) << "one fabric: the bare name";
    EXPECT_TRUE(HasText(dc, LoadResString(44034) + "2"));
}

// The cut piece sheet keeps its fixed lines on a page with printer margins:
// the remarks line 1570 and the foot line 2530 below the sheet's top (the
// path under it), as on a page without margins.
TEST_F(PrintSheets, PieceInfoSheetKeepsItsRemarksAndFootLinesWithPrinterMargins) {
    std::set<int> seen[2];
    int index = 0;
    for (CRecordingDC (*make)() : {&Printer, &MarginedPrinter}) {
        SCOPED_TRACE(index);
        CPrintStyle s;
        CPrintPatternInfoView view;
        CRecordingDC dc = make();
        PrintFirstPage(view, s.style.get(), dc, 3);
        std::set<int> across;
        for (const auto& [a, b] : Lines(dc))
            if (a.y == b.y && a.x != b.x) across.insert(a.y);
        ASSERT_FALSE(across.empty());
        const int top = *across.begin();  // the sheet's first line, 380 below its origin
        EXPECT_TRUE(across.count(top - 380 + 1570)) << "remarks line";
        EXPECT_TRUE(across.count(top - 380 + 2530)) << "foot line";
        seen[index++] = across;
    }
    EXPECT_EQ(seen[0], seen[1]);
}

// The cut piece sheet's footer: the file's path at its left from x 10, the
// product title in its right part from x 1100 of the 1580 wide sheet, both
// between the foot line and 100 below it; a path long enough for two lines
// puts the title below it. With and without printer margins.
TEST_F(PrintSheets, PieceInfoFooterHoldsThePathAndTheProductTitleFromX1100) {
    const std::string product = LoadResString(0xE000);  // the application's name
    const std::string longPath = "/data/" + std::string(160, 'p') + "/shirt.gtz";
    for (CRecordingDC (*make)() : {&Printer, &MarginedPrinter})
        for (const std::string& path : {std::string("/data/shirt.gtz"), longPath}) {
            SCOPED_TRACE(std::to_string(make().GetDeviceCaps(HORZRES)) + " " + path.substr(0, 12));
            CPrintStyle s;
            CPrintPatternInfoView view;
            CRecordingDC dc = make();
            view.SetDocument(s.style.get(), path);
            view.SetClock(FixedDate);
            ASSERT_EQ(view.BeginPrinting(&dc), 3);
            view.PrintPage(&dc, 1);
            int left = INT_MAX, right = INT_MIN, foot = INT_MIN;
            for (const auto& [a, b] : Lines(dc)) {
                if (a.x == b.x && a.y != b.y) left = std::min(left, a.x), right = std::max(right, a.x);
                if (a.y == b.y && a.x != b.x) foot = std::max(foot, a.y);
            }
            ASSERT_LT(left, right);
            std::vector<CPoint> pathAt;
            const SDCCall* title = nullptr;
            for (const SDCCall& c : dc.GetCalls()) {
                if (c.kind != SDCCall::EKind::TextOut) continue;
                if (c.text == product) title = &c;
                if (c.points[0].y > foot && c.text != product) pathAt.push_back(c.points[0]);
            }
            ASSERT_NE(title, nullptr);
            ASSERT_EQ(pathAt.size(), path == longPath ? 2u : 1u);
            EXPECT_EQ(pathAt[0].x, left + 10);
            EXPECT_EQ(title->points[0].x, left + 1100 * (right - left) / 1580);
            EXPECT_LE(title->points[0].x + dc.GetTextExtent(product).cx, right);
            EXPECT_GT(title->points[0].y, foot);
            if (path == longPath)
                EXPECT_GT(title->points[0].y, pathAt[1].y);
            else
                EXPECT_LE(title->points[0].y + dc.GetTextExtent(product).cy, foot + 100);
        }
}

// The cut piece sheet's cells are as wide as their texts need or wrap, on A4
// and on a narrow A5 page, with short, long and long Chinese texts; on A4
// every text comes out whole, on A5 a cell of more than three lines ends
// with "...".
TEST_F(PrintSheets, PieceInfoCellsNeverOverlapAndSpanThePrintableWidth) {
    struct Texts {
        const char* name;
        std::string piece, notes, code, fabric;
    } texts[] = {
        {"short", "前片", "", "F1", "面布"},
        {"long", "Front left panel with the pocket facing", "Cut on the fold, keep the stripes matched",
         "FRONT-LEFT-0042-B", "Cotton twill 240 g"},
        {"long Chinese", "前片左侧带口袋贴边的长纸样名称", "对折裁剪注意条纹对齐不要倒顺", "前左片零零四二乙",
         "全棉斜纹布二百四十克"},
    };
    for (const Texts& t : texts)
        for (const CTestPage& p : kTestPages) {
            SCOPED_TRACE(std::string(t.name) + " on " + p.name);
            CPrintStyle s;
            for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
                piece->m_strName = t.piece + (piece == s.back ? "2" : "");
                piece->m_strDescription = t.notes;
                piece->m_strCode = t.code;
                piece->m_dShrinkageX = 0.015;
                piece->GetFabrics().AddTail(CGPieceFabric(t.fabric, CPrintStyle::Counts(2, 2, 2)));
            }
            CRecordingDC dc = p.make();
            ExpectPieceInfoLaidOut(s.style.get(), dc,
                                   p.whole ? std::vector<std::string>{t.piece, t.notes, t.code, t.fabric}
                                           : std::vector<std::string>{});
        }
}

// The cut piece sheet's cells wrap between words: its columns are at least
// as wide as their widest word where the page has the room, so a code such
// as "FRONT-LEFT-0042-B" stands on one line on A4 and A5; a word wider than
// any cell the page allows breaks after a hyphen, slash or underscore, and
// inside a part only when the part alone is wider than its cell; a label's
// colon stays with the label.
TEST_F(PrintSheets, PieceInfoCellsWrapBetweenWordsAndBreakLongWordsAtSeparators) {
    struct Case {
        const char* name;
        const CTestPage& page;
        std::string piece, notes, code, fabric;
        std::vector<std::string> words;
        bool whole;  // every word on one line
    } cases[] = {
        {"long on A4", kTestPages[0], "Front left panel with the pocket facing", "Cut on the fold, keep the stripes matched",
         "FRONT-LEFT-0042-B", "Cotton twill 240 g", {"FRONT-LEFT-0042-B", "pocket", "facing", "stripes", "twill"}, true},
        {"long on A5", kTestPages[1], "Front left panel with the pocket facing", "Cut on the fold, keep the stripes matched",
         "FRONT-LEFT-0042-B", "Cotton twill 240 g", {"FRONT-LEFT-0042-B", "pocket", "facing", "fold"}, true},
        {"one long code on A5", kTestPages[1], "Front", "Fold", "FRONT-LEFT-0042-B", "Twill", {"FRONT-LEFT-0042-B"},
         true},
        {"words wider than a cell on A4", kTestPages[0], "FRONT_LEFT_PANEL_WITH_THE_POCKET_FACING",
         "cut/on/the/fold/keep/the/stripes/matched", "FRONT-LEFT-PANEL-WITH-POCKET-FACING-0042-B",
         "COTTON_TWILL_240G_BRUSHED_NAVY", {"FRONT_LEFT_PANEL_WITH_THE_POCKET_FACING", "cut/on/the/fold/keep/the/stripes/matched",
         "FRONT-LEFT-PANEL-WITH-POCKET-FACING-0042-B", "COTTON_TWILL_240G_BRUSHED_NAVY"}, false},
        {"words wider than a cell on A5", kTestPages[1], "FRONT_LEFT_PANEL", "cut/on/the/fold", "FRONT-LEFT-0042-B-7",
         "COTTON_TWILL_240G", {"FRONT_LEFT_PANEL", "cut/on/the/fold", "FRONT-LEFT-0042-B-7", "COTTON_TWILL_240G"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintStyle s;
        for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
            piece->m_strName = c.piece;
            piece->m_strDescription = c.notes;
            piece->m_strCode = c.code;
            piece->GetFabrics().AddTail(CGPieceFabric(c.fabric, CPrintStyle::Counts(2, 2, 2)));
        }
        CRecordingDC dc = c.page.make();
        ExpectPieceInfoLaidOut(s.style.get(), dc, {});
        CPrintPatternInfoView view;
        view.SetDocument(s.style.get(), "/data/shirt.gtz");
        ASSERT_EQ(view.BeginPrinting(&dc), 3);
        dc.Clear();
        view.PrintPage(&dc, 1);
        ExpectWordsWholeOrBrokenAtSeparators(Texts(dc), c.words, c.whole);
        // A label keeps its colon: no line starts with one.
        for (const std::string& text : Texts(dc)) EXPECT_NE(text.front(), ':') << text;
    }
}

TEST_F(PrintSheets, PieceInfoPagesFollowTheChoice) {
    CPrintStyle s;
    s.back->SetShownInWorkArea(0);
    struct Case {
        bool all;
        int pages;
        CGPattern* third;
        CGPattern* second;
    };
    const Case cases[] = {{true, 3, s.sleeve, s.back}, {false, 2, nullptr, s.sleeve}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        CPrintPatternInfoView view;
        view.SetDocument(s.style.get(), "");
        view.SetAllPieces(c.all);
        CRecordingDC dc = Printer();
        EXPECT_EQ(view.BeginPrinting(&dc), c.pages);
        EXPECT_EQ(view.PieceOfPage(1), s.front);
        EXPECT_EQ(view.PieceOfPage(2), c.second);
        EXPECT_EQ(view.PieceOfPage(3), c.third);
    }
}

TEST_F(PrintSheets, PieceDrawnFittedUnrotatedAndPlacementKept) {
    CPrintStyle s;
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    s.back->GetPlacement(&shown, &offset, &centre, &angle);
    const std::uint64_t changes = s.style->GetChangeCount();
    CRecordingDC dc = Printer();
    const CRect box(380, 880, 1760, 1610);
    DrawPieceFitted(&dc, s.back, 1, box);
    // The base size's 125 x 200 mm rectangle upright: its height fills the box.
    CRect drawn(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Polyline || c.kind == SDCCall::EKind::Polygon || c.kind == SDCCall::EKind::LineTo)
            for (const CPoint& p : c.points) {
                drawn.left = std::min(drawn.left, p.x);
                drawn.top = std::min(drawn.top, p.y);
                drawn.right = std::max(drawn.right, p.x);
                drawn.bottom = std::max(drawn.bottom, p.y);
            }
    ASSERT_LT(drawn.left, drawn.right);
    EXPECT_NEAR(drawn.Height(), box.Height() - 10, 2);
    EXPECT_NEAR(drawn.Width() * 200.0 / 125.0, drawn.Height(), 3) << "upright: width to height as 125 to 200";
    int shown2 = 0;
    CPoint offset2, centre2;
    double angle2 = 0.0;
    s.back->GetPlacement(&shown2, &offset2, &centre2, &angle2);
    EXPECT_EQ(shown2, shown);
    EXPECT_EQ(offset2, offset);
    EXPECT_EQ(centre2, centre);
    EXPECT_EQ(angle2, angle);
    EXPECT_EQ(s.style->GetChangeCount(), changes);
}

// ---------------------------------------------------------------- pieces and drafting

namespace {

// A page 190 x 277 mm at 254 dpi: one device pixel a sheet unit.
CRecordingDC A4Page() { return CRecordingDC(1900, 2770, 254, true); }

}  // namespace

TEST_F(PrintSheets, PiecesLayoutBySizeMode) {
    // Only a piece 400 mm wide and 600 mm tall in size S (1 mm wider a size) lies in the work area.
    CPrintStyle s;
    for (CGPattern* p : {s.front, s.back, s.sleeve}) p->SetShownInWorkArea(0);
    s.Rect("宽", 40000, 60000, 0);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    struct Case {
        const char* name;
        int mode;
        double factor;
        bool overlapped;
        std::vector<int> sizes;
        int across, down;
        double scale;
    };
    const Case cases[] = {
        {"actual size: 400 mm on 190 mm pages", 0, 1.0, true, {1, 0, 0}, 3, 3, 10.0},
        {"fit to a page: the larger ratio", 1, 1.0, true, {1, 0, 0}, 1, 1, 60000.0 / 2770},
        {"50 percent: about a quarter", 2, 0.5, true, {1, 0, 0}, 2, 2, 20.0},
        {"three sizes apart: twice the width more", 0, 1.0, false, {1, 1, 1}, 7, 3, 10.0},
        {"three sizes overlapped", 0, 1.0, true, {1, 1, 1}, 3, 3, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintPatternView view;
        view.SetDocument(s.style.get(), "");
        view.SetSizeSelection(c.sizes);
        CPiecesPrintSettings settings;
        settings.sizeMode = c.mode;
        settings.scale = c.factor;
        settings.overlapped = c.overlapped;
        view.SetSettings(settings);
        CRecordingDC dc = A4Page();
        EXPECT_EQ(view.BeginPrinting(&dc), c.across * c.down);
        EXPECT_EQ(view.PagesAcross(), c.across);
        EXPECT_EQ(view.PagesDown(), c.down);
        EXPECT_NEAR(view.Scale(), c.scale, 1e-3);
    }
}

TEST_F(PrintSheets, PiecesPrintKeepsShownSizesAndRefusesNoRoom) {
    CPrintStyle s;
    g_ShowPieces = 1;
    s.style->GetSize(0)->SetShown(0);
    CPrintPatternView view;
    view.SetDocument(s.style.get(), "");
    view.SetSizeSelection({1, 0, 1});
    CRecordingDC dc = A4Page();
    const int pages = view.BeginPrinting(&dc);
    ASSERT_GT(pages, 0);
    for (int p = 1; p <= pages; ++p) view.PrintPage(&dc, p);
    EXPECT_EQ(s.style->GetSize(0)->IsShown(), 0);
    EXPECT_EQ(s.style->GetSize(1)->IsShown(), 1);
    EXPECT_EQ(s.style->GetSize(2)->IsShown(), 1);
    EXPECT_FALSE(dc.DumpDrawing().empty());
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    // Margins wider than the page, and no size chosen: nothing to print.
    CPiecesPrintSettings wide;
    wide.left = wide.right = 100.0;
    view.SetSettings(wide);
    EXPECT_EQ(view.BeginPrinting(&dc), 0);
    view.SetSettings({});
    view.SetSizeSelection({0, 0, 0});
    EXPECT_EQ(view.BeginPrinting(&dc), 0);
}

TEST_F(PrintSheets, PiecesSettingsRoundTripThroughTheProgramSettings) {
    CPiecesPrintSettings s;
    s.top = 5;
    s.bottom = 6;
    s.left = 7;
    s.right = 8;
    s.overlapped = false;
    s.sizeMode = 2;
    s.scale = 0.25;
    s.frame = false;
    SetPiecesPrintSettings(s);
    EXPECT_EQ(g_PrintValue1, 5);
    EXPECT_EQ(g_PrintValue3, 7);
    EXPECT_EQ(g_PrintOption1, 0);
    EXPECT_EQ(g_PrintOption3, 2);
    const CPiecesPrintSettings back = PiecesPrintSettings();
    EXPECT_EQ(back.right, 8);
    EXPECT_EQ(back.scale, 0.25);
    EXPECT_FALSE(back.frame);
}

TEST_F(PrintSheets, AGrainLineAlikeInAllSizesIsPrintedOnce) {
    CPrintStyle s;
    for (CGPattern* p : {s.back, s.sleeve}) p->SetShownInWorkArea(0);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    // The drawing of the three sizes overlapped, without and with a grain line.
    auto drawingCalls = [&] {
        CPrintPatternView view;
        view.SetDocument(s.style.get(), "");
        view.SetSizeSelection({1, 1, 1});
        CPiecesPrintSettings settings;
        settings.frame = false;
        view.SetSettings(settings);
        CRecordingDC dc = A4Page();
        const int pages = view.BeginPrinting(&dc);
        for (int p = 1; p <= pages; ++p) view.PrintPage(&dc, p);
        return static_cast<int>(dc.GetCalls().size());
    };
    const int bare = drawingCalls();
    CGGrainLine* grain = AddGrainLine(s.front, CPoint(5000, 2000), CPoint(5000, 18000));
    CGDPPoint *a = nullptr, *b = nullptr;
    grain->GetEnds(&a, &b);
    const int once = drawingCalls() - bare;
    ASSERT_GT(once, 0);
    // One end moves in size L: every size draws its own grain line.
    b->SetPos(2, 5000, 19000);
    grain->SetModified(-1);
    EXPECT_EQ(drawingCalls() - bare, 3 * once);
    EXPECT_EQ(g_LabelSize, -1) << "the design view's single grain-line size is put back";
}

// The one grain line is the base size's when that is printed, else the
// nearest printed size above it, else below: told by the colour of the size
// its strokes are drawn in.
TEST_F(PrintSheets, TheGrainLinePrintedOnceIsThatOfTheBaseOrTheNearestSize) {
    CPrintStyle s;
    for (CGPattern* p : {s.back, s.sleeve}) p->SetShownInWorkArea(0);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    const COLORREF colours[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (int size = 0; size < 3; ++size) s.style->GetSize(size)->SetColor(colours[size]);
    const auto calls = [&](const std::vector<int>& chosen) {
        CPrintPatternView view;
        view.SetDocument(s.style.get(), "");
        view.SetSizeSelection(chosen);
        CPiecesPrintSettings settings;
        settings.frame = false;
        view.SetSettings(settings);
        CRecordingDC dc = A4Page();
        const int pages = view.BeginPrinting(&dc);
        for (int p = 1; p <= pages; ++p) view.PrintPage(&dc, p);
        std::multiset<std::string> out;
        for (const SDCCall& c : dc.GetCalls()) out.insert(c.ToString());
        return out;
    };
    struct Case {
        std::vector<int> chosen;
        int drawnIn;
    } cases[] = {{{1, 1, 1}, 1}, {{1, 0, 1}, 2}, {{1, 0, 0}, 0}};
    std::vector<std::multiset<std::string>> bare;
    for (const Case& c : cases) bare.push_back(calls(c.chosen));
    AddGrainLine(s.front, CPoint(5000, 2000), CPoint(5000, 18000));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::multiset<std::string> added = calls(cases[i].chosen);
        for (const std::string& call : bare[i])
            if (const auto at = added.find(call); at != added.end()) added.erase(at);
        ASSERT_FALSE(added.empty());
        std::set<COLORREF> pens;
        int strokes = 0;
        for (const std::string& call : added) {
            strokes += call.rfind("Polyline", 0) == 0 || call.rfind("LineTo", 0) == 0;
            for (COLORREF c : colours) {
                const std::string rgb = "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) +
                                        "," + std::to_string(GetBValue(c)) + ")";
                if (call.find(rgb) != std::string::npos) pens.insert(c);
            }
        }
        EXPECT_GT(strokes, 0);
        EXPECT_EQ(pens, std::set<COLORREF>{colours[cases[i].drawnIn]});
    }
}
