// The element handlers beyond the outline, on the reading window's harness:
// assistant lines and circles, notches, drill holes, buttonholes and the grain
// line, each pressed, refused, finished and taken back.
#include "ReadingFixture.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "platform/RecordingDC.h"
#include "settings/DigitizerSettings.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace digitize_test;

const std::pair<double, double> kPoint {600, 0.1}, kMarked {400, 0.1};
const Tones kRising {{200, 0.14}, {400, 0.07}}, kFalling {{400, 0.14}, {200, 0.07}};

class Handlers : public ReadingWindow {
protected:
    void SetUp() override {
        ReadingWindow::SetUp();
        m_tones.m_tones.clear();
        m_host.m_nKind = DIGI_KIND_BORDER;
        m_host.m_nChoice = 0;
        g_DrillRadius = 25000;
        g_DrillPresets[0][0] = 150000;  // buttonhole length 15 mm
        g_DrillPresets[0][1] = 60000;   // and width 6 mm
        g_NotchType = 2;
        g_NotchDepth = 50000;
        g_NotchWidth = 20000;
        g_NotchAngle = 90.0;
        g_NotchCommand = 1;
        g_DigitizerNotchPointType = 2;
    }
    template <class T>
    std::vector<T*> All(int kind) const {
        std::vector<T*> out;
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = Piece()->GetNextPrimitive(pos);
            if (p->GetKind() == kind) out.push_back(static_cast<T*>(p));
        }
        return out;
    }
    std::vector<CGDCtrlPoint*> Nodes(const CGAssistantCurve* curve) const {
        CGDCtrlPointList list;
        curve->GetLine()->GetNodes(&list);
        std::vector<CGDCtrlPoint*> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
        return out;
    }
    void ClosedSquare() {
        ReadSquare();
        Send(DM_CLOSE, 0, 0);
        m_host.m_nKind = DIGI_KIND_BORDER;
        m_tones.m_tones.clear();
    }
    template <class T>
    T* Slot(int slot) const {
        return static_cast<T*>(m_wnd->Handler(slot));
    }
};

TEST_F(Handlers, AssistantLinesTakePointsAMillimetreApartAndCloseByTheirCount) {
    struct {
        int kind, slot, least;
        bool closed;
    } const cases[] = {{DIGI_KIND_CLOSED_ASSIST, DIGI_SLOT_CLOSED_ASSIST, 3, true},
                       {DIGI_KIND_OPEN_ASSIST, DIGI_SLOT_OPEN_ASSIST, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        m_host.m_nKind = c.kind;
        auto* h = Slot<CDigiAssistLineHandler>(c.slot);
        Send(DM_GRADE_CORNER, 0, 0);
        Send(DM_NONGRADE_CORNER, 90, 0);  // 0.9 mm: ignored without a tone
        Send(DM_NONGRADE_CURVE, 100, 0);  // 1 mm: taken
        EXPECT_EQ(h->GetPendingCount(), 2);
        EXPECT_EQ(m_tones.m_tones, (Tones {kMarked, kPoint}));
        EXPECT_EQ(m_wnd->m_nInputState, c.closed ? DIGI_INPUT_CLOSED_ASSIST : DIGI_INPUT_OPEN_ASSIST);
        if (c.closed) {
            m_tones.m_tones.clear();
            Send(DM_CLOSE, 0, 0);
            EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
            Send(DM_GRADE_CURVE, 5000, 5000);
        }
        m_tones.m_tones.clear();
        Send(DM_CLOSE, 0, 0);
        EXPECT_EQ(m_tones.m_tones, kFalling);
        const auto curves = All<CGAssistantCurve>(PK_ASSISTANT_CURVE);
        ASSERT_EQ(curves.size(), 1u);
        CGDPLine* line = curves[0]->GetLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->IsClosed(), c.closed ? 1 : 0);
        const auto nodes = Nodes(curves[0]);
        ASSERT_EQ(static_cast<int>(nodes.size()), c.least);
        EXPECT_EQ(nodes[0]->m_nType, NODE_CORNER);
        EXPECT_EQ(nodes[0]->m_nGrading, 1);
        EXPECT_EQ(nodes[1]->m_nType, NODE_CURVE);
        EXPECT_EQ(nodes[1]->m_nGrading, 0);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(Piece()->IsInSize(s, curves[0])) << s;
        EXPECT_TRUE(Piece()->FindCtrlPoint(line));
        EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_IDLE);
        // Taken back whatever kind is selected: the line's kind again, all its nodes pending.
        m_host.m_nKind = DIGI_KIND_GRADE_POINT + 1;
        Send(DM_UNDO, 0, 0);
        EXPECT_EQ(m_host.m_nKind, c.kind);
        EXPECT_EQ(h->GetPendingCount(), c.least);
        EXPECT_TRUE(All<CGAssistantCurve>(PK_ASSISTANT_CURVE).empty());
        Send(DM_CLOSE, 0, 0);
        EXPECT_EQ(All<CGAssistantCurve>(PK_ASSISTANT_CURVE).size(), 1u);
        // Every record down to the start.
        while (!m_wnd->UndoRecords().empty()) Send(DM_UNDO, 0, 0);
        EXPECT_EQ(h->GetPendingCount(), 0);
        EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_IDLE);
        EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
    }
}

