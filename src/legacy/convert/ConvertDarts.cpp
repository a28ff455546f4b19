// Darts of a template or old piece. The source has worked out each dart's shape in
// every size; the new dart's points are taken from those shapes (made
// points) or from the drafting points the item refers to (taken points), so
// nothing is evaluated again. A dart on the outline opens at two control
// points of the border: a leg point already on the border keeps its control
// point, another one gets a new control point on the segment it lies on.
//
// Everything a dart needs is checked before anything is made: a reference
// the reader linked to nothing, a shape the source cannot give or a leg
// that lies on no segment of the border makes nothing and leaves no point,
// line or control point behind. A missing reference and a leg off the border
// are noted for the open's warning: the pattern maker must learn of a dart
// that did not come across.
#include "legacy/convert/StyleConverter.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/points/TplPoint.h"
#include "legacy/entities/OldPoint.h"
#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceInnerVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/style/OldStyle.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace {

using CShapePoints = std::array<CPoint, 8>;

// A shape record's points in the order the plans number them (both sources
// share the records).
void PointsOf(const CDartShape& s, CShapePoints& out) { out = {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2}; }
void PointsOf(const CInnerTaperedDartShape& s, CShapePoints& out) { out = {s.Tip1, s.Guide, s.Tip2, s.Side1, s.Side2}; }
void PointsOf(const CQuadDartShape& s, CShapePoints& out) {
    out = {s.MouthPoint, s.BendPoint, s.Apex, s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.CapPoint};
}

// The item's shape of a size through its own shape record type.
template <class Shape, class Item>
bool ShapeOf(Item& item, int size, CShapePoints& out) {
    Shape s;
    if (!item.GetShape(size, s)) return false;
    PointsOf(s, out);
    return true;
}

// What a dart item gives, whatever its class: its references E1-E3, its
// stored values V1-V15 (1-based) and its shape in one size.
struct CDartSource {
    CTplPoint* e[4] = {};
    int v[16] = {};
    CTplPieceDart* item = nullptr;

    bool Shape(int size, CShapePoints& out) const {
        out = {};
        if (auto* d = dynamic_cast<CTplPieceBorderVDart*>(item)) return ShapeOf<CDartShape>(*d, size, out);
        if (auto* d = dynamic_cast<CTplPieceInnerVDart*>(item)) return ShapeOf<CDartShape>(*d, size, out);
        if (auto* d = dynamic_cast<CTplPieceInnerTaperedDart*>(item)) return ShapeOf<CInnerTaperedDartShape>(*d, size, out);
        if (auto* d = dynamic_cast<CTplPieceTaperedDart*>(item)) return ShapeOf<CQuadDartShape>(*d, size, out);
        if (auto* d = dynamic_cast<CTplPieceDiamondDart*>(item)) return ShapeOf<CQuadDartShape>(*d, size, out);
        return false;
    }
};

void BorderFields(CDartSource& s, const CTplPieceBorderVDart& d) {
    const int v[] = {d.m_nFoldSide,   d.m_nEndMark,    d.m_nDrillSymbol, d.m_nReserved1,
                     d.m_nEndMarkDistance, d.m_nDrillRadius, d.m_nNotchOption, d.m_nReserved2,
                     d.m_nNotchType,  d.m_nNotchDepth, d.m_nNotchWidth};
    std::copy(std::begin(v), std::end(v), s.v + 1);
}

void InnerFields(CDartSource& s, const CTplPieceInnerVDart& d) {
    const int v[] = {d.m_nEndMark,          d.m_nApexDrillSymbol, d.m_nReserved1,
                     d.m_nApexDrillDistance, d.m_nApexDrillRadius, d.m_nLegDrillSymbol,
                     d.m_nReserved2,        d.m_nLegDrillDistance, d.m_nLegDrillRadius};
    std::copy(std::begin(v), std::end(v), s.v + 1);
}

void TaperedValues(CDartSource& s, const CTplPieceInnerTaperedDart::CParams& p) {
    const int v[] = {p.markMode,     p.tipMarkType, p.spare1,           p.tipMarkDistance, p.tipMarkSize,
                     p.sideMarkType, p.spare2,      p.sideMarkDistance, p.sideMarkSize};
    std::copy(std::begin(v), std::end(v), s.v + 1);
}

