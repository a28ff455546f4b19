// The notch position dialog and the notch attributes dialog without windows,
// on the detail harness's graded piece: what each edit writes into the
// notches in every size, the conversions between placements keeping the
// notches where they are, OK's clean-up, and the modal run for several
// notches taken back with one undo.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "model/CurrentUnits.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/details/RatioNotchDlg.h"
#include "tools/details/Notch.h"
#include "widgets/grid/SizeValueGrid.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

class CNotchOwnerLog : public CNotchPositionOwner {
public:
    void PushNotchUndo() override {
        ++m_nPushes;
        if (m_pWatched) m_pushedTypes.push_back(m_pWatched->GetNotchAttributes().type);
    }
    void AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>& notches, int grade) override {
        m_made = notches;
        m_nGrade = grade;
    }
    void AskForReferencePoint() override { ++m_nAsks; }
    void RestartTool() override { ++m_nRestarts; }
    void RepaintView() override {}
    int m_nPushes = 0, m_nAsks = 0, m_nRestarts = 0, m_nGrade = -1;
    std::vector<CGNotchBase*> m_made;
    // The type of this notch at each push: the entry must hold the old one.
    const CGNotchBase* m_pWatched = nullptr;
    std::vector<int> m_pushedTypes;
};

CNotchPlacement NotchPlacementOf(const CGNotchBase* notch) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    return p;
}

class NotchPositionDlgTest : public DetailTest {
protected:
    CGNotch* AddNotch() {
        auto* notch = new CGNotch(m_pPiece);
        m_pPiece->AddPrimitive(notch);
        m_pPiece->AddToSize(-1, notch);
        return notch;
    }
    // A notch on the border at the distances (per size) from a control point.
    CGNotch* ByDistance(int reference, std::vector<int> distances) {
        CGNotch* notch = AddNotch();
        notch->SetByDistance(m_edge.m_pBorder, Corner(reference), distances, 1, 0, 0);
        return notch;
    }
    CGNotch* ByRatio(int front, int back, std::vector<double> ratios) {
        CGNotch* notch = AddNotch();
        notch->SetByPosition(m_edge.m_pBorder, Corner(front), Corner(back), ratios, 1, 0, 0);
        return notch;
    }
    void Open(CNotchPositionDlg& dlg, std::vector<CGNotchBase*> notches, int apply = 0) {
        dlg.m_pOwner = &m_owner;
        dlg.m_bApplyMode = apply;
        dlg.m_Notches = std::move(notches);
        dlg.AttachSite(&m_site);
        dlg.OnInitDialog();
    }
    // The grid's text of a size (one size group: row 1, line = size).
    static std::string Cell(CNotchPositionDlg& dlg, int size) { return dlg.GetGrid()->GetCellText(1, 2, size); }
    static void Type(CNotchPositionDlg& dlg, int size, const std::string& text) {
        dlg.GetGrid()->SetCurrentCell(1, 2, size);
        dlg.GetGrid()->SetCellText(1, 2, size, text);
        dlg.OnGridTextChanged(dlg.GetGrid());
    }
    static std::vector<CPoint> Positions(const CGNotchBase* notch) {
        std::vector<CPoint> out;
        for (int s = 0; s < 3; ++s) out.push_back(notch->LocateOnCurve(s));
        return out;
    }
    static void ExpectNear(const std::vector<CPoint>& a, const std::vector<CPoint>& b, int tol) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, tol) << "size " << i;
            EXPECT_NEAR(a[i].y, b[i].y, tol) << "size " << i;
        }
    }

    CNotchOwnerLog m_owner;
    CScriptDialogSite m_site;
};

}  // namespace

// A notch 3 mm before its reference opens measured from the back point with 3
// in every size; one size group hides "all groups"; a typed distance keeps
// each notch's own side and takes one undo entry for the whole run.
TEST_F(NotchPositionDlgTest, DistanceOpensOnItsSideAndWritesEveryNotchWithItsSign) {
    CGNotch* before = ByDistance(5, {-300, -300, -300});
    CGNotch* after = ByDistance(5, {400, 500, 600});
    CNotchPositionDlg dlg;
    Open(dlg, {before, after});
    EXPECT_EQ(dlg.m_nPositioning, NPOS_FROM_BACK);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Cell(dlg, s), LengthToTextCurrent(300));
    EXPECT_FALSE(m_site.Control(IDC_NPOS_ALL_GROUPS).visible);
    EXPECT_EQ(dlg.OkTextId(), IDS_NPOS_OK);
    EXPECT_FALSE(m_site.Control(IDC_NPOS_RATIO).enabled);

    Type(dlg, 2, "12");
    Type(dlg, 0, "7");
    EXPECT_EQ(NotchPlacementOf(before).distances, (std::vector<int>{-700, -300, -1200}));
    EXPECT_EQ(NotchPlacementOf(after).distances, (std::vector<int>{700, 300, 1200}));
    EXPECT_EQ(m_owner.m_nPushes, 1);
}

