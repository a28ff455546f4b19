// The TIIP import over the hand-made fixtures and small inline files: the
// comment convention, the line reader, blocks into pieces with every entity
// code, the merge of the per-size blocks, notch angles, grading points,
// refusals with their lines, hostile bytes, and a style that saves and reads
// back byte-identical.
#include "ASTMImportFixtures.h"
#include "common/DamageSweep.h"
#include "common/SyntheticTIIP.h"

#include "exchange/ASTMReaderLists.h"
#include "exchange/DXFLineSource.h"
#include "exchange/TIIPReader.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GElementList.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/PieceLocalMarks.h"
#include "geometry/PolylineIntersect.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct CTIIPRun {
    std::unique_ptr<CTIIPReader> reader;
    std::unique_ptr<CGStyle> style;
    int result = 0;
};

CTIIPRun ImportTIIP(const std::string& text, const std::string& scale = "1.0", int readTexts = 1) {
    CTIIPRun run;
    run.reader = std::make_unique<CTIIPReader>();
    run.reader->m_strScale = scale;
    run.reader->m_bReadTexts = readTexts;
    run.result = run.reader->ImportBytes(Bytes(text));
    run.style = run.reader->TakeStyle();
    return run;
}

std::string Vertex(double x, double y, const std::string& comment, const std::string& extra = "") {
    std::ostringstream s;
    s << "0\nVERTEX\n999\n" << comment << "\n10\n" << x << "\n20\n" << y << "\n" << extra;
    return s.str();
}

// A border polyline through the points (file units), all with one comment.
std::string Border(const std::vector<std::pair<double, double>>& points, const std::string& comment,
                   const std::string& code = "1") {
    std::string out = "0\nPOLYLINE\n999\n" + code + "\n8\n1\n66\n1\n70\n1\n";
    for (const auto& p : points) out += Vertex(p.first, p.second, comment);
    return out + "0\nSEQEND\n";
}

std::string Block(const std::string& piece, const std::string& size, const std::string& body) {
    std::string out = "0\nBLOCK\n2\n" + piece + "\n0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nPIECE NAME: " + piece + "\n";
    if (!size.empty()) out += "0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nSIZE: " + size + "\n";
    return out + body + "0\nENDBLK\n";
}

std::string File(const std::string& blocks, const std::string& header = "") {
    std::string out = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    if (!header.empty()) out += "0\nSECTION\n2\nENTITIES\n" + header + "0\nENDSEC\n";
    return out + "0\nEOF\n";
}

std::string HeaderText(const std::string& text) { return "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\n" + text + "\n"; }

std::vector<CGPPrimitive*> OfKindIn(CGPattern* piece, int size, int kind) {
    std::vector<CGPPrimitive*> out;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        if (p->GetKind() == kind) out.push_back(p);
    }
    return out;
}

std::vector<int> GradingFlags(CGPattern* piece, int size) {
    std::vector<int> out;
    CCtrlPointList list;
    BorderIn(piece, size)->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* c : list) out.push_back(c->m_bGrading);
    return out;
}

std::vector<CGDCtrlPoint*> CurveNodes(CGPPrimitive* p) {
    CGDCtrlPointList list;
    static_cast<CGAssistantCurve*>(p)->GetLine()->GetNodes(&list);
    return ListToVector(list);
}

}  // namespace

