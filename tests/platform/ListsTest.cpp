// Lists and rectangles behave as the class library's do.
#include "platform/ListIndex.h"
#include "platform/Lists.h"

#include <gtest/gtest.h>

TEST(CListTest, PositionStaysValidAcrossInsertAndRemove) {
    CPointList list;
    list.AddTail(CPoint(1, 1));
    POSITION mid = list.AddTail(CPoint(2, 2));
    POSITION last = list.AddTail(CPoint(3, 3));
    list.InsertBefore(mid, CPoint(9, 9));
    list.AddHead(CPoint(0, 0));
    list.RemoveAt(list.GetHeadPosition());
    list.InsertAfter(last, CPoint(4, 4));
    EXPECT_EQ(list.GetAt(mid), CPoint(2, 2));
    POSITION p = mid;
    EXPECT_EQ(list.GetNext(p), CPoint(2, 2));  // returns the current, moves on
    EXPECT_EQ(p, last);
    EXPECT_EQ(list.GetPrev(p), CPoint(3, 3));
    EXPECT_EQ(p, mid);
    list.RemoveAt(last);
    p = list.GetHeadPosition();
    std::vector<CPoint> seen;
    while (p) seen.push_back(list.GetNext(p));
    EXPECT_EQ(seen, (std::vector<CPoint>{{1, 1}, {9, 9}, {2, 2}, {4, 4}}));
    EXPECT_EQ(list.IndexOf(mid), 2);
    EXPECT_EQ(list.FindIndex(4), nullptr);
}

TEST(CListTest, InsertAtNullPositionsGoesToTheEnds) {
    CList<int> list;
    list.InsertAfter(nullptr, 2);
    list.InsertBefore(nullptr, 1);
    list.AddTail(list);  // appending a list to itself doubles it
    EXPECT_EQ(list, (CList<int>{1, 2, 1, 2}));
}

TEST(CListTest, OwnedListDeletesOnlyOnDelete) {
    static int alive = 0;
    struct Tracked { Tracked() { ++alive; } ~Tracked() { --alive; } };
    {
        COwnedList<Tracked> owned;
        owned.AddTail(new Tracked);
        POSITION p = owned.AddTail(new Tracked);
        Tracked* kept = owned.GetAt(p);
        owned.RemoveAt(p);  // unlink only
        EXPECT_EQ(alive, 2);
        delete kept;
    }
    EXPECT_EQ(alive, 0);
}

TEST(CListTest, ListIndexOfFindsTheFirstEntryOfAPointer) {
    int a = 0, b = 0, c = 0;
    CList<int*> list;
    EXPECT_EQ(ListIndexOf(&a, list), -1);  // an empty list
    for (int* p : {&a, &b, &a}) list.AddTail(p);
    EXPECT_EQ(ListIndexOf(&a, list), 0);  // listed twice: the first
    EXPECT_EQ(ListIndexOf(&b, list), 1);
    EXPECT_EQ(ListIndexOf(&c, list), -1);
    EXPECT_EQ(list.GetCount(), 3);
    COwnedList<int> owned;
    owned.AddTail(new int(1));
    int* second = new int(2);
    owned.AddTail(second);
    EXPECT_EQ(ListIndexOf(second, owned), 1);
}

TEST(CRectTest, ClassLibraryRules) {
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_FALSE(r.PtInRect({10, 5}));
    EXPECT_FALSE(r.PtInRect({5, 10}));

    CRect out(1, 2, 3, 4);
    EXPECT_FALSE(out.IntersectRect(r, CRect(10, 0, 20, 10)));  // touching edges do not intersect
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.IntersectRect(r, CRect(5, 5, 20, 20)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));

    EXPECT_TRUE(out.UnionRect(CRect(3, 3, 3, 8), r));  // the empty one takes no part
    EXPECT_EQ(out, r);
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(5, 5, 5, 5)));
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.UnionRect(r, CRect(-5, 2, 1, 20)));
    EXPECT_EQ(out, CRect(-5, 0, 10, 20));
}

TEST(LogFontTest, FaceNameCutOnCharacterBoundary) {
    LOGFONT lf;
    lf.SetFaceName(std::string(30, 'a') + "宋体");  // 30 + 6 bytes: only 30 fit
    EXPECT_EQ(lf.FaceName(), std::string(30, 'a'));
    lf.SetFaceName("Arial");
    EXPECT_EQ(lf.FaceName(), "Arial");
}
