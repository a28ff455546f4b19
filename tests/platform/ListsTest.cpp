// Lists and rectangles behave as the class library's do.
#include "AllocationProbe.h"
#include "platform/ListIndex.h"
#include "platform/Lists.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Checks CList against fixed examples and against std::list under long random runs, then its
// allocation counts, its owning variant, ListIndexOf, and the rules of CRect and LOGFONT. The
// random part rests on ListBeside, which applies each change to both lists and keeps each
// handed-out POSITION paired with a std::list iterator. RunOps draws the operations and calls
// Check after those it carries out. A position has to be forgotten before its element is removed,
// or Check would follow a dead one.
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
    // Takes out (3, 3), which stood between mid and (4, 4). The walk below shows that the two are
    // now neighbours and that mid is still usable, at index 2 of four.
    list.RemoveAt(last);
    p = list.GetHeadPosition();
    std::vector<CPoint> seen;
    while (p) seen.push_back(list.GetNext(p));
    EXPECT_EQ(seen, (std::vector<CPoint>{{1, 1}, {9, 9}, {2, 2}, {4, 4}}));
    EXPECT_EQ(list.IndexOf(mid), 2);
    EXPECT_EQ(list.FindIndex(4), nullptr);
}

namespace {

// A list under test beside a std::list holding the same values, with every
// POSITION handed out kept beside the std::list iterator of its element.
template <class T>
struct ListBeside {
    CList<T> list;
    std::list<T> model;
    // std::list iterators stay valid until their own element is erased, which makes them a fit
    // partner for a POSITION. Not all elements need be here: those from appending the list to
    // itself are not held.
    std::vector<std::pair<POSITION, typename std::list<T>::iterator>> held;

