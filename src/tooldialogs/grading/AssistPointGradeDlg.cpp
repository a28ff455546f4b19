/*
 * Places one end of an assistant line on a piece's border and grades it, as a distance from
 * grading point A or as a ratio of the border part between A and B. SetFromBorderPoint or
 * SetFromLineEnd picks the curve, the border and both anchors and keeps the positions found then
 * in m_saved. Refresh measures every size into the grid. ApplyShown reads the grid back, turns
 * steps into values and ratios into distances, and ApplyDistances moves the point and refreshes.
 * m_saved decides which way round the border a distance runs, both in measuring and in applying,
 * so it must be filled before Refresh.
 */
#include "tooldialogs/grading/AssistPointGradeDlg.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineParts.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/ColumnWidths.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// The first two styles are alternatives: Refresh takes the one-group style when the style has
// fewer than two size groups, the other one otherwise. The title style goes with both.
constexpr int kAssistOneGroupStyle = 107;
constexpr int kAssistGroupsStyle = 105;
constexpr int kAssistTitleStyle = 108;
constexpr COLORREF kAssistLineColour = RGB(236, 233, 235);
constexpr COLORREF kAssistBaseGrey = RGB(192, 192, 192);
constexpr COLORREF kAssistBaseWhite = RGB(255, 255, 255);
constexpr UINT IDS_ASSIST_SIZE_COLUMN = 20148;
constexpr UINT IDS_ASSIST_LENGTH_COLUMN = 20250;
constexpr UINT IDS_ASSIST_RATIO_COLUMN = 22015;
constexpr int kAssistValueCol = 2;
constexpr int kAssistColumnWidth = 50;

bool IsBorderKind(const CGPPrimitive* p) {
    return p && (p->GetKind() == PK_BORDER || p->GetKind() == PK_INNER_BORDER);
}

// 0 when the node is the line's first, 1 its last, -1 neither.
int EndOfLine(const CGDPLine* line, const CGDCtrlPoint* node) {
    // With a single node, head and tail would be the same, so such a line counts as having no
    // ends.
    if (!line || !node || line->GetNodeCount() < 2) return -1;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetHead() == node) return 0;
    return nodes.GetTail() == node ? 1 : -1;
}

// An end counts as tied only with its border and A, and for a ratio also B.
bool IsAnchored(const CAssistantEnd& end) {
    return end.m_pPrimitive && end.m_pElement1 && (end.m_nType != TIE_BY_RATIO || end.m_pElement2);
}

// Null comes back for a missing piece, for a size without a border and for a border that is not a
// CGPCurve, so callers have a single test to make.
CGPCurve* FirstBorderInSize(const CGPattern* piece, int size) {
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(size, PK_BORDER, &found)) return nullptr;
    return dynamic_cast<CGPCurve*>(found);
}

// The point on the closed outline within tol of p, if any.
bool OnOutline(const CPointList& outline, CPoint p, double tol, CPoint* on) {
    double distance = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    return LocateOnClosedPolyline(outline, tol, p.x, p.y, *on, distance, a, b, c) != 0;
}

// From the border's control point at `from` the first grading one met going
// round the border (backwards or forwards, `from` itself first), stopping
// before `stop`; `from`'s own point when there is none.
CGDPPoint* NearestGradingPoint(const std::vector<CGPCtrlPoint*>& cps, int from, int stop, int step) {
    // With 5 control points, from 1, stop 2 and step -1 the walk visits 1, 0, 4 and 3. Adding n
    // before the modulo keeps the index from going negative, and the k == 0 test lets the walk
    // start even when from equals stop.
    const int n = static_cast<int>(cps.size());
    for (int k = 0, i = from; k < n && (k == 0 || i != stop); ++k, i = (i + step + n) % n)
        if (cps[static_cast<std::size_t>(i)]->m_bGrading && cps[static_cast<std::size_t>(i)]->m_pPoint)
            return cps[static_cast<std::size_t>(i)]->m_pPoint;
    return cps[static_cast<std::size_t>(from)]->m_pPoint;
}

// The first grading control point from `from` towards `last` (inclusive)
// without wrapping round the list; `last`'s own point when none grades.
CGDPPoint* NearestGradingPointUpTo(const std::vector<CGPCtrlPoint*>& cps, int from, int last, int step) {
    // The index is not wrapped, so last must lie on the side that step leads to or the walk leaves
    // the vector. From 2 to 0 with step -1 it looks at 2, 1 and 0, and takes 0 whether or not it
    // grades.
    for (int i = from;; i += step) {
        const CGPCtrlPoint* cp = cps[static_cast<std::size_t>(i)];
        if ((cp->m_bGrading && cp->m_pPoint) || i == last) return cp->m_pPoint;
    }
}

// The point at the distance from the start of the open list (its end past it).
CPoint AlongFromStart(const CPointList& list, double distance) {
    // The preset result serves lists too short to measure: a single point gives that point.
    // Negative distances are raised to zero and so give the start.
    CPoint out = list.IsEmpty() ? CPoint() : list.GetTail();
    POSITION a = nullptr, v = nullptr, e = nullptr;
    if (list.GetCount() >= 2) PointAtDistanceFromEnds(list, std::max(0.0, distance), out, a, v, e);
    return out;
}

// t is the share of the way from the first point: from (0, 0) to (100, 50), 0.5 gives (50, 25). It
// is not limited to 0..1, so the caller has to keep it there.
CPoint OnChord(CPoint from, CPoint to, double t) {
    return CPoint(RoundClamp(from.x + (to.x - from.x) * t), RoundClamp(from.y + (to.y - from.y) * t));
}

}  // namespace

CAssistPointGradeDlg::CAssistPointGradeDlg() : CSizeGridDialog(IDD_ASSIST_POINT_GRADE) {}

CAssistPointGradeDlg::~CAssistPointGradeDlg() { Close(); }

CGStyle* CAssistPointGradeDlg::Style() const { return GetCurrentStyle(); }

