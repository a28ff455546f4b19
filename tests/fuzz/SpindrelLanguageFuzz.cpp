// libFuzzer target over the plot queue's reading of the design program's
// language choice: any bytes give an answer, and the file reader takes them
// as the text reader does.
#include "plotqueue/SpindrelStrings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool chinese = LanguageTextIsChinese(text);
    if (size == 0 || size >= 64) return 0;
    static const std::string path = "/tmp/spindrel-language-fuzz-" + std::to_string(::getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        LoadSpindrelLanguage(path);
        if (IsSpindrelChinese() != chinese) std::abort();
    }
    return 0;
}
