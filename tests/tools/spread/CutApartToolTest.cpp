// The cut-apart tool's shared operations: spreading sections by an amount,
// splitting lines at cut lines, finding the section of a piece or a point,
// and the first pick that hands over to a variant.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "tools/spread/CutApart.h"

#include <algorithm>

namespace {

CLineRef Ref(std::initializer_list<CPoint> points) {
    CLineRef ref;
    for (CPoint p : points) ref.m_Polyline.AddTail(p);
    return ref;
}

std::vector<CPoint> Pts(const CPointList& list) {
    std::vector<CPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

// Sections between vertical cuts at the x positions, over a fixed edge on
// y = 0 and a stretching edge on y = height.
CCutApartSectionList Strip(std::vector<int> xs, int height, std::vector<int> cutHeights = {}) {
    CCutApartSectionList list;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        CCutApartSection s;
        s.fixedPart = Ref({{xs[i], 0}, {xs[i + 1], 0}});
        s.stretchPart = Ref({{xs[i], height}, {xs[i + 1], height}});
        if (i + 2 < xs.size()) {
            const int h = i < cutHeights.size() ? cutHeights[i] : height;
            s.endCut = Ref({{xs[i + 1], 0}, {xs[i + 1], h}});
        }
        if (i > 0) s.startCut = list.back().endCut;
        list.push_back(s);
    }
    return list;
}

bool SamePolylines(const CCutApartSection& a, const CCutApartSection& b) {
    return Pts(a.fixedPart.m_Polyline) == Pts(b.fixedPart.m_Polyline) &&
           Pts(a.stretchPart.m_Polyline) == Pts(b.stretchPart.m_Polyline) &&
           Pts(a.startCut.m_Polyline) == Pts(b.startCut.m_Polyline) &&
           Pts(a.endCut.m_Polyline) == Pts(b.endCut.m_Polyline);
}

class CutApartBaseTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kCutApartDraftClass] = &m_draftVariant;
        m_draft.m_classTools[kCutApartPieceClass] = &m_pieceVariant;
        m_tool.Activate();
    }
    CTCutApart m_tool;
    CTCutApart_D m_draftVariant;
    CTCutApart_P m_pieceVariant;
};

