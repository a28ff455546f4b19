// The tablet menu: taught from three presses, its cells found in its own
// frame whatever its turn on the tablet, and their actions on the reading
// dialog, run in turn behind the presses of the same poll.
#include "DigitizeSupport.h"
#include "TabletPackets.h"

#include "digitize/tablet/DigitizerReadDlg.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "model/piece/GPieceFabric.h"
#include "output/PrintSheets.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace digitize_test;

class CMenuDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// A menu with its origin at (10000, 10000), cells of 10 mm, turned by an
// angle on the tablet.
class TabletMenu : public ::testing::Test {
protected:
    void SetUp() override { Make(8); }
    void TearDown() override {
        m_dlg.reset();
        SetModelDocument(nullptr);
    }
    void Make(int columns, int rows = -1) {
        m_dlg.reset();
        SetDigitizerDefaults();
        g_DigitizerSettings.m_nMenuColumns = columns;
        g_DigitizerSettings.m_nMenuRows = rows >= 0 ? rows : columns > 0 ? (columns + 151) / columns : 0;
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        const char* names[] = {"S", "M", "L"};
        for (int i = 0; i < 3; ++i) m_style->InsertSize(i, names[i], RGB(40 * i, 0, 0), 1, "", 0);
        m_style->SetBaseSize(1);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
        auto port = std::make_unique<CScriptPort>();
        m_pPort = port.get();
        m_dlg = std::make_unique<CDigitizerReadDlg>(m_style.get(), nullptr, std::move(port));
        m_dlg->OnInitDialog();
    }
    int Columns() const { return g_DigitizerSettings.m_nMenuColumns; }
    int Rows() const { return g_DigitizerSettings.m_nMenuRows; }
    CPoint Turned(double u, double v) const {
        const double a = m_degrees * 3.14159265358979 / 180;
        return {static_cast<int>(std::lround(10000 + u * std::cos(a) - v * std::sin(a))),
                static_cast<int>(std::lround(10000 + u * std::sin(a) + v * std::cos(a)))};
    }
    void Teach(double degrees) {
        m_degrees = degrees;
        const CPoint o = Turned(0, 0), e = Turned(0, 1000.0 * Rows()), f = Turned(1000.0 * Columns(), 1000.0 * Rows());
        m_dlg->Link()->SetMenu(o.x, o.y, e.x, e.y, f.x, f.y);
    }
    CPoint CellCentre(int cell) const {
        return Turned(1000.0 * (cell % Columns()) + 500, 1000.0 * (cell / Columns()) + 500);
    }
    // A press of the first key's function on a cell, run in its turn.
    void Click(int cell) {
        m_dlg->Link()->MenuHit(CellCentre(cell), 1);
        m_dlg->OnTimer();
    }
    void Type(const char* letters) {
        for (const char* c = letters; *c; ++c) {
            if (*c >= 'A' && *c <= 'Z') Click(34 + *c - 'A');
            if (*c >= '0' && *c <= '9') Click(24 + *c - '0');
        }
    }
    std::string& Entry(int i) const { return m_dlg->Link()->m_strEntry[i]; }

    CRecordingTones m_tones;
    CRecordingReporter m_reporter;
    CStringTable m_texts {{20026, "unclosed"}, {10007, "set menu?"}};
    CStringSourceScope m_scope {&m_texts};
    std::unique_ptr<CGStyle> m_style;
    CMenuDocument m_doc;
    CScriptPort* m_pPort = nullptr;
    std::unique_ptr<CDigitizerReadDlg> m_dlg;
    double m_degrees = 0;
};

TEST_F(TabletMenu, CellsAreFoundInTheMenusOwnFrame) {
    struct {
        int columns;
        double degrees;
        int cell;
    } const cases[] = {
        {8, 0, 96},     // row 12, column 0: the first free text
        {8, 0, 7},   {8, 90, 13},  {8, 180, 151}, {8, 270, 40}, {8, 30, 96},
        {152, 0, 151},  // one row
        {1, 0, 151},    // 152 rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.degrees) + " degrees");
        Make(c.columns);
        Teach(c.degrees);
        EXPECT_EQ(m_dlg->Link()->MenuCellAt(CellCentre(c.cell)), c.cell);
        EXPECT_EQ(m_dlg->Link()->MenuCellAt(CellCentre(0)), 0);
        EXPECT_EQ(m_dlg->Link()->MenuHit(Turned(-500, 500), 1), 0);  // outside
    }
    EXPECT_EQ(Rows(), 152);
}

