// The font dialog by script: what it shows for pixel and length fonts, the
// heights typed into it, the platform's font dialog and the default font,
// and what OK and Cancel leave in the settings and the current style.
#include "settings/ui/SettingsTestSupport.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/FontDialog.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/SettingUnits.h"
#include "settings/ViewSettings.h"
#include "settings/ui/SelectFontDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CFontUndoDocument : public CModelDocument {
public:
    void PushUndo() override {
        ++m_nPushes;
        m_fontAtPush = m_pStyle ? FontOf(*m_pStyle) : LOGFONT{};
    }
    CGStyle* GetStyle() const override { return m_pStyle; }
    static LOGFONT FontOf(const CGStyle& style) {
        LOGFONT font;
        style.GetFont(&font);
        return font;
    }
    CGStyle* m_pStyle = nullptr;
    int m_nPushes = 0;
    LOGFONT m_fontAtPush;
};

class FontDialogTest : public SettingsDataRootTest {
protected:
    void SetUp() override {
        SettingsDataRootTest::SetUp();
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
    }
    void TearDown() override {
        SetModelDocument(nullptr);
        EXPECT_TRUE(m_runner.Problems().empty());
        SettingsDataRootTest::TearDown();
    }
    // Runs the dialog with the script and returns its result.
    template <class F>
    int Run(F script) {
        m_runner.ExpectDialog<CSelectFontDlg>(IDD_SELECT_FONT, script);
        CSelectFontDlg dlg(&m_frame);
        return dlg.DoModal();
    }
    std::vector<LOGFONT> Settings() const {
        std::vector<LOGFONT> fonts;
        for (int i = 0; i < CSelectFontDlg::kFontCount; ++i) fonts.push_back(*CSelectFontDlg::Setting(i));
        return fonts;
    }

    CScriptDialogRunner m_runner;
    CRecordingSettingsFrame m_frame;
    std::unique_ptr<CGStyle> m_style;
    CFontUndoDocument m_doc;
};

int DefaultHeightSetting() {
    LOGFONT font;
    GetDefaultGuiFont(&font);
    return font.lfHeight;
}

}  // namespace

// The list in its order; a pixel font in pixels, a length font in mm.
TEST_F(FontDialogTest, OpensOnTheDisplayFontAndShowsEachUnit) {
    EXPECT_EQ(Run([](CSelectFontDlg& d, CScriptDialogSite& site) {
                  const std::vector<std::string> names = {"系统显示字体", "工具信息提示字体", "T 文字字体", "布纹线字体",
                                                          "尺寸变量字体", "缝份量显示字体",   "档差标注显示字体"};
                  EXPECT_EQ(site.Control(CSelectFontDlg::kList).items, names);
                  EXPECT_EQ(d.m_nSel, 0);
                  EXPECT_EQ(d.m_strUnit, "像素");
                  EXPECT_EQ(d.m_dHeight, 12);
                  EXPECT_EQ(d.m_strStyle, "规则");
                  d.m_nSel = 3;
                  d.OnSelChangeList();
                  EXPECT_EQ(d.m_strUnit, "mm");
                  EXPECT_DOUBLE_EQ(d.m_dHeight, DefaultHeightSetting() / 10000.0);
                  EXPECT_EQ(d.m_strFace, g_GrainLineFont.FaceName());
                  d.OnCancel();
              }),
              IDCANCEL);
}

// Typed heights: a length font stores 1/10000 mm, a pixel font the negative
// pixel height; the sign typed does not matter.
TEST_F(FontDialogTest, TypedHeightsAreStoredInTheFontsUnit) {
    const struct {
        int index;
        double typed;
        LONG stored;
    } cases[] = {
        {2, 4.5, 45000}, {1, 15, -15}, {0, -12.4, -12}, {6, -3.25, 32500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SetDefaultSettings();
        EXPECT_EQ(Run([&](CSelectFontDlg& d) {
                      d.m_nSel = c.index;
                      d.OnSelChangeList();
                      d.m_dHeight = c.typed;
                      d.OnChangeHeight();
                      d.OnOK();
                  }),
                  IDOK);
        EXPECT_EQ(CSelectFontDlg::Setting(c.index)->lfHeight, c.stored);
    }
}

TEST_F(FontDialogTest, StyleTexts) {
    const struct {
        LONG weight;
        BYTE italic;
        const char* shown;
    } cases[] = {{FW_BOLD, 1, "粗体斜体"}, {FW_NORMAL, 0, "规则"}, {FW_NORMAL, 1, "斜体"}, {FW_BOLD, 0, "粗体"},
                 {600, 0, "规则"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        g_SeamAmountFont.lfWeight = c.weight;
        g_SeamAmountFont.lfItalic = c.italic;
        Run([&](CSelectFontDlg& d) {
            d.m_nSel = 5;
            d.OnSelChangeList();
            EXPECT_EQ(d.m_strStyle, c.shown);
            d.OnCancel();
        });
    }
}

// The platform's dialog sees a length font's height as pixels; its choice
// comes back as a length. Cancelled, nothing changes.
TEST_F(FontDialogTest, ThePlatformDialogWorksInPixels) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetDefaultSettings();
        g_TextToolFont.lfHeight = 52917;  // 20 pixels at 96 per inch
        const LOGFONT before = g_TextToolFont;
        EXPECT_EQ(Run([&](CSelectFontDlg& d) {
                      d.m_nSel = 2;
                      d.OnSelChangeList();
                      m_runner.ExpectDialog<CFontDialog>(CFontDialog::IDD, [&](CFontDialog& f) {
                          EXPECT_EQ(f.m_lf.lfHeight, -20);
                          EXPECT_EQ(f.GetFlags(), CFontDialog::kScreenFonts | CFontDialog::kEffects);
                          LOGFONT chosen = f.m_lf;
                          chosen.lfHeight = -30;
                          chosen.lfWeight = FW_BOLD;
                          chosen.SetFaceName("DejaVu Serif");
                          f.OnFontChanged(chosen);
                          if (ok) f.OnOK();
                          else f.OnCancel();
                      });
                      d.OnChooseFont();
                      EXPECT_EQ(d.m_strFace, ok ? "DejaVu Serif" : before.FaceName());
                      EXPECT_EQ(d.m_strStyle, ok ? "粗体" : "规则");
                      d.OnOK();
                  }),
                  IDOK);
        EXPECT_EQ(g_TextToolFont.lfHeight, ok ? 79375 : 52917);  // 30 pixels: 30 x 254000 / 96
        EXPECT_EQ(g_TextToolFont.lfWeight, ok ? FW_BOLD : before.lfWeight);
    }
}

