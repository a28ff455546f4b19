// The flounce tool (see Flouncing.h).
#include "tools/pleats/Flouncing.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/LineFromPolyline.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/pleats/DesignPleat.h"
#include "geometry/Splines.h"
#include "tools/spread/SpreadBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace flounce {

constexpr double kPi = 3.14159265359;

double ExactLength(const CPointList& polyline) {
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    return length;
}

void Append(CPointList& to, const CPointList& from) {
    for (CPoint p : from) to.AddTail(p);
}

// The piece's points appended, its first dropped when the list already ends a piece.
void AppendKeys(CPointList& to, CPointList keys) {
    // Successive pieces share their joint, which must stand in the list once: {a, b, c} and {c, d,
    // e} become {a, b, c, d, e}. NodesFromArcKeys relies on this when it reads overlapping
    // triples. The points are not compared, so the caller must pass pieces that really join.
    if (!to.IsEmpty() && !keys.IsEmpty()) keys.RemoveHead();
    Append(to, keys);
}

CPointList Arc(CPoint a, CPoint b, CPoint c, int u) {
    CPointList arc;
    ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, arc, 0.05 * u);
    return arc;
}

// The key points of a polyline from the given ones: a spline's keys within
// 0.05/0.1 mm, else the polyline divided every `division` mm.
CPointList KeyPointsOf(const CPointList& polyline, CPointList keys, double divisionMM, int u) {
    if (polyline.GetCount() <= 2) return polyline;
    if (FitSplineKeyPointsEx(u, polyline, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) return keys;
    const double length = ExactLength(polyline);
    // Rounding down and adding one keeps each division shorter than the given distance: 50 mm
    // divided by 20 mm gives 3 parts of 16.7 mm. A polyline of 15 mm gives 1 part, so only its two
    // ends remain.
    const int n = static_cast<int>(std::floor(length / (divisionMM * u))) + 1;
    keys.RemoveAll();
    keys.AddTail(polyline.GetHead());
    for (int i = 1; i < n; ++i) {
        CPoint at = polyline.GetHead();
        PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), i * length / n, at);
        keys.AddTail(at);
    }
    keys.AddTail(polyline.GetTail());
    return keys;
}

CPointList HeadAndTail(const CPointList& polyline) {
    CPointList ends;
    // Needs a polyline that is not empty; the callers test for at least two points first.
    ends.AddTail(polyline.GetHead());
    ends.AddTail(polyline.GetTail());
    return ends;
}

// A node on the same design point as n, a corner ending a line.
CGDCtrlPoint* EndNodeOn(const CGDCtrlPoint* n) {
    auto* copy = new CGDCtrlPoint();
    copy->m_nType = NODE_CORNER;
    copy->m_nGrading = 1;
    // The new node refers to the same design point instead of a copy, so the closing line and the
    // edge stay joined when that point is moved later.
    copy->m_pPoint = n->m_pPoint;
    return copy;
}

CPointList BasePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    return polyline;
}

CPointList Reversed(const CPointList& polyline) {
    CPointList out;
    for (CPoint p : polyline) out.AddHead(p);
    return out;
}

// The line's polyline in the size, a closed one with its first point again.
CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (!line) return polyline;
    line->BuildSizePolyline(size, &polyline);
    // Repeating the first point makes the closing segment part of the polyline, so distances
    // measured against it cover the whole outline. Both ends are then the same point, and
    // NearerEnd has only one answer.
    if (line->IsClosed() && !polyline.IsEmpty() && polyline.GetHead() != polyline.GetTail())
        polyline.AddTail(polyline.GetHead());
    return polyline;
}

// The length of the given edge (mode 0 the inner, 1 the outer); with none
// the other length is 0 too and nothing is built.
double GivenLength(CFlounceLengthParams& p, int mode) {
    // The sign of the input is ignored: -300 counts as 300. Widening to long long first keeps the
    // lowest int value in range.
    const double h = static_cast<double>(std::llabs(mode == 0 ? p.nInnerLength : p.nOuterLength));
    if (h == 0) (mode == 0 ? p.nOuterLength : p.nInnerLength) = 0;
    return h;
}

}  // namespace flounce

// Virtual calls in a constructor do not reach a further derived class; the qualified name says
// openly that this class's own Reset runs.
CTFlouncing::CTFlouncing() { CTFlouncing::Reset(); }

void CTFlouncing::Reset() {
    // A call that arrives while a reset is already running returns at once, before it touches the
    // lists or the undo entry.
    if (m_bResetting) return;
    m_OperationElements.clear();
    m_UpperFoldLines.clear();
    m_LowerFoldLines.clear();
    m_Strips.clear();
    m_SpreadStrips.clear();
    for (CPointList* list : {&m_UpperChain, &m_LowerChain, &m_UpperSamples, &m_LowerSamples, &m_UpperCurve,
                             &m_LowerCurve, &m_RoundInnerKeys, &m_RoundOuterKeys, &m_RoundInner, &m_RoundOuter,
                             &m_SpiralInner, &m_SpiralOuter})
        list->RemoveAll();
    m_nSide = 0;
    m_pRoundDialog = nullptr;
    m_bBoxPick = 0;
    // The turned fold lines go back, with no redo entry.
    if (m_bEntryPushed) {
        // The flag goes down before the roll back, so a reset arriving in the meantime finds no
        // entry left and cannot take back an older one.
        m_bEntryPushed = 0;
        RollBack();
    }
    CTKSTool::Reset();
}

CPoint CTFlouncing::NearerEndToBand(CPoint start, CPoint end, const CPointList& polyline) const {
    const CGStyle* style = GetStyle();
    if (polyline.IsEmpty() || !style) return CPoint(0, 0);
    CPoint mid;
    Midpoint(start.x, start.y, end.x, end.y, mid);
    // The corners of the band are screen points, so their middle is converted to model coordinates
    // before it is compared with the polyline.
    return NearerEnd(style->ScreenToModel(mid), polyline);
}

CPoint CTFlouncing::NearerEnd(CPoint p, const CPointList& polyline) {
    if (polyline.IsEmpty()) return p;
    if (polyline.GetCount() == 1) return polyline.GetHead();
    // At equal distance the tail is taken. An empty polyline gives back P itself, a single point
    // gives that point.
    return PointDistance(p, polyline.GetHead()) < PointDistance(p, polyline.GetTail()) ? polyline.GetHead()
                                                                                       : polyline.GetTail();
}

int CTFlouncing::IndexOfLine(const CGDPLine* line, const std::vector<CLineRef>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].m_pLine == line) return static_cast<int>(i);
    return -1;
}

int CTFlouncing::PickCentre(UINT flags, CPoint pt, int detail) {
    // Sets the filters for the drafting area in the base size and lets the base class do the pick,
    // whose result stays in m_PickState. The element kinds are not set here, so a caller that
    // wants elements sets m_nElementKinds first, as PickLines does.
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    state.m_nDetailMask = detail;
    return CTKSTool::OnMouseMove(flags, pt);
}

int CTFlouncing::PickLines(UINT flags, CPoint pt) {
    m_PickState.m_nElementKinds = DP_LINE;
    return PickCentre(flags, pt, PD_ELEMENT);
}

int CTFlouncing::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kFlounceCursor);
    m_ptBoxEnd = pt;
    int found = 0;
    auto kind = [&] { return m_PickState.m_Pick.m_nKind; };
    switch (m_nStep) {
    case 0:
        // Once elements are picked or a band is open, the tool is on its way to a flounce between
        // fold lines, and points and lines count as elements. Before that, a point or crossing
        // under the cursor means the centre of a round flounce.
        if (m_bBoxPick || !m_OperationElements.empty()) {
            m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
            found = PickCentre(flags, pt, PD_ELEMENT);
        } else {
            // The tries run from the most to the least specific: point or crossing, then line,
            // then a free place. Each one overwrites the pick, so the kind is read again before
            // the next. A free place starts a band on the click.
            found = PickCentre(flags, pt, PD_POINT | PD_CROSSING);
            if (kind() != PICK_POINT && kind() != PICK_CROSSING) found = PickLines(flags, pt);
            if (kind() != PICK_ELEMENT && kind() != PICK_POINT && kind() != PICK_CROSSING)
                found = PickCentre(flags, pt, PD_FREE);
        }
        SetPrompt(kPromptFlounceStart);
        break;
    case 1:
    case 2:
        found = PickLines(flags, pt);
        SetPrompt(m_nStep == 1 ? kPromptFlounceUpper : kPromptFlounceLower);
        break;
    // Steps 3 and 4 belong to the open dialogs: nothing is picked, but the tool graphics are still
    // redrawn.
    default:
        break;
    }
    RedrawToolGraphics();
    return found;
}

void CTFlouncing::StartBand(CPoint pt) {
    if (m_bBoxPick) return;
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
}

int CTFlouncing::OnLButtonDown(UINT flags, CPoint pt) {
    // The pick is repeated at the clicked place, so that it matches the click and not the last
    // mouse move.
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    auto* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    const int base = StyleBaseSize();
    int result = 1;
    switch (m_nStep) {
    case 0:
        if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
            MakeRoundFlounce();
        } else if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) {
            // A second click on an element takes it out again.
            auto it = std::find(m_OperationElements.begin(), m_OperationElements.end(), pick.m_pElement);
            if (it != m_OperationElements.end()) m_OperationElements.erase(it);
            else m_OperationElements.push_back(pick.m_pElement);
        } else {
            StartBand(pt);
        }
        break;
    case 1:
    case 2: {
        if (!line) {
            StartBand(pt);
            break;
        }
        // An upper fold line is never a lower one too.
        if (m_nStep == 2 && IndexOfLine(line, m_UpperFoldLines) >= 0) {
            result = 0;
            break;
        }
        std::vector<CLineRef>& list = m_nStep == 1 ? m_UpperFoldLines : m_LowerFoldLines;
        // A click on a line already in this step's list removes it, and the tool stays in the
        // step.
        const int at = IndexOfLine(line, list);
        if (at >= 0) {
            list.erase(list.begin() + at);
            break;
        }
        CLineRef ref;
        ref.m_pLine = line;
        // The reference keeps a single point in its polyline here: the end of the line nearer the
        // click, taken as its fixed end. DrawFoldLines marks it.
        ref.m_Polyline.AddTail(NearerEnd(pick.m_pt, flounce::LinePolyline(line, base)));
        list.push_back(ref);
        // A clicked line completes its step at once: an upper line leads on to the lower ones, and
        // a lower line opens the dialog. Picking several lines for an edge is done with bands,
        // which do not change the step, followed by a right click or a last clicked line.
        if (m_nStep == 1) m_nStep = 2;
        else SpreadBetweenFoldLines();
        break;
    }
    default:
        result = 0;
        break;
    }
    Redraw();
    return result;
}

