// The region scissors: instead of picking lines, the user clicks inside the
// areas the drafting lines enclose. The network of all shown drafting lines
// (cut where they meet, as the contour search prepares picked lines) is built
// at the first press and again when the drafting changed since; each click
// adds the smallest closed region of the network around it, a click inside a
// chosen region takes it away again, and the outer boundary of the chosen
// regions, shown filled, becomes a piece on the right click. The scissors
// tool hands a Shift press on an empty place over to it.
#pragma once

#include "tools/cutting/Scissors.h"

#include <vector>

class CTScissors_P : public CTScissors_R {
public:
    CTScissors_P() { CTScissors_P::Reset(); }

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // Every shown drafting line, cut, snapped and pruned into the network.
    void PrepareNetwork();
    // The index of the chosen region around the point; -1 for none.
    static int FindSelectedRegion(CPoint point, const std::vector<CContourParts>& regions);
    // The smallest closed walk of the network around the point (empty for none).
    static void FindRegionAt(CPoint point, const CContourParts& network, CContourParts* region);
    // The outer boundary of the chosen regions, from those that hang together
    // with the region holding the lowest point.
    void RebuildContour();

    std::vector<CContourParts> m_Regions;
    int m_NetworkReady = 0;

private:
    // What the network was built from: the drafting index's rebuild count
    // and whether the drafting was shown.
    int m_nNetworkStamp = -1;
    int m_bNetworkShown = 1;
    bool NetworkOutOfDate() const;
};
