// The pick and snap engine: what lies under the cursor, searched in a fixed
// order of stages over the drafting area and the pieces as the tool's pick
// state allows, then snapped to reference lines and echoed in cursor texts.
// Every search keeps its best distance and takes a new candidate only when it
// is strictly nearer, so of equally near candidates the first found wins
// (CGPattern::PickPrimitive, which lets the later win, is the one exception
// the engine inherits where it asks it).
#include "tools/TKSTool.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/DraftIndex.h"
#include "model/pick/PatternSelection.h"
#include "model/pick/StylePick.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cfloat>
#include <cmath>

namespace {

// The pick radius is set in screen pixels and the searches work in model units. A radius of 6
// pixels at a view scale of 10 gives 60 units, so the reach on screen stays the same at every
// zoom.
double PickRadiusUnits(const CGStyle* style) {
    return g_PickRadius * style->GetViewScale();
}

// The range is tested before the size is fetched, so a negative or too large index simply counts
// as not shown.
bool SizeShown(const CGStyle* style, int size) {
    return size >= 0 && size < style->GetSizeCount() && style->GetSize(size)->IsShown();
}

// A cheap test that spares the curve searches for a piece far from the cursor. The box grows by
// the pick radius because an outline can be hit from just outside it, and the grown edges
// themselves count as inside.
bool InGrownBounds(CGPattern* piece, int size, int x, int y, double r) {
    CRect box = piece->GetSizeBounds(size);
    const int grow = RoundClamp(r);
    box = CRect(box.left - grow, box.top - grow, box.right + grow, box.bottom + grow);
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// The wanted grading classes of the control-point stages.
void WantedClasses(int mask, int* grading, int* other) {
    *grading = (mask & (PD_CAND_BORDER_GRADING | PD_CAND_ASSIST_GRADING | PD_BORDER_GRADING | PD_ASSIST_GRADING)) != 0;
    *other = (mask & (PD_CAND_BORDER_OTHER | PD_CAND_ASSIST_OTHER | PD_BORDER_OTHER | PD_ASSIST_OTHER)) != 0;
}

bool ClassShown(int grading) {
    return grading ? g_ShowGradePoints != 0 : g_ShowNonGradePoints != 0;
}

// The lengths along the polyline from its start to the point (dS) and from
// the point to its end (dE).
void LengthsFromEnds(int u, const CPointList& polyline, CPoint at, double* dS, double* dE) {
    CPointList head;
    double total = 0.0;
    *dS = 0.0;
    PolylineLengthEx(polyline, total);
    // When the point cannot be placed on the polyline, dS stays 0 and dE becomes the whole length,
    // so the start is then taken as the nearer end.
    if (PolylineStartToPoint(u, polyline, at.x, at.y, head)) PolylineLengthEx(head, *dS);
    *dE = total - *dS;
}

// The nearer end by length is the reference end, the start at exactly the middle.
void SetNearerEnd(CPickInfo* pick, double dS, double dE) {
    // With 300 units to the start and 700 to the end the pick is measured from the start with
    // distance 300. At 500 and 500 the comparison fails and the start is kept.
    pick->m_bFromStart = !(dS > dE);
    pick->m_nDistance = RoundClamp(pick->m_bFromStart ? dS : dE);
}

// A point on a drafting line: measured on the smallest stretch between the
// line's crossings around the pick, or along the whole line, from the nearer
// end (the start at exactly the middle).
void MeasureOnDraftLine(CGStyle* style, const CDraftIndex& index, CGDPLine* line, CPoint hit, double r, bool candidate,
                        CPickInfo* pick) {
    const int b = style->GetBaseSizeIndex();
    pick->m_Line1.m_pLine = line;
    pick->m_pPoint = nullptr;
    if (g_SelectSmallestSegment) {
        CPoint foot;
        CPointList section;
        double dS = 0.0, dE = 0.0;
        // An empty section counts as no result and falls through to the whole line, because the
        // head and tail read below need at least one point.
        if (GetLineSectionAt(style, index, line, hit.x, hit.y, r, &foot, &section, &dS, &dE) && section.GetCount() > 0) {
            SetNearerEnd(pick, dS, dE);
            pick->m_ptRef = pick->m_bFromStart ? section.GetHead() : section.GetTail();
            pick->m_Line1.m_Polyline = section;
            return;
        }
    }
    CPointList polyline;
    line->BuildSizePolyline(b, &polyline);
    double dS = 0.0, dE = 0.0;
    LengthsFromEnds(style->GetUnitsPerMM(), polyline, hit, &dS, &dE);
    CGDCtrlPoint* first = line->GetNodeAt(line->GetFirstNodePosition());
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDCtrlPoint* last = nodes.GetCount() ? nodes.GetTail() : nullptr;
    // On the whole line the reference is the design point of the end node. Its position goes into
    // m_ptRef for each line, but the point itself is handed on only for the candidate line.
    SetNearerEnd(pick, dS, dE);
    CGDCtrlPoint* end = pick->m_bFromStart ? first : last;
    if (end && end->m_pPoint) {
        pick->m_ptRef = end->m_pPoint->GetPos(b);
        if (candidate) pick->m_pPoint = end->m_pPoint;
    }
    pick->m_Line1.m_Polyline = polyline;
}

}  // namespace

// Turns a mouse position into the current pick. A box pick, a placed point and open dialogs are
// dealt with first and leave early. Otherwise the drafting area is searched, then the pieces, then
// a free point, each only when the one before gave nothing, and reference lines and cursor texts
// come last because they work on the finished pick.
int CTKSTool::OnMouseMove(UINT flags, CPoint pt) {
    if (!m_bPicking) return 1;
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        // The box contents are gathered anew on each move, so an element drops out again when the
        // box shrinks away from it.
        m_BoxElements.clear();
        m_BoxPrimitives.clear();
        m_BoxPrimitiveSizes.clear();
        int found = 0;
        if (m_PickState.m_nKindMask & PICK_AREA_DRAFTING) found = BoxPickDraftElements();
        m_BoxSegments.clear();
        m_BoxSegmentSizes.clear();
        // The box takes one sort of thing at a time: drafting elements first, then border
        // segments, then whole piece elements, each tried only when the earlier ones found none.
        if (!found && (m_PickState.m_nKindMask & PICK_AREA_PIECES) && (m_PickState.m_nDetailMask & PD_SEGMENTS))
            found = BoxPickPieceSegments();
        if (!found && (m_PickState.m_nKindMask & PICK_AREA_PIECES)) found = BoxPickPieceElements();
        return found;
    }
    // A point-entry dialog places the pick itself (PlacePickPoint); the view's
    // mouse moves meanwhile leave it alone.
    if (m_bPlacing) {
        pick.m_pt = m_ptPlaced;
        FillCursorTexts(pt);
        return 1;
    }
    // This return comes before the pick is cleared, so the pick made before the dialog opened is
    // still there while the mouse travels to it.
    if ((m_bEnterHeld && m_bMoveDlgOpen) || m_bPosDlgOpen) return 1;
    CGStyle* style = GetStyle();
    // The stages write to the pick only on a hit, so what the previous move left must go first.
    // Without a style the pick therefore ends up empty.
    pick.Clear();
    if (!style) return 0;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    int found = 0;
    // With the control key held both element searches and the snapping below are skipped, which
    // leaves only the free point, and that only when the tool's mask allows it.
    if (!ctrl && (m_PickState.m_nKindMask & PICK_AREA_DRAFTING)) found = PickDraftPoint(flags, pt.x, pt.y);
    if (!found && !ctrl && (m_PickState.m_nKindMask & PICK_AREA_PIECES)) found = PickPiecePoint(flags, pt.x, pt.y);
    if (!found && (m_PickState.m_nDetailMask & PD_FREE)) found = PickFreePoint(flags, pt.x, pt.y);
    if (!ctrl) {
        double d = 0.0;
        // Snapping moves a free point onto the crossing and notes the two reference lines, but the
        // kind stays PICK_FREE. A point on a line goes through its own snap, which receives the
        // whole pick. Points, crossings and elements are left where they are.
        if (pick.m_nKind == PICK_FREE) {
            CGDPPrimitive *first = nullptr, *second = nullptr;
            CPoint crossing;
            if (SnapToRefLineCrossing(pt.x, pt.y, pick.m_pPiece, &first, &second, &crossing, &d)) {
                pick.m_pt = crossing;
                pick.m_pSnapLine1 = first;
                pick.m_pSnapLine2 = second;
            }
        } else if (pick.m_nKind == PICK_ON_LINE) {
            SnapLinePointToRefLine(pt.x, pt.y, &pick, &d);
        }
    }
    FillCursorTexts(pt);
    return found;
}

