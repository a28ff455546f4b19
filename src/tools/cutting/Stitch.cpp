// The stitch-line tool: picks, the runs it writes and cuts, its drawing.
#include "tools/cutting/Stitch.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamParam.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"

#include <cstdlib>

namespace {

constexpr int kCursorStitch = 775;
constexpr UINT IDS_STITCH_PROMPT = 40070;

CGPCurve* LineOf(CGPCtrlPoint* point) { return point ? point->m_pCurve : nullptr; }

// The control point `steps` places after (negative: before) the point, wrapping.
CGPCtrlPoint* Neighbour(CGPCtrlPoint* point, int steps) {
    CGPCurve* line = LineOf(point);
    const int count = line ? line->GetCtrlPointCount() : 0;
    if (count == 0) return nullptr;
    const int at = line->GetCtrlPointIndex(point);
    if (at < 0) return nullptr;
    // The remainder of a negative number is negative in C++, hence the second step: index 0, one
    // step back on a line of 5 points gives -1, then 4. On a line with one point the neighbour is
    // the point itself, which is why the walks below stop on reaching their start.
    return line->GetCtrlPointByIndex(((at + steps) % count + count) % count);
}

// Creates the record on first use. Code that merely reads should test m_pStitch instead, because
// FindPrevStitchPoint takes the mere presence of a record as a stitch point.
CGSeamParam* RecordOf(CGPCtrlPoint* point) {
    if (!point->m_pStitch) {
        point->m_pStitch = new CGSeamParam();
        point->m_pStitch->m_pOwner = point;
    }
    return point->m_pStitch;
}

void DeleteRecord(CGPCtrlPoint* point) {
    delete point->m_pStitch;
    // The pointer must be cleared, since the rest of the tool reads null as a point without
    // stitching.
    point->m_pStitch = nullptr;
}

// A record with neither flag goes.
void DropIfEmpty(CGPCtrlPoint* point) {
    // A record is shared by the run that arrives at the point and the run that leaves it, so
    // switching one off may free the record only when the other is off too.
    if (point->m_pStitch && !point->m_pStitch->m_backward.m_bEnabled && !point->m_pStitch->m_forward.m_bEnabled)
        DeleteRecord(point);
}

void DeleteAllRecords(CGPCurve* line) {
    // Only the records go; the control points stay in the line, so the position remains valid
    // during the walk.
    for (POSITION pos = line->GetFirstCtrlPointPosition(); pos;) DeleteRecord(line->GetNextCtrlPoint(pos));
}

// The forward group describes a run that leaves the point along the line, the backward group one
// that reaches it from behind. A forward group with length 0 runs on to a later end mark, or over
// the whole line if there is none; a nonzero length is a run of that length from the point.
bool Starts(const CGSeamParam* r) { return r && r->m_forward.m_bEnabled; }
bool Ends(const CGSeamParam* r) { return r && r->m_backward.m_bEnabled; }

// Distances and length come in separately because the start and end of a run may differ in
// distances, and because the sign of the length in the values is turned into a choice of group by
// the caller. The m_nLength of the values is not used here.
CGStitchGroup Group(int enabled, const CStitchValues& v, const int (&abc)[3], int length) {
    CGStitchGroup g;
    g.m_bEnabled = enabled;
    g.m_bKeepEnds = v.m_bNotExtend;
    g.m_nLineType = v.m_nLineType;
    g.m_nPatternType = v.m_nCurveType;
    g.m_nDistanceA = abc[0];
    g.m_nDistanceB = abc[1];
    g.m_nDistanceC = abc[2];
    g.m_nPatternLength = v.m_nPitch;
    g.m_nPatternHeight = v.m_nHeight;
    g.m_nLength = length;
    return g;
}

// A group holds one set of distances, so start and end receive the same. EditRangeStitch replaces
// the end set when the second point has its own.
CStitchValues ValuesOf(const CGStitchGroup& g) {
    CStitchValues v;
    v.m_nLineType = g.m_nLineType;
    v.m_nCurveType = g.m_nPatternType;
    v.m_nStart[0] = v.m_nEnd[0] = g.m_nDistanceA;
    v.m_nStart[1] = v.m_nEnd[1] = g.m_nDistanceB;
    v.m_nStart[2] = v.m_nEnd[2] = g.m_nDistanceC;
    v.m_nPitch = g.m_nPatternLength;
    v.m_nHeight = g.m_nPatternHeight;
    v.m_nLength = g.m_nLength;
    v.m_bNotExtend = g.m_bKeepEnds;
    return v;
}

// Both codes at zero is how a dialog asks for the stitch to be removed.
bool NoPattern(const CStitchValues& v) { return v.m_nLineType == 0 && v.m_nCurveType == 0; }

}  // namespace

