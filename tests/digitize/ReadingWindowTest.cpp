// The reading window on a three-size style (S, M base, L): borders and inner
// borders read point by point, closed, undone; per-size entry of grading
// points; the element kinds' cycle; the crosshair; notches on a border read again.
#include "ReadingFixture.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace digitize_test;

TEST_F(ReadingWindow, BorderClosesIntoEverySizeAndHandsOverToAssistantLines) {
    ReadSquare();
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_BORDER);
    EXPECT_TRUE(m_wnd->IsReadingBorder());
    EXPECT_EQ(m_tones.m_tones, Tones(4, {600, 0.1}));
    m_tones.m_tones.clear();
    Send(DM_CLOSE, 0, 0);
    EXPECT_EQ(m_tones.m_tones, (Tones {{400, 0.14}, {200, 0.07}}));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(BordersIn(s), 1) << s;
    CGPCurve* border = FirstCurve();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetCtrlPointCount(), 4);
    EXPECT_EQ(Piece()->GetCtrlPointCount(), 4 + 2);  // with the two grain-line reference points
    EXPECT_EQ(m_host.m_nKind, DIGI_KIND_OPEN_ASSIST);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_IDLE);
    EXPECT_EQ(m_wnd->m_ptLastInput, CPoint(-1, -1));
    EXPECT_EQ(Border()->GetPendingCount(), 0);
    // The outline was read clockwise in the model: it is turned to run the other way.
    POSITION pos = border->GetFirstCtrlPointPosition();
    EXPECT_EQ(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(1), CPoint(0, 0));
    EXPECT_EQ(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(1), CPoint(10000, 0));
    // Every record is the preview's but the last, the border's.
    ASSERT_EQ(m_wnd->UndoRecords().size(), 5u);
    EXPECT_EQ(m_wnd->UndoRecords().back().element, border);
}

TEST_F(ReadingWindow, RefusedPresses) {
    Send(DM_NONGRADE_CORNER, 0, 0);
    Send(DM_NONGRADE_CORNER, 99, 0);  // under 1 mm: ignored without a tone
    Send(DM_NONGRADE_CORNER, 0, 10000);
    EXPECT_EQ(Border()->GetPendingCount(), 2);
    m_tones.m_tones.clear();
    Send(DM_CLOSE, 0, 0);  // two points close nothing
    EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
    EXPECT_EQ(Border()->GetPendingCount(), 2);
    EXPECT_EQ(BordersIn(1), 0);
    // A dart press with no border being read and a V-dart kind.
    Border()->Reset();
    m_wnd->m_nInputState = DIGI_INPUT_IDLE;
    m_tones.m_tones.clear();
    Send(DM_DART_PLEAT, 1, 1);
    EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
    m_tones.m_tones.clear();
    Send(DM_GRADE, 1, 1);  // no grade point
    EXPECT_EQ(m_tones.m_tones, Tones {kRefused});
}

TEST_F(ReadingWindow, GradingPointTakesSmallThenLargeSkippingTheBase) {
    Send(DM_GRADE_CORNER, 1000, 1000);
    CGDPPoint* point = m_wnd->GetGradePoint();
    ASSERT_NE(point, nullptr);
    m_tones.m_tones.clear();
    Send(DM_GRADE, 900, 900);
    EXPECT_EQ(m_tones.m_tones, (Tones {{900, 0.1}}));
    m_tones.m_tones.clear();
    Send(DM_GRADE, 1100, 1100);
    EXPECT_EQ(m_tones.m_tones, (Tones {{900, 0.1}, {200, 0.1}}));
    EXPECT_EQ(point->GetPos(0), CPoint(900, 900));
    EXPECT_EQ(point->GetPos(1), CPoint(1000, 1000));
    EXPECT_EQ(point->GetPos(2), CPoint(1100, 1100));
    EXPECT_EQ(m_wnd->GetGradePoint(), nullptr);
    // A plain point clears the grade point.
    Send(DM_GRADE_CORNER, 5000, 5000);
    EXPECT_NE(m_wnd->GetGradePoint(), nullptr);
    Send(DM_NONGRADE_CORNER, 9000, 5000);
    EXPECT_EQ(m_wnd->GetGradePoint(), nullptr);
}

