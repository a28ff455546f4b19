// Timing what follows an open: each repetition reads the saved style (not
// timed), runs `timed` on it and drops it (not timed).
#pragma once

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

template <class F>
void TimeAfterEachOpen(benchmark::State& state, const std::vector<BYTE>& saved, F timed) {
    for (auto _ : state) {
        state.PauseTiming();
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(saved, &result);
        if (!style) {
            state.SkipWithError("read failed");
            break;
        }
        state.ResumeTiming();
        timed(*style);
        state.PauseTiming();
        style.reset();
        state.ResumeTiming();
    }
}