TEST_F(Handlers, CircleFromThreePressesEachMeasuredFromTheOneBefore) {
    auto* h = Slot<CDigiCircleHandler>(DIGI_SLOT_CIRCLE);
    Send(DM_CIRCLE, 0, 0);
    Send(DM_CIRCLE, 30, 0);  // 0.3 mm: not beyond the least distance
    Send(DM_CIRCLE, 5000, 5000);
    EXPECT_EQ(h->GetPendingCount(), 2);
    Send(DM_CIRCLE, 0, 0);  // on the first point, far from the second
    EXPECT_EQ(m_tones.m_tones, (Tones {kRising[0], kRising[1], kRising[0], kRising[1], kRising[0], kRising[1]}));
    EXPECT_EQ(h->GetPendingCount(), 0);
    auto circles = All<CGAssistantCurve>(PK_ASSISTANT_CURVE);
    ASSERT_EQ(circles.size(), 1u);
    const auto nodes = Nodes(circles[0]);
    ASSERT_EQ(nodes.size(), 3u);
    for (const CGDCtrlPoint* n : nodes) {
        EXPECT_EQ(n->m_nType, NODE_ARC);
        EXPECT_EQ(n->m_nGrading, 1);
    }
    EXPECT_TRUE(circles[0]->GetLine()->IsClosed());
    // Taken back: its first two points pending; one press completes a new one.
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(h->GetPendingCount(), 2);
    EXPECT_TRUE(All<CGAssistantCurve>(PK_ASSISTANT_CURVE).empty());
    Send(DM_CIRCLE, 10000, 0);
    circles = All<CGAssistantCurve>(PK_ASSISTANT_CURVE);
    ASSERT_EQ(circles.size(), 1u);
    const auto again = Nodes(circles[0]);
    EXPECT_EQ(again[0]->m_pPoint->GetPos(1), CPoint(0, 0));
    EXPECT_EQ(again[1]->m_pPoint->GetPos(1), CPoint(5000, 5000));
    EXPECT_EQ(again[2]->m_pPoint->GetPos(1), CPoint(10000, 0));
}

TEST_F(Handlers, NotchOnTheBorderBeingReadWaitsForItsCurve) {
    struct {
        int dx;
        int points;  // the border's pending points afterwards
    } const cases[] = {{140, 2}, {160, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        SetUp();
        Send(DM_NONGRADE_CORNER, 0, 0);
        Send(DM_NONGRADE_CORNER, 0, 10000);
        m_tones.m_tones.clear();
        Send(DM_NOTCH, c.dx, 10000);
        EXPECT_EQ(Border()->GetPendingCount(), c.points);
        EXPECT_EQ(m_tones.m_tones.back(), kPoint);
        auto notches = All<CGNotch>(PK_NOTCH);
        ASSERT_EQ(notches.size(), 1u);
        CGNotch* notch = notches[0];
        EXPECT_EQ(notch->GetCurve(), nullptr);
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        EXPECT_EQ(placement.pointA, Border()->GetNewestPoint()->m_pPoint);
        const CNotchAttributes a = notch->GetNotchAttributes();
        EXPECT_EQ(a.type, 2);
        EXPECT_EQ(a.depth, 500);
        EXPECT_EQ(a.width, 200);
        EXPECT_EQ(a.output, 1);
        EXPECT_EQ(m_wnd->UndoRecords().back().element, notch);
        Send(DM_NONGRADE_CORNER, 10000, 10000);
        Send(DM_NONGRADE_CORNER, 10000, 0);
        Send(DM_CLOSE, 0, 0);
        EXPECT_EQ(notch->GetCurve(), FirstCurve());
    }
}

TEST_F(Handlers, NotchOnAClosedBorderTakesAPointOrPutsOneOnTheSegment) {
    struct {
        CPoint press;
        int ctrlPoints;
        CPoint at;  // the notch's point
        bool refused;
    } const cases[] = {
        {{140, 10000}, 4, {0, 10000}, false},       // near a corner: no new point
        {{5000, 10100}, 5, {5000, 10100}, false},   // on the segment, 1 mm off: at the press
        {{5000, 16000}, 5, {5000, 10000}, false},   // 60 mm off: brought to the outline
        {{5000, 40000}, 4, {}, true},               // 300 mm off: nothing near
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x) + "," + std::to_string(c.press.y));
        SetUp();
        ClosedSquare();
        CGPCurve* border = FirstCurve();
        Send(DM_NOTCH, c.press.x, c.press.y);
        auto notches = All<CGNotch>(PK_NOTCH);
        EXPECT_EQ(border->GetCtrlPointCount(), c.ctrlPoints);
        if (c.refused) {
            EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
            EXPECT_TRUE(notches.empty());
            continue;
        }
        EXPECT_EQ(m_tones.m_tones, Tones {kPoint});
        ASSERT_EQ(notches.size(), 1u);
        EXPECT_EQ(notches[0]->GetCurve(), border);
        CNotchPlacement placement;
        notches[0]->GetPlacement(&placement);
        ASSERT_NE(placement.pointA, nullptr);
        EXPECT_EQ(placement.pointA->GetPos(1), c.at);
        CGPCtrlPoint* on = border->FindCtrlPointByPoint(placement.pointA);
        ASSERT_NE(on, nullptr);
        if (c.ctrlPoints == 5) {
            EXPECT_EQ(on->m_nType, CPT_CURVE);
            EXPECT_EQ(on->m_bGrading, 1);
            // After the segment's first point, as the border runs.
            POSITION pos = border->FindCtrlPoint(on);
            border->GetPrevCtrlPoint(pos);
            ASSERT_TRUE(pos);
            CGDPPoint* before = border->GetCtrlPointAt(pos)->m_pPoint;
            EXPECT_TRUE(before->GetPos(1) == CPoint(0, 10000) || before->GetPos(1) == CPoint(10000, 10000));
        }
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(Piece()->IsInSize(s, notches[0])) << s;
        // Taken back: the notch goes, a point it put on the outline stays.
        Send(DM_UNDO, 0, 0);
        EXPECT_TRUE(All<CGNotch>(PK_NOTCH).empty());
        EXPECT_EQ(border->GetCtrlPointCount(), c.ctrlPoints);
    }
}

