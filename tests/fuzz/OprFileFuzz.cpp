// libFuzzer target over the photo data file reader: any bytes read whole or
// are refused; what reads writes again and reads back the same, and from
// then on the bytes do not change.
#include "digitize/photo/OprFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    COprContents c;
    c.dpi = -12345;
    const EOprRead r = ReadOpr(data, size, &c);
    if (r != EOprRead::kRead) {
        if (c.dpi != -12345) std::abort();  // nothing applied
        return 0;
    }
    if (c.device != 0 && c.device != 1) return 0;  // nothing more was read
    if (c.type != 0) c.type = 1;  // the others read nothing more, like a pattern drawing
    const std::vector<BYTE> once = WriteOpr(c);
    COprContents again;
    if (ReadOpr(once.data(), once.size(), &again) != EOprRead::kRead) std::abort();
    if (again.device != c.device || again.dpi != c.dpi || again.markCentres != c.markCentres ||
        again.points != c.points || again.lines.GetSize() != c.lines.GetSize())
        std::abort();
    for (int i = 0; i < c.lines.GetSize(); ++i)
        if (!(again.lines[i] == c.lines[i])) std::abort();
    if (WriteOpr(again) != once) std::abort();
    return 0;
}
