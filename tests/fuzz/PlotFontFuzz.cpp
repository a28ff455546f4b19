// libFuzzer target over the stroke font reader and the shape interpreter: any
// bytes read as a single-byte and as a double-byte font without fault, and,
// when they read, every glyph's program run and a text measured.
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
    if (!single && !wide) return 0;
    // Every single-byte code and the input's first bytes as a text.
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    all += bytes.substr(0, 64);
    CCountingSink sink;
    text.TextOut(100, 100, all, 40, 0.3, sink);
    int lines = 0;
    (void)text.GetTextExtent(all, 40, &lines);
    return 0;
}
