/*
 * Turns dialog values and picked points into a dart in every size of a piece. Per-size widths and
 * lengths are measured and checked, the apex is placed, and MakeDartPoints creates the missing
 * points in a fixed order of six. MakeInnerDart and MakeBorderDart both unpack that order, one for
 * a dart inside the piece, the other for one spliced into a border. The remaining functions work
 * on a finished dart: they read its points back through DartPartsOf to collapse sizes without a
 * dart, add marks and delete assistant curves along the legs. Vectors here are indexed by size.
 */
#include "tools/darts/TaperedDartBuild.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "geometry/PolylineLocate.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "tools/darts/DartBorderOpening.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <cstdlib>

namespace {

// An empty vector counts as all zero, so callers treat missing values like a dart without
// measures.
bool AllZero(const std::vector<int>& v) {
    return std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
}

// The point joins the piece at once but has no positions yet; the caller sets one for each size.
CGDPPoint* NewDartPoint(CGPattern* piece) {
    auto* point = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(point);
    return point;
}

// Gives 0 for a null piece or one without a style, so loops over sizes simply do not run.
int PieceSizeCount(const CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

// The mark on a new design point placed per size, in every size that holds the dart.
void AddMarkAt(CGDart* dart, const std::vector<CPoint>& at) {
    // The positions are set in every size before the mark is made, because Rebuild is called for
    // all sizes, including those the mark is not added to.
    CGPattern* piece = dart->GetPattern();
    CGDPPoint* point = NewDartPoint(piece);
    for (std::size_t s = 0; s < at.size(); ++s) point->SetPos(static_cast<int>(s), at[s].x, at[s].y);
    CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(mark);
    for (int s = 0; s < static_cast<int>(at.size()); ++s)
        if (piece->IsInSize(s, dart)) piece->AddToSize(s, mark);
    // A separate loop, so that the mark has joined all its sizes before the first rebuild.
    for (int s = 0; s < static_cast<int>(at.size()); ++s) mark->Rebuild(s);
}

// A tapered, diamond or inner tapered dart's points and leg lines: the first
// and second are the opening's ends (an inner dart: its first point, no
// second), then the waist point and the apex.
struct CDartParts {
    CGDPPoint* first = nullptr;
    CGDPPoint* second = nullptr;
    CGDPPoint* waist = nullptr;
    CGDPPoint* apex = nullptr;
    // leg1 runs from first to waist and leg2 from waist to apex. The mirrored legs have no line of
    // their own here.
    CGDPLine* leg1 = nullptr;
    CGDPLine* leg2 = nullptr;
    // False only for an inner dart, whose second is null. It also stays true when nothing was
    // recognised, so test the points before relying on it.
    bool opening = true;
};

// Finds the dart's kind by casting and copies its parameters into one common layout. A null dart
// or another kind gives null points, which callers must check for.
CDartParts DartPartsOf(CGDart* dart) {
    CDartParts out;
    if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(dart)) {
        CTaperedDartParams d;
        tapered->GetParams(&d);
        out = {d.mouthStart, d.mouthEnd, d.waistPoint, d.tipPoint, d.upperLine, d.lowerLine, true};
    } else if (auto* diamond = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams d;
        diamond->GetParams(&d);
        out = {d.mouthStart, d.mouthEnd, d.waistPoint, d.tipPoint, d.upperLine, d.lowerLine, true};
    } else if (auto* inner = dynamic_cast<CGInnerTaperedDart*>(dart)) {
        CInnerTaperedDartParams d;
        inner->GetParams(&d);
        out = {d.firstTip, nullptr, d.waistPoint, d.secondTip, d.firstLine, d.secondLine, false};
    }
    return out;
}

}  // namespace

