// The tools' temporary graphics on a recording device context: highlights
// drawn once, the marks of free, snapped and line picks, division marks, the
// typed-distance preview and the cursor texts' spacing.
#include "ToolFixture.h"

#include <algorithm>

namespace {

using EKind = SDCCall::EKind;

class ToolDraw : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        g_LengthUnit = 3;
        m_line = Line({Point({1000, 1000}), Point({5000, 1000})});
    }
    int Count(EKind kind, COLORREF colour) const {
        // A drawing call's colour is the pen (or text colour) selected before it.
        int n = 0;
        COLORREF pen = 0, text = 0;
        for (const SDCCall& c : m_dc.GetCalls()) {
            if (c.kind == EKind::SelectPen) pen = c.colour;
            if (c.kind == EKind::SetTextColor) text = c.colour;
            if (c.kind == kind && (kind == EKind::TextOut ? text : pen) == colour) ++n;
        }
        return n;
    }
    std::vector<CPoint> TextPositions() const {
        std::vector<CPoint> out;
        for (const SDCCall& c : m_dc.GetCalls())
            if (c.kind == EKind::TextOut) out.push_back(c.points.front());
        return out;
    }
    CTKSTool m_tool;
    CRecordingDC m_dc;
    CGDPLine* m_line = nullptr;
};

TEST_F(ToolDraw, HighlightedLineDrawnOnceOnADeviceContext) {
    m_tool.OnMouseMove(0, Px({2000, 1000}));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
    m_tool.Draw(&m_dc);
    EXPECT_EQ(Count(EKind::Polyline, g_MarkColor1), 1);
    EXPECT_EQ(Count(EKind::Polyline, g_ViewBackColor), 0);
}

TEST_F(ToolDraw, DivisionMarksOnlyWithTwoPartsOrMore) {
    m_tool.m_PickState.m_nDetailMask = PD_ON_LINE | PD_DIVISION;
    struct Case {
        int parts;
        bool marks;
    } cases[] = {{1, false}, {2, true}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        g_EqualParts = c.parts;
        m_tool.OnMouseMove(0, Px({1200, 1000}));
        m_dc.Clear();
        m_tool.Draw(&m_dc);
        EXPECT_EQ(Count(EKind::Ellipse, g_MarkColor2) + Count(EKind::Polygon, g_MarkColor2) > 0, c.marks);
    }
}

TEST_F(ToolDraw, FreePointMarkedByDotWhenSnappedElseByCross) {
    RefLine(CGDPRefLine::REF_VERTICAL, {8000, 0});
    RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 8000});
    struct Case {
        const char* name;
        CPoint cursor;
        bool dot;
    } cases[] = {{"snapped", {8030, 8000}, true}, {"free", {12000, 12000}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.OnMouseMove(0, Px(c.cursor));
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_FREE);
        m_dc.Clear();
        m_tool.Draw(&m_dc);
        const bool dot = Count(EKind::Ellipse, g_MarkColor1) + Count(EKind::Polygon, g_MarkColor1) > 0;
        EXPECT_EQ(dot, c.dot);
        EXPECT_EQ(Count(EKind::Polyline, g_MarkColor1) + Count(EKind::LineTo, g_MarkColor1) > 0, !c.dot);
    }
}

TEST_F(ToolDraw, TypedDistancePreviewPastTheEnd) {
    m_tool.OnMouseMove(0, Px({4500, 1000}));  // from the end
    m_tool.m_strTyped = "50";
    CPoint target;
    m_tool.TypedDistancePoint("50", &target);
    EXPECT_EQ(target, CPoint(0, 1000));  // on past the start
    m_tool.Draw(&m_dc);
    // The preview cross in the second mark colour, centred on the extension.
    const CPoint at = Px(target);
    bool seen = false;
    COLORREF pen = 0;
    for (const SDCCall& c : m_dc.GetCalls()) {
        if (c.kind == EKind::SelectPen) pen = c.colour;
        if (pen != g_MarkColor2) continue;
        for (CPoint p : c.points) seen |= std::abs(p.x - at.x) <= g_PointMarkSize2 && std::abs(p.y - at.y) <= g_PointMarkSize2;
    }
    EXPECT_TRUE(seen);
}

TEST_F(ToolDraw, HighlightedCursorTextsStandFourPixelsFurtherApart) {
    auto spacing = [&](int highlight) {
        CCursorText t(CPoint(0, 0), "AB");
        t.m_bHighlight = highlight;
        m_tool.SetCursorTexts(1000, 1000, {t, t});
        m_dc.Clear();
        m_tool.DrawCursorTexts(&m_dc);
        const std::vector<CPoint> at = TextPositions();
        EXPECT_EQ(at.size(), 2u);
        return at.size() == 2 ? at[1].y - at[0].y : 0;
    };
    const int plain = spacing(0);
    EXPECT_EQ(plain, std::abs(g_ToolHintFont.lfHeight));
    EXPECT_EQ(spacing(1), plain + 4);
    // 20 pixels right of and 20 below the point.
    m_tool.SetCursorText(1000, 1000, CCursorText(CPoint(0, 0), "A"));
    m_dc.Clear();
    m_tool.DrawCursorTexts(&m_dc);
    ASSERT_EQ(TextPositions().size(), 1u);
    EXPECT_EQ(TextPositions()[0], Px({1000, 1000}) + CPoint(20, 20));
}

TEST_F(ToolDraw, PickMarkerSizes) {
    m_tool.DrawPickMarker(&m_dc, 100, 100, 1);
    int minX = 1000, maxX = -1000;
    for (const SDCCall& c : m_dc.GetCalls()) {
        if (c.kind != EKind::MoveTo && c.kind != EKind::LineTo) continue;
        minX = std::min(minX, int(c.points.front().x));
        maxX = std::max(maxX, int(c.points.front().x));
    }
    // Half (6 + 4) / 2 = 5 with the default sizes: an 11-pixel square.
    EXPECT_EQ(minX, 95);
    EXPECT_EQ(maxX, 105);
}

}  // namespace

namespace {

// On a turned piece the preview of a typed offset stands where the click puts
// the point: the offset runs along the view's axes in both.
TEST_F(ToolDraw, TypedOffsetPreviewOnATurnedPiece) {
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000}, 3.14159265358979 / 2);
    const CPoint corner = piece->PatternToScreen(2000, 0);
    m_tool.OnMouseMove(0, corner);
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_POINT);
    m_tool.m_strTypedX = "10";  // 10 mm right on screen
    m_tool.m_strTypedY = "0";
    m_tool.Draw(&m_dc);
    // The X mark's centre: the middle of the extent of its lines in the mark colour.
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    COLORREF pen = 0;
    CPoint last;
    for (const SDCCall& c : m_dc.GetCalls()) {
        if (c.kind == EKind::SelectPen) pen = c.colour;
        if (pen != g_MarkColor1 || c.points.empty()) continue;
        for (CPoint p : c.points) {
            // Only the mark 100 pixels right of the corner counts.
            if (std::abs(p.x - (corner.x + 100)) > g_PointMarkSize2 + 1 || std::abs(p.y - corner.y) > g_PointMarkSize2 + 1)
                continue;
            minX = std::min(minX, int(p.x)), maxX = std::max(maxX, int(p.x));
            minY = std::min(minY, int(p.y)), maxY = std::max(maxY, int(p.y));
        }
    }
    ASSERT_LE(minX, maxX) << "no mark beside the corner";
    EXPECT_NEAR((minX + maxX) / 2.0, corner.x + 100, 1.0);
    EXPECT_NEAR((minY + maxY) / 2.0, corner.y, 1.0);
}

}  // namespace
