// A drafting written field by field in three sizes (S, M base, L) for the
// constructed elements' tests: free points that grade by a step per size,
// lines, curves through points and records of any kind; and the table rows
// that check positions and results in every size.
#pragma once

#include "OldReaderFixture.h"

#include "legacy/entities/OldEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace old_draft {

// A drafting in three sizes; free points may grade by a step per size from
// the base (size 1, stored positions of mode 2).
struct CDraft {
    COldFile f;
    explicit CDraft(int version = 164, int mode = 2) {
        f.version = version;
        f.mode = mode;
        f.dimensions.clear();
    }
    int Add(int kind, int sub, std::vector<BYTE> body) {
        f.elements.push_back(COldElementRecord{0, 0, kind, sub, std::move(body)});
        return static_cast<int>(f.elements.size()) - 1;
    }
    int Point(int sub, std::vector<BYTE> body) { return Add(1, sub, std::move(body)); }
    int Free(int x, int y, int gx = 0, int gy = 0, int visible = 1) {
        COldDraftedPointBody b;
        b.x = x;
        b.y = y;
        b.visible = visible;
        if (gx || gy) {
            b.parametric = 0;
            for (int s = 0; s < 3; ++s) {
                const int px = x + gx * (s - 1), py = y + gy * (s - 1);
                if (f.version >= 164) b.stored.push_back({py, px});
                else b.stored.push_back({px, py});
            }
        }
        return Add(1, 1, b.Write(f.version, f.mode));
    }
    int Line(int a, int b) {
        COldLineBody l;
        l.end1 = l.trim1 = a;
        l.end2 = l.trim2 = b;
        return Add(2, 0, l.Write(f.version));
    }
    int Polyline(std::vector<int> points, int sub = 5) {
        COldCurveBody c;
        c.indices = std::move(points);
        c.first = c.indices.front();
        c.last = sub == 6 ? c.indices.front() : c.indices.back();
        // Before 109 a curve record has no sub-kind: an open spline.
        return Add(4, sub, c.Write(f.version, f.version < 109 || sub <= 2));
    }
    COldRead Read() const { return ReadOld(f); }
};

struct CAt {
    CPoint p;
    int result;
};

inline CAt Pos(const COldStyle& s, int index, int size) {
    CAt a{{-1, -1}, -1};
    if (COldPoint* point = OldPointAt(&s, index)) a.result = point->GetPosition(size, a.p);
    return a;
}

// Rows: an element and its position and result in each of the three sizes.
struct CExpect {
    const char* what;
    int index;
    CPoint at[3];
    int result[3];
};

inline void CheckAll(const COldStyle& s, const std::vector<CExpect>& rows) {
    for (const CExpect& row : rows) {
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(testing::Message() << row.what << " size " << size);
            const CAt a = Pos(s, row.index, size);
            EXPECT_EQ(a.p, row.at[size]);
            EXPECT_EQ(a.result, row.result[size]);
        }
    }
}

// A point made from its definition, against the one read from the record.
struct CMadeFrom {
    int record;
    std::function<COldPoint*(COldStyle*)> make;
};

// Each made point is of the read one's kind and stands where it does, with
// its result, in every size.
inline void ExpectMadeAsRead(const COldRead& r, const std::vector<CMadeFrom>& rows) {
    for (const CMadeFrom& row : rows) {
        const COldPoint* read = OldPointAt(r.style.get(), row.record);
        std::unique_ptr<COldPoint> made(row.make(r.style.get()));
        SCOPED_TRACE(testing::Message() << "sub-kind " << made->GetSubKind());
        ASSERT_EQ(made->GetSubKind(), read->GetSubKind());
        for (int size = 0; size < 3; ++size) {
            CPoint want, got;
            const int wanted = read->GetPosition(size, want);
            EXPECT_EQ(made->GetPosition(size, got), wanted) << size;
            EXPECT_EQ(got, want) << size;
        }
    }
}

}  // namespace old_draft
