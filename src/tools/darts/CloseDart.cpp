/*
 * Closes a dart by turning a stretch of the piece's border about the dart's apex until one leg
 * meets the other, or builds a new V dart from three border points. Clicks advance m_nStep: the
 * fixed point, then a leg, then either the turning (2) or the tip of a new dart (3). Each mouse
 * move first rebuilds m_PickState, and the click that follows acts on the kind of pick it finds.
 * The turning changes the pattern directly, inside an undo entry opened beforehand, so leaving
 * through Reset rolls it back while Finish keeps it. A snapshot of the section in every size is
 * the starting position for each move.
 */
#include "tools/darts/CloseDart.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/Offsets.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dialog.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCursorCloseDart = 2790;
constexpr int kCursorSmooth = 850;
constexpr UINT kPromptFixedPoint = 40109;
constexpr UINT kPromptLeg = 40110;
constexpr UINT kPromptOtherLeg = 40111;
constexpr UINT kPromptTip = 40112;
// The width dialog's closing and skipping tolerance, in model units.
constexpr int kWidthTolerance = 10;

double Dist(CPoint a, CPoint b) { return ExactDistance(a, b); }

CPoint Midpoint(CPoint a, CPoint b) {
    CPoint m;
    ::Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// The legs and the apex (a tapered dart turns about its waist) of the two dart kinds the tool closes.
bool DartPoints(CGPPrimitive* dart, const CGPCurve* border, CGDPPoint** first, CGDPPoint** second, CGDPPoint** apex) {
    // Returns false for other primitives, for a dart on another border and for one with a point
    // missing. The outputs may already be written when it fails, so use them only after true.
    if (auto* v = dynamic_cast<CGVDart*>(dart)) {
        CVDartParams p;
        v->GetParams(&p);
        if (p.border != border) return false;
        *first = p.legStart;
        *second = p.legEnd;
        *apex = p.apex;
        return *first && *second && *apex;
    }
    if (auto* t = dynamic_cast<CGTaperedDart*>(dart)) {
        CTaperedDartParams p;
        t->GetParams(&p);
        if (p.border != border) return false;
        *first = p.mouthStart;
        *second = p.mouthEnd;
        *apex = p.waistPoint;
        return *first && *second && *apex;
    }
    return false;
}

// The position in this vector is the index that the border walks below count with, wrapping at its
// size.
std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* curve) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) out.push_back(curve->GetNextCtrlPoint(pos));
    return out;
}

