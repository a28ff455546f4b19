// The seam allowance tool on the tool harness: typed widths, the range,
// piece and corner dialogs, the box selection over a closed line, the fold
// axis refusal, corner matching, and what cancels leave behind.
#include "DraftFixture.h"

#include "model/piece/GSeamAllowance.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tools/cutting/Seam.h"

#include <cmath>
#include <string>

namespace {

std::vector<std::string> g_seamErrors;
void RecordSeamError(const std::string& text) { g_seamErrors.push_back(text); }

class SeamTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        g_seamErrors.clear();
        SetSeamErrorSink(RecordSeamError);
        m_seam.Activate();
        // A 40 x 30 mm piece and a second one to the right, each with its
        // corners as grading points; the first has an inner border.
        m_piece = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}});
        m_other = Piece({{8000, 1000}, {12000, 1000}, {12000, 4000}, {8000, 4000}});
        m_inner = InnerBorder(m_piece, {{2000, 2000}, {4000, 2000}, {4000, 3000}, {2000, 3000}});
    }
    // Every border of both pieces 10 mm: corners keep their records only
    // while the line has an allowance.
    void GiveAllowances() {
        for (CGPCurve* line : {BorderOf(m_piece), BorderOf(m_other)})
            line->SetSeamAllowanceWhole(new CGSeamAllowance(PointAt(line, 0), 1000, 1000, 1, 0, nullptr));
    }
    void TearDown() override {
        SetSeamErrorSink(nullptr);
        m_seam.Deactivate();
        DraftTest::TearDown();
    }
    CGPCurve* InnerBorder(CGPattern* piece, std::initializer_list<CPoint> corners) {
        return AddInnerBorder(piece, corners);
    }
    static CGPCurve* BorderOf(CGPattern* piece) { return Primitives<CGBorder>(piece).front(); }
    static CGPCtrlPoint* PointAt(CGPCurve* line, int index) {
        POSITION pos = line->GetFirstCtrlPointPosition();
        for (int k = 0; k < index; ++k) line->GetNextCtrlPoint(pos);
        return line->GetCtrlPointAt(pos);
    }
    // Width before and after at the line's control point.
    static std::pair<int, int> Widths(CGPCurve* line, int index) {
        int before = 0, after = 0, corner = 0, extension = 0;
        line->GetSeamAllowanceAt(PointAt(line, index)->m_pPoint, &before, &after, &corner, &extension);
        return {before, after};
    }
    static int CornerAt(CGPCurve* line, int index) {
        int before = 0, after = 0, corner = 0, extension = 0;
        line->GetSeamAllowanceAt(PointAt(line, index)->m_pPoint, &before, &after, &corner, &extension);
        return corner;
    }
    void TypeWidth(const std::string& text) {
        Type(m_seam, text);
        m_seam.OnEnterDown();
        m_seam.OnEnterUp();
    }

    CTSeam m_seam;
    CGPattern* m_piece = nullptr;
    CGPattern* m_other = nullptr;
    CGPCurve* m_inner = nullptr;
};

