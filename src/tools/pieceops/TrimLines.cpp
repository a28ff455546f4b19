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
#include "model/edit/ElementUpdate.h"
#include "model/edit/LineFromPolyline.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GPCurve.h"
#include "geometry/Offsets.h"
#include "model/edit/PatternGeometry.h"
#include "model/piece/GPattern.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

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

void RemoveLineFromQuiltingBoundary(CGQuiltLines* quilt, const CGDPLine* line) {
    CGPattern* piece = quilt ? quilt->GetPattern() : nullptr;
    if (!piece) return;
    CQuiltParams params;
    CGCurveRangeList ranges, kept;
    quilt->GetParams(&params, &ranges);
    for (CGCurveRange* range : ranges)
        if (range->m_pLine != line) kept.push_back(range);
    if (kept.empty()) {
        piece->DeletePrimitive(-1, quilt);
        return;
    }
    quilt->SetParams(params, kept);
    quilt->SetModified(-1);
}

void DeleteDesignLineWithDependants(CGDPLine* line) {
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    CGStyle* style = line ? line->GetStyle() : nullptr;
    if (!piece && !style) return;
    if (piece) {
        for (CGPPrimitive* item : DependantsOf(piece, line)) {
            if (!piece->FindPrimitive(item)) continue;
            // A quilting loses only the ranges along the line.
            if (auto* quilt = dynamic_cast<CGQuiltLines*>(item)) {
                RemoveLineFromQuiltingBoundary(quilt, line);
                if (!piece->FindPrimitive(quilt) || !quilt->UsesElement(line)) continue;
            }
            piece->DeletePrimitive(-1, item);
        }
    }
    if (style) {
        std::vector<CGLengthRecord*> records;
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;)
            if (CGLengthRecord* record = style->GetNextLengthRecord(pos); record->RefersToElement(line))
                records.push_back(record);
        for (CGLengthRecord* record : records) style->DeleteLengthRecord(record);
    }
    if (piece) {
        if (piece->FindCtrlPoint(line)) piece->DeleteCtrlPoint(line);
    } else if (style->FindCtrlPoint(line)) {
        // A line of the drafting area that other drafting elements still
        // rest on is only hidden by the style, so that they keep it.
        style->DeleteCtrlPoint(line);
    }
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
    for (CPointList& part : pieces)
        if (!PolylineInsideOutline(u, part, outline)) part.RemoveAll();
    // A closed line's parts that meet again (across its start) are one part.
    const auto meet = [&](CPoint a, CPoint b) {
        double d = 0.0;
        PointDistanceEx(a, b, d);
        return d <= 0.1 * u;
    };
    for (bool joined = line->IsClosed(); joined;) {
        joined = false;
        for (std::size_t h = 0; h < pieces.size() && !joined; ++h)
            for (std::size_t m = h + 1; m < pieces.size() && !joined; ++m) {
                CPointList &first = pieces[h], &second = pieces[m];
                if (first.IsEmpty() || second.IsEmpty()) continue;
                CPointList* into = meet(first.GetTail(), second.GetHead())   ? &first
                                   : meet(second.GetTail(), first.GetHead()) ? &second
                                                                             : nullptr;
                if (!into) continue;
                CPointList& from = into == &first ? second : first;
                into->AddTail(from);
                RemoveDuplicatePointsOpen(*into);
                from.RemoveAll();
                joined = true;
            }
    }
    // The parts inside become lines of their own, each on an assistant curve;
    // an end on the cut takes the crossing of the two lines in every size.
    const int sizes = symops::SizesOf(piece);
    for (CPointList& part : pieces) {
        if (part.GetCount() < 2) continue;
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
        // The points between the ends were graded along the old line: refit
        // them to where the ends went in each size.
        CSelItemList moved;
        for (CGDCtrlPoint* end : ends) {
            CSelItem item;
            item.m_pNode = end;
            item.m_pLine = made;
            moved.push_back(item);
        }
        UpdateLineInSize(-1, made, moved);
        made->MarkChanged(-1);
    }
    for (CGPPrimitive* item : dependants)
        if (piece->FindPrimitive(item) && item->GetKind() == PK_ASSISTANT_CURVE) piece->DeletePrimitive(-1, item);
    if (piece->FindCtrlPoint(line)) piece->DeleteCtrlPoint(line);
}

