// The non-parallel edge tool: picking, the offset preview and the commit.
#include "tools/grading/UnParallel.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"
#include "tooldialogs/DialogText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// SetDistanceText takes display text, so Reset passes this string and not a number.
constexpr const char* kNoDistanceText = "0.0";

// Distances here are in model units, and this is the number of them in a millimetre. Without a
// style, or with a value of 0 or less in it, 100 is used, so the callers never work with a zero
// step.
int UnitsPerMM() {
    CGStyle* style = CTKSTool::GetStyle();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

void Append(CPointList& to, const CPointList& part) {
    for (const CPoint& p : part) to.AddTail(p);
}

// One stretch offset with the distance going linearly from d0 to d1 along it:
// positive to the right of the direction of travel, negative to the left. A
// stretch whose distance changes sign is split where it is 0, so the course
// crosses there.
void OffsetStretch(const CPointList& stretch, int d0, int d1, int u, CPointList* out) {
    out->RemoveAll();
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
        double total = 0.0;
        PolylineLengthEx(stretch, total);
        // The share of the length up to the zero is d0 / (d0 - d1). With d0 = 200, d1 = -100 and a
        // length of 3000 the zero lies at 3000 * 200 / 300 = 2000. When d0 is negative both parts
        // of the fraction are, so the share stays between 0 and 1.
        const double at = total * d0 / (double(d0) - d1);
        CPoint zero;
        POSITION a = nullptr, v = nullptr, e = nullptr;
        CPointList first, second;
        // Both halves need at least two points to have a direction. If the split fails, the whole
        // stretch goes through the single taper below, on the side that d0 gives.
        if (total > 0.0 && PointAtDistanceFromEnds(stretch, at, zero, a, v, e) &&
            PolylineStartToPoint(u, stretch, zero.x, zero.y, first) &&
            PolylinePointToEnd(u, stretch, zero.x, zero.y, second) && first.GetCount() > 1 && second.GetCount() > 1) {
            // Each half has a 0 at one end, so the sign test above can't hold again and the
            // recursion goes one level deep only.
            OffsetStretch(first, d0, 0, u, out);
            CPointList rest;
            OffsetStretch(second, 0, d1, u, &rest);
            // Both halves reach distance 0 at the same point, so that point can end one list and
            // start the other. One of the two goes, or the course would hold a zero-length
            // segment.
            if (!out->IsEmpty() && !rest.IsEmpty() && out->GetTail() == rest.GetHead()) out->RemoveTail();
            Append(*out, rest);
            return;
        }
    }
    CPointList work = stretch;
    // The distances are passed as magnitudes, so the side alone carries the sign. When d0 is 0 the
    // far end decides: 0 to 50 gives side 1, 0 to -50 gives side 0.
    const int side = d0 > 0 || (d0 == 0 && d1 > 0) ? 1 : 0;
    OffsetPolylineTapered(work, std::abs(d0), std::abs(d1), side, *out, 0.0);
}

}  // namespace

CTUnParallel_P::~CTUnParallel_P() = default;

// m_nReplace is not cleared, so the chosen mode carries over to the next line and is written back
// to the dialog. The dialog is hidden here, not destroyed.
void CTUnParallel_P::Reset() {
    CTKSTool::Reset();
    m_EditedPick.Clear();
    m_pLine = nullptr;
    m_SegmentPoints.clear();
    m_Nodes.clear();
    m_Preview.RemoveAll();
    m_Source.RemoveAll();
    m_Positions.clear();
    m_Distances.clear();
    m_Set.clear();
    if (m_pDialog) {
        m_pDialog->m_nMode = m_nReplace;
        m_pDialog->SetDistanceText(kNoDistanceText);
        m_pDialog->Hide();
    }
}

void CTUnParallel_P::Deactivate() {
    // The next mouse move finds no dialog and makes a new one, with the mode taken from
    // m_nReplace.
    m_pDialog.reset();
    CTKSTool::Deactivate();
}

void CTUnParallel_P::StartOver() {
    Reset();
    Redraw();
}