// ---------------------------------------------------------------- values

int StyleUnitsPerMM() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}

// The settings hold one set of distances, converted here to the units of the current style and
// used for both start and end.
CStitchValues CStitchValues::LastUsed() {
    const int u = StyleUnitsPerMM();
    CStitchValues v;
    v.m_bNotExtend = g_StitchOption1;
    const int abc[3] = {SettingToUnits(g_StitchOption2, u), SettingToUnits(g_StitchOption3, u),
                        SettingToUnits(g_StitchOption4, u)};
    for (int k = 0; k < 3; ++k) v.m_nStart[k] = v.m_nEnd[k] = abc[k];
    v.m_nLineType = g_StitchOption5;
    v.m_nCurveType = g_StitchOption6;
    v.m_nPitch = SettingToUnits(g_StitchLength1, u);
    v.m_nHeight = SettingToUnits(g_StitchLength2, u);
    v.m_nLength = SettingToUnits(g_StitchOption7, u);
    return v;
}

// Stores the start distances only: after a range with 10 at the start and 15 at the end, the next
// dialog offers 10 for both.
void CStitchValues::StoreAsLastUsed(bool withLength) const {
    const int u = StyleUnitsPerMM();
    g_StitchOption1 = m_bNotExtend;
    g_StitchOption2 = UnitsToSetting(m_nStart[0], u);
    g_StitchOption3 = UnitsToSetting(m_nStart[1], u);
    g_StitchOption4 = UnitsToSetting(m_nStart[2], u);
    g_StitchOption5 = m_nLineType;
    g_StitchOption6 = m_nCurveType;
    g_StitchLength1 = UnitsToSetting(m_nPitch, u);
    g_StitchLength2 = UnitsToSetting(m_nHeight, u);
    // Range edits pass false because they have no length of their own, so the length of the last
    // point stitch survives them.
    if (withLength) g_StitchOption7 = UnitsToSetting(m_nLength, u);
}

namespace {

// Dialog 777 from values and back; IDOK when accepted.
int RunEdgesDialog(CStitchValues* v) {
    CStitchEdgesDlg dlg;
    dlg.m_nStraightCode = v->m_nLineType;
    dlg.m_nCurveCode = v->m_nCurveType;
    for (int k = 0; k < 3; ++k) {
        dlg.m_nStart[k] = v->m_nStart[k];
        dlg.m_nEnd[k] = v->m_nEnd[k];
    }
    dlg.m_nWaveLength = v->m_nPitch;
    dlg.m_nWaveHeight = v->m_nHeight;
    dlg.m_bNotExtend = v->m_bNotExtend;
    // Nothing has been written back yet, so a cancelled dialog leaves the caller's values as they
    // were.
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    v->m_nLineType = dlg.m_nStraightCode;
    v->m_nCurveType = dlg.m_nCurveCode;
    for (int k = 0; k < 3; ++k) {
        v->m_nStart[k] = dlg.m_nStart[k];
        v->m_nEnd[k] = dlg.m_nEnd[k];
    }
    v->m_nPitch = dlg.m_nWaveLength;
    v->m_nHeight = dlg.m_nWaveHeight;
    v->m_bNotExtend = dlg.m_bNotExtend;
    return IDOK;
}

}  // namespace

// ---------------------------------------------------------------- the tool

void CTSeamSticth::Reset() {
    m_bDialogOpen = 0;
    m_pFirst = m_pSecond = nullptr;
    m_pPiece = nullptr;
    // A negative size and a null piece mean that neither is fixed yet; the next pick sets them.
    m_nSize = -1;
    m_Selection.clear();
    CTKSTool::Reset();
}

void CTSeamSticth::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTSeamSticth::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTSeamSticth::CanUndoStep() { return m_nStep > 0 || m_pFirst || !m_Selection.empty() || m_bBoxPick; }

