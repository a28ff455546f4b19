// The zoom tool on a recording view: the rectangle both ways and of no size,
// fit on a right click, the Space tap on a fake clock, the piece drag and its
// end; the point tool on a turned piece.
#include "DraftFixture.h"

#include "tools/editing/Zoom.h"

namespace {

class CRecordingZoomHost : public CZoomHost {
public:
    void ZoomToRect(int l, int t, int r, int b) override { m_rects.push_back(CRect(l, t, r, b)); }
    void ZoomToFit() override { ++m_nFits; }
    void ZoomActualSize() override { ++m_nActual; }
    void UpdateScrollBars() override { ++m_nScrollUpdates; }
    void SetOrigin(int x, int y) override { m_ptOrigin = CPoint(x, y); }
    CRect GetZoomClientRect() const override { return CRect(0, 0, 2000, 2000); }
    void RestoreSavedCursor() override { ++m_nCursorRestores; }
    bool IsSpaceKeyDown() const override { return m_bSpaceDown; }
    void GetZoomRouting(bool* engaged, bool* spaceHeld) const override {
        *engaged = m_bEngaged;
        *spaceHeld = m_bSpaceHeld;
    }
    void SetZoomRouting(bool engaged, bool spaceHeld) override {
        m_bEngaged = engaged;
        m_bSpaceHeld = spaceHeld;
    }
    std::vector<CRect> m_rects;
    int m_nFits = 0, m_nActual = 0, m_nScrollUpdates = 0, m_nCursorRestores = 0;
    CPoint m_ptOrigin{0, 0};
    bool m_bSpaceDown = false, m_bEngaged = false, m_bSpaceHeld = false;
};

std::uint32_t s_now = 0;
std::uint32_t FakeTicks() {
    return s_now;
}

class ZoomToolTest : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        g_ZoomHost = &m_view;
        CTZoom::SetTickSource(&FakeTicks);
        s_now = 1000;
    }
    void TearDown() override {
        CTZoom::SetTickSource(nullptr);
        g_ZoomHost = nullptr;
        DraftTest::TearDown();
    }
    // Space down at one view point and up at another after some milliseconds.
    void Tap(CPoint down, CPoint up, std::uint32_t ms) {
        m_draft.m_ptCursor = down;
        m_view.m_bEngaged = m_view.m_bSpaceHeld = true;
        m_zoom.OnSpaceDown();
        s_now += ms;
        m_draft.m_ptCursor = up;
        m_zoom.OnSpaceUp();
    }
    CRecordingZoomHost m_view;
    CTZoom m_zoom;
};

TEST_F(ZoomToolTest, TheRectangleIsTheSameBothWaysAndMayBeEmpty) {
    struct Case {
        CPoint first, second;
    } cases[] = {{{100, 100}, {300, 200}}, {{300, 200}, {100, 100}}, {{150, 150}, {150, 150}}};
    for (const Case& c : cases) {
        m_zoom.OnLButtonDown(MK_LBUTTON, c.first);
        EXPECT_EQ(m_zoom.CanUndoStep(), 1);
        m_zoom.OnMouseMove(0, c.second);
        // The second click's own position plays no part: the last move's does.
        m_zoom.OnLButtonDown(MK_LBUTTON, CPoint(999, 999));
        EXPECT_EQ(m_zoom.m_nStep, 0);
    }
    ASSERT_EQ(m_view.m_rects.size(), 3u);
    EXPECT_EQ(m_view.m_rects[0], CRect(1000, 1000, 3000, 2000));
    EXPECT_EQ(m_view.m_rects[1], m_view.m_rects[0]);
    EXPECT_EQ(m_view.m_rects[2], CRect(1500, 1500, 1500, 1500));
    // A right click fits everything and keeps the routing as it was.
    m_view.m_bEngaged = m_view.m_bSpaceHeld = true;
    m_zoom.OnRButtonDown(MK_RBUTTON, CPoint(10, 10));
    EXPECT_EQ(m_view.m_nFits, 1);
    EXPECT_TRUE(m_view.m_bEngaged && m_view.m_bSpaceHeld);
    EXPECT_EQ(m_zoom.m_bSpaceLatch, 1);
}

