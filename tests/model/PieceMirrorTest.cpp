// The whole-piece mirror and the curve reversal it rests on: every object
// that has a direction, a side or an angle is turned with the points, and a
// piece mirrored twice about the same axis-parallel line is the piece it was.
#include "DartPleatFixtures.h"
#include "EveryKindFile.h"
#include "NotchFixtures.h"
#include "QuiltFixtures.h"
#include "geometry/PointsLines.h"
#include "model/edit/NodeEditing.h"
#include "model/edit/PieceMirror.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GSeamParam.h"
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The vertical line x = 5000: a reflection about it maps x to 10000 - x exactly.
const CPoint kAxisS(5000, -20000);
const CPoint kAxisE(5000, 20000);

// Computes the expected positions without going through CPieceMirror: 10000 is twice the axis x,
// so 4000 becomes 6000 and a point at 5000 stays.
CPoint Reflected(CPoint p) { return CPoint(10000 - p.x, p.y); }

TEST(PieceMirror, MirroringEveryPieceTwiceGivesBackTheBytes) {
    ResetModelSettings();
    CRecordingReporter reporter;
    const std::vector<BYTE> bytes = every_kind::EveryKindFileBytes();
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &read);
    ASSERT_TRUE(style);
    for (int i = 0; i < style->GetPatternCount(); ++i) {
        CGPattern* piece = style->GetPatternAt(i);
        SCOPED_TRACE(piece->m_strName);
        // Each pass takes a new CPieceMirror, because one object moves a shared point only once
        // across its calls, as the design line test below shows. The whole style is compared after
        // each piece, so the first failing trace names the piece that did not come back.
        for (int time = 0; time < 2; ++time) CPieceMirror().MirrorPattern(piece, kAxisS, kAxisE);
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 1), bytes));
    }
}

// ---- stitch records through the reversal ------------------------------------------------------

CGStitchGroup Half(int enabled, int keepEnds, int lineType, int patternType, int a, int length) {
    // Derives the distances and pattern sizes from one number so that neighbouring fields differ:
    // 100 gives 100, 101, 102, 103 and 104. A field that is lost or swapped in the reversal then
    // shows up when two halves are compared.
    CGStitchGroup g;
    g.m_bEnabled = enabled;
    g.m_bKeepEnds = keepEnds;
    g.m_nLineType = lineType;
    g.m_nPatternType = patternType;
    g.m_nDistanceA = a;
    g.m_nDistanceB = a + 1;
    g.m_nDistanceC = a + 2;
    g.m_nPatternLength = a + 3;
    g.m_nPatternHeight = a + 4;
    g.m_nLength = length;
    return g;
}

class StitchReversal : public NotchPieceTest {
protected:
    // Hangs a stitch record on the control point at the index and links it back to that point as
    // its owner. The backward half describes the stitching before the point in curve order, the
    // forward half the stitching after it.
    CGSeamParam* Stitch(CGPCurve* curve, int index, const CGStitchGroup& back, const CGStitchGroup& fwd) {
        CGPCtrlPoint* c = curve->GetCtrlPointByIndex(index);
        c->m_pStitch = new CGSeamParam();
        c->m_pStitch->m_pOwner = c;
        c->m_pStitch->m_backward = back;
        c->m_pStitch->m_forward = fwd;
        return c->m_pStitch;
    }
};

