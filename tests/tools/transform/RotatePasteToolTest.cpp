// The rotate tool and its rotation dialog on the drafting harness, with undo
// entries as the design file's bytes.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GLengthRecord.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tools/transform/RotatePaste.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// ---- the dialog alone.

struct CRecordingOwner : CRotateDlgOwner {
    void OnDialogEndPoint(int x, int y) override { m_points.emplace_back(x, y); }
    std::vector<CPoint> m_points;
};

class RotateDialog : public DraftTest {
protected:
    // Opens the dialog on a quarter turn of radius 1000 about the origin and runs the script in it.
    void Run(std::function<void(CRotateDlg&)> script) {
        CRotateDlg dlg;
        dlg.m_ptCentre = CPoint(0, 0);
        dlg.m_ptReference = CPoint(1000, 0);
        dlg.m_ptTarget = CPoint(0, 1000);
        dlg.m_pOwner = &m_owner;
        m_runner.ExpectDialog<CRotateDlg>(IDD_ROTATE, [&](CRotateDlg& d) {
            script(d);
            d.OnOK();
        });
        dlg.DoModal();
    }
    CRecordingOwner m_owner;
};

TEST_F(RotateDialog, OpensOnTheToolsRotationAndTurnsEditsIntoEndPoints) {
    Run([&](CRotateDlg& dlg) {
        EXPECT_EQ(dlg.m_strAngle, "90.000");
        EXPECT_EQ(dlg.m_strWidth, DialogLengthText(1414)) << "√2 times the radius";
        EXPECT_EQ(dlg.m_nWidth, DialogTextLength(DialogLengthText(1414)));
        struct Case {
            const char* angle;
            CPoint target;
            const char* width;
        } cases[] = {
            {"0", {1000, 0}, "0"},
            {"90", {0, 1000}, nullptr},
            {"-30", {866, -500}, nullptr},  // against the tool's sense
            {"180", {-1000, 0}, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.angle);
            dlg.m_strAngle = c.angle;
            dlg.OnChangeAngle();
            ASSERT_FALSE(m_owner.m_points.empty());
            EXPECT_EQ(m_owner.m_points.back(), c.target);
            if (c.width) {
                EXPECT_EQ(dlg.m_strWidth, c.width);
            }
        }
    });
}

TEST_F(RotateDialog, WidthsGiveTheNearerCrossingOrKeepTheTarget) {
    Run([&](CRotateDlg& dlg) {
        dlg.m_bByAngle = 0;
        dlg.m_bByWidth = 1;
        dlg.OnModeChanged();
        EXPECT_EQ(dlg.m_nMode, 1);
        struct Case {
            const char* width;
            CPoint target;
            double angle;
        } cases[] = {
            {"10", {500, 866}, 60},    // two crossings: the one nearer the tool's target
            {"20", {-1000, 0}, 180},   // the diameter: one crossing
            {"30", {0, 1000}, 90},     // beyond the diameter: the tool's target stays
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.width);
            dlg.m_strWidth = c.width;
            dlg.OnChangeWidth();
            ASSERT_FALSE(m_owner.m_points.empty());
            EXPECT_LE(std::abs(m_owner.m_points.back().x - c.target.x), 1);
            EXPECT_LE(std::abs(m_owner.m_points.back().y - c.target.y), 1);
            EXPECT_NEAR(std::atof(dlg.m_strAngle.c_str()), c.angle, 0.01) << dlg.m_strAngle;
        }
    });
}

// ---- the tool.

class RotatePasteTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_ROTATE_PASTE] = &m_tool;
        m_centre = Point({1000, 1000});
        m_p1 = Point({5000, 1000});
        m_p2 = Point({9000, 1000});
        m_line = Line({m_p1, m_p2});
    }
    // The line selected, the centre and the start fixed: step 4.
    void UpToTheEnd() {
        Click(m_tool, {7000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        RightClick(m_tool, {30000, 30000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        Click(m_tool, {1000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 3);
        Click(m_tool, {5000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 4);
    }
    CGDPLine* NewestLine() { return StyleElements<CGDPLine>().back(); }

    CTRotatePaste m_tool;
    CGDPPoint *m_centre = nullptr, *m_p1 = nullptr, *m_p2 = nullptr;
    CGDPLine* m_line = nullptr;
};

// A typed angle is a size: its sense follows the side the cursor is on.
TEST_F(RotatePasteTest, TypedAnglesTurnTowardsTheCursor) {
    struct Case {
        const char* typed;
        CPoint cursor;
        std::vector<CPoint> expected;
    } cases[] = {
        {"90", {1300, 4000}, {{1000, 5000}, {1000, 9000}}},
        {"-90", {1300, 4000}, {{1000, 5000}, {1000, 9000}}},
        {"90", {1300, -2000}, {{1000, -3000}, {1000, -7000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " at " << c.cursor.y);
        UpToTheEnd();
        Rest(m_tool, c.cursor);
        Enter(m_tool, c.typed);
        EXPECT_EQ(m_tool.m_nStep, 0) << "finished";
        CGDPLine* copy = NewestLine();
        ASSERT_NE(copy, m_line);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(copy, s), c.expected) << "size " << s;
        EXPECT_EQ(Positions(m_line, 1), (std::vector<CPoint>{{5000, 1000}, {9000, 1000}})) << "copy mode keeps it";
    }
}

// The pen widths of the polylines a drawing drew through exactly these view points.
std::vector<int> WidthsAlong(const CRecordingDC& dc, const std::vector<CPoint>& points) {
    std::vector<int> widths;
    int pen = -1;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.width;
        if (c.kind == SDCCall::EKind::Polyline && c.points == points) widths.push_back(pen);
    }
    return widths;
}

// What the tool shows, the line under the cursor, what a box catches, the
// selection, its rotated copy and the start-centre-cursor band, is drawn one
// pixel wider than a line of the normal width is drawn; a box's catch already
// selected is not drawn again.
TEST_F(RotatePasteTest, ThePreviewIsOneWiderThanANormalLine) {
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    CGDPLine* other = Line({Point({5000, 4000}), Point({9000, 4000})});
    const auto ownPolyline = [&](CGDPLine* line) {
        CRecordingDC dc;
        line->Draw(1, &dc, m_style->GetViewport());
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::Polyline) return c.points;
        return std::vector<CPoint>();
    };
    CRecordingDC normal;
    m_line->Draw(1, &normal, m_style->GetViewport());
    const std::vector<int> own = PolylinePenWidths(normal);
    ASSERT_FALSE(own.empty());
    const int wide = own.front() + 1;
    const std::vector<CPoint> lineAt = ownPolyline(m_line), otherAt = ownPolyline(other);
    ASSERT_FALSE(lineAt.empty());
    ASSERT_FALSE(otherAt.empty());
    const auto drawn = [&](const std::vector<CPoint>& at) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return WidthsAlong(dc, at);
    };
    using W = std::vector<int>;

    Move(m_tool, {7000, 1000});
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ELEMENT);
    EXPECT_EQ(drawn(lineAt), W{wide}) << "the line under the cursor";
    Press(m_tool, {3000, -2000});
    ASSERT_TRUE(m_tool.m_bBoxPick);
    Move(m_tool, {10000, 3000}, MK_LBUTTON);
    ASSERT_NE(std::find(m_tool.m_BoxElements.begin(), m_tool.m_BoxElements.end(), m_line), m_tool.m_BoxElements.end());
    EXPECT_EQ(drawn(lineAt), W{wide}) << "the line the box catches";
    {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px({3000, -2000}), Px({10000, 3000})), wide) << "the box";
    }
    Release(m_tool, {10000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_NE(std::find(m_tool.m_selElements.begin(), m_tool.m_selElements.end(), m_line), m_tool.m_selElements.end());

    Move(m_tool, {30000, 30000});
    EXPECT_EQ(drawn(lineAt), W{wide}) << "the selected line";
    Press(m_tool, {3000, -2000});
    ASSERT_TRUE(m_tool.m_bBoxPick);
    Move(m_tool, {10000, 6000}, MK_LBUTTON);
    ASSERT_EQ(m_tool.m_BoxElements.size(), m_tool.m_selElements.size() + 3) << "the other line and its ends too";
    EXPECT_EQ(drawn(lineAt), W{wide}) << "the selected line, once though the box catches it";
    EXPECT_EQ(drawn(otherAt), W{wide}) << "the line the box would add";
    Release(m_tool, {10000, 6000});
    ASSERT_EQ(m_tool.m_nStep, 1);

    RightClick(m_tool, {30000, 30000});
    Click(m_tool, {1000, 1000});
    Click(m_tool, {5000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Move(m_tool, {1000, 5000});
    const std::vector<int> widths = PolylinePenWidths(m_tool);
    ASSERT_GE(widths.size(), 3u);
    EXPECT_EQ(widths.front(), wide) << "the selected line";
    EXPECT_EQ(widths[widths.size() - 2], wide) << "the copy";
    EXPECT_EQ(widths.back(), wide) << "the band";
}

TEST_F(RotatePasteTest, TheEndSnapsWithinTenDegreesUnlessCtrlIsHeld) {
    UpToTheEnd();
    const double r = 4000;
    struct Case {
        double degrees;
        UINT flags;
        bool snapped;
        double expectedDegrees;
    } cases[] = {
        {95, 0, true, 90}, {84, 0, true, 90}, {40, 0, true, 45}, {102, 0, false, 102}, {95, MK_CONTROL, false, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double a = c.degrees * M_PI / 180;
        Move(m_tool, CPoint(1000 + static_cast<int>(std::lround(3000 * std::cos(a))),
                            1000 + static_cast<int>(std::lround(3000 * std::sin(a)))),
             c.flags);
        EXPECT_EQ(m_tool.m_bSnapped, c.snapped ? 1 : 0);
        const double e = c.expectedDegrees * M_PI / 180;
        const CPoint expected(1000 + static_cast<int>(std::lround(r * std::cos(e))),
                              1000 + static_cast<int>(std::lround(r * std::sin(e))));
        const CPoint got = m_tool.m_PickState.m_Pick.m_pt;
        // A free cursor stands on whole pixels (10 units); a snapped end does not.
        const int tolerance = c.snapped ? 2 : 20;
        EXPECT_LE(std::abs(got.x - expected.x), tolerance) << got.x << " vs " << expected.x;
        EXPECT_LE(std::abs(got.y - expected.y), tolerance) << got.y << " vs " << expected.y;
    }
}

// In rotate mode the rotated copy takes the old line's place and its length record.
TEST_F(RotatePasteTest, RotateModeHandsTheRecordsToTheRotatedLine) {
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, m_p1, m_p2, m_line));
    record->SetItems(items);
    m_style->AddLengthRecord(record);
    m_style->RebuildLinks();
    record->Recalculate();
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();  // a held key's repeat
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_copyMode, 0);
    UpToTheEnd();
    Rest(m_tool, {1300, 4000});
    Enter(m_tool, "90");
    const auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u) << "only the rotated copy remains";
    EXPECT_EQ(Positions(lines[0], 1), (std::vector<CPoint>{{1000, 5000}, {1000, 9000}}));
    CGLengthItemList now;
    m_style->GetLengthRecordAt(0)->GetItems(&now);
    ASSERT_EQ(now.GetCount(), 1);
    EXPECT_EQ(now.GetHead()->GetLine(), lines[0]);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetLength(1), 4000);
    EXPECT_EQ(m_tool.m_copyMode, 0) << "the mode lasts";
}

