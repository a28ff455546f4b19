// The conversion of darts into elements the AAMA/ASTM file knows: internal
// lines, drill holes and border notches on points graded with the dart.
#include "exchange/ASTMFixtures.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Builds a piece on a square border in three sizes, adds one dart or pleat at a time, runs a
// converter of CASTMExporter and checks what appeared behind the primitives already there. Most
// tests take the primitive count just before the conversion, and a collector such as AddedAfter
// skips that many, so the indexes in the expectations are the order of appending. Points are
// compared by pointer where the new element must share a point of the dart or pleat, and by
// position per size where the exporter makes a point. Lengths are in hundredths of a millimetre,
// with y growing from the top edge into the piece.
CGDPPoint* FixedPoint(CGPattern* piece, CPoint at) { return PointInSizes(piece, {at, at, at}); }

// What a conversion added to the piece, in the order it was appended.
struct CConverted {
    // An index counts within one kind; how lines, holes and notches were interleaved is not kept.
    std::vector<CGAssistantCurve*> lines;
    std::vector<CGDrillHole*> holes;
    std::vector<CGNotchBase*> notches;
};

// Relies on new primitives standing at the end of the piece's list: the first `before` entries are
// skipped by position, whatever they are. A dart or pleat added after the count was taken must be
// counted by the caller as well.
CConverted AddedAfter(CGPattern* piece, int before) {
    CConverted out;
    int index = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos; ++index) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (index < before) continue;
        // The lambda counts the sizes that hold p, so with three sizes the result must be 3. A
        // failure is reported and the element is still sorted in below, which keeps the later
        // count checks meaningful.
        EXPECT_EQ(piece->GetSizeListCount(), [&] {
            int n = 0;
            for (int s = 0; s < piece->GetSizeListCount(); ++s) n += piece->IsInSize(s, p) ? 1 : 0;
            return n;
        }()) << "every new element belongs to every size";
        // The kinds are compared for equality, so a primitive of another kind, a seam-line notch
        // for one, lands in no list. The seam-line test has a collector of its own for that
        // reason.
        if (p->GetKind() == PK_ASSISTANT_CURVE) out.lines.push_back(static_cast<CGAssistantCurve*>(p));
        if (p->GetKind() == PK_DRILL_HOLE) out.holes.push_back(static_cast<CGDrillHole*>(p));
        if (p->GetKind() == PK_NOTCH) out.notches.push_back(static_cast<CGNotchBase*>(p));
    }
    return out;
}

// Returns the line's own point pointers in node order. A test can thus tell a shared point, which
// grades together with the dart, from another point at the same place, and can check the direction
// of the line.
std::vector<CGDPPoint*> LinePoints(const CGAssistantCurve* curve) {
    CGDCtrlPointList nodes;
    curve->GetLine()->GetNodes(&nodes);
    std::vector<CGDPPoint*> out;
    for (const CGDCtrlPoint* n : nodes) out.push_back(n->m_pPoint);
    return out;
}

// The cast holds because these holes are anchored on a control point with a position for each
// size; a hole with another kind of anchor must not be passed in.
CPoint HoleAt(const CGDrillHole* hole, int size) { return static_cast<CGDPPoint*>(hole->GetAnchor())->GetPos(size); }

// Counter-clockwise angle in degrees from direction a to direction b.
double DegreesBetween(CPoint a, CPoint b) {
    double d = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
    // The difference of two atan2 results can be negative; one full turn brings it into 0 to 360.
    // From (0, 1) to (1000, 4000) it is 75.96 - 90 = -14.04, returned as 345.96.
    if (d < 0) d += 2 * M_PI;
    return d * 180.0 / M_PI;
}

// The converters are called directly in most tests, without Convert, so the exporter is given its
// style here. The style belongs to the base class and is destroyed after the exporter that points
// to it.
struct CDartStyle : CSquareStyle {
    CASTMExporter exporter;
    int before = 0;
    CDartStyle() : CSquareStyle({"S", "M", "L"}, 0, false) {
        exporter.SetStyle(style.get());
        // Counted once the base class has built the square, so it covers the square's own border,
        // notches and drill hole but nothing a test adds later.
        before = piece->GetPrimitiveCount();
    }
};

}  // namespace

