/*
 * Filters contour lists by where their points lie, picks and removes locating marks, and turns the
 * remaining contours into vertices and polylines. The filters edit the caller's list in place,
 * deciding by a vote of the points against a box or a polygon, or by a strict test that one point
 * can fail. A polygon tested many times gets one CPolygonTester, while the mark functions call
 * PointInPolygon directly. The last step spreads the contours over threads and joins their results
 * in index order.
 */
#include "digitize/photo/recognition/ContourSelection.h"

#include "digitize/photo/recognition/PolylineMeasures.h"
#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"

#include <memory>

int IsMostlyInsideBox(const CPointList& p, const CPointList& q) {
    // A contour of 7 points has the limit 3, so 4 points on one side decide it. With 8 points
    // split 4 and 4 neither count passes the limit, and the tie falls through to the last return
    // as inside.
    const int limit = p.GetCount() >= 100 ? 100 : p.GetCount() / 2;
    if (q.GetCount() <= 3) return 1;
    const CRect box = BoundingRectOfPoints(q);
    if (box.Width() < 10 && box.Height() < 10) return 0;
    int inside = 0, outside = 0;
    for (const CPoint& pt : p) {
        if (box.PtInRect(pt))
            ++inside;
        else
            ++outside;
        // Stopping early makes the point order count: of 300 points, the first side to reach 101
        // wins whatever the rest would say.
        if (inside > limit) return 1;
        if (outside > limit) return 0;
    }
    return 1;
}

namespace {

// Eleven points of one kind settle the vote, so a contour of 10 points or fewer never counts as
// inside, and one of 21 or more is settled within its first 21. Points on the outline count as
// others.
int MostlyInside(const CPointList& p, const CPolygonTester& q) {
    int inside = 0, others = 0;
    for (const CPoint& pt : p) {
        if (q.Test(pt) == 1)
            ++inside;
        else
            ++others;
        if (inside > 10) return 1;
        if (others > 10) return 0;
    }
    return 0;
}

}  // namespace

int IsMostlyInsidePolygon(const CPointList& p, const CPointList& q) {
    if (q.GetCount() <= 3) return 0;
    return MostlyInside(p, CPolygonTester(q));
}

int IsWhollyInsidePolygon(const CPointList& p, const CPointList& q) {
    if (q.GetCount() <= 3) return 1;
    const CPolygonTester tester(q);
    for (const CPoint& pt : p)
        if (tester.Test(pt) != 1) return 0;
    return 1;
}

void KeepContoursInFrame(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d,
                         CPointListArray& contours) {
    CPointList frame;
    frame.AddTail(a);
    frame.AddTail(b);
    frame.AddTail(c);
    frame.AddTail(d);
    // Each contour's tester is made once, when first asked for; a removal
    // removes its tester with it.
    std::vector<std::unique_ptr<CPolygonTester>> testers(static_cast<std::size_t>(contours.GetSize()));
    const auto tester = [&](int j) -> const CPolygonTester& {
        std::unique_ptr<CPolygonTester>& t = testers[static_cast<std::size_t>(j)];
        if (!t) t = std::make_unique<CPolygonTester>(contours[j]);
        return *t;
    };
    for (int i = 0; i < contours.GetSize();) {
        bool drop = !IsMostlyInsideBox(contours[i], frame);
        for (int j = 0; !drop && j < contours.GetSize(); ++j)
            if (j != i && contours[j].GetCount() > 3 && MostlyInside(contours[i], tester(j))) drop = true;
        if (drop) {
            // Both lists lose the same index, which keeps testers[k] the tester of contours[k]. i
            // stays put because the next contour has moved into its place.
            contours.RemoveAt(i);
            testers.erase(testers.begin() + i);
        } else {
            ++i;
        }
    }
}

// Only later contours are tested against earlier ones, so the list order decides which of two
// overlapping contours stays.
void RemoveNestedContours(CPointListArray& contours) {
    if (contours.GetSize() < 2) return;
    for (int i = 0; i < contours.GetSize(); ++i)
        for (int j = i + 1; j < contours.GetSize();) {
            if (IsMostlyInsideBox(contours[j], contours[i]))
                contours.RemoveAt(j);
            else
                ++j;
        }
}

void RemoveContoursInside(CPointListArray& contours, const CPointList& polygon) {
    if (polygon.GetCount() <= 3) return;
    const CPolygonTester tester(polygon);
    for (int i = 0; i < contours.GetSize();) {
        bool inside = true;
        // One point on or outside the outline keeps the contour; an empty contour has no such
        // point and is removed.
        for (const CPoint& pt : contours[i])
            if (tester.Test(pt) != 1) {
                inside = false;
                break;
            }
        if (inside)
            contours.RemoveAt(i);
        else
            ++i;
    }
}

