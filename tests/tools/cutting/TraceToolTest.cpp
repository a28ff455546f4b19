// The traced contour on the tool harness, reached from the scissors by a
// press on a drafting point: clicks from corner to corner closing within
// 0.5 mm, stretches along lines and over crossings, the automatic
// continuation closed by a right click (in either sense), hidden
// drafting, and steps back.
#include "DraftFixture.h"

#include "platform/RecordingDC.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/Trace.h"

namespace {

class TraceTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_SCISSORS] = &m_scissors;
        m_draft.m_classTools["CTScissors_A"] = &m_completion;
        m_draft.m_classTools["CTScissors_M"] = &m_trace;
        g_ScissorsOption = 0;
        m_scissors.Activate();
    }
    void TearDown() override {
        m_scissors.Deactivate();
        DraftTest::TearDown();
    }
    CGDPLine* Polyline(std::initializer_list<CPoint> at) { return Line({Point(at.begin()[0]), Point(at.begin()[1])}); }
    // The four sides of the 40 x 30 mm rectangle as lines of their own.
    void RectangleLines() {
        for (int k = 0; k < 4; ++k) Polyline({kCorner[k], kCorner[(k + 1) % 4]});
    }
    std::size_t PieceCount() const {
        std::size_t n = 0;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos; m_style->GetNextPattern(pos)) ++n;
        return n;
    }
    // The piece was made from the trace and the completion took over.
    void ExpectPieceMade(const std::vector<BYTE>& before) {
        EXPECT_EQ(PieceCount(), 1u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(m_scissors.GetHelper(), &m_completion);
        EXPECT_TRUE(m_trace.m_ContourParts.empty());
    }

    static constexpr CPoint kCorner[4] = {{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}};
    CScopedDataRoot m_dataRoot;
    CTScissors_R m_scissors;
    CTScissors_A m_completion;
    CTScissors_M m_trace;
};

