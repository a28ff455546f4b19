// A short run of the plot settings fuzz target in the ordinary test build:
// its entry point over seeds (the shipped plotter list, a plot settings file,
// damaged forms) and a fixed sample of mutations of them. The target aborts
// when a written plotter list does not read back to the same lines.
#include "output/PlotSettingsFile.h"
#include "platform/AppFolders.h"

#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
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
    static const std::string kPieces[] = {";", ",", "\r\n", "\n", "\r", "=", "[Paper]", "-1", "\xB0\xA1", "\x80",
                                          std::string(1, '\0'), "自定义 890 x 500 mm", "99999999999"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 16, 64);
}

TEST(PlotSettingsFuzzRun, SeedsAndASampleOfMutationsReadWithoutFault) {
    std::vector<std::string> seeds = {
        "",
        "\r\n\r\n",
        "list\r\nk1=Pen;HPGL_VL;A0, Roll;A0;1;2;3;200;100000;100000;1;0;0;1;2;/w;x\r\n[Paper]\r\nA0,841,1189\r\nRoll,1600,-1\r\n",
        "Pen\r\n\xD7\xD4\xB6\xA8\xD2\xE5 890 x 500 mm\r\nHPGL_VL\r\n890\r\n500\r\n0\r\n0\r\n0\r\n200\r\n100000\r\n100000\r\n1\r\n"
        "\r\n0\r\n0\r\n0\r\n4\r\n",
        "k=;;;;;;;;;;;;;;;;;;\n[Paper]\n,,\n,1,\nA,-5,x\n",
    };
    std::ifstream shipped(GetProgramFolder() + kPlotterListFile, std::ios::binary);
    ASSERT_TRUE(shipped) << "the shipped plotter list beside the programs";
    seeds.emplace_back(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>());
    for (const std::string& seed : seeds) { fprintf(stderr, "seed %zu\n", seed.size()); EXPECT_EQ(RunOne(seed), 0); }
    std::mt19937 rng(20261217);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], rng);
        fprintf(stderr, "i %d\n", i); if (i > 0) {} ASSERT_EQ(RunOne(input), 0) << i;
    }
}

}  // namespace
