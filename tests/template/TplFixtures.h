// Reading test templates from bytes, and the settings every template test starts from.
#pragma once

#include "template/TplSettings.h"
#include "template/TplStyle.h"

#include "settings/Settings.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <memory>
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

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        SetTemplateDefaults();
    }
};