TEST_F(TabletMenu, UntaughtBorderAndGridlessMenusTakeNoClick) {
    EXPECT_EQ(m_dlg->Link()->MenuHit(CPoint(1, 1), 1), 0);  // untaught: all points 0
    EXPECT_EQ(m_dlg->Link()->MenuHit(CPoint(0, 0), 1), 0);
    Teach(0);
    EXPECT_EQ(m_dlg->Link()->MenuCellAt(Turned(0, 500)), -1);     // on its edge
    EXPECT_EQ(m_dlg->Link()->MenuCellAt(Turned(4000, 0)), -1);
    EXPECT_EQ(m_dlg->Link()->MenuCellAt(Turned(1, 1)), 0);
    CRect menu;
    EXPECT_TRUE(m_dlg->MenuRect(&menu));
    for (int columns : {0, -3}) {
        SCOPED_TRACE(columns);
        Make(columns, 19);
        Teach(0);
        EXPECT_EQ(m_dlg->Link()->MenuHit(CPoint(10500, 10500), 1), 0);
        EXPECT_FALSE(m_dlg->MenuRect(&menu));
    }
    // Ten columns give cells past the last free text: inside, doing nothing.
    Make(10, 16);
    Teach(0);
    const int kinds = m_dlg->CurrentKind();
    EXPECT_EQ(m_dlg->Link()->MenuHit(CellCentre(155), 1), 1);
    m_dlg->OnTimer();
    EXPECT_EQ(m_dlg->CurrentKind(), kinds);
}

TEST_F(TabletMenu, OtherKeysAndAHeldKeyDoNothingOnTheMenu) {
    Teach(0);
    m_dlg->Link()->MenuHit(CellCentre(1), 3);  // another key's function
    m_dlg->OnTimer();
    EXPECT_EQ(m_dlg->CurrentKind(), DIGI_KIND_BORDER);
    Click(1);
    EXPECT_EQ(m_dlg->CurrentKind(), DIGI_KIND_OPEN_ASSIST);
}

