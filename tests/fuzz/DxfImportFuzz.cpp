// libFuzzer target over the AAMA/ASTM import: one input holds a DXF file and,
// after the first 0x1E byte, the grade-rule file it may name. Any input must
// be refused or give a style, and a style must save (a piece past the design
// file's range is left out by the import, never handed on) and read back.
#include "exchange/ASTMReader.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "ImportSaves.h"
#include "QuietReporter.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQuietFuzzReporter reporter;
    static const bool ready = (SetDefaultSettings(), SetMessageReporter(&reporter), true);
    (void)ready;
    const uint8_t* cut = std::find(data, data + size, static_cast<uint8_t>(0x1E));
    const std::vector<BYTE> dxf(data, cut);
    const std::vector<BYTE> rules(cut == data + size ? cut : cut + 1, data + size);
    const bool haveRules = cut != data + size;
    CASTMReader reader("/in/fuzz.dxf");
    reader.m_bSeamAllowance = size % 2;
    reader.m_bBaseSizeOnly = (size / 2) % 3 == 0;
    const int ok = reader.ImportBytes(dxf, [&](const std::string&, std::vector<BYTE>* out) {
        if (!haveRules) return false;
        *out = rules;
        return true;
    });
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    if (ok != (style ? 1 : 0)) std::abort();
    if (!style) return 0;
    const std::vector<BYTE> written = SavedImportBytes(*style, "dxf_import_fuzz");
    CReadResult read;
    if (!ReadStyleBytes(written, &read)) std::abort();
    return 0;
}
