// The graded cut line of the AAMA/ASTM export: the cut vertices of a border
// in each size, their cleaning (near points, loops, spikes), the alignment of
// every size to the base size, and the closed internal line written as the
// piece's cut outline with rule numbers.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMWriter.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GSeamAllowance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// An exporter that knows only the style, as the seam tools use it.
struct CCutFixture {
    CSquareStyle square;
    CASTMExporter exporter;
    explicit CCutFixture(const std::vector<std::string>& sizes, bool seam = true) : square(sizes, 0, seam) {
        exporter.SetStyle(square.style.get());
    }
    CGPCtrlPoint* Point(int i) const { return square.border->GetCtrlPointByIndex(i); }
};

std::vector<CPoint> Positions(const CExportVertexArray& a) {
    std::vector<CPoint> out;
    for (const CExportVertex& v : a) out.push_back(v.pos);
    return out;
}

CGPCtrlPoint* NewSource(int type) {
    auto* p = new CGPCtrlPoint();
    p->m_nType = type;
    return p;
}

// The POLYLINEs of a written file: the block they are in (from 1), their
// layer and their vertices as "x y".
struct CWrittenPolyline {
    int block = 0;
    std::string layer;
    std::vector<std::string> vertices;
};

std::vector<CWrittenPolyline> WrittenPolylines(const std::string& dxf) {
    const std::vector<std::string> lines = FileLines(dxf);
    std::vector<CWrittenPolyline> out;
    enum { kOther, kHead, kVertex } state = kOther;
    int block = 0;
    std::string x;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (code == "  0") {
            if (value == "BLOCK") ++block;
            if (value == "POLYLINE") out.push_back({block, "", {}});
            state = value == "POLYLINE" ? kHead : value == "VERTEX" && state != kOther ? kVertex : kOther;
        } else if (code == "  8" && state == kHead) {
            out.back().layer = value;
        } else if (code == " 10" && state == kVertex) {
            x = value;
        } else if (code == " 20" && state == kVertex) {
            out.back().vertices.push_back(x + " " + value);
        }
    }
    return out;
}

std::vector<CWrittenPolyline> OnLayer(const std::vector<CWrittenPolyline>& all, int block, const std::string& layer) {
    std::vector<CWrittenPolyline> out;
    for (const CWrittenPolyline& p : all)
        if (p.block == block && p.layer == layer) out.push_back(p);
    return out;
}

// Exports the style in every mode (no notch nodes) and checks each written
// block with the polylines of the file, the block's number and its size.
template <class Check>
void ForEveryModeAndBlock(CGStyle* style, Check check) {
    for (int mode : {ASTM_MODE_BASE_SIZE, ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
        SCOPED_TRACE(mode);
        const std::vector<CWrittenPolyline> all =
            WrittenPolylines(ExportCopy(style, mode, false, "/tmp/out/square.dxf", 0, 1, 0).dxf);
        std::vector<int> blockSizes = {style->GetBaseSizeIndex()};
        if (mode == ASTM_MODE_ALL_SIZES) {
            blockSizes.clear();
            for (int size = 0; size < style->GetSizeCount(); ++size) blockSizes.push_back(size);
        }
        for (std::size_t b = 0; b < blockSizes.size(); ++b) {
            SCOPED_TRACE(b);
            check(all, static_cast<int>(b) + 1, blockSizes[b]);
        }
    }
}

}  // namespace

// The square with 10 mm all round: one mitre vertex per corner, each from its
// own control point, on the cut outline; without allowance the vertices are
// the control points' own positions (flag 1).
TEST(ASTMCutVerticesTest, SquareCorners) {
    CCutFixture f({"S", "M", "L"});
    CExportVertexArray a;
    f.exporter.BuildCutVertices(0, f.square.border, &a);
    ASSERT_EQ(a.size(), 4u);
    const std::vector<CPoint> expected = {{-1000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}};
    EXPECT_EQ(Positions(a), expected);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[static_cast<std::size_t>(i)].source, f.Point(i));
        EXPECT_EQ(a[static_cast<std::size_t>(i)].onPoint, 0);
    }
    // Size L: the right and bottom edges moved 2 mm.
    f.exporter.BuildCutVertices(2, f.square.border, &a);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[2].pos, CPoint(11200, 11200));

    // Allowance 0 at a square corner: the vertex is the control point itself.
    CCutFixture zero({"M"});
    zero.square.border->SetSeamAllowanceWhole(new CGSeamAllowance(zero.Point(1), 0, 0, 1, 0, nullptr));
    zero.exporter.BuildCutVertices(0, zero.square.border, &a);
    ASSERT_EQ(a.size(), 4u);
    for (const CExportVertex& v : a) EXPECT_EQ(v.onPoint, 1);
    EXPECT_EQ(a[1].pos, CPoint(10000, 0));
}

