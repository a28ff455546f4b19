// The pixel masks a recognition starts from: a table of 0 and 1 cells (one
// byte each) of the picture's size whose set cells the contour tracers follow.
//
// | stage                 | set cells                                                   |
// |-----------------------|-------------------------------------------------------------|
// | BuildBackgroundMask   | pixels differing from the ground by more than 50 in every    |
// |                       | channel, thinned to lines one pixel wide; the ground one    |
// |                       | colour (scans) or levels that follow the light (photos)     |
// | BuildColourEdgeMask   | the first and last pixel of every run of at least three      |
// |                       | pixels unlike the ground, along rows and columns            |
// | BuildDarkMask         | pixels below 60 in every channel (the locating marks)       |
// | KeepRegionBorders     | the border cells of the set regions                          |
//
// The edge and dark masks are shifted by one cell right and down against the
// picture, and leave a margin where the tests would reach outside it. Rows
// (and columns) are split over threads; every cell's value depends only on
// the picture, so any number of threads gives the one-thread mask.
#pragma once

#include "digitize/photo/OPRImage.h"
#include "platform/Lists.h"

#include <functional>
#include <vector>

// One byte a cell: a 12 MP mask is 12 MB, a quarter of the memory every
// stage streams through.
using COPRCell = unsigned char;

class COPRMask {
public:
    // Width x height cells, all clear; a new size releases the old table.
    void Allocate(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    COPRCell* Row(int y) { return m_cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width); }
    const COPRCell* Row(int y) const {
        return m_cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    int Get(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, int v) { Row(y)[x] = static_cast<COPRCell>(v != 0); }
    // The rows as the thinning takes them.
    COPRCell** Rows() { return m_rows.data(); }
    int CountSet() const;

private:
    int m_width = 0, m_height = 0;
    std::vector<COPRCell> m_cells;
    std::vector<COPRCell*> m_rows;
};

// Progress positions of the recognition's bar (0-100); may be empty.
using COPRProgress = std::function<void(int)>;

// Against the ground colour a pixel matches when each channel differs by
// less than 70, and differs when one channel differs by more than 70; a
// largest difference of exactly 70 is neither.
enum class EGroundMatch : unsigned char { kMatches, kDiffers, kNeither };
EGroundMatch CompareToGround(COLORREF pixel, COLORREF ground);

// Threads for the mask stages: 0 takes every core.
int MaskThreads(int requested);

void BuildBackgroundMask(const COPRImage& picture, COLORREF ground, COPRMask& mask, const COPRProgress& progress = {},
                         int from = 10, int to = 50, int threads = 0);

// The ground of a photograph as the light falls on it: the picture in
// square cells of kCell pixels, each with the ground's level per channel,
// taken between cell centres bilinearly. Cells whose median (per channel,
// of the pixels within kTrack of it) lies within kSeed of the clicked
// colour seed the levels; from them each neighbouring cell whose pixels are
// at least half within kTrack of its neighbour's level in every channel
// takes their median and passes it on, so the level follows a gradual fall
// of the light and stops at pieces and marks. A cell never reached (under a
// piece or a mark) takes the level of the nearest cell reached; without a
// seed every cell holds the clicked colour. Any number of threads gives the
// one-thread levels.
class COPRGroundLevels {
public:
    static constexpr int kCell = 32;
    static constexpr int kTrack = 40;
    static constexpr int kSeed = 10;

    void Estimate(const COPRImage& picture, COLORREF clicked, int threads = 0);
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // The level of cell (column, row) as a colour.
    COLORREF Level(int column, int row) const;
    // The levels of one pixel row, three floats a pixel (levels.size() is
    // 3 x width afterwards).
    void RowLevels(int y, int width, std::vector<float>& levels) const;

private:
    int m_columns = 0, m_rows = 0;
    std::vector<float> m_levels;  // three a cell, row by row
};

// The background mask against levels that follow the light; a photograph's
// ground is one colour only where the light is even.
void BuildBackgroundMask(const COPRImage& picture, const COPRGroundLevels& ground, COPRMask& mask,
                         const COPRProgress& progress = {}, int from = 10, int to = 50, int threads = 0);
void BuildDarkMask(const COPRImage& picture, COPRMask& mask, int threads = 0);
void KeepRegionBorders(COPRMask& mask, int threads = 0);
// Edges are kept only inside or on the polygon, when one is given.
void BuildColourEdgeMask(const COPRImage& picture, COLORREF ground, const CPointList* polygon, COPRMask& mask,
                         int threads = 0);