TEST_F(StitchReversal, ARunToTheNextRecordRunsBackFromIt) {
    CGBorder* border = AddRectangle(0);
    // A length of 0 means the run goes on to the next record, here from point 0 to point 3. The
    // two halves differ in the keep-ends flag, 1 at the start and 0 at the end, so the check on
    // the new forward half proves that it takes the settings of the old start.
    CGSeamParam* start = Stitch(border, 0, Half(0, 0, 0, 0, 0, 0), Half(1, 1, 4, 0, 100, 0));
    CGSeamParam* end = Stitch(border, 3, Half(1, 0, 4, 0, 100, 0), Half(0, 0, 0, 0, 0, 0));
    // Copied by value because ReverseCurve rewrites the records in place; pointers would show the
    // changed state.
    const CGSeamParam before0 = *start, before3 = *end;
    ReverseCurve(border);
    // The run now starts at the old end point and ends at the old start.
    EXPECT_EQ(end->m_forward, Half(1, 1, 4, 0, 100, 0));
    EXPECT_EQ(start->m_backward.m_bEnabled, 1);
    EXPECT_EQ(start->m_backward.m_nDistanceA, 100);
    EXPECT_EQ(start->m_backward.m_nLength, 0);
    EXPECT_EQ(start->m_forward.m_bEnabled, 0);
    EXPECT_EQ(end->m_backward.m_bEnabled, 0);
    ReverseCurve(border);
    EXPECT_EQ(start->m_forward, before0.m_forward);
    EXPECT_EQ(end->m_backward, before3.m_backward);
}

