/*
 * Turns mouse positions and clicks in picture pixels into changes of the window's point marks,
 * grain lines and notches. A mouse move leaves what lies under the cursor in m_Pick, and the
 * clicks, deletions and drawing work from that pick, so a move has to reach the tool first.
 * Picking an item up only notes it in the tool; the window's lists are written at the second
 * click, after the noted indices are checked again. The clicks and deletions hold m_DataLock while
 * they read and write those lists.
 */
#include "digitize/photo/tools/PhotoMarkTools.h"

#include "digitize/photo/OPRWnd.h"
#include "geometry/PolylineLocate.h"
#include "platform/Dc.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace {

// The list a point mark of the pick belongs to: element 0 in a structure
// drawing, the piece's in a pattern drawing; null when there is none.
CPointList* MarkList(COPRWnd& w, int piece) {
    // In a structure drawing the piece is ignored: piece 3 gives index 0, and with no lists yet 0
    // fails the size test and the result is null. The pointer leads into the array, so callers
    // keep the lock while they use it.
    const int i = PhotoPatternDrawing() ? piece : 0;
    return i >= 0 && i < w.m_PointMarks.GetSize() ? &w.m_PointMarks[i] : nullptr;
}

void EnableSaveOfScannedStructure(COPRWnd& w) {
    if (!PhotoPatternDrawing() && !PhotoUseCamera() && w.m_pHost) w.m_pHost->EnableButton(ID_PHOTO_SAVE, true);
}

}  // namespace

// Dropping a move needs no restoring: the mark in the list keeps its old place until the second
// click writes the new one.
void COPRPointTool::Reset() {
    COPRTool::Reset();
    m_bMoving = 0;
    m_MovePick = COPRPick();
}

int COPRPointTool::OnMouseMove(UINT flags, int x, int y) {
    // Only the point follows the cursor; kind, piece and vertex go on naming the mark picked up,
    // which the second click needs.
    if (m_bMoving)
        m_MovePick.point = CPoint(x, y);
    else
        COPRTool::OnMouseMove(flags, x, y);
    return 1;
}

int COPRPointTool::OnLButtonDown(UINT, int x, int y) {
    COPRWnd& w = *m_pWnd;
    if (m_Pick.kind == OPR_PICK_POINT || m_bMoving) {
        if (!m_bMoving) {
            m_bMoving = 1;
            m_MovePick = m_Pick;
            return 1;
        }
        std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
        CPointList* list = MarkList(w, m_MovePick.piece);
        // The list may have changed since the mark was picked up, so its index is checked again. A
        // stale index ends the move without a change and without an undo entry.
        if (m_MovePick.kind == OPR_PICK_POINT && m_MovePick.vertex >= 0 && list &&
            m_MovePick.vertex < static_cast<int>(list->GetCount())) {
            w.PushUndo(1);
            list->SetAt(list->FindIndex(m_MovePick.vertex), CPoint(x, y));
            EnableSaveOfScannedStructure(w);
        }
        Reset();
        return 1;
    }
    m_bMoving = 0;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    if (PhotoPatternDrawing()) {
        // A click outside every piece adds nothing.
        if (!m_Pick.inside || m_Pick.piece < 0 || m_Pick.piece >= w.m_OutlineVertices.GetSize()) return 1;
        w.PushUndo(1);
        // Mark lists share their index with the outlines. With 3 outlines and 1 list, a click in
        // piece 2 grows the array to 3, leaving the new lists empty.
        if (w.m_PointMarks.GetSize() <= m_Pick.piece) w.m_PointMarks.SetSize(w.m_OutlineVertices.GetSize());
        w.m_PointMarks[m_Pick.piece].AddTail(m_Pick.point);
    } else {
        w.PushUndo(1);
        if (w.m_PointMarks.IsEmpty()) w.m_PointMarks.SetSize(1);
        w.m_PointMarks[0].AddTail(m_Pick.point);
        EnableSaveOfScannedStructure(w);
    }
    return 1;
}

int COPRPointTool::OnDelete() {
    if (m_Pick.kind != OPR_PICK_POINT || m_Pick.vertex < 0) return 0;
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    CPointList* list = MarkList(w, m_Pick.piece);
    // The index is tested before PushUndo, so a Delete that finds nothing returns 0 and leaves no
    // empty undo step.
    if (!list || m_Pick.vertex >= static_cast<int>(list->GetCount())) return 0;
    w.PushUndo(1);
    list->RemoveAt(list->FindIndex(m_Pick.vertex));
    // The marks behind the removed one move up by one, so a kept pick would name the next mark,
    // and a second Delete would remove that.
    m_Pick.Clear();
    return 1;
}