int IndexOf(const std::vector<CGPCtrlPoint*>& list, const CGPCtrlPoint* point) {
    const auto it = std::find(list.begin(), list.end(), point);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

// The qualified call runs this class's own Reset, as virtual dispatch in a constructor would not
// reach a further derived one anyway.
CTCloseDart::CTCloseDart() { CTCloseDart::Reset(); }

void CTCloseDart::Reset() {
    if (m_bResetting) return;
    // An abandoned close takes its entry back: the sections, the leg types
    // and anything else the turning changed return with the bytes.
    if (m_bEntryOpen) {
        // Cleared before RollBack, so that a Reset reached from inside it could not roll back a
        // second time.
        m_bEntryOpen = 0;
        RollBack();
    }
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    m_pPiece = nullptr;
    m_pFixed = m_pLeg = m_pOtherLeg = nullptr;
    m_pApex = nullptr;
    m_nWorkSize = -1;
    m_pBorder = nullptr;
    m_pDart = nullptr;
    m_nLegType = 0;
    m_SectionPoints.clear();
    m_OpenSizes.clear();
    m_StartWidths.clear();
    m_SectionSnapshot.clear();
    CTKSTool::Reset();
}

// ---- keys.

int CTCloseDart::OnShiftDown() {
    // Cleared even on a repeated press, so the next OnShiftUp is reported. Only the first press of
    // a held key goes on and returns 1.
    m_bShiftReleased = 0;
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    // The smoothing tool takes over only before a fixed point is chosen; later the key is noted
    // and the work goes on.
    if (m_nStep == 0)
        if (CTKSTool* smooth = FindSubTool(kSmoothClass))
            if (g_ToolHost) g_ToolHost->HandOverTo(smooth, kCursorSmooth);
    return 1;
}

int CTCloseDart::OnShiftUp() {
    m_bShiftHeld = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

// ---- geometry of the work.

double CTCloseDart::Tolerance() const {
    // The pick radius converted by the view scale, so the reach in model units follows the zoom.
    // Without a style it is 0 and only an exact hit counts.
    const CGStyle* style = GetStyle();
    return style ? style->GetViewScale() * g_PickRadius : 0.0;
}

CPoint CTCloseDart::PosOf(const CGPCtrlPoint* point, int size) const {
    return point && point->m_pPoint ? point->m_pPoint->GetPos(size) : CPoint(0, 0);
}

// Finds the dart on the working border that has this point as a leg and reports the role it
// matched. That role matters beyond the lookup: it decides which way CollectSection and
// RemoveDartFromBorder walk round the border.
CGPPrimitive* CTCloseDart::FindDartOfLegPoint(const CGPCtrlPoint* leg, int* type) const {
    if (!leg || !leg->m_pPoint || !m_pPiece || !m_pBorder) return nullptr;
    // A point marked as a second leg is looked up as one first.
    const bool secondFirst = leg->m_nType == CPT_OPENING_SECOND;
    // Two passes, one for each role. For a point marked CPT_OPENING_SECOND pass 0 compares second
    // legs and pass 1 first legs; for any other type it is the reverse. This settles the case of a
    // point that ends one dart and begins another.
    for (const int pass : {0, 1}) {
        const bool asSecond = (pass == 0) == secondFirst;
        for (POSITION pos = m_pPiece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* item = m_pPiece->GetNextPrimitive(pos);
            CGDPPoint *first = nullptr, *second = nullptr, *apex = nullptr;
            if (!DartPoints(item, m_pBorder, &first, &second, &apex)) continue;
            if ((asSecond ? second : first) != leg->m_pPoint) continue;
            // A dart whose other leg is no point of the border cannot close onto it.
            if (!m_pBorder->FindCtrlPointByPoint(asSecond ? first : second)) continue;
            if (type) *type = asSecond ? CPT_OPENING_SECOND : CPT_OPENING_FIRST;
            return item;
        }
    }
    return nullptr;
}

// Writes the leg types for every dart on the border, not just the one being closed. It must run
// inside the open undo entry, or a cancelled close would leave the types changed. Where two darts
// share a point, the later write wins.
void CTCloseDart::MarkDartLegPoints() {
    if (!m_pPiece || !m_pBorder) return;
    for (POSITION pos = m_pPiece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = m_pPiece->GetNextPrimitive(pos);
        CGDPPoint *first = nullptr, *second = nullptr, *apex = nullptr;
        if (!DartPoints(item, m_pBorder, &first, &second, &apex)) continue;
        if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(first)) cp->m_nType = CPT_OPENING_FIRST;
        if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(second)) cp->m_nType = CPT_OPENING_SECOND;
    }
}

// Gathers the points that turn with the leg. The fixed point's own entry stays out, so the border
// hinges there. An empty result means that the fixed point or the leg is not on the border.
void CTCloseDart::CollectSection() {
    m_SectionPoints.clear();
    const std::vector<CGPCtrlPoint*> list = CtrlPointsOf(m_pBorder);
    const int n = static_cast<int>(list.size());
    const int f = IndexOf(list, m_pFixed), l = IndexOf(list, m_pLeg);
    if (n == 0 || f < 0 || l < 0) return;
    // A first leg: from after the fixed point on to the leg; a second leg:
    // from the leg on to before the fixed point; both round the list.
    const int from = m_nLegType == CPT_OPENING_FIRST ? (f + 1) % n : l;
    // With 10 points, the fixed point at 2 and the leg at 6, a first leg gives 3, 4, 5, 6 and a
    // second leg gives 6, 7, 8, 9, 0, 1.
    const int to = m_nLegType == CPT_OPENING_FIRST ? l : (f + n - 1) % n;
    for (int i = from, steps = 0; steps < n; i = (i + 1) % n, ++steps) {
        CGDPPoint* p = list[static_cast<std::size_t>(i)]->m_pPoint;
        // A point used by several control points is kept once, since MapSection would otherwise
        // write it more than once.
        if (p && std::find(m_SectionPoints.begin(), m_SectionPoints.end(), p) == m_SectionPoints.end())
            m_SectionPoints.push_back(p);
        if (i == to) break;
    }
}

