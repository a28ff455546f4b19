// The parallel adjustment: the command's tool, what both variants share, and
// the drafting variant. The piece variant is in ParallelModifyPiece.cpp.
#include "tools/adjust/ParallelModify.h"
#include "tools/adjust/ParallelRuns.h"

#include "geometry/Distances.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"

#include <algorithm>

namespace {

constexpr UINT kPromptIdle = 40085;
constexpr UINT kPromptPickLine = 40086;
// Shown in two steps of the drafting variant: while the second end is awaited and while the moving
// point is chosen.
constexpr UINT kPromptPickPoint = 40087;
constexpr UINT kPromptDrag = 40088;
constexpr UINT kAskMoveInner = 22047;
// A snapping pick of the drag: free points, points, lines' points, crossings, divisions.
constexpr int kSnapDetail = 0xC3;

// Only the list entry goes; the point itself is not deleted. A point that is not listed, or null,
// leaves the list as it was.
void RemovePoint(std::vector<CGDPPoint*>* list, const CGDPPoint* point) {
    list->erase(std::remove(list->begin(), list->end(), point), list->end());
}

// Gives the first node standing on the point, or -1 when no node does. The callers treat -1
// differently for the two ends of a run, so it must stay distinguishable from index 0.
int NodeIndexOfPoint(const std::vector<CGDCtrlPoint*>& nodes, const CGDPPoint* point) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->m_pPoint == point) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- the command's tool.

void CTParallelModify::Reset() {
    // While m_bResetting is set the call does nothing, so a reset that comes back here cannot
    // clear the state a second time halfway through.
    if (m_bResetting) return;
    if (m_pHelper) ReleaseHelper();
    m_pPiece = nullptr;
    // Together with the null piece this is the unpicked state: ScopePick passes both on as the
    // pick's size and piece filters.
    m_nPickSize = -1;
    m_bAxisLock = 0;
    m_bPositionFrozen = 0;
    m_Offsets.clear();
    m_SourcePoints.clear();
    m_Copies.clear();
    m_pMovingPoint = nullptr;
    m_bUndoSaved = 0;
    m_pCopyStyle = nullptr;
    CTKSTool::Reset();
}

// Offers a press to a variant by running its own mouse move first: what the variant can pick there
// decides whether it takes over. On a hit it becomes the helper and gets the press itself, so the
// click that chooses the variant is also its first pick. The result is 1 even when the variant's
// press handler returns 0.
int CTParallelModify::TryVariant(CTKSTool* variant, UINT flags, CPoint pt) {
    if (!variant) return 0;
    variant->Deactivate();
    variant->Activate();
    // The variant is restarted first and given its owner before the trial move, so the move
    // already runs as it will during the adjustment.
    variant->SetOwner(this);
    if (variant->OnMouseMove(flags, pt)) {
        m_pHelper = variant;
        variant->OnLButtonDown(flags, pt);
        return 1;
    }
    // A variant that found nothing is detached before it is reset, which leaves it idle for
    // another try.
    variant->SetOwner(nullptr);
    variant->Reset();
    return 0;
}

// The first press chooses the variant; from then on presses, moves, releases, undo and drawing are
// handed to m_pHelper until Reset releases it.
int CTParallelModify::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    // A drafting line takes the press before a piece line under it, unless
    // the tool gives such a press to the piece.
    const char* order[2] = {DraftingVariantClass(), PieceVariantClass()};
    if (PieceLineFirst()) std::swap(order[0], order[1]);
    int taken = 0;
    // The second variant is asked only when the first one declined. Without a tool host, or
    // without a tool of that class, TryVariant gets null and counts as declined.
    for (const char* name : order)
        if (!taken) taken = TryVariant(g_ToolHost ? g_ToolHost->GetToolByClass(name) : nullptr, flags, pt);
    Redraw();
    return taken;
}

int CTParallelModify::OnLButtonUp(UINT flags, CPoint pt) {
    return m_pHelper ? m_pHelper->OnLButtonUp(flags, pt) : 1;
}

// Without a helper the pick is refreshed under the cursor first, so the base handler works on the
// present position and not on the last move. The base handler runs only in step 0 with no box pick
// going on.
int CTParallelModify::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    const int result = m_nStep == 0 && !m_bBoxPick ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    RedrawToolGraphics();
    return result;
}

int CTParallelModify::OnRButtonUp(UINT flags, CPoint pt) {
    return m_pHelper ? m_pHelper->OnRButtonUp(flags, pt) : 1;
}

UINT CTParallelModify::IdlePrompt() const { return kPromptIdle; }

