// Drawing and plotting of the pieces over the whole style in their shown sizes,
// and the grade labels that design-line nodes carry: when they are drawn, how
// large on screen and on printer pages, and how they follow their point.
#include "ModelFixtures.h"
#include "settings/Settings.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/draw/PlotJob.h"
#include "model/pick/StylePick.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A piece primitive that writes "tag:size" to a shared log when drawn or plotted.
class CLogItem : public CGPPrimitive {
public:
    CLogItem(CGPattern* piece, std::string tag, std::vector<std::string>* log)
        : CGPPrimitive(PK_DRILL_HOLE, piece), m_tag(std::move(tag)), m_pLog(log) {}
    void Draw(CDC*, const CPlacement&, int size, const CViewTransform&) override {
        m_pLog->push_back(m_tag + ":" + std::to_string(size));
    }
    void Plot(CPlotJob*, const CPlacement&, int size, const CViewTransform&) override {
        m_pLog->push_back(m_tag + ":" + std::to_string(size));
    }
    std::string m_tag;
    std::vector<std::string>* m_pLog;
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += (s.empty() ? "" : " ") + t;
    return s;
}

class StyleSizes : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_front = Piece("F");
        m_hidden = Piece("H");
        m_hidden->SetShown(0);
        m_shadow = Piece("X");  // the front's shadow: drawn only through the front
        m_front->SetShadowLink(0, m_shadow);
        m_shadow->SetShadowLink(1, m_front);
        m_front->SetShadowShown(1);
    }
    void TearDown() override { delete m_style; }
    CGPattern* Piece(const std::string& tag) {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        piece->SetShown(1);
        auto* item = new CLogItem(piece, tag, &m_log);
        piece->AddPrimitive(item);
        piece->AddToSize(-1, item);
        return piece;
    }
    CGStyle* m_style = nullptr;
    CGPattern *m_front = nullptr, *m_hidden = nullptr, *m_shadow = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(StyleSizes, ShownPiecesInShownSizesBaseLastThenShadow) {
    struct Case {
        const char* name;
        std::vector<int> hiddenSizes;
        int shadowShown;
        const char* drawn;
        const char* plotted;
    };
    const Case cases[] = {
        {"every size", {}, 1, "F:0 F:2 F:1 X:1", "F:0 F:1 F:2"},
        {"a hidden size", {2}, 1, "F:0 F:1 X:1", "F:0 F:1"},
        {"hidden base size, shadow still in it", {1}, 1, "F:0 F:2 X:1", "F:0 F:2"},
        {"shadow not shown", {}, 0, "F:0 F:2 F:1", "F:0 F:1 F:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) m_style->GetSize(i)->SetShown(1);
        for (int i : c.hiddenSizes) m_style->GetSize(i)->SetShown(0);
        m_front->SetShadowShown(c.shadowShown);
        m_log.clear();
        CRecordingDC dc;
        DrawSizes(m_style, &dc, CViewTransform(2.5, {30, 40}));
        EXPECT_EQ(Joined(m_log), c.drawn);
        m_log.clear();
        CRecordingPlotJob job;
        PlotSizes(m_style, &job, CViewTransform(1.0, {0, 0}));
        EXPECT_EQ(Joined(m_log), c.plotted);
    }
    // Drawing the sizes keeps the view scale, not the origin: pieces lie by
    // their own placement.
    EXPECT_DOUBLE_EQ(m_style->GetViewScale(), 2.5);
    EXPECT_NE(m_style->GetViewOrigin(), CPoint(30, 40));
}

class NodeLabel : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        const int u = m_style->GetUnitsPerMM();
        m_point = AddGradedPoint(m_style, 1000, 2 * u, 500);  // grows 2 mm a size along x
        m_line = AddCornerLine(m_style, {AddGradedPoint(m_style, 0, 0, 0), m_point});
        POSITION pos = m_line->GetFirstNodePosition();
        m_line->GetNextNode(pos);
        m_node = m_line->GetNodeAt(pos);
        m_label = new CGGradeDataLabel(m_node, CPoint(100, -100));
        m_node->SetGradeLabel(m_label);
        g_GradeNoteFont.lfHeight = 30000;  // 3 mm
    }
    void TearDown() override { delete m_style; }
    static bool HasText(const CRecordingDC& dc) {
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::TextOut) return true;
        return false;
    }
    CGStyle* m_style = nullptr;
    CGDPPoint* m_point = nullptr;
    CGDPLine* m_line = nullptr;
    CGDCtrlPoint* m_node = nullptr;
    CGGradeDataLabel* m_label = nullptr;
};

TEST_F(NodeLabel, DrawnWithTheMarkerOnlyInTheBaseSizeWhileShown) {
    struct Case {
        int show, size;
        bool drawn;
    };
    g_LengthUnit = 3;  // mm
    for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.show) + " size " + std::to_string(c.size));
        g_ShowGradeNotes = c.show;
        CRecordingDC mark, highlight;
        m_node->DrawMark(&mark, c.size, CPlacement(), RGB(1, 2, 3), CViewTransform(1.0, {0, 0}));
        m_node->Draw(&highlight, c.size, CPlacement(), RGB(1, 2, 3), CViewTransform(1.0, {0, 0}));
        EXPECT_EQ(HasText(mark), c.drawn);
        EXPECT_EQ(HasText(highlight), c.drawn);
    }
    // Uniform steps: one text per axis, the x step 2 mm, no y step.
    ASSERT_EQ(m_label->m_xTexts.size(), 1u);
    EXPECT_EQ(m_label->m_xTexts[0], "2");
    ASSERT_EQ(m_label->m_yTexts.size(), 1u);
    EXPECT_EQ(m_label->m_yTexts[0], "0");
}

