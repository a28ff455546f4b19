// The pick records' defaults and equality, and the design point a pick makes
// in every size.
#include "ToolFixture.h"

#include "model/file/StyleFile.h"

namespace {

TEST(PickRecords, DefaultsCopiesAndEquality) {
    CPickInfo a, b;
    EXPECT_EQ(a.m_bFromStart, 1);
    EXPECT_EQ(a.m_nKind, 0);
    EXPECT_TRUE(a == b);
    // The same line with polylines of different sizes are different references.
    a.m_Line1.m_Polyline.AddTail(CPoint(0, 0));
    EXPECT_FALSE(a == b);
    a.Clear();
    EXPECT_TRUE(a == b);

    CPickState s, t;
    s.m_CursorTexts.emplace_back(CPoint(1, 2), "x");
    s.m_nPromptId = 7;
    EXPECT_TRUE(s == t);  // texts and prompt take no part
    t = s;
    ASSERT_EQ(t.m_CursorTexts.size(), 1u);
    EXPECT_EQ(t.m_CursorTexts[0].m_strText, "x");
    t.m_nSizeFilter = 2;
    EXPECT_FALSE(s == t);

    s.SetPieceFilter(nullptr);
    EXPECT_EQ(s.m_nKindMask, PICK_AREA_DRAFTING);
    CGStyle style("", "", "", "", "", CGStyle::kCurrentVersion, 100);
    CGPattern piece(&style);
    s.SetPieceFilter(&piece);
    EXPECT_EQ(s.m_nKindMask, PICK_AREA_PIECES);
    s.Reset();
    EXPECT_EQ(s.m_nKindMask, 3);
    EXPECT_EQ(s.m_nDetailMask, 0x47);
    EXPECT_EQ(s.m_nPieceKinds, 0x303);
    EXPECT_EQ(s.m_pPieceFilter, nullptr);
}

class MakePoint : public ToolTest {
protected:
    std::vector<CPoint> Positions(const CGDPPoint* p) const {
        std::vector<CPoint> out;
        for (int s = 0; s < 3; ++s) out.push_back(p->GetPos(s));
        return out;
    }
    int DraftElements() const { return m_style->GetCtrlPointCount(); }
};

TEST_F(MakePoint, DraftingKinds) {
    CGDPPoint* graded = Point({500, 500}, 100);
    CGDPPoint* a = Point({1000, 1000});
    CGDPPoint* b = Point({5000, 1000});
    CGDPLine* across = Line({a, b});
    // A vertical line 2500 units further right per size: it meets the
    // horizontal one in the base size only.
    CGDPLine* parting = Line({Point({3000, 0}, 2500), Point({3000, 2000}, 2500)});
    // One 1000 units further right per size: it meets it in every size.
    CGDPLine* moving = Line({Point({3000, 0}, 1000), Point({3000, 2000}, 1000)});

    struct Case {
        const char* name;
        int kind;
        CGDPLine* second;
        CPoint pt, ref;
        CSize offset;
        std::vector<CPoint> expected;
    } cases[] = {
        {"free", PICK_FREE, nullptr, {7, 8}, {}, {}, {{7, 8}, {7, 8}, {7, 8}}},
        {"on line", PICK_ON_LINE, nullptr, {2000, 1000}, {}, {}, {{2000, 1000}, {2000, 1000}, {2000, 1000}}},
        {"crossing in every size", PICK_CROSSING, moving, {3000, 1000}, {}, {},
         {{2000, 1000}, {3000, 1000}, {4000, 1000}}},
        // Where the lines part, the last crossing found stands.
        {"crossing in the base only", PICK_CROSSING, parting, {3000, 1000}, {}, {},
         {{3000, 1000}, {3000, 1000}, {3000, 1000}}},
        {"moved crossing", PICK_CROSSING_OFFSET, moving, {3100, 1200}, {3000, 1000}, {100, 200},
         {{2100, 1200}, {3100, 1200}, {4100, 1200}}},
        // The offset is added once where the lines do not cross.
        {"moved crossing, base only", PICK_CROSSING_OFFSET, parting, {3100, 1200}, {3000, 1000}, {100, 200},
         {{3100, 1200}, {3100, 1200}, {3100, 1200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPickInfo pick;
        pick.m_nKind = c.kind;
        pick.m_pt = c.pt;
        pick.m_ptRef = c.ref;
        pick.m_szOffset = c.offset;
        pick.m_nSize = 1;
        pick.m_Line1.m_pLine = across;
        pick.m_Line2.m_pLine = c.second;
        const int before = DraftElements();
        CGDPPoint* point = pick.MakePoint();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(DraftElements(), before + 1);
        EXPECT_EQ(point->GetOwnerStyle(), m_style);
        EXPECT_EQ(Positions(point), c.expected);
    }

    CPickInfo moved;
    moved.m_nKind = PICK_POINT_OFFSET;
    moved.m_pPoint = graded;
    moved.m_szOffset = CSize(10, -20);
    EXPECT_EQ(Positions(moved.MakePoint()), (std::vector<CPoint>{{410, 480}, {510, 480}, {610, 480}}));

    CPickInfo existing;
    existing.m_nKind = PICK_POINT;
    existing.m_pPoint = graded;
    for (int kind : {PICK_POINT, PICK_NONE, PICK_ELEMENT, PICK_PIECE_ELEMENT}) {
        SCOPED_TRACE(kind);
        existing.m_nKind = kind;
        const int before = DraftElements();
        EXPECT_EQ(existing.MakePoint(), kind == PICK_POINT ? graded : nullptr);
        EXPECT_EQ(DraftElements(), before);
    }
}

TEST_F(MakePoint, PieceKindsGradeAlongTheBorder) {
    // The top edge runs from (0, 0) to (2000 + 500·(size - base), 0).
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {}, 0.0, 500);
    CGPPrimitive* border = piece->GetPrimitiveAt(0);
    const int before = piece->GetCtrlPointCount();

    CPickInfo on;
    on.m_nKind = PICK_ON_LINE;
    on.m_pPiece = piece;
    on.m_pHost = border;
    on.m_nSize = 1;
    on.m_pt = CPoint(1000, 0);
    CGDPPoint* p = on.MakePoint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetOwnerPattern(), piece);
    EXPECT_EQ(piece->GetCtrlPointCount(), before + 1);
    EXPECT_EQ(Positions(p), (std::vector<CPoint>{{750, 0}, {1000, 0}, {1250, 0}}));

    CPickInfo moved = on;
    moved.m_nKind = PICK_DIVISION_OFFSET;
    moved.m_szOffset = CSize(100, 200);
    moved.m_pt = CPoint(1100, 200);
    CGDPPoint* q = moved.MakePoint();
    EXPECT_EQ(moved.m_pt, CPoint(1000, 0));  // left without its offset
    EXPECT_EQ(Positions(q), (std::vector<CPoint>{{850, 200}, {1100, 200}, {1350, 200}}));

    CPickInfo ctrl;
    ctrl.m_nKind = PICK_CTRL_POINT;
    auto* border_ = dynamic_cast<CGPCurve*>(border);
    POSITION pos = border_->GetFirstCtrlPointPosition();
    ctrl.m_Elem.m_pCtrlPoint = border_->GetNextCtrlPoint(pos);
    EXPECT_EQ(ctrl.MakePoint(), ctrl.m_Elem.m_pCtrlPoint->m_pPoint);
}

// The positions a pick gives in every size, asked without changing the style:
// a point on a graded border is graded and dropped again; a graded border
// point keeps its own positions (grading it along the border again would
// overwrite them).
TEST_F(MakePoint, SizePositionsLeaveTheStyleAsItWas) {
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {}, 0.6, 500);
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    POSITION pos = border->GetFirstCtrlPointPosition();
    border->GetNextCtrlPoint(pos);
    CGPCtrlPoint* corner = border->GetNextCtrlPoint(pos);
    // The corner's own grade, off the border's proportional walk.
    corner->m_pPoint->SetPos(2, 2600, 70);
    const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
    const int elements = piece->GetCtrlPointCount();

    CPickInfo on;
    on.m_nKind = PICK_ON_LINE;
    on.m_pPiece = piece;
    on.m_pHost = border;
    on.m_nSize = 1;
    on.m_pt = CPoint(1000, 0);
    CPickInfo ctrl;
    ctrl.m_nKind = PICK_CTRL_POINT;
    ctrl.m_pPiece = piece;
    ctrl.m_pHost = border;
    ctrl.m_nSize = 1;
    ctrl.m_pt = CPoint(2000, 0);
    ctrl.m_Elem.m_pCtrlPoint = corner;
    CPickInfo point = ctrl;
    point.m_nKind = PICK_POINT;
    point.m_pPoint = corner->m_pPoint;
    CPickInfo free;
    free.m_nKind = PICK_FREE;
    free.m_pt = CPoint(-40, 90);
    CPickInfo nothing;
    struct Case {
        const char* what;
        const CPickInfo& pick;
        std::vector<CPoint> expected;
    } cases[] = {
        {"on the border", on, {{750, 0}, {1000, 0}, {1300, 35}}},
        {"the graded corner as a control point", ctrl, {{1500, 0}, {2000, 0}, {2600, 70}}},
        {"the graded corner as a design point", point, {{1500, 0}, {2000, 0}, {2600, 70}}},
        {"free in the drafting area", free, {{-40, 90}, {-40, 90}, {-40, 90}}},
        {"no point", nothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPickInfo asked = c.pick;
        EXPECT_EQ(GetPickSizePositions(c.pick), c.expected);
        EXPECT_TRUE(c.pick == asked);
        EXPECT_EQ(piece->GetCtrlPointCount(), elements);
        EXPECT_TRUE(WriteStyleBytes(*m_style, 1) == before);
    }
}

}  // namespace