TEST_F(Handlers, NotchOnABorderOfSomeSizesGoesToTheBaseSizeAlone) {
    m_host.m_nChoice = 1;  // S
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    m_host.m_nChoice = 2;  // M, the base
    m_host.m_nKind = DIGI_KIND_BORDER;
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    m_host.m_nChoice = 0;
    Send(DM_NOTCH, 5000, 10000);
    const auto notches = All<CGNotch>(PK_NOTCH);
    ASSERT_EQ(notches.size(), 1u);
    EXPECT_FALSE(Piece()->IsInSize(0, notches[0]));
    EXPECT_TRUE(Piece()->IsInSize(1, notches[0]));
    EXPECT_FALSE(Piece()->IsInSize(2, notches[0]));
}

TEST_F(Handlers, DrillHolesDrawnOrDrilledWithTheConfiguredRadius) {
    Send(DM_DRILL, 1000, 2000);
    Send(DM_UNDEFINED, 3000, 2000);
    EXPECT_EQ(m_tones.m_tones, (Tones {kPoint, kPoint}));
    const auto holes = All<CGDrillHole>(PK_DRILL_HOLE);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0]->GetAttributes().m_nOperation, 1);  // function 7: draw only
    EXPECT_EQ(holes[1]->GetAttributes().m_nOperation, 0);  // function 10: drilled
    for (const CGDrillHole* h : holes) EXPECT_EQ(h->GetAttributes().m_nRadius, 250);
    ASSERT_NE(m_wnd->GetGradePoint(), nullptr);
    EXPECT_EQ(m_wnd->GetGradePoint()->GetPos(1), CPoint(3000, 2000));
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(All<CGDrillHole>(PK_DRILL_HOLE).size(), 1u);
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
}