// The fallback of 100 units keeps the tolerances built on this number above zero when there is no
// style or it has no usable scale.
int CAssistPointGradeDlg::Units() const {
    const CGStyle* style = Style();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

void CAssistPointGradeDlg::Repaint(bool erase) const {
    if (m_pOwner) m_pOwner->RepaintView(erase);
}

// Only the two check boxes are exchanged. The distance and ratio buttons follow m_nMode, which the
// SetFrom methods and OnMode set.
void CAssistPointGradeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ASSIST_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_ASSIST_GRADE_ALL_GROUPS, m_bAllGroups);
}

// A window that is already open counts as success and keeps its state. A failed creation takes
// m_bOpen back, so the flag does not claim a window that is not there.
bool CAssistPointGradeDlg::Open() {
    if (IsModelessOpen()) return true;
    m_bOpen = 1;
    m_bChangeAnchor = 0;
    if (!CreateModeless()) {
        m_bOpen = 0;
        return false;
    }
    return true;
}

// Every pointer into the model is dropped here, so a later call finds nothing to work on and
// returns at its null tests. m_nMode is left alone, since both ways of loading an end set it
// again. The SetFrom methods also call this when the pick is unusable, and must return at once
// because the fields are empty afterwards.
void CAssistPointGradeDlg::Close() {
    m_pOwner = nullptr;
    m_bOpen = m_bAllGroups = m_bSplit = m_bGradeSteps = m_bChangeAnchor = 0;
    CheckDlgButton(IDC_ASSIST_GRADE_STEPS, 0);
    CheckDlgButton(IDC_ASSIST_GRADE_ALL_GROUPS, 0);
    m_pPoint = m_pA = m_pB = nullptr;
    m_pBorder = nullptr;
    m_pCurve = nullptr;
    m_pNode = nullptr;
    m_saved.clear();
    m_strSavedBase.clear();
    if (m_pGrid) m_pGrid->DeleteAllRows();
    // The pointer is cleared before CloseGrid, so that methods called from here on see no grid.
    m_pGrid = nullptr;
    CloseGrid();
    DestroyWindow();
}

// The grid exists only from here on. Refresh returns early while m_pGrid is null, so an end has to
// be loaded after Open for its values to show.
BOOL CAssistPointGradeDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    m_pGrid->SetBaseLineEditable(1);
    m_pGrid->SetCheckToggle(1)->SetColorPick(1);
    return TRUE;
}

// The border hangs on the point directly, while the assistant curve is reached through the point's
// line, hence the two searches. The answer is 1 only when both kinds turn up. With 0 the list may
// still hold what one of the searches found, so the result must be tested before the list is used.
int CAssistPointGradeDlg::IsBorderPointOfAssistLine(const CSelItem& item, std::vector<CGPPrimitive*>* list) const {
    list->clear();
    CGPattern* piece = item.m_pElement ? item.m_pElement->GetPattern() : nullptr;
    if (!piece || !item.m_pPoint) return 0;
    // The links are rebuilt before the dependants are asked for, because both searches below go by
    // them.
    piece->RebuildLinks();
    CGPPrimitiveList linked;
    item.m_pPoint->GetDependants3(&linked);
    bool border = false, curve = false;
    for (CGPPrimitive* p : linked)
        if (IsBorderKind(p)) {
            list->push_back(p);
            border = true;
        }
    CGDPPrimitiveList dependants;
    item.m_pPoint->GetDependants(&dependants);
    for (CGDPPrimitive* element : dependants) {
        if (!dynamic_cast<CGDPLine*>(element)) continue;
        CGPPrimitiveList onLine;
        element->GetDependants3(&onLine);
        for (CGPPrimitive* p : onLine)
            if (p->GetKind() == PK_ASSISTANT_CURVE && std::find(list->begin(), list->end(), p) == list->end()) {
                // The same curve can be reached more than once through the point's lines, and is
                // listed only the first time.
                list->push_back(p);
                curve = true;
            }
    }
    return border && curve ? 1 : 0;
}

int CAssistPointGradeDlg::EndOfNode() const { return EndOfLine(m_pCurve ? m_pCurve->GetLine() : nullptr, m_pNode); }

// Handles a border point that the line shares. The first border and the first assistant curve in
// the list are used. Nothing moves yet: the curve's end is tied to the anchors, and m_bSplit marks
// that the point is still the border's own.
void CAssistPointGradeDlg::SetFromBorderPoint(const CSelItem& item, const std::vector<CGPPrimitive*>& list) {
    CGPCurve* border = nullptr;
    CGAssistantCurve* curve = nullptr;
    for (CGPPrimitive* p : list) {
        if (!border && IsBorderKind(p)) border = dynamic_cast<CGPCurve*>(p);
        if (!curve && p->GetKind() == PK_ASSISTANT_CURVE) curve = dynamic_cast<CGAssistantCurve*>(p);
    }
    if (!border || !curve || !curve->GetLine() || !item.m_pCtrlPoint) return;
    m_pCurve = curve;
    m_pNode = curve->GetLine()->FindNodeOfPoint(item.m_pPoint);
    const int end = EndOfNode();
    if (end < 0) {
        Close();
        return;
    }
    // Anchors: the nearest grading control points before and after the
    // picked one, round the border; the picked point where there is none.
    std::vector<CGPCtrlPoint*> cps;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) cps.push_back(border->GetNextCtrlPoint(pos));
    const auto at = std::find(cps.begin(), cps.end(), item.m_pCtrlPoint);
    if (at == cps.end()) return;
    const int n = static_cast<int>(cps.size()), i = static_cast<int>(at - cps.begin());
    CGDPPoint *a = item.m_pPoint, *b = item.m_pPoint;
    // The search starts beside the picked point and leaves out that point and its neighbour on the
    // other side. With 6 control points and the pick at 2, going back looks at 1, 0, 5 and 4, and
    // the loop below looks at 3, 4, 5 and 0.
    for (int k = 1; k <= n - 2; ++k)
        if (CGPCtrlPoint* cp = cps[static_cast<std::size_t>((i - k + n) % n)]; cp->m_bGrading && cp->m_pPoint) {
            a = cp->m_pPoint;
            break;
        }
    for (int k = 1; k <= n - 2; ++k)
        if (CGPCtrlPoint* cp = cps[static_cast<std::size_t>((i + k) % n)]; cp->m_bGrading && cp->m_pPoint) {
            b = cp->m_pPoint;
            break;
        }
    CAssistantEnd ends[2];
    curve->GetParams(&ends[0], &ends[1]);
    CAssistantEnd& mine = ends[end];
    // An end that is already tied keeps its primitive and its type, and only its anchors are
    // replaced. An untied one becomes a distance tie on this border.
    if (!mine.m_pPrimitive) {
        mine.m_nType = TIE_BY_DISTANCE;
        mine.m_pPrimitive = border;
    }
    mine.m_pElement1 = a;
    mine.m_pElement2 = b;
    // So far only local copies have changed. The undo entry has to come before SetParams, or it
    // would already hold the new tie.
    if (m_pOwner) m_pOwner->PushUndo();
    curve->SetParams(ends[0], ends[1]);
    // Separating the line end from the border is left to ApplyDistances, so picking a point
    // without applying adds no point to the piece.
    m_bSplit = 1;
    m_pBorder = border;
    m_pPoint = item.m_pPoint;
    m_pA = a;
    m_pB = b;
    // This must come before Refresh, as MeasureValues compares the saved positions with half the
    // perimeter.
    SaveLoadedPositions();
    m_nMode = 0;
    CheckDlgButton(IDC_ASSIST_GRADE_DISTANCE, 1);
    CheckDlgButton(IDC_ASSIST_GRADE_RATIO, 0);
    Refresh();
    CSelItemList none;
    UpdateElementInSize(-1, curve, none);
}

