// Template pieces converted into patterns: the border joined from its
// segments in and out of order, the segment kinds, seam values with every
// corner code, fabrics, attributes and the sharing of points.
#include "legacy/convert/StyleConverter.h"

#include "ConvertPieceFixtures.h"

#include "template/TksWriter.h"
#include "template/TplFixtures.h"

#include "geometry/Distances.h"
#include "platform/Rounding.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GGrainLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ConvertTemplatePiece, ASquareBorderIsJoinedInOrAndOutOfOrder) {
    struct Case {
        const char* what;
        std::vector<CTksFile::CSegmentRec> segments;
    };
    const Case cases[] = {
        {"in order", {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}},
        {"out of order", {{4, 0, 1}, {6, 2, 3}, {5, 1, 2}, {7, 3, 0}}},
        {"segments running backwards", {{4, 1, 0}, {5, 2, 1}, {6, 3, 2}, {7, 0, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = Square();
        f.Piece({}, 1);
        f.BorderItem(k.segments, {});
        const CConvertedPieces c = ConvertPieces(f);
        ASSERT_EQ(c.result, 1);
        ASSERT_EQ(c.pieces.size(), 1u);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const std::vector<CPoint> ring = Outline(BorderOf(c.pieces[0]), size);
            const int top = 500 - 500 * size;
            EXPECT_TRUE(SameRing(ring, {{0, top}, {10000, top}, {10000, 10000}, {0, 10000}}))
                << ring.size() << " control points";
            EXPECT_GT(SignedArea(ring), 0.0);  // counter-clockwise
        }
        // Corners, each a grading point, each design point the piece's own.
        for (const CGPCtrlPoint* cp : CtrlPoints(BorderOf(c.pieces[0]))) {
            EXPECT_EQ(cp->m_nType, CPT_STRAIGHT);
            EXPECT_EQ(cp->m_bGrading, 1);
            EXPECT_EQ(cp->m_pPoint->GetOwnerPattern(), c.pieces[0]);
        }
        // Four design points beside the pattern's two reference points: a
        // point met twice is one.
        EXPECT_EQ(c.pieces[0]->GetCtrlPointCount(), CGPattern(c.style.get()).GetCtrlPointCount() + 4);
    }
}

TEST(ConvertTemplatePiece, SeamValuesAreScaledAndTheirCornerCodesMapped) {
    struct Corner {
        int code, expected;
        int extension = 30;
    };
    // The reader turns the old blunted corners 8 and 9 into 12 with their
    // start or end width as the extension.
    const Corner corners[] = {{1, 1},  {2, 2},        {3, 3},        {4, 4},  {5, 5},   {6, 10},
                              {7, 11}, {8, 12, 100}, {9, 12, 200}, {10, 6}, {11, 7},  {12, 12},
                              {13, 13}, {14, 8},      {15, 9},       {16, 16}, {0, 0}};
    for (const auto& [code, expected, extension] : corners) {
        SCOPED_TRACE(code);
        CTksFile f = Square();
        f.scale = 10;
        f.Piece({}, 1);
        // Point 5 is no point of the border: its entry is dropped.
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {{2, 10, 20, code, 3}});
        const CConvertedPieces c = ConvertPieces(f);
        ASSERT_EQ(c.pieces.size(), 1u);
        int seams = 0;
        for (const CGPCtrlPoint* cp : CtrlPoints(BorderOf(c.pieces[0]))) {
            if (!cp->m_pSeam) continue;
            ++seams;
            EXPECT_EQ(cp->m_pPoint->GetPos(1), CPoint(100000, 100000));
            EXPECT_EQ(cp->m_pSeam->m_nWidthBefore, 100);
            EXPECT_EQ(cp->m_pSeam->m_nWidthAfter, 200);
            EXPECT_EQ(cp->m_pSeam->m_nCornerType, expected);
            EXPECT_EQ(cp->m_pSeam->m_nExtension, extension);
            EXPECT_EQ(cp->m_pSeam->m_pOwner, cp);
        }
        EXPECT_EQ(seams, 1);
    }
}

