// Laser templates: the slot of a width along plain segments, lines and a
// closed border, the join with the mirror across the symmetry axis, the
// extensions, drawing, plotting by pass, the hit test and the reduced record.
#include "QuiltFixtures.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class LaserTest : public QuiltTest {
protected:
    CGCurveRangeList Segment(CPoint a, CPoint b) {
        return {new CGCurveRange(nullptr, nullptr, AddPiecePoint(m_piece, a.x, a.y), AddPiecePoint(m_piece, b.x, b.y))};
    }
    static CRect Extent(const CPointList& points) {
        CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (const CPoint& p : points) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    }
    static int Drawn(CGLaserTemplate* t, int size, COLORREF* colour = nullptr) {
        CRecordingDC dc;
        t->Draw(&dc, CPlacement(), size, CViewTransform());
        int n = 0;
        bool penSeen = false;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::Polyline || c.kind == SDCCall::EKind::Polygon) ++n;
            // The first pen is the one drawn with; the last puts the old one back.
            if (c.kind == SDCCall::EKind::SelectPen && colour && !penSeen) *colour = c.colour;
            penSeen = penSeen || c.kind == SDCCall::EKind::SelectPen;
        }
        return n;
    }
};

// A slot 200 wide along a segment: the outline runs 100 to either side;
// width 0 gives none, draws, plots and hits nothing.
TEST_F(LaserTest, SlotAlongASegmentAndWidthZero) {
    CGLaserTemplate* t = AddLaser(Segment({1000, 3000}, {5000, 3000}), 200);
    CPointList outline;
    t->GetOutline(0, &outline);
    EXPECT_EQ(Extent(outline), CRect(1000, 2900, 5000, 3100));
    EXPECT_TRUE(t->HitTest(0, 3000, 3100, 1.0, nullptr, nullptr));
    EXPECT_FALSE(t->HitTest(0, 3000, 3000, 1.0, nullptr, nullptr)) << "inside the slot";
    COLORREF colour = 0;
    EXPECT_EQ(Drawn(t, 0, &colour), 1);
    EXPECT_EQ(colour, g_LaserTemplateColor);

    CGLaserTemplate* none = AddLaser(Segment({1000, 3000}, {5000, 3000}), 0);
    none->GetOutline(0, &outline);
    EXPECT_TRUE(outline.IsEmpty());
    EXPECT_EQ(Drawn(none, 0), 0);
    CRecordingPlotJob job;
    none->PlotWithColor(&job, CPlacement(), 0, 0, CViewTransform());
    EXPECT_TRUE(job.m_polylines.empty());
    EXPECT_FALSE(none->HitTest(0, 1000, 3000, 1000.0, nullptr, nullptr));

    // A shadow piece shows it in the shadow colour.
    m_piece->SetShadowFlag(1);
    EXPECT_EQ(Drawn(t, 0, &colour), 1);
    EXPECT_EQ(colour, g_ShadowColor);
}

// Negative extensions lengthen the path like positive ones.
TEST_F(LaserTest, NegativeExtensionsActAsTheirSize) {
    CPointList outline;
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        AddLaser(Segment({1000, 3000}, {5000, 3000}), 200, sign * 200, sign * 300)->GetOutline(0, &outline);
        EXPECT_EQ(Extent(outline), CRect(800, 2900, 5300, 3100));
    }
}

// A range whose two points are one point on a closed border runs round the
// whole border: the slot is a ring about the square.
TEST_F(LaserTest, OnePointRangeRunsRoundTheClosedBorder) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 2000, 2000);
    auto* border = new CFakeBorder(m_piece, corner);
    m_piece->AddPrimitive(border);
    CGLaserTemplate* t = AddLaser({new CGCurveRange(border, nullptr, corner, corner)}, 100);
    CPointList outline;
    t->GetOutline(0, &outline);
    EXPECT_EQ(Extent(outline), CRect(1950, 1950, 3050, 3050));
    EXPECT_TRUE(t->HitTest(0, 2500, 1950, 1.0, nullptr, nullptr));
    EXPECT_TRUE(t->HitTest(0, 2500, 2050, 1.0, nullptr, nullptr));
    EXPECT_TRUE(t->UsesPrimitive(border));
    EXPECT_TRUE(t->HasRequiredRefs());
}

