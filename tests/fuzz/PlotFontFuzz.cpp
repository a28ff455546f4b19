// libFuzzer target over the stroke font reader and the shape interpreter: any
// bytes read as a single-byte, a double-byte and a Thai font without fault,
// and, when they read, every glyph's program run and a text measured (the
// Thai text as well).
#include "output/StrokeFont.h"

#include <cstdint>
#include <string>

namespace {
struct CCountingSink : CShapeSink {
    void MoveTo(CPoint) override { ++m_nCalls; }
    void LineTo(CPoint) override { ++m_nCalls; }
    void Arc(const CRect&, CPoint, CPoint) override { ++m_nCalls; }
    long long m_nCalls = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CStrokeText text;
    std::string error;
    const bool single = text.m_single.ReadSingleByte(bytes, "english.fnt", &error);
    const bool wide = text.m_double.ReadDoubleByte(bytes, "HZ_GB.fnt", &error);
    const bool thai = ReadThaiFont(bytes, "thai.fnt", &text.m_thai, &error);
    if (!single && !wide && !thai) return 0;
    // Every single-byte code and the input's first bytes as a text.
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    all += bytes.substr(0, 64);
    CCountingSink sink;
    text.TextOut(100, 100, all, 40, 0.3, sink);
    int lines = 0;
    (void)text.GetTextExtent(all, 40, &lines);
    if (thai) {
        text.m_bThai = true;
        text.TextOut(100, 100, all, 40, 0.3, sink);
        (void)text.GetTextExtent(all, 40, &lines);
    }
    return 0;
}
