// Text helpers of the platform layer (placeholder until the text module lands).
#include "platform/Types.h"

void LOGFONT::SetFaceName(const std::string& utf8) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::size_t n = utf8.size() < 31 ? utf8.size() : 31;
    // Step back over UTF-8 continuation bytes so no character is cut in half.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(lfFaceName, utf8.data(), n);
}
