// The cut-apart tool on a piece, the border rebuild: every section's fixed
// and stretching parts get new control points that follow the border
// segments they were cut from (a whole segment copied, a cut one refitted by
// its type), fitted onto that size's parts and carried by the section's move
// in every size; the side runs between the chains are copied, the one at the
// far end moving with the last section; close neighbours merge, and the old
// control points then take the places of the nearest new ones, so notches,
// seam records and grade labels stay on them where the spread put them.
#include "tools/spread/SpreadBuilder.h"

#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "model/edit/NodeEditing.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using CtrlPoints = std::vector<CGPCtrlPoint*>;

struct CBorderSegment {
    int type = 0;
    CCtrlPointList points;
    CPointList polyline;
};

// The border's segments in the base size, from its first corner on; a
// border of one segment is one entry with its closed polyline.
std::vector<CBorderSegment> BaseSegments(CGPCurve* border, int base) {
    std::vector<CBorderSegment> out;
    int single = 0;
    if (border->GetSingleSegmentType(&single)) {
        CBorderSegment segment;
        segment.type = single;
        border->CopyCtrlPoints(&segment.points);
        border->GetPolyline(base, &segment.polyline);
        CPointList& p = segment.polyline;
        if (p.GetCount() > 2 && p.GetTail() != p.GetHead()) p.AddTail(p.GetHead());
        out.push_back(segment);
        return out;
    }
    POSITION stop = nullptr;
    POSITION pos = border->FindFirstCorner(&stop);
    CCtrlPointList points;
    for (int type; (type = border->GetNextSegment(stop, &pos, &points)) != 0;) {
        CBorderSegment segment;
        segment.type = type;
        segment.points = points;
        border->BuildSegmentPolyline(type, base, points, &segment.polyline);
        out.push_back(segment);
    }
    return out;
}

// Every distinct design point the control points use.
std::vector<CGDPPoint*> PointsOf(const CtrlPoints& list) {
    std::vector<CGDPPoint*> out;
    std::set<const CGDPPoint*> seen;
    for (const CGPCtrlPoint* cp : list)
        for (CGDPPoint* p : {cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent})
            if (p && seen.insert(p).second) out.push_back(p);
    return out;
}

// In one size, the control points' design points moved by the section's move.
void MovePointsWithSection(int size, const CCutApartSection& before, const CCutApartSection& after,
                           const CtrlPoints& list) {
    const CPointList* spread = nullptr;
    if (list.empty() || !CTCutApart::ReferenceCut(before, after, &spread)) return;
    const CSectionMove move(before, after);
    for (CGDPPoint* p : PointsOf(list)) {
        const CPoint q = move.Apply(p->GetPos(size));
        p->SetPos(size, q.x, q.y);
    }
}

// In one size, the control points' positions mapped (turned and scaled)
// about their first point so the last lands on the part's last point, then
// about their last so the first lands on the part's first.
void FitCtrlPointsInSize(int size, const CtrlPoints& list, const CPointList& part) {
    if (list.empty() || part.GetCount() < 2) return;
    CPointList at;
    for (const CGPCtrlPoint* cp : list) at.AddTail(cp->m_pPoint->GetPos(size));
    if (at.GetHead() != at.GetTail()) {
        MapPolylineSimilar(at.GetHead(), at.GetTail(), part.GetTail(), at, at);
        MapPolylineSimilar(at.GetTail(), at.GetHead(), part.GetHead(), at, at);
    }
    POSITION pos = at.GetHeadPosition();
    for (CGPCtrlPoint* cp : list) {
        const CPoint q = at.GetNext(pos);
        cp->m_pPoint->SetPos(size, q.x, q.y);
    }
}

// The list in reverse order, each point's two handles exchanged: a chain
// built from the fixed side turned back into border order.
void ReverseCtrlPoints(CtrlPoints& list) {
    std::reverse(list.begin(), list.end());
    for (CGPCtrlPoint* cp : list) std::swap(cp->m_pStartTangent, cp->m_pEndTangent);
}