// One position per size, in size order. Without a style or a point the list stays empty, and its
// readers then use the point's current position.
void CAssistPointGradeDlg::SaveLoadedPositions() {
    const CGStyle* style = Style();
    m_saved.clear();
    for (int s = 0; style && m_pPoint && s < style->GetSizeCount(); ++s) m_saved.push_back(m_pPoint->GetPos(s));
}

// Returns 1 only when the end was moved, and 0 with the model untouched. Only a grading node at
// either end of the line qualifies, and only its base size position changes.
int CAssistPointGradeDlg::SnapLineEndToBorder(const CSelItem& item) {
    auto* curve = dynamic_cast<CGAssistantCurve*>(item.m_pElement);
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    const CGStyle* style = Style();
    if (!line || !item.m_pNode || !item.m_pNode->m_nGrading || !item.m_pPoint || !style) return 0;
    if (EndOfLine(line, item.m_pNode) < 0) return 0;
    CGPattern* piece = item.m_pPoint->GetOwnerPattern();
    if (!piece) piece = curve->GetPattern();
    const int base = style->GetBaseSizeIndex();
    CGPCurve* border = FirstBorderInSize(piece, base);
    if (!border || base < 0 || base >= item.m_pPoint->GetPosCount()) return 0;
    const CPoint p = item.m_pPoint->GetPos(base);
    CPoint hit;
    double distance = 0.0;
    POSITION start = nullptr, atEnd = nullptr, end = nullptr;
    // The border must pass within one millimetre of the end, or the end is left where it is.
    if (!border->PickSegmentPositions(base, Units() * 1.0, p.x, p.y, &hit, &distance, &start, &atEnd, &end)) return 0;
    CPoint to = hit;
    // A border hit within one model unit is taken as it is. From farther off the nearest border
    // point would pull the end sideways, so the end is moved along the line's own course instead.
    if (PointDistance(hit, p) > 1) {
        CPointList linePoly, borderPoly;
        line->BuildSizePolyline(base, &linePoly);
        border->GetPolyline(base, &borderPoly);
        if (!ExtendLineEndToBorder(p, linePoly, borderPoly, Units(), &to)) return 0;
    }
    // The entry is pushed only when a change follows: a line that never
    // meets the border leaves no empty entry behind.
    if (m_pOwner) m_pOwner->PushUndo();
    item.m_pPoint->SetPos(base, to.x, to.y);
    piece->UpdateCtrlPoint(line);
    return 1;
}

// Works on the polylines alone and changes nothing in the model. p must be exactly the first or
// last point of the line, which tells the end to move. The result is 0, with out untouched, when
// the line never meets the border.
int CAssistPointGradeDlg::ExtendLineEndToBorder(CPoint p, const CPointList& line, const CPointList& border,
                                                int unitsPerMM, CPoint* out) {
    if (line.GetCount() < 2 || border.GetCount() < 2) return 0;
    const bool last = line.GetTail() == p;
    if (!last && line.GetHead() != p) return 0;
    const double tol = 0.1 * unitsPerMM;
    // The border list does not repeat its first point, so the closing stretch is added; otherwise
    // crossings on that stretch would be missed.
    CPointList crossings, closed = border;
    closed.AddTail(border.GetHead());
    if (IsPointInPolygonOrOn(p.x, p.y, border)) {
        // Short of the border: on along the line's end stretch.
        CPointList walk;
        // The walk has to begin at the moving end, so a line that ends at p is turned round first.
        if (last) ReversePointList(line, walk);
        else walk = line;
        CPoint from;
        VertexAtDistanceOnOpen(walk, p.x, p.y, tol, from);
        // The ray runs from this vertex through p. If the two coincide there is no direction to
        // extend in, and the end stays.
        if (from == p) return 0;
        if (!IntersectRayPolyline(from.x, from.y, p.x, p.y, closed, crossings) || crossings.IsEmpty()) return 0;
        CPoint best = crossings.GetHead();
        for (POSITION pos = crossings.GetHeadPosition(); pos;) {
            const CPoint c = crossings.GetNext(pos);
            // The ray can cross the border several times. The crossing closest to the end is
            // wanted, as one beyond it would carry the line across the outline.
            if (PointDistance(c, p) < PointDistance(best, p)) best = c;
        }
        *out = best;
        return 1;
    }
    // Past the border: back to where the line crosses it, the crossing
    // nearest to the end along the line.
    if (!IntersectPolylines(closed, line, crossings) || crossings.IsEmpty()) return 0;
    CPoint best = crossings.GetHead();
    // A value of -1 means that no crossing has been measured yet, so the first one is taken
    // whatever its length.
    int bestLength = -1;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const CPoint c = crossings.GetNext(pos);
        // The length is measured along the line, not straight across: a bent line may come back
        // near its end at a crossing that lies much farther along it.
        const int length = PolylineLengthBetween(unitsPerMM, p.x, p.y, c.x, c.y, line);
        if (bestLength < 0 || length < bestLength) {
            best = c;
            bestLength = length;
        }
    }
    *out = best;
    return 1;
}

