// Sleeve notches on the graded piece turned 30 degrees (a 300 x 200 mm piece
// whose bottom edge is a curve through a grading point that moves 2 mm a
// size): four runs picked in turn, each segment from its end nearer the
// pick, the dialog answered, and the notches checked in every size: single
// on the front runs, double on the back ones, one object per segment a
// size's notch falls on, and one at the top of the cap when the two cap runs
// share a grading point. Nothing changes before OK.
#include "DetailFixture.h"

#include "model/kinds/GNotchBase.h"
#include "model/CurrentUnits.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/details/SleeveNotchDlg.h"
#include "tools/details/SleeveNotch.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace sleevenotch {

using SleeveNotchBase = DetailToolTest<CTSleeveNotch>;

// The border's points, as the fixture lays them (piece frame).
const CPoint kRightLow{30000, 3000};    // the right edge, near its bottom
const CPoint kRightHigh{30000, 17000};  // the right edge, near its top
const CPoint kTopRight{27000, 20000};   // the top, near its right end
const CPoint kTopLeft{3000, 20000};     // the top, near its left end
const CPoint kLeftHigh{0, 17000};       // the left edge, near its top

class SleeveNotchTool : public SleeveNotchBase {
protected:
    // The dialog's four inputs per size and the other-end flag; `during`
    // runs with the dialog open.
    void Answer(std::vector<int> front, std::vector<int> frontEase, std::vector<int> back, std::vector<int> backEase,
                int otherEnd = 0, bool ok = true, std::function<void(CSleeveNotchDlg&)> during = {}) {
        m_runner.ExpectDialog<CSleeveNotchDlg>(IDD_SLEEVE_NOTCH, [=, this](CSleeveNotchDlg& d, CScriptDialogSite&) {
            m_armholes = d.ArmholeTotals();
            m_caps = d.CapTotals();
            d.m_Positions[0] = front;
            d.m_Eases[0] = frontEase;
            d.m_Positions[1] = back;
            d.m_Eases[1] = backEase;
            d.m_FromEndChecks[0] = otherEnd;
            if (during) during(d);
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    void Pick(CPoint piecePoint) { Click(m_tool, At(piecePoint)); }
    void EndRun() { RightClick(m_tool, At({15000, 10000})); }
    // A point of the bottom curve in the base size, nearest to x.
    CPoint OnBottom(int x) {
        CPoint best = BorderNow()->PolylineRef(1).GetHead();
        for (const CPoint& p : BorderNow()->PolylineRef(1))
            if (p.y < 5000 && std::abs(p.x - x) < std::abs(best.x - x)) best = p;
        return best;
    }
    // Four runs, one pick each.
    void PickRuns(const std::vector<CPoint>& picks) {
        for (const CPoint& p : picks) {
            Pick(p);
            EndRun();
        }
    }
    std::vector<CGNotchBase*> Notches() { return Items<CGNotchBase>(); }
    std::vector<int> SizesOf(CGNotchBase* notch) {
        std::vector<int> out;
        for (int s = 0; s < 3; ++s)
            if (PieceNow()->IsInSize(s, notch)) out.push_back(s);
        return out;
    }
    static std::vector<int> All(int v) { return {v, v, v}; }
    std::vector<int> m_armholes, m_caps;
};

// The four runs: the front armhole up the right edge, the front cap along
// the top from the right, the back armhole down the left edge, the back cap
// along the bottom curve's right segment from the grading point. The dialog
// gets the totals; the notches sit at F, F + Fe, B and B + Be from the
// starts in every size, the back ones double; one entry holds the bytes.
TEST_F(SleeveNotchTool, FourRunsGetTheirNotchesInEverySizeInOneEntry) {
    const std::vector<BYTE> before = Bytes();
    Answer(All(5000), All(1000), All(4000), All(500));
    PickRuns({kRightLow, kTopRight, kLeftHigh, OnBottom(26000)});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_armholes.size(), 3u);
    EXPECT_EQ(m_armholes[1], 40000);
    EXPECT_GT(m_caps[1], 30000 + 15000);  // the top and the curve's right part
    EXPECT_LT(m_caps[1], 30000 + 15600);
    const std::vector<CGNotchBase*> notches = Notches();
    ASSERT_EQ(notches.size(), 4u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(notches[0]->LocateOnCurve(s), CPoint(30000, 5000)) << s;
        EXPECT_NEAR(notches[1]->LocateOnCurve(s).x, 24000, 3) << s;
        EXPECT_EQ(notches[1]->LocateOnCurve(s).y, 20000) << s;
        EXPECT_EQ(notches[2]->LocateOnCurve(s), CPoint(0, 16000)) << s;
        // 45 mm along the rising curve from the corner.
        const CPoint cap = notches[3]->LocateOnCurve(s);
        EXPECT_GT(cap.x, 30000 - 4500) << s;
        EXPECT_LT(cap.x, 30000 - 4300) << s;
        EXPECT_EQ(SizesOf(notches[static_cast<std::size_t>(s)]), (std::vector<int>{0, 1, 2}));
    }
    EXPECT_EQ(notches[0]->GetCount(), 1);
    EXPECT_EQ(notches[1]->GetCount(), 1);
    EXPECT_EQ(notches[2]->GetCount(), 2);
    EXPECT_EQ(notches[3]->GetCount(), 2);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
}

// A bodice and a sleeve: the armholes picked on the first piece, the caps on
// the second (both turned 30 degrees). Each piece gets the notches of its own
// runs, in every size, under one entry.
TEST_F(SleeveNotchTool, ArmholesOnTheBodiceAndCapsOnTheSleeve) {
    CGPattern* sleeve = AddGradedEdgePiece(m_style, CPoint(120000, 10000)).m_pPiece;
    const auto onSleeve = [&](CPoint p) { return PieceAt(sleeve, p); };
    const std::vector<BYTE> before = Bytes();
    Answer(All(5000), All(1000), All(4000), All(500));
    Pick(kRightLow);
    EndRun();
    Click(m_tool, onSleeve(kTopRight));
    EndRun();
    Pick(kLeftHigh);
    EndRun();
    Click(m_tool, onSleeve(OnBottom(26000)));
    EndRun();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGNotchBase*> bodice = Primitives<CGNotchBase>(PieceNow());
    const std::vector<CGNotchBase*> cap = Primitives<CGNotchBase>(sleeve);
    ASSERT_EQ(bodice.size(), 2u);
    ASSERT_EQ(cap.size(), 2u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(bodice[0]->LocateOnCurve(s), CPoint(30000, 5000));
        EXPECT_EQ(bodice[1]->LocateOnCurve(s), CPoint(0, 16000));
        EXPECT_NEAR(cap[0]->LocateOnCurve(s).x, 24000, 3);
        EXPECT_EQ(cap[0]->LocateOnCurve(s).y, 20000);
        EXPECT_GT(cap[1]->LocateOnCurve(s).x, 30000 - 4500);
        EXPECT_LT(cap[1]->LocateOnCurve(s).x, 30000 - 4300);
    }
    EXPECT_EQ(bodice[0]->GetCount(), 1);
    EXPECT_EQ(bodice[1]->GetCount(), 2);
    EXPECT_EQ(cap[0]->GetCount(), 1);
    EXPECT_EQ(cap[1]->GetCount(), 2);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
}

// Picking: a segment clicked twice goes; a box only adds; an edge without a
// grading point inside is taken whole; a curve with one is split there; the
// start is the end nearer the pick; a run without a segment cannot close.
TEST_F(SleeveNotchTool, SegmentsArePickedFromTheirNearerEnd) {
    Pick(kRightHigh);
    ASSERT_EQ(m_tool.m_Runs[0].size(), 1u);
    EXPECT_EQ(m_tool.m_Runs[0][0].m_CtrlPoints.size(), 2u);
    EXPECT_EQ(m_tool.m_Starts[0][0], Corner(5));
    Pick(kRightLow);
    EXPECT_TRUE(m_tool.m_Runs[0].empty());
    DragPx(m_tool, Px(At({29000, 9000})), Px(At({31000, 11000})));
    ASSERT_EQ(m_tool.m_Runs[0].size(), 1u);
    DragPx(m_tool, Px(At({29000, 9000})), Px(At({31000, 11000})));
    EXPECT_EQ(m_tool.m_Runs[0].size(), 1u);
    EndRun();
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.RunLengths(0), All(20000));
    EndRun();
    EXPECT_EQ(m_tool.m_nStep, 1);
    const struct {
        int x;
        std::size_t first, last;  // the segment's control points
        int start;
    } cases[] = {{3000, 0, 2, 0}, {13000, 0, 2, 2}, {17000, 2, 4, 2}, {28000, 2, 4, 4}};
    for (const auto& c : cases) {
        m_tool.m_Runs[1].clear();
        m_tool.m_Lines[1].clear();
        m_tool.m_Starts[1].clear();
        Pick(OnBottom(c.x));
        ASSERT_EQ(m_tool.m_Runs[1].size(), 1u) << c.x;
        const std::vector<CGPCtrlPoint*>& cps = m_tool.m_Runs[1][0].m_CtrlPoints;
        EXPECT_EQ(cps.front(), BorderNow()->GetCtrlPointByIndex(static_cast<int>(c.first))) << c.x;
        EXPECT_EQ(cps.back(), BorderNow()->GetCtrlPointByIndex(static_cast<int>(c.last))) << c.x;
        EXPECT_EQ(m_tool.m_Starts[1][0], Corner(c.start)) << c.x;
    }
}

// A run of two segments: the size whose distance runs past the first
// segment gets its own notch on the second, only in that size; with the
// other-end flag the run is measured from its last segment backward and
// each notch lies where the preview drew it.
TEST_F(SleeveNotchTool, ASizePastTheFirstSegmentGetsItsOwnNotchWhereThePreviewDrewIt) {
    for (const int otherEnd : {0, 1}) {
        const std::size_t had = Notches().size();
        std::vector<CPoint> previewed, tips;
        const std::vector<int> front = otherEnd ? std::vector<int>{5000, 5000, 35000} : std::vector<int>{5000, 5000, 25000};
        Answer(front, All(0), All(4000), All(0), otherEnd, true, [&](CSleeveNotchDlg&) {
                    for (int s = 0; s < 3; ++s) {
                        CGNotchGeometry g;
                        m_tool.LocateNotch(s, CTSleeveNotch::FRONT_ARMHOLE, otherEnd, front[static_cast<std::size_t>(s)], &g);
                        previewed.push_back(g.m_Base);
                        tips.push_back(g.m_Tip);
                    }
                });
        Pick(kRightLow);  // up the right edge
        Pick(kTopRight);  // then along the top from its right end
        EndRun();
        PickRuns({kTopLeft, kLeftHigh, OnBottom(26000)});
        const std::vector<CGNotchBase*> all = Notches();
        ASSERT_GE(all.size(), had + 2) << otherEnd;
        const std::vector<CGNotchBase*> notches(all.begin() + static_cast<std::ptrdiff_t>(had), all.end());
        // The front armhole's notches come first, in the order of its segments.
        CGNotchBase* right = notches[0];
        CGNotchBase* top = notches[1];
        const std::vector<int> one{2}, two{0, 1};
        EXPECT_EQ(SizesOf(right), otherEnd ? one : two) << otherEnd;
        EXPECT_EQ(SizesOf(top), otherEnd ? two : one) << otherEnd;
        ASSERT_EQ(previewed.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            const std::vector<int> rightSizes = SizesOf(right);
            CGNotchBase* on = std::find(rightSizes.begin(), rightSizes.end(), s) != rightSizes.end() ? right : top;
            const CPoint at = on->LocateOnCurve(s);
            EXPECT_NEAR(at.x, previewed[static_cast<std::size_t>(s)].x, 3) << otherEnd << " " << s;
            EXPECT_NEAR(at.y, previewed[static_cast<std::size_t>(s)].y, 3) << otherEnd << " " << s;
            // The drawn notch goes into the piece as the preview's did.
            CGNotchGeometryList drawn;
            on->GetGeometry(s, &drawn);
            ASSERT_FALSE(drawn.IsEmpty());
            EXPECT_NEAR(drawn.GetHead().m_Tip.x, tips[static_cast<std::size_t>(s)].x, 20) << otherEnd << " " << s;
            EXPECT_NEAR(drawn.GetHead().m_Tip.y, tips[static_cast<std::size_t>(s)].y, 20) << otherEnd << " " << s;
        }
        // Without the flag: 50 mm up the right edge, then 50 mm along the top;
        // with it 50 mm from the top's left end, then 50 mm down from the top
        // right corner.
        EXPECT_EQ(previewed[0], otherEnd ? CPoint(5000, 20000) : CPoint(30000, 5000)) << otherEnd;
        EXPECT_NEAR(previewed[2].x, otherEnd ? 30000 : 25000, 3) << otherEnd;
        EXPECT_NEAR(previewed[2].y, otherEnd ? 15000 : 20000, 3) << otherEnd;
    }
}

// The top of the cap: a notch at the grading point the two cap runs share,
// in every size, and none when they share no point; a notch beyond a run's
// end lands at the run's far end.
TEST_F(SleeveNotchTool, TheCapTopNotchNeedsASharedGradingPoint) {
    const struct {
        CPoint frontCap, backCap;
        std::size_t notches;
    } cases[] = {{kTopRight, kLeftHigh, 5u}, {kTopRight, OnBottom(26000), 4u}};
    for (const auto& c : cases) {
        const std::size_t had = Notches().size();
        std::vector<CGNotchGeometry> tops;
        Answer(All(90000), All(0), All(1000), All(0), 0, true, [&](CSleeveNotchDlg&) {
            std::vector<CGPCtrlPoint*> points;
            m_tool.FindCapTopPoints(1, &points, &tops);
        });
        PickRuns({kRightLow, c.frontCap, OnBottom(3000), c.backCap});
        const std::vector<CGNotchBase*> all = Notches();
        ASSERT_EQ(all.size(), had + c.notches);
        const std::vector<CGNotchBase*> notches(all.begin() + static_cast<std::ptrdiff_t>(had), all.end());
        // 900 mm on a 200 mm run: the far end.
        EXPECT_EQ(notches[0]->LocateOnCurve(1), CPoint(30000, 20000));
        ASSERT_EQ(tops.size(), c.notches - 4);
        if (c.notches == 5u) {
            // The previewed notch stands at the point, its width along the border.
            EXPECT_EQ(tops[0].m_Base, CPoint(0, 20000));
            const CPoint half(tops[0].m_BaseMinus.x - tops[0].m_Base.x, tops[0].m_BaseMinus.y - tops[0].m_Base.y);
            EXPECT_NEAR(std::hypot(half.x, half.y), SettingToUnits(g_NotchWidth) / 2.0, 2.0);
            EXPECT_NEAR(std::hypot(tops[0].m_Tip.x - tops[0].m_Base.x, tops[0].m_Tip.y - tops[0].m_Base.y),
                        SettingToUnits(g_NotchDepth), 2.0);
        }
        if (c.notches == 5u)
            for (int s = 0; s < 3; ++s) {
                EXPECT_EQ(notches[4]->LocateOnCurve(s), CPoint(0, 20000)) << s;
                EXPECT_EQ(notches[4]->GetCount(), 1);
                EXPECT_EQ(SizesOf(notches[4]), (std::vector<int>{0, 1, 2}));
            }
    }
}

// A double notch at a corner (the back cap's start, distance 0): the
// preview draws its two notches where the notch made there stands them
// along the outline, round the corner: half the spacing either side, or
// from the corner on when multiple notches go one way.
TEST_F(SleeveNotchTool, ADoubleNotchAtACornerIsPreviewedWhereItIsMade) {
    for (const int oneWay : {0, 1}) {
        g_MultiNotchOneWay = oneWay;
        std::vector<CGNotchGeometry> pair;
        Answer(All(5000), All(0), All(0), All(0), 0, true, [&](CSleeveNotchDlg&) {
            m_tool.LocateDoubleNotch(1, CTSleeveNotch::BACK_CAP, 0, 0, &pair);
        });
        PickRuns({kRightLow, kTopRight, OnBottom(3000), {0, 3000}});  // the back cap up the left edge from the bottom
        ASSERT_EQ(pair.size(), 2u) << oneWay;
        CGNotchBase* made = nullptr;
        for (CGNotchBase* n : Notches())
            if (n->GetCount() == 2 && n->LocateOnCurve(1) == CPoint(0, 0)) made = n;
        ASSERT_NE(made, nullptr) << oneWay;
        CGNotchGeometryList drawn;
        made->GetGeometry(1, &drawn);
        ASSERT_EQ(drawn.GetCount(), 2) << oneWay;
        std::vector<CPoint> madeAt, previewedAt;
        for (const CGNotchGeometry& g : drawn) madeAt.push_back(g.m_Base);
        for (const CGNotchGeometry& g : pair) previewedAt.push_back(g.m_Base);
        const auto byX = [](CPoint a, CPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
        std::sort(madeAt.begin(), madeAt.end(), byX);
        std::sort(previewedAt.begin(), previewedAt.end(), byX);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(previewedAt[i].x, madeAt[i].x, 20) << oneWay << " " << i;
            EXPECT_NEAR(previewedAt[i].y, madeAt[i].y, 20) << oneWay << " " << i;
        }
        // Centred: one up the left edge; one way: one at the corner. The other on the bottom.
        if (oneWay) EXPECT_EQ(previewedAt[0], CPoint(0, 0));
        else EXPECT_GT(previewedAt[0].y, 0);
        EXPECT_GT(previewedAt[1].x, 0) << oneWay;
    }
}

// A value typed into the dialog's grid moves the previewed notches at once,
// repainting only the tool's graphics: the style stays as it was until OK.
TEST_F(SleeveNotchTool, ATypedPositionRepaintsOnlyThePreview) {
    std::vector<std::string> before, after;
    int full = -1, toolGraphics = -1;
    bool unchanged = false;
    Answer(All(5000), All(1000), All(4000), All(500), 0, false, [&](CSleeveNotchDlg& d) {
        const std::vector<BYTE> bytes = Bytes();
        CRecordingDC first;
        m_tool.Draw(&first);
        for (const SDCCall& c : first.GetCalls()) before.push_back(c.ToString());
        m_draft.m_nToolGraphics = m_draft.m_nInvalidated = 0;
        // The front position of the base size's row, in the current unit.
        ASSERT_NE(d.GetGrid(), nullptr);
        d.GetGrid()->SetCurrentCell(1, 5, 1);
        d.GetGrid()->SetCellText(1, 5, 1, LengthToTextCurrent(8000));
        d.OnGridTextChanged(d.GetGrid());
        full = m_draft.m_nInvalidated;
        toolGraphics = m_draft.m_nToolGraphics;
        CRecordingDC second;
        m_tool.Draw(&second);
        for (const SDCCall& c : second.GetCalls()) after.push_back(c.ToString());
        unchanged = Bytes() == bytes;
    });
    PickRuns({kRightLow, kTopRight, kLeftHigh, OnBottom(26000)});
    EXPECT_EQ(full, 0) << "a full redraw for a change of the preview";
    EXPECT_GE(toolGraphics, 1);
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(before.empty());
    EXPECT_NE(before, after) << "the preview did not follow the typed position";
}

// Without a double-notch spacing the back runs get one notch each, and the
// preview shows that one notch, not a pair that is never made.
TEST_F(SleeveNotchTool, WithoutASpacingTheBackNotchIsPreviewedAndMadeSingle) {
    g_DoubleNotchSpacing = 0;
    std::vector<CGNotchGeometry> previewed;
    Answer(All(5000), All(1000), All(4000), All(500), 0, true, [&](CSleeveNotchDlg&) {
        m_tool.LocateDoubleNotch(1, CTSleeveNotch::BACK_ARMHOLE, 0, 4000, &previewed);
    });
    PickRuns({kRightLow, kTopRight, kLeftHigh, OnBottom(26000)});
    ASSERT_EQ(previewed.size(), 1u);
    const std::vector<CGNotchBase*> notches = Notches();
    ASSERT_EQ(notches.size(), 4u);
    EXPECT_EQ(notches[2]->GetCount(), 1);
    EXPECT_EQ(notches[3]->GetCount(), 1);
    CGNotchGeometryList made;
    notches[2]->GetGeometry(1, &made);
    ASSERT_EQ(made.GetCount(), 1);
    EXPECT_NEAR(made.GetHead().m_Base.x, previewed.front().m_Base.x, 20);
    EXPECT_NEAR(made.GetHead().m_Base.y, previewed.front().m_Base.y, 20);
}

// A size hidden through its check mark in the dialog: the preview draws a
// third less, and OK still notches the hidden size.
TEST_F(SleeveNotchTool, AHiddenSizeIsNotPreviewedButNotched) {
    int shown = 0, hidden = 0;
    Answer(All(5000), All(1000), All(4000), All(500), 0, true, [&](CSleeveNotchDlg& d) {
                CRecordingDC all;
                m_tool.Draw(&all);
                shown = static_cast<int>(all.GetCalls().size());
                d.OnGridCheckChanged(d.GetGrid(), 1, 0, 0);
                CRecordingDC less;
                m_tool.Draw(&less);
                hidden = static_cast<int>(less.GetCalls().size());
            });
    PickRuns({kRightLow, kTopRight, kLeftHigh, OnBottom(26000)});
    EXPECT_FALSE(m_style->GetSize(0)->IsShown());
    EXPECT_GT(shown, 0);
    EXPECT_EQ(hidden * 3, shown * 2);
    for (CGNotchBase* notch : Notches()) EXPECT_EQ(SizesOf(notch), (std::vector<int>{0, 1, 2}));
}

// Esc, a step undo, a tool switch and a cancelled dialog leave the bytes and
// the undo list; every one ends at step 0 with the runs empty.
TEST_F(SleeveNotchTool, WaysOutLeaveTheBytesAndTheUndoList) {
    const std::vector<BYTE> before = Bytes();
    const std::function<void()> ways[] = {
        [&] { m_tool.Cancel(); },
        [&] { EXPECT_EQ(m_tool.UndoStep(), 1); },
        [&] { m_tool.Deactivate(); m_tool.Activate(); },
        [&] {
            Answer(All(5000), All(0), All(4000), All(0), 0, false);
            PickRuns({kLeftHigh, OnBottom(26000)});
        },
    };
    for (const auto& way : ways) {
        PickRuns({kRightLow, kTopRight});
        ASSERT_EQ(m_tool.m_nStep, 2);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        way();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Runs[0].empty());
        ExpectUntouched(before, 0);
    }
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Notches().empty());
}

