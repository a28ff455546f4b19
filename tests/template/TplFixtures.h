// Reading test templates from bytes, and the settings every template test starts from.
#pragma once

#include "template/TplSettings.h"
#include "template/TplStyle.h"

#include "settings/Settings.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// The style when it read (Read answered 1), else none; the result out.
inline std::unique_ptr<CTplStyle> ReadTks(const std::vector<BYTE>& bytes, CReadResult* result = nullptr) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    auto style = std::make_unique<CTplStyle>();
    CReadResult read;
    const int ok = style->Read(ar, &read);
    if (result) *result = read;
    if (ok != 1) return nullptr;
    EXPECT_EQ(read.code, 1);
    return style;
}

// A style of three sizes, base size 1.
inline std::unique_ptr<CTplStyle> ThreeSizes() {
    auto style = std::make_unique<CTplStyle>();
    style->AddSize(0, "S", 1, 1);
    style->AddSize(1, "M", 2, 1);
    style->AddSize(2, "L", 3, 1);
    style->SetBaseSizeIndex(1);
    return style;
}

// A new element of colour 5 in the style, which owns it.
template <class T, class... Args>
T* Add(CTplStyle& style, Args&&... args) {
    T* e = new T(&style, WORD(5), std::forward<Args>(args)...);
    style.AddElement(e);
    return e;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        SetTemplateDefaults();
    }
};
