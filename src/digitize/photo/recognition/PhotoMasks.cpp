#include "digitize/photo/recognition/PhotoMasks.h"

#include "geometry/PointInPolygon.h"
#include "platform/ParallelEach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>

void COPRMask::Allocate(int width, int height) {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // A table of the same size is cleared in place (one table at a time
    // either way; a fresh one would fault in every page again).
    if (cells == m_cells.size()) {
        std::fill(m_cells.begin(), m_cells.end(), 0);
    } else {
        std::vector<COPRCell>().swap(m_cells);
        m_cells.assign(cells, 0);
    }
    m_rows.resize(static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y) m_rows[static_cast<std::size_t>(y)] = Row(y);
}

int COPRMask::CountSet() const {
    int n = 0;
    for (COPRCell v : m_cells) n += v != 0;
    return n;
}

EGroundMatch CompareToGround(COLORREF pixel, COLORREF ground) {
    const int d = std::max({std::abs(GetRValue(pixel) - GetRValue(ground)), std::abs(GetGValue(pixel) - GetGValue(ground)),
                            std::abs(GetBValue(pixel) - GetBValue(ground))});
    return d < 70 ? EGroundMatch::kMatches : d > 70 ? EGroundMatch::kDiffers : EGroundMatch::kNeither;
}

int MaskThreads(int requested) {
    if (requested > 0) return requested;
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// Rows split into bands of at least 16 rows, one band a task.
template <class Work>
void EachRowBand(int rows, int threads, Work work) {
    const int t = MaskThreads(threads);
    const int bands = std::max(1, std::min(rows / 16, t * 4));
    ParallelEach(static_cast<std::size_t>(bands), t, [&](std::size_t b) {
        const int y0 = static_cast<int>(static_cast<long long>(rows) * static_cast<long long>(b) / bands);
        const int y1 = static_cast<int>(static_cast<long long>(rows) * static_cast<long long>(b + 1) / bands);
        for (int y = y0; y < y1; ++y) work(y);
    });
}

}  // namespace

namespace {

// Every pixel tested by rows (row y fills mask row y), then thinned.
template <class RowTest>
void BuildDifferenceMask(const COPRImage& picture, COPRMask& mask, const COPRProgress& progress, int from, int to,
                         int threads, RowTest test) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const double q = (to - from) / 3.0;
    mask.Allocate(w, h);
    // The bar moves once the rows past the middle begin, and again after
    // the last row: the two halves are tested one after the other.
    const int half = std::min(h, h / 2 + 1);
    EachRowBand(half, threads, [&](int y) { test(y, mask.Row(y)); });
    if (progress && half < h) progress(static_cast<int>(from + q));
    EachRowBand(h - half, threads, [&](int k) { test(half + k, mask.Row(half + k)); });
    if (progress) progress(static_cast<int>(to - q));
    ThinMask(mask.Rows(), w, h);
    if (progress) progress(to);
}

}  // namespace

void BuildBackgroundMask(const COPRImage& picture, COLORREF ground, COPRMask& mask, const COPRProgress& progress,
                         int from, int to, int threads) {
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth();
    const int R = GetRValue(ground), G = GetGValue(ground), B = GetBValue(ground);
    BuildDifferenceMask(picture, mask, progress, from, to, threads, [&](int y, COPRCell* row) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            row[x] = std::abs(GetRValue(c) - R) > 50 && std::abs(GetGValue(c) - G) > 50 && std::abs(GetBValue(c) - B) > 50;
        }
    });
}

void BuildBackgroundMask(const COPRImage& picture, const COPRGroundLevels& ground, COPRMask& mask,
                         const COPRProgress& progress, int from, int to, int threads) {
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth();
    BuildDifferenceMask(picture, mask, progress, from, to, threads, [&](int y, COPRCell* row) {
        std::vector<float> level;
        ground.RowLevels(y, w, level);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            const float* g = level.data() + 3 * static_cast<std::size_t>(x);
            row[x] = std::abs(GetRValue(c) - g[0]) > 50 && std::abs(GetGValue(c) - g[1]) > 50 &&
                     std::abs(GetBValue(c) - g[2]) > 50;
        }
    });
}