TEST(TIIPCommentTest, FieldsAndRest) {
    struct {
        const char* text;
        int a, b, c, rest;
    } cases[] = {{"1", 1, 0, 0, 0},        {"1,2", 1, 2, 0, 0},     {"0,2,1,7", 0, 2, 1, 1},
                 {"0,2,1,", 0, 2, 1, 0},   {"  0,1,0,3  ", 0, 1, 0, 1}, {"", 0, 0, 0, 0},
                 {",,1", 0, 0, 1, 0},      {"x,2", 0, 2, 0, 0},     {"10,0,0,1", 10, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CTIIPComment got = CTIIPReader::ParseComment(c.text);
        EXPECT_EQ(got.a, c.a);
        EXPECT_EQ(got.b, c.b);
        EXPECT_EQ(got.c, c.c);
        EXPECT_EQ(got.rest, c.rest);
    }
    EXPECT_EQ(CTIIPReader::LineTypeOfCode(1), 2);
    EXPECT_EQ(CTIIPReader::LineTypeOfCode(2), 1);
    EXPECT_EQ(CTIIPReader::LineTypeOfCode(3), 3);
    EXPECT_EQ(CTIIPReader::LineTypeOfCode(0), 0);
    EXPECT_EQ(CTIIPReader::LineTypeOfCode(7), 0);
}

TEST(TIIPLineTest, LineEndsStopByteAndLongLines) {
    const std::string text = "0\r\nBLOCK\rA\n\n\nB" + std::string(1, '\xFF') + "C" + std::string(2000, 'x');
    const std::vector<BYTE> bytes(text.begin(), text.end());
    CDXFLineSource src(bytes, CTIIPReader::kLineLength, 0xFF);
    std::vector<std::string> lines;
    std::string line;
    while (src.ReadLine(&line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "BLOCK");
    EXPECT_EQ(lines[2], "A");
    EXPECT_EQ(lines[3], "B");
    EXPECT_EQ(lines[4].size(), 1023u);
    EXPECT_EQ(lines[4][0], 'C');
    EXPECT_EQ(lines[5].size(), 978u);
}

TEST_F(ASTMImportTest, TIIPFixturesReadTheSameInEveryOrderAndLineEnd) {
    struct {
        const char* file;
        int sample;
        const char* name;
    } files[] = {{"tiip-two-pieces.dxf", 1, "JACKET"}, {"tiip-interleaved.dxf", 0, ""}};
    for (const auto& f : files)
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(f.file) + (eol[0] == '\r' ? (eol[1] ? " CRLF" : " CR") : " LF"));
            CTIIPRun run = ImportTIIP(WithLineEnds(ReadDxfFixture(f.file), eol));
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            CGStyle* style = run.style.get();
            EXPECT_EQ(style->GetStyleName(), f.name);
            ASSERT_EQ(style->GetSizeCount(), 3);
            EXPECT_EQ(style->GetSize(0)->GetName(), "S");
            EXPECT_EQ(style->GetSize(2)->GetName(), "L");
            EXPECT_EQ(style->GetBaseSizeIndex(), f.sample);
            EXPECT_EQ(style->GetSize(f.sample)->GetColor(), RGB(0, 0, 0));
            EXPECT_EQ(style->GetPatternCount(), 2);
            CGPattern* front = PieceNamed(style, "FRONT");
            CGPattern* back = PieceNamed(style, "BACK");
            ASSERT_NE(front, nullptr);
            ASSERT_NE(back, nullptr);
            // One border per size, the sample's, carrying every size's corners.
            const double k[3] = {1.0, 1.1, 1.2};
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(s);
                EXPECT_EQ(CountKind(front, s, PK_BORDER), 1);
                EXPECT_EQ(BorderIn(front, s), BorderIn(front, f.sample));
                const std::vector<CPoint> pts = BorderPoints(front, s);
                ASSERT_EQ(pts.size(), 5u);
                auto at = [&](double x, double y, double scale) {
                    return CPoint(static_cast<int>(x * scale * 100), static_cast<int>(-y * scale * 100));
                };
                const double ks = k[s], kb = k[f.sample];
                // a, e, d, c, b: read counter-clockwise in the file, stored the
                // other way round; a, c and e are grading points and follow the
                // size, b and d keep the sample's position.
                EXPECT_EQ(pts[0], at(0, 0, ks));
                EXPECT_EQ(pts[1], at(0, 150, ks));
                EXPECT_EQ(pts[2], at(50, 170, kb));
                EXPECT_EQ(pts[3], at(100, 150, ks));
                EXPECT_EQ(pts[4], at(100, 0, kb));
                EXPECT_EQ(GradingFlags(front, s), (std::vector<int>{1, 1, 0, 1, 0}));
                // The back's corners, without grading points, pair as corners.
                const std::vector<CPoint> bp = BorderPoints(back, s);
                ASSERT_EQ(bp.size(), 4u);
                EXPECT_EQ(bp[2], at(90, 120, ks));
                EXPECT_EQ(GradingFlags(back, s), (std::vector<int>{1, 1, 1, 1}));
                EXPECT_EQ(CountKind(front, s, PK_NOTCH), 1);
                EXPECT_EQ(CountKind(back, s, PK_NOTCH), 1);
                EXPECT_EQ(CountKind(front, s, PK_GRAIN_LINE), 1);
                EXPECT_EQ(CountKind(front, s, PK_DRILL_HOLE), 1);
            }
            CGPCurve* border = BorderIn(front, f.sample);
            CPointList polyline;
            border->GetPolyline(f.sample, &polyline);
            EXPECT_FALSE(IsClockwise(polyline));
            CCtrlPointList cps;
            border->CopyCtrlPoints(&cps);
            EXPECT_EQ(cps.GetAt(cps.FindIndex(2))->m_nType, CPT_CURVE);
            EXPECT_EQ(cps.GetAt(cps.FindIndex(4))->m_nType, CPT_STRAIGHT);
            // The notch of b: a depth given (38), width 0.3 file units.
            auto* notch = static_cast<CGNotch*>(OfKindIn(front, f.sample, PK_NOTCH)[0]);
            const CNotchAttributes na = notch->GetNotchAttributes();
            EXPECT_EQ(na.type, 2);
            EXPECT_EQ(na.width, 30);
            EXPECT_EQ(na.output, 0);
            EXPECT_NE(na.angle, 90.0);
            // The back's notch on the repeated closing vertex sits on the first
            // node, with the half-unit width of a zero width and type 4.
            auto* backNotch = static_cast<CGNotch*>(OfKindIn(back, f.sample, PK_NOTCH)[0]);
            CNotchPlacement placement;
            backNotch->GetPlacement(&placement);
            CCtrlPointList backCps;
            BorderIn(back, f.sample)->CopyCtrlPoints(&backCps);
            EXPECT_EQ(placement.pointA, backCps.GetHead()->m_pPoint);
            EXPECT_EQ(backNotch->GetNotchAttributes().type, 4);
            EXPECT_EQ(backNotch->GetNotchAttributes().width, 50);
            // The symmetry axis lies on a and e.
            EXPECT_TRUE(front->HasSymmetryAxis());
            // Assistant curves: the open polyline (ends graded, line type 2),
            // the closed square (four nodes), two LINE curves (10 without a
            // rest: not graded; with one: graded); code 7 builds nothing.
            const std::vector<CGPPrimitive*> curves = OfKindIn(front, f.sample, PK_ASSISTANT_CURVE);
            ASSERT_EQ(curves.size(), 4u);
            int open = 0, closed = 0, lines = 0, gradedLines = 0;
            for (CGPPrimitive* c : curves) {
                const std::vector<CGDCtrlPoint*> nodes = CurveNodes(c);
                CGDPLine* line = static_cast<CGAssistantCurve*>(c)->GetLine();
                if (nodes.size() == 3) {
                    ++open;
                    EXPECT_EQ(line->GetLineType(), 2);
                    EXPECT_TRUE(nodes.front()->m_nGrading && nodes.back()->m_nGrading);
                    EXPECT_FALSE(line->IsClosed());
                } else if (nodes.size() == 4) {
                    ++closed;
                    EXPECT_TRUE(line->IsClosed());
                } else if (nodes.size() == 2) {
                    ++lines;
                    gradedLines += nodes[0]->m_nGrading;
                }
            }
            EXPECT_EQ(open, 1);
            EXPECT_EQ(closed, 1);
            EXPECT_EQ(lines, 2);
            EXPECT_EQ(gradedLines, 1);
            // The BACK's code-5 LINE: a two-node curve with graded nodes.
            ASSERT_EQ(CountKind(back, f.sample, PK_ASSISTANT_CURVE), 1);
            // Texts and fabric records.
            const std::vector<CGPPrimitive*> texts = OfKindIn(front, f.sample, PK_TEXT);
            ASSERT_EQ(texts.size(), 1u);
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> shown;
            LOGFONT font{};
            static_cast<CGPatternText*>(texts[0])->GetTextAttributes(&anchor, &shown, &font);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0], " POCKET");
            EXPECT_EQ(font.lfHeight, 500);
            const CGPieceFabricList& fabrics = front->GetFabrics();
            ASSERT_EQ(fabrics.GetCount(), 2);
            EXPECT_EQ(fabrics.GetHead().m_strName, " SHELL");
            EXPECT_EQ(fabrics.GetHead().m_counts.GetAt(0), 2);
            EXPECT_EQ(fabrics.GetTail().m_counts.GetAt(2), 1);
        }
}