// A V dart on the top edge: its leg stays a line with grading ends, the mirror
// image runs P2 to the apex, the drill hole follows the apex through the sizes
// and the two notches aim along the legs from the inward bisector.
TEST(ASTMDartConversionTest, VDartOnBorder) {
    for (const bool bentLeg : {false, true}) {
        SCOPED_TRACE(bentLeg ? "leg of three nodes stored from the apex" : "straight leg from P1");
        CDartStyle f;
        CGDPPoint* p1 = FixedPoint(f.piece, {6000, 0});
        CGDPPoint* p2 = FixedPoint(f.piece, {4000, 0});
        CGDPPoint* apex = PointInSizes(f.piece, {{5000, 4000}, {5000, 4100}, {5000, 4200}});
        CGDPLine* leg = nullptr;
        if (bentLeg) {
            // The bend moves 50 outward per size, so its mirror image must move 50 the other way.
            // A mirrored node computed for one size and copied to the others would show up.
            CGDPPoint* bend = PointInSizes(f.piece, {{5500, 2000}, {5550, 2000}, {5600, 2000}});
            leg = AddLine(f.piece, {apex, bend, p1}, NODE_CORNER, 0);
        } else {
            leg = AddLine(f.piece, {p1, apex}, NODE_CORNER, 0);
        }
        auto* dart = f.Add(new CGVDart(f.piece));
        dart->SetParams(CVDartParams{f.border, p1, p2, apex, leg, 1500});
        dart->SetPunch(DRILL_M44, 310);
        dart->SetNotches(LEG_NOTCH_M68, LEG_NOTCH_U, 520, 230);

        f.exporter.ConvertDart(f.piece, dart);
        // The count dates from the fixture's constructor, before the dart was added; the extra 1
        // skips the dart itself.
        const CConverted added = AddedAfter(f.piece, f.before + 1);
        // These are ASSERTs because the code below indexes into the lists; going on with a shorter
        // list would read past its end.
        ASSERT_EQ(2u, added.lines.size());
        ASSERT_EQ(1u, added.holes.size());
        ASSERT_EQ(2u, added.notches.size());

        EXPECT_EQ(leg, added.lines[0]->GetLine()) << "the dart's own line, not a copy";
        CGDCtrlPointList legNodes;
        leg->GetNodes(&legNodes);
        EXPECT_EQ(1, legNodes.GetHead()->m_nGrading);
        EXPECT_EQ(1, legNodes.GetTail()->m_nGrading);

        const std::vector<CGDPPoint*> mirror = LinePoints(added.lines[1]);
        // A mirrored leg of three nodes keeps the stored direction, here from the apex to P2. The
        // two-node leg is expected from P2 to the apex. Both ends are the dart's own points, and
        // only the bend needs a new one.
        if (bentLeg) {
            ASSERT_EQ(3u, mirror.size());
            EXPECT_EQ(apex, mirror[0]);
            EXPECT_EQ(p2, mirror[2]);
            // The axis runs from the middle of P1 and P2, (5000, 0), to the apex, so it is x =
            // 5000 in each size. The bend at 5500 + 50 * s is reflected to 10000 - 5500 - 50 * s =
            // 4500 - 50 * s.
            for (int s = 0; s < 3; ++s) EXPECT_EQ(CPoint(4500 - 50 * s, 2000), mirror[1]->GetPos(s)) << s;
        } else {
            ASSERT_EQ(2u, mirror.size());
            EXPECT_EQ(p2, mirror[0]);
            EXPECT_EQ(apex, mirror[1]);
        }

        // The hole lies 1500 short of the apex on the axis: 4000 - 1500 = 2500 in the first size,
        // then 100 further per size because the apex moves by 100.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(CPoint(5000, 2500 + 100 * s), HoleAt(added.holes[0], s)) << s;
        EXPECT_EQ(DRILL_M44, added.holes[0]->GetAttributes().m_nOperation);
        EXPECT_EQ(310, added.holes[0]->GetAttributes().m_nRadius);

        // The piece lies below the top edge: the bisector points along +y.
        const CPoint aim1 = bentLeg ? CPoint(5500, 2000) : CPoint(5000, 4000);
        // A notch aims at the next node of its leg, which is the bend when there is one, and the
        // first size decides. With the bend of the largest size, (5600, 2000), the angle at P1
        // would be 11.31 degrees instead of 14.04.
        const CPoint aim2 = bentLeg ? CPoint(4500, 2000) : CPoint(5000, 4000);
        const struct {
            CGDPPoint* at;
            CPoint from, aim;
        } expected[] = {{p1, {6000, 0}, aim1}, {p2, {4000, 0}, aim2}};
        for (int i = 0; i < 2; ++i) {
            const CNotchAttributes a = added.notches[i]->GetNotchAttributes();
            EXPECT_EQ(LEG_NOTCH_U, a.type);
            EXPECT_EQ(520, a.depth);
            EXPECT_EQ(230, a.width);
            EXPECT_EQ(-1, a.output) << "a dart's notch command is always -1";
            const CPoint from = expected[i].from, aim = expected[i].aim;
            // At P1 the leg runs (-1000, 4000), which is 14.04 degrees from (0, 1); at P2 it runs
            // (1000, 4000), which gives 345.96. The bent legs have the same slopes, so both
            // variants expect these values. Neither is near 0, so a plain tolerance is enough
            // here.
            EXPECT_NEAR(DegreesBetween({0, 1}, {aim.x - from.x, aim.y - from.y}), a.angle, 0.05) << i;
            CNotchPlacement placement;
            added.notches[i]->GetPlacement(&placement);
            EXPECT_EQ(expected[i].at, placement.pointA) << i;
        }
    }
}

