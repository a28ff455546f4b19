// The proportional adjustment on the drafting harness with the design file's
// bytes as undo entries: the maps that carry a run, and runs of drafting
// lines carried in every size by the similar and the chord mode.
#include "DrawnCalls.h"
#include "PointExpect.h"
#include "ModifyFixture.h"

#include "tools/adjust/ProportionMap.h"
#include "tools/adjust/ProportionModify.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ProportionModifyTest : public ModifyPointTest {
protected:
    void SetUp() override {
        ModifyPointTest::SetUp();
        m_draft.m_tools[ID_TOOL_PROPORTION_MODIFY] = &m_tool;
        m_draft.m_classTools[kProportionModifyDClass] = &m_drafting;
        m_draft.m_classTools[kProportionModifyPClass] = &m_piece;
        g_UsePointOffsetDialog = 0;
        ProportionMode() = 0;
        // An arch whose points move 100 a size in x: (0,0) (2000,2000) (4000,3000) (6000,2000) (8000,0).
        m_arch = Line({Point({0, 20000}, 100), Point({2000, 22000}, 100), Point({4000, 23000}, 100),
                       Point({6000, 22000}, 100), Point({8000, 20000}, 100)});
        m_nArch = m_style->GetCtrlPointIndex(m_arch);
    }
    void TearDown() override {
        m_tool.Reset();
        g_UsePointOffsetDialog = 1;
        ProportionMode() = 0;
        ModifyPointTest::TearDown();
    }
    CGDPLine* Arch() const { return dynamic_cast<CGDPLine*>(m_style->GetCtrlPointAt(m_nArch)); }
    // A single click on the arch's top, a drag by the offset and a click there.
    void DragTop(CSize by) {
        Click(m_tool, {4000, 23000});
        const CPoint end(4000 + by.cx, 23000 + by.cy);
        Move(m_tool, end);
        Click(m_tool, end);
    }
    CTProportionModify m_tool;
    CTProportionModify_D m_drafting;
    CTProportionModify_P m_piece;
    CGDPLine* m_arch = nullptr;
    int m_nArch = -1;
};

}  // namespace

// The maps on their own: the similar map turns and scales about F; the
// chord map scales places along the chord and turns offsets with it; the
// depth map scales depths below the chord; degenerate chords refuse.
TEST(ProportionMap, MapsCarryPointsAsTheChordChanges) {
    const CPoint f(0, 0), o(1000, 0), n(0, 2000);
    EXPECT_EQ(MapPointSimilar({500, 0}, f, o, n), CPoint(0, 1000));
    EXPECT_EQ(MapPointSimilar({1000, 500}, f, o, n), CPoint(-1000, 2000));
    EXPECT_EQ(MapPointSimilar({700, 300}, f, f, n), CPoint(700, 300)) << "no chord: the point stays";
    EXPECT_EQ(MapPointAlongChord({500, 100}, f, o, n), CPoint(-100, 1000)) << "the offset keeps its length";
    double scale = 0.0;
    ASSERT_TRUE(ChordDepthScale({0, 0}, {4000, 0}, {2000, 1000}, {2500, 1500}, 10.0, &scale));
    EXPECT_DOUBLE_EQ(scale, 1.5);
    EXPECT_EQ(MapPointDepth({1000, 400}, {0, 0}, {4000, 0}, scale, 10.0), CPoint(1000, 600));
    EXPECT_EQ(MapPointDepth({3000, 5}, {0, 0}, {4000, 0}, scale, 10.0), CPoint(3000, 5)) << "on the chord: stays";
    EXPECT_FALSE(ChordDepthScale({0, 0}, {5, 0}, {2000, 1000}, {2500, 1500}, 10.0, &scale)) << "no chord";
    EXPECT_FALSE(ChordDepthScale({0, 0}, {4000, 0}, {2000, 3}, {2500, 1500}, 10.0, &scale)) << "C on the chord";
}

