// The notch-type tool on the detail harness (a three-size piece turned 30
// degrees with an assistant line inside, the design file's bytes as undo
// entries): notch picks and piece picks, dialog 982 on the picked notches and
// dialog 983 over a scope of pieces, answered by scripts.
#include "DetailFixture.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/pick/PatternSelection.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/adjust/NotchTypeDlg.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tools/adjust/ModifyNotchType.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ModifyNotchTypeTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        m_right = AddNotch(m_pPiece, m_edge.m_pBorder, 4, 7000, NOTCH_T, 25.0);
        m_far = AddNotch(m_pPiece, m_edge.m_pBorder, 5, 12000, NOTCH_U, 40.0);
        CAssistantNotchParams n;
        n.atStart = n.atEnd = 1;
        n.type = NOTCH_V;
        n.depth = 400;
        n.width = 200;
        m_pAssist->SetNotchParams(n);
        for (int s = 0; s < 3; ++s) m_pAssist->Rebuild(s);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DetailTest::TearDown();
    }
    static CGNotch* AddNotch(CGPattern* piece, CGPCurve* curve, int corner, int distance, int type, double angle) {
        auto* notch = new CGNotch(piece);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        CNotchAttributes a;
        a.type = type;
        a.depth = 500;
        a.width = 300;
        a.angle = angle;
        notch->SetNotchAttributes(a);
        notch->SetByUniformDistance(curve, curve->GetCtrlPointByIndex(corner)->m_pPoint, distance, 1, 0, 0);
        notch->SetModified(-1);
        return notch;
    }
    // Halfway along a notch's drawn line in the base size, in model coordinates.
    CPoint OnNotch(CGNotch* notch) {
        CGNotchGeometryList shapes;
        notch->GetGeometry(1, &shapes);
        const CGNotchGeometry g = shapes.GetHead();
        return PieceAt(notch->GetPattern(), CPoint((g.m_Base.x + g.m_Tip.x) / 2, (g.m_Base.y + g.m_Tip.y) / 2));
    }
    CPoint OnStartNotch() {
        const CGNotchGeometry g = m_pAssist->GetStartNotchGeometry(1);
        return At(CPoint((g.m_Base.x + g.m_Tip.x) / 2, (g.m_Base.y + g.m_Tip.y) / 2));
    }
    // The notches of the current style's first piece, in list order.
    std::vector<CNotchAttributes> AttributesNow() {
        std::vector<CNotchAttributes> out;
        for (CGNotch* n : Items<CGNotch>()) out.push_back(n->GetNotchAttributes());
        return out;
    }
    CAssistantNotchParams LineNotchNow() { return Items<CGAssistantCurve>().front()->GetNotchParams(); }
    const CPoint kEmpty{200000, 200000};
    const CPoint kInside{15000, 12000};

    CGNotch* m_right = nullptr;
    CGNotch* m_far = nullptr;
    CTModifyNotchType m_tool;
};

// Which notch lies under the cursor: none with Ctrl held (a click then picks
// the piece) or with the base size hidden; of two pieces the one earlier in
// the style's list; an assistant line's end notch when no border notch is hit.
TEST_F(ModifyNotchTypeTest, NotchUnderCursor) {
    // A second piece exactly over the first, with a notch at the same place.
    CGradedEdgePiece over = AddGradedEdgePiece(m_style, CPoint(40000, 10000));
    AddNotch(over.m_pPiece, over.m_pBorder, 4, 7000, NOTCH_T, 25.0);
    CNotchRef ref;
    EXPECT_EQ(m_tool.PickNotch(0, Px(OnNotch(m_right)), &ref), 1);
    EXPECT_EQ(ref, (CNotchRef{m_right, nullptr, 0, 1}));
    EXPECT_EQ(m_tool.PickNotch(0, Px(OnStartNotch()), &ref), 1);
    EXPECT_EQ(ref, (CNotchRef{nullptr, m_pAssist, 0, 1}));
    EXPECT_EQ(m_tool.PickNotch(MK_CONTROL, Px(OnNotch(m_right)), &ref), 0);
    m_style->GetSize(1)->SetShown(0);
    EXPECT_EQ(m_tool.PickNotch(0, Px(OnNotch(m_right)), &ref), 0);
    m_style->GetSize(1)->SetShown(1);

    Move(m_tool, OnNotch(m_right), MK_CONTROL);
    EXPECT_TRUE(m_tool.m_Candidates.empty());
    Press(m_tool, OnNotch(m_right), MK_CONTROL);
    EXPECT_TRUE(m_tool.m_Notches.empty());
    ASSERT_EQ(m_tool.m_Pieces.size(), 1u);
    EXPECT_EQ(m_tool.m_Pieces[0], m_pPiece);
}

