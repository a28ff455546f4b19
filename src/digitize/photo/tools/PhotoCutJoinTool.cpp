/*
 * Cuts a line in two or joins two lines by a pair of clicks. An empty m_FirstVertices means that
 * no line is chosen yet; the first click fills it, and the second edits the window's arrays and
 * resets the tool. OnMouseMove prepares m_Pick and OnLButtonDown acts on it, both taking
 * m_DataLock while they touch the window's lists. Each line lives at the same index in a vertex
 * array and a polyline array, so every edit has to change both alike.
 */
#include "digitize/photo/tools/PhotoCutJoinTool.h"

#include "digitize/photo/OPRWnd.h"
#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "platform/Dc.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

void MakeEnd(COPRVertex& v) {
    v.kind = 0;
    v.fixed = 1;
}

// The arrays a line pick names: the structure lines, or a piece's inner lines.
struct CLineArrays {
    COPRVertexListArray* vertices = nullptr;
    CPointListArray* lines = nullptr;
};

// The pointers lead into the window's own arrays, so they are fetched anew under the lock on each
// event and not kept between events. A piece index out of range gives null pointers, which
// ValidLine turns down before it looks at the sizes.
CLineArrays ArraysOf(COPRWnd& w, const COPRPick& p) {
    if (!PhotoPatternDrawing()) return {&w.m_LineVertices, &w.m_Lines};
    if (p.piece < 0 || p.piece >= w.m_InnerLineVertices.GetSize() || p.piece >= w.m_InnerLines.GetSize()) return {};
    return {&w.m_InnerLineVertices[p.piece], &w.m_InnerLines[p.piece]};
}

bool ValidLine(const CLineArrays& a, int item) {
    return a.vertices && item >= 0 && item < a.vertices->GetSize() && item < a.lines->GetSize();
}

}  // namespace

bool SplitVertexList(const COPRVertexList& list, const COPRPick& pick, COPRVertexList& first, COPRVertexList& second) {
    const std::vector<COPRVertex> v = ListToVector(list);
    const int n = static_cast<int>(v.size());
    if (n <= 1) return false;
    std::vector<COPRVertex> a, b;
    if (pick.vertex == -1) {
        // A vertex of -1 means a cut between two neighbours, and the cut point goes into both
        // parts: four vertices cut after index 1 become v0, v1, cut and cut, v2, v3.
        const int s = pick.segmentStart;
        if (s < 0 || s >= n - 1 || pick.segmentEnd != s + 1) return false;
        COPRVertex cut;
        cut.x = pick.point.x;
        cut.y = pick.point.y;
        a.assign(v.begin(), v.begin() + s + 1);
        a.push_back(cut);
        b.push_back(cut);
        b.insert(b.end(), v.begin() + s + 1, v.end());
    } else {
        const int k = pick.vertex;
        // An end vertex is refused, as one part would be left with that vertex alone. An inner one
        // is shared: k = 2 of five gives v0 to v2 and v2 to v4.
        if (k <= 0 || k >= n - 1) return false;
        a.assign(v.begin(), v.begin() + k + 1);
        b.assign(v.begin() + k, v.end());
    }
    if (a.size() <= 1 || b.size() <= 1) return false;
    for (std::vector<COPRVertex>* part : {&a, &b}) {
        MakeEnd(part->front());
        MakeEnd(part->back());
    }
    // The outputs are written only once the cut has succeeded; on false the caller's lists are as
    // they were.
    first = VectorToList(a);
    second = VectorToList(b);
    return true;
}

