// The box pick, which collects what lies in or crosses the rectangle a tool
// drags, and the searches that tools call directly for a particular kind of
// object near the cursor. Pieces are tested in view pixels as they are shown;
// a primitive counts when one of its outline points lies in the box or one of
// its outline segments crosses it.
#include "tools/TKSTool.h"
#include "tools/SegmentRefs.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>

namespace {

// The normalised rectangle of two corners, edges included.
CRect BoxOf(CPoint a, CPoint b) {
    // PtInRect leaves out a rectangle's right and bottom edges, so one is added to both. Corners
    // (10,5) and (4,9), dragged in any order, give left 4, top 5, right 11, bottom 10, and a point
    // at (10,9) still counts. Two equal corners give a box of one unit, not an empty one.
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

// A temporary curve needs both switches on, a lasting one just g_ShowAssistLines. The answer is
// false for a primitive that is no assistant curve, so callers test the kind or the cast before
// they ask.
bool AssistantShown(const CGPPrimitive* primitive) {
    auto* curve = dynamic_cast<const CGAssistantCurve*>(primitive);
    if (!curve) return false;
    return curve->IsTemporary() ? g_ShowTempAssistLines && g_ShowAssistLines : g_ShowAssistLines != 0;
}

// The points of a piece primitive in a size, for the box and the point
// searches: an assistant curve's line points, a text's box outline (closed,
// so a box over its letters that misses the anchor still takes it), the
// design points (and the polylines of design lines) the other kinds stand on.
void PrimitiveOutline(CGPPrimitive* primitive, int size, CPointList* out) {
    // The list is emptied first and may stay empty, as for a curve without a line. Elements are
    // strung together in one list in the order GetElements gives them.
    out->RemoveAll();
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
        if (curve->GetLine()) curve->GetLine()->BuildSizePolyline(size, out);
        return;
    }
    if (auto* text = dynamic_cast<CGPatternText*>(primitive)) {
        text->GetTextOutline(size, out);
        if (!out->IsEmpty()) out->AddTail(out->GetHead());
        return;
    }
    CGDPPrimitiveList elements;
    primitive->GetElements(&elements);
    for (CGDPPrimitive* e : elements) {
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) {
            // A point with too few stored positions for this size adds nothing, which keeps GetPos
            // within its range.
            if (size < point->GetPosCount()) out->AddTail(point->GetPos(size));
        } else if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            CPointList part;
            line->BuildSizePolyline(size, &part);
            out->AddTail(part);
        }
    }
}

// The output is cleared before the input is read, so the two must be different lists.
void PieceToScreen(const CGPattern* piece, const CPointList& in, CPointList* out) {
    out->RemoveAll();
    for (const CPoint& p : in) out->AddTail(piece->PatternToScreen(p.x, p.y));
}

}  // namespace

// Calls visit(piece, size, primitive) for what passes the piece and size filters. The position has
// moved on before the visitor runs, and a return inside a visitor goes on to the next primitive
// without ending the walk. The same primitive can come up in several sizes, so visitors that
// collect must drop repeats themselves.
template <class F>
void CTKSTool::ForEachSearchedPrimitive(F visit) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!PieceSearched(piece)) continue;
        for (int s = 0; s < piece->GetSizeListCount(); ++s) {
            if (!SizeSearched(s)) continue;
            for (POSITION p = piece->GetFirstInSize(s); p;) visit(piece, s, piece->GetNextInSize(s, p));
        }
    }
}

// A null piece filter lets through any piece; a set one narrows the search but does not bring back
// a hidden or shadow piece.
bool CTKSTool::PieceSearched(CGPattern* piece) const {
    return piece->IsShown() && !piece->IsShadow() &&
           (!m_PickState.m_pPieceFilter || m_PickState.m_pPieceFilter == piece);
}

// The range is tested before GetSize is called, because callers pass indices counted from a
// piece's size list and not from the style's. A filter of -1 stands for no size filter.
bool CTKSTool::SizeSearched(int size) const {
    CGStyle* style = GetStyle();
    return style && size >= 0 && size < style->GetSizeCount() && style->GetSize(size)->IsShown() &&
           (m_PickState.m_nSizeFilter == -1 || m_PickState.m_nSizeFilter == size);
}