TEST_F(StitchReversal, HalvesWithALengthChangeSides) {
    // A half with a length of its own does not depend on another record, so it moves to the other
    // side of its point with all its values. The side it leaves keeps its settings but is switched
    // off with length 0: forward 50 and 3000 becomes backward 50 and 3000, leaving a disabled
    // forward half with 50 and 0.
    struct Case {
        const char* name;
        CGStitchGroup back, fwd;
        CGStitchGroup wantBack, wantFwd;
    };
    const CGStitchGroup off = Half(0, 0, 0, 0, 0, 0);
    const Case cases[] = {
        {"forward with a length becomes backward", off, Half(1, 0, 8, 0, 50, 3000), Half(1, 0, 8, 0, 50, 3000),
         Half(0, 0, 8, 0, 50, 0)},
        {"backward with a length becomes forward", Half(1, 0, 0, 2, 70, 2000), off, Half(0, 0, 0, 2, 70, 0),
         Half(1, 0, 0, 2, 70, 2000)},
        {"a half without a stitch type stays off", Half(1, 0, 3, 16, 10, 500), off, Half(0, 0, 3, 16, 10, 0), off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A border for each case keeps the record the only one on its curve, so no neighbour can
        // influence the result.
        CGBorder* border = AddRectangle(0);
        CGSeamParam* rec = Stitch(border, 2, c.back, c.fwd);
        ReverseCurve(border);
        EXPECT_EQ(rec->m_backward, c.wantBack);
        EXPECT_EQ(rec->m_forward, c.wantFwd);
    }
}

TEST_F(StitchReversal, TheOnlyRecordRunningToItselfStaysOn) {
    CGBorder* border = AddRectangle(0);
    // With length 0 and no other record, the run goes round the closed border back to its own
    // point. Reversed, it still starts and ends there, so the forward half stays as it was and no
    // backward half is switched on.
    CGSeamParam* rec = Stitch(border, 1, Half(0, 0, 0, 0, 0, 0), Half(1, 1, 2, 0, 40, 0));
    ReverseCurve(border);
    EXPECT_EQ(rec->m_forward, Half(1, 1, 2, 0, 40, 0));
    EXPECT_EQ(rec->m_backward.m_bEnabled, 0);
}

TEST(MirrorSeamItem, ClearedItemHoldsNothing) {
    CGPCtrlPoint point;
    CMirrorSeamItem item;
    item.ctrlPoint = item.endCtrlPoint = &point;
    item.straightType = item.valueE = item.signedLength = item.endExtend = 7;
    // The copy is taken before clearing to show that copying carries the pointers along. The point
    // is a local and is only referred to by the item.
    const CMirrorSeamItem copy = item;
    EXPECT_EQ(copy.endCtrlPoint, &point);
    item.Clear();
    EXPECT_EQ(item.ctrlPoint, nullptr);
    EXPECT_EQ(item.endCtrlPoint, nullptr);
    EXPECT_EQ(item.straightType + item.valueE + item.signedLength + item.endExtend, 0);
}

// ---- the piece -------------------------------------------------------------------------------

class PieceMirrorTest : public NotchPieceTest {};

TEST_F(PieceMirrorTest, PointsCurvesAndPieceDataTurnOnce) {
    // Six points reversed send index i to 5 - i, so the opening points at 1 and 2 land at 4 and 3.
    // Their types are exchanged as well, so that the first opening point still comes before the
    // second along the border.
    CGBorder* border = AddBorder({{0, 0}, {4000, 0, CPT_OPENING_FIRST}, {6000, 0, CPT_OPENING_SECOND}, {10000, 0},
                                  {10000, 5000}, {0, 5000}},
                                 0);
    CGPCtrlPoint* corner = border->GetCtrlPointByIndex(3);
    // Width before and width after are told apart by curve direction, so they must trade places:
    // 1000 and 0 become 0 and 1000, and a square corner at the end becomes one at the start.
    corner->m_pSeam = new CGSeamAllowance(corner, 1000, 0, SEAM_CORNER_SQUARE_AT_END, 0, nullptr);
    // A design line on two of the border's points: they move once, not twice.
    CGDPPoint* shared = PointOf(border, 0);
    auto* line = new CGDPLine(m_piece, 0, 1);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(shared, NODE_CORNER));
    nodes.AddTail(Node(PointOf(border, 4), NODE_CORNER));
    line->SetNodes(nodes);
    m_piece->AddCtrlPoint(line);
    // The axis refers to points, not positions, and its ends are exchanged: the old fourth point,
    // now at index 2, becomes the first end.
    m_piece->SetSymmetryAxis(PointOf(border, 0), PointOf(border, 3));
    m_piece->m_nPositioning = 5;
    std::vector<CPoint> before;
    for (int i = 0; i < 6; ++i) before.push_back(PointOf(border, i)->GetPos(2));

    // A reflection alone would make the border run round the other way. Reversing the point order
    // as well restores its winding, which is why everything that depends on direction has to turn
    // along with it.
    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);

    // Reversed: the old last point comes first.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PointOf(border, 5 - i)->GetPos(2), Reflected(before[i])) << i;
    EXPECT_EQ(border->GetCtrlPointByIndex(3)->m_nType, CPT_OPENING_FIRST);  // was the second
    EXPECT_EQ(border->GetCtrlPointByIndex(4)->m_nType, CPT_OPENING_SECOND);
    EXPECT_EQ(corner->m_pSeam->m_nWidthBefore, 0);
    EXPECT_EQ(corner->m_pSeam->m_nWidthAfter, 1000);
    EXPECT_EQ(corner->m_pSeam->m_nCornerType, SEAM_CORNER_SQUARE_AT_START);
    CGDPPoint *axisA = nullptr, *axisB = nullptr;
    m_piece->GetSymmetryAxis(&axisA, &axisB);
    EXPECT_EQ(axisA, PointOf(border, 2));  // the old fourth point
    EXPECT_EQ(m_piece->m_nPositioning, 6);
    EXPECT_EQ(m_piece->m_nSpareNumber, 1);

    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
    EXPECT_EQ(m_piece->m_nPositioning, 5);
    EXPECT_EQ(m_piece->m_nSpareNumber, 0);
    EXPECT_EQ(shared->GetPos(2), before[0]);
}

