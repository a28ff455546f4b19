// The selection tool's searches: the points under the cursor or in a box as
// selection items, the points between two points of one curve, and the marks
// of selected items and the grading axes.
#include "tools/select/SelectTool.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/MarkerText.h"
#include "model/edit/ReferenceEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ViewSettings.h"
#include "tools/select/GradeBarLink.h"
#include "tools/select/SelectInternals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Temporary and permanent assistant curves have separate view switches, and the curve itself says
// which one counts. Null or a primitive of another kind gives false, so PickHiddenGradePoint
// checks the kind before asking; otherwise it would drop the borders too.
bool AssistantLinesShown(const CGPPrimitive* primitive) {
    auto* curve = dynamic_cast<const CGAssistantCurve*>(primitive);
    if (!curve) return false;
    return curve->IsTemporary() ? g_ShowTempAssistLines != 0 : g_ShowAssistLines != 0;
}

// Compare the result with a squared tolerance. Points (0,0) and (3,4) give 25, which is exactly on
// the limit of a tolerance of 5, so it matters whether a caller tests with <= or with <.
double Dist2(CPoint a, CPoint b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The positions of a drill-hole or buttonhole row in a size, in placement order.
std::vector<CPoint> HoleRowPositions(CGPPrimitive* row, int size) {
    std::vector<CPoint> positions;
    if (auto* drill = dynamic_cast<CGDrillHole*>(row)) {
        CPoint p;
        CGDrillAttr attr;
        // The row is not asked for its length: the loop ends at the first index GetHole refuses. A
        // row without holes in this size gives an empty vector, which callers must test before
        // using front or back.
        for (int i = 0; drill->GetHole(size, i, &p, &attr); ++i) positions.push_back(p);
    } else if (auto* button = dynamic_cast<CGButtonHole*>(row)) {
        CGButtonHoleAttrList holes;
        button->GetHoles(size, &holes);
        for (const CGButtonHoleAttr& h : holes) positions.push_back(h.GetPosition());
    }
    return positions;
}

// The node of a row's line at its first (second) reference point; the row's
// references are snapped onto the line's nodes once when they miss.
CGDCtrlPoint* RowRefNode(CGHoleRow* row, CGDPLine* line, bool first) {
    // The references are read again on each pass because the snap between the passes may have
    // replaced them. A miss on the second pass leaves before another snap, so the result is null
    // when even snapped references match no node of the line.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CGDPPoint *a = nullptr, *b = nullptr;
        row->GetRefs(&a, &b);
        if (CGDCtrlPoint* node = line->FindNodeOfPoint(first ? a : b)) return node;
        if (attempt) break;
        if (auto* drill = dynamic_cast<CGDrillHole*>(row)) SnapDrillRefsToNodes(drill);
        else if (auto* button = dynamic_cast<CGButtonHole*>(row)) SnapButtonholeRefsToNodes(button);
    }
    return nullptr;
}

}  // namespace

// The point's address alone decides identity. Two items for the same point count as one even if
// their element, node or size differ. The result is an index that callers can erase at.
int CTSelect::FindItem(const CGDPPoint* point, const CSelItemList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].m_pPoint == point) return static_cast<int>(i);
    return -1;
}

// The first entry wins: a point already listed keeps its old element, node and size. Items without
// a point are refused, because the searches use a null point to mean that nothing was found. The
// result is 1 when the list grew.
int CTSelect::AddUnique(const CSelItem& item, CSelItemList* list) {
    if (!item.m_pPoint || FindItem(item.m_pPoint, *list) >= 0) return 0;
    list->push_back(item);
    return 1;
}

// The item is cleared first, so nothing of an earlier pick survives in it. A node takes precedence
// over a control point as the source of the point. A reference with neither leaves the point null,
// and SearchAtCursor reads that as a miss.
void CTSelect::ItemFromElemRef(int size, const CPickElemRef& ref, CSelItem* item) {
    item->Clear();
    item->m_pNode = ref.m_pNode;
    item->m_pCtrlPoint = ref.m_pCtrlPoint;
    item->m_pElement = ref.m_pCurve;
    item->m_nSize = size;
    item->m_pPoint = ref.m_pNode ? ref.m_pNode->m_pPoint : ref.m_pCtrlPoint ? ref.m_pCtrlPoint->m_pPoint : nullptr;
    // The line is filled in just for nodes of assistant curves; a border's control point is found
    // through the element instead.
    if (ref.m_pNode)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(ref.m_pCurve)) item->m_pLine = curve->GetLine();
}

