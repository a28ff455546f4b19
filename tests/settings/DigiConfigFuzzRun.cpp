// A short run of the "DigiConfig.dat" fuzz target in the ordinary test build:
// its entry point over seeds (the settings as saved, with texts, cut, with a
// foreign signature, empty) and a fixed sample of mutations of them. The
// target aborts when a file not taken changed a setting or a file taken does
// not save and load back to the same settings.
#include "platform/TempDir.h"
#include "settings/DigitizerSettings.h"

#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunOne(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Mutate(std::string s, std::mt19937& rng) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\xFF\xFF\xFF", "\x05VLGTZ",
                                          std::string(1, '\xFF'), "\xB0\xA1", "\x80", "\x01\x00\x00\x00"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 32, 64);
}

TEST(DigiConfigFuzzRun, SeedsAndASampleOfMutationsLoadWithoutFault) {
    CTempDir dir;
    SetDigitizerDefaults();
    g_DigitizerSettings.m_strFreeAreaTexts[0] = "前片";
    g_DigitizerSettings.m_strFreeAreaTexts[55] = std::string(300, 'x');
    std::string error;
    ASSERT_TRUE(SaveDigitizerConfig(dir.Path("DigiConfig.dat"), &error)) << error;
    const std::string saved = dir.ReadFile("DigiConfig.dat");
    const std::vector<std::string> seeds = {saved, saved.substr(0, saved.size() - 1), saved.substr(0, saved.size() / 2),
                                            "\x05vlgtz" + saved.substr(6), std::string()};
    for (const std::string& seed : seeds) EXPECT_EQ(RunOne(seed), 0);
    std::mt19937 rng(20261231);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(RunOne(Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], rng)), 0) << i;
    SetDigitizerDefaults();
}

}  // namespace
