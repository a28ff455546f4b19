// What the old-format piece tests share: a file of a version, free points,
// curves and item records, the items of a kind.
#pragma once

#include "OldReaderFixture.h"

#include "legacy/pieces/OldPiece.h"

#include <vector>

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

inline COldDrillBody ReferenceDrillBody(int point) {
    COldDrillBody d;
    d.point = point;
    d.type = 8;
    return d;
}

template <class T>
std::vector<T*> ItemsOf(const COldPiece& p, int kind) {
    std::vector<T*> out;
    for (POSITION pos = p.GetFirstItemPosition(); pos;) {
        COldPieceItem* item = p.GetNextItem(pos);
        if (item->GetKind() == kind) out.push_back(static_cast<T*>(item));
    }
    return out;
}

// A curve through the points at the indices (sub-kind 5 polyline, 6 polygon).
inline COldElementRecord CurveOf(int subKind, std::vector<int> indices, int first = -1, int last = -1) {
    COldCurveBody b;
    b.indices = std::move(indices);
    b.first = first;
    b.last = last;
    return COldElementRecord{0, 0, 4, subKind, b.Write(164, subKind <= 2)};
}


// The line between the points at the two indices.
inline COldElementRecord LineOf(int v, int end1, int end2) {
    COldLineBody b;
    b.end1 = end1;
    b.end2 = end2;
    return COldElementRecord{0, 0, 2, 0, b.Write(v)};
}
