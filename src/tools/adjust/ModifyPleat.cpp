// The pleat sub-tool: collecting pleats, the dialog, and the re-spacing and
// spreading of their points.
#include "tools/adjust/ModifyPleat.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDartPleat.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "tooldialogs/PleatAttr.h"
#include "tooldialogs/PleatDlg.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The sub kind that shows as a box pleat in the dialog; any other sub kind is offered as a knife
// pleat. ApplyTo also tests it, since a box pleat gets no fold side.
constexpr int kPleatSubKindBox = 2;

// Without a style the count is 0, so the loops over sizes do nothing and the arrays come out
// empty.
int PleatSizeCount() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetSizeCount() : 0;
}

// Takes out each occurrence of the item and keeps the order of the rest. An item that is not
// listed, or a null one, changes nothing.
template <class T>
void RemoveFrom(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The point at half the width from the centre, at right angles to the pleat
// on each side of it (the pleat runs from the centre towards `along`), put so
// that the first end stays on the side of q: the segment from the first to q
// does not cross the pleat's line from `along` to `lineEnd`.
void OpenAtRightAngles(CPoint centre, CPoint along, double distance, CPoint q, CPoint lineA, CPoint lineB,
                       CPoint* first, CPoint* second) {
    // The two calls differ only in the sign of the sine, 1 and -1 with cosine 0, so they give the
    // two quarter turns about the centre. Only the direction of the turned point matters, as
    // PointTowards then sets the distance. With the centre at (0,0), `along` at (100,0) and
    // distance 10, the two results are (0,10) and (0,-10), in one order or the other.
    int rx = 0, ry = 0;
    RotatePoint(along.x, along.y, centre.x, centre.y, 1.0, 0.0, rx, ry);
    const CPoint x = PointTowards(centre, CPoint(rx, ry), distance);
    RotatePoint(along.x, along.y, centre.x, centre.y, -1.0, 0.0, rx, ry);
    const CPoint y = PointTowards(centre, CPoint(rx, ry), distance);
    CPoint hit;
    const bool xCrosses = IntersectLine2PSegmentPt(lineA, lineB, x, q, hit) == 1;
    const bool yCrosses = IntersectLine2PSegmentPt(lineA, lineB, y, q, hit) == 1;
    // The ends change places only when the answer is clear: x lies across the line from q and y
    // does not. If both segments cross, or neither does, x stays the first end.
    const bool swap = xCrosses && !yCrosses;
    *first = swap ? y : x;
    *second = swap ? x : y;
}

CPoint Mid(CPoint a, CPoint b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// True when some value differs from 0. An empty array gives false, so a tool without loaded widths
// counts as having no geometry to change.
bool Any(const std::vector<int>& v) {
    return std::any_of(v.begin(), v.end(), [](int x) { return x != 0; });
}

}  // namespace

// During construction the virtual call runs this class's own Reset. The delete in it is harmless
// here because m_pAttr starts as null.
CTModifyPleat::CTModifyPleat() { Reset(); }

// The attributes are the one object this tool owns. The pleats, the piece, the curve and the
// points belong to the model and are only pointed at.
CTModifyPleat::~CTModifyPleat() { delete m_pAttr; }

void CTModifyPleat::Reset() {
    CTKSTool::Reset();
    for (std::vector<int>* v : {&m_Widths1, &m_Widths2, &m_Depths, &m_OldWidths1, &m_OldWidths2, &m_OldDepths})
        v->clear();
    m_Side1.clear();
    m_Side2.clear();
    m_OtherPleats.clear();
    m_SideRegion.RemoveAll();
    delete m_pAttr;
    // Set to null straight after the delete, because Reset runs again after an edit and the
    // destructor deletes the same pointer.
    m_pAttr = nullptr;
    m_pPleat = nullptr;
    m_pPiece = nullptr;
    m_pCurve = nullptr;
}

// Runs before the base class handles a mouse move, so the pick made there is already limited to
// pleats in the drafting and piece areas.
void CTModifyPleat::SetPickFilter() {
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = 1025;
    m_PickState.m_nPieceKinds = PK_PLEAT;
}

int CTModifyPleat::OnMouseMove(UINT flags, CPoint pt) {
    SetPickFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    if (m_bBoxPick) m_ptBoxEnd = pt;
    RedrawToolGraphics();
    return result;
}

// The first pleat taken also fixes the piece that later ones must belong to. Null and anything
// that is not a pleat fail the cast and return 0, so callers may pass whatever they caught.
int CTModifyPleat::TakePleat(CGPPrimitive* primitive) {
    auto* pleat = dynamic_cast<CGPleat*>(primitive);
    if (!pleat) return 0;
    if (!m_pPleat) {
        m_pPleat = pleat;
        m_pPiece = pleat->GetPattern();
        return 1;
    }
    // A pleat of another piece is not taken.
    if (pleat == m_pPleat || pleat->GetPattern() != m_pPiece) return 0;
    // A pleat listed twice would go through ApplyTo twice in Finish, and its points would be moved
    // a second time from places already changed.
    if (std::find(m_OtherPleats.begin(), m_OtherPleats.end(), pleat) != m_OtherPleats.end()) return 0;
    m_OtherPleats.push_back(pleat);
    return 1;
}

// The pleats are taken before the release is handled, because OnLButtonUp answers 1 or 0 by
// whether a pleat is held. With no window open in this tool, that call only runs the mouse move at
// pt and returns.
void CTModifyPleat::TakeSelection(const std::vector<CGDPPrimitive*>&, const std::vector<CGPPrimitive*>& primitives,
                                  const std::vector<int>&, UINT flags, CPoint pt) {
    for (CGPPrimitive* primitive : primitives) TakePleat(primitive);
    OnLButtonUp(flags, pt);
}

int CTModifyPleat::OnLButtonDown(UINT, CPoint pt) {
    if (m_nStep != 0) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    // A press on an empty spot opens a window with both corners at the cursor. OnMouseMove then
    // drags the second corner until the release collects what was caught.
    if (pick.m_nKind == PICK_FREE) {
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        RedrawToolGraphics();
        return 1;
    }
    int result = 0;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_PLEAT) {
        // Read before TakePleat, which fills m_pPleat; afterwards the first pleat could not be
        // told from a further one.
        const bool first = m_pPleat == nullptr;
        TakePleat(pick.m_pHost);
        // The first pleat is held here; a further one is listed and the
        // owner goes on with the press.
        result = first ? 1 : 0;
    }
    RedrawToolGraphics();
    return result;
}

