// The drill hole and buttonhole tools on the detail harness: the placement
// both share, run as one table by each tool, and what each adds (attributes,
// the buttonhole's dragged direction, right-click hand-over).
#include "DetailFixture.h"

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "settings/CustomBar.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "DrawnCalls.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/HoleDialogs.h"
#include "tooldialogs/PerSizeValuesDlg.h"
#include "widgets/grid/SizeValueGrid.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "geometry/ViewTransform.h"
#include "model/kinds/GPointMark.h"
#include "tools/details/HoleTools.h"
#include "tools/details/Notch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// What the shared table needs to know of each tool.
template <class Tool>
struct CHoleTraits;
template <>
struct CHoleTraits<CTDrill> {
    using Hole = CGDrillHole;
    static constexpr UINT kPointDlg = IDD_DRILL_POINT;
    static constexpr UINT kLineDlg = IDD_DRILL_LINE;
    static std::vector<CPoint> Positions(CGDrillHole* hole, int size) {
        std::vector<CPoint> out;
        CPoint p;
        CGDrillAttr a;
        for (int i = 0; hole->GetHole(size, i, &p, &a); ++i) out.push_back(p);
        return out;
    }
};
template <>
struct CHoleTraits<CTButtonHole> {
    using Hole = CGButtonHole;
    static constexpr UINT kPointDlg = IDD_BUTTONHOLE_POINT;
    static constexpr UINT kLineDlg = IDD_BUTTONHOLE_LINE;
    static std::vector<CPoint> Positions(CGButtonHole* hole, int size) {
        std::vector<CPoint> out;
        CGButtonHoleAttrList list;
        hole->GetHoles(size, &list);
        for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).GetPosition());
        return out;
    }
};

std::vector<int> PerSize(int s0, int s1, int s2) {
    return {s0, s1, s2};
}

template <class Tool>
class HolePlacementTest : public DetailToolTest<Tool> {
protected:
    using Traits = CHoleTraits<Tool>;
    using Hole = typename Traits::Hole;

