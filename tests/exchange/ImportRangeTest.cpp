// Every style an import builds can be saved: a piece that would hold a value
// past the design file's range (a notch far along a long outline, a point far
// out) is left out by name with one warning, the rest imports, and the style
// saves and reads back. A file of such pieces only is refused.
#include "ASTMImportFixtures.h"

#include "exchange/AutoCADDXFReader.h"
#include "exchange/ImportRefusal.h"
#include "exchange/TIIPReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string RangeNum(double v) {
    std::ostringstream s;
    s.precision(12);
    s << v;
    return s.str();
}

// A piece of the fixtures: its name, where its square outline starts (file
// units, millimetres: 100 model units each) and its side.
struct CRangePiece {
    std::string name;
    double x, side;
};

// Past the design file's range (2684354 mm at 100 units a millimetre), within
// twice it.
constexpr double kFarX = 3.0e6;
// A square inside the range whose outline is more than twice as long.
constexpr double kLongSide = 2.6e6;

using CRangeSquare = std::vector<std::pair<double, double>>;
CRangeSquare RangeSquare(const CRangePiece& p) {
    return {{p.x, 0}, {p.x + p.side, 0}, {p.x + p.side, p.side}, {p.x, p.side}};
}

// AAMA/ASTM: a block per piece, its name, the outline (layer 1) and a notch
// (layer 4) half way along the edge opposite the first point.
std::string AstmFile(const std::vector<CRangePiece>& pieces) {
    std::string out = "0\nSECTION\n2\nBLOCKS\n";
    for (const CRangePiece& p : pieces) {
        out += "0\nBLOCK\n2\n" + p.name + "\n0\nTEXT\n8\n1\n10\n" + RangeNum(p.x) +
               "\n20\n0\n1\nPiece Name: " + p.name + "\n0\nPOLYLINE\n8\n1\n70\n1\n";
        for (const auto& [x, y] : RangeSquare(p))
            out += "0\nVERTEX\n8\n1\n10\n" + RangeNum(x) + "\n20\n" + RangeNum(y) + "\n";
        out += "0\nSEQEND\n0\nPOINT\n8\n4\n10\n" + RangeNum(p.x + p.side / 2) + "\n20\n" + RangeNum(p.side) +
               "\n50\n90\n0\nENDBLK\n";
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

// TIIP: the same outline with its notch as one of its vertices.
std::string TiipVertex(double x, double y, const std::string& comment, const std::string& extra = "") {
    return "0\nVERTEX\n999\n" + comment + "\n10\n" + RangeNum(x) + "\n20\n" + RangeNum(y) + "\n" + extra;
}
std::string TiipFile(const std::vector<CRangePiece>& pieces) {
    std::string out = "0\nSECTION\n2\nBLOCKS\n";
    for (const CRangePiece& p : pieces) {
        const CRangeSquare q = RangeSquare(p);
        out += "0\nBLOCK\n2\n" + p.name + "\n0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nPIECE NAME: " + p.name +
               "\n0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nSIZE: M\n0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n" +
               TiipVertex(q[0].first, q[0].second, "0,1,0") + TiipVertex(q[1].first, q[1].second, "0,1,0") +
               TiipVertex(q[2].first, q[2].second, "0,1,0") +
               TiipVertex(p.x + p.side / 2, p.side, "0,2,1", "50\n90\n") +
               TiipVertex(q[3].first, q[3].second, "0,1,0") + "0\nSEQEND\n0\nENDBLK\n";
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

// AutoCAD DXF: the outlines as closed polylines, each with a line inside.
std::string AcadFile(const std::vector<CRangePiece>& pieces) {
    std::string out = "0\nSECTION\n2\nENTITIES\n";
    for (const CRangePiece& p : pieces) {
        out += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        for (const auto& [x, y] : RangeSquare(p)) out += "10\n" + RangeNum(x) + "\n20\n" + RangeNum(y) + "\n";
        out += "0\nLINE\n8\n0\n10\n" + RangeNum(p.x + p.side / 10) + "\n20\n" + RangeNum(p.side / 2) + "\n11\n" +
               RangeNum(p.x + p.side * 9 / 10) + "\n21\n" + RangeNum(p.side / 2) + "\n";
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

struct CRangeImport {
    int result = 0;
    std::unique_ptr<CGStyle> style;
    std::vector<std::string> warnings;
    CReadResult refusal;
};

CRangeImport ImportRange(const std::string& format, const std::vector<CRangePiece>& pieces) {
    CRangeImport out;
    if (format == "AAMA/ASTM") {
        CASTMReader reader("/in/range.dxf");
        reader.m_strScale = "1.0";
        out.result =
            reader.ImportBytes(Bytes(AstmFile(pieces)), [](const std::string&, std::vector<BYTE>*) { return false; });
        out.style = reader.TakeStyle();
        out.warnings = reader.Warnings();
        out.refusal = reader.Result();
    } else if (format == "TIIP") {
        CTIIPReader reader;
        reader.m_strScale = "1.0";
        out.result = reader.ImportBytes(Bytes(TiipFile(pieces)));
        out.style = reader.TakeStyle();
        // As the import command finishes it.
        if (out.style) CTIIPReader::FinishStyle(out.style.get());
        out.warnings = reader.Warnings();
        out.refusal = reader.Result();
    } else {
        CAutoCADDXFReader reader;
        reader.m_nUnit = 0;  // millimetres
        out.result = reader.ImportBytes(Bytes(AcadFile(pieces)));
        out.style = reader.TakeStyle();
        out.warnings = reader.Warnings();
        out.refusal = reader.Result();
    }
    return out;
}

// Whether every border point of every piece lies within the design file's range.
bool RangeBordersWithin(CGStyle& style) {
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style.GetNextPattern(pos);
        for (const CPoint& p : BorderPoints(piece, style.GetBaseSizeIndex()))
            if (std::abs(p.x) > kModelValueLimit || std::abs(p.y) > kModelValueLimit) return false;
    }
    return true;
}

}  // namespace

TEST_F(ASTMImportTest, APiecePastTheDesignFileRangeIsLeftOutByNameAndTheRestSaves) {
    const CRangePiece a{"A", 0, 100}, c{"C", 500, 200}, far{"B", kFarX, 100}, farther{"D", kFarX + 500, 80},
        longOne{"L", 0, kLongSide}, beside{"C", -1000, 200};
    struct {
        const char* what;
        std::vector<CRangePiece> pieces;
        int kept;
        std::vector<std::string> leftOut;  // ASTM and TIIP names; the AutoCAD import numbers its pieces
    } cases[] = {
        {"one piece drawn far from the others", {a, far, c}, 2, {"B"}},
        {"two of them", {far, a, farther}, 1, {"B", "D"}},
        {"a notch far along a long outline inside the range", {longOne, beside}, 2, {}},
        {"nothing else", {a, c}, 2, {}},
    };
    for (const char* format : {"AAMA/ASTM", "TIIP", "AutoCAD"})
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(format) + ": " + k.what);
            CRangeImport run = ImportRange(format, k.pieces);
            ASSERT_EQ(run.result, 1) << run.refusal.Message();
            ASSERT_TRUE(run.style);
            EXPECT_EQ(run.style->GetPatternCount(), k.kept);
            EXPECT_TRUE(RangeBordersWithin(*run.style));
            if (k.leftOut.empty()) {
                EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
            } else {
                // One warning names what was left out, each piece once.
                ASSERT_EQ(run.warnings.size(), 1u);
                const std::string names = k.leftOut.size() == 1 ? k.leftOut[0] : k.leftOut[0] + ", " + k.leftOut[1];
                if (std::string(format) != "AutoCAD") {
                    EXPECT_EQ(run.warnings[0], FormatResString(IDS_IMPORT_PIECES_PAST_RANGE, {names}));
                    for (const std::string& name : k.leftOut) EXPECT_EQ(PieceNamed(run.style.get(), name), nullptr);
                } else {
                    const std::string head = FormatResString(IDS_IMPORT_PIECES_PAST_RANGE, {""});
                    ASSERT_EQ(run.warnings[0].rfind(head, 0), 0u) << run.warnings[0];
                    const std::string named = run.warnings[0].substr(head.size());
                    EXPECT_EQ(static_cast<std::size_t>(std::count(named.begin(), named.end(), ',')),
                              k.leftOut.size() - 1)
                        << named;
                }
            }
            // What was kept saves, reads back and writes the same bytes.
            ExpectSavesByteForByte(*run.style);
        }
}

TEST_F(ASTMImportTest, AFileOfPiecesPastTheDesignFileRangeOnlyIsRefused) {
    for (const char* format : {"AAMA/ASTM", "TIIP", "AutoCAD"}) {
        SCOPED_TRACE(format);
        CRangeImport run = ImportRange(format, {{"B", kFarX, 100}});
        EXPECT_EQ(run.result, 0);
        EXPECT_FALSE(run.style);
        EXPECT_TRUE(run.warnings.empty());
        EXPECT_EQ(run.refusal.messageId, IDS_IMPORT_NO_PIECE_IN_RANGE);
        if (std::string(format) != "AutoCAD") {
            EXPECT_EQ(run.refusal.args, std::vector<std::string>{"B"});
        }
        // Far past the range the number is damage: the file is refused as it always was.
        CRangeImport damaged = ImportRange(format, {{"A", 0, 100}, {"B", 3 * kFarX, 100}});
        EXPECT_EQ(damaged.result, 0);
        EXPECT_EQ(damaged.refusal.messageId, 46250u);
    }
}

// A graded piece whose unruled vertex lies far from its two ruled neighbours,
// which lie close together, one of them moved far by its rule: following the
// two the vertex goes past the int limit, and what is taken from there is
// taken in doubles (the sanitizers stop at an int overflow). The piece is
// then past the range and left out by name.
TEST_F(ASTMImportTest, AnUnruledVertexFollowedPastTheIntLimitLeavesItsPieceOutByName) {
    std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nS\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: S\n"
                      "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: M\n0\nPOLYLINE\n8\n1\n70\n1\n";
    // Ruled vertices 100 mm apart, the unruled one 5,300 m from them.
    const std::vector<std::array<const char*, 3>> vertices = {{"0", "0", "1"}, {"100", "0", "2"}, {"-5300000", "100", ""}};
    std::string texts;
    for (const auto& [x, y, rule] : vertices) {
        dxf += std::string("0\nVERTEX\n8\n1\n10\n") + x + "\n20\n" + y + "\n";
        if (*rule) texts += std::string("0\nTEXT\n8\n1\n10\n") + x + "\n20\n" + y + "\n1\n# " + rule + "\n";
    }
    dxf += "0\nSEQEND\n" + texts +
           "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nUNITS: METRIC\n"
           "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nGRADE RULE TABLE: s.rul\n"
           "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSAMPLE SIZE: M\n0\nENDSEC\n0\nEOF\n";
    // Rule 1 keeps its vertex; rule 2 moves its own 100 m right in L.
    const std::string rules = "ASTM/D6673-01\nUNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
                              "RULE: DELTA 1\n0.0,0.0 0.0,0.0 0.0,0.0\n"
                              "RULE: DELTA 2\n-1.0,0.0 0.0,0.0 100000.0,0.0\nEND\n";
    CImportRun run = ImportText(dxf, {{"s.rul", rules}});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.reader->Result().messageId, IDS_IMPORT_NO_PIECE_IN_RANGE);
    EXPECT_EQ(run.reader->Result().args, std::vector<std::string>{"S"});
}
