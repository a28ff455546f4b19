// The seam-allowance corner constructions of the early cut line, worked by
// hand on an L-shaped outline's convex and reflex corners at 10 mm widths.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyCorner.h"

#include <string>
#include <vector>

namespace {

using XY = std::pair<int, int>;

class EarlyCornerTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeSizes(1);
        g_EarlyBlock.SetUnitsPerMM(100);
    }
    // The slots of one vertex (its own and its extra ones) after the construction.
    static std::vector<XY> Build(const CEarlyCorner& k, bool firstSize = true, std::vector<int>* codes = nullptr) {
        const int slots = EarlyCornerExtraSlots(k.type) + 1;
        std::vector<CEarlySlot> ring(static_cast<std::size_t>(slots) + 2);
        for (int i = 0; i < slots; ++i) ring[static_cast<std::size_t>(i)] = {3, k.v.x, k.v.y, i > 0};
        ring[static_cast<std::size_t>(slots)] = {0, k.n.x, k.n.y, false};
        ring[static_cast<std::size_t>(slots) + 1] = {0, k.p.x, k.p.y, false};
        BuildEarlyCorner(k, ring, 0, slots, firstSize);
        std::vector<XY> out;
        for (int i = 0; i < slots; ++i) {
            out.emplace_back(ring[static_cast<std::size_t>(i)].x, ring[static_cast<std::size_t>(i)].y);
            if (codes) codes->push_back(ring[static_cast<std::size_t>(i)].code);
        }
        return out;
    }
    // The convex corner of the L (a left turn of an outline running
    // counter-clockwise, y up): from the bottom edge up the right side.
    static CEarlyCorner Convex(int type, int extension = 0) {
        CEarlyCorner k;
        k.type = type;
        k.p = CPoint(0, 0);
        k.v = CPoint(10000, 0);
        k.n = CPoint(10000, 10000);
        k.a = k.b = 1000;
        k.extension = extension;
        return k;
    }
};

TEST_F(EarlyCornerTest, NormalSequencesAtTheConvexCorner) {
    // F1 (10000,-1000) and F2 (11000,0) are the feet of V on the offset lines, X12 (11000,-1000) their mitre.
    const XY V{10000, 0}, F1{10000, -1000}, F2{11000, 0}, X12{11000, -1000};
    struct {
        int type;
        int extension;
        std::vector<XY> slots;
    } cases[] = {
        {0, 0, {V, F2}},
        {1, 0, {V, X12, F2}},
        {2, 0, {V, {11000, 0}, F2}},               // the incoming edge mirrored meets L2 on the outgoing edge's foot
        {3, 0, {F1, V}},
        {4, 0, {F1, X12, V}},
        {5, 0, {{10000, -1000}, F2, V}},
        {6, 0, {X12}},
        {7, 0, {F1, {11000, -1000}, {11000, 0}, F2}},
        {8, 0, {F1, {10000, -1000}, {11000, -1000}, F2}},
        {9, 0, {F1, {11000, -1000}, {11000, 0}, F2}},
        {10, 0, {F1, {10000, -1000}, {11000, -1000}, F2}},
        {11, 0, {F1, F2}},
        {12, 0, {F1, {10414, -1000}, {11000, -414}, F2}},  // square to the mitre, (2 - sqrt 2) w from X12
        {13, 500, {F1, {10500, -1000}, {10500, 0}, {11000, 0}, F2}},
        {14, 500, {F1, {10000, -1000}, {10000, -500}, {11000, -500}, F2}},
        {15, 0, {F1, {10000, -1000}, {11000, 0}, F2}},
        {16, 0, {F1, {10414, -1000}, {11000, -414}, F2}},
        {17, 0, {F1, {10414, -1000}, {11000, -414}, F2}},
        {18, 500, {F1, {9706, -1000}, {11000, 294}, F2}},   // the bisector cut at the signed extension
        {18, 0xFE0C, {F1, {8297, -1000}, {11000, 1711}, F2}},  // -500: the cut on the inner side of V
        {19, 0, {{9000, -1000}, V, {11000, 1000}}},
        {20, 500, {F1, {10500, -1000}, {10500, 0}, F2}},   // 90 degrees: no X
        {21, 500, {F1, {10000, -500}, {11000, -500}, F2}},
        {22, 0, {X12}},                                     // above 21: plain
    };
    for (const auto& c : cases) EXPECT_EQ(Build(Convex(c.type, c.extension)), c.slots) << c.type;
}