namespace {

// One cell's pixels, a count per value and channel.
struct CCellHistogram {
    std::array<std::array<std::uint16_t, 256>, 3> counts{};
    int pixels = 0;
};

// The cell's ground level seen from reference: per channel the median of
// the values within kTrack of the reference's, when they are at least half
// of the cell's pixels in every channel.
bool TrackLevel(const CCellHistogram& cell, const float reference[3], float level[3]) {
    if (cell.pixels <= 0) return false;
    for (int c = 0; c < 3; ++c) {
        const int centre = static_cast<int>(std::lround(reference[c]));
        const int lo = std::max(0, centre - COPRGroundLevels::kTrack), hi = std::min(255, centre + COPRGroundLevels::kTrack);
        int within = 0;
        for (int v = lo; v <= hi; ++v) within += cell.counts[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
        if (2 * within < cell.pixels) return false;
        int below = 0, v = lo;
        for (; v <= hi; ++v) {
            below += cell.counts[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
            if (2 * below >= within) break;
        }
        level[c] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

void COPRGroundLevels::Estimate(const COPRImage& picture, COLORREF clicked, int threads) {
    m_columns = m_rows = 0;
    m_levels.clear();
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    m_columns = (w + kCell - 1) / kCell;
    m_rows = (h + kCell - 1) / kCell;
    const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    const float click[3] = {static_cast<float>(GetRValue(clicked)), static_cast<float>(GetGValue(clicked)),
                            static_cast<float>(GetBValue(clicked))};
    m_levels.assign(3 * cells, 0.0f);
    // A row of cells a task, each writing only its own histograms.
    std::vector<CCellHistogram> histograms(cells);
    ParallelEach(static_cast<std::size_t>(m_rows), MaskThreads(threads), [&](std::size_t r) {
        CCellHistogram* row = histograms.data() + r * static_cast<std::size_t>(m_columns);
        const int y1 = std::min(h, static_cast<int>(r + 1) * kCell);
        for (int y = static_cast<int>(r) * kCell; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                CCellHistogram& cell = row[x / kCell];
                const COLORREF c = picture.GetPixel(x, y);
                ++cell.counts[0][GetRValue(c)];
                ++cell.counts[1][GetGValue(c)];
                ++cell.counts[2][GetBValue(c)];
                ++cell.pixels;
            }
    });
    // Seeds in cell order, then the levels passed on breadth first: one
    // thread, so the order (and the levels) never depend on the threads.
    std::vector<unsigned char> reached(cells, 0);
    std::vector<std::size_t> queue;
    queue.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        float level[3];
        if (!TrackLevel(histograms[i], click, level)) continue;
        if (std::max({std::abs(level[0] - click[0]), std::abs(level[1] - click[1]), std::abs(level[2] - click[2])}) >
            static_cast<float>(kSeed))
            continue;
        std::copy(level, level + 3, m_levels.begin() + static_cast<std::ptrdiff_t>(3 * i));
        reached[i] = 1;
        queue.push_back(i);
    }
    if (queue.empty()) {
        for (std::size_t i = 0; i < cells; ++i) std::copy(click, click + 3, m_levels.begin() + static_cast<std::ptrdiff_t>(3 * i));
        return;
    }
    const auto neighbours = [&](std::size_t i, auto visit) {
        const int col = static_cast<int>(i % static_cast<std::size_t>(m_columns));
        const int row = static_cast<int>(i / static_cast<std::size_t>(m_columns));
        if (col > 0) visit(i - 1);
        if (col + 1 < m_columns) visit(i + 1);
        if (row > 0) visit(i - static_cast<std::size_t>(m_columns));
        if (row + 1 < m_rows) visit(i + static_cast<std::size_t>(m_columns));
    };
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::size_t i = queue[k];
        neighbours(i, [&](std::size_t n) {
            if (reached[n]) return;
            float level[3];
            if (!TrackLevel(histograms[n], m_levels.data() + 3 * i, level)) return;
            std::copy(level, level + 3, m_levels.begin() + static_cast<std::ptrdiff_t>(3 * n));
            reached[n] = 1;
            queue.push_back(n);
        });
    }
    // The cells under pieces and marks from their nearest ground cell.
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::size_t i = queue[k];
        neighbours(i, [&](std::size_t n) {
            if (reached[n]) return;
            std::copy(m_levels.begin() + static_cast<std::ptrdiff_t>(3 * i), m_levels.begin() + static_cast<std::ptrdiff_t>(3 * i + 3),
                      m_levels.begin() + static_cast<std::ptrdiff_t>(3 * n));
            reached[n] = 1;
            queue.push_back(n);
        });
    }
}

COLORREF COPRGroundLevels::Level(int column, int row) const {
    const float* l = m_levels.data() + 3 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                                            static_cast<std::size_t>(column));
    return RGB(std::lround(l[0]), std::lround(l[1]), std::lround(l[2]));
}

namespace {

// The two cells around a pixel coordinate and the weight of the second:
// cell k's centre lies at k x kCell + kCell / 2.
void CellSpan(int p, int cells, int& c0, int& c1, float& t) {
    const float g = (static_cast<float>(p) + 0.5f) / COPRGroundLevels::kCell - 0.5f;
    if (g <= 0) {
        c0 = c1 = 0, t = 0;
        return;
    }
    c0 = std::min(static_cast<int>(g), cells - 1);
    c1 = std::min(c0 + 1, cells - 1);
    t = c1 == c0 ? 0.0f : g - static_cast<float>(c0);
}

}  // namespace

void COPRGroundLevels::RowLevels(int y, int width, std::vector<float>& levels) const {
    levels.assign(3 * static_cast<std::size_t>(std::max(0, width)), 0.0f);
    if (m_columns <= 0 || m_rows <= 0) return;
    int r0 = 0, r1 = 0;
    float ty = 0;
    CellSpan(y, m_rows, r0, r1, ty);
    // The row of cell levels at y, then along it.
    std::vector<float> column(3 * static_cast<std::size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c)
        for (int k = 0; k < 3; ++k) {
            const float a = m_levels[3 * (static_cast<std::size_t>(r0) * m_columns + c) + k];
            const float b = m_levels[3 * (static_cast<std::size_t>(r1) * m_columns + c) + k];
            column[3 * static_cast<std::size_t>(c) + k] = a + (b - a) * ty;
        }
    for (int x = 0; x < width; ++x) {
        int c0 = 0, c1 = 0;
        float tx = 0;
        CellSpan(x, m_columns, c0, c1, tx);
        for (int k = 0; k < 3; ++k) {
            const float a = column[3 * static_cast<std::size_t>(c0) + k], b = column[3 * static_cast<std::size_t>(c1) + k];
            levels[3 * static_cast<std::size_t>(x) + k] = a + (b - a) * tx;
        }
    }
}

void BuildDarkMask(const COPRImage& picture, COPRMask& mask, int threads) {
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    mask.Allocate(w, h);
    if (w <= 20 || h <= 20) return;
    EachRowBand(h - 20, threads, [&](int k) {
        const int y = 10 + k;
        COPRCell* below = mask.Row(y + 1);
        for (int x = 10; x <= w - 11; ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) below[x + 1] = 1;
        }
    });
}

