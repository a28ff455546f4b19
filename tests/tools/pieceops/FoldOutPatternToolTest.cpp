// The fold-out tool on a placed rectangle of three sizes whose right side,
// the axis, moves out a size: the part between an assistant line and the
// axis mirrored out over it in every size about that size's axis, the ways
// the axis and the line may be given, the reach of the line's ends, and the
// refusals and ways out that leave the bytes and undo list alone.
#include "PieceBytesFixture.h"
#include "AnswerReporter.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/FoldOutPattern.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class FoldOutPatternTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_FOLD_OUT_PATTERN] = &m_tool;
        m_tool.Activate();
    }
    // 100 x 50 mm, its right side 5 mm further out a size.
    void Rect(std::vector<CShapePoint> extraRight = {}) {
        std::vector<CShapePoint> specs = {{{0, 0}}, {{10000, 0}, CPT_CORNER, 500}};
        specs.insert(specs.end(), extraRight.begin(), extraRight.end());
        specs.push_back({{10000, 5000}, CPT_CORNER, 500});
        specs.push_back({{0, 5000}});
        m_piece = AddShapedPiece(specs);
    }
    // The rectangle with its bottom, and its top when asked, bowed out
    // through a curve point 4 mm off at the middle.
    void CurvedRect(bool curvedTop) {
        std::vector<CShapePoint> specs = {{{0, 0}},
                                          {{5000, -400}, CPT_CURVE},
                                          {{10000, 0}, CPT_CORNER, 500},
                                          {{10000, 5000}, CPT_CORNER, 500}};
        if (curvedTop) specs.push_back({{5000, 5400}, CPT_CURVE});
        specs.push_back({{0, 5000}});
        m_piece = AddShapedPiece(specs);
    }
    void ClickAt(CPoint at) {
        const CPoint px = m_piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    CGPattern* PieceNow() const {
        POSITION pos = m_style->GetFirstPatternPosition();
        return m_style->GetNextPattern(pos);
    }
    CGPCurve* Border() const {
        CGPPrimitive* found = nullptr;
        PieceNow()->FindInSize(1, PK_BORDER, &found);
        return dynamic_cast<CGPCurve*>(found);
    }
    double Area(int size) const {
        CPointList outline;
        Border()->GetPolyline(size, &outline);
        return std::fabs(PolygonSignedArea(outline));
    }
    std::vector<CPoint> Corners(int size) const {
        std::vector<CPoint> out;
        for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;)
            out.push_back(Border()->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
        return out;
    }
    static double Axis(int size) { return 10000.0 + 500 * (size - 1); }
    // A handle point of the piece, 5 mm further out a size as the axis is.
    CGDPPoint* Handle(CPoint at) const {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + 500 * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    // The border point at the position in the middle size.
    const CGPCtrlPoint* CtrlPointAt(CPoint at) const {
        for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
            if (cp->m_pPoint->GetPos(1) == at) return cp;
        }
        return nullptr;
    }
    // The farthest any of the points lies from the polyline.
    static double FarthestFrom(const CPointList& points, const CPointList& polyline) {
        double worst = 0.0;
        for (const CPoint& p : points) {
            CPoint foot;
            double d = 0.0;
            if (!NearestPointOnPolyline(polyline, p, foot, d)) return 1e9;
            worst = std::max(worst, d);
        }
        return worst;
    }

    CTFoldOutPattern m_tool;
    CGPattern* m_piece = nullptr;
};

