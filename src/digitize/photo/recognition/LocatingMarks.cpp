/*
 * Picks the marks of a rectangular frame out of the traced contours, orders them around it, sets
 * the frame's corners and scale, and then gets rid of the marks. FindLocatingMarks traces
 * run.mask, drops oversized contours and hands over to AssignLocatingMarks, which walks from mark
 * to mark or checks the user's points. SeparateMarkContours starts from contours already traced
 * and sorts out the marks by cells. Both paths read frameSettings and contours from the run and
 * fill its frame. Centres leave their list as they are picked, so the order of the picks matters.
 */
#include "digitize/photo/recognition/LocatingMarks.h"

#include "digitize/photo/recognition/ContourTracing.h"
#include "geometry/Distances.h"
#include "geometry/RectMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Each corner belongs to two sides but is counted once: with nAB 4 and nBC 3, 5 marks on the top
// and bottom and 4 on the left and right make 18 - 4 = 14, which is 2 x (4 + 3).
int ExpectedMarks(const COPRFrameSettings& s) { return 2 * (s.nAB + s.nBC); }

// A user's corner is confirmed by a mark centre closer than this.
constexpr int kConfirmingDistance = 11;

// The centre nearest to p, removed from the list; false for none.
bool TakeNearest(CPointList& centres, const CPoint& p, CPoint& out, int& dist) {
    if (centres.IsEmpty()) return false;
    out = NearestPointInList(p.x, p.y, centres, dist);
    POSITION pos = centres.Find(out);
    if (pos) centres.RemoveAt(pos);
    return true;
}

void RemovePoint(CPointList& list, const CPoint& p) {
    POSITION pos = list.Find(p);
    if (pos) list.RemoveAt(pos);
}

CPointList Quad(LONG l, LONG t, LONG r, LONG b) {
    CPointList q;
    q.AddTail(CPoint(l, t));
    q.AddTail(CPoint(r, t));
    q.AddTail(CPoint(r, b));
    q.AddTail(CPoint(l, b));
    return q;
}

// Side 0 top, 1 right, 2 bottom, 3 left: the signed step from last to s
// along the side, and whether y lies between them.
long long AxisStep(int side, const CPoint& last, const CPoint& s) {
    // The step is positive when s lies further along the walk, which goes right, down, left and up
    // on sides 0 to 3: on side 2, from x 300 to x 200 is +100.
    switch (side) {
    case 0: return static_cast<long long>(s.x) - last.x;
    case 1: return static_cast<long long>(s.y) - last.y;
    case 2: return static_cast<long long>(last.x) - s.x;
    default: return static_cast<long long>(last.y) - s.y;
    }
}
bool LiesBefore(int side, const CPoint& y, const CPoint& s) {
    switch (side) {
    case 0: return y.x < s.x;
    case 1: return y.y < s.y;
    case 2: return y.x > s.x;
    default: return y.y > s.y;
    }
}

// A mark between the corners printed as several contours: the centres near
// the one just appended merge into their mean while there are more centres
// than marks.
void MergeSplitMark(CPointList& marks, CPointList& centres, int side, int& count, int expected) {
    if (marks.GetCount() < 2) return;
    const CPoint s = marks.GetTail();
    POSITION before = marks.GetTailPosition();
    marks.GetPrev(before);
    const CPoint last = marks.GetAt(before);
    const long long d = AxisStep(side, last, s);
    // From x 100 to x 190 on the top side d is 90: a centre 25 pixels past s is within near (30)
    // and merges, one 90 past it stops the loop. A step of zero or less makes far zero or
    // negative, so nothing merges.
    const long long near = d / 3, far = 3 * d;
    CPointList group;
    // count runs on through the whole walk by reference. Each merge uses up one surplus centre;
    // with no surplus left, the remaining centres are needed as marks of their own.
    while (count > expected && !centres.IsEmpty()) {
        int e = 0;
        const CPoint y = NearestPointInList(s.x, s.y, centres, e);
        if (e >= far) break;
        const long long along = (side == 0 || side == 2) ? std::llabs(static_cast<long long>(y.x) - s.x)
                                                          : std::llabs(static_cast<long long>(y.y) - s.y);
        if (!LiesBefore(side, y, s) && along >= near) break;
        RemovePoint(centres, y);
        group.AddTail(y);
        --count;
    }
    if (group.IsEmpty()) return;
    // The mean takes the place of s at the tail, so the next pick is measured from the middle of
    // the whole mark.
    marks.RemoveTail();
    group.AddTail(s);
    marks.AddTail(MeanPoint(group));
}

}  // namespace

