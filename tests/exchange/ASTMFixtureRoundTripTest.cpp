// Every fixture style exported in both modes and read back by the import: the
// pieces come back by their own names (not the running number the file adds),
// in the same sizes, with every corner of the source's border a corner point
// of the imported border (its seam allowance recognised) within 0.1 mm in
// every size, and the seam widths on both sides of each corner as set; a
// seam-line copy holding the cut line comes back as the border's copy.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMImportFixtures.h"
#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/file/StyleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// The points of a curve in a size where it turns a corner (straight and
// corner points, dart and pleat openings: no curve point).
std::vector<CPoint> CornersOf(const CGPCurve* curve, int size) {
    std::vector<CPoint> out;
    if (!curve) return out;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* c : list)
        if (!(c->m_nType & CPT_MASK_CURVED) && c->m_pPoint && size < c->m_pPoint->GetPosCount())
            out.push_back(c->m_pPoint->GetPos(size));
    return out;
}

std::vector<CPoint> Corners(CGPattern* piece, int size) { return CornersOf(BorderIn(piece, size), size); }

// The seam-line copy of a piece's border that holds its cut line; none
// without one.
const CGPCurve* SeamLineCopyIn(CGPattern* piece, int size) {
    CGPCurve* border = BorderIn(piece, size);
    const CGPCurve* copy = border ? border->GetPairedCurve() : nullptr;
    return copy && copy->GetPairFlag() ? copy : nullptr;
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
    // The pieces not read back whole, each with why: hostile constructions
    // whose outline the file cannot carry as it is.
    const std::map<std::string, const char*> cornersMoved = {
        {"unknown-node-type-in-dart-line.gtz Back",
         "the border is itself the cut line (an inward allowance); the file's layers do not say which line was "
         "the border, and the import makes the sew line the border"},
        {"stitch-ring-at-int-limit.gtz Front",
         "an arc control point loops the outline out to -1e9 in size 1, the base size the file's block holds, so the "
         "import takes the piece's other closed outline (its 53 x 96 mm ring) for the border"},
        {"stitch-ring-at-int-limit.gtz Back",
         "its points are not placed in sizes 0 and 1: the base size's border is two points there and back, with no "
         "seam outline to write"},
    };
    const std::map<std::string, const char*> seamsLost = {
        {"mitre-limit-of-wide-seams.gtz Back",
         "an inward allowance of 105 to 260 mm on a piece 90 mm across: its cut line runs out of the piece and "
         "crosses the sew line, and no width is recognised from it"},
    };
    int styles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GtzFixtureFolder())) {
        if (entry.path().extension() != ".gtz") continue;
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
                const std::string key = entry.path().filename().string() + " " + piece->m_strName;
                const bool corners = !cornersMoved.count(key);
                // The seam widths as set, where the cut line lies outside the
                // border (the widths of one inside it are not compared yet:
                // it comes back outside).
                const int base = style->GetBaseSizeIndex();
                CGPCurve* border = BorderIn(piece, base);
                const bool outwardSeam = border && border->HasSeamAllowance() &&
                                         !seamsLost.count(key) &&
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
                    // A seam-line copy holding the cut line comes back as the
                    // border's copy, its corners where they went, or, where the
                    // seam widths give it within 2 mm, as the cut line of the
                    // widths. A piece without one comes back without (one whose
                    // widths are not recognised keeps its cut line so).
                    const CGPCurve* copy = SeamLineCopyIn(piece, s);
                    const CGPCurve* cameCopy = SeamLineCopyIn(came, s);
                    if (!seamsLost.count(key) && !copy) {
                        EXPECT_EQ(cameCopy, nullptr);
                    }
                    if (!copy) continue;
                    if (!cameCopy) {
                        CGPCurve* cameBorder = BorderIn(came, s);
                        ASSERT_NE(cameBorder, nullptr);
                        CPointList cut = cameBorder->SeamPolylineRef(s);
                        if (!cut.IsEmpty()) cut.AddTail(cut.GetHead());
                        for (const CPoint& corner : CornersOf(copy, s))
                            EXPECT_LE(DistanceToPolyline(corner.x, corner.y, cut), 200.0)
                                << "seam line " << corner.x << "," << corner.y;
                        continue;
                    }
                    // The kept copy saves and opens again with its border.
                    if (s == 0) {
                        CReadResult read;
                        std::unique_ptr<CGStyle> reopened = ReadStyleBytes(WriteStyleBytes(*run.style, 1), &read);
                        ASSERT_TRUE(reopened);
                        CGPattern* again = PieceNamed(reopened.get(), piece->m_strName);
                        ASSERT_NE(again, nullptr);
                        reopened->EnsureOutlinesBuilt();
                        const CGPCurve* againCopy = SeamLineCopyIn(again, s);
                        ASSERT_NE(againCopy, nullptr);
                        EXPECT_EQ(CornersOf(againCopy, s), CornersOf(cameCopy, s));
                    }
                    const std::vector<CPoint> cameCorners = CornersOf(cameCopy, s);
                    for (const CPoint& corner : CornersOf(copy, s))
                        EXPECT_TRUE(Near(cameCorners, corner)) << "seam line " << corner.x << "," << corner.y;
                }
            }
        }
    }
    EXPECT_GE(styles, 10);
}