// Four clicks on the corners and a fifth back on the first make the piece; a
// last point 0.4 mm from the start closes the trace, one 0.6 mm away fixes
// one more stretch.
TEST_F(TraceTool, ClicksFromCornerToCorner) {
    const struct {
        int gap;  // of the last point from the start, units
        bool closes;
    } cases[] = {{0, true}, {40, true}, {60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        // Each case on a rectangle of its own, 100 mm further right.
        const int dx = 10000 * int(&c - cases);
        auto at = [dx](CPoint p) { return CPoint(p.x + dx, p.y); };
        for (int k = 0; k < 4; ++k) Polyline({at(kCorner[k]), at(kCorner[(k + 1) % 4])});
        if (c.gap) Point(at({kCorner[0].x + c.gap, kCorner[0].y}));
        const std::size_t pieces = PieceCount();
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        for (int k = 0; k < 4; ++k) Click(m_scissors, at(kCorner[k]));
        EXPECT_EQ(m_scissors.GetHelper(), &m_trace);
        EXPECT_EQ(m_trace.m_ContourParts.size(), 3u);
        Click(m_scissors, at({kCorner[0].x + c.gap, kCorner[0].y}));
        if (c.closes) {
            EXPECT_EQ(PieceCount(), pieces + 1);
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_EQ(m_bytes.m_entries.back(), before);
            EXPECT_EQ(m_scissors.GetHelper(), &m_completion);
            EXPECT_TRUE(m_trace.m_ContourParts.empty());
        } else {
            EXPECT_EQ(PieceCount(), pieces);
            EXPECT_EQ(m_trace.m_ContourParts.size(), 4u);
            EXPECT_EQ(m_trace.m_nStep, 1);
            EXPECT_EQ(Bytes(), before);
        }
        m_scissors.Reset();
    }
}

// Following a line, another line that crosses it proposes the first line up
// to the crossing and the second from there; a click takes both.
TEST_F(TraceTool, CrossingProposalsAndTheirClick) {
    CGDPLine* across = Polyline({{1000, 1000}, {9000, 1000}});
    CGDPLine* up = Polyline({{5000, 0}, {5000, 6000}});
    Click(m_scissors, {1000, 1000});
    Click(m_scissors, {2000, 1000});  // on the line: follow it to the right
    EXPECT_EQ(m_trace.m_nStep, 2);
    Move(m_scissors, {5000, 3000});
    ASSERT_GE(m_trace.m_Proposals.size(), 3u);
    EXPECT_EQ(m_trace.m_Proposals[0].m_pLine, across);
    EXPECT_EQ(m_trace.m_Proposals[0].m_Polyline.GetTail(), CPoint(5000, 1000));
    EXPECT_EQ(m_trace.m_ProposalColors[0], g_MarkColor1);
    EXPECT_EQ(m_trace.m_Proposals[1].m_pLine, up);
    EXPECT_EQ(m_trace.m_Proposals[1].m_Polyline.GetHead(), CPoint(5000, 1000));
    EXPECT_EQ(m_trace.m_Proposals[1].m_Polyline.GetTail(), CPoint(5000, 3000));
    EXPECT_EQ(m_trace.m_Proposals[2].m_Polyline.GetTail(), CPoint(5000, 6000));
    EXPECT_EQ(m_trace.m_ProposalColors[2], g_MarkColor3);
    Click(m_scissors, {5000, 3000});
    ASSERT_EQ(m_trace.m_ContourParts.size(), 1u);
    EXPECT_EQ(m_trace.m_ContourParts[0].m_Polyline.GetHead(), CPoint(1000, 1000));
    EXPECT_EQ(m_trace.m_ContourParts[0].m_Polyline.GetTail(), CPoint(5000, 1000));
    EXPECT_EQ(m_trace.m_CurrentPart.m_pLine, up);
    EXPECT_EQ(m_trace.m_nStep, 2);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Following a line, a hovered point on it, or a hovered place on the line
// itself, shows the stretch a click there would fix: from the part's first
// point up to the cursor.
TEST_F(TraceTool, FollowingALineShowsTheStretchUpToTheHoveredPoint) {
    Line({Point({1000, 1000}), Point({7000, 1000}), Point({9000, 1000})});
    Click(m_scissors, {1000, 1000});
    Click(m_scissors, {2000, 1000});
    ASSERT_EQ(m_trace.m_nStep, 2);
    auto calls = [](const CRecordingDC& dc) {
        std::vector<std::string> out;
        for (const SDCCall& call : dc.GetCalls()) out.push_back(call.ToString());
        return out;
    };
    for (const CPoint hovered : {CPoint(7000, 1000), CPoint(6000, 1000)}) {
        SCOPED_TRACE(hovered.x);
        Move(m_scissors, hovered);
        CRecordingDC drawn, want;
        m_trace.Draw(&drawn);
        CPointList stretch;
        for (const CPoint p : {CPoint(1000, 1000), CPoint(2000, 1000), hovered}) stretch.AddTail(p);
        m_trace.DrawPointList(nullptr, &want, stretch, 0, 1.0f + g_LineThickness, g_MarkColor1);
        const std::vector<std::string> all = calls(drawn), line = calls(want);
        EXPECT_NE(std::search(all.begin(), all.end(), line.begin(), line.end()), all.end());
    }
}

// Along the first side, the other sides continue the trace without a branch
// back to its start: a right click closes it counter-clockwise into a piece;
// the same loop clockwise is a piece too; with drafting hidden nothing is
// proposed beyond the line itself.
TEST_F(TraceTool, AutomaticContinuationClosedByARightClick) {
    RectangleLines();
    const struct {
        const char* name;
        CPoint along;  // the click on the first side
        int showDrafting;
        std::size_t proposals;
        bool piece;
    } cases[] = {
        {"drafting hidden", {3000, 1000}, 0, 1, false},
        {"clockwise", {1000, 2500}, 1, 4, true},
        {"counter-clockwise", {3000, 1000}, 1, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        Click(m_scissors, kCorner[0]);
        Click(m_scissors, c.along);
        // Hidden drafting gives no candidates when they are collected.
        g_ShowDrafting = c.showDrafting;
        m_trace.m_WorkParts.clear();
        Move(m_scissors, {3000, 2500});
        EXPECT_EQ(m_trace.m_Proposals.size(), c.proposals);
        for (std::size_t k = 1; k < m_trace.m_ProposalColors.size(); ++k)
            EXPECT_EQ(m_trace.m_ProposalColors[k], g_MarkColor2);
        if (c.proposals == 4) {
            EXPECT_EQ(m_trace.m_Proposals.back().m_Polyline.GetTail(), kCorner[0]);
        }
        RightClick(m_scissors, {3000, 2500});
        g_ShowDrafting = 1;
        EXPECT_EQ(PieceCount(), c.piece ? 1u : 0u);
        if (c.piece) {
            ExpectPieceMade(before);
            // The next case on the drafting alone again.
            POSITION pos = m_style->GetFirstPatternPosition();
            m_style->DeletePattern(m_style->GetNextPattern(pos));
            m_bytes.m_entries.clear();
            m_scissors.Reset();
        } else {
            EXPECT_EQ(Bytes(), before);
            m_scissors.Cancel();
        }
        m_trace.Deactivate();  // the candidates are collected afresh
    }
}

// A step back drops the stretch being started; with two fixed stretches and
// only the start of a third it cancels the whole trace; Esc too.
TEST_F(TraceTool, StepsBack) {
    RectangleLines();
    const std::vector<BYTE> before = Bytes();
    for (int k = 0; k < 3; ++k) Click(m_scissors, kCorner[k]);
    EXPECT_EQ(m_trace.m_ContourParts.size(), 2u);
    Click(m_scissors, {5000, 2500});  // along the third side
    EXPECT_EQ(m_trace.m_nStep, 2);
    EXPECT_TRUE(m_scissors.CanUndoStep());
    m_scissors.UndoStep();
    EXPECT_EQ(m_trace.m_nStep, 1);
    EXPECT_EQ(m_trace.m_ContourParts.size(), 2u);
    m_scissors.UndoStep();
    EXPECT_TRUE(m_trace.m_ContourParts.empty());
    EXPECT_EQ(m_trace.m_nStep, 0);
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    Click(m_scissors, kCorner[0]);
    Click(m_scissors, kCorner[1]);
    m_scissors.Cancel();
    EXPECT_TRUE(m_trace.m_ContourParts.empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

}  // namespace
