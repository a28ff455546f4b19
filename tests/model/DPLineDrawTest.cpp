// Drawing and plotting of design lines and nodes through a recording device
// context and a recording plot job: hidden lines, the cached base size,
// decorated lines, dash lengths, node markers and tangent handles.
#include "ModelFixtures.h"
#include "model/elements/DecoratedLine.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"

#include <string>

namespace {

// Each test runs one design line through a recording device context or plot job and compares the
// calls it left behind, so nothing is rendered. SetUp builds the shared scene: a line between two
// corner nodes whose end point moves with the size, from x 10000 in size 0 to 11000 in size 1.
// Count checks how many calls of a kind were made, and Polylines checks exact coordinates.
// Recorders keep adding calls, so a test takes a fresh one when earlier output must not mix in.
class LineDraw : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
        m_a = AddGradedPoint(m_style, 0, 0, 0);
        m_b = AddGradedPoint(m_style, 10000, 1000, 0);
        m_line = new CGDPLine(m_style, RGB(0, 0, 255), 1);
        m_style->AddCtrlPoint(m_line);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(m_a, NODE_CORNER));
        nodes.AddTail(Node(m_b, NODE_CORNER));
        m_line->SetNodes(nodes);
    }
    void TearDown() override { delete m_style; }
    static int Count(const CRecordingDC& dc, SDCCall::EKind kind) {
        int n = 0;
        for (const SDCCall& c : dc.GetCalls()) n += c.kind == kind;
        return n;
    }
    // Joins the polylines in call order, each closed by a semicolon, so one string comparison
    // checks their number, order and points. Other kinds of call are skipped.
    static std::string Polylines(const CRecordingDC& dc) {
        std::string s;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::Polyline) s += c.ToString() + ";";
        return s;
    }
    CGStyle* m_style = nullptr;
    CGDPPoint *m_a = nullptr, *m_b = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(LineDraw, HiddenLinesAreNeitherDrawnNorPlottedButPlaced) {
    m_line->SetVisible(0);
    CRecordingDC dc;
    m_line->Draw(0, &dc, CViewTransform(10.0, {0, 0}));
    CRecordingPlotJob job;
    m_line->Plot(0, &job, CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polyline), 0);
    EXPECT_TRUE(job.m_calls.empty());
    m_line->DrawPlaced(0, &dc, CPlacement(), RGB(1, 1, 1), CViewTransform(10.0, {0, 0}));
    // The recorder also took the hidden Draw, so this exact match shows that just the placed
    // drawing added a polyline. At scale 10 the end x of 10000 becomes 1000; the recorded line
    // carries one more point, a unit below its end.
    EXPECT_EQ(Polylines(dc), "Polyline 0,0 1000,0 1000,1;");
}

TEST_F(LineDraw, BaseSizeDrawsFromItsScreenCopy) {
    CRecordingDC dc;
    m_line->Draw(0, &dc, CViewTransform(10.0, {0, 0}));
    EXPECT_TRUE(m_line->IsScreenCacheValid());
    m_line->Draw(1, &dc, CViewTransform(10.0, {0, 0}));
    EXPECT_EQ(Polylines(dc), "Polyline 0,0 1000,0 1000,1;Polyline 0,0 1100,0 1100,1;");
    // A moved view makes a new copy.
    CRecordingDC moved;
    m_line->Draw(0, &moved, CViewTransform(10.0, {-100, 0}));
    // The view origin is subtracted before scaling: (0 + 100) / 10 = 10 and (10000 + 100) / 10 =
    // 1010. A stale copy would still start at 0.
    EXPECT_EQ(Polylines(moved), "Polyline 10,0 1010,0 1010,1;");
    // Another base size in the same view draws its own copy, not the last one's.
    m_style->SetBaseSize(1);
    CRecordingDC rebased;
    m_line->Draw(1, &rebased, CViewTransform(10.0, {-100, 0}));
    EXPECT_EQ(Polylines(rebased), "Polyline 10,0 1110,0 1110,1;");
}

