// Inner lines at a cut: a line the cut crosses keeps its parts inside the new
// outline as lines of their own, ending on the cut in every size; a line
// wholly outside goes with what depends on it.
#include "tools/pieceops/CutAlongLine.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/LineFromPolyline.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

CPointList ClosedPolylineOf(int size, CGDPLine* line) {
    CPointList poly;
    line->BuildSizePolyline(size, &poly);
    if (line->IsClosed() && poly.GetCount() > 2 && poly.GetTail() != poly.GetHead()) poly.AddTail(poly.GetHead());
    return poly;
}

bool StrictlyInside(CPoint p, const CPointList& outline) { return PointInPolygon(p, outline) == 1; }

// The polyline split at x into two parts both longer than 1 mm.
bool SplitsAt(int u, const CPointList& poly, CPoint x, CPointList* before, CPointList* after) {
    return PolylineStartToPoint(u, poly, x.x, x.y, *before) && PolylinePointToEnd(u, poly, x.x, x.y, *after) &&
           PolylineLength(*before) > u && PolylineLength(*after) > u;
}

std::vector<CGPPrimitive*> DependantsOf(CGPattern* piece, const CGDPLine* line) {
    std::vector<CGPPrimitive*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        if (item->UsesElement(line)) out.push_back(item);
    }
    return out;
}

}  // namespace

void SplitLineHoles(CGPPrimitive* item) {
    auto* row = dynamic_cast<CGHoleRow*>(item);
    CGPattern* piece = row ? row->GetPattern() : nullptr;
    auto* line = row ? dynamic_cast<CGDPLine*>(row->GetAnchor()) : nullptr;
    if (!piece || !line) return;
    auto* drill = dynamic_cast<CGDrillHole*>(row);
    auto* button = dynamic_cast<CGButtonHole*>(row);
    if (!drill && !button) return;
    const int sizes = symops::SizesOf(piece), base = symops::BaseOf(piece);
    // Each listed size's holes in their order: the position, and for a
    // buttonhole its placed shape (its angle already turned along the line).
    struct CHoleAt {
        CPoint at;
        CGButtonHoleAttr shape;
    };
    std::vector<std::vector<CHoleAt>> holes(static_cast<std::size_t>(sizes));
    std::size_t most = 0;
    for (int s = 0; s < sizes; ++s) {
        if (!piece->IsInSize(s, row)) continue;
        row->Rebuild(s);
        std::vector<CHoleAt>& list = holes[static_cast<std::size_t>(s)];
        const int count = drill ? drill->GetHoleCount(s) : button->GetHoleCount(s);
        for (int i = 0; i < count; ++i) {
            CHoleAt hole;
            CGDrillAttr attributes;
            if (drill ? !drill->GetHole(s, i, &hole.at, &attributes) : !button->GetHoleAttributes(s, i, &hole.shape))
                break;
            if (button) hole.at = hole.shape.GetPosition();
            list.push_back(hole);
        }
        most = std::max(most, list.size());
    }
    for (std::size_t j = 0; j < most; ++j) {
        int source = base;
        if (holes[static_cast<std::size_t>(base)].size() <= j)
            for (source = 0; source < sizes && holes[static_cast<std::size_t>(source)].size() <= j; ++source) {
            }
        const CHoleAt& model = holes[static_cast<std::size_t>(source)][j];
        auto* point = new CGDPPoint(piece, line->GetColor(), line->IsVisible());
        piece->AddCtrlPoint(point);
        point->SetPos(-1, model.at.x, model.at.y);
        CGHoleRow* single = nullptr;
        if (drill) {
            single = new CGDrillHole(piece, point, drill->GetAttributes());
        } else {
            CGButtonHoleAttr shape = model.shape;
            shape.m_dAngle = std::fmod(shape.m_dAngle, 360.0);
            single = new CGButtonHole(piece, point, shape);
        }
        piece->AddPrimitive(single);
        for (int s = 0; s < sizes; ++s) {
            const std::vector<CHoleAt>& list = holes[static_cast<std::size_t>(s)];
            if (list.size() <= j) continue;
            point->SetPos(s, list[j].at.x, list[j].at.y);
            piece->AddToSize(s, single);
        }
        single->SetModified(-1);
    }
    piece->DeletePrimitive(-1, row);
}

void PrunePointHoles(CGPattern* piece, const std::vector<CPointList>& outlines) {
    if (!piece || outlines.empty()) return;
    std::vector<CGPPrimitive*> rows;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* row = dynamic_cast<CGHoleRow*>(piece->GetNextPrimitive(pos)); row && dynamic_cast<CGDPPoint*>(row->GetAnchor()))
            rows.push_back(row);
    for (CGPPrimitive* item : rows) {
        auto* point = static_cast<CGDPPoint*>(static_cast<CGHoleRow*>(item)->GetAnchor());
        bool listed = false;
        for (int s = 0; s < static_cast<int>(outlines.size()); ++s) {
            if (!piece->IsInSize(s, item)) continue;
            if (PointInPolygon(point->GetPos(s), outlines[static_cast<std::size_t>(s)]) == -1) piece->RemoveFromSize(s, item);
            else listed = true;
        }
        if (!listed) piece->DeletePrimitive(-1, item);
    }
}

