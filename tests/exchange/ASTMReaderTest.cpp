// The AAMA/ASTM import over the hand-written fixtures: pieces, sizes, grading
// by rule files, the ASTM layers, per-size blocks, texts and attributes, and
// an imported style that saves and reads back.
#include "ASTMImportFixtures.h"
#include "exchange/ASTMFixtures.h"

#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "platform/ResourceStrings.h"
#include "model/file/StyleFile.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GSeamAllowance.h"

#include <algorithm>

namespace {

const std::map<std::string, std::string> ShirtRules() { return {{"shirt-rules.rul", ReadDxfFixture("shirt-rules.rul")}}; }

// The control point of the border of a size at a sample position.
CGPCtrlPoint* CtrlPointAt(CGPattern* piece, int base, CPoint at) {
    CCtrlPointList list;
    BorderIn(piece, base)->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* c : list)
        if (c->m_pPoint->GetPos(base) == at) return c;
    return nullptr;
}

}  // namespace

TEST_F(ASTMImportTest, AamaShirtReadsTheSameWithEveryLineEndAndHeader) {
    for (const char* file : {"aama-shirt.dxf", "aama-shirt-header.dxf", "aama-shirt-tables.dxf"})
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(file) + (eol[0] == '\r' ? (eol[1] ? " CRLF" : " CR") : " LF"));
            CImportRun run = ImportText(WithLineEnds(ReadDxfFixture(file), eol), ShirtRules());
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            CGStyle* style = run.style.get();
            EXPECT_EQ(style->GetStyleName(), "SHIRT");
            ASSERT_EQ(style->GetSizeCount(), 3);
            EXPECT_EQ(style->GetSize(0)->GetName(), "S");
            EXPECT_EQ(style->GetBaseSizeIndex(), 1);
            EXPECT_EQ(style->GetSize(1)->GetColor(), RGB(0, 0, 0));
            EXPECT_EQ(style->GetSize(0)->GetColor(), RGB(0, 255, 0));
            EXPECT_EQ(style->GetSize(2)->GetColor(), RGB(0, 0, 255));
            ASSERT_NE(PieceNamed(style, "FRONT"), nullptr);
            ASSERT_NE(PieceNamed(style, "BACK"), nullptr);
            EXPECT_TRUE(run.reader->IsGraded());
        }
}

TEST_F(ASTMImportTest, GradeRulesMoveTheirPointsInEverySize) {
    CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"), ShirtRules());
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGPattern* front = PieceNamed(run.style.get(), "FRONT");
    ASSERT_NE(front, nullptr);
    // (100, 0) mm has rule 1: S (-1, -2) mm, L (1, 2) mm; y turns downward.
    CGPCtrlPoint* r1 = CtrlPointAt(front, 1, CPoint(10000, 0));
    ASSERT_NE(r1, nullptr);
    EXPECT_TRUE(r1->m_bGrading);
    EXPECT_EQ(r1->m_pPoint->GetPos(0), CPoint(9900, 200));
    EXPECT_EQ(r1->m_pPoint->GetPos(2), CPoint(10100, -200));
    // Rule 2 written as pairs on the following lines, one per line.
    CGPCtrlPoint* r2 = CtrlPointAt(front, 1, CPoint(10000, -3000));
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->m_pPoint->GetPos(0), CPoint(9800, -3000));
    EXPECT_EQ(r2->m_pPoint->GetPos(2), CPoint(10200, -3000));
    // Rule "-3" with its deltas on the rule line: rule 3.
    CGPCtrlPoint* r3 = CtrlPointAt(front, 1, CPoint(0, -3000));
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(r3->m_pPoint->GetPos(0), CPoint(-100, -3000));
    EXPECT_EQ(r3->m_pPoint->GetPos(2), CPoint(100, -3000));
    // The curve point (50, 55) keeps its rule 5 ("0, 1" with a blank after the comma).
    CGPCtrlPoint* r5 = CtrlPointAt(front, 1, CPoint(5000, -5500));
    ASSERT_NE(r5, nullptr);
    EXPECT_EQ(r5->m_pPoint->GetPos(2), CPoint(5000, -5600));
    // The border runs counter-clockwise from the file's first point.
    const std::vector<CPoint> border = BorderPoints(front, 1);
    ASSERT_EQ(border.size(), 7u);
    EXPECT_EQ(border[0], CPoint(0, 0));
}

