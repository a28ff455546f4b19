// The template benches' shared steps: a template read from bytes, and every
// position of every point in every size worked out, as the underlay draws them.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include <memory>
#include <vector>

// Null when the bytes do not read as a template.
inline std::unique_ptr<CTplStyle> ReadBenchTemplate(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    auto style = std::make_unique<CTplStyle>();
    if (style->Read(ar) != 1) return nullptr;
    return style;
}

inline void WorkOutEveryPosition(CTplStyle& style) {
    CPoint p;
    for (int s = 0; s < style.GetSizeCount(); ++s)
        for (int i = 0; i < style.GetElementCount(); ++i)
            if (CTplPoint* point = style.GetPointAt(i)) point->GetPosition(s, p);
}
