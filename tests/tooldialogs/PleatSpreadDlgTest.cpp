// The designed-pleat dialog without windows: every change handed to the tool
// at once, the upper spread carried to the lower until that is typed, the
// pleat line buttons labelled by type and effect, a typed count held to 1 and
// to a bound, the count fixed where spread lines were picked, and the slant
// settings and choices kept for the next dialog.
#include "tooldialogs/pleats/PleatSpreadDlg.h"

#include "common/GroupedStyle.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SpreadStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class CTestPleatOwner : public CPleatSpreadOwner {
public:
    int GetSpreadLineCount() const override { return m_nPicked; }
    void SetPleatLineCount(int count) override { m_counts.push_back(count); }
    void PreviewSpread(const CPleatSpreadValues& values) override { m_previews.push_back(values); }
    int m_nPicked = 0;
    std::vector<int> m_counts;
    std::vector<CPleatSpreadValues> m_previews;
};

class PleatSpreadDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        g_PleatLineSettings = CPleatLineSettings{};
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
        m_style = MakeGroupedStyle({"", "", ""}, 1);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    int Run(const std::function<void(CPleatSpreadDlg&, CScriptDialogSite&)>& script) {
        CPleatSpreadDlg dlg(&m_owner);
        m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, script);
        const int result = static_cast<int>(dlg.DoModal());
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    std::unique_ptr<CGStyle> m_style;
    SpreadStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CTestPleatOwner m_owner;
};

}  // namespace

// Opening previews once with the settings' choices; a typed upper spread
// sets the lower too, a typed lower only the lower; each change previews.
TEST_F(PleatSpreadDlg, UpperSpreadCarriesToTheLowerUntilItIsTyped) {
    g_PleatSpreadMode = 1;
    g_PleatSpreadValue2 = 1;
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        ASSERT_EQ(m_owner.m_previews.size(), 1u);
        EXPECT_EQ(m_owner.m_previews[0].type, 1);
        EXPECT_EQ(m_owner.m_previews[0].effect, 1);
        EXPECT_EQ(m_owner.m_previews[0].slantStart, 1000) << "10 mm from the settings";
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "1");
        EXPECT_TRUE(site.Control(IDC_PSPREAD_COUNT).enabled);
        site.SetText(IDC_PSPREAD_UPPER, "40");
        d.OnChangeUpper();
        EXPECT_EQ(site.GetText(IDC_PSPREAD_LOWER), "40");
        EXPECT_EQ(m_owner.m_previews.back().upper, 4000);
        EXPECT_EQ(m_owner.m_previews.back().lower, 4000);
        site.SetText(IDC_PSPREAD_LOWER, "-15");
        d.OnChangeLower();
        EXPECT_EQ(m_owner.m_previews.back().upper, 4000);
        EXPECT_EQ(m_owner.m_previews.back().lower, 1500) << "a negative amount by its size";
        EXPECT_EQ(m_owner.m_previews.size(), 3u);
        d.OnOK();
    });
}

// The pleat line buttons read 2/3 for a knife pleat, 3/5 for a hidden and
// 4/6 for an open box pleat; "other side" is offered for knife pleats only.
TEST_F(PleatSpreadDlg, PleatLineButtonsFollowTypeAndEffect) {
    struct Case {
        int type, effect;
        const char *fewer, *more;
        bool otherSide;
    };
    const Case cases[] = {{0, 0, "2", "3", true}, {0, 1, "2", "3", true}, {1, 0, "3", "5", false}, {1, 1, "4", "6", false}};
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type * 2 + c.effect);
            site.SetCheck(IDC_PSPREAD_KNIFE, c.type == 0);
            site.SetCheck(IDC_PSPREAD_BOX, c.type == 1);
            site.SetCheck(IDC_PSPREAD_HIDDEN, c.effect == 0);
            site.SetCheck(IDC_PSPREAD_OPEN, c.effect == 1);
            d.OnEffect();
            EXPECT_EQ(site.GetText(IDC_PSPREAD_FEWER_LINES), c.fewer);
            EXPECT_EQ(site.GetText(IDC_PSPREAD_MORE_LINES), c.more);
            EXPECT_EQ(site.Control(IDC_PSPREAD_OTHER_SIDE).enabled, c.otherSide);
            EXPECT_EQ(m_owner.m_previews.back().type, c.type);
            EXPECT_EQ(m_owner.m_previews.back().effect, c.effect);
        }
        d.OnCancel();
    });
}