// The inner darts: the lines each makes, and the drill holes at the distances
// from their points, checked in the largest size.
TEST(ASTMDartConversionTest, InnerDartsAndTaperedDarts) {
    // The three darts share one piece and their converted elements pile up in it, so each block
    // takes its own count after adding its dart and needs no extra 1.
    CDartStyle f;
    CGPattern* piece = f.piece;
    // In this size the graded points are furthest from their first positions, so a hole or
    // mirrored point left at the first size's place fails the checks.
    const int s = 2;

    {
        SCOPED_TRACE("inner V dart");
        CGDPPoint* a = FixedPoint(piece, {2000, 5000});
        CGDPPoint* b = PointInSizes(piece, {{3000, 5000}, {3100, 5000}, {3200, 5000}});
        CGDPPoint* apex = PointInSizes(piece, {{2500, 9000}, {2550, 9000}, {2600, 9000}});
        auto* dart = f.Add(new CGInnerVDart(piece));
        dart->SetParams(CInnerVDartParams{a, b, apex, AddLine(piece, {a, apex}, NODE_CORNER, 0), 1000, 300});
        const int before = piece->GetPrimitiveCount();
        f.exporter.ConvertDart(piece, dart);
        const CConverted added = AddedAfter(piece, before);
        EXPECT_EQ(2u, added.lines.size());
        EXPECT_TRUE(added.notches.empty());
        ASSERT_EQ(3u, added.holes.size());
        // In size 2 the middle of P1 and P2 is ((2000 + 3200) / 2, 5000) = (2600, 5000), straight
        // above the apex at (2600, 9000). The hole is 1000 from the apex; the other two are 300
        // from P2 and P1.
        EXPECT_EQ(CPoint(2600, 8000), HoleAt(added.holes[0], s));  // apex toward mid(P1, P2)
        EXPECT_EQ(CPoint(2900, 5000), HoleAt(added.holes[1], s));  // P2 toward P1
        EXPECT_EQ(CPoint(2300, 5000), HoleAt(added.holes[2], s));  // P1 toward P2
        EXPECT_EQ(b, LinePoints(added.lines[1]).front());
        EXPECT_EQ(apex, LinePoints(added.lines[1]).back());
    }
    {
        SCOPED_TRACE("diamond dart");
        CGDPPoint* a = FixedPoint(piece, {6000, 3000});
        CGDPPoint* b = FixedPoint(piece, {8000, 3000});
        CGDPPoint* waist = PointInSizes(piece, {{6500, 5000}, {6400, 5000}, {6300, 5000}});
        CGDPPoint* tip = PointInSizes(piece, {{7000, 9000}, {7000, 9100}, {7000, 9200}});
        auto* dart = f.Add(new CGDiamondDart(piece));
        dart->SetParams(CDiamondDartParams{a, b, waist, tip, AddLine(piece, {a, waist}, NODE_CORNER, 0),
                                           AddLine(piece, {waist, tip}, NODE_CORNER, 0), 1000, 200, 400});
        const int before = piece->GetPrimitiveCount();
        f.exporter.ConvertDart(piece, dart);
        const CConverted added = AddedAfter(piece, before);
        // The dart's two drawn lines come first and their mirror images after them, so indexes 2
        // and 3 are the mirrored side.
        ASSERT_EQ(4u, added.lines.size());
        ASSERT_EQ(5u, added.holes.size());
        EXPECT_TRUE(added.notches.empty());
        // The mirrored waist W2 about the axis x = 7000, shared by both mirrored lines.
        const std::vector<CGDPPoint*> upper = LinePoints(added.lines[2]), lower = LinePoints(added.lines[3]);
        EXPECT_EQ(b, upper.front());
        // A comparison of pointers: both mirrored lines end on one and the same W2, so they cannot
        // part there in any size.
        EXPECT_EQ(upper.back(), lower.front());
        EXPECT_EQ(tip, lower.back());
        // The waist is at x = 6300 in this size, 700 left of the axis, so W2 is at 7700. The holes
        // below use the three distances of the parameters: 1000 from the tip, 200 from the waist
        // points and 400 from P1 and P2.
        EXPECT_EQ(CPoint(7700, 5000), upper.back()->GetPos(s));
        EXPECT_EQ(CPoint(7000, 8200), HoleAt(added.holes[0], s));  // tip toward mid(P1, P2)
        EXPECT_EQ(CPoint(7500, 5000), HoleAt(added.holes[1], s));  // W2 toward P3
        EXPECT_EQ(CPoint(6500, 5000), HoleAt(added.holes[2], s));  // P3 toward W2
        EXPECT_EQ(CPoint(7600, 3000), HoleAt(added.holes[3], s));  // P2 toward P1
        EXPECT_EQ(CPoint(6400, 3000), HoleAt(added.holes[4], s));  // P1 toward P2
    }
    {
        SCOPED_TRACE("inner tapered dart");
        CGDPPoint* t1 = FixedPoint(piece, {1000, 6000});
        CGDPPoint* t2 = PointInSizes(piece, {{1000, 9000}, {1000, 9100}, {1000, 9200}});
        CGDPPoint* waist = PointInSizes(piece, {{1500, 7500}, {1600, 7500}, {1700, 7500}});
        auto* dart = f.Add(new CGInnerTaperedDart(piece));
        // The second line stored from the tip: a two-node line still runs from W2.
        dart->SetParams(CInnerTaperedDartParams{t1, t2, waist, AddLine(piece, {waist, t1}, NODE_CORNER, 0),
                                                AddLine(piece, {t2, waist}, NODE_CORNER, 0), 500, 100});
        const int before = piece->GetPrimitiveCount();
        f.exporter.ConvertDart(piece, dart);
        const CConverted added = AddedAfter(piece, before);
        ASSERT_EQ(4u, added.lines.size());
        ASSERT_EQ(4u, added.holes.size());
        const std::vector<CGDPPoint*> first = LinePoints(added.lines[2]), second = LinePoints(added.lines[3]);
        // Both mirrored lines start at the shared W2, although the second drawn line was stored
        // from T2 to the waist. With two nodes the stored direction does not carry over, unlike
        // the bent leg of the V dart.
        EXPECT_EQ(first.front(), second.front());
        EXPECT_EQ(t1, first.back());
        EXPECT_EQ(t2, second.back());
        // The axis joins T1 and T2 at x = 1000. The waist at 1700 is 700 to its right, so W2 is at
        // 300. Holes then lie 500 inward from each tip and 100 inward from each waist point.
        EXPECT_EQ(CPoint(300, 7500), first.front()->GetPos(s));
        EXPECT_EQ(CPoint(1000, 8700), HoleAt(added.holes[0], s));  // T2 toward T1
        EXPECT_EQ(CPoint(1000, 6500), HoleAt(added.holes[1], s));  // T1 toward T2
        EXPECT_EQ(CPoint(400, 7500), HoleAt(added.holes[2], s));   // W2 toward W
        EXPECT_EQ(CPoint(1600, 7500), HoleAt(added.holes[3], s));  // W toward W2
    }
}

