// Text helpers of the AAMA/ASTM reader: trimming, case-blind comparison (ASCII
// letters only, so UTF-8 texts pass unchanged), group codes read as integers
// and numbers read as the C library reads them, but in every locale.
#pragma once

#include <string>
#include <string_view>

namespace astm {

// The bytes Trim takes off: blank, tab, CR, LF, VT, FF.
inline bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
std::string Trim(const std::string& s);
std::string Upper(const std::string& s);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool ContainsNoCase(const std::string& text, const std::string& part);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
// A "KEY: value" text of a piece or header: the trimmed key in capitals and
// the rest after the first colon as it stands; false without a colon.
bool SplitKeyValue(const std::string& text, std::string* key, std::string* value);
// The integer at the start of the text after leading blanks ("  10" and
// "10.5" give 10, "abc" 0), clamped to the int range.
int GroupCode(std::string_view line);
// The longest number at the start of the text after leading blanks, 0 when
// none; *consumed (when given) the bytes it took, blanks included. The value
// may be infinite or NaN: the caller checks.
double ParseNumber(const std::string& text, std::size_t* consumed = nullptr);
// "a/b" is a divided by b; anything else ParseNumber.
double ParseRatio(const std::string& text);
// The part of a path after its last '/' or '\'.
std::string FileNamePart(const std::string& path);
// The file name without its last extension.
std::string StemOf(const std::string& fileName);

}  // namespace astm