// The mouse move comes first so that the pick and the window match the release point. Without an
// open window the result only tells whether a pleat is held.
int CTModifyPleat::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return m_pPleat ? 1 : 0;
    m_ptBoxEnd = pt;
    BoxPickPieceElements();
    // Copied before ClearBoxPick, so the loop below does not depend on what the clearing leaves in
    // m_BoxPrimitives. The pleats are taken in the order of this list, so the first accepted one
    // becomes the held pleat if none was held.
    const std::vector<CGPPrimitive*> caught = m_BoxPrimitives;
    ClearBoxPick();
    int taken = 0;
    for (CGPPrimitive* primitive : caught)
        if (primitive && primitive->GetKind() == PK_PLEAT) taken |= TakePleat(primitive);
    RedrawToolGraphics();
    return taken;
}

int CTModifyPleat::RunPleatDialog(CPleatDlg& dlg) { return static_cast<int>(dlg.DoModal()); }

// Needs a held pleat. The arrays get one entry per size, starting at 0, and a width stays 0 when
// one of its two end points is missing. The widths are plain distances between the paired points:
// (0,0) and (30,40) give 50.
void CTModifyPleat::LoadValues() {
    const int sizes = PleatSizeCount();
    CPleatParams params;
    m_pPleat->GetParams(&params);
    m_Widths1.assign(static_cast<std::size_t>(sizes), 0);
    m_Widths2 = m_Widths1;
    m_Depths = m_Widths1;
    const bool inPlace = m_pPleat->GetParam() != 0;
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (params.lineStart1 && params.lineStart2)
            m_Widths1[i] = PointDistance(params.lineStart1->GetPos(s), params.lineStart2->GetPos(s));
        if (params.lineEnd1 && params.lineEnd2)
            m_Widths2[i] = PointDistance(params.lineEnd1->GetPos(s), params.lineEnd2->GetPos(s));
        // An in-place pleat has its depth measured along its own line in the size at hand, while a
        // spread pleat reports its length itself.
        if (inPlace) {
            CPointList line;
            if (params.pleatLine) params.pleatLine->BuildSizePolyline(s, &line);
            m_Depths[i] = PolylineLength(line);
        } else {
            m_Depths[i] = m_pPleat->GetPleatLength(s);
        }
    }
}

