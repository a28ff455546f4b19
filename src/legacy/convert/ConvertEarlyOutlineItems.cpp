// The early details that sit on an outline or a seam line: notches, V-darts
// and pleats. Each is placed on the border curve made from that early curve
// and measured along the early curve's own ring of every size; an end within
// half a millimetre of a border control point in every size is that control
// point's design point. Every walk ends where the table's entries or a ring's
// count run out, so a curve the reader got wrong makes nothing for its rest.
#include "legacy/convert/ConvertEarlyItems.h"
#include "legacy/convert/StyleConverter.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/PleatSettings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kEarlyKeyCorner = 0;
constexpr int kEarlyKeyCurve = 3;

// The ring of an early size of the curve, in early units: its polyline cache
// when it has one, else its points of that size.
CPointList EarlyRingOf(const COldEarlyCurve* curve, int size) {
    CPointList out;
    if (!curve) return out;
    const auto* smooth = dynamic_cast<const COldEarlySmoothCurve*>(curve);
    if (smooth && smooth->HasCache()) {
        std::vector<CPoint> ring;
        smooth->GetCachePolyline(EarlySizeAt(size), ring);
        for (CPoint p : ring) out.AddTail(p);
        return out;
    }
    COldNodeList list;
    SizePolyline(list, *curve, size);
    const COldCurveNode* p = list.GetHead();
    for (int i = 0; i < list.GetCount() && p; ++i, p = p->next) out.AddTail(CPoint(p->x, p->y));
    list.RemoveAll();
    return out;
}

// The point node of the curve exactly at an early position of the first size.
COldCurveNode* EarlyPointAt(const COldEarlyCurve* curve, CPoint at) {
    const auto* smooth = dynamic_cast<const COldEarlySmoothCurve*>(curve);
    if (smooth && smooth->HasCache()) {
        const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
        return smooth->PointOfCacheNode(first, smooth->FindCacheNodeAt(first, at.x, at.y));
    }
    return curve->FindPointAt(at.x, at.y);
}

bool IsKeyNode(const COldCurveNode* node) {
    const int code = EarlyNodeCode(node->kindWord);
    return code == kEarlyKeyCorner || code == kEarlyKeyCurve;
}

// The nearest key node after (forward) or before `from`, not `from` itself;
// none when the walk comes round to where it started.
COldCurveNode* NearestKey(const COldEarlyCurve* curve, COldCurveNode* from, bool forward) {
    COldCurveNode* p = from;
    for (int i = 0; i < curve->GetNodeCount() && p; ++i) {
        p = forward ? curve->NextPoint(p) : curve->PrevPoint(p);
        if (!p || p == from) return nullptr;
        if (IsKeyNode(p)) return p;
    }
    return nullptr;
}

CPoint Early(const CKindPoint& k) { return CPoint(k.x, k.y); }

// The length of a polyline part; 0 when it could not be taken.
double PartLength(int got, const CPointList& part) {
    double length = 0.0;
    if (got) PolylineLengthEx(part, length);
    return length;
}

// Corner nodes with their marker on the two points.
CGDCtrlPointList CornerNodes(CGDPPoint* a, CGDPPoint* b) {
    CGDCtrlPointList nodes;
    nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, a, nullptr, nullptr, 1, 0));
    nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, b, nullptr, nullptr, 1, 0));
    return nodes;
}

}  // namespace