// Makes the new control points of one rebuild; every design point it makes
// is remembered so that the ones the rebuilt border does not use can go.
class CBorderBuilder {
public:
    CBorderBuilder(CGPattern* piece, CGPCurve* border, int base, int u, std::vector<CGDPPoint*>& made)
        : m_pPiece(piece), m_pBorder(border), m_nBase(base), m_nUnits(u), m_made(made) {}

    CGDPPoint* NewPoint(CPoint at, COLORREF colour = 0, int visible = 0) {
        auto* p = new CGDPPoint(m_pPiece, colour, visible);
        p->SetPos(-1, at.x, at.y);
        m_pPiece->AddCtrlPoint(p);
        m_made.push_back(p);
        return p;
    }
    CGPCtrlPoint* NewCtrlPoint(CPoint at, int type) {
        auto* cp = new CGPCtrlPoint(m_pBorder);
        cp->m_nType = type;
        cp->m_pPoint = NewPoint(at);
        cp->m_bGrading = 0;
        cp->m_nFlagA = 1;
        cp->m_nFlagB = 0;
        return cp;
    }
    // Copies on new design points (every size's position kept), without
    // records; reversed, in reverse order with the handles exchanged.
    CtrlPoints Copy(const CtrlPoints& from, bool reversed) {
        std::map<const CGDPPoint*, CGDPPoint*> copies;
        auto copyOf = [&](const CGDPPoint* p) -> CGDPPoint* {
            if (!p) return nullptr;
            auto [it, added] = copies.emplace(p, nullptr);
            if (added) {
                it->second = NewPoint(p->GetPos(m_nBase), p->GetColor(), p->IsVisible());
                for (int s = 0; s < p->GetPosCount(); ++s) {
                    const CPoint q = p->GetPos(s);
                    it->second->SetPos(s, q.x, q.y);
                }
            }
            return it->second;
        };
        CtrlPoints out;
        for (const CGPCtrlPoint* cp : from) {
            auto* copy = new CGPCtrlPoint(m_pBorder);
            copy->m_nType = cp->m_nType;
            copy->m_bGrading = cp->m_bGrading;
            copy->m_nFlagA = cp->m_nFlagA;
            copy->m_nFlagB = cp->m_nFlagB;
            copy->m_pPoint = copyOf(cp->m_pPoint);
            copy->m_pStartTangent = copyOf(cp->m_pStartTangent);
            copy->m_pEndTangent = copyOf(cp->m_pEndTangent);
            out.push_back(copy);
        }
        if (reversed) ReverseCtrlPoints(out);
        return out;
    }
    // The control points of a piece of one segment: a copy of the segment's
    // own when the piece runs from end to end of it (either way), else new
    // ones on the piece's key points by the segment's type, corners at both ends.
    CtrlPoints MakePart(CPointList piece, const CBorderSegment& segment) {
        RemoveDuplicatePointsOpen(piece);
        if (piece.GetCount() <= 1 || segment.points.IsEmpty()) return {};
        const int u = m_nUnits;
        const CPoint s = segment.points.GetHead()->m_pPoint->GetPos(m_nBase);
        const CPoint e = segment.points.GetTail()->m_pPoint->GetPos(m_nBase);
        auto near = [u](CPoint a, CPoint b) { return PointDistance(a, b) < u; };
        CtrlPoints source;
        for (CGPCtrlPoint* cp : segment.points) source.push_back(cp);
        CtrlPoints out;
        if (near(piece.GetHead(), s) && near(piece.GetTail(), e)) out = Copy(source, false);
        else if (near(piece.GetHead(), e) && near(piece.GetTail(), s)) out = Copy(source, true);
        if (!out.empty()) {
            out.front()->m_pPoint->SetPos(-1, piece.GetHead().x, piece.GetHead().y);
            out.back()->m_pPoint->SetPos(-1, piece.GetTail().x, piece.GetTail().y);
            return out;
        }
        CPointList positions, keys;
        for (const CGPCtrlPoint* cp : source) positions.AddTail(cp->m_pPoint->GetPos(m_nBase));
        const int kind = KeyPointsByType(u, piece, positions, segment.type, &keys);
        const int type = kind == kKeysCurve ? CPT_CURVE : kind == kKeysArc ? CPT_ARC : CPT_STRAIGHT;
        for (CPoint p : keys) out.push_back(NewCtrlPoint(p, type));
        for (CGPCtrlPoint* end : {out.front(), out.back()}) {
            end->m_nType = CPT_CORNER;
            end->m_bGrading = 1;
        }
        return out;
    }
    // The control points of one edge part of a section: the part split
    // where the border's segments meet, pieces under 1 mm left out, each
    // piece's points by the segment nearest its middle, joined end to end.
    CtrlPoints MakeSection(const CPointList& part, const std::vector<CBorderSegment>& segments) {
        if (part.GetCount() < 2) return {};
        CPointList joints;
        CPointListArray polylines;
        for (const CBorderSegment& segment : segments) {
            polylines.Add(segment.polyline);
            if (segment.polyline.GetCount() < 2) continue;
            for (CPoint p : {segment.polyline.GetHead(), segment.polyline.GetTail()})
                if (!joints.Find(p)) joints.AddTail(p);
        }
        CPointListArray pieces;
        SplitPolylineAtPoints(part, joints, pieces);
        CtrlPoints out;
        for (int i = 0; i < pieces.GetSize(); ++i) {
            if (PolylineLength(pieces[i]) < m_nUnits) continue;
            const int k = CTCutApart::NearestToMidpoint(pieces[i], polylines);
            if (k < 0) continue;
            CtrlPoints points = MakePart(pieces[i], segments[static_cast<std::size_t>(k)]);
            if (points.empty()) continue;
            if (!out.empty()) {
                // The pieces join at the last point of the one before.
                delete points.front();
                points.erase(points.begin());
            }
            out.insert(out.end(), points.begin(), points.end());
        }
        return out;
    }

private:
    CGPattern* m_pPiece;
    CGPCurve* m_pBorder;
    int m_nBase;
    int m_nUnits;
    std::vector<CGDPPoint*>& m_made;
};