void COPRPointTool::Draw(CDC& dc, int sx, int sy) {
    if (m_bMoving) {
        DrawFilledCircle(dc, ToScreen(m_MovePick.point, sx, sy), g_MarkColor1, 4);
        return;
    }
    if (m_Pick.kind == OPR_PICK_POINT) DrawBoxMark(dc, ToScreen(m_Pick.point, sx, sy), g_MarkColor1, g_PointMarkSize3);
}

// m_Start can stay as it is: it is read only while m_nState is 1 or m_bMoving is set, and it is
// written whenever either begins.
void COPRGrainLineTool::Reset() {
    COPRTool::Reset();
    m_nState = 0;
    m_nPiece = 0;
    m_bMoving = 0;
}

int COPRGrainLineTool::OnMouseMove(UINT flags, int x, int y) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const double tol = Tolerance();
    // Grain lines go before the base tool's pick. The first one within the tolerance wins in piece
    // order, even when a later one lies nearer.
    for (int i = 0; i < w.m_GrainLines.GetSize(); ++i) {
        // Fewer than two points means the piece has no grain line; its entry stays to keep the
        // indices in step with the pieces.
        if (w.m_GrainLines[i].GetCount() < 2) continue;
        CPoint snapped;
        double distance = 0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        if (LocateOnPolyline(w.m_GrainLines[i], tol, x, y, snapped, distance, s, v, e)) {
            m_Pick.Clear();
            m_Pick.kind = OPR_PICK_GRAIN;
            m_Pick.inside = 1;
            m_Pick.piece = i;
            m_Pick.point = snapped;
            return 1;
        }
    }
    return COPRTool::OnMouseMove(flags, x, y);
}

// The click's own coordinates are unused: the ends and the shift come from m_Pick.point, which the
// last move may have snapped to a line.
int COPRGrainLineTool::OnLButtonDown(UINT, int, int) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    if (m_bMoving) {
        // Both ends shift by the way from pick-up to put-down, which keeps length and direction.
        // Picked up at (100, 50) and put down at (130, 40), d is (30, -10), and a line from (100,
        // 20) to (100, 80) becomes (130, 10) to (130, 70).
        const CPoint d(m_Pick.point.x - m_Start.x, m_Pick.point.y - m_Start.y);
        if (m_nPiece < w.m_GrainLines.GetSize() && w.m_GrainLines[m_nPiece].GetCount() == 2) {
            w.PushUndo(1);
            CPointList moved;
            for (const CPoint& p : w.m_GrainLines[m_nPiece]) moved.AddTail(CPoint(p.x + d.x, p.y + d.y));
            w.m_GrainLines[m_nPiece] = std::move(moved);
        }
        m_bMoving = 0;
        w.m_bEditing = 0;
        return 1;
    }
    if (m_Pick.kind == OPR_PICK_GRAIN) {
        m_bMoving = 1;
        m_Start = m_Pick.point;
        m_nPiece = m_Pick.piece;
        w.m_bEditing = 1;
        w.m_EditedItem = m_Pick;
        return 1;
    }
    if (m_nState == 0) {
        if (m_Pick.inside && m_Pick.piece >= 0 && m_Pick.piece < w.m_OutlineVertices.GetSize()) {
            m_nPiece = m_Pick.piece;
            m_Start = m_Pick.point;
            m_nState = 1;
            w.m_bEditing = 1;
            w.m_EditedItem = m_Pick;
            // The pick holds whatever lay under the cursor, but the item being edited is the grain
            // line about to be made.
            w.m_EditedItem.kind = OPR_PICK_GRAIN;
        }
        return 1;
    }
    // The second end: only inside the same piece.
    if (m_Pick.inside && m_Pick.piece == m_nPiece) {
        w.PushUndo(1);
        if (w.m_GrainLines.GetSize() <= m_nPiece) w.m_GrainLines.SetSize(w.m_OutlineVertices.GetSize());
        CPointList line;
        line.AddTail(m_Start);
        line.AddTail(m_Pick.point);
        // A piece has at most one grain line: a new one replaces the old. Until a click lands
        // inside the piece, the first end keeps waiting.
        w.m_GrainLines[m_nPiece] = std::move(line);
        w.m_bEditing = 0;
        Reset();
    }
    return 1;
}