void CTKSTool::FillCursorTexts(CPoint cursor) {
    ClearCursorTexts();
    CGStyle* style = GetStyle();
    if (!style) return;
    const CPoint at = style->ScreenToModel(cursor);
    const CPickInfo& pick = m_PickState.m_Pick;
    // The texts share one anchor, the cursor in model coordinates, and are told apart only by the
    // order in which they are added.
    auto add = [&](const std::string& text) {
        CCursorText t(at, text);
        t.m_bHighlight = 1;
        AddCursorText(at.x, at.y, t);
    };
    // Typed texts are echoed exactly as typed: the click reads them.
    if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && !m_strTyped.empty())
        add(" D=" + m_strTyped);
    if ((pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING || pick.m_nKind == PICK_DIVISION) &&
        !m_strTypedX.empty()) {
        // Once an X has been typed both offsets are shown. With 12 typed for X and nothing for Y
        // the texts are CX=12 and CY=?, the question mark standing for the entry still to come.
        add(" CX=" + m_strTypedX);
        add(m_strTypedY.empty() ? std::string(" CY=?") : " CY=" + m_strTypedY);
    }
}

// Searches the drafting area in the base size. Candidate line, then points and crossings, then
// point elements, then lines and texts: a later group is mostly asked only when nothing was found
// before, so a point wins over the line it lies on although the line is at least as near.
int CTKSTool::PickDraftPoint(UINT, int x, int y) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    const int b = style->GetBaseSizeIndex();
    const int mask = m_PickState.m_nDetailMask;
    const double r = PickRadiusUnits(style);
    const CPoint m = style->ScreenToModel(CPoint(x, y));
    // The style-wide searches ask the index; it answers as a full walk would.
    const CDraftIndex& index = RefreshedDraftIndex(style);
    // Candidates must be strictly nearer than best, so it starts one unit beyond the radius. With
    // a radius of 60 it is 61, and a hit at exactly 60 is still taken.
    double best = r + 1.0;
    int found = 0;
    // The pick is not cleared here, unlike in the piece search. A stage that overrides an earlier
    // hit has to reset the fields that no longer apply, which is why several of them set m_pPoint
    // to null.
    auto accept = [&](int kind, CPoint p, double d) {
        pick.m_nKind = kind;
        pick.m_pt = p;
        pick.m_pPiece = nullptr;
        best = d;
        found = 1;
    };
    // A point on a line, measured from its nearer end; then the line's
    // division point when it lies nearer than the best before this hit.
    auto acceptOnLine = [&](CGDPLine* line, CPoint hit, double d, bool candidate, bool divisions) {
        // The division point competes with what was best before the line hit, not with the line.
        // With best at 61, the line hit at 5 and a division point at 20, the division point wins.
        // Compared with the 5 it would nearly always lose, since it lies on that same line.
        const double before = best;
        accept(PICK_ON_LINE, hit, d);
        // Measuring comes before the division search because it fills m_Line1 with the stretch or
        // whole line that is then divided into equal parts.
        MeasureOnDraftLine(style, index, line, hit, r, candidate, &pick);
        CPoint p;
        double dd = 0.0;
        if (divisions && PickDivisionPoint(m.x, m.y, pick.m_Line1.m_Polyline, g_EqualParts, r, &p, &dd) &&
            dd < before) {
            accept(PICK_DIVISION, p, dd);
            pick.m_pPoint = nullptr;
        }
    };

    // A whole design element of one kind.
    auto acceptElement = [&](int kind) {
        CGDPPrimitive* element = nullptr;
        CPoint p;
        double d = 0.0;
        if (PickElement(style, index, m.x, m.y, r, kind, &element, &p, &d) && d < best) {
            accept(PICK_ELEMENT, p, d);
            pick.m_pElement = element;
        }
    };

    if (g_ShowDrafting) {
        CGDPLine* cand = m_PickState.m_Candidate.m_pLine;
        const bool candVisible = cand && cand->IsVisible();
        // Node, division point and crossing of the candidate line compete by distance alone. A
        // plain point on the line waits until all three have failed, as it would otherwise be
        // nearer than any of them.
        if (cand && (mask & (PD_ON_CANDIDATE | PD_CANDIDATE_NODE | PD_CANDIDATE_CROSSING | PD_CANDIDATE_DIVISION))) {
            if ((mask & PD_CANDIDATE_NODE) && candVisible) {
                CGDCtrlPoint* node = nullptr;
                double d = 0.0;
                if (cand->FindNearestNode(m.x, m.y, r, b, &node, &d) && node && node->m_pPoint && d < best) {
                    accept(PICK_POINT, node->m_pPoint->GetPos(b), d);
                    pick.m_pPoint = node->m_pPoint;
                    pick.m_ptRef = pick.m_pt;
                    pick.m_Line1.m_pLine = cand;
                }
            }
            if ((mask & PD_CANDIDATE_DIVISION) && g_EqualParts > 1 && candVisible) {
                CPoint hit;
                double d = 0.0;
                // The hit test only makes sure that the cursor is near the line before its
                // polyline is built. Its distance is overwritten by that of the division point,
                // and this second one is compared with best.
                if (cand->HitTest(m.x, m.y, r, b, &hit, &d)) {
                    CPointList polyline;
                    cand->BuildSizePolyline(b, &polyline);
                    CPoint p;
                    if (PickDivisionPoint(m.x, m.y, polyline, g_EqualParts, r, &p, &d) && d < best) {
                        accept(PICK_DIVISION, p, d);
                        pick.m_Line1.m_pLine = cand;
                        pick.m_Line1.m_Polyline = polyline;
                        pick.m_pPoint = nullptr;
                    }
                }
            }
            if (mask & PD_CANDIDATE_CROSSING) {
                CGDPLine* other = nullptr;
                CPoint p;
                double d = 0.0;
                if (PickCrossingOnLine(style, index, cand, m.x, m.y, r, &other, &p, &d) && d < best) {
                    accept(PICK_CROSSING, p, d);
                    pick.m_Line1.m_pLine = cand;
                    pick.m_Line2.m_pLine = other;
                    pick.m_pPoint = nullptr;
                }
            }
            if ((mask & PD_ON_CANDIDATE) && !found) {
                CPoint hit;
                double d = 0.0;
                if (cand->HitTest(m.x, m.y, r, b, &hit, &d) && d < best)
                    acceptOnLine(cand, hit, d, true, (mask & PD_CANDIDATE_DIVISION) != 0);
            }
        }
        // Points and crossings are compared with each other. A crossing that falls exactly on a
        // design point is no nearer than the point, so the point stays picked.
        if (!found && (mask & (PD_POINT | PD_CROSSING))) {
            if (mask & PD_POINT) {
                CGDPPrimitive *element = nullptr, *picked = nullptr;
                double d = 0.0;
                auto* point = static_cast<CGDPPoint*>(nullptr);
                if (PickDesignPoint(style, index, m.x, m.y, r, &element, &picked, &d) &&
                    (point = dynamic_cast<CGDPPoint*>(picked)) && d < best) {
                    accept(PICK_POINT, point->GetPos(b), d);
                    pick.m_pPoint = point;
                    // The element found with the point need not be a line. The cast then gives
                    // null and the pick carries the point alone.
                    pick.m_Line1.m_pLine = dynamic_cast<CGDPLine*>(element);
                    pick.m_ptRef = pick.m_pt;
                }
            }
            if (mask & PD_CROSSING) {
                CGDPLine *first = nullptr, *second = nullptr;
                CPoint p;
                double d = 0.0;
                if (PickLineCrossing(style, index, m.x, m.y, r, &first, &second, &p, &d) && d < best) {
                    accept(PICK_CROSSING, p, d);
                    pick.m_pPoint = nullptr;
                    // A point accepted just above may have left its line here, so the first line
                    // is emptied before the crossing's own two lines are entered.
                    pick.m_Line1.Clear();
                    pick.m_Line1.m_pLine = first;
                    pick.m_Line2.m_pLine = second;
                }
            }
        }
        if (!found && (mask & PD_ELEMENT) && (m_PickState.m_nElementKinds & DP_POINT)) acceptElement(DP_POINT);
        if (!found && (mask & (PD_ON_LINE | PD_ELEMENT))) {
            if ((mask & PD_ON_LINE) || (m_PickState.m_nElementKinds & DP_LINE)) {
                // One search serves both wishes. If points on lines are wanted the hit is measured
                // and may become a division point, else the line is taken as a whole element.
                CGDPPrimitive* element = nullptr;
                CPoint p;
                double d = 0.0;
                if (PickElement(style, index, m.x, m.y, r, DP_LINE, &element, &p, &d) && d < best) {
                    auto* line = dynamic_cast<CGDPLine*>(element);
                    if (line && (mask & PD_ON_LINE)) {
                        acceptOnLine(line, p, d, false, (mask & PD_DIVISION) != 0);
                        // The line is noted as the element even when the pick has turned into a
                        // division point, because this runs after acceptOnLine has settled the
                        // kind.
                        pick.m_pElement = line;
                    } else if (line) {
                        accept(PICK_ELEMENT, p, d);
                        pick.m_pElement = line;
                    }
                }
            }
            // A text nearer than the line just taken wins over it.
            if ((mask & PD_ELEMENT) && (m_PickState.m_nElementKinds & DP_TEXT)) acceptElement(DP_TEXT);
        }
    }
    // Reference lines have their own display switch and are asked even when drafting is hidden or
    // something was already found. They still have to be strictly nearer than the pick made so
    // far.
    if (g_ShowReferenceLines && (mask & PD_ELEMENT) && (m_PickState.m_nElementKinds & DP_REFLINE))
        acceptElement(DP_REFLINE);
    if (found) pick.m_nSize = b;
    return found;
}

