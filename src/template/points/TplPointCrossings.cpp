#include "template/points/TplPointCrossings.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointRefs.h"

#include "geometry/PointConstructions.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

int PositionsOf(int size, std::initializer_list<std::pair<CTplPoint*, CPoint*>> points) {
    int ok = 1;
    for (const auto& [point, out] : points) ok = point->GetPosition(size, *out) && ok;
    return ok;
}

}  // namespace

// ---- Sub-kind 10 ----------------------------------------------------------

CTplPointCircleCircle::CTplPointCircleCircle(CTplStyle* style, WORD color)
    : CTplPointFormulas(10, style, color), m_radius1(style), m_radius2(style) {}

CTplPointCircleCircle::CTplPointCircleCircle(CTplStyle* style, WORD color, CTplPoint* centre1,
                                             const CTplFormula& radius1, CTplPoint* centre2,
                                             const CTplFormula& radius2, int choice)
    : CTplPointCircleCircle(style, color) {
    SetConstruction(centre1, radius1, centre2, radius2, choice);
}

void CTplPointCircleCircle::SetConstruction(CTplPoint* centre1, const CTplFormula& radius1, CTplPoint* centre2,
                                            const CTplFormula& radius2, int choice) {
    m_pCentre1 = centre1;
    m_radius1 = radius1;
    m_pCentre2 = centre2;
    m_radius2 = radius2;
    m_nChoice = choice;
    RecomputeAll();
}


CTplElement* CTplPointCircleCircle::Clone() const {
    auto* copy = new CTplPointCircleCircle(GetStyle(), GetColor(), m_pCentre1, m_radius1, m_pCentre2, m_radius2,
                                           m_nChoice);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCircleCircle::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxCentre1;
    m_radius1.Reset(GetStyle());
    m_radius1.Load(ar);
    ar >> m_nIdxCentre2;
    m_radius2.Reset(GetStyle());
    m_radius2.Load(ar);
    ar >> m_nChoice;
    return 1;
}

int CTplPointCircleCircle::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pCentre1);
    m_radius1.Store(ar);
    ar << IndexOf(m_pCentre2);
    m_radius2.Store(ar);
    ar << m_nChoice;
    return 1;
}

void CTplPointCircleCircle::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCircleCircle*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_radius1.CopyFrom(from->m_radius1, GetStyle());
    m_radius2.CopyFrom(from->m_radius2, GetStyle());
    m_nChoice = from->m_nChoice;
    MarkDirty(-1);
}


int CTplPointCircleCircle::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCentre1 || !m_pCentre2) return 0;
    CPoint c1, c2;
    PositionsOf(size, {{m_pCentre1, &c1}, {m_pCentre2, &c2}});
    const int r1 = m_radius1.Evaluate(size);
    const int r2 = m_radius2.Evaluate(size);
    CPoint p1, p2;
    const int n = IntersectCirclesPt(c1.x, c1.y, r1, c2.x, c2.y, r2, p1, p2);
    const int base = GetStyle()->GetBaseSizeIndex();
    if (n == 2) {
        // The side of the line of centres decides, whatever order the solutions come in.
        const int clockwise = IsOnClockwiseSide(p1.x, p1.y, c1.x, c1.y, c2.x, c2.y);
        if (m_nChoice == 0 || m_nChoice == 1) {
            const CPoint& chosen = (m_nChoice == 0) == (clockwise == 1) ? p1 : p2;
            x = chosen.x;
            y = chosen.y;
        }
        return 1;
    }
    if (n == 1) {
        if (m_nChoice == 0 || m_nChoice == 1) {
            x = p1.x;
            y = p1.y;
        }
        return 1;
    }
    if (size == base) {
        x = RoundClamp((static_cast<double>(c1.x) + c2.x) / 2.0);
        y = RoundClamp((static_cast<double>(c1.y) + c2.y) / 2.0);
        return 1;
    }
    ComputePosition(base, x, y);
    return 0;
}

// ---- Sub-kind 11 ----------------------------------------------------------

CTplPointLineCurve::CTplPointLineCurve(CTplStyle* style, WORD color, CTplLine* line, CTplCurve* curve, int crossing)
    : CTplPointConstruction(11, style, color) {
    SetConstruction(line, curve, crossing);
}

void CTplPointLineCurve::SetConstruction(CTplLine* line, CTplCurve* curve, int crossing) {
    m_pLine = line;
    m_pCurve = curve;
    m_nCrossing = crossing;
    RecomputeAll();
}