// A tapered dart on the top edge: four lines, three holes, two notches; the
// export of the copy then holds no dart, and the document's style keeps its own.
TEST(ASTMDartConversionTest, TaperedDartOnBorderAndExport) {
    CDartStyle f;
    CGPattern* piece = f.piece;
    CGDPPoint* a = FixedPoint(piece, {7000, 0});
    CGDPPoint* b = FixedPoint(piece, {5000, 0});
    CGDPPoint* waist = FixedPoint(piece, {6600, 3000});
    CGDPPoint* tip = PointInSizes(piece, {{6000, 6000}, {6000, 6100}, {6000, 6200}});
    auto* dart = f.Add(new CGTaperedDart(piece));
    dart->SetParams(CTaperedDartParams{f.border, a, b, waist, tip, AddLine(piece, {a, waist}, NODE_CORNER, 0),
                                       AddLine(piece, {waist, tip}, NODE_CORNER, 0), 1000, 300});
    dart->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_V, 500, 200);

    // Convert replaces the darts in the style it is given, so it gets a copy. The last check on
    // this copy asks the source piece whether its dart still belongs to the first size.
    std::unique_ptr<CGStyle> copy(new CGStyle());
    copy->CopyFrom(f.style.get());
    CASTMExporter exporter;
    exporter.Convert(copy.get(), "/tmp/out/dart.dxf");
    POSITION first = copy->GetFirstPatternPosition();
    CGPattern* converted = copy->GetNextPattern(first);
    int darts = 0, lines = 0, notches = 0, holes = 0;
    for (POSITION pos = converted->GetFirstPrimitivePosition(); pos;) {
        const int kind = converted->GetNextPrimitive(pos)->GetKind();
        darts += kind == PK_DART;
        lines += kind == PK_ASSISTANT_CURVE;
        notches += kind == PK_NOTCH;
        holes += kind == PK_DRILL_HOLE;
    }
    EXPECT_EQ(0, darts);
    // Two drawn lines and their two mirror images.
    EXPECT_EQ(4, lines);
    EXPECT_EQ(2 + 2, notches);  // the square's own two and the dart's
    EXPECT_EQ(1 + 3, holes);
    EXPECT_TRUE(f.piece->IsInSize(0, dart)) << "the document's style is not touched";

    const CASTMOutput out = ExportCopy(f.style.get(), ASTM_MODE_RULE_FILE, false);
    int internal = 0;
    // Group code 8 names the layer, and its value here is 8 as well. The search matches the exact
    // text, so it counts a polyline only if its layer is the first group after the entity name and
    // lines end in CR LF.
    const std::string head = "POLYLINE\r\n  8\r\n8\r\n";
    for (std::size_t at = out.dxf.find(head); at != std::string::npos; at = out.dxf.find(head, at + 1)) ++internal;
    EXPECT_EQ(4, internal) << "the four lines of the dart on the internal layer";
}

