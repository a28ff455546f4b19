// astm-readers-data DIR: writes the rich style of the outside-reader check as
// DIR/rich.gtz, and beside it, for every export the check makes (modes 0, 1
// and 2, millimetres and inches), DIR/expect-<mode>-<mm|inch>.txt: one line
// per written block, in writing order, with the extent of the piece's cut
// outline in file units (the outline that encloses the most of the border's
// net line, its seam allowance's cut line and its seam-line partner), and the
// piece's name and size name in UTF-8, with its running number and whether
// the size is the base size. DIR/back.gtz is a new pattern maker's back block
// (tests/exchange/BackBlockPiece.h), whose export is read for its corners.
#include "exchange/ASTMWriter.h"
#include "exchange/BackBlockPiece.h"
#include "geometry/Distances.h"
#include "model/DesignFileFixtures.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// The outline of the border that encloses the most, in a size.
CPointList CutOutline(CGBorder* border, int size) {
    std::vector<const CPointList*> candidates = {&border->PolylineRef(size), &border->SeamPolylineRef(size)};
    CPointList partner;
    if (CGPCurve* other = border->GetPairedCurve()) {
        partner = other->PolylineRef(size);
        candidates.push_back(&partner);
    }
    const CPointList* best = candidates.front();
    for (const CPointList* c : candidates)
        if (std::fabs(PolygonSignedArea(*c)) > std::fabs(PolygonSignedArea(*best))) best = c;
    return *best;
}

void BuildRichStyle(CGStyle* style) {
    AddRichPiece(style, "前片/Front:1", 0);
    AddRichPiece(style, "Back", 30000, true);
    int index = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos; ++index) {
        CGPattern* piece = style->GetNextPattern(pos);
        // The second piece keeps no fold: its mirror line is checked on the first.
        if (index == 1) piece->SetSymmetryAxis(nullptr, nullptr);
        piece->m_strDescription = "描述 line\nnext";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: astm-readers-data DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::unique_ptr<CGStyle> style(new CGStyle("", "款式 A/B", "", "", "", CGStyle::kCurrentVersion, 100));
    const char* sizes[] = {"S/M", "L:XL", "大 码"};
    for (int i = 0; i < 3; ++i) style->InsertSize(i, sizes[i], RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    BuildRichStyle(style.get());
    const std::vector<BYTE> bytes = WriteStyleBytes(*style, 1);
    std::ofstream(dir + "/rich.gtz", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    const CBackBlockStyle back;
    const std::vector<BYTE> backBytes = WriteStyleBytes(*back.style, 1);
    std::ofstream(dir + "/back.gtz", std::ios::binary)
        .write(reinterpret_cast<const char*>(backBytes.data()), static_cast<std::streamsize>(backBytes.size()));
    for (int mode = 0; mode <= 2; ++mode) {
        for (int inch = 0; inch <= 1; ++inch) {
            const CASTMUnits units(style->GetUnitsPerMM(), inch != 0);
            std::ofstream out(dir + "/expect-" + std::to_string(mode) + (inch ? "-inch" : "-mm") + ".txt");
            out.precision(9);
            int number = 0;
            for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
                CGPattern* piece = style->GetNextPattern(pos);
                if (piece->IsShadow()) continue;
                ++number;
                for (int size = 0; size < style->GetSizeCount(); ++size) {
                    if (mode != 2 && size != style->GetBaseSizeIndex()) continue;
                    CGPPrimitive* border = nullptr;
                    piece->FindInSize(size, PK_BORDER, &border);
                    if (!border) continue;
                    const CPointList outline = CutOutline(static_cast<CGBorder*>(border), size);
                    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                    for (const CPoint& p : outline) {
                        const double x = units.X(p.x), y = units.Y(p.y);
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
                    out << x0 << ' ' << y0 << ' ' << x1 << ' ' << y1 << ' ' << piece->HasSymmetryAxis() << ' '
                        << number << ' ' << (size == style->GetBaseSizeIndex()) << '\t' << piece->m_strName << '\t'
                        << style->GetSize(size)->GetName() << '\n';
                }
            }
        }
    }
    return 0;
}