// Hovering before a variant is chosen takes up to two passes: drafting lines first, then piece
// lines if the first pass found nothing or only a free position. The second pass overwrites the
// pick of the first, so its condition must stay strict.
int CTParallelModify::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IdleCursor());
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    ScopePick();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = 2;
    int hit = CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    if (hit && pick.m_nKind == PICK_ELEMENT) {
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        CGStyle* style = GetStyle();
        CGDCtrlPoint* node = nullptr;
        double distance = 0.0;
        // The reach is g_PickRadius times the view scale, so it follows the zoom. The search is
        // made in the picked size, because the nodes stand elsewhere in other sizes.
        if (line && style &&
            line->FindNearestNode(pick.m_pt.x, pick.m_pt.y, style->GetViewScale() * g_PickRadius, pick.m_nSize, &node,
                                  &distance) &&
            node && node->m_pPoint) {
            // The pick becomes a point pick but keeps the line in m_pElement; Draw relies on that
            // to show the whole line with its nodes.
            pick.m_nKind = PICK_POINT;
            pick.m_pPiece = line->GetOwnerPattern();
            pick.m_pt = node->m_pPoint->GetPos(pick.m_nSize);
            pick.m_pPoint = node->m_pPoint;
        }
    }
    if (!hit || pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_NONE) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
        state.m_nPieceKinds = PK_MASK_NODE_CURVES;
        hit = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(IdlePrompt());
    RedrawToolGraphics();
    return hit;
}

void CTParallelModify::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTParallelModify::Finish() {
    // The helper finishes the adjustment only while it still names this tool as its owner;
    // otherwise the tool ends its own run and resets.
    if (m_pHelper && m_pHelper->GetOwner() == this) {
        m_pHelper->Finish();
        return;
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTParallelModify::UndoStep() {
    // The helper decides how far a step back goes. With no helper there is no adjustment to step
    // through, so the pick is cancelled.
    if (m_pHelper) return m_pHelper->UndoStep();
    Cancel();
    return 1;
}

int CTParallelModify::CanUndoStep() {
    if (m_pHelper) return m_pHelper->CanUndoStep();
    return m_nStep == 1 ? 1 : 0;
}

int CTParallelModify::HasWorkingCopies() const {
    return m_pHelper ? m_pHelper->HasWorkingCopies() : 0;
}

void CTParallelModify::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    // A point or element pick that is not on a line draws nothing, not even the base tool's
    // graphics.
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_ELEMENT) {
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (line) {
            DrawPolylineOf(dc, line, pick.m_nSize);
            for (CGDCtrlPoint* node : LineNodesOf(line)) {
                const CPoint p = node->m_pPoint->GetPos(pick.m_nSize);
                DrawDotMark(pick.m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
            }
            DrawPointMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
        return;
    }
    CTKSTool::Draw(dc);
}

// DragTo calls this with each new position. It does nothing here; a variant overrides it to move
// its working copy.
void CTParallelModify::ApplyMove(int, int) {}

void CTParallelModify::DrawAxisLockLine(CDC* dc) const {
    // The axis is drawn only during a locked drag with copies in place. It runs from where the
    // moving point started, which is its source's position, to where the copy stands now.
    if (!m_bAxisLock || !m_pMovingPoint || m_SourcePoints.empty()) return;
    const CGDPPoint* source = FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints);
    CPointList axis;
    if (source) axis.AddTail(source->GetPos(m_nPickSize));
    axis.AddTail(m_pMovingPoint->GetPos(m_nPickSize));
    DrawPointList(m_pPiece, dc, axis, 0, ToolLineWidth(), g_MarkColor1);
}

void CTParallelModify::DrawPolylineOf(CDC* dc, CGDPLine* line, int size) const {
    if (!line) return;
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    DrawPointList(line->GetOwnerPattern(), dc, polyline, 0, ToolLineWidth(), g_MarkColor1);
}

// ---- shared operations.

CPoint CTParallelModify::GetPickPoint(int size, const CPickInfo& pick) const {
    // A picked point gives its position in the size asked for, which can differ from the click
    // position when that was found in another size. A size out of range, such as -1 before the
    // first pick, falls through to the click position.
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && size >= 0 && size < pick.m_pPoint->GetPosCount())
        return pick.m_pPoint->GetPos(size);
    // Here a missing point or a size out of range gives (0, 0) and not the click position.
    if (pick.m_nKind == PICK_CTRL_POINT) {
        CGDPPoint* point = pick.m_Elem.GetDesignPoint();
        return point && size >= 0 && size < point->GetPosCount() ? point->GetPos(size) : CPoint(0, 0);
    }
    return pick.m_pt;
}