TEST_F(ASTMImportTest, ShirtPiecesCarryTheirElementsAndAttributes) {
    CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"), ShirtRules());
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGPattern* front = PieceNamed(run.style.get(), "FRONT");
    ASSERT_NE(front, nullptr);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(CountKind(front, s, PK_BORDER), 1);
        EXPECT_EQ(CountKind(front, s, PK_GRAIN_LINE), 1);
        EXPECT_EQ(CountKind(front, s, PK_DRILL_HOLE), 2);
        // The 0.5 mm-apart pair is not there; notches on the cut line: 50,0; 100,15; 0,15.
        EXPECT_EQ(CountKind(front, s, PK_NOTCH), 3);
        // Sew line and the layer-8 line.
        EXPECT_EQ(CountKind(front, s, PK_ASSISTANT_CURVE), 2);
        // The annotation LEFT and the layer-15 text.
        EXPECT_EQ(CountKind(front, s, PK_TEXT), 2);
    }
    // Quantity 2 on the first fabric, material SHELL there, LINING a second record.
    ASSERT_EQ(front->GetFabrics().GetCount(), 2);
    const CGPieceFabric& first = front->GetFabrics().GetHead();
    EXPECT_EQ(first.m_strName, "SHELL");
    ASSERT_EQ(first.m_counts.GetSize(), 3);
    EXPECT_EQ(first.m_counts[2], 2);
    EXPECT_EQ(front->GetFabrics().GetTail().m_strName, "LINING");
    EXPECT_EQ(front->m_strDescription, " LEFT");
    // The drill of the CIRCLE with group 40 = 4 mm has radius 2 mm; the flag says so.
    bool sawFileRadius = false;
    for (POSITION pos = front->GetFirstInSize(1); pos;) {
        CGPPrimitive* p = front->GetNextInSize(1, pos);
        if (p->GetKind() != PK_DRILL_HOLE) continue;
        const CGDrillAttr a = static_cast<CGDrillHole*>(p)->GetAttributes();
        EXPECT_EQ(a.m_nMatchNumber, 0);
        if (a.m_nOperation == 1) {
            sawFileRadius = true;
            EXPECT_EQ(a.m_nRadius, 200);
        }
    }
    EXPECT_TRUE(sawFileRadius);
    // A notch's group-39 value never sets its depth: the settings do.
    for (POSITION pos = front->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = front->GetNextPrimitive(pos);
        if (p->GetKind() != PK_NOTCH) continue;
        const CNotchAttributes a = static_cast<CGNotch*>(p)->GetNotchAttributes();
        EXPECT_EQ(a.depth, 500);
        EXPECT_EQ(a.width, 350);
    }
    // The grain line (layer 7) is vertical: the piece is not turned.
    EXPECT_EQ(front->GetRotation(), 0.0);
}

TEST_F(ASTMImportTest, BaseSizeOnlyGivesEverySizeTheSampleElements) {
    CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"), ShirtRules(), "1.0", 1);
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGPattern* front = PieceNamed(run.style.get(), "FRONT");
    ASSERT_NE(front, nullptr);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(BorderPoints(front, s), BorderPoints(front, 1)) << s;
}

TEST_F(ASTMImportTest, WithoutItsRuleFileTheShirtHasOneSize) {
    CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    ASSERT_EQ(run.style->GetSizeCount(), 1);
    EXPECT_EQ(run.style->GetSize(0)->GetName(), "M");
    EXPECT_FALSE(run.reader->IsGraded());
}

TEST_F(ASTMImportTest, RuleFileIsFoundByItsNameOnlyBesideTheDxf) {
    // A TABLE text with folders, even another drive, still names a file of the DXF's folder.
    std::string dxf = ReadDxfFixture("aama-shirt.dxf");
    const std::string from = "GRADE RULE TABLE: shirt-rules.rul";
    for (const char* table : {"C:\\rules\\shirt-rules.rul", "../../etc/shirt-rules", "/tmp/x/shirt-rules.RUL.rul"}) {
        SCOPED_TRACE(table);
        std::string text = dxf;
        text.replace(text.find(from), from.size(), std::string("GRADE RULE TABLE: ") + table);
        CImportRun run = ImportText(text, ShirtRules());
        ASSERT_EQ(run.result, 1);
        EXPECT_EQ(run.style->GetSizeCount(), std::string(table).find("RUL.rul") == std::string::npos ? 3 : 1);
    }
    // Without a TABLE text the rule file is named after the DXF.
    std::string plain = dxf;
    plain.erase(plain.find(from) - 0, from.size());
    CImportRun named = ImportText(plain, {{"shirt.rul", ReadDxfFixture("shirt-rules.rul")}}, "1.0", 0, 0, "/x/shirt.dxf");
    ASSERT_EQ(named.result, 1);
    EXPECT_EQ(named.style->GetSizeCount(), 3);
}

