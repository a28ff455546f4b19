// Assistant curves on a straight-edged piece: end notches where the line
// meets the cut line, the hidden and temporary rules, output kinds by plot
// pass, the screen cache, picks, the single-size form, ties and clones.
#include "NotchFixtures.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "platform/RecordingDC.h"

namespace {

class AssistantCurves : public NotchPieceTest {
protected:
    void TearDown() override { g_PlotPass = 0; }
    // An open corner line of the piece through the points, wrapped by a new
    // assistant curve in every size.
    CGAssistantCurve* AddAssistant(const std::vector<CPoint>& points, CAssistantNotchParams notch = {}) {
        auto* line = new CGDPLine(m_piece, RGB(0, 0, 255), 1);
        CGDCtrlPointList nodes;
        for (CPoint p : points) nodes.AddTail(Node(AddPiecePoint(m_piece, p.x, p.y), NODE_CORNER));
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        auto* curve = new CGAssistantCurve(m_piece, line);
        m_piece->AddPrimitive(curve);
        m_piece->AddToSize(-1, curve);
        curve->SetNotchParams(notch);
        return curve;
    }
    static CAssistantNotchParams Notches(int atStart, int atEnd, int depth = 500, int type = NOTCH_I, int output = 1) {
        CAssistantNotchParams n;
        n.atStart = atStart;
        n.atEnd = atEnd;
        n.output = output;
        n.type = type;
        n.depth = depth;
        n.width = 300;
        return n;
    }
    static std::string Record(const CGNotchGeometry& g) { return PointsText({g.m_Base, g.m_Tip}); }
    static std::string PlotCalls(const CRecordingPlotJob& job) {
        std::string s;
        for (const std::string& call : job.m_calls)
            if (call.rfind("Polyline", 0) != 0 && call.rfind("SetPenColor", 0) != 0) s += (s.empty() ? "" : "; ") + call;
        return s;
    }
    static int Polylines(const CRecordingPlotJob& job) {
        int n = 0;
        for (const std::string& call : job.m_calls) n += call.rfind("Polyline", 0) == 0;
        return n;
    }
};

// The cut line of the rectangle with its 10 mm seam runs from (-1000, -1000)
// to (11000, 6000).
TEST_F(AssistantCurves, EndNotchesWhereTheLineMeetsTheCutLine) {
    struct Case {
        const char* name;
        std::vector<CPoint> line;
        int atStart, atEnd;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"first point inside: its first mm carried on", {{3000, 2000}, {3000, 4000}}, 1, 0, "3000,-1000 3000,-500", "0,0 0,0"},
        {"last point inside", {{3000, 2000}, {5000, 4000}}, 0, 1, "0,0 0,0", "7000,6000 6646,5646"},
        {"first point outside: the first crossing",
         {{3000, -3000}, {3000, 7000}},
         1,
         1,
         "3000,-1000 3000,-500",
         "3000,6000 3000,5500"},
        {"outside, bending in", {{-3000, 1000}, {-500, 1000}, {-500, 3000}}, 1, 0, "-1000,1000 -500,1000", "0,0 0,0"},
        {"never reaching the cut line", {{20000, 0}, {20000, 1000}}, 1, 1, "0,0 0,0", "0,0 0,0"},
        {"one point", {{3000, 2000}}, 1, 1, "0,0 0,0", "0,0 0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddRectangle();
        CGAssistantCurve* curve = AddAssistant(c.line, Notches(c.atStart, c.atEnd));
        curve->Rebuild(1);
        EXPECT_EQ(Record(curve->GetStartNotchGeometry(1)), c.start);
        EXPECT_EQ(Record(curve->GetEndNotchGeometry(1)), c.end);
        EXPECT_EQ(Record(curve->GetStartNotchGeometry(9)), "0,0 0,0");
    }
}

// A size without a border, and a depth that rounds to nothing, leave records
// that nothing shows; the flags stay.
TEST_F(AssistantCurves, NoBorderAndNoDepth) {
    for (const bool border : {false, true}) {
        SCOPED_TRACE(border);
        SetUp();
        if (border) AddRectangle();
        CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(1, 1, border ? 0 : 500));
        g_PlotCutOutline = 0;
        CRecordingDC dc;
        curve->DrawWithColor(&dc, CPlacement(), 1, RGB(1, 1, 1), CViewTransform(10.0, CPoint()));
        CRecordingPlotJob job;
        curve->PlotWithColor(&job, CPlacement(), 1, RGB(1, 1, 1), CViewTransform(10.0, CPoint()));
        EXPECT_EQ(PlotCalls(job), "SetPen 1 0 0.35 3") << "the line alone";
        EXPECT_EQ(Polylines(job), 1);
        EXPECT_EQ(curve->GetStartNotchGeometry(1).m_Base, border ? CPoint(3000, -1000) : CPoint());
        EXPECT_TRUE(curve->GetStartNotchGeometry(1).IsEmpty());
        EXPECT_EQ(curve->GetNotchParams().atStart, 1);
    }
}