// Unlike the piece picks this one works in model coordinates and in the base size: the two corners
// are converted first and BoxOf puts them in order afterwards. Hits are appended to m_BoxElements,
// which is not cleared here, so the result tells whether the list holds anything, earlier finds
// included.
int CTKSTool::BoxPickDraftElements() {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowDrafting) return !m_BoxElements.empty();
    const int b = style->GetBaseSizeIndex();
    const CRect box = BoxOf(style->ScreenToModel(m_ptBoxStart), style->ScreenToModel(m_ptBoxEnd));
    const int kinds = m_PickState.m_nElementKinds;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        // The kind is a bit mask: an element is a candidate when it shares a bit with the kinds
        // the pick asks for.
        if (!e->IsVisible() || !(e->GetKind() & kinds)) continue;
        bool in = false;
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) {
            in = box.PtInRect(point->GetPos(b)) != 0;
        } else if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            CPointList polyline;
            line->BuildSizePolyline(b, &polyline);
            in = PolylineIntersectsRect(box, polyline) != 0;
        } else if (auto* ref = dynamic_cast<CGDPRefLine*>(e)) {
            // A reference line is tested by the stretch between its visible ends, so one that is
            // off the view has nothing to offer.
            if (ref->IsOffView()) continue;
            CPointList segment;
            CPoint a, c;
            ref->GetVisibleEnds(&a, &c);
            segment.AddTail(a);
            segment.AddTail(c);
            in = PolylineIntersectsRect(box, segment) != 0;
        } else if (auto* text = dynamic_cast<CGDPText*>(e)) {
            // A text by the outline of its box, closed; a turned text's
            // extent reaches corners its outline does not.
            CPointList outline;
            text->GetBoxCorners(&outline);
            if (!outline.IsEmpty()) outline.AddTail(outline.GetHead());
            in = PolylineIntersectsRect(box, outline) != 0;
        } else {
            // Any other kind is tested by the four sides of its bounds. The first corner is
            // repeated as a fifth point, otherwise the left side would be missing from the
            // outline.
            const CRect r = e->GetBounds(b);
            CPointList outline;
            for (CPoint p : {CPoint(r.left, r.top), CPoint(r.right, r.top), CPoint(r.right, r.bottom),
                             CPoint(r.left, r.bottom), CPoint(r.left, r.top)})
                outline.AddTail(p);
            in = PolylineIntersectsRect(box, outline) != 0;
        }
        if (in) m_BoxElements.push_back(e);
    }
    return !m_BoxElements.empty();
}

// Fills two parallel lists: m_BoxPrimitiveSizes[i] is the size in which m_BoxPrimitives[i] was
// hit. Both must grow together. Neither is cleared here, and the result covers what they held
// before.
int CTKSTool::BoxPickPieceElements() {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces) return !m_BoxPrimitives.empty();
    const CRect box = BoxOf(m_ptBoxStart, m_ptBoxEnd);
    // Borders and inner borders are taken as segments, and seam-line copies
    // follow their borders.
    constexpr int kBoxKinds = PK_POINT_MARK | PK_ASSISTANT_CURVE | PK_BUTTONHOLE | PK_DRILL_HOLE | PK_TEXT |
                              PK_DART | PK_PLEAT;
    ForEachSearchedPrimitive([&](CGPattern* piece, int s, CGPPrimitive* primitive) {
        const int kind = primitive->GetKind();
        // The kind has to be one this pick handles and also one the tool asked for; a border fails
        // the first test even when the tool asks for borders.
        if (!(kind & kBoxKinds) || !(kind & m_PickState.m_nPieceKinds)) return;
        if (kind == PK_ASSISTANT_CURVE && !AssistantShown(primitive)) return;
        // Tested before the outline is built, which saves the work for repeats. A primitive hit in
        // sizes 2 and 4 is stored once, with size 2, as sizes are walked upwards.
        if (std::find(m_BoxPrimitives.begin(), m_BoxPrimitives.end(), primitive) != m_BoxPrimitives.end()) return;
        CPointList outline, screen;
        PrimitiveOutline(primitive, s, &outline);
        PieceToScreen(piece, outline, &screen);
        if (!PolylineIntersectsRect(box, screen)) return;
        m_BoxPrimitives.push_back(primitive);
        m_BoxPrimitiveSizes.push_back(s);
    });
    return !m_BoxPrimitives.empty();
}

