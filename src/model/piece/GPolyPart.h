// CGPolyPart and CGPolyPartD: a typed piece of polyline in model and screen
// coordinates, kept in lists by the curves (their stitch lines per size).
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CObject;

struct CGPolyPart {
    int m_nType = 0;  // line type of its producer: 0 solid, 1 to 3 dashed
    CPointList m_points;
    CObject* m_pElement1 = nullptr;  // elements the part belongs to; never owned
    CObject* m_pElement2 = nullptr;
    bool operator==(const CGPolyPart&) const = default;
};

struct CGPolyPartD {
    int m_nType = 0;
    CDPointList m_points;
    bool operator==(const CGPolyPartD&) const = default;
};

// Lists of parts held by value: copying a list copies every part.
class CGPolyPartList : public CList<CGPolyPart> {
public:
    void Copy(const CGPolyPartList& other) { *this = other; }
};

class CGPolyPartDList : public CList<CGPolyPartD> {
public:
    void Copy(const CGPolyPartDList& other) { *this = other; }
};