namespace {

// A pleat across the square from the top edge to the bottom edge, which moves
// down 1 mm per size.
CPleatParams AcrossSquare(CDartStyle& f) {
    // Each call creates new points and a new line, so pleats built from separate calls share no
    // geometry. Both borders are the square's border; a caller that wants another curve or a
    // hidden pleat changes the result before SetParams.
    CPleatParams p;
    p.firstBorder = p.secondBorder = f.border;
    p.lineStart1 = FixedPoint(f.piece, {3000, 0});
    p.lineEnd1 = PointInSizes(f.piece, {{3200, 10000}, {3200, 10100}, {3200, 10200}});
    p.lineStart2 = FixedPoint(f.piece, {4000, 0});
    p.lineEnd2 = PointInSizes(f.piece, {{4200, 10000}, {4200, 10100}, {4200, 10200}});
    p.pleatLine = AddLine(f.piece, {p.lineStart1, p.lineEnd1}, NODE_CORNER, 0);
    p.lengths = {0, 0, 0};
    return p;
}

// The order counts: a line running the wrong way gives the same two points reversed and compares
// unequal.
std::vector<CPoint> Ends(const CGAssistantCurve* curve, int size) {
    const std::vector<CGDPPoint*> points = LinePoints(curve);
    return {points.front()->GetPos(size), points.back()->GetPos(size)};
}

}  // namespace