// A hidden line keeps its notches on screen and paper, but is neither
// picked, bounded nor plotted itself.
TEST_F(AssistantCurves, HiddenLinesKeepTheirNotches) {
    AddRectangle();
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(1, 0));
    curve->SetTemporary(1);
    g_ShowTempAssistLines = 0;
    g_PlotCutOutline = 0;
    CRecordingPlotJob job;
    curve->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
    EXPECT_EQ(PlotCalls(job), "SetPen 1 0 0.35 3");
    EXPECT_EQ(Polylines(job), 1) << "the notch, not the line";
    CRecordingDC dc;
    curve->DrawWithColor(&dc, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
    EXPECT_EQ(dc.DumpDrawing(), "Polyline 300,-100 300,-50 300,-49\n");
    CPoint at;
    double d = 0;
    CGDPPrimitive *line = nullptr, *point = nullptr;
    CGDCtrlPoint* node = nullptr;
    EXPECT_EQ(curve->HitTest(1, 3000, 3000, 50.0, &at, &d), 0);
    EXPECT_EQ(curve->PickPoint(1, 3000, 2000, 50.0, &line, &point, &d), 0);
    EXPECT_EQ(curve->HitTestPoint(1, 3000, 2000, 50.0, &point, &d), 0);
    EXPECT_EQ(curve->PickNodeByGrading(1, 3000, 2000, 50.0, &node, &d, 1, 1), 0);
    EXPECT_EQ(curve->NearestNodeByGrading(1, 3000, 2000, 50.0, &node, &d, 1, 1), 1) << "the piece's node pick";
    EXPECT_TRUE(curve->CalcPlacedRect(1, CPlacement()).IsRectEmpty());
    g_ShowTempAssistLines = 1;
    EXPECT_EQ(curve->PickPoint(1, 3000, 2010, 50.0, &line, &point, &d), 1);
    EXPECT_EQ(line, curve->GetLine());
    EXPECT_EQ(d, 10.0);
    EXPECT_EQ(curve->CalcPlacedRect(1, CPlacement(CPoint(0, 1000), CPoint(), 0.0, 1.0)), CRect(3000, 1000, 3001, 3001));
}

// While the seam lines are hidden an end notch shows only on a border whose
// seam lies inward.
TEST_F(AssistantCurves, EndNotchesWithSeamLinesHidden) {
    for (const int width : {1000, -1000}) {
        SCOPED_TRACE(width);
        SetUp();
        AddRectangle(width);
        CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(1, 0));
        g_ShowSeamLines = 0;
        g_ShowAssistLines = 0;
        CRecordingDC dc;
        curve->DrawWithColor(&dc, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
        EXPECT_EQ(dc.DumpDrawing().empty(), width > 0);
    }
}