// Adds to m_BoxSegments and, in step with it, m_BoxSegmentSizes. In contrast to whole primitives,
// a segment is kept once per size, so the same stretch of border hit in three sizes gives three
// entries.
int CTKSTool::BoxPickPieceSegments(bool assistantCurves) {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces) return !m_BoxSegments.empty();
    const CRect box = BoxOf(m_ptBoxStart, m_ptBoxEnd);
    auto take = [&](CGPattern* piece, int s, CLineRef& ref, bool closed) {
        CPointList screen;
        PieceToScreen(piece, ref.m_Polyline, &screen);
        // The polyline of a closed segment may not return to its start, so the first point is
        // added again. Without it a box touching just the last side, from D back to A in a polygon
        // A B C D, would miss.
        if (closed && screen.GetCount() > 1) screen.AddTail(screen.GetHead());
        if (!PolylineIntersectsRect(box, screen)) return;
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i)
            if (m_BoxSegmentSizes[i] == s && m_BoxSegments[i] == ref) return;
        // The reference is moved into the list, so a caller must not read it again after take
        // returns. Rejected references are left as they were.
        m_BoxSegments.push_back(std::move(ref));
        m_BoxSegmentSizes.push_back(s);
    };
    ForEachSearchedPrimitive([&](CGPattern* piece, int s, CGPPrimitive* primitive) {
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(primitive)) {
            // The tool's kind mask is applied to assistant curves here; borders further down are
            // chosen by PK_MASK_BORDERS alone.
            if (!assistantCurves || !assist->GetLine() || !(assist->GetKind() & m_PickState.m_nPieceKinds) ||
                !AssistantShown(assist))
                return;
            // An assistant curve goes in as one whole segment with its design line set, and is
            // tested as an open run.
            CLineRef ref;
            ref.m_pLine = assist->GetLine();
            ref.m_pCurve = assist;
            ref.m_pLine->BuildSizePolyline(s, &ref.m_Polyline);
            take(piece, s, ref, false);
            return;
        }
        auto* curve = dynamic_cast<CGPCurve*>(primitive);
        if (!curve || !(curve->GetKind() & PK_MASK_BORDERS)) return;
        // The references live in a temporary that lasts for the whole loop, which is why they are
        // taken by non-const reference: take can then move a hit out without copying its polyline.
        for (CLineRef& ref : CurveSegmentRefs(curve, s)) {
            const int type = ref.m_nSegmentKind;
            take(piece, s, ref, type == SEG_CLOSED_SPLINE || type == SEG_POLYGON || type == SEG_CIRCLE);
        }
    });
    return !m_BoxSegments.empty();
}

// Mode -1 takes points of either sort, 1 those with grading set, and another value such as 0 those
// without. When both corners are the same there is no dragged box, and nothing is added.
int CTKSTool::BoxPickPiecePoints(int mode) {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces || m_ptBoxStart == m_ptBoxEnd) return !m_BoxPoints.empty();
    const CRect box = BoxOf(m_ptBoxStart, m_ptBoxEnd);
    // Both sides are reduced to yes or no before they are compared, so a grading value other than
    // 1 still counts as graded. Mode 0 with grading 0 compares false with false and accepts; mode
    // 0 with grading 2 refuses.
    auto wanted = [mode](int grading) { return mode == -1 || (mode == 1) == (grading != 0); };
    // Repeats are judged by the design point alone, not by size or owner. A point shared by two
    // primitives, or hit in several sizes, is stored once, with the owner and size that came first
    // in the walk.
    auto add = [&](CGPattern* piece, int s, const CSelItem& item) {
        if (!item.m_pPoint || s >= item.m_pPoint->GetPosCount()) return;
        const CPoint p = item.m_pPoint->GetPos(s);
        if (!box.PtInRect(piece->PatternToScreen(p.x, p.y))) return;
        const bool seen = std::any_of(m_BoxPoints.begin(), m_BoxPoints.end(),
                                      [&](const CSelItem& other) { return other.m_pPoint == item.m_pPoint; });
        if (!seen) m_BoxPoints.push_back(item);
    };
    ForEachSearchedPrimitive([&](CGPattern* piece, int s, CGPPrimitive* primitive) {
        if (!(primitive->GetKind() & m_PickState.m_nPieceKinds)) return;
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) {
            for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) {
                CGPCtrlPoint* cp = curve->GetNextCtrlPoint(c);
                if (wanted(cp->m_bGrading)) add(piece, s, CSelItem{cp->m_pPoint, curve, cp, nullptr, nullptr, s});
            }
        } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(primitive)) {
            CGDPLine* line = assist->GetLine();
            if (!line || !AssistantShown(assist)) return;
            for (POSITION n = line->GetFirstNodePosition(); n;) {
                CGDCtrlPoint* node = line->GetNextNode(n);
                if (wanted(node->m_nGrading)) add(piece, s, CSelItem{node->m_pPoint, assist, nullptr, node, line, s});
            }
        } else if (wanted(0)) {
            // The remaining kinds carry no grading flag of their own here, so their points pass as
            // ungraded: modes -1 and 0 take them, mode 1 does not.
            CGDPPrimitiveList elements;
            primitive->GetElements(&elements);
            for (CGDPPrimitive* e : elements)
                if (auto* point = dynamic_cast<CGDPPoint*>(e))
                    add(piece, s, CSelItem{point, primitive, nullptr, nullptr, nullptr, s});
        }
    });
    return !m_BoxPoints.empty();
}

