// The drill-hole and buttonhole sub-tools on the drafting harness with the
// design file's bytes as undo entries: a three-size piece turned 30 degrees
// with a single drill hole and a single buttonhole on points and a drill row
// and a buttonhole row at fixed spacing along an assistant line.
#include "DraftFixture.h"

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/HoleDialogs.h"
#include "tools/adjust/ModifyHole.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ModifyHole : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {40000, 0}, M_PI / 6, 100);
        auto point = [&](CPoint at) { return AddPiecePoint(m_piece, at); };
        CGDrillAttr drillAttr;
        drillAttr.m_nRadius = 300;
        m_drill = Add(new CGDrillHole(m_piece, point({2000, 2000}), drillAttr));
        m_button = Add(new CGButtonHole(m_piece));
        m_button->SetOnPoint(point({3000, 3000}));
        CGButtonHoleAttr attr;
        attr.SetValues(1, 0.0, 1000, 200, 0, 0, 0);
        m_button->SetAttributes(attr);
        m_line = AddPieceLine(m_piece, {{{1000, 10000}}, {{15000, 10000}}})->GetLine();
        const std::vector<CGDPPoint*> ends = NodePoints(m_line);
        const std::vector<std::vector<int>> gaps(3, std::vector<int>(4, 1000));
        m_drillRow = Add(new CGDrillHole(m_piece, m_line, {5, 5, 5}, ends[0], 1, {500, 500, 500}, gaps, drillAttr));
        m_buttonLine = AddPieceLine(m_piece, {{{1000, 15000}}, {{15000, 15000}}})->GetLine();
        m_buttonRow = Add(new CGButtonHole(m_piece));
        m_buttonRow->SetBySpacing(m_buttonLine, {3, 3, 3}, NodePoints(m_buttonLine)[0], 1, {500, 500, 500},
                                  std::vector<std::vector<int>>(3, std::vector<int>(2, 1000)));
        m_buttonRow->SetAttributes(attr);
    }
    void TearDown() override {
        m_drillTool.Reset();
        m_buttonTool.Reset();
        DraftBytesTest::TearDown();
    }
    template <class T>
    T* Add(T* p) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
        return p;
    }
    // The right press the adjust tool hands over: the hole picked in the size.
    int Press(CTKSTool& tool, CGPPrimitive* hole, int size = 1) {
        tool.m_PickState.m_Pick.m_nKind = PICK_PIECE_ELEMENT;
        tool.m_PickState.m_Pick.m_pHost = hole;
        tool.m_PickState.m_Pick.m_pPiece = m_piece;
        tool.m_PickState.m_Pick.m_nSize = size;
        return tool.OnRButtonDown(MK_RBUTTON, CPoint(0, 0));
    }

public:
    static CHoleRowParams Params(CGHoleRow* row) {
        CHoleRowParams p;
        row->GetParams(&p);
        return p;
    }

protected:
    CGPattern* m_piece = nullptr;
    CGDrillHole* m_drill = nullptr;
    CGButtonHole* m_button = nullptr;
    CGDPLine* m_line = nullptr;
    CGDPLine* m_buttonLine = nullptr;
    CGDrillHole* m_drillRow = nullptr;
    CGButtonHole* m_buttonRow = nullptr;
    CTModifyDrill m_drillTool;
    CTModifyButtonHole m_buttonTool;
};

}  // namespace

