// The reference-line tool on the tool harness: lines out of the rulers, drags
// that move or delete, copies and edits through the dialog, and what the
// view's mouse is handed back after.
#include "DraftFixture.h"

#include "geometry/ViewDraw.h"
#include "platform/RecordingDC.h"
#include "platform/Rounding.h"
#include "model/elements/GDPRefLine.h"
#include "model/file/StoredForm.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tools/drafting/RefLine.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979;

class RefLineTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_savedClient = g_ViewClientRect;
        g_ViewClientRect = CRect(0, 0, 799, 599);  // 8000 by 6000 model units
    }
    void TearDown() override {
        g_ViewClientRect = m_savedClient;
        DraftTest::TearDown();
    }
    std::vector<CGDPRefLine*> Lines() const { return StyleElements<CGDPRefLine>(); }
    // A reference line drawn once, so that it can be picked where it shows.
    CGDPRefLine* Shown(int orientation, CPoint through) {
        auto* ref = new CGDPRefLine(m_style, 0xFFFFFF, 1);
        ref->SetAxisLine(orientation, through.x, through.y);
        m_style->AddCtrlPoint(ref);
        CRecordingDC dc;
        ref->DrawVisible(m_style->GetBaseSizeIndex(), &dc, 0, 0, m_style->GetViewport());
        return ref;
    }
    void AnswerDialog(int direction, const std::string& distance, const std::string& angle = "0") {
        m_runner.ExpectDialog<CRefLineDlg>(IDD_REF_LINE, [=](CRefLineDlg& d) {
            d.m_nDirection = direction;
            d.m_strDistance = distance;
            d.m_strAngle = angle;
            d.OnOK();
        });
    }
    void CancelDialog() {
        m_runner.ExpectDialog<CRefLineDlg>(IDD_REF_LINE, [](CRefLineDlg& d) { d.OnCancel(); });
    }

    CTGLine m_tool;
    CRect m_savedClient;
};

// A ruler press and its release: a line through the pick (snapped to a
// design point, turned out of a turned piece) when released inside the view,
// nothing and no entry on the ruler or past the view's far edge; the view's
// mouse is handed back either way.
TEST_F(RefLineTool, LinesOutOfTheRulersOnlyInsideTheView) {
    CGDPPoint* point = Point({3005, 2003});
    // The offset is taken off the turned corners: the corner shows at about (347, 319).
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {1000, 800}}, {-3000, -2000}, kPi / 6);
    const CPoint corner = CPoint(1000, 800);
    const CPoint cornerInView =
        m_style->ScreenToModelD(piece->PatternToScreenD(corner.x, corner.y));
    struct Case {
        const char* what;
        int state;
        CPoint releasePx;  // the release; the move before it at the same place
        bool made;
        CPoint expected;
    } cases[] = {
        {"horizontal on a free position", CTGLine::kNewHorizontal, {150, 220}, true, {1500, 2200}},
        {"vertical snapped to a point", CTGLine::kNewVertical, {302, 201}, true, point->GetPos(1)},
        {"horizontal through a piece corner", CTGLine::kNewHorizontal, Px(cornerInView), true, cornerInView},
        {"released on the ruler", CTGLine::kNewHorizontal, {150, 0}, false, {}},
        {"released past the bottom", CTGLine::kNewHorizontal, {150, 600}, false, {}},
        {"vertical released on its ruler", CTGLine::kNewVertical, {0, 220}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPRefLine* line : Lines()) m_style->DeleteCtrlPoint(line);
        const int pushes = m_doc.m_nPushes, ends = m_draft.m_nRefLineInputEnds;
        m_tool.StartFromRuler(c.state);
        m_tool.OnMouseMove(MK_LBUTTON, c.releasePx);
        m_tool.OnLButtonUp(0, c.releasePx);
        EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
        EXPECT_EQ(m_draft.m_nRefLineInputEnds, ends + 1);
        const auto lines = Lines();
        if (!c.made) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(m_doc.m_nPushes, pushes);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
        EXPECT_EQ(lines[0]->GetOrientation(),
                  c.state == CTGLine::kNewHorizontal ? CGDPRefLine::REF_HORIZONTAL : CGDPRefLine::REF_VERTICAL);
        EXPECT_EQ(lines[0]->GetPosition(), c.expected);
    }
}