// Handles an end that has a point of its own. An end already tied brings its border, anchors and
// mode with it; otherwise they are found from where the end touches the border in the base size.
// Afterwards the end lies on the border in the other sizes too, the tie is written to the curve
// and the grid is filled. Without a pick nothing happens, while an unusable pick closes the
// window.
void CAssistPointGradeDlg::SetFromLineEnd() {
    CSelItem item;
    if (!m_pOwner || !m_pOwner->GetPickedItem(&item) || !item.m_pPoint) return;
    CGStyle* style = Style();
    auto* curve = dynamic_cast<CGAssistantCurve*>(item.m_pElement);
    CGPattern* piece = item.m_pPoint->GetOwnerPattern();
    if (!piece && curve) piece = curve->GetPattern();
    const int base = style ? style->GetBaseSizeIndex() : -1;
    CGPCurve* border = FirstBorderInSize(piece, item.m_nSize >= 0 ? item.m_nSize : base);
    if (!curve || !curve->GetLine() || !border || !style || base < 0) {
        Close();
        return;
    }
    const int which = EndOfLine(curve->GetLine(), item.m_pNode);
    if (which < 0) {
        Close();
        return;
    }
    // Only this end is read and written; an untied one counts as empty.
    CAssistantEnd ends[2];
    curve->GetParams(&ends[0], &ends[1]);
    // A half-filled tie is emptied completely, so that no leftover pointer is mixed with the
    // anchors chosen below.
    if (!IsAnchored(ends[which])) {
        ends[which].m_pPrimitive = nullptr;
        ends[which].m_pElement1 = ends[which].m_pElement2 = nullptr;
    }
    m_pPoint = item.m_pPoint;
    m_pCurve = curve;
    m_pNode = item.m_pNode;
    m_bSplit = 0;
    CAssistantEnd& mine = ends[which];
    const double unit = 1.0;
    if (IsAnchored(mine)) {
        if (auto* tied = dynamic_cast<CGPCurve*>(mine.m_pPrimitive)) border = tied;
        m_pA = dynamic_cast<CGDPPoint*>(mine.m_pElement1);
        m_pB = dynamic_cast<CGDPPoint*>(mine.m_pElement2);
        // A distance tie may lack B, but Refresh and ApplyShown need both anchors, so A stands in
        // for it.
        if (!m_pB) m_pB = m_pA;
        m_nMode = mine.m_nType == TIE_BY_RATIO ? 1 : 0;
        m_pBorder = border;
        // The base size is the model for the others and is left alone. In another size the point
        // moves onto the outline when it lies within one unit of it, and is otherwise placed at
        // the same share of the part between A and B as in the base size.
        for (int s = 0; m_pA && s < style->GetSizeCount(); ++s) {
            if (s == base) continue;
            CPointList outline;
            border->GetPolyline(s, &outline);
            CPoint on;
            if (OnOutline(outline, m_pPoint->GetPos(s), unit, &on)) m_pPoint->SetPos(s, on.x, on.y);
            else PlaceProportionally(s, m_pPoint, m_pA, m_pB, border);
        }
    } else {
        const CPoint p = m_pPoint->GetPos(base);
        CPoint hit;
        double distance = 0.0;
        POSITION start = nullptr, atEnd = nullptr, end = nullptr;
        // An untied end must already touch the border, within a tenth of a millimetre. With 100
        // units to the millimetre that is 10 units.
        if (!border->PickSegmentPositions(base, 0.1 * Units(), p.x, p.y, &hit, &distance, &start, &atEnd, &end) ||
            !start || !end) {
            Close();
            return;
        }
        std::vector<CGPCtrlPoint*> cps;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) cps.push_back(border->GetNextCtrlPoint(pos));
        // A control point that is not in the list gives the list's size, which the range test
        // below catches before it is used as an index.
        const auto index = [&](POSITION pos) {
            return static_cast<int>(std::find(cps.begin(), cps.end(), border->GetCtrlPointAt(pos)) - cps.begin());
        };
        const int from = index(start), to = index(end);
        if (from >= static_cast<int>(cps.size()) || to >= static_cast<int>(cps.size())) {
            Close();
            return;
        }
        if (which == 0) {
            // The first end: round the border either way, up to the hit
            // stretch's other end.
            m_pA = NearestGradingPoint(cps, from, to, -1);
            m_pB = NearestGradingPoint(cps, to, from, 1);
        } else {
            // The second end: back no further than the border's first control
            // point, on no further than its last.
            m_pA = NearestGradingPointUpTo(cps, from, 0, -1);
            m_pB = NearestGradingPointUpTo(cps, to, static_cast<int>(cps.size()) - 1, 1);
        }
        m_pBorder = border;
        for (int s = 0; m_pA && m_pB && s < style->GetSizeCount(); ++s) {
            CPointList outline;
            border->GetPolyline(s, &outline);
            CPoint on;
            if (!OnOutline(outline, m_pPoint->GetPos(s), unit, &on))
                PlaceProportionally(s, m_pPoint, m_pA, m_pB, border);
        }
        mine.m_nType = TIE_BY_DISTANCE;
        mine.m_pPrimitive = border;
        mine.m_pElement1 = m_pA;
        mine.m_pElement2 = m_pB;
        m_nMode = 0;
    }
    // Both ends are passed, since SetParams takes the pair. The other end goes back just as
    // GetParams delivered it.
    curve->SetParams(ends[0], ends[1]);
    CheckDlgButton(IDC_ASSIST_GRADE_DISTANCE, m_nMode == 1 ? 0 : 1);
    CheckDlgButton(IDC_ASSIST_GRADE_RATIO, m_nMode == 1 ? 1 : 0);
    piece->UpdateCtrlPoint(curve->GetLine());
    SaveLoadedPositions();
    Refresh();
}