TEST_F(CutApartBaseTest, SpreadingLeavesACopyWhereNothingCanTurn) {
    const struct {
        const char* what;
        CCutApartSectionList sections;
        int amount;
        bool keepsGuides = true;
    } cases[] = {
        {"amount 0", Strip({0, 6000, 12000}, 6000), 0},
        {"one section", Strip({0, 6000}, 6000), 1000},
        {"a cut without length", [] {
             CCutApartSectionList l = Strip({0, 6000, 12000}, 6000);
             l[1].startCut = Ref({{6000, 0}, {6000, 0}});
             return l;
         }(), 1000},
        {"a section without edges", [] {
             CCutApartSectionList l = Strip({0, 6000, 12000}, 6000);
             l[1].fixedPart.Clear();
             l[1].stretchPart.Clear();
             return l;
         }(), 1000},
        // The turns stop, but the rest of the spreading runs: the guide points go.
        {"beyond twice the cut: the circles do not meet", Strip({0, 6000, 12000}, 6000), 12001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.fixedGuidePoints.RemoveAll();
        m_tool.fixedGuidePoints.AddTail(CPoint(1, 2));
        CCutApartSectionList out;
        m_tool.SpreadSections(c.amount, 2, c.sections, out);
        ASSERT_EQ(out.size(), c.sections.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(SamePolylines(out[i], c.sections[i])) << i;
        EXPECT_EQ(m_tool.connectMode, 2);
        EXPECT_EQ(m_tool.spreadAmount, c.amount);
        // The guide points of an earlier call are left as they were.
        EXPECT_EQ(Pts(m_tool.fixedGuidePoints).size(), c.keepsGuides ? 1u : 0u);
    }
}

TEST_F(CutApartBaseTest, PlusAndMinusOpenAndOverlapTheCutByTheAmount) {
    for (int amount : {1000, -1000}) {
        SCOPED_TRACE(amount);
        const CCutApartSectionList in = Strip({0, 6000, 12000}, 6000);
        CCutApartSectionList out;
        m_tool.SpreadSections(amount, 0, in, out);
        const CPoint hinge = out[1].startCut.m_Polyline.GetHead();
        const CPoint tip = out[1].startCut.m_Polyline.GetTail();
        EXPECT_EQ(hinge, CPoint(6000, 0));
        // The chord at the stretching edge is the amount, forward or backward.
        EXPECT_NEAR(PointDistance(tip, CPoint(6000, 6000)), 1000, 1);
        EXPECT_EQ(tip.x > 6000, amount > 0);
        // The first section stays (but for its trimmed stretching part).
        EXPECT_EQ(Pts(out[0].fixedPart.m_Polyline), Pts(in[0].fixedPart.m_Polyline));
        EXPECT_EQ(Pts(out[0].endCut.m_Polyline), Pts(in[0].endCut.m_Polyline));
        if (amount < 0) {
            // The overlapping stretching parts are cut back to their crossing.
            const CPoint end0 = out[0].stretchPart.m_Polyline.GetTail();
            EXPECT_EQ(end0, out[1].stretchPart.m_Polyline.GetHead());
            EXPECT_LT(end0.x, 6000);
        }
    }
}

TEST_F(CutApartBaseTest, ACutTooShortForTheAmountStopsTheTurnsThere) {
    // The second cut is 10 mm long: 30 mm cannot open it.
    const CCutApartSectionList in = Strip({0, 6000, 12000, 18000}, 6000, {6000, 1000});
    CCutApartSectionList out;
    m_tool.SpreadSections(3000, 0, in, out);
    EXPECT_NE(Pts(out[1].startCut.m_Polyline), Pts(in[1].startCut.m_Polyline));
    // The third section turned with the second only: its start cut still
    // lies on the second section's end cut.
    EXPECT_EQ(Pts(out[2].startCut.m_Polyline), Pts(out[1].endCut.m_Polyline));
}

TEST_F(CutApartBaseTest, SmoothModeNeedsBothEdgesInEverySection) {
    CCutApartSectionList out;
    m_tool.SpreadSections(500, 1, Strip({0, 6000, 12000, 18000}, 6000), out);
    // One guide point per section and the two ends.
    EXPECT_EQ(m_tool.fixedGuidePoints.GetCount(), 5);
    EXPECT_EQ(m_tool.stretchGuidePoints.GetCount(), 5);
    EXPECT_GE(m_tool.stretchSmoothLine.GetCount(), 5);
    CCutApartSectionList gap = Strip({0, 6000, 12000, 18000}, 6000);
    gap[1].fixedPart.Clear();
    m_tool.SpreadSections(500, 1, gap, out);
    EXPECT_EQ(m_tool.fixedGuidePoints.GetCount(), 0);
    EXPECT_EQ(m_tool.fixedSmoothLine.GetCount(), 0);
    EXPECT_EQ(m_tool.stretchSmoothLine.GetCount(), 0);
}

TEST_F(CutApartBaseTest, SplittingAtCutLines) {
    const CPointList cutAt5 = Ref({{5000, -1000}, {5000, 1000}}).m_Polyline;
    const struct {
        const char* what;
        std::vector<CPoint> line;
        std::vector<CPointList> cutters;
        std::vector<std::vector<CPoint>> pieces;
    } cases[] = {
        {"no cutters", {{0, 0}, {10000, 0}}, {}, {}},
        {"no crossing", {{0, 0}, {4000, 0}}, {cutAt5}, {{{0, 0}, {4000, 0}}}},
        {"inside a segment", {{0, 0}, {10000, 0}}, {cutAt5}, {{{0, 0}, {5000, 0}}, {{5000, 0}, {10000, 0}}}},
        {"on a vertex: not inserted twice", {{0, 0}, {5000, 0}, {10000, 0}}, {cutAt5},
         {{{0, 0}, {5000, 0}}, {{5000, 0}, {10000, 0}}}},
        {"repeated points dropped first", {{0, 0}, {0, 0}, {10000, 0}}, {cutAt5},
         {{{0, 0}, {5000, 0}}, {{5000, 0}, {10000, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList line;
        for (CPoint p : c.line) line.AddTail(p);
        CPointListArray cutters, out;
        for (const CPointList& cut : c.cutters) cutters.Add(cut);
        CTCutApart::SplitAtCutLines(line, cutters, out);
        ASSERT_EQ(out.GetSize(), static_cast<int>(c.pieces.size()));
        for (int i = 0; i < out.GetSize(); ++i) EXPECT_EQ(Pts(out[i]), c.pieces[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(CutApartBaseTest, PiecesAndPointsFindTheirSections) {
    const CCutApartSectionList strip = Strip({0, 6000, 12000, 18000}, 6000);
    const struct {
        const char* what;
        std::vector<CPoint> part;
        int section;
    } cases[] = {
        {"inside the middle section", {{7000, 2000}, {11000, 2000}}, 1},
        {"from cut to cut, bulging out over the stretching edge", {{6000, 3000}, {9000, 9000}, {12000, 3000}}, 1},
        {"touching only the first cut from the left", {{1000, 1000}, {6000, 1000}}, 0},
        {"touching only the last cut from the right", {{12000, 1000}, {17000, 1000}}, 2},
        {"far off beyond the end", {{30000, 3000}, {31000, 3000}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList part;
        for (CPoint p : c.part) part.AddTail(p);
        EXPECT_EQ(CTCutApart::FindSectionOfPart(part, strip), c.section);
    }
    EXPECT_EQ(CTCutApart::FindSectionAtPoint({15000, 3000}, strip), 2);
    EXPECT_EQ(CTCutApart::FindSectionAtPoint({-2000, 3000}, strip), 0);
    CPointListArray candidates;
    candidates.Add(Ref({{0, 0}, {100, 0}}).m_Polyline);
    EXPECT_EQ(CTCutApart::NearestToMidpoint(CPointList(), candidates), -1);
    EXPECT_EQ(CTCutApart::NearestToMidpoint(strip[0].fixedPart.m_Polyline, candidates), 0);
}

TEST_F(CutApartBaseTest, TheFirstPickHandsOverOrStartsABox) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({10000, 0});
    Line({a, b});
    const std::vector<BYTE> before = Bytes();
    // Empty space starts a box; a box that catches nothing leaves no variant.
    Press(m_tool, {30000, 30000});
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    Move(m_tool, {31000, 31000});
    Release(m_tool, {31000, 31000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_EQ(Bytes(), before);
    // A design point hands over to the drafting variant.
    Click(m_tool, {10000, 0});
    EXPECT_EQ(m_tool.GetHelper(), &m_draftVariant);
    EXPECT_EQ(m_draftVariant.operatedElements.size(), 1u);
    EXPECT_EQ(m_draft.m_nCursor, kCursorCutApart);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

TEST_F(CutApartBaseTest, ADraftingElementWinsOverAPieceBorder) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {50000, 0});
    const CPoint onBorder = PieceAt(piece, {10000, 0});
    // The border alone hands over to the piece variant.
    Click(m_tool, onBorder);
    EXPECT_EQ(m_tool.GetHelper(), &m_pieceVariant);
    EXPECT_EQ(m_pieceVariant.fixedSegments.size(), 1u);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    // Without the variant in the catalog the border says "Not available yet".
    m_draft.m_classTools.erase(kCutApartPieceClass);
    Click(m_tool, onBorder);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
    CGDPPoint* p = Point(onBorder);
    Click(m_tool, onBorder);
    EXPECT_EQ(m_tool.GetHelper(), &m_draftVariant);
    EXPECT_EQ(m_draftVariant.operatedElements, std::vector<CGDPPrimitive*>{p});
}

// The hover over a piece border shows the segment under the cursor, the
// piece line a click would take, not the whole border.
TEST_F(CutApartBaseTest, TheHoverShowsTheBorderSegmentUnderTheCursor) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {50000, 0});
    Move(m_tool, PieceAt(piece, {10000, 0}));
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
    ASSERT_EQ(pick.m_Line1.m_Polyline.GetCount(), 2) << "the bottom side";
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CMarkProbe<CTCutApart> probe;
    CRecordingDC segment, whole;
    probe.DrawPointList(piece, &segment, pick.m_Line1.m_Polyline, 0, 1.0f + g_LineThickness, g_MarkColor1);
    probe.HighlightPrimitive(&whole, pick.m_pHost, m_style->GetBaseSizeIndex(), true, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, segment));
    EXPECT_FALSE(DrawsWithin(drawn, whole));
}

}  // namespace
