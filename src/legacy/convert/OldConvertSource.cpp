/*
 * Serves an old style's drafting elements to the converter by list position. The constructor
 * copies the style's element list and indexes it, and PutPointsFirst reorders the style itself and
 * then rebuilds both, so positions read before that call no longer hold after it. Lines, curves
 * and circles name their points by position in the same list, with -1 for a point that is not in
 * it. Readers that take a style size pass it through SourceSize first.
 */
#include "legacy/convert/OldConvertSource.h"

#include "legacy/entities/OldArcCurves.h"
#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldElement.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldPoint.h"
#include "legacy/style/OldStyle.h"

COldConvertSource::COldConvertSource(COldStyle* old) : m_pOld(old) {
    m_list.reserve(static_cast<std::size_t>(m_pOld->GetElementCount()));
    for (POSITION pos = m_pOld->GetFirstElementPosition(); pos;) m_list.push_back(m_pOld->GetNextElement(pos));
    m_positions.Assign(m_list);
}

int COldConvertSource::GetScale() const { return m_pOld->GetScale(); }

// With 3 old sizes and base 1, size 2 stays 2 and size 5 reads 1; a base outside the sizes falls
// back to 0.
int COldConvertSource::SourceSize(int size) const {
    if (size >= 0 && size < m_pOld->GetSizeCount()) return size;
    const int base = m_pOld->GetBaseSizeIndex();
    return base >= 0 && base < m_pOld->GetSizeCount() ? base : 0;
}

void COldConvertSource::BuildCurvePolylines(int n) {
    // Without sizes SourceSize would still answer 0, an index that no size has.
    if (m_pOld->GetSizeCount() == 0) return;
    CPointList scratch;
    for (COldElement* e : m_list) {
        if (!e || e->GetKind() != COldElement::kCurve) continue;
        for (int i = 0; i < n; ++i) {
            scratch.RemoveAll();
            static_cast<COldCurve*>(e)->BuildPolyline(SourceSize(i), scratch);
        }
    }
}

void COldConvertSource::PutPointsFirst() {
    const int count = m_pOld->GetElementCount();
    POSITION pos = m_pOld->GetFirstElementPosition();
    // The count taken beforehand ends the walk: moved elements go to the tail and would come round
    // again without end. Both groups keep their order: line, P1, curve, P2 becomes P1, P2, line,
    // curve.
    for (int walked = 0; walked < count && pos; ++walked) {
        // GetNextElement moves pos on, so the element's own place is kept for the removal, and pos
        // already stands past it.
        const POSITION here = pos;
        COldElement* e = m_pOld->GetNextElement(pos);
        if (e && e->GetKind() == COldElement::kPoint) continue;
        m_pOld->RemoveElementAt(here);
        m_pOld->AddElement(e);
    }
    m_list.clear();
    for (POSITION at = m_pOld->GetFirstElementPosition(); at;) m_list.push_back(m_pOld->GetNextElement(at));
    m_positions.Assign(m_list);
}

int COldConvertSource::PositionOf(const COldElement* e) const { return m_positions.Find(e); }

int COldConvertSource::GetElementCount() const { return static_cast<int>(m_list.size()); }

CConvertSource::CHead COldConvertSource::GetHead(int index) const {
    CHead head;
    const COldElement* e = m_list[static_cast<std::size_t>(index)];
    if (!e) return head;
    head.kind = e->GetKind();
    head.subKind = e->GetSubKind();
    head.visible = e->IsVisible();
    head.colour = e->GetColor();
    return head;
}

CPoint COldConvertSource::GetPointPosition(int index, int size) {
    CPoint p(0, 0);
    // The cast is unchecked: the caller must know from GetHead that the entry is a point.
    static_cast<const COldPoint*>(m_list[static_cast<std::size_t>(index)])->GetPosition(SourceSize(size), p);
    return p;
}

CConvertSource::CLineDef COldConvertSource::GetLineDef(int index) {
    CLineDef def;
    COldElement* e = m_list[static_cast<std::size_t>(index)];
    if (e->GetKind() == COldElement::kLine) {
        const auto* line = static_cast<const COldLine*>(e);
        COldPoint* a = nullptr;
        COldPoint* b = nullptr;
        line->GetEndPoints(a, b);
        def.lineType = line->GetLineType();
        def.lineWidth = line->GetLineWidth();
        def.points = {PositionOf(a), PositionOf(b)};
        return def;
    }
    // Whatever is not a line is taken for a curve, so the caller rules out points, texts and null
    // entries first.
    const auto* curve = static_cast<const COldCurve*>(e);
    def.lineType = curve->GetLineType();
    def.lineWidth = curve->GetLineWidth();
    COldElementList points;
    curve->GetControlPoints(points);
    for (POSITION pos = points.GetHeadPosition(); pos;) def.points.push_back(PositionOf(points.GetNext(pos)));
    return def;
}

void COldConvertSource::GetPolyline(int index, int size, CPointList& out) {
    out.RemoveAll();
    static_cast<const COldCurve*>(m_list[static_cast<std::size_t>(index)])->BuildPolyline(SourceSize(size), out);
}

void COldConvertSource::GetCircle(int index, int& centre, int& point) {
    // Both stay -1 for a null entry, another kind of element or a circle with fewer than two
    // defining points.
    centre = point = -1;
    const auto* circle = dynamic_cast<const COldCurveCircle*>(m_list[static_cast<std::size_t>(index)]);
    if (!circle || circle->GetDefiningCount() < 2) return;
    centre = PositionOf(circle->GetDefiningPoint(0));
    point = PositionOf(circle->GetDefiningPoint(1));
}

void COldConvertSource::GetText(int index, CPoint& position, std::string& text, LOGFONT& font) {
    position = CPoint(0, 0);
    font = LOGFONT();
    text.clear();
    if (const auto* e = dynamic_cast<const COldText*>(m_list[static_cast<std::size_t>(index)]))
        e->Get(position, text, font);
}