// Carries the point's relative place between A and B from the base size to another size. If the
// base part from A to B is 400 long and the point lies 100 along it, the share is 0.25; where the
// part is 480 long in the target size, the point goes 120 from A. The point's own base position is
// the input, so it must be right before other sizes are placed.
void CAssistPointGradeDlg::PlaceProportionally(int size, CGDPPoint* point, CGDPPoint* a, CGDPPoint* b,
                                               CGPCurve* border) {
    const CGStyle* style = Style();
    if (!style || !point || !a || !b || !border) return;
    const int base = style->GetBaseSizeIndex();
    if (base < 0 || size < 0 || size >= point->GetPosCount()) return;
    const int units = Units();
    const CPoint p = point->GetPos(base), pa = a->GetPos(base), pb = b->GetPos(base);
    CPoint to;
    // A point on A in the base size stays on A in every size, with no share to work out.
    if (p == pa) {
        to = a->GetPos(size);
    } else {
        CPointList poly, sized;
        border->GetPolyline(base, &poly);
        border->GetPolyline(size, &sized);
        if (poly.GetCount() < 2 || sized.GetCount() < 2) return;
        CPointList work, path;
        const CPoint first = poly.GetHead(), lastVertex = poly.GetTail();
        // The border's point list is open, so the stretch from its last vertex back to its first
        // is not in it. A point on that stretch fails this test and is placed by the chord below.
        if (IsPointOnOpenPart(units, p.x, p.y, first.x, first.y, lastVertex.x, lastVertex.y, poly, work) &&
            ExtractClosedPartThrough(units, poly, pa.x, pa.y, p.x, p.y, pb.x, pb.y, path)) {
            // Which way the part runs: the counter-clockwise part from A to B,
            // without the point itself unless it is one of its vertices.
            CPointList ccw, bare;
            ExtractClosedPartCCW(units, poly, pa.x, pa.y, pb.x, pb.y, ccw);
            for (POSITION pos = path.GetHeadPosition(); pos;) {
                const CPoint v = path.GetNext(pos);
                // The path through the point contains the point itself, which the plain part from
                // A to B lacks unless it is a vertex there. Leaving it in would make the two lists
                // differ even when they run the same way.
                if (v != p || FindPointInList(ccw, p.x, p.y)) bare.AddTail(v);
            }
            const bool counterClockwise = SamePointLists(bare, ccw) != 0;
            CPointList toPoint;
            PolylineStartToPoint(units, path, p.x, p.y, toPoint);
            const double length = ExactPolylineLength(path);
            const double t = length > 0.0 ? ExactPolylineLength(toPoint) / length : 0.0;
            const CPoint sa = a->GetPos(size), sb = b->GetPos(size);
            CPointList part;
            if (counterClockwise) {
                ExtractClosedPartCCW(units, sized, sa.x, sa.y, sb.x, sb.y, part);
                to = AlongFromStart(part, t * ExactPolylineLength(part));
            } else {
                // Parts can only be extracted counter-clockwise, so the clockwise one is taken
                // from B to A and reversed. It then starts at A, and the share t counts from the
                // same anchor as in the base size.
                CPointList fromB;
                ExtractClosedPartCCW(units, sized, sb.x, sb.y, sa.x, sa.y, fromB);
                ReversePointList(fromB, part);
                to = AlongFromStart(part, t * ExactPolylineLength(part));
            }
            // If the part between the anchors cannot be found in this size, the point keeps its
            // position there.
            if (part.IsEmpty()) to = point->GetPos(size);
        } else {
            // Off the open run of points: on the closing stretch.
            const double length = std::hypot(double(lastVertex.x - first.x), double(lastVertex.y - first.y));
            // The share counts from the first vertex, in keeping with the order of the arguments
            // below: 50 units from it on a stretch of 200 gives 0.25.
            const double t = length > 0.0 ? std::hypot(double(p.x - first.x), double(p.y - first.y)) / length : 0.0;
            to = OnChord(sized.GetHead(), sized.GetTail(), t);
        }
    }
    point->SetPos(size, to.x, to.y);
    if (m_pCurve && m_pCurve->GetLine()) {
        if (CGPattern* piece = point->GetOwnerPattern()) piece->UpdateCtrlPoint(m_pCurve->GetLine());
        CSelItemList none;
        UpdateElementInSize(-1, m_pCurve, none);
    }
    Repaint(false);
}

// Only sizes that both points have are copied; further ones in the target keep their positions.
void CAssistPointGradeDlg::CopyPositions(CGDPPoint* target, const CGDPPoint* source) {
    if (!target || !source) return;
    for (int s = 0; s < source->GetPosCount() && s < target->GetPosCount(); ++s) {
        const CPoint p = source->GetPos(s);
        target->SetPos(s, p.x, p.y);
    }
}

// The order matters: the same points listed the other way round count as different, which is how
// PlaceProportionally tells the direction of a part.
int CAssistPointGradeDlg::SamePointLists(const CPointList& a, const CPointList& b) {
    if (a.GetCount() != b.GetCount()) return 0;
    for (POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition(); pa && pb;)
        if (a.GetNext(pa) != b.GetNext(pb)) return 0;
    return 1;
}

// Writes the current m_pA and m_pB into the curve. The end that still names one of them in the
// same role is taken, and the second end when the first does not match.
void CAssistPointGradeDlg::ReplaceAnchors() {
    if (!m_pCurve) return;
    CAssistantEnd ends[2];
    m_pCurve->GetParams(&ends[0], &ends[1]);
    CAssistantEnd& end = ends[0].m_pElement1 == m_pA || ends[0].m_pElement2 == m_pB ? ends[0] : ends[1];
    end.m_pElement1 = m_pA;
    end.m_pElement2 = m_pB;
    m_pCurve->SetParams(ends[0], ends[1]);
    Refresh();
}

