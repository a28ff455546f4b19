/*
 * Takes one recognition run from its picture to vertex lists and lines, with every stage reading
 * and writing the same COPRRecognition. RunRecognitionChain chooses the chain by device and bit
 * depth; each chain builds a mask, traces contours from it and vectorises them. The camera chains
 * must also find the locating frame, the colour one before its edge mask and the indexed one among
 * the traced contours. Stop requests are looked at between stages, and a stopped chain returns 0
 * with whatever it has built so far left in the run.
 */
#include "digitize/photo/recognition/Recognition.h"

#include "digitize/photo/recognition/ContourSelection.h"
#include "digitize/photo/recognition/ContourTracing.h"
#include "digitize/photo/recognition/LocatingMarks.h"
#include "geometry/Offsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// The common second half of both scanner chains, which expects run.mask to be filled already. An
// empty set of contours counts as failure here, whereas RecognisePhotoColour reports success for
// it.
int TraceAndVectorise(COPRRecognition& run) {
    if (run.Stopped()) return 0;
    if (run.settings.patternDrawing)
        TraceClosedContours(run.mask, run.contours);
    else
        TraceOpenLines(run.mask, run.contours);
    run.Progress(70);
    if (run.contours.IsEmpty() || run.Stopped()) return 0;
    return VectoriseScanContours(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                                 run.lines, run.progress, 70, 100, run.threads);
}

// A clicked colour this close to the ground measured inside the frame (in
// every channel) was clicked on that ground.
constexpr int kGroundClickAgrees = 35;

}  // namespace

bool IsGreyPicture(const COPRImage& picture) {
    if (picture.IsEmpty() || picture.GetBitCount() != 8) return false;
    COPRRgbQuad table[256];
    picture.GetColorTable(0, 256, table);
    return std::all_of(std::begin(table), std::end(table),
                       [](const COPRRgbQuad& q) { return q.red == q.green && q.green == q.blue; });
}

bool HoldsFilledRegions(const COPRImage& picture, COLORREF ground) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    if (w < 3 || h < 3) return false;
    const auto differs = [&](int x, int y) {
        const COLORREF c = picture.GetPixel(x, y);
        // All three channels must differ, so against a white ground a pure red cell is not
        // counted: its red channel is equal.
        return std::abs(GetRValue(c) - GetRValue(ground)) > 50 && std::abs(GetGValue(c) - GetGValue(ground)) > 50 &&
               std::abs(GetBValue(c) - GetBValue(ground)) > 50;
    };
    // Three rolling rows let each pixel be read just once while its upper and lower neighbours are
    // still at hand.
    std::vector<unsigned char> above(static_cast<std::size_t>(w)), row(static_cast<std::size_t>(w)),
        below(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = differs(x, 0);
    long long set = 0, border = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) below[static_cast<std::size_t>(x)] = y + 1 < h && differs(x, y + 1);
        for (int x = 0; x < w; ++x) {
            const std::size_t k = static_cast<std::size_t>(x);
            if (!row[k]) continue;
            ++set;
            // A cell on the picture's own edge counts as border, which also keeps the k - 1 and k
            // + 1 reads inside the row.
            const bool inner =
                y > 0 && y + 1 < h && x > 0 && x + 1 < w && above[k] && below[k] && row[k - 1] && row[k + 1];
            if (!inner) ++border;
        }
        // After the two swaps, above holds the row just done and row the one read ahead; below
        // holds stale cells that the next pass overwrites.
        above.swap(row);
        row.swap(below);
    }
    // A drawn line of w pixels has about 2 / w of its cells on a border.
    return set > 0 && 8 * border < set;
}

COPRImage TrueColourCopy(const COPRImage& picture) {
    COPRImage out;
    out.Create(picture.GetWidth(), picture.GetHeight(), 24);
    // A picture that could not be created is returned empty, before any pixel is written.
    if (out.IsEmpty()) return out;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) out.SetPixel(x, y, picture.GetPixel(x, y));
    return out;
}

