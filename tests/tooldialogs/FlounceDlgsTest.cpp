// The two flounce dialogs without windows: the round flounce opens on 5, 5
// and 50 of the display unit; a drag that reaches a slider's end moves the
// value there but keeps the range, so the handle stays under the mouse;
// letting go at the end grows the range (by 100 mm, or 100 cuts for the
// count) and keeps the position; letting go short of the end, or letting go
// the tightness or start-angle slider, grows nothing.
#include "model/ModelSettings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kMM = 100;  // model units per millimetre without a document

class CCountingRoundOwner : public CFlounceLengthOwner {
public:
    void PreviewRoundFlounce(CFlounceLengthParams& params) override {
        last = params;
        ++previews;
    }
    CFlounceLengthParams last;
    int previews = 0;
};

class CCountingFoldOwner : public CSpiralFlounceOwner {
public:
    void PreviewFoldFlounce(CSpiralFlounceParams& params) override {
        last = params;
        ++previews;
    }
    CSpiralFlounceParams last;
    int previews = 0;
};

class FlounceDlgs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    template <class D, class O>
    void Run(UINT id, O& owner, const std::function<void(D&, CScriptDialogSite&)>& script) {
        D dlg(&owner);
        m_runner.ExpectDialog<D>(id, script);
        dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
    }
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

struct SliderCase {
    int slider;
    int edit;  // 0: a slider without an edit
    int grownBy;
};

}  // namespace

TEST_F(FlounceDlgs, TheRoundFlounceOpensOnFiveFiveAndFiftyOfTheDisplayUnit) {
    struct UnitCase {
        int unit;
        int five;  // 5 of the unit, in model units
    };
    // Centimetres and both inch settings.
    for (const UnitCase& k : {UnitCase{2, 50 * kMM}, UnitCase{0, 127 * kMM}, UnitCase{1, 127 * kMM}}) {
        SCOPED_TRACE(k.unit);
        g_LengthUnit = k.unit;
        CCountingRoundOwner owner;
        Run<CFlounceLengthDlg>(IDD_FLOUNCE_LENGTH, owner, [&](CFlounceLengthDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(owner.last.nWidth, k.five);
            EXPECT_EQ(owner.last.nInnerDiameter, k.five);
            EXPECT_EQ(owner.last.nInnerLength, 10 * k.five);
            EXPECT_EQ(owner.last.nLengthMode, 0);
            EXPECT_EQ(owner.last.nSpiral, 0);
            EXPECT_EQ(site.GetText(IDC_FLEN_WIDTH), "5");
            EXPECT_EQ(site.GetText(IDC_FLEN_INNER), "50");
            EXPECT_EQ(d.SliderPos(IDC_FLEN_WIDTH_SLIDER), k.five);
            EXPECT_EQ(d.SliderPos(IDC_FLEN_INNER_SLIDER), 10 * k.five);
            EXPECT_EQ(d.SliderMax(IDC_FLEN_INNER_SLIDER), 2000 * kMM);
            d.OnCancel();
        });
    }
}

TEST_F(FlounceDlgs, TheRoundFlounceGrowsARangeOnlyWhenLetGoAtItsEnd) {
    CCountingRoundOwner owner;
    Run<CFlounceLengthDlg>(IDD_FLOUNCE_LENGTH, owner, [&](CFlounceLengthDlg& d, CScriptDialogSite& site) {
        // The outer length's slider is off in the inner-length mode; the
        // dialog's handlers still take it, as the platform would not send it.
        for (const SliderCase& k : {SliderCase{IDC_FLEN_WIDTH_SLIDER, IDC_FLEN_WIDTH, 100 * kMM},
                                    SliderCase{IDC_FLEN_INNER_SLIDER, IDC_FLEN_INNER, 100 * kMM},
                                    SliderCase{IDC_FLEN_DIAMETER_SLIDER, IDC_FLEN_DIAMETER, 100 * kMM},
                                    SliderCase{IDC_FLEN_START_ANGLE, 0, 0}}) {
            SCOPED_TRACE(k.slider);
            const int end = d.SliderMax(k.slider);
            const int previews = owner.previews;
            d.OnSlider(k.slider, end - 1);
            d.OnSlider(k.slider, end);
            EXPECT_EQ(d.SliderMax(k.slider), end);
            EXPECT_EQ(d.SliderPos(k.slider), end);
            if (k.edit) {
                EXPECT_EQ(site.GetText(k.edit), std::to_string(end / kMM));
            }
            d.OnSliderReleased(k.slider, end);
            EXPECT_EQ(d.SliderMax(k.slider), end + k.grownBy);
            EXPECT_EQ(d.SliderPos(k.slider), end);
            EXPECT_EQ(owner.previews, previews + 3);
            // Let go short of the end: the range stays.
            d.OnSlider(k.slider, end / 2);
            d.OnSliderReleased(k.slider, end / 2);
            EXPECT_EQ(d.SliderMax(k.slider), end + k.grownBy);
        }
        EXPECT_EQ(owner.last.nWidth, 250 * kMM);
        EXPECT_EQ(owner.last.nInnerLength, 1000 * kMM);
        EXPECT_EQ(owner.last.nStartAngle, 180);
        d.OnCancel();
    });
}

TEST_F(FlounceDlgs, TheFoldFlounceGrowsARangeOnlyWhenLetGoAtItsEnd) {
    CCountingFoldOwner owner;
    Run<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, owner, [&](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
        for (const SliderCase& k : {SliderCase{IDC_SFL_COUNT_SLIDER, IDC_SFL_COUNT, 100},
                                    SliderCase{IDC_SFL_UPPER_SLIDER, IDC_SFL_UPPER, 100 * kMM},
                                    SliderCase{IDC_SFL_LOWER_SLIDER, IDC_SFL_LOWER, 100 * kMM},
                                    SliderCase{IDC_SFL_TIGHTNESS, 0, 0}}) {
            SCOPED_TRACE(k.slider);
            const int end = d.SliderMax(k.slider);
            const int previews = owner.previews;
            d.OnSlider(k.slider, end);
            EXPECT_EQ(d.SliderMax(k.slider), end);
            EXPECT_EQ(d.SliderPos(k.slider), end);
            if (k.edit) {
                EXPECT_EQ(site.GetText(k.edit), std::to_string(k.edit == IDC_SFL_COUNT ? end : end / kMM));
            }
            d.OnSliderReleased(k.slider, end);
            EXPECT_EQ(d.SliderMax(k.slider), end + k.grownBy);
            EXPECT_EQ(d.SliderPos(k.slider), end);
            EXPECT_EQ(owner.previews, previews + 2);
            d.OnSliderReleased(k.slider, end / 2);
            EXPECT_EQ(d.SliderMax(k.slider), end + k.grownBy);
        }
        EXPECT_EQ(owner.last.nCount, 50);
        EXPECT_EQ(owner.last.nUpperAmount, 250 * kMM);
        EXPECT_EQ(owner.last.nTightness, 50);
        // However often the count's range grows, the count stays within what
        // may be typed.
        for (int i = 0; i < 12; ++i) d.OnSliderReleased(IDC_SFL_COUNT_SLIDER, d.SliderMax(IDC_SFL_COUNT_SLIDER));
        EXPECT_EQ(owner.last.nCount, kMaxFlounceCuts);
        d.OnCancel();
    });
}