// A drag dropped on the top pixel row or the bottom one deletes the line and
// the entry of the drag's start restores it; dropped inside, the line moves.
TEST_F(RefLineTool, DraggedLinesDroppedOffTheViewAreDeleted) {
    UseBytesUndo();
    struct Case {
        const char* what;
        int dropY;
        bool kept;
    } cases[] = {{"inside", 300, true}, {"top row", 0, false}, {"bottom row", 599, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPRefLine* line : Lines()) m_style->DeleteCtrlPoint(line);
        Shown(CGDPRefLine::REF_HORIZONTAL, {0, 2000});
        const auto before = Bytes();
        const int pushes = m_bytes.m_nPushes;
        m_tool.OnMouseMove(0, {400, 200});
        m_tool.OnLButtonDown(MK_LBUTTON, {400, 200});
        ASSERT_EQ(m_tool.GetState(), CTGLine::kPressed);
        m_tool.OnMouseMove(MK_LBUTTON, {400, 260});
        EXPECT_EQ(m_tool.GetState(), CTGLine::kDragging);
        EXPECT_EQ(m_bytes.m_nPushes, pushes + 1);
        m_tool.OnMouseMove(MK_LBUTTON, {400, c.dropY});
        m_tool.OnLButtonUp(0, {400, c.dropY});
        EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
        EXPECT_EQ(m_bytes.m_nPushes, pushes + 1);
        const auto lines = Lines();
        if (c.kept) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->GetPosition().y, c.dropY * 10);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_TRUE(Bytes() == before);
    }
}

// The 6 pixels are counted in whole pixels: a diagonal move of (4, 4), 5.66
// pixels, rounds to 6 and starts the drag; (3, 4), 5 pixels, does not.
TEST_F(RefLineTool, TheDragStartsAtSixRoundedPixels) {
    struct Case {
        int x;  // the line's pixel column
        CPoint move;
        bool dragged;
    } cases[] = {{300, {3, 4}, false}, {600, {4, 4}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m_tool.Reset();
        CGDPRefLine* line = Shown(CGDPRefLine::REF_VERTICAL, {c.x * 10, 0});
        const CPoint press(c.x, 100), to(c.x + c.move.x, 100 + c.move.y);
        m_tool.OnMouseMove(0, press);
        m_tool.OnLButtonDown(MK_LBUTTON, press);
        ASSERT_EQ(m_tool.GetState(), CTGLine::kPressed);
        ASSERT_EQ(m_tool.GetLine(), line);
        m_tool.OnMouseMove(MK_LBUTTON, to);
        EXPECT_EQ(m_tool.GetState(), c.dragged ? CTGLine::kDragging : CTGLine::kPressed);
        m_tool.OnLButtonUp(0, to);
    }
}

// Pressed and released without a drag the line stays held: 5 pixels are no
// drag, 6 are; it follows the cursor and the next release places it. A
// double-click on a held line opens the dialog; a press on nothing keeps
// the tool idle.
TEST_F(RefLineTool, AHeldLineFollowsFromSixPixels) {
    CGDPRefLine* line = Shown(CGDPRefLine::REF_VERTICAL, {3000, 0});
    m_tool.OnMouseMove(0, {100, 100});
    m_tool.OnLButtonDown(MK_LBUTTON, {100, 100});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
    EXPECT_EQ(m_doc.m_nPushes, 0);

    m_tool.OnLButtonDown(MK_LBUTTON, {300, 100});
    m_tool.OnLButtonUp(0, {300, 100});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kPressed);
    EXPECT_EQ(m_tool.GetLine(), line);
    m_tool.OnMouseMove(0, {305, 100});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kPressed);
    EXPECT_EQ(line->GetPosition(), CPoint(3000, 0));
    m_tool.OnMouseMove(0, {306, 100});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kDragging);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    m_tool.OnMouseMove(0, {350, 120});
    EXPECT_EQ(line->GetPosition(), CPoint(3500, 1200));
    EXPECT_EQ(line->GetOrientation(), CGDPRefLine::REF_VERTICAL);
    m_tool.OnLButtonDown(MK_LBUTTON, {350, 120});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kDragging);
    m_tool.OnLButtonUp(0, {350, 120});
    EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
    EXPECT_EQ(line->GetPosition(), CPoint(3500, 1200));

    // 5 pixels, then a double-click: the edit dialog, answered by Cancel.
    CRecordingDC dc;
    line->DrawVisible(m_style->GetBaseSizeIndex(), &dc, 0, 0, m_style->GetViewport());
    CancelDialog();
    m_tool.OnLButtonDown(MK_LBUTTON, {350, 300});
    m_tool.OnMouseMove(MK_LBUTTON, {355, 300});
    m_tool.OnLButtonUp(0, {355, 300});
    m_tool.OnLButtonDblClk(MK_LBUTTON, {355, 300});
    EXPECT_EQ(m_runner.Opened(), std::vector<UINT>{IDD_REF_LINE});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(line->GetPosition(), CPoint(3500, 1200));
}