TEST_F(ASTMImportTest, AstmLayersWinOverTheAamaOnes) {
    CImportRun run = ImportText(ReadDxfFixture("astm-jacket.dxf"),
                                {{"import.rul", ReadDxfFixture("astm-jacket.rul")}});
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGStyle* style = run.style.get();
    ASSERT_EQ(style->GetSizeCount(), 5);
    EXPECT_EQ(style->GetSize(4)->GetName(), "44");
    EXPECT_EQ(style->GetBaseSizeIndex(), 1);
    CGPattern* sleeve = PieceNamed(style, "SLEEVE");
    ASSERT_NE(sleeve, nullptr);
    // The layer-84 outline with its extra point at (30, -2) is the border.
    const std::vector<CPoint> border = BorderPoints(sleeve, 1);
    EXPECT_NE(std::find(border.begin(), border.end(), CPoint(3000, 200)), border.end());
    // Layer 87 is the sew line, layer 85 an inner line; layer 14/8 lines are not there.
    EXPECT_EQ(CountKind(sleeve, 1, PK_ASSISTANT_CURVE), 2);
    // LECTRA: the grade reference line is ignored, deltas above 1000 read as 0.
    CGPCtrlPoint* r2 = CtrlPointAt(sleeve, 1, CPoint(6000, 0));
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->m_pPoint->GetPos(3), CPoint(6000, -200));
    EXPECT_EQ(r2->m_pPoint->GetPos(0), CPoint(6100, 100));
}

TEST_F(ASTMImportTest, VarnolithFilesAreReadWithTheAamaLayers) {
    std::string text = ReadDxfFixture("astm-jacket.dxf");
    const std::string from = "AUTHOR: LECTRA Modaris";
    text.replace(text.find(from), from.size(), "AUTHOR: VARNOLITH");
    CImportRun run = ImportText(text);
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    const std::vector<CPoint> border = BorderPoints(PieceNamed(run.style.get(), "SLEEVE"), 0);
    EXPECT_EQ(border.size(), 4u);
}

