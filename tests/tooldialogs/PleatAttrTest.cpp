// A new pleat attribute record from the pleat defaults, in the units of the
// current style; the dialog's choice of type and effect remembered for the next
// pleat; and the pleat defaults of the profile file, with damaged values kept
// at their defaults.
#include "tooldialogs/PleatAttr.h"

#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ProfileFile.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

class PleatStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class PleatAttr : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        SetModelDocument(&m_doc);
    }
    // The global document pointer is cleared while m_doc still exists, since m_doc goes away with
    // the fixture.
    void TearDown() override { SetModelDocument(nullptr); }
    // Gives the document a style with this many units per millimetre. It must run before a
    // CPleatAttr is built, because the new record takes its lengths in the units of the current
    // style.
    void UseUnits(int unitsPerMm) {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, unitsPerMm);
        // The document only borrows the style. The assignment above has just destroyed the former
        // one, so the pointer must be renewed at once.
        m_doc.m_pStyle = m_style.get();
    }
    std::unique_ptr<CGStyle> m_style;
    PleatStyleDocument m_doc;
};

}  // namespace

TEST_F(PleatAttr, NewRecordTakesTheDefaultsInTheStyleUnits) {
    struct Case {
        int unitsPerMm;
        int notchWidth, notchDepth, slashLength;
    };
    // The same lengths in two scales: a notch 3.5 mm wide is 350 at 100 units per mm and 35 at 10.
    for (const Case& c : {Case{100, 350, 500, 1000}, Case{10, 35, 50, 100}}) {
        SCOPED_TRACE(c.unitsPerMm);
        UseUnits(c.unitsPerMm);
        const CPleatAttr a;
        EXPECT_EQ(a.m_nType, CPleatAttr::kBox);
        EXPECT_EQ(a.m_nEffect, CPleatAttr::kHidden);
        EXPECT_EQ(a.m_nFlag, 1);
        EXPECT_EQ(a.m_bFoldOver, 0);
        EXPECT_EQ(a.m_nLineOption, 0);
        EXPECT_EQ(a.m_nNotchType, 1);
        EXPECT_EQ(a.m_nNotchCommand, 0);
        EXPECT_EQ(a.m_nNotchWidth, c.notchWidth);
        EXPECT_EQ(a.m_nNotchDepth, c.notchDepth);
        EXPECT_EQ(a.m_nSlashCount, 3);
        EXPECT_EQ(a.m_nSlashSpacing, c.slashLength);
        EXPECT_EQ(a.m_nSlashStart, c.slashLength);
    }
}

TEST_F(PleatAttr, RememberedTypeAndEffectStartTheNextRecord) {
    UseUnits(100);
    RememberPleatTypeAndEffect(CPleatAttr::kKnife, CPleatAttr::kVisible);
    const CPleatAttr knife;
    EXPECT_EQ(knife.m_nType, CPleatAttr::kKnife);
    EXPECT_EQ(knife.m_nEffect, CPleatAttr::kVisible);
    EXPECT_EQ(g_PleatSpreadValue2, 0) << "the box pleat's effect is its own";

    // Values outside 0 and 1 are neither remembered nor taken.
    RememberPleatTypeAndEffect(5, 1);
    // One bad value refuses the whole pair: type 1 is valid here, yet the remembered type stays
    // knife.
    RememberPleatTypeAndEffect(1, 5);
    EXPECT_EQ(g_PleatSpreadMode, CPleatAttr::kKnife);
    // Written straight to the globals, past the check above, to show that the constructor checks
    // them too. Type, effect and flag each become 0, so the visible effect remembered for knife
    // pleats is not picked up either.
    g_PleatSpreadMode = 7;
    g_PleatAttrFlag = 9;
    CPleatAttr kept;
    EXPECT_EQ(kept.m_nType, 0);
    EXPECT_EQ(kept.m_nEffect, 0);
    EXPECT_EQ(kept.m_nFlag, 0);
    kept.m_nType = CPleatAttr::kBox;
    // The global mode is still 7, which would give type 0, so a type that stays box shows that
    // Reset leaves it alone.
    kept.Reset();
    EXPECT_EQ(kept.m_nType, CPleatAttr::kBox);
}

TEST_F(PleatAttr, ProfileKeepsTheSlashDefaultsAndRefusesDamagedValues) {
    const std::string path = ::testing::TempDir() + "pleat-settings.ini";
    std::remove(path.c_str());
    {
        // The inner block destroys the writing profile before the file is opened again for
        // reading.
        CProfileFile profile(path);
        g_PleatLineSettings = {5, 200000, 50000};
        g_PleatAttrFlag = 0;
        WritePleatSettings(profile);
    }
    // Overwrites the globals just set, so the values checked next can only have come from the
    // file.
    SetDefaultPleatSettings();
    ReadPleatSettings(CProfileFile(path));
    EXPECT_EQ(g_PleatLineSettings.count, 5);
    EXPECT_EQ(g_PleatLineSettings.spacing, 200000);
    EXPECT_EQ(g_PleatLineSettings.start, 50000);
    EXPECT_EQ(g_PleatAttrFlag, 0);

    // The temporary stream truncates the old file and closes it at the end of this statement, so
    // the text is complete before it is read.
    std::ofstream(path) << "[Pleat]\nSlashCount=-4\nSlashSpacing=2147483647\nSlashStart=abc\nAttrFlag=3\n";
    // No reset comes before this read: the globals still hold 5, 200000 and flag 0. Getting 3,
    // 100000 and 1 shows that a refused value is replaced by its default, not left as it was.
    ReadPleatSettings(CProfileFile(path));
    EXPECT_EQ(g_PleatLineSettings.count, 3);
    EXPECT_EQ(g_PleatLineSettings.spacing, 100000);
    EXPECT_EQ(g_PleatLineSettings.start, 0) << "text without a number reads as 0, a valid start";
    EXPECT_EQ(g_PleatAttrFlag, 1);
    std::remove(path.c_str());
}