TEST_F(LineDraw, DecoratedLineDrawsItsDecoration) {
    m_line->SetDecoration(DECO_ZIGZAG, 2, 400, 1000);
    CRecordingDC dc;
    m_line->Draw(0, &dc, CViewTransform(10.0, {0, 0}));
    const std::string drawn = Polylines(dc);
    // The first zigzag peak lies half a step along and one height off the line: 500 / 10 = 50 and
    // -400 / 10 = -40.
    EXPECT_NE(drawn.find("50,-40"), std::string::npos) << drawn;
    // Unusable step: the plain line still shows.
    m_line->SetDecoration(DECO_ZIGZAG, 2, 400, 0);
    CRecordingDC plain;
    m_line->Draw(0, &plain, CViewTransform(10.0, {0, 0}));
    EXPECT_EQ(Polylines(plain), "Polyline 0,0 1000,0 1000,1;");
    CRecordingDC edited;
    m_line->SetDecoration(DECO_ZIGZAG, 2, 400, 1000);
    m_line->DrawPlacedWithNodes(0, &edited, CPlacement(), RGB(1, 1, 1), CViewTransform(10.0, {0, 0}));
    EXPECT_EQ(Count(edited, SDCCall::EKind::Polyline), 2) << "plain line and decoration";
}

TEST_F(LineDraw, PlotDashLengthByLineType) {
    g_PlotDashLength2 = 55000;
    g_PlotDashLength3 = 5000;  // below 1 mm: plotted with 1 mm
    struct Case {
        int type;
        const char* pen;
    };
    const Case cases[] = {{0, "SetPen 1 0 "}, {2, "SetPen 1 2 "}, {3, "SetPen 1 3 "}, {7, "SetPen 1 7 "}};
    // Parallel to cases, in mm. Type 2 takes 55000 / 10000 = 5.5, type 3 is raised from 0.5 to 1,
    // and types 0 and 7 give 3 whatever the two globals hold.
    const char* dashes[] = {" 3", " 5.5", " 1", " 3"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].type);
        m_line->SetLineType(cases[i].type);
        CRecordingPlotJob job;
        m_line->Plot(0, &job, CViewTransform(1.0, {0, 0}));
        ASSERT_GE(job.m_calls.size(), 3u);
        // A match at position 0 makes this a prefix test; the trailing space in the pen text keeps
        // type 2 from matching a longer number.
        EXPECT_EQ(job.m_calls[0].rfind(cases[i].pen, 0), 0u) << job.m_calls[0];
        const std::string& pen = job.m_calls[0];
        EXPECT_EQ(pen.substr(pen.size() - std::string(dashes[i]).size()), dashes[i]) << pen;
        // A COLORREF keeps red in its low byte, so RGB(0, 0, 255) prints as 0xFF0000.
        EXPECT_EQ(job.m_calls[1], "SetPenColor 1 0xFF0000");
        ASSERT_EQ(job.m_polylines.size(), 1u);
        // The plotted line has just its two end points, without the extra one of the screen
        // drawing.
        EXPECT_EQ(job.m_polylines[0].size(), 2u);
    }
}

TEST_F(LineDraw, NodeMarkersAndHandles) {
    CGDCtrlPointList nodes;
    // The list must give access to the line's own nodes, since the tangent set through it below
    // has to show when m_line draws.
    m_line->GetNodes(&nodes);
    CGDCtrlPoint* node = nodes.GetHead();
    CRecordingDC plainNode, gradingNode, highlight;
    node->DrawMark(&plainNode, 0, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(Count(plainNode, SDCCall::EKind::Ellipse), 1);
    node->m_nGrading = 1;
    node->DrawMark(&gradingNode, 0, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(Count(gradingNode, SDCCall::EKind::Ellipse), 0);
    EXPECT_GE(Count(gradingNode, SDCCall::EKind::Polygon), 1);
    node->Draw(&highlight, 0, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, {0, 0}));
    EXPECT_GE(Count(highlight, SDCCall::EKind::Polyline) + Count(highlight, SDCCall::EKind::Polygon) +
                  Count(highlight, SDCCall::EKind::LineTo),
              1)
        << highlight.Dump();
    // A tangent point adds a handle line and a dot.
    CGDPPoint* tangent = AddGradedPoint(m_style, 500, 0, 300);
    nodes.GetTail()->m_pEndTangent = tangent;
    CRecordingDC without, with;
    nodes.GetTail()->m_pEndTangent = nullptr;
    m_line->DrawPlacedWithNodes(0, &without, CPlacement(), RGB(1, 1, 1), CViewTransform(1.0, {0, 0}));
    nodes.GetTail()->m_pEndTangent = tangent;
    m_line->DrawPlacedWithNodes(0, &with, CPlacement(), RGB(1, 1, 1), CViewTransform(1.0, {0, 0}));
    // Comparing with the drawing without a tangent cancels out the line and node markers, leaving
    // what the handle adds.
    EXPECT_EQ(Count(with, SDCCall::EKind::Polyline), Count(without, SDCCall::EKind::Polyline) + 1);
    EXPECT_EQ(Count(with, SDCCall::EKind::Ellipse), Count(without, SDCCall::EKind::Ellipse) + 1);
}

}  // namespace