// Searches the pieces in pattern coordinates, the base size before the others. One best distance
// runs through all passes, so a later piece or size takes over only when it is nearer.
int CTKSTool::PickPiecePoint(UINT, int x, int y) {
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces) return 0;
    const double r = PickRadiusUnits(style);
    const int b = style->GetBaseSizeIndex();
    double best = r + 1.0;
    // Hidden pieces and shadows are left out, and when a filter piece is set it is the only one
    // searched.
    auto searched = [&](CGPattern* piece) {
        return piece->IsShown() && !piece->IsShadow() &&
               (!m_PickState.m_pPieceFilter || m_PickState.m_pPieceFilter == piece);
    };
    // Selected pieces first: the usual case ends there, and a selected piece
    // wins over a nearer unselected one when it gives a pick at all.
    auto pass = [&](int size) {
        int found = 0;
        for (int selected = 1; selected >= 0 && !found; --selected) {
            for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
                CGPattern* piece = style->GetNextPattern(pos);
                if (!searched(piece) || (g_PatternSelection.IsSelected(piece) != 0) != (selected != 0)) continue;
                // Each piece has its own conversion from the screen, so the cursor is converted
                // anew for each one and a position from one piece cannot be used in another.
                const CPoint p = piece->ScreenToPattern(x, y);
                if (size >= 0) {
                    found |= PickPiecePointInSize(piece, size, p.x, p.y, &best);
                } else {
                    for (int s = 0; s < style->GetSizeCount(); ++s) {
                        // A negative size argument stands for all sizes except the base size,
                        // which has a pass of its own. A size filter narrows this to the one
                        // wanted size.
                        if (s == b || (m_PickState.m_nSizeFilter != -1 && m_PickState.m_nSizeFilter != s)) continue;
                        found |= PickPiecePointInSize(piece, s, p.x, p.y, &best);
                    }
                }
            }
        }
        return found;
    };
    int found = 0;
    // With three sizes, base 1 and no filter, size 1 is searched first and sizes 0 and 2 only if
    // it gave nothing, so a base size hit wins over a nearer one in another size. A filter on size
    // 2 skips the first pass, and a filter on the base size leaves the second with nothing to
    // search.
    if (m_PickState.m_nSizeFilter == -1 || m_PickState.m_nSizeFilter == b) found = pass(b);
    if (!found) found = pass(-1);
    return found;
}

