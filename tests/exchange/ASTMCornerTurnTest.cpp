// The export's cut line and sewing line as another system reads them: every
// turn of the outline (each corner shape the seam dialog offers: mitred,
// hemmed, square, extended, stepped, perpendicular, cut) is a turn point, so
// that a reader draws straight edges between them; curve points only where
// the border is a curve. Read back by a reader of the format written here
// and by the import, the outline is the one written, and each block's
// "Piece Name:" text is the piece's name.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMImportFixtures.h"
#include "exchange/BackBlockPiece.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// A number of the file, in the "C" form whatever the process locale.
float FileNumber(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    float value = 0.0f;
    if (start != std::string::npos) std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

// A block as a reader of the format sees it: its "Piece Name:" text, the
// vertices of its outlines by layer (cut line 1, sewing line 14) and its
// points by layer (turn 2, curve 3), in millimetres.
struct CFormatBlock {
    std::string name;
    std::map<std::string, std::vector<std::vector<CFilePoint>>> outlines;
    std::map<std::string, std::vector<CFilePoint>> points;
};

std::vector<CFormatBlock> ReadFormatBlocks(const std::string& dxf) {
    const std::vector<std::string> lines = FileLines(dxf);
    std::vector<CFormatBlock> blocks;
    std::string entity, layer;
    bool inBlock = false;
    std::vector<CFilePoint>* polyline = nullptr;
    float x = 0.0f;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        const std::string& value = lines[i + 1];
        if (code == 0) {
            if (value == "BLOCK") {
                blocks.emplace_back();
                inBlock = true;
            } else if (value == "ENDBLK") {
                inBlock = false;
            }
            if (value != "VERTEX") polyline = nullptr;
            entity = value;
            layer.clear();
        } else if (!inBlock) {
            continue;
        } else if (code == 8) {
            layer = value;
            if (entity == "POLYLINE") {
                blocks.back().outlines[layer].emplace_back();
                polyline = &blocks.back().outlines[layer].back();
            }
        } else if (code == 10) {
            x = FileNumber(value);
        } else if (code == 20) {
            const CFilePoint p{x, FileNumber(value)};
            if (entity == "VERTEX" && polyline) polyline->push_back(p);
            if (entity == "POINT") blocks.back().points[layer].push_back(p);
        } else if (code == 1 && entity == "TEXT" && layer == "1") {
            const std::string text = GbkToUtf8(value);
            if (text.rfind("Piece Name: ", 0) == 0) blocks.back().name = text.substr(12);
        }
    }
    return blocks;
}

bool Has(const std::vector<CFilePoint>& points, CFilePoint p) {
    return std::any_of(points.begin(), points.end(),
                       [&](CFilePoint q) { return std::fabs(q.x - p.x) < 0.006 && std::fabs(q.y - p.y) < 0.006; });
}

struct CExtent {
    double width = 0.0, height = 0.0;
};

CExtent ExtentOf(const std::vector<CFilePoint>& points) {
    if (points.empty()) return {};
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const CFilePoint& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x1 - x0, y1 - y0};
}

// Every vertex of the block's cut line and sewing line is a turn point; the
// block has no curve point at all (the piece has no curve).
void ExpectEveryVertexATurn(const CFormatBlock& block) {
    for (const char* layer : {"1", "14"}) {
        SCOPED_TRACE(std::string("layer ") + layer);
        const auto outlines = block.outlines.find(layer);
        ASSERT_NE(outlines, block.outlines.end());
        for (const std::vector<CFilePoint>& outline : outlines->second)
            for (const CFilePoint& v : outline)
                EXPECT_TRUE(Has(block.points.count("2") ? block.points.at("2") : std::vector<CFilePoint>(), v))
                    << "no turn point at " << v.x << " " << v.y;
    }
    EXPECT_EQ(block.points.count("3") ? block.points.at("3").size() : 0u, 0u) << "a curve point on straight edges";
}

// The imported piece's border in a size, in millimetres, and whether any of
// its control points is a curve point.
struct CImportedBorder {
    CExtent extent;
    bool curve = false;
};

CImportedBorder ImportedBorder(CGStyle* style, CGPattern* piece, int size) {
    CImportedBorder out;
    CGPCurve* border = BorderIn(piece, size);
    if (!border) return out;
    std::vector<CFilePoint> points;
    const double u = style->GetUnitsPerMM();
    for (const CPoint& p : border->PolylineRef(size))
        points.push_back({static_cast<float>(p.x / u), static_cast<float>(p.y / u)});
    out.extent = ExtentOf(points);
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    for (const CGPCtrlPoint* c : list) out.curve = out.curve || c->m_nType == CPT_CURVE || c->m_nType == CPT_FREE_CURVE;
    return out;
}