// The guide points of one edge in a size: the first point, the middle of
// every spread section's part and the last point.
CPointList GuidePoints(const CCutApartSectionList& spread, bool fixedPart) {
    CPointList out;
    auto part = [&](const CCutApartSection& s) -> const CPointList& {
        return fixedPart ? s.fixedPart.m_Polyline : s.stretchPart.m_Polyline;
    };
    if (spread.empty()) return out;
    if (part(spread.front()).GetCount() > 0) out.AddTail(part(spread.front()).GetHead());
    for (const CCutApartSection& s : spread) {
        const CPointList& p = part(s);
        if (p.GetCount() < 2) continue;
        double length = 0.0;
        PolylineLengthEx(p, length);
        CPoint mid = p.GetHead();
        PointAtDistanceFromPos(p, p.GetHeadPosition(), length / 2.0, mid);
        out.AddTail(mid);
    }
    if (part(spread.back()).GetCount() > 0) out.AddTail(part(spread.back()).GetTail());
    return out;
}

// Both arrays hold the sections of every size, the base size among them.
bool SizesMatch(const CTCutApart_P::SizeSections& built, const CTCutApart_P::SizeSections& spread, int base) {
    return !built.empty() && built.size() == spread.size() && base >= 0 && base < static_cast<int>(built.size());
}

// A corner or an opening point: a type an old control point does not take
// over from a new one beside it.
bool IsCornerOrOpening(int type) {
    return type == CPT_CORNER || type == CPT_OPENING_FIRST || type == CPT_OPENING_SECOND;
}

}  // namespace

