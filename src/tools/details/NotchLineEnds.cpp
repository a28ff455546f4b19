// End notches of assistant lines chosen by a click along a line (by the
// third of its length the click is in: that end, or both from the middle
// third) or by a box: each open assistant line
// the box touches gets a notch at the end the box is nearer (no crossing of
// its diagonal: the end nearer the diagonal's middle), or by thirds where the
// diagonal first crosses it (the first or last third: that end; the middle
// third: both). An end that already has its notch is left as it is.
#include "tools/details/Notch.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"

namespace {

// The ends a point on the line chooses: within the first third of the line's
// length the first end, within the last third the last, else both.
void EndsByThirds(int u, const CPointList& polyline, CPoint at, CGAssistantCurve* curve,
                  std::vector<CNotchLineEnd>* out) {
    CPointList before, after;
    double whole = 0.0, toPoint = 0.0, fromPoint = 0.0;
    PolylineLengthEx(polyline, whole);
    if (PolylineStartToPoint(u, polyline, at.x, at.y, before)) PolylineLengthEx(before, toPoint);
    if (PolylinePointToEnd(u, polyline, at.x, at.y, after)) PolylineLengthEx(after, fromPoint);
    const double third = whole / 3.0;
    if (third > toPoint) {
        out->push_back({curve, 0});
    } else if (third > fromPoint) {
        out->push_back({curve, 1});
    } else {
        out->push_back({curve, 0});
        out->push_back({curve, 1});
    }
}

}  // namespace

void CTNotch::LineEndsAtPoint(int size, CGAssistantCurve* curve, CPoint at, std::vector<CNotchLineEnd>* out) {
    out->clear();
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line) return;
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    if (line->IsClosed() && polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead())
        polyline.AddTail(polyline.GetHead());
    if (polyline.GetCount() < 2) return;
    EndsByThirds(StyleUnitsPerMM(), polyline, at, curve, out);
}

int CTNotch::CollectBoxLineEnds(int size, UINT flags, CPoint start, CPoint end, std::vector<CNotchLineEnd>* out) {
    out->clear();
    if (flags & MK_CONTROL) return 0;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    state.m_nSizeFilter = size;
    state.m_pPieceFilter = nullptr;
    const int wasBox = m_bBoxPick;
    const CPoint boxStart = m_ptBoxStart;
    m_bBoxPick = 1;
    m_ptBoxStart = start;
    CTKSTool::OnMouseMove(flags, end);
    m_bBoxPick = wasBox;
    m_ptBoxStart = boxStart;
    const int u = StyleUnitsPerMM();
    for (CGPPrimitive* primitive : m_BoxPrimitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        CGDPLine* line = curve ? curve->GetLine() : nullptr;
        if (!line || line->IsClosed()) continue;
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        if (polyline.GetCount() < 2) continue;
        CGPattern* piece = curve->GetPattern();
        CPointList diagonal;
        diagonal.AddTail(piece->ScreenToPattern(start.x, start.y));
        diagonal.AddTail(piece->ScreenToPattern(end.x, end.y));
        CPointList crossings;
        if (IntersectPolylines(polyline, diagonal, crossings) && !crossings.IsEmpty()) {
            EndsByThirds(u, polyline, crossings.GetHead(), curve, out);
        } else {
            CPoint middle;
            Midpoint(diagonal.GetHead().x, diagonal.GetHead().y, diagonal.GetTail().x, diagonal.GetTail().y, middle);
            const bool last = PointDistance(polyline.GetTail(), middle) < PointDistance(polyline.GetHead(), middle);
            out->push_back({curve, last ? 1 : 0});
        }
    }
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_PickState.m_Pick.Clear();
    return out->empty() ? 0 : 1;
}

int CTNotch::AddLineEndNotches(const std::vector<CNotchLineEnd>& ends) {
    int applied = 0;
    const CNotchAttributes defaults = DefaultNotchAttributes(nullptr);
    for (const CNotchLineEnd& e : ends) {
        if (!e.curve || (e.end != 0 && e.end != 1)) continue;
        CAssistantNotchParams params = e.curve->GetNotchParams();
        int& flag = e.end == 0 ? params.atStart : params.atEnd;
        if (flag) continue;
        flag = 1;
        params.output = defaults.output;
        params.type = defaults.type;
        params.depth = defaults.depth;
        params.width = defaults.width;
        e.curve->SetNotchParams(params);
        ++applied;
    }
    return applied;
}
