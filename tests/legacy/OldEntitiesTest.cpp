// The drafting elements of the oldest format: the element and point bases,
// the stored points, lines and the curves through points, read from files
// written field by field, graded over three sizes (S, M base, L); their
// measuring, the shared helpers, and damaged files that must neither crash
// nor hang.
#include "OldReaderFixture.h"
#include "OldTestElements.h"

#include "geometry/PointListOps.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// A point kind of the tests: a fixed position per size that it caches.
class CFixedPoint : public COldPoint {
public:
    CFixedPoint(COldStyle* style, CPoint at) : COldPoint(style, 0, 1), m_at(at) {}
    int ComputePosition(int size, int& x, int& y) const override {
        if (CachedIfClean(size, x, y)) return 1;
        x = m_at.x;
        y = m_at.y;
        StoreComputed(size, x, y);
        return m_result;
    }
    void OnChanged() override { ++m_changed; }
    CPoint m_at;
    int m_result = 1;
    int m_changed = 0;
};

// A point one unit right of another (none: fails): chains and cycles.
class CChainPoint : public COldPoint {
public:
    CChainPoint(COldStyle* style, const COldPoint* from) : COldPoint(style, 0, 2), m_from(from) {}
    int ComputePosition(int size, int& x, int& y) const override {
        if (CachedIfClean(size, x, y)) return 1;
        CPoint p;
        if (!m_from || !m_from->GetPosition(size, p)) return 0;
        x = p.x + 1;
        y = p.y;
        StoreComputed(size, x, y);
        return 1;
    }
    const COldPoint* m_from;
};

std::vector<CPoint> Points(const CPointList& l) { return ListToVector(l); }

// ---- Element and point bases.