// Sets up the pick for the current step, then lets the base class search. Step 0 looks for a whole
// segment or assistant line, step 1 for points on the line already taken. The base size is read
// again on each call, and the other methods rely on m_nBaseSize from here.
int CTUnParallel_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_UNPARALLEL);
    CGStyle* style = GetStyle();
    m_nBaseSize = style ? style->GetBaseSizeIndex() : 0;
    if (!m_pDialog) {
        m_pDialog = std::make_unique<CUnParallelDlg>();
        m_pDialog->m_pTool = this;
        m_pDialog->m_nMode = m_nReplace;
    }
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nSizeFilter = m_nBaseSize;
    m_PickState.m_nPieceKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
    m_PickState.m_Candidate.Clear();
    if (m_nStep == 0) {
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
        m_PickState.m_pPieceFilter = nullptr;
    } else {
        m_PickState.m_nDetailMask = PD_FREE | PD_CAND_BORDER_GRADING | PD_CAND_BORDER_OTHER | PD_CAND_ASSIST_GRADING |
                                    PD_CAND_ASSIST_OTHER;
        // From here on the pick is held to the chosen line and its piece, because IndexOfPick can
        // place only points that belong to that line.
        m_PickState.m_pPieceFilter = m_pLine ? m_pLine->GetPattern() : nullptr;
        m_PickState.m_Candidate.m_pCurve = m_pLine;
    }
    if (m_bBoxPick) m_ptAux = pt;
    int found = CTKSTool::OnMouseMove(flags, pt);
    // OnLButtonDown opens a box only on a PICK_FREE result, which the search among pieces does not
    // give here. The search is therefore run again over the drafting area.
    if (m_nStep == 0 && !m_bBoxPick && m_PickState.m_Pick.m_nKind == PICK_NONE) {
        // Off every piece a press starts a box all the same.
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
        // The masks go back to the piece search, so the wider one lasts for this single call.
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
    }
    SetPrompt(m_nStep == 0 ? IDS_PROMPT_UNPARALLEL_LINE : IDS_PROMPT_UNPARALLEL_POINTS);
    Redraw();
    return found;
}

// m_Positions must be filled before this call, since the distances and the set flags take their
// size from it. The three lists share one index from then on. The preview starts equal to the
// source course, and the tool passes to step 1.
void CTUnParallel_P::StartLists(const CPointList& course) {
    m_Source = course;
    m_Preview = course;
    m_Distances.assign(m_Positions.size(), 0);
    m_Set.assign(m_Positions.size(), 0);
    m_nStep = 1;
}

// Fills m_SegmentPoints and leaves m_Nodes empty; TakeAssistantLine does the reverse. Finish and
// AddOffsetLine tell a border from an assistant line by which list is filled, so both must be
// cleared first.
void CTUnParallel_P::TakeSegment(const CLineRef& ref) {
    m_SegmentPoints.clear();
    m_Nodes.clear();
    m_Positions.clear();
    m_pLine = ref.m_pCurve;
    for (CGPCtrlPoint* cp : ref.m_CtrlPoints) {
        m_SegmentPoints.push_back(cp);
        // A control point without a point still gets an entry, at (0, 0), so that the indexes of
        // the two lists stay in step.
        m_Positions.push_back(cp->m_pPoint ? cp->m_pPoint->GetPos(m_nBaseSize) : CPoint());
    }
    StartLists(ref.m_Polyline);
}

// The curve must have a line, which both callers check before they call.
void CTUnParallel_P::TakeAssistantLine(CGAssistantCurve* curve) {
    m_SegmentPoints.clear();
    m_Nodes.clear();
    m_Positions.clear();
    m_pLine = curve;
    CGDPLine* line = curve->GetLine();
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node = line->GetNextNode(pos);
        m_Nodes.push_back(node);
        m_Positions.push_back(node->m_pPoint ? node->m_pPoint->GetPos(m_nBaseSize) : CPoint());
    }
    CPointList course;
    line->BuildSizePolyline(m_nBaseSize, &course);
    StartLists(course);
}

