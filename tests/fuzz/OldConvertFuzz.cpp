// libFuzzer target over the open of an oldest design file: any bytes are read
// as the document's open reads them and converted into a fresh style, or
// refused; afterwards no container is current and no early piece is left.
// A style that converted saves to memory, reads back and saves to the same
// bytes again.
#include "legacy/convert/OldStyleOpen.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CGStyle style("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    const CReadResult read = ReadOldDesignFile(ar, &style, nullptr);
    if (g_OldStyle || !g_EarlyBlock.Pieces().IsEmpty()) std::abort();
    if (read.code != 1) return 0;
    const std::vector<BYTE> bytes = WriteStyleBytes(style, 0);
    CReadResult back;
    const std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &back);
    // What the program saves, it reads.
    if (!again || back.code != 1) std::abort();
    if (WriteStyleBytes(*again, 0) != bytes) std::abort();
    return 0;
}
