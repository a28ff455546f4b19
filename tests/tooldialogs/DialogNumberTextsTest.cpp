// The numbers the tool dialogs show, in the "C" locale and under a decimal
// comma: always with a point, so that what a dialog shows it reads back
// whole (a piece's tilt opened and kept, a notch angle, a ratio cell, a
// dart's share, a protractor angle).
#include "common/CommaLocale.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/SizeGridDialog.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tooldialogs/drafting/ProtractorDlg.h"

#include <gtest/gtest.h>

namespace {

class DialogNumberTexts : public CCommaLocaleTest {};

TEST_P(DialogNumberTexts, ShowAPointAndReadBackWhole) {
    EXPECT_EQ(NotchAngleText(12.5, 100), "12.5");
    EXPECT_EQ(NotchAngleText(-0.001, 100), "0");
    EXPECT_EQ(CProtractorDlg::AngleText(45.0), "45.00");
    EXPECT_EQ(CProtractorDlg::AngleText(-0.001), "0.00");
    EXPECT_EQ(RatioCellText(0.25), "0.25");
    EXPECT_EQ(CTransferDartDlg::PercentText(0.335), "33.5");

    // A piece's tilt goes through the data fields unchanged.
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CGPattern piece(&style);
    piece.m_dMaxTilt = 1.5;
    CPieceDataFields fields;
    fields.FromPiece(piece);
    EXPECT_EQ(fields.m_strTilt, "1.50");
    piece.m_dMaxTilt = 0.0;
    fields.ToPiece(&piece);
    EXPECT_DOUBLE_EQ(piece.m_dMaxTilt, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Locales, DialogNumberTexts, testing::Bool(), CommaLocaleName);

}  // namespace
