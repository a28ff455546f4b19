// The drafting of a source model rebuilt as the style's design elements:
// points, lines and curves with their nodes, texts. Points are converted
// first, so the converted point of the source point at list position k is
// the k-th converted element.
#include "legacy/convert/StyleConverter.h"

#include "legacy/convert/ConvertSource.h"
#include "legacy/convert/TplConvertSource.h"

#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "template/TplStyle.h"

namespace {

// Only the low 16 bits of the stored colour are the palette index, so 0x10003 looks up entry 3.
COLORREF ColourOf(const CConvertSource::CHead& head) { return GetPaletteColor(head.colour & 0xFFFF); }

// A copy of a node's type and point, closing a ring.
CGDCtrlPoint* CopyOfFirst(const CGDCtrlPointList& nodes) {
    // The list must hold at least one node, so callers test IsEmpty first. The copy shares the
    // head's design point but takes neither its tangents nor its grading.
    const CGDCtrlPoint* first = nodes.GetHead();
    return CStyleConverter::MakeLineNode(first->m_nType, first->m_pPoint, nullptr, nullptr, 0, 0);
}

// With a single node, head and tail are the same object and are marked twice with the same result.
// Polylines pass 0 because their nodes are corners already; open curves pass 1, which overwrites
// the curve or arc type at both ends.
void MarkEnds(CGDCtrlPointList& nodes, int asCorners) {
    if (nodes.IsEmpty()) return;
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        if (asCorners) end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
}

}  // namespace

// Wraps the template in a source adapter, so the element loop below works through the
// CConvertSource interface alone. The adapter lives only for this call.
void CStyleConverter::ConvertTemplateElements(CTplStyle* tpl) {
    CTplConvertSource source(tpl);
    ConvertElements(source, ConversionScale(tpl->GetScale()));
}