TEST_F(NodeLabel, ArrowAndFontFollowTheDevice) {
    g_ShowGradeNotes = 1;
    struct Case {
        const char* name;
        int dpi;
        bool printing;
        int mapMode;
        int arrow;  // device units: 8 mm
        int font;   // device units: 3 mm
    };
    const Case cases[] = {
        {"screen 96 dpi", 96, false, MM_TEXT, 30, 12},
        {"screen 192 dpi", 192, false, MM_TEXT, 60, 23},
        {"printer, 0.1 mm", 600, true, MM_LOMETRIC, 80, 30},
        {"printer, 0.01 mm", 600, true, MM_HIMETRIC, 800, 300},
        {"printer, 0.01 inch", 600, true, MM_LOENGLISH, 31, 12},
        {"printer, other mode", 600, true, MM_TEXT, 80, 30},
    };
    const double scale = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(1024, 768, c.dpi, c.printing);
        dc.SetMapMode(c.mapMode);
        dc.Clear();
        m_label->m_bLayoutStale = 1;
        m_node->DrawMark(&dc, 1, CPlacement(), RGB(1, 2, 3), CViewTransform(scale, {0, 0}));
        EXPECT_EQ(m_label->m_xArrow[1].x - m_label->m_ptAnchor.x, static_cast<int>(c.arrow * scale));
        int height = 0;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::SelectFont && height == 0) height = call.font.lfHeight;
        EXPECT_EQ(std::abs(height), c.font);
    }
}

TEST_F(NodeLabel, FollowsItsPointKeepingTheOffset) {
    g_ShowGradeNotes = 1;
    CRecordingDC dc;
    m_node->DrawMark(&dc, 1, CPlacement(), 0, CViewTransform(1.0, {0, 0}));
    const CPoint base = m_point->GetPos(1);
    EXPECT_EQ(m_label->m_ptAnchor, CPoint(base.x + 100, base.y - 100));
    EXPECT_FALSE(m_label->GetRect(CPlacement()).IsRectEmpty());
    // The point moves in every size; the same view lays the label out again
    // because the point is marked changed.
    for (int i = 0; i < 3; ++i) m_point->SetPos(i, m_point->GetPos(i).x + 700, m_point->GetPos(i).y + 300);
    m_point->MarkChanged(-1);
    m_node->DrawMark(&dc, 1, CPlacement(), 0, CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(m_label->m_ptAnchor, CPoint(base.x + 800, base.y + 200));
}

TEST_F(NodeLabel, LabelWithoutOwnerOrGradesDrawsNothing) {
    g_ShowGradeNotes = 1;
    CGGradeDataLabel orphan(nullptr, CPoint(5, 5));
    EXPECT_EQ(orphan.GetOwnerPoint(), nullptr);
    CRecordingDC dc;
    orphan.Draw(&dc, CPlacement(), 0, CViewTransform(1.0, CPoint()));
    CRecordingPlotJob job;
    orphan.Plot(&job, CPlacement(), 0, CViewTransform(1.0, CPoint()));
    EXPECT_TRUE(dc.GetCalls().empty());
    EXPECT_TRUE(job.m_calls.empty());
    EXPECT_TRUE(orphan.GetRect(CPlacement()).IsRectEmpty());
    EXPECT_EQ(m_label->GetOwnerPoint(), m_point);
    // One size: no steps, nothing drawn.
    CGStyle* single = MakeStyle({"g"}, 0);
    CGDPPoint* p = AddGradedPoint(single, 0, 0, 0);
    CGDPLine* line = AddCornerLine(single, {p, AddGradedPoint(single, 100, 0, 0)});
    CGDCtrlPoint* node = line->GetNodeAt(line->GetFirstNodePosition());
    node->SetGradeLabel(new CGGradeDataLabel(node, CPoint()));
    CRecordingDC one;
    node->DrawMark(&one, 0, CPlacement(), 0, CViewTransform(1.0, {0, 0}));
    EXPECT_FALSE(HasText(one));
    delete single;
}

}  // namespace

namespace {

// A node of a piece's own design line (an assistant curve's line) grows in
// the piece's placed orientation, like the piece's control points.
TEST_F(ModelTest, PieceNodeLabelTurnsWithThePiece) {
    CGStyle* style = MakeStyle({"g", "g"}, 0);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    CGDPPoint* p = AddPiecePoint(piece, 0, 0);
    p->SetPos(1, 100, 0);  // grows along the piece's x axis
    auto* line = new CGDPLine(piece, 0, 1);
    piece->AddCtrlPoint(line);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(p, NODE_CORNER));
    nodes.AddTail(Node(AddPiecePoint(piece, 500, 500), NODE_CORNER));
    line->SetNodes(nodes);
    CGDCtrlPoint* node = line->GetNodeAt(line->GetFirstNodePosition());
    auto* label = new CGGradeDataLabel(node, CPoint(10, 20));
    node->SetGradeLabel(label);
    const int m = style->GetUnitsPerMM() * 16;  // the plot arrow length, 16 mm
    label->UpdateAnchor();
    EXPECT_EQ(label->m_ptAnchor, CPoint(10, 20));
    EXPECT_EQ(label->m_ptXDirection, CPoint(10 + m, 20));
    // Placed a quarter turn round, the growth runs along the placed y axis:
    // the x arrow of the work area stands across the piece's x axis.
    piece->SetPlacement(1, CPoint(), CPoint(), std::acos(0.0));
    label->UpdateAnchor();
    EXPECT_EQ(label->m_ptXDirection.x, 10);
    EXPECT_EQ(std::abs(label->m_ptXDirection.y - 20), m);
    delete style;
}

}  // namespace