int COPRGrainLineTool::OnDelete() {
    if (m_Pick.kind != OPR_PICK_GRAIN) return 0;
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    if (m_Pick.piece < 0 || m_Pick.piece >= w.m_GrainLines.GetSize()) return 0;
    w.PushUndo(1);
    // The list is emptied, not taken out of the array, as removing it would shift the grain lines
    // of the later pieces onto wrong outlines.
    w.m_GrainLines[m_Pick.piece].RemoveAll();
    m_Pick.Clear();
    return 1;
}

void COPRGrainLineTool::Draw(CDC& dc, int sx, int sy) {
    COPRWnd& w = *m_pWnd;
    m_Zoom = w.m_Zoom;
    if (w.m_pDisplayPicture->IsEmpty()) return;
    const auto line = [&](CPoint a, CPoint b) {
        CPointList l;
        l.AddTail(a);
        l.AddTail(b);
        DrawPicturePolyline(dc, l, g_MarkColor1, sx, sy);
    };
    // A grain line picked or moved shows as the window draws one: with its heads.
    const auto grain = [&](CPoint a, CPoint b) {
        line(a, b);
        CPointList atA, atB;
        BuildGrainArrowHeads(a, b, atA, atB);
        DrawPicturePolyline(dc, atA, g_MarkColor1, sx, sy);
        DrawPicturePolyline(dc, atB, g_MarkColor1, sx, sy);
    };
    // The second end's rubber band is a thin line; grain lines keep the window's width.
    if (m_nState == 1) {
        CPen pen(PS_SOLID, 1, g_MarkColor1);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(ToScreen(m_Start, sx, sy));
        dc.LineTo(ToScreen(m_Pick.point, sx, sy));
        // The old pen goes back before the local one is destroyed, since a pen must not be deleted
        // while the device context still has it selected.
        dc.SelectObject(old);
    }
    // During a move the piece noted at pick-up counts, because m_Pick may by now name another
    // piece under the cursor.
    const int piece = m_bMoving ? m_nPiece : m_Pick.kind == OPR_PICK_GRAIN ? m_Pick.piece : -1;
    if (piece >= 0 && piece < w.m_GrainLines.GetSize() && w.m_GrainLines[piece].GetCount() == 2) {
        // The stored line is unchanged until it is put down, so the preview adds the shift itself;
        // a line merely picked is drawn with a shift of 0.
        const CPoint d = m_bMoving ? CPoint(m_Pick.point.x - m_Start.x, m_Pick.point.y - m_Start.y) : CPoint(0, 0);
        const CPoint a = w.m_GrainLines[piece].GetHead(), b = w.m_GrainLines[piece].GetTail();
        grain(CPoint(a.x + d.x, a.y + d.y), CPoint(b.x + d.x, b.y + d.y));
    }
}

void COPRNotchTool::Reset() {
    COPRTool::Reset();
    m_bMoving = 0;
    m_MovePick = COPRPick();
}

namespace {

// The drawn mark of notch k of piece p from its position and angle.
CPointList NotchMarkOf(const COPRWnd& w, int p, const CPoint& position, double angle) {
    CPoint d;
    // The mark follows entirely from outline, position and angle, so it is built anew whenever one
    // is added or turned. Piece p must have an outline; the callers check that.
    NotchDirection(w.m_Outlines[p], angle, position, d);
    CPointList mark;
    BuildNotchMark(d, position, mark);
    return mark;
}

}  // namespace