// Turns a picked primitive into the points that stand for it. The cursor is taken from m_ptBoxEnd,
// so OnMouseMove has to store the new position before this is reached. The result is 0 both when
// the element has no piece and when its points were already listed.
int CTSelect::AddElementItems(int size, CGPPrimitive* element, CSelItemList* list) {
    CGPattern* piece = element ? element->GetPattern() : nullptr;
    if (!piece) return 0;
    int added = 0;
    auto add = [&](CGDPPoint* point, CGDPLine* line = nullptr) {
        // AddUnique returns 0 or 1, so or-ing the results makes a flag that says something was
        // added, not a count.
        added |= AddUnique(CSelItem{point, element, nullptr, nullptr, line, size}, list);
    };
    const CPoint cursor = piece->ScreenToPattern(m_ptBoxEnd.x, m_ptBoxEnd.y);
    const double tol = Tolerance();
    switch (element->GetKind()) {
    case PK_GRAIN_LINE: {
        CGDPPoint *first = nullptr, *second = nullptr;
        static_cast<CGGrainLine*>(element)->GetEnds(&first, &second);
        // An end with no position in this size cannot be near. The limit itself still counts as
        // near here, unlike in the node searches.
        auto near = [&](CGDPPoint* p) { return p && size < p->GetPosCount() && Dist2(p->GetPos(size), cursor) <= tol * tol; };
        // Near one end, that end alone is taken, and the first wins if both are in reach. A hit
        // elsewhere on the grain line takes both ends, so the whole line is selected.
        if (near(first)) add(first);
        else if (near(second)) add(second);
        else {
            add(first);
            add(second);
        }
        break;
    }
    case PK_TEXT: add(static_cast<CGPatternText*>(element)->GetAnchor()); break;
    case PK_POINT_MARK: add(static_cast<CGPointMark*>(element)->GetPoint()); break;
    case PK_DRILL_HOLE:
    case PK_BUTTONHOLE: {
        auto* row = dynamic_cast<CGHoleRow*>(element);
        if (!row) break;
        // What the row is anchored to decides what is selected: a point anchor is the item itself,
        // while a row laid along a line is selected through the line's nodes.
        if (auto* point = dynamic_cast<CGDPPoint*>(row->GetAnchor())) {
            add(point);
        } else if (auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor())) {
            const std::vector<CPoint> holes = HoleRowPositions(row, size);
            if (holes.empty()) break;
            std::size_t nearest = 0;
            // The strict comparison keeps the lower index when two holes are equally near.
            for (std::size_t i = 1; i < holes.size(); ++i)
                if (Dist2(holes[i], cursor) < Dist2(holes[nearest], cursor)) nearest = i;
            // The first hole stands for the first reference node, the last for the second.
            CGDCtrlPoint* node = nullptr;
            // In a row of five holes, index 0 leads to the first reference node and index 4 to the
            // second, while 1 to 3 leave node null and add nothing. A row with a single hole takes
            // the first branch, since its index 0 is also its last.
            if (nearest == 0) node = RowRefNode(row, line, true);
            else if (nearest + 1 == holes.size()) node = RowRefNode(row, line, false);
            if (node) {
                added |= AddUnique(CSelItem{node->m_pPoint, element, nullptr, node, line, size}, list);
            }
        }
        break;
    }
    default: break;
    }
    return added;
}