// Searches one size of one piece in five stages, from the most specific pick to the whole element.
// The found flag belongs to this call alone, while best comes from the caller and still holds the
// distance of hits in other pieces and sizes.
int CTKSTool::PickPiecePointInSize(CGPattern* piece, int s, int x, int y, double* best) {
    CGStyle* style = GetStyle();
    if (!style || !SizeShown(style, s) || s >= piece->GetSizeListCount()) return 0;
    const double r = PickRadiusUnits(style);
    if (!InGrownBounds(piece, s, x, y, r)) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    const int mask = m_PickState.m_nDetailMask;
    // The candidate is held by reference in the pick state, beside the pick and not inside it, so
    // clearing the pick in accept leaves it whole and it can be copied into m_Line1 afterwards.
    const CLineRef& cand = m_PickState.m_Candidate;
    CGPPrimitive* C = cand.m_pCurve;
    const int cKind = C ? C->GetKind() : 0;
    int found = 0;
    auto accept = [&](int kind, CPoint p, double d) {
        // Clearing removes what an earlier stage, piece or size had stored. Everything beyond
        // kind, position, piece and size must therefore be set after the call to accept, not
        // before it.
        pick.Clear();
        pick.m_nKind = kind;
        pick.m_pt = p;
        pick.m_pPiece = piece;
        pick.m_nSize = s;
        *best = d;
        found = 1;
    };
    int wantGrading = 0, wantOther = 0;
    WantedClasses(mask, &wantGrading, &wantOther);
    // A control point or node picked as itself.
    auto acceptNode = [&](CGPPrimitive* curve, CGPCtrlPoint* cp, CGDCtrlPoint* node, double d) {
        // The control point goes before the node when both are given, and only one of them is
        // stored. Without a design point behind either, nothing is accepted and best stays as it
        // was.
        CGDPPoint* point = cp ? cp->m_pPoint : node ? node->m_pPoint : nullptr;
        if (!point) return;
        accept(PICK_CTRL_POINT, point->GetPos(s), d);
        pick.m_Elem.m_pCtrlPoint = cp;
        pick.m_Elem.m_pNode = cp ? nullptr : node;
        pick.m_Elem.m_pCurve = curve;
        pick.m_Elem.m_nSize = s;
        pick.m_pHost = curve;
        pick.m_pPoint = point;
        pick.m_pElement = point;
    };

    // 1. The candidate curve's control points.
    if (C && (mask & 0xf0000) && C->GetPattern() == piece) {
        // A control point class is searched only when it is asked for, its display setting is on,
        // and it belongs to the candidate's own sort of curve. A border candidate is not searched
        // because of a bit for assistant curves.
        const bool border = cKind == PK_BORDER || cKind == PK_INNER_BORDER;
        const bool assist = cKind == PK_ASSISTANT_CURVE;
        const bool wanted =
            (border && ((g_ShowGradePoints && (mask & PD_CAND_BORDER_GRADING)) ||
                        (g_ShowNonGradePoints && (mask & PD_CAND_BORDER_OTHER)))) ||
            (assist && ((g_ShowGradePoints && (mask & PD_CAND_ASSIST_GRADING)) ||
                        (g_ShowNonGradePoints && (mask & PD_CAND_ASSIST_OTHER))));
        if (wanted) {
            CGDCtrlPoint* node = nullptr;
            CGPCtrlPoint* cp = nullptr;
            double d = 0.0;
            // Best may still be the radius plus one, so the test against the radius is needed as
            // well: with a radius of 60, a node at 60.5 would pass the second test alone.
            if (piece->PickNodeOn(s, x, y, C, r, &node, &cp, &d, wantGrading, wantOther) && d <= r && d < *best)
                acceptNode(C, cp, node, d);
        }
    }
    // 2. The candidate line.
    if (C && C->GetPattern() == piece &&
        (mask & (PD_ON_CANDIDATE | PD_CANDIDATE_NODE | PD_CANDIDATE_CROSSING | PD_CANDIDATE_DIVISION)) &&
        (m_PickState.m_nSizeFilter == -1 || m_PickState.m_nSizeFilter == s)) {
        // This also runs after a hit in the first stage. The same point lies at the same distance
        // and is not strictly nearer, so the control point pick is kept.
        if (mask & PD_CANDIDATE_NODE) {
            CGDPPoint* point = nullptr;
            CGPCtrlPoint* cp = nullptr;
            CGDCtrlPoint* node = nullptr;
            double d = 0.0;
            // A candidate comes in two forms. One with a design line is searched by its nodes, one
            // without it by its list of control points, which needs at least two entries to be a
            // stretch of curve.
            if (cand.m_pLine) {
                if (cand.m_pLine->FindNearestNode(x, y, r, s, &node, &d) && node) point = node->m_pPoint;
            } else if (cand.m_CtrlPoints.size() > 1) {
                double nearest = DBL_MAX;
                for (CGPCtrlPoint* c : cand.m_CtrlPoints) {
                    // Only control points with a type in this mask can be taken here, and one
                    // without a design point has no position to measure.
                    if (!c->m_pPoint || !(c->m_nType & CPT_MASK_ALWAYS_PICKED)) continue;
                    double dd = 0.0;
                    PointDistanceEx(c->m_pPoint->GetPos(s), CPoint(x, y), dd);
                    if (dd <= r && dd < nearest) {
                        nearest = dd;
                        cp = c;
                    }
                }
                if (cp) {
                    point = cp->m_pPoint;
                    d = nearest;
                }
            }
            if (point && d < *best) {
                accept(PICK_POINT, point->GetPos(s), d);
                pick.m_pPoint = point;
                pick.m_ptRef = pick.m_pt;
                pick.m_pHost = C;
                const int grading = cp ? cp->m_bGrading : node ? node->m_nGrading : 0;
                // The point is picked in either case. The control point or node is added only when
                // its class is displayed, so a tool does not get hold of one the user cannot see.
                if (ClassShown(grading)) {
                    pick.m_Elem.m_pCtrlPoint = cp;
                    pick.m_Elem.m_pNode = cp ? nullptr : node;
                    pick.m_Elem.m_pCurve = C;
                    pick.m_Elem.m_nSize = s;
                }
            }
        }
        if ((mask & PD_CANDIDATE_DIVISION) && g_EqualParts > 1) {
            CPoint p;
            double d = 0.0;
            if (PickDivisionPoint(x, y, cand.m_Polyline, g_EqualParts, r, &p, &d) && d < *best) {
                accept(PICK_DIVISION, p, d);
                pick.m_Line1 = cand;
            }
        }
        if (mask & PD_CANDIDATE_CROSSING) {
            CPoint p;
            double d = 0.0;
            CGPPrimitive* other = nullptr;
            if (piece->PickCrossingOnCurve(s, cand.m_Polyline, C, x, y, r, &p, &d, &other) && d < *best) {
                accept(PICK_CROSSING, p, d);
                pick.m_Line1 = cand;
                pick.m_Line2.m_pCurve = other;
                pick.m_pHost = C;
            }
        }
        // Each point on the candidate line is also a hit on the line, so this is tried only when
        // nodes, division points and crossings gave nothing in this piece and size.
        if ((mask & PD_ON_CANDIDATE) && !found) {
            CPoint hit;
            double d = 0.0;
            POSITION a = nullptr, v = nullptr, e = nullptr;
            if (LocateOnPolyline(cand.m_Polyline, r, x, y, hit, d, a, v, e) && d < *best) {
                accept(PICK_ON_LINE, hit, d);
                pick.m_pHost = C;
                pick.m_Line1 = cand;
                double dS = 0.0, dE = 0.0;
                LengthsFromEnds(style->GetUnitsPerMM(), cand.m_Polyline, hit, &dS, &dE);
                SetNearerEnd(&pick, dS, dE);
                // The reference is the design point at the nearer end, from the line's nodes or
                // from the control point list. If there is none, the measured distance stays but
                // m_ptRef is not set.
                CGDPPoint* endPoint = nullptr;
                if (cand.m_pLine) {
                    CGDCtrlPointList nodes;
                    cand.m_pLine->GetNodes(&nodes);
                    if (nodes.GetCount())
                        endPoint = (pick.m_bFromStart ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
                } else if (!cand.m_CtrlPoints.empty()) {
                    endPoint = (pick.m_bFromStart ? cand.m_CtrlPoints.front() : cand.m_CtrlPoints.back())->m_pPoint;
                }
                pick.m_pPoint = endPoint;
                if (endPoint) pick.m_ptRef = endPoint->GetPos(s);
            }
        }
    }
    // 3. The piece's control points.
    if (!found && (mask & 0xf000) &&
        ((g_ShowGradePoints && (mask & (PD_BORDER_GRADING | PD_ASSIST_GRADING))) ||
         (g_ShowNonGradePoints && (mask & (PD_BORDER_OTHER | PD_ASSIST_OTHER))))) {
        // The kinds to search are those the mask asks for, cut down to the kinds the tool allows.
        // If nothing is left the search is skipped.
        int kinds = 0;
        if (mask & (PD_BORDER_GRADING | PD_BORDER_OTHER)) kinds |= m_PickState.m_nPieceKinds & PK_MASK_BORDERS;
        if (mask & (PD_ASSIST_GRADING | PD_ASSIST_OTHER)) kinds |= m_PickState.m_nPieceKinds & PK_ASSISTANT_CURVE;
        CGDCtrlPoint* node = nullptr;
        CGPCtrlPoint* cp = nullptr;
        CGPPrimitive* curve = nullptr;
        double d = 0.0;
        if (kinds && piece->PickNode(s, kinds, x, y, r, &node, &cp, &curve, &d, wantGrading, wantOther) && d <= r &&
            d < *best)
            acceptNode(curve, cp, node, d);
    }
    // 4. Points, division points, crossings and points on the piece's curves.
    if (!found && (mask & (PD_POINT | PD_ON_LINE | PD_CROSSING | PD_DIVISION))) {
        if (mask & PD_POINT) {
            CGDPPrimitive* element = nullptr;
            CGPPrimitive* primitive = nullptr;
            double d = 0.0;
            constexpr int kPointKinds = 1003;  // borders, holes, notches, darts, pleats, marks, assistant curves
            if (piece->PickKeyPoint(s, x, y, r, kPointKinds, &element, &primitive, &d) && d < *best) {
                // The search can return an element that is not a design point. It is then ignored,
                // and the later searches of this stage still run.
                if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
                    accept(PICK_POINT, point->GetPos(s), d);
                    pick.m_pPoint = point;
                    pick.m_pElement = point;
                    pick.m_pHost = primitive;
                    pick.m_ptRef = pick.m_pt;
                    // The key point search returns only the design point and its owner. The
                    // matching control point is looked up here, the first on the curve that shares
                    // the point and whose class is displayed. An assistant curve has nodes
                    // instead, so there the node of its line is looked up.
                    if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) {
                        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
                            CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
                            if (cp->m_pPoint == point && ClassShown(cp->m_bGrading)) {
                                pick.m_Elem.m_pCtrlPoint = cp;
                                pick.m_Elem.m_pCurve = curve;
                                pick.m_Elem.m_nSize = s;
                                break;
                            }
                        }
                    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(primitive); assist && assist->GetLine()) {
                        CGDCtrlPoint* node = assist->GetLine()->FindNodeOfPoint(point);
                        if (node && ClassShown(node->m_nGrading)) {
                            pick.m_Elem.m_pNode = node;
                            pick.m_Elem.m_pCurve = assist;
                            pick.m_Elem.m_nSize = s;
                        }
                    }
                }
            }
        }
        if ((mask & PD_DIVISION) && g_EqualParts > 1) {
            // The line is searched into a local pick, so a key point already accepted is left
            // alone if the division point turns out to be farther away.
            CPickInfo line;
            double d = 0.0;
            if (PickPieceLine(s, piece, x, y, r, &line, &d)) {
                CPoint p;
                double dd = 0.0;
                // Only the distance of the division point is compared. The line's own distance in
                // d is not used here, since the line itself is not what is being picked.
                if (PickDivisionPoint(x, y, line.m_Line1.m_Polyline, g_EqualParts, r, &p, &dd) && dd < *best) {
                    accept(PICK_DIVISION, p, dd);
                    pick.m_Line1 = line.m_Line1;
                    pick.m_pHost = line.m_pHost;
                }
            }
        }
        if (mask & PD_CROSSING) {
            CPoint p;
            double d = 0.0;
            CGPPrimitive *a = nullptr, *b = nullptr;
            if (piece->PickCurveCrossing(s, x, y, r, &p, &d, &a, &b) && d < *best) {
                accept(PICK_CROSSING, p, d);
                pick.m_Line1.m_pCurve = a;
                pick.m_Line2.m_pCurve = b;
            }
        }
        // The point on a curve comes last in this stage for the same reason as with the candidate:
        // it would be nearer than the points and crossings that lie on the curve.
        if ((mask & PD_ON_LINE) && !found) {
            CPickInfo line;
            double d = 0.0;
            if (PickPieceLine(s, piece, x, y, r, &line, &d) && d < *best) {
                // The whole local pick is copied. It already carries the piece, the size and the
                // measured end, so accept is not needed, only best and found are.
                pick = line;
                *best = d;
                found = 1;
            }
        }
    }
    // 5. Whole piece elements.
    if (!found && (mask & PD_PIECE_ELEMENT)) {
        const int kinds = m_PickState.m_nPieceKinds;
        CPickInfo line;
        double d = 0.0;
        // Borders and assistant curves are first searched as lines, so the element pick also
        // carries the measured stretch under the cursor. If that gives nothing usable, the general
        // element search gets its turn.
        if ((kinds & (int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE))) && PickPieceLine(s, piece, x, y, r, &line, &d) &&
            line.m_pHost && (line.m_pHost->GetKind() & kinds) && d < *best) {
            pick = line;
            pick.m_nKind = PICK_PIECE_ELEMENT;
            *best = d;
            found = 1;
        } else {
            CGPPrimitive* primitive = nullptr;
            CPoint p;
            // While segments are wanted, a border is not taken as a whole element by this search,
            // though other kinds still are.
            if (piece->PickPrimitive(s, x, y, r, kinds, &primitive, &p, &d) && primitive && d < *best &&
                !((mask & PD_SEGMENTS) && (primitive->GetKind() & PK_MASK_BORDERS))) {
                accept(PICK_PIECE_ELEMENT, p, d);
                pick.m_pHost = primitive;
            }
        }
    }
    return found;
}

