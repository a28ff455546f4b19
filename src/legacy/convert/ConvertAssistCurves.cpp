// Assistant curves of a template piece: the stretch of a drafting curve
// between two of its points as a design line of the piece. The nodes are
// worked out as a border segment's control points are (whole curve or part,
// key points fitted, arcs through their middle), so one algorithm serves
// both; the line then takes the marker flags and the closure of its kind.
#include "legacy/convert/StyleConverter.h"

#include "legacy/convert/ConvertSegment.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/pieces/TplPieceMarks.h"
#include "template/points/TplPoint.h"

#include <memory>
#include <unordered_map>
#include <vector>

CGPPrimitive* CStyleConverter::ConvertTemplateAssistCurve(CGPattern* piece, CTplPieceAssistCurve* item, double scale,
                                                          CGDPPointVector& points) {
    CTplCurve* curve = nullptr;
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    item->GetRefs(curve, start, end);
    CTplStyle* tpl = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!curve || !start || !end || !tpl || n == 0) return nullptr;
    const int sub = curve->GetSubKind();
    if (sub < 1 || sub > 8) return nullptr;
    CSegmentInput in;
    if (!TemplateSegmentInput(piece, tpl, curve, start, end, scale, points, in)) return nullptr;
    for (int i = 0; i < n; ++i) {
        CPointList part;
        item->GetPolyline(TemplateSize(tpl, i), part);
        in.polylines.push_back(part);
    }
    return AddAssistCurve(piece, in, start, end, scale, points, [](const void* id) {
        const int kind = static_cast<const CTplPoint*>(id)->GetSubKind();
        return kind == 1 || kind == 20 ? 0 : 1;
    });
}

CGPPrimitive* CStyleConverter::AddAssistCurve(CGPattern* piece, CSegmentInput& in, const void* start,
                                              const void* end, double scale, CGDPPointVector& points,
                                              const std::function<int(const void*)>& markerOf) {
    const int sub = in.subKind;
    in.assist = 1;
    // Free and relative points are marked with a circle, other points with a
    // square, on the nodes that stand for the curve's own points.
    std::unordered_map<const CGDPPoint*, int> marker;
    const auto find = in.convert;
    in.convert = [&](const CSegmentPoint& p) {
        CGDPPoint* d = find(p);
        if (d && p.id && !marker.count(d)) marker[d] = markerOf(p.id);
        return d;
    };
    const bool closedKind = sub == 2 || sub == 4 || sub == 6 || sub == 8;
    const bool whole = closedKind ? start == end
                                  : sub != 7 && ((in.first == start && in.last == end) ||
                                                 (in.first == end && in.last == start));
    const bool byKind = sub == 5 || sub == 6 || (whole && (sub == 1 || sub == 2));
    // The segment conversion's control points stand for the nodes; they
    // belong to a curve of their own that never joins the piece.
    CGBorder scratch(piece);
    std::vector<CGPCtrlPoint*> ctrl;
    ConvertSegment(&scratch, scale, in, points, nullptr, ctrl);
    std::vector<std::unique_ptr<CGPCtrlPoint>> owned;
    for (CGPCtrlPoint* c : ctrl) owned.emplace_back(c);
    if (ctrl.size() < 2) return nullptr;

    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* c : ctrl) {
        const auto known = marker.find(c->m_pPoint);
        const int flag = byKind && known != marker.end() ? known->second : 1;
        nodes.AddTail(MakeLineNode(c->m_nType, c->m_pPoint, c->m_pStartTangent, c->m_pEndTangent, flag, 0));
    }
    auto* line = new CGDPLine(piece, RGB(255, 255, 255), 0);
    if (whole && closedKind) {
        // A closed spline or polygon ends on its first node again.
        if (sub == 2 || sub == 6) {
            const CGDCtrlPoint* first = nodes.GetHead();
            nodes.AddTail(MakeLineNode(first->m_nType, first->m_pPoint, nullptr, nullptr, first->m_nGrading, 0));
        }
        line->SetClosed(1);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* assistant = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(assistant);
    piece->AddToSize(-1, assistant);
    return assistant;
}
