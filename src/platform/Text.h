// Text conversion of the platform layer: strings are UTF-8 in memory and
// GB18030 (a superset of GBK that can encode every character) in stored files,
// dictionaries and ports. Also the character-boundary helpers that code
// walking "double-byte pieces" and byte-limited fields needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// GB18030/GBK bytes from a file or port to UTF-8. Bytes that are not valid
// GB18030 (a hostile or damaged file) each decode to U+FFFD; nothing throws.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GB18030 for writing. GBK characters give their GBK bytes; every
// other character gets its four-byte GB18030 code, so nothing is lost.
// Invalid UTF-8 sequences are written as U+FFFD.
std::string Utf8ToGbk(std::string_view utf8);

// UTF-8 to an iconv charset ("BIG5", "CP874", ...): a character the charset
// lacks becomes '?'. Throws std::runtime_error for a charset iconv lacks.
std::string Utf8ToCodePage(std::string_view utf8, const char* charset);

// The one character that bytes (a code of an iconv charset) stand for; 0 when
// they are no code of it, stand for more than one character, or iconv lacks
// the charset.
char32_t CodePageCharacter(std::string_view bytes, const char* charset);

// The iconv charset of a font's character set (a LOGFONT's lfCharSet), the
// code page its one-byte text is in: "CP1252" for ANSI, "GB18030" for
// GB2312 and for the default and OEM sets (this system's own code page,
// GBK), "BIG5", "CP932", "CP949", "CP874", "CP1251" and the other
// Windows code pages by theirs; null for the symbol set, whose bytes are
// the characters' own codes.
const char* FontCharsetCodePage(unsigned charset);

// Text in a code page (an iconv charset; null: each byte its own code, as
// Latin-1) decoded character by character, each with the bytes it took. A
// byte that begins no character of the charset, or a character cut by the
// end, is U+FFFD of one byte; a charset iconv lacks reads as Latin-1.
struct SCodePageChar {
    char32_t ch;
    std::size_t bytes;
};
std::vector<SCodePageChar> DecodeCodePage(std::string_view bytes, const char* charset);

// UTF-16LE code units (the wide string form of old files) to UTF-8; an
// unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Byte position of the character after the one starting at pos (pos itself
// must be a character start). An invalid or cut byte counts as one character,
// so walking with this always ends. Returns utf8.size() at or past the end.
std::size_t NextCharPos(std::string_view utf8, std::size_t pos);

// The text without any of the characters of blanks at either end.
std::string_view TrimChars(std::string_view s, std::string_view blanks);

// Equal when the ASCII letters are compared without case; other bytes must match.
bool EqualNoCase(std::string_view a, std::string_view b);

// The longest prefix of at most maxBytes bytes that ends on a character
// boundary.
std::string TruncateUtf8(std::string_view utf8, std::size_t maxBytes);

// The first maxChars characters (all of a shorter text): for boxes whose
// limit counts characters.
std::string TruncateChars(std::string_view utf8, std::size_t maxChars);

// The longest prefix, cut on a character boundary, whose GB18030 form takes
// at most maxGbkBytes bytes: for stored fields whose limit is on disk.
std::string TruncateForGbk(std::string_view utf8, std::size_t maxGbkBytes);

// The decimal integer at the start of a text (blanks, a sign, digits; none
// reads 0), clamped to the int range: what a typed count or pixel size means.
int LeadingInt(std::string_view text);