    void Hold(POSITION p, typename std::list<T>::iterator it) { held.emplace_back(p, it); }
    // Does nothing when the position is not held, so callers may pass the head or tail without
    // asking first.
    void Forget(POSITION p) {
        std::erase_if(held, [p](const auto& h) { return h.first == p; });
    }
    // A failed ASSERT leaves only this function, so the caller has to test HasFatalFailure itself.
    void Check(const std::string& where) const {
        // Comes before the walks, because they advance the model's iterator without testing for
        // its end.
        ASSERT_EQ(list.GetCount(), static_cast<int>(model.size())) << where;
        ASSERT_EQ(list.IsEmpty(), model.empty()) << where;
        // Forwards, backwards and by range-for, in step with the model.
        auto f = model.begin();
        for (POSITION p = list.GetHeadPosition(); p; ++f) ASSERT_EQ(list.GetNext(p), *f) << where;
        auto r = model.rbegin();
        for (POSITION p = list.GetTailPosition(); p; ++r) ASSERT_EQ(list.GetPrev(p), *r) << where;
        f = model.begin();
        for (const T& v : list) ASSERT_EQ(v, *f++) << where;
        // Each held position names the same element as its iterator, at the
        // same index, with the same neighbours.
        std::vector<POSITION> positions;
        for (POSITION p = list.GetHeadPosition(); p; p = CList<T>::NextPosition(p)) positions.push_back(p);
        // Keyed by the address of the element, not its value, since equal values may occur more
        // than once. The size is read before the entry goes in, so the first element gets index 0.
        std::unordered_map<const T*, int> modelIndex;
        for (const T& v : model) modelIndex.emplace(&v, static_cast<int>(modelIndex.size()));
        for (const auto& [p, it] : held) {
            ASSERT_EQ(list.GetAt(p), *it) << where;
            const int index = modelIndex.at(&*it);
            ASSERT_EQ(positions[static_cast<std::size_t>(index)], p) << where;
            ASSERT_EQ(CList<T>::NextPosition(p), index + 1 < list.GetCount() ? positions[static_cast<std::size_t>(index) + 1] : nullptr)
                << where;
            ASSERT_EQ(CList<T>::PrevPosition(p), index > 0 ? positions[static_cast<std::size_t>(index) - 1] : nullptr) << where;
        }
        // IndexOf and FindIndex are tried on one held position per call, the middle entry: with
        // five held, held[2].
        if (!held.empty()) {
            const auto& [p, it] = held[held.size() / 2];
            const int index = modelIndex.at(&*it);
            ASSERT_EQ(list.IndexOf(p), index) << where;
            ASSERT_EQ(list.FindIndex(index), p) << where;
        }
        ASSERT_EQ(list.FindIndex(list.GetCount()), nullptr) << where;
    }
};

// The second parameter only selects the overload; RunOps passes T{} to get a value of its element
// type.
int Value(int n, int) { return n; }
CPoint Value(int n, CPoint) { return CPoint(n, -n); }
// Long enough to live on the heap, so a value destroyed twice or never shows
// under the sanitizers.
std::string Value(int n, const std::string&) { return "a value long enough for the heap #" + std::to_string(n); }

// Random operations on a list and a std::list side by side. Weights pick
// the operation: grow, insert beside a held position, remove, rewrite,
// and rarely clear, copy or move the whole list.
struct OpMix {
    const char* name;
    unsigned seed;
    int steps;
    // Relative weights, not percentages. With 6, 3, 1, 1, 0 the total is 11, so 6 draws in 11 grow
    // the list and a weight of 0 rules its operation out.
    int grow, insert, remove, rewrite, whole;
};

// Carries out mix.steps random steps on both lists. A step whose operation has nothing to work on
// is skipped with continue, so it counts as a step but is not checked.
template <class T>
void RunOps(const OpMix& mix) {
    ListBeside<T> s;
    // The seed is fixed by the mix, so a failure named by its step comes back on the next run.
    std::mt19937 rng(mix.seed);
    const int total = mix.grow + mix.insert + mix.remove + mix.rewrite + mix.whole;
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int next = 0;
    for (int step = 0; step < mix.steps; ++step) {
        const std::string where = std::string(mix.name) + " step " + std::to_string(step);
        int op = pick(total);
        const T v = Value(next++, T{});
        // Each branch takes its weight off until op falls below zero. In the balanced mix (3, 3,
        // 4, 1, 0) a draw of 7 becomes 4, then 1, then -3, and so removes.
        if ((op -= mix.grow) < 0) {
            if (pick(2)) s.Hold(s.list.AddTail(v), s.model.insert(s.model.end(), v));
            else s.Hold(s.list.AddHead(v), s.model.insert(s.model.begin(), v));
        } else if ((op -= mix.insert) < 0) {
            if (s.held.empty()) continue;
            auto [p, it] = s.held[static_cast<std::size_t>(pick(static_cast<int>(s.held.size())))];
            if (pick(2)) s.Hold(s.list.InsertBefore(p, v), s.model.insert(it, v));
            else s.Hold(s.list.InsertAfter(p, v), s.model.insert(std::next(it), v));
        } else if ((op -= mix.remove) < 0) {
            if (s.model.empty()) continue;
            switch (pick(3)) {
            case 0: {
                if (s.held.empty()) continue;
                // p and it are copies, not references into held. Forget erases their entry and
                // shifts those behind it, so references would name another pair in the next two
                // lines.
                auto [p, it] = s.held[static_cast<std::size_t>(pick(static_cast<int>(s.held.size())))];
                s.Forget(p);
                s.list.RemoveAt(p);
                s.model.erase(it);
                break;
            }
            case 1:
                // Has to come before RemoveHead: afterwards GetHeadPosition would give the next
                // element, and the dead position would stay held.
                s.Forget(s.list.GetHeadPosition());
                ASSERT_EQ(s.list.RemoveHead(), s.model.front()) << where;
                s.model.pop_front();
                break;
            default:
                s.Forget(s.list.GetTailPosition());
                ASSERT_EQ(s.list.RemoveTail(), s.model.back()) << where;
                s.model.pop_back();
            }
        } else if ((op -= mix.rewrite) < 0) {
            if (s.held.empty()) continue;
            auto [p, it] = s.held[static_cast<std::size_t>(pick(static_cast<int>(s.held.size())))];
            // The position stays held, for rewriting changes the value and not the place.
            s.list.SetAt(p, v);
            *it = v;
        } else {
            switch (pick(4)) {
            case 0:  // a copy has the same values and positions of its own
            {
                CList<T> copy(s.list);
                ASSERT_TRUE(copy == s.list) << where;
                // Clearing ends all the old positions, so held is emptied too. The loop below then
                // refills the list from the copy and holds a position for each element.
                s.list.RemoveAll();
                s.model.clear();
                s.held.clear();
                for (POSITION p = copy.GetHeadPosition(); p; p = CList<T>::NextPosition(p))
                    s.Hold(s.list.AddTail(copy.GetAt(p)), s.model.insert(s.model.end(), copy.GetAt(p)));
                break;
            }
            case 1: {  // a move keeps every position
                // The elements go out to another list and back while held is left alone, so Check
                // afterwards proves that the old positions still work.
                CList<T> moved(std::move(s.list));
                s.list = std::move(moved);
                break;
            }
            case 2:  // appending a copy of itself (kept small: it doubles)
                // A list of 200 may still double to 400; at 201 the step is skipped. The added
                // elements get no entry in held.
                if (s.list.GetCount() > 200) continue;
                s.list.AddTail(CList<T>(s.list));
                s.model.insert(s.model.end(), s.model.begin(), s.model.end());
                break;
            default:
                s.list.RemoveAll();
                s.model.clear();
                s.held.clear();
            }
        }
        s.Check(where);
        // Stops at the first failing step, so the step number in the message is where the two
        // lists first differed.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// After the name come seed, steps, and the weights for grow, insert, remove, rewrite and whole.
// The draining mix removes with 5 against 4 for adding, so it often works on a short or empty
// list. In the last mix inserts are skipped until a grow step has supplied a held position.
const OpMix kOpMixes[] = {
    {"growing", 1, 400, 6, 3, 1, 1, 0},
    {"balanced", 2, 1000, 3, 3, 4, 1, 0},
    {"draining", 3, 1000, 2, 2, 5, 1, 0},
    {"with copies and clears", 4, 1000, 4, 3, 3, 1, 1},
    {"inserts only beside held", 5, 800, 1, 8, 2, 0, 0},
};

}  // namespace

TEST(CListTest, RandomOperationsMatchStdList) {
    for (const OpMix& mix : kOpMixes) {
        SCOPED_TRACE(mix.name);
        RunOps<int>(mix);
        RunOps<CPoint>(mix);
        RunOps<std::string>(mix);
        if (HasFatalFailure()) return;
    }
}

TEST(CListTest, ElementsStayInPlaceWhileTheListGrows) {
    CList<std::string> list;
    POSITION first = list.AddTail(Value(0, std::string()));
    std::string& kept = list.GetAt(first);
    const std::string* address = &kept;
    // The argument refers to an element of the list being changed, so adding a node must not move
    // or destroy it before its value is copied. 4999 inserts and the first element make 5000.
    for (int i = 1; i < 5000; ++i) list.InsertBefore(first, list.GetAt(first));  // from inside the list
    EXPECT_EQ(&list.GetAt(first), address);
    EXPECT_EQ(kept, Value(0, std::string()));
    EXPECT_EQ(list.GetCount(), 5000);
}

TEST(CListTest, PointsCostNoAllocationEach) {
    // Appending n points makes a few dozen allocations (blocks that grow by half),
    // removing and adding again reuses the freed nodes, and a copy is one block.
    constexpr int n = 100000;
    CPointList list;
    {
        CAllocationProbe probe;
        for (int i = 0; i < n; ++i) list.AddTail(CPoint(i, i));
        // One allocation per point would give 100000 here, so the limit of 40 fails at once if
        // nodes are no longer taken from blocks.
        EXPECT_LE(probe.Count(), 40u);
    }
    {
        CAllocationProbe probe;
        // Frees 50000 nodes and then asks for as many again, so the second loop can be served
        // wholly from the freed ones.
        for (int i = 0; i < n / 2; ++i) list.RemoveHead();
        for (int i = 0; i < n / 2; ++i) list.AddHead(CPoint(-i, 0));
        EXPECT_EQ(probe.Count(), 0u);
    }
    {
        CAllocationProbe probe;
        CPointList copy(list);
        EXPECT_EQ(probe.Count(), 1u);
        EXPECT_TRUE(copy == list);
    }
}

TEST(CListTest, InsertAtNullPositionsGoesToTheEnds) {
    CList<int> list;
    list.InsertAfter(nullptr, 2);
    // With a null position this goes before the 2 already there, not behind it.
    list.InsertBefore(nullptr, 1);
    // The source grows while it is read, so the append has to stop after the two elements present
    // at the start.
    list.AddTail(list);  // appending a list to itself doubles it
    EXPECT_EQ(list, (CList<int>{1, 2, 1, 2}));
}

TEST(CListTest, OwnedListDeletesOnlyOnDelete) {
    // Static because the member functions of a local struct cannot use the automatic variables of
    // the enclosing function.
    static int alive = 0;
    struct Tracked { Tracked() { ++alive; } ~Tracked() { --alive; } };
    {
        COwnedList<Tracked> owned;
        owned.AddTail(new Tracked);
        POSITION p = owned.AddTail(new Tracked);
        Tracked* kept = owned.GetAt(p);
        // From here the caller owns the object: both are still alive, and the delete below takes
        // care of this one. The other is deleted with the list at the end of the block.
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
    // Left and top belong to the rectangle, right and bottom do not: (0, 0) is inside, while x =
    // 10 or y = 10 is outside.
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_FALSE(r.PtInRect({10, 5}));
    EXPECT_FALSE(r.PtInRect({5, 10}));

    // Starts with values other than zero, so the null result below shows that a failed
    // intersection overwrites the target.
    CRect out(1, 2, 3, 4);
    EXPECT_FALSE(out.IntersectRect(r, CRect(10, 0, 20, 10)));  // touching edges do not intersect
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.IntersectRect(r, CRect(5, 5, 20, 20)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));

    EXPECT_TRUE(out.UnionRect(CRect(3, 3, 3, 8), r));  // the empty one takes no part
    EXPECT_EQ(out, r);
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(5, 5, 5, 5)));
    EXPECT_TRUE(out.IsRectNull());
    // Takes the outermost value on each side: left -5, top 0, right 10, bottom 20.
    EXPECT_TRUE(out.UnionRect(r, CRect(-5, 2, 1, 20)));
    EXPECT_EQ(out, CRect(-5, 0, 10, 20));
}

TEST(LogFontTest, FaceNameCutOnCharacterBoundary) {
    LOGFONT lf;
    // Each of the two Chinese characters takes three bytes in UTF-8. The cut falls in front of the
    // first one, so no part of a character is left at the end.
    lf.SetFaceName(std::string(30, 'a') + "宋体");  // 30 + 6 bytes: only 30 fit
    EXPECT_EQ(lf.FaceName(), std::string(30, 'a'));
    // A shorter name has to replace the longer one completely, with none of the old letters behind
    // it.
    lf.SetFaceName("Arial");
    EXPECT_EQ(lf.FaceName(), "Arial");
}