int SizeNamed(CGStyle* style, const std::string& name) {
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (style->GetSize(s)->GetName() == name) return s;
    return -1;
}

}  // namespace

// The new pattern maker's back piece with stepped hem corners, written with
// grade rules and with every size: each corner a turn point, the cut line
// 260.0 x 442.5 mm in the base size (1 cm seam round a 24 x 42 cm block, the
// dart's cap 2.5 mm above the top), as the format's reader and the import see
// it; the piece's name on every block.
TEST(ASTMCornerTurnTest, NewUsersBackReadsBackWithItsCornersAndName) {
    CBackBlockStyle back;
    for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const CASTMOutput out = ExportCopy(back.style.get(), mode, false, "/tmp/out/back.dxf");
        const std::vector<CFormatBlock> blocks = ReadFormatBlocks(out.dxf);
        ASSERT_EQ(blocks.size(), mode == ASTM_MODE_ALL_SIZES ? 3u : 1u);
        for (const CFormatBlock& block : blocks) {
            EXPECT_EQ(block.name, "Back");
            ExpectEveryVertexATurn(block);
        }
        const CFormatBlock& base = mode == ASTM_MODE_ALL_SIZES ? blocks[1] : blocks[0];
        ASSERT_EQ(base.outlines.at("1").size(), 1u);
        const CExtent written = ExtentOf(base.outlines.at("1")[0]);
        EXPECT_NEAR(written.width, 260.0, 0.05);
        EXPECT_NEAR(written.height, 442.5, 0.05);

        CImportRun run = ImportText(out.dxf, {{"back.rul", out.rul}}, "1.0", 0, 0, "/tmp/out/back.dxf");
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        ASSERT_EQ(run.style->GetPatternCount(), 1);
        CGPattern* piece = PieceNamed(run.style.get(), "Back");
        ASSERT_NE(piece, nullptr);
        for (const char* size : {"S", "M", "L"}) {
            SCOPED_TRACE(size);
            const int s = SizeNamed(run.style.get(), size);
            ASSERT_GE(s, 0);
            const CImportedBorder read = ImportedBorder(run.style.get(), piece, s);
            EXPECT_FALSE(read.curve) << "the cut line read back bends through a curve point";
            // The piece's own cut outline in that size (each size 1 cm wider
            // and longer than the one before it).
            std::vector<CFilePoint> own;
            for (const CPoint& p : back.border->SeamPolylineRef(s))
                own.push_back({static_cast<float>(p.x / 100.0), static_cast<float>(p.y / 100.0)});
            const CExtent cut = ExtentOf(own);
            EXPECT_NEAR(cut.width, 260.0 + 10.0 * (s - 1), 0.05);
            // The graded sizes' dart cap lies where its rule puts it, within
            // 0.15 mm of the size's own.
            EXPECT_NEAR(read.extent.width, cut.width, 0.05);
            EXPECT_NEAR(read.extent.height, cut.height, 0.15);
            if (s == 1) {
                EXPECT_NEAR(read.extent.height, 442.5, 0.05);
            }
        }
    }
}

// Every corner type at the hem: the written cut line turns only at turn
// points and the import reads back the outline that was written.
TEST(ASTMCornerTurnTest, EveryCornerTypeIsWrittenAsTurns) {
    const struct {
        int type;
        const char* what;
    } corners[] = {
        {SEAM_CORNER_MITRE, "mitred"},
        {SEAM_CORNER_HEM_AT_END, "hem at end"},
        {SEAM_CORNER_HEM_AT_START, "hem at start"},
        {SEAM_CORNER_SQUARE_AT_END, "square at end"},
        {SEAM_CORNER_SQUARE_AT_START, "square at start"},
        {SEAM_CORNER_EXTENDED_SQUARE_AT_END, "extended square at end"},
        {SEAM_CORNER_EXTENDED_SQUARE_AT_START, "extended square at start"},
        {SEAM_CORNER_STEPPED_AT_END, "stepped at end"},
        {SEAM_CORNER_STEPPED_AT_START, "stepped at start"},
        {SEAM_CORNER_PERPENDICULAR, "perpendicular"},
        {SEAM_CORNER_EDGE_LINES, "folded along the edge lines"},
        {SEAM_CORNER_BISECTOR_CUT, "cut across the bisector"},
        {SEAM_CORNER_REFLECTED_CUT, "cut by reflection"},
    };
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.what);
        CBackBlockStyle back(corner.type);
        const CASTMOutput out = ExportCopy(back.style.get(), ASTM_MODE_RULE_FILE, false, "/tmp/out/back.dxf");
        const std::vector<CFormatBlock> blocks = ReadFormatBlocks(out.dxf);
        ASSERT_EQ(blocks.size(), 1u);
        ExpectEveryVertexATurn(blocks[0]);
        const CExtent written = ExtentOf(blocks[0].outlines.at("1")[0]);

        CImportRun run = ImportText(out.dxf, {{"back.rul", out.rul}}, "1.0", 0, 0, "/tmp/out/back.dxf");
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "Back");
        ASSERT_NE(piece, nullptr);
        const CImportedBorder read = ImportedBorder(run.style.get(), piece, SizeNamed(run.style.get(), "M"));
        EXPECT_FALSE(read.curve);
        EXPECT_NEAR(read.extent.width, written.width, 0.05);
        EXPECT_NEAR(read.extent.height, written.height, 0.05);
    }
}

