// The reader's steps as tables over small DXF texts built here: joining of
// boundary segments, the 15-unit merge, grade deltas turned by a grade
// reference line and truncated, followers, notch placement, seam allowance
// recognition, header keys and size colours.
#include "ASTMImportFixtures.h"

#include "exchange/ASTMReaderLists.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GGrainLine.h"
#include "geometry/PointsLines.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GSeamAllowance.h"
#include "model/file/StyleFile.h"
#include "model/file/ReadMessages.h"
#include "geometry/PolylineIntersect.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// A DXF text of one block (piece A, size M) built entity by entity.
class CDxfBlock {
public:
    CDxfBlock& Poly(int layer, const std::vector<std::pair<double, double>>& points, bool closed = true) {
        Lines({"0", "POLYLINE", "8", std::to_string(layer), "66", "1", "70", closed ? "1" : "0"});
        for (const auto& p : points) Lines({"0", "VERTEX", "8", std::to_string(layer), "10", Num(p.first), "20", Num(p.second)});
        return Lines({"0", "SEQEND"});
    }
    CDxfBlock& Line(int layer, std::pair<double, double> a, std::pair<double, double> b) {
        return Lines({"0", "LINE", "8", std::to_string(layer), "10", Num(a.first), "20", Num(a.second), "11", Num(b.first),
                      "21", Num(b.second)});
    }
    CDxfBlock& Text(double x, double y, const std::string& text) {
        return Lines({"0", "TEXT", "8", "1", "10", Num(x), "20", Num(y), "1", text});
    }
    CDxfBlock& Notch(double x, double y, const std::vector<std::string>& extra = {}) {
        Lines({"0", "POINT", "8", "4", "10", Num(x), "20", Num(y)});
        return Lines(extra);
    }
    CDxfBlock& Lines(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) m_body += l + "\n";
        return *this;
    }
    // The block as the file holds it, for piece name.
    std::string Block(const std::string& name = "A", const std::string& size = "M") const {
        return "0\nBLOCK\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPIECE NAME: " + name +
               "\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: " + size + "\n" + m_body + "0\nENDBLK\n";
    }
    std::string Dxf(const std::vector<std::string>& header = {}) const { return Dxf({Block()}, header); }
    static std::string Dxf(const std::vector<std::string>& blocks, const std::vector<std::string>& header) {
        std::string out = "0\nSECTION\n2\nBLOCKS\n";
        for (const std::string& b : blocks) out += b;
        out += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (const std::string& h : header) out += "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\n" + h + "\n";
        return out + "0\nENDSEC\n0\nEOF\n";
    }

private:
    static std::string Num(double v) {
        std::ostringstream s;
        s.precision(10);
        s << v;
        return s.str();
    }
    std::string m_body;
};

const char* const kTwoSizes = "SIZE LIST: M L\nSAMPLE SIZE: M\n";

CGPattern* OnlyPiece(const CImportRun& run) { return run.style ? run.style->GetFirstPattern() : nullptr; }

}  // namespace

// A block of internal lines only: its largest closed line is the border, or,
// with none closed, the box around all of them; the rest stay inner lines.
TEST_F(ASTMImportTest, ABlockOfInternalLinesOnlyTakesItsLargestClosedOneOrTheBoxAround) {
    struct Case {
        const char* name;
        CDxfBlock block;
        int width, height;  // mm, the border's extent
        int inner;
    };
    std::vector<Case> cases;
    cases.push_back({"the larger of two closed lines",
                     CDxfBlock()
                         .Poly(8, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}, false)
                         .Poly(8, {{0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}}, false)
                         .Line(8, {5, 5}, {45, 25}),
                     50, 30, 2});
    cases.push_back({"no closed line", CDxfBlock().Line(8, {0, 0}, {50, 0}).Line(8, {10, 10}, {40, 30}), 50, 30, 2});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportRun run = ImportText(c.block.Dxf());
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        const std::vector<CPoint> border = BorderPoints(OnlyPiece(run), 0);
        ASSERT_EQ(border.size(), 4u);
        int minX = border[0].x, maxX = minX, minY = border[0].y, maxY = minY;
        for (const CPoint& p : border) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The box reaches one unit beyond the lines.
        EXPECT_NEAR(maxX - minX, c.width * 100, 1);
        EXPECT_NEAR(maxY - minY, c.height * 100, 1);
        EXPECT_EQ(CountKind(OnlyPiece(run), 0, PK_ASSISTANT_CURVE), c.inner);
    }
}

// A grain line a little off the axes turns the piece until it lies on one,
// about the grain line's first end, which keeps its place on screen; one
// within a thousandth of a degree leaves the piece as it was.
TEST_F(ASTMImportTest, AGrainLineOffTheAxesTurnsThePieceAboutItsFirstEnd) {
    for (const double degrees : {1.0, 0.0005}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * 3.14159265359 / 180.0;
        CImportRun run = ImportText(CDxfBlock()
                                        .Poly(1, {{0, 0}, {100, 0}, {100, 60}, {0, 60}})
                                        .Line(7, {20, 30}, {20 + 1000 * std::cos(a), 30 + 1000 * std::sin(a)})
                                        .Dxf());
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(piece->FindInSize(0, PK_GRAIN_LINE, &found));
        CGDPPoint *e1 = nullptr, *e2 = nullptr;
        static_cast<CGGrainLine*>(found)->GetEnds(&e1, &e2);
        ASSERT_TRUE(e1 && e2);
        const CPoint p1 = e1->GetPos(0);
        const double onScreen = piece->GetRotation() + GetLineAngle(p1, e2->GetPos(0));
        if (degrees > 0.001) {
            EXPECT_NEAR(std::remainder(onScreen, 2.0 * 3.14159265359), 0.0, 1e-6);
            // Within the rounding of the file's end points to model units.
            EXPECT_NEAR(std::fabs(piece->GetRotation()), a, 1e-5);
            // The first end where the unturned piece showed it.
            const double scale = run.style->GetViewScale();
            const CPoint at = piece->PatternToScreen(p1.x, p1.y);
            EXPECT_NEAR(at.x * scale, p1.x, 2);
            EXPECT_NEAR(at.y * scale, p1.y, 2);
        } else {
            EXPECT_EQ(piece->GetRotation(), 0.0);
        }
    }
}

TEST_F(ASTMImportTest, BoundarySegmentsJoin) {
    struct Case {
        const char* name;
        CDxfBlock block;
        std::size_t corners;
    };
    std::vector<Case> cases;
    cases.push_back({"four lines, mixed order and direction, 0.1 mm gaps",
                     CDxfBlock().Line(1, {0, 0}, {50, 0}).Line(1, {0, 30}, {0, 0.1}).Line(1, {50, 30}, {0, 30}).Line(
                         1, {50.1, 0}, {50, 30}),
                     4});
    cases.push_back({"a segment that repeats part of the outline is dropped",
                     CDxfBlock().Poly(1, {{0, 0}, {50, 0}, {50, 30}, {0, 30}}).Line(1, {10, 0.05}, {40, 0.05}), 4});
    cases.push_back({"two halves", CDxfBlock().Poly(1, {{0, 0}, {50, 0}, {50, 30}}, false).Poly(1, {{50, 30}, {0, 30}, {0, 0}}, false), 4});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportRun run = ImportText(c.block.Dxf());
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        const std::vector<CPoint> border = BorderPoints(OnlyPiece(run), 0);
        EXPECT_EQ(border.size(), c.corners);
        // Counter-clockwise in the model (y down): the first turn goes up on screen.
        EXPECT_EQ(CountKind(OnlyPiece(run), 0, PK_ASSISTANT_CURVE), 0);
    }
}