// Working in the base size without g_MatchOneSize moves every size where the dart was open.
// Otherwise only the working size moves, and if the dart was not open there the list is empty and
// nothing turns.
std::vector<int> CTCloseDart::SizesConcerned() const {
    if (m_nWorkSize == StyleBaseSize() && !g_MatchOneSize) return m_OpenSizes;
    if (std::find(m_OpenSizes.begin(), m_OpenSizes.end(), m_nWorkSize) != m_OpenSizes.end()) return {m_nWorkSize};
    return {};
}

// Puts the section back to its position at the click on the leg. Every move starts from here, so
// turns replace one another instead of adding up and rounding does not build up over a long drag.
void CTCloseDart::RestoreSection(const std::vector<int>& sizes) {
    for (int s : sizes) {
        if (s < 0 || static_cast<std::size_t>(s) >= m_SectionSnapshot.size()) continue;
        const std::vector<CPoint>& kept = m_SectionSnapshot[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i < m_SectionPoints.size() && i < kept.size(); ++i)
            m_SectionPoints[i]->SetPos(s, kept[i].x, kept[i].y);
    }
}

namespace {

// The section's points in a size mapped about O so that R lands on T.
void MapSection(const std::vector<CGDPPoint*>& points, int size, CPoint o, CPoint r, CPoint t) {
    // All positions are read before the first is written. Input and output are matched by order.
    // With O at (0,0), R at (100,0) and T at (0,100), a point at (50,0) goes to (0,50).
    CPointList in, out;
    for (CGDPPoint* p : points) in.AddTail(p->GetPos(size));
    MapPolylineSimilar(o, r, t, in, out);
    std::size_t i = 0;
    for (POSITION pos = out.GetHeadPosition(); pos && i < points.size(); ++i) {
        const CPoint q = out.GetNext(pos);
        points[i]->SetPos(size, q.x, q.y);
    }
}

}  // namespace

void CTCloseDart::CloseDartOnto() {
    // This pick on a control point is what tells OnLButtonDown that the click closes the dart; a
    // free pick would open the width dialog instead.
    PickCtrlPoint(m_pOtherLeg);
    const std::vector<int> sizes = SizesConcerned();
    RestoreSection(sizes);
    for (int s : sizes) {
        // Each size uses its own apex and legs. The leg is read after RestoreSection, so the
        // mapping starts from the open dart and not from the last preview.
        MapSection(m_SectionPoints, s, m_pApex->GetPos(s), PosOf(m_pLeg, s), PosOf(m_pOtherLeg, s));
        if (sizes.size() == 1) m_pPiece->MarkChanged(s);
    }
    if (sizes.size() != 1) m_pPiece->MarkChanged(-1);
}

// Turns the section so that the leg points towards the cursor. Only the direction from the apex
// counts, not the cursor's distance. Returns 0 when no turn was made; the section then stands at
// its starting position, because it was restored first.
int CTCloseDart::TurnSectionToCursor(CPoint c) {
    const std::vector<int> sizes = SizesConcerned();
    RestoreSection(sizes);
    const int ws = m_nWorkSize;
    const CPoint o = m_pApex->GetPos(ws), r = PosOf(m_pLeg, ws), q = PosOf(m_pOtherLeg, ws);
    CPointList circle, crossings;
    // The path of the leg in the working size: a circle about the apex through the leg, drawn as a
    // polyline.
    CirclePolyline(o.x, o.y, r.x, r.y, circle, 0.05 * StyleUnitsPerMM());
    IntersectLine2PPolyline(o.x, o.y, c.x, c.y, circle, crossings);
    int result = 0;
    if (!crossings.IsEmpty()) {
        CPoint x = crossings.GetHead();
        // The line through apex and cursor can cross the circle on both sides of the apex. The
        // crossing nearest the leg's start is the smaller turn.
        for (POSITION pos = crossings.GetHeadPosition(); pos;) {
            const CPoint at = crossings.GetNext(pos);
            if (Dist(at, r) < Dist(x, r)) x = at;
        }
        // The foot of the crossing on the other leg's line gives a parameter below 0 when it lies
        // behind the apex, which is more than a quarter turn away from the other leg. Such a turn
        // is refused.
        CPoint foot;
        FootOnLinePts(o, q, x, foot);
        double cosA = 1.0, sinA = 0.0;
        // Turned only while the leg stays on its own side of the other leg: past
        // it the dart would open the other way round.
        if (SameSideOfLine(r.x, r.y, x.x, x.y, o.x, o.y, q.x, q.y) && SegmentParameter(foot, o, q) >= 0.0 &&
            AngleCosSin(o, r, o, x, cosA, sinA)) {
            // The angle is measured in the working size and applied to the other sizes about their
            // own apexes. If the leg turns by 10 degrees here, it turns by 10 degrees in each,
            // whatever their dart widths.
            for (int s : sizes) {
                const CPoint os = m_pApex->GetPos(s), rs = PosOf(m_pLeg, s);
                CPoint turned = rs;
                RotatePointInPlace(turned, os, sinA, cosA);
                MapSection(m_SectionPoints, s, os, rs, turned);
                m_pPiece->MarkChanged(s);
            }
            result = 1;
        }
    }
    // Leaves a free pick at the leg's new position, so a click now leads to the width dialog.
    PickFree(PosOf(m_pLeg, ws));
    return result;
}

