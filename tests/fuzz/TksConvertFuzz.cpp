// libFuzzer target over a template's conversion into a style: any bytes that
// read as a template convert into a fresh style, or are refused for a value
// beyond the design file's range; a style that converted saves to memory as a
// save writes it (a piece past the range was left out, so nothing refuses it)
// and reads back.
#include "legacy/convert/StyleConverter.h"

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "template/TplStyle.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CTplStyle tpl;
    CReadResult read;
    if (tpl.Read(ar, &read) != 1) return 0;
    CGStyle style("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    CStyleConverter converter(&style, nullptr);
    if (!converter.ConvertTemplateIntoNewStyle(&tpl)) return 0;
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
    return 0;
}