TEST_F(ZoomToolTest, ASpaceTapGrabsASelectedPieceBeforeAnUnselectedOne) {
    CGPattern* under = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPattern* selected = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, CPoint(5000, 5000));
    struct Case {
        const char* what;
        bool select;
        std::uint32_t ms;
        CSize travel;
        CGPattern* grabbed;
    } cases[] = {
        {"quick tap over both, one selected", true, 100, {0, 0}, selected},
        {"quick tap, none selected: the picked one becomes the selection", false, 100, {0, 0}, nullptr},
        {"one second without moving", false, 1000, {3, 4}, nullptr},
        {"too long and moved", false, 1000, {6, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_PatternSelection.Clear();
        if (c.select) g_PatternSelection.Add(selected);
        const CPoint at(300, 300);
        Tap(at, at + c.travel, c.ms);
        if (c.travel.cx > 5) {
            EXPECT_EQ(m_zoom.m_pGrabPiece, nullptr);
            continue;
        }
        ASSERT_NE(m_zoom.m_pGrabPiece, nullptr);
        if (c.grabbed) {
            EXPECT_EQ(m_zoom.m_pGrabPiece, c.grabbed);
        }
        EXPECT_EQ(m_zoom.IsDraggingPiece(), 1);
        // The piece data window shows the grabbed piece's data again.
        EXPECT_GE(m_draft.m_nPieceDataRefreshed, 1);
        m_draft.m_nPieceDataRefreshed = 0;
        if (!c.select) {
            ASSERT_EQ(g_PatternSelection.GetSelected().size(), 1u);
            EXPECT_EQ(g_PatternSelection.GetSelected()[0], m_zoom.m_pGrabPiece);
        }
        // The second tap ends the drag.
        Tap(at, at, 50);
        EXPECT_EQ(m_zoom.IsDraggingPiece(), 0);
        EXPECT_FALSE(m_view.m_bEngaged);
    }
    (void)under;
    // With grabbing off, a tap grabs nothing.
    m_zoom.EnablePieceGrab(0);
    Tap(CPoint(300, 300), CPoint(300, 300), 50);
    EXPECT_EQ(m_zoom.m_pGrabPiece, nullptr);
}

TEST_F(ZoomToolTest, ADraggedPieceFollowsTheCursorAndAWheelZoomKeepsItUnderIt) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    Tap(CPoint(500, 500), CPoint(500, 500), 50);
    ASSERT_EQ(m_zoom.m_pGrabPiece, piece);
    m_zoom.OnMouseMove(0, CPoint(600, 550));
    EXPECT_EQ(piece->GetPlacementOffset(), CPoint(-1000, -500));
    EXPECT_EQ(m_draft.m_nCursor, 585);
    // A zoom (the view's scale changes), then the grabbed point comes back under the cursor.
    m_style->SetViewport(CViewTransform(5.0, CPoint(0, 0)));
    m_zoom.KeepGrabUnderCursor(CPoint(600, 550));
    EXPECT_EQ(piece->PatternToScreen(m_zoom.m_ptGrabInPiece.x, m_zoom.m_ptGrabInPiece.y), CPoint(600, 550));
    m_zoom.OnMouseMove(0, CPoint(610, 550));
    EXPECT_EQ(piece->PatternToScreen(m_zoom.m_ptGrabInPiece.x, m_zoom.m_ptGrabInPiece.y), CPoint(610, 550));
    // A left release with Space held ends the drag and keeps the routing for Space.
    m_view.m_bSpaceDown = true;
    m_view.m_bEngaged = m_view.m_bSpaceHeld = true;
    m_zoom.OnLButtonUp(0, CPoint(610, 550));
    EXPECT_EQ(m_zoom.IsDraggingPiece(), 0);
    EXPECT_TRUE(m_view.m_bEngaged && m_view.m_bSpaceHeld);
    EXPECT_EQ(m_view.m_nCursorRestores, 0);
    // Without Space the cursor comes back and the routing goes.
    Tap(CPoint(600, 550), CPoint(600, 550), 50);
    ASSERT_EQ(m_zoom.IsDraggingPiece(), 1);
    m_view.m_bSpaceDown = false;
    m_zoom.OnLButtonUp(0, CPoint(600, 550));
    EXPECT_FALSE(m_view.m_bEngaged);
    EXPECT_EQ(m_view.m_nCursorRestores, 1);
    // A zoom during a held Space cancels that press's tap.
    m_draft.m_ptCursor = CPoint(600, 550);
    m_zoom.OnSpaceDown();
    m_zoom.CancelSpaceTap();
    m_zoom.OnSpaceUp();
    EXPECT_EQ(m_zoom.m_pGrabPiece, nullptr);
}

TEST_F(ZoomToolTest, ThePointToolPutsTheZeroWhereAPieceShowsItsPoint) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, CPoint(-3000, 0), 0.5);
    CTPickPoint point;
    const CPoint shown = piece->PatternToScreen(20000, 0);
    point.OnLButtonDown(MK_LBUTTON, shown);
    EXPECT_EQ(m_view.m_ptOrigin, m_style->ScreenToModel(shown));
    point.OnRButtonDown(MK_RBUTTON, shown);
    EXPECT_EQ(m_view.m_nActual, 1);
}

}  // namespace