TEST_F(ASTMImportTest, TIIPSizesScaleAndHeaderTexts) {
    const std::string square = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    // M and m are one size; the sample size is the header's; a header size
    // that is not among the blocks leaves size 0.
    {
        CTIIPRun run = ImportTIIP(File(Block("A", "M", square) + Block("A", "m", square),
                                       HeaderText("SAMPLE SIZE: x") + HeaderText("UNITS: ENGLISH")));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_EQ(run.style->GetSizeCount(), 1);
        EXPECT_EQ(run.style->GetBaseSizeIndex(), 0);
        EXPECT_DOUBLE_EQ(run.reader->Factor(), 2540.0);
    }
    struct {
        const char* scale;
        const char* units;
        double factor;
    } scales[] = {{"1.0", "METRIC", 100.0},  {"1.0", "ENGLISH", 2540.0}, {"10.0", "ENGLISH", 1000.0},
                  {"1/25.4", "", 100.0 / 25.4}, {" 25.4 ", "", 2540.0}};
    for (const auto& c : scales) {
        SCOPED_TRACE(c.scale);
        CTIIPRun run = ImportTIIP(File(Block("A", "M", square), HeaderText(std::string("UNITS: ") + c.units)), c.scale);
        ASSERT_EQ(run.result, 1);
        EXPECT_DOUBLE_EQ(run.reader->Factor(), c.factor);
    }
    // 23 sizes: the 23rd is red, the base black whatever its index.
    std::string blocks;
    for (int i = 0; i < 23; ++i) blocks += Block("A", "S" + std::to_string(i), square);
    CTIIPRun many = ImportTIIP(File(blocks, HeaderText("SIZE: S3")));
    ASSERT_EQ(many.result, 1);
    ASSERT_EQ(many.style->GetSizeCount(), 23);
    EXPECT_EQ(many.style->GetSize(22)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(many.style->GetSize(3)->GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(many.style->GetSize(1)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(many.style->GetSize(2)->GetColor(), RGB(0, 0, 255));
    // Blocks with names but no size give one size named as the base size.
    CTIIPRun unsized = ImportTIIP(File(Block("A", "", square) + Block("B", "", square)));
    ASSERT_EQ(unsized.result, 1);
    ASSERT_EQ(unsized.style->GetSizeCount(), 1);
    EXPECT_EQ(unsized.style->GetSize(0)->GetName(), LoadResString(20015));
    EXPECT_EQ(unsized.style->GetPatternCount(), 2);
}

TEST_F(ASTMImportTest, TIIPBlocksFindTheirPieces) {
    const std::string square = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> blocks;  // piece, size
        int pieces;
    } cases[] = {
        {"sizes in order", {{"F", "S"}, {"F", "M"}, {"F", "L"}}, 1},
        {"interleaved", {{"F", "S"}, {"B", "S"}, {"F", "M"}, {"B", "M"}}, 2},
        {"a second group", {{"F", "S"}, {"F", "M"}, {"F", "S"}, {"F", "M"}}, 2},
        {"a size that matches none", {{"F", "S"}, {"F", "M"}, {"G", "?"}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string blocks;
        for (const auto& b : c.blocks) blocks += Block(b.first, b.second, square);
        CTIIPRun run = ImportTIIP(File(blocks));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_EQ(run.style->GetPatternCount(), c.pieces);
    }
    // A block without names or sizes at the end: never read past the lists.
    CTIIPRun run = ImportTIIP(File(Block("F", "S", square) + Block("F", "M", square) + "0\nBLOCK\n" + square +
                                   "0\nENDBLK\n"));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    EXPECT_NE(PieceNamed(run.style.get(), "3"), nullptr);
}

TEST_F(ASTMImportTest, TIIPSizeMergeTable) {
    // Size S is the sample; M's border differs as the case says (points in
    // the stored order: read counter-clockwise, kept the other way). Grading
    // points at four corners in both pair them; the fifth point of the
    // sample keeps its own position in M.
    const std::string gradedS = "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0,3") + Vertex(5, 0, "0,2,0") +
                                Vertex(10, 0, "0,1,0,3") + Vertex(10, 10, "0,1,0,3") + Vertex(0, 10, "0,1,0,3") +
                                "0\nSEQEND\n";
    struct {
        const char* what;
        std::string s, m;
        bool merged;
        std::vector<CPoint> mPositions;  // the sample border's points in size M
    } cases[] = {
        {"grading points at the same corners", gradedS, Border({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "0,1,0,3"), true,
         {CPoint(0, 0), CPoint(0, -2000), CPoint(2000, -2000), CPoint(2000, 0), CPoint(500, 0)}},
        {"corners, different curve points",
         "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") + Vertex(5, -1, "0,2,0") + Vertex(10, 0, "0,1,0") +
             Vertex(10, 10, "0,1,0") + Vertex(0, 10, "0,1,0") + "0\nSEQEND\n",
         Border({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "0,1,0"), true,
         {CPoint(0, 0), CPoint(0, -2000), CPoint(2000, -2000), CPoint(2000, 0), CPoint(500, 100)}},
        {"same count, nothing matches",
         "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,2,0") + Vertex(10, 0, "0,2,0") + Vertex(10, 10, "0,2,0") +
             "0\nSEQEND\n",
         "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") + Vertex(20, 0, "0,2,0") + Vertex(20, 20, "0,2,0") +
             "0\nSEQEND\n",
         true, {CPoint(0, 0), CPoint(2000, -2000), CPoint(2000, 0)}},
        {"different counts, no marks",
         "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,2,0") + Vertex(10, 0, "0,2,0") + Vertex(10, 10, "0,2,0") +
             "0\nSEQEND\n",
         Border({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "0,2,0"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string grain = "0\nLINE\n999\n3\n10\n1\n20\n1\n11\n1\n21\n5\n";
        CTIIPRun run = ImportTIIP(File(Block("F", "S", c.s + grain) + Block("F", "M", c.m)));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "F");
        ASSERT_NE(piece, nullptr);
        if (c.merged) {
            EXPECT_EQ(BorderIn(piece, 1), BorderIn(piece, 0));
            EXPECT_EQ(BorderPoints(piece, 1), c.mPositions);
            // A grain line only in the sample: M shows it at its sample place.
            EXPECT_EQ(CountKind(piece, 1, PK_GRAIN_LINE), 1);
        } else {
            EXPECT_NE(BorderIn(piece, 1), BorderIn(piece, 0));
            EXPECT_EQ(BorderPoints(piece, 1).size(), 4u);
        }
    }
    // A piece only in the sample size shows its elements in every size.
    CTIIPRun alone = ImportTIIP(File(Block("F", "S", Border({{0, 0}, {10, 0}, {10, 10}}, "0,1,0")) +
                                     Block("G", "M", Border({{0, 0}, {10, 0}, {10, 10}}, "0,1,0"))));
    ASSERT_EQ(alone.result, 1);
    CGPattern* f = PieceNamed(alone.style.get(), "F");
    EXPECT_EQ(BorderIn(f, 1), BorderIn(f, 0));
    // A size with a grain line where the sample has none lends it to the sample.
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    CTIIPRun lent = ImportTIIP(File(Block("F", "S", sq) + Block("F", "M", sq + "0\nLINE\n999\n3\n10\n2\n20\n2\n11\n2\n21\n8\n")));
    ASSERT_EQ(lent.result, 1);
    CGPattern* g = PieceNamed(lent.style.get(), "F");
    // The sample's default grain line was made from its outline; M's own
    // grain line replaces it in M.
    EXPECT_EQ(CountKind(g, 1, PK_GRAIN_LINE), 1);
}

// Size blocks are built with one size's room and merged from it (a text a
// block shows made in its piece and size at once); a file whose borders,
// lines or drill holes do not pair is read with every size's room again. Either
// way the style is the one the reading with every block in every size gives,
// byte for byte, with no point of a merged-away line left: the sample last,
// in the middle or first, grain lines read or made, notches, inner lines,
// drill holes, and the blocks the merge cannot take.
TEST_F(ASTMImportTest, TIIPOneSlotSizeBlocksGiveTheStyleOfWholeBlocks) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    const std::string big = Border({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "0,1,0");
    const std::string grain = "0\nLINE\n999\n3\n10\n2\n20\n2\n11\n2\n21\n8\n";
    // A border of side k with a notch half-way along its first side.
    auto notched = [](double k) {
        return "0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n" + Vertex(0, 0, "0,1,0") +
               Vertex(k / 2, 0, "0,2,1", "39\n0.5\n50\n90\n") + Vertex(k, 0, "0,1,0") + Vertex(k, k, "0,1,0") +
               Vertex(0, k, "0,1,0") + "0\nSEQEND\n";
    };
    auto line = [](double x0, double y0, double x1, double y1) {
        return "0\nLINE\n999\n5\n8\n1\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) + "\n11\n" +
               std::to_string(x1) + "\n21\n" + std::to_string(y1) + "\n";
    };
    auto drill = [](double x, double y) {
        return "0\nPOINT\n999\n8\n8\n1\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
    };
    auto inner = [](double k) {
        std::string out = "0\nPOLYLINE\n999\n2\n8\n1\n66\n1\n70\n0\n";
        for (int i = 0; i < 5; ++i) out += Vertex(1 + 2 * i * k / 10, 3 + (i % 2) * k / 10, i % 2 ? "0,2,0" : "0,1,0");
        return out + "0\nSEQEND\n";
    };
    // A block of side k with everything the merge takes.
    auto rich = [&](double k) {
        return notched(k) + grain + inner(k) + line(1, k / 2, k - 1, k / 2) + drill(k / 3, k / 3);
    };
    const std::string shown = "0\nTEXT\n8\n1\n10\n3\n20\n3\n1\nCOMMENT: here\n";
    // A second border of side k beside the first, notched half-way along its
    // first side: it stays in its size, its notch goes with the merge.
    auto second = [](double k) {
        const double x = 30;
        return "0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n" + Vertex(x, 0, "0,1,0") +
               Vertex(x + k / 2, 0, "0,2,1", "39\n0.5\n50\n90\n") + Vertex(x + k, 0, "0,1,0") +
               Vertex(x + k, k, "0,1,0") + Vertex(x, k, "0,1,0") + "0\nSEQEND\n";
    };
    // A polyline of one point, which builds no border.
    const std::string dot = "0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n" + Vertex(50, 50, "0,1,0") + "0\nSEQEND\n";
    const std::string sample = HeaderText("SAMPLE SIZE: S");
    struct {
        const char* what;
        std::string file;
        int readTexts;
        bool readAgain;
        int slotBlocks;  // taken from one size's room when not read again
    } cases[] = {
        {"borders alone, sample last", synthetic_tiip::MakeTIIPFile(3, 2, 40, true), 1, false, 3},
        {"borders alone, sample in the middle", synthetic_tiip::MakeTIIPFile(3, 6, 40, true), 1, false, 15},
        {"everything, shown texts", synthetic_tiip::MakeTIIPFile(3, 3, 40, false), 1, false, 6},
        {"everything, texts not read", synthetic_tiip::MakeTIIPFile(3, 3, 40, false), 0, false, 6},
        {"everything, texts not read, sample last", synthetic_tiip::MakeTIIPFile(3, 2, 40, false), 0, false, 3},
        {"a grain line read in the size and the sample", File(Block("F", "S", sq + grain) + Block("F", "M", big + grain), sample),
         1, false, 1},
        {"a grain line read in the size before the sample",
         File(Block("F", "M", big + grain) + Block("F", "S", sq), sample), 1, false, 1},
        {"a notched sample, sizes without notches",
         File(Block("F", "L", big) + Block("F", "S", notched(10)) + Block("F", "M", big), sample), 1, false, 2},
        {"notches, lines and drill holes, sample in the middle",
         File(Block("F", "L", rich(20)) + Block("F", "S", rich(10)) + Block("F", "M", rich(15)), sample), 1, false, 2},
        {"notches, lines and drill holes, sample first",
         File(Block("F", "S", rich(10)) + Block("F", "M", rich(15)) + Block("F", "L", rich(20)), sample), 1, false, 2},
        {"a shown text in one size",
         File(Block("F", "L", rich(20)) + Block("F", "S", rich(10)) + Block("F", "M", rich(15) + shown), sample), 1,
         false, 2},
        {"a shown text in a size before the sample",
         File(Block("F", "L", shown + rich(20)) + Block("F", "S", rich(10) + shown) + Block("F", "M", rich(15)), sample),
         1, false, 2},
        {"sizes of a shown text alone (their made grain lines stay)",
         File(Block("F", "L", shown) + Block("F", "S", rich(10)) + Block("F", "M", shown), sample), 1, true, 0},
        {"a second border in a size, the sample first",
         File(Block("F", "S", rich(10)) + Block("F", "M", rich(15) + second(15)) + Block("F", "L", rich(20)), sample),
         1, false, 2},
        {"a second border in a size before the sample, a text between",
         File(Block("F", "L", notched(20) + shown + second(20) + grain) + Block("F", "S", rich(10)) +
                  Block("F", "M", rich(15)), sample),
         1, false, 2},
        {"second borders in the sample and the sizes",
         File(Block("F", "M", rich(15) + second(15)) + Block("F", "S", rich(10) + second(10)) +
                  Block("F", "L", second(20) + rich(20)), sample),
         1, false, 2},
        {"a polyline that builds no border before the first",
         File(Block("F", "S", rich(10)) + Block("F", "M", dot + rich(15) + second(15)), sample), 1, false, 1},
        {"a size without the sample's lines",
         File(Block("F", "S", rich(10)) + Block("F", "M", notched(15) + grain), sample), 1, false, 1},
        {"borders that do not pair",
         File(Block("F", "S", Border({{0, 0}, {10, 0}, {10, 10}}, "0,2,0")) + Block("F", "M", big), sample), 1, true, 0},
        {"a line the sample lacks",
         File(Block("F", "S", rich(10)) + Block("F", "M", rich(15) + line(2, 2, 8, 2)), sample), 1, true, 0},
        {"a drill hole the sample lacks",
         File(Block("F", "M", rich(15) + drill(5, 5)) + Block("F", "S", rich(10)), sample), 1, true, 0},
        {"a piece without its sample block",
         File(Block("F", "S", sq) + Block("F", "M", big) + Block("G", "M", big), sample), 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> saved[2];
        for (int oneSlot = 0; oneSlot < 2; ++oneSlot) {
            CTIIPReader reader;
            reader.m_bOneSlotBlocks = oneSlot;
            reader.m_bReadTexts = c.readTexts;
            const std::vector<BYTE> bytes(c.file.begin(), c.file.end());
            ASSERT_EQ(reader.ImportBytes(bytes), 1) << reader.Result().Message();
            if (oneSlot) {
                EXPECT_EQ(reader.ReadWholeAgain(), c.readAgain);
                EXPECT_EQ(reader.SlotBlocksMerged(), c.readAgain ? 0 : c.slotBlocks);
            }
            std::unique_ptr<CGStyle> style = reader.TakeStyle();
            CTIIPReader::FinishStyle(style.get());
            EXPECT_EQ(DropUnusedPiecePoints(*style), 0);
            saved[oneSlot] = WriteStyleBytes(*style, 1);
        }
        EXPECT_TRUE(saved[0] == saved[1]) << saved[0].size() << " bytes against " << saved[1].size();
    }
}

// A text each size block of a piece shows (the same wording and font) is one
// text graded over those sizes, whichever way the blocks are read: each
// size lists it with its anchor where that size's block put it, the k-th of
// one wording in a block being the k-th text; another height is a text of
// its own; a size without a block of the piece shows the sample's text
// where the sample's block put it.
TEST_F(ASTMImportTest, TIIPSizeBlockTextsAreGraded) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    auto text = [](double x, double y, const std::string& height = "") {
        return "0\nTEXT\n8\n1\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n" +
               (height.empty() ? "" : "40\n" + height + "\n") + "1\nCOMMENT: here\n";
    };
    auto at = [](double x, double y) { return CPoint(static_cast<int>(x * 100), static_cast<int>(-y * 100)); };
    const std::string sample = HeaderText("SAMPLE SIZE: S");
    using CShown = std::map<std::string, std::vector<CPoint>>;  // by size name, the anchors its texts show
    struct {
        const char* what;
        std::string file;
        std::size_t texts;  // the piece's text elements
        CShown shown;
    } cases[] = {
        {"one text in every size, the sample in the middle",
         File(Block("F", "L", sq + text(6, 6)) + Block("F", "S", sq + text(3, 3)) + Block("F", "M", sq + text(4, 4)),
              sample),
         1, {{"L", {at(6, 6)}}, {"S", {at(3, 3)}}, {"M", {at(4, 4)}}}},
        {"two of one wording in each block",
         File(Block("F", "S", sq + text(3, 3) + text(1, 8)) + Block("F", "M", sq + text(4, 4) + text(1, 9)), sample), 2,
         {{"S", {at(3, 3), at(1, 8)}}, {"M", {at(4, 4), at(1, 9)}}}},
        {"another height is another text",
         File(Block("F", "S", sq + text(3, 3)) + Block("F", "M", sq + text(4, 4, "2")) + Block("F", "L", sq + text(6, 6)),
              sample),
         2, {{"S", {at(3, 3)}}, {"M", {at(4, 4)}}, {"L", {at(6, 6)}}}},
        {"a size without the piece's block",
         File(Block("F", "L", sq + text(6, 6)) + Block("F", "S", sq + text(3, 3)) + Block("G", "M", sq), sample), 1,
         {{"L", {at(6, 6)}}, {"S", {at(3, 3)}}, {"M", {at(3, 3)}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> saved[2];
        for (int oneSlot = 0; oneSlot < 2; ++oneSlot) {
            SCOPED_TRACE(oneSlot ? "one size's room" : "every size's room");
            CTIIPReader reader;
            reader.m_bOneSlotBlocks = oneSlot;
            ASSERT_EQ(reader.ImportBytes(Bytes(c.file)), 1) << reader.Result().Message();
            std::unique_ptr<CGStyle> style = reader.TakeStyle();
            CTIIPReader::FinishStyle(style.get());
            CGPattern* piece = PieceNamed(style.get(), "F");
            ASSERT_NE(piece, nullptr);
            std::size_t texts = 0;
            for (CGPPrimitive* p : astm::PrimitivesOf(piece)) texts += p->GetKind() == PK_TEXT;
            EXPECT_EQ(texts, c.texts);
            for (int i = 0; i < style->GetSizeCount(); ++i) {
                const std::string name = style->GetSize(i)->GetName();
                std::vector<CPoint> anchors;
                for (CGPPrimitive* p : OfKindIn(piece, i, PK_TEXT))
                    anchors.push_back(static_cast<CGPatternText*>(p)->GetAnchor()->GetPos(i));
                const auto want = c.shown.find(name);
                ASSERT_NE(want, c.shown.end()) << name;
                EXPECT_EQ(anchors, want->second) << name;
            }
            saved[oneSlot] = WriteStyleBytes(*style, 1);
        }
        EXPECT_TRUE(saved[0] == saved[1]) << saved[0].size() << " bytes against " << saved[1].size();
    }
}

// Blocks are merged into the sample's as they are read; a size's own grain
// line read before the sample's block stays where the file put it, whichever
// block comes first.
TEST_F(ASTMImportTest, TIIPGrainLineOfASizeReadBeforeTheSampleIsKept) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    const std::string m = Block("F", "M", sq + "0\nLINE\n999\n3\n10\n2\n20\n2\n11\n2\n21\n8\n");
    const std::string s = Block("F", "S", sq);
    std::vector<std::pair<CPoint, CPoint>> ends;
    for (const std::string& blocks : {s + m, m + s}) {
        CTIIPRun run = ImportTIIP(File(blocks, HeaderText("SAMPLE SIZE: S")));
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "F");
        ASSERT_NE(piece, nullptr);
        int sizeM = -1;
        for (int i = 0; i < run.style->GetSizeCount(); ++i)
            if (run.style->GetSize(i)->GetName() == "M") sizeM = i;
        ASSERT_GE(sizeM, 0);
        const std::vector<CGPPrimitive*> grain = OfKindIn(piece, sizeM, PK_GRAIN_LINE);
        ASSERT_EQ(grain.size(), 1u);
        CGDPPoint *a = nullptr, *b = nullptr;
        static_cast<CGGrainLine*>(grain[0])->GetEnds(&a, &b);
        ASSERT_TRUE(a && b);
        ends.push_back({a->GetPos(sizeM), b->GetPos(sizeM)});
    }
    EXPECT_EQ(ends[0], ends[1]);
    // The read line is upright, the default one level.
    EXPECT_EQ(ends[1].first.x, ends[1].second.x);
}

// Blocks of other sizes wait for their piece's sample block, each keeping
// room for every size: 255 of them before the sample pass what a read may
// hold and the import is refused; the same blocks after the sample merge as
// they come.
TEST_F(ASTMImportTest, TIIPBlocksWaitingForTheirSampleAreCharged) {
    auto block = [](int size) {
        std::vector<std::pair<double, double>> ring;
        for (int i = 0; i < 30; ++i) ring.push_back({100 + 50 * std::cos(i * 0.2094), 100 + 50 * std::sin(i * 0.2094)});
        return Block("F", "S" + std::to_string(size), Border(ring, "0,2,0"));
    };
    std::string others;
    for (int s = 1; s < 256; ++s) others += block(s);
    const std::string header = HeaderText("SAMPLE SIZE: S0");
    CTIIPRun last = ImportTIIP(File(others + block(0), header));
    EXPECT_EQ(last.result, 0);
    EXPECT_EQ(last.reader->Result().messageId, 46252u);
    CTIIPRun first = ImportTIIP(File(block(0) + others, header));
    ASSERT_EQ(first.result, 1) << first.reader->Result().Message();
    EXPECT_EQ(first.style->GetSizeCount(), 256);
    EXPECT_EQ(first.style->GetPatternCount(), 1);
}

TEST_F(ASTMImportTest, TIIPInnerLinesPairInOrderAndGradingPointsAreMarked) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    auto two = [](double y, double k) {
        std::ostringstream s;
        s << "0\nLINE\n999\n5\n10\n1\n20\n" << y * k << "\n11\n9\n21\n" << y * k << "\n";
        return s.str();
    };
    auto five = [](double k) {
        std::string out = "0\nPOLYLINE\n999\n2\n";
        for (int i = 0; i < 5; ++i) out += Vertex(1 + i, 3 * k, i % 2 ? "0,2,0" : "0,1,0");
        return out + "0\nSEQEND\n";
    };
    CTIIPRun run = ImportTIIP(File(Block("F", "S", sq + two(1, 1) + five(1) + two(2, 1)) +
                                   Block("F", "M", sq + two(1, 2) + five(2) + two(2, 2))));
    ASSERT_EQ(run.result, 1);
    CGPattern* piece = PieceNamed(run.style.get(), "F");
    const std::vector<CGPPrimitive*> s = OfKindIn(piece, 0, PK_ASSISTANT_CURVE);
    const std::vector<CGPPrimitive*> m = OfKindIn(piece, 1, PK_ASSISTANT_CURVE);
    ASSERT_EQ(s.size(), 3u);
    ASSERT_EQ(m.size(), 3u);
    for (CGPPrimitive* p : s) EXPECT_TRUE(piece->IsInSize(1, p));
    // The first two-node line of S takes M's first line's ends in M.
    CGPPrimitive* first = s[0];
    EXPECT_EQ(CurveNodes(first)[0]->m_pPoint->GetPos(1), CPoint(100, -200));
    EXPECT_EQ(CurveNodes(first)[0]->m_pPoint->GetPos(0), CPoint(100, -100));
    // A border of four corners gets them as grading points; five corners none.
    CTIIPRun corners = ImportTIIP(File(Block("F", "S", Border({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0")) +
                                       Block("G", "S", Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0"))));
    ASSERT_EQ(corners.result, 1);
    EXPECT_EQ(GradingFlags(PieceNamed(corners.style.get(), "F"), 0), (std::vector<int>(5, 0)));
    EXPECT_EQ(GradingFlags(PieceNamed(corners.style.get(), "G"), 0), (std::vector<int>(4, 1)));
}

TEST_F(ASTMImportTest, TIIPEntityEdgeCases) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    // One vertex builds no assistant curve; a COMMENT text needs the option
    // and the word in capitals; two grain lines give one.
    const std::string body = sq + "0\nPOLYLINE\n999\n2\n" + Vertex(1, 1, "0,1,0") + "0\nSEQEND\n" +
                             "0\nTEXT\n10\n3\n20\n3\n1\nCOMMENT: A\n0\nTEXT\n10\n3\n20\n3\n1\ncomment: B\n" +
                             "0\nLINE\n999\n3\n10\n2\n20\n2\n11\n2\n21\n8\n0\nLINE\n999\n3\n10\n3\n20\n2\n11\n3\n21\n8\n" +
                             "0\nPOINT\n999\n9\n10\n4\n20\n4\n0\nPOINT\n999\n10\n10\n5\n20\n5\n";
    for (int readTexts : {1, 0}) {
        SCOPED_TRACE(readTexts);
        CTIIPRun run = ImportTIIP(File(Block("F", "S", body)), "1.0", readTexts);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "F");
        EXPECT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 0);
        EXPECT_EQ(CountKind(piece, 0, PK_TEXT), readTexts);
        EXPECT_EQ(CountKind(piece, 0, PK_GRAIN_LINE), 1);
        EXPECT_EQ(CountKind(piece, 0, PK_DRILL_HOLE), 2);
    }
    // A notch of angle 0 keeps it; a notch of 90 on the straight bottom edge
    // is turned against the inward normal.
    const std::string notched = "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") +
                                Vertex(5, 0, "0,2,1", "50\n0\n") + Vertex(10, 0, "0,1,0") +
                                Vertex(10, 10, "0,1,0") + Vertex(5, 10, "0,2,1", "50\n90\n") +
                                Vertex(0, 10, "0,1,0") + "0\nSEQEND\n";
    CTIIPRun run = ImportTIIP(File(Block("F", "S", notched)));
    ASSERT_EQ(run.result, 1);
    const std::vector<CGPPrimitive*> notches = OfKindIn(PieceNamed(run.style.get(), "F"), 0, PK_NOTCH);
    ASSERT_EQ(notches.size(), 2u);
    EXPECT_EQ(static_cast<CGNotch*>(notches[0])->GetNotchAttributes().angle, 0.0);
    // The top edge in the file is y = -1000 in the model; inward is +y (90
    // degrees): 360 - 90 - 90.
    EXPECT_NEAR(static_cast<CGNotch*>(notches[1])->GetNotchAttributes().angle, 180.0, 0.011);
    CPointList square;
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)}) square.AddTail(p);
    EXPECT_NEAR(run.reader->NotchAngleFrom(square, CPoint(500, 0), 90.0), 180.0, 1e-9);
    EXPECT_NEAR(run.reader->NotchAngleFrom(square, CPoint(1000, 500), 0.0), 180.0, 1e-9);
}

// A notch keeps the angle its own size's outline turns it to: a size whose
// border merges into the sample's drops its notches for the sample's (turned
// once, by the sample's outline); one that does not merge keeps its own,
// turned by its own outline. Blocks merged as they are read (names of
// letters) and merged after the whole file (a name of digits alone), the
// size before the sample and after it, give the same.
TEST_F(ASTMImportTest, TIIPNotchAnglesFollowTheOutlineOfTheSizeThatKeepsThem) {
    // The sample: a square with a notch on its top edge (90 in the file).
    const std::string sample = "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") + Vertex(10, 0, "0,1,0") +
                               Vertex(10, 10, "0,1,0") + Vertex(5, 10, "0,2,1", "50\n90\n") +
                               Vertex(0, 10, "0,1,0") + "0\nSEQEND\n";
    // Corners as the sample's: merges. Its own notch (at 45 on the right
    // edge) goes.
    const std::string merging = "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") + Vertex(20, 0, "0,1,0") +
                                Vertex(20, 5, "0,2,1", "50\n45\n") + Vertex(20, 20, "0,1,0") +
                                Vertex(0, 20, "0,1,0") + "0\nSEQEND\n";
    // Five corners against four: stays apart, with its notch on the right
    // edge of a 20 x 10 outline (30 in the file: 150 against the inward
    // normal).
    const std::string apart = "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") + Vertex(10, 0, "0,1,0") +
                              Vertex(20, 0, "0,1,0") + Vertex(20, 5, "0,2,1", "50\n30\n") +
                              Vertex(20, 10, "0,1,0") + Vertex(0, 10, "0,1,0") + "0\nSEQEND\n";
    auto angleOf = [](CGPPrimitive* p) { return static_cast<CGNotch*>(p)->GetNotchAttributes().angle; };
    for (const bool asRead : {true, false})
        for (const bool sampleFirst : {true, false}) {
            SCOPED_TRACE(std::string(asRead ? "merged as read" : "merged at the end") +
                         (sampleFirst ? ", sample first" : ", sample last"));
            const std::string f = asRead ? "F" : "7", g = asRead ? "G" : "8";
            const std::string s = Block(f, "S", sample) + Block(g, "S", sample);
            const std::string m = Block(f, "M", apart) + Block(g, "M", merging);
            CTIIPRun run = ImportTIIP(File(sampleFirst ? s + m : m + s, HeaderText("SAMPLE SIZE: S")));
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            const int sizeS = run.style->GetBaseSizeIndex(), sizeM = 1 - sizeS;
            ASSERT_EQ(run.style->GetSize(sizeS)->GetName(), "S");
            CGPattern* kept = PieceNamed(run.style.get(), f);
            CGPattern* merged = PieceNamed(run.style.get(), g);
            ASSERT_TRUE(kept && merged);
            EXPECT_NE(BorderIn(kept, sizeM), BorderIn(kept, sizeS));
            EXPECT_EQ(BorderIn(merged, sizeM), BorderIn(merged, sizeS));
            for (CGPattern* piece : {kept, merged}) {
                const std::vector<CGPPrimitive*> notches = OfKindIn(piece, sizeS, PK_NOTCH);
                ASSERT_EQ(notches.size(), 1u);
                EXPECT_NEAR(angleOf(notches[0]), 180.0, 0.011);
            }
            const std::vector<CGPPrimitive*> keptM = OfKindIn(kept, sizeM, PK_NOTCH);
            ASSERT_EQ(keptM.size(), 1u);
            EXPECT_NE(keptM[0], OfKindIn(kept, sizeS, PK_NOTCH)[0]);
            EXPECT_NEAR(angleOf(keptM[0]), 150.0, 0.011);
            EXPECT_EQ(OfKindIn(merged, sizeM, PK_NOTCH), OfKindIn(merged, sizeS, PK_NOTCH));
        }
    // A second block read into the sample size (its size named as the
    // sample's in other letters) turns every notch the size holds by then
    // against the size's first border: the first block's notch, turned once
    // already, is turned again.
    CTIIPRun twice = ImportTIIP(File(Block("F", "S", sample) + Block("G", "s", sample) + Block("F", "s", apart) +
                                         Block("F", "M", merging),
                                     HeaderText("SAMPLE SIZE: S")));
    ASSERT_EQ(twice.result, 1) << twice.reader->Result().Message();
    const int base = twice.style->GetBaseSizeIndex();
    const std::vector<CGPPrimitive*> inSample = OfKindIn(PieceNamed(twice.style.get(), "F"), base, PK_NOTCH);
    ASSERT_EQ(inSample.size(), 2u);
    EXPECT_NEAR(angleOf(inSample[0]), 90.0, 0.011);
    EXPECT_NEAR(angleOf(OfKindIn(PieceNamed(twice.style.get(), "G"), base, PK_NOTCH).at(0)), 180.0, 0.011);
}

