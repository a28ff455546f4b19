// Qt's own translations (file chooser, colour and font dialogs, the standard
// buttons of message boxes) in the interface language, from the translations
// Qt ships (Debian's qt6-translations-l10n).
#pragma once

#include <string>

// Qt's locale name of a language index ("zh_CN" for 0, "en" for the English
// index and every index outside the table).
std::string QtLocaleForLanguageIndex(int index);

// Replaces Qt's translation with the one of the locale; false when Qt has
// none for it (Qt then speaks English). Needs the QApplication.
bool InstallQtTranslations(const std::string& locale);
