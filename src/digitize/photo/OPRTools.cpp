/*
 * Turns mouse input over a picture into picks, vertex lists and edits of the window's piece and
 * line arrays. A mouse move runs the hit test and leaves its result in m_Pick; the line tools'
 * later click, delete and draw calls work from that pick, not from their own coordinates. The
 * border and assist tools gather clicked vertices in a list of their own until a right click
 * builds the polyline and stores both. A vertex list and its polyline sit at the same index of
 * twin arrays, so an edit has to change both. The window's arrays are changed under m_DataLock,
 * which the hit test of a mouse move holds too.
 */
#include "digitize/photo/OPRTools.h"

#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoStrings.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/Dc.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr UINT kRecogniseAgain = 20306;  // recognise again?

// Gives null for a negative index or one past the end, so callers can pass a pick's -1 straight
// in. The pointer leads into the list itself: changes through it are lasting, and it dies with the
// element.
COPRVertex* VertexAt(COPRVertexList& list, int index) {
    POSITION p = index >= 0 ? list.FindIndex(index) : nullptr;
    return p ? &list.GetAt(p) : nullptr;
}

// Per-piece arrays grow together, one empty element per new piece.
void AddEmptyPieceData(COPRWnd& w) {
    // The hit test uses a piece's outline index for these arrays as well, so leaving one out here
    // would shift the data of later pieces.
    w.m_GrainLines.Add(CPointList());
    w.m_PointMarks.Add(CPointList());
    w.m_NotchPositions.Add(CPointList());
    w.m_NotchAngles.Add(COPRDoubleList());
    w.m_NotchMarks.Add(CPointListArray());
    w.m_InnerContourVertices.Add(COPRVertexListArray());
    w.m_InnerContours.Add(CPointListArray());
    w.m_InnerLineVertices.Add(COPRVertexListArray());
    w.m_InnerLines.Add(CPointListArray());
}

}  // namespace

// Dividing by the zoom keeps the reach constant on screen: at zoom 4 it is a quarter of
// g_PickRadius in picture pixels. A zoom of zero or less counts as 1, which avoids a division by
// zero.
double COPRTool::Tolerance() const { return g_PickRadius / (m_Zoom > 0 ? m_Zoom : 1.0); }

// The owner is reset before the link to it is dropped, so a second Reset no longer reaches it.
// Derived tools call this besides clearing their own state.
void COPRTool::Reset() {
    m_Pick.Clear();
    if (m_pOwner) {
        m_pOwner->Reset();
        m_pOwner = nullptr;
    }
    if (m_pWnd) m_pWnd->m_bEditing = 0;
}

int COPRTool::OnMouseMove(UINT, int x, int y) {
    m_Pick.Clear();
    // The worker replaces the lists under the lock when a run publishes.
    std::unique_lock<std::recursive_mutex> lock;
    // Without a window the lock stays empty and the pick functions return early. With one it is
    // held until the pick is done, because they keep references into the window's lists.
    if (m_pWnd) lock = std::unique_lock<std::recursive_mutex>(m_pWnd->m_DataLock);
    if (PhotoPatternDrawing())
        PickPatternDrawing(x, y);
    else
        PickStructureDrawing(x, y);
    return 1;
}