TEST_F(Handlers, ButtonholeSecondPressGivesDirectionAndAtLeastTheConfiguredLength) {
    struct {
        CPoint second;
        Tones tones;  // of the second press
        bool made;
        int length;
        double angle;
    } const cases[] = {
        {{1020, 1000}, {}, false, 0, 0},                 // 0.2 mm: silent
        {{1060, 1000}, {kRefused}, false, 0, 0},         // 0.6 mm: refused
        {{1000, 1500}, kFalling, true, 1500, -90.0},     // 5 mm down: raised to 15 mm
        {{3000, 1000}, kFalling, true, 2000, 0.0},       // 20 mm along x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.second.x) + "," + std::to_string(c.second.y));
        SetUp();
        auto* h = Slot<CDigiButtonHoleHandler>(DIGI_SLOT_BUTTONHOLE);
        Send(DM_BUTTONHOLE, 1000, 1000);
        EXPECT_EQ(m_tones.m_tones, kRising);
        m_tones.m_tones.clear();
        Send(DM_BUTTONHOLE, c.second.x, c.second.y);
        EXPECT_EQ(m_tones.m_tones, c.tones);
        const auto holes = All<CGButtonHole>(PK_BUTTONHOLE);
        if (!c.made) {
            EXPECT_TRUE(holes.empty());
            EXPECT_NE(h->GetFirstPoint(), nullptr);
            continue;
        }
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(h->GetFirstPoint(), nullptr);
        CGButtonHoleAttr a;
        ASSERT_TRUE(holes[0]->GetHoleAttributes(1, 0, &a));
        int type = -1, d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, stale = 0;
        double angle = 0;
        CPoint points[10];
        a.GetAll(&type, &angle, &d1, &d2, &d3, &d4, &d5, points, &stale);
        EXPECT_EQ(type, 0);
        EXPECT_NEAR(std::remainder(angle - c.angle, 360.0), 0.0, 1e-6);
        EXPECT_EQ(d1, c.length);
        EXPECT_EQ(d2, 600);
        EXPECT_EQ(a.GetPosition(), CPoint(1000, 1000));
        // Taken back: its position is the pending first point again.
        Send(DM_UNDO, 0, 0);
        EXPECT_TRUE(All<CGButtonHole>(PK_BUTTONHOLE).empty());
        ASSERT_NE(h->GetFirstPoint(), nullptr);
        EXPECT_EQ(h->GetFirstPoint()->GetPos(2), CPoint(1000, 1000));
    }
}

// After the second press the buttonhole's point stays the one to grade:
// function 12 presses then place it in the other sizes, as after a drill hole.
TEST_F(Handlers, AButtonholeMadeIsGradedByTheNextPresses) {
    Send(DM_BUTTONHOLE, 1000, 1000);
    Send(DM_BUTTONHOLE, 3000, 1000);
    const auto holes = All<CGButtonHole>(PK_BUTTONHOLE);
    ASSERT_EQ(holes.size(), 1u);
    ASSERT_NE(m_wnd->GetGradePoint(), nullptr);
    Send(DM_GRADE, 900, 950);    // S
    Send(DM_GRADE, 1100, 1050);  // L
    EXPECT_EQ(m_wnd->GetGradePoint(), nullptr);  // every size placed
    const CPoint expected[3] = {{900, 950}, {1000, 1000}, {1100, 1050}};
    for (int s = 0; s < 3; ++s) {
        CGButtonHoleAttr a;
        ASSERT_TRUE(holes[0]->GetHoleAttributes(s, 0, &a)) << s;
        EXPECT_EQ(a.GetPosition(), expected[s]) << s;
    }
}

TEST_F(Handlers, GrainLineMadeAnewIsTakenBackAway) {
    auto* h = Slot<CDigiGrainLineHandler>(DIGI_SLOT_GRAIN_LINE);
    Send(DM_GRAIN_LINE, 1000, 1000);
    Send(DM_GRAIN_LINE, 1000, 1500);  // 5 mm: refused
    EXPECT_EQ(m_tones.m_tones, (Tones {kFalling[0], kFalling[1], kRefused}));
    Send(DM_GRAIN_LINE, 1000, 9000);
    auto grains = All<CGGrainLine>(PK_GRAIN_LINE);
    ASSERT_EQ(grains.size(), 1u);
    CGDPPoint *a = nullptr, *b = nullptr;
    grains[0]->GetEnds(&a, &b);
    EXPECT_EQ(a->GetPos(0), CPoint(1000, 1000));
    EXPECT_EQ(b->GetPos(2), CPoint(1000, 9000));
    Send(DM_UNDO, 0, 0);
    EXPECT_TRUE(All<CGGrainLine>(PK_GRAIN_LINE).empty());
    ASSERT_NE(h->GetFirstPoint(), nullptr);
    EXPECT_EQ(h->GetFirstPoint()->GetPos(1), CPoint(1000, 1000));
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(h->GetFirstPoint(), nullptr);
}

// Taking back a move of the piece's own grain line puts its ends back; the
// line stays.
TEST_F(Handlers, GrainLineMovedInOneSizeAndTakenBackToItsOldEnds) {
    Send(DM_GRAIN_LINE, 1000, 1000);
    Send(DM_GRAIN_LINE, 1000, 9000);
    CGGrainLine* grain = All<CGGrainLine>(PK_GRAIN_LINE).at(0);
    CGDPPoint *a = nullptr, *b = nullptr;
    grain->GetEnds(&a, &b);
    m_host.m_nChoice = 3;  // L only
    Send(DM_GRAIN_LINE, 2000, 2000);
    Send(DM_GRAIN_LINE, 2000, 12000);
    ASSERT_EQ(All<CGGrainLine>(PK_GRAIN_LINE).size(), 1u);
    EXPECT_EQ(a->GetPos(2), CPoint(2000, 2000));
    EXPECT_EQ(b->GetPos(2), CPoint(2000, 12000));
    EXPECT_EQ(a->GetPos(1), CPoint(1000, 1000));
    Send(DM_UNDO, 0, 0);
    ASSERT_EQ(All<CGGrainLine>(PK_GRAIN_LINE).size(), 1u);
    EXPECT_EQ(a->GetPos(2), CPoint(1000, 1000));
    EXPECT_EQ(b->GetPos(2), CPoint(1000, 9000));
    auto* h = Slot<CDigiGrainLineHandler>(DIGI_SLOT_GRAIN_LINE);
    ASSERT_NE(h->GetFirstPoint(), nullptr);
    EXPECT_EQ(h->GetFirstPoint()->GetPos(2), CPoint(2000, 2000));
    // Down to the start: the line the handler made goes.
    while (!m_wnd->UndoRecords().empty()) Send(DM_UNDO, 0, 0);
    EXPECT_TRUE(All<CGGrainLine>(PK_GRAIN_LINE).empty());
}

}  // namespace

