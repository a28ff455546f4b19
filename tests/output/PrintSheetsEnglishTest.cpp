// The sheets with the English texts, whose labels ("Warp shrinkage=",
// "Perimeter cm") are longer than the Chinese ones the fixed layouts were
// made for.
#include "PrintStyleFixture.h"
#include "SheetTextBoxes.h"

#include "settings/Settings.h"

#include <gtest/gtest.h>

TEST(PrintSheetsEnglish, PieceInfoCellsHoldTheLongerEnglishLabels) {
    SetDefaultSettings();
    CPrintStyle s;
    for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
        piece->m_strName = "Front left panel";
        piece->m_strCode = "FRONT-LEFT-0042-B";
        piece->m_dShrinkageX = 0.015;
        piece->m_dShrinkageY = -0.0125;
        piece->m_dMaxTilt = 12.5;
    }
    CRecordingDC dc(4960, 7016, 600, true);
    ExpectPieceInfoLaidOut(s.style.get(), dc, {"Warp shrinkage=1.50%", "Weft shrinkage=-1.25%", "Max tilt=12.50 deg",
                                               "Front left panel", "FRONT-LEFT-0042-B"});
    SetDefaultSettings();
}

TEST(PrintSheetsEnglish, GlobalDataAndSizeTableCellsHoldTheLongerEnglishLabels) {
    SetDefaultSettings();
    CPrintStyle s;
    s.style->SetCustomer("Northern Garment Trading Company Limited");
    s.style->SetOrderNo("ORDER-2026-0417-A");
    for (CGPattern* piece : {s.front, s.back, s.sleeve}) {
        piece->m_strName = piece == s.front ? "Front left panel" : piece == s.back ? "Back yoke" : "Long sleeve";
        piece->m_strDescription = "Cut on the fold";
    }
    const std::string path = "/data/a folder with a rather long name/and a style file named at length.gtz";
    {
        SCOPED_TRACE("global data");
        CPrintGlobalDataView view;
        view.SetDocument(s.style.get(), path);
        view.SetChoice({true, 0, StyleFabricNameList(*s.style), false});
        CRecordingDC dc(4960, 7016, 600, true);
        ExpectSheetLaidOut(view, dc, {"Front left panel", "Long sleeve", "Cut on the fold", "Perimeter", "Drill", path,
                                      "Northern Garment Trading Company Limited"});
    }
    {
        SCOPED_TRACE("size table");
        for (int r = 0; r < 10; ++r) s.style->GetMeasureAt(r)->SetName("Back waist length " + std::to_string(r + 1));
        CPrintSizeTableView view;
        view.SetDocument(s.style.get(), path);
        CRecordingDC dc(4960, 7016, 600, true);
        ExpectSheetLaidOut(view, dc, {"Back waist length 10", "Size Table", path, "ORDER-2026-0417-A"});
    }
    SetDefaultSettings();
}

// The form line of choices ("Print: □yes  □no      Embroidery: ...") on the
// cut piece sheet: where the page has the room it stays one line, its
// spacing blanks shortened before any choice wraps; where it must wrap, a
// check box never stands apart from its word.
TEST(PrintSheetsEnglish, CheckBoxesStayWithTheirWordsAndTheChoicesOnOneLine) {
    SetDefaultSettings();
    const std::string box = "\u25A1";
    const struct Case {
        const char* name;
        int width, height, dpi;
        bool oneLine;
    } cases[] = {
        {"A4 600 dpi", 4960, 7016, 600, true},
        {"A5 300 dpi", 1748, 2480, 300, false},
        {"A6 300 dpi", 1240, 1748, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintStyle s;
        CRecordingDC dc(c.width, c.height, c.dpi, true);
        CPrintPatternInfoView view;
        view.SetDocument(s.style.get(), "/data/shirt.gtz");
        ASSERT_GE(view.BeginPrinting(&dc), 1);
        dc.Clear();
        view.PrintPage(&dc, 1);
        std::vector<std::string> lines;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::TextOut && call.text.find(box) != std::string::npos) {
                lines.push_back(call.text);
            }
        std::string joined;
        for (const std::string& line : lines) {
            joined += line + "|";
            // Every box is followed on its line by the first letter of its word.
            for (std::size_t at = line.find(box); at != std::string::npos; at = line.find(box, at + 1)) {
                const std::size_t next = at + box.size();
                EXPECT_TRUE(next < line.size() && std::isalpha(static_cast<unsigned char>(line[next]))) << line;
            }
        }
        for (const char* choice : {"yes", "no", "gross", "net"}) {
            EXPECT_NE(joined.find(box + choice), std::string::npos) << choice << " in " << joined;
        }
        if (c.oneLine) {
            EXPECT_EQ(lines.size(), 1u) << joined;
        } else {
            EXPECT_GT(lines.size(), 1u) << joined;
        }
    }
    SetDefaultSettings();
}