int COPRTool::UnitsPerMM() {
    const CGStyle* style = GetCurrentStyle();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

double COPRTool::DistanceAlongOutline(const CPointList& polyline, int closed, CPoint a, CPoint b, int scale) {
    // Equal points are settled here, before a closed line could be walked from a point to itself.
    if (a == b) return 0.0;
    CPointList part;
    // A closed line is walked forwards only, so the order of a and b matters. On a square drawn
    // through (0,0), (100,0), (100,100), (0,100), going from the first corner to the second gives
    // 100 and from the second to the first 300.
    const int taken = closed ? ExtractClosedPartForward(scale, polyline, a.x, a.y, b.x, b.y, part)
                             : ExtractOpenPart(scale, polyline, a.x, a.y, b.x, b.y, part);
    if (taken) return ExactPolylineLength(part);
    double straight = 0.0;
    PointDistanceEx(a, b, straight);
    return straight;
}

int COPRTool::VertexIndexOfPoint(const COPRVertexList& v, const CPoint& p) {
    int k = 0;
    for (const COPRVertex& x : v) {
        if (x.Point() == p) return k;
        ++k;
    }
    return -1;
}

int COPRTool::NearestPointWithin(const CPointList& points, double tol, int x, int y, CPoint& point, int& position) {
    int best = -1, bestD = 0, k = 0;
    for (const CPoint& p : points) {
        const int d = PointDistance(p, CPoint(x, y));
        // The strict comparison keeps the earlier of two equally near points. The caller's point
        // is overwritten during the search, so after a return of 0 it may hold a point out of
        // reach, while position is left as it was.
        if (best < 0 || d < bestD) best = k, bestD = d, point = p;
        ++k;
    }
    if (best < 0 || !(bestD < tol)) return 0;
    position = best;
    return 1;
}

void COPRTool::LocateOnVertexList(const COPRVertexList& v, const CPointList& polyline, CPoint& h, int& segmentStart,
                                  int& vertex, int& segmentEnd, int closed) const {
    // The vertex nearest the hit along the line: close enough to snap, else
    // the hit lies on the segment from it towards the hit's side. Round a
    // closed outline the shorter way counts, so a vertex is reached from
    // either side of it (walking forwards only, a hit just before a vertex
    // is nearly a whole outline away from it).
    segmentStart = vertex = segmentEnd = -1;
    const int n = v.GetCount();
    // With no vertices all three indexes stay -1 and the hit is not moved.
    if (n == 0) return;
    const int scale = UnitsPerMM();
    std::vector<CPoint> pts;
    pts.reserve(static_cast<size_t>(n));
    for (const COPRVertex& x : v) pts.push_back(x.Point());
    int best = 0;
    double bestD = 1e300;
    for (int k = 0; k < n; ++k) {
        double d = DistanceAlongOutline(polyline, closed, pts[k], h, scale);
        // Takes the shorter way round. On an outline 400 long, a hit 390 past vertex 0 is 390 away
        // forwards but 10 away the other way, so vertex 0 is found at distance 10.
        if (closed && d > 0.0) d = std::min(d, DistanceAlongOutline(polyline, 1, h, pts[k], scale));
        if (d < bestD) bestD = d, best = k;
    }
    // Neighbours wrap round on a closed line; on an open one the missing neighbour of an end is
    // -1.
    const int next = best + 1 < n ? best + 1 : (closed ? 0 : -1);
    const int prev = best > 0 ? best - 1 : (closed ? n - 1 : -1);
    // On a snap the caller's hit point moves onto the vertex, and the segment reported is the one
    // that starts there. At the last vertex of an open line segmentEnd is therefore -1.
    if (bestD < Tolerance()) {
        h = pts[best];
        vertex = segmentStart = best;
        segmentEnd = next;
        return;
    }
    // With vertices 0 to 3 on an open line, a hit nearest to 0 gives segment 0 to 1, and one
    // nearest to 3 gives 2 to 3.
    if (prev < 0 || next < 0) {
        // An open line's end: its one segment.
        segmentStart = prev < 0 ? best : prev;
        segmentEnd = prev < 0 ? next : best;
        return;
    }
    // Walking on from the vertex reaches the hit sooner than coming back to
    // it from the hit: the hit lies after the vertex. An open line is walked
    // as if closed here, as its ends are not involved.
    const bool before =
        DistanceAlongOutline(polyline, 1, pts[best], h, scale) >= DistanceAlongOutline(polyline, 1, h, pts[best], scale);
    // For the hit 390 along an outline of 400 with corners at 0, 100, 200 and 300, vertex 0 is
    // nearest; 390 forwards is not less than 10 back, so the hit lies before it and the segment
    // runs from 3 to 0.
    segmentStart = before ? prev : best;
    segmentEnd = before ? best : next;
}

// Finds the piece first and then the item in it. The first match in each step wins, not the
// nearest, so the order of the tests is the order of priority.
void COPRTool::PickPatternDrawing(int x, int y) {
    m_Pick.Clear();
    m_Pick.point = CPoint(x, y);
    if (!m_pWnd || m_pWnd->m_Outlines.IsEmpty()) return;
    const double tol = Tolerance();
    COPRWnd& w = *m_pWnd;
    for (int i = 0; i < w.m_Outlines.GetSize(); ++i) {
        const CPointList& o = w.m_Outlines[i];
        if (o.IsEmpty()) continue;
        CPoint snapped;
        double distance = 0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        // Line and interior are tested piece by piece, so where pieces overlap the lower index
        // wins: a cursor inside piece 0 picks piece 0 even when it is on the outline of piece 1.
        if (o.GetCount() >= 3 && LocateOnClosedPolyline(o, tol, x, y, snapped, distance, s, v, e)) {
            m_Pick.inside = 1;
            m_Pick.piece = i;
            m_Pick.kind = OPR_PICK_OUTLINE;
            if (i < w.m_OutlineVertices.GetSize())
                LocateOnVertexList(w.m_OutlineVertices[i], o, snapped, m_Pick.segmentStart, m_Pick.vertex,
                                   m_Pick.segmentEnd, 1);
            m_Pick.point = snapped;
            break;
        }
        // Sets the piece but leaves the kind alone, which lets the tests for items inside the
        // piece run further down.
        if (PointInPolygon(CPoint(x, y), o) >= 0) {
            m_Pick.inside = 1;
            m_Pick.piece = i;
            break;
        }
    }
    if (!m_Pick.inside) return;
    // Only the notch tool picks notches (for the others a click there is on
    // the outline): the first of the piece whose mark's box, grown by 2
    // pixels, holds the cursor.
    const int piece = m_Pick.piece;
    if (w.m_pCurrentTool == w.GetTool(OPR_TOOL_NOTCH) && piece < w.m_NotchMarks.GetSize() &&
        piece < w.m_NotchPositions.GetSize()) {
        const std::vector<CPoint> positions = ListToVector(w.m_NotchPositions[piece]);
        for (int k = 0; k < w.m_NotchMarks[piece].GetSize() && k < static_cast<int>(positions.size()); ++k) {
            if (w.m_NotchMarks[piece][k].IsEmpty()) continue;
            CRect box = BoundingRectOfPoints(w.m_NotchMarks[piece][k]);
            box.InflateRect(2, 2);
            // Both edges count: a box from 10 to 20 grows to 8 to 22, so a cursor at 22 still hits
            // and one at 23 does not.
            if (x < box.left || x > box.right || y < box.top || y > box.bottom) continue;
            m_Pick.kind = OPR_PICK_NOTCH;
            m_Pick.point = positions[static_cast<std::size_t>(k)];
            // For a notch, vertex carries the notch's index. The segment is cleared because the
            // outline test may have filled it for the same cursor position.
            m_Pick.vertex = k;
            m_Pick.segmentStart = m_Pick.segmentEnd = -1;
            return;
        }
    }
    // An outline hit ends the search here, so it wins over a grain line, inner line or mark under
    // the same cursor.
    if (m_Pick.kind != OPR_PICK_NOTHING) return;
    const int i = m_Pick.piece;
    // The grain line, then the inner lines, then the point marks.
    if (i < w.m_GrainLines.GetSize() && w.m_GrainLines[i].GetCount() >= 2) {
        CPoint snapped;
        double distance = 0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        if (LocateOnPolyline(w.m_GrainLines[i], tol, x, y, snapped, distance, s, v, e)) {
            m_Pick.point = snapped;
            m_Pick.kind = OPR_PICK_GRAIN;
            return;
        }
    }
    if (i < w.m_InnerLines.GetSize())
        for (int k = 0; k < w.m_InnerLines[i].GetSize(); ++k) {
            const CPointList& line = w.m_InnerLines[i][k];
            if (line.IsEmpty()) continue;
            CPoint snapped;
            double distance = 0;
            POSITION s = nullptr, v = nullptr, e = nullptr;
            if (!LocateOnPolyline(line, tol, x, y, snapped, distance, s, v, e)) continue;
            // Whether a line counts as closed depends on the zoom, as tol does: ends 3 pixels
            // apart are joined at a tolerance of 5 but not at 2.
            const int closedLine = PointDistance(line.GetHead(), line.GetTail()) < tol ? 1 : 0;
            LocateOnVertexList(w.m_InnerLineVertices[i][k], line, snapped, m_Pick.segmentStart, m_Pick.vertex,
                               m_Pick.segmentEnd, closedLine);
            // Copied after LocateOnVertexList, which may have moved snapped onto a vertex; copied
            // earlier, the pick would name the vertex but keep a point beside it.
            m_Pick.point = snapped;
            m_Pick.kind = OPR_PICK_LINE;
            m_Pick.item = k;
            return;
        }
    if (i < w.m_PointMarks.GetSize()) PickPointMark(w.m_PointMarks[i], x, y, tol);
}

// Structure lines belong to no piece, so piece stays -1 and item is the index into m_Lines and
// m_LineVertices. The first line within reach wins, and marks are tried when no line is hit.
void COPRTool::PickStructureDrawing(int x, int y) {
    m_Pick.Clear();
    m_Pick.point = CPoint(x, y);
    m_Pick.piece = -1;
    if (!m_pWnd) return;
    COPRWnd& w = *m_pWnd;
    const double tol = Tolerance();
    for (int i = 0; i < w.m_Lines.GetSize(); ++i) {
        const CPointList& line = w.m_Lines[i];
        if (line.GetCount() < 2) continue;
        CPoint snapped;
        double distance = 0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        if (!LocateOnPolyline(line, tol, x, y, snapped, distance, s, v, e)) continue;
        const int closedLine = PointDistance(line.GetHead(), line.GetTail()) < tol ? 1 : 0;
        LocateOnVertexList(w.m_LineVertices[i], line, snapped, m_Pick.segmentStart, m_Pick.vertex, m_Pick.segmentEnd,
                           closedLine);
        m_Pick.point = snapped;
        m_Pick.kind = OPR_PICK_LINE;
        m_Pick.item = i;
        return;
    }
    // In this drawing type the marks are read from the first element of the array that otherwise
    // has one list per piece.
    if (!w.m_PointMarks.IsEmpty()) PickPointMark(w.m_PointMarks[0], x, y, tol);
}

// A picked mark's index goes into vertex, as for notches.
void COPRTool::PickPointMark(const CPointList& marks, int x, int y, double tol) {
    CPoint p;
    int k = -1;
    if (NearestPointWithin(marks, tol, x, y, p, k)) {
        m_Pick.point = p;
        m_Pick.kind = OPR_PICK_POINT;
        m_Pick.vertex = k;
        return;
    }
    // A lone mark counts by its exact distance (the nearest's is rounded).
    double exact = 0;
    // For a lone mark 2 pixels off in both directions the exact distance is 2.83. Rounded to 3 it
    // fails the strict test against a tolerance of 3, but passes here. The comma makes the
    // distance call run before exact is compared.
    if (marks.GetCount() == 1 && (PointDistanceEx(marks.GetHead(), CPoint(x, y), exact), exact < tol)) {
        m_Pick.point = marks.GetHead();
        m_Pick.kind = OPR_PICK_POINT;
        m_Pick.vertex = 0;
    }
}

// Scales first and then takes off the scroll offset, which is thus in screen pixels: x = 100 at
// zoom 2 with sx = 30 gives 170. Fractions are cut towards zero.
CPoint COPRTool::ToScreen(const CPoint& p, int sx, int sy) const {
    const double z = m_pWnd ? m_pWnd->m_Zoom : m_Zoom;
    return CPoint(static_cast<LONG>(p.x * z - sx), static_cast<LONG>(p.y * z - sy));
}

int COPRTool::PenWidth() const { return m_pWnd ? m_pWnd->m_LineWidth : 2; }

// A size of 4 with a pen 3 wide becomes 12 above zoom 10; at exactly 10 it stays 4.
int COPRTool::MarkSize(int size) const { return (m_pWnd ? m_pWnd->m_Zoom : m_Zoom) > 10.0 ? size * PenWidth() : size; }

void COPRTool::DrawBoxMark(CDC& dc, CPoint at, COLORREF colour, int size) const {
    size = MarkSize(size);
    CPen pen(PS_SOLID, PenWidth(), colour);
    CPen* old = dc.SelectObject(&pen);
    // Polyline does not join its ends, so the first corner is repeated as the fifth point. It does
    // not fill either, which leaves the box hollow.
    const CPoint box[5] = {{at.x - size, at.y - size}, {at.x + size, at.y - size}, {at.x + size, at.y + size},
                           {at.x - size, at.y + size}, {at.x - size, at.y - size}};
    dc.Polyline(box, 5);
    // The old pen goes back before the local one is destroyed, since a GDI object must not be
    // deleted while selected into a device context. The other drawing methods keep the same order.
    dc.SelectObject(old);
}

void COPRTool::DrawCrossMark(CDC& dc, CPoint at, COLORREF colour, int size) const {
    size = MarkSize(size);
    CPen pen(PS_SOLID, PenWidth(), colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(at.x - size, at.y);
    dc.LineTo(at.x + size, at.y);
    dc.MoveTo(at.x, at.y - size);
    dc.LineTo(at.x, at.y + size);
    dc.SelectObject(old);
}

void COPRTool::DrawFilledSquare(CDC& dc, CPoint at, COLORREF colour, int size) const {
    DrawFilledMark(dc, at, colour, size, false);
}

void COPRTool::DrawFilledCircle(CDC& dc, CPoint at, COLORREF colour, int size) const {
    DrawFilledMark(dc, at, colour, size, true);
}

void COPRTool::DrawFilledMark(CDC& dc, CPoint at, COLORREF colour, int size, bool circle) const {
    size = MarkSize(size);
    CPen pen(PS_SOLID, PenWidth(), colour);
    CBrush brush(colour);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    if (circle) {
        dc.Ellipse(at.x - size, at.y - size, at.x + size, at.y + size);
    } else {
        const CPoint square[4] = {{at.x - size, at.y - size},
                                  {at.x + size, at.y - size},
                                  {at.x + size, at.y + size},
                                  {at.x - size, at.y + size}};
        // Polygon closes the shape itself, so four corners are enough here.
        dc.Polygon(square, 4);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void COPRTool::DrawPicturePolyline(CDC& dc, const CPointList& points, COLORREF colour, int sx, int sy) const {
    if (points.IsEmpty()) return;
    std::vector<CPoint> screen;
    for (const CPoint& p : points) screen.push_back(ToScreen(p, sx, sy));
    CPen pen(PS_SOLID, m_pWnd ? m_pWnd->m_LineWidth : 2, colour);
    CPen* old = dc.SelectObject(&pen);
    // Polyline needs at least two points, so a single point is doubled.
    if (screen.size() == 1) screen.push_back(screen[0]);
    dc.Polyline(screen.data(), static_cast<int>(screen.size()));
    dc.SelectObject(old);
}

// A box marks a hit on a vertex and a cross a hit between vertices. Notch, grain and point picks
// get no mark here.
void COPRTool::Draw(CDC& dc, int sx, int sy) {
    const CPoint at = ToScreen(m_Pick.point, sx, sy);
    switch (m_Pick.kind) {
    case OPR_PICK_OUTLINE:
    case OPR_PICK_CONTOUR:
        if (m_Pick.vertex == -1)
            DrawCrossMark(dc, at, g_MarkColor1, g_PointMarkSize2);
        else
            DrawBoxMark(dc, at, g_MarkColor1, g_PointMarkSize3);
        break;
    case OPR_PICK_LINE:
        // In a structure drawing a line hit shows the cross even on a vertex.
        if (PhotoPatternDrawing() && m_Pick.vertex != -1)
            DrawBoxMark(dc, at, g_MarkColor1, g_PointMarkSize3);
        else
            DrawCrossMark(dc, at, g_MarkColor1, g_PointMarkSize2);
        break;
    default: break;
    }
}

int COPRBackgroundTool::OnLButtonDown(UINT, int x, int y) {
    COPRWnd& w = *m_pWnd;
    // This tool works from the click's own coordinates, not from the pick. The test also
    // guarantees that the sampling below finds at least the clicked pixel.
    if (x < 0 || y < 0 || x >= w.m_PictureWidth || y >= w.m_PictureHeight) {
        VLMessageBox(LoadResString(kOutsidePicture), MB_OK);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    // While a request is still pending, a click changes nothing but still counts as handled.
    if (!w.m_bRecogniseRequest) {
        if (!w.m_OutlineVertices.IsEmpty() &&
            VLMessageBox(LoadResString(kRecogniseAgain), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 1;
        CopyPicture(*w.m_pWorkPicture, *w.m_pDisplayPicture, 0, 0);
        long sum[3] = {0, 0, 0};
        int count = 0;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                const int px = x + j - 4, py = y + i - 4;
                // Pixels beyond the picture's edge are left out of the average: a click in the
                // middle uses 81 pixels, one at (0, 0) only the 25 from 0 to 4 each way.
                if (px < 0 || py < 0 || px >= w.m_PictureWidth || py >= w.m_PictureHeight) continue;
                const COLORREF c = w.m_pWorkPicture->GetPixel(px, py);
                sum[0] += GetRValue(c);
                sum[1] += GetGValue(c);
                sum[2] += GetBValue(c);
                ++count;
            }
        // Whole-number division drops the fraction: a channel sum of 1000 over 81 pixels gives 12.
        if (count > 0) w.m_BackgroundColour = RGB(sum[0] / count, sum[1] / count, sum[2] / count);
        if (!PhotoUseCamera() && w.m_pHost) w.m_pHost->EnableManualCheck(false);
        // The colour is set and the old results are cleared before the new run is requested, all
        // under the one lock.
        w.ClearRecognition();
        w.RequestRecognition();
    }
    return 1;
}

// Also empties m_Segments, on which the right click relies when it takes the finished border from
// index 0.
void COPRBorderTool::Reset() {
    m_bDrawing = 0;
    m_bStartedOutside = 1;
    m_Vertices.RemoveAll();
    m_StartPick = COPRPick();
    m_Segments.RemoveAll();
    COPRTool::Reset();
}

// The vertex is placed at the picked point, so a click near an existing line lands on the line or
// its vertex. The first click also fixes, through m_StartPick, what the trace will become.
int COPRBorderTool::OnLButtonDown(UINT flags, int, int) {
    COPRVertex v;
    v.x = m_Pick.point.x;
    v.y = m_Pick.point.y;
    if (!m_bDrawing) {
        m_bStartedOutside = m_Pick.inside ? 0 : 1;
        m_Vertices.RemoveAll();
        v.fixed = 1;
        m_Vertices.AddTail(v);
        m_bDrawing = 1;
        m_StartPick = m_Pick;
    } else {
        // Shift makes a fixed vertex of kind 0; a plain click makes one of kind 1 that is not
        // fixed.
        const bool corner = (flags & kOprShift) != 0;
        v.kind = corner ? 0 : 1;
        v.fixed = corner ? 1 : 0;
        m_Vertices.AddTail(v);
    }
    if (m_pWnd->m_pHost && !m_Vertices.IsEmpty()) m_pWnd->m_pHost->EnableButton(ID_PHOTO_UNDO, true);
    return 1;
}

void COPRBorderTool::Store(const COPRVertexList& border) {
    // Two vertices enclose no area, so such a border is dropped before an undo snapshot is taken.
    if (border.GetCount() <= 2) return;
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    w.PushUndo(1);
    // A trace begun inside a piece is added to it as an open inner line; otherwise it becomes a
    // closed outline and a new piece. Where it ends plays no part.
    if (!m_bStartedOutside && m_StartPick.piece >= 0 && m_StartPick.piece < w.m_InnerLineVertices.GetSize()) {
        CPointList line;
        BuildPolyline(border, 0, line);
        w.m_InnerLineVertices[m_StartPick.piece].Add(border);
        w.m_InnerLines[m_StartPick.piece].Add(std::move(line));
        return;
    }
    CPointList outline;
    BuildPolyline(border, 1, outline);
    w.m_OutlineVertices.Add(border);
    w.m_Outlines.Add(std::move(outline));
    // Has to follow each new outline, so that the new piece's index exists in the other per-piece
    // arrays.
    AddEmptyPieceData(w);
}

// Finishes a trace of three or more vertices. Otherwise, even during a shorter trace, it toggles
// the outline vertex under the cursor.
int COPRBorderTool::OnRButtonDown(UINT flags, int, int) {
    COPRWnd& w = *m_pWnd;
    const int before = w.m_OutlineVertices.GetSize();
    if (m_bDrawing && m_Vertices.GetCount() >= 3) {
        m_Vertices.GetTail().kind = 0;
        m_Segments.Add(m_Vertices);
        m_Vertices.RemoveAll();
        m_bDrawing = 0;
        Store(m_Segments[0]);
        // True just when this trace created the first piece; an inner line leaves the outline
        // count as it was.
        if (before == 0 && w.m_OutlineVertices.GetSize() == 1 && w.m_pHost) {
            for (UINT id : {ID_PHOTO_BORDER, ID_PHOTO_NOTCH, ID_PHOTO_GRAIN_LINE, ID_PHOTO_POINT, ID_PHOTO_ASSIST_LINE,
                            ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE, ID_PHOTO_MODIFY_LINE})
                w.m_pHost->EnableButton(id, true);
            // Once a piece stands, the picture's frame settings stay as they
            // were when it was drawn: the scan's manual check, the camera's
            // locating points.
            if (!PhotoUseCamera())
                w.m_pHost->EnableManualCheck(false);
            else
                w.m_pHost->EnableLocatingCheck(false);
        }
        Reset();
        return 0;
    }
    if (m_Pick.kind == OPR_PICK_OUTLINE && m_Pick.vertex != -1 && m_Pick.piece < w.m_OutlineVertices.GetSize()) {
        std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
        COPRVertex* v = VertexAt(w.m_OutlineVertices[m_Pick.piece], m_Pick.vertex);
        if (v) {
            // A change of kind alters the curve, so the polyline is rebuilt from the vertices. The
            // fixed flag leaves the polyline as it is.
            if (flags & kOprShift) {
                v->kind = v->kind == 0 ? 1 : 0;
                BuildPolyline(w.m_OutlineVertices[m_Pick.piece], 1, w.m_Outlines[m_Pick.piece]);
            } else {
                v->fixed = v->fixed == 0 ? 1 : 0;
            }
        }
    }
    return 0;
}

int COPRBorderTool::OnDelete() {
    // Taking back the last remaining vertex also ends the trace, so the next click starts a new
    // one.
    if (m_Vertices.GetCount() < 2) {
        m_bDrawing = 0;
        m_Vertices.RemoveAll();
    } else {
        m_Vertices.RemoveTail();
    }
    return 1;
}

int COPRBorderTool::UndoStep() {
    if (m_Vertices.IsEmpty()) return 0;
    OnDelete();
    return 1;
}

void COPRBorderTool::Draw(CDC& dc, int sx, int sy) {
    // The list is taken by value, so the provisional end at the cursor and the changed end kinds
    // never reach the stored vertices.
    auto drawOpen = [&](COPRVertexList v, bool provisional) {
        if (provisional) {
            COPRVertex end;
            end.x = m_Pick.point.x;
            end.y = m_Pick.point.y;
            v.AddTail(end);
        } else if (!v.IsEmpty()) {
            v.GetHead().kind = 0;
            v.GetTail().kind = 0;
        }
        CPointList line;
        BuildPolyline(v, 0, line);
        DrawPicturePolyline(dc, line, g_MarkColor1, sx, sy);
    };
    if (m_bDrawing) drawOpen(m_Vertices, true);
    for (int i = 0; i < m_Segments.GetSize(); ++i) drawOpen(m_Segments[i], false);
    COPRTool::Draw(dc, sx, sy);
}

// Clearing m_bUndoSaved lets the next edit take its own snapshot.
void COPRAssistLineTool::Reset() {
    COPRTool::Reset();
    m_bDrawing = 0;
    m_Vertices.RemoveAll();
    m_StartPick = COPRPick();
    m_bUndoSaved = 0;
}

// Returns 1 when a vertex was added. In a pattern drawing, clicks outside the piece where the line
// began are ignored and the line stays open; a structure line may go anywhere.
int COPRAssistLineTool::OnLButtonDown(UINT flags, int, int) {
    COPRVertex v;
    v.x = m_Pick.point.x;
    v.y = m_Pick.point.y;
    int added = 0;
    if (!m_bDrawing) {
        m_bDrawing = 1;
        m_StartPick = m_Pick;
        m_Vertices.RemoveAll();
        v.fixed = 1;
        m_Vertices.AddTail(v);
        added = 1;
    } else if (!PhotoPatternDrawing() || (m_Pick.inside && m_Pick.piece == m_StartPick.piece)) {
        v.kind = (flags & kOprShift) ? 0 : 1;
        m_Vertices.AddTail(v);
        added = 1;
    }
    if (m_bDrawing && !m_Vertices.IsEmpty() && m_pWnd->m_pHost) m_pWnd->m_pHost->EnableButton(ID_PHOTO_UNDO, true);
    return added;
}

// Sets the polyline pointer only when it returns a list. Both results point into the window's
// arrays, so the caller needs the data lock and must drop them once a line is added or removed.
COPRVertexList* COPRAssistLineTool::PickedLine(CPointList** polyline) {
    COPRWnd& w = *m_pWnd;
    if (!PhotoPatternDrawing()) {
        if (m_Pick.item < 0 || m_Pick.item >= w.m_LineVertices.GetSize()) return nullptr;
        *polyline = &w.m_Lines[m_Pick.item];
        return &w.m_LineVertices[m_Pick.item];
    }
    if (m_Pick.piece < 0 || m_Pick.piece >= w.m_InnerLineVertices.GetSize()) return nullptr;
    if (m_Pick.item < 0 || m_Pick.item >= w.m_InnerLineVertices[m_Pick.piece].GetSize()) return nullptr;
    *polyline = &w.m_InnerLines[m_Pick.piece][m_Pick.item];
    return &w.m_InnerLineVertices[m_Pick.piece][m_Pick.item];
}

int COPRAssistLineTool::OnRButtonDown(UINT flags, int, int) {
    COPRWnd& w = *m_pWnd;
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    // One vertex makes no line: such a start is discarded by the Reset at the end.
    if (m_bDrawing && m_Vertices.GetCount() > 1) {
        if (!m_bUndoSaved) w.PushUndo(1);
        m_bUndoSaved = 1;
        // The last vertex gets kind 0 and is fixed, since a line's ends must stay put. That is
        // also why the toggle of the fixed flag below skips the first and last vertex.
        m_Vertices.GetTail().kind = 0;
        m_Vertices.GetTail().fixed = 1;
        m_bDrawing = 0;
        CPointList line;
        BuildPolyline(m_Vertices, 0, line);
        if (!PhotoPatternDrawing()) {
            w.m_LineVertices.Add(m_Vertices);
            w.m_Lines.Add(std::move(line));
            if (!PhotoUseCamera() && w.m_pHost)
                for (UINT id : {ID_PHOTO_SAVE, ID_PHOTO_MODIFY_LINE, ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE})
                    w.m_pHost->EnableButton(id, true);
        } else if (m_StartPick.piece >= 0 && m_StartPick.piece < w.m_InnerLineVertices.GetSize()) {
            w.m_InnerLineVertices[m_StartPick.piece].Add(m_Vertices);
            w.m_InnerLines[m_StartPick.piece].Add(std::move(line));
        }
    } else if (m_Pick.kind == OPR_PICK_LINE && m_Pick.vertex != -1) {
        CPointList* polyline = nullptr;
        if (COPRVertexList* list = PickedLine(&polyline)) {
            if (COPRVertex* v = VertexAt(*list, m_Pick.vertex)) {
                if (flags & kOprShift) {
                    v->kind = v->kind == 0 ? 1 : 0;
                    BuildPolyline(*list, 0, *polyline);
                } else if (PhotoPatternDrawing() && m_Pick.vertex != 0 && m_Pick.vertex != list->GetCount() - 1) {
                    v->fixed = v->fixed == 0 ? 1 : 0;
                }
            }
        }
    }
    Reset();
    return 0;
}

// During drawing this takes back one vertex; otherwise it edits the stored line under the cursor,
// removing the picked vertex or, for a hit between vertices, the whole line.
int COPRAssistLineTool::OnDelete() {
    COPRWnd& w = *m_pWnd;
    if (m_bDrawing) {
        if (m_Vertices.GetCount() < 2)
            Reset();
        else
            m_Vertices.RemoveTail();
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(w.m_DataLock);
    CPointList* polyline = nullptr;
    COPRVertexList* list = m_Pick.kind == OPR_PICK_LINE ? PickedLine(&polyline) : nullptr;
    if (list) {
        if (!m_bUndoSaved) w.PushUndo(1);
        m_bUndoSaved = 1;
        // Removes the line from both twin arrays, after which list and polyline must not be used
        // any more.
        auto removeLine = [&] {
            if (!PhotoPatternDrawing()) {
                w.m_LineVertices.RemoveAt(m_Pick.item);
                w.m_Lines.RemoveAt(m_Pick.item);
            } else {
                w.m_InnerLineVertices[m_Pick.piece].RemoveAt(m_Pick.item);
                w.m_InnerLines[m_Pick.piece].RemoveAt(m_Pick.item);
            }
        };
        if (m_Pick.vertex != -1) {
            POSITION p = list->FindIndex(m_Pick.vertex);
            if (p) {
                // Worked out before RemoveAt, which makes the position invalid.
                const bool first = p == list->GetHeadPosition(), last = p == list->GetTailPosition();
                list->RemoveAt(p);
                // From a line of three vertices, deleting the first leaves two, and the new head
                // becomes kind 0. Deleting another leaves one, too few for a line, so the line
                // goes as well.
                if (list->GetCount() < 2) {
                    removeLine();
                } else {
                    if (first) list->GetHead().kind = 0;
                    if (last) list->GetTail().kind = 0;
                    BuildPolyline(*list, 0, *polyline);
                }
            }
        } else {
            removeLine();
        }
    }
    // Comes after the removal because it clears m_Pick, from which removeLine reads its indexes.
    Reset();
    if (!PhotoPatternDrawing() && !PhotoUseCamera() && w.m_pHost) w.m_pHost->EnableButton(ID_PHOTO_SAVE, true);
    return 1;
}

// Returns 0 when no line is being drawn, so this step never reaches the branch of OnDelete that
// edits stored lines.
int COPRAssistLineTool::UndoStep() {
    if (!m_bDrawing || m_Vertices.IsEmpty()) return 0;
    OnDelete();
    return 1;
}

void COPRAssistLineTool::Draw(CDC& dc, int sx, int sy) {
    if (m_bDrawing) {
        // Works on a copy, so the point at the cursor is shown as the next vertex without being
        // added.
        COPRVertexList v = m_Vertices;
        COPRVertex end;
        end.x = m_Pick.point.x;
        end.y = m_Pick.point.y;
        v.AddTail(end);
        CPointList line;
        BuildPolyline(v, 0, line);
        DrawPicturePolyline(dc, line, g_MarkColor1, sx, sy);
    }
    COPRTool::Draw(dc, sx, sy);
}
