// The old-format benches' shared steps: a container read from bytes under the
// reader's guard (null when the bytes do not read), every element marked
// dirty, and every point's position and curve's polyline in every size.
#pragma once

#include "legacy/entities/OldEntities.h"
#include "legacy/style/OldStyle.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <memory>
#include <vector>

inline std::unique_ptr<COldStyle> ReadOldBench(const std::vector<BYTE>& bytes, const LOGFONT& font = LOGFONT{}) {
    auto style = std::make_unique<COldStyle>("", "", "", "", "", font, 162, 1, 100);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    int kind = 0;
    COldStyleGuard guard(style.get());
    if (style->Read(ar, kind, nullptr) != 1) return nullptr;
    return style;
}

// A face-less font of 12 pixels, as the piece texts are measured with.
inline LOGFONT OldBenchPieceFont() {
    LOGFONT font{};
    font.lfHeight = -12;
    return font;
}

inline void MarkAllDirty(COldStyle& style) {
    for (POSITION pos = style.GetFirstElementPosition(); pos;) style.GetNextElement(pos)->MarkDirty(-1);
}

inline void WorkOutEveryOldElement(COldStyle& style, int sizes) {
    CPoint p;
    CPointList poly;
    for (int s = 0; s < sizes; ++s)
        for (POSITION pos = style.GetFirstElementPosition(); pos;) {
            COldElement* e = style.GetNextElement(pos);
            if (e->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(e)->GetPosition(s, p);
            else if (e->GetKind() == COldElement::kCurve) static_cast<COldCurve*>(e)->BuildPolyline(s, poly);
        }
}
