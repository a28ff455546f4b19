// The reading dialog's core: pieces finished into the style or dropped, the
// question before an unclosed border is thrown away, Enter, supplementary
// reading, and one poll at a time.
#include "DigitizeSupport.h"

#include "digitize/tablet/DigitizerReadDlg.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace digitize_test;

class CDocument : public CModelDocument {
public:
    void PushUndo() override {
        ++m_nUndo;
        if (m_onPush) m_onPush();
    }
    std::function<void()> m_onPush;
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
    int m_nUndo = 0;
};

class CPieces : public IDigitizerPieceHost {
public:
    CGPattern* SelectedPiece() const override { return m_pSelected; }
    void PiecesChanged() override { ++m_nChanged; }
    void SetModified() override { ++m_nModified; }
    void ClearSelection() override { ++m_nCleared; }
    CGPattern* m_pSelected = nullptr;
    int m_nChanged = 0, m_nModified = 0, m_nCleared = 0;
};

class ReadDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetDigitizerDefaults();
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        const char* names[] = {"S", "M", "L"};
        for (int i = 0; i < 3; ++i) m_style->InsertSize(i, names[i], RGB(40 * i, 0, 0), 1, "", 0);
        m_style->SetBaseSize(1);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
        auto port = std::make_unique<CScriptPort>();
        m_pPort = port.get();
        m_dlg = std::make_unique<CDigitizerReadDlg>(m_style.get(), &m_pieces, std::move(port));
        m_dlg->OnInitDialog();
    }
    void TearDown() override {
        m_dlg.reset();
        SetModelDocument(nullptr);
    }
    void Points(int count, int x0 = 0) {
        const CPoint corners[] = {{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}, {5000, -3000}};
        for (int i = 0; i < count; ++i)
            m_dlg->Window()->HandleMessage(DM_NONGRADE_CORNER, CPoint(x0 + corners[i].x, corners[i].y));
    }
    int Pending() const {
        return static_cast<CDigiBorderHandler*>(m_dlg->Window()->Handler(DIGI_SLOT_BORDER))->GetPendingCount();
    }

    CRecordingTones m_tones;
    CRecordingReporter m_reporter;
    CStringTable m_texts {{20026, "unclosed"}};
    CStringSourceScope m_scope {&m_texts};
    std::unique_ptr<CGStyle> m_style;
    CDocument m_doc;
    CPieces m_pieces;
    CScriptPort* m_pPort = nullptr;
    std::unique_ptr<CDigitizerReadDlg> m_dlg;
};

TEST_F(ReadDialog, ReadNewFinishesABorderedPieceIntoTheStyle) {
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    CGPattern* read = m_dlg->Window()->GetPiece();
    m_dlg->Link()->m_strEntry[0] = "前片";
    m_dlg->Link()->m_strEntry[6] = "面布";
    m_dlg->Link()->m_strEntry[7] = "2";
    m_dlg->OnReadNew();
    EXPECT_EQ(m_doc.m_nUndo, 1);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_TRUE(m_style->FindPattern(read));
    EXPECT_EQ(read->m_strName, "前片");
    ASSERT_EQ(read->GetFabrics().GetCount(), 1);
    EXPECT_EQ(read->GetFabrics().GetHead().m_strName, "面布");
    CGPPrimitive* grain = nullptr;
    EXPECT_TRUE(read->FindInSize(1, PK_GRAIN_LINE, &grain) && grain);
    for (int i = 0; i < CDigitizer::kEntryTextCount; ++i) EXPECT_TRUE(m_dlg->Link()->m_strEntry[i].empty());
    EXPECT_EQ(m_pieces.m_nChanged, 1);
    EXPECT_EQ(m_pieces.m_nModified, 1);
    // The window reads a new empty piece, outside the style.
    EXPECT_NE(m_dlg->Window()->GetPiece(), read);
    EXPECT_EQ(m_dlg->Window()->GetPiece()->GetPrimitiveCount(), 0);
    EXPECT_TRUE(m_dlg->Window()->UndoRecords().empty());
}