// The band counts only for the first mark; later picks start from the last mark alone, and side
// matters only along the top.
int PickMarkInBand(CPointList& centres, const CRect& band, int side, CPoint& mark, const CPointList& marksSoFar) {
    if (centres.IsEmpty()) return 0;
    int dist = 0;
    CPoint choice;
    if (!marksSoFar.IsEmpty()) {
        const CPoint l = marksSoFar.GetTail();
        const CPoint y1 = NearestPointInList(l.x, l.y, centres, dist);
        CPointList others = centres;
        RemovePoint(others, y1);
        const bool hasY2 = !others.IsEmpty();
        const CPoint y2 = hasY2 ? NearestPointInList(l.x, l.y, others, dist) : y1;
        const auto sideways = [&](const CPoint& y) {
            return std::llabs(static_cast<long long>(y.y) - l.y) < std::llabs(static_cast<long long>(y.x) - l.x);
        };
        choice = y1;
        // At the top left corner the first mark down the left side can be nearer than the next one
        // along the top. From (100, 100) with centres at (100, 180) and (200, 100), the nearest is
        // not sideways and the second is, so the second is taken.
        if (side == 0 && !sideways(y1) && hasY2 && sideways(y2)) choice = y2;
    } else {
        const CPointList corners = Quad(band.left, band.top, band.right, band.bottom);
        const CPoint rightMid(band.right, static_cast<LONG>((static_cast<long long>(band.top) + band.bottom) / 2));
        const CPoint bottomMid(static_cast<LONG>((static_cast<long long>(band.left) + band.right) / 2), band.bottom);
        const CPoint centre = BoundingRectOfPoints(corners).CenterPoint();
        CPoint ys = NearestPointInList(rightMid.x, rightMid.y, centres, dist);
        CPoint yp = NearestPointInList(bottomMid.x, bottomMid.y, centres, dist);
        const CPoint yc = NearestPointInList(centre.x, centre.y, centres, dist);
        // Of the two candidates the one further right gives way to the centre nearest the band's
        // middle if that lies further left. With ys (120, 20), yp (20, 90) and yc (20, 20), ys
        // becomes (20, 20).
        if (yc != ys) {
            if (yp.x < ys.x && yc.x < ys.x)
                ys = yc;
            else if (ys.x < yp.x && yc.x < yp.x)
                yp = yc;
        }
        // Candidates mostly one above the other yield the upper, otherwise the left one. In the
        // example above they now differ by 70 down and 0 across, so (20, 20) is taken.
        if (std::llabs(static_cast<long long>(ys.y) - yp.y) >= std::llabs(static_cast<long long>(ys.x) - yp.x))
            choice = yp.y < ys.y ? yp : ys;
        else
            choice = yp.x < ys.x ? yp : ys;
    }
    mark = choice;
    RemovePoint(centres, choice);
    return 1;
}

int AssignMarksAlongFrame(COPRRecognition& run, CPointList& centres) {
    const COPRFrameSettings& fs = run.frameSettings;
    const int k = centres.GetCount();
    const int expected = ExpectedMarks(fs);
    if (k <= 4) return 0;
    COPRFrame& f = run.frame;
    f.marks.RemoveAll();
    const int nAB = fs.nAB + 1, nBC = fs.nBC + 1;
    CRect box = BoundingRectOfPoints(centres);
    // Growing the box by the divisors keeps u and v at 2 or more even when the centres lie on one
    // line.
    box.InflateRect(nAB, nBC);
    const LONG u = box.Width() / nAB, v = box.Height() / nBC;
    const CRect band(box.left, box.top, box.left + u, box.top + v);
    int count = k;
    CPoint a, b, c, d, s;
    for (int w = 0; w < nAB; ++w) {
        if (!PickMarkInBand(centres, band, 0, s, f.marks)) return 0;
        if (w == 0) a = s;
        if (w == nAB - 1) b = s;
        f.marks.AddTail(s);
        if (w > 0 && w < nAB - 1) MergeSplitMark(f.marks, centres, 0, count, expected);
    }
    // B is already in the list and C opens the bottom row, so only the marks between them are
    // picked here; the left side likewise leaves out D and A.
    for (int w = 1; w <= nBC - 2; ++w) {
        if (!PickMarkInBand(centres, band, 1, s, f.marks)) return 0;
        f.marks.AddTail(s);
        MergeSplitMark(f.marks, centres, 1, count, expected);
    }
    for (int w = nAB - 1; w >= 0; --w) {
        if (!PickMarkInBand(centres, band, 2, s, f.marks)) return 0;
        if (w == nAB - 1) c = s;
        if (w == 0) d = s;
        f.marks.AddTail(s);
        if (w > 0 && w < nAB - 1) MergeSplitMark(f.marks, centres, 2, count, expected);
    }
    for (int w = nBC - 2; w >= 1; --w) {
        if (!PickMarkInBand(centres, band, 3, s, f.marks)) return 0;
        f.marks.AddTail(s);
        MergeSplitMark(f.marks, centres, 3, count, expected);
    }
    // Centres left over do not fail the walk. With nBC 0 in the settings the loops add two full
    // rows, 8 marks for nAB 3, where 6 are expected.
    if (f.marks.GetCount() != expected) return 0;
    f.a = a, f.b = b, f.c = c, f.d = d;
    FramePixelsPerMM(f, fs, f.pixelsPerMMX, f.pixelsPerMMY);
    return 1;
}