// Proposes dialog values from the picks. Without a waist only D2 is measured: first (0,0) and apex
// (300,400) give 500. With a waist, D2, D1 and possibly W2 come from its position. W1 stays 0
// throughout.
CTaperedDartDims MeasureDartDefaults(int unitsPerMM, const std::vector<CPoint>& first, const std::vector<CPoint>& apex,
                                     const std::vector<CPoint>* waist, bool waistIsFixedPoint) {
    CTaperedDartDims dims;
    const std::size_t sizes = first.size();
    for (auto* v : {&dims.w1, &dims.w2, &dims.d1, &dims.d2}) v->assign(sizes, 0);
    // Mismatched vectors give zeros in every size instead of reading past an end.
    if (apex.size() != sizes || (waist && waist->size() != sizes)) return dims;
    if (!waist) {
        for (std::size_t s = 0; s < sizes; ++s) dims.d2[s] = PointDistance(first[s], apex[s]);
        return dims;
    }
    std::vector<CTaperedDartMeasure> m;
    for (std::size_t s = 0; s < sizes; ++s) m.push_back(MeasureTaperedDartInSize(unitsPerMM, first[s], apex[s], (*waist)[s]));
    // One size with its waist off the axis is enough to make this false for all sizes, since the
    // flags set below apply to the whole dart, not to a size.
    const bool onAxis = std::all_of(m.begin(), m.end(), [](const CTaperedDartMeasure& x) { return x.onAxis; });
    for (std::size_t s = 0; s < sizes; ++s) {
        dims.d2[s] = m[s].d2;
        dims.d1[s] = m[s].d1;
        if (!onAxis) dims.w2[s] = m[s].w2;
    }
    // With a waist picked, D2 is always taken out of use. A waist on the axis also fixes D1 but
    // leaves W2 at 0 and in use; a fixed waist off the axis settles both D1 and W2; a free one off
    // the axis leaves both in use.
    dims.inUse[TDART_D2] = 0;
    if (onAxis) {
        dims.inUse[TDART_D1] = 0;
    } else if (waistIsFixedPoint) {
        dims.inUse[TDART_D1] = 0;
        dims.inUse[TDART_W2] = 0;
    }
    return dims;
}

// Moves the apex to distance D2 from p in each size, along the border's normal if polylines are
// given, otherwise towards where the apex already lies. Returns 0 when there is nothing to build,
// and that test comes first: even a fixed apex gives 0 if D2 is zero in every size.
int PlaceApex(CGDPPoint* apex, const CGDPPoint* p, const std::vector<CPointList>* borderPolylines,
              const std::vector<int>& d2, bool apexIsFixedPoint, int unitsPerMM) {
    if (!apex || !p || AllZero(d2)) return 0;
    if (apexIsFixedPoint) return 1;
    // A free apex without a length lies 50 mm out.
    constexpr int kFreeApexMM = 50;
    for (int s = 0; s < static_cast<int>(d2.size()); ++s) {
        const auto i = static_cast<std::size_t>(s);
        // Reached with 0 only when another size has a length. At 10 units per mm such a size gets
        // 500 units.
        const double length = d2[i] != 0 ? d2[i] : static_cast<double>(unitsPerMM) * kFreeApexMM;
        const CPoint ps = p->GetPos(s);
        CPoint towards = apex->GetPos(s);
        if (borderPolylines) {
            CPoint from, to;
            // A size without a usable border or normal keeps its apex where it was; the other
            // sizes are still placed and the result is still 1.
            if (i >= borderPolylines->size() || (*borderPolylines)[i].GetCount() < 2 ||
                !BorderNormalAt(unitsPerMM, (*borderPolylines)[i], ps, unitsPerMM, &from, &to))
                continue;
            // Only the normal's direction is used, shifted to start at p: from (10,0) to (10,50)
            // with p at (12,1) gives (12,51).
            towards = CPoint(ps.x + (to.x - from.x), ps.y + (to.y - from.y));
        }
        const CPoint at = PointTowards(ps, towards, length);
        apex->SetPos(s, at.x, at.y);
    }
    return 1;
}

// The builders below take this plain copy, so they need nothing from the dialog itself.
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

// A dart needs W2, D1 and D2 all nonzero in the same size, and one such size is enough. W1 is not
// asked for, as a dart without an opening is valid.
bool TaperedDartValuesMakeADart(const std::vector<int>& w2, const std::vector<int>& d1, const std::vector<int>& d2,
                                std::string* problem) {
    const std::size_t sizes = std::min({w2.size(), d1.size(), d2.size()});
    for (std::size_t s = 0; s < sizes; ++s)
        if (w2[s] != 0 && d1[s] != 0 && d2[s] != 0) return true;
    if (!problem) return false;
    *problem = LoadResString(IDS_TDART_NO_DART);
    // Names the columns that are zero throughout. There may be none: W2 {0,200}, D1 {300,0} and D2
    // {500,500} fail in both sizes although no column is all zero, and then only the general
    // message is given.
    std::string zero;
    const std::pair<UINT, const std::vector<int>*> columns[] = {
        {IDS_TDART_W2, &w2}, {IDS_TDART_D1, &d1}, {IDS_TDART_D2, &d2}};
    for (const auto& [title, values] : columns) {
        if (!AllZero(*values)) continue;
        if (!zero.empty()) zero += ", ";
        zero += LoadResString(title);
    }
    if (!zero.empty()) *problem += "\n" + FormatResString(IDS_TDART_ZERO_IN_EVERY_SIZE, {zero});
    return false;
}

