/*
 * Handles a straight segment defined by two points, with a second pair of points that bounds the
 * part shown. Positions are not kept here: GetEndPositions, GetTrimPoints and GetShownPositions
 * ask the points for them at a given size, and measuring, picking, drawing and plotting build on
 * these. m_bUntrimmed selects the pair that is shown and stored. Load and CopyFrom fill in indices
 * only, so LinkReferences has to run afterwards before the pointers can be used.
 */
#include "template/elements/TplLine.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>

CTplLine::CTplLine(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplElement(kLine, style, color), m_nLineType(lineType), m_nPenWidth(penWidth) {}

CTplLine::CTplLine(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* point1, CTplPoint* point2)
    : CTplLine(style, color, lineType, penWidth) {
    // Both pairs start on the same points, which agrees with m_bUntrimmed starting at 1.
    m_pPoint1 = m_pTrimStart = point1;
    m_pPoint2 = m_pTrimEnd = point2;
}

void CTplLine::GetEndElements(CTplPoint*& p1, CTplPoint*& p2) const {
    p1 = m_pPoint1;
    p2 = m_pPoint2;
}

// Only the defining pair changes. The trims and m_bUntrimmed stay as they are, and the style is
// not told, unlike in ReplaceReference.
void CTplLine::SetEndElements(CTplPoint* p1, CTplPoint* p2) {
    m_pPoint1 = p1;
    m_pPoint2 = p2;
}

void CTplLine::GetEndPoints(CTplPoint*& a, CTplPoint*& b) const {
    a = m_bUntrimmed ? m_pPoint1 : m_pTrimStart;
    b = m_bUntrimmed ? m_pPoint2 : m_pTrimEnd;
}

int CTplLine::GetEndPositions(int size, CPoint& a, CPoint& b) {
    int ok = 0;
    if (m_pPoint1 && m_pPoint2) {
        // Both are asked: a point that cannot be placed still delivers where
        // it stands, and the line is drawn and picked there.
        const int first = m_pPoint1->GetPosition(size, a);
        const int second = m_pPoint2->GetPosition(size, b);
        ok = first && second ? 1 : 0;
    }
    // The flag is cleared even when an end is missing or could not be placed, so a return of 0
    // does not leave the size marked.
    ClearDirty(size);
    return ok;
}

int CTplLine::GetTrimPoints(int size, CPoint& a, CPoint& b) {
    if (!m_pTrimStart || !m_pTrimEnd) return 0;
    // The second trim is not asked when the first fails, so after a return of 0 the outputs may be
    // only partly written.
    return m_pTrimStart->GetPosition(size, a) && m_pTrimEnd->GetPosition(size, b) ? 1 : 0;
}

// Ratio 0 gives the end named by from and 1 the other end; values outside that range continue
// along the line. From (100,0) to (300,40), ratio 0.25 gives (150,10). A from that is not the
// first point counts as the second. x and y are written even when the result is 0.
int CTplLine::PointAtRatio(int size, const CTplPoint* from, double ratio, int& x, int& y) {
    CPoint a, b;
    const int ok = GetEndPositions(size, a, b);
    const CPoint& start = from == m_pPoint1 ? a : b;
    const CPoint& end = from == m_pPoint1 ? b : a;
    // The differences are taken in double and the start is widened to 64 bits, so far-apart
    // coordinates cannot overflow before TplClampSum gets the sum.
    x = TplClampSum(static_cast<std::int64_t>(start.x) + RoundClamp(ratio * (static_cast<double>(end.x) - start.x)));
    y = TplClampSum(static_cast<std::int64_t>(start.y) + RoundClamp(ratio * (static_cast<double>(end.y) - start.y)));
    return ok;
}

// Walks from the end named by from towards the other one. From (0,0) to (30,40) the length is 50,
// so distance 25 gives t = 0.5 and the point (15,20). A negative distance lands behind the start,
// and one above the length lands past the far end.
int CTplLine::PointAtDistance(int size, const CTplPoint* from, int distance, int& x, int& y) {
    CPoint a, b;
    const int ok = GetEndPositions(size, a, b);
    const CPoint& start = from == m_pPoint1 ? a : b;
    const CPoint& end = from == m_pPoint1 ? b : a;
    // Coinciding ends give no direction and a length of zero, which the division below cannot
    // take. The shared position is the answer for every distance.
    if (a == b) {
        x = end.x;
        y = end.y;
        return ok;
    }
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double t = distance / std::sqrt(dx * dx + dy * dy);
    x = TplClampSum(static_cast<std::int64_t>(start.x) + RoundClamp(dx * t));
    y = TplClampSum(static_cast<std::int64_t>(start.y) + RoundClamp(dy * t));
    return ok;
}

int CTplLine::PointAtFormulaDistance(int size, const CTplPoint* from, CTplFormula formula, int& x, int& y) {
    // The formula is evaluated at the same size as the ends, so the distance can differ from size
    // to size.
    return PointAtDistance(size, from, formula.Evaluate(size), x, y);
}

int CTplLine::Connects(const CTplPoint* a, const CTplPoint* b) const {
    // Without this test a null argument would match a missing end. The order of a and b does not
    // matter.
    if (!m_pPoint1 || !m_pPoint2) return 0;
    return (a == m_pPoint1 && b == m_pPoint2) || (a == m_pPoint2 && b == m_pPoint1) ? 1 : 0;
}

int CTplLine::HasPointOnLine(const CTplElement* e) const {
    if (!e) return 0;
    // Points the line itself holds count at once; other elements count only if they are points
    // that report lying on this line.
    if (RefersTo(e) || e == m_pTrimStart || e == m_pTrimEnd) return 1;
    const auto* point = dynamic_cast<const CTplPoint*>(e);
    return point && point->IsOnLine(this) ? 1 : 0;
}

CRect CTplLine::GetBaseBoundsGrown() {
    CRect r = GetBounds(GetStyle()->GetBaseSizeIndex());
    // The margin gives a horizontal or vertical line a rectangle with extent in both directions.
    r.InflateRect(1, 1);
    return r;
}

// The list is flat: entries 0 and 1 form the first pair, 2 and 3 the second. Nothing filters out
// repeated pairs.
void CTplLine::AddSplitPair(CTplPoint* a, CTplPoint* b) {
    m_lstSplit.push_back(a);
    m_lstSplit.push_back(b);
}

// Hiding a line also drops its trimming: the trims return to the defining points. Showing it again
// does not bring the earlier trims back.
void CTplLine::SetVisible(int visible) {
    CTplElement::SetVisible(visible);
    if (visible) return;
    m_pTrimStart = m_pPoint1;
    m_pTrimEnd = m_pPoint2;
    m_bUntrimmed = 1;
}

CRect CTplLine::GetBounds(int size) {
    CPoint a, b;
    // Bounds cover the trimmed stretch, not the full line, and are an empty rectangle when a trim
    // is missing or cannot be placed.
    if (!GetTrimPoints(size, a, b)) return {};
    return RectFromPoints(a.x, a.y, b.x, b.y);
}

// Reports the defining points only. Trims and source are left out, although RefersTo also answers
// for the trims.
int CTplLine::GetReferences(std::vector<CTplElement*>& out) const {
    out.clear();
    for (CTplPoint* p : {m_pPoint1, m_pPoint2})
        if (p) out.push_back(p);
    return 1;
}

int CTplLine::RefersTo(const CTplElement* e) const {
    // The test of e keeps a null argument from matching an empty slot.
    return e && (e == m_pPoint1 || e == m_pPoint2 || e == m_pTrimStart || e == m_pTrimEnd) ? 1 : 0;
}

// All four point slots are checked, because an end and a trim are often the same point and must
// move together. A new element that is not a point leaves the slot null. A change of the source
// alone is not propagated to the style.
void CTplLine::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    int changed = 0;
    for (CTplPoint** p : {&m_pPoint1, &m_pPoint2, &m_pTrimStart, &m_pTrimEnd}) {
        // Empty slots are skipped, so a null oldElement never fills in a missing end.
        if (*p && *p == oldElement) {
            *p = dynamic_cast<CTplPoint*>(newElement);
            changed = 1;
        }
    }
    if (m_pSource && m_pSource == oldElement) m_pSource = dynamic_cast<CTplLine*>(newElement);
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

// The line has no computed position of its own, so the request just goes on to the defining
// points.
void CTplLine::RecomputeAll() {
    if (m_pPoint1) m_pPoint1->RecomputeAll();
    if (m_pPoint2) m_pPoint2->RecomputeAll();
}

int CTplLine::HitSegment(const CPoint& a, const CPoint& b, int x, int y, double tolerance, CPoint* nearest,
                         double* distance) const {
    CPoint at;
    double d = 0.0;
    // The outputs are written only on a hit, and either pointer may be null.
    if (!NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, at, d)) return 0;
    if (nearest) *nearest = at;
    if (distance) *distance = d;
    return 1;
}

