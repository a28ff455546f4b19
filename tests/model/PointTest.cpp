// Design points and the element base: positions per size, grading on size
// insertion, hit tests, copies, the stored body and plotting.
#include "ModelFixtures.h"

#include "model/draw/PlotJob.h"
#include "model/elements/GElementList.h"
#include "model/file/StoredForm.h"
#include "platform/File.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A new size between two others gets their midpoint, rounded away from zero on a half: 1 and 2
// give 1.5, stored as 2, while -1 and -2 give -2. Outside the ends the nearest step is repeated:
// 110 + (110 - 100) = 120 behind, 100 - 10 = 90 in front. With a single size there is no step, so
// its position is copied.
TEST_F(ModelTest, InsertedSizeTakesMidpointOrRepeatsTheEndStep) {
    struct Case {
        const char* name;
        std::vector<int> xs;
        int index;
        int expected;
    } cases[] = {
        {"one size, front", {50}, 0, 50},     {"one size, end", {50}, 1, 50},
        {"between 1 and 2", {1, 2}, 1, 2},    {"between -1 and -2", {-1, -2}, 1, -2},
        {"after 100, 110", {100, 110}, 2, 120}, {"before 100, 110", {100, 110}, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGStyle> style(MakeStyle(std::vector<std::string>(c.xs.size(), "A"), 0));
        auto* p = new CGDPPoint(style.get(), 0, 1);
        for (std::size_t s = 0; s < c.xs.size(); ++s) p->SetPos(static_cast<int>(s), c.xs[s], 7);
        // The point has to be in the style before InsertSize, because the test inserts the size
        // through the style and expects the point to grow with it.
        style->AddCtrlPoint(p);
        p->MarkChanged(-1);
        style->InsertSize(c.index, "N", 0, 1, "A", 0);
        EXPECT_EQ(p->GetPosCount(), static_cast<int>(c.xs.size()) + 1);
        EXPECT_EQ(p->GetPos(c.index), CPoint(c.expected, 7));
        // Change marks and positions are counted separately and must stay equal, or a size index
        // would stand for different sizes in the two.
        EXPECT_EQ(p->GetSizeSlotCount(), p->GetPosCount());
        EXPECT_TRUE(p->IsChanged(c.index));
    }
}

TEST_F(ModelTest, ChangedMarksFollowSizes) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "A"}, 0));
    CGDPPoint p(style.get(), 0, 1);
    EXPECT_TRUE(p.AreAllChanged());
    CMemFile file;
    // Loading clears the marks; one mark set makes IsChanged(-1) true, not AreAllChanged.
    CArchive out(&file, CArchive::store);
    p.Store(out);
    // The storing archive is closed before the rewind, so that everything it wrote is in the file
    // when the loading archive starts at the head.
    out.Close();
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    // Store writes the kind code ahead of the body but Load does not read it, so the caller has to
    // take it off first.
    EXPECT_EQ(ReadInt32(in), DP_POINT);
    p.Load(in);
    EXPECT_FALSE(p.IsChanged(-1));
    p.MarkChanged(1);
    EXPECT_TRUE(p.IsChanged(-1));
    EXPECT_FALSE(p.AreAllChanged());
    // The mark goes with its size: size 1 held the only one, so the two sizes left are both
    // unmarked.
    p.RemoveSize(1);
    EXPECT_FALSE(p.IsChanged(-1));
    EXPECT_EQ(p.GetSizeSlotCount(), 2);
}