    // Every hole of the kind in a size.
    std::vector<CPoint> AllHoles(int size) {
        std::vector<CPoint> out;
        for (Hole* hole : this->template Items<Hole>()) {
            if (!this->m_pPiece->IsInSize(size, hole)) continue;
            for (CPoint p : Traits::Positions(hole, size)) out.push_back(p);
        }
        return out;
    }
    // A click of the tool (the buttonhole places on the release) answered by
    // a point dialog script.
    void ClickWithPointValues(CPoint piecePoint, std::function<void(CHolePointValues&)> fill, bool ok = true) {
        this->m_runner.template ExpectDialog<CHolePointDlg>(Traits::kPointDlg, [=](CHolePointDlg& dlg) {
            EXPECT_NE(dlg.m_pHole, nullptr);
            fill(dlg.m_Values);
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        this->Click(this->m_tool, this->At(piecePoint));
    }
};

using HoleTools = ::testing::Types<CTDrill, CTButtonHole>;
TYPED_TEST_SUITE(HolePlacementTest, HoleTools);

constexpr CPoint kFree{10000, 15000};

TYPED_TEST(HolePlacementTest, OneHoleAtFreePositionAndSizeOffsets) {
    const std::vector<BYTE> before = this->Bytes();
    // Start offsets move the one hole in the graded sizes only.
    this->ClickWithPointValues(kFree, [](CHolePointValues& v) {
        v.startX = PerSize(-500, 700, 500);
        v.startY = PerSize(0, 700, 300);
    });
    EXPECT_TRUE(this->m_runner.Problems().empty());
    ASSERT_EQ(this->m_runner.PendingScripts(), 0u);
    const std::vector<CPoint> base = this->AllHoles(1);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_LE(std::abs(base[0].x - kFree.x), 10);
    EXPECT_LE(std::abs(base[0].y - kFree.y), 10);
    const struct {
        int size, x, y;
    } shifts[] = {{0, -500, 0}, {2, 500, 300}};
    for (const auto& s : shifts) {
        const std::vector<CPoint> holes = this->AllHoles(s.size);
        ASSERT_EQ(holes.size(), 1u);
        const CPoint moved = this->m_pPiece->RotatePoint(holes[0].x - base[0].x, holes[0].y - base[0].y);
        EXPECT_NEAR(moved.x, s.x, 2) << "size " << s.size;
        EXPECT_NEAR(moved.y, -s.y, 2) << "size " << s.size;
    }
    EXPECT_EQ(this->m_bytes.m_entries.size(), 1u);
    this->ExpectUndoGives(before);
}

// What the point dialog's values make, in every size.
TYPED_TEST(HolePlacementTest, PointDialogValuesMakeRowsAndRuns) {
    const struct {
        const char* name;
        std::function<void(CHolePointValues&)> fill;
        std::vector<int> holesPerSize;
    } cases[] = {
        {"counts 3 5 4 unlinked: 5 separate holes in every size",
         [](CHolePointValues& v) {
             v.counts = PerSize(3, 5, 4);
             v.offsetX = PerSize(1000, 1000, 1000);
         },
         {5, 5, 5}},
        {"3 holes a group, 2 groups: 6",
         [](CHolePointValues& v) {
             v.counts = PerSize(2, 2, 2);
             v.grouped = 1;
             v.perGroup = 3;
             v.groupSpacings = PerSize(300, 300, 300);
             v.offsetX = PerSize(2000, 2000, 2000);
         },
         {6, 6, 6}},
        {"a linked row: one line, its own count in each size",
         [](CHolePointValues& v) {
             v.counts = PerSize(2, 3, 4);
             v.linked = 1;
             v.offsetX = PerSize(1000, 1000, 1000);
         },
         {2, 3, 4}},
        {"a linked row whose offsets are 0 in a size has one hole there",
         [](CHolePointValues& v) {
             v.counts = PerSize(3, 3, 3);
             v.linked = 1;
             v.offsetX = PerSize(1000, 0, 1000);
         },
         {3, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* hole : this->template Items<typename TestFixture::Hole>()) this->m_pPiece->DeletePrimitive(-1, hole);
        this->ClickWithPointValues(kFree, c.fill);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(static_cast<int>(this->AllHoles(s).size()), c.holesPerSize[static_cast<std::size_t>(s)])
                << "size " << s;
        this->CheckModelInEverySize();
    }
}

TYPED_TEST(HolePlacementTest, LinkedRowEndsOneMillimetreAlongXWhereOffsetsAreZero) {
    this->ClickWithPointValues(kFree, [](CHolePointValues& v) {
        v.counts = PerSize(3, 3, 3);
        v.linked = 1;
        v.offsetX = PerSize(1000, 0, 1000);
    });
    const auto rows = this->template Items<typename TestFixture::Hole>();
    ASSERT_EQ(rows.size(), 1u);
    const CPoint a = rows[0]->GetStartPoint()->GetPos(1), b = rows[0]->GetEndPoint()->GetPos(1);
    EXPECT_EQ(b - a, CSize(100, 0));
}

// Clicks that make nothing leave the bytes and the undo list as they were.
TYPED_TEST(HolePlacementTest, NothingMadeLeavesStyleAlone) {
    const std::vector<BYTE> before = this->Bytes();
    const struct {
        const char* name;
        bool cancel;
        std::function<void(CHolePointValues&)> fill;
    } cases[] = {
        {"cancelled", true, [](CHolePointValues&) {}},
        {"count 0", false, [](CHolePointValues& v) { v.counts = PerSize(0, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->ClickWithPointValues(kFree, c.fill, !c.cancel);
        EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
        this->ExpectUntouched(before, 0);
    }
    // Outside every piece no dialog opens.
    this->Click(this->m_tool, CPoint(-200000, -200000));
    this->m_tool.Cancel();
    this->m_tool.UndoStep();
    this->ExpectUntouched(before, 0);
    EXPECT_FALSE(this->m_tool.CanUndoStep());
}

// A click on the assistant curve opens the on-line dialog: holes spread
// evenly between its ends, or by spacing, where a spacing of 0 leaves one.
TYPED_TEST(HolePlacementTest, HolesAlongAssistantCurve) {
    const struct {
        const char* name;
        std::function<void(CHoleLineValues&)> fill;
        int holes;
    } cases[] = {
        {"evenly, 3", [](CHoleLineValues& v) { v.counts = PerSize(3, 3, 3); }, 3},
        {"by spacing 0, count 5: one hole",
         [](CHoleLineValues& v) {
             v.evenly = 0;
             v.counts = PerSize(5, 5, 5);
         },
         1},
        {"by spacing 20 mm, count 4",
         [](CHoleLineValues& v) {
             v.evenly = 0;
             v.counts = PerSize(4, 4, 4);
             v.spacings = PerSize(2000, 2000, 2000);
         },
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* hole : this->template Items<typename TestFixture::Hole>()) this->m_pPiece->DeletePrimitive(-1, hole);
        this->m_runner.template ExpectDialog<CHoleLineDlg>(TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg) {
            ASSERT_EQ(dlg.m_Lengths.size(), 3u);
            EXPECT_EQ(dlg.m_Lengths[1], 15000);
            EXPECT_EQ(dlg.m_Lengths[2], 15500);
            c.fill(dlg.m_Values);
            dlg.OnOK();
        });
        this->Click(this->m_tool, this->At({12000, 10000}));
        EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
        const std::vector<CPoint> holes = this->AllHoles(1);
        EXPECT_EQ(static_cast<int>(holes.size()), c.holes);
        for (CPoint p : holes) EXPECT_NEAR(p.y, 10000, 2);
    }
}

// A row picked near the assistant curve's last end runs back along it: at a
// fixed spacing of 20 mm the four holes stand 20 mm apart from that end, and
// the row keeps the direction when made. The row being made holds the
// dialog's first values (its group spacing) from the opening.
TYPED_TEST(HolePlacementTest, ARowFromTheLastEndRunsBackAlongTheLine) {
    std::vector<int> spacingAtOpening;
    this->m_runner.template ExpectDialog<CHoleLineDlg>(TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg) {
        CHoleRowParams params;
        dlg.m_pHole->GetParams(&params);
        spacingAtOpening = params.groupSpacings;
        EXPECT_EQ(dlg.m_Values.direction, 0);
        dlg.m_Values.evenly = 0;
        dlg.m_Values.counts = PerSize(4, 4, 4);
        dlg.m_Values.spacings = PerSize(2000, 2000, 2000);
        dlg.OnOK();
    });
    this->Click(this->m_tool, this->At({19000, 10000}));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    // The group spacing the dialog opens with, already in the row.
    ASSERT_EQ(spacingAtOpening.size(), 3u);
    EXPECT_GT(spacingAtOpening[0], 0);
    EXPECT_EQ(spacingAtOpening, std::vector<int>(3, spacingAtOpening[0]));
    const std::vector<CPoint> holes = this->AllHoles(1);
    ASSERT_EQ(holes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(holes[static_cast<std::size_t>(i)].x, 20000 - 2000 * i, 2) << "hole " << i;
        EXPECT_NEAR(holes[static_cast<std::size_t>(i)].y, 10000, 2) << "hole " << i;
    }
}

// A hole placed on a hole of a row along a drafting line over the piece
// stands on that row's hole of the same index in every size that has it, not
// at the click; a size with fewer holes keeps the place along the row's line.
TYPED_TEST(HolePlacementTest, AHoleOnARowsHoleTakesItsPlaceInEverySize) {
    using Hole = typename TestFixture::Hole;
    AddToolLine(this->m_style, {this->DraftingPointOver({8000, 14000}), this->DraftingPointOver({22000, 14000})});
    this->m_runner.template ExpectDialog<CHoleLineDlg>(TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg) {
        dlg.m_Values.evenly = 0;
        dlg.m_Values.counts = PerSize(4, 4, 1);
        dlg.m_Values.spacings = PerSize(1800, 2000, 2000);
        dlg.OnOK();
    });
    this->Click(this->m_tool, this->At({15000, 14000}));
    const std::vector<Hole*> rows = this->template Items<Hole>();
    ASSERT_EQ(rows.size(), 1u);
    Hole* row = rows[0];
    std::vector<std::vector<CPoint>> holes;
    for (int s = 0; s < 3; ++s) holes.push_back(TestFixture::Traits::Positions(row, s));
    ASSERT_EQ(holes[1].size(), 4u);
    ASSERT_EQ(holes[2].size(), 1u);
    const CPoint second = holes[1][1];
    ASSERT_NE(holes[0][1], second);
    this->ClickWithPointValues(second + CPoint(40, 30), [](CHolePointValues&) {});
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    const std::vector<Hole*> after = this->template Items<Hole>();
    ASSERT_EQ(after.size(), 2u);
    Hole* made = after[0] == row ? after[1] : after[0];
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> at = TestFixture::Traits::Positions(made, s);
        ASSERT_EQ(at.size(), 1u) << s;
        // Size 2 has one hole: the place along the line, the same as the base size's.
        EXPECT_EQ(at[0], s < 2 ? holes[static_cast<std::size_t>(s)][1] : second) << "size " << s;
    }
    this->CheckModelInEverySize();
}

// The point dialog, its controls exchanged: a start offset typed moves the
// hole being made at once (the view repainted) and the one hole made stands
// there; the steps and
// "关联" wait for more than one hole, "关联" ticked when it becomes available
// (two groups of three) and cleared for one hole; three holes with no step
// between them make one.
TYPED_TEST(HolePlacementTest, ThePointDialogMovesTheHoleAndOffersTheLinkForSeveral) {
    this->m_runner.SetExchangesData(true);
    const int b = this->m_style->GetBaseSizeIndex();
    CPoint moved;
    bool stepsAtFirst = true, linkAtFirst = true, linkForSix = false, tickedForSix = false, linkForOne = true;
    int tickedForOne = 1, groupSpacing = 0;
    bool repainted = false;
    const auto script = [&](CHolePointDlg& dlg, CScriptDialogSite& site, bool several) {
        stepsAtFirst = site.Control(IDC_HOLE_OFFSET_X).enabled;
        linkAtFirst = site.Control(IDC_HOLE_LINKED).enabled;
        if (several) {
            groupSpacing = dlg.m_Values.groupSpacings[static_cast<std::size_t>(b)];
            site.SetText(dlg.m_idCount, "3");
            dlg.OnCountChanged();
            dlg.OnOK();
            return;
        }
        const int painted = this->m_draft.m_nInvalidated;
        site.SetText(IDC_HOLE_START_X, "10");
        dlg.OnStartChanged();
        moved = static_cast<CGDPPoint*>(dlg.m_pHole->GetAnchor())->GetPos(b);
        repainted = this->m_draft.m_nInvalidated > painted;
        site.SetText(dlg.m_idCount, "2");
        site.SetCheck(dlg.m_idGrouped, 1);
        site.SetText(dlg.m_idPerGroup, "3");
        dlg.OnCountChanged();
        linkForSix = site.Control(IDC_HOLE_LINKED).enabled;
        tickedForSix = site.GetCheck(IDC_HOLE_LINKED) != 0;
        site.SetText(dlg.m_idCount, "1");
        site.SetCheck(dlg.m_idGrouped, 0);
        dlg.OnCountChanged();
        linkForOne = site.Control(IDC_HOLE_LINKED).enabled;
        tickedForOne = site.GetCheck(IDC_HOLE_LINKED);
        dlg.OnOK();
    };
    this->m_runner.template ExpectDialog<CHolePointDlg>(
        TestFixture::Traits::kPointDlg, [&](CHolePointDlg& dlg, CScriptDialogSite& site) { script(dlg, site, false); });
    this->Click(this->m_tool, this->At(kFree));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    const CPoint along = this->m_pPiece->UnrotatePoint(1000, 0);
    EXPECT_EQ(moved, CPoint(kFree.x + along.x, kFree.y + along.y));
    EXPECT_TRUE(repainted) << "the moved point shows as the offset is typed";
    ASSERT_EQ(this->AllHoles(b).size(), 1u);
    EXPECT_LE(std::abs(this->AllHoles(b)[0].x - moved.x), 2);
    EXPECT_LE(std::abs(this->AllHoles(b)[0].y - moved.y), 2);
    EXPECT_FALSE(stepsAtFirst);
    EXPECT_FALSE(linkAtFirst);
    EXPECT_TRUE(linkForSix);
    EXPECT_TRUE(tickedForSix);
    EXPECT_FALSE(linkForOne);
    EXPECT_EQ(tickedForOne, 0);

    for (auto* hole : this->template Items<typename TestFixture::Hole>()) this->m_pPiece->DeletePrimitive(-1, hole);
    this->m_runner.template ExpectDialog<CHolePointDlg>(
        TestFixture::Traits::kPointDlg, [&](CHolePointDlg& dlg, CScriptDialogSite& site) { script(dlg, site, true); });
    this->Click(this->m_tool, this->At(kFree));
    EXPECT_EQ(this->AllHoles(b).size(), 1u) << "no step between them: one hole";
    // A group opens with room between its holes: twice the drill radius, or
    // 10 mm between buttonholes.
    const int units = this->m_style->GetUnitsPerMM();
    const bool drill = std::is_same_v<TypeParam, CTDrill>;
    EXPECT_EQ(groupSpacing, drill ? 2 * SettingToUnits(g_DrillRadius) : 10 * units);
}

// A count or group size that is not a number counts as its leading integer
// (none: 0), in the point and the line dialog: no message while typing, none
// at OK, and the holes follow what the texts mean.
TYPED_TEST(HolePlacementTest, CountTextsThatAreNotNumbersCountAsTheirLeadingInteger) {
    this->m_runner.SetExchangesData(true);
    CRecordingReporter reporter;
    CMessageReporter* previous = SetMessageReporter(&reporter);
    const int b = this->m_style->GetBaseSizeIndex();
    std::vector<int> pointCounts, lineCounts;
    int pointGrouped = -1, lineGrouped = -1;
    this->m_runner.template ExpectDialog<CHolePointDlg>(
        TestFixture::Traits::kPointDlg, [&](CHolePointDlg& dlg, CScriptDialogSite& site) {
            site.SetText(IDC_HOLE_OFFSET_X, "5");
            for (const char* typed : {"-", "x", "2 holes"}) {
                site.SetText(dlg.m_idCount, typed);
                dlg.OnCountChanged();
                EXPECT_EQ(site.GetText(dlg.m_idCount), typed) << "the text stays as typed";
            }
            site.SetCheck(dlg.m_idGrouped, 1);
            site.SetText(dlg.m_idPerGroup, "many");
            dlg.OnCountChanged();
            dlg.OnOK();
            pointCounts = dlg.m_Values.counts;
            pointGrouped = dlg.m_Values.grouped;
        });
    this->Click(this->m_tool, this->At(kFree));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(pointCounts, PerSize(2, 2, 2));
    EXPECT_EQ(pointGrouped, 0) << "a group size of 0 makes no groups";
    EXPECT_EQ(this->AllHoles(b).size(), 2u);

    for (auto* hole : this->template Items<typename TestFixture::Hole>()) this->m_pPiece->DeletePrimitive(-1, hole);
    this->m_runner.template ExpectDialog<CHoleLineDlg>(
        TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg, CScriptDialogSite& site) {
            site.SetText(dlg.m_idCount, "4th");
            dlg.OnValuesChanged();
            site.SetCheck(IDC_HOLE_GROUPED_LINE, 1);
            site.SetText(IDC_HOLE_GROUP_COUNT_LINE, "-");
            dlg.OnValuesChanged();
            dlg.OnOK();
            lineCounts = dlg.m_Values.counts;
            lineGrouped = dlg.m_Values.grouped;
        });
    this->Click(this->m_tool, this->At({12000, 10000}));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(lineCounts, PerSize(4, 4, 4));
    EXPECT_EQ(lineGrouped, 0);
    EXPECT_EQ(this->AllHoles(b).size(), 4u);
    EXPECT_TRUE(this->m_runner.Problems().empty());
    EXPECT_EQ(reporter.Messages().size(), 0u);
    SetMessageReporter(previous);
}

// The on-line dialog, its controls exchanged: the row shows what is typed
// while the dialog is open; a count typed with a minus sign counts by its
// size; the first hole can be hidden only while the row starts at the
// line's end (a start distance greys the check and shows the hole again,
// also after OK); a group size of 1 makes no groups.
TYPED_TEST(HolePlacementTest, TheLineDialogShowsTheRowAsTyped) {
    this->m_runner.SetExchangesData(true);
    std::vector<std::size_t> live;
    bool hideAtTheEnd = false, hideWithAStart = true;
    CHoleLineValues accepted;
    this->m_runner.template ExpectDialog<CHoleLineDlg>(
        TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg, CScriptDialogSite& site) {
            const auto type = [&](int id, const std::string& text) {
                site.SetText(id, text);
                dlg.OnValuesChanged();
                live.push_back(this->AllHoles(1).size());
            };
            type(dlg.m_idCount, "-3");
            hideAtTheEnd = site.Control(dlg.m_idHideFirst).enabled;
            site.SetCheck(dlg.m_idHideFirst, 1);
            type(dlg.m_idFirst, "0");
            type(dlg.m_idFirst, "5");
            hideWithAStart = site.Control(dlg.m_idHideFirst).enabled;
            site.SetCheck(IDC_HOLE_GROUPED_LINE, 1);
            type(IDC_HOLE_GROUP_COUNT_LINE, "1");
            dlg.OnOK();
            accepted = dlg.m_Values;
        });
    this->Click(this->m_tool, this->At({12000, 10000}));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(live, (std::vector<std::size_t>{3, 2, 3, 3}));
    EXPECT_TRUE(hideAtTheEnd);
    EXPECT_FALSE(hideWithAStart);
    EXPECT_EQ(accepted.counts, PerSize(3, 3, 3));
    EXPECT_EQ(accepted.hideFirst, 0);
    EXPECT_EQ(accepted.grouped, 0);
    EXPECT_EQ(this->AllHoles(1).size(), 3u);
    ASSERT_EQ(this->template Items<typename TestFixture::Hole>().size(), 1u);
    EXPECT_EQ(this->template Items<typename TestFixture::Hole>()[0]->GetGroupSize(), 1);
}

