/*
 * Deletes lines and point marks from the photo window, by click or by drag rectangle. Mouse moves
 * rebuild m_Selection, from the item under the cursor or, during a drag, from the rectangle; the
 * button handlers then push one undo entry, run DeleteSelection and reset. Selected items are held
 * as indices into the window's arrays, so a selection is only good until those arrays change. A
 * line lives at the same index in a vertex array and a polyline array, and both are shortened
 * together.
 */
#include "digitize/photo/tools/PhotoDeleteTool.h"

#include "digitize/photo/OPRWnd.h"
#include "platform/Dc.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <mutex>

namespace {

// The lines a pick of kind 2 names: a structure line, or an inner line of a
// piece; null when its indices are not valid.
COPRVertexList* LineVertices(COPRWnd& w, const COPRPick& p) {
    if (!PhotoPatternDrawing()) return p.item >= 0 && p.item < w.m_LineVertices.GetSize() ? &w.m_LineVertices[p.item] : nullptr;
    if (p.piece < 0 || p.piece >= w.m_InnerLineVertices.GetSize()) return nullptr;
    COPRVertexListArray& lines = w.m_InnerLineVertices[p.piece];
    return p.item >= 0 && p.item < lines.GetSize() ? &lines[p.item] : nullptr;
}

// A structure drawing keeps its marks in list 0 whatever the piece; a pattern drawing has one list
// for each piece. Null when that list does not exist.
CPointList* PointMarks(COPRWnd& w, int piece) {
    const int i = PhotoPatternDrawing() ? piece : 0;
    return i >= 0 && i < w.m_PointMarks.GetSize() ? &w.m_PointMarks[i] : nullptr;
}

// Removes the lines whose vertex lists are empty from both arrays.
void DropEmptyLines(COPRVertexListArray& vertices, CPointListArray& lines) {
    for (int i = vertices.GetSize() - 1; i >= 0; --i)
        if (vertices[i].IsEmpty()) {
            vertices.RemoveAt(i);
            if (i < lines.GetSize()) lines.RemoveAt(i);
        }
}

}  // namespace

void COPRDeleteTool::Reset() {
    COPRTool::Reset();
    m_Selection.clear();
    m_bDragging = 0;
}

