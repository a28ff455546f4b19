// The distance-point grading: the pick cascade, the steps, the grading by
// distances per size and the previews.
#include "tools/grading/DistancePoint.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/SlopeDistanceDialog.h"
#include "tools/grading/PieceItemPoints.h"

namespace {

constexpr int kCurveKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
constexpr int kAnyPointMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
// The first two clicks may take any point of a border or assistant curve, the third only a grade
// point, so this mask is a subset of the one above.
constexpr int kGradePointMask = PD_BORDER_GRADING | PD_ASSIST_GRADING;

// A null point reads as (0, 0), which is also a valid position, so code that must tell the two
// apart tests the pointer first, as AtReference does.
CPoint BasePos(const CGDPPoint* p) { return p ? p->GetPos(CTKSTool::StyleBaseSize()) : CPoint(0, 0); }

// The grade control point before (or after) the point on its curve, walking
// round; null when the walk comes back to the point itself.
CGPCtrlPoint* GradeNeighbour(CGPCurve* curve, CGPCtrlPoint* point, bool forward) {
    if (!curve || !point) return nullptr;
    CGPCtrlPoint* at = point;
    for (int i = 0; i < curve->GetCtrlPointCount(); ++i) {
        CGPCtrlPoint* next = nullptr;
        if (forward)
            curve->GetNextCtrlPointWrapped(at, &next);
        else
            curve->GetPrevCtrlPointWrapped(at, &next);
        // Comparing design points as well as pointers keeps a second control point on the same
        // design point from being returned as a neighbour; a segment to it would have no length
        // and no direction.
        if (!next || next == point || next->m_pPoint == point->m_pPoint) return nullptr;
        if (next->m_bGrading) return next;
        at = next;
    }
    return nullptr;
}

// The grade node before (or after) the node on its line; an open line stops
// at its ends, a closed one wraps.
CGDCtrlPoint* GradeNeighbour(const CGDPLine* line, const CGDCtrlPoint* node, bool forward) {
    if (!line || !node) return nullptr;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::vector<CGDCtrlPoint*> list;
    for (CGDCtrlPoint* n : nodes) list.push_back(n);
    const int n = static_cast<int>(list.size());
    int i = 0;
    while (i < n && list[static_cast<std::size_t>(i)] != node) ++i;
    if (i == n) return nullptr;
    // The step stays below n, so one wrap is enough. With n = 5, walking back from i = 1, step 2
    // gives k = -1, which becomes 4; walking forward from i = 4, step 1 gives 5, which becomes 0.
    for (int step = 1; step < n; ++step) {
        int k = forward ? i + step : i - step;
        if (k < 0 || k >= n) {
            if (!line->IsClosed()) return nullptr;
            k = (k + n) % n;
        }
        CGDCtrlPoint* other = list[static_cast<std::size_t>(k)];
        if (other->m_pPoint == node->m_pPoint) return nullptr;
        if (other->m_nGrading) return other;
    }
    return nullptr;
}

}  // namespace

CTDistancePoint::CTDistancePoint() = default;

// Defined here because the header only forward-declares ISlopeDistanceDialog: destroying the
// unique_ptr member needs the full type.
CTDistancePoint::~CTDistancePoint() = default;

void CTDistancePoint::Reset() {
    m_First.Clear();
    m_Second.Clear();
    m_pPiece = nullptr;
    m_bDialogOpen = 0;
    m_pPrevNode = m_pNextNode = nullptr;
    m_pPrevCtrl = m_pNextCtrl = nullptr;
    CTKSTool::Reset();
}

// ---- picking.

int CTDistancePoint::PickPass(UINT flags, CPoint pt, int detail, int kinds) {
    // The filter has to be in place before the base class hover runs, and the qualified call keeps
    // that hover from re-entering this class's OnMouseMove. Each pass throws away the previous
    // result, so callers try their passes in order of preference.
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = detail;
    m_PickState.m_nPieceKinds = kinds;
    m_PickState.m_Pick.Clear();
    CTKSTool::OnMouseMove(flags, pt);
    const int kind = m_PickState.m_Pick.m_nKind;
    return kind != PICK_NONE && kind != PICK_FREE ? 1 : 0;
}

