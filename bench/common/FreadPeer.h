// The peer of a read from memory: the same bytes written to a file under the
// temporary folder (named after the bench) and read back whole with fread,
// once an iteration; the file goes afterwards.
#pragma once

#include "platform/Types.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

inline void RunFreadPeer(benchmark::State& state, const std::vector<BYTE>& bytes, const std::string& fileName) {
    const std::string path = (std::filesystem::temp_directory_path() / fileName).string();
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    std::vector<BYTE> buffer(bytes.size());
    for (auto _ : state) {
        FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) {
            state.SkipWithError("no file");
            break;
        }
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), in));
        std::fclose(in);
    }
    std::filesystem::remove(path);
}
