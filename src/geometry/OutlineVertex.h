// One vertex of the outline vertex lists that the drafting-template and oldest
// design-format items describe themselves with: a point, a tag whose values the
// item defines (the key-point fitting reads 1 and 3 as key points) and a
// reserved word that is always 0.
#pragma once

#include "platform/Lists.h"

#include <cstdint>

struct COutlineVertex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t tag = 0;
    std::int32_t reserved = 0;

    constexpr COutlineVertex() = default;
    constexpr COutlineVertex(std::int32_t px, std::int32_t py, std::int32_t t) : x(px), y(py), tag(t) {}
    constexpr CPoint Point() const { return {x, y}; }
    constexpr bool operator==(const COutlineVertex&) const = default;
};

using CVertexList = CList<COutlineVertex>;
