// The import dialog's choices: what it shows first, what a confirmed file
// stores, and that the two import kinds keep their remembered choices apart.
#include "exchange/ReadDXFFileDlg.h"
#include "platform/MessageReporter.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

TEST(ReadDXFFileDlgTest, ChoicesAreRememberedPerImportKind) {
    SetDefaultSettings();
    {
        CReadDXFFileDlg first(1, "/in/*.dxf", "");
        EXPECT_EQ(first.m_bReadTexts, 1);
        EXPECT_EQ(first.m_bBaseSizeOnly, 0);
        EXPECT_EQ(first.m_bSeamAllowance, 0);
        EXPECT_EQ(first.m_strScale, "1.0");
        first.OnFileNameOK("/in/a.dxf", 0, 1, 1, 5);
        EXPECT_EQ(first.m_strScale, "1/25.4");
        EXPECT_EQ(first.m_strPath, "/in/a.dxf");
    }
    CReadDXFFileDlg next(1, "", "");
    EXPECT_EQ(next.m_bReadTexts, 0);
    EXPECT_EQ(next.m_bBaseSizeOnly, 1);
    EXPECT_EQ(next.m_bSeamAllowance, 1);
    // The scale is not remembered; a state other than 0 or 1 and no scale entry change nothing.
    EXPECT_EQ(next.m_strScale, "1.0");
    next.OnFileNameOK("/in/b.dxf", 2, -1, 0, -1);
    EXPECT_EQ(next.m_bReadTexts, 0);
    EXPECT_EQ(next.m_bBaseSizeOnly, 1);
    EXPECT_EQ(next.m_bSeamAllowance, 0);
    EXPECT_EQ(next.m_strScale, "1.0");
    // The TIIP import has its own read-text choice and touches no other.
    CReadDXFFileDlg tiip(0, "", "");
    EXPECT_EQ(tiip.m_bReadTexts, 1);
    tiip.OnFileNameOK("/in/t.dxf", 0, 0, 1, 2);
    EXPECT_EQ(g_ASTMExportMore4, 0);
    EXPECT_EQ(g_ASTMExportMore3, 0);
    EXPECT_EQ(g_ASTMExportMore1, 1);
    EXPECT_EQ(g_ASTMExportMore2, 0);
    EXPECT_EQ(CReadDXFFileDlg(1, "", "").m_bSeamAllowance, 0);
    // Without a view the dialog cancels.
    EXPECT_FALSE(CReadDXFFileDlg::HasView());
    EXPECT_EQ(tiip.DoModal(), IDCANCEL);
}