int COPRNotchTool::OnLButtonDown(UINT, int x, int y) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    if (m_bMoving) {
        const int p = m_MovePick.piece, k = m_MovePick.vertex;
        if (p >= 0 && p < w.m_Outlines.GetSize() && p < w.m_NotchAngles.GetSize() && k >= 0 &&
            k < static_cast<int>(w.m_NotchAngles[p].GetCount()) && p < w.m_NotchMarks.GetSize() &&
            k < w.m_NotchMarks[p].GetSize()) {
            // Turning leaves the notch where it is: the click only gives the direction, seen from
            // the stored position.
            const double angle = NotchAngleTowards(w.m_Outlines[p], m_MovePick.point, CPoint(x, y));
            w.PushUndo(1);
            w.m_NotchAngles[p].SetAt(w.m_NotchAngles[p].FindIndex(k), angle);
            // The angle and the drawn mark are kept separately, so both are written together or
            // the picture would show the old direction.
            w.m_NotchMarks[p][k] = NotchMarkOf(w, p, m_MovePick.point, angle);
        }
        Reset();
        return 1;
    }
    if (m_Pick.kind == OPR_PICK_NOTCH) {
        m_bMoving = 1;
        m_MovePick = m_Pick;
        return 1;
    }
    const int p = m_Pick.piece;
    if (!m_Pick.inside || m_Pick.kind != OPR_PICK_OUTLINE || p < 0 || p >= w.m_Outlines.GetSize()) return 1;
    const int n = w.m_Outlines.GetSize();
    // Positions, angles and marks are parallel: notch k of a piece is entry k in each. They are
    // brought to the outline count before any is indexed by p; this adds only empty entries and
    // needs no undo.
    if (w.m_NotchPositions.GetSize() < n) w.m_NotchPositions.SetSize(n);
    if (w.m_NotchAngles.GetSize() < n) w.m_NotchAngles.SetSize(n);
    if (w.m_NotchMarks.GetSize() < n) w.m_NotchMarks.SetSize(n);
    // No second notch within 5 screen pixels of one.
    const double near = 5.0 / (m_Zoom > 0 ? m_Zoom : 1.0);
    // The limit is in picture pixels. At zoom 0.5 it is 10: a click 6 across and 7 down from a
    // notch is about 9.2 away and refused, while 6 and 8 gives exactly 10 and is accepted. A zoom
    // of 0 or less counts as 1.
    for (const CPoint& q : w.m_NotchPositions[p])
        if (std::hypot(static_cast<double>(q.x) - m_Pick.point.x, static_cast<double>(q.y) - m_Pick.point.y) < near)
            return 1;
    w.PushUndo(1);
    w.m_NotchPositions[p].AddTail(m_Pick.point);
    w.m_NotchAngles[p].AddTail(0.0);
    w.m_NotchMarks[p].Add(NotchMarkOf(w, p, m_Pick.point, 0.0));
    return 1;
}

int COPRNotchTool::OnDelete() {
    if (m_Pick.kind != OPR_PICK_NOTCH) return 0;
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const int p = m_Pick.piece, k = m_Pick.vertex;
    if (p < 0 || k < 0 || p >= w.m_NotchPositions.GetSize() || p >= w.m_NotchAngles.GetSize() ||
        k >= static_cast<int>(w.m_NotchPositions[p].GetCount()) || k >= static_cast<int>(w.m_NotchAngles[p].GetCount()))
        return 0;
    w.PushUndo(1);
    w.m_NotchPositions[p].RemoveAt(w.m_NotchPositions[p].FindIndex(k));
    w.m_NotchAngles[p].RemoveAt(w.m_NotchAngles[p].FindIndex(k));
    // A missing drawn mark does not stop the deletion, but one that exists must go too, or the
    // later marks would no longer match their positions and angles.
    if (p < w.m_NotchMarks.GetSize() && k < w.m_NotchMarks[p].GetSize()) {
        w.m_NotchMarks[p][k].RemoveAll();
        w.m_NotchMarks[p].RemoveAt(k);
    }
    // This also ends a turn under way, whose noted index could now mean a different notch.
    Reset();
    return 1;
}

void COPRNotchTool::Draw(CDC& dc, int sx, int sy) {
    COPRWnd& w = *m_pWnd;
    if (m_Pick.kind == OPR_PICK_NOTCH && m_Pick.piece < w.m_NotchMarks.GetSize() && m_Pick.vertex >= 0 &&
        m_Pick.vertex < w.m_NotchMarks[m_Pick.piece].GetSize()) {
        const std::vector<CPoint> m = ListToVector(w.m_NotchMarks[m_Pick.piece][m_Pick.vertex]);
        // A mark is drawn as two separate strokes, points 0 to 1 and 2 to 3; a list of another
        // length is not drawn.
        if (m.size() == 4) {
            CPen pen(PS_SOLID, w.m_LineWidth, g_MarkColor1);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(ToScreen(m[0], sx, sy));
            dc.LineTo(ToScreen(m[1], sx, sy));
            dc.MoveTo(ToScreen(m[2], sx, sy));
            dc.LineTo(ToScreen(m[3], sx, sy));
            dc.SelectObject(old);
        }
    }
    // The line runs from the notch being turned to the current pick, previewing the direction the
    // second click will set.
    if (m_bMoving) {
        CPointList l;
        l.AddTail(m_MovePick.point);
        l.AddTail(m_Pick.point);
        DrawPicturePolyline(dc, l, g_MarkColor1, sx, sy);
    }
    COPRTool::Draw(dc, sx, sy);
}
