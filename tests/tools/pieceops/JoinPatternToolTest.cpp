// The join-pieces tool on two placed pieces of three graded sizes: the picks
// of each way of naming the edge, one undo entry for a join, and the ways out
// that leave the style's bytes and the undo list alone.
#include "DraftFixture.h"

#include "common/CornerPiece.h"

#include "model/kinds/GCurveRange.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/kinds/GQuiltLines.h"
#include "model/pick/PatternSelection.h"
#include "platform/MessageReporter.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/JoinPattern.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class CCountingReporter : public CMessageReporter {
public:
    CCountingReporter() { m_pOld = SetMessageReporter(this); }
    ~CCountingReporter() override { SetMessageReporter(m_pOld); }
    CCountingReporter(const CCountingReporter&) = delete;
    CCountingReporter& operator=(const CCountingReporter&) = delete;
    int MessageBox(const std::string& text, const std::string&, UINT) override {
        m_Texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> m_Texts;
    CMessageReporter* m_pOld = nullptr;
};

class JoinPatternTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_JOIN_PATTERN] = &m_tool;
        m_tool.Activate();
        // B: 100 x 50 mm at the origin, its right side 5 mm further out a size.
        m_b = Rect({0, 0}, 10000, 5000, 500);
        // A: 60 x 50 mm, shown 50 mm to the right of B (a placement offset
        // is where the work area's origin falls in the piece); its far side
        // grows 2 mm a size.
        m_a = Rect({-15000, 0}, 6000, 5000, 200);
    }
    CGPattern* Rect(CPoint offset, int w, int h, int grow) { return AddPlacedRectPiece(m_style, offset, w, h, grow); }
    // The fixture built afresh for the next case.
    void Again() {
        TearDown();
        SetUp();
    }
    static CGPCurve* Border(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(1, PK_BORDER, &found);
        return static_cast<CGPCurve*>(found);
    }
    static CGPCtrlPoint* At(CGPattern* piece, int i) { return Border(piece)->GetCtrlPointByIndex(i); }
    // A press and release at a point of the piece.
    void ClickOn(CGPattern* piece, CPoint at, UINT flags = 0) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(flags, px);
        m_tool.OnLButtonDown(flags | MK_LBUTTON, px);
        m_tool.OnLButtonUp(flags, px);
    }
    // A joined onto B with `item` added to A in every size: the joined piece
    // (null when the join made none) and what it holds of the item's kind.
    template <class T>
    std::vector<T*> JoinCarrying(T* item, CGPattern** joined) {
        m_a->AddPrimitive(item);
        m_a->AddToSize(-1, item);
        m_a->RebuildLinks();
        ClickOn(m_a, {0, 2500});
        ClickOn(m_b, {10000, 2500});
        std::vector<T*> out;
        *joined = m_style->GetPatternCount() == 1 ? m_style->GetPatternAt(0) : nullptr;
        if (*joined)
            for (POSITION pos = (*joined)->GetFirstPrimitivePosition(); pos;)
                if (auto* t = dynamic_cast<T*>((*joined)->GetNextPrimitive(pos))) out.push_back(t);
        return out;
    }
    void ExpectJoined() {
        ASSERT_EQ(m_style->GetPatternCount(), 1);
        CGPattern* b = m_style->GetPatternAt(0);
        EXPECT_TRUE(g_PatternSelection.IsSelected(b));
        for (int s = 0; s < 3; ++s) {
            // B's kept corners, then A's far side laid onto B's right side.
            const int right = 10000 + 500 * (s - 1), far = right + 6000 + 200 * (s - 1);
            std::vector<CPoint> got;
            CGPCurve* border = Border(b);
            for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
                got.push_back(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(s));
            const std::vector<CPoint> expected{{right, 5000}, {0, 5000}, {0, 0}, {right, 0}, {far, 0}, {far, 5000}};
            EXPECT_EQ(got, expected) << "size " << s;
        }
    }

    CTJoinPattern m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST_F(JoinPatternTool, EachWayOfNamingTheEdgeJoinsInOneEntry) {
    struct Case {
        const char* name;
        std::function<void(JoinPatternTool&)> picks;
    };
    const Case cases[] = {
        {"a spot in each piece",
         [](JoinPatternTool& t) {
             t.ClickOn(t.m_a, {500, 2500});
             t.ClickOn(t.m_a, {1000, 1000});  // a second spot on A is not taken
             EXPECT_EQ(t.m_tool.m_nStep, 1);
             t.ClickOn(t.m_b, {9500, 2500});
         }},
        {"a press on a point of A released over one of B",
         [](JoinPatternTool& t) {
             const CPoint from = t.m_a->PatternToScreen(0, 0), to = t.m_b->PatternToScreen(10000, 0);
             t.m_tool.OnMouseMove(0, from);
             t.m_tool.OnLButtonDown(MK_LBUTTON, from);
             t.m_tool.OnMouseMove(MK_LBUTTON, to);
             t.m_tool.OnLButtonUp(0, to);
         }},
        {"a segment of each",
         [](JoinPatternTool& t) {
             t.ClickOn(t.m_a, {0, 2500});
             t.ClickOn(t.m_b, {10000, 2500});
         }},
        {"one control point of each",
         [](JoinPatternTool& t) {
             t.ClickOn(t.m_a, {0, 0});
             t.ClickOn(t.m_b, {10000, 0});
         }},
        {"two control points of each",
         [](JoinPatternTool& t) {
             t.ClickOn(t.m_a, {0, 0});
             t.ClickOn(t.m_a, {0, 5000});
             t.ClickOn(t.m_a, {6000, 0});  // A again at step 2: not taken
             EXPECT_EQ(t.m_tool.m_nStep, 2);
             t.ClickOn(t.m_b, {10000, 0});
             t.ClickOn(t.m_b, {10000, 5000});
         }},
    };
    // A shown as drafted, and turned 30 degrees in the work area: the picks
    // are in its own frame, the join does not depend on how it is shown.
    for (const double turn : {0.0, M_PI / 6})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(turn);
        Again();
        m_a->SetPlacement(1, CPoint(-15000, 0), CPoint(0, 0), turn);
        const std::vector<BYTE> before = Bytes();
        c.picks(*this);
        EXPECT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ExpectJoined();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_tool.Reset();
    }
}

