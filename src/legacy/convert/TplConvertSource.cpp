#include "legacy/convert/TplConvertSource.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/curves/TplCurveRound.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplElement.h"
#include "template/elements/TplLine.h"
#include "template/elements/TplText.h"
#include "template/points/TplPoint.h"

CTplConvertSource::CTplConvertSource(CTplStyle* tpl) : m_pTpl(tpl) {}

int CTplConvertSource::GetScale() const { return m_pTpl->GetScale(); }

int CTplConvertSource::SourceSize(int size) const {
    if (size >= 0 && size < m_pTpl->GetSizeCount()) return size;
    const int base = m_pTpl->GetBaseSizeIndex();
    return base >= 0 && base < m_pTpl->GetSizeCount() ? base : 0;
}

void CTplConvertSource::BuildCurvePolylines(int n) {
    if (m_pTpl->GetSizeCount() == 0) return;
    CPointList scratch;
    for (CTplElement* e : m_pTpl->Elements()) {
        if (!e || e->GetKind() != CTplElement::kCurve) continue;
        for (int i = 0; i < n; ++i) {
            scratch.RemoveAll();
            static_cast<CTplCurve*>(e)->BuildPolyline(SourceSize(i), scratch);
        }
    }
}

void CTplConvertSource::PutPointsFirst() {
    m_pTpl->PutPointsFirst();
    m_positions.Assign(m_pTpl->Elements());
}

int CTplConvertSource::PositionOf(const CTplElement* e) const { return m_positions.Find(e); }

int CTplConvertSource::GetElementCount() const { return m_pTpl->GetElementCount(); }

CTplElement* CTplConvertSource::At(int index) const { return m_pTpl->Elements()[static_cast<std::size_t>(index)]; }

CConvertSource::CHead CTplConvertSource::GetHead(int index) const {
    CHead head;
    const CTplElement* e = At(index);
    if (!e) return head;
    head.kind = e->GetKind();
    head.visible = e->IsVisible();
    head.colour = e->GetColor();
    if (head.kind == CTplElement::kCurve) head.subKind = static_cast<const CTplCurve*>(e)->GetSubKind();
    if (head.kind == CTplElement::kPoint) head.subKind = static_cast<const CTplPoint*>(e)->GetSubKind();
    return head;
}

CPoint CTplConvertSource::GetPointPosition(int index, int size) {
    CPoint p(0, 0);
    static_cast<CTplPoint*>(At(index))->GetPosition(SourceSize(size), p);
    return p;
}

CConvertSource::CLineDef CTplConvertSource::GetLineDef(int index) {
    CLineDef def;
    CTplElement* e = At(index);
    if (e->GetKind() == CTplElement::kLine) {
        auto* line = static_cast<CTplLine*>(e);
        CTplPoint* a = nullptr;
        CTplPoint* b = nullptr;
        line->GetEndPoints(a, b);
        def.lineType = line->GetLineType();
        def.lineWidth = line->GetPenWidth();
        def.points = {PositionOf(a), PositionOf(b)};
        return def;
    }
    auto* curve = static_cast<CTplCurve*>(e);
    def.lineType = curve->GetLineType();
    def.lineWidth = curve->GetPenWidth();
    std::vector<CTplPoint*> points;
    curve->GetPoints(points);
    for (const CTplPoint* p : points) def.points.push_back(PositionOf(p));
    if (const auto* spline = dynamic_cast<const CTplCurveSpline*>(curve)) {
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        spline->GetEndConditions(def.natural, def.startFlag, start, def.endFlag, end);
        def.hasEndConditions = 1;
        def.start = PositionOf(start);
        def.end = PositionOf(end);
    }
    return def;
}

void CTplConvertSource::GetPolyline(int index, int size, CPointList& out) {
    out.RemoveAll();
    static_cast<CTplCurve*>(At(index))->BuildPolyline(SourceSize(size), out);
}

void CTplConvertSource::GetCircle(int index, int& centre, int& point) {
    CTplPoint* c = nullptr;
    CTplPoint* p = nullptr;
    CTplPoint* trimStart = nullptr;
    CTplPoint* trimEnd = nullptr;
    centre = point = -1;
    const auto* circle = dynamic_cast<const CTplCurveCircle*>(At(index));
    if (!circle) return;
    circle->GetDefinition(c, p, trimStart, trimEnd);
    centre = PositionOf(c);
    point = PositionOf(p);
}

void CTplConvertSource::GetText(int index, CPoint& position, std::string& text, LOGFONT& font) {
    static_cast<CTplText*>(At(index))->GetAll(position, text, font);
}