// Loads the values, shows the dialog and, on OK, hands the typed values to Finish. With nothing
// held, a right press directly on a pleat takes that pleat first, so a single pleat needs no left
// click; elsewhere the press is left unhandled.
int CTModifyPleat::OnRButtonDown(UINT, CPoint) {
    if (!m_pPleat) {
        const CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_PLEAT)
            TakePleat(pick.m_pHost);
        if (!m_pPleat) return 0;
    }
    LoadValues();
    CPleatParams params;
    m_pPleat->GetParams(&params);
    CPleatDlg dlg;
    dlg.m_bNewPleat = 0;
    // A spread pleat's depth is its one length (or one per size through
    // "各码不同"); a pleat adjusted in place shows no length.
    dlg.m_bSingleLength = m_pPleat->GetParam() == 0 ? 1 : 0;
    dlg.m_bLengthColumn = 0;
    dlg.m_upper = m_Widths1;
    dlg.m_lower = m_Widths2;
    dlg.m_lengths = m_Depths;
    dlg.m_nType = m_pPleat->GetSubKind() == kPleatSubKindBox ? CPleatAttr::kBox : CPleatAttr::kKnife;
    dlg.m_bFoldOver = params.foldToOtherSide;
    dlg.m_nEffect = params.hidden ? CPleatAttr::kHidden : CPleatAttr::kVisible;
    m_pPleat->GetNotches(&dlg.m_nNotchCommand, &dlg.m_nNotchType, &dlg.m_nNotchDepth, &dlg.m_nNotchWidth);
    m_pPleat->GetLineAttributes(&dlg.m_nSlashSpacing, &dlg.m_nSlashCount, &dlg.m_nSlashStart);
    // Kept from before the dialog, because spreading works from the change between old and new
    // widths and not from the new width alone.
    m_OldWidths1 = m_Widths1;
    m_OldWidths2 = m_Widths2;
    m_OldDepths = m_Depths;
    // Any answer but OK leaves before SaveUndo, so a cancelled dialog adds no undo entry and
    // changes no pleat.
    if (RunPleatDialog(dlg) != IDOK) {
        Reset();
        Redraw();
        return 1;
    }
    // Saved before the first point moves and only once, so one undo step takes back the held pleat
    // and the others together.
    SaveUndo();
    delete m_pAttr;
    // The tool takes over the new attribute object and frees it in Finish or Reset; the one before
    // it is deleted first.
    m_pAttr = dlg.NewAttr();
    m_Widths1 = dlg.m_upper;
    m_Widths2 = dlg.m_lower;
    // For an in-place pleat the dialog shows no length, so the loaded depths are kept.
    if (m_pPleat->GetParam() == 0) m_Depths = dlg.m_lengths;
    Finish();
    return 1;
}