void SnapPointsToMarks(COPRFrameSettings& fs, const CPointList& centres) {
    const int cols = fs.nAB + 1, rows = fs.nBC + 1;
    if (centres.IsEmpty() || static_cast<long long>(fs.points.GetCount()) != static_cast<long long>(cols) * rows) return;
    int k = 0;
    for (POSITION pos = fs.points.GetHeadPosition(); pos; ++k) {
        CPoint& p = fs.points.GetNext(pos);
        // The points lie row by row: with 4 columns and more than 2 rows, index 4 is row 1, column
        // 0, on the left side, and index 5 is an inner point.
        const int row = k / cols, col = k % cols;
        if (row != 0 && row != rows - 1 && col != 0 && col != cols - 1) continue;
        int dist = 0;
        const CPoint centre = NearestPointInList(p.x, p.y, centres, dist);
        if (dist < kConfirmingDistance) p = centre;
    }
}

int CheckMarksAgainstPoints(COPRRecognition& run, CPointList& centres) {
    COPRFrameSettings& fs = run.frameSettings;
    if (static_cast<long long>(fs.points.GetCount()) != static_cast<long long>(fs.nAB + 1) * (fs.nBC + 1)) return 2;
    // The snapping comes first because the frame is then built from the points: its corners are
    // the snapped ones, not the clicks.
    SnapPointsToMarks(fs, centres);
    COPRFrame& f = run.frame;
    SetFrameFromPoints(f, fs.points, fs.nAB, fs.nBC);
    CPoint found;
    int dist = 0;
    for (const CPoint& corner : {f.a, f.b, f.c}) {
        // The distance must be below 11: 10 confirms a corner, 11 does not. A, B and C use up
        // their centres, so one mark cannot confirm two of them and D needs a fourth.
        if (!TakeNearest(centres, corner, found, dist) || dist >= kConfirmingDistance) return 1;
    }
    if (centres.IsEmpty()) return 1;
    NearestPointInList(f.d.x, f.d.y, centres, dist);
    if (dist >= kConfirmingDistance) return 1;
    FramePixelsPerMM(f, fs, f.pixelsPerMMX, f.pixelsPerMMY);
    return 0;
}

void PaintOutMarks(COPRRecognition& run) {
    COPRImage& pic = run.picture;
    if (pic.IsEmpty()) return;
    // What this call leaves in contours is what gets painted over, so it must run before the loop.
    RemoveContoursInside(run.contours, run.frame.marks);
    const int w = pic.GetWidth(), h = pic.GetHeight();
    for (int i = 0; i < run.contours.GetSize(); ++i) {
        const CRect r = BoundingRectOfPoints(run.contours[i]);
        // The box grows by 20 pixels on each side: 50 to 62 becomes 30 to 82. Close to the left or
        // top edge the whole 40 goes to the other side: 15 to 27 becomes 15 to 67.
        const long long left = r.left - 20 < 1 ? r.left : r.left - 20;
        const long long top = r.top - 20 < 1 ? r.top : r.top - 20;
        const long long right = left + r.Width() + 40LL, bottom = top + r.Height() + 40LL;
        const int x0 = static_cast<int>(std::max<long long>(left, 0)), x1 = static_cast<int>(std::min<long long>(right, w));
        const int y0 = static_cast<int>(std::max<long long>(top, 0)), y1 = static_cast<int>(std::min<long long>(bottom, h));
        const int sx = static_cast<int>(std::clamp<long long>(left - 3, 0, w - 1));
        for (int y = y0; y < y1; ++y) {
            // Each row takes the colour of its own pixel left of the box, so shading down the
            // picture carries on. It is read before the row is painted, because at the picture's
            // left edge sx lies inside the box.
            const COLORREF fill = pic.GetPixel(sx, y);
            for (int x = x0; x < x1; ++x) pic.SetPixel(x, y, fill);
        }
    }
}

