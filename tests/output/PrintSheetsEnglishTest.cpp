// The cut piece sheet with the English texts, whose labels ("Warp
// shrinkage=") are longer than the Chinese ones the fixed layout was made for.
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
