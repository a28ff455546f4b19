// The AutoCAD DXF import: drawings written by ezdxf (R2013 and R12) and by
// hand, the entity conversions, the keyword scan that starts a reader
// wherever a keyword stands, closed flags, chaining, the pieces made, the
// refusals, hostile bytes, and a style that saves and reads back.
#include "ASTMImportFixtures.h"
#include "common/DamageSweep.h"

#include "exchange/AutoCADDXFReader.h"
#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "model/elements/GDPLine.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "platform/ResourceStrings.h"

namespace {

// What one import left behind. The reader is kept next to the style because the tests ask it for
// Result() and FileToModel() after the import; result is 1 on success and 0 on refusal, and style
// is null after a refusal.
struct CAcadRun {
    std::unique_ptr<CAutoCADDXFReader> reader;
    std::unique_ptr<CGStyle> style;
    int result = 0;
};

CAcadRun ImportAcad(const std::string& text, int unit = 0, int readTexts = 1) {
    CAcadRun run;
    run.reader = std::make_unique<CAutoCADDXFReader>();
    // The options go in before ImportBytes, which reads the whole drawing in one call. In these
    // tests unit 0 is millimetres and unit 2 is inches.
    run.reader->m_nUnit = unit;
    run.reader->m_bReadTexts = readTexts;
    run.result = run.reader->ImportBytes(Bytes(text));
    // The run takes ownership of the style, so it lives on independently of the reader's own
    // state.
    run.style = run.reader->TakeStyle();
    return run;
}

// Scans only: the reader's lists after a drawing that also builds a piece.
std::string Entities(const std::string& body) { return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"; }

// The stream's default precision of six significant digits applies: 100.04 comes out as "100.04",
// but a radius of 4774.648 as "4774.65". Large coordinates in these drawings are therefore rounded
// to 0.01 or 0.1 mm before the reader sees them. 1e300 is written as "1e+300".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// An LWPOLYLINE on layer 0: group 90 holds the vertex count, group 70 the flags, then one 10/20
// pair for each vertex. Bit 1 of the flags closes it, so 1, 11 and 129 all mean closed and 0 means
// open.
std::string Lw(const std::vector<std::pair<double, double>>& pts, int flags) {
    std::string out = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(pts.size()) + "\n70\n" + std::to_string(flags) + "\n";
    for (const auto& p : pts) out += "10\n" + Num(p.first) + "\n20\n" + Num(p.second) + "\n";
    return out;
}

std::string Line(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + Num(x1) + "\n20\n" + Num(y1) + "\n11\n" + Num(x2) + "\n21\n" + Num(y2) + "\n";
}

// Four corners, counterclockwise in the drawing, without repeating the first. The closing edge
// comes from the flags alone, so flags 0 gives an open chain of three edges.
std::string Box(double x, double y, double w, double h, int flags = 1) {
    return Lw({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, flags);
}

// Counts in the base size. A piece that does not exist gives -1, which keeps it apart from a piece
// that has no element of that kind, as the checks for 0 require.
int CountKindAll(CGStyle* style, const std::string& name, int kind) {
    CGPattern* piece = PieceNamed(style, name);
    return piece ? CountKind(piece, style->GetBaseSizeIndex(), kind) : -1;
}

}  // namespace

// The same drawing has to give the same style with LF, CRLF and bare CR line ends. The R2013
// drawing brings its own style and size names; the R12 one is checked against the default size
// name.
TEST_F(ASTMImportTest, AcadFixturesFromEzdxf) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(eol[0] == '\r' ? (eol[1] ? "CRLF" : "CR") : "LF");
        CAcadRun run = ImportAcad(WithLineEnds(ReadDxfFixture("acad-r2013.dxf"), eol));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGStyle* style = run.style.get();
        EXPECT_EQ(style->GetStyleName(), "A1");
        ASSERT_EQ(style->GetSizeCount(), 2);
        EXPECT_EQ(style->GetSize(0)->GetName(), "M");
        EXPECT_EQ(style->GetSize(1)->GetName(), "L");
        EXPECT_EQ(style->GetBaseSizeIndex(), 1);
        EXPECT_EQ(style->GetSize(1)->GetColor(), RGB(0, 0, 0));
        // The 500 x 300 outline (flags 129: closed) and the 100 x 100 one.
        EXPECT_EQ(style->GetPatternCount(), 2);
        CGPattern* big = PieceNamed(style, "1");
        ASSERT_NE(big, nullptr);
        // Four points for a rectangle: the border does not repeat its start as a fifth point.
        const std::vector<CPoint> border = BorderPoints(big, 1);
        ASSERT_EQ(border.size(), 4u);
        // Line, circle, arc, ellipse, spline and the 15 mm square inside it.
        EXPECT_EQ(CountKind(big, 1, PK_ASSISTANT_CURVE), 6);
        EXPECT_EQ(CountKind(big, 1, PK_TEXT), 1);
        EXPECT_EQ(CountKindAll(style, "2", PK_ASSISTANT_CURVE), 0);
    }
    CAcadRun r12 = ImportAcad(ReadDxfFixture("acad-r12.dxf"));
    ASSERT_EQ(r12.result, 1) << r12.reader->Result().Message();
    EXPECT_EQ(r12.style->GetPatternCount(), 2);
    // Compared through the resource, so the check holds whatever wording the text has.
    EXPECT_EQ(r12.style->GetSize(0)->GetName(), LoadResString(20015));
    EXPECT_EQ(CountKindAll(r12.style.get(), "1", PK_ASSISTANT_CURVE), 2);
}