// Returns the index in the selection or -1. Clicks use it to toggle a segment, the box to avoid
// adding one twice.
int CTSeamSticth::FindSegment(const CLineRef& segment) const {
    for (std::size_t k = 0; k < m_Selection.size(); ++k)
        if (m_Selection[k] == segment) return int(k);
    return -1;
}

void CTSeamSticth::StartBox(CPoint pt) {
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
}

// The press and release handlers call this first, so the pick they read belongs to their own point
// and step.
int CTSeamSticth::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorStitch);
    m_ptLast = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = m_pPiece;
    int found = 0;
    if (m_nStep == 1) {
        // With the first point chosen, the pick is narrowed to places that can end the range, plus
        // free ones for the rubber line.
        state.m_nDetailMask = PD_FREE | PD_BORDER_GRADING | PD_BORDER_OTHER;
        state.m_nPieceKinds = PK_MASK_BORDERS;
        found = CTKSTool::OnMouseMove(flags, pt);
    } else if (m_nStep == 0) {
        const bool collecting = !m_Selection.empty() || m_bBoxPick;
        // Once segments are being collected, control points are no longer offered, so a click near
        // a corner takes the segment and does not begin a point pick.
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS | (collecting ? 0 : PD_BORDER_GRADING | PD_BORDER_OTHER);
        state.m_nPieceKinds = PK_MASK_BORDERS;
        // A box may begin before any pick has fixed the size; the base size is used then.
        if (m_bBoxPick && m_nSize < 0) {
            CGStyle* style = GetStyle();
            state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
        }
        // Clicks stay in the selection's piece; a box may add segments of
        // any piece, in the tool's size.
        if (m_bBoxPick) state.m_pPieceFilter = nullptr;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(IDS_STITCH_PROMPT);
    RedrawToolGraphics();
    return found;
}

int CTSeamSticth::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep > 0) {
        // A separate click on the second point ends the pick in the same way as dragging to it and
        // letting go.
        if (m_nStep == 1 && pick.m_nKind == PICK_CTRL_POINT) return OnLButtonUp(flags, pt);
        return 0;
    }
    int result = 0;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && !pick.m_Line1.m_CtrlPoints.empty()) {
        // The first segment fixes piece and size for the clicks that follow.
        if (!m_pPiece || m_nSize < 0) {
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
        }
        const int at = FindSegment(pick.m_Line1);
        // Clicking a selected segment again takes it out.
        if (at >= 0) m_Selection.erase(m_Selection.begin() + at);
        else m_Selection.push_back(pick.m_Line1);
        result = 1;
    } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
        m_pFirst = pick.m_Elem.m_pCtrlPoint;
        m_pPiece = pick.m_pPiece;
        m_nSize = pick.m_nSize;
        m_nStep = 1;
        result = 1;
    } else if (!m_bBoxPick) {
        StartBox(pt);
        result = 1;
    }
    // Removing the last segment also releases the piece and size, so the next click may go to
    // another piece.
    if (m_Selection.empty() && !m_pFirst && !m_bBoxPick) Reset();
    Redraw();
    return result;
}

int CTSeamSticth::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 1) {
        m_pSecond = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pCtrlPoint : nullptr;
        // A release elsewhere keeps the first point: a later click on the
        // second one completes the pick.
        if (m_pSecond) {
            // Letting go on the point that was pressed edits the stitch of that point; letting go
            // on another one edits the range between them.
            if (m_pSecond == m_pFirst) EditPointStitch(m_pFirst);
            else EditRangeStitch(m_pFirst, m_pSecond);
            // The editors have already reset the tool by now, so the box clean-up below is not
            // needed on this path.
            return 1;
        }
    } else if (m_nStep == 0 && m_bBoxPick && m_ptBoxStart != m_ptBoxEnd) {
        // A press and release in one place is a click on nothing, not a box.
        CGStyle* style = GetStyle();
        for (std::size_t k = 0; k < m_BoxSegments.size(); ++k) {
            const CLineRef& segment = m_BoxSegments[k];
            // The first box segment fixes piece and size if no click did so before.
            if (!m_pPiece || m_nSize < 0) {
                m_pPiece = segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr;
                m_nSize = m_BoxSegmentSizes.empty() || m_BoxSegmentSizes[0] < 0
                              ? (style ? style->GetBaseSizeIndex() : 0)
                              : m_BoxSegmentSizes[0];
            }
            // Unlike a click, a box does not toggle: a segment that is already selected stays
            // selected.
            if (FindSegment(segment) < 0) m_Selection.push_back(segment);
        }
        result = m_BoxSegments.empty() ? 0 : 1;
    }
    m_bBoxPick = 0;
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    if (m_nStep == 0 && m_Selection.empty()) Reset();
    Redraw();
    return result;
}