int AssignLocatingMarks(COPRRecognition& run) {
    CPointList centres;
    ContourCentres(run.contours, centres);
    // The two calls report success the other way round: CheckMarksAgainstPoints gives 0 when
    // confirmed, AssignMarksAlongFrame gives 1.
    const int ok = run.frameSettings.useLocatingPoints ? CheckMarksAgainstPoints(run, centres) == 0
                                                       : AssignMarksAlongFrame(run, centres);
    if (ok) PaintOutMarks(run);
    return ok;
}

namespace {

// For 3000 x 2000 pixels, nAB 5 and nBC 4, the cells are 500 x 400 and the limit is 200. The
// divisors are held at 1 or more so that none is zero.
long long LargestMark(int width, int height, const COPRFrameSettings& fs) {
    return std::min(width / std::max(1, fs.nAB + 1), height / std::max(1, fs.nBC + 1)) / 2;
}

// The smallest disc whose border, kept and traced as a picture's marks are,
// holds enough points.
int LeastTracedDisc(std::size_t leastPoints) {
    constexpr int kMargin = 10, kLargest = 64;  // the borders kept lie 7 cells inside the mask
    for (int d = 1; d < kLargest; ++d) {
        COPRMask mask;
        const int side = d + 2 * kMargin;
        mask.Allocate(side, side);
        const double centre = side / 2.0, r = d / 2.0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= r) mask.Set(x, y, 1);
        KeepRegionBorders(mask, 1);
        CPointListArray contours;
        TraceContoursCamera(mask, contours, leastPoints);
        // The first size that leaves exactly one contour is the answer. If no size up to 63 does,
        // kLargest is returned.
        if (contours.GetSize() == 1) return d;
    }
    return kLargest;
}

}  // namespace

COPRMarkSizes LocatingMarkSizes(int width, int height, const COPRFrameSettings& settings) {
    // The tracer asks one of two numbers of points: each disc found once.
    static const int least10 = LeastTracedDisc(10), least20 = LeastTracedDisc(20);
    COPRMarkSizes sizes;
    sizes.least = CameraContourLeastPoints(width, height) <= 10 ? least10 : least20;
    sizes.most = static_cast<int>(LargestMark(width, height, settings));
    return sizes;
}

void DropContoursLargerThanMarks(COPRRecognition& run) {
    const long long limit = LargestMark(run.picture.GetWidth(), run.picture.GetHeight(), run.frameSettings);
    // Backwards, since removing an entry shifts those after it.
    for (int i = run.contours.GetSize() - 1; i >= 0; --i) {
        const CRect box = BoundingRectOfPoints(run.contours[i]);
        if (box.Width() > limit || box.Height() > limit) run.contours.RemoveAt(i);
    }
}

int FindLocatingMarks(COPRRecognition& run) {
    KeepRegionBorders(run.mask, run.threads);
    TraceContoursCamera(run.mask, run.contours);
    // This comes before the count below, or large dark pieces could make up for missing marks.
    DropContoursLargerThanMarks(run);
    const int need = run.frameSettings.useLocatingPoints ? 4 : ExpectedMarks(run.frameSettings);
    if (run.contours.GetSize() < need) return 0;
    return AssignLocatingMarks(run);
}

int FindCornerMarks(const COPRRecognition& run, COPRMarkList& marks, CPoint& a, CPoint& b, CPoint& c, CPoint& d) {
    const COPRFrameSettings& fs = run.frameSettings;
    const int nAB = fs.nAB + 1, nBC = fs.nBC + 1;
    // The cells span the user's points plus 30 pixels all round, not the picture: x from 100 to
    // 700 with 4 columns gives 70 to 730, cells of 165, and A is looked for between 70 and 235.
    CRect box = BoundingRectOfPoints(fs.points);
    box.InflateRect(30, 30);
    const LONG l = box.left, t = box.top, w = box.Width(), h = box.Height();
    const LONG cw = w / nAB, ch = h / nBC;
    const LONG bl = l + cw * (nAB - 1), br = l + cw * nAB;
    int found = 0;
    found += TakeMarkInPolygon(marks, Quad(l, t, l + cw, t + ch), a);
    found += TakeMarkInPolygon(marks, Quad(bl, t, br, t + ch), b);
    found += TakeMarkInPolygon(marks, Quad(bl, t + h - ch, br, t + h), c);
    found += TakeMarkInPolygon(marks, Quad(l, t + h - ch, l + cw, t + h), d);
    return found == 4 ? 1 : 0;
}

