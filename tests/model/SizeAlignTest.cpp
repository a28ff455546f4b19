// Size-nest alignment: by a point (the drift of A, else of B), by a line,
// on the reference points (restoring a nest within rounding), grain lines that
// stay or follow, and the reference points themselves.
#include "ModelFixtures.h"
#include "geometry/PointsLines.h"
#include "model/edit/SizeAlign.h"

#include <cmath>

namespace {

// A grain line as the alignment sees it: the two design points it names.
class CFakeGrain : public CGPPrimitive {
public:
    CFakeGrain(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) : CGPPrimitive(PK_GRAIN_LINE, piece), m_a(a), m_b(b) {}
    void GetElements(CGDPPrimitiveList* list) override {
        list->RemoveAll();
        list->AddTail(m_a);
        list->AddTail(m_b);
    }
    int UsesElement(const CGDPPrimitive* e) override { return e == m_a || e == m_b; }
    CGDPPoint *m_a, *m_b;
};

class SizeAlign : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_points.clear();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        // A graded nest: size j is the base moved by (j-1)·(300, 200) and
        // grown by (j-1)·100 in x at the right side.
        for (CPoint p : {CPoint(0, 0), CPoint(5000, 0), CPoint(5000, 8000), CPoint(0, 8000)}) {
            CGDPPoint* q = AddPiecePoint(m_piece, p.x, p.y);
            for (int j = 0; j < 3; ++j) q->SetPos(j, p.x + (j - 1) * (300 + (p.x ? 100 : 0)), p.y + (j - 1) * 200);
            m_points.push_back(q);
        }
    }
    void TearDown() override { delete m_style; }
    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    std::vector<CGDPPoint*> m_points;
};

