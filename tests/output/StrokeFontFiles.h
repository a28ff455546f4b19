// Small stroke font files made in tests: the single-byte and the
// double-byte layouts, glyph programs given as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CTestGlyph {
    unsigned code;
    std::string program;
    unsigned advance;  // single-byte fonts only
};

inline void PutLE(std::string* s, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string SingleByteFont(unsigned a, unsigned b, unsigned g, const std::vector<CTestGlyph>& glyphs) {
    std::string s;
    PutLE(&s, a, 2);
    PutLE(&s, b, 2);
    PutLE(&s, g, 2);
    PutLE(&s, static_cast<unsigned>(glyphs.size()), 4);
    unsigned offset = static_cast<unsigned>(10 + 10 * glyphs.size());
    for (const CTestGlyph& glyph : glyphs) {
        PutLE(&s, glyph.code, 2);
        PutLE(&s, static_cast<unsigned>(glyph.program.size()), 2);
        PutLE(&s, glyph.advance, 2);
        PutLE(&s, offset, 4);
        offset += static_cast<unsigned>(glyph.program.size());
    }
    for (const CTestGlyph& glyph : glyphs) s += glyph.program;
    return s;
}

inline std::string DoubleByteFont(unsigned w, unsigned h, const std::vector<CTestGlyph>& glyphs) {
    std::string s;
    PutLE(&s, w, 2);
    PutLE(&s, h, 2);
    PutLE(&s, static_cast<unsigned>(glyphs.size()), 4);
    unsigned offset = static_cast<unsigned>(8 + 8 * glyphs.size());
    for (const CTestGlyph& glyph : glyphs) {
        PutLE(&s, glyph.code, 2);
        PutLE(&s, static_cast<unsigned>(glyph.program.size()), 2);
        PutLE(&s, offset, 4);
        offset += static_cast<unsigned>(glyph.program.size());
    }
    for (const CTestGlyph& glyph : glyphs) s += glyph.program;
    return s;
}

// The Thai font: a header of 28 bytes, the count, records of shape number
// and length, then the data blocks (each a name, its zero, the program).
struct CTestShape {
    unsigned shape;
    std::string data;
};

inline std::string ThaiFont(const std::vector<CTestShape>& shapes) {
    std::string s(28, 'h');
    PutLE(&s, static_cast<unsigned>(shapes.size()), 2);
    for (const CTestShape& shape : shapes) {
        PutLE(&s, shape.shape, 2);
        PutLE(&s, static_cast<unsigned>(shape.data.size()), 2);
    }
    for (const CTestShape& shape : shapes) s += shape.data;
    return s;
}