// Finds the nearest design point within the radius, the radius itself included. On equal distances
// the one met first stays. Skipping an element leaves out just its own entry: a point it uses can
// still come in through another element unless it is skipPoint. The outputs are written on success
// only, so a caller must check the result before reading them.
int CTKSTool::PickDraftNodeExcept(int x, int y, double radius, int size, const CGDPPrimitive* skipElement,
                                  const CGDPPrimitive* skipPoint, CGDPPoint** point, double* distance) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    double best = DBL_MAX;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (e == skipElement || !e->IsVisible()) continue;
        auto consider = [&](CGDPPoint* p) {
            // Points without a position in this size are passed over here, before GetPos is called
            // with that index.
            if (!p || p == skipPoint || size >= p->GetPosCount()) return;
            double d = 0.0;
            PointDistanceEx(p->GetPos(size), CPoint(x, y), d);
            if (d <= radius && d < best) {
                best = d;
                *point = p;
            }
        };
        // Each element offers what its own point pick does: a line passes
        // over its hidden curve nodes.
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) consider(p);
        else if (auto* line = dynamic_cast<CGDPLine*>(e))
            for (POSITION n = line->GetFirstNodePosition(); n;)
                if (const CGDCtrlPoint* node = line->GetNextNode(n); CGDPLine::OffersNodePoint(node))
                    consider(node->m_pPoint);
    }
    // An accepted point lowers best below DBL_MAX, so the untouched start value means nothing was
    // found.
    if (best == DBL_MAX) return 0;
    *distance = best;
    return 1;
}

// Takes x, y and radius in the piece's own coordinates. It does not ask whether the piece or the
// size is shown; that is left to the caller. The outputs change only when a point is found.
int CTKSTool::PickPieceCtrlPointInPiece(CGPattern* piece, int size, int x, int y, double radius,
                                        const CGPPrimitive* skipPrimitive, const CGDPPrimitive* skipPoint,
                                        CGPPrimitive** primitive, CGDPPoint** point, double* distance,
                                        int checkBounds) {
    if (size < 0 || size >= piece->GetSizeListCount()) return 0;
    if (checkBounds) {
        // A cheap way out before the walk over the primitives. The bounds grow by the radius so
        // that a point on the edge can be caught from outside, and by one more at the right and
        // bottom for PtInRect. With bounds from 0 to 100 and a radius of 5 the range is -5 to 106,
        // so 105 passes.
        CRect bounds = piece->GetSizeBounds(size);
        const int grow = RoundClamp(radius);
        bounds = CRect(bounds.left - grow, bounds.top - grow, bounds.right + grow + 1, bounds.bottom + grow + 1);
        if (!bounds.PtInRect(CPoint(x, y))) return 0;
    }
    double best = DBL_MAX;
    auto consider = [&](CGPPrimitive* owner, CGDPPoint* p) {
        if (!p || p == skipPoint || size >= p->GetPosCount()) return;
        double d = 0.0;
        PointDistanceEx(p->GetPos(size), CPoint(x, y), d);
        if (d <= radius && d < best) {
            best = d;
            *primitive = owner;
            *point = p;
        }
    };
    // Narrower than the box pick's kinds in one way and wider in another: texts, buttonholes and
    // drill holes give no points here, while borders do.
    constexpr int kPointKinds = int(PK_MASK_BORDERS) | PK_DART | PK_PLEAT | PK_POINT_MARK | PK_ASSISTANT_CURVE;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* item = piece->GetNextInSize(size, pos);
        if (item == skipPrimitive || !(item->GetKind() & kPointKinds)) continue;
        // Borders and inner borders offer the points their own point pick
        // does: none of a hidden grading class.
        if (auto* curve = dynamic_cast<CGPCurve*>(item)) {
            for (POSITION c = curve->GetFirstCtrlPointPosition(); c;)
                if (const CGPCtrlPoint* cp = curve->GetNextCtrlPoint(c); CGPCurve::OffersCtrlPoint(cp))
                    consider(curve, cp->m_pPoint);
        } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(item)) {
            // The switches for assistant lines apply here too, so a curve that is not displayed
            // cannot catch the cursor.
            if (!AssistantShown(assist) || !assist->GetLine()) continue;
            for (POSITION n = assist->GetLine()->GetFirstNodePosition(); n;)
                consider(assist, assist->GetLine()->GetNextNode(n)->m_pPoint);
        } else {
            // Elements that are not points become null in the cast, and consider drops null.
            CGDPPrimitiveList elements;
            item->GetElements(&elements);
            for (CGDPPrimitive* e : elements) consider(item, dynamic_cast<CGDPPoint*>(e));
        }
    }
    if (best == DBL_MAX) return 0;
    *distance = best;
    return 1;
}

