// The size alignment tool on the tool harness (three sizes, base size S1,
// undo entries as the design file's bytes): a click aligns every size on a
// point (in X, Y or both by the keys held), a drag along a line, a right
// click brings the sizes back; each is one undo entry.
#include "GradingFixture.h"

#include "model/edit/SizeAlign.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/RecordingDC.h"
#include "tools/cutting/SeamToBorder.h"
#include "tools/grading/AlignSize.h"
#include "tools/grading/PieceItemPoints.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

class AlignSize : public GradingToolTest<CTAlignSize> {
protected:
    void SetUp() override {
        GradingToolTest<CTAlignSize>::SetUp();
        // A piece whose third corner grows 300 right and 200 down a size.
        m_piece = Rect(CPoint(0, 0), 0.0);
        GradeShown(Corner(m_piece, 2), CPoint(300, 200));
    }
    CPoint At(int corner) const { return PieceAt(m_piece, Corner(m_piece, corner)->GetPos(1)); }

    CGPattern* m_piece = nullptr;
};

// A click on the grown corner aligns every size on it, in the axes the keys
// choose; one undo entry gives the bytes of before.
TEST_F(AlignSize, AClickAlignsOnThePointInTheChosenAxes) {
    const struct {
        std::set<UINT> keys;
        bool x, y;
    } cases[] = {{{}, true, true}, {{'X'}, true, false}, {{0x78}, true, false}, {{'Y'}, false, true},
                 {{0x79}, false, true}, {{'X', 'Y'}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " keys " << c.keys.size());
        const std::vector<BYTE> before = Bytes();
        m_bytes.m_entries.clear();
        m_draft.m_keysDown = c.keys;
        const CPoint at = At(2);
        Click(m_tool, at);
        EXPECT_EQ(m_tool.m_nStep, 0);
        for (int s = 0; s < 3; ++s) {
            const CPoint off = ShownOffset(Corner(m_piece, 2), s);
            EXPECT_EQ(off.x == 0, c.x || s == 1) << "size " << s;
            EXPECT_EQ(off.y == 0, c.y || s == 1) << "size " << s;
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_TRUE(m_bytes.RollBack());
        // The rollback read a new style: the piece is its first.
        POSITION pos = m_style->GetFirstPatternPosition();
        m_piece = m_style->GetNextPattern(pos);
        m_tool.Reset();
    }
}

// A drag from one corner to another aligns along their line: both corners
// keep the base size's direction, the first lies on its base position.
TEST_F(AlignSize, ADragAlignsAlongTheLine) {
    Press(m_tool, At(0));
    EXPECT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, At(2), MK_LBUTTON);
    Release(m_tool, At(2));
    EXPECT_EQ(m_tool.m_nStep, 0);
    const CPoint base0 = Corner(m_piece, 0)->GetPos(1), base2 = Corner(m_piece, 2)->GetPos(1);
    const double baseAngle = std::atan2(base2.y - base0.y, base2.x - base0.x);
    for (int s : {0, 2}) {
        const CPoint p0 = Corner(m_piece, 0)->GetPos(s), p2 = Corner(m_piece, 2)->GetPos(s);
        EXPECT_LE(std::abs(p0.x - base0.x) + std::abs(p0.y - base0.y), 2) << "size " << s;
        EXPECT_NEAR(std::atan2(p2.y - p0.y, p2.x - p0.x), baseAngle, 1e-3) << "size " << s;
    }
}

// A release over nothing keeps the tool waiting; Esc and the step undo drop
// the first point without touching the style.
TEST_F(AlignSize, ReleaseOverNothingEscapeAndStepUndo) {
    const std::vector<BYTE> before = Bytes();
    for (int way = 0; way < 2; ++way) {
        Press(m_tool, At(0));
        Release(m_tool, PieceAt(m_piece, CPoint(-30000, -30000)));
        EXPECT_EQ(m_tool.m_nStep, 1);
        EXPECT_TRUE(m_tool.CanUndoStep());
        if (way == 0) m_tool.Cancel();
        else m_tool.UndoStep();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.GetFirstPoint(), nullptr);
    }
    EXPECT_EQ(Bytes(), before);
}

