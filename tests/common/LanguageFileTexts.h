// The texts of a shipped language file ("GTZ_En.LAN", "GTZ_Chs.LAN") as the
// program-wide string source for a test's lifetime. Test programs that use it
// link vl_app (the language library's reader).
#pragma once

#include "app/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class CLanguageFileTexts {
public:
    explicit CLanguageFileTexts(const std::string& name) {
        const char* data = std::getenv("VL_TEST_DATA");
        const std::filesystem::path path =
            (std::filesystem::path(data ? data : "tests/fixtures") / ".." / ".." / "resources" / name).lexically_normal();
        std::string error;
        EXPECT_TRUE(m_library.LoadFile(path.string(), &error)) << path << ": " << error;
        m_pPrevious = SetStringSource(&m_library);
    }
    ~CLanguageFileTexts() { SetStringSource(m_pPrevious); }
    CLanguageFileTexts(const CLanguageFileTexts&) = delete;
    CLanguageFileTexts& operator=(const CLanguageFileTexts&) = delete;

    const CLanguageLibrary& Library() const { return m_library; }

private:
    CLanguageLibrary m_library;
    const CStringSource* m_pPrevious = nullptr;
};

// The texts of a language file for a whole test program, as the program's own
// texts would serve it.
class CLanguageTextsEnvironment : public ::testing::Environment {
public:
    explicit CLanguageTextsEnvironment(std::string file) : m_strFile(std::move(file)) {}
    void SetUp() override { m_pTexts = std::make_unique<CLanguageFileTexts>(m_strFile); }
    void TearDown() override { m_pTexts.reset(); }

private:
    std::string m_strFile;
    std::unique_ptr<CLanguageFileTexts> m_pTexts;
};
