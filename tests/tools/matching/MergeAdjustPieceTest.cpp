// The merge-adjust tool on piece borders: a front and a back piece in three
// graded sizes, the back one turned 30 degrees, whose necklines run over the
// shoulder seam. The parts are picked on the borders, laid shoulder to
// shoulder in the work area, adjusted in every size and rebuilt into the
// borders under one undo entry, whatever happened to the pieces meanwhile.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "model/piece/GBorder.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/matching/AssemblingModify.h"
#include "common/FileWriters.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

namespace {

struct CBorderSpec {
    CPoint at;
    int type;
    CSize perSize{0, 0};
};

class MergeAdjustPieceTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kAssemblingPieceClass] = &m_variant;
        m_draft.m_classTools[kAssemblingDraftClass] = &m_draftVariant;
        m_tool.Activate();
        // Front: centre-front neck, neckline middle, side neck, shoulder tip, hem corners.
        front = Piece({{{0, 8000}, CPT_CORNER},
                       {{5000, 6000}, CPT_CURVE, {0, 300}},
                       {{8000, 0}, CPT_CORNER, {200, 0}},
                       {{20000, 4000}, CPT_CORNER, {200, 0}},
                       {{20000, 40000}, CPT_CORNER},
                       {{0, 40000}, CPT_CORNER}},
                      {0, 0}, 0.0);
        back = Piece({{{0, 2000}, CPT_CORNER},
                      {{4000, 1500}, CPT_CURVE, {0, 100}},
                      {{8000, 0}, CPT_CORNER, {200, 0}},
                      {{20000, 4000}, CPT_CORNER, {200, 0}},
                      {{20000, 30000}, CPT_CORNER},
                      {{0, 30000}, CPT_CORNER}},
                     {-60000, 0}, M_PI / 6);
        // Picks search the base size only.
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
    }
    CGPattern* Piece(std::initializer_list<CBorderSpec> spec, CPoint offset, double angle) {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (const CBorderSpec& b : spec) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = b.type;
            cp->m_bGrading = b.type == CPT_CORNER;
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, b.at.x + b.perSize.cx * (s - 1), b.at.y + b.perSize.cy * (s - 1));
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, offset, spec.begin()->at, angle);
        return piece;
    }
    static CGBorder* Border(CGPattern* piece) { return Primitives<CGBorder>(piece).front(); }
    static std::vector<CGPCtrlPoint*> CtrlPoints(CGPattern* piece) {
        std::vector<CGPCtrlPoint*> out;
        CGBorder* border = Border(piece);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    // Every control point's position in every size.
    static std::vector<CPoint> Positions(CGPattern* piece) {
        std::vector<CPoint> out;
        for (CGPCtrlPoint* cp : CtrlPoints(piece))
            for (int s = 0; s < 3; ++s) out.push_back(cp->m_pPoint->GetPos(s));
        return out;
    }
    static std::size_t ElementCount(CGPattern* piece) { return static_cast<std::size_t>(piece->GetCtrlPointCount()); }
    static std::size_t LineCount(CGPattern* piece) {
        std::size_t n = 0;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            n += dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos)) != nullptr;
        return n;
    }
    // A point of a piece's frame (base size) in the work area.
    CPoint At(CGPattern* piece, CPoint p) const { return PieceAt(piece, p); }
    // Both necklines, then the two shoulders, the front one near the neck:
    // matched at the seam heads.
    void PickAll(CPoint backSeam = {14000, 2000}) {
        Click(m_tool, At(front, {5000, 6000}));
        Click(m_tool, At(back, {4000, 1500}));
        RightClick(m_tool, {90000, 90000});
        Click(m_tool, At(front, {10000, 667}));
        Click(m_tool, At(back, backSeam));
        RightClick(m_tool, {90000, 90000});
    }
    // Everything picked, the back flipped over the shoulder so the curve runs
    // on across the seam, and the smoothing line made through both.
    void PickAllAndSmooth() {
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        m_variant.SetFlipMode(1);
        Click(m_tool, WorkNode(1, 2)->GetPos(1));
        ASSERT_EQ(m_variant.m_Groups[1].m_bFlipped, 1);
        m_variant.SetShapeMode(1);
        ASSERT_NE(m_variant.m_pSmoothLine, nullptr);
    }
    CGDPPoint* WorkNode(std::size_t group, int index) {
        const CGDPLine* line = m_variant.m_Groups[group].m_pLine;
        POSITION pos = line->GetFirstNodePosition();
        CGDCtrlPoint* node = nullptr;
        for (int i = 0; i <= index; ++i) node = line->GetNextNode(pos);
        return node->m_pPoint;
    }
    // The pieces again after a rollback replaced the style.
    void FindPieces() {
        m_tool.Activate();
        POSITION pos = m_style->GetFirstPatternPosition();
        front = m_style->GetNextPattern(pos);
        back = m_style->GetNextPattern(pos);
    }

    CTAssemblingModify m_tool;
    CTAssemblingModify_P m_variant;
    CTAssemblingModify_D m_draftVariant;
    CGPattern *front{}, *back{};
};