void COPRDeleteTool::SelectInRectangle() {
    COPRWnd& w = *m_pWnd;
    // The corners are sorted, so a drag up or to the left gives the same rectangle as one down and
    // to the right.
    const CRect r(std::min(m_DragStart.x, m_DragEnd.x), std::min(m_DragStart.y, m_DragEnd.y),
                  std::max(m_DragStart.x, m_DragEnd.x), std::max(m_DragStart.y, m_DragEnd.y));
    const auto in = [&](const CPoint& p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    // Only the polyline's own points are tested, so a line that crosses the rectangle without a
    // point in it is not selected.
    const auto touches = [&](const CPointList& l) {
        for (const CPoint& p : l)
            if (in(p)) return true;
        return false;
    };
    const auto addLine = [&](int piece, int item) {
        COPRPick p;
        p.kind = OPR_PICK_LINE;
        p.piece = piece;
        p.item = item;
        m_Selection.push_back(p);
    };
    // k counts every mark, hit or not, because DeleteSelection uses it as the position in the
    // list.
    const auto addMarks = [&](int piece, const CPointList& marks) {
        int k = 0;
        for (const CPoint& m : marks) {
            if (in(m)) {
                COPRPick p;
                p.kind = OPR_PICK_POINT;
                p.piece = piece;
                p.vertex = k;
                p.item = -1;
                p.point = m;
                m_Selection.push_back(p);
            }
            ++k;
        }
    };
    if (!PhotoPatternDrawing()) {
        for (int i = 0; i < w.m_Lines.GetSize(); ++i)
            if (touches(w.m_Lines[i])) addLine(-1, i);
        if (!w.m_PointMarks.IsEmpty()) addMarks(0, w.m_PointMarks[0]);
        return;
    }
    for (int p = 0; p < w.m_InnerLines.GetSize(); ++p)
        for (int i = 0; i < w.m_InnerLines[p].GetSize(); ++i)
            if (touches(w.m_InnerLines[p][i])) addLine(p, i);
    for (int p = 0; p < w.m_PointMarks.GetSize(); ++p) addMarks(p, w.m_PointMarks[p]);
}

int COPRDeleteTool::OnMouseMove(UINT flags, int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(m_pWnd->m_DataLock);
    m_Selection.clear();
    if (m_bDragging) {
        m_DragEnd = CPoint(x, y);
        SelectInRectangle();
        return 1;
    }
    COPRTool::OnMouseMove(flags, x, y);
    if ((m_Pick.kind == OPR_PICK_LINE && m_Pick.item != -1) || (m_Pick.kind == OPR_PICK_POINT && m_Pick.vertex != -1))
        m_Selection.push_back(m_Pick);
    return 1;
}

void COPRDeleteTool::DeleteSelection() {
    COPRWnd& w = *m_pWnd;
    // Lines emptied first, then dropped, then the marks noted removed from
    // the highest index down, so that every index stays valid.
    std::vector<std::pair<int, int>> marks;
    for (const COPRPick& p : m_Selection) {
        if (p.kind == OPR_PICK_LINE) {
            if (COPRVertexList* v = LineVertices(w, p)) v->RemoveAll();
        } else if (p.kind == OPR_PICK_POINT) {
            marks.emplace_back(PhotoPatternDrawing() ? p.piece : 0, p.vertex);
        }
    }
    if (!PhotoPatternDrawing())
        DropEmptyLines(w.m_LineVertices, w.m_Lines);
    else
        for (int p = 0; p < w.m_InnerLineVertices.GetSize(); ++p)
            if (p < w.m_InnerLines.GetSize()) DropEmptyLines(w.m_InnerLineVertices[p], w.m_InnerLines[p]);
    // Pairs compare by piece, then by position: (0,2), (1,1), (0,5) become (1,1), (0,5), (0,2), so
    // a removal does not shift a lower position still to come.
    std::sort(marks.begin(), marks.end(), [](auto a, auto b) { return a > b; });
    for (const auto& [piece, k] : marks)
        if (CPointList* list = PointMarks(w, piece); list && k >= 0 && k < static_cast<int>(list->GetCount()))
            list->RemoveAt(list->FindIndex(k));
}

int COPRDeleteTool::OnLButtonDown(UINT flags, int x, int y) {
    // A second press while a drag is open finishes that drag instead of starting another.
    if (m_bDragging) return OnLButtonUp(flags, x, y), 0;
    std::lock_guard<std::recursive_mutex> lock(m_pWnd->m_DataLock);
    if (!m_Selection.empty()) {
        // Undo comes before the change, while the item is still in the arrays; Reset then drops
        // the indices that the deletion made stale.
        m_pWnd->PushUndo(1);
        DeleteSelection();
        Reset();
        return 0;
    }
    m_bDragging = 1;
    m_DragStart = m_DragEnd = CPoint(x, y);
    return 0;
}

int COPRDeleteTool::OnLButtonUp(UINT, int x, int y) {
    // The release after a click that deleted an item ends here, as that click opened no drag.
    if (!m_bDragging) return 1;
    std::lock_guard<std::recursive_mutex> lock(m_pWnd->m_DataLock);
    m_DragEnd = CPoint(x, y);
    // The last move may already have filled the selection. Left in place, a mark would be listed
    // twice and its position removed twice, which would take the next mark as well.
    m_Selection.clear();
    SelectInRectangle();
    m_bDragging = 0;
    // A drag that hits nothing leaves no undo entry.
    if (!m_Selection.empty()) {
        m_pWnd->PushUndo(1);
        DeleteSelection();
    }
    Reset();
    return 1;
}

void COPRDeleteTool::Draw(CDC& dc, int sx, int sy) {
    COPRWnd& w = *m_pWnd;
    for (const COPRPick& p : m_Selection) {
        if (p.kind == OPR_PICK_POINT) {
            DrawFilledSquare(dc, ToScreen(p.point, sx, sy), g_MarkColor1, 3);
            continue;
        }
        const CPointList* line = nullptr;
        if (!PhotoPatternDrawing())
            line = p.item >= 0 && p.item < w.m_Lines.GetSize() ? &w.m_Lines[p.item] : nullptr;
        else if (p.piece >= 0 && p.piece < w.m_InnerLines.GetSize() && p.item >= 0 && p.item < w.m_InnerLines[p.piece].GetSize())
            line = &w.m_InnerLines[p.piece][p.item];
        if (line) DrawPicturePolyline(dc, *line, g_MarkColor1, sx, sy);
    }
    if (m_bDragging) {
        CPointList r{m_DragStart, CPoint(m_DragEnd.x, m_DragStart.y), m_DragEnd, CPoint(m_DragStart.x, m_DragEnd.y),
                     m_DragStart};
        DrawPicturePolyline(dc, r, g_MarkColor1, sx, sy);
    }
    // What is under the cursor, marked by its kind as every tool marks it.
    COPRTool::Draw(dc, sx, sy);
}
