// Notches and the exported outline: control points (or cut-line nodes) at
// notch positions that follow the notches through the sizes, notches made at
// the ends of internal lines, and the fold axis carried onto the cut line.
#include "exchange/ASTMFixtures.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GSeamAllowance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

std::vector<CPoint> CurvePositions(const CGPCurve* curve, int size) {
    std::vector<CPoint> out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;)
        out.push_back(curve->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
    return out;
}

// The copy converted as the export converts it, and its border.
struct CConvertedCopy {
    std::unique_ptr<CGStyle> style{new CGStyle()};
    CASTMExporter exporter;
    CGPattern* piece = nullptr;
    CGPCurve* border = nullptr;
    CConvertedCopy(CGStyle* source, int mode, int notchPoints = 1) {
        style->CopyFrom(source);
        exporter.m_nMode = mode;
        exporter.m_bNotchCtrlPoints = notchPoints;
        exporter.Convert(style.get(), "/tmp/out/notch.dxf");
        POSITION pos = style->GetFirstPatternPosition();
        piece = style->GetNextPattern(pos);
        CGPPrimitive* found = nullptr;
        piece->FindInSize(0, PK_BORDER, &found);
        border = static_cast<CGPCurve*>(found);
    }
};

CPoint FirstRecord(CGNotchBase* notch, int size, bool cutLine = false) {
    CGNotchGeometryList records;
    if (cutLine)
        notch->GetCutLineGeometry(size, &records);
    else
        notch->GetGeometry(size, &records);
    return records.IsEmpty() ? CPoint(-1, -1) : records.GetHead().m_Base;
}

std::vector<CGNotchBase*> NotchesOf(CGPattern* piece) {
    std::vector<CGNotchBase*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH)) out.push_back(static_cast<CGNotchBase*>(p));
    }
    return out;
}

}  // namespace

// Without allowance every notch becomes a control point that stands on the
// notch in every size: the square's V notch on the top edge and its I notch on
// the right edge, which moves with the grading. A new point between two
// corners of type 16 takes 16 and the segment's end becomes 1. Off, the
// outline keeps its four points.
TEST(ASTMNotchPointsTest, ControlPointsFollowNotches) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CConvertedCopy off(square.style.get(), ASTM_MODE_RULE_FILE, 0);
    EXPECT_EQ(off.border->GetCtrlPointCount(), 4);

    CConvertedCopy on(square.style.get(), ASTM_MODE_RULE_FILE);
    ASSERT_EQ(on.border->GetCtrlPointCount(), 6);
    const std::vector<CGNotchBase*> notches = NotchesOf(on.piece);
    ASSERT_EQ(notches.size(), 2u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const std::vector<CPoint> at = CurvePositions(on.border, s);
        for (CGNotchBase* notch : notches)
            EXPECT_NE(std::find(at.begin(), at.end(), FirstRecord(notch, s)), at.end());
    }
    EXPECT_EQ(CurvePositions(on.border, 2)[1], CPoint(5000, 0));
    int sixteen = 0;
    for (POSITION pos = on.border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* c = on.border->GetNextCtrlPoint(pos);
        if (c->m_nType == CPT_CORNER) ++sixteen;
        if (c->m_pPoint->GetPos(0) == CPoint(5000, 0)) {
            EXPECT_EQ(c->m_bGrading, 1);
        }
    }
    EXPECT_EQ(sixteen, 4) << "two new points of type 16, two segment ends turned to 1";
}