TEST_F(MergeAdjustPieceTest, PartsPickedOnBordersAreLaidShoulderToShoulderInEverySize) {
    Click(m_tool, At(front, {5000, 6000}));
    ASSERT_EQ(m_tool.GetHelper(), &m_variant);
    ASSERT_EQ(m_variant.m_modLines.size(), 1u);
    EXPECT_EQ(m_variant.m_modLines[0].m_CtrlPoints.size(), 3u);
    EXPECT_EQ(m_variant.m_nWorkSize, 1);
    // Parts picked alone leave the undo to the document; the tool's own undo step drops the part.
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    const std::size_t frontElements = ElementCount(front), backElements = ElementCount(back);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_variant.m_nWorkSize, -1);
    EXPECT_EQ(m_variant.m_nMatchEnd, 1);
    ASSERT_EQ(m_variant.m_Groups.size(), 2u);
    EXPECT_EQ(LineCount(front), 2u);
    EXPECT_EQ(LineCount(back), 2u);
    EXPECT_TRUE(m_variant.m_Dialog.m_pTool == &m_variant);
    // The back neckline was turned to start at the shoulder; laid on, it
    // starts where the front one ends, in every size.
    EXPECT_EQ(m_variant.m_Groups[1].m_bLineForward, 0);
    EXPECT_EQ(m_variant.m_Groups[1].m_bInSeamForward, 1);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_LE(PointDistance(WorkNode(1, 0)->GetPos(s), WorkNode(0, 2)->GetPos(s)), 2);
        EXPECT_EQ(WorkNode(0, 2)->GetPos(s), CPoint(8000 + 200 * (s - 1), 0));
    }
    // A tool switch takes the entry back with the working lines.
    m_tool.Deactivate();
    FindPieces();
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(ElementCount(front), frontElements);
    EXPECT_EQ(ElementCount(back), backElements);
}

TEST_F(MergeAdjustPieceTest, SeamsForTheWrongJunctionDropThePickAndChangeNothing) {
    const std::vector<BYTE> before = Bytes();
    // The back piece's side instead of its shoulder shares no end with the neckline.
    PickAll({20000, 17000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(MergeAdjustPieceTest, ADragInTheBaseSizeIsWrittenIntoTheBorderInEverySize) {
    struct Case {
        const char* what;
        int matchOneSize;
        bool turnBackMeanwhile;
    };
    const Case cases[] = {
        {"every size along", 0, false},
        {"only the base size with one-size matching", 1, false},
        {"the back piece turned before the right click", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_MatchOneSize = c.matchOneSize;
        const std::vector<BYTE> before = Bytes();
        const std::vector<CPoint> frontBefore = Positions(front), backBefore = Positions(back);
        const std::vector<CGPCtrlPoint*> frontPoints = CtrlPoints(front);
        const std::size_t frontElements = ElementCount(front), backElements = ElementCount(back);
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        // The front neckline's middle node and the back one's, each by (300, -200).
        for (auto [group, at] : {std::pair<std::size_t, int>{0, 1}, {1, 1}}) {
            const CPoint from = WorkNode(group, at)->GetPos(1);
            Press(m_tool, from);
            ASSERT_EQ(m_variant.m_nStep, 3);
            Move(m_tool, from + CSize(300, -200), MK_LBUTTON);
            Release(m_tool, from + CSize(300, -200));
            Press(m_tool, from + CSize(300, -200));
            EXPECT_EQ(m_variant.m_nStep, 2);
        }
        if (c.turnBackMeanwhile) back->SetPlacement(1, CPoint(-70000, -5000), CPoint(0, 2000), M_PI / 3);
        RightClick(m_tool, {90000, 90000});
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_EQ(m_bytes.m_nPushes, 1);
        EXPECT_EQ(ElementCount(front), frontElements);
        EXPECT_EQ(ElementCount(back), backElements);
        EXPECT_EQ(CtrlPoints(front), frontPoints);
        const std::vector<CPoint> frontAfter = Positions(front), backAfter = Positions(back);
        for (std::size_t k = 0; k < frontAfter.size(); ++k) {
            const int s = static_cast<int>(k % 3);
            const bool moved = k / 3 == 1 && (s == 1 || !c.matchOneSize);
            SCOPED_TRACE(k);
            // The front is not turned: exactly the drag; the back is turned
            // 30 degrees: the drag's length, within the pixel the mouse hit.
            EXPECT_EQ(frontAfter[k], moved ? frontBefore[k] + CSize(300, -200) : frontBefore[k]);
            const double shift = PointDistance(backAfter[k], backBefore[k]);
            if (moved) EXPECT_NEAR(shift, 360.6, 10);
            else EXPECT_EQ(backAfter[k], backBefore[k]);
        }
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        m_bytes.RollBack();
        EXPECT_EQ(Bytes(), before);
        m_bytes.m_nPushes = 0;
        FindPieces();
    }
}

TEST_F(MergeAdjustPieceTest, ARebuiltPartKeepsItsEndsAndGainsOrDropsInteriorPoints) {
    struct Case {
        const char* what;
        bool insert;
        std::size_t count;
    };
    for (const Case& c : {Case{"a node inserted", true, 7u}, Case{"the middle node deleted", false, 5u}}) {
        SCOPED_TRACE(c.what);
        const std::vector<CGPCtrlPoint*> points = CtrlPoints(front);
        const std::vector<CPoint> positions = Positions(front);
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        if (c.insert) {
            // On the straight stretch of the laid-out line near the shoulder.
            CPointList polyline;
            m_variant.m_Groups[0].m_pLine->BuildSizePolyline(1, &polyline);
            CPoint on;
            PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), ExactPolylineLength(polyline) * 0.8, on);
            Press(m_tool, on);
            ASSERT_EQ(m_variant.m_nStep, 3);
            Press(m_tool, on);
        } else {
            Move(m_tool, WorkNode(0, 1)->GetPos(1));
            EXPECT_EQ(m_tool.OnDeleteDown(), 1);
            m_tool.OnDeleteUp();
        }
        RightClick(m_tool, {90000, 90000});
        const std::vector<CGPCtrlPoint*> after = CtrlPoints(front);
        ASSERT_EQ(after.size(), c.count);
        // The ends and the rest of the border are the same control points, where they were.
        EXPECT_EQ(after.front(), points[0]);
        EXPECT_EQ(after[after.size() - 4], points[2]);
        for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(after[after.size() - k], points[points.size() - k]);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(after.front()->m_pPoint->GetPos(s), positions[static_cast<std::size_t>(s)]);
            EXPECT_EQ(after[after.size() - 4]->m_pPoint->GetPos(s), positions[static_cast<std::size_t>(6 + s)]);
        }
        CheckModelInEverySize();
        m_bytes.RollBack();
        m_bytes.m_nPushes = 0;
        FindPieces();
    }
}

TEST_F(MergeAdjustPieceTest, EscUndoAndTheFlipModeGiveTheBytesOfBefore) {
    struct Case {
        const char* what;
        int way;  // 0 Esc, 1 undo step, 2 Esc in flip mode then again, 3 Esc with fixed length then again
    };
    const Case cases[] = {{"Esc", 0},
                          {"an undo step that keeps the adjustment, then Esc", 1},
                          {"Esc in flip mode, then again", 2},
                          {"Esc with fixed length, then again", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        if (c.way == 2 || c.way == 3) {
            if (c.way == 2) m_variant.SetFlipMode(1);
            else m_variant.SetFixedLength(1);
            m_tool.Cancel();
            EXPECT_EQ(m_variant.m_nStep, 2);
            EXPECT_EQ(m_variant.m_nFlipMode + m_variant.m_nFixedLength, 0);
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        }
        if (c.way == 1) {
            EXPECT_EQ(m_tool.UndoStep(), 1);
            EXPECT_EQ(m_variant.m_nStep, 2);
            EXPECT_EQ(m_tool.GetHelper(), &m_variant);
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        }
        m_tool.Cancel();
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_FALSE(m_variant.m_Dialog.IsShown());
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), before);
        m_bytes.m_nPushes = 0;
        FindPieces();
    }
}

