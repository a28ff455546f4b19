/*
 * Refits the curved stretches of a closed vertex ring between its corners, and stores mark data as
 * extra vertices tagged 128 behind a matching point. A ring without curved tags comes back
 * unchanged; one with curves but no corner is fitted as one closed curve.
 */
#include "geometry/OutlineTags.h"

#include "geometry/Splines.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsCorner(int tag) { return tag == 0 || tag == 2; }
bool IsCurved(int tag) { return tag == 1 || tag == 3 || tag == 100; }

CVertexList ToList(const std::vector<COutlineVertex>& v) {
    CVertexList out;
    for (const COutlineVertex& x : v) out.AddTail(x);
    return out;
}

// The runs of v from corner to corner, starting at corner `first`, each
// curved run fitted; consecutive runs share their corner once.
std::vector<COutlineVertex> FitRuns(const std::vector<COutlineVertex>& v, std::size_t first, int s, double tol) {
    std::vector<COutlineVertex> r;
    const std::size_t n = v.size();
    std::vector<COutlineVertex> run{v[first]};
    // k runs to n, so the walk ends on the starting corner again and closes the last run; v[first]
    // must be a corner.
    for (std::size_t k = 1; k <= n; ++k) {
        const COutlineVertex& x = v[(first + k) % n];
        run.push_back(x);
        if (!IsCorner(x.tag)) continue;
        const bool curved = run.size() > 2 || std::any_of(run.begin(), run.end(), [](const COutlineVertex& y) {
                                return IsCurved(y.tag);
                            });
        std::vector<COutlineVertex> piece = run;
        if (curved) {
            CVertexList fitted;
            FitCurveKeyPoints(s, ToList(run), tol, fitted);
            piece = ListToVector(fitted);
        }
        // The previous run ended on the corner this one starts with, so one copy goes.
        if (!r.empty()) r.pop_back();
        r.insert(r.end(), piece.begin(), piece.end());
        run.assign(1, x);
    }
    if (!r.empty()) r.pop_back();
    return r;
}

}  // namespace

std::vector<COutlineVertex> FitCurvedRuns(const std::vector<COutlineVertex>& v, int scale, double tolerance) {
    const auto curved = std::find_if(v.begin(), v.end(), [](const COutlineVertex& x) { return IsCurved(x.tag); });
    if (curved == v.end()) return v;
    const std::size_t n = v.size();
    const auto from = static_cast<std::size_t>(curved - v.begin());
    std::size_t corner = n;
    // Walks back from the first curved vertex to the nearest corner; n means none. The result
    // starts there, not necessarily at v[0].
    for (std::size_t k = 1; k < n && corner == n; ++k) {
        const std::size_t i = (from + n - k) % n;
        if (IsCorner(v[i].tag)) corner = i;
    }
    if (corner == n) {
        CVertexList fitted;
        FitClosedCurveKeyPoints(scale, ToList(v), tolerance, fitted);
        return ListToVector(fitted);
    }
    return FitRuns(v, corner, scale, tolerance);
}

int InsertMarkVertices(std::vector<COutlineVertex>& v, CPoint at, int arriving, int leaving, int cornerType,
                       int cornerLength) {
    const auto hit = std::find_if(v.begin(), v.end(), [at](const COutlineVertex& x) {
        // Vertices tagged 128 carry data in x and y, so they must not match as points.
        return x.tag != 128 && x.x == at.x && x.y == at.y;
    });
    if (hit == v.end()) return 0;
    arriving = std::clamp(arriving, -32768, 32767);
    leaving = std::clamp(leaving, -32768, 32767);
    // Arriving fills the upper 16 bits, leaving the lower; the mask keeps a negative leaving out
    // of the upper half: 1 and -1 give 131071.
    const auto packed = static_cast<std::int32_t>((static_cast<std::uint32_t>(arriving) << 16) |
                                                  (static_cast<std::uint32_t>(leaving) & 0xFFFFu));
    // Inserting may move the storage, so the second insert goes by the returned iterator, not hit.
    auto next = v.insert(hit + 1, COutlineVertex(packed, cornerType, 128));
    if (cornerType >= 10 && cornerType <= 15) v.insert(next + 1, COutlineVertex(cornerLength, 0, 128));
    return 1;
}