// Joins the selected segments into runs of control points and empties the selection. Segments B-C,
// A-B and C-D become B-C, then A-B-C, then A-B-C-D, whatever order they were picked in. They are
// joined end to start and never turned round; a full loop comes out with equal first and last
// points.
std::vector<std::vector<CGPCtrlPoint*>> CTSeamSticth::ChainSegments() {
    std::vector<std::vector<CGPCtrlPoint*>> chains;
    std::vector<CLineRef> left = std::move(m_Selection);
    m_Selection.clear();
    while (!left.empty()) {
        std::vector<CGPCtrlPoint*> chain = left.front().m_CtrlPoints;
        left.erase(left.begin());
        for (bool joined = true; joined && !chain.empty();) {
            joined = false;
            for (auto it = left.begin(); it != left.end(); ++it) {
                const std::vector<CGPCtrlPoint*>& points = it->m_CtrlPoints;
                if (points.empty()) continue;
                if (points.front() == chain.back()) {
                    // The shared point is skipped, here at the front of the added segment and
                    // below at its back, so it appears once in the chain.
                    chain.insert(chain.end(), points.begin() + 1, points.end());
                } else if (points.back() == chain.front()) {
                    chain.insert(chain.begin(), points.begin(), points.end() - 1);
                } else {
                    continue;
                }
                left.erase(it);
                joined = true;
                // Erasing invalidates the iterator, and the longer chain may now fit segments
                // passed over before, so the scan starts again.
                break;
            }
        }
        if (!chain.empty()) chains.push_back(std::move(chain));
    }
    return chains;
}

int CTSeamSticth::OnRButtonDown(UINT flags, CPoint pt) {
    // Without a selection the click goes to the base class in step 0 and is swallowed while a
    // second point is awaited.
    if (m_Selection.empty()) return m_nStep == 0 ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    const std::vector<std::vector<CGPCtrlPoint*>> chains = ChainSegments();
    // A single open chain is edited as a range, so the dialog shows the stitch it already has.
    // Several chains, or a closed one, share a dialog that starts from the last used values.
    if (chains.size() == 1 && chains[0].front() != chains[0].back()) {
        m_pFirst = chains[0].front();
        m_pSecond = chains[0].back();
        EditRangeStitch(m_pFirst, m_pSecond);
        return 1;
    }
    CStitchValues values = CStitchValues::LastUsed();
    m_bDialogOpen = 1;
    if (RunEdgesDialog(&values) == IDOK) {
        m_bDialogOpen = 0;
        // One undo state is saved ahead of the loop, so the chains are undone together.
        SaveUndo();
        for (const std::vector<CGPCtrlPoint*>& chain : chains) {
            // Equal ends mean that the chain closes on itself, so the whole line is stitched from
            // that point.
            if (chain.front() == chain.back()) SetLineStitch(chain.front(), values);
            else SetRangeStitch(chain.front(), chain.back(), values);
        }
        values.StoreAsLastUsed(false);
    }
    m_bDialogOpen = 0;
    Redraw();
    return 1;
}

// Takes back one thing per call: an open box first, then the last segment, then the first point.
// When nothing is left the tool resets, and the repeated mouse move refreshes the pick for the new
// state.
int CTSeamSticth::UndoStep() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
    } else if (!m_Selection.empty()) {
        m_Selection.pop_back();
    } else if (m_pFirst) {
        m_pFirst = nullptr;
        m_nStep = 0;
    }
    if (!m_pFirst && m_Selection.empty() && !m_bBoxPick) Reset();
    OnMouseMove(0, m_ptLast);
    return 1;
}

// ---------------------------------------------------------------- writing

void CTSeamSticth::UpdateLine(CGPCurve* line) {
    if (line) line->SetModified(-1);
}

