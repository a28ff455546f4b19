/*
 * Turns the bytes of a DXF text into UTF-8 in two steps. DXFCharset maps the header's code page
 * and version to a charset name for iconv, or to an empty name when it recognises neither.
 * DXFTextToUtf8 then converts the bytes by that name and decodes the \U+ escapes in the result.
 * What cannot be read becomes "?" and sets *lost, which is never cleared here, so a caller must
 * start it at false.
 */
#include "exchange/DXFText.h"

#include "exchange/ASTMText.h"

#include <cerrno>
#include <iconv.h>

using namespace astm;

namespace {

// The length of the valid UTF-8 sequence at i (overlong forms, surrogates
// and values past U+10FFFF are not valid); 0 when none starts there.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms and F5 and up only values past U+10FFFF, so none
    // of them counts as a lead byte.
    const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // n is at least 2 here, so the second byte exists. It alone settles the remaining cases: after
    // E0 or F0 a low one means an overlong form, after ED a high one a surrogate, after F4 a high
    // one a value past U+10FFFF.
    const unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;
    return n;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The lead byte carries the top bits and each following byte six more: U+4E2D becomes E4 B8 AD.
// The caller must keep surrogates out, as they are not tested here.
void AppendUtf8(unsigned long cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "\U+XXXX" (four hex digits, a surrogate pair as two escapes) to UTF-8.
std::string DecodeEscapes(const std::string& s, bool* lost) {
    if (s.find("\\U+") == std::string::npos && s.find("\\u+") == std::string::npos) return s;
    std::string out;
    auto escapeAt = [&](std::size_t i, unsigned long* cp) {
        // The length test comes first because i may already be at the end of s, as when a high
        // surrogate's escape closes the text. An incomplete escape such as "\U+12" is no match and
        // is copied through as it stands.
        if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return false;
        unsigned long v = 0;
        for (std::size_t k = 3; k < 7; ++k) {
            const int h = HexValue(s[i + k]);
            if (h < 0) return false;
            v = v * 16 + static_cast<unsigned long>(h);
        }
        *cp = v;
        return true;
    };
    for (std::size_t i = 0; i < s.size();) {
        unsigned long cp = 0;
        if (!escapeAt(i, &cp)) {
            out.push_back(s[i++]);
            continue;
        }
        i += 7;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned long low = 0;
            if (escapeAt(i, &low) && low >= 0xDC00 && low <= 0xDFFF) {
                i += 7;
                // Each half gives ten bits above 0x10000: D83D and DE00 make 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                AppendUtf8(0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00), &out);
            } else {
                // Only the first escape has been passed, so whatever follows the lone high half is
                // still decoded on its own.
                out.push_back('?');
                if (lost) *lost = true;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            out.push_back('?');
            if (lost) *lost = true;
        } else {
            AppendUtf8(cp, &out);
        }
    }
    return out;
}

// Valid UTF-8 as it stands, every byte of a broken sequence a "?".
std::string CleanUtf8(std::string_view s, bool* lost) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceAt(s, i);
        if (n != 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out.push_back('?');
            if (lost) *lost = true;
            // Going on by one byte, not by the length the lead byte promised, keeps a valid
            // character that follows a broken one.
            ++i;
        }
    }
    return out;
}

std::string Convert(std::string_view bytes, const char* charset, bool* lost) {
    iconv_t cd = iconv_open("UTF-8", charset);
    // A charset name this iconv does not know is no failure for the caller: the bytes are then
    // read as UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return CleanUtf8(bytes, lost);
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // iconv moves in, inLeft and outPtr even when it stops with an error, so what it has
        // converted so far is taken before the result is looked at.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1)) break;
        // The buffer was merely full; the loop goes on from where in now stands with an empty
        // buffer.
        if (errno == E2BIG) continue;
        // A byte the charset cannot read (or a sequence cut by the end).
        out.push_back('?');
        if (lost) *lost = true;
        ++in;
        --inLeft;
        // Puts the converter back in its initial state, so that the byte skipped has no effect on
        // how the next ones are read.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string DXFCharset(const std::string& codePage, const std::string& version) {
    // The four characters after "AC" are compared as text, which orders digits of equal length
    // like numbers: AC1015 goes on to the code page, AC1024 gives UTF-8.
    const std::string v = Upper(Trim(version));
    // AC1021 and later store UTF-8 whatever the code page says.
    if (v.size() == 6 && v.compare(0, 2, "AC") == 0 && v.compare(2, 4, "1021") >= 0) return "UTF-8";
    const std::string cp = Upper(Trim(codePage));
    if (cp == "UTF-8" || cp == "UTF8") return "UTF-8";
    if (cp.compare(0, 5, "ANSI_") == 0) {
        const std::string n = cp.substr(5);
        // GB18030 extends the code page 936 repertoire, so it also reads characters that page
        // lacks.
        if (n == "936") return "GB18030";
        if (n == "932" || n == "949" || n == "950" || n == "874" ||
            (n.size() == 4 && n.compare(0, 3, "125") == 0 && n[3] >= '0' && n[3] <= '8'))
            return "CP" + n;
    }
    // The empty name is a valid answer: DXFTextToUtf8 treats it like UTF-8, with GB18030 as the
    // second try.
    return "";
}

std::string DXFTextToUtf8(std::string_view bytes, const std::string& charset, bool* lost) {
    std::string text;
    if (charset.empty() || charset == "UTF-8") {
        // A file that says UTF-8 (by its version or code page) may still hold
        // the GB18030 texts of the writers of this trade: read byte by byte
        // as broken UTF-8 a three-character name became "??????".
        text = IsValidUtf8(bytes) ? std::string(bytes) : Convert(bytes, "GB18030", lost);
    } else {
        text = Convert(bytes, charset.c_str(), lost);
    }
    // Escapes come last because they are decoded to UTF-8; done before the conversion, their bytes
    // would be read again in the file's charset.
    return DecodeEscapes(text, lost);
}
