// The tapered dart tool on the tool harness (a three-size graded piece turned
// 30 degrees, two-node assistant lines): its hover and hand-overs, the picking
// steps with the free apex on the border's normal and the 0.1 mm refusal, the
// constructions from two, three and four picks with the dialog answered, the
// dart on the border handed to the smoothing tool, and every way out leaving
// the style's bytes as they were.
#include "AnswerReporter.h"
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tools/darts/DartBorderOpening.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/TaperedDart.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tapereddart {

class CTestModifyDart : public CTKSTool {
public:
    int OnRButtonDown(UINT, CPoint) override { return ++m_nRights + 10; }
    int m_nRights = 0;
};

// The dialog's answer: texts typed (in mm) into cells, by column and size.
struct CTypedCell {
    int column;  // TDART_W1 ... TDART_D2
    int size;    // -1: every size
    const char* text;
};

class TaperedDartTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_TAPERED_DART] = &m_tool;
        m_draft.m_classTools[kTaperedDartPieceClass] = &m_piecePart;
        m_draft.m_classTools[kModifyDartClass] = &m_adjust;
        m_draft.m_classTools[CTSmoothDartPleat::kClassName] = &m_smooth;
        m_draft.m_pCurrent = &m_tool;
        const CGradedEdgePiece graded = AddGradedEdgePiece(m_style, CPoint(5000, 3000));
        m_piece = graded.m_pPiece;
        m_border = graded.m_pBorder;
        // From the bottom edge inward; the second drawn towards the border.
        m_guide = AddPieceLine(m_piece, {{{10000, 20000}}, {{10000, 12000}, {0, 100}}});
        m_inward = AddPieceLine(m_piece, {{{20000, 12000}, {0, 100}}, {{20000, 20000}}});
        // Two design points inside: an apex and a waist point.
        AddPieceLine(m_piece, {{{26000, 9000}, {0, 100}}, {{27000, 5000}}, {{24000, 14000}}});
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        m_smooth.Reset();
        DraftBytesTest::TearDown();
    }
    CPoint At(CPoint piecePoint) const { return Piece()->PatternToScreen(piecePoint.x, piecePoint.y); }
    // The piece as the style holds it now (a rollback replaces the style).
    CGPattern* Piece() const { return m_style->GetFirstPattern(); }
    CGBorder* Border() const { return Primitives<CGBorder>(Piece()).front(); }
    int Move(CPoint piecePoint) { return m_tool.OnMouseMove(0, At(piecePoint)); }
    int Down(CPoint piecePoint) {
        const CPoint at = At(piecePoint);
        m_tool.OnMouseMove(0, at);
        return m_tool.OnLButtonDown(MK_LBUTTON, at);
    }
    int Up(CPoint piecePoint) {
        const CPoint at = At(piecePoint);
        m_tool.OnMouseMove(MK_LBUTTON, at);
        return m_tool.OnLButtonUp(0, at);
    }
    // A point on a line asks where on it: the place clicked.
    void ExpectPosition() {
        m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](CPointPositionDlg& d) { d.OnOK(); });
    }
    // after: run once OK (or Cancel) was pressed, on the dialog as it is then.
    void Answer(std::vector<CTypedCell> cells, bool ok = true,
                std::function<void(CTaperedDartDlg&)> check = nullptr,
                std::function<void(CTaperedDartDlg&)> after = nullptr) {
        m_runner.ExpectDialog<CTaperedDartDlg>(IDD_TAPERED_DART, [=, this](CTaperedDartDlg& d, CScriptDialogSite&) {
            if (check) check(d);
            CSizeValueGrid* grid = d.GetGrid();
            for (const CTypedCell& c : cells) {
                for (int s = 0; s < 3; ++s) {
                    if (c.size >= 0 && c.size != s) continue;
                    grid->SetCurrentCell(1, c.column + 2, s);
                    grid->SetCellText(1, c.column + 2, s, c.text);
                    d.OnGridTextChanged(grid);
                }
            }
            m_nPreviewSeen += m_piecePart.m_bPreview;
            if (ok) d.OnOK();
            else d.OnCancel();
            if (after) after(d);
        });
    }
    template <class T>
    std::vector<T*> Darts() const {
        return Primitives<T>(Piece());
    }
    // The border's control points of the opening types, on their points.
    int OpeningPointsOn(const CGDPPoint* first, const CGDPPoint* second) const {
        int n = 0;
        for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
            n += (cp->m_pPoint == first && cp->m_nType == CPT_OPENING_FIRST) +
                 (cp->m_pPoint == second && cp->m_nType == CPT_OPENING_SECOND);
        }
        return n;
    }

    CTFastigiateDart m_tool;
    CTFastigiateDart_P m_piecePart;
    CTestModifyDart m_adjust;
    CTSmoothDartPleat m_smooth;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    CGAssistantCurve* m_guide = nullptr;
    CGAssistantCurve* m_inward = nullptr;
    int m_nPreviewSeen = 0;
};