// Edits the stitch of a single point, where the sign of the length gives the direction: 300 runs
// forward from the point, -300 is stored as a backward group of 300, and 0 stitches the whole line
// from here.
void CTSeamSticth::EditPointStitch(CGPCtrlPoint* point) {
    CGPCurve* line = LineOf(point);
    if (!line) {
        Reset();
        return;
    }
    CStitchValues values = CStitchValues::LastUsed();
    const CGSeamParam* record = point->m_pStitch;
    // A backward group with length 0 is the end mark of a range and not a stitch of this point, so
    // it is passed over. The stored length is positive and gets its minus sign back for the
    // dialog.
    if (record && record->m_backward.m_bEnabled && record->m_backward.m_nLength != 0) {
        values = ValuesOf(record->m_backward);
        values.m_nLength = -values.m_nLength;
    } else if (Starts(record)) {
        values = ValuesOf(record->m_forward);
    }
    CStitchDlg dlg;
    dlg.m_nStraightCode = values.m_nLineType;
    dlg.m_nCurveCode = values.m_nCurveType;
    dlg.m_nA = values.m_nStart[0];
    dlg.m_nB = values.m_nStart[1];
    dlg.m_nC = values.m_nStart[2];
    dlg.m_nWaveLength = values.m_nPitch;
    dlg.m_nWaveHeight = values.m_nHeight;
    dlg.m_nStitchLength = values.m_nLength;
    dlg.m_bNotExtend = values.m_bNotExtend;
    m_bDialogOpen = 1;
    if (dlg.DoModal() == IDOK) {
        m_bDialogOpen = 0;
        values.m_nLineType = dlg.m_nStraightCode;
        values.m_nCurveType = dlg.m_nCurveCode;
        const int abc[3] = {dlg.m_nA, dlg.m_nB, dlg.m_nC};
        for (int k = 0; k < 3; ++k) values.m_nStart[k] = values.m_nEnd[k] = abc[k];
        values.m_nPitch = dlg.m_nWaveLength;
        values.m_nHeight = dlg.m_nWaveHeight;
        values.m_nLength = dlg.m_nStitchLength;
        values.m_bNotExtend = dlg.m_bNotExtend;
        SaveUndo();
        if (NoPattern(values)) {
            if (point->m_pStitch) {
                point->m_pStitch->m_forward.m_bEnabled = 0;
                DropIfEmpty(point);
            }
            UpdateLine(line);
        } else {
            const int length = values.m_nLength;
            if (length != 0) {
                CGSeamParam* r = RecordOf(point);
                if (length < 0) r->m_backward = Group(1, values, values.m_nStart, std::abs(length));
                else r->m_forward = Group(1, values, values.m_nStart, length);
                // The run that reached this point from behind ends here now.
                if (!Ends(point->m_pStitch)) {
                    // Walks back to the nearest point with a record. If an open run starts there
                    // it is switched off; a run with its own length is left alone. The walk is
                    // skipped when the point carries an end mark, because the run behind then ends
                    // properly.
                    for (CGPCtrlPoint* q = Neighbour(point, -1); q && q != point; q = Neighbour(q, -1)) {
                        if (!q->m_pStitch) continue;
                        if (q->m_pStitch->m_forward.m_bEnabled && q->m_pStitch->m_forward.m_nLength == 0)
                            q->m_pStitch->m_forward.m_bEnabled = 0;
                        DropIfEmpty(q);
                        break;
                    }
                }
                // The run ahead no longer ends at its old end.
                for (CGPCtrlPoint* q = Neighbour(point, 1); q && q != point; q = Neighbour(q, 1)) {
                    if (!q->m_pStitch) continue;
                    const bool ends = Ends(q->m_pStitch);
                    if (ends) q->m_pStitch->m_backward.m_bEnabled = 0;
                    // Both flags are read before DropIfEmpty, which may free the record. The walk
                    // ends at the first point where a run ended or starts, so later runs are
                    // untouched.
                    const bool stop = ends || Starts(q->m_pStitch);
                    DropIfEmpty(q);
                    if (stop) break;
                }
            } else {
                // The whole line takes one stitch, so the old records must go first; done the
                // other way round, the new one would be deleted as well.
                DeleteAllRecords(line);
                RecordOf(point)->m_forward = Group(1, values, values.m_nStart, 0);
            }
            UpdateLine(line);
            values.StoreAsLastUsed(true);
        }
    }
    m_bDialogOpen = 0;
    Finish();
}