TEST_F(MergeAdjustPieceTest, AFlippedGroupIsMirroredBackAtTheWriteBack) {
    const std::vector<CPoint> backBefore = Positions(back);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    const CPoint tipBefore = WorkNode(1, 2)->GetPos(1);
    m_variant.m_Dialog.m_bFlipGroup = 1;
    m_variant.m_Dialog.OnFlipGroup();
    ASSERT_EQ(m_variant.m_nFlipMode, 1);
    // The first group's line offers nothing to flip; the second one's does.
    Move(m_tool, WorkNode(0, 1)->GetPos(1));
    EXPECT_EQ(m_variant.m_PickState.m_Pick.m_nKind, PICK_NONE);
    Click(m_tool, WorkNode(1, 1)->GetPos(1));
    EXPECT_EQ(m_variant.m_nFlipMode, 0);
    EXPECT_EQ(m_variant.m_Dialog.m_bFlipGroup, 0);
    EXPECT_EQ(m_variant.m_Groups[1].m_bFlipped, 1);
    // Mirrored about the shoulder: the centre-back end lies on the other side.
    EXPECT_GT(PointDistance(WorkNode(1, 2)->GetPos(1), tipBefore), 1000);
    RightClick(m_tool, {90000, 90000});
    EXPECT_EQ(Positions(back), backBefore);
}