// Checks the static converters directly in model units, with no drawing, unit or turned y axis
// involved.
TEST(AcadGeometryTest, ArcsCirclesEllipses) {
    CPointList arc;
    // From 350 to 10 degrees the arc has to run 20 degrees through 0, not 340 degrees back. Three
    // points put the middle one at 0 degrees, which the next check relies on.
    CAutoCADDXFReader::ArcToPoints(CPoint(0, 0), 1000, 350.0, 10.0, &arc);
    ASSERT_EQ(arc.GetCount(), 3);
    // The middle at 0 degrees: (r, 0).
    EXPECT_EQ(arc.GetAt(arc.FindIndex(1)), CPoint(1000, 0));
    CPointList circle;
    CAutoCADDXFReader::CircleToPoints(CPoint(10, 10), 5, &circle);
    // The list starts at the centre plus (0, r) and ends at the centre minus (0, r): 10 + 5 = 15
    // and 10 - 5 = 5. Head and tail are opposite points here, not one repeated point.
    EXPECT_EQ(circle.GetHead(), CPoint(10, 15));
    EXPECT_EQ(circle.GetTail(), CPoint(10, 5));
    CPointList ellipse;
    CAutoCADDXFReader::SampleEllipse(CPoint(0, 0), 4000, 0, 0.5, 0.0, 6.28318530718, &ellipse);
    ASSERT_EQ(ellipse.GetCount(), 28);
    EXPECT_EQ(ellipse.GetHead(), CPoint(4000, 0));
    // The half minor axis would be 4000 * 0.0005 = 2 units, too flat to be sampled. The list still
    // holds the 28 points of the call before, so a count of 0 also shows that the converter
    // empties its output first.
    CAutoCADDXFReader::SampleEllipse(CPoint(0, 0), 4000, 0, 0.0005, 0.0, 6.28318530718, &ellipse);
    EXPECT_EQ(ellipse.GetCount(), 0);
    // Huge or non-finite parameters: one turn at most, or nothing.
    CAutoCADDXFReader::SampleEllipse(CPoint(0, 0), 4000, 0, 0.5, 1e9, 2e9, &ellipse);
    EXPECT_LE(ellipse.GetCount(), 30);
    CAutoCADDXFReader::SampleEllipse(CPoint(0, 0), 4000, 0, 0.5, std::nan(""), 1.0, &ellipse);
    EXPECT_EQ(ellipse.GetCount(), 0);
}

// An ellipse keeps the direction of its major axis: one drawn tall comes in
// tall, whole or as an arc, its ends where the drawing put them.
TEST_F(ASTMImportTest, AcadEllipsesKeepTheirMajorAxis) {
    // Largest distance from the origin along each axis. It equals the half axes only because the
    // ellipses here are centred on (0, 0), and the absolute values make the turned y axis
    // irrelevant.
    const auto extent = [](const CPointList& points) {
        int w = 0, h = 0;
        for (const CPoint& p : points) {
            w = std::max(w, std::abs(p.x));
            h = std::max(h, std::abs(p.y));
        }
        return std::pair{w, h};
    };
    // The major axis end 40 mm up the drawing, the minor axis half as long.
    CAutoCADDXFReader whole;
    whole.m_nUnit = 0;
    // Groups 11 and 21 give the end of the major axis relative to the centre, 40 the ratio of
    // minor to major axis, 41 and 42 the start and end parameters in radians. Here 40 mm becomes
    // 4000 units and 40 * 0.5 = 20 mm becomes 2000.
    ASSERT_EQ(whole.ScanBytes(Bytes(Entities("0\nELLIPSE\n10\n0\n20\n0\n11\n0\n21\n40\n40\n0.5\n41\n0\n42\n6.283185307\n"))), 1);
    ASSERT_EQ(whole.m_Ellipses.size(), 1u);
    const auto [w, h] = extent(whole.m_Ellipses[0]);
    // The tolerance of 2 units is there because sampled points are whole numbers and need not fall
    // exactly on the ends of the axes.
    EXPECT_NEAR(w, 2000, 2);
    EXPECT_NEAR(h, 4000, 2);
    // The quarter from the axis end (0, 40) to the minor axis end (-20, 0) of
    // the drawing; the model's y runs the other way.
    CAutoCADDXFReader quarter;
    quarter.m_nUnit = 0;
    // The end parameter is a quarter turn. The minor axis stands 90 degrees counterclockwise from
    // the major one, so from (0, 40) the arc runs to (-20, 0), which is (-2000, 0) in the model.
    ASSERT_EQ(quarter.ScanBytes(Bytes(Entities("0\nELLIPSE\n10\n0\n20\n0\n11\n0\n21\n40\n40\n0.5\n41\n0\n42\n1.570796327\n"))), 1);
    ASSERT_EQ(quarter.m_Ellipses.size(), 1u);
    const CPointList& arc = quarter.m_Ellipses[0];
    // The two ends are looked up in either order, so the test fixes where the arc ends but not the
    // direction in which it is listed.
    std::vector<CPoint> ends{arc.GetHead(), arc.GetTail()};
    for (const CPoint want : {CPoint(0, -4000), CPoint(-2000, 0)}) {
        const bool found = std::any_of(ends.begin(), ends.end(),
                                       [&](CPoint p) { return std::abs(p.x - want.x) <= 2 && std::abs(p.y - want.y) <= 2; });
        EXPECT_TRUE(found) << want.x << "," << want.y;
    }
    // The ends alone would also fit an arc that goes the long way round. Every sample must stay in
    // the one quadrant, left and up, where up means negative y in the model.
    for (const CPoint& p : arc) {
        EXPECT_LE(p.x, 2) << "the quarter lies left of the centre";
        EXPECT_LE(p.y, 2) << "and above it in the drawing";
    }
}