TEST_F(ReadingWindow, GradePointOnlyWhileEverySizeIsReadInAGradedStyle) {
    struct {
        int sizes, base, choice;
        bool graded;
        int firstSize;
    } const cases[] = {{3, 1, 0, true, 0}, {3, 0, 0, true, 1}, {1, 0, 0, false, 0}, {3, 1, 2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizes) + " sizes, choice " + std::to_string(c.choice));
        MakeStyle(c.sizes, c.base);
        m_host.m_nChoice = c.choice;
        Send(DM_GRADE_CORNER, 1000, 1000);
        EXPECT_EQ(m_wnd->GetGradePoint() != nullptr, c.graded);
        if (c.graded) {
            EXPECT_EQ(m_wnd->GetGradeSize(), c.firstSize);
        }
        m_host.m_nChoice = 0;
    }
}

TEST_F(ReadingWindow, OneSizeReadReplacesOnlyThatSizesBorder) {
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    CGPCurve* first = FirstCurve();
    m_host.m_nKind = DIGI_KIND_BORDER;
    m_host.m_nChoice = 3;  // L only
    ReadSquare(20000);
    Send(DM_CLOSE, 0, 0);
    EXPECT_EQ(BordersIn(0), 1);
    EXPECT_EQ(BordersIn(1), 1);
    EXPECT_EQ(BordersIn(2), 1);
    EXPECT_TRUE(Piece()->IsInSize(0, first));
    EXPECT_TRUE(Piece()->IsInSize(1, first));
    EXPECT_FALSE(Piece()->IsInSize(2, first));
    // All sizes again: both old borders go.
    m_host.m_nKind = DIGI_KIND_BORDER;
    m_host.m_nChoice = 0;
    ReadSquare(40000);
    Send(DM_CLOSE, 0, 0);
    EXPECT_EQ(Piece()->CountElementsOfKind(0, PK_BORDER) + Piece()->CountElementsOfKind(2, PK_BORDER), 2);
    int borders = 0;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
        if (Piece()->GetNextPrimitive(pos)->GetKind() == PK_BORDER) ++borders;
    EXPECT_EQ(borders, 1);
}

TEST_F(ReadingWindow, TwoBordersClosedAndUndoneToTheStart) {
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    m_host.m_nKind = DIGI_KIND_BORDER;
    ReadSquare(20000, DM_GRADE_CORNER);
    Send(DM_CLOSE, 0, 0);  // replaces the first: its record goes with it
    for (const auto& r : m_wnd->UndoRecords())
        EXPECT_TRUE(r.element == Border()->GetPreview() || Piece()->FindPrimitive(r.element)) << r.kind;
    Send(DM_UNDO, 0, 0);  // the second border back to its points
    EXPECT_EQ(BordersIn(1), 0);
    EXPECT_EQ(Border()->GetPendingCount(), 4);
    EXPECT_EQ(m_host.m_nKind, DIGI_KIND_BORDER);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_BORDER);
    EXPECT_EQ(m_wnd->m_ptLastInput, CPoint(20000, 10000));  // the last point of the turned outline
    while (!m_wnd->UndoRecords().empty()) Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Border()->GetPendingCount(), 0);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_IDLE);
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
    // And reading starts again cleanly.
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    EXPECT_EQ(BordersIn(1), 1);
}