// The default font's cell height in pixels, positive, unlike the stored -12;
// a length font gets the default's length.
TEST_F(FontDialogTest, TheDefaultFontButton) {
    g_TextToolFont.lfHeight = 1;
    g_TextToolFont.lfWeight = FW_BOLD;
    EXPECT_EQ(Run([](CSelectFontDlg& d) {
                  d.OnDefaultFont();
                  EXPECT_EQ(d.m_dHeight, 12);
                  d.m_nSel = 2;
                  d.OnSelChangeList();
                  d.OnDefaultFont();
                  EXPECT_EQ(d.m_strStyle, "规则");
                  d.OnOK();
              }),
              IDOK);
    EXPECT_EQ(g_SystemDisplayFont.lfHeight, SettingToPixels(DefaultHeightSetting(), 0));
    EXPECT_GT(g_SystemDisplayFont.lfHeight, 0);
    EXPECT_EQ(g_TextToolFont.lfHeight, DefaultHeightSetting());
    EXPECT_EQ(g_TextToolFont.lfWeight, FW_NORMAL);
}

// OK: one undo entry taken before the style's font changes, the style's font
// the size-variable font in model units, then the grain lines rebuilt.
// Cancel after edits leaves all seven fonts and the style alone.
TEST_F(FontDialogTest, OkGivesTheStyleTheSizeVariableFontCancelNothing) {
    const LOGFONT styleFont = CFontUndoDocument::FontOf(*m_style);
    const std::vector<LOGFONT> before = Settings();
    EXPECT_EQ(Run([](CSelectFontDlg& d) {
                  for (int i = 0; i < CSelectFontDlg::kFontCount; ++i) {
                      d.m_nSel = i;
                      d.OnSelChangeList();
                      d.m_dHeight = 7;
                      d.OnChangeHeight();
                  }
                  d.OnDefaultFont();
                  d.OnCancel();
              }),
              IDCANCEL);
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(CFontUndoDocument::FontOf(*m_style), styleFont);
    EXPECT_EQ(m_doc.m_nPushes, 0);
    EXPECT_TRUE(m_frame.m_calls.empty());

    EXPECT_EQ(Run([](CSelectFontDlg& d) {
                  d.m_nSel = 4;
                  d.OnSelChangeList();
                  d.m_dHeight = 4.5;
                  d.OnChangeHeight();
                  d.OnOK();
              }),
              IDOK);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_doc.m_fontAtPush, styleFont);
    const LOGFONT stored = CFontUndoDocument::FontOf(*m_style);
    EXPECT_EQ(stored.lfHeight, 450);  // 4.5 mm at 100 units per mm
    EXPECT_EQ(stored.FaceName(), g_SizeVariableFont.FaceName());
    EXPECT_EQ(g_SizeVariableFont.lfHeight, 45000);
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"drop tool copies", "grain lines"}));
}

// A height that is no number: the prompt while typing and on OK, which then
// keeps the dialog open.
TEST_F(FontDialogTest, AHeightThatIsNoNumberKeepsTheDialogOpen) {
    m_runner.SetExchangesData(true);
    CRecordingReporter reporter;
    EXPECT_EQ(Run([&](CSelectFontDlg& d, CScriptDialogSite& site) {
                  EXPECT_EQ(site.GetText(CSelectFontDlg::kHeight), "12");
                  site.SetText(CSelectFontDlg::kHeight, "12a");
                  d.OnChangeHeight();
                  EXPECT_EQ(reporter.Count(), 1u);
                  d.OnOK();
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(reporter.Last().text, "请键入一个数。");
                  site.SetText(CSelectFontDlg::kHeight, "14");
                  d.OnChangeHeight();
                  d.OnOK();
              }),
              IDOK);
    EXPECT_EQ(reporter.Count(), 2u);
    EXPECT_EQ(g_SystemDisplayFont.lfHeight, -14);
}