// A typed count of 0 becomes 1, a negative one its size, a huge one the
// bound; the tool cuts its region again each time. Picked spread lines fix
// the count.
TEST_F(PleatSpreadDlg, PleatLineCountIsHeldAndFixedByPickedLines) {
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        for (const char* typed : {"0", "-4", "99999999999", "x"}) {
            site.SetText(IDC_PSPREAD_COUNT, typed);
            d.OnChangeCount();
        }
        EXPECT_EQ(m_owner.m_counts, (std::vector<int>{1, 4, kMaxPleatSpreadLines, 1}));
        d.OnCancel();
    });
    m_owner.m_nPicked = 3;
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "3");
        EXPECT_FALSE(site.Control(IDC_PSPREAD_COUNT).enabled);
        d.OnCancel();
    });
}

// The slant edits follow "使用斜线"; OK keeps type, effect, slant strokes and
// joining for the next dialog, Cancel keeps nothing.
TEST_F(PleatSpreadDlg, SlantSettingsAndChoicesOpenTheNextDialog) {
    g_PleatSpreadMode = 0;
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        site.SetCheck(IDC_PSPREAD_USE_SLANT, 0);
        d.OnUseSlant();
        EXPECT_FALSE(site.Control(IDC_PSPREAD_SLANT_SPACING).enabled);
        EXPECT_EQ(m_owner.m_previews.back().useSlant, 0);
        site.SetCheck(IDC_PSPREAD_USE_SLANT, 1);
        d.OnUseSlant();
        EXPECT_TRUE(site.Control(IDC_PSPREAD_SLANT_SPACING).enabled);
        site.SetText(IDC_PSPREAD_SLANT_COUNT, "5");
        site.SetText(IDC_PSPREAD_SLANT_START, "25");
        site.SetText(IDC_PSPREAD_SLANT_SPACING, "7.5");
        d.OnChangeSlant();
        EXPECT_EQ(m_owner.m_previews.back().slantCount, 5);
        EXPECT_EQ(m_owner.m_previews.back().slantStart, 2500);
        EXPECT_EQ(m_owner.m_previews.back().slantSpacing, 750);
        site.SetCheck(IDC_PSPREAD_KNIFE, 0);
        site.SetCheck(IDC_PSPREAD_BOX, 1);
        site.SetCheck(IDC_PSPREAD_HIDDEN, 0);
        site.SetCheck(IDC_PSPREAD_OPEN, 1);
        d.OnType();
        d.OnOK();
    });
    EXPECT_EQ(g_PleatSpreadMode, 1);
    EXPECT_EQ(g_PleatSpreadValue2, 1);
    EXPECT_EQ(g_PleatLineSettings.count, 5);
    EXPECT_EQ(g_PleatLineSettings.start, 250000);
    EXPECT_EQ(g_PleatLineSettings.spacing, 75000);
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_SLANT_START), "25");
        EXPECT_EQ(site.GetCheck(IDC_PSPREAD_OPEN), 1);
        site.SetCheck(IDC_PSPREAD_USE_SLANT, 0);
        d.OnCancel();
    });
    EXPECT_EQ(g_PleatSpreadFlag1, 1) << "Cancel keeps nothing";
}

// A negative slant count is taken as its absolute value; a count that is no
// integer is reported by the exchange at OK, which then keeps the dialog open
// and no setting.
TEST_F(PleatSpreadDlg, SlantCountsTypedNegativeOrNotWhole) {
    Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        site.SetCheck(IDC_PSPREAD_USE_SLANT, 1);
        d.OnUseSlant();
        site.SetText(IDC_PSPREAD_SLANT_COUNT, "-3");
        d.OnChangeSlant();
        EXPECT_EQ(m_owner.m_previews.back().slantCount, 3);
        d.OnOK();
    });
    EXPECT_EQ(g_PleatLineSettings.count, 3);
    const int ended = Run([&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        site.SetText(IDC_PSPREAD_SLANT_COUNT, "2.5");
        site.SetCheck(IDC_PSPREAD_USE_SLANT, 0);
        d.OnOK();
        EXPECT_FALSE(d.IsEnded()) << "the dialog stays open";
        d.OnCancel();
    });
    EXPECT_EQ(ended, IDCANCEL);
    EXPECT_EQ(g_PleatLineSettings.count, 3);
    EXPECT_EQ(g_PleatSpreadFlag1, 1) << "the refused OK keeps no setting";
}
