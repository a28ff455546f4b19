// The point-grading bar without its window on the selection tool's harness:
// a hexagon piece whose point P3 grows (S0 1 mm left and 2 mm up of the base
// size S1, S2 the other way).
#pragma once

#include "GradeBarHost.h"

#include "widgets/grid/GridWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GradeBarTest : public GradeBarFixture {
protected:
    void SetUp() override {
        GradeBarFixture::SetUp();
        m_piece = Hexagon();
        // P3 grows: S0 1 mm left and 2 mm up of the base size, S2 the other way.
        CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
        const CPoint base = p3->GetPos(1);
        p3->SetPos(0, base.x - 100, base.y - 200);
        p3->SetPos(2, base.x + 100, base.y + 200);
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> texts;
        for (int line = 0; line < m_bar.GetGrid()->GetRowLineCount(1); ++line)
            texts.push_back(m_bar.GetGrid()->GetCellText(1, col, line));
        return texts;
    }
    CPoint Offset(CGDPPoint* point, int size) const {
        const CPoint p = point->GetPos(size), base = point->GetPos(1);
        return CPoint(p.x - base.x, p.y - base.y);
    }

    CGPattern* m_piece = nullptr;
};

using Texts = std::vector<std::string>;