TEST_F(TabletMenu, CommandCells) {
    Teach(0);
    struct {
        int cell;
        int kind, dartKind, fold, notchType, side;
    } const cases[] = {
        {2, DIGI_KIND_CLOSED_ASSIST, -1, -1, -1, -1}, {3, DIGI_KIND_INNER_BORDER, -1, -1, -1, -1},
        {4, DIGI_KIND_GRADE_POINT, -1, -1, -1, -1},   {0, DIGI_KIND_BORDER, -1, -1, -1, -1},
        {5, -1, 4, -1, -1, -1},  {6, -1, 5, -1, -1, -1},  {7, -1, 7, -1, -1, -1},  // the diamond dart, as printed
        {8, -1, 6, -1, -1, -1},  {9, -1, 8, -1, -1, -1},  // the inner tapered dart, as printed
        {10, -1, 0, -1, -1, -1}, {13, -1, 3, -1, -1, -1}, {15, -1, -1, 0, -1, -1}, {14, -1, -1, 1, -1, -1},
        {16, -1, -1, -1, 1, -1}, {20, -1, -1, -1, 5, -1}, {83, -1, -1, -1, -1, 1}, {84, -1, -1, -1, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Click(c.cell);
        if (c.kind >= 0) {
            EXPECT_EQ(m_dlg->CurrentKind(), c.kind);
        }
        if (c.dartKind >= 0) {
            EXPECT_EQ(m_dlg->Window()->m_nDartKind, c.dartKind);
        }
        if (c.fold >= 0) {
            EXPECT_EQ(m_dlg->Window()->m_nFoldDirection, c.fold);
        }
        if (c.notchType >= 0) {
            EXPECT_EQ(g_NotchType, c.notchType);
        }
        if (c.side >= 0) {
            EXPECT_EQ(m_dlg->Window()->GetPiece()->m_nPositioning, c.side);
        }
    }
    // A kind cell while a border is read is refused.
    m_dlg->Window()->HandleMessage(DM_NONGRADE_CORNER, CPoint(0, 0));
    m_tones.m_tones.clear();
    Click(1);
    EXPECT_EQ(m_dlg->CurrentKind(), DIGI_KIND_BORDER);
    EXPECT_EQ(m_tones.m_tones, (std::vector<std::pair<double, double>> {{1400, 0.2}}));
}

TEST_F(TabletMenu, TypingIntoTheEntryTexts) {
    Teach(0);
    Click(80);  // the piece name
    Type("AB");
    Click(92);  // lower case
    Type("C1");
    Click(60);  // +
    Click(96);  // "前幅", the first free text
    EXPECT_EQ(Entry(0), "ABc1+" + g_DigitizerSettings.m_strFreeAreaTexts[0]);
    Click(82);  // the copies: digits only
    Type("X2");
    Click(96);
    EXPECT_EQ(Entry(7), "2");
    // Selecting a text again empties it.
    Click(80);
    EXPECT_TRUE(Entry(0).empty());
    Click(88);
    Type("S");
    EXPECT_EQ(Entry(3), "s");
}

// What a cell types is what the printed menu shows there (the space cell
// prints its name).
TEST_F(TabletMenu, CharacterCellsTypeWhatTheMenuPrints) {
    Teach(0);
    Click(80);
    for (int cell = 24; cell <= 78; ++cell) {
        if (cell == 71) continue;
        Entry(0).clear();
        Click(cell);
        EXPECT_EQ(Entry(0), CPrintMenuView::CellText(cell)) << cell;
    }
    Entry(0).clear();
    Click(71);
    EXPECT_EQ(Entry(0), " ");
    for (int cell = 96; cell < 134; ++cell) EXPECT_FALSE(CPrintMenuView::CellText(cell).empty()) << cell;
}

TEST_F(TabletMenu, AFabricNamedAgainUpdatesItsEntry) {
    Teach(0);
    CGPattern* piece = m_dlg->Window()->GetPiece();
    for (const char* copies : {"2", "3"}) {
        Click(81);
        Entry(6) = "面";
        Click(82);
        Type(copies);
        Click(81);  // both texts there: the fabric is added, the copies emptied
    }
    ASSERT_EQ(piece->GetFabrics().GetCount(), 1);
    EXPECT_EQ(piece->GetFabrics().GetHead().m_strName, "面");
    EXPECT_TRUE(Entry(7).empty());
}

TEST_F(TabletMenu, ATextTypedOnTheMenu) {
    Teach(0);
    Click(93);
    EXPECT_TRUE(m_dlg->Window()->m_bTextMode);
    // Before the text has its direction a character is refused.
    m_tones.m_tones.clear();
    Type("A");
    EXPECT_EQ(m_tones.m_tones, (std::vector<std::pair<double, double>>{{1400, 0.2}}));
    m_dlg->Window()->HandleMessage(DM_GRADE_CORNER, CPoint(30000, 30000));
    m_dlg->Window()->HandleMessage(DM_GRADE_CORNER, CPoint(40000, 30000));
    // Each character taken sounds the rising tone.
    m_tones.m_tones.clear();
    Type("A1");
    EXPECT_EQ(m_tones.m_tones,
              (std::vector<std::pair<double, double>>{{200, 0.14}, {400, 0.07}, {200, 0.14}, {400, 0.07}}));
    Click(79);
    EXPECT_FALSE(m_dlg->Window()->m_bTextMode);
    CGPattern* piece = m_dlg->Window()->GetPiece();
    int texts = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (piece->GetNextPrimitive(pos)->GetKind() == PK_TEXT) ++texts;
    EXPECT_EQ(texts, 1);
}

// The menu's geometry and the reading dialog's end: the question of an
// unclosed border is open while the timer ticks, and no second poll runs.
class CPollingReporter : public CRecordingReporter {
public:
    CDigitizerReadDlg* m_pDlg = nullptr;
    CScriptPort* m_pPort = nullptr;
    int m_nReadsDuring = -1;
    int MessageBox(const std::string& text, const std::string& caption, UINT flags) override {
        const int before = m_pPort->m_nReads;
        m_pDlg->OnTimer();
        m_nReadsDuring = m_pPort->m_nReads - before;
        return CRecordingReporter::MessageBox(text, caption, flags);
    }
};

TEST_F(TabletMenu, EndReadingFromTheMenuAsksWithNoPollUnderway) {
    CPollingReporter reporter;
    reporter.m_pDlg = m_dlg.get();
    reporter.m_pPort = m_pPort;
    reporter.Answer(IDNO);
    Teach(0);
    for (CPoint p : {CPoint(0, 0), CPoint(0, 100000), CPoint(100000, 100000), CPoint(100000, 0)})
        m_dlg->Window()->HandleMessage(DM_NONGRADE_CORNER, p);
    Click(23);
    EXPECT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.m_nReadsDuring, 0);
    EXPECT_EQ(static_cast<CDigiBorderHandler*>(m_dlg->Window()->Handler(DIGI_SLOT_BORDER))->GetPendingCount(), 4);
}