COLORREF GroundInsideFrame(const COPRImage& picture, const CPointList& marks, COLORREF clicked) {
    const std::vector<CPoint> m = ListToVector(marks);
    if (m.size() < 4 || picture.IsEmpty()) return clicked;
    double cx = 0, cy = 0;
    for (const CPoint& p : m) cx += p.x, cy += p.y;
    cx /= static_cast<double>(m.size());
    cy /= static_cast<double>(m.size());
    double spacing = 1e300;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const CPoint& a = m[i];
        // The modulo closes the ring, so the marks have to come in order round the frame; out of
        // order, the sides would cut across its inside.
        const CPoint& b = m[(i + 1) % m.size()];
        spacing = std::min(spacing, std::hypot(double(b.x - a.x), double(b.y - a.y)));
    }
    // One inset serves twice: it keeps samples away from the marks at both ends of a side, and it
    // is the distance they are moved inwards. Four marks 40 pixels apart in a square give an inset
    // of 5 and samples at 5, 13, 21 and 29 on each side, 16 in all, just enough for the test
    // below.
    const double inset = spacing / 8;
    std::array<std::vector<int>, 3> levels;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const CPoint& a = m[i];
        const CPoint& b = m[(i + 1) % m.size()];
        const double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
        if (len <= 0) continue;
        for (double t = inset; t <= len - inset; t += 8) {
            const double px = a.x + (b.x - a.x) * t / len, py = a.y + (b.y - a.y) * t / len;
            const double dx = cx - px, dy = cy - py, d = std::hypot(dx, dy);
            // Nearer the centre than the inset, the step inwards would pass beyond it, and at d =
            // 0 the division would have no direction.
            if (d <= inset) continue;
            const int x = static_cast<int>(px + dx / d * inset), y = static_cast<int>(py + dy / d * inset);
            if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight()) continue;
            const COLORREF c = picture.GetPixel(x, y);
            levels[0].push_back(GetRValue(c));
            levels[1].push_back(GetGValue(c));
            levels[2].push_back(GetBValue(c));
        }
    }
    if (levels[0].size() < 16) return clicked;
    int median[3];
    for (int k = 0; k < 3; ++k) {
        std::vector<int>& v = levels[static_cast<std::size_t>(k)];
        // Only the middle element needs its place, so no full sort is done. Each channel is taken
        // by itself, so the three medians together may be a colour that no sample has.
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        median[k] = v[v.size() / 2];
    }
    // A click on the ground inside the frame, or on ground like it, is the
    // ground where the user points: it stays.
    const int off = std::max({std::abs(GetRValue(clicked) - median[0]), std::abs(GetGValue(clicked) - median[1]),
                              std::abs(GetBValue(clicked) - median[2])});
    return off < kGroundClickAgrees ? clicked : RGB(median[0], median[1], median[2]);
}

int RecogniseScanColour(COPRRecognition& run) {
    BuildColourEdgeMask(run.picture, run.ground, nullptr, run.mask, run.threads);
    run.Progress(50);
    return TraceAndVectorise(run);
}

int RecogniseScanIndexed(COPRRecognition& run) {
    BuildBackgroundMask(run.picture, run.ground, run.mask, run.progress, 10, 50, run.threads);
    run.Progress(50);
    return TraceAndVectorise(run);
}

int LocateGridColour(COPRRecognition& run, int from, int to) {
    // The progress span is cut into quarters: from 10 to 40 it reports 17 after the dark mask, 32
    // after the marks and 40 at the end.
    const double q = (to - from) / 4.0;
    BuildDarkMask(run.picture, run.mask, run.threads);
    run.Progress(static_cast<int>(from + q));
    if (run.Stopped() || !FindLocatingMarks(run)) return 0;
    // Set before the meshes are built, so a failure of BuildSourceMesh still leaves the marks
    // reported as found.
    run.marksFound = true;
    run.Progress(static_cast<int>(from + 3 * q));
    // The user's points give the source cells themselves; marks found give
    // them by interpolation, and a frame side without extent has nothing to
    // interpolate along: no straightening can be made from it.
    run.frame.target.RemoveAll();
    if (!run.frameSettings.useLocatingPoints) {
        run.frame.source.RemoveAll();
        if (!BuildSourceMesh(run.frame, run.frameSettings.nAB, run.frameSettings.nBC)) return 0;
    }
    BuildTargetMesh(run.frame, run.frameSettings.nAB, run.frameSettings.nBC);
    run.Progress(to);
    return 1;
}