// The rotated copy's nodes copy every field of the line's nodes, each with
// a grade label of its own.
TEST_F(RotatePasteTest, ACopiedLinesNodesKeepTheirGradeLabels) {
    CGDCtrlPointList nodes;
    m_line->GetNodes(&nodes);
    nodes.GetTail()->SetGradeLabel(new CGGradeDataLabel(nullptr, CPoint(300, 200)));
    nodes.GetTail()->m_nSectionMode = 2;
    UpToTheEnd();
    Rest(m_tool, {1300, 4000});
    Enter(m_tool, "90");
    const auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 2u);
    CGDCtrlPointList copied;
    lines[1]->GetNodes(&copied);
    ASSERT_EQ(copied.GetCount(), 2);
    EXPECT_EQ(copied.GetHead()->GetGradeLabel(), nullptr);
    const CGDCtrlPoint* last = copied.GetTail();
    ASSERT_NE(last->GetGradeLabel(), nullptr);
    EXPECT_NE(last->GetGradeLabel(), nodes.GetTail()->GetGradeLabel());
    EXPECT_EQ(last->GetGradeLabel()->GetOffset(), CPoint(300, 200));
    EXPECT_EQ(last->GetGradeLabel()->m_pOwner, last);
    EXPECT_EQ(last->m_nSectionMode, 2);
    CheckModelInEverySize();
}