void TaperedValues(CDartSource& s, const CTplPieceTaperedDart::CParams& p) {
    const int v[] = {p.foldDirection, p.apexMarkMode, p.apexMarkType, p.spare1,        p.apexMarkDistance,
                     p.apexMarkSize,  p.bendMarkType, p.spare3,       p.bendMarkInset, p.bendMarkSize,
                     p.notchCode,     p.spare2,       p.notchType,    p.notchDepth,    p.notchWidth};
    std::copy(std::begin(v), std::end(v), s.v + 1);
}

void TaperedValues(CDartSource& s, const CTplPieceDiamondDart::CParams& p) {
    const int v[] = {p.apexMarkMode,  p.apexMarkType,  p.spare1,       p.apexMarkDistance, p.apexMarkSize,
                     p.bendMarkType,  p.spare2,        p.bendMarkInset, p.bendMarkSize,    p.mouthMarkType,
                     p.spare3,        p.mouthMarkDistance, p.mouthMarkSize};
    std::copy(std::begin(v), std::end(v), s.v + 1);
}

// The references (E1, E2, ... in the order given) and values of an item of
// class T; false when the item is of another class.
template <class T>
bool ReadAs(CTplPieceDart* item, CDartSource& s, std::initializer_list<CTplPoint* T::CParams::*> refs) {
    auto* d = dynamic_cast<T*>(item);
    if (!d) return false;
    typename T::CParams p;
    d->GetParams(p);
    int k = 1;
    for (auto ref : refs) s.e[k++] = p.*ref;
    if constexpr (std::is_base_of_v<CTplPieceBorderVDart, T>)
        BorderFields(s, *d);
    else if constexpr (std::is_base_of_v<CTplPieceInnerVDart, T>)
        InnerFields(s, *d);
    else
        TaperedValues(s, p);
    return true;
}

// The item's references and values; false for a class the sub-kind does not name.
bool ReadDart(CTplPieceDart* item, CDartSource& s) {
    s.item = item;
    using V1 = CTplPieceVDart1::CParams;
    using V2 = CTplPieceInnerVDart2::CParams;
    using V4 = CTplPieceVDart4::CParams;
    using V8 = CTplPieceInnerVDart8::CParams;
    using V16 = CTplPieceVDart16::CParams;
    using V32 = CTplPieceInnerVDart32::CParams;
    using V64 = CTplPieceVDart64::CParams;
    using T128 = CTplPieceInnerTaperedDart::CParams;
    using T256 = CTplPieceTaperedDart::CParams;
    using D512 = CTplPieceDiamondDart::CParams;
    switch (item->GetSubKind()) {
    case CTplPieceDart::kVDart1: return ReadAs<CTplPieceVDart1>(item, s, {&V1::base, &V1::apex});
    case CTplPieceDart::kInnerVDart2: return ReadAs<CTplPieceInnerVDart2>(item, s, {&V2::base, &V2::apex});
    case CTplPieceDart::kVDart4: return ReadAs<CTplPieceVDart4>(item, s, {&V4::legPoint1, &V4::legPoint2});
    case CTplPieceDart::kInnerVDart8:
        return ReadAs<CTplPieceInnerVDart8>(item, s, {&V8::legPoint1, &V8::legPoint2});
    case CTplPieceDart::kVDart16:
        return ReadAs<CTplPieceVDart16>(item, s, {&V16::legPoint1, &V16::legPoint2, &V16::apexPoint});
    case CTplPieceDart::kInnerVDart32:
        return ReadAs<CTplPieceInnerVDart32>(item, s, {&V32::legPoint1, &V32::legPoint2, &V32::apexPoint});
    case CTplPieceDart::kVDart64: return ReadAs<CTplPieceVDart64>(item, s, {&V64::legPoint, &V64::apexPoint});
    case CTplPieceDart::kInnerTapered:
        return ReadAs<CTplPieceInnerTaperedDart>(item, s, {&T128::tipPoint1, &T128::guidePoint, &T128::tipPoint2});
    case CTplPieceDart::kTapered:
        return ReadAs<CTplPieceTaperedDart>(item, s, {&T256::centrePoint, &T256::bendCentre, &T256::apexPoint});
    case CTplPieceDart::kDiamond:
        return ReadAs<CTplPieceDiamondDart>(item, s, {&D512::centrePoint, &D512::bendCentre, &D512::apexPoint});
    default: return false;
    }
}

// A stored punch kind: the rectangle's 4 and 5 punch as 1.
int PunchKind(int v) { return v == 4 || v == 5 ? 1 : v; }