int CTFlouncing::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    // The last move is handled while the band is still open, and its corners and elements are
    // copied before both are cleared for the next band.
    OnMouseMove(flags, pt);
    const CPoint start = m_ptBoxStart, end = m_ptBoxEnd;
    const std::vector<CGDPPrimitive*> boxed = m_BoxElements;
    m_bBoxPick = 0;
    m_BoxElements.clear();
    CGStyle* style = GetStyle();
    const int base = StyleBaseSize();
    switch (m_nStep) {
    case 0:
        // A click that did not drag counts as a click on the place.
        if (boxed.empty() && PointDistance(start, end) < 20 && m_OperationElements.empty()) {
            PickCentre(flags, pt, PD_FREE | PD_POINT | PD_CROSSING);
            MakeRoundFlounce();
        } else {
            for (CGDPPrimitive* e : boxed)
                if (std::find(m_OperationElements.begin(), m_OperationElements.end(), e) == m_OperationElements.end())
                    m_OperationElements.push_back(e);
        }
        break;
    case 1:
    case 2: {
        if (!style) break;
        for (CGDPPrimitive* e : boxed) {
            auto* line = dynamic_cast<CGDPLine*>(e);
            // A band only adds: elements that are not lines and lines already in either list are
            // passed over, so a line cannot become an upper and a lower fold line at once.
            if (!line || IndexOfLine(line, m_UpperFoldLines) >= 0 || IndexOfLine(line, m_LowerFoldLines) >= 0) continue;
            CLineRef ref;
            ref.m_pLine = line;
            ref.m_Polyline.AddTail(NearerEndToBand(start, end, flounce::LinePolyline(line, base)));
            (m_nStep == 1 ? m_UpperFoldLines : m_LowerFoldLines).push_back(ref);
        }
        break;
    }
    default:
        break;
    }
    Redraw();
    return 1;
}

int CTFlouncing::OnRButtonDown(UINT flags, CPoint pt) {
    switch (m_nStep) {
    case 0:
        // A right click leads on only when the step has picks. In step 0 with nothing picked and
        // no open band it goes to the base class.
        if (!m_OperationElements.empty()) {
            m_BoxElements.clear();
            m_nStep = 1;
        } else if (!m_bBoxPick) {
            CTKSTool::OnRButtonDown(flags, pt);
        }
        break;
    case 1:
        if (!m_UpperFoldLines.empty()) {
            m_BoxElements.clear();
            m_nStep = 2;
        }
        break;
    case 2:
        if (!m_LowerFoldLines.empty()) SpreadBetweenFoldLines();
        break;
    default:
        break;
    }
    // The step may have changed, or the dialog may have come and gone, so the pick and the prompt
    // are brought up to date for the step now in force.
    OnMouseMove(flags, pt);
    return 1;
}

void CTFlouncing::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTFlouncing::Finish() {
    // Reset rolls back an entry still marked as pushed, so a caller that wants to keep its commit
    // clears m_bEntryPushed before it calls Finish.
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTFlouncing::UndoStep() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
    } else {
        // Going back from an empty step takes back the last pick of the one before.
        for (bool again = true; again;) {
            again = false;
            std::vector<CLineRef>* list = m_nStep == 1 ? &m_UpperFoldLines : m_nStep == 2 ? &m_LowerFoldLines : nullptr;
            if (list && list->empty()) {
                --m_nStep;
                again = true;
            } else if (list) {
                list->pop_back();
            } else if (m_nStep == 0) {
                if (m_OperationElements.empty()) Reset();
                else m_OperationElements.pop_back();
            }
        }
    }
    // m_ptBoxEnd holds the last cursor position even without a band, as OnMouseMove stores it on
    // each call.
    OnMouseMove(0, m_ptBoxEnd);
    return 1;
}

int CTFlouncing::CanUndoStep() { return m_nStep > 0 || m_bBoxPick || !m_OperationElements.empty() ? 1 : 0; }

void CTFlouncing::MakeRoundFlounce() {
    CFlounceLengthDlg dlg(this);
    // Step 4 stops picking in OnMouseMove and makes Draw show the round preview. The centre is
    // copied from the pick before the dialog opens.
    m_nStep = 4;
    SetPrompt(kIdlePromptId);
    m_ptCentre = m_PickState.m_Pick.m_pt;
    // The dialog lives on the stack, so the pointer is valid only while DoModal runs and is
    // cleared straight after it.
    m_pRoundDialog = &dlg;
    const int answer = dlg.DoModal();
    m_pRoundDialog = nullptr;
    if (answer == IDOK) {
        const bool makePiece = dlg.m_bMakePiece != 0;
        // What is written are the keys or polylines the last preview left in the members, so the
        // drafting gets what was on the screen. m_nRoundSpiral was set by that same preview.
        if (m_nRoundSpiral == 0) CommitRoundFlounce(m_RoundInnerKeys, m_RoundOuterKeys, makePiece);
        else if (m_nRoundSpiral == 1) CommitSpiralFlounce(m_SpiralInner, m_SpiralOuter, makePiece);
        Finish();
    } else {
        Reset();
    }
    Redraw();
}

// ---- the round flounce.

void CTFlouncing::PreviewRoundFlounce(CFlounceLengthParams& p) {
    // The parameters are taken by reference because the builders write the length of the other
    // edge back into them.
    m_nRoundSpiral = p.nSpiral;
    if (p.nSpiral == 0) BuildRoundSpiral1(p);
    else if (p.nSpiral == 1) BuildRoundSpiral2(p);
    Redraw();
}

void CTFlouncing::ArcKeyPoints(const CPointList& arc, CPointList& out) {
    out.RemoveAll();
    if (arc.IsEmpty()) return;
    CPoint middle = arc.GetHead();
    // The point half way along the arc takes the place of the old middle key, so that start,
    // middle and end describe the trimmed arc just as well as they did the full one.
    PointAtDistanceFromPos(arc, arc.GetHeadPosition(), flounce::ExactLength(arc) / 2.0, middle);
    out.AddTail(arc.GetHead());
    out.AddTail(middle);
    out.AddTail(arc.GetTail());
}

void CTFlouncing::TrimToLength(CPointList& inner, CPointList& outer, CPoint o, double length, int mode, int u) {
    // Mode 1 measures along the outer edge, otherwise along the inner. The given edge is cut at
    // the wanted length and the other one is then cut to match.
    CPointList& given = mode == 1 ? outer : inner;
    CPointList& other = mode == 1 ? inner : outer;
    if (given.GetCount() < 2) return;
    CPoint x = given.GetHead();
    PointAtDistanceFromPos(given, given.GetHeadPosition(), length, x);
    CPointList part;
    if (PolylineStartToPoint(u, given, x.x, x.y, part)) given = part;
    CPointList hits;
    // The ray from the centre through the cut point finds the matching place on the other edge, so
    // both end on one radius and the closing line runs straight across the band. Without a
    // crossing the other edge stays uncut.
    if (x == o || !IntersectRayPolyline(o.x, o.y, x.x, x.y, other, hits) || hits.IsEmpty()) return;
    int dist = 0;
    const CPoint y = NearestPointInList(x.x, x.y, hits, dist);
    part.RemoveAll();
    if (PolylineStartToPoint(u, other, y.x, y.y, part)) other = part;
}

void CTFlouncing::BuildRoundSpiral1(CFlounceLengthParams& p) {
    for (CPointList* list : {&m_RoundInnerKeys, &m_RoundOuterKeys, &m_RoundInner, &m_RoundOuter}) list->RemoveAll();
    const int u = StyleUnitsPerMM();
    const long long w = std::llabs(p.nWidth), d = std::llabs(p.nInnerDiameter);
    if (w == 0 || d == 0) return;
    const int mode = p.nLengthMode == 1 ? 1 : 0;
    int& other = mode == 0 ? p.nOuterLength : p.nInnerLength;
    double h = flounce::GivenLength(p, mode);
    if (h == 0) return;
    const CPoint c = m_ptCentre;
    CPoint m0, m1;
    // Two centres on one horizontal line serve the half circles in turn, half the band's width
    // apart. With C at 0, a diameter of 100 and a width of 40 they lie at -50 and -30.
    Midpoint(static_cast<int>(c.x - d), c.y, c.x, c.y, m0);
    Midpoint(static_cast<int>(c.x - d), c.y, static_cast<int>(c.x + w), c.y, m1);
    for (int k = 0; k < 2 * kMaxTurns; ++k) {
        // With diameter 100 and width 40 the inner radii are 50, 70, 90. The first half circle
        // runs from 0 to -100, the second from -100 to 40, the third from 40 to -140, so each
        // starts where the one before ended. The first outer one also runs from 40 to -140: the
        // third turn lies exactly against it.
        const int r = RoundClamp((static_cast<double>(d) + static_cast<double>(k) * static_cast<double>(w)) / 2.0);
        const int big = r + static_cast<int>(w);
        const CPoint o = k % 2 == 0 ? m0 : m1;
        const int s = k % 2 == 0 ? 1 : -1;
        // Even half circles run below the centre line from right to left, odd ones above from left to right.
        const CPoint ia(o.x + s * r, o.y), ib(o.x, o.y + s * r), ic(o.x - s * r, o.y);
        const CPoint oa(o.x + s * big, o.y), ob(o.x, o.y + s * big), oc(o.x - s * big, o.y);
        CPointList inner = flounce::Arc(ia, ib, ic, u), outer = flounce::Arc(oa, ob, oc, u);
        CPointList innerKeys{ia, ib, ic}, outerKeys{oa, ob, oc};
        const double len = flounce::ExactLength(mode == 0 ? inner : outer);
        // The run ends when the half circle comes within 1 mm of the length still wanted or goes
        // beyond it. It is cut only when it is 1 mm or more too long; a smaller surplus stays.
        const bool last = std::fabs(len - h) < u || len > h;
        if (len > h && std::fabs(len - h) >= u) {
            TrimToLength(inner, outer, o, h, mode, u);
            ArcKeyPoints(inner, innerKeys);
            ArcKeyPoints(outer, outerKeys);
        }
        // The keys are joined with each joint once, because they are read as triples later. The
        // polylines may hold a joint twice, which adds nothing to their length.
        flounce::AppendKeys(m_RoundInnerKeys, innerKeys);
        flounce::AppendKeys(m_RoundOuterKeys, outerKeys);
        flounce::Append(m_RoundInner, inner);
        flounce::Append(m_RoundOuter, outer);
        if (last) break;
        // h is the length still wanted, so each full half circle takes its own length off it.
        // After 2 * kMaxTurns half circles the flounce ends even if it is shorter than asked for.
        h -= RoundClamp(len);
    }
    other = mode == 0 ? PolylineLength(m_RoundOuter) : PolylineLength(m_RoundInner);
}