// A typed width goes on the clicked segment without a dialog; an inner
// border stores it negated; one undo entry holds the bytes of before; texts
// that read as no length act as 0 and leave the width in force.
TEST_F(SeamTool, TypedWidthsOnSegments) {
    const std::vector<BYTE> before = Bytes();
    TypeWidth("15");
    EXPECT_EQ(m_seam.m_bTypedWidthOn, 1);
    EXPECT_EQ(m_seam.m_nTypedWidth, 1500);
    Move(m_seam, {3000, 1000});
    ASSERT_FALSE(m_seam.m_PickState.m_CursorTexts.empty());
    EXPECT_EQ(m_seam.m_PickState.m_CursorTexts.front().m_strText, " S=15");
    Click(m_seam, {3000, 1000});  // the bottom edge, from point 0 to point 1
    CGPCurve* border = BorderOf(m_piece);
    EXPECT_EQ(Widths(border, 0).second, 1500);
    EXPECT_EQ(Widths(border, 1).first, 1500);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    // The inner border keeps its allowance on the other side.
    TypeWidth("10");
    Click(m_seam, {3000, 2000});
    EXPECT_EQ(Widths(m_inner, 0).second, -1000);
    EXPECT_EQ(Widths(m_inner, 1).first, -1000);
    // "1/0" is a fraction of inches with no denominator.
    const struct {
        const char* text;
        int unit;
    } nothing[] = {{"abc", 3}, {"-", 3}, {"0", 3}, {"1/0", 0}};
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.text);
        g_LengthUnit = c.unit;
        TypeWidth("7");
        TypeWidth(c.text);
        EXPECT_EQ(m_seam.m_nTypedWidth, 0);
        EXPECT_EQ(m_seam.m_bTypedWidthOn, 1);
    }
    g_LengthUnit = 3;
    Click(m_seam, {5000, 2500});  // the right edge: width 0 written
    EXPECT_EQ(Widths(border, 1).second, 0);
    // A width no design file can hold is refused and the last one stays.
    TypeWidth("12");
    TypeWidth("9999999");
    EXPECT_EQ(m_seam.m_nTypedWidth, 1200);
    EXPECT_EQ(g_seamErrors.size(), 1u);
    CheckModelInEverySize();
}

