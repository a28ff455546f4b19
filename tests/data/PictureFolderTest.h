// A test fixture with a folder of its own for the picture files its tests
// write, removed after each test.
#pragma once

#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("vl-picture-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string path = (m_dir / name).string();
        WriteBytes(path, std::vector<char>(bytes.begin(), bytes.end()));
        return path;
    }
    std::filesystem::path m_dir;
};
