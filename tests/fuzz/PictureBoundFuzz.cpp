// libFuzzer target over the painting bound of the drawings (wmf, emf), at
// every size a drawing may have: the other picture targets leave out what
// declares more than a million pixels, where the bound's cases lie. Each
// input plays as a style picture's file would; the work the players counted
// is then checked against the work done, the CPU time the play took: no
// more than a fixed part (the picture's allocation and copy at the largest
// drawn size) and a share a unit of counted work. A
// shape whose cost the count misses (a fill's scan, a wide pen's outline)
// takes far longer than its count and stops the run.
#include "PictureFuzzApp.h"
#include "platform/Picture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Under the sanitizers and at -O1: the largest picture's white fill, its
// copy out and its pixels' check take about half a second; a unit of work
// (a pixel filled, a row an edge crosses) a nanosecond or two of Qt's,
// which is not built with the sanitizers.
constexpr double kFixedSeconds = 2.0;
constexpr double kSecondsPerWork = 20e-9;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const double start = ThreadSeconds();
    const CPictureFile picture = CPictureFile::FromBytes(data, size, PICTURE_WMF);
    const double seconds = ThreadSeconds() - start;
    const long long work = picture.GetDrawingWork();
    if (work < 0 || work > kMaxDrawingWork) std::abort();
    if (picture.IsValid() != (picture.GetResult().code == 1)) std::abort();
    if (!picture.IsValid() && picture.GetResult().messageId == 0) std::abort();
    const double allowed = kFixedSeconds + static_cast<double>(work) * kSecondsPerWork;
    if (seconds > allowed) {
        std::fprintf(stderr, "a play of %.2f s counted %lld of work (%.2f s allowed)\n", seconds, work, allowed);
        std::abort();
    }
    return 0;
}