namespace {

using namespace digitize_test;

class TextHandler : public Handlers {
protected:
    CDigiTextHandler* Text() const { return Slot<CDigiTextHandler>(DIGI_SLOT_TEXT); }
    std::vector<CGPatternText*> Texts() const { return All<CGPatternText>(PK_TEXT); }
};

TEST_F(TextHandler, AnchorDirectionTypingAndFinishing) {
    g_TextToolFont.lfHeight = 50000;  // 5 mm
    Text()->FinishText();  // nothing yet
    Text()->AppendChar('x');
    EXPECT_EQ(m_tones.m_tones, (Tones {kRefused, kRefused}));
    m_wnd->m_bTextMode = true;
    Send(DM_GRADE_CORNER, 1000, 1000);
    Send(DM_GRADE_CORNER, 1020, 1000);  // 0.2 mm: ignored
    Text()->AppendString("no");         // no direction yet: nothing, silently
    Text()->FinishText();               // anchor only: refused
    Send(DM_GRADE_CORNER, 1000, 3000);  // straight down the page
    Send(DM_GRADE_CORNER, 5000, 5000);  // a third press: refused
    EXPECT_EQ(m_tones.m_tones, (Tones {kRefused, kRefused, kRising[0], kRising[1], kRefused, kFalling[0],
                                       kFalling[1], kRefused}));
    Text()->FinishText();  // nothing typed
    Text()->AppendString("前片");
    Text()->AppendChar('A');
    EXPECT_EQ(Text()->GetTyped(), "前片A");
    m_tones.m_tones.clear();
    Text()->FinishText();
    EXPECT_EQ(m_tones.m_tones, kFalling);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> strings;
    LOGFONT font;
    texts[0]->GetTextAttributes(&anchor, &strings, &font);
    EXPECT_EQ(anchor->GetPos(0), CPoint(1000, 1000));
    EXPECT_EQ(strings, std::vector<std::string>(3, "前片A"));
    EXPECT_EQ(font.lfHeight, 500);
    EXPECT_EQ(font.lfEscapement, -900);
    EXPECT_EQ(font.lfOrientation, -900);
    EXPECT_EQ(Text()->GetAnchor(), nullptr);
    // Taken back and finished again: the same text.
    Send(DM_UNDO, 0, 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Text()->GetTyped(), "前片A");
    ASSERT_NE(Text()->GetDirection(), nullptr);
    Text()->FinishText();
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    std::vector<std::string> again;
    texts[0]->GetTextAttributes(&anchor, &again, &font);
    EXPECT_EQ(again, strings);
    EXPECT_EQ(font.lfEscapement, -900);
    EXPECT_EQ(anchor->GetPos(2), CPoint(1000, 1000));
    // Down to the start, character by character.
    while (!m_wnd->UndoRecords().empty()) Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Text()->GetAnchor(), nullptr);
    EXPECT_TRUE(Text()->GetTyped().empty());
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
}

TEST_F(TextHandler, TextReadInOneSizeGoesToThatSize) {
    m_host.m_nChoice = 3;  // L
    m_wnd->m_bTextMode = true;
    Send(DM_GRADE_CORNER, 1000, 1000);
    Send(DM_GRADE_CORNER, 3000, 1000);
    Text()->AppendChar('L');
    Text()->FinishText();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(Piece()->IsInSize(1, texts[0]));
    EXPECT_TRUE(Piece()->IsInSize(2, texts[0]));
}

