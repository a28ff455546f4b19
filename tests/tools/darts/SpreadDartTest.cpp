// Spreading an edge into darts and pleats: slashes built evenly or from
// picked lines, opened by their widths with the edge's ends fixed, finished
// as darts (legs meeting at a tip), pleats (fold caps and slanted lines) or a
// smooth curve; a refused build that changes nothing; and the spread-dart
// tool handing clicks and windows to its drafting or piece variant.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "settings/PleatSettings.h"
#include "tools/darts/SpreadDart.h"
#include "tools/darts/SpreadElement.h"

#include <cmath>
#include <string>
#include <vector>

namespace spreaddart {

constexpr int kU = 100;  // units per millimetre of the harness style

double Dist(const CPoint& a, const CPoint& b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

std::vector<CSpreadElement*> Elements(CSpreadElementList& list) {
    std::vector<CSpreadElement*> out;
    for (CSpreadElement& e : list) out.push_back(&e);
    return out;
}

CPointList Straight(int length) { return CPointList{CPoint(0, 0), CPoint(length / 2, 0), CPoint(length, 0)}; }

// count slashes of 50 mm along a straight 100 mm edge, each of the width.
CSpreadElementList EvenSlashes(int count, int width, int length = 5000) {
    CSpreadElementList list;
    EXPECT_EQ(spread::BuildEvenElements(Straight(10000), count, 0, 0, length, list, kU, 1), 1);
    for (CSpreadElement& e : list) e.m_nWidth = width;
    return list;
}

// The outline's ends as the list holds them.
CPoint FirstOf(CSpreadElementList& list) { return list.GetHead().m_BeforePiece.GetHead(); }
CPoint LastOf(CSpreadElementList& list) { return list.GetTail().m_AfterPiece.GetTail(); }

class SpreadEngine : public DraftTest {
protected:
    void TearDown() override {
        g_PleatLineSettings = CPleatLineSettings();
        DraftTest::TearDown();
    }
};

// Even slashes: at 25, 50 and 75 mm, perpendicular, on the inner side of the
// edge's polygon; head and tail distances cut the ends; a negative length
// counts as its size.
TEST_F(SpreadEngine, EvenSlashesAlongTheEdge) {
    CSpreadElementList list = EvenSlashes(3, 0);
    ASSERT_EQ(list.GetCount(), 3);
    int x = 2500;
    for (const CSpreadElement& e : list) {
        EXPECT_EQ(e.m_ptSlashStart, CPoint(x, 0));
        EXPECT_EQ(e.m_ptSlashEnd, CPoint(x, 5000));
        EXPECT_EQ(e.m_nSize, 1);
        x += 2500;
    }
    EXPECT_EQ(list.GetHead().m_BeforePiece.GetHead(), CPoint(0, 0));
    EXPECT_EQ(list.GetHead().m_AfterPiece, (CPointList{CPoint(2500, 0), CPoint(5000, 0)}));
    EXPECT_EQ(list.GetTail().m_AfterPiece.GetTail(), CPoint(10000, 0));
    // An edge bowed either way: the slash (a negative length as its size)
    // points into the polygon the edge makes.
    for (const int bow : {-3000, 3000}) {
        CSpreadElementList bowed;
        const CPointList edge{CPoint(0, 0), CPoint(2000, bow), CPoint(8000, bow), CPoint(10000, 0)};
        ASSERT_EQ(spread::BuildEvenElements(edge, 1, 0, 0, -2000, bowed, kU, 1), 1);
        const CSpreadElement& slash = bowed.GetHead();
        EXPECT_EQ(slash.m_ptSlashStart, CPoint(5000, bow));
        EXPECT_EQ(std::abs(slash.m_ptSlashEnd.y - bow), 2000);
        EXPECT_EQ(PointInPolygon(slash.m_ptSlashEnd, edge), 1) << "bow " << bow;
    }
    // 10 mm cut at either end: the one slash in the middle.
    CSpreadElementList cut;
    ASSERT_EQ(spread::BuildEvenElements(Straight(10000), 1, 1000, -1000, 3000, cut, kU, 1), 1);
    EXPECT_EQ(cut.GetHead().m_ptSlashStart, CPoint(5000, 0));
    EXPECT_EQ(cut.GetHead().m_BeforePiece.GetHead(), CPoint(1000, 0));
    EXPECT_EQ(cut.GetHead().m_AfterPiece.GetTail(), CPoint(9000, 0));
    // Nothing to cut: no count, no length, or ends that leave nothing.
    for (auto [count, head, tail, length] : {std::tuple{0, 0, 0, 3000}, std::tuple{1, 0, 0, 0},
                                              std::tuple{1, 6000, 6000, 3000}}) {
        CSpreadElementList none;
        EXPECT_EQ(spread::BuildEvenElements(Straight(10000), count, head, tail, length, none, kU, 1), 0);
        EXPECT_TRUE(none.IsEmpty());
    }
}

// One 10 mm slash in the middle: its heads end 10 mm apart (within 0.02 mm)
// and the edge's ends stay, whatever the finish; the dart's legs meet at one
// tip at the slash's length, the smooth kind samples the pieces by thirds.
TEST_F(SpreadEngine, OneSlashOpensByItsWidthWithTheEndsFixed) {
    for (const int kind : {spread::kSpreadDart, spread::kSpreadPleat, spread::kSpreadSmooth}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        CSpreadElementList list = EvenSlashes(1, 1000);
        CPointList samples, curve;
        ASSERT_EQ(spread::SpreadElements(list, kind, 0, 1, samples, curve, kU), 1);
        const CSpreadElement& e = list.GetHead();
        EXPECT_NEAR(Dist(e.m_LeftLeg.GetHead(), e.m_RightLeg.GetHead()), 1000.0, 0.02 * kU);
        EXPECT_EQ(FirstOf(list), CPoint(0, 0));
        EXPECT_EQ(LastOf(list), CPoint(10000, 0));
        EXPECT_EQ(e.m_BeforePiece.GetTail(), e.m_LeftLeg.GetHead());
        EXPECT_EQ(e.m_AfterPiece.GetHead(), e.m_RightLeg.GetHead());
        if (kind != spread::kSpreadPleat) {
            EXPECT_LE(Dist(e.m_LeftLeg.GetTail(), e.m_RightLeg.GetTail()), 2.0);
            EXPECT_NEAR(Dist(e.m_LeftLeg.GetHead(), e.m_LeftLeg.GetTail()), 5000.0, 2.0);
            EXPECT_NEAR(Dist(e.m_RightLeg.GetHead(), e.m_RightLeg.GetTail()), 5000.0, 2.0);
        }
        if (kind == spread::kSpreadSmooth) {
            ASSERT_EQ(samples.GetCount(), 6);
            EXPECT_EQ(samples.GetHead(), CPoint(0, 0));
            EXPECT_EQ(samples.GetTail(), CPoint(10000, 0));
            EXPECT_GE(curve.GetCount(), 6);
        } else {
            EXPECT_TRUE(samples.IsEmpty());
            EXPECT_TRUE(curve.IsEmpty());
        }
    }
}

// Three slashes of different widths: each ends exactly at its width, every
// piece meets the legs it joins, the ends stay.
TEST_F(SpreadEngine, ThreeSlashesEachOpenToItsWidth) {
    CSpreadElementList list = EvenSlashes(3, 0);
    const int widths[] = {600, 1000, 1400};
    int i = 0;
    for (CSpreadElement& e : list) e.m_nWidth = widths[i++];
    CPointList samples, curve;
    ASSERT_EQ(spread::SpreadElements(list, spread::kSpreadDart, 0, 1, samples, curve, kU), 1);
    i = 0;
    const CSpreadElement* previous = nullptr;
    for (const CSpreadElement& e : list) {
        EXPECT_NEAR(Dist(e.m_LeftLeg.GetHead(), e.m_RightLeg.GetHead()), widths[i++], 0.02 * kU);
        if (previous) {
            EXPECT_LE(Dist(previous->m_AfterPiece.GetTail(), e.m_LeftLeg.GetHead()), 1.0);
        }
        previous = &e;
    }
    EXPECT_EQ(FirstOf(list), CPoint(0, 0));
    EXPECT_EQ(LastOf(list), CPoint(10000, 0));
}

// The spread fails and empties the list: a width under 0.02 mm in the first
// pass, an angle of 0, an edge whose ends meet, no slashes at all.
TEST_F(SpreadEngine, FailuresEmptyTheList) {
    struct Case {
        const char* name;
        std::function<void(CSpreadElementList&)> make;
    };
    const Case cases[] = {
        {"width rounds below 0.02 mm in pass 1", [](CSpreadElementList& l) { l = EvenSlashes(1, 5); }},
        {"angle 0",
         [](CSpreadElementList& l) {
             l = EvenSlashes(1, 1000);
             l.GetHead().m_nWidthMode = 1;
             l.GetHead().m_dAngle = 0.0;
         }},
        {"closed edge",
         [](CSpreadElementList& l) {
             l = EvenSlashes(1, 1000);
             l.GetTail().m_AfterPiece.AddTail(CPoint(10000, 8000));
             l.GetTail().m_AfterPiece.AddTail(CPoint(0, 0));
         }},
        {"no slashes", [](CSpreadElementList& l) { l.RemoveAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpreadElementList list;
        c.make(list);
        CPointList samples{CPoint(1, 1)}, curve{CPoint(2, 2)};
        EXPECT_EQ(spread::SpreadElements(list, spread::kSpreadSmooth, 0, 1, samples, curve, kU), 0);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(samples.IsEmpty());
        EXPECT_TRUE(curve.IsEmpty());
    }
}

// A slash at the edge's first point: its left head stays there and its right
// head lies the width from it; without reform the left leg stays and only
// the right leg's tail closes onto it, with reform both legs are formed.
TEST_F(SpreadEngine, SlashAtTheFirstPoint) {
    for (const int reform : {0, 1}) {
        SCOPED_TRACE("reform " + std::to_string(reform));
        CSpreadElementList list;
        CSpreadElement e;
        e.m_nSize = 1;
        e.m_ptSlashStart = CPoint(0, 0);
        e.m_ptSlashEnd = CPoint(0, 4000);
        e.m_AfterPiece = Straight(10000);
        e.m_nWidth = 1000;
        list.AddTail(e);
        CPointList samples, curve;
        ASSERT_EQ(spread::SpreadElements(list, spread::kSpreadDart, 0, reform, samples, curve, kU), 1);
        const CSpreadElement& s = list.GetHead();
        EXPECT_EQ(s.m_LeftLeg.GetHead(), CPoint(0, 0));
        EXPECT_NEAR(Dist(CPoint(0, 0), s.m_RightLeg.GetHead()), 1000.0, 0.02 * kU);
        EXPECT_EQ(LastOf(list), CPoint(10000, 0));
        if (!reform) {
            EXPECT_EQ(s.m_LeftLeg, (CPointList{CPoint(0, 0), CPoint(0, 4000)}));
            EXPECT_EQ(s.m_RightLeg.GetTail(), CPoint(0, 4000));
        } else {
            EXPECT_NE(s.m_LeftLeg.GetTail(), CPoint(0, 4000));
            EXPECT_LE(Dist(s.m_LeftLeg.GetTail(), s.m_RightLeg.GetTail()), 2.0);
        }
    }
}

// Width given as an angle: the chord of the slash, and the opening angle read
// back from the spread legs (also beyond a right angle).
TEST_F(SpreadEngine, OpeningAnglesRoundTrip) {
    for (const double angle : {30.0, 120.0}) {
        SCOPED_TRACE(angle);
        CSpreadElementList list = EvenSlashes(1, 0, 2000);
        list.GetHead().m_nWidthMode = 1;
        list.GetHead().m_dAngle = angle;
        EXPECT_EQ(spread::WidthFromAngle(list.GetHead(), angle),
                  static_cast<int>(std::lround(2 * 2000 * std::sin(angle * M_PI / 360.0))));
        CPointList samples, curve;
        ASSERT_EQ(spread::SpreadElements(list, spread::kSpreadDart, 0, 1, samples, curve, kU), 1);
        EXPECT_NEAR(spread::OpeningAngle(list.GetHead()), angle, 0.2);
    }
}

// Fold caps: clockwise the right cap comes from the after-piece and the left
// one is its mirror image about the dart's centre line; anticlockwise the
// other way round. Pleat lines: three by default, the first 10 mm from the
// start leg's head at 60 degrees; legs under 10 mm give none; a count of 0
// still gives the first.
TEST_F(SpreadEngine, FoldCapsAndPleatLines) {
    for (const int fold : {0, 1}) {
        SCOPED_TRACE("fold " + std::to_string(fold));
        CSpreadElementList list = EvenSlashes(1, 1000);
        CPointList samples, curve;
        ASSERT_EQ(spread::SpreadElements(list, spread::kSpreadPleat, fold, 1, samples, curve, kU), 1);
        const CSpreadElement& e = list.GetHead();
        ASSERT_GE(e.m_LeftCap.GetCount(), 2);
        ASSERT_GE(e.m_RightCap.GetCount(), 2);
        // The caps start at their legs' heads and reach the centre line.
        const CPoint capHead = fold == 0 ? e.m_RightCap.GetHead() : e.m_LeftCap.GetTail();
        EXPECT_LE(Dist(capHead, fold == 0 ? e.m_RightLeg.GetHead() : e.m_LeftLeg.GetHead()), 2.0);
        const int centre = (e.m_LeftLeg.GetHead().x + e.m_RightLeg.GetHead().x) / 2;
        EXPECT_NEAR((fold == 0 ? e.m_RightCap.GetTail() : e.m_LeftCap.GetHead()).x, centre, 2.0);
        ASSERT_EQ(e.m_Knife.slashes.GetCount(), 3);
        const CSlash first = e.m_Knife.slashes.GetHead();
        const CPointList& startLeg = fold == 0 ? e.m_RightLeg : e.m_LeftLeg;
        EXPECT_NEAR(Dist(first.from, startLeg.GetHead()), 1000.0, 2.0);
        // 60 degrees between the line and its leg.
        const double lx = startLeg.GetTail().x - first.from.x, ly = startLeg.GetTail().y - first.from.y;
        const double sx = first.to.x - first.from.x, sy = first.to.y - first.from.y;
        EXPECT_NEAR(std::acos((lx * sx + ly * sy) / std::hypot(lx, ly) / std::hypot(sx, sy)) * 180.0 / M_PI, 60.0, 1.0);
    }
    CSpreadElementList shortLegs = EvenSlashes(1, 1000, 800);
    CPointList samples, curve;
    ASSERT_EQ(spread::SpreadElements(shortLegs, spread::kSpreadPleat, 0, 1, samples, curve, kU), 1);
    EXPECT_TRUE(shortLegs.GetHead().m_Knife.slashes.IsEmpty());
    g_PleatLineSettings.count = 0;
    CSpreadElementList one = EvenSlashes(1, 1000);
    ASSERT_EQ(spread::SpreadElements(one, spread::kSpreadPleat, 0, 1, samples, curve, kU), 1);
    EXPECT_EQ(one.GetHead().m_Knife.slashes.GetCount(), 1);
}

// The finish done again between dart and pleat on a working copy: the edge
// pieces stay where the spread put them, only legs, caps and lines change.
TEST_F(SpreadEngine, ReapplyFinishSwitchesBetweenDartAndPleat) {
    const CSpreadElementList templ = EvenSlashes(2, 1000);
    CSpreadElementList working = templ;
    CPointList samples, curve;
    ASSERT_EQ(spread::SpreadElements(working, spread::kSpreadDart, 0, 1, samples, curve, kU), 1);
    const CSpreadElementList dart = working;
    spread::ReapplyFinish(templ, working, spread::kSpreadPleat, 0, 1, kU);
    POSITION d = dart.GetHeadPosition();
    for (const CSpreadElement& w : working) {
        const CSpreadElement& was = dart.GetNext(d);
        EXPECT_EQ(w.m_BeforePiece, was.m_BeforePiece);
        EXPECT_EQ(w.m_AfterPiece, was.m_AfterPiece);
        EXPECT_EQ(w.m_LeftLeg.GetHead(), w.m_BeforePiece.GetTail());
        EXPECT_EQ(w.m_RightLeg.GetHead(), w.m_AfterPiece.GetHead());
        EXPECT_FALSE(w.m_Knife.slashes.IsEmpty());
    }
    spread::ReapplyFinish(templ, working, spread::kSpreadDart, 0, 1, kU);
    POSITION again = dart.GetHeadPosition();
    for (const CSpreadElement& w : working) {
        const CSpreadElement& was = dart.GetNext(again);
        EXPECT_TRUE(w.m_Knife.slashes.IsEmpty());
        EXPECT_LE(Dist(w.m_LeftLeg.GetTail(), was.m_LeftLeg.GetTail()), 2.0);
    }
    // Lists of different lengths are left alone.
    CSpreadElementList shorter = EvenSlashes(1, 1000);
    const CSpreadElementList before = shorter;
    spread::ReapplyFinish(templ, shorter, spread::kSpreadPleat, 0, 1, kU);
    EXPECT_EQ(shorter.GetHead().m_LeftLeg, before.GetHead().m_LeftLeg);
}

// Curves that form a straight run fitted onto a target of the same chord stay.
TEST_F(SpreadEngine, FitCurveRefsKeepsAStraightRun) {
    CList<CLineRef> refs;
    CLineRef a, b;
    a.m_Polyline = {CPoint(0, 0), CPoint(3000, 0)};
    b.m_Polyline = {CPoint(3000, 0), CPoint(10000, 0)};
    refs.AddTail(a);
    refs.AddTail(b);
    const CList<CLineRef> before = refs;
    spread::FitCurveRefs(refs, Straight(10000));
    EXPECT_TRUE(refs == before);
    // A target turned about the run's start takes the run along.
    spread::FitCurveRefs(refs, CPointList{CPoint(0, 0), CPoint(0, 10000)});
    EXPECT_EQ(refs.GetTail().m_Polyline.GetTail(), CPoint(0, 10000));
    EXPECT_EQ(refs.GetHead().m_Polyline.GetTail(), CPoint(0, 3000));
}

// Slashes from picked drafting lines (base size 1): one starting on the edge
// is kept, one ending on it is turned round, one crossing it keeps its longer
// part, one reaching it backwards from its start or forwards from its end is
// lengthened to it (the latter turned round); the lines come out ordered
// along the edge, with one undo entry for them all.
TEST_F(SpreadEngine, LineSlashesAreMadeToStartOnTheEdge) {
    UseBytesUndo();
    const CPointList edge = Straight(20000);
    CGDPLine* kept = Line({Point({1000, 0}), Point({1000, 3000})});          // a: starts on it
    CGDPLine* reversed = Line({Point({4000, 3000}), Point({4000, 0})});      // b: ends on it
    CGDPLine* crossing = Line({Point({7000, -1000}), Point({7000, 4000})});  // c: crosses it
    CGDPLine* backwards = Line({Point({10000, 500}), Point({10000, 4000})});  // d: short of it at its start
    CGDPLine* forwards = Line({Point({13000, 4000}), Point({13000, 600})});   // short of it at its end
    std::vector<CGDPLine*> lines{forwards, crossing, kept, backwards, reversed};
    int pushed = 0, calls = 0;
    CSpreadElementList out;
    ASSERT_EQ(spread::BuildLineElements(1, edge, lines, [&] { ++calls; }, &pushed, out, kU, 1), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{kept, reversed, crossing, backwards, forwards}));
    EXPECT_EQ(Positions(kept, 1), (std::vector<CPoint>{{1000, 0}, {1000, 3000}}));
    EXPECT_EQ(Positions(reversed, 1), (std::vector<CPoint>{{4000, 0}, {4000, 3000}}));
    EXPECT_EQ(Positions(crossing, 1).front(), CPoint(7000, 0));
    EXPECT_EQ(Positions(crossing, 1).back(), CPoint(7000, 4000));
    EXPECT_EQ(Positions(backwards, 1), (std::vector<CPoint>{{10000, 0}, {10000, 4000}}));
    EXPECT_EQ(Positions(forwards, 1), (std::vector<CPoint>{{13000, 0}, {13000, 4000}}));
    // The other sizes of the drafting lines stay.
    EXPECT_EQ(Positions(backwards, 0).front(), CPoint(10000, 500));
    ASSERT_EQ(out.GetCount(), 5);
    int x[] = {1000, 4000, 7000, 10000, 13000}, i = 0;
    for (const CSpreadElement& e : out) {
        EXPECT_EQ(e.m_ptSlashStart, CPoint(x[i], 0));
        EXPECT_EQ(e.m_BeforePiece.GetTail(), CPoint(x[i], 0));
        if (i < 4) {
            EXPECT_EQ(e.m_AfterPiece.GetTail(), CPoint(x[i + 1], 0));
        }
        EXPECT_EQ(e.m_pSlashLine, lines[static_cast<std::size_t>(i)]);
        ++i;
    }
    EXPECT_EQ(out.GetTail().m_AfterPiece.GetTail(), CPoint(20000, 0));
}

// A line that meets the edge no way refuses the build: every line and the
// style's bytes are as before and no undo entry is taken, though an earlier
// line would have been turned round. No lines gives five 50 mm slashes.
TEST_F(SpreadEngine, ARefusedLineBuildChangesNothing) {
    const CPointList edge = Straight(20000);
    CGDPLine* reversed = Line({Point({4000, 3000}), Point({4000, 0})});
    CGDPLine* apart = Line({Point({8000, 1000}), Point({12000, 1000})});  // parallel to the edge
    std::vector<CGDPLine*> lines{reversed, apart};
    const std::vector<BYTE> before = Bytes();
    int pushed = 0, calls = 0;
    CSpreadElementList out;
    EXPECT_EQ(spread::BuildLineElements(1, edge, lines, [&] { ++calls; }, &pushed, out, kU, 1), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pushed, 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{reversed, apart}));
    std::vector<CGDPLine*> none;
    ASSERT_EQ(spread::BuildLineElements(1, edge, none, [&] { ++calls; }, &pushed, out, kU, 1), 1);
    ASSERT_EQ(out.GetCount(), 5);
    for (const CSpreadElement& e : out) EXPECT_NEAR(Dist(e.m_ptSlashStart, e.m_ptSlashEnd), 5000.0, 1.0);
}

// ---- the tool.

// A variant that records what it was handed.
class CTestSpreadVariant : public CTSpreadDart {
public:
    int OnLButtonDown(UINT, CPoint) override {
        ++m_nDowns;
        return 7;
    }
    int OnLButtonUp(UINT, CPoint) override {
        ++m_nUps;
        m_bBoxSeen = m_bBoxPick;
        m_ptBoxSeen = m_ptBoxStart;
        return 8;
    }
    int OnMouseMove(UINT, CPoint) override { return 1; }
    int CanUndoStep() override { return 1; }
    int UndoStep() override { return ++m_nUndos; }
    int m_nDowns = 0, m_nUps = 0, m_nUndos = 0, m_bBoxSeen = 0;
    CPoint m_ptBoxSeen{0, 0};
};

class SpreadDartTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_classTools[kSpreadDesignClass] = &m_design;
        m_draft.m_classTools[kSpreadPieceClass] = &m_piece;
        m_line = Line({Point({1000, 1000}), Point({9000, 1000})});
        m_pattern = Piece({{0, 20000}, {10000, 20000}, {10000, 30000}, {0, 30000}});
        m_tool.Activate();
    }
    CTSpreadDart m_tool;
    CTestSpreadVariant m_design, m_piece;
    CGDPLine* m_line = nullptr;
    CGPattern* m_pattern = nullptr;
};

