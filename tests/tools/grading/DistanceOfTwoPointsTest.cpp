// The two-point distance tool on the tool harness (three sizes, base size S1,
// undo entries as the design file's bytes): pairs added and subtracted in
// every size, the record it keeps, and the measurement window it drives.
#include "GradingFixture.h"

#include "model/elements/GLengthRecord.h"
#include "geometry/Distances.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "tools/grading/DistanceOfTwoPoints.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A window that counts what the tool asks of it.
struct CFakeMeasureWindow : IMeasureWindow {
    explicit CFakeMeasureWindow(int* alive) : m_pAlive(alive) { ++*m_pAlive; }
    ~CFakeMeasureWindow() override { --*m_pAlive; }
    void Refresh() override { ++m_nRefreshes; }
    bool IsHidden() const override { return m_bHidden; }
    void ShowWindow() override { m_bHidden = false; }
    int* m_pAlive;
    int m_nRefreshes = 0;
    bool m_bHidden = true;
};

class DistanceTool : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        SetMeasureWindowFactory([this](CTDistanceOfTwoPoints&) {
            auto window = std::make_unique<CFakeMeasureWindow>(&m_nWindows);
            m_pWindow = window.get();
            return window;
        });
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetMeasureWindowFactory(nullptr);
        GradingTest::TearDown();
    }
    void ClickPoint(CGDPPoint* point) {
        CGPattern* piece = point->GetOwnerPattern();
        Click(m_tool, piece ? PieceAt(piece, point->GetPos(1)) : point->GetPos(1));
    }
    int CountPoints() const {
        int n = m_style->GetCtrlPointCount();
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) n += m_style->GetNextPattern(pos)->GetCtrlPointCount();
        return n;
    }

    int m_nWindows = 0;
    CFakeMeasureWindow* m_pWindow = nullptr;
    CTDistanceOfTwoPoints m_tool;
};

// Two existing points of a piece turned 90°: every size shows the distance
// and its parts as the piece lies; the pick takes nothing into the model, and
// Record keeps "★" with one added item behind one undo entry, then "☆".
TEST_F(DistanceTool, PiecePointsMeasureAsShownAndRecord) {
    CGPattern* piece = Rect(CPoint(0, 0), M_PI / 2);
    GradeShown(Corner(piece, 2), CPoint(300, 100));
    const std::vector<BYTE> before = Bytes();
    ClickPoint(Corner(piece, 0));
    ClickPoint(Corner(piece, 2));
    EXPECT_EQ(m_tool.GetMode(), CTDistanceOfTwoPoints::MODE_PIECES);
    EXPECT_EQ(Bytes(), before) << "measuring changes nothing";
    const CPoint shown = piece->RotatePoint(4000, 2000);
    const CMeasureValues& v = m_tool.GetValues();
    ASSERT_EQ(v.m_Distance.size(), 3u);
    ASSERT_EQ(v.m_Added.size(), 1u);
    for (int s = 0; s < 3; ++s) {
        const int h = std::abs(shown.x + 300 * (s - 1)), vert = std::abs(shown.y + 100 * (s - 1));
        EXPECT_NEAR(v.m_Distance[s], std::hypot(h, vert), 1.0) << "size " << s;
        EXPECT_NEAR(v.m_Horizontal[s], h, 1) << "size " << s;
        EXPECT_NEAR(v.m_Vertical[s], vert, 1) << "size " << s;
        EXPECT_EQ(v.m_Added[0][s], v.m_Distance[s]);
    }
    EXPECT_EQ(m_tool.IsRecordAllowed(), 1);

    m_bytes.m_entries.clear();
    m_tool.RecordMeasurement();
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_EQ(m_style->GetLengthRecordCount(), 1);
    CGLengthRecord* record = m_style->GetLengthRecordAt(0);
    EXPECT_EQ(record->GetName(), "★");
    CGLengthItemList items;
    record->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetHead()->GetSign(), 1);
    EXPECT_EQ(items.GetHead()->GetStart(), Corner(piece, 0));
    EXPECT_EQ(record->GetTotal(2), v.m_Distance[2]);
    EXPECT_EQ(m_tool.m_nStep, 0);

    ClickPoint(Corner(piece, 0));
    ClickPoint(Corner(piece, 1));
    m_tool.RecordMeasurement();
    ASSERT_EQ(m_style->GetLengthRecordCount(), 2);
    EXPECT_EQ(m_style->GetLengthRecordAt(1)->GetName(), "☆");
    EXPECT_TRUE(m_bytes.RollBack());
    EXPECT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// A point the tool had to make (free, on a line, two pieces) keeps Record