// Creates the opening ends and both waist points around the axis from p to a. All checks come
// before the first new point, so a result of 0 leaves the piece unchanged and out filled with
// nulls.
int MakeDartPoints(CGDPPoint* p, CGDPPoint* a, const CTaperedDartDims& dims, int baseSize,
                   std::array<CGDPPoint*, 6>* out) {
    *out = {};
    if (!p || !a) return 0;
    CGPattern* piece = p->GetOwnerPattern();
    const int sizes = PieceSizeCount(piece);
    for (const auto* v : {&dims.w1, &dims.w2, &dims.d1, &dims.d2})
        if (static_cast<int>(v->size()) != sizes) return 0;
    if (sizes <= 0 || AllZero(dims.d1) || AllZero(dims.w2) || baseSize < 0 || baseSize >= sizes) return 0;
    // The base size alone decides whether the dart has opening ends, for all sizes. Sizes whose
    // own W1 is 0 are dealt with later by CollapseEmptySizes.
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
    // The order of out is a contract with MakeInnerDart and MakeBorderDart; o1 and o2 are null
    // together when there is no opening.
    return 1;
}

// Makes a straight two-node line on existing points. The nodes refer to the points themselves, so
// the leg follows when a point is moved. Returns null if an argument is null.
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

// Both opening ends present make a diamond dart; otherwise p itself becomes the first tip of an
// inner tapered dart. Only k1 is stored as the waist, k2 is not used.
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
        // The base drill distance is passed on only here, as the inner tapered dart has no opening
        // to measure it from.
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
    // Rebuilding comes last, once the dart has its parameters and belongs to the piece and its
    // sizes.
    for (int s = 0; s < PieceSizeCount(piece); ++s) dart->Rebuild(s);
    return dart;
}

// Expects the points as opening start, opening end, waist, apex, with the waist on the side of the
// start. The dart joins just the sizes that hold the border. It is not rebuilt here:
// MakeBorderDart splices it into the border first.
CGTaperedDart* NewBorderTaperedDart(CGPattern* piece, CGPCurve* border, const std::array<CGDPPoint*, 4>& points,
                                    const CTaperedDartChoice& choice) {
    auto [first, second, waist, apex] = points;
    auto* dart = new CGTaperedDart(piece);
    CTaperedDartParams params;
    params.border = border;
    params.mouthStart = first;
    params.mouthEnd = second;
    params.waistPoint = waist;
    params.tipPoint = apex;
    params.upperLine = MakeLegLine(piece, first, waist);
    params.lowerLine = MakeLegLine(piece, waist, apex);
    params.tipDrillDistance = choice.drill.tip;
    params.waistDrillDistance = choice.drill.waist;
    dart->SetParams(params);
    dart->SetFoldDirection(choice.overlapMode);
    dart->SetParam(choice.processMode);
    dart->SetPunch(choice.drill.operation, choice.drill.radius);
    dart->SetNotches(choice.notchCommand, choice.notchType, choice.notchDepth, choice.notchWidth);
    piece->AddPrimitive(dart);
    const CGStyle* style = piece->GetStyle();
    for (int s = 0; style && s < style->GetSizeCount(); ++s)
        if (piece->IsInSize(s, border)) piece->AddToSize(s, dart);
    return dart;
}