// With grade steps the base line is locked and grey; a step typed for the
// largest size rebuilds that size from the base, which keeps its value.
TEST_F(NotchPositionDlgTest, GradeStepsRebuildValuesFromTheBase) {
    CGNotch* notch = ByDistance(4, {1000, 1200, 1400});
    CNotchPositionDlg dlg;
    Open(dlg, {notch});
    dlg.m_bGradeSteps = 1;
    dlg.OnGradeSteps();
    EXPECT_EQ(Cell(dlg, 1), LengthToTextCurrent(0));
    EXPECT_EQ(Cell(dlg, 2), LengthToTextCurrent(200));
    EXPECT_FALSE(dlg.GetGrid()->GetBaseLineEditable());
    Type(dlg, 2, "5");
    EXPECT_EQ(NotchPlacementOf(notch).distances, (std::vector<int>{1000, 1200, 1700}));
}

// Typing a ratio while the current reference is the back point stores it
// negative in that size of every notch by ratio; 0 keeps its side as minus
// the smallest normal double. "From the other point" turns 0.3 into -0.7 and
// back without moving the notch.
TEST_F(NotchPositionDlgTest, RatioCellsAndTheOtherReference) {
    CGNotch* first = ByRatio(4, 5, {-0.5, -0.5, -0.5});
    CGNotch* second = ByRatio(4, 5, {-0.4, -0.4, -0.4});
    CNotchPositionDlg dlg;
    Open(dlg, {first, second});
    EXPECT_EQ(dlg.m_nPositioning, NPOS_RATIO);
    EXPECT_EQ(dlg.m_pCurrent, dlg.m_pBack);
    EXPECT_EQ(Cell(dlg, 0), "0.5");
    Type(dlg, 0, "0.25");
    Type(dlg, 2, "0");
    for (CGNotch* notch : {first, second}) {
        const CNotchPlacement p = NotchPlacementOf(notch);
        EXPECT_DOUBLE_EQ(p.ratios[0], -0.25);
        EXPECT_EQ(p.ratios[2], -DBL_MIN);
    }
    EXPECT_DOUBLE_EQ(NotchPlacementOf(second).ratios[1], -0.4);
    EXPECT_EQ(m_owner.m_nPushes, 0);

    CGNotch* third = ByRatio(4, 5, {0.3, -0.7, 0.3});
    CNotchPositionDlg other;
    Open(other, {third});
    const std::vector<CPoint> at = Positions(third);
    other.OnOtherReference();
    std::vector<double> turned = NotchPlacementOf(third).ratios;
    EXPECT_NEAR(turned[0], -0.7, 1e-12);
    EXPECT_NEAR(turned[1], 0.3, 1e-12);
    ExpectNear(Positions(third), at, 2);
    EXPECT_EQ(m_owner.m_nPushes, 1);
}

