// Status-bar panes inserted and removed after creation, and the controls that
// sit in them.
#include "AppTestSupport.h"

#include "app/CtrlStatusBar.h"
#include "app/LanguageLibrary.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class CtrlStatusBarTest : public ::testing::Test {
protected:
    CtrlStatusBarTest() {
        auto lib = std::make_unique<CLanguageLibrary>();
        std::string error;
        lib->LoadText("VLLAN 1\n[Strings]\n101 = one\n102 = two two\n103 = three\n104 = four\n105 = new\n", &error);
        SetResourceLibrary(std::move(lib));
        static const UINT ids[] = {ID_SEPARATOR, 102, 103, 104};
        m_bar.SetIndicators(ids, 4);
        m_bar.resize(600, 24);
        m_bar.show();
        QApplication::processEvents();
    }
    ~CtrlStatusBarTest() override { SetResourceLibrary(nullptr); }

    std::vector<CStatusPaneInfo> Panes() const {
        std::vector<CStatusPaneInfo> panes(static_cast<std::size_t>(m_bar.GetCount()));
        for (int i = 0; i < m_bar.GetCount(); ++i) m_bar.GetPaneInfoEx(i, &panes[std::size_t(i)]);
        return panes;
    }

    CCtrlStatusBar m_bar;
};

TEST_F(CtrlStatusBarTest, InsertingAPaneKeepsTheOthers) {
    m_bar.SetPaneText(0, "prompt");
    m_bar.SetPaneInfo(2, 103, SBPS_NOBORDERS, 77);
    std::vector<CStatusPaneInfo> before = Panes();
    ASSERT_TRUE(m_bar.AddPane(105, 1));
    std::vector<CStatusPaneInfo> after = Panes();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[1].nID, 105u);
    EXPECT_EQ(after[1].strText, "new");
    for (std::size_t old = 0; old < before.size(); ++old) {
        SCOPED_TRACE(old);
        const CStatusPaneInfo& now = after[old == 0 ? 0 : old + 1];
        EXPECT_EQ(now.nID, before[old].nID);
        EXPECT_EQ(now.strText, before[old].strText);
        EXPECT_EQ(now.cxText, before[old].cxText);
        EXPECT_EQ(now.nStyle, before[old].nStyle);
    }
    // Refused: an id that has a pane, an index beyond the end, a negative one.
    EXPECT_FALSE(m_bar.AddPane(103, 0));
    EXPECT_FALSE(m_bar.AddPane(106, 6));
    EXPECT_FALSE(m_bar.AddPane(106, -1));
    EXPECT_TRUE(m_bar.AddPane(106, 5));
}

// A prompt longer than its pane ends in "…" inside the pane, whole in the
// pane's tip; the bar asks for no more width and the indicator panes keep
// their places and texts; a prompt that fits shows whole with no tip.
TEST_F(CtrlStatusBarTest, APromptLongerThanItsPaneEndsInAnEllipsisAndShowsWholeAsItsTip) {
    const QSize before = m_bar.minimumSizeHint();
    const CRect indicator = m_bar.GetItemRect(1);
    const std::string long_ = std::string(120, 'w') + " the end of a long prompt";
    const struct {
        const char* what;
        std::string text;
        bool elided;
    } cases[] = {{"long", long_, true}, {"short", "Ready", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_bar.SetPaneText(0, c.text));
        QApplication::processEvents();
        EXPECT_EQ(m_bar.GetPaneText(0), c.text);
        const QString shown = m_bar.ShownPaneText(0);
        const CRect pane = m_bar.GetItemRect(0);
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.elided) << shown.toStdString();
        EXPECT_EQ(shown == QString::fromStdString(c.text), !c.elided);
        EXPECT_LE(m_bar.fontMetrics().horizontalAdvance(shown), pane.Width());
        EXPECT_LE(pane.right, indicator.left);
        EXPECT_EQ(m_bar.GetItemRect(1), indicator);
        EXPECT_EQ(m_bar.ShownPaneText(1), "two two");
        EXPECT_EQ(m_bar.minimumSizeHint().width(), before.width());
        // The tip of the case before goes first (Qt hides a tip on a timer).
        QToolTip::hideText();
        while (QToolTip::isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QWidget* label = m_bar.childAt(QPoint(pane.left + 2, pane.top + pane.Height() / 2));
        ASSERT_NE(label, nullptr);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &help);
        EXPECT_EQ(QToolTip::isVisible(), c.elided);
        if (c.elided) {
            EXPECT_EQ(QToolTip::text().toStdString(), c.text);
        }
    }
    QToolTip::hideText();
}

TEST_F(CtrlStatusBarTest, RemovingRefusesTheOnlyPaneAndUnknownIds) {
    EXPECT_FALSE(m_bar.RemovePane(999));
    EXPECT_TRUE(m_bar.RemovePane(102));
    EXPECT_TRUE(m_bar.RemovePane(103));
    EXPECT_TRUE(m_bar.RemovePane(104));
    EXPECT_EQ(m_bar.GetCount(), 1);
    EXPECT_FALSE(m_bar.RemovePane(ID_SEPARATOR));
    EXPECT_EQ(m_bar.GetCount(), 1);
}