// A knife pleat: its three lines follow the drawn lines' ends in every size,
// one hatch line per slash, notches at the four leg points with the pleat's
// own command, and on the second border only for a through pleat.
TEST(ASTMPleatConversionTest, KnifePleat) {
    for (const int endsInside : {0, 1}) {
        SCOPED_TRACE(endsInside ? "ends inside" : "through");
        CDartStyle f;
        const CPleatParams params = AcrossSquare(f);
        auto* pleat = f.Add(new CGKnifePleat(f.piece, endsInside));
        pleat->SetParams(params);
        pleat->SetNotches(LEG_NOTCH_M68, LEG_NOTCH_V, 560, 270);
        pleat->SetLineAttributes(600, 3, 1700);
        std::vector<CGKnifePleatShape> shapes;
        // The expected shapes are taken before the conversion, so they do not depend on what it
        // does to the pleat or the piece.
        for (int s = 0; s < 3; ++s) shapes.push_back(pleat->GetSizeShape(s));
        const int before = f.piece->GetPrimitiveCount();

        f.exporter.ConvertPleat(f.piece, pleat);
        const CConverted added = AddedAfter(f.piece, before);
        // The 3 is the count passed to SetLineAttributes, and the two must change together. It is
        // an upper limit: five slashes give 3 hatch lines and 6 lines in all, two slashes give 2
        // and 5. The first size sets the number, since one line element serves all sizes.
        const std::size_t hatches = std::min<std::size_t>(3, shapes[0].slashes.GetCount());
        ASSERT_EQ(3 + hatches, added.lines.size());
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const CPointList* drawn[] = {&shapes[s].A, &shapes[s].B, &shapes[s].C};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ((std::vector<CPoint>{drawn[i]->GetHead(), drawn[i]->GetTail()}), Ends(added.lines[i], s)) << i;
            int k = 0;
            for (const CSlash& slash : shapes[s].slashes) {
                // A larger size may have more slashes than there are hatch lines; the surplus has
                // no element to compare with. Hatch lines follow the three pleat lines, hence 3 +
                // k.
                if (k >= static_cast<int>(hatches)) break;
                EXPECT_EQ((std::vector<CPoint>{slash.from, slash.to}), Ends(added.lines[3 + k], s)) << k;
                ++k;
            }
        }
        // Also keeps the loop below within the four entries of expected. The first two are the
        // points on the first border, the only ones marked when the pleat ends inside.
        ASSERT_EQ(endsInside ? 2u : 4u, added.notches.size());
        const struct {
            CGDPPoint* at;
        } expected[] = {{params.lineStart1}, {params.lineStart2}, {params.lineEnd1}, {params.lineEnd2}};
        for (std::size_t i = 0; i < added.notches.size(); ++i) {
            SCOPED_TRACE(i);
            CNotchPlacement placement;
            added.notches[i]->GetPlacement(&placement);
            EXPECT_EQ(expected[i].at, placement.pointA);
            const CNotchAttributes a = added.notches[i]->GetNotchAttributes();
            EXPECT_EQ(LEG_NOTCH_M68, a.output);
            EXPECT_EQ(LEG_NOTCH_V, a.type);
            // The angle must be brought into one turn, 0 included and 360 excluded; its exact
            // value is not checked here.
            EXPECT_GE(a.angle, 0.0);
            EXPECT_LT(a.angle, 360.0);
        }
    }
}