// A click on a drafting line goes to the drafting variant, one on a piece's
// edge to the piece variant; each is engaged with the tool as its owner and
// gets every event until the tool is reset.
TEST_F(SpreadDartTool, AClickHandsOverByWhereItLies) {
    Press(m_tool, {5000, 1000});
    EXPECT_EQ(m_tool.Variant(), &m_design);
    EXPECT_EQ(m_design.GetOwner(), &m_tool);
    EXPECT_EQ(m_design.m_nDowns, 1);
    Release(m_tool, {5000, 1000});
    EXPECT_EQ(m_design.m_nUps, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.Variant(), nullptr);
    EXPECT_EQ(m_design.GetOwner(), nullptr);
    const CPoint edge = m_pattern->PatternToScreen(5000, 20000);
    m_tool.OnMouseMove(0, edge);
    EXPECT_EQ(m_draft.m_nCursor, kSpreadDartCursor);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, edge), 7);
    EXPECT_EQ(m_tool.Variant(), &m_piece);
    EXPECT_EQ(m_piece.m_nDowns, 1);
}

// Windows: over empty space nothing is collected and the tool is idle again;
// over drafting lines and piece edges together the drafting variant gets the
// release with the window's start; a right click meanwhile is swallowed.
TEST_F(SpreadDartTool, WindowsHandOverWhatTheyCollect) {
    const CPoint emptyA = Px({50000, 50000}), emptyB = Px({60000, 60000});
    DragPx(m_tool, emptyA, emptyB);
    EXPECT_EQ(m_tool.Variant(), nullptr);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_TRUE(m_tool.m_BoxElements.empty());
    EXPECT_TRUE(m_tool.m_BoxSegments.empty());
    const CPoint from = Px({-2000, -2000}), to = Px({12000, 32000});
    m_tool.OnMouseMove(0, from);
    m_tool.OnLButtonDown(MK_LBUTTON, from);
    m_tool.OnMouseMove(MK_LBUTTON, to);
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, to), 1);
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    EXPECT_EQ(m_tool.OnLButtonUp(0, to), 8);
    EXPECT_EQ(m_tool.Variant(), &m_design);
    EXPECT_EQ(m_design.m_bBoxSeen, 1);
    EXPECT_EQ(m_design.m_ptBoxSeen, from);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
}