// Host and point are read before Clear wipes them. When the pick holds no design point it stays
// cleared, which callers notice by testing for PICK_CTRL_POINT afterwards. Position and size are
// those of the base size, whatever the original pick held.
void CTDistancePoint::AsCtrlPointPick() {
    CPickInfo& pick = m_PickState.m_Pick;
    auto* point = dynamic_cast<CGDPPoint*>(pick.m_pPoint ? pick.m_pPoint : pick.m_pElement);
    CGPPrimitive* host = pick.m_pHost;
    pick.Clear();
    if (!point) return;
    const int base = StyleBaseSize();
    pick.m_nKind = PICK_CTRL_POINT;
    pick.m_pPiece = point->GetOwnerPattern();
    pick.m_pt = point->GetPos(base);
    pick.m_pPoint = point;
    pick.m_pElement = point;
    pick.m_nSize = base;
    pick.m_pHost = host;
    pick.m_Elem.m_pCurve = host;
    pick.m_Elem.m_nSize = base;
    if (!host) return;
    // Borders carry control points and assistant curves carry nodes, so at most one of the two is
    // filled in; FindNeighbours later chooses its walk by which one is set.
    if (host->GetKind() == PK_BORDER || host->GetKind() == PK_INNER_BORDER) {
        if (auto* curve = dynamic_cast<CGPCurve*>(host)) pick.m_Elem.m_pCtrlPoint = curve->FindCtrlPointByPoint(point);
    } else if (host->GetKind() == PK_ASSISTANT_CURVE) {
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(host); curve && curve->GetLine())
            pick.m_Elem.m_pNode = curve->GetLine()->FindNodeOfPoint(point);
    }
}

// Compares base-size positions, not pointers, so a different point lying exactly on a reference
// point is refused too. The pointer tests matter: without them an unset reference would match a
// pick at (0, 0).
bool CTDistancePoint::AtReference(CPoint p) const {
    return (m_First.m_pPoint && BasePos(m_First.m_pPoint) == p) ||
           (m_Second.m_pPoint && BasePos(m_Second.m_pPoint) == p);
}

int CTDistancePoint::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_DISTANCE_POINT);
    m_ptBoxEnd = m_ptMouse = pt;
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    m_PickState.m_nSizeFilter = StyleBaseSize();
    // Still null before the first click; from then on it holds the other clicks to the piece of
    // the first one.
    m_PickState.m_pPieceFilter = m_pPiece;
    int found = 0;
    // Control points come before the grain line, so a point lying on or near it wins, and a plain
    // design point is tried last. The first pass that hits ends the search.
    if (m_nStep == 0) {
        found = PickPass(flags, pt, kAnyPointMask, kCurveKinds) && pick.m_nKind == PICK_CTRL_POINT;
        if (!found) found = PickPass(flags, pt, PD_PIECE_ELEMENT, PK_GRAIN_LINE) && pick.m_nKind == PICK_PIECE_ELEMENT;
        if (!found && PickPass(flags, pt, PD_POINT, kCurveKinds) && pick.m_nKind == PICK_POINT) {
            AsCtrlPointPick();
            found = pick.m_nKind == PICK_CTRL_POINT;
        }
    } else if (m_nStep == 1) {
        found = PickPass(flags, pt, kAnyPointMask, kCurveKinds) && pick.m_nKind == PICK_CTRL_POINT &&
                !AtReference(pick.m_pt);
        if (!found && PickPass(flags, pt, PD_POINT, kCurveKinds) && pick.m_nKind == PICK_POINT &&
            !AtReference(pick.m_pt)) {
            AsCtrlPointPick();
            found = pick.m_nKind == PICK_CTRL_POINT;
        }
    } else {
        found = PickPass(flags, pt, kGradePointMask, kCurveKinds) && pick.m_nKind == PICK_CTRL_POINT &&
                !AtReference(pick.m_pt);
        if (!found && !g_ShowGradePoints && PickPass(flags, pt, PD_POINT, kCurveKinds) &&
            pick.m_nKind == PICK_POINT && !AtReference(pick.m_pt)) {
            AsCtrlPointPick();
            // Only a grade point counts; a plain one is shown as a miss.
            if (!pick.m_Elem.IsGradePoint()) pick.Clear();
            found = 1;
        }
    }
    // A hit refused for lying on a reference point is still in the pick here. Draw and
    // OnLButtonDown read the pick itself, so it has to be emptied.
    if (!found) pick.Clear();
    RedrawToolGraphics();
    return found;
}

