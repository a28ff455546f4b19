// Notch output through the recording device context and plot job: the five
// shapes and the U's branches, pen styles and mirrored copies, the plot
// tools the curve's roles call for, hit tests, the single-size slots, and
// the notch's references, clones and scaling.
#include "NotchFixtures.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <cmath>

namespace {

std::string PolylinesText(const std::vector<CPointList>& polylines) {
    std::string s;
    for (const CPointList& poly : polylines) {
        std::vector<CPoint> points;
        for (const CPoint& p : poly) points.push_back(p);
        s += (s.empty() ? "" : " | ") + PointsText(points);
    }
    return s;
}

// The pen style of every polyline drawn, in order.
std::string DrawnStyles(const CRecordingDC& dc) {
    std::string s;
    int style = -1;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) style = c.value;
        if (c.kind == SDCCall::EKind::Polyline) s += std::to_string(style);
    }
    return s;
}

// The tool calls of a plot and how many polylines each tool drew.
std::string PlotSummary(const CRecordingPlotJob& job) {
    std::string s;
    int drawn = 0;
    for (const std::string& call : job.m_calls) {
        if (call.rfind("Polyline", 0) == 0) {
            ++drawn;
            continue;
        }
        if (call.rfind("SetPenColor", 0) == 0) continue;
        if (!s.empty()) s += " x" + std::to_string(drawn) + "; ";
        s += call;
        drawn = 0;
    }
    if (!s.empty()) s += " x" + std::to_string(drawn);
    return s;
}

// A record at the origin pointing down the y axis.
CGNotchGeometry Record(int depth, int width) { return CGNotchGeometry::FromBaseAndTip(CPoint(0, 0), CPoint(0, depth), width); }