int CTCutApart_P::FindSectionOfPoint(CPoint point, const CCutApartSectionList& list, bool fixedPart) {
    int nearest = -1;
    double best = 0.0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const CPointList& part = fixedPart ? list[k].fixedPart.m_Polyline : list[k].stretchPart.m_Polyline;
        if (part.GetCount() < 2) continue;
        if (part.Find(point)) return static_cast<int>(k);
        const double d = DistanceToPolyline(point.x, point.y, part);
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(k);
            best = d;
        }
    }
    return nearest;
}

void CTCutApart_P::RebuildBorder(SizeSections& built, const SizeSections& spread) {
    CGPattern* piece = Piece();
    const int base = StyleBaseSize();
    if (!piece || !SizesMatch(built, spread, base)) return;
    const int sizes = static_cast<int>(built.size());
    const int u = Units();
    const std::size_t n = built[static_cast<std::size_t>(base)].size();
    if (spreadAmount < 0)
        for (int s = 0; s < sizes; ++s)
            for (std::size_t k = 0; k < n; ++k) TrimToSpread(u, built[s][k], spread[s][k]);
    std::vector<CGDPPoint*> made;
    CBorderBuilder builder(piece, border, base, u, made);
    const std::vector<CBorderSegment> segments = BaseSegments(border, base);
    CtrlPoints fixedChain, stretchChain;
    for (std::size_t k = 0; k < n; ++k) {
        const CCutApartSection& section = built[static_cast<std::size_t>(base)][k];
        const CtrlPoints fp = builder.MakeSection(section.fixedPart.m_Polyline, segments);
        const CtrlPoints sp = builder.MakeSection(section.stretchPart.m_Polyline, segments);
        for (const CtrlPoints* list : {&fp, &sp}) {
            for (CGPCtrlPoint* cp : *list) border->GradePointAlongCurve(base, cp->m_pPoint);
            for (int m = 0; m < sizes; ++m) {
                const CCutApartSection& there = built[m][k];
                const CPointList& part = list == &fp ? there.fixedPart.m_Polyline : there.stretchPart.m_Polyline;
                if (m != base) FitCtrlPointsInSize(m, *list, part);
            }
            for (int m = 0; m < sizes; ++m) {
                MovePointsWithSection(m, built[m][k], spread[m][k], *list);
                // The ends exactly where the spread put the part's ends (the
                // move rounds on its own).
                const CCutApartSection& to = spread[m][k];
                const CPointList& part = list == &fp ? to.fixedPart.m_Polyline : to.stretchPart.m_Polyline;
                if (list->empty() || part.GetCount() < 2) continue;
                list->front()->m_pPoint->SetPos(m, part.GetHead().x, part.GetHead().y);
                list->back()->m_pPoint->SetPos(m, part.GetTail().x, part.GetTail().y);
            }
        }
        fixedChain.insert(fixedChain.end(), fp.begin(), fp.end());
        stretchChain.insert(stretchChain.end(), sp.begin(), sp.end());
    }
    FinishBorder(built, spread, fixedChain, stretchChain, made);
}