int CTUnParallel_P::OnLButtonDown(UINT flags, CPoint pt) {
    // The pick is renewed at the press position first, so the code below does not act on the
    // result of an earlier move.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_FREE) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = m_ptAux = pt;
            result = 1;
        } else if (IsOnLinePick(pick.m_nKind)) {
            auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost);
            auto* assist = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
            if (curve && (curve->GetKind() & PK_MASK_BORDERS) && !pick.m_Line1.m_CtrlPoints.empty()) {
                // The reference is copied because its curve has to be set to the host of the pick
                // before TakeSegment stores it as m_pLine.
                CLineRef ref = pick.m_Line1;
                ref.m_pCurve = curve;
                TakeSegment(ref);
                result = 1;
            } else if (assist && assist->GetLine()) {
                TakeAssistantLine(assist);
                result = 1;
            }
        }
    } else {
        // The pick is kept apart from the one that follows the mouse. A distance entered later
        // through SetEditedDistance thus goes to the clicked point, wherever the cursor has moved
        // since.
        m_EditedPick = pick;
        result = pick.m_nKind != PICK_NONE;
        if (IsSegmentPoint(pick) && m_pDialog) {
            m_pDialog->SetDistanceText(DialogLengthText(GetPointDistance(pick)));
            m_pDialog->Show();
        }
    }
    Redraw();
    return result;
}

int CTUnParallel_P::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 0 || !m_bBoxPick) return 1;
    // This runs while m_bBoxPick is still 1, so the moving corner of the box is brought to the
    // release position before the box closes.
    OnMouseMove(flags, pt);
    m_bBoxPick = 0;
    // A box counts only when it is unambiguous: exactly one segment, or no segment and a single
    // primitive that is an assistant line. In other cases the tool stays in step 0 with nothing
    // taken.
    if (m_BoxSegments.size() == 1 && m_BoxSegments.front().m_pCurve) {
        TakeSegment(m_BoxSegments.front());
    } else if (m_BoxSegments.empty() && m_BoxPrimitives.size() == 1) {
        auto* assist = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives.front());
        if (assist && assist->GetLine()) TakeAssistantLine(assist);
    }
    Redraw();
    return 1;
}

void CTUnParallel_P::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// Gives the place of the picked point in the parallel lists, or -1 when it is not on the chosen
// line. As only one of m_Nodes and m_SegmentPoints is filled, the same index fits m_Positions,
// m_Distances and m_Set.
int CTUnParallel_P::IndexOfPick(const CPickInfo& pick) const {
    if (!m_pLine) return -1;
    if (pick.m_Elem.m_pNode) {
        const auto it = std::find(m_Nodes.begin(), m_Nodes.end(), pick.m_Elem.m_pNode);
        if (it != m_Nodes.end()) return static_cast<int>(it - m_Nodes.begin());
    }
    if (pick.m_Elem.m_pCtrlPoint) {
        const auto it = std::find(m_SegmentPoints.begin(), m_SegmentPoints.end(), pick.m_Elem.m_pCtrlPoint);
        if (it != m_SegmentPoints.end()) return static_cast<int>(it - m_SegmentPoints.begin());
    }
    return -1;
}

bool CTUnParallel_P::SetPointDistance(const CPickInfo& pick, int distance) {
    const int i = IndexOfPick(pick);
    if (i < 0) return false;
    m_Distances[static_cast<std::size_t>(i)] = distance;
    // The flag is separate from the value because a distance of 0 can be set on purpose. Such a
    // point pins the course to the source, while an unset one lets the distance run past it.
    m_Set[static_cast<std::size_t>(i)] = 1;
    return true;
}

// A set point returns its stored, signed distance. For an unset point the distance to the current
// preview is measured, which is a magnitude without a side.
int CTUnParallel_P::GetPointDistance(const CPickInfo& pick) const {
    const int i = IndexOfPick(pick);
    if (i < 0) return 0;
    const auto k = static_cast<std::size_t>(i);
    if (m_Set[k]) return m_Distances[k];
    return DistanceToPolyline(m_Positions[k], m_Preview, UnitsPerMM());
}