TEST_F(ReadingWindow, InnerBorderTwin) {
    m_host.m_nKind = DIGI_KIND_INNER_BORDER;
    Send(DM_NONGRADE_CURVE, 0, 0);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_INNER_BORDER);
    Send(DM_GRADE_CORNER, 0, 5000);
    Send(DM_NONGRADE_CORNER, 5000, 5000);
    Send(DM_NONGRADE_CURVE, 5000, 0);
    Send(DM_CLOSE, 0, 0);
    CGPCurve* inner = FirstCurve(PK_INNER_BORDER);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(m_host.m_nKind, DIGI_KIND_INNER_BORDER);  // unchanged
    std::vector<int> types;
    for (POSITION pos = inner->GetFirstCtrlPointPosition(); pos;) types.push_back(inner->GetNextCtrlPoint(pos)->m_nType);
    EXPECT_EQ(types, (std::vector<int> {CPT_CURVE, CPT_CORNER, CPT_STRAIGHT, CPT_CURVE}));  // not turned
    // Undone, the first corner keeps its type; closing again marks the next one.
    Send(DM_UNDO, 0, 0);
    EXPECT_EQ(Inner()->GetPendingCount(), 4);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_INNER_BORDER);
    Send(DM_CLOSE, 0, 0);
    inner = FirstCurve(PK_INNER_BORDER);
    types.clear();
    for (POSITION pos = inner->GetFirstCtrlPointPosition(); pos;) types.push_back(inner->GetNextCtrlPoint(pos)->m_nType);
    EXPECT_EQ(types, (std::vector<int> {CPT_CURVE, CPT_CORNER, CPT_CORNER, CPT_CURVE}));
    // All curve points: no type changes.
    Send(DM_NONGRADE_CURVE, 20000, 0);
    Send(DM_NONGRADE_CURVE, 20000, 5000);
    Send(DM_NONGRADE_CURVE, 25000, 5000);
    Send(DM_CLOSE, 0, 0);
    int curves = 0;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = Piece()->GetNextPrimitive(pos);
        if (p == inner || p->GetKind() != PK_INNER_BORDER) continue;
        auto* c = static_cast<CGPCurve*>(p);
        for (POSITION q = c->GetFirstCtrlPointPosition(); q;) EXPECT_EQ(c->GetNextCtrlPoint(q)->m_nType, CPT_CURVE);
        ++curves;
    }
    EXPECT_EQ(curves, 1);
}

TEST_F(ReadingWindow, AuxiliaryKeyCyclesTheKinds) {
    const int cycle[] = {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER,
                         DIGI_KIND_GRADE_POINT, DIGI_KIND_BORDER};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_host.m_nKind, cycle[i]);
        Send(DM_AUX, 0, 0);
    }
    EXPECT_EQ(m_host.m_nKind, cycle[5]);
    Send(DM_READ_NEW, 0, 0);
    EXPECT_EQ(m_host.m_nReadNew, 1);
}

TEST_F(ReadingWindow, CrosshairMovesByPixelAndPaintsOnce) {
    m_wnd->UpdateScale(730, 428, 1);
    const double scale = m_wnd->GetScale();
    EXPECT_DOUBLE_EQ(scale, std::max(100 * 1219.2 / 730, 100 * 914.4 / 428));
    m_wnd->UpdateScale(0, 0, 1);  // an empty client keeps the scale
    m_wnd->UpdateScale(730, 428, 6);
    EXPECT_DOUBLE_EQ(m_wnd->GetScale(), scale);

    const int x = static_cast<int>(100 * scale), y = static_cast<int>(50 * scale);
    Send(DM_MOVE, x, y);
    EXPECT_EQ(m_wnd->m_ptCrosshair, CPoint(100, 50));
    ASSERT_EQ(m_host.m_rects.size(), 2u);  // the old square and the new
    EXPECT_TRUE(m_host.m_rects[1].PtInRect(CPoint(100 - 6, 50)));
    EXPECT_TRUE(m_host.m_rects[1].PtInRect(CPoint(100 + 6, 50 + 6)));
    m_host.m_rects.clear();
    Send(DM_MOVE, x + 1, y);  // the same pixel
    EXPECT_TRUE(m_host.m_rects.empty());

    for (int paint = 0; paint < 2; ++paint) {
        CRecordingDC dc;
        m_wnd->Paint(&dc, CRect(0, 0, 730, 428));
        int strokes = 0;
        const auto& calls = dc.GetCalls();
        for (size_t i = 0; i + 1 < calls.size(); ++i)
            if (calls[i].kind == SDCCall::EKind::MoveTo && calls[i + 1].kind == SDCCall::EKind::LineTo &&
                ((calls[i].points[0] == CPoint(94, 50) && calls[i + 1].points[0] == CPoint(107, 50)) ||
                 (calls[i].points[0] == CPoint(100, 44) && calls[i + 1].points[0] == CPoint(100, 57))))
                ++strokes;
        EXPECT_EQ(strokes, 2) << paint;
    }
}

// What is being read shows in the tools' mark colour, as the user set it.
TEST_F(ReadingWindow, TheOutlineBeingReadIsDrawnInTheMarkColour) {
    const COLORREF saved = g_MarkColor1;
    g_MarkColor1 = RGB(0, 128, 64);
    m_wnd->UpdateScale(730, 428, 1);
    ReadSquare();
    CRecordingDC dc;
    m_wnd->Paint(&dc, CRect(0, 0, 730, 428));
    g_MarkColor1 = saved;
    int width = -1, lines = 0;
    COLORREF colour = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) width = c.width, colour = c.colour;
        if (c.kind == SDCCall::EKind::LineTo && width == 1 && colour == RGB(0, 128, 64)) ++lines;
    }
    EXPECT_GE(lines, 3) << dc.DumpDrawing();  // the four points read so far
}