// Finds the nearest border segment, or failing that an assistant curve, and describes the hit as a
// measured point on a line. It leaves the tool's own pick alone, so callers can look first and
// then decide. On failure info is left cleared and the distance unwritten.
int CTKSTool::PickPieceLine(int s, CGPattern* piece, int x, int y, double r, CPickInfo* info, double* best) {
    info->Clear();
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // The ranking starts from no limit because it only orders the borders of this call. The radius
    // is applied by the curve searches, and the comparison with other picks is left to the caller.
    double localBest = DBL_MAX;
    int found = 0;
    const int kinds = m_PickState.m_nPieceKinds;
    if (kinds & PK_MASK_BORDERS) {
        for (POSITION pos = piece->GetFirstInSize(s); pos;) {
            CGPPrimitive* primitive = piece->GetNextInSize(s, pos);
            if (!(primitive->GetKind() & PK_MASK_BORDERS)) continue;
            auto* curve = dynamic_cast<CGPCurve*>(primitive);
            if (!curve) continue;
            CGPCtrlPoint *start = nullptr, *end = nullptr;
            CPoint hit;
            double d = 0.0;
            int type = 0;
            CCtrlPointList segment;
            if (!curve->PickSegment(s, x, y, r, &start, &end, &hit, &d, &type, &segment) || d >= localBest) continue;
            localBest = d;
            found = 1;
            // A nearer curve replaces the one before it. Without this clearing its control points
            // would be appended to those of the earlier curve and the segment would have the wrong
            // ends.
            info->Clear();
            info->m_nKind = PICK_ON_LINE;
            info->m_pt = hit;
            info->m_pHost = curve;
            info->m_Line1.m_pCurve = curve;
            for (CGPCtrlPoint* cp : segment) info->m_Line1.m_CtrlPoints.push_back(cp);
            info->m_Line1.m_nSegmentKind = type;
            // The lengths are measured on this polyline, so the distance counts from the end of
            // the picked segment and not from the start of the whole border.
            curve->BuildSegmentPolyline(type, s, segment, &info->m_Line1.m_Polyline);
            double dS = 0.0, dE = 0.0;
            LengthsFromEnds(style->GetUnitsPerMM(), info->m_Line1.m_Polyline, hit, &dS, &dE);
            SetNearerEnd(info, dS, dE);
            // The ends come from the segment's list, or from the two control points returned by
            // the search when the list is empty.
            CGPCtrlPoint* endPoint = segment.GetCount() ? (info->m_bFromStart ? segment.GetHead() : segment.GetTail())
                                                         : (info->m_bFromStart ? start : end);
            if (endPoint && endPoint->m_pPoint) {
                info->m_pPoint = endPoint->m_pPoint;
                info->m_ptRef = endPoint->m_pPoint->GetPos(s);
            }
        }
    }
    // Assistant curves are asked only when no border was within reach, so a border wins here even
    // where an assistant curve lies nearer.
    if (!found && (kinds & PK_ASSISTANT_CURVE)) {
        CGPPrimitive* primitive = nullptr;
        CPoint hit;
        double d = 0.0;
        auto* assist = static_cast<CGAssistantCurve*>(nullptr);
        if (piece->PickPrimitive(s, x, y, r, PK_ASSISTANT_CURVE, &primitive, &hit, &d) &&
            (assist = dynamic_cast<CGAssistantCurve*>(primitive)) && assist->GetLine()) {
            CGDPLine* line = assist->GetLine();
            localBest = d;
            found = 1;
            info->m_nKind = PICK_ON_LINE;
            info->m_pt = hit;
            info->m_pHost = assist;
            info->m_Line1.m_pLine = line;
            info->m_Line1.m_pCurve = assist;
            CPoint foot;
            CPointList section;
            double dS = 0.0, dE = 0.0;
            // The small stretch between crossings is used when the setting is on and a section is
            // found, else the whole line. In both cases the reference is an end of the polyline
            // that was measured.
            if (g_SelectSmallestSegment &&
                piece->GetLineSectionAt(s, line, hit.x, hit.y, r, &foot, &section, &dS, &dE) && section.GetCount()) {
                SetNearerEnd(info, dS, dE);
                info->m_ptRef = info->m_bFromStart ? section.GetHead() : section.GetTail();
                info->m_Line1.m_Polyline = section;
            } else {
                CPointList polyline;
                line->BuildSizePolyline(s, &polyline);
                LengthsFromEnds(style->GetUnitsPerMM(), polyline, hit, &dS, &dE);
                SetNearerEnd(info, dS, dE);
                info->m_ptRef = info->m_bFromStart ? polyline.GetHead() : polyline.GetTail();
                info->m_Line1.m_Polyline = polyline;
            }
        }
    }
    if (found) {
        // Both branches leave piece and size open, and they are filled in once here, after the
        // last clearing.
        info->m_pPiece = piece;
        info->m_nSize = s;
        *best = localBest;
    }
    return found;
}

