// The walk-and-compare tool: seam records cut at dart openings and corners,
// measures along them, and walks of one piece along another's seam. A front
// and a back piece in three graded sizes, the back one turned 30 degrees;
// undo entries are the design file's bytes, the clock is the test's.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/CurrentUnits.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceShadows.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "settings/ToolSettings.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/adjust/MoveRotateModify.h"
#include "tools/matching/SewUpPttn.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

CPointList Points(std::initializer_list<CPoint> points) {
    CPointList out;
    for (CPoint p : points) out.AddTail(p);
    return out;
}

std::vector<CPoint> Vector(const CPointList& list) {
    std::vector<CPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

double Gap(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

class SewUpPttnTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.m_Ticks = [this] { return m_now; };
        m_tool.Activate();
        front = Piece({{0, 0}, {20000, 0}, {20000, 40000}, {0, 40000}}, {0, 0}, 0.0, 1000);
        back = Piece({{0, 0}, {20000, 0}, {20000, 30000}, {0, 30000}}, {-60000, -10000}, M_PI / 6, 1000);
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
        m_tool.Activate();
    }
    CPoint At(CGPattern* piece, CPoint p) const { return PieceAt(piece, p); }
    // A click, its animation run to the end.
    void Click(CTKSTool& tool, CPoint model, UINT flags = 0) {
        DraftBytesTest::Click(tool, model, flags);
        Settle();
    }
    int Settle() {
        int ticks = 0;
        while (ticks < 100 && m_draft.FireToolTimer(kSewUpTimerId)) ++ticks;
        return ticks;
    }
    // Front's side corner laid on back's side corner.
    void BeginWalk(UINT flags = 0) {
        Click(m_tool, At(front, {20000, 0}), flags);
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, At(back, {20000, 0}), flags);
        ASSERT_EQ(m_tool.m_nStep, 2);
    }
    static CGPPrimitive* Border(CGPattern* piece) { return piece->GetPrimitiveAt(0); }
    const CWalkSeam& Walking() const { return m_tool.m_Chain.front(); }
    const CWalkSeam& Fixed() const { return m_tool.m_Chain.back(); }
    // The walking record's point lies on the fixed one's, and the seams run together.
    void ExpectLaidOn() const {
        const CWalkSeam& w = Walking();
        const CWalkSeam& f = Fixed();
        EXPECT_LE(Gap(CTSewUpPttn::PieceToWorkArea(w.m_pPiece, w.m_ptCurrent),
                      CTSewUpPttn::PieceToWorkArea(f.m_pPiece, f.m_ptCurrent)), 2.0);
        EXPECT_LE(Gap(CTSewUpPttn::PieceToWorkArea(w.m_pPiece, w.m_ptAhead),
                      CTSewUpPttn::PieceToWorkArea(f.m_pPiece, f.m_ptAhead)), 2.0);
    }
    // A notch on the piece's border, the distance along it from control point
    // `from`; its point on the seam in the walk size.
    CPoint AddNotch(CGPattern* piece, int from, int distance) {
        auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        auto* notch = new CGNotch(piece, border, border->GetCtrlPointByIndex(from)->m_pPoint, distance, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        CNotchAttributes attributes;
        attributes.type = NOTCH_I;
        attributes.depth = 500;
        attributes.width = 300;
        notch->SetNotchAttributes(attributes);
        CGNotchGeometryList records;
        notch->GetGeometry(1, &records);
        return records.GetHead().m_Base;
    }
    static std::vector<CGNotchBase*> Notches(CGPattern* piece) {
        std::vector<CGNotchBase*> out;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* n = dynamic_cast<CGNotchBase*>(piece->GetNextPrimitive(pos)); n && n->GetKind() == PK_NOTCH)
                out.push_back(n);
        return out;
    }
    static CPoint NotchPoint(CGNotchBase* notch, int size = 1) {
        CGNotchGeometryList records;
        notch->GetGeometry(size, &records);
        return records.IsEmpty() ? CPoint(-1, -1) : records.GetHead().m_Base;
    }
    int Walked(const CWalkSeam& r) const {
        return CTSewUpPttn::SeamDistance(m_tool.m_nUnitsPerMM, r.m_Segments, r.m_ptStart, r.m_ptCurrent, r.m_bForward);
    }

    CTSewUpPttn m_tool;
    std::uint32_t m_now = 1000;
    CGPattern *front{}, *back{};
};

TEST(SewUpSeamTest, OutlinesAreCutIntoStretchesAtOpeningsAndCorners) {
    struct Case {
        const char* what;
        CKindPointList outline;
        std::vector<std::vector<CPoint>> segments;
    } cases[] = {
        {"an outline beginning with kind 0 is closed",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}},
         {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}}},
        {"kind 1 mutes the points up to the next kind 2, which begins a stretch",
         {{0, 0, 0}, {100, 0, 1}, {150, 50, 0}, {200, 0, 2}, {300, 0, 0}},
         {{{0, 0}, {100, 0}}, {{200, 0}, {300, 0}, {0, 0}}}},
        {"repeated points go, a stretch of one point goes",
         {{0, 0, 2}, {0, 0, 0}, {50, 0, 0}, {50, 0, 2}},
         {{{0, 0}, {50, 0}}}},
        {"a single point gives nothing", {{5, 5, 0}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CPointList> segments;
        CTSewUpPttn::BuildSeamSegments(c.outline, segments);
        std::vector<std::vector<CPoint>> got;
        for (const CPointList& s : segments) got.push_back(Vector(s));
        EXPECT_EQ(got, c.segments) << c.what;
    }
    // A corner that begins a stretch leaves it whole; one inside cuts it, both halves sharing it.
    std::vector<CPointList> segments{Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}})};
    CTSewUpPttn::SplitAtCorners(segments, Points({{0, 0}, {100, 100}}));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(Vector(segments[0]), (std::vector<CPoint>{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(Vector(segments[1]), (std::vector<CPoint>{{100, 100}, {0, 100}}));
}

TEST_F(SewUpPttnTest, DistancesAlongASeamWrapAndTheAheadPointRunsOnPastALooseEnd) {
    const int u = m_tool.m_nUnitsPerMM;
    ASSERT_GT(u, 0);
    CWalkSeam square;
    square.m_Segments = {Points({{0, 0}, {1000, 0}}), Points({{1000, 0}, {1000, 1000}}),
                         Points({{1000, 1000}, {0, 1000}}), Points({{0, 1000}, {0, 0}})};
    const auto& s = square.m_Segments;
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {0, 0}, {0, 0}, 1), 0);
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {0, 0}, {0, 0}, 0), 4000);
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {0, 0}, {1000, 500}, 1), 1500);
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {0, 0}, {1000, 500}, 0), 2500);
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {500, 0}, {200, 0}, 1), 3700);
    EXPECT_EQ(CTSewUpPttn::SeamDistance(u, s, {0, 0}, {3000, 3000}, 1), 0) << "off the seam";
    struct Case {
        int forward, distance;
        CPoint expected;
    } cases[] = {
        {1, 1500, {1000, 500}}, {1, 4000 + 1500, {1000, 500}}, {1, 4000, {0, 0}},
        {0, 500, {0, 500}},     {0, -500, {0, 500}},          {1, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        square.m_ptStart = {0, 0};
        square.m_bForward = c.forward;
        CPoint p;
        int segment = -1;
        ASSERT_TRUE(CTSewUpPttn::PointAtSeamDistance(u, square, c.distance, p, segment)) << c.distance;
        EXPECT_EQ(p, c.expected) << c.forward << " " << c.distance;
        EXPECT_GE(segment, 0);
    }
    CWalkSeam open;
    open.m_Segments = {Points({{0, 0}, {1000, 0}})};
    open.m_ptStart = {0, 0};
    CPoint ahead;
    ASSERT_TRUE(m_tool.AheadPoint(open, {1000, 0}, 0, 1, ahead));
    EXPECT_EQ(ahead, CPoint(1000 + u, 0));
    ASSERT_TRUE(m_tool.AheadPoint(open, {400, 0}, 0, 1, ahead));
    EXPECT_EQ(ahead, CPoint(400 + u, 0));
    open.m_bForward = 0;
    ASSERT_TRUE(m_tool.AheadPoint(open, {400, 0}, 0, 1, ahead));
    EXPECT_EQ(ahead, CPoint(400 - u, 0));
    CWalkSeam empty;
    EXPECT_FALSE(m_tool.AheadPoint(empty, {7, 7}, 0, 1, ahead));
    EXPECT_EQ(ahead, CPoint(7, 7));
}

