// The language the computer itself is set to, apart from the language
// library the program has loaded.
#pragma once

#include <string>

// The locale name the computer is set to: LC_ALL, else LC_MESSAGES, else
// LANG, the first one set and not empty ("th_TH.UTF-8"); "C" when none is.
std::string SystemLocaleName();

// True when that locale's language is Thai: "th", alone or followed by a
// territory, code set or modifier ("th_TH.UTF-8", "th@...").
bool SystemLanguageIsThai();