TEST_F(CtrlStatusBarTest, ControlsSitInTheirPanes) {
    auto* label = new QLabel("A");
    EXPECT_FALSE(m_bar.AddPaneControl(label, 999, true));
    EXPECT_TRUE(m_bar.Controls().empty());
    ASSERT_TRUE(m_bar.AddPaneControl(label, 103, true));
    CRect pane = m_bar.GetItemRect(m_bar.CommandToIndex(103));
    QRect r = label->geometry();
    EXPECT_EQ(r, QRect(pane.left + 2, pane.top + 2, pane.Width() - 4, pane.Height() - 4));
    // After an insertion before it the control follows its pane.
    ASSERT_TRUE(m_bar.AddPane(105, 1));
    pane = m_bar.GetItemRect(m_bar.CommandToIndex(103));
    EXPECT_EQ(label->geometry().left(), pane.left + 2);
}

TEST_F(CtrlStatusBarTest, AStretchedLastPaneReachesTheEdgeShortOfTheGrip) {
    static const UINT ids[] = {101, ID_SEPARATOR};
    m_bar.SetIndicators(ids, 2);
    auto* label = new QLabel("B");
    ASSERT_TRUE(m_bar.AddPaneControl(label, ID_SEPARATOR, true));
    int gripRight = m_bar.rect().right() + 1 - CCtrlStatusBar::kSmallIcon - CCtrlStatusBar::kEdge;
    ASSERT_TRUE(m_bar.isSizeGripEnabled());
    // No borders: narrowed by the edge on both sides.
    EXPECT_EQ(label->geometry().left() + label->geometry().width(), gripRight - CCtrlStatusBar::kEdge);
}

TEST_F(CtrlStatusBarTest, RemovingAPaneRemovesOnlyItsFirstControl) {
    QPointer<QLabel> first = new QLabel("1");
    QPointer<QLabel> second = new QLabel("2");
    ASSERT_TRUE(m_bar.AddPaneControl(first, 103, true));
    ASSERT_TRUE(m_bar.AddPaneControl(second, 103, false));
    QRect before = second->geometry();
    ASSERT_TRUE(m_bar.RemovePane(103));
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_EQ(m_bar.Controls().size(), 1u);
    EXPECT_EQ(m_bar.Controls().front().hWnd, second.data());
    EXPECT_EQ(second->geometry(), before);
}

// A switch of language: the panes that show their id's text show it in the
// new texts, their widths measured anew (also a pane inserted later, its
// neighbours' controls following); a text the program put in a pane and a
// pane whose text is the same in both stay as they were.
TEST_F(CtrlStatusBarTest, ASwitchOfLanguageRetranslatesThePanesShowingTheirTexts) {
    ASSERT_TRUE(m_bar.AddPane(105, 1));
    auto* picture = new QLabel("P");
    ASSERT_TRUE(m_bar.AddPaneControl(picture, 104, true));
    m_bar.SetPaneText(0, "prompt");
    m_bar.SetPaneText(m_bar.CommandToIndex(103), "set by the program");
    const std::vector<CStatusPaneInfo> before = Panes();
    auto lib = std::make_unique<CLanguageLibrary>();
    std::string error;
    ASSERT_TRUE(lib->LoadText("VLLAN 1\n[Strings]\n101 = un\n102 = deux deux deux deux\n103 = trois\n"
                              "104 = four\n105 = N\n",
                              &error))
        << error;
    const std::unique_ptr<CLanguageLibrary> previous = SetResourceLibrary(std::move(lib));
    ASSERT_NE(previous, nullptr);
    m_bar.RetranslatePanes(*previous);
    QApplication::processEvents();
    struct Case {
        UINT id;
        std::string text;
        bool widthChanges;
    } cases[] = {
        {ID_SEPARATOR, "prompt", false},
        {105, "N", true},
        {102, "deux deux deux deux", true},
        {103, "set by the program", false},
        {104, "four", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int i = m_bar.CommandToIndex(c.id);
        ASSERT_GE(i, 0);
        CStatusPaneInfo now;
        ASSERT_TRUE(m_bar.GetPaneInfoEx(i, &now));
        EXPECT_EQ(now.strText, c.text);
        const CStatusPaneInfo& was = before[std::size_t(i)];
        EXPECT_EQ(now.nStyle, was.nStyle);
        if (c.widthChanges) {
            EXPECT_EQ(now.cxText, QFontMetrics(m_bar.font()).horizontalAdvance(QString::fromStdString(c.text)));
            EXPECT_NE(now.cxText, was.cxText);
        } else {
            EXPECT_EQ(now.cxText, was.cxText);
        }
    }
    // The control of the pane after the widened one still sits in its pane.
    const CRect pane = m_bar.GetItemRect(m_bar.CommandToIndex(104));
    EXPECT_EQ(picture->geometry().left(), pane.left + 2);
}

}  // namespace