CTplElement* CTplPointLineCurve::Clone() const {
    auto* copy = new CTplPointLineCurve(GetStyle(), GetColor(), m_pLine, m_pCurve, m_nCrossing);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointLineCurve::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxLine >> m_nIdxCurve >> m_nCrossing;
    return 1;
}

int CTplPointLineCurve::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    ar << m_nCrossing;
    return 1;
}

void CTplPointLineCurve::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLineCurve*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nCrossing = from->m_nCrossing;
    MarkDirty(-1);
}

int CTplPointLineCurve::IsOnLine(const CTplElement* line) const { return line && line == m_pLine ? 1 : 0; }
int CTplPointLineCurve::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

int CTplPointLineCurve::IsShown() const {
    return IsVisible() || (m_pLine && m_pCurve && m_pLine->IsVisible() && m_pCurve->IsVisible()) ? 1 : 0;
}

int CTplPointLineCurve::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    int px = 0, py = 0;
    if (!m_pLine || !m_pCurve || !ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py) || px != x || py != y) return 0;
    return (a == m_pLine && b == m_pCurve) || (a == m_pCurve && b == m_pLine) ? 1 : 0;
}

int CTplPointLineCurve::ConstructPosition(int size, int& x, int& y) {
    if (!m_pLine || !m_pCurve) return 0;
    CPoint a, b;
    CPointList polyline;
    int ok = m_pLine->GetEndPositions(size, a, b);
    ok = m_pCurve->BuildPolyline(size, polyline) && ok;
    CPointList crossings;
    if (ok) {
        IntersectSegmentPolylineNear(a.x, a.y, b.x, b.y, polyline, crossings);
        if (crossings.IsEmpty() && !polyline.IsEmpty()) {
            // The curve goes on straight beyond its end nearer to the line.
            double la = 0, lb = 0, lc = 0;
            GetLineCoefficients(a, b, la, lb, lc);
            const CPoint& first = polyline.GetHead();
            const CPoint& last = polyline.GetTail();
            const double length = GetStyle()->GetScale();
            CPoint at;
            const int extended = DistanceToLine(first.x, first.y, la, lb, lc) > DistanceToLine(last.x, last.y, la, lb, lc)
                                     ? ExtendEndToLine(la, lb, lc, polyline, length, at)
                                     : ExtendStartToLine(la, lb, lc, polyline, length, at);
            if (extended) crossings.AddTail(at);
        }
        if (crossings.IsEmpty()) IntersectLine2PPolyline(a.x, a.y, b.x, b.y, polyline, crossings);
        if (NthCrossing(crossings, m_nCrossing, x, y)) return 1;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    if (size != base) {
        m_pLine->GetEndPositions(base, a, b);
        m_pCurve->BuildPolyline(base, polyline);
        crossings.RemoveAll();
        IntersectSegmentPolylineNear(a.x, a.y, b.x, b.y, polyline, crossings);
        NthCrossing(crossings, m_nCrossing, x, y);
    }
    return 0;
}

// ---- Sub-kind 12 ----------------------------------------------------------

CTplPointCurveCurve::CTplPointCurveCurve(CTplStyle* style, WORD color, CTplCurve* first, CTplCurve* second,
                                         int crossing)
    : CTplPointConstruction(12, style, color) {
    SetConstruction(first, second, crossing);
}

void CTplPointCurveCurve::SetConstruction(CTplCurve* first, CTplCurve* second, int crossing) {
    m_pCurve1 = first;
    m_pCurve2 = second;
    m_nCrossing = crossing;
    RecomputeAll();
}


CTplElement* CTplPointCurveCurve::Clone() const {
    auto* copy = new CTplPointCurveCurve(GetStyle(), GetColor(), m_pCurve1, m_pCurve2, m_nCrossing);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCurveCurve::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxCurve1 >> m_nIdxCurve2 >> m_nCrossing;
    return 1;
}

int CTplPointCurveCurve::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    ar << m_nCrossing;
    return 1;
}

void CTplPointCurveCurve::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurveCurve*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nCrossing = from->m_nCrossing;
    MarkDirty(-1);
}


int CTplPointCurveCurve::IsOnCurve(const CTplElement* curve) const {
    return curve && (curve == m_pCurve1 || curve == m_pCurve2) ? 1 : 0;
}

int CTplPointCurveCurve::IsShown() const {
    return IsVisible() || (m_pCurve1 && m_pCurve2 && m_pCurve1->IsVisible() && m_pCurve2->IsVisible()) ? 1 : 0;
}

