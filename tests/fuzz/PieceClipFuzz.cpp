// libFuzzer target over the piece clipboard's block: any bytes under the
// clipboard type either name a "Clipboard.dat" or are refused, and a named
// path makes a block that reads back as the same path.
#include "app/document/PieceClipboard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    std::string path;
    if (!ParsePieceClipBlock(block, &path)) return 0;
    if (path.empty() || path.size() >= kPieceClipBlockSize || path.find('\0') != std::string::npos) std::abort();
    const std::string name = "Clipboard.dat";
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) std::abort();
    std::string again;
    if (!ParsePieceClipBlock(MakePieceClipBlock(path), &again) || again != path) std::abort();
    return 0;
}