// Maps a point to the one at the same index in the other list, so it works from source to copy and
// back, depending on the argument order. A null point, an unlisted point or lists of different
// length give null, and callers use that for absent tangents too.
CGDPPoint* CTParallelModify::FindCounterpart(const CGDPPoint* point, const std::vector<CGDPPoint*>& from,
                                             const std::vector<CGDPPoint*>& to) {
    if (!point || from.size() != to.size()) return nullptr;
    const auto it = std::find(from.begin(), from.end(), point);
    return it == from.end() ? nullptr : to[it - from.begin()];
}

// Puts the point on the nearest of four lines through the reference: horizontal, vertical and the
// two diagonals. With the reference at (0, 0), a point at (100, 30) is 30 from the horizontal and
// about 49 from the diagonal, so it becomes (100, 0); a point at (100, 80) is about 14 from the
// diagonal and becomes (90, 90).
CPoint CTParallelModify::ConstrainToAxis(CPoint reference, CPoint point) const {
    if (reference == point) return point;
    CPoint ref = reference, p = point;
    // The axes are meant in the work area, so a piece's positions are converted there first and
    // the result is converted back. Done in piece coordinates, the axes would turn with a turned
    // piece.
    if (m_pPiece) {
        ref = PatternToWorkPoint(m_pPiece, reference.x, reference.y);
        p = PatternToWorkPoint(m_pPiece, point.x, point.y);
    }
    // Only the direction of the axes matters. Ten millimetres keeps the second point of each line
    // well apart from the first.
    const int d = StyleUnitsPerMM() * 10;
    const CPoint axes[4] = {{d, 0}, {0, d}, {d, d}, {d, -d}};
    CPoint best = p;
    double bestDistance = -1.0;
    for (const CPoint& axis : axes) {
        CPoint foot;
        FootOnLinePts(ref, CPoint(ref.x + axis.x, ref.y + axis.y), p, foot);
        double distance = 0.0;
        PointDistanceEx(p, foot, distance);
        // The negative start value lets the first axis in. At equal distance the earlier axis
        // stays, so horizontal wins over vertical and straight over diagonal.
        if (bestDistance < 0.0 || distance < bestDistance) {
            bestDistance = distance;
            best = foot;
        }
    }
    return m_pPiece ? WorkToPatternPoint(m_pPiece, best.x, best.y) : best;
}

void CTParallelModify::ScopePick() {
    m_PickState.m_nSizeFilter = m_nPickSize;
    m_PickState.m_pPieceFilter = m_pPiece;
}

// Each mouse move of a drag passes through here: it finds the target in one of three ways and
// hands it to the variant's ApplyMove. A frozen position comes before the axis lock, and the axis
// lock before snapping.
void CTParallelModify::DragTo(UINT flags, CPoint pt) {
    m_bAxisLock = (flags & MK_SHIFT) ? 1 : 0;
    ScopePick();
    CPickState& state = m_PickState;
    state.m_nKindMask = m_pPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
    // After a free final click nothing may snap any more: the keys are withheld and the kind is
    // forced to free.
    if (m_bPositionFrozen) {
        state.m_nDetailMask = PD_FREE;
        CTKSTool::OnMouseMove(0, pt);
        state.m_Pick.m_nKind = PICK_FREE;
    } else if (m_bAxisLock && m_pMovingPoint) {
        state.m_nDetailMask = PD_FREE;
        CTKSTool::OnMouseMove(flags, pt);
        // The axes go through the source's position, which the drag does not change. Taking the
        // copy's position would shift the axes with every move.
        const CGDPPoint* source = FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints);
        if (source) state.m_Pick.m_pt = ConstrainToAxis(source->GetPos(m_nPickSize), state.m_Pick.m_pt);
    } else {
        state.m_nDetailMask = kSnapDetail;
        CTKSTool::OnMouseMove(flags, pt);
    }
    // When the drag snapped to a point, its position in the dragged size is used.
    const CPoint at = GetPickPoint(m_nPickSize, state.m_Pick);
    ApplyMove(at.x, at.y);
}

// Makes one copy per source in the same order; FindCounterpart, RestoreCopies and WriteBack all
// rely on equal indexes. The copies belong to the piece or style of their source, so they must be
// removed through that owner.
void CTParallelModify::MakeWorkingPoints(const std::vector<CGDPPoint*>& sources) {
    // The undo entry has to be pushed before the first copy joins the style, or rolling it back
    // would bring copies back. The style is remembered so that DiscardWorkingLine can tell whether
    // it was replaced.
    if (!m_bUndoSaved && m_Copies.empty()) {
        m_bUndoSaved = SaveUndo() ? 1 : 0;
        m_pCopyStyle = GetStyle();
    }
    m_SourcePoints = sources;
    m_Copies.clear();
    for (CGDPPoint* source : sources) {
        CGPattern* piece = source->GetOwnerPattern();
        CGDPPoint* copy = piece ? new CGDPPoint(piece, source->GetColor(), 0)
                                : new CGDPPoint(source->GetOwnerStyle(), source->GetColor(), 0);
        // All sizes are copied, since a drag in one size can move the others as well.
        for (int s = 0; s < source->GetPosCount(); ++s) copy->SetPos(s, source->GetPos(s).x, source->GetPos(s).y);
        if (piece) piece->AddCtrlPoint(copy);
        else source->GetOwnerStyle()->AddCtrlPoint(copy);
        m_Copies.push_back(copy);
    }
}