bool JoinVertexLists(const COPRVertexList& la, const COPRVertexList& lb, COPRVertexList& joined) {
    std::vector<COPRVertex> a = ListToVector(la), b = ListToVector(lb);
    if (a.size() < 2 || b.size() < 2) return false;
    CPointList pa, pb;
    BuildPolyline(la, 0, pa);
    BuildPolyline(lb, 0, pb);
    if (pa.IsEmpty() || pb.IsEmpty()) return false;
    double d[4];
    PointDistanceEx(pb.GetHead(), pa.GetHead(), d[0]);
    PointDistanceEx(pb.GetTail(), pa.GetHead(), d[1]);
    PointDistanceEx(pb.GetHead(), pa.GetTail(), d[2]);
    PointDistanceEx(pb.GetTail(), pa.GetTail(), d[3]);
    // The index encodes the pair: 0 and 1 meet A's head, 2 and 3 its tail, and odd values use B's
    // tail. On a tie min_element takes the lowest index.
    const int best = static_cast<int>(std::min_element(d, d + 4) - d);
    if (d[best] > 50.0) return false;
    const bool atAHead = best <= 1;
    (atAHead ? a.front() : a.back()).kind = 1;
    // B's joining end: its head for 0 and 2, its tail for 1 and 3.
    const bool bHead = best == 0 || best == 2;
    // Ends this close count as one point, and A's vertex stands for both: A ending at (10, 0) and
    // B starting at (12, 0) keep only (10, 0). With a wider gap both vertices stay, and the join
    // runs between them.
    if (d[best] < 5.0) {
        if (bHead)
            b.erase(b.begin());
        else
            b.pop_back();
    }
    std::vector<COPRVertex> out;
    // A keeps its direction in every case; B alone is reversed when two heads or two tails meet.
    switch (best) {
    case 0:  // B reversed, then A
        out.assign(b.rbegin(), b.rend());
        out.insert(out.end(), a.begin(), a.end());
        break;
    case 1:  // B, then A
        out = b;
        out.insert(out.end(), a.begin(), a.end());
        break;
    case 2:  // A, then B
        out = a;
        out.insert(out.end(), b.begin(), b.end());
        break;
    default:  // A, then B reversed
        out = a;
        out.insert(out.end(), b.rbegin(), b.rend());
        break;
    }
    if (out.size() <= 2) return false;
    joined = VectorToList(out);
    return true;
}

void COPRCutJoinTool::Reset() {
    COPRTool::Reset();
    m_FirstVertices.RemoveAll();
    m_SecondVertices.RemoveAll();
    m_FirstPick = COPRPick();
    m_SecondPick = COPRPick();
}

int COPRCutJoinTool::OnMouseMove(UINT flags, int x, int y) {
    if (m_FirstVertices.IsEmpty()) return COPRTool::OnMouseMove(flags, x, y);
    COPRWnd& w = *m_pWnd;
    // Starting from the first pick keeps its item and piece, while the kind stays at nothing until
    // the cursor is found to be on the line.
    m_Pick = m_FirstPick;
    m_Pick.kind = OPR_PICK_NOTHING;
    m_Pick.point = CPoint(x, y);
    {
        // The worker replaces the window's lists under this lock.
        std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
        // The chosen line is tried before any other, so where two lines cross the click cuts
        // rather than joins.
        const CLineArrays arrays = ArraysOf(w, m_FirstPick);
        if (ValidLine(arrays, m_FirstPick.item)) {
            const CPointList& line = (*arrays.lines)[m_FirstPick.item];
            const double tol = Tolerance();
            CPoint snapped;
            double distance = 0;
            POSITION s = nullptr, v = nullptr, e = nullptr;
            if (line.GetCount() >= 2 && LocateOnPolyline(line, tol, x, y, snapped, distance, s, v, e)) {
                const int closed = PointDistance(line.GetHead(), line.GetTail()) < tol ? 1 : 0;
                // The snapped point is located, not the cursor, so that the segment or vertex
                // found belongs to the point where the cut will be made.
                LocateOnVertexList((*arrays.vertices)[m_FirstPick.item], line, snapped, m_Pick.segmentStart,
                                   m_Pick.vertex, m_Pick.segmentEnd, closed);
                m_Pick.kind = OPR_PICK_LINE;
                m_Pick.point = snapped;
                return 1;
            }
        }
    }
    // Off the chosen line, the base class looks for another one to join; the lock taken above has
    // been released by then.
    return COPRTool::OnMouseMove(flags, x, y);
}

