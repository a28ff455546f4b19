// The short run of a photo reader's fuzz target in the ordinary test build:
// its entry point over the seed files and a fixed sample of 3,000 mutations
// of them. The target aborts on a fault.
#pragma once

#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline int RunFuzzInput(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

template <std::size_t N>
void RunSeedsAndMutations(const char* seedFolder, const std::string (&pieces)[N], unsigned seed) {
    std::vector<std::string> seeds = {""};
    for (const auto& entry : std::filesystem::directory_iterator(seedFolder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(seeds.size(), 1u) << seedFolder;
    for (const std::string& s : seeds) EXPECT_EQ(RunFuzzInput(s), 0);
    std::mt19937 rng(seed);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(RunFuzzInput(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, pieces, 16, 64)),
                  0)
            << i;
}