void KeepRegionBorders(COPRMask& mask, int threads) {
    const int w = mask.GetWidth(), h = mask.GetHeight();
    if (w <= 0 || h <= 0) return;
    COPRMask copy = std::move(mask);
    mask = COPRMask();
    mask.Allocate(w, h);
    if (w < 11 || h < 11) return;
    // Rows: each writes only its own row.
    EachRowBand(h - 10, threads, [&](int k) {
        const int y = 4 + k;
        const COPRCell* c = copy.Row(y);
        COPRCell* out = mask.Row(y);
        for (int x = 4; x <= w - 7; ++x) {
            const int a = c[x - 2], b = c[x - 1], m = c[x], d = c[x + 1];
            if (a && b && m && !d)
                out[x] = 1;
            else if (!a && !b && !m && d)
                out[x + 1] = 1;
        }
    });
    // Columns after the rows: a band of columns writes only its own
    // columns, read row after row (a column at a time would miss the cache
    // on every cell).
    constexpr int kBlock = 64;
    const int columns = w - 10;
    EachRowBand((columns + kBlock - 1) / kBlock, threads, [&](int k) {
        const int x0 = 4 + k * kBlock, x1 = std::min(4 + columns, x0 + kBlock);
        for (int y = 4; y <= h - 7; ++y) {
            const COPRCell *up2 = copy.Row(y - 2), *up1 = copy.Row(y - 1), *row = copy.Row(y), *down = copy.Row(y + 1);
            for (int x = x0; x < x1; ++x) {
                const int a = up2[x], b = up1[x], m = row[x], d = down[x];
                if (a && b && m && !d)
                    mask.Set(x, y, 1);
                else if (!a && !b && !m && d)
                    mask.Set(x, y + 1, 1);
            }
        }
    });
}

