// The seeds of a template fuzz target and a fixed sample of their mutations,
// run through its entry point in the ordinary test build.
#pragma once

#include "common/FuzzMutate.h"
#include "template/TplSettings.h"

#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline int RunTemplateInput(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

inline std::string MutateTemplate(std::string s, std::mt19937& rng) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\xFF\xFF\xFF\xFF",
                                          "\x01\x00\x00\x00", "\x02\x00\x00\x00", "\x09\x00\x00\x00",
                                          "\x14\x00\x00\x00", "\x7B\x00\x00\x00", "\xFF"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 16, 64);
}

// The seeds in `folder` (and the empty input), then `mutations` mutations of them.
inline void RunTemplateSeedsAndMutations(const char* folder, int mutations) {
    SetDefaultSettings();
    SetTemplateDefaults();
    std::vector<std::string> seeds = {""};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(seeds.size(), 1u) << folder;
    for (const std::string& seed : seeds) EXPECT_EQ(RunTemplateInput(seed), 0);
    std::mt19937 rng(20261218);
    for (int i = 0; i < mutations; ++i)
        ASSERT_EQ(RunTemplateInput(MutateTemplate(seeds[static_cast<std::size_t>(i) % seeds.size()], rng)), 0) << i;
}
