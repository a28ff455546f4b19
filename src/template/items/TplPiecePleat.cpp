/*
 * Holds the key points of knife and box pleats, answers their bounds and lays their slanted marks
 * on demand behind a parameter cache. CTplPiecePleat turns the global mark settings into lengths
 * of the item's style and hands them to a shape. The shape lays the hatch only when its cache does
 * not hold those parameters, then fills the caller's lists from its stored ones. Setting points
 * makes the cache stale, so marks are never handed out for points they were not laid on. Notch
 * figures are passed on to the dart class.
 */
#include "template/items/TplPiecePleat.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceDart.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PleatHatch.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>

// ---- Knife pleats -----------------------------------------------------------------

void CTplPleatShape::SetPoints(const int (&xy)[16]) {
    // The array holds x and y in turn: point 3 comes from xy[6] and xy[7].
    for (int i = 0; i < 8; ++i) m_points[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
    m_marksStart.RemoveAll();
    m_marksEnd.RemoveAll();
    // Without the stale flag a call with unchanged parameters would hit the cache and return the
    // lists emptied above.
    m_cache.stale = 1;
}

CRect CTplPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 8); }

CRect CTplPleatShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 8, cx, cy, sine, cosine);
}

void CTplPleatShape::GetMarks(int count, int spacing, int offset, int side, CPointList& start, CPointList& end) {
    start.RemoveAll();
    end.RemoveAll();
    // Zero spacing means no marks. Keeping 0 in the cache makes the next non-zero request miss, so
    // the emptied lists are not taken for laid ones.
    if (spacing == 0) {
        m_marksStart.RemoveAll();
        m_marksEnd.RemoveAll();
        m_cache.count = count;
        m_cache.offset = offset;
        m_cache.spacing = 0;
        return;
    }
    if (!m_cache.Holds(count, spacing, offset, side)) {
        // The leading 0 clears the stale flag. The values follow the struct's member order,
        // spacing before count, while Holds takes the count first.
        m_cache = CPleatMarkCache{0, spacing, count, offset, side};
        m_marksStart.RemoveAll();
        m_marksEnd.RemoveAll();
        ++m_nLayings;
        LayKnifeHatch(m_points, side, count, spacing, offset, EHatchGreatest::First, m_marksStart, m_marksEnd);
    }
    start = m_marksStart;
    end = m_marksEnd;
}

// ---- Box pleats -------------------------------------------------------------------

void CTplBoxPleatShape::SetPoints(const int (&xy)[20]) {
    for (int i = 0; i < 10; ++i) m_points[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
    for (CPointList* l : {&m_firstStart, &m_firstEnd, &m_secondStart, &m_secondEnd}) l->RemoveAll();
    m_cache.stale = 1;
    // The alignment point belongs to the old points, so it is withdrawn until marks are laid
    // again.
    m_bAligned = 0;
}

CRect CTplBoxPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 10); }

CRect CTplBoxPleatShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 10, cx, cy, sine, cosine);
}

// Leaves out untouched when it returns 0. The answer comes from the last laying, so after
// SetPoints it stays 0 until GetMarks has run.
int CTplBoxPleatShape::GetAlignmentPoint(CPoint& out) const {
    if (m_bAligned) out = m_ptAlign;
    return m_bAligned;
}

void CTplBoxPleatShape::GetMarks(int count, int spacing, int offset, int side, CPointList& firstStart,
                                 CPointList& firstEnd, CPointList& secondStart, CPointList& secondEnd) {
    for (CPointList* l : {&firstStart, &firstEnd, &secondStart, &secondEnd}) l->RemoveAll();
    if (spacing == 0) {
        for (CPointList* l : {&m_firstStart, &m_firstEnd, &m_secondStart, &m_secondEnd}) l->RemoveAll();
        m_cache.count = count;
        m_cache.offset = offset;
        m_cache.spacing = 0;
        return;
    }
    if (!m_cache.Holds(count, spacing, offset, side)) {
        m_cache = CPleatMarkCache{0, spacing, count, offset, side};
        // The result of the laying doubles as the flag that m_ptAlign is valid.
        m_bAligned = LayBoxHatch(m_points, side, count, spacing, offset, EHatchGreatest::First, m_firstStart,
                                 m_firstEnd, m_secondStart, m_secondEnd, m_ptAlign);
    }
    firstStart = m_firstStart;
    firstEnd = m_firstEnd;
    secondStart = m_secondStart;
    secondEnd = m_secondEnd;
}

// ---- The pleat base ---------------------------------------------------------------

CTplPiecePleat::CTplPiecePleat(CTplPiece* piece, int subKind) : CTplPieceItem(piece, kPleat), m_nSubKind(subKind) {}

namespace {

// Lengths are taken as a percentage of the style's scale: a spacing of 50 gives 100 at scale 200.
// An item without a style uses 100, which leaves the lengths as set. The count is not a length and
// is not scaled.
void MarkSettings(const CTplPieceItem& item, int& count, int& spacing, int& offset) {
    const double scale = item.GetStyle() ? item.GetStyle()->GetScale() : 100.0;
    count = g_TplSettings.pleatMarkCount;
    spacing = RoundClamp(scale * g_TplSettings.pleatMarkSpacing / 100.0);
    offset = RoundClamp(scale * g_TplSettings.pleatMarkOffset / 100.0);
}

}  // namespace

// The shape is not const because it caches the marks. A changed setting or scale arrives as a
// changed parameter and so causes a new laying by itself.
void CTplPiecePleat::GetKnifeMarks(CTplPleatShape& shape, int side, CPointList& start, CPointList& end) const {
    int count = 0, spacing = 0, offset = 0;
    MarkSettings(*this, count, spacing, offset);
    shape.GetMarks(count, spacing, offset, side, start, end);
}

void CTplPiecePleat::GetBoxMarks(CTplBoxPleatShape& shape, int side, CPointList& firstStart, CPointList& firstEnd,
                                 CPointList& secondStart, CPointList& secondEnd) const {
    int count = 0, spacing = 0, offset = 0;
    MarkSettings(*this, count, spacing, offset);
    shape.GetMarks(count, spacing, offset, side, firstStart, firstEnd, secondStart, secondEnd);
}

void CTplPiecePleat::DrawNotch(CDC* dc, const CViewTransform& view, CPoint base, CPoint tip, int type, int width) {
    CTplPieceDart::DrawLegNotch(dc, view, base, tip, type, width);
}

void CTplPiecePleat::PlotNotch(CPlotJob* job, const CViewTransform& view, CPoint base, CPoint tip, int type, int width) {
    CTplPieceDart::PlotLegNotch(job, view, base, tip, type, width);
}

int CTplPiecePleat::GetNotchCorners(CPoint base, CPoint tip, int width, CPoint corners[4]) {
    return CTplPieceDart::GetNotchCorners(base, tip, width, corners);
}