// A right click inside the piece after several alignments brings every size
// back; on empty space it changes nothing.
TEST_F(AlignSize, RightClickRestoresTheSizes) {
    std::vector<CPoint> before;
    for (int s = 0; s < 3; ++s)
        for (int corner : {0, 2}) before.push_back(Corner(m_piece, corner)->GetPos(s));
    Click(m_tool, At(2));
    m_draft.m_keysDown = {'X'};
    Click(m_tool, At(0));
    m_draft.m_keysDown.clear();
    EXPECT_EQ(ShownOffset(Corner(m_piece, 2), 0).y, 0);

    const std::vector<BYTE> aligned = Bytes();
    RightClick(m_tool, PieceAt(m_piece, CPoint(-30000, -30000)));
    EXPECT_EQ(Bytes(), aligned) << "nothing under the cursor";
    m_bytes.m_entries.clear();
    RightClick(m_tool, PieceAt(m_piece, CPoint(2000, 1000)));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    std::size_t i = 0;
    for (int s = 0; s < 3; ++s)
        for (int corner : {0, 2}) {
            const CPoint back = Corner(m_piece, corner)->GetPos(s), expected = before[i++];
            EXPECT_LE(std::abs(back.x - expected.x) + std::abs(back.y - expected.y), 2) << "size " << s << " corner " << corner;
        }
}