// A size counts as closed when the legs meet within tol, or when their midpoint lies within tol of
// the apex, that is, when the dart is spread flat. Legs 100 apart with the apex halfway between
// them pass. Sizes without the dart are skipped.
bool CTCloseDart::IsClosedEverywhere(int tol) const {
    if (!m_pDart || !m_pPiece || !m_pApex) return false;
    for (int s = 0; s < m_pPiece->GetSizeListCount(); ++s) {
        if (!m_pPiece->IsInSize(s, m_pDart)) continue;
        const CPoint p = PosOf(m_pLeg, s), q = PosOf(m_pOtherLeg, s);
        if (Dist(p, q) > tol && Dist(Midpoint(p, q), m_pApex->GetPos(s)) > tol) return false;
    }
    return true;
}

// Deletes the dart and takes its leg and fold points out of the border, so the two closed sides
// join at the other leg. m_pDart and, after the cut, m_pLeg are null, so the callers go straight
// on to Finish.
void CTCloseDart::RemoveDartFromBorder() {
    if (!m_pDart || !m_pBorder || !m_pPiece) return;
    m_pPiece->DeletePrimitive(-1, m_pDart);
    m_pDart = nullptr;
    std::vector<CGPCtrlPoint*> list = CtrlPointsOf(m_pBorder);
    const int n = static_cast<int>(list.size());
    const int l = IndexOf(list, m_pLeg), o = IndexOf(list, m_pOtherLeg);
    // With 10 points, a first leg at 3 and the other at 7 drop 3, 4, 5 and 6. A second leg at 7
    // and the other at 3 drop 7, 6, 5 and 4. Adding n - 1 modulo n is a step back that never turns
    // negative.
    if (n > 0 && l >= 0 && o >= 0 && l != o) {
        // From the leg towards the other leg the way the dart opens, the other leg kept.
        const int step = m_nLegType == CPT_OPENING_FIRST ? 1 : n - 1;
        std::vector<bool> out(static_cast<std::size_t>(n), false);
        for (int i = l; i != o; i = (i + step) % n) out[static_cast<std::size_t>(i)] = true;
        CCtrlPointList kept;
        for (int i = 0; i < n; ++i)
            if (!out[static_cast<std::size_t>(i)]) kept.AddTail(list[static_cast<std::size_t>(i)]);
        // The leg has just been left out of the border's list, so the tool must not go on using
        // it.
        m_pLeg = nullptr;
        m_pOtherLeg->m_nType = CPT_CORNER;
        m_pBorder->SetCtrlPoints(kept, GetSeamLineFlag(m_pBorder) ? 1 : 0);
    }
    m_pBorder->SetModified(-1);
    m_pPiece->MarkChanged(-1);
}