// Sorts the points of the piece into two sides for ApplyTo to move. The caller must have checked
// that the four line points exist, as they are used here without a test. The sides are decided
// once in the base size and then serve for the other sizes too.
void CTModifyPleat::ClassifySides(CGPleat* pleat, const CPleatParams& params) {
    m_Side1.clear();
    m_Side2.clear();
    m_SideRegion.RemoveAll();
    CGPattern* piece = pleat->GetPattern();
    const int base = StyleBaseSize();
    CGPPrimitive* first = nullptr;
    // Without a border there is nothing to divide. Both lists stay empty, and ApplyTo then moves
    // only the pleat's own four points.
    if (!piece || !piece->FindInSize(base, PK_BORDER, &first) || !first) return;
    auto* border = dynamic_cast<CGPCurve*>(first);
    if (!border) return;
    CPointList outline;
    border->GetPolyline(base, &outline);
    const CPoint p4 = params.lineEnd2->GetPos(base), p3 = params.lineStart2->GetPos(base);
    // The outline is cut between the ends of the pleat's second leg, and the closed part becomes
    // the region. Points found in it go to side 1, which follows the first leg; the rest go to
    // side 2.
    ExtractClosedPartCCW(StyleUnitsPerMM(), outline, p4.x, p4.y, p3.x, p3.y, m_SideRegion);
    // Each point is listed once per side; the sets keep the look-up short on large pieces.
    std::unordered_set<const CGDPPoint*> listed1, listed2;
    auto addTo = [&](bool first, CGDPPoint* p) {
        if ((first ? listed1 : listed2).insert(p).second) (first ? m_Side1 : m_Side2).push_back(p);
    };
    // The region cleaned and closed once, as the point-in-polygon test does
    // for every call: a large piece asks it for thousands of points.
    CPointList region(m_SideRegion);
    RemoveDuplicatePointsOpen(region);
    RemoveCollinearPoints(region);
    // The ring is closed by repeating its head: A, B, C becomes A, B, C, A. Four entries are
    // therefore the least that encloses an area. With fewer, the polygon stays empty and isSide1
    // answers false, which puts the points on side 2.
    if (region.GetCount() >= 3 && !(region.GetTail() == region.GetHead())) region.AddTail(region.GetHead());
    const std::vector<CPoint> polygon = region.GetCount() >= 4 ? PointListToVector(region) : std::vector<CPoint>{};
    auto isSide1 = [&](const CGDPPoint* p) {
        return !polygon.empty() &&
               PointInPolygonArray(p->GetPos(base), polygon.data(), static_cast<int>(polygon.size())) >= 0;
    };
    auto addPoint = [&](CGDPPoint* p) {
        if (p) addTo(isSide1(p), p);
    };
    // A line's nodes all go with its second node.
    auto addLine = [&](CGDPLine* line) {
        if (!line || line->GetNodeCount() == 0) return;
        POSITION pos = line->GetFirstNodePosition();
        CGDCtrlPoint* firstNode = line->GetNextNode(pos);
        // A line with a single node has no second one, so its first node decides. The one verdict
        // covers the whole line, which keeps it in one piece even when it reaches across the edge
        // of the region.
        CGDCtrlPoint* second = pos ? line->GetNodeAt(pos) : firstNode;
        if (!second || !second->m_pPoint) return;
        const bool first = isSide1(second->m_pPoint);
        for (POSITION p = line->GetFirstNodePosition(); p;)
            if (CGDCtrlPoint* node = line->GetNextNode(p); node && node->m_pPoint) addTo(first, node->m_pPoint);
    };
    for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
        CGPPrimitive* primitive = piece->GetPrimitiveAt(i);
        // The pleat being changed is left out because ApplyTo sets its points directly.
        if (!primitive || primitive == pleat) continue;
        if (auto* other = dynamic_cast<CGPleat*>(primitive)) {
            // Spread pleats follow their borders; in-place ones move their far
            // points and their line.
            if (other->GetParam() == 0) continue;
            CPleatParams op;
            other->GetParams(&op);
            addPoint(op.lineEnd1);
            addPoint(op.lineEnd2);
            addLine(op.pleatLine);
        } else {
            CGDPPrimitiveList elements;
            primitive->GetElements(&elements);
            for (CGDPPrimitive* element : elements) {
                if (auto* line = dynamic_cast<CGDPLine*>(element)) addLine(line);
                else addPoint(dynamic_cast<CGDPPoint*>(element));
            }
        }
        primitive->SetModified(-1);
    }
    // The pleat's own points also turn up in the border and other elements. ApplyTo sets them to
    // their new places before it moves the sides, so leaving them listed would overwrite those
    // places.
    for (CGDPPoint* p : {params.lineStart1, params.lineEnd1, params.lineStart2, params.lineEnd2}) {
        RemoveFrom(m_Side1, p);
        RemoveFrom(m_Side2, p);
    }
}

