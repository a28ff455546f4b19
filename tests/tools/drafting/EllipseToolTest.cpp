// The ellipse on the tool harness, one model unit a pixel: box and axis
// modes, typed sizes, the dialog, grading of an axis on a turned graded piece,
// and what cancelled or empty ellipses leave.
#include "DraftFixture.h"

#include "model/elements/GSize.h"
#include "model/file/StyleFile.h"
#include "tooldialogs/DialogText.h"
#include "tools/drafting/Ellipse.h"

#include <cmath>
#include <functional>

namespace {

class EllipseTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_style->SetViewport(CViewTransform(1.0, CPoint(0, 0)));
    }
    std::vector<BYTE> Bytes() { return WriteStyleBytes(*m_style, 1); }
    void Enter(const std::string& text) {
        Type(m_ellipse, text);
        m_ellipse.OnEnterDown();
        m_ellipse.OnEnterUp();
    }
    void Ok() {
        m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [](CEllipseDlg& d) { d.OnOK(); });
    }
    // The closed lines' node positions in a size.
    static std::vector<CPoint> Nodes(CGDPLine* line, int size) {
        std::vector<CPoint> out;
        for (CGDPPoint* p : NodePoints(line)) out.push_back(p->GetPos(size));
        return out;
    }
    static double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

    CTEllipse m_ellipse;
};

// Corner mode: 28 hidden curve nodes on a closed shown line, starting at
// (1000, 300) and running towards +y, the axis ends grading; a flat box makes
// a flat ellipse; a box of half-axes 0 makes nothing and pushes nothing.
TEST_F(EllipseTool, CornersGiveTheInscribedEllipse) {
    struct Case {
        const char* what;
        CPoint second;
        bool made;
        CPoint start;
        int height;  // the extent in y
    } cases[] = {
        {"box", {1000, 600}, true, {1000, 300}, 600},
        {"odd width, flat", {1001, 0}, true, {1000, 0}, 0},
        {"one unit", {1, 1}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPLine* line : StyleElements<CGDPLine>()) m_style->DeleteCtrlPoint(line);
        const int pushes = m_doc.m_nPushes;
        const auto before = Bytes();
        Ok();
        Click(m_ellipse, {0, 0});
        ASSERT_EQ(m_ellipse.m_nStep, 1);
        EXPECT_EQ(m_ellipse.m_bCornerMode, 1);
        Click(m_ellipse, c.second);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_ellipse.m_nStep, 0);
        auto lines = StyleElements<CGDPLine>();
        if (!c.made) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(m_doc.m_nPushes, pushes);
            EXPECT_TRUE(Bytes() == before);
            continue;
        }
        EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
        ASSERT_EQ(lines.size(), 1u);
        CGDPLine* line = lines[0];
        EXPECT_TRUE(line->IsClosed());
        EXPECT_TRUE(line->IsVisible());
        const auto nodes = Nodes(line, 1);
        ASSERT_EQ(nodes.size(), 28u);
        EXPECT_EQ(nodes[0], c.start);
        EXPECT_GE(nodes[1].y, c.start.y);
        int low = nodes[0].y, high = nodes[0].y;
        for (CPoint p : nodes) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        EXPECT_NEAR(high - low, c.height, 1);
        std::vector<int> grading;
        int k = 0;
        for (POSITION pos = line->GetFirstNodePosition(); pos; ++k) {
            CGDCtrlPoint* node = line->GetNextNode(pos);
            EXPECT_EQ(node->m_nType, NODE_CURVE);
            EXPECT_FALSE(node->m_pPoint->IsVisible());
            if (node->m_nGrading) grading.push_back(k);
            EXPECT_EQ(node->m_pPoint->GetPos(0), node->m_pPoint->GetPos(2));
        }
        EXPECT_EQ(grading, (std::vector<int>{0, 7, 14, 21}));
    }
    CheckModelInEverySize();
}