TEST_F(PieceMirrorTest, AboutPointsEachSizeTurnsAboutItsOwnAxis) {
    CGBorder* border = AddRectangle(0);
    CGDPPoint* a = PointOf(border, 1);
    CGDPPoint* b = PointOf(border, 4);
    // The axis differs per size, from (1000, 0) to (10000, 5000) in size 0 and from (1400, 0) to
    // (9400, 5000) in size 2, so using one size's axis for the others would fail.
    for (int s = 0; s < 3; ++s) {
        a->SetPos(s, 1000 + 200 * s, 0);
        b->SetPos(s, 10000 - 300 * s, 5000);
    }
    CGDPPoint* inside = AddPiecePoint(m_piece, 3000, 2500);
    std::vector<CPoint> want, aBefore, bBefore;
    for (int s = 0; s < 3; ++s) {
        CPoint r;
        // The wanted positions have to be taken before the mirror, because it overwrites the
        // inside point in every size. The two axis points lie on their own axis and must not move.
        MirrorPoint2P(inside->GetPos(s), a->GetPos(s), b->GetPos(s), r);
        want.push_back(r);
        aBefore.push_back(a->GetPos(s));
        bBefore.push_back(b->GetPos(s));
    }
    CGPCtrlPoint* first = border->GetCtrlPointByIndex(0);
    CPieceMirror().MirrorPatternAboutPoints(m_piece, a, b);
    for (int s = 0; s < 3; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        EXPECT_EQ(inside->GetPos(s), want[i]) << s;
        EXPECT_EQ(a->GetPos(s), aBefore[i]);
        EXPECT_EQ(b->GetPos(s), bBefore[i]);
    }
    // The same object is found at the other end, so control points are reordered rather than
    // recreated and pointers to them stay valid.
    EXPECT_EQ(border->GetCtrlPointByIndex(5), first);
    EXPECT_EQ(m_piece->m_nSpareNumber, 1);
}

TEST_F(PieceMirrorTest, DesignLinesShareTheirPointsAndChangeDecorationSide) {
    CGDPPoint* a = AddGradedPoint(m_style.get(), 1000, 100, 0);
    CGDPPoint* shared = AddGradedPoint(m_style.get(), 2000, 100, 1000);
    CGDPPoint* c = AddGradedPoint(m_style.get(), 3000, 100, 0);
    CGDPLine* first = AddCornerLine(m_style.get(), {a, shared});
    CGDPLine* second = AddCornerLine(m_style.get(), {shared, c});
    first->SetDecoration(1, 2, 300, 500);
    second->SetDecoration(1, 4, 300, 500);
    const CPoint sharedBefore = shared->GetPos(1);
    // One mirror serves both lines on purpose: it remembers that the shared point has been moved.
    // With a separate mirror for each line the point would be reflected twice and end where it
    // began.
    CPieceMirror mirror;
    mirror.MirrorDesignLine(first, kAxisS, kAxisE);
    mirror.MirrorDesignLine(second, kAxisS, kAxisE);
    EXPECT_EQ(shared->GetPos(1), Reflected(sharedBefore));  // once, not twice
    int style = 0, variant = 0, height = 0, step = 0;
    first->GetDecoration(&style, &variant, &height, &step);
    EXPECT_EQ(variant, 4);
    second->GetDecoration(&style, &variant, &height, &step);
    EXPECT_EQ(variant, 2);
    // One size alone moves that size, even for a point mirrored before.
    const CPoint other = c->GetPos(2);
    // Naming a size bypasses that memory. In size 0 the point goes from 3000 to 7000 with its line
    // and back to 3000 here.
    mirror.MirrorDesignPoint(c, kAxisS, kAxisE, 0);
    EXPECT_EQ(c->GetPos(2), other);
    EXPECT_EQ(c->GetPos(0), CPoint(3000, 0));  // reflected twice in size 0
}

TEST_F(PieceMirrorTest, FoldSidesChangePlaces) {
    // Sides 1 and 2 trade places, as do 5 and 6, while 0 and 4 stay. Side 3 has no partner in this
    // table: it becomes 2, which a further mirror would turn into 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 1}, {5, 6}, {6, 5}, {4, 4}, {3, 2}};
    for (auto [side, want] : cases) {
        m_piece->m_nPositioning = side;
        CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
        EXPECT_EQ(m_piece->m_nPositioning, want) << side;
    }
}

TEST_F(PieceMirrorTest, NotchesStandAtTheReflectionsOfTheirPoints) {
    CGBorder* border = AddRectangle(0);
    CGDPPoint* a = PointOf(border, 0);
    CGDPPoint* b = PointOf(border, 3);
    std::vector<CGNotch*> notches = {
        AddNotch(new CGNotch(m_piece, border, a, 1500, 1, 0), NOTCH_I, 500, 300, 15.0),
        AddNotch(new CGNotch(m_piece, border, a, -1500, 1, 0), NOTCH_I, 500, 300, 15.0),
    };
    // The ratios cover zero, a value close to zero, the middle and a negative one, since the sign
    // tells on which side of the point the notch is sought.
    for (double ratio : {0.0, 0.005, 0.5, -0.25})
        notches.push_back(AddNotch(new CGNotch(m_piece, border, a, b, ratio, 1, 0)));
    CGNotch* atPoint = AddNotch(new CGNotch(m_piece, border, 0, PointOf(border, 4)));
    std::vector<std::vector<CPoint>> before;
    for (CGNotch* n : notches) {
        std::vector<CPoint> at;
        // Located before the mirror, because both the curve and the notch values change with it.
        for (int s = 0; s < 3; ++s) at.push_back(Reflected(n->LocateOnCurve(s)));
        before.push_back(at);
    }
    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
    for (std::size_t i = 0; i < notches.size(); ++i)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(notches[i]->LocateOnCurve(s), before[i][static_cast<std::size_t>(s)]) << i;
    CNotchPlacement p;
    notches[0]->GetPlacement(&p);
    // The curve now runs the other way, so 1500 forward from the point has become 1500 backward in
    // each size, and the notch angle changes sign too.
    EXPECT_EQ(p.distances, std::vector<int>(3, -1500));
    EXPECT_EQ(notches[0]->GetNotchAttributes().angle, -15.0);
    notches[2]->GetPlacement(&p);
    EXPECT_EQ(p.ratios, std::vector<double>(3, -DBL_MIN));
    atPoint->GetPlacement(&p);
    EXPECT_EQ(p.backEdge, 1);
}

// Negating zero would give a value that compares equal to zero and so loses the direction; the
// tiny negative number keeps it. Zero mirrored twice therefore ends as DBL_MIN, not as exactly
// 0.0.
TEST(MirroredNotchRatio, ZeroTakesTheSmallestNegative) {
    EXPECT_EQ(MirroredNotchRatio(0.0), -DBL_MIN);
    EXPECT_EQ(MirroredNotchRatio(0.005), -0.005);
    EXPECT_EQ(MirroredNotchRatio(-0.5), 0.5);
    EXPECT_EQ(MirroredNotchRatio(-DBL_MIN), DBL_MIN);
}

TEST_F(PieceMirrorTest, TextStartsAtTheReflectedHeightCorner) {
    AddRectangle(0);
    CGDPPoint* anchor = AddPiecePoint(m_piece, 2000, 1000);
    LOGFONT font{};
    font.lfHeight = 500;
    font.lfWidth = 250;
    font.lfEscapement = 300;
    auto* text = CGPatternText::CGPatternTextFromParams(m_piece, anchor, font, "FRONT");
    m_piece->AddPrimitive(text);
    m_piece->AddToSize(-1, text);
    std::vector<CPoint> corners;
    for (int s = 0; s < 3; ++s) {
        CPoint c0, c1, c2, c3;
        text->GetTextCorners(s, &c0, &c1, &c2, &c3);
        // The letters themselves are not mirrored, so text that starts at the reflected anchor
        // would rise to the wrong side of its baseline. Starting from the reflected corner at the
        // other end of the height makes it cover the reflected box. The corners must be read
        // before the anchor moves.
        corners.push_back(c1);
    }
    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(anchor->GetPos(s), Reflected(corners[static_cast<std::size_t>(s)])) << s;
    CGDPPoint* kept = nullptr;
    std::vector<std::string> texts;
    LOGFONT after{};
    text->GetTextAttributes(&kept, &texts, &after);
    EXPECT_EQ(kept, anchor);
    EXPECT_EQ(texts, std::vector<std::string>(3, "FRONT"));
    // The escapement is held in tenths of a degree, so 300 turns into 1800 - 300.
    EXPECT_EQ(after.lfEscapement, 1500);  // 180 - 30 degrees
}

// ---- darts, pleats and buttonholes -----------------------------------------------------------

class PieceMirrorItems : public DartPleatTest {};

