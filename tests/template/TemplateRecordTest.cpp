// Every point and round-curve record a template file holds, read by the reader and written
// back: Store gives the very bytes Load read, and a copy made for another
// style (CopyFrom, then LinkReferences there) writes them too and stands
// where the original stands in every size.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/curves/TplCurve.h"
#include "template/points/TplPoint.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TemplateRecordTest = TemplateTest;

// Runs Store into memory and hands back the raw bytes; the status Store returns goes to `result`
// when the caller passes one.
std::vector<BYTE> Stored(const CTplElement& e, int* result = nullptr) {
    CMemFile file;
    {
        // The inner block ends the archive before Detach takes the buffer, because a CArchive can
        // hold written bytes back until it is closed or destroyed.
        CArchive out(&file, CArchive::store);
        const int r = e.Store(out);
        if (result) *result = r;
    }
    return file.Detach();
}

// Builds a formula from its plain numbers only; its terms stay as CTksFormula makes them.
CTksFormula Formula(int constant, double divisor = 1.0, double factor = 1.0, int offset = 0) {
    CTksFormula f;
    f.constant = constant;
    f.divisor = divisor;
    f.factor = factor;
    f.offset = offset;
    return f;
}

// One record of the file: what it is, its element index and its bytes.
struct CRecord {
    std::string name;
    // Position as counted by the writer, later passed to GetElementAt. It holds only while the
    // purge after loading removes nothing, so an element added here must be visible or used by a
    // visible one.
    int index;
    std::vector<BYTE> bytes;
};

// A version-123 file in mode 2 (points may keep per-size positions) with an
// element of every kind its records are checked for.
struct CEveryRecord {
    CTksFile file;
    std::vector<CRecord> records;

    // The record `write` adds, named and kept with its bytes.
    int Add(const std::string& name, const std::function<int()>& write) {
        // The record is whatever `write` appends to the element bytes: if they grow from 100 to
        // 130, it is the last 30. So `write` must add exactly one element. It runs at once, which
        // makes its by-reference captures harmless.
        const std::size_t from = file.elements.bytes.size();
        const int index = write();
        records.push_back({name, index, {file.elements.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                         file.elements.bytes.end()}});
        return index;
    }

    CEveryRecord() {
        CTksFile& f = file;
        f.mode = 2;
        const int p0 = Add("free point", [&] { return f.FreePoint(0, 0); });
        // The third argument hides this point. The visible line p0-p1 below keeps it from the
        // purge; without such a user, the indices after it would shift. Its middle position
        // repeats the drafted (1000, 0), the other two differ.
        const int p1 = Add("free point with per-size positions",
                           [&] { return f.FreePoint(1000, 0, 0, 9, {{900, -10}, {1000, 0}, {1150, 20}}); });
        // Elements written without Add take an index but get no record. These two points, the
        // three lines and the spline serve as operands for the records below.
        const int p2 = f.FreePoint(1000, 1000);
        const int p3 = f.FreePoint(0, 1000);
        const int l01 = f.Line(p0, p1);
        const int l02 = f.Line(p0, p2);
        const int l13 = f.Line(p1, p3);
        const int spline = f.Spline({p0, p3, p2});
        // p1 and p3 both lie 1000 from p0 as drafted, but the per-size positions of p1 change its
        // distance, to about 900 in the first size and 1150 in the last.
        const int arc = Add("arc about a centre", [&] { return f.RoundCurve(7, {p0, p1, p3}, 1); });
        const int circle = Add("circle about a centre", [&] { return f.RoundCurve(8, {p2, p1}, 1, 1, -2, -2, 3); });
        Add("trimmed arc the other way", [&] { return f.RoundCurve(7, {p0, p3, p1}, 0, 1, p2, p1, 2); });
        Add("trimmed circle", [&] { return f.RoundCurve(8, {p0, p2}, 1, 1, p2, p3); });
        Add("arc through three points", [&] { return f.RoundCurve(3, {p1, p2, p3}); });
        Add("trimmed arc through three points", [&] { return f.RoundCurve(3, {p3, p2, p1}, 1, 1, p2, p1, 4); });
        Add("circle through three points", [&] { return f.RoundCurve(4, {p0, p1, p2}); });
        Add("trimmed circle through three points", [&] { return f.RoundCurve(4, {p1, p2, p3}, 1, 1, p2, p3); });
        Add("relative point", [&] { return f.RelativePoint(400, 600, 2, p0, p2, 1, {{390, 580}, {400, 600}, {420, 630}}); });
        // The first formula has a different value in each field, none of them a default, so a
        // Store that exchanged two of them would change the bytes.
        Add("offset point", [&] { return f.OffsetPoint(p0, Formula(100, 2.0, 1.5, 3), Formula(-200)); });
        // As drafted, the lines (0, 0)-(1000, 1000) and (1000, 0)-(0, 1000) cross at (500, 500).
        Add("line-line", [&] { return f.LineLinePoint(l02, l13); });
        Add("circle-circle", [&] { return f.CircleCircle(p0, Formula(800), p1, Formula(750, 1.0, 1.0, 5), 1); });
        Add("line-curve", [&] { return f.IndexPoint(11, {l02, spline, 2}); });
        Add("curve-curve", [&] { return f.IndexPoint(12, {spline, circle, 1}); });
        Add("mirror about a line", [&] { return f.IndexPoint(13, {p2, p0, p1}); });
        Add("mirror through a point", [&] { return f.IndexPoint(14, {p2, p0}); });
        // The fractions in 30.5 and -12.25 would be lost if the angle were cut to whole degrees on
        // the way.
        Add("polar 15", [&] { return f.Polar(15, p0, Formula(300), 30.5); });
        Add("polar 16", [&] { return f.Polar(16, p1, Formula(310, 2.0), -12.25); });
        Add("polar 17", [&] { return f.Polar(17, p2, Formula(320), 90.0); });
        Add("polar by a direction", [&] { return f.PolarDir(p0, Formula(300), p1, p2, 45.0); });
        Add("foot", [&] { return f.IndexPoint(19, {p2, p0, p1}); });
        Add("line-circle", [&] { return f.LineCircle(p0, l13, Formula(700), 2); });
        Add("corner", [&] { return f.IndexPoint(22, {p0, 1, p2, 0}); });
        Add("ratio in parts", [&] { return f.RatioPoint(3, p0, p2, 4, 1, 0.0, 1); });
        Add("ratio of a line", [&] { return f.RatioPoint(4, l01, p1, 0, 0, 0.3, 0); });
        Add("ratio of a curve", [&] { return f.CurveRatio(5, {spline, p0}, 1, 3, 1, 0.0, 1); });
        Add("ratio between two points of a curve", [&] { return f.CurveRatio(35, {spline, p0, p2}, 0, 0, 0, 0.25, 0); });
        Add("distance", [&] { return f.DistancePoint(6, p0, p2, Formula(400)); });
        Add("distance along a line", [&] { return f.DistancePoint(7, l01, p1, Formula(250, 1.0, 2.0)); });
        Add("distance along a curve", [&] { return f.CurveDistance(8, {spline, p0}, 1, Formula(300)); });
        Add("distance along a curve toward a point", [&] { return f.CurveDistance(36, {spline, p2, p0}, 0, Formula(350)); });
        Add("tangent of two circles", [&] { return f.TangentPoint(arc, circle, 1, 0); });
        Add("tangent of two circles, other sides", [&] { return f.TangentPoint(circle, arc, 0, 1); });
    }
};