// A single click on an inner point of an open line: the ends stay, the part
// before C turns and scales about the first point, the part after it about
// the last (similar mode), or the depths below the end-to-end chord scale
// with C's (chord mode); in every size; one undo entry, the copy gone.
TEST_F(ProportionModifyTest, AnInnerPointCarriesBothPartsInEverySize) {
    const struct {
        int mode;
        CPoint second, fourth;
    } cases[] = {{0, {1880, 22840}, {6120, 22840}}, {1, {2000, 23000}, {6000, 23000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        const int elements = m_style->GetCtrlPointCount();
        ProportionMode() = c.mode;
        DragTop({0, 1500});
        CGDPLine* arch = Arch();
        ASSERT_NE(arch, nullptr);
        for (int s = 0; s < 3; ++s) {
            const int dx = 100 * (s - 1);
            const std::vector<CPoint> at = Positions(arch, s);
            ExpectNearPoint(at[0], {dx, 20000}, "first, size " + std::to_string(s));
            ExpectNearPoint(at[1], {c.second.x + dx, c.second.y}, "second, size " + std::to_string(s));
            ExpectNearPoint(at[2], {4000 + dx, 24500}, "moved, size " + std::to_string(s));
            ExpectNearPoint(at[3], {c.fourth.x + dx, c.fourth.y}, "fourth, size " + std::to_string(s));
            ExpectNearPoint(at[4], {8000 + dx, 20000}, "last, size " + std::to_string(s));
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(m_style->GetCtrlPointCount(), elements) << "no working copy left";
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
    }
}

// Esc during the drag and a tool switch leave the style's bytes and push
// nothing that stays.
TEST_F(ProportionModifyTest, EarlyEndsLeaveTheStyle) {
    const std::vector<BYTE> before = Bytes();
    for (const bool viaSwitch : {false, true}) {
        SCOPED_TRACE(viaSwitch);
        Click(m_tool, {4000, 23000});
        Move(m_tool, {4000, 24000});
        ASSERT_EQ(m_tool.HasWorkingCopies(), 1);
        if (viaSwitch) m_tool.Deactivate();
        else m_tool.Cancel();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// Shift switches the mode once per press, in every one of the three tools,
// with the cursor at once; the mode outlives a reset. A run the adjust tool
// hands over starts in the similar mode.
TEST_F(ProportionModifyTest, ShiftSwitchesTheSharedMode) {
    Move(m_tool, {30000, 30000});
    EXPECT_EQ(m_draft.m_nCursor, kCursorProportionSimilar);
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    EXPECT_EQ(ProportionMode(), 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorProportionChord);
    m_tool.OnShiftUp();
    m_tool.Reset();
    EXPECT_EQ(ProportionMode(), 1);
    m_drafting.OnShiftDown();
    m_drafting.OnShiftUp();
    EXPECT_EQ(ProportionMode(), 0);

    ProportionMode() = 1;
    m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
    Press(m_modify, {2000, 22000});
    Release(m_modify, {6000, 22000});
    m_modify.OnShiftDown();
    m_modify.OnShiftUp();
    ASSERT_EQ(m_modify.m_nSegmentMode, 2);
    Click(m_modify, {4000, 23000});
    EXPECT_EQ(m_modify.GetSubTool(), &m_drafting);
    EXPECT_EQ(ProportionMode(), 0);
    m_modify.Cancel();
}

// The piece variant on an assistant line of a turned piece: a single click on
// its top, a drag and a click carry both parts about the line's ends in the
// piece's frame, in every size, and the line's own points take the result.
TEST_F(ProportionModifyTest, AnAssistantLineOfATurnedPieceIsCarried) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    CGAssistantCurve* curve =
        PieceLine(piece, {{1000, 1000}, {3000, 3000}, {5000, 4000}, {7000, 3000}, {9000, 1000}},
                  [](CPoint p, int, int s) { return CPoint(p.x + 100 * (s - 1), p.y); });
    ShowOnly(1);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(piece, {5000, 4000}));
    ASSERT_EQ(m_tool.HasWorkingCopies(), 1);
    Move(m_tool, PieceAt(piece, {5000, 5500}));
    Click(m_tool, PieceAt(piece, {5000, 5500}));
    EXPECT_EQ(m_tool.HasWorkingCopies(), 0);
    for (int s = 0; s < 3; ++s) {
        const int dx = 100 * (s - 1);
        const std::vector<CPoint> at = Positions(curve->GetLine(), s);
        ExpectNearPoint(at[0], {1000 + dx, 1000}, "first, size " + std::to_string(s), 3);
        ExpectNearPoint(at[1], {2880 + dx, 3840}, "second, size " + std::to_string(s), 3);
        ExpectNearPoint(at[2], {5000 + dx, 5500}, "moved, size " + std::to_string(s), 3);
        ExpectNearPoint(at[3], {7120 + dx, 3840}, "fourth, size " + std::to_string(s), 3);
        ExpectNearPoint(at[4], {9000 + dx, 1000}, "last, size " + std::to_string(s), 3);
    }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CheckModelInEverySize();
}

// A press on a point that a drafting line and a piece line share goes to
// the piece line: it is carried in every size, the drafting line stays.
TEST_F(ProportionModifyTest, APressOverBothLinesGoesToThePieceLine) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {0, -20000});
    ASSERT_EQ(PieceAt(piece, {4000, 3000}), CPoint(4000, 23000));
    CGAssistantCurve* curve = PieceLine(piece, {{1000, 1000}, {4000, 3000}, {7000, 1000}},
                                        [](CPoint p, int, int s) { return CPoint(p.x + 100 * (s - 1), p.y); });
    ShowOnly(1);
    const std::vector<std::vector<CPoint>> arch = {Positions(Arch(), 0), Positions(Arch(), 1), Positions(Arch(), 2)};
    Click(m_tool, {4000, 23000});
    EXPECT_EQ(m_tool.GetHelper(), &m_piece);
    Move(m_tool, {4000, 24000});
    Click(m_tool, {4000, 24000});
    EXPECT_EQ(m_tool.HasWorkingCopies(), 0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Positions(Arch(), s), arch[static_cast<std::size_t>(s)]) << s;
        ExpectNearPoint(Positions(curve->GetLine(), s)[1], {4000 + 100 * (s - 1), 4000}, "moved, size " + std::to_string(s), 3);
    }
    CheckModelInEverySize();
}