TEST_F(SewUpPttnTest, AClickOnAnotherPieceLaysTheWalkingPieceOnItUnderOneEntry) {
    const CPlacement backAt = back->GetPlacement();
    Click(m_tool, At(front, {20000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_nWalkSize, 1);
    // The start piece again does nothing, nor does empty space.
    Click(m_tool, At(front, {20000, 40000}));
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    Click(m_tool, At(back, {20000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    ASSERT_EQ(m_tool.m_Chain.size(), 2u);
    EXPECT_EQ(Walking().m_pPiece, front);
    EXPECT_EQ(Fixed().m_pPiece, back);
    EXPECT_NE(Walking().m_bForward, Fixed().m_bForward) << "walking against each other";
    ExpectLaidOn();
    EXPECT_EQ(back->GetPlacement(), backAt) << "the fixed piece stays";
    EXPECT_EQ(CTSewUpPttn::SeamLength(Walking().m_Segments), 120000);
    EXPECT_EQ(Walking().m_Segments.size(), 4u) << "cut at every corner";
}

TEST_F(SewUpPttnTest, CtrlAtTheClickWalksOverlappingAndTogglesOnlyAfterTwoSeconds) {
    BeginWalk(MK_CONTROL);
    EXPECT_EQ(m_tool.m_nOverlapMode, 1);
    EXPECT_EQ(Walking().m_bForward, Fixed().m_bForward);
    ExpectLaidOn();
    Rest(m_tool, {200000, 200000});
    Enter(m_tool, "30");
    m_now += 1500;
    EXPECT_EQ(m_tool.OnCtrlDown(), 0);
    EXPECT_EQ(m_tool.m_nOverlapMode, 1);
    m_now += 600;
    Type(m_tool, "50");
    EXPECT_EQ(m_tool.m_nWalkDistance, 5000);
    EXPECT_EQ(m_tool.OnCtrlDown(), 1);
    EXPECT_EQ(m_tool.m_nOverlapMode, 0);
    EXPECT_NE(Walking().m_bForward, Fixed().m_bForward);
    // Re-anchored where the walk stood, distance 0.
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    EXPECT_EQ(Walking().m_ptStart, Walking().m_ptCurrent);
    EXPECT_EQ(Fixed().m_ptStart, Fixed().m_ptCurrent);
    EXPECT_EQ(Walked(Fixed()), 0);
    ExpectLaidOn();
    EXPECT_EQ(m_bytes.m_nPushes, 1);
}

TEST_F(SewUpPttnTest, TypedDistancesWalkBothSeamsAndEscClearsTheDigitsFirst) {
    BeginWalk();
    // The zoom tool's Space pick picks no piece up while the walk moves them.
    ASSERT_FALSE(m_draft.m_grabEnabled.empty());
    EXPECT_FALSE(m_draft.m_grabEnabled.back());
    Rest(m_tool, {200000, 200000});
    for (int mm : {50, 250, 130}) {
        Type(m_tool, std::to_string(mm));
        EXPECT_EQ(m_tool.m_nWalkDistance, mm * 100);
        EXPECT_EQ(Walked(Walking()), mm * 100) << mm;
        EXPECT_EQ(Walked(Fixed()), mm * 100) << mm;
        ExpectLaidOn();
        m_tool.OnConfirm();
    }
    Type(m_tool, "7");
    const CPlacement walked = front->GetPlacement();
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 2) << "Esc with digits only clears them";
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_Chain.empty());
    EXPECT_TRUE(m_draft.m_grabEnabled.back());
    EXPECT_EQ(front->GetPlacement(), walked) << "the pieces stay where the walk put them";
    EXPECT_EQ(m_bytes.m_nPushes, 1);
}

// While walking, the cursor carries the digits being typed (highlighted)
// and, once they are entered, the distance walked; outside the walk no text.
TEST_F(SewUpPttnTest, TheCursorShowsTheDigitsBeingTypedAndThenTheWalkedDistance) {
    auto texts = [&] { return m_tool.m_PickState.m_CursorTexts; };
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    const CPoint cursor = m_style->ScreenToModel(Px({200000, 200000}));
    ASSERT_EQ(texts().size(), 1u);
    CCursorText zero;
    zero.SetLengthText("", 0, 100);
    EXPECT_EQ(texts()[0].m_strText, zero.m_strText);
    EXPECT_EQ(texts()[0].m_bHighlight, 0);
    Type(m_tool, "35");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].m_strText, "35");
    EXPECT_EQ(texts()[0].m_bHighlight, 1);
    EXPECT_EQ(texts()[0].m_ptPos.y, cursor.y);
    EXPECT_GE(texts()[0].m_ptPos.x, cursor.x);
    m_tool.OnConfirm();
    ASSERT_EQ(texts().size(), 1u);
    CCursorText walked;
    walked.SetLengthText("", 3500, 100);
    EXPECT_EQ(texts()[0].m_strText, walked.m_strText);
    EXPECT_NE(walked.m_strText, zero.m_strText);
    EXPECT_EQ(texts()[0].m_bHighlight, 0);
    m_tool.Cancel();
    ASSERT_EQ(m_tool.m_nStep, 0);
    Rest(m_tool, {200000, 200000});
    EXPECT_TRUE(texts().empty());
}

TEST_F(SewUpPttnTest, TheRightClickPutsPiecesAndViewBackOnlyWithReturnToStart) {
    const CPlacement frontAt = front->GetPlacement(), backAt = back->GetPlacement();
    const double scale = m_style->GetViewScale();
    for (int back_ : {1, 0}) {
        BeginWalk();
        ASSERT_NE(m_tool.Dialog(), nullptr);
        m_tool.Dialog()->m_bReturnToStart = back_;
        Rest(m_tool, {200000, 200000});
        Type(m_tool, "40");
        const CPlacement walked = front->GetPlacement();
        ASSERT_NE(walked, frontAt);
        m_style->SetViewScale(scale * 2);
        RightClick(m_tool, {200000, 200000});
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(front->GetPlacement(), back_ ? frontAt : walked) << back_;
        EXPECT_EQ(back->GetPlacement(), backAt);
        EXPECT_DOUBLE_EQ(m_style->GetViewScale(), back_ ? scale : scale * 2);
        m_style->SetViewScale(scale);
        front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
    }
}

TEST_F(SewUpPttnTest, TheDialogWalksTypedLengthsAndMeasuresItsOffsetsAlongBothSeams) {
    BeginWalk();
    CSewUpDlg* dlg = m_tool.Dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_pTool, &m_tool);
    Rest(m_tool, {200000, 200000});
    // A length typed below zero walks as far the same way.
    dlg->m_strLength = "-20";
    dlg->OnChangeLength();
    EXPECT_EQ(dlg->m_nWalkLength, 2000);
    EXPECT_EQ(m_tool.m_nWalkDistance, 2000);
    EXPECT_EQ(Walked(Walking()), 2000);
    EXPECT_EQ(Walked(Fixed()), 2000);
    ExpectLaidOn();
    // Walked 0 and 10 mm back on the walking piece: the outline comes round,
    // 1190 mm on in the walk's sense, which is 10 mm the other way.
    dlg->m_strLength = "0";
    dlg->OnChangeLength();
    dlg->m_strWalkingOffset = "-10";
    dlg->OnChangeWalkingOffset();
    CWalkSeam back10 = Walking();
    back10.m_bForward = !back10.m_bForward;
    CPoint expected;
    ASSERT_TRUE(m_tool.GetSeamPointAt(&back10, 1000, expected));
    EXPECT_EQ(dlg->m_ptWalkingMarker, expected);
    // The fixed offset: 0, or one that points behind the start, is none.
    for (const char* text : {"0", "-5"}) {
        dlg->m_strFixedOffset = text;
        dlg->OnChangeFixedOffset();
        EXPECT_EQ(dlg->m_nFixedOffset, 0) << text;
        EXPECT_EQ(dlg->m_ptFixedMarker, Fixed().m_ptCurrent) << text;
    }
    dlg->m_strFixedOffset = "30";
    dlg->OnChangeFixedOffset();
    ASSERT_TRUE(m_tool.GetSeamPointAt(&Fixed(), 3000, expected));
    EXPECT_EQ(dlg->m_ptFixedMarker, expected);
    EXPECT_EQ(m_tool.FindChainPiece(expected), back);
    EXPECT_EQ(m_bytes.m_nPushes, 1) << "the dialog pushes nothing";
}

