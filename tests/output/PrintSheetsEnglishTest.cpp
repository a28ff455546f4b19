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