// The ellipse is drawn in the quick bar's current line: its colour, line
// type and line width.
TEST_F(EllipseTool, TheEllipseTakesTheCurrentLine) {
    const COLORREF colour = g_LineColor;
    const int type = g_LineStyle, width = g_LineKind;
    g_LineColor = RGB(0, 0, 255);
    g_LineStyle = 1;
    g_LineKind = 2;
    Ok();
    Click(m_ellipse, {0, 0});
    Click(m_ellipse, {1000, 600});
    EXPECT_TRUE(m_runner.Problems().empty());
    const auto lines = StyleElements<CGDPLine>();
    g_LineColor = colour;
    g_LineStyle = type;
    g_LineKind = width;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(lines[0]->GetLineType(), 1);
    EXPECT_EQ(lines[0]->GetLineWidth(), 2);
}

// Width and height typed with the cursor up and left of the first corner on
// the screen: the box reaches that far up and left, no dialog opens; typed
// texts that are no length act as 0 and make nothing (a slash with no
// number before it among them).
TEST_F(EllipseTool, TypedWidthAndHeightGoTowardTheCursor) {
    const CPoint upLeft = m_style->ScreenToModel(Px({0, 0}) - CSize(50, 40));
    struct Case {
        const char* what;
        const char* width;
        const char* height;
        bool made;
    } cases[] = {
        {"lengths", "30", "20", true},
        {"abc", "abc", "abc", false},
        {"a minus alone", "-", "-", false},
        {"a slash first", "/2", "/2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPLine* line : StyleElements<CGDPLine>()) m_style->DeleteCtrlPoint(line);
        const auto before = Bytes();
        const int pushes = m_doc.m_nPushes;
        Click(m_ellipse, {0, 0});
        Move(m_ellipse, upLeft);
        m_draft.m_ptCursor = Px(upLeft);
        Enter(c.width);
        EXPECT_EQ(m_ellipse.m_nStep, 1);
        Enter(c.height);
        EXPECT_EQ(m_ellipse.m_nStep, 0);
        auto lines = StyleElements<CGDPLine>();
        if (!c.made) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(m_doc.m_nPushes, pushes);
            EXPECT_TRUE(Bytes() == before);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        const auto nodes = Nodes(lines[0], 1);
        const int sy = upLeft.y < 0 ? -1 : 1;
        // The centre lies half the box away: the start is the right end of the x axis.
        EXPECT_EQ(nodes[0], CPoint(0, sy * 1000));
        EXPECT_NEAR(nodes[14].x, -3000, 1);
        EXPECT_NEAR(nodes[7].y - nodes[21].y, 2000, 1);
    }
    // A width beyond the model's range is refused: the tool keeps its step.
    const auto before = Bytes();
    Click(m_ellipse, {0, 0});
    Move(m_ellipse, upLeft);
    Enter("3000000");
    Enter("20");
    EXPECT_EQ(m_ellipse.m_nStep, 1);
    EXPECT_TRUE(Bytes() == before);
    m_ellipse.Cancel();
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Axis mode: the first click on a point, the dialog shows the axis's length
// (not editable) and takes the second axis.
TEST_F(EllipseTool, AxisEndsAndTheSecondAxisFromTheDialog) {
    Point({0, 0});
    Point({0, 1000});
    bool firstEnabled = true;
    std::string first;
    m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [&](CEllipseDlg& d) {
        first = d.m_strFirst;
        EXPECT_EQ(d.m_strSecond, "0");
        firstEnabled = d.m_bBoxMode != 0;
        d.m_strSecond = "4";
        d.ApplyValues();
        EXPECT_EQ(m_ellipse.m_nLenB, 400);
        d.OnOK();
    });
    Click(m_ellipse, {0, 0});
    EXPECT_EQ(m_ellipse.m_bCornerMode, 0);
    Click(m_ellipse, {0, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(first, "10");
    EXPECT_FALSE(firstEnabled);
    auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    const auto nodes = Nodes(lines[0], 1);
    EXPECT_NEAR(Dist(nodes[0], {0, 1000}), 0, 1.5);
    EXPECT_NEAR(Dist(nodes[14], {0, 0}), 0, 1.5);
    EXPECT_NEAR(Dist(nodes[7], nodes[21]), 400, 2);
    EXPECT_NEAR(nodes[7].y, 500, 1);
    // Axis ends that coincide make nothing (the second axis divides by the first).
    const int pushes = m_doc.m_nPushes;
    m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [&](CEllipseDlg& d) {
        d.m_strSecond = "4";
        d.ApplyValues();
        d.OnOK();
    });
    Click(m_ellipse, {0, 0});
    Click(m_ellipse, {0, 0});
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    EXPECT_EQ(StyleElements<CGDPLine>().size(), 1u);
}

// On a graded piece turned 30 degrees, an axis between two graded corners
// follows them into every size, its second axis in proportion: 440 where the
// ends lie 1100 apart.
TEST_F(EllipseTool, AnAxisOnAGradedPieceFollowsItsEndsInEverySize) {
    CGPattern* piece = Piece({{10000, 10000}, {11000, 10000}, {11000, 12000}, {10000, 12000}}, {0, 0},
                             3.14159265358979 / 6, 100);
    m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [&](CEllipseDlg& d) {
        d.m_strSecond = "4";
        d.ApplyValues();
        d.OnOK();
    });
    // Picked in the base size, shown alone.
    for (int s : {0, 2}) m_style->GetSize(s)->SetShown(0);
    for (CPoint p : {CPoint(10000, 10000), CPoint(11000, 10000)}) {
        const CPoint screen = piece->PatternToScreen(p.x, p.y);
        m_ellipse.OnMouseMove(0, screen);
        m_ellipse.OnLButtonDown(MK_LBUTTON, screen);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
    for (int s : {0, 2}) m_style->GetSize(s)->SetShown(1);
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[0]));
    struct Case {
        int size;
        double axis, second;
    } cases[] = {{0, 900, 360}, {1, 1000, 400}, {2, 1100, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto nodes = Nodes(curves[0]->GetLine(), c.size);
        ASSERT_EQ(nodes.size(), 28u);
        EXPECT_NEAR(Dist(nodes[0], nodes[14]), c.axis, 2);
        EXPECT_NEAR(Dist(nodes[7], nodes[21]), c.second, 2);
    }
    CheckModelInEverySize();
}

// 931 from (0, 0) to (-30, 20) mm shows 30 and 20; a width of 50 moves the
// second corner to (-50, 20) mm, keeping the drag's side. The one undo entry
// holds the style as it was before.
TEST_F(EllipseTool, TheDialogsWidthMovesTheSecondCorner) {
    UseBytesUndo();
    const auto before = Bytes();
    CPoint live;
    m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [&](CEllipseDlg& d) {
        EXPECT_EQ(d.m_strFirst, "30");
        EXPECT_EQ(d.m_strSecond, "20");
        d.m_strFirst = "50";
        d.ApplyValues();
        live = m_ellipse.m_SecondPick.m_pt;
        d.OnOK();
    });
    Click(m_ellipse, {0, 0});
    Click(m_ellipse, {-3000, 2000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(live, CPoint(-5000, 2000));
    auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Nodes(lines[0], 1)[0], CPoint(0, 1000));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == before);
    m_doc.m_pStyle = m_style;
    SetModelDocument(&m_doc);
    SetToolDocument(&m_doc);
}

// Cancel in the dialog, Esc and the step undo after the first click, and a
// tool switch leave the style's bytes and push nothing.
TEST_F(EllipseTool, CancelledEllipsesLeaveNothing) {
    const auto before = Bytes();
    struct Case {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"dialog cancelled",
         [&] {
             m_runner.ExpectDialog<CEllipseDlg>(IDD_ELLIPSE, [](CEllipseDlg& d) { d.OnCancel(); });
             Click(m_ellipse, {1000, 600});
         }},
        {"Esc", [&] { m_ellipse.Cancel(); }},
        {"step undo", [&] { EXPECT_EQ(m_ellipse.UndoStep(), 1); }},
        {"tool switch", [&] { m_ellipse.Deactivate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(m_ellipse, {0, 0});
        ASSERT_EQ(m_ellipse.m_nStep, 1);
        EXPECT_EQ(m_ellipse.CanUndoStep(), 1);
        c.leave();
        EXPECT_EQ(m_ellipse.m_nStep, 0);
        EXPECT_EQ(m_doc.m_nPushes, 0);
        EXPECT_TRUE(Bytes() == before);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace
