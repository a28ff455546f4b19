#include "template/points/TplPointPolar.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointRefs.h"

#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cmath>
#include <cstdio>

// ---- Sub-kinds 15, 16, 17 ------------------------------------------------

CTplPointPolar::CTplPointPolar(int subKind, CTplStyle* style, WORD color)
    : CTplPointFormulas(subKind, style, color), m_distance(style) {
    m_labelDistance.InitKind0(style, this);
    m_labelAngle.InitKind2(style, this);
}

void CTplPointPolar::SetConstruction(CTplPoint* reference, const CTplFormula& distance, double angle) {
    m_pReference = reference;
    m_distance = distance;
    m_dAngle = angle;
    RecomputeAll();
}


CTplElement* CTplPointPolar::Clone() const {
    auto* copy = new CTplPointPolar(GetSubKind(), GetStyle(), GetColor());
    copy->SetConstruction(m_pReference, m_distance, m_dAngle);
    copy->m_labelDistance.Assign(m_labelDistance);
    copy->m_labelAngle.Assign(m_labelAngle);
    copy->SetVisible(IsVisible());
    return copy;
}


int CTplPointPolar::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxReference;
    m_distance.Reset(GetStyle());
    m_distance.Load(ar);
    ar >> m_dAngle;
    m_labelDistance.Load(ar);
    m_labelAngle.Load(ar);
    return 1;
}

int CTplPointPolar::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pReference);
    m_distance.Store(ar);
    ar << m_dAngle;
    m_labelDistance.Store(ar);
    m_labelAngle.Store(ar);
    return 1;
}

void CTplPointPolar::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointPolar*>(source);
    if (!from || from->GetSubKind() != GetSubKind()) return;
    CopyPolar(*from);
}

void CTplPointPolar::CopyPolar(const CTplPointPolar& from) {
    CopyHeadAndReferences(from);
    m_distance.CopyFrom(from.m_distance, GetStyle());
    m_dAngle = from.m_dAngle;
    m_labelDistance.Assign(from.m_labelDistance);
    m_labelAngle.Assign(from.m_labelAngle);
    MarkDirty(-1);
}


void CTplPointPolar::ShowLabels(int show) {
    const int shown = LabelsMayShow(show, m_pReference);
    m_labelDistance.SetShown(shown);
    // Sub-kinds 16 and 17 never show their angle.
    m_labelAngle.SetShown(GetSubKind() == 16 || GetSubKind() == 17 ? 0 : shown);
}

void CTplPointPolar::SetLabelFormula(const CTplLabel* label, CTplFormula formula) {
    if (label == &m_labelDistance) m_distance = formula;
}

void CTplPointPolar::SetLabelValue(const CTplLabel* label, double value) {
    if (label == &m_labelAngle) m_dAngle = value;
}

void CTplPointPolar::GetLabelLine(const CTplLabel*, std::string& text, CPoint& from, CPoint& to) {
    if (!m_pReference || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    m_pReference->GetPosition(base, from);
    GetPosition(base, to);
    text = m_distance.GetText(g_TplSettings.lengthUnit, g_TplSettings.lengthPrecision);
}

void CTplPointPolar::GetLabelAngle(const CTplLabel*, std::string& text, CPoint& vertex, CPoint& zero, CPoint& at,
                                   int& positive) {
    text = NegatedAngleText(m_dAngle);
    positive = m_dAngle > 0 ? 1 : 0;
    if (!m_pReference || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    m_pReference->GetPosition(base, vertex);
    zero = ZeroDirection(vertex, base);
    GetPosition(base, at);
}

CPoint CTplPointPolar::ZeroDirection(const CPoint& vertex, int base) {
    return {TplClampSum(static_cast<std::int64_t>(vertex.x) + m_distance.Evaluate(base)), vertex.y};
}

int CTplPointPolar::ConstructPosition(int size, int& x, int& y) {
    if (!m_pReference) return 0;
    CPoint p;
    const int ok = m_pReference->GetPosition(size, p);
    const int d = m_distance.Evaluate(size);
    const double t = TplRadians(m_dAngle);
    x = TplClampSum(static_cast<std::int64_t>(RoundClamp(std::cos(t) * d)) + p.x);
    y = TplClampSum(static_cast<std::int64_t>(RoundClamp(std::sin(t) * d)) + p.y);
    return ok;
}

// ---- Sub-kind 18 ----------------------------------------------------------

void CTplPointPolarDir::SetDirection(CTplPoint* first, CTplPoint* second) {
    m_pDirection1 = first;
    m_pDirection2 = second;
    RecomputeAll();
}

CTplElement* CTplPointPolarDir::Clone() const {
    auto* copy = new CTplPointPolarDir(GetStyle(), GetColor());
    copy->SetConstruction(m_pReference, m_distance, m_dAngle);
    copy->SetDirection(m_pDirection1, m_pDirection2);
    copy->m_labelDistance.Assign(m_labelDistance);
    copy->m_labelAngle.Assign(m_labelAngle);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointPolarDir::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxReference;
    m_distance.Reset(GetStyle());
    m_distance.Load(ar);
    ar >> m_nIdxDirection1 >> m_nIdxDirection2 >> m_dAngle;
    m_labelDistance.Load(ar);
    m_labelAngle.Load(ar);
    return 1;
}

int CTplPointPolarDir::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pReference);
    m_distance.Store(ar);
    ar << IndexOf(m_pDirection1) << IndexOf(m_pDirection2) << m_dAngle;
    m_labelDistance.Store(ar);
    m_labelAngle.Store(ar);
    return 1;
}

void CTplPointPolarDir::CopyFrom(const CTplElement* source) {
    if (const auto* from = dynamic_cast<const CTplPointPolarDir*>(source)) CopyPolar(*from);
}


CPoint CTplPointPolarDir::ZeroDirection(const CPoint& vertex, int base) {
    CPoint d1, d2;
    if (m_pDirection1) m_pDirection1->GetPosition(base, d1);
    if (m_pDirection2) m_pDirection2->GetPosition(base, d2);
    return {TplClampSum(static_cast<std::int64_t>(vertex.x) + d2.x - d1.x),
            TplClampSum(static_cast<std::int64_t>(vertex.y) + d2.y - d1.y)};
}

int CTplPointPolarDir::ConstructPosition(int size, int& x, int& y) {
    if (!m_pReference || !m_pDirection1 || !m_pDirection2) return 0;
    CPoint d1, d2, p;
    int ok = m_pDirection1->GetPosition(size, d1);
    ok = m_pDirection2->GetPosition(size, d2) && ok;
    ok = m_pReference->GetPosition(size, p) && ok;
    const double t = TplRadians(m_dAngle);
    RotatePointInPlace(d2, d1.x, d1.y, std::sin(t), std::cos(t));
    const double ux = static_cast<double>(d2.x) - d1.x;
    const double uy = static_cast<double>(d2.y) - d1.y;
    // Coinciding direction points give no direction: the quotient is no
    // number and the position out of range.
    const double length = std::sqrt(ux * ux + uy * uy);
    const int d = m_distance.Evaluate(size);
    x = RoundClamp(d / length * ux + p.x);
    y = RoundClamp(d / length * uy + p.y);
    return ok;
}

// ---- Sub-kind 19 ----------------------------------------------------------

CTplPointFoot::CTplPointFoot(CTplStyle* style, WORD color, CTplPoint* point, CTplPoint* line1, CTplPoint* line2)
    : CTplPointConstruction(19, style, color), m_pPoint(point), m_pLine1(line1), m_pLine2(line2) {
    RecomputeAll();
}


CTplElement* CTplPointFoot::Clone() const {
    auto* copy = new CTplPointFoot(GetStyle(), GetColor(), m_pPoint, m_pLine1, m_pLine2);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointFoot::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxPoint >> m_nIdxLine1 >> m_nIdxLine2;
    return 1;
}

int CTplPointFoot::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    return 1;
}

void CTplPointFoot::CopyFrom(const CTplElement* source) {
    if (const auto* from = dynamic_cast<const CTplPointFoot*>(source)) {
        CopyHeadAndReferences(*from);
        MarkDirty(-1);
    }
}


int CTplPointFoot::IsOnLine(const CTplElement* line) const {
    const auto* l = dynamic_cast<const CTplLine*>(line);
    return l && m_pLine1 && m_pLine2 && l->HasPointOnLine(m_pLine1) && l->HasPointOnLine(m_pLine2) ? 1 : 0;
}

int CTplPointFoot::ConstructPosition(int size, int& x, int& y) {
    if (!m_pPoint || !m_pLine1 || !m_pLine2) return 0;
    CPoint p, l1, l2;
    int ok = m_pPoint->GetPosition(size, p);
    ok = m_pLine1->GetPosition(size, l1) && ok;
    ok = m_pLine2->GetPosition(size, l2) && ok;
    CPoint foot;
    FootOnLine2P(p, l1, l2, foot);
    x = foot.x;
    y = foot.y;
    return ok;
}

// ---- Sub-kind 21 ----------------------------------------------------------

CTplPointLineCircle::CTplPointLineCircle(CTplStyle* style, WORD color)
    : CTplPointFormulas(21, style, color), m_radius(style) {
    m_labelDistance.InitKind0(style, this);
}