// A box pleat, shown and hidden: the lines it draws, two hatch lists, and its
// notches, all with command -1; free notches sit on the border at their
// distance from the corner that begins the edge.
TEST(ASTMPleatConversionTest, BoxPleat) {
    for (const int hidden : {0, 1}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        CDartStyle f;
        CPleatParams params = AcrossSquare(f);
        // Must be set before SetParams below, which hands the parameters to the pleat.
        params.hidden = hidden;
        auto* pleat = f.Add(new CGBoxPleat(f.piece, 0));
        pleat->SetParams(params);
        pleat->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_T, 500, 200);
        pleat->SetLineAttributes(600, 2, 1700);
        const CGBoxPleatShape shape = pleat->GetSizeShape(0);
        const int before = f.piece->GetPrimitiveCount();

        f.exporter.ConvertPleat(f.piece, pleat);
        const CConverted added = AddedAfter(f.piece, before);
        // The limit of 2 from SetLineAttributes applies to each hatch list separately, so at most
        // four hatch lines are added to the 5 or 7 pleat lines.
        const std::size_t hatches = std::min<std::size_t>(2, shape.slashes1.GetCount()) +
                                    std::min<std::size_t>(2, shape.slashes2.GetCount());
        EXPECT_EQ((hidden ? 5u : 7u) + hatches, added.lines.size());
        ASSERT_EQ(hidden ? 6u : 8u, added.notches.size());
        for (CGNotchBase* notch : added.notches) EXPECT_EQ(-1, notch->GetNotchAttributes().output);
        // The first free notch: M1 when hidden, else Q1, measured from the top-left corner.
        CNotchPlacement placement;
        // A hidden pleat's list begins with notches placed on the leg points, so its first free
        // notch has index 2; a shown pleat's free notch comes first.
        added.notches[hidden ? 2 : 0]->GetPlacement(&placement);
        const CPoint free = hidden ? shape.M1 : shape.Q1;
        // A free notch is not tied to a point of the pleat but to the corner plus a distance. The
        // corner is at x = 0 on the top edge, so the distance equals the x of Q1 or M1, within one
        // unit for rounding.
        EXPECT_EQ(CPoint(0, 0), placement.pointA->GetPos(0));
        ASSERT_FALSE(placement.distances.empty());
        EXPECT_NEAR(free.x, placement.distances[0], 1) << "along the folded edge";
        if (hidden) {
            added.notches[0]->GetPlacement(&placement);
            EXPECT_EQ(params.lineStart1, placement.pointA);
            // Distance 0 means the notch sits on the leg point itself and moves with it from size
            // to size.
            EXPECT_EQ(0, placement.distances[0]);
        }
    }
}

