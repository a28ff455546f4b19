// A round corner tool as the smooth corner dialog sees it, for the dialog's tests.
#pragma once

#include "tooldialogs/curves/SmoothCornerDlg.h"

// Line 1 runs from the corner 1000 mm to the right, line 2 comes 500 mm down to it.
class CCornerOwner : public CSmoothCornerOwner {
public:
    CCornerOwner() {
        m_lines[0].AddTail(CPoint(0, 0));
        m_lines[0].AddTail(CPoint(100000, 0));
        m_lines[1].AddTail(CPoint(0, 50000));
        m_lines[1].AddTail(CPoint(0, 0));
        m_starts[0] = CPoint(0, 0);
        m_starts[1] = CPoint(0, 50000);
    }
    const CPointList& SmoothCornerLine(int index) const override { return m_lines[index]; }
    CPoint SmoothCornerPoint() const override { return CPoint(0, 0); }
    CPoint SmoothCornerStart(int index) const override { return m_starts[index]; }
    void SetSmoothCornerEnds(CPoint end1, CPoint end2) override {
        m_ends[0] = end1;
        m_ends[1] = end2;
    }
    void SetSmoothCornerStarts(CPoint start1, CPoint start2) override {
        m_starts[0] = start1;
        m_starts[1] = start2;
        ++m_nApplied;
    }
    CPointList m_lines[2];
    CPoint m_starts[2], m_ends[2];
    int m_nApplied = 0;
};