TEST_F(SewUpPttnTest, ClosingTheDialogEndsTheWalkAndTheNextWalkTakesItAgain) {
    BeginWalk();
    CSewUpDlg* dlg = m_tool.Dialog();
    ASSERT_NE(dlg, nullptr);
    dlg->m_strWalkingOffset = "15";
    dlg->OnChangeWalkingOffset();
    dlg->OnCancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_Chain.empty());
    ASSERT_EQ(m_tool.Dialog(), dlg) << "kept, only unlinked";
    EXPECT_EQ(dlg->m_pTool, nullptr);
    // Unlinked, it does nothing.
    dlg->m_strLength = "30";
    dlg->OnChangeLength();
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    dlg->OnCancel();
    front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
    BeginWalk();
    EXPECT_EQ(m_tool.Dialog(), dlg);
    EXPECT_EQ(dlg->m_pTool, &m_tool);
    EXPECT_EQ(dlg->m_nWalkingOffset, 0) << "a new walk starts with the dialog reset";
    EXPECT_EQ(dlg->m_strLength, "0");
}

TEST_F(SewUpPttnTest, ClicksWalkToControlPointsTurningAboutWhenTheOtherWayIsShorter) {
    BeginWalk();
    // Back's far corner of its side seam: 300 mm away, whichever sense the walk began in.
    Click(m_tool, At(back, {20000, 30000}));
    EXPECT_EQ(m_tool.m_nWalkDistance, 30000);
    EXPECT_EQ(Fixed().m_ptCurrent, CPoint(20000, 30000));
    EXPECT_EQ(Walked(Walking()), 30000);
    EXPECT_EQ(Walked(Fixed()), 30000);
    EXPECT_NE(Walking().m_bForward, Fixed().m_bForward);
    ExpectLaidOn();
    // The front piece's own start point: back to distance 0, turning about if need be.
    Click(m_tool, At(front, {20000, 0}));
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    EXPECT_EQ(Walking().m_ptCurrent, CPoint(20000, 0));
    EXPECT_EQ(Fixed().m_ptCurrent, CPoint(20000, 0));
    ExpectLaidOn();
    // Front's far corner the other way round: 200 mm along its top edge beats 1000 mm.
    // The walk runs in the front's segment order, where that corner is 1000 mm on.
    ASSERT_EQ(Walking().m_bForward, 1);
    Click(m_tool, At(front, {0, 0}));
    EXPECT_EQ(Walking().m_bForward, 0) << "turned about";
    EXPECT_EQ(m_tool.m_nWalkDistance, 20000);
    EXPECT_EQ(Walked(Walking()), 20000);
    EXPECT_EQ(Walked(Fixed()), 20000);
    EXPECT_NE(Walking().m_bForward, Fixed().m_bForward);
    ExpectLaidOn();
    EXPECT_EQ(m_bytes.m_nPushes, 1) << "walking pushes nothing more";
}

TEST_F(SewUpPttnTest, AClickOnNothingAtACornerSwitchesTheEdgeTheWalkingPieceFollows) {
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const CPlacement along = front->GetPlacement();
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(front->GetPlacement(), along) << "away from any corner nothing changes";
    EXPECT_EQ(m_tool.m_nCornerSide, 0);
    // At back's far corner the walking piece follows the side walked, then the top edge.
    Click(m_tool, At(back, {20000, 30000}));
    ASSERT_EQ(Fixed().m_ptCurrent, CPoint(20000, 30000));
    const int u = m_tool.m_nUnitsPerMM;
    EXPECT_EQ(Fixed().m_ptAhead, CPoint(20000, 30000 + u)) << "straight on past the corner";
    const double arrived = front->GetRotation();
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nCornerSide, 1);
    EXPECT_EQ(Fixed().m_ptAhead, CPoint(20000 - u, 30000));
    ExpectLaidOn();
    // The directions are 1 mm long in whole units: a hundredth of a radian.
    EXPECT_NEAR(std::fabs(std::remainder(front->GetRotation() - arrived, 2 * M_PI)), M_PI / 2, 0.01);
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nCornerSide, 0);
    EXPECT_EQ(Fixed().m_ptAhead, CPoint(20000, 30000 + u));
    EXPECT_NEAR(std::remainder(front->GetRotation() - arrived, 2 * M_PI), 0.0, 0.01);
}

TEST_F(SewUpPttnTest, AtDistanceZeroBothPiecesFollowTheStretchAheadOfTheirStartCorners) {
    BeginWalk();
    const int u = m_tool.m_nUnitsPerMM;
    // Both start on a corner: the stretches walked next give the direction,
    // not the straight run on from the stretches before them.
    EXPECT_EQ(Fixed().m_ptAhead, CPoint(20000, u));
    const CPoint a = Walking().m_ptAhead;
    EXPECT_TRUE(a == CPoint(20000, u) || a == CPoint(20000 - u, 0)) << a.x << "," << a.y;
    ExpectLaidOn();
}

TEST_F(SewUpPttnTest, AClickOnAnInnerBorderPointOfAWalkedPieceDoesNothing) {
    auto* inner = new CGInnerBorder(back);
    back->AddPrimitive(inner);
    back->AddToSize(-1, inner);
    for (CPoint at : {CPoint(5000, 15000), CPoint(15000, 15000)}) {
        auto* cp = new CGPCtrlPoint(inner);
        cp->m_nType = CPT_CORNER;
        auto* p = new CGDPPoint(back, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y);
        back->AddCtrlPoint(p);
        cp->m_pPoint = p;
        inner->AddCtrlPointTail(cp, 0);
    }
    inner->SetModified(-1);
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const CPlacement walked = front->GetPlacement();
    Click(m_tool, At(back, {15000, 15000}));
    EXPECT_EQ(m_tool.m_nWalkDistance, 5000);
    EXPECT_EQ(front->GetPlacement(), walked);
    EXPECT_EQ(Fixed().m_pCurve, Border(back));
}