// Ctrl+press copies, a double-click edits, by the offset rule: "垂直" 20 mm to
// the right, "水平" 20 mm above, "角度" from a horizontal source downwards and
// from a vertical one to the right, at the dialog's angle. Cancel, a
// distance that leaves the model's range, and typed text that is no number
// (which counts as 0).
TEST_F(RefLineTool, CopiesAndEditsByTheOffsetRule) {
    struct Case {
        const char* what;
        bool copy;
        int sourceType;
        int direction;  // the dialog's radio: 0 horizontal, 1 vertical, 2 angled
        std::string distance;
        std::string angle;
        bool cancel;
        bool changed;
        int type;
        CPoint anchor;
        double angleRadians;
    } cases[] = {
        {"copy vertical to vertical", true, 2, 1, "20", "0", false, true, 2, {5000, 3000}, 0.0},
        {"copy vertical to horizontal", true, 2, 0, "20", "0", false, true, 1, {3000, 1000}, 0.0},
        {"copy horizontal, angled", true, 1, 2, "20", "45", false, true, 3, {3000, 5000}, 0.75 * kPi},
        {"copy vertical, angled", true, 2, 2, "20", "90", false, true, 3, {5000, 3000}, kPi / 2},
        {"edit horizontal to vertical", false, 1, 1, "20", "0", false, true, 2, {5000, 3000}, 0.0},
        {"edit with text that is no number", false, 2, 0, "abc", "0", false, true, 1, {3000, 3000}, 0.0},
        {"edit with a minus alone", false, 2, 1, "-", "0", false, true, 2, {3000, 3000}, 0.0},
        {"copy cancelled", true, 2, 1, "20", "0", true, false, 0, {}, 0.0},
        {"edit cancelled", false, 1, 1, "20", "0", true, false, 0, {}, 0.0},
        {"copy beyond the model range", true, 2, 1, std::to_string(kModelValueLimit / 100 + 10), "0", false, false, 0,
         {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPRefLine* line : Lines()) m_style->DeleteCtrlPoint(line);
        CGDPRefLine* source = Shown(c.sourceType, {3000, 3000});
        const int pushes = m_doc.m_nPushes;
        if (c.cancel) CancelDialog();
        else AnswerDialog(c.direction, c.distance, c.angle);
        // A press on the line: left of the vertical one, above the horizontal one.
        const CPoint at = c.sourceType == 2 ? CPoint(301, 100) : CPoint(100, 301);
        m_tool.OnMouseMove(0, at);
        if (c.copy) {
            m_tool.OnLButtonDown(MK_LBUTTON | MK_CONTROL, at);
        } else {
            m_tool.OnLButtonDown(MK_LBUTTON, at);
            m_tool.OnLButtonUp(0, at);
            m_tool.OnLButtonDblClk(MK_LBUTTON, at);
        }
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.GetState(), CTGLine::kIdle);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.copy && c.changed ? 2u : 1u);
        EXPECT_EQ(m_doc.m_nPushes, pushes + (c.changed ? 1 : 0));
        CGDPRefLine* result = lines.back();
        if (!c.changed) {
            EXPECT_EQ(source->GetOrientation(), c.sourceType);
            EXPECT_EQ(source->GetPosition(), CPoint(3000, 3000));
            continue;
        }
        if (c.copy) {
            EXPECT_EQ(source->GetOrientation(), c.sourceType);
            EXPECT_EQ(source->GetPosition(), CPoint(3000, 3000));
        }
        EXPECT_EQ(result->GetOrientation(), c.type);
        EXPECT_EQ(result->GetPosition(), c.anchor);
        EXPECT_NEAR(result->GetAngle(), c.angleRadians, 1e-9);
    }
}

