// Align to edge.
#include "tools/curves/Align.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace {
constexpr int kCursorAlign = 636;
// The inner points that give an end its direction lie this far in (model units, not scaled).
constexpr double kInnerDistance = 100.0;
// Inner points nearer than this (mm) to a new end go.
constexpr double kNearEndMM = 5.0;

// Without a style 100 units per millimetre are assumed, so callers need no null check of their
// own.
int Units(const CGStyle* style) {
    return style ? style->GetUnitsPerMM() : 100;
}

// The point at a distance from the first point, or back from the last one
// (where a distance of 0 is the last point itself).
CPoint PointAtDistance(const CPointList& polyline, double distance, bool fromLast = false) {
    if (polyline.IsEmpty()) return CPoint(0, 0);
    if (distance <= 0.0) return fromLast ? polyline.GetTail() : polyline.GetHead();
    // Starts as the end itself, so that a search that sets nothing still yields a point of the
    // line.
    CPoint out = fromLast ? polyline.GetTail() : polyline.GetHead();
    POSITION a = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(polyline, fromLast ? -distance : distance, out, a, v, e);
    return out;
}

double Length(const CPointList& polyline) {
    double exact = 0.0;
    PolylineLengthEx(polyline, exact);
    return exact;
}

CGDPLine* PickedLine(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_ELEMENT) return dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (pick.m_nKind == PICK_PIECE_ELEMENT)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) return curve->GetLine();
    return nullptr;
}

// Serves for identity tests alone: drafting elements and piece hosts become comparable through one
// pointer type. A pick of another kind gives null.
const void* EdgeElement(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_ELEMENT) return pick.m_pElement;
    if (pick.m_nKind == PICK_PIECE_ELEMENT) return pick.m_pHost;
    return nullptr;
}

// The result of one crossing search against an edge.
struct CCrossing {
    // Stays at DBL_MAX until a crossing is taken, so the point and the flags mean something only
    // when Found returns true.
    double best = DBL_MAX;
    CPoint p{0, 0};
    int atStart = 0;
    int atEnd = 0;
    bool Found() const { return best < DBL_MAX; }
};

// An edge in one size: its outline (a closed one ends on its first point)
// and the length walked to each of its points, so that the length along the
// edge between two points on it is a difference.
struct CEdgeTrack {
    CPointList outline;
    bool closed = false;
    std::vector<CPoint> points;
    std::vector<double> walked;

    // Has to run again after each change of the outline, because Position and Between read the two
    // vectors instead. The outline (0,0), (100,0), (100,50) gives the walked lengths 0, 100 and
    // 150.
    void Build() {
        points.clear();
        for (const CPoint& p : outline) points.push_back(p);
        walked.assign(points.size(), 0.0);
        for (std::size_t i = 1; i < points.size(); ++i)
            walked[i] = walked[i - 1] + std::hypot(double(points[i].x - points[i - 1].x), double(points[i].y - points[i - 1].y));
    }
    // The length walked to the point of the outline nearest to p.
    double Position(CPoint p) const {
        double best = DBL_MAX, at = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double ax = points[i - 1].x, ay = points[i - 1].y;
            const double dx = points[i].x - ax, dy = points[i].y - ay;
            const double squared = dx * dx + dy * dy;
            // The projection is clamped to the segment, and a segment of no length counts as its
            // first point. For p (60,7) and the segment (0,0)-(100,0) t is 0.6, which gives the
            // length 60 if that segment is the first.
            const double t = squared > 0.0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / squared, 0.0, 1.0) : 0.0;
            const double ex = ax + t * dx - p.x, ey = ay + t * dy - p.y;
            const double d = ex * ex + ey * ey;
            if (d < best) {
                best = d;
                at = walked[i - 1] + t * (walked[i] - walked[i - 1]);
            }
        }
        return at;
    }
    // The length along the edge between two points on it; round a closed edge the shorter way.
    double Between(CPoint c, CPoint k) const {
        if (c == k) return 0.0;
        const double d = std::abs(Position(c) - Position(k));
        // On a closed edge 400 long the positions 10 and 390 lie 20 apart, not 380, so it does not
        // matter where the outline happens to start.
        return closed && !walked.empty() ? std::min(d, walked.back() - d) : d;
    }
};

// A crossing c lies on the stretch from the inner point to the end point.
bool IsOnEndStretch(CPoint c, CPoint inner, CPoint end) {
    if (c == inner || c == end) return true;
    // A box test is enough here because c comes from the ray through both points. For inner (0,0)
    // and end (100,0) a crossing at (60,0) is on the stretch and one at (150,0) is beyond it.
    return c.x >= std::min(inner.x, end.x) && c.x <= std::max(inner.x, end.x) && c.y >= std::min(inner.y, end.y) &&
           c.y <= std::max(inner.y, end.y);
}

