// The flip command on placed pieces of three graded sizes: the axis through
// the middle of the shown outline, every size mirrored about it, the question
// for a piece placed on one side only, Shift switching the mode once per
// press and the mode kept, one undo entry per flip and the ways out that
// leave the style's bytes and the undo list alone.
#include "PieceBytesFixture.h"

#include "common/CornerPiece.h"

#include "geometry/GeomConst.h"
#include "model/edit/PatternGeometry.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/FlipPattern.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

class FlipPatternTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_FLIP_PATTERN] = &m_flip;
        m_draft.m_classTools[kHFlipPatternClass] = &m_h;
        m_draft.m_classTools[kVFlipPatternClass] = &m_v;
        m_flip.Activate();
        // A: 100 x 50 mm at the origin, its right side 5 mm further out a size.
        m_a = AddPlacedRectPiece(m_style, {0, 0}, 10000, 5000, 500);
        // B: 60 x 40 mm 50 mm to the right, turned 30 degrees, its top 3 mm higher a size.
        m_b = AddTurnedGradedPiece(m_style);
    }
    void Again() {
        TearDown();
        SetUp();
    }
    CPoint Shown(CGPattern* piece, CPoint at) const { return piece->PatternToScreen(at.x, at.y); }
    void ClickOn(CTKSTool& tool, CGPattern* piece, CPoint at) {
        const CPoint px = Shown(piece, at);
        tool.OnMouseMove(0, px);
        tool.OnLButtonDown(MK_LBUTTON, px);
        tool.OnLButtonUp(0, px);
    }
    // The work-area positions of the piece's design points, per size.
    static std::vector<std::vector<CPoint>> WorkPoints(CGPattern* piece) {
        std::vector<std::vector<CPoint>> out;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
            auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
            if (!p || p->GetPosCount() == 0) continue;
            std::vector<CPoint> sizes;
            for (int s = 0; s < p->GetPosCount(); ++s) {
                const CPoint q = p->GetPos(s);
                sizes.push_back(PatternToWorkPoint(piece, q.x, q.y));
            }
            out.push_back(sizes);
        }
        return out;
    }
    // The work-area box of the piece's border in a size.
    static CRect WorkBox(CGPattern* piece, int size) {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        CGPPrimitive* border = nullptr;
        if (!piece->FindInSize(size, PK_BORDER, &border)) return box;
        CPointList outline;
        dynamic_cast<CGPCurve*>(border)->GetPolyline(size, &outline);
        for (POSITION pos = outline.GetHeadPosition(); pos;) {
            const CPoint q = outline.GetNext(pos);
            const CPoint p = PatternToWorkPoint(piece, q.x, q.y);
            box.left = std::min<int>(box.left, p.x);
            box.right = std::max<int>(box.right, p.x);
            box.top = std::min<int>(box.top, p.y);
            box.bottom = std::max<int>(box.bottom, p.y);
        }
        return box;
    }
    // Every point of every size went to its mirror image about the work
    // area's line through the middle of the base size's box (one unit of
    // rounding either way per conversion on a turned piece).
    static void ExpectMirrored(const std::vector<std::vector<CPoint>>& before,
                               const std::vector<std::vector<CPoint>>& after, bool vertical, double middle2,
                               int slack) {
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            for (size_t s = 0; s < before[i].size(); ++s) {
                const CPoint b = before[i][s], a = after[i][s];
                const CPoint want = vertical ? CPoint(b.x, static_cast<int>(middle2) - b.y)
                                             : CPoint(static_cast<int>(middle2) - b.x, b.y);
                EXPECT_LE(std::abs(a.x - want.x), slack) << "point " << i << " size " << s;
                EXPECT_LE(std::abs(a.y - want.y), slack) << "point " << i << " size " << s;
            }
        }
    }

    CTFlipPattern m_flip;
    CTHFlipPattern m_h;
    CTVFlipPattern m_v;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST_F(FlipPatternTool, TheAxisRunsThroughTheMiddleOfTheShownBoxRoundedAway) {
    struct Case {
        const char* name;
        int top, height;  // the piece's y range in its own frame, unturned at the origin
        bool vertical;
        CPoint a, b;  // the axis in work-area coordinates
    };
    const Case cases[] = {
        {"0 to 3: middle 2", 0, 3, true, {0, 2}, {4, 2}},
        {"-3 to 0: middle -2", -3, 3, true, {0, -2}, {4, -2}},
        {"upright through the middle of 0 to 4", 0, 3, false, {2, 0}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPattern* piece = AddCornerPiece(m_style, [&](int i, int) {
            const CPoint corners[] = {{0, 0}, {4, 0}, {4, c.height}, {0, c.height}};
            return CPoint(corners[i].x, corners[i].y + c.top);
        });
        CPoint a, b;
        GetPieceFlipAxis(c.vertical, 1, piece, &a, &b);
        EXPECT_EQ(PatternToWorkPoint(piece, a.x, a.y), c.a);
        EXPECT_EQ(PatternToWorkPoint(piece, b.x, b.y), c.b);
    }
    // No piece, and a piece without a border in the size: both ends (0, 0).
    CPoint a(7, 7), b(7, 7);
    GetPieceFlipAxis(false, 1, nullptr, &a, &b);
    EXPECT_EQ(a, CPoint(0, 0));
    EXPECT_EQ(b, CPoint(0, 0));
    CGPPrimitive* border = nullptr;
    ASSERT_TRUE(m_a->FindInSize(0, PK_BORDER, &border));
    m_a->RemoveFromSize(0, border);
    GetPieceFlipAxis(true, 0, m_a, &a, &b);
    EXPECT_EQ(a, CPoint(0, 0));
    EXPECT_EQ(b, CPoint(0, 0));
}

TEST_F(FlipPatternTool, AClickMirrorsEverySizeAboutTheShownMiddleInOneEntry) {
    struct Case {
        const char* name;
        bool turned;   // B (turned 30 degrees) rather than A
        int mode;      // 1 top to bottom, 0 left to right
        int slack;
    };
    const Case cases[] = {
        {"A top to bottom", false, 1, 0},
        {"A left to right", false, 0, 0},
        {"B turned 30 degrees, top to bottom", true, 1, 2},
        {"B turned 30 degrees, left to right", true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        CGPattern* piece = c.turned ? m_b : m_a;
        CGPattern* other = c.turned ? m_a : m_b;
        m_flip.m_nFlipMode = c.mode;
        const std::vector<BYTE> before = Bytes();
        const auto points = WorkPoints(piece);
        const auto otherPoints = WorkPoints(other);
        const CRect box = WorkBox(piece, 1);
        const int placed = piece->m_nSpareNumber;
        const int bars = m_draft.m_nBarRedraws;
        const auto changes = m_style->GetChangeCount();
        ClickOn(m_flip, piece, c.turned ? CPoint(3000, 2000) : CPoint(5000, 2500));
        ASSERT_EQ(m_flip.SubTool(), c.mode ? static_cast<CTKSTool*>(&m_v) : &m_h);
        // The middle's double, rounded as the tool rounds it.
        const double middle2 = c.mode ? 2.0 * RoundClamp((box.top + box.bottom) / 2.0)
                                      : 2.0 * RoundClamp((box.left + box.right) / 2.0);
        ExpectMirrored(points, WorkPoints(piece), c.mode == 1, middle2, c.slack);
        EXPECT_EQ(WorkPoints(other), otherPoints);
        EXPECT_NE(piece->m_nSpareNumber, placed);
        EXPECT_EQ(m_draft.m_nBarRedraws - bars, 1);
        // The model changed: the whole picture again.
        EXPECT_GT(m_style->GetChangeCount(), changes);
        EXPECT_GE(m_draft.m_nInvalidated, 1);
        ExpectOneEntryOf(before);
    }
}

TEST_F(FlipPatternTool, OneSidedPiecesAskAndChangeSides) {
    struct Case {
        int side;
        bool asks;
        int answer;  // 0: the box's default (No)
        int sideAfter;  // -1: not flipped
    };
    const Case cases[] = {
        {0, false, 0, 0}, {4, false, 0, 4}, {5, false, 0, 6}, {6, false, 0, 5},
        {1, true, IDYES, 2}, {2, true, IDYES, 1}, {1, true, 0, -1}, {2, true, IDNO, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Again();
        CRecordingReporter reporter;
        if (c.answer) reporter.Answer(c.answer);
        m_a->m_nPositioning = c.side;
        const std::vector<BYTE> before = Bytes();
        ClickOn(m_flip, m_a, {5000, 2500});
        ASSERT_EQ(reporter.Count(), c.asks ? 1u : 0u);
        if (c.asks) {
            const auto box = reporter.Last();
            EXPECT_EQ(box.text, LoadResString(kAskFlipPattern));
            EXPECT_EQ(box.flags & MB_TYPEMASK, MB_YESNO);
            EXPECT_EQ(box.flags & MB_DEFMASK, MB_DEFBUTTON2);
            EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONQUESTION);
        }
        if (c.sideAfter < 0) {
            ExpectUntouched(before);
            continue;
        }
        EXPECT_EQ(m_a->m_nPositioning, c.sideAfter);
        ExpectOneEntryOf(before);
    }
}

TEST_F(FlipPatternTool, TwoFlipsGiveBackTheSideAndTheMirroredFlag) {
    m_a->m_nPositioning = 5;
    const auto points = WorkPoints(m_a);
    ClickOn(m_flip, m_a, {5000, 2500});
    EXPECT_EQ(m_a->m_nPositioning, 6);
    EXPECT_EQ(m_a->m_nSpareNumber, 1);
    ClickOn(m_flip, m_a, {5000, 2500});
    EXPECT_EQ(m_a->m_nPositioning, 5);
    EXPECT_EQ(m_a->m_nSpareNumber, 0);
    // An even box: the second axis is the first, every point back in place.
    EXPECT_EQ(WorkPoints(m_a), points);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
}

TEST_F(FlipPatternTool, ShiftSwitchesOncePerPressAndTheModeLasts) {
    m_flip.OnMouseMove(0, CPoint(5, 5));
    EXPECT_EQ(m_flip.SubTool(), &m_v);
    // Key repeat of a held Shift switches once.
    EXPECT_EQ(m_flip.OnShiftDown(), 1);
    EXPECT_EQ(m_flip.OnShiftDown(), 0);
    EXPECT_EQ(m_flip.OnShiftDown(), 0);
    EXPECT_EQ(m_flip.m_nFlipMode, 0);
    EXPECT_EQ(m_flip.SubTool(), &m_h);
    EXPECT_EQ(m_draft.m_nCursor, kCursorHFlipPattern);
    EXPECT_EQ(m_flip.OnShiftUp(), 1);
    EXPECT_EQ(m_flip.OnShiftUp(), 0);
    // A new press switches back, and again.
    m_flip.OnShiftDown();
    m_flip.OnShiftUp();
    EXPECT_EQ(m_flip.SubTool(), &m_v);
    m_flip.OnShiftDown();
    m_flip.OnShiftUp();
    // Another tool and back: no sub-tool until the first move, the mode kept.
    m_flip.Deactivate();
    m_flip.Activate();
    EXPECT_EQ(m_flip.SubTool(), nullptr);
    EXPECT_EQ(m_flip.m_nFlipMode, 0);
    m_flip.OnMouseMove(0, CPoint(5, 5));
    EXPECT_EQ(m_flip.SubTool(), &m_h);
    // The flip done with the mode switched by Shift is the left-to-right one.
    const auto points = WorkPoints(m_a);
    const CRect box = WorkBox(m_a, 1);
    ClickOn(m_flip, m_a, {5000, 2500});
    ExpectMirrored(points, WorkPoints(m_a), false, 2.0 * RoundClamp((box.left + box.right) / 2.0), 0);
}

TEST_F(FlipPatternTool, WaysOutLeaveTheBytesAndTheUndoList) {
    const std::vector<BYTE> before = Bytes();
    // A click beside every piece, with and without a sub-tool linked.
    const CPoint away = Shown(m_a, {-40000, -40000});
    EXPECT_EQ(m_flip.OnLButtonDown(MK_LBUTTON, away), 1);
    m_flip.OnMouseMove(0, away);
    m_flip.OnLButtonDown(MK_LBUTTON, away);
    ExpectUntouched(before);
    // Esc and a tool switch after a hover of a piece; the hover repaints
    // only the tool's graphics.
    m_draft.m_nInvalidated = m_draft.m_nToolGraphics = 0;
    const auto changes = m_style->GetChangeCount();
    m_flip.OnMouseMove(0, Shown(m_a, {5000, 2500}));
    EXPECT_EQ(m_draft.m_nInvalidated, 0);
    EXPECT_GE(m_draft.m_nToolGraphics, 1);
    EXPECT_EQ(m_style->GetChangeCount(), changes);
    m_flip.Cancel();
    m_flip.OnMouseMove(0, Shown(m_a, {5000, 2500}));
    m_flip.Deactivate();
    ExpectUntouched(before);
    EXPECT_EQ(m_flip.SubTool(), nullptr);
    // Without its flips in the catalog the tool says so and changes nothing.
    m_draft.m_classTools.clear();
    m_flip.Activate();
    EXPECT_EQ(m_flip.OnMouseMove(0, Shown(m_a, {5000, 2500})), 1);
    EXPECT_EQ(m_flip.SubTool(), nullptr);
    ClickOn(m_flip, m_a, {5000, 2500});
    ExpectUntouched(before);
}

}  // namespace