TEST(ConvertTemplatePiece, TextsAttributesAndFabricsAreCopied) {
    CTksFile f = Square();
    CTksFile::CPieceHead head;
    head.text1 = "Back";
    head.text2 = "Back piece";
    head.text3 = "B2";
    head.count = 2;
    head.material = "Cotton";
    f.Piece(head, 1);
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
    f.Piece(head, 0);  // a second piece of the same fabric, without a border
    const CConvertedPieces c = ConvertPieces(f);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.pieces.size(), 2u);
    EXPECT_EQ(c.tpl->GetPieceCount(), 0);
    const CGPattern* p = c.pieces[0];
    EXPECT_EQ(p->m_strName, "Back");
    EXPECT_EQ(p->m_strDescription, "Back piece");
    EXPECT_EQ(p->m_strCode, "B2");
    EXPECT_DOUBLE_EQ(p->m_dShrinkageX, head.shrinkX);
    EXPECT_DOUBLE_EQ(p->m_dShrinkageY, head.shrinkY);
    EXPECT_EQ(p->m_nFoldFlags, head.placeFlags);
    EXPECT_EQ(p->m_nGrainDirection, head.grainDirection);
    EXPECT_EQ(p->m_bAllowFlip, head.flipAllowed);
    EXPECT_EQ(p->m_nPositioning, head.foldMode);
    EXPECT_DOUBLE_EQ(p->m_dMaxTilt, head.maxTilt);
    EXPECT_EQ(p->m_nCutLoss, head.cutLoss);
    ASSERT_EQ(p->GetFabrics().GetCount(), 1);
    const CGPieceFabric& fabric = p->GetFabrics().GetHead();
    EXPECT_EQ(fabric.m_strName, "Cotton");
    ASSERT_EQ(fabric.m_counts.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fabric.m_counts[i], 2);
    CMaterialList materials;
    c.style->GetMaterials(&materials);
    EXPECT_EQ(materials.GetCount(), 1);
    // The piece without a border has an empty one.
    ASSERT_TRUE(BorderOf(c.pieces[1]));
    EXPECT_TRUE(CtrlPoints(BorderOf(c.pieces[1])).empty());
    // Not shown in the work area, at the view's origin.
    for (const CGPattern* piece : c.pieces) {
        EXPECT_FALSE(piece->IsShown());
        EXPECT_EQ(piece->GetPlacement().Offset(), c.style->GetViewOrigin());
    }
}

// A border of a line, a part of a spline and an arc about a centre: the
// spline's control points lie on the template's curve and the plain outline
// keeps within 0.5 mm of the template's seam line, in every size.
TEST(ConvertTemplatePiece, CurvedSegmentsFollowTheTemplatesSeamLine) {
    CTksFile f;
    f.mode = 2;
    f.scale = 10;
    const int a = f.FreePoint(0, 0, 1, 5, {{0, 0}, {0, 0}, {0, 0}});
    const int b = f.FreePoint(1000, 0, 1, 5, {{900, 0}, {1000, 0}, {1100, 0}});
    const int m = f.FreePoint(1200, 400, 1, 5, {{1100, 400}, {1200, 400}, {1300, 400}});
    const int c1 = f.FreePoint(1000, 800, 1, 5, {{900, 800}, {1000, 800}, {1100, 800}});
    const int e = f.FreePoint(1500, 1000, 1, 5, {{1400, 1000}, {1500, 1000}, {1600, 1000}});
    const int centre = f.FreePoint(500, 800, 1, 5, {{450, 800}, {500, 800}, {550, 800}});
    const int d = f.FreePoint(0, 800, 1, 5, {{0, 800}, {0, 800}, {0, 800}});
    const int bottom = f.Line(a, b);
    const int spline = f.Spline({b, m, c1, e});   // the border takes b to c1 only
    const int arc = f.RoundCurve(7, {centre, c1, d}, 1);
    const int side = f.Line(d, a);
    f.Piece({}, 1);
    f.BorderItem({{bottom, a, b}, {spline, b, c1}, {arc, c1, d}, {side, d, a}}, {});
    const CConvertedPieces conv = ConvertPieces(f);
    ASSERT_EQ(conv.result, 1);
    ASSERT_EQ(conv.pieces.size(), 1u);
    CGPCurve* border = BorderOf(conv.pieces[0]);
    ASSERT_GE(CtrlPoints(border).size(), 5u);
    // The template piece's outline was taken before the conversion deleted it.
    auto tpl = ReadTks(f.Bytes());
    ASSERT_TRUE(tpl);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CPointList seam;
        tpl->GetPieceAt(0)->GetBorderPolyline(size, seam);
        for (POSITION pos = seam.GetHeadPosition(); pos;) {
            CPoint& p = seam.GetNext(pos);
            p = CPoint(p.x * 10, p.y * 10);
        }
        ASSERT_GE(seam.GetCount(), 4);
        for (const CGPCtrlPoint* cp : CtrlPoints(border)) {
            const CPoint p = cp->m_pPoint->GetPos(size);
            EXPECT_LE(DistanceToPolyline(p.x, p.y, seam), 100.0 * 0.05 + 1.0) << p.x << "," << p.y;
        }
        CPointList plain;
        border->GetPolyline(size, &plain);
        ASSERT_GE(plain.GetCount(), 4);
        for (POSITION pos = plain.GetHeadPosition(); pos;) {
            const CPoint p = plain.GetNext(pos);
            EXPECT_LE(DistanceToPolyline(p.x, p.y, seam), 50.0) << p.x << "," << p.y;
        }
    }
}