// Several notches on one segment stand in the order of their distance from
// the segment's start, whichever was handled first; a double notch gives one
// point per record; a notch 0.05 mm from a corner moves the corner onto it in
// every size; a notch exactly on a control point changes nothing.
TEST(ASTMNotchPointsTest, OrderNearPointsAndDoubleNotches) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CGDPPoint* corner = square.border->GetCtrlPointByIndex(0)->m_pPoint;
    square.Add(new CGNotch(square.piece, square.border, corner, 2000, 2, 1000))->SetNotchAttributes(
        CSquareStyle::NotchAttributes(1));
    square.Add(new CGNotch(square.piece, square.border, corner, 1000, 1, 0))->SetNotchAttributes(
        CSquareStyle::NotchAttributes(1));
    // Exactly on the corner (10000, 10000) while the top edge is still 100 mm long.
    square.Add(new CGNotch(square.piece, square.border, corner, 20000, 1, 0))->SetNotchAttributes(
        CSquareStyle::NotchAttributes(1));
    square.Add(new CGNotch(square.piece, square.border, corner, 9995, 1, 0))->SetNotchAttributes(
        CSquareStyle::NotchAttributes(1));
    CConvertedCopy on(square.style.get(), ASTM_MODE_RULE_FILE);
    const std::vector<CPoint> base = CurvePositions(on.border, 0);
    // The double notch stands 1 mm apart about its distance of 20 mm.
    const std::vector<CPoint> expected = {{0, 0},       {1000, 0},     {1500, 0},     {2500, 0},
                                          {5000, 0},    {9995, 0},     {10000, 5000}, {10000, 10000},
                                          {0, 10000}};
    EXPECT_EQ(base, expected) << [&] {
        std::string t;
        for (CPoint p : base) t += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        return t;
    }();
    // The corner at 0.05 mm follows the notch, which stays on the top edge.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(CurvePositions(on.border, s)[5], CPoint(9995, 0)) << s;
}

// With allowance (grade-rule mode) the notches become nodes of the graded cut
// line, each following its notch's record on the cut outline in every size.
TEST(ASTMNotchPointsTest, CutLineNodesFollowNotches) {
    CSquareStyle square({"S", "M", "L"});
    CConvertedCopy on(square.style.get(), ASTM_MODE_RULE_FILE);
    CGAssistantCurve* cutLine = on.exporter.CutLineOf(on.border);
    ASSERT_NE(cutLine, nullptr);
    EXPECT_EQ(on.border->GetCtrlPointCount(), 4) << "the sew line keeps its points";
    CGDCtrlPointList nodes;
    cutLine->GetLine()->GetNodes(&nodes);
    ASSERT_EQ(nodes.GetCount(), 6);
    for (CGNotchBase* notch : NotchesOf(on.piece)) {
        for (int s = 0; s < 3; ++s) {
            const CPoint record = FirstRecord(notch, s, true);
            bool found = false;
            for (const CGDCtrlPoint* n : nodes) found |= n->m_pPoint->GetPos(s) == record && n->m_nGrading == 1;
            EXPECT_TRUE(found) << s;
        }
    }
}

// Internal lines with end notches: a line that stops short of the top edge
// gets a notch where its extension meets the edge, one whose end lies on the
// bottom edge a notch there; each follows the line through the sizes and
// points along it into the piece (0 degrees from the inward bisector).
TEST(ASTMNotchPointsTest, InternalLineEnds) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CGPattern* piece = square.piece;
    CGDPPoint* top = AddPieceGradedPoint(piece, 5000, 2000, 50, 1);
    auto* bottom = new CGDPPoint(piece, RGB(4, 5, 6), 1);
    for (int s = 0; s < 3; ++s) bottom->SetPos(s, 5000 + 50 * s, 10000 + 100 * s);
    piece->AddCtrlPoint(bottom);
    auto* line = new CGAssistantCurve(piece, AddLine(piece, {top, bottom}, NODE_CORNER, 0));
    CAssistantNotchParams params;
    params.atStart = 1;
    params.atEnd = 1;
    params.type = 2;
    params.depth = 600;
    params.width = 200;
    line->SetNotchParams(params);
    square.Add(line);
    CConvertedCopy on(square.style.get(), ASTM_MODE_RULE_FILE, 0);
    std::vector<CGNotchBase*> made;
    for (CGNotchBase* n : NotchesOf(on.piece))
        if (n->GetNotchAttributes().depth == 600 && n->GetNotchAttributes().type == 2 &&
            n->GetNotchAttributes().width == 200 && FirstRecord(n, 0).x == 5000)
            made.push_back(n);
    ASSERT_EQ(made.size(), 2u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(FirstRecord(made[0], s), CPoint(5000 + 50 * s, 0));
        EXPECT_EQ(FirstRecord(made[1], s), CPoint(5000 + 50 * s, 10000 + 100 * s));
        EXPECT_TRUE(on.piece->IsInSize(s, made[0]));
    }
    for (CGNotchBase* n : made) {
        const double a = n->GetNotchAttributes().angle;
        EXPECT_TRUE(a < 0.5 || a > 359.5) << a;
    }
}