// Builds a V dart on three different control points of one border. The legs may come in either
// order. Returns 0 before SaveUndo when the points do not fit, so a refused call adds no undo
// entry.
int CTCloseDart::CreateBorderVDart(CGPCtrlPoint* a, CGPCtrlPoint* b, CGPCtrlPoint* tip) {
    if (!a || !b || !tip || a == b || a == tip || b == tip || !a->m_pCurve || a->m_pCurve != b->m_pCurve ||
        a->m_pCurve != tip->m_pCurve)
        return 0;
    CGPCurve* border = a->m_pCurve;
    CGPattern* piece = border->GetPattern();
    if (!piece || !a->m_pPoint || !b->m_pPoint || !tip->m_pPoint) return 0;
    const std::vector<CGPCtrlPoint*> list = CtrlPointsOf(border);
    const int n = static_cast<int>(list.size());
    const int ia = IndexOf(list, a), ib = IndexOf(list, b), it = IndexOf(list, tip);
    if (ia < 0 || ib < 0 || it < 0) return 0;
    // The tip lies between the legs going forward from the first.
    if ((ib - ia + n) % n < (it - ia + n) % n) std::swap(a, b);
    // Looked up again because the swap may have changed which point is a.
    const int from = IndexOf(list, a);
    SaveUndo();
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    CGDCtrlPointList nodes;
    // Copies the border from the first leg to the tip, round the end of the list if need be. The
    // loop ends only at the tip, which was found in this list above.
    for (int i = from;; i = (i + 1) % n) {
        CGPCtrlPoint* cp = list[static_cast<std::size_t>(i)];
        auto* node = new CGDCtrlPoint();
        // The nodes refer to the border's own points and tangents, so the dart line and the border
        // share their geometry.
        node->m_pPoint = cp->m_pPoint;
        node->m_pStartTangent = cp->m_pStartTangent;
        node->m_pEndTangent = cp->m_pEndTangent;
        node->m_nType = NodeTypeOfCtrlPoint(cp->m_nType);
        nodes.AddTail(node);
        if (cp == tip) break;
    }
    nodes.GetHead()->m_nType = NODE_CORNER;
    nodes.GetTail()->m_nType = NODE_CORNER;
    nodes.GetHead()->m_nGrading = 1;
    nodes.GetTail()->m_nGrading = 1;
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* dart = new CGVDart(piece);
    dart->SetParams(CVDartParams{border, a->m_pPoint, b->m_pPoint, tip->m_pPoint, line,
                                 SettingToUnits(g_DartPunchTip, StyleUnitsPerMM())});
    piece->AddPrimitive(dart);
    // The dart joins only the sizes that contain its border.
    for (int s = 0; s < piece->GetSizeListCount(); ++s)
        if (piece->IsInSize(s, border)) piece->AddToSize(s, dart);
    dart->SetPunch(g_DrillCommand, SettingToUnits(g_DrillRadius, StyleUnitsPerMM()));
    dart->SetNotches(g_NotchCommand, g_NotchType, SettingToUnits(g_NotchDepth, StyleUnitsPerMM()),
                     SettingToUnits(g_NotchWidth, StyleUnitsPerMM()));
    a->m_nType = CPT_OPENING_FIRST;
    b->m_nType = CPT_OPENING_SECOND;
    border->SetModified(-1);
    piece->MarkChanged(-1);
    return 1;
}

// ---- picks.

CGPCtrlPoint* CTCloseDart::NearestCtrlPoint(CPoint at, const std::vector<const CGPCtrlPoint*>& skip) const {
    if (!m_pBorder) return nullptr;
    const double tol = Tolerance();
    CGPCtrlPoint* best = nullptr;
    // Starting at the tolerance makes it the limit of the search. A point exactly at the limit is
    // taken only while nothing else is found, and of two equally near points the first in border
    // order stays.
    double bestDistance = tol;
    for (CGPCtrlPoint* cp : CtrlPointsOf(m_pBorder)) {
        if (!cp->m_pPoint || std::find(skip.begin(), skip.end(), cp) != skip.end()) continue;
        const double d = Dist(PosOf(cp, m_nWorkSize), at);
        if (d < bestDistance || (!best && d <= tol)) {
            best = cp;
            bestDistance = d;
        }
    }
    return best;
}

void CTCloseDart::PickCtrlPoint(CGPCtrlPoint* point) {
    m_PickState.m_Pick.SetCtrlPoint(m_pPiece, m_nWorkSize, m_pBorder, point, nullptr);
}

void CTCloseDart::PickFree(CPoint at) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = m_pPiece;
    pick.m_nSize = m_nWorkSize;
    pick.m_pt = at;
}

// ---- the mouse.