// Of the two ways round the joined outline the one that encloses more is the
// piece, measured on the outlines as drawn. A is laid over B (its far side
// runs back across B): A's far side is three curve points whose drawn curve
// encloses more than B (2931 against 2750 mm²) though the points alone
// enclose less (2600), so A's far side is kept and B's goes.
TEST_F(JoinPatternTool, TheWayRoundEnclosingMoreAsDrawnIsKept) {
    CGStyle* style = m_style;
    style->DeletePattern(m_a);
    style->DeletePattern(m_b);
    m_b = Rect({0, 0}, 5500, 5000, 0);
    const CPoint farA[] = {{0, 0}, {0, 2500}, {0, 5000}, {-4000, 4500}, {-8000, 2500}, {-4000, 500}};
    m_a = AddOutlinePiece(style, 6, [&](int i, int) { return farA[i]; },
                          [](int i) { return static_cast<int>(i < 3 ? CPT_CORNER : CPT_CURVE); });
    m_a->SetPlacement(1, CPoint(-20000, 0), CPoint(0, 0), 0.0);
    ClickOn(m_a, {0, 0});
    ClickOn(m_a, {0, 5000});
    ClickOn(m_b, {5500, 0});
    ClickOn(m_b, {5500, 5000});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPCurve* border = Border(m_style->GetPatternAt(0));
    std::vector<CPoint> got;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
        got.push_back(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(1));
    std::sort(got.begin(), got.end(), [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // B's right side with A's middle point, then A's far side laid onto it.
    const std::vector<CPoint> expected{{-2500, 2500}, {1500, 500}, {1500, 4500},
                                       {5500, 0},     {5500, 2500}, {5500, 5000}};
    EXPECT_EQ(got, expected);
}

TEST_F(JoinPatternTool, WaysOutWithoutAJoinChangeNothing) {
    const std::vector<BYTE> before = Bytes();
    struct Case {
        const char* name;
        std::function<void(JoinPatternTool&)> out;
    };
    const Case cases[] = {
        {"Esc", [](JoinPatternTool& t) { t.m_tool.Cancel(); }},
        {"undo of the step", [](JoinPatternTool& t) { EXPECT_EQ(t.m_tool.UndoStep(), 1); }},
        {"a tool switch", [](JoinPatternTool& t) { t.m_tool.Deactivate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickOn(m_a, {0, 0});
        ClickOn(m_a, {0, 5000});
        EXPECT_TRUE(m_tool.CanUndoStep());
        c.out(*this);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Picks.empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(m_doc.m_nPushes + static_cast<int>(m_bytes.m_entries.size()), 0);
        m_tool.Activate();
    }
    // A symmetry axis on either piece: the message, and nothing joined.
    CCountingReporter reporter;
    m_a->SetSymmetryAxis(At(m_a, 0)->m_pPoint, At(m_a, 3)->m_pPoint);
    const std::vector<BYTE> withAxis = Bytes();
    ClickOn(m_a, {0, 2500});
    ClickOn(m_b, {10000, 2500});
    ASSERT_EQ(reporter.m_Texts.size(), 1u);
    EXPECT_EQ(Bytes(), withAxis);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // An edge of 4 mm on A: refused without an entry.
    Again();
    At(m_a, 1)->m_pPoint->SetPos(-1, 400, 0);
    Border(m_a)->SetModified(-1);
    const std::vector<BYTE> shortEdge = Bytes();
    ClickOn(m_a, {0, 0});
    ClickOn(m_a, {400, 0});
    ClickOn(m_b, {10000, 0});
    ClickOn(m_b, {10000, 5000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), shortEdge);
}

// Spots whose line finds no edge join nothing and leave no entry: on a piece
// whose border is one closed curve there are no segments to cross.
TEST_F(JoinPatternTool, SpotsOnABorderOfOneCurveJoinNothing) {
    for (POSITION pos = Border(m_a)->GetFirstCtrlPointPosition(); pos;)
        Border(m_a)->GetNextCtrlPoint(pos)->m_nType = CPT_CURVE;
    Border(m_a)->SetModified(-1);
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {3000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickOn(m_b, {9500, 2500});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_style->GetPatternCount(), 2);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), before);
}

// The line between the spots crosses the bowl of the bottom edge twice: that
// segment is passed over for the next one it crosses once, whose end nearer
// the crossing comes first.
TEST_F(JoinPatternTool, ASegmentCrossedTwiceIsPassedOver) {
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const std::pair<CPoint, int> points[] = {{{0, 0}, CPT_CORNER},         {{5000, -4000}, CPT_CURVE},
                                             {{10000, 0}, CPT_CORNER},     {{15000, -3000}, CPT_CORNER},
                                             {{15000, 10000}, CPT_CORNER}, {{0, 10000}, CPT_CORNER}};
    for (const auto& [at, type] : points) {
        auto* p = new CGDPPoint(piece, 0, 1);
        p->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = type;
        c->m_pPoint = p;
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    CGPCtrlPoint *first = nullptr, *second = nullptr;
    int headFirst = 0;
    FindCrossedSegment(piece, {-2000, -1000}, {20000, -1000}, &first, &second, &headFirst);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_pPoint->GetPos(1), CPoint(10000, 0));
    EXPECT_EQ(second->m_pPoint->GetPos(1), CPoint(15000, -3000));
    EXPECT_EQ(headFirst, 1);
    FindCrossedSegmentOriented(piece, {-2000, -1000}, {20000, -1000}, 0, &first, &second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_pPoint->GetPos(1), CPoint(15000, -3000));
    // Only the bowl crossed (twice): nothing.
    FindCrossedSegment(piece, {-2000, -1000}, {11000, -1000}, &first, &second, &headFirst);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

TEST_F(JoinPatternTool, ShiftSwitchesTheModeOrTheJoinLine) {
    // Nothing picked and no extended join yet: the prompt says so.
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    EXPECT_EQ(m_tool.m_bAlternateMode, 0);
    // After a pick: the join line flag and the cursor, the pick kept; a held
    // key repeats nothing.
    ClickOn(m_a, {0, 2500});
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bKeepJoinLine, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorJoinPatternKeepLine);
    EXPECT_EQ(m_tool.m_Picks.size(), 1u);
    ClickOn(m_b, {10000, 2500});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    int curves = 0;
    CGPattern* b = m_style->GetPatternAt(0);
    for (POSITION pos = b->GetFirstPrimitivePosition(); pos;)
        curves += b->GetNextPrimitive(pos)->GetKind() == PK_ASSISTANT_CURVE;
    EXPECT_EQ(curves, 1);
    // The flag outlasts the join.
    EXPECT_EQ(m_tool.m_bKeepJoinLine, 1);
}

// The kept join line's nodes carry the grading and section words of the edge
// points they stand on.
TEST_F(JoinPatternTool, TheKeptJoinLineCarriesTheEdgePointsWords) {
    At(m_b, 1)->m_bGrading = 1;
    At(m_b, 1)->m_nFlagB = 5;
    At(m_b, 2)->m_bGrading = 0;
    At(m_b, 2)->m_nFlagB = 6;
    ClickOn(m_a, {0, 2500});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.m_bKeepJoinLine, 1);
    ClickOn(m_b, {10000, 2500});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPattern* b = m_style->GetPatternAt(0);
    CGAssistantCurve* line = nullptr;
    for (POSITION pos = b->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(b->GetNextPrimitive(pos))) line = curve;
    ASSERT_NE(line, nullptr);
    CGDCtrlPointList nodes;
    line->GetLine()->GetNodes(&nodes);
    ASSERT_EQ(nodes.GetCount(), 2);
    for (const CGDCtrlPoint* node : nodes) {
        const bool bottom = node->m_pPoint->GetPos(1).y == 0;
        EXPECT_EQ(node->m_nGrading, bottom ? 1 : 0) << node->m_pPoint->GetPos(1).y;
        EXPECT_EQ(node->m_nSectionMode, bottom ? 5 : 6) << node->m_pPoint->GetPos(1).y;
    }
}

// A's quilting goes along on what A's own elements give it: a range on a
// point A does not have is dropped, and with no range left, or a reference
// point A does not have, no copy is made (nothing names a point of A, which
// the join deletes, nor a copy made for it).
TEST_F(JoinPatternTool, QuiltingGoesAlongOnlyOnAsOwnPoints) {
    struct Case {
        const char* name;
        bool foreignRef, foreignFirstRange, foreignSecondRange;
        int ranges;  // of the copy; -1 for no copy
    };
    const Case cases[] = {
        {"all of A's", false, false, false, 2},
        {"a range on a point of B", false, true, false, 1},
        {"every range on a point of B", false, true, true, -1},
        {"a reference point of B", true, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        auto pointOf = [](CGPattern* piece, CPoint at) {
            auto* p = new CGDPPoint(piece, 0, 0);
            p->SetPos(-1, at.x, at.y);
            piece->AddCtrlPoint(p);
            return p;
        };
        CGDPPoint* foreign = pointOf(m_b, {5000, 2500});
        auto* quilt = new CGQuiltLines(m_a);
        CQuiltParams values;
        values.straightPattern = 1;
        values.ref1 = c.foreignRef ? foreign : pointOf(m_a, {2000, 1000});
        values.ref2 = pointOf(m_a, {4000, 1000});
        values.spacing = 1000;
        CGPCurve* border = Border(m_a);
        CGDPPoint* far = At(m_a, 1)->m_pPoint;
        quilt->SetParams(values, {new CGCurveRange(border, nullptr, c.foreignFirstRange ? foreign : far, far),
                                  new CGCurveRange(nullptr, nullptr, At(m_a, 2)->m_pPoint,
                                                   c.foreignSecondRange ? foreign : far)});
        CGPattern* b = nullptr;
        const std::vector<CGQuiltLines*> quilts = JoinCarrying(quilt, &b);
        ASSERT_NE(b, nullptr);
        if (c.ranges < 0) {
            EXPECT_TRUE(quilts.empty());
            continue;
        }
        ASSERT_EQ(quilts.size(), 1u);
        EXPECT_EQ(quilts[0]->GetRangeCount(), c.ranges);
        EXPECT_EQ(quilts[0]->Params().ref1->GetOwnerPattern(), b);
        CGCurveRangeList ranges;
        quilts[0]->GetRanges(&ranges);
        for (const CGCurveRange* r : ranges) {
            EXPECT_EQ(r->m_pStart->GetOwnerPattern(), b);
            EXPECT_NE(r->m_pStart, foreign);
            EXPECT_NE(r->m_pEnd, foreign);
        }
        CheckModelInEverySize();
    }
}

// A's laser templates go along the same way: a stretch on a point of B (which
// A's copy run never holds) is dropped, and a slot with no stretch left is
// not copied; a copy naming such a point would make it a point of A, which
// the join deletes.
TEST_F(JoinPatternTool, LaserTemplatesGoAlongOnlyOnAsOwnPoints) {
    struct Case {
        const char* name;
        bool foreignFirst, foreignSecond;
        int ranges;  // of the copy; -1 for no copy
    };
    const Case cases[] = {
        {"all of A's", false, false, 2},
        {"a stretch on a point of B", true, false, 1},
        {"every stretch on a point of B", true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        auto* foreign = new CGDPPoint(m_b, 0, 0);
        foreign->SetPos(-1, 5000, 2500);
        m_b->AddCtrlPoint(foreign);
        CGPCurve* border = Border(m_a);
        CGDPPoint* first = At(m_a, 1)->m_pPoint;
        CGDPPoint* second = At(m_a, 2)->m_pPoint;
        auto* slot = new CGLaserTemplate(m_a);
        slot->SetParams({new CGCurveRange(border, nullptr, c.foreignFirst ? foreign : first, second),
                         new CGCurveRange(border, nullptr, second, c.foreignSecond ? foreign : first)},
                        300, 100, 100);
        CGPattern* b = nullptr;
        const std::vector<CGLaserTemplate*> slots = JoinCarrying(slot, &b);
        ASSERT_NE(b, nullptr);
        if (c.ranges < 0) {
            EXPECT_TRUE(slots.empty());
            continue;
        }
        ASSERT_EQ(slots.size(), 1u);
        EXPECT_EQ(slots[0]->GetRangeCount(), c.ranges);
        CGCurveRangeList ranges;
        slots[0]->GetRanges(&ranges);
        for (const CGCurveRange* r : ranges)
            for (const CGDPPoint* p : {r->m_pStart, r->m_pEnd}) {
                EXPECT_EQ(p->GetOwnerPattern(), b);
                EXPECT_NE(p, foreign);
            }
        CheckModelInEverySize();
    }
}

}  // namespace