// The names: the piece's own name on each block in both character modes (a
// name with other characters by number with English characters); two pieces
// of one name stay two pieces; a file of an earlier version, whose texts
// carried the running number, still gives the name without it.
TEST(ASTMCornerTurnTest, PieceNamesAsTheyStand) {
    CBackBlockStyle back;
    for (const int english : {0, 1}) {
        const CASTMOutput out = ExportCopy(back.style.get(), ASTM_MODE_ALL_SIZES, false, "/tmp/out/back.dxf", english);
        for (const CFormatBlock& block : ReadFormatBlocks(out.dxf)) EXPECT_EQ(block.name, "Back") << english;
    }
    back.piece->m_strName = "后片";
    const CASTMOutput seven = ExportCopy(back.style.get(), ASTM_MODE_BASE_SIZE, false, "/tmp/out/back.dxf", 1);
    EXPECT_EQ(ReadFormatBlocks(seven.dxf).at(0).name, "Piece1");
    back.piece->m_strName = "Back";

    // Two pieces, in sizes whose names end in a digit or not: each block's
    // name is the piece's name, the size and the running number, so that the
    // digits of a size, of a name and of the number run together ("Back_401",
    // "Back12_S12"). Two pieces of one name are told apart by their numbers;
    // names differing by a trailing blank are two names.
    struct CNamesCase {
        std::vector<std::string> sizes;
        std::string first, second;  // the pieces' names
        std::string firstBack, secondBack;  // the names the import gives
    };
    const CNamesCase cases[] = {
        {{"S", "M", "L"}, "Back", "Back", "Back1", "Back2"},
        {{"6", "8", "10"}, "Back", "Back", "Back1", "Back2"},
        {{"36", "38", "40"}, "Back", "Back", "Back1", "Back2"},
        {{"S1", "S2", "S3"}, "Back", "Back", "Back1", "Back2"},
        {{"36", "38", "40"}, "Back12", "Back12", "Back121", "Back122"},
        {{"S1", "S2", "S3"}, "Back12", "Front", "Back12", "Front"},
        {{"6", "8", "10"}, "Back 2", "Back", "Back 2", "Back"},
        {{"S", "M", "L"}, "Back", "Back ", "Back", "Back "},
        {{"36", "38", "40"}, "Back ", "Back", "Back ", "Back"},
        {{"6", "8", "10"}, " Back", "Back", " Back", "Back"},
    };
    for (const CNamesCase& c : cases) {
        CBackBlockStyle two;
        two.AddPiece();
        for (int s = 0; s < 3; ++s) two.style->GetSize(s)->SetName(c.sizes[static_cast<std::size_t>(s)]);
        POSITION pos = two.style->GetFirstPatternPosition();
        two.style->GetNextPattern(pos)->m_strName = c.first;
        two.style->GetNextPattern(pos)->m_strName = c.second;
        for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES, ASTM_MODE_BASE_SIZE}) {
            SCOPED_TRACE("'" + c.first + "', '" + c.second + "' in " + c.sizes[0] + ", mode " + std::to_string(mode));
            const CASTMOutput out = ExportCopy(two.style.get(), mode, false, "/tmp/out/back.dxf");
            std::map<std::string, std::string> rules;
            if (!out.rul.empty()) rules["back.rul"] = out.rul;
            CImportRun run = ImportText(out.dxf, rules, "1.0", 0, 0, "/tmp/out/back.dxf");
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            std::string names;
            for (POSITION p = run.style->GetFirstPatternPosition(); p;)
                names += "'" + run.style->GetNextPattern(p)->m_strName + "' ";
            // No piece is lost or damaged on the way, and the modes without a
            // rule file (their header names none) look for none.
            EXPECT_EQ(run.reader->Warnings(), std::vector<std::string>{});
            EXPECT_EQ(run.style->GetPatternCount(), 2) << names;
            const int sizes = mode == ASTM_MODE_BASE_SIZE ? 1 : 3;
            ASSERT_EQ(run.style->GetSizeCount(), sizes);
            for (const std::string& name : {c.firstBack, c.secondBack}) {
                CGPattern* piece = PieceNamed(run.style.get(), name);
                EXPECT_NE(piece, nullptr) << "'" << name << "' among " << names;
                if (!piece) continue;
                for (int s = 0; s < sizes; ++s) EXPECT_EQ(BorderPoints(piece, s).size(), 12u) << name << " " << s;
            }
        }
    }

    // Earlier files: "Piece Name: Back1" with the block "Back_M1".
    CBackBlockStyle single;
    CASTMOutput out = ExportCopy(single.style.get(), ASTM_MODE_ALL_SIZES, false, "/tmp/out/back.dxf");
    for (std::size_t at = 0; (at = out.dxf.find("Piece Name: Back\r\n", at)) != std::string::npos;)
        out.dxf.replace(at, 18, "Piece Name: Back1\r\n");
    CImportRun run = ImportText(out.dxf, {}, "1.0", 0, 0, "/tmp/out/back.dxf");
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    EXPECT_NE(PieceNamed(run.style.get(), "Back"), nullptr);
}

