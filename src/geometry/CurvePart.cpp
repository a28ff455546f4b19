/*
 * Cuts the stretch between two points out of a curve's polyline and turns such a stretch into
 * typed outline vertices. CurvePartOf picks the cut by sub-kind and by how the points stand to a
 * ring's joining element; CurvePartOutline then tags the points and, for smooth sub-kinds, has
 * them fitted to key points. Neither keeps state between calls.
 */
#include "geometry/CurvePart.h"

#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "geometry/Splines.h"

#include <algorithm>

void CurvePartOf(int subKind, const CPointList& poly, CPoint a, CPoint b, int scale, const CCurvePartEnds& ends,
                 CPointList& out) {
    if (subKind < 1 || subKind > 8) return;
    if (subKind % 2 == 0) {
        // No straight fallback for a closed curve.
        ExtractClosedPartForward(scale, poly, a.x, a.y, b.x, b.y, out);
        return;
    }
    // Both ends are the joining element, so their places cannot tell the whole ring from an empty
    // part; the polyline is taken whole.
    if (ends.ring && ends.startIsFirst && ends.endIsFirst) {
        out = poly;
        return;
    }
    // The joining element lies at both ends of the polyline, so the cut runs from or to that end
    // instead of searching for an ambiguous place.
    if (ends.ring && ends.startIsFirst) PolylineStartToPoint(scale, poly, b.x, b.y, out);
    else if (ends.ring && ends.endIsFirst) PolylinePointToEnd(scale, poly, a.x, a.y, out);
    else ExtractOpenPart(scale, poly, a.x, a.y, b.x, b.y, out);
    if (out.IsEmpty()) {
        out.AddTail(a);
        out.AddTail(b);
        return;
    }
    // The cut's ends may be only near a and b; the given points replace them.
    out.GetHead() = a;
    out.GetTail() = b;
}

void CurvePartOutline(CPointList part, int k, bool sameEnds, const std::vector<CPoint>& controls, CPoint a, CPoint b,
                      int scale, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    const bool fitted = k == 1 || k == 2 || k == 3 || k == 4 || k == 7 || k == 8;
    // The count is taken before the repeated end point goes, so A, B, A still counts as closed.
    bool closed = (k == 2 || k == 4 || k == 8 || k == 6) && sameEnds && part.GetCount() > 2;
    if (closed && part.GetHead() == part.GetTail()) part.RemoveTail();
    if (!fitted) {
        if (!closed && part.GetCount() == 1) part.AddTail(CPoint(part.GetHead()));
        typeCode = closed ? 8 : 9;
        std::int32_t n = 0;
        const auto count = static_cast<std::int32_t>(part.GetCount());
        for (const CPoint& p : part) {
            // Four points get the tags 0, 2, 2, 0.
            out.AddTail(COutlineVertex(p.x, p.y, n == 0 || n == count - 1 ? 0 : 2));
            ++n;
        }
        return;
    }
    // An open part without extent is emptied here so that the fallback below builds the segment
    // a-b.
    if (!closed && (part.GetCount() == 1 || (part.GetCount() == 2 && part.GetHead() == part.GetTail())))
        part.RemoveAll();
    std::vector<COutlineVertex> w;
    for (const CPoint& p : part) w.emplace_back(p.x, p.y, 100);
    for (const CPoint& at : controls) {
        // Only the first vertex exactly at the control's place is tagged; a control off the part
        // is ignored.
        const auto hit = std::find_if(w.begin(), w.end(), [&at](const COutlineVertex& v) { return v.Point() == at; });
        if (hit != w.end()) hit->tag = 1;
    }
    // The end tags come after the control tags and override them.
    if (w.size() > 1) {
        if (closed) {
            w.front().tag = 3;
        } else {
            w.front().tag = 0;
            w.back().tag = 0;
        }
    } else {
        w = {COutlineVertex(a.x, a.y, 0), COutlineVertex(b.x, b.y, 0)};
        closed = false;
    }
    CVertexList in;
    for (const COutlineVertex& v : w) in.AddTail(v);
    const double tolerance = scale / 10.0;
    if (closed) {
        FitClosedCurveKeyPoints(scale, in, tolerance, out);
        typeCode = 8;
    } else {
        FitCurveKeyPoints(scale, in, tolerance, out);
        typeCode = 9;
    }
}