// Without a variant: the undo step cancels and says it was handled, nothing
// can be undone; a variant that is not built says so and nothing is engaged.
TEST_F(SpreadDartTool, WithoutAVariant) {
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    m_draft.m_classTools.clear();
    m_draft.m_prompts.clear();
    Press(m_tool, {5000, 1000});
    EXPECT_EQ(m_tool.Variant(), nullptr);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
}

}  // namespace spreaddart

namespace spreaddart {

// A sleeve cap of 2,000 points crossed by 20 slashes opens every one of them
// to its width with the cap's ends fixed (the turns of the later openings
// round each opened slash by a few hundredths of a millimetre).
TEST_F(SpreadEngine, ASleeveCapOfTwentySlashesOpens) {
    CPointList cap;
    for (int k = 0; k < 2000; ++k) {
        const double a = M_PI * k / 1999;
        cap.AddTail(CPoint(static_cast<int>(std::lround(-20000 * std::cos(a))),
                           static_cast<int>(std::lround(-12000 * std::sin(a)))));
    }
    CSpreadElementList list;
    ASSERT_EQ(spread::BuildEvenElements(cap, 20, 0, 0, 6000, list, kU, 1), 1);
    for (CSpreadElement& e : list) e.m_nWidth = 800;
    CPointList samples, curve;
    ASSERT_EQ(spread::SpreadElements(list, spread::kSpreadPleat, 0, 1, samples, curve, kU), 1);
    for (const CSpreadElement& e : list)
        EXPECT_NEAR(Dist(e.m_LeftLeg.GetHead(), e.m_RightLeg.GetHead()), 800.0, 0.05 * kU);
    EXPECT_EQ(FirstOf(list), CPoint(-20000, 0));
    EXPECT_EQ(LastOf(list), CPoint(20000, 0));
}

}  // namespace spreaddart