void CTCutApart_P::RebuildBorderSmooth(const SizeSections& built, const SizeSections& spread) {
    CGPattern* piece = Piece();
    const int base = StyleBaseSize();
    if (!piece || !SizesMatch(built, spread, base)) return;
    const int sizes = static_cast<int>(built.size());
    std::vector<CGDPPoint*> made;
    CBorderBuilder builder(piece, border, base, Units(), made);
    // One curve point on every guide point of the base size, placed on each
    // other size's own guide points.
    auto smooth = [&](bool fixedPart) {
        CtrlPoints out;
        for (CPoint p : GuidePoints(spread[static_cast<std::size_t>(base)], fixedPart))
            out.push_back(builder.NewCtrlPoint(p, CPT_CURVE));
        if (out.empty()) return out;
        for (CGPCtrlPoint* end : {out.front(), out.back()}) {
            end->m_bGrading = 1;
            end->m_nFlagB = 16;
        }
        for (int i = 0; i < sizes; ++i) {
            if (i == base) continue;
            const CPointList guides = GuidePoints(spread[i], fixedPart);
            if (guides.IsEmpty()) continue;
            POSITION pos = guides.GetHeadPosition();
            for (std::size_t j = 0; j < out.size() && pos; ++j) {
                const CPoint q = guides.GetNext(pos);
                out[j]->m_pPoint->SetPos(i, q.x, q.y);
            }
            out.front()->m_pPoint->SetPos(i, guides.GetHead().x, guides.GetHead().y);
            out.back()->m_pPoint->SetPos(i, guides.GetTail().x, guides.GetTail().y);
        }
        return out;
    };
    CtrlPoints fixedChain = smooth(true);
    CtrlPoints stretchChain = smooth(false);
    // Each size's edges as curves through its guide points.
    CSmoothEdges edges;
    edges.fixed.resize(static_cast<std::size_t>(sizes));
    edges.stretch.resize(static_cast<std::size_t>(sizes));
    for (int i = 0; i < sizes; ++i) {
        MakeSplineThroughPoints(GuidePoints(spread[i], true), 0, 0.05 * Units(), edges.fixed[i], 0);
        MakeSplineThroughPoints(GuidePoints(spread[i], false), 0, 0.05 * Units(), edges.stretch[i], 0);
    }
    FinishBorder(built, spread, fixedChain, stretchChain, made, &edges);
}