// Changes one pleat by the shared arrays: its points first, then its parameters, notches and line
// attributes. It leaves the pleat's first border in m_pCurve. The flag `other` marks the further
// pleats, whose borders are rebuilt here; the held pleat's border is left to Finish.
void CTModifyPleat::ApplyTo(CGPleat* pleat, bool other) {
    CPleatParams params;
    pleat->GetParams(&params);
    m_pCurve = params.firstBorder;
    const bool geometry = Any(m_Widths1) || Any(m_Widths2);
    CGDPPoint* p[4] = {params.lineStart1, params.lineEnd1, params.lineStart2, params.lineEnd2};
    const bool complete = p[0] && p[1] && p[2] && p[3] && m_pCurve;
    // The smallest of the three counts is the limit, so no index runs past either width array or
    // the style's sizes.
    const int sizes = std::min({PleatSizeCount(), static_cast<int>(m_Widths1.size()), static_cast<int>(m_Widths2.size())});
    // Q: the border point before P1's, on the first border.
    CGDPPoint* q = nullptr;
    if (complete)
        if (CGPCtrlPoint* own = m_pCurve->FindCtrlPointByPoint(p[0])) {
            CGPCtrlPoint* before = nullptr;
            if (m_pCurve->GetPrevCtrlPointWrapped(own, &before) && before) q = before->m_pPoint;
        }
    const bool inPlace = pleat->GetParam() != 0;
    // An in-place pleat keeps the midpoints of both ends and only re-spaces the points around
    // them. With midpoints (0,0) and (0,100) and a first width of 20, that end gets (-10,0) and
    // (10,0), with q deciding which is first. A width of 0 puts both points on the midpoint.
    if (geometry && complete && inPlace) {
        for (int s = 0; s < sizes; ++s) {
            const auto i = static_cast<std::size_t>(s);
            const CPoint m13 = Mid(p[0]->GetPos(s), p[2]->GetPos(s)), m24 = Mid(p[1]->GetPos(s), p[3]->GetPos(s));
            const CPoint qs = q ? q->GetPos(s) : m13;
            CPoint a = m13, b = m13, c = m24, d = m24;
            if (m_Widths1[i] != 0) OpenAtRightAngles(m13, m24, m_Widths1[i] / 2.0, qs, m13, m24, &a, &b);
            if (m_Widths2[i] != 0) OpenAtRightAngles(m24, m13, m_Widths2[i] / 2.0, qs, m13, m24, &c, &d);
            p[0]->SetPos(s, a.x, a.y);
            p[2]->SetPos(s, b.x, b.y);
            p[1]->SetPos(s, c.x, c.y);
            p[3]->SetPos(s, d.x, d.y);
        }
    } else if (geometry && complete) {
        // Has to run before the loop moves anything, since it reads the base-size positions of the
        // outline and of the points.
        ClassifySides(pleat, params);
        const int olds = std::min({sizes, static_cast<int>(m_OldWidths1.size()), static_cast<int>(m_OldWidths2.size())});
        for (int s = 0; s < olds; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // The four old places are read before any is written. Both ends and both side moves
            // are worked out from them, so the order of the writes below does not matter.
            const CPoint o1 = p[0]->GetPos(s), o2 = p[1]->GetPos(s), o3 = p[2]->GetPos(s), o4 = p[3]->GetPos(s);
            const CPoint qs = q ? q->GetPos(s) : o1;
            // One end: each of its points moves by half the change along the opening.
            auto end = [&](CPoint a, CPoint b, CPoint far, int w, int w0, CPoint* na, CPoint* nb) {
                // Half the change goes to each point. With a at 0, b at 20, old width 20 and new
                // width 30, h is 5; each point is set 25 away from the other's old place, at -5
                // and 25, which is 30 apart. For a new width of 0, h is -10, the first point lands
                // midway and the second copies it, so they coincide exactly.
                const int h = RoundClamp((w - w0) / 2.0);
                // A closed end has no opening direction to move along, so it is opened at right
                // angles to the line towards the middle of the other end.
                if (a == b && w != 0) {
                    OpenAtRightAngles(a, far, w0 + h, qs, far, a, na, nb);
                    return;
                }
                *na = PointTowards(b, a, w0 + h);
                *nb = w != 0 ? PointTowards(a, b, w0 + h) : *na;
            };
            CPoint n1, n2, n3, n4;
            end(o1, o3, Mid(o2, o4), m_Widths1[i], m_OldWidths1[i], &n1, &n3);
            end(o2, o4, Mid(o1, o3), m_Widths2[i], m_OldWidths2[i], &n2, &n4);
            p[0]->SetPos(s, n1.x, n1.y);
            p[1]->SetPos(s, n2.x, n2.y);
            p[2]->SetPos(s, n3.x, n3.y);
            p[3]->SetPos(s, n4.x, n4.y);
            // Each side moves rigidly with its leg.
            auto move = [&](const std::vector<CGDPPoint*>& side, CPoint from1, CPoint from2, CPoint to1, CPoint to2) {
                // When AngleCosSin finds no angle, the side is only shifted and not turned.
                double cosA = 1.0, sinA = 0.0;
                if (!AngleCosSin(from1, from2, to1, to2, cosA, sinA)) cosA = 1.0, sinA = 0.0;
                CPointList points, moved, turned;
                for (CGDPPoint* point : side) points.AddTail(point->GetPos(s));
                // The shift brings from1 onto to1, and the turn about to1 then swings the leg into
                // its new direction. If a leg (0,0) to (0,100) moves to (-5,0) to (-5,100), there
                // is no turn and a side point (-50,40) goes to (-55,40).
                OffsetPointList(points, to1.x - from1.x, to1.y - from1.y, moved);
                RotatePointList(moved, to1, sinA, cosA, turned);
                // The result is read in step with the side list, so the shift and the turn must
                // keep the count and order of the points.
                POSITION pos = turned.GetHeadPosition();
                for (CGDPPoint* point : side) {
                    const CPoint at = turned.GetNext(pos);
                    point->SetPos(s, at.x, at.y);
                }
            };
            move(m_Side1, o1, o2, n1, n2);
            move(m_Side2, o3, o4, n3, n4);
        }
        if (CGPattern* piece = pleat->GetPattern()) piece->MarkChanged(-1);
        // The depths are taken over only when their count matches the pleat's own list; otherwise
        // its lengths stay as read.
        if (m_Depths.size() == params.lengths.size()) params.lengths = m_Depths;
    }
    if (m_pAttr) {
        // The pleat keeps its kind: the dialog's type is not applied.
        params.foldToOtherSide = pleat->GetSubKind() == kPleatSubKindBox ? 0 : m_pAttr->m_bFoldOver;
        params.hidden = m_pAttr->m_nEffect == CPleatAttr::kHidden ? 1 : 0;
    }
    pleat->SetParams(params);
    if (m_pAttr) {
        pleat->SetNotches(m_pAttr->m_nNotchCommand, m_pAttr->m_nNotchType, m_pAttr->m_nNotchDepth,
                          m_pAttr->m_nNotchWidth);
        pleat->SetLineAttributes(m_pAttr->m_nSlashSpacing, m_pAttr->m_nSlashCount, m_pAttr->m_nSlashStart);
    }
    pleat->SetModified(-1);
    if (other && params.firstBorder) {
        params.firstBorder->Rebuild(StyleBaseSize());
        // A pleat may have the same border on both sides, and then it is rebuilt once.
        if (params.secondBorder && params.secondBorder != params.firstBorder)
            params.secondBorder->Rebuild(StyleBaseSize());
    }
}

