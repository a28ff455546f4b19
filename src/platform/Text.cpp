// Text conversion between UTF-8 (memory) and GB18030 (disk), UTF-16 of the
// wide string form, and the character-boundary helpers. GB18030 goes through
// iconv with one converter pair per thread.
#include "platform/Text.h"
#include "platform/Types.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <utility>
#include <vector>
#include <stdexcept>

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// U+FFFD in GB18030: a few private-use characters have no code in the system
// converter and are written as this, like any other character that cannot be.
constexpr std::string_view kReplacementGb = "\x84\x31\xA4\x37";

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Decodes the UTF-8 character at pos. Overlong forms, surrogates, values past
// U+10FFFF and cut sequences are invalid and then take one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t pos, std::size_t* len) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    *len = 1;
    if (b0 < 0x80) return b0;
    std::size_t n;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return kInvalid;
    if (pos + n > s.size()) return kInvalid;
    for (std::size_t i = 1; i < n; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return kInvalid;
    *len = n;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Strict UTF-8: every invalid byte replaced by U+FFFD, one per NextCharPos step,
// so the GB18030 form has exactly one character per step.
std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t len;
        if (DecodeUtf8(s, pos, &len) == kInvalid) out += kReplacementUtf8;
        else out.append(s.substr(pos, len));
        pos += len;
    }
    return out;
}