// The crossing of the polyline, or of the rays beyond its ends, with the
// edge nearest along the edge to its pick point (a later one wins a tie).
// The flags tell whether the crossing taken lies beyond the start or the end.
CCrossing SearchCrossing(const CPointList& poly, const CEdgeTrack& track, CPoint k) {
    const CPointList& edge = track.outline;
    CCrossing r;
    auto take = [&](CPoint c, int atStart, int atEnd) {
        const double d = track.Between(c, k);
        if (d > r.best) return;
        r.best = d;
        r.p = c;
        r.atStart = atStart;
        r.atEnd = atEnd;
    };
    CPointList hits;
    IntersectPolylines(poly, edge, hits);
    // Real crossings are offered first and the two rays after them. As the later one wins a tie,
    // changing this order changes which crossing is taken.
    for (const CPoint& c : hits) take(c, 0, 0);
    const CPoint first = poly.GetHead(), last = poly.GetTail();
    // The direction of an end comes from a point some way in, so that a tiny last segment does not
    // decide where the extension goes. A polyline whose inner point falls on its end has no
    // direction, and that ray is skipped.
    const CPoint sIn = PointAtDistance(poly, kInnerDistance), tIn = PointAtDistance(poly, kInnerDistance, true);
    // The ray starts at the inner point, not at the end, so it can also meet the edge before the
    // end. Such a hit gets the flag 0 and does not lengthen the line.
    if (sIn != first && IntersectRayPolyline(sIn.x, sIn.y, first.x, first.y, edge, hits) > 0)
        take(hits.GetHead(), IsOnEndStretch(hits.GetHead(), sIn, first) ? 0 : 1, 0);
    if (tIn != last && IntersectRayPolyline(tIn.x, tIn.y, last.x, last.y, edge, hits) > 0)
        take(hits.GetHead(), 0, IsOnEndStretch(hits.GetHead(), tIn, last) ? 0 : 1);
    return r;
}

// A crossing beyond an end lengthens the polyline to it.
void Extend(CPointList& poly, const CCrossing& c) {
    // A crossing that already is the end adds nothing, which avoids a segment of zero length.
    if (c.atStart && c.p != poly.GetHead()) poly.AddHead(c.p);
    if (c.atEnd && c.p != poly.GetTail()) poly.AddTail(c.p);
}

void KeepPart(int u, CPointList& poly, CPoint from, CPoint to) {
    CPointList part;
    // The polyline is replaced only by a part with at least two points; otherwise it stays whole.
    if (ExtractOpenPart(u, poly, from.x, from.y, to.x, to.y, part) && part.GetCount() > 1) poly = part;
}

// The side of a point against the edge: outside a closed edge, or the
// clockwise side of an open one.
int SideOf(CPoint p, const CPointList& edge, bool closed) {
    // The value has meaning only in comparison with another point against the same edge. For a
    // closed edge any answer other than outside counts as 0.
    if (closed) return PointInPolygon(p, edge) == -1 ? 1 : 0;
    return IsOnClockwiseSideOfPolyline(p.x, p.y, edge) ? 1 : 0;
}
// Aligns the polyline in place to the first edge (picked at k1) and, when it
// has points, the second (picked at k2); the reference point decides the side
// kept against one edge.
void AlignToEdges(int u, const CEdgeTrack& e1, CPoint k1, const CEdgeTrack& e2, CPoint k2, CPointList& poly,
                  CPoint reference) {
    // An empty second outline means one edge only, while a single point is not usable as an edge
    // and leaves the line unchanged.
    if (e1.outline.GetCount() < 2 || e2.outline.GetCount() == 1 || poly.GetCount() < 2) return;
    const CCrossing p = SearchCrossing(poly, e1, k1);
    if (!p.Found()) return;
    Extend(poly, p);
    if (e2.outline.GetCount() > 0) {
        // Searched on the line already lengthened to the first crossing, so its rays may start
        // from the new end.
        const CCrossing q = SearchCrossing(poly, e2, k2);
        // When the second edge is missed or met at the same point, the line is treated below as
        // aligned to the first edge alone.
        if (q.Found() && q.p != p.p) {
            Extend(poly, q);
            KeepPart(u, poly, p.p, q.p);
            return;
        }
    }
    CPointList head, tail;
    PolylineStartToPoint(u, poly, p.p.x, p.p.y, head);
    PolylinePointToEnd(u, poly, p.p.x, p.p.y, tail);
    CPoint keep;
    // A crossing at an end of the line leaves just one part with any length, as after an
    // extension, so there is no side to choose and the whole line stays.
    if (head.GetCount() > 1 && tail.GetCount() <= 1) keep = poly.GetHead();
    else if (tail.GetCount() > 1 && head.GetCount() <= 1) keep = poly.GetTail();
    else if (head.GetCount() > 1) {
        // The side of the reference point against the edge decides which part stays.
        // On a closed edge the probe stands a little back from the crossing,
        // or at the start part's far end when the part is shorter than that
        // (the crossing itself lies on the edge and tells no side).
        const bool back = head.GetHead() != p.p;
        const CPoint probe = !e1.closed ? head.GetAt(head.FindIndex(head.GetCount() - 2))
                             : Length(head) < kInnerDistance ? (back ? head.GetHead() : head.GetTail())
                                                             : PointAtDistance(head, kInnerDistance, back);
        // The probe stands for the start part. If the reference lies on the same side as the probe
        // the start part is kept, otherwise the end part.
        const int m = SideOf(reference, e1.outline, e1.closed), n = SideOf(probe, e1.outline, e1.closed);
        keep = m == n ? poly.GetHead() : poly.GetTail();
    } else {
        return;
    }
    KeepPart(u, poly, p.p, keep);
}
}  // namespace