// Presses and a kind cell in one poll reach the window in the order pressed.
TEST_F(TabletMenu, ACellActsInItsTurnAmongThePressesOfItsPoll) {
    using namespace tablet_packets;
    const int model = g_DigitizerSettings.m_nModel;
    const double perCount = 100.0 / m_dlg->Link()->Resolution();
    auto toModel = [&](int cx, int cy) {
        const auto [sx, sy] = Expected(model, cx, cy, g_DigitizerSettings.m_nSize);
        return CPoint(static_cast<int>(std::lround(sx * perCount)), static_cast<int>(std::lround(sy * perCount)));
    };
    // The menu around the model point of counts (8000, 8000), cell 2 under it.
    const CPoint at = toModel(8000, 8000);
    m_degrees = 0;
    const CPoint o(at.x - 2500, at.y - 500);
    m_dlg->Link()->SetMenu(o.x, o.y, o.x, o.y + 19000, o.x + 8000, o.y + 19000);
    ASSERT_EQ(m_dlg->Link()->MenuCellAt(at), 2);
    m_dlg->SetCurrentKind(DIGI_KIND_OPEN_ASSIST);
    m_pPort->Add(Join({Press(model, 0, 1000, 1000), Release(model, 1000, 1000), Press(model, 0, 1000, 3000),
                       Release(model, 1000, 3000), Press(model, 0, 8000, 8000), Release(model, 8000, 8000),
                       Press(model, 0, 3000, 3000), Release(model, 3000, 3000)}));
    m_dlg->OnTimer();
    EXPECT_EQ(m_dlg->CurrentKind(), DIGI_KIND_CLOSED_ASSIST);
    auto* open = static_cast<CDigiAssistLineHandler*>(m_dlg->Window()->Handler(DIGI_SLOT_OPEN_ASSIST));
    auto* closed = static_cast<CDigiAssistLineHandler*>(m_dlg->Window()->Handler(DIGI_SLOT_CLOSED_ASSIST));
    EXPECT_EQ(open->GetPendingCount(), 2);
    EXPECT_EQ(closed->GetPendingCount(), 1);
}

TEST_F(TabletMenu, TeachingTakesThreePressesOfTheFirstKeyAndIsKeptInTenths) {
    using namespace tablet_packets;
    const int model = g_DigitizerSettings.m_nModel;
    m_reporter.Answer(IDYES);
    m_dlg->OnSetMenu();
    EXPECT_TRUE(m_dlg->Link()->IsTeachingMenu());
    m_tones.m_tones.clear();
    // The tablet's y runs down: the menu's origin is its lower corner in counts.
    m_pPort->Add(Join({Press(model, 1, 2000, 6000), Release(model, 2000, 6000),  // another key
                       Press(model, 0, 2000, 6000), Press(model, 0, 2100, 6000),  // the second is held
                       Release(model, 2100, 6000), Press(model, 0, 2000, 2000), Release(model, 2000, 2000),
                       Press(model, 0, 5000, 2000), Release(model, 5000, 2000)}));
    m_dlg->OnTimer();
    EXPECT_FALSE(m_dlg->Link()->IsTeachingMenu());
    const std::vector<std::pair<double, double>> tones = {{200, 0.14}, {400, 0.07}, {200, 0.1},
                                                          {400, 0.14}, {200, 0.07}};
    EXPECT_EQ(m_tones.m_tones, tones);
    ASSERT_TRUE(m_dlg->Link()->HasMenu());
    int stored[6];
    for (int i = 0; i < 6; ++i) stored[i] = g_DigitizerSettings.m_nMenuCorners[i];
    const CPoint origin = m_dlg->Link()->MenuOrigin(), far = m_dlg->Link()->MenuFarCorner();
    EXPECT_EQ(stored[0], static_cast<int>(std::lround(origin.x / 10.0)));
    // The next opening restores the same menu, storing the same tenths.
    CDigitizerSettings kept = g_DigitizerSettings;
    m_dlg.reset();
    g_DigitizerSettings = kept;
    auto port = std::make_unique<CScriptPort>();
    m_dlg = std::make_unique<CDigitizerReadDlg>(m_style.get(), nullptr, std::move(port));
    m_dlg->OnInitDialog();
    EXPECT_EQ(m_dlg->Link()->MenuOrigin(), origin);
    EXPECT_NEAR(m_dlg->Link()->MenuFarCorner().x, far.x, 1);
    EXPECT_NEAR(m_dlg->Link()->MenuFarCorner().y, far.y, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_DigitizerSettings.m_nMenuCorners[i], stored[i]) << i;
    // Answering no teaches nothing.
    m_reporter.Answer(IDNO);
    m_dlg->OnSetMenu();
    EXPECT_FALSE(m_dlg->Link()->IsTeachingMenu());
}

}  // namespace
