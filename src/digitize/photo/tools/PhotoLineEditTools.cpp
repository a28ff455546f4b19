/*
 * Edits the vertices of a line, outline or inner contour in the photo window. COPRModifyLineTool
 * only picks an item: its first click on one sets up the matching COPRVertexEditTool as
 * m_pDelegate, and from then on events are passed straight to that editor. The editor loads the
 * item into m_Vertices with Begin, changes this copy, and writes it back, or removes the item, in
 * Commit. Reset discards the copy, so Commit has to run first if the edit is to be kept. Begin and
 * Commit take m_DataLock themselves; it is recursive, so handlers already holding it may call
 * them.
 */
#include "digitize/photo/tools/PhotoLineEditTools.h"

#include "digitize/photo/OPRWnd.h"
#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "platform/Dc.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The vertex list and polyline a pick names; null when it names none.
struct CItem {
    COPRVertexList* vertices = nullptr;
    CPointList* polyline = nullptr;
};

// An index has to be valid in both the vertex array and the polyline array, so a caller that finds
// vertices non-null may use polyline too. The pointers lead into the window's arrays and go stale
// once an entry is removed.
CItem ItemOf(COPRWnd& w, const COPRPick& p) {
    const auto inner = [&](CArray<COPRVertexListArray>& v, CArray<CPointListArray>& l) -> CItem {
        if (p.piece < 0 || p.piece >= v.GetSize() || p.piece >= l.GetSize()) return {};
        if (p.item < 0 || p.item >= v[p.piece].GetSize() || p.item >= l[p.piece].GetSize()) return {};
        return {&v[p.piece][p.item], &l[p.piece][p.item]};
    };
    switch (p.kind) {
    case OPR_PICK_LINE:
        if (PhotoPatternDrawing()) return inner(w.m_InnerLineVertices, w.m_InnerLines);
        if (p.item < 0 || p.item >= w.m_LineVertices.GetSize() || p.item >= w.m_Lines.GetSize()) return {};
        return {&w.m_LineVertices[p.item], &w.m_Lines[p.item]};
    case OPR_PICK_OUTLINE:
        if (p.piece < 0 || p.piece >= w.m_OutlineVertices.GetSize() || p.piece >= w.m_Outlines.GetSize()) return {};
        return {&w.m_OutlineVertices[p.piece], &w.m_Outlines[p.piece]};
    case OPR_PICK_CONTOUR: return inner(w.m_InnerContourVertices, w.m_InnerContours);
    default: return {};
    }
}

// Removes a piece and every per-piece entry of it.
void RemovePiece(COPRWnd& w, int piece) {
    // Each array is checked against its own size, so one that has no entry for this piece is left
    // alone. Later pieces move down by one, which makes any index kept for them stale.
    const auto drop = [piece](auto& a) {
        if (piece >= 0 && piece < a.GetSize()) a.RemoveAt(piece);
    };
    drop(w.m_OutlineVertices);
    drop(w.m_Outlines);
    drop(w.m_GrainLines);
    drop(w.m_PointMarks);
    drop(w.m_NotchPositions);
    drop(w.m_NotchAngles);
    drop(w.m_NotchMarks);
    drop(w.m_InnerContourVertices);
    drop(w.m_InnerContours);
    drop(w.m_InnerLineVertices);
    drop(w.m_InnerLines);
}

void EnableSave(COPRWnd& w) {
    if (!PhotoPatternDrawing() && !PhotoUseCamera() && w.m_pHost) w.m_pHost->EnableButton(ID_PHOTO_SAVE, true);
}

}  // namespace

// ---- The modify-line tool -------------------------------------------------

void COPRModifyLineTool::Reset() {
    COPRTool::Reset();
    if (m_pDelegate) {
        // Both links are cut before the editor is reset, so neither tool can reach the other
        // through them during that call. The editor's Reset does not commit, so unsaved changes
        // are dropped.
        COPRTool* d = m_pDelegate;
        m_pDelegate = nullptr;
        d->m_pOwner = nullptr;
        d->Reset();
    }
}