// Tests the full stretch between the defining points, even for a hidden or trimmed line;
// HitTestShown is the one that respects both.
int CTplLine::HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) {
    CPoint a, b;
    if (!m_pPoint1 || !m_pPoint2) return 0;
    GetEndPositions(size, a, b);
    return HitSegment(a, b, x, y, tolerance, nearest, distance);
}

int CTplLine::HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) {
    CPoint a, b;
    // The stretch Draw draws, where its points stand whether they could be
    // placed or not.
    if (!IsVisible() || !GetShownPositions(size, a, b)) return 0;
    return HitSegment(a, b, x, y, tolerance, nearest, distance);
}

int CTplLine::PickOf(CTplPoint* first, CTplPoint* second, int x, int y, double tolerance, int size,
                     CTplElement** point, double* distance) {
    // Starting at the largest double lets the second point win whenever the first was missed.
    double best = DBL_MAX;
    int result = 0;
    double d = 0.0;
    if (first && first->HitTest(x, y, tolerance, size, nullptr, &d)) {
        best = d;
        if (point) *point = first;
        if (distance) *distance = best;
        result = 1;
    }
    // The nearer point wins, and the strict comparison gives a tie to the first: distances 3 and 3
    // pick the first, 3 and 2 the second. On a miss the outputs stay untouched.
    if (second && second->HitTest(x, y, tolerance, size, nullptr, &d) && best > d) {
        if (point) *point = second;
        if (distance) *distance = d;
        result = 1;
    }
    return result;
}