TEST_F(MergeAdjustPieceTest, TheOptionsExcludeEachOtherAndSmoothingMakesItsLine) {
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    CAssemblingModifyDlg& dlg = m_variant.m_Dialog;
    // Flip and fixed length exclude each other.
    dlg.m_bFixedLength = 1;
    dlg.OnFixedLength();
    EXPECT_EQ(m_variant.m_nFixedLength, 1);
    dlg.m_bFlipGroup = 1;
    dlg.OnFlipGroup();
    EXPECT_EQ(m_variant.m_nFlipMode, 1);
    EXPECT_EQ(m_variant.m_nFixedLength, 0);
    EXPECT_EQ(dlg.m_bFixedLength, 0);
    dlg.m_bFixedLength = 1;
    dlg.OnFixedLength();
    EXPECT_EQ(m_variant.m_nFlipMode, 0);
    EXPECT_EQ(dlg.m_bFlipGroup, 0);
    // Fixed length: a dragged node keeps its line's length (a node inserted
    // before gives way); junction ends are not picked.
    dlg.m_bFixedLength = 0;
    dlg.OnFixedLength();
    CPointList polyline;
    m_variant.m_Groups[0].m_pLine->BuildSizePolyline(1, &polyline);
    CPoint on;
    PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), ExactPolylineLength(polyline) * 0.7, on);
    Press(m_tool, on);
    Press(m_tool, on);
    ASSERT_EQ(m_variant.m_Groups[0].m_pLine->GetNodeCount(), 4);
    dlg.m_bFixedLength = 1;
    dlg.OnFixedLength();
    m_variant.m_Groups[0].m_pLine->BuildSizePolyline(1, &polyline);
    const double length = ExactPolylineLength(polyline);
    Move(m_tool, WorkNode(0, 3)->GetPos(1));
    EXPECT_NE(m_variant.m_PickState.m_Pick.m_nKind, PICK_POINT);
    const CPoint from = WorkNode(0, 1)->GetPos(1);
    Press(m_tool, from);
    ASSERT_EQ(m_variant.m_nStep, 3);
    EXPECT_EQ(m_draft.m_nCursor, kCursorAssemblingFixedLength);
    Move(m_tool, from + CSize(0, -400), MK_LBUTTON);
    Press(m_tool, from + CSize(0, -400));
    m_variant.m_Groups[0].m_pLine->BuildSizePolyline(1, &polyline);
    EXPECT_NEAR(ExactPolylineLength(polyline), length, 10);
    EXPECT_NE(WorkNode(0, 1)->GetPos(1), from);
    // 自动顺滑 turns the flip off and keeps it off; the smoothing line runs
    // through five points of each line between the chain's ends.
    dlg.m_bFlipGroup = 1;
    dlg.m_nShapeMode = 1;
    dlg.OnShapeMode();
    EXPECT_FALSE(dlg.IsFlipEnabled());
    EXPECT_EQ(m_variant.m_nFlipMode, 0);
    ASSERT_NE(m_variant.m_pSmoothLine, nullptr);
    EXPECT_EQ(m_variant.m_pSmoothLine->GetNodeCount(), 12);
    dlg.m_bFlipGroup = 1;
    dlg.OnFlipGroup();
    EXPECT_EQ(m_variant.m_nFlipMode, 0);
    // 手动保形 deletes it again.
    const std::size_t elements = StyleElements<CGDPPrimitive>().size();
    dlg.m_nShapeMode = 0;
    dlg.OnShapeMode();
    EXPECT_EQ(m_variant.m_pSmoothLine, nullptr);
    EXPECT_EQ(StyleElements<CGDPPrimitive>().size(), elements - 13);
    EXPECT_TRUE(dlg.IsFlipEnabled());
    m_tool.Cancel();
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

// While parts are picked, the border under the cursor lights up only between
// the control points a click would take, in the base tool (before a variant
// took over) as in the variant's steps 0 and 1; and so does a border part a
// click in step 2 would attach to its group.
TEST_F(MergeAdjustPieceTest, TheHoveredPartOfABorderLightsUpNotTheWholeBorder) {
    g_MarkColor1 = RGB(210, 0, 0);
    g_MarkColor2 = RGB(0, 210, 0);
    g_MarkColor3 = RGB(0, 0, 210);
    auto near = [](CPoint a, CPoint b) { return PointDistance(a, b) <= 2; };
    auto check = [&](const char* what, CGPattern* piece, CPoint hover, CPoint from, CPoint to) {
        Move(m_tool, At(piece, hover));
        CRecordingDC dc;
        m_tool.Draw(&dc);
        const std::vector<std::vector<CPoint>> lit = PolylinesInColour(dc, g_MarkColor1);
        const CPoint a = Px(At(piece, from)), b = Px(At(piece, to));
        int parts = 0;
        for (const std::vector<CPoint>& line : lit) {
            parts += (near(line.front(), a) && near(line.back(), b)) || (near(line.front(), b) && near(line.back(), a));
            // Nothing lit reaches the hem corners, which lie on the rest of the border.
            for (CPoint p : line)
                for (CPoint corner : {CPoint(20000, 40000), CPoint(0, 40000), CPoint(20000, 30000), CPoint(0, 30000)})
                    if (corner != from && corner != to) {
                        EXPECT_FALSE(near(p, Px(At(piece, corner)))) << what << "\n" << dc.Dump();
                    }
        }
        EXPECT_EQ(parts, 1) << what << "\n" << dc.Dump();
    };
    check("base tool, front neckline", front, {5000, 6000}, {0, 8000}, {8000, 0});
    ASSERT_EQ(m_tool.GetHelper(), nullptr);
    Click(m_tool, At(front, {5000, 6000}));
    ASSERT_EQ(m_tool.GetHelper(), &m_variant);
    check("variant step 0, back neckline", back, {4000, 1500}, {0, 2000}, {8000, 0});
    Click(m_tool, At(back, {4000, 1500}));
    RightClick(m_tool, {90000, 90000});
    ASSERT_EQ(m_variant.m_nStep, 1);
    check("variant step 1, front shoulder", front, {14000, 2000}, {8000, 0}, {20000, 4000});
    Click(m_tool, At(front, {14000, 2000}));
    Click(m_tool, At(back, {14000, 2000}));
    RightClick(m_tool, {90000, 90000});
    ASSERT_EQ(m_variant.m_nStep, 2);
    // The back piece's side, from the shoulder tip to the hem, can be attached.
    check("variant step 2, back side", back, {20000, 17000}, {20000, 4000}, {20000, 30000});
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_nKind, PICK_PIECE_ELEMENT);
}

