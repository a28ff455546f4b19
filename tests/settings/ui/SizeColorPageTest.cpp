// The size colour page: the sizes take their colours with one undo entry
// before the first change and none without a change, and "SizeColor.dat"
// gets the style's sizes first, names compared exactly, at most 100.
#include "settings/ui/SettingsTestSupport.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Themes.h"
#include "settings/ui/ColorPages.h"
#include "sizes/SizeColors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CUndoCountingDocument : public CModelDocument {
public:
    void PushUndo() override {
        ++m_nPushes;
        // The entry holds the colours before the change.
        m_before.clear();
        for (int i = 0; i < m_style.GetSizeCount(); ++i) m_before.push_back(m_style.GetSize(i)->GetColor());
    }
    CGStyle* GetStyle() const override { return const_cast<CGStyle*>(&m_style); }
    CGStyle m_style;
    int m_nPushes = 0;
    std::vector<COLORREF> m_before;
};

class SizeColorPageTest : public SettingsDataRootTest {
protected:
    void SetUp() override {
        SettingsDataRootTest::SetUp();
        SetModelDocument(&m_doc);
    }
    void TearDown() override {
        SetModelDocument(nullptr);
        SettingsDataRootTest::TearDown();
    }
    void AddSizes(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            m_doc.m_style.InsertSize(m_doc.m_style.GetSizeCount(), name, RGB(0, 0, 0), 1, "", 0);
    }
    // Runs the colour sheet; the script works on the size page.
    void Run(std::function<void(CColorPageSizeDlg&)> act, bool ok = true) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CColorPropertySheet>(CPropertySheet::kSheetDialogId, [&](CColorPropertySheet& sheet) {
            act(sheet.m_pageSizes);
            if (ok) sheet.OnOK();
            else sheet.OnCancel();
        });
        CColorPropertySheet sheet(&m_frame);
        sheet.DoModal();
        EXPECT_TRUE(runner.Problems().empty());
    }
    static void Choose(CColorPageSizeDlg& page, int size, int entry) {
        page.m_nItem = size;
        page.m_nPalette = entry;
        page.OnSelChangePalette();
    }
    CUndoCountingDocument m_doc;
    CRecordingSettingsFrame m_frame;
};

std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    for (const CSizeColorEntry& e : ReadColorFile(kSizeColorFile)) names.push_back(e.m_strName);
    return names;
}

TEST_F(SizeColorPageTest, OneUndoEntryOnlyWhenAColourChanged) {
    AddSizes({"S", "M", "L"});
    g_LineColorPalette[2] = RGB(0, 0, 200);
    g_LineColorPalette[3] = RGB(0, 200, 0);
    // A palette click without a size changes nothing; the same colour is no change.
    Run([](CColorPageSizeDlg& page) {
        Choose(page, -1, 2);
        EXPECT_FALSE(page.IsModified());
    });
    EXPECT_EQ(m_doc.m_nPushes, 0);
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"style change"}));
    m_frame.m_calls.clear();
    Run([](CColorPageSizeDlg& page) {
        Choose(page, 0, 2);
        Choose(page, 2, 3);
    });
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_doc.m_before, (std::vector<COLORREF>{0, 0, 0}));
    EXPECT_EQ(m_doc.m_style.GetSize(0)->GetColor(), RGB(0, 0, 200));
    EXPECT_EQ(m_doc.m_style.GetSize(2)->GetColor(), RGB(0, 200, 0));
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"drop tool copies", "style change", "redraw"}));
    // Size colours belong to no theme: "Custombar.dat" is not written.
    EXPECT_FALSE(std::filesystem::exists(ThemeFilePath()));
    // Cancel changes nothing.
    Run([](CColorPageSizeDlg& page) { Choose(page, 1, 2); }, false);
    EXPECT_EQ(m_doc.m_style.GetSize(1)->GetColor(), 0u);
    EXPECT_EQ(m_doc.m_nPushes, 1);
}

TEST_F(SizeColorPageTest, TheFileGetsTheStylesSizesFirst) {
    struct Case {
        const char* name;
        CSizeColorList before;  // empty: no file
        std::string raw;        // bytes instead, when not empty
        std::vector<std::string> sizes;
        std::vector<std::string> after;
    };
    const CSizeColorList older = {{"M", 1}, {"XL", 2}, {"S", 3}};
    std::vector<std::string> many;
    for (int i = 0; i < 101; ++i) many.push_back("G" + std::to_string(i));
    std::vector<std::string> first100(many.begin(), many.begin() + 100);
    const std::vector<BYTE> olderBytes = ColorRecordBytes(older);
    const std::string whole(olderBytes.begin(), olderBytes.end());
    const Case cases[] = {
        {"apply without a change moves the sizes first", older, "", {"S", "L"}, {"S", "L", "M", "XL"}},
        {"\"m\" leaves \"M\" in place", older, "", {"m"}, {"m", "M", "XL", "S"}},
        {"two sizes of one name", older, "", {"XL", "XL"}, {"XL", "XL", "M", "S"}},
        {"no file", {}, "", {"A"}, {"A"}},
        {"a truncated file keeps its whole records", {}, whole.substr(0, whole.size() - 3), {"A"}, {"A", "M", "XL"}},
        {"101 sizes: the first 100", older, "", many, first100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_root + "data/SizeColor.dat");
        if (!c.before.empty()) {
            ASSERT_TRUE(WriteColorFile(kSizeColorFile, c.before));
        }
        if (!c.raw.empty()) std::ofstream(m_root + "data/SizeColor.dat", std::ios::binary) << c.raw;
        while (m_doc.m_style.GetSizeCount() > 0) m_doc.m_style.RemoveSize(m_doc.m_style.GetSizeCount() - 1);
        AddSizes(c.sizes);
        Run([](CColorPageSizeDlg&) {});
        EXPECT_EQ(FileNames(), c.after);
    }
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

// Two sizes of one name both go to the file; File New and the size makers
// then take the colour of the first, letter case ignored.
TEST_F(SizeColorPageTest, ALookupOfATwiceWrittenNameFindsTheFirst) {
    ASSERT_TRUE(WriteColorFile(kSizeColorFile, {{"XL", RGB(9, 9, 9)}}));
    AddSizes({"XL", "XL"});
    g_LineColorPalette[2] = RGB(0, 0, 200);
    g_LineColorPalette[3] = RGB(0, 200, 0);
    Run([](CColorPageSizeDlg& page) {
        Choose(page, 1, 3);
        Choose(page, 0, 2);
    });
    EXPECT_EQ(ReadColorFile(kSizeColorFile),
              (CSizeColorList{{"XL", RGB(0, 0, 200)}, {"XL", RGB(0, 200, 0)}}));
    EXPECT_EQ(ReadSizeColor("XL"), RGB(0, 0, 200));
    EXPECT_EQ(ReadSizeColor("xl"), RGB(0, 0, 200));
    EXPECT_EQ(NewSizeColor(ReadColorFile(kSizeColorFile), "Xl", {RGB(0, 0, 200)}), RGB(0, 0, 200));
}

TEST_F(SizeColorPageTest, AStyleWithoutSizesLeavesTheFile) {
    ASSERT_TRUE(WriteColorFile(kSizeColorFile, {{"M", 1}}));
    Run([](CColorPageSizeDlg&) {});
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"M"}));
}

}  // namespace