// Takes a view position and searches the base size. Each candidate piece has its own mapping from
// the view, so the cursor is converted anew for every one, and the nearest point over these pieces
// wins.
int CTKSTool::PickPieceCtrlPoint(int x, int y, const CGPPrimitive* skipPrimitive, const CGDPPrimitive* skipPoint,
                                 CGPattern** piece, CGPPrimitive** primitive, CGDPPoint** point, double* distance) {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces) return 0;
    const int b = style->GetBaseSizeIndex();
    // The radius is multiplied by the view scale because it is compared with distances in piece
    // coordinates, not in view pixels.
    const double r = g_PickRadius * style->GetViewScale();
    double best = DBL_MAX;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* candidate = style->GetNextPattern(pos);
        // The piece and size filters of the pick state play no part in this search; being shown
        // and not a shadow is enough.
        if (!candidate->IsShown() || candidate->IsShadow()) continue;
        const CPoint p = candidate->ScreenToPattern(x, y);
        // Results go into locals first, so a farther find in a later piece cannot overwrite the
        // outputs of a nearer one.
        CGPPrimitive* item = nullptr;
        CGDPPoint* found = nullptr;
        double d = 0.0;
        if (PickPieceCtrlPointInPiece(candidate, b, p.x, p.y, r, skipPrimitive, skipPoint, &item, &found, &d) &&
            d < best) {
            best = d;
            *piece = candidate;
            *primitive = item;
            *point = found;
        }
    }
    if (best == DBL_MAX) return 0;
    *distance = best;
    return 1;
}

// The pick is read as well as written: one that already has a curve sets the distance to beat.
// With a pick at 3.0, a notch at 4.0 is ignored and one at 2.0 replaces it. The result is 1 only
// when the pick was replaced, so it can be 0 while the pick still holds an earlier find.
int CTKSTool::PickAssistantNotchInSize(CGPattern* piece, int size, int x, int y, double radius,
                                       CNotchPick* pick) const {
    if (size < 0 || size >= piece->GetSizeListCount()) return 0;
    int found = 0;
    double best = pick->m_pCurve ? pick->m_dDistance : DBL_MAX;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextInSize(size, pos));
        if (!curve || !curve->HasEndNotches() || curve->IsHidden()) continue;
        const CAssistantNotchParams params = curve->GetNotchParams();
        // Start and end notches are tried apart, each only if the curve has it switched on. The
        // start comes first and so wins when both are equally far.
        for (int atStart : {1, 0}) {
            if (!(atStart ? params.atStart : params.atEnd)) continue;
            const CGNotchGeometry notch = atStart ? curve->GetStartNotchGeometry(size) : curve->GetEndNotchGeometry(size);
            CPoint nearest;
            double d = 0.0;
            if (notch.IsEmpty() || !notch.HitTest(params.type, x, y, radius, &nearest, &d) || d >= best) continue;
            best = d;
            found = 1;
            *pick = CNotchPick{curve, atStart, notch, size, piece, d};
        }
    }
    return found;
}

