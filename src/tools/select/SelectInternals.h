// Helpers the selection tool's files share: the pieces its searches look at
// and the design lines a piece primitive stands on.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <vector>

// Every piece shown in the work area that is no shadow, until visit says stop.
template <class F>
void ForEachSelectablePiece(CGStyle* style, F visit) {
    if (!style) return;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece->IsShown() && !piece->IsShadow() && visit(piece)) return;
    }
}

// The design lines of a primitive: an assistant curve's line, the lines of a
// dart, a pleat or a hole row.
inline std::vector<CGDPLine*> LinesOfPrimitive(CGPPrimitive* primitive) {
    std::vector<CGDPLine*> lines;
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(primitive)) {
        if (assist->GetLine()) lines.push_back(assist->GetLine());
        return lines;
    }
    CGDPPrimitiveList elements;
    primitive->GetElements(&elements);
    for (CGDPPrimitive* e : elements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    return lines;
}