// The hover shows what the tool can start from (a border control point, a
// point on the border, a two-node assistant line, a free point inside) and
// the tapered kinds of dart; a V-dart and a three-node line are not taken.
// The prompt asks for the first point, and for a point of its own once one
// is picked.
TEST_F(TaperedDartTool, HoverTakesWhatTheToolCanStartFrom) {
    auto* vdart = new CGVDart(Piece());
    Piece()->AddPrimitive(vdart);
    struct Case {
        const char* what;
        CPoint at;
        int kind;
    };
    const Case cases[] = {
        {"border control point", {30000, 20000}, PICK_CTRL_POINT},
        {"point on the border", {0, 16000}, PICK_ON_LINE},
        {"two-node assistant line", {10000, 15000}, PICK_PIECE_ELEMENT},
        {"three-node line: a point inside instead", {25500, 11500}, PICK_FREE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Move(c.at), 1);
        const int kind = m_tool.m_PickState.m_Pick.m_nKind;
        EXPECT_TRUE(kind == c.kind || (c.kind == PICK_ON_LINE && kind == PICK_ON_LINE_RATIO)) << kind;
        EXPECT_EQ(m_draft.m_nCursor, kTaperedDartCursor);
        EXPECT_EQ(m_draft.m_prompts.back(), kPromptTaperedDart);
    }
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pHost, nullptr);
    // The first point engages the piece variant; the prompt changes.
    ExpectPosition();
    EXPECT_EQ(Down({0, 16000}), 1);
    EXPECT_EQ(m_tool.Delegate(), &m_piecePart);
    EXPECT_EQ(m_piecePart.m_nStep, 1);
    Move({5000, 16000});
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptTaperedDartNext);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_piecePart.m_nStep, 0);
}

