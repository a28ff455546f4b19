// The fabric shrinkage tool and its dialog 687 on the drafting harness with
// the design file's bytes as undo entries: picking pieces, the click on
// empty space, the dialog's values kept in step and its grid, the fabrics,
// OK reshaping (and splitting) pieces, notches following, and the answers
// that change nothing.
#include "DrawnCalls.h"
#include "PieceBytesFixture.h"

#include "common/CornerPiece.h"
#include "geometry/LengthUnits.h"
#include "model/kinds/GNotchBase.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tools/transform/LocalShrink.h"
#include "tools/transform/Shrink.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Grid columns of the values checked here.
constexpr int kColNetWeft = 5;
constexpr int kColNewWeft = 7;
constexpr int kColWeftScale = 9;
constexpr int kColWeftAfter = 11;
constexpr int kColWeftChange = 13;

class ShrinkTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_SHRINK] = &m_tool;
        m_tool.Activate();
        // A: 200 x 100 mm, grain along x: its weft extent is 100 mm.
        m_a = AddPlacedRectPiece(m_style, {0, 0}, 20000, 10000, 0);
        AddGrain(m_a, {2000, 5000}, {18000, 5000});
        m_a->m_strName = "A";
        // B: 60 x 50 mm far to the right, grain along y.
        m_b = AddPlacedRectPiece(m_style, {-40000, 0}, 6000, 5000, 0);
        AddGrain(m_b, {3000, 1000}, {3000, 4000});
        m_b->m_strName = "B";
    }
    void Again() {
        TearDown();
        SetUp();
    }
    void ClickOn(CGPattern* piece, CPoint at) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void ClickEmpty() {
        const CPoint px = Px({0, 60000});
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void RightOn(CGPattern* piece, CPoint at) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(0, px);
        m_tool.OnRButtonDown(MK_RBUTTON, px);
        m_tool.OnRButtonUp(0, px);
    }
    // The piece's fabric records by name (a new piece carries one without a name).
    static void SetFabrics(CGPattern* piece, std::initializer_list<const char*> names) {
        // Each takes the nameless record's counts, one per size.
        const CArray<int> counts = piece->GetFabrics().GetHead().m_counts;
        piece->GetFabrics().RemoveAll();
        for (const char* name : names) piece->GetFabrics().AddTail(CGPieceFabric(name, counts));
    }
    static std::vector<std::string> FabricNames(const CGPattern* piece) {
        std::vector<std::string> out;
        for (const CGPieceFabric& f : piece->GetFabrics()) out.push_back(f.m_strName);
        return out;
    }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    // The extent of the border's corners across x and y in the base size.
    CSize Extent(CGPattern* piece) const {
        const int base = m_style->GetBaseSizeIndex();
        CPoint lo(INT_MAX, INT_MAX), hi(INT_MIN, INT_MIN);
        for (int i = 0; i < 4; ++i) {
            const CPoint p = BorderCorner(piece, i, base);
            lo = CPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = CPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        return CSize(hi.x - lo.x, hi.y - lo.y);
    }
    // The dialog opened headless on the pieces, the scope and fabric chosen.
    void Open(CShrinkageDlg& dlg, std::vector<CGPattern*> pieces = {}) {
        dlg.m_ToolPieces = std::move(pieces);
        dlg.OnInitDialog();
    }
    std::string Cell(const CShrinkageDlg& dlg, int col, int line) const {
        return dlg.GetGrid()->GetCellText(1, col, line);
    }
    int LineOf(const CShrinkageDlg& dlg, const CGPattern* piece) const {
        for (std::size_t i = 0; i < dlg.m_Rows.size(); ++i)
            if (dlg.m_Rows[i].m_pPiece == piece) return static_cast<int>(i);
        return -1;
    }

    CTShrink m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST(ShrinkageValues, ScaleAndShrinkAreTwoViewsOfOneEnlargement) {
    EXPECT_NEAR(ShrinkToScale(0.05), 0.0526316, 1e-7);
    EXPECT_NEAR(ScaleToShrink(0.0526316), 0.05, 1e-7);
    EXPECT_NEAR(ScaleToShrink(ShrinkToScale(0.3)), 0.3, 1e-12);
    CShrinkageGroup group;
    group.m_dWeftShrink = 0.03;
    group.m_dWarpShrink = 0.02;
    EXPECT_TRUE(group.IsNear(0.03005, 0.01995, 0.0001));
    EXPECT_TRUE(group.IsNear(0.03005, 0.01995, -0.0001));
    EXPECT_FALSE(group.IsNear(0.0302, 0.02, 0.0001));
}

TEST_F(ShrinkTool, TypedValuesShowTheirTwinAndTheNewSizes) {
    CShrinkageDlg dlg;
    Open(dlg);
    // Opened without picked pieces: every piece of the style, in its order.
    EXPECT_EQ(dlg.m_nScope, SHRINK_SCOPE_ALL);
    ASSERT_EQ(dlg.m_Rows.size(), 2u);
    const int a = LineOf(dlg, m_a);
    ASSERT_GE(a, 0);
    EXPECT_EQ(Cell(dlg, kColNetWeft, a), "100");
    struct Case {
        const char* typed;
        double shrink;
        const char* scaleText;
    };
    const Case cases[] = {
        {"5", 0.05, "5.26"},
        {"100", 0.9999, "999900.00"},
        // Beyond 100 % the shrinkage is held below it: no piece turns inside out.
        {"150", 0.9999, "999900.00"},
        {"abc", 0.0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.m_strWeft = c.typed;
        dlg.OnShrinkChanged(SHRINK_WEFT);
        EXPECT_EQ(dlg.m_strWeftScale, c.scaleText);
        for (const auto& row : dlg.m_Rows) EXPECT_DOUBLE_EQ(row.m_dWeft, c.shrink);
    }
    dlg.m_strWeft = "5";
    dlg.OnShrinkChanged(SHRINK_WEFT);
    EXPECT_EQ(Cell(dlg, kColNewWeft, a), "5");
    EXPECT_EQ(Cell(dlg, kColWeftScale, a), "5.26");
    // 100 mm of net weft: 10526 units after, 526 more.
    EXPECT_EQ(Cell(dlg, kColWeftAfter, a), "105.26");
    EXPECT_EQ(Cell(dlg, kColWeftChange, a), "5.26");
    // Typed as scaling: 5.26 % is 5 % shrinkage; -100 % is held above the pole.
    dlg.m_strWeftScale = "5.26";
    dlg.OnScaleChanged(SHRINK_WEFT);
    EXPECT_EQ(dlg.m_strWeft, "5.00");
    dlg.m_strWarpScale = "-100";
    dlg.OnScaleChanged(SHRINK_WARP);
    EXPECT_NEAR(dlg.m_Rows[0].m_dWarpScale, -0.9999, 1e-12);
    EXPECT_TRUE(std::isfinite(ShrinkToScale(dlg.m_Rows[0].m_dWarp)));
    dlg.OnCancel();
}

TEST_F(ShrinkTool, FabricsListTheirPiecesAndAllFabricsReachesEvery) {
    SetFabrics(m_a, {"A", "B"});
    SetFabrics(m_b, {"B"});
    CGPattern* shadow = AddPlacedRectPiece(m_style, {0, 30000}, 4000, 4000, 0);
    shadow->SetShadowFlag(1);
    SetFabrics(shadow, {"C"});
    CShrinkageDlg dlg;
    Open(dlg);
    // Shadow pieces and their fabrics never appear.
    EXPECT_EQ(dlg.m_FabricNames, (std::vector<std::string>{LoadResString(22042), "A", "B"}));
    EXPECT_EQ(dlg.m_FabricPieces[1], (std::vector<CGPattern*>{m_a}));
    EXPECT_EQ(dlg.m_FabricPieces[2], (std::vector<CGPattern*>{m_a, m_b}));
    EXPECT_EQ(dlg.m_Rows.size(), 2u);
    // A value typed under A changes only A's entry.
    dlg.m_nFabric = 1;
    dlg.OnFabricChanged();
    ASSERT_EQ(dlg.m_Rows.size(), 1u);
    dlg.m_strWeft = "3";
    dlg.OnShrinkChanged(SHRINK_WEFT);
    EXPECT_DOUBLE_EQ(dlg.m_NewWeft[1][0], 0.03);
    EXPECT_DOUBLE_EQ(dlg.m_NewWeft[2][0], 0.0);
    EXPECT_DOUBLE_EQ(dlg.m_NewWeft[0][0], 0.0);
    // Under every fabric, a value reaches each fabric's entry of every piece.
    dlg.m_nFabric = 0;
    dlg.OnFabricChanged();
    dlg.m_strWarp = "2";
    dlg.OnShrinkChanged(SHRINK_WARP);
    for (std::size_t f = 0; f < 3; ++f)
        for (double v : dlg.m_NewWarp[f]) EXPECT_DOUBLE_EQ(v, 0.02) << f;
    EXPECT_DOUBLE_EQ(dlg.m_NewWeft[1][0], 0.03);
    dlg.OnCancel();
}

TEST_F(ShrinkTool, FabricsShrinkingDifferentlySplitThePiece) {
    SetFabrics(m_a, {"A", "B"});
    const CSize before = Extent(m_a);
    m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [](CShrinkageDlg& dlg) {
        dlg.m_strWarp = "2";
        dlg.OnShrinkChanged(SHRINK_WARP);
        for (const auto& [fabric, weft] : {std::pair{1, "3"}, std::pair{2, "5"}}) {
            dlg.m_nFabric = fabric;
            dlg.OnFabricChanged();
            dlg.m_strWeft = weft;
            dlg.OnShrinkChanged(SHRINK_WEFT);
        }
        dlg.OnOK();
    });
    const std::vector<BYTE> bytes = Bytes();
    ClickEmpty();
    EXPECT_TRUE(m_runner.Problems().empty());
    const std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    CGPattern* copy = pieces[2];
    EXPECT_EQ(FabricNames(m_a), (std::vector<std::string>{"A"}));
    EXPECT_EQ(FabricNames(copy), (std::vector<std::string>{"B"}));
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageY, 0.03);
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageX, 0.02);
    EXPECT_DOUBLE_EQ(copy->m_dShrinkageY, 0.05);
    EXPECT_DOUBLE_EQ(copy->m_dShrinkageX, 0.02);
    EXPECT_EQ(copy->m_strName, "A");
    // Along the grain (x) by 1 / 0.98, across it by 1 / 0.97 and 1 / 0.95.
    EXPECT_NEAR(Extent(m_a).cx, before.cx / 0.98, 2);
    EXPECT_NEAR(Extent(m_a).cy, before.cy / 0.97, 2);
    EXPECT_NEAR(Extent(copy).cy, before.cy / 0.95, 2);
    // B's one nameless record takes the values typed under every fabric.
    EXPECT_DOUBLE_EQ(m_b->m_dShrinkageX, 0.02);
    ExpectOneEntryOf(bytes);
}