// A piece name with a byte the file's encoding cannot give reads with "?"
// there, and the import names that piece once, over all its size blocks; a
// file whose names all read says nothing.
TEST_F(ASTMImportTest, TIIPNamesThePiecesThatLostCharacters) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    const std::string broken = "A\x81";
    CTIIPRun run = ImportTIIP(File(Block(broken, "S", sq) + Block(broken, "M", sq) + Block("B", "S", sq) +
                                   Block("B", "M", sq)));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    EXPECT_NE(PieceNamed(run.style.get(), "A?"), nullptr);
    EXPECT_EQ(run.reader->Warnings(), std::vector<std::string>({FormatResString(46203, {"A?"})}));
    CTIIPRun clean = ImportTIIP(File(Block("A", "S", sq) + Block("B", "S", sq)));
    ASSERT_EQ(clean.result, 1);
    EXPECT_TRUE(clean.reader->Warnings().empty());
}

// The file with a layer group put between its first polyline's keyword and
// its comment.
std::string LayerBeforeComment(std::string text) {
    const std::size_t at = text.find("POLYLINE\n999\n");
    if (at != std::string::npos) text.insert(at + 9, "8\n1\n");
    return text;
}
// The file line after the first polyline's keyword (lines counted from 1).
int LineAfterFirstPolyline(const std::string& text) {
    const std::size_t at = text.find("POLYLINE\n");
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 2;
}