TEST_F(ASTMImportTest, ClosePointsMergeIntoOneControlPoint) {
    // (50, 0) and (50.1, 0) are 10 units apart: one control point, the graded one's rule kept.
    CDxfBlock block;
    block.Poly(1, {{0, 0}, {50, 0}, {50.1, 0}, {50, 30}, {0, 30}}).Text(50.1, 0, "# 3");
    CImportRun run = ImportText(block.Dxf(), {{"import.rul", std::string(kTwoSizes) + "RULE: DELTA 3\n0,0 2,0\n"}});
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGPattern* piece = OnlyPiece(run);
    CCtrlPointList list;
    BorderIn(piece, 0)->CopyCtrlPoints(&list);
    ASSERT_EQ(list.GetCount(), 4);
    bool moved = false;
    for (CGPCtrlPoint* c : list)
        if (c->m_pPoint->GetPos(1) == CPoint(5210, 0)) moved = c->m_bGrading;
    EXPECT_TRUE(moved);
}

TEST_F(ASTMImportTest, GradeDeltasAreTurnedAndTruncated) {
    struct Case {
        const char* name;
        const char* rule;  // deltas of size L
        std::vector<std::string> header;
        bool referenceLine;
        std::pair<double, double> lineEnd;
        CPoint shift;
    } cases[] = {
        {"plain", "10,0", {}, false, {0, 0}, CPoint(1000, 0)},
        {"reference line at 90 degrees", "10,0", {}, true, {0, 10}, CPoint(0, 1000)},
        {"drawn downward, the same", "10,0", {}, true, {0, -10}, CPoint(0, 1000)},
        {"a named producer ignores it", "10,0", {"AUTHOR: pad system"}, true, {0, 10}, CPoint(1000, 0)},
        {"2.9 units become 2", "0.029,-0.029", {}, false, {0, 0}, CPoint(2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, {{0, 0}, {50, 0}, {50, 30}, {0, 30}}).Text(50, 0, "# 1");
        if (c.referenceLine) block.Line(5, {0, 0}, c.lineEnd);
        CImportRun run = ImportText(block.Dxf(c.header),
                                    {{"import.rul", std::string(kTwoSizes) + "RULE: DELTA 1\n0,0 " + c.rule + "\n"}});
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        CCtrlPointList list;
        BorderIn(piece, 0)->CopyCtrlPoints(&list);
        for (CGPCtrlPoint* cp : list) {
            const CPoint m = cp->m_pPoint->GetPos(0), l = cp->m_pPoint->GetPos(1);
            if (m == CPoint(5000, 0)) {
                EXPECT_EQ(CPoint(l.x - m.x, l.y - m.y), c.shift);
            }
        }
    }
}

TEST_F(ASTMImportTest, PointsWithoutRulesFollowTheGradedOnes) {
    // Five corners, grading points 1 and 3: with one grading point the others
    // stay; with two they follow (the middle of the stretch moves half way).
    CDxfBlock one;
    one.Poly(1, {{0, 0}, {50, 0}, {100, 0}, {100, 30}, {0, 30}}, true).Text(100, 30, "# 1");
    CImportRun a = ImportText(one.Dxf(), {{"import.rul", std::string(kTwoSizes) + "RULE: DELTA 1\n0,0 10,0\n"}});
    ASSERT_EQ(a.result, 1);
    {
        const std::vector<CPoint> m = BorderPoints(OnlyPiece(a), 0), l = BorderPoints(OnlyPiece(a), 1);
        ASSERT_EQ(m.size(), 5u);
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (m[i] == CPoint(10000, -3000)) EXPECT_EQ(l[i], CPoint(11000, -3000));
            else EXPECT_EQ(l[i], m[i]);
        }
    }
    CDxfBlock two;
    two.Poly(1, {{0, 0}, {50, 0.5}, {100, 0}, {100, 30}, {0, 30}}, true).Text(0, 0, "# 1").Text(100, 0, "# 2");
    CImportRun b = ImportText(two.Dxf(),
                              {{"import.rul", std::string(kTwoSizes) + "RULE: DELTA 1\n0,0 0,0\nRULE: DELTA 2\n0,0 10,0\n"}});
    ASSERT_EQ(b.result, 1);
    const std::vector<CPoint> m = BorderPoints(OnlyPiece(b), 0), l = BorderPoints(OnlyPiece(b), 1);
    bool sawMiddle = false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i] != CPoint(5000, -50)) continue;
        sawMiddle = true;
        EXPECT_EQ(l[i], CPoint(5500, -55));
    }
    EXPECT_TRUE(sawMiddle);
}

TEST_F(ASTMImportTest, NotchesArePlacedOnTheBorder) {
    struct Case {
        const char* name;
        double x, y;
        int made;
        int mode;  // 0 at a control point, 1 between two
    } cases[] = {{"on a control point", 60, 0, 1, 0},
                 {"a third of the way", 20, 0, 1, 1},
                 {"0.05 mm off", 20, 0.05, 1, 1},
                 {"0.2 mm off", 20, 0.2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, {{0, 0}, {60, 0}, {60, 30}, {0, 30}}).Notch(c.x, c.y);
        CImportRun run = ImportText(block.Dxf());
        ASSERT_EQ(run.result, 1);
        CGPattern* piece = OnlyPiece(run);
        ASSERT_EQ(CountKind(piece, 0, PK_NOTCH), c.made);
        if (!c.made) continue;
        CGPPrimitive* found = nullptr;
        piece->FindInSize(0, PK_NOTCH, &found);
        auto* notch = static_cast<CGNotch*>(found);
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        EXPECT_EQ(notch->LocateOnCurve(0), CPoint(static_cast<int>(c.x * 100), 0));
        EXPECT_EQ(notch->GetNotchAttributes().angle, 0.0);
        // On a control point: at its point, distance 0; between two: the
        // proportion along the outline from the first, in every size.
        ASSERT_NE(placement.pointA, nullptr);
        if (c.mode == 0) {
            EXPECT_EQ(placement.mode, NOTCH_BY_DISTANCE);
            EXPECT_EQ(placement.pointA->GetPos(0), CPoint(6000, 0));
            EXPECT_EQ(placement.pointB, nullptr);
            for (int d : placement.distances) EXPECT_EQ(d, 0);
        } else {
            EXPECT_EQ(placement.mode, NOTCH_BY_RATIO);
            ASSERT_NE(placement.pointB, nullptr);
            const double along = placement.pointA->GetPos(0) == CPoint(0, 0) ? 1.0 / 3 : 2.0 / 3;
            EXPECT_NE(placement.pointA->GetPos(0), placement.pointB->GetPos(0));
            ASSERT_FALSE(placement.ratios.empty());
            for (double r : placement.ratios) EXPECT_NEAR(r, along, 1e-3);
        }
    }
}