int CheckCornerMarks(COPRRecognition& run, COPRMarkList& marks) {
    COPRFrameSettings& fs = run.frameSettings;
    if (static_cast<long long>(fs.points.GetCount()) != static_cast<long long>(fs.nAB + 1) * (fs.nBC + 1)) return 2;
    CPointList centres;
    for (const COPRMark& m : marks) centres.AddTail(m.centre);
    SnapPointsToMarks(fs, centres);
    COPRFrame& f = run.frame;
    SetFrameFromPoints(f, fs.points, fs.nAB, fs.nBC);
    CPoint a, b, c, d;
    if (!FindCornerMarks(run, marks, a, b, c, d)) return 1;
    // Each axis is tested on its own, so a mark 10 pixels off both ways passes, although it is 14
    // away in a straight line.
    const auto close = [](const CPoint& p, const CPoint& q) {
        return std::llabs(static_cast<long long>(p.x) - q.x) < 11 && std::llabs(static_cast<long long>(p.y) - q.y) < 11;
    };
    if (!close(a, f.a) || !close(b, f.b) || !close(c, f.c) || !close(d, f.d)) return 1;
    FramePixelsPerMM(f, fs, f.pixelsPerMMX, f.pixelsPerMMY);
    return 0;
}

int AssignMarksByCells(COPRRecognition& run, COPRMarkList& marks, int width, int height) {
    const COPRFrameSettings& fs = run.frameSettings;
    const int nAB = fs.nAB + 1, nBC = fs.nBC + 1;
    // Here the cells divide the whole picture, and an empty one adds no mark, which is noticed
    // only by the count after the walk.
    const LONG cw = width / nAB, ch = height / nBC;
    COPRFrame& f = run.frame;
    f.marks.RemoveAll();
    const auto cell = [&](int col, int row) {
        CPoint p;
        if (TakeMarkInPolygon(marks, Quad(col * cw, row * ch, (col + 1) * cw, (row + 1) * ch), p)) f.marks.AddTail(p);
    };
    for (int col = 0; col < nAB; ++col) cell(col, 0);
    for (int row = 1; row < nBC - 1; ++row) cell(nAB - 1, row);
    for (int col = nAB - 1; col >= 0; --col) cell(col, nBC - 1);
    for (int row = nBC - 2; row >= 1; --row) cell(0, row);
    if (f.marks.GetCount() != ExpectedMarks(fs)) return 0;
    const std::vector<CPoint> m = ListToVector(f.marks);
    // The corners are read off by position in the walk, which is why the count is tested first.
    // With the local nAB 4 and nBC 3, the ten marks have A at 0, B at 3, C at 5 and D at 8.
    f.a = m[0];
    f.b = m[static_cast<std::size_t>(nAB - 1)];
    f.c = m[static_cast<std::size_t>(nAB - 1 + nBC - 1)];
    f.d = m[static_cast<std::size_t>(2 * (nAB - 1) + nBC - 1)];
    FramePixelsPerMM(f, fs, f.pixelsPerMMX, f.pixelsPerMMY);
    f.source.RemoveAll();
    return BuildSourceMesh(f, fs.nAB, fs.nBC) ? 1 : 0;
}

int SeparateMarkContours(COPRRecognition& run) {
    COPRMarkList marks;
    for (int i = 0; i < run.contours.GetSize(); ++i) marks.push_back({MeanPoint(run.contours[i]), run.contours[i]});
    const int ok = run.frameSettings.useLocatingPoints
                       ? CheckCornerMarks(run, marks) == 0
                       : AssignMarksByCells(run, marks, run.picture.GetWidth(), run.picture.GetHeight());
    if (!ok) return 0;
    // With the user's points only the corner marks were taken; the marks
    // along the sides are as much the frame's and go too (else they stay
    // as contours on the frame's edge and come out as small pieces).
    if (run.frameSettings.useLocatingPoints)
        for (const CPoint& p : run.frame.marks)
            marks.erase(std::remove_if(marks.begin(), marks.end(),
                                       [&](const COPRMark& m) {
                                           CRect box = BoundingRectOfPoints(m.outline);
                                           box.InflateRect(11, 11);
                                           return box.PtInRect(p);
                                       }),
                        marks.end());
    run.contours.RemoveAll();
    for (COPRMark& m : marks) run.contours.Add(std::move(m.outline));
    BuildTargetMesh(run.frame, run.frameSettings.nAB, run.frameSettings.nBC);
    KeepContoursInFrame(run.frame.a, run.frame.b, run.frame.c, run.frame.d, run.contours);
    return 1;
}