// The square piece with one of each simple item: a graded grain line, drill
// holes of every operation (two on corner 2, which the border also has), a
// text, a point mark on corner 1 and an assistant line from corner 0 to 2.
TEST(ConvertTemplatePiece, SimpleItemsBecomeOnePrimitiveEachInEverySize) {
    CTksFile f = Square();
    f.scale = 200;  // half a unit per template unit
    const std::vector<int> operations = {0, 1, 2, 3, 4, 5};
    f.Piece({}, static_cast<int>(5 + operations.size()));
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
    f.GrainLineItem({1000, 2000}, {1000, 8000}, {{{1000, 2000}, {1000, 8000}}, {{1000, 2000}, {1000, 8000}},
                                                 {{1200, 2000}, {1200, 9000}}});
    for (int op : operations) f.DrillItem({2, op, 0, 7, 1, 0, 5, 600, 300, 0.0});
    f.TextItem(3000, 4000, "Front", 300, 450);
    f.PointMarkItem(1, 1);
    f.AssistLineItem(1, 0, 0, 2);
    const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.pieces.size(), 1u);
    const CGPattern* piece = c.pieces[0];
    auto place = [](CPoint p) { return CPoint(RoundClamp(p.x * 0.5) + 4000, RoundClamp(p.y * 0.5) + 5000); };

    // The grain line's ends in every size.
    const std::vector<CGGrainLine*> grains = PrimitivesOf<CGGrainLine>(piece);
    ASSERT_EQ(grains.size(), 1u);
    CGDPPoint* start = nullptr;
    CGDPPoint* end = nullptr;
    grains[0]->GetEnds(&start, &end);
    ASSERT_TRUE(start && end);
    const CPoint ends[3][2] = {{{1000, 2000}, {1000, 8000}}, {{1000, 2000}, {1000, 8000}}, {{1200, 2000}, {1200, 9000}}};
    for (int size = 0; size < 3; ++size) {
        EXPECT_EQ(start->GetPos(size), place(ends[size][0])) << size;
        EXPECT_EQ(end->GetPos(size), place(ends[size][1])) << size;
    }

    // Drill holes: operations 4 and 5 drill, radius 5 halves to 3, one design
    // point for all of them, the border's corner 2.
    const std::vector<CGDrillHole*> holes = PrimitivesOf<CGDrillHole>(piece);
    ASSERT_EQ(holes.size(), operations.size());
    const CGPCtrlPoint* corner2 = nullptr;
    const CGPCtrlPoint* corner1 = nullptr;
    for (const CGPCtrlPoint* cp : CtrlPoints(BorderOf(piece))) {
        if (cp->m_pPoint->GetPos(1) == place({10000, 10000})) corner2 = cp;
        if (cp->m_pPoint->GetPos(1) == place({10000, 0})) corner1 = cp;
    }
    ASSERT_TRUE(corner2 && corner1);
    const int expectedOps[] = {0, 1, 2, 3, 1, 1};
    for (std::size_t i = 0; i < holes.size(); ++i) {
        SCOPED_TRACE(i);
        const CGDrillAttr attr = holes[i]->GetAttributes();
        EXPECT_EQ(attr.m_nOperation, expectedOps[i]);
        EXPECT_EQ(attr.m_nRadius, 3);
        EXPECT_EQ(attr.m_nMatchNumber, 7);
        EXPECT_EQ(attr.m_bMatchX, 1);
        EXPECT_EQ(holes[i]->GetAnchor(), corner2->m_pPoint);
    }

    // The text: its height scaled, width and escapement kept.
    const std::vector<CGPatternText*> texts = PrimitivesOf<CGPatternText>(piece);
    ASSERT_EQ(texts.size(), 1u);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> lines;
    LOGFONT font;
    texts[0]->GetTextAttributes(&anchor, &lines, &font);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->GetPos(2), place({3000, 4000}));
    EXPECT_EQ(font.lfHeight, 150);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 450);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Front");

    // The point mark stands on the border's own design point.
    const std::vector<CGPointMark*> marks = PrimitivesOf<CGPointMark>(piece);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetPoint(), corner1->m_pPoint);

    // The assistant line: two corner nodes, open, on the border's points.
    const std::vector<CGAssistantCurve*> assists = PrimitivesOf<CGAssistantCurve>(piece);
    ASSERT_EQ(assists.size(), 1u);
    const CGDPLine* line = assists[0]->GetLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetNodeCount(), 2);
    EXPECT_EQ(line->IsClosed(), 0);
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        EXPECT_EQ(node->m_nType, NODE_CORNER);
        EXPECT_EQ(node->m_nGrading, 1);
    }
    EXPECT_EQ(line->GetNodeAt(line->GetFirstNodePosition())->m_pPoint->GetPos(0), place({0, 500}));
}

}  // namespace