TEST_F(ASTMImportTest, SeamAllowancesAreRecognised) {
    struct Case {
        const char* name;
        double side, hem;
        bool coincides;
    } cases[] = {{"1 cm all round", 10, 10, false}, {"1 cm, 4 cm at the hem", 10, 40, false}, {"coincides", 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, {{-c.side, -c.hem}, {100 + c.side, -c.hem}, {100 + c.side, 60 + c.side}, {-c.side, 60 + c.side}})
            .Poly(14, {{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        CImportRun run = ImportText(block.Dxf(), {}, "1.0", 0, 1);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        const std::vector<CPoint> border = BorderPoints(piece, 0);
        if (c.coincides) {
            // The sew line is dropped as the cut line's twin: no records.
            EXPECT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 0);
            continue;
        }
        // The sew line is the border; the cut line went into its seam records.
        EXPECT_NE(std::find(border.begin(), border.end(), CPoint(0, 0)), border.end());
        EXPECT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 0);
        CCtrlPointList list;
        BorderIn(piece, 0)->CopyCtrlPoints(&list);
        int records = 0, hemWidth = 0, sideWidth = 0;
        for (CGPCtrlPoint* cp : list) {
            if (!cp->m_pSeam) continue;
            ++records;
            if (cp->m_pPoint->GetPos(0) == CPoint(0, 0)) {
                hemWidth = cp->m_pSeam->m_nWidthAfter;
                sideWidth = cp->m_pSeam->m_nWidthBefore;
            }
        }
        if (c.side == c.hem) {
            EXPECT_EQ(records, 1);
        } else {
            // The corner between the hem and a side: one width each way.
            EXPECT_EQ(std::max(hemWidth, sideWidth), static_cast<int>(c.hem * 100));
            EXPECT_EQ(std::min(hemWidth, sideWidth), static_cast<int>(c.side * 100));
        }
    }
}

// With seam recognition, a closed sew line that meets the mirror line at two
// neighbouring vertices gives the axis its ends only when it becomes the
// border: a cut line that is the border keeps the mirror line's own ends and
// so its symmetry axis.
TEST_F(ASTMImportTest, TheMirrorLineEndsFollowTheOutlineThatBecomesTheBorder) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> cut, sew;
        CPoint axisEnd1, axisEnd2;  // on the border, mm x 100, y downwards
    } cases[] = {
        {"a sew line inside the cut line is the border",
         {{0, -10}, {110, -10}, {110, 70}, {0, 70}},
         {{0, 0}, {100, 0}, {100, 60}, {0, 60}},
         {0, 0},
         {0, -6000}},
        {"a sew line around the cut line: the cut line is the border",
         {{0, 0}, {100, 0}, {100, 60}, {0, 60}},
         {{0, -10}, {110, -10}, {110, 70}, {0, 70}},
         {0, 0},
         {0, -6000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, c.cut).Poly(14, c.sew).Line(6, {0, 0}, {0, 60});
        CImportRun run = ImportText(block.Dxf(), {}, "1.0", 0, 1);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        ASSERT_TRUE(piece);
        ASSERT_TRUE(piece->HasSymmetryAxis());
        CGDPPoint* a = nullptr;
        CGDPPoint* b = nullptr;
        piece->GetSymmetryAxis(&a, &b);
        ASSERT_TRUE(a && b);
        const std::vector<CPoint> ends = {a->GetPos(0), b->GetPos(0)};
        EXPECT_NE(std::find(ends.begin(), ends.end(), c.axisEnd1), ends.end()) << ends[0].x << "," << ends[0].y;
        EXPECT_NE(std::find(ends.begin(), ends.end(), c.axisEnd2), ends.end()) << ends[1].x << "," << ends[1].y;
    }
}

TEST_F(ASTMImportTest, SizeColoursAndTheSampleSizeHeader) {
    EXPECT_EQ(ASTMImportSizeColour(22), RGB(65, 45, 210));
    EXPECT_EQ(ASTMImportSizeColour(15), RGB(49, 65, 206));
    // A sample-size header naming no size of the list changes nothing.
    CDxfBlock block;
    block.Poly(1, {{0, 0}, {50, 0}, {50, 30}, {0, 30}});
    CImportRun run = ImportText(block.Dxf({"SAMPLE SIZE: XL", "STYLE NAME: 衬衫", "UNITS: furlongs"}));
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.style->GetSize(0)->GetName(), "M");
    EXPECT_EQ(run.style->GetStyleName(), "衬衫");
    EXPECT_DOUBLE_EQ(run.reader->Factor(), 100.0);
}

namespace {

// The seam records of the sample border by control-point position.
std::map<std::pair<int, int>, CGSeamAllowance> SeamRecords(CGPattern* piece) {
    std::map<std::pair<int, int>, CGSeamAllowance> out;
    CCtrlPointList list;
    BorderIn(piece, 0)->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* cp : list) {
        const CPoint p = cp->m_pPoint->GetPos(0);
        if (cp->m_pSeam) out[{p.x, p.y}] = *cp->m_pSeam;
    }
    return out;
}

// The largest distance from a point of the border's seam outline to the cut
// line, given in file millimetres (y up), and the other way round.
double SeamOutlineDeviation(CGPattern* piece, const std::vector<std::pair<double, double>>& cut) {
    CPointList target, seam;
    for (const auto& p : cut) target.AddTail(CPoint(static_cast<int>(p.first * 100), static_cast<int>(-p.second * 100)));
    target.AddTail(target.GetHead());
    BorderIn(piece, 0)->GetSeamPolyline(0, &seam);
    seam.AddTail(seam.GetHead());
    double worst = 0.0;
    for (const CPoint& p : seam) worst = std::max(worst, DistanceToPolyline(p.x, p.y, target));
    for (const CPoint& p : target) worst = std::max(worst, DistanceToPolyline(p.x, p.y, seam));
    return worst;
}

}  // namespace

// A sew line (0, 0) to (100, 60) mm as border and cut lines around it: the
// border's seam outline takes the cut line's shape, corners that a plain mitre
// misses get a corner shape unless a notch sits on them, and a fold keeps no
// allowance.
TEST_F(ASTMImportTest, SeamRecognitionFollowsTheCutLine) {
    const std::vector<std::pair<double, double>> sew = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    const std::pair<int, int> hemRight = {10000, 0}, hemLeft = {0, 0}, topRight = {10000, -6000};
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> cut;
        bool notchOnCorner, fold;
        std::size_t records;  // 0: any number
        double deviationMM;   // of the seam outline from the cut line, at most
    } cases[] = {
        {"1 cm all round", {{-10, -10}, {110, -10}, {110, 70}, {-10, 70}}, false, false, 1, 0.1},
        {"1 cm, 4 cm at the hem", {{-10, -40}, {110, -40}, {110, 70}, {-10, 70}}, false, false, 2, 0.1},
        {"a chamfered corner", {{-10, -10}, {105, -10}, {110, -5}, {110, 70}, {-10, 70}}, false, false, 0, 1.0},
        {"the same with a notch on the corner", {{-10, -10}, {105, -10}, {110, -5}, {110, 70}, {-10, 70}}, true,
         false, 0, 0},
        {"folded on the left side", {{0, -10}, {110, -10}, {110, 70}, {0, 70}}, false, true, 0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, c.cut).Poly(14, sew);
        if (c.notchOnCorner) block.Notch(100, 0);
        if (c.fold) block.Line(6, {0, 0}, {0, 60});
        CImportRun run = ImportText(block.Dxf(), {}, "1.0", 0, 1);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        EXPECT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 0);
        const auto records = SeamRecords(piece);
        if (c.records) {
            EXPECT_EQ(records.size(), c.records);
        }
        if (c.deviationMM > 0) {
            EXPECT_LE(SeamOutlineDeviation(piece, c.cut), c.deviationMM * 100);
        }
        const auto corner = records.find(hemRight);
        if (std::string(c.name) == "1 cm, 4 cm at the hem") {
            ASSERT_NE(corner, records.end());
            EXPECT_EQ(corner->second.m_nWidthBefore, 1000);
            EXPECT_EQ(corner->second.m_nWidthAfter, 4000);
            ASSERT_TRUE(records.count(hemLeft));
            EXPECT_EQ(records.at(hemLeft).m_nWidthBefore, 4000);
            EXPECT_EQ(records.at(hemLeft).m_nWidthAfter, 1000);
        } else if (std::string(c.name) == "a chamfered corner") {
            // A mitre would leave the corner square: a corner shape cuts it.
            ASSERT_NE(corner, records.end());
            EXPECT_NE(corner->second.m_nCornerType, SEAM_CORNER_MITRE);
        } else if (c.notchOnCorner) {
            EXPECT_TRUE(corner == records.end() || corner->second.m_nCornerType == SEAM_CORNER_MITRE);
            EXPECT_GT(SeamOutlineDeviation(piece, c.cut), 100.0);
        } else if (c.fold) {
            // The fold runs from (0, 0) up to (0, 60) mm; neither end gives it width.
            ASSERT_TRUE(records.count(hemLeft));
            ASSERT_TRUE(records.count({0, -6000}));
            EXPECT_EQ(records.at(hemLeft).m_nWidthAfter, 0);
            EXPECT_EQ(records.at({0, -6000}).m_nWidthBefore, 0);
            EXPECT_EQ(records.at(topRight).m_nWidthAfter, 1000);
        }
    }
}