// ---- steps.

void CTDistancePoint::FillItem(const CPickInfo& pick, CSelItem* item) {
    item->Clear();
    const CPickElemRef& e = pick.m_Elem;
    item->m_pPoint = e.GetDesignPoint();
    item->m_pElement = e.m_pCurve ? e.m_pCurve : pick.m_pHost;
    // A node takes precedence over a control point, so an item never carries both.
    item->m_pCtrlPoint = e.m_pNode ? nullptr : e.m_pCtrlPoint;
    item->m_pNode = e.m_pNode;
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(item->m_pElement); curve && e.m_pNode)
        item->m_pLine = curve->GetLine();
    item->m_nSize = pick.m_nSize;
}

int CTDistancePoint::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // The branches below go by the kind in this copy and not by what OnMouseMove returned, since
    // at the last step that can be 1 with an emptied pick.
    const CPickInfo pick = m_PickState.m_Pick;
    int advanced = 0;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            m_First.Clear();
            m_Second.Clear();
            if (auto* grain = dynamic_cast<CGGrainLine*>(pick.m_pHost)) {
                CGDPPoint *a = nullptr, *b = nullptr;
                grain->GetEnds(&a, &b);
                m_First.m_pPoint = a;
                m_Second.m_pPoint = b;
                m_First.m_pElement = m_Second.m_pElement = grain;
                m_First.m_nSize = m_Second.m_nSize = pick.m_nSize;
                // A grain line supplies both references at once and skips step 1. Ends that
                // coincide in the base size give no direction, so both items are emptied again and
                // the tool stays at step 0.
                if (a && b && BasePos(a) != BasePos(b)) {
                    m_pPiece = pick.m_pPiece;
                    m_nStep = 2;
                    advanced = 1;
                } else {
                    m_First.Clear();
                    m_Second.Clear();
                }
            }
        } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.GetDesignPoint()) {
            FillItem(pick, &m_First);
            m_pPiece = pick.m_pPiece;
            m_nStep = 1;
            advanced = 1;
        }
    } else if (m_nStep == 1) {
        m_Second.Clear();
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.GetDesignPoint() && pick.m_pt != BasePos(m_First.m_pPoint)) {
            FillItem(pick, &m_Second);
            m_nStep = 2;
            advanced = 1;
        }
    } else if (pick.m_nKind == PICK_CTRL_POINT && !AtReference(pick.m_pt)) {
        // Finish takes the third point from the current pick and resets the tool on every path, so
        // nothing is stored or advanced here.
        Finish();
        advanced = 1;
    }
    Redraw();
    return advanced;
}

int CTDistancePoint::OnRButtonDown(UINT flags, CPoint pt) {
    // Once a reference is picked the right click is swallowed, so it cannot reach the base class
    // in the middle of a grading.
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

void CTDistancePoint::Cancel() {
    Reset();
    Redraw();
}

// Undoing a step drops the whole selection, not just the last click.
int CTDistancePoint::UndoStep() {
    Reset();
    Redraw();
    return 1;
}

// ---- grading.

std::vector<int> CTDistancePoint::FillDistances(const CGDPPoint* first, const CGDPPoint* second,
                                                const CGDPPoint* point, int sizes) {
    // Starts as one zero per size, so a missing point still yields a list of the expected length,
    // and a negative size count yields an empty one.
    std::vector<int> out(static_cast<std::size_t>(std::max(0, sizes)), 0);
    if (!first || !second || !point) return out;
    for (int s = 0; s < sizes; ++s) {
        const CPoint r1 = first->GetPos(s), r2 = second->GetPos(s), p = point->GetPos(s);
        out[static_cast<std::size_t>(s)] = r1 == r2 ? PointDistance(r1, p) : RoundClamp(DistanceToLine2P(p, r1, r2));
    }
    return out;
}

// The point moves only along its perpendicular to the line; the foot stays where it is. With r1 =
// (0, 0), r2 = (100, 0), p = (30, 40) and a distance of 50, the foot is (30, 0) and the result
// (30, 50).
CPoint CTDistancePoint::AtDistance(CPoint r1, CPoint r2, CPoint p, int distance) {
    if (r1 == r2) return PointTowards(r1, p, distance);
    CPoint foot;
    FootOnLinePts(r1, r2, p, foot);
    return PointTowards(foot, p, distance);
}

// Clears both pairs and then fills only the one that suits the pick, so Neighbour can take
// whichever pointer is set without asking for the kind of curve.
void CTDistancePoint::FindNeighbours(const CPickInfo& pick) {
    m_pPrevNode = m_pNextNode = nullptr;
    m_pPrevCtrl = m_pNextCtrl = nullptr;
    if (pick.m_Elem.m_pNode) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_Elem.m_pCurve);
        const CGDPLine* line = curve ? curve->GetLine() : nullptr;
        m_pPrevNode = GradeNeighbour(line, pick.m_Elem.m_pNode, false);
        m_pNextNode = GradeNeighbour(line, pick.m_Elem.m_pNode, true);
    } else if (pick.m_Elem.m_pCtrlPoint) {
        auto* curve = dynamic_cast<CGPCurve*>(pick.m_Elem.m_pCurve);
        m_pPrevCtrl = GradeNeighbour(curve, pick.m_Elem.m_pCtrlPoint, false);
        m_pNextCtrl = GradeNeighbour(curve, pick.m_Elem.m_pCtrlPoint, true);
    }
}

