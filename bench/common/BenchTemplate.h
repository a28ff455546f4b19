// The template benches' shared steps: a template read from bytes, and every
// position of every point in every size worked out, as the underlay draws them.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointConstructions.h"

#include <memory>
#include <string>
#include <vector>

// Null when the bytes do not read as a template.
inline std::unique_ptr<CTplStyle> ReadBenchTemplate(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    auto style = std::make_unique<CTplStyle>();
    if (style->Read(ar) != 1) return nullptr;
    return style;
}

inline void WorkOutEveryPosition(CTplStyle& style) {
    CPoint p;
    for (int s = 0; s < style.GetSizeCount(); ++s)
        for (int i = 0; i < style.GetElementCount(); ++i)
            if (CTplPoint* point = style.GetPointAt(i)) point->GetPosition(s, p);
}

// A formula of one constant value.
inline CTplFormula BenchConstant(CTplStyle& style, int value) {
    CTplFormula f(&style);
    f.SetAll(&style, {}, value, 1.0, 1.0, 0);
    return f;
}

// A free point at a place, added to the style.
inline CTplPointFree* AddBenchPoint(CTplStyle& style, CPoint at) {
    auto* p = new CTplPointFree(&style, WORD(5), at);
    style.AddElement(p);
    return p;
}

// A piece whose border runs along lines joining the points in turn, the
// last back to the first.
inline std::unique_ptr<CTplPiece> BenchRingPiece(CTplStyle& style, const std::vector<CTplPoint*>& ring) {
    auto piece = std::make_unique<CTplPiece>(&style);
    auto* border = new CTplPieceBorder(piece.get());
    piece->AddItem(border);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        CTplPoint* a = ring[i];
        CTplPoint* b = ring[(i + 1) % ring.size()];
        auto* line = new CTplLine(&style, WORD(5), 0, 1, a, b);
        style.AddElement(line);
        border->AddSegment(line, a, b);
    }
    return piece;
}

// A style at a scale with sizes "S0", "S1", ... and a base size.
inline void SetBenchSizes(CTplStyle& style, int scale, int sizes, int base) {
    style.SetScale(scale);
    for (int s = 0; s < sizes; ++s) style.AddSize(s, "S" + std::to_string(s), s, 1);
    style.SetBaseSizeIndex(base);
}