// The piece as read stays beside the recognised one as its shadow: hidden,
// linked both ways and shown as the piece's shadow, with the cut line as a
// plain inner line. Without a distinct cut line no copy is made.
TEST_F(ASTMImportTest, SeamRecognitionKeepsTheReadPieceAsShadow) {
    const std::vector<std::pair<double, double>> sew = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> cut;  // empty: no sew line
        int pieces;
    } cases[] = {{"recognised", {{-10, -10}, {110, -10}, {110, 70}, {-10, 70}}, 2},
                 {"coincides", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, 1},
                 {"no sew line", {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        if (c.cut.empty()) block.Poly(1, sew);
        else block.Poly(1, c.cut).Poly(14, sew);
        CImportRun run = ImportText(block.Dxf(), {}, "1.0", 0, 1);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        ASSERT_EQ(run.style->GetPatternListCount(), c.pieces);
        CGPattern* piece = PieceNamed(run.style.get(), "A");
        ASSERT_NE(piece, nullptr);
        int flag = 0;
        CGPattern* linked = nullptr;
        piece->GetShadowLink(&flag, &linked);
        if (c.pieces == 1) {
            EXPECT_EQ(linked, nullptr);
            EXPECT_TRUE(SeamRecords(piece).empty());
            continue;
        }
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(flag, 0);
        EXPECT_TRUE(piece->IsShadowShown());
        EXPECT_TRUE(linked->IsShadow());
        EXPECT_FALSE(linked->IsShown());
        int back = 0;
        CGPattern* owner = nullptr;
        linked->GetShadowLink(&back, &owner);
        EXPECT_EQ(owner, piece);
        ASSERT_EQ(CountKind(linked, 0, PK_ASSISTANT_CURVE), 1);
        CGPPrimitive* line = nullptr;
        linked->FindInSize(0, PK_ASSISTANT_CURVE, &line);
        EXPECT_FALSE(static_cast<CGAssistantCurve*>(line)->IsTemporary());
        EXPECT_TRUE(SeamRecords(linked).empty());
        // The copy is a piece of its own: it survives the design-file round trip.
        ExpectSavesByteForByte(*run.style);
    }
}

// A piece whose outlines are too long for the recognition's work budget keeps
// its cut line as an inner line and gets no records and no shadow, said once.
TEST_F(ASTMImportTest, SeamRecognitionPastTheBudgetKeepsTheCutLine) {
    std::vector<std::pair<double, double>> cut, sew;
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        cut.push_back({300 * std::cos(a), 300 * std::sin(a)});
        sew.push_back({290 * std::cos(a), 290 * std::sin(a)});
    }
    CDxfBlock block;
    block.Poly(1, cut).Poly(14, sew);
    CImportRun run = ImportText(block.Dxf(), {}, "1.0", 0, 1);
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    ASSERT_EQ(run.style->GetPatternListCount(), 1);
    CGPattern* piece = OnlyPiece(run);
    EXPECT_TRUE(SeamRecords(piece).empty());
    ASSERT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 1);
    ASSERT_EQ(run.reader->Warnings().size(), 1u);
    EXPECT_EQ(run.reader->Warnings()[0], FormatResString(46256, {"A"}));
}

// A notch whose file gives its angle takes its reference direction from the
// symmetry axis when it sits on an axis end, else from its own direction on
// the outline: the same file angle then stores differently.
TEST_F(ASTMImportTest, NotchAngleAtAnAxisEndIsTakenFromTheAxis) {
    struct Case {
        const char* name;
        bool axis;
        double stored;  // degrees; NAN: anything but the axis value
    } cases[] = {
        // Model y runs down: from (0, 0) the axis end (0, 60) mm lies at 270
        // degrees, so 360 - 30 - 270.
        {"on the axis end", true, 60.0},
        {"the same corner without an axis", false, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDxfBlock block;
        block.Poly(1, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}).Notch(0, 0, {"50", "30"});
        if (c.axis) block.Line(6, {0, 0}, {0, 60});
        CImportRun run = ImportText(block.Dxf());
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = OnlyPiece(run);
        EXPECT_EQ(piece->HasSymmetryAxis() != 0, c.axis);
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(piece->FindInSize(0, PK_NOTCH, &found));
        const double angle = static_cast<CGNotch*>(found)->GetNotchAttributes().angle;
        if (std::isnan(c.stored)) EXPECT_GT(std::fabs(angle - 60.0), 1.0);
        else EXPECT_NEAR(angle, c.stored, 1e-6);
    }
}

namespace {

// A block of piece P in a size: a closed POLYLINE on layer 1 whose vertices
// flagged true are curve points (a group 70 after them), the others turns.
std::string SizeBlock(const std::string& size, const std::vector<std::pair<CPoint, bool>>& vertices) {
    std::string out = "0\nBLOCK\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPIECE NAME: P\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: " +
                      size + "\n0\nPOLYLINE\n8\n1\n66\n1\n70\n1\n";
    for (const auto& [p, curve] : vertices) {
        out += "0\nVERTEX\n8\n1\n10\n" + std::to_string(p.x) + "\n20\n" + std::to_string(p.y) + "\n";
        if (curve) out += "70\n0\n";
    }
    return out + "0\nSEQEND\n0\nENDBLK\n";
}

// A w × h mm rectangle with its four corners as turns and, on its edges in
// turn, the given numbers of evenly spaced curve points.
std::vector<std::pair<CPoint, bool>> Rectangle(int w, int h, const std::array<int, 4>& curves) {
    const CPoint corners[4] = {CPoint(0, 0), CPoint(w, 0), CPoint(w, h), CPoint(0, h)};
    std::vector<std::pair<CPoint, bool>> out;
    for (int e = 0; e < 4; ++e) {
        const CPoint a = corners[e], b = corners[(e + 1) % 4];
        out.push_back({a, false});
        for (int k = 1; k <= curves[static_cast<std::size_t>(e)]; ++k) {
            const int n = curves[static_cast<std::size_t>(e)] + 1;
            out.push_back({CPoint(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n), true});
        }
    }
    return out;
}

}  // namespace