TEST(OldEntitiesTest, PointBaseReplacesPositionsOutOfBound) {
    auto s = ThreeSizeStyle();
    struct Row {
        CPoint at;
        CPoint expected;
        int result;
    } rows[] = {
        {{50000000, -50000000}, {50000000, -50000000}, 1},
        {{50000001, 7}, {0, 0}, 0},
        {{-2147483647, 3}, {1, 0}, 0},
        {{-1879048192, 5}, {0, 0}, 0},
        {{0, -2147483647 - 1 + 0xFFFFF}, {0, 0xFFFFF}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y);
        CFixedPoint p(s.get(), row.at);
        CPoint out;
        EXPECT_EQ(p.GetPosition(0, out), row.result);
        EXPECT_EQ(out, row.expected);
        EXPECT_EQ(p.GetStoredPosition(0), row.expected);
        EXPECT_EQ(p.IsVisible(), row.result ? 0 : 1);
        EXPECT_EQ(p.GetColor(), row.result ? 0 : 13);
        // The replaced position is cached: a clean size hands it out with 1.
        EXPECT_EQ(p.GetPosition(0, out), 1);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(OldEntitiesTest, ElementFlagsSizesAndHits) {
    auto s = ThreeSizeStyle();
    CFixedPoint p(s.get(), {10, 0});
    EXPECT_EQ(p.AllDirty(), 1);
    EXPECT_EQ(p.IsDirty(-1), 1);
    CPoint out;
    for (int i = 0; i < 3; ++i) p.GetPosition(i, out);
    EXPECT_EQ(p.IsDirty(-1), 0);
    p.m_changed = 0;
    p.MarkDirty(0);
    EXPECT_EQ(p.m_changed, 0);
    p.MarkDirty(1);
    EXPECT_EQ(p.m_changed, 1);
    for (int i = 0; i < 3; ++i) p.GetPosition(i, out);
    p.InsertSize(1);
    EXPECT_EQ(p.IsDirty(0) + p.IsDirty(1) * 10 + p.IsDirty(2) * 100 + p.IsDirty(3) * 1000, 10);

    // Within the tolerance inclusive: 6-8-10.
    CFixedPoint q(s.get(), {6, 8});
    double d = 0.0;
    EXPECT_EQ(q.HitTest(0, 0, 10.0, 1, &out, &d), 1);
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_EQ(q.HitTest(0, 0, 9.999, 1, &out, &d), 0);
    // A size outside the style answers 0.
    EXPECT_EQ(q.GetPosition(3, out), 0);
    EXPECT_EQ(q.GetPosition(-1, out), 0);
}

TEST(OldEntitiesTest, InsertSizeExtendsStoredPositions) {
    auto s = ThreeSizeStyle();
    struct Row {
        int parametric;
        int index;
        CPoint inserted;
        int dirty;
    } rows[] = {{0, 2, {20, 8}, 1}, {0, 0, {-10, -4}, 1}, {0, 1, {10, 4}, 1}, {1, 2, {0, 0}, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        auto style = std::make_unique<COldStyle>("", "", "", "", "", OldTestStyleFont(), 162, 2, 100);
        style->AddSize(0, "S", 1, 1);
        style->AddSize(1, "M", 1, 0);
        COldPointFree p(style.get(), 0, 0, 0);
        p.SetParametric(row.parametric);
        p.SetStoredPosition(0, 0, 0);
        p.SetStoredPosition(1, 10, 4);
        p.InsertSize(row.index);
        EXPECT_EQ(p.GetStoredPosition(row.index), row.inserted);
        EXPECT_EQ(p.IsDirty(row.index), row.dirty);
    }
    COldPointFree p(s.get(), 0, 1, 2);
    p.RemoveSize(7);
    EXPECT_EQ(p.GetSizeSlots(), 3);
}

// A damaged file's references: a point asking itself, two asking each other,
// a chain past the nesting bound. None recurses without end; each failure is
// a missing reference and leaves the size to be worked out again.
TEST(OldEntitiesTest, CyclesAndDeepChainsFailAsMissingReferences) {
    auto s = ThreeSizeStyle();
    CChainPoint self(s.get(), nullptr);
    self.m_from = &self;
    CPoint out(9, 9);
    EXPECT_EQ(self.GetPosition(1, out), 0);
    EXPECT_EQ(self.IsDirty(1), 1);

    CChainPoint a(s.get(), nullptr), b(s.get(), &a);
    a.m_from = &b;
    EXPECT_EQ(a.GetPosition(0, out), 0);
    EXPECT_EQ(b.GetPosition(0, out), 0);

    CFixedPoint root(s.get(), {0, 0});
    std::vector<std::unique_ptr<CChainPoint>> chain;
    const COldPoint* last = &root;
    for (int i = 0; i < 100000; ++i) {
        chain.push_back(std::make_unique<CChainPoint>(s.get(), last));
        last = chain.back().get();
    }
    EXPECT_EQ(last->GetPosition(1, out), 0);
    EXPECT_EQ(last->IsDirty(1), 1);
    // Asked from the root up, every link is one step deep.
    for (auto& p : chain) p->GetPosition(1, out);
    EXPECT_EQ(last->GetPosition(1, out), 1);
    EXPECT_EQ(out, CPoint(100000, 0));
}

// A point answering HasOwnPosition as its source does (the mirrored and moved
// kinds): a cycle of them answers 1 instead of recursing.
class CEchoPoint : public COldPoint {
public:
    CEchoPoint(COldStyle* style, const COldPoint* source) : COldPoint(style, 0, 13), m_source(source) {}
    int HasOwnPosition() const override { return HasOwnPositionOf(m_source); }
    const COldPoint* m_source;
};

TEST(OldEntitiesTest, OwnPositionChainsEndInACycle) {
    auto s = ThreeSizeStyle();
    COldPointRelative relative(s.get(), 0, 0, 0);
    CEchoPoint echo(s.get(), &relative);
    EXPECT_EQ(echo.HasOwnPosition(), 0);
    CEchoPoint a(s.get(), nullptr), b(s.get(), &a);
    a.m_source = &b;
    EXPECT_EQ(a.HasOwnPosition(), 1);
    EXPECT_EQ(b.HasOwnPosition(), 1);
}

// ---- Stored points, lines and curves read from files.

COldFile ThreeSizeFile(int version, int mode) {
    COldFile f;
    f.version = version;
    f.mode = mode;
    f.dimensions.clear();
    return f;
}

COldElementRecord Rec(int kind, int subKind, std::vector<BYTE> body) {
    return COldElementRecord{0, 0, kind, subKind, std::move(body)};
}

CPoint At(const COldStyle& s, int index, int size) {
    CPoint p(-1, -1);
    COldPoint* point = OldPointAt(&s, index);
    if (point) point->GetPosition(size, p);
    return p;
}

// Ids: fresh from the container's counter (the first 2) below version 150,
// as stored from 150 with their tags.
TEST(OldEntitiesTest, ElementIdsByVersion) {
    for (int version : {149, 150}) {
        SCOPED_TRACE(version);
        COldFile f = ThreeSizeFile(version, 1);
        COldDraftedPointBody p;
        f.elements = {{70, 5, 1, 1, p.Write(version, 1)}, {90, 6, 1, 1, p.Write(version, 1)}};
        f.idCounter = 95;
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.style->GetElementAt(0)->GetId(), version < 150 ? 2 : 70);
        EXPECT_EQ(r.style->GetElementAt(1)->GetId(), version < 150 ? 3 : 90);
        EXPECT_EQ(r.style->GetElementAt(1)->GetTag(), version < 150 ? 0 : 6);
    }
}

// A dimension keeps every element it holds from the purge, also one its type
// does not measure: the deep copy looks them all up (the fuzzer found one
// freed under a straight dimension's curve).
TEST(OldEntitiesTest, DimensionsKeepWhatTheyHoldFromThePurge) {
    COldFile f = ThreeSizeFile(164, 1);
    COldDraftedPointBody a, b;
    a.visible = b.visible = 0;
    b.x = 100;
    COldCurveBody hidden;
    hidden.visible = 0;
    hidden.indices = {0, 1};
    f.elements = {Rec(1, 1, a.Write(164, 1)), Rec(1, 1, b.Write(164, 1)), Rec(4, 5, hidden.Write(164, 0))};
    f.dimensions = {{"Len", 1, 0, 1, 2}, {"Odd", 7, 1, 0, 2}};
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(r.style->GetElementCount(), 3);
    EXPECT_EQ(r.style->GetDimensionAt(0)->GetValue(1), 100);
    COldStyle copy;
    copy.CopyFrom(*r.style);
    EXPECT_EQ(copy.GetElementCount(), 3);
}

TEST(OldEntitiesTest, StoredPointsByVersionAndMode) {
    struct Row {
        int version;
        int mode;
        int subKind;
        CPoint size2;
        int color;
    } rows[] = {
        {164, 2, 1, {200, 100}, 7}, {164, 2, 20, {100, 200}, 7}, {163, 2, 1, {100, 200}, 7},
        {110, 2, 1, {100, 200}, 7}, {109, 2, 1, {5, 6}, 7},      {164, 1, 1, {5, 6}, 7},
        {110, 1, 20, {5, 6}, 7},    {104, 2, 1, {5, 6}, 7},      {103, 1, 1, {5, 6}, 0},
        {101, 2, 20, {5, 6}, 0},    {108, 2, 20, {5, 6}, 7},     {113, 2, 20, {100, 200}, 7},
        {114, 2, 1, {100, 200}, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " mode " << row.mode << " sub " << row.subKind);
        COldFile f = ThreeSizeFile(row.version, row.mode);
        COldDraftedPointBody free;
        free.x = 5;
        free.y = 6;
        free.parametric = 0;
        // The base size's stored pair never counts: the drafted one does.
        free.stored = {{1, 2}, {70, 80}, {100, 200}};
        f.elements = {Rec(1, row.subKind, free.Write(row.version, row.mode))};
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        ASSERT_EQ(r.style->GetElementCount(), 1);
        EXPECT_EQ(At(*r.style, 0, 2), row.size2);
        EXPECT_EQ(At(*r.style, 0, 1), CPoint(5, 6));
        EXPECT_EQ(r.style->GetElementAt(0)->GetColor(), row.color);
    }
}

TEST(OldEntitiesTest, LinkedAndVertexPoints) {
    COldFile f = ThreeSizeFile(164, 1);
    COldDraftedPointBody a;
    a.x = 10;
    f.elements = {
        Rec(1, 1, a.Write(164, 1)),
        Rec(1, 23, OldLinkedPointBody(164, 1, 0, 3, 42)),
        // The vertex point's curve index names a point: it has no curve.
        Rec(1, 38, OldVertexPointBody(164, 1, 70, 80, 0)),
        Rec(1, 24, OldLinkedPointBody(164, 1, 2, 99, 7)),
    };
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldStyle& s = *r.style;
    auto* linked = static_cast<COldPointLinked*>(OldPointAt(&s, 1));
    COldElement* la = nullptr;
    COldElement* lb = nullptr;
    int value = 0;
    linked->GetLinks(la, lb, value);
    EXPECT_EQ(la, s.GetElementAt(0));
    EXPECT_EQ(lb, s.GetElementAt(3));
    EXPECT_EQ(value, 42);
    CPoint out;
    EXPECT_EQ(linked->GetPosition(0, out), 0);
    EXPECT_EQ(linked->HitTest(0, 0, 1e9, 1, &out, nullptr), 0);
    EXPECT_EQ(linked->PickAt(0, 0, 1e9, 1, nullptr, &out), 0);
    auto* other = static_cast<COldPointLinked*>(OldPointAt(&s, 3));
    other->GetLinks(la, lb, value);
    EXPECT_EQ(lb, nullptr);
    auto* vertex = static_cast<COldPointCurveVertex*>(OldPointAt(&s, 2));
    EXPECT_EQ(vertex->GetCurve(), nullptr);
    for (int size = 0; size < 3; ++size) EXPECT_EQ(At(s, 2, size), CPoint(70, 80));
}

TEST(OldEntitiesTest, LinesByVersion) {
    struct Row {
        int version;
        int visible;
        int trim1, trim2;
        int untrimmed;
        int type, width;
    } rows[] = {
        {102, 1, 2, 3, 1, 0, 1},  {108, 1, 2, 3, 1, 0, 1}, {109, 1, 2, 3, 0, 2, 1}, {113, 1, 2, 3, 0, 2, 1},
        {114, 1, 2, 3, 0, 2, 3},  {120, 1, 1, 0, 1, 2, 3}, {164, 0, 2, 3, 1, 2, 3}, {164, 1, 2, 3, 0, 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " visible " << row.visible);
        COldFile f = ThreeSizeFile(row.version, 1);
        std::vector<COldElementRecord> points;
        for (int x : {0, 100, 20, 80}) {
            COldDraftedPointBody p;
            p.x = x;
            f.elements.push_back(Rec(1, 1, p.Write(row.version, 1)));
        }
        COldLineBody line;
        line.visible = row.visible;
        line.trim1 = row.trim1;
        line.trim2 = row.trim2;
        f.elements.push_back(Rec(2, 0, line.Write(row.version)));
        // A shown point linked to the line keeps a hidden line from the purge.
        f.elements.push_back(Rec(1, 23, OldLinkedPointBody(row.version, 1, 4, -1, 0)));
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto* l = OldLineAt(r.style.get(), 4);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->IsUntrimmed(), row.untrimmed);
        EXPECT_EQ(l->GetLineType(), row.type);
        EXPECT_EQ(l->GetLineWidth(), row.width);
        COldPoint* e1 = nullptr;
        COldPoint* e2 = nullptr;
        l->GetEndPoints(e1, e2);
        EXPECT_EQ(e1, OldPointAt(r.style.get(), row.untrimmed ? 0 : 2));
        EXPECT_EQ(e2, OldPointAt(r.style.get(), row.untrimmed ? 1 : 3));
        if (row.visible) {
            EXPECT_EQ(l->GetBounds(1), row.untrimmed ? CRect(0, 0, 101, 1) : CRect(20, 0, 81, 1));
        }
    }
}

TEST(OldEntitiesTest, LineMeasuresAndDamagedEnds) {
    COldFile f = ThreeSizeFile(164, 1);
    COldDraftedPointBody a, b;
    b.x = 100;
    f.elements = {Rec(1, 1, a.Write(164, 1)), Rec(1, 1, b.Write(164, 1)), Rec(4, 5, {})};
    COldCurveBody poly;
    poly.indices = {0, 1};
    f.elements[2].body = poly.Write(164, 0);
    COldLineBody good;
    COldLineBody onCurve;  // an end index naming a curve
    onCurve.end2 = 2;
    onCurve.trim2 = 2;
    f.elements.push_back(Rec(2, 0, good.Write(164)));
    f.elements.push_back(Rec(2, 0, onCurve.Write(164)));
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto* l = OldLineAt(r.style.get(), 3);
    const COldPoint* p1 = OldPointAt(r.style.get(), 0);
    const COldPoint* p2 = OldPointAt(r.style.get(), 1);
    int x = 0, y = 0;
    EXPECT_EQ(l->PointAtDistance(1, p2, 0, &x, &y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(100, 0));
    EXPECT_EQ(l->PointAtDistance(1, p2, -30, &x, &y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(130, 0));
    EXPECT_EQ(l->PointAtRatio(1, p1, 0.5, &x, &y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(50, 0));
    EXPECT_EQ(l->PointAtRatio(1, p1, std::numeric_limits<double>::quiet_NaN(), &x, &y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(0, 0));

    auto* bad = OldLineAt(r.style.get(), 4);
    CPoint q1, q2;
    EXPECT_EQ(bad->GetEndPositions(1, &q1, &q2), 0);
    EXPECT_EQ(bad->IsDirty(1), 0);
    EXPECT_EQ(bad->GetBounds(1), CRect());
    EXPECT_EQ(bad->HitTest(50, 0, 10.0, 1, &q1, nullptr), 0);
    EXPECT_EQ(bad->RefersTo(r.style->GetElementAt(2)), 0);
}

// A point that caches what it works out, so that a later move shows only to
// the forms that ask it anew.
class CMovablePoint : public COldPoint {
public:
    CMovablePoint(COldStyle* style, CPoint at) : COldPoint(style, 0, 1), m_at(at) {}
    int ComputePosition(int size, int& x, int& y) const override {
        x = m_at.x;
        y = m_at.y;
        StoreComputed(size, x, y);
        return 1;
    }
    CPoint m_at;
};

TEST(OldEntitiesTest, LineMeasuresTrimsAndSplitsAtSegments) {
    auto s = ThreeSizeStyle();
    auto* e1 = new CMovablePoint(s.get(), {0, 0});
    auto* e2 = new CMovablePoint(s.get(), {1000, 0});
    auto* p = new CMovablePoint(s.get(), {200, 0});
    auto* q = new CMovablePoint(s.get(), {600, 0});
    for (COldElement* e : std::initializer_list<COldElement*>{e1, e2, p, q}) s->AddElement(e);
    auto* line = new COldLine(s.get(), 3, 2, 4, e1, e2);
    s->AddElement(line);
    CPoint a, b;
    EXPECT_EQ(line->GetEnd1Position(1, &a), 1);
    EXPECT_EQ(line->GetEnd2Position(1, &b), 1);
    EXPECT_EQ(a, CPoint(0, 0));
    EXPECT_EQ(b, CPoint(1000, 0));
    EXPECT_EQ(line->Joins(e2, e1), 1);
    EXPECT_EQ(line->Joins(e1, p), 0);
    EXPECT_EQ(line->GetBoundsWithMargin(), CRect(-1, -1, 1002, 2));
    int length = 0, distance = 0;
    EXPECT_EQ(line->MeasureFromEnd(1, e1, 0, 30, &length, &distance), 1);
    EXPECT_EQ(CPoint(length, distance), CPoint(1000, 30));
    EXPECT_EQ(line->MeasureFromEnd(1, p, 0, 30, &length, &distance), 1);  // not an end: from end 2
    EXPECT_EQ(distance, 1000);
    // Trimmed to p and q: the trim forms measure and pick between those.
    line->SetTrimPoints(p, q);
    EXPECT_EQ(line->MeasureFromTrim(1, q, 600, 40, &length, &distance), 1);
    EXPECT_EQ(CPoint(length, distance), CPoint(400, 40));
    EXPECT_EQ(line->NearestTrimPoint(1, 300, 0), p);
    EXPECT_EQ(line->NearestTrimPoint(1, 400, 0), q);  // a tie: trim point 2
    EXPECT_EQ(line->NearestTrimPoint(1, 590, 0), q);
    // A point moved behind its cache: only the fresh forms see it.
    e2->m_at = CPoint(2000, 0);
    q->m_at = CPoint(700, 0);
    line->MarkDirty(1);
    EXPECT_EQ(line->GetEndPositions(1, &a, &b), 1);
    EXPECT_EQ(b, CPoint(1000, 0));
    line->MarkDirty(1);
    EXPECT_EQ(line->ComputeEndPositions(1, &a, &b), 1);
    EXPECT_EQ(b, CPoint(2000, 0));
    EXPECT_EQ(line->IsDirty(1), 0);
    EXPECT_EQ(line->ComputeTrimPositions(1, &a, &b), 1);
    EXPECT_EQ(CPoint(a.x, b.x), CPoint(200, 700));
    EXPECT_EQ(line->ComputeEndPositions(7, &a, &b), 0);  // outside the sizes
    e2->m_at = CPoint(1000, 0);
    q->m_at = CPoint(600, 0);
    e2->MarkDirty(-1);
    q->MarkDirty(-1);
    // Each recorded pair becomes a shown polyline through the points between
    // its two, in the pair's direction, with the line's colour, type and width.
    line->AddSegmentPoints(p, e2);
    line->AddSegmentPoints(q, e1);
    const int before = s->GetElementCount();
    EXPECT_EQ(line->SplitAtSegments(), 2);
    ASSERT_EQ(s->GetElementCount(), before + 2);
    const std::vector<std::vector<COldElement*>> expected{{p, q, e2}, {q, p, e1}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* curve = static_cast<COldCurvePolyline*>(s->GetElementAt(before + i));
        ASSERT_EQ(curve->GetSubKind(), 5);
        COldElementList points;
        curve->GetControlPoints(points);
        EXPECT_EQ(ListToVector(points), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(curve->IsVisible(), 1);
        EXPECT_EQ(curve->GetColor(), 3);
        EXPECT_EQ(curve->GetLineType(), 2);
        EXPECT_EQ(curve->GetLineWidth(), 4);
        CPointList poly;
        EXPECT_EQ(curve->BuildPolyline(1, poly), 1);
        EXPECT_EQ(poly.GetCount(), 3);
    }
    // Nothing recorded: nothing made.
    auto* plain = new COldLine(s.get(), 0, 0, 1, e1, e2);
    s->AddElement(plain);
    EXPECT_EQ(plain->SplitAtSegments(), 0);
}

struct CCurveFixture {
    COldRead read;
    COldCurve* curve = nullptr;
    COldStyle& Style() { return *read.style; }
};

// A file of free points at the coordinates (mode 1, parametric) and one curve.
CCurveFixture ReadCurve(int version, int mode, int subKind, const std::vector<CPoint>& at, COldCurveBody body,
                        std::vector<COldElementRecord> extra = {}) {
    COldFile f = ThreeSizeFile(version, mode);
    for (const CPoint& p : at) {
        COldDraftedPointBody b;
        b.x = p.x;
        b.y = p.y;
        f.elements.push_back(Rec(1, 1, b.Write(version, mode)));
    }
    for (COldElementRecord& e : extra) f.elements.push_back(std::move(e));
    f.elements.push_back(Rec(4, subKind, body.Write(version, subKind == 1 || subKind == 2)));
    CCurveFixture c;
    c.read = ReadOld(f);
    if (c.read.result == 1) c.curve = OldCurveAt(c.read.style.get(), c.read.style->GetElementCount() - 1);
    return c;
}

TEST(OldEntitiesTest, CurveRecordsByKindAndVersion) {
    const std::vector<CPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Row {
        const char* what;
        int version, mode, subKind;
        std::vector<int> indices;
        int first, last;
        int visible;
        int whole;
        int pen, width, color;
        std::vector<int> control;  // list positions of the linked control points
    } rows[] = {
        {"polygon", 164, 1, 6, {0, 1, 2, 3}, 0, 0, 1, 1, 1, 2, 20, {0, 1, 2, 3}},
        {"polygon not whole", 164, 1, 6, {0, 1, 2, 3}, 0, 3, 1, 0, 1, 2, 20, {0, 1, 2, 3}},
        {"polygon mode 2", 164, 2, 6, {0, 1, 2, 3}, 0, 3, 1, 1, 1, 2, 20, {0, 1, 2, 3}},
        {"polyline -1 ends", 164, 1, 5, {0, 1, 2}, -1, -1, 1, 1, 1, 2, 20, {0, 1, 2}},
        {"polyline hidden", 164, 1, 5, {0, 1, 2}, 1, 2, 0, 1, 1, 2, 20, {0, 1, 2}},
        {"polyline reversed", 164, 1, 5, {0, 1, 2}, 2, 0, 1, 1, 1, 2, 20, {0, 1, 2}},
        {"polyline part", 164, 1, 5, {0, 1, 2}, 1, 2, 1, 0, 1, 2, 20, {0, 1, 2}},
        {"polyline 113", 113, 1, 5, {0, 1, 2}, 1, 2, 1, 0, 1, 1, 20, {0, 1, 2}},
        {"polyline 7 -1 9", 164, 1, 5, {3, -1, 2}, 0, 0, 1, 0, 1, 2, 20, {3, 3, 2}},
        {"polyline -1 4", 164, 1, 5, {-1, 3}, 0, 3, 1, 1, 1, 2, 20, {0, 3}},
        {"spline 108", 108, 1, 1, {0, 1, 2}, 1, 2, 1, 1, 0, 1, 20, {0, 1, 2}},
        {"spline 103", 103, 1, 1, {0, 1, 2}, 1, 2, 1, 1, 0, 1, 0, {0, 1, 2}},
        {"spline 109", 109, 1, 1, {0, 1, 2}, 1, 2, 1, 0, 1, 1, 20, {0, 1, 2}},
        {"spline 114", 114, 1, 1, {0, 1, 2}, 1, 2, 1, 0, 1, 2, 20, {0, 1, 2}},
        {"spline mode 2", 164, 2, 1, {0, 1, 2}, 1, 2, 1, 1, 1, 2, 20, {0, 1, 2}},
        {"spline bad index", 164, 1, 1, {0, 40, 2}, 0, 2, 1, 1, 1, 2, 20, {0, 2}},
        {"spline no points", 164, 1, 1, {}, 0, 2, 1, 1, 1, 2, 20, {}},
        {"closed spline", 164, 1, 2, {0, 1, 2}, 0, 0, 1, 1, 1, 2, 20, {0, 1, 2}},
        {"closed spline hidden", 164, 1, 2, {0, 1, 2}, 1, 2, 0, 1, 1, 2, 20, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldCurveBody body;
        body.indices = row.indices;
        body.first = row.first;
        body.last = row.last;
        body.visible = row.visible;
        // A hidden curve nothing uses is purged: the next record keeps it.
        std::vector<COldElementRecord> extra;
        CCurveFixture c = ReadCurve(row.version, row.mode, row.subKind, square, body, extra);
        ASSERT_EQ(c.read.result, 1) << c.read.read.Message();
        if (!row.visible) continue;
        ASSERT_NE(c.curve, nullptr);
        EXPECT_EQ(c.curve->GetSubKind(), row.subKind);
        EXPECT_EQ(c.curve->IsWholeCurve(), row.whole);
        EXPECT_EQ(c.curve->GetLineType(), row.pen);
        EXPECT_EQ(c.curve->GetLineWidth(), row.width);
        EXPECT_EQ(c.curve->GetColor(), row.color);
        COldElementList control;
        c.curve->GetControlPoints(control);
        std::vector<COldElement*> expected;
        for (int i : row.control) expected.push_back(c.Style().GetElementAt(i));
        EXPECT_EQ(ListToVector(control), expected);
        CPointList poly;
        const int built = c.curve->BuildPolyline(1, poly);
        EXPECT_EQ(built, row.control.empty() ? 0 : 1);
        if (row.subKind >= 5) {
            EXPECT_EQ(poly.GetCount(), static_cast<int>(row.control.size()));
        }
    }
}

TEST(OldEntitiesTest, HiddenAndModeTwoCurvesAreWhole) {
    const std::vector<CPoint> line = {{0, 0}, {100, 0}, {200, 0}};
    for (int subKind : {1, 5}) {
        COldCurveBody body;
        body.indices = {0, 1, 2};
        body.first = 1;
        body.last = 2;
        body.visible = 0;
        // A point that refers to the curve keeps the hidden curve.
        CCurveFixture hidden = ReadCurve(164, 1, subKind, line, body,
                                         {Rec(1, 23, OldLinkedPointBody(164, 1, 4, -1, 0))});
        ASSERT_EQ(hidden.read.result, 1);
        ASSERT_NE(hidden.curve, nullptr);
        EXPECT_EQ(hidden.curve->IsVisible(), 0);
        EXPECT_EQ(hidden.curve->IsWholeCurve(), 1);
    }
}

TEST(OldEntitiesTest, SplinesThroughTheirPoints) {
    // A, A, B: the repeat leaves too few points, the list stays as it is.
    CCurveFixture aab = ReadCurve(164, 1, 1, {{0, 0}, {300, 0}}, COldCurveBody{1, 0, 0, 1, {0, 0, 1}, {}, -1, -1, -1});
    CPointList poly;
    ASSERT_NE(aab.curve, nullptr);
    aab.curve->BuildPolyline(1, poly);
    EXPECT_EQ(Points(poly), (std::vector<CPoint>{{0, 0}, {0, 0}, {300, 0}}));
    // A closed spline of A, B runs A, B, A.
    CCurveFixture ab = ReadCurve(164, 1, 2, {{0, 0}, {300, 0}}, COldCurveBody{1, 0, 0, 1, {0, 1}, {}, -1, 0, 0});
    ASSERT_NE(ab.curve, nullptr);
    ab.curve->BuildPolyline(1, poly);
    EXPECT_EQ(Points(poly), (std::vector<CPoint>{{0, 0}, {300, 0}, {0, 0}}));
    // Three points: smooth through each, the closed loop does not repeat A.
    for (int subKind : {1, 2}) {
        SCOPED_TRACE(subKind);
        CCurveFixture c =
            ReadCurve(164, 1, subKind, {{0, 0}, {1000, 1000}, {2000, 0}}, COldCurveBody{1, 0, 0, 1, {0, 1, 2}, {}, -1, 0, subKind == 1 ? 2 : 0});
        ASSERT_NE(c.curve, nullptr);
        c.curve->BuildPolyline(1, poly);
        const std::vector<CPoint> pts = Points(poly);
        EXPECT_GT(pts.size(), 6u);
        for (CPoint p : {CPoint(0, 0), CPoint(1000, 1000), CPoint(2000, 0)})
            EXPECT_NE(std::find(pts.begin(), pts.end(), p), pts.end());
        EXPECT_EQ(pts.front(), CPoint(0, 0));
        EXPECT_NE(pts.back(), CPoint(0, 0));
    }
}

// In a graded size the relative point follows its anchors, and the open
// spline hands the place it gave it back to the point.
TEST(OldEntitiesTest, FollowersMoveWithTheirAnchors) {
    COldFile f = ThreeSizeFile(164, 2);
    COldDraftedPointBody a, rel, b;
    a.parametric = 0;
    a.stored = {{0, 0}, {0, 0}, {0, 0}};
    b.x = 100;
    b.parametric = 0;
    // Size 2 (L): y then x; b moves to (0, 200).
    b.stored = {{0, 100}, {0, 100}, {200, 0}};
    rel.x = 50;
    rel.y = 0;
    for (int subKind : {5, 1}) {
        SCOPED_TRACE(subKind);
        f.elements = {Rec(1, 1, a.Write(164, 2)), Rec(1, 20, rel.Write(164, 2)), Rec(1, 1, b.Write(164, 2))};
        COldCurveBody body;
        body.indices = {0, 1, 2};
        f.elements.push_back(Rec(4, subKind, body.Write(164, subKind == 1)));
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldCurve* c = OldCurveAt(r.style.get(), 3);
        CPointList poly;
        EXPECT_EQ(c->BuildPolyline(2, poly), 1);
        const std::vector<CPoint> pts = Points(poly);
        ASSERT_FALSE(pts.empty());
        EXPECT_EQ(pts.front(), CPoint(0, 0));
        EXPECT_EQ(pts.back(), CPoint(0, 200));
        EXPECT_NE(std::find(pts.begin(), pts.end(), CPoint(0, 100)), pts.end());
        c->BuildPolyline(1, poly);
        EXPECT_EQ(Points(poly).front(), CPoint(0, 0));
        COldPoint* relative = OldPointAt(r.style.get(), 1);
        relative->MarkDirty(-1);
        // Only the open spline writes the place back into the point.
        EXPECT_EQ(At(*r.style, 1, 2), subKind == 1 ? CPoint(0, 100) : CPoint(50, 0));
        EXPECT_EQ(At(*r.style, 1, 1), CPoint(50, 0));
    }
}

// ---- The curve base's measures, on an open L and a closed square.

struct CShapes {
    CCurveFixture open;
    CCurveFixture closed;
    CShapes()
        : open(ReadCurve(164, 1, 5, {{0, 0}, {300, 0}, {300, 300}}, COldCurveBody{1, 0, 0, 1, {0, 1, 2}, {}, -1, 0, 2})),
          closed(ReadCurve(164, 1, 6, {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                           COldCurveBody{1, 0, 0, 1, {0, 1, 2, 3}, {}, -1, 0, 0})) {}
    const COldPoint* OpenPoint(int i) { return OldPointAt(open.read.style.get(), i); }
    const COldPoint* ClosedPoint(int i) { return OldPointAt(closed.read.style.get(), i); }
};

// A point at a ratio or distance along an old curve lands where the step back
// from the vertex walked past is rounded, then added: on a run of odd length
// the half rounds away from zero in the step's own direction.
TEST(OldEntitiesTest, AWalkLandsOnTheRoundedStepBackAtAHalf) {
    CCurveFixture odd(ReadCurve(164, 1, 5, {{0, 0}, {101, 0}, {101, -101}}, COldCurveBody{1, 0, 0, 1, {0, 1, 2}, {}, -1, 0, 2}));
    ASSERT_NE(odd.curve, nullptr);
    const COldStyle* style = odd.read.style.get();
    struct {
        int ref, direction;
        double ratio;
        CPoint expected;
    } rows[] = {
        {0, 1, 50.5 / 202.0, {50, 0}},      // 101 + RoundClamp(-50.5)
        {0, 1, 151.5 / 202.0, {101, -50}},  // -101 + RoundClamp(50.5)
        {2, 0, 50.5 / 202.0, {101, -51}},   // 0 + RoundClamp(-50.5), walked back
        {2, 0, 151.5 / 202.0, {51, 0}},     // 0 + RoundClamp(50.5)
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.ref << " " << r.ratio);
        int x = -7, y = -7;
        EXPECT_EQ(odd.curve->PointAtRatio(1, OldPointAt(style, r.ref), r.direction, r.ratio, &x, &y), 1);
        EXPECT_EQ(CPoint(x, y), r.expected);
    }
    int x = -7, y = -7;
    EXPECT_EQ(odd.curve->PointAtDistance(1, OldPointAt(style, 0), 1, 50, &x, &y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(50, 0));
}

TEST(OldEntitiesTest, RatiosAndDistancesAlongCurves) {
    CShapes s;
    ASSERT_NE(s.open.curve, nullptr);
    ASSERT_NE(s.closed.curve, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Ratio {
        int closed;
        int ref;
        int direction;
        double ratio;
        CPoint expected;
    } ratios[] = {
        {0, 0, 1, 0.0, {0, 0}},     {0, 0, 1, 1.0, {300, 300}},   {0, 0, 1, 1.5, {300, 300}},
        {0, 0, 1, -0.2, {0, 0}},    {0, 0, 1, 0.5, {300, 0}},     {0, 2, 1, 0.25, {300, 150}},
        {0, 0, 1, nan, {0, 0}},     {0, 0, 1, 1e300, {300, 300}}, {1, 0, 1, 1.25, {100, 0}},
        {1, 0, 0, 0.25, {0, 100}},  {1, 0, 1, 1000000.25, {100, 0}},     {1, 1, 1, nan, {100, 0}},
    };
    for (const Ratio& r : ratios) {
        SCOPED_TRACE(testing::Message() << (r.closed ? "closed " : "open ") << r.ratio);
        const COldCurve* c = r.closed ? s.closed.curve : s.open.curve;
        const COldPoint* ref = r.closed ? s.ClosedPoint(r.ref) : s.OpenPoint(r.ref);
        int x = -7, y = -7;
        EXPECT_EQ(c->PointAtRatio(1, ref, r.direction, r.ratio, &x, &y), 1);
        EXPECT_EQ(CPoint(x, y), r.expected);
    }
    struct Distance {
        int closed, ref, direction, distance, alt;
        CPoint expected;
    } distances[] = {
        {0, 0, 1, 1000, 0, {300, 300}}, {0, 0, 1, 1000, 1, {300, 700}}, {0, 0, 1, 0, 0, {0, 0}},
        {0, 2, 1, -100, 0, {300, 200}}, {0, 1, 1, -100, 0, {200, 0}},   {0, 1, 0, -100, 0, {300, 100}},
        {1, 0, 1, 450, 0, {50, 0}},     {1, 0, 0, 150, 0, {50, 100}},
    };
    for (const Distance& d : distances) {
        SCOPED_TRACE(testing::Message() << (d.closed ? "closed " : "open ") << d.distance);
        const COldCurve* c = d.closed ? s.closed.curve : s.open.curve;
        const COldPoint* ref = d.closed ? s.ClosedPoint(d.ref) : s.OpenPoint(d.ref);
        int x = -7, y = -7;
        const int r = d.alt ? c->PointAtDistanceAlt(1, ref, d.direction, d.distance, &x, &y)
                            : c->PointAtDistance(1, ref, d.direction, d.distance, &x, &y);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(CPoint(x, y), d.expected);
    }
    // Whole laps of a ratio no walk could go round end on the outline.
    int x = -7, y = -7;
    EXPECT_EQ(s.closed.curve->PointAtRatio(1, s.ClosedPoint(0), 1, 1e300, &x, &y), 1);
    EXPECT_TRUE(x == 0 || x == 100 || y == 0 || y == 100) << x << "," << y;
    EXPECT_EQ(s.open.curve->GetPartLength(1, s.OpenPoint(0), s.OpenPoint(1), 1), 300);
    EXPECT_EQ(s.closed.curve->GetPartLength(1, s.ClosedPoint(0), s.ClosedPoint(2), 1), 200);
}

// Order along the visible polyline at the base size, the nearer end and the
// lengths to a place: on the open L, the closed square, a polyline cut
// between its second and third points and one that ends where it starts.
TEST(OldEntitiesTest, OrderNearerEndAndLengthsAlongTheVisiblePolyline) {
    CShapes s;
    // Points 0-2 make the L's corners; 3-4 the cut one's ends.
    CCurveFixture cut = ReadCurve(164, 1, 5, {{0, 0}, {300, 0}, {300, 300}},
                                  COldCurveBody{1, 0, 0, 1, {0, 1, 2}, {}, -1, 1, 2});
    CCurveFixture loop = ReadCurve(164, 1, 5, {{0, 0}, {300, 0}, {300, 300}},
                                   COldCurveBody{1, 0, 0, 1, {0, 1, 2, 0}, {}, -1, 0, 0});
    ASSERT_NE(s.open.curve, nullptr);
    ASSERT_NE(s.closed.curve, nullptr);
    ASSERT_NE(cut.curve, nullptr);
    ASSERT_NE(loop.curve, nullptr);
    ASSERT_EQ(cut.curve->IsWholeCurve(), 0);
    const COldCurve* curves[] = {s.open.curve, s.closed.curve, cut.curve, loop.curve};
    struct Order {
        int curve;
        CPoint a, b;
        int expected;
    } orders[] = {
        {0, {0, 0}, {300, 100}, 1},     {0, {300, 100}, {0, 0}, 0},    {0, {150, 2}, {150, 0}, 1},
        {0, {100, 0}, {900, 900}, 1},   {0, {900, 900}, {100, 0}, 0},  {1, {100, 50}, {50, 100}, 1},
        {1, {0, 50}, {50, 100}, 0},     {2, {300, 10}, {300, 200}, 1}, {2, {100, 0}, {300, 200}, 0},
        // At the start that is also the end the point counts as the end nearer the other.
        {3, {0, 0}, {100, 0}, 1},       {3, {0, 0}, {150, 150}, 0},    {3, {150, 150}, {0, 0}, 1},
        {3, {100, 0}, {0, 0}, 0},       {3, {0, 0}, {0, 0}, 1},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(testing::Message() << "curve " << o.curve << " " << o.a.x << "," << o.a.y << " before " << o.b.x
                                        << "," << o.b.y);
        EXPECT_EQ(curves[o.curve]->IsInOrder(o.a.x, o.a.y, o.b.x, o.b.y), o.expected);
    }
    struct Between {
        int curve;
        CPoint a, b, c;
        int expected;
    } betweens[] = {
        {0, {0, 0}, {300, 0}, {300, 300}, 1},   {0, {0, 0}, {300, 300}, {300, 0}, 0},
        // Going on from the first point the walk ends at the end when the third is behind it or off the curve.
        {0, {300, 0}, {300, 200}, {100, 0}, 1}, {0, {300, 0}, {300, 200}, {999, 999}, 1},
        {0, {300, 0}, {100, 0}, {300, 200}, 0}, {0, {999, 999}, {100, 0}, {300, 0}, 0},
        // Round a whole closed outline past its start.
        {1, {0, 50}, {50, 0}, {100, 50}, 1},    {1, {100, 50}, {0, 50}, {50, 0}, 1},
        {1, {100, 50}, {50, 0}, {0, 50}, 0},    {1, {50, 0}, {100, 50}, {50, 0}, 1},
        {2, {300, 10}, {300, 100}, {100, 0}, 1},
        // The third at the start that is also the end stops the walk at the end.
        {3, {300, 0}, {150, 150}, {0, 0}, 1},   {3, {0, 0}, {150, 150}, {0, 0}, 1},
    };
    for (const Between& b : betweens) {
        SCOPED_TRACE(testing::Message() << "curve " << b.curve << " from " << b.a.x << "," << b.a.y << " via "
                                        << b.b.x << "," << b.b.y << " to " << b.c.x << "," << b.c.y);
        EXPECT_EQ(curves[b.curve]->IsBetween(b.a.x, b.a.y, b.b.x, b.b.y, b.c.x, b.c.y), b.expected);
    }
    const COldStyle& cs = cut.Style();
    const COldElement* cutFirst = OldPointAt(&cs, 1);
    const COldElement* cutLast = OldPointAt(&cs, 2);
    struct Nearest {
        int curve, size;
        CPoint at;
        const COldElement* expected;
    } nearest[] = {
        {2, 1, {300, 100}, cutFirst}, {2, 1, {300, 200}, cutLast}, {2, 1, {300, 150}, cutLast},
        {2, 1, {0, 0}, cutFirst},     {2, 0, {300, 290}, cutLast},
        {1, 1, {0, 60}, OldPointAt(s.closed.read.style.get(), 0)},
        {0, 1, {300, 290}, OldPointAt(s.open.read.style.get(), 2)},
    };
    for (const Nearest& n : nearest) {
        SCOPED_TRACE(testing::Message() << "curve " << n.curve << " at " << n.at.x << "," << n.at.y);
        EXPECT_EQ(curves[n.curve]->NearestEnd(n.size, n.at.x, n.at.y), n.expected);
    }
    // Lengths to a place on the cut part, from its start or from its end; off
    // the part the chord; whole curves as GetPartLengths.
    struct Lengths {
        int curve;
        const COldPoint* end;
        CPoint at;
        int whole, part;
    } lengths[] = {
        {2, OldPointAt(&cs, 1), {300, 100}, 300, 100}, {2, OldPointAt(&cs, 2), {300, 100}, 300, 200},
        {2, OldPointAt(&cs, 1), {300, 400}, 300, 400}, {2, OldPointAt(&cs, 2), {0, 300}, 300, 300},
        {0, s.OpenPoint(0), {300, 100}, 600, 400},     {1, s.ClosedPoint(0), {100, 50}, 400, 150},
    };
    for (const Lengths& l : lengths) {
        SCOPED_TRACE(testing::Message() << "curve " << l.curve << " at " << l.at.x << "," << l.at.y);
        int whole = -1, part = -1;
        curves[l.curve]->GetPartLengthsAt(1, l.end, l.at.x, l.at.y, 1, &whole, &part);
        EXPECT_EQ(whole, l.whole);
        EXPECT_EQ(part, l.part);
    }
}

// The control points about a place on the full polyline: before, at and
// after it (a closed outline wraps round), as elements and as list positions.
TEST(OldEntitiesTest, ControlSpansAroundAPlace) {
    CShapes s;
    CCurveFixture spline = ReadCurve(164, 1, 1, {{0, 0}, {1000, 1000}, {2000, 0}},
                                     COldCurveBody{1, 0, 0, 1, {0, 1, 2}, {}, -1, 0, 2});
    ASSERT_NE(s.open.curve, nullptr);
    ASSERT_NE(s.closed.curve, nullptr);
    ASSERT_NE(spline.curve, nullptr);
    CPointList sampled;
    spline.curve->BuildPolyline(1, sampled);
    const std::vector<CPoint> samples = Points(sampled);
    ASSERT_GT(samples.size(), 6u);
    const CPoint early = samples[2];  // between the first and the second control point
    const CCurveFixture* fixtures[] = {&s.open, &s.closed, &spline};
    struct Span {
        int curve;
        CPoint at;
        int found, before, on, after;
        CPoint snapped;
    } spans[] = {
        {0, {150, 2}, 1, 0, -1, 1, {150, 0}},      {0, {300, 0}, 1, 0, 1, 2, {300, 0}},
        {0, {0, 0}, 1, -1, 0, 1, {0, 0}},          {0, {300, 300}, 1, 1, 2, -1, {300, 300}},
        {0, {500, 500}, 0, -9, -9, -9, {-9, -9}},  {1, {0, 50}, 1, 3, -1, 0, {0, 50}},
        {1, {0, 0}, 1, 3, 0, 1, {0, 0}},           {1, {50, 2}, 1, 0, -1, 1, {50, 0}},
        {2, early, 1, 0, -1, 1, early},            {2, {1000, 1000}, 1, 0, 1, 2, {1000, 1000}},
    };
    for (const Span& row : spans) {
        SCOPED_TRACE(testing::Message() << "curve " << row.curve << " at " << row.at.x << "," << row.at.y);
        const COldCurve* c = fixtures[row.curve]->curve;
        const COldStyle* style = fixtures[row.curve]->read.style.get();
        CPoint at(-9, -9);
        double d = -1.0;
        int b = -9, o = -9, a = -9;
        EXPECT_EQ(c->LocateControlSpan(1, row.at.x, row.at.y, 5.0, &at, &d, &b, &o, &a), row.found);
        EXPECT_EQ(at, row.snapped);
        EXPECT_EQ(CPoint(b, o), CPoint(row.before, row.on));
        EXPECT_EQ(a, row.after);
        COldElement* eb = nullptr;
        COldElement* eo = nullptr;
        COldElement* ea = nullptr;
        EXPECT_EQ(c->FindControlSpan(1, row.at.x, row.at.y, 5.0, &at, &d, &eb, &eo, &ea), row.found);
        if (!row.found) continue;
        const auto point = [style](int i) -> COldElement* { return i >= 0 ? OldPointAt(style, i) : nullptr; };
        EXPECT_EQ(eb, point(row.before));
        EXPECT_EQ(eo, point(row.on));
        EXPECT_EQ(ea, point(row.after));
    }
}

// The open spline's pick passes over its followers and hidden points, the
// closed spline's over its followers; the polyline and every find take them all.
TEST(OldEntitiesTest, SplinePicksPassOverFollowersAndHiddenPoints) {
    COldDraftedPointBody relative;
    relative.x = relative.y = 1000;
    COldDraftedPointBody hidden;
    hidden.x = 2000;
    hidden.visible = 0;
    struct Row {
        int subKind;
        CPoint at;
        int pick, find;  // the element index hit, -1 none
    } rows[] = {
        {1, {1000, 1002}, -1, 2}, {1, {2000, 2}, -1, 3}, {1, {3000, 1002}, 1, 1},
        {2, {1000, 1002}, -1, 2}, {2, {2000, 2}, 3, 3},  {5, {1000, 1002}, 2, 2},
        {5, {2000, 2}, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sub-kind " << row.subKind << " at " << row.at.x << "," << row.at.y);
        // 0 (0, 0), 1 (3000, 1000), 2 the relative point, 3 the hidden one.
        CCurveFixture c = ReadCurve(164, 1, row.subKind, {{0, 0}, {3000, 1000}},
                                    COldCurveBody{1, 0, 0, 1, {0, 2, 3, 1}, {}, -1, 0, row.subKind == 2 ? 0 : 1},
                                    {Rec(1, 20, relative.Write(164, 1)), Rec(1, 1, hidden.Write(164, 1))});
        ASSERT_NE(c.curve, nullptr);
        const COldStyle* style = c.read.style.get();
        const auto point = [style](int i) -> COldElement* { return i >= 0 ? OldPointAt(style, i) : nullptr; };
        COldElement* hit = nullptr;
        CPoint at;
        EXPECT_EQ(c.curve->PickAt(row.at.x, row.at.y, 10.0, 1, &hit, &at), row.pick >= 0 ? 1 : 0);
        if (row.pick >= 0) {
            EXPECT_EQ(hit, point(row.pick));
        }
        hit = nullptr;
        EXPECT_EQ(c.curve->FindAt(row.at.x, row.at.y, 10.0, 1, &hit, &at), 1);
        EXPECT_EQ(hit, point(row.find));
    }
}

// Relative end points of a polyline or open spline become vertex points of
// the curve where they stood, swapped in everywhere (a line on one too); the
// middle ones and the polygon's stay.
TEST(OldEntitiesTest, RelativeEndsBecomeVertexPoints) {
    for (int subKind : {5, 1, 6}) {
        SCOPED_TRACE(subKind);
        COldDraftedPointBody relative;
        relative.color = 9;
        COldDraftedPointBody hiddenRelative = relative;
        hiddenRelative.visible = 0;
        hiddenRelative.x = hiddenRelative.y = 300;
        COldDraftedPointBody middle = relative;
        middle.x = 150;
        middle.y = 20;
        COldLineBody line;
        line.end1 = line.trim1 = 0;
        line.end2 = line.trim2 = 1;
        // 0 relative (0, 0), 1 free (300, 0), 2 hidden relative (300, 300), 3 relative in the middle, 4 a line 0-1.
        CCurveFixture c = ReadCurve(164, 1, subKind, {},
                                    COldCurveBody{1, 0, 0, 1, {0, 3, 1, 2}, {}, -1, 0, subKind == 6 ? 0 : 2},
                                    {Rec(1, 20, relative.Write(164, 1)), Rec(1, 1, COldDraftedPointBody{1, 7, 300, 0, 1, {}}.Write(164, 1)),
                                     Rec(1, 20, hiddenRelative.Write(164, 1)), Rec(1, 20, middle.Write(164, 1)),
                                     Rec(2, 0, line.Write(164))});
        ASSERT_NE(c.curve, nullptr);
        COldStyle& s = c.Style();
        CPointList before;
        c.curve->BuildPolyline(1, before);
        COldElementList old;
        c.curve->GetControlPoints(old);
        const int count = s.GetElementCount();
        c.curve->ReplaceRelativeEnds();
        COldElementList now;
        c.curve->GetControlPoints(now);
        ASSERT_EQ(now.GetCount(), 4);
        const std::vector<COldElement*> pts = ListToVector(now);
        const std::vector<COldElement*> was = ListToVector(old);
        if (subKind == 6) {
            EXPECT_EQ(pts, was);
            EXPECT_EQ(s.GetElementCount(), count);
            continue;
        }
        EXPECT_EQ(s.GetElementCount(), count);
        for (std::size_t i : {std::size_t(0), std::size_t(3)}) {
            SCOPED_TRACE(i);
            ASSERT_EQ(pts[i]->GetSubKind(), 38);
            auto* v = static_cast<COldPointCurveVertex*>(pts[i]);
            EXPECT_EQ(v->GetCurve(), c.curve);
            EXPECT_EQ(v->GetColor(), 9);
            EXPECT_EQ(v->IsVisible(), i == 0 ? 1 : 0);
            EXPECT_NE(s.FindElementPosition(v), nullptr);
            EXPECT_EQ(s.FindElementPosition(was[i]), nullptr);
        }
        EXPECT_EQ(pts[1], was[1]);
        EXPECT_EQ(pts[2], was[2]);
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        c.curve->GetEndPoints(first, last);
        EXPECT_EQ(first, pts[0]);
        EXPECT_EQ(last, pts[3]);
        COldLine* l = nullptr;
        for (POSITION pos = s.GetFirstElementPosition(); pos;)
            if (COldElement* e = s.GetNextElement(pos); e->GetKind() == COldElement::kLine) l = static_cast<COldLine*>(e);
        ASSERT_NE(l, nullptr);
        COldPoint* e1 = nullptr;
        COldPoint* e2 = nullptr;
        l->GetEndElements(e1, e2);
        EXPECT_EQ(e1, pts[0]);
        CPointList after;
        c.curve->BuildPolyline(1, after);
        EXPECT_EQ(Points(after), Points(before));
    }
}

// Part curves: the pairs' points go in where they lie, each part becomes a
// new shown curve with the curve's colour, pen style and width (polylines of
// the straight kinds, open splines of the splines), a closed curve's part
// runs forward round it, and one pair naming a control point twice copies a
// closed curve whole; the queue empties.
TEST(OldEntitiesTest, PartCurvesBetweenQueuedPairs) {
    struct Row {
        const char* what;
        int subKind;
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> controls;  // after, by element index
        std::vector<std::vector<int>> parts;
        int madeKind;
    } rows[] = {
        {"open, points put in", 5, {{4, 5}}, {0, 4, 1, 5, 2}, {{4, 1, 5}}, 5},
        {"open, reversed pair", 5, {{2, 0}}, {0, 1, 2}, {{2, 1, 0}}, 5},
        {"open, two pairs", 5, {{0, 1}, {1, 2}}, {0, 1, 2}, {{0, 1}, {1, 2}}, 5},
        {"open, a point off the curve", 5, {{0, 6}}, {0, 1, 2}, {}, 5},
        {"open spline", 1, {{2, 1}}, {0, 1, 2}, {{2, 1}}, 1},
        {"closed, forward round", 6, {{3, 1}}, {0, 1, 2, 3}, {{3, 0, 1}}, 5},
        {"closed, whole copy", 6, {{2, 2}}, {0, 1, 2, 3}, {{0, 1, 2, 3}}, 6},
        {"closed spline, part", 2, {{1, 3}}, {0, 1, 2, 3}, {{1, 2, 3}}, 1},
        {"closed spline, whole copy", 2, {{0, 0}}, {0, 1, 2, 3}, {{0, 1, 2, 3}}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int closed = row.subKind % 2 == 0;
        // 0-3 the corners of a square (an open curve takes 0-2), 4 (150, 0), 5 (300, 150), 6 far off.
        const std::vector<CPoint> at = {{0, 0}, {300, 0}, {300, 300}, {0, 300}, {150, 0}, {300, 150}, {900, 900}};
        const std::vector<int> controls = closed ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 2};
        CCurveFixture c = ReadCurve(164, 1, row.subKind, at,
                                    COldCurveBody{1, 5, 2, 3, controls, {}, -1, 0, closed ? 0 : 2});
        ASSERT_NE(c.curve, nullptr);
        COldStyle& s = c.Style();
        const auto P = [&s](int i) { return OldPointAt(&s, i); };
        for (const auto& [a, b] : row.pairs) c.curve->AddPartPair(P(a), P(b));
        const int count = s.GetElementCount();
        c.curve->CreatePartCurves();
        COldElementList now;
        c.curve->GetControlPoints(now);
        std::vector<COldElement*> expected;
        for (int i : row.controls) expected.push_back(P(i));
        EXPECT_EQ(ListToVector(now), expected);
        ASSERT_EQ(s.GetElementCount(), count + static_cast<int>(row.parts.size()));
        for (std::size_t k = 0; k < row.parts.size(); ++k) {
            SCOPED_TRACE(k);
            COldCurve* made = OldCurveAt(&s, count + static_cast<int>(k));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetSubKind(), row.madeKind);
            EXPECT_EQ(made->IsVisible(), 1);
            EXPECT_EQ(made->GetColor(), 5);
            EXPECT_EQ(made->GetLineType(), 2);
            EXPECT_EQ(made->GetLineWidth(), 3);
            EXPECT_EQ(made->IsWholeCurve(), 1);
            COldElementList points;
            made->GetControlPoints(points);
            std::vector<COldElement*> part;
            for (int i : row.parts[k]) part.push_back(P(i));
            EXPECT_EQ(ListToVector(points), part);
            CPointList poly;
            EXPECT_EQ(made->BuildPolyline(1, poly), 1);
        }
        // The queue is empty once made.
        c.curve->CreatePartCurves();
        EXPECT_EQ(s.GetElementCount(), count + static_cast<int>(row.parts.size()));
    }
}

TEST(OldEntitiesTest, HighlightedCurveDrawsTheFullPolylineThinInThePenColour) {
    CCurveFixture cut = ReadCurve(164, 1, 5, {{0, 0}, {300, 0}, {300, 300}},
                                  COldCurveBody{1, 0, 2, 5, {0, 1, 2}, {}, -1, 1, 2});
    ASSERT_NE(cut.curve, nullptr);
    CRecordingDC dc;
    CPen current(PS_SOLID, 3, RGB(1, 2, 3));
    dc.SelectObject(&current);
    dc.Clear();
    cut.curve->DrawHighlighted(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
    std::vector<std::string> calls;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Polyline || c.kind == SDCCall::EKind::SelectPen) calls.push_back(c.ToString());
    // The cut curve shows (300, 0) to (300, 300); highlighted, the whole of it in style 2, width 1.
    ASSERT_GE(calls.size(), 2u);
    SDCCall pen;
    pen.kind = SDCCall::EKind::SelectPen;
    pen.value = 2;
    pen.width = 1;
    pen.colour = RGB(1, 2, 3);
    EXPECT_EQ(calls[0], pen.ToString());
    const CViewTransform view(10.0, CPoint(0, 0));
    SDCCall poly;
    poly.kind = SDCCall::EKind::Polyline;
    poly.points = {view.ModelToScreen(CPoint(0, 0)), view.ModelToScreen(CPoint(300, 0)),
                   view.ModelToScreen(CPoint(300, 300))};
    EXPECT_EQ(calls[1], poly.ToString());
}

// The share of the part between two points of a closed curve: the first
// placed near the outline, the second on a corner before it (a placement
// that inserts nothing must not move the first along; the fuzzer found it
// reading past the outline).
TEST(OldEntitiesTest, RatioFromPointsPlacedOnAClosedCurve) {
    CCurveFixture c = ReadCurve(164, 1, 6, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {102, 50}, {0, 98}},
                                COldCurveBody{1, 0, 0, 1, {0, 1, 2, 3}, {}, -1, 0, 0});
    ASSERT_NE(c.curve, nullptr);
    const COldStyle& s = c.Style();
    struct Row {
        int from, to, direction;
        double ratio;
        CPoint expected;
    } rows[] = {{4, 0, 1, 0.0, {100, 50}}, {4, 0, 1, 1.0, {0, 0}},  {4, 0, 1, 0.5, {25, 100}},
                {4, 0, 0, 0.5, {75, 0}},   {5, 4, 1, 1.0, {100, 50}}, {4, 5, 0, 1.0, {0, 98}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to << " dir " << row.direction << " " << row.ratio);
        int x = -1, y = -1;
        EXPECT_EQ(c.curve->PointAtRatioFrom(1, OldPointAt(&s, row.from), OldPointAt(&s, row.to), row.direction,
                                            row.ratio, &x, &y),
                  1);
        EXPECT_EQ(CPoint(x, y), row.expected);
    }
}

TEST(OldEntitiesTest, CurveBoundsAndCache) {
    CCurveFixture c = ReadCurve(164, 1, 5, {{0, 0}, {100, 50}}, COldCurveBody{1, 0, 0, 1, {0, 1}, {}, -1, 0, 1});
    ASSERT_NE(c.curve, nullptr);
    EXPECT_EQ(c.curve->GetBounds(1), CRect(-1, -1, 102, 52));
    EXPECT_EQ(c.curve->GetBounds(0), CRect(0, 0, 101, 51));
    CPointList first, second;
    EXPECT_EQ(c.curve->IsDirty(2), 1);
    c.curve->GetPolyline(2, first);
    EXPECT_EQ(c.curve->IsDirty(2), 0);
    EXPECT_EQ(c.curve->IsTrimDirty(2), 0);
    c.curve->GetPolyline(2, second);
    EXPECT_EQ(Points(first), Points(second));
    // A size outside the style changes nothing.
    EXPECT_EQ(c.curve->BuildPolyline(3, first), 0);
    EXPECT_TRUE(first.IsEmpty());
}

TEST(OldEntitiesTest, ZeroPerimeterAnswersTheLocatedPoint) {
    CCurveFixture c = ReadCurve(164, 1, 6, {{40, 40}}, COldCurveBody{1, 0, 0, 1, {0, 0, 0}, {}, -1, 0, 0});
    ASSERT_NE(c.curve, nullptr);
    const COldPoint* p = OldPointAt(c.read.style.get(), 0);
    int x = 0, y = 0;
    c.curve->PointAtRatio(1, p, 1, 5.0, &x, &y);
    EXPECT_EQ(CPoint(x, y), CPoint(40, 40));
    c.curve->PointAtDistance(1, p, 1, 1000000, &x, &y);
    EXPECT_EQ(CPoint(x, y), CPoint(40, 40));
}

TEST(OldEntitiesTest, RedistributeAroundAnchors) {
    struct Case {
        const char* what;
        std::vector<CPoint> old;
        std::vector<unsigned> flags;
        std::vector<CPoint> now;
        std::vector<CPoint> expected;
    } cases[] = {
        {"one anchor", {{0, 0}, {10, 0}, {20, 5}}, {1, 0, 1}, {{0, 0}, {20, -5}, {0, 0}}, {{10, -5}, {20, -5}, {30, 0}}},
        {"two ends", {{0, 0}, {50, 0}, {100, 0}}, {0, 1, 0}, {{0, 0}, {9, 9}, {0, 200}}, {{0, 0}, {0, 100}, {0, 200}}},
        {"neighbours", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {1, 1, 0, 0, 1, 1},
         {{7, 7}, {7, 7}, {20, 0}, {30, 0}, {7, 7}, {7, 7}}, {{7, 7}, {7, 7}, {20, 0}, {30, 0}, {7, 7}, {7, 7}}},
        {"one old place", {{5, 5}, {0, 0}, {5, 5}}, {0, 1, 0}, {{15, 5}, {0, 0}, {20, 5}}, {{15, 5}, {10, 0}, {20, 5}}},
        {"no anchor", {{0, 0}, {1, 1}}, {1, 1}, {{3, 3}, {4, 4}}, {{3, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CPoint> now = c.now;
        RedistributeAroundAnchors(c.old, c.flags, now);
        EXPECT_EQ(now, c.expected);
    }
}

// A count far beyond the bytes left is refused before anything is made.
TEST(OldEntitiesTest, CountBombsAreRefused) {
    for (int subKind : {1, 2, 5, 6}) {
        SCOPED_TRACE(subKind);
        COldFile f = ThreeSizeFile(164, 1);
        COldBytes body;
        body.I32(1).U16(0).I32(0).I32(1).I32(0x7FFFFFFF).I32(0).I32(0).I32(0);
        f.elements = {Rec(4, subKind, body.bytes)};
        COldRead r = ReadOld(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), "This old design file is damaged or incomplete and cannot be read.");
    }
}

// A base size outside the sizes (callers other than the reader may set one):
// nothing is worked out for it and nothing crashes.
TEST(OldEntitiesTest, BaseOutsideTheSizes) {
    CShapes s;
    ASSERT_NE(s.open.curve, nullptr);
    COldStyle& style = s.open.Style();
    style.SetBaseSizeIndex(5);
    for (POSITION pos = style.GetFirstElementPosition(); pos;) style.GetNextElement(pos)->MarkDirty(-1);
    CPointList poly;
    EXPECT_EQ(s.open.curve->BuildPolyline(5, poly), 0);
    // A graded size follows the base, which has no positions.
    EXPECT_EQ(s.open.curve->BuildPolyline(1, poly), 0);
    CPoint p;
    EXPECT_EQ(s.OpenPoint(0)->GetPosition(5, p), 0);
    const CRect r = style.GetBounds(1);
    EXPECT_FALSE(r.IsRectEmpty()) << r.left << " " << r.top << " " << r.right << " " << r.bottom << " "
                                  << style.GetElementCount();
    s.open.curve->GetBounds(5);
}

// ---- Helpers.

TEST(OldEntitiesTest, PaletteRoundingAndSegments) {
    struct Colour {
        int index;
        COLORREF rgb;
    } colours[] = {{16, RGB(31, 0, 0)},    {71, RGB(255, 255, 255)}, {72, RGB(96, 96, 128)},
                   {76, RGB(96, 96, 0)},   {247, RGB(0, 96, 96)},    {300, RGB(0, 0, 0)},
                   {-1, RGB(0, 0, 0)},     {9, GetOldPaletteColor(249)}};
    for (const Colour& c : colours) EXPECT_EQ(GetOldPaletteColor(c.index), c.rgb) << c.index;
    EXPECT_EQ(FindOldPaletteIndex(GetOldPaletteColor(249)), 9);
    EXPECT_EQ(FindOldPaletteIndex(RGB(1, 2, 3)), 0);
    EXPECT_EQ(OldRoundHalfAway(2.5), 3);
    EXPECT_EQ(OldRoundHalfAway(-2.5), -3);
    EXPECT_EQ(OldRoundHalfAway(-0.4), 0);

    struct Segments {
        CPoint p1, p2, p3, p4;
        int code;
        CPoint at;
    } segments[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {5, 0}},    {{0, 0}, {10, 0}, {20, -5}, {20, 5}, 2, {20, 0}},
        {{0, 0}, {10, 0}, {0, 0}, {3, 4}, 1, {0, 0}},     {{0, 0}, {10, 0}, {5, 0}, {15, 0}, 3, {10, 0}},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {0, 0}},    {{0, 0}, {10, 0}, {10, 0}, {0, 0}, 4, {0, 0}},
        {{0, 0}, {10, 0}, {4, 0}, {4, 0}, 1, {4, 0}},     {{0, 0}, {10, 0}, {14, 0}, {14, 0}, 2, {14, 0}},
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}, 1, {3, 3}},
    };
    for (const Segments& s : segments) {
        int x = -9, y = -9;
        EXPECT_EQ(OldIntersectSegments(s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y, s.p4.x, s.p4.y, &x, &y), s.code);
        EXPECT_EQ(CPoint(x, y), s.at);
    }
    double a = 0, b = 0, c = 0;
    EXPECT_EQ(OldParallelLine(0, 0, 1000, 0, 100, &a, &b, &c), 1);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, -1000.0);
    EXPECT_EQ(c, 100000.0);
    EXPECT_EQ(OldParallelLine(0, 0, 99, 0, 100, &a, &b, &c), 0);
    const CPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_DOUBLE_EQ(OldPolygonArea(square, 5), 100.0);
    EXPECT_DOUBLE_EQ(OldPolygonArea(square, 3), 0.0);
    int fx = 0, fy = 0;
    EXPECT_DOUBLE_EQ(OldDistanceToLine(5, 7, 0, 0, 10, 0, &fx, &fy), 7.0);
    EXPECT_EQ(CPoint(fx, fy), CPoint(5, 0));
    int rx = 0, ry = 0;
    OldRotatePoint(10, 0, 0, 0, 1.0, 0.0, &rx, &ry);
    EXPECT_EQ(CPoint(rx, ry), CPoint(0, 10));
}

TEST(OldEntitiesTest, LengthTexts) {
    const int inch = 2540;  // model units at 100 a millimetre
    struct Row {
        int unit, precision;
        int length;
        const char* text;
    } rows[] = {
        {0, 4, inch * 13 / 4, "3\"1/4"}, {0, 8, -inch / 8, "-1/8"},      {0, 16, inch * 2999 / 1000, "3"},
        {0, 16, -inch * 999 / 1000, "-1"}, {0, 4, 0, "0"},                {1, 100, inch * 3 / 2, "1.5"},
        {2, 10, 12340, "12.3"},          {3, 1000, 12340, "123.4"},        {4, 100, 100000, "30"},
        {3, 7, 100, ""},                 {0, 0, inch, ""},
    };
    for (const Row& row : rows) {
        std::string text = "x";
        OldLengthToText(row.unit, row.precision, row.length, text);
        EXPECT_EQ(text, row.text) << row.unit << "/" << row.precision << " " << row.length;
    }
    std::string name = "keep";
    OldLengthUnitName(0, name);
    EXPECT_EQ(name, "in.");
    OldLengthUnitName(9, name);
    EXPECT_EQ(name, "in.");
}

// ---- What the conversion reads, field by field, from a two-size file (base
// size 0, mode 2): kinds, flags, colours, ends, types, widths, control points,
// natural ends, polylines and positions in both sizes, the extent at the base.
TEST(OldEntitiesTest, ConversionContractOfATwoSizeFile) {
    COldFile f = ThreeSizeFile(164, 2);
    f.sizes = {{"M", 1}, {"L", 2}};
    f.base = 0;
    for (COldMeasureRecord& m : f.measures) m.values.resize(2);
    COldDraftedPointBody p0, p1, p2;
    p0.color = 3;
    p1.x = 1000;
    p1.parametric = 0;
    p1.stored = {{0, 1000}, {0, 1100}};  // y then x
    p2.x = 500;
    p2.y = 300;
    p2.color = 5;
    COldLineBody line;  // 0-1, type 2, width 3, colour 9
    COldCurveBody poly;
    poly.indices = {0, 2, 1};
    poly.first = 0;
    poly.last = 1;
    poly.pen = 3;
    poly.width = 4;
    COldCurveBody polygon = poly;
    polygon.indices = {0, 1, 2};
    polygon.color = 30;
    f.elements = {Rec(1, 1, p0.Write(164, 2)), Rec(1, 1, p1.Write(164, 2)), Rec(1, 20, p2.Write(164, 2)),
                  Rec(2, 0, line.Write(164)), Rec(4, 5, poly.Write(164, 0)), Rec(4, 6, polygon.Write(164, 0))};
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldStyle& s = *r.style;
    ASSERT_EQ(s.GetElementCount(), 6);
    struct Kind {
        int kind, subKind, visible, color;
    } kinds[] = {{1, 1, 1, 3}, {1, 1, 1, 7}, {1, 20, 1, 5}, {2, 0, 1, 9}, {4, 5, 1, 20}, {4, 6, 1, 30}};
    for (int i = 0; i < 6; ++i) {
        const COldElement* e = s.GetElementAt(i);
        EXPECT_EQ(e->GetKind(), kinds[i].kind) << i;
        EXPECT_EQ(e->GetSubKind(), kinds[i].subKind) << i;
        EXPECT_EQ(e->IsVisible(), kinds[i].visible) << i;
        EXPECT_EQ(e->GetColor(), kinds[i].color) << i;
    }
    struct Position {
        int point, size;
        CPoint at;
    } positions[] = {{0, 0, {0, 0}}, {0, 1, {0, 0}}, {1, 0, {1000, 0}}, {1, 1, {1100, 0}},
                     {2, 0, {500, 300}}, {2, 1, {500, 300}}};
    for (const Position& p : positions) EXPECT_EQ(At(s, p.point, p.size), p.at) << p.point << "/" << p.size;

    const COldLine* l = OldLineAt(&s, 3);
    COldPoint* a = nullptr;
    COldPoint* b = nullptr;
    l->GetEndPoints(a, b);
    EXPECT_EQ(a, OldPointAt(&s, 0));
    EXPECT_EQ(b, OldPointAt(&s, 1));
    EXPECT_EQ(l->GetLineType(), 2);
    EXPECT_EQ(l->GetLineWidth(), 3);

    // The converter builds every curve in every size first: the polyline's
    // relative point follows its anchors; the polygon's anchors are
    // neighbours, which move nothing.
    struct Curve {
        int index;
        std::vector<int> control;
        std::vector<CPoint> size0, size1;
    } curves[] = {{4, {0, 2, 1}, {{0, 0}, {500, 300}, {1000, 0}}, {{0, 0}, {550, 330}, {1100, 0}}},
                  {5, {0, 1, 2}, {{0, 0}, {1000, 0}, {500, 300}}, {{0, 0}, {1100, 0}, {500, 300}}}};
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.index);
        const COldCurve* curve = OldCurveAt(&s, c.index);
        EXPECT_EQ(curve->GetLineType(), 3);
        EXPECT_EQ(curve->GetLineWidth(), 4);
        COldElementList control;
        curve->GetControlPoints(control);
        std::vector<COldElement*> expected;
        for (int i : c.control) expected.push_back(s.GetElementAt(i));
        EXPECT_EQ(ListToVector(control), expected);
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        curve->GetNaturalEnds(first, last);
        EXPECT_EQ(first, expected.front());
        EXPECT_EQ(last, expected.back());
        CPointList poly;
        EXPECT_EQ(curve->BuildPolyline(0, poly), 1);
        EXPECT_EQ(Points(poly), c.size0);
        EXPECT_EQ(curve->BuildPolyline(1, poly), 1);
        EXPECT_EQ(Points(poly), c.size1);
    }
    EXPECT_EQ(s.GetBounds(0), CRect(-1, -1, 1002, 302));
}

// The old formula on the shared engine: rows by index in the container, the
// unset constant, the value per size, freezing at the base size.
TEST(OldEntitiesTest, OldFormulaOverTheContainersRows) {
    auto s = ThreeSizeStyle();
    COldBytes b;
    // Two terms: +Bust / 2 and -Waist * 1 (mode 0: divide); a term of no row.
    b.I32(3).I32(1).I32(0).I32(-1).I32(1).F64(1.0).F64(2.0);
    b.I32(0).I32(1).I32(-1).I32(0).F64(1.0).F64(1.0);
    b.I32(1).I32(9).I32(-1).I32(1).F64(1.0).F64(1.0);
    b.I32(0x31323334).F64(1.0).F64(1.0).I32(10);
    CMemFile file(b.bytes.data(), b.bytes.size());
    CArchive ar(&file, CArchive::load);
    COldFormula formula(s.get());
    ASSERT_EQ(formula.Load(ar), 1);
    EXPECT_EQ(formula.GetConstant(), 0);
    EXPECT_EQ(formula.Terms().size(), 3u);
    EXPECT_EQ(formula.UsesMeasure(s->GetMeasureAt(0)), 1);
    for (int size = 0; size < 3; ++size) {
        const int bust = 880 + 40 * size, waist = 700 + 40 * size;
        EXPECT_EQ(formula.Evaluate(size), bust / 2 - waist + 10) << size;
    }
    formula.Freeze();
    EXPECT_EQ(formula.Terms().size(), 0u);
    EXPECT_EQ(formula.Evaluate(0), 920 / 2 - 740 + 10);
    // A term count beyond the bytes left is refused before anything is made.
    COldBytes bomb;
    bomb.I32(0x7FFFFFFF).I32(0);
    CMemFile bombFile(bomb.bytes.data(), bomb.bytes.size());
    CArchive bombAr(&bombFile, CArchive::load);
    EXPECT_THROW(formula.Load(bombAr), CException);
}

// The formula's value rules, one case a row: ratios without a denominator,
// a divide by a zero ratio, factors and divisors of 0 skipped, rounding of
// halves away from zero, a term of no row; then texts, parts, freezing and
// the stored form appending to what the formula holds.
TEST(OldEntitiesTest, OldFormulaValuesTextsAndParts) {
    auto s = ThreeSizeStyle();
    s->SetScale(1);  // lengths read as whole millimetres
    COldMeasure* bust = s->GetMeasureAt(0);
    const auto term = [&](int add, COldMeasure* m, int multiply, double num, double den) {
        COldFormulaTerm t;
        t.SetMeasureTerm(add, m, multiply, num, den);
        return t;
    };
    struct Case {
        const char* name;
        COldTermList terms;
        int constant;
        double divisor, factor;
        int offset;
        int base;  // the value at the base size (bust 920)
        const char* text;
    } cases[] = {
        {"new", {}, 0, 1.0, 1.0, 0, 0, ""},
        {"zero denominator: the numerator alone", {term(1, bust, 1, 2.0, 0.0)}, 0, 1.0, 1.0, 0, 1840, "Bust*2=1840"},
        {"divide by a zero ratio: unchanged", {term(1, bust, 0, 0.0, 1.0)}, 0, 1.0, 1.0, 0, 920, "Bust=920"},
        {"factor 0 skipped", {}, 10, 1.0, 0.0, 0, 10, "10=10"},
        {"divisor 0 skipped", {term(1, bust, 1, 1.0, 1.0)}, 0, 0.0, 1.0, 0, 920, "Bust=920"},
        {"2.5 rounds to 3", {}, 5, 2.0, 1.0, 0, 3, "5/2=3"},
        {"-2.5 rounds to -3", {}, -5, 2.0, 1.0, 0, -3, "-5/2=-3"},
        {"a term of no row", {term(1, nullptr, 1, 3.0, 1.0)}, 0, 1.0, 1.0, 0, 0, "=0"},
        {"one term times 2: no brackets", {term(1, bust, 1, 1.0, 1.0)}, 0, 1.0, 2.0, 0, 1840, "Bust*2=1840"},
        {"two terms and a divisor: brackets",
         {term(1, bust, 1, 1.0, 2.0), term(0, bust, 0, 4.0, 1.0)},
         0,
         2.0,
         1.0,
         7,
         RoundClamp((460.0 - 230.0) / 2.0 + 7.0),
         "(Bust/2-Bust/4)/2+7=122"},
        {"a term and a constant: brackets", {term(1, bust, 1, 1.0, 1.0)}, 80, 1.0, 0.5, 0, 500, "(Bust+80)*0.5=500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COldFormula f(s.get());
        f.SetAll(s.get(), c.terms, c.constant, c.divisor, c.factor, c.offset);
        EXPECT_EQ(f.Evaluate(1), c.base);
        EXPECT_EQ(f.GetText(kUnitMm, 1), c.text);
        f.Reset(s.get());
        for (int size = 0; size < 3; ++size) EXPECT_EQ(f.Evaluate(size), 0);
    }
    // A negative numerator or denominator turns positive and flips the sign.
    const COldFormulaTerm flipped = term(1, bust, 1, -2.0, 1.0);
    EXPECT_EQ(flipped.m_bAdd, 0);
    EXPECT_EQ(flipped.m_dNumerator, 2.0);
    const COldFormulaTerm twice = term(1, bust, 1, -2.0, -3.0);
    EXPECT_EQ(twice.m_bAdd, 1);
    EXPECT_EQ(twice.m_dDenominator, 3.0);
    COldFormulaTerm byDimension;
    byDimension.SetDimensionTerm(0, nullptr, 1, 1.0, -4.0);
    EXPECT_EQ(byDimension.m_bAdd, 1);
    EXPECT_EQ(byDimension.m_pMeasure, nullptr);
    // The term text of no row holds at most its sign.
    EXPECT_EQ(term(1, nullptr, 1, 3.0, 2.0).GetText(1), "+");
    EXPECT_EQ(term(0, nullptr, 1, 3.0, 2.0).GetText(0), "-");
    // Parts: the denominator only when it says something.
    struct Parts {
        COldFormulaTerm t;
        const char* name;
        const char* value;
    } parts[] = {{term(1, bust, 1, 1.5, 2.0), "Bust", "1.5/2"},
                 {term(1, bust, 0, 3.0, 1.0), "Bust", "3"},
                 {term(1, nullptr, 1, 2.0, 0.0), "", "2"}};
    for (const Parts& p : parts) {
        int add = -1, multiply = -1;
        std::string name, value;
        p.t.GetParts(add, name, multiply, value);
        EXPECT_EQ(name, p.name);
        EXPECT_EQ(value, p.value);
        EXPECT_EQ(add, p.t.m_bAdd);
        EXPECT_EQ(multiply, p.t.m_bMultiply);
    }
    // Freezing a value of 1234 keeps it as the offset alone.
    COldFormula frozen(s.get());
    frozen.SetAll(s.get(), {term(1, bust, 1, 1.0, 1.0)}, 314, 1.0, 1.0, 0);
    ASSERT_EQ(frozen.Evaluate(1), 1234);
    frozen.Freeze();
    EXPECT_EQ(frozen.GetOffset(), 1234);
    EXPECT_EQ(frozen.GetConstant(), 0);
    EXPECT_EQ(frozen.GetFactor(), 1.0);
    EXPECT_EQ(frozen.GetDivisor(), 1.0);
    EXPECT_TRUE(frozen.Terms().empty());
    EXPECT_EQ(frozen.UsesMeasure(bust), 0);
    EXPECT_EQ(frozen.Evaluate(0), 1234);
    // The stored form appends its terms: a caller that does not reset keeps
    // what the formula held; the numbers are the record's.
    COldBytes b;
    b.I32(1).I32(1).I32(-1).I32(-1).I32(1).F64(1.0).F64(1.0);
    b.I32(0x31323334).F64(1.0).F64(1.0).I32(3);
    CMemFile file(b.bytes.data(), b.bytes.size());
    CArchive ar(&file, CArchive::load);
    ASSERT_EQ(frozen.Load(ar), 1);
    EXPECT_EQ(frozen.Terms().size(), 1u);
    EXPECT_EQ(frozen.GetConstant(), 0);
    EXPECT_EQ(frozen.Evaluate(1), 3);
}

// ---- The fuzz target's seeds: one file per version branch of the element
// records, 1 to 12 sizes, modes 1 and 2, every kind read here and a few
// damaged references. VL_WRITE_OLD_SEEDS=1 writes them again.

COldFile EntitySeed(int version, int mode, int sizes) {
    COldFile f = ThreeSizeFile(version, mode);
    f.sizes.clear();
    for (int i = 0; i < sizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = sizes / 2;
    for (COldMeasureRecord& m : f.measures) m.values.assign(static_cast<std::size_t>(sizes), 900);
    const auto point = [&](int sub, int x, int y) {
        COldDraftedPointBody b;
        b.x = x;
        b.y = y;
        b.parametric = sub == 1 && mode == 2 ? 0 : 1;
        for (int i = 0; i < sizes; ++i) b.stored.push_back({x + 10 * i, y - 5 * i});
        return Rec(1, sub, b.Write(version, mode));
    };
    const int spline = version < 109;
    const auto curve = [&](int sub, std::vector<int> indices, int first, int last) {
        COldCurveBody b;
        b.indices = std::move(indices);
        b.first = first;
        b.last = last;
        return Rec(4, sub, b.Write(version, spline || sub <= 2));
    };
    COldLineBody line;
    COldLineBody toCurve;
    toCurve.end2 = toCurve.trim2 = 6;
    f.elements = {point(1, 0, 0), point(1, 1000, 0), point(20, 500, 200), point(1, 1000, 1000),
                  Rec(1, 23, OldLinkedPointBody(version, 1, 0, 1, 5)), Rec(2, 0, line.Write(version)),
                  curve(5, {0, 2, 1, 3}, 0, 3), curve(6, {0, 1, 3}, 0, 0), curve(1, {0, 2, 3}, 0, 3),
                  curve(2, {0, 1, 3, 2}, 0, 0), Rec(1, 38, OldVertexPointBody(version, 1, 1000, 1000, 6)),
                  Rec(2, 0, toCurve.Write(version)), Rec(1, 24, OldLinkedPointBody(version, 1, 12, 12, 0))};
    return f;
}

// A bodice front to look at (old-render): neck, armhole and waist splines,
// shoulder, side and centre lines, a dart, a dashed grain line and a closed
// pocket, in five sizes graded by stored positions (base 2, mode 2).
COldFile BodiceFile() {
    COldFile f = ThreeSizeFile(164, 2);
    f.sizes = {{"XS", 1}, {"S", 2}, {"M", 3}, {"L", 4}, {"XL", 5}};
    f.base = 2;
    for (COldMeasureRecord& m : f.measures) m.values.assign(5, 900);
    const auto free = [&](int x, int y, int color = 13) {
        COldDraftedPointBody b;
        b.x = x;
        b.y = y;
        b.color = color;
        b.parametric = 0;
        for (int i = 0; i < 5; ++i) {
            const double k = (i - 2) * 0.04;
            b.stored.push_back({static_cast<int>(y * (1 + 0.75 * k)), static_cast<int>(x * (1 + k))});
        }
        f.elements.push_back(Rec(1, 1, b.Write(164, 2)));
        return static_cast<int>(f.elements.size()) - 1;
    };
    const auto relative = [&](int x, int y) {
        COldDraftedPointBody b;
        b.x = x;
        b.y = y;
        b.color = 13;
        f.elements.push_back(Rec(1, 20, b.Write(164, 2)));
        return static_cast<int>(f.elements.size()) - 1;
    };
    const auto line = [&](int a, int b, int color = 0, int type = 0) {
        COldLineBody l;
        l.end1 = l.trim1 = a;
        l.end2 = l.trim2 = b;
        l.color = color;
        l.type = type;
        l.width = 1;
        f.elements.push_back(Rec(2, 0, l.Write(164)));
    };
    const auto curve = [&](int sub, std::vector<int> points, int color = 0) {
        COldCurveBody c;
        c.indices = std::move(points);
        c.first = c.indices.front();
        c.last = sub == 2 ? c.indices.front() : c.indices.back();
        c.color = color;
        c.pen = 0;
        c.width = 1;
        f.elements.push_back(Rec(4, sub, c.Write(164, sub <= 2)));
    };
    const int neck = free(0, 8000), side = free(7000, 0), shoulder = free(12500, 4000);
    const int underarm = free(23000, 21000), waistSide = free(22000, 42000), waistFront = free(0, 44000);
    curve(1, {neck, relative(4500, 6800), side});
    line(side, shoulder);
    curve(1, {shoulder, relative(14500, 12500), relative(17500, 18500), underarm});
    line(underarm, waistSide);
    curve(1, {waistSide, relative(11000, 44600), waistFront});
    line(waistFront, neck);
    const int d1 = free(8500, 44300, 1), d2 = free(10000, 30000, 1), d3 = free(11500, 44400, 1);
    curve(5, {d1, d2, d3}, 1);
    // The stored seed has the lower end's record first: made one at a time, so
    // the bytes do not hang on the order a compiler evaluates arguments in.
    const int pocketBottom = free(5000, 38000, 4);
    const int pocketTop = free(5000, 15000, 4);
    line(pocketTop, pocketBottom, 4, 1);
    curve(2, {free(15000, 30000, 2), free(18000, 32000, 2), free(15000, 34000, 2), free(12000, 32000, 2)}, 2);
    return f;
}

TEST(OldEntitiesTest, FuzzSeedsAreTheWritersFiles) {
    struct Seed {
        const char* name;
        int version, mode, sizes;
    } seeds[] = {{"entities-104", 104, 1, 1},    {"entities-109-mode2", 109, 2, 3}, {"entities-110-mode2", 110, 2, 3},
                 {"entities-114", 114, 1, 5},    {"entities-150-mode2", 150, 2, 12}, {"entities-164", 164, 1, 2},
                 {"entities-164-mode2", 164, 2, 12}, {"entities-circles-164", 164, 1, 3},
                 {"entities-bodice-164", 164, 2, 5}};
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        COldFile f = std::string(seed.name) == "entities-bodice-164" ? BodiceFile()
                                                                      : EntitySeed(seed.version, seed.mode, seed.sizes);
        // One adds a point where two circles about its first points cross.
        if (std::string(seed.name) == "entities-circles-164")
            f.elements.push_back(Rec(1, 10, OldCircleCirclePointBody(164, 1, 0, OldConstant(5000), 1, OldConstant(5000), 1)));
        const std::vector<BYTE> bytes = f.Write();
        COldRead r = ReadOldBytes(bytes);
        EXPECT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(StoredOldSeed(seed.name, bytes), bytes);
    }
}

}  // namespace
