// The craft-picture sub-tool reached through the adjust tool, on the drafting
// harness with the design file's bytes as undo entries: a piece turned 30
// degrees carrying a 40 by 20 mm picture (a closed polyline from (4000, 3000)
// to (8000, 5000)), grabbed, dragged by its handles and resized by dialog.
#include "DraftFixture.h"
#include "DrawnCalls.h"
#include "RecordingCursorHolder.h"

#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"

#include "model/kinds/GCraftPicture.h"
#include "tooldialogs/ScaleDlg.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyGroupWare.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

class ModifyGroupWareTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools = {{kModifyGroupWareClass, &m_ware}};
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 12000}, {0, 12000}}, {40000, 0}, M_PI / 6);
        m_picture = AddPicture({{4000, 3000}, {8000, 3000}, {8000, 5000}, {4000, 5000}});
        m_modify.Activate();
    }
    void TearDown() override {
        m_modify.Deactivate();
        g_CursorHolder = nullptr;
        DraftBytesTest::TearDown();
    }
    CGCraftPicture* AddPicture(std::initializer_list<CPoint> outline, int kind = PICTURE_CLOSED_POLYLINE) {
        auto* picture = new CGCraftPicture(m_piece);
        CPointList points;
        for (CPoint p : outline) points.AddTail(p);
        CGPicturePartValues parts{CGPicturePart(picture, kind, 0, 0, points, 0, 0)};
        picture->SetPartValues(parts);
        m_piece->AddPrimitive(picture);
        m_piece->AddToSize(-1, picture);
        return picture;
    }
    // The current style's pictures (a rollback reads the style anew).
    CGCraftPicture* PictureNow(int index = 0) {
        POSITION pos = m_style->GetFirstPatternPosition();
        return Primitives<CGCraftPicture>(m_style->GetNextPattern(pos))[static_cast<std::size_t>(index)];
    }
    CRect BoundsNow(int index = 0) { return PictureNow(index)->GetBounds(1); }
    // Events at piece points, through the adjust tool.
    CPoint At(CPoint p) {
        m_piece = m_style->GetPatternAt(0);
        return PieceAt(m_piece, p);
    }
    void MoveTo(CPoint p, UINT flags = 0) { Move(m_modify, At(p), flags); }
    void PressAt(CPoint p, UINT flags = 0) {
        Press(m_modify, At(p), flags);
        Release(m_modify, At(p), flags);
    }
    // Grabs the picture by a click on its outline.
    void GrabAt(CPoint p) {
        PressAt(p);
        ASSERT_EQ(m_modify.GetSubTool(), &m_ware);
        ASSERT_NE(m_ware.m_pPicture, nullptr);
    }
    // One whole drag: press on a handle, move, drop.
    void Drag(CPoint from, CPoint to, UINT flags = 0) {
        MoveTo(from, flags);
        PressAt(from, flags);
        MoveTo(to, flags);
        PressAt(to, flags);
    }
    static void ExpectRect(const CRect& r, const CRect& want, int tolerance = 25) {
        EXPECT_NEAR(r.left, want.left, tolerance);
        EXPECT_NEAR(r.top, want.top, tolerance);
        EXPECT_NEAR(r.right, want.right, tolerance);
        EXPECT_NEAR(r.bottom, want.bottom, tolerance);
    }
    static CRect PreviewBounds(CTModifyGroupWare& ware) {
        CRect r;
        for (CGPicturePart& part : ware.m_Preview) r.UnionRect(r, part.GetBounds());
        return r;
    }

    CTModify m_modify;
    CTModifyGroupWare m_ware;
    CGPattern* m_piece = nullptr;
    CGCraftPicture* m_picture = nullptr;
};