// Per-size blocks whose borders differ in their curve points merge by their
// turn points, which become grading points; the sample's curve points then
// follow them into the other size. Borders that differ in their turns and
// their counts do not merge.
TEST_F(ASTMImportTest, PerSizeMergePairsTurnPointsAndCurvePointsFollow) {
    // Sample M: 100 × 60 mm, 20 curve points; L: 110 × 66 mm with 26, or with
    // a fifth turn (a notch cut into the top edge) for the case without merge.
    const auto m = Rectangle(100, 60, {5, 5, 5, 5});
    auto fiveTurns = Rectangle(110, 66, {6, 7, 6, 7});
    fiveTurns.insert(fiveTurns.begin() + 12, {CPoint(60, 66), false});
    struct Case {
        const char* name;
        std::vector<std::pair<CPoint, bool>> l;
        bool merged;
    } cases[] = {{"four turns each", Rectangle(110, 66, {6, 7, 6, 7}), true}, {"five turns in L", fiveTurns, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dxf = "0\nSECTION\n2\nBLOCKS\n" + SizeBlock("M", m) + SizeBlock("L", c.l) +
                                "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSAMPLE SIZE: M\n"
                                "0\nENDSEC\n0\nEOF\n";
        CImportRun run = ImportText(dxf);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        ASSERT_EQ(run.style->GetSizeCount(), 2);
        const int sample = run.style->GetBaseSizeIndex(), other = 1 - sample;
        ASSERT_EQ(run.style->GetSize(sample)->GetName(), "M");
        CGPattern* piece = OnlyPiece(run);
        const std::vector<CPoint> inSample = BorderPoints(piece, sample), inOther = BorderPoints(piece, other);
        ASSERT_EQ(inSample.size(), 24u);
        if (!c.merged) {
            EXPECT_NE(BorderIn(piece, other), BorderIn(piece, sample));
            EXPECT_EQ(inOther.size(), c.l.size());
            continue;
        }
        EXPECT_EQ(BorderIn(piece, other), BorderIn(piece, sample));
        // L is M scaled by 1.1 about the origin: every point of the sample,
        // turn or curve, stands there in L (to a unit of rounding).
        CCtrlPointList list;
        BorderIn(piece, sample)->CopyCtrlPoints(&list);
        int turns = 0;
        for (CGPCtrlPoint* cp : list) {
            const CPoint at = cp->m_pPoint->GetPos(sample), want(at.x * 11 / 10, at.y * 11 / 10);
            const CPoint got = cp->m_pPoint->GetPos(other);
            EXPECT_LE(std::abs(got.x - want.x) + std::abs(got.y - want.y), 2) << at.x << ", " << at.y << " -> " << got.x << ", " << got.y;
            if (cp->m_bGrading) {
                ++turns;
                EXPECT_EQ(got, want);
            }
        }
        EXPECT_EQ(turns, 4);
    }
}

namespace {

double PolygonArea(const std::vector<std::pair<double, double>>& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return std::fabs(twice) / 2.0;
}

double PolygonPerimeter(const std::vector<std::pair<double, double>>& p) {
    double length = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        length += std::hypot(b.first - a.first, b.second - a.second);
    }
    return length;
}

// Model points in millimetres.
std::vector<std::pair<double, double>> InMillimetres(const std::vector<CPoint>& points) {
    std::vector<std::pair<double, double>> out;
    for (const CPoint& p : points) out.push_back({p.x / 100.0, p.y / 100.0});
    return out;
}

}  // namespace