int COPRModifyLineTool::OnMouseMove(UINT flags, int x, int y) {
    if (m_pDelegate) return m_pDelegate->OnMouseMove(flags, x, y);
    return COPRTool::OnMouseMove(flags, x, y);
}

int COPRModifyLineTool::OnLButtonDown(UINT flags, int x, int y) {
    if (m_pDelegate) return m_pDelegate->OnLButtonDown(flags, x, y);
    COPRWnd& w = *m_pWnd;
    COPRVertexEditTool* editor = nullptr;
    if (m_Pick.kind == OPR_PICK_LINE && m_Pick.item != -1)
        editor = static_cast<COPRVertexEditTool*>(w.GetTool(OPR_TOOL_LINE_EDIT));
    else if ((m_Pick.kind == OPR_PICK_OUTLINE && m_Pick.piece != -1) || (m_Pick.kind == OPR_PICK_CONTOUR && m_Pick.item != -1))
        editor = static_cast<COPRVertexEditTool*>(w.GetTool(OPR_TOOL_OUTLINE_EDIT));
    if (editor) {
        // Reset comes first because it clears m_EditedPick and m_MovePick, which are set below.
        editor->Reset();
        editor->m_pOwner = this;
        editor->m_Pick = m_Pick;
        editor->m_EditedPick = m_Pick;
        editor->m_Zoom = m_Zoom;
        // On a vertex the copy is loaded now, and the click passed on below picks that vertex up
        // at once. Between vertices the copy is still empty, so the same click only loads it and a
        // further click is needed to insert.
        if (m_Pick.vertex != -1) {
            editor->m_MovePick = m_Pick;
            editor->Begin(m_Pick);
        }
        m_pDelegate = editor;
        editor->OnLButtonDown(flags, x, y);
    }
    return 0;
}

int COPRModifyLineTool::OnLButtonUp(UINT flags, int x, int y) {
    if (m_pDelegate) return m_pDelegate->OnLButtonUp(flags, x, y);
    return 1;
}

int COPRModifyLineTool::OnRButtonDown(UINT flags, int x, int y) {
    if (m_pDelegate) return m_pDelegate->OnRButtonDown(flags, x, y);
    return 0;
}

int COPRModifyLineTool::OnDelete() {
    if (m_pDelegate) return m_pDelegate->OnDelete();
    return 0;
}

void COPRModifyLineTool::OnDigit(char digit) {
    if (m_pDelegate) m_pDelegate->OnDigit(digit);
}

void COPRModifyLineTool::Draw(CDC& dc, int sx, int sy) {
    if (m_pDelegate)
        m_pDelegate->Draw(dc, sx, sy);
    else
        COPRTool::Draw(dc, sx, sy);
}

// ---- The vertex editors -----------------------------------------------------

bool COPRVertexEditTool::Accepts(int kind) const {
    return m_bClosed ? (kind == OPR_PICK_OUTLINE || kind == OPR_PICK_CONTOUR) : kind == OPR_PICK_LINE;
}

void COPRVertexEditTool::Reset() {
    COPRTool::Reset();
    m_bMoving = 0;
    m_bUndoSaved = 0;
    m_EditedPick = COPRPick();
    m_MovePick = COPRPick();
    m_Vertices.RemoveAll();
    m_bPendingOne = 0;
    m_Polyline.RemoveAll();
}

void COPRVertexEditTool::Begin(const COPRPick& pick) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const CItem item = ItemOf(w, pick);
    if (!item.vertices) return;
    m_EditedPick = pick;
    w.m_EditedItem = pick;
    w.m_bEditing = 1;
    m_Vertices = *item.vertices;
    // OnDigit measures along this polyline and does not rebuild it, so typing 3 and then 5 divides
    // the same curve both times.
    BuildPolyline(m_Vertices, m_bClosed ? 1 : 0, m_Polyline);
}