// off; the drafting area shows its base-size values in every size; an
// abandoned measurement leaves no point behind.
TEST_F(DistanceTool, MadePointsAndTwoPiecesCannotBeRecorded) {
    CGPattern* a = Rect(CPoint(0, 0), 0.0);
    CGPattern* b = Rect(CPoint(10000, 0), M_PI / 2);
    CGDPPoint* p = Point(CPoint(-20000, -20000), 500);
    CGDPPoint* q = Point(CPoint(-20000, -16000));
    const int points = CountPoints();
    const std::vector<BYTE> before = Bytes();
    // Where the two corners are shown in the work area.
    const int across = PointDistance(PieceAt(a, Corner(a, 1)->GetPos(1)), PieceAt(b, Corner(b, 0)->GetPos(1)));
    struct {
        const char* what;
        std::function<void()> pick;
        int mode;
        int distance;  // in every size
        int recordable;
    } cases[] = {
        {"graded drafting points, base size everywhere", [&] { ClickPoint(p); ClickPoint(q); },
         CTDistanceOfTwoPoints::MODE_DRAFTING, 4000, 1},
        {"a free point in the drafting area", [&] { ClickPoint(p); Click(m_tool, CPoint(-20000, -17000)); },
         CTDistanceOfTwoPoints::MODE_DRAFTING, 3000, 0},
        {"a point on a border", [&] { ClickPoint(Corner(a, 0)); Click(m_tool, PieceAt(a, CPoint(2000, 0))); },
         CTDistanceOfTwoPoints::MODE_PIECES, 2000, 0},
        {"two pieces", [&] { ClickPoint(Corner(a, 1)); ClickPoint(Corner(b, 0)); },
         CTDistanceOfTwoPoints::MODE_PIECES, across, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Cancel();
        c.pick();
        EXPECT_EQ(m_tool.GetMode(), c.mode);
        const CMeasureValues& v = m_tool.GetValues();
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(v.m_Distance[s], c.distance, 2) << "size " << s;
        EXPECT_EQ(m_tool.IsRecordAllowed(), c.recordable);
    }
    m_tool.Cancel();
    EXPECT_EQ(CountPoints(), points);
    EXPECT_EQ(Bytes(), before);
}

// A crossing picked in the base size is followed size by size: a size
// where it has company takes the nearer crossing, a size where the lines
// part keeps the crossing of the size before.
TEST_F(DistanceTool, ACrossingIsFollowedSizeBySize) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 4000}, {0, 4000}});
    // A straight line whose end comes 15 mm nearer a size and a V moving
    // 3 mm right a size: they cross at x = 2950 and 4450 in S0, at 3250 only
    // in S1 and not at all in S2.
    AddPieceLine(piece, {{{500, 1000}}, {{4000, 1000}, {-1500, 0}}});
    AddPieceLine(piece, {{{2500, 200}, {300, 0}}, {{4000, 1800}, {300, 0}}, {{5500, 200}, {300, 0}}});
    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, {3250, 1000}));
    ASSERT_EQ(m_tool.GetMode(), CTDistanceOfTwoPoints::MODE_PIECES);
    const CMeasureValues& v = m_tool.GetValues();
    ASSERT_EQ(v.m_Distance.size(), 3u);
    const int x[] = {2950, 3250, 3250};
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(v.m_Distance[s], std::hypot(x[s], 1000), 1.5) << "size " << s;
}