// The length runs counter-clockwise from p to q, so swapping the two gives the rest of the
// perimeter. A result of -1 means the part could not be extracted, and callers must allow for it.
int CAssistPointGradeDlg::ArcDistance(CPoint p, CPoint q, const CPointList& outline) const {
    if (p == q) return 0;
    CPointList part;
    if (!ExtractClosedPartCCW(Units(), outline, p.x, p.y, q.x, q.y, part)) return -1;
    return PolylineLength(part);
}

// Gives one value per size in size order, or an empty list while no end is loaded. Values come
// from the model and not from the grid, so calling it discards nothing that was typed, but shows
// nothing of it either.
std::vector<double> CAssistPointGradeDlg::MeasureValues() const {
    const CGStyle* style = Style();
    std::vector<double> values;
    if (!style || !m_pBorder || !m_pA || !m_pPoint) return values;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPointList poly;
        m_pBorder->GetPolyline(s, &poly);
        const double perimeter = PolygonPerimeter(poly);
        const CPoint a = m_pA->GetPos(s), c = m_pPoint->GetPos(s);
        const CPoint saved = s < static_cast<int>(m_saved.size()) ? m_saved[static_cast<std::size_t>(s)] : c;
        double d = std::max(0, ArcDistance(a, c, poly));
        // The saved position picks the direction, so the direction stays the same when the point
        // is later moved past half way. With a perimeter of 1000, a saved arc of 700 and a current
        // one of 690, the value is 310. Exactly half way still counts counter-clockwise. A failed
        // measurement of -1 is raised to 0 here and above.
        const double savedArc = std::max(0, ArcDistance(a, saved, poly));
        // A point more than half way round is measured the other way.
        if (perimeter - savedArc < savedArc) d = perimeter - d;
        if (m_nMode == 1 && m_pB) {
            const CPoint b = m_pB->GetPos(s);
            CPointList part;
            ExtractClosedPartThrough(Units(), poly, a.x, a.y, c.x, c.y, b.x, b.y, part);
            // The ratio is the distance over the length of the part from A through the point to B,
            // so 120 of 480 reads 0.25. A part of almost no length gives 0 instead of a division
            // by zero.
            const double length = PolylineLength(part);
            d = std::abs(length) < 1e-5 ? 0.0 : d / length;
        }
        values.push_back(d);
    }
    return values;
}

// Rebuilds the grid from nothing and fills it from the model, so typed values that were not
// applied are lost. The widths have to be read before the rows are deleted and are put back after
// the default widths. With no end loaded, the grid shows its sizes without values.
void CAssistPointGradeDlg::Refresh() {
    CGStyle* style = Style();
    if (!m_pGrid || !style || style->GetSizeCount() <= 0) return;
    const int groups = std::max(1, style->GetGroupCount());
    if (groups < 2) m_bAllGroups = 0;
    ShowDlgItem(IDC_ASSIST_GRADE_ALL_GROUPS, groups >= 2);
    // The columns keep the widths the user gave them (50 pixels at first).
    const std::vector<int> widths = TitleColumnWidths(*m_pGrid);
    m_pGrid->DeleteAllRows();
    m_pGrid->Setup(groups + 1, 3, 1, CELL_EDIT, groups < 2 ? kAssistOneGroupStyle : kAssistGroupsStyle,
                   kAssistTitleStyle, std::max(1, style->GetBaseSizeGroup() + 1), 0, kAssistLineColour, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kAssistLineColour);
    m_pGrid->BuildRows();
    m_pGrid->SetTitleCellKind(kAssistValueCol, CELL_READ_ONLY);
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_ASSIST_SIZE_COLUMN));
    m_pGrid->SetCellText(0, kAssistValueCol, 0,
                         LoadResString(m_nMode == 1 ? IDS_ASSIST_RATIO_COLUMN : IDS_ASSIST_LENGTH_COLUMN));
    ShowSizeGroupNames(m_pGrid, *style);
    for (int col = 0; col < 3; ++col) m_pGrid->SetColumnWidth(col, kAssistColumnWidth);
    RestoreColumnWidths(m_pGrid, widths);
    m_pGrid->RecalcLayout();
    if (!m_pBorder || !m_pA || !m_pB || !m_pPoint) {
        GridChanged();
        return;
    }
    std::vector<double> values = MeasureValues();
    if (m_bGradeSteps) {
        std::vector<double> steps;
        GradeValuesToStepsDbl(values, &steps, style);
        // The real values are written first only to get the base size's value as formatted text.
        // m_strSavedBase keeps it, because the base cell shows 0 in step mode and the steps alone
        // cannot give the values back.
        FillGrid(values);
        int row = 0, line = 0;
        if (BaseCell(&row, &line)) m_strSavedBase = m_pGrid->GetCellText(row, kAssistValueCol, line);
        if (steps.size() == values.size()) values = steps;
    }
    FillGrid(values);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->HideInPlace();
    ShowBaseCell();
    GridChanged();
}

// The highlighted row is the base size's group, as Setup was told, and the row's current line is
// taken as the base size. With a title row alone there is no such cell, and the outputs are left
// untouched.
bool CAssistPointGradeDlg::BaseCell(int* row, int* line) const {
    if (!m_pGrid || m_pGrid->GetRowCount() < 2) return false;
    *row = m_pGrid->GetHighlightRow();
    *line = m_pGrid->GetRowCurrentLine(*row);
    return true;
}

// In step mode the base size is what the steps start from, so its cell shows a grey 0 and is
// closed to input. In value mode it is white and editable. This has to run after FillGrid, which
// would write over the 0.
void CAssistPointGradeDlg::ShowBaseCell() {
    int row = 0, line = 0;
    if (!BaseCell(&row, &line)) return;
    m_pGrid->SetBaseLineEditable(m_bGradeSteps ? 0 : 1);
    m_pGrid->SetCurrentRowLineEditable(m_bGradeSteps ? 0 : 1);
    m_pGrid->SetCellColors(row, kAssistValueCol, line, RGB(0, 0, 0), m_bGradeSteps ? kAssistBaseGrey : kAssistBaseWhite);
    if (m_bGradeSteps) m_pGrid->SetCellText(row, kAssistValueCol, line, "0");
}

