// libFuzzer target over the design-file reader: any input must read as a
// style or fail with a code, and a style that reads must write a file that
// reads back and writes the same bytes again.
#include "model/file/StyleFile.h"
#include "QuietReporter.h"
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQuietFuzzReporter reporter;
    static const bool ready = (SetDefaultSettings(), SetMessageReporter(&reporter), true);
    (void)ready;
    const std::vector<BYTE> in(data, data + size);
    std::vector<BYTE> once;
    if (RoundTripStyleBytes(in, &once, nullptr) != 1) return 0;
    // The first write may normalise what the input held; after that the file
    // is a fixed point of reading and writing.
    std::vector<BYTE> twice, thrice;
    if (RoundTripStyleBytes(once, &twice, nullptr) != 1) std::abort();
    if (RoundTripStyleBytes(twice, &thrice, nullptr) != 1 || thrice != twice) std::abort();
    return 0;
}