bool PolylineInsideOutline(int u, const CPointList& poly, CPointList outline) {
    if (poly.IsEmpty() || outline.GetCount() < 3) return false;
    if (outline.GetTail() != outline.GetHead()) outline.AddTail(outline.GetHead());
    int i = 0;
    const int n = poly.GetCount();
    for (const CPoint& p : poly)
        if (i++ > 0 && i < n && StrictlyInside(p, outline)) return true;
    CPointList crossings;
    if (IntersectPolylines(poly, outline, crossings))
        for (const CPoint& x : crossings) {
            CPointList before, after;
            if (SplitsAt(u, poly, x, &before, &after)) return true;
        }
    CPoint probe;
    if (PointAtDistanceFromPos(poly, poly.GetHeadPosition(), u, probe) && StrictlyInside(probe, outline)) return true;
    if (PointAtDistanceFromPos(poly, poly.GetTailPosition(), -u, probe) && StrictlyInside(probe, outline)) return true;
    const int length = PolylineLength(poly);
    return PointAtDistanceFromPos(poly, poly.GetHeadPosition(), length / 2.0, probe) && StrictlyInside(probe, outline);
}

void DeleteDesignLineWithDependants(CGDPLine* line) {
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    if (!piece) return;
    for (CGPPrimitive* item : DependantsOf(piece, line))
        if (piece->FindPrimitive(item)) piece->DeletePrimitive(-1, item);
    if (piece->FindCtrlPoint(line)) piece->DeleteCtrlPoint(line);
}

void TrimDesignLineAtCut(int size, CGDPLine* line, CGDPLine* cut, const CPointList& outline) {
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    if (!piece || !cut) return;
    const std::vector<CGPPrimitive*> dependants = DependantsOf(piece, line);
    if (dependants.empty()) return;
    for (const CGPPrimitive* item : dependants)
        if (item->GetKind() == PK_DART || item->GetKind() == PK_PLEAT) return;
    const int u = symops::UnitsOf(piece);
    const CPointList poly = ClosedPolylineOf(size, line), cutPoly = ClosedPolylineOf(size, cut);
    CPointList crossings;
    IntersectPolylines(poly, cutPoly, crossings);
    if (crossings.IsEmpty() && !PolylineInsideOutline(u, poly, outline)) {
        if (poly.IsEmpty() ||
            (PointToPolylineDistance(poly.GetHead(), outline) > u && PointToPolylineDistance(poly.GetTail(), outline) > u))
            DeleteDesignLineWithDependants(line);
        return;
    }
    std::vector<CPointList> pieces{poly};
    bool split = false;
    for (const CPoint& x : crossings)
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            CPointList before, after;
            if (!SplitsAt(u, pieces[i], x, &before, &after)) continue;
            pieces[i] = before;
            pieces.push_back(after);
            split = true;
            break;
        }
    if (!split) {
        if (!PolylineInsideOutline(u, poly, outline)) DeleteDesignLineWithDependants(line);
        return;
    }
    // Holes placed along the line stay where they are, as single holes.
    for (CGPPrimitive* item : dependants)
        if (item->GetKind() == PK_DRILL_HOLE || item->GetKind() == PK_BUTTONHOLE) SplitLineHoles(item);
    if (!piece->FindCtrlPoint(line)) return;
    // The parts inside become lines of their own, each on an assistant curve;
    // an end on the cut takes the crossing of the two lines in every size.
    const int sizes = symops::SizesOf(piece);
    for (CPointList& part : pieces) {
        if (part.GetCount() < 2 || !PolylineInsideOutline(u, part, outline)) continue;
        CGDPLine* made = CreateLineFromPolyline(size, line, part, 0);
        if (!made || made->GetNodeCount() < 2) continue;
        CGDCtrlPoint* ends[2] = {made->GetNodeAt(made->GetFirstNodePosition()), nullptr};
        for (POSITION pos = made->GetFirstNodePosition(); pos;) ends[1] = made->GetNextNode(pos);
        for (CGDCtrlPoint* end : ends) {
            CGDPPoint* point = end->m_pPoint;
            if (!point) continue;
            line->GradePointAlong(size, point);
            if (PointToPolylineDistance(point->GetPos(size), outline) > 0.1 * u) continue;
            for (int s = 0; s < sizes; ++s) {
                if (s == size) continue;
                CPointList at;
                if (!IntersectPolylines(ClosedPolylineOf(s, line), ClosedPolylineOf(s, cut), at) || at.IsEmpty())
                    continue;
                int d = 0;
                const CPoint nearest = NearestPointInList(point->GetPos(size).x, point->GetPos(size).y, at, d);
                point->SetPos(s, nearest.x, nearest.y);
            }
        }
        made->MarkChanged(-1);
    }
    for (CGPPrimitive* item : dependants)
        if (piece->FindPrimitive(item) && item->GetKind() == PK_ASSISTANT_CURVE) piece->DeletePrimitive(-1, item);
    if (piece->FindCtrlPoint(line)) piece->DeleteCtrlPoint(line);
}