void CAssistPointGradeDlg::FillGrid(const std::vector<double>& values) {
    const CGStyle* style = Style();
    if (!m_pGrid || !style) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        for (int p = 0; p < style->GetSizeCountInGroup(g); ++p) {
            const int s = first + p;
            if (s >= static_cast<int>(values.size())) continue;
            const double v = values[static_cast<std::size_t>(s)];
            m_pGrid->SetCellText(g + 1, kAssistValueCol, p,
                                 m_nMode == 1 ? DoubleToText2(std::abs(v)) : LengthToTextCurrent(RoundClamp(v), Units()));
        }
    }
    GridChanged();
}

// The result has an entry for every size, and a size without a row in the grid reads as 0. The
// text is read by the current mode, so m_nMode must still be the one the grid was filled in.
std::vector<double> CAssistPointGradeDlg::ReadGrid() const {
    const CGStyle* style = Style();
    std::vector<double> values(style ? static_cast<std::size_t>(style->GetSizeCount()) : 0, 0.0);
    if (!m_pGrid || !style) return values;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        for (int p = 0; p < style->GetSizeCountInGroup(g); ++p) {
            const std::string text = m_pGrid->GetCellText(g + 1, kAssistValueCol, p);
            values[static_cast<std::size_t>(first + p)] =
                m_nMode == 1 ? DialogTextNumber(text) : static_cast<double>(TextToLengthCurrent(text));
        }
    }
    return values;
}

void CAssistPointGradeDlg::ApplyShown() {
    const CGStyle* style = Style();
    if (!m_pOwner || !m_pPoint || !m_pA || !m_pB || !m_pGrid || !style) return;
    // One row per group and one line per size of it, or the grid is not the
    // style's any more (sizes changed while the window stayed open).
    if (m_pGrid->GetRowCount() != style->GetGroupCount() + 1) return;
    for (int g = 0; g < style->GetGroupCount(); ++g)
        if (m_pGrid->GetRowLineCount(g + 1) != style->GetSizeCountInGroup(g)) return;
    int row = 0, line = 0;
    const bool base = BaseCell(&row, &line);
    std::vector<double> values;
    if (m_bGradeSteps) {
        // The base cell shows 0 in step mode. Its real value has to be back before the grid is
        // read, or all sizes would be worked out from a base of zero.
        if (base) m_pGrid->SetCellText(row, kAssistValueCol, line, m_strSavedBase);
        GradeStepsToValuesDbl(ReadGrid(), &values, style);
    } else {
        values = ReadGrid();
    }
    if (m_nMode == 1) ApplyRatios(values);
    else ApplyDistances(values);
    // ApplyDistances may return without refreshing the grid, so the 0 is put back here in any
    // case.
    if (m_bGradeSteps && base && m_pGrid) m_pGrid->SetCellText(row, kAssistValueCol, line, "0");
}

void CAssistPointGradeDlg::OnOK() { ApplyShown(); }

// The grid is filled anew from the model in the other measure. The tie stored in the curve keeps
// its type until ApplyDistances writes the new one.
void CAssistPointGradeDlg::OnMode(int mode) {
    m_nMode = mode ? 1 : 0;
    Refresh();
}

void CAssistPointGradeDlg::OnChangeAnchor() {
    m_bChangeAnchor = m_bChangeAnchor ? 0 : 1;
    Repaint(false);
}

// Converts what the grid shows, typed values included, and leaves the model alone. The base text
// is saved on the way to steps and needed on the way back.
void CAssistPointGradeDlg::OnGradeSteps() {
    const CGStyle* style = Style();
    int row = 0, line = 0;
    if (!BaseCell(&row, &line) || !style) return;
    m_bGradeSteps = m_bGradeSteps ? 0 : 1;
    CheckDlgButton(IDC_ASSIST_GRADE_STEPS, static_cast<UINT>(m_bGradeSteps));
    std::vector<double> converted;
    if (m_bGradeSteps) {
        GradeValuesToStepsDbl(ReadGrid(), &converted, style);
        // The text must be taken before FillGrid and ShowBaseCell write over the cell.
        m_strSavedBase = m_pGrid->GetCellText(row, kAssistValueCol, line);
        FillGrid(converted);
    } else {
        m_pGrid->SetCellText(row, kAssistValueCol, line, m_strSavedBase);
        GradeStepsToValuesDbl(ReadGrid(), &converted, style);
        FillGrid(converted);
        // Written a second time so that the base size ends with exactly the text it had, whatever
        // conversion and formatting made of it.
        m_pGrid->SetCellText(row, kAssistValueCol, line, m_strSavedBase);
    }
    ShowBaseCell();
    GridChanged();
}