// Builds new nodes that stand on the copied points and keep the type, grading and section mode.
// MakeWorkingPoints must have run for the same line; a point or tangent outside its sources, or a
// missing tangent, becomes null.
void CTParallelModify::CopyNodesOnCopies(const CGDPLine* line, CGDCtrlPointList* out) const {
    for (CGDCtrlPoint* node : LineNodesOf(line)) {
        auto* copy = new CGDCtrlPoint();
        copy->m_nType = node->m_nType;
        copy->m_nGrading = node->m_nGrading;
        copy->m_nSectionMode = node->m_nSectionMode;
        copy->m_pPoint = FindCounterpart(node->m_pPoint, m_SourcePoints, m_Copies);
        copy->m_pStartTangent = FindCounterpart(node->m_pStartTangent, m_SourcePoints, m_Copies);
        copy->m_pEndTangent = FindCounterpart(node->m_pEndTangent, m_SourcePoints, m_Copies);
        out->AddTail(copy);
    }
}

// Puts every copy back where its source stands, in all sizes, so that the next move starts from
// the undragged shape.
void CTParallelModify::RestoreCopies() {
    for (size_t i = 0; i < m_Copies.size() && i < m_SourcePoints.size(); ++i)
        for (int s = 0; s < m_SourcePoints[i]->GetPosCount(); ++s)
            m_Copies[i]->SetPos(s, m_SourcePoints[i]->GetPos(s).x, m_SourcePoints[i]->GetPos(s).y);
}

// Shifts the followers by what the moving point has travelled from its source, separately for each
// size. If it went from x 100 to 130 in one size and from 110 to 135 in another, a follower gets
// 30 and 25. The followers must stand at their source positions beforehand, as the shift is added
// to where they are.
void CTParallelModify::MoveFollowers(const std::vector<CGDPPoint*>& followers) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    // The offsets are zeroed for every size first, so they hold no values of an earlier move when
    // the source is not found.
    m_Offsets.assign(sizes, CPoint(0, 0));
    const CGDPPoint* source = FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints);
    if (!source) return;
    for (int s = 0; s < sizes && s < source->GetPosCount(); ++s) {
        const CPoint a = m_pMovingPoint->GetPos(s), b = source->GetPos(s);
        m_Offsets[s] = CPoint(a.x - b.x, a.y - b.y);
    }
    for (CGDPPoint* follower : followers) {
        // The moving point already stands at its target; shifting it again would double its move.
        if (follower == m_pMovingPoint) continue;
        for (int s = 0; s < sizes && s < follower->GetPosCount(); ++s) {
            const CPoint p = follower->GetPos(s);
            follower->SetPos(s, p.x + m_Offsets[s].x, p.y + m_Offsets[s].y);
        }
    }
}

// Only positions are carried over; the source points stay the same objects. Where the two have
// different numbers of sizes, the surplus ones are left alone.
void CTParallelModify::WriteBack() {
    for (size_t i = 0; i < m_SourcePoints.size() && i < m_Copies.size(); ++i) {
        CGDPPoint* source = m_SourcePoints[i];
        for (int s = 0; s < source->GetPosCount() && s < m_Copies[i]->GetPosCount(); ++s)
            source->SetPos(s, m_Copies[i]->GetPos(s).x, m_Copies[i]->GetPos(s).y);
    }
}

// Removes the working copy and empties both point lists, so a caller that still needs the sources
// must take them beforehand, as Finish of the drafting variant does. The caller's line pointer is
// set to null.
void CTParallelModify::RemoveWorkingLine(CGDPLine** line) {
    // The owner's delete takes the line's points that nothing else uses: the copies.
    if (*line) {
        if (CGPattern* piece = (*line)->GetOwnerPattern()) piece->DeleteCtrlPoint(*line);
        else if (CGStyle* style = (*line)->GetOwnerStyle()) style->DeleteCtrlPoint(*line);
    } else {
        // With copies but no line, the points have no line to go with and are deleted one by one
        // through their owners.
        for (CGDPPoint* copy : m_Copies) {
            if (CGPattern* piece = copy->GetOwnerPattern()) piece->DeleteCtrlPoint(copy);
            else if (CGStyle* style = copy->GetOwnerStyle()) style->DeleteCtrlPoint(copy);
        }
    }
    *line = nullptr;
    m_Copies.clear();
    m_SourcePoints.clear();
    m_pMovingPoint = nullptr;
}