TEST_F(SizeAlign, ByPointShiftsByAWhenSetElseByB) {
    // A is the top-left corner, B the top-right one, graded by (300, 200) and
    // (400, 500) a size; each case sets its points afresh on a new piece.
    // The shift is A's when A is set (its X, and its Y too when B is set),
    // else B's Y: with both, B's own Y grading stays.
    struct Case {
        const char* name;
        bool a, b;
        CPoint aLast, bLast;  // A and B in the last size (base one at (0, 0) and (5000, 0))
    };
    const Case cases[] = {{"A only", true, false, CPoint(0, 200), CPoint(5100, 500)},
                          {"B only", false, true, CPoint(300, -300), CPoint(5400, 0)},
                          {"A and B", true, true, CPoint(0, 0), CPoint(5100, 300)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_points[1]->SetPos(0, 4600, -500);
        m_points[1]->SetPos(2, 5400, 500);
        CGDPPoint* ca = c.a ? m_points[0] : nullptr;
        CGDPPoint* cb = c.b ? m_points[1] : nullptr;
        AlignSizes(m_piece, ALIGN_BY_POINT, ca, cb);
        EXPECT_EQ(m_points[0]->GetPos(2), c.aLast);
        EXPECT_EQ(m_points[1]->GetPos(2), c.bLast);
        // The first size mirrors the last about the base.
        EXPECT_EQ(m_points[0]->GetPos(0), CPoint(-c.aLast.x, -c.aLast.y));
        EXPECT_EQ(m_points[1]->GetPos(0), CPoint(10000 - c.bLast.x, -c.bLast.y));
        int mode = 0;
        CGDPPoint *ga = nullptr, *gb = nullptr;
        GetAlignment(m_piece, &mode, &ga, &gb);
        EXPECT_EQ(mode, ALIGN_BY_POINT);
        EXPECT_EQ(ga, ca);
        EXPECT_EQ(gb, cb);
    }
}

TEST_F(SizeAlign, NothingWithoutPoints) {
    m_piece->m_nAlignmentMode = ALIGN_BY_LINE;
    AlignSizes(m_piece, ALIGN_BY_POINT, nullptr, nullptr);
    EXPECT_EQ(m_piece->m_nAlignmentMode, ALIGN_BY_LINE);
    EXPECT_EQ(m_points[0]->GetPos(0), CPoint(-300, -200));
}

TEST_F(SizeAlign, ByLineSharesPointAndDirection) {
    // Turn size 2 by 10 degrees about the origin first.
    for (CGDPPoint* p : m_points) {
        CPoint q = p->GetPos(2);
        RotatePointInPlace(q, CPoint(0, 0), std::sin(0.17), std::cos(0.17));
        p->SetPos(2, q.x, q.y);
    }
    AlignSizes(m_piece, ALIGN_BY_LINE, m_points[0], m_points[3]);
    for (int j : {0, 2}) {
        EXPECT_EQ(m_points[0]->GetPos(j), CPoint(0, 0));
        EXPECT_LE(std::abs(m_points[3]->GetPos(j).x), 1) << "the line runs along +y in every size";
    }
}

TEST_F(SizeAlign, ZeroLengthLineGivesNoTurn) {
    m_points[3]->SetPos(2, m_points[0]->GetPos(2).x, m_points[0]->GetPos(2).y);
    AlignSizes(m_piece, ALIGN_BY_LINE, m_points[0], m_points[3]);
    EXPECT_EQ(m_points[0]->GetPos(2), CPoint(0, 0));
    EXPECT_EQ(m_points[1]->GetPos(2), CPoint(5100, 0)) << "moved, not turned";
}

TEST_F(SizeAlign, RefPointsRestoreANestWithinRounding) {
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    m_piece->GetGrainlineRefPoints(&r1, &r2);
    std::vector<std::vector<CPoint>> before;
    for (CGDPPoint* p : m_points) before.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
    // Carry sizes 0 and 2 away, reference points included: a turn and a shift.
    const double turn[3] = {0.4, 0.0, -1.1};
    const CPoint shift[3] = {CPoint(7000, -3000), CPoint(), CPoint(-12345, 999)};
    for (int j : {0, 2})
        for (POSITION pos = m_piece->GetFirstCtrlPointPosition(); pos;) {
            auto* p = dynamic_cast<CGDPPoint*>(m_piece->GetNextCtrlPoint(pos));
            CPoint q = p->GetPos(j);
            RotatePointInPlace(q, CPoint(100, 100), std::sin(turn[j]), std::cos(turn[j]));
            p->SetPos(j, q.x + shift[j].x, q.y + shift[j].y);
        }
    m_piece->SetAlignmentPoints(m_points[0], m_points[1]);
    AlignSizesOnRefPoints(m_piece);
    for (std::size_t k = 0; k < m_points.size(); ++k)
        for (int j = 0; j < 3; ++j) {
            EXPECT_LE(std::abs(m_points[k]->GetPos(j).x - before[k][static_cast<std::size_t>(j)].x), 2) << k << "/" << j;
            EXPECT_LE(std::abs(m_points[k]->GetPos(j).y - before[k][static_cast<std::size_t>(j)].y), 2) << k << "/" << j;
        }
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r2->GetPos(j), r2->GetPos(1));
    CGDPPoint *a = nullptr, *b = nullptr;
    m_piece->GetAlignmentPoints(&a, &b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST_F(SizeAlign, GrainLineStaysUnlessGraded) {
    CGDPPoint* g1 = AddPiecePoint(m_piece, 1000, 1000);
    CGDPPoint* g2 = AddPiecePoint(m_piece, 1000, 6000);
    auto* grain = new CFakeGrain(m_piece, g1, g2);
    m_piece->AddPrimitive(grain);
    m_piece->AddToSize(-1, grain);
    AlignSizes(m_piece, ALIGN_BY_POINT, m_points[0], m_points[0]);
    EXPECT_EQ(g1->GetPos(0), CPoint(1000, 1000));
    // Graded by more than 1 mm (100 units): it moves with the nest.
    g2->SetPos(2, 1000, 6200);
    AlignSizes(m_piece, ALIGN_BY_POINT, m_points[1], m_points[1]);
    // After the first alignment size 2 of B stands 100 to the right.
    EXPECT_EQ(g2->GetPos(2), CPoint(1000 - 100, 6200));
    EXPECT_EQ(g1->GetPos(2), CPoint(1000 - 100, 1000));
}

TEST_F(SizeAlign, EnsureRefPoints) {
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    m_piece->GetGrainlineRefPoints(&r1, &r2);
    r1->SetPos(2, 50, 60);
    m_piece->SetGrainlineRefPoints(r1, r1);
    EnsureGrainlineRefPoints(m_piece);
    CGDPPoint *n1 = nullptr, *n2 = nullptr;
    m_piece->GetGrainlineRefPoints(&n1, &n2);
    EXPECT_EQ(n1, r1);
    EXPECT_NE(n2, r1);
    EXPECT_EQ(n2->GetPos(2), CPoint(50, 60 + 200000));
    POSITION head = m_piece->GetFirstCtrlPointPosition();
    EXPECT_EQ(m_piece->GetNextCtrlPoint(head), n2);
    RecreateGrainlineRefPoints(m_piece, 1, 0);
    m_piece->GetGrainlineRefPoints(&n1, &n2);
    EXPECT_EQ(n1->GetPos(2), CPoint(50, 60));
}

}  // namespace
