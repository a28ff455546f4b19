// The length unit page and the unit dialog by script, one table of cases run
// on both twins: what the controls show after the clicks, the page's
// modified mark, what OK stores and which displays are refreshed; Cancel
// stores nothing. Then command 24488's language check.
#include "settings/ui/SettingsTestSupport.h"

#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ui/SystemSetupSheet.h"
#include "settings/ui/UnitDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CStored {
    int unit, precision, denominator, exact;
    bool operator==(const CStored&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CStored& s) {
    return os << "{" << s.unit << ", " << s.precision << ", " << s.denominator << ", " << s.exact << "}";
}

CStored Stored() { return {g_LengthUnit, g_LengthPrecision, g_FractionDefaultDenominator, g_ShowExactWithFractions}; }

void Store(const CStored& s) {
    g_LengthUnit = s.unit;
    g_LengthPrecision = s.precision;
    g_FractionDefaultDenominator = s.denominator;
    g_ShowExactWithFractions = s.exact;
}

struct CUnitCase {
    const char* name;
    CStored before;
    // Clicks in turn: "cm", "mm", "inch", "cun", "fraction" (box toggled and
    // clicked), "entry N" (list entry chosen), "exact" and "denominator"
    // (boxes without handlers, toggled).
    std::vector<std::string> clicks;
    std::string shownEntry;  // the list's selected text, "" for none
    std::size_t entryCount;
    bool fractionEnabled, dependentEnabled;
    bool modified;  // the page's mark (page only)
    bool ok;
    CStored after;
    bool refresh;  // OK refreshed the unit displays
    bool pageOnly = false;
};

const CUnitCase kUnitCases[] = {
    {"defaults", {2, 100, 1, 1}, {}, "0.01", 4, false, false, false, true, {2, 100, 1, 1}, false},
    {"inch without fractions", {2, 100, 1, 1}, {"inch"}, "0.01", 5, true, false, true, true, {1, 100, 1, 1}, true},
    {"fractions keep the working precision: 1/32", {2, 100, 1, 1}, {"inch", "fraction"}, "1/32", 12, true, true, true,
     true, {0, 32, 1, 1}, true},
    {"inch again presets 1/16", {2, 100, 1, 1}, {"inch", "fraction", "inch"}, "1/16", 12, true, true, true, true,
     {0, 16, 1, 1}, true},
    {"1/2048 stored", {2, 100, 1, 1}, {"inch", "fraction", "entry 11"}, "1/2048", 12, true, true, true, true,
     {0, 2048, 1, 1}, true},
    {"1/2048 reopened", {0, 2048, 1, 1}, {}, "1/2048", 12, true, true, false, true, {0, 2048, 1, 1}, false},
    {"whole inches open as decimal inches", {0, 1, 1, 1}, {}, "1", 5, true, false, false, true, {1, 1, 1, 1}, true},
    {"the stored unit's radio presets", {2, 100, 1, 1}, {"cm"}, "0.001", 4, false, false, true, true, {2, 1000, 1, 1},
     true},
    {"the preset equal to the stored precision", {2, 1000, 1, 1}, {"cm"}, "0.001", 4, false, false, false, true,
     {2, 1000, 1, 1}, false},
    {"a list entry", {3, 100, 1, 1}, {"entry 0"}, "1", 3, false, false, true, true, {3, 1, 1, 1}, true},
    {"only the exact box: stored and refreshed", {0, 16, 1, 0}, {"exact"}, "1/16", 12, true, true, false, true,
     {0, 16, 1, 1}, true, true},
    {"only the denominator box: stored, no refresh", {0, 16, 1, 1}, {"denominator"}, "1/16", 12, true, true, false,
     true, {0, 16, 0, 1}, false},
    {"Cancel after clicks", {2, 100, 1, 1}, {"inch", "fraction", "entry 3", "exact", "denominator"}, "1/8", 12, true,
     true, true, false, {2, 100, 1, 1}, false},
    // Stored values outside the tables: no radio on keeps unit and
    // precision; a list without a selection stores the unit's preset; a
    // precision of 0 is never stored.
    {"no unit radio", {7, 100, 1, 1}, {}, "1/32", 12, false, false, false, true, {7, 100, 1, 1}, false},
    {"millimetres with 0.001", {3, 1000, 1, 1}, {}, "", 3, false, false, false, true, {3, 100, 1, 1}, true},
    {"no unit radio and precision 0", {9, 0, 1, 1}, {}, "1/32", 12, false, false, false, true, {9, 100, 1, 1}, true},
};

template <class Twin>
void Click(Twin& twin, const std::string& click) {
    if (click == "cm") twin.OnUnit(CUnitChoice::CHOICE_CM);
    else if (click == "mm") twin.OnUnit(CUnitChoice::CHOICE_MM);
    else if (click == "inch") twin.OnUnit(CUnitChoice::CHOICE_INCH);
    else if (click == "cun") twin.OnUnit(CUnitChoice::CHOICE_CUN);
    else if (click == "fraction") {
        twin.m_unit.m_bFraction = !twin.m_unit.m_bFraction;
        twin.OnFraction();
    } else if (click == "denominator") {
        twin.m_unit.m_bDefaultDenominator = !twin.m_unit.m_bDefaultDenominator;
    } else if (click == "exact") {
        if constexpr (requires { twin.m_bShowExact; }) twin.m_bShowExact = !twin.m_bShowExact;
    } else if (click.rfind("entry ", 0) == 0) {
        twin.m_unit.m_nEntry = std::stoi(click.substr(6));
        if constexpr (requires { twin.OnSelChangePrecision(); }) twin.OnSelChangePrecision();
    } else {
        ADD_FAILURE() << "unknown click " << click;
    }
}