CTAlign::CTAlign() {
    CTAlign::Reset();
}

// The selected curves and their sizes are parallel vectors, so one must never be cleared or erased
// from without the other.
void CTAlign::Reset() {
    CTKSTool::Reset();
    m_FirstEdge.Clear();
    m_SecondEdge.Clear();
    m_nEdgeStep = 0;
    m_SelLines.clear();
    m_SelCurves.clear();
    m_CurveSizes.clear();
    m_Preview.clear();
}

void CTAlign::Cancel() {
    Reset();
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

// Single clicks are not taken back one by one: the selection and the edges go together.
int CTAlign::UndoStep() {
    Cancel();
    return 1;
}

// The first curve stands for all of them, since a box adds curves of that piece only. Null while
// no curve is selected, as with drafting lines.
CGPattern* CTAlign::SelectionPiece() const {
    return m_SelCurves.empty() ? nullptr : m_SelCurves.front()->GetPattern();
}

bool CTAlign::IsPickInSelection(const CPickInfo& pick) const {
    if (pick.m_nKind == PICK_ELEMENT)
        return std::find(m_SelLines.begin(), m_SelLines.end(), pick.m_pElement) != m_SelLines.end();
    if (pick.m_nKind == PICK_PIECE_ELEMENT)
        return std::find(m_SelCurves.begin(), m_SelCurves.end(), pick.m_pHost) != m_SelCurves.end();
    return false;
}

// ---- picking.

void CTAlign::SetPickFilter() {
    // The lists are emptied before each pick, so that they hold what the current mouse position
    // finds and nothing from the move before.
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    CGStyle* style = GetStyle();
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = 0;
    state.m_nElementKinds = 0;
    state.m_nPieceKinds = 0;
    // Once something is selected, further picks are confined to its area: the drafting area for
    // lines, the one piece for curves. The edges have to come from there too.
    if (!m_SelLines.empty()) state.m_nKindMask = PICK_AREA_DRAFTING;
    else if (!m_SelCurves.empty()) state.SetPieceFilter(SelectionPiece());
    if (state.m_nKindMask & PICK_AREA_DRAFTING) {
        state.m_nDetailMask |= PD_ELEMENT;
        state.m_nElementKinds = 2;
    }
    if (state.m_nKindMask & PICK_AREA_PIECES) {
        state.m_nDetailMask |= PD_PIECE_ELEMENT;
        // Piece borders can serve as edges but cannot be aligned themselves, so they become
        // pickable only in the edge step.
        state.m_nPieceKinds = m_nEdgeStep ? int(PK_ASSISTANT_CURVE) | int(PK_MASK_BORDERS) : int(PK_ASSISTANT_CURVE);
    }
}

void CTAlign::DropBoxedSelected() {
    auto isEdge = [&](const void* e) { return e && (e == EdgeElement(m_FirstEdge) || e == EdgeElement(m_SecondEdge)); };
    std::erase_if(m_BoxElements, [&](CGDPPrimitive* e) {
        return isEdge(e) || std::find(m_SelLines.begin(), m_SelLines.end(), e) != m_SelLines.end();
    });
    // Runs backwards so that an erase does not shift entries still to be visited, and erases the
    // size at the same index to keep both lists in step.
    for (std::size_t i = m_BoxPrimitives.size(); i-- > 0;) {
        CGPPrimitive* p = m_BoxPrimitives[i];
        if (isEdge(p) || std::find(m_SelCurves.begin(), m_SelCurves.end(), p) != m_SelCurves.end()) {
            m_BoxPrimitives.erase(m_BoxPrimitives.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < m_BoxPrimitiveSizes.size())
                m_BoxPrimitiveSizes.erase(m_BoxPrimitiveSizes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CTAlign::AddBoxedToSelection() {
    // The first line collected decides the area: the drafting area, or one piece.
    if (m_SelCurves.empty())
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e)) m_SelLines.push_back(line);
    // Once a drafting line is selected, any curves caught in the same box are ignored.
    if (m_SelLines.empty()) {
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
            CGPPrimitive* p = m_BoxPrimitives[i];
            if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
            // Asked again for each curve: the first one added fixes the piece, and curves of other
            // pieces later in the same box are passed over.
            if (CGPattern* piece = SelectionPiece(); piece && p->GetPattern() != piece) continue;
            m_SelCurves.push_back(p);
            m_CurveSizes.push_back(i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : 0);
        }
    }
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_bBoxPick = 0;
}

int CTAlign::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorAlign);
    SetPickFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!m_nEdgeStep) {
        // Without an open box the hovered line is put in the box lists itself, so a click and a
        // box are both taken over by AddBoxedToSelection.
        if (!m_bBoxPick) {
            if (pick.m_nKind == PICK_ELEMENT) m_BoxElements.push_back(pick.m_pElement);
            else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
                m_BoxPrimitives.push_back(pick.m_pHost);
                m_BoxPrimitiveSizes.push_back(pick.m_nSize);
            }
        }
        DropBoxedSelected();
    } else if (!IsPickInSelection(pick)) {
        // The hovered line acts as the edge at once, which lets the preview follow the mouse.
        // Hovering over nothing clears the edge, while a selected line leaves both the edge and
        // the preview as they were.
        CPickInfo& edge = m_nStep == 0 ? m_FirstEdge : m_SecondEdge;
        edge.Clear();
        if (result && (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT)) edge = pick;
        UpdatePreview(pt);
    }
    RedrawToolGraphics();
    return result;
}