// The click's own coordinates are ignored: what counts is the pick left by the last mouse move.
int COPRCutJoinTool::OnLButtonDown(UINT, int, int) {
    COPRWnd& w = *m_pWnd;
    if (m_Pick.kind != OPR_PICK_LINE) {
        Reset();
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    const CLineArrays arrays = ArraysOf(w, m_Pick);
    if (!ValidLine(arrays, m_Pick.item)) {
        Reset();
        return 0;
    }
    if (m_FirstVertices.IsEmpty()) {
        // A copy is kept, and both the cut and the join later work from it rather than from the
        // window's list.
        m_FirstVertices = (*arrays.vertices)[m_Pick.item];
        m_FirstPick = m_Pick;
        return 0;
    }
    const bool scannedStructure = !PhotoPatternDrawing() && !PhotoUseCamera();
    if (m_Pick.item == m_FirstPick.item && m_Pick.piece == m_FirstPick.piece) {
        COPRVertexList a, b;
        if (SplitVertexList(m_FirstVertices, m_Pick, a, b)) {
            // The undo step is stored only after the split has succeeded and before either array
            // changes, so a refused cut leaves no empty step.
            w.PushUndo(1);
            CPointList la, lb;
            BuildPolyline(a, 0, la);
            BuildPolyline(b, 0, lb);
            (*arrays.vertices)[m_Pick.item] = std::move(a);
            (*arrays.lines)[m_Pick.item] = std::move(la);
            // The second part goes to the end, which leaves the indices of all other lines as they
            // were.
            arrays.vertices->Add(std::move(b));
            arrays.lines->Add(std::move(lb));
            if (scannedStructure && w.m_pHost) w.m_pHost->EnableButton(ID_PHOTO_SAVE, true);
        }
        Reset();
        return 0;
    }
    m_SecondVertices = (*arrays.vertices)[m_Pick.item];
    m_SecondPick = m_Pick;
    // Lines of different pieces are not joined.
    COPRVertexList joined;
    const bool samePlace = !PhotoPatternDrawing() || m_SecondPick.piece == m_FirstPick.piece;
    // The first line's index is checked again because the lists may have been replaced between the
    // two clicks.
    if (samePlace && JoinVertexLists(m_FirstVertices, m_SecondVertices, joined) &&
        ValidLine(arrays, m_FirstPick.item)) {
        w.PushUndo(1);
        CPointList line;
        BuildPolyline(joined, 0, line);
        (*arrays.vertices)[m_FirstPick.item] = std::move(joined);
        (*arrays.lines)[m_FirstPick.item] = std::move(line);
        // Removal comes last because it shifts the later indices: with the first line at 5 and the
        // second at 2, the join is written to 5 and then moves to 4.
        arrays.vertices->RemoveAt(m_SecondPick.item);
        arrays.lines->RemoveAt(m_SecondPick.item);
        if (scannedStructure && w.m_pHost) w.m_pHost->EnableButton(ID_PHOTO_SAVE, true);
    }
    Reset();
    return 0;
}

void COPRCutJoinTool::Draw(CDC& dc, int sx, int sy) {
    if (!m_FirstVertices.IsEmpty()) {
        CPointList line;
        // The chosen line is rebuilt from the tool's copy, so it is drawn as it was when clicked.
        BuildPolyline(m_FirstVertices, 0, line);
        DrawPicturePolyline(dc, line, g_MarkColor1, sx, sy);
        for (const COPRVertex& v : m_FirstVertices) DrawFilledCircle(dc, ToScreen(v.Point(), sx, sy), g_MarkColor1, 3);
        // On the first line the pick is marked as usual; on the line it
        // would be joined to, only where the cursor is.
        if (m_Pick.kind == OPR_PICK_LINE) {
            if (m_Pick.item == m_FirstPick.item && m_Pick.piece == m_FirstPick.piece) COPRTool::Draw(dc, sx, sy);
            else DrawCrossMark(dc, ToScreen(m_Pick.point, sx, sy), g_MarkColor1, g_PointMarkSize2);
        }
        return;
    }
    COPRTool::Draw(dc, sx, sy);
}