// The last point pressed is marked by a cross in the colour of the size the
// marks are shown in (the base size while every size is read).
TEST_F(ReadingWindow, TheLastPointPressedIsMarkedInTheBaseSizesColour) {
    m_wnd->UpdateScale(730, 428, 1);
    ReadSquare();
    Send(DM_NONGRADE_CORNER, 20000, 5000);
    const CPoint at(RoundClamp(20000 / m_wnd->GetScale()), RoundClamp(5000 / m_wnd->GetScale()));
    CRecordingDC dc;
    m_wnd->Paint(&dc, CRect(0, 0, 730, 428));
    COLORREF colour = 0;
    int strokes = 0;
    const auto& calls = dc.GetCalls();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].kind == SDCCall::EKind::SelectPen) colour = calls[i].colour;
        if (calls[i].kind == SDCCall::EKind::MoveTo && calls[i + 1].kind == SDCCall::EKind::LineTo &&
            ((calls[i].points[0] == CPoint(at.x - 3, at.y) && calls[i + 1].points[0] == CPoint(at.x + 4, at.y)) ||
             (calls[i].points[0] == CPoint(at.x, at.y - 3) && calls[i + 1].points[0] == CPoint(at.x, at.y + 4)))) {
            EXPECT_EQ(colour, m_style->GetSize(m_style->GetBaseSizeIndex())->GetColor()) << dc.DumpDrawing();
            ++strokes;
        }
    }
    EXPECT_EQ(strokes, 2) << dc.DumpDrawing();
}

TEST_F(ReadingWindow, NotchLeavesTheBorderReadAgainAndComesBack) {
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    CGPCurve* border = FirstCurve();
    CGDPPoint* at = border->GetCtrlPointByIndex(1)->m_pPoint;
    auto* notch = new CGNotch(Piece(), border, at, 500, 1, 0);
    Piece()->AddPrimitive(notch);
    Piece()->AddToSize(-1, notch);
    Send(DM_UNDO, 0, 0);  // the border back to its points
    EXPECT_EQ(notch->GetCurve(), nullptr);
    ASSERT_EQ(Border()->GetPendingDetails().GetCount(), 1);
    EXPECT_TRUE(Piece()->FindPrimitive(notch));
    Send(DM_CLOSE, 0, 0);
    CGPCurve* again = FirstCurve();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(notch->GetCurve(), again);
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    EXPECT_EQ(placement.mode, NOTCH_BY_DISTANCE);
    EXPECT_EQ(placement.distances, std::vector<int>(3, 500));
}

TEST_F(ReadingWindow, EventsFromTheLinkReachTheWindowAfterThePoll) {
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 13;  // non-grade corner
    s.m_nKeyFunctions[1] = 2;   // close
    s.m_nKeyFunctions[2] = 16;  // auxiliary
    CQueuedWindowSink sink(m_wnd.get());
    auto port = std::make_unique<CScriptPort>();
    CScriptPort* script = port.get();
    CDigitizer link(&sink, 1, s, 100, std::move(port));
    using namespace tablet_packets;
    script->Add(Join({Press(23, 0, 0, 0), Release(23, 0, 0), Press(23, 0, 4000, 0), Release(23, 4000, 0),
                      Press(23, 0, 4000, 4000), Release(23, 4000, 4000), Press(23, 2, 4000, 4000)}));
    link.Poll();
    EXPECT_EQ(Border()->GetPendingCount(), 0);  // nothing runs inside the poll
    sink.Deliver();
    EXPECT_EQ(Border()->GetPendingCount(), 3);
    // The auxiliary key came in the same poll as the points: the window, not
    // the link, saw the border under way, and only sounded.
    EXPECT_EQ(m_host.m_nKind, DIGI_KIND_BORDER);
    EXPECT_EQ(m_tones.m_tones.back(), kRefused);
    script->Add(Join({Release(23, 4000, 4000), Press(23, 1, 4000, 4000)}));
    link.Poll();
    sink.Deliver();
    EXPECT_EQ(BordersIn(1), 1);
    EXPECT_EQ(m_wnd->m_bTabletActive, 1);
}

}  // namespace