// What one sub-kind makes: the shape points made into new points (in order),
// whether they are made after the taken points, the references taken, and
// which of the two lists each role (legs, apex and so on) comes from. A role
// below 0 names a made point (-1 the first), else a reference.
struct CDartPlan {
    int subKind;
    bool onBorder;
    std::vector<int> made;
    bool madeLast;
    std::vector<int> taken;
    std::vector<int> roles;                      // in the order of the kind's params
    std::vector<std::pair<int, int>> lines;      // design lines between roles
};

const CDartPlan kDartPlans[] = {
    // roles: L1, L2, A
    {CTplPieceDart::kVDart1, true, {2, 4}, false, {2}, {-1, -2, 2}, {{-1, 2}}},
    {CTplPieceDart::kInnerVDart2, false, {2, 4}, false, {2}, {-1, -2, 2}, {{-1, 2}}},
    {CTplPieceDart::kVDart4, true, {1}, false, {1, 2}, {1, 2, -1}, {{1, -1}}},
    {CTplPieceDart::kInnerVDart8, false, {1}, false, {1, 2}, {1, 2, -1}, {{1, -1}}},
    {CTplPieceDart::kVDart16, true, {}, false, {1, 2, 3}, {1, 2, 3}, {{1, 3}}},
    {CTplPieceDart::kInnerVDart32, false, {}, false, {1, 2, 3}, {1, 2, 3}, {{1, 3}}},
    {CTplPieceDart::kVDart64, true, {4}, true, {1, 2}, {1, -1, 2}, {{1, 2}}},
    // first tip, second tip, waist
    {CTplPieceDart::kInnerTapered, false, {3}, false, {1, 3}, {1, 3, -1}, {{-1, 1}, {-1, 3}}},
    // mouth start (L1), mouth end (L2), waist, tip
    {CTplPieceDart::kTapered, true, {3, 5, 6}, false, {3}, {-1, -2, -3, 3}, {{-1, -3}, {-3, 3}}},
    {CTplPieceDart::kDiamond, false, {3, 5, 6}, false, {3}, {-1, -2, -3, 3}, {{-1, -3}, {-3, 3}}},
};

}  // namespace

CGPPrimitive* CStyleConverter::ConvertTemplateDart(CGPattern* piece, CGPCurve* border, CTplPieceDart* item,
                                                   double scale, CGDPPointVector& points) {
    CDartSource src;
    CTplStyle* tpl = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!tpl || n == 0 || !ReadDart(item, src)) return nullptr;
    CDartInput in;
    in.subKind = item->GetSubKind();
    std::copy(std::begin(src.v), std::end(src.v), in.values);
    if (DartReadsShapes(in.subKind)) {
        in.shapes.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (!src.Shape(TemplateSize(tpl, i), in.shapes[static_cast<std::size_t>(i)])) return nullptr;
    }
    const CPoint offset = m_ptTemplateOffset;
    in.has = [&src](int k) { return src.e[k] != nullptr; };
    in.basePosition = [&src, this, tpl](int k) {
        CPoint p(0, 0);
        src.e[k]->GetPosition(TemplateSize(tpl, std::clamp(m_pStyle->GetBaseSizeIndex(), 0, m_pStyle->GetSizeCount() - 1)), p);
        return p;
    };
    in.take = [&, piece, scale](int k) {
        return FindOrAddTemplatePoint(piece, src.e[k], scale, points, offset.x, offset.y);
    };
    return BuildDart(piece, border, in, scale, points);
}