// A chosen part keeps its colour until the cursor is on it or a box catches
// it: then it shows in the first colour, on top, as what the click or the
// release would act on.
TEST_F(MergeAdjustPieceTest, APartUnderTheCursorOrCaughtByTheBoxShowsOverItsChosenColour) {
    g_MarkColor1 = RGB(210, 0, 0);
    g_MarkColor2 = RGB(0, 210, 0);
    g_MarkColor3 = RGB(0, 0, 210);
    const CPoint neckFrom = Px(At(front, {0, 8000})), neckTo = Px(At(front, {8000, 0}));
    const CPoint shoulderFrom = Px(At(front, {8000, 0})), shoulderTo = Px(At(front, {20000, 4000}));
    auto top = [&](CPoint a, CPoint b) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return std::pair(TopColourBetween(dc, a, b), dc.Dump());
    };
    Click(m_tool, At(front, {5000, 6000}));
    ASSERT_EQ(m_variant.m_modLines.size(), 1u);
    Move(m_tool, {90000, 90000});
    EXPECT_EQ(top(neckFrom, neckTo).first, g_MarkColor2);
    Move(m_tool, At(front, {5000, 6000}));
    auto [hovered, drawn] = top(neckFrom, neckTo);
    EXPECT_EQ(hovered, g_MarkColor1) << "step 0, the chosen neckline hovered\n" << drawn;
    // A box over the chosen neckline.
    Press(m_tool, At(front, {3000, 3000}));
    ASSERT_TRUE(m_variant.m_bBoxPick);
    Move(m_tool, At(front, {6000, 7000}));
    ASSERT_EQ(m_variant.m_BoxSegments.size(), 1u);
    std::tie(hovered, drawn) = top(neckFrom, neckTo);
    EXPECT_EQ(hovered, g_MarkColor1) << "step 0, the chosen neckline in the box\n" << drawn;
    Release(m_tool, At(front, {6000, 7000}));
    ASSERT_EQ(m_variant.m_modLines.size(), 1u);
    Click(m_tool, At(back, {4000, 1500}));
    RightClick(m_tool, {90000, 90000});
    ASSERT_EQ(m_variant.m_nStep, 1);
    Click(m_tool, At(front, {14000, 2000}));
    ASSERT_EQ(m_variant.m_seamLines.size(), 1u);
    EXPECT_EQ(top(shoulderFrom, shoulderTo).first, g_MarkColor1);
    Move(m_tool, {90000, 90000});
    EXPECT_EQ(top(shoulderFrom, shoulderTo).first, g_MarkColor3);
    Move(m_tool, At(front, {14000, 2000}));
    std::tie(hovered, drawn) = top(shoulderFrom, shoulderTo);
    EXPECT_EQ(hovered, g_MarkColor1) << "step 1, the chosen shoulder hovered\n" << drawn;
}

TEST_F(MergeAdjustPieceTest, StepTwoDrawsTheGroupsAndTheSecondOnesHomeDotted) {
    g_MarkColor3 = RGB(0, 0, 200);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    // The back neckline at home starts at the back piece's side neck point.
    const CPoint home = Px(At(back, {8000, 0}));
    int pen = -1;
    COLORREF colour = 0;
    bool dotted = false;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) {
            pen = call.value;
            colour = call.colour;
        }
        if (call.kind == SDCCall::EKind::Polyline && colour == g_MarkColor3 && pen != 0 && !call.points.empty() &&
            PointDistance(call.points.front(), home) <= 1)
            dotted = true;
    }
    EXPECT_TRUE(dotted) << dc.Dump();
}

