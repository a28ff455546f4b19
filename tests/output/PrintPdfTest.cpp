// Each sheet printed into a PDF file on the offscreen platform, read back with
// pdftotext and measured on pages rendered by pdftoppm at 254 dpi (one pixel
// a tenth of a millimetre).
#include "output/ui/SheetPrinter.h"

#include "PrintStyleFixture.h"
#include "SheetTextBoxes.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "output/dialogs/PrintDialogs.h"
#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        m_printer.SetClock(FixedDate);
    }
    void TearDown() override { SetDefaultSettings(); }

    std::string Print(int kind, const std::string& name) {
        const std::string path = m_dir.Path(name);
        std::string error;
        EXPECT_TRUE(m_printer.PrintToPdf(kind, path, &error)) << error;
        return path;
    }
    // The pieces' print preview, open.
    QWidget* OpenPiecesPreview() {
        m_printer.Print(SHEET_PIECES, true);
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("printPreview") && w->isVisible()) return w;
        return nullptr;
    }
    std::string Text(const std::string& pdf) {
        const std::string out = pdf + ".txt";
        const std::string command = "pdftotext -layout '" + pdf + "' '" + out + "' < /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempDir m_dir;
    CPrintStyle m_style;
    std::vector<CGPattern*> m_selected;  // the work area's selection as the print sees it
    CGStyle* m_pOpenStyle = nullptr;      // another style opened meanwhile (none: m_style's)
    CSheetPrinter m_printer{nullptr, [this] {
                                CPrintDocumentRef doc;
                                doc.style = m_pOpenStyle ? m_pOpenStyle : m_style.style.get();
                                doc.pathName = "/data/shirt.gtz";
                                doc.selectedPieces = m_selected;
                                return doc;
                            }};
};

// A page rendered in grey at 254 dpi.
struct CGreyPage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool Dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

CGreyPage Render(const std::string& pdf, int page) {
    const std::string base = pdf + "-page";
    const std::string command = "pdftoppm -r 254 -gray -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                " -singlefile '" + pdf + "' '" + base + "' < /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    CGreyPage grey;
    in >> magic >> grey.width >> grey.height >> maxValue;
    in.get();
    grey.pixels.resize(static_cast<std::size_t>(grey.width) * grey.height);
    in.read(reinterpret_cast<char*>(grey.pixels.data()), static_cast<std::streamsize>(grey.pixels.size()));
    EXPECT_EQ(magic, "P5");
    return grey;
}