CGPPrimitive* CStyleConverter::BuildDart(CGPattern* piece, CGPCurve* border, const CDartInput& in, double scale,
                                         CGDPPointVector& points) {
    const CDartPlan* plan = nullptr;
    for (const CDartPlan& p : kDartPlans)
        if (p.subKind == in.subKind) plan = &p;
    const int n = m_pStyle->GetSizeCount();
    if (!plan || n == 0 || (plan->onBorder && !border)) return nullptr;
    if (!plan->made.empty() && static_cast<int>(in.shapes.size()) != n) return nullptr;
    const int b = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, n - 1);
    for (int e : plan->taken)
        if (!in.has(e)) {
            NoteLeftOut(piece, kLeftDartWithoutReference);
            return nullptr;
        }
    const auto& shapes = in.shapes;

    // A role's base-size place, for the border searches.
    auto basePlace = [&](int role) {
        if (role < 0)
            return Place(shapes[static_cast<std::size_t>(b)][static_cast<std::size_t>(plan->made[-role - 1])], scale);
        return Place(in.basePosition(role), scale);
    };
    const double tolerance = m_pStyle->GetUnitsPerMM();
    if (plan->onBorder && (!LiesOnBorder(border, basePlace(plan->roles[0]), b, tolerance) ||
                           !LiesOnBorder(border, basePlace(plan->roles[1]), b, tolerance))) {
        NoteLeftOut(piece, kLeftDartOffBorder);
        return nullptr;
    }

    // Made and taken points.
    std::vector<CGDPPoint*> made;
    std::vector<CGDPPoint*> taken(4, nullptr);
    auto makePoints = [&]() {
        for (int k : plan->made) {
            std::vector<CPoint> placed(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                placed[static_cast<std::size_t>(i)] =
                    Place(shapes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], scale);
            made.push_back(NewGradedPiecePoint(piece, placed, points));
        }
    };
    if (!plan->madeLast) makePoints();
    for (int e : plan->taken) taken[static_cast<std::size_t>(e)] = in.take(e);
    if (plan->madeLast) makePoints();
    auto role = [&](int r) { return r < 0 ? made[static_cast<std::size_t>(-r - 1)] : taken[static_cast<std::size_t>(r)]; };

    // The opening's two control points; the second is looked for once the
    // first is in place, so two legs on one segment keep their order.
    if (plan->onBorder) {
        MakeOpeningPoint(border, role(plan->roles[0]), CPT_OPENING_FIRST, b, tolerance);
        MakeOpeningPoint(border, role(plan->roles[1]), CPT_OPENING_SECOND, b, tolerance);
    }

    std::vector<CGDPLine*> lines;
    for (const auto& [from, to] : plan->lines) {
        CGDCtrlPointList nodes;
        nodes.AddTail(MakeLineNode(NODE_CORNER, role(from), nullptr, nullptr, 1, 0));
        nodes.AddTail(MakeLineNode(NODE_CORNER, role(to), nullptr, nullptr, 1, 0));
        auto* line = new CGDPLine(piece, RGB(255, 255, 255), 0);
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        lines.push_back(line);
    }

    const int* v = in.values;
    auto r = [&](int k) { return Scaled(v[k] * scale); };
    // The marks: the inner kinds' process mode and punch, the border kinds'
    // fold direction first and their leg notches (from value `notch` on).
    auto innerMarks = [&](CGInnerDart* d) {
        d->SetParam(v[1]);
        d->SetPunch(PunchKind(v[2]), r(5));
    };
    auto borderMarks = [&](CGBorderDart* d, int notch) {
        d->SetFoldDirection(v[1]);
        d->SetParam(v[2]);
        d->SetPunch(PunchKind(v[3]), r(6));
        d->SetNotches(v[notch], v[notch + 2], r(notch + 3), r(notch + 4));
    };
    CGPPrimitive* dart = nullptr;
    switch (plan->subKind) {
    case CTplPieceDart::kVDart1:
    case CTplPieceDart::kVDart4:
    case CTplPieceDart::kVDart16:
    case CTplPieceDart::kVDart64: {
        auto* d = new CGVDart(piece);
        CVDartParams p;
        p.border = border;
        p.legStart = role(plan->roles[0]);
        p.legEnd = role(plan->roles[1]);
        p.apex = role(plan->roles[2]);
        p.dartLine = lines[0];
        p.drillDistance = r(5);
        d->SetParams(p);
        borderMarks(d, 7);
        dart = d;
        break;
    }
    case CTplPieceDart::kInnerVDart2:
    case CTplPieceDart::kInnerVDart8:
    case CTplPieceDart::kInnerVDart32: {
        auto* d = new CGInnerVDart(piece);
        CInnerVDartParams p;
        p.legStart = role(plan->roles[0]);
        p.legEnd = role(plan->roles[1]);
        p.apex = role(plan->roles[2]);
        p.dartLine = lines[0];
        p.tipDrillDistance = r(4);
        p.baseDrillDistance = r(8);
        d->SetParams(p);
        innerMarks(d);
        dart = d;
        break;
    }
    case CTplPieceDart::kInnerTapered: {
        auto* d = new CGInnerTaperedDart(piece);
        CInnerTaperedDartParams p;
        p.firstTip = role(plan->roles[0]);
        p.secondTip = role(plan->roles[1]);
        p.waistPoint = role(plan->roles[2]);
        p.firstLine = lines[0];
        p.secondLine = lines[1];
        p.tipDrillDistance = r(4);
        p.waistDrillDistance = r(8);
        d->SetParams(p);
        innerMarks(d);
        dart = d;
        break;
    }
    case CTplPieceDart::kTapered: {
        auto* d = new CGTaperedDart(piece);
        CTaperedDartParams p;
        p.border = border;
        p.mouthStart = role(plan->roles[0]);
        p.mouthEnd = role(plan->roles[1]);
        p.waistPoint = role(plan->roles[2]);
        p.tipPoint = role(plan->roles[3]);
        p.upperLine = lines[0];
        p.lowerLine = lines[1];
        p.tipDrillDistance = r(5);
        p.waistDrillDistance = r(9);
        d->SetParams(p);
        borderMarks(d, 11);
        dart = d;
        break;
    }
    default: {
        auto* d = new CGDiamondDart(piece);
        CDiamondDartParams p;
        p.mouthStart = role(plan->roles[0]);
        p.mouthEnd = role(plan->roles[1]);
        p.waistPoint = role(plan->roles[2]);
        p.tipPoint = role(plan->roles[3]);
        p.upperLine = lines[0];
        p.lowerLine = lines[1];
        p.tipDrillDistance = r(4);
        p.waistDrillDistance = r(8);
        p.baseDrillDistance = r(12);
        d->SetParams(p);
        innerMarks(d);
        dart = d;
        break;
    }
    }
    return dart;
}