// 982 on the picked notches (two border notches, one of them twice, and an
// assistant line's end): type, depth and width always; the angle and the cut
// mode only with their checks. The line's two ends share their values. One
// entry, which gives the bytes of before; the tool ends idle.
TEST_F(ModifyNotchTypeTest, PickedNotchesTakeTypeDialogValues) {
    const struct {
        const char* name;
        int changeAngle;
        int changeCut;
    } cases[] = {{"angle and cut mode kept", 0, 0}, {"angle and cut mode set", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        const std::vector<CNotchAttributes> was = AttributesNow();
        Click(m_tool, OnNotch(m_right));
        Click(m_tool, OnNotch(m_right));
        Click(m_tool, OnStartNotch());
        ASSERT_EQ(m_tool.m_Notches.size(), 3u);
        // With notches picked a click inside the piece adds nothing.
        Click(m_tool, At(kInside));
        EXPECT_EQ(m_tool.m_Notches.size(), 3u);
        EXPECT_TRUE(m_tool.m_Pieces.empty());
        m_runner.ExpectDialog<CNotchTypeDlg>(IDD_NOTCH_TYPE, [&](CNotchTypeDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(IDC_NTYPE_TYPE).items.size(), 5u);
            EXPECT_FALSE(site.Control(IDC_NTYPE_CUT).enabled);
            EXPECT_FALSE(site.Control(IDC_NTYPE_ANGLE).enabled);
            d.m_nTypeIndex = 4;
            // A typed sign is dropped: depth and width are sizes.
            d.m_strDepth = "-6";
            d.m_strWidth = "2";
            d.m_bChangeAngle = c.changeAngle;
            d.m_strAngle = "33.5deg";
            d.m_bChangeCutMode = c.changeCut;
            d.m_nCutRadio = 1;
            d.OnOK();
        });
        RightClick(m_tool, kEmpty);
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_TRUE(m_runner.Problems().empty());
        ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        EXPECT_TRUE(m_tool.m_Notches.empty());
        const std::vector<CNotchAttributes> now = AttributesNow();
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(now[0].type, NOTCH_BOX);
        EXPECT_EQ(now[0].depth, 600);
        EXPECT_EQ(now[0].width, 200);
        EXPECT_EQ(now[0].angle, c.changeAngle ? 33.5 : was[0].angle);
        EXPECT_EQ(now[0].output, c.changeCut ? 1 : was[0].output);
        EXPECT_EQ(now[1], was[1]);
        const CAssistantNotchParams line = LineNotchNow();
        EXPECT_EQ(line.type, NOTCH_BOX);
        EXPECT_EQ(line.depth, 600);
        EXPECT_EQ((std::pair{line.atStart, line.atEnd}), (std::pair{1, 1}));
        EXPECT_EQ(line.output, c.changeCut ? 1 : 0);
    }
}

// Pieces picked by clicks inside them (a second click lets one go) are the
// selection; the right click opens 983 at "selected pieces": T notches there
// become the new type, the other notches keep theirs, every notch and line
// end takes depth and width. One entry; the selection is empty afterwards.
TEST_F(ModifyNotchTypeTest, PickedPiecesGoToReplaceDialog) {
    CGradedEdgePiece other = AddGradedEdgePiece(m_style, CPoint(100000, 10000));
    AddNotch(other.m_pPiece, other.m_pBorder, 4, 7000, NOTCH_T, 0.0);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, At(kInside));
    Click(m_tool, PieceAt(other.m_pPiece, kInside));
    EXPECT_EQ(g_PatternSelection.GetSelected().size(), 2u);
    Click(m_tool, PieceAt(other.m_pPiece, kInside));
    ASSERT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{m_pPiece});
    // With pieces picked a click on a notch picks no notch: it lets go of
    // the piece the notch lies in.
    Click(m_tool, OnNotch(m_right));
    EXPECT_TRUE(m_tool.m_Notches.empty());
    EXPECT_TRUE(m_tool.m_Pieces.empty());
    Click(m_tool, At(kInside));
    m_runner.ExpectDialog<CReplaceNotchTypeDlg>(IDD_REPLACE_NOTCH_TYPE, [](CReplaceNotchTypeDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_nScope, kScopeSelected);
        EXPECT_TRUE(site.Control(IDC_NTYPE_SCOPE_SELECTED).enabled);
        d.m_bOldTypes[0] = 1;
        d.m_nNewTypeIndex = 1;
        d.m_strDepth = "7";
        d.m_strWidth = "3";
        d.OnOK();
    });
    RightClick(m_tool, kEmpty);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    const std::vector<CNotchAttributes> now = AttributesNow();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].type, NOTCH_V);
    EXPECT_EQ(now[1].type, NOTCH_U);
    for (const CNotchAttributes& a : now) EXPECT_EQ((std::pair{a.depth, a.width}), (std::pair{700, 300}));
    EXPECT_EQ(now[0].angle, 25.0);
    EXPECT_EQ(LineNotchNow().type, NOTCH_V);
    EXPECT_EQ(LineNotchNow().depth, 700);
    // The other piece was let go: its notch is as it was.
    EXPECT_EQ(Primitives<CGNotch>(m_style->GetPatternAt(1)).front()->GetNotchAttributes().type, NOTCH_T);
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    EXPECT_TRUE(m_tool.m_Pieces.empty());
}