TEST_F(Handlers, GradePointPickedWithinTenMillimetresAndTakenBack) {
    g_ShowGradePoints = 0;
    g_ShowNonGradePoints = 0;
    ClosedSquare();
    m_host.m_nKind = DIGI_KIND_GRADE_POINT;
    auto* h = Slot<CDigiGradePointHandler>(DIGI_SLOT_GRADE_POINT);
    Send(DM_GRADE_CORNER, 11000, 11000);  // 14 mm from the corner
    EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
    Send(DM_GRADE_CORNER, 10500, 10500);  // 7 mm
    ASSERT_EQ(h->GetPickedCount(), 1);
    CGDPPoint* corner = m_wnd->GetGradePoint();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetPos(1), CPoint(10000, 10000));
    EXPECT_EQ(g_ShowGradePoints, 0);  // the display as it was
    EXPECT_EQ(g_ShowNonGradePoints, 0);
    Send(DM_GRADE, 9000, 9000);    // S
    Send(DM_GRADE, 11000, 11000);  // L
    EXPECT_EQ(corner->GetPos(0), CPoint(9000, 9000));
    EXPECT_EQ(corner->GetPos(2), CPoint(11000, 11000));
    const size_t records = m_wnd->UndoRecords().size();
    Send(DM_UNDO, 0, 0);  // the pick, not the window's records
    EXPECT_EQ(m_wnd->UndoRecords().size(), records);
    EXPECT_EQ(h->GetPickedCount(), 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(corner->GetPos(s), CPoint(10000, 10000)) << s;
    g_ShowGradePoints = g_ShowNonGradePoints = 1;
}

}  // namespace

namespace {

using namespace digitize_test;

struct CPuckPress {
    UINT message;
    int x, y;
};

class DartHandler : public Handlers {
protected:
    void SetUp() override {
        Handlers::SetUp();
        g_MatchNotchValue1 = 2;
        g_MatchNotchValue2 = 1;
        g_DrillCommand = 1;
        g_DartPunchTip = 10000;
        g_DartPunchWaist = 20000;
        g_DartPunchBase = 30000;
    }
    CDigiDartPleatHandler* Dart() const { return Slot<CDigiDartPleatHandler>(DIGI_SLOT_DART_PLEAT); }
    void StartBorder() {
        Send(DM_NONGRADE_CORNER, 0, 0);
        Send(DM_NONGRADE_CORNER, 0, 10000);
    }
    void Run(const std::vector<CPuckPress>& presses) {
        for (const CPuckPress& p : presses) Send(p.message, p.x, p.y);
    }
    CGPPrimitive* Element() const {
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = Piece()->GetNextPrimitive(pos);
            if (p->GetKind() == PK_DART || p->GetKind() == PK_PLEAT) return p;
        }
        return nullptr;
    }
};

constexpr UINT kMain = DM_DART_PLEAT, kLeg = DM_NONGRADE_CURVE;

