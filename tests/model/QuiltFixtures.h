// A three-size piece for the quilting and laser-template tests: a rectangle
// of four design points from (0, 0) to (20000, 10000) (24000 wide in the last
// size), 100 units a millimetre, its region made of plain segments, two
// reference points on its middle line, and helpers that make the kinds.
#pragma once

#include "ModelFixtures.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/kinds/GQuiltLines.h"

#include <memory>
#include <vector>

class QuiltTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        for (CPoint p : {CPoint(0, 0), CPoint(20000, 0), CPoint(20000, 10000), CPoint(0, 10000)})
            m_corners.push_back(AddPiecePoint(m_piece, p.x, p.y));
        m_corners[1]->SetPos(2, 24000, 0);
        m_corners[2]->SetPos(2, 24000, 10000);
        m_ref1 = AddPiecePoint(m_piece, 0, 5000);
        m_ref2 = AddPiecePoint(m_piece, 10000, 5000);
    }

    // Plain segments round the rectangle.
    CGCurveRangeList RectangleRanges() const {
        CGCurveRangeList ranges;
        for (std::size_t i = 0; i < m_corners.size(); ++i)
            ranges.push_back(new CGCurveRange(nullptr, nullptr, m_corners[i], m_corners[(i + 1) % m_corners.size()]));
        return ranges;
    }
    // Solid single lines (code 1), one family, 10 mm apart.
    CQuiltParams Plain() const {
        CQuiltParams v;
        v.straightPattern = 1;
        v.ref1 = m_ref1;
        v.ref2 = m_ref2;
        v.spacing = 1000;
        return v;
    }
    CGQuiltLines* AddQuilt(const CQuiltParams& v) { return AddQuilt(v, RectangleRanges()); }
    CGQuiltLines* AddQuilt(const CQuiltParams& v, const CGCurveRangeList& ranges) {
        auto* q = new CGQuiltLines(m_piece);
        q->SetParams(v, ranges);
        q->SetModified(-1);
        m_piece->AddPrimitive(q);
        return q;
    }
    CGLaserTemplate* AddLaser(const CGCurveRangeList& ranges, int width, int start = 0, int end = 0) {
        auto* t = new CGLaserTemplate(m_piece);
        t->SetParams(ranges, width, start, end);
        m_piece->AddPrimitive(t);
        return t;
    }
    static CGPolyPartList Lines(CGQuiltLines* q, int size) {
        CGPolyPartList lines;
        q->GetLines(size, &lines);
        return lines;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    std::vector<CGDPPoint*> m_corners;
    CGDPPoint *m_ref1 = nullptr, *m_ref2 = nullptr;
};