CGPPrimitive* CStyleConverter::ConvertOldDart(CGPattern* piece, CGPCurve* border, COldPieceDart* item, double scale,
                                              CGDPPointVector& points) {
    const COldStyle* old = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!old || n == 0) return nullptr;
    CDartInput in;
    in.subKind = item->GetSubKind();
    // The references and the values in record order, and the shape of a
    // size, by the item's class.
    std::vector<COldPoint*> refs;
    std::function<bool(int, CShapePoints&)> shape;
    auto values = [&in](const auto& from) {
        int k = 1;
        for (int v : from)
            if (k < 16) in.values[k++] = v;
    };
    // The darts of three points and a row of values.
    auto valued = [&](auto* d, auto shapeRecord) {
        typename std::remove_pointer_t<decltype(d)>::CParams p;
        d->GetParams(p);
        refs = p.points;
        values(p.values);
        shape = [d](int size, CShapePoints& out) { return ShapeOf<decltype(shapeRecord)>(*d, size, out); };
    };
    if (auto* d = dynamic_cast<COldPieceBorderVDart*>(item)) {
        COldPieceBorderVDart::CParams p;
        d->GetParams(p);
        refs = p.points;
        const COldBorderDartValues& v = p.values;
        values(std::initializer_list<int>{v.foldSide, v.markMode, v.punch1, v.extra1, v.length, v.punchDistance1,
                                          v.punch2, v.extra2, v.punch3, v.punchDistance2, v.punchDistance3});
        shape = [d](int size, CShapePoints& out) { return ShapeOf<COldDartShape>(*d, size, out); };
    } else if (auto* d = dynamic_cast<COldPieceInnerVDart*>(item)) {
        COldPieceInnerVDart::CParams p;
        d->GetParams(p);
        refs = p.points;
        const COldInnerMarks& m = p.marks;
        values(std::initializer_list<int>{m.mode, m.apexKind, m.apexValue, m.apexDistance, m.apexSize, m.legKind,
                                          m.legValue, m.legDistance, m.legSize});
        shape = [d](int size, CShapePoints& out) { return ShapeOf<COldDartShape>(*d, size, out); };
    } else if (auto* d = dynamic_cast<COldPieceInnerTaperedDart*>(item)) {
        valued(d, COldInnerTaperedDartShape{});
    } else if (auto* d = dynamic_cast<COldQuadDart*>(item)) {
        valued(d, COldQuadDartShape{});
    } else {
        return nullptr;
    }
    // A missing reference leaves the old shape as it was: nothing to take.
    for (COldPoint* r : refs)
        if (!r) {
            NoteLeftOut(piece, kLeftDartWithoutReference);
            return nullptr;
        }
    if (DartReadsShapes(in.subKind)) {
        in.shapes.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (!shape(OldSize(old, i), in.shapes[static_cast<std::size_t>(i)])) return nullptr;
    }
    auto ref = [&refs](int k) { return k >= 1 && k <= static_cast<int>(refs.size()) ? refs[static_cast<std::size_t>(k - 1)] : nullptr; };
    in.has = [&ref](int k) { return ref(k) != nullptr; };
    in.basePosition = [&, old](int k) {
        CPoint p(0, 0);
        ref(k)->GetPosition(OldSize(old, std::clamp(m_pStyle->GetBaseSizeIndex(), 0, n - 1)), p);
        return p;
    };
    in.take = [&, piece, scale](int k) { return FindOrAddOldPoint(piece, ref(k), scale, points); };
    return BuildDart(piece, border, in, scale, points);
}
