// Corner notches through the notch tool's corner mode and its operations:
// which corners take them (angle, seam width, sides already notched), the
// thirds rule of a click on a segment, a dragged box, and whole pieces
// against the normal corner allowance.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "model/CurrentUnits.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/details/CornerNotchDlg.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tools/details/Notch.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using CornerNotchTest = DetailToolTest<CTNotch>;

// (control point index, side) of every corner notch of a piece.
std::set<std::pair<int, int>> CornerSides(CGPattern* piece) {
    std::set<std::pair<int, int>> out;
    auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* notch = dynamic_cast<CGNotch*>(piece->GetNextPrimitive(pos));
        if (!notch) continue;
        CNotchPlacement p;
        notch->GetPlacement(&p);
        EXPECT_EQ(p.mode, NOTCH_AT_CTRL_POINT);
        for (int i = 0; i < border->GetCtrlPointCount(); ++i)
            if (border->GetCtrlPointByIndex(i)->m_pPoint == p.pointA) out.insert({i, p.backEdge});
    }
    return out;
}

void SeamAll(CGPCurve* border, int width) {
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), width, width, 1, 0, nullptr));
}

// A piece of corners only, the same in every size, unturned.
CGPattern* AddCornerPiece(CGStyle* style, const std::vector<CPoint>& points, CPoint offset) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    for (CPoint at : points) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        auto* p = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->AddCtrlPointTail(cp, 0);
    }
    border->SetModified(-1);
    piece->SetPlacement(1, offset, CPoint(0, 0), 0.0);
    return piece;
}

// A triangle whose corner 0 opens by the angle (degrees) between its legs.
CGPattern* AddAngledPiece(CGStyle* style, double degrees) {
    const double a = degrees * 3.14159265358979 / 180.0;
    return AddCornerPiece(style,
                          {{0, 0}, {20000, 0}, {static_cast<int>(std::lround(20000 * std::cos(a))),
                                                static_cast<int>(std::lround(20000 * std::sin(a)))}},
                          CPoint(-60000, -60000));
}

}  // namespace

// Which sides of a corner take a notch: the angle between its legs, a side
// of zero width, and sides that already carry one.
TEST_F(CornerNotchTest, CornersTakeNotchesByAngleAndSeamWidth) {
    const struct {
        const char* name;
        double degrees;
        int startWidth;  // corner 0's start width (side 1 goes with it)
        std::set<std::pair<int, int>> sides;
    } cases[] = {
        {"square corner", 90.0, 1000, {{0, 0}, {0, 1}}},
        {"60 degrees", 60.0, 1000, {{0, 0}, {0, 1}}},
        {"30 degrees", 30.0, 1000, {}},
        {"150 degrees", 150.0, 1000, {}},
        {"zero start width", 90.0, 0, {{0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGPattern* piece = AddAngledPiece(m_style, c.degrees);
        auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        SeamAll(border, 1000);
        CGPCtrlPoint* corner = border->GetCtrlPointByIndex(0);
        border->SetSeamAllowanceAtPoint(new CGSeamAllowance(corner, c.startWidth, 1000, 1, 0, nullptr));
        const std::size_t entries = m_bytes.m_entries.size();
        const int made = m_tool.AddCornerNotchesAtPoints({corner});
        EXPECT_EQ(CornerSides(piece), c.sides);
        EXPECT_EQ(made, static_cast<int>(c.sides.size()));
        EXPECT_EQ(m_bytes.m_entries.size(), entries + (made ? 1 : 0)) << "no empty undo entry";
        // Asked again: every side that could take one has it already.
        EXPECT_EQ(m_tool.AddCornerNotchesAtPoints({corner}), 0);
        EXPECT_EQ(CornerSides(piece), c.sides);
        for (CGNotch* notch : Primitives<CGNotch>(piece))
            for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, notch));
    }
}

// A corner-mode click on a segment: the first third notches the side before
// its first point, the last third the side after its last point, the middle
// third both; a second click there adds nothing and leaves no undo entry.
TEST_F(CornerNotchTest, ClickOnSegmentNotchesTheNearerEnds) {
    SeamAll(m_edge.m_pBorder, 1000);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.IsCornerMode(), 1);
    const struct {
        const char* name;
        CPoint click;
        std::set<std::pair<int, int>> added;
    } cases[] = {
        {"first third of the right edge", {30000, 4000}, {{4, 0}}},
        {"middle of the top edge", {15000, 20000}, {{5, 0}, {6, 1}}},
        {"last third of the left edge", {0, 3000}, {{0, 1}}},
        {"middle of the top edge again", {15000, 20000}, {}},
    };
    std::set<std::pair<int, int>> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        Rest(m_tool, At(c.click));
        Click(m_tool, At(c.click));
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(CornerSides(PieceNow()), expected);
        if (c.added.empty()) {
            ExpectUntouched(before, entries);
        } else {
            EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
            ExpectUndoGives(before);
        }
    }
    // Every notch sits on its corner in every size.
    for (CGNotch* notch : Items<CGNotch>()) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(PieceNow()->IsInSize(s, notch));
            EXPECT_EQ(notch->LocateOnCurve(s), p.pointA->GetPos(s));
        }
    }
    EXPECT_EQ(m_tool.IsCornerMode(), 1) << "the reset keeps the mode";
}