// The dialog runs before anything changes: its Cancel leaves the bytes and
// the undo list; an angle that is no number is refused in step 4; Esc and
// the in-tool undo step back without an entry.
TEST_F(RotatePasteTest, CancelRefusalAndStepsBackLeaveNothingBehind) {
    const std::vector<BYTE> before = Bytes();
    UpToTheEnd();
    m_runner.ExpectDialog<CRotateDlg>(IDD_ROTATE, [](CRotateDlg& dlg) { dlg.OnCancel(); });
    Click(m_tool, {1000 + 2000, 1000 + 3000});  // 56°: no snap, so the dialog asks
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    UpToTheEnd();
    Rest(m_tool, {1300, 4000});
    m_tool.m_strTyped = "1e999";
    m_tool.OnConfirm();
    EXPECT_EQ(m_tool.m_nStep, 4) << "no finite angle: refused";
    EXPECT_TRUE(m_bytes.m_entries.empty());

    EXPECT_EQ(m_tool.UndoStep(), 0) << "step 4 has no step back";
    m_tool.m_nStep = 3;
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0) << "the only element went: reset";
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    UpToTheEnd();
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

// On a graded piece the dialog's angle turns every size by the same angle,
// its width moves every size's start by the same chord; the copies stand in
// exactly the sizes of the selected curve; undo gives the bytes back.
TEST_F(RotatePasteTest, AnglesOrChordsAreEqualInEverySizeOfAPiece) {
    CGPattern* piece = Piece({{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}});
    // The centre, and a curve whose start moves 1000 a size away from it.
    CGPointMark* centre = AddPieceMark(piece, {10000, 10000});
    CGAssistantCurve* curve = PieceLine(piece, {{14000, 10000}, {18000, 10000}},
                                        [](CPoint p, int, int s) { return CPoint(p.x + 1000 * (s - 1), p.y); });
    piece->RemoveFromSize(2, curve);
    for (int s = 0; s < 2; ++s) curve->Rebuild(s);
    CGDPLine* line = curve->GetLine();
    CGDPPoint* start = NodePoints(line)[0];

    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "width" : "angle");
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {16000, 10000}));
        ASSERT_EQ(m_tool.m_selPrimitives.size(), 1u);
        RightClick(m_tool, {90000, 90000});
        Click(m_tool, PieceAt(piece, {10000, 10000}));
        ASSERT_EQ(m_tool.m_nStep, 3);
        Click(m_tool, PieceAt(piece, {14000, 10000}));
        ASSERT_EQ(m_tool.m_nStep, 4);
        m_runner.ExpectDialog<CRotateDlg>(IDD_ROTATE, [mode](CRotateDlg& dlg) {
            dlg.m_bByAngle = mode == 0;
            dlg.m_bByWidth = mode == 1;
            dlg.OnModeChanged();
            dlg.OnOK();
        });
        Click(m_tool, PieceAt(piece, {12000, 13500}));  // about 60°: no snap
        const auto copies = Primitives<CGAssistantCurve>(piece);
        ASSERT_EQ(copies.size(), 2u);
        CGDPPoint* turned = NodePoints(copies[1]->GetLine())[0];
        for (int s = 0; s < 3; ++s) EXPECT_EQ(piece->IsInSize(s, copies[1]), piece->IsInSize(s, curve)) << s;
        double angle[3];
        int chord[3];
        for (int s = 0; s < 3; ++s) {
            const CPoint c = centre->GetPoint()->GetPos(s), a = start->GetPos(s), b = turned->GetPos(s);
            double cosine = 0, sine = 0;
            AngleCosSin(c, a, c, b, cosine, sine);
            angle[s] = std::atan2(sine, cosine);
            chord[s] = PointDistance(a, b);
        }
        if (mode == 0) {
            EXPECT_NEAR(angle[0], angle[1], 1e-3);
            EXPECT_NEAR(angle[2], angle[1], 1e-3);
            EXPECT_GT(std::abs(chord[2] - chord[0]), 100);
        } else {
            EXPECT_LE(std::abs(chord[0] - chord[1]), 2);
            EXPECT_LE(std::abs(chord[2] - chord[1]), 2);
            EXPECT_GT(std::abs(angle[2] - angle[0]), 1e-2);
        }
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        piece = m_style->GetFirstPattern();
        centre = Primitives<CGPointMark>(piece).front();
        curve = Primitives<CGAssistantCurve>(piece).front();
        line = curve->GetLine();
        start = NodePoints(line)[0];
    }
}