TEST_F(EarlyCornerTest, CodesRemovalAndTheReflexCorner) {
    // Typed corners write the converted code of V (3 becomes 0); position-only steps keep the slot's.
    std::vector<int> codes;
    Build(Convex(1), true, &codes);
    EXPECT_EQ(codes, (std::vector<int>{3, 0, 0}));
    codes.clear();
    Build(Convex(11), true, &codes);
    EXPECT_EQ(codes, (std::vector<int>{3, 0}));
    // An obtuse corner (d = 135): types 7, 9, 12, 15-18 mark F2 for removal, in the first size only.
    CEarlyCorner obtuse = Convex(7);
    obtuse.n = CPoint(20000, 10000);
    for (int type : {7, 9, 12, 15, 16, 17, 18}) {
        obtuse.type = type;
        codes.clear();
        Build(obtuse, true, &codes);
        EXPECT_EQ(codes.back(), -1) << type;
        if (type == 15) {
            EXPECT_EQ(codes.front(), -1);
        }
        codes.clear();
        Build(obtuse, false, &codes);
        EXPECT_NE(codes.back(), -1) << type;
    }
    for (int type : {8, 10}) {
        obtuse.type = type;
        codes.clear();
        Build(obtuse, true, &codes);
        EXPECT_NE(codes.back(), -1) << type;
    }
    // At the L's reflex corner (a right turn) types 13, 14, 20 and 21 give F1, then F2.
    CEarlyCorner reflex = Convex(13, 500);
    reflex.n = CPoint(10000, -10000);
    const XY F1{10000, -1000}, F2{9000, 0};
    EXPECT_EQ(Build(reflex), (std::vector<XY>{F1, F2, F2, F2, F2}));
    for (int type : {14, 20, 21}) {
        reflex.type = type;
        const std::vector<XY> got = Build(reflex);
        EXPECT_EQ(got.front(), F1) << type;
        for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], F2) << type;
    }
}

TEST_F(EarlyCornerTest, EdgeCasesAndTheStraightRunMend) {
    // Type 19 without widths keeps V in every slot.
    CEarlyCorner flat = Convex(19);
    flat.a = flat.b = 0;
    EXPECT_EQ(Build(flat), (std::vector<XY>{{10000, 0}, {10000, 0}, {10000, 0}}));
    // Types 16-18 on a straight run with equal widths: the bisector point is V;
    // F1 and F2, which meet there (no division by |V - M|).
    for (int type : {16, 17, 18}) {
        CEarlyCorner straight = Convex(type, 500);
        straight.n = CPoint(20000, 0);
        EXPECT_EQ(Build(straight), (std::vector<XY>{{10000, -1000}, {10000, -1000}, {10000, -1000}, {10000, -1000}}))
            << type;
    }
    // The plain vertex on a straight run with a width change asks for one
    // slot more, then steps perpendicularly through it.
    CEarlyCorner step = Convex(6);
    step.n = CPoint(20000, 0);
    step.a = 500;
    std::vector<CEarlySlot> ring = {{0, 10000, 0, false}, {0, 20000, 0, false}, {0, 0, 0, false}};
    EXPECT_EQ(BuildEarlyPlainVertex(step, ring, 0, 1), 2);
    EXPECT_EQ(ring[0].x, 10000);  // nothing written yet
    ring.insert(ring.begin() + 1, CEarlySlot{0, 10000, 0, true});
    EXPECT_EQ(BuildEarlyPlainVertex(step, ring, 0, 2), 1);
    EXPECT_EQ(XY(ring[0].x, ring[0].y), XY(10000, -1000));
    EXPECT_EQ(XY(ring[1].x, ring[1].y), XY(10000, -500));
    // The same straight run with one width: the lines coincide, F1.
    step.a = 1000;
    ring = {{0, 10000, 0, false}, {0, 20000, 0, false}, {0, 0, 0, false}};
    EXPECT_EQ(BuildEarlyPlainVertex(step, ring, 0, 1), 1);
    EXPECT_EQ(XY(ring[0].x, ring[0].y), XY(10000, -1000));
}

}  // namespace
