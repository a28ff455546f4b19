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

// A text item's record: position, text, the font's five ints, eight bytes
// and face name.
inline std::vector<BYTE> TextBody(int x, int y, const std::string& text, int escapement,
                                  const std::string& face = "Arial") {
    COldBytes b;
    b.I32(x).I32(y).Str(text).I32(-400).I32(0).I32(escapement).I32(0).I32(400);
    for (int i = 0; i < 8; ++i) b.U8(0);
    b.Str(face);
    return b.bytes;
}

// An assistant line's or curve's record: colour, pen, the references.
inline std::vector<BYTE> AssistBody(int color, int pen, std::vector<int> refs) {
    COldBytes b;
    b.U16(color).I32(pen);
    for (int r : refs) b.I32(r);
    return b.bytes;
}

// A buttonhole's record: anchor, its parameters, angle.
inline std::vector<BYTE> ButtonHoleBody(int anchor, const std::vector<int>& params, double angle) {
    COldBytes b;
    b.I32(anchor);
    for (int p : params) b.I32(p);
    b.F64(angle);
    return b.bytes;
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
    b.end1 = b.trim1 = end1;
    b.end2 = b.trim2 = end2;
    return COldElementRecord{0, 0, 2, 0, b.Write(v)};
}

// A pleat between the points at the indices with constant widths, the fold
// direction and fixed leg marks.
inline COldPleatBody PleatBody(int start, int end, int ws, int we, int fold = 0) {
    COldPleatBody b;
    b.start = start;
    b.end = end;
    b.startWidth = OldConstant(ws);
    b.endWidth = OldConstant(we);
    b.fold = fold;
    b.legCode = 7;
    b.reserved = 8;
    b.legType = 2;
    b.legLength = 300;
    b.legWidth = 40;
    return b;
}

// A ratio point (sub-kind 3) whose first point is itself, as a damaged file
// may give it: the first asking after reading fails.
inline COldElementRecord FailingPoint(int self, int other) {
    return COldElementRecord{0, 0, 1, 3, OldRatioPointBody(164, 1, self, other, OldFraction(0.5))};
}

// The place a point reports in the size, after it was asked once: a point
// that failed reports the place it failed with.
inline CPoint ReportedPlace(const COldPoint* p, int size) {
    CPoint at;
    p->GetPosition(size, at);
    return at;
}

inline COldElementRecord HiddenPoint(int v, int x, int y) {
    COldDraftedPointBody p;
    p.visible = 0;
    p.x = x;
    p.y = y;
    return COldElementRecord{0, 0, 1, 1, p.Write(v, 1)};
}

// A square border 0-1000 from four lines (points 0-3, lines 4-7), then the
// further points (from index 8) and one piece: the border, then the items.
inline COldFile SquareFile(int v, const std::vector<COldElementRecord>& points,
                           const std::vector<COldItemRecord>& items) {
    COldFile f = PieceFile(v);
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)})
        f.elements.push_back(FreePoint(v, 1, p.x, p.y));
    for (int i = 0; i < 4; ++i) f.elements.push_back(LineOf(v, i, (i + 1) % 4));
    for (const COldElementRecord& e : points) f.elements.push_back(e);
    COldBorderBody border;
    for (int i = 0; i < 4; ++i) border.segments.push_back({4 + i, i, (i + 1) % 4});
    COldPieceRecord p;
    p.items = {Item(1, border.Write(v), 3)};
    for (const COldItemRecord& item : items) p.items.push_back(item);
    SetOldPieces(f, {p});
    // 1.5 mm is 150 units: the notch's walks reach the square's corners.
    f.scale = 100;
    return f;
}

// Points 8-11 on the square: the pleats' ends, a hidden point on the border
// that a notch and a pleat share, a pleat's end inside.
inline std::vector<COldElementRecord> PleatNotchPoints(int v) {
    return {FreePoint(v, 1, 500, 100), FreePoint(v, 1, 500, 900), HiddenPoint(v, 250, 0), FreePoint(v, 1, 250, 900)};
}

// On those points: a notch of every mode 0-5, every pleat sub-kind with each
// fold direction, and a pleat of sub-kind 4 from the shared point.
inline std::vector<COldItemRecord> PleatNotchItems(int v) {
    std::vector<COldItemRecord> items;
    int id = 20;
    for (int mode = 0; mode <= 5; ++mode) {
        COldNotchBody n;
        n.first = 10;
        n.second = 0;
        n.ratio = 0.3;
        n.distance = 100 * mode - 200;
        n.mode = mode;
        n.type = mode * 2 + 1;
        n.depth = 60;
        n.width = 40;
        n.angle = 15.0 * mode;
        items.push_back(Item(16, n.Write(v), id++));
    }
    for (int subKind : {1, 2, 4, 8, 16, 32})
        for (int fold : {0, 1})
            items.push_back(Item(64, PleatBody(8, 9, 100, 60 + 80 * fold, fold).Write(), id++, subKind));
    items.push_back(Item(64, PleatBody(10, 11, -40, 40).Write(), id++, 4));
    return items;
}