// The shared search behind the dart and pleat picks. It looks at the base size only and takes the
// first grading node within reach in piece, primitive and line order, not the nearest one. Setting
// found ends the node and primitive loops, the break ends the line loop, and the visitor's result
// stops the walk over the pieces.
int CTSelect::PickKindNode(int kind, int x, int y, CSelItemList* list) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int b = style->GetBaseSizeIndex();
    const double tol2 = Tolerance() * Tolerance();
    int found = 0;
    ForEachSelectablePiece(style, [&](CGPattern* piece) {
        // Each piece converts the cursor into its own coordinates, so the node positions can be
        // compared without converting them.
        const CPoint p = piece->ScreenToPattern(x, y);
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos && !found;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
            if (primitive->GetKind() != kind) continue;
            for (CGDPLine* line : LinesOfPrimitive(primitive)) {
                for (POSITION n = line->GetFirstNodePosition(); n && !found;) {
                    CGDCtrlPoint* node = line->GetNextNode(n);
                    // Ordinary nodes are passed over, as are nodes whose point has no position for
                    // the base size.
                    if (!node->m_nGrading || !node->m_pPoint || b >= node->m_pPoint->GetPosCount()) continue;
                    if (Dist2(node->m_pPoint->GetPos(b), p) < tol2) {
                        // The hit counts even if AddUnique finds the point already listed; the
                        // caller learns that a node is under the cursor, not that the list grew.
                        AddUnique(CSelItem{node->m_pPoint, primitive, nullptr, node, line, b}, list);
                        found = 1;
                    }
                }
                if (found) break;
            }
        }
        return found != 0;
    });
    return found;
}

// The flags are ignored: this wrapper and the next one differ only in the kind they pass on.
int CTSelect::PickDartNode(UINT, int x, int y, CSelItemList* list) { return PickKindNode(PK_DART, x, y, list); }

int CTSelect::PickPleatNode(UINT, int x, int y, CSelItemList* list) { return PickKindNode(PK_PLEAT, x, y, list); }

// Finds grading points that the view does not show. On a border these are limited to point types
// in CPT_MASK_ALWAYS_PICKED, on an assistant curve to corner nodes. The first match in curve order
// is taken. ref is written on a hit alone, so callers must look at the result before they use it.
// SearchRangeEnd calls this for one curve, PickHiddenGradePoint for all the pieces it visits.
int CTSelect::PickElementHiddenGradePoint(int size, int x, int y, CGPPrimitive* element, CPickElemRef* ref) {
    CGPattern* piece = element ? element->GetPattern() : nullptr;
    if (!piece) return 0;
    const CPoint p = piece->ScreenToPattern(x, y);
    const double tol2 = Tolerance() * Tolerance();
    auto near = [&](const CGDPPoint* point) {
        return point && size >= 0 && size < point->GetPosCount() && Dist2(point->GetPos(size), p) < tol2;
    };
    // The cast alone does not admit a curve: its kind must also carry a border bit, otherwise the
    // assistant curve test gets its turn.
    if (auto* curve = dynamic_cast<CGPCurve*>(element); curve && (element->GetKind() & PK_MASK_BORDERS)) {
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
            if (cp->m_bGrading && (cp->m_nType & CPT_MASK_ALWAYS_PICKED) && near(cp->m_pPoint)) {
                *ref = CPickElemRef{cp, nullptr, element, size};
                return 1;
            }
        }
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(element); assist && assist->GetLine()) {
        for (POSITION pos = assist->GetLine()->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = assist->GetLine()->GetNextNode(pos);
            if (node->m_nGrading && node->m_nType == NODE_CORNER && near(node->m_pPoint)) {
                *ref = CPickElemRef{nullptr, node, element, size};
                return 1;
            }
        }
    }
    return 0;
}

