// libFuzzer target over the open of an oldest design file: any bytes are read
// as the document's open reads them and converted into a fresh style, or
// refused; afterwards no container is current and no early piece is left.
// A style that converted saves to memory as a save writes it (a piece past
// the design file's range was left out, so nothing refuses it), reads back
// and saves to the same bytes again.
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
    std::vector<BYTE> bytes;
    try {
        bytes = WriteStyleBytes(style, 1);
    } catch (const CArchiveException&) {
        std::abort();  // the converted style would not save
    }
    CReadResult back;
    const std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &back);
    // What the program saves, it reads.
    if (!again || back.code != 1) std::abort();
    if (WriteStyleBytes(*again, 1) != bytes) std::abort();
    return 0;
}