// A click on a drafting point or line lying over the piece anchors the holes
// at a copy of it in the piece, the same in every size: the point mark or
// assistant curve made for the action is gone afterwards, the copied line
// stays only while a row uses it; a cancelled dialog leaves no trace.
TYPED_TEST(HolePlacementTest, DraftingPointsAndLinesOverThePiece) {
    const CPlacement placement = this->PieceNow()->GetPlacement();
    const auto draftingPoint = [this](CPoint piecePoint) { return this->DraftingPointOver(piecePoint); };
    // A drafting point, not graded, and a drafting line whose far end grows
    // 5 mm a size.
    CGDPPoint* lone = draftingPoint({12000, 5000});
    CGDPPoint* from = draftingPoint({8000, 14000});
    CGDPPoint* to = draftingPoint({22000, 14000});
    for (int s = 0; s < 3; ++s) {
        const CPoint w = placement.Apply(CPoint(22000 + 500 * (s - 1), 14000));
        to->SetPos(s, w.x, w.y);
    }
    AddToolLine(this->m_style, {from, to});
    EXPECT_EQ(lone->GetPos(0), lone->GetPos(2));
    const std::size_t assists = this->template Items<CGAssistantCurve>().size();

    // Cancelled over the point: bytes and undo list as before.
    const std::vector<BYTE> before = this->Bytes();
    // 0.6 mm beside the point: the hole goes on the point itself.
    this->ClickWithPointValues({12060, 5000}, [](CHolePointValues&) {}, false);
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    this->ExpectUntouched(before, 0);

    this->ClickWithPointValues({12060, 5000}, [](CHolePointValues&) {});
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(this->m_bytes.m_entries.size(), 1u);
    this->ExpectUndoGives(before);
    EXPECT_TRUE(this->template Items<CGPointMark>().empty());
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> holes = this->AllHoles(s);
        ASSERT_EQ(holes.size(), 1u) << "size " << s;
        EXPECT_NEAR(holes[0].x, 12000, 1) << "size " << s;
        EXPECT_NEAR(holes[0].y, 5000, 1) << "size " << s;
    }

    // On the line, between its nodes: a row along the copy, 3 holes evenly.
    this->m_runner.template ExpectDialog<CHoleLineDlg>(TestFixture::Traits::kLineDlg, [](CHoleLineDlg& dlg) {
        EXPECT_EQ(dlg.m_Lengths, std::vector<int>(3, 14000)) << "the copy is the base size's shape";
        dlg.m_Values.counts = PerSize(3, 3, 3);
        dlg.OnOK();
    });
    this->Click(this->m_tool, this->At({15000, 14000}));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(this->m_bytes.m_entries.size(), 2u);
    EXPECT_EQ(this->template Items<CGAssistantCurve>().size(), assists);
    for (int s = 0; s < 3; ++s) {
        std::vector<CPoint> holes = this->AllHoles(s);
        ASSERT_EQ(holes.size(), 4u) << "size " << s;
        std::sort(holes.begin(), holes.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
        const int xs[] = {8000, 12000, 15000, 22000};
        for (std::size_t i = 0; i < 4; ++i) {
            if (xs[i] == 12000) continue;
            EXPECT_NEAR(holes[i].x, xs[i], 1) << "size " << s;
            EXPECT_NEAR(holes[i].y, 14000, 1) << "size " << s;
        }
    }
}