// A shrinkage typed past what a number holds reads as 0 under its fabric:
// its scale shows 0, and the piece, shrinking alike under both fabrics, is
// neither split nor changed.
TEST_F(ShrinkTool, AShrinkageTooLargeForANumberReadsAsZero) {
    SetFabrics(m_a, {"A", "B"});
    const CSize before = Extent(m_a);
    std::string scale;
    m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [&](CShrinkageDlg& dlg) {
        dlg.m_nFabric = 2;
        dlg.OnFabricChanged();
        dlg.m_strWeft = "-1e400";
        dlg.OnShrinkChanged(SHRINK_WEFT);
        scale = dlg.m_strWeftScale;
        dlg.OnOK();
    });
    ClickEmpty();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(scale, DoubleToText2(0.0));
    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_EQ(FabricNames(m_a), (std::vector<std::string>{"A", "B"}));
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageY, 0.0);
    EXPECT_EQ(Extent(m_a), before);
}

// The piece is shrunk about the centre of its points' box, the mean of their
// smallest and largest coordinates: A's corners span 0..20000 by 0..10000, so
// halving its length doubles every distance from x 10000 along the grain and
// from y 5000 across it.
TEST_F(ShrinkTool, OKShrinksAboutTheCentreOfThePiecesBox) {
    const struct {
        const char *warp, *weft;
        CPoint corners[4];
    } cases[] = {
        {"50", "0", {{-10000, 0}, {30000, 0}, {30000, 10000}, {-10000, 10000}}},
        {"0", "50", {{0, -5000}, {20000, -5000}, {20000, 15000}, {0, 15000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "warp " << c.warp << " weft " << c.weft);
        Again();
        m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [&](CShrinkageDlg& dlg) {
            dlg.m_strWarp = c.warp;
            dlg.OnShrinkChanged(SHRINK_WARP);
            dlg.m_strWeft = c.weft;
            dlg.OnShrinkChanged(SHRINK_WEFT);
            dlg.OnOK();
        });
        ClickEmpty();
        EXPECT_TRUE(m_runner.Problems().empty());
        const int base = m_style->GetBaseSizeIndex();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(BorderCorner(m_a, i, base), c.corners[i]) << "corner " << i;
    }
}

// The pieces reshaped mark only their own curves while OK runs; then the
// curves of other pieces whose seams link to them are marked in every size,
// and so on along the links, so that no piece keeps an outline built on the
// old shape.
TEST_F(ShrinkTool, OKMarksThePiecesLinkedToTheReshapedSeams) {
    CGPattern* c = AddPlacedRectPiece(m_style, {-80000, 0}, 6000, 5000, 0);
    CGPattern* unlinked = AddPlacedRectPiece(m_style, {-120000, 0}, 6000, 5000, 0);
    auto border = [](CGPattern* piece) { return static_cast<CGPCurve*>(piece->GetPrimitiveAt(0)); };
    CGPCtrlPoint* pa = border(m_a)->GetCtrlPointByIndex(0);
    CGPCtrlPoint* pb = border(m_b)->GetCtrlPointByIndex(0);
    CGPCtrlPoint* pc = border(c)->GetCtrlPointByIndex(0);
    pa->m_pSeam = new CGSeamAllowance(pa, 10, 10, 4, 0, nullptr);
    pb->m_pSeam = new CGSeamAllowance(pb, 10, 10, 6, 0, pa->m_pSeam);  // B follows A
    pc->m_pSeam = new CGSeamAllowance(pc, 10, 10, 6, 0, pb->m_pSeam);  // C follows B
    for (CGPattern* piece : {m_a, m_b, c, unlinked}) border(piece)->EnsureAllRebuilt();
    CShrinkageDlg dlg;
    Open(dlg, {m_a});
    ASSERT_EQ(dlg.m_nScope, SHRINK_SCOPE_PICKED);
    dlg.m_strWeft = "5";
    dlg.OnShrinkChanged(SHRINK_WEFT);
    dlg.OnOK();
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageY, 0.05);
    EXPECT_DOUBLE_EQ(m_b->m_dShrinkageY, 0.0) << "only A was reshaped";
    for (int s = 0; s < m_style->GetSizeCount(); ++s) {
        EXPECT_TRUE(border(m_b)->IsBoundsStale(s)) << s;
        EXPECT_TRUE(border(c)->IsBoundsStale(s)) << "along the links, size " << s;
        EXPECT_FALSE(border(unlinked)->IsBoundsStale(s)) << s;
    }
}