int CTAlign::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks at the click point first, so that the pick and the box lists used below belong to this
    // position.
    const int result = OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    if (!m_nEdgeStep) {
        if (!result) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        } else {
            AddBoxedToSelection();
        }
    } else if (result && (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) &&
               !IsPickInSelection(pick)) {
        // The first click in the edge step fixes the first edge, the second one fixes the other
        // edge and finishes.
        if (m_nStep == 0) {
            m_FirstEdge = pick;
            m_nStep = 1;
        } else {
            m_SecondEdge = pick;
            // An edge must not be aligned to itself. StartAtEdge takes its edge without comparing
            // it with the selection, so both edges are taken out here.
            for (const CPickInfo* edge : {&m_FirstEdge, &m_SecondEdge}) {
                std::erase(m_SelLines, static_cast<CGDPLine*>(nullptr));
                if (edge->m_nKind == PICK_ELEMENT) std::erase(m_SelLines, edge->m_pElement);
                if (edge->m_nKind == PICK_PIECE_ELEMENT)
                    for (std::size_t i = m_SelCurves.size(); i-- > 0;)
                        if (m_SelCurves[i] == edge->m_pHost) {
                            m_SelCurves.erase(m_SelCurves.begin() + static_cast<std::ptrdiff_t>(i));
                            m_CurveSizes.erase(m_CurveSizes.begin() + static_cast<std::ptrdiff_t>(i));
                        }
            }
            // The preview is built again after the erasing, because FinishLines pairs selected
            // lines and preview polylines by index.
            UpdatePreview(pt);
            Finish();
            return result;
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTAlign::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bBoxPick && !m_nEdgeStep) {
        // Picks again at the release point, so that the lists tested next describe the box as it
        // ends there.
        OnMouseMove(flags, pt);
        // A box that holds nothing stays open.
        if (!m_BoxElements.empty() || !m_BoxPrimitives.empty()) AddBoxedToSelection();
    }
    RedrawToolGraphics();
    return 1;
}

int CTAlign::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_nEdgeStep) {
        if (m_SelLines.empty() && m_SelCurves.empty()) {
            CTKSTool::OnRButtonDown(flags, pt);
        } else {
            m_nEdgeStep = 1;
            m_bBoxPick = 0;
            m_BoxElements.clear();
            m_BoxPrimitives.clear();
            m_BoxPrimitiveSizes.clear();
            // The second pick runs with the edge step's filter, so a border under the cursor is
            // found without a further mouse move.
            OnMouseMove(flags, pt);
        }
    } else if (m_nStep == 1) {
        // Hovering has probably filled the second edge already; a right click means one edge only,
        // so it is emptied and the preview built again before finishing.
        m_SecondEdge.Clear();
        UpdatePreview(pt);
        Finish();
        return 1;
    }
    RedrawToolGraphics();
    return 1;
}

// Enters the tool directly at the choice of the second edge, with one size for all the curves. The
// fields are set after Reset, which would clear them.
void CTAlign::StartAtEdge(const std::vector<CGDPLine*>& lines, const std::vector<CGPPrimitive*>& curves,
                          int curveSize, const CPickInfo& firstEdge, UINT flags, CPoint pt) {
    // The owner that hands over stays linked.
    CTKSTool* owner = GetOwner();
    SetOwner(nullptr);
    Reset();
    SetOwner(owner);
    m_SelLines = lines;
    m_SelCurves = curves;
    m_CurveSizes.assign(curves.size(), curveSize);
    m_nEdgeStep = 1;
    m_FirstEdge = firstEdge;
    m_nStep = 1;
    m_SecondEdge.Clear();
    // Lets the line under the cursor become the second edge and builds the preview at once.
    OnMouseMove(flags, pt);
}

