// A fixture whose data root is a fresh temporary folder, so the colour
// memories and dictionaries the tests write never touch the user's.
#pragma once

#include "platform/AppFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class SizeDataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-sizes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern + "/";
        SetDataRootOverride(m_root);
    }
    void TearDown() override {
        SetDataRootOverride("");
        std::filesystem::remove_all(m_root);
    }
    // Writes bytes to root/relative, making its folders.
    void PutFile(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = m_root + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string FileBytes(const std::string& relative) const {
        std::ifstream in(m_root + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_root + relative); }

    std::string m_root;
};