// Orders the opening along the border, makes the dart, splices it in and rebuilds both. The array
// is a copy, so the swaps below do not reach the caller. Each null return comes before anything is
// added to the piece.
CGTaperedDart* MakeBorderDart(CGPattern* piece, CGPCurve* border, int size, std::array<CGDPPoint*, 6> points,
                              const CTaperedDartChoice& choice, int notify) {
    auto& [o1, p, o2, k1, k2, a] = points;
    (void)p;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || !border || !o1 || !o2 || !k1 || !k2 || !a || size < 0 || size >= style->GetSizeCount()) return nullptr;
    const int u = style->GetUnitsPerMM();
    const CPointList closed = ClosedBorderPolyline(border, size);
    const double length = ExactPolylineLength(closed);
    if (closed.GetCount() < 3 || length <= 0.0) return nullptr;
    // Each opening end's place along the border: its nearest border point.
    auto along = [&](const CGDPPoint* end) {
        const CPoint at = end->GetPos(size);
        CPoint snapped;
        double distance = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        // -1 marks an end that could not be located; real distances start at 0.
        if (!LocateOnClosedPolyline(closed, 1e12, at.x, at.y, snapped, distance, segStart, vertex, segEnd)) return -1.0;
        return DistanceAlongBorder(u, closed, snapped);
    };
    double first = along(o1), second = along(o2);
    if (first < 0.0 || second < 0.0) return nullptr;
    // The opening must run forward along the border by the shorter way. On a border of length
    // 1000, ends at 100 and 900 are 800 apart forward but 200 the other way, so they are swapped.
    // The waist points swap too, keeping k1 beside o1.
    if (ForwardAlongBorder(first, second, length) > ForwardAlongBorder(second, first, length)) {
        std::swap(o1, o2);
        std::swap(k1, k2);
        std::swap(first, second);
    }
    CGTaperedDart* dart = NewBorderTaperedDart(piece, border, {o1, o2, k1, a}, choice);
    SpliceDartIntoBorder(size, border, dart, notify);
    border->SetModified(-1);
    dart->SetModified(-1);
    // The border is rebuilt before the dart in each size, after the splice has changed it.
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (piece->IsInSize(s, border)) border->Rebuild(s);
        if (piece->IsInSize(s, dart)) dart->Rebuild(s);
    }
    return dart;
}

// Draws all points of the dart together in sizes where it should not show. With W1 at 0 and
// opening ends at (100,0) and (300,0), every point goes to (200,0). Sizes beyond the end of a
// vector are left alone.
void CollapseEmptySizes(CGDart* dart, const std::vector<int>& w1, const std::vector<int>& d2) {
    CGPattern* piece = dart ? dart->GetPattern() : nullptr;
    const CDartParts d = DartPartsOf(dart);
    if (!piece || !d.first || !d.apex) return;
    // An opening collapses to its middle, an inner dart to the middle of its
    // first point and apex (by its length alone).
    CGDPPoint* from = d.first;
    CGDPPoint* to = d.opening ? d.second : d.apex;
    if (!to) return;
    const std::vector<CGDPPoint*> moved =
        d.opening ? std::vector<CGDPPoint*>{d.first, d.second, d.waist, d.apex} : std::vector<CGDPPoint*>{d.first, d.apex, d.waist};
    for (int s = 0; s < PieceSizeCount(piece); ++s) {
        const auto i = static_cast<std::size_t>(s);
        const bool noLength = i < d2.size() && d2[i] == 0;
        // W1 is ignored for an inner dart, which has no opening and would otherwise collapse
        // everywhere.
        const bool noOpening = d.opening && i < w1.size() && w1[i] == 0;
        if (!noLength && !noOpening) continue;
        CPoint mid;
        // The middle is taken before any point moves, because from and to are themselves among the
        // moved points.
        Midpoint(from->GetPos(s).x, from->GetPos(s).y, to->GetPos(s).x, to->GetPos(s).y, mid);
        for (CGDPPoint* p : moved)
            if (p) p->SetPos(s, mid.x, mid.y);
        piece->MarkChanged(s);
        dart->Rebuild(s);
    }
}

