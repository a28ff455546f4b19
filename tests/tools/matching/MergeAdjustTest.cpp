// The merge-adjust geometry: lines to modify laid end to end along their sewn
// seams (at the seam heads or at their far ends), carried home again, groups
// mirrored about their seams, and control points deleted from each kind of line.
#include "ToolFixture.h"

#include "geometry/Distances.h"
#include "tools/matching/AssemblingGroup.h"

#include <cmath>

namespace {

constexpr int kMM = 100;  // the fixture style's units per millimetre

double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

std::vector<CPoint> Positions(const std::vector<CGDPPoint*>& points, int size) {
    std::vector<CPoint> out;
    for (const CGDPPoint* p : points) out.push_back(p->GetPos(size));
    return out;
}

class MergeAdjustGeometry : public ToolTest {
protected:
    // A front neckline from the centre front (0, 0) up to the shoulder's neck
    // point (8000, -8000), its shoulder line going out from there; the back
    // neckline drafted elsewhere, turned, from its neck point out to the centre
    // back, its shoulder line starting at its neck point too.
    void SetUp() override {
        ToolTest::SetUp();
        cf = Point({0, 0});
        frontNeck = Point({8000, -8000}, 50);
        frontShoulderEnd = Point({8000 + 10000, -8000 - 3000}, 50);
        backNeck = Point({40000, 20000});
        backCB = Point({40000 + 7000, 20000 + 2000});
        backShoulderEnd = Point({40000 - 3000, 20000 - 10000 + shorten});
        frontLine = Line({cf, frontNeck});
        frontShoulder = Line({frontNeck, frontShoulderEnd});
        backLine = Line({backNeck, backCB});
        backShoulder = Line({backNeck, backShoulderEnd});
    }
    std::vector<CPointList> PerSize(CGDPLine* line) {
        std::vector<CPointList> out(3);
        for (int s = 0; s < 3; ++s) line->BuildSizePolyline(s, &out[static_cast<std::size_t>(s)]);
        return out;
    }
    CAssemblingGroups Chain() {
        CAssemblingGroups groups(2);
        groups[0].m_pLine = frontLine;
        groups[0].m_pOutSeam = frontShoulder;
        groups[0].m_OutSeamPolylines = PerSize(frontShoulder);
        groups[1].m_pLine = backLine;
        groups[1].m_pInSeam = backShoulder;
        groups[1].m_InSeamPolylines = PerSize(backShoulder);
        return groups;
    }
    std::vector<CGDPPoint*> All() const {
        return {cf, frontNeck, frontShoulderEnd, backNeck, backCB, backShoulderEnd};
    }

    int shorten = 0;
    CGDPPoint *cf{}, *frontNeck{}, *frontShoulderEnd{}, *backNeck{}, *backCB{}, *backShoulderEnd{};
    CGDPLine *frontLine{}, *frontShoulder{}, *backLine{}, *backShoulder{};
};

TEST_F(MergeAdjustGeometry, AtTheHeadsTheLinesMeetAlongTheSeamInEverySizeAndGoHomeAgain) {
    CAssemblingGroups groups = Chain();
    const std::vector<CPoint> before[3] = {Positions(All(), 0), Positions(All(), 1), Positions(All(), 2)};
    AlignGroups(-1, 1, groups);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // The back neckline starts where the front one ends (the graded neck
        // point of that size), the back shoulder lies along the front one.
        EXPECT_LE(Dist(backNeck->GetPos(s), frontNeck->GetPos(s)), 1.0);
        CPoint dirFront(frontShoulderEnd->GetPos(s).x - frontNeck->GetPos(s).x,
                        frontShoulderEnd->GetPos(s).y - frontNeck->GetPos(s).y);
        CPoint dirBack(backShoulderEnd->GetPos(s).x - backNeck->GetPos(s).x,
                       backShoulderEnd->GetPos(s).y - backNeck->GetPos(s).y);
        const double cross = double(dirFront.x) * dirBack.y - double(dirFront.y) * dirBack.x;
        EXPECT_NEAR(cross / (std::hypot(dirFront.x, dirFront.y) * std::hypot(dirBack.x, dirBack.y)), 0.0, 1e-3);
        EXPECT_GT(double(dirFront.x) * dirBack.x + double(dirFront.y) * dirBack.y, 0.0);
        // The stored seam moved with its group.
        EXPECT_EQ(groups[1].m_InSeamPolylines[static_cast<std::size_t>(s)].GetHead(), backNeck->GetPos(s));
        EXPECT_EQ(groups[1].m_AlignPoints[static_cast<std::size_t>(s)].GetCount(), 4);
        // The first group stays home.
        EXPECT_EQ(frontNeck->GetPos(s), before[s][1]);
    }
    RestoreAllGroups(groups);
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> after = Positions(All(), s);
        for (std::size_t k = 0; k < after.size(); ++k) EXPECT_LE(Dist(after[k], before[s][k]), 2.0) << s << " " << k;
        EXPECT_TRUE(groups[1].m_AlignPoints[static_cast<std::size_t>(s)].IsEmpty());
    }
}