TEST(NotchShapes, StraightTypes) {
    const CGNotchGeometry g = Record(800, 400);
    struct Case {
        int type;
        const char* drawn;
        const char* hit;
    };
    const Case cases[] = {
        {NOTCH_T, "0,0 0,800 | 200,800 -200,800", "0,0 0,800 | 200,800 -200,800"},
        {NOTCH_V, "-200,0 0,800 200,0", "200,0 0,800 -200,0"},
        {NOTCH_I, "0,0 0,800", "0,0 0,800"},
        {NOTCH_BOX, "-200,0 -200,800 200,800 200,0", "200,0 200,800 -200,800 -200,0"},
        {NOTCH_U, "", "200,0 200,800 -200,800 -200,0"},
        {6, "", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<CPointList> drawn, hit;
        NotchShapePolylines(c.type, 400, g, 1.0, &drawn);
        NotchHitPolylines(c.type, g, &hit);
        if (c.type != NOTCH_U) {
            EXPECT_EQ(PolylinesText(drawn), c.drawn);
        }
        EXPECT_EQ(PolylinesText(hit), c.hit);
    }
}

// A deep U: two legs half a width short of the tip and a half circle through
// it; a shallow U: one arc from corner to corner; half a width of a pixel or
// less: a single line.
TEST(NotchShapes, TheUBranches) {
    std::vector<CPointList> drawn;
    NotchShapePolylines(NOTCH_U, 400, Record(800, 400), 1.0, &drawn);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(PolylinesText({drawn[1], drawn[2]}), "-200,0 -200,600 | 200,0 200,600");
    const CPointList& arc = drawn[0];
    EXPECT_EQ(arc.GetHead(), CPoint(-200, 600));
    EXPECT_EQ(arc.GetTail(), CPoint(200, 600));
    bool throughTip = false;
    for (const CPoint& p : arc) {
        EXPECT_NEAR(std::hypot(p.x, p.y - 600.0), 200.0, 1.0);
        EXPECT_GE(p.y, 600);
        throughTip = throughTip || p == CPoint(0, 800);
    }
    EXPECT_TRUE(throughTip);

    NotchShapePolylines(NOTCH_U, 800, Record(200, 800), 1.0, &drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].GetHead(), CPoint(-400, 0));
    EXPECT_EQ(drawn[0].GetTail(), CPoint(400, 0));
    EXPECT_GT(drawn[0].GetCount(), 3);

    for (double unitsPerPixel : {200.0, 400.0, 1e9}) {
        SCOPED_TRACE(unitsPerPixel);
        NotchShapePolylines(NOTCH_U, 400, Record(800, 400), unitsPerPixel, &drawn);
        EXPECT_EQ(PolylinesText(drawn), "0,0 0,800");
        NotchShapePolylines(NOTCH_T, 400, Record(800, 400), unitsPerPixel, &drawn);
        EXPECT_EQ(drawn.size(), 2u) << "the other types keep their shape";
    }
    // Width above twice the depth is still a valid (shallow) U.
    NotchShapePolylines(NOTCH_U, 2000, Record(300, 2000), 10.0, &drawn);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST(NotchShapes, RecordHitTest) {
    const CGNotchGeometry g = Record(800, 400);
    CPoint at;
    double d = -1;
    EXPECT_EQ(g.HitTest(NOTCH_I, 0, 300, 5.0, &at, &d), 1);
    EXPECT_EQ(at, CPoint(0, 300));
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(g.HitTest(NOTCH_T, 150, 810, 20.0, &at, &d), 1);
    EXPECT_EQ(at, CPoint(150, 800));
    EXPECT_EQ(d, 10.0);
    EXPECT_EQ(g.HitTest(NOTCH_I, 150, 810, 20.0, &at, &d), 0);
    EXPECT_EQ(g.HitTest(6, 0, 300, 5.0, &at, &d), 0);
}

class NotchOutput : public NotchPieceTest {
protected:
    void TearDown() override { g_PlotPass = 0; }
    // A notch at 30 mm on the rectangle's first edge.
    CGNotch* AddNotchAt30(CGBorder* border, int type = NOTCH_I, int output = 0) {
        return AddNotch(new CGNotch(m_piece, border, PointOf(border, 2), 1000, 1, 0), type, 500, 300, 0.0, output);
    }
    void AddAxis() { m_piece->SetSymmetryAxis(AddPiecePoint(m_piece, 0, 0), AddPiecePoint(m_piece, 0, 5000)); }
};

// On the border's line solid, on the cut line and on seam-line copies
// dotted; a symmetric piece shows every record mirrored too.
TEST_F(NotchOutput, DrawingStylesAndMirrors) {
    for (const bool axis : {false, true}) {
        SCOPED_TRACE(axis);
        SetUp();
        CGBorder* border = AddRectangle();
        if (axis) AddAxis();
        CGNotch* notch = AddNotchAt30(border);
        CRecordingDC dc;
        notch->DrawWithColor(&dc, CPlacement(), 1, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
        EXPECT_EQ(DrawnStyles(dc), axis ? "0022" : "02");
        if (axis) {
            // Each mirrored copy is its record reflected in the axis x = 0,
            // and under a turned placement both turn with the piece.
            auto polylines = [&](const CPlacement& placement) {
                CRecordingDC at;
                notch->DrawWithColor(&at, placement, 1, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
                std::vector<std::vector<CPoint>> out;
                for (const SDCCall& c : at.GetCalls())
                    if (c.kind == SDCCall::EKind::Polyline)  // without the pixel added past the end
                        out.push_back(std::vector<CPoint>(c.points.begin(), c.points.end() - 1));
                return out;
            };
            const auto plain = polylines(CPlacement());
            ASSERT_EQ(plain.size(), 4u);
            for (std::size_t i : {0u, 2u}) {
                std::vector<CPoint> reflected = plain[i];
                for (CPoint& q : reflected) q.x = -q.x;
                EXPECT_EQ(plain[i + 1], reflected) << i;
                EXPECT_NE(plain[i], reflected) << "the record stands off the axis";
            }
            const CPlacement turned(CPoint(), CPoint(700, 300), 1.0, 0.0);
            const auto placed = polylines(turned);
            ASSERT_EQ(placed.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                std::vector<CPoint> expected = plain[i];
                for (CPoint& q : expected) q = turned.Turn(q);
                EXPECT_EQ(placed[i], expected) << i;
            }
        }
        g_ShowSeamLines = 0;
        dc.Clear();
        notch->DrawWithColor(&dc, CPlacement(), 1, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
        EXPECT_EQ(DrawnStyles(dc), axis ? "00" : "0") << "the cut line is hidden";
        g_ShowSeamLines = 1;
    }
    SetUp();
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    for (CPoint p : {CPoint(0, 0), CPoint(10000, 0), CPoint(10000, 5000)}) AddCurvePoint(m_piece, line, p.x, p.y, CPT_CORNER);
    auto* onSeamLine = AddNotch(new CGSeamLineNotch(m_piece, line, PointOf(line, 0), 1000, 1, 0));
    CRecordingDC dc;
    onSeamLine->DrawWithColor(&dc, CPlacement(), 1, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
    EXPECT_EQ(DrawnStyles(dc), "2");
}

// Type 6 keeps its records and bounds but shows and hits nothing.
TEST_F(NotchOutput, UnknownTypeKeepsGeometry) {
    CGNotch* notch = AddNotchAt30(AddRectangle(), 6);
    EXPECT_EQ(Bases(notch, 1).size(), 1u);
    EXPECT_FALSE(notch->GetBounds(1).IsRectEmpty());
    CRecordingDC dc;
    notch->DrawWithColor(&dc, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
    EXPECT_EQ(DrawnStyles(dc), "");
    CRecordingPlotJob job;
    g_PlotCutOutline = 0;
    notch->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
    EXPECT_TRUE(job.m_calls.empty());
    CPoint at;
    double d = 0;
    EXPECT_EQ(notch->HitTest(1, 3000, 200, 50.0, &at, &d), 0);
}

// The tool comes from the curve's plot flags: bit 8 cuts (a draw-only notch
// draws), bits 0x10 and 0x20 (with net-line notches wanted) draw; the cut
// line's bits 1, 2 and 4 likewise.
TEST_F(NotchOutput, PlotToolsByTheCurvesRoles) {
    struct Case {
        const char* name;
        int seam;
        int outward;
        int pass;
        int cutOutline;
        int netNotches;
        int output;
        const char* expected;
    };
    const Case cases[] = {
        {"no seam, cutting pass: knife (8)", 0, 0, 1, 1, 1, 0, "SetKnife 2 0 0.35 3 x1"},
        {"no seam, cutting pass, draw only: pen", 0, 0, 1, 1, 1, 1, "SetPen 1 0 0.35 3 x1"},
        {"no seam, plain plot: pen (0x10)", 0, 0, 0, 0, 1, 0, "SetPen 1 0 0.35 3 x1"},
        {"no seam, drawing pass of a cutter: nothing", 0, 0, 2, 1, 1, 0, ""},
        {"outward seam: net 0x20 and cut 2", 1000, 1, 0, 0, 1, 0, "SetPen 1 0 0.35 3 x1; SetPen 1 0 0.35 3 x1"},
        {"outward seam, no net notches: cut only", 1000, 1, 0, 0, 0, 0, "SetPen 1 0 0.35 3 x1"},
        {"outward seam, cutting pass: cut line knife (1)", 1000, 1, 1, 1, 1, 0, "SetKnife 2 0 0.35 3 x1"},
        {"inward cut line: net 0x10, cut 4", 1000, 0, 0, 0, 1, 0, "SetPen 1 0 0.35 3 x1; SetPen 1 0 0.35 3 x1"},
        {"inward cut line without net notches", 1000, 0, 0, 0, 0, 0, "SetPen 1 0 0.35 3 x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = AddRectangle(c.seam);
        border->SetSeamOutward(c.outward);
        CGNotch* notch = AddNotchAt30(border, NOTCH_I, c.output);
        g_PlotPass = c.pass;
        g_PlotCutOutline = c.cutOutline;
        g_PlotNetNotches = c.netNotches;
        CRecordingPlotJob job;
        notch->PlotWithColor(&job, CPlacement(), 1, RGB(9, 9, 9), CViewTransform(10.0, CPoint()));
        EXPECT_EQ(PlotSummary(job), c.expected);
        g_PlotPass = 0;
    }
}

TEST_F(NotchOutput, MirrorsOnPaperOnlyWhenPlottedWhole) {
    CGBorder* border = AddRectangle(0);
    AddAxis();
    CGNotch* notch = AddNotchAt30(border);
    g_PlotCutOutline = 0;
    for (const int whole : {1, 0}) {
        SCOPED_TRACE(whole);
        g_PlotSymmetricWhole = whole;
        CRecordingPlotJob job;
        notch->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
        // Net records only: a border without seam allowance has no cut line
        // of its own, and its copies lie on the net line.
        EXPECT_EQ(PlotSummary(job), whole ? "SetPen 1 0 0.35 3 x2" : "SetPen 1 0 0.35 3 x1");
    }
}

TEST_F(NotchOutput, HitsAndPlacedBounds) {
    CGNotch* notch = AddNotchAt30(AddRectangle());
    CPoint at;
    double d = -1;
    EXPECT_EQ(notch->HitTest(1, 3000, 250, 5.0, &at, &d), 1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(notch->HitTest(1, 3030, 250, 50.0, &at, &d), 1);
    EXPECT_EQ(at, CPoint(3000, 250));
    EXPECT_EQ(d, 30.0);
    EXPECT_EQ(notch->HitTest(1, 3000, -750, 50.0, &at, &d), 0) << "cut-line copies are not picked";
    CGDPPrimitive *a = nullptr, *b = nullptr;
    EXPECT_EQ(notch->HitTestPoint(1, 3000, 0, 50.0, &a, &d), 0);
    EXPECT_EQ(notch->HitTestEx(1, 3000, 0, 50.0, &a, &b, &at, &d), 0);
    // Turned a quarter about the origin and moved: x' = -y, y' = x.
    const CRect placed = notch->CalcPlacedRect(1, CPlacement(CPoint(100, 200), CPoint(), 1.0, 0.0));
    EXPECT_EQ(placed, CRect(-500 - 100, 2850 - 200, 1001 - 100, 3151 - 200));
    EXPECT_EQ(notch->GetPlacedRect(1), placed);
    CGNotch empty(m_piece);
    EXPECT_TRUE(empty.CalcPlacedRect(1, CPlacement()).IsRectEmpty());
}

// The single-size form: the two line slots by the state of the curve.
TEST_F(NotchOutput, SingleSizeSlotsForTheCurveStates) {
    struct Case {
        const char* name;
        int seam;
        bool pair;
        int pairFlag;
        int outward;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"pair, both flags clear", 1000, true, 1, 0, "N", ""},
        {"pair, both flags set", 1000, true, 0, 1, "N", ""},
        {"pair, one flag set", 1000, true, 1, 1, "", "N"},
        {"seam outward", 1000, false, 0, 1, "C", "N"},
        {"seam inward", 1000, false, 0, 0, "N", "C"},
        {"no seam", 0, false, 0, 0, "N", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = AddRectangle(c.seam);
        if (c.pair) {
            auto* line = new CGSeamLine(m_piece);
            m_piece->AddPrimitive(line);
            line->SetBorder(border, c.pairFlag);
            border->SetSeamLinePartner(line);
        }
        border->SetSeamOutward(c.outward);
        CGNotch* notch = AddNotchAt30(border, NOTCH_T);
        CNotchAttributes attr = notch->GetNotchAttributes();
        attr.matchNumber = 7;
        attr.matchY = 1;
        notch->SetNotchAttributes(attr);
        const std::vector<int> v = StoredSizeInts(notch, 1, 0);
        ASSERT_GE(v.size(), 10u);
        EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 8), (std::vector<int>{PK_NOTCH, 0, NOTCH_T, 300, 0, 7, 0, 1}));
        // Each slot: a count, then base and tip of each notch.
        std::string slots[2];
        std::size_t at = 8;
        for (std::string& slot : slots) {
            const int n = v[at++];
            for (int i = 0; i < n; ++i, at += 4) {
                const CPoint base(v[at], v[at + 1]), tip(v[at + 2], v[at + 3]);
                slot += base.y == 0 && tip == CPoint(3000, 500) ? "N" : base.y == -1000 && tip == CPoint(3000, -500) ? "C" : "?";
            }
        }
        EXPECT_EQ(slots[0], c.first);
        EXPECT_EQ(slots[1], c.second);
    }
}

// The mirrored copy reflects every point in the axis of the size.
TEST_F(NotchOutput, SingleSizeMirroredCopy) {
    CGBorder* border = AddRectangle(0);
    AddAxis();
    CGNotch* notch = AddNotchAt30(border);
    // The head, one notch in the first slot, its base and tip reflected in
    // the axis x = 0, and an empty second slot.
    EXPECT_EQ(StoredSizeInts(notch, 1, 1), (std::vector<int>{PK_NOTCH, 0, NOTCH_I, 300, 0, 0, 0, 0, 1, -3000, 0, -3000, 500, 0}));
}

TEST_F(NotchOutput, PartnerSourceAndCurveReferences) {
    CGBorder* border = AddRectangle();
    CGNotch* notch = AddNotchAt30(border);
    auto* copy = AddNotch(new CGSeamLineNotch(m_piece, border, PointOf(border, 2), 1000, 1, 0));
    notch->SetSeamLinePartner(copy);
    copy->SetSource(notch, 1);
    CGPPrimitiveList used;
    notch->GetPrimitives(&used);
    EXPECT_EQ(used.GetCount(), 1);
    EXPECT_EQ(used.GetHead(), border);
    EXPECT_FALSE(notch->UsesPrimitive(copy)) << "the partner is no used primitive";
    notch->GetBounds(1);
    EXPECT_EQ(notch->ReplacePrimitive(copy, nullptr), 1) << "the partner alone was replaced";
    EXPECT_EQ(notch->GetSeamLinePartner(), nullptr);
    EXPECT_TRUE(notch->IsBoundsStale(1));
    EXPECT_EQ(copy->ReplacePrimitive(notch, border), 1);
    EXPECT_EQ(copy->GetSource(), nullptr) << "a source of another class counts as none";
    EXPECT_EQ(copy->GetSourceFlag(), 1);
    EXPECT_EQ(notch->ReplacePrimitive(m_piece->GetPrimitiveAt(99), nullptr), 0);
    EXPECT_EQ(notch->ReplacePrimitive(border, copy), 1);
    EXPECT_EQ(notch->GetCurve(), nullptr) << "a notch is no curve";
}

TEST_F(NotchOutput, CloneAndScale) {
    CGBorder* border = AddRectangle();
    CGDPPoint* a = PointOf(border, 2);
    CGDPPoint* b = PointOf(border, 3);
    auto* notch = AddNotch(new CGNotch(m_piece));
    notch->SetByPosition(border, a, b, {0.25, 0.5, 0.75}, 3, 5, 1);
    notch->SetPolylinePlacement();
    auto* partner = AddNotch(new CGSeamLineNotch(m_piece));
    notch->SetSeamLinePartner(partner);
    CGDPPrimitiveList sources, copies;
    auto* clone = dynamic_cast<CGNotch*>(notch->Clone(&sources, &copies, 1));
    ASSERT_TRUE(clone);
    EXPECT_EQ(m_piece->GetPrimitiveAt(m_piece->GetPrimitiveCount() - 1), clone);
    CNotchPlacement p, q;
    notch->GetPlacement(&p);
    clone->GetPlacement(&q);
    EXPECT_EQ(q.curve, border) << "the clone sits on the same curve";
    EXPECT_NE(q.pointA, a);
    EXPECT_NE(q.pointB, b);
    ASSERT_TRUE(q.pointA && q.pointB);
    EXPECT_EQ(q.pointA->GetPos(1), a->GetPos(1));
    EXPECT_EQ(q.ratios, p.ratios);
    EXPECT_EQ(q.count, 3);
    EXPECT_EQ(q.oneWay, 1);
    EXPECT_EQ(clone->IsPolylinePlacement(), 1);
    EXPECT_EQ(clone->GetSeamLinePartner(), partner);
    EXPECT_EQ(clone->GetNotchAttributes(), notch->GetNotchAttributes());

    auto* byDistance = AddNotch(new CGNotch(m_piece), NOTCH_I, 501, 301);
    byDistance->SetByDistance(border, a, {3, -3, 4}, 2, 5, 0);
    byDistance->Scale(0.5);
    byDistance->GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{2, -2, 2}));
    EXPECT_EQ(p.spacing, 3);
    EXPECT_EQ(byDistance->GetNotchAttributes().depth, 251);
    EXPECT_EQ(byDistance->GetNotchAttributes().width, 151);
    notch->Scale(0.5);
    notch->GetPlacement(&q);
    EXPECT_EQ(q.ratios, (std::vector<double>{0.25, 0.5, 0.75}));
}

// A new size takes a copy of the values and records of the size it displaces.
TEST_F(NotchOutput, InsertedSizesCopyTheirNeighbour) {
    CGBorder* border = AddRectangle();
    auto* notch = AddNotch(new CGNotch(m_piece));
    notch->SetByDistance(border, PointOf(border, 2), {100, 200, 300}, 1, 0, 0);
    std::vector<CPoint> before = Bases(notch, 0);
    notch->InsertSize(0);
    CNotchPlacement p;
    notch->GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{100, 100, 200, 300}));
    notch->InsertSize(4);
    notch->GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{100, 100, 200, 300, 300}));
    notch->RemoveSize(1);
    notch->GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{100, 200, 300, 300}));
    EXPECT_EQ(before, (std::vector<CPoint>{CPoint(2100, 0)}));
}

}  // namespace