// Takes an unfinished adjustment back. Rolling back the drag's undo entry is preferred; the copies
// are removed by hand only when no entry was saved or the rollback did not succeed.
void CTParallelModify::DiscardWorkingLine(CGDPLine** line) {
    // With no copy present there is nothing to take back. This is also the path after a finished
    // adjustment, whose copies are already gone, so its result is not rolled back.
    if (!*line && m_Copies.empty()) {
        m_bUndoSaved = 0;
        return;
    }
    // The drag's own entry holds the style before any copy; a style that was
    // replaced meanwhile took the copies with it.
    if (GetStyle() == m_pCopyStyle) {
        const int rolled = m_bUndoSaved ? RollBack() : 0;
        // After a rollback the pointers are merely forgotten below and nothing is deleted through
        // them.
        if (!rolled) RemoveWorkingLine(line);
    }
    *line = nullptr;
    m_Copies.clear();
    m_SourcePoints.clear();
    m_pMovingPoint = nullptr;
    m_bUndoSaved = 0;
    m_pCopyStyle = nullptr;
}

int CTParallelModify::FinalClick(UINT flags, int hasInner, int* moveInner) {
    *moveInner = 0;
    // Returns 1 when the adjustment is to be finished and 0 when it is to be dropped. A click that
    // snapped to something is taken as exact and needs no offset dialog; only the inner points may
    // be asked about.
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_FREE) {
        if (hasInner &&
            VLMessageBox(LoadResString(kAskMoveInner), MB_YESNO | MB_ICONQUESTION) == IDYES)
            *moveInner = 1;
        return 1;
    }
    // Set before a dialog opens, so mouse moves from here on no longer snap.
    m_bPositionFrozen = 1;
    if (!g_UsePointOffsetDialog) return 1;
    const CGDPPoint* source = FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints);
    int result = IDCANCEL;
    // With Shift the dialog gets the start and end positions of the moving point; without it the
    // user edits an offset in x and y.
    if (flags & MK_SHIFT) {
        CParallelAdjustDlg dlg(this);
        dlg.m_nParallelMode = IsParallelAdjust();
        dlg.m_bLockInner = hasInner ? 0 : 1;
        dlg.m_ptStart = source ? source->GetPos(m_nPickSize) : m_ptMoveRef;
        dlg.m_ptEnd = m_pMovingPoint ? m_pMovingPoint->GetPos(m_nPickSize) : pick.m_pt;
        dlg.m_pPiece = m_pPiece;
        result = dlg.DoModal();
        if (result == IDOK) *moveInner = hasInner ? dlg.m_bMoveInner : 0;
    } else {
        // The offset counts from where the moving point started: from (100, 50) to a click at
        // (130, 90) the dialog opens with 30 and 40.
        CPoint offset(pick.m_pt.x - m_ptMoveRef.x, pick.m_pt.y - m_ptMoveRef.y);
        if (m_pPiece) offset = m_pPiece->RotatePoint(offset.x, offset.y);
        // The inner points' check box belongs to the parallel adjustment of a
        // piece: the proportional adjustment carries no inner points.
        if (m_pPiece && IsParallelAdjust()) {
            CMoveAmountExDlg dlg(this);
            dlg.m_bNoInnerElements = hasInner ? 0 : 1;
            dlg.m_nX = offset.x;
            dlg.m_nY = offset.y;
            result = dlg.DoModal();
            if (result == IDOK) {
                // The entered amounts replace the dragged ones only on OK. On cancel the copies
                // stay where they are, and the zero result lets the caller drop them.
                MoveToPoint(dlg.m_nX, dlg.m_nY);
                *moveInner = hasInner ? dlg.m_bMoveInner : 0;
            }
        } else {
            CMoveAmountDlg dlg(this);
            dlg.m_nX = offset.x;
            dlg.m_nY = offset.y;
            result = dlg.DoModal();
            if (result == IDOK) MoveToPoint(dlg.m_nX, dlg.m_nY);
        }
    }
    return result == IDOK ? 1 : 0;
}

// ---- the drafting variant.

void CTParallelModify_D::Reset() {
    if (m_bResetting) return;
    // This must come before the base reset, which clears the copy lists, the undo flag and the
    // remembered style that it reads.
    DiscardWorkingLine(&m_pWorkingCopy);
    m_pPickedLine = nullptr;
    m_pWorkingCopy = nullptr;
    m_pFirstEnd = m_pSecondEnd = nullptr;
    m_Followers.clear();
    m_RunNodes.clear();
    CTParallelModify::Reset();
}