int CTCloseDart::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCloseDart);
    m_ptMouse = pt;
    // The key state is taken again from the mouse flags, which corrects it if a key message went
    // to another window.
    m_bShiftHeld = (flags & MK_SHIFT) ? 1 : 0;
    m_bShiftReleased = m_bShiftHeld ? 0 : 1;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = m_nWorkSize;
    int hit = 0;
    // Only the first pick uses the general search of the base class. Later steps work on the
    // chosen border and write the pick themselves.
    if (m_nStep == 0) {
        state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER;
        state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
        state.m_pPieceFilter = nullptr;
        hit = CTKSTool::OnMouseMove(flags, pt);
    } else if (m_pPiece) {
        const CPoint c = m_pPiece->ScreenToPattern(pt.x, pt.y);
        switch (m_nStep) {
        case 1:
            PickCtrlPoint(NearestCtrlPoint(c, {m_pFixed}));
            break;
        case 2: {
            const CPoint q = PosOf(m_pOtherLeg, m_nWorkSize);
            // The side is judged from where the leg stood at the click, taken from the snapshot,
            // since earlier moves have already turned the leg itself.
            const std::size_t legAt = static_cast<std::size_t>(
                std::find(m_SectionPoints.begin(), m_SectionPoints.end(), m_pLeg->m_pPoint) - m_SectionPoints.begin());
            const std::vector<CPoint>& kept = m_SectionSnapshot[static_cast<std::size_t>(m_nWorkSize)];
            const CPoint start = legAt < kept.size() ? kept[legAt] : PosOf(m_pLeg, m_nWorkSize);
            const CPoint apex = m_pApex->GetPos(m_nWorkSize);
            if (Dist(c, q) < Tolerance()) {
                CloseDartOnto();
            } else if (SameSideOfLine(c.x, c.y, start.x, start.y, apex.x, apex.y, q.x, q.y)) {
                TurnSectionToCursor(c);
            } else {
                // Past the other leg: shown closed, not turned over.
                CloseDartOnto();
            }
            break;
        }
        case 3:
            // The legs cannot also serve as the tip. Away from any point the pick is free, so Draw
            // can run the preview to the cursor while a click does nothing.
            if (CGPCtrlPoint* cp = NearestCtrlPoint(c, {m_pLeg, m_pOtherLeg})) PickCtrlPoint(cp);
            else PickFree(c);
            break;
        default:
            break;
        }
        hit = state.m_Pick.m_nKind != PICK_NONE ? 1 : 0;
    }
    static constexpr UINT kPrompts[] = {kPromptFixedPoint, kPromptLeg, kPromptOtherLeg, kPromptTip};
    SetPrompt(kPrompts[std::clamp(m_nStep, 0, 3)]);
    // Step 2 moves the pattern itself and needs a full redraw; the other steps change only the
    // tool's own graphics.
    if (m_nStep == 2) Redraw();
    else RedrawToolGraphics();
    return hit;
}

