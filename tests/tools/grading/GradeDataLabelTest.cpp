// The grade-label tool, made through its class row of the tool catalog (no
// command reaches it), on the detail harness: a three-size piece turned 30
// degrees whose bottom edge has a grading point that moves 2 mm a size, the
// design file's bytes as undo entries. Labels of points, curves, pieces and
// pieces chosen in the piece dialog; Shift deletes; a label dragged, put back
// by Esc and deleted by the Delete key.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "model/elements/GGradeDataLabel.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/grading/GradeDataLabel.h"
#include "tools/grading/GradingTools.h"

#include <algorithm>
#include <cmath>

namespace {

class GradeDataLabelTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        RegisterGradingTools();
        // The grading bar's grade-label command makes the tool.
        const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_GRADE_LABEL);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->m_pszTool, CTGradeDataLabel::kClassName);
        ASSERT_NE(row->m_pMake, nullptr);
        m_made = row->m_pMake();
        m_tool = dynamic_cast<CTGradeDataLabel*>(m_made.get());
        ASSERT_NE(m_tool, nullptr);
        m_tool->Activate();
    }
    void TearDown() override {
        if (m_tool) m_tool->Deactivate();
        m_made.reset();
        DetailTest::TearDown();
    }
    CTGradeDataLabel& Tool() { return *m_tool; }
    CGGradeDataLabel* LabelAt(int index) { return BorderNow()->GetCtrlPointByIndex(index)->m_pGradeLabel; }
    int BorderLabels() {
        int n = 0;
        for (int i = 0; i < BorderNow()->GetCtrlPointCount(); ++i) n += LabelAt(i) != nullptr;
        return n;
    }
    int GradePointCount() {
        int n = 0;
        for (int i = 0; i < BorderNow()->GetCtrlPointCount(); ++i) n += BorderNow()->GetCtrlPointByIndex(i)->m_bGrading;
        return n;
    }
    // Lays a label out as drawing would, so that it can be hit.
    static void LayOut(CGGradeDataLabel* label, const CGPattern* piece) {
        CRecordingPlotJob job;
        label->Plot(&job, piece->GetPlacement(), 0, CViewTransform(1.0, CPoint()));
    }
    // A point on the label's x arrow, piece frame.
    static CPoint OnLabel(const CGGradeDataLabel* label) {
        return CPoint((label->m_xArrow[0].x + label->m_xArrow[1].x) / 2, (label->m_xArrow[0].y + label->m_xArrow[1].y) / 2);
    }
    // Where the harness's view puts nothing.
    CPoint Empty() const { return m_style->ScreenToModel(CPoint(5, 5)); }

    std::unique_ptr<CTKSTool> m_made;
    CTGradeDataLabel* m_tool = nullptr;
};

// A click on a grade point labels it once: a graded point 10 mm past its
// last size along the grading; a point the same in every size beside it on a
// side where the curve has no other point (as placed), 10 mm off. A second
// click changes nothing; Shift+click takes the label away. One entry each.
TEST_F(GradeDataLabelTest, ClickOnAGradePointLabelsItOnce) {
    struct Case {
        const char* what;
        int index;
    };
    for (const Case& c : {Case{"the graded point", 2}, Case{"an ungraded corner", 6}}) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        const CPoint at = BorderCorner(PieceNow(), c.index, 1);
        Click(Tool(), At(at));
        ASSERT_NE(LabelAt(c.index), nullptr);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        const CPoint offset = LabelAt(c.index)->GetOffset();
        if (c.index == 2) {
            // 1.8 cm to 2.2 cm over the sizes: 1 cm past 2.2 cm, from the base's 2.0 cm.
            EXPECT_EQ(offset, CPoint(0, 1200));
        } else {
            EXPECT_NEAR(std::hypot(offset.x, offset.y), 1000.0, 1.0) << offset.x << "," << offset.y;
            // Axis-parallel as placed, and on a side no other corner lies on.
            const CPoint placed = PieceNow()->RotatePoint(offset.x, offset.y);
            EXPECT_TRUE(std::abs(placed.x) <= 1 || std::abs(placed.y) <= 1);
            const CPoint self = PieceNow()->RotatePoint(at.x, at.y);
            for (int i = 0; i < BorderNow()->GetCtrlPointCount(); ++i) {
                if (i == c.index) continue;
                const CPoint p = BorderCorner(PieceNow(), i, 1);
                const CPoint q = PieceNow()->RotatePoint(p.x, p.y);
                const double along = double(q.x - self.x) * placed.x + double(q.y - self.y) * placed.y;
                EXPECT_LE(along, 0.0) << "corner " << i;
            }
        }
        Click(Tool(), At(at));
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        const std::vector<BYTE> labelled = Bytes();
        Click(Tool(), At(at), MK_SHIFT);
        EXPECT_EQ(LabelAt(c.index), nullptr);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 2);
        ExpectUndoGives(labelled);
    }
}

