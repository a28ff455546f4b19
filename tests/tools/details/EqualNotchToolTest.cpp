// Matching notches on the graded piece turned 30 degrees (200 mm high right
// and left edges, a 300 mm top): the groups picked by clicks and boxes from
// their start ends, the dialog's places put on both groups at the position
// and at the position plus the ease, one notch object per edge a place falls
// on, from the end when asked; Cancel and a refused step change nothing.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GNotchBase.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tools/details/EqualNotch.h"

#include <functional>
#include <vector>

namespace equalnotch {

using EqualNotchBase = DetailToolTest<CTEqualNotch>;

class EqualNotchTool : public EqualNotchBase {
protected:
    // Places of the dialog: per place the position and ease in every size and the from-end flag.
    struct CPlace {
        std::vector<int> positions, eases;
        int fromEnd = 0;
    };
    void Answer(const std::vector<CPlace>& places, bool ok = true) {
        m_runner.ExpectDialog<CEqualNotchDlg>(IDD_EQUAL_NOTCH,
                                              [this, places, ok](CEqualNotchDlg& d, CScriptDialogSite&) {
                                                  m_lengths = {d.m_FirstLengths, d.m_SecondLengths};
                                                  d.m_nPlaceChoice = static_cast<int>(places.size()) - 1;
                                                  d.m_nPlaces = static_cast<int>(places.size());
                                                  for (std::size_t p = 0; p < places.size(); ++p) {
                                                      d.m_Positions[p] = places[p].positions;
                                                      d.m_Eases[p] = places[p].eases;
                                                      d.m_FromEndChecks[p] = places[p].fromEnd;
                                                  }
                                                  if (ok) d.OnOK();
                                                  else d.OnCancel();
                                              });
    }
    void Pick(CPoint piecePoint) { Click(m_tool, At(piecePoint)); }
    void EndGroup() { RightClick(m_tool, At({15000, 10000})); }
    std::vector<CGNotchBase*> Notches() { return Items<CGNotchBase>(); }
    std::vector<int> SizesOf(CGNotchBase* notch) {
        std::vector<int> out;
        for (int s = 0; s < 3; ++s)
            if (PieceNow()->IsInSize(s, notch)) out.push_back(s);
        return out;
    }
    std::vector<std::vector<int>> m_lengths;
};

// One place: the notch lies on the first group at the position from its
// start end, on the second at the position plus the ease; the dialog was
// given both groups' lengths; one entry holds the bytes of before.
TEST_F(EqualNotchTool, ANotchOnEachGroupAtThePositionAndThePositionPlusTheEase) {
    const std::vector<BYTE> before = Bytes();
    Pick({30000, 3000});  // the right edge, from its bottom
    EndGroup();
    ASSERT_EQ(m_tool.m_nStep, 1);
    Pick({0, 17000});  // the left edge, from its top
    Answer({{{5000, 5000, 5000}, {1000, 1000, 1000}}});
    EndGroup();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_lengths.size(), 2u);
    EXPECT_EQ(m_lengths[0], (std::vector<int>{20000, 20000, 20000}));
    const std::vector<CGNotchBase*> notches = Notches();
    ASSERT_EQ(notches.size(), 2u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(notches[0]->LocateOnCurve(s).y, 5000, 3) << s;
        EXPECT_EQ(notches[0]->LocateOnCurve(s).x, 30000) << s;
        EXPECT_NEAR(notches[1]->LocateOnCurve(s).y, 14000, 3) << s;
        EXPECT_EQ(notches[1]->LocateOnCurve(s).x, 0) << s;
    }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
}