// A move from inside the frame, a stretch of edge 2 and a turn from a corner:
// the preview follows each drag, the picture changes only at the click that
// ends it, and the three drags are one undo entry giving the bytes of before.
TEST_F(ModifyGroupWareTest, MoveStretchAndTurnWriteAtEachDrop) {
    const std::vector<BYTE> before = Bytes();
    GrabAt({6000, 3010});
    const struct {
        const char* name;
        CPoint from, to;
        CRect preview;
    } steps[] = {
        {"move", {6000, 4000}, {7000, 4500}, {5000, 3500, 9000, 5500}},
        {"stretch edge 2", {9000, 4500}, {10000, 4500}, {5000, 3500, 10000, 5500}},
        {"turn a quarter from corner 2", {10000, 3500}, {8500, 7000}, {6500, 2000, 8500, 7000}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const CRect was = BoundsNow();
        MoveTo(s.from);
        PressAt(s.from);
        MoveTo(s.to);
        ExpectRect(PreviewBounds(m_ware), s.preview);
        ExpectRect(BoundsNow(), was, 0);
        PressAt(s.to);
        ExpectRect(BoundsNow(), s.preview);
        EXPECT_EQ(m_ware.m_nDrag, 0);
    }
    EXPECT_NEAR(m_ware.m_dAngle, M_PI / 2, 0.01);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
}

// Esc, a step undo and a tool switch after two completed drags give back the
// picture as it was at the grab, with no entry left behind.
TEST_F(ModifyGroupWareTest, EarlyEndsAfterTwoDragsRestoreTheGrab) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Esc", [this] { m_modify.Cancel(); }},
        {"a step undone", [this] { m_modify.UndoStep(); }},
        {"a tool switch", [this] { m_modify.Deactivate(); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        m_modify.Activate();
        const std::vector<BYTE> before = Bytes();
        GrabAt({6000, 3010});
        Drag({6000, 4000}, {7000, 4500});
        Drag({9000, 4500}, {10000, 4500});
        ASSERT_NE(Bytes(), before);
        EXPECT_EQ(m_modify.CanUndoStep(), 1);
        end();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_ware.m_pPicture, nullptr);
    }
}