// A click on an empty spot with nothing picked opens 983 at once, at the
// pieces in the work area (the selected scope disabled); with no piece in
// the work area only the whole style can be chosen. Shadow pieces are left
// out of both scopes. A run that changes nothing pushes no entry.
TEST_F(ModifyNotchTypeTest, EmptyClickOpensReplaceDialogOverScope) {
    CGradedEdgePiece shadow = AddGradedEdgePiece(m_style, CPoint(100000, 10000));
    CGNotch* shadowNotch = AddNotch(shadow.m_pPiece, shadow.m_pBorder, 4, 7000, NOTCH_T, 0.0);
    shadow.m_pPiece->SetShadowFlag(1);
    const struct {
        const char* name;
        bool shown;
        int scope;
        bool selectedEnabled, workAreaEnabled;
    } cases[] = {{"pieces in the work area", true, kScopeWorkArea, false, true},
                 {"none in the work area", false, kScopeAll, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        m_pPiece->SetShownInWorkArea(c.shown ? 1 : 0);
        shadow.m_pPiece->SetShown(c.shown ? 1 : 0);
        const std::size_t entries = m_bytes.m_entries.size();
        const std::vector<BYTE> before = Bytes();
        const std::vector<CGNotch*> notches = {m_right, m_far, shadowNotch};
        std::vector<CNotchAttributes> was;
        for (CGNotch* n : notches) was.push_back(n->GetNotchAttributes());
        m_runner.ExpectDialog<CReplaceNotchTypeDlg>(IDD_REPLACE_NOTCH_TYPE, [&](CReplaceNotchTypeDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(d.m_nScope, c.scope);
            EXPECT_EQ(site.Control(IDC_NTYPE_SCOPE_SELECTED).enabled, c.selectedEnabled);
            EXPECT_EQ(site.Control(IDC_NTYPE_SCOPE_WORK_AREA).enabled, c.workAreaEnabled);
            d.m_bOldTypes[0] = d.m_bOldTypes[2] = 1;
            d.m_nNewTypeIndex = 3;
            d.m_strDepth = "5";
            d.m_strWidth = "3";
            d.OnOK();
        });
        Click(m_tool, kEmpty);
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        for (CGNotch* n : {m_right, m_far}) EXPECT_EQ(n->GetNotchAttributes().type, NOTCH_I);
        EXPECT_EQ(shadowNotch->GetNotchAttributes().type, NOTCH_T);

        // The same answer again finds nothing to change.
        m_runner.ExpectDialog<CReplaceNotchTypeDlg>(IDD_REPLACE_NOTCH_TYPE, [](CReplaceNotchTypeDlg& d) {
            d.m_nNewTypeIndex = 3;
            d.m_strDepth = "5";
            d.m_strWidth = "3";
            d.OnOK();
        });
        const std::vector<BYTE> after = Bytes();
        Click(m_tool, kEmpty);
        ExpectUntouched(after, entries + 1);
        // Back to the first notch types for the next case.
        for (std::size_t i = 0; i < notches.size(); ++i) notches[i]->SetNotchAttributes(was[i]);
    }
}

// Cancel in either dialog, Esc, a step undo and a tool switch with picks
// held change nothing, push nothing and drop the picks and the selection.
TEST_F(ModifyNotchTypeTest, UnfinishedOrCancelledChangesNothing) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* name;
        CPoint pick;
        std::function<void()> end;
    } cases[] = {
        {"982 cancelled", OnNotch(m_right),
         [this] {
             m_runner.ExpectDialog<CNotchTypeDlg>(IDD_NOTCH_TYPE, [](CNotchTypeDlg& d) { d.OnCancel(); });
             RightClick(m_tool, kEmpty);
         }},
        {"983 cancelled", At(kInside),
         [this] {
             m_runner.ExpectDialog<CReplaceNotchTypeDlg>(IDD_REPLACE_NOTCH_TYPE,
                                                         [](CReplaceNotchTypeDlg& d) { d.OnCancel(); });
             RightClick(m_tool, kEmpty);
         }},
        {"Esc", At(kInside), [this] { m_tool.Cancel(); }},
        {"a step undone", OnNotch(m_right), [this] { EXPECT_EQ(m_tool.UndoStep(), 1); }},
        {"a tool switch", At(kInside), [this] { m_tool.Deactivate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        Click(m_tool, c.pick);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        c.end();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ExpectUntouched(before, 0);
        EXPECT_EQ(m_tool.CanUndoStep(), 0);
        EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    }
}

}  // namespace