// One entry covers the whole edit: the flag stays set until Reset, so later changes to the same
// item add none, and the next item edited pushes its own.
void COPRVertexEditTool::PushUndoOnce() {
    if (m_bUndoSaved) return;
    m_pWnd->PushUndo(1);
    m_bUndoSaved = 1;
}

int COPRVertexEditTool::OnMouseMove(UINT, int x, int y) {
    m_Zoom = m_pWnd->m_Zoom;
    if (m_bMoving) {
        m_Pick.Clear();
        m_Pick.point = CPoint(x, y);
        m_Pick.inside = m_MovePick.inside;
        m_Pick.piece = m_MovePick.piece;
        return 1;
    }
    // Piece and item stay those being edited, while the kind starts as nothing. If no hit follows
    // it stays so, and the next click counts as a click off the item and commits.
    m_Pick = m_EditedPick;
    m_Pick.kind = OPR_PICK_NOTHING;
    m_Pick.vertex = m_Pick.segmentStart = m_Pick.segmentEnd = -1;
    m_Pick.point = CPoint(x, y);
    if (m_Vertices.IsEmpty()) {
        // Before the first click on a vertex only the item itself is hit.
        COPRTool::OnMouseMove(0, x, y);
        if (!Accepts(m_Pick.kind) || m_Pick.piece != m_EditedPick.piece || m_Pick.item != m_EditedPick.item)
            m_Pick.kind = OPR_PICK_NOTHING;
        return 1;
    }
    const double tol = Tolerance();
    CPointList polyline;
    BuildPolyline(m_Vertices, m_bClosed ? 1 : 0, polyline);
    // An open line whose ends lie within the tolerance is treated as closed for the vertex lookup
    // alone; the hit test below still follows m_bClosed.
    int closed = m_bClosed ? 1 : 0;
    if (!m_bClosed && polyline.GetCount() >= 2 && PointDistance(polyline.GetTail(), polyline.GetHead()) < tol)
        closed = 1;
    CPoint snapped;
    double distance = 0;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    const int hit = m_bClosed ? (polyline.GetCount() >= 3 && LocateOnClosedPolyline(polyline, tol, x, y, snapped, distance, s, v, e))
                              : (polyline.GetCount() >= 2 && LocateOnPolyline(polyline, tol, x, y, snapped, distance, s, v, e));
    if (hit) {
        // The hit is found on the polyline, then translated into vertex indices: vertex when one
        // is hit, otherwise -1 with the two ends of the segment.
        LocateOnVertexList(m_Vertices, polyline, snapped, m_Pick.segmentStart, m_Pick.vertex, m_Pick.segmentEnd, closed);
        m_Pick.kind = m_EditedPick.kind;
        m_Pick.point = snapped;
        if (m_bClosed) m_Pick.inside = 1;
    }
    return 1;
}

