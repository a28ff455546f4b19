// libFuzzer target over the AutoCAD DXF import: any input must be refused or
// give a style, and a style must save (a piece past the design file's range
// is left out by the import, never handed on), read back and write the same
// bytes again.
#include "exchange/AutoCADDXFReader.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "ImportSaves.h"
#include "QuietReporter.h"
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQuietFuzzReporter reporter;
    static const bool ready = (SetDefaultSettings(), SetMessageReporter(&reporter), true);
    (void)ready;
    CAutoCADDXFReader reader;
    reader.m_bReadTexts = size % 2;
    reader.m_nUnit = static_cast<int>((size / 2) % 3);
    const int ok = reader.ImportBytes(std::vector<BYTE>(data, data + size));
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    if (ok != (style ? 1 : 0)) std::abort();
    if (!style) return 0;
    const std::vector<BYTE> written = SavedImportBytes(*style, "acad_import_fuzz");
    CReadResult read;
    std::unique_ptr<CGStyle> back = ReadStyleBytes(written, &read);
    if (!back) std::abort();
    if (WriteStyleBytes(*back, 1) != written) std::abort();
    return 0;
}