int CTCloseDart::OnLButtonDown(UINT flags, CPoint pt) {
    // Brings the pick, and in step 2 the turned section, to the place of the click rather than
    // that of the last mouse move.
    OnMouseMove(flags, pt);
    // A copy, because the steps below may reset the tool and its pick state.
    const CPickInfo pick = m_PickState.m_Pick;
    CGPCtrlPoint* point = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pCtrlPoint : nullptr;
    switch (m_nStep) {
    case 0:
        if (!point || !point->m_pCurve || !pick.m_pPiece) break;
        m_pFixed = point;
        m_pPiece = pick.m_pPiece;
        // The element's own size goes first; a negative one falls back on the size of the pick.
        m_nWorkSize = pick.m_Elem.m_nSize >= 0 ? pick.m_Elem.m_nSize : pick.m_nSize;
        m_pBorder = point->m_pCurve;
        m_nStep = 1;
        break;
    case 1: {
        if (!point) break;
        m_pLeg = point;
        int type = 0;
        CGPPrimitive* dart = FindDartOfLegPoint(point, &type);
        if (!dart) {
            // An ordinary point, or a leg left without its dart: the start of a new dart.
            m_pOtherLeg = m_pFixed;
            m_nStep = 3;
            break;
        }
        CGDPPoint *first = nullptr, *second = nullptr, *apex = nullptr;
        DartPoints(dart, m_pBorder, &first, &second, &apex);
        m_pDart = dart;
        m_nLegType = type;
        m_pOtherLeg = m_pBorder->FindCtrlPointByPoint(type == CPT_OPENING_FIRST ? second : first);
        m_pApex = apex;
        const int sizes = m_pPiece->GetSizeListCount();
        const int u = StyleUnitsPerMM();
        m_StartWidths.assign(static_cast<std::size_t>(sizes), 0);
        m_OpenSizes.clear();
        // The dart is open in a size when its legs are more than 1 mm apart and their midpoint is
        // more than 1 mm from the apex. With 100 units to the millimetre, a width of 100 counts as
        // shut and 101 as open. Shut and flat sizes stay out of the turning.
        for (int s = 0; s < sizes; ++s) {
            const CPoint p = PosOf(m_pLeg, s), q = PosOf(m_pOtherLeg, s);
            const int width = static_cast<int>(std::lround(Dist(p, q)));
            m_StartWidths[static_cast<std::size_t>(s)] = width;
            if (m_pPiece->IsInSize(s, dart) && width > u && Dist(Midpoint(p, q), apex->GetPos(s)) > u)
                m_OpenSizes.push_back(s);
        }
        CollectSection();
        // Taken before anything moves and for every size, shut ones included, because
        // ApplyDartWidths looks up the kept leg by size.
        m_SectionSnapshot.assign(static_cast<std::size_t>(sizes), {});
        for (int s = 0; s < sizes; ++s)
            for (CGDPPoint* p : m_SectionPoints) m_SectionSnapshot[static_cast<std::size_t>(s)].push_back(p->GetPos(s));
        // The entry before the first change: the leg types are written inside it.
        SaveUndo();
        m_bEntryOpen = 1;
        MarkDartLegPoints();
        m_nStep = 2;
        break;
    }
    case 2:
        // A control point pick means the section is shown closed. A base-size close without
        // g_MatchOneSize has shut every open size, so the dart goes at once. A close in one size
        // keeps the dart until no size is open by more than 1 mm.
        if (point) {
            if (m_nWorkSize == StyleBaseSize() && !g_MatchOneSize) RemoveDartFromBorder();
            else if (IsClosedEverywhere(StyleUnitsPerMM())) RemoveDartFromBorder();
            Finish();
        } else {
            RunDartWidthDialog();
        }
        break;
    case 3:
        if (!point) break;
        CreateBorderVDart(m_pLeg, m_pOtherLeg, point);
        m_bEntryOpen = 0;  // the new dart stays
        Reset();
        break;
    default:
        break;
    }
    Redraw();
    return 1;
}