// The cut line's closing pair, from the border's last point back to its
// first, turns that last point into a turn point where its neighbours' runs
// ask for it, as every other pair does: a panel whose left side seam bows out
// through a curve point (its border's last point, 10 mm mitred seam), with a
// square corner at the top, a hem corner and an extended square corner at
// the hem's left end. Written with grade rules and with every size, the cut
// line's vertex there, (-25, -210) mm in every block, is a turn point.
TEST(ASTMCornerTurnTest, TheClosingPairTurnsTheBordersLastPointAsTheOthersDo) {
    struct CPointSpec {
        int x, y, type, corner;  // corner: the seam corner type, 0 no seam record
    };
    const CPointSpec points[] = {
        {0, 0, CPT_STRAIGHT, 0},
        {12000, -1500, CPT_CORNER, SEAM_CORNER_SQUARE_AT_END},
        {24000, 0, CPT_CORNER, 0},
        {25500, 21000, CPT_CURVE, SEAM_CORNER_MITRE},
        {24000, 42000, CPT_CORNER, 0},
        {12000, 43500, CPT_CORNER, SEAM_CORNER_HEM_AT_END},
        {0, 42000, CPT_STRAIGHT, SEAM_CORNER_EXTENDED_SQUARE_AT_END},
        {-1500, 21000, CPT_CURVE, SEAM_CORNER_MITRE},
    };
    std::unique_ptr<CGStyle> style(new CGStyle("", "Panel", "", "", "", CGStyle::kCurrentVersion, 100));
    const char* names[] = {"S", "M", "L"};
    for (int s = 0; s < 3; ++s) style->InsertSize(s, names[s], RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    piece->m_strName = "Panel";
    auto* border = new CGBorder(piece);
    for (const CPointSpec& p : points) {
        auto* point = new CGDPPoint(piece, RGB(4, 5, 6), 0);
        // The right side and the hem 1 cm further out in each size.
        for (int s = 0; s < 3; ++s)
            point->SetPos(s, p.x + (p.x > 20000 ? 1000 * (s - 1) : 0), p.y + (p.y > 40000 ? 1000 * (s - 1) : 0));
        piece->AddCtrlPoint(point);
        CGPCtrlPoint* c = AddCurveCorner(border, point);
        c->m_nType = p.type;
        c->m_bGrading = 1;
        if (p.corner) c->m_pSeam = new CGSeamAllowance(c, 1000, 1000, p.corner, 0, nullptr);
    }
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    border->SetModified(-1);
    for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const CASTMOutput out = ExportCopy(style.get(), mode, false, "/tmp/out/panel.dxf");
        const std::vector<CFormatBlock> blocks = ReadFormatBlocks(out.dxf);
        ASSERT_EQ(blocks.size(), mode == ASTM_MODE_ALL_SIZES ? 3u : 1u);
        for (const CFormatBlock& block : blocks) {
            // The vertex where the seam bows out furthest (graded along the
            // line in the other sizes, within 0.1 mm).
            ASSERT_EQ(block.outlines.count("1"), 1u);
            const std::vector<CFilePoint>& outline = block.outlines.at("1")[0];
            const auto at = std::find_if(outline.begin(), outline.end(), [](CFilePoint v) {
                return std::fabs(v.x + 25.0f) < 0.1f && std::fabs(v.y + 210.0f) < 0.1f;
            });
            ASSERT_NE(at, outline.end());
            const auto turns = block.points.find("2");
            const auto curves = block.points.find("3");
            EXPECT_TRUE(turns != block.points.end() && Has(turns->second, *at));
            EXPECT_FALSE(curves != block.points.end() && Has(curves->second, *at));
        }
    }
}
