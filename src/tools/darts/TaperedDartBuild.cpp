#include "tools/darts/TaperedDartBuild.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool AllZero(const std::vector<int>& v) {
    return std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
}

CGDPPoint* NewDartPoint(CGPattern* piece) {
    auto* point = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(point);
    return point;
}

int PieceSizeCount(const CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

// The mark on a new design point placed per size, in every size that holds the dart.
void AddMarkAt(CGDart* dart, const std::vector<CPoint>& at) {
    CGPattern* piece = dart->GetPattern();
    CGDPPoint* point = NewDartPoint(piece);
    for (std::size_t s = 0; s < at.size(); ++s) point->SetPos(static_cast<int>(s), at[s].x, at[s].y);
    CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(mark);
    for (int s = 0; s < static_cast<int>(at.size()); ++s)
        if (piece->IsInSize(s, dart)) piece->AddToSize(s, mark);
    for (int s = 0; s < static_cast<int>(at.size()); ++s) mark->Rebuild(s);
}

}  // namespace

CTaperedDartDims MeasureDartDefaults(int unitsPerMM, const std::vector<CPoint>& first, const std::vector<CPoint>& apex,
                                     const std::vector<CPoint>* waist, bool waistIsFixedPoint) {
    CTaperedDartDims dims;
    const std::size_t sizes = first.size();
    for (auto* v : {&dims.w1, &dims.w2, &dims.d1, &dims.d2}) v->assign(sizes, 0);
    if (apex.size() != sizes || (waist && waist->size() != sizes)) return dims;
    if (!waist) {
        for (std::size_t s = 0; s < sizes; ++s) dims.d2[s] = PointDistance(first[s], apex[s]);
        return dims;
    }
    std::vector<CTaperedDartMeasure> m;
    for (std::size_t s = 0; s < sizes; ++s) m.push_back(MeasureTaperedDartInSize(unitsPerMM, first[s], apex[s], (*waist)[s]));
    const bool onAxis = std::all_of(m.begin(), m.end(), [](const CTaperedDartMeasure& x) { return x.onAxis; });
    for (std::size_t s = 0; s < sizes; ++s) {
        dims.d2[s] = m[s].d2;
        dims.d1[s] = m[s].d1;
        if (!onAxis) dims.w2[s] = m[s].w2;
    }
    dims.inUse[TDART_D2] = 0;
    if (onAxis) {
        dims.inUse[TDART_D1] = 0;
    } else if (waistIsFixedPoint) {
        dims.inUse[TDART_D1] = 0;
        dims.inUse[TDART_W2] = 0;
    }
    return dims;
}

int PlaceApex(CGDPPoint* apex, const CGDPPoint* p, const std::vector<CPointList>* borderPolylines,
              const std::vector<int>& d2, bool apexIsFixedPoint, int unitsPerMM) {
    if (!apex || !p || AllZero(d2)) return 0;
    if (apexIsFixedPoint) return 1;
    // A free apex without a length lies 50 mm out.
    constexpr int kFreeApexMM = 50;
    for (int s = 0; s < static_cast<int>(d2.size()); ++s) {
        const auto i = static_cast<std::size_t>(s);
        const double length = d2[i] != 0 ? d2[i] : static_cast<double>(unitsPerMM) * kFreeApexMM;
        const CPoint ps = p->GetPos(s);
        CPoint towards = apex->GetPos(s);
        if (borderPolylines) {
            CPoint from, to;
            if (i >= borderPolylines->size() || (*borderPolylines)[i].GetCount() < 2 ||
                !BorderNormalAt(unitsPerMM, (*borderPolylines)[i], ps, unitsPerMM, &from, &to))
                continue;
            towards = CPoint(ps.x + (to.x - from.x), ps.y + (to.y - from.y));
        }
        const CPoint at = PointTowards(ps, towards, length);
        apex->SetPos(s, at.x, at.y);
    }
    return 1;
}

CTaperedDartChoice TaperedDartChoiceOf(const CTaperedDartDlg& dlg) {
    CTaperedDartChoice c;
    c.processMode = dlg.m_nProcessMode;
    c.overlapMode = dlg.m_nOverlapMode;
    c.drill = dlg.m_drill;
    c.notchType = dlg.m_nNotchType;
    c.notchCommand = dlg.m_nNotchCommand;
    c.notchDepth = dlg.m_nNotchDepth;
    c.notchWidth = dlg.m_nNotchWidth;
    return c;
}

int MakeDartPoints(CGDPPoint* p, CGDPPoint* a, const CTaperedDartDims& dims, int baseSize,
                   std::array<CGDPPoint*, 6>* out) {
    *out = {};
    if (!p || !a) return 0;
    CGPattern* piece = p->GetOwnerPattern();
    const int sizes = PieceSizeCount(piece);
    for (const auto* v : {&dims.w1, &dims.w2, &dims.d1, &dims.d2})
        if (static_cast<int>(v->size()) != sizes) return 0;
    if (sizes <= 0 || AllZero(dims.d1) || AllZero(dims.w2) || baseSize < 0 || baseSize >= sizes) return 0;
    const bool opening = dims.w1[static_cast<std::size_t>(baseSize)] != 0;
    CGDPPoint* o1 = opening ? NewDartPoint(piece) : nullptr;
    CGDPPoint* o2 = opening ? NewDartPoint(piece) : nullptr;
    CGDPPoint* k1 = NewDartPoint(piece);
    CGDPPoint* k2 = NewDartPoint(piece);
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const CTaperedDartPoints pts = TaperedDartPointsInSize(p->GetPos(s), a->GetPos(s), dims.d1[i], dims.w1[i], dims.w2[i]);
        k1->SetPos(s, pts.k1.x, pts.k1.y);
        k2->SetPos(s, pts.k2.x, pts.k2.y);
        if (opening) {
            o1->SetPos(s, pts.o1.x, pts.o1.y);
            o2->SetPos(s, pts.o2.x, pts.o2.y);
        }
    }
    *out = {o1, p, o2, k1, k2, a};
    return 1;
}