TEST_F(DartHandler, EveryKindOnTheBorderBeingReadOrInsideThePiece) {
    struct {
        int kind;
        bool onBorder;
        std::vector<CPuckPress> presses;
        int elementKind, subKind;
        int borderPoints;  // pending on the border afterwards
        bool hidden;
    } const cases[] = {
        {0, true, {{kMain, 0, 15000}, {kMain, 3000, 15000}, {kMain, 3000, 17000}, {kMain, 0, 17000}}, PK_PLEAT, PLEAT_KNIFE, 4, false},
        {1, true, {{kMain, 0, 15000}, {kMain, 3000, 15000}, {kMain, 3000, 17000}, {kMain, 0, 17000}}, PK_PLEAT, PLEAT_KNIFE, 4, true},
        {2, true, {{kMain, 0, 15000}, {kMain, 3000, 15000}, {kMain, 3000, 17000}, {kMain, 0, 17000}}, PK_PLEAT, PLEAT_BOX, 4, false},
        {3, true, {{kMain, 0, 15000}, {kMain, 3000, 15000}, {kMain, 3000, 17000}, {kMain, 0, 17000}}, PK_PLEAT, PLEAT_BOX, 4, true},
        {4, true, {{kMain, 0, 15000}, {kLeg, 2000, 15800}, {kMain, 5000, 16000}, {kMain, 0, 17000}}, PK_DART, DART_V, 4, false},
        {5, false, {{kMain, 2000, 2000}, {kLeg, 3000, 3000}, {kMain, 4000, 5000}, {kMain, 6000, 2000}}, PK_DART, DART_INNER_V, 0,
         false},
        {6, true,
         {{kMain, 0, 15000}, {kLeg, 2000, 15500}, {kMain, 4000, 15800}, {kLeg, 6000, 15900}, {kMain, 8000, 16000}, {kMain, 0, 17000}},
         PK_DART, DART_TAPERED, 4, false},
        {7, false,
         {{kMain, 2000, 2000}, {kLeg, 3000, 2500}, {kMain, 4000, 3000}, {kLeg, 5000, 3500}, {kMain, 6000, 4000}, {kMain, 4000, 1000}},
         PK_DART, DART_DIAMOND, 0, false},
        {8, false, {{kMain, 2000, 2000}, {kLeg, 3000, 2500}, {kMain, 4000, 3000}, {kLeg, 5000, 3500}, {kMain, 6000, 4000}}, PK_DART,
         DART_INNER_TAPERED, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        m_wnd->m_nDartKind = c.kind;
        if (c.onBorder) StartBorder();
        Run(c.presses);
        CGPPrimitive* element = Element();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetKind(), c.elementKind);
        EXPECT_EQ(element->GetSubKind(), c.subKind);
        EXPECT_EQ(Border()->GetPendingCount(), c.onBorder ? c.borderPoints : 0);
        EXPECT_EQ(Dart()->GetMainCount(), 0);
        EXPECT_EQ(m_wnd->m_bDartInProgress, 0);
        EXPECT_EQ(m_wnd->UndoRecords().back().element, element);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(Piece()->IsInSize(s, element)) << s;
        if (c.elementKind == PK_PLEAT) {
            CPleatParams p;
            static_cast<CGPleat*>(element)->GetParams(&p);
            EXPECT_EQ(p.hidden, c.hidden ? 1 : 0);
            EXPECT_EQ(p.lineStart1->GetPos(1), CPoint(0, 15000));
            EXPECT_EQ(p.lineEnd1->GetPos(1), CPoint(3000, 15000));
            EXPECT_EQ(p.lineStart2->GetPos(1), CPoint(0, 17000));
            EXPECT_EQ(p.lineEnd2->GetPos(1), CPoint(3000, 17000));
            int interval = 0, count = 0, start = 0;
            static_cast<CGPleat*>(element)->GetLineAttributes(&interval, &count, &start);
            EXPECT_EQ(count, g_PleatLineSettings.count);
            EXPECT_EQ(interval, g_PleatLineSettings.spacing / 100);
        } else {
            auto* dart = static_cast<CGDart*>(element);
            EXPECT_EQ(dart->GetParam(), 2);
        }
        if (c.kind == 4) {
            CVDartParams p;
            static_cast<CGVDartBase*>(element)->GetParams(&p);
            EXPECT_EQ(p.apex->GetPos(1), CPoint(5000, 16000));
            EXPECT_EQ(p.drillDistance, 100);
            CGDCtrlPointList nodes;
            p.dartLine->GetNodes(&nodes);
            EXPECT_EQ(nodes.GetCount(), 3);  // start, the leg point, the apex
            auto* dart = static_cast<CGBorderDart*>(element);
            EXPECT_EQ(dart->GetFoldDirection(), 1);
            int command = 0, radius = 0;
            dart->GetPunch(&command, &radius);
            EXPECT_EQ(command, 1);
            EXPECT_EQ(radius, 250);
            // The mouth's ends are outline points, the apex is not.
            CGPCtrlPoint* newest = Border()->GetNewestPoint();
            EXPECT_EQ(newest->m_pPoint->GetPos(1), CPoint(0, 17000));
        }
        if (c.kind == 6) {
            CTaperedDartParams p;
            static_cast<CGTaperedDartBase*>(element)->GetParams(&p);
            EXPECT_EQ(p.waistPoint->GetPos(1), CPoint(4000, 15800));
            EXPECT_EQ(p.tipPoint->GetPos(1), CPoint(8000, 16000));
            EXPECT_EQ(p.mouthEnd->GetPos(1), CPoint(0, 17000));
            EXPECT_EQ(p.waistDrillDistance, 200);
        }
    }
}

TEST_F(DartHandler, OutlineKindsNeedABorderBeingRead) {
    for (int kind : {0, 2, 4, 6}) {
        SCOPED_TRACE(kind);
        m_tones.m_tones.clear();
        m_wnd->m_nDartKind = kind;
        Send(kMain, 2000, 2000);
        EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
        EXPECT_EQ(Dart()->GetMainCount(), 0);
    }
}

TEST_F(DartHandler, LegPointsTheKindAndCountDoNotAllowAreRefused) {
    struct {
        int kind, mains;
    } const cases[] = {{5, 2}, {8, 0}, {7, 3}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        m_wnd->m_nDartKind = c.kind;
        if (c.kind == 0) StartBorder();
        for (int i = 0; i < c.mains; ++i) Send(kMain, 2000 + 2000 * i, 2000);
        m_tones.m_tones.clear();
        Dart()->OnNonGradeCurvePoint(9000, 9000);
        EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
    }
}

TEST_F(DartHandler, MainPointReplacesLegPointsWithinAMillimetre) {
    m_wnd->m_nDartKind = 5;
    Run({{kMain, 2000, 2000}, {kLeg, 3000, 3000}, {kLeg, 3950, 4950}, {kLeg, 4020, 5010}, {kMain, 4000, 5000}});
    // The two leg points within 1 mm of the apex gave way to it.
    ASSERT_EQ(Dart()->GetLegCount(0), 3);
    EXPECT_EQ(Dart()->GetLegPoint(0, 1)->GetPos(1), CPoint(3000, 3000));
    EXPECT_EQ(Dart()->GetLegPoint(0, 2)->GetPos(1), CPoint(4000, 5000));
}

