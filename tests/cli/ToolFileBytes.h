// The whole of a file as bytes, for the command-line test programs; false
// (with the reason on standard error, after the program's name) when the file
// reads short. A file that cannot be opened throws CFileException.
#pragma once

#include "platform/File.h"

#include <cstdio>
#include <vector>

inline bool ReadToolFileBytes(const char* program, const char* path, std::vector<BYTE>* out) {
    CFile file(path, CFile::modeRead);
    out->resize(static_cast<std::size_t>(file.GetLength()));
    if (!out->empty() && file.Read(out->data(), static_cast<UINT>(out->size())) != out->size()) {
        std::fprintf(stderr, "%s: short read of %s\n", program, path);
        return false;
    }
    return true;
}