// One iconv descriptor, opened on first use in each thread.
class CConverter {
public:
    CConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no text converter from ") + from + " to " + to);
    }
    ~CConverter() { iconv_close(m_cd); }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    // The first character of the bytes, into a UTF-32 converter: the bytes it
    // took, 0 when they begin none (or it is cut by their end).
    std::size_t First(std::string_view in, char32_t* ch) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        unsigned char out[4] = {};
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = std::min<std::size_t>(in.size(), 4);
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const auto took = static_cast<std::size_t>(inPtr - in.data());
        // A converter holding a character back for what may combine with it gives it up at the end.
        if (outLeft == sizeof out && took > 0) iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        if (outLeft != 0 || took == 0) return 0;
        *ch = char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 | char32_t{out[3]} << 24;
        return took;
    }

    // Converts in; onBad(out, in, pos) handles an invalid or cut input at pos
    // and returns the number of input bytes to skip (0 stops).
    template <class OnBad>
    std::string Convert(std::string_view in, OnBad onBad) {
        std::string out;
        out.resize(in.size() * 2 + 16);
        std::size_t used = 0;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            std::size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            used = static_cast<std::size_t>(outPtr - out.data());
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            out.resize(used);
            std::size_t pos = static_cast<std::size_t>(inPtr - in.data());
            std::size_t skip = onBad(out, in, pos, errno == EINVAL);
            used = out.size();
            out.resize(used + inLeft * 2 + 16);
            if (skip == 0 || skip > inLeft) break;
            inPtr += skip;
            inLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

CConverter& GbToUtf8Converter() {
    thread_local CConverter conv("UTF-8", "GB18030");
    return conv;
}

CConverter& Utf8ToGbConverter() {
    thread_local CConverter conv("GB18030", "UTF-8");
    return conv;
}

// Length in bytes of the GB18030 character starting at pos: one byte for
// ASCII, four when the second byte is a digit, else two.
std::size_t GbCharLength(std::string_view gb, std::size_t pos) {
    if (static_cast<unsigned char>(gb[pos]) < 0x80) return 1;
    if (pos + 1 < gb.size() && gb[pos + 1] >= '0' && gb[pos + 1] <= '9') return 4;
    return 2;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    return GbToUtf8Converter().Convert(
        gbk, [](std::string& out, std::string_view, std::size_t, bool cutAtEnd) -> std::size_t {
            out += kReplacementUtf8;
            // A character cut off by the end of the text is one bad character.
            return cutAtEnd ? 0 : 1;
        });
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string clean = SanitizeUtf8(utf8);
    return Utf8ToGbConverter().Convert(
        clean, [](std::string& out, std::string_view in, std::size_t pos, bool) -> std::size_t {
            out += kReplacementGb;
            return NextCharPos(in, pos) - pos;
        });
}

namespace {

// One converter per charset pair and thread, opened on first use; callers ask
// for few charsets.
CConverter& CachedConverter(const char* to, const char* from) {
    thread_local std::vector<std::pair<std::string, std::unique_ptr<CConverter>>> converters;
    std::string key = std::string(to) + '\n' + from;
    for (auto& [name, c] : converters)
        if (name == key) return *c;
    converters.emplace_back(std::move(key), std::make_unique<CConverter>(to, from));
    return *converters.back().second;
}

}  // namespace

std::string Utf8ToCodePage(std::string_view utf8, const char* charset) {
    if (IsAscii(utf8)) return std::string(utf8);
    CConverter& conv = CachedConverter(charset, "UTF-8");
    const std::string clean = SanitizeUtf8(utf8);
    return conv.Convert(clean, [](std::string& out, std::string_view in, std::size_t pos, bool) -> std::size_t {
        out += '?';
        return NextCharPos(in, pos) - pos;
    });
}

char32_t CodePageCharacter(std::string_view bytes, const char* charset) {
    CConverter* conv = nullptr;
    try {
        conv = &CachedConverter("UTF-8", charset);
    } catch (const std::runtime_error&) {
        return 0;
    }
    bool bad = false;
    const std::string utf8 = conv->Convert(bytes, [&bad](std::string&, std::string_view, std::size_t, bool) {
        bad = true;
        return std::size_t{0};
    });
    if (bad || utf8.empty()) return 0;
    std::size_t len = 0;
    const char32_t ch = DecodeUtf8(utf8, 0, &len);
    return len == utf8.size() ? ch : 0;
}

const char* FontCharsetCodePage(unsigned charset) {
    switch (charset) {
    case 0: return "CP1252";
    case 2: return nullptr;
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return "GB18030";  // GB2312 (134), the default set (1), OEM (255) and any other
    }
}

std::vector<SCodePageChar> DecodeCodePage(std::string_view bytes, const char* charset) {
    std::vector<SCodePageChar> out;
    out.reserve(bytes.size());
    CConverter* conv = nullptr;
    if (charset && !IsAscii(bytes)) {
        try {
            conv = &CachedConverter("UTF-32LE", charset);
        } catch (const std::runtime_error&) {
            conv = nullptr;
        }
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        char32_t ch = byte;
        std::size_t took = 1;
        if (conv && byte >= 0x80) {
            took = conv->First(bytes.substr(at), &ch);
            if (took == 0) ch = 0xFFFD, took = 1;
        }
        out.push_back({ch, took});
        at += took;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::size_t NextCharPos(std::string_view utf8, std::size_t pos) {
    if (pos >= utf8.size()) return utf8.size();
    std::size_t len;
    DecodeUtf8(utf8, pos, &len);
    return pos + len;
}

std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes) {
    std::size_t end = 0;
    for (std::size_t next; end < utf8.size() && (next = NextCharPos(utf8, end)) <= maxBytes;)
        end = next;
    return std::string(utf8.substr(0, end));
}

std::string TruncateChars(std::string_view utf8, std::size_t maxChars) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < maxChars && end < utf8.size(); ++n) end = NextCharPos(utf8, end);
    return std::string(utf8.substr(0, end));
}

std::string TruncateForGbk(std::string_view utf8, std::size_t maxGbkBytes) {
    if (IsAscii(utf8)) return std::string(utf8.substr(0, std::min(utf8.size(), maxGbkBytes)));
    // Utf8ToGbk writes exactly one GB18030 character per NextCharPos step, so
    // the two texts can be walked side by side.
    std::string gb = Utf8ToGbk(utf8);
    std::size_t end = 0;
    std::size_t gbUsed = 0;
    while (end < utf8.size() && gbUsed < gb.size()) {
        std::size_t gbNext = gbUsed + GbCharLength(gb, gbUsed);
        if (gbNext > maxGbkBytes) break;
        gbUsed = gbNext;
        end = NextCharPos(utf8, end);
    }
    return std::string(utf8.substr(0, end));
}

void LOGFONT::SetFaceName(const std::string& utf8) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::string face = TruncateUtf8(utf8, sizeof lfFaceName - 1);
    std::memcpy(lfFaceName, face.data(), face.size());
}

std::string_view TrimChars(std::string_view s, std::string_view blanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

int LeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 1LL << 32) v = 1LL << 32;  // saturate: clamped below anyway
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