// Zoomed in so far that a tenth of a millimetre is more than the pick radius,
// a click on a drafting line just short of its end measures to the end's
// point; a click farther along a graded line measures to where it was, in
// the base size as the drafting area does.
TEST_F(DistanceTool, AClickOnADraftingLineBesideANodeTakesTheNode) {
    m_style->SetViewport(CViewTransform(0.25, CPoint(0, 0)));  // 4 pixels a unit
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({1000, 0}, 100);
    Line({a, b});
    ClickPoint(a);
    ASSERT_EQ(m_tool.GetMode(), CTDistanceOfTwoPoints::MODE_DRAFTING);
    Click(m_tool, {992, 0});  // 0.08 mm from the end: 32 pixels, beyond the pick radius
    ASSERT_EQ(m_tool.GetAddedPoints().size(), 2u);
    EXPECT_EQ(m_tool.GetAddedPoints()[1], b);
    Click(m_tool, {0, 0});
    Click(m_tool, {600, 0});
    const CMeasureValues& v = m_tool.GetValues();
    ASSERT_EQ(v.m_Added.size(), 2u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(v.m_Added[0][static_cast<std::size_t>(s)], 1000) << s;
        EXPECT_EQ(v.m_Added[1][static_cast<std::size_t>(s)], 600) << s;
    }
}

// The second group: a right click with a pending half pair does nothing; with
// whole pairs it starts the subtracted group, whose lengths come off every
// sum; the last right click ends the measurement and the window keeps it.
TEST_F(DistanceTool, SubtractedPairsAndTheSteps) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    ClickPoint(Corner(piece, 0));
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    RightClick(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    EXPECT_EQ(m_tool.m_nStep, 1) << "half a pair";
    ClickPoint(Corner(piece, 1));  // 4000 along x
    RightClick(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    ClickPoint(Corner(piece, 1));
    ClickPoint(Corner(piece, 2));  // 2000 along y
    const CMeasureValues v = m_tool.GetValues();
    ASSERT_EQ(v.m_Subtracted.size(), 1u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(v.m_Distance[s], 2000);
        EXPECT_EQ(v.m_Horizontal[s], 4000);
        EXPECT_EQ(v.m_Vertical[s], -2000);
        EXPECT_EQ(v.m_Subtracted[0][s], 2000);
    }
    m_tool.RecordMeasurement();
    CGLengthItemList items;
    m_style->GetLengthRecordAt(0)->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetTail()->GetSign(), 0);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetTotal(1), 2000);

    ClickPoint(Corner(piece, 0));
    ClickPoint(Corner(piece, 1));
    RightClick(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    RightClick(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.GetValues().m_Distance[1], 4000) << "the window keeps the last measurement";
}

// Whole pairs are drawn in their group's colour, and the first point of the
// pair being picked is joined to the cursor: green while adding, blue while
// subtracting; a finished pair no longer follows the cursor.
TEST_F(DistanceTool, ThePendingPointIsJoinedToTheCursor) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    using EKind = SDCCall::EKind;
    auto segments = [&](COLORREF colour) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        std::vector<std::pair<CPoint, CPoint>> out;
        COLORREF pen = 0;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == EKind::SelectPen) pen = c.colour;
            if (c.kind == EKind::Polyline && pen == colour && c.points.size() >= 2)
                out.emplace_back(c.points.front(), c.points.back());
        }
        return out;
    };
    auto near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    const CPoint c0 = Px(PieceAt(piece, Corner(piece, 0)->GetPos(1))), c1 = Px(PieceAt(piece, Corner(piece, 1)->GetPos(1)));
    ClickPoint(Corner(piece, 0));
    const CPoint cursor = Px(PieceAt(piece, CPoint(3000, 1500)));
    m_tool.OnMouseMove(0, cursor);
    auto green = segments(g_MarkColor2);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_TRUE(near(green[0].first, c0) && near(green[0].second, cursor));
    ClickPoint(Corner(piece, 1));
    m_tool.OnMouseMove(0, cursor);
    green = segments(g_MarkColor2);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_TRUE(near(green[0].first, c0) && near(green[0].second, c1));
    EXPECT_TRUE(segments(g_MarkColor3).empty());
    RightClick(m_tool, PieceAt(piece, CPoint(3000, 1500)));
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickPoint(Corner(piece, 1));
    const CPoint other = Px(PieceAt(piece, CPoint(1000, 1500)));
    m_tool.OnMouseMove(0, other);
    EXPECT_EQ(segments(g_MarkColor2).size(), 1u);
    const auto blue = segments(g_MarkColor3);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_TRUE(near(blue[0].first, c1) && near(blue[0].second, other));
}