// Runs the search for a single element over the primitives that each piece has in this size, up to
// the first hit. kindMask can narrow the search but not widen it beyond PK_MASK_NODE_CURVES.
// Without a style the walk ends at once and the result is 0.
int CTSelect::PickHiddenGradePoint(int size, int x, int y, int kindMask, CPickElemRef* ref) {
    int found = 0;
    ForEachSelectablePiece(GetStyle(), [&](CGPattern* piece) {
        // Returning false moves on to the next piece. A piece with three size lists has sizes 0 to
        // 2, so for size 3 it is skipped and the search continues.
        if (size < 0 || size >= piece->GetSizeListCount()) return false;
        for (POSITION pos = piece->GetFirstInSize(size); pos && !found;) {
            CGPPrimitive* primitive = piece->GetNextInSize(size, pos);
            const int kind = primitive->GetKind();
            if (!(kind & kindMask) || !(kind & PK_MASK_NODE_CURVES)) continue;
            // An assistant curve that is switched off in the view must not react to the cursor.
            // Borders have no such switch here.
            if (kind == PK_ASSISTANT_CURVE && !AssistantLinesShown(primitive)) continue;
            found = PickElementHiddenGradePoint(size, x, y, primitive, ref);
        }
        return found != 0;
    });
    return found;
}

// Mode 1 gathers the ends of grain lines and nothing else; any other mode gathers the points of
// the other kinds. OnMouseMove asks for mode 1 when mode 0 came back empty, so a grain line does
// not slip into a box drawn around other points. The base size has to exist and be shown, and the
// result tells whether the list grew.
int CTSelect::CollectBoxItems(CPoint a, CPoint c, CSelItemList* list, int mode) {
    CGStyle* style = GetStyle();
    const std::size_t before = list->size();
    if (!style || a == c) return 0;
    const int b = style->GetBaseSizeIndex();
    if (b < 0 || b >= style->GetSizeCount() || !style->GetSize(b)->IsShown()) return 0;
    // The corners may come in any order, since the user can drag in any direction. PtInRect leaves
    // out the right and bottom edges, hence the added 1: a drag from (10,20) to (4,8) gives the
    // rectangle 4, 8, 11, 21, which still holds (10,20).
    const CRect box(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x) + 1, std::max(a.y, c.y) + 1);
    ForEachSelectablePiece(style, [&](CGPattern* piece) {
        if (b >= piece->GetSizeListCount()) return false;
        // The box stays in screen pixels and each point is brought to the screen, so one rectangle
        // serves every piece wherever it is placed.
        auto inBox = [&](const CGDPPoint* p) {
            if (!p || b >= p->GetPosCount()) return false;
            const CPoint q = p->GetPos(b);
            return box.PtInRect(piece->PatternToScreen(q.x, q.y)) != 0;
        };
        // A null node is accepted because RowRefNode may return one.
        auto addNode = [&](CGPPrimitive* owner, CGDPLine* line, CGDCtrlPoint* node) {
            if (node && inBox(node->m_pPoint)) AddUnique(CSelItem{node->m_pPoint, owner, nullptr, node, line, b}, list);
        };
        for (POSITION pos = piece->GetFirstInSize(b); pos;) {
            CGPPrimitive* primitive = piece->GetNextInSize(b, pos);
            const int kind = primitive->GetKind();
            if (mode == 1) {
                if (kind != PK_GRAIN_LINE) continue;
                CGDPPoint *first = nullptr, *second = nullptr;
                static_cast<CGGrainLine*>(primitive)->GetEnds(&first, &second);
                for (CGDPPoint* end : {first, second})
                    if (inBox(end)) AddUnique(CSelItem{end, primitive, nullptr, nullptr, nullptr, b}, list);
                // Without this, mode 1 would run on into the branches for mode 0.
                continue;
            }
            if (kind & PK_MASK_BORDERS) {
                auto* curve = static_cast<CGPCurve*>(primitive);
                for (POSITION c2 = curve->GetFirstCtrlPointPosition(); c2;) {
                    CGPCtrlPoint* cp = curve->GetNextCtrlPoint(c2);
                    // Ordinary points are never boxed; hidden grading points only as corners.
                    if (!cp->m_bGrading || (!g_ShowGradePoints && !(cp->m_nType & CPT_MASK_ALWAYS_PICKED))) continue;
                    if (inBox(cp->m_pPoint)) AddUnique(CSelItem{cp->m_pPoint, curve, cp, nullptr, nullptr, b}, list);
                }
            } else if (kind == PK_ASSISTANT_CURVE) {
                auto* assist = static_cast<CGAssistantCurve*>(primitive);
                if (!assist->GetLine() || !AssistantLinesShown(assist)) continue;
                for (POSITION n = assist->GetLine()->GetFirstNodePosition(); n;) {
                    CGDCtrlPoint* node = assist->GetLine()->GetNextNode(n);
                    // The same rule as for borders: when grading points are shown each grading
                    // node can be boxed, when they are hidden just the corners.
                    if (node->m_nGrading && (g_ShowGradePoints || node->m_nType == NODE_CORNER))
                        addNode(assist, assist->GetLine(), node);
                }
            } else if (kind == PK_DART || kind == PK_PLEAT) {
                for (CGDPLine* line : LinesOfPrimitive(primitive))
                    for (POSITION n = line->GetFirstNodePosition(); n;) {
                        CGDCtrlPoint* node = line->GetNextNode(n);
                        // For darts and pleats no view switch is consulted: a grading node in the
                        // box is enough.
                        if (node->m_nGrading) addNode(primitive, line, node);
                    }
            } else if (kind == PK_TEXT || kind == PK_POINT_MARK) {
                CGDPPoint* anchor = kind == PK_TEXT ? static_cast<CGPatternText*>(primitive)->GetAnchor()
                                                    : static_cast<CGPointMark*>(primitive)->GetPoint();
                if (inBox(anchor)) AddUnique(CSelItem{anchor, primitive, nullptr, nullptr, nullptr, b}, list);
            } else if (kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE) {
                auto* row = dynamic_cast<CGHoleRow*>(primitive);
                if (!row) continue;
                if (auto* anchor = dynamic_cast<CGDPPoint*>(row->GetAnchor())) {
                    if (inBox(anchor)) AddUnique(CSelItem{anchor, primitive, nullptr, nullptr, nullptr, b}, list);
                } else if (auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor())) {
                    const std::vector<CPoint> holes = HoleRowPositions(row, b);
                    auto holeIn = [&](CPoint h) { return box.PtInRect(piece->PatternToScreen(h.x, h.y)) != 0; };
                    // The hole is tested but the reference node is added, and that node may itself
                    // lie outside the box. In a row of one hole, front and back are the same hole,
                    // so catching it can add both nodes.
                    if (!holes.empty() && holeIn(holes.front())) addNode(primitive, line, RowRefNode(row, line, true));
                    if (!holes.empty() && holeIn(holes.back())) addNode(primitive, line, RowRefNode(row, line, false));
                }
            }
        }
        // Unlike the cursor searches, the box has to see all pieces, so the visitor does not stop
        // the walk.
        return false;
    });
    return list->size() > before ? 1 : 0;
}

