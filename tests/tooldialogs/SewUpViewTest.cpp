// The walk window on the offscreen platform: typed lengths and offsets reach
// the walk tool only while a walk is linked, Enter never closes the window,
// closing it cancels the walk with the dialog object kept, and the
// return-to-start option outlives the program run.
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/ProfileFile.h"
#include "platform/QtDialogRunner.h"
#include "settings/SewUpSettings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/matching/SewUpDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A walk tool that records what the window asks; its cancel lets go of the
// window as the tool's reset does.
class CWalkToolStub : public CSewUpOwner {
public:
    int IsWalkReady() const override { return m_bReady; }
    void SetWalkedLength(int length) override { m_Walked.push_back(length); }
    int SetWalkDistance(int length) override { return m_Placed.push_back(length), 1; }
    void FollowMouse() override { ++m_nFollows; }
    int WalkingSeamLength() const override { return 50000; }
    int GetWalkingPointAt(int distance, CPoint* point) const override {
        m_Asked.push_back(distance);
        *point = CPoint(distance, 1);
        return 1;
    }
    CPoint WalkingContactPoint() const override { return {7, 7}; }
    CPoint FixedContactPoint() const override { return {8, 8}; }
    int GetChainPointAt(int distance, CPoint* point) const override {
        m_ChainAsked.push_back(distance);
        *point = CPoint(distance, 2);
        return 1;
    }
    void AddNotchPair() override { ++m_nPairs; }
    void FlipWalkingPiece() override { ++m_nFlips; }
    void CancelWalk() override {
        ++m_nCancels;
        m_pDlg->m_pTool = nullptr;
        m_pDlg->Hide();
    }
    void RepaintView() override {}

    CSewUpDlg* m_pDlg = nullptr;
    int m_bReady = 1;
    std::vector<int> m_Walked, m_Placed;
    mutable std::vector<int> m_Asked, m_ChainAsked;
    int m_nFollows = 0, m_nPairs = 0, m_nFlips = 0, m_nCancels = 0;
};

class SewUpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        m_owner.m_pDlg = &m_dlg;
        m_dlg.Reset();
        m_dlg.Show();
        m_dlg.m_pTool = &m_owner;
    }
    void TearDown() override {
        m_dlg.Hide();
        SetDialogRunner(m_previous);
    }
    QDialog* View() const { return CQtDialogRunner::ModelessView(m_dlg); }
    template <class T>
    T* Control(int id) const {
        QDialog* view = View();
        return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    void Type(int id, const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
        emit edit->textEdited(text);
    }
    void Key(QWidget* to, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CWalkToolStub m_owner;
    CSewUpDlg m_dlg;
};

TEST_F(SewUpWindow, WithoutAWalkTypingChangesNothing) {
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->isModal());
    EXPECT_EQ(View()->parentWidget(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(IDC_SEW_UP_LENGTH)->text(), QStringLiteral("0"));
    EXPECT_FALSE(Control<QLineEdit>(IDC_SEW_UP_SKIP_RANGE)->isEnabled());
    m_owner.m_bReady = 0;
    Type(IDC_SEW_UP_LENGTH, QStringLiteral("20"));
    Type(IDC_SEW_UP_WALKING_OFFSET, QStringLiteral("5"));
    Type(IDC_SEW_UP_FIXED_OFFSET, QStringLiteral("5"));
    Control<QPushButton>(IDC_SEW_UP_ADD_NOTCHES)->click();
    Control<QCheckBox>(IDC_SEW_UP_FLIP)->click();
    EXPECT_TRUE(m_owner.m_Walked.empty());
    EXPECT_TRUE(m_owner.m_Placed.empty());
    EXPECT_TRUE(m_owner.m_Asked.empty());
    EXPECT_TRUE(m_owner.m_ChainAsked.empty());
    EXPECT_EQ(m_owner.m_nPairs + m_owner.m_nFlips, 0);
    EXPECT_EQ(m_dlg.m_nWalkLength, 0);
}

TEST_F(SewUpWindow, TypedLengthsAndOffsetsGoToTheWalk) {
    Type(IDC_SEW_UP_LENGTH, QStringLiteral("-20"));
    EXPECT_EQ(m_owner.m_Walked, (std::vector<int>{2000}));
    EXPECT_EQ(m_owner.m_Placed, (std::vector<int>{2000}));
    EXPECT_EQ(m_owner.m_nFollows, 1);
    Type(IDC_SEW_UP_LENGTH, QStringLiteral("0"));
    m_owner.m_Asked.clear();
    // 10 mm behind the start of a 500 mm outline is 490 mm on.
    Type(IDC_SEW_UP_WALKING_OFFSET, QStringLiteral("-10"));
    EXPECT_EQ(m_owner.m_Asked, (std::vector<int>{49000}));
    EXPECT_EQ(m_dlg.m_ptWalkingMarker, CPoint(49000, 1));
    // An offset that ends on the walk point itself is the contact point.
    Type(IDC_SEW_UP_WALKING_OFFSET, QStringLiteral("0"));
    EXPECT_EQ(m_dlg.m_ptWalkingMarker, CPoint(7, 7));
    EXPECT_EQ(m_owner.m_Asked.size(), 1u);
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("-3")}) {
        Type(IDC_SEW_UP_FIXED_OFFSET, text);
        EXPECT_EQ(m_dlg.m_nFixedOffset, 0);
        EXPECT_EQ(m_dlg.m_ptFixedMarker, CPoint(8, 8));
    }
    EXPECT_TRUE(m_owner.m_ChainAsked.empty());
    Type(IDC_SEW_UP_FIXED_OFFSET, QStringLiteral("12"));
    EXPECT_EQ(m_owner.m_ChainAsked, (std::vector<int>{1200}));
    EXPECT_EQ(m_dlg.m_ptFixedMarker, CPoint(1200, 2));
    // The skip range, ticked on, typed below zero.
    Control<QCheckBox>(IDC_SEW_UP_AUTO_SKIP)->click();
    EXPECT_TRUE(Control<QLineEdit>(IDC_SEW_UP_SKIP_RANGE)->isEnabled());
    Type(IDC_SEW_UP_SKIP_RANGE, QStringLiteral("-4"));
    EXPECT_EQ(m_dlg.m_nSkipRange, 400);
    Control<QPushButton>(IDC_SEW_UP_ADD_NOTCHES)->click();
    EXPECT_EQ(m_owner.m_nPairs, 1);
}