// Switching between distance and ratio positioning keeps the notch where it
// is in every size; a notch on a candidate point gets it as its reference at
// distance 0.
TEST_F(NotchPositionDlgTest, ConversionsKeepTheNotchInPlace) {
    CGNotch* notch = ByDistance(5, {-5000, -5200, -5400});
    const std::vector<CPoint> at = Positions(notch);
    CNotchPositionDlg dlg;
    Open(dlg, {notch});
    dlg.m_bByGradePoints = 1;
    dlg.m_nPositioning = NPOS_RATIO;
    dlg.OnPositioning();
    CNotchPlacement p = NotchPlacementOf(notch);
    ASSERT_EQ(p.mode, NOTCH_BY_RATIO);
    EXPECT_EQ(p.pointA, Corner(4));
    EXPECT_EQ(p.pointB, Corner(5));
    EXPECT_NEAR(p.ratios[0], -0.25, 1e-6);
    EXPECT_NEAR(p.ratios[1], -0.26, 1e-6);
    ExpectNear(Positions(notch), at, 3);

    dlg.m_nPositioning = NPOS_FROM_FRONT;
    dlg.OnPositioning();
    p = NotchPlacementOf(notch);
    ASSERT_EQ(p.mode, NOTCH_BY_DISTANCE);
    EXPECT_EQ(p.pointA, Corner(4));
    EXPECT_NEAR(p.distances[1], 14800, 2);
    ExpectNear(Positions(notch), at, 3);
    EXPECT_EQ(m_owner.m_nPushes, 1);

    CGNotch* onCorner = ByDistance(4, {20000, 20000, 20000});
    CNotchPositionDlg second;
    Open(second, {onCorner});
    second.m_bByGradePoints = 1;
    second.m_nPositioning = NPOS_FROM_BACK;
    second.OnPositioning();
    p = NotchPlacementOf(onCorner);
    EXPECT_EQ(p.pointA, Corner(5));
    EXPECT_EQ(p.distances, std::vector<int>(3, 0));
}

// A new reference point rewrites the distances from it in every size; the
// current point picked again changes nothing.
TEST_F(NotchPositionDlgTest, ChangeReference) {
    CGNotch* notch = ByDistance(4, {5000, 5000, 5000});
    const std::vector<CPoint> at = Positions(notch);
    CNotchPositionDlg dlg;
    Open(dlg, {notch});
    dlg.OnChangeReference();
    EXPECT_EQ(m_owner.m_nAsks, 1);
    const std::vector<BYTE> before = Bytes();
    dlg.ChangeReference(notch, Corner(4), Corner(4));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_owner.m_nPushes, 0);

    dlg.ChangeReference(notch, Corner(4), Corner(5));
    const CNotchPlacement p = NotchPlacementOf(notch);
    EXPECT_EQ(p.pointA, Corner(5));
    for (int d : p.distances) EXPECT_NEAR(d, -15000, 2);
    EXPECT_EQ(dlg.m_nPositioning, NPOS_FROM_BACK);
    ExpectNear(Positions(notch), at, 3);
    EXPECT_EQ(m_owner.m_nPushes, 1);
}

// OK puts distances of at most 5 units on the reference and hands the notches
// over for control points; with one notch in apply mode it stays open and
// reads the notch again, and Close restarts the tool.
TEST_F(NotchPositionDlgTest, OkZeroesTinyDistancesAndApplyKeepsOpen) {
    CGNotch* notch = ByDistance(4, {5, -4, 6});
    CNotchPositionDlg dlg;
    Open(dlg, {notch}, 1);
    EXPECT_EQ(dlg.OkTextId(), IDS_NPOS_APPLY);
    dlg.m_bMakeCtrlPoints = 1;
    dlg.OnOK();
    EXPECT_EQ(NotchPlacementOf(notch).distances, (std::vector<int>{0, 0, 6}));
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(Cell(dlg, 0), LengthToTextCurrent(0));
    EXPECT_EQ(m_owner.m_made, std::vector<CGNotchBase*>{notch});
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(m_owner.m_nRestarts, 1);
    g_NotchDlgValue = 0;
}

// The multiple-notch switch gives every notch at least two notches at the
// typed spacing; off again, one.
TEST_F(NotchPositionDlgTest, MultipleNotches) {
    CGNotch* notch = ByDistance(4, {5000, 5000, 5000});
    CNotchPositionDlg dlg;
    Open(dlg, {notch});
    dlg.m_bMultiple = 1;
    dlg.m_strSpacing = "10";
    dlg.OnMultiple();
    CNotchPlacement p = NotchPlacementOf(notch);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.spacing, 1000);
    EXPECT_EQ(m_owner.m_nPushes, 1);
    dlg.m_nCount = 3;
    dlg.OnCountChanged();
    EXPECT_EQ(NotchPlacementOf(notch).count, 3);
    dlg.m_bMultiple = 0;
    dlg.OnMultiple();
    EXPECT_EQ(NotchPlacementOf(notch).count, 1);
    g_NotchOption = 1;
}