// Stretches that would flip an edge across the opposite one, or leave a side
// of 2 mm or less (4 pixels or less when zoomed out), are refused: the frame
// stays where the last accepted step left it.
TEST_F(ModifyGroupWareTest, RefusedStretchesKeepTheFrame) {
    const struct {
        const char* name;
        double scale;
        CPoint from, to;
        CRect frame;
    } cases[] = {
        {"edge 1 past edge 3", 10.0, {6000, 3000}, {6000, 6500}, {4000, 3000, 8000, 5000}},
        {"edge 2 to 1.5 mm", 10.0, {8000, 4000}, {4150, 4000}, {4000, 3000, 8000, 5000}},
        {"edge 2 to 5 mm", 10.0, {8000, 4000}, {4500, 4000}, {4000, 3000, 4500, 5000}},
        {"edge 2 to 3 mm at 100 units a pixel", 100.0, {8000, 4000}, {4300, 4000}, {4000, 3000, 8000, 5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_style->SetViewport(CViewTransform(c.scale, CPoint(0, 0)));
        m_modify.Activate();
        GrabAt({6000, 3010});
        MoveTo(c.from);
        PressAt(c.from);
        ASSERT_GE(m_ware.m_nDrag, CTModifyGroupWare::kEdge1);
        ASSERT_LE(m_ware.m_nDrag, CTModifyGroupWare::kEdge4);
        MoveTo(c.to);
        CRect frame(m_ware.m_Current[0], m_ware.m_Current[0]);
        for (CPoint p : m_ware.m_Current)
            frame = CRect(std::min<int>(frame.left, p.x), std::min<int>(frame.top, p.y), std::max<int>(frame.right, p.x),
                          std::max<int>(frame.bottom, p.y));
        ExpectRect(frame, c.frame, static_cast<int>(2 * c.scale));
        m_modify.Cancel();
    }
}

// Ctrl with a corner scales in proportion (here corner 3 dragged outwards:
// 2.2 times the height of 10 mm... the width follows at twice the height)
// and the system cursor is held on the constrained corner.
TEST_F(ModifyGroupWareTest, CtrlCornerKeepsProportionsAndHoldsCursor) {
    CRecordingCursorHolder holder;
    GrabAt({6000, 3010});
    MoveTo({8000, 5000}, MK_CONTROL);
    EXPECT_EQ(m_ware.m_nHover, CTModifyGroupWare::kCorner1 + 2);
    PressAt({8000, 5000}, MK_CONTROL);
    MoveTo({10000, 5200}, MK_CONTROL);
    const CPoint corner = m_ware.m_Current[2];
    EXPECT_NEAR(corner.x, 8400, 25);
    EXPECT_NEAR(corner.y, 5200, 25);
    const double w = std::hypot(m_ware.m_Current[1].x - m_ware.m_Current[0].x, m_ware.m_Current[1].y - m_ware.m_Current[0].y);
    const double h = std::hypot(m_ware.m_Current[3].x - m_ware.m_Current[0].x, m_ware.m_Current[3].y - m_ware.m_Current[0].y);
    EXPECT_NEAR(w / h, 2.0, 0.01);
    ASSERT_FALSE(holder.m_moves.empty());
    EXPECT_EQ(holder.m_moves.back(), m_piece->PatternToScreen(corner.x, corner.y));
}

// Turning by more than a full turn keeps the angle within -2 pi to 2 pi: five
// quarter turns leave a quarter.
TEST_F(ModifyGroupWareTest, TurnsBeyondAFullTurnStayInRange) {
    GrabAt({6000, 3010});
    MoveTo({8000, 3000});
    PressAt({8000, 3000});
    ASSERT_EQ(m_ware.m_nDrag, CTModifyGroupWare::kRotate);
    // Round the centre (6000, 4000) at the corner's distance, a quarter a step.
    const CPoint around[] = {{7000, 6000}, {4000, 5000}, {5000, 2000}, {8000, 3000}, {7000, 6000}};
    for (CPoint p : around) MoveTo(p);
    EXPECT_GT(m_ware.m_dAngle, -2 * M_PI);
    EXPECT_LT(m_ware.m_dAngle, 2 * M_PI);
    EXPECT_NEAR(std::fmod(m_ware.m_dAngle + 4 * M_PI, 2 * M_PI), M_PI / 2, 0.02);
}

// The handles reach 10 pixels (100 units here) from a corner on a large
// picture, a quarter of the shorter side on a small one (2.4 by 2 mm: 50).
TEST_F(ModifyGroupWareTest, HandleToleranceFollowsPictureSize) {
    AddPicture({{12000, 3000}, {12240, 3000}, {12240, 3200}, {12000, 3200}});
    const struct {
        const char* name;
        CPoint grab;
        CPoint at;
        int handle;
    } cases[] = {
        {"large, 90 from a corner", {6000, 3010}, {4090, 3000}, CTModifyGroupWare::kRotate},
        {"large, 110 from a corner", {6000, 3010}, {4110, 3000}, CTModifyGroupWare::kEdge1},
        {"large, inside", {6000, 3010}, {6000, 4200}, CTModifyGroupWare::kInside},
        {"large, outside", {6000, 3010}, {6000, 5300}, CTModifyGroupWare::kNone},
        {"small, 40 from a corner", {12120, 3010}, {12040, 3000}, CTModifyGroupWare::kRotate},
        {"small, 60 from a corner", {12120, 3010}, {12060, 3000}, CTModifyGroupWare::kEdge1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_modify.Activate();
        GrabAt(c.grab);
        EXPECT_EQ(m_ware.FindHandle(c.at, false), c.handle);
        m_modify.Cancel();
    }
}

// The handle being worked shows the way it moves: a double-headed arrow of
// about 12 pixels through it, across an edge or along a Ctrl corner's
// diagonal, in the inverse of the view background; the move and turn
// handles have none.
TEST_F(ModifyGroupWareTest, ActiveHandleShowsADoubleHeadedArrow) {
    GrabAt({6000, 3010});
    const COLORREF inverse = ~g_ViewBackColor & 0xFFFFFF;
    const struct {
        const char* name;
        CPoint at;
        UINT flags;
        int handle;
        int from, to;  // the corners whose screen direction the shaft follows
        bool across;   // the shaft stands across that direction, else along it
    } cases[] = {
        {"edge 1", {6000, 3000}, 0, CTModifyGroupWare::kEdge1, 0, 1, true},
        {"edge 2", {8000, 4000}, 0, CTModifyGroupWare::kEdge1 + 1, 1, 2, true},
        {"Ctrl corner 3", {8000, 5000}, MK_CONTROL, CTModifyGroupWare::kCorner1 + 2, 0, 2, false},
        {"inside", {6000, 4000}, 0, CTModifyGroupWare::kInside, 0, 0, false},
        {"corner without Ctrl", {8000, 5000}, 0, CTModifyGroupWare::kRotate, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(c.at, c.flags);
        ASSERT_EQ(m_ware.m_nHover, c.handle);
        CRecordingDC dc;
        m_ware.Draw(&dc);
        const std::vector<std::vector<CPoint>> arrow = PolylinesInColour(dc, inverse);
        if (c.from == c.to) {
            EXPECT_TRUE(arrow.empty());
            continue;
        }
        ASSERT_EQ(arrow.size(), 3u);
        // (A drawn polyline may close on its last pixel: the leading points count.)
        ASSERT_GE(arrow[0].size(), 2u);
        const CPoint a = arrow[0][0], b = arrow[0][1];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        EXPECT_NEAR(length, 12.0, 1.5);
        const CPoint p = m_piece->PatternToScreen(m_ware.m_Current[c.from].x, m_ware.m_Current[c.from].y);
        const CPoint q = m_piece->PatternToScreen(m_ware.m_Current[c.to].x, m_ware.m_Current[c.to].y);
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double cosine = (dx * ex + dy * ey) / (length * std::hypot(ex, ey));
        EXPECT_NEAR(std::abs(cosine), c.across ? 0.0 : 1.0, 0.15);
        // A head at each end of the shaft: two barbs meeting at the tip.
        for (std::size_t h = 1; h < 3; ++h) {
            ASSERT_GE(arrow[h].size(), 3u);
            const CPoint tip = h == 1 ? a : b;
            EXPECT_LE(std::abs(arrow[h][1].x - tip.x) + std::abs(arrow[h][1].y - tip.y), 1);
            EXPECT_NE(arrow[h][0], arrow[h][2]);
            for (CPoint barb : {arrow[h][0], arrow[h][2]}) {
                const double bx = barb.x - tip.x, by = barb.y - tip.y;
                EXPECT_GT(std::hypot(bx, by), 2.0);
                // Pointing back along the shaft, not out past the tip.
                const double back = h == 1 ? 1.0 : -1.0;
                EXPECT_GT((bx * dx + by * dy) * back, 0.0);
            }
        }
    }
}

// A flat picture (no height, or no width) has no area to be clicked in, but
// a pick of it handed over grabs it: its frame never changes, and the drop
// leaves its points as they were.
TEST_F(ModifyGroupWareTest, FlatPictureNeverChanges) {
    const struct {
        const char* name;
        std::initializer_list<CPoint> line;
        CPoint grab, to;
    } cases[] = {{"no height", {{12000, 3000}, {16000, 3000}}, {14000, 3000}, {15000, 4000}},
                 {"no width", {{12000, 3000}, {12000, 7000}}, {12000, 5000}, {13000, 6000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGCraftPicture* flat = AddPicture(c.line, PICTURE_POLYLINE);
        const CRect was = flat->GetBounds(1);
        m_ware.Reset();
        m_ware.m_PickState.m_Pick.m_nKind = PICK_PIECE_ELEMENT;
        m_ware.m_PickState.m_Pick.m_pHost = flat;
        m_ware.m_PickState.m_Pick.m_pPiece = m_piece;
        m_ware.m_PickState.m_Pick.m_nSize = 1;
        ASSERT_EQ(m_ware.OnLButtonDown(MK_LBUTTON, Px(At(c.grab))), 1);
        ASSERT_EQ(m_ware.m_pPicture, flat);
        for (CPoint p : {c.grab, c.grab, c.to, c.to}) {
            m_ware.OnMouseMove(0, Px(At(p)));
            m_ware.OnLButtonDown(MK_LBUTTON, Px(At(p)));
        }
        ExpectRect(flat->GetBounds(1), was, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m_ware.m_Current[i], m_ware.m_Initial[i]);
        m_ware.Cancel();
        m_piece = m_style->GetPatternAt(0);
    }
}

// A right press on the picture opens the scale dialog with its extents: a
// picture more than 2 mm wide and high is scaled about its centre to the new
// extents in one entry, also to new extents of 2 mm or less; a picture 2 mm
// or less wide is left, and so is any picture on Cancel, pushing nothing.
TEST_F(ModifyGroupWareTest, RightPressScalesThroughDialog) {
    // A second picture 1.5 mm wide and 50 mm high.
    AddPicture({{12000, 3000}, {12150, 3000}, {12150, 8000}, {12000, 8000}});
    const struct {
        const char* name;
        int picture;
        CPoint click;
        bool ok;
        const char *width, *height;
        std::pair<int, int> old;
        CRect bounds;
        std::size_t entries;
    } cases[] = {
        {"doubled", 0, {6000, 3010}, true, "80", "40", {4001, 2001}, {2000, 2000, 10000, 6000}, 1},
        {"to 1.5 mm wide", 0, {6000, 3010}, true, "1.5", "40", {4001, 2001}, {5925, 2000, 6075, 6000}, 1},
        {"cancelled", 0, {6000, 3010}, false, "80", "40", {4001, 2001}, {4000, 3000, 8000, 5000}, 0},
        {"a picture 1.5 mm wide", 1, {12075, 3010}, true, "40", "40", {151, 5001}, {12000, 3000, 12150, 8000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_modify.Activate();
        const std::vector<BYTE> before = Bytes();
        int oldWidth = 0, oldHeight = 0;
        m_runner.ExpectDialog<CScaleDlg>(IDD_SCALE, [&](CScaleDlg& d) {
            oldWidth = d.m_nLength1;
            oldHeight = d.m_nLength2;
            if (!c.ok) return d.OnCancel();
            d.m_strNew1 = c.width;
            d.m_strNew2 = c.height;
            d.OnOK();
        });
        RightClick(m_modify, At(c.click));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        // The bounds reach one unit past the outline.
        EXPECT_EQ((std::pair{oldWidth, oldHeight}), c.old);
        ExpectRect(BoundsNow(c.picture), c.bounds, 2);
        ASSERT_EQ(m_bytes.m_entries.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(m_bytes.m_entries.back(), before);
            m_bytes.RollBack();
        }
        EXPECT_EQ(m_ware.m_pPicture, nullptr);
    }
}

}  // namespace