void CTFlouncing::BuildRoundSpiral2(CFlounceLengthParams& p) {
    m_SpiralInner.RemoveAll();
    m_SpiralOuter.RemoveAll();
    const int u = StyleUnitsPerMM();
    const double w = static_cast<double>(std::llabs(p.nWidth));
    if (w == 0) return;
    const int mode = p.nLengthMode == 1 ? 1 : 0;
    int& other = mode == 0 ? p.nOuterLength : p.nInnerLength;
    double h = flounce::GivenLength(p, mode);
    if (h == 0) return;
    const CPoint c = m_ptCentre;
    const long long firstAngle = p.nStartAngle;
    // One point for each degree, for at most kMaxTurns turns. The start angle also sets the first
    // radius: at 0 the inner edge starts in the centre, at 360 it starts one band width away from
    // it.
    for (long long a = firstAngle; a < firstAngle + 360LL * kMaxTurns; ++a) {
        // The radius grows by the width in each full turn, and the outer edge lies one width
        // further out. With a width of 36 the inner radius is 9 at 90 degrees and the outer 45;
        // one turn later, at 450 degrees, the inner is 45, so the turns touch without overlapping.
        const int d = RoundClamp(static_cast<double>(a) * w / 360.0);
        const int e = RoundClamp(d + w);
        CPoint in(RoundClamp(c.x + static_cast<double>(d)), c.y), out(RoundClamp(c.x + static_cast<double>(e)), c.y);
        const double angle = static_cast<double>(a) * flounce::kPi / 180.0;
        RotatePointInPlace(in, c, std::sin(angle), std::cos(angle));
        RotatePointInPlace(out, c, std::sin(angle), std::cos(angle));
        // The first angle only gives the starting points; from the second on there is a segment to
        // measure.
        if (m_SpiralInner.IsEmpty()) {
            m_SpiralInner.AddTail(in);
            m_SpiralOuter.AddTail(out);
            continue;
        }
        CPointList inner{m_SpiralInner.GetTail(), in}, outer{m_SpiralOuter.GetTail(), out};
        const double len = flounce::ExactLength(mode == 0 ? inner : outer);
        const bool close = std::fabs(len - h) < 0.1 * u;
        // Only the segment that passes the wanted length is cut, along the ray from the centre, so
        // both edges end at the same angle. A difference under 0.1 mm is left alone.
        if (!close && len > h) TrimToLength(inner, outer, c, h, mode, u);
        flounce::Append(m_SpiralInner, inner);
        flounce::Append(m_SpiralOuter, outer);
        if (close || len > h) break;
        h -= RoundClamp(len);
    }
    other = mode == 0 ? PolylineLength(m_SpiralOuter) : PolylineLength(m_SpiralInner);
}

// ---- the commits.

void CTFlouncing::KeyNodes(CPointList keys, CGDCtrlPointList& nodes) {
    // With fewer than two distinct points the node list stays empty, which CommitRound takes as
    // the sign to roll back.
    RemoveDuplicatePointsOpen(keys);
    CGStyle* style = GetStyle();
    if (!style || keys.GetCount() < 2) return;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    for (CPoint p : keys) nodes.AddTail(make.NewNode(p, NODE_CURVE));
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
}

void CTFlouncing::NodesFromArcKeys(const CPointList& keys, CGDCtrlPointList& nodes) {
    const int u = StyleUnitsPerMM();
    std::vector<CPoint> k;
    for (CPoint p : keys) k.push_back(p);
    CPointList all;
    // Neighbouring arcs share a key, so the index moves by two: five keys give the arcs (0, 1, 2)
    // and (2, 3, 4). The joint is then in the list twice and KeyNodes removes the repeat. Keys
    // left over without a full triple are ignored.
    for (std::size_t i = 0; i + 2 < k.size(); i += 2) {
        const CPointList arc = flounce::Arc(k[i], k[i + 1], k[i + 2], u);
        flounce::Append(all, flounce::KeyPointsOf(arc, CPointList{k[i], k[i + 1], k[i + 2]}, 20.0, u));
    }
    KeyNodes(all, nodes);
}

void CTFlouncing::NodesFromPolyline(const CPointList& polyline, CGDCtrlPointList& nodes) {
    if (polyline.GetCount() < 2) return;
    KeyNodes(flounce::KeyPointsOf(polyline, flounce::HeadAndTail(polyline), 20.0, StyleUnitsPerMM()), nodes);
}

void CTFlouncing::DropCloseNodes(CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    if (!style || nodes.GetCount() < 3) return;
    const int base = style->GetBaseSizeIndex();
    const double limit = 0.1 * style->GetUnitsPerMM();
    CGDCtrlPointList kept;
    // The first and the last node are set aside, so the ends of the edge do not move. Each inner
    // node is measured from the last one kept: at 0, 0.06 and 0.12 mm the second goes and the
    // third stays.
    kept.AddTail(nodes.RemoveHead());
    CGDCtrlPoint* last = nodes.RemoveTail();
    while (!nodes.IsEmpty()) {
        CGDCtrlPoint* n = nodes.RemoveHead();
        double exact = 0.0;
        PointDistanceEx(kept.GetTail()->m_pPoint->GetPos(base), n->m_pPoint->GetPos(base), exact);
        if (exact < limit) {
            // The point is deleted together with its node, so the nodes must be freshly made and
            // share their points with nothing else. That is why this runs before a line is made
            // from them.
            style->DeleteCtrlPoint(n->m_pPoint);
            delete n;
        } else {
            kept.AddTail(n);
        }
    }
    kept.AddTail(last);
    nodes.AddTail(kept);
}

CGDPLine* CTFlouncing::NewDraftLine(CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    // An empty node list gives no line, and MakeFlouncePiece accepts that as null and makes no
    // piece.
    if (!style || nodes.IsEmpty()) return nullptr;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    CGDPLine* line = make.NewLine(nodes, g_LineColor);
    make.DrawingSettings(line);
    line->Invalidate();
    return line;
}

bool CTFlouncing::CommitRoundFlounce(const CPointList& innerKeys, const CPointList& outerKeys, bool makePiece) {
    return CommitRound(innerKeys, outerKeys, true, makePiece);
}

bool CTFlouncing::CommitSpiralFlounce(const CPointList& inner, const CPointList& outer, bool makePiece) {
    return CommitRound(inner, outer, false, makePiece);
}

bool CTFlouncing::CommitRound(const CPointList& inner, const CPointList& outer, bool arcs, bool makePiece) {
    // Tested before SaveUndo, so a refusal here leaves no undo entry behind.
    if (!GetStyle() || inner.GetCount() <= 2 || outer.GetCount() <= 2) return false;
    SaveUndo();
    CGDCtrlPointList innerNodes, outerNodes;
    if (arcs) {
        NodesFromArcKeys(inner, innerNodes);
        NodesFromArcKeys(outer, outerNodes);
    } else {
        NodesFromPolyline(inner, innerNodes);
        NodesFromPolyline(outer, outerNodes);
    }
    if (innerNodes.IsEmpty() || outerNodes.IsEmpty()) {
        // Degenerate edges: what was made goes again with the entry.
        for (CGDCtrlPointList* list : {&innerNodes, &outerNodes})
            while (!list->IsEmpty()) delete list->RemoveHead();
        RollBack();
        return false;
    }
    // The closing nodes are read from the ends of the two lists while these still hold their
    // nodes, before the lists are handed over to NewDraftLine.
    CGDCtrlPointList startNodes{flounce::EndNodeOn(innerNodes.GetHead()), flounce::EndNodeOn(outerNodes.GetHead())};
    CGDCtrlPointList endNodes{flounce::EndNodeOn(innerNodes.GetTail()), flounce::EndNodeOn(outerNodes.GetTail())};
    CGDPLine* innerLine = NewDraftLine(innerNodes);
    CGDPLine* outerLine = NewDraftLine(outerNodes);
    CGDPLine* closeStart = NewDraftLine(startNodes);
    CGDPLine* closeEnd = NewDraftLine(endNodes);
    if (makePiece) MakeFlouncePiece(innerLine, outerLine, closeEnd, closeStart);
    return true;
}