// Lengths along the curve: forward and backward from a control point, and the
// ratio from either end, in every size of the graded bottom edge.
TEST_F(NotchPositionDlgTest, LengthsAndRatiosAlongTheCurve) {
    CGPCurve* border = m_edge.m_pBorder;
    CGPCtrlPoint* right = border->GetCtrlPointByIndex(4);
    CGPCtrlPoint* top = border->GetCtrlPointByIndex(5);
    const CPoint mid(30000, 5000);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(AlongCurveDistance(s, border, mid, right, true), 5000);
        EXPECT_EQ(AlongCurveDistance(s, border, mid, top, false), -15000);
        EXPECT_EQ(AlongCurveDistance(s, border, right->m_pPoint->GetPos(s), right, true), 0);
        EXPECT_NEAR(NotchRatio(s, border, mid, right, top, right), 0.25, 1e-9);
        EXPECT_NEAR(NotchRatio(s, border, mid, right, top, top), -0.75, 1e-9);
        EXPECT_EQ(NotchRatio(s, border, top->m_pPoint->GetPos(s), right, top, top), -DBL_MIN);
    }
}

// Several notches run the dialog modally: Cancel takes the placement back
// with the dialog's changes, OK keeps them.
// The notch tool with what it draws while its position dialog is open: the
// tool's drawing, and the highlight, reference dot and measuring mark drawn
// as a test expects them.
class NotchToolDialogTest : public DetailToolTest<CTNotch> {
protected:
    std::unique_ptr<CRecordingDC> ToolDrawing() {
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    }
    std::unique_ptr<CRecordingDC> Highlight(CGNotchBase* notch) {
        auto dc = std::make_unique<CRecordingDC>();
        m_probe.HighlightPrimitive(dc.get(), notch, m_style->GetBaseSizeIndex(), false);
        return dc;
    }
    std::unique_ptr<CRecordingDC> MeasuringMark(CGDPPoint* p) {
        const CPoint at = p->GetPos(m_style->GetBaseSizeIndex());
        auto dc = std::make_unique<CRecordingDC>();
        m_probe.DrawPointMark(PieceNow(), dc.get(), at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return dc;
    }
    std::unique_ptr<CRecordingDC> ReferenceDot(CGDPPoint* p) {
        const CPoint at = p->GetPos(m_style->GetBaseSizeIndex());
        auto dc = std::make_unique<CRecordingDC>();
        m_probe.DrawDotMark(PieceNow(), dc.get(), at.x, at.y, g_MarkColor1, g_PointMarkSize2);
        return dc;
    }
    CMarkProbe<CTNotch> m_probe;
};

TEST_F(NotchToolDialogTest, SeveralNotchesCancelledGiveTheBytesOfBefore) {
    const std::vector<BYTE> before = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    m_runner.ExpectDialog<CNotchPositionDlg>(IDD_NOTCH_POSITION, [this](CNotchPositionDlg& d) {
        EXPECT_EQ(d.m_Notches.size(), 2u);
        EXPECT_EQ(d.m_bUndoTaken, 1);
        // The view shows every notch the running dialog places.
        const auto drawn = ToolDrawing();
        for (CGNotchBase* notch : d.m_Notches) EXPECT_TRUE(DrawsWithin(*drawn, *Highlight(notch)));
        d.OnCancel();
    });
    DragPx(m_tool, Px(At({29000, 2500})), Px(At({31000, 3500})));
    DragPx(m_tool, Px(At({-1000, 17000})), Px(At({1000, 18000})));
    RightClick(m_tool, At({15000, 15000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Items<CGNotch>().empty());
    ExpectUntouched(before, entries);
}

// 870: the angle shown to the length precision, the stripes only with a
// match number, lengths made absolute, and "every notch of the style"
// changing type, depth, width and cut mode of every notch after the opener's
// undo entry.
TEST_F(NotchPositionDlgTest, NotchAttributes) {
    const struct {
        double angle;
        int precision;
        const char* text;
    } angles[] = {{12.345, 1, "12"}, {12.345, 10, "12.3"}, {12.5, 1000, "12.5"}, {12.34567, 10000, "12.3457"}, {12.345, 7, "12.35"}};
    for (const auto& a : angles) EXPECT_EQ(NotchAngleText(a.angle, a.precision), a.text);

    CGNotch* notch = ByDistance(4, {5000, 5000, 5000});
    CNotchAttributes own = notch->GetNotchAttributes();
    own.angle = 30.0;
    notch->SetNotchAttributes(own);
    CNotchAttrDlg dlg;
    dlg.m_nType = -1;
    dlg.m_nCutMode = -1;
    dlg.m_nDepth = -500;
    dlg.m_nMatchNumber = 0;
    dlg.m_bAlignX = 1;
    CScriptDialogSite site;
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nType, 1);
    EXPECT_EQ(dlg.m_nCutMode, 0);
    EXPECT_EQ(dlg.m_strDepth, LengthToTextCurrent(500));
    EXPECT_EQ(dlg.m_bAlignX, 0);
    EXPECT_FALSE(site.Control(IDC_NATTR_ALIGN_X).enabled);
    dlg.m_nMatchNumber = 4;
    dlg.OnMatchNumberChanged();
    EXPECT_TRUE(site.Control(IDC_NATTR_ALIGN_X).enabled);

    // The leg notches of V and tapered darts and of pleats are the style's
    // notches too.
    auto* vDart = new CGVDart(m_pPiece);
    auto* tapered = new CGTaperedDart(m_pPiece);
    auto* pleat = new CGKnifePleat(m_pPiece, 0);
    for (CGPPrimitive* item : std::initializer_list<CGPPrimitive*>{vDart, tapered, pleat}) {
        m_pPiece->AddPrimitive(item);
        m_pPiece->AddToSize(-1, item);
    }
    int pushes = 0;
    dlg.m_fnBeforeChange = [&pushes] { ++pushes; };
    dlg.m_nTypeIndex = 2;
    dlg.m_strWidth = "-4";
    dlg.m_nCutRadio = 1;
    dlg.m_bAllNotches = 1;
    dlg.OnOK();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(pushes, 1);
    const CNotchAttributes a = notch->GetNotchAttributes();
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.width, 400);
    EXPECT_EQ(a.output, 1);
    EXPECT_DOUBLE_EQ(a.angle, 30.0);
    CLegNotch pleatLegs;
    pleat->GetNotches(&pleatLegs.command, &pleatLegs.type, &pleatLegs.depth, &pleatLegs.width);
    for (const CLegNotch& legs : {vDart->GetNotch(), tapered->GetNotch(), pleatLegs}) {
        EXPECT_EQ(legs.command, 1);
        EXPECT_EQ(legs.type, 3);
        EXPECT_EQ(legs.depth, 500);
        EXPECT_EQ(legs.width, 400);
    }
}

// One notch: the dialog opens beside the work with its entry taken by the
// click, the view showing the notch, its reference point and a mark where it
// is measured from; "change reference point" makes the tool ask for a point,
// whose pick measures the notch from it (the mark follows); a tool reset
// closes the dialog and lets go of the notch.
TEST_F(NotchToolDialogTest, OneNotchDialogPicksANewReference) {
    m_runner.SetModelessAllowed(true);
    Click(m_tool, At({30000, 5000}));
    CNotchPositionDlg* dlg = m_tool.PositionDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsModelessOpen());
    ASSERT_EQ(dlg->m_Notches.size(), 1u);
    EXPECT_EQ(dlg->m_bUndoTaken, 1);
    EXPECT_EQ(dlg->m_nPositioning, NPOS_FROM_FRONT);
    const std::size_t entries = m_bytes.m_entries.size();
    // While it is open the view shows the notch, its reference points and a
    // mark at the point it is measured from.
    ASSERT_NE(dlg->m_pFront, nullptr);
    {
        const auto drawn = ToolDrawing();
        EXPECT_TRUE(DrawsWithin(*drawn, *Highlight(dlg->m_Notches.front())));
        EXPECT_TRUE(DrawsWithin(*drawn, *ReferenceDot(dlg->m_pFront->m_pPoint)));
        EXPECT_TRUE(DrawsWithin(*drawn, *MeasuringMark(Corner(4))));
        EXPECT_FALSE(DrawsWithin(*drawn, *MeasuringMark(Corner(5))));
    }