TEST_F(TemplateRecordTest, EveryRecordIsStoredAsItWasReadAndCopiedIntoAnotherStyle) {
    const CEveryRecord every;
    const std::vector<BYTE> bytes = every.file.Bytes();
    auto style = ReadTks(bytes);
    // A second reading of the same bytes gives an independent style in which each index means the
    // same element, so a copy linked there can be expected to write identical references.
    auto other = ReadTks(bytes);
    ASSERT_TRUE(style && other);
    for (const CRecord& r : every.records) {
        SCOPED_TRACE(r.name);
        CTplElement* e = style->GetElementAt(r.index);
        ASSERT_NE(e, nullptr);
        int result = 0;
        EXPECT_EQ(Stored(*e, &result), r.bytes);
        EXPECT_EQ(result, 1);

        // The copy in the other style refers to that style's elements.
        const auto* asPoint = dynamic_cast<const CTplPoint*>(e);
        const auto* asCurve = dynamic_cast<const CTplCurve*>(e);
        // MakeElement needs the subkind as well as the kind, and only points and curves are asked
        // for one. Each record above is one or the other, so the 0 is a mere fallback.
        const int subKind = asPoint ? asPoint->GetSubKind() : asCurve ? asCurve->GetSubKind() : 0;
        std::unique_ptr<CTplElement> copy(other->MakeElement(e->GetKind(), subKind));
        ASSERT_NE(copy, nullptr);
        copy->CopyFrom(e);
        copy->LinkReferences();
        EXPECT_EQ(Stored(*copy), r.bytes);
        std::vector<CTplElement*> references;
        copy->GetReferences(references);
        // Comparing bytes could miss a copy still tied to the first style, as both styles number
        // their elements alike; the owner of each reference settles it. A free point, having no
        // references, passes trivially.
        for (CTplElement* ref : references) EXPECT_EQ(ref->GetStyle(), other.get());
        if (auto* point = dynamic_cast<CTplPoint*>(e)) {
            auto* copied = static_cast<CTplPoint*>(copy.get());
            for (int s = 0; s < style->GetSizeCount(); ++s) {
                SCOPED_TRACE(s);
                CPoint at, copiedAt;
                const int ok = point->GetPosition(s, at);
                // The result is compared with the original's and not required to be 1: a point
                // without a position in some size must have a copy that fails there too.
                EXPECT_EQ(copied->GetPosition(s, copiedAt), ok);
                EXPECT_EQ(copiedAt, at);
            }
        }
        if (auto* curve = dynamic_cast<CTplCurve*>(e)) {
            auto* copied = static_cast<CTplCurve*>(copy.get());
            for (int s = 0; s < style->GetSizeCount(); ++s) {
                SCOPED_TRACE(s);
                CPointList drawn, copiedDrawn;
                curve->GetPolyline(s, drawn);
                copied->GetPolyline(s, copiedDrawn);
                // Two empty polylines would compare equal, so the curve must first draw something
                // in each size.
                EXPECT_FALSE(drawn.IsEmpty());
                EXPECT_EQ(Points(copiedDrawn), Points(drawn));
            }
        }
    }
}

// An element kind without a record of its own writes nothing and says so.
TEST_F(TemplateRecordTest, AnElementWithoutARecordReportsThatItStoredNothing) {
    // Overrides nothing, so the Store that runs is the one CTplElement itself provides.
    struct CBare : CTplElement {
        using CTplElement::CTplElement;
    };
    auto style = ThreeSizes();
    const CBare bare(CTplElement::kPoint, style.get(), 5);
    // Starts at 1 so that the 0 expected below can only come from Store.
    int result = 1;
    EXPECT_TRUE(Stored(bare, &result).empty());
    EXPECT_EQ(result, 0);
}

}  // namespace