// The inward bisector of a border corner lies on the piece's side, also where
// the piece turns inward (a notch of the outline).
TEST(ASTMPleatConversionTest, InwardBisector) {
    CDartStyle f;
    CPointList square;
    for (CPoint p : {CPoint(0, 0), CPoint(10000, 0), CPoint(10000, 10000), CPoint(0, 10000), CPoint(0, 0)})
        square.AddTail(p);
    CPointList notched;
    // The outline dips to (5000, 3000), where the piece fills the larger angle. Halving the
    // smaller angle between the edges would point up, out of the piece; the expected direction is
    // (0, 1), deeper into it.
    for (CPoint p : {CPoint(0, 0), CPoint(4000, 0), CPoint(5000, 3000), CPoint(6000, 0), CPoint(10000, 0),
                     CPoint(10000, 10000), CPoint(0, 10000), CPoint(0, 0)})
        notched.AddTail(p);
    const struct {
        const char* name;
        const CPointList* outline;
        CPoint at;
        CPoint direction;
    } cases[] = {{"straight edge", &square, {5000, 0}, {0, 1}},
                 {"square corner", &square, {10000, 10000}, {-1, -1}},
                 {"inner corner", &notched, {5000, 3000}, {0, 1}},
                 {"outline reversed", &square, {0, 5000}, {1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList outline = *c.outline;
        // The case is recognised by its name, so the text here and in the table must stay the
        // same. Adding each point at the head reverses the order, and the inward side must not
        // depend on which way the outline runs.
        if (std::string(c.name) == "outline reversed") {
            CPointList reversed;
            for (CPoint p : outline) reversed.AddHead(p);
            outline = reversed;
        }
        // The result is a point, not a direction, so the corner is subtracted before the angles
        // are compared. The corner asked for may also lie in the middle of an edge, as (5000, 0)
        // does.
        const CPoint n = f.exporter.InwardBisectorPoint(outline, c.at);
        const double angle = DegreesBetween(c.direction, {n.x - c.at.x, n.y - c.at.y});
        // DegreesBetween returns 0 to 360, so a tiny deviation to the other side reads as nearly
        // 360; both ends of the range count as a match.
        EXPECT_TRUE(angle < 0.05 || angle > 359.95) << angle;
    }
}

// The seam-line copies of a dart and of pleats are marked with notches where
// they meet their curves, of the seam-line kind on a seam line and plain on a
// border, every command -1; the copies themselves stay.
TEST(ASTMSeamLineMarksTest, DartsAndPleats) {
    for (const bool onSeamLine : {false, true}) {
        SCOPED_TRACE(onSeamLine ? "on a seam line" : "on a border");
        CDartStyle f;
        CGPCurve* curve = f.border;
        if (onSeamLine) {
            // The seam line covers the same rectangle as the border, so the same dart and pleat
            // points lie on either curve and the expected counts do not change.
            curve = AddRectCurve<CGSeamLine>(f.piece, CRect(0, 0, 10000, 10000), 100, 0, 2);
            f.before = f.piece->GetPrimitiveCount();
        }
        const int expectedKind = onSeamLine ? PK_SEAM_LINE_NOTCH : PK_NOTCH;
        const auto marks = [&](int before) {
            std::vector<CGNotchBase*> out;
            int index = 0;
            for (POSITION pos = f.piece->GetFirstPrimitivePosition(); pos; ++index) {
                CGPPrimitive* p = f.piece->GetNextPrimitive(pos);
                // The kinds are bits, and the mask collects both sorts of notch. A notch of the
                // wrong sort is therefore reported by the check below instead of just missing from
                // the count.
                if (index >= before && (p->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH))) {
                    EXPECT_EQ(expectedKind, p->GetKind());
                    EXPECT_EQ(-1, static_cast<CGNotchBase*>(p)->GetNotchAttributes().output);
                    out.push_back(static_cast<CGNotchBase*>(p));
                }
            }
            return out;
        };

        CGDPPoint* p1 = FixedPoint(f.piece, {6000, 0});
        CGDPPoint* p2 = FixedPoint(f.piece, {4000, 0});
        CGDPPoint* apex = FixedPoint(f.piece, {5000, 4000});
        auto* dart = f.Add(new CGSeamLineVDart(f.piece));
        dart->SetParams(CVDartParams{curve, p1, p2, apex, AddLine(f.piece, {p1, apex}, NODE_CORNER, 0), 1500});
        dart->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_V, 500, 200);
        int before = f.piece->GetPrimitiveCount();
        // DartNotches is called by itself, so the checks concern the marks alone: one at P1, then
        // one at P2, each tied to the dart's own point.
        f.exporter.DartNotches(dart);
        std::vector<CGNotchBase*> made = marks(before);
        ASSERT_EQ(2u, made.size());
        CNotchPlacement placement;
        made[0]->GetPlacement(&placement);
        EXPECT_EQ(p1, placement.pointA);
        made[1]->GetPlacement(&placement);
        EXPECT_EQ(p2, placement.pointA);

        for (const int endsInside : {0, 1}) {
            CPleatParams params = AcrossSquare(f);
            // AcrossSquare sets the square's border, so both ends are moved to the curve under
            // test; otherwise the seam-line round would be marking the border.
            params.firstBorder = params.secondBorder = curve;
            auto* knife = f.Add(new CGSeamLineKnifePleat(f.piece, endsInside));
            knife->SetParams(params);
            knife->SetNotches(LEG_NOTCH_M68, LEG_NOTCH_V, 560, 270);
            before = f.piece->GetPrimitiveCount();
            f.exporter.PleatNotches(knife);
            EXPECT_EQ(endsInside ? 2u : 4u, marks(before).size()) << "knife, ends inside " << endsInside;
            // The box pleats reuse the points of the knife pleat and stay in the piece, so the
            // count is taken anew before each call and earlier marks are left out.
            for (const int hidden : {0, 1}) {
                params.hidden = hidden;
                auto* box = f.Add(new CGSeamLineBoxPleat(f.piece, endsInside));
                box->SetParams(params);
                before = f.piece->GetPrimitiveCount();
                f.exporter.PleatNotches(box);
                // A box pleat makes 3 marks per border when hidden and 4 when shown, and a through
                // pleat meets two borders: 3 * 2 = 6 and 4 * 2 = 8, the same numbers as in the box
                // pleat conversion.
                EXPECT_EQ((hidden ? 3u : 4u) * (endsInside ? 1 : 2), marks(before).size())
                    << "box, hidden " << hidden << ", ends inside " << endsInside;
            }
        }
    }
}