// Zeros that were set do not count, so Finish changes nothing when every distance is 0.
bool CTUnParallel_P::HasDistance() const {
    return std::any_of(m_Distances.begin(), m_Distances.end(), [](int d) { return d != 0; });
}

void CTUnParallel_P::SetEditedDistance(int distance) {
    if (!SetPointDistance(m_EditedPick, distance)) return;
    UpdatePreview();
    Redraw();
}

void CTUnParallel_P::UpdatePreview() {
    BuildOffsetPreview(m_Positions, m_Distances, m_Set, m_Source, UnitsPerMM(), &m_Preview);
}

// Takes the shortest perpendicular from a to the course, including its straight extensions past
// both ends. The result is 0 when fewer than two distinct points remain or no foot is found.
int CTUnParallel_P::DistanceToPolyline(CPoint a, const CPointList& polyline, int u) {
    CPointList work = polyline;
    // A repeated point would give a segment without direction, on which no foot can be found.
    RemoveDuplicatePointsOpen(work);
    if (work.GetCount() < 2) return 0;
    double best = DBL_MAX;
    auto consider = [&](CPoint foot) {
        double d = 0.0;
        PointDistanceEx(a, foot, d);
        best = std::min(best, d);
    };
    auto within = [](CPoint p, CPoint q, CPoint f) {
        // The foot must be no farther from either end than the ends are from each other, on both
        // axes. For a segment from 0 to 100, a foot at 120 fails the test from p, and one at -40
        // fails the test from q, being 140 away.
        return std::abs(p.x - q.x) >= std::abs(p.x - f.x) && std::abs(p.y - q.y) >= std::abs(p.y - f.y) &&
               std::abs(q.x - p.x) >= std::abs(q.x - f.x) && std::abs(q.y - p.y) >= std::abs(q.y - f.y);
    };
    POSITION pos = work.GetHeadPosition();
    CPoint prev = work.GetNext(pos);
    while (pos) {
        const CPoint q = work.GetNext(pos);
        CPoint f;
        FootOnLinePts(prev, q, a, f);
        if (within(prev, q, f)) consider(f);
        prev = q;
    }
    // Past an end the course goes straight on along its last millimetre.
    for (const bool atHead : {true, false}) {
        const CPoint end = atHead ? work.GetHead() : work.GetTail();
        CPoint v, f;
        VertexAtDistanceOnOpen(work, end.x, end.y, atHead ? u : -u, v);
        FootOnLinePts(end, v, a, f);
        // A product of 0 or less means that the foot lies at the end or beyond it, away from v.
        // With the end at (0, 0) and v at (100, 0), a foot at (-30, 0) gives -3000 and counts; one
        // at (30, 0) is left to the segment loop.
        if ((double(f.x) - end.x) * (double(v.x) - end.x) + (double(f.y) - end.y) * (double(v.y) - end.y) <= 0.0)
            consider(f);
    }
    return best == DBL_MAX ? 0 : RoundClamp(best);
}