// A click exactly halfway along a segment starts it from its last end; a
// pixel nearer the first end, from the first. (The piece is unturned here,
// so that the click lands on the middle itself.)
TEST_F(SleeveNotchTool, AClickExactlyHalfwayStartsFromTheLastEnd) {
    PieceNow()->SetPlacement(1, CPoint(40000, 10000), CPoint(0, 0), 0.0);
    const struct {
        CPoint at;
        int start;
    } cases[] = {{{30000, 10000}, 5}, {{30000, 9990}, 4}, {{30000, 10010}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.y);
        m_tool.Reset();
        Pick(c.at);
        ASSERT_EQ(m_tool.m_Runs[0].size(), 1u);
        EXPECT_EQ(m_tool.m_Runs[0][0].m_CtrlPoints.front()->m_pPoint, Corner(4));
        EXPECT_EQ(m_tool.m_Runs[0][0].m_CtrlPoints.back()->m_pPoint, Corner(5));
        EXPECT_EQ(m_tool.m_Starts[0][0], Corner(c.start));
    }
}

// The notch angle setting goes to the notches as it stands, on an inner
// border as on the border (no half turn for the inner one): the run notches
// and the notch at the top of the cap, where the two cap runs meet at a
// grading corner of the inner border.
TEST_F(SleeveNotchTool, NotchesTakeTheAngleSettingAsItStands) {
    const double angle = g_NotchAngle;
    const CPoint corner{22000, 18000};
    CGInnerBorder* inner = AddInnerBorder(PieceNow(), {{8000, 12000}, {22000, 12000}, corner, {8000, 18000}});
    const struct {
        const char* name;
        std::vector<CPoint> runs;
        int onInner;
        bool capTop;
    } cases[] = {
        {"front armhole on the inner border", {{15000, 12000}, kTopRight, kLeftHigh, OnBottom(26000)}, 1, false},
        // The front cap up the inner border's right side, the back cap along
        // its top from the corner they share.
        {"caps meeting on the inner border", {kRightLow, {22000, 13000}, kLeftHigh, {21000, 18000}}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t had = Notches().size();
        g_NotchAngle = 30.0;
        Answer(All(2000), All(1000), All(4000), All(500));
        PickRuns(c.runs);
        g_NotchAngle = angle;
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        const std::vector<CGNotchBase*> all = Notches();
        ASSERT_GE(all.size(), had + 4);
        const std::vector<CGNotchBase*> notches(all.begin() + static_cast<std::ptrdiff_t>(had), all.end());
        int onInner = 0;
        CGNotchBase* top = nullptr;
        for (CGNotchBase* notch : notches) {
            onInner += notch->GetCurve() == inner;
            EXPECT_DOUBLE_EQ(notch->GetNotchAttributes().angle, 30.0);
            if (notches.size() == 5u && notch == notches.back()) top = notch;
        }
        EXPECT_EQ(onInner, c.onInner);
        ASSERT_EQ(top != nullptr, c.capTop);
        if (!top) continue;
        EXPECT_EQ(top->GetCurve(), inner);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(top->LocateOnCurve(s), corner) << s;
        EXPECT_DOUBLE_EQ(top->GetNotchAttributes().angle, 30.0) << "the notch at the top of the cap";
    }
}

}  // namespace sleevenotch