// ---- the aligned polylines.

void CTAlign::UpdatePreview(CPoint pt) {
    m_Preview.clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex(), u = Units(style);
    // The edges once for all the lines of a size.
    int trackSize = -1;
    CEdgeTrack e1, e2;
    auto align = [&](int size, CPointList& polyline, CPoint reference) {
        // Lines of one size that follow each other share the edge tracks. Starting from -1 makes
        // the first line build them.
        if (size != trackSize) {
            e1.closed = EdgePolyline(m_FirstEdge, size, &e1.outline);
            e2.closed = EdgePolyline(m_SecondEdge, size, &e2.outline);
            e1.Build();
            e2.Build();
            trackSize = size;
        }
        AlignToEdges(u, e1, m_FirstEdge.m_pt, e2, m_SecondEdge.m_pt, polyline, reference);
        // Pushed even if the alignment changed nothing, so that the preview keeps one polyline for
        // each selected line, in the same order.
        m_Preview.push_back(polyline);
    };
    for (CGDPLine* line : m_SelLines) {
        CPointList polyline;
        line->BuildSizePolyline(base, &polyline);
        CGPattern* owner = line->GetOwnerPattern();
        // The mouse position decides the side to keep, so it has to be in the line's own frame:
        // that of its piece, or else the model's.
        align(base, polyline, owner ? owner->ScreenToPattern(pt.x, pt.y) : style->ScreenToModel(pt));
    }
    for (std::size_t i = 0; i < m_SelCurves.size(); ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(m_SelCurves[i]);
        CPointList polyline;
        if (curve && curve->GetLine()) curve->GetLine()->BuildSizePolyline(base, &polyline);
        // Each curve is previewed in the size it was picked in, not in the base size. A curve
        // without a line gives an empty polyline, which AlignToEdges leaves alone.
        align(m_CurveSizes[i], polyline, m_SelCurves[i]->GetPattern()->ScreenToPattern(pt.x, pt.y));
    }
}

// Tells whether the edge is closed. For an empty pick the outline stays empty and the result is
// false, which AlignToEdges takes as no second edge.
bool CTAlign::EdgePolyline(const CPickInfo& edge, int size, CPointList* out) {
    out->RemoveAll();
    if (CGDPLine* line = PickedLine(edge)) {
        line->BuildSizePolyline(size, out);
        const bool closed = line->IsClosed() != 0;
        // The outline has to end on its first point for the walked length to include the closing
        // segment; the point is not doubled if it is already there.
        if (closed && out->GetCount() > 1 && out->GetHead() != out->GetTail()) out->AddTail(out->GetHead());
        return closed;
    }
    if (edge.m_nKind == PICK_PIECE_ELEMENT)
        if (auto* curve = dynamic_cast<CGPCurve*>(edge.m_pHost); curve && (curve->GetKind() & PK_MASK_BORDERS)) {
            curve->GetPolyline(size, out);
            if (out->GetCount() > 0) out->AddTail(out->GetHead());
            return true;
        }
    return false;
}

void CTAlign::AlignPolyline(int size, CPointList& poly, CPoint reference) const {
    // The tracks are built on each call, since FinishCurves changes both the size and the pick
    // points between calls.
    CEdgeTrack e1, e2;
    e1.closed = EdgePolyline(m_FirstEdge, size, &e1.outline);
    e2.closed = EdgePolyline(m_SecondEdge, size, &e2.outline);
    e1.Build();
    e2.Build();
    AlignToEdges(Units(GetStyle()), e1, m_FirstEdge.m_pt, e2, m_SecondEdge.m_pt, poly, reference);
}

// ---- the new lines.

void CTAlign::DropPointsNearEnds(CPointList& poly, double distance) {
    // Takes away at most one point beside each end and never an end itself. With a distance of 500
    // the points at 0, 300 and 2000 on a straight line become 0 and 2000, and the count check
    // below then skips the other end.
    if (poly.GetCount() < 3) return;
    auto near = [&](CPoint a, CPoint b) {
        double d = 0.0;
        PointDistanceEx(a, b, d);
        return d < distance;
    };
    POSITION second = poly.FindIndex(1);
    if (near(poly.GetAt(second), poly.GetHead())) poly.RemoveAt(second);
    if (poly.GetCount() > 2) {
        POSITION beforeLast = poly.FindIndex(poly.GetCount() - 2);
        if (near(poly.GetAt(beforeLast), poly.GetTail())) poly.RemoveAt(beforeLast);
    }
}

// Reduces a line to its two end nodes. Callers use it for lines that had two nodes before, so that
// a straight line does not come back with extra nodes after being lengthened.
void CTAlign::KeepStraight(CGDPLine* line) {
    if (!line || line->GetNodeCount() <= 2) return;
    CGDCtrlPointList nodes, ends;
    line->GetNodes(&nodes);
    ends.AddTail(nodes.GetHead());
    ends.AddTail(nodes.GetTail());
    line->SetNodes(ends);
    line->MarkChanged(-1);
}