void CTUnParallel_P::BuildOffsetPreview(const std::vector<CPoint>& positions, const std::vector<int>& distances,
                                        const std::vector<int>& set, const CPointList& source, int u, CPointList* out) {
    // Joins offset stretches that run from one set point to the next. Take points A, B, C, D with
    // 100 set on B and 300 on D: A to B is offset by a constant 100, C is skipped, and B to D goes
    // from 100 to 300.
    if (source.GetCount() <= 1 || positions.empty()) {
        *out = source;
        return;
    }
    out->RemoveAll();
    const std::size_t n = positions.size();
    CPoint start = positions.front();
    int startDistance = distances.front();
    bool started = false;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        int endDistance = distances[i];
        if (!set[i]) {
            if (!last) continue;
            // Past the last set point the distance stays constant up to the end of the course.
            endDistance = startDistance;
        } else if (positions[i] == positions.front()) {
            // A set point at the very start only opens a stretch, as there is no course before it
            // to offset.
            started = true;
            start = positions[i];
            startDistance = distances[i];
            continue;
        } else if (!started) {
            // This is the first set point and it lies inside the course, so its distance also
            // holds back to the beginning.
            startDistance = distances[i];
            started = true;
        }
        CPointList stretch, offset;
        // When the part can't be cut out, start stays where it was, and the next stretch reaches
        // over this point.
        if (!ExtractOpenPart(u, source, start.x, start.y, positions[i].x, positions[i].y, stretch) ||
            stretch.GetCount() < 2)
            continue;
        OffsetStretch(stretch, startDistance, endDistance, u, &offset);
        // The next stretch begins at the same point with the same distance, so its first point
        // takes the place of this last one.
        if (!last && !offset.IsEmpty()) offset.RemoveTail();
        Append(*out, offset);
        start = positions[i];
        startDistance = distances[i];
    }
    // The preview always ends up as something that can be drawn and measured, with the source
    // standing in for a failed offset.
    if (out->GetCount() < 2) *out = source;
}

// Finds where the normal to the source course at p meets the preview. On failure it returns false
// and leaves hit untouched, so callers must choose their own fallback.
bool CTUnParallel_P::NormalHit(CPoint p, CPoint* hit) const {
    const int u = UnitsPerMM();
    double a = 0.0, b = 0.0, c = 0.0;
    if (!NormalLineOnPolyline(u, m_Source, p.x, p.y, u, a, b, c)) return false;
    CPointList hits;
    if (!IntersectLinePolyline(a, b, c, m_Preview, hits) || hits.IsEmpty()) return false;
    // The normal is a full line and can cross a bent preview several times; the crossing nearest
    // to p is taken.
    int distance = 0;
    *hit = NearestPointInList(p.x, p.y, hits, distance);
    return true;
}