// Walks forward in the border's own order and wraps at the end, so the order of the two clicks
// chooses the side. In a ring of five, from 3 to 1 selects 3, 4, 0, 1, while from 1 to 3 selects
// 1, 2, 3. Equal ends select nothing; OnLButtonUp handles a click on a single point before it
// calls this.
void CTSelect::SelectBorderRange(int size, CGPCurve* border, CGPCtrlPoint* from, CGPCtrlPoint* to,
                                 CSelItemList* list) {
    if (!border || !from || !to || from == to) return;
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    const std::vector<CGPCtrlPoint*> ring = ListToVector(points);
    const auto start = std::find(ring.begin(), ring.end(), from);
    // Both ends must be on the border before anything is added. If to were missing, the walk below
    // would find no place to stop and would take the whole ring.
    if (start == ring.end() || std::find(ring.begin(), ring.end(), to) == ring.end()) return;
    const std::size_t n = ring.size(), s = static_cast<std::size_t>(start - ring.begin());
    for (std::size_t k = 0; k < n; ++k) {
        CGPCtrlPoint* cp = ring[(s + k) % n];
        AddUnique(CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, size}, list);
        if (cp == to) break;
    }
}

void CTSelect::SelectLineRange(int size, CGAssistantCurve* curve, CGDCtrlPoint* from, CGDCtrlPoint* to,
                               CSelItemList* list) {
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line || !from || !to || from == to) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    const std::vector<CGDCtrlPoint*> ring = ListToVector(nodes);
    const auto a = std::find(ring.begin(), ring.end(), from), z = std::find(ring.begin(), ring.end(), to);
    if (a == ring.end() || z == ring.end()) return;
    const std::size_t n = ring.size(), i = static_cast<std::size_t>(a - ring.begin()),
                      j = static_cast<std::size_t>(z - ring.begin());
    auto add = [&](CGDCtrlPoint* node) {
        AddUnique(CSelItem{node->m_pPoint, curve, nullptr, node, line, size}, list);
    };
    // A closed line is walked like a border, forward from the first click and around the end. An
    // open line has no way around, so the nodes between the two ends are taken in the direction of
    // the clicks.
    if (line->IsClosed()) {
        for (std::size_t k = 0; k < n; ++k) {
            add(ring[(i + k) % n]);
            if ((i + k) % n == j) break;
        }
    } else if (j >= i) {
        for (std::size_t k = i; k <= j; ++k) add(ring[k]);
    } else {
        // The index is unsigned, so it is compared before it is lowered; counting down to k >= j
        // would not end for j = 0. With i = 4 and j = 2, k starts at 5 and the nodes 4, 3 and 2
        // are added.
        for (std::size_t k = i + 1; k-- > j;) add(ring[k]);
    }
}