// Output kind 1 (cut): cut in the cutting pass, left out of the drawing pass
// of a cutter, cut or drawn in a single pass as the device can.
TEST_F(AssistantCurves, OutputKindsByPass) {
    struct Case {
        int kind;
        int pass;
        int cutter;
        const char* expected;
    };
    const Case cases[] = {
        {ASSIST_KNIFE, 0, 0, "SetPen 1 0 0.35 3"},      {ASSIST_KNIFE, 0, 1, "SetKnife 1 0 0.35 3"},
        {ASSIST_KNIFE, 1, 1, "SetKnife 1 0 0.35 3"},    {ASSIST_KNIFE, 2, 1, ""},
        {ASSIST_PEN, 0, 1, "SetPen 1 0 0.35 3"},        {ASSIST_PEN, 1, 1, ""},
        {ASSIST_PEN, 2, 1, "SetPen 1 0 0.35 3"},        {ASSIST_TOOL2, 1, 1, "SetTool2 1 0 0.35 3"},
        {ASSIST_TOOL2, 0, 1, ""},                       {7, 1, 1, ""},
    };
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " pass " + std::to_string(c.pass) + " cutter " + std::to_string(c.cutter));
        curve->SetLineStyle(c.kind);
        g_PlotPass = c.pass;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.cutter;
        curve->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
        EXPECT_EQ(PlotCalls(job), c.expected);
        EXPECT_EQ(Polylines(job), c.expected[0] ? 1 : 0);
    }
    // A dashed, double-width line: dash pattern and width of the line.
    curve->GetLine()->SetLineType(2);
    curve->GetLine()->SetLineWidth(2);
    curve->SetLineStyle(ASSIST_PEN);
    g_PlotPass = 0;
    CRecordingPlotJob job;
    curve->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
    EXPECT_EQ(PlotCalls(job), "SetPen 1 2 0.7 2");
}

// End notches: cut notches in the cutting pass or when outlines are not cut
// apart, draw-only notches outside the cutting pass.
TEST_F(AssistantCurves, EndNotchToolsByPass) {
    struct Case {
        int output;
        int pass;
        int cutOutline;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, 1, "SetKnife 1 0 0.35 3"}, {2, 0, 0, "SetKnife 1 0 0.35 3"}, {0, 0, 1, ""},
        {1, 0, 1, "SetPen 1 0 0.35 3"},   {1, 1, 1, ""},                    {5, 0, 0, ""},
    };
    AddRectangle();
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}});
    curve->SetLineStyle(7);  // the line itself is never plotted here
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output) + " pass " + std::to_string(c.pass));
        curve->SetNotchParams(Notches(1, 0, 500, NOTCH_I, c.output));
        g_PlotPass = c.pass;
        g_PlotCutOutline = c.cutOutline;
        CRecordingPlotJob job;
        curve->PlotWithColor(&job, CPlacement(), 1, 0, CViewTransform(10.0, CPoint()));
        EXPECT_EQ(PlotCalls(job), c.expected);
    }
}

// A temporary line takes the temporary colour where it would take its
// size's; a shadow piece keeps the colour it is given.
TEST_F(AssistantCurves, TemporaryColour) {
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}});
    const COLORREF sizeColour = m_style->GetSize(1)->GetColor();
    struct Case {
        const char* name;
        int temporary, shadow;
        COLORREF given, drawn;
    };
    const Case cases[] = {
        {"permanent", 0, 0, sizeColour, sizeColour},
        {"temporary", 1, 0, sizeColour, g_TempAssistLineColor},
        {"temporary, other colour", 1, 0, RGB(5, 5, 5), RGB(5, 5, 5)},
        {"temporary on a shadow", 1, 1, sizeColour, sizeColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        curve->SetTemporary(c.temporary);
        m_piece->SetShadowFlag(c.shadow);
        CRecordingDC dc;
        curve->DrawWithColor(&dc, CPlacement(), 1, c.given, CViewTransform(10.0, CPoint()));
        COLORREF pen = 1;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::SelectPen) {
                pen = call.colour;
                break;
            }
        EXPECT_EQ(pen, c.drawn);
    }
}

