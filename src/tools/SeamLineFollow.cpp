/*
 * Makes a border's seam-line copy follow the border's control points through an edit. Capture, run
 * before the edit, stores where the border's points (the anchors) stand and ties each of the
 * copy's own points to the nearest chord between two neighbouring anchors. Follow, run after it,
 * measures how far each anchor has moved and shifts each tied point by a blend of the shifts at
 * its chord's two ends. New places are worked out from the stored positions, so calling Follow
 * again does not add the shift twice.
 */
#include "tools/SeamLineFollow.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

// A null curve passes through both casts as null, so callers may ask before checking their border.
CGPCurve* SeamLineCopyOf(CGPCurve* curve) {
    if (auto* border = dynamic_cast<CGBorder*>(curve)) return border->GetSeamLinePartner();
    if (auto* inner = dynamic_cast<CGInnerBorder*>(curve)) return inner->GetSeamLinePartner();
    return nullptr;
}

namespace {

// The foot of p on the chord a-b as a share of the chord, and its squared distance.
double FootOn(CPoint a, CPoint b, CPoint p, double* t) {
    // Coordinates become doubles before subtracting, so large values cannot overflow. A chord
    // without length counts as its point a. The squared distance is enough for finding the
    // nearest.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = dx * dx + dy * dy;
    *t = length > 0 ? std::clamp(((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    const double fx = a.x + *t * dx - p.x, fy = a.y + *t * dy - p.y;
    return fx * fx + fy * fy;
}

}  // namespace

void CSeamLineFollower::Clear() {
    m_pBorder = m_pCopy = nullptr;
    m_Anchors.clear();
    m_AnchorPos.clear();
    m_Points.clear();
    m_PointPos.clear();
    m_Feet.clear();
}

int CSeamLineFollower::NotifyFlag(const CGPCurve* border) const {
    return Holds(border) ? 0 : CTKSTool::GetSeamLineFlag(border);
}

// Clears first, so a failed capture leaves nothing held and a later Follow does nothing. True is
// also returned when the copy has no points of its own to move.
bool CSeamLineFollower::Capture(CGPCurve* border) {
    Clear();
    CGPCurve* copy = SeamLineCopyOf(border);
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!copy || !style) return false;
    const int sizes = style->GetSizeCount();
    std::set<const CGDPPoint*> onBorder;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGDPPoint* p = border->GetNextCtrlPoint(pos)->m_pPoint;
        // A point without a position in each size cannot be an anchor; the chord then runs between
        // its neighbours.
        if (!p || p->GetPosCount() < sizes) continue;
        onBorder.insert(p);
        m_Anchors.push_back(p);
        std::vector<CPoint> at(static_cast<std::size_t>(sizes));
        for (int s = 0; s < sizes; ++s) at[static_cast<std::size_t>(s)] = p->GetPos(s);
        m_AnchorPos.push_back(std::move(at));
    }
    if (m_Anchors.size() < 2) {
        Clear();
        return false;
    }
    const int anchors = static_cast<int>(m_Anchors.size());
    std::set<const CGDPPoint*> seen;
    for (POSITION pos = copy->GetFirstCtrlPointPosition(); pos;) {
        CGDPPoint* p = copy->GetNextCtrlPoint(pos)->m_pPoint;
        // A point the border shares moves with the border already.
        if (!p || p->GetPosCount() < sizes || onBorder.count(p) || !seen.insert(p).second) continue;
        std::vector<CPoint> at(static_cast<std::size_t>(sizes));
        std::vector<CFoot> feet(static_cast<std::size_t>(sizes));
        for (int s = 0; s < sizes; ++s) {
            const CPoint q = p->GetPos(s);
            at[static_cast<std::size_t>(s)] = q;
            double best = std::numeric_limits<double>::max();
            for (int a = 0; a < anchors; ++a) {
                // The last anchor is joined to the first: with four anchors the final chord runs
                // from 3 to 0.
                const int b = (a + 1) % anchors;
                double t = 0.0;
                const double d = FootOn(m_AnchorPos[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)],
                                        m_AnchorPos[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)], q, &t);
                // Each size keeps its own foot, so a point may hang on different chords in
                // different sizes. On a tie the earlier chord stays.
                if (d < best) {
                    best = d;
                    feet[static_cast<std::size_t>(s)] = {a, b, t};
                }
            }
        }
        m_Points.push_back(p);
        m_PointPos.push_back(std::move(at));
        m_Feet.push_back(std::move(feet));
    }
    m_pBorder = border;
    m_pCopy = copy;
    return true;
}

