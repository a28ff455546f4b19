// The recovery index's fuzz target in the ordinary test build: its entry point
// over seeds (an index as written, a full one, a cut one, a count past the
// bytes) and a fixed sample of mutations of them.
#include "app/document/Backups.h"
#include "common/FuzzMutate.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunIndex(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Written(int entries) {
    CRestoreIndex index;
    for (int i = 0; i < entries; ++i) index.AddNewest("2026-12-31", "/data/Backup/" + std::to_string(i) + ".bak");
    CMemFile file;
    index.WriteTo(file);
    const std::vector<BYTE> bytes = file.GetData();
    return std::string(bytes.begin(), bytes.end());
}

TEST(RestoreIndexFuzzRun, SeedsAndASampleOfMutationsReadWithoutFault) {
    const std::string full = Written(21);
    const std::vector<std::string> seeds = {
        "", Written(1), Written(3), full, full.substr(0, full.size() / 2),
        std::string("\xFF\xFF\xFF\x7F", 4) + full.substr(4), std::string("\x02\x00\x00\x00\xFF\xFF\xFF", 7)};
    for (const std::string& seed : seeds) EXPECT_EQ(RunIndex(seed), 0);
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", std::string(1, '\xFF'),
                                          "\xFF\xFE\xFF", "\x15\x00\x00\x00", ".bak"};
    std::mt19937 rng(20261231);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(RunIndex(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 64)), 0)
            << i;
}

}  // namespace
