// Runs a parameterised test twice: in the "C" locale and under a locale with a
// decimal comma (de_DE.UTF-8, or another comma locale that is installed), as
// the program runs with the process locale that Qt sets. The C++ global locale
// takes a comma too, whatever C locales the machine has.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

class CCommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// GetParam(): true for the comma run.
class CCommaLocaleTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) return;
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"};
        for (const char* name : names)
            if (std::setlocale(LC_ALL, name)) break;
        std::locale::global(std::locale(std::locale::classic(), new CCommaPunct));
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    // Whether the C library formats with a comma now (false when no comma
    // locale is installed).
    static bool CLibraryUsesComma() {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return std::string(buf) == "1,5";
    }
};

// The two runs' names: "C" and "CommaDecimal".
inline std::string CommaLocaleName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "CommaDecimal" : "C";
}