// The same in every size but the base: the first and last sizes agree, so
// the side rule places it, and the label is pushed clear of the base.
TEST_F(GradeDataLabelTest, APointGradedOnlyInTheMiddleSizeTakesTheSideRule) {
    CGDPPoint* corner = Corner(6);
    corner->SetPos(1, 0, 20500);
    BorderNow()->SetModified(-1);
    Click(Tool(), At({0, 20500}));
    ASSERT_NE(LabelAt(6), nullptr);
    const CPoint offset = LabelAt(6)->GetOffset();
    const CPoint placed = PieceNow()->RotatePoint(offset.x, offset.y);
    EXPECT_TRUE(std::abs(placed.x) <= 1 || std::abs(placed.y) <= 1);
    EXPECT_GE(std::hypot(offset.x, offset.y), 999.0);
}

// A click on a curve labels its grade points; a curve sharing design points
// with it then gets labels only on the points of its own.
TEST_F(GradeDataLabelTest, CurvesGetOneLabelADesignPoint) {
    // An assistant line from the first corner to a point of its own, both
    // grade nodes: its first node stands on the border's corner point.
    auto* line = new CGDPLine(m_pPiece, 0, 1);
    CGDCtrlPointList nodes;
    auto* own = new CGDPPoint(m_pPiece, 0, 0);
    own->SetPos(-1, 10000, 12000);
    m_pPiece->AddCtrlPoint(own);
    for (CGDPPoint* p : {Corner(0), own}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nGrading = 1;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    m_pPiece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(m_pPiece, line);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(-1, curve);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);

    Click(Tool(), At({30000, 12000}));  // the border's right edge
    EXPECT_EQ(BorderLabels(), GradePointCount());
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    Click(Tool(), At({5000, 6000}));  // on the assistant line
    CGAssistantCurve* assist = Items<CGAssistantCurve>().back();
    std::vector<CGDCtrlPoint*> made;
    for (POSITION pos = assist->GetLine()->GetFirstNodePosition(); pos;) made.push_back(assist->GetLine()->GetNextNode(pos));
    EXPECT_EQ(made[0]->GetGradeLabel(), nullptr);  // the corner's point carries the border's label
    EXPECT_NE(made[1]->GetGradeLabel(), nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    // Again: nothing left to label, no entry.
    Click(Tool(), At({5000, 6000}));
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
}

// A press and release on a piece labels the whole piece, with Shift clears it;
// on empty space the piece dialog asks under the caption of the mode and its
// choice is labelled or cleared. Cancel changes nothing.
TEST_F(GradeDataLabelTest, PiecesByClickOrByTheDialog) {
    CStringTable strings{{kCaptionCreateGradeLabels, "make"}, {kCaptionDeleteGradeLabels, "remove"}};
    const CStringSource* previous = SetStringSource(&strings);
    const std::vector<BYTE> before = Bytes();
    Click(Tool(), At({20000, 15000}));
    EXPECT_EQ(BorderLabels(), GradePointCount());
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    Click(Tool(), At({20000, 15000}), MK_SHIFT);
    EXPECT_EQ(BorderLabels(), 0);
    EXPECT_EQ(Bytes(), before);
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);

    struct Case {
        const char* what;
        UINT flags;
        const char* caption;
        bool ok;
        int labels;
    };
    const Case cases[] = {
        {"labels", 0, "make", true, GradePointCount()},
        {"cancelled", MK_SHIFT, "remove", false, GradePointCount()},
        {"deletes", MK_SHIFT, "remove", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t entries = m_bytes.m_entries.size();
        m_runner.ExpectDialog<CSelectPatternDlg>(IDD_SELECT_PATTERN, [&](CSelectPatternDlg& dlg) {
            EXPECT_EQ(dlg.m_strCaption, c.caption);
            EXPECT_EQ(dlg.m_nScope, kScopeAll);
            if (c.ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        Click(Tool(), Empty(), c.flags);
        EXPECT_EQ(BorderLabels(), c.labels);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + (c.ok ? 1 : 0));
    }
    SetStringSource(previous);
}

// A label dragged moves by the mouse's way; Esc puts it back exactly (no
// entry left), a drop keeps the move (one entry), and Delete removes the
// label under the cursor with one entry whose undo gives it back.
TEST_F(GradeDataLabelTest, DragEscAndDelete) {
    Click(Tool(), At(BorderCorner(PieceNow(), 2, 1)));
    ASSERT_NE(LabelAt(2), nullptr);
    m_bytes.m_entries.clear();
    const std::vector<BYTE> before = Bytes();
    const CPoint offset = LabelAt(2)->GetOffset();
    LayOut(LabelAt(2), PieceNow());
    const CPoint grab = OnLabel(LabelAt(2));
    Press(Tool(), At(grab));
    ASSERT_EQ(Tool().m_nStep, 1);
    Move(Tool(), At(grab + CSize(3000, 1000)));
    EXPECT_NEAR(LabelAt(2)->GetOffset().x, offset.x + 3000, 10);
    EXPECT_NEAR(LabelAt(2)->GetOffset().y, offset.y + 1000, 10);
    Tool().Cancel();
    EXPECT_EQ(Tool().m_nStep, 0);
    EXPECT_EQ(LabelAt(2)->GetOffset(), offset);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    LayOut(LabelAt(2), PieceNow());
    Press(Tool(), At(grab));
    ASSERT_EQ(Tool().m_nStep, 1);
    Click(Tool(), At(grab + CSize(2000, 0)));
    EXPECT_EQ(Tool().m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);

    const std::vector<BYTE> moved = Bytes();
    LayOut(LabelAt(2), PieceNow());
    Move(Tool(), At(OnLabel(LabelAt(2))));
    ASSERT_NE(Tool().m_pLabel, nullptr);
    EXPECT_EQ(Tool().OnDeleteDown(), 1);
    EXPECT_EQ(LabelAt(2), nullptr);
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);
    ExpectUndoGives(moved);
    m_bytes.RollBack();
    EXPECT_NE(LabelAt(2), nullptr);
}

// What the tool shows: a press that has not opened a box yet shows nothing;
// a box shows its rectangle and each boxed grade point by its own mark; the
// hovered label is drawn whole, texts too, in the pick colour.
TEST_F(GradeDataLabelTest, TheBoxAndTheHoveredLabelAsTheyAreShown) {
    const CPoint corner = BorderCorner(PieceNow(), 2, 1);
    const CPoint start = corner + CSize(-1500, -1500);
    Press(Tool(), At(start));
    ASSERT_EQ(Tool().m_bBoxPick, 1);
    CRecordingDC unopened;
    Tool().Draw(&unopened);
    EXPECT_TRUE(unopened.GetCalls().empty());
    Move(Tool(), At(corner + CSize(1500, 1500)), MK_LBUTTON);
    ASSERT_FALSE(Tool().m_BoxPoints.empty());
    const CSelItem boxed = Tool().m_BoxPoints.front();
    ASSERT_NE(boxed.m_pCtrlPoint, nullptr);
    CRecordingDC box, own;
    Tool().Draw(&box);
    EXPECT_FALSE(box.GetCalls().empty());
    boxed.m_pCtrlPoint->Draw(&own, m_style->GetBaseSizeIndex(), PieceNow()->GetPlacement(), g_MarkColor1,
                             PieceNow()->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(box, own));
    Tool().Cancel();

    Click(Tool(), At(corner));
    ASSERT_NE(LabelAt(2), nullptr);
    LayOut(LabelAt(2), PieceNow());
    Move(Tool(), At(OnLabel(LabelAt(2))));
    ASSERT_EQ(Tool().m_pLabel, LabelAt(2));
    CRecordingDC hovered, label;
    Tool().Draw(&hovered);
    LabelAt(2)->Draw(&label, PieceNow()->GetPlacement(), g_MarkColor1, PieceNow()->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(hovered, label));
}

}  // namespace