void CTParallelModify_D::Cancel() {
    Reset();
    Redraw();
}

int CTParallelModify_D::UndoStep() {
    // An unfinished adjustment is dropped as Esc drops it.
    Cancel();
    return 1;
}

// The steps run from 0, picking a node of a line, through 1, picking the second end, and 2,
// picking the moving point within the run, to 3, dragging. Step 2 is skipped when both ends are
// the same point. The result tells the press handlers and TryVariant whether something usable is
// under the cursor.
int CTParallelModify_D::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(843);
    int hit = 0;
    CPickState& state = m_PickState;
    CPickInfo& pick = state.m_Pick;
    if (m_nStep == 3) {
        DragTo(flags, pt);
        hit = 1;
    } else if (m_nStep == 0) {
        ScopePick();
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = 2;
        // A line hit away from its nodes does not count: the variant needs a node to start from,
        // so the result stays 0 until one is in reach.
        hit = 0;
        if (CTKSTool::OnMouseMove(flags, pt) && pick.m_nKind == PICK_ELEMENT) {
            auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
            CGDCtrlPoint* node = nullptr;
            double distance = 0.0;
            CGStyle* style = GetStyle();
            if (line && style &&
                line->FindNearestNode(pick.m_pt.x, pick.m_pt.y, style->GetViewScale() * g_PickRadius, pick.m_nSize,
                                      &node, &distance) &&
                node && node->m_pPoint) {
                pick.m_nKind = PICK_POINT;
                pick.m_pPiece = line->GetOwnerPattern();
                pick.m_pt = node->m_pPoint->GetPos(pick.m_nSize);
                pick.m_pPoint = node->m_pPoint;
                hit = 1;
            }
        }
    } else {
        // Once a line is chosen, the pick is free and its nodes are searched directly, so other
        // lines lying on top cannot take the pick.
        ScopePick();
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_FREE;
        CTKSTool::OnMouseMove(flags, pt);
        CGDCtrlPoint* node = nullptr;
        double distance = 0.0;
        CGStyle* style = GetStyle();
        // Only the nearest node is tested. If in step 2 it lies outside the run, nothing is hit,
        // even when a node of the run is also within reach.
        if (m_pPickedLine && style &&
            m_pPickedLine->FindNearestNode(pick.m_pt.x, pick.m_pt.y, style->GetViewScale() * g_PickRadius,
                                           m_nPickSize, &node, &distance) &&
            node && node->m_pPoint &&
            (m_nStep != 2 || std::find(m_RunNodes.begin(), m_RunNodes.end(), node) != m_RunNodes.end())) {
            pick.m_nKind = PICK_POINT;
            pick.m_pPiece = m_pPiece;
            pick.m_pPoint = node->m_pPoint;
            pick.m_pElement = m_pPickedLine;
            pick.m_nSize = m_nPickSize;
            pick.m_pt = node->m_pPoint->GetPos(m_nPickSize);
            hit = 1;
        }
    }
    SetPrompt(m_nStep == 0 ? kPromptPickLine : m_nStep == 3 ? kPromptDrag : kPromptPickPoint);
    RedrawToolGraphics();
    return hit;
}

int CTParallelModify_D::OnLButtonDown(UINT flags, CPoint pt) {
    // The pick is brought up to date first. In step 3 this also moves the copy to the click
    // position before FinalClick judges it.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int used = 0;
    if (m_nStep == 0 && pick.m_nKind == PICK_POINT) {
        // Piece and size are fixed by the first pick; ScopePick and the later position lookups
        // stay within them.
        m_pPiece = pick.m_pPiece;
        m_nPickSize = pick.m_nSize;
        m_pPickedLine = dynamic_cast<CGDPLine*>(pick.m_pElement);
        m_pFirstEnd = pick.m_pPoint;
        m_nStep = m_pPickedLine ? 1 : 0;
        used = m_nStep;
    } else if (m_nStep == 1 && pick.m_nKind == PICK_POINT) {
        m_pSecondEnd = pick.m_pPoint;
        // Choosing the same point twice means a single moving point, so the drag starts at once
        // with no run to build.
        if (m_pSecondEnd == m_pFirstEnd) {
            m_pMovingPoint = m_pFirstEnd;
            PrepareDrag();
            m_nStep = 3;
        } else {
            BuildRun(m_pPickedLine, m_pFirstEnd, m_pSecondEnd);
            m_nStep = 2;
        }
        used = 1;
    } else if (m_nStep == 2 && pick.m_nKind == PICK_POINT) {
        // Still a point of the picked line here; PrepareDrag replaces it by its copy.
        m_pMovingPoint = pick.m_pPoint;
        PrepareDrag();
        m_nStep = 3;
        used = 1;
    } else if (m_nStep == 3) {
        int moveInner = 0;
        if (FinalClick(flags, 0, &moveInner)) Finish();
        else Reset();
        used = 1;
    }
    Redraw();
    return used;
}