int CTplLine::PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) {
    return PickOf(m_pPoint1, m_pPoint2, x, y, tolerance, size, point, distance);
}

int CTplLine::PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) {
    if (!IsVisible()) return 0;
    return PickOf(m_pTrimStart, m_pTrimEnd, x, y, tolerance, size, point, distance);
}

// Fails only when a needed point is missing. Unlike GetTrimPoints it ignores whether the points
// could be placed, so picking and drawing use the same stretch.
int CTplLine::GetShownPositions(int size, CPoint& a, CPoint& b) {
    if (m_bUntrimmed) {
        if (!m_pPoint1 || !m_pPoint2) return 0;
        GetEndPositions(size, a, b);
        return 1;
    }
    if (!m_pTrimStart || !m_pTrimEnd) return 0;
    m_pTrimStart->GetPosition(size, a);
    m_pTrimEnd->GetPosition(size, b);
    return 1;
}

void CTplLine::DrawSegment(CDC* dc, const CViewTransform& view, const CPoint& a, const CPoint& b,
                           COLORREF colour) const {
    const CPoint sa = view.ModelToScreen(a);
    const CPoint sb = view.ModelToScreen(b);
    CRect clipped;
    // A segment whose screen rectangle does not meet the device is skipped before a pen is
    // created.
    if (!clipped.IntersectRect(RectFromPoints(sa.x, sa.y, sb.x, sb.y), DeviceRect(*dc))) return;
    CPen pen(m_nLineType, m_nPenWidth, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(sa.x, sa.y);
    dc->LineTo(sb.x, sb.y);
    // A thin pen leaves out the last pixel: paint it.
    if (m_nPenWidth == 1) dc->LineTo(sb.x, sb.y + 1);
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while selected.
    dc->SelectObject(old);
}

void CTplLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    CPoint a, b;
    if (!IsVisible() || !dc || !GetShownPositions(size, a, b)) return;
    DrawSegment(dc, view, a, b, GetPaletteColor(GetColor()));
}

// Highlights the whole line between its defining points, even when only a trimmed part is shown.
void CTplLine::DrawHighlight(int size, CDC* dc, const CViewTransform& view) {
    CPoint a, b;
    if (!IsVisible() || !dc || !m_pPoint1 || !m_pPoint2) return;
    GetEndPositions(size, a, b);
    // The colour comes from the pen the caller selected, so it is read before DrawSegment selects
    // its own. Without a pen it is black.
    const CPen* current = dc->GetCurrentPen();
    DrawSegment(dc, view, a, b, current ? current->GetColor() : COLORREF(0));
}

void CTplLine::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    CPoint a, b;
    if (!IsVisible() || !job || !GetShownPositions(size, a, b)) return;
    // The plotted width comes from the settings, not from m_nPenWidth: a plotPenWidth of 25 passes
    // 0.25.
    job->SetPen(job->GetCurrentPen(), m_nLineType, g_TplSettings.plotPenWidth / 100.0, GetPlotDashLength(m_nLineType));
    job->SetPenColor(job->GetCurrentPen(), GetPaletteColor(GetColor()));
    const CPoint sa = view.ModelToScreen(a);
    const CPoint sb = view.ModelToScreen(b);
    job->MoveTo(sa.x, sa.y);
    job->LineTo(sb.x, sb.y);
}

CTplElement* CTplLine::Clone() const {
    // The copy shares the defining points and starts untrimmed; trims, source and split pairs are
    // not carried over.
    auto* copy = new CTplLine(GetStyle(), GetColor(), m_nLineType, m_nPenWidth, m_pPoint1, m_pPoint2);
    copy->SetVisible(IsVisible());
    copy->SetColor(GetColor());
    return copy;
}

