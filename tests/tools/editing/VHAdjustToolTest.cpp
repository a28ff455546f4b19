// The horizontal and vertical correction tool: the correction's cases on
// drafting lines and on a turned, graded piece, the chaining of lines, the
// options dialog's enabled states, and the whole gesture with OK, Cancel,
// Esc and the undo that gives back the bytes of before.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/ViewDraw.h"
#include "model/edit/PatternGeometry.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tools/editing/VHAdjust.h"

#include <algorithm>
#include <cstdlib>

namespace {

class VHAdjustTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kVHAdjustDraftClass] = &m_draftVariant;
        m_draft.m_classTools[kVHAdjustPieceClass] = &m_pieceVariant;
        g_HVCorrectValue3 = 0;
        m_tool.Activate();
    }
    // Answers the options dialog.
    void Answer(int ends, int points, int collinear = 0, bool ok = true, bool otherEnd = false) {
        m_runner.ExpectDialog<CHVCorrectDlg>(IDD_HV_CORRECT, [=](CHVCorrectDlg& dlg) {
            dlg.m_nEnds = ends;
            dlg.m_nPoints = points;
            dlg.m_bCollinear = collinear;
            if (otherEnd) dlg.OnOtherEnd();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    CTVHAdjust m_tool;
    CTVHAdjust_D m_draftVariant;
    CTVHAdjust_P m_pieceVariant;
};

TEST_F(VHAdjustTest, CorrectionCasesOnDraftingPoints) {
    const struct {
        const char* what;
        int vertical, mode, fixedFirst, collinear;
        std::vector<CPoint> before, after;
    } cases[] = {
        {"vertical, one end, ends only", 1, 0, 1, 0, {{0, 0}, {10, 200}, {30, 400}}, {{0, 0}, {10, 200}, {0, 400}}},
        {"horizontal, both ends to the mid height", 0, 0, 0, 0, {{0, 0}, {1000, 100}}, {{0, 50}, {1000, 50}}},
        {"vertical, all points: turned and shrunk by 0.8", 1, 1, 1, 0, {{0, 0}, {150, 200}, {300, 400}},
         {{0, 0}, {0, 200}, {0, 400}}},
        {"collinear off keeps the similarity", 1, 1, 1, 0, {{0, 0}, {300, 100}, {300, 400}},
         {{0, 0}, {144, 208}, {0, 400}}},
        {"collinear on lays the inner point on the chord", 1, 1, 1, 1, {{0, 0}, {300, 100}, {300, 400}},
         {{0, 0}, {0, 208}, {0, 400}}},
        {"end at the fixed height, ends only: onto the fixed point", 1, 0, 1, 0, {{0, 0}, {300, 0}},
         {{0, 0}, {0, 0}}},
        {"end at the fixed height, all points: nothing moves", 1, 1, 1, 0, {{0, 0}, {300, 0}}, {{0, 0}, {300, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_HVCorrectValue3 = c.collinear;
        CDesignPointList chain;
        for (CPoint p : c.before) chain.push_back(Point(p, 7));
        m_draftVariant.CorrectChain(c.vertical, c.mode, c.fixedFirst ? chain.front() : nullptr, chain, {});
        for (std::size_t i = 0; i < chain.size(); ++i)
            for (int s = 0; s < 3; ++s) {
                // Drafting points take the base size's result in every size.
                EXPECT_NEAR(chain[i]->GetPos(s).x, c.after[i].x, 1) << i << " size " << s;
                EXPECT_NEAR(chain[i]->GetPos(s).y, c.after[i].y, 1) << i << " size " << s;
            }
    }
}

TEST_F(VHAdjustTest, LinesJoinIntoOneChainByTheirEnds) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({1000, 0});
    CGDPPoint* c = Point({1300, 0});  // 3 mm from b
    CGDPPoint* d = Point({2000, 500});
    CGDPPoint* far1 = Point({9000, 9000});
    CGDPPoint* far2 = Point({9900, 9000});
    // The second line runs the other way; the third lies far off.
    std::vector<CDesignPointList> lists = {{a, b}, {d, c}, {far1, far2}};
    CDesignPointList chain, others;
    CTVHAdjust::ChainPoints(1, &lists, &chain, &others);
    EXPECT_EQ(chain, (CDesignPointList{a, b, c, d}));
    EXPECT_EQ(others, (CDesignPointList{far1, far2}));
    EXPECT_TRUE(lists.empty());
}

TEST_F(VHAdjustTest, TheDialogEnablesByItsChoices) {
    const struct {
        int points, ends, which;
        bool whichEnabled, collinearEnabled, otherEndEnabled;
    } cases[] = {
        {2, 0, 1, false, false, true}, {3, 0, 0, true, false, true}, {3, 1, 1, true, true, false},
    };
    for (const auto& c : cases) {
        g_HVCorrectValue1 = c.ends;
        g_HVCorrectValue2 = c.which;
        m_runner.ExpectDialog<CHVCorrectDlg>(IDD_HV_CORRECT, [&](CHVCorrectDlg& dlg, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(IDC_HV_ENDS_ONLY).enabled, c.whichEnabled);
            EXPECT_EQ(site.Control(IDC_HV_ALL_POINTS).enabled, c.whichEnabled);
            EXPECT_EQ(site.Control(IDC_HV_COLLINEAR).enabled, c.collinearEnabled);
            EXPECT_EQ(site.Control(IDC_HV_OTHER_END).enabled, c.otherEndEnabled);
            // With both ends moving the other-end button changes nothing.
            CGDPPrimitive* fixed = dlg.m_pFixedEnd;
            dlg.OnOtherEnd();
            EXPECT_EQ(dlg.m_pFixedEnd == fixed, c.ends == 1);
            dlg.OnCancel();
        });
        CGDPPoint* first = Point({0, 0});
        CGDPPoint* last = Point({10, 10});
        CHVCorrectDlg dlg;
        dlg.m_nPointCount = c.points;
        dlg.m_pFirstEnd = dlg.m_pFixedEnd = first;
        dlg.m_pLastEnd = last;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(VHAdjustTest, ADraftingLineCorrectedAndUndoneToTheBytesOfBefore) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* m = Point({100, 2000}, 50);
    CGDPPoint* b = Point({300, 4000});
    CGDPLine* line = Line({a, m, b});
    const std::vector<BYTE> before = Bytes();
    // Esc after choosing, and a cancelled dialog, change nothing.
    Click(m_tool, {100, 2000});
    EXPECT_EQ(m_tool.GetHelper(), &m_draftVariant);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    Click(m_tool, {100, 2000});
    Answer(0, 0, 0, false);
    RightClick(m_tool, {300, 4000});
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    // The right click near the last end makes it the moving end.
    Click(m_tool, {100, 2000});
    Answer(0, 0);
    RightClick(m_tool, {300, 3900});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> at = Positions(line, s);
        EXPECT_EQ(at.back(), CPoint(0, 4000)) << s;
        EXPECT_EQ(at.front(), CPoint(0, 0)) << s;
        EXPECT_EQ(at[1], CPoint(100, 2000)) << s;
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(VHAdjustTest, ShiftTogglesOncePerPressAndTheModeStays) {
    EXPECT_EQ(m_tool.m_bVertical, 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);  // key repeat
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.m_bVertical, 0);
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bVertical, 0);
    // In horizontal mode a line is levelled; the variant hands the mode back.
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({4000, 300});
    CGDPLine* line = Line({a, b});
    Click(m_tool, {2000, 150});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bVertical, 1);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    Answer(0, 0);
    RightClick(m_tool, {4000, 300});
    EXPECT_EQ(Positions(line, 2).back(), CPoint(4000, 0));
    EXPECT_EQ(m_tool.m_bVertical, 0);
}

TEST_F(VHAdjustTest, UndoStepTakesBackTheLastChosenLine) {
    Line({Point({0, 0}), Point({0, 3000})});
    Line({Point({5000, 0}), Point({5000, 3000})});
    Click(m_tool, {0, 1500});
    Click(m_tool, {5000, 1500});
    ASSERT_EQ(m_draftVariant.m_Lines.size(), 2u);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.UndoStep();
    EXPECT_EQ(m_draftVariant.m_Lines.size(), 1u);
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    // A right click with nothing chosen shows the tool panel, no dialog.
    RightClick(m_tool, {9000, 9000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
}

// The work-area position of a piece point in a size.
CPoint Work(const CGPattern* piece, const CGDPPoint* p, int size) {
    return PatternToWorkPoint(piece, p->GetPos(size).x, p->GetPos(size).y);
}

TEST_F(VHAdjustTest, ABorderStretchOfTheTurnedPieceStandsVerticalInEverySize) {
    g_ShowGradePoints = g_ShowNonGradePoints = 1;
    CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {50000, 0});
    CGPattern* piece = edge.m_pPiece;
    for (int s = 0; s < 3; ++s) edge.m_pBorder->Rebuild(s);
    const std::vector<BYTE> before = Bytes();
    // From the first corner to the grading point in the middle of the edge:
    // the short part of the border.
    CGDPPoint* first = edge.m_CtrlPoints[0]->m_pPoint;
    CGDPPoint* last = edge.m_CtrlPoints[2]->m_pPoint;
    Answer(0, 1, 1);
    Click(m_tool, PieceAt(piece, first->GetPos(1)));
    Click(m_tool, PieceAt(piece, last->GetPos(1)));
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    for (int s = 0; s < 3; ++s) {
        // One end moved: the chord stands vertical as the piece lies.
        const CPoint a = Work(piece, first, s), b = Work(piece, last, s);
        EXPECT_TRUE(std::abs(a.x - b.x) <= 2) << "size " << s << ": " << a.x << " " << b.x;
        // The inner point lies on the chord (collinear).
        EXPECT_LE(std::abs(Work(piece, edge.m_CtrlPoints[1]->m_pPoint, s).x - a.x), 2) << s;
    }
    // The far corners stay.
    EXPECT_EQ(edge.m_CtrlPoints[5]->m_pPoint->GetPos(1), CPoint(30000, 20000));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(VHAdjustTest, BorderSegmentsChosenInReverseFormOneRun) {
    CGPattern* piece = Piece({{0, 0}, {3000, 100}, {6000, 300}, {6000, 5000}, {0, 5000}});
    const std::vector<BYTE> before = Bytes();
    // The second segment first, then the first; horizontal mode.
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    Click(m_tool, PieceAt(piece, {4500, 200}));
    ASSERT_EQ(m_tool.GetHelper(), &m_pieceVariant);
    Click(m_tool, PieceAt(piece, {1500, 50}));
    ASSERT_EQ(m_pieceVariant.m_Segments.size(), 2u);
    // The right click near (0, 0) moves that end.
    Answer(0, 0);
    RightClick(m_tool, PieceAt(piece, {100, 0}));
    EXPECT_TRUE(m_runner.Problems().empty());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(BorderCorner(piece, 0, s), CPoint(0, 300)) << s;
        EXPECT_EQ(BorderCorner(piece, 1, s), CPoint(3000, 100)) << s;
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// While the options are asked for a stretch between two control points,
// every control point of the border from the first to the second shows by its
// own mark, placed as its piece is, in the working size; the points beyond
// the stretch do not.
TEST_F(VHAdjustTest, TheStretchShowsItsControlPointsWhileTheDialogIsOpen) {
    CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {50000, 0});
    CGPattern* piece = edge.m_pPiece;
    for (int s = 0; s < 3; ++s) edge.m_pBorder->Rebuild(s);
    auto marks = [&](const std::vector<int>& indices) {
        CRecordingDC dc;
        for (int i : indices)
            edge.m_CtrlPoints[static_cast<std::size_t>(i)]->Draw(&dc, 1, piece->GetPlacement(), g_MarkColor1,
                                                                 piece->GetPlacedView(m_style->GetViewScale()));
        std::vector<std::string> out;
        for (const SDCCall& call : dc.GetCalls()) out.push_back(call.ToString());
        return out;
    };
    std::vector<std::string> drawn;
    m_runner.ExpectDialog<CHVCorrectDlg>(IDD_HV_CORRECT, [&](CHVCorrectDlg& dlg) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        for (const SDCCall& call : dc.GetCalls()) drawn.push_back(call.ToString());
        dlg.OnCancel();
    });
    Click(m_tool, PieceAt(piece, edge.m_CtrlPoints[0]->m_pPoint->GetPos(1)));
    Click(m_tool, PieceAt(piece, edge.m_CtrlPoints[2]->m_pPoint->GetPos(1)));
    EXPECT_TRUE(m_runner.Problems().empty());
    const std::vector<std::string> run = marks({0, 1, 2}), beyond = marks({3});
    ASSERT_FALSE(run.empty());
    EXPECT_NE(std::search(drawn.begin(), drawn.end(), run.begin(), run.end()), drawn.end());
    EXPECT_EQ(std::search(drawn.begin(), drawn.end(), beyond.begin(), beyond.end()), drawn.end());
}

// After the first control point is chosen it shows by its own mark, placed
// as its piece is, until the second one is.
TEST_F(VHAdjustTest, TheFirstControlPointShowsByItsOwnMark) {
    CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {50000, 0});
    CGPattern* piece = edge.m_pPiece;
    for (int s = 0; s < 3; ++s) edge.m_pBorder->Rebuild(s);
    Click(m_tool, PieceAt(piece, edge.m_CtrlPoints[0]->m_pPoint->GetPos(1)));
    ASSERT_EQ(m_pieceVariant.m_pFirstPoint, edge.m_CtrlPoints[0]);
    Move(m_tool, PieceAt(piece, {15000, 10000}));
    CRecordingDC drawn, own;
    m_tool.Draw(&drawn);
    edge.m_CtrlPoints[0]->Draw(&own, m_style->GetBaseSizeIndex(), piece->GetPlacement(), g_MarkColor1,
                               piece->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(drawn, own));
    m_tool.Cancel();
}

// The hovered border segment is what the next click chooses: it is drawn on
// top, and the whole border is not lit over it; before the first click as
// after it.
TEST_F(VHAdjustTest, TheHoveredBorderSegmentStandsOut) {
    CGPattern* piece = Piece({{0, 0}, {3000, 100}, {6000, 300}, {6000, 5000}, {0, 5000}});
    auto check = [&](const CPickInfo& pick) {
        ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
        ASSERT_EQ(pick.m_Line1.m_Polyline.GetCount(), 2);
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        EXPECT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
        const CViewTransform view = piece->GetPlacedView(m_style->GetViewScale());
        const float width = 1.0f + g_LineThickness;
        auto calls = [](const CRecordingDC& dc) {
            std::vector<std::string> out;
            for (const SDCCall& call : dc.GetCalls()) out.push_back(call.ToString());
            return out;
        };
        CRecordingDC segmentDC, borderDC;
        DrawPointListRotated(&segmentDC, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1, piece->GetPlacement(), view);
        CPointList border;
        static_cast<CGPCurve*>(piece->GetPrimitiveAt(0))->GetPolyline(1, &border);
        border.AddTail(border.GetHead());
        DrawPointListRotated(&borderDC, border, 0, width, g_MarkColor1, piece->GetPlacement(), view);
        const std::vector<std::string> all = calls(drawn), segment = calls(segmentDC), whole = calls(borderDC);
        ASSERT_FALSE(segment.empty());
        const auto last = std::find_end(all.begin(), all.end(), segment.begin(), segment.end());
        ASSERT_NE(last, all.end());
        EXPECT_EQ(last + std::ptrdiff_t(segment.size()), all.end());
        EXPECT_EQ(std::search(all.begin(), all.end(), whole.begin(), whole.end()), all.end());
    };
    {
        SCOPED_TRACE("before the first click");
        Move(m_tool, PieceAt(piece, {6000, 2500}));
        ASSERT_EQ(m_tool.GetHelper(), nullptr);
        check(m_tool.m_PickState.m_Pick);
    }
    {
        SCOPED_TRACE("in the piece variant");
        Click(m_tool, PieceAt(piece, {1500, 50}));
        ASSERT_EQ(m_tool.GetHelper(), &m_pieceVariant);
        Move(m_tool, PieceAt(piece, {6000, 2500}));
        check(m_pieceVariant.m_PickState.m_Pick);
    }
}

// The border's seam-line copy and the notch on it stay: the copy's point
// beside the moved corner moves with it in every size, the far ones stay.
TEST_F(VHAdjustTest, TheSeamLineCopyFollowsTheCorrectedBorderInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {3000, 100}, {6000, 300}, {6000, 5000}, {0, 5000}});
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(piece, copy);
    const std::vector<BYTE> before = Bytes();
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    Click(m_tool, PieceAt(piece, {4500, 200}));
    Click(m_tool, PieceAt(piece, {1500, 50}));
    Answer(0, 0);
    RightClick(m_tool, PieceAt(piece, {100, 0}));
    EXPECT_TRUE(m_runner.Problems().empty());
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    ASSERT_EQ(copy->GetCtrlPointCount(), 5);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(piece).size(), 1u);
    for (int i = 0; i < 5; ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch));
            // The first corner went from (0, 0) to (0, 300).
            const CPoint at = copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s);
            EXPECT_EQ(at.x, cut[i][s].x);
            EXPECT_NEAR(at.y, cut[i][s].y + (i == 0 ? 300 : 0), 5);
        }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// The box of a box selection is drawn as wide as the tool's other lines:
// the line width setting plus one pixel.
// A first box over a segment of an inner border takes it as it takes a
// segment of the border.
TEST_F(VHAdjustTest, AFirstBoxOverAnInnerBorderSegmentTakesIt) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}});
    CGInnerBorder* inner = AddInnerBorder(piece, {{2000, 2000}, {5000, 2000}, {5000, 5000}, {2000, 5000}});
    for (int s = 0; s < 3; ++s) inner->Rebuild(s);
    Press(m_tool, PieceAt(piece, {1500, 1500}));
    Move(m_tool, PieceAt(piece, {5500, 2500}), MK_LBUTTON);
    Release(m_tool, PieceAt(piece, {5500, 2500}));
    ASSERT_EQ(m_tool.GetHelper(), &m_pieceVariant);
    // The box meets the bottom segment and, at its ends, the two beside it.
    ASSERT_FALSE(m_pieceVariant.m_Segments.empty());
    for (const CLineRef& ref : m_pieceVariant.m_Segments) EXPECT_EQ(ref.m_pCurve, inner);
    m_tool.Cancel();
}

TEST_F(VHAdjustTest, TheSelectionBoxIsAsWideAsTheLineWidthSettingPlusOne) {
    for (float thickness : {1.0f, 2.0f}) {
        SCOPED_TRACE(thickness);
        g_LineThickness = thickness;
        Press(m_tool, {20000, 20000});
        Move(m_tool, {26000, 23000});
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px({20000, 20000}), Px({26000, 23000})), static_cast<int>(thickness) + 1);
        Release(m_tool, {26000, 23000});
    }
}

}  // namespace