int PunchOf(const CGBorderDart* dart) {
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    return command;
}

TEST_F(PieceMirrorItems, VDartLegsAndPunchChangePlaces) {
    // The dart line may be drawn in either direction, and the mirror has to attach the new leg
    // start at the leg's end of it without turning the line round.
    for (bool apexFirst : {false, true}) {
        SCOPED_TRACE(apexFirst ? "line from the apex" : "line from the leg");
        CGBorder* border = Square();
        CGVDart* dart = VDart(border, CPoint(4000, 0), CPoint(6000, 0), CPoint(5000, 3000), 0, apexFirst);
        dart->SetPunch(1, 300);
        CVDartParams before;
        dart->GetParams(&before);
        CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
        CVDartParams after;
        dart->GetParams(&after);
        EXPECT_EQ(after.legStart, before.legEnd);
        EXPECT_EQ(after.legEnd, before.legStart);
        // The dart is symmetric about the axis, so only the roles change: the old leg end at 6000
        // lands at 4000 and becomes the leg start.
        EXPECT_EQ(after.legStart->GetPos(1), CPoint(4000, 0));  // the old leg end, reflected
        EXPECT_EQ(after.apex->GetPos(1), CPoint(5000, 3000));
        CGDCtrlPointList nodes;
        after.dartLine->GetNodes(&nodes);
        EXPECT_EQ((apexFirst ? nodes.GetTail() : nodes.GetHead())->m_pPoint, after.legStart);
        EXPECT_EQ((apexFirst ? nodes.GetHead() : nodes.GetTail())->m_pPoint, after.apex);
        EXPECT_EQ(PunchOf(dart), 2);
    }
}

TEST_F(PieceMirrorItems, TaperedDartSymmetricAboutTheAxisLooksTheSame) {
    CGBorder* border = Square();
    CGTaperedDart* dart = TaperedDart(border, CPoint(4000, 0), CPoint(6000, 0), CPoint(4500, 2000), CPoint(5000, 4000));
    dart->SetPunch(2, 300);
    CTaperedDartParams before;
    dart->GetParams(&before);
    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
    CTaperedDartParams after;
    dart->GetParams(&after);
    EXPECT_EQ(after.mouthStart, before.mouthEnd);
    for (int s = 0; s < Sizes(); ++s) {
        EXPECT_EQ(after.mouthStart->GetPos(s), CPoint(4000, 0));
        // The reflection alone would take the waist point to 5500. It belongs beside the mouth
        // start, which is at 4000 again after the exchange, so it is also moved across the middle
        // line x = 5000 and returns to 4500.
        EXPECT_EQ(after.waistPoint->GetPos(s), CPoint(4500, 2000));  // back across the dart's middle
    }
    CGDCtrlPointList nodes;
    after.upperLine->GetNodes(&nodes);
    EXPECT_EQ(nodes.GetHead()->m_pPoint, after.mouthStart);
    EXPECT_EQ(PunchOf(dart), 1);
}

TEST_F(PieceMirrorItems, PleatSidesChangePlacesAndAKnifeFoldsTheOtherWay) {
    CGBorder* border = Square();
    auto* knife = Pleat<CGKnifePleat>(border, nullptr, CPoint(3000, 0), CPoint(3000, 4000), CPoint(4000, 0),
                                      CPoint(4000, 4000), 0);
    auto* box = Pleat<CGBoxPleat>(border, nullptr, CPoint(6000, 0), CPoint(6000, 4000), CPoint(7000, 0),
                                  CPoint(7000, 4000), 0);
    CPleatParams k0, b0;
    knife->GetParams(&k0);
    box->GetParams(&b0);
    CPieceMirror().MirrorPattern(m_piece, kAxisS, kAxisE);
    CPleatParams k1, b1;
    knife->GetParams(&k1);
    box->GetParams(&b1);
    // The two lines trade places by exchanging point pointers, in both kinds of pleat. The fold
    // direction changes only for the knife pleat; the box pleat keeps 0.
    EXPECT_EQ(k1.lineStart1, k0.lineStart2);
    EXPECT_EQ(k1.lineEnd2, k0.lineEnd1);
    EXPECT_EQ(k1.foldToOtherSide, 1);
    EXPECT_EQ(b1.lineStart1, b0.lineStart2);
    EXPECT_EQ(b1.foldToOtherSide, 0);
}

