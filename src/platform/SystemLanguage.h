// The language the computer itself is set to, apart from the language
// library the program has loaded.
#pragma once

// True when the process locale's language (LC_ALL, else LC_MESSAGES, else
// LANG, the first one set and not empty) is Thai: "th", alone or followed by
// a territory, code set or modifier ("th_TH.UTF-8", "th@...").
bool SystemLanguageIsThai();
