// Pleats of a template or old piece: four new points at the ends of the pleat's two
// lines, taken from the source's shape of every size, a design line along
// the first, and the border control points where the pleat opens (both ends
// of a through pleat, the start of one ending inside). A point the border
// does not pass makes nothing and leaves nothing behind: every search runs
// before anything is made.
#include "legacy/convert/StyleConverter.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/PleatSettings.h"
#include "settings/SettingUnits.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceKnifePleat.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

CGPPrimitive* CStyleConverter::ConvertTemplatePleat(CGPattern* piece, CGPCurve* border, CTplPiecePleat* item,
                                                    double scale, CGDPPointVector& points) {
    const int sub = item->GetSubKind();
    const bool box = sub == 16 || sub == 32;
    if (sub != 1 && sub != 2 && sub != 4 && sub != 8 && sub != 16 && sub != 32) return nullptr;
    CTplStyle* tpl = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!border || !tpl || n == 0) return nullptr;

    // The fold direction and leg marks, and the shapes of every size.
    CPleatValues v{sub};
    auto values = [&](auto* p) {
        if (!p) return false;
        typename std::remove_reference_t<decltype(*p)>::CParams params;
        p->GetParams(params);
        v.foldSide = params.foldSide;
        v.notchCode = params.notchCode;
        v.notchType = params.notchType;
        v.notchDepth = params.notchDepth;
        v.notchWidth = params.notchWidth;
        return true;
    };
    auto* knife = dynamic_cast<CTplPleatBetweenPoints<CTplPleatShape>*>(item);
    auto* boxed = dynamic_cast<CTplPleatBetweenPoints<CTplBoxPleatShape>*>(item);
    if (!(box ? values(boxed) : values(knife))) return nullptr;
    std::vector<std::array<CPoint, 4>> shapes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& at = shapes[static_cast<std::size_t>(i)];
        const int size = TemplateSize(tpl, i);
        bool ok = false;
        if (box) {
            CTplBoxPleatShape shape;
            ok = boxed->GetShape(size, shape);
            for (int k = 0; ok && k < 4; ++k) at[static_cast<std::size_t>(k)] = shape.GetPoint(k + 2);
        } else {
            CTplPleatShape shape;
            ok = knife->GetShape(size, shape);
            for (int k = 0; ok && k < 4; ++k) at[static_cast<std::size_t>(k)] = shape.GetPoint(k + 2);
        }
        if (!ok) return nullptr;
    }
    return BuildPleat(piece, border, v, shapes, scale, points);
}

CGPPrimitive* CStyleConverter::ConvertOldPleat(CGPattern* piece, CGPCurve* border, COldPiecePleat* item, double scale,
                                               CGDPPointVector& points) {
    const int sub = item->GetSubKind();
    const bool box = sub == 16 || sub == 32;
    if (sub != 1 && sub != 2 && sub != 4 && sub != 8 && sub != 16 && sub != 32) return nullptr;
    const COldStyle* old = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!border || !old || n == 0) return nullptr;
    auto* knife = box ? nullptr : dynamic_cast<TOldPleatFrame<COldPleatShape>*>(item);
    auto* boxed = box ? dynamic_cast<TOldPleatFrame<COldBoxPleatShape>*>(item) : nullptr;
    if (!knife && !boxed) return nullptr;
    COldPleatParams params;
    if (box) boxed->GetParams(params);
    else knife->GetParams(params);
    const CPleatValues v{sub, params.foldDirection, params.legCode, params.legType, params.legLength, params.legWidth};
    // An old pleat always hands out a shape, collapsed where it cannot be
    // computed: that one still gives four points.
    std::vector<std::array<CPoint, 4>> shapes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& at = shapes[static_cast<std::size_t>(i)];
        const int size = OldSize(old, i);
        if (box) {
            COldBoxPleatShape shape;
            if (!boxed->GetShape(size, shape)) return nullptr;
            for (int k = 0; k < 4; ++k) at[static_cast<std::size_t>(k)] = shape.GetPoint(k + 2);
        } else {
            COldPleatShape shape;
            if (!knife->GetShape(size, shape)) return nullptr;
            for (int k = 0; k < 4; ++k) at[static_cast<std::size_t>(k)] = shape.GetPoint(k + 2);
        }
    }
    return BuildPleat(piece, border, v, shapes, scale, points);
}

