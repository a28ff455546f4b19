#include "platform/SystemLanguage.h"

#include <cstdlib>
#include <string_view>

bool SystemLanguageIsThai() {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale.size() < 2 || (locale[0] != 't' && locale[0] != 'T') || (locale[1] != 'h' && locale[1] != 'H'))
        return false;
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@' || locale[2] == '-';
}