void CStyleConverter::ConvertElements(CConvertSource& source, double scale) {
    const int n = m_pStyle->GetSizeCount();
    // This must come before the loop: lines and curves look their points up in pointAt, which is
    // filled as the loop goes. A line met before its point would lose that node.
    source.PutPointsFirst();
    const int count = source.GetElementCount();
    std::vector<CGDPPrimitive*> made;
    // The converted point of each source list position (null for other kinds).
    std::vector<CGDPPoint*> pointAt(static_cast<std::size_t>(count), nullptr);
    // Gives null for an index outside the list and for one that names something other than a
    // point. Callers pass references from the source unchecked and rely on this.
    auto resolve = [&](int index) -> CGDPPoint* {
        return index >= 0 && index < count ? pointAt[static_cast<std::size_t>(index)] : nullptr;
    };
    // A hidden point of an arc or a circle about a centre.
    auto hidden = [&](const CConvertSource::CHead& head) {
        // Registered in made after the line that uses it, and never in pointAt, so no source index
        // can resolve to it. Since every listed point precedes the first line, these extra points
        // do not shift the places of the converted ones.
        auto* point = new CGDPPoint(m_pStyle, ColourOf(head), 0);
        made.push_back(point);
        return point;
    };

    for (int k = 0; k < count; ++k) {
        const CConvertSource::CHead head = source.GetHead(k);
        if (head.kind == CConvertSource::kPoint) {
            auto* point = new CGDPPoint(m_pStyle, ColourOf(head), head.visible);
            for (int i = 0; i < n; ++i) {
                // Each size has its own position, read in source units and brought to the style's
                // by Place.
                const CPoint p = Place(source.GetPointPosition(k, i), scale);
                point->SetPos(i, p.x, p.y);
            }
            pointAt[static_cast<std::size_t>(k)] = point;
            made.push_back(point);
        } else if (head.kind == CConvertSource::kLine || head.kind == CConvertSource::kCurve) {
            const CConvertSource::CLineDef def = source.GetLineDef(k);
            auto* line = new CGDPLine(m_pStyle, ColourOf(head), head.visible);
            line->SetLineType(def.lineType);
            line->SetLineWidth(def.lineWidth);
            made.push_back(line);
            CGDCtrlPointList nodes;
            // An unresolved point is skipped, not replaced: references 4, 9, 5 with 9 unresolved
            // give two nodes, joined directly.
            auto add = [&](int type, CGDPPoint* p) {
                if (p) nodes.AddTail(MakeLineNode(type, p, nullptr, nullptr, 0, 0));
            };
            int closed = 0;
            // A plain line has no subkind of its own, so it is sent to case 0 and built like a
            // polyline through its points.
            const int sub = head.kind == CConvertSource::kLine ? 0 : head.subKind;
            switch (sub) {
            case 0:
            case kPolyline:
                for (int ref : def.points) add(NODE_CORNER, resolve(ref));
                MarkEnds(nodes, 0);
                break;
            case kOpenSpline:
            case kClosedSpline: {
                // The conditional covers the whole test: nodes are NODE_CURVE only if end
                // conditions exist and are not natural. Without end conditions the natural type is
                // used.
                const int type = !def.hasEndConditions || def.natural ? NODE_CURVE_NATURAL : NODE_CURVE;
                for (int ref : def.points) add(type, resolve(ref));
                // A closed spline has no ends: it runs smooth through the
                // point where it closes.
                if (sub == kClosedSpline) {
                    // The ring is closed by a second node on the first point, so points P, Q, R
                    // give the nodes P, Q, R, P. The break below then skips the end marks and the
                    // end tangents, which belong to open splines only.
                    if (!nodes.IsEmpty()) nodes.AddTail(CopyOfFirst(nodes));
                    closed = 1;
                    break;
                }
                MarkEnds(nodes, 1);
                if (!nodes.IsEmpty() && def.hasEndConditions) {
                    // A flag with an unresolvable reference leaves the tangent null, as
                    // MakeLineNode set it.
                    if (def.startFlag) nodes.GetHead()->m_pStartTangent = resolve(def.start);
                    if (def.endFlag) nodes.GetTail()->m_pEndTangent = resolve(def.end);
                }
                break;
            }
            case kArc3:
                for (int ref : def.points) add(NODE_ARC, resolve(ref));
                MarkEnds(nodes, 1);
                break;
            case kCircle3:
                for (int ref : def.points) add(NODE_ARC, resolve(ref));
                closed = 1;
                break;
            case kPolygon:
                for (int ref : def.points) add(NODE_CORNER, resolve(ref));
                // Here too the first point is repeated at the end, so a triangle has four nodes.
                // With no resolved points the list stays empty, since CopyOfFirst needs a head.
                if (!nodes.IsEmpty()) nodes.AddTail(CopyOfFirst(nodes));
                closed = 1;
                break;
            case kArcCentre: {
                // Start, the arc's middle in every size, end.
                CGDPPoint* middle = hidden(head);
                CPointList polyline;
                // The middle is searched for on the source's own outline, in unscaled units and
                // with the source's scale, and only the result goes through Place. An outline 300
                // long is walked for 150 from its first point. A size with no outline uses (0, 0).
                for (int i = 0; i < n; ++i) {
                    source.GetPolyline(k, i, polyline);
                    CPoint at(0, 0);
                    if (!polyline.IsEmpty()) {
                        double length = 0.0;
                        PolylineLengthEx(polyline, length);
                        const CPoint first = polyline.GetHead();
                        at = first;
                        PointAtDistanceOnOpen(source.GetScale(), polyline, first.x, first.y, length / 2.0, at);
                    }
                    const CPoint p = Place(at, scale);
                    middle->SetPos(i, p.x, p.y);
                }
                // Only the first and the last reference become nodes; references between them are
                // not used. The order start, middle, end matters because nodes are appended as
                // they come.
                if (!def.points.empty()) add(NODE_CORNER, resolve(def.points.front()));
                add(NODE_ARC, middle);
                if (def.points.size() > 1) add(NODE_CORNER, resolve(def.points.back()));
                break;
            }
            case kCircleCentre: {
                int centreAt = -1, pointAt2 = -1;
                source.GetCircle(k, centreAt, pointAt2);
                CGDPPoint* centre = resolve(centreAt);
                CGDPPoint* on = resolve(pointAt2);
                // Set before the test, so a circle whose centre or rim point is unresolved is
                // still made, closed but without nodes.
                closed = 1;
                if (!centre || !on) break;
                // A quarter and a half turn round the centre.
                CGDPPoint* a = hidden(head);
                CGDPPoint* b = hidden(head);
                for (int i = 0; i < n; ++i) {
                    // Both positions come from converted points and are already in the style's
                    // units, so the scale must not be applied again. With centre (100, 100) and
                    // rim point (150, 120), dx is 50 and dy 20, which puts a at (80, 150) and b at
                    // (50, 80).
                    const CPoint c = centre->GetPos(i);
                    const CPoint p = on->GetPos(i);
                    const double dx = static_cast<double>(p.x) - c.x;
                    const double dy = static_cast<double>(p.y) - c.y;
                    a->SetPos(i, Scaled(c.x - dy), Scaled(c.y + dx));
                    b->SetPos(i, Scaled(c.x - dx), Scaled(c.y - dy));
                }
                // Rim point, quarter turn and half turn go in this order, so the three nodes run
                // round the circle in one direction.
                add(NODE_ARC, on);
                add(NODE_ARC, a);
                add(NODE_ARC, b);
                break;
            }
            default: break;
            }
            line->SetNodes(nodes);
            // The closed mark is set for curves only; a plain line skips the call.
            if (head.kind == CConvertSource::kCurve) line->SetClosed(closed);
        } else if (head.kind == CConvertSource::kText) {
            auto* text = new CGDPText(m_pStyle, ColourOf(head), head.visible);
            CPoint position;
            std::string value;
            LOGFONT font;
            source.GetText(k, position, value, font);
            // The font is a local copy filled by GetText, so scaling it in place leaves the
            // source's text unchanged.
            font.lfHeight = Scaled(font.lfHeight * scale);
            font.lfWidth = Scaled(font.lfWidth * scale);
            text->SetTextAttributes(Place(position, scale), value, font);
            made.push_back(text);
        }
    }
    // Elements join the style only here, in the order made, which keeps the converted points in
    // front and in source order.
    for (CGDPPrimitive* e : made) m_pStyle->AddCtrlPoint(e);
}