TEST_F(ASTMImportTest, PerSizeBlocksBecomeOneGradedPiece) {
    CImportRun run = ImportText(ReadDxfFixture("per-size-blocks.dxf"));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGStyle* style = run.style.get();
    ASSERT_EQ(style->GetSizeCount(), 3);
    EXPECT_EQ(style->GetSize(1)->GetName(), "M");
    EXPECT_EQ(style->GetBaseSizeIndex(), 1);
    ASSERT_EQ(style->GetPatternListCount(), 2);
    CGPattern* front = PieceNamed(style, "FRONT");
    ASSERT_NE(front, nullptr);
    // One border serves every size, its corners where each size's block had them.
    EXPECT_EQ(BorderIn(front, 0), BorderIn(front, 1));
    EXPECT_EQ(BorderIn(front, 2), BorderIn(front, 1));
    const std::vector<CPoint> s = BorderPoints(front, 0), m = BorderPoints(front, 1), l = BorderPoints(front, 2);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_NE(std::find(s.begin(), s.end(), CPoint(9000, -4500)), s.end());
    EXPECT_NE(std::find(m.begin(), m.end(), CPoint(10000, -5000)), m.end());
    EXPECT_NE(std::find(l.begin(), l.end(), CPoint(11000, -5500)), l.end());
    // The drill of the sample moved to the other size's centre.
    EXPECT_EQ(CountKind(front, 0, PK_DRILL_HOLE), 1);
    // BACK had no L block: L shows the sample size.
    CGPattern* back = PieceNamed(style, "BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(BorderPoints(back, 2), BorderPoints(back, 1));
}

// Blocks that name no piece and no size are numbered in block order, in the
// one size "M", whatever their block names, plain texts or the header say.
TEST_F(ASTMImportTest, UnlabelledBlocksAreNamedByIndexInTheOneSizeM) {
    const std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nFRONT\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nCollar\n"
        "0\nLINE\n8\n1\n10\n0\n20\n0\n11\n10\n21\n0\n0\nLINE\n8\n1\n10\n10\n20\n0\n11\n10\n21\n10\n"
        "0\nLINE\n8\n1\n10\n10\n20\n10\n11\n0\n21\n10\n0\nLINE\n8\n1\n10\n0\n20\n10\n11\n0\n21\n0\n0\nENDBLK\n"
        "0\nBLOCK\n0\nLINE\n8\n1\n10\n20\n20\n0\n11\n30\n21\n0\n0\nLINE\n8\n1\n10\n30\n20\n0\n11\n30\n21\n10\n"
        "0\nLINE\n8\n1\n10\n30\n20\n10\n11\n20\n21\n10\n0\nLINE\n8\n1\n10\n20\n20\n10\n11\n20\n21\n0\n0\nENDBLK\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n10\n0\n1\nSample Size: 38\n0\nENDSEC\n0\nEOF\n";
    CImportRun run = ImportText(dxf);
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    ASSERT_EQ(run.style->GetSizeCount(), 1);
    EXPECT_EQ(run.style->GetSize(0)->GetName(), "M");
    ASSERT_EQ(run.style->GetPatternListCount(), 2);
    EXPECT_NE(PieceNamed(run.style.get(), "0"), nullptr);
    EXPECT_NE(PieceNamed(run.style.get(), "1"), nullptr);
    // Four LINEs in any order and direction join into one closed outline.
    EXPECT_EQ(BorderPoints(PieceNamed(run.style.get(), "1"), 0).size(), 4u);
}

TEST_F(ASTMImportTest, UnitsHeaderAndScaleText) {
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nPOLYLINE\n8\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n100\n20\n0\n"
        "0\nVERTEX\n10\n100\n20\n100\n0\nVERTEX\n10\n0\n20\n100\n0\nSEQEND\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    struct Case {
        const char* units;
        const char* scale;
        double factor;
    } cases[] = {{"ENGLISH", "1.0", 2540.0}, {"ENGLISH", " 1.0 ", 2540.0}, {"INCH", "1.0", 2540.0},
                 {"inch", "1.0", 100.0},    {"ENGLISH", "10.0", 1000.0}, {"METRIC", "25.4", 2540.0},
                 {"", "1/25.4", 100.0 / 25.4}, {"", "0.1", 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " / " + c.scale);
        const std::string dxf = block + "0\nTEXT\n10\n0\n1\nUNITS: " + c.units + "\n0\nENDSEC\n0\nEOF\n";
        CImportRun run = ImportText(dxf, {}, c.scale);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_NEAR(run.reader->Factor(), c.factor, 1e-9);
    }
}

TEST_F(ASTMImportTest, ImportedStyleSavesAndReadsBackByteForByte) {
    CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"), ShirtRules());
    ASSERT_EQ(run.result, 1);
    ExpectSavesByteForByte(*run.style);
}

// A skirt with a 4 cm hem, a chamfered corner and a notch on another corner,
// and a back folded on its left side, read with "识别缝份": each piece keeps
// its sew line as border with the cut line as its seam allowance, and the
// piece as read as its hidden shadow; the style saves and reads back.
TEST_F(ASTMImportTest, SeamFixtureIsRecognisedAndSaves) {
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[1] ? "CRLF" : "LF");
        CImportRun run = ImportText(WithLineEnds(ReadDxfFixture("aama-seams.dxf"), eol), {}, "1.0", 0, 1);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        EXPECT_TRUE(run.reader->Warnings().empty());
        ASSERT_EQ(run.style->GetPatternListCount(), 4);
        CGPattern* skirt = PieceNamed(run.style.get(), "SKIRT");
        CGPattern* back = PieceNamed(run.style.get(), "BACK");
        ASSERT_TRUE(skirt && back);
        for (CGPattern* piece : {skirt, back}) {
            EXPECT_EQ(CountKind(piece, 0, PK_ASSISTANT_CURVE), 0);
            int flag = 0;
            CGPattern* shadow = nullptr;
            piece->GetShadowLink(&flag, &shadow);
            ASSERT_NE(shadow, nullptr);
            EXPECT_TRUE(shadow->IsShadow());
            EXPECT_EQ(CountKind(shadow, 0, PK_ASSISTANT_CURVE), 1);
        }
        auto record = [](CGPattern* piece, CPoint at) -> const CGSeamAllowance* {
            CGPCtrlPoint* c = CtrlPointAt(piece, 0, at);
            return c ? c->m_pSeam : nullptr;
        };
        // The hem's corners: 1 cm up the side, 4 cm along the hem.
        const CGSeamAllowance* hemLeft = record(skirt, CPoint(0, 0));
        ASSERT_NE(hemLeft, nullptr);
        EXPECT_EQ(hemLeft->m_nWidthBefore, 4000);
        EXPECT_EQ(hemLeft->m_nWidthAfter, 1000);
        // The chamfer at the top right takes a corner shape; the notched top
        // left corner none.
        const CGSeamAllowance* chamfer = record(skirt, CPoint(30000, -39000));
        ASSERT_NE(chamfer, nullptr);
        EXPECT_NE(chamfer->m_nCornerType, SEAM_CORNER_MITRE);
        const CGSeamAllowance* notched = record(skirt, CPoint(0, -39000));
        EXPECT_TRUE(!notched || notched->m_nCornerType == SEAM_CORNER_MITRE);
        // No allowance along the back's fold.
        const CGSeamAllowance* foldStart = record(back, CPoint(0, 0));
        const CGSeamAllowance* foldEnd = record(back, CPoint(0, -30000));
        ASSERT_TRUE(foldStart && foldEnd);
        EXPECT_EQ(foldStart->m_nWidthAfter, 0);
        EXPECT_EQ(foldEnd->m_nWidthBefore, 0);
        ExpectSavesByteForByte(*run.style);
    }
}