CGPattern* CTFlouncing::MakeFlouncePiece(CGDPLine* first, CGDPLine* second, CGDPLine* closeEnd, CGDPLine* closeStart) {
    CGStyle* style = GetStyle();
    if (!style || !first || !second) return nullptr;
    const int base = style->GetBaseSizeIndex();
    // The second edge is reversed so that the border runs round: out along the first line and back
    // along the second.
    const CPointList a = flounce::BasePolyline(first, base), b = flounce::Reversed(flounce::BasePolyline(second, base));
    if (a.IsEmpty() || b.IsEmpty()) return nullptr;
    CContourParts parts;
    auto add = [&](CGDPLine* line, CPointList polyline) {
        if (polyline.GetCount() < 2) return;
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = std::move(polyline);
        parts.push_back(std::move(part));
    };
    // The border runs along the first line, across its end, back along the
    // second and across the start; a closing is straight without its line.
    auto closing = [&](CGDPLine* line, CPoint from, CPoint to) {
        if (from == to) return;
        const CPointList polyline = flounce::BasePolyline(line, base);
        // A closing line is used only when its ends meet the corners exactly, in either direction.
        // If it does not, or if there is none, a straight part with no line behind it closes the
        // border.
        if (!polyline.IsEmpty() && polyline.GetHead() == from && polyline.GetTail() == to) add(line, polyline);
        else if (!polyline.IsEmpty() && polyline.GetHead() == to && polyline.GetTail() == from) add(line, flounce::Reversed(polyline));
        else add(nullptr, CPointList{from, to});
    };
    add(first, a);
    // Far ends under 1 mm apart are one corner: the second line's end goes
    // when the parts are joined, so no sliver of an edge closes the gap.
    if (ExactDistance(a.GetTail(), b.GetHead()) >= style->GetUnitsPerMM()) closing(closeEnd, a.GetTail(), b.GetHead());
    add(second, b);
    closing(closeStart, b.GetTail(), a.GetHead());
    CPieceCut cut;
    CGPattern* piece = MakePieceFromContour(style, parts, cut);
    if (!piece) return nullptr;
    g_PatternSelection.SelectOnly(piece);
    g_PatternSelection.SyncListBox();
    return piece;
}

// ---- the flounce between fold lines.

namespace flounce {

// 1 when the cuts open to the other side: the first cut line that crosses an
// edge's chord inside it decides by the turn from the cut towards the edge's start.
int CutSide(const std::vector<CDesignPleatStrip>& strips, const CPointList& upper, const CPointList& lower) {
    for (const CDesignPleatStrip& strip : strips) {
        const CPoint a = strip.m_UpperEnd, b = strip.m_LowerEnd;
        if (a == b) continue;
        for (const CPointList* chain : {&upper, &lower}) {
            if (chain->GetCount() < 2) continue;
            const CPoint h = chain->GetHead(), t = chain->GetTail();
            if (a == h || a == t || h == t || AreParallel(a, b, h, t)) continue;
            CPoint x;
            IntersectLinesRef(a, b, h, t, x);
            // The crossing must lie strictly between the ends of the chord. A cut that meets only
            // its extension, or just touches an end, says nothing about the side, and the next
            // chain or strip is tried.
            const double along = SegmentParameter(x, h, t);
            if (along <= 0.0 || along >= 1.0) continue;
            double cosA = 1.0, sinA = 0.0;
            AngleCosSin(a, b, a, h, cosA, sinA);
            // The first usable crossing settles the side for the whole flounce. With none at all
            // the side is 0.
            return sinA < 0.0 ? 1 : 0;
        }
    }
    return 0;
}

// The point half way along the arc bridging a gap from r to q about the
// pivot D, when the arc can be made.
void AddGapSample(CPoint r, CPoint q, CPoint d, int u, CPointList& out) {
    CPoint mid;
    Midpoint(r.x, r.y, q.x, q.y, mid);
    double radius = 0.0;
    PointDistanceEx(d, r, radius);
    if (mid == d) return;
    // The arc passes through a point as far from the pivot as R is. With D (0,0), R (100,0) and Q
    // (0,100) the middle is (50,50) and the point on the arc about (71,71). Only the half-way
    // point is added, as the spline needs a sample in the gap and not the arc itself.
    const CPoint n = PointTowards(d, mid, radius);
    CPointList arc;
    if (ArcPolylineThrough3Points(r.x, r.y, n.x, n.y, q.x, q.y, arc, 0.05 * u) && arc.GetCount() >= 2)
        out.AddTail(PointHalfwayAlong(arc));
}


// The angle from the direction a->b to a->c as sine and cosine (none for a
// degenerate direction).
void TurnBetween(CPoint a, CPoint b, CPoint c, double& sinA, double& cosA) {
    cosA = 1.0;
    sinA = 0.0;
    // The values are set again after a failed call, so callers get no turn at all instead of a
    // half-written one.
    if (a == b || a == c || !AngleCosSin(a, b, a, c, cosA, sinA)) {
        cosA = 1.0;
        sinA = 0.0;
    }
}

// The turns every strip still to be laid has taken, as one motion applied
// when the strip is laid (the same result as turning them all at each step,
// without turning the whole rest every time).
struct CPendingTurn {
    double c = 1.0, s = 0.0, tx = 0.0, ty = 0.0;
    // While nothing has turned, a strip is laid just as it is, with no needless rotation and
    // rounding.
    bool moved = false;

    void ApplyTo(CDesignPleatStrip& strip) const {
        if (!moved) return;
        // The turn about the origin comes before the shift, as the stored motion is p -> R p + t;
        // the other order would turn the shift as well. Each strip takes the sum of the earlier
        // turns in one step, so rounding does not build up over them.
        strip.Rotate(CPoint(0, 0), s, c);
        strip.Offset(RoundClamp(tx), RoundClamp(ty));
    }
    // The strip turned about a from a->b towards a->x, and the turn kept for the rest.
    void Turn(CDesignPleatStrip& strip, CPoint a, CPoint b, CPoint x) {
        double sinA = 0.0, cosA = 1.0;
        TurnBetween(a, b, x, sinA, cosA);
        // The strip must have had ApplyTo already, since A, B and X are places after the motion so
        // far.
        strip.Rotate(a, sinA, cosA);
        // p -> R p + (a - R a), after the motion so far.
        const double ax = a.x, ay = a.y;
        const double nc = cosA * c - sinA * s, ns = sinA * c + cosA * s;
        // A turn of 90 degrees about (10, 0) from rest gives c = 0, s = 1 and the shift (10, -10).
        // The point (20, 0) then goes to (0, 20) and on to (10, 10), the same as turning it about
        // (10, 0) directly.
        const double ntx = cosA * tx - sinA * ty + ax - (cosA * ax - sinA * ay);
        const double nty = sinA * tx + cosA * ty + ay - (sinA * ax + cosA * ay);
        // Assigned only after all four values are computed, because each of them still needs the
        // old ones.
        c = nc, s = ns, tx = ntx, ty = nty;
        moved = true;
    }
};

// The arc from r through the point at `radius` from o towards the middle of r and s, to s.
bool BridgeArc(CPoint r, CPoint s, CPoint o, double radius, int u, CPointList& out) {
    CPoint mid;
    Midpoint(r.x, r.y, s.x, s.y, mid);
    // When O is the middle itself there is no direction to bow towards. The caller then does
    // without the arc: AppendUpperPart takes the plain polyline, AppendStripToGuide leaves the gap
    // unbridged.
    if (o == mid) return false;
    const CPoint n = PointTowards(o, mid, radius);
    out.RemoveAll();
    return ArcPolylineThrough3Points(r.x, r.y, n.x, n.y, s.x, s.y, out, 0.05 * u) && out.GetCount() >= 2;
}

// A laid strip's upper part appended to the outer guide, bowed about the
// middle of its lower chord when it is longer than 0.5 mm.
void AppendUpperPart(CPointList& guide, const CDesignPleatStrip& strip, int u) {
    const CPointList& upper = strip.m_UpperPart.m_Polyline;
    const CPointList& lower = strip.m_LowerPart.m_Polyline;
    if (upper.IsEmpty()) return;
    const CPoint r = upper.GetHead(), s = upper.GetTail();
    CPointList arc;
    if (PointDistance(r, s) > 0.5 * u && !lower.IsEmpty()) {
        CPoint m;
        Midpoint(lower.GetHead().x, lower.GetHead().y, lower.GetTail().x, lower.GetTail().y, m);
        double radius = 0.0;
        // The bow keeps the distance from the pivot to the start of the upper part, so the guide
        // comes close to a round edge although the strips are straight pieces.
        PointDistanceEx(m, r, radius);
        if (BridgeArc(r, s, m, radius, u, arc)) {
            Append(guide, arc);
            return;
        }
    }
    Append(guide, upper);
}

// The gap from the guide's end to the next strip's upper part bridged about
// the strip's lower joint, then its upper part.
void AppendStripToGuide(CPointList& guide, const CDesignPleatStrip& strip, int u) {
    const CPointList& upper = strip.m_UpperPart.m_Polyline;
    const CPointList& lower = strip.m_LowerPart.m_Polyline;
    if (!guide.IsEmpty() && !upper.IsEmpty() && !lower.IsEmpty()) {
        const CPoint s = guide.GetTail(), r = upper.GetHead(), o = lower.GetHead();
        CPoint mid;
        Midpoint(s.x, s.y, r.x, r.y, mid);
        // Gaps up to 0.5 mm are not bridged, nor are cases where two of the points coincide and no
        // arc exists.
        if (PointDistance(s, r) > 0.5 * u && r != s && o != r && o != s && o != mid) {
            double radius = 0.0;
            PointDistanceEx(o, s, radius);
            CPointList arc;
            if (BridgeArc(s, r, o, radius, u, arc)) Append(guide, arc);
        }
    }
    AppendUpperPart(guide, strip, u);
    // The arc starts on the guide's last point and the upper part starts on the arc's last one, so
    // joints are in the list twice until they are removed here.
    RemoveDuplicatePointsOpen(guide);
}

CPointList FromPointOn(const CPointList& path, CPoint x, int u) {
    CPointList rest;
    // X has to lie on the path. When the rest cannot be taken, the result is empty, which the
    // callers treat as the path being used up.
    if (!PolylinePointToEnd(u, path, x.x, x.y, rest)) rest.RemoveAll();
    return rest;
}

}  // namespace flounce