int CTplPointCurveCurve::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    int px = 0, py = 0;
    if (!m_pCurve1 || !m_pCurve2 || !ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py) || px != x || py != y)
        return 0;
    return (a == m_pCurve1 && b == m_pCurve2) || (a == m_pCurve2 && b == m_pCurve1) ? 1 : 0;
}

int CTplPointCurveCurve::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCurve1 || !m_pCurve2) return 0;
    CPointList first, second, crossings;
    int ok = m_pCurve1->BuildPolyline(size, first);
    ok = m_pCurve2->BuildPolyline(size, second) && ok;
    if (ok) {
        IntersectPolylines(first, second, crossings);
        if (NthCrossing(crossings, m_nCrossing, x, y)) return 1;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    if (size != base) {
        m_pCurve1->BuildPolyline(base, first);
        m_pCurve2->BuildPolyline(base, second);
        crossings.RemoveAll();
        IntersectPolylines(first, second, crossings);
        NthCrossing(crossings, m_nCrossing, x, y);
    }
    return 0;
}

// ---- Sub-kinds 13 and 14 --------------------------------------------------

CTplPointMirrorLine::CTplPointMirrorLine(CTplStyle* style, WORD color, CTplPoint* mirrored, CTplPoint* line1,
                                         CTplPoint* line2)
    : CTplPointMirror(13, style, color) {
    SetConstruction(mirrored, line1, line2);
}

void CTplPointMirrorLine::SetConstruction(CTplPoint* mirrored, CTplPoint* line1, CTplPoint* line2) {
    m_pSource = mirrored;
    m_pLine1 = line1;
    m_pLine2 = line2;
    RecomputeAll();
}

CTplElement* CTplPointMirrorLine::Clone() const {
    auto* copy = new CTplPointMirrorLine(GetStyle(), GetColor(), m_pSource, m_pLine1, m_pLine2);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointMirrorLine::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxMirrored >> m_nIdxLine1 >> m_nIdxLine2;
    return 1;
}

int CTplPointMirrorLine::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    return 1;
}

void CTplPointMirrorLine::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointMirrorLine*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    MarkDirty(-1);
}


int CTplPointMirrorLine::ConstructPosition(int size, int& x, int& y) {
    if (!m_pSource || !m_pLine1 || !m_pLine2) return 0;
    CPoint p, l1, l2;
    const int ok = PositionsOf(size, {{m_pSource, &p}, {m_pLine1, &l1}, {m_pLine2, &l2}});
    const CPoint mirrored = ReflectAboutLine(p, l1, l2);
    x = mirrored.x;
    y = mirrored.y;
    return ok;
}

int CTplPointMirrorLine::MapToSource(CPoint& p) {
    if (!m_pLine1 || !m_pLine2) return 0;
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint l1, l2;
    m_pLine1->GetPosition(base, l1);
    m_pLine2->GetPosition(base, l2);
    // A reflection undoes itself.
    p = ReflectAboutLine(p, l1, l2);
    return 1;
}

CTplPointMirrorPoint::CTplPointMirrorPoint(CTplStyle* style, WORD color, CTplPoint* mirrored, CTplPoint* centre)
    : CTplPointMirror(14, style, color) {
    SetConstruction(mirrored, centre);
}

void CTplPointMirrorPoint::SetConstruction(CTplPoint* mirrored, CTplPoint* centre) {
    m_pSource = mirrored;
    m_pCentre = centre;
    RecomputeAll();
}


CTplElement* CTplPointMirrorPoint::Clone() const {
    auto* copy = new CTplPointMirrorPoint(GetStyle(), GetColor(), m_pSource, m_pCentre);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointMirrorPoint::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxMirrored >> m_nIdxCentre;
    return 1;
}

int CTplPointMirrorPoint::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    return 1;
}

void CTplPointMirrorPoint::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointMirrorPoint*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    MarkDirty(-1);
}


int CTplPointMirrorPoint::ConstructPosition(int size, int& x, int& y) {
    if (!m_pSource || !m_pCentre) return 0;
    CPoint p, m;
    const int ok = PositionsOf(size, {{m_pSource, &p}, {m_pCentre, &m}});
    // 2M - P in 64 bits, clamped as every sum of positions is.
    x = TplClampSum(2LL * m.x - p.x);
    y = TplClampSum(2LL * m.y - p.y);
    return ok;
}

int CTplPointMirrorPoint::MapToSource(CPoint& p) {
    if (!m_pCentre) return 0;
    CPoint m;
    m_pCentre->GetPosition(GetStyle()->GetBaseSizeIndex(), m);
    p = CPoint(TplClampSum(2LL * m.x - p.x), TplClampSum(2LL * m.y - p.y));
    return 1;
}