// The mark of the output kind at the line's first point.
TEST_F(AssistantCurves, OutputKindMarks) {
    for (const int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        CRecordingDC dc;
        CGAssistantCurve::DrawOutputMark(&dc, kind, 100, 50, 0);
        int polylines = 0;
        for (const SDCCall& call : dc.GetCalls()) polylines += call.kind == SDCCall::EKind::Polyline;
        EXPECT_EQ(polylines, kind == ASSIST_KNIFE ? 1 : kind == ASSIST_TOOL2 ? 4 : 0);
        // Every stroke where the mark's table puts it about (100, 50), the
        // device's extra last pixel aside.
        std::vector<std::vector<CPoint>> strokes;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::Polyline) strokes.emplace_back(call.points.begin(), call.points.end() - 1);
        using P = std::vector<CPoint>;
        const P knife = {{100, 42}, {100, 58}, {106, 52}, {106, 42}};
        const std::vector<P> expected =
            kind == ASSIST_KNIFE ? std::vector<P>{knife}
            : kind == ASSIST_TOOL2
                ? std::vector<P>{knife, P{{106, 55}, {113, 55}, {113, 58}}, P{{98, 55}, {90, 55}, {90, 58}},
                                 P{{113, 59}, {90, 59}, {90, 60}, {113, 60}, {113, 61}, {90, 61}}}
                : std::vector<P>{};
        EXPECT_EQ(strokes, expected);
    }
}

// A repaint with the view unchanged converts nothing; a zoom, a change and
// a size of another view convert again. The mirrored half comes with it.
TEST_F(AssistantCurves, RepaintReusesTheScreenCache) {
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}});
    m_piece->SetSymmetryAxis(AddPiecePoint(m_piece, 0, 0), AddPiecePoint(m_piece, 0, 5000));
    CRecordingDC dc;
    const auto draw = [&](int size, double scale) {
        dc.Clear();
        curve->DrawWithColor(&dc, CPlacement(), size, RGB(1, 1, 1), CViewTransform(scale, CPoint()));
    };
    draw(1, 10.0);
    const std::string first = dc.DumpDrawing();
    EXPECT_NE(first.find("Polyline -300,200 -300,400"), std::string::npos) << first;
    EXPECT_EQ(curve->GetScreenConversions(), 1);
    draw(1, 10.0);
    EXPECT_EQ(curve->GetScreenConversions(), 1);
    EXPECT_EQ(dc.DumpDrawing(), first);
    draw(0, 10.0);
    EXPECT_EQ(curve->GetScreenConversions(), 2);
    draw(1, 5.0);
    EXPECT_EQ(curve->GetScreenConversions(), 3);
    draw(0, 5.0);
    EXPECT_EQ(curve->GetScreenConversions(), 4) << "size 0 was converted for the old zoom";
    draw(0, 5.0);
    EXPECT_EQ(curve->GetScreenConversions(), 4);
    curve->GetLine()->MarkChanged(0);
    m_piece->UpdateCtrlPointInSize(0, curve->GetLine());
    draw(0, 5.0);
    EXPECT_EQ(curve->GetScreenConversions(), 5);
    m_piece->UpdateViewCache(-1);
    draw(1, 5.0);
    EXPECT_EQ(curve->GetScreenConversions(), 6);
}

// The single-size form: the line, the notch values and each present notch.
TEST_F(AssistantCurves, SingleSizeForm) {
    AddRectangle();
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(3, 1, 500, NOTCH_T, 2));
    curve->SetLineStyle(ASSIST_KNIFE);
    curve->SetTemporary(1);
    curve->GetLine()->SetLineType(1);
    const std::vector<int> values = StoredSizeInts(curve, 1, 0);
    ASSERT_GE(values.size(), 16u);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 6), (std::vector<int>{PK_ASSISTANT_CURVE, 1, 1, 1, 1, 2}));
    EXPECT_EQ(std::vector<int>(values.begin() + 6, values.begin() + 10), (std::vector<int>{3000, 2000, 3000, 4000}));
    EXPECT_EQ(std::vector<int>(values.begin() + 10, values.begin() + 16), (std::vector<int>{0, 2, NOTCH_T, 500, 300, 3}));
    EXPECT_EQ(std::vector<int>(values.begin() + 16, values.end()),
              (std::vector<int>{3000, -1000, 3000, -500, 2850, -1000, 3150, -1000, 3150, -500, 2850, -500, 1, 3000,
                                6000, 3000, 5500, 3150, 6000, 2850, 6000, 2850, 5500, 3150, 5500}));
}