namespace {

// The design point of the new border point nearest the position.
CGDPPoint* NearestNewPoint(int size, const std::vector<CGPCtrlPoint*>& next, CPoint at) {
    CGDPPoint* best = nullptr;
    double nearest = 0.0;
    for (CGPCtrlPoint* c : next) {
        double d = 0.0;
        PointDistanceEx(symops::PosOf(c, size), at, d);
        if (!best || d < nearest) best = c->m_pPoint, nearest = d;
    }
    return best;
}

// Whether a control point of the border strictly after `from` up to `to`
// (forward) stands on a vertex of the outline.
bool WalkMeetsOutline(int size, CGPCurve* border, CGDPPoint* from, CGDPPoint* to, const CPointList& outline) {
    CGPCtrlPoint* c = border->FindCtrlPointByPoint(from);
    CGPCtrlPoint* end = border->FindCtrlPointByPoint(to);
    for (int k = 0, n = border->GetCtrlPointCount(); c && end && k < n; ++k) {
        border->GetNextCtrlPointWrapped(c, &c);
        if (!c) break;
        const CPoint at = symops::PosOf(c, size);
        if (PointListIndexOf(at.x, at.y, outline) >= 0) return true;
        if (c == end) break;
    }
    return false;
}

// A reference point outside the outline moved towards the other one, step by
// step, to the first place strictly inside; the other sizes keep their offsets.
void MoveInside(int size, CGDPPoint* point, const CGDPPoint* toward, double step, const CPointList& outline) {
    const CPoint p = point->GetPos(size), q = toward->GetPos(size);
    if (PointInPolygon(p, outline) != -1) return;
    double distance = 0.0;
    PointDistanceEx(p, q, distance);
    for (int k = 1; k * step < distance; ++k) {
        const CPoint tried = PointTowards(q, p, distance - k * step);
        if (PointInPolygon(tried, outline) != 1) continue;
        const CSize by = tried - p;
        for (int s = 0; s < point->GetPosCount(); ++s) point->SetPos(s, point->GetPos(s).x + by.cx, point->GetPos(s).y + by.cy);
        return;
    }
}

void TrimQuiltingPrimitiveAtCut(int size, CGQuiltLines* quilt, CGPCurve* border, const std::vector<CGPCtrlPoint*>& next,
                                CGDPLine* cut, const CPointList& outline) {
    CGPattern* piece = quilt->GetPattern();
    const int u = symops::UnitsOf(piece);
    CQuiltParams params;
    CGCurveRangeList ranges, kept;
    quilt->GetParams(&params, &ranges);
    const auto nodePos = [&](bool last) {
        CGDCtrlPoint* node = cut->GetNodeAt(cut->GetFirstNodePosition());
        for (POSITION pos = cut->GetFirstNodePosition(); last && pos;) node = cut->GetNextNode(pos);
        return node->m_pPoint->GetPos(size);
    };
    const CPoint cutFirst = nodePos(false), cutLast = nodePos(true);
    const auto near = [&](CPoint a, CPoint b) {
        double d = 0.0;
        PointDistanceEx(a, b, d);
        return d <= 0.1 * u;
    };
    const auto atCutEnd = [&](CPoint a) { return near(a, cutFirst) || near(a, cutLast); };
    const auto onOutline = [&](CPoint a) { return PointListIndexOf(a.x, a.y, outline) >= 0; };
    const auto outside = [&](const CGDPPoint* p) { return !p || PointInPolygon(p->GetPos(size), outline) == -1; };
    CGDPPoint* newFirst = next.front()->m_pPoint;
    CPointList oldBorder;
    border->GetPolyline(size, &oldBorder);
    if (ranges.size() == 1 && ranges[0]->m_pCurve == border && ranges[0]->m_pStart == ranges[0]->m_pEnd) {
        // The whole old border: the whole new one.
        ranges[0]->m_pStart = newFirst;
        ranges[0]->m_pEnd = next.back()->m_pPoint;
        kept = ranges;
    } else {
        for (CGCurveRange* range : ranges) {
            if (!range->m_pCurve && !range->m_pLine) {
                if (!outside(range->m_pStart) || !outside(range->m_pEnd)) kept.push_back(range);
                continue;
            }
            if (range->m_pCurve && range->m_pCurve != border) {
                if (piece->FindPrimitive(range->m_pCurve)) kept.push_back(range);
                continue;
            }
            if (range->m_pCurve == border) {
                if (range->m_pStart == range->m_pEnd) {
                    range->m_pStart = range->m_pEnd = newFirst;
                    kept.push_back(range);
                    continue;
                }
                if (!range->m_pStart || !range->m_pEnd) continue;
                const CPoint e1 = range->m_pStart->GetPos(size), e2 = range->m_pEnd->GetPos(size);
                const bool meets = WalkMeetsOutline(size, border, range->m_pStart, range->m_pEnd, outline);
                const auto whole = [&] {
                    range->m_pStart = range->m_pEnd = newFirst;
                    kept.assign(1, range);
                };
                if (atCutEnd(e1) && atCutEnd(e2)) {
                    // A range between the cut's ends: the whole border, or none.
                    if (meets) whole();
                    else kept.clear();
                    break;
                }
                const bool on1 = onOutline(e1), on2 = onOutline(e2);
                if (!on1 && !on2) {
                    if (!meets) continue;
                    whole();
                    break;
                }
                if (on1 != on2) {
                    // The end off the outline moves to the cut's end the range runs over.
                    CPointList part;
                    ExtractClosedPartCCW(u, oldBorder, e1.x, e1.y, e2.x, e2.y, part);
                    CGDPPoint* moved = nullptr;
                    for (CPoint end : {cutFirst, cutLast}) {
                        CPointList before, after;
                        if (PolylineStartToPoint(u, part, end.x, end.y, before) &&
                            PolylinePointToEnd(u, part, end.x, end.y, after) && PolylineLength(before) > u &&
                            PolylineLength(after) > u) {
                            moved = NearestNewPoint(size, next, end);
                            break;
                        }
                    }
                    if (!moved) continue;
                    (on1 ? range->m_pEnd : range->m_pStart) = moved;
                }
                kept.push_back(range);
                continue;
            }
            if (range->m_pLine == cut) {
                // Along the cut: now along the new border.
                if (!range->m_pStart || !range->m_pEnd) continue;
                range->m_pStart = NearestNewPoint(size, next, range->m_pStart->GetPos(size));
                range->m_pEnd = NearestNewPoint(size, next, range->m_pEnd->GetPos(size));
                CPointList forward, backward;
                const CPoint a = range->m_pStart->GetPos(size), b = range->m_pEnd->GetPos(size);
                ExtractClosedPartCCW(u, outline, a.x, a.y, b.x, b.y, forward);
                ExtractClosedPartCCW(u, outline, b.x, b.y, a.x, a.y, backward);
                if (PolylineLength(backward) < PolylineLength(forward)) std::swap(range->m_pStart, range->m_pEnd);
                if (range->m_pStart == range->m_pEnd) continue;
                range->m_pLine = nullptr;
                range->m_pCurve = border;
                kept.push_back(range);
                continue;
            }
            if (!piece->FindCtrlPoint(range->m_pLine)) continue;
            // On a line still there: its nodes nearest the ends.
            for (CGDPPoint** end : {&range->m_pStart, &range->m_pEnd}) {
                if (!*end) continue;
                CGDPPoint* best = nullptr;
                double nearest = 0.0;
                for (POSITION pos = range->m_pLine->GetFirstNodePosition(); pos;) {
                    CGDPPoint* p = range->m_pLine->GetNextNode(pos)->m_pPoint;
                    double d = 0.0;
                    PointDistanceEx(p->GetPos(size), (*end)->GetPos(size), d);
                    if (!best || d < nearest) best = p, nearest = d;
                }
                if (best) *end = best;
            }
            kept.push_back(range);
        }
    }
    if (kept.size() == 1 && !kept[0]->m_pCurve && !kept[0]->m_pLine) kept.clear();
    if (!kept.empty() && params.ref1 && params.ref2) {
        // Reference points on border points the cut drops are copied, then
        // brought inside the piece.
        for (CGDPPoint** ref : {&params.ref1, &params.ref2}) {
            CGPCtrlPoint* c = border->FindCtrlPointByPoint(*ref);
            if (c && std::find(next.begin(), next.end(), c) == next.end()) *ref = CloneDesignPoint(piece, *ref);
        }
        const double step = params.spacing >= 1 ? params.spacing : 10.0 * u;
        if (!params.extendToSeam) MoveInside(size, params.ref1, params.ref2, step, outline);
        MoveInside(size, params.ref2, params.ref1, step, outline);
        // The direction the lines run in stays shown by a temporary dashed line.
        if (!onOutline(params.ref1->GetPos(size)) || !onOutline(params.ref2->GetPos(size))) {
            CGDPLine* direction = AddTwoPointLine(piece, params.ref1, params.ref2);
            if (direction) direction->SetLineType(1);
            if (CGAssistantCurve* shown = AddAssistantCurveFor(piece, direction, quilt)) {
                shown->SetLineStyle(0);
                shown->SetTemporary(1);
            }
        }
    }
    quilt->SetParams(params, kept);
    quilt->SetModified(-1);
}

}  // namespace

void TrimQuiltingAtCut(int size, CGPCurve* border, const std::vector<CGPCtrlPoint*>& next, CGDPLine* cut,
                       const CPointList& outline) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || !cut || next.empty() || cut->GetNodeCount() < 2) return;
    std::vector<CGQuiltLines*> quilts;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* quilt = dynamic_cast<CGQuiltLines*>(piece->GetNextPrimitive(pos))) quilts.push_back(quilt);
    for (CGQuiltLines* quilt : quilts)
        if (piece->FindPrimitive(quilt)) TrimQuiltingPrimitiveAtCut(size, quilt, border, next, cut, outline);
}