CGDPPoint* CTDistancePoint::Neighbour(int mode) const {
    if (mode == ISlopeDistanceDialog::PARALLEL_PREVIOUS) {
        if (m_pPrevNode) return m_pPrevNode->m_pPoint;
        if (m_pPrevCtrl) return m_pPrevCtrl->m_pPoint;
    } else if (mode == ISlopeDistanceDialog::PARALLEL_NEXT) {
        if (m_pNextNode) return m_pNextNode->m_pPoint;
        if (m_pNextCtrl) return m_pNextCtrl->m_pPoint;
    }
    return nullptr;
}

void CTDistancePoint::Finish() {
    const CPickInfo pick = m_PickState.m_Pick;
    CGStyle* style = GetStyle();
    CGDPPoint* point = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.GetDesignPoint() : nullptr;
    // The references must differ in the base size only; in another size they may coincide, and the
    // distance is then measured from the first one.
    const bool ok = style && m_First.m_pPoint && m_Second.m_pPoint && point &&
                    BasePos(m_First.m_pPoint) != BasePos(m_Second.m_pPoint) && pick.m_Elem.IsGradePoint() &&
                    !AtReference(BasePos(point));
    // Made on first use and kept across Reset, so later gradings reuse the same dialog. If none
    // can be made, the tool resets without touching the style.
    if (!m_pDialog && ok) m_pDialog = MakeSlopeDistanceDialog();
    if (!ok || !m_pDialog) {
        Reset();
        Redraw();
        return;
    }
    FindNeighbours(pick);
    const int sizes = style->GetSizeCount();
    std::vector<int> distances = FillDistances(m_First.m_pPoint, m_Second.m_pPoint, point, sizes);
    m_pDialog->m_fnRepaint = [] { Redraw(); };
    // Draw shows the chosen neighbour only while this flag is set, so it goes up before the redraw
    // and down as soon as Run returns.
    m_bDialogOpen = 1;
    Redraw();
    const int answer = m_pDialog->Run(style, distances);
    m_bDialogOpen = 0;
    // Run edits the list in place. It is indexed by size below, so a list of another length is
    // ignored just like a cancelled dialog.
    if (answer == 1 && static_cast<int>(distances.size()) == sizes) {
        SaveUndo();
        const int b = style->GetBaseSizeIndex();
        CGDPPoint *r1 = m_First.m_pPoint, *r2 = m_Second.m_pPoint;
        // The base size goes first because the loop needs its new position pb to know which
        // direction the neighbour's segment should keep.
        const CPoint pb = AtDistance(r1->GetPos(b), r2->GetPos(b), point->GetPos(b), distances[static_cast<std::size_t>(b)]);
        point->SetPos(b, pb.x, pb.y);
        const CGDPPoint* n = Neighbour(m_pDialog->ParallelMode());
        for (int v = 0; v < sizes; ++v) {
            if (v == b) continue;
            const CPoint r1v = r1->GetPos(v), r2v = r2->GetPos(v);
            const CPoint pv = AtDistance(r1v, r2v, point->GetPos(v), distances[static_cast<std::size_t>(v)]);
            point->SetPos(v, pv.x, pv.y);
            if (!n) continue;
            // The reference line moved through the new point; the neighbour's
            // segment keeps its base-size direction where the two meet.
            const CSize shift(pv.x - r1v.x, pv.y - r1v.y);
            const CPoint s1 = r1v + shift, s2 = r2v + shift;
            const CPoint nv = n->GetPos(v), nb = n->GetPos(b);
            // The neighbour in this size plus the base segment. With nb = (0, 0), pb = (100, 50)
            // and nv = (10, 0), z is (110, 50). If the reference runs along x and pv lies at y =
            // 60, the lines meet at (130, 60): still 60 from the reference, but with the base
            // slope.
            const CPoint z(pb.x + nv.x - nb.x, pb.y + nv.y - nb.y);
            // Either line may shrink to a point, or the two may be parallel; there is then no
            // single crossing and the point keeps the position at the typed distance.
            if (s1 != s2 && nv != z && !AreParallel(s1, s2, nv, z)) {
                CPoint at = pv;
                IntersectLinesRef(s1, s2, nv, z, at);
                point->SetPos(v, at.x, at.y);
            }
        }
        CSelItem item;
        FillItem(pick, &item);
        item.m_nSize = b;
        UpdatePickedElement(item);
    }
    // Also reached after a cancelled dialog; every write to the style lies inside the block above,
    // so cancelling changes nothing.
    Reset();
    CTKSTool::Finish();
    Redraw();
}