void CTAlign::Finish() {
    // Reached with nothing selected, for instance when the edges were the only selected lines; the
    // tool then ends without an undo entry.
    if (m_SelLines.empty() && m_SelCurves.empty()) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // Has to come before the first change to a line or curve. The selection holds lines or curves,
    // never both, so one branch does all the work.
    SaveUndo();
    if (!m_SelLines.empty()) FinishLines();
    else FinishCurves();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTAlign::FinishLines() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    const double nearEnd = Units(style) * kNearEndMM;
    std::vector<CGDPLine*> replaced;
    for (std::size_t i = 0; i < m_SelLines.size() && i < m_Preview.size(); ++i) {
        CGDPLine* old = m_SelLines[i];
        // Read from the old line, before it is hidden and replaced.
        const bool straight = old->GetNodeCount() == 2;
        CPointList polyline = m_Preview[i];
        DropPointsNearEnds(polyline, nearEnd);
        // A line for which no new line can be made stays as it was.
        CGDPLine* made = NewLineFromPart(base, old, polyline, false);
        if (!made) continue;
        made->SetVisible(old->IsVisible());
        old->SetVisible(0);
        style->ReplaceCtrlPoint(old, made);
        if (straight) KeepStraight(made);
        replaced.push_back(old);
    }
    // The old lines are deleted only after the loop, so they still exist while the remaining ones
    // are being replaced.
    for (CGDPLine* old : replaced) style->DeleteCtrlPoint(old);
}

void CTAlign::FinishCurves() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const double nearEnd = Units(style) * kNearEndMM;
    const int sizes = style->GetSizeCount();
    const CPoint pick1 = m_FirstEdge.m_pt, pick2 = m_SecondEdge.m_pt;
    // A temporary point on an edge at its pick point, carried along the edge into every size.
    auto edgePoint = [&](CGPattern* piece, const CPickInfo& edge, int size) -> CGDPPoint* {
        // A drafting edge or an empty second edge gets no temporary point, and the null result
        // later means that the pick point is left as it is.
        if (edge.m_nKind != PICK_PIECE_ELEMENT) return nullptr;
        auto* point = new CGDPPoint(piece, 0xFFFFFF, 1);
        point->SetPos(-1, edge.m_pt.x, edge.m_pt.y);
        piece->AddCtrlPoint(point);
        if (auto* border = dynamic_cast<CGPCurve*>(edge.m_pHost); border && (border->GetKind() & PK_MASK_BORDERS))
            border->GradePointAlongCurve(size, point);
        else if (CGDPLine* line = PickedLine(edge)) line->GradePointAlong(size, point);
        return point;
    };
    for (std::size_t i = 0; i < m_SelCurves.size(); ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(m_SelCurves[i]);
        CGDPLine* old = curve ? curve->GetLine() : nullptr;
        CGPattern* piece = m_SelCurves[i]->GetPattern();
        const int s = m_CurveSizes[i];
        // Checked before the temporary points are made, so that skipping a curve leaves none of
        // them behind in the piece.
        if (!old || !piece || s < 0 || s >= sizes) continue;
        CGDPPoint* ta = edgePoint(piece, m_FirstEdge, s);
        CGDPPoint* tb = edgePoint(piece, m_SecondEdge, s);
        // The side point: the middle of the line, or between the two pick points.
        auto alignIn = [&](int size, CPointList* polyline) {
            old->BuildSizePolyline(size, polyline);
            // AlignToEdges looks for the crossing nearest to the pick point, so each size needs
            // that point at its own place on the edge. The members are overwritten here and put
            // back at the end of each curve.
            if (ta) m_FirstEdge.m_pt = ta->GetPos(size);
            if (tb) m_SecondEdge.m_pt = tb->GetPos(size);
            CPoint side;
            if (tb) Midpoint(m_FirstEdge.m_pt.x, m_FirstEdge.m_pt.y, m_SecondEdge.m_pt.x, m_SecondEdge.m_pt.y, side);
            else side = polyline->GetCount() ? PointAtDistance(*polyline, Length(*polyline) / 2.0) : CPoint(0, 0);
            AlignPolyline(size, *polyline, side);
        };
        // Taken before the new line is made, so that PointToMove can tell points that were there
        // before from those the new line brought along.
        const auto existing = PiecePointSet(piece);
        CPointList polyline;
        alignIn(s, &polyline);
        DropPointsNearEnds(polyline, nearEnd);
        const bool straight = old->GetNodeCount() == 2;
        CGDPLine* made = NewLineFromPart(s, old, polyline, false);
        if (made) {
            made->SetVisible(old->IsVisible());
            old->SetVisible(0);
            std::vector<CPointList> ends(static_cast<std::size_t>(sizes));
            // All the other sizes are worked out before any point moves, because alignIn reads the
            // old line, which may share points with the new one. The entry of size s stays empty.
            for (int v = 0; v < sizes; ++v)
                if (v != s) alignIn(v, &ends[static_cast<std::size_t>(v)]);
            CGDCtrlPointList nodes;
            made->GetNodes(&nodes);
            for (CGDCtrlPoint* node : {nodes.GetHead(), nodes.GetTail()}) {
                CGDPPoint* point = node->m_pPoint;
                const bool atHead = node == nodes.GetHead();
                bool moves = false;
                // Only a difference in another size calls for moving the point; the place in size
                // s already comes from the new line itself.
                for (int v = 0; v < sizes; ++v) {
                    const CPointList& pv = ends[static_cast<std::size_t>(v)];
                    if (v != s && pv.GetCount() && point->GetPos(v) != (atHead ? pv.GetHead() : pv.GetTail())) moves = true;
                }
                // A point that was there before is shared: the new end gets a point of its own.
                if (moves) point = PointToMove(piece, node, existing);
                // Sizes without an aligned polyline keep the position the point has. If nothing
                // had to move, this writes the same values again.
                for (int v = 0; v < sizes; ++v) {
                    const CPointList& pv = ends[static_cast<std::size_t>(v)];
                    if (v == s || pv.GetCount() == 0) continue;
                    const CPoint at = atHead ? pv.GetHead() : pv.GetTail();
                    point->SetPos(v, at.x, at.y);
                }
            }
            made->MarkChanged(-1);
        }
        for (CGDPPoint* t : {ta, tb})
            if (t) piece->DeleteCtrlPoint(t);
        if (made) {
            // Runs while the old line still exists, since its dependants and nodes are read there;
            // the old line is deleted only after the curve has its new one.
            ReattachPieceDetails(s, old, made);
            curve->SetLine(made);
            piece->DeleteCtrlPoint(old);
            if (straight) KeepStraight(made);
            piece->UpdateCtrlPointInSize(-1, made);
            CSelItemList items;
            UpdateLineInSize(-1, made, items);
        }
        // Restores the picks that alignIn changed, so the next curve starts from the places the
        // user clicked, also when no new line was made.
        m_FirstEdge.m_pt = pick1;
        m_SecondEdge.m_pt = pick2;
    }
}