// A click on a notch aligns at once on a new point that follows the notch in
// every size; the point is the piece's before the alignment's undo entry, so
// undoing the alignment keeps it.
TEST_F(AlignSize, ANotchAlignsOnAPointThatFollowsIt) {
    // 10 mm up the grown right edge from its lower corner.
    CGNotch* notch = AddNotch(m_piece, Corner(m_piece, 1), 1000);
    const int points = m_piece->GetCtrlPointCount();
    m_bytes.m_entries.clear();
    Press(m_tool, PieceAt(m_piece, CPoint(4000, 1000)));
    EXPECT_EQ(m_tool.m_nStep, 0) << "aligned at once";
    ASSERT_EQ(m_piece->GetCtrlPointCount(), points + 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    CReadResult read;
    std::unique_ptr<CGStyle> undone = ReadStyleBytes(m_bytes.m_entries.back(), &read);
    ASSERT_TRUE(undone);
    POSITION pos = undone->GetFirstPatternPosition();
    EXPECT_EQ(undone->GetNextPattern(pos)->GetCtrlPointCount(), points + 1) << "the follower stays after undo";
    // Every size now has the notch where the base size has it.
    CGNotchGeometryList base, other;
    notch->GetGeometry(1, &base);
    notch->GetGeometry(0, &other);
    ASSERT_FALSE(base.IsEmpty());
    ASSERT_FALSE(other.IsEmpty());
    const CPoint a = m_piece->RotatePoint(base.GetHead().m_Base.x, base.GetHead().m_Base.y);
    const CPoint b = m_piece->RotatePoint(other.GetHead().m_Base.x, other.GetHead().m_Base.y);
    EXPECT_LE(std::abs(a.x - b.x) + std::abs(a.y - b.y), 3);
}

// A click on the first or last buttonhole of a row along a line aligns at
// once on the row's point at that end; a middle hole is not taken.
TEST_F(AlignSize, AButtonholeRowAlignsOnItsEndPoint) {
    // A line whose first node moves 200 right a size, the last 300 down.
    CGAssistantCurve* curve = AddPieceLine(
        m_piece, {{{500, 500}, {200, 0}}, {{3500, 500}, {0, 300}}});
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    CGDPLine* line = curve->GetLine();
    CGDPPoint* first = nullptr;
    CGDPPoint* last = nullptr;
    {
        POSITION pos = line->GetFirstNodePosition();
        first = line->GetNextNode(pos)->m_pPoint;
        last = line->GetNextNode(pos)->m_pPoint;
    }
    auto* row = new CGButtonHole(m_piece, line, {3, 3, 3}, first, {400, 400, 400}, last, {400, 400, 400}, 1, 1, 1,
                                 {0, 0, 0}, CGButtonHoleAttr());
    m_piece->AddPrimitive(row);
    m_piece->AddToSize(-1, row);
    const CPointList holes = HoleRowPositions(row, 1);
    ASSERT_EQ(holes.GetCount(), 3);
    struct {
        int hole;
        CGDPPoint* aligned;  // null: nothing happens
    } cases[] = {{1, nullptr}, {0, first}, {2, last}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        const std::vector<BYTE> before = Bytes();
        m_bytes.m_entries.clear();
        Press(m_tool, PieceAt(m_piece, holes.GetAt(holes.FindIndex(c.hole))));
        EXPECT_EQ(m_tool.m_nStep, 0);
        if (!c.aligned) {
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        for (int s : {0, 2}) ExpectShownOffset(c.aligned, s, CPoint(0, 0));
        ASSERT_TRUE(m_bytes.RollBack());
        POSITION pos = m_style->GetFirstPatternPosition();
        m_piece = m_style->GetNextPattern(pos);
        m_tool.Reset();
        // The rolled-back style has new objects: find the row's ends again.
        for (POSITION at = m_piece->GetFirstPrimitivePosition(); at;)
            if (auto* again = dynamic_cast<CGAssistantCurve*>(m_piece->GetNextPrimitive(at))) {
                POSITION node = again->GetLine()->GetFirstNodePosition();
                first = again->GetLine()->GetNextNode(node)->m_pPoint;
                last = again->GetLine()->GetNextNode(node)->m_pPoint;
            }
        if (c.hole == 0) cases[2].aligned = last;
    }
}

// A drag ending on a border paired with a seam line drops the seam-line
// items first, as an undo step of their own, then aligns.
TEST_F(AlignSize, ASeamPairedBorderDropsItsSeamItemsFirst) {
    CGPCurve* border = BorderOf(m_piece);
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = border->GetNextCtrlPoint(pos);
        p->m_pSeam = new CGSeamAllowance(p, 1000, 1000, 1, 0, nullptr);
    }
    border->SetModified(-1);
    const CPoint from = At(0), to = At(2);
    CTSeamToBorder exchange;
    exchange.Activate();
    // There and back: the border is the sewing line again, its cut line kept beside it.
    exchange.ExchangePiece(m_piece);
    exchange.ExchangePiece(m_piece);
    exchange.Deactivate();
    CGPPrimitive* seam = nullptr;
    ASSERT_TRUE(m_piece->FindInSize(1, PK_SEAM_LINE, &seam));
    const std::vector<BYTE> before = Bytes();
    m_bytes.m_entries.clear();

    Press(m_tool, from);
    Move(m_tool, to, MK_LBUTTON);
    Release(m_tool, to);
    EXPECT_EQ(m_tool.m_nStep, 0);
    seam = nullptr;
    EXPECT_FALSE(m_piece->FindInSize(1, PK_SEAM_LINE, &seam));
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);
    const std::vector<BYTE> aligned = Bytes();
    ASSERT_TRUE(m_bytes.RollBack());
    const std::vector<BYTE> dropped = Bytes();
    EXPECT_NE(dropped, aligned);
    EXPECT_NE(dropped, before);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// While the second point is awaited the first one keeps its control point's
// own mark (the same drawing the piece gives it, in the pick colour), beside
// the rubber band.
TEST_F(AlignSize, TheFirstPointKeepsItsControlPointMark) {
    Press(m_tool, At(2));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, PieceAt(m_piece, CPoint(-5000, -5000)), MK_LBUTTON);
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CRecordingDC own;
    const CGPCtrlPoint* corner = BorderOf(m_piece)->GetCtrlPointByIndex(2);
    corner->Draw(&own, m_style->GetBaseSizeIndex(), m_piece->GetPlacement(), g_MarkColor1,
                 m_piece->GetPlacedView(m_style->GetViewScale()));
    std::vector<std::string> lines, mark;
    for (const SDCCall& call : drawn.GetCalls()) lines.push_back(call.ToString());
    for (const SDCCall& call : own.GetCalls()) mark.push_back(call.ToString());
    ASSERT_FALSE(mark.empty());
    EXPECT_NE(std::search(lines.begin(), lines.end(), mark.begin(), mark.end()), lines.end());
    // Over nothing the band runs from the first point to the cursor.
    const CPoint from = Px(At(2)), cursor = Px(PieceAt(m_piece, CPoint(-5000, -5000)));
    auto near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    bool band = false;
    for (const SDCCall& call : drawn.GetCalls())
        band |= call.kind == SDCCall::EKind::Polyline && call.points.size() >= 2 && near(call.points.front(), from) &&
                near(call.points.back(), cursor);
    EXPECT_TRUE(band);
}