// The export's files read back: modes 1 (rule file) and 2 (every size's
// block too), millimetres and inches. The pieces keep their names with their
// numbers, the sizes their names and sample, and every grading point of the
// border stands, in every size, within the file's precision of a design point
// of the imported piece. With "识别缝份" the sew line comes back as the border
// and its 10 mm allowance as one 10 mm record.
TEST_F(ASTMImportTest, RoundTripWithTheExport) {
    CSquareStyle square({"S", "M", "L"}, 1);
    // Four decimals of a millimetre or an inch, truncated on reading.
    constexpr int kPrecision = 2;
    std::vector<std::vector<CPoint>> graded(3);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < square.border->GetCtrlPointCount(); ++i)
            if (square.border->GetCtrlPointByIndex(i)->m_bGrading)
                graded[static_cast<std::size_t>(s)].push_back(square.border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s));
    for (int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES})
        for (bool inch : {false, true})
            for (int seams : {0, 1}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + (inch ? " inch" : " mm") + (seams ? " seams" : ""));
                const CASTMOutput out = ExportCopy(square.style.get(), mode, inch, "/tmp/out/square.dxf");
                CImportRun run = ImportText(out.dxf, {{"square.rul", out.rul}}, "1.0", 0, seams, "/tmp/out/square.dxf");
                ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
                CGStyle* style = run.style.get();
                ASSERT_EQ(style->GetSizeCount(), 3);
                for (int s = 0; s < 3; ++s) EXPECT_EQ(style->GetSize(s)->GetName(), square.style->GetSize(s)->GetName());
                EXPECT_EQ(style->GetBaseSizeIndex(), 1);
                // The piece by its own name, without the running number the file adds.
                CGPattern* piece = PieceNamed(style, "Front");
                ASSERT_NE(piece, nullptr);
                int pieces = 0;
                for (POSITION pos = style->GetFirstPatternPosition(); pos;) pieces += !style->GetNextPattern(pos)->IsShadow();
                EXPECT_EQ(pieces, 1);
                for (int s = 0; s < 3; ++s) {
                    std::vector<CPoint> points;
                    if (seams) {
                        points = BorderPoints(piece, s);
                    } else {
                        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
                            if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) points.push_back(p->GetPos(s));
                    }
                    for (const CPoint& want : graded[static_cast<std::size_t>(s)]) {
                        const bool near = std::any_of(points.begin(), points.end(), [&](const CPoint& p) {
                            return std::abs(p.x - want.x) <= kPrecision && std::abs(p.y - want.y) <= kPrecision;
                        });
                        EXPECT_TRUE(near) << "size " << s << " (" << want.x << ", " << want.y << ")";
                    }
                }
                if (!seams) continue;
                CCtrlPointList list;
                BorderIn(piece, 1)->CopyCtrlPoints(&list);
                int records = 0;
                for (CGPCtrlPoint* c : list) {
                    if (!c->m_pSeam) continue;
                    ++records;
                    EXPECT_NEAR(c->m_pSeam->m_nWidthBefore, 1000, kPrecision);
                    EXPECT_NEAR(c->m_pSeam->m_nWidthAfter, 1000, kPrecision);
                }
                EXPECT_EQ(records, 1);
            }
}