// Removes what the new range overlaps. With a run from point 2 to point 8 and a new range from 4
// to 6, the walk back switches off the start at 2, the walk ahead the end at 8, and the records
// between 4 and 6 are deleted, leaving 4 to 6 alone.
void CTSeamSticth::CutAroundRange(CGPCtrlPoint* first, CGPCtrlPoint* second) {
    // A run that already ends at the first point does not reach into the range, so nothing behind
    // needs cutting.
    if (!Ends(first->m_pStitch)) {
        for (CGPCtrlPoint* q = Neighbour(first, -1); q && q != second && q != first; q = Neighbour(q, -1)) {
            CGSeamParam* r = q->m_pStitch;
            if (!r) continue;
            bool stop = false;
            // The start is tested before the end, because a point may carry both and then it is
            // the open run starting there that reaches the range. Starts with their own length do
            // not stop the walk.
            if (r->m_forward.m_bEnabled && r->m_forward.m_nLength == 0) {
                r->m_forward.m_bEnabled = 0;
                stop = true;
            } else if (r->m_backward.m_bEnabled) {
                stop = true;
            }
            if (stop) {
                DropIfEmpty(q);
                break;
            }
        }
    }
    // If a run starts at the second point, the next end mark ahead belongs to it and must stay.
    if (!Starts(second->m_pStitch)) {
        for (CGPCtrlPoint* q = Neighbour(second, 1); q && q != first && q != second; q = Neighbour(q, 1)) {
            CGSeamParam* r = q->m_pStitch;
            if (!r) continue;
            const bool ends = r->m_backward.m_bEnabled != 0;
            if (ends) r->m_backward.m_bEnabled = 0;
            if (ends || r->m_forward.m_bEnabled) {
                DropIfEmpty(q);
                break;
            }
        }
    }
    // Whatever started or ended inside the range goes, lengths included. The two end points keep
    // their records, since the walk stops before reaching either.
    for (CGPCtrlPoint* q = Neighbour(first, 1); q && q != second && q != first; q = Neighbour(q, 1)) DeleteRecord(q);
}

// The pattern is stored in the forward group of the first point; the second point gets an end mark
// with its own distances. Order counts: the range runs from first to second in the direction of
// the line.
void CTSeamSticth::WriteRange(CGPCtrlPoint* first, CGPCtrlPoint* second, const CStitchValues& values) {
    RecordOf(first)->m_forward = Group(1, values, values.m_nStart, 0);
    CGStitchGroup& end = RecordOf(second)->m_backward;
    end.m_bEnabled = 1;
    end.m_nDistanceA = values.m_nEnd[0];
    end.m_nDistanceB = values.m_nEnd[1];
    end.m_nDistanceC = values.m_nEnd[2];
    CutAroundRange(first, second);
}

void CTSeamSticth::EditRangeStitch(CGPCtrlPoint* first, CGPCtrlPoint* second) {
    // Neighbour walks a single line, so a range across two lines is refused and the tool resets.
    if (!first || !second || LineOf(first) != LineOf(second)) {
        Reset();
        return;
    }
    if (first == second) {
        EditPointStitch(first);
        return;
    }
    CGPCurve* line = LineOf(first);
    const bool fs = Starts(first->m_pStitch), fe = Ends(second->m_pStitch);
    CStitchValues values = CStitchValues::LastUsed();
    // An existing start gives pattern and distances; the end distances are taken from the second
    // point if a run ends there. The length is set to 0, which marks a run up to an end mark.
    if (fs) {
        values = ValuesOf(first->m_pStitch->m_forward);
        values.m_nLength = 0;
        if (fe) {
            const CGStitchGroup& end = second->m_pStitch->m_backward;
            values.m_nEnd[0] = end.m_nDistanceA;
            values.m_nEnd[1] = end.m_nDistanceB;
            values.m_nEnd[2] = end.m_nDistanceC;
        }
    } else if (fe) {
        // The run that ends at the second point gives its pattern.
        CGPCtrlPoint* prev = FindPrevStitchPoint(second);
        // FindPrevStitchPoint returns only points that have a record, so m_pStitch needs no test
        // of its own. A previous run with a fixed length does not reach the second point and is
        // not used.
        if (prev && prev->m_pStitch->m_forward.m_bEnabled && prev->m_pStitch->m_forward.m_nLength == 0)
            values = ValuesOf(prev->m_pStitch->m_forward);
        const CGStitchGroup& end = second->m_pStitch->m_backward;
        const int abc[3] = {end.m_nDistanceA, end.m_nDistanceB, end.m_nDistanceC};
        // Only the end distances are known for this range, so they are offered for the start too.
        for (int k = 0; k < 3; ++k) values.m_nStart[k] = values.m_nEnd[k] = abc[k];
        values.m_nLength = 0;
    }
    m_bDialogOpen = 1;
    if (RunEdgesDialog(&values) == IDOK) {
        m_bDialogOpen = 0;
        SaveUndo();
        if (NoPattern(values)) {
            if (first->m_pStitch) {
                // Only the start of this range is switched off. If another run ends at the first
                // point its record stays, and the same holds for a run that starts at the second
                // point.
                first->m_pStitch->m_forward.m_bEnabled = 0;
                DropIfEmpty(first);
            }
            if (second->m_pStitch) {
                second->m_pStitch->m_backward.m_bEnabled = 0;
                DropIfEmpty(second);
            }
        } else {
            WriteRange(first, second, values);
            values.StoreAsLastUsed(false);
        }
        UpdateLine(line);
    }
    m_bDialogOpen = 0;
    Finish();
}