    dlg->OnChangeReference();
    EXPECT_EQ(m_tool.m_nStep, 2);
    // The point it is measured from already, or a press beside the outline,
    // is no new reference: the tool goes on waiting.
    for (const CPoint at : {Corner(4)->GetPos(1), CPoint(15000, 10000)}) {
        m_tool.OnMouseMove(0, At(at));
        EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_NONE);
        Click(m_tool, At(at));
        EXPECT_EQ(m_tool.m_nStep, 2);
    }
    Click(m_tool, At(Corner(5)->GetPos(1)));
    EXPECT_EQ(m_tool.m_nStep, 0);
    {
        const auto drawn = ToolDrawing();
        EXPECT_TRUE(DrawsWithin(*drawn, *MeasuringMark(Corner(5))));
        EXPECT_FALSE(DrawsWithin(*drawn, *MeasuringMark(Corner(4))));
    }
    const CNotchPlacement p = NotchPlacementOf(Items<CGNotch>()[0]);
    EXPECT_EQ(p.pointA, Corner(5));
    for (int d : p.distances) EXPECT_NEAR(d, -15000, 2);
    EXPECT_EQ(dlg->m_nPositioning, NPOS_FROM_BACK);
    EXPECT_EQ(m_bytes.m_entries.size(), entries) << "one entry for the click and the dialog";

    m_tool.Reset();
    EXPECT_FALSE(dlg->IsModelessOpen());
    EXPECT_TRUE(dlg->m_Notches.empty());
    EXPECT_FALSE(DrawsWithin(*ToolDrawing(), *Highlight(Items<CGNotch>().front())));
}