// Builds the mark in up to three layers: a marker at the point, the element redrawn in the mark
// colour, and the line it stands on drawn thicker. An item without a piece or without a position
// in this size gets no mark.
void CTSelect::DrawItemMark(int size, CDC* dc, COLORREF colour, const CSelItem& item) const {
    CGStyle* style = GetStyle();
    if (!item.m_pPoint || !style || size < 0 || size >= item.m_pPoint->GetPosCount()) return;
    CGPattern* piece = PieceOfItem(item);
    if (!piece) return;
    const CPoint p = item.m_pPoint->GetPos(size);
    const CPoint v = piece->PatternToScreen(p.x, p.y);
    // Kind 0 stands for no element. It fails the mask tests below, which is what keeps them from
    // reaching through a null element.
    const int kind = item.m_pElement ? item.m_pElement->GetKind() : 0;
    if (item.m_pCtrlPoint || item.m_pNode) DrawPickMarker(dc, v.x, v.y, item.IsGradePoint());
    else if (kind == PK_PLEAT || kind == PK_POINT_MARK || kind == PK_GRAIN_LINE) DrawPickMarker(dc, v.x, v.y, 1);
    else if (!item.m_pElement && !item.m_pLine) DrawPointMark(piece, dc, p.x, p.y, colour, g_PointDotSize, g_PointMarkSize2);
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    if (kind & (PK_POINT_MARK | PK_GRAIN_LINE | PK_TEXT | PK_DRILL_HOLE | PK_BUTTONHOLE))
        item.m_pElement->DrawWithColor(dc, piece->GetPlacement(), size, colour, view);
    // A pleat item carries a line too but is not in this mask, so it is marked at its node alone.
    if (item.m_pLine && (kind & (PK_DRILL_HOLE | PK_BUTTONHOLE | PK_DART))) {
        CPointList polyline;
        item.m_pLine->BuildSizePolyline(size, &polyline);
        DrawPointList(piece, dc, polyline, 0, g_LineThickness + 1.0f, g_MarkColor2);
    }
}