// In step 1 the release acts as a second press. Released on the node where it was pressed, it
// starts a single-point drag; on another node, it closes the run; away from any node, it leaves
// step 1 waiting for a click.
int CTParallelModify_D::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 1) return 1;
    // A press and release on one point is a single-point click; a drag from
    // one point to another bounds a run.
    if (OnMouseMove(flags, pt) && m_PickState.m_Pick.m_nKind == PICK_POINT) return OnLButtonDown(flags, pt);
    return 1;
}

// Collects the nodes from the first end to the second, both included. On a line of five nodes with
// ends at 3 and 1, an open line gives 1, 2, 3, while a closed one runs on past the last node and
// gives 3, 4, 0, 1. On a closed line the order of the clicks thus decides which part is meant.
void CTParallelModify_D::BuildRun(CGDPLine* line, CGDPPoint* first, CGDPPoint* second) {
    m_RunNodes.clear();
    if (!line || !first || !second || first == second) return;
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(line);
    int a = NodeIndexOfPoint(nodes, first), b = NodeIndexOfPoint(nodes, second);
    if (!line->IsClosed() && b >= 0 && b < a) {
        std::swap(a, b);
        // The stored ends are swapped along with the indexes, since PrepareDrag walks from
        // m_pFirstEnd to m_pSecondEnd again.
        std::swap(m_pFirstEnd, m_pSecondEnd);
    }
    // A first end that stands on no node counts as the start of the line; a second end that stands
    // on none leaves the run empty.
    if (a < 0) a = 0;
    if (b < 0 || nodes.empty()) return;
    // The loop stops before the second end, which is therefore added after it.
    for (int i = a; i != b; i = (i + 1) % static_cast<int>(nodes.size())) m_RunNodes.push_back(nodes[i]);
    m_RunNodes.push_back(nodes[b]);
}

// Copies the points first, because CopyNodesOnCopies looks up each node's points in the lists that
// MakeWorkingPoints fills. The new line then belongs to the piece or style of the picked one.
CGDPLine* CTParallelModify_D::CloneLine(CGDPLine* line) {
    std::vector<CGDPPoint*> sources;
    AddLinePoints(&sources, line);
    MakeWorkingPoints(sources);
    CGPattern* piece = line->GetOwnerPattern();
    auto* copy = piece ? new CGDPLine(piece, line->GetColor(), 0) : new CGDPLine(line->GetOwnerStyle(), line->GetColor(), 0);
    CGDCtrlPointList nodes;
    CopyNodesOnCopies(line, &nodes);
    copy->SetNodes(nodes);
    copy->SetClosed(line->IsClosed());
    copy->SetLineType(line->GetLineType());
    copy->SetLineWidth(line->GetLineWidth());
    int style = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    copy->SetDecoration(style, variant, height, step);
    if (piece) piece->AddCtrlPoint(copy);
    else line->GetOwnerStyle()->AddCtrlPoint(copy);
    copy->MarkChanged(-1);
    return copy;
}