TEST_F(ModelTest, PointSetPosHitTestAndBounds) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    CGDPPoint p(style.get(), 0, 1);
    // Size -1 writes the position to every size, here both of them.
    p.SetPos(-1, 10, 20);
    p.SetPos(2, 99, 99);  // out of range: nothing
    EXPECT_EQ(p.GetPos(0), CPoint(10, 20));
    EXPECT_EQ(p.GetPos(1), CPoint(10, 20));
    double d = 0;
    CPoint hit;
    // The offset is (3, 4), a distance of exactly 5, and the radius itself is excluded. One unit
    // nearer, (3, 3) gives the square root of 18, about 4.24, and hits.
    EXPECT_FALSE(p.HitTest(13, 24, 5.0, 0, &hit, &d));  // exactly at the radius: a miss
    EXPECT_TRUE(p.HitTest(13, 23, 5.0, 0, &hit, &d));
    EXPECT_EQ(hit, CPoint(10, 20));
    EXPECT_NEAR(d, std::sqrt(18.0), 1e-12);
    EXPECT_EQ(p.GetBounds(0), CRect(10, 20, 11, 21));
    // Hiding does not affect HitTest, which is pure geometry. PickPoint refuses a hidden point,
    // and its bounds become empty.
    p.SetVisible(0);
    EXPECT_TRUE(p.HitTest(13, 23, 5.0, 0, &hit, &d));
    CGDPPrimitive* picked = nullptr;
    EXPECT_FALSE(p.PickPoint(13, 23, 5.0, 0, &picked, &d));
    EXPECT_EQ(p.GetBounds(0), CRect());
    p.Scale(0.5);
    p.SetPos(0, 3, -3);
    p.Scale(0.5);
    // Halving 3 and -3 gives 1.5 and -1.5, which round away from zero to 2 and -2.
    EXPECT_EQ(p.GetPos(0), CPoint(2, -2));
}

TEST_F(ModelTest, PointBodyRoundTrips) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "B"}, 0));
    CGDPPoint p(style.get(), 0x00FF8040, 0);
    for (int s = 0; s < 3; ++s) p.SetPos(s, -s * 1000, s * 7);
    p.SetAttrValue(12.5);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p.Store(ar);
    }
    // 44 bytes for three sizes: 8 for each position and 20 for the rest, the first four of them
    // the kind code.
    EXPECT_EQ(file.GetLength(), 12u + 8u * 3 + 8u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ReadInt32(ar), DP_POINT);
    // Colour and visibility start out different from those of p, so a match afterwards can only
    // come from Load.
    CGDPPoint q(style.get(), 0xFFFFFF, 1);
    q.Load(ar);
    EXPECT_EQ(q.GetColor(), 0x00FF8040u);
    EXPECT_EQ(q.IsVisible(), 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(q.GetPos(s), p.GetPos(s));
    EXPECT_DOUBLE_EQ(q.GetAttrValue(), 12.5);

    // A short body is an archive error, not a half-read point.
    CMemFile shortFile(std::vector<BYTE>(10, 0));
    CArchive bad(&shortFile, CArchive::load);
    // After the kind code a three-size body takes 40 bytes, so 10 run out part way.
    EXPECT_THROW(q.Load(bad), CArchiveException);
}

TEST_F(ModelTest, CloneCopiesASharedPointOnce) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    CGDPPoint* a = AddGradedPoint(style.get(), 0, 10, 0);
    CGDPPoint* b = AddGradedPoint(style.get(), 500, 10, 0);
    CGDPPoint* c = AddGradedPoint(style.get(), 500, 10, 500);
    CGDPLine* l1 = AddCornerLine(style.get(), {a, b});
    CGDPLine* l2 = AddCornerLine(style.get(), {b, c});
    // Both Clone calls get the same two lists. They record which points already have a copy, so
    // the second line finds the copy of b made for the first.
    CGDPPrimitiveList sources, copies;
    auto* c1 = dynamic_cast<CGDPLine*>(l1->Clone(&sources, &copies, 1));
    auto* c2 = dynamic_cast<CGDPLine*>(l2->Clone(&sources, &copies, 1));
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(sources.GetCount(), 3);
    const CGDPPoint* shared1 = c1->GetNodeAt(CList<CGDCtrlPoint*>::NextPosition(c1->GetFirstNodePosition()))->m_pPoint;
    const CGDPPoint* shared2 = c2->GetNodeAt(c2->GetFirstNodePosition())->m_pPoint;
    EXPECT_EQ(shared1, shared2);
    EXPECT_NE(shared1, b);
    EXPECT_EQ(shared1->GetPos(1), b->GetPos(1));
    EXPECT_EQ(style->GetCtrlPointCount(), 10);  // 5 originals, 3 copied points, 2 lines
    // Flag 0 shares the points.
    CGDPPrimitiveList s0, k0;
    // Fresh lists keep the copies made above from being found here.
    auto* c3 = dynamic_cast<CGDPLine*>(l1->Clone(&s0, &k0, 0));
    EXPECT_EQ(c3->GetNodeAt(c3->GetFirstNodePosition())->m_pPoint, a);
    EXPECT_EQ(a->Clone(&s0, &k0, 0), a);
}