// ---- holes along a replaced line.

void CTAlign::ReattachPieceDetails(int size, CGDPLine* oldLine, CGDPLine* newLine) {
    if (!oldLine || !newLine) return;
    CGDCtrlPointList oldNodes, nodes;
    oldLine->GetNodes(&oldNodes);
    newLine->GetNodes(&nodes);
    if (nodes.GetCount() > 2 && !oldNodes.IsEmpty()) {
        // An old end that became an inner node of a lengthened line is a plain corner.
        auto demote = [&](CGDCtrlPoint* node, CGDCtrlPoint* oldEnd) {
            if (!node->m_pPoint || !oldEnd->m_pPoint) return;
            // Compared by position in one size, not by pointer, so a node counts as the old end
            // even if it has a point of its own.
            if (node->m_pPoint->GetPos(size) != oldEnd->m_pPoint->GetPos(size)) return;
            node->m_nType = NODE_CORNER;
            node->m_nGrading = 0;
        };
        // With three nodes both calls test the same middle node, once against each old end.
        demote(nodes.GetAt(nodes.FindIndex(1)), oldNodes.GetHead());
        demote(nodes.GetAt(nodes.FindIndex(nodes.GetCount() - 2)), oldNodes.GetTail());
        newLine->MarkChanged(-1);
    }
    CGPattern* piece = oldLine->GetOwnerPattern();
    if (!piece) {
        if (CGStyle* style = oldLine->GetOwnerStyle()) style->ReplaceCtrlPoint(oldLine, newLine);
        return;
    }
    // The links are rebuilt before the dependants are asked for; keep this order.
    piece->RebuildLinks();
    CGPPrimitiveList dependants;
    oldLine->GetDependants3(&dependants);
    for (CGPPrimitive* p : dependants)
        if (p->GetKind() == PK_DRILL_HOLE || p->GetKind() == PK_BUTTONHOLE)
            if (auto* row = dynamic_cast<CGHoleRow*>(p)) ReattachHoleRow(row, oldLine, newLine);
}

void CTAlign::ReattachHoleRow(CGHoleRow* row, CGDPLine* oldLine, CGDPLine* newLine) {
    CHoleRowParams params;
    row->GetParams(&params);
    // A row that merely depends on the line but is anchored to another one keeps its parameters.
    if (params.anchor != oldLine) return;
    CGStyle* style = oldLine->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    auto at = [&](const std::vector<int>& values) {
        // A missing value for the base size counts as a distance of 0, which is the end of the
        // line itself.
        return base >= 0 && base < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(base)] : 0;
    };
    CGDPPoint* start = params.startPoint;
    CGDPPoint* end = params.endPoint;
    MapReferenceEnds(oldLine, newLine, &start, &end, at(params.firstDistances), at(params.lastDistances));
    params.anchor = newLine;
    params.startPoint = start;
    // A row without an end point stays without one; only the start point and the anchor are set
    // regardless.
    if (params.endPoint) params.endPoint = end;
    row->SetParams(params);
}