// A press on another kind is refused and changes nothing.
TEST_F(ModifyHole, OtherKindsAreRefused) {
    const std::vector<BYTE> before = Bytes();
    EXPECT_EQ(Press(m_drillTool, m_button), 0);
    EXPECT_EQ(Press(m_buttonTool, m_drill), 0);
    EXPECT_EQ(Press(m_drillTool, nullptr), 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

// A drill hole on a point: 121 works on a copy, so OK pushes one entry and
// Cancel pushes none (the redo list is not emptied).
TEST_F(ModifyHole, SingleDrillHoleEditsACopy) {
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CDrillHoleAttrDlg>(IDD_DRILL_ATTR, [](CDrillHoleAttrDlg& dlg) {
        EXPECT_EQ(dlg.GetAttributes().m_nRadius, 300);
        dlg.m_nRadius = 700;
        dlg.OnCancel();
    });
    EXPECT_EQ(Press(m_drillTool, m_drill), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(m_drillTool.m_pHole, nullptr);

    m_runner.ExpectDialog<CDrillHoleAttrDlg>(IDD_DRILL_ATTR, [](CDrillHoleAttrDlg& dlg) {
        CGDrillAttr attr = dlg.GetAttributes();
        attr.m_nRadius = 700;
        dlg.SetAttributes(attr);
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(Press(m_drillTool, m_drill), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_drill->GetAttributes().m_nRadius, 700);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
}

// A buttonhole on a point: 172 previews on it, the design view repainted
// as its angle is typed; Cancel after changing the type rolls the entry back
// (the style, the undo list and the redo list as before); OK keeps the type
// under one entry.
TEST_F(ModifyHole, SingleButtonHolePreviewsAndRollsBack) {
    const std::vector<BYTE> before = Bytes();
    // The angle is typed into the dialog's edit and read from there.
    m_runner.SetExchangesData(true);
    m_runner.ExpectDialog<CButtonHoleAttrDlg>(IDD_BUTTONHOLE_ATTR, [this, &before](CButtonHoleAttrDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(dlg.m_nType, 1);
        const int painted = m_draft.m_nInvalidated;
        site.SetText(IDC_BHATTR_ANGLE, "20");
        dlg.OnAngleChanged();
        EXPECT_GT(m_draft.m_nInvalidated, painted) << "the view shows the buttonhole as typed";
        EXPECT_NE(Bytes(), before);
        dlg.m_nType = 3;
        dlg.OnCancel();
    });
    EXPECT_EQ(Press(m_buttonTool, m_button), 1);
    m_runner.SetExchangesData(false);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    EXPECT_EQ(m_buttonTool.m_pHole, nullptr);

    m_piece = m_style->GetPatternAt(0);
    CGButtonHole* button = nullptr;
    for (int i = 0; i < m_piece->GetPrimitiveCount() && !button; ++i)
        if (auto* b = dynamic_cast<CGButtonHole*>(m_piece->GetPrimitiveAt(i)); b && dynamic_cast<CGDPPoint*>(b->GetAnchor()))
            button = b;
    ASSERT_NE(button, nullptr);
    m_runner.ExpectDialog<CButtonHoleAttrDlg>(IDD_BUTTONHOLE_ATTR, [](CButtonHoleAttrDlg& dlg) {
        dlg.m_nType = 3;
        dlg.m_dAngle = 45.0;
        dlg.m_bFixedAngle = 1;
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(Press(m_buttonTool, button), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    int type = 0, d[5] = {};
    double angle = 0.0;
    CPoint points[10];
    int stale = 0;
    button->GetAttributes().GetAll(&type, &angle, &d[0], &d[1], &d[2], &d[3], &d[4], points, &stale);
    EXPECT_EQ(type, 3);
    EXPECT_DOUBLE_EQ(angle, 45.0);
    EXPECT_EQ(button->GetExtraValue(), 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
}

// The row rules on OK, case by case, each under one entry whose rollback
// gives the bytes of before.
TEST_F(ModifyHole, RowRulesOnOk) {
    struct Case {
        const char* what;
        bool buttonHole;
        std::function<void(CHoleLineValues&)> fill;
        std::function<void(ModifyHole&, CGHoleRow*)> check;
    };
    const Case cases[] = {
        {"spacing 0 with count 5 leaves one hole in that size", false,
         [](CHoleLineValues& v) { v.spacings = {0, 800, 900}; },
         [](ModifyHole& t, CGHoleRow* row) {
             const CHoleRowParams p = t.Params(row);
             EXPECT_EQ(p.counts, (std::vector<int>{1, 5, 5}));
             EXPECT_TRUE(p.gaps[0].empty());
             EXPECT_EQ(p.gaps[1], std::vector<int>(4, 800));
             EXPECT_EQ(p.gaps[2], std::vector<int>(4, 900));
         }},
        {"hidden ends at fixed spacing are shown", false,
         [](CHoleLineValues& v) {
             v.hideFirst = 1;
             v.hideLast = 1;
         },
         [](ModifyHole& t, CGHoleRow* row) {
             EXPECT_EQ(t.Params(row).showFirst, 1);
             EXPECT_EQ(t.Params(row).showLast, 1);
         }},
        {"equal division turned on divides the row evenly", false,
         [](CHoleLineValues& v) {
             v.evenly = 1;
             v.hideLast = 1;
         },
         [](ModifyHole& t, CGHoleRow* row) {
             const CHoleRowParams p = t.Params(row);
             EXPECT_EQ(p.mode, HOLES_EVENLY);
             EXPECT_EQ(p.counts, (std::vector<int>{5, 5, 5}));
             EXPECT_EQ(p.showLast, 0);
         }},
        {"grouping off gives groups of one", false,
         [](CHoleLineValues& v) {
             v.grouped = 0;
             v.perGroup = 3;
         },
         [](ModifyHole& t, CGHoleRow* row) { EXPECT_EQ(t.Params(row).groupSize, 1); }},
        {"grouping on takes the group size", false,
         [](CHoleLineValues& v) {
             v.grouped = 1;
             v.perGroup = -2;
         },
         [](ModifyHole& t, CGHoleRow* row) { EXPECT_EQ(t.Params(row).groupSize, 2); }},
        {"buttonhole row: counts and the fixed angle", true,
         [](CHoleLineValues& v) {
             v.counts = {2, 4, 4};
             v.spacings = {1200, 1200, 1200};
             v.fixedAngle = 1;
         },
         [](ModifyHole& t, CGHoleRow* row) {
             const CHoleRowParams p = t.Params(row);
             EXPECT_EQ(p.counts, (std::vector<int>{2, 4, 4}));
             EXPECT_EQ(p.gaps[0], std::vector<int>(1, 1200));
             EXPECT_EQ(static_cast<CGButtonHole*>(row)->GetExtraValue(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_piece = m_style->GetPatternAt(0);
        const std::vector<CGHoleRow*> rows = [&] {
            std::vector<CGHoleRow*> out;
            for (int i = 0; i < m_piece->GetPrimitiveCount(); ++i)
                if (auto* row = dynamic_cast<CGHoleRow*>(m_piece->GetPrimitiveAt(i));
                    row && dynamic_cast<CGDPLine*>(row->GetAnchor()))
                    out.push_back(row);
            return out;
        }();
        ASSERT_EQ(rows.size(), 2u);
        CGHoleRow* row = c.buttonHole ? rows[1] : rows[0];
        const std::vector<BYTE> before = Bytes();
        m_runner.ExpectDialog<CHoleLineDlg>(c.buttonHole ? IDD_BUTTONHOLE_LINE : IDD_DRILL_LINE,
                                            [&](CHoleLineDlg& dlg) {
                                                EXPECT_EQ(dlg.m_Lengths, std::vector<int>(3, 14000));
                                                EXPECT_EQ(dlg.m_Values.counts[1], c.buttonHole ? 3 : 5);
                                                c.fill(dlg.m_Values);
                                                dlg.OnOK();
                                            });
        CTKSTool& tool = c.buttonHole ? static_cast<CTKSTool&>(m_buttonTool) : m_drillTool;
        EXPECT_EQ(Press(tool, row), 1);
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        c.check(*this, row);
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// An ungrouped row opens with groups of two ready in its group size, as a
// fresh row does; the row itself stays ungrouped.
TEST_F(ModifyHole, AnUngroupedRowOpensWithGroupsOfTwo) {
    int grouped = -1, perGroup = 0;
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_DRILL_LINE, [&](CHoleLineDlg& dlg) {
        grouped = dlg.m_Values.grouped;
        perGroup = dlg.m_Values.perGroup;
        dlg.OnOK();
    });
    CGHoleRow* row = m_drillRow;
    ASSERT_EQ(Params(row).groupSize, 1);
    EXPECT_EQ(Press(m_drillTool, row), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(grouped, 0);
    EXPECT_EQ(perGroup, 2);
    EXPECT_EQ(Params(row).groupSize, 1) << "OK keeps the row ungrouped";
}

// A row at a fixed spacing loads its direction from where it starts: from
// the line's last node it runs back along the line whatever flag it stored,
// and it hides no end hole; OK writes that direction, so its holes stand
// back from the last node.
TEST_F(ModifyHole, AFixedSpacingRowTakesItsDirectionFromItsStart) {
    const std::vector<CGDPPoint*> ends = NodePoints(m_line);
    CGDrillAttr attr;
    attr.m_nRadius = 300;
    auto* row = Add(new CGDrillHole(m_piece, m_line, {3, 3, 3}, ends[1], 1, {500, 500, 500},
                                    std::vector<std::vector<int>>(3, std::vector<int>(2, 1000)), attr));
    CHoleRowParams stored = Params(row);
    stored.showFirst = stored.showLast = 0;
    row->SetParams(stored);
    int direction = -1, hideFirst = -1, hideLast = -1, evenly = -1;
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_DRILL_LINE, [&](CHoleLineDlg& dlg) {
        direction = dlg.m_Values.direction;
        hideFirst = dlg.m_Values.hideFirst;
        hideLast = dlg.m_Values.hideLast;
        evenly = dlg.m_Values.evenly;
        dlg.OnOK();
    });
    EXPECT_EQ(Press(m_drillTool, row), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(evenly, 0);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(hideFirst, 0);
    EXPECT_EQ(hideLast, 0);
    EXPECT_EQ(Params(row).direction, 0);
    std::vector<int> xs;
    CPoint p;
    CGDrillAttr a;
    for (int i = 0; row->GetHole(1, i, &p, &a); ++i) xs.push_back(p.x);
    ASSERT_EQ(xs.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(xs[static_cast<std::size_t>(i)], 14500 - 1000 * i, 2) << "hole " << i;
}

// Every count 0 deletes the row in every size; its undo brings it back.
// Cancel of the row dialog leaves the bytes and both lists as before.
TEST_F(ModifyHole, RowCountsZeroDeleteAndCancelKeeps) {
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_DRILL_LINE, [](CHoleLineDlg& dlg) {
        dlg.m_Values.counts = {9, 9, 9};
        dlg.OnCancel();
    });
    EXPECT_EQ(Press(m_drillTool, m_drillRow), 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    m_piece = m_style->GetPatternAt(0);
    CGHoleRow* row = nullptr;
    for (int i = 0; i < m_piece->GetPrimitiveCount() && !row; ++i)
        if (auto* r = dynamic_cast<CGDrillHole*>(m_piece->GetPrimitiveAt(i)); r && dynamic_cast<CGDPLine*>(r->GetAnchor()))
            row = r;
    ASSERT_NE(row, nullptr);
    const int primitives = m_piece->GetPrimitiveCount();
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_DRILL_LINE, [](CHoleLineDlg& dlg) {
        dlg.m_Values.counts = {0, 0, 0};
        dlg.OnOK();
    });
    EXPECT_EQ(Press(m_drillTool, row), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), primitives - 1);
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(m_piece->IsInSize(s, row));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}