TEST_F(ReadDialog, ReadNewWithoutABorderDropsThePieceWithoutAWord) {
    Points(2);
    m_dlg->OnReadNew();
    // The piece never was the style's: no edit, nothing to undo.
    EXPECT_EQ(m_doc.m_nUndo, 0);
    EXPECT_EQ(m_style->GetPatternCount(), 0);
    EXPECT_EQ(m_reporter.Count(), 0u);
    EXPECT_EQ(Pending(), 0);
    // The empty fabric entry: a finished piece always has one.
    Points(3);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->OnReadNew();
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPattern* piece = m_style->GetPatternAt(0);
    ASSERT_EQ(piece->GetFabrics().GetCount(), 1);
    EXPECT_EQ(piece->GetFabrics().GetHead().m_strName, "");
}

TEST_F(ReadDialog, EndReadingAsksOnlyBeforeDroppingMoreThanThreePoints) {
    struct {
        int points, answer;
        bool asked, ended;
    } const cases[] = {{3, 0, false, true}, {4, IDNO, true, false}, {4, IDYES, true, true}, {5, IDNO, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        TearDown();
        SetUp();
        m_reporter.Clear();
        if (c.answer) m_reporter.Answer(c.answer);
        Points(c.points);
        m_dlg->OnOK();  // Enter ends reading too
        EXPECT_EQ(m_reporter.Count(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(m_reporter.Last().text, "unclosed");
        }
        EXPECT_EQ(Pending(), c.ended ? 0 : c.points);
        EXPECT_EQ(m_style->GetPatternCount(), 0);
    }
}

// Opening the reading and ending it, with nothing read or an unclosed
// outline dropped, is no edit of the style: no undo entry (which would also
// mark the design changed). Finishing a piece, or a supplementary read of a
// style piece, is one entry each.
TEST_F(ReadDialog, EndingAReadingThatKeptNothingPushesNoUndoEntry) {
    struct {
        const char* name;
        int points;
        bool close, supplementary;
        int entries;
    } const cases[] = {
        {"nothing read", 0, false, false, 0},
        {"an unclosed outline dropped", 3, false, false, 0},
        {"a closed piece kept", 4, true, false, 1},
        {"a supplementary read of a style piece", 0, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_doc.m_nUndo = 0;
        if (c.supplementary) {
            auto* piece = new CGPattern(m_style.get());
            m_style->AddPattern(piece);
            m_pieces.m_pSelected = piece;
            m_dlg->OnSupplementaryRead();
            m_pieces.m_pSelected = nullptr;
            EXPECT_EQ(m_doc.m_nUndo, 1);  // before the reading into the piece
            m_doc.m_nUndo = 0;
        }
        Points(c.points);
        if (c.close) m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
        m_dlg->OnEndReading();
        EXPECT_EQ(m_doc.m_nUndo, c.entries);
    }
}

TEST_F(ReadDialog, EndReadingKeepsAClosedPieceAndTheWindowSize) {
    m_dlg->OnWindowResized(900, 500);
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->OnCancel();
    EXPECT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowWidth, 900);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowHeight, 500);
}

// A stored reading window too small to read in or larger than any screen
// (a damaged "DigiConfig.dat") opens at 730 x 428.
TEST(ReadDialogWindow, StoredSizesOutsideReasonTakeTheDefault) {
    struct {
        int width, height;
        CSize opened;
    } const cases[] = {
        {100000, 5, {730, 428}}, {199, 300, {730, 428}}, {300, 149, {730, 428}}, {-1, -1, {730, 428}},
        {8193, 300, {730, 428}}, {200, 150, {200, 150}}, {480, 300, {480, 300}}, {8192, 8192, {8192, 8192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetDigitizerDefaults();
        g_DigitizerSettings.m_nReadWindowWidth = c.width;
        g_DigitizerSettings.m_nReadWindowHeight = c.height;
        const CSize opened = CDigitizerReadDlg::StoredWindowSize();
        EXPECT_EQ(opened.cx, c.opened.cx);
        EXPECT_EQ(opened.cy, c.opened.cy);
    }
    SetDigitizerDefaults();
}

TEST_F(ReadDialog, SupplementaryReadIntoTheSelectedPiece) {
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->OnReadNew();
    CGPattern* piece = m_style->GetPatternAt(0);
    m_pieces.m_pSelected = piece;
    // What is read next goes into the style's piece: the entry comes before
    // the window takes it, so Undo takes the reading back.
    std::vector<bool> heldAtPush;
    m_doc.m_onPush = [&] { heldAtPush.push_back(m_dlg->Window()->GetPiece() == piece); };
    m_dlg->OnSupplementaryRead();
    EXPECT_EQ(heldAtPush, std::vector<bool>{false});
    m_doc.m_onPush = nullptr;
    EXPECT_EQ(m_dlg->Window()->GetPiece(), piece);
    EXPECT_EQ(m_dlg->Window()->m_bSupplementary, 1);
    EXPECT_EQ(m_dlg->CurrentKind(), DIGI_KIND_OPEN_ASSIST);
    // Re-reading keeps what it had; finishing leaves it in the style.
    m_dlg->OnReRead();
    EXPECT_GE(piece->GetPrimitiveCount(), 1);
    m_dlg->OnReadNew();
    EXPECT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_NE(m_dlg->Window()->GetPiece(), piece);
}

TEST_F(ReadDialog, EntryTextsGoToThePieceAndTheStyle) {
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    CGPattern* read = m_dlg->Window()->GetPiece();
    const char* texts[CDigitizer::kEntryTextCount] = {"前片", "描述", "F1", "春装", "款式描述", "A-17", "", "", "客户", ""};
    for (int i = 0; i < CDigitizer::kEntryTextCount; ++i) m_dlg->Link()->m_strEntry[i] = texts[i];
    m_style->SetCustomer("kept?");
    m_dlg->OnReadNew();
    EXPECT_EQ(read->m_strName, "前片");
    EXPECT_EQ(read->m_strDescription, "描述");
    EXPECT_EQ(read->m_strCode, "F1");
    EXPECT_EQ(m_style->GetStyleName(), "春装");
    EXPECT_EQ(m_style->GetDescription(), "款式描述");
    EXPECT_EQ(m_style->GetOrderNo(), "A-17");
    EXPECT_EQ(m_style->GetCustomer(), "客户");
    // Empty texts leave the style as it is.
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->OnReadNew();
    EXPECT_EQ(m_style->GetStyleName(), "春装");
    EXPECT_EQ(m_style->GetCustomer(), "客户");
}

TEST_F(ReadDialog, SupplementaryPieceLeftWithoutABorderLeavesStyleAndSelection) {
    // A style piece without a border (made in the program, say).
    auto* piece = new CGPattern(m_style.get());
    m_style->AddPattern(piece);
    m_pieces.m_pSelected = piece;
    m_dlg->OnSupplementaryRead();
    ASSERT_EQ(m_dlg->Window()->GetPiece(), piece);
    m_pieces.m_pSelected = nullptr;
    m_dlg->OnReadNew();
    EXPECT_EQ(m_style->GetPatternCount(), 0);
    EXPECT_EQ(m_pieces.m_nCleared, 1);
}

// The grain line's angle in the work area decides the turn: within a
// thousandth of a degree of upright nothing moves.
TEST_F(ReadDialog, FinishingTurnsTheGrainLineUprightAboutItsStart) {
    constexpr double kPi = 3.14159265358979323846;
    struct {
        double degrees;
        double turn;
    } const cases[] = {{90.0005, 0.0}, {91.0, -1.0}, {178.5, 1.5}, {0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Points(4);
        m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
        CGPattern* read = m_dlg->Window()->GetPiece();
        const double length = 2000000.0;
        auto* a = new CGDPPoint(read, 0, 1);
        auto* b = new CGDPPoint(read, 0, 1);
        a->SetPos(-1, 3000, 4000);
        b->SetPos(-1, 3000 + static_cast<int>(std::lround(length * std::cos(c.degrees * kPi / 180))),
                  4000 + static_cast<int>(std::lround(length * std::sin(c.degrees * kPi / 180))));
        read->AddCtrlPoint(a);
        read->AddCtrlPoint(b);
        auto* grain = new CGGrainLine(read, a, b);
        read->AddPrimitive(grain);
        read->AddToSize(-1, grain);
        const CPoint before = read->GetPlacement().Apply(CPoint(3000, 4000));
        m_dlg->OnReadNew();
        EXPECT_NEAR(read->GetRotation() * 180 / kPi, c.turn, 1e-4);
        EXPECT_EQ(read->GetPlacement().Apply(CPoint(3000, 4000)), before);
    }
}

// Notches read away from the border's points: within 1.5 mm of a point they
// take it, on a segment a point of the configured kind joins the border,
// farther out they keep their point; one without a point leaves the piece.
TEST_F(ReadDialog, FinishingAttachesNotchesToTheBorder) {
    struct {
        CPoint at;
        int pointType;
        int ctrlPoints;  // the border's afterwards
        bool onCorner;   // takes the corner point (0, 10000)
        int insertedType, insertedGrading;
    } const cases[] = {
        {{140, 10000}, 2, 4, true, 0, 0},      // 1.4 mm from the corner
        {{5000, 10100}, 0, 5, false, CPT_STRAIGHT, 1},   // on the segment, 1 mm off
        {{5000, 10100}, 3, 5, false, CPT_CURVE, 0},
        {{5000, 10100}, 9, 5, false, CPT_CURVE, 1},      // an unknown kind acts as 2
        {{5000, 10200}, 2, 4, false, 0, 0},    // 2 mm off: keeps its point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " kind " + std::to_string(c.pointType));
        g_DigitizerNotchPointType = c.pointType;
        Points(4);
        m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
        CGPattern* read = m_dlg->Window()->GetPiece();
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(read->FindInSize(1, PK_BORDER, &found) && found);
        auto* border = static_cast<CGPCurve*>(found);
        auto* point = new CGDPPoint(read, 0, 1);
        point->SetPos(-1, c.at.x, c.at.y);
        auto* notch = new CGNotch(read, nullptr, point, 0, 1, 0);
        read->AddPrimitive(notch);
        read->AddToSize(-1, notch);
        auto* lost = new CGNotch(read, border, nullptr, 0, 1, 0);
        read->AddPrimitive(lost);
        read->AddToSize(-1, lost);
        m_dlg->OnReadNew();
        EXPECT_FALSE(read->FindPrimitive(lost));
        ASSERT_TRUE(read->FindPrimitive(notch));
        EXPECT_EQ(notch->GetCurve(), border);
        EXPECT_EQ(border->GetCtrlPointCount(), c.ctrlPoints);
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        CGPCtrlPoint* on = border->FindCtrlPointByPoint(placement.pointA);
        if (c.onCorner) {
            ASSERT_NE(on, nullptr);
            EXPECT_EQ(on->m_pPoint->GetPos(1), CPoint(0, 10000));
        } else if (c.insertedType) {
            ASSERT_NE(on, nullptr);
            EXPECT_EQ(placement.pointA, point);
            EXPECT_EQ(on->m_nType, c.insertedType);
            EXPECT_EQ(on->m_bGrading, c.insertedGrading);
            // Between the segment's two corners, whichever way the border runs.
            POSITION pos = border->FindCtrlPoint(on);
            POSITION next = pos;
            border->GetPrevCtrlPoint(pos);
            border->GetNextCtrlPoint(next);
            ASSERT_TRUE(pos && next);
            const CPoint before = border->GetCtrlPointAt(pos)->m_pPoint->GetPos(1);
            const CPoint after = border->GetCtrlPointAt(next)->m_pPoint->GetPos(1);
            EXPECT_EQ(before.y + after.y, 20000);
            EXPECT_EQ(before.x + after.x, 10000);
        } else {
            EXPECT_EQ(on, nullptr);
            EXPECT_EQ(placement.pointA, point);
        }
    }
    g_DigitizerNotchPointType = 2;
}

// A V-dart's mouth ends on the border: within 1.5 mm of a border point they
// take it, on a segment they join the border, farther out they stay; the
// border points at the mouth are marked as its opening.
TEST_F(ReadDialog, FinishingPutsADartMouthOnTheBorder) {
    struct {
        CPoint legStart;
        bool takesCorner;  // (0, 10000)
        bool joins;        // the leg point itself joins the border
    } const cases[] = {
        {{0, 10140}, true, false},     // 1.4 mm from the corner
        {{160, 10000}, false, true},   // 1.6 mm from it, on the segment
        {{3000, 10100}, false, true},  // 1 mm off the segment
        {{3000, 10300}, false, false}, // 3 mm off: stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.legStart.x) + "," + std::to_string(c.legStart.y));
        Points(4);
        m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
        CGPattern* read = m_dlg->Window()->GetPiece();
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(read->FindInSize(1, PK_BORDER, &found) && found);
        auto* border = static_cast<CGPCurve*>(found);
        const int before = border->GetCtrlPointCount();
        auto point = [&](CPoint at) {
            auto* p = new CGDPPoint(read, 0, 1);
            p->SetPos(-1, at.x, at.y);
            read->AddCtrlPoint(p);
            return p;
        };
        CGDPPoint* start = point(c.legStart);
        CGDPPoint* apex = point({5000, 6000});
        CGDPPoint* end = point({9000, 10000});
        auto* line = new CGDPLine(read, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {start, apex}) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        read->AddCtrlPoint(line);
        auto* dart = new CGVDart(read);
        dart->SetParams({nullptr, start, end, apex, line, 0});
        read->AddPrimitive(dart);
        read->AddToSize(-1, dart);
        const int points = read->GetCtrlPointCount();
        m_dlg->OnReadNew();
        CVDartParams p;
        dart->GetParams(&p);
        EXPECT_EQ(p.border, border);
        EXPECT_EQ(p.legEnd, end);  // on the segment: joins it
        ASSERT_NE(border->FindCtrlPointByPoint(end), nullptr);
        EXPECT_EQ(border->FindCtrlPointByPoint(end)->m_nType, CPT_OPENING_SECOND);
        if (c.takesCorner) {
            EXPECT_NE(p.legStart, start);
            EXPECT_EQ(p.legStart->GetPos(1), CPoint(0, 10000));
            CGDCtrlPointList legNodes;
            line->GetNodes(&legNodes);
            EXPECT_EQ(legNodes.GetHead()->m_pPoint->GetPos(1), CPoint(0, 10000));  // the leg line follows
            // ... to the border's own point, not to a twin at the same place.
            EXPECT_EQ(legNodes.GetHead()->m_pPoint, p.legStart);
            EXPECT_NE(border->FindCtrlPointByPoint(legNodes.GetHead()->m_pPoint), nullptr);
        } else {
            EXPECT_EQ(p.legStart, start);
        }
        CGPCtrlPoint* mouth = border->FindCtrlPointByPoint(p.legStart);
        EXPECT_EQ(mouth != nullptr, c.takesCorner || c.joins);
        if (mouth) {
            EXPECT_EQ(mouth->m_nType, CPT_OPENING_FIRST);
        }
        EXPECT_EQ(border->GetCtrlPointCount(), before + 1 + (c.joins ? 1 : 0));
        // No twin of a mouth point in the piece: the read leg point leaves
        // where the corner was taken; finishing adds the grain line's ends.
        EXPECT_EQ(read->GetCtrlPointCount(), points + 2 - (c.takesCorner ? 1 : 0));
    }
}

TEST_F(ReadDialog, CentringTheApexKeepsItsDistanceFromTheMouth) {
    struct {
        CPoint apex, leg1, leg2, centred;
    } const cases[] = {
        {{5000, 6000}, {0, 10000}, {9000, 10000}, {4500, 6000}},
        {{1000, 1000}, {0, 0}, {0, 4000}, {1000, 2000}},
        {{3000, 3000}, {0, 0}, {4000, 4000}, {2000, 2000}},  // on the mouth line
        {{700, 900}, {500, 500}, {500, 500}, {700, 900}},   // no mouth: stays
    };
    CGPattern piece(m_style.get());
    for (const auto& c : cases) {
        CGDPPoint apex(&piece, 0, 1), a(&piece, 0, 1), b(&piece, 0, 1);
        apex.SetPos(-1, c.apex.x, c.apex.y);
        a.SetPos(-1, c.leg1.x, c.leg1.y);
        b.SetPos(-1, c.leg2.x, c.leg2.y);
        b.SetPos(2, c.leg2.x + 2000, c.leg2.y);  // L's mouth is wider
        m_dlg->CenterApex(&apex, &a, &b);
        EXPECT_EQ(apex.GetPos(1), c.centred);
        CPoint foot;
        FootOnLine2P(apex.GetPos(2), a.GetPos(2), b.GetPos(2), foot);
        if (c.leg1 != c.leg2) {
            EXPECT_NEAR(foot.x, (a.GetPos(2).x + b.GetPos(2).x) / 2, 1);
            EXPECT_NEAR(foot.y, (a.GetPos(2).y + b.GetPos(2).y) / 2, 1);
        }
    }
}

// A notch put on an outline still being read refers to that outline's
// pending points: it leaves the piece with them, whatever drops them.
TEST_F(ReadDialog, NotchesOnAnOutlineStillBeingReadGoWithIt) {
    auto notches = [](CGPattern* piece) {
        int n = 0;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (piece->GetNextPrimitive(pos)->GetKind() == PK_NOTCH) ++n;
        return n;
    };
    Points(2);
    m_dlg->Window()->HandleMessage(DM_NOTCH, CPoint(0, 10000));
    ASSERT_EQ(notches(m_dlg->Window()->GetPiece()), 1);
    m_dlg->OnReRead();
    EXPECT_EQ(m_dlg->Window()->GetPiece()->GetPrimitiveCount(), 0);
    // A closed border, then a second outline with a notch, still open.
    Points(4);
    m_dlg->Window()->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->SetCurrentKind(DIGI_KIND_BORDER);
    Points(2, 20000);
    m_dlg->Window()->HandleMessage(DM_NOTCH, CPoint(20000, 10000));
    CGPattern* read = m_dlg->Window()->GetPiece();
    ASSERT_EQ(notches(read), 1);
    m_dlg->OnReadNew();
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_EQ(notches(read), 0);
    // And a window closed with one pending.
    Points(2);
    m_dlg->Window()->HandleMessage(DM_NOTCH, CPoint(0, 10000));
    m_dlg.reset();
}

// The kind buttons follow the input state: under a border being read only
// its own kind and the grade point can be chosen, under a dart only the grade
// point, while a line keeps its points whatever kind comes next; a refused
// toolbar press leaves the kind and its button as they were.
// Points picked for grading are let go when the toolbar chooses another
// kind, and their crosses leave the reading area with them.
TEST_F(ReadDialog, PickedGradePointsGoWithTheirCrossesWhenTheToolbarChoosesAnotherKind) {
    CDigitizerWnd* wnd = m_dlg->Window();
    Points(4);
    wnd->HandleMessage(DM_CLOSE, CPoint());
    m_dlg->OnKindCommand(DIGI_KIND_GRADE_POINT);
    wnd->HandleMessage(DM_GRADE_CORNER, CPoint(10000, 10000));
    const auto* picks = static_cast<CDigiGradePointHandler*>(wnd->Handler(DIGI_SLOT_GRADE_POINT));
    ASSERT_EQ(picks->GetPickedCount(), 1);
    int repaints = 0;
    m_dlg->m_invalidate = [&](const CRect&) { ++repaints; };
    m_dlg->OnKindCommand(DIGI_KIND_OPEN_ASSIST);
    EXPECT_EQ(picks->GetPickedCount(), 0);
    EXPECT_GE(repaints, 1);
}

TEST_F(ReadDialog, KindButtonsFollowTheInputState) {
    const int kinds[] = {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER,
                         DIGI_KIND_GRADE_POINT};
    std::map<int, bool> enabled;
    std::vector<int> checked;
    m_dlg->m_enableKind = [&](int kind, bool on) { enabled[kind] = on; };
    m_dlg->m_checkKind = [&](int kind) { checked.push_back(kind); };
    CDigitizerWnd* wnd = m_dlg->Window();
    auto closedBorder = [&] {
        Points(4);
        wnd->HandleMessage(DM_CLOSE, CPoint());
    };
    struct {
        const char* name;
        std::function<void()> setUp;
        int state;
        bool dart;
        std::vector<int> open;  // the kinds left enabled
    } const cases[] = {
        {"idle", [] {}, DIGI_INPUT_IDLE, false, {kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]}},
        {"border", [&] { Points(2); }, DIGI_INPUT_BORDER, false, {DIGI_KIND_BORDER, DIGI_KIND_GRADE_POINT}},
        {"open line",
         [&] {
             m_dlg->OnKindCommand(DIGI_KIND_OPEN_ASSIST);
             wnd->HandleMessage(DM_NONGRADE_CORNER, CPoint(1000, 1000));
         },
         DIGI_INPUT_OPEN_ASSIST, false, {kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]}},
        {"closed line",
         [&] {
             m_dlg->OnKindCommand(DIGI_KIND_CLOSED_ASSIST);
             wnd->HandleMessage(DM_NONGRADE_CORNER, CPoint(1000, 1000));
         },
         DIGI_INPUT_CLOSED_ASSIST, false, {kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]}},
        {"inner border",
         [&] {
             closedBorder();
             m_dlg->OnKindCommand(DIGI_KIND_INNER_BORDER);
             wnd->HandleMessage(DM_NONGRADE_CORNER, CPoint(3000, 3000));
         },
         DIGI_INPUT_INNER_BORDER, false, {DIGI_KIND_INNER_BORDER, DIGI_KIND_GRADE_POINT}},
        {"inner dart",
         [&] {
             closedBorder();
             wnd->m_nDartKind = 5;
             wnd->HandleMessage(DM_DART_PLEAT, CPoint(2000, 2000));
         },
         DIGI_INPUT_IDLE, true, {DIGI_KIND_GRADE_POINT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg->OnReadNew();
        m_dlg->OnKindCommand(DIGI_KIND_BORDER);
        c.setUp();
        ASSERT_EQ(wnd->m_nInputState, c.state);
        ASSERT_EQ(wnd->m_bDartInProgress != 0, c.dart);
        enabled.clear();
        m_dlg->OnTimer();  // every tick brings the buttons up to date
        ASSERT_EQ(enabled.size(), 5u);
        const int current = m_dlg->CurrentKind();
        for (int kind : kinds) {
            SCOPED_TRACE(kind);
            const bool open = std::find(c.open.begin(), c.open.end(), kind) != c.open.end();
            EXPECT_EQ(enabled[kind], open);
            EXPECT_EQ(m_dlg->IsKindEnabled(kind), open);
            if (open || kind == current) continue;
            checked.clear();
            m_dlg->OnKindCommand(kind);
            EXPECT_EQ(m_dlg->CurrentKind(), current);
            EXPECT_EQ(checked, std::vector<int> {current});  // the button goes back
        }
    }
    // Finishing the piece enables them all again.
    m_dlg->OnReadNew();
    for (int kind : kinds) EXPECT_TRUE(enabled[kind]) << kind;
}

// The port calls back into the timer while a poll runs (as a message box's
// own loop would): no second poll starts.
class CReentrantPort : public IDigitizerPort {
public:
    CDigitizerReadDlg* m_pDlg = nullptr;
    int m_nReads = 0;
    int Read(unsigned char*, int) override {
        ++m_nReads;
        if (m_pDlg && m_nReads < 5) m_pDlg->OnTimer();
        return 0;
    }
};

TEST(ReadDialogTimer, OnePollAtATime) {
    SetDigitizerDefaults();
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    auto port = std::make_unique<CReentrantPort>();
    CReentrantPort* raw = port.get();
    CDigitizerReadDlg dlg(&style, nullptr, std::move(port));
    dlg.OnInitDialog();
    EXPECT_EQ(style.GetSizeCount(), 1);  // a style without sizes gets one
    raw->m_pDlg = &dlg;
    EXPECT_EQ(dlg.OnTimer(), 0);
    EXPECT_EQ(raw->m_nReads, 1);
    EXPECT_FALSE(dlg.IsPolling());
    EXPECT_EQ(dlg.PollIntervalMs(), 5);
}

}  // namespace