// Marks the middle of the opening and the foot of the waist on the axis. An inner dart gets only
// the foot, its axis starting at the first point. Positions are computed for all sizes, as
// AddMarkAt expects.
void AddDartMarks(CGDart* dart) {
    CGPattern* piece = dart ? dart->GetPattern() : nullptr;
    const CDartParts d = DartPartsOf(dart);
    if (!piece || !d.first || !d.waist || !d.apex || (d.opening && !d.second)) return;
    std::vector<CPoint> centre, foot;
    for (int s = 0; s < PieceSizeCount(piece); ++s) {
        CPoint c = d.first->GetPos(s);
        if (d.opening) Midpoint(c.x, c.y, d.second->GetPos(s).x, d.second->GetPos(s).y, c);
        CPoint f;
        FootOnLinePts(c, d.apex->GetPos(s), d.waist->GetPos(s), f);
        centre.push_back(c);
        foot.push_back(f);
    }
    if (d.opening) AddMarkAt(dart, centre);
    AddMarkAt(dart, foot);
}

// Compares only the line's first and last node with a and b, in either direction. Each end must
// lie strictly closer than distance. Lines with fewer than two nodes, or without a position in
// this size, do not match.
int IsLineAlongSegment(int size, const CGDPLine* line, const CPoint& a, const CPoint& b, double distance) {
    if (!line || line->GetNodeCount() < 2) return 0;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    const CGDPPoint* first = nodes.GetHead()->m_pPoint;
    const CGDPPoint* last = nodes.GetTail()->m_pPoint;
    if (!first || !last || size < 0 || size >= first->GetPosCount() || size >= last->GetPosCount()) return 0;
    const CPoint f = first->GetPos(size), l = last->GetPos(size);
    auto near = [distance](const CPoint& p, const CPoint& q) {
        double exact = 0.0;
        PointDistanceEx(p, q, exact);
        return exact < distance;
    };
    return (near(f, a) && near(l, b)) || (near(f, b) && near(l, a)) ? 1 : 0;
}

// Deletes the assistant curves whose line lies on one of the four legs in the given size, and
// returns how many went.
int RemoveLegAssistantLines(CGDart* dart, int size) {
    CGPattern* piece = dart ? dart->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    const CDartParts d = DartPartsOf(dart);
    if (!style || !d.first || !d.waist || !d.apex || (d.opening && !d.second) || size < 0 ||
        size >= style->GetSizeCount())
        return 0;
    // The legs: O1-K1, K1-A and their mirrors about the axis (from P for an
    // inner dart).
    const CPoint a = d.apex->GetPos(size), k1 = d.waist->GetPos(size);
    // For an inner dart o2 equals o1, so the mirrored legs also start at its first point.
    const CPoint o1 = d.first->GetPos(size), o2 = d.opening ? d.second->GetPos(size) : o1;
    CPoint axisStart = o1;
    if (d.opening) Midpoint(o1.x, o1.y, o2.x, o2.y, axisStart);
    CPoint k2;
    // The dart stores one waist point only, so the other is found by mirroring it about the axis.
    MirrorPoint2PXY(k1, axisStart, a, k2.x, k2.y);
    const std::pair<CPoint, CPoint> legs[] = {{o1, k1}, {k1, a}, {o2, k2}, {k2, a}};
    const double tolerance = style->GetUnitsPerMM() * 0.1;
    piece->RebuildLinks();
    std::set<CGAssistantCurve*> doomed;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos));
        // The dart's own leg lines lie on the legs too and must not be taken for assistant lines.
        if (!line || line == d.leg1 || line == d.leg2) continue;
        if (std::none_of(std::begin(legs), std::end(legs), [&](const std::pair<CPoint, CPoint>& leg) {
                return IsLineAlongSegment(size, line, leg.first, leg.second, tolerance) != 0;
            }))
            continue;
        CGDPPrimitiveList elements;
        line->GetDependants(&elements);
        // A line that other elements depend on is kept, and so are its curves.
        if (!elements.IsEmpty()) continue;
        CGPPrimitiveList users;
        line->GetDependants3(&users);
        std::vector<CGAssistantCurve*> curves;
        bool onlyCurves = true;
        for (POSITION u = users.GetHeadPosition(); u;) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(users.GetNext(u));
            if (curve) curves.push_back(curve);
            else onlyCurves = false;
        }
        // One user that is not an assistant curve spares the line's curves as well. A line without
        // users adds nothing.
        if (onlyCurves) doomed.insert(curves.begin(), curves.end());
    }
    // Deletion waits until the walk over the control points is done, so the list does not change
    // under its position. The set keeps a curve found twice from being deleted twice.
    for (CGAssistantCurve* curve : doomed) piece->DeletePrimitive(-1, curve);
    return static_cast<int>(doomed.size());
}
