// A short run of the "config.dat" fuzz target in the ordinary test build: its
// entry point over seeds (the settings as written, older and newer versions,
// a cut file) and a fixed sample of mutations of them. The target aborts when
// a file that read is not written back to bytes that read the same.
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"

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

std::string WrittenSettings() {
    SetDefaultSettings();
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteConfigData(ar);
    ar.Close();
    const std::vector<BYTE> bytes = file.GetData();
    return std::string(bytes.begin(), bytes.end());
}

// The file with its version (the first 32-bit word after the signature's
// counted text) replaced.
std::string WithVersion(std::string bytes, int version) {
    const std::size_t at = 1 + static_cast<unsigned char>(bytes[0]);
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(version >> (8 * i));
    return bytes;
}

std::string Mutate(std::string s, std::mt19937& rng) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\xFF\xFF\xFF", "\x40", "\x84",
                                          std::string(1, '\xFF'), "\x01\x00\x00\x00", "VL-GTZ"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 32, 64);
}

TEST(ConfigFileFuzzRun, SeedsAndASampleOfMutationsReadWithoutFault) {
    const std::string written = WrittenSettings();
    ASSERT_EQ(RunOne(written), 0);
    const std::vector<std::string> seeds = {
        written, WithVersion(written, 130), WithVersion(written, 112), WithVersion(written, 100),
        WithVersion(written, kConfigVersion + 1), written.substr(0, written.size() / 2), std::string(),
    };
    for (const std::string& seed : seeds) EXPECT_EQ(RunOne(seed), 0);
    std::mt19937 rng(20261231);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(RunOne(Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], rng)), 0) << i;
    SetDefaultSettings();
}

}  // namespace