void CTUnParallel_P::Finish() {
    // The whole preview is checked before anything is changed. If one point is out of range, no
    // undo entry is made and the piece stays as it was, but the tool still finishes and resets.
    bool inRange = m_Preview.GetCount() > 1;
    for (const CPoint& p : m_Preview) inRange = inRange && InModelRange(p);
    if (m_pLine && HasDistance() && inRange) {
        // The undo state has to be saved before the first point is added or moved.
        SaveUndo();
        if (m_nReplace == 0) AddOffsetLine();
        else if (m_Nodes.size() > 1) ReplaceInAssistantLine();
        else if (m_SegmentPoints.size() > 1) ReplaceInBorder();
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTUnParallel_P::AddOffsetLine() {
    CGPattern* piece = m_pLine->GetPattern();
    if (!piece) return;
    // Copies the positions of every size into a new point of the piece, so the new line shares no
    // point with its source and later edits of one leave the other alone.
    auto copyPoint = [&](const CGDPPoint* source, COLORREF colour, int visible) -> CGDPPoint* {
        if (!source) return nullptr;
        auto* point = new CGDPPoint(piece, colour, visible);
        for (int s = 0; s < source->GetPosCount(); ++s) {
            const CPoint p = source->GetPos(s);
            point->SetPos(s, p.x, p.y);
        }
        piece->AddCtrlPoint(point);
        return point;
    };
    CGDCtrlPointList nodes;
    auto addNode = [&](const CGDPPoint* point, const CGDPPoint* startTangent, const CGDPPoint* endTangent, int type,
                       int grading) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = copyPoint(point, g_LineColor, 0);
        // Handles are always shown, in white, whatever the source's look.
        node->m_pStartTangent = copyPoint(startTangent, 0xFFFFFF, 1);
        node->m_pEndTangent = copyPoint(endTangent, 0xFFFFFF, 1);
        node->m_nType = type;
        node->m_nGrading = grading;
        nodes.AddTail(node);
    };
    if (m_Nodes.size() > 1) {
        for (CGDCtrlPoint* n : m_Nodes) addNode(n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent, n->m_nType, n->m_nGrading);
    } else if (m_SegmentPoints.size() > 1) {
        for (std::size_t i = 0; i < m_SegmentPoints.size(); ++i) {
            const CGPCtrlPoint* cp = m_SegmentPoints[i];
            const bool end = i == 0 || i + 1 == m_SegmentPoints.size();
            // Inner points keep their curve types and any other type becomes a corner. The two
            // ends are corners whatever they were, since the border beyond them is not part of the
            // new line.
            const int type = !end && (cp->m_nType == CPT_CURVE || cp->m_nType == CPT_FREE_CURVE || cp->m_nType == CPT_ARC)
                                 ? cp->m_nType
                                 : NODE_CORNER;
            addNode(cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent, type, cp->m_bGrading);
        }
    } else {
        return;
    }
    // The ends onto the preview's ends, the inner points along their normals.
    std::size_t i = 0;
    const std::size_t count = static_cast<std::size_t>(nodes.GetCount());
    for (CGDCtrlPoint* node : nodes) {
        CGDPPoint* point = node->m_pPoint;
        CPoint to;
        if (i == 0) to = m_Preview.GetHead();
        else if (i + 1 == count) to = m_Preview.GetTail();
        else if (!NormalHit(point->GetPos(m_nBaseSize), &to)) to = point->GetPos(m_nBaseSize);
        MovePoint(point, m_nBaseSize, to.x, to.y);
        ++i;
    }
    auto* source = dynamic_cast<CGAssistantCurve*>(m_pLine);
    CGDPLine* sourceLine = source ? source->GetLine() : nullptr;
    // The copy is closed only if the source is a closed assistant line; a border segment gives an
    // open one.
    CGDPLine* line = AddLineOnNodes(piece, nodes, sourceLine ? sourceLine->IsClosed() : 0, 1);
    // A piece's own line in white and plain, not in the drawing settings; an
    // assistant line's copy then takes its look.
    line->SetColor(0xFFFFFF);
    line->SetLineType(0);
    if (sourceLine) {
        line->SetLineType(sourceLine->GetLineType());
        line->SetLineWidth(sourceLine->GetLineWidth());
        int style = 0, variant = 0, height = 0, step = 0;
        sourceLine->GetDecoration(&style, &variant, &height, &step);
        line->SetDecoration(style, variant, height, step);
    }
    line->MarkChanged(-1);
}

// Moves the points themselves onto the preview in the base size and returns the indexes of those
// the caller must remove, in rising order. Both input lists must run parallel to m_Positions. The
// two ends are never dropped.
std::vector<int> CTUnParallel_P::MoveOwnPoints(const std::vector<CGDPPoint*>& points, const std::vector<int>& grading) {
    std::vector<int> dropped;
    const std::size_t n = points.size();
    if (n < 2) return dropped;
    MovePoint(points.front(), m_nBaseSize, m_Preview.GetHead().x, m_Preview.GetHead().y);
    MovePoint(points.back(), m_nBaseSize, m_Preview.GetTail().x, m_Preview.GetTail().y);
    const int u = UnitsPerMM();
    int previous = -1;
    double previousLength = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        CPoint hit;
        // m_Positions holds the places recorded when the line was taken, so the points already
        // moved in this loop don't affect the normals.
        if (!NormalHit(m_Positions[i], &hit)) {
            dropped.push_back(static_cast<int>(i));
            continue;
        }
        CPointList part;
        double length = 0.0;
        if (ExtractOpenPart(u, m_Preview, m_Preview.GetHead().x, m_Preview.GetHead().y, hit.x, hit.y, part))
            PolylineLengthEx(part, length);
        // Lengths are measured along the preview from its head. If the previous kept point lies at
        // 3000 and this one at 2500, their order has turned round and one must go.
        if (previous >= 0 && length < previousLength) {
            // The offset course turned the order of two points round: one goes,
            // a point that is not a grading point before one that is.
            if (grading[static_cast<std::size_t>(previous)]) {
                dropped.push_back(static_cast<int>(i));
                continue;
            }
            dropped.push_back(previous);
        }
        MovePoint(points[i], m_nBaseSize, hit.x, hit.y);
        previous = static_cast<int>(i);
        previousLength = length;
    }
    // The indexes can come out of order: point 3 finds no hit and is added, then point 4 pushes
    // out point 2, giving 3, 2. ReplaceInAssistantLine needs them sorted for its binary search.
    std::sort(dropped.begin(), dropped.end());
    return dropped;
}

