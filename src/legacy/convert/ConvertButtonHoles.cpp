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

const CButtonHoleRow* RowOf(int subKind) {
    for (const CButtonHoleRow& r : kButtonHoleRows)
        if (r.subKind == subKind) return &r;
    return nullptr;
}

}  // namespace

bool CStyleConverter::ButtonHoleFits(int subKind, std::size_t values) {
    const CButtonHoleRow* row = RowOf(subKind);
    if (!row) return false;
    for (int at : row->from)
        if (at >= 0 && static_cast<std::size_t>(at) >= values) return false;
    return true;
}

CGButtonHole* CStyleConverter::MakeButtonHole(CGPattern* piece, int subKind, const std::vector<int>& values,
                                              double angle, CGDPPoint* anchor, double scale) {
    const CButtonHoleRow* row = RowOf(subKind);
    if (!row || !anchor || !ButtonHoleFits(subKind, values.size())) return nullptr;
    int dimensions[5] = {};
    for (int k = 0; k < 5; ++k) {
        const int at = row->from[static_cast<std::size_t>(k)];
        if (at >= 0) dimensions[k] = Scaled(values[static_cast<std::size_t>(at)] * scale);
    }
    CGButtonHoleAttr attr;
    attr.m_nType = row->type;
    attr.m_dAngle = angle;
    attr.m_nD1 = dimensions[0];
    attr.m_nD2 = dimensions[1];
    attr.m_nD3 = dimensions[2];
    attr.m_nD4 = dimensions[3];
    attr.m_nD5 = dimensions[4];
    auto* hole = new CGButtonHole(piece, anchor, attr);
    AddToPiece(piece, hole);
    return hole;
}

CGButtonHole* CStyleConverter::ConvertTemplateButtonHole(CGPattern* piece, CTplPieceButtonHole* item, double scale,
                                                         CGDPPointVector& points) {
    // A damaged template's item without an anchor makes nothing.
    if (!item->GetAnchor() || !ButtonHoleFits(item->GetSubKind(), item->GetValues().size())) return nullptr;
    CGDPPoint* anchor = FindOrAddTemplatePoint(piece, item->GetAnchor(), scale, points, m_ptTemplateOffset.x,
                                               m_ptTemplateOffset.y);
    return MakeButtonHole(piece, item->GetSubKind(), item->GetValues(), item->GetAngle(), anchor, scale);
}
