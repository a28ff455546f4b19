// Reading old design files written by OldRecordWriter.h into a container, as
// the document does: under the g_OldStyle guard, with what the read consumed.
#pragma once

#include "OldRecordWriter.h"

#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

struct COldRead {
    std::unique_ptr<COldStyle> style;
    int result = -1;
    int kind = -1;
    CReadResult read;
    long long consumed = 0;
};

inline LOGFONT OldTestFont() {
    LOGFONT f;
    f.lfHeight = -12;
    f.SetFaceName("Default");
    return f;
}

inline COldRead ReadOldBytes(const std::vector<BYTE>& bytes) {
    COldRead r;
    r.style = std::make_unique<COldStyle>("", "", "", "", "", OldTestFont(), 162, 1, 100);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    {
        COldStyleGuard guard(r.style.get());
        r.result = r.style->Read(ar, r.kind, &r.read);
    }
    r.consumed = static_cast<long long>(bytes.size()) - static_cast<long long>(ar.GetBytesLeft());
    return r;
}

inline COldRead ReadOld(const COldFile& f) { return ReadOldBytes(f.Write()); }

// The fuzz seed of that name as stored in tests/fuzz/corpus-old (dir);
// written first from bytes when VL_WRITE_OLD_SEEDS is set.
inline std::vector<BYTE> StoredOldSeed(const std::string& dir, const std::string& name, const std::vector<BYTE>& bytes) {
    const std::string path = dir + "/" + name;
    if (std::getenv("VL_WRITE_OLD_SEEDS")) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#ifdef VL_FUZZ_SEEDS
// The same, in the test build's tests/fuzz/corpus-old.
inline std::vector<BYTE> StoredOldSeed(const char* name, const std::vector<BYTE>& bytes) {
    return StoredOldSeed(std::string(VL_FUZZ_SEEDS), name, bytes);
}
#endif