int RecognisePhotoColour(COPRRecognition& run) {
    run.frame.marks.RemoveAll();
    if (!LocateGridColour(run, 10, 40)) return 0;
    run.Progress(40);
    if (run.Stopped()) return 0;
    // The edges are looked for inside the frame's marks, or 50 pixels
    // beyond the user's points (laid on a frame of their own: the run's
    // frame keeps its squared corners).
    CPointList polygon;
    if (run.frameSettings.useLocatingPoints) {
        COPRFrame laid;
        SetFrameFromPoints(laid, run.frameSettings.points, run.frameSettings.nAB, run.frameSettings.nBC);
        polygon = laid.marks;
        // The ground is sampled before the polygon is pushed out by 50, because GroundInsideFrame
        // measures its inset from the marks themselves. The new ground has to be in run.ground
        // before the edge mask is built from it.
        run.ground = GroundInsideFrame(run.picture, polygon, run.ground);
        OffsetMarksOutwards(polygon, run.frameSettings.nAB, run.frameSettings.nBC, 50);
    } else {
        polygon = run.frame.marks;
        run.ground = GroundInsideFrame(run.picture, polygon, run.ground);
    }
    // run.mask still holds the dark pixels used to find the marks; from here on it holds the
    // colour edges.
    BuildColourEdgeMask(run.picture, run.ground, polygon.IsEmpty() ? nullptr : &polygon, run.mask, run.threads);
    run.Progress(55);
    if (run.Stopped()) return 0;
    TraceContoursCamera(run.mask, run.contours);
    run.Progress(70);
    RemoveNestedContours(run.contours);
    run.Progress(75);
    if (run.Stopped()) return 0;
    if (!run.contours.IsEmpty())
        VectoriseContoursCamera(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                                run.lines, run.threads, run.progress, 75, 100);
    return 1;
}

int RecognisePhotoIndexed(COPRRecognition& run) {
    // A photograph's light is seldom even: the ground is taken where it
    // lies, not as the one colour clicked.
    COPRGroundLevels ground;
    ground.Estimate(run.picture, run.ground, run.threads);
    BuildBackgroundMask(run.picture, ground, run.mask, run.progress, 10, 50, run.threads);
    run.Progress(50);
    if (run.Stopped()) return 0;
    TraceContoursCamera(run.mask, run.contours);
    run.Progress(80);
    // The number of contours the marks alone account for: 4 for the user's points, otherwise one
    // per step round the grid, so nAB = 3 and nBC = 4 give 14.
    const int m = run.frameSettings.useLocatingPoints ? 4 : 2 * (run.frameSettings.nAB + run.frameSettings.nBC);
    if (run.contours.IsEmpty()) return 0;
    RemoveNestedContours(run.contours);
    // Nested contours are gone by now, as they would have raised the count. Exactly m sets the
    // flag, and m or fewer ends the run, since nothing would be left over for a piece.
    if (run.contours.GetSize() == m) run.onlyMarkCount = true;
    if (run.contours.GetSize() <= m || run.Stopped()) return 0;
    for (int i = 0; i < run.contours.GetSize(); ++i) {
        // Every second point is kept, though contours under 20 points pass unchanged; the loops
        // are then removed from the thinned contour.
        DecimatePolyline(run.contours[i], 1);
        RemoveSelfLoops(run.contours[i], 1);
    }
    if (!SeparateMarkContours(run)) return 0;
    run.marksFound = true;
    VectoriseContoursCamera(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                            run.lines, run.threads);
    return 1;
}

int RunRecognitionChain(COPRRecognition& run) {
    if (run.picture.IsEmpty()) return 0;
    // The indexed chains thin what differs from the ground into lines: right
    // for pieces drawn in lines, while a filled piece would become its
    // middle line. A grey picture of filled pieces takes its colour form.
    if (IsGreyPicture(run.picture) && HoldsFilledRegions(run.picture, run.ground))
        run.picture = TrueColourCopy(run.picture);
    // The depth is read again here, so a grey picture just replaced by its 24-bit copy takes the
    // colour chain.
    if (run.camera) return run.picture.GetBitCount() > 8 ? RecognisePhotoColour(run) : RecognisePhotoIndexed(run);
    return run.picture.GetBitCount() > 8 ? RecogniseScanColour(run) : RecogniseScanIndexed(run);
}