// Hovering over a line the row would run along marks the end it would start
// from, the end nearer the cursor: on the piece's assistant curve (in the
// piece's turned frame), and on a drafting line over the piece, where a
// crossing nearer the cursor than that end marks the stretch but not the
// row's start; the click then starts the row from the end that was marked.
TYPED_TEST(HolePlacementTest, HoverMarksTheEndARowStartsFrom) {
    CMarkProbe<TypeParam> probe;
    const auto markAt = [&](CGPattern* piece, CPoint p) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointMark(piece, dc.get(), p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return dc;
    };
    const auto hoverDrawing = [&](CPoint model) {
        this->Move(this->m_tool, model);
        auto dc = std::make_unique<CRecordingDC>();
        this->m_tool.Draw(dc.get());
        return dc;
    };
    CGPattern* piece = this->PieceNow();
    const CPoint first(5000, 10000), last(20000, 10000);
    const int b = this->m_style->GetBaseSizeIndex();
    ASSERT_EQ(this->m_pAssist->GetLine()->GetNodeAt(this->m_pAssist->GetLine()->GetFirstNodePosition())->m_pPoint->GetPos(b),
              first);
    const struct {
        const char* what;
        CPoint at;
        CPoint start, other;
    } onCurve[] = {{"near the first node", {8000, 10000}, first, last},
                   {"near the last node", {17000, 10000}, last, first}};
    for (const auto& c : onCurve) {
        SCOPED_TRACE(c.what);
        const auto drawn = hoverDrawing(this->At(c.at));
        ASSERT_EQ(this->m_tool.m_PickState.m_Pick.m_pHost, this->m_pAssist);
        EXPECT_TRUE(DrawsWithin(*drawn, *markAt(piece, c.start)));
        EXPECT_FALSE(DrawsWithin(*drawn, *markAt(piece, c.other)));
    }

    // A drafting line over the piece from A to B, crossed by another 4 mm
    // from A: 8 mm from A the stretch from the crossing is nearer its
    // start, so the row starts at A, though B is nearer along the line.
    const auto draftingPoint = [this](CPoint piecePoint) { return this->DraftingPointOver(piecePoint); };
    CGDPPoint* a = draftingPoint({8000, 14000});
    CGDPPoint* bEnd = draftingPoint({22000, 14000});
    AddToolLine(this->m_style, {a, bEnd});
    AddToolLine(this->m_style, {draftingPoint({12000, 12000}), draftingPoint({12000, 16000})});
    const auto drawn = hoverDrawing(this->At({16000, 14000}));
    ASSERT_EQ(this->m_tool.m_PickState.m_Pick.m_pPiece, nullptr) << "the drafting line is picked";
    EXPECT_TRUE(DrawsWithin(*drawn, *markAt(nullptr, a->GetPos(b))));
    EXPECT_FALSE(DrawsWithin(*drawn, *markAt(nullptr, bEnd->GetPos(b))));
    int direction = -1;
    this->m_runner.template ExpectDialog<CHoleLineDlg>(TestFixture::Traits::kLineDlg, [&](CHoleLineDlg& dlg) {
        direction = dlg.m_Values.direction;
        dlg.OnCancel();
    });
    this->Click(this->m_tool, this->At({16000, 14000}));
    EXPECT_EQ(this->m_runner.PendingScripts(), 0u);
    EXPECT_EQ(direction, 1) << "from the line's first node, A";
}

using DrillToolTest = DetailToolTest<CTDrill>;
using ButtonHoleToolTest = DetailToolTest<CTButtonHole>;

// "只画" as the default operation makes drill holes that drill.
TEST_F(DrillToolTest, DefaultOperation) {
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        g_DrillCommand = c[0];
        EXPECT_EQ(CTDrill::DefaultAttributes().m_nOperation, c[1]) << c[0];
    }
    g_DrillRadius = 25000;
    EXPECT_EQ(CTDrill::DefaultAttributes().m_nRadius, 250);
}

// A right click on a hole of the tool's own kind asks for its adjust tool;
// elsewhere (or on the other kind) the floating tool panel opens.
TEST_F(DrillToolTest, RightClickHandsOverOnlyOnDrillHoles) {
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [](CHolePointDlg& dlg) { dlg.OnOK(); });
    Click(m_tool, At(kFree));
    ASSERT_EQ(Items<CGDrillHole>().size(), 1u);
    m_draft.m_prompts.clear();
    m_draft.m_panelPoints.clear();
    RightClick(m_tool, At(kFree));
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
    const CArray<UINT> kept = g_CustomCommandLists[0];
    g_CustomCommandLists[0].Add(ID_TOOL_DRILL);
    RightClick(m_tool, At({15000, 18000}));
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    g_CustomCommandLists[0] = kept;
}

