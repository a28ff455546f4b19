/*
 * Reads the locale from the environment on each call and tests its language by prefix.
 */
#include "platform/SystemLanguage.h"

#include <cstdlib>

std::string SystemLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

bool SystemLanguageIsThai() {
    const std::string locale = SystemLocaleName();
    if (locale.size() < 2 || (locale[0] != 't' && locale[0] != 'T') || (locale[1] != 'h' && locale[1] != 'H'))
        return false;
    // The code must end after two letters, so "tha_TH" is not taken as Thai.
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@' || locale[2] == '-';
}