// The centres of the dark runs along a row of pixels.
std::vector<double> RunCentres(const CGreyPage& page, int y, int x0, int x1) {
    std::vector<double> centres;
    int start = -1;
    for (int x = x0; x <= x1; ++x) {
        const bool dark = x < x1 && page.Dark(x, y);
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

}  // namespace

TEST_F(PrintPdf, EachSheetPrintsItsTexts) {
    auto* global = static_cast<CPrintGlobalDataView*>(m_printer.View(SHEET_GLOBAL_DATA));
    global->SetChoice({true, 0, StyleFabricNameList(*m_style.style), false});
    static_cast<CPrintMenuView*>(m_printer.View(SHEET_DIGITIZER_MENU));
    m_printer.SetMenu(10, 10, 18000, 18000);
    struct Case {
        int kind;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {SHEET_GLOBAL_DATA, {"服装电脑制板总体资料单", "2026-4-7", "第1页", "第2页", "前片", "/data/shirt.gtz"}},
        {SHEET_PIECE_INFO, {"服装电脑制板裁片单", "2026-4-7", "面布;里布;", "袖子"}},
        {SHEET_SIZE_TABLE, {"规格表", "2026-4-7", "共1页", "第1页", "R10", "客户甲"}},
        {SHEET_DIGITIZER_MENU, {"边线", "回车键", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string text = Text(Print(c.kind, "sheet" + std::to_string(c.kind) + ".pdf"));
        for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    }
}

// The cut piece sheet measured with the fonts it prints in: long Latin and
// Chinese texts wrap inside their cells and the table spans the A4 page.
TEST_F(PrintPdf, PieceInfoCellsFitTheirTextsInThePrintedFonts) {
    const std::vector<std::string> latin = {"Front left panel with the pocket facing",
                                            "Cut on the fold, keep the stripes matched", "FRONT-LEFT-0042-B"};
    const std::vector<std::string> chinese = {"前片左侧带口袋贴边的长纸样名称", "对折裁剪注意条纹对齐不要倒顺",
                                              "前左片零零四二乙"};
    for (const auto* texts : {&latin, &chinese}) {
        SCOPED_TRACE((*texts)[0]);
        CPrintStyle s;
        for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
            piece->m_strName = (*texts)[0];
            piece->m_strDescription = (*texts)[1];
            piece->m_strCode = (*texts)[2];
            piece->m_dShrinkageX = 0.015;
        }
        CRecordingDC dc(4960, 7016, 600, true);
        ExpectPieceInfoLaidOut(s.style.get(), dc, *texts);
    }
}

// The global data sheet and the size table measured with the fonts they
// print in: long Latin and Chinese names wrap inside their cells and the
// tables span the A4 page.
TEST_F(PrintPdf, GlobalDataAndSizeTableCellsFitTheirTextsInThePrintedFonts) {
    const std::vector<std::string> latin = {"Front left panel with the pocket facing",
                                            "Cut on the fold, keep the stripes matched", "Back waist length from the nape"};
    const std::vector<std::string> chinese = {"前片左侧带口袋贴边的长纸样名称", "对折裁剪注意条纹对齐不要倒顺",
                                              "后中腰长自后颈点量起至腰围线"};
    for (const auto* texts : {&latin, &chinese}) {
        SCOPED_TRACE((*texts)[0]);
        CPrintStyle s;
        for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
            piece->m_strName = (*texts)[0] + (piece == s.back ? "2" : "");
            piece->m_strDescription = (*texts)[1];
        }
        for (int r = 0; r < 10; ++r) s.style->GetMeasureAt(r)->SetName((*texts)[2] + std::to_string(r + 1));
        CPrintGlobalDataView global;
        global.SetDocument(s.style.get(), "/data/shirt.gtz");
        global.SetChoice({true, 0, StyleFabricNameList(*s.style), false});
        CRecordingDC dc(4960, 7016, 600, true);
        ExpectSheetLaidOut(global, dc, {(*texts)[0], (*texts)[0] + "2", (*texts)[1]});
        CPrintSizeTableView table;
        table.SetDocument(s.style.get(), "/data/shirt.gtz");
        ExpectSheetLaidOut(table, dc, {(*texts)[2] + "1", (*texts)[2] + "10"});
    }
}

TEST_F(PrintPdf, PiecesAtActualSizeMeasureTrue) {
    for (CGPattern* p : {m_style.front, m_style.back, m_style.sleeve}) p->SetShownInWorkArea(0);
    m_style.Rect("方", 10000, 10000, 0);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    CPiecesPrintSettings settings;
    settings.left = settings.top = 20.0;
    settings.frame = false;
    SetPiecesPrintSettings(settings);
    static_cast<CPrintPatternView*>(m_printer.View(SHEET_PIECES))->SetSizeSelection({1, 0, 0});
    const CGreyPage page = Render(Print(SHEET_PIECES, "pieces.pdf"), 1);
    ASSERT_EQ(page.width, 2100);
    // The square's left edge stands at the 20 mm margin; across its middle
    // the two sides lie 100 mm apart.
    const std::vector<double> across = RunCentres(page, 200 + 500, 0, page.width);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_NEAR(across[0], 200, 3);
    EXPECT_NEAR(across[1] - across[0], 1000, 3);
    std::vector<double> down;
    int start = -1;
    for (int y = 0; y <= page.height; ++y) {
        const bool dark = y < page.height && page.Dark(200 + 500, y);
        if (dark && start < 0) start = y;
        if (!dark && start >= 0) {
            down.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    ASSERT_EQ(down.size(), 2u);
    EXPECT_NEAR(down[1] - down[0], 1000, 3);
}

// The dark runs down a column of pixels.
std::vector<double> ColumnRunCentres(const CGreyPage& page, int x) {
    std::vector<double> centres;
    int start = -1;
    for (int y = 0; y <= page.height; ++y) {
        const bool dark = y < page.height && page.Dark(x, y);
        if (dark && start < 0) start = y;
        if (!dark && start >= 0) {
            centres.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// A shown length annotation between two hidden drafting points, left of and
// above the only placed piece, with no visible drafting element at all: the
// print chosen in the pieces dialog lays the annotation out with the piece,
// so it lands on the first page at the margins and the piece stands beside
// it, on as many pages as both need.
TEST_F(PrintPdf, AShownLengthAnnotationWithoutVisibleDraftingIsLaidOutWithThePieces) {
    for (CGPattern* p : {m_style.front, m_style.back, m_style.sleeve}) p->SetShownInWorkArea(0);
    m_style.Rect("方", 10000, 10000, 0);  // 100 mm square at the work area's origin in size S
    for (int s : {1, 2}) m_style.style->GetSize(s)->SetShown(0);
    CGStyle* style = m_style.style.get();
    const auto hiddenPoint = [style](int x, int y) {
        auto* p = new CGDPPoint(style, 0, 0);
        p->SetPos(-1, x, y);
        style->AddCtrlPoint(p);
        return p;
    };
    // 150 to 100 mm left of the piece, 30 mm above it.
    auto* record = new CGLengthRecord(style);
    auto* item = new CGLengthItem(record, 1, hiddenPoint(-15000, -3000), hiddenPoint(-10000, -3000));
    item->SetLayout(0.0, 0, 0, 0);  // the dimension on the measured path
    record->SetItems(CGLengthItemList{item});
    record->SetName("L");
    style->AddLengthRecord(record);
    g_ShowPieces = g_ShowDrafting = g_ShowVariableNotes = 1;
    CPiecesPrintSettings settings;
    settings.left = settings.top = 20.0;
    settings.frame = false;
    SetPiecesPrintSettings(settings);

    // File > print pieces: the dialog, answered with its print button.
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterPrintDialogViews();
    WhenModal([](QWidget* view) { DialogControl<QPushButton>(view, 1)->click(); });
    const int answer = m_printer.AskChoices(SHEET_PIECES, *style);
    SetDialogRunner(previous);
    ASSERT_EQ(answer, 1);
    EXPECT_EQ(m_printer.ChosenSizes(), (std::vector<int>{1, 0, 0}));
    const std::string printed = m_dir.Path("annotated.pdf");
    m_printer.m_choosePdf = [&] { return printed; };  // no printer here: the print goes to a PDF file
    m_printer.Print(SHEET_PIECES, false);
    ASSERT_TRUE(std::filesystem::exists(printed));

    // 250 mm across at true size on 190 mm inside the margin: two pages.
    const std::string info = printed + ".info";
    ASSERT_EQ(std::system(("pdfinfo '" + printed + "' > '" + info + "' < /dev/null").c_str()), 0);
    std::ifstream infoIn(info);
    std::stringstream infoText;
    infoText << infoIn.rdbuf();
    EXPECT_NE(infoText.str().find("Pages:           2\n"), std::string::npos) << infoText.str();

    const CRect drafting = record->GetBounds();
    ASSERT_LE(drafting.left, -15000);
    ASSERT_LT(drafting.top, 0);
    // The piece's left side stands as far right of the margin as the
    // annotation reaches left of it; its top as far down as it reaches up.
    const double pieceLeft = 200 + (0 - drafting.left) / 10.0, pieceTop = 200 + (0 - drafting.top) / 10.0;
    const CGreyPage first = Render(printed, 1);
    ASSERT_EQ(first.width, 2100);
    const std::vector<double> across = RunCentres(first, static_cast<int>(pieceTop) + 500, 0, first.width);
    ASSERT_EQ(across.size(), 1u);  // the right side is on the next page
    EXPECT_NEAR(across[0], pieceLeft, 3);
    const std::vector<double> down = ColumnRunCentres(first, static_cast<int>(pieceLeft) + 100);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_NEAR(down[0], pieceTop, 3);
    EXPECT_NEAR(down[1] - down[0], 1000, 3);
    // The annotation's line runs 30 mm above the piece, from the margin on.
    const std::vector<double> line = ColumnRunCentres(first, 200 + (-15000 - drafting.left) / 10 + 20);
    ASSERT_FALSE(line.empty());
    EXPECT_NEAR(line.front(), pieceTop - 300, 3);
    // The second page goes on 190 mm further right: the piece's right side.
    const CGreyPage second = Render(printed, 2);
    const std::vector<double> rest = RunCentres(second, static_cast<int>(pieceTop) + 500, 0, second.width);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_NEAR(rest[0], pieceLeft + 1000 - 1900, 3);
}

TEST_F(PrintPdf, SizeTableGridLinesShareThePrintableWidth) {
    const CGreyPage page = Render(Print(SHEET_SIZE_TABLE, "table.pdf"), 1);
    // A row through the header of the table: origin 14 mm down, title block 57.5 mm, half a row.
    const std::vector<double> lines = RunCentres(page, 140 + 575 + 10, 0, page.width);
    ASSERT_GE(lines.size(), 7u);
    // Six columns from 28 mm to the printable width less 10 mm.
    const double column = (page.width - 280 - 100) / 6.0;
    for (std::size_t i = 1; i < 7; ++i) EXPECT_NEAR(lines[i] - lines[i - 1], column, 3) << i;
    EXPECT_NEAR(lines[0], 280, 3);
    EXPECT_NEAR(lines[6], page.width - 100, 3);
}

TEST_F(PrintPdf, RefusalsPrintNoFile) {
    CPiecesPrintSettings settings;
    settings.left = settings.right = 120.0;  // wider than A4 together
    SetPiecesPrintSettings(settings);
    g_ShowPieces = 1;
    static_cast<CPrintPatternView*>(m_printer.View(SHEET_PIECES))->SetSizeSelection({1, 1, 1});
    std::string error;
    EXPECT_FALSE(m_printer.PrintToPdf(SHEET_PIECES, m_dir.Path("none.pdf"), &error));
    EXPECT_EQ(error, LoadResString(44080));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("none.pdf")));
    m_printer.SetMenu(0, 10, 20000, 20000);
    EXPECT_FALSE(m_printer.PrintToPdf(SHEET_DIGITIZER_MENU, m_dir.Path("menu.pdf"), &error));
}

TEST_F(PrintPdf, CustomerLogoIsReadAsOutsideInput) {
    // A small picture is a logo; garbage, a missing file and a header that
    // claims a picture past the pixel bound are none.
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(QColor(10, 20, 30));
    ASSERT_TRUE(small.save(QString::fromStdString(m_dir.Path("small.bmp")), "BMP"));
    const CPixelImage logo = LoadCustomerLogo(m_dir.Path("small.bmp"));
    EXPECT_EQ(logo.GetWidth(), 4);
    EXPECT_EQ(logo.GetHeight(), 3);
    EXPECT_EQ(logo.GetPixel(1, 1), RGB(10, 20, 30));
    m_dir.WriteFile("garbage.bmp", "BM this is no picture");
    // A bitmap header of 60000 x 60000 pixels with no pixels after it.
    std::string huge = m_dir.ReadFile("small.bmp").substr(0, 54);
    const auto put = [&huge](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(18, 60000);
    put(22, 60000);
    m_dir.WriteFile("huge.bmp", huge);
    for (const char* name : {"garbage.bmp", "huge.bmp", "missing.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadCustomerLogo(m_dir.Path(name)).GetWidth(), 0);
    }
}

// The preview's print button prints exactly the previewed document: the
// pieces selected when it opened, though the selection changed and another
// sheet was printed while it was open.
TEST_F(PrintPdf, ThePreviewsPrintButtonPrintsThePreviewedDocument) {
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    CPiecesPrintSettings settings;
    settings.sizeMode = 1;  // one page
    settings.selectedOnly = true;
    settings.frame = false;
    SetPiecesPrintSettings(settings);
    static_cast<CPrintPatternView*>(m_printer.View(SHEET_PIECES))->SetSizeSelection({1, 0, 0});
    m_selected = {m_style.back};
    const std::string backOnly = Print(SHEET_PIECES, "back.pdf");
    m_selected = {m_style.front};
    const std::string frontOnly = Print(SHEET_PIECES, "front.pdf");
    const auto samePixels = [](const CGreyPage& a, const CGreyPage& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    };
    ASSERT_FALSE(samePixels(Render(backOnly, 1), Render(frontOnly, 1))) << "the two selections print apart";

    const std::string printed = m_dir.Path("from-preview.pdf");
    m_printer.m_choosePdf = [&] { return printed; };  // no printer here: the print goes to a PDF file
    QWidget* preview = OpenPiecesPreview();
    ASSERT_NE(preview, nullptr);
    // The main window waits while the preview is open: nothing there can
    // change the document or the print's choices.
    EXPECT_EQ(QApplication::activeModalWidget(), preview);
    m_selected = {m_style.back};
    Print(SHEET_SIZE_TABLE, "table.pdf");
    auto* print = preview->findChild<QPushButton*>(QStringLiteral("previewPrint"));
    ASSERT_NE(print, nullptr);
    print->click();
    QApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(printed));
    EXPECT_TRUE(samePixels(Render(printed, 1), Render(frontOnly, 1)));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A preview whose style went meanwhile (an Undo, another file opened) prints
// nothing of a style that is no more, and says so.
TEST_F(PrintPdf, APreviewWhoseStyleWentPrintsNothing) {
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    static_cast<CPrintPatternView*>(m_printer.View(SHEET_PIECES))->SetSizeSelection({1, 0, 0});
    const std::string printed = m_dir.Path("from-preview.pdf");
    m_printer.m_choosePdf = [&] { return printed; };
    std::vector<std::string> reports;
    m_printer.m_report = [&](const std::string& text) { reports.push_back(text); };
    QWidget* preview = OpenPiecesPreview();
    ASSERT_NE(preview, nullptr);
    CPrintStyle other;
    m_pOpenStyle = other.style.get();
    preview->findChild<QPushButton*>(QStringLiteral("previewPrint"))->click();
    QApplication::processEvents();
    m_pOpenStyle = nullptr;
    EXPECT_FALSE(std::filesystem::exists(printed));
    EXPECT_EQ(reports, std::vector<std::string>{LoadResString(44086)});  // "nothing to print"
}