// A place whose distance falls on the second edge of the first group in one
// size: one notch per edge, each in its sizes; from the end, the distance
// runs back from the end of the last edge.
TEST_F(EqualNotchTool, OneNotchPerEdgeItFallsOnAndFromTheEnd) {
    Pick({30000, 3000});   // the right edge, from its bottom
    Pick({27000, 20000});  // then the top, from its right end
    EndGroup();
    Pick({0, 17000});
    Answer({{{5000, 5000, 25000}, {0, 0, 0}}, {{5000, 5000, 5000}, {0, 0, 0}, 1}});
    EndGroup();
    const std::vector<CGNotchBase*> notches = Notches();
    // Place 1: right edge (sizes 0, 1), top (size 2), left edge; place 2: top, left edge.
    ASSERT_EQ(notches.size(), 5u);
    EXPECT_EQ(SizesOf(notches[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(SizesOf(notches[1]), (std::vector<int>{2}));
    EXPECT_NEAR(notches[1]->LocateOnCurve(2).x, 25000, 3);
    EXPECT_EQ(notches[1]->LocateOnCurve(2).y, 20000);
    EXPECT_EQ(SizesOf(notches[2]), (std::vector<int>{0, 1, 2}));
    // From the end: 50 mm back from the top's left end; on the left edge 50 mm up from its bottom.
    EXPECT_NEAR(notches[3]->LocateOnCurve(1).x, 5000, 3);
    EXPECT_EQ(notches[3]->LocateOnCurve(1).y, 20000);
    EXPECT_NEAR(notches[4]->LocateOnCurve(1).y, 5000, 3);
}

// The notches take the angle setting as it stands, the second group's on an
// inner border as the first group's on the border: no half turn for the
// inner one.
TEST_F(EqualNotchTool, TheNotchesTakeTheAngleSettingAsItStandsOnAnInnerBorderToo) {
    const double angle = g_NotchAngle;
    g_NotchAngle = 30.0;
    AddInnerBorder(PieceNow(), {{24000, 12000}, {28000, 12000}, {28000, 18000}, {24000, 18000}});
    Pick({30000, 3000});  // the right edge, from its bottom
    EndGroup();
    Pick({25000, 12000});  // the inner border's bottom, from its left end
    Answer({{{2000, 2000, 2000}, {0, 0, 0}}});
    EndGroup();
    g_NotchAngle = angle;
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGNotchBase*> notches = Notches();
    ASSERT_EQ(notches.size(), 2u);
    EXPECT_EQ(notches[0]->GetCurve()->GetKind(), PK_BORDER);
    EXPECT_EQ(notches[1]->GetCurve()->GetKind(), PK_INNER_BORDER);
    EXPECT_NEAR(notches[1]->LocateOnCurve(1).x, 26000, 3);
    for (CGNotchBase* notch : notches) EXPECT_DOUBLE_EQ(notch->GetNotchAttributes().angle, 30.0);
}

// The two groups are drawn one pixel wider than the screen line width
// setting, as every tool draws its picks.
TEST_F(EqualNotchTool, TheGroupsAreDrawnOneWiderThanTheLineSetting) {
    Pick({30000, 3000});
    EndGroup();
    Pick({0, 17000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, At({15000, 10000}));
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    CRecordingDC dc;
    m_tool.Draw(&dc);
    EXPECT_EQ(PolylinePenWidths(dc), (std::vector<int>{2, 2}));
}

// Clicking an edge again takes it out; the first group emptied frees the
// size; a box over an edge shown in three sizes takes it once, in the base
// size; a right click with the second group empty does nothing; Cancel
// leaves the bytes and no entry.
TEST_F(EqualNotchTool, PickingAndTheWaysOut) {
    const std::vector<BYTE> before = Bytes();
    Pick({30000, 3000});
    ASSERT_EQ(m_tool.m_Groups[0].size(), 1u);
    EXPECT_EQ(m_tool.m_nPickSize, 1);
    Pick({30000, 3000});
    EXPECT_TRUE(m_tool.m_Groups[0].empty());
    EXPECT_EQ(m_tool.m_nPickSize, -1);
    DragPx(m_tool, Px(At({29000, 9000})), Px(At({31000, 11000})));
    ASSERT_EQ(m_tool.m_Groups[0].size(), 1u);
    EXPECT_EQ(m_tool.m_nPickSize, 1);
    EndGroup();
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, Px(At({15000, 10000}))), 0);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Pick({0, 17000});
    Answer({{{5000, 5000, 5000}, {0, 0, 0}}}, false);
    EndGroup();
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before, 0);
    EXPECT_TRUE(Notches().empty());
}

}  // namespace equalnotch