CGDPPoint* CStyleConverter::FindEarlyBorderPoint(CGPattern* piece, CGPCurve* on, const CKindPointArray& entry,
                                                 double tolerance, double scale, CGDPPointVector& points) {
    const std::vector<CPoint> placed = PlaceEarly(entry, scale);
    const int n = static_cast<int>(placed.size());
    const double limit = tolerance * tolerance;
    CGDPPoint* best = nullptr;
    double bestScore = limit;
    for (POSITION pos = on ? on->GetFirstCtrlPointPosition() : nullptr; pos;) {
        const CGPCtrlPoint* c = on->GetNextCtrlPoint(pos);
        CGDPPoint* p = c ? c->m_pPoint : nullptr;
        if (!p || p->GetPosCount() < n) continue;
        double score = 0.0;
        bool within = true;
        for (int i = 0; within && i < n; ++i) {
            const double dx = static_cast<double>(p->GetPos(i).x) - placed[static_cast<std::size_t>(i)].x;
            const double dy = static_cast<double>(p->GetPos(i).y) - placed[static_cast<std::size_t>(i)].y;
            const double d = dx * dx + dy * dy;
            within = d <= limit;
            score = std::max(score, d);
        }
        if (within && score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best ? best : FindOrAddEarlyPoint(piece, entry, scale, points);
}

CGPCtrlPoint* CStyleConverter::InsertEarlyBorderCtrlPoint(CGPCurve* on, CGDPPoint* point) {
    if (!on || !point) return nullptr;
    const double pick = 10.0 * m_pStyle->GetUnitsPerMM();
    const int n = std::min(m_pStyle->GetSizeCount(), point->GetPosCount());
    CGPCtrlPoint* under = nullptr;
    for (int i = 0; i < n; ++i) {
        const CPoint at = point->GetPos(i);
        CPoint hit;
        double distance = 0.0;
        POSITION start = nullptr, atEnd = nullptr, end = nullptr;
        if (!on->PickSegmentPositions(i, pick, at.x, at.y, &hit, &distance, &start, &atEnd, &end)) continue;
        if (atEnd) {
            under = on->GetCtrlPointAt(atEnd);
            continue;
        }
        if (!start) continue;
        auto* c = new CGPCtrlPoint(on);
        c->m_pPoint = point;
        c->m_bGrading = 1;
        c->m_nFlagB = 0;
        c->m_nType = CPT_STRAIGHT;
        on->InsertCtrlPointAfter(start, c, 0);
        return c;
    }
    return under;
}

namespace {

// A V-dart's or pleat's end on the border curve takes the type: its own
// control point, else the one put there for it; nothing without either.
void MarkBorderEnd(CStyleConverter& c, CGPCurve* on, CGDPPoint* point, int type) {
    CGPCtrlPoint* at = on->FindCtrlPointByPoint(point);
    if (!at) at = c.InsertEarlyBorderCtrlPoint(on, point);
    if (at) at->m_nType = type;
}

}  // namespace

void CStyleConverter::ConvertEarlyNotches(CGPattern* piece, CGPCurve* on, const COldEarlyCurve* curve,
                                          const COldEarlyCurve* onCurve, double scale, CGDPPointVector& points) {
    const CKindPointTable e = EarlyTableOf(*this, curve);
    const int n = m_pStyle->GetSizeCount();
    if (!on || !onCurve || n == 0) return;
    const int b = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, n - 1);
    const int units = m_pStyle->GetUnitsPerMM();
    const int earlyUnits = EarlyUnits();
    const int earlySizes = EarlySizeCount();
    // One value for each early size when it has one per style size, else the
    // first size's for all.
    const int measured = earlySizes == n ? n : 1;
    const int eb = std::clamp(b, 0, std::max(earlySizes - 1, 0));
    auto styleSize = [eb](int t) { return t == 0 ? eb : (t <= eb ? t - 1 : t); };
    // The outline's ring of every early size measured in, taken once.
    std::vector<CPointList> rings;
    if (e.size() >= 4)
        for (int t = 0; t < measured; ++t) rings.push_back(EarlyRingOf(onCurve, t));
    for (std::size_t i = 0; i + 3 < e.size(); i += 4) {
        const int w = EarlyAtBase(*this, e[i]).kind;
        COldCurveNode* found = EarlyPointAt(onCurve, Early(EarlyAtBase(*this, e[i + 3])));
        // A notch without its outline node, or in a placement mode of none of
        // the six (bit 11 set among them), has nothing to be measured from:
        // it is left out, and the open says so.
        if (!found) {
            NoteLeftOut(piece, kLeftNotchUnplaced);
            continue;
        }
        // The reference nodes and the placement: 0 proportional, 1 the
        // distance from A, 2 the distance to B.
        COldCurveNode* a = nullptr;
        COldCurveNode* bNode = nullptr;
        int placement = -1;
        switch (w & 0xFF00) {
        case 0x000:
        case 0x100:
            a = IsKeyNode(found) ? found : NearestKey(onCurve, found, false);
            if ((w & 0xFF00) == 0) bNode = a ? NearestKey(onCurve, a, true) : nullptr;
            placement = (w & 0xFF00) == 0 ? 0 : 1;
            break;
        case 0x200:
            bNode = IsKeyNode(found) ? found : NearestKey(onCurve, found, true);
            placement = 2;
            break;
        case 0x300:
            a = found;
            bNode = onCurve->NextPoint(found);
            if (bNode == found) bNode = nullptr;
            placement = 0;
            break;
        case 0x400: a = found, placement = 1; break;
        case 0x500: bNode = found, placement = 2; break;
        default: break;
        }
        if (placement < 0 || (placement <= 1 && !a) || (placement != 1 && !bNode)) {
            NoteLeftOut(piece, kLeftNotchUnplaced);
            continue;
        }
        std::vector<double> ratios(static_cast<std::size_t>(n), 0.0);
        std::vector<int> distances(static_cast<std::size_t>(n), 0);
        for (int t = 0; t < measured; ++t) {
            const CPointList& ring = rings[static_cast<std::size_t>(t)];
            const int k = measured == 1 ? b : styleSize(t);
            const CKindPoint& sk = e[i][static_cast<std::size_t>(std::min<int>(k, static_cast<int>(e[i].size()) - 1))];
            const CPoint s = Early(sk);
            const COldCurveNode* at = a ? COldEarlyCurve::RunNode(a, t) : nullptr;
            const COldCurveNode* bt = bNode ? COldEarlyCurve::RunNode(bNode, t) : nullptr;
            const CPoint pa = at ? CPoint(at->x, at->y) : CPoint();
            const CPoint pb = bt ? CPoint(bt->x, bt->y) : CPoint();
            CPointList part, sub;
            if (placement == 0) {
                const double whole = PartLength(ExtractClosedPartCCW(earlyUnits, ring, pa.x, pa.y, pb.x, pb.y, part), part);
                const double toS = PartLength(PolylineStartToPoint(earlyUnits, part, s.x, s.y, sub), sub);
                // A part of no length, or S off it: 0.
                ratios[static_cast<std::size_t>(k)] = whole > 0.0 ? toS / whole : 0.0;
            } else if (placement == 1) {
                const double length =
                    s == pa ? 0.0 : PartLength(ExtractClosedPartCCW(earlyUnits, ring, pa.x, pa.y, s.x, s.y, part), part);
                distances[static_cast<std::size_t>(k)] = Scaled(scale * length);
            } else {
                const double length =
                    s == pb ? 0.0 : PartLength(ExtractClosedPartCCW(earlyUnits, ring, s.x, s.y, pb.x, pb.y, part), part);
                distances[static_cast<std::size_t>(k)] = -Scaled(scale * length);
            }
        }
        if (measured == 1) {
            std::fill(ratios.begin(), ratios.end(), ratios[static_cast<std::size_t>(b)]);
            std::fill(distances.begin(), distances.end(), distances[static_cast<std::size_t>(b)]);
        }
        CGDPPoint* pa = a ? FindOrAddEarlyPoint(piece, EarlyNodeGroup(*this, onCurve, a), scale, points) : nullptr;
        CGDPPoint* pb = bNode ? FindOrAddEarlyPoint(piece, EarlyNodeGroup(*this, onCurve, bNode), scale, points) : nullptr;

        CGNotchBase* notch = nullptr;
        if (curve->GetKind() == 18 || curve->GetKind() == 23) {
            auto* seam = new CGSeamLineNotch(piece);
            seam->SetSource(nullptr, curve->GetKind() == 18 ? 1 : 0);
            notch = seam;
        } else {
            notch = new CGNotch(piece);
        }
        const int first = (w & 0x800) ? 2 : 1;
        if (placement == 0)
            notch->SetByPosition(on, pa, pb, ratios, first, 3 * units, 0);
        else
            notch->SetByDistance(on, placement == 1 ? pa : pb, distances, first, 3 * units, 0);
        int type = 5;
        switch (w & 0x700) {
        case 0x100: type = 1; break;
        case 0x200: type = 2; break;
        case 0x300: type = 3; break;
        case 0x400: type = 4; break;
        default: break;
        }
        const std::vector<CPoint> p0 = PlaceEarly(e[i], scale);
        const std::vector<CPoint> p1 = PlaceEarly(e[i + 1], scale);
        const CKindPoint& shape = EarlyAtBase(*this, e[i + 2]);
        const int length = p0.empty() || p1.empty() ? 0
                                                     : RoundClamp(std::hypot(double(p1[static_cast<std::size_t>(b)].x) - p0[static_cast<std::size_t>(b)].x,
                                                                             double(p1[static_cast<std::size_t>(b)].y) - p0[static_cast<std::size_t>(b)].y));
        // Lengths already in model units (scale 1); a notch marked 0x300 is
        // in no size.
        FinishNotch(piece, notch,
                    {type, length, Scaled(scale * shape.x), shape.y * 0.1, 0, (w >> 18) & 0x3F, (w >> 16) & 1,
                     (w >> 17) & 1},
                    1.0, (w & 0xF00) != 0x300);
    }
}

void CStyleConverter::ConvertEarlyVDart(CGPattern* piece, CGPCurve* on, const COldEarlyCurve* curve, double scale,
                                        CGDPPointVector& points) {
    const CKindPointTable e = EarlyTableOf(*this, curve);
    if (!on || e.size() < 4) return;
    const double tolerance = 0.5 * m_pStyle->GetUnitsPerMM();
    CGDPPoint* legStart = FindEarlyBorderPoint(piece, on, e[0], tolerance, scale, points);
    CGDPPoint* apex = FindOrAddEarlyPoint(piece, e[1], scale, points);
    CGDPPoint* legEnd = FindEarlyBorderPoint(piece, on, e[2], tolerance, scale, points);
    CVDartParams params;
    params.border = on;
    params.legStart = legStart;
    params.legEnd = legEnd;
    params.apex = apex;
    params.dartLine = EarlyPieceLine(piece, CornerNodes(legStart, apex), 0, 0);
    params.drillDistance = Scaled(scale * EarlyAtBase(*this, e[3]).x);
    CGVDartBase* dart = nullptr;
    if (curve->GetKind() == 19 || curve->GetKind() == 24) {
        auto* seam = new CGSeamLineVDart(piece);
        seam->SetSources(nullptr, curve->GetKind() == 19 ? 1 : 0);
        dart = seam;
    } else {
        dart = new CGVDart(piece);
    }
    dart->SetParams(params);
    AddToPiece(piece, dart);
    MarkBorderEnd(*this, on, legStart, CPT_OPENING_FIRST);
    MarkBorderEnd(*this, on, legEnd, CPT_OPENING_SECOND);
}

namespace {

// The fold the old model gives the pleat of the early curve: the first pleat
// item of the old piece with the early piece's id whose id is the curve's
// first link word. Knife sub-kinds set `knife` (true returned), box sub-kinds
// `box`.
bool OldPleatFold(const COldEarlyPiece* early, const COldEarlyCurve* curve, int& knife, int& box) {
    COldPiece* piece = nullptr;
    if (!g_OldStyle || !early || !curve->GetHead() || !g_OldStyle->FindPieceById(early->identifier, piece) || !piece)
        return false;
    const int link = curve->GetHead()->pointId;
    for (POSITION pos = piece->GetFirstItemPosition(); pos;) {
        COldPieceItem* item = piece->GetNextItem(pos);
        if (!item || item->GetKind() != COldPieceItem::kPleat || item->GetId() != link) continue;
        const int sub = item->GetSubKind();
        if (sub == 16 || sub == 32) {
            if (auto* p = dynamic_cast<TOldPleatFrame<COldBoxPleatShape>*>(item)) box = p->GetFoldDirection();
        } else if (sub == 1 || sub == 2 || sub == 4 || sub == 8) {
            if (auto* p = dynamic_cast<TOldPleatFrame<COldPleatShape>*>(item)) {
                knife = p->GetFoldDirection();
                return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace

void CStyleConverter::ConvertEarlyPleats(CGPattern* piece, CGPCurve* on, const COldEarlyPiece* early,
                                         const COldEarlyCurve* curve, const COldEarlyCurve* onCurve, double scale,
                                         CGDPPointVector& points) {
    const CKindPointTable e = EarlyTableOf(*this, curve);
    const int n = static_cast<int>(e.size());
    if (!on || !onCurve) return;
    const int units = m_pStyle->GetUnitsPerMM();
    const int earlyUnits = EarlyUnits();
    const double tolerance = 0.5 * units;
    const int d1 = std::max(RoundClamp(units * g_NotchDepth / 10000.0), units);
    const int d2 = std::max(RoundClamp(units * g_NotchWidth / 10000.0), units);
    const auto* flagged = dynamic_cast<const COldEarlyCurve7Base*>(curve);
    const int stored = flagged && flagged->baseFlag != 0 ? 1 : 0;
    auto code = [&](int k) { return EarlyNodeCode(EarlyAtBase(*this, e[static_cast<std::size_t>(k)]).kind); };
    auto earlyAt = [&](int k) { return Early(EarlyAtBase(*this, e[static_cast<std::size_t>(k)])); };
    const CPointList ring = EarlyRingOf(onCurve, 0);
    for (int h = 0; h < n - 1;) {
        int l = h + 1;
        while (l < n && code(l) != kEarlyKeyCurve) ++l;
        // Without a later second edge pair the curve ends.
        if (l + 1 >= n) break;
        const bool knife = l - h <= 4;
        int punch = 0;
        switch (EarlyAtBase(*this, e[static_cast<std::size_t>(h)]).kind & 0xF00) {
        case 0x000: punch = 1; break;
        case 0x200:
        case 0x300: punch = 2; break;
        default: break;
        }
        CGDPPoint* p1 = FindEarlyBorderPoint(piece, on, e[static_cast<std::size_t>(h)], tolerance, scale, points);
        CGDPPoint* p2 = FindEarlyBorderPoint(piece, on, e[static_cast<std::size_t>(h + 1)], tolerance, scale, points);
        CGDPPoint* p3 = FindEarlyBorderPoint(piece, on, e[static_cast<std::size_t>(l)], tolerance, scale, points);
        CGDPPoint* p4 = FindEarlyBorderPoint(piece, on, e[static_cast<std::size_t>(l + 1)], tolerance, scale, points);
        // The first edge pair leads on the shorter way round.
        const CPoint s = earlyAt(h), t = earlyAt(l);
        CPointList forward, back;
        const int gotForward = ExtractClosedPartCCW(earlyUnits, ring, s.x, s.y, t.x, t.y, forward);
        const int gotBack = ExtractClosedPartCCW(earlyUnits, ring, t.x, t.y, s.x, s.y, back);
        if (gotForward && gotBack && PolygonPerimeter(forward) > PolygonPerimeter(back)) {
            std::swap(p1, p3);
            std::swap(p2, p4);
        }
        auto* line = new CGDPLine(piece, RGB(255, 255, 255), 1);
        line->SetNodes(CornerNodes(p1, p2));
        piece->AddCtrlPoint(line);

        int knifeDirection = 1, boxValue = 1;
        if (!OldPleatFold(early, curve, knifeDirection, boxValue) && knife) {
            // Which side the pleat folds to: the edge pair whose inner point
            // turns off the outline more evenly at its end.
            auto turn = [&](CPoint at, CPoint inner) {
                CPoint f = at, k = at;
                PointAtDistanceOnClosed(ring, at.x, at.y, units, f);
                PointAtDistanceOnClosed(ring, at.x, at.y, -units, k);
                return std::fabs(LineAngleDiff(at, f, at, inner) - LineAngleDiff(at, k, at, inner));
            };
            knifeDirection = turn(t, earlyAt(l + 1)) <= turn(s, earlyAt(h + 1)) ? 1 : 0;
        }
        const bool seam = curve->GetKind() == 20 || curve->GetKind() == 25;
        const int source = curve->GetKind() == 20 ? 1 : 0;
        CGPleat* pleat = nullptr;
        if (knife) {
            if (seam) {
                auto* p = new CGSeamLineKnifePleat(piece, stored);
                p->SetSources(nullptr, source);
                pleat = p;
            } else {
                pleat = new CGKnifePleat(piece, stored);
            }
        } else if (seam) {
            auto* p = new CGSeamLineBoxPleat(piece, stored);
            p->SetSources(nullptr, source);
            pleat = p;
        } else {
            pleat = new CGBoxPleat(piece, stored);
        }
        CPleatParams params;
        params.firstBorder = on;
        params.secondBorder = stored ? nullptr : on;
        params.lineStart1 = p1;
        params.lineEnd1 = p2;
        params.lineStart2 = p3;
        params.lineEnd2 = p4;
        params.pleatLine = line;
        params.foldToOtherSide = knife ? knifeDirection : 0;
        params.hidden = knife ? 1 : boxValue;
        pleat->SetParamsUniform(params, 0);
        pleat->SetNotches(punch, 1, d1, d2);
        pleat->SetLineAttributes(SettingToUnits(g_PleatLineSettings.spacing, units), g_PleatLineSettings.count,
                                 SettingToUnits(g_PleatLineSettings.start, units));
        AddToPiece(piece, pleat);
        MarkBorderEnd(*this, on, p1, CPT_OPENING_FIRST);
        MarkBorderEnd(*this, on, p3, CPT_OPENING_SECOND);
        MarkBorderEnd(*this, on, p4, CPT_OPENING_FIRST);
        MarkBorderEnd(*this, on, p2, CPT_OPENING_SECOND);
        // The next group starts at the next corner entry after the second
        // pair; the entries passed over make nothing.
        int next = -1;
        for (int k = l + 2; k <= n - 2 && next < 0; ++k)
            if (code(k) == kEarlyKeyCorner) next = k;
        if (next < 0) break;
        h = next;
    }
}
