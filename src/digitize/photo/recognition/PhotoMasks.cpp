#include "digitize/photo/recognition/PhotoMasks.h"

#include "geometry/PointInPolygon.h"
#include "platform/ParallelEach.h"

#include <algorithm>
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

void BuildBackgroundMask(const COPRImage& picture, COLORREF ground, COPRMask& mask, const COPRProgress& progress,
                         int from, int to, int threads) {
    if (picture.IsEmpty()) return;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const double q = (to - from) / 3.0;
    mask.Allocate(w, h);
    const int R = GetRValue(ground), G = GetGValue(ground), B = GetBValue(ground);
    EachRowBand(h, threads, [&](int y) {
        COPRCell* row = mask.Row(y);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            row[x] = std::abs(GetRValue(c) - R) > 50 && std::abs(GetGValue(c) - G) > 50 && std::abs(GetBValue(c) - B) > 50;
        }
    });
    if (progress) {
        progress(static_cast<int>(from + q));
        progress(static_cast<int>(to - q));
    }
    ThinMask(mask.Rows(), w, h);
    if (progress) progress(to);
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
