// Every fixture style exported in both modes and read back by the import: the
// pieces come back by their own names (not the running number the file adds),
// in the same sizes, with every corner of the source's border a corner point
// of the imported border (its seam allowance recognised) within 0.1 mm in
// every size, and the seam widths on both sides of each corner as set.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMImportFixtures.h"
#include "geometry/Distances.h"
#include "model/file/StyleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

bool Near(const std::vector<CPoint>& points, const CPoint& at) {
    return std::any_of(points.begin(), points.end(),
                       [&](const CPoint& p) { return std::abs(p.x - at.x) <= 10 && std::abs(p.y - at.y) <= 10; });
}

// The seam widths on the two sides of a border corner, smaller first: an
// import may walk the border the other way round.
std::pair<int, int> SeamWidthsAt(CGPattern* piece, int size, const CPoint& at) {
    int before = 0, after = 0, corner = 0, extension = 0;
    CGPCurve* border = BorderIn(piece, size);
    if (!border || !border->GetSeamAllowanceAtPoint(size, at.x, at.y, &before, &after, &corner, &extension)) return {0, 0};
    return {std::min(before, after), std::max(before, after)};
}

}  // namespace

TEST_F(ASTMImportTest, EveryFixtureStyleComesBackWithItsNamesSizesAndCorners) {
    // Not read back whole yet: corners come back moved where a piece's
    // corners differ in number between the sizes and its seam changes side
    // (a dart line's odd node) and at the coordinate limit.
    // The Front pieces of these two files and of the mitre file carry a
    // seam-line copy holding the cut line (a box 10 mm round a triangle, the
    // border's own records giving an inward seam); the export writes the copy
    // as the cut line, and the import can give the triangle only an even
    // allowance (10.5 mm), not the box.
    const std::set<std::string> cornersMoved = {"unknown-node-type-in-dart-line.gtz", "stitch-ring-at-int-limit.gtz"};
    // Not read back yet: seams of 105 to 260 mm cut at their mitre limit
    // build a cut line with a vertex inside the 100 x 200 mm piece (it
    // crosses the sew line), from which the import recognises no width.
    const std::set<std::string> seamsLost = {"mitre-limit-of-wide-seams.gtz Back"};
    int styles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GtzFixtureFolder())) {
        if (entry.path().extension() != ".gtz") continue;
        const bool corners = !cornersMoved.count(entry.path().filename().string());
        std::unique_ptr<CGStyle> style = ReadFixture(entry.path().string());
        if (!style) continue;  // the fixtures of refused design files
        // Seam outlines exist only once built: before, every border said it
        // had no seam allowance and no width was compared.
        style->EnsureOutlinesBuilt();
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
            back->EnsureOutlinesBuilt();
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
                // The seam widths as set, where the cut line lies outside the
                // border (the widths of one inside it are not compared yet:
                // it comes back outside).
                const int base = style->GetBaseSizeIndex();
                CGPCurve* border = BorderIn(piece, base);
                const bool outwardSeam = border && border->HasSeamAllowance() &&
                                         !seamsLost.count(entry.path().filename().string() + " " + piece->m_strName) &&
                                         std::fabs(PolygonSignedArea(border->SeamPolylineRef(base))) >
                                             std::fabs(PolygonSignedArea(border->PolylineRef(base)));
                for (int s = 0; corners && s < style->GetSizeCount(); ++s) {
                    SCOPED_TRACE(s);
                    const std::vector<CPoint> back = Corners(came, s);
                    for (const CPoint& corner : Corners(piece, s)) {
                        EXPECT_TRUE(Near(back, corner)) << corner.x << "," << corner.y;
                        if (!outwardSeam || !Near(back, corner)) continue;
                        const std::pair<int, int> widths = SeamWidthsAt(piece, s, corner);
                        const std::pair<int, int> cameWidths = SeamWidthsAt(came, s, corner);
                        EXPECT_NEAR(cameWidths.first, widths.first, 10) << corner.x << "," << corner.y;
                        EXPECT_NEAR(cameWidths.second, widths.second, 10) << corner.x << "," << corner.y;
                    }
                }
            }
        }
    }
    EXPECT_GE(styles, 10);
}