void CTUnParallel_P::ReplaceInAssistantLine() {
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_pLine);
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line) return;
    std::vector<CGDPPoint*> points;
    std::vector<int> grading;
    for (CGDCtrlPoint* node : m_Nodes) {
        points.push_back(node->m_pPoint);
        grading.push_back(node->m_nGrading);
    }
    const std::vector<int> dropped = MoveOwnPoints(points, grading);
    if (!dropped.empty()) {
        CGDCtrlPointList kept;
        for (std::size_t i = 0; i < m_Nodes.size(); ++i)
            if (!std::binary_search(dropped.begin(), dropped.end(), static_cast<int>(i))) kept.AddTail(m_Nodes[i]);
        if (kept.GetCount() > 1) line->SetNodes(kept);
    }
    line->MarkChanged(-1);
    curve->SetModified(-1);
}

void CTUnParallel_P::ReplaceInBorder() {
    auto* border = dynamic_cast<CGPCurve*>(m_pLine);
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece) return;
    std::vector<CGDPPoint*> points;
    std::vector<int> grading;
    for (CGPCtrlPoint* cp : m_SegmentPoints) {
        points.push_back(cp->m_pPoint);
        grading.push_back(cp->m_bGrading);
    }
    // The border's seam-line copy follows the moved points rather than being dropped.
    CSeamLineFollower seamLine;
    // The seam line has to be captured before the points move and followed only after the border
    // has its final control points.
    seamLine.Capture(border);
    const std::vector<int> dropped = MoveOwnPoints(points, grading);
    for (CGDPPoint* point : points)
        if (point) piece->UpdateCtrlPoint(point);
    // Removing a point from the border does not change m_SegmentPoints, so the remaining indexes
    // stay valid throughout the loop.
    for (int i : dropped) border->RemoveCtrlPoint(m_SegmentPoints[static_cast<std::size_t>(i)]);
    border->SetModified(-1);
    CCtrlPointList all;
    border->CopyCtrlPoints(&all);
    border->SetCtrlPoints(all, seamLine.NotifyFlag(border));
    seamLine.Follow();
}

void CTUnParallel_P::Draw(CDC* dc) {
    if (m_nStep == 0) {
        CTKSTool::Draw(dc);
        return;
    }
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pLine ? m_pLine->GetPattern() : nullptr;
    if (!style || !piece) return;
    DrawPointList(piece, dc, m_Preview, 0, ToolLineWidth(), g_MarkColor1);
    auto mark = [&](const CPickInfo& pick) {
        const int i = IndexOfPick(pick);
        if (i < 0) return;
        // The mark goes on the recorded source position, not on the offset course.
        const CPoint p = m_Positions[static_cast<std::size_t>(i)];
        DrawPointMark(piece, dc, p.x, p.y, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
    };
    mark(m_PickState.m_Pick);
    mark(m_EditedPick);
    const CViewTransform view = style->GetViewport();
    LOGFONT font = g_SizeVariableFont;
    font.lfHeight = RoundClamp(16 * view.Scale());
    for (std::size_t i = 0; i < m_Positions.size(); ++i) {
        if (!m_Set[i]) continue;
        const CPoint p = m_Positions[i];
        DrawDotMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
        const CPoint screen = piece->PatternToScreen(p.x, p.y);
        // The gap between dot and label is added in screen coordinates and then turned back into
        // model ones, so it stays two dot sizes at every zoom.
        const CPoint at = style->ScreenToModel(CPoint(screen.x + 2 * g_PointDotSize, screen.y + 2 * g_PointDotSize));
        DrawMultilineText(dc, at.x, at.y, font, DialogLengthText(m_Distances[i]), g_MarkColor1, view);
    }
}