// Ties: elements by type, references, clones of tie-8 ends.
TEST_F(AssistantCurves, TiesAndClones) {
    CGBorder* border = AddRectangle();
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(1, 1));
    CGDPPoint *a = PointOf(border, 0), *b = PointOf(border, 3), *c = PointOf(border, 4), *d = PointOf(border, 5);
    curve->SetParams(CAssistantEnd{8, border, a, b}, CAssistantEnd{8, border, c, d});
    EXPECT_FALSE(curve->UsesElement(a));
    EXPECT_TRUE(curve->UsesElement(b));
    curve->SetParams(CAssistantEnd{4, border, a, b}, CAssistantEnd{2, border, c, d});
    EXPECT_TRUE(curve->UsesElement(a));
    EXPECT_FALSE(curve->UsesElement(b));
    EXPECT_FALSE(curve->UsesElement(c));
    EXPECT_FALSE(curve->UsesElement(d));
    EXPECT_TRUE(curve->UsesElement(curve->GetLine()));
    EXPECT_TRUE(curve->UsesPrimitive(border));
    CGDPPrimitiveList elements;
    curve->GetElements(&elements);
    EXPECT_EQ(elements.GetCount(), 1) << "the line alone";
    CGPPrimitiveList primitives;
    curve->GetPrimitives(&primitives);
    EXPECT_TRUE(primitives.IsEmpty());

    curve->SetParams(CAssistantEnd{8, border, a, b}, CAssistantEnd{8, border, c, d});
    curve->SetLineStyle(ASSIST_TOOL2);
    CGDPPrimitiveList sources, copies;
    auto* clone = dynamic_cast<CGAssistantCurve*>(curve->Clone(&sources, &copies, 1));
    ASSERT_TRUE(clone);
    CAssistantEnd start, end;
    clone->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, 8);
    EXPECT_EQ(start.m_pPrimitive, border);
    for (auto [copy, source] : {std::pair{start.m_pElement1, a}, std::pair{start.m_pElement2, b},
                                std::pair{end.m_pElement1, c}, std::pair{end.m_pElement2, d}}) {
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, source);
        EXPECT_EQ(static_cast<CGDPPoint*>(copy)->GetPos(2), source->GetPos(2));
    }
    EXPECT_NE(clone->GetLine(), curve->GetLine());
    EXPECT_EQ(clone->GetLineStyle(), ASSIST_TOOL2);
    EXPECT_EQ(clone->GetNotchParams(), curve->GetNotchParams());

    // Scaling halves the notch; the line scales as a design element.
    curve->Scale(0.5);
    EXPECT_EQ(curve->GetNotchParams().depth, 250);
    EXPECT_EQ(curve->GetNotchParams().width, 150);

    // Deleting the border leaves no tie pointing at it.
    m_piece->DeletePrimitive(-1, border);
    curve->GetParams(&start, &end);
    EXPECT_EQ(start.m_pPrimitive, nullptr);
    EXPECT_EQ(start.m_nType, 1);
}

// Inserting a size before size 0 copies size 0's records; appending copies
// the last size's.
TEST_F(AssistantCurves, SizesCopyTheirNeighboursRecords) {
    AddRectangle();
    CGAssistantCurve* curve = AddAssistant({{3000, 2000}, {3000, 4000}}, Notches(1, 0));
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    const CGNotchGeometry first = curve->GetStartNotchGeometry(0);
    curve->InsertSize(0);
    EXPECT_EQ(curve->GetStartNotchGeometry(0), first);
    curve->InsertSize(4);
    EXPECT_EQ(curve->GetStartNotchGeometry(4), curve->GetStartNotchGeometry(3));
    curve->RemoveSize(0);
    EXPECT_EQ(curve->GetStartNotchGeometry(0), first);
    EXPECT_EQ(curve->GetStartNotchGeometry(4), CGNotchGeometry());
}

}  // namespace