TEST_F(ModelTest, PointPlotsItsMarkWithThePlotPen) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A"}, 0));
    CGDPPoint p(style.get(), 0x0000FF, 1);
    p.SetPos(-1, 1000, 2000);
    CRecordingPlotJob job;
    // The transform divides by 10, so x 900 and 1100 plot as 90 and 110, and y 2000 as 200.
    p.Plot(0, &job, CViewTransform(10.0, {0, 0}));
    ASSERT_GE(job.m_calls.size(), 4u);
    EXPECT_EQ(job.m_calls[0], "SetPen 1 0 0.35 3");
    EXPECT_EQ(job.m_calls[1], "SetPenColor 1 0x0000FF");
    // Symbol size 100 units (1 mm at 100 units per mm): the first ray spans x 900..1100.
    EXPECT_EQ(job.m_calls[2], "MoveTo 90 200");
    EXPECT_EQ(job.m_calls[3], "LineTo 110 200");
    // Four rays of two calls, then two octagons of nine.
    EXPECT_EQ(job.m_calls.size(), 2u + 8u + 9u + 9u);
    p.SetVisible(0);
    CRecordingPlotJob none;
    p.Plot(0, &none, CViewTransform(10.0, {0, 0}));
    EXPECT_TRUE(none.m_calls.empty());
}

TEST_F(ModelTest, DependantListsKeepTheirDuplicateRules) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A"}, 0));
    CGDPPoint* a = AddGradedPoint(style.get(), 0, 0, 0);
    CGDPPoint* b = AddGradedPoint(style.get(), 10, 0, 0);
    // The line passes through a twice, at its first and last node, which gives a two links to the
    // same element.
    AddCornerLine(style.get(), {a, b, a});
    style->RebuildLinks();
    CGDPPrimitiveList deps;
    deps.AddTail(b);
    // GetDependants replaces the contents of the list it is given and keeps duplicates.
    // GetDependants3 reports an entry added twice only once, and a null counts as an entry.
    a->GetDependants(&deps);
    EXPECT_EQ(deps.GetCount(), 2);  // the line twice, the caller's entry gone
    CGPPrimitiveList prims;
    a->AddDependant(nullptr);
    a->AddDependant(nullptr);
    a->GetDependants3(&prims);
    EXPECT_EQ(prims.GetCount(), 1);
}

}  // namespace

// The dependants of a point are gathered down a chain: those of a member
// found on the way are gathered too, also when it was the last one found.
TEST(DependantsTest, EveryMemberFoundOnTheWayBringsItsOwn) {
    CGStyle* none = nullptr;
    CGDPPoint a(none, 0, 0), b(none, 0, 0), c(none, 0, 0), d(none, 0, 0);
    a.AddDependantElement(&b);
    b.AddDependantElement(&c);
    c.AddDependantElement(&d);
    CGDPPrimitiveList elements;
    CGLengthRecordList records;
    // The walk has to go on over entries added while it runs: b brings c, and c, last in the list
    // at that moment, still brings d.
    CollectDependantsOf(&a, &elements, &records, nullptr);
    std::vector<CGDPPrimitive*> found;
    for (POSITION pos = elements.GetHeadPosition(); pos;) found.push_back(elements.GetNext(pos));
    // Elements come in the order they were found, without the starting point a.
    EXPECT_EQ(found, (std::vector<CGDPPrimitive*>{&b, &c, &d}));
    EXPECT_TRUE(records.IsEmpty());
}