TEST_F(SewUpPttnTest, WalksBeginAtAndWalkToNotchesOnTheirSeams) {
    // 100 mm along each piece's side seam from its side corner.
    const CPoint frontNotch = AddNotch(front, 1, 10000), backNotch = AddNotch(back, 1, 10000);
    Click(m_tool, At(front, frontNotch));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, At(back, {20000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(Walking().m_ptStart, frontNotch);
    EXPECT_EQ(Walking().m_pCurve, Border(front));
    ExpectLaidOn();
    Click(m_tool, At(back, backNotch));
    EXPECT_EQ(Fixed().m_ptCurrent, backNotch);
    EXPECT_EQ(m_tool.m_nWalkDistance, Walked(Fixed()));
    EXPECT_EQ(Walked(Walking()), Walked(Fixed()));
    EXPECT_NEAR(m_tool.m_nWalkDistance, 10000, 2);
    ExpectLaidOn();
}

// What the walk shows on the way: a notch under the cursor and a start on a
// notch by its outline; after the start a rubber band to the cursor, or to
// the other piece's point under it; a box the drafting lines it catches; in
// the walk the assistant line under the cursor lit.
TEST_F(SewUpPttnTest, TheRubberBandNotchOutlinesBoxLinesAndTheLineUnderTheCursorAreShown) {
    CMarkProbe<CTSewUpPttn> probe;
    const float width = ToolLineWidth();
    auto drawn = [&] {
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    };
    auto outline = [&](CGPattern* piece, CGNotchBase* notch) {
        CGNotchGeometryList records;
        notch->GetGeometry(1, &records);
        const CGNotchGeometry& r = records.GetHead();
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawClosedPointList(piece, dc.get(), CPointList{r.m_Tip, r.m_BaseMinus, r.m_BasePlus, r.m_TipPlus}, 0, width,
                                  g_MarkColor1);
        return dc;
    };
    auto band = [&](CPoint from, CPoint to) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointList(nullptr, dc.get(), CPointList{from, to}, 0, width, g_MarkColor1);
        return dc;
    };
    const CPoint frontNotch = AddNotch(front, 1, 10000);
    CGNotchBase* notch = Notches(front).front();
    ASSERT_EQ(m_tool.OnMouseMove(0, Px(At(front, frontNotch))), 1);
    EXPECT_TRUE(DrawsWithin(*drawn(), *outline(front, notch)));
    Click(m_tool, At(front, frontNotch));
    ASSERT_EQ(m_tool.m_nStep, 1);
    const CPoint start = PatternToWorkPoint(front, frontNotch.x, frontNotch.y);
    const CPoint away{60000, 80000};
    Move(m_tool, away);
    const auto shown = drawn();
    EXPECT_TRUE(DrawsWithin(*shown, *outline(front, notch)));
    EXPECT_TRUE(DrawsWithin(*shown, *band(start, m_style->ScreenToModel(Px(away)))));
    ASSERT_EQ(m_tool.OnMouseMove(0, Px(At(back, {20000, 0}))), 1);
    EXPECT_TRUE(DrawsWithin(*drawn(), *band(start, PatternToWorkPoint(back, 20000, 0))));
    m_tool.Cancel();
    // A box over a drafting line lights it.
    CGDPLine* line = Line({Point({100000, 0}), Point({120000, 0})});
    Press(m_tool, {90000, -10000});
    Move(m_tool, {130000, 10000}, MK_LBUTTON);
    ASSERT_TRUE(m_tool.m_bBoxPick);
    CRecordingDC lit;
    probe.HighlightDraftElement(&lit, line);
    EXPECT_TRUE(DrawsWithin(*drawn(), lit));
    Release(m_tool, {95000, -5000});
    m_tool.Cancel();
    // In the walk, the assistant line of a walked piece under the cursor.
    CGAssistantCurve* curve = PieceLine(back, {{5000, 10000}, {15000, 10000}}, [](CPoint p, int, int) { return p; });
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    BeginWalk();
    Move(m_tool, At(back, {10000, 10000}));
    CRecordingDC over;
    probe.HighlightPrimitive(&over, curve, m_tool.m_nWalkSize, false);
    EXPECT_TRUE(DrawsWithin(*drawn(), over));
}

// Off every walk point, the cursor on a piece is a free point: marked as
// any tool marks one, in the piece's frame, and no walk point to click.
TEST_F(SewUpPttnTest, AFreePointOnAPieceIsMarkedButIsNoWalkPoint) {
    CMarkProbe<CTSewUpPttn> probe;
    auto drawn = [&] {
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    };
    auto marked = [&](CGPattern* piece, CPoint model) {
        const CPoint at = piece->ScreenToPattern(Px(model).x, Px(model).y);
        CRecordingDC x;
        probe.DrawXMark(piece, &x, at.x, at.y, g_MarkColor1, g_PointMarkSize2);
        return DrawsWithin(*drawn(), x);
    };
    const CPoint insideFront = At(front, {10000, 25000});
    EXPECT_EQ(m_tool.OnMouseMove(0, Px(insideFront)), 0) << "no walk point";
    EXPECT_TRUE(marked(front, insideFront));
    const std::size_t none = drawn()->GetCalls().size();
    Move(m_tool, {200000, 200000});
    EXPECT_LT(drawn()->GetCalls().size(), none) << "off every piece nothing is marked";
    // A click there begins nothing; in step 1 the other piece's inside is marked too.
    Click(m_tool, insideFront);
    EXPECT_EQ(m_tool.m_nStep, 0);
    Click(m_tool, At(front, {20000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    const CPoint insideBack = At(back, {10000, 15000});
    Click(m_tool, insideBack);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(marked(back, insideBack));
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

TEST_F(SewUpPttnTest, AClickOnAWalkedSeamLineWalksToThePointOnIt) {
    BeginWalk();
    Click(m_tool, At(back, {20000, 12345}));
    const CPoint at = Fixed().m_ptCurrent;
    EXPECT_EQ(at.x, 20000);
    EXPECT_NEAR(at.y, 12345, 10) << "the cursor's pixel";
    EXPECT_EQ(m_tool.m_nWalkDistance, at.y);
    EXPECT_EQ(Walked(Walking()), at.y);
    ExpectLaidOn();
    // On the walking piece's own seam: the fixed point follows.
    Click(m_tool, At(front, {20000, 23456}));
    EXPECT_NEAR(m_tool.m_nWalkDistance, 23456, 10);
    EXPECT_EQ(Walked(Fixed()), m_tool.m_nWalkDistance);
    ExpectLaidOn();
}

TEST_F(SewUpPttnTest, AWalkPointWithinATenthOfAMillimetreOfAControlPointIsMovedOntoIt) {
    BeginWalk();
    CWalkSeam f = Fixed();
    f.m_bForward = 1;
    f.m_ptStart = {20000, 0};
    for (int d : {29995, 30005}) {
        ASSERT_TRUE(m_tool.PlaceSeamAt(f, d)) << d;
        EXPECT_EQ(f.m_ptCurrent, CPoint(20000, 30000)) << d;
    }
    ASSERT_TRUE(m_tool.PlaceSeamAt(f, 29985));
    EXPECT_EQ(f.m_ptCurrent, CPoint(20000, 29985)) << "0.15 mm away stays";
}

TEST_F(SewUpPttnTest, AMoveAfterAWalkedPieceWasDeletedEndsTheWalk) {
    BeginWalk();
    POSITION pos = m_style->GetFirstPatternPosition();
    m_style->GetNextPattern(pos);
    const POSITION backAt = pos;
    m_style->RemovePatternAt(backAt);
    // The mouse move before the click ends the walk; the click picks a start afresh.
    Move(m_tool, At(front, {0, 0}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_Chain.empty());
    Click(m_tool, At(front, {0, 0}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_Chain.empty());
    delete back;
}

// Pieces another command deletes while a walk is shown, freed at once (a
// walked piece's shadow, or a walked piece itself): the right click puts the
// pieces that are left back, and the next mouse move ends the walk without
// reading the piece that went.
TEST_F(SewUpPttnTest, PiecesDeletedDuringAWalkAreNotReadAgain) {
    const CPlacement frontAt = front->GetPlacement();
    ASSERT_NE(CreateShadow(m_style, back), nullptr);
    BeginWalk();
    m_tool.Dialog()->m_bReturnToStart = 1;
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "40");
    ASSERT_NE(front->GetPlacement(), frontAt);
    ASSERT_TRUE(DeleteShadow(m_style, back));
    RightClick(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(front->GetPlacement(), frontAt);
    BeginWalk();
    DeletePiecesWithShadows(m_style, {back});
    back = nullptr;
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    Move(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_Chain.empty());
    m_tool.Draw(&drawn);
}

TEST_F(SewUpPttnTest, ANotchPairGoesOnBothSeamsWhereTheWalkStandsAndTheWalkStartsAgainFromIt) {
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const CPoint w = Walking().m_ptCurrent, f = Fixed().m_ptCurrent;
    CSewUpDlg* dlg = m_tool.Dialog();
    dlg->OnAddNotches();
    EXPECT_EQ(m_bytes.m_nPushes, 2);
    ASSERT_EQ(Notches(front).size(), 1u);
    ASSERT_EQ(Notches(back).size(), 1u);
    EXPECT_LE(Gap(NotchPoint(Notches(front)[0]), w), 1.0);
    EXPECT_LE(Gap(NotchPoint(Notches(back)[0]), f), 1.0);
    EXPECT_EQ(Notches(front)[0]->GetCount(), 1);
    // The walk stands on the pair at distance 0.
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    EXPECT_EQ(Walking().m_ptStart, NotchPoint(Notches(front)[0]));
    EXPECT_EQ(Fixed().m_ptStart, NotchPoint(Notches(back)[0]));
    EXPECT_EQ(dlg->m_pTool, &m_tool);
    ExpectLaidOn();
    // Again on the same spot: both notches are taken again, none is added.
    dlg->OnAddNotches();
    EXPECT_EQ(Notches(front).size(), 1u);
    EXPECT_EQ(Notches(back).size(), 1u);
    // Double notches with the settings' spacing.
    dlg->m_bDoubleNotch = 1;
    Type(m_tool, "70");
    dlg->OnAddNotches();
    ASSERT_EQ(Notches(front).size(), 2u);
    ASSERT_EQ(Notches(back).size(), 2u);
    for (CGNotchBase* n : {Notches(front)[1], Notches(back)[1]}) {
        CNotchPlacement placement;
        n->GetPlacement(&placement);
        EXPECT_EQ(placement.count, 2);
        EXPECT_EQ(placement.spacing, std::abs(SettingToUnits(g_DoubleNotchSpacing)));
    }
}

TEST_F(SewUpPttnTest, AWalkingOffsetPutsTheNotchFurtherOnAndMarksTheWalkPointInTheWalkSizeOnly) {
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const CPoint walkPoint = Walking().m_ptCurrent, fixedPoint = Fixed().m_ptCurrent;
    const CWalkSeam before = Walking();
    CSewUpDlg* dlg = m_tool.Dialog();
    dlg->m_strWalkingOffset = "10";
    dlg->OnChangeWalkingOffset();
    const int marksBefore = front->GetPrimitiveCount();
    dlg->OnAddNotches();
    ASSERT_EQ(Notches(front).size(), 1u);
    const CPoint notch = NotchPoint(Notches(front)[0]);
    EXPECT_NEAR(Walked(before), 5000, 1);
    CWalkSeam along = before;
    along.m_ptCurrent = notch;
    EXPECT_NEAR(Walked(along), 6000, 2) << "10 mm further on";
    EXPECT_LE(Gap(NotchPoint(Notches(back)[0]), fixedPoint), 1.0) << "no fixed offset: at the walk point";
    // The walk point's mark: a point mark in the walk size only.
    ASSERT_EQ(front->GetPrimitiveCount(), marksBefore + 2);
    auto* mark = dynamic_cast<CGPointMark*>(front->GetPrimitiveAt(front->GetPrimitiveCount() - 1));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetPoint()->GetPos(1), walkPoint);
    EXPECT_TRUE(front->IsInSize(1, mark));
    EXPECT_FALSE(front->IsInSize(0, mark));
    EXPECT_FALSE(front->IsInSize(2, mark));
    EXPECT_EQ(back->GetPrimitiveCount(), 2) << "no mark without a fixed offset";
    // The notches of the pair lie on each other.
    EXPECT_EQ(Walking().m_ptStart, notch);
    ExpectLaidOn();
}

TEST_F(SewUpPttnTest, ANotchOnAGradedControlPointGradesItsPartnerAndTheWalkSizeKeepsItsOwn) {
    BeginWalk();
    // 200 mm along the front's top edge to its first corner (190 and 210 mm in
    // the sizes beside); on the back 200 mm up its side seam, no control point.
    Click(m_tool, At(front, {0, 0}));
    ASSERT_EQ(Walking().m_ptCurrent, CPoint(0, 0));
    ASSERT_EQ(Fixed().m_ptCurrent, CPoint(20000, 20000));
    m_tool.Dialog()->OnAddNotches();
    ASSERT_EQ(Notches(front).size(), 1u);
    ASSERT_EQ(Notches(back).size(), 1u);
    EXPECT_EQ(NotchPoint(Notches(front)[0]), CPoint(0, 0));
    CNotchPlacement placement;
    Notches(back)[0]->GetPlacement(&placement);
    ASSERT_EQ(placement.distances.size(), 3u);
    EXPECT_EQ(std::abs(placement.distances[0]), 19000);
    EXPECT_EQ(std::abs(placement.distances[1]), 20000);
    EXPECT_EQ(std::abs(placement.distances[2]), 21000);
    EXPECT_GT(placement.distances[0] * placement.distances[1], 0);
    EXPECT_GT(placement.distances[2] * placement.distances[1], 0);
    EXPECT_EQ(NotchPoint(Notches(back)[0], 1), CPoint(20000, 20000));
    EXPECT_EQ(NotchPoint(Notches(back)[0], 0), CPoint(19000, 19000)) << "beside the grown corner";
}

// A notch already standing where the fixed seam's notch goes is taken for
// the pair and graded from the walking control point as a new one would be.
TEST_F(SewUpPttnTest, ANotchTakenAgainOnTheFixedSeamIsGradedAsANewOneIs) {
    const CPoint there = AddNotch(back, 1, 20000);
    ASSERT_EQ(there, CPoint(20000, 20000));
    CGNotchBase* kept = Notches(back)[0];
    CNotchPlacement placement;
    kept->GetPlacement(&placement);
    ASSERT_EQ(placement.distances, (std::vector<int>{20000, 20000, 20000}));
    BeginWalk();
    Click(m_tool, At(front, {0, 0}));
    ASSERT_EQ(Walking().m_ptCurrent, CPoint(0, 0));
    ASSERT_EQ(Fixed().m_ptCurrent, CPoint(20000, 20000));
    m_tool.Dialog()->OnAddNotches();
    ASSERT_EQ(Notches(back), (std::vector<CGNotchBase*>{kept})) << "taken again, none added";
    kept->GetPlacement(&placement);
    ASSERT_EQ(placement.distances.size(), 3u);
    EXPECT_EQ(std::abs(placement.distances[0]), 19000);
    EXPECT_EQ(std::abs(placement.distances[1]), 20000);
    EXPECT_EQ(std::abs(placement.distances[2]), 21000);
    EXPECT_EQ(NotchPoint(kept, 1), CPoint(20000, 20000));
    EXPECT_EQ(NotchPoint(kept, 0), CPoint(19000, 19000)) << "beside the grown corner";
}

TEST_F(SewUpPttnTest, ANewNotchOnASeamThatStartsAtANotchIsAnchoredOnThatNotch) {
    const CPoint start = AddNotch(front, 1, 10000);
    Click(m_tool, At(front, start));
    Click(m_tool, At(back, {20000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(Walking().m_ptStart, start);
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const CPoint w = Walking().m_ptCurrent;
    m_tool.Dialog()->OnAddNotches();
    const std::vector<CGNotchBase*> notches = Notches(front);
    ASSERT_EQ(notches.size(), 2u);
    CNotchPlacement first, added;
    notches[0]->GetPlacement(&first);
    notches[1]->GetPlacement(&added);
    EXPECT_EQ(added.pointA, first.pointA);
    EXPECT_LE(Gap(NotchPoint(notches[1]), w), 1.0);
}

TEST_F(SewUpPttnTest, APairWhoseFixedPointLiesOnNoWalkedPieceEndsTheWalkChangingNothing) {
    BeginWalk();
    CSewUpDlg* dlg = m_tool.Dialog();
    dlg->m_nFixedOffset = 500;
    dlg->m_ptFixedMarker = {900000, 900000};
    dlg->OnAddNotches();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_TRUE(Notches(front).empty());
    EXPECT_TRUE(Notches(back).empty());
}

TEST_F(SewUpPttnTest, APairThatCannotGoOnTheWalkingSeamChangesNothingAndTheWalkGoesOn) {
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    const std::vector<BYTE> before = Bytes();
    CSewUpDlg* dlg = m_tool.Dialog();
    // A walking offset point off the walking seam: its notch has no place.
    dlg->m_nWalkingOffset = 500;
    dlg->m_ptWalkingMarker = {-90000, -90000};
    dlg->OnAddNotches();
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(Notches(front).empty());
    EXPECT_TRUE(Notches(back).empty());
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_nWalkDistance, 5000);
}

TEST_F(SewUpPttnTest, WithEaseSkippingANotchClickedStartsTheWalkAgainAtItsPartnerWithinTheRange) {
    // The walk runs the front's top edge up the back's side seam.
    const CPoint frontNotch = AddNotch(front, 1, -10000), backNotch = AddNotch(back, 1, 10300);
    ASSERT_EQ(frontNotch, CPoint(10000, 0));
    struct Case {
        const char* what;
        bool walkingClick;
        int range;
        bool skips;
    } cases[] = {
        {"fixed notch, partner 3 mm off, range 10 mm", false, 1000, true},
        {"walking notch, partner 3 mm off, range 10 mm", true, 1000, true},
        {"fixed notch, partner beyond a 2 mm range", false, 200, false},
    };
    for (const Case& c : cases) {
        front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
        BeginWalk();
        CSewUpDlg* dlg = m_tool.Dialog();
        dlg->m_bAutoSkip = 1;
        dlg->m_nSkipRange = c.range;
        const CPoint clicked = c.walkingClick ? At(front, frontNotch) : At(back, backNotch);
        Click(m_tool, clicked);
        if (c.skips) {
            EXPECT_EQ(m_tool.m_nWalkDistance, 0) << c.what;
            EXPECT_EQ(Walking().m_ptStart, frontNotch) << c.what;
            EXPECT_EQ(Fixed().m_ptStart, backNotch) << c.what;
        } else {
            EXPECT_NEAR(m_tool.m_nWalkDistance, 10300, 2) << c.what;
            EXPECT_EQ(Walking().m_ptStart, CPoint(20000, 0)) << c.what;
            EXPECT_EQ(Fixed().m_ptCurrent, backNotch) << c.what;
        }
        ExpectLaidOn();
        m_tool.Cancel();
    }
    EXPECT_EQ(m_bytes.m_nPushes, 3) << "one entry per walk, none for skipping";
}

TEST_F(SewUpPttnTest, AWalkClickAnimatesInTenthsAndEndsExactlyOnTheTarget) {
    BeginWalk();
    const CWalkSeam start = Walking();
    DraftBytesTest::Click(m_tool, At(back, {20000, 30000}));
    ASSERT_EQ(m_tool.m_nWalkDistance, 30000);
    ASSERT_TRUE(m_draft.m_timers.count(kSewUpTimerId));
    EXPECT_EQ(m_draft.m_timers[kSewUpTimerId].first, kSewUpFrameMs);
    // 3, 6, ... 27 cm along each seam, then the records' own points.
    const std::vector<CPoint> walking = Vector(m_tool.m_WalkingFrames), fixed = Vector(m_tool.m_FixedFrames);
    ASSERT_EQ(walking.size(), 20u);
    ASSERT_EQ(fixed.size(), 20u);
    for (int k = 1; k <= 9; ++k) {
        CPoint w, f;
        ASSERT_TRUE(m_tool.GetSeamPointAt(&start, 3000 * k, w));
        ASSERT_TRUE(m_tool.GetSeamPointAt(&Fixed(), 3000 * k, f));
        EXPECT_EQ(walking[2 * (k - 1)], w) << k;
        EXPECT_EQ(fixed[2 * (k - 1)], f) << k;
    }
    EXPECT_EQ(walking[18], Walking().m_ptCurrent);
    EXPECT_EQ(fixed[18], CPoint(20000, 30000));
    // A tick while the last one is still being applied drops a frame, moving nothing.
    const CPlacement before = front->GetPlacement();
    g_SewUpTimerBusy = 1;
    m_draft.FireToolTimer(kSewUpTimerId);
    g_SewUpTimerBusy = 0;
    EXPECT_EQ(m_tool.m_WalkingFrames.GetCount(), 18);
    EXPECT_EQ(m_tool.m_FixedFrames.GetCount(), 18);
    EXPECT_EQ(front->GetPlacement(), before);
    // The rest runs to the target, and the timer goes with the last frame.
    EXPECT_EQ(Settle(), 10);
    EXPECT_FALSE(m_draft.m_timers.count(kSewUpTimerId));
    EXPECT_EQ(Fixed().m_ptCurrent, CPoint(20000, 30000));
    EXPECT_EQ(Walked(Walking()), 30000);
    ExpectLaidOn();
    // A walk ended mid-step stops its timer.
    DraftBytesTest::Click(m_tool, At(back, {20000, 10000}));
    ASSERT_TRUE(m_draft.m_timers.count(kSewUpTimerId));
    m_tool.Cancel();
    EXPECT_FALSE(m_draft.m_timers.count(kSewUpTimerId));
}

TEST_F(SewUpPttnTest, AFlippedWalkingPieceWalksOnAndFlipsBackWhenThePiecesGoBack) {
    auto corners = [this] {
        std::vector<CPoint> out;
        auto* border = dynamic_cast<CGPCurve*>(Border(front));
        for (int i = 0; i < border->GetCtrlPointCount(); ++i)
            for (int s = 0; s < 3; ++s) out.push_back(border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s));
        return out;
    };
    const std::vector<CPoint> before = corners();
    const CPlacement frontAt = front->GetPlacement();
    for (int back_ : {1, 0}) {
        BeginWalk();
        Rest(m_tool, {200000, 200000});
        Type(m_tool, "50");
        m_tool.OnConfirm();
        CSewUpDlg* dlg = m_tool.Dialog();
        dlg->m_bFlip = 1;
        dlg->OnFlip();
        EXPECT_NE(corners(), before) << "mirrored";
        EXPECT_EQ(dlg->m_bFlip, 1);
        EXPECT_EQ(m_tool.m_nWalkDistance, 5000);
        EXPECT_EQ(Walked(Walking()), 5000);
        ExpectLaidOn();
        dlg->m_bReturnToStart = back_;
        RightClick(m_tool, {200000, 200000});
        if (back_) {
            EXPECT_EQ(corners(), before) << "flipped back";
            EXPECT_EQ(front->GetPlacement(), frontAt);
        } else {
            EXPECT_NE(corners(), before) << "the pieces stay as the walk left them";
        }
        front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
    }
}

TEST_F(SewUpPttnTest, AnAssistantLineOfAWalkedPieceIsEditedOnTheSpotEachChangeAnEntry) {
    auto* line = new CGDPLine(back, 0, 0);
    CGDCtrlPointList nodes;
    for (CPoint p : {CPoint(5000, 10000), CPoint(10000, 10000), CPoint(15000, 10000)}) {
        auto* point = new CGDPPoint(back, 0, 0);
        point->SetPos(-1, p.x, p.y);
        back->AddCtrlPoint(point);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = point;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    back->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(back, line);
    back->AddPrimitive(curve);
    back->AddToSize(-1, curve);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    BeginWalk();
    const int base = m_style->GetBaseSizeIndex();
    auto nodeAt = [&](int i) {
        CGDCtrlPointList now;
        line->GetNodes(&now);
        POSITION pos = now.FindIndex(i);
        return pos ? now.GetAt(pos)->m_pPoint->GetPos(base) : CPoint(-1, -1);
    };
    // A click on the line between nodes: the line is edited, the walk waits.
    Click(m_tool, At(back, {7500, 10000}));
    ASSERT_EQ(m_tool.m_nStep, 4);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    // Its middle node dragged 20 mm, under an entry of its own.
    Click(m_tool, At(back, {10000, 10000}));
    ASSERT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_bytes.m_nPushes, 2);
    // Near the back's far corner it snaps onto it, with Ctrl it goes where the cursor is.
    Rest(m_tool, At(back, {19950, 29950}));
    EXPECT_EQ(nodeAt(1), CPoint(20000, 30000));
    Move(m_tool, At(back, {19950, 29950}), MK_CONTROL);
    EXPECT_NE(nodeAt(1), CPoint(20000, 30000));
    Rest(m_tool, At(back, {10000, 12000}));
    EXPECT_LE(Gap(nodeAt(1), {10000, 12000}), 10.0) << "the cursor's pixel";
    Click(m_tool, At(back, {10000, 12000}));
    EXPECT_EQ(m_tool.m_nStep, 4);
    // Delete takes the node away while the line keeps two, each an entry.
    Rest(m_tool, At(back, {10000, 12000}));
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    EXPECT_EQ(line->GetNodeCount(), 2);
    EXPECT_EQ(m_bytes.m_nPushes, 3);
    Rest(m_tool, At(back, {5000, 10000}));
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    EXPECT_EQ(line->GetNodeCount(), 2) << "two nodes stay";
    EXPECT_EQ(m_bytes.m_nPushes, 3);
    // A click on the line puts a node in and drags it.
    Click(m_tool, At(back, {12000, 10000}));
    EXPECT_EQ(line->GetNodeCount(), 3);
    EXPECT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_bytes.m_nPushes, 4);
    // Esc puts the node down, Esc again goes back to the walk.
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 4);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_Chain.size(), 2u);
    EXPECT_EQ(m_tool.Dialog()->m_pTool, &m_tool);
}

TEST_F(SewUpPttnTest, ADraggedNodeSnapsOntoPointsBeforeLinesAndOntoALineBetweenThem) {
    CGAssistantCurve* curve = AddPieceLine(back, {{{5000, 10000}}, {{10000, 10000}}, {{15000, 10000}}});
    CGDPLine* line = curve->GetLine();
    BeginWalk();
    const int base = m_style->GetBaseSizeIndex();
    const int r = static_cast<int>(g_PickRadius * m_style->GetViewScale());
    ASSERT_GT(r, 8);
    auto middle = [&] {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return nodes.GetAt(nodes.FindIndex(1))->m_pPoint->GetPos(base);
    };
    Click(m_tool, At(back, {7500, 10000}));
    Click(m_tool, At(back, {10000, 10000}));
    ASSERT_EQ(m_tool.m_nStep, 5);
    struct Case {
        const char* what;
        CPoint cursor, expected;
    } cases[] = {
        {"beside the side seam, no point near: onto the seam", {20000 - r / 3, 15000}, {20000, 15000}},
        {"the corner within reach beats the seam nearer still", {20000 - r / 4, 30000 - r / 2}, {20000, 30000}},
        {"beside the line's own far node: not onto its own line", {15000 + r / 3, 10000 + r / 3}, {-1, -1}},
    };
    for (const Case& c : cases) {
        Rest(m_tool, At(back, c.cursor));
        if (c.expected.x >= 0) EXPECT_LE(Gap(middle(), c.expected), 2.0) << c.what;
        else EXPECT_LE(Gap(middle(), c.cursor), 10.0) << c.what << ": where the cursor is";
    }
}

// A third piece whose first corner touches the back's far side corner.
class SewUpChainTest : public SewUpPttnTest {
protected:
    void SetUp() override {
        SewUpPttnTest::SetUp();
        third = Piece({{0, 0}, {10000, 0}, {10000, 20000}, {0, 20000}}, {0, 0}, M_PI / 6, 1000);
        const CPoint junction = CTSewUpPttn::PieceToWorkArea(back, {20000, 30000});
        const CPoint at = CTSewUpPttn::PieceToWorkArea(third, {0, 0});
        third->SetPlacement(1, {at.x - junction.x, at.y - junction.y}, {0, 0}, M_PI / 6);
        ASSERT_LE(Gap(CTSewUpPttn::PieceToWorkArea(third, {0, 0}), junction), 1.0);
        m_tool.Activate();
    }
    CGPattern* third{};
};

TEST_F(SewUpChainTest, APieceTouchingTheFixedOneAtAControlPointCarriesTheWalkOn) {
    for (bool viaJunction : {true, false}) {
        front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
        BeginWalk();
        if (viaJunction) {
            // On the back's far corner the third piece waits beyond the junction.
            Click(m_tool, At(back, {20000, 30000}));
            EXPECT_EQ(m_tool.m_Chain.size(), 2u);
            ASSERT_EQ(m_tool.m_ChainList.size(), 3u);
            EXPECT_EQ(m_tool.m_ChainList.back().m_pPiece, third);
            EXPECT_EQ(Fixed().m_ptCurrent, CPoint(20000, 30000));
        } else {
            Rest(m_tool, {200000, 200000});
            Type(m_tool, "50");
        }
        Click(m_tool, At(third, {10000, 0}));
        ASSERT_EQ(m_tool.m_Chain.size(), 3u) << viaJunction;
        EXPECT_EQ(Fixed().m_pPiece, third);
        EXPECT_EQ(Fixed().m_ptCurrent, CPoint(10000, 0));
        EXPECT_EQ(m_tool.m_Chain[1].m_nStretchLength, 30000) << "the back is walked to its far corner";
        EXPECT_EQ(m_tool.m_nWalkDistance, 30000 + Walked(Fixed()));
        EXPECT_EQ(Walked(Walking()), m_tool.m_nWalkDistance);
        ExpectLaidOn();
        m_tool.Cancel();
    }
    EXPECT_EQ(m_bytes.m_nPushes, 2);
}

// A click on the border line (no control point) of a piece outside the walk:
// a piece touching the last fixed one joins the chain there and the walk
// stands on the clicked point of its seam; the corner side is left alone.
TEST_F(SewUpChainTest, AClickOnTheLineOfATouchingPieceOutsideTheWalkCarriesTheWalkOnToIt) {
    CGPattern* apart = Piece({{0, 0}, {5000, 0}, {5000, 5000}}, {-300000, -300000});
    BeginWalk();
    ASSERT_EQ(m_tool.m_Chain.size(), 2u);
    // A piece that touches the chain nowhere: its line does nothing.
    const CPlacement before = front->GetPlacement();
    Click(m_tool, At(apart, {2500, 0}));
    EXPECT_EQ(m_tool.m_Chain.size(), 2u);
    EXPECT_EQ(m_tool.m_ChainList.size(), 2u);
    EXPECT_EQ(m_tool.m_nCornerSide, 0);
    EXPECT_EQ(front->GetPlacement(), before);
    // The third piece's first edge, 4 mm past the junction with the back.
    Click(m_tool, At(third, {4000, 0}));
    ASSERT_EQ(m_tool.m_Chain.size(), 3u);
    EXPECT_EQ(Fixed().m_pPiece, third);
    EXPECT_EQ(m_tool.m_nCornerSide, 0);
    const CPoint at = Fixed().m_ptCurrent;
    EXPECT_EQ(at.y, 0) << "on the seam";
    EXPECT_NEAR(at.x, 4000, 10) << "the cursor's pixel";
    EXPECT_EQ(m_tool.m_Chain[1].m_nStretchLength, 30000);
    EXPECT_EQ(m_tool.m_nWalkDistance, 30000 + at.x);
    EXPECT_EQ(Walked(Walking()), m_tool.m_nWalkDistance);
    ExpectLaidOn();
    EXPECT_EQ(m_bytes.m_nPushes, 1);
}

// A click on a notch of the walking piece is shown moving as every walk step
// is, also where the walk takes on the piece waiting beyond a junction; a
// click on the border there (no notch) is shown at once.
TEST_F(SewUpChainTest, ANotchClickWalksAnimatedWhereTheChainTakesOnAPiece) {
    // 35 mm along the front's seam from its walk start: 15 mm into the third piece.
    ASSERT_EQ(AddNotch(front, 0, -15000), CPoint(0, 15000));
    const struct {
        const char* what;
        CPoint at;
        bool animated;
        int walked;
    } cases[] = {{"the notch", {0, 15000}, true, 35000}, {"the border beside it", {0, 25000}, false, 45000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        front->SetPlacement(1, {0, 0}, {0, 0}, 0.0);
        BeginWalk();
        Click(m_tool, At(back, {20000, 30000}));
        ASSERT_EQ(m_tool.m_Chain.size(), 2u);
        ASSERT_EQ(m_tool.m_ChainList.size(), 3u);
        DraftBytesTest::Click(m_tool, At(front, c.at));
        EXPECT_EQ(m_tool.m_Chain.size(), 3u);
        EXPECT_EQ(Fixed().m_pPiece, third);
        EXPECT_NEAR(m_tool.m_nWalkDistance, c.walked, 5);
        EXPECT_EQ(m_draft.m_timers.count(kSewUpTimerId), c.animated ? 1u : 0u);
        if (c.animated) {
            EXPECT_GT(m_tool.m_WalkingFrames.GetCount(), 2);
            EXPECT_GT(Settle(), 1);
            EXPECT_FALSE(m_draft.m_timers.count(kSewUpTimerId));
        }
        EXPECT_NEAR(Walked(Walking()), c.walked, 5);
        ExpectLaidOn();
        m_tool.Cancel();
    }
}

TEST_F(SewUpChainTest, WalkingBackDropsLaterPiecesAndTheShorterOtherWayDropsThemForGood) {
    CGPattern* apart = Piece({{0, 0}, {5000, 0}, {5000, 5000}}, {-300000, -300000});
    BeginWalk();
    Click(m_tool, At(back, {20000, 30000}));
    Click(m_tool, At(third, {10000, 0}));
    ASSERT_EQ(m_tool.m_Chain.size(), 3u);
    // A piece that touches the chain nowhere does nothing.
    const CPlacement walked = front->GetPlacement();
    Click(m_tool, At(apart, {5000, 0}));
    EXPECT_EQ(m_tool.m_Chain.size(), 3u);
    EXPECT_EQ(front->GetPlacement(), walked);
    // Back on the back's seam before the junction: the third piece waits in the list.
    Click(m_tool, At(back, {20000, 15000}));
    EXPECT_EQ(m_tool.m_Chain.size(), 2u);
    EXPECT_EQ(m_tool.m_ChainList.size(), 3u);
    EXPECT_EQ(Fixed().m_pPiece, back);
    EXPECT_EQ(m_tool.m_nWalkDistance, Walked(Fixed()));
    ExpectLaidOn();
    // The walking piece's own start point, walking away from it: the other
    // way round is 0, the walk turns about and keeps two pieces only.
    const int walkingSense = Walking().m_bForward;
    Click(m_tool, At(front, {20000, 0}));
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    EXPECT_NE(Walking().m_bForward, walkingSense);
    EXPECT_EQ(m_tool.m_Chain.size(), 2u);
    EXPECT_EQ(m_tool.m_ChainList.size(), 2u);
    ExpectLaidOn();
}

TEST_F(SewUpChainTest, AtAJunctionTheStretchAheadIsTheFirstOfThePieceWaitingBeyondIt) {
    BeginWalk();
    Click(m_tool, At(back, {20000, 30000}));
    ASSERT_EQ(m_tool.m_Chain.size(), 2u);
    ASSERT_EQ(m_tool.m_ChainList.size(), 3u);
    const int u = m_tool.m_nUnitsPerMM;
    ASSERT_EQ(Fixed().m_ptAhead, CPoint(20000, 30000 + u));
    // The back's own next stretch would turn the walking piece onto its top
    // edge; the third piece's first edge runs on the other way from the corner.
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nCornerSide, 1);
    EXPECT_LE(Gap(Fixed().m_ptAhead, {20000 + u, 30000}), 2.0);
    ExpectLaidOn();
    Click(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.m_nCornerSide, 0);
    EXPECT_EQ(Fixed().m_ptAhead, CPoint(20000, 30000 + u));
    ExpectLaidOn();
}

TEST_F(SewUpPttnTest, AShiftClickBeginsTheWalkAgainFromTwoNewPointsUnderTheSameEntry) {
    const CPlacement frontAt = front->GetPlacement();
    BeginWalk();
    Rest(m_tool, {200000, 200000});
    Type(m_tool, "50");
    m_tool.OnConfirm();
    const int fixedSense = Fixed().m_bForward;
    Click(m_tool, At(front, {0, 40000}), MK_SHIFT);
    ASSERT_EQ(m_tool.m_nStep, 3);
    // Esc drops the new start; the walk goes on as it was.
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(Walking().m_ptStart, CPoint(20000, 0));
    Click(m_tool, At(front, {0, 40000}), MK_SHIFT);
    ASSERT_EQ(m_tool.m_nStep, 3);
    Click(m_tool, At(front, {20000, 40000}));
    EXPECT_EQ(m_tool.m_nStep, 3) << "its partner must lie on another piece";
    Click(m_tool, At(back, {0, 30000}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(Walking().m_ptStart, CPoint(0, 40000));
    EXPECT_EQ(Fixed().m_ptStart, CPoint(0, 30000));
    EXPECT_EQ(Fixed().m_bForward, fixedSense);
    EXPECT_EQ(m_tool.m_nWalkDistance, 0);
    ExpectLaidOn();
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    // Going back restores the placements of the first walk.
    m_tool.Dialog()->m_bReturnToStart = 1;
    RightClick(m_tool, {200000, 200000});
    EXPECT_EQ(front->GetPlacement(), frontAt);
}

// Stands in for the move-rotate adjust tool: counts what reaches it and
// resets itself at a right click, as that tool does when it is done.
class CTakeOver : public CTKSTool {
public:
    int OnLButtonDown(UINT, CPoint) override { return ++m_nClicks, 1; }
    int OnMouseMove(UINT, CPoint) override { return ++m_nMoves, 1; }
    int OnRButtonDown(UINT, CPoint) override {
        Reset();
        return 1;
    }
    int OnLButtonUp(UINT, CPoint) override {
        if (m_bBoxPick) m_Boxes.push_back(m_ptBoxStart);
        return 1;
    }
    int m_nClicks = 0, m_nMoves = 0;
    std::vector<CPoint> m_Boxes;  // where the boxes handed over began
};

TEST_F(SewUpPttnTest, AClickOnDraftingHandsOverToTheMoveRotateToolOrSaysItIsNotAvailable) {
    CGDPPoint* a = Point({100000, 0});
    CGDPPoint* b = Point({120000, 0});
    Line({a, b});
    Click(m_tool, {100000, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);

    CTakeOver takeOver;
    m_draft.m_classTools[kMoveRotateModifyClass] = &takeOver;
    Click(m_tool, {120000, 0});
    ASSERT_EQ(m_tool.GetHelper(), &takeOver);
    EXPECT_EQ(takeOver.m_nClicks, 1);
    // Everything goes to it, even a click on a piece's walk point.
    Click(m_tool, At(front, {20000, 0}));
    EXPECT_EQ(takeOver.m_nClicks, 2);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    // Its own reset resets this tool, which lets go of it.
    RightClick(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    Click(m_tool, At(front, {20000, 0}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(takeOver.m_nClicks, 2);
    m_draft.m_classTools.erase(kMoveRotateModifyClass);
}

TEST_F(SewUpPttnTest, OverDraftingTheLineIsShownWithItsNearerEndAndAClickOnItHandsOver) {
    CGDPPoint* a = Point({100000, 0});
    CGDPPoint* b = Point({120000, 0});
    Line({a, b});
    Point({100000, 30000});
    auto drawn = [this](CPoint cursor) {
        Rest(m_tool, cursor);
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return dc.DumpDrawing();
    };
    auto mark = [this](CPoint at) {
        CRecordingDC dc;
        m_tool.DrawPointMark(nullptr, &dc, at.x, at.y, g_MarkColor1, 2, g_PointMarkSize2);
        return dc.DumpDrawing();
    };
    struct Case {
        const char* what;
        CPoint cursor, marked, unmarked;
    } cases[] = {
        {"on the line nearer its start", {104000, 0}, {100000, 0}, {120000, 0}},
        {"on the line nearer its end", {116000, 0}, {120000, 0}, {100000, 0}},
        {"on its end node", {120000, 0}, {120000, 0}, {100000, 0}},
        {"on a drafting point", {100000, 30000}, {100000, 30000}, {100000, 0}},
    };
    for (const Case& c : cases) {
        const std::string got = drawn(c.cursor);
        EXPECT_NE(got.find(mark(c.marked)), std::string::npos) << c.what;
        EXPECT_EQ(got.find(mark(c.unmarked)), std::string::npos) << c.what;
    }
    EXPECT_EQ(drawn({200000, 200000}), "") << "nothing under the cursor";
    // The line between its nodes is drafting too: the click hands over.
    CTakeOver takeOver;
    m_draft.m_classTools[kMoveRotateModifyClass] = &takeOver;
    Click(m_tool, {110000, 0});
    EXPECT_EQ(m_tool.GetHelper(), &takeOver);
    EXPECT_EQ(takeOver.m_nClicks, 1);
    RightClick(m_tool, {200000, 200000});
    m_draft.m_classTools.erase(kMoveRotateModifyClass);
}

TEST_F(SewUpPttnTest, ABoxOverDraftingLinesHandsThemToTheMoveRotateTool) {
    Line({Point({100000, 0}), Point({120000, 0})});
    auto box = [this](CPoint from, CPoint to) {
        Press(m_tool, from);
        Move(m_tool, to);
        Release(m_tool, to);
    };
    // Over nothing the box just ends; over the line it says the tool is still to come.
    const std::size_t prompts = m_draft.m_prompts.size();
    box({90000, 50000}, {95000, 60000});
    EXPECT_FALSE(m_tool.m_bBoxPick);
    for (std::size_t i = prompts; i < m_draft.m_prompts.size(); ++i) EXPECT_NE(m_draft.m_prompts[i], kNotAvailable);
    box({90000, -10000}, {130000, 10000});
    EXPECT_FALSE(m_tool.m_bBoxPick);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    CTakeOver takeOver;
    m_draft.m_classTools[kMoveRotateModifyClass] = &takeOver;
    box({90000, -10000}, {130000, 10000});
    ASSERT_EQ(m_tool.GetHelper(), &takeOver);
    ASSERT_EQ(takeOver.m_Boxes.size(), 1u) << "the box goes on in the tool";
    EXPECT_EQ(takeOver.m_Boxes[0], Px({90000, -10000}));
    RightClick(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    m_draft.m_classTools.erase(kMoveRotateModifyClass);
}

// The move-rotate tool itself under the walk tool: a box over the fixed
// part's lines hands over, the owner passes on clicks, Esc and undo, and
// every way out before the write-back (the walk tool's reset among them)
// takes the run back: the moving line, turned round by its pick near the
// far end, is as it was drawn. A finished run is written back under the
// one entry it pushed, and the walk tool lets the adjustment go.
TEST_F(SewUpPttnTest, TheMoveRotateToolUnderTheWalkToolTakesItsRunBackOrWritesItBack) {
    Line({Point({100000, 0}), Point({110000, 0})});
    CGDPPoint* n = Point({100000, 60000});
    Line({Point({100000, 50000}), n});
    Line({n, Point({105000, 60000})});
    CTMoveRotateModify adjust;
    m_draft.m_classTools[kMoveRotateModifyClass] = &adjust;
    const std::vector<BYTE> before = Bytes();
    auto join = [this, &adjust] {
        Press(m_tool, {95000, -5000});
        Move(m_tool, {115000, 5000});
        Release(m_tool, {115000, 5000});
        ASSERT_EQ(m_tool.GetHelper(), &adjust);
        EXPECT_EQ(adjust.m_Selection.size(), 3u);
        Click(m_tool, {100000, 59000});
        ASSERT_EQ(adjust.m_nStep, 2);
        Click(m_tool, {101000, 0});
        ASSERT_EQ(adjust.m_nStep, 4);
        Click(m_tool, {102500, 60000});
        RightClick(m_tool, {200000, 200000});
        ASSERT_EQ(adjust.m_nStep, 0);
        ASSERT_EQ(adjust.m_Groups.size(), 2u);
        EXPECT_EQ(adjust.m_Groups[0].points.size(), 2u) << "the boxed points stay with the fixed part";
    };
    const struct {
        const char* name;
        void (*leave)(CTSewUpPttn&);
    } cases[] = {
        {"the walk tool's reset", [](CTSewUpPttn& t) { t.Reset(); }},
        {"Esc", [](CTSewUpPttn& t) { t.Cancel(); }},
        {"undo", [](CTSewUpPttn& t) { t.UndoStep(); }},
        {"a save", [](CTSewUpPttn& t) {
             if (t.HasWorkingCopies()) t.Reset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        join();
        c.leave(m_tool);
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_TRUE(adjust.m_Groups.empty());
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), before);
    }
    join();
    RightClick(m_tool, {200000, 200000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    int shown = 0, hidden = 0;
    for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
        if (auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos))) (line->IsVisible() ? shown : hidden)++;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(hidden, 0);
    // A click on a drafting line between its nodes hands over as well: the
    // adjustment takes the line as a whole edge.
    Click(m_tool, {100000, 55000});
    ASSERT_EQ(m_tool.GetHelper(), &adjust);
    EXPECT_EQ(adjust.m_nStep, 2);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    m_draft.m_classTools.erase(kMoveRotateModifyClass);
}

}  // namespace
