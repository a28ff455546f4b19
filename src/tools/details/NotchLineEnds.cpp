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
#include "geometry/PointListOps.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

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
        if (e.crossed) {
            // The line ends on a border or seam line: a real notch there, no end flag.
            if (e.crossed->GetCtrlPointCount() > 1 && AddNotchWhereLineEnds(e.curve, e.end, e)) ++applied;
            continue;
        }
        CAssistantNotchParams params = e.curve->GetNotchParams();
        int& flag = e.end == 0 ? params.atStart : params.atEnd;
        if (flag) continue;
        flag = 1;
        params.output = g_NotchCommand;
        params.type = defaults.type;
        params.depth = defaults.depth;
        params.width = defaults.width;
        e.curve->SetNotchParams(params);
        ++applied;
    }
    return applied;
}

int CTNotch::HoverLineEnds(int size, UINT flags, CPoint pt, std::vector<CNotchLineEnd>* out) {
    out->clear();
    CGStyle* style = GetStyle();
    if (!style) return 0;
    int found = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos && !found;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece->IsShown() && !piece->IsShadow()) found = HoverLineEndsOfPiece(size, flags, pt, piece, out);
    }
    m_PickState.m_Pick.Clear();
    return found;
}

int CTNotch::HoverLineEndsOfPiece(int size, UINT flags, CPoint pt, CGPattern* piece,
                                  std::vector<CNotchLineEnd>* out) {
    CGStyle* style = GetStyle();
    if ((flags & MK_CONTROL) || !piece || !style) return 0;
    const CPoint c = piece->ScreenToPattern(pt.x, pt.y);
    std::vector<CGPCurve*> borders;
    std::vector<CGAssistantCurve*> lines;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        const int kind = p->GetKind();
        // An end on a seam line gets a seam-line notch there, as one on a border a border notch.
        if (kind == PK_BORDER || kind == PK_INNER_BORDER || kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) {
            if (auto* curve = dynamic_cast<CGPCurve*>(p)) borders.push_back(curve);
        } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(p); assist && assist->GetLine()) {
            if (assist->IsTemporary() ? g_ShowTempAssistLines : g_ShowAssistLines) lines.push_back(assist);
        }
    }
    const double r = style->GetViewScale() * g_PickRadius;
    for (CGAssistantCurve* assist : lines) {
        CGDCtrlPointList nodes;
        assist->GetLine()->GetNodes(&nodes);
        if (nodes.IsEmpty() || !nodes.GetHead()->m_pPoint || !nodes.GetTail()->m_pPoint) continue;
        int end = -1;
        if (ExactDistance(nodes.GetHead()->m_pPoint->GetPos(size), c) < r) end = 0;
        else if (ExactDistance(nodes.GetTail()->m_pPoint->GetPos(size), c) < r) end = 1;
        if (end < 0) continue;
        CNotchLineEnd record{assist, end};
        for (CGPCurve* curve : borders) {
            CGPCtrlPoint *a = nullptr, *b = nullptr;
            CPoint hit;
            double d = 0.0;
            int type = 0;
            CCtrlPointList segment;
            if (!curve->PickSegment(size, c.x, c.y, r, &a, &b, &hit, &d, &type, &segment)) continue;
            record.crossed = curve;
            record.point = hit;
            record.size = size;
            break;
        }
        out->push_back(record);
        return 2;
    }
    for (CGAssistantCurve* assist : lines) {
        CPointList polyline;
        CGDPLine* line = assist->GetLine();
        line->BuildSizePolyline(size, &polyline);
        if (line->IsClosed() && polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead())
            polyline.AddTail(polyline.GetHead());
        if (polyline.GetCount() < 2) continue;
        CPoint on;
        double d = 0.0;
        if (!NearestPointOnPolyline(polyline, c, on, d) || d >= r) continue;
        EndsByThirds(style->GetUnitsPerMM(), polyline, on, assist, out);
        return 1;
    }
    return 0;
}
