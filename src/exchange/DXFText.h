// The text encodings of DXF files: the charset a header's $DWGCODEPAGE (and
// $ACADVER) names, and the file's bytes turned into UTF-8, with the "\U+XXXX"
// escapes any version may hold. A byte the charset cannot read becomes "?".
#pragma once

#include <string>
#include <string_view>

// "Characters the file's encoding cannot give were replaced by \"?\" in: %1", said once
// after an import, naming the pieces.
constexpr unsigned IDS_DXF_LOST_CHARACTERS = 46203;

// The iconv name of the file's charset: "UTF-8" for AC1021 (2007) and later,
// else the code page's ("GB18030" for ANSI_936, "CP1252" for ANSI_1252 ...);
// "" when the header names none this reader knows. For "UTF-8" and "" text
// that is valid UTF-8 is taken as such and anything else as GB18030, what
// this system's own files held before they named their code page (and what
// other writers put in files whose version says UTF-8).
std::string DXFCharset(const std::string& codePage, const std::string& version);

// The bytes in UTF-8; *lost (when given) is set when a byte could not be read.
std::string DXFTextToUtf8(std::string_view bytes, const std::string& charset, bool* lost);