void CTCutApart_P::FinishBorder(const SizeSections& built, const SizeSections& spread, CtrlPoints fixedChain,
                                CtrlPoints stretchChain, std::vector<CGDPPoint*>& made, const CSmoothEdges* smooth) {
    CGPattern* piece = Piece();
    const int base = StyleBaseSize();
    const int sizes = static_cast<int>(built.size());
    const std::size_t n = built[static_cast<std::size_t>(base)].size();
    const double tol = 0.1 * Units();
    CBorderBuilder builder(piece, border, base, Units(), made);
    // The border's control points forward from a to b, both included.
    auto between = [&](CGPCtrlPoint* a, CGPCtrlPoint* b) {
        CtrlPoints out;
        if (!a || !b || !border->FindCtrlPoint(a) || !border->FindCtrlPoint(b)) return out;
        CGPCtrlPoint* cp = a;
        for (int guard = border->GetCtrlPointCount(); guard >= 0; --guard) {
            out.push_back(cp);
            if (cp == b) return out;
            CGPCtrlPoint* next = nullptr;
            border->GetNextCtrlPointWrapped(cp, &next);
            if (!next) break;
            cp = next;
        }
        return CtrlPoints();
    };
    CGPCtrlPoint* fixedFirst = fixedSegments.empty() ? nullptr : fixedSegments.front().m_CtrlPoints.front();
    CGPCtrlPoint* fixedLast = fixedSegments.empty() ? nullptr : fixedSegments.back().m_CtrlPoints.back();
    CGPCtrlPoint* stretchFirst = stretchSegments.empty() ? nullptr : stretchSegments.front().m_CtrlPoints.front();
    CGPCtrlPoint* stretchLast = stretchSegments.empty() ? nullptr : stretchSegments.back().m_CtrlPoints.back();
    const CtrlPoints run1 = between(stretchLast, fixedFirst);
    const CtrlPoints run2 = between(fixedLast, stretchFirst);
    CtrlPoints r1 = run1.size() >= 2 ? builder.Copy(run1, false) : CtrlPoints();
    CtrlPoints r2 = run2.size() >= 2 ? builder.Copy(run2, false) : CtrlPoints();
    // The run beyond the far end of the fixed chain moves with the last section.
    if (n > 0)
        for (int m = 0; m < sizes; ++m)
            MovePointsWithSection(m, built[m][n - 1], spread[m][n - 1], fixedChainReversed == 1 ? r1 : r2);
    ReverseCtrlPoints(fixedChainReversed == 1 ? fixedChain : stretchChain);
    CtrlPoints list = fixedChain;
    if (r2.size() > 1) list.insert(list.end(), r2.begin(), r2.end());
    list.insert(list.end(), stretchChain.begin(), stretchChain.end());
    if (r1.size() > 1) list.insert(list.end(), r1.begin(), r1.end());

    // Neighbours at most tol apart merge (the last and the first only when
    // strictly closer), the one CtrlPointToDrop names going.
    auto distance = [&](const CGPCtrlPoint* a, const CGPCtrlPoint* b) {
        double d = 0.0;
        PointDistanceEx(a->m_pPoint->GetPos(base), b->m_pPoint->GetPos(base), d);
        return d;
    };
    if (list.size() > 3) {
        for (std::size_t i = 0; i + 1 < list.size();) {
            if (distance(list[i], list[i + 1]) > tol) {
                ++i;
                continue;
            }
            CGPCtrlPoint* drop = CtrlPointToDrop(list[i], list[i + 1]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(drop == list[i] ? i : i + 1));
            delete drop;
        }
        if (list.size() >= 2 && distance(list.back(), list.front()) < tol) {
            CGPCtrlPoint* drop = CtrlPointToDrop(list.back(), list.front());
            if (drop == list.back()) list.pop_back();
            else list.erase(list.begin());
            delete drop;
        }
    }

    // The old control points take the places of the nearest new ones, each
    // found where its section's move put it. One with no new point within
    // 1 mm (the fit needed fewer points there, or the smooth curves run
    // elsewhere) is put in between the two neighbours it lengthens the
    // outline least, carried by its section's move in every size, so that no
    // control point, and nothing on it, is lost; it takes the type of the
    // nearest new point unless that is a corner.
    const CCutApartSectionList& before = built[static_cast<std::size_t>(base)];
    const CCutApartSectionList& after = spread[static_cast<std::size_t>(base)];
    std::set<const CGPCtrlPoint*> fixedSet, stretchSet;
    for (const CLineRef& segment : fixedSegments)
        fixedSet.insert(segment.m_CtrlPoints.begin(), segment.m_CtrlPoints.end());
    for (const CLineRef& segment : stretchSegments)
        stretchSet.insert(segment.m_CtrlPoints.begin(), segment.m_CtrlPoints.end());
    const CtrlPoints& lastRun = fixedChainReversed == 1 ? run1 : run2;
    const std::set<const CGPCtrlPoint*> lastRunSet(lastRun.begin(), lastRun.end());
    std::set<const CGPCtrlPoint*> placed;
    CCtrlPointList old;
    border->CopyCtrlPoints(&old);
    const double reach = double(Units()) * double(Units());
    for (CGPCtrlPoint* p : old) {
        if (!p->m_pPoint) continue;
        CPoint q = p->m_pPoint->GetPos(base);
        int k = -1;
        if (fixedSet.count(p)) k = FindSectionOfPoint(q, before, true);
        else if (stretchSet.count(p)) k = FindSectionOfPoint(q, before, false);
        else if (lastRunSet.count(p)) k = static_cast<int>(n) - 1;
        if (k >= static_cast<int>(after.size())) k = -1;
        if (k >= 0) q = CSectionMove(before[static_cast<std::size_t>(k)], after[static_cast<std::size_t>(k)]).Apply(q);
        std::size_t nearest = list.size();
        double best = 0.0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (placed.count(list[i])) continue;
            const CPoint r = list[i]->m_pPoint->GetPos(base);
            const double d = double(r.x - q.x) * double(r.x - q.x) + double(r.y - q.y) * double(r.y - q.y);
            if (nearest == list.size() || d < best) {
                nearest = i;
                best = d;
            }
        }
        // Where p goes in a size, its handles along.
        auto moveTo = [&](int s, CPoint to) {
            const CPoint from = p->m_pPoint->GetPos(s);
            const CSize shift(to.x - from.x, to.y - from.y);
            p->m_pPoint->SetPos(s, to.x, to.y);
            for (CGDPPoint* handle : {p->m_pStartTangent, p->m_pEndTangent})
                if (handle) {
                    const CPoint h = handle->GetPos(s) + shift;
                    handle->SetPos(s, h.x, h.y);
                }
        };
        placed.insert(p);
        if (nearest == list.size() || best > reach) {
            // Put in beside the nearest new point, it is of that point's kind
            // (a smooth point on a smooth edge), so it does not bend the edge;
            // a corner or opening point it does not replace stays where it
            // is and gives p nothing.
            if (nearest < list.size() && !IsCornerOrOpening(list[nearest]->m_nType))
                p->m_nType = list[nearest]->m_nType;
            // Where p goes in a size: carried by its section's move, and on a
            // smooth edge onto that size's curve.
            const std::vector<CPointList>* curves =
                !smooth ? nullptr : fixedSet.count(p) ? &smooth->fixed : stretchSet.count(p) ? &smooth->stretch : nullptr;
            auto target = [&](int s) {
                CPoint to = p->m_pPoint->GetPos(s);
                if (k >= 0)
                    to = CSectionMove(built[s][static_cast<std::size_t>(k)], spread[s][static_cast<std::size_t>(k)])
                             .Apply(to);
                const CPointList* curve = curves && s < static_cast<int>(curves->size()) ? &(*curves)[s] : nullptr;
                if (curve && curve->GetCount() >= 2) {
                    CPoint snapped = to;
                    double distance = 0.0;
                    POSITION a = nullptr, v = nullptr, e = nullptr;
                    if (LocateOnPolyline(*curve, 1e9, to.x, to.y, snapped, distance, a, v, e)) to = snapped;
                }
                return to;
            };
            if (curves) q = target(base);
            std::size_t at = list.size();
            double detour = 0.0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const CPoint a = list[i]->m_pPoint->GetPos(base);
                const CPoint b = list[(i + 1) % list.size()]->m_pPoint->GetPos(base);
                double da = 0.0, db = 0.0, dab = 0.0;
                PointDistanceEx(a, q, da);
                PointDistanceEx(q, b, db);
                PointDistanceEx(a, b, dab);
                if (at == list.size() || da + db - dab < detour) {
                    at = i + 1;
                    detour = da + db - dab;
                }
            }
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), p);
            if (k >= 0 || curves) {
                std::vector<CPoint> to;
                for (int s = 0; s < sizes && s < p->m_pPoint->GetPosCount(); ++s) to.push_back(target(s));
                for (std::size_t s = 0; s < to.size(); ++s) moveTo(static_cast<int>(s), to[s]);
            }
            continue;
        }
        CGPCtrlPoint* replaced = list[nearest];
        list[nearest] = p;
        // p takes the type of the new point it stands in for: a corner stays
        // a corner or an opening point, any other type is taken over.
        const int type = replaced->m_nType;
        if (type == CPT_CORNER) {
            if (!IsCornerOrOpening(p->m_nType)) p->m_nType = CPT_CORNER;
        } else {
            p->m_nType = type;
        }
        if (IsCornerOrOpening(type)) p->m_bGrading = replaced->m_bGrading;
        for (int s = 0; s < sizes && s < replaced->m_pPoint->GetPosCount(); ++s) moveTo(s, replaced->m_pPoint->GetPos(s));
        delete replaced;
    }
    // The design points made here that the new list does not use go first
    // (setting the list could delete notches, which cleans up every unused
    // element of the piece).
    std::set<const CGDPPoint*> used;
    for (const CGPCtrlPoint* cp : list) used.insert({cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent});
    CGDPPrimitiveList unused;
    for (CGDPPoint* p : made)
        if (!used.count(p)) {
            p->SetVisible(0);
            unused.AddTail(p);
        }
    made.clear();
    if (!unused.IsEmpty()) piece->DeleteUnusedCtrlPoints(&unused);
    CCtrlPointList points;
    for (CGPCtrlPoint* cp : list) points.AddTail(cp);
    border->SetCtrlPoints(points, 0);
    border->SetModified(-1);
}