// A notch placed by ratio between the right side's ends, its reference the
// front one: a new reference picked for it replaces the reference on the side
// nearer the picked point along the border, not the one it is measured from,
// and the notch stays where it is.
TEST_F(NotchToolDialogTest, ANewReferenceReplacesTheNearerSideOfARatioNotch) {
    m_runner.SetModelessAllowed(true);
    auto* notch = new CGNotch(PieceNow());
    PieceNow()->AddPrimitive(notch);
    PieceNow()->AddToSize(-1, notch);
    notch->SetByPosition(BorderNow(), Corner(4), Corner(5), {0.25, 0.25, 0.25}, 1, 0, 0);
    std::vector<CPoint> was;
    for (int s = 0; s < 3; ++s) was.push_back(notch->LocateOnCurve(s));
    ASSERT_EQ(was[1], CPoint(30000, 5000));
    CGNotchGeometryList drawn;
    notch->GetGeometry(1, &drawn);
    ASSERT_EQ(drawn.GetCount(), 1);
    const CPoint onNotch = drawn.GetHead().m_Tip;
    RightClick(m_tool, At(onNotch));
    CNotchPositionDlg* dlg = m_tool.PositionDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsModelessOpen());
    ASSERT_EQ(dlg->m_Notches.size(), 1u);
    ASSERT_NE(dlg->m_pCurrent, nullptr);
    EXPECT_EQ(dlg->m_pCurrent->m_pPoint, Corner(4));
    dlg->OnChangeReference();
    ASSERT_EQ(m_tool.m_nStep, 2);
    // Corner 6 lies 45 mm back from the notch past corner 5, 55 mm on past
    // corner 4: the back reference (corner 5) gives way.
    Click(m_tool, At(Corner(6)->GetPos(1)));
    EXPECT_EQ(m_tool.m_nStep, 0);
    const CNotchPlacement p = NotchPlacementOf(Items<CGNotch>().front());
    EXPECT_EQ(p.pointA, Corner(4));
    EXPECT_EQ(p.pointB, Corner(6));
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(Items<CGNotch>().front()->LocateOnCurve(s).x, was[s].x, 2) << "size " << s;
        EXPECT_NEAR(Items<CGNotch>().front()->LocateOnCurve(s).y, was[s].y, 2) << "size " << s;
    }
}

// The position dialog of a notch just made goes away, its object deleted,
// before the ratio dialog of the next two control points opens.
TEST_F(NotchToolDialogTest, TheRatioDialogOpensWithoutThePositionDialog) {
    m_runner.SetModelessAllowed(true);
    Click(m_tool, At({30000, 5000}));
    ASSERT_NE(m_tool.PositionDialog(), nullptr);
    ASSERT_TRUE(m_tool.PositionDialog()->IsModelessOpen());
    bool alone = false;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [&](CRatioNotchDlg& d) {
        alone = m_tool.PositionDialog() == nullptr;
        d.OnCancel();
    });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(alone);
    // The next notch made opens a dialog of its own again.
    Click(m_tool, At({30000, 15000}));
    ASSERT_NE(m_tool.PositionDialog(), nullptr);
    EXPECT_TRUE(m_tool.PositionDialog()->IsModelessOpen());
}