// On a piece whose axis is x = 0: a path starting or ending on the axis
// joins its mirror image into one slot; one ending 0.06 mm away stays two.
TEST_F(LaserTest, JoinWithTheMirrorAcrossTheAxis) {
    m_piece->SetSymmetryAxis(m_corners[0], m_corners[3]);
    struct Case {
        CPoint a, b;
        CRect slot;
        bool mirrored;
    };
    const Case cases[] = {
        {{0, 3000}, {5000, 3000}, {-5000, 2900, 5000, 3100}, false},
        {{5000, 3000}, {0, 3000}, {-5000, 2900, 5000, 3100}, false},
        {{5, 3000}, {5000, 3000}, {-5000, 2900, 5000, 3100}, false},
        {{6, 3000}, {5000, 3000}, {6, 2900, 5000, 3100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " to " << c.b.x);
        CGLaserTemplate* t = AddLaser(Segment(c.a, c.b), 200);
        CPointList outline, mirrored;
        t->GetOutline(0, &outline);
        t->GetMirroredOutline(0, &mirrored);
        const CRect slot = Extent(outline);
        EXPECT_NEAR(slot.left, c.slot.left, 6);
        EXPECT_EQ(slot.right, c.slot.right);
        EXPECT_EQ(mirrored.IsEmpty(), !c.mirrored);
        if (c.mirrored) {
            EXPECT_EQ(Extent(mirrored), CRect(-5000, 2900, -6, 3100));
        }
        EXPECT_EQ(Drawn(t, 0), c.mirrored ? 2 : 1);
    }
}

// By pass: a plain plotter draws the slot with pen 1 in its colour, a
// cutter cuts it with the knife in the single pass, a digital cutter leaves
// it in its first pass and cuts it in the cutting pass.
TEST_F(LaserTest, PlottedByPass) {
    CGLaserTemplate* t = AddLaser(Segment({1000, 3000}, {5000, 3000}), 200);
    g_PlotLineWidth = 3500;
    struct Case {
        const char* device;
        int pass, cutter;
        std::vector<std::string> tools;
    };
    const Case cases[] = {
        {"plain plotter", 0, 0, {"SetPen 1 0 0.35 3", "SetPenColor 1 0x030201"}},
        {"cutter", 0, 1, {"SetKnife 1 0 0.35 3"}},
        {"digital cutter, first pass", 2, 1, {}},
        {"digital cutter, cutting pass", 1, 1, {"SetKnife 1 0 0.35 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        g_PlotPass = c.pass;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.cutter;
        t->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform());
        ASSERT_EQ(job.m_calls.size(), c.tools.size() + (c.tools.empty() ? 0 : 1));
        for (std::size_t i = 0; i < c.tools.size(); ++i) EXPECT_EQ(job.m_calls[i], c.tools[i]);
        if (!c.tools.empty()) {
            EXPECT_EQ(job.m_calls.back().rfind("Polygon", 0), 0u);
        }
    }
}

// The single-size form: an assistant curve of the closed slot outline and
// its fixed words.
TEST_F(LaserTest, ReducedRecordIsAnAssistantCurve) {
    CGLaserTemplate* t = AddLaser(Segment({1000, 3000}, {5000, 3000}), 200);
    CPointList outline;
    t->GetOutline(1, &outline);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        t->StoreSize(1, ar, 0);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    std::vector<int> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    const int n = outline.GetCount() + 1;
    ASSERT_EQ(words.size(), static_cast<std::size_t>(6 + 2 * n + 6));
    EXPECT_EQ(std::vector<int>(words.begin(), words.begin() + 6), (std::vector<int>{512, 0, 1, 1, 0, n}));
    EXPECT_EQ(std::vector<int>(words.end() - 6, words.end()), (std::vector<int>{0, 2, 500, 300, 0, 0}));
    EXPECT_EQ(words[6], outline.GetHead().x);
    EXPECT_EQ(words[7], outline.GetHead().y);
    EXPECT_EQ(words[6 + 2 * (n - 1)], outline.GetHead().x) << "closed: the first point again";
}

// Scaling, copies by index and clones through the elements' duplicates.
TEST_F(LaserTest, ScaleCopyAndClone) {
    CGLaserTemplate* t = AddLaser(Segment({1000, 3000}, {5000, 3000}), 205, -100, 33);
    t->Scale(0.1);
    int width = 0, start = 0, end = 0;
    t->GetParams(nullptr, &width, &start, &end);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(start, -10);
    EXPECT_EQ(end, 3);

    CGDPPrimitiveList sources, copies;
    auto* clone = dynamic_cast<CGLaserTemplate*>(t->Clone(&sources, &copies, 0));
    ASSERT_TRUE(clone);
    CGCurveRangeList a, b;
    t->GetRanges(&a);
    clone->GetRanges(&b);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(b[0]->m_pStart->GetPos(0), a[0]->m_pStart->GetPos(0));
    CPointList one, other;
    t->GetOutline(0, &one);
    clone->GetOutline(0, &other);
    EXPECT_EQ(one, other);
}

}  // namespace