void BuildColourEdgeMask(const COPRImage& picture, COLORREF ground, const CPointList* polygon, COPRMask& mask,
                         int threads) {
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    mask.Allocate(w, h);
    if (w < 11 || h < 11) return;
    // Each pixel compared with the ground once.
    std::vector<EGroundMatch> match(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    EachRowBand(h, threads, [&](int y) {
        EGroundMatch* row = match.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) row[x] = CompareToGround(picture.GetPixel(x, y), ground);
    });
    const auto at = [&](int x, int y) { return match[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
    const bool limited = polygon && !polygon->IsEmpty();
    // One of five pixels in a line: an edge where two matching pixels meet
    // three differing ones, or the reverse.
    const auto edge = [](EGroundMatch l2, EGroundMatch l1, EGroundMatch c, EGroundMatch r1, EGroundMatch r2) {
        constexpr EGroundMatch M = EGroundMatch::kMatches, D = EGroundMatch::kDiffers;
        if (l2 == M && l1 == M && c == D && r1 == D && r2 == D) return true;
        return l2 == D && l1 == D && c == D && r1 == M && r2 == M;
    };
    // The polygon's test ring made once for every cell asked about.
    const CPolygonTester tester(limited ? *polygon : CPointList());
    const auto keep = [&](int x, int y) { return !limited || tester.Test(CPoint(x, y)) >= 0; };
    // Rows: row y writes row y + 1 alone.
    EachRowBand(h - 10, threads, [&](int k) {
        const int y = 4 + k;
        COPRCell* out = mask.Row(y + 1);
        for (int x = 4; x <= w - 7; ++x)
            if (edge(at(x - 2, y), at(x - 1, y), at(x, y), at(x + 1, y), at(x + 2, y)) && keep(x + 1, y + 1)) out[x + 1] = 1;
    });
    // Columns: column x writes column x + 1 alone; a band of columns is
    // read row after row.
    constexpr int kBlock = 64;
    const int columns = w - 10;
    EachRowBand((columns + kBlock - 1) / kBlock, threads, [&](int k) {
        const int x0 = 4 + k * kBlock, x1 = std::min(4 + columns, x0 + kBlock);
        for (int y = 4; y <= h - 7; ++y)
            for (int x = x0; x < x1; ++x)
                if (edge(at(x, y - 2), at(x, y - 1), at(x, y), at(x, y + 1), at(x, y + 2)) && keep(x + 1, y + 1))
                    mask.Set(x + 1, y + 1, 1);
    });
}