// A right click on a tapered, diamond or inner tapered dart goes to the dart
// adjust tool; not on a V-dart. Without the adjust tool the prompt says it
// is not available yet.
TEST_F(TaperedDartTool, RightClickHandsTaperedKindsToTheAdjustTool) {
    Answer({{TDART_W1, -1, "20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "30"}});
    Down({15000, 8000});
    Down({15000, 16000});
    ASSERT_EQ(Darts<CGDiamondDart>().size(), 1u);
    EXPECT_EQ(m_draft.m_pCurrent, &m_tool) << "a dart inside leaves the tool current";
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    // On a leg from the waist to the apex.
    m_tool.OnMouseMove(0, At({15250, 13500}));
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, At({15250, 13500})), 11);
    EXPECT_EQ(m_tool.Delegate(), &m_adjust);
    EXPECT_EQ(m_adjust.GetOwner(), &m_tool);
    m_tool.Reset();
    m_draft.m_classTools.erase(kModifyDartClass);
    m_draft.m_prompts.clear();
    m_tool.OnRButtonDown(MK_RBUTTON, At({15250, 13500}));
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
    // A V-dart is cleared from the pick: no hand-over, the panel as usual.
    m_draft.m_classTools[kModifyDartClass] = &m_adjust;
    auto* vdart = new CGVDart(Piece());
    Piece()->AddPrimitive(vdart);
    CGDPPoint* a = new CGDPPoint(Piece(), 0, 0);
    CGDPPoint* b = new CGDPPoint(Piece(), 0, 0);
    CGDPPoint* tip = new CGDPPoint(Piece(), 0, 0);
    a->SetPos(-1, 30000, 14000);
    b->SetPos(-1, 30000, 18000);
    tip->SetPos(-1, 22000, 16000);
    for (CGDPPoint* p : {a, b, tip}) Piece()->AddCtrlPoint(p);
    vdart->SetParams(CVDartParams{Border(), a, b, tip, nullptr, 0});
    Piece()->AddToSize(-1, vdart);
    for (int s = 0; s < 3; ++s) vdart->Rebuild(s);
    m_tool.OnMouseMove(0, At({26000, 15000}));
    EXPECT_NE(m_tool.m_PickState.m_Pick.m_pHost, vdart);
    m_tool.OnRButtonDown(MK_RBUTTON, At({26000, 15000}));
    EXPECT_EQ(m_adjust.m_nRights, 1);
    EXPECT_EQ(m_tool.Delegate(), nullptr);
}

// A free second point follows the border's normal at the first point:
// inside an edge, and at the border polyline's first point (where the normal
// comes from the points before its end and after its start). A polyline of
// three points or fewer leaves it where it is.
TEST_F(TaperedDartTool, AFreeApexFollowsTheBorderNormal) {
    struct Case {
        const char* what;
        CPoint first, hover;
        bool shortPolyline;
    };
    const Case cases[] = {
        {"inside the left edge", {0, 9000}, {8000, 9300}, false},
        {"at the polyline's first point", {0, 0}, {5000, 5000}, false},
        {"on a polyline of three points", {0, 9000}, {8000, 9300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.first.y != 0) ExpectPosition();
        ASSERT_EQ(Down(c.first), 1);
        if (c.shortPolyline) m_piecePart.m_BorderPolyline = CPointList{CPoint(0, 20000), CPoint(0, 0), CPoint(0, 20000)};
        const CPointList polyline = m_piecePart.m_BorderPolyline;
        Move(c.hover);
        const CPickInfo& pick = m_piecePart.m_PickState.m_Pick;
        ASSERT_EQ(pick.m_nKind, PICK_FREE);
        const CPoint p = m_piecePart.GetPickPosition(m_piecePart.m_Picks.front(), m_piecePart.m_nSize);
        const CPoint raw = Piece()->ScreenToPattern(At(c.hover).x, At(c.hover).y);
        if (c.shortPolyline) {
            EXPECT_LE(PointDistance(pick.m_pt, raw), 2);
        } else {
            // On the normal: perpendicular to the chord through the points 0.1 mm either side.
            CPoint before, after;
            ASSERT_EQ(BorderNormalAt(100, polyline, p, 10.0, &before, &after), 1);
            const double dx = after.x - before.x, dy = after.y - before.y;
            const double cross = (pick.m_pt.x - p.x) * dy - (pick.m_pt.y - p.y) * dx;
            EXPECT_NEAR(cross / std::hypot(dx, dy), 0.0, 2.0);
            EXPECT_GT(PointDistance(pick.m_pt, raw), 100);
        }
        m_tool.Cancel();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
    }
}

// Pressing on a point and releasing on another at least 0.1 mm away takes
// both; releasing on the same point takes nothing. Two border control points
// lead to the opening's apex step; a control point and another kind to the
// waist step. A point within 0.1 mm of an earlier one is refused.
TEST_F(TaperedDartTool, PressReleaseAndTheStepsThePicksLeadTo) {
    struct Case {
        const char* what;
        CPoint press, release;
        int step;
    };
    const Case cases[] = {
        {"released on the same point", {30000, 20000}, {30000, 20000}, 1},
        {"dragged to a design point", {30000, 20000}, {26000, 9000}, 2},
        {"dragged to a border control point", {22000, 1500}, {30000, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Down(c.press), 1);
        Up(c.release);
        EXPECT_EQ(m_piecePart.m_nStep, c.step);
        EXPECT_EQ(m_piecePart.m_Picks.size(), c.step == 1 ? 1u : 2u);
        m_tool.Cancel();
    }
    // The 0.1 mm refusal: the same point clicked again is not taken.
    ASSERT_EQ(Down({30000, 20000}), 1);
    EXPECT_EQ(Down({30000, 20000}), 0);
    EXPECT_EQ(m_piecePart.m_nStep, 1);
    EXPECT_EQ(m_piecePart.m_Picks.size(), 1u);
}

// Two picks on the left edge with the apex clicked beside it, values typed
// (a negative W1 acting as its size): a tapered dart on the border in every
// size, its opening W1 wide across P with the waist D1 along the normal, the
// border's control points of the opening on its ends, legs, the marks at the
// opening's middle and the waist, and the smoothing tool current with the
// dispatcher as its owner. One undo entry, holding the bytes of before.
TEST_F(TaperedDartTool, TwoPicksMakeADartOnTheBorder) {
    const std::vector<BYTE> before = Bytes();
    ExpectPosition();
    ASSERT_EQ(Down({0, 9000}), 1);
    Answer({{TDART_W1, -1, "-20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "40"}}, true, [this](CTaperedDartDlg& d) {
        EXPECT_EQ(d.m_bInUse, (std::array<int, TDART_COLUMNS>{1, 1, 1, 1}));
        EXPECT_EQ(d.m_bOverlapEnabled, 1);
        // D2 measured from P to the snapped apex, in every size.
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(m_piecePart.m_D2[static_cast<std::size_t>(s)], 8000, 3) << s;
    });
    const int graphics = m_draft.m_nToolGraphics;
    EXPECT_EQ(Down({8000, 9300}), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_nPreviewSeen, 1);
    EXPECT_GT(m_draft.m_nToolGraphics, graphics + 2) << "each typed cell repaints the outline";
    const std::vector<CGTaperedDart*> darts = Darts<CGTaperedDart>();
    ASSERT_EQ(darts.size(), 1u);
    CTaperedDartParams d;
    darts.front()->GetParams(&d);
    EXPECT_EQ(d.border, Border());
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        EXPECT_TRUE(Piece()->IsInSize(s, darts.front()));
        const CPoint o1 = d.mouthStart->GetPos(s), o2 = d.mouthEnd->GetPos(s), a = d.tipPoint->GetPos(s);
        EXPECT_NEAR(PointDistance(o1, o2), 2000, 2);
        EXPECT_EQ(o1.x, 0);
        EXPECT_EQ(o2.x, 0);
        // P is where the click fell on the edge (within a pixel of 90 mm up).
        const int py = (o1.y + o2.y) / 2;
        EXPECT_NEAR(py, 9000, 10);
        EXPECT_NEAR(a.x, 8000, 3);
        EXPECT_NEAR(a.y, py, 2);
        // Border order runs up the left edge: the opening starts at the lower end.
        EXPECT_GT(o1.y, o2.y);
        const CPoint k1 = d.waistPoint->GetPos(s);
        EXPECT_NEAR(k1.x, 4000, 3);
        EXPECT_NEAR(std::abs(k1.y - py), 500, 2);
    }
    EXPECT_EQ(OpeningPointsOn(d.mouthStart, d.mouthEnd), 2);
    EXPECT_NE(d.upperLine, nullptr);
    EXPECT_NE(d.lowerLine, nullptr);
    EXPECT_EQ(Primitives<CGPointMark>(Piece()).size(), 2u);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
    EXPECT_EQ(m_tool.Delegate(), &m_smooth);
    EXPECT_EQ(m_smooth.GetOwner(), &m_tool);
    // The dart's entry first; the smoothing tool's own follows it.
    ASSERT_GE(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
    CheckModelInEverySize();
}

// A dart on the curved top edge: the control points that refit the edge
// beside the opening are new points like the tool's others, in the colour of
// new lines and points.
TEST_F(TaperedDartTool, TheRefittedEdgesNewPointsTakeTheColourOfNewPoints) {
    g_LineColor = 0x123456;
    std::vector<CGPCtrlPoint*> old;
    for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) old.push_back(Border()->GetNextCtrlPoint(pos));
    ASSERT_EQ(Down({15000, 2000}), 1);
    Answer({{TDART_W1, -1, "-20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "40"}});
    EXPECT_EQ(Down({15000, 10000}), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGTaperedDart*> darts = Darts<CGTaperedDart>();
    ASSERT_EQ(darts.size(), 1u);
    CTaperedDartParams d;
    darts.front()->GetParams(&d);
    int fresh = 0;
    for (POSITION pos = Border()->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = Border()->GetNextCtrlPoint(pos);
        if (std::find(old.begin(), old.end(), cp) != old.end() || cp->m_pPoint == d.mouthStart ||
            cp->m_pPoint == d.mouthEnd)
            continue;
        ++fresh;
        EXPECT_EQ(cp->m_pPoint->GetColor(), g_LineColor);
    }
    EXPECT_GT(fresh, 0);
    CheckModelInEverySize();
}

// Inside the piece the base size's W1 chooses the kind: an inner tapered
// dart without an opening, a diamond dart with one; the dispatcher stays
// current. A size whose D2 is 0 collapses the inner dart to the middle of
// its first point and apex, 25 mm from the first point (the free apex lies
// 50 mm out there).
TEST_F(TaperedDartTool, InsideThePieceTheBaseOpeningChoosesTheKind) {
    struct Case {
        const char* what;
        std::vector<CTypedCell> cells;
        int subKind;
    };
    const Case cases[] = {
        {"no opening", {{TDART_W2, -1, "10"}, {TDART_D1, -1, "30"}, {TDART_D2, 2, "0"}}, DART_INNER_TAPERED},
        {"an opening", {{TDART_W1, 1, "20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "30"}}, DART_DIAMOND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        m_bytes.m_entries.clear();
        Answer(c.cells, true, [](CTaperedDartDlg& d) { EXPECT_EQ(d.m_bOverlapEnabled, 0); });
        ASSERT_EQ(Down({15000, 8000}), 1);
        ASSERT_EQ(Down({15000, 16000}), 1);
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_draft.m_pCurrent, &m_tool);
        EXPECT_EQ(m_tool.Delegate(), nullptr);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(m_bytes.m_entries.back() == before);
        if (c.subKind == DART_INNER_TAPERED) {
            const std::vector<CGInnerTaperedDart*> darts = Darts<CGInnerTaperedDart>();
            ASSERT_EQ(darts.size(), 1u);
            CInnerTaperedDartParams d;
            darts.front()->GetParams(&d);
            for (int s = 0; s < 2; ++s) EXPECT_NEAR(PointDistance(d.firstTip->GetPos(s), d.secondTip->GetPos(s)), 8000, 3);
            // Size 2: no length; the dart meets 25 mm from where it started.
            EXPECT_EQ(d.firstTip->GetPos(2), d.secondTip->GetPos(2));
            EXPECT_NEAR(PointDistance(d.firstTip->GetPos(2), CPoint(15000, 8000)), 2500, 3);
        } else {
            const std::vector<CGDiamondDart*> darts = Darts<CGDiamondDart>();
            ASSERT_EQ(darts.size(), 1u);
            CDiamondDartParams d;
            darts.front()->GetParams(&d);
            EXPECT_NEAR(PointDistance(d.mouthStart->GetPos(1), d.mouthEnd->GetPos(1)), 2000, 2);
            // W1 0 in the other sizes: the dart has no extent there.
            EXPECT_EQ(d.mouthStart->GetPos(0), d.tipPoint->GetPos(0));
        }
        // Undo takes the dart away again.
        m_tool.RollBack();
        EXPECT_TRUE(Bytes() == before);
    }
}

// While the dialog is open the tool draws its outline of the dart; from two
// picks the step's line from the first pick stays drawn beside it, from three
// (a guide line and its waist point) the outline is all.
TEST_F(TaperedDartTool, TheDialogsOutlineKeepsTheLineOfTwoPicks) {
    std::vector<std::vector<CPoint>> drawn;
    // The dialog with widths and depth typed (so the outline has a shape), drawn, cancelled.
    auto answer = [&](std::vector<CTypedCell> cells) {
        m_runner.ExpectDialog<CTaperedDartDlg>(IDD_TAPERED_DART, [&, cells](CTaperedDartDlg& d, CScriptDialogSite&) {
            CSizeValueGrid* grid = d.GetGrid();
            for (const CTypedCell& c : cells)
                for (int s = 0; s < 3; ++s) {
                    grid->SetCurrentCell(1, c.column + 2, s);
                    grid->SetCellText(1, c.column + 2, s, c.text);
                    d.OnGridTextChanged(grid);
                }
            CRecordingDC dc;
            m_tool.Draw(&dc);
            drawn = PolylinesInColour(dc, g_MarkColor1);
            d.OnCancel();
        });
    };
    answer({{TDART_W1, -1, "20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "30"}});
    ASSERT_EQ(Down({15000, 8000}), 1);
    ASSERT_EQ(Down({15000, 16000}), 1);
    ASSERT_EQ(drawn.size(), 2u) << "the outline and the line from the first pick";
    EXPECT_GT(drawn[0].size(), 3u);
    EXPECT_EQ(drawn[1].front(), At({15000, 8000}));
    m_tool.Reset();

    drawn.clear();
    ASSERT_EQ(Down({20000, 14500}), 1);
    answer({{TDART_W1, -1, "20"}, {TDART_W2, -1, "10"}});
    ASSERT_EQ(Down({20000, 15000}), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(drawn.size(), 1u) << "the outline only";
}

// An assistant line drawn towards the border: its picks start at its border
// end and the line is left as drawn; three picks with the waist point on the
// axis fix D1 and D2 (W2 open at 0). The dart's legs replace the line.
TEST_F(TaperedDartTool, AGuideLineStartsAtItsBorderEnd) {
    const std::vector<CGDPPoint*> nodes = NodePoints(m_inward->GetLine());
    ASSERT_EQ(Down({20000, 14500}), 1);
    EXPECT_EQ(m_piecePart.m_nStep, 2);
    ASSERT_EQ(m_piecePart.m_Picks.size(), 2u);
    EXPECT_EQ(m_piecePart.m_Picks[0].m_pPoint, nodes[1]);
    EXPECT_EQ(m_piecePart.m_Picks[1].m_pPoint, nodes[0]);
    EXPECT_EQ(NodePoints(m_inward->GetLine()), nodes) << "not reversed";
    EXPECT_EQ(m_piecePart.m_pBorder, m_border);
    Answer({{TDART_W1, -1, "20"}, {TDART_W2, -1, "10"}}, true, [](CTaperedDartDlg& d) {
        EXPECT_EQ(d.m_bInUse, (std::array<int, TDART_COLUMNS>{1, 1, 0, 0}));
    });
    // The waist point on the line, 50 mm up from the border end.
    ASSERT_EQ(Down({20000, 15000}), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGTaperedDart*> darts = Darts<CGTaperedDart>();
    ASSERT_EQ(darts.size(), 1u);
    CTaperedDartParams d;
    darts.front()->GetParams(&d);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(d.tipPoint->GetPos(s), CPoint(20000, 12000 + 100 * (s - 1)));
        EXPECT_NEAR(PointDistance(d.mouthStart->GetPos(s), d.mouthEnd->GetPos(s)), 2000, 2);
    }
    EXPECT_EQ(Primitives<CGAssistantCurve>(Piece()).size(), 2u) << "the picked line is gone";
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
}

// Two border control points, an apex and a waist point: the dialog shows the
// measured values, every column locked; the apex moves onto the perpendicular
// through the opening's middle in every size and the control points become
// the opening's.
TEST_F(TaperedDartTool, FourPointsMoveTheApexOntoTheOpeningsPerpendicular) {
    const std::vector<BYTE> before = Bytes();
    ASSERT_EQ(Down({22000, 1500}), 1);
    ASSERT_EQ(Down({30000, 0}), 1);
    EXPECT_EQ(m_piecePart.m_nStep, 3);
    ASSERT_EQ(Down({26000, 9000}), 1);
    EXPECT_EQ(m_piecePart.m_nStep, 4);
    Answer({}, true, [](CTaperedDartDlg& d) {
        EXPECT_EQ(d.m_bInUse, (std::array<int, TDART_COLUMNS>{0, 0, 0, 0}));
    });
    EXPECT_TRUE(m_bytes.m_entries.empty()) << "nothing changed before OK";
    ASSERT_EQ(Down({27000, 5000}), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGTaperedDart*> darts = Darts<CGTaperedDart>();
    ASSERT_EQ(darts.size(), 1u);
    CTaperedDartParams d;
    darts.front()->GetParams(&d);
    EXPECT_EQ(OpeningPointsOn(d.mouthStart, d.mouthEnd), 2);
    EXPECT_EQ(d.mouthStart->GetPos(1), CPoint(22000, 1500));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const CPoint p1 = d.mouthStart->GetPos(s), p2 = d.mouthEnd->GetPos(s), a = d.tipPoint->GetPos(s);
        CPoint m;
        Midpoint(p1.x, p1.y, p2.x, p2.y, m);
        const double dot = double(a.x - m.x) * (p2.x - p1.x) + double(a.y - m.y) * (p2.y - p1.y);
        EXPECT_NEAR(dot / PointDistance(p1, p2), 0.0, 2.0);
        // The waist point lies as far off the axis as the picked one.
        EXPECT_GT(PointDistance(d.waistPoint->GetPos(s), a), 0);
    }
    ASSERT_GE(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
}

// An opening across a control point of the border: the points inside give
// way to the opening's two (the border deletes what it no longer holds), the
// others stay in border order, the border starting where it leaves the dart.
TEST_F(TaperedDartTool, AnOpeningDropsTheControlPointsInsideIt) {
    const CPointList closed = ClosedBorderPolyline(m_border, 1);
    auto pointAt = [&](double along) {
        CPoint at;
        PointAtDistanceFromPos(closed, closed.GetHeadPosition(), along, at);
        auto* p = new CGDPPoint(m_piece, 0, 0);
        p->SetPos(-1, at.x, at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    };
    CGDPPoint* into = pointAt(5000);
    CGDPPoint* out = pointAt(11000);
    ASSERT_EQ(OpenBorderBetween(m_border, 1, into, 5000, out, 11000, 100, 0), 1);
    std::vector<CPoint> at;
    std::vector<int> types;
    for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = m_border->GetNextCtrlPoint(pos);
        at.push_back(cp->m_pPoint->GetPos(1));
        types.push_back(cp->m_nType);
    }
    ASSERT_EQ(at.size(), 8u);
    EXPECT_EQ(std::count(at.begin(), at.end(), CPoint(8000, 1500)), 0) << "inside the opening";
    EXPECT_EQ(at.front(), out->GetPos(1));
    EXPECT_EQ(types.front(), CPT_OPENING_SECOND);
    EXPECT_EQ(at.back(), into->GetPos(1));
    EXPECT_EQ(types.back(), CPT_OPENING_FIRST);
    EXPECT_EQ(at[1], CPoint(15000, 2000));
    EXPECT_EQ(at[6], CPoint(0, 0));
}

// Esc at every step and Cancel in the dialog leave the style's bytes and the
// document's undo and redo lists as they were (no entry pushed, none taken
// back); so does Cancel once OK with no length in any size said why it keeps
// the dialog open.
TEST_F(TaperedDartTool, EveryWayOutLeavesTheStyle) {
    struct Case {
        const char* what;
        std::vector<CPoint> clicks;
        int dialog;  // 0 none, 1 Cancel, 2 OK with every D2 0, then Cancel
    };
    const Case cases[] = {
        {"Esc after the first point", {{0, 9000}}, 0},
        {"Cancel after two picks", {{0, 9000}, {8000, 9300}}, 1},
        {"no length in any size", {{0, 9000}, {8000, 9300}}, 2},
        {"Esc after a guide line", {{20000, 14500}}, 0},
        {"Cancel after a guide line's waist", {{20000, 14500}, {20000, 15000}}, 1},
        {"Esc after the opening", {{22000, 1500}, {30000, 0}}, 0},
        {"Esc after the opening's apex", {{22000, 1500}, {30000, 0}, {26000, 9000}}, 0},
        {"Cancel after four points", {{22000, 1500}, {30000, 0}, {26000, 9000}, {27000, 5000}}, 1},
    };
    // An earlier action's entry: a stray rollback would take it back.
    ASSERT_EQ(m_bytes.SaveUndo(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const int pushes = m_bytes.m_nPushes, redoDrops = m_bytes.m_nRedoDrops, rollBacks = m_bytes.m_nRollBacks;
        if (c.clicks.front() == CPoint(0, 9000)) ExpectPosition();
        if (c.dialog == 1) Answer({}, false);
        CAnswerReporter said(IDOK);
        bool keptOpen = false;
        if (c.dialog == 2)
            Answer({{TDART_D2, -1, "0"}}, true, nullptr, [&](CTaperedDartDlg& d) {
                keptOpen = !d.IsEnded();
                d.OnCancel();
            });
        std::vector<CPoint> screen;
        for (CPoint p : c.clicks) screen.push_back(At(p));
        for (CPoint p : screen) {
            m_tool.OnMouseMove(0, p);
            m_tool.OnLButtonDown(MK_LBUTTON, p);
        }
        m_tool.Cancel();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_TRUE(Bytes() == before);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        // The document's redo list changes only by a push (which empties it),
        // a dropped redo entry or an undo: none of them ran.
        EXPECT_EQ(m_bytes.m_nPushes, pushes);
        EXPECT_EQ(m_bytes.m_nRedoDrops, redoDrops);
        EXPECT_EQ(m_bytes.m_nRollBacks, rollBacks);
        EXPECT_EQ(m_tool.Delegate(), nullptr);
        EXPECT_EQ(m_piecePart.m_nStep, 0);
        EXPECT_EQ(keptOpen, c.dialog == 2);
        EXPECT_EQ(said.m_nAsked, c.dialog == 2 ? 1 : 0);
    }
}


// A dart opened in the border gives it a new shape: the border's seam-line
// copy goes (it would run straight over the opening), and the piece is named
// to the program, which tells the user.
TEST_F(TaperedDartTool, ADartOnTheBorderDropsTheSeamLineCopyAndSaysSo) {
    Piece()->m_strName = "Front";
    SeamLineCopy(Piece(), 1000);
    const CSeamLineDropWatch watch;
    ExpectPosition();
    ASSERT_EQ(Down({0, 9000}), 1);
    Answer({{TDART_W1, -1, "-20"}, {TDART_W2, -1, "10"}, {TDART_D1, -1, "40"}});
    EXPECT_EQ(Down({8000, 9300}), 1);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Darts<CGTaperedDart>().size(), 1u);
    EXPECT_EQ(Border()->GetSeamLinePartner(), nullptr);
    EXPECT_TRUE(Primitives<CGSeamLine>(Piece()).empty());
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Front");
}

}  // namespace tapereddart