// Turns the indices left by Load or CopyFrom into pointers. The style must already hold the
// elements they name.
void CTplLine::LinkReferences() {
    CTplStyle* style = GetStyle();
    m_pPoint1 = style->GetPointAt(m_nIdxPoint1);
    m_pPoint2 = style->GetPointAt(m_nIdxPoint2);
    m_pTrimStart = style->GetPointAt(m_nIdxStart);
    m_pTrimEnd = style->GetPointAt(m_nIdxEnd);
    m_pSource = style->GetLineAt(m_nIdxSource);
}

int CTplLine::Load(CArchive& ar) {
    const int version = GetStyle()->GetVersion();
    LoadHead(ar);
    // Older data has no line type, so the value given to the constructor stays.
    if (version > 108) ar >> m_nLineType;
    if (version > 113) {
        ar >> m_nPenWidth;
    } else {
        m_nPenWidth = 1;
    }
    ar >> m_nIdxPoint1 >> m_nIdxPoint2;
    if (version > 102) ar >> m_nIdxStart >> m_nIdxEnd;
    ar >> m_nIdxSource;
    // Versions 103 to 108 do hold trim indices, which must be read to keep the stream in step, but
    // they are then replaced by the ends. A hidden line is treated likewise, matching SetVisible.
    if (version < 109 || !IsVisible()) {
        m_nIdxStart = m_nIdxPoint1;
        m_nIdxEnd = m_nIdxPoint2;
    }
    // The flag is not stored but derived, and the order of the trims does not matter: ends 4 and 7
    // with trims 7 and 4 give 1, with trims 4 and 9 give 0.
    m_bUntrimmed = (m_nIdxStart == m_nIdxPoint1 && m_nIdxEnd == m_nIdxPoint2) ||
                           (m_nIdxStart == m_nIdxPoint2 && m_nIdxEnd == m_nIdxPoint1)
                       ? 1
                       : 0;
    return 1;
}

// The order of fields and the version tests must match Load, or every later value is read from the
// wrong place.
int CTplLine::Store(CArchive& ar) const {
    const CTplStyle* style = GetStyle();
    const int version = style->GetVersion();
    ar << static_cast<int>(kLine);
    StoreHead(ar);
    if (version > 108) ar << m_nLineType;
    if (version > 113) ar << m_nPenWidth;
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    // An untrimmed line writes its ends as trims, whatever the trim pointers hold, so Load derives
    // the same flag again.
    GetEndPoints(start, end);
    ar << style->GetElementIndex(m_pPoint1) << style->GetElementIndex(m_pPoint2);
    if (version > 102) ar << style->GetElementIndex(start) << style->GetElementIndex(end);
    ar << style->GetElementIndex(m_pSource);
    return 1;
}

void CTplLine::CopyFrom(const CTplElement* source) {
    const auto* line = dynamic_cast<const CTplLine*>(source);
    if (!line) return;
    const CTplStyle* from = line->GetStyle();
    // Sets the flag alone; SetVisible would also reset the trims of a hidden line.
    SetVisibleFlag(line->IsVisible());
    SetColor(line->GetColor());
    m_nLineType = line->m_nLineType;
    m_nPenWidth = line->m_nPenWidth;
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    line->GetEndPoints(start, end);
    // Indices are looked up in the source's style but resolved in this line's own style by
    // LinkReferences, so both must number their elements alike.
    m_nIdxPoint1 = from->GetElementIndex(line->m_pPoint1);
    m_nIdxPoint2 = from->GetElementIndex(line->m_pPoint2);
    m_nIdxStart = from->GetElementIndex(start);
    m_nIdxEnd = from->GetElementIndex(end);
    m_nIdxSource = from->GetElementIndex(line->m_pSource);
    m_bUntrimmed = line->m_bUntrimmed;
}

void CTplLine::MarkReferencesUsed() {
    for (CTplElement* e : {static_cast<CTplElement*>(m_pPoint1), static_cast<CTplElement*>(m_pPoint2)})
        if (e) e->SetUsed(1);
    // Trims of a hidden line do not count as used, while its ends and source still do.
    if (IsVisible())
        for (CTplElement* e : {static_cast<CTplElement*>(m_pTrimStart), static_cast<CTplElement*>(m_pTrimEnd)})
            if (e) e->SetUsed(1);
    if (m_pSource) m_pSource->SetUsed(1);
}

void CTplLine::RegisterWithReferences() {
    if (m_pPoint1) m_pPoint1->AddDependant(this);
    if (m_pPoint2) m_pPoint2->AddDependant(this);
    // A trim that is also an end is skipped, so an untrimmed line does not register twice with the
    // same point.
    for (CTplPoint* trim : {m_pTrimStart, m_pTrimEnd})
        if (trim && trim != m_pPoint1 && trim != m_pPoint2) trim->AddDependant(this);
    if (m_pSource) m_pSource->AddDependant(this);
}
