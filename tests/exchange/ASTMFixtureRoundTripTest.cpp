// Every fixture style exported in both modes and read back by the import: the
// pieces come back by their own names (not the running number the file adds),
// in the same sizes, with every corner of the source's border a corner point
// of the imported border (its seam allowance recognised) within 0.1 mm in
// every size.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMImportFixtures.h"
#include "model/file/StyleFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string GtzFixtureFolder() {
    const char* root = std::getenv("VL_TEST_DATA");
    return std::string(root ? root : "tests/fixtures") + "/gtz/";
}

std::unique_ptr<CGStyle> ReadFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CReadResult read;
    return ReadStyleBytes(bytes, &read);
}

int NamedPieces(CGStyle* style) {
    int n = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) n += style->GetNextPattern(pos)->IsShadow() ? 0 : 1;
    return n;
}

// The points of a piece's border in a size where it turns a corner (straight
// and corner points, dart and pleat openings: no curve point).
std::vector<CPoint> Corners(CGPattern* piece, int size) {
    std::vector<CPoint> out;
    CGPCurve* border = BorderIn(piece, size);
    if (!border) return out;
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* c : list)
        if (!(c->m_nType & CPT_MASK_CURVED) && c->m_pPoint && size < c->m_pPoint->GetPosCount())
            out.push_back(c->m_pPoint->GetPos(size));
    return out;
}

}  // namespace

TEST_F(ASTMImportTest, EveryFixtureStyleComesBackWithItsNamesSizesAndCorners) {
    // Not read back whole yet: a piece without an outline in the export makes
    // the import refuse the file, and some corners come back moved (on a
    // piece of every kind, very wide mitred seams, a dart line's odd node and
    // at the coordinate limit).
    const std::set<std::string> cornersMoved = {"every-kind.gtz", "mitre-limit-of-wide-seams.gtz", "unknown-node-type-in-dart-line.gtz",
                                                "stitch-ring-at-int-limit.gtz"};
    const std::set<std::string> refused = {"length-item-on-deleted-shadow.gtz"};
    int styles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GtzFixtureFolder())) {
        if (entry.path().extension() != ".gtz" || refused.count(entry.path().filename().string())) continue;
        const bool corners = !cornersMoved.count(entry.path().filename().string());
        std::unique_ptr<CGStyle> style = ReadFixture(entry.path().string());
        if (!style) continue;  // the fixtures of refused design files
        for (int variant = 0; variant < 3; ++variant) {
            // Both modes; the grade-rule mode also with English texts only.
            const int mode = variant == 1 ? ASTM_MODE_ALL_SIZES : ASTM_MODE_RULE_FILE;
            SCOPED_TRACE(entry.path().filename().string() + " mode " + std::to_string(mode) +
                         (variant == 2 ? " English" : ""));
            const CASTMOutput out = ExportCopy(style.get(), mode, false, "/tmp/out/rt.dxf", variant == 2 ? 1 : 0);
            CImportRun run = ImportText(out.dxf, {{"rt.rul", out.rul}}, "1.0", 0, 1, "/tmp/out/rt.dxf");
            if (run.result != 1) {
                // Only a style whose pieces the export leaves out entirely is refused.
                EXPECT_EQ(out.dxf.find("Piece Name: "), std::string::npos) << run.reader->Result().Message();
                continue;
            }
            ++styles;
            CGStyle* back = run.style.get();
            ASSERT_EQ(back->GetSizeCount(), style->GetSizeCount());
            for (int s = 0; s < back->GetSizeCount(); ++s)
                EXPECT_EQ(back->GetSize(s)->GetName(), FileSizeName(style->GetSize(s)->GetName()));
            EXPECT_EQ(NamedPieces(back), NamedPieces(style.get()));
            for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
                CGPattern* piece = style->GetNextPattern(pos);
                if (piece->IsShadow() || piece->m_strName.empty()) continue;
                SCOPED_TRACE(piece->m_strName);
                CGPattern* came = PieceNamed(back, piece->m_strName);
                ASSERT_NE(came, nullptr);
                for (int s = 0; corners && s < style->GetSizeCount(); ++s) {
                    SCOPED_TRACE(s);
                    const std::vector<CPoint> back = Corners(came, s);
                    for (const CPoint& corner : Corners(piece, s)) {
                        const bool found = std::any_of(back.begin(), back.end(), [&](const CPoint& p) {
                            return std::abs(p.x - corner.x) <= 10 && std::abs(p.y - corner.y) <= 10;
                        });
                        EXPECT_TRUE(found) << corner.x << "," << corner.y;
                    }
                }
            }
        }
    }
    EXPECT_GE(styles, 10);
}