TEST_F(PieceMirrorItems, ButtonholeAnglesTurnAsAReflection) {
    Square();
    struct Case {
        const char* name;
        CPoint s, e;
        double angle, want;
    };
    // A reflection about an axis at angle t turns an angle a into 2t - a: 180 - 30 = 150 for the
    // vertical axis, 0 - 30 = -30 for the horizontal one and 90 - 30 = 60 for the diagonal. The
    // result is not brought into a positive range.
    const Case cases[] = {
        {"vertical axis", kAxisS, kAxisE, 30.0, 150.0},
        {"horizontal axis", CPoint(0, 2000), CPoint(10000, 2000), 30.0, -30.0},
        {"diagonal axis", CPoint(0, 0), CPoint(1000, 1000), 30.0, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hole = Add(new CGButtonHole(m_piece, Pt(2000, 2000), CGButtonHoleAttr(0, c.angle, 2000, 300, 0, 0, 0)));
        CPieceMirror().MirrorPattern(m_piece, c.s, c.e);
        EXPECT_NEAR(hole->GetAttributes().m_dAngle, c.want, 1e-9);
    }
}

// ---- quilting -------------------------------------------------------------------------------

class PieceMirrorQuilt : public QuiltTest {};

// Flattens the lines of one size into a plain list of points; where one line ends and the next
// begins is lost.
std::vector<CPoint> QuiltPoints(CGQuiltLines* q, int size) {
    CGPolyPartList lines;
    q->GetLines(size, &lines);
    std::vector<CPoint> out;
    for (const CGPolyPart& part : lines)
        for (const CPoint& p : part.m_points) out.push_back(p);
    return out;
}

TEST_F(PieceMirrorQuilt, LinesAreTheReflectionsOfTheOldOnes) {
    for (int crossing : {0, 1}) {
        SCOPED_TRACE(crossing ? "crossing" : "one family");
        CQuiltParams v = Plain();
        v.crossing = crossing;
        // Neither angle is its own reflection (30 becomes 150 and 70 becomes 110), so lines left
        // at their old angles would not match the wanted points.
        v.directionAngle = 30.0;
        v.crossingAngle = 70.0;
        CGQuiltLines* quilt = AddQuilt(v);
        // The rectangle is symmetric about x = 10000 in the first two sizes.
        std::vector<CPoint> want = QuiltPoints(quilt, 0);
        for (CPoint& p : want) p.x = 20000 - p.x;
        // Without this check an empty quilt would pass, as the loop over the wanted points would
        // have nothing to compare.
        ASSERT_FALSE(want.empty());
        CPieceMirror().MirrorPattern(m_piece, CPoint(10000, 0), CPoint(10000, 10000));
        const std::vector<CPoint> got = QuiltPoints(quilt, 0);
        ASSERT_EQ(got.size(), want.size());
        // The mirror may change the order of the lines, so each wanted point is sought anywhere in
        // the result, within 2 units in x and y to allow for rounding.
        for (const CPoint& w : want)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](CPoint g) { return std::abs(g.x - w.x) <= 2 && std::abs(g.y - w.y) <= 2; }))
                << w.x << "," << w.y;
        CQuiltParams after;
        CGCurveRangeList ranges;
        quilt->GetParams(&after, &ranges);
        EXPECT_EQ(ranges.front()->m_pStart, m_corners[0]);  // the last range, turned
        EXPECT_EQ(ranges.front()->m_pEnd, m_corners[3]);
        // Mirrors back so that the next pass starts from the original border, on which the corner
        // checks above depend.
        CPieceMirror().MirrorPattern(m_piece, CPoint(10000, 0), CPoint(10000, 10000));
    }
}

}  // namespace