void CTFlouncing::SpreadBetweenFoldLines() {
    CGStyle* style = GetStyle();
    if (!style) {
        Reset();
        return;
    }
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    m_nStep = 3;
    SetPrompt(kIdlePromptId);
    CSpiralFlounceDlg dlg(this);
    // A fold line is never moved as an operation element.
    for (const std::vector<CLineRef>* list : {&m_UpperFoldLines, &m_LowerFoldLines})
        for (const CLineRef& r : *list) {
            auto it = std::find(m_OperationElements.begin(), m_OperationElements.end(), r.m_pLine);
            if (it != m_OperationElements.end()) m_OperationElements.erase(it);
        }
    // The entry goes before the fold lines are turned.
    SaveUndo();
    // From here on the edits belong to this entry, and each way out through Reset rolls it back
    // until the flag is cleared at the end.
    m_bEntryPushed = 1;
    // Each edge is oriented first and then joined, as the chain follows the direction the lines
    // have by then.
    designpleat::OrientFoldLines(m_UpperFoldLines, base);
    designpleat::JoinFoldLines(base, m_UpperFoldLines, &m_UpperChain);
    designpleat::OrientFoldLines(m_LowerFoldLines, base);
    designpleat::JoinFoldLines(base, m_LowerFoldLines, &m_LowerChain);
    // MakeStrips gets copies, so the member chains stay whole. The previews cut them again
    // whenever another number of strips is wanted.
    CPointList upper = m_UpperChain, lower = m_LowerChain;
    m_Strips = designpleat::MakeStrips(20, upper, lower, u);
    designpleat::AssignOperationLines(m_Strips, m_OperationElements, m_UpperChain, m_LowerChain, base, u);
    // The side is found once from this first layout; SpreadSpiral3 uses it for each later preview.
    m_nSide = flounce::CutSide(m_Strips, m_UpperChain, m_LowerChain);
    Redraw();
    if (dlg.DoModal() != IDOK) {
        Reset();
        Redraw();
        return;
    }
    const std::vector<CDesignPleatStrip> spread = m_SpreadStrips;
    if (!CommitFoldFlounce(spread, m_UpperCurve, m_LowerCurve, dlg.m_bMakePiece != 0)) {
        // Nothing was committed, so the reset takes back the turned fold lines along with the
        // entry.
        Reset();
        Redraw();
        return;
    }
    // The picked elements are removed only now, after the commit, because its new lines take their
    // look from the picked ones.
    CGDPPrimitiveList picked;
    for (CGDPPrimitive* e : m_OperationElements) picked.AddTail(e);
    for (const std::vector<CLineRef>* list : {&m_UpperFoldLines, &m_LowerFoldLines})
        for (const CLineRef& r : *list) picked.AddTail(r.m_pLine);
    for (CGDPPrimitive* e : picked) e->SetVisible(0);
    style->DeleteCtrlPoints(&picked);
    // The commit is kept: the entry is the one of the whole flounce.
    m_bEntryPushed = 0;
    Finish();
}

void CTFlouncing::PreviewFoldFlounce(CSpiralFlounceParams& p) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int u = style->GetUnitsPerMM();
    // Cleared for each preview: CommitFoldFlounce builds from the curves when they are filled, so
    // curves left from a smooth preview would win over the strips.
    for (CPointList* list : {&m_UpperSamples, &m_LowerSamples, &m_UpperCurve, &m_LowerCurve}) list->RemoveAll();
    // The count is the number of cuts, and n cuts make n + 1 strips. With 21 strips at hand and a
    // count of 10, 11 are needed, so the chains are cut again and the operation lines are divided
    // among the new strips.
    if (p.nSpiral == 2 && p.nCount > 0 && m_Strips.size() != static_cast<std::size_t>(p.nCount) + 1) {
        CPointList upper = m_UpperChain, lower = m_LowerChain;
        m_Strips = designpleat::MakeStrips(std::min(p.nCount, kMaxFlounceCuts), upper, lower, u);
        designpleat::AssignOperationLines(m_Strips, m_OperationElements, m_UpperChain, m_LowerChain,
                                          style->GetBaseSizeIndex(), u);
    }
    if (p.nSpiral == 0) SpreadSpiral1(p);
    else if (p.nSpiral == 1) SpreadSpiral2(p);
    else if (p.nSpiral == 2) SpreadSpiral3(p);
    else m_SpreadStrips.clear();
    if (p.bSmooth && m_SpreadStrips.size() >= 2) {
        EdgeSamples(m_SpreadStrips, m_UpperSamples, m_LowerSamples, u);
        // Both edges need more than two samples, as two points make no curve. If either falls
        // short, neither curve is built.
        if (m_UpperSamples.GetCount() > 2 && m_LowerSamples.GetCount() > 2) {
            MakeSplineThroughPointsEx(m_UpperSamples, 0, 0.05 * u, m_UpperCurve, 0, CPoint(), 0, CPoint(), 0);
            MakeSplineThroughPointsEx(m_LowerSamples, 0, 0.05 * u, m_LowerCurve, 0, CPoint(), 0, CPoint(), 0);
        }
        // The curves replace the edges, so the strips keep only their operation parts. This comes
        // after the spreading and the sampling, both of which still read the edge polylines.
        for (CDesignPleatStrip& strip : m_SpreadStrips) {
            strip.m_UpperPart.m_Polyline.RemoveAll();
            strip.m_LowerPart.m_Polyline.RemoveAll();
        }
    }
    Redraw();
}

bool CTFlouncing::RolledStrips(int count) {
    CGStyle* style = GetStyle();
    m_SpreadStrips.clear();
    if (!style || m_UpperChain.GetCount() < 2 || m_LowerChain.GetCount() < 2) return false;
    const int u = style->GetUnitsPerMM();
    double apart = 0.0;
    PointDistanceEx(m_UpperChain.GetHead(), m_LowerChain.GetHead(), apart);
    // Fixed ends less than 5 mm apart leave no width to roll the strips around, so the spread is
    // refused.
    if (apart < 5 * u) return false;
    count = std::clamp(count, 1, kMaxFlounceCuts);
    // The chains stay while the dialog is open: the same count gives the same strips.
    if (m_Strips.size() != static_cast<std::size_t>(count) + 1) {
        CPointList upper = m_UpperChain, lower = m_LowerChain;
        m_Strips = designpleat::MakeStrips(count, upper, lower, u);
        designpleat::AssignOperationLines(m_Strips, m_OperationElements, m_UpperChain, m_LowerChain,
                                          style->GetBaseSizeIndex(), u);
    }
    // The spread works on a copy. The flat strips in m_Strips stay as they are and serve the next
    // preview.
    m_SpreadStrips = m_Strips;
    return m_SpreadStrips.size() >= 2;
}

void CTFlouncing::WriteOpening(CSpiralFlounceParams& p) const {
    p.nLowerAmount = 0;
    p.nUpperAmount = 0;
    long long sum = 0;
    for (std::size_t i = 1; i < m_SpreadStrips.size(); ++i) {
        const CPointList& a = m_SpreadStrips[i - 1].m_UpperPart.m_Polyline;
        const CPointList& b = m_SpreadStrips[i].m_UpperPart.m_Polyline;
        // Adds up the openings between neighbouring upper edges: gaps of 3, 4 and 5 mm are
        // reported as 12 mm. The edges must still be there, so this runs before smoothing empties
        // them.
        if (!a.IsEmpty() && !b.IsEmpty()) sum += PointDistance(a.GetTail(), b.GetHead());
    }
    // The sum is kept in 64 bits and capped, so very wide gaps cannot overflow the parameter.
    p.nUpperAmount = static_cast<int>(std::min<long long>(sum, INT_MAX));
}

void CTFlouncing::SpreadSpiral1(CSpiralFlounceParams& p) {
    const int u = StyleUnitsPerMM();
    // About one cut for each 10 mm of the lower edge: 235 mm gives 23 + 1 = 24 cuts and so 25
    // strips, within the limits RolledStrips sets.
    if (!RolledStrips(PolylineLength(m_LowerChain) / (10 * u) + 1)) {
        if (m_SpreadStrips.size() < 2) m_SpreadStrips.clear();
        return;
    }
    const CPoint u0 = m_UpperChain.GetHead(), l0 = m_LowerChain.GetHead();
    // The guide in a frame where up is +y: a half circle down from L0 and a
    // larger one back up to the height of the fixed ends' distance.
    const int d = PointDistance(u0, l0), h = RoundClamp(0.5 * d);
    // For L0 at (0, 0) and a distance of 100, the first half circle goes by (50, -50) to (0, -100)
    // with radius 50. The second goes by (-100, 0) to (0, 100) with radius 100, so the guide ends
    // as far from L0 as the upper fixed end is.
    const CPoint s0 = l0, q1(s0.x + h, s0.y - h), p1(s0.x, s0.y - 2 * h), s1(s0.x, s0.y + d);
    CPoint c2;
    Midpoint(s1.x, s1.y, p1.x, p1.y, c2);
    const int r = PointDistance(c2, s1);
    CPointList path = flounce::Arc(s0, q1, p1, u);
    flounce::Append(path, flounce::Arc(p1, CPoint(c2.x - r, c2.y), s1, u));
    RemoveDuplicatePointsOpen(path);
    if (path.GetCount() < 2) {
        m_SpreadStrips.clear();
        return;
    }
    double cosA = 1.0, sinA = 0.0;
    // The path is turned about its start at L0 until its end lies in the direction of U0, which
    // takes it from its own upright frame into the drafting.
    if (path.GetHead() != path.GetTail() && AngleCosSin(path.GetHead(), path.GetTail(), l0, u0, cosA, sinA))
        RotatePointList(path, l0, sinA, cosA, path);
    // The guide turns to the side the first strip lies on.
    const CPointList& first = m_SpreadStrips.front().m_LowerPart.m_Polyline;
    if (first.GetCount() < 2) {
        m_SpreadStrips.clear();
        return;
    }
    const CPoint a = first.GetHead(), b = first.GetTail();
    CPointList hits;
    if (!IntersectPolylineCircle(path, a.x, a.y, PointDistance(a, b), hits) || hits.IsEmpty()) {
        m_SpreadStrips.clear();
        return;
    }
    int dist = 0;
    const CPoint x = NearestPointInList(a.x, a.y, hits, dist);
    // If the guide leaves on the other side of the line through the fixed ends than the first
    // strip does, it is mirrored about that line. Its start and its end direction lie on the line
    // and do not change.
    if (a != u0 && !SameSideOfLine(x.x, x.y, b.x, b.y, a.x, a.y, u0.x, u0.y)) MirrorPointList2P(path, a, u0, path);
    WindStripsAlongPath(path, m_SpreadStrips, u);
    WriteOpening(p);
}