// Spreads the grade evenly or makes it equal, starting from the cell being edited, and applies the
// result to the model at once. Without a cell in editing nothing happens. Grid rows count from the
// title row, so row - 1 is the size group.
void CAssistPointGradeDlg::GradeColumn(bool even) {
    int row = -1, col = -1, line = -1;
    if (!m_pGrid || !m_pGrid->IsEditing() || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    if (even && (row < 1 || col != kAssistValueCol)) return;
    CGStyle* style = Style();
    int baseRow = 0, baseLine = 0;
    const bool base = BaseCell(&baseRow, &baseLine);
    if (m_bGradeSteps && base) m_pGrid->SetCellText(baseRow, kAssistValueCol, baseLine, m_strSavedBase);
    std::vector<double> values = ReadGrid();
    const int mode = m_bGradeSteps ? GRADE_STEPS : GRADE_ABSOLUTE;
    if (even) DistributeGradeEvenlyDbl(&values, mode, row - 1, line, m_bAllGroups, style);
    else EqualizeGroupGradeDbl(&values, mode, row - 1, line, m_bAllGroups, style);
    FillGrid(values);
    if (even) m_pGrid->HideInPlace();
    // FillGrid has rewritten the base cell, so its text is taken again: ApplyShown puts
    // m_strSavedBase back into the cell before it reads the grid.
    if (base) m_strSavedBase = m_pGrid->GetCellText(baseRow, kAssistValueCol, baseLine);
    ApplyShown();
}

// Turns each ratio into a distance from A and leaves the undo entry and the moving to
// ApplyDistances. All parts are measured before any point moves, as they run through the point's
// present position.
void CAssistPointGradeDlg::ApplyRatios(const std::vector<double>& ratios) {
    const CGStyle* style = Style();
    if (!m_pPoint || !m_pA || !m_pB || !m_pBorder || !m_pOwner || !m_pCurve || ratios.empty() || !style) return;
    std::vector<double> distances;
    for (int s = 0; s < static_cast<int>(ratios.size()) && s < style->GetSizeCount(); ++s) {
        CPointList poly, part;
        m_pBorder->GetPolyline(s, &poly);
        const CPoint a = m_pA->GetPos(s), c = m_pPoint->GetPos(s), b = m_pB->GetPos(s);
        ExtractClosedPartThrough(Units(), poly, a.x, a.y, c.x, c.y, b.x, b.y, part);
        // Ratios above 1 are cut to 1, so the point cannot pass B: on a part of 480, 0.25 gives
        // 120, and 1.5 gives 480.
        distances.push_back(PolylineLength(part) * std::min(1.0, ratios[static_cast<std::size_t>(s)]));
    }
    ApplyDistances(distances);
}

// Moves the point to its distance from A along the border in each size, stores the tie's type and
// fills the grid with what was reached. One undo entry covers the whole change, including the new
// point made at the first Apply after a border point was picked.
void CAssistPointGradeDlg::ApplyDistances(const std::vector<double>& distances) {
    const CGStyle* style = Style();
    if (!m_pPoint || !m_pA || !m_pBorder || !m_pOwner || !m_pCurve || distances.empty() || !style) return;
    // If every distance is practically zero, nothing is done and no undo entry is made. A single
    // zero among other values is applied and puts the point on A in that size.
    if (std::all_of(distances.begin(), distances.end(), [](double d) { return std::abs(d) < 1e-5; })) return;
    m_pOwner->PushUndo();
    CGPattern* piece = m_pPoint->GetOwnerPattern();
    if (m_bSplit && piece && m_pNode) {
        // The line end gets a point of its own: the border keeps the shared one.
        auto* own = new CGDPPoint(piece, RGB(255, 255, 255), 1);
        // The new point starts where the shared one is in every size, so the line does not jump.
        // This must be done before the loop below, which would otherwise move the border's own
        // point. With m_bSplit cleared, later calls go on using this point.
        CopyPositions(own, m_pPoint);
        piece->AddCtrlPoint(own);
        m_pNode->m_pPoint = own;
        m_pPoint = own;
        if (CGDPLine* line = m_pCurve->GetLine()) line->Invalidate();
        m_pCurve->SetModified(-1);
        m_bSplit = 0;
    }
    for (int s = 0; s < static_cast<int>(distances.size()) && s < style->GetSizeCount(); ++s) {
        CPointList poly;
        m_pBorder->GetPolyline(s, &poly);
        // A size without an outline is skipped and keeps its position.
        if (poly.IsEmpty()) continue;
        // Distances are measured counter-clockwise: the walk goes that way too,
        // whichever way the border's points run.
        if (PolygonSignedArea(poly) < 0) {
            CPointList reversed;
            for (POSITION pos = poly.GetTailPosition(); pos;) reversed.AddTail(poly.GetPrev(pos));
            poly = reversed;
        }
        double d = std::abs(distances[static_cast<std::size_t>(s)]);
        const CPoint a = m_pA->GetPos(s);
        const CPoint saved = s < static_cast<int>(m_saved.size()) ? m_saved[static_cast<std::size_t>(s)] : m_pPoint->GetPos(s);
        // A saved arc beyond half the perimeter makes the distance negative, so the walk goes the
        // other way round, matching MeasureValues. With a perimeter of 1000 and a saved arc of
        // 700, a typed 310 becomes -310 and ends 690 counter-clockwise from A. The sign of the
        // typed number itself is ignored, and a failed arc of -1 leaves the distance positive.
        const int savedArc = ArcDistance(a, saved, poly);
        if (savedArc > PolygonPerimeter(poly) / 2.0) d = -d;
        CPoint to;
        if (!PointAtDistanceOnClosed(poly, a.x, a.y, d, to)) to = d > 0 ? poly.GetTail() : poly.GetHead();
        m_pPoint->SetPos(s, to.x, to.y);
    }
    // The curve is updated after all sizes have moved, and before the repaint, so that the view
    // draws it in its new place.
    CSelItemList none;
    UpdateElementInSize(-1, m_pCurve, none);
    CAssistantEnd ends[2];
    m_pCurve->GetParams(&ends[0], &ends[1]);
    CAssistantEnd& end = ends[0].m_pElement1 == m_pA ? ends[0] : ends[1];
    end.m_nType = m_nMode == 1 ? TIE_BY_RATIO : TIE_BY_DISTANCE;
    m_pCurve->SetParams(ends[0], ends[1]);
    Repaint(false);
    // Measuring again replaces the typed numbers by the distances that the moved point really has.
    Refresh();
}

// The check mark shows or hides the size in the whole style, not just in this dialog, and takes
// effect without Apply. Events from another grid, or from a line that belongs to no size, are
// ignored.
void CAssistPointGradeDlg::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    CGStyle* style = Style();
    const int s = grid == m_pGrid ? SizeOfGroupLine(style, row, line) : -1;
    if (s < 0) return;
    style->GetSize(s)->SetShown(state);
    Repaint(true);
}

// As with the check mark, the colour goes straight to the style's size and the view is redrawn
// with erasing.
void CAssistPointGradeDlg::OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) {
    CGStyle* style = Style();
    const int s = grid == m_pGrid ? SizeOfGroupLine(style, row, line) : -1;
    if (s < 0) return;
    style->GetSize(s)->SetColor(colour);
    Repaint(true);
}