void RemoveMarkAt(COPRMarkList& marks, const CPoint& centre) {
    for (auto it = marks.begin(); it != marks.end(); ++it)
        if (it->centre == centre) {
            marks.erase(it);
            return;
        }
}

int IsMarkInsidePolygon(const COPRMark& mark, const CPointList& polygon) {
    // A point on the outline passes here, unlike in IsWhollyInsidePolygon.
    for (const CPoint& p : mark.outline)
        if (PointInPolygon(p, polygon) < 0) return 0;
    return 1;
}

int TakeMarkInPolygon(COPRMarkList& marks, const CPointList& polygon, CPoint& out) {
    // The candidates are copies, so marks can shrink in the loop below without disturbing it or
    // the centre handed to RemoveMarkAt.
    std::vector<COPRMark> candidates;
    for (const COPRMark& m : marks)
        if (PointInPolygon(m.centre, polygon) >= 0) candidates.push_back(m);
    if (candidates.empty()) return 0;
    if (candidates.size() == 1) {
        out = ExtentCentre(candidates.front().outline);
        RemoveMarkAt(marks, candidates.front().centre);
        return 1;
    }
    int found = 0;
    int best = 0;
    // With outlines of 40 and 60 points wholly inside and one of 90 crossing the edge, the 60
    // gives the centre, the 40 and 60 leave marks and the 90 stays. If every candidate crosses,
    // nothing is removed and out is not written.
    for (const COPRMark& m : candidates) {
        if (!IsMarkInsidePolygon(m, polygon)) continue;
        if (m.outline.GetCount() > best) {
            best = m.outline.GetCount();
            out = ExtentCentre(m.outline);
            found = 1;
        }
        RemoveMarkAt(marks, m.centre);
    }
    return found;
}

void OffsetMarksOutwards(CPointList& centres, int nAB, int nBC, int margin) {
    // The centres must run round the frame from its top left corner. With nAB 3 and nBC 2 there
    // are 10: 0 to 3 move up, 4 right, 5 to 8 down and 9 left, and the corners 0, 3, 5 and 8 also
    // move sideways.
    if (static_cast<long long>(centres.GetCount()) != 2LL * (nAB + nBC)) return;
    int k = 0;
    for (POSITION pos = centres.GetHeadPosition(); pos; ++k) {
        CPoint& p = centres.GetNext(pos);
        if (k <= nAB) {
            p.y -= margin;
            if (k == 0) p.x -= margin;
            if (k == nAB) p.x += margin;
        } else if (k < nAB + nBC) {
            p.x += margin;
        } else if (k <= 2 * nAB + nBC) {
            p.y += margin;
            if (k == nAB + nBC) p.x += margin;
            if (k == 2 * nAB + nBC) p.x -= margin;
        } else {
            p.x -= margin;
        }
    }
}

void VectoriseContoursCamera(CPointListArray& contours, const COPRVectoriseSettings& settings,
                             COPRVertexListArray& outlineVertices, CPointListArray& outlines,
                             COPRVertexListArray& lineVertices, CPointListArray& lines, int threads,
                             const COPRProgress& progress, int from, int to) {
    outlineVertices.RemoveAll();
    outlines.RemoveAll();
    const int n = contours.GetSize();
    if (n <= 0) return;
    std::vector<COPRVectorised> results(static_cast<std::size_t>(n));
    // Each call writes only results[i] and contours[i], so no two calls share a slot; the results
    // are read after the last one.
    VectoriseEachContour(n, threads, progress, from, to, [&](std::size_t i) {
        CPointList contour = contours[static_cast<int>(i)];
        int closed = 0;
        // Whether the ends meet is read before thinning and loop cutting can alter the contour;
        // for a pattern drawing closed stays 0.
        if (!settings.patternDrawing && !contour.IsEmpty()) {
            const CPoint f = contour.GetHead(), l = contour.GetTail();
            closed = std::abs(static_cast<long long>(f.x) - l.x) < 6 && std::abs(static_cast<long long>(f.y) - l.y) < 6;
        }
        if (contour.GetCount() > 1000) DecimatePolyline(contour, 1);
        RemoveSelfLoops(contour, closed);
        COPRVectorised& r = results[i];
        if (contour.GetCount() > 20) {
            VectoriseOutline(contour, r.vertices, settings);
            if (settings.patternDrawing) {
                if (r.vertices.GetCount() > 3) {
                    BuildPolyline(r.vertices, 1, r.polyline);
                    r.kept = true;
                }
            } else if (r.vertices.GetCount() > 2) {
                if (closed) r.vertices.AddTail(r.vertices.GetHead());
                BuildPolyline(r.vertices, 0, r.polyline);
                r.kept = true;
            }
        }
        contours[static_cast<int>(i)] = std::move(contour);
    });
    AppendVectorised(results, settings.patternDrawing, outlineVertices, outlines, lineVertices, lines);
}