// Esc and the in-tool undo drop the whole measurement and show zeros; the
// bytes never change.
TEST_F(DistanceTool, EscapeAndStepUndoEmptyTheMeasurement) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    const std::vector<BYTE> before = Bytes();
    for (int undo = 0; undo < 2; ++undo) {
        ClickPoint(Corner(piece, 0));
        Click(m_tool, PieceAt(piece, CPoint(1000, 0)));
        ASSERT_EQ(m_tool.GetValues().m_Distance[1], 1000);
        if (undo) EXPECT_EQ(m_tool.UndoStep(), 1);
        else m_tool.Cancel();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.GetAddedPoints().empty());
        EXPECT_EQ(m_tool.GetValues().m_Distance[1], 0);
        EXPECT_EQ(Bytes(), before);
    }
}

// Recording with a pending half pair keeps the whole pairs only; points of a
// piece the tool took become the piece's with point marks, and a made point
// is kept with the record.
TEST_F(DistanceTool, RecordKeepsWholePairsAndMarksNewPiecePoints) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    const int points = CountPoints();
    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, CPoint(1000, 0)));
    Click(m_tool, PieceAt(piece, CPoint(3000, 0)));
    m_tool.RecordMeasurement();
    EXPECT_EQ(CountPoints(), points + 1);
    int marks = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (dynamic_cast<CGPointMark*>(piece->GetNextPrimitive(pos))) ++marks;
    EXPECT_EQ(marks, 1);
    CGLengthItemList items;
    m_style->GetLengthRecordAt(0)->GetItems(&items);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetTotal(0), 1000);
}

// A document undo replaces the style while a made point of a piece waits in
// the measurement: the reactivation that follows lets it go without asking
// the piece, which went with the old style.
TEST_F(DistanceTool, ReactivationAfterAStyleSwapDropsMadePoints) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    ASSERT_EQ(m_bytes.SaveUndo(), 1);
    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, CPoint(1000, 0)));
    ASSERT_EQ(m_tool.GetAddedPoints().size(), 2u);
    ASSERT_TRUE(m_bytes.RollBack());
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_TRUE(m_tool.GetAddedPoints().empty());
    EXPECT_EQ(m_tool.GetValues().m_Distance.size(), 3u);
}

// With the eleven symbols in use a new record is nameless.
TEST_F(DistanceTool, TheTwelfthRecordHasNoName) {
    for (int i = 0; i < 11; ++i) {
        const std::string name = NextFreeLengthRecordName(*m_style);
        EXPECT_FALSE(name.empty());
        m_style->AddLengthRecord(new CGLengthRecord(m_style, CGLengthItemList(), name));
    }
    EXPECT_EQ(NextFreeLengthRecordName(*m_style), "");
    m_style->DeleteLengthRecord(m_style->GetLengthRecordAt(2));
    EXPECT_EQ(NextFreeLengthRecordName(*m_style), "▲");
}