// A hover between the nodes of a line being adjusted marks where the click
// would put a new node, and nothing else: no mark strays to the origin of the
// work area, whose pick reference a hover on a line leaves unset.
TEST_F(MergeAdjustPieceTest, AHoverBetweenNodesMarksTheHitPointAndNothingAtTheOrigin) {
    g_MarkColor1 = RGB(210, 0, 0);
    const CPoint origin = Px({0, 0});
    for (int smooth : {0, 1}) {
        SCOPED_TRACE(smooth ? "the smoothing line" : "the front group's line");
        if (smooth) PickAllAndSmooth();
        else PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        CGDPLine* line = smooth ? m_variant.m_pSmoothLine : m_variant.m_Groups[0].m_pLine;
        CPointList polyline;
        ASSERT_TRUE(line->BuildSizePolyline(1, &polyline));
        // A point of the line away from its nodes, from the middle out.
        std::vector<CPoint> points;
        for (const CPoint& p : polyline) points.push_back(p);
        bool onLine = false;
        for (std::size_t i = 0; i < points.size() / 2 && !onLine; ++i) {
            Move(m_tool, points[points.size() / 2 + i]);
            onLine = m_variant.m_PickState.m_Pick.m_nKind == PICK_ON_LINE;
        }
        ASSERT_TRUE(onLine);
        ASSERT_GT(PointDistance(Px(m_variant.m_PickState.m_Pick.m_pt), origin), 20);
        CRecordingDC dc;
        // The mark is as large as the point-mark setting says.
        const int kept = g_PointMarkSize2;
        g_PointMarkSize2 = 12;
        m_tool.Draw(&dc);
        g_PointMarkSize2 = kept;
        const CPoint at = Px(m_variant.m_PickState.m_Pick.m_pt);
        EXPECT_TRUE(DrawnNear(dc, g_MarkColor1, at, 2)) << dc.Dump();
        EXPECT_TRUE(DrawnNear(dc, g_MarkColor1, at + CPoint(12, 12), 1)) << dc.Dump();
        EXPECT_FALSE(DrawnNear(dc, g_MarkColor1, origin, 8)) << dc.Dump();
        m_tool.Cancel();
        ASSERT_EQ(m_tool.GetHelper(), nullptr);
        FindPieces();
    }
}

// The pick's marks are as large as the two point-mark settings say: the
// mark of a node under the cursor, and the X of the point being dragged.
TEST_F(MergeAdjustPieceTest, ThePicksMarksTakeThePointMarkSizes) {
    g_MarkColor1 = RGB(210, 0, 0);
    const int dot = g_PointDotSize, mark = g_PointMarkSize2;
    g_PointDotSize = 4;
    g_PointMarkSize2 = 12;
    // Whether a mark in the colour reaches out 12 pixels from the point.
    const auto reaches = [](const CRecordingDC& dc, CPoint at) {
        for (const CPoint d : {CPoint(12, 0), CPoint(0, 12), CPoint(-12, 0), CPoint(0, -12), CPoint(12, 12),
                               CPoint(-12, -12), CPoint(12, -12), CPoint(-12, 12)})
            if (DrawnNear(dc, g_MarkColor1, at + d, 1)) return true;
        return false;
    };
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    const CPoint node = WorkNode(0, 1)->GetPos(1);
    Move(m_tool, node);
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_nKind, PICK_POINT);
    {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_TRUE(reaches(dc, Px(m_variant.m_PickState.m_Pick.m_pt))) << dc.Dump();
    }
    Press(m_tool, node);
    ASSERT_EQ(m_variant.m_nStep, 3);
    {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_TRUE(reaches(dc, Px(m_variant.m_PickState.m_Pick.m_pt))) << dc.Dump();
    }
    g_PointDotSize = dot;
    g_PointMarkSize2 = mark;
}

// In flip mode the group line under the cursor lights up once, over the
// group as it lies laid out, although its piece is moved and turned.
TEST_F(MergeAdjustPieceTest, InFlipModeTheHoveredGroupLineLightsUpOnceWhereItIsDrawn) {
    g_MarkColor1 = RGB(210, 0, 0);
    g_MarkColor3 = RGB(0, 0, 210);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    m_variant.SetFlipMode(1);
    Move(m_tool, WorkNode(1, 1)->GetPos(1));
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_nKind, PICK_ELEMENT);
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_pElement, m_variant.m_Groups[1].m_pLine);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    // The second group's line, as the groups are drawn: first in its colour.
    const std::vector<std::vector<CPoint>> laid = PolylinesInColour(dc, g_MarkColor3);
    ASSERT_FALSE(laid.empty());
    const std::vector<std::vector<CPoint>> lit = PolylinesInColour(dc, g_MarkColor1);
    ASSERT_EQ(lit.size(), 1u) << dc.Dump();
    EXPECT_EQ(lit.front(), laid.front()) << dc.Dump();
}


// The shoulder runs from the side neck (8000, 0) towards the tip (20000, 4000).
CPoint AlongShoulder(double mm) {
    const double l = std::hypot(12000.0, 4000.0);
    return CPoint(static_cast<int>(std::lround(8000 + 12000 * mm * 100 / l)),
                  static_cast<int>(std::lround(4000 * mm * 100 / l)));
}