// Finds out whether the new line runs the same way as the old one and gives the start and end
// points accordingly. If either line has no usable outline or nodes, both pointers are left
// unchanged.
void CTAlign::MapReferenceEnds(CGDPLine* oldLine, CGDPLine* newLine, CGDPPoint** start, CGDPPoint** end,
                               int firstDistance, int lastDistance) {
    CGStyle* style = oldLine->GetStyle();
    const int b = style ? style->GetBaseSizeIndex() : 0;
    CPointList o, q;
    oldLine->BuildSizePolyline(b, &o);
    newLine->BuildSizePolyline(b, &q);
    CGDCtrlPointList oldNodes, nodes;
    oldLine->GetNodes(&oldNodes);
    newLine->GetNodes(&nodes);
    if (o.GetCount() < 2 || q.GetCount() < 2 || oldNodes.IsEmpty() || nodes.IsEmpty()) return;
    const double d1 = std::abs(firstDistance), d2 = std::abs(lastDistance);
    const bool fromFirst = *start && oldNodes.GetHead()->m_pPoint &&
                           (*start)->GetPos(b) == oldNodes.GetHead()->m_pPoint->GetPos(b);
    // The two distances are laid off from opposite ends. On an old line from 0 to 1000 with the
    // start at 0, distances of 100 and 200 give x at 100 and y at 800.
    const CPoint x = PointAtDistance(o, d1, !fromFirst), y = PointAtDistance(o, d2, fromFirst);
    // How far along the new line a point lies, located however far it is from it.
    auto along = [&](CPoint p) {
        double toFirst = 0.0, toLast = 0.0;
        PointDistanceEx(p, q.GetHead(), toFirst);
        PointDistanceEx(p, q.GetTail(), toLast);
        CPoint snapped;
        double distance = 0.0;
        POSITION a = nullptr, v = nullptr, e = nullptr;
        // A point that cannot be located counts as lying at the beginning of the new line.
        if (!LocateOnPolyline(q, std::max(toFirst, toLast) + 1.0, p.x, p.y, snapped, distance, a, v, e)) return 0.0;
        CPointList part;
        PolylineStartToPoint(Units(style), q, snapped.x, snapped.y, part);
        return Length(part);
    };
    // If the old line ran from 0 to 1000 and the new one runs from 1000 to 0, x at 100 lies 900
    // along it and y at 800 lies 200 along it. That is reversed, so the start point becomes the
    // last node. Equal lengths count as not reversed.
    const bool reversed = along(y) < along(x);
    *start = (reversed ? nodes.GetTail() : nodes.GetHead())->m_pPoint;
    *end = (reversed ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
}

// ---- drawing.

void CTAlign::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    auto drawEdge = [&](const CPickInfo& edge, COLORREF colour) {
        if (edge.m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, edge.m_pElement, colour);
        else if (edge.m_nKind == PICK_PIECE_ELEMENT) HighlightPrimitive(dc, edge.m_pHost, edge.m_nSize, true, colour);
    };
    drawEdge(m_FirstEdge, g_MarkColor2);
    // Two picks on the same piece element are highlighted once.
    if (!(m_SecondEdge.m_nKind == PICK_PIECE_ELEMENT && m_SecondEdge.m_pHost == m_FirstEdge.m_pHost))
        drawEdge(m_SecondEdge, g_MarkColor2);
    if (m_nEdgeStep && !IsPickInSelection(m_PickState.m_Pick)) drawEdge(m_PickState.m_Pick, g_MarkColor2);
    // Once there is a preview the hovered lines are no longer marked, so the aligned result is not
    // drawn over by them.
    if (m_Preview.empty()) {
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor1);
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i)
            HighlightPrimitive(dc, m_BoxPrimitives[i], m_BoxPrimitiveSizes[i], false, g_MarkColor1);
    }
    // In the edge step the preview polylines stand in for the selected lines.
    if (!m_nEdgeStep) {
        for (CGDPLine* line : m_SelLines) HighlightDraftElement(dc, line, g_MarkColor1);
        for (std::size_t i = 0; i < m_SelCurves.size(); ++i)
            HighlightPrimitive(dc, m_SelCurves[i], m_CurveSizes[i], false, g_MarkColor1);
    }
    // Null for drafting lines; for curves it gives the piece in whose frame the preview points
    // are.
    CGPattern* piece = SelectionPiece();
    for (const CPointList& polyline : m_Preview) DrawPointList(piece, dc, polyline, 0, width, g_MarkColor1);
    if (m_bBoxPick) DrawBoxOutline(dc, width, g_MarkColor1);
}
