// libFuzzer target over the grade-value clipboard text: any bytes either parse
// into whole lists (at least one point, one value per size each, one angle per
// point, the base inside the sizes) or are refused with the record untouched;
// a parsed copy fits size tables of every shape and scale without reading or
// writing outside its lists, and writes a text that reads back the same.
#include "sizes/GradeClipText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CGradeClip clip;
    clip.m_nStyleToken = -7;
    if (!ParseGradeClipText(text, &clip)) {
        if (clip.m_nStyleToken != -7 || !clip.m_points.empty()) std::abort();
        return 0;
    }
    if (clip.m_points.empty() || clip.m_points.size() != clip.m_angles.size() || clip.m_nUnitsPerMM <= 0) std::abort();
    const std::size_t n = clip.m_points.front().size();
    if (n < 1 || clip.m_nBaseSize < 0 || static_cast<std::size_t>(clip.m_nBaseSize) >= n) std::abort();
    for (const auto& list : clip.m_points)
        if (list.size() != n) std::abort();
    // The written text reads back as the same copy (the angles once rounded
    // to six decimals by the first writing).
    CGradeClip again, third;
    const std::string written = GradeClipText(clip);
    if (!ParseGradeClipText(written, &again) || again.m_points != clip.m_points || again.m_nBaseSize != clip.m_nBaseSize ||
        !ParseGradeClipText(GradeClipText(again), &third) || GradeClipText(third) != GradeClipText(again))
        std::abort();
    const struct {
        int sizes, base, unitsPerMM;
    } tables[] = {{1, 0, 100}, {2, 1, 10}, {5, 2, 100}, {40, 39, 1000}, {3, 0, 1}};
    for (const auto& t : tables) {
        CGradeClip fitted = clip;
        AdaptGradeClip(&fitted, t.sizes, t.base, t.unitsPerMM);
        if (fitted.m_nBaseSize != t.base || fitted.m_nUnitsPerMM != t.unitsPerMM) std::abort();
        for (const auto& list : fitted.m_points)
            if (list.size() != static_cast<std::size_t>(t.sizes)) std::abort();
    }
    return 0;
}
