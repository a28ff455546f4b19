// The dart sub-tool on the drafting harness with the design file's bytes as
// undo entries: a three-size piece turned 30 degrees holding a V dart and a
// tapered dart on its border (their openings are border control points 32
// and 64), a diamond dart, an inner tapered dart and an inner V dart, every
// dart point moving (100, 50) a size.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/CurrentUnits.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/SizeValueGrid.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyClasses.h"
#include "tools/adjust/ModifyDart.h"
#include "tools/adjust/ModifyPointCurve.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSizes = 3;

class ModifyDart : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools = {{kModifyDartClass, &m_tool}};
        m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {40000, 0}, M_PI / 6, 100);
        auto* border = Border();
        // The V dart's opening on the bottom side, the tapered dart's on the top.
        CGDPPoint* va = OpeningPoint(border, 0, {6000, 0}, CPT_OPENING_FIRST);
        CGDPPoint* vb = OpeningPoint(border, 1, {10000, 0}, CPT_OPENING_SECOND);
        CGDPPoint* apex = Pt({8000, 6000});
        auto* v = new CGVDart(m_piece);
        v->SetParams(CVDartParams{border, va, vb, apex, Leg({va, apex}), 1000});
        v->SetParam(0);
        v->SetPunch(1, 300);
        Add(v);
        CGDPPoint* ta = OpeningPoint(border, 4, {14000, 20000}, CPT_OPENING_FIRST);
        CGDPPoint* tb = OpeningPoint(border, 5, {10000, 20000}, CPT_OPENING_SECOND);
        CGDPPoint* tc = Pt({13000, 15000});
        CGDPPoint* td = Pt({12000, 10000});
        auto* t = new CGTaperedDart(m_piece);
        t->SetParams(CTaperedDartParams{border, ta, tb, tc, td, Leg({ta, tc}), Leg({tc, td}), 800, 600});
        Add(t);
        CGDPPoint *da = Pt({12000, 8000}), *db = Pt({16000, 8000}), *dc = Pt({13000, 6000}), *dd = Pt({14000, 3000});
        auto* d = new CGDiamondDart(m_piece);
        d->SetParams(CDiamondDartParams{da, db, dc, dd, Leg({da, dc}), Leg({dc, dd}), 700, 500, 300});
        d->SetPunch(2, 250);
        Add(d);
        CGDPPoint *ia = Pt({3000, 12000}), *ib = Pt({3000, 4000}), *ic = Pt({4000, 8000});
        auto* inner = new CGInnerTaperedDart(m_piece);
        inner->SetParams(CInnerTaperedDartParams{ia, ib, ic, Leg({ic, ia}), Leg({ic, ib}), 400, 200});
        Add(inner);
        CGDPPoint *xa = Pt({16000, 14000}), *xb = Pt({18000, 14000}), *xc = Pt({17000, 11000});
        auto* innerV = new CGInnerVDart(m_piece);
        innerV->SetParams(CInnerVDartParams{xa, xb, xc, Leg({xa, xc}), 300, 100});
        Add(innerV);
    }
    void TearDown() override {
        m_tool.Reset();
        m_modify.Reset();
        DraftBytesTest::TearDown();
    }

    CGPCurve* Border() const { return dynamic_cast<CGPCurve*>(m_style->GetPatternAt(0)->GetPrimitiveAt(0)); }
    // A dart point moving (100, 50) a size.
    CGDPPoint* Pt(CPoint at) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < kSizes; ++s) p->SetPos(s, at.x + 100 * (s - 1), at.y + 50 * (s - 1));
        m_piece->AddCtrlPoint(p);
        return p;
    }
    // A dart point that is also a border control point of the type, after the
    // control point at the index.
    CGDPPoint* OpeningPoint(CGPCurve* border, int after, CPoint at, int type) {
        CGDPPoint* p = Pt(at);
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = type;
        cp->m_pPoint = p;
        border->InsertCtrlPointAfter(border->FindCtrlPoint(border->GetCtrlPointByIndex(after)), cp, 0);
        border->SetModified(-1);
        return p;
    }
    CGDPLine* Leg(std::initializer_list<CGDPPoint*> points) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : points) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }
    template <class T>
    T* Add(T* p) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
        for (int s = 0; s < kSizes; ++s) p->Rebuild(s);
        return p;
    }
    // The dart of a sub-kind in the current style (a rollback replaces it).
    CGDart* Dart(int subKind) const {
        for (CGDart* d : Primitives<CGDart>(m_style->GetPatternAt(0)))
            if (d->GetSubKind() == subKind) return d;
        return nullptr;
    }
    // The right press the adjust tool hands over: the dart picked in the size.
    int Press(CGPPrimitive* dart, int size = 1) {
        m_tool.Reset();
        m_tool.m_PickState.m_Pick.m_nKind = PICK_PIECE_ELEMENT;
        m_tool.m_PickState.m_Pick.m_pHost = dart;
        m_tool.m_PickState.m_Pick.m_pPiece = m_style->GetPatternAt(0);
        m_tool.m_PickState.m_Pick.m_nSize = size;
        return m_tool.OnRButtonDown(MK_RBUTTON, CPoint(-5000, -5000));
    }
    // Every defining point of a dart, per size.
    static std::vector<std::vector<CPoint>> DartPoints(CGDart* dart) {
        CGDPPrimitiveList elements;
        dart->GetElements(&elements);
        std::vector<std::vector<CPoint>> out;
        for (POSITION pos = elements.GetHeadPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(elements.GetNext(pos))) {
                std::vector<CPoint> sizes;
                for (int s = 0; s < kSizes; ++s) sizes.push_back(p->GetPos(s));
                out.push_back(sizes);
            }
        return out;
    }
    // The measures OK'd in the dialog of the dart, after the edit.
    void ScriptV(std::function<void(std::vector<int>& w, std::vector<int>& l)> edit, bool ok = true) {
        m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [edit, ok](CVDartDlg& dlg) {
            edit(*dlg.m_pWidths, *dlg.m_pDepths);
            if (ok)
                dlg.EndDialog(IDOK);
            else
                dlg.OnCancel();
        });
    }
    void ScriptTapered(std::function<void(CTaperedDartDlg&, CDartMeasures&)> edit, bool ok = true) {
        m_runner.ExpectDialog<CTaperedDartDlg>(IDD_TAPERED_DART, [edit, ok](CTaperedDartDlg& dlg) {
            CDartMeasures m{*dlg.GetValues(TDART_W1), *dlg.GetValues(TDART_W2), *dlg.GetValues(TDART_D1),
                            *dlg.GetValues(TDART_D2)};
            edit(dlg, m);
            *dlg.GetValues(TDART_W1) = m.width;
            *dlg.GetValues(TDART_W2) = m.waistWidth;
            *dlg.GetValues(TDART_D1) = m.waistPos;
            *dlg.GetValues(TDART_D2) = m.length;
            if (ok)
                dlg.EndDialog(IDOK);
            else
                dlg.OnCancel();
        });
    }
    static void Near(CPoint a, CPoint b, int tol, const std::string& what) {
        EXPECT_LE(PointDistance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ") against (" << b.x << ", "
                                            << b.y << ")";
    }

    CGPattern* m_piece = nullptr;
    CTModifyDart m_tool;
    CTModify m_modify;
};

}  // namespace