// "剪口属性" with "all notches": the dialog's entry is pushed before the walk
// changes the other notches of the style, once; Cancel pushes nothing.
TEST_F(NotchPositionDlgTest, AttributesForAllNotchesPushTheEntryFirst) {
    CGNotch* opened = ByDistance(4, {5000, 5000, 5000});
    CGNotch* other = ByDistance(5, {-3000, -3000, -3000});
    m_owner.m_pWatched = other;
    CNotchPositionDlg dlg;
    Open(dlg, {opened}, 1);
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) { d.OnCancel(); });
    dlg.OnAttributes();
    EXPECT_EQ(m_owner.m_nPushes, 0);
    const int was = other->GetNotchAttributes().type;
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) {
        d.m_nTypeIndex = NOTCH_BOX - 1;
        d.m_bAllNotches = 1;
        d.OnOK();
    });
    dlg.OnAttributes();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_owner.m_pushedTypes, std::vector<int>{was});
    EXPECT_EQ(other->GetNotchAttributes().type, NOTCH_BOX);
}

// "剪口属性" on two notches lining up differently: with the match number
// left 0 each takes the stripes the shown (first) notch lines up with; with a
// number each takes the dialog's.
TEST_F(NotchPositionDlgTest, AttributesAlignFollowTheShownNotchWithoutAMatchNumber) {
    CGNotch* shown = ByDistance(4, {5000, 5000, 5000});
    CGNotch* other = ByDistance(5, {-3000, -3000, -3000});
    const auto align = [](CGNotch* notch, int x, int y) {
        CNotchAttributes a = notch->GetNotchAttributes();
        a.matchX = x;
        a.matchY = y;
        notch->SetNotchAttributes(a);
    };
    align(shown, 1, 0);
    align(other, 0, 1);
    CNotchPositionDlg dlg;
    Open(dlg, {shown, other});
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) {
        d.m_bAlignY = 1;
        d.OnOK();
    });
    dlg.OnAttributes();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    for (const CGNotch* notch : {shown, other}) {
        EXPECT_EQ(notch->GetNotchAttributes().matchNumber, 0);
        EXPECT_EQ(notch->GetNotchAttributes().matchX, 1);
        EXPECT_EQ(notch->GetNotchAttributes().matchY, 0);
    }
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) {
        d.m_nMatchNumber = 3;
        d.m_bAlignY = 1;
        d.OnOK();
    });
    dlg.OnAttributes();
    for (const CGNotch* notch : {shown, other}) {
        EXPECT_EQ(notch->GetNotchAttributes().matchNumber, 3);
        EXPECT_EQ(notch->GetNotchAttributes().matchX, 0);
        EXPECT_EQ(notch->GetNotchAttributes().matchY, 1);
    }
}

// A dart's opening on the right side (its first point at 50 mm, its second at
// 80 mm) is no part of the length along the curve: measured forward across
// it, and within the ratio between the side's ends, its 30 mm are left out.
TEST_F(NotchPositionDlgTest, LengthsLeaveOutADartOpening) {
    CGPCurve* border = m_edge.m_pBorder;
    CGPCtrlPoint* right = border->GetCtrlPointByIndex(4);
    CGPCtrlPoint* top = border->GetCtrlPointByIndex(5);
    for (const auto& [y, type] : {std::pair{5000, CPT_OPENING_FIRST}, std::pair{8000, CPT_OPENING_SECOND}}) {
        CGPCtrlPoint* made = nullptr;
        ASSERT_TRUE(CTKSTool::InsertPointOnPieceLine(1, border, 30000, y, &made));
        ASSERT_NE(made, nullptr);
        for (int s = 0; s < 3; ++s) made->m_pPoint->SetPos(s, 30000, y);
        made->m_nType = type;
    }
    border->SetModified(-1);
    const struct {
        CPoint p;
        int forward;
        double ratio;
    } cases[] = {
        {{30000, 3000}, 3000, 3000.0 / 17000},
        {{30000, 12000}, 9000, 9000.0 / 17000},
        {{30000, 20000}, 17000, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.y);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(AlongCurveDistance(s, border, c.p, right, true), c.forward) << "size " << s;
            EXPECT_NEAR(NotchRatio(s, border, c.p, right, top, right), c.ratio, 1e-9) << "size " << s;
        }
    }
}