int COPRVertexEditTool::OnLButtonDown(UINT, int x, int y) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const int n = m_Vertices.GetCount();
    if (m_bMoving) {
        const std::size_t k = static_cast<std::size_t>(m_MovePick.vertex);
        std::vector<COPRVertex> v = ListToVector(m_Vertices);
        if (k < v.size()) {
            PushUndoOnce();
            v[k].x = x;
            v[k].y = y;
            m_Vertices = VectorToList(v);
        }
        m_MovePick = COPRPick();
        m_bMoving = 0;
        return 1;
    }
    if (!Accepts(m_Pick.kind)) {
        // Commit reads m_EditedPick and m_Vertices, both of which Reset clears, so the order
        // matters.
        Commit();
        w.m_bEditing = 0;
        Reset();
        return 1;
    }
    if (m_Vertices.IsEmpty()) {
        Begin(m_Pick);
        return 1;
    }
    if (m_Pick.vertex == -1) {
        const int s = m_Pick.segmentStart, e = m_Pick.segmentEnd;
        if (s < 0 || e < 0 || s >= n || e >= n) return 1;
        std::vector<COPRVertex> v = ListToVector(m_Vertices);
        // No vertex within 6 screen pixels of a neighbour.
        const double nearest = 6.0 / (m_Zoom > 0 ? m_Zoom : 1.0);
        // At zoom 2 the limit is 3 picture units, at zoom 0.5 it is 12; a zoom of 0 counts as 1.
        if (PointDistance(v[static_cast<std::size_t>(s)].Point(), m_Pick.point) < nearest ||
            PointDistance(v[static_cast<std::size_t>(e)].Point(), m_Pick.point) < nearest)
            return 1;
        PushUndoOnce();
        COPRVertex added;
        added.x = m_Pick.point.x;
        added.y = m_Pick.point.y;
        added.kind = 1;
        // After the segment's start: on a closing segment that is the end.
        const int at = s + 1;
        // s is below n, so at is at most n: with four vertices and s = 3 it is 4, the end of the
        // vector, where insert is still valid.
        v.insert(v.begin() + at, added);
        m_Vertices = VectorToList(v);
        m_MovePick = m_Pick;
        m_MovePick.vertex = at;
        m_bMoving = 1;
        return 1;
    }
    m_bMoving = 1;
    m_MovePick = m_Pick;
    return 1;
}

void COPRVertexEditTool::DeleteVertex() {
    COPRWnd& w = *m_pWnd;
    PushUndoOnce();
    std::vector<COPRVertex> v = ListToVector(m_Vertices);
    const std::size_t k = static_cast<std::size_t>(m_Pick.vertex);
    if (k >= v.size()) return;
    if (static_cast<int>(v.size()) < MinVertices()) {
        // An empty copy is below MinVertices, which sends Commit into its removal branch.
        m_Vertices.RemoveAll();
        Commit();
        w.m_bEditing = 0;
        Reset();
        return;
    }
    // When an end goes, its neighbour becomes the new end and is made a corner (kind 0); on an
    // open line it is also marked fixed.
    const bool first = k == 0, last = k + 1 == v.size();
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
    if (!v.empty() && (first || last)) {
        COPRVertex& end = first ? v.front() : v.back();
        end.kind = 0;
        if (!m_bClosed) end.fixed = 1;
    }
    m_Vertices = VectorToList(v);
    m_Pick.Clear();
}

int COPRVertexEditTool::OnRButtonDown(UINT flags, int, int) {
    // Refused while a vertex is carried, because a deletion could shift the index held in
    // m_MovePick.
    if (!Accepts(m_Pick.kind) || m_Pick.vertex == -1 || m_bMoving) return 1;
    std::lock_guard<std::recursive_mutex> lock(m_pWnd->m_DataLock);
    if (flags & kOprShift) {
        std::vector<COPRVertex> v = ListToVector(m_Vertices);
        const std::size_t k = static_cast<std::size_t>(m_Pick.vertex);
        if (k < v.size()) {
            PushUndoOnce();
            v[k].kind = v[k].kind == 0 ? 1 : 0;
            m_Vertices = VectorToList(v);
        }
        return 1;
    }
    DeleteVertex();
    return 1;
}

int COPRVertexEditTool::OnDelete() {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    if (Accepts(m_Pick.kind) && m_Pick.vertex != -1 && !m_bMoving) {
        DeleteVertex();
        return 1;
    }
    // Away from any vertex the whole item goes, again by committing an empty copy. While a vertex
    // is carried neither step applies.
    if (Accepts(m_EditedPick.kind) && !m_bMoving && !m_Vertices.IsEmpty()) {
        PushUndoOnce();
        m_Vertices.RemoveAll();
        Commit();
        w.m_bEditing = 0;
        Reset();
        return 1;
    }
    return 0;
}

