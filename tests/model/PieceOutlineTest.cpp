// A piece built from real outlines: area and perimeter with seam allowances,
// seam-line copies and a fold; the picks of nodes, key points and grade
// labels; the inside test; what goes when an outline is removed, and the
// clean-up of blank piece texts.
#include "DesignFileFixtures.h"
#include "settings/Settings.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/draw/PlotJob.h"
#include "model/file/StyleFile.h"
#include "model/pick/StylePick.h"
#include "model/elements/GSize.h"

#include <gtest/gtest.h>

namespace {

class PieceOutlineTest : public CSmallPieceTest {
protected:
    // The 10 mm square at the origin, counter-clockwise, in every size.
    CGBorder* Border() { return AddRectCurve<CGBorder>(m_piece, CRect(0, 0, 1000, 1000), 0, 0, 1); }
    // The whole seam of a curve, which leaves the fold of a symmetric piece free.
    static void Seam(CGPCurve* curve, int width) {
        curve->SetSeamAllowanceWhole(
            new CGSeamAllowance(curve->GetCtrlPointByIndex(1), width, width, 1, 0, nullptr));
    }
    void Fold(CGBorder* border) {
        m_piece->SetSymmetryAxis(border->GetCtrlPointByIndex(3)->m_pPoint, border->GetCtrlPointByIndex(0)->m_pPoint);
    }
};

// Cutting area and perimeter take the outer outline of the border and the
// inner outline of an inner border; net ones the other way round. A fold
// doubles the inner border and unfolds the border.
TEST_F(PieceOutlineTest, AreaAndPerimeter) {
    struct Case {
        const char* name;
        bool seam, partner, inner, fold;
        double cutArea, netArea, cutPerimeter, netPerimeter;
    };
    const Case cases[] = {
        {"plain border", false, false, false, false, 1e6, 1e6, 4000, 4000},
        {"1 mm seam allowance", true, false, false, false, 1440000, 1e6, 4800, 4000},
        {"seam-line copy holds the cut line", false, true, false, false, 1440000, 1e6, 4800, 4000},
        {"inner border with its own allowance", true, false, true, false, 1440000 - 40000, 1e6 - 57600, 4800 + 800,
         4000 + 960},
        {"folded along the left edge", true, false, true, true, 2200 * 1200 - 80000, 2e6 - 115200,
         2 * 2200 + 2 * 1200 + 1600, 6000 + 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = Border();
        if (c.fold) Fold(border);
        if (c.seam) Seam(border, 100);
        if (c.partner) {
            auto* line = AddRectCurve<CGSeamLine>(m_piece, CRect(-100, -100, 1100, 1100), 0, 0, 1);
            line->SetBorder(border, 1);
            border->SetSeamLinePartner(line);
        }
        if (c.inner) Seam(AddRectCurve<CGInnerBorder>(m_piece, CRect(300, 300, 500, 500), 0, 0, 1), 20);
        EXPECT_DOUBLE_EQ(m_piece->GetArea(1, 1), c.cutArea);
        EXPECT_DOUBLE_EQ(m_piece->GetArea(1, 0), c.netArea);
        EXPECT_NEAR(m_piece->GetPerimeter(1, 1), c.cutPerimeter, 1e-9);
        EXPECT_NEAR(m_piece->GetPerimeter(1, 0), c.netPerimeter, 1e-9);
    }
}

// Key points and nodes of a border and an assistant line: grading nodes only
// when wanted and shown; the assistant line's nodes whatever the display of
// assistant lines says.
TEST_F(PieceOutlineTest, NodeAndKeyPointPicks) {
    CGBorder* border = Border();
    CGPCtrlPoint* grading = border->GetCtrlPointByIndex(2);  // (1000, 1000)
    grading->m_bGrading = 1;
    grading->m_nType = CPT_STRAIGHT;
    CGPCtrlPoint* corner = border->GetCtrlPointByIndex(1);  // (1000, 0)
    CGDPPoint* a = AddPiecePoint(m_piece, 200, 500);
    CGDPPoint* b = AddPiecePoint(m_piece, 800, 500);
    CGDPLine* line = AddLine(m_piece, {a, b}, NODE_CORNER, 0);
    auto* assistant = new CGAssistantCurve(m_piece, line);
    Add(assistant);
    CGDCtrlPoint* lineNode = line->GetNodeAt(line->GetFirstNodePosition());
    lineNode->m_nGrading = 1;
    g_ShowAssistLines = 0;
    g_ShowGradePoints = 1;

    struct Case {
        const char* name;
        CPoint at;
        int wantGrading, wantOther;
        CGPCtrlPoint* curveNode;
        CGDCtrlPoint* lineNode;
    };
    const Case cases[] = {
        {"grading corner wanted", CPoint(990, 990), 1, 0, grading, nullptr},
        {"grading corner not wanted", CPoint(990, 990), 0, 1, nullptr, nullptr},
        {"plain corner", CPoint(1000, 10), 0, 1, corner, nullptr},
        {"assistant line node with the lines hidden", CPoint(205, 500), 1, 1, nullptr, lineNode},
        {"outside the grown bounds", CPoint(1200, 1200), 1, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGDCtrlPoint* foundLine = nullptr;
        CGPCtrlPoint* foundCurve = nullptr;
        CGPPrimitive* primitive = nullptr;
        double distance = -1;
        const int found = m_piece->PickNode(0, PK_MASK_NODE_CURVES, c.at.x, c.at.y, 50.0, &foundLine, &foundCurve,
                                            &primitive, &distance, c.wantGrading, c.wantOther);
        EXPECT_EQ(found != 0, c.curveNode || c.lineNode);
        EXPECT_EQ(foundCurve, c.curveNode);
        EXPECT_EQ(foundLine, c.lineNode);
        if (found) {
            EXPECT_EQ(primitive, c.curveNode ? static_cast<CGPPrimitive*>(border) : assistant);
        }
    }
    // A border's key point is its nearest shown control point, at exactly
    // the tolerance too; a hidden assistant line offers none.
    CGDPPrimitive* element = nullptr;
    double distance = 0;
    ASSERT_TRUE(m_piece->PickKeyPointOn(0, 1000, 50, border, 50.0, &element, &distance));
    EXPECT_EQ(element, corner->m_pPoint);
    EXPECT_DOUBLE_EQ(distance, 50.0);
    EXPECT_FALSE(m_piece->PickKeyPointOn(0, 200, 500, assistant, 50.0, &element, &distance));
    CGPPrimitive* primitive = nullptr;
    ASSERT_TRUE(m_piece->PickKeyPoint(0, 990, 990, 50.0, PK_MASK_BORDERS, &element, &primitive, &distance));
    EXPECT_EQ(element, grading->m_pPoint);
    EXPECT_EQ(primitive, border);
    // A point mark offers its point, strictly within the tolerance.
    CGDPPoint* marked = AddPiecePoint(m_piece, 600, 600);
    auto* mark = Add(CGPointMark::CGPointMarkWithPoint(m_piece, marked));
    ASSERT_TRUE(m_piece->PickKeyPoint(0, 630, 600, 50.0, PK_POINT_MARK, &element, &primitive, &distance));
    EXPECT_EQ(element, marked);
    EXPECT_EQ(primitive, mark);
    EXPECT_DOUBLE_EQ(distance, 30.0);
    EXPECT_FALSE(m_piece->PickKeyPointOn(0, 650, 600, mark, 50.0, &element, &distance));
}

// Which side the cut line lies on is worked out afresh before plotting and
// before the reduced record, for the border and its seam-line copy alike;
// an outward allowance, or a copy holding the larger cut line, is outward.
TEST_F(PieceOutlineTest, SeamSideRefreshedBeforeOutput) {
    for (bool plot : {true, false}) {
        SCOPED_TRACE(plot ? "plot" : "reduced record");
        SetUp();
        CGBorder* border = Border();
        Seam(border, 100);
        auto* inner = AddRectCurve<CGInnerBorder>(m_piece, CRect(300, 300, 500, 500), 0, 0, 1);
        auto* line = AddRectCurve<CGInnerSeamLine>(m_piece, CRect(320, 320, 480, 480), 0, 0, 1);
        line->SetBorder(inner, 1);
        inner->SetSeamLinePartner(line);
        ASSERT_EQ(border->IsSeamOutward(), 0);
        if (plot) {
            int shown = 0;
            CPoint offset, pivot;
            double angle = 0;
            m_piece->GetPlacement(&shown, &offset, &pivot, &angle);
            m_piece->SetPlacement(1, offset, pivot, angle);
            m_style->GetSize(0)->SetShown(1);
            CRecordingPlotJob job;
            PlotSizes(m_style.get(), &job, CViewTransform(1.0, {0, 0}));
        } else {
            WriteStyleBytes(*m_style, 1);
        }
        EXPECT_EQ(border->IsSeamOutward(), 1);
        // The inner border's cut line (held by its copy) lies inside it.
        EXPECT_EQ(inner->IsSeamOutward(), 1);
        EXPECT_EQ(line->IsSeamOutward(), 1);
    }
}

// Texts of nothing but line breaks in every size go with their anchors; one
// space is text.
TEST_F(PieceOutlineTest, BlankTextsGo) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool kept;
    };
    const Case cases[] = {
        {"line breaks only", {"\r\n", "\n\n"}, false},
        {"empty", {"", ""}, false},
        {"a space in one size", {"\r\n", " "}, true},
        {"a word", {"A", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGDPPoint* anchor = AddPiecePoint(m_piece, 10, 10);
        const int points = m_piece->GetCtrlPointCount();
        auto* text = Add(CGPatternText::CGPatternTextWithAttributes(m_piece, anchor, c.texts, LOGFONT()));
        m_piece->DeleteBlankTexts();
        EXPECT_EQ(m_piece->FindPrimitive(text) != nullptr, c.kept);
        EXPECT_EQ(m_piece->GetCtrlPointCount(), points - (c.kept ? 0 : 1));
    }
}

// An item that counts how often the piece asks it for the elements it uses.
class CCountingItem : public CGPPrimitive {
public:
    CCountingItem(CGPattern* piece, int* asked) : CGPPrimitive(PK_GRAIN_LINE, piece), m_pAsked(asked) {}
    void MarkElementsUsed() override { ++*m_pAsked; }
    int* m_pAsked;
};

// Many blank texts among other items go in one pass: the other items are
// asked for their elements once, not once per text, and what stays keeps
// its order in the piece and in every size.
TEST_F(PieceOutlineTest, ManyBlankTextsGoInOnePass) {
    constexpr int kItems = 20, kBlank = 60;
    int asked = 0;
    std::vector<CGPPrimitive*> kept;
    for (int i = 0; i < kItems; ++i) {
        auto* item = Add(new CCountingItem(m_piece, &asked));
        kept.push_back(item);
        for (int j = 0; j < kBlank / kItems; ++j)
            Add(CGPatternText::CGPatternTextWithAttributes(m_piece, AddPiecePoint(m_piece, i, j), {"\n", ""},
                                                           LOGFONT()));
        if (i % 5 == 0)
            kept.push_back(Add(CGPatternText::CGPatternTextWithAttributes(m_piece, AddPiecePoint(m_piece, i, 99),
                                                                          {"A", ""}, LOGFONT())));
    }
    const int points = m_piece->GetCtrlPointCount();
    asked = 0;
    m_piece->DeleteBlankTexts();
    EXPECT_LE(asked, kItems);
    EXPECT_EQ(m_piece->GetCtrlPointCount(), points - kBlank);
    std::vector<CGPPrimitive*> left;
    for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;) left.push_back(m_piece->GetNextPrimitive(pos));
    EXPECT_EQ(left, kept);
    for (int s = 0; s < m_piece->GetSizeListCount(); ++s) {
        SCOPED_TRACE(s);
        std::vector<CGPPrimitive*> inSize;
        for (POSITION pos = m_piece->GetFirstInSize(s); pos;) inSize.push_back(m_piece->GetNextInSize(s, pos));
        EXPECT_EQ(inSize, kept);
    }
}

TEST_F(PieceOutlineTest, GradeLabelPickInTheBaseSize) {
    CGBorder* border = Border();
    CGBorder* second = AddRectCurve<CGBorder>(m_piece, CRect(0, 0, 1000, 1000), 0, 0, 0);
    g_LengthUnit = 3;
    CRecordingPlotJob job;
    std::vector<CGGradeDataLabel*> labels;
    for (CGBorder* b : {border, second}) {
        CGPCtrlPoint* p = b->GetCtrlPointByIndex(1);
        p->m_pPoint->SetPos(1, 1000 + 200, 0);
        p->m_pGradeLabel = new CGGradeDataLabel(p, CPoint(50, 50));
        p->m_pGradeLabel->Plot(&job, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
        labels.push_back(p->m_pGradeLabel);
    }
    CGGradeDataLabel* label = nullptr;
    CGPPrimitive* primitive = nullptr;
    double distance = -1;
    // Both labels lie at the same spot: the later outline wins.
    ASSERT_TRUE(m_piece->Pick(1050 + 500, 52, 5.0, &label, &primitive, &distance));
    EXPECT_EQ(label, labels[1]);
    EXPECT_EQ(primitive, second);
    EXPECT_FALSE(m_piece->Pick(1050 + 500, 300, 5.0, &label, &primitive, &distance));
}

// Between the net line and the cut line counts as inside, whether the cut line
// is the border's own allowance or its seam-line copy; an allowance that lies
// only inward leaves the net line.
TEST_F(PieceOutlineTest, InsideTest) {
    struct Case {
        const char* name;
        int width;
        bool partner;
        int between, beyond;
    };
    const Case cases[] = {
        {"no allowance", 0, false, 0, 0},
        {"outward allowance", 100, false, 1, 0},
        {"inward allowance", -100, false, 0, 0},
        {"seam-line copy", 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = Border();
        if (c.width) Seam(border, c.width);
        if (c.partner) {
            auto* line = AddRectCurve<CGSeamLine>(m_piece, CRect(-100, -100, 1100, 1100), 0, 0, 1);
            line->SetBorder(border, 1);
            border->SetSeamLinePartner(line);
        }
        EXPECT_EQ(m_piece->ContainsPoint(0, 500, 500), 1);
        EXPECT_EQ(m_piece->ContainsPoint(0, 1050, 500), c.between);
        EXPECT_EQ(m_piece->ContainsPoint(0, 1150, 500), c.beyond);
    }
}

// Removing an outline takes its seam-line copy with it in the same sizes;
// removing the copy, or dropping it, leaves the outline without a partner.
TEST_F(PieceOutlineTest, RemovalTakesSeamLineCopies) {
    struct Case {
        const char* name;
        int size;  // -2: drop the copies through RemoveAttachedItems
        bool removeCopy;
        bool borderKept, copyKept, copyInSize0, partnerKept;
    };
    const Case cases[] = {
        {"border from every size", -1, false, false, false, false, false},
        {"border from size 0", 0, false, true, true, false, true},
        {"the copy", -1, true, true, false, false, false},
        {"dropping the copies", -2, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = Border();
        auto* line = AddRectCurve<CGSeamLine>(m_piece, CRect(-100, -100, 1100, 1100), 0, 0, 1);
        line->SetBorder(border, 1);
        border->SetSeamLinePartner(line);
        auto* inner = AddRectCurve<CGInnerBorder>(m_piece, CRect(300, 300, 500, 500), 0, 0, 1);
        const int points = m_piece->GetCtrlPointCount();
        if (c.size == -2)
            m_piece->RemoveAttachedItems(border);
        else
            m_piece->DeletePrimitive(c.size, c.removeCopy ? static_cast<CGPPrimitive*>(line) : border);
        EXPECT_EQ(m_piece->FindPrimitive(border) != nullptr, c.borderKept);
        EXPECT_EQ(m_piece->FindPrimitive(line) != nullptr, c.copyKept);
        EXPECT_EQ(m_piece->IsInSize(0, line) != 0, c.copyInSize0);
        if (c.borderKept) {
            EXPECT_EQ(border->GetSeamLinePartner() != nullptr, c.partnerKept);
        }
        EXPECT_TRUE(m_piece->IsInSize(1, inner));
        // The points of a removed curve go with it; the inner border keeps its own.
        const int removed = (c.borderKept ? 0 : 4) + (c.copyKept ? 0 : 4);
        EXPECT_EQ(m_piece->GetCtrlPointCount(), points - removed);
    }
}

// An edit that reshapes the border drops the copy from the middle of its
// step, before the points it has just made are on the border: those stay,
// only the copy's own points go (a pleat's second opening point was freed
// here and then used).
TEST_F(PieceOutlineTest, DroppingTheCopyMidStepKeepsThePointsJustMade) {
    CGBorder* border = Border();
    auto* line = AddRectCurve<CGSeamLine>(m_piece, CRect(-100, -100, 1100, 1100), 0, 0, 1);
    line->SetBorder(border, 1);
    border->SetSeamLinePartner(line);
    const int points = m_piece->GetCtrlPointCount();
    auto* first = new CGDPPoint(m_piece, 500, 0);
    auto* second = new CGDPPoint(m_piece, 600, 0);
    m_piece->AddCtrlPoint(first);
    m_piece->AddCtrlPoint(second);
    auto* at = new CGPCtrlPoint(border);
    at->m_nType = CPT_CORNER;
    at->m_pPoint = first;
    border->InsertCtrlPointAfter(border->GetFirstCtrlPointPosition(), at, 1);
    EXPECT_EQ(border->GetSeamLinePartner(), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(line), nullptr);
    EXPECT_EQ(m_piece->GetCtrlPointCount(), points + 2 - 4);
    auto* next = new CGPCtrlPoint(border);
    next->m_nType = CPT_CORNER;
    next->m_pPoint = second;
    border->InsertCtrlPointAfter(border->FindCtrlPoint(at), next, 1);
    border->Rebuild(0);
    EXPECT_EQ(border->GetCtrlPointCount(), 6);
}

}  // namespace