// A straight run gives the chord mode no depths to scale: it carries the run
// as the similar mode does, in every size.
TEST_F(ProportionModifyTest, AStraightRunInChordModeMovesAsInSimilarMode) {
    CGDPLine* straight = Line({Point({0, 30000}, 100), Point({2000, 30000}, 100), Point({4000, 30000}, 100),
                               Point({6000, 30000}, 100), Point({8000, 30000}, 100)});
    const int index = m_style->GetCtrlPointIndex(straight);
    std::vector<std::vector<CPoint>> results;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ProportionMode() = mode;
        Click(m_tool, {4000, 30000});
        ASSERT_EQ(m_tool.HasWorkingCopies(), 1);
        Move(m_tool, {4000, 32000});
        Click(m_tool, {4000, 32000});
        auto* line = dynamic_cast<CGDPLine*>(m_style->GetCtrlPointAt(index));
        ASSERT_NE(line, nullptr);
        std::vector<CPoint> all;
        for (int s = 0; s < 3; ++s)
            for (const CPoint& p : Positions(line, s)) all.push_back(p);
        ExpectNearPoint(all[5 + 1], {2000, 31000}, "second, base size");
        results.push_back(all);
        ASSERT_TRUE(m_bytes.RollBack());
    }
    ASSERT_EQ(results.size(), 2u);
    for (std::size_t i = 0; i < results[0].size(); ++i)
        ExpectNearPoint(results[1][i], results[0][i], "node " + std::to_string(i));
}