TEST_F(SewUpWindow, EnterKeepsTheWindowAndClosingCancelsTheWalkKeepingTheDialog) {
    QLineEdit* length = Control<QLineEdit>(IDC_SEW_UP_LENGTH);
    length->setFocus();
    Key(length, Qt::Key_Return);
    Key(View(), Qt::Key_Enter);
    ASSERT_NE(View(), nullptr) << "Enter does not close the window";
    EXPECT_TRUE(View()->isVisible());
    EXPECT_EQ(m_owner.m_nCancels, 0);
    EXPECT_EQ(m_owner.m_nPairs, 0) << "nor press the notch button";
    Key(View(), Qt::Key_Escape);
    EXPECT_EQ(m_owner.m_nCancels, 1);
    EXPECT_EQ(View(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Unlinked, closing again asks nothing; the dialog opens again for the next walk.
    m_dlg.OnCancel();
    EXPECT_EQ(m_owner.m_nCancels, 1);
    m_dlg.Show();
    m_dlg.m_pTool = &m_owner;
    ASSERT_NE(View(), nullptr);
    View()->close();
    EXPECT_EQ(m_owner.m_nCancels, 2) << "the close box cancels too";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The choice is in the profile as soon as it is clicked, before the program
// ends (a crash does not lose it), and the next run's window opens on it.
TEST_F(SewUpWindow, ReturnToStartOutlivesTheProgramRun) {
    const std::string path = ::testing::TempDir() + "sew-up-settings.ini";
    std::remove(path.c_str());
    g_SewUpReturnToStart = 0;
    {
        CProfileFile profile(path);
        SetSewUpSettingsStore(&profile);
        Control<QCheckBox>(IDC_SEW_UP_RETURN)->click();
        SetSewUpSettingsStore(nullptr);
    }
    EXPECT_EQ(g_SewUpReturnToStart, 1);
    EXPECT_EQ(CProfileFile(path).GetProfileInt("SewUp", "ReturnToStart", -1), 1);
    g_SewUpReturnToStart = 0;
    ReadSewUpSettings(CProfileFile(path));
    CSewUpDlg next;
    EXPECT_EQ(next.m_bReturnToStart, 1);
    g_SewUpReturnToStart = 0;
    std::remove(path.c_str());
}

}  // namespace