TEST_F(MergeAdjustPieceTest, AJointSlidesAlongBothSeamsPastTheHeadOrBackToFiveMmBeforeTheSecondNode) {
    // A straight point 10 mm along the front shoulder: that seam may lose at most 5 mm.
    CGBorder* border = Border(front);
    auto* extra = new CGPCtrlPoint(border);
    extra->m_nType = CPT_STRAIGHT;
    extra->m_pPoint = new CGDPPoint(front, 0, 0);
    for (int s = 0; s < 3; ++s) extra->m_pPoint->SetPos(s, AlongShoulder(10).x + 200 * (s - 1), AlongShoulder(10).y);
    front->AddCtrlPoint(extra->m_pPoint);
    border->InsertCtrlPointAfter(border->FindCtrlPoint(CtrlPoints(front)[2]), extra, 0);
    border->SetModified(-1);
    struct Case {
        double along;  // where the joint is dragged to, mm along the shoulder
        bool accepted;
    };
    for (const Case& c : {Case{-5, true}, Case{4, true}, Case{6, false}}) {
        SCOPED_TRACE(c.along);
        const std::vector<CPoint> frontBefore = Positions(front), backBefore = Positions(back);
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        Press(m_tool, {8000, 0});
        ASSERT_EQ(m_variant.m_nStep, 3);
        EXPECT_EQ(m_variant.m_nDragMode, 2);
        Move(m_tool, AlongShoulder(c.along), MK_LBUTTON);
        Press(m_tool, AlongShoulder(c.along));
        RightClick(m_tool, {90000, 90000});
        const std::vector<CPoint> frontAfter = Positions(front), backAfter = Positions(back);
        const double moved = c.accepted ? c.along : 0;
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            // Past the head the seams grow straight on; either way both side
            // neck points move by the same length along their shoulders.
            const CPoint want = AlongShoulder(moved) + CSize(200 * (s - 1), 0);
            EXPECT_LE(PointDistance(frontAfter[static_cast<std::size_t>(6 + s)], want), 12);
            EXPECT_LE(PointDistance(backAfter[static_cast<std::size_t>(6 + s)], want), 12);
            // The second node and the tips stay.
            EXPECT_EQ(frontAfter[static_cast<std::size_t>(9 + s)], frontBefore[static_cast<std::size_t>(9 + s)]);
            EXPECT_EQ(frontAfter[static_cast<std::size_t>(12 + s)], frontBefore[static_cast<std::size_t>(12 + s)]);
            EXPECT_EQ(backAfter[static_cast<std::size_t>(9 + s)], backBefore[static_cast<std::size_t>(9 + s)]);
        }
        if (!c.accepted) {
            EXPECT_EQ(frontAfter, frontBefore);
        }
        m_bytes.RollBack();
        m_bytes.m_nPushes = 0;
        FindPieces();
    }
}

TEST_F(MergeAdjustPieceTest, MatchedAtTheFarEndsALineEndDraggedOntoItsNeighbourCutsTheLongerSeam) {
    // The back shoulder 2 mm shorter, its tip in every size.
    CGDPPoint* tip = CtrlPoints(back)[3]->m_pPoint;
    const double l = std::hypot(12000.0, 4000.0);
    for (int s = 0; s < 3; ++s)
        tip->SetPos(s, static_cast<int>(std::lround(8000 + 12000 * (l - 200) / l)) + 200 * (s - 1),
                    static_cast<int>(std::lround(4000 * (l - 200) / l)));
    Border(back)->SetModified(-1);
    // The front shoulder picked near its tip: matched at the far ends.
    Click(m_tool, At(front, {5000, 6000}));
    Click(m_tool, At(back, {4000, 1500}));
    RightClick(m_tool, {90000, 90000});
    Click(m_tool, At(front, {18000, 3333}));
    Click(m_tool, At(back, {14000, 2000}));
    RightClick(m_tool, {90000, 90000});
    ASSERT_EQ(m_variant.m_nStep, 2);
    EXPECT_EQ(m_variant.m_nMatchEnd, 0);
    // The line ends lie 2 mm apart along the seam: each slides alone.
    const CPoint backStart = WorkNode(1, 0)->GetPos(1);
    EXPECT_NEAR(PointDistance(backStart, {8000, 0}), 200, 2);
    Press(m_tool, {8000, 0});
    ASSERT_EQ(m_variant.m_nStep, 3);
    EXPECT_EQ(m_variant.m_nDragMode, 1);
    // Shorter than 5 mm is refused; onto the neighbour's end it snaps there.
    Move(m_tool, AlongShoulder(125), MK_LBUTTON);
    EXPECT_EQ(WorkNode(0, 2)->GetPos(1), CPoint(8000, 0));
    Move(m_tool, backStart + CSize(20, 0), MK_LBUTTON);
    EXPECT_LE(PointDistance(WorkNode(0, 2)->GetPos(1), WorkNode(1, 0)->GetPos(1)), 3);
    Press(m_tool, backStart);
    RightClick(m_tool, {90000, 90000});
    const std::vector<CPoint> after = Positions(front);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_LE(PointDistance(after[static_cast<std::size_t>(6 + s)], AlongShoulder(2) + CSize(200 * (s - 1), 0)), 3);
    }
}