// Two vertices 0.05 mm apart: the curve point's goes, a corner keeps its own
// and the next one goes; vertices of one control point keep the later.
TEST(ASTMCutVerticesTest, RemoveNearVertices) {
    CCutFixture f({"M"});
    std::unique_ptr<CGPCtrlPoint> curve(NewSource(CPT_CURVE)), corner(NewSource(CPT_STRAIGHT)),
        other(NewSource(CPT_STRAIGHT));
    struct Case {
        const char* name;
        CGPCtrlPoint* first;
        CGPCtrlPoint* second;
        CPoint kept;
    } cases[] = {
        {"curve point first", curve.get(), other.get(), {1005, 0}},
        {"corner first", corner.get(), other.get(), {1000, 0}},
        {"same source", corner.get(), corner.get(), {1005, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExportVertexArray a = {{{0, 0}, 0, other.get()}, {{1000, 0}, 0, c.first}, {{1005, 0}, 0, c.second},
                                {{1000, 1000}, 0, other.get()}};
        f.exporter.RemoveNearVertices(&a);
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(a[1].pos, c.kept);
    }
    // 0.1 mm exactly is not near; the last and the first are not compared.
    CExportVertexArray apart = {{{0, 0}, 0, other.get()}, {{10, 0}, 0, curve.get()}, {{10, 500}, 0, other.get()},
                                {{0, 5}, 0, curve.get()}};
    f.exporter.RemoveNearVertices(&apart);
    EXPECT_EQ(apart.size(), 4u);
}

// A crossing cuts off the smaller loop and takes a corner's vertex rather
// than a nearer curve point's; a loop larger than the rest becomes the outline.
TEST(ASTMCutVerticesTest, RemoveSelfIntersections) {
    CCutFixture f({"M"});
    std::unique_ptr<CGPCtrlPoint> curve(NewSource(CPT_CURVE)), corner(NewSource(CPT_STRAIGHT));
    CGPCtrlPoint* c = corner.get();
    CGPCtrlPoint* k = curve.get();
    CExportVertexArray x = {{{0, 0}, 0, c},       {{6000, 0}, 0, k},     {{5000, -1000}, 0, c},
                            {{5000, 1000}, 0, k}, {{10000, 1000}, 0, c}, {{10000, 10000}, 0, c},
                            {{0, 10000}, 0, c}};
    f.exporter.RemoveSelfIntersections(&x);
    EXPECT_EQ(Positions(x), (std::vector<CPoint>{{0, 0}, {5000, 0}, {5000, 1000}, {10000, 1000}, {10000, 10000},
                                                 {0, 10000}}));
    EXPECT_EQ(x[1].source, c);

    CExportVertexArray big = {{{0, 0}, 0, c},         {{100, 0}, 0, c},       {{100, 20000}, 0, c},
                              {{20000, 20000}, 0, c}, {{20000, -100}, 0, c},  {{50, -100}, 0, c},
                              {{50, 100}, 0, c}};
    f.exporter.RemoveSelfIntersections(&big);
    EXPECT_EQ(Positions(big), (std::vector<CPoint>{{50, 0}, {100, 0}, {100, 20000}, {20000, 20000}, {20000, -100},
                                                   {50, -100}}));

    // Three vertices are never examined.
    CExportVertexArray three = {{{0, 0}, 0, c}, {{100, 0}, 0, c}, {{0, 0}, 0, c}};
    f.exporter.RemoveSelfIntersections(&three);
    EXPECT_EQ(three.size(), 3u);
}

// A tip of about 4.5 degrees: with |AB| the shorter B goes; with |AB| the
// longer C goes and B slides back along BA to the distance |BC|.
TEST(ASTMCutVerticesTest, RemoveSpikes) {
    CCutFixture f({"M"});
    std::unique_ptr<CGPCtrlPoint> c(NewSource(CPT_STRAIGHT));
    const auto ring = [&](const std::vector<CPoint>& points) {
        CExportVertexArray a;
        for (CPoint p : points) a.push_back({p, 0, c.get()});
        return a;
    };
    CExportVertexArray shortAB = ring({{0, 0}, {10000, 0}, {20000, 350}, {5000, 1000}, {0, 5000}});
    f.exporter.RemoveSpikes(&shortAB);
    EXPECT_EQ(Positions(shortAB), (std::vector<CPoint>{{0, 0}, {10000, 0}, {5000, 1000}, {0, 5000}}));

    CExportVertexArray longAB = ring({{0, 5000}, {0, 0}, {20000, 350}, {10000, 1000}, {5000, 4000}});
    f.exporter.RemoveSpikes(&longAB);
    ASSERT_EQ(longAB.size(), 4u);
    EXPECT_NEAR(longAB[2].pos.x, 9981, 2);
    EXPECT_NEAR(longAB[2].pos.y, 175, 2);
    EXPECT_EQ(longAB[3].pos, CPoint(5000, 4000));
}

// Alignment: a shorter size repeats the previous entry of the same control
// point or snaps the control point onto its cut outline; a longer size drops
// the surplus; a size of the reference's length stays.
TEST(ASTMCutVerticesTest, AlignToBaseSize) {
    CCutFixture f({"M"});
    CGPCtrlPoint* p0 = f.Point(0);
    CGPCtrlPoint* p1 = f.Point(1);
    CGPCtrlPoint* p2 = f.Point(2);
    const CExportVertexArray reference = {
        {{-1000, 0}, 0, p0}, {{0, -1000}, 0, p0}, {{10000, -1000}, 0, p1}, {{11000, 0}, 0, p1}, {{11000, 11000}, 0, p2}};
    CPointList outline;
    for (CPoint p : {CPoint(-1000, -1000), CPoint(12000, -1000), CPoint(12000, 12000), CPoint(-1000, 12000)})
        outline.AddTail(p);

    CExportVertexArray shorter = {{{-1000, 5}, 0, p0}, {{12000, 12000}, 0, p2}};
    f.exporter.AlignCutVertices(0, reference, &shorter, outline);
    ASSERT_EQ(shorter.size(), reference.size());
    EXPECT_EQ(shorter[1].pos, CPoint(-1000, 5));       // repeats its own control point's entry
    EXPECT_EQ(shorter[2].pos, CPoint(10000, -1000));    // p1 (10000, 0) snapped onto the outline
    EXPECT_EQ(shorter[3].pos, CPoint(10000, -1000));
    for (std::size_t k = 0; k < reference.size(); ++k) EXPECT_EQ(shorter[k].source, reference[k].source);

    CExportVertexArray longer = {{{1, 1}, 0, p0}, {{2, 2}, 0, p0}, {{3, 3}, 0, p0},
                                 {{4, 4}, 0, p1}, {{5, 5}, 0, p1}, {{6, 6}, 0, p2}};
    f.exporter.AlignCutVertices(0, reference, &longer, outline);
    EXPECT_EQ(Positions(longer), (std::vector<CPoint>{{1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 6}}));

    CExportVertexArray same = {{{9, 9}, 0, p2}, {{8, 8}, 0, p2}, {{7, 7}, 0, p2}, {{6, 6}, 0, p2}, {{5, 5}, 0, p2}};
    const CExportVertexArray before = same;
    f.exporter.AlignCutVertices(0, reference, &same, outline);
    EXPECT_EQ(same, before);
}

// The cut line of the graded square: a closed internal line of the piece in
// no size, one node per cut vertex with each size's position; the export of
// three sizes writes it with rule numbers whose deltas follow the grading.
TEST(ASTMCutLineTest, GradedSquare) {
    CCutFixture f({"S", "M", "L"});
    CGAssistantCurve* curve = f.exporter.BuildCutLineCurve(f.square.border);
    ASSERT_NE(curve, nullptr);
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(f.square.piece->IsInSize(s, curve));
    CGDPLine* line = curve->GetLine();
    EXPECT_TRUE(line->IsClosed());
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    ASSERT_EQ(nodes.GetCount(), 4);
    std::vector<CPoint> large;
    for (const CGDCtrlPoint* n : nodes) {
        EXPECT_EQ(n->m_nType, NODE_CORNER);
        EXPECT_EQ(n->m_nGrading, 1);
        large.push_back(n->m_pPoint->GetPos(2));
    }
    EXPECT_NE(std::find(large.begin(), large.end(), CPoint(11200, 11200)), large.end());
    EXPECT_NE(std::find(large.begin(), large.end(), CPoint(-1000, -1000)), large.end());
    EXPECT_EQ(f.exporter.CutLineOf(f.square.border), curve);

    // Mode 1 writes the cut line's four nodes with rules 1 to 4 and their deltas.
    CSquareStyle fresh({"S", "M", "L"});
    const CASTMOutput out = ExportCopy(fresh.style.get(), ASTM_MODE_RULE_FILE, false);
    EXPECT_NE(out.rul.find("RULE: DELTA 4"), std::string::npos);
    EXPECT_NE(out.rul.find("RULE: DELTA 8"), std::string::npos);
    EXPECT_NE(out.dxf.find("  8\r\n1\r\n 10\r\n110.0000\r\n 20\r\n-110.0000\r\n"), std::string::npos);
}

// Every mode writes the graded cut line: its nodes at the positions of the
// size of each block (the square grows 1 mm a size at its right and bottom
// edges), in the border's order from its first corner. Nine sizes have their
// cut vertices built on several threads.
TEST(ASTMCutLineCurveTest, WrittenInEveryModeAtEachSizesPositions) {
    const std::vector<std::vector<std::string>> sizeLists = {{"S", "M", "L"},
                                                             {"1", "2", "3", "4", "5", "6", "7", "8", "9"}};
    for (const std::vector<std::string>& names : sizeLists) {
        SCOPED_TRACE(names.size());
        CSquareStyle square(names, 1);
        const auto corners = [](int size) {
            const std::string far = std::to_string(110 + size) + ".0000";
            return std::vector<std::string>{"-10.0000 10.0000", far + " 10.0000", far + " -" + far,
                                            "-10.0000 -" + far, "-10.0000 10.0000"};
        };
        ForEveryModeAndBlock(square.style.get(), [&](const std::vector<CWrittenPolyline>& all, int block, int size) {
            const std::vector<CWrittenPolyline> cut = OnLayer(all, block, "1");
            ASSERT_EQ(cut.size(), 1u);
            EXPECT_EQ(cut[0].vertices, corners(size));
        });
    }
}

// An inner border with its own allowance: its graded cut line is written as
// an internal line before the inner border, in every mode and every block,
// at the corners of the size's true cut outline.
TEST(ASTMCutLineCurveTest, InnerBorderWithAllowance) {
    CSquareStyle square({"S", "M", "L"}, 1);
    auto* inner = AddRectCurve<CGInnerBorder>(square.piece, CRect(3000, 5000, 6000, 9000), 20, 0, 2);
    for (int i = 0; i < 4; ++i) inner->GetCtrlPointByIndex(i)->m_bGrading = 1;
    inner->SetSeamAllowanceWhole(new CGSeamAllowance(inner->GetCtrlPointByIndex(1), 500, 500, 1, 0, nullptr));
    inner->SetModified(-1);
    // The expected vertices: the distinct corners of the inner cut outline of
    // each size, as the model builds it.
    const CASTMUnits units(square.style->GetUnitsPerMM(), false);
    const auto cutCorners = [&](int size) {
        inner->EnsureRebuilt(size);
        std::vector<std::string> out;
        for (const CPoint& p : inner->SeamPolylineRef(size)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.4f %.4f", static_cast<double>(units.X(p.x)),
                          static_cast<double>(units.Y(p.y)));
            out.push_back(text);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    ForEveryModeAndBlock(square.style.get(), [&](const std::vector<CWrittenPolyline>& all, int block, int size) {
        const std::vector<CWrittenPolyline> lines = OnLayer(all, block, "8");
        ASSERT_EQ(lines.size(), 2u);
        // The cut line: four corners, closed.
        std::vector<std::string> cut = lines[0].vertices;
        ASSERT_EQ(cut.size(), 5u);
        EXPECT_EQ(cut.front(), cut.back());
        cut.pop_back();
        std::sort(cut.begin(), cut.end());
        const std::vector<std::string> expected = cutCorners(size);
        EXPECT_EQ(expected.size(), 4u);
        EXPECT_EQ(cut, expected);
        // Then the inner border itself, from its first corner.
        EXPECT_EQ(lines[1].vertices.front(), "30.0000 -50.0000");
        EXPECT_EQ(OnLayer(all, block, "85").size(), 2u);
    });
}