// The window lives from activation to deactivation and is refreshed as the
// measurement changes; closed, the next move gives the measurement up and the
// next click shows it again.
TEST_F(DistanceTool, WindowFollowsTheTool) {
    EXPECT_EQ(m_nWindows, 1);
    ASSERT_NE(m_pWindow, nullptr);
    EXPECT_EQ(m_tool.IsRecordAllowed(), 0) << "nothing to record after activation";
    const int refreshes = m_pWindow->m_nRefreshes;
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    ClickPoint(Corner(piece, 0));
    EXPECT_FALSE(m_pWindow->IsHidden());
    ClickPoint(Corner(piece, 1));
    EXPECT_GT(m_pWindow->m_nRefreshes, refreshes);
    m_pWindow->m_bHidden = true;
    Move(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    EXPECT_EQ(m_tool.m_nStep, 0);
    m_tool.Deactivate();
    EXPECT_EQ(m_nWindows, 0);
    m_tool.Activate();
    EXPECT_EQ(m_nWindows, 1);
}

// Shift looks for the compare-length tool once per press; while the view has
// none the measurement stays as it was.
TEST_F(DistanceTool, ShiftKeepsTheMeasurementWithoutTheCompareLengthTool) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    ClickPoint(Corner(piece, 0));
    m_draft.m_prompts.clear();
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(std::count(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.GetAddedPoints().size(), 1u);
}

// A notch gives a point on its record in every size (the notch follows its
// graded edge), so the distance grows with it; a drill hole on a point gives
// that point. Either turns recording off.
TEST_F(DistanceTool, NotchesAndHolesGivePoints) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    GradeShown(Corner(piece, 1), CPoint(300, 0));
    GradeShown(Corner(piece, 2), CPoint(300, 0));
    CGNotch* notch = AddNotch(piece, Corner(piece, 1), 1000);
    const int points = CountPoints();
    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, CPoint(4000, 1000)));
    ASSERT_EQ(m_tool.GetAddedPoints().size(), 2u);
    const CMeasureValues& v = m_tool.GetValues();
    for (int s = 0; s < 3; ++s) {
        CGNotchGeometryList records;
        notch->GetGeometry(s, &records);
        ASSERT_FALSE(records.IsEmpty());
        EXPECT_EQ(m_tool.GetAddedPoints()[1]->GetPos(s), records.GetHead().m_Base) << "size " << s;
        EXPECT_NEAR(v.m_Horizontal[s], 4000 + 300 * (s - 1), 2) << "size " << s;
    }
    EXPECT_EQ(m_tool.IsRecordAllowed(), 0);

    m_tool.Cancel();
    CGDPPoint* anchor = AddDrillHole(piece, {2000, 1000});
    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, anchor->GetPos(1)));
    ASSERT_EQ(m_tool.GetAddedPoints().size(), 2u);
    EXPECT_EQ(m_tool.GetAddedPoints()[1], anchor);
    m_tool.Cancel();
    EXPECT_EQ(CountPoints(), points + 1) << "no point is left behind (the anchor was added)";
}

// Over a row of holes along a line only the hole under the cursor lights
// up, the one a click takes; the rest of the row stays as it is.
TEST_F(DistanceTool, OverARowOnlyTheHoleUnderTheCursorIsHighlighted) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGDrillHole* row = AddRowOnHiddenLine(piece);
    const std::vector<CPoint> holes = {Px(PieceAt(piece, {1000, 1000})), Px(PieceAt(piece, {2000, 1000})),
                                       Px(PieceAt(piece, {3000, 1000}))};
    m_tool.OnMouseMove(0, holes[1] + CSize(1, 1));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_PIECE_ELEMENT);
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_pHost, row);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    const std::vector<int> near = CallsNear(dc, g_MarkColor1, holes);
    EXPECT_GT(near[1], 0);
    EXPECT_EQ(near[0], 0);
    EXPECT_EQ(near[2], 0);
}

}  // namespace