void CTSeamSticth::SetLineStitch(CGPCtrlPoint* point, const CStitchValues& values) {
    CGPCurve* line = LineOf(point);
    if (!line) {
        Reset();
        return;
    }
    DeleteAllRecords(line);
    CGSeamParam* r = RecordOf(point);
    // This group is not enabled: it keeps the end distances in the record without marking an end,
    // so the forward run covers the whole line.
    r->m_backward = Group(0, values, values.m_nEnd, 0);
    r->m_forward = Group(1, values, values.m_nStart, 0);
    UpdateLine(line);
    CTSeamSticth::Finish();
}

// Writes a range without a dialog. It saves no undo state itself, so the caller has to do that
// first, as OnRButtonDown does.
void CTSeamSticth::SetRangeStitch(CGPCtrlPoint* first, CGPCtrlPoint* second, const CStitchValues& values) {
    if (!first || !second || first == second || LineOf(first) != LineOf(second) || !LineOf(first)) {
        Reset();
        return;
    }
    CGPCurve* line = LineOf(first);
    WriteRange(first, second, values);
    // WriteRange sets the flag and distances of the end mark but not its keep-ends setting, so
    // that is added here.
    RecordOf(second)->m_backward.m_bKeepEnds = values.m_bNotExtend;
    UpdateLine(line);
}

// Goes back from the point, wrapping, to the nearest one with a record, whichever flags it has.
// After one full lap the result is null.
CGPCtrlPoint* CTSeamSticth::FindPrevStitchPoint(CGPCtrlPoint* point) {
    for (CGPCtrlPoint* q = Neighbour(point, -1); q && q != point; q = Neighbour(q, -1))
        if (q->m_pStitch) return q;
    return nullptr;
}

// ---------------------------------------------------------------- drawing

void CTSeamSticth::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    for (const CLineRef& segment : m_Selection)
        DrawPointList(segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr, dc, segment.m_Polyline, 0, width,
                      g_MarkColor1);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (m_bBoxPick) {
            DrawBoxOutline(dc, width, g_MarkColor1);
            for (const CLineRef& segment : m_BoxSegments)
                DrawPointList(segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr, dc, segment.m_Polyline, 0,
                              width, g_MarkColor1);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        } else if (pick.m_nKind == PICK_CTRL_POINT) {
            CTKSTool::Draw(dc);
        }
    } else if (m_nStep == 1 && m_pFirst && m_pFirst->m_pPoint && m_pPiece) {
        // The position in the picked size, where the rubber line begins.
        const CPoint at = m_pFirst->m_pPoint->GetPos(m_nSize);
        // The first point by its own mark, as the piece draws its control points.
        if (CGStyle* style = GetStyle())
            m_pFirst->Draw(dc, m_nSize, m_pPiece->GetPlacement(), g_MarkColor1,
                           m_pPiece->GetPlacedView(style->GetViewScale()));
        // The rubber line follows the cursor over the piece as well as to
        // a control point.
        if (pick.m_nKind == PICK_CTRL_POINT || (pick.m_nKind == PICK_FREE && pick.m_pPiece == m_pPiece)) {
            CPointList rubber;
            rubber.AddTail(at);
            rubber.AddTail(pick.m_pt);
            DrawPointList(m_pPiece, dc, rubber, 2, width, g_MarkColor1);
        }
        CTKSTool::Draw(dc);
    }
}
