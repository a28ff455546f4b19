// The arc spread's two dialogs on the offscreen platform: the length dialog's
// new length and change recomputing each other with a preview at every edit,
// and the band dialog's three lengths and piece box reaching the dialog.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/spread/ArcSpreadDlgs.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Serves both dialogs, each through its own interface. Lengths are kept in the order they arrive,
// so the last entry is the latest preview; for the band a count is enough.
class CArcOwner : public CStretchCurveOwner, public CArcBandOwner {
public:
    void PreviewStretch(int length) override { m_lengths.push_back(length); }
    void UpdateBandPreview() override { ++m_nBandPreviews; }
    std::vector<int> m_lengths;
    int m_nBandPreviews = 0;
};

class ArcSpreadViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        // A centimetre is 1000 units here, so a typed 30 becomes 30000.
        g_LengthUnit = 2;  // centimetres
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CArcOwner m_owner;
};

TEST_F(ArcSpreadViews, ThirtyCentimetresOverTwentyEightShowTwoAndMinusOneShowsTwentySeven) {
    CArcSpreadLengthDlg dlg(&m_owner);
    // Old and new start equal, so the change starts at 0 and what the boxes show later comes from
    // the typing.
    dlg.m_nOldLength = dlg.m_nNewLength = 28000;
    QString old, changeAfterNew, newAfterChange;
    bool oldEnabled = true;
    // Set up before DoModal, which does not return until the dialog ends. The lambda copies the
    // texts out while the controls exist, and they are compared after the window has closed.
    WhenModal([&](QWidget* view) {
        old = DialogControl<QLineEdit>(view, IDC_STRETCH_OLD)->text();
        oldEnabled = DialogControl<QLineEdit>(view, IDC_STRETCH_OLD)->isEnabled();
        TypeInto(DialogControl<QLineEdit>(view, IDC_STRETCH_NEW), QStringLiteral("30"));
        changeAfterNew = DialogControl<QLineEdit>(view, IDC_ARC_SPREAD_CHANGE)->text();
        // The change counts from the old length, not from the new length typed just before: 28 - 1
        // gives 27, where 30 - 1 would give 29.
        TypeInto(DialogControl<QLineEdit>(view, IDC_ARC_SPREAD_CHANGE), QStringLiteral("-1"));
        newAfterChange = DialogControl<QLineEdit>(view, IDC_STRETCH_NEW)->text();
        // The name c1 is the OK button, as IDOK is 1. This click ends the modal loop.
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(old.toStdString(), "28");
    EXPECT_FALSE(oldEnabled);
    EXPECT_EQ(changeAfterNew.toStdString(), "2");
    EXPECT_EQ(newAfterChange.toStdString(), "27");
    EXPECT_EQ(dlg.m_nChange, -1000);
    // Every edit previewed, a shortening too (the tool shows nothing for it).
    ASSERT_FALSE(m_owner.m_lengths.empty());
    EXPECT_EQ(m_owner.m_lengths.back(), 27000);
    // The 30000 came from the first edit and later previews follow it, so it is searched for
    // anywhere in the list.
    EXPECT_NE(std::find(m_owner.m_lengths.begin(), m_owner.m_lengths.end(), 30000), m_owner.m_lengths.end());
}

TEST_F(ArcSpreadViews, TheBandBoxesAndThePieceBoxReachTheDialog) {
    CArcSpreadDlg dlg(&m_owner);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(DialogControl<QLineEdit>(view, IDC_ARC_BAND_INSIDE)->text().toStdString(), "0");
        // The inputs differ in kind: a plain number, a negative one that must keep its sign (-60
        // gives -60000), and text that is no number.
        TypeInto(DialogControl<QLineEdit>(view, IDC_ARC_BAND_INSIDE), QStringLiteral("30"));
        TypeInto(DialogControl<QLineEdit>(view, IDC_ARC_BAND_OUTSIDE), QStringLiteral("-60"));
        TypeInto(DialogControl<QLineEdit>(view, IDC_ARC_BAND_WIDTH), QStringLiteral("abc"));
        // One click turns the box on, which the dialog must report as 1.
        DialogControl<QCheckBox>(view, IDC_ARC_BAND_MAKE_PIECE)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nInside, 30000);
    EXPECT_EQ(dlg.m_nOutside, -60000);
    EXPECT_EQ(dlg.m_nWidth, 0);  // no number reads as 0
    EXPECT_EQ(dlg.m_bMakePiece, 1);
    // A lower bound, so a box may preview more than once while its text is being typed.
    EXPECT_GE(m_owner.m_nBandPreviews, 4);  // each box, then OK
}

}  // namespace
