// Timing what follows an open: each repetition reads the saved style (not
// timed), runs `timed` on it and drops it (not timed).
#pragma once

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

template <class Open, class F>
void TimeAfterEachRead(benchmark::State& state, Open open, F timed) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CGStyle> style = open();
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

template <class F>
void TimeAfterEachOpen(benchmark::State& state, const std::vector<BYTE>& saved, F timed) {
    TimeAfterEachRead(state, [&saved] {
        CReadResult result;
        return ReadStyleBytes(saved, &result);
    }, timed);
}

// The same with the style read from a file on the disk, as the program opens
// it (the style holds the file open while it lives).
template <class F>
void TimeAfterEachFileOpen(benchmark::State& state, const std::string& path, F timed) {
    TimeAfterEachRead(state, [&path] {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load, CArchive::kDocumentBuffer);
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleFile(ar, &result);
        ar.Abort();
        return style;
    }, timed);
}