// Draws an x and a y arrow at one selected point, turned by the angle typed in the grade bar.
// GetFirstGradeItem has the first say about the point; the fallback takes the first item whose
// element hangs on a point of its own.
void CTSelect::DrawGradeAxes(CDC* dc) const {
    const CGradeBarLink* bar = GetGradeBarLink();
    CGStyle* style = GetStyle();
    if (!bar || !bar->IsBarShown() || !style) return;
    CSelItem item;
    if (!GetFirstGradeItem(&item)) {
        const auto usable = std::find_if(m_Selection.begin(), m_Selection.end(), [](const CSelItem& s) {
            if (!s.m_pElement) return false;
            const int kind = s.m_pElement->GetKind();
            if (kind & (PK_GRAIN_LINE | PK_TEXT | PK_POINT_MARK)) return true;
            auto* row = dynamic_cast<CGHoleRow*>(s.m_pElement);
            // A row anchored to a line is refused, because it has no single anchor point to put
            // the axes on.
            return row && dynamic_cast<CGDPPoint*>(row->GetAnchor()) != nullptr;
        });
        if (usable == m_Selection.end()) return;
        item = *usable;
    }
    const int b = style->GetBaseSizeIndex();
    // The piece that owns the point comes first here, whereas PieceOfItem prefers the element's
    // piece; that one serves when the point has no owner.
    CGPattern* piece = item.m_pPoint ? item.m_pPoint->GetOwnerPattern() : nullptr;
    if (!piece) piece = PieceOfItem(item);
    if (!piece || !item.m_pPoint || b >= item.m_pPoint->GetPosCount()) return;
    const CPoint at = item.m_pPoint->GetPos(b);
    const CPoint origin = piece->PatternToScreen(at.x, at.y);
    // The typed angle runs counter-clockwise; screen y grows downwards.
    const double degrees = ReadLeadingNumber(bar->GetAxisAngleText());
    // Typed 30 becomes minus pi/6: the tip of the x axis then lies about 52 pixels right of the
    // origin and 30 pixels above it.
    const double x = -degrees * std::numbers::pi / 180.0;
    const float width = g_LineThickness + 1.0f;
    // Lengths are laid out in screen pixels and converted to model coordinates last, so the arrows
    // keep their size on the screen at any zoom.
    auto toModel = [&](double angle, double length) {
        return style->ScreenToModel(CPoint(RoundClamp(origin.x + length * std::cos(angle)),
                                           RoundClamp(origin.y + length * std::sin(angle))));
    };
    const CViewTransform view = style->GetViewport();
    // A copy, so the shared text font keeps its settings. Width 0 lets the system choose the width
    // that fits the height, and zero escapement keeps the labels upright however the axes are
    // turned.
    LOGFONT font = g_TextToolFont;
    font.lfHeight = RoundClamp(std::abs(SettingToPixels(g_TextToolFont.lfHeight, 0)) * view.Scale());
    font.lfWidth = 0;
    font.lfEscapement = font.lfOrientation = 0;
    const char* labels[2] = {"x", "y"};
    int which = 0;
    // Subtracting a quarter turn puts the y axis counter-clockwise from x on the screen: at angle
    // 0 its sine is -1, so its tip is 60 pixels above the origin.
    for (double angle : {x, x - std::numbers::pi / 2.0}) {
        CPointList shaft;
        shaft.AddTail(style->ScreenToModel(origin));
        shaft.AddTail(toModel(angle, 60.0));
        DrawPointList(nullptr, dc, shaft, 0, width, g_MarkColor2);
        const CPoint tip(RoundClamp(origin.x + 60.0 * std::cos(angle)), RoundClamp(origin.y + 60.0 * std::sin(angle)));
        for (double side : {-1.0, 1.0}) {
            // Adding pi points back along the shaft, and pi/12 opens each barb 15 degrees to its
            // side.
            const double back = angle + std::numbers::pi + side * std::numbers::pi / 12.0;
            CPointList head;
            head.AddTail(style->ScreenToModel(tip));
            head.AddTail(style->ScreenToModel(
                CPoint(RoundClamp(tip.x + 10.0 * std::cos(back)), RoundClamp(tip.y + 10.0 * std::sin(back)))));
            DrawPointList(nullptr, dc, head, 0, width, g_MarkColor2);
        }
        // The labels are written in the default text font, its setting
        // height taken as screen pixels, on the screen and in OpenGL alike.
        const CPoint label = style->ScreenToModel(
            CPoint(RoundClamp(origin.x + 76.0 * std::cos(angle)), RoundClamp(origin.y + 76.0 * std::sin(angle))));
        // The anchor of the label lies 76 pixels out, 16 beyond the tip, so the letter stays clear
        // of the arrow head.
        DrawMultilineText(dc, label.x, label.y, font, labels[which], g_MarkColor2, view);
        ++which;
    }
}
