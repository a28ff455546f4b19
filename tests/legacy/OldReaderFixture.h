// Reading old design files written by OldRecordWriter.h into a container, as
// the document does: under the g_OldStyle guard, with what the read consumed.
#pragma once

#include "OldRecordWriter.h"

#include "legacy/pieces/OldPiece.h"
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

// ---- Piece files for the piece and item tests.

inline COldFile PieceFile(int version, int mode = 1) {
    COldFile f;
    f.version = version;
    f.mode = mode;
    f.dimensions.clear();
    return f;
}

// A free point at (x, y); in mode 2 with its own place in the other sizes,
// dx apart from one size to the next (from 164 a free point stores y first).
inline COldElementRecord FreePoint(int v, int mode, int x, int y, int dx = 0, int sizes = 3) {
    COldDraftedPointBody p;
    p.x = x;
    p.y = y;
    p.parametric = dx == 0;
    for (int i = 0; i < sizes; ++i) {
        const int at = x + dx * (i - 1);
        p.stored.push_back(v >= 164 ? std::pair(y, at) : std::pair(at, y));
    }
    return COldElementRecord{0, 0, 1, 1, p.Write(v, mode)};
}

inline COldItemRecord Item(int kind, std::vector<BYTE> body, int id = 0, int subKind = 0) {
    return COldItemRecord{id, 0, kind, subKind, std::move(body)};
}

// The piece's items of a kind, in list order.
template <class T>
std::vector<T*> ItemsOf(const COldPiece& p, int kind) {
    std::vector<T*> out;
    for (POSITION pos = p.GetFirstItemPosition(); pos;) {
        COldPieceItem* item = p.GetNextItem(pos);
        if (item->GetKind() == kind) out.push_back(static_cast<T*>(item));
    }
    return out;
}