CTplPointLineCircle::CTplPointLineCircle(CTplStyle* style, WORD color, CTplPoint* centre, CTplLine* line,
                                         const CTplFormula& radius, int choice)
    : CTplPointLineCircle(style, color) {
    m_pCentre = centre;
    m_pLine = line;
    m_radius = radius;
    m_nChoice = choice;
    RecomputeAll();
}


CTplElement* CTplPointLineCircle::Clone() const {
    auto* copy = new CTplPointLineCircle(GetStyle(), GetColor(), m_pCentre, m_pLine, m_radius, m_nChoice);
    copy->m_labelDistance.Assign(m_labelDistance);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointLineCircle::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxCentre >> m_nIdxLine;
    m_radius.Reset(GetStyle());
    m_radius.Load(ar);
    ar >> m_nChoice;
    m_labelDistance.Load(ar);
    return 1;
}

int CTplPointLineCircle::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pCentre) << IndexOf(m_pLine);
    m_radius.Store(ar);
    ar << m_nChoice;
    m_labelDistance.Store(ar);
    return 1;
}

void CTplPointLineCircle::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLineCircle*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_radius.CopyFrom(from->m_radius, GetStyle());
    m_nChoice = from->m_nChoice;
    m_labelDistance.Assign(from->m_labelDistance);
    MarkDirty(-1);
}

void CTplPointLineCircle::ShowLabels(int show) { m_labelDistance.SetShown(LabelsMayShow(show, m_pCentre)); }

void CTplPointLineCircle::SetLabelFormula(const CTplLabel* label, CTplFormula formula) {
    if (label == &m_labelDistance) m_radius = formula;
}

void CTplPointLineCircle::GetLabelLine(const CTplLabel*, std::string& text, CPoint& from, CPoint& to) {
    if (!m_pCentre || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    m_pCentre->GetPosition(base, from);
    GetPosition(base, to);
    text = m_radius.GetText(g_TplSettings.lengthUnit, g_TplSettings.lengthPrecision);
}

int CTplPointLineCircle::IsOnLine(const CTplElement* line) const { return line && line == m_pLine ? 1 : 0; }

int CTplPointLineCircle::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCentre || !m_pLine) return 0;
    CPoint c, a, b;
    int ok = m_pCentre->GetPosition(size, c);
    ok = m_pLine->GetEndPositions(size, a, b) && ok;
    const int r = m_radius.Evaluate(size);
    CPoint s1, s2;
    const int n = a == b || r <= 0 ? 0 : IntersectLine2PCirclePt(a, b, c.x, c.y, r, s1, s2);
    if (n >= 1) {
        if (m_nChoice == 1 || m_nChoice == 2) {
            const CPoint& chosen = m_nChoice == 2 && n == 2 ? s2 : s1;
            x = chosen.x;
            y = chosen.y;
        }
        if (ok) return 1;
    } else if (size == GetStyle()->GetBaseSizeIndex()) {
        x = a.x;
        y = a.y;
        return 1;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    if (size != base) ComputePosition(base, x, y);
    return 0;
}

// ---- Sub-kind 22 ----------------------------------------------------------

CTplPointCorner::CTplPointCorner(CTplStyle* style, WORD color, CTplPoint* first, int firstFlag, CTplPoint* second,
                                 int secondFlag)
    : CTplPointConstruction(22, style, color), m_pFirst(first), m_nFirstFlag(firstFlag), m_pSecond(second),
      m_nSecondFlag(secondFlag) {
    RecomputeAll();
}


CTplElement* CTplPointCorner::Clone() const {
    auto* copy = new CTplPointCorner(GetStyle(), GetColor(), m_pFirst, m_nFirstFlag, m_pSecond, m_nSecondFlag);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCorner::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxFirst >> m_nFirstFlag >> m_nIdxSecond >> m_nSecondFlag;
    return 1;
}

int CTplPointCorner::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pFirst) << m_nFirstFlag << IndexOf(m_pSecond) << m_nSecondFlag;
    return 1;
}

void CTplPointCorner::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCorner*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nFirstFlag = from->m_nFirstFlag;
    m_nSecondFlag = from->m_nSecondFlag;
    MarkDirty(-1);
}


int CTplPointCorner::ConstructPosition(int size, int& x, int& y) {
    if (!m_pFirst || !m_pSecond) return 0;
    CPoint p1, p2;
    const int first = m_pFirst->GetPosition(size, p1);
    const int second = m_pSecond->GetPosition(size, p2);
    if (!first && !second) return 0;
    // Equal flags give parallel lines: no corner.
    if ((m_nFirstFlag != 0) == (m_nSecondFlag != 0)) return 0;
    x = m_nFirstFlag ? p2.x : p1.x;
    y = m_nFirstFlag ? p1.y : p2.y;
    return 1;
}