TEST_F(ASTMImportTest, AcadScanEdgeCases) {
    // Each row is a body for the ENTITIES section and the number of entries expected in each list
    // of the reader. Some rows hold two entities of which one is dropped: the arc of equal angles,
    // and the circle of 0.004 mm, whose radius is 0.4 of a unit. The arc of huge angles survives
    // because only their place within a turn counts: 1e12 degrees is 280, so it runs from 280 to
    // 325. A closed spline is expected among the closed lines, not the splines.
    struct {
        const char* what;
        std::string body;
        std::size_t closed, open, arcs, circles, ellipses, splines;
    } cases[] = {
        {"closed by flags 1, 129 and 11; open by 0",
         Box(0, 0, 50, 50, 129) + Box(60, 0, 50, 50, 11) + Box(0, 60, 50, 50, 0), 2, 1, 0, 0, 0, 0},
        {"a vertex's 70 closes nothing",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n1\n0\nVERTEX\n8\n0\n10\n50\n20\n0\n70\n1\n"
         "0\nVERTEX\n8\n0\n10\n50\n20\n50\n70\n1\n0\nSEQEND\n",
         0, 1, 0, 0, 0, 0},
        {"lower-case line", "0\nline\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n", 0, 1, 0, 0, 0, 0},
        {"a table entry named LINE is no LINE", "0\nLTYPE\n2\nLINE\n10\n1\n20\n1\n11\n9\n21\n9\n", 0, 0, 0, 0, 0, 0},
        {"groups in any order, handles and subclass markers among them",
         "0\nLINE\n5\n2F\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n11\n5\n21\n5\n10\n0\n20\n0\n", 0, 1, 0, 0,
         0, 0},
        {"a LINE of two equal points is kept", Line(3, 3, 3, 3), 0, 1, 0, 0, 0, 0},
        {"an arc across 0 and one of equal angles",
         "0\nARC\n10\n0\n20\n0\n40\n10\n50\n350\n51\n10\n0\nARC\n10\n0\n20\n0\n40\n10\n50\n30\n51\n30\n", 0, 0, 1, 0,
         0, 0},
        {"an arc of angles past one turn", "0\nARC\n10\n0\n20\n0\n40\n10\n50\n1e12\n51\n1000000000045\n", 0, 0, 1, 0, 0, 0},
        {"a circle of 0.004 mm", "0\nCIRCLE\n10\n0\n20\n0\n40\n0.004\n0\nCIRCLE\n10\n0\n20\n0\n40\n5\n", 0, 0, 0, 1, 0, 0},
        {"a full ellipse", "0\nELLIPSE\n10\n0\n20\n0\n11\n0\n21\n40\n40\n0.5\n41\n0\n42\n6.283185307\n", 0, 0, 0, 0, 1,
         0},
        {"a spline of control points (74 = 0)",
         "0\nSPLINE\n70\n8\n73\n3\n74\n0\n10\n0\n20\n0\n10\n5\n20\n5\n10\n9\n20\n0\n", 0, 0, 0, 0, 0, 1},
        {"a closed spline (70 = 11)",
         "0\nSPLINE\n70\n11\n73\n3\n74\n0\n10\n0\n20\n0\n10\n5\n20\n5\n10\n9\n20\n0\n", 1, 0, 0, 0, 0, 0},
        {"a fit-point spline with 73 = 0",
         "0\nSPLINE\n70\n8\n73\n0\n74\n3\n11\n0\n21\n0\n11\n5\n21\n5\n11\n9\n21\n0\n", 0, 0, 0, 0, 0, 1},
        {"no control and no fit points", "0\nSPLINE\n70\n8\n73\n0\n74\n0\n10\n0\n20\n0\n", 0, 0, 0, 0, 0, 0},
        {"a spline without 74 has its control points; the LINE after it is its own",
         "0\nSPLINE\n70\n8\n73\n3\n10\n0\n20\n0\n10\n5\n20\n5\n" + Line(1, 1, 9, 9), 0, 1, 0, 0, 0, 1},
        {"a huge vertex count ends with the file",
         "0\nLWPOLYLINE\n90\n2000000000\n70\n0\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n", 0, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAutoCADDXFReader reader;
        reader.m_nUnit = 0;
        // Scanning succeeds even where every list stays empty, as for the LTYPE row. Finding
        // nothing to build from is refused only by the full import.
        ASSERT_EQ(reader.ScanBytes(Bytes(Entities(c.body))), 1) << reader.Result().Message();
        EXPECT_EQ(reader.m_ClosedLines.size(), c.closed);
        EXPECT_EQ(reader.m_OpenLines.size(), c.open);
        EXPECT_EQ(reader.m_Arcs.size(), c.arcs);
        EXPECT_EQ(reader.m_Circles.size(), c.circles);
        EXPECT_EQ(reader.m_Ellipses.size(), c.ellipses);
        EXPECT_EQ(reader.m_Splines.size(), c.splines);
    }
    // Texts: keys name the style, the sizes and the sample size.
    CAutoCADDXFReader texts;
    // A text with a key does two things: its value sets the name or the sample size, and the text
    // itself is still kept, so both are in m_Texts. The sample size also enters the list of sizes,
    // though no other text names a size.
    texts.ScanBytes(Bytes(Entities("0\nTEXT\n10\n0\n20\n0\n1\nSAMPLE SIZE: 38\n0\nMTEXT\n10\n0\n20\n0\n1\nSTYLE NAME: A1\n")));
    EXPECT_EQ(texts.m_strSampleSize, "38");
    EXPECT_EQ(texts.m_SizeNames, std::vector<std::string>{"38"});
    EXPECT_EQ(texts.m_strStyleName, "A1");
    EXPECT_EQ(texts.m_Texts.size(), 2u);
}

// How a polyline's closure and repeated points decide the list it is filed
// in and the points it keeps: a closed one is kept without its closing
// point, whether the drawing repeated its start or not.
TEST_F(ASTMImportTest, AcadPolylineClosureKeepsPoints) {
    using Pts = std::vector<std::pair<double, double>>;
    // The list that should receive the polyline. kNone means neither: after repeated points are
    // dropped, a single point is left and the polyline goes with it.
    enum Filed { kNone, kClosed, kOpen };
    struct {
        const char* what;
        Pts points;
        int flags;
        Filed filed;
        // The points left after dropping neighbours that are equal and a last point equal to the
        // first. An open polyline that returns to its start is filed as closed and loses its last
        // point in the same way.
        Pts kept;
        // Expected m_bLongPolyline. In these rows it is 1 where the polyline is filed as closed,
        // even with two points, and 0 for the open line of two points and for the one that is
        // dropped.
        int longPolyline;
    } cases[] = {
        {"closed, not ending at its start", {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 1, kClosed,
         {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 1},
        {"closed, ending at its start", {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}}, 1, kClosed,
         {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 1},
        {"closed with repeated points", {{0, 0}, {0, 0}, {50, 0}, {50, 50}, {50, 50}, {0, 50}}, 1, kClosed,
         {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 1},
        {"closed of two points", {{0, 0}, {50, 0}}, 1, kClosed, {{0, 0}, {50, 0}}, 1},
        {"closed, there and back", {{0, 0}, {50, 0}, {0, 0}}, 1, kClosed, {{0, 0}, {50, 0}}, 1},
        {"closed of one point twice", {{0, 0}, {0, 0}}, 1, kNone, {}, 0},
        {"open, ending at its start", {{0, 0}, {50, 0}, {50, 50}, {0, 0}}, 0, kClosed,
         {{0, 0}, {50, 0}, {50, 50}}, 1},
        {"open of two points", {{0, 0}, {50, 0}}, 0, kOpen, {{0, 0}, {50, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAutoCADDXFReader reader;
        reader.m_nUnit = 0;
        ASSERT_EQ(reader.ScanBytes(Bytes(Entities(Lw(c.points, c.flags)))), 1) << reader.Result().Message();
        EXPECT_EQ(reader.m_ClosedLines.size(), c.filed == kClosed ? 1u : 0u);
        EXPECT_EQ(reader.m_OpenLines.size(), c.filed == kOpen ? 1u : 0u);
        EXPECT_EQ(reader.m_bLongPolyline, c.longPolyline);
        // Both lists are empty in this case, so taking element 0 of either would be undefined.
        if (c.filed == kNone) continue;
        const CPointList& got = c.filed == kClosed ? reader.m_ClosedLines[0] : reader.m_OpenLines[0];
        std::vector<CPoint> want;
        // The expected points go through the reader's own conversion, so the unit and the turned y
        // axis match: (50, 50) becomes (5000, -5000). What the comparison then checks is which
        // points remain and their order.
        for (const auto& p : c.kept) want.push_back(reader.FileToModel(p.first, p.second));
        EXPECT_EQ(PointListToVector(got), want);
    }
}

// A polyline vertex's bulge (group 42) bends the segment to the next vertex
// into an arc: the arc's middle becomes an arc node between the two ends.
TEST_F(ASTMImportTest, AcadPolylineBulgesStayArcs) {
    // The same shapes from two drawings, one of them R12, must give identical nodes.
    for (const char* file : {"acad-bulge.dxf", "acad-bulge-r12.dxf"}) {
        SCOPED_TRACE(file);
        CAcadRun run = ImportAcad(ReadDxfFixture(file));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "1");
        ASSERT_NE(piece, nullptr);
        CCtrlPointList border;
        BorderIn(piece, 0)->CopyCtrlPoints(&border);
        ASSERT_EQ(border.GetCount(), 5);
        std::vector<CPoint> arcs;
        for (CGPCtrlPoint* c : border)
            if (c->m_nType == CPT_ARC) arcs.push_back(c->m_pPoint->GetPos(0));
        // Only one of the five border points is an arc node. It stands at (100, 200) in the
        // drawing.
        EXPECT_EQ(arcs, std::vector<CPoint>{CPoint(10000, -20000)});
        // The open polyline inside: (20, 20), the quarter arc's middle, (60, 60), (100, 60).
        std::vector<std::pair<int, CPoint>> nodes;
        // GetNextInSize moves pos on before the kind is looked at, so skipping an element with
        // continue cannot stall the loop. The cast below is valid only behind that check of the
        // kind.
        for (POSITION pos = piece->GetFirstInSize(0); pos;) {
            CGPPrimitive* p = piece->GetNextInSize(0, pos);
            if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
            CGDCtrlPointList list;
            static_cast<CGAssistantCurve*>(p)->GetLine()->GetNodes(&list);
            for (CGDCtrlPoint* n : list) nodes.push_back({n->m_nType, n->m_pPoint->GetPos(0)});
        }
        // The arc from (20, 20) to (60, 60) has its centre at (20, 60) and radius 40. Its middle
        // is x = 20 + 28.284 = 48.284 and y = 60 - 28.284 = 31.716, held as 4828 and -3171 with
        // the fraction dropped.
        const std::vector<std::pair<int, CPoint>> want = {{NODE_CORNER, CPoint(2000, -2000)},
                                                          {NODE_ARC, CPoint(4828, -3171)},
                                                          {NODE_CORNER, CPoint(6000, -6000)},
                                                          {NODE_CORNER, CPoint(10000, -6000)}};
        EXPECT_EQ(nodes, want);
    }
    // A bulge that is no number or beyond 1e6 keeps the segment straight.
    for (const char* bulge : {"nan", "1e7", "-1e300"}) {
        SCOPED_TRACE(bulge);
        CAutoCADDXFReader reader;
        reader.m_nUnit = 0;
        const std::string lw = "0\nLWPOLYLINE\n90\n3\n70\n0\n10\n0\n20\n0\n42\n" + std::string(bulge) +
                               "\n10\n50\n20\n0\n10\n50\n20\n50\n";
        // A bad bulge does not refuse the drawing, unlike a bad coordinate, which ends the import
        // with message 46250.
        ASSERT_EQ(reader.ScanBytes(Bytes(Entities(lw))), 1) << reader.Result().Message();
        ASSERT_EQ(reader.m_OpenLines.size(), 1u);
        // Three points are the three vertices; an arc would have added its middle as a fourth.
        EXPECT_EQ(reader.m_OpenLines[0].GetCount(), 3);
    }
}

// Each element goes to the outline it lies in, whatever stands between
// them in the file; a text on an outline's edge is that outline's; what lies
// in none goes to the piece of the rest.
TEST_F(ASTMImportTest, AcadElementsGoToTheOutlineTheyLieIn) {
    auto text = [](double x, double y, const char* what) {
        return "0\nTEXT\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n1\n" + what + "\n";
    };
    // Centre (375, 50) and radius 20 put the arc well inside B, which spans 300 to 450 by 0 to
    // 100.
    const std::string arcInB = "0\nARC\n8\n0\n10\n375\n20\n50\n40\n20\n50\n0\n51\n90\n";
    // Elements are mixed on purpose: some stand before their outline, some after it, and some
    // after a different one. The two lines from (0, 300) lie in no outline.
    const std::string body = Line(320, 20, 420, 20) + text(20, 50, "in A") + Box(0, 0, 200, 100) + arcInB +
                             Line(0, 300, 100, 300) + Box(300, 0, 150, 100) + Line(0, 300, 0, 400) + Line(20, 20, 180, 20) +
                             Box(500, 0, 120, 100) + text(300, 50, "on B's edge") + Line(320, 80, 420, 80);
    CAcadRun run = ImportAcad(Entities(body));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    ASSERT_EQ(run.style->GetPatternCount(), 4);
    const int size = run.style->GetBaseSizeIndex();
    // Pieces are numbered from the largest outline down: A is 200 x 100, B 150 x 100 and C 120 x
    // 100. B has two lines and the arc, C stays empty, and piece 4 holds the two lines outside,
    // which stay two curves although they share an end.
    struct {
        const char* piece;
        int curves, texts;
    } want[] = {{"1", 1, 1}, {"2", 3, 1}, {"3", 0, 0}, {"4", 2, 0}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.piece);
        CGPattern* piece = PieceNamed(run.style.get(), w.piece);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(CountKind(piece, size, PK_ASSISTANT_CURVE), w.curves);
        EXPECT_EQ(CountKind(piece, size, PK_TEXT), w.texts);
    }
}

TEST_F(ASTMImportTest, AcadPiecesTable) {
    // A closed contour this small does not count as an outline. Inside a larger one it becomes a
    // curve of that piece, and alone it still gives one piece, with the square as its only curve.
    const std::string square15 = Box(100, 100, 15, 15);
    // The chain rows differ by one unit: gaps of 0.04 mm are 4 units and join into one outline
    // with no curves left over, while gaps of 0.05 mm are 5 units and leave four separate curves.
    // Plain LINEs stay four curves even where their ends meet exactly.
    struct {
        const char* what;
        std::string body;
        int unit;
        int pieces;
        int curvesInFirst;
    } cases[] = {
        {"a rectangle with a line", Box(0, 0, 500, 300) + Line(10, 10, 400, 10), 0, 1, 1},
        {"two outlines", Box(0, 0, 100, 100) + Box(300, 0, 200, 200), 0, 2, 0},
        {"a 15 mm square inside", Box(0, 0, 500, 300) + square15, 0, 1, 1},
        {"a 15 mm square alone", square15, 0, 1, 1},
        {"chains meeting within 4 units",
         Lw({{0, 0}, {50, 0}, {100, 0}}, 0) + Lw({{100.04, 0}, {100, 50}, {100, 100}}, 0) +
             Lw({{100, 100.04}, {50, 100}, {0, 100}}, 0) + Lw({{0, 100.04}, {0, 50}, {0, 0.04}}, 0),
         0, 1, 0},
        {"chains 5 units apart", Lw({{0, 0}, {50, 0}, {100, 0}}, 0) + Lw({{100.05, 0}, {100, 50}, {100, 100}}, 0) +
                                     Lw({{100, 100.05}, {50, 100}, {0, 100}}, 0) + Lw({{0, 100.05}, {0, 50}, {0, 0.05}}, 0),
         0, 1, 4},
        {"only LINEs forming a square", Line(0, 0, 100, 0) + Line(100, 0, 100, 100) + Line(100, 100, 0, 100) + Line(0, 100, 0, 0),
         0, 1, 4},
        {"inch units", Box(0, 0, 2, 2), 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAcadRun run = ImportAcad(Entities(c.body), c.unit);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_EQ(run.style->GetPatternCount(), c.pieces);
        EXPECT_EQ(CountKindAll(run.style.get(), "1", PK_ASSISTANT_CURVE), c.curvesInFirst);
    }
    // The larger outline is piece 1; inch: (2, 2) is (5080, -5080).
    CAcadRun two = ImportAcad(Entities(Box(0, 0, 100, 100) + Box(300, 0, 200, 200)));
    EXPECT_EQ(BorderPoints(PieceNamed(two.style.get(), "1"), 0).size(), 4u);
    // 200 mm is 20000 units, and the extent counts both edge columns, hence 20001. Piece 1 is thus
    // the second box of the drawing, so size decides the numbering and not the order in the file.
    EXPECT_EQ(PointListExtent(VectorToPointList(BorderPoints(PieceNamed(two.style.get(), "1"), 0))).Width(), 20001);
    CAcadRun inch = ImportAcad(Entities(Box(0, 0, 2, 2)), 2);
    // 2 inches * 25.4 * 100 units = 5080, with y negated. The reader keeps its scale after the
    // import.
    EXPECT_EQ(inch.reader->FileToModel(2, 2), CPoint(5080, -5080));
}

TEST_F(ASTMImportTest, AcadRefusals) {
    // Each row names the message a refusal must carry: 46293 for a binary file, 46294 where
    // nothing is large enough to make a piece, 46250 for a coordinate that cannot be used. 1e300
    // is a finite number but is refused just like nan.
    struct {
        const char* what;
        std::string text;
        UINT id;
    } cases[] = {
        {"binary", "AutoCAD Binary DXF\r\n\x1a", 46293},
        {"no geometry", Entities("0\nTEXT\n10\n0\n20\n0\n1\nHELLO\n"), 46294},
        {"under 10 mm", Entities(Line(0, 0, 5, 5)), 46294},
        {"a small closed contour only", Entities(Box(0, 0, 5, 5)), 46294},
        {"a coordinate that is no number", Entities(Line(0, 0, 1e300, 5)), 46250},
        {"nan", Entities("0\nLINE\n10\nnan\n20\n0\n11\n5\n21\n5\n"), 46250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAcadRun run = ImportAcad(c.text);
        EXPECT_EQ(run.result, 0);
        // A refusal must not hand on a half-built style.
        EXPECT_EQ(run.style, nullptr);
        EXPECT_EQ(run.reader->Result().messageId, c.id);
    }
    // A drawing without a piece names the layers it read.
    CAcadRun small = ImportAcad(Entities(Line(0, 0, 5, 5) + "0\nCIRCLE\n8\nHoles\n10\n0\n20\n0\n40\n1\n"));
    EXPECT_EQ(small.reader->Result().messageId, 46294u);
    EXPECT_EQ(small.reader->Result().detail, FormatResString(46205, {"0, Holes"}));
    CAutoCADDXFReader reader;
    // A path that cannot be opened is reported through the same Result() as a bad drawing.
    EXPECT_EQ(reader.Import("/no/such/drawing.dxf"), 0);
    EXPECT_EQ(reader.Result().messageId, 20338u);
}

TEST_F(ASTMImportTest, AcadHostileBytesNeverCrash) {
    for (const char* file : {"acad-r2013.dxf", "acad-r12.dxf"}) {
        SCOPED_TRACE(file);
        const std::string text = ReadDxfFixture(file);
        const CDamagePlan plan = PlanDxfDamage(text);
        // A drawing cut short may still be read or may be refused, and both are accepted. What
        // must hold is that a style exists exactly when the result is 1.
        for (std::size_t n : plan.cuts) {
            CAcadRun run = ImportAcad(text.substr(0, n));
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
        // Damage in the middle of the text keeps its length and so reaches states of the parser
        // that a cut does not.
        for (std::size_t i : plan.flips) {
            CAcadRun run = ImportAcad(FlippedAt(text, i));
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
    }
}

TEST_F(ASTMImportTest, AcadImportSavesAndReadsBackByteIdentical) {
    for (const char* file : {"acad-r2013.dxf", "acad-r12.dxf"}) {
        SCOPED_TRACE(file);
        CAcadRun run = ImportAcad(ReadDxfFixture(file));
        ASSERT_EQ(run.result, 1);
        // Write, read and write again: equal bytes show that the style survives the round trip in
        // everything the file stores. Both writes must use the same second argument to be
        // comparable.
        const std::vector<BYTE> written = WriteStyleBytes(*run.style, 1);
        CReadResult read;
        std::unique_ptr<CGStyle> back(ReadStyleBytes(written, &read));
        ASSERT_NE(back, nullptr) << read.Message();
        EXPECT_EQ(WriteStyleBytes(*back, 1), written);
    }
}

// A closed round outline of `points` points 3 mm apart with `lines`
// horizontal lines inside it.
static std::string RingWithLines(int points, int lines) {
    // The radius follows from a circumference of 3 mm for each point: 100 points give about 47.7
    // mm, 10,000 about 4775 mm. More points make the ring larger, not denser, so neighbours stay
    // distinct after rounding.
    const double radius = points * 3.0 / (2.0 * 3.14159265358979);
    std::vector<std::pair<double, double>> outline;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / points;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    std::string body = Lw(outline, 1);
    for (int l = 0; l < lines; ++l) {
        // Heights run from -radius/2 to just below radius/2, and each line reaches radius/4 to
        // either side. The farthest end is about 0.56 of the radius from the centre, so every line
        // lies inside the ring.
        const double y = -radius / 2 + radius * l / lines;
        body += Line(-radius / 4, y, radius / 4, y);
    }
    return body;
}

// The import stays linear in a piece's points: an outline of 100, 1,000 and
// 10,000 points 3 mm apart with 20 lines and a text inside; the searches
// counted (the model's, and each inside test's walk of the outline) grow at
// most 12x for 10x points, and the outline keeps every point.
TEST_F(ASTMImportTest, AcadImportWorkIsLinearInPoints) {
    const auto count = [](int points) -> long long {
        SCOPED_TRACE(points);
        std::string body = RingWithLines(points, 20);
        body += "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\nA\n";
        // Has to be alive while the import runs, so it is a named object that lasts to the end of
        // the lambda.
        const CCountedSearches counting;
        // WalkedSteps is a running total shared by the whole process, so only the difference
        // across the import is meaningful.
        const long long before = CGElementList::WalkedSteps();
        CAcadRun run = ImportAcad(Entities(body));
        const long long steps = CGElementList::WalkedSteps() - before;
        EXPECT_EQ(run.result, 1) << run.reader->Result().Message();
        // Stops before the style is used. The failure has already been recorded by the check
        // above.
        if (!run.style) return -1;
        CGPattern* piece = run.style->GetFirstPattern();
        EXPECT_EQ(piece ? BorderPoints(piece, 0).size() : 0u, static_cast<std::size_t>(points));
        EXPECT_EQ(piece ? CountKind(piece, 0, PK_ASSISTANT_CURVE) : 0, 20);
        return steps;
    };
    long long steps[3];
    const int points[3] = {100, 1000, 10000};
    for (int k = 0; k < 3; ++k) steps[k] = count(points[k]);
    // Without this, counts of 0 would satisfy both limits below and the test would prove nothing.
    EXPECT_GT(steps[0], 0) << "no search was counted";
    // Linear work grows 10 times for 10 times the points and passes with some room; quadratic work
    // would grow about 100 times.
    EXPECT_LE(steps[1], 12 * steps[0]) << steps[0] << " -> " << steps[1];
    EXPECT_LE(steps[2], 12 * steps[1]) << steps[1] << " -> " << steps[2];
}

// An element inside a long outline costs its own points and the outline edges
// near them, not a walk of the whole outline for each point: at 10,000 and
// 40,000 outline points, 200 lines cost about what 20 do plus a small budget
// per line (a walk of the outline per point test cost 20,000 and 80,000 a line).
TEST_F(ASTMImportTest, AcadInsideTestsDoNotWalkTheOutlinePerElement) {
    const auto count = [](int points, int lines) -> long long {
        SCOPED_TRACE(testing::Message() << points << " points, " << lines << " lines");
        const std::string body = RingWithLines(points, lines);
        const CCountedSearches counting;
        const long long before = CGElementList::WalkedSteps();
        CAcadRun run = ImportAcad(Entities(body));
        const long long steps = CGElementList::WalkedSteps() - before;
        EXPECT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = run.style ? run.style->GetFirstPattern() : nullptr;
        // All lines must arrive in the piece, otherwise a low count could come from elements that
        // were lost.
        EXPECT_EQ(piece ? CountKind(piece, 0, PK_ASSISTANT_CURVE) : 0, lines);
        return steps;
    };
    for (const int points : {10000, 40000}) {
        // The two runs share the same outline, so the subtraction removes its own cost and leaves
        // that of the 180 additional lines.
        const long long few = count(points, 20), many = count(points, 200);
        // 2000 steps for each of the 180 lines, 360,000 in all. The budget is the same for both
        // outlines, so a cost per line that grows with the outline exceeds it.
        EXPECT_LE(many - few, 180LL * 2000) << points << " points: " << few << " -> " << many;
    }
}

// The largest style the AutoCAD import admits (256 sizes named by "SIZE:"
// texts, squares of 100 mm as pieces, at the design file reader's cell
// limit) saves and opens again; one piece more is refused with the reader's
// own text and no style is handed on.
TEST_F(ASTMImportTest, AcadImportStopsAtTheDesignFileCellLimit) {
    const int sizes = 256;
    std::string names;
    // One text for each size, S0 to S255, placed at negative coordinates where no square of the
    // pieces reaches.
    for (int s = 0; s < sizes; ++s)
        names += "0\nTEXT\n8\n0\n10\n-500\n20\n" + std::to_string(-500 - 10 * s) + "\n40\n5\n1\nSIZE: S" +
                 std::to_string(s) + "\n";
    auto import = [&](int pieces) {
        std::string body = names;
        // Fifty squares to a row, 150 mm apart, which leaves gaps of 50 mm so that they neither
        // touch nor contain each other. Square 50, for example, starts the second row at (0, 150).
        for (int i = 0; i < pieces; ++i) body += Box((i % 50) * 150.0, (i / 50) * 150.0, 100, 100);
        return ImportAcad(Entities(body));
    };
    CAcadRun one = import(1), two = import(2);
    ASSERT_EQ(one.result, 1) << one.reader->Result().Message();
    ASSERT_EQ(two.result, 1) << two.reader->Result().Message();
    ASSERT_EQ(one.style->GetSizeCount(), sizes);
    // Cells grow by a fixed amount for each piece. Two small imports give that amount by
    // subtraction, and taking it off the first leaves the part that does not depend on the pieces.
    const unsigned long long perPiece = StyleReadCells(*two.style) - StyleReadCells(*one.style);
    const unsigned long long fixed = StyleReadCells(*one.style) - perPiece;
    // Guards the division that follows.
    ASSERT_GT(perPiece, 0u);
    // The limit covers all sizes together, so it is divided by the number of sizes first. Rounding
    // down then gives the last count that fits: with 215 cells for a size, 10 fixed and 20 for
    // each piece, 205 / 20 gives 10 pieces.
    const int most = static_cast<int>((kMaxReadCells / sizes - fixed) / perPiece);
    // The largest style has to lie beyond the two samples it was computed from.
    ASSERT_GT(most, 2);

    CAcadRun largest = import(most);
    ASSERT_EQ(largest.result, 1) << largest.reader->Result().Message();
    // Zero means that no limit is passed, so the computed count is confirmed by the reader's own
    // rule before the style is written.
    EXPECT_EQ(StyleReadLimitPassed(*largest.style), 0u);
    const std::vector<BYTE> bytes = WriteStyleBytes(*largest.style, 1);
    CReadResult read;
    std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &read);
    ASSERT_TRUE(again) << read.Message();
    EXPECT_EQ(again->GetPatternListCount(), largest.style->GetPatternListCount());
    EXPECT_EQ(again->GetSizeCount(), sizes);

    // A single piece more has to tip it over. Together with the import above this pins the limit
    // exactly, so a check that is too strict fails there and one that is too loose fails here.
    CAcadRun past = import(most + 1);
    EXPECT_EQ(past.result, 0);
    EXPECT_FALSE(past.style);
    ExpectRefusedAsLargerThanAStyle(past.reader->Result(), sizes);
}