// A segment click without a typed width opens 179 with the line's values;
// Cancel writes nothing and pushes nothing; OK writes the range, an end
// corner left unset written as the plain corner.
TEST_F(SeamTool, RangeDialogOnASegment) {
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CSeamAllowanceDlg>(IDD_SEAM_ALLOWANCE, [](CSeamAllowanceDlg& dlg) {
        EXPECT_EQ(dlg.m_strStartWidth, "0");
        dlg.OnCancel();
    });
    Click(m_seam, {3000, 1000});
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    m_runner.ExpectDialog<CSeamAllowanceDlg>(IDD_SEAM_ALLOWANCE, [](CSeamAllowanceDlg& dlg) {
        dlg.m_strStartWidth = "12";
        dlg.OnStartWidthChange();
        EXPECT_EQ(dlg.m_strEndWidth, "12");
        dlg.m_nStartCornerIndex = seamcorner::StartIndex(7);
        dlg.OnStartCorner();
        dlg.m_strStartExtension = "3";
        dlg.m_nEndCornerIndex = -1;
        dlg.OnOK();
    });
    Click(m_seam, {3000, 1000});
    CGPCurve* border = BorderOf(m_piece);
    EXPECT_EQ(Widths(border, 0).second, 1200);
    EXPECT_EQ(Widths(border, 1).first, 1200);
    EXPECT_EQ(CornerAt(border, 0), 7);
    EXPECT_EQ(CornerAt(border, 1), 1);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Box ranges: only grading points inside the box start or end a range; a
// run over the end of the line's list comes out as one range in line order,
// from the first point after the gap to the last before it.
TEST_F(SeamTool, BoxRangesSkipNonGradingEndsAndRunOverTheListEnd) {
    CGPattern* six = Piece({{1000, 6000}, {3000, 6000}, {5000, 6000}, {5000, 9000}, {3000, 9000}, {1000, 9000}});
    CGPCurve* line = BorderOf(six);
    const struct {
        const char* name;
        CPoint from, to;
        int notGrading;   // -1 none
        int first, last;  // -1: no range
    } cases[] = {
        {"bottom row", {500, 5500}, {5500, 6500}, -1, 0, 2},
        {"middle point not grading", {500, 5500}, {5500, 6500}, 1, 0, 2},
        {"end not grading", {500, 5500}, {3500, 6500}, 1, -1, -1},
        {"over the list end", {500, 5500}, {1500, 9500}, -1, 5, 0},
        {"over the list end, its start not grading", {500, 5500}, {1500, 9500}, 5, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 6; ++k) PointAt(line, k)->m_bGrading = k == c.notGrading ? 0 : 1;
        DragPx(m_seam, Px(c.from), Px(c.to));
        if (c.first < 0) {
            EXPECT_TRUE(m_seam.m_Selection.empty());
        } else {
            ASSERT_EQ(m_seam.m_Selection.size(), 1u);
            const CSeamRange& range = m_seam.m_Selection.front();
            EXPECT_EQ(range.m_pLine, line);
            EXPECT_EQ(range.m_pFirst, PointAt(line, c.first));
            EXPECT_EQ(range.m_pLast, PointAt(line, c.last));
        }
        m_seam.Cancel();
    }
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A chosen range marks its first and last control points, in its size, while
// grading points are shown, and only its outline while they are hidden.
TEST_F(SeamTool, AChosenRangeMarksItsEndsWhileGradingPointsShow) {
    CGPattern* six = Piece({{1000, 6000}, {3000, 6000}, {5000, 6000}, {5000, 9000}, {3000, 9000}, {1000, 9000}});
    DragPx(m_seam, Px({500, 5500}), Px({5500, 6500}));
    ASSERT_EQ(m_seam.m_Selection.size(), 1u);
    const CSeamRange range = m_seam.m_Selection.front();
    const int saved = g_ShowGradePoints;
    const CViewTransform view = six->GetPlacedView(m_style->GetViewScale());
    CRecordingDC ends;
    for (CGPCtrlPoint* end : {range.m_pFirst, range.m_pLast})
        end->Draw(&ends, range.m_nSize, six->GetPlacement(), g_MarkColor1, view);
    ASSERT_FALSE(ends.GetCalls().empty());
    std::vector<SDCCall> drawn[2];
    for (int shown : {0, 1}) {
        g_ShowGradePoints = shown;
        CRecordingDC dc;
        m_seam.Draw(&dc);
        drawn[shown] = dc.GetCalls();
    }
    g_ShowGradePoints = saved;
    ASSERT_EQ(drawn[1].size(), drawn[0].size() + ends.GetCalls().size());
    // The marks come after the range's outline, the first end's before the last's.
    for (std::size_t k = 0; k < ends.GetCalls().size(); ++k) {
        EXPECT_EQ(drawn[1][drawn[0].size() + k].ToString(), ends.GetCalls()[k].ToString()) << k;
    }
    m_seam.Cancel();
}

// While a dialog is open its edges are labelled 15 pixels off the line: "1"
// before the start point, "2" beside the middle of the edited stretch, "3"
// after the end point; the corner dialog labels its two sides; closing the
// dialog takes the labels away.
TEST_F(SeamTool, EdgeLabelsBesideTheDialogs) {
    const double d = 15.0 * m_style->GetViewScale();
    auto near = [d](CPoint label, CPoint foot, bool alongX) {
        const double off = alongX ? std::abs(label.y - foot.y) : std::abs(label.x - foot.x);
        const double on = alongX ? std::abs(label.x - foot.x) : std::abs(label.y - foot.y);
        return on <= 1.0 && std::abs(off - d) <= 1.0;
    };
    int mode = -1;
    CPoint labels[3];
    auto capture = [&] {
        mode = m_seam.m_nLabelMode;
        for (int k = 0; k < 3; ++k) labels[k] = m_seam.m_LabelPoints[k];
    };
    m_runner.ExpectDialog<CSeamAllowanceDlg>(IDD_SEAM_ALLOWANCE, [&](CSeamAllowanceDlg& dlg) {
        capture();
        dlg.OnCancel();
    });
    Click(m_seam, {3000, 1000});  // the bottom edge, (1000, 1000) to (5000, 1000)
    EXPECT_EQ(mode, CTSeam::LABELS_SEGMENT);
    const int step = static_cast<int>(std::lround(d));
    EXPECT_TRUE(near(labels[0], {1000, 1000 + step}, false)) << labels[0].x << "," << labels[0].y;
    EXPECT_TRUE(near(labels[1], {3000, 1000}, true)) << labels[1].x << "," << labels[1].y;
    EXPECT_TRUE(near(labels[2], {5000, 1000 + step}, false)) << labels[2].x << "," << labels[2].y;
    EXPECT_EQ(m_seam.m_nLabelMode, CTSeam::LABELS_NONE);
    // The corner dialog at (5000, 4000): one label on each side of the corner.
    GiveAllowances();
    m_runner.ExpectDialog<CCornerSeamTypeDlg>(IDD_CORNER_SEAM_TYPE, [&](CCornerSeamTypeDlg& dlg) {
        capture();
        dlg.OnCancel();
    });
    RightClick(m_seam, {5000, 4000});
    EXPECT_EQ(mode, CTSeam::LABELS_CORNER);
    EXPECT_TRUE(near(labels[0], {5000, 4000 - step}, false)) << labels[0].x << "," << labels[0].y;
    EXPECT_TRUE(near(labels[1], {5000 - step, 4000}, true)) << labels[1].x << "," << labels[1].y;
    EXPECT_EQ(m_seam.m_nLabelMode, CTSeam::LABELS_NONE);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Press and release on one control point: dialog 718; each scope reaches its
// lines, and one amount is stored with each line's own sign.
TEST_F(SeamTool, PieceDialogScopes) {
    m_other->SetPlacement(0, CPoint(0, 0), CPoint(0, 0), 0.0);  // out of the work area
    const struct {
        int scope;
        bool other, inner;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        for (CGPCurve* line : {BorderOf(m_piece), BorderOf(m_other), m_inner})
            line->SetSeamAllowanceWhole(new CGSeamAllowance(PointAt(line, 0), 0, 0, 1, 0, nullptr));
        m_runner.ExpectDialog<CPieceSeamDlg>(IDD_PIECE_SEAM, [&](CPieceSeamDlg& dlg) {
            dlg.m_strWidth = "10";
            dlg.m_nScope = c.scope;
            dlg.OnOK();
        });
        Click(m_seam, {1000, 1000});
        EXPECT_EQ(Widths(BorderOf(m_piece), 2), std::make_pair(1000, 1000));
        EXPECT_EQ(Widths(BorderOf(m_other), 2), c.other ? std::make_pair(1000, 1000) : std::make_pair(0, 0));
        EXPECT_EQ(Widths(m_inner, 2), c.inner ? std::make_pair(-1000, -1000) : std::make_pair(0, 0));
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A box round every point of a closed line selects the whole line; the right
// click's dialog writes the end width before its one point and the start
// width after it.
TEST_F(SeamTool, BoxOverAClosedLineAndItsDialog) {
    DragPx(m_seam, Px({1500, 1500}), Px({4500, 3500}));
    ASSERT_EQ(m_seam.m_Selection.size(), 1u);
    const CSeamRange& range = m_seam.m_Selection.front();
    EXPECT_EQ(range.m_pLine, m_inner);
    EXPECT_EQ(range.m_pFirst, range.m_pLast);
    EXPECT_EQ(m_seam.CanUndoStep(), 1);
    m_runner.ExpectDialog<CSeamAllowanceDlg>(IDD_SEAM_ALLOWANCE, [](CSeamAllowanceDlg& dlg) {
        dlg.m_strStartWidth = "10";
        dlg.m_bDifferentEnd = 1;
        dlg.m_strEndWidth = "5";
        dlg.OnOK();
    });
    RightClick(m_seam, {20000, 20000});
    // An inner border: 10 and 5 stored negated, end width before, start width after.
    EXPECT_EQ(Widths(m_inner, 0), std::make_pair(-500, -1000));
    EXPECT_FALSE(m_seam.m_bSelecting);
}

// A range over the fold axis is refused with message 31000 and writes nothing.
TEST_F(SeamTool, RangeOverTheFoldAxisIsRefused) {
    CGPCurve* border = BorderOf(m_piece);
    m_piece->SetSymmetryAxis(PointAt(border, 1)->m_pPoint, PointAt(border, 2)->m_pPoint);
    const std::vector<BYTE> before = Bytes();
    TypeWidth("10");
    Click(m_seam, {5000, 2500});  // the right edge is the axis
    EXPECT_EQ(g_seamErrors, std::vector<std::string>{LoadResString(IDS_SEAM_OVER_AXIS)});
    EXPECT_EQ(Bytes(), before);
    Click(m_seam, {3000, 1000});  // ending at the axis' near end is allowed
    EXPECT_EQ(g_seamErrors.size(), 1u);
    EXPECT_EQ(Widths(border, 0).second, 1000);
}

// A typed width clicked on a closed inner border of one segment (all curve
// points, or curve points and one corner it starts and ends on) gives the
// whole line one record, the width on both sides of it.
TEST_F(SeamTool, ATypedWidthOnAClosedOneSegmentLineGoesOnTheWholeLine) {
    for (const bool withCorner : {false, true}) {
        SCOPED_TRACE(withCorner);
        TearDown();
        SetUp();
        CGPCurve* ring = AddInnerBorder(m_other, {{9000, 2000}, {11000, 2000}, {11000, 3000}, {9000, 3000}});
        int k = 0;
        for (POSITION pos = ring->GetFirstCtrlPointPosition(); pos; ++k) {
            CGPCtrlPoint* cp = ring->GetNextCtrlPoint(pos);
            cp->m_nType = withCorner && k == 2 ? CPT_CORNER : CPT_CURVE;
            cp->m_bGrading = withCorner && k == 2 ? 1 : 0;
        }
        ring->SetModified(-1);
        CPointList polyline;
        ring->GetPolyline(1, &polyline);
        TypeWidth("10");
        Click(m_seam, polyline.GetAt(polyline.FindIndex(polyline.GetCount() / 8)));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        int records = 0;
        for (POSITION pos = ring->GetFirstCtrlPointPosition(); pos;)
            records += ring->GetNextCtrlPoint(pos)->m_pSeam ? 1 : 0;
        EXPECT_EQ(records, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Widths(ring, i), std::make_pair(-1000, -1000)) << i;
        CheckModelInEverySize();
    }
}

// One width for the whole border of a symmetric piece whose first point is
// an end of the fold axis: the fold stretch keeps no allowance, on both of
// its ends, the axis end that holds the line's record included.
TEST_F(SeamTool, AWholeLineOnAFoldLeavesTheFoldBareAtBothEnds) {
    CGPCurve* border = BorderOf(m_piece);
    m_piece->SetSymmetryAxis(PointAt(border, 0)->m_pPoint, PointAt(border, 1)->m_pPoint);
    m_runner.ExpectDialog<CPieceSeamDlg>(IDD_PIECE_SEAM, [&](CPieceSeamDlg& dlg) {
        dlg.m_strWidth = "10";
        dlg.m_nScope = 0;
        dlg.OnOK();
    });
    Click(m_seam, {1000, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Widths(border, 0), std::make_pair(1000, 0));
    EXPECT_EQ(Widths(border, 1), std::make_pair(0, 1000));
    EXPECT_EQ(Widths(border, 2), std::make_pair(1000, 1000));
}

// A right click on a control point opens 717 on its corner.
TEST_F(SeamTool, CornerDialog) {
    GiveAllowances();
    m_runner.ExpectDialog<CCornerSeamTypeDlg>(IDD_CORNER_SEAM_TYPE, [](CCornerSeamTypeDlg& dlg) {
        EXPECT_EQ(dlg.m_nIndex, 0);
        dlg.m_nIndex = 3;  // type 7
        dlg.OnSelChange();
        dlg.m_strExtension = "4";
        dlg.OnOK();
    });
    RightClick(m_seam, {5000, 4000});
    CGPCurve* border = BorderOf(m_piece);
    EXPECT_EQ(CornerAt(border, 2), 7);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Shift toggles corner matching once per press; two corners of equal match
// length tie the second to the first.
TEST_F(SeamTool, ShiftAndCornerMatching) {
    GiveAllowances();
    m_seam.OnShiftDown();
    m_seam.OnShiftDown();  // held: no second toggle
    EXPECT_EQ(m_seam.m_bMatching, 1);
    EXPECT_EQ(m_draft.m_nCursor, 715);
    Click(m_seam, {2000, 1000});  // nearer the first point of the bottom edge
    EXPECT_EQ(m_seam.m_nStep, 1);
    Click(m_seam, {3000, 1000});  // the same piece: no second corner
    EXPECT_EQ(m_seam.m_nStep, 1);
    Click(m_seam, {9000, 1000});
    EXPECT_EQ(m_seam.m_nStep, 0);
    CGSeamAllowance* first = PointAt(BorderOf(m_piece), 0)->m_pSeam;
    CGSeamAllowance* second = PointAt(BorderOf(m_other), 0)->m_pSeam;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_nCornerType, 5);
    EXPECT_EQ(second->m_nCornerType, 9);
    EXPECT_EQ(second->m_pLink, first);
    m_seam.OnShiftUp();
    m_seam.OnShiftDown();
    EXPECT_EQ(m_seam.m_bMatching, 0);
    EXPECT_EQ(m_draft.m_nCursor, 597);
}

// In corner matching a right click on empty paper still brings up the tool
// panel; on a segment, or with a first corner chosen, it does nothing.
TEST_F(SeamTool, CornerMatchingRightClickOnPaperShowsThePanel) {
    GiveAllowances();
    m_seam.OnShiftDown();
    m_seam.OnShiftUp();
    ASSERT_EQ(m_seam.m_bMatching, 1);
    m_draft.m_panelPoints.clear();
    RightClick(m_seam, {50000, 50000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    RightClick(m_seam, {2000, 1000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    Click(m_seam, {2000, 1000});
    ASSERT_EQ(m_seam.m_nStep, 1);
    RightClick(m_seam, {50000, 50000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    EXPECT_EQ(m_seam.m_nStep, 1);
    EXPECT_EQ(m_seam.m_bMatching, 1);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Esc, the step undo and a tool switch leave the style and the undo list alone.
TEST_F(SeamTool, CancelsLeaveTheStyleAlone) {
    const std::vector<BYTE> before = Bytes();
    DragPx(m_seam, Px({500, 500}), Px({5500, 4500}));
    EXPECT_FALSE(m_seam.m_Selection.empty());
    m_seam.Cancel();
    EXPECT_TRUE(m_seam.m_Selection.empty());
    DragPx(m_seam, Px({500, 500}), Px({5500, 4500}));
    EXPECT_EQ(m_seam.UndoStep(), 1);
    EXPECT_EQ(m_seam.CanUndoStep(), 0);
    m_seam.OnShiftDown();
    m_seam.OnShiftUp();
    Click(m_seam, {2000, 1000});
    m_seam.Deactivate();
    m_seam.Activate();
    EXPECT_EQ(m_seam.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The dialogs' own rules: signs of inner borders, the coupled corners, the
// storable limit.
TEST(SeamDialogs, SignsCornersAndLimits) {
    EXPECT_EQ(seamcorner::StartIndex(4), 10);
    EXPECT_EQ(seamcorner::EndIndex(2), 1);
    EXPECT_EQ(seamcorner::StartCode(99), 1);
    EXPECT_EQ(seamcorner::EndCode(99), -1);
    EXPECT_EQ(seamcorner::StartIndex(0), -1);
    for (int type = 1; type <= 13; ++type) {
        EXPECT_EQ(seamcorner::StartCode(seamcorner::StartIndex(type)), type);
        EXPECT_EQ(seamcorner::EndCode(seamcorner::EndIndex(type)), type);
    }
}

}  // namespace