// Without seam allowance no corner takes a notch: nothing changes.
TEST_F(CornerNotchTest, NoSeamAllowanceNoCornerNotch) {
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const std::vector<BYTE> before = Bytes();
    Rest(m_tool, At({15000, 20000}));
    Click(m_tool, At({15000, 20000}));
    ExpectUntouched(before, 0);
}

// A box dragged across a segment in corner mode puts the notches at once,
// by the thirds rule at the first crossing of the box with the segment.
TEST_F(CornerNotchTest, BoxAcrossSegmentNotchesAtOnce) {
    SeamAll(m_edge.m_pBorder, 1000);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px(At({3000, 19000})), Px(At({4000, 21000})));
    EXPECT_EQ(CornerSides(PieceNow()), (std::set<std::pair<int, int>>{{6, 1}}));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(m_tool.PickedSegments().empty());
}

// Whole pieces against the normal corner allowance of 10 mm: a side within
// 0.1 mm of it takes no notch; pieces without seam allowance or with only
// inward seams take none.
TEST_F(CornerNotchTest, WholePiecesAgainstTheNormalAllowance) {
    const int saved = g_CornerNotchValue;
    g_CornerNotchValue = UnitsToSetting(1000);
    const struct {
        const char* name;
        int whole;       // the piece's seam width, 0 for none
        int startAtTop;  // the start width of the top right corner (5), 0 to keep the whole
        std::set<std::pair<int, int>> sides;
    } cases[] = {
        {"all at the normal width", 1000, 0, {}},
        {"10.05 mm is within the tolerance", 1000, 1005, {}},
        // The stretch from corner 4 reaches corner 5 at 15 mm: corner 4's end
        // width comes from there.
        {"15 mm at one corner", 1000, 1500, {{4, 0}, {5, 1}}},
        {"15 mm everywhere", 1500, 0, {{0, 0}, {0, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}, {6, 1}}},
        {"no seam allowance", 0, 0, {}},
        {"only inward seams", -1500, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGradedEdgePiece edge = AddGradedEdgePiece(m_style, CPoint(-80000, 10000));
        if (c.whole) SeamAll(edge.m_pBorder, c.whole);
        if (c.startAtTop)
            edge.m_pBorder->SetSeamAllowanceAtPoint(
                new CGSeamAllowance(edge.m_CtrlPoints[5], c.startAtTop, 1000, 1, 0, nullptr));
        m_tool.AddCornerNotchesToPieces({edge.m_pPiece});
        EXPECT_EQ(CornerSides(edge.m_pPiece), c.sides);
    }
    g_CornerNotchValue = 0;
    CGradedEdgePiece edge = AddGradedEdgePiece(m_style, CPoint(-80000, 10000));
    SeamAll(edge.m_pBorder, 1500);
    EXPECT_EQ(m_tool.AddCornerNotchesToPieces({edge.m_pPiece}), 0) << "no normal allowance";
    g_CornerNotchValue = saved;
}

// A box around corner points in corner mode notches them on release, both
// sides where they can take one; the points come before the segments the
// box crossed, and a box holding no corner point notches by the crossing.
TEST_F(CornerNotchTest, BoxAroundCornerPointsNotchesThem) {
    SeamAll(m_edge.m_pBorder, 1000);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const std::vector<BYTE> before = Bytes();
    // Round the top corners 5 and 6 and nothing else.
    Press(m_tool, At({-1000, 19000}));
    Move(m_tool, At({31000, 21000}));
    std::vector<CGPCtrlPoint*> inside = m_tool.BoxCornerPoints();
    std::sort(inside.begin(), inside.end());
    std::vector<CGPCtrlPoint*> top = {m_edge.m_CtrlPoints[5], m_edge.m_CtrlPoints[6]};
    std::sort(top.begin(), top.end());
    EXPECT_EQ(inside, top);
    Release(m_tool, At({31000, 21000}));
    EXPECT_EQ(CornerSides(PieceNow()), (std::set<std::pair<int, int>>{{5, 0}, {5, 1}, {6, 0}, {6, 1}}));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(m_tool.BoxCornerPoints().empty());
    // The same box again: every side is notched, no entry is left.
    const std::vector<BYTE> after = Bytes();
    DragPx(m_tool, Px(At({-1000, 19000})), Px(At({31000, 21000})));
    ExpectUntouched(after, 1);
}

// While a box in corner mode holds corner points, their marks stand for the
// segments it crosses, which are not drawn; a box holding none shows the
// segments it crosses.
TEST_F(CornerNotchTest, CornerPointsInTheBoxStandForTheSegmentsItCrosses) {
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const int b = m_style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    CMarkProbe<CTNotch> probe;
    const auto crossedDrawn = [&](const CRecordingDC& drawn) {
        int shown = 0;
        for (const CLineRef& segment : m_tool.m_BoxSegments) {
            CRecordingDC line;
            probe.DrawPointList(PieceNow(), &line, segment.m_Polyline, 0, width, g_MarkColor1);
            shown += DrawsWithin(drawn, line) ? 1 : 0;
        }
        return shown;
    };
    const struct {
        const char* what;
        CPoint from, to;
        bool points;
    } cases[] = {{"round the top corners", {-1000, 19000}, {31000, 21000}, true},
                 {"across the top edge between them", {3000, 19000}, {4000, 21000}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(m_tool, At(c.from));
        Move(m_tool, At(c.to));
        ASSERT_FALSE(m_tool.m_BoxSegments.empty());
        ASSERT_EQ(m_tool.BoxCornerPoints().empty(), !c.points);
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        for (CGPCtrlPoint* cp : m_tool.BoxCornerPoints()) {
            CRecordingDC mark;
            const CPoint at = cp->m_pPoint->GetPos(b);
            probe.DrawPointMark(PieceNow(), &mark, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            EXPECT_TRUE(DrawsWithin(drawn, mark));
        }
        EXPECT_EQ(crossedDrawn(drawn), c.points ? 0 : static_cast<int>(m_tool.m_BoxSegments.size()));
        m_tool.Cancel();
    }
}

// A press on a corner point in corner mode runs 873: after OK the corners of
// the scope's pieces that differ from the typed normal allowance get notches
// under one entry; Cancel, or nothing to notch, leaves no entry.
TEST_F(CornerNotchTest, CornerDialogNotchesThePiecesOfItsScope) {
    const int saved = g_CornerNotchValue;
    SeamAll(m_edge.m_pBorder, 1000);
    CGradedEdgePiece other = AddGradedEdgePiece(m_style, CPoint(-80000, 10000));
    SeamAll(other.m_pBorder, 1500);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const std::set<std::pair<int, int>> everyCorner = {{0, 0}, {0, 1}, {4, 0}, {4, 1},
                                                       {5, 0}, {5, 1}, {6, 0}, {6, 1}};
    // The press goes to a control point that takes no notch here.
    const auto run = [&](int scope, int typed, bool ok) {
        m_runner.ExpectDialog<CCornerNotchDlg>(IDD_CORNER_NOTCH, [&](CCornerNotchDlg& d) {
            EXPECT_EQ(d.m_nScope, 0);
            d.m_nScope = scope;
            d.m_strSeamAllowance = DialogLengthText(typed);
            d.UpdateData(FALSE);
            if (ok) d.OnOK();
            else d.OnCancel();
        });
        Rest(m_tool, At(Corner(2)->GetPos(1)));
        Click(m_tool, At(Corner(2)->GetPos(1)));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
    };
    std::vector<BYTE> before = Bytes();
    run(2, 1000, false);
    ExpectUntouched(before, 0);
    // The pressed piece at 10 mm: nothing differs, nothing is left.
    run(0, 1000, true);
    EXPECT_EQ(g_CornerNotchValue, UnitsToSetting(1000));
    ExpectUntouched(before, 0);
    // 15 mm typed: the pressed piece's corners all differ.
    run(0, 1500, true);
    EXPECT_EQ(CornerSides(PieceNow()), everyCorner);
    EXPECT_TRUE(CornerSides(other.m_pPiece).empty()) << "only the pressed piece";
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    // Back to 10 mm over the style: the other piece differs on every side.
    before = Bytes();
    run(2, 1000, true);
    CGPattern* second = nullptr;
    for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) second = m_style->GetNextPattern(pos);
    EXPECT_EQ(CornerSides(second), everyCorner);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    ExpectUndoGives(before);
    g_CornerNotchValue = saved;
}

// "剪口属性" in 873 with "all notches" ticked changes every notch of the
// style: one entry is pushed before that change, kept by Cancel, and shared
// with the corner notches OK adds (none here: nothing is left to notch).
TEST_F(CornerNotchTest, AllNotchesFromTheCornerDialogCanBeUndone) {
    const int savedAllowance = g_CornerNotchValue, savedType = g_NotchType;
    const int savedDepth = g_NotchDepth, savedWidth = g_NotchWidth, savedCommand = g_NotchCommand;
    SeamAll(m_edge.m_pBorder, 1000);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    const auto run = [&](int typed, bool ok, int type) {
        m_runner.ExpectDialog<CCornerNotchDlg>(IDD_CORNER_NOTCH, [&](CCornerNotchDlg& d) {
            d.m_strSeamAllowance = DialogLengthText(typed);
            d.UpdateData(FALSE);
            if (type > 0) {
                // Every notch's change shows at once, with this dialog still open.
                const int repaints = m_draft.m_nInvalidated;
                d.OnNotchAttributes();
                EXPECT_GT(m_draft.m_nInvalidated, repaints);
            }
            if (ok) d.OnOK();
            else d.OnCancel();
        });
        if (type > 0)
            m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [type](CNotchAttrDlg& a) {
                a.m_nTypeIndex = type - 1;
                a.m_bAllNotches = 1;
                a.UpdateData(FALSE);
                a.OnOK();
            });
        Rest(m_tool, At(Corner(2)->GetPos(1)));
        Click(m_tool, At(Corner(2)->GetPos(1)));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
    };
    const auto types = [&] {
        std::set<int> out;
        for (CGNotch* notch : Items<CGNotch>()) out.insert(notch->GetNotchAttributes().type);
        return out;
    };
    run(1500, true, 0);
    ASSERT_FALSE(Items<CGNotch>().empty());
    ASSERT_EQ(types(), std::set<int>{g_NotchType});
    const struct {
        const char* what;
        bool ok;
        int type;
    } cases[] = {{"Cancel", false, 3}, {"OK, nothing to notch", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        run(1500, c.ok, c.type);
        EXPECT_EQ(types(), std::set<int>{c.type});
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
    }
    g_CornerNotchValue = savedAllowance;
    g_NotchType = savedType;
    g_NotchDepth = savedDepth;
    g_NotchWidth = savedWidth;
    g_NotchCommand = savedCommand;
}
