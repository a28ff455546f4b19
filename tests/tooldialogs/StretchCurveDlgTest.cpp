// The curve-length dialog on the script runner: each box recomputes the
// other, every edit previews, and a new length of 0 or below is refused.
#include "tooldialogs/StretchCurveDlg.h"

#include "model/ModelSettings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the previewed lengths in order, so a preview that should not have come shows up as an
// extra entry.
class CPreviewOwner : public CStretchCurveOwner {
public:
    void PreviewStretch(int length) override { m_previews.push_back(length); }
    std::vector<int> m_previews;
};

TEST(StretchCurveDlg, EachBoxRecomputesTheOtherAndPreviews) {
    ResetModelSettings();
    g_LengthUnit = 2;  // centimetres
    CPreviewOwner owner;
    CScriptDialogRunner runner;
    CStretchCurveDlg dlg(&owner);
    // At 1000 units to the centimetre, 48000 shows as "48".
    dlg.m_nOldLength = dlg.m_nNewLength = 48000;
    // The script is handed over first and runs inside DoModal below.
    runner.ExpectDialog<CStretchCurveDlg>(IDD_STRETCH_CURVE, [&](CStretchCurveDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_strOld, "48");
        EXPECT_FALSE(site.Control(IDC_STRETCH_OLD).enabled);
        const struct {
            const char* what;
            bool typedNew;
            const char* text;
            const char* newText;
            const char* changeText;
        } steps[] = {
            {"50 cm for a 48 cm line", true, "50", "50", "2"},
            {"a change of -3", false, "-3", "45", "-3"},
            {"text that is no number reads as 0", true, "abc", "abc", "-48"},
        };
        // The steps share one dialog with no reset between them: -3 gives 45 because it counts
        // from the old length 48, not from the 50 typed just before.
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.typedNew) {
                d.m_strNew = s.text;
                d.OnNewLengthChanged();
            } else {
                d.m_strChange = s.text;
                d.OnChangeChanged();
            }
            // The box typed into keeps its text, so "abc" stays while the change becomes 0 - 48 =
            // -48.
            EXPECT_EQ(d.m_strNew, s.newText);
            EXPECT_EQ(d.m_strChange, s.changeText);
        }
        // A length of 0 is not previewed and OK is refused; the dialog stays.
        EXPECT_EQ(owner.m_previews, (std::vector<int>{50000, 45000}));
        // The new length is still 0 from the "abc" step.
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(site.Focus(), IDC_STRETCH_NEW);
        d.m_strNew = "47.5";
        d.OnNewLengthChanged();
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The accepted 47.5 cm is 47500, and 47500 - 48000 leaves a change of -500.
    EXPECT_EQ(dlg.m_nNewLength, 47500);
    EXPECT_EQ(dlg.m_nChange, -500);
}

}  // namespace
