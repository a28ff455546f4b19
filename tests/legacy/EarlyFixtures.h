// Early pieces built node by node, as the early-piece block lays them out:
// every point its own node and one size copy (code 64) per further size.
// Sizes go straight into g_EarlyBlock; SetUp restores the display defaults.
#pragma once

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyPiece.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

struct CEarlyPointSpec {
    int kindWord;
    std::vector<std::pair<int, int>> sizes;  // size 0 first; a single entry: the same in every size
};

class CEarlyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEarlyDisplayDefaults();
        g_EarlyBlock.Reset();
    }
    void TearDown() override { g_EarlyBlock.Reset(); }

    // N sizes, all shown unless `hidden` names one.
    static void MakeSizes(int n, int hidden = -1) {
        for (int i = 0; i < n; ++i)
            g_EarlyBlock.AddTailSize(new COldEarlySize("S" + std::to_string(i), i, 0.0, 0x1000 * i, i == hidden ? 0 : 1));
    }

    // The cut-line tests' block: three sizes at 100 units per millimetre.
    static void MakeCutLineBlock() {
        MakeSizes(3);
        g_EarlyBlock.SetUnitsPerMM(100);
    }
    // A seam parameter node's x: the leaving width low, the arriving width high.
    static int Widths(int leaving, int arriving) {
        return static_cast<int>((static_cast<unsigned>(arriving & 0xFFFF) << 16) | (leaving & 0xFFFF));
    }

    // Adds a new curve to the piece and gives it back as its own kind.
    template <class T>
    static T* AddTo(COldEarlyPiece& piece, T* curve) {
        COldEarlyCurve* c = curve;
        piece.AddCurve(c);
        return curve;
    }
    // Appends one point run (own node and N-1 copies) to a curve.
    static COldCurveNode* AddRun(COldEarlyCurve& c, const CEarlyPointSpec& p) {
        const int n = EarlySizeCount();
        COldCurveNode* own = nullptr;
        for (int i = 0; i < n; ++i) {
            const auto& xy = p.sizes[p.sizes.size() == 1 ? 0 : static_cast<std::size_t>(i)];
            const int word = i == 0 ? p.kindWord : kOldSizeCopy;
            COldCurveNode* node = c.NewTail(xy.first, xy.second, word, 0);
            if (i == 0) own = node;
        }
        return own;
    }
    static void AddRuns(COldEarlyCurve& c, const std::vector<CEarlyPointSpec>& points) {
        for (const auto& p : points) AddRun(c, p);
    }
    // Positions of the run of point `index` (by NextPoint from the head).
    static std::vector<std::pair<int, int>> RunOf(const COldEarlyCurve& c, int index) {
        COldCurveNode* p = c.GetHead();
        for (int i = 0; i < index; ++i) p = c.NextPoint(p);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < EarlySizeCount(); ++i, p = p->next) out.emplace_back(p->x, p->y);
        return out;
    }
};