// The reference points are renewed when a line of the piece uses one.
// Ungraded reference points are centred on the border's box in the base size
// before a click aligns: their midpoint is the mean of the border's smallest
// and largest coordinates, and the two stay 2000 mm apart along y.
TEST_F(AlignSize, AClickCentresUngradedReferencePointsOnTheBorder) {
    const struct {
        const char* what;
        CPoint lo, hi, centre;
    } cases[] = {
        {"even sums", {0, 0}, {4000, 2000}, {2000, 1000}},
        {"odd sums round half away from zero", {-3, -1}, {4000, 2000}, {1999, 1000}},
        {"negative odd sums round half away from zero", {-4001, -2001}, {-2, -4}, {-2002, -1003}},
        {"negative even sums", {-4000, -2000}, {-2, -4}, {-2001, -1002}},
    };
    int placed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each piece well away from the others on the work area.
        const CPoint offset(0, -30000 * ++placed);
        CGPattern* piece = Piece({c.lo, {c.hi.x, c.lo.y}, c.hi, {c.lo.x, c.hi.y}}, offset, 0.0);
        EnsureGrainlineRefPoints(piece);
        Click(m_tool, PieceAt(piece, Corner(piece, 1)->GetPos(1)));
        CGDPPoint *r1 = nullptr, *r2 = nullptr;
        piece->GetGrainlineRefPoints(&r1, &r2);
        ASSERT_TRUE(r1 && r2);
        const int base = m_style->GetBaseSizeIndex();
        const CPoint p1 = r1->GetPos(base), p2 = r2->GetPos(base);
        EXPECT_EQ(p1.x, c.centre.x);
        EXPECT_EQ(p2.x, c.centre.x);
        EXPECT_EQ(p2.y - p1.y, 2000 * m_style->GetUnitsPerMM());
        EXPECT_EQ((p1.y + p2.y) / 2, c.centre.y);
        m_tool.Reset();
    }
}

TEST_F(AlignSize, UsedReferencePointsAskForRenewal) {
    int first = 0, second = 0;
    EXPECT_FALSE(CTAlignSize::CheckReferencePoints(nullptr, &first, &second));
    EnsureGrainlineRefPoints(m_piece);
    EXPECT_FALSE(CTAlignSize::CheckReferencePoints(m_piece, &first, &second));
    CGDPPoint* a = nullptr;
    CGDPPoint* b = nullptr;
    m_piece->GetGrainlineRefPoints(&a, &b);
    auto* line = new CGDPLine(m_piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, Corner(m_piece, 0)}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    m_piece->AddCtrlPoint(line);
    EXPECT_TRUE(CTAlignSize::CheckReferencePoints(m_piece, &first, &second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