TEST_F(MergeAdjustPieceTest, WithAutomaticSmoothingEachPartIsResampledInEverySize) {
    const std::vector<CGPCtrlPoint*> frontPoints = CtrlPoints(front), backPoints = CtrlPoints(back);
    const std::vector<CPoint> backBefore = Positions(back);
    ASSERT_NO_FATAL_FAILURE(PickAllAndSmooth());
    RightClick(m_tool, {90000, 90000});
    EXPECT_EQ(m_variant.m_pSmoothLine, nullptr);
    // Three nodes each: six divisions, so five inner points between the kept ends.
    for (auto [piece, points] : {std::pair{front, &frontPoints}, std::pair{back, &backPoints}}) {
        const std::vector<CGPCtrlPoint*> after = CtrlPoints(piece);
        ASSERT_EQ(after.size(), 10u);
        EXPECT_EQ(after[0], (*points)[0]);
        EXPECT_EQ(after[6], (*points)[2]);
        EXPECT_EQ(std::count(after.begin(), after.end(), (*points)[1]), 1);
        for (std::size_t k = 1; k < 6; ++k) EXPECT_EQ(after[k]->m_nType, CPT_CURVE);
    }
    // The shoulder ends stay in every size.
    const std::vector<CPoint> backAfter = Positions(back);
    for (std::size_t k : {0u, 1u, 2u})
        EXPECT_LE(PointDistance(CtrlPoints(back)[6]->m_pPoint->GetPos(static_cast<int>(k)), backBefore[6 + k]), 2);
    CheckModelInEverySize();
}

// The smoothing line's start dragged onto the shoulder's head: in that size
// the front's share of the line comes to one point. Where any size has no
// share to divide, the front keeps its own neckline in every size (not its
// points piled up, nor the base size's positions in a graded size); the back
// still takes the rest of the smoothing line.
TEST_F(MergeAdjustPieceTest, ASmoothingLineCutToAPointAtAJunctionLeavesThatPartAlone) {
    struct Case {
        const char* what;
        int matchOneSize;
        std::vector<int> dragIn;  // the sizes the start is dragged in, that size alone shown
    };
    const Case cases[] = {
        // The base size carries every size along, then the others alone.
        {"every size", 0, {1, 0, 2}},
        {"the graded sizes only", 1, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_MatchOneSize = c.matchOneSize;
        const std::vector<CPoint> frontBefore = Positions(front);
        const std::size_t backCount = CtrlPoints(back).size();
        ASSERT_NO_FATAL_FAILURE(PickAllAndSmooth());
        for (int s : c.dragIn) {
            SCOPED_TRACE(s);
            for (int shown = 0; shown < 3; ++shown) m_style->GetSize(shown)->SetShown(shown == s);
            CGDPPoint* first = NodePoints(m_variant.m_pSmoothLine).front();
            const CPoint head = m_variant.m_Groups[0].m_OutSeamPolylines[static_cast<std::size_t>(s)].GetHead();
            Move(m_tool, first->GetPos(s));
            ASSERT_EQ(m_variant.m_PickState.m_Pick.m_nSize, s);
            Press(m_tool, first->GetPos(s));
            ASSERT_EQ(m_variant.m_nStep, 3);
            Move(m_tool, head, MK_LBUTTON);
            Press(m_tool, head);
            ASSERT_EQ(first->GetPos(s), head);
        }
        RightClick(m_tool, {90000, 90000});
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_EQ(Positions(front), frontBefore);
        EXPECT_GT(CtrlPoints(back).size(), backCount);
        CheckModelInEverySize();
        m_bytes.RollBack();
        m_bytes.m_nPushes = 0;
        FindPieces();
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(1)->SetShown(1);
        m_style->GetSize(2)->SetShown(0);
    }
}

TEST_F(MergeAdjustPieceTest, APieceElementIsAttachedToItsPiecesGroupByAClick) {
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    // The back piece's side, where the piece lies: it moves with the back group.
    Click(m_tool, At(back, {20000, 17000}));
    ASSERT_EQ(m_variant.m_Groups[1].m_AttachedRefs.size(), 1u);
    EXPECT_TRUE(m_variant.m_Groups[0].m_AttachedRefs.empty());
    // Shown starting at the laid-out shoulder tip, in every size.
    const CGDPLine* seam = m_variant.m_Groups[1].m_pInSeam;
    for (int s = 0; s < 3; ++s) {
        const CLineRef& shown = m_variant.m_Groups[1].m_AttachedPolylines[static_cast<std::size_t>(s)].front();
        EXPECT_LE(PointDistance(shown.m_Polyline.GetHead(), NodePoints(seam).back()->GetPos(s)), 3) << s;
    }
    Click(m_tool, At(back, {20000, 17000}));
    EXPECT_TRUE(m_variant.m_Groups[1].m_AttachedRefs.empty());
    // An element of a piece not being adjusted is not offered.
    CGPattern* other = DraftTest::Piece({{0, 0}, {10000, 0}, {10000, 10000}}, {-150000, 0});
    Move(m_tool, PieceAt(other, {5000, 0}));
    EXPECT_EQ(m_variant.m_PickState.m_Pick.m_nKind, PICK_NONE);
    RightClick(m_tool, {90000, 90000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

// Writes the two pieces as a design file into the folder given to
// --write-files (the merge-adjust demo opens it).
VL_FILE_WRITER_F(MergeAdjustPieceTest, WriteDemoFile) {
    back->SetPlacement(1, CPoint(-30000, 0), CPoint(0, 2000), M_PI / 6);
    m_style->SetViewport(CViewTransform(80.0, CPoint(-5000, -3000)));
    const std::vector<BYTE> bytes = WriteStyleBytes(*m_style, 1);
    CFile file(std::string(dir) + "/merge-adjust-pieces.gtz", CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

}  // namespace