// Walks along the polyline and keeps the nearest of the points that divide it into equal parts.
// The two ends are not among them: 4 parts give the points 1 to 3. The outputs are written only on
// success.
int CTKSTool::PickDivisionPoint(int x, int y, const CPointList& polyline, int parts, double radius, CPoint* point,
                                double* distance) {
    if (parts < 2 || polyline.GetCount() < 2) return 0;
    double total = 0.0;
    PolylineLengthEx(polyline, total);
    // For a polyline of 100 and then 50 units in 3 parts the step is 50. The first segment holds
    // both points: the first has an overshoot of 50 and lands in its middle, the second has none
    // and lands on its end.
    const double step = total / parts;
    double nearest = DBL_MAX;
    CPoint best;
    int i = 1;
    double walked = 0.0;
    POSITION pos = polyline.GetHeadPosition();
    CPoint prev = polyline.GetNext(pos);
    while (pos && i < parts) {
        const CPoint next = polyline.GetNext(pos);
        // The coordinates are widened to double before subtracting, so the difference of two far
        // apart points cannot overflow an integer.
        const double dx = double(next.x) - prev.x, dy = double(next.y) - prev.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // Every division point that falls on this segment, placed back from
        // its end by the overshoot.
        while (i < parts && walked + len >= i * step) {
            const double over = walked + len - i * step;
            // Repeated points in the polyline give a segment of length 0. The fraction is then 0
            // and the division point falls on the vertex, without a division by zero.
            const double t = len > 0.0 ? over / len : 0.0;
            const CPoint p(RoundClamp(next.x - dx * t), RoundClamp(next.y - dy * t));
            double d = 0.0;
            PointDistanceEx(p, CPoint(x, y), d);
            if (d < nearest) {
                nearest = d;
                best = p;
            }
            ++i;
        }
        walked += len;
        prev = next;
    }
    // If no division point was reached, nearest is still the largest double and this test rejects
    // it too. A point at exactly the radius is accepted.
    if (nearest > radius) return 0;
    *point = best;
    *distance = nearest;
    return 1;
}

