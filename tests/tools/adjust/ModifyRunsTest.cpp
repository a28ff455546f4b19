// The adjust tool's runs: a press on one point and a release on another of
// the same line or curve choose the run between them; typed digits divide it
// into equal parts in every size, under one undo entry that Esc takes back.
#include "PointExpect.h"
#include "ModifyFixture.h"

#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ModifyRunsTest = ModifyPointTest;

}  // namespace

// Whichever end is pressed first, and with the release over nothing before
// the second end's click, an open line's run holds its nodes in the line's
// own order.
TEST_F(ModifyRunsTest, AnOpenLineRunFollowsTheLine) {
    const std::vector<CGDPPoint*> points = NodePoints(m_line);
    const struct {
        const char* what;
        CPoint first, second;
        bool releaseAway;
    } cases[] = {
        {"first to last", {1000, 1000}, {5000, 5000}, false},
        {"last to first", {5000, 5000}, {1000, 1000}, false},
        {"second end clicked after an empty release", {5000, 5000}, {1000, 1000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        Press(m_modify, c.first);
        if (c.releaseAway) {
            Release(m_modify, {30000, 30000});
            EXPECT_EQ(m_modify.m_nSegmentMode, 0);
            Press(m_modify, c.second);
        }
        Release(m_modify, c.second);
        ASSERT_EQ(m_modify.m_SegmentNodes.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m_modify.m_SegmentNodes[i]->m_pPoint, points[i]);
        EXPECT_EQ(m_modify.m_nSegmentMode, 1);
        EXPECT_EQ(m_draft.m_nCursor, kCursorModifyParallel);
        EXPECT_EQ(m_modify.m_SegmentPolylines.size(), 3u);
    }
}

// Typed digits divide the run: every size at its own fractions; "1" waits
// for a second digit (a second "1" still waits: "1", "1", "0" is ten parts);
// 0 removes the inner points; a second division measures
// on the run as it was chosen; one undo entry for all, which Esc takes back.
TEST_F(ModifyRunsTest, TypedDigitsDivideTheRunInEverySize) {
    const std::vector<BYTE> before = Bytes();
    Press(m_modify, {1000, 1000});
    Release(m_modify, {5000, 5000});
    ASSERT_EQ(m_modify.m_SegmentNodes.size(), 3u);
    // The run is 4000 along x, then 4000 up; each size shifted 100 in x a size.
    const struct {
        const char* typed;
        int nodes;
    } cases[] = {{"5", 6}, {"1", 6}, {"2", 13}, {"0", 2}, {"1", 2}, {"1", 2}, {"0", 11}, {"4", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(m_modify, c.typed);
        EXPECT_EQ(m_line->GetNodeCount(), c.nodes);
        EXPECT_EQ(static_cast<int>(m_modify.m_SegmentNodes.size()), c.nodes);
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    // Four parts of 2000 on an 8000 run: the corner node is gone.
    const std::vector<CPoint> base = {{1000, 1000}, {3000, 1000}, {5000, 1000}, {5000, 3000}, {5000, 5000}};
    for (int s = 0; s < 3; ++s)
        for (std::size_t i = 0; i < base.size(); ++i)
            ExpectNearPoint(Positions(m_line, s)[i], {base[i].x + 100 * (s - 1), base[i].y},
                     "size " + std::to_string(s) + " node " + std::to_string(i));
    CheckModelInEverySize();
    m_modify.Cancel();
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// On a turned piece, a run of its border from one corner forwards to the
// next, divided in three: two new curve points at a third and two thirds of
// the side in every size, the piece's other corners untouched.
TEST_F(ModifyRunsTest, ABorderRunOnATurnedPieceIsDivided) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100);
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    ShowOnly(1);
    const std::vector<BYTE> before = Bytes();
    Press(m_modify, PieceAt(piece, {8000, 0}));
    Release(m_modify, PieceAt(piece, {8000, 6000}));
    ASSERT_EQ(m_modify.m_SegmentCtrlPoints.size(), 2u);
    Type(m_modify, "3");
    ASSERT_EQ(border->GetCtrlPointCount(), 6);
    for (int s = 0; s < 3; ++s) {
        const int x = 8000 + 100 * (s - 1);
        ExpectNearPoint(border->GetCtrlPointByIndex(2)->m_pPoint->GetPos(s), {x, 2000}, "first new, size " + std::to_string(s));
        ExpectNearPoint(border->GetCtrlPointByIndex(3)->m_pPoint->GetPos(s), {x, 4000}, "second new, size " + std::to_string(s));
        ExpectNearPoint(border->GetCtrlPointByIndex(0)->m_pPoint->GetPos(s), {0, 0}, "first corner");
    }
    EXPECT_EQ(border->GetCtrlPointByIndex(2)->m_nType, CPT_CURVE);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CheckModelInEverySize();
}

// Dividing a border run keeps the border's seam-line copy, the notch on it
// and its places in every size (the run keeps its shape).
TEST_F(ModifyRunsTest, DividingABorderRunKeepsItsSeamLineCopy) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100);
    auto* border = dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(piece, copy);
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy);
    ShowOnly(1);
    Press(m_modify, PieceAt(piece, {8000, 0}));
    Release(m_modify, PieceAt(piece, {8000, 6000}));
    ASSERT_EQ(m_modify.m_SegmentCtrlPoints.size(), 2u);
    Type(m_modify, "3");
    ASSERT_EQ(border->GetCtrlPointCount(), 6);
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(piece).size(), 1u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch)) << s;
    EXPECT_EQ(CtrlPositions(copy), cut);
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// A release on the second end where another curve of the piece lies over it
// (an inner border's corner on the border's, an assistant line's end there)
// still chooses the run on the pressed curve: the release is picked again
// among that curve's kind.
TEST_F(ModifyRunsTest, AReleaseWhereAnotherCurveLiesOverTheSecondEndChoosesThePressedCurvesRun) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    CGInnerBorder* inner = AddInnerBorder(piece, {{4000, 6000}, {8000, 6000}, {6000, 3000}});
    CGAssistantCurve* assist = AddPieceLine(piece, {{{2000, 3000}}, {{5000, 3000}}, {{8000, 6000}}});
    ShowOnly(1);
    struct Case {
        const char* what;
        CPoint first;
        CGPPrimitive* curve;
        std::size_t entries;
    } cases[] = {
        {"border under an inner border's and an assistant line's end", {8000, 0}, border, 2},
        {"inner border under the border's corner", {4000, 6000}, inner, 2},
        {"assistant line under the border's corner", {2000, 3000}, assist, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        Press(m_modify, PieceAt(piece, c.first));
        Release(m_modify, PieceAt(piece, {8000, 6000}));
        EXPECT_EQ(m_modify.m_nSegmentMode, 1);
        EXPECT_EQ(m_modify.m_SecondPick.m_Elem.m_pCurve, c.curve);
        const std::size_t got = c.curve == assist ? m_modify.m_SegmentNodes.size() : m_modify.m_SegmentCtrlPoints.size();
        EXPECT_EQ(got, c.entries);
        EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    }
}

// Two lines share both ends: released on the second end, the run lies on
// the line under the release.
TEST_F(ModifyRunsTest, OfTwoLinesSharingBothEndsTheRunTakesTheOneUnderTheRelease) {
    CGDPPoint *a = Point({1000, 20000}), *b = Point({9000, 20000});
    CGDPLine* straight = Line({a, b});
    CGDPLine* bent = Line({a, Point({5000, 24000}), b});
    const struct {
        const char* what;
        CPoint release;  // within the pick radius of b, nearer one line
        CGDPLine* line;
    } cases[] = {
        {"beside the bent line", {8960, 20045}, bent},
        {"beside the straight line", {8940, 20005}, straight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        Press(m_modify, {1000, 20000});
        Release(m_modify, c.release);
        ASSERT_EQ(m_modify.m_SecondPick.m_pPoint, b);
        EXPECT_EQ(m_modify.m_pRunLine, c.line);
        EXPECT_EQ(m_modify.m_SegmentNodes.size(), static_cast<std::size_t>(c.line->GetNodeCount()));
    }
}
