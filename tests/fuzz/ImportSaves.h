// The import fuzz targets' check that a style an import hands on can be
// saved: a save that refuses a value past the design file's range aborts
// with the target's name, as any other fault of the save does.
#pragma once

#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

inline std::vector<BYTE> SavedImportBytes(CGStyle& style, const char* target) {
    try {
        return WriteStyleBytes(style, 1);
    } catch (const CArchiveException& e) {
        std::fprintf(stderr, "%s: an imported style cannot be saved (%s)\n", target,
                     e.m_cause == CArchiveException::outOfRange ? "a value past the design file's range" : "archive");
        std::abort();
    }
}