void CTFlouncing::SpreadSpiral2(CSpiralFlounceParams& p) {
    const int u = StyleUnitsPerMM();
    if (m_UpperChain.IsEmpty() || m_LowerChain.IsEmpty()) return;
    int d = PointDistance(m_UpperChain.GetHead(), m_LowerChain.GetHead());
    if (d == 0) d = u;
    // The strips are an eighth of the fixed ends' distance wide, 10 mm for 80 mm, so that they
    // follow the tight start of the spiral. The lower limit of 1 keeps the division in the next
    // line defined.
    const int step = std::max(1, RoundClamp(d / 8.0));
    if (!RolledStrips(PolylineLength(m_LowerChain) / step + 1)) {
        if (m_SpreadStrips.size() < 2) m_SpreadStrips.clear();
        return;
    }
    const CDesignPleatStrip& first = m_SpreadStrips.front();
    if (first.m_LowerPart.m_Polyline.GetCount() < 2 || first.m_UpperPart.m_Polyline.IsEmpty()) {
        m_SpreadStrips.clear();
        return;
    }
    const CPoint l0 = first.m_LowerPart.m_Polyline.GetHead();
    CPointList guide;
    SpiralPolyline(l0, d, guide, u);
    double cosA = 1.0, sinA = 0.0;
    // The end of the spiral is turned to point at the upper fixed end, so after one full turn the
    // guide passes the top of the first strip.
    if (guide.GetTail() != l0 && first.m_UpperPart.m_Polyline.GetHead() != l0 &&
        AngleCosSin(l0, guide.GetTail(), l0, first.m_UpperPart.m_Polyline.GetHead(), cosA, sinA))
        RotatePointList(guide, l0, sinA, cosA, guide);
    FitSpiralToStrip(guide, first.m_LowerPart.m_Polyline.GetTail(), u);
    WindStripsAlongPath(guide, m_SpreadStrips, u);
    WriteOpening(p);
}

void CTFlouncing::SpiralPolyline(CPoint centre, int radius, CPointList& out, int u) {
    out.RemoveAll();
    const double r = radius == 0 ? u : std::abs(static_cast<double>(radius));
    out.AddTail(centre);
    for (int i = 1; i <= 360; ++i) {
        // The radius grows evenly with the angle and reaches R after the full turn: with R = 360
        // it is 90 at 90 degrees. The last point lies R to the right of the centre.
        CPoint q(RoundClamp(centre.x + static_cast<double>(RoundClamp(i * r / 360))), centre.y);
        const double angle = i * flounce::kPi / 180.0;
        RotatePointInPlace(q, centre, std::sin(angle), std::cos(angle));
        out.AddTail(q);
    }
    // Near the centre the rounded radius stays 0 for some degrees, so several points fall on the
    // centre and only one of them is kept.
    RemoveDuplicatePointsOpen(out);
}

void CTFlouncing::FitSpiralToStrip(CPointList& path, CPoint p, int u) {
    if (path.GetCount() < 2) return;
    const CPoint s = path.GetHead(), t = path.GetTail();
    if (s == p) return;
    CPointList hits;
    if (!IntersectPolylineCircle(path, s.x, s.y, PointDistance(s, p), hits) || hits.IsEmpty()) return;
    int dist = 0;
    CPoint x = NearestPointInList(s.x, s.y, hits, dist);
    // X has to lie on the side of S-T where the strip's end P lies. It is mirrored together with
    // the path, so that it is still a point of it.
    if (s != t && !SameSideOfLine(x.x, x.y, p.x, p.y, s.x, s.y, t.x, t.y)) {
        MirrorPointList2P(path, s, t, path);
        MirrorPoint2P(x, s, t, x);
    }
    CPointList rest = flounce::FromPointOn(path, x, u);
    if (rest.IsEmpty()) return;
    // The part of the spiral before X is replaced by the straight piece from S to X, the chord of
    // the first strip. The turn that follows puts X on P.
    rest.AddHead(s);
    double sinA = 0.0, cosA = 1.0;
    flounce::TurnBetween(s, x, p, sinA, cosA);
    RotatePointList(rest, s, sinA, cosA, rest);
    path = rest;
    // Cut after the farthest crossing with the ray S->T, then stretch along S-T
    // so that the path ends as far along it as T.
    if (s != t) {
        CPointList rays;
        if (IntersectRayPolyline(s.x, s.y, t.x, t.y, path, rays) && !rays.IsEmpty()) {
            CPoint far = rays.GetHead();
            for (CPoint q : rays)
                if (PointDistance(s, q) > PointDistance(s, far)) far = q;
            CPointList cut;
            if (PolylineStartToPoint(u, path, far.x, far.y, cut) && cut.GetCount() >= 2) path = cut;
        }
        CPoint foot;
        FootOnLinePts(s, t, path.GetTail(), foot);
        const int o = PointDistance(s, t), along = PointDistance(s, foot);
        if (along != 0) {
            // If T is 100 from S and the path's end reaches only 80 along that line, the scale is
            // 1.25: a point 40 along moves to 50. Its distance from the line stays the same, so
            // the guide is stretched in one direction only.
            const double scale = static_cast<double>(o) / along;
            int index = 0;
            for (POSITION pos = path.GetHeadPosition(); pos; ++index) {
                CPoint& q = path.GetNext(pos);
                // The first two points, S and the end of the first strip, stay fixed, or the strip
                // would no longer fit the guide.
                if (index < 2) continue;
                CPoint fi;
                FootOnLinePts(s, t, q, fi);
                double di = 0.0;
                PointDistanceEx(s, fi, di);
                if (di == 0.0) continue;
                const CPoint moved = PointTowards(s, fi, di * scale);
                q = CPoint(RoundClamp(q.x + static_cast<double>(moved.x - fi.x)), RoundClamp(q.y + static_cast<double>(moved.y - fi.y)));
            }
        }
    }
    path.AddTail(t);
    RemoveDuplicatePointsOpen(path);
}

void CTFlouncing::WindStripsAlongPath(CPointList path, std::vector<CDesignPleatStrip>& strips, int u) {
    RemoveDuplicatePointsOpen(path);
    if (path.GetCount() < 2 || strips.size() < 2) {
        strips.clear();
        return;
    }
    // The first strip is not moved; the winding starts from where it lies. The rest are copies
    // that are laid one after the other.
    std::vector<CDesignPleatStrip> result{strips.front()};
    std::vector<CDesignPleatStrip> rest(strips.begin() + 1, strips.end());
    {
        const CPointList& lower = result.front().m_LowerPart.m_Polyline;
        if (lower.GetCount() >= 2) {
            CPoint at = path.GetHead();
            PointAtDistanceFromPos(path, path.GetHeadPosition(), PointDistance(lower.GetHead(), lower.GetTail()), at);
            // The stretch the first strip covers is taken off the guide, so the second strip
            // starts looking for its end from there.
            path = flounce::FromPointOn(path, at, u);
        }
    }
    std::size_t next = 0;
    flounce::CPendingTurn pending;
    // Along the guide.
    while (path.GetCount() >= 2 && next < rest.size()) {
        // Brings the strip along with the turns of those before it, so its lower edge starts where
        // the last one ended. The corners read next depend on this.
        pending.ApplyTo(rest[next]);
        const CPointList& lower = rest[next].m_LowerPart.m_Polyline;
        if (lower.GetCount() < 2) {
            result.push_back(rest[next++]);
            continue;
        }
        // Copied, because Turn moves the polyline they come from.
        const CPoint a = lower.GetHead(), b = lower.GetTail();
        const int w = PointDistance(a, b);
        CPointList hits;
        CPoint x;
        if (IntersectPolylineCircle(path, a.x, a.y, w, hits) && !hits.IsEmpty()) {
            int dist = 0;
            x = NearestPointInList(a.x, a.y, hits, dist);
            // The guide is used up as far as the strip reaches, so the next strip cannot fall back
            // onto an earlier crossing.
            path = flounce::FromPointOn(path, x, u);
        } else {
            // The guide is too short for this strip: its end is looked for on the extension, and
            // emptying the path ends the loop. The remaining strips go on along the outer edge
            // below.
            PointAtDistanceFromPosExtend(u, path, path.GetHeadPosition(), w, x);
            path.RemoveAll();
        }
        pending.Turn(rest[next], a, b, x);
        result.push_back(rest[next++]);
    }
    // With fewer than three strips laid there is no turn yet to wind the others around, so no
    // spread is given.
    if (result.size() < 3 && next < rest.size()) {
        strips.clear();
        return;
    }
    // Along the outer edge of the turn laid.
    CPointList guide;
    flounce::AppendUpperPart(guide, result.front(), u);
    for (std::size_t i = 1; i < result.size(); ++i) flounce::AppendStripToGuide(guide, result[i], u);
    RemoveDuplicatePointsOpen(guide);
    while (next < rest.size()) {
        pending.ApplyTo(rest[next]);
        const CPointList& lower = rest[next].m_LowerPart.m_Polyline;
        if (lower.GetCount() < 2 || guide.GetCount() < 2) {
            result.push_back(rest[next++]);
            continue;
        }
        const CPoint a = lower.GetHead(), b = lower.GetTail();
        const int w = PointDistance(a, b);
        CPointList hits;
        IntersectPolylineCircle(guide, a.x, a.y, w, hits);
        CPoint x;
        if (hits.IsEmpty()) {
            PointAtDistanceFromPosExtend(u, guide, guide.GetHeadPosition(), w, x);
        } else {
            // The crossing farthest along the guide.
            x = hits.GetHead();
            // A crossing that cannot be measured counts as -1 and does not replace the choice; if
            // that holds for all of them, the first one stays.
            int best = -1;
            for (CPoint q : hits) {
                CPointList start;
                const int along = PolylineStartToPoint(u, guide, q.x, q.y, start) ? PolylineLength(start) : -1;
                if (along > best) {
                    best = along;
                    x = q;
                }
            }
        }
        CPointList remaining = flounce::FromPointOn(guide, x, u);
        // With nothing left of the guide, X alone remains as its end, so that the strip added next
        // has a point to go on from.
        guide = remaining.IsEmpty() ? CPointList{x} : remaining;
        pending.Turn(rest[next], a, b, x);
        // Each strip laid here adds its own upper edge to the end of the guide, which is what the
        // strips of the next turn lie against. The winding can go on in this way for as many turns
        // as there are strips.
        flounce::AppendStripToGuide(guide, rest[next], u);
        result.push_back(rest[next++]);
    }
    strips = std::move(result);
}