int CTCloseDart::OnRButtonDown(UINT flags, CPoint pt) {
    // Once work has begun the right click is swallowed, so the base class cannot act on a
    // half-closed dart.
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

// ---- the width dialog.

void CTCloseDart::RunDartWidthDialog() {
    const int sizes = m_pPiece ? m_pPiece->GetSizeListCount() : 0;
    CMergeDartsDlg dlg(this);
    // The old widths date from the click on the leg, the new ones are measured on the section as
    // it is turned now. Both are indexed by size.
    dlg.m_OldWidths = m_StartWidths;
    dlg.m_NewWidths.assign(static_cast<std::size_t>(sizes), 0);
    for (int s = 0; s < sizes; ++s)
        dlg.m_NewWidths[static_cast<std::size_t>(s)] =
            static_cast<int>(std::lround(Dist(PosOf(m_pLeg, s), PosOf(m_pOtherLeg, s))));
    dlg.m_Sizes = m_OpenSizes;
    // Leaving the dialog without OK goes through Reset, which rolls back the turning along with
    // any widths applied.
    if (dlg.DoModal() != IDOK) {
        Reset();
        return;
    }
    if (IsClosedEverywhere(kWidthTolerance)) RemoveDartFromBorder();
    Finish();
}

// Sets the dart to a given width in each size by moving the leg. Negative entries are turned
// positive in the caller's list as well. Sizes already within the tolerance of their width stay as
// they are.
void CTCloseDart::ApplyDartWidths(std::vector<int>& widths) {
    if (!m_pPiece || !m_pLeg || !m_pOtherLeg || !m_pApex) return;
    const int sizes = std::min(static_cast<int>(widths.size()), m_pPiece->GetSizeListCount());
    const std::size_t legAt = static_cast<std::size_t>(
        std::find(m_SectionPoints.begin(), m_SectionPoints.end(), m_pLeg->m_pPoint) - m_SectionPoints.begin());
    const auto keptLeg = [&](int s) {
        const std::vector<CPoint>& kept = m_SectionSnapshot[static_cast<std::size_t>(s)];
        return legAt < kept.size() ? kept[legAt] : PosOf(m_pLeg, s);
    };
    for (int s = 0; s < sizes; ++s) {
        int& width = widths[static_cast<std::size_t>(s)];
        width = std::abs(width);
        const CPoint p = PosOf(m_pLeg, s), q = PosOf(m_pOtherLeg, s), a = m_pApex->GetPos(s);
        if (std::abs(Dist(p, q) - width) < kWidthTolerance) continue;
        CPoint x = p;
        if (width >= kWidthTolerance) {
            // With the other leg on the apex, turning about the apex cannot change the width.
            if (Dist(a, q) < kWidthTolerance) continue;
            const bool open = std::find(m_OpenSizes.begin(), m_OpenSizes.end(), s) != m_OpenSizes.end();
            // A size where the dart was shut opens only beside sizes where it was open.
            if (!open && m_OpenSizes.empty()) continue;
            const CPoint p0 = keptLeg(s);
            // Two positions give the same width, one on each side of the other leg. The one
            // nearest the original leg keeps the dart on its side; a shut size takes its side from
            // the first open size.
            const CPoint near = open ? p0 : keptLeg(m_OpenSizes.front());
            CPoint x1, x2;
            // The leg's starting length is the radius, since closing may have given it the other
            // leg's length. With the apex at (0,0), the other leg at (1000,0), the kept leg at
            // (800,600) and width 1000, the candidates are (500,866) and (500,-866), and the first
            // is taken. If the circles do not meet, x stays at p and the size is left alone.
            if (IntersectCirclesPt(a.x, a.y, static_cast<int>(std::lround(Dist(a, p0))), q.x, q.y, width, x1, x2))
                x = Dist(x1, near) <= Dist(x2, near) ? x1 : x2;
        } else {
            x = q;
        }
        if (Dist(p, x) >= kWidthTolerance) {
            // Maps from the current position, not from the snapshot, so p must be the leg as it
            // stands now.
            MapSection(m_SectionPoints, s, a, p, x);
            m_pPiece->MarkChanged(s);
        }
    }
    PickFree(PosOf(m_pLeg, m_nWorkSize));
    Redraw();
}

// ---- ways out and the finish.

void CTCloseDart::Cancel() { UndoStep(); }

void CTCloseDart::Finish() {
    CTKSTool::Finish();
    // Must come before Reset, which would otherwise roll back the finished close.
    m_bEntryOpen = 0;
    Reset();
    Redraw();
}

int CTCloseDart::UndoStep() {
    // Reset takes the turning's entry back with every section point.
    Reset();
    // Replays the last mouse position, so the pick and the prompt fit the state after the reset
    // without waiting for a move.
    OnMouseMove(0, m_ptMouse);
    return 1;
}

int CTCloseDart::CanUndoStep() { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }

void CTCloseDart::Draw(CDC* dc) {
    const CGStyle* style = GetStyle();
    // In step 2 the turned border is itself the preview, so nothing is added to the base drawing.
    if (!style || !m_pPiece || m_nStep == 0 || m_nStep == 2) {
        CTKSTool::Draw(dc);
        return;
    }
    const CPlacement placement = m_pPiece->GetPlacement();
    const CViewTransform view = style->GetViewport();
    if (m_nStep == 1) {
        if (m_pFixed) m_pFixed->Draw(dc, m_nWorkSize, placement, g_MarkColor1, view);
        CTKSTool::Draw(dc);
        return;
    }
    for (const CGPCtrlPoint* cp : {m_pLeg, m_pOtherLeg})
        if (cp) cp->Draw(dc, m_nWorkSize, placement, g_MarkColor1, view);
    // Step 3 previews the new dart as two straight lines from the legs to the cursor or the picked
    // point, although the dart's line will follow the border.
    CPointList path;
    path.AddTail(PosOf(m_pLeg, m_nWorkSize));
    path.AddTail(m_PickState.m_Pick.m_pt);
    path.AddTail(PosOf(m_pOtherLeg, m_nWorkSize));
    DrawPointList(m_pPiece, dc, path, 0, ToolLineWidth(), g_MarkColor1);
    // The base class marks the pick only when it is a real control point, the one case in which a
    // click creates the dart.
    if (m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) CTKSTool::Draw(dc);
}