// ---- previews.

CPoint CTDistancePoint::PiecePointOf(CPoint screen) const {
    return m_pPiece ? m_pPiece->ScreenToPattern(screen.x, screen.y) : screen;
}

void CTDistancePoint::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool picked = pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE;
    if (m_nStep == 0 || picked) CTKSTool::Draw(dc);
    if (!m_pPiece || m_nStep == 0) return;
    const float width = g_LineThickness + 1.0f;
    // With nothing picked, the mouse stands in for the third point. It arrives in screen
    // coordinates and must be converted, because everything drawn below is in the piece's own
    // frame.
    const CPoint c = picked ? pick.m_pt : PiecePointOf(m_ptMouse);
    const CPoint r1 = BasePos(m_First.m_pPoint);
    if (m_nStep == 1) {
        DrawPointList(m_pPiece, dc, CPointList{r1, c}, 2, width, g_MarkColor1);
        if (!DrawOwnPointMark(dc, GetStyle(), m_pPiece, m_First.m_pCtrlPoint, m_First.m_pNode, StyleBaseSize(),
                              g_MarkColor1))
            DrawPointMark(m_pPiece, dc, r1.x, r1.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return;
    }
    const CPoint r2 = BasePos(m_Second.m_pPoint);
    CPoint f;
    FootOnLinePts(r1, r2, c, f);
    // The foot may fall outside the two reference points, and the drawn line is then lengthened to
    // reach it. With r1 = (0, 0), r2 = (100, 0) and c = (150, 40), f is (150, 0) and t is 1.5, so
    // the line runs from r1 to f.
    const double t = SegmentParameter(f, r1, r2);
    const CPointList reference = t > 1.0 ? CPointList{r1, f} : t < 0.0 ? CPointList{f, r2} : CPointList{r1, r2};
    DrawPointList(m_pPiece, dc, reference, 0, width, g_MarkColor1);
    DrawPointList(m_pPiece, dc, CPointList{c, f}, 0, width, g_MarkColor1);
    if (m_bDialogOpen && m_pDialog) {
        const int mode = m_pDialog->ParallelMode();
        // The mode is read anew at each redraw, so the marked neighbour follows the choice in the
        // open dialog; no neighbour means no mark.
        if (const CGDPPoint* n = Neighbour(mode)) {
            const CPoint at = BasePos(n);
            const bool previous = mode == ISlopeDistanceDialog::PARALLEL_PREVIOUS;
            DrawOwnPointMark(dc, GetStyle(), m_pPiece, previous ? m_pPrevCtrl : m_pNextCtrl,
                             previous ? m_pPrevNode : m_pNextNode, StyleBaseSize(), g_MarkColor2);
            DrawPointList(m_pPiece, dc, CPointList{c, at}, 2, width, g_MarkColor2);
        }
    }
}