// The offset rule's three bands of the angled mode and a distance near the
// end of the int range, which is refused and leaves the target alone.
TEST_F(RefLineTool, TheAngledOffsetTurnsByTheSourcesBand) {
    struct Case {
        double sourceAngle;
        CPoint expected;
    } cases[] = {
        {0.5, {RoundClamp(std::cos(kPi / 2 - 0.5) * 1000), RoundClamp(std::sin(kPi / 2 - 0.5) * 1000)}},
        {1.2, {RoundClamp(std::cos(1.2 - kPi / 2) * 1000), RoundClamp(std::sin(1.2 - kPi / 2) * 1000)}},
        {2.5, {RoundClamp(std::cos(2.5 + kPi / 2) * 1000), RoundClamp(std::sin(2.5 + kPi / 2) * 1000)}},
    };
    for (const Case& c : cases) {
        CGDPRefLine target(m_style, 0, 1);
        ASSERT_TRUE(CTGLine::PlaceByOffset(&target, {0, 0}, 3, c.sourceAngle, 3, 1000, 0.25));
        EXPECT_EQ(target.GetPosition(), c.expected) << c.sourceAngle;
        EXPECT_EQ(target.GetOrientation(), 3);
        EXPECT_DOUBLE_EQ(target.GetAngle(), 0.25);
    }
    CGDPRefLine target(m_style, 0, 1);
    target.SetAxisLine(1, 7, 7);
    EXPECT_FALSE(CTGLine::PlaceByOffset(&target, {kModelValueLimit, 0}, 2, 0.0, 2, 2147483647, 0.0));
    EXPECT_FALSE(CTGLine::PlaceByOffset(&target, {0, -kModelValueLimit}, 1, 0.0, 1, 1, 0.0));
    EXPECT_EQ(target.GetPosition(), CPoint(7, 7));
}

// The guide of a ruler drag runs across the whole view at the pick, dash-dot
// in the first mark colour; idle, the tool draws nothing.
TEST_F(RefLineTool, TheRulerGuideCrossesTheView) {
    CRecordingDC idle;
    m_tool.Draw(&idle);
    EXPECT_TRUE(idle.GetCalls().empty());
    m_tool.StartFromRuler(CTGLine::kNewVertical);
    m_tool.OnMouseMove(MK_LBUTTON, {150, 220});
    CRecordingDC dc;
    m_tool.Draw(&dc);
    bool vertical = false;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::Polyline && call.points.size() >= 2 && call.points.front().x == 150 &&
            call.points.back().x == 150 && call.points.front().y <= 0 && call.points.back().y >= 599)
            vertical = true;
    EXPECT_TRUE(vertical);
}

}  // namespace