TEST_F(DartHandler, FinishedTaperedDartTakenBackToThreeMainPointsAndBothLegs) {
    m_wnd->m_nDartKind = 6;
    StartBorder();
    Run({{kMain, 0, 15000}, {kLeg, 2000, 15500}, {kMain, 4000, 15800}, {kLeg, 6000, 15900}, {kMain, 8000, 16000}, {kMain, 0, 17000}});
    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(Border()->GetPendingCount(), 4);
    m_wnd->m_nDartKind = 0;  // the kind comes back from the dart
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Element(), nullptr);
    EXPECT_EQ(m_wnd->m_nDartKind, 6);
    EXPECT_EQ(Dart()->GetMainCount(), 3);
    EXPECT_EQ(m_wnd->m_bDartInProgress, 1);
    ASSERT_EQ(Dart()->GetLegCount(0), 3);
    ASSERT_EQ(Dart()->GetLegCount(1), 3);
    EXPECT_EQ(Dart()->GetLegPoint(0, 1)->GetPos(1), CPoint(2000, 15500));
    EXPECT_EQ(Dart()->GetLegPoint(1, 0), Dart()->GetLegPoint(0, 2));  // the waist, shared
    EXPECT_EQ(Dart()->GetLegPoint(1, 2)->GetPos(2), CPoint(8000, 16000));
    // The outline point of the last press went with it.
    EXPECT_EQ(Border()->GetPendingCount(), 3);
    Send(kMain, 0, 17000);
    CGPPrimitive* again = Element();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSubKind(), DART_TAPERED);
    EXPECT_EQ(Border()->GetPendingCount(), 4);
    // Every record down to the start, the border's points too.
    while (!m_wnd->UndoRecords().empty()) Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Dart()->GetMainCount(), 0);
    EXPECT_EQ(m_wnd->m_bDartInProgress, 0);
    EXPECT_EQ(Border()->GetPendingCount(), 0);
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
}

// A V-dart read on the outline joins it when it closes, leaves it when the
// outline is taken back and joins it again; it shows its leg and the leg's
// mirror about its centre line.
TEST_F(DartHandler, ADartOnTheOutlineFollowsItAndShowsItsLegMirrored) {
    m_wnd->m_nDartKind = 4;
    StartBorder();
    Run({{kMain, 0, 15000}, {DM_NONGRADE_CORNER, 2000, 15800}, {kMain, 5000, 16000}, {kMain, 0, 17000}});
    Send(DM_NOTCH, 0, 17000);
    Send(DM_NONGRADE_CORNER, 10000, 17000);
    Send(DM_NONGRADE_CORNER, 10000, 0);
    Send(DM_CLOSE, 0, 0);
    auto border = [&] {
        CVDartParams p;
        static_cast<CGVDartBase*>(Element())->GetParams(&p);
        return p.border;
    };
    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(border(), FirstCurve());
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(border(), nullptr);
    Send(DM_CLOSE, 0, 0);
    ASSERT_NE(FirstCurve(), nullptr);
    EXPECT_EQ(border(), FirstCurve());
    CRecordingDC dc;
    m_wnd->Paint(&dc, CRect(0, 0, 730, 428));
    bool leg = false, mirror = false;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind != SDCCall::EKind::LineTo && call.kind != SDCCall::EKind::MoveTo) continue;
        if (call.points[0] == CPoint(2000, 15800)) leg = true;
        if (call.points[0] == CPoint(2000, 16200)) mirror = true;  // across y = 16000
    }
    EXPECT_TRUE(leg);
    EXPECT_TRUE(mirror);
}

// A pleat whose last press lay within a millimetre of the border's newest
// point made no outline point: taking the pleat back leaves the notch below.
TEST_F(DartHandler, TakingBackAnElementTakesOnlyTheOutlinePointItsPressMade) {
    m_wnd->m_nDartKind = 0;
    StartBorder();
    Run({{kMain, 0, 15000}, {kMain, 3000, 15000}, {kMain, 3000, 17000}});
    Send(DM_NONGRADE_CORNER, 0, 17000);
    Send(DM_NOTCH, 0, 17000);  // a notch at that point
    ASSERT_EQ(All<CGNotch>(PK_NOTCH).size(), 1u);
    Send(kMain, 0, 17050);  // 0.5 mm from it: no outline point
    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(Border()->GetPendingCount(), 4);
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Element(), nullptr);
    EXPECT_EQ(All<CGNotch>(PK_NOTCH).size(), 1u);
    EXPECT_EQ(Border()->GetPendingCount(), 4);
    EXPECT_EQ(Dart()->GetMainCount(), 3);
}

}  // namespace