// A closed line clicked once: its first and last points stay; the part from
// C back to the last point turns about the first point (similar mode), or
// every depth below the chord between the last and the first point scales
// with C's (chord mode), in every size.
TEST_F(ProportionModifyTest, AClosedLineKeepsItsEndsAndScalesBelowItsChord) {
    CGDPLine* loop = Line({Point({0, 40000}, 100), Point({4000, 38000}, 100), Point({8000, 40000}, 100),
                           Point({4000, 44000}, 100)});
    loop->SetClosed(1);
    const int index = m_style->GetCtrlPointIndex(loop);
    const struct {
        int mode;
        CPoint third;
    } cases[] = {{0, {9600, 36800}}, {1, {9333, 38667}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ProportionMode() = c.mode;
        Click(m_tool, {4000, 38000});
        ASSERT_EQ(m_tool.HasWorkingCopies(), 1);
        Move(m_tool, {4000, 36000});
        Click(m_tool, {4000, 36000});
        auto* line = dynamic_cast<CGDPLine*>(m_style->GetCtrlPointAt(index));
        ASSERT_NE(line, nullptr);
        for (int s = 0; s < 3; ++s) {
            const int dx = 100 * (s - 1);
            const std::vector<CPoint> at = Positions(line, s);
            ExpectNearPoint(at[0], {dx, 40000}, "first, size " + std::to_string(s));
            ExpectNearPoint(at[1], {4000 + dx, 36000}, "moved, size " + std::to_string(s));
            ExpectNearPoint(at[2], {c.third.x + dx, c.third.y}, "third, size " + std::to_string(s), 3);
            ExpectNearPoint(at[3], {4000 + dx, 44000}, "last, size " + std::to_string(s));
        }
        ASSERT_TRUE(m_bytes.RollBack());
    }
}

// A piece's assistant line: a single click on an end turns and scales the
// line about its other end (similar mode), in every size, and a free final
// click opens the move amount (dialog 153, no inner points' check box) with
// the drag's offset.
TEST_F(ProportionModifyTest, AnAssistantLinesEndTurnsAndScalesTheLineAboutItsOtherEnd) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {40000, 0});
    CGAssistantCurve* curve = PieceLine(piece, {{1000, 1000}, {3000, 3000}, {5000, 1000}},
                                        [](CPoint p, int, int s) { return CPoint(p.x + 100 * (s - 1), p.y); });
    ShowOnly(1);
    g_UsePointOffsetDialog = 1;
    CPoint shown;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
        shown = CPoint(dlg.m_nX, dlg.m_nY);
        dlg.OnOK();
    });
    Click(m_tool, PieceAt(piece, {1000, 1000}));
    ASSERT_EQ(m_tool.HasWorkingCopies(), 1);
    Move(m_tool, PieceAt(piece, {3000, 1000}));
    Click(m_tool, PieceAt(piece, {3000, 1000}));
    EXPECT_EQ(shown, CPoint(2000, 0));
    EXPECT_EQ(m_tool.HasWorkingCopies(), 0);
    for (int s = 0; s < 3; ++s) {
        const int dx = 100 * (s - 1);
        const std::vector<CPoint> at = Positions(curve->GetLine(), s);
        ASSERT_EQ(at.size(), 3u);
        ExpectNearPoint(at[0], {3000 + dx, 1000}, "clicked end, size " + std::to_string(s), 3);
        ExpectNearPoint(at[1], {4000 + dx, 2000}, "middle, size " + std::to_string(s), 3);
        ExpectNearPoint(at[2], {5000 + dx, 1000}, "other end, size " + std::to_string(s), 3);
    }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// With a run chosen on a piece line, the third click takes only a point of