// Each dialog opens with the dart's measures in every size and its marks;
// Cancel (and Esc) leaves the bytes and both lists as they were.
TEST_F(ModifyDart, DialogsShowTheMeasuresAndCancelChangesNothing) {
    const std::vector<BYTE> before = Bytes();
    ScriptV(
        [](std::vector<int>& w, std::vector<int>& l) {
            EXPECT_EQ(w, std::vector<int>(kSizes, 4000));
            EXPECT_EQ(l, std::vector<int>(kSizes, 6000));
            w[1] = 9000;
        },
        false);
    EXPECT_EQ(Press(Dart(1)), 0);
    struct Case {
        int subKind;
        CDartMeasures expected;
        CDartDrillValues drill;
        int overlapEnabled;
    };
    const Case cases[] = {
        {4, {{4000, 4000, 4000}, {2000, 2000, 2000}, {5000, 5000, 5000}, {10000, 10000, 10000}}, {0, 800, 600, 0, 0}, 1},
        {8, {{4000, 4000, 4000}, {2000, 2000, 2000}, {2000, 2000, 2000}, {5000, 5000, 5000}}, {2, 700, 500, 300, 250}, 0},
        {16, {{0, 0, 0}, {2000, 2000, 2000}, {4000, 4000, 4000}, {8000, 8000, 8000}}, {0, 400, 200, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subKind);
        ScriptTapered(
            [&c](CTaperedDartDlg& dlg, CDartMeasures& m) {
                EXPECT_EQ(m.width, c.expected.width);
                EXPECT_EQ(m.waistWidth, c.expected.waistWidth);
                EXPECT_EQ(m.waistPos, c.expected.waistPos);
                EXPECT_EQ(m.length, c.expected.length);
                EXPECT_EQ(dlg.m_drill.tip, c.drill.tip);
                EXPECT_EQ(dlg.m_drill.waist, c.drill.waist);
                EXPECT_EQ(dlg.m_drill.base, c.drill.base);
                EXPECT_EQ(dlg.m_drill.radius, c.drill.radius);
                EXPECT_EQ(dlg.m_bOverlapEnabled, c.overlapEnabled);
                m.length = {1, 2, 3};
            },
            false);
        EXPECT_EQ(Press(Dart(c.subKind)), 0);
    }
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    // An inner V dart opens nothing.
    EXPECT_EQ(Press(Dart(2)), 0);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(m_bytes.m_nRollBacks, 0);
    EXPECT_EQ(m_bytes.m_nRedoDrops, 0);
}

// OK with the values as shown keeps every point of every dart in every size
// (within rounding), under one entry per edit whose undo gives the bytes of
// before.
TEST_F(ModifyDart, UnchangedValuesKeepEveryDart) {
    for (int sub : {1, 4, 8, 16}) {
        SCOPED_TRACE(sub);
        const std::vector<BYTE> before = Bytes();
        const auto points = DartPoints(Dart(sub));
        if (sub == 1)
            ScriptV([](std::vector<int>&, std::vector<int>&) {});
        else
            ScriptTapered([](CTaperedDartDlg&, CDartMeasures&) {});
        EXPECT_EQ(Press(Dart(sub)), 1);
        ASSERT_NE(Dart(sub), nullptr);
        const auto after = DartPoints(Dart(sub));
        ASSERT_EQ(after.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            for (int s = 0; s < kSizes; ++s) Near(after[i][s], points[i][s], 2, "point " + std::to_string(i));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
    }
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// The V dart: a length changed in one size moves the apex along the centre
// line there only; a line drawn from the apex is turned to run from the
// first leg; sizes set to 0 close at the middle of the opening; 0 in every
// size removes the dart and one border control point.
TEST_F(ModifyDart, VDartEdits) {
    const int cornersBefore = Border()->GetCtrlPointCount();
    // Length in size 2 only.
    ScriptV([](std::vector<int>&, std::vector<int>& l) { l[2] = 8000; });
    EXPECT_EQ(Press(Dart(1)), 1);
    {
        CVDartParams p;
        static_cast<CGVDartBase*>(Dart(1))->GetParams(&p);
        for (int s = 0; s < kSizes; ++s) {
            const CPoint shift(100 * (s - 1), 50 * (s - 1));
            const int length = s == 2 ? 8000 : 6000;
            Near(p.apex->GetPos(s), CPoint(8000 + shift.x, length + shift.y), 2, "apex " + std::to_string(s));
            Near(p.legStart->GetPos(s), CPoint(6000 + shift.x, shift.y), 2, "leg " + std::to_string(s));
        }
        EXPECT_EQ(p.drillDistance, 1000);
    }
    ASSERT_TRUE(m_bytes.RollBack());

    // A line drawn from the apex to the leg, with a handle on each node.
    {
        auto* v = static_cast<CGVDartBase*>(Dart(1));
        CVDartParams p;
        v->GetParams(&p);
        CGDCtrlPointList nodes, reversed;
        p.dartLine->GetNodes(&nodes);
        for (POSITION pos = nodes.GetTailPosition(); pos;) reversed.AddTail(nodes.GetPrev(pos));
        CGDPPoint* handle = new CGDPPoint(p.dartLine->GetOwnerPattern(), 0, 0);
        handle->SetPos(-1, 7000, 3000);
        p.dartLine->GetOwnerPattern()->AddCtrlPoint(handle);
        reversed.GetHead()->m_pStartTangent = handle;
        p.dartLine->SetNodes(reversed);
        p.dartLine->MarkChanged(-1);
    }
    ScriptV([](std::vector<int>& w, std::vector<int>& l) {
        w[0] = 0;
        l[0] = 0;
    });
    EXPECT_EQ(Press(Dart(1)), 1);
    {
        auto* v = static_cast<CGVDartBase*>(Dart(1));
        ASSERT_NE(v, nullptr);
        CVDartParams p;
        v->GetParams(&p);
        const std::vector<CGDPPoint*> ends = NodePoints(p.dartLine);
        EXPECT_EQ(ends.front(), p.legStart);
        EXPECT_EQ(ends.back(), p.apex);
        CGDCtrlPointList nodes;
        p.dartLine->GetNodes(&nodes);
        EXPECT_NE(nodes.GetTail()->m_pEndTangent, nullptr);
        EXPECT_EQ(nodes.GetTail()->m_pStartTangent, nullptr);
        // Size 0 closed at the opening's middle; the others as they were.
        const CPoint mid(8000 - 100, -50);
        for (CGDPPoint* q : {p.legStart, p.legEnd, p.apex}) Near(q->GetPos(0), mid, 1, "closed size");
        Near(p.apex->GetPos(1), CPoint(8000, 6000), 2, "open size");
    }
    ASSERT_TRUE(m_bytes.RollBack());

    // Everything 0: the dart goes, and so does the control point at B.
    const std::vector<BYTE> before = Bytes();
    CGDPPoint* first = nullptr;
    {
        CVDartParams p;
        static_cast<CGVDartBase*>(Dart(1))->GetParams(&p);
        first = p.legStart;
    }
    ScriptV([](std::vector<int>& w, std::vector<int>& l) {
        w.assign(kSizes, 0);
        l.assign(kSizes, 0);
    });
    EXPECT_EQ(Press(Dart(1)), 1);
    EXPECT_EQ(Dart(1), nullptr);
    EXPECT_EQ(Border()->GetCtrlPointCount(), cornersBefore - 1);
    ASSERT_NE(Border()->FindCtrlPointByPoint(first), nullptr);
    EXPECT_EQ(Border()->FindCtrlPointByPoint(first)->m_nType, CPT_CORNER);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// The tapered dart on the border: new width and length, a waist position of
// 0 puts the waist half way to the tip; 0 everywhere removes it and one
// border control point; the typed marks are written.
TEST_F(ModifyDart, TaperedDartEdits) {
    const int cornersBefore = Border()->GetCtrlPointCount();
    ScriptTapered([](CTaperedDartDlg& dlg, CDartMeasures& m) {
        m.width = {6000, 6000, 6000};
        m.length = {12000, 12000, 12000};
        m.waistPos = {0, 0, 0};
        dlg.m_drill.tip = 1200;
        dlg.m_nOverlapMode = 2;
        dlg.m_nProcessMode = 1;
    });
    EXPECT_EQ(Press(Dart(4)), 1);
    {
        auto* t = static_cast<CGTaperedDartBase*>(Dart(4));
        CTaperedDartParams p;
        t->GetParams(&p);
        const CDartMeasures m = CTModifyDart::Measure(t, kSizes);
        for (int s = 0; s < kSizes; ++s) {
            EXPECT_NEAR(m.width[s], 6000, 2);
            EXPECT_NEAR(m.length[s], 12000, 2);
            EXPECT_NEAR(m.waistPos[s], 6000, 2) << "half way";
            EXPECT_NEAR(m.waistWidth[s], 2000, 2);
        }
        EXPECT_EQ(p.tipDrillDistance, 1200);
        EXPECT_EQ(p.waistDrillDistance, 600);
        EXPECT_EQ(t->GetFoldDirection(), 2);
        EXPECT_EQ(t->GetParam(), 1);
    }
    // Nothing of the waist centre is left among the piece's points.
    ASSERT_TRUE(m_bytes.RollBack());
    const int elements = m_style->GetPatternAt(0)->GetCtrlPointCount();
    ScriptTapered([](CTaperedDartDlg&, CDartMeasures& m) { m.waistPos = {0, 0, 0}; });
    EXPECT_EQ(Press(Dart(4)), 1);
    EXPECT_EQ(m_style->GetPatternAt(0)->GetCtrlPointCount(), elements);
    ASSERT_TRUE(m_bytes.RollBack());

    ScriptTapered([](CTaperedDartDlg&, CDartMeasures& m) { m = CDartMeasures{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}; });
    EXPECT_EQ(Press(Dart(4)), 1);
    EXPECT_EQ(Dart(4), nullptr);
    EXPECT_EQ(Border()->GetCtrlPointCount(), cornersBefore - 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// While 812 is open on the border's tapered dart, a width typed in the pick's
// size shows at once: the tool's graphics are redrawn and draw the dart from
// the edited measures (mouth 60 mm wide from the mouth's middle towards the
// tip, waist 20 mm wide at 50 mm, 100 mm long); Cancel leaves no preview.
TEST_F(ModifyDart, TheTaperedDialogPreviewsItsMeasuresOnTheDart) {
    const CPoint mid(12000, 20000), tip(12000, 10000);
    CMarkProbe<CTModifyDart> probe;
    CRecordingDC before, expected;
    probe.DrawPointList(m_piece, &expected, TaperedDartPreview(mid, tip, 6000, 2000, 5000, 10000), 0,
                        g_LineThickness + 1.0f, g_MarkColor1);
    bool redrawn = false, shown = false, shownBefore = false;
    m_runner.ExpectDialog<CTaperedDartDlg>(IDD_TAPERED_DART, [&](CTaperedDartDlg& dlg) {
        m_tool.Draw(&before);
        shownBefore = DrawsWithin(before, expected);
        CSizeValueGrid* grid = dlg.GetGrid();
        ASSERT_NE(grid, nullptr);
        const int graphics = m_draft.m_nToolGraphics;
        // W1 of S1, the size the dart was picked in.
        grid->SetCurrentCell(1, 2, 1);
        grid->SetCellText(1, 2, 1, LengthToTextCurrent(6000));
        dlg.OnGridTextChanged(grid);
        redrawn = m_draft.m_nToolGraphics > graphics;
        CRecordingDC now;
        m_tool.Draw(&now);
        shown = DrawsWithin(now, expected);
        dlg.OnCancel();
    });
    EXPECT_EQ(Press(Dart(4)), 0);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_FALSE(shownBefore);
    EXPECT_TRUE(redrawn);
    EXPECT_TRUE(shown);
    CRecordingDC after;
    m_tool.Draw(&after);
    EXPECT_FALSE(DrawsWithin(after, expected));
}

// The diamond dart: a base-size width of 0 turns it into an inner tapered
// dart with the same tip, waist point and offsets in the same sizes, under
// one entry; closed in one size only, it keeps the typed offsets.
TEST_F(ModifyDart, DiamondTurnsInnerTaperedAndKeepsItsRecord) {
    CGDPPoint *tip = nullptr, *waist = nullptr;
    {
        CDiamondDartParams p;
        static_cast<CGDiamondDart*>(Dart(8))->GetParams(&p);
        tip = p.tipPoint;
        waist = p.waistPoint;
    }
    m_style->GetPatternAt(0)->RemoveFromSize(0, Dart(8));
    const std::vector<BYTE> before = Bytes();
    ScriptTapered([](CTaperedDartDlg& dlg, CDartMeasures& m) {
        m.width = {4000, 0, 4000};
        dlg.m_drill.tip = 900;
    });
    EXPECT_EQ(Press(Dart(8)), 1);
    EXPECT_EQ(Dart(8), nullptr);
    int inners = 0;
    for (CGDart* d : Primitives<CGDart>(m_style->GetPatternAt(0))) {
        auto* inner = dynamic_cast<CGInnerTaperedDart*>(d);
        if (!inner) continue;
        CInnerTaperedDartParams p;
        inner->GetParams(&p);
        if (p.secondTip != tip) continue;
        ++inners;
        EXPECT_EQ(p.waistPoint, waist);
        EXPECT_EQ(p.tipDrillDistance, 900);
        EXPECT_EQ(p.waistDrillDistance, 500);
        EXPECT_EQ(inner->GetParam(), 0);
        int command = 0, radius = 0;
        inner->GetPunch(&command, &radius);
        EXPECT_EQ(command, 2);
        EXPECT_EQ(radius, 250);
        EXPECT_FALSE(m_style->GetPatternAt(0)->IsInSize(0, inner));
        EXPECT_TRUE(m_style->GetPatternAt(0)->IsInSize(1, inner));
        EXPECT_TRUE(m_style->GetPatternAt(0)->IsInSize(2, inner));
        // Its first tip at the old opening's middle, its length typed.
        EXPECT_NEAR(PointDistance(p.firstTip->GetPos(1), p.secondTip->GetPos(1)), 5000, 2);
    }
    EXPECT_EQ(inners, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u) << "one entry for the turn and the adjustment";
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);

    // Closed in size 0 only: the dart stays with the typed offsets.
    ScriptTapered([](CTaperedDartDlg& dlg, CDartMeasures& m) {
        m.width[0] = m.waistWidth[0] = m.waistPos[0] = m.length[0] = 0;
        dlg.m_drill.tip = 1111;
        dlg.m_drill.base = 222;
    });
    EXPECT_EQ(Press(Dart(8)), 1);
    auto* diamond = dynamic_cast<CGDiamondDart*>(Dart(8));
    ASSERT_NE(diamond, nullptr);
    CDiamondDartParams p;
    diamond->GetParams(&p);
    EXPECT_EQ(p.tipDrillDistance, 1111);
    EXPECT_EQ(p.baseDrillDistance, 222);
    Near(p.mouthStart->GetPos(0), p.tipPoint->GetPos(0), 0, "closed size");
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// Closed in the base size alone, the diamond stays a diamond: the open sizes
// keep the widths typed for them.
TEST_F(ModifyDart, ADiamondClosedInTheBaseSizeOnlyStaysADiamond) {
    const int base = m_style->GetBaseSizeIndex();
    ScriptTapered([base](CTaperedDartDlg& dlg, CDartMeasures& m) {
        m.width = {3000, 3000, 3000};
        m.width[base] = m.waistWidth[base] = m.waistPos[base] = m.length[base] = 0;
        dlg.m_drill.tip = 1111;
    });
    EXPECT_EQ(Press(Dart(8)), 1);
    auto* diamond = dynamic_cast<CGDiamondDart*>(Dart(8));
    ASSERT_NE(diamond, nullptr);
    EXPECT_TRUE(Primitives<CGInnerTaperedDart>(m_style->GetPatternAt(0)).size() == 1u) << "only the fixture's";
    CDiamondDartParams p;
    diamond->GetParams(&p);
    EXPECT_EQ(p.tipDrillDistance, 1111);
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        const double width = PointDistance(p.mouthStart->GetPos(s), p.mouthEnd->GetPos(s));
        EXPECT_NEAR(width, s == base ? 0 : 3000, 2);
    }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
}

// The inner tapered dart: a base-size width turns it into a diamond dart
// whose opening is across the first tip, 10 mm in a size typed 0; 0
// everywhere removes it.
TEST_F(ModifyDart, InnerTaperedTurnsDiamondOrGoes) {
    CGDPPoint *tip = nullptr, *waist = nullptr;
    {
        CInnerTaperedDartParams p;
        static_cast<CGInnerTaperedDart*>(Dart(16))->GetParams(&p);
        tip = p.secondTip;
        waist = p.waistPoint;
    }
    ScriptTapered([](CTaperedDartDlg&, CDartMeasures& m) { m.width = {0, 3000, 5000}; });
    EXPECT_EQ(Press(Dart(16)), 1);
    EXPECT_EQ(Dart(16), nullptr);
    CGDiamondDart* made = nullptr;
    for (CGDart* d : Primitives<CGDart>(m_style->GetPatternAt(0)))
        if (auto* dd = dynamic_cast<CGDiamondDart*>(d)) {
            CDiamondDartParams p;
            dd->GetParams(&p);
            if (p.tipPoint == tip) made = dd;
        }
    ASSERT_NE(made, nullptr);
    CDiamondDartParams p;
    made->GetParams(&p);
    EXPECT_EQ(p.waistPoint, waist);
    EXPECT_EQ(p.tipDrillDistance, 400);
    EXPECT_EQ(p.waistDrillDistance, 200);
    const int widths[] = {10 * CTKSTool::StyleUnitsPerMM(), 3000, 5000};
    for (int s = 0; s < kSizes; ++s) {
        EXPECT_NEAR(PointDistance(p.mouthStart->GetPos(s), p.mouthEnd->GetPos(s)), widths[s], 2) << s;
        // The opening lies across the axis at the old first tip.
        const CPoint mid((p.mouthStart->GetPos(s).x + p.mouthEnd->GetPos(s).x) / 2,
                         (p.mouthStart->GetPos(s).y + p.mouthEnd->GetPos(s).y) / 2);
        Near(mid, CPoint(3000 + 100 * (s - 1), 12000 + 50 * (s - 1)), 2, "opening middle");
    }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_TRUE(m_bytes.RollBack());

    ScriptTapered([](CTaperedDartDlg&, CDartMeasures& m) { m = CDartMeasures{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}; });
    EXPECT_EQ(Press(Dart(16)), 1);
    EXPECT_EQ(Dart(16), nullptr);
    EXPECT_EQ(Primitives<CGDiamondDart>(m_style->GetPatternAt(0)).size(), 1u) << "only the fixture's diamond";
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// A left click of the adjust tool on a dart's side line edits that line:
// of a tapered, diamond or inner tapered dart's two lines the one nearer the
// click, in the size it was picked in.
TEST_F(ModifyDart, ALeftClickOnASideLineEditsTheNearerLine) {
    CTModifyPointCurve pointCurve;
    m_draft.m_classTools[kModifyPointCurveClass] = &pointCurve;
    m_modify.Activate();
    auto lines = [](CGPPrimitive* dart) {
        CGDPPrimitiveList elements;
        dart->GetElements(&elements);
        std::vector<CGDPLine*> out;
        for (CGDPPrimitive* e : elements)
            if (auto* line = dynamic_cast<CGDPLine*>(e)) out.push_back(line);
        return out;
    };
    const struct {
        const char* what;
        int subKind;
        CPoint at;
        std::size_t line;
    } cases[] = {
        {"V dart", 1, {7000, 3000}, 0},
        {"inner V dart", 2, {16500, 12500}, 0},
        {"tapered, upper line", 4, {13500, 17500}, 0},
        {"tapered, lower line", 4, {12500, 12500}, 1},
        {"diamond, second line", 8, {13500, 4500}, 1},
        {"inner tapered, first line", 16, {3500, 10000}, 0},
        {"inner tapered, second line", 16, {3500, 6000}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGDart* dart = Dart(c.subKind);
        ASSERT_NE(dart, nullptr);
        const std::vector<CGDPLine*> own = lines(dart);
        ASSERT_GT(own.size(), c.line);
        Click(m_modify, PieceAt(m_piece, c.at));
        EXPECT_EQ(m_modify.GetSubTool(), &pointCurve);
        EXPECT_EQ(pointCurve.m_pElement, own[c.line]);
        EXPECT_EQ(pointCurve.m_pPrimitive, dart);
        m_modify.Cancel();
        m_modify.Reset();
    }
}

// The adjust tool's right click on a dart reaches this sub-tool (looked up by
// class), which opens the dart's dialog.
TEST_F(ModifyDart, AdjustToolRightClickOpensTheDartDialog) {
    const std::vector<BYTE> before = Bytes();
    int opened = 0;
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [&opened](CVDartDlg& dlg) {
        ++opened;
        dlg.OnCancel();
    });
    // A point on the V dart's first leg, in the base size.
    RightClick(m_modify, PieceAt(m_style->GetPatternAt(0), CPoint(7000, 3000)));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}