// Size blocks are built with one size's room and merged from it; where the
// merge cannot take a block whole the file is read again with every block in
// every size (a text a block shows is made in its piece and size at once).
// Either way the style must be the one the reading with every block in every
// size gives, byte for byte, with no point of a merged-away element left: pieces
// in several sizes with the sample first, in the middle or last, inner lines,
// drill holes, notches, grain lines and quantities, and the cases that keep
// part of a block.
// A piece that has no block of the sample size takes the elements of the size
// next to it (the one before when the sample is the last size); every size
// without a block of its own then shows the sample's.
TEST_F(ASTMImportTest, APieceWithoutASampleBlockTakesItsNeighbours) {
    const std::vector<std::string> sizes = {"S", "M", "L"};
    auto block = [&](const char* name, int size) {
        const double k = 1.0 + 0.5 * size;
        CDxfBlock b;
        b.Poly(1, {{0, 0}, {60 * k, 0}, {60 * k, 40}, {0, 40}});
        return b.Block(name, sizes[static_cast<std::size_t>(size)]);
    };
    struct Case {
        int sample;
        std::vector<int> given;  // the sizes that have a block
        int neighbour;           // whose outline the sample shows
    } cases[] = {{1, {0, 2}, 2}, {2, {0, 1}, 1}, {0, {1}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        // Piece Q has every size; P lacks some, the sample among them.
        std::vector<std::string> blocks;
        for (int s = 0; s < 3; ++s) blocks.push_back(block("Q", s));
        for (int s : c.given) blocks.push_back(block("P", s));
        const std::string dxf = CDxfBlock::Dxf(blocks, {"SAMPLE SIZE: " + sizes[static_cast<std::size_t>(c.sample)]});
        CImportRun run = ImportText(dxf);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        ASSERT_EQ(run.style->GetSizeCount(), 3);
        ASSERT_EQ(run.style->GetBaseSizeIndex(), c.sample);
        CGPattern* piece = PieceNamed(run.style.get(), "P");
        ASSERT_NE(piece, nullptr);
        const int width = static_cast<int>(std::lround(60 * (1.0 + 0.5 * c.neighbour) * 100));
        for (int s = 0; s < 3; ++s) {
            const bool own = std::find(c.given.begin(), c.given.end(), s) != c.given.end();
            const int wants = own ? static_cast<int>(std::lround(60 * (1.0 + 0.5 * s) * 100)) : width;
            const std::vector<CPoint> border = BorderPoints(piece, s);
            ASSERT_EQ(border.size(), 4u) << s;
            int maxX = 0;
            for (const CPoint& p : border) maxX = std::max(maxX, p.x);
            EXPECT_NEAR(maxX, wants, 1) << "size " << s;
        }
    }
}

TEST_F(ASTMImportTest, OneSlotSizeBlocksGiveTheStyleOfWholeBlocks) {
    const std::vector<std::string> sizes = {"S", "M", "L", "XL"};
    // What a block holds beyond its border: bits of the flags below.
    enum : unsigned { kInner = 1, kDrill = 2, kNotch = 4, kGrain = 8, kText = 16, kExtraTurn = 32, kExtraDrill = 64 };
    auto block = [&](const std::string& piece, int size, unsigned content) {
        const double k = 1.0 + 0.05 * size, dx = piece == "A" ? 0.0 : 300.0;
        auto at = [&](double x, double y) { return std::pair<double, double>{dx + x * k, y * k}; };
        std::vector<std::pair<double, double>> border = {at(0, 0),   at(60, 0),  at(80, 20), at(80, 70),
                                                         at(40, 90), at(0, 70),  at(-10, 40)};
        if (content & kExtraTurn) border.insert(border.begin() + 1, at(30, -5));
        CDxfBlock b;
        b.Poly(1, border).Text(dx + 10, 10, "QUANTITY: " + std::to_string(size + 1));
        if (content & kInner) b.Line(8, at(10, 10), at(50, 10)).Poly(8, {at(20, 30), at(40, 40), at(60, 30)}, false);
        if (content & kDrill) b.Lines({"0", "POINT", "8", "13", "10", std::to_string(at(30, 60).first), "20",
                                       std::to_string(at(30, 60).second)});
        if (content & kExtraDrill) b.Lines({"0", "POINT", "8", "13", "10", std::to_string(at(50, 50).first), "20",
                                            std::to_string(at(50, 50).second)});
        if (content & kNotch) b.Notch(at(30, 0).first, at(30, 0).second);
        if (content & kGrain) b.Line(7, at(40, 20), at(40, 70));
        if (content & kText) b.Text(dx + 20, 20, "hello");
        return b.Block(piece, sizes[static_cast<std::size_t>(size)]);
    };
    // How the file is read: with one-slot blocks, or with whole blocks again
    // after a block the merge cannot take.
    enum class EWay { kOneSlot, kAgain };
    struct Case {
        const char* name;
        int sample;
        unsigned content;      // every block
        int oddSize;           // -1, or the size of piece B given oddContent
        unsigned oddContent;
        bool withoutSampleB;   // piece B has no sample block
        EWay way;
    } cases[] = {
        {"borders only, sample in the middle", 1, 0, -1, 0, false, EWay::kOneSlot},
        {"everything, sample first", 0, kInner | kDrill | kNotch | kGrain, -1, 0, false, EWay::kOneSlot},
        {"everything, sample last", 3, kInner | kDrill | kNotch | kGrain, -1, 0, false, EWay::kOneSlot},
        {"a grain line read in one size, the sample's made", 1, 0, 2, kGrain, false, EWay::kOneSlot},
        {"a text stays in its size", 2, kInner, 3, kInner | kText, false, EWay::kOneSlot},
        {"a text in a block waiting for the sample", 3, kInner | kDrill | kNotch, 0,
         kInner | kDrill | kNotch | kText, false, EWay::kOneSlot},
        {"a border with another turn stays", 1, 0, 2, kExtraTurn, false, EWay::kAgain},
        {"a drill hole the sample lacks stays", 1, kDrill, 0, kDrill | kExtraDrill, false, EWay::kAgain},
        {"a piece without its sample block", 1, kInner, -1, 0, true, EWay::kAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> blocks;
        for (const char* piece : {"A", "B"})
            for (int s = 0; s < static_cast<int>(sizes.size()); ++s) {
                const bool b = std::string(piece) == "B";
                if (b && c.withoutSampleB && s == c.sample) continue;
                unsigned content = c.content;
                if (b && s == c.oddSize) content = c.oddContent;
                blocks.push_back(block(piece, s, content));
            }
        const std::string dxf =
            CDxfBlock::Dxf(blocks, {"SAMPLE SIZE: " + sizes[static_cast<std::size_t>(c.sample)]});
        std::vector<BYTE> saved[2];
        std::vector<std::string> warnings[2];
        for (int oneSlot = 0; oneSlot < 2; ++oneSlot) {
            CASTMReader reader("/in/sizes.dxf");
            reader.m_bOneSlotBlocks = oneSlot;
            ASSERT_EQ(reader.ImportBytes(Bytes(dxf), [](const std::string&, std::vector<BYTE>*) { return false; }), 1)
                << reader.Result().Message();
            if (oneSlot) {
                EXPECT_EQ(reader.ReadWholeAgain(), c.way == EWay::kAgain);
            }
            std::unique_ptr<CGStyle> style = reader.TakeStyle();
            ASSERT_EQ(style->GetSizeCount(), 4);
            ASSERT_EQ(style->GetPatternCount(), 2);
            // Neither reading leaves a point of an element it merged away
            // (the nodes of an inner line once stayed where a single
            // clean-up took the line and no later one came).
            EXPECT_EQ(DropUnusedPiecePoints(*style), 0);
            if (oneSlot) {
                // Every block but the samples' is taken from one size's room.
                EXPECT_EQ(reader.SlotBlocksMerged(), c.way == EWay::kOneSlot ? 6 : 0);
            }
            saved[oneSlot] = WriteStyleBytes(*style, 1);
            warnings[oneSlot] = reader.Warnings();
        }
        EXPECT_TRUE(saved[0] == saved[1]) << saved[0].size() << " bytes against " << saved[1].size();
        EXPECT_EQ(warnings[0], warnings[1]);
    }
}

// A text the size blocks of a piece show (one wording, one font) is one text
// graded over the sizes whichever way the blocks are read: each size lists
// it with its anchor where its block put it, the k-th of one wording in a
// block being the k-th text; a size without the piece's block shows the
// sample's text where the sample's block put it; a wording of one size alone
// stays in that size.
TEST_F(ASTMImportTest, SizeBlockTextsAreGraded) {
    const std::vector<std::string> sizes = {"S", "M", "L"};
    auto block = [&](const std::string& piece, int size, const std::vector<std::pair<double, std::string>>& texts) {
        const double k = 1.0 + 0.1 * size;
        CDxfBlock b;
        b.Poly(1, {{0, 0}, {60 * k, 0}, {60 * k, 80 * k}, {0, 80 * k}});
        for (const auto& [y, text] : texts) b.Text(20 * k, y * k, text);
        return b.Block(piece, sizes[static_cast<std::size_t>(size)]);
    };
    // The anchor of a text at height y in size s, in model units (y turned).
    auto at = [](int size, double y) {
        const double k = 1.0 + 0.1 * size;
        return CPoint(static_cast<int>(std::lround(2000 * k)), static_cast<int>(-std::lround(y * k * 100)));
    };
    const std::vector<std::pair<double, std::string>> one = {{10, "hello"}}, two = {{10, "hello"}, {50, "hello"}};
    struct {
        const char* what;
        std::vector<std::string> blocks;
        std::size_t texts;                      // piece A's text elements
        std::vector<std::vector<CPoint>> shown;  // by size, the anchors of A's texts listed there
    } cases[] = {
        {"one text in every size, the sample in the middle",
         {block("A", 2, one), block("A", 0, one), block("A", 1, one)}, 1,
         {{at(0, 10)}, {at(1, 10)}, {at(2, 10)}}},
        {"two of one wording in each block", {block("A", 0, two), block("A", 1, two), block("A", 2, two)}, 2,
         {{at(0, 10), at(0, 50)}, {at(1, 10), at(1, 50)}, {at(2, 10), at(2, 50)}}},
        {"a size without the piece's block",
         {block("A", 2, one), block("A", 1, one), block("B", 0, {}), block("B", 1, {}), block("B", 2, {})}, 1,
         {{at(1, 10)}, {at(1, 10)}, {at(2, 10)}}},
        {"a wording of one size alone", {block("A", 0, one), block("A", 1, {{10, "other"}}), block("A", 2, one)}, 2,
         {{at(0, 10)}, {at(1, 10)}, {at(2, 10)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dxf = CDxfBlock::Dxf(c.blocks, {"SAMPLE SIZE: M"});
        std::vector<BYTE> saved[2];
        for (int oneSlot = 0; oneSlot < 2; ++oneSlot) {
            SCOPED_TRACE(oneSlot ? "one size's room" : "every size's room");
            CASTMReader reader("/in/sizes.dxf");
            reader.m_bOneSlotBlocks = oneSlot;
            ASSERT_EQ(reader.ImportBytes(Bytes(dxf), [](const std::string&, std::vector<BYTE>*) { return false; }), 1)
                << reader.Result().Message();
            std::unique_ptr<CGStyle> style = reader.TakeStyle();
            ASSERT_EQ(style->GetSizeCount(), 3);
            CGPattern* piece = nullptr;
            for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
                CGPattern* p = style->GetNextPattern(pos);
                if (p->m_strName == "A") piece = p;
            }
            ASSERT_NE(piece, nullptr);
            std::size_t texts = 0;
            for (CGPPrimitive* p : astm::PrimitivesOf(piece)) texts += p->GetKind() == PK_TEXT;
            EXPECT_EQ(texts, c.texts);
            for (int i = 0; i < 3; ++i) {
                int s = -1;
                for (int j = 0; j < 3; ++j)
                    if (style->GetSize(j)->GetName() == sizes[static_cast<std::size_t>(i)]) s = j;
                ASSERT_GE(s, 0);
                std::vector<CPoint> anchors;
                for (CGPPrimitive* p : astm::SizeElements(piece, s))
                    if (p->GetKind() == PK_TEXT) anchors.push_back(static_cast<CGPatternText*>(p)->GetAnchor()->GetPos(s));
                EXPECT_EQ(anchors, c.shown[static_cast<std::size_t>(i)]) << sizes[static_cast<std::size_t>(i)];
            }
            saved[oneSlot] = WriteStyleBytes(*style, 1);
        }
        EXPECT_TRUE(saved[0] == saved[1]) << saved[0].size() << " bytes against " << saved[1].size();
    }
}

// An outline digitised with a vertex every few hundredths of a millimetre,
// closer than the merge tolerance, keeps its shape, its notch and its grain
// line: merging never walks along a chain of close points.
TEST_F(ASTMImportTest, DenseOutlinesKeepTheirShape) {
    for (const double step : {0.05, 0.1, 0.14, 0.2}) {
        SCOPED_TRACE(step);
        // A 40 x 25 mm rectangle with a half-round top of radius 20 mm.
        std::vector<std::pair<double, double>> outline;
        for (double x = 0; x < 40 - 1e-9; x += step) outline.push_back({x, 0});
        for (double y = 0; y < 25 - 1e-9; y += step) outline.push_back({40, y});
        const int arc = static_cast<int>(std::ceil(3.14159265358979 * 20 / step));
        for (int i = 0; i < arc; ++i) {
            const double a = 3.14159265358979 * i / arc;
            outline.push_back({20 + 20 * std::cos(a), 25 + 20 * std::sin(a)});
        }
        for (double y = 25; y > 1e-9; y -= step) outline.push_back({0, y});
        CDxfBlock block;
        block.Poly(1, outline).Notch(20, 0).Line(7, {20, 10}, {20, 30});
        CImportRun run = ImportText(block.Dxf());
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_TRUE(run.reader->Warnings().empty());
        CGPattern* piece = OnlyPiece(run);
        const auto border = InMillimetres(BorderPoints(piece, 0));
        ASSERT_GT(border.size(), 100u);
        EXPECT_NEAR(PolygonArea(border), PolygonArea(outline), PolygonArea(outline) * 0.001);
        EXPECT_NEAR(PolygonPerimeter(border), PolygonPerimeter(outline), PolygonPerimeter(outline) * 0.001);
        EXPECT_EQ(CountKind(piece, 0, PK_NOTCH), 1);
        EXPECT_EQ(CountKind(piece, 0, PK_GRAIN_LINE), 1);
        ExpectSavesByteForByte(*run.style);
    }
}

// The import stays linear in a piece's points and in the sizes, graded by
// a rule file (a rule every tenth point) or given as one block per size that
// merge into the sample's: outlines of 100, 1,000 and 10,000 points 3 mm
// apart in 5 sizes, and of 100 points in 10 and 100 sizes. The model's searches
// counted grow at most 12x for 10x input (graded by a rule file the import
// makes none of them today), and every point comes in.
TEST_F(ASTMImportTest, ImportWorkIsLinearInPointsAndSizes) {
    struct Run {
        int points, sizes;
        bool perSizeBlocks;
    };
    const auto count = [](const Run& run) -> long long {
        SCOPED_TRACE(std::to_string(run.points) + " points in " + std::to_string(run.sizes) + " sizes" +
                     (run.perSizeBlocks ? ", a block each" : ", a rule file"));
        const auto outline = [&](double k) {
            std::vector<std::pair<double, double>> points;
            const double radius = k * run.points * 3.0 / (2.0 * 3.14159265358979);
            for (int i = 0; i < run.points; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / run.points;
                points.push_back({radius * std::cos(a), radius * std::sin(a)});
            }
            return points;
        };
        std::vector<std::string> blocks;
        std::map<std::string, std::string> files;
        if (run.perSizeBlocks) {
            for (int s = 0; s < run.sizes; ++s) {
                CDxfBlock block;
                block.Poly(1, outline(1.0 + 0.01 * s)).Notch(outline(1.0 + 0.01 * s)[0].first, 0);
                blocks.push_back(block.Block("A", "S" + std::to_string(s)));
            }
        } else {
            CDxfBlock block;
            const auto points = outline(1.0);
            block.Poly(1, points);
            for (int i = 0; i < run.points; i += 10)
                block.Text(points[static_cast<std::size_t>(i)].first, points[static_cast<std::size_t>(i)].second,
                           "# " + std::to_string(i / 10 + 1));
            blocks.push_back(block.Block("A", "S0"));
            std::string rules = "NUMBER OF SIZES: " + std::to_string(run.sizes) + "\nSIZE LIST:";
            for (int s = 0; s < run.sizes; ++s) rules += " S" + std::to_string(s);
            rules += "\nSAMPLE SIZE: S0\n";
            for (int r = 1; r <= run.points / 10; ++r) {
                rules += "RULE: DELTA " + std::to_string(r) + "\n";
                for (int s = 0; s < run.sizes; ++s) rules += std::to_string(s % 5) + "," + std::to_string(r % 3) + " ";
                rules += "\n";
            }
            files["import.rul"] = rules + "END\n";
        }
        const CCountedSearches counting;
        const long long before = CGElementList::WalkedSteps();
        CImportRun r = ImportText(CDxfBlock::Dxf(blocks, {"SAMPLE SIZE: S0"}), files);
        const long long steps = CGElementList::WalkedSteps() - before;
        EXPECT_EQ(r.result, 1) << r.reader->Result().Message();
        if (!r.style) return -1;
        EXPECT_EQ(r.style->GetSizeCount(), run.sizes);
        EXPECT_EQ(BorderPoints(OnlyPiece(r), run.sizes - 1).size(), static_cast<std::size_t>(run.points));
        return steps;
    };
    for (const bool perSizeBlocks : {false, true}) {
        const Run byPoints[] = {{100, 5, perSizeBlocks}, {1000, 5, perSizeBlocks}, {10000, 5, perSizeBlocks}};
        long long steps[3];
        for (int k = 0; k < 3; ++k) steps[k] = count(byPoints[k]);
        EXPECT_LE(steps[1], 12 * steps[0]) << steps[0] << " -> " << steps[1];
        EXPECT_LE(steps[2], 12 * steps[1]) << steps[1] << " -> " << steps[2];
        // 10 and 100 sizes: 9 and 99 blocks merge into the sample's.
        const long long ten = count({100, 10, perSizeBlocks}), hundred = count({100, 100, perSizeBlocks});
        EXPECT_LE(hundred, 12 * ten) << ten << " -> " << hundred;
    }
}

// An outline that merges into fewer than three distinct points has no area:
// its piece is left out by name and the others come in; when it was the only
// piece the import is refused.
TEST_F(ASTMImportTest, OutlinesWithoutAreaLeaveTheirPieceOutByName) {
    CDxfBlock square, speck;
    square.Poly(1, {{0, 0}, {50, 0}, {50, 30}, {0, 30}});
    speck.Poly(1, {{0, 0}, {0.05, 0}, {0.1, 0.05}, {0.05, 0.1}, {0, 0.05}}).Notch(0.05, 0);
    CImportRun run = ImportText(CDxfBlock::Dxf({square.Block("A"), speck.Block("B")}, {}));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    EXPECT_EQ(run.style->GetPatternListCount(), 1);
    EXPECT_NE(PieceNamed(run.style.get(), "A"), nullptr);
    EXPECT_EQ(run.reader->Warnings(), std::vector<std::string>({FormatResString(58200, {"B"})}));
    CImportRun alone = ImportText(speck.Dxf());
    EXPECT_EQ(alone.result, 0);
    EXPECT_EQ(alone.reader->Result().messageId, 46253u);
}

// A grade-rule file that is missing, empty or cut still lets the import go on,
// but never silently: the warning names the file and says how far the style
// is graded, and the sizes and graded corners are as it says.
TEST_F(ASTMImportTest, DamagedRuleFilesAreWarnedOf) {
    CDxfBlock block;
    block.Poly(1, {{0, 0}, {50, 0}, {50, 30}, {0, 30}})
        .Text(0, 0, "# 1")
        .Text(50, 0, "# 2")
        .Text(50, 30, "# 3")
        .Text(0, 30, "# 4");
    const std::string head = "GRADE RULE TABLE: import\nNUMBER OF SIZES: 2\nSIZE LIST: M L\nSAMPLE SIZE: M\n";
    const std::string rules = "RULE: DELTA 1\n0,0 1,0\nRULE: DELTA 2\n0,0 2,0\nRULE: DELTA 3\n0,0 3,0\n"
                              "RULE: DELTA 4\n0,0 4,0\nEND\n";
    const std::string ruleOne = "RULE: DELTA 1\n0,0 1,0\n";
    struct Case {
        const char* name;
        std::vector<std::string> header;  // of the DXF
        std::map<std::string, std::string> files;
        std::string warning;  // empty: none
        int sizes;
        int graded;  // corners moved in size L
    } cases[] = {
        {"whole", {}, {{"import.rul", head + rules}}, "", 2, 4},
        {"missing, the points carry rules", {}, {}, FormatResString(58201, {"import.rul"}), 1, 0},
        {"missing, named by the file", {"GRADE RULE TABLE: jacket"}, {}, FormatResString(58201, {"jacket.rul"}), 1, 0},
        {"none, as the file's empty table text says", {"GRADE RULE TABLE: "}, {}, "", 1, 0},
        {"named one missing, the file's own found", {"GRADE RULE TABLE: jacket"}, {{"import.rul", head + rules}}, "", 2,
         4},
        {"empty", {}, {{"import.rul", ""}}, FormatResString(58202, {"import.rul"}), 1, 0},
        {"cut after its size list", {}, {{"import.rul", head}}, FormatResString(58203, {"import.rul"}), 1, 0},
        {"cut after rule 1", {}, {{"import.rul", head + ruleOne}}, FormatResString(58204, {"import.rul", "1", "3"}), 2,
         1},
        {"cut inside rule 2", {}, {{"import.rul", head + ruleOne + "RULE: DELTA 2\n0,0"}},
         FormatResString(58204, {"import.rul", "1", "3"}), 2, 1},
        {"cut inside rule 1", {}, {{"import.rul", head + "RULE: DELTA 1\n0,0"}},
         FormatResString(58203, {"import.rul"}), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportRun run = ImportText(block.Dxf(c.header), c.files);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_EQ(run.reader->Warnings(), c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        ASSERT_EQ(run.style->GetSizeCount(), c.sizes);
        const std::vector<CPoint> m = BorderPoints(OnlyPiece(run), 0);
        const std::vector<CPoint> l = BorderPoints(OnlyPiece(run), c.sizes - 1);
        ASSERT_EQ(m.size(), l.size());
        int moved = 0;
        for (std::size_t i = 0; i < m.size(); ++i) moved += m[i] != l[i];
        EXPECT_EQ(moved, c.graded);
    }
}

// The largest graded style the import admits (sizes x elements at the design
// file reader's cell limit) saves and opens again; one piece more is refused
// with the reader's own text before any style is handed on.
TEST_F(ASTMImportTest, ImportsStopAtTheDesignFileCellLimit) {
    const int sizes = 256;
    std::string rules = "NUMBER OF SIZES: 256\nSIZE LIST:";
    for (int s = 0; s < sizes; ++s) rules += " S" + std::to_string(s);
    rules += "\nSAMPLE SIZE: S0\nRULE: DELTA 1\n";
    for (int s = 0; s < sizes; ++s) rules += std::to_string(s % 7) + ",0 ";
    rules += "\nEND\n";
    auto import = [&](int pieces) {
        std::vector<std::string> blocks;
        for (int i = 0; i < pieces; ++i) {
            CDxfBlock block;
            block.Poly(1, {{0, 0}, {40, 0}, {20, 30}}).Text(40, 0, "# 1");
            blocks.push_back(block.Block("P" + std::to_string(i), "S0"));
        }
        return ImportText(CDxfBlock::Dxf(blocks, {"SAMPLE SIZE: S0"}), {{"import.rul", rules}});
    };
    CImportRun one = import(1), two = import(2);
    ASSERT_EQ(one.result, 1) << one.reader->Result().Message();
    ASSERT_EQ(two.result, 1) << two.reader->Result().Message();
    ASSERT_EQ(one.style->GetSizeCount(), sizes);
    const unsigned long long perPiece = StyleReadCells(*two.style) - StyleReadCells(*one.style);
    const unsigned long long fixed = StyleReadCells(*one.style) - perPiece;
    ASSERT_GT(perPiece, 0u);
    const int most = static_cast<int>((kMaxReadCells / sizes - fixed) / perPiece);

    CImportRun largest = import(most);
    ASSERT_EQ(largest.result, 1) << largest.reader->Result().Message();
    EXPECT_EQ(StyleReadLimitPassed(*largest.style), 0u);
    const std::vector<BYTE> bytes = WriteStyleBytes(*largest.style, 1);
    CReadResult read;
    std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &read);
    ASSERT_TRUE(again) << read.Message();
    EXPECT_EQ(again->GetPatternListCount(), most);

    CImportRun past = import(most + 1);
    EXPECT_EQ(past.result, 0);
    EXPECT_FALSE(past.style);
    ExpectRefusedAsLargerThanAStyle(past.reader->Result(), sizes);
}