void CTFlouncing::SpreadSpiral3(CSpiralFlounceParams& p) {
    m_SpreadStrips.clear();
    const int u = StyleUnitsPerMM();
    const double upper = static_cast<double>(std::llabs(p.nUpperAmount)), lower = static_cast<double>(std::llabs(p.nLowerAmount));
    const double n = std::max(1, p.nCount), t = std::clamp(p.nTightness, 0, 100);
    if (m_Strips.size() < 2 || (upper == 0 && lower == 0)) return;
    m_SpreadStrips = m_Strips;
    // The tightness is the share, in percent, of the amount that grows from cut to cut; the rest
    // is spread evenly. For 1000, tightness 40 and 4 cuts, 400 is shared in steps of 40 and 600 in
    // parts of 150: the openings are 190, 230, 270 and 310, together 1000.
    const int pu = RoundClamp(upper * t / 100), du = RoundClamp(2.0 * pu / (n * (n + 1))), bu = RoundClamp((upper - pu) / n);
    const int pl = RoundClamp(lower * t / 100), dl = RoundClamp(2.0 * pl / (n * (n + 1))), bl = RoundClamp((lower - pl) / n);
    const int side = m_nSide == 0 ? 1 : 0;
    int k = 1;
    // Runs from the last cut back to the first, so the widest opening lies at the first strip.
    // Strip i has not moved when its cut is opened, and all strips behind it then move as one.
    for (std::size_t i = m_SpreadStrips.size() - 1; i-- > 0; ++k) {
        CDesignPleatStrip& strip = m_SpreadStrips[i];
        if (strip.m_UpperPart.m_Polyline.IsEmpty() || strip.m_LowerPart.m_Polyline.IsEmpty()) continue;
        const CPoint a = strip.m_UpperPart.m_Polyline.GetTail(), b = strip.m_LowerPart.m_Polyline.GetTail();
        const int uk = k * du + bu, lk = k * dl + bl;
        CPoint a2, b2;
        designpleat::SpreadCutLine(a, b, uk, lk, side, u, &a2, &b2);
        // The opened cut is measured again. If either end misses its amount by more than 0.1 mm
        // the whole spread is withdrawn, as a partly right one would give wrong edge lengths.
        if (std::abs(PointDistance(a2, a) - uk) > 0.1 * u || std::abs(PointDistance(b2, b) - lk) > 0.1 * u) {
            m_SpreadStrips.clear();
            return;
        }
        double cosA = 1.0, sinA = 0.0;
        if (a == b || a2 == b2 || !AngleCosSin(a, b, a2, b2, cosA, sinA)) {
            cosA = 1.0;
            sinA = 0.0;
        }
        for (std::size_t j = i + 1; j < m_SpreadStrips.size(); ++j) {
            // The strips behind are first shifted so that the upper end of the cut lands on its
            // new place, then turned about that place. The two steps depend on this order.
            m_SpreadStrips[j].Offset(a2.x - a.x, a2.y - a.y);
            m_SpreadStrips[j].Rotate(a2, sinA, cosA);
        }
    }
}

void CTFlouncing::EdgeSamples(const std::vector<CDesignPleatStrip>& strips, CPointList& upperOut, CPointList& lowerOut,
                              int u) {
    upperOut.RemoveAll();
    lowerOut.RemoveAll();
    if (strips.size() < 2) return;
    // Each strip gives the point half way along its edge, and wide gaps give one more. With two
    // strips and a wide gap between them, the edge gets five samples: start, middle, gap, middle
    // and end.
    upperOut.AddTail(PointHalfwayAlong(strips[0].m_UpperPart.m_Polyline));
    lowerOut.AddTail(PointHalfwayAlong(strips[0].m_LowerPart.m_Polyline));
    for (std::size_t i = 1; i < strips.size(); ++i) {
        const CPointList& pu = strips[i - 1].m_UpperPart.m_Polyline;
        const CPointList& pl = strips[i - 1].m_LowerPart.m_Polyline;
        const CPointList& qu = strips[i].m_UpperPart.m_Polyline;
        const CPointList& ql = strips[i].m_LowerPart.m_Polyline;
        if (pu.IsEmpty() || pl.IsEmpty() || qu.IsEmpty() || ql.IsEmpty()) continue;
        const CPoint r = pu.GetTail(), p2 = pl.GetTail(), q = qu.GetHead(), s = ql.GetHead();
        const bool parallel = r == p2 || q == s || AreParallel(r, p2, q, s);
        CPoint pivot;
        // The sides of two neighbouring strips meet in the point about which the gap opens, and
        // the samples are bowed about it.
        if (!parallel) IntersectLinesRef(r, p2, q, s, pivot);
        if (PointDistance(r, q) > 10 * u) {
            CPoint d = pivot;
            // Parallel sides have no such point, so the middle of the gap on the opposite edge
            // stands in for it.
            if (parallel) Midpoint(p2.x, p2.y, s.x, s.y, d);
            flounce::AddGapSample(r, q, d, u, upperOut);
        }
        if (PointDistance(p2, s) > 10 * u) {
            CPoint d = pivot;
            if (parallel) Midpoint(r.x, r.y, q.x, q.y, d);
            flounce::AddGapSample(p2, s, d, u, lowerOut);
        }
        upperOut.AddTail(PointHalfwayAlong(qu));
        lowerOut.AddTail(PointHalfwayAlong(ql));
    }
    // The outer ends are added last, at the head and the tail, so that the curve starts and ends
    // exactly where the edges do.
    upperOut.AddHead(strips.front().m_UpperPart.m_Polyline.GetHead());
    upperOut.AddTail(strips.back().m_UpperPart.m_Polyline.GetTail());
    lowerOut.AddHead(strips.front().m_LowerPart.m_Polyline.GetHead());
    lowerOut.AddTail(strips.back().m_LowerPart.m_Polyline.GetTail());
    RemoveDuplicatePointsOpen(upperOut);
    RemoveDuplicatePointsOpen(lowerOut);
}

void CTFlouncing::NodesFromStrips(const std::vector<CDesignPleatStrip>& strips, CGDCtrlPointList& upperNodes,
                                  CGDCtrlPointList& lowerNodes) {
    upperNodes.RemoveAll();
    lowerNodes.RemoveAll();
    if (strips.size() < 2) return;
    const int u = StyleUnitsPerMM();
    for (const CDesignPleatStrip& strip : strips)
        for (auto [part, nodes] : {std::pair{&strip.m_UpperPart.m_Polyline, &upperNodes},
                                   std::pair{&strip.m_LowerPart.m_Polyline, &lowerNodes}}) {
            if (part->GetCount() < 2) continue;
            CGDCtrlPointList made;
            // Each strip is made into nodes by itself, so its ends are corners and a gap between
            // strips becomes a straight segment. Keys are at most 10 mm apart here, as the strips
            // are short.
            KeyNodes(flounce::KeyPointsOf(*part, flounce::HeadAndTail(*part), 10.0, u), made);
            nodes->AddTail(made);
        }
    // Where strips lie end to end, the joint has two nodes in one place; the second is dropped
    // here.
    DropCloseNodes(upperNodes);
    DropCloseNodes(lowerNodes);
}

void CTFlouncing::StripOperationElements(const std::vector<CPleatOperationPart>& parts,
                                         std::vector<CGDPPrimitive*>& elements) {
    elements.clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    for (const CPleatOperationPart& part : parts) {
        if (part.m_Polyline.GetCount() == 1) {
            elements.push_back(make.NewPoint(part.m_Polyline.GetHead(), g_LineColor, 1));
            continue;
        }
        if (part.m_Polyline.GetCount() < 2) continue;
        CGDPLine* line = CTDesignPleat::MakeLineFromPolyline(part.m_Polyline);
        if (!line) continue;
        if (const auto* source = dynamic_cast<const CGDPLine*>(part.m_pElement)) {
            // The source's line type, decoration and width; the colour stays
            // that of new design elements, as the flounce's other lines.
            line->SetColor(g_LineColor);
            TakeLineLook(line, *source);
            // The part is open even when it was cut from a closed line.
            line->SetClosed(0);
            line->Invalidate();
        }
        elements.push_back(line);
    }
}