TEST_F(MergeAdjustGeometry, AtTheFarEndsTheShorterSeamEndsWhereTheLongerOneDoes) {
    // Front shoulder 100 mm long, back shoulder 98 mm: matched at the far ends
    // the back neck point lies 2 mm along the front shoulder from its head.
    CGDPPoint* end = Point({8000 + 10000, -8000});
    CGDCtrlPointList nodes;
    frontShoulder->GetNodes(&nodes);
    nodes.GetTail()->m_pPoint = end;
    frontShoulder->SetNodes(nodes);
    frontShoulder->MarkChanged(-1);
    backShoulderEnd->SetPos(1, 40000, 20000 - 9800);
    backShoulder->MarkChanged(-1);
    CAssemblingGroups groups = Chain();
    AlignGroups(1, 0, groups);
    EXPECT_NEAR(Dist(backNeck->GetPos(1), frontNeck->GetPos(1)), 2.0 * kMM, 2.0);
    EXPECT_NEAR(Dist(backShoulderEnd->GetPos(1), end->GetPos(1)), 0.0, 2.0);
    // Only the size asked for moved.
    EXPECT_EQ(backNeck->GetPos(0), CPoint(40000, 20000));
}

TEST_F(MergeAdjustGeometry, AOnePointSeamInASizeKeepsTheGroupHomeThere) {
    CAssemblingGroups groups = Chain();
    groups[1].m_InSeamPolylines[0].RemoveAll();
    groups[1].m_InSeamPolylines[0].AddTail(CPoint(40000, 20000));
    AlignGroups(-1, 1, groups);
    EXPECT_EQ(backNeck->GetPos(0), CPoint(40000, 20000));
    EXPECT_TRUE(groups[1].m_AlignPoints[0].IsEmpty());
    EXPECT_LE(Dist(backNeck->GetPos(2), frontNeck->GetPos(2)), 1.0);
}

TEST_F(MergeAdjustGeometry, FlipGroupTwoThenThreeLeavesOnlyTwoMirroredAndRestoresBoth) {
    // A third group hangs on the back neckline's far end by a seam of its own.
    CGDPPoint* cb2 = Point({70000, 0});
    CGDPPoint* thirdEnd = Point({72000, 5000});
    CGDPPoint* seamOut = Point({47000 + 3000, 22000 + 4000});
    CGDPPoint* seamIn = Point({70000 + 3000, 0 - 4000});
    CGDPLine* backOut = Line({backCB, seamOut});
    CGDPLine* third = Line({cb2, thirdEnd});
    CGDPLine* thirdIn = Line({cb2, seamIn});
    CAssemblingGroups groups = Chain();
    groups.resize(3);
    groups[1].m_pOutSeam = backOut;
    groups[1].m_OutSeamPolylines = PerSize(backOut);
    groups[2].m_pLine = third;
    groups[2].m_pInSeam = thirdIn;
    groups[2].m_InSeamPolylines = PerSize(thirdIn);
    std::vector<CGDPPoint*> all = All();
    for (CGDPPoint* p : {cb2, thirdEnd, seamOut, seamIn}) all.push_back(p);
    const std::vector<CPoint> home = Positions(all, 1);
    AlignGroups(-1, 1, groups);
    FlipGroupsFrom(-1, &groups[1], 1, groups);
    EXPECT_TRUE(groups[1].m_bFlipped);
    EXPECT_TRUE(groups[2].m_bFlipped);
    FlipGroupsFrom(-1, &groups[2], 1, groups);
    EXPECT_TRUE(groups[1].m_bFlipped);
    EXPECT_FALSE(groups[2].m_bFlipped);
    // Still a chain: group 2 starts where group 1 ends, group 3 where 2 ends.
    EXPECT_LE(Dist(backNeck->GetPos(1), frontNeck->GetPos(1)), 1.0);
    EXPECT_LE(Dist(cb2->GetPos(1), backCB->GetPos(1)), 1.0);
    RestoreAllGroups(groups);
    const std::vector<CPoint> back = Positions(all, 1);
    for (std::size_t k = 0; k < all.size(); ++k) EXPECT_LE(Dist(back[k], home[k]), 3.0) << k;
    // Nothing on the first group and nothing for the first group.
    FlipGroupsFrom(-1, &groups[0], 1, groups);
    EXPECT_FALSE(groups[0].m_bFlipped);
}