// Makes the working copy and decides which of its points follow the moving point. Until the end
// the ends and the moving point are points of the picked line; then all three are switched to
// their copies.
void CTParallelModify_D::PrepareDrag() {
    if (!m_pPickedLine || !m_pMovingPoint) return;
    const std::vector<CGDCtrlPoint*> picked = LineNodesOf(m_pPickedLine);
    if (picked.empty()) return;
    CGDPPoint* moving = m_pMovingPoint;
    m_pWorkingCopy = CloneLine(m_pPickedLine);
    // The copy has its nodes in the order of the picked line, so an index found in one list is
    // valid in the other.
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(m_pWorkingCopy);
    m_Followers.clear();
    // With a single point the whole line follows, except that an end of the line stays unless it
    // is the moving point. Of five nodes, moving node 2 takes 1 and 3 along, and moving node 0
    // takes 1, 2 and 3.
    if (m_pFirstEnd == m_pSecondEnd || !m_pSecondEnd) {
        for (CGDCtrlPoint* node : nodes) AddPointOnce(&m_Followers, node->m_pPoint);
        const bool isFirst = moving == picked.front()->m_pPoint, isLast = moving == picked.back()->m_pPoint;
        if (!isFirst) RemovePoint(&m_Followers, nodes.front()->m_pPoint);
        if (!isLast) RemovePoint(&m_Followers, nodes.back()->m_pPoint);
    } else {
        const int n = static_cast<int>(nodes.size());
        int a = NodeIndexOfPoint(picked, m_pFirstEnd), b = NodeIndexOfPoint(picked, m_pSecondEnd);
        if (a < 0) a = 0;
        if (b >= 0) {
            // Within a run the line's first and last node do not follow either. Of five nodes, a
            // run from 0 to 4 gives the followers 1, 2 and 3, and so does a run from 1 to 3. A run
            // on a closed line wraps past the last node.
            for (int i = a == 0 ? 1 % n : a; i != b; i = (i + 1) % n) AddPointOnce(&m_Followers, nodes[i]->m_pPoint);
            if (b != n - 1) AddPointOnce(&m_Followers, nodes[b]->m_pPoint);
        }
    }
    // The ends are replaced only now, as the index searches above need the picked line's own
    // points.
    m_pFirstEnd = FindCounterpart(m_pFirstEnd, m_SourcePoints, m_Copies);
    m_pSecondEnd = FindCounterpart(m_pSecondEnd, m_SourcePoints, m_Copies);
    m_pMovingPoint = FindCounterpart(moving, m_SourcePoints, m_Copies);
    // ApplyMove moves this point itself, so it must not be among its own followers.
    RemovePoint(&m_Followers, m_pMovingPoint);
    // The drag's start position, from which FinalClick measures the offset.
    if (m_pMovingPoint) m_ptMoveRef = m_pMovingPoint->GetPos(m_nPickSize);
}

void CTParallelModify_D::ApplyMove(int x, int y) {
    if (!m_pWorkingCopy || !m_pMovingPoint) return;
    // Each move starts again from the source positions. Dragging from 100 to 110 and then to 120
    // has to shift the followers by 20; without the restore they would get 10 and then another 20.
    RestoreCopies();
    // The moving point goes first, because MoveFollowers reads the offsets from it.
    MovePoint(m_pMovingPoint, m_nPickSize, x, y);
    MoveFollowers(m_Followers);
    m_pWorkingCopy->MarkChanged(-1);
}

void CTParallelModify_D::Finish() {
    // The picked line's own points take the copy's positions, so every line
    // that shares them keeps standing on them; then the copy goes.
    WriteBack();
    CGStyle* style = GetStyle();
    // Taken before RemoveWorkingLine empties the list; the points are needed for the update below.
    std::vector<CGDPPoint*> sources = m_SourcePoints;
    // This has to follow the write-back, which reads the copies. It also leaves no copies, so the
    // Reset below finds nothing to roll back.
    RemoveWorkingLine(&m_pWorkingCopy);
    if (style)
        for (CGDPPoint* point : sources) style->UpdateCtrlPoint(point);
    if (m_pPickedLine) m_pPickedLine->MarkChanged(-1);
    // The entry pushed when the drag began is the finished adjustment's.
    m_bUndoSaved = 0;
    m_pPickedLine = nullptr;
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Step 1 shows all nodes of the picked line, step 2 only those of the run, and step 3 the working
// copy with its followers.
void CTParallelModify_D::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto dot = [&](CGDPPoint* p) {
        if (!p) return;
        const CPoint at = p->GetPos(m_nPickSize);
        DrawDotMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize);
    };
    auto hover = [&] {
        if (pick.m_nKind == PICK_POINT)
            DrawPointMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    if (m_nStep == 0) {
        CTParallelModify::Draw(dc);
        return;
    }
    if (m_nStep == 1 || m_nStep == 2) {
        DrawPolylineOf(dc, m_pPickedLine, m_nPickSize);
        if (m_nStep == 1) {
            for (CGDCtrlPoint* node : LineNodesOf(m_pPickedLine)) dot(node->m_pPoint);
            if (m_pFirstEnd) {
                // A band from the first end to the cursor shows the run being chosen; near a node
                // its far end jumps there, as the pick does.
                CPointList band;
                band.AddTail(m_pFirstEnd->GetPos(m_nPickSize));
                band.AddTail(pick.m_pt);
                DrawPointList(m_pPiece, dc, band, 2, ToolLineWidth(), g_MarkColor1);
            }
        } else {
            for (CGDCtrlPoint* node : m_RunNodes) dot(node->m_pPoint);
        }
        hover();
        return;
    }
    DrawPolylineOf(dc, m_pWorkingCopy, m_nPickSize);
    // The dots mark what will move along; nodes of the copy without a dot stay, apart from the
    // moving point marked below.
    for (CGDPPoint* p : m_Followers) dot(p);
    if (m_pMovingPoint) {
        const CPoint at = m_pMovingPoint->GetPos(m_nPickSize);
        DrawPointMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        DrawAxisLockLine(dc);
    }
}