TEST_F(ShrinkTool, DistanceNotchesFollowTheReshapedBorder) {
    // On the bottom edge, parallel to the grain, 100 mm from the first
    // corner; a ratio notch keeps its ratio.
    auto* border = static_cast<CGPCurve*>(m_a->GetPrimitiveAt(0));
    CGDPPoint* corner = border->GetCtrlPointByIndex(0)->m_pPoint;
    auto* byDistance = new CGNotch(m_a, border, corner, 10000, 1, 0);
    m_a->AddPrimitive(byDistance);
    m_a->AddToSize(-1, byDistance);
    auto* byRatio = new CGNotch(m_a, border, corner, border->GetCtrlPointByIndex(1)->m_pPoint, 0.25, 1, 0);
    m_a->AddPrimitive(byRatio);
    m_a->AddToSize(-1, byRatio);
    CShrinkageDlg::ApplyToPiece(m_a, {0.0}, {0.05});
    CNotchPlacement placed, ratio;
    byDistance->GetPlacement(&placed);
    byRatio->GetPlacement(&ratio);
    for (int s = 0; s < m_style->GetSizeCount(); ++s) {
        EXPECT_NEAR(std::abs(placed.distances[static_cast<std::size_t>(s)]), 10526, 2) << s;
        EXPECT_DOUBLE_EQ(ratio.ratios[static_cast<std::size_t>(s)], 0.25) << s;
    }
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageX, 0.05);
    // A piece without a grain line keeps its geometry and its values.
    CGPattern* bare = AddPlacedRectPiece(m_style, {0, -30000}, 4000, 4000, 0);
    const CSize extent = Extent(bare);
    CShrinkageDlg::ApplyToPiece(bare, {0.1}, {0.1});
    EXPECT_EQ(Extent(bare), extent);
    EXPECT_DOUBLE_EQ(bare->m_dShrinkageX, 0.0);
}

