// The click-away dialog's timer ticks and presses on a seam with injected
// cursor positions: the mouse taken outside and given back inside, a press
// while taken closing with OK (left) or Cancel (right), presses inside left
// to the controls.
#include "platform/ClickAwayDlg.h"
#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFakeClickAwaySeam : public CClickAwaySeam {
public:
    CPoint CursorPos() const override { return m_cursor; }
    CRect WindowRect() const override { return CRect(100, 100, 300, 200); }
    void GrabMouse() override { m_calls.push_back("grab"); }
    void ReleaseMouse() override { m_calls.push_back("release"); }
    CPoint m_cursor{150, 150};
    std::vector<std::string> m_calls;
};

constexpr CPoint kInside{299, 199}, kOutside{300, 150};

}  // namespace

TEST(ClickAwayDlg, TicksTakeTheMouseOutsideAndGiveItBackInside) {
    CClickAwayDlg dlg(100);
    CFakeClickAwaySeam seam;
    dlg.AttachClickAwaySeam(&seam);
    dlg.m_bCaptured = 1;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_bCaptured, 0);
    const struct {
        CPoint cursor;
        int timer;
        int captured;
        std::vector<std::string> calls;
    } ticks[] = {
        {kInside, 1, 0, {}},
        {kOutside, 1, 1, {"grab"}},
        {kOutside, 1, 1, {}},
        {kOutside, 2, 1, {}},  // another timer is not this one
        {kInside, 1, 0, {"release"}},
        {kInside, 1, 0, {}},
        {{99, 150}, 1, 1, {"grab"}},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(testing::Message() << t.cursor.x << "," << t.cursor.y << " timer " << t.timer);
        seam.m_calls.clear();
        seam.m_cursor = t.cursor;
        dlg.OnTimer(t.timer);
        EXPECT_EQ(dlg.m_bCaptured, t.captured);
        EXPECT_EQ(seam.m_calls, t.calls);
    }
}

// A press closes the dialog only while the mouse is taken: left OK, right
// Cancel. A press right after coming back in (before the next tick) still
// counts as outside.
TEST(ClickAwayDlg, APressWhileCapturedClosesLeftOkRightCancel) {
    const struct {
        bool outside;
        bool left;
        bool closes;
        int result;
    } cases[] = {{true, true, true, IDOK}, {true, false, true, IDCANCEL}, {false, true, false, 0}, {false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.outside ? "outside " : "inside ") << (c.left ? "left" : "right"));
        CScriptDialogRunner runner;
        runner.Expect(100, [&](CDialog& d, CScriptDialogSite&) {
            auto& dlg = static_cast<CClickAwayDlg&>(d);
            CFakeClickAwaySeam seam;
            dlg.AttachClickAwaySeam(&seam);
            seam.m_cursor = c.outside ? kOutside : kInside;
            dlg.OnTimer(CClickAwayDlg::kTimerId);
            seam.m_cursor = kInside;  // back in, no tick yet
            EXPECT_EQ(dlg.OnButtonDown(c.left), c.closes);
            if (!c.closes) dlg.OnCancel();
            dlg.AttachClickAwaySeam(nullptr);
        });
        CClickAwayDlg dlg(100);
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.closes ? c.result : IDCANCEL);
        EXPECT_TRUE(runner.Problems().empty());
    }
}
