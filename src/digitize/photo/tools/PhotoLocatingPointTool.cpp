/*
 * Lets the user place the grid points of a picture by hand and hands them to the recognition in
 * grid order. Clicks fill m_Points up to the number the division settings ask for; m_nHover and
 * m_nDragged are indices into that list, so a handler that removes an entry clears them or refuses
 * while a point is carried. The right button runs ArrangeLocatingPoints and, only if that
 * succeeds, moves the ordered points to g_PhotoPoints and starts the recognition command. Prompt
 * brings the status line and the undo button in step with the list.
 */
#include "digitize/photo/tools/PhotoLocatingPointTool.h"

#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoStrings.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/RectMapping.h"
#include "platform/Dc.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cstdlib>
#include <string>
#include <vector>

bool ArrangeLocatingPoints(const CPointList& points, int g, int h, CPointList& out) {
    out.RemoveAll();
    // This also keeps the divisions by g and h below from dividing by zero. With g = 2 and h = 1
    // exactly 6 points are needed.
    if (g < 1 || h < 1 || static_cast<long long>(points.GetCount()) != static_cast<long long>(g + 1) * (h + 1))
        return false;
    CPointList w = points;
    CRect r = BoundingRectOfPoints(w);
    // Half a division is added on each side so that evenly spaced points fall on cell centres:
    // points at 0, 100 and 200 with g = 2 widen the extent to -50..250, three cells of 100 centred
    // on them.
    r.InflateRect((r.Width() / g) / 2, (r.Height() / h) / 2);
    const LONG cw = r.Width() / (g + 1), ch = r.Height() / (h + 1);
    for (int i = 0; i <= h; ++i)
        for (int j = 0; j <= g; ++j) {
            const LONG l = r.left + j * cw, t = r.top + i * ch, rr = l + cw, b = t + ch;
            CPointList cell;
            cell.AddTail(CPoint(l, t));
            cell.AddTail(CPoint(rr, t));
            cell.AddTail(CPoint(rr, b));
            cell.AddTail(CPoint(l, b));
            const CPoint centre(static_cast<LONG>((2LL * l + 2LL * rr) / 4), static_cast<LONG>((2LL * t + 2LL * b) / 4));
            CPointList inside;
            for (const CPoint& p : w)
                if (IsPointInPolygonOrOn(p.x, p.y, cell)) inside.AddTail(p);
            if (w.IsEmpty()) return false;
            int dist = 0;
            const CPoint chosen = NearestPointInList(centre.x, centre.y, inside.IsEmpty() ? w : inside, dist);
            // A chosen entry leaves the pool, so no later cell can take it again.
            if (POSITION pos = w.Find(chosen)) w.RemoveAt(pos);
            out.AddTail(chosen);
        }
    return out.GetCount() == points.GetCount();
}

void COPRLocatingPointTool::Reset() {
    COPRTool::Reset();
    m_Points.RemoveAll();
    m_nHover = -1;
    m_nDragged = -1;
    m_bDragging = 0;
}

int COPRLocatingPointTool::OnMouseMove(UINT, int x, int y) {
    m_Cursor = CPoint(x, y);
    m_nHover = -1;
    const double zoom = m_pWnd->m_Zoom > 0 ? m_pWnd->m_Zoom : 1.0;
    // Screen distance turned into picture units: at zoom 2 the tolerance is g_PickRadius itself,
    // at zoom 1 twice that.
    const double tol = g_PickRadius / zoom * 2;
    int k = 0;
    for (const CPoint& p : m_Points) {
        if (PointDistance(p, m_Cursor) < tol) {
            m_nHover = k;
            break;
        }
        ++k;
    }
    return 1;
}

int COPRLocatingPointTool::OnLButtonDown(UINT, int x, int y) {
    COPRWnd& w = *m_pWnd;
    if (x < 0 || y < 0 || x >= w.m_PictureWidth || y >= w.m_PictureHeight) {
        VLMessageBox(LoadResString(kOutsidePicture), MB_OK);
        return 0;
    }
    // A click over another point does not put the carried one down: it falls through, the other
    // point is picked up instead, and the first stays where it was, as a carried point's entry
    // changes only here.
    if (m_bDragging && (m_nHover == -1 || m_nHover == m_nDragged)) {
        if (POSITION pos = m_Points.FindIndex(m_nDragged)) m_Points.SetAt(pos, CPoint(x, y));
        m_bDragging = 0;
        m_nDragged = -1;
        return 1;
    }
    if (m_nHover == -1) {
        const long long wanted = static_cast<long long>(PhotoDivisionsAB() + 1) * (PhotoDivisionsBC() + 1);
        if (m_Points.GetCount() < wanted) {
            int dist = 0;
            const CPoint nearest = NearestPointInList(x, y, m_Points, dist);
            // An empty list's nearest point counts as (0, 0).
            const CPoint n = m_Points.IsEmpty() ? CPoint(0, 0) : nearest;
            // More than 10 either way is enough: beside (100, 100), a click at (105, 100) is
            // refused and one at (111, 100) is taken.
            if (std::abs(x - n.x) > 10 || std::abs(y - n.y) > 10) m_Points.AddTail(CPoint(x, y));
        }
    } else {
        m_bDragging = 1;
        m_nDragged = m_nHover;
    }
    Prompt();
    return 1;
}