bool CTFlouncing::CommitFoldFlounce(const std::vector<CDesignPleatStrip>& strips, const CPointList& upperCurve,
                                    const CPointList& lowerCurve, bool makePiece) {
    // Both curves must be there; otherwise both edges are taken from the strips, so that one is
    // not smooth and the other pieced.
    const bool curves = upperCurve.GetCount() >= 3 && lowerCurve.GetCount() >= 3;
    if (!GetStyle() || (strips.size() < 2 && !curves)) return false;
    // The fold-line flounce's entry is pushed before its fold lines turn.
    if (!m_bEntryPushed) SaveUndo();
    CGDCtrlPointList upperNodes, lowerNodes;
    if (curves) {
        NodesFromPolyline(upperCurve, upperNodes);
        DropCloseNodes(upperNodes);
        NodesFromPolyline(lowerCurve, lowerNodes);
        DropCloseNodes(lowerNodes);
    } else {
        NodesFromStrips(strips, upperNodes, lowerNodes);
    }
    CGDPLine* upperLine = NewDraftLine(upperNodes);
    CGDPLine* lowerLine = NewDraftLine(lowerNodes);
    std::vector<CGDPPrimitive*> carried;
    for (const CDesignPleatStrip& strip : strips) {
        std::vector<CGDPPrimitive*> made;
        StripOperationElements(strip.m_OperationParts, made);
        carried.insert(carried.end(), made.begin(), made.end());
    }
    if (makePiece) {
        // No closing lines are passed, so the piece is closed by straight parts and the drafting
        // gets only the two edges. The carried elements go into the piece only if one was made.
        if (CGPattern* piece = MakeFlouncePiece(upperLine, lowerLine, nullptr, nullptr))
            for (CGDPPrimitive* e : carried) AddElementToPiece(e, piece);
    }
    return true;
}

void CTFlouncing::AddElementToPiece(CGDPPrimitive* element, CGPattern* piece) {
    CGStyle* style = GetStyle();
    if (!element || !piece || !style) return;
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    auto* point = dynamic_cast<CGDPPoint*>(element);
    auto* line = dynamic_cast<CGDPLine*>(element);
    if (!point && !line) return;
    CGPPrimitive* found = nullptr;
    if (piece->FindInSize(base, 1, &found))
        if (auto* border = dynamic_cast<CGPCurve*>(found)) {
            CPointList outline;
            border->GetPolyline(base, &outline);
            // The border is closed first, so that an element along its last segment is measured
            // against that segment too.
            if (!outline.IsEmpty() && outline.GetHead() != outline.GetTail()) outline.AddTail(outline.GetHead());
            const double d = point ? PointToPolylineDistance(point->GetPos(base), outline)
                                   : MaxDeviationFrom(flounce::LinePolyline(line, base), outline);
            // An element within 1 mm of the border along its whole length would only double it, so
            // it stays in the drafting and is not put into the piece.
            if (!outline.IsEmpty() && d < u) return;
        }
    // The builder works for the piece, so the piece gets its own copies and the drafting element
    // is left as it is.
    CSpreadBuilder make(piece, u);
    CGPPrimitive* primitive = nullptr;
    if (point) {
        auto* mark = new CGPointMark(piece);
        mark->SetPoint(make.CopyPoint(point));
        primitive = mark;
    } else {
        primitive = new CGAssistantCurve(piece, make.CopyLine(line));
    }
    piece->AddPrimitive(primitive);
    AddToAllSizes(primitive);
    primitive->SetModified(-1);
}

void CTFlouncing::DrawStrip(CDC* dc, const CDesignPleatStrip& strip, COLORREF colour) {
    const float width = ToolLineWidth();
    DrawPointList(nullptr, dc, strip.m_UpperPart.m_Polyline, 0, width, colour);
    DrawPointList(nullptr, dc, strip.m_LowerPart.m_Polyline, 0, width, colour);
    for (const CPleatOperationPart& part : strip.m_OperationParts) {
        if (part.m_Polyline.GetCount() >= 2) DrawPointList(nullptr, dc, part.m_Polyline, 0, width, colour);
        else if (part.m_Polyline.GetCount() == 1)
            DrawDotMark(nullptr, dc, part.m_Polyline.GetHead().x, part.m_Polyline.GetHead().y, colour, g_PointDotSize);
    }
}

void CTFlouncing::DrawFoldLines(CDC* dc, const std::vector<CLineRef>& list, COLORREF colour) {
    const int base = StyleBaseSize();
    for (const CLineRef& r : list) {
        DrawPointList(nullptr, dc, flounce::LinePolyline(r.m_pLine, base), 0, ToolLineWidth(), colour);
        if (!r.m_Polyline.IsEmpty())
            DrawPointMark(nullptr, dc, r.m_Polyline.GetHead().x, r.m_Polyline.GetHead().y, colour, g_PointDotSize,
                          g_PointMarkSize2);
    }
}

void CTFlouncing::Draw(CDC* dc) {
    ClearCursorTexts();
    const float width = ToolLineWidth();
    if (m_nStep == 4) {
        const CPointList& inner = m_nRoundSpiral == 1 ? m_SpiralInner : m_RoundInner;
        const CPointList& outer = m_nRoundSpiral == 1 ? m_SpiralOuter : m_RoundOuter;
        if (inner.GetCount() > 1 && outer.GetCount() > 1) {
            DrawPointList(nullptr, dc, inner, 0, width, g_MarkColor1);
            DrawPointList(nullptr, dc, outer, 0, width, g_MarkColor1);
            // The closings are drawn as straight lines between the edges' ends, which is how the
            // commit makes them.
            DrawPointList(nullptr, dc, CPointList{inner.GetHead(), outer.GetHead()}, 0, width, g_MarkColor1);
            DrawPointList(nullptr, dc, CPointList{inner.GetTail(), outer.GetTail()}, 0, width, g_MarkColor1);
        }
        return;
    }
    if (m_nStep == 3) {
        // Without a spread, either before the first preview or after one that was withdrawn, the
        // flat strips and their cut lines are shown instead.
        if (!m_SpreadStrips.empty()) {
            const bool smooth = m_UpperCurve.GetCount() > 1 && m_LowerCurve.GetCount() > 1;
            if (smooth) {
                DrawPointList(nullptr, dc, m_UpperCurve, 0, width, g_MarkColor1);
                DrawPointList(nullptr, dc, m_LowerCurve, 0, width, g_MarkColor1);
                // The edges' lengths: the upper one's half way along it, the
                // lower one's at its start.
                const int u = StyleUnitsPerMM();
                CCursorText upper, lower;
                upper.SetLengthText("L=", PolylineLength(m_UpperCurve), u);
                lower.SetLengthText("L=", PolylineLength(m_LowerCurve), u);
                CPoint middle = m_UpperCurve.GetHead();
                PointAtDistanceFromPos(m_UpperCurve, m_UpperCurve.GetHeadPosition(),
                                       ExactPolylineLength(m_UpperCurve) / 2.0, middle);
                AddCursorText(middle.x, middle.y, upper);
                AddCursorText(m_LowerCurve.GetHead().x, m_LowerCurve.GetHead().y, lower);
            }
            // The strips are drawn in the smooth case too: their edges are empty by then, but the
            // operation parts still have to show.
            for (std::size_t i = 0; i < m_SpreadStrips.size(); ++i) {
                DrawStrip(dc, m_SpreadStrips[i], g_MarkColor1);
                // The links across the gaps match the straight segments the commit makes there.
                // Smooth curves bridge the gaps themselves.
                if (smooth || i == 0) continue;
                for (auto part : {&CDesignPleatStrip::m_UpperPart, &CDesignPleatStrip::m_LowerPart}) {
                    const CPointList& a = (m_SpreadStrips[i - 1].*part).m_Polyline;
                    const CPointList& b = (m_SpreadStrips[i].*part).m_Polyline;
                    if (!a.IsEmpty() && !b.IsEmpty() && a.GetTail() != b.GetHead())
                        DrawPointList(nullptr, dc, CPointList{a.GetTail(), b.GetHead()}, 0, width, g_MarkColor1);
                }
            }
        } else {
            for (std::size_t i = 0; i < m_Strips.size(); ++i) {
                DrawStrip(dc, m_Strips[i], g_MarkColor1);
                const CPointList& up = m_Strips[i].m_UpperPart.m_Polyline;
                const CPointList& low = m_Strips[i].m_LowerPart.m_Polyline;
                // Each strip draws the cut at its start; the first has none, as its start is the
                // outer side of the region.
                if (i > 0 && !up.IsEmpty() && !low.IsEmpty())
                    DrawPointList(nullptr, dc, CPointList{up.GetHead(), low.GetHead()}, 0, width, g_MarkColor1);
            }
        }
        DrawCursorTexts(dc);
        return;
    }
    const int base = StyleBaseSize();
    // Each picked element as the view draws it (a dashed line stays dashed), in the first colour.
    for (CGDPPrimitive* e : m_OperationElements) HighlightDraftElement(dc, e);
    DrawFoldLines(dc, m_UpperFoldLines, g_MarkColor2);
    DrawFoldLines(dc, m_LowerFoldLines, g_MarkColor3);
    CTKSTool::Draw(dc);
    if (m_nStep != 1 && m_nStep != 2) return;
    // The end a fold line would be taken from: the one nearer the band's
    // middle for each line the band holds, else the one nearer the cursor.
    const auto endMark = [&](CPoint at) {
        DrawPointMark(nullptr, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        // Uses the same choice of end as OnLButtonUp, so the marks show beforehand which ends will
        // be taken as fixed.
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e))
                endMark(NearerEndToBand(m_ptBoxStart, m_ptBoxEnd, flounce::LinePolyline(line, base)));
    } else if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && pick.m_nKind == PICK_ELEMENT) {
        endMark(NearerEnd(pick.m_pt, flounce::LinePolyline(line, base)));
    }
}