// Writes through the point pointers stored by Capture, so the copy's points must still exist when
// this is called.
void CSeamLineFollower::Follow() {
    // The copy may have gone meanwhile (an edit that dropped it on purpose).
    if (!m_pBorder || SeamLineCopyOf(m_pBorder) != m_pCopy) return;
    CGPattern* piece = m_pBorder->GetPattern();
    if (!piece) return;
    std::set<const CGDPPoint*> now;
    for (POSITION pos = m_pBorder->GetFirstCtrlPointPosition(); pos;)
        now.insert(m_pBorder->GetNextCtrlPoint(pos)->m_pPoint);
    const int anchors = static_cast<int>(m_Anchors.size());
    // front() has an entry here, as m_pBorder is set only after at least two anchors were found.
    const std::size_t sizes = m_AnchorPos.front().size();
    // How far each anchor moved in each size; an anchor the edit took off the
    // border moves as its nearest remaining neighbour, or not at all.
    std::vector<std::vector<CPoint>> moved(static_cast<std::size_t>(anchors), std::vector<CPoint>(sizes));
    std::vector<bool> kept(static_cast<std::size_t>(anchors));
    for (int a = 0; a < anchors; ++a) {
        CGDPPoint* p = m_Anchors[static_cast<std::size_t>(a)];
        kept[static_cast<std::size_t>(a)] = now.count(p) != 0;
        // For an anchor no longer on the border the pointer is only compared, not followed, since
        // its point may be gone.
        if (!kept[static_cast<std::size_t>(a)]) continue;
        for (std::size_t s = 0; s < sizes; ++s) {
            const CPoint q = p->GetPos(static_cast<int>(s)), was = m_AnchorPos[static_cast<std::size_t>(a)][s];
            moved[static_cast<std::size_t>(a)][s] = CPoint(q.x - was.x, q.y - was.y);
        }
    }
    for (int a = 0; a < anchors; ++a) {
        if (kept[static_cast<std::size_t>(a)]) continue;
        // Searches outward on both sides, the one before winning a tie: with five anchors and 0
        // dropped it tries 4, 1, 3, 2. Half the count reaches round the ring. Only kept anchors
        // are copied from, so a borrowed shift is not passed on.
        for (int step = 1; step <= anchors / 2; ++step) {
            const int before = (a - step + anchors) % anchors, after = (a + step) % anchors;
            const int from = kept[static_cast<std::size_t>(before)]  ? before
                             : kept[static_cast<std::size_t>(after)] ? after
                                                                     : -1;
            if (from < 0) continue;
            moved[static_cast<std::size_t>(a)] = moved[static_cast<std::size_t>(from)];
            break;
        }
    }
    CGDPPrimitiveList list;
    for (std::size_t i = 0; i < m_Points.size(); ++i) {
        CGDPPoint* p = m_Points[i];
        for (std::size_t s = 0; s < sizes; ++s) {
            const CFoot& f = m_Feet[i][s];
            const CPoint da = moved[static_cast<std::size_t>(f.a)][s], db = moved[static_cast<std::size_t>(f.b)][s];
            const CPoint was = m_PointPos[i][s];
            // With end shifts of 10 and 20 and t = 0.25 the point moves 12.5, which lround makes
            // 13.
            const double dx = da.x + f.t * (db.x - da.x), dy = da.y + f.t * (db.y - da.y);
            p->SetPos(static_cast<int>(s), was.x + static_cast<int>(std::lround(dx)),
                      was.y + static_cast<int>(std::lround(dy)));
        }
        list.AddTail(p);
    }
    // The updates wait until each point has its new place in each size.
    m_pCopy->SetModified(-1);
    piece->UpdateCtrlPointsAllSizes(list);
    piece->UpdatePrimitive(m_pCopy, 1);
}