CGDPLine* MakeLegLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) {
    if (!piece || !a || !b) return nullptr;
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, b}) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        node->m_pPoint = p;
        nodes.AddTail(node);
    }
    auto* line = new CGDPLine(piece, g_LineColor, 1);
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    line->MarkChanged(-1);
    return line;
}

CGDart* MakeInnerDart(CGPattern* piece, const std::array<CGDPPoint*, 6>& points, const CTaperedDartChoice& choice) {
    if (!piece) return nullptr;
    auto [o1, p, o2, k1, k2, a] = points;
    (void)k2;
    CGDart* dart = nullptr;
    if (o1 && o2) {
        auto* diamond = new CGDiamondDart(piece);
        CDiamondDartParams params;
        params.mouthStart = o1;
        params.mouthEnd = o2;
        params.waistPoint = k1;
        params.tipPoint = a;
        params.upperLine = MakeLegLine(piece, o1, k1);
        params.lowerLine = MakeLegLine(piece, k1, a);
        params.tipDrillDistance = choice.drill.tip;
        params.waistDrillDistance = choice.drill.waist;
        params.baseDrillDistance = choice.drill.base;
        diamond->SetParams(params);
        diamond->SetPunch(choice.drill.operation, choice.drill.radius);
        dart = diamond;
    } else {
        auto* inner = new CGInnerTaperedDart(piece);
        CInnerTaperedDartParams params;
        params.firstTip = p;
        params.secondTip = a;
        params.waistPoint = k1;
        params.firstLine = MakeLegLine(piece, p, k1);
        params.secondLine = MakeLegLine(piece, k1, a);
        params.tipDrillDistance = choice.drill.tip;
        params.waistDrillDistance = choice.drill.waist;
        inner->SetParams(params);
        inner->SetPunch(choice.drill.operation, choice.drill.radius);
        dart = inner;
    }
    dart->SetParam(choice.processMode);
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    for (int s = 0; s < PieceSizeCount(piece); ++s) dart->Rebuild(s);
    return dart;
}

void CollapseEmptySizes(CGDart* dart, const std::vector<int>& w1, const std::vector<int>& d2) {
    CGPattern* piece = dart ? dart->GetPattern() : nullptr;
    if (!piece) return;
    std::vector<CGDPPoint*> moved;
    CGDPPoint *from = nullptr, *to = nullptr;
    const int sub = dart->GetSubKind();
    if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(dart)) {
        CTaperedDartParams d;
        tapered->GetParams(&d);
        from = d.mouthStart, to = d.mouthEnd;
        moved = {d.mouthStart, d.mouthEnd, d.waistPoint, d.tipPoint};
    } else if (auto* diamond = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams d;
        diamond->GetParams(&d);
        from = d.mouthStart, to = d.mouthEnd;
        moved = {d.mouthStart, d.mouthEnd, d.waistPoint, d.tipPoint};
    } else if (auto* innerDart = dynamic_cast<CGInnerTaperedDart*>(dart)) {
        CInnerTaperedDartParams d;
        innerDart->GetParams(&d);
        from = d.firstTip, to = d.secondTip;
        moved = {d.firstTip, d.secondTip, d.waistPoint};
    }
    if (!from || !to) return;
    const bool inner = sub == DART_INNER_TAPERED;
    for (int s = 0; s < PieceSizeCount(piece); ++s) {
        const auto i = static_cast<std::size_t>(s);
        const bool empty = inner ? (i < d2.size() && d2[i] == 0) : ((i < w1.size() && w1[i] == 0) || (i < d2.size() && d2[i] == 0));
        if (!empty) continue;
        CPoint mid;
        Midpoint(from->GetPos(s).x, from->GetPos(s).y, to->GetPos(s).x, to->GetPos(s).y, mid);
        for (CGDPPoint* p : moved)
            if (p) p->SetPos(s, mid.x, mid.y);
        piece->MarkChanged(s);
        dart->Rebuild(s);
    }
}

void AddDartMarks(CGDart* dart) {
    CGPattern* piece = dart ? dart->GetPattern() : nullptr;
    if (!piece) return;
    const int sizes = PieceSizeCount(piece);
    CGDPPoint *first = nullptr, *second = nullptr, *waist = nullptr, *apex = nullptr;
    bool opening = false;
    if (auto* diamond = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams d;
        diamond->GetParams(&d);
        first = d.mouthStart, second = d.mouthEnd, waist = d.waistPoint, apex = d.tipPoint;
        opening = true;
    } else if (auto* inner = dynamic_cast<CGInnerTaperedDart*>(dart)) {
        CInnerTaperedDartParams d;
        inner->GetParams(&d);
        first = d.firstTip, waist = d.waistPoint, apex = d.secondTip;
    }
    if (!first || !waist || !apex || (opening && !second)) return;
    std::vector<CPoint> centre, foot;
    for (int s = 0; s < sizes; ++s) {
        CPoint c = first->GetPos(s);
        if (opening) Midpoint(first->GetPos(s).x, first->GetPos(s).y, second->GetPos(s).x, second->GetPos(s).y, c);
        CPoint f;
        FootOnLinePts(c, apex->GetPos(s), waist->GetPos(s), f);
        centre.push_back(c);
        foot.push_back(f);
    }
    if (opening) AddMarkAt(dart, centre);
    AddMarkAt(dart, foot);
}