// A distance notch is placed by walking the border in its own order, forward
// for a positive distance and back for a negative one; the new distance is
// the length of that same run once reshaped, whichever way the border turns.
TEST_F(ShrinkTool, DistanceNotchesMeasureTheRunTheyWalk) {
    struct {
        const char* name;
        bool clockwise;
        int distance, expected;
    } const cases[] = {
        {"counter-clockwise, along the grain", false, 10000, 10526},
        {"counter-clockwise, back across it", false, -10000, -10000},
        {"clockwise, across the grain", true, 10000, 10000},
        {"clockwise, back along it", true, -10000, -10526},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 200 x 100 mm, grain along x, from its bottom left corner either way round.
        const CPoint ccw[] = {{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}};
        const CPoint cw[] = {{0, 0}, {0, 10000}, {20000, 10000}, {20000, 0}};
        CGPattern* piece = AddCornerPiece(m_style, [&](int i, int) { return (c.clockwise ? cw : ccw)[i]; });
        AddGrain(piece, {2000, 5000}, {18000, 5000});
        auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        auto* notch = new CGNotch(piece, border, border->GetCtrlPointByIndex(0)->m_pPoint, c.distance, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        CShrinkageDlg::ApplyToPiece(piece, {0.0}, {0.05});
        CNotchPlacement placed;
        notch->GetPlacement(&placed);
        for (int s = 0; s < m_style->GetSizeCount(); ++s)
            EXPECT_NEAR(placed.distances[static_cast<std::size_t>(s)], c.expected, 2) << s;
    }
}

TEST_F(ShrinkTool, ClicksPickPiecesAndTheRightClickHandsThemOver) {
    ClickOn(m_a, {5000, 5000});
    EXPECT_EQ(m_tool.m_Pieces, (std::vector<CGPattern*>{m_a}));
    EXPECT_EQ(g_PatternSelection.GetSelected(), (std::vector<CGPattern*>{m_a}));
    ClickOn(m_b, {3000, 2500});
    EXPECT_EQ(m_tool.m_Pieces, (std::vector<CGPattern*>{m_a, m_b}));
    ClickOn(m_a, {6000, 5000});
    EXPECT_EQ(m_tool.m_Pieces, (std::vector<CGPattern*>{m_b}));
    ClickOn(m_a, {6000, 5000});
    // The in-tool undo drops the last picked piece.
    EXPECT_TRUE(m_tool.CanUndoStep());
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_Pieces, (std::vector<CGPattern*>{m_b}));
    ClickOn(m_a, {6000, 5000});
    std::vector<CGPattern*> handed;
    int scope = -1;
    m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [&](CShrinkageDlg& dlg, CScriptDialogSite& site) {
        handed = dlg.m_ToolPieces;
        scope = dlg.m_nScope;
        EXPECT_TRUE(site.Control(IDC_SHRINKAGE_SCOPE_PICKED).enabled);
        dlg.m_strWeft = "5";
        dlg.OnShrinkChanged(SHRINK_WEFT);
        dlg.OnOK();
    });
    const std::vector<BYTE> before = Bytes();
    const CSize extentB = Extent(m_b);
    RightOn(m_a, {5000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(handed, (std::vector<CGPattern*>{m_b, m_a}));
    EXPECT_EQ(scope, SHRINK_SCOPE_PICKED);
    EXPECT_DOUBLE_EQ(m_a->m_dShrinkageY, 0.05);
    // B's grain runs along y: its weft is across x.
    EXPECT_NEAR(Extent(m_b).cx, extentB.cx / 0.95, 2);
    EXPECT_TRUE(m_tool.m_Pieces.empty());
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    ExpectOneEntryOf(before);
}

TEST_F(ShrinkTool, EmptyClickOpensTheDialogAndWaysOutChangeNothing) {
    struct Case {
        const char* name;
        bool ok;
        const char* weft;
    };
    const Case cases[] = {{"cancel after typing", false, "5"}, {"OK with nothing typed", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const std::vector<BYTE> before = Bytes();
        int scope = -1;
        bool pickedEnabled = true;
        std::size_t items = 0;
        m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [&](CShrinkageDlg& dlg, CScriptDialogSite& site) {
            scope = dlg.m_nScope;
            pickedEnabled = site.Control(IDC_SHRINKAGE_SCOPE_PICKED).enabled;
            items = site.Control(IDC_SHRINKAGE_FABRIC).items.size();
            if (c.weft) {
                dlg.m_strWeft = c.weft;
                dlg.OnShrinkChanged(SHRINK_WEFT);
            }
            if (c.ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        ClickEmpty();
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(scope, SHRINK_SCOPE_ALL);
        EXPECT_FALSE(pickedEnabled);
        EXPECT_EQ(items, 1u);
        EXPECT_EQ(Bytes(), before);
        if (c.ok) {
            // OK pushes its entry even when no value changed: it holds the bytes of before.
            ExpectOneEntryOf(before);
        } else {
            ExpectUntouched(before);
        }
    }
    // Esc after picking leaves no piece picked and nothing pushed.
    Again();
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {5000, 5000});
    m_tool.Cancel();
    EXPECT_TRUE(m_tool.m_Pieces.empty());
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    ExpectUntouched(before);
}

// A press and release on empty space count as a click when they lie within
// 15 view units of each other in a straight line, not per axis: 12,12 apart
// (17 units) is a drag that caught nothing, 10,10 apart (14) still a click.
TEST_F(ShrinkTool, AnEmptyClickReachesFifteenUnitsInAStraightLine) {
    struct Case {
        int dx, dy;
        bool opens;
    };
    const Case cases[] = {{12, 12, false}, {10, 10, true}, {15, 0, true}, {0, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Again();
        const std::vector<BYTE> before = Bytes();
        const std::size_t opened = m_runner.Opened().size();
        if (c.opens) m_runner.ExpectDialog<CShrinkageDlg>(IDD_SHRINKAGE, [](CShrinkageDlg& dlg) { dlg.OnCancel(); });
        const CPoint from = Px({0, 60000});
        DragPx(m_tool, from, from + CPoint(c.dx, c.dy));
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.Opened().size(), opened + (c.opens ? 1 : 0));
        // Either way the tool is back at its start, nothing changed.
        EXPECT_EQ(m_tool.m_bBoxOpen, 0);
        EXPECT_EQ(m_tool.m_bBoxPick, 0);
        EXPECT_TRUE(m_tool.m_Pieces.empty());
        EXPECT_EQ(m_tool.m_ptDown, CPoint(0, 0));
        EXPECT_EQ(m_tool.m_ptUp, CPoint(0, 0));
        ExpectUntouched(before);
    }
}

TEST(LocalShrinkDlg, ValuesInStepAndThePresetEndSwapped) {
    CGDPPoint first(static_cast<CGStyle*>(nullptr), 0, 1), second(static_cast<CGStyle*>(nullptr), 0, 1);
    CLocalShrinkDlg dlg;
    dlg.m_pFirst = &first;
    dlg.m_pSecond = &second;
    dlg.m_pMoving = &first;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_pMoving, &second);
    EXPECT_EQ(dlg.FixedEnd(), &first);
    // Untouched, OK hands 0 both ways.
    EXPECT_EQ(dlg.m_dWeft, 0.0);
    EXPECT_EQ(dlg.m_dWarp, 0.0);
    struct Case {
        int which;
        bool scale;
        const char* typed;
        const char* twin;
    };
    const Case cases[] = {{SHRINK_WEFT, false, "2", "2.04"},
                          {SHRINK_WEFT, true, "2.04", "2.00"},
                          {SHRINK_WEFT, false, "100", "999900.00"},
                          {SHRINK_WARP, true, "-100", "-999900.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string& typed = c.which == SHRINK_WEFT ? (c.scale ? dlg.m_strWeftScale : dlg.m_strWeft)
                                                    : (c.scale ? dlg.m_strWarpScale : dlg.m_strWarp);
        typed = c.typed;
        if (c.scale) dlg.OnScaleChanged(c.which);
        else dlg.OnShrinkChanged(c.which);
        const std::string& twin = c.which == SHRINK_WEFT ? (c.scale ? dlg.m_strWeft : dlg.m_strWeftScale)
                                                         : (c.scale ? dlg.m_strWarp : dlg.m_strWarpScale);
        EXPECT_EQ(twin, c.twin);
    }
    // Both ends moving: none stays.
    dlg.m_nEnds = 1;
    dlg.OnEndsClicked();
    EXPECT_EQ(dlg.FixedEnd(), nullptr);
}

TEST_F(ShrinkTool, LocalShrinkageStretchesTheRunAboutTheEndThatStays) {
    struct Case {
        const char* name;
        CPoint click;        // on the edge to pick
        CPoint rightClick;   // near the end that stays
        const char* warp;
        const char* weft;
        int ends;
        int corner;          // the corner checked
        CPoint expected;
        int stays;           // the corner that stays put, -1 none
    };
    const Case cases[] = {
        {"warp 2 %, the left end stays", {10000, 0}, {1000, 0}, "2", nullptr, 0, 1, {20408, 0}, 0},
        {"warp 2 %, the right end stays", {10000, 0}, {19000, 0}, "2", nullptr, 0, 0, {-408, 0}, 1},
        {"warp 2 %, both ends about the middle", {10000, 0}, {1000, 0}, "2", nullptr, 1, 0, {-204, 0}, -1},
        {"weft 2 % across the grain", {20000, 5000}, {20000, 1000}, nullptr, "2", 0, 2, {20000, 10204}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const int base = m_style->GetBaseSizeIndex();
        const CPoint staysAt = c.stays >= 0 ? BorderCorner(m_a, c.stays, base) : CPoint();
        ClickOn(m_a, c.click);
        ASSERT_EQ(m_tool.m_Segments.size(), 1u);
        const std::vector<BYTE> before = Bytes();
        m_runner.ExpectDialog<CLocalShrinkDlg>(IDD_LOCAL_SHRINK, [&](CLocalShrinkDlg& dlg) {
            if (c.warp) {
                dlg.m_strWarp = c.warp;
                dlg.OnShrinkChanged(SHRINK_WARP);
            }
            if (c.weft) {
                dlg.m_strWeft = c.weft;
                dlg.OnShrinkChanged(SHRINK_WEFT);
            }
            dlg.m_nEnds = c.ends;
            dlg.OnOK();
        });
        RightOn(m_a, c.rightClick);
        EXPECT_TRUE(m_runner.Problems().empty());
        for (int s = 0; s < m_style->GetSizeCount(); ++s)
            EXPECT_LE(std::abs(BorderCorner(m_a, c.corner, s).x - c.expected.x) +
                          std::abs(BorderCorner(m_a, c.corner, s).y - c.expected.y), 1) << s;
        if (c.stays >= 0) {
            EXPECT_EQ(BorderCorner(m_a, c.stays, base), staysAt);
        }
        EXPECT_TRUE(m_tool.m_Segments.empty());
        ExpectOneEntryOf(before);
    }
}

TEST_F(ShrinkTool, NeighboursFollowAndGrainEndsStay) {
    // An assistant line resting on the bottom right corner bends with it; the
    // grain line's end on the run keeps its place.
    auto* border = static_cast<CGPCurve*>(m_a->GetPrimitiveAt(0));
    CGDPPoint* corner = border->GetCtrlPointByIndex(1)->m_pPoint;
    CGAssistantCurve* resting = AddPieceLine(m_a, {{{20000, 0}}, {{20000, 4000}}, {{20000, 8000}}});
    CGDCtrlPointList nodes;
    resting->GetLine()->GetNodes(&nodes);
    nodes.GetHead()->m_pPoint = corner;
    CGDPPoint* middle = NodePoints(resting->GetLine())[1];
    m_runner.ExpectDialog<CLocalShrinkDlg>(IDD_LOCAL_SHRINK, [&](CLocalShrinkDlg& dlg) {
        dlg.m_strWarp = "2";
        dlg.OnShrinkChanged(SHRINK_WARP);
        dlg.OnOK();
    });
    ClickOn(m_a, {10000, 0});
    RightOn(m_a, {1000, 0});
    const int base = m_style->GetBaseSizeIndex();
    EXPECT_EQ(corner->GetPos(base), CPoint(20408, 0));
    EXPECT_GT(middle->GetPos(base).x, 20100);
    EXPECT_EQ(NodePoints(resting->GetLine())[2]->GetPos(base), CPoint(20000, 8000));

    // A run of assistant lines starting on the grain line's first end: that
    // end stays even when it is the end to move.
    Again();
    CGGrainLine* grain = Primitives<CGGrainLine>(m_a).front();
    CGDPPoint *grainStart = nullptr, *grainEnd = nullptr;
    grain->GetEnds(&grainStart, &grainEnd);
    CGAssistantCurve* onGrain = AddPieceLine(m_a, {{{2000, 8000}}, {{8000, 8000}}});
    CGDCtrlPointList ends;
    onGrain->GetLine()->GetNodes(&ends);
    ends.GetHead()->m_pPoint = grainStart;
    m_runner.ExpectDialog<CLocalShrinkDlg>(IDD_LOCAL_SHRINK, [&](CLocalShrinkDlg& dlg) {
        dlg.m_strWarp = "2";
        dlg.OnShrinkChanged(SHRINK_WARP);
        dlg.OnOK();
    });
    ClickOn(m_a, {6000, 8000});
    ASSERT_EQ(m_tool.m_Curves.size(), 1u);
    RightOn(m_a, {6000, 8000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(grainStart->GetPos(base), CPoint(2000, 5000));

    // Without a grain line nothing changes and nothing is pushed.
    Again();
    CGPattern* bare = AddPlacedRectPiece(m_style, {0, -40000}, 8000, 4000, 0);
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CLocalShrinkDlg>(IDD_LOCAL_SHRINK, [&](CLocalShrinkDlg& dlg) {
        dlg.m_strWarp = "2";
        dlg.OnShrinkChanged(SHRINK_WARP);
        dlg.OnOK();
    });
    ClickOn(bare, {4000, 0});
    RightOn(bare, {500, 0});
    EXPECT_TRUE(m_runner.Problems().empty());
    ExpectUntouched(before);
}

TEST_F(ShrinkTool, CurvesChainWithin10mm) {
    for (const auto& [gap, chained] : {std::pair{900, true}, std::pair{1100, false}}) {
        SCOPED_TRACE(gap);
        Again();
        CGAssistantCurve* a = AddPieceLine(m_a, {{{2000, 2000}}, {{8000, 2000}}});
        // The second runs backwards: its far end comes first.
        CGAssistantCurve* b = AddPieceLine(m_a, {{{14000, 2000}}, {{8000 + gap, 2000}}});
        std::vector<CLineRef> run(2);
        run[0].m_pCurve = a;
        run[0].m_pLine = a->GetLine();
        run[1].m_pCurve = b;
        run[1].m_pLine = b->GetLine();
        ChainCurves(&run, m_style->GetBaseSizeIndex(), m_style->GetUnitsPerMM());
        ASSERT_EQ(run.size(), chained ? 2u : 1u);
        if (chained) {
            // Turned to follow on: it now starts at its near end.
            EXPECT_EQ(NodePoints(b->GetLine())[0]->GetPos(m_style->GetBaseSizeIndex()), CPoint(8000 + gap, 2000));
        }
    }
}

// Curves picked in another size chain by their ends in the base size: here
// 9 mm apart in the base size (a chain) and 11 mm in the size they were
// picked in.
TEST_F(ShrinkTool, CurvesPickedInAnotherSizeChainInTheBaseSize) {
    const int base = m_style->GetBaseSizeIndex();
    const int other = base + 1;
    ASSERT_LT(other, m_style->GetSizeCount());
    // Both lie 20 mm lower in the other size, away from their base-size place.
    CGAssistantCurve* a = AddPieceLine(m_a, {{{2000, 2000}, {0, 2000}}, {{8000, 2000}, {0, 2000}}});
    CGAssistantCurve* b = AddPieceLine(m_a, {{{14000, 2000}, {0, 2000}}, {{8900, 2000}, {200, 2000}}});
    ClickOn(m_a, {5000, 4000});
    ASSERT_EQ(m_tool.m_Curves.size(), 1u);
    ASSERT_EQ(m_tool.m_nSelectionSize, other);
    ClickOn(m_a, {12000, 4000});
    ASSERT_EQ(m_tool.m_Curves.size(), 2u);
    const std::vector<BYTE> before = Bytes();
    CGDPPoint* second = nullptr;
    m_runner.ExpectDialog<CLocalShrinkDlg>(IDD_LOCAL_SHRINK, [&](CLocalShrinkDlg& dlg) {
        second = dlg.m_pSecond;
        dlg.OnCancel();
    });
    RightOn(m_a, {12000, 4000});
    EXPECT_TRUE(m_runner.Problems().empty());
    // The run reaches b's far end, b turned to follow on from a.
    EXPECT_EQ(second, NodePoints(b->GetLine()).back());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPos(base), CPoint(14000, 2000));
    EXPECT_EQ(NodePoints(a->GetLine()).front()->GetPos(base), CPoint(2000, 2000));
}

// A chosen border segment stands out one pixel wider than the piece's own lines.
TEST_F(ShrinkTool, ChosenRunsAreOneWiderThanThePiecesLines) {
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    const int own = PieceLinePenWidth(m_a);
    ASSERT_GT(own, 0);
    ClickOn(m_a, {10000, 0});
    ASSERT_EQ(m_tool.m_Segments.size(), 1u);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    const std::vector<int> drawn = PolylinePenWidths(dc);
    const std::size_t wide = std::count(drawn.begin(), drawn.end(), own + 1);
    EXPECT_EQ(wide, 1u) << "the chosen bottom edge";
    m_tool.Cancel();
}

// The border segment under the cursor lights alone, not the closed border
// it belongs to: with nothing chosen, and beside a chosen segment.
TEST_F(ShrinkTool, TheHoveredBorderSegmentLightsAlone) {
    const CPoint bottomLeft = m_a->PatternToScreen(0, 0);
    const CPoint bottomRight = m_a->PatternToScreen(20000, 0);
    const CPoint topRight = m_a->PatternToScreen(20000, 10000);
    ASSERT_EQ(bottomLeft.y, bottomRight.y);
    ASSERT_EQ(bottomRight.x, topRight.x);
    // Every lit line is one straight side; which sides were lit.
    auto litSides = [&] {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        bool bottom = false, right = false;
        for (const std::vector<CPoint>& line : PolylinesInColour(dc, g_MarkColor1)) {
            const bool flat = std::all_of(line.begin(), line.end(), [&](CPoint p) { return std::abs(p.y - bottomLeft.y) <= 1; });
            const bool upright = std::all_of(line.begin(), line.end(), [&](CPoint p) { return std::abs(p.x - bottomRight.x) <= 1; });
            EXPECT_TRUE(flat || upright) << "a lit line beyond one side, " << line.size() << " points";
            bottom = bottom || flat;
            right = right || upright;
        }
        return std::pair{bottom, right};
    };
    m_tool.OnMouseMove(0, m_a->PatternToScreen(10000, 0));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_PIECE_ELEMENT);
    EXPECT_EQ(litSides(), std::pair(true, false));
    ClickOn(m_a, {10000, 0});
    ASSERT_EQ(m_tool.m_Segments.size(), 1u);
    m_tool.OnMouseMove(0, m_a->PatternToScreen(20000, 5000));
    EXPECT_EQ(litSides(), std::pair(true, true));
    m_tool.Cancel();
}

// With nothing chosen, a click on an inner border is ignored: no run, no
// box, and no whole-piece dialog as a click on empty space would open.
TEST_F(ShrinkTool, AClickOnAnInnerBorderDoesNothing) {
    AddInnerBorder(m_a, {{4000, 3000}, {10000, 3000}, {10000, 7000}, {4000, 7000}});
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {7000, 3000});
    EXPECT_TRUE(m_runner.Opened().empty());
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.m_bBoxOpen, 0);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_TRUE(m_tool.m_Segments.empty());
    EXPECT_TRUE(m_tool.m_Curves.empty());
    EXPECT_TRUE(m_tool.m_Pieces.empty());
    ExpectUntouched(before);
    // The outer border beside it still starts a run.
    ClickOn(m_a, {10000, 0});
    EXPECT_EQ(m_tool.m_Segments.size(), 1u);
    m_tool.Cancel();
}

TEST_F(ShrinkTool, ABoxBegunInsideAPieceTakesOnlyItsSegments) {
    // From inside A across its bottom right corner to beyond B's left edge.
    const CPoint from = m_a->PatternToScreen(19000, 1000), to = m_a->PatternToScreen(41000, -1000);
    DragPx(m_tool, from, to);
    ASSERT_EQ(m_tool.m_Segments.size(), 2u);
    for (const CLineRef& line : m_tool.m_Segments) EXPECT_EQ(line.m_pCurve->GetPattern(), m_a);
    EXPECT_EQ(m_tool.m_pSelectionPiece, m_a);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    // A second box adds nothing already listed; the undo step drops the last.
    DragPx(m_tool, from, to);
    EXPECT_EQ(m_tool.m_Segments.size(), 2u);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_Segments.size(), 1u);
    // A box inside the piece that catches nothing picks the piece.
    m_tool.Cancel();
    DragPx(m_tool, m_a->PatternToScreen(5000, 5000), m_a->PatternToScreen(6000, 4000));
    EXPECT_EQ(m_tool.m_Pieces, (std::vector<CGPattern*>{m_a}));
}

}  // namespace