void COPRVertexEditTool::OnDigit(char digit) {
    if (m_bClosed || m_Vertices.GetCount() < 2 || m_bMoving || digit < '0' || digit > '9') return;
    // A 1 only waits: 1 then 2 gives 12 parts, while a second 1 waits again, so 11 cannot be
    // typed. A 0 with no 1 before it gives 0 and is turned down below.
    if (digit == '1') {
        m_bPendingOne = 1;
        return;
    }
    std::string text = m_bPendingOne ? std::string("1") + digit : std::string(1, digit);
    m_bPendingOne = 0;
    int n = 0;
    if (std::sscanf(text.c_str(), "%i", &n) != 1 || n <= 1) return;
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    PushUndoOnce();
    double length = 0;
    PolylineLengthEx(m_Polyline, length);
    if (length <= 0) return;
    COPRVertexList divided;
    // The two end vertices are kept and those between them replaced by n - 1 knots. For a length
    // of 90 and n = 3 the knots are asked for at 30 and 60, giving four vertices.
    divided.AddTail(m_Vertices.GetHead());
    for (int i = 1; i < n; ++i) {
        CPoint p;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        PointAtDistanceFromEnds(m_Polyline, length * i / n, p, s, v, e);
        COPRVertex added;
        added.x = p.x;
        added.y = p.y;
        added.kind = 1;
        divided.AddTail(added);
    }
    divided.AddTail(m_Vertices.GetTail());
    m_Vertices = std::move(divided);
    EnableSave(w);
}

void COPRVertexEditTool::Commit() {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const CItem item = ItemOf(w, m_EditedPick);
    if (!item.vertices) return;
    if (m_Vertices.GetCount() >= MinVertices()) {
        *item.vertices = m_Vertices;
        // The stored polyline is derived from the vertices, so it is rebuilt with them; otherwise
        // the two arrays would describe different shapes.
        BuildPolyline(m_Vertices, m_bClosed ? 1 : 0, *item.polyline);
        EnableSave(w);
        return;
    }
    // ItemOf has already checked these indices in both arrays, so the removals below need no
    // checks of their own. The pointers in item must not be used after them.
    const COPRPick& p = m_EditedPick;
    switch (p.kind) {
    case OPR_PICK_OUTLINE:
        RemovePiece(w, p.piece);
        break;
    case OPR_PICK_CONTOUR:
        w.m_InnerContourVertices[p.piece].RemoveAt(p.item);
        w.m_InnerContours[p.piece].RemoveAt(p.item);
        break;
    default:
        if (PhotoPatternDrawing()) {
            w.m_InnerLineVertices[p.piece].RemoveAt(p.item);
            w.m_InnerLines[p.piece].RemoveAt(p.item);
        } else {
            w.m_LineVertices.RemoveAt(p.item);
            w.m_Lines.RemoveAt(p.item);
        }
        EnableSave(w);
        break;
    }
}

void COPRVertexEditTool::Draw(CDC& dc, int sx, int sy) {
    m_Zoom = m_pWnd->m_Zoom;
    std::vector<COPRVertex> v = ListToVector(m_Vertices);
    const std::size_t moved = static_cast<std::size_t>(m_MovePick.vertex);
    // Only m_Vertices is changed, so the window's own item keeps its old shape until Commit.
    if (m_bMoving && moved < v.size()) {
        // The working copy follows the cursor.
        v[moved].x = m_Pick.point.x;
        v[moved].y = m_Pick.point.y;
        m_Vertices = VectorToList(v);
    }
    CPointList polyline;
    BuildPolyline(m_Vertices, m_bClosed ? 1 : 0, polyline);
    DrawPicturePolyline(dc, polyline, g_MarkColor1, sx, sy);
    // Corners as round marks, knots as square ones; the vertex that moves is round.
    for (std::size_t k = 0; k < v.size(); ++k) {
        const CPoint at = ToScreen(v[k].Point(), sx, sy);
        if (v[k].kind == 0 || (m_bMoving && k == moved))
            DrawFilledCircle(dc, at, g_MarkColor1, 3);
        else
            DrawFilledSquare(dc, at, g_MarkColor1, 3);
    }
    COPRTool::Draw(dc, sx, sy);
}