namespace {

std::vector<std::pair<std::string, std::vector<int>>> Fabrics(const CGPattern& piece) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (POSITION pos = piece.GetFabrics().GetHeadPosition(); pos;) {
        const CGPieceFabric& f = piece.GetFabrics().GetNext(pos);
        std::vector<int> counts;
        for (int i = 0; i < f.m_counts.GetSize(); ++i) counts.push_back(f.m_counts[i]);
        out.emplace_back(f.m_strName, counts);
    }
    return out;
}

TEST_F(ReadingWindow, FabricEntriesFromTheEntryTexts) {
    using F = std::vector<std::pair<std::string, std::vector<int>>>;
    CGPattern piece(m_style.get());
    piece.GetFabrics().RemoveAll();
    CArray<int> one;
    for (int s = 0; s < 3; ++s) one.Add(1);
    piece.GetFabrics().AddTail(CGPieceFabric("", one));  // the untouched default entry
    CDigitizer::AddFabric(&piece, -1, "", "1");           // the same as the default: kept
    EXPECT_EQ(Fabrics(piece), (F {{"", {1, 1, 1}}}));
    CDigitizer::AddFabric(&piece, -1, "面布", "2");       // replaces the default
    EXPECT_EQ(Fabrics(piece), (F {{"面布", {2, 2, 2}}}));
    CDigitizer::AddFabric(&piece, 2, "面布", "4");        // named again: updated in place, one size
    EXPECT_EQ(Fabrics(piece), (F {{"面布", {2, 2, 4}}}));
    CDigitizer::AddFabric(&piece, 0, "里布", "3");        // a second fabric in one size
    EXPECT_EQ(Fabrics(piece), (F {{"面布", {2, 2, 4}}, {"里布", {3, 0, 0}}}));
    CDigitizer::AddFabric(&piece, -1, "里布", "99999999999999");  // saturates
    EXPECT_EQ(Fabrics(piece)[1].second, std::vector<int>(3, 2147483647));
    CDigitizer::AddFabric(&piece, -1, "衬", "");          // empty copies: the default count
    EXPECT_EQ(Fabrics(piece)[2].second, std::vector<int>(3, g_DefaultPieceCount));
    CDigitizer::AddFabric(&piece, 7, "衬", "5");          // a size past the style: every size
    EXPECT_EQ(Fabrics(piece)[2].second, std::vector<int>(3, 5));
}

}  // namespace

namespace {

TEST_F(ReadingWindow, ReReadDropsWhatWasReadAndKeepsAStylePiecesOwn) {
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    m_host.m_nKind = DIGI_KIND_INNER_BORDER;
    Send(DM_NONGRADE_CORNER, 1000, 1000);  // an inner border under way
    m_wnd->ReRead();
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 0);
    EXPECT_TRUE(m_wnd->UndoRecords().empty());
    EXPECT_EQ(Inner()->GetPendingCount(), 0);
    EXPECT_EQ(m_wnd->m_nInputState, DIGI_INPUT_IDLE);
    EXPECT_EQ(m_host.m_nKind, DIGI_KIND_BORDER);

    // A style piece read into keeps what it had; the window never deletes it.
    ReadSquare();
    Send(DM_CLOSE, 0, 0);
    CGPattern* stylePiece = m_wnd->TakePiece();
    m_style->AddPattern(stylePiece);
    m_wnd->SetPiece(stylePiece, true);
    CGPCurve* own = FirstCurve();
    m_host.m_nKind = DIGI_KIND_INNER_BORDER;
    Send(DM_NONGRADE_CORNER, 1000, 1000);
    Send(DM_NONGRADE_CORNER, 1000, 3000);
    Send(DM_NONGRADE_CORNER, 3000, 3000);
    Send(DM_CLOSE, 0, 0);
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 2);
    m_wnd->ReRead();
    EXPECT_EQ(Piece()->GetPrimitiveCount(), 1);
    EXPECT_TRUE(Piece()->FindPrimitive(own));
    m_wnd.reset();  // the style's piece stays the style's
    EXPECT_EQ(m_style->GetPatternCount(), 1);
}

}  // namespace
