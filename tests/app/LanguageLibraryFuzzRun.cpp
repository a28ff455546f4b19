// The language files' fuzz target in the ordinary test build: its entry point
// over the shipped files, the head of one, a few small libraries and a fixed
// sample of mutations of the small ones.
#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// C linkage gives the plain symbol name that libFuzzer also calls, so the definition linked in
// here has to use this exact signature.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The length travels with the pointer, so zero bytes inside the text reach the target too.
int RunText(const std::string& text) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string ShippedFile(const char* name) {
    const char* data = std::getenv("VL_TEST_DATA");
    // Goes two folders up from the data folder: the default tests/fixtures/../.. normalises to
    // ".", which makes the path relative to the working directory.
    const std::filesystem::path root = (std::filesystem::path(data ? data : "tests/fixtures") / ".." / "..").lexically_normal();
    std::ifstream in(root / "resources" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LanguageLibraryFuzzRun, ShippedFilesSeedsAndASampleOfMutations) {
    const std::string chs = ShippedFile("GTZ_Chs.LAN");
    const std::string en = ShippedFile("GTZ_En.LAN");
    // A file that cannot be opened reads as an empty string, so this size check is what reports
    // it.
    ASSERT_GT(chs.size(), 10000u);
    ASSERT_GT(en.size(), 10000u);
    EXPECT_EQ(RunText(chs), 0);
    EXPECT_EQ(RunText(en), 0);
    // Cuts just after the first line feed at or beyond byte 4000, so the piece ends on a whole
    // line.
    const std::string head = chs.substr(0, chs.find('\n', 4000) + 1);
    const std::vector<std::string> seeds = {
        "",
        "VLLAN 1\n",
        "VLLAN 1\n[Strings]\n24707 = 角度基准线\\n角度基准线\n0x10 = a\\tb\\\\c\n",
        "VLLAN 1\n[Menu 101]\nPOPUP 文档(&F)\n  ITEM 24183 新建(&N)\\tCtrl+N\n  SEPARATOR\n  POPUP a\n    ITEM 5 b\n  END\nEND\n",
        "VLLAN 1\n[Accelerators 101]\nCtrl+Alt+Shift+G = 24708\nF10 = 24512\nEsc = 24217\n",
        head,
    };
    for (const std::string& seed : seeds) EXPECT_EQ(RunText(seed), 0);
    static const std::string kPieces[] = {"\n[Strings]\n", "\nPOPUP x\n", "\nEND\n", "\n[Menu 7]\n", " = ",
                                          "\\", "\xE8\xA7", "65536", "0x", "\nITEM 1 a\n", "Ctrl+"};
    std::mt19937 rng(20261231);
    // The index modulo 5 leaves out the last seed, the long head, and gives the other five 300
    // mutations apiece. The generator starts from a constant, so a failing index printed here
    // comes up again on the next run.
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(RunText(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % (seeds.size() - 1)], rng, kPieces, 16, 64)), 0)
            << i;
}

}  // namespace