// The axis by its stretch or by its two points in either order, the line
// either way round: the part right of the line is mirrored out over each
// size's own axis in one entry; the axis stays as a line, the picked line
// stays with line type 1 and the border runs out and back round the copy.
TEST_F(FoldOutPatternTool, EachWayOfGivingAxisAndLineFoldsTheSame) {
    struct Case {
        const char* name;
        std::vector<CPoint> axisClicks;
        bool lineDown;
    };
    const Case cases[] = {
        {"stretch, line up", {{10000, 2500}}, false},
        {"points bottom first, line down", {{10000, 0}, {10000, 5000}}, true},
        {"points top first, line up", {{10000, 5000}, {10000, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect();
        CGAssistantCurve* curve = c.lineDown ? AddPieceLine(m_piece, {{{6000, 5000}}, {{6000, 0}}})
                                             : AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
        AddPieceMark(m_piece, {8000, 2500});
        const std::vector<BYTE> before = Bytes();
        for (CPoint at : c.axisClicks) ClickAt(at);
        ASSERT_EQ(m_tool.m_nStep, 2);
        ClickAt({6000, 2500});
        EXPECT_EQ(m_tool.m_nStep, 0);
        for (int s = 0; s < 3; ++s) {
            EXPECT_NEAR(Area(s), (2 * Axis(s) - 6000) * 5000, 2e4) << "size " << s;
            const std::vector<CPoint> corners = Corners(s);
            ASSERT_EQ(corners.size(), 6u) << "size " << s;
            const int axis = static_cast<int>(Axis(s)), out = 2 * axis - 6000;
            const std::vector<CPoint> expected = {{0, 0},      {axis, 0},    {out, 0},
                                                  {out, 5000}, {axis, 5000}, {0, 5000}};
            for (std::size_t i = 0; i < corners.size(); ++i)
                EXPECT_LE(PointDistance(corners[i], expected[i]), 2) << "size " << s << " point " << i;
        }
        const std::vector<CGAssistantCurve*> lines = Primitives<CGAssistantCurve>(PieceNow());
        ASSERT_EQ(lines.size(), 2u);
        CGAssistantCurve* kept = curve;
        EXPECT_EQ(kept->GetLine()->GetLineType(), 1);
        CGAssistantCurve* axis = lines[0] == kept ? lines[1] : lines[0];
        std::vector<CPoint> ends = Positions(axis->GetLine(), 1);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends.front().x, 10000);
        EXPECT_EQ(ends.back().x, 10000);
        // Inner items are not copied.
        EXPECT_EQ(Primitives<CGPointMark>(PieceNow()).size(), 1u);
        CheckModelInEverySize();
        ExpectOneEntryOf(before);
    }
}

// A gap of up to 10 mm is closed along the line's direction; a longer gap or
// an overshoot of 10 mm or more is not picked.
TEST_F(FoldOutPatternTool, TheLineMustReachTheBorderWithin10mm) {
    struct Case {
        const char* name;
        CPoint from, to;
        bool folds;
    };
    const Case cases[] = {
        {"8 mm short", {6000, 800}, {6000, 5000}, true},
        {"12 mm short", {6000, 1200}, {6000, 5000}, false},
        {"8 mm over", {6000, -800}, {6000, 5000}, true},
        {"12 mm over", {6000, -1200}, {6000, 5000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect();
        AddPieceLine(m_piece, {{c.from}, {c.to}});
        const std::vector<BYTE> before = Bytes();
        ClickAt({10000, 2500});
        ClickAt({6000, 3000});
        if (c.folds) {
            EXPECT_NEAR(Area(1), (2 * Axis(1) - 6000) * 5000, 2e4);
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        } else {
            EXPECT_EQ(m_tool.m_nStep, 2);
            ExpectUntouched(before);
        }
    }
}

// A border part under 1 mm beside the axis, or a line with an end on the axis
// (neither way round the border holds the whole axis), changes nothing: the
// pushed entry goes again.
TEST_F(FoldOutPatternTool, AFoldThatFailsLeavesTheBytes) {
    struct Case {
        const char* name;
        CPoint from, to;
    };
    const Case cases[] = {
        {"part under 1 mm", {9950, 0}, {6000, 5000}},
        {"an end on the axis", {10000, 1000}, {6000, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect();
        AddPieceLine(m_piece, {{c.from}, {c.to}});
        const std::vector<BYTE> before = Bytes();
        ClickAt({10000, 2500});
        ClickAt({(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2});
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// A stretch of more than two points is refused with its message; a dart on
// the axis goes, its leg points with it, and so does a notch on the axis,
// while one on another edge stays.
TEST_F(FoldOutPatternTool, AxisStretchesAndTheirDarts) {
    // The rectangle with a V dart from 20 to 30 mm up its right side, and the line.
    auto dartOnTheRight = [this] {
        Rect({{{10000, 2000}, CPT_OPENING_FIRST, 500}, {{10000, 3000}, CPT_OPENING_SECOND, 500}});
        CGPCurve* border = Border();
        auto* apex = new CGDPPoint(m_piece, 0, 1);
        apex->SetPos(-1, 9000, 2500);
        m_piece->AddCtrlPoint(apex);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(CVDartParams{border, border->GetCtrlPointByIndex(2)->m_pPoint,
                                     border->GetCtrlPointByIndex(3)->m_pPoint, apex, nullptr, 0});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
        m_piece->RebuildLinks();
        AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
    };
    Rect({{{10000, 2500}, CPT_STRAIGHT, 500}});
    AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
    const std::vector<BYTE> before = Bytes();
    {
        CAnswerReporter ok(IDOK);
        ClickAt({10000, 1200});
        EXPECT_EQ(ok.m_nAsked, 1);
    }
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before);

    TearDown();
    SetUp();
    dartOnTheRight();
    CGPCurve* border = Border();
    auto* onAxis = new CGNotch(m_piece, border, border->GetCtrlPointByIndex(1)->m_pPoint, 1500, 1, 0);
    auto* onBottom = new CGNotch(m_piece, border, border->GetCtrlPointByIndex(0)->m_pPoint, 3000, 1, 0);
    for (CGNotch* notch : {onAxis, onBottom}) {
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
    }
    ClickAt({10000, 0});
    ClickAt({10000, 5000});
    ClickAt({6000, 2500});
    EXPECT_TRUE(Primitives<CGVDart>(PieceNow()).empty());
    const std::vector<CGNotch*> notches = Primitives<CGNotch>(PieceNow());
    ASSERT_EQ(notches.size(), 1u);
    EXPECT_EQ(notches[0], onBottom);
    for (CPoint p : Corners(1)) EXPECT_FALSE(p.x == 10000 && p.y > 0 && p.y < 5000) << p.y;

    // The axis is the dart's mouth, its two legs the axis ends: the dart goes
    // too, its legs left as plain corners.
    TearDown();
    SetUp();
    dartOnTheRight();
    ClickAt({10000, 2000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickAt({10000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickAt({6000, 2500});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(Primitives<CGVDart>(PieceNow()).empty());
    for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
        EXPECT_EQ(cp->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND), 0) << cp->m_pPoint->GetPos(1).y;
    }
    EXPECT_GT(Area(1), 10000.0 * 5000.0) << "folded out";
    CheckModelInEverySize();
}

// With a seam allowance the mirrored ends carry the axis ends' records and
// the axis ends keep one width on both sides.
TEST_F(FoldOutPatternTool, SeamRecordsFollowTheMirroredEnds) {
    Rect();
    CGPCurve* border = Border();
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), 1000, 1000, 1, 0, nullptr));
    border->GetCtrlPointByIndex(1)->m_pSeam = new CGSeamAllowance(border->GetCtrlPointByIndex(1), 1000, 2000, 1, 0, nullptr);
    border->SetModified(-1);
    AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
    ClickAt({10000, 2500});
    ClickAt({6000, 2500});
    ASSERT_EQ(Corners(1).size(), 6u);
    CGPCurve* folded = Border();
    // The axis start keeps its width before it on both sides.
    CGPCtrlPoint* axisStart = folded->GetCtrlPointByIndex(1);
    ASSERT_NE(axisStart->m_pSeam, nullptr);
    EXPECT_EQ(axisStart->m_pSeam->m_nWidthAfter, axisStart->m_pSeam->m_nWidthBefore);
    // The mirrored bottom corner carries the axis start's former record.
    CGPCtrlPoint* mirrored = folded->GetCtrlPointByIndex(2);
    EXPECT_EQ(mirrored->m_pPoint->GetPos(1), CPoint(14000, 0));
    ASSERT_NE(mirrored->m_pSeam, nullptr);
    EXPECT_EQ(mirrored->m_pSeam->m_nWidthAfter, 2000);
    CheckModelInEverySize();
}

// A curved axis (corner, curve point, corner) drawn with a handle leaving its
// first point and one arriving at its last stays in the piece as a line that
// runs where the stretch ran, natural curve points included; the picked
// line's node words go into the border with its mirrored nodes.
TEST_F(FoldOutPatternTool, TheFormerAxisRunsWhereTheStretchRan) {
    struct Case {
        const char* name;
        int midType;
        bool handles;
    };
    const Case cases[] = {
        {"curve point, handles at both ends", CPT_CURVE, true},
        {"natural curve point", CPT_FREE_CURVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect({{{10800, 2500}, c.midType, 500}});
        CGPCurve* border = Border();
        // The handles on the far side of the ends point elsewhere: they must
        // not shape the line.
        if (c.handles) {
            CGPCtrlPoint *a = border->GetCtrlPointByIndex(1), *b = border->GetCtrlPointByIndex(3);
            a->m_pStartTangent = Handle({11500, 0});
            a->m_pEndTangent = Handle({10000, 3000});
            b->m_pEndTangent = Handle({11500, 5000});
            b->m_pStartTangent = Handle({10000, 2000});
        }
        border->SetModified(-1);
        m_piece->RebuildLinks();
        std::vector<CPointList> stretch(3);
        for (int s = 0; s < 3; ++s) {
            CPointList outline;
            Border()->GetPolyline(s, &outline);
            const CPoint a(static_cast<int>(Axis(s)), 0), b(static_cast<int>(Axis(s)), 5000);
            bool on = false;
            for (const CPoint& p : outline) {
                on = on || p == a;
                if (on) stretch[s].AddTail(p);
                if (on && p == b) break;
            }
            ASSERT_EQ(stretch[s].GetTail(), b) << "size " << s;
        }
        CGAssistantCurve* curve = AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 2500}}, {{6000, 5000}}});
        CGDCtrlPointList picked;
        curve->GetLine()->GetNodes(&picked);
        picked.GetAt(picked.FindIndex(1))->m_nSectionMode = 3;
        ClickAt({10000, 0});
        ClickAt({10000, 5000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        ClickAt({6000, 1200});
        ASSERT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        const std::vector<CGAssistantCurve*> lines = Primitives<CGAssistantCurve>(PieceNow());
        ASSERT_EQ(lines.size(), 2u);
        CGAssistantCurve* axis = lines[0] == curve ? lines[1] : lines[0];
        CGDCtrlPointList nodes;
        axis->GetLine()->GetNodes(&nodes);
        ASSERT_EQ(nodes.GetCount(), 3);
        EXPECT_EQ(nodes.GetAt(nodes.FindIndex(1))->m_nType, c.midType == CPT_FREE_CURVE ? NODE_CURVE_NATURAL : NODE_CURVE);
        for (int s = 0; s < 3; ++s) {
            CPointList now;
            axis->GetLine()->BuildSizePolyline(s, &now);
            ASSERT_GE(now.GetCount(), 3) << "size " << s;
            EXPECT_LE(std::max(FarthestFrom(now, stretch[s]), FarthestFrom(stretch[s], now)), 3.0) << "size " << s;
        }
        int carried = 0;
        for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
            if (PointDistance(cp->m_pPoint->GetPos(1), CPoint(14000, 2500)) <= 2) {
                ++carried;
                EXPECT_EQ(cp->m_nFlagB, 3);
            } else {
                EXPECT_EQ(cp->m_nFlagB, 0) << cp->m_pPoint->GetPos(1).x << "," << cp->m_pPoint->GetPos(1).y;
            }
        }
        EXPECT_EQ(carried, 1);
        CheckModelInEverySize();
    }
}

// Bottom and top curved to the axis ends, drawn with a handle arriving at
// the first end and one leaving the second: the mirrored parts leave and
// reach the axis ends by the mirrors of those handles (points of their own,
// in every size about that size's axis), not by the handles the axis was
// drawn with, and so run as the mirrors of the parts they copy.
TEST_F(FoldOutPatternTool, TheMirroredPartsMeetTheAxisByTheBordersHandles) {
    CurvedRect(true);
    CGPCurve* border = Border();
    CGPCtrlPoint *a = border->GetCtrlPointByIndex(2), *b = border->GetCtrlPointByIndex(3);
    const std::vector<CGDPPoint*> own = {a->m_pEndTangent = Handle({11000, 300}),
                                         a->m_pStartTangent = Handle({11000, 1500}),
                                         b->m_pStartTangent = Handle({11000, 4700}),
                                         b->m_pEndTangent = Handle({11000, 3500})};
    border->SetModified(-1);
    m_piece->RebuildLinks();
    // The bottom and the top from their curve points to the axis, mirrored
    // about each size's axis.
    std::vector<CPointList> bottom(3), top(3);
    for (int s = 0; s < 3; ++s) {
        CPointList outline;
        Border()->GetPolyline(s, &outline);
        const int axis = static_cast<int>(Axis(s));
        for (const CPoint& p : outline) {
            if (p.x < 5000) continue;
            if (p.y <= 0) bottom[s].AddTail(CPoint(2 * axis - p.x, p.y));
            if (p.y >= 5000) top[s].AddTail(CPoint(2 * axis - p.x, p.y));
        }
        ASSERT_GE(bottom[s].GetCount(), 3) << "size " << s;
        ASSERT_GE(top[s].GetCount(), 3) << "size " << s;
    }
    AddPieceLine(m_piece, {{{6000, -500}}, {{6000, 5500}}});
    ClickAt({10000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickAt({6000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const CGPCtrlPoint *foldedA = CtrlPointAt({10000, 0}), *foldedB = CtrlPointAt({10000, 5000});
    ASSERT_NE(foldedA, nullptr);
    ASSERT_NE(foldedB, nullptr);
    EXPECT_EQ(Corners(1).size(), 12u) << "the piece keeps its own half";
    const CGDPPoint* fromA = foldedA->m_pStartTangent;
    const CGDPPoint* intoB = foldedB->m_pEndTangent;
    ASSERT_NE(fromA, nullptr);
    ASSERT_NE(intoB, nullptr);
    for (const CGDPPoint* p : own) {
        EXPECT_NE(fromA, p);
        EXPECT_NE(intoB, p);
    }
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const int grow = 500 * (s - 1);
        EXPECT_LE(PointDistance(fromA->GetPos(s), CPoint(9000 + grow, 300)), 1);
        EXPECT_LE(PointDistance(intoB->GetPos(s), CPoint(9000 + grow, 4700)), 1);
        // The mirrored parts run where the mirrors of the parts ran.
        CPointList outline, lower, upper;
        Border()->GetPolyline(s, &outline);
        for (const CPoint& p : outline)
            if (p.x > Axis(s) + 1) (p.y < 2500 ? lower : upper).AddTail(p);
        EXPECT_GE(lower.GetCount(), 3);
        EXPECT_GE(upper.GetCount(), 3);
        EXPECT_LE(FarthestFrom(lower, bottom[s]), 20.0);
        EXPECT_LE(FarthestFrom(upper, top[s]), 20.0);
    }
    CheckModelInEverySize();
}

// A curved part too short for its key points to be fitted (the line starts
// between the last two samples of the curve before the axis) is copied as a
// polygon through its points: the mirrored sample goes into the border as a
// straight point, not a curve point.
TEST_F(FoldOutPatternTool, APartTooShortToFitIsCopiedAsAPolygon) {
    CurvedRect(false);
    CPointList outline;
    Border()->GetPolyline(1, &outline);
    std::vector<CPoint> bottom;
    for (const CPoint& p : outline) {
        if (p.y <= 0 && p.x > 5000) bottom.push_back(p);
        if (p == CPoint(10000, 0)) break;
    }
    ASSERT_GE(bottom.size(), 3u);
    ASSERT_EQ(bottom.back(), CPoint(10000, 0));
    const CPoint sample = bottom[bottom.size() - 2], before = bottom[bottom.size() - 3];
    const int x = (sample.x + before.x) / 2;
    AddPieceLine(m_piece, {{{x, std::max(sample.y, before.y) + 100}}, {{x, 5000}}});
    ClickAt({10000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickAt({x, 2500});
    ASSERT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const CPoint mirrored(20000 - sample.x, sample.y);
    int found = 0;
    for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
        const CPoint at = cp->m_pPoint->GetPos(1);
        if (at.x <= 10000 || at.y >= 2500) continue;
        if (PointDistance(at, mirrored) <= 2) {
            ++found;
            EXPECT_EQ(cp->m_nType, CPT_STRAIGHT);
        } else {
            EXPECT_EQ(cp->m_nType, CPT_CORNER) << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(found, 1);
    CheckModelInEverySize();
}

// Esc, the undo step and a tool switch with the axis chosen leave nothing.
TEST_F(FoldOutPatternTool, WaysOutLeaveNothing) {
    const char* ways[] = {"Esc", "undo step", "tool switch"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        TearDown();
        SetUp();
        Rect();
        AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
        const std::vector<BYTE> before = Bytes();
        ClickAt({10000, 0});
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        ClickAt({10000, 5000});
        const std::string w = way;
        if (w == "Esc") m_tool.Cancel();
        else if (w == "undo step") m_tool.UndoStep();
        else m_tool.Deactivate();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_pFirst, nullptr);
        ExpectUntouched(before);
    }
}


// Folding out keeps the border's seam-line copy: beside the axis it gives way
// to a run beside the new stretch, as far from it as the copy stood from the
// mirrored border (round the mirrored curve too), in every size about that
// size's axis; a copy outside the border (the cut line) and one inside (the
// net line) alike. A seam-line notch on a point that stays stays, one on a
// point beside the axis goes with it, and nothing is reported dropped.
TEST_F(FoldOutPatternTool, FoldingOutRunsTheSeamLineCopyRoundTheNewStretch) {
    for (const int off : {1000, -1000}) {
        SCOPED_TRACE(off);
        TearDown();
        SetUp();
        Rect();
        m_piece->m_strName = "Back";
        CGSeamLine* copy = SeamLineCopy(m_piece, off);
        CGSeamLineNotch* kept = SeamLineNotch(m_piece, copy);
        auto* beside = new CGSeamLineNotch(m_piece, copy, copy->GetCtrlPointByIndex(1)->m_pPoint, 0, 1, 0);
        m_piece->AddPrimitive(beside);
        m_piece->AddToSize(-1, beside);
        AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
        const CSeamLineDropWatch watch;
        ClickAt({10000, 2500});
        ASSERT_EQ(m_tool.m_nStep, 2);
        ClickAt({6000, 2500});
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(watch.Names().empty());
        const std::vector<CGSeamLine*> copies = Primitives<CGSeamLine>(PieceNow());
        ASSERT_EQ(copies.size(), 1u);
        ASSERT_EQ(copies[0], copy);
        EXPECT_EQ(dynamic_cast<CGBorder*>(Border())->GetSeamLinePartner(), copy);
        const std::vector<CGSeamLineNotch*> notches = Primitives<CGSeamLineNotch>(PieceNow());
        ASSERT_EQ(notches.size(), 1u);
        EXPECT_EQ(notches[0], kept);
        EXPECT_TRUE(kept->UsesElement(copy->GetCtrlPointByIndex(0)->m_pPoint));
        const std::vector<std::vector<CPoint>> now = CtrlPositions(copy);
        ASSERT_EQ(now.size(), 6u);
        for (int s = 0; s < 3; ++s) {
            const int axis = static_cast<int>(Axis(s)), out = 2 * axis - 6000;
            const std::vector<CPoint> expected = {{-off, -off},       {axis, -off},     {out + off, -off},
                                                  {out + off, 5000 + off}, {axis, 5000 + off}, {-off, 5000 + off}};
            CPointList outline;
            Border()->GetPolyline(s, &outline);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const CPoint p = now[i][static_cast<std::size_t>(s)];
                EXPECT_LE(PointDistance(p, expected[i]), 2) << "size " << s << " point " << i;
                EXPECT_EQ(PointInPolygon(p, outline), off > 0 ? -1 : 1) << "size " << s << " point " << i;
            }
        }
        CheckModelInEverySize();
    }
}

}  // namespace

namespace {

// A cut arc between the line and the axis takes its middle key point at half
// the part's length, as the part's own arc keys give it: the border copied out
// over the axis has its arc node at the mirror of that point, not at the
// outline's sample farthest from the chord.
TEST_F(FoldOutPatternTool, ACutArcKeepsItsPointAtHalfTheLength) {
    m_piece = AddShapedPiece({{{0, 0}},
                              {{5000, -1500}, CPT_ARC},
                              {{10000, 0}, CPT_CORNER, 500},
                              {{10000, 5000}, CPT_CORNER, 500},
                              {{0, 5000}}});
    CPointList outline;
    Border()->GetPolyline(1, &outline);
    // Where the arc crosses x = 6000, and its part from there to the axis.
    CPoint start;
    CPointList part;
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        const CPoint p = outline.GetNext(pos);
        if (!pos) break;
        const CPoint q = outline.GetAt(pos);
        if (part.IsEmpty() && p.x <= 6000 && q.x > 6000 && p.y < 0) {
            start = CPoint(6000, p.y + static_cast<int>(std::lround((6000.0 - p.x) * (q.y - p.y) / (q.x - p.x))));
            part.AddTail(start);
        }
        if (!part.IsEmpty()) part.AddTail(q);
        if (q == CPoint(10000, 0)) break;
    }
    ASSERT_GE(part.GetCount(), 3);
    ASSERT_EQ(part.GetTail(), CPoint(10000, 0));
    CPoint half;
    ASSERT_TRUE(PointAtDistanceFromPos(part, part.GetHeadPosition(), 0.5 * ExactPolylineLength(part), half));
    const CPoint expected(20000 - half.x, half.y);
    AddPieceLine(m_piece, {{start}, {{6000, 5000}}});
    ClickAt({10000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickAt({6000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 0);
    std::vector<CPoint> between;
    for (const CPoint& p : Corners(1))
        if (p.x > 10100 && p.x < 13900 && p.y < -100) between.push_back(p);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_LE(PointDistance(between.front(), expected), 2.0)
        << between.front().x << "," << between.front().y << " vs " << expected.x << "," << expected.y;
    CheckModelInEverySize();
}

}  // namespace

namespace {

// The mirrored border points carry the grading flag and section mode of the
// points they mirror: a corner that does not grade where two straight runs of
// the bottom meet, and a curve point of the top with section bits, both in
// the part folded out; the new point where the part from the line's start
// ends is a grading corner.
TEST_F(FoldOutPatternTool, MirroredPointsCarryTheWordsOfThePointsTheyMirror) {
    m_piece = AddShapedPiece({{{0, 0}},
                              {{8000, 0}},
                              {{10000, 0}, CPT_CORNER, 500},
                              {{10000, 5000}, CPT_CORNER, 500},
                              {{8000, 5400}, CPT_CURVE},
                              {{0, 5000}}});
    CGPCtrlPoint* corner = Border()->GetCtrlPointByIndex(1);
    CGPCtrlPoint* curvePoint = Border()->GetCtrlPointByIndex(4);
    corner->m_bGrading = 0;
    corner->m_nFlagB = 5;
    curvePoint->m_nFlagB = 3;
    Border()->SetModified(-1);
    AddPieceLine(m_piece, {{{6000, 0}}, {{6000, 5000}}});
    ClickAt({10000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickAt({6000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    struct Expected {
        const char* name;
        CPoint at;  // in the middle size
        int grading, section;
    };
    const Expected expected[] = {
        {"corner kept", {8000, 0}, 0, 5},
        {"corner mirrored", {12000, 0}, 0, 5},
        {"curve point kept", {8000, 5400}, 1, 3},
        {"curve point mirrored", {12000, 5400}, 1, 3},
        {"line start mirrored", {14000, 0}, 1, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const CGPCtrlPoint* found = nullptr;
        for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
            if (PointDistance(cp->m_pPoint->GetPos(1), e.at) <= 2) found = cp;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->m_bGrading, e.grading);
        EXPECT_EQ(found->m_nFlagB, e.section);
    }
    CheckModelInEverySize();
}

}  // namespace