CGPPrimitive* CStyleConverter::BuildPleat(CGPattern* piece, CGPCurve* border, const CPleatValues& v,
                                          const std::vector<std::array<CPoint, 4>>& shapes, double scale,
                                          CGDPPointVector& points) {
    const int sub = v.subKind;
    const bool box = sub == 16 || sub == 32;
    const bool endsInside = sub == 2 || sub == 8 || sub == 32;
    const int n = m_pStyle->GetSizeCount();
    if (n == 0 || static_cast<int>(shapes.size()) != n) return nullptr;
    const int b = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, n - 1);
    const int foldSide = v.foldSide;
    // Shape points 2, 3, 4, 5 as indices 0-3: the opening's points in the
    // order they go into the border, with their types.
    struct COpening {
        int k, type;
    };
    std::vector<COpening> openings = {{0, CPT_OPENING_FIRST}, {2, CPT_OPENING_SECOND}};
    if (!endsInside) {
        openings.push_back({3, CPT_OPENING_FIRST});
        openings.push_back({1, CPT_OPENING_SECOND});
    }
    const double tolerance = m_pStyle->GetUnitsPerMM();
    for (const COpening& o : openings)
        if (!LiesOnBorder(border, Place(shapes[static_cast<std::size_t>(b)][static_cast<std::size_t>(o.k)], scale), b,
                          tolerance))
            return nullptr;

    // M2, M3, M4, M5: always new points.
    CGDPPoint* m[4] = {};
    for (int k = 0; k < 4; ++k) {
        std::vector<CPoint> placed(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            placed[static_cast<std::size_t>(i)] =
                Place(shapes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], scale);
        m[k] = NewGradedPiecePoint(piece, placed, points);
    }
    for (const COpening& o : openings) MakeOpeningPoint(border, m[o.k], o.type, b, tolerance);

    CGDCtrlPointList nodes;
    nodes.AddTail(MakeLineNode(NODE_CORNER, m[0], nullptr, nullptr, 1, 0));
    nodes.AddTail(MakeLineNode(NODE_CORNER, m[1], nullptr, nullptr, 1, 0));
    auto* line = new CGDPLine(piece, RGB(255, 255, 255), 1);
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);

    CGPleat* pleat = box ? static_cast<CGPleat*>(new CGBoxPleat(piece, endsInside ? 1 : 0))
                         : static_cast<CGPleat*>(new CGKnifePleat(piece, endsInside ? 1 : 0));
    CPleatParams params;
    params.firstBorder = border;
    params.secondBorder = endsInside ? nullptr : border;
    params.lineStart1 = m[0];
    params.lineEnd1 = m[1];
    params.lineStart2 = m[2];
    params.lineEnd2 = m[3];
    params.pleatLine = line;
    // A knife pleat takes the fold direction and is hidden; a box pleat's one
    // flag takes the fold direction.
    params.foldToOtherSide = box ? 0 : foldSide;
    params.hidden = box ? foldSide : 1;
    pleat->SetParamsUniform(params, 0);
    pleat->SetNotches(v.notchCode, v.notchType, Scaled(v.notchDepth * scale), Scaled(v.notchWidth * scale));
    const int units = m_pStyle->GetUnitsPerMM();
    pleat->SetLineAttributes(SettingToUnits(g_PleatLineSettings.spacing, units), g_PleatLineSettings.count,
                             SettingToUnits(g_PleatLineSettings.start, units));
    return pleat;
}