void CTModifyPleat::Finish() {
    // With every width 0 no point moves and no curve is touched, but the
    // typed attributes are still written.
    const bool geometry = Any(m_Widths1) || Any(m_Widths2);
    // The border's seam-line copy follows the moved sides rather than being dropped.
    CSeamLineFollower seamLine;
    // Captured before ApplyTo, while the border still has its old shape. With no width set,
    // nothing is captured.
    if (m_pPleat && geometry) {
        CPleatParams params;
        m_pPleat->GetParams(&params);
        seamLine.Capture(params.firstBorder);
    }
    if (m_pPleat) {
        ApplyTo(m_pPleat, false);
        // ApplyTo overwrites m_pCurve for each pleat it handles. The held pleat's border is put
        // back afterwards, as it is the one the seam line was captured from.
        CGPCurve* curve = m_pCurve;
        for (CGPleat* other : m_OtherPleats) ApplyTo(other, true);
        m_pCurve = curve;
        if (m_pPiece) m_pPiece->MarkChanged(-1);
    }
    // The border gets its own control points set again now that they have moved, with the flag the
    // follower gives for it. Follow comes last, when the border has its new shape.
    if (geometry && m_pCurve) {
        CCtrlPointList points;
        m_pCurve->CopyCtrlPoints(&points);
        m_pCurve->SetCtrlPoints(points, seamLine.NotifyFlag(m_pCurve));
        seamLine.Follow();
    }
    delete m_pAttr;
    m_pAttr = nullptr;
    // Forgets the pleats, the piece and the arrays, so it has to come after everything above that
    // uses them.
    Reset();
    Redraw();
}

void CTModifyPleat::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTModifyPleat::UndoStep() {
    Cancel();
    return 1;
}

void CTModifyPleat::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    const int base = StyleBaseSize();
    // Null is skipped, so Draw also works before the first pleat is held. The pleat under the
    // cursor is highlighted as well, to show what a press would take.
    auto draw = [&](CGPPrimitive* primitive) {
        if (primitive) HighlightPrimitive(dc, primitive, base, false);
    };
    draw(m_pPleat);
    for (CGPleat* other : m_OtherPleats) draw(other);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_PLEAT) draw(pick.m_pHost);
}