// ---- deleting control points.

class DeleteLinePointTest : public ToolTest {
protected:
    CGDPLine* Make(int n, int type, int closed) {
        std::vector<CGDPPoint*> points;
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307 * i / n;
            points.push_back(Point({int(10000 * std::cos(a)), int(10000 * std::sin(a))}));
        }
        CGDPLine* line = AddToolLine(m_style, points);
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (CGDCtrlPoint* node : nodes) node->m_nType = type;
        line->SetNodes(nodes);
        line->SetClosed(closed);
        return line;
    }
    static CGDCtrlPoint* Node(CGDPLine* line, int index) {
        POSITION pos = line->GetFirstNodePosition();
        CGDCtrlPoint* node = nullptr;
        for (int i = 0; i <= index; ++i) node = line->GetNextNode(pos);
        return node;
    }
};

TEST_F(DeleteLinePointTest, EachKindOfLineKeepsWhatItNeeds) {
    struct Case {
        const char* what;
        int nodes, type, closed, index, changed, left;
    };
    const Case cases[] = {
        {"open, middle node", 3, NODE_CURVE, 0, 1, 1, 2},
        {"open, two nodes", 2, NODE_CORNER, 0, 0, 0, 2},
        {"open, end node", 4, NODE_CURVE, 0, 0, 1, 3},
        {"closed spline of four", 4, NODE_CURVE, 1, 2, 1, 3},
        {"closed spline of three", 3, NODE_CURVE, 1, 1, 0, 3},
        {"closed polygon of five", 5, NODE_CORNER, 1, 2, 1, 4},
        {"closed polygon of four", 4, NODE_CORNER, 1, 1, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGDPLine* line = Make(c.nodes, c.type, c.closed);
        CGDPPoint* point = Node(line, c.index)->m_pPoint;
        const int points = m_style->GetCtrlPointCount();
        EXPECT_EQ(DeleteLinePoint(point, line), c.changed);
        EXPECT_EQ(line->GetNodeCount(), c.left);
        EXPECT_EQ(line->HasPoint(point), !c.changed);
        EXPECT_EQ(m_style->GetCtrlPointCount(), points);  // the design points stay
        if (!c.closed && c.changed) {
            EXPECT_EQ(Node(line, 0)->m_nType, NODE_CORNER);
            EXPECT_EQ(Node(line, c.left - 1)->m_nType, NODE_CORNER);
        }
    }
}

TEST_F(DeleteLinePointTest, AHandleIsClearedAndAStrangerChangesNothing) {
    CGDPLine* line = Make(3, NODE_CURVE, 0);
    CGDPPoint* handle = Point({500, 500});
    Node(line, 1)->m_pStartTangent = handle;
    EXPECT_EQ(DeleteLinePoint(handle, line), 1);
    EXPECT_EQ(line->GetNodeCount(), 3);
    EXPECT_EQ(Node(line, 1)->m_pStartTangent, nullptr);
    EXPECT_EQ(DeleteLinePoint(handle, line), 0);
    EXPECT_EQ(DeleteLinePoint(nullptr, line), 0);
    EXPECT_EQ(DeleteLinePoint(handle, nullptr), 0);
}

TEST_F(DeleteLinePointTest, AClosedLineOfSeveralSegmentsKeepsItsSharedEnd) {
    // Corner, curve, curve, corner, back to the first point: two segments.
    CGDPLine* line = Make(5, NODE_CURVE, 1);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    nodes.GetHead()->m_nType = NODE_CORNER;
    nodes.GetAt(CGDCtrlPointList::NextPosition(CGDCtrlPointList::NextPosition(CGDCtrlPointList::NextPosition(nodes.GetHeadPosition()))))->m_nType = NODE_CORNER;
    nodes.GetTail()->m_pPoint = nodes.GetHead()->m_pPoint;
    nodes.GetTail()->m_nType = NODE_CORNER;
    line->SetNodes(nodes);
    CGDPPoint* shared = Node(line, 0)->m_pPoint;
    EXPECT_EQ(DeleteLinePoint(shared, line), 1);
    EXPECT_EQ(line->GetNodeCount(), 4);
    EXPECT_FALSE(line->HasPoint(shared));
    // Still closed on one shared point, wherever the line now starts.
    int sharing = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) sharing += Node(line, i)->m_pPoint == Node(line, j)->m_pPoint;
    EXPECT_EQ(sharing, 1);
}

}  // namespace