int COPRLocatingPointTool::OnDelete() {
    // Removing an entry could shift the index in m_nDragged.
    if (m_bDragging) return 1;
    if (m_nHover != -1) {
        if (POSITION pos = m_Points.FindIndex(m_nHover)) m_Points.RemoveAt(pos);
        m_nHover = -1;
    } else if (!m_Points.IsEmpty()) {
        // Away from every point: the last one placed, as Undo takes it.
        m_Points.RemoveTail();
    }
    Prompt();
    return 1;
}

int COPRLocatingPointTool::UndoStep() {
    if (m_Points.IsEmpty()) return 0;
    if (m_bDragging) {
        m_bDragging = 0;
        m_nDragged = -1;
    }
    m_Points.RemoveTail();
    m_nHover = -1;
    Prompt();
    return 1;
}

void COPRLocatingPointTool::Prompt() const {
    COPRHost* host = m_pWnd->GetHost();
    if (!host) return;
    const long long g = PhotoDivisionsAB(), h = PhotoDivisionsBC();
    // With g = 3 and h = 2 this is 12 points, of which 10 are marks on the frame and 2 lie inside.
    // With one division either way none lies inside and the plain prompt is used.
    const long long wanted = (g + 1) * (h + 1);
    // The grid's points inside the frame carry no mark: the prompt names
    // them, or a user clicks the marks alone and waits for more to appear.
    const long long marks = 2 * (g + h), inner = wanted - marks;
    const long long placed = m_Points.GetCount();
    const std::string counts[] = {std::to_string(placed), std::to_string(wanted)};
    host->ShowStatus(placed == wanted ? FormatResString(kPromptLocatingPointsPlaced, {counts[1]})
                     : inner > 0
                         ? FormatResString(kPromptLocatingGridPoints,
                                           {counts[0], counts[1], std::to_string(marks), std::to_string(inner)})
                         : FormatResString(kPromptLocatingPoints, {counts[0], counts[1]}));
    host->EnableButton(ID_PHOTO_UNDO, placed > 0 || !m_pWnd->m_UndoList.IsEmpty());
}

int COPRLocatingPointTool::OnRButtonDown(UINT, int, int) {
    CPointList arranged;
    // m_Points is untouched until the ordering has succeeded, so a wrong count only repeats the
    // prompt and the user can go on placing.
    if (m_bDragging || !ArrangeLocatingPoints(m_Points, PhotoDivisionsAB(), PhotoDivisionsBC(), arranged)) {
        Prompt();
        return 1;
    }
    COPRWnd& w = *m_pWnd;
    g_PhotoOption7 = 1;
    g_PhotoPoints = std::move(arranged);
    m_Points.RemoveAll();
    m_nHover = -1;
    g_PhotoLocatingByHand = 0;
    // The points handed over, the user clicks the ground to recognise.
    w.OnCommand(ID_PHOTO_AUTO_RECOGNISE);
    if (COPRHost* host = w.GetHost()) {
        host->EnableButton(ID_PHOTO_AUTO_RECOGNISE, true);
        host->CheckButton(ID_PHOTO_AUTO_RECOGNISE, true);
        host->SetLocatingCheck(true, true);
        host->ShowStatus(LoadResString(kPromptClickGround));
    }
    return 1;
}

void COPRLocatingPointTool::Draw(CDC& dc, int sx, int sy) {
    for (const CPoint& p : m_Points) DrawFilledCircle(dc, ToScreen(p, sx, sy), g_MarkColor4, 3);
    // Over a point the box replaces the cursor mark, even while another point is carried.
    if (m_nHover != -1) {
        if (POSITION pos = m_Points.FindIndex(m_nHover))
            DrawBoxMark(dc, ToScreen(m_Points.GetAt(pos), sx, sy), g_MarkColor1, g_PointMarkSize3);
        return;
    }
    const CPoint at = ToScreen(m_Cursor, sx, sy);
    if (!m_bDragging) {
        DrawCrossMark(dc, at, g_MarkColor1, g_PointMarkSize2);
        return;
    }
    DrawFilledCircle(dc, at, g_MarkColor1, 3);
}