// A box takes what the prompt offers and no more: drafting elements before
// piece contents, the contents of the first caught piece only; in step 1 a
// box only adds, while a click on a selected element takes it out.
TEST_F(RotatePasteTest, BoxesTakeDraftingFirstOnePieceOnlyAndNeverRemove) {
    const auto same = [](CPoint p, int, int) { return p; };
    CGPattern* near = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {-20000, 0});
    CGPattern* far = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {-50000, 0});
    CGAssistantCurve* a = PieceLine(near, {{5000, 5000}, {15000, 5000}}, same);
    CGAssistantCurve* b = PieceLine(far, {{5000, 5000}, {15000, 5000}}, same);
    for (CGAssistantCurve* c : {a, b})
        for (int s = 0; s < 3; ++s) c->Rebuild(s);
    const auto box = [&](CPoint from, CPoint to) { DragPx(m_tool, Px(from), Px(to)); };

    // Over the drafting line and a's curve: the drafting elements alone.
    box({2000, -2000}, PieceAt(near, {17000, 8000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_NE(std::find(m_tool.m_selElements.begin(), m_tool.m_selElements.end(), m_line), m_tool.m_selElements.end());
    EXPECT_TRUE(m_tool.m_selPrimitives.empty());
    m_tool.Cancel();

    // Over the curves of both pieces: the first caught piece's alone.
    box(PieceAt(near, {3000, 3000}), PieceAt(far, {17000, 8000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_selElements.empty());
    EXPECT_EQ(m_tool.m_selPrimitives, (std::vector<CGPPrimitive*>{a}));
    // Step 1: the same box again adds nothing and takes nothing out.
    box(PieceAt(near, {3000, 3000}), PieceAt(far, {17000, 8000}));
    EXPECT_EQ(m_tool.m_selPrimitives, (std::vector<CGPPrimitive*>{a}));
    // A click on the selected curve takes it out, a box brings it back.
    Click(m_tool, PieceAt(near, {10000, 5000}));
    EXPECT_TRUE(m_tool.m_selPrimitives.empty());
    box(PieceAt(near, {3000, 3000}), PieceAt(near, {17000, 8000}));
    EXPECT_EQ(m_tool.m_selPrimitives, (std::vector<CGPPrimitive*>{a}));
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A tool switch from every step drops the gesture without an entry; the mode stays.
TEST_F(RotatePasteTest, AToolSwitchFromEveryStepLeavesNoEntry) {
    const std::vector<BYTE> before = Bytes();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        Click(m_tool, {7000, 1000});
        if (step >= 2) RightClick(m_tool, {30000, 30000});
        if (step >= 3) Click(m_tool, {1000, 1000});
        if (step >= 4) Click(m_tool, {5000, 1000});
        EXPECT_EQ(m_tool.m_nStep, step);
        m_tool.Deactivate();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_selElements.empty());
        EXPECT_EQ(m_tool.m_copyMode, 0);
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

}  // namespace