// Only the last end flagged, on a line that size L lacks: one notch, where the
// line's last end meets the outline, listed in the sizes that have the line.
TEST(ASTMNotchPointsTest, OnlyTheLastEndOfALineInSomeSizes) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CGPattern* piece = square.piece;
    CGDPPoint* top = AddPieceGradedPoint(piece, 5000, 2000, 50, 1);
    CGDPPoint* low = AddPieceGradedPoint(piece, 5000, 8000, 50, 1);
    auto* line = new CGAssistantCurve(piece, AddLine(piece, {top, low}, NODE_CORNER, 0));
    CAssistantNotchParams params;
    params.atStart = 0;
    params.atEnd = 1;
    params.type = 2;
    params.depth = 600;
    params.width = 200;
    line->SetNotchParams(params);
    square.Add(line);
    piece->RemoveFromSize(2, line);
    CConvertedCopy on(square.style.get(), ASTM_MODE_RULE_FILE, 0);
    std::vector<CGNotchBase*> made;
    for (CGNotchBase* n : NotchesOf(on.piece))
        if (n->GetNotchAttributes().depth == 600 && n->GetNotchAttributes().type == 2) made.push_back(n);
    ASSERT_EQ(made.size(), 1u);
    // The line stops 20 mm short of the bottom edge (y = 10000): extended, it meets it.
    EXPECT_EQ(FirstRecord(made[0], 0), CPoint(5000, 10000));
    EXPECT_TRUE(on.piece->IsInSize(0, made[0]));
    EXPECT_TRUE(on.piece->IsInSize(1, made[0]));
    EXPECT_FALSE(on.piece->IsInSize(2, made[0]));
}

// The fold axis along the left edge, whose allowance is 0: both ends lie on
// the cut line's left segment, and the new axis spans it corner to corner.
// Without cut line or seam-line partner, or on one control point, it goes.
TEST(ASTMNotchPointsTest, FoldAxisOnTheCutLine) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    const int widths[4][2] = {{0, 1000}, {1000, 1000}, {1000, 1000}, {1000, 0}};
    for (int i = 0; i < 4; ++i) {
        CGPCtrlPoint* c = square.border->GetCtrlPointByIndex(i);
        c->m_pSeam = new CGSeamAllowance(c, widths[i][0], widths[i][1], 1, 0, nullptr);
    }
    square.border->SetModified(-1);
    CGDPPoint* a = square.border->GetCtrlPointByIndex(0)->m_pPoint;
    CGDPPoint* b = square.border->GetCtrlPointByIndex(3)->m_pPoint;
    square.piece->SetSymmetryAxis(a, b);
    // Every mode writes the graded cut line, so every mode moves the axis.
    for (int mode : {ASTM_MODE_BASE_SIZE, ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
        SCOPED_TRACE(mode);
        CConvertedCopy on(square.style.get(), mode, 0);
        CGDPPoint *na = nullptr, *nb = nullptr;
        on.piece->GetSymmetryAxis(&na, &nb);
        ASSERT_TRUE(na && nb);
        std::vector<CPoint> ends = {na->GetPos(0), nb->GetPos(0)};
        std::sort(ends.begin(), ends.end(), [](CPoint p, CPoint q) { return p.y < q.y; });
        EXPECT_EQ(ends, (std::vector<CPoint>{{0, -1000}, {0, 11000}}));
    }

    CASTMExporter exporter;
    exporter.SetStyle(square.style.get());
    exporter.MoveFoldAxisToCutLine(square.piece, nullptr);
    EXPECT_FALSE(square.piece->HasSymmetryAxis());
    square.piece->SetSymmetryAxis(a, a);
    exporter.MoveFoldAxisToCutLine(square.piece, nullptr);
    EXPECT_FALSE(square.piece->HasSymmetryAxis());
}