// The base size has precedence: a notch that improves the pick there ends the search, even if
// another size has a nearer one. The other shown sizes are tried only after that fails, and among
// them the nearest wins.
int CTKSTool::PickAssistantNotchInPiece(CGPattern* piece, int x, int y, double radius, CNotchPick* pick) const {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int b = style->GetBaseSizeIndex();
    if (style->GetSize(b)->IsShown() && PickAssistantNotchInSize(piece, b, x, y, radius, pick)) return 1;
    int found = 0;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (s != b && style->GetSize(s)->IsShown()) found |= PickAssistantNotchInSize(piece, s, x, y, radius, pick);
    return found;
}

// One pick is handed from piece to piece, so a later piece must come nearer to replace it. Start
// with a pick whose m_pCurve is null, or the old pick competes with the new search.
int CTKSTool::PickAssistantNotch(int x, int y, CNotchPick* pick) const {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces) return 0;
    const double r = g_PickRadius * style->GetViewScale();
    int found = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        const CPoint p = piece->ScreenToPattern(x, y);
        // The call stands on the right of |=, so it runs for the remaining pieces even after a
        // find; a logical or would stop at the first hit.
        found |= PickAssistantNotchInPiece(piece, p.x, p.y, r, pick);
    }
    return found;
}

// The four corners are view positions in order round the quad. Pieces are found by their border
// outline crossing one of its sides, so a quad lying wholly inside a piece does not report it. The
// list is cleared first, also when there is no style.
void CTKSTool::FindPiecesCrossingQuad(const CPoint quad[4], std::vector<CGPattern*>* pieces) {
    pieces->clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    CPointList outline;
    for (int i = 0; i < 4; ++i) outline.AddTail(quad[i]);
    outline.AddTail(quad[0]);
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown()) continue;
        for (int s = 0; s < piece->GetSizeListCount(); ++s) {
            if (!style->GetSize(s)->IsShown()) continue;
            CGPPrimitive* first = nullptr;
            // The border is looked up by kind in this size, and the cast guards against a result
            // that is not a curve.
            auto* border = piece->FindInSize(s, PK_BORDER, &first) ? dynamic_cast<CGPCurve*>(first) : nullptr;
            if (!border) continue;
            CPointList polyline, screen, crossings;
            border->GetPolyline(s, &polyline);
            PieceToScreen(piece, polyline, &screen);
            // The border is closed on its first point so that a quad crossing just the closing
            // side is noticed.
            if (screen.GetCount() > 1) screen.AddTail(screen.GetHead());
            if (IntersectPolylines(screen, outline, crossings) > 0 && crossings.GetCount() > 0) {
                // One crossing in one shown size is enough; leaving the size loop keeps a piece
                // from being listed twice.
                pieces->push_back(piece);
                break;
            }
        }
    }
}

// Returns the first piece in the style's order that contains the position in a shown size. Where
// pieces overlap, that order decides, not nearness.
CGPattern* CTKSTool::FindPieceAt(int x, int y) {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown()) continue;
        const CPoint p = piece->ScreenToPattern(x, y);
        for (int s = 0; s < piece->GetSizeListCount(); ++s)
            if (style->GetSize(s)->IsShown() && piece->ContainsPoint(s, p.x, p.y)) return piece;
    }
    return nullptr;
}

// Splits a curve into its segments from the first corner on; a null curve gives an empty list. The
// polylines stay as BuildSegmentPolyline makes them, so a caller that needs a closed segment's
// last side has to add the first point itself, as the segment box pick does.
std::vector<CLineRef> CurveSegmentRefs(CGPCurve* curve, int size) {
    std::vector<CLineRef> out;
    if (!curve) return out;
    POSITION stop = nullptr;
    POSITION walk = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    // A segment type of 0 ends the walk; GetNextSegment moves the position on by itself.
    for (int type; (type = curve->GetNextSegment(stop, &walk, &segment)) != 0;) {
        // A fresh reference is made for each segment, since the previous one has been moved into
        // the list.
        CLineRef ref;
        ref.m_pCurve = curve;
        for (CGPCtrlPoint* cp : segment) ref.m_CtrlPoints.push_back(cp);
        ref.m_nSegmentKind = type;
        curve->BuildSegmentPolyline(type, size, segment, &ref.m_Polyline);
        out.push_back(std::move(ref));
    }
    return out;
}