// Gives the cursor position itself as the pick and decides which piece and size it belongs to.
// Pieces go before the drafting area, and where pieces overlap the first in the style's order is
// taken.
int CTKSTool::PickFreePoint(UINT, int x, int y) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    const int b = style->GetBaseSizeIndex();
    const double r = PickRadiusUnits(style);
    // The base size first, then the other shown sizes in order.
    std::vector<int> sizes;
    if (SizeShown(style, b)) sizes.push_back(b);
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (s != b && SizeShown(style, s)) sizes.push_back(s);
    if (g_ShowPieces && (m_PickState.m_nKindMask & PICK_AREA_PIECES)) {
        // With a filter piece the position always belongs to it, even when the cursor is outside
        // its outline. The size is the first shown one whose grown bounds hold the cursor, or the
        // base size when none does.
        if (CGPattern* piece = m_PickState.m_pPieceFilter) {
            const CPoint p = piece->ScreenToPattern(x, y);
            pick.m_nSize = b;
            for (int s : sizes) {
                if (s < piece->GetSizeListCount() && InGrownBounds(piece, s, p.x, p.y, r)) {
                    pick.m_nSize = s;
                    break;
                }
            }
            pick.m_nKind = PICK_FREE;
            pick.m_pPiece = piece;
            pick.m_pt = p;
            return 1;
        }
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (!piece->IsShown()) continue;
            const CPoint p = piece->ScreenToPattern(x, y);
            for (int s : sizes) {
                // The bounds are compared first as the cheaper test, and the size count is checked
                // before a size of the piece is read. Only then is the piece asked whether it
                // contains the point.
                if (s >= piece->GetSizeListCount() || !InGrownBounds(piece, s, p.x, p.y, r)) continue;
                if (!piece->ContainsPoint(s, p.x, p.y)) continue;
                pick.m_nKind = PICK_FREE;
                pick.m_pPiece = piece;
                pick.m_pt = p;
                pick.m_nSize = s;
                return 1;
            }
        }
    }
    // Reached when pieces are not searched or none holds the cursor. The position is then in model
    // coordinates and has no piece.
    if (m_PickState.m_nKindMask & PICK_AREA_DRAFTING) {
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = nullptr;
        pick.m_pt = style->ScreenToModel(CPoint(x, y));
        pick.m_nSize = b;
        return 1;
    }
    // Where the tool allows only pieces and the cursor is over none of them, there is no free
    // point, and the pick keeps the cleared state from the start of the move.
    return 0;
}