// The controls as the twin left them.
template <class Twin>
void ExpectShown(Twin& twin, const CUnitCase& c) {
    auto* site = dynamic_cast<CScriptDialogSite*>(twin.GetSite());
    ASSERT_NE(site, nullptr);
    const auto list = site->Control(IDC_UNIT_PRECISION);
    EXPECT_EQ(list.items.size(), c.entryCount);
    const int entry = twin.m_unit.m_nEntry;
    EXPECT_EQ(entry >= 0 && entry < int(list.items.size()) ? list.items[std::size_t(entry)] : "", c.shownEntry);
    EXPECT_EQ(site->Control(IDC_UNIT_FRACTION).enabled, c.fractionEnabled);
    EXPECT_EQ(site->Control(IDC_UNIT_DEFAULT_DENOMINATOR).enabled, c.dependentEnabled);
}

class UnitTwinsTest : public SettingsDataRootTest {};

TEST_F(UnitTwinsTest, TheLengthUnitPage) {
    for (const CUnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.name);
        Store(c.before);
        CRecordingSettingsFrame frame;
        CScriptDialogRunner runner;
        runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
            int index = 0;
            while (sheet.GetPage(index) != &sheet.m_pageUnit) ++index;
            ASSERT_TRUE(sheet.SetActivePage(index));
            CSetupPageUnit& page = sheet.m_pageUnit;
            for (const std::string& click : c.clicks) Click(page, click);
            ExpectShown(page, c);
            auto* site = dynamic_cast<CScriptDialogSite*>(page.GetSite());
            EXPECT_EQ(site->Control(IDC_UNIT_SHOW_EXACT).enabled, c.dependentEnabled);
            EXPECT_EQ(page.IsModified(), c.modified);
            EXPECT_EQ(sheet.IsApplyEnabled(), c.modified);
            if (c.ok) sheet.OnOK();
            else sheet.OnCancel();
        });
        CSystemSetupSheet sheet(&frame);
        sheet.DoModal();
        EXPECT_TRUE(runner.Problems().empty());
        EXPECT_EQ(Stored(), c.after);
        const std::vector<std::string> refresh{"rulers", "units", "pane"};
        EXPECT_EQ(frame.m_calls, c.refresh ? refresh : std::vector<std::string>{});
    }
}

TEST_F(UnitTwinsTest, TheUnitDialog) {
    for (const CUnitCase& c : kUnitCases) {
        if (c.pageOnly) continue;
        SCOPED_TRACE(c.name);
        Store(c.before);
        CRecordingSettingsFrame frame;
        CScriptDialogRunner runner;
        runner.ExpectDialog<CUnitDlg>(IDD_UNIT, [&](CUnitDlg& dlg) {
            for (const std::string& click : c.clicks) Click(dlg, click);
            ExpectShown(dlg, c);
            if (c.ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        CUnitDlg dlg(&frame);
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_TRUE(runner.Problems().empty());
        // The dialog neither stores the exact flag nor redraws the rulers.
        CStored after = c.after;
        after.exact = c.before.exact;
        EXPECT_EQ(Stored(), after);
        const bool changed = after.unit != c.before.unit || after.precision != c.before.precision;
        const std::vector<std::string> refresh{"units", "pane"};
        EXPECT_EQ(frame.m_calls, changed ? refresh : std::vector<std::string>{});
    }
}

// Command 24488: the library is loaded again once when the language index
// changed, whatever button closed the sheet; not when it is unchanged.
TEST_F(UnitTwinsTest, TheSetupCommandReloadsTheLanguageOnlyWhenItsIndexChanged) {
    struct Case {
        const char* name;
        bool change, apply, ok;
        int reloads;
    };
    const Case cases[] = {
        {"OK without a change", false, false, true, 0},
        {"changed, Apply, then Cancel", true, true, false, 1},
        {"changed and OK", true, false, true, 1},
        {"changed, then Cancel", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultSettings();
        const int language = g_LanguageIndex;
        CRecordingSettingsFrame frame;
        CScriptDialogRunner runner;
        runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
            if (c.change) sheet.m_pageInterface.m_nLanguage = language == 0 ? 2 : 0;
            if (c.apply) sheet.OnApplyNow();
            if (c.ok) sheet.OnOK();
            else sheet.OnCancel();
        });
        RunSystemSetup(&frame);
        EXPECT_TRUE(runner.Problems().empty());
        EXPECT_EQ(std::count(frame.m_calls.begin(), frame.m_calls.end(), "language"), c.reloads);
    }
}

}  // namespace