// What the drill tool shows: over a hole on a point, the point's mark; over
// a row along a line, only the hole nearest the cursor by its own symbol (not
// the whole row); and while a dialog is open, the hole it is making in the
// tool colour in the base size.
TEST_F(DrillToolTest, TheHoverAndTheOpenDialogShowTheHole) {
    CMarkProbe<CTDrill> probe;
    const int base = m_style->GetBaseSizeIndex();
    bool drawnWhileOpen = false;
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [&](CHolePointDlg& dlg) {
        CRecordingDC drawn, hole;
        m_tool.Draw(&drawn);
        probe.HighlightPrimitive(&hole, dlg.m_pHole, base, false);
        drawnWhileOpen = DrawsWithin(drawn, hole);
        dlg.OnOK();
    });
    Click(m_tool, At(kFree));
    EXPECT_TRUE(drawnWhileOpen);
    ASSERT_EQ(Items<CGDrillHole>().size(), 1u);
    CGDrillHole* single = Items<CGDrillHole>()[0];
    auto* anchor = dynamic_cast<CGDPPoint*>(single->GetAnchor());
    ASSERT_NE(anchor, nullptr);
    {
        SCOPED_TRACE("a hole on a point");
        Move(m_tool, At(anchor->GetPos(base)));
        const CPickInfo& pick = m_tool.m_PickState.m_Pick;
        ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
        ASSERT_EQ(pick.m_pHost, single);
        CRecordingDC drawn, mark;
        m_tool.Draw(&drawn);
        const CPoint at = anchor->GetPos(pick.m_nSize);
        probe.DrawPointMark(m_pPiece, &mark, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        EXPECT_TRUE(DrawsWithin(drawn, mark));
    }
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_DRILL_LINE, [](CHoleLineDlg& dlg) {
        dlg.m_Values.counts = PerSize(3, 3, 3);
        dlg.OnOK();
    });
    Click(m_tool, At({12000, 10000}));
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(Items<CGDrillHole>().size(), 2u);
    CGDrillHole* row = Items<CGDrillHole>()[1];
    // Holes of 10 mm: a row's hole is picked on its rim, away from its line.
    CGDrillAttr wide = row->GetAttributes();
    wide.m_nRadius = 1000;
    row->SetAttributes(wide);
    const std::vector<CPoint> holes = CHoleTraits<CTDrill>::Positions(row, base);
    ASSERT_EQ(holes.size(), 3u);
    {
        SCOPED_TRACE("a row along a line");
        // Off the line, over the rim of the middle hole.
        const CPickInfo& pick = m_tool.m_PickState.m_Pick;
        for (int off = 500; off <= 1500 && pick.m_pHost != row; off += 50) Move(m_tool, At({holes[1].x, holes[1].y + off}));
        ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
        ASSERT_EQ(pick.m_pHost, row);
        ASSERT_EQ(pick.m_nSize, base);
        CRecordingDC drawn, nearest, whole;
        m_tool.Draw(&drawn);
        const CViewTransform view = m_pPiece->GetPlacedView(m_style->GetViewScale());
        CGDrillHole::DrawSymbolAt(&nearest, m_pPiece->GetPlacement(), g_MarkColor1, holes[1], row->GetAttributes(), view,
                                  m_style->GetUnitsPerMM());
        probe.HighlightPrimitive(&whole, row, pick.m_nSize, true);
        EXPECT_TRUE(DrawsWithin(drawn, nearest));
        EXPECT_FALSE(DrawsWithin(drawn, whole));
    }
}