// the run: a point of the line beyond it is not taken, one inside is.
TEST_F(ProportionModifyTest, TheThirdClickOnAPieceLineTakesAPointOfTheRunOnly) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {40000, 0});
    PieceLine(piece, {{1000, 1000}, {3000, 3000}, {5000, 4000}, {7000, 3000}, {9000, 1000}},
              [](CPoint p, int, int) { return p; });
    ShowOnly(1);
    Press(m_tool, PieceAt(piece, {1000, 1000}));
    Release(m_tool, PieceAt(piece, {5000, 4000}));
    ASSERT_EQ(m_tool.GetHelper(), &m_piece);
    ASSERT_EQ(m_piece.m_PickedNodes.size(), 3u);
    Click(m_tool, PieceAt(piece, {7000, 3000}));
    EXPECT_EQ(m_tool.HasWorkingCopies(), 0) << "a point beyond the run";
    EXPECT_EQ(m_piece.m_nStep, 1);
    Click(m_tool, PieceAt(piece, {3000, 3000}));
    EXPECT_EQ(m_tool.HasWorkingCopies(), 1) << "a point of the run";
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// On a piece line, a chosen run shows its nodes by their own marks and a
// point mark at the node under the cursor; the drag shows the working line
// as a line, dots at the run's points and a point mark at the moving point,
// as on a drafting line, and not the working line's own node marks.
TEST_F(ProportionModifyTest, APieceRunAndItsDragAreDrawnAsOnADraftingLine) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {40000, 0});
    PieceLine(piece, {{1000, 1000}, {3000, 3000}, {5000, 4000}, {7000, 3000}, {9000, 1000}},
              [](CPoint p, int, int) { return p; });
    ShowOnly(1);
    CMarkProbe<CTProportionModify> probe;
    const CViewTransform view = piece->GetPlacedView(m_style->GetViewScale());
    const auto pointMark = [&](CPoint at) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointMark(piece, dc.get(), at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return dc;
    };
    Press(m_tool, PieceAt(piece, {1000, 1000}));
    Release(m_tool, PieceAt(piece, {7000, 3000}));
    ASSERT_EQ(m_tool.GetHelper(), &m_piece);
    ASSERT_EQ(m_piece.m_nStep, 1);
    Move(m_tool, PieceAt(piece, {5000, 4000}));
    CRecordingDC run;
    m_tool.Draw(&run);
    EXPECT_TRUE(NodeMarksWithin(run, m_piece.m_PickedNodes, 1, piece));
    EXPECT_TRUE(DrawsWithin(run, *pointMark({5000, 4000}))) << "the node under the cursor";
    EXPECT_FALSE(DrawsWithin(run, *pointMark({3000, 3000})));

    Click(m_tool, PieceAt(piece, {5000, 4000}));
    Move(m_tool, PieceAt(piece, {5000, 5000}));
    ASSERT_EQ(m_piece.m_nStep, 2);
    ASSERT_NE(m_piece.m_pWorkingLine, nullptr);
    CRecordingDC dragged, line, nodes;
    m_tool.Draw(&dragged);
    CPointList polyline;
    m_piece.m_pWorkingLine->BuildSizePolyline(1, &polyline);
    probe.DrawPointList(piece, &line, polyline, 0, g_LineThickness + 1.0f, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(dragged, line));
    m_piece.m_pWorkingLine->DrawPlacedWithNodes(1, &nodes, piece->GetPlacement(), g_MarkColor1, view);
    EXPECT_FALSE(DrawsWithin(dragged, nodes));
    EXPECT_TRUE(DrawsWithin(dragged, *pointMark(m_piece.m_pMovingPoint->GetPos(1)))) << "the moving point";
    ASSERT_FALSE(m_piece.m_FollowersBefore.empty());
    for (const std::vector<CGDPPoint*>* part : {&m_piece.m_FollowersBefore, &m_piece.m_FollowersAfter})
        for (const CGDPPoint* p : *part) {
            CRecordingDC dot;
            const CPoint at = p->GetPos(1);
            probe.DrawDotMark(piece, &dot, at.x, at.y, g_MarkColor1, g_PointDotSize);
            EXPECT_TRUE(DrawsWithin(dragged, dot));
        }
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}
