// The grading tools' harness: the drafting harness with the design file's
// bytes as undo entries, rectangle pieces turned as asked, and grade values
// set and read as the pieces are shown.
#pragma once

#include "DraftFixture.h"

#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"

#include <cmath>
#include <cstdlib>
#include <vector>

class GradingTest : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
    }
    // A 40 x 20 mm rectangle of grading corners (P1 at its origin) placed at
    // the offset and turned by the angle about P1.
    CGPattern* Rect(CPoint offset, double angle) {
        return Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, offset, angle);
    }
    static CGDrillHole* AddRowOnHiddenLine(CGPattern* piece) { return AddDrillRowOnHiddenLine(piece); }
    // How many of the drawing calls in the pen colour start within 40 pixels
    // of each of the points.
    static std::vector<int> CallsNear(const CRecordingDC& dc, COLORREF colour, const std::vector<CPoint>& points) {
        std::vector<int> near(points.size(), 0);
        COLORREF pen = 0;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
            if (pen != colour || c.points.empty() || c.kind == SDCCall::EKind::SelectPen) continue;
            for (std::size_t i = 0; i < points.size(); ++i)
                if (std::abs(c.points.front().x - points[i].x) < 40 && std::abs(c.points.front().y - points[i].y) < 40)
                    ++near[i];
        }
        return near;
    }
    // The point's positions in sizes 0, 1 and 2.
    static void SetSizes(CGDPPoint* point, CPoint s0, CPoint s1, CPoint s2) {
        point->SetPos(0, s0.x, s0.y);
        point->SetPos(1, s1.x, s1.y);
        point->SetPos(2, s2.x, s2.y);
    }
    static CGPCurve* BorderOf(CGPattern* piece) { return static_cast<CGPCurve*>(piece->GetPrimitiveAt(0)); }
    static CGDPPoint* Corner(CGPattern* piece, int index) {
        return BorderOf(piece)->GetCtrlPointByIndex(index)->m_pPoint;
    }
    // An I notch (5 mm deep, 3 mm wide) on the piece's border at a distance
    // from a corner point, in every size.
    static CGNotch* AddNotch(CGPattern* piece, CGDPPoint* from, int distance) {
        auto* notch = new CGNotch(piece, BorderOf(piece), from, distance, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        CNotchAttributes attributes;
        attributes.type = NOTCH_I;
        attributes.depth = 500;
        attributes.width = 300;
        notch->SetNotchAttributes(attributes);
        return notch;
    }
    // The point moves by perSize·(size - 1) as its piece is shown.
    static void GradeShown(CGDPPoint* point, CPoint perSize) {
        const CPoint base = point->GetPos(1);
        const CGPattern* piece = point->GetOwnerPattern();
        for (int s = 0; s < 3; ++s) {
            const CPoint d = piece->UnrotatePoint(perSize.x * (s - 1), perSize.y * (s - 1));
            point->SetPos(s, base.x + d.x, base.y + d.y);
        }
    }
    // The point's offset from its base-size position in a size, as shown.
    static CPoint ShownOffset(const CGDPPoint* point, int size) {
        const CPoint p = point->GetPos(size), base = point->GetPos(1);
        return point->GetOwnerPattern()->RotatePoint(p.x - base.x, p.y - base.y);
    }
    static void ExpectShownOffset(const CGDPPoint* point, int size, CPoint expected) {
        const CPoint got = ShownOffset(point, size);
        EXPECT_LE(std::abs(got.x - expected.x), 2) << "size " << size << " x " << got.x;
        EXPECT_LE(std::abs(got.y - expected.y), 2) << "size " << size << " y " << got.y;
    }
    static std::vector<CGDPPoint*> Points(const CSelItemList& items) {
        std::vector<CGDPPoint*> out;
        for (const CSelItem& item : items) out.push_back(item.m_pPoint);
        return out;
    }
};

// The harness with one tool, active while the test runs.
template <class Tool>
class GradingToolTest : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        GradingTest::TearDown();
    }
    Tool m_tool;
};