TEST_F(ButtonHoleToolTest, DragAngles) {
    const struct {
        CPoint to;
        double angle;
    } cases[] = {{{100, 0}, 360.0}, {{0, 100}, 270.0}, {{-100, 0}, 180.0}, {{100, -100}, 45.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(CTButtonHole::DragAngle(CPoint(0, 0), c.to), c.angle, 1e-6) << c.to.x << "," << c.to.y;
}

// A click uses the angle setting; a drag along the piece's X axis gives 360
// and puts the buttonhole at the press on a point of its own.
TEST_F(ButtonHoleToolTest, ClickOrDragSetsTheAngle) {
    g_DrillDlgNumber = 30.0;
    m_runner.ExpectDialog<CHolePointDlg>(IDD_BUTTONHOLE_POINT, [](CHolePointDlg& dlg) { dlg.OnOK(); });
    Click(m_tool, At(kFree));
    ASSERT_EQ(Items<CGButtonHole>().size(), 1u);
    EXPECT_DOUBLE_EQ(Items<CGButtonHole>()[0]->GetAttributes().m_dAngle, 30.0);

    // From a design point of the piece (a corner) along +X of the piece.
    m_runner.ExpectDialog<CHolePointDlg>(IDD_BUTTONHOLE_POINT, [](CHolePointDlg& dlg) { dlg.OnOK(); });
    const CPoint corner = Corner(6)->GetPos(1);
    Press(m_tool, At(corner));
    EXPECT_EQ(m_tool.IsPressed(), 1);
    Move(m_tool, At(corner + CSize(3000, 0)));
    Release(m_tool, At(corner + CSize(3000, 0)));
    ASSERT_EQ(Items<CGButtonHole>().size(), 2u);
    CGButtonHole* dragged = Items<CGButtonHole>()[1];
    // Along +X up to the pixel grid: 360, or a hair past it.
    EXPECT_NEAR(std::remainder(dragged->GetAttributes().m_dAngle, 360.0), 0.0, 0.5);
    auto* anchor = dynamic_cast<CGDPPoint*>(dragged->GetAnchor());
    ASSERT_NE(anchor, nullptr);
    EXPECT_NE(anchor, Corner(6));
    EXPECT_EQ(dragged->GetExtraValue(), 0);
}

// On a piece standing unturned, a buttonhole dragged along +X holds the
// angle 360, a whole turn: its dialog reads 0, and OK with the angle left as it reads keeps 360 in the
// buttonhole and in the remembered angle, whose next buttonhole reads 0 too;
// an angle typed in still turns it.
TEST_F(ButtonHoleToolTest, ADragAlongXReadsNoTurnAndKeepsItsAngle) {
    g_DrillDlgNumber = 0.0;
    int shownInWork = 0;
    CPoint offset, centre;
    double turn = 0.0;
    PieceNow()->GetPlacement(&shownInWork, &offset, &centre, &turn);
    PieceNow()->SetPlacement(shownInWork, offset, centre, 0.0);
    const auto readAngle = [this](std::string* shown, const std::string& typed = {}) {
        m_runner.ExpectDialog<CHolePointDlg>(IDD_BUTTONHOLE_POINT, [shown, typed](CHolePointDlg& dlg) {
            *shown = dlg.m_strAngle;
            if (!typed.empty()) {
                dlg.m_strAngle = typed;
                dlg.OnAngleChanged();
            }
            dlg.OnOK();
        });
    };
    std::string shown;
    readAngle(&shown);
    Press(m_tool, At(kFree));
    Move(m_tool, At(kFree + CSize(3000, 0)));
    Release(m_tool, At(kFree + CSize(3000, 0)));
    ASSERT_EQ(Items<CGButtonHole>().size(), 1u);
    EXPECT_EQ(shown, "0");
    EXPECT_DOUBLE_EQ(Items<CGButtonHole>()[0]->GetAttributes().m_dAngle, 360.0);
    EXPECT_DOUBLE_EQ(g_DrillDlgNumber, 360.0);

    readAngle(&shown);
    Click(m_tool, At(kFree + CSize(0, -3000)));
    ASSERT_EQ(Items<CGButtonHole>().size(), 2u);
    EXPECT_EQ(shown, "0") << "the remembered whole turn";
    EXPECT_DOUBLE_EQ(Items<CGButtonHole>()[1]->GetAttributes().m_dAngle, 360.0);

    readAngle(&shown, "15");
    Press(m_tool, At(kFree + CSize(0, -10000)));
    Move(m_tool, At(kFree + CSize(3000, -10000)));
    Release(m_tool, At(kFree + CSize(3000, -10000)));
    ASSERT_EQ(Items<CGButtonHole>().size(), 3u);
    EXPECT_EQ(shown, "0");
    EXPECT_DOUBLE_EQ(Items<CGButtonHole>()[2]->GetAttributes().m_dAngle, 15.0);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// While the button is held a straight band runs from the press to the
// cursor in the piece, also when the press was on a drafting point lying
// over the piece; the cursor outside the piece shows none.
TEST_F(ButtonHoleToolTest, TheHeldPressShowsARubberBand) {
    DraftingPointOver({12000, 5000});
    // A polyline from one pixel position to the other.
    const auto band = [&](CPoint fromPx, CPoint toPx) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        const auto near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2; };
        return std::any_of(dc.GetCalls().begin(), dc.GetCalls().end(), [&](const SDCCall& c) {
            return c.kind == SDCCall::EKind::Polyline && c.points.size() >= 2 && near(c.points[0], fromPx) &&
                   near(c.points[1], toPx);
        });
    };
    const struct {
        const char* what;
        CPoint press;
    } cases[] = {{"on a free position", kFree}, {"on a drafting point over the piece", {12000, 5000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint to = c.press + CSize(3000, 2000);
        Press(m_tool, At(c.press));
        ASSERT_EQ(m_tool.IsPressed(), 1);
        Move(m_tool, At(to));
        EXPECT_TRUE(band(Px(At(c.press)), Px(At(to))));
        Move(m_tool, CPoint(-200000, -200000));
        EXPECT_FALSE(band(Px(At(c.press)), Px(CPoint(-200000, -200000))));
        m_tool.Cancel();
    }
}

TEST_F(ButtonHoleToolTest, ReleaseOutsideThePieceKeepsThePress) {
    const std::vector<BYTE> before = Bytes();
    Press(m_tool, At(kFree));
    Release(m_tool, CPoint(-200000, -200000));
    EXPECT_EQ(m_tool.IsPressed(), 1);
    EXPECT_TRUE(Items<CGButtonHole>().empty());
    m_tool.Cancel();
    EXPECT_EQ(m_tool.IsPressed(), 0);
    ExpectUntouched(before, 0);
}

}  // namespace

// The drill attributes: "只画" in the settings opens on drill; matching is
// offered for one hole only, a number sets both stripes and none clears and
// locks them; OK turns an empty radius into 5 mm and, for every drill hole of
// the style, sets command and radius but keeps number and stripes. A point
// dialog cancelled after that keeps its undo entry.
TEST_F(DrillToolTest, DrillAttributesFromThePointDialog) {
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [](CHolePointDlg& dlg) { dlg.OnOK(); });
    Click(m_tool, At(kFree));
    ASSERT_EQ(Items<CGDrillHole>().size(), 1u);
    CGDrillHole* first = Items<CGDrillHole>()[0];
    CGDrillAttr own = first->GetAttributes();
    own.m_nMatchNumber = 7;
    own.m_bMatchX = 1;
    first->SetAttributes(own);

    g_DrillCommand = 1;
    CDrillHoleAttrDlg fresh;
    EXPECT_EQ(fresh.m_nCommand, 0);
    const struct {
        int matching, number, x, enabled;
    } opens[] = {{1, 0, 0, 0}, {1, 3, 1, 1}, {0, 3, 0, 0}};
    for (const auto& o : opens) {
        CDrillHoleAttrDlg dlg;
        CScriptDialogSite site;
        dlg.m_bMatchingEnabled = o.matching;
        dlg.m_nMatchNumber = o.number;
        dlg.AttachSite(&site);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_bMatchX, o.x) << o.matching << " " << o.number;
        EXPECT_EQ(dlg.m_bMatchY, o.x);
        EXPECT_EQ(site.Control(IDC_DATTR_MATCH_X).enabled, o.enabled != 0);
    }

    const std::size_t entries = m_bytes.m_entries.size();
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [](CHolePointDlg& dlg) {
        dlg.OnDrillAttributes();
        dlg.OnCancel();
    });
    m_runner.ExpectDialog<CDrillHoleAttrDlg>(IDD_DRILL_ATTR, [](CDrillHoleAttrDlg& dlg) {
        EXPECT_EQ(dlg.m_bMatchingEnabled, 1);
        dlg.m_nCommand = 3;
        dlg.m_strRadius.clear();
        dlg.m_bAllDrills = 1;
        dlg.OnOK();
    });
    Click(m_tool, At({15000, 12000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(Items<CGDrillHole>().size(), 1u);
    const CGDrillAttr a = Items<CGDrillHole>()[0]->GetAttributes();
    EXPECT_EQ(a.m_nOperation, 3);
    EXPECT_EQ(a.m_nRadius, 500);
    EXPECT_EQ(a.m_nMatchNumber, 7);
    EXPECT_EQ(a.m_bMatchX, 1);
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1) << "the change to every drill hole stays undoable";
    g_DrillCommand = 0;
}

// The drill attributes opened a second time from the point dialog show what
// the first visit set: every value goes in, as every value comes back (the
// stripes then open as the matching switch says).
TEST_F(DrillToolTest, DrillAttributesOpenAgainWithTheirMatching) {
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [](CHolePointDlg& dlg) {
        dlg.OnDrillAttributes();
        dlg.OnDrillAttributes();
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CDrillHoleAttrDlg>(IDD_DRILL_ATTR, [](CDrillHoleAttrDlg& dlg) {
        dlg.m_nCommand = 2;
        dlg.m_nMatchNumber = 4;
        dlg.m_bMatchX = 1;
        dlg.m_bMatchY = 0;
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CDrillHoleAttrDlg>(IDD_DRILL_ATTR, [](CDrillHoleAttrDlg& dlg) {
        EXPECT_EQ(dlg.m_nCommand, 2);
        EXPECT_EQ(dlg.m_nMatchNumber, 4);
        EXPECT_EQ(dlg.m_bMatchX, 1);
        EXPECT_EQ(dlg.m_bMatchY, 1);
        dlg.m_bMatchY = 0;
        dlg.OnOK();
    });
    Click(m_tool, At(kFree));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(Items<CGDrillHole>().size(), 1u);
    const CGDrillAttr a = Items<CGDrillHole>()[0]->GetAttributes();
    EXPECT_EQ(a.m_nOperation, 2);
    EXPECT_EQ(a.m_nMatchNumber, 4);
    EXPECT_EQ(a.m_bMatchX, 1);
    EXPECT_EQ(a.m_bMatchY, 0);
}

// The buttonhole dialog on a buttonhole of the piece turned 30 degrees: the
// angle shown in the work area, a keyhole applied only once its length holds
// both eye radii and the tail, the remembered values of a chosen type, the
// type's fields, one report for a field left invalid, and Cancel giving the
// buttonhole back.
TEST_F(ButtonHoleToolTest, ButtonHoleDialog) {
    m_runner.ExpectDialog<CHolePointDlg>(IDD_BUTTONHOLE_POINT, [](CHolePointDlg& dlg) { dlg.OnOK(); });
    Click(m_tool, At(kFree));
    ASSERT_EQ(Items<CGButtonHole>().size(), 1u);
    CGButtonHole* hole = Items<CGButtonHole>()[0];
    hole->SetAttributes(CGButtonHoleAttr(2, 30.0, 2000, 600, 900, 300, 200));
    const CGButtonHoleAttr before = hole->GetAttributes();
    CRecordingReporter reporter;
    CMessageReporter* previous = SetMessageReporter(&reporter);

    CButtonHoleAttrDlg dlg;
    CScriptDialogSite site;
    dlg.m_pButtonHole = hole;
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nType, 2);
    EXPECT_EQ(dlg.m_strAngle, "0");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(site.Control(kButtonHoleValueEdits[static_cast<std::size_t>(i)]).visible);

    // Length 20 mm with an eye radius of 6 mm and a tail of 9 mm: not applied.
    dlg.m_strValues[0] = "20";
    dlg.OnValueChanged(0);
    EXPECT_EQ(hole->GetAttributes(), before);
    dlg.OnValueLeft(0);
    dlg.OnValueLeft(0);
    EXPECT_EQ(reporter.Messages().size(), 2u) << "each leaving reports once";
    EXPECT_EQ(site.Focus(), kButtonHoleValueEdits[0]);
    dlg.m_strValues[0] = "21";
    dlg.OnValueChanged(0);
    int type = 0, d[5] = {};
    double angle = 0.0;
    CPoint points[10];
    int stale = 0;
    hole->GetAttributes().GetAll(&type, &angle, &d[0], &d[1], &d[2], &d[3], &d[4], points, &stale);
    EXPECT_EQ(d[0], 2100);
    EXPECT_DOUBLE_EQ(angle, 30.0);

    // Another type brings its remembered values and its own fields.
    g_DrillPresets[8][0] = 40000;
    g_DrillPresets[8][1] = 20000;
    dlg.m_nType = 8;
    dlg.OnTypeChanged();
    EXPECT_EQ(dlg.m_Values[0], 40000);
    EXPECT_EQ(dlg.m_Values[1], 20000);
    EXPECT_TRUE(site.Control(kButtonHoleValueEdits[1]).visible);
    EXPECT_FALSE(site.Control(kButtonHoleValueEdits[2]).visible);

    dlg.OnCancel();
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(hole->GetAttributes(), before);
    SetMessageReporter(previous);
}

// Without a buttonhole the remembered angle is shown and kept; OK refuses a
// value below its bound (the last failing one gets the focus) and otherwise
// keeps the type's values for the next buttonhole.
TEST_F(ButtonHoleToolTest, ButtonHoleDialogChecksOnOk) {
    EXPECT_FALSE(ButtonHoleValuesFit(2, {200000, 60000, 90000, 0, 0}));
    EXPECT_TRUE(ButtonHoleValuesFit(2, {210000, 60000, 90000, 0, 0}));
    CRecordingReporter reporter;
    CMessageReporter* previous = SetMessageReporter(&reporter);
    g_DrillDlgNumber = 12.5;
    CButtonHoleAttrDlg dlg;
    CScriptDialogSite site;
    dlg.m_nType = 7;
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strAngle, "12.5");
    dlg.m_strValues[0] = "0";
    dlg.m_strValues[2] = "-1";
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    ASSERT_EQ(reporter.Messages().size(), 1u);
    EXPECT_EQ(site.Focus(), kButtonHoleValueEdits[2]);
    dlg.m_strValues[0] = "30";
    dlg.m_strValues[1] = "4";
    dlg.m_strValues[2] = "2";
    dlg.OnOK();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(g_DrillDlgValue, 7);
    EXPECT_DOUBLE_EQ(g_DrillDlgNumber, 12.5);
    EXPECT_EQ(g_DrillPresets[7][0], 300000);
    EXPECT_EQ(g_DrillPresets[7][2], 20000);
    SetMessageReporter(previous);
}

// "各码不同" of the drill hole dialog: the per-size grid shows count, start
// offsets and steps; a start offset typed for the base size moves the anchor
// at once; grade steps show the base as 0, lock it and give its value back
// when switched off; OK in the step display hands back absolute values, and
// the dialog's edits are greyed where sizes differ.
TEST_F(DrillToolTest, PerSizeValuesOfThePointDialog) {
    std::vector<int> counts, startX;
    bool greyed = false;
    m_runner.ExpectDialog<CHolePointDlg>(IDD_DRILL_POINT, [&](CHolePointDlg& dlg, CScriptDialogSite& site) {
        dlg.OnPerSizeValues();
        counts = dlg.m_Values.counts;
        startX = dlg.m_Values.startX;
        greyed = !site.Control(dlg.m_idCount).enabled;
        dlg.OnCancel();
    });
    m_runner.ExpectDialog<CPerSizeValuesDlg>(IDD_PER_SIZE_VALUES, [this](CPerSizeValuesDlg& d, CScriptDialogSite& site) {
        EXPECT_FALSE(site.Control(IDC_PSV_ALL_GROUPS).visible);
        CSizeValueGrid* grid = d.GetGrid();
        ASSERT_EQ(grid->GetColumnCount(), 7);
        EXPECT_EQ(d.m_Titles.size(), 5u);
        CGDrillHole* hole = Items<CGDrillHole>()[0];
        auto* anchor = static_cast<CGDPPoint*>(hole->GetAnchor());
        const CPoint before0 = anchor->GetPos(0), before1 = anchor->GetPos(1);
        auto type = [&](int col, int line, const std::string& text) {
            grid->SetCurrentCell(1, col, line);
            grid->SetCellText(1, col, line, text);
            d.OnGridTextChanged(grid);
        };
        const int painted = m_draft.m_nInvalidated;
        type(3, 1, "5");
        const CPoint moved = anchor->GetPos(1);
        EXPECT_NEAR(std::hypot(moved.x - before1.x, moved.y - before1.y), 500.0, 2.0);
        EXPECT_EQ(anchor->GetPos(0), before0);
        EXPECT_GT(m_draft.m_nInvalidated, painted) << "the moved hole shows at once";
        type(3, 2, "7");
        type(2, 2, "3");
        EXPECT_EQ(anchor->GetPos(1), moved) << "other sizes leave the hole alone";

        d.m_bGradeSteps = 1;
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetCellText(1, 3, 1), LengthToTextCurrent(0));
        EXPECT_EQ(grid->GetCellText(1, 3, 2), LengthToTextCurrent(200));
        EXPECT_FALSE(grid->GetBaseLineEditable());
        type(3, 2, "4");
        d.OnOK();
    });
    Click(m_tool, At(kFree));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(counts, PerSize(1, 1, 3));
    EXPECT_EQ(startX, PerSize(0, 500, 900));
    EXPECT_TRUE(greyed);
}

// The on-line dialog's even division on a 100 mm line, 10 mm from each end:
// the spacing it shows, grouped as the gap between groups in whole model
// units; turning the division off keeps the shown spacing in every size.
TEST_F(DrillToolTest, EqualDivisionSpacingOfTheLineDialog) {
    const struct {
        const char* name;
        int count;
        int first, last;
        int perGroup;  // 0: not grouped
        int groupSpacing;
        int spacing;
    } cases[] = {
        {"count 5", 5, 1000, 1000, 0, 0, 2000},
        {"groups of 2, 5 mm apart", 5, 1000, 1000, 2, 500, 1375},
        {"count 4: truncated to whole units", 4, 1000, 1000, 0, 0, 2666},
        {"group size 0 counts as 1", 5, 1000, 1000, -1, 500, 2000},
        {"count 1 shows the line", 1, 1000, 1000, 0, 0, 10000},
        {"count 0 shows the line", 0, 1000, 1000, 0, 0, 10000},
        {"ends longer than the line", 5, 6000, 5000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHoleLineDlg dlg(IDD_DRILL_LINE);
        dlg.m_nBaseSize = 1;
        dlg.m_Lengths = PerSize(10000, 10000, 10000);
        dlg.m_Values.Fresh(3);
        dlg.m_Values.counts = PerSize(c.count, c.count, c.count);
        dlg.m_Values.firstDistances = PerSize(c.first, c.first, c.first);
        dlg.m_Values.lastDistances = PerSize(c.last, c.last, c.last);
        dlg.m_Values.grouped = c.perGroup != 0;
        dlg.m_Values.perGroup = c.perGroup < 0 ? 0 : c.perGroup;
        dlg.m_Values.groupSpacings = PerSize(c.groupSpacing, c.groupSpacing, c.groupSpacing);
        CScriptDialogSite site;
        dlg.AttachSite(&site);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.ComputeEqualSpacing(1), c.spacing);
        EXPECT_EQ(site.GetText(IDC_HOLE_SPACING), LengthToTextCurrent(c.spacing));
    }
    // A count typed in the open dialog shows its spacing; the division
    // turned off keeps it as every size's spacing.
    CHoleLineDlg dlg(IDD_DRILL_LINE);
    dlg.m_nBaseSize = 1;
    dlg.m_Lengths = PerSize(10000, 10000, 10000);
    dlg.m_Values.Fresh(3);
    CScriptDialogSite site(true);
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_EQ(site.GetText(IDC_HOLE_SPACING), LengthToTextCurrent(10000));
    site.SetText(2430, "5");
    dlg.OnValuesChanged();
    EXPECT_EQ(site.GetText(IDC_HOLE_SPACING), LengthToTextCurrent(2500));
    site.SetCheck(IDC_HOLE_EVENLY, 0);
    dlg.OnValuesChanged();
    EXPECT_EQ(dlg.m_Values.spacings, PerSize(2500, 2500, 2500));
    EXPECT_EQ(site.GetText(IDC_HOLE_SPACING), LengthToTextCurrent(2500));
}

// The buttonhole forms of the point and on-line dialogs carry the shape in
// their own window: a type and a value set there shape the buttonholes made,
// OK refuses a bad value as the buttonhole dialog does and keeps the shape as
// the defaults; Cancel gives the buttonhole being made its shape back.
TEST_F(ButtonHoleToolTest, PlacingDialogsChooseTheShape) {
    const int savedPresets[2] = {g_DrillPresets[8][0], g_DrillPresets[8][1]};
    const int savedType = g_DrillDlgValue;
    g_DrillPresets[8][0] = 40000;
    g_DrillPresets[8][1] = 20000;
    CRecordingReporter reporter;
    CMessageReporter* previous = SetMessageReporter(&reporter);
    struct Shape {
        int type = 0;
        int d[5] = {};
    };
    const auto shapeOf = [](const CGButtonHoleAttr& a) {
        Shape s;
        double angle = 0.0;
        CPoint points[10];
        int stale = 0;
        a.GetAll(&s.type, &angle, &s.d[0], &s.d[1], &s.d[2], &s.d[3], &s.d[4], points, &stale);
        return s;
    };
    // Type 8 with a length of 45 mm; a negative width refused on OK with the
    // width focused, then 2 mm taken.
    const auto edit = [&](CButtonHoleShape& shape, CDialog& dlg, CScriptDialogSite& site, bool ok) {
        EXPECT_NE(shape.m_pButtonHole, nullptr);
        EXPECT_TRUE(site.Control(kButtonHoleValueEdits[4]).visible) << "the default type shows five values";
        shape.m_nType = 8;
        shape.OnTypeChanged();
        EXPECT_FALSE(site.Control(kButtonHoleValueEdits[2]).visible);
        EXPECT_FALSE(site.Control(kButtonHoleValuePictures[2]).visible);
        EXPECT_EQ(shape.m_Values[1], 20000) << "the type's remembered values";
        shape.m_strValues[0] = "45";
        shape.OnValueChanged(0);
        EXPECT_EQ(shapeOf(shape.m_pButtonHole->GetAttributes()).d[0], 4500) << "applied live";
        if (!ok) {
            dlg.OnCancel();
            return;
        }
        shape.m_strValues[1] = "-1";
        reporter.Clear();
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(reporter.Messages().size(), 1u);
        EXPECT_EQ(site.Focus(), kButtonHoleValueEdits[1]);
        shape.m_strValues[1] = "2";
        shape.OnValueChanged(1);
        dlg.OnOK();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        g_DrillDlgValue = 2;
        for (auto* hole : Items<CGButtonHole>()) m_pPiece->DeletePrimitive(-1, hole);
        const int type = shapeOf(CTButtonHole::DefaultAttributes(0.0)).type;
        m_runner.ExpectDialog<CHolePointDlg>(IDD_BUTTONHOLE_POINT, [&](CHolePointDlg& dlg, CScriptDialogSite& site) {
            edit(dlg, dlg, site, ok);
        });
        Click(m_tool, At(kFree));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        if (!ok) {
            EXPECT_TRUE(Items<CGButtonHole>().empty());
            EXPECT_EQ(g_DrillDlgValue, 2) << "defaults untouched";
            continue;
        }
        ASSERT_EQ(Items<CGButtonHole>().size(), 1u);
        const Shape made = shapeOf(Items<CGButtonHole>()[0]->GetAttributes());
        EXPECT_NE(type, 8);
        EXPECT_EQ(made.type, 8);
        EXPECT_EQ(made.d[0], 4500);
        EXPECT_EQ(made.d[1], 200);
        EXPECT_EQ(g_DrillDlgValue, 8);
        EXPECT_EQ(g_DrillPresets[8][0], 450000);
        EXPECT_EQ(g_DrillPresets[8][1], 20000);
    }
    // Along an assistant curve: every buttonhole of the row takes the shape.
    g_DrillPresets[8][0] = 40000;
    g_DrillPresets[8][1] = 20000;
    g_DrillDlgValue = 2;
    for (auto* hole : Items<CGButtonHole>()) m_pPiece->DeletePrimitive(-1, hole);
    m_runner.ExpectDialog<CHoleLineDlg>(IDD_BUTTONHOLE_LINE, [&](CHoleLineDlg& dlg, CScriptDialogSite& site) {
        dlg.m_Values.counts = PerSize(3, 3, 3);
        edit(dlg, dlg, site, true);
    });
    Click(m_tool, At({12000, 10000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(Items<CGButtonHole>().size(), 1u);
    const Shape made = shapeOf(Items<CGButtonHole>()[0]->GetAttributes());
    EXPECT_EQ(made.type, 8);
    EXPECT_EQ(made.d[0], 4500);
    EXPECT_EQ(made.d[1], 200);
    g_DrillPresets[8][0] = savedPresets[0];
    g_DrillPresets[8][1] = savedPresets[1];
    g_DrillDlgValue = savedType;
    SetMessageReporter(previous);
}

// The notch tool shows its steps on the prompt line as soon as it is chosen
// (before the mouse moves); the drill hole tool sets no prompt of its own
// (the prompt line keeps its command's text); both the idle prompt after.
TEST_F(DetailTest, TheNotchShowsItsStepsWhenChosenTheDrillNoPromptOfItsOwn) {
    CTNotch notch;
    CTDrill drill;
    ExpectStepPromptsWhenChosen(m_draft, {{&notch, IDS_PROMPT_NOTCH}, {&drill, 0}});
}
