// Buttonholes of a template piece: one buttonhole on the piece point of the
// item's anchor, its shape type the number of the sub-kind's bit, its angle
// as stored and its dimensions the stored lengths scaled, each sub-kind
// feeding them in its own order.
#include "legacy/convert/StyleConverter.h"

#include "model/kinds/GButtonHole.h"
#include "model/piece/GPattern.h"
#include "template/pieces/TplPieceButtonHole.h"

#include <array>

namespace {

struct CButtonHoleRow {
    int subKind;
    int type;
    // The stored value (0-based) each of the five dimensions takes; -1 keeps 0.
    std::array<int, 5> from;
};

constexpr CButtonHoleRow kButtonHoleRows[] = {
    {1, 0, {0, 1, 2, -1, -1}},   {2, 1, {2, 1, 0, -1, -1}}, {4, 2, {2, 1, 3, 4, 0}},
    {8, 3, {2, 1, 0, 3, 4}},     {16, 4, {2, 1, 4, 0, 3}},  {32, 5, {2, 1, 3, 0, -1}},
    {64, 6, {0, 1, -1, -1, -1}}, {128, 7, {0, 1, 2, -1, -1}}, {256, 8, {1, 0, -1, -1, -1}},
};

}  // namespace

CGButtonHole* CStyleConverter::ConvertTemplateButtonHole(CGPattern* piece, CTplPieceButtonHole* item, double scale,
                                                         CGDPPointVector& points) {
    const CButtonHoleRow* row = nullptr;
    for (const CButtonHoleRow& r : kButtonHoleRows)
        if (r.subKind == item->GetSubKind()) row = &r;
    // A damaged template's item without an anchor makes nothing.
    if (!row || !item->GetAnchor()) return nullptr;
    const std::vector<int>& values = item->GetValues();
    int dimensions[5] = {};
    for (int k = 0; k < 5; ++k) {
        const int at = row->from[static_cast<std::size_t>(k)];
        if (at < 0) continue;
        if (at >= static_cast<int>(values.size())) return nullptr;
        dimensions[k] = Scaled(values[static_cast<std::size_t>(at)] * scale);
    }
    CGButtonHoleAttr attr;
    attr.m_nType = row->type;
    attr.m_dAngle = item->GetAngle();
    attr.m_nD1 = dimensions[0];
    attr.m_nD2 = dimensions[1];
    attr.m_nD3 = dimensions[2];
    attr.m_nD4 = dimensions[3];
    attr.m_nD5 = dimensions[4];
    CGDPPoint* anchor = FindOrAddTemplatePoint(piece, item->GetAnchor(), scale, points, m_ptTemplateOffset.x,
                                               m_ptTemplateOffset.y);
    auto* hole = new CGButtonHole(piece, anchor, attr);
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
    return hole;
}
