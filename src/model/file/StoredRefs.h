// References as the design file stores them: a design element by its number,
// a primitive by its index in the piece, -1 for none; and the version the
// body of a primitive is read or written in.
#pragma once

#include "model/elements/GDPPoint.h"
#include "model/elements/GDPPrimitive.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

inline int StoredElementNumber(const CGDPPrimitive* element) { return element ? element->GetNumber() : -1; }

inline int StoredPrimitiveIndex(const CGPattern* piece, const CGPPrimitive* p) {
    return piece && p ? piece->GetPrimitiveIndex(p) : -1;
}

// The version of the file being read (the style's), the current one for a
// primitive outside a style.
inline int StoredVersionOf(const CGPPrimitive* p) {
    const CGStyle* style = p ? p->GetStyle() : nullptr;
    return style ? style->GetVersion() : CGStyle::kCurrentVersion;
}

// A stored number of the piece's design elements, kept only when it names a point.
inline CGDPPoint* StoredPointAt(const CGPattern* piece, int number) {
    return piece && number >= 0 ? dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(number)) : nullptr;
}