TEST_F(ASTMImportTest, TIIPRefusalsSayWhyAndWhere) {
    const std::string sq = Border({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,1,0");
    struct {
        const char* what;
        std::string text;
        std::string scale;
        UINT id;
        int line;
    } cases[] = {
        {"no blocks", File("", HeaderText("SIZE: M")), "1.0", 20277, 0},
        {"a block without texts", File("0\nBLOCK\n" + sq + "0\nENDBLK\n"), "1.0", 20277, 0},
        {"a polyline with a layer first", "0\nBLOCK\n0\nPOLYLINE\n8\n1\n0\nENDBLK\n", "1.0", 20277, 5},
        // The comment must come right after the keyword, not after a layer.
        {"a polyline with a layer before its comment", LayerBeforeComment(File(Block("A", "M", sq))), "1.0", 20277,
         LineAfterFirstPolyline(LayerBeforeComment(File(Block("A", "M", sq))))},
        {"no end of the block", "0\nBLOCK\n0\nTEXT\n10\n0\n20\n0\n1\nPIECE: A\n", "1.0", 20275, 11},
        {"a number that is none", File(Block("A", "M", Border({{0, 0}, {1e300, 0}, {1, 1}}, "0,1,0"))), "1.0",
         46250, 0},
        {"a nan", File(Block("A", "M", "0\nPOLYLINE\n999\n1\n" + Vertex(0, 0, "0,1,0") +
                                           "0\nVERTEX\n999\n0,1,0\n10\nnan\n20\n0\n0\nSEQEND\n")),
         "1.0", 46250, 0},
        {"a scale of 0", File(Block("A", "M", sq)), "0", 46251, 0},
        {"a scale that is no number", File(Block("A", "M", sq)), "x", 46251, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTIIPRun run = ImportTIIP(c.text, c.scale);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.style, nullptr);
        EXPECT_EQ(run.reader->Result().messageId, c.id);
        if (c.line) {
            EXPECT_EQ(run.reader->RefusalLine(), c.line);
        }
    }
    CTIIPReader reader;
    EXPECT_EQ(reader.Import("/no/such/file.dxf"), 0);
    EXPECT_EQ(reader.Result().messageId, 20271u);
    EXPECT_EQ(reader.TakeStyle(), nullptr);
}

// Each fixture cut at every record and at a sample inside records, and with
// the record heads and a sample of other bytes flipped, reads as a style or
// is refused: never a crash, a hang or a half-built style.
TEST_F(ASTMImportTest, TIIPHostileBytesNeverCrash) {
    for (const char* file : {"tiip-two-pieces.dxf", "tiip-interleaved.dxf"}) {
        SCOPED_TRACE(file);
        const std::string text = ReadDxfFixture(file);
        const CDamagePlan plan = PlanDxfDamage(text);
        for (std::size_t n : plan.cuts) {
            CTIIPRun run = ImportTIIP(text.substr(0, n));
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
        for (std::size_t i : plan.flips) {
            CTIIPRun run = ImportTIIP(FlippedAt(text, i));
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
    }
}

// The fuzz target found tiip-fuzz-empty-comment.dxf (a COMMENT text with an
// empty label, which the next open would have dropped) and
// tiip-fuzz-stale-notch.dxf (a notch whose data for a size not listing it
// was never brought up to date).
// The grading fix on every core, with the borders left for one build at the
// end, saves as the fix one piece at a time with each border rebuilt at once
// did: a style of enough pieces for the workers, each with a graded border
// with notches, an inner polyline, inner lines and a drill hole in 3 sizes.
TEST_F(ASTMImportTest, TIIPFinishOnEveryCoreSavesAsOnePieceAtATime) {
    std::string blocks;
    for (int p = 0; p < 9; ++p)
        for (int s = 0; s < 3; ++s) {
            const double k = 1.0 + 0.05 * s, cx = p * 400.0, rx = 150.0 * k, ry = 200.0 * k;
            std::string body = "0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n";
            for (int i = 0; i < 40; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / 40;
                const bool notch = i % 13 == 5;
                body += Vertex(cx + rx * std::cos(a), ry * std::sin(a), i % 5 == 0 ? "0,1,0,1" : notch ? "0,2,1" : "0,2,0",
                               notch ? "39\n0.5\n50\n90\n" : "");
            }
            body += "0\nSEQEND\n0\nPOLYLINE\n999\n2\n8\n1\n66\n1\n70\n0\n";
            for (int i = 0; i < 9; ++i)
                body += Vertex(cx - 60 + 12 * i * k, 30 * std::sin(i * 0.7), i % 4 == 0 ? "0,1,0" : "0,2,0");
            std::ostringstream lines;
            lines << "0\nSEQEND\n0\nLINE\n999\n5\n8\n1\n10\n" << cx - 50 << "\n20\n" << 60 * k << "\n11\n" << cx + 50
                  << "\n21\n" << 60 * k << "\n0\nPOINT\n999\n8\n8\n1\n10\n" << cx + 20 << "\n20\n" << -40 * k << "\n";
            blocks += Block("P" + std::to_string(p), std::to_string(36 + 2 * s), body + lines.str());
        }
    const std::string file = File(blocks, HeaderText("SAMPLE SIZE: 38"));
    CTIIPRun now = ImportTIIP(file), before = ImportTIIP(file);
    ASSERT_EQ(now.result, 1) << now.reader->Result().Message();
    ASSERT_EQ(before.result, 1);
    ASSERT_EQ(now.style->GetPatternCount(), 9);
    CTIIPReader::FinishStyle(now.style.get());
    {
        const CPieceLocalCurveMarks marks;
        const int sizes = before.style->GetSizeCount();
        for (POSITION pos = before.style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = before.style->GetNextPattern(pos);
            std::vector<CGPPrimitive*> shared;
            for (POSITION e = piece->GetFirstPrimitivePosition(); e;) {
                CGPPrimitive* p = piece->GetNextPrimitive(e);
                if (p->GetKind() != PK_BORDER && p->GetKind() != PK_DRILL_HOLE && p->GetKind() != PK_ASSISTANT_CURVE)
                    continue;
                int listed = 0;
                for (int s = 0; s < sizes; ++s) listed += piece->IsInSize(s, p) ? 1 : 0;
                if (listed > 1) shared.push_back(p);
            }
            CSelItemList items;
            for (CGPPrimitive* p : shared) UpdateElementInSize(-1, p, items);
            piece->MarkChanged(-1);
            astm::MarkImportedPieceChanged(piece);
        }
    }
    EXPECT_EQ(WriteStyleBytes(*now.style, 1), WriteStyleBytes(*before.style, 1));
}

TEST_F(ASTMImportTest, TIIPImportSavesAndReadsBackByteIdentical) {
    for (const char* file :
         {"tiip-two-pieces.dxf", "tiip-interleaved.dxf", "tiip-fuzz-empty-comment.dxf", "tiip-fuzz-stale-notch.dxf"})
        for (const char* scale : {"1.0", "1/25.4"})
            for (int readTexts : {1, 0}) {
                SCOPED_TRACE(std::string(file) + " " + scale + (readTexts ? " texts" : ""));
                CTIIPRun run = ImportTIIP(ReadDxfFixture(file), scale, readTexts);
                ASSERT_EQ(run.result, 1);
                // As the import command leaves it.
                CTIIPReader::FinishStyle(run.style.get());
                const std::vector<BYTE> written = WriteStyleBytes(*run.style, 1);
                CReadResult read;
                std::unique_ptr<CGStyle> back(ReadStyleBytes(written, &read));
                ASSERT_NE(back, nullptr) << read.Message();
                EXPECT_EQ(DescribeStyle(*back), DescribeStyle(*run.style));
                EXPECT_EQ(WriteStyleBytes(*back, 1), written);
            }
}

namespace {

// The import with the command's fit of what the sizes share stays linear: the
// searches it walks (a curve's control points or a line's nodes for a point,
// a size's list or the piece's for a primitive, the fit's runs of points, the
// clean-ups of unused points) grow at most 12x for 10x border points (with a
// notch every 40 points); every border keeps its points.
TEST_F(ASTMImportTest, TIIPImportWorkIsLinearInPoints) {
    struct Run {
        int points, sizes;
    };
    const auto count = [](const Run& run) -> long long {
        SCOPED_TRACE(std::to_string(run.points) + " points in " + std::to_string(run.sizes) + " sizes");
        const CCountedSearches counting;
        const long long before = CGElementList::WalkedSteps();
        CTIIPRun r = ImportTIIP(synthetic_tiip::MakeTIIPFile(1, run.sizes, run.points));
        EXPECT_EQ(r.result, 1) << r.reader->Result().Message();
        if (!r.style) return -1;
        CTIIPReader::FinishStyle(r.style.get());
        const long long steps = CGElementList::WalkedSteps() - before;
        EXPECT_EQ(r.style->GetSizeCount(), run.sizes);
        EXPECT_EQ(r.style->GetPatternCount(), 1);
        POSITION pos = r.style->GetFirstPatternPosition();
        CGPPrimitive* border = nullptr;
        EXPECT_TRUE(pos && r.style->GetNextPattern(pos)->FindInSize(0, PK_BORDER, &border));
        if (border) {
            EXPECT_EQ(static_cast<CGPCurve*>(border)->GetCtrlPointCount(), run.points);
        }
        for (POSITION p = r.style->GetFirstPatternPosition(); p;)
            EXPECT_TRUE(r.style->GetNextPattern(p)->IndexesAgree());
        return steps;
    };
    const Run byPoints[] = {{200, 5}, {2000, 5}, {20000, 5}};
    long long steps[3];
    for (int k = 0; k < 3; ++k) steps[k] = count(byPoints[k]);
    EXPECT_GT(steps[0], 0) << "no search was counted";
    EXPECT_LE(steps[1], 12 * steps[0]) << steps[0] << " -> " << steps[1];
    EXPECT_LE(steps[2], 12 * steps[1]) << steps[1] << " -> " << steps[2];
    // 10x sizes: each size's merge deletes its own copies, which must not
    // ask every size list whether it still holds them nor walk the piece.
    const Run bySizes[] = {{200, 5}, {200, 50}};
    long long sizeSteps[2];
    for (int k = 0; k < 2; ++k) sizeSteps[k] = count(bySizes[k]);
    EXPECT_LE(sizeSteps[1], 12 * sizeSteps[0]) << sizeSteps[0] << " -> " << sizeSteps[1];
}

}  // namespace
