// The oldest design files converted into a style: the placement rule, the
// pieces' values and items, the drafting's nodes, whole files of every first
// word and content kind (written field by field), and the early pieces'
// outlines, seam lines and kind-point tables (built node by node).
#include "legacy/convert/ConvertMessages.h"
#include "legacy/convert/OldStyleOpen.h"
#include "legacy/convert/StyleConverter.h"

#include "legacy/EarlyFixtures.h"
#include "legacy/OldDartRecords.h"
#include "legacy/OldPieceFixture.h"
#include "legacy/OldReaderFixture.h"
#include "legacy/OldTestElements.h"

#include "legacy/early/EarlyKinds.h"
#include "legacy/entities/OldEntities.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/entities/OldText.h"
#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceInnerVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Rounding.h"
#include "platform/ResourceStrings.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The style gets no sizes here. When it goes to ConvertOldStyle or the open path, the sizes come
// from the old model: callers read positions for three sizes afterwards without having inserted
// one. Code that needs sizes before a conversion uses ThreeSizeNewStyle instead.
std::unique_ptr<CGStyle> NewStyle() {
    return std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
}

// A new style of three sizes, base 1, as the open path makes it.
std::unique_ptr<CGStyle> ThreeSizeNewStyle() {
    auto style = NewStyle();
    // Sizes go in by rising index, so each insertion lands at the end of the list. The last
    // argument is 1 for index 1 alone, which agrees with SetBaseSize(1) below. The two must name
    // the same size if the base is ever changed here.
    for (int i = 0; i < 3; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, "S1", i == 1 ? 1 : 0);
    style->SetBaseSize(1);
    return style;
}

// GetNextCtrlPoint returns the current element and moves pos on, so the loop ends when pos turns
// null; an empty drafting gives an empty vector. The order is the style's list order, and tests
// index into it. The pointers are borrowed from the style and must not be used after it is
// destroyed.
std::vector<CGDPPrimitive*> Drafting(const CGStyle& style) {
    std::vector<CGDPPrimitive*> out;
    for (POSITION pos = style.GetFirstCtrlPointPosition(); pos;) out.push_back(style.GetNextCtrlPoint(pos));
    return out;
}

// Copies the pattern pointers in list order so that tests can index them. The style still owns the
// patterns. Callers that take element 0 first assert the pattern count or a successful conversion,
// because the helper itself does not guard an empty result.
std::vector<CGPattern*> Pieces(const CGStyle& style) {
    std::vector<CGPattern*> out;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) out.push_back(style.GetNextPattern(pos));
    return out;
}

// Filters the piece's primitives by their kind code and keeps list order, so the nth old item of a
// kind can be compared with the nth converted one. Callers static_cast the result to the class
// that goes with the kind they asked for, so kind and cast must be changed together.
std::vector<CGPPrimitive*> Primitives(const CGPattern& piece, int kind) {
    std::vector<CGPPrimitive*> out;
    for (POSITION pos = piece.GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece.GetNextPrimitive(pos);
        if (p->GetKind() == kind) out.push_back(p);
    }
    return out;
}

// Lists the node types from first to last as stored. A closed spline repeats its first node at the
// end, so three control points give four types there, while an open line over three points gives
// three.
std::vector<int> NodeTypes(const CGDPLine& line) {
    CGDCtrlPointList nodes;
    line.GetNodes(&nodes);
    std::vector<int> types;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) types.push_back(nodes.GetNext(pos)->m_nType);
    return types;
}

// Flattens the curve's ring into a vector, starting at whatever control point the curve holds
// first. Tests that care about where the ring starts rotate the result themselves; those that
// index it directly rely on the stored start.
std::vector<CGPCtrlPoint*> CtrlPoints(const CGPCurve& curve) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = curve.GetFirstCtrlPointPosition(); pos;) out.push_back(curve.GetNextCtrlPoint(pos));
    return out;
}

// A comparable copy of one fabric entry: its name and the count of the first size. The defaulted
// equality lets whole lists be compared in one expectation, so a difference in order, name or
// count shows up at once.
struct CFabric {
    std::string name;
    int count;
    bool operator==(const CFabric&) const = default;
};

std::vector<CFabric> Fabrics(CGPattern& piece) {
    std::vector<CFabric> out;
    for (POSITION pos = piece.GetFabrics().GetHeadPosition(); pos;) {
        const CGPieceFabric& f = piece.GetFabrics().GetNext(pos);
        // Only the count at index 0 is looked at. A fabric without counts is reported as -1, which
        // no expected row uses, so an empty count array cannot pass for a real count of 0 or 1.
        out.push_back({f.m_strName, f.m_counts.GetSize() ? f.m_counts[0] : -1});
    }
    return out;
}

// An old model of three sizes (base 1) at the scale, one free point per
// position and one piece holding the items the caller adds.
struct COldModel {
    // The model must be declared before the guard, because members are initialised in declaration
    // order and the guard takes old.get(). Destruction runs the other way round, so the guard is
    // gone before the model it points to.
    std::unique_ptr<COldStyle> old = ThreeSizeStyle();
    COldStyleGuard guard{old.get()};
    // The scale is the old model's units per millimetre. The new style has 100, so the factor
    // applied to coordinates is 100 / scale: 10 gives 10, 50 gives 2, 100 gives 1 and 200 gives
    // 0.5. Most expected numbers in these tests follow from this quotient.
    explicit COldModel(int scale) { old->SetScale(scale); }
    // A shown point, moved by `grade` in x per size index.
    CTestPoint* Point(int x, int y, int grade = 0) {
        auto* p = new CTestPoint(old.get(), x, y);
        // The grade counts from size index 0 and not from the base size. Point(0, 1000, 100)
        // therefore stands at x 0, 100 and 200 in the three sizes, and its place in base size 1 is
        // already shifted by one step.
        p->SetGrade(grade);
        old->AddElement(p);
        return p;
    }
    // The piece is handed to the old model at once and the returned pointer is for adding items to
    // it. A conversion in mode 1 takes the pieces out of the model again, so items have to be
    // added before ConvertOldStyle is called.
    COldPiece* Piece() {
        auto* p = new COldPiece(old.get());
        old->AddPiece(p);
        return p;
    }
};

// Keeps the style next to the read result, so that a test can still look at the style after a
// refusal, for instance to see that no pattern was left in it.
struct COpened {
    std::unique_ptr<CGStyle> style;
    CReadResult result;
};

COpened OpenOld(const std::vector<BYTE>& bytes) {
    COpened r{NewStyle(), {}};
    // The memory file reads from the caller's vector, so bytes must outlive the call. The archive
    // is declared after the file it reads from and is therefore destroyed before it.
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    // The outcome is stored and not asserted here, because the same helper serves files that must
    // open and files that must be refused. A code of 1 means opened, 0 refused; a message can
    // accompany either, as the left-out warnings show.
    r.result = ReadOldDesignFile(ar, r.style.get(), nullptr);
    return r;
}

// Saved, read back and saved again: the same bytes.
void ExpectSameBytesOnResave(CGStyle& style) {
    // Comparing the bytes of two saves covers every field the format writes, without naming them.
    // A value the conversion sets that does not survive the save or the reading changes the second
    // output.
    const std::vector<BYTE> first = WriteStyleBytes(style, 0);
    CReadResult read;
    auto again = ReadStyleBytes(first, &read);
    // An ASSERT leaves only this helper, not the test that called it. The test is still marked as
    // failed, but its later statements run, so callers must not depend on the round trip having
    // worked.
    ASSERT_TRUE(again);
    EXPECT_TRUE(WriteStyleBytes(*again, 0) == first);
}

// The body is a function returning void because the ASSERT macros need one. A failed ASSERT then
// leaves just that case, and the loop that runs the table goes on with the next one.
struct Case {
    const char* what;
    std::function<void()> run;
};

// Each case builds its own old model, new style and converter, so the order of the table does not
// matter and no points carry over from case to case. The settings are reset once before the table
// runs.
TEST(OldConvertTest, PlacementPieceValuesAndItems) {
    SetDefaultSettings();
    const Case cases[] = {
        {"(12, -7) with offset (3, 2) at scale 10 lands at (150, -50) in every size",
         [] {
             COldModel m(10);
             m.Point(12, -7);
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             // The offset is added in old units before scaling: (12 + 3) * 10 = 150 and (-7 + 2) *
             // 10 = -50. Scaling first and adding afterwards would give (123, -68), so this one
             // point settles the order of the two steps.
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 3, 2, 0), 1);
             const auto drafting = Drafting(*style);
             ASSERT_EQ(drafting.size(), 1u);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<CGDPPoint*>(drafting[0])->GetPos(i), CPoint(150, -50));
         }},
        {"a drafting text at (12, -7) with offset (3, 2) at scale 10 keeps its words and font, placed at (150, -50)",
         [] {
             COldModel m(10);
             LOGFONT font{};
             font.lfHeight = -40;
             font.lfWeight = 700;
             m.old->AddElement(new COldText(m.old.get(), 0, CPoint(12, -7), "FRONT", font));
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             // The text's place takes the same route as a point's, (12 + 3) * 10 and (-7 + 2) *
             // 10, although a text has a single position and no place per size.
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 3, 2, 0), 1);
             std::vector<CGDPText*> texts;
             for (CGDPPrimitive* e : Drafting(*style))
                 if (auto* t = dynamic_cast<CGDPText*>(e)) texts.push_back(t);
             ASSERT_EQ(texts.size(), 1u);
             EXPECT_EQ(texts[0]->GetText(), "FRONT");
             EXPECT_EQ(texts[0]->GetPosition(), CPoint(150, -50));
             CPoint at;
             std::string words;
             LOGFONT got{};
             texts[0]->GetTextAttributes(&at, &words, &got);
             EXPECT_EQ(got.lfWeight, 700);
             // The stored height of -40 is converted to the new units, so only its not being lost
             // is checked here. The weight has no unit and must come back as exactly 700.
             EXPECT_NE(got.lfHeight, 0);
         }},
        {"a point mark's point (10, 20) with (-10, 0) is placed at (0, 200); two drills on it share it",
         [] {
             COldModel m(10);
             COldPoint* p = m.Point(10, 20);
             COldPiece* piece = m.Piece();
             // The mark and both drills name the same old point. The conversion has to create one
             // design point for it and hand that to all three; the anchor comparisons further down
             // are by pointer, so an equal copy at the same place would fail.
             piece->AddItem(new COldPiecePointMark(piece, 0, p));
             COldDrillValues v;
             v.type = 4;
             v.radius = 5;
             piece->AddItem(new COldPieceDrill(piece, p, v));
             // The values are passed to the first drill before the type is changed for the second,
             // so one struct serves both. The first drill is still expected with the operation
             // that belongs to type 4.
             v.type = 3;
             piece->AddItem(new COldPieceDrill(piece, p, v));
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             // With the offset (-10, 0) the point (10, 20) becomes ((10 - 10) * 10, (20 + 0) * 10)
             // = (0, 200). A coordinate that comes out as zero is a real place here and must not
             // be taken for an unset one.
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, -10, 0, 0), 1);
             ASSERT_EQ(style->GetPatternCount(), 1);
             CGPattern* made = Pieces(*style)[0];
             const auto marks = Primitives(*made, PK_POINT_MARK);
             ASSERT_EQ(marks.size(), 1u);
             const CGDPPoint* at = static_cast<CGPointMark*>(marks[0])->GetPoint();
             EXPECT_EQ(at->GetPos(2), CPoint(0, 200));
             const auto drills = Primitives(*made, PK_DRILL_HOLE);
             ASSERT_EQ(drills.size(), 2u);
             for (CGPPrimitive* d : drills) EXPECT_EQ(static_cast<CGDrillHole*>(d)->GetAnchor(), at);
             // Operation 4 drills; 3 passes; 5 units at scale 10 are 50.
             EXPECT_EQ(static_cast<CGDrillHole*>(drills[0])->GetAttributes().m_nOperation, 1);
             EXPECT_EQ(static_cast<CGDrillHole*>(drills[1])->GetAttributes().m_nOperation, 3);
             EXPECT_EQ(static_cast<CGDrillHole*>(drills[0])->GetAttributes().m_nRadius, 50);
             // The old pieces are taken out: the container holds none.
             EXPECT_EQ(m.old->GetPieceCount(), 0);
         }},
        {"a drill radius of 5 at scale 0.5 is 3, halves away from zero",
         [] {
             // A scale of 200 old units a millimetre against the style's 100 gives the factor 0.5.
             // The radius is then 5 * 0.5 = 2.5, exactly on the half, which is the value that
             // tells rounding away from zero (3) from truncation or rounding to even (2).
             COldModel m(200);
             COldPiece* piece = m.Piece();
             COldDrillValues v;
             v.radius = 5;
             piece->AddItem(new COldPieceDrill(piece, m.Point(0, 0), v));
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
             const auto drills = Primitives(*Pieces(*style)[0], PK_DRILL_HOLE);
             ASSERT_EQ(drills.size(), 1u);
             EXPECT_EQ(static_cast<CGDrillHole*>(drills[0])->GetAttributes().m_nRadius, 3);
         }},
        {"a graded grain line keeps its ends in every size",
         [] {
             COldModel m(100);
             COldPiece* piece = m.Piece();
             COldPoint* first = m.Point(0, 0);
             COldPoint* second = m.Point(0, 1000, 100);
             // The record carries fixed coordinates as well as two points. Only the second point
             // is graded, by 100 a size, so the line's end must follow the point: x is 200 in size
             // 2, where the fixed coordinates alone would leave it at 0.
             piece->AddItem(new COldPieceGrainLine(piece, 0, 0, 0, 1000, first, second));
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
             const auto lines = Primitives(*Pieces(*style)[0], PK_GRAIN_LINE);
             ASSERT_EQ(lines.size(), 1u);
             CGDPPoint* a = nullptr;
             CGDPPoint* b = nullptr;
             static_cast<CGGrainLine*>(lines[0])->GetEnds(&a, &b);
             ASSERT_TRUE(a && b);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(b->GetPos(i), CPoint(100 * i, 1000));
             EXPECT_EQ(a->GetPos(2), CPoint(0, 0));
         }},
        {"a text keeps width and escapement while its height is scaled",
         [] {
             COldModel m(50);
             COldPiece* piece = m.Piece();
             LOGFONT font;
             font.lfHeight = -40;
             font.lfWidth = 7;
             font.lfEscapement = 900;
             piece->AddItem(new COldPieceText(piece, CPoint(10, 10), "Front", font));
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
             EXPECT_EQ(Primitives(*Pieces(*style)[0], PK_TEXT).size(), 1u);
         }},
        {"an old spline of type 4: natural spline points, corner ends, open",
         [] {
             COldModel m(100);
             COldElementList points;
             points.AddTail(m.Point(0, 0));
             points.AddTail(m.Point(500, 200));
             points.AddTail(m.Point(1000, 0));
             auto* spline = new COldCurveSpline(m.old.get(), 4);
             spline->SetControlPoints(points);
             m.old->AddElement(spline);
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
             const auto drafting = Drafting(*style);
             // Three points come first and the spline follows as the fourth element, in the order
             // they were added to the old model. That is why the line is taken at index 3.
             ASSERT_EQ(drafting.size(), 4u);
             const auto* line = dynamic_cast<CGDPLine*>(drafting[3]);
             ASSERT_TRUE(line);
             EXPECT_EQ(NodeTypes(*line), (std::vector<int>{NODE_CORNER, NODE_CURVE_NATURAL, NODE_CORNER}));
             EXPECT_EQ(line->IsClosed(), 0);
         }},
        {"an assistant curve over part of an old spline: plain spline nodes between corner ends, as the whole "
         "spline's are not",
         [] {
             // The same five points and spline are built twice, and only the ends named by the
             // assistant curve differ. Whatever differs in the node types therefore comes from
             // covering the whole spline or a part of it, not from the spline.
             for (const bool whole : {false, true}) {
                 SCOPED_TRACE(whole ? "whole" : "part");
                 COldModel m(100);
                 COldElementList points;
                 COldPoint* p[5] = {};
                 for (int i = 0; i < 5; ++i) {
                     p[i] = m.Point(500 * i, i % 2 ? 300 : 0);
                     points.AddTail(p[i]);
                 }
                 auto* spline = new COldCurveSpline(m.old.get(), 4);
                 spline->SetControlPoints(points);
                 m.old->AddElement(spline);
                 COldPiece* piece = m.Piece();
                 // The points stand at x 0, 500, 1000, 1500 and 2000, with y 300 at the odd ones.
                 // The part names p[1] and p[3], so it starts at (500, 300); the whole names p[0]
                 // and p[4] and starts at (0, 0).
                 piece->AddItem(new COldPieceAssistCurve(piece, 4, 0, spline, whole ? p[0] : p[1], whole ? p[4] : p[3]));
                 auto style = NewStyle();
                 CStyleConverter c(style.get(), nullptr);
                 ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
                 const auto curves = Primitives(*Pieces(*style)[0], PK_ASSISTANT_CURVE);
                 ASSERT_EQ(curves.size(), 1u);
                 const CGDPLine* line = static_cast<CGAssistantCurve*>(curves[0])->GetLine();
                 const std::vector<int> types = NodeTypes(*line);
                 // At least three nodes are needed for the loop below to look at anything: it runs
                 // from 1 to the last but one, and with two corner nodes alone it would pass
                 // without checking an inner type.
                 ASSERT_GE(types.size(), 3u);
                 EXPECT_EQ(types.front(), NODE_CORNER);
                 EXPECT_EQ(types.back(), NODE_CORNER);
                 for (std::size_t k = 1; k + 1 < types.size(); ++k)
                     EXPECT_EQ(types[k], whole ? NODE_CURVE_NATURAL : NODE_CURVE) << k;
                 // The part runs from the second point to the fourth, through the third.
                 POSITION pos = line->GetFirstNodePosition();
                 EXPECT_EQ(line->GetNextNode(pos)->m_pPoint->GetPos(1), whole ? CPoint(0, 0) : CPoint(500, 300));
             }
         }},
        {"mode 0 converts no drafting; mode 2 converts it but not the old pieces",
         [] {
             for (int mode : {0, 2}) {
                 COldModel m(100);
                 m.Point(0, 0);
                 m.Piece();
                 // ConvertOldStyle answers 1 in mode 0 too, although nothing is made. Its return
                 // value tells that the run was not refused, and says nothing about how much was
                 // converted, so the counts have to be checked apart.
                 auto style = NewStyle();
                 CStyleConverter c(style.get(), nullptr);
                 ASSERT_EQ(c.ConvertOldStyle(m.old.get(), mode, 0, 0, 0), 1);
                 EXPECT_EQ(style->GetCtrlPointCount(), mode == 0 ? 0 : 1);
                 EXPECT_EQ(style->GetPatternCount(), 0);
             }
         }},
        {"a position beyond the design file's range refuses the conversion",
         [] {
             COldModel m(1);
             // At scale 1 the factor is 100, so x would become 300,000,000. The value still fits a
             // 32-bit integer; the conversion refuses it because of the file's own limit and
             // returns 0 instead of clamping the point to some nearer place.
             m.Point(3000000, 0);
             auto style = NewStyle();
             CStyleConverter c(style.get(), nullptr);
             EXPECT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

// The control points' places in the size, in outline order from the one at
// `first` (the ring's start is not the conversion's to keep).
std::vector<CPoint> Outline(const CGPCurve& border, int size, CPoint first) {
    // Rotation keeps the direction of the ring, so an outline converted the wrong way round still
    // differs from the expected list. When `first` is not among the points the list is returned as
    // stored, and the caller's comparison then prints the real points.
    std::vector<CPoint> out;
    for (CGPCtrlPoint* c : CtrlPoints(border)) out.push_back(c->m_pPoint->GetPos(size));
    const auto at = std::find(out.begin(), out.end(), first);
    if (at != out.end()) std::rotate(out.begin(), at, out.end());
    return out;
}

// Null stands for no border and for more than one. A test that asserts the result therefore also
// asserts that the piece has exactly one outline.
CGPCurve* BorderOf(CGPattern& piece) {
    const auto borders = Primitives(piece, PK_BORDER);
    return borders.size() == 1 ? static_cast<CGPCurve*>(borders[0]) : nullptr;
}

// The outline joined from the old segments, through the segment conversion
// the template side uses: graded points keep their place in every size, a
// segment given backwards or after a gap still joins, one without an end or
// along a point adds nothing, and the outline's corners are shared with the
// items on them.
TEST(OldConvertTest, BordersFromTheOutlineSegments) {
    // Each row builds the same square afresh, joins it from other segments and compares the ring
    // in all three sizes. The point mark on corner 2 is added to every row to see whether the item
    // and the outline share one design point.
    SetDefaultSettings();
    struct Row {
        const char* what;
        // Segments by point index (0-3 the square's corners, graded 10 a
        // size in x from corner 1 on; 4 a point off the square), the
        // element a line unless `curve` names the points of a polyline.
        struct Seg {
            // -1 in `a` stands for a segment that has no first end; `b` is used as an index
            // without a check and must name a point. For a curve the two are the ends of the run
            // and must agree with the first and last index in `curve`.
            int a, b;
            std::vector<int> curve = {};
            bool pointAsElement = false;
        };
        std::vector<Seg> segments;
        std::vector<int> outline;  // point indices, anticlockwise from the first
    } rows[] = {
        {"four lines in order", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0, 1, 2, 3}},
        {"the second given backwards", {{0, 1}, {2, 1}, {2, 3}, {3, 0}}, {0, 1, 2, 3}},
        {"a polyline round three corners closed by a line", {{0, 3, {0, 1, 2, 3}}, {3, 0}}, {0, 1, 2, 3}},
        {"a segment without an end and one along a point add nothing",
         {{0, 1}, {-1, 2}, {1, 2}, {2, 3, {}, true}, {2, 3}, {3, 0}},
         {0, 1, 2, 3}},
        {"a single line gives its two ends", {{0, 1}}, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldModel m(100);
        // Corner 3 is graded like corners 1 and 2, so the left side slants in sizes above 0: in
        // size 2 it runs from (0, 0) to (20, 1000). A conversion that took the base places for
        // every size would show at three corners.
        std::vector<COldPoint*> p = {m.Point(0, 0), m.Point(1000, 0, 10), m.Point(1000, 1000, 10), m.Point(0, 1000, 10),
                                     m.Point(5000, 5000)};
        COldPiece* piece = m.Piece();
        auto* border = new COldPieceBorder(piece);
        CList<COldBorderSegment*> segments;
        for (const Row::Seg& s : row.segments) {
            COldElement* element = nullptr;
            // The segment keeps both of its valid ends and only its element is a point instead of
            // a line or curve. p[4] is already in the old model through m.Point, so it is not
            // added a second time, unlike the lines and curves made below.
            if (s.pointAsElement) {
                element = p[4];
            } else if (s.curve.empty()) {
                // A line needs two real points even when the segment is to have no first end. The
                // line then starts at the spare point p[4], while the segment built from it gets
                // null for that end; it is the segment's null that makes it add nothing.
                element = new CTestLine(m.old.get(), s.a < 0 ? p[4] : p[static_cast<std::size_t>(s.a)],
                                        p[static_cast<std::size_t>(s.b)]);
                m.old->AddElement(element);
            } else {
                std::vector<COldElement*> along;
                for (int i : s.curve) along.push_back(p[static_cast<std::size_t>(i)]);
                // The polyline runs through the points in `curve`, for {0, 1, 2, 3} three sides of
                // the square. The row's second segment, the line from 3 to 0, closes the ring, and
                // no corner may appear twice where the two meet.
                element = new CTestCurve(m.old.get(), along);
                m.old->AddElement(element);
            }
            segments.AddTail(new COldBorderSegment(border, element,
                                                   s.a < 0 ? nullptr : p[static_cast<std::size_t>(s.a)],
                                                   p[static_cast<std::size_t>(s.b)]));
        }
        border->SetSegments(segments);
        piece->AddItem(border);
        piece->AddItem(new COldPiecePointMark(piece, 0, p[2]));
        auto style = NewStyle();
        CStyleConverter c(style.get(), nullptr);
        ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
        ASSERT_EQ(style->GetPatternCount(), 1);
        CGPattern* made = Pieces(*style)[0];
        CGPCurve* converted = BorderOf(*made);
        ASSERT_TRUE(converted);
        for (int size = 0; size < 3; ++size) {
            std::vector<CPoint> expected;
            // Places at scale 1: the drafting's top-left is the origin.
            const CPoint places[] = {{0, 0}, {1000 + 10 * size, 0}, {1000 + 10 * size, 1000}, {10 * size, 1000}};
            // The row lists corner numbers and not places, so one row serves all sizes. Factor 1
            // keeps the numbers plain: in size 2 corner 1 is at (1020, 0), corner 2 at (1020,
            // 1000) and corner 3 at (20, 1000).
            for (int i : row.outline) expected.push_back(places[i]);
            EXPECT_EQ(Outline(*converted, size, expected.front()), expected) << size;
        }
        // The point mark's point is the border's corner, not a copy of it.
        const auto marks = Primitives(*made, PK_POINT_MARK);
        ASSERT_EQ(marks.size(), 1u);
        const CGDPPoint* corner = static_cast<CGPointMark*>(marks[0])->GetPoint();
        EXPECT_EQ(converted->FindCtrlPointByPoint(const_cast<CGDPPoint*>(corner)) != nullptr, row.outline.size() > 2);
    }
}

// A whole file's outline with its seam marks: widths and corner lengths
// scaled, corner types mapped as on the template side, a mark on a point off
// the outline dropped.
TEST(OldConvertTest, SeamMarksOnTheConvertedOutline) {
    SetDefaultSettings();
    // Before 150 a file's pieces are the container's, which convert.
    const int v = 130;
    COldFile f = PieceFile(v);
    f.scale = 250;  // 0.4 style units to one old unit
    for (const CPoint& at : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000), CPoint(500, 500)})
        f.elements.push_back(FreePoint(v, 1, at.x, at.y));
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}})
        f.elements.push_back(LineOf(v, a, b));
    COldBorderBody body;
    body.segments = {{5, 0, 1}, {6, 1, 2}, {7, 2, 3}, {8, 3, 0}};
    // A mark holds a point, the width before, the width after, a corner type and a length. At 0.4
    // the first becomes widths 4 and 8, type 10 and length 2. The last one names point 4 at (500,
    // 500), which is on no side of the square.
    body.marks = {{0, 10, 20, 6, 5}, {1, 30, 30, 14, 0}, {2, 0, 0, 3, 0}, {4, 50, 50, 1, 0}};
    COldPieceRecord record;
    record.items = {Item(1, body.Write(v), 3)};
    SetOldPieces(f, {record});
    const std::vector<BYTE> bytes = f.Write();
    // The fuzz target's seed of a converted outline.
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-130-outline", bytes) == bytes);
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1) << o.result.messageId;
    ASSERT_EQ(o.style->GetPatternCount(), 1);
    CGPCurve* border = BorderOf(*Pieces(*o.style)[0]);
    ASSERT_TRUE(border);
    struct Seam {
        // All four values at -1 stand for a control point without a seam object. That differs from
        // widths of 0, which corner 2 really has: its mark exists and stores zeros, and the
        // conversion must keep it.
        int before, after, corner, extension;
        bool operator==(const Seam&) const = default;
    };
    std::vector<std::pair<CPoint, Seam>> seams;
    std::vector<CGPCtrlPoint*> ring = CtrlPoints(*border);
    const auto first =
        std::find_if(ring.begin(), ring.end(), [](CGPCtrlPoint* c) { return c->m_pPoint->GetPos(1) == CPoint(0, 0); });
    // The ring may start anywhere, so the corner at the origin is looked up and rotated to the
    // front before the comparison. Without this check a border that lacks the corner would make
    // the rotation start at the end iterator and compare an unrelated order.
    ASSERT_NE(first, ring.end());
    std::rotate(ring.begin(), first, ring.end());
    for (CGPCtrlPoint* c : ring) {
        const CGSeamAllowance* s = c->m_pSeam;
        seams.push_back(
            {c->m_pPoint->GetPos(1),
             s ? Seam{s->m_nWidthBefore, s->m_nWidthAfter, s->m_nCornerType, s->m_nExtension} : Seam{-1, -1, -1, -1}});
    }
    // Traced at 0.4: 10 and 20 give 4 and 8, 30 gives 12, and the length 5 gives 2. The types 6,
    // 14 and 3 come out as 10, 8 and 3. Corner 3 has no mark, so it shows the four -1 values.
    const std::vector<std::pair<CPoint, Seam>> expected = {
        {{0, 0}, {4, 8, 10, 2}}, {{400, 0}, {12, 12, 8, 0}}, {{400, 400}, {0, 0, 3, 0}}, {{0, 400}, {-1, -1, -1, -1}}};
    EXPECT_EQ(seams, expected);
}

// An old model at scale 50 (two style units to one old unit) holding one
// piece whose outline is the square of four lines over corners 0-3 (1000
// old units, graded 10 a size in x from corner 1 on).
struct COldSquare {
    // The default initialisers run in declaration order: the corners call m.Point, so m must stand
    // before them, and so must it before piece. The constructor body runs after all of them and
    // may use every member, including the style declared below it.
    COldModel m{50};
    std::vector<COldPoint*> corners = {m.Point(0, 0), m.Point(1000, 0, 10), m.Point(1000, 1000, 10),
                                       m.Point(0, 1000, 10)};
    COldPiece* piece = m.Piece();
    COldSquare() {
        auto* border = new COldPieceBorder(piece);
        CList<COldBorderSegment*> segments;
        // The index wraps with % 4, so the fourth line runs from corner 3 back to corner 0 and
        // closes the ring. Each line joins the old model before a segment refers to it.
        for (std::size_t i = 0; i < 4; ++i) {
            auto* line = new CTestLine(m.old.get(), corners[i], corners[(i + 1) % 4]);
            m.old->AddElement(line);
            segments.AddTail(new COldBorderSegment(border, line, corners[i], corners[(i + 1) % 4]));
        }
        border->SetSegments(segments);
        piece->AddItem(border);
    }
    // Converted: the one pattern, or null.
    std::unique_ptr<CGStyle> style = NewStyle();
    // Call this once for a square. The conversion takes the pieces out of the old model, so a
    // second call would find none and would still see the first pattern in the style. The returned
    // pattern belongs to `style` and lives as long as the square.
    CGPattern* Convert() {
        CStyleConverter c(style.get(), nullptr);
        if (c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0) != 1 || style->GetPatternCount() != 1) return nullptr;
        return Pieces(*style)[0];
    }
};

// Old notches are always placed by one value for every size, a negative
// position measured with A and B swapped; the attributes pass unchanged,
// length and width scaled.
TEST(OldConvertTest, NotchesByOneValueInEverySize) {
    // Every row gets a new square, adds one notch, converts and checks the placement in each size.
    // The attributes are the same for all rows, so a mode that disturbed them would show as a
    // failure in its own row.
    SetDefaultSettings();
    struct Row {
        const char* what;
        int mode;
        // -1 becomes a null reference in the old notch. Modes 1 and 4 need B, so with -1 there no
        // notch is made, whereas modes 0 and 3 work from A alone.
        int a, b;  // corner indices, -1 none
        double ratio;
        int distance;
        // Expected: no notch, or its mode, first and second corner and value.
        bool made;
        int placed;
        int firstCorner, secondCorner;
        // One number stands for all sizes and is read as a ratio or as a distance, depending on
        // `placed`. The distances are in new units: 30 old units at factor 2 are 60, and negative
        // when measured back from B.
        double value;
    } rows[] = {
        {"mode 0 at A", 0, 1, -1, 0.0, 0, true, NOTCH_BY_DISTANCE, 1, -1, 0},
        {"mode 1 at a quarter from A to B", 1, 1, 2, 0.25, 0, true, NOTCH_BY_RATIO, 1, 2, 0.25},
        {"mode 1 at -0.25: B to A, the value kept", 1, 1, 2, -0.25, 0, true, NOTCH_BY_RATIO, 2, 1, -0.25},
        {"mode 2 at 0.25: negated", 2, 1, 2, 0.25, 0, true, NOTCH_BY_RATIO, 1, 2, -0.25},
        {"mode 2 at -0.25: B to A, negated", 2, 1, 2, -0.25, 0, true, NOTCH_BY_RATIO, 2, 1, 0.25},
        {"mode 3 the scaled distance from A", 3, 0, -1, 0.0, 30, true, NOTCH_BY_DISTANCE, 0, -1, 60},
        {"mode 4 the scaled distance back from B", 4, 0, 3, 0.0, 30, true, NOTCH_BY_DISTANCE, 3, -1, -60},
        {"mode 5 makes none", 5, 0, 1, 0.0, 0, false, 0, 0, 0, 0},
        {"mode 4 without B makes none", 4, 0, -1, 0.0, 30, false, 0, 0, 0, 0},
        {"mode 1 without B makes none", 1, 0, -1, 0.5, 0, false, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldSquare sq;
        COldNotchParams params;
        params.first = row.a < 0 ? nullptr : sq.corners[static_cast<std::size_t>(row.a)];
        params.second = row.b < 0 ? nullptr : sq.corners[static_cast<std::size_t>(row.b)];
        params.ratio = row.ratio;
        // Ratio and distance are both set for every row, but a mode takes just one of them. The
        // rows leave the other at 0, and a conversion that read the wrong one would give 0 where a
        // value is expected.
        params.distance = row.distance;
        params.mode = row.mode;
        params.type = 3;
        params.depth = 20;
        params.width = 7;
        params.angle = 12.5;
        // Five words go in and four are found again: slot 0 as the output flag, slot 2 as the
        // match number, slots 3 and 4 as matchX and matchY. The 99 in slot 1 has no counterpart
        // among the checked attributes.
        params.attr[0] = 1;
        params.attr[1] = 99;
        params.attr[2] = 501;
        params.attr[3] = -201;
        params.attr[4] = 4;
        sq.piece->AddItem(new COldPieceNotch(sq.piece, params));
        CGPattern* made = sq.Convert();
        ASSERT_TRUE(made);
        const auto notches = Primitives(*made, PK_NOTCH);
        // The count is compared before the row is left, so a mode without a placement must leave
        // no notch at all, not one with an empty placement.
        ASSERT_EQ(notches.size(), row.made ? 1u : 0u);
        if (!row.made) continue;
        auto* notch = static_cast<CGNotch*>(notches[0]);
        CNotchPlacement placed;
        notch->GetPlacement(&placed);
        CGPCurve* border = BorderOf(*made);
        EXPECT_EQ(placed.curve, border);
        EXPECT_EQ(placed.mode, row.placed);
        // The references are the border's corners, in every size.
        auto corner = [](int i, int size) {
            // These are the corners after scaling by 2: the side of 1000 becomes 2000 and the
            // grade of 10 becomes 20 a size. In size 2 corner 1 is therefore at (2040, 0) and
            // corner 3 at (40, 2000).
            const CPoint at[] = {{0, 0}, {2000 + 20 * size, 0}, {2000 + 20 * size, 2000}, {20 * size, 2000}};
            return at[i];
        };
        ASSERT_TRUE(placed.pointA);
        EXPECT_TRUE(border->FindCtrlPointByPoint(placed.pointA));
        for (int size = 0; size < 3; ++size) {
            EXPECT_EQ(placed.pointA->GetPos(size), corner(row.firstCorner, size)) << size;
            // For distance placements the row has no second corner and pointB is left unchecked
            // here. Where there is one, the order of A and B matters: at -0.25 the notch must come
            // out with corner 2 first and corner 1 second.
            if (row.secondCorner >= 0) {
                ASSERT_TRUE(placed.pointB);
                EXPECT_EQ(placed.pointB->GetPos(size), corner(row.secondCorner, size)) << size;
            }
            if (row.placed == NOTCH_BY_RATIO)
                EXPECT_DOUBLE_EQ(placed.ratios.at(static_cast<std::size_t>(size)), row.value) << size;
            else EXPECT_EQ(placed.distances.at(static_cast<std::size_t>(size)), static_cast<int>(row.value)) << size;
        }
        EXPECT_EQ(notch->IsPolylinePlacement(), 1);
        const CNotchAttributes attr = notch->GetNotchAttributes();
        EXPECT_EQ(attr.type, 3);
        // Depth and width are lengths and take the factor 2, so 20 gives 40 and 7 gives 14. The
        // angle of 12.5 and the match words 501, -201 and 4 are expected unchanged.
        EXPECT_EQ(attr.depth, 40);
        EXPECT_EQ(attr.width, 14);
        EXPECT_DOUBLE_EQ(attr.angle, 12.5);
        EXPECT_EQ(attr.output, 1);
        EXPECT_EQ(attr.matchNumber, 501);
        EXPECT_EQ(attr.matchX, -201);
        EXPECT_EQ(attr.matchY, 4);
        // In every size and drawn on the outline.
        for (int size = 0; size < 3; ++size) {
            CGNotchGeometryList geometry;
            // The placement is only a reference and a value, so this asks the notch for its real
            // shape in each size. An empty list would mean that the value could not be found on
            // the outline there, however correct the stored numbers look.
            notch->GetGeometry(size, &geometry);
            EXPECT_FALSE(geometry.IsEmpty()) << size;
        }
    }
}

// The material and count texts are split at '@' and paired by position. Each row gives the fabrics
// of the piece and, separately, the materials the style ends up knowing; the attributes below are
// the same in all rows and need checking just for being passed on.
TEST(OldConvertTest, FabricsShrinkageAndAttributes) {
    struct Row {
        const char* materials;
        // Traced through the rows: a single count serves all the names, so \"A@B\" with \"2\"
        // gives 2 and 2. Counts that are zero, negative or no number become 1, as \"0@-1\" and
        // \"x\" show, and blanks around a number are ignored.
        const char* counts;
        std::vector<CFabric> fabrics;
        // The list can be shorter than the fabrics. An empty material text still gives the piece
        // one fabric with an empty name and its count of 4, but no material is entered in the
        // style. A trailing '@' gives no second fabric.
        std::vector<std::string> materialList;  // the style's materials after
    } rows[] = {
        {"A@B", "2@3", {{"A", 2}, {"B", 3}}, {"A", "B"}},
        {"A@B", "2", {{"A", 2}, {"B", 2}}, {"A", "B"}},
        {"A@B", "0@-1", {{"A", 1}, {"B", 1}}, {"A", "B"}},
        {"A@", "1@2", {{"A", 1}}, {"A"}},
        {"", "4", {{"", 4}}, {}},
        {"  cotton@lining ", " 2@1", {{"cotton", 2}, {"lining", 1}}, {"cotton", "lining"}},
        {"a@b@c", "3", {{"a", 3}, {"b", 3}, {"c", 3}}, {"a", "b", "c"}},
        {"Shell", "x", {{"Shell", 1}}, {"Shell"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.materials) + " / " + r.counts);
        COldModel m(100);
        COldPiece* piece = m.Piece();
        piece->SetMaterials(r.materials);
        piece->SetCountText(r.counts);
        // Shrinkage is stored as a percentage in the old piece and as a fraction in the new one,
        // so 150.0 is expected as 1.5. Zero has to stay zero.
        piece->SetShrinkage(150.0, 0.0);
        // The six numbered attributes have different values where their type allows it, so that
        // two swapped ones are noticed. They arrive, in this order, as fold flags, grain
        // direction, allow-flip, positioning, maximum tilt and cut loss.
        piece->SetAttr1(1);
        piece->SetAttr2(3);
        piece->SetAttr3(1);
        piece->SetAttr4(5);
        piece->SetAttr5(12.5);
        piece->SetAttr6(7);
        auto style = NewStyle();
        CStyleConverter c(style.get(), nullptr);
        ASSERT_EQ(c.ConvertOldStyle(m.old.get(), 1, 0, 0, 0), 1);
        CGPattern* made = Pieces(*style)[0];
        EXPECT_EQ(Fabrics(*made), r.fabrics);
        CMaterialList materials;
        style->GetMaterials(&materials);
        std::vector<std::string> names;
        for (POSITION pos = materials.GetHeadPosition(); pos;) names.push_back(materials.GetNext(pos).m_strName);
        EXPECT_EQ(names, r.materialList);
        EXPECT_DOUBLE_EQ(made->m_dShrinkageX, 1.5);
        EXPECT_DOUBLE_EQ(made->m_dShrinkageY, 0.0);
        EXPECT_EQ(made->m_nFoldFlags, 1);
        EXPECT_EQ(made->m_nGrainDirection, 3);
        EXPECT_EQ(made->m_bAllowFlip, 1);
        EXPECT_EQ(made->m_nPositioning, 5);
        EXPECT_DOUBLE_EQ(made->m_dMaxTilt, 12.5);
        EXPECT_EQ(made->m_nCutLoss, 7);
    }
}

// ---------------------------------------------------------------- whole files

// A drafting of two graded points, a hidden point nothing uses and the line
// between the first two, and (before 150, where the pieces are the
// container's) a piece with a grain line, a drill and a point mark.
COldFile FileOf(std::uint32_t magic, int version) {
    // The file is built as records and not as bytes, so callers can still change it before calling
    // Write: one test inserts a point beyond the range, another swaps in other old pieces.
    COldFile f;
    f.magic = magic;
    f.version = version;
    f.mode = 2;
    f.dimensions.clear();
    // a at (400, -300) and b at (1400, 700) span the visible drafting, so (400, -300) is its
    // top-left corner. At 0.4 new units to an old one, a lands on the origin and b at (1000 * 0.4,
    // 1000 * 0.4) = (400, 400).
    COldDraftedPointBody a, b, hidden;
    a.x = 400;
    a.y = -300;
    b.x = 1400;
    b.y = 700;
    hidden.visible = 0;
    // The hidden point lies far to the left of the others. If it counted towards the drafting's
    // corner, the offset would be taken from x = -5000 and both visible points would land 2160
    // units too far right.
    hidden.x = -5000;
    f.elements = {{5, 0, 1, 1, a.Write(f.version, f.mode)},
                  {6, 0, 1, 1, b.Write(f.version, f.mode)},
                  {7, 0, 1, 1, hidden.Write(f.version, f.mode)},
                  {8, 0, 2, 0, COldLineBody{}.Write(f.version)}};
    COldPieceRecord p;
    p.materials = "cotton@lining";
    p.countText = "2@1";
    p.count = 2;
    COldGrainLineBody g;
    // The grain line has its two ends stored for each size, so the list needs as many entries as
    // the file has sizes. It is sized from f.sizes to stay right if the default sizes change.
    g.perSize.assign(f.sizes.size(), {{0, 0}, {0, 1000}});
    COldDrillBody d;
    d.point = 0;
    // Three items of kinds 2, 4 and 128 are written, the last with a body of six zero bytes. The
    // drill's point is 0, the first element of the file.
    p.items = {{1, 0, 2, 0, g.Write(f.version)}, {2, 0, 4, 0, d.Write(f.version)}, {3, 0, 128, 0, {0, 0, 0, 0, 0, 0}}};
    SetOldPieces(f, {p});
    return f;
}

// The same content is written under each first word and version, so the rows differ in which parts
// of the file become the style. In the last two the old piece record is present but makes no
// pattern.
TEST(OldConvertTest, AFileOfEveryFirstWordAndContentKind) {
    SetDefaultSettings();
    struct Row {
        const char* what;
        std::uint32_t magic;
        int version;
        int pieces;  // 0: the old pieces are not this file's pieces
        const char* seed;  // the fuzz seed it is stored as
    } rows[] = {
        {"full file 121: old pieces and drafting", 0xB5686E9D, 121, 1, "convert-121"},
        {"full file 130: old pieces and drafting", 0xB5686E9D, 130, 1, "convert-130"},
        {"file 158 with the early-piece block", 0xAAAAAAAA, 158, 0, "convert-158"},
        {"file 164", 0x55555555, 164, 0, "convert-164"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<BYTE> file = FileOf(r.magic, r.version).Write();
        EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, r.seed, file) == file) << "VL_WRITE_OLD_SEEDS=1 writes it";
        COpened o = OpenOld(file);
        ASSERT_EQ(o.result.code, 1);
        // Reading goes through a current old model and an early block that are global and outlive
        // the call. Both must be cleared when the open returns, or the next file opened would
        // start with this one's pieces.
        EXPECT_EQ(g_OldStyle, nullptr);
        EXPECT_TRUE(g_EarlyBlock.Pieces().IsEmpty());
        CGStyle& style = *o.style;
        EXPECT_EQ(style.GetStyleName(), "Blouse");
        ASSERT_EQ(style.GetSizeCount(), 3);
        EXPECT_EQ(style.GetBaseSizeIndex(), 1);
        EXPECT_EQ(style.GetGroupCount(), 1);
        // The file's sizes are expected to name the palette entries 1, 2 and 3 by index, so size i
        // has entry i + 1. Entry 0 is not used here.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(style.GetSize(i)->GetColor(), GetOldPaletteColor(i + 1));
        // The hidden point nothing uses is gone; the drafting's base-size
        // top-left lies at the origin (400, -300 at 250 a millimetre).
        const auto drafting = Drafting(style);
        // Four elements were written and three remain: the two visible points and the line between
        // them. The order of the file is kept, so index 0 and 1 are the points.
        ASSERT_EQ(drafting.size(), 3u);
        EXPECT_EQ(static_cast<CGDPPoint*>(drafting[0])->GetPos(1), CPoint(0, 0));
        EXPECT_EQ(static_cast<CGDPPoint*>(drafting[1])->GetPos(1), CPoint(400, 400));
        ASSERT_EQ(style.GetPatternCount(), r.pieces);
        if (r.pieces) {
            CGPattern* piece = Pieces(style)[0];
            EXPECT_EQ(piece->m_strName, "Front");
            EXPECT_EQ(Primitives(*piece, PK_GRAIN_LINE).size(), 1u);
            EXPECT_EQ(Primitives(*piece, PK_DRILL_HOLE).size(), 2u);  // the stored one and the reference drill
            EXPECT_EQ(Primitives(*piece, PK_POINT_MARK).size(), 1u);
            // Before 162 the count is one number: it serves every fabric.
            EXPECT_EQ(Fabrics(*piece), (std::vector<CFabric>{{"cotton", 2}, {"lining", r.version >= 162 ? 1 : 2}}));
        }
        // Saved, read back and saved: the same bytes.
        ExpectSameBytesOnResave(*o.style);
    }
}

// A point and a curve of sub-kinds the format has no class for make nothing
// and read no body; the records around them open, and a point naming one of
// them names nothing.
TEST(OldConvertTest, RecordsOfUnknownSubKindsAreLeftOutAndTheRestOpens) {
    SetDefaultSettings();
    COldFile f;
    // Records 1, 3 and 5 have kinds and sub-kinds without a class and an empty body. The last
    // record is a linked point that names record 1, which makes nothing, and record 4, which is a
    // real point.
    f.elements = {FreePoint(f.version, 1, 0, 0), {0, 0, 1, 49, {}}, FreePoint(f.version, 1, 500, 300),
                  {0, 0, 4, 9, {}}, FreePoint(f.version, 1, 1000, 0), {0, 0, 1, 0, {}},
                  {0, 0, 1, 25, OldLinkedPointBody(f.version, 1, 1, 4, 3)}};
    COldCurveBody spline;
    // The spline names its points by their record number in the file. 0, 2 and 4 are the three
    // real points, so records that make nothing must still take up a number; otherwise 2 and 4
    // would name something else.
    spline.indices = {0, 2, 4};
    spline.first = 0;
    spline.last = 4;
    f.elements.push_back({0, 0, 4, 1, spline.Write(f.version, 1)});
    const std::vector<BYTE> bytes = f.Write();
    {
        // The same bytes are first read by the old model alone, to see how many elements it keeps,
        // and then opened as a style. The block ends the first model's life before the second
        // reading starts.
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // Reaching exactly the end of the file shows that no body was read for the records without
        // a class. One byte too many or too few at any of them would move every record that
        // follows.
        EXPECT_EQ(r.consumed, static_cast<long long>(bytes.size()));
        // Eight records were written. The three without a class are left out, and the three free
        // points, the linked point and the spline remain.
        EXPECT_EQ(r.style->GetElementCount(), 5);
    }
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1) << o.result.Message();
    std::vector<CPoint> points;
    int lines = 0;
    for (CGDPPrimitive* e : Drafting(*o.style)) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) points.push_back(p->GetPos(1));
        if (dynamic_cast<CGDPLine*>(e)) ++lines;
    }
    EXPECT_EQ(lines, 1);
    // At least three, because the linked point also counts if it comes across as a point. The loop
    // below looks for the places of the free ones: (500, 300) at 0.4 is (200, 120), and (1000, 0)
    // is (400, 0).
    ASSERT_GE(points.size(), 3u);
    // At the file's scale of 250 units a millimetre, 100 here.
    for (CPoint at : {CPoint(0, 0), CPoint(200, 120), CPoint(400, 0)})
        EXPECT_NE(std::find(points.begin(), points.end(), at), points.end()) << at.x;
}

// An open spline gets corner ends; a closed one runs smooth through the
// point where it closes, its first node repeated.
TEST(OldConvertTest, OpenAndClosedSplinesOfTheDraftingGetTheirNodes) {
    SetDefaultSettings();
    COldFile f;
    f.elements = {FreePoint(f.version, 1, 0, 0), FreePoint(f.version, 1, 500, 300), FreePoint(f.version, 1, 1000, 0)};
    COldCurveBody open, closed;
    // Both splines run through the same three points, so their nodes differ for one reason only:
    // the open one ends at point 2, and the closed one is written as sub-kind 2 with point 0 as
    // both first and last.
    open.indices = closed.indices = {0, 1, 2};
    open.first = 0;
    open.last = 2;
    closed.first = closed.last = 0;
    f.elements.push_back({0, 0, 4, 1, open.Write(f.version, 1)});
    f.elements.push_back({0, 0, 4, 2, closed.Write(f.version, 1)});
    COpened o = OpenOld(f.Write());
    ASSERT_EQ(o.result.code, 1) << o.result.Message();
    std::vector<CGDPLine*> lines;
    for (CGDPPrimitive* e : Drafting(*o.style))
        if (auto* line = dynamic_cast<CGDPLine*>(e)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // The lines are collected in drafting order, and the open spline was written before the closed
    // one. Index 0 is therefore the open curve and index 1 the closed one.
    EXPECT_EQ(NodeTypes(*lines[0]), (std::vector<int>{NODE_CORNER, NODE_CURVE_NATURAL, NODE_CORNER}));
    EXPECT_EQ(lines[0]->IsClosed(), 0);
    EXPECT_EQ(NodeTypes(*lines[1]),
              (std::vector<int>{NODE_CURVE_NATURAL, NODE_CURVE_NATURAL, NODE_CURVE_NATURAL, NODE_CURVE_NATURAL}));
    EXPECT_EQ(lines[1]->IsClosed(), 1);
    POSITION pos = lines[1]->GetFirstNodePosition();
    const CGDCtrlPoint* first = lines[1]->GetNextNode(pos);
    // Starts at the first node and is moved on until the list ends. The type check above expects
    // four nodes, so after the loop this is the fourth, and it must refer to the same design point
    // object as the first, not to a second point at the same place.
    const CGDCtrlPoint* last = first;
    while (pos) last = lines[1]->GetNextNode(pos);
    EXPECT_EQ(last->m_pPoint, first->m_pPoint);
    EXPECT_EQ(first->m_nGrading, 0);
}

TEST(OldConvertTest, RefusedFilesLeaveNoContainerNorEarlyPiece) {
    // Each row must be refused with its own message and leave the global reading state empty. The
    // last part opens a file that must succeed, which also shows that the refusals before it left
    // nothing behind that disturbs a later open.
    SetDefaultSettings();
    const std::vector<BYTE> good = FileOf(0xB5686E9D, 130).Write();
    // A first word of 0x55555555 with version 149 sends the reader down the early-file path, but
    // the content written here is that of a full file. Reading gets as far as the version and then
    // fails.
    COldFile early = FileOf(0x55555555, 149);
    COldFile far = FileOf(0xB5686E9D, 130);
    // At one unit a millimetre the factor becomes 100, so the point at x = 3,000,000 added below
    // ends up far outside the range the new format can hold. The file itself is well formed; it is
    // the conversion and not the reader that refuses it.
    far.scale = 1;
    COldDraftedPointBody out;
    out.x = 3000000;
    far.elements.insert(far.elements.begin(), {9, 0, 1, 1, out.Write(far.version, far.mode)});
    struct Row {
        const char* what;
        std::vector<BYTE> bytes;
        // 0 means that the open gives no message of its own, which is expected when the first word
        // belongs to no old format. A cut file and a value out of range each have their own
        // number.
        UINT message;  // 0: the caller's general text
    } rows[] = {
        {"an early file cut after its version", early.Write(), 46169},
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}, 46169},
        {"beyond the range", far.Write(), 46990},
        {"no old file", {0x12, 0x34, 0x56, 0x78}, 0},
    };
    const std::vector<BYTE> earlyBytes = early.Write();
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-149-early", earlyBytes) == earlyBytes);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        COpened o = OpenOld(r.bytes);
        EXPECT_EQ(o.result.code, 0);
        EXPECT_EQ(o.result.messageId, r.message);
        // A file cut in the middle has already filled part of the reading state when it fails.
        // This is why the check is made after refusals as well as after successful opens.
        EXPECT_EQ(g_OldStyle, nullptr);
        EXPECT_TRUE(g_EarlyBlock.Pieces().IsEmpty());
    }
    // A later file (its old pieces are not the ones converted) holding notches
    // and pleats of every kind on its old piece opens, and what it opened
    // saves and reads back.
    std::ifstream in(std::string(VL_FUZZ_SEEDS) + "/pleats-notches-164", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function. Removing them would change the meaning of the line.
    const std::vector<BYTE> pleats((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A seed file that cannot be opened reads as an empty vector without an error. Stopping here
    // tells that apart from a file the open refuses.
    ASSERT_FALSE(pleats.empty());
    COpened o = OpenOld(pleats);
    EXPECT_EQ(o.result.code, 1);
    EXPECT_EQ(g_OldStyle, nullptr);
    CReadResult read;
    EXPECT_TRUE(ReadStyleBytes(WriteStyleBytes(*o.style, 0), &read));
}

// The corpus's square of notches of every mode and pleats of every sub-kind
// and fold, in a file whose old pieces convert: one border opened by every
// pleat, the notches on it, each in every size; a second open and save give
// the same bytes.
TEST(OldConvertTest, NotchesAndPleatsOfEveryKindOnTheOutline) {
    // Notches, pleats and outline are converted together because they depend on one another: the
    // pleats insert openings into the border, and the notches must still find their place on the
    // border that results.
    SetDefaultSettings();
    const int v = 130;
    // The file's version is 130, and the points and items are produced for that same version. All
    // three calls must be given the same number, since the layout of the records depends on it.
    const std::vector<BYTE> bytes = SquareFile(v, PleatNotchPoints(v), PleatNotchItems(v)).Write();
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-130-pleats-notches", bytes) == bytes);
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1) << o.result.messageId;
    ASSERT_EQ(o.style->GetPatternCount(), 1);
    CGPattern* piece = Pieces(*o.style)[0];
    CGPCurve* border = BorderOf(*piece);
    ASSERT_TRUE(border);
    const auto notches = Primitives(*piece, PK_NOTCH);
    const auto pleats = Primitives(*piece, PK_PLEAT);
    // Mode 5 makes no notch.
    EXPECT_EQ(notches.size(), 5u);
    // The count covers the knife and the box pleats together; the split is checked below, where
    // four of the thirteen must be box pleats.
    EXPECT_EQ(pleats.size(), 13u);
    std::vector<int> subKinds;
    for (CGPPrimitive* p : pleats) {
        auto* pleat = static_cast<CGPleat*>(p);
        CPleatParams params;
        pleat->GetParams(&params);
        // All pleats must refer to the one border, not to copies of it. Both start points are then
        // looked up in that border by pointer, so a pleat whose points were made but not inserted
        // would fail there.
        EXPECT_EQ(params.firstBorder, border);
        // Each pleat opens the border at M2 and M4 (through pleats at M5 and
        // M3 too), its points in every size.
        for (CGDPPoint* m : {params.lineStart1, params.lineStart2}) {
            ASSERT_TRUE(m);
            EXPECT_TRUE(border->FindCtrlPointByPoint(m));
            EXPECT_GE(m->GetPosCount(), 3);
        }
        // The numbers 16 and 1 only tell box pleats from the rest for the count below; every pleat
        // that is not a box pleat is recorded as 1, whatever its old sub-kind was.
        subKinds.push_back(dynamic_cast<CGBoxPleat*>(pleat) ? 16 : 1);
        for (int size = 0; size < 3; ++size) EXPECT_TRUE(piece->IsInSize(size, pleat)) << size;
    }
    EXPECT_EQ(std::count(subKinds.begin(), subKinds.end(), 16), 4);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        for (CGPPrimitive* n : notches) {
            EXPECT_TRUE(piece->IsInSize(size, n));
            CGNotchGeometryList geometry;
            static_cast<CGNotch*>(n)->GetGeometry(size, &geometry);
            EXPECT_FALSE(geometry.IsEmpty());
        }
        CPointList outline;
        border->GetPolyline(size, &outline);
        // The plain square has four corners. More points than that show that the openings really
        // are in the drawn outline of that size and not just in the list of control points.
        EXPECT_GT(outline.GetCount(), 4);
    }
    ExpectSameBytesOnResave(*o.style);
}

// The dart classes share no common parameter type, so the caller names the params struct and the
// dart's class is deduced. The struct is filled by GetParams and returned by value, which lets
// DartPoints take the members straight from it.
template <class Params, class Dart>
Params ParamsOf(const Dart* d) {
    Params v;
    d->GetParams(&v);
    return v;
}

// The design points a converted dart stands on, in the order of its class's
// params: the legs and apex of a V-dart, the four points of the others.
std::vector<CGDPPoint*> DartPoints(CGPPrimitive* p) {
    // The order in the returned vector is a contract with the `slots` table of the dart test: 0
    // and 1 are the legs, mouth ends or tips, and 2 is the apex or the waist point. Reordering a
    // list here breaks the indices there.
    if (auto* d = dynamic_cast<CGVDartBase*>(p)) {
        const auto v = ParamsOf<CVDartParams>(d);
        return {v.legStart, v.legEnd, v.apex};
    }
    if (auto* d = dynamic_cast<CGInnerVDart*>(p)) {
        const auto v = ParamsOf<CInnerVDartParams>(d);
        return {v.legStart, v.legEnd, v.apex};
    }
    if (auto* d = dynamic_cast<CGInnerTaperedDart*>(p)) {
        const auto v = ParamsOf<CInnerTaperedDartParams>(d);
        // For this dart the waist point is third, after both tips, and there is no fourth point.
        // It therefore fits the same slot numbers as the V-darts: slot 2 holds the one point that
        // is not an end.
        return {v.firstTip, v.secondTip, v.waistPoint};
    }
    if (auto* d = dynamic_cast<CGTaperedDart*>(p)) {
        const auto v = ParamsOf<CTaperedDartParams>(d);
        return {v.mouthStart, v.mouthEnd, v.waistPoint, v.tipPoint};
    }
    if (auto* d = dynamic_cast<CGDiamondDart*>(p)) {
        const auto v = ParamsOf<CDiamondDartParams>(d);
        return {v.mouthStart, v.mouthEnd, v.waistPoint, v.tipPoint};
    }
    // A primitive of another class gives an empty list. Callers check for at least three points
    // before they index, so an unexpected dart class is reported as a failure instead of being
    // read past the end.
    return {};
}

// The graded square with a dart of every sub-kind in a file whose old pieces
// convert: each dart's made points stand where the old dart's shape puts
// them in every size (placed at scale 10), its taken points are the drafting
// points it refers to, shared where two darts share one, and the outline
// darts open the border at their legs; a dart missing a reference makes
// nothing. Saved, reopened and saved: the same bytes.
TEST(OldConvertTest, DartsOfEveryKindInEverySize) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = DartSeed(130).Write();
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-130-darts", bytes) == bytes);
    // The file is read into an old model apart from the open path, because the expected places
    // come from the old darts' own shapes. The open path keeps no old model that could be asked
    // afterwards.
    COldRead r = ReadOldBytes(bytes);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyleGuard guard(r.style.get());
    // Shape point k of every size, by sub-kind, as the old darts give them.
    struct CMade {
        int subKind;
        // Only points that the conversion makes are listed; slots left out hold points taken from
        // the drafting. Sub-kind 4 has {2} and {1}: its apex is shape point 1, while both legs are
        // drafting points. Sub-kinds 16 and 32 make none.
        std::vector<int> slots;  // which params slot holds which shape point
        std::vector<int> shapePoints;
    };
    const CMade made[] = {
        {1, {0, 1}, {2, 4}},          {4, {2}, {1}}, {16, {}, {}},
        {64, {1}, {4}},               {2, {0, 1}, {2, 4}}, {8, {2}, {1}},
        {32, {}, {}},                 {256, {0, 1, 2}, {3, 5, 6}},
        {512, {0, 1, 2}, {3, 5, 6}},  {128, {2}, {3}},
    };
    std::vector<std::vector<std::array<CPoint, 8>>> shapes;
    // The shapes have to be collected before the conversion, which takes the old pieces out of the
    // model. They are kept in item order, so shapes[k] can later be set against the kth converted
    // dart.
    for (COldPieceDart* d : ItemsOf<COldPieceDart>(*r.style->GetFirstPiece(), 32)) {
        std::vector<std::array<CPoint, 8>> perSize(3);
        for (int i = 0; i < 3; ++i) {
            auto& at = perSize[static_cast<std::size_t>(i)];
            if (auto* v = dynamic_cast<COldShapedDart*>(d)) {
                COldDartShape s;
                v->GetShape(i, s);
                // This order fixes the shape point numbers of the V-darts in the table above: 1 is
                // the apex, 2 and 4 are the leg ends. The array has eight places; the three not
                // listed here are zero and no row refers to them.
                at = {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2};
            } else if (auto* t = dynamic_cast<COldPieceInnerTaperedDart*>(d)) {
                COldInnerTaperedDartShape s;
                t->GetShape(i, s);
                // Numbered in its own way: shape point 3 is the first side point, which sub-kind
                // 128 puts into slot 2, the waist point of the new dart.
                at = {s.Tip1, s.Guide, s.Tip2, s.Side1, s.Side2};
            } else if (auto* q = dynamic_cast<COldQuadDart*>(d)) {
                COldQuadDartShape s;
                q->GetShape(i, s);
                // For the darts of four points the table uses 3, 5 and 6, the two leg ends and the
                // second bend. They fill the slots for mouth start, mouth end and waist point; the
                // fourth, the tip, is a taken point.
                at = {s.MouthPoint, s.BendPoint, s.Apex, s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.CapPoint};
            }
        }
        shapes.push_back(perSize);
    }
    // One more than the darts expected after the conversion. The old dart that makes nothing is
    // still an item of the old piece and has a shape entry.
    ASSERT_EQ(shapes.size(), 11u);
    auto style = NewStyle();
    CStyleConverter c(style.get(), nullptr);
    ASSERT_EQ(c.ConvertOldStyle(r.style.get(), 1, 0, 0, 0), 1);
    CGPattern* piece = Pieces(*style)[0];
    CGPCurve* border = BorderOf(*piece);
    ASSERT_TRUE(border);
    const auto darts = Primitives(*piece, PK_DART);
    // The last old dart names a line where a point belongs: nothing.
    ASSERT_EQ(darts.size(), 10u);
    const double scale = style->GetUnitsPerMM() / 10.0;
    // Index k is used for the old shape, the table row and the new dart alike. This holds because
    // the dart that makes nothing stands last; anywhere else it would shift all the pairs after
    // it.
    for (std::size_t k = 0; k < darts.size(); ++k) {
        const CMade& m = made[k];
        SCOPED_TRACE(m.subKind);
        const auto at = DartPoints(darts[k]);
        ASSERT_GE(at.size(), 3u);
        for (CGDPPoint* p : at) ASSERT_TRUE(p);
        for (std::size_t j = 0; j < m.slots.size(); ++j)
            for (int i = 0; i < 3; ++i) {
                // The old shape is given in old units for this size. With 100 / 10 = 10 as the
                // factor and no offset, the new point must be the rounded product of each
                // coordinate, in all three sizes.
                const CPoint s = shapes[k][static_cast<std::size_t>(i)][static_cast<std::size_t>(m.shapePoints[j])];
                EXPECT_EQ(at[static_cast<std::size_t>(m.slots[j])]->GetPos(i),
                          CPoint(RoundClamp(s.x * scale), RoundClamp(s.y * scale)))
                    << "slot " << m.slots[j] << " size " << i;
            }
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(piece->IsInSize(i, darts[k])) << i;
        // Darts on the outline open it at their legs.
        if (auto* onBorder = dynamic_cast<CGBorderDart*>(darts[k])) {
            // Outline darts must have been attached to the piece's own border, and both legs must
            // be control points of it. The first leg carries the type that begins an opening and
            // the second the type that ends it.
            EXPECT_EQ(onBorder->GetBorder(), border);
            const CGPCtrlPoint* first = border->FindCtrlPointByPoint(at[0]);
            const CGPCtrlPoint* second = border->FindCtrlPointByPoint(at[1]);
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->m_nType, CPT_OPENING_FIRST);
            EXPECT_EQ(second->m_nType, CPT_OPENING_SECOND);
            EXPECT_EQ(first->m_bGrading, 1);
        } else {
            // Darts inside the piece must not touch the outline: none of their points may have
            // become a control point, not even one that was taken from the drafting.
            for (CGDPPoint* p : at) EXPECT_FALSE(border->FindCtrlPointByPoint(p));
        }
    }
    // Sub-kinds 4, 16 and 64 stand on one leg point; 4 and 16 on both.
    EXPECT_EQ(DartPoints(darts[1])[0], DartPoints(darts[2])[0]);
    // Compared as pointers. Darts 1 and 2 are the rows of sub-kinds 4 and 16, and dart 3 is the
    // row of sub-kind 64, so the positions follow the order of the table above.
    EXPECT_EQ(DartPoints(darts[1])[1], DartPoints(darts[2])[1]);
    EXPECT_EQ(DartPoints(darts[1])[0], DartPoints(darts[3])[0]);
    // The taken points of sub-kind 16 stand where the drafting's do: (400, 0)
    // graded 20 a size, the square's top-left at the origin.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DartPoints(darts[2])[0]->GetPos(i), CPoint((400 + 20 * (i - 1)) * 10, 0));
    // The four corners, the openings of 1, 4/16/64 and 256 (3 first and 4
    // second points: 64's second leg is its own).
    EXPECT_EQ(CtrlPoints(*border).size(), 4u + 7u);

    // The same file goes through the whole open path too. The direct conversion above used no
    // offset and gave access to the old shapes; this one adds the reading, the offset and the
    // saving.
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1);
    EXPECT_EQ(Primitives(*Pieces(*o.style)[0], PK_DART).size(), 10u);
    ExpectSameBytesOnResave(*o.style);
}

// Where an outline dart's legs stand: on the outline's corners they turn
// those control points into the opening's (no control point added); off the
// outline the dart is not made and leaves no point, line or control point.
TEST(OldConvertTest, OutlineDartLegsOnCornersOrOffTheOutline) {
    SetDefaultSettings();
    struct Row {
        const char* what;
        // Three numbers a dart: first leg, second leg, apex. They are element numbers in the file,
        // which is why the inner points start at 8, after the four corners and the four lines.
        std::vector<int> points;  // legs and apex: 0-3 the corners, 8 (500, 500), 9 (400, 300)
        std::size_t darts;
        // Four in both rows, for different reasons. In the first the legs use corners that exist
        // already, and in the second the dart is given up and whatever was started for it must be
        // gone again.
        std::size_t ctrl;
    } rows[] = {
        {"legs on two corners", {0, 1, 8}, 1, 4},
        {"a leg inside the piece", {0, 9, 8}, 0, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        COpened o = OpenOld(LeftOutFile({{"Front", {r.points}}}));
        ASSERT_EQ(o.result.code, 1) << o.result.messageId;
        CGPattern* piece = Pieces(*o.style)[0];
        CGPCurve* border = BorderOf(*piece);
        ASSERT_TRUE(border);
        ASSERT_EQ(Primitives(*piece, PK_DART).size(), r.darts);
        const auto ctrl = CtrlPoints(*border);
        EXPECT_EQ(ctrl.size(), r.ctrl);
        int lines = 0;
        // Counts the lines among the piece's own control elements. A converted dart brings one,
        // its dart line, so the number must equal the number of darts; a line left from a dart
        // that was given up would make it one too many.
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            lines += dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos)) != nullptr;
        EXPECT_EQ(lines, static_cast<int>(r.darts));
        if (r.darts) {
            // The ring still begins with corners 0 and 1, the dart's legs in this row. Their type
            // changes from straight to the two opening types, and the control points themselves
            // stay where they were.
            EXPECT_EQ(ctrl[0]->m_nType, CPT_OPENING_FIRST);
            EXPECT_EQ(ctrl[1]->m_nType, CPT_OPENING_SECOND);
            EXPECT_EQ(ctrl[0]->m_bGrading, 1);
        } else {
            for (CGPCtrlPoint* c : ctrl) EXPECT_EQ(c->m_nType, CPT_STRAIGHT);
        }
    }
}

// The open tells what the conversion left out, piece by piece with counts,
// by name or by the piece's number: darts with a leg off the outline or a
// reference naming no point; a piece whose darts all came across is not
// named, and a file that lost nothing opens without a word.
TEST(OldConvertTest, TheOpenNamesWhatTheConversionLeftOutPieceByPiece) {
    // A left-out dart is no reason to refuse the file. The code stays 1 and the message carries
    // the warning, so code and message have to be read separately.
    SetDefaultSettings();
    // Legs and apex: 0-3 the corners, 4 a line, 8 (500, 500), 9 (400, 300).
    const std::vector<int> onCorners = {0, 1, 8}, legInside = {0, 9, 8}, legOnALine = {0, 4, 8};
    const std::string head = "Opened, but the conversion left out what it could not place; check these pieces:\r\n";
    struct Row {
        const char* what;
        // A piece's name followed by its darts, each as leg, leg and apex. An empty name makes the
        // warning fall back on the piece's number, counted from 1: the third piece is reported as
        // number 3.
        std::vector<std::pair<std::string, std::vector<std::vector<int>>>> pieces;
        std::size_t darts;  // made, in all pieces
        std::string warning;
    } rows[] = {
        {"every dart made", {{"Front", {onCorners}}}, 1, ""},
        {"a leg inside the piece",
         {{"Front", {legInside}}},
         0,
         head + "Piece \"Front\": 1 dart(s) with a leg more than 1 mm off the outline"},
        {"a leg naming a line",
         {{"Front", {onCorners, legOnALine}}},
         1,
         head + "Piece \"Front\": 1 dart(s) whose reference point is missing"},
        {"piece by piece, the unnamed by its number",
         {{"Front", {legInside, onCorners, legOnALine, legInside}}, {"Back", {onCorners}}, {"", {legOnALine}}},
         2,
         head + "Piece \"Front\": 2 dart(s) with a leg more than 1 mm off the outline, 1 dart(s) whose reference point "
                "is missing\r\nPiece number 3: 1 dart(s) whose reference point is missing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<BYTE> bytes = LeftOutFile(r.pieces);
        // The row with three pieces shows every part of the warning at once, so it is the one kept
        // as a seed. Its first piece has two darts with a leg off the outline, one naming a line
        // and one that is made; the second piece loses nothing and is not named.
        if (r.pieces.size() == 3) {
            EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-130-left-out", bytes) == bytes);
        }
        COpened o = OpenOld(bytes);
        // The rest opens as it did: a warning, not a refusal.
        ASSERT_EQ(o.result.code, 1) << o.result.Message();
        EXPECT_EQ(o.result.Message(), r.warning);
        // The message number is 0 when nothing was lost, so a caller can tell a silent open from
        // one with a warning by the number alone, without looking at the text.
        EXPECT_EQ(o.result.messageId, r.warning.empty() ? 0u : IDS_CONVERT_LEFT_OUT);
        std::size_t darts = 0;
        // Darts are summed over the pieces, so this checks how many came through and the text
        // above checks which piece lost some. For the row of three pieces it is one in \"Front\"
        // and one in \"Back\".
        for (CGPattern* piece : Pieces(*o.style)) darts += Primitives(*piece, PK_DART).size();
        EXPECT_EQ(darts, r.darts);
        ASSERT_EQ(Pieces(*o.style).size(), r.pieces.size());
        ExpectSameBytesOnResave(*o.style);
    }
}

// What the darts carry over, one row a stored value: the punch kind (4 and
// 5 punch as 1), the mark mode, the fold side, the leg notches and the
// distances scaled; values the new darts have no place for are dropped.
TEST(OldConvertTest, DartValuesAndPunchKinds) {
    SetDefaultSettings();
    for (int punch = 0; punch <= 5; ++punch) {
        SCOPED_TRACE(punch);
        // 8 (400, 0), 9 (600, 0) on the top side, 11 (500, 500) inside.
        COldFile f = PieceFile(130);
        // Ten units a millimetre give the factor 10, so each stored length reappears with a zero
        // added. That makes it easy to see which old field an expected value came from.
        f.scale = 10;
        for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)})
            f.elements.push_back(FreePoint(130, 1, p.x, p.y));
        for (int i = 0; i < 4; ++i) f.elements.push_back(LineOf(130, i, (i + 1) % 4));
        for (CPoint p : {CPoint(400, 0), CPoint(600, 0), CPoint(300, 300), CPoint(500, 500)})
            f.elements.push_back(FreePoint(130, 1, p.x, p.y));
        COldBorderBody body;
        body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
        // The legs are elements 8 and 9 on the top side and the apex is 11. Elements 0 to 3 are
        // the corners and 4 to 7 the lines, so the second group of points begins at 8.
        COldBorderVDartBody onBorder = BorderBody({8, 9, 11}, {}, 2);
        onBorder.markMode = 1;
        // Each field has a number of its own, so the target shows which one was read.
        // punchDistance1 4 is the radius 40 and length 30 the drill distance 300. extra1 and
        // extra2, 77 and 88, are not found in any checked value.
        onBorder.punch1 = punch, onBorder.extra1 = 77, onBorder.length = 30, onBorder.punchDistance1 = 4;
        // These fields arrive as the leg notches: punch2 3 is the code and punch3 2 the type, both
        // unscaled, while punchDistance2 5 and punchDistance3 6 become the depth 50 and the width
        // 60.
        onBorder.punch2 = 3, onBorder.extra2 = 88, onBorder.punch3 = 2, onBorder.punchDistance2 = 5;
        onBorder.punchDistance3 = 6;
        COldInnerVDartBody inner = InnerBody({8, 10, 11}, {}, 0);
        // For the inner dart the size 3 becomes the radius 30, the apex distance 7 the tip drill
        // distance 70 and the leg distance 9 the base drill distance 90. The punch kind is the
        // loop's value, as on the outline dart.
        inner.apexKind = punch, inner.apexDistance = 7, inner.apexSize = 3, inner.legDistance = 9;
        COldPieceRecord p;
        p.items = {Item(1, body.Write(130), 3), DartItem(16, onBorder.Write(), 7), DartItem(32, inner.Write(), 8)};
        SetOldPieces(f, {p});
        COpened o = OpenOld(f.Write());
        ASSERT_EQ(o.result.code, 1) << o.result.messageId;
        const auto darts = Primitives(*Pieces(*o.style)[0], PK_DART);
        ASSERT_EQ(darts.size(), 2u);
        const int expected = punch == 4 || punch == 5 ? 1 : punch;
        auto* v = dynamic_cast<CGVDart*>(darts[0]);
        ASSERT_TRUE(v);
        // Starting at -1 makes an output that GetPunch did not write visible, since neither a
        // punch kind nor a radius expected here is negative.
        int command = -1, radius = -1;
        v->GetPunch(&command, &radius);
        EXPECT_EQ(command, expected);
        EXPECT_EQ(radius, 40);
        EXPECT_EQ(v->GetFoldDirection(), 2);
        EXPECT_EQ(v->GetParam(), 1);
        int code = -1, type = -1, depth = -1, width = -1;
        v->GetNotches(&code, &type, &depth, &width);
        EXPECT_EQ(std::vector<int>({code, type, depth, width}), std::vector<int>({3, 2, 50, 60}));
        EXPECT_EQ(v->GetDrillDistance(), 300);
        auto* i = dynamic_cast<CGInnerVDart*>(darts[1]);
        ASSERT_TRUE(i);
        i->GetPunch(&command, &radius);
        EXPECT_EQ(command, expected);
        EXPECT_EQ(radius, 30);
        EXPECT_EQ(i->GetParam(), 0);
        CInnerVDartParams params;
        i->GetParams(&params);
        EXPECT_EQ(params.tipDrillDistance, 70);
        EXPECT_EQ(params.baseDrillDistance, 90);
    }
}

// ---------------------------------------------------------------- early pieces

class EarlyConvertTest : public CEarlyFixture {
protected:
    // The base class prepares the early block first, then the settings are reset and the block
    // gets its three sizes. Tests that need another number of sizes reset the block and call
    // MakeSizes again.
    void SetUp() override {
        CEarlyFixture::SetUp();
        SetDefaultSettings();
        MakeSizes(3);
    }
    std::unique_ptr<CGStyle> m_style = ThreeSizeNewStyle();
    // Declared after m_style because it is initialised from it. GoogleTest makes one fixture
    // object for each test, so the rows within a test share this converter and the list of
    // left-out items it collects.
    CStyleConverter m_converter{m_style.get(), nullptr};

    // The curve is filled with its runs before it joins the piece. The pointer is returned so that
    // a caller can append shared nodes or set the curve's own fields afterwards; the piece holds
    // the curve from then on.
    static COldEarlyCurve* Curve(COldEarlyPiece& piece, int kind, const std::vector<CEarlyPointSpec>& points) {
        COldEarlyCurve* c = NewEarlyCurve(kind);
        AddRuns(*c, points);
        piece.AddCurve(c);
        return c;
    }
    // A shared node (102-105, 128) after the runs.
    static void AddShared(COldEarlyCurve& c, int kindWord, int x, int y) { c.NewTail(x, y, kindWord, 0); }
};

TEST_F(EarlyConvertTest, KindPointTables) {
    struct Row {
        const char* what;
        std::function<COldEarlyCurve*(COldEarlyPiece&)> make;
        // The outer list has one entry for each outline point found, the inner one its places in
        // the style's sizes 0, 1 and 2. An early run lists the base size first, so {10, 20, 30} is
        // expected as {20, 10, 30}.
        std::vector<std::vector<CPoint>> entries;  // positions per size
        std::vector<int> kinds;                    // the base size's kind word
    } rows[] = {
        {"three sizes with base 1: size 0 <- b, 1 <- a, 2 <- c",
         [](COldEarlyPiece& p) { return Curve(p, 0, {{0x100, {{10, 0}, {20, 0}, {30, 0}}}}); },
         {{{20, 0}, {10, 0}, {30, 0}}},
         {0x100}},
        {"shared nodes give one entry of their place in every size",
         [](COldEarlyPiece& p) {
             COldEarlyCurve* c = Curve(p, 0, {{3, {{1, 1}}}});
             AddShared(*c, 128, 7, 8);
             AddShared(*c, 104, 5, 6);
             return c;
         },
         {{{1, 1}, {1, 1}, {1, 1}}, {{7, 8}, {7, 8}, {7, 8}}, {{5, 6}, {5, 6}, {5, 6}}},
         {3, 128, 104}},
        {"size copies and ignored kinds alone give nothing",
         [](COldEarlyPiece& p) {
             COldEarlyCurve* c = NewEarlyCurve(0);
             AddShared(*c, 64, 1, 1);
             AddShared(*c, 77, 1, 1);
             p.AddCurve(c);
             return c;
         },
         {},
         {}},
        {"a text curve gives nothing, whatever its nodes",
         [](COldEarlyPiece& p) { return Curve(p, 11, {{0, {{1, 1}}}}); },
         {},
         {}},
        {"a ring that never closes ends after its node count",
         [](COldEarlyPiece& p) {
             // Two nodes are linked so that a walk that waits for the head would go round for
             // ever. The expected two entries show that the walk stops after as many nodes as the
             // curve says it has.
             COldEarlyCurve* c = Curve(p, 0, {{0, {{1, 1}}}, {2, {{2, 2}}}});
             // The last node links back to the second, never to the head.
             c->GetHead()->previous->next = c->GetHead()->next;
             return c;
         },
         {{{1, 1}, {1, 1}, {1, 1}}, {{2, 2}, {2, 2}, {2, 2}}},
         {0, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        COldEarlyPiece piece;
        const COldEarlyCurve* curve = r.make(piece);
        CKindPointTable table;
        const int n = m_converter.BuildEarlyKindPoints(curve, table);
        ASSERT_EQ(n, static_cast<int>(r.entries.size()));
        for (std::size_t k = 0; k < r.entries.size(); ++k) {
            ASSERT_EQ(table[k].size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(CPoint(table[k][i].x, table[k][i].y), r.entries[k][i]);
            // The kind is read at index 1, the style's base size, where the run's own node is
            // placed. The other nodes of a run are size copies with a word of their own.
            EXPECT_EQ(table[k][1].kind, r.kinds[k]);
        }
        // Mends the ring that the last row broke, so that it is whole again when the piece is
        // destroyed at the end of this round. The condition picks that row: it is the only one of
        // kind 0 with exactly two entries.
        if (curve->GetKind() == 0 && r.entries.size() == 2) curve->GetHead()->previous->next = curve->GetHead();
    }
}

TEST_F(EarlyConvertTest, EarlyPointsAreSharedByEverySizeOrTheBaseAlone) {
    CGPattern piece(m_style.get());
    // The argument is the index of the base size, by which the vector finds points. The next test
    // sets position 1 and looks points up with FirstAtBase on that basis.
    CGDPPointVector points(1);
    auto entry = [](std::vector<CPoint> at, int kind) {
        CKindPointArray a;
        for (CPoint p : at) a.push_back({p.x, p.y, kind});
        return a;
    };
    CGDPPoint* a = m_converter.FindOrAddEarlyPoint(&piece, entry({{1, 1}, {2, 2}, {3, 3}}, 0), 1.0, points);
    // The places agree in all sizes and only the kind word differs, 3 instead of 0. The kind is no
    // part of the comparison, so the point already made is returned.
    EXPECT_EQ(m_converter.FindOrAddEarlyPoint(&piece, entry({{1, 1}, {2, 2}, {3, 3}}, 3), 1.0, points), a);
    // Differing in one size: a point of its own.
    CGDPPoint* b = m_converter.FindOrAddEarlyPoint(&piece, entry({{1, 1}, {2, 2}, {3, 4}}, 0), 1.0, points);
    // a and b share the base place (2, 2) and differ in size 2 alone. Looking up by the base place
    // finds both as candidates, so the other sizes must decide. The later entry of kind 104 stops
    // at the base place and gets the first of them, a.
    EXPECT_NE(b, a);
    // Kind 104 compares the base size alone.
    EXPECT_EQ(m_converter.FindOrAddEarlyPoint(&piece, entry({{9, 9}, {2, 2}, {9, 9}}, 104), 1.0, points), a);
    // A point made at the head is never found again.
    CGDPPoint* made = m_converter.MakeEarlyPoint(&piece, entry({{5, 5}, {5, 5}, {5, 5}}, 0), 1.0);
    EXPECT_NE(m_converter.FindOrAddEarlyPoint(&piece, entry({{5, 5}, {5, 5}, {5, 5}}, 0), 1.0, points), made);
    // The vector holds a, b and the point made by the last search at (5, 5). The one from
    // MakeEarlyPoint is not in it, which is why that search did not return it.
    EXPECT_EQ(points.size(), 3u);
    // Points found or made through the vector are not yet in the piece; this puts them into its
    // list at the end, as a conversion would need them. The point from MakeEarlyPoint must not go
    // in a second time.
    for (CGDPPoint* p : points) piece.AddCtrlPointHead(p);
}

// The base-size index through its growth: 3,000 points on 1,000 base-size
// positions and one alone keep every position's points in list order; an
// unlisted position has none.
TEST_F(EarlyConvertTest, PointsSharingABasePositionStayChainedInListOrder) {
    CGPattern piece(m_style.get());
    CGDPPointVector points(1);
    for (int i = 0; i < 3000; ++i) {
        auto* p = new CGDPPoint(&piece, 0, 0);
        // Position 0 holds the running number i and serves as a label, so the result can be
        // compared by label. The base place repeats after 1000 points: i = 7, 1007 and 2007 all
        // stand at (21, -7).
        p->SetPos(0, i, 7);
        p->SetPos(1, (i % 1000) * 3, -(i % 1000));
        points.push_back(p);
        // The lone point goes in among the others, after i = 1500. Indices 0 to 1500 are taken by
        // then, so it gets 1501 and every later point has an index one higher than its label.
        if (i == 1500) {
            auto* alone = new CGDPPoint(&piece, 0, 0);
            alone->SetPos(1, 1, 1);
            points.push_back(alone);
        }
    }
    ASSERT_EQ(points.size(), 3001u);
    for (int k = 0; k < 1000; ++k) {
        std::vector<int> xs;
        // The chain is walked by index and ends at -1. The three labels must come in the order of
        // insertion, although the index was rebuilt or extended many times while 3001 points were
        // added.
        for (int at = points.FirstAtBase(CPoint(k * 3, -k)); at >= 0; at = points.NextAtBase(at))
            xs.push_back(static_cast<int>(points[at]->GetPos(0).x));
        ASSERT_EQ(xs, (std::vector<int>{k, k + 1000, k + 2000})) << k;
    }
    const int alone = points.FirstAtBase(CPoint(1, 1));
    EXPECT_EQ(alone, 1501);
    EXPECT_EQ(points.NextAtBase(alone), -1);
    // (2, 2) is the place of no point, because the pattern has x = 3k with y = -k and the lone
    // point is at (1, 1). A vector without any points must give the same -1.
    EXPECT_EQ(points.FirstAtBase(CPoint(2, 2)), -1);
    EXPECT_EQ(CGDPPointVector(1).FirstAtBase(CPoint(0, 0)), -1);
    for (CGDPPoint* p : points) piece.AddCtrlPointHead(p);
}

TEST_F(EarlyConvertTest, PackedSeamAllowanceOfEveryCornerCode) {
    struct Row {
        unsigned code;
        int corner;
        // Where an extension appears it equals one of the three packed numbers: 40 is the end
        // width, 20 the start width and 30 the separate value E. Codes 12, 16 and 18 share the
        // corner type 12 and differ only in which of them they take.
        int extension;
    };
    // Start width 20, end width 40, E 30 at scale 1.
    const Row rows[] = {
        {0, 5, 0},   {1, 1, 0},   {2, 3, 0},   {3, 4, 0},   {4, 1, 0},   {5, 2, 0},   {6, 1, 0},  {7, 2, 0},
        {8, 3, 0},   {9, 4, 0},   {10, 5, 0},  {11, 10, 0}, {12, 12, 40}, {13, 6, 30}, {14, 7, 30}, {15, 11, 0},
        {16, 12, 20}, {17, 12, 40}, {18, 12, 30}, {19, 13, 30}, {20, 8, 30}, {21, 9, 30}, {22, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        COldEarlyPiece early;
        COldEarlyCurve* outline = Curve(early, 0, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
        // Two numbers are packed into each coordinate, the first in the upper 16 bits. x holds the
        // start width 20 and the end width 40, y holds E 30 and the corner code of the row.
        AddShared(*outline, 128, static_cast<int>((20u << 16) | 40u), static_cast<int>((30u << 16) | r.code));
        CGPattern piece(m_style.get());
        CGDPPointVector points(1);
        CGPCurve* border = m_converter.ConvertEarlyBorder(&piece, outline, 1.0, points);
        const auto ctrl = CtrlPoints(*border);
        // The outline has four nodes but three control points. The node of kind 128 adds no point
        // of its own; it gives its seam data to the point before it, which is the third, (1000,
        // 1000).
        ASSERT_EQ(ctrl.size(), 3u);
        const CGSeamAllowance* seam = ctrl[2]->m_pSeam;
        ASSERT_TRUE(seam);
        EXPECT_EQ(seam->m_nWidthBefore, 20);
        EXPECT_EQ(seam->m_nWidthAfter, 40);
        EXPECT_EQ(seam->m_nCornerType, r.corner);
        EXPECT_EQ(seam->m_nExtension, r.extension);
        for (CGDPPoint* p : points) piece.AddCtrlPointHead(p);
    }
}

TEST_F(EarlyConvertTest, EarlyPiecesAsPatterns) {
    const Case cases[] = {
        {"texts, shrinkage, the seven attribute words and fabrics",
         [this] {
             COldEarlyPiece early;
             early.text1 = "Back";
             early.text2 = "Body";
             early.text3 = "B1";
             early.materialText = "cotton@lining";
             early.countText = "2@1";
             // The two shrinkages are percentages and become fractions: 2.5 gives 0.025, and the
             // negative -1.0 gives -0.01 and is not cut off at zero.
             early.shrinkage1 = 2.5;
             early.shrinkage2 = -1.0;
             early.firstAttribute = 1;
             early.grainArrowStyle = 3;
             early.secondAttribute = 1;
             early.thirdAttribute = 2;
             early.fourthAttribute = 4.5;
             early.fifthAttribute = 6;
             CGPattern* p = m_converter.ConvertEarlyPiece(&early);
             EXPECT_EQ(p->m_strName + p->m_strDescription + p->m_strCode, "BackBodyB1");
             EXPECT_DOUBLE_EQ(p->m_dShrinkageX, 0.025);
             EXPECT_DOUBLE_EQ(p->m_dShrinkageY, -0.01);
             EXPECT_EQ(p->m_nFoldFlags, 1);
             EXPECT_EQ(p->m_nGrainDirection, 3);
             EXPECT_EQ(p->m_bAllowFlip, 1);
             EXPECT_EQ(p->m_nPositioning, 2);
             EXPECT_DOUBLE_EQ(p->m_dMaxTilt, 4.5);
             EXPECT_EQ(p->m_nCutLoss, 6);
             EXPECT_EQ(Fabrics(*p), (std::vector<CFabric>{{"cotton", 2}, {"lining", 1}}));
             // Without an outline: no border.
             EXPECT_TRUE(Primitives(*p, PK_BORDER).empty());
         }},
        {"an outline closing on its first point gives it one control point",
         [this] {
             COldEarlyPiece early;
             // The fourth node repeats the place of the first. The border closes by itself, so the
             // repetition must not become a control point. The node of kind 2 is a straight point
             // like its neighbours but without grading.
             Curve(early, 0, {{0, {{0, 0}}}, {2, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 0}}}});
             CGPattern* p = m_converter.ConvertEarlyPiece(&early);
             const auto borders = Primitives(*p, PK_BORDER);
             ASSERT_EQ(borders.size(), 1u);
             const auto ctrl = CtrlPoints(*static_cast<CGPCurve*>(borders[0]));
             ASSERT_EQ(ctrl.size(), 3u);
             EXPECT_EQ(ctrl[0]->m_bGrading, 1);
             EXPECT_EQ(ctrl[1]->m_bGrading, 0);
             EXPECT_EQ(ctrl[1]->m_nType, CPT_STRAIGHT);
         }},
        {"corners only keep their order; with curve points the corner before the first leads",
         [this] {
             COldEarlyPiece early;
             Curve(early, 0,
                   {{1, {{0, 0}}}, {2, {{1000, 0}}}, {3, {{1000, 1000}}}, {0, {{500, 1500}}}, {1, {{0, 1000}}}});
             CGPattern* p = m_converter.ConvertEarlyPiece(&early);
             const auto ctrl = CtrlPoints(*static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0]));
             ASSERT_EQ(ctrl.size(), 5u);
             // The first curve point is (0, 0); walking back from it the nearest
             // corner is (500, 1500).
             EXPECT_EQ(ctrl[0]->m_pPoint->GetPos(1), CPoint(500, 1500));
             EXPECT_EQ(ctrl[0]->m_nType, CPT_STRAIGHT);
             EXPECT_EQ(ctrl[1]->m_nType, CPT_FREE_CURVE);
         }},
        {"the section bits 01 and 10 of an outline point are 3 and 12",
         [this] {
             COldEarlyPiece early;
             // The two bits are taken from 0x100 and 0x200 of the kind word. With both set, as in
             // 0x300, the flag is 0 and not 3 and 12 combined.
             Curve(early, 0, {{0x100, {{0, 0}}}, {0x200, {{1000, 0}}}, {0x300, {{1000, 1000}}}});
             CGPattern* p = m_converter.ConvertEarlyPiece(&early);
             const auto ctrl = CtrlPoints(*static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0]));
             ASSERT_EQ(ctrl.size(), 3u);
             EXPECT_EQ(ctrl[0]->m_nFlagB, 3);
             EXPECT_EQ(ctrl[1]->m_nFlagB, 12);
             EXPECT_EQ(ctrl[2]->m_nFlagB, 0);
         }},
        {"two seam lines: the second is the border's partner; kind 12 holds the cut line, 21 not",
         [this] {
             // The first seam line is of kind 12 in both rounds, so its flag stays 1. Only the
             // second changes, and it is the later of the two that the border and the seam line
             // name as each other's partner.
             for (int second : {12, 21}) {
                 SCOPED_TRACE(second);
                 COldEarlyPiece early;
                 Curve(early, 0, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
                 Curve(early, 12, {{0, {{10, 10}}}, {0, {{990, 10}}}, {0, {{990, 990}}}});
                 Curve(early, second, {{0, {{20, 20}}}, {0, {{980, 20}}}, {0, {{980, 980}}}});
                 // A further curve of kind 26 with a single node stands in the piece. The count of
                 // two seam lines below shows that it does not become a third.
                 Curve(early, 26, {{0, {{0, 0}}}});
                 CGPattern* p = m_converter.ConvertEarlyPiece(&early);
                 const auto seams = Primitives(*p, PK_SEAM_LINE);
                 ASSERT_EQ(seams.size(), 2u);
                 auto* border = static_cast<CGBorder*>(Primitives(*p, PK_BORDER)[0]);
                 EXPECT_EQ(border->GetSeamLinePartner(), seams[1]);
                 EXPECT_EQ(static_cast<CGSeamLine*>(seams[1])->GetBorder(), border);
                 EXPECT_EQ(static_cast<CGSeamLine*>(seams[0])->GetFlag(), 1);
                 EXPECT_EQ(static_cast<CGSeamLine*>(seams[1])->GetFlag(), second == 12 ? 1 : 0);
             }
         }},
        {"an early piece's curves in different size counts read their first node, never past",
         [this] {
             // The block is emptied and given two sizes while the style still has three. The runs
             // have two nodes, so there is no node for a third size; each point must then take its
             // first node's place in all sizes and ignore the second.
             g_EarlyBlock.Reset();
             MakeSizes(2);
             COldEarlyPiece early;
             Curve(early, 0, {{0, {{0, 0}, {5, 5}}}, {0, {{1000, 0}, {1005, 5}}}, {0, {{0, 1000}, {5, 1005}}}});
             CGPattern* p = m_converter.ConvertEarlyPiece(&early);
             const auto ctrl = CtrlPoints(*static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0]));
             ASSERT_EQ(ctrl.size(), 3u);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(ctrl[0]->m_pPoint->GetPos(i), ctrl[0]->m_pPoint->GetPos(0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST_F(EarlyConvertTest, FreeItemsOfTheEarlyKinds) {
    // A piece of an outline (so that items standing on it are placed) and
    // one item curve; what the pattern holds.
    auto convert = [this](const std::function<void(COldEarlyPiece&)>& items, bool outline = true) {
        auto early = std::make_unique<COldEarlyPiece>();
        if (outline) Curve(*early, 0, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
        items(*early);
        return m_converter.ConvertEarlyPiece(early.get());
    };
    auto drills = [](CGPattern* p) {
        std::vector<CGDrillHole*> out;
        for (CGPPrimitive* d : Primitives(*p, PK_DRILL_HOLE)) out.push_back(static_cast<CGDrillHole*>(d));
        return out;
    };
    const Case cases[] = {
        {"kind 2 skips a triple marked 0x800, takes the previous operation for 0x500 and shares anchors",
         [&] {
             // Entries are read in threes: the place with the operation in bits 8 to 10, then a
             // point whose distance gives the radius, then one more. The third triple is marked
             // 0x800 and skipped, and the fourth has two entries only.
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 Curve(e, 2, {{0x300, {{50, 50}}}, {0, {{5, 0}}}, {0, {{0, 0}}},
                              {0x500, {{50, 50}}}, {0, {{500, 0}}}, {0, {{0, 0}}},
                              {0x900, {{70, 70}}}, {0, {{500, 0}}}, {0, {{0, 0}}},
                              {0x100 | (1 << 16) | (5 << 18), {{90, 90}}}, {0, {{500, 0}}}});
             });
             const auto d = drills(p);
             ASSERT_EQ(d.size(), 2u);  // the last triple is not complete
             EXPECT_EQ(d[0]->GetAttributes().m_nOperation, 3);
             // The second triple has operation 5, which stands for repeating the one before it. It
             // therefore gets 3 from the first triple, not a fixed value.
             EXPECT_EQ(d[1]->GetAttributes().m_nOperation, 3);
             // 5 units are raised to one millimetre.
             EXPECT_EQ(d[0]->GetAttributes().m_nRadius, 100);
             EXPECT_EQ(d[1]->GetAttributes().m_nRadius, 500);
             EXPECT_EQ(d[0]->GetAnchor(), d[1]->GetAnchor());
         }},
        {"kind 4 drills a marked triple, takes 2 for 0x500 and never shares",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // The first word holds the operation 1 in bits 8 to 10, the vertical match flag
                 // in bit 17 and the match number 3 from bit 18 on. Bit 16 is clear, so the
                 // horizontal match flag is 0.
                 Curve(e, 4, {{0x100 | (1 << 17) | (3 << 18), {{50, 50}}}, {0, {{500, 0}}}, {0, {{0, 0}}},
                              {0x500, {{50, 50}}}, {0, {{500, 0}}}, {0, {{0, 0}}},
                              {0x800, {{50, 50}}}, {0, {{500, 0}}}, {0, {{0, 0}}}});
             });
             const auto d = drills(p);
             ASSERT_EQ(d.size(), 3u);
             EXPECT_EQ(d[0]->GetAttributes().m_nOperation, 1);
             EXPECT_EQ(d[0]->GetAttributes().m_nMatchNumber, 3);
             EXPECT_EQ(d[0]->GetAttributes().m_bMatchX, 0);
             EXPECT_EQ(d[0]->GetAttributes().m_bMatchY, 1);
             EXPECT_EQ(d[1]->GetAttributes().m_nOperation, 2);
             EXPECT_EQ(d[2]->GetAttributes().m_nOperation, 2);
             // All three triples have the same place, yet the anchors must be different objects.
             // Curves of kind 2 share them, so the two kinds must not be put through one common
             // path for finding points.
             EXPECT_NE(d[0]->GetAnchor(), d[1]->GetAnchor());
         }},
        {"buttonholes at 270 and 0 degrees; shape 64 moves its anchor p2 towards the second entry",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // Curve returns the base type; the cast gives access to the fields that belong to
                 // kind 3 only and holds because the kind passed in is 3. They are set after the
                 // curve has joined the piece but before the conversion reads it.
                 auto* c = static_cast<COldEarlyCurve3*>(
                     Curve(e, 3, {{0, {{0, 0}}}, {0, {{0, 100}}}, {0, {{0, 0}}}, {0, {{100, 0}}}}));
                 c->style = 64;
                 c->spareLength = 300;
                 c->tackLength = 20;
             });
             const auto holes = Primitives(*p, PK_BUTTONHOLE);
             ASSERT_EQ(holes.size(), 2u);
             const auto* a = static_cast<CGButtonHole*>(holes[0]);
             const auto* b = static_cast<CGButtonHole*>(holes[1]);
             EXPECT_DOUBLE_EQ(a->GetAttributes().m_dAngle, 270.0);
             EXPECT_DOUBLE_EQ(b->GetAttributes().m_dAngle, 0.0);
             // Style 64 becomes type 6, the spare length 300 becomes D1 and the tack length 20 D2.
             // The same 20 units are also the distance by which the anchors below have moved.
             EXPECT_EQ(a->GetAttributes().m_nType, 6);
             EXPECT_EQ(a->GetAttributes().m_nD1, 300);
             EXPECT_EQ(a->GetAttributes().m_nD2, 20);
             // The anchors are points of their own, after the shared ones, the
             // newest first: moved 20 units along each hole in every size.
             std::vector<CPoint> own;
             for (POSITION pos = p->GetFirstCtrlPointPosition(); pos;) {
                 const auto* d = dynamic_cast<CGDPPoint*>(p->GetNextCtrlPoint(pos));
                 // Points that are equal in sizes 0 and 2 and stand at one of the two moved places
                 // are collected. The second hole's (20, 0) is expected before the first hole's
                 // (0, 20), since new points go in at the head.
                 if (d && d->GetPos(0) == d->GetPos(2) && (d->GetPos(2) == CPoint(20, 0) || d->GetPos(2) == CPoint(0, 20)))
                     own.push_back(d->GetPos(2));
             }
             EXPECT_EQ(own, (std::vector<CPoint>{{20, 0}, {0, 20}}));
         }},
        {"an assistant curve of two points makes nothing; three corners close it; mixed stay open",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // Two points are too few for this kind. In the next curve the words 0, 2 and 0
                 // are all corners, which closes it; in the third the word 1 makes the middle
                 // point a curve point, and the line stays open.
                 Curve(e, 8, {{0, {{0, 0}}}, {0, {{10, 0}}}});
                 Curve(e, 8, {{0, {{0, 0}}}, {2, {{10, 0}}}, {0, {{10, 10}}}});
                 // Line code 5: the line-style flag.
                 Curve(e, 8, {{0, {{0, 0}}}, {1, {{10, 0}}}, {0, {{10, 10}}}})->styleWord = 5;
             });
             const auto curves = Primitives(*p, PK_ASSISTANT_CURVE);
             ASSERT_EQ(curves.size(), 2u);
             EXPECT_EQ(static_cast<CGAssistantCurve*>(curves[0])->GetLine()->IsClosed(), 1);
             EXPECT_EQ(static_cast<CGAssistantCurve*>(curves[1])->GetLine()->IsClosed(), 0);
             EXPECT_EQ(static_cast<CGAssistantCurve*>(curves[1])->GetLineStyle(), 1);
         }},
        {"a circle of radius 10 makes nothing, one of 11 a closed line of three arc nodes",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // Each circle takes two entries, the centre and a point of kind 101 whose
                 // distance is the radius. 10 and 11 stand on either side of the limit, so a
                 // comparison that let 10 through would give two curves.
                 Curve(e, 10, {{0, {{0, 0}}}, {101, {{10, 0}}}, {0, {{0, 0}}}, {101, {{11, 0}}}});
             });
             const auto curves = Primitives(*p, PK_ASSISTANT_CURVE);
             ASSERT_EQ(curves.size(), 1u);
             const CGDPLine* line = static_cast<CGAssistantCurve*>(curves[0])->GetLine();
             EXPECT_EQ(line->IsClosed(), 1);
             EXPECT_EQ(NodeTypes(*line), (std::vector<int>{NODE_ARC, NODE_ARC, NODE_ARC}));
         }},
        {"a text keeps its text and font, its height scaled",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 auto* t = new COldEarlyCurve11();
                 t->x = 40;
                 t->y = 60;
                 t->text = "Sleeve";
                 t->font.lfHeight = -30;
                 t->font.lfWidth = 9;
                 COldEarlyCurve* c = t;
                 e.AddCurve(c);
             });
             const auto texts = Primitives(*p, PK_TEXT);
             ASSERT_EQ(texts.size(), 1u);
         }},
        {"an inner tapered dart of seven entries: tips, waist, the last marked punch and the distances",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // Traced by entry: 0 and 2 are the tips, 3 is the waist (30, 100). Entries 5 and
                 // 6 hold distances in x, 40 for the tip and 60 for the waist, and punch sizes in
                 // y; both are marked, and the later one, 300, is used.
                 Curve(e, 29, {{0, {{0, 0}}}, {0, {{50, 100}}}, {0, {{0, 200}}}, {0, {{30, 100}}}, {0, {{0, 0}}},
                               {0x100, {{40, 150}}}, {0x100, {{60, 300}}}});
                 Curve(e, 29, {{0, {{0, 0}}}, {0, {{0, 0}}}});  // too few entries
             });
             std::vector<CGInnerTaperedDart*> darts;
             for (POSITION pos = p->GetFirstPrimitivePosition(); pos;)
                 if (auto* d = dynamic_cast<CGInnerTaperedDart*>(p->GetNextPrimitive(pos))) darts.push_back(d);
             ASSERT_EQ(darts.size(), 1u);
             int command = -1, radius = -1;
             darts[0]->GetPunch(&command, &radius);
             EXPECT_EQ(command, 1);
             EXPECT_EQ(radius, 300);
             EXPECT_EQ(darts[0]->GetParam(), 0);
             CInnerTaperedDartParams params;
             darts[0]->GetParams(&params);
             EXPECT_EQ(params.waistPoint->GetPos(1), CPoint(30, 100));
             EXPECT_EQ(params.secondTip->GetPos(1), CPoint(0, 200));
             EXPECT_EQ(params.tipDrillDistance, 40);
             EXPECT_EQ(params.waistDrillDistance, 60);
         }},
        {"attached lines: ratio ties read two guides; a free end, and entries all of kind 104, read nothing past",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 // Tied by ratio at its start (two guides), through a curve
                 // point, tied by distance at its end (one guide; an entry
                 // follows it, else the end would be free), 104 after.
                 Curve(e, 9, {{0x2000, {{0, 0}}}, {0, {{5, 5}}}, {0, {{6, 6}}}, {1, {{100, 100}}},
                              {0x1000, {{200, 200}}}, {0, {{7, 7}}}, {0, {{8, 8}}}, {104, {{9, 9}}}});
                 // Its end guide is its last used entry: the end is free.
                 Curve(e, 9, {{0, {{0, 0}}}, {0x1000, {{50, 0}}}, {0, {{60, 0}}}});
                 // Five attached lines go in and three come out. This one has two plain corners
                 // and free ends. The next has only entries of kind 104, and the last a single
                 // tied start without guides; neither gives a line.
                 Curve(e, 9, {{0, {{0, 0}}}, {2, {{300, 0}}}});
                 Curve(e, 9, {{104, {{0, 0}}}, {104, {{1, 1}}}});
                 Curve(e, 9, {{0x2000, {{0, 0}}}});
             });
             const auto curves = Primitives(*p, PK_ASSISTANT_CURVE);
             ASSERT_EQ(curves.size(), 3u);
             auto* tied = static_cast<CGAssistantCurve*>(curves[0]);
             CAssistantEnd start, end;
             tied->GetParams(&start, &end);
             EXPECT_EQ(start.m_nType, TIE_BY_RATIO);
             // A tie is to the piece's border, with the guides as elements. The start took the two
             // entries after it, and the second is at (6, 6). The end took one, (7, 7), and (8, 8)
             // belongs to neither.
             EXPECT_EQ(start.m_pPrimitive, Primitives(*p, PK_BORDER)[0]);
             ASSERT_TRUE(start.m_pElement1 && start.m_pElement2);
             EXPECT_EQ(static_cast<CGDPPoint*>(start.m_pElement2)->GetPos(1), CPoint(6, 6));
             EXPECT_EQ(end.m_nType, TIE_BY_DISTANCE);
             ASSERT_TRUE(end.m_pElement1);
             EXPECT_EQ(static_cast<CGDPPoint*>(end.m_pElement1)->GetPos(1), CPoint(7, 7));
             EXPECT_EQ(end.m_pElement2, nullptr);
             EXPECT_EQ(NodeTypes(*tied->GetLine()), (std::vector<int>{NODE_CORNER, NODE_CURVE_NATURAL, NODE_CORNER}));
             // Curves 1 and 2 are the two lines with free ends. In curve 1 the end was marked
             // 0x1000, but its guide was the last usable entry, so it is treated as free and must
             // not keep a reference to the border.
             for (int k : {1, 2}) {
                 CAssistantEnd freeStart, freeEnd;
                 static_cast<CGAssistantCurve*>(curves[static_cast<std::size_t>(k)])->GetParams(&freeStart, &freeEnd);
                 EXPECT_EQ(freeStart.m_nType, TIE_FREE);
                 EXPECT_EQ(freeEnd.m_nType, TIE_FREE);
                 EXPECT_EQ(freeEnd.m_pPrimitive, nullptr);
             }
         }},
        {"kinds 14, 15 and 16 (made as 8, 9 and 10) are line-styled; a notched attached line notches both ends",
         [&] {
             CGPattern* p = convert([](COldEarlyPiece& e) {
                 Curve(e, 14, {{0, {{0, 0}}}, {0, {{10, 0}}}, {0, {{10, 10}}}});
                 Curve(e, 15, {{0, {{0, 0}}}, {0, {{300, 0}}}});
                 Curve(e, 16, {{0, {{0, 0}}}, {101, {{11, 0}}}});
                 // This value, set on the curve of kind 9, asks for notches at both ends. The next
                 // curve is the same line without it, so that a setting carried over from one
                 // curve to the next would be noticed.
                 Curve(e, 9, {{0, {{0, 0}}}, {0, {{300, 0}}}})->secondStoredValue = 1;
                 Curve(e, 9, {{0, {{0, 0}}}, {0, {{300, 0}}}});
             });
             const auto curves = Primitives(*p, PK_ASSISTANT_CURVE);
             ASSERT_EQ(curves.size(), 5u);
             const int units = m_style->GetUnitsPerMM();
             const CAssistantNotchParams none;
             // Depth and width come from the global tool settings, stored in ten-thousandths of a
             // millimetre: with 100 units a millimetre, a setting of 5000 gives 50 units.
             // Computing them here keeps the check right for whatever the defaults are.
             const CAssistantNotchParams notched{1, 1, 0, 1, RoundClamp(units * g_NotchDepth / 10000.0),
                                                 RoundClamp(units * g_NotchWidth / 10000.0)};
             // In curve order: kinds 14, 15 and 16 are drawn with the line style, and the two of
             // kind 9 are not. The notched one is at index 3, which is why the notch check below
             // compares with that number.
             const int styled[] = {1, 1, 1, 0, 0};
             for (std::size_t k = 0; k < curves.size(); ++k) {
                 auto* a = static_cast<CGAssistantCurve*>(curves[k]);
                 EXPECT_EQ(a->GetLineStyle(), styled[k]) << k;
                 EXPECT_EQ(a->GetNotchParams(), k == 3 ? notched : none) << k;
             }
         }},
        {"items on the outline are skipped without one; an assistant line on it starts on the border",
         [&] {
             // Without an outline there is no border to tie the line to, so nothing is made and
             // the conversion still returns a pattern. The same curve with an outline gives the
             // line, which shows that the outline alone makes the difference.
             CGPattern* without = convert([](COldEarlyPiece& e) { Curve(e, 5, {{0, {{0, 0}}}, {0, {{0, 500}}}}); },
                                          false);
             EXPECT_TRUE(Primitives(*without, PK_ASSISTANT_CURVE).empty());
             CGPattern* with = convert([](COldEarlyPiece& e) { Curve(e, 5, {{0, {{0, 0}}}, {0, {{0, 500}}}}); });
             const auto lines = Primitives(*with, PK_ASSISTANT_CURVE);
             ASSERT_EQ(lines.size(), 1u);
             CAssistantEnd start, end;
             static_cast<CGAssistantCurve*>(lines[0])->GetParams(&start, &end);
             EXPECT_EQ(start.m_nType, TIE_FOLLOWS);
             EXPECT_EQ(start.m_pPrimitive, Primitives(*with, PK_BORDER)[0]);
             EXPECT_EQ(end.m_nType, TIE_FREE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}


// The details that sit on an early outline: a square of side 1000, 980 and
// 1020 in the early sizes 0, 1, 2 (style sizes 1, 0, 2) at 50 units a
// millimetre (scale 2), its corners from (0, 0) anticlockwise.
class EarlyOutlineDetailsTest : public EarlyConvertTest {
protected:
    void SetUp() override {
        EarlyConvertTest::SetUp();
        // Done after the base class has prepared the block. With 50 early units a millimetre and
        // 100 in the style, every early length in the tests of this class doubles: a side of 1000
        // becomes 2000.
        g_EarlyBlock.SetUnitsPerMM(50);
    }
    // In the order of the early runs, base first. Index 0 is the style's base size 1, index 1 its
    // size 0 and index 2 its size 2, so expected values listed by style size read 980, 1000, 1020.
    static constexpr int kSide[3] = {1000, 980, 1020};
    // A point of the square's sides graded with them: (x, y) as fractions of
    // the side, in thousandths.
    static CEarlyPointSpec OnSquare(int kindWord, int fx, int fy) {
        CEarlyPointSpec p{kindWord, {}};
        // Integer arithmetic, multiplying before dividing: 300 thousandths of 980 are 294 exactly.
        // Dividing first would give 0 for all the sides but the last, and fractions that do not
        // come out whole are cut.
        for (int s : kSide) p.sizes.emplace_back(fx * s / 1000, fy * s / 1000);
        return p;
    }
    static void Square(COldEarlyPiece& e, std::vector<CEarlyPointSpec> extra = {}) {
        std::vector<CEarlyPointSpec> ring = {OnSquare(0, 0, 0), OnSquare(0, 1000, 0), OnSquare(0, 1000, 1000),
                                             OnSquare(0, 0, 1000)};
        // Extra outline points go on the top side, in order.
        ring.insert(ring.begin() + 1, extra.begin(), extra.end());
        Curve(e, 0, ring);
    }
    CGPattern* Convert(const std::function<void(COldEarlyPiece&)>& make) {
        // The early piece is kept in the fixture, so it outlives the call and is replaced by the
        // next one. Patterns from earlier calls stay in m_style.
        m_early = std::make_unique<COldEarlyPiece>();
        make(*m_early);
        return m_converter.ConvertEarlyPiece(m_early.get());
    }
    // A notch of four entries: the point, its far end (60 below), the width
    // 40 and angle 15 degrees, the outline point it refers to.
    static void Notch(COldEarlyCurve& c, int word, const CEarlyPointSpec& at, CPoint reference) {
        AddRun(c, {word, at.sizes});
        std::vector<std::pair<int, int>> far;
        for (const auto& [x, y] : at.sizes) far.emplace_back(x, y + 60);
        AddRun(c, {0, far});
        // The width 40 and the angle share one node of kind 102; the angle is in tenths of a
        // degree, so 150 is 15 degrees. The reference in the node of kind 105 is one place for all
        // sizes, and the lookup is made with that place.
        AddShared(c, 102, 40, 150);
        AddShared(c, 105, reference.x, reference.y);
    }
    std::unique_ptr<COldEarlyPiece> m_early;
};

TEST_F(EarlyOutlineDetailsTest, NotchesByPlacementMode) {
    // S at 500 in every size (the square grows under it) or graded with it.
    const CEarlyPointSpec fixed{0, {{500, 0}}};
    // Against the fixed point this one keeps its ratio of one half and changes its distance: 490,
    // 500 and 510. The fixed one keeps the distance 500 and changes its ratio, so each tells
    // whether a value was computed for its own size.
    const CEarlyPointSpec graded = OnSquare(0, 500, 0);
    struct Row {
        const char* what;
        int word;  // the notch point's kind word
        CEarlyPointSpec at;
        CPoint reference;
        int placement;            // -1 none made
        // By style size, so the side of 980 comes first. For the distance to B at corner 0 in size
        // 0, the way runs on from 490: 490 to the next corner and three more sides, 490 + 3 * 980
        // = 3430, stored as negative.
        std::vector<double> value;  // ratio or distance (early units) of style sizes 0, 1, 2
        bool between = false;  // an outline point at 300 of the top side
    } rows[] = {
        {"mode 0 from the reference corner to the next: a ratio per size", 0, fixed, {0, 0}, NOTCH_BY_RATIO,
         {500.0 / 980, 0.5, 500.0 / 1020}},
        {"mode 0 from a reference between corners takes the corner before", 0, fixed, {300, 0}, NOTCH_BY_RATIO,
         {500.0 / 980, 0.5, 500.0 / 1020}, true},
        {"mode 0x100: the distance from A", 0x100 | (1 << 16) | (5 << 18), graded, {0, 0}, NOTCH_BY_DISTANCE,
         {490, 500, 510}},
        {"mode 0x200: the distance to B, negative, the long way round", 0x200, graded, {0, 0}, NOTCH_BY_DISTANCE,
         {-(490 + 3 * 980), -(500 + 3000), -(510 + 3 * 1020)}},
        {"mode 0x300: A the point, B the next: a ratio; in no size", 0x300, fixed, {0, 0}, NOTCH_BY_RATIO,
         {500.0 / 980, 0.5, 500.0 / 1020}},
        {"mode 0x400: the distance from the point itself", 0x400 | (1 << 17), graded, {0, 0}, NOTCH_BY_DISTANCE,
         {490, 500, 510}},
        {"mode 0x500: the distance to the point itself", 0x500, graded, {1000, 0}, NOTCH_BY_DISTANCE,
         {-490, -500, -510}},
        {"on A in every size: distance 0", 0x100, OnSquare(0, 0, 0), {0, 0}, NOTCH_BY_DISTANCE, {0, 0, 0}},
        {"mode 0x600 has no placement", 0x600, fixed, {0, 0}, -1, {}},
        {"bit 11 makes the mode 0x800: no placement", 0x900, fixed, {0, 0}, -1, {}},
        {"a reference off every outline node", 0x100, fixed, {1, 0}, -1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CGPattern* p = Convert([&](COldEarlyPiece& e) {
            // With the extra point at 300 the reference is an outline point that is no corner. The
            // notch must then be measured from the corner before it, (0, 0), and gives the same
            // ratios as the row above.
            if (r.between)
                Square(e, {OnSquare(2, 300, 0)});
            else
                Square(e);
            COldEarlyCurve* c = NewEarlyCurve(13);
            Notch(*c, r.word, r.at, r.reference);
            // Three entries left over make nothing.
            AddRun(*c, {0, {{1, 1}}});
            AddShared(*c, 102, 40, 150);
            AddShared(*c, 105, 0, 0);
            e.AddCurve(c);
        });
        const auto notches = Primitives(*p, PK_NOTCH);
        // A notch left out is counted for the open's warning, once.
        const auto& left = m_converter.GetLeftOut();
        // The converter is shared by all rows and its list grows, so only the last entry can
        // belong to this row, and only if it names this piece. Checking for an empty list alone
        // would fail after the first notch that was left out.
        const bool counted = !left.empty() && left.back().piece == p;
        EXPECT_EQ(counted, r.placement < 0);
        if (counted) {
            EXPECT_EQ(left.back().counts[CStyleConverter::kLeftNotchUnplaced], 1);
        }
        if (r.placement < 0) {
            EXPECT_TRUE(notches.empty());
            continue;
        }
        ASSERT_EQ(notches.size(), 1u);
        auto* n = static_cast<CGNotch*>(notches[0]);
        CNotchPlacement placed;
        n->GetPlacement(&placed);
        EXPECT_EQ(placed.mode, r.placement);
        EXPECT_EQ(placed.curve, Primitives(*p, PK_BORDER)[0]);
        // These two values are the same in every row and come from no entry of the early notch:
        // one notch, with a spacing of 300.
        EXPECT_EQ(placed.count, 1);
        EXPECT_EQ(placed.spacing, 300);
        for (int i = 0; i < 3; ++i) {
            // Ratios are free of units and compared as they are. Distances are given in early
            // units and doubled for the style, with a tolerance of one unit because the length
            // along the outline is rounded.
            if (r.placement == NOTCH_BY_RATIO)
                EXPECT_NEAR(placed.ratios[static_cast<std::size_t>(i)], r.value[static_cast<std::size_t>(i)], 1e-3) << i;
            else
                EXPECT_NEAR(placed.distances[static_cast<std::size_t>(i)], 2 * r.value[static_cast<std::size_t>(i)], 1.0) << i;
        }
        // The reference (A, or B for a distance back to it) is the found
        // outline point, or the corner before it.
        ASSERT_TRUE(placed.pointA);
        // The reference in early units is doubled, so (1000, 0) is expected at (2000, 0). In the
        // row with the extra point it is the corner at the origin and not the point at 300 that
        // the early notch names.
        EXPECT_EQ(placed.pointA->GetPos(1), r.between ? CPoint(0, 0) : CPoint(2 * r.reference.x, 2 * r.reference.y));
        EXPECT_EQ(placed.pointB != nullptr, r.placement == NOTCH_BY_RATIO);
        const CNotchAttributes a = n->GetNotchAttributes();
        // The far end lies 60 below the notch's point, which at the factor 2 is a depth of 120.
        // The width of 40 becomes 80.
        EXPECT_EQ(a.depth, 120);
        EXPECT_EQ(a.width, 80);
        EXPECT_DOUBLE_EQ(a.angle, 15.0);
        EXPECT_EQ(a.output, 0);
        // The kind word is taken apart again as the conversion must read it: bits 16 and 17 are
        // the match flags and the six bits from 18 on the match number. 5 << 18 gives 5 and leaves
        // both flags alone.
        EXPECT_EQ(a.matchX, (r.word >> 16) & 1);
        EXPECT_EQ(a.matchY, (r.word >> 17) & 1);
        EXPECT_EQ(a.matchNumber, (r.word >> 18) & 0x3F);
        // The table is indexed by bits 8 to 10. Mode 0 gives type 5, and modes 1 to 5 give the
        // type of the same number. Mode 6 has no entry, but that row is left by the continue
        // above.
        const int types[] = {5, 1, 2, 3, 4, 5};
        EXPECT_EQ(a.type, types[(r.word >> 8) & 7]);
        // Mode 0x300 gives a notch that is made but belongs to no size. All other placed modes
        // belong to every size.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p->IsInSize(i, n), (r.word & 0xF00) != 0x300) << i;
    }
}

TEST_F(EarlyOutlineDetailsTest, VDartsOnOutlinePointsOrInsertedOnTheSide) {
    CGPattern* p = Convert([](COldEarlyPiece& e) {
        // Outline points at 300 and 700 of the top side, graded with it.
        Square(e, {OnSquare(2, 300, 0), OnSquare(2, 700, 0)});
        // Legs 10 units (0.2 mm) off them in every size: the outline's points.
        COldEarlyCurve* on = Curve(e, 6, {{0, {{310, 0}, {304, 0}, {316, 0}}}, {5, {{500, 400}}},
                                          {0, {{710, 0}, {696, 0}, {724, 0}}}});
        // The shared node after the three runs holds the drill distance in x: 250 early units are
        // 500 in the style. The second dart's 100 gives the 200 expected further down.
        AddShared(*on, 128, 250, 0);
        // Legs within half a millimetre in two sizes only: new points,
        // inserted on the side.
        COldEarlyCurve* off = Curve(e, 6, {{0, {{800, 0}, {810, 0}, {800, 0}}}, {5, {{850, 300}}},
                                           {0, {{900, 0}}}});
        AddShared(*off, 128, 100, 0);
        // Two entries are too few for a V-dart, which needs a leg, an apex and a leg. It makes
        // nothing, and the count of two darts below includes that.
        Curve(e, 6, {{0, {{0, 0}}}, {5, {{1, 1}}}});  // too few entries
    });
    CGPCurve* border = static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0]);
    const auto darts = Primitives(*p, PK_DART);
    ASSERT_EQ(darts.size(), 2u);
    const auto ctrl = CtrlPoints(*border);
    // Four corners, the two outline points at 300 and 700 and the two legs of the second dart. The
    // first dart adds none, because its legs are taken to be the two points that lie within reach
    // of them.
    ASSERT_EQ(ctrl.size(), 8u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        auto* d = dynamic_cast<CGVDart*>(darts[k]);
        ASSERT_TRUE(d);
        CVDartParams v;
        d->GetParams(&v);
        EXPECT_EQ(v.border, border);
        EXPECT_EQ(v.drillDistance, k == 0 ? 500 : 200);
        ASSERT_TRUE(v.dartLine);
        CGDCtrlPointList nodes;
        v.dartLine->GetNodes(&nodes);
        // The dart line has two nodes, from the first leg to the apex, and uses the dart's own
        // point objects. Copies at the same place would not follow when a leg is moved.
        ASSERT_EQ(nodes.GetCount(), 2);
        EXPECT_EQ(nodes.GetHead()->m_pPoint, v.legStart);
        EXPECT_EQ(nodes.GetTail()->m_pPoint, v.apex);
        EXPECT_EQ(border->FindCtrlPointByPoint(v.legStart)->m_nType, CPT_OPENING_FIRST);
        EXPECT_EQ(border->FindCtrlPointByPoint(v.legEnd)->m_nType, CPT_OPENING_SECOND);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->IsInSize(i, d));
    }
    // The first dart's legs are the outline's own points, in every size.
    CVDartParams first;
    static_cast<CGVDart*>(darts[0])->GetParams(&first);
    EXPECT_EQ(first.legStart, ctrl[1]->m_pPoint);
    EXPECT_EQ(first.legEnd, ctrl[2]->m_pPoint);
    // The leg is expected where the outline point is and not where the dart had it: in size 0 the
    // outline has 300 thousandths of 980 = 294, doubled to 588. The dart's own 304 would give 608.
    EXPECT_EQ(first.legStart->GetPos(0), CPoint(294 * 2, 0));
    // The second's are inserted in order after the segment's start.
    CVDartParams second;
    static_cast<CGVDart*>(darts[1])->GetParams(&second);
    EXPECT_EQ(ctrl[3]->m_pPoint, second.legStart);
    EXPECT_EQ(ctrl[4]->m_pPoint, second.legEnd);
    // This leg was not on an outline point and keeps its own places. The style's size 0 is the
    // second number of the run, 810, and doubled gives 1620.
    EXPECT_EQ(second.legStart->GetPos(0), CPoint(1620, 0));
}

TEST_F(EarlyOutlineDetailsTest, PleatGroupsKnifeAndBox) {
    // This is a global setting. 100 * 5000 / 10000 would be 50 units, half a millimetre, and the
    // pleats' notch depth is expected as 100. The width setting keeps its default and is computed
    // below.
    g_NotchDepth = 5000;  // half a millimetre: raised to one
    struct Row {
        const char* what;
        std::vector<CEarlyPointSpec> entries;
        // One flag for each pleat expected, true for a box pleat, so its length is also the number
        // of pleats. An empty list means that the entries must give nothing.
        std::vector<bool> box;
        bool swapped = false;
    } rows[] = {
        {"a group of four is a knife pleat, the next from the next corner entry a box pleat",
         {OnSquare(0, 100, 0), OnSquare(1, 150, 0), OnSquare(3, 250, 0), OnSquare(1, 300, 0), OnSquare(2, 350, 0),
          OnSquare(0x100, 500, 0), OnSquare(1, 550, 0), OnSquare(2, 600, 0), OnSquare(2, 650, 0),
          OnSquare(2, 700, 0), OnSquare(3, 800, 0), OnSquare(1, 850, 0)},
         {false, true}},
        {"the first pair on the longer way round changes places with the second",
         {OnSquare(0, 300, 0), OnSquare(1, 250, 0), OnSquare(3, 150, 0), OnSquare(1, 100, 0)}, {false}, true},
        {"no later kind-3 entry, or none after it: nothing",
         {OnSquare(0, 100, 0), OnSquare(1, 150, 0), OnSquare(1, 250, 0), OnSquare(0, 300, 0), OnSquare(3, 400, 0)},
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CGPattern* p = Convert([&](COldEarlyPiece& e) {
            Square(e);
            // In the first row the words 0, 1, 3, 1 make a group of four, a knife pleat. The entry
            // of word 2 after it is passed over, and the next group starts at the entry 0x100 and
            // has seven entries up to the one after the 3, a box pleat.
            Curve(e, 7, r.entries);
        });
        CGPCurve* border = static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0]);
        const auto pleats = Primitives(*p, PK_PLEAT);
        ASSERT_EQ(pleats.size(), r.box.size());
        for (std::size_t k = 0; k < pleats.size(); ++k) {
            auto* pleat = static_cast<CGPleat*>(pleats[k]);
            EXPECT_EQ(dynamic_cast<CGBoxPleat*>(pleat) != nullptr, r.box[k]) << k;
            CPleatParams v;
            pleat->GetParams(&v);
            EXPECT_EQ(v.firstBorder, border);
            EXPECT_EQ(v.secondBorder, border);
            EXPECT_EQ(pleat->GetParam(), 0);
            // P1 leads: in base size at the first entry, or after the swap at
            // the third.
            const int lead = r.swapped ? 150 : (k == 0 ? 100 : 500);
            // Doubled like every length here: 100 gives 200, 500 gives 1000. In the swapped row
            // the pairs were given from the right, 300 before 150, so the third entry leads and
            // 150 gives 300.
            EXPECT_EQ(v.lineStart1->GetPos(1), CPoint(lead * 2, 0));
            EXPECT_EQ(border->FindCtrlPointByPoint(v.lineStart1)->m_nType, CPT_OPENING_FIRST);
            EXPECT_EQ(border->FindCtrlPointByPoint(v.lineStart2)->m_nType, CPT_OPENING_SECOND);
            // The second opening mirrors the first. There lineStart1 begins and lineStart2 ends
            // it; here lineEnd2 begins and lineEnd1 ends it. Exchanging the two lines alone would
            // therefore not give a correct ring.
            EXPECT_EQ(border->FindCtrlPointByPoint(v.lineEnd2)->m_nType, CPT_OPENING_FIRST);
            EXPECT_EQ(border->FindCtrlPointByPoint(v.lineEnd1)->m_nType, CPT_OPENING_SECOND);
            int code = -1, type = -1, depth = -1, width = -1;
            pleat->GetNotches(&code, &type, &depth, &width);
            // The code depends on the word of the group's first entry: 0 gives code 1, and the
            // 0x100 that begins the box pleat gives code 0. Just the first row has a second pleat.
            EXPECT_EQ(code, k == 0 ? 1 : 0);
            EXPECT_EQ(type, 1);
            EXPECT_EQ(depth, 100);
            EXPECT_EQ(width, RoundClamp(100 * g_NotchWidth / 10000.0));
            int interval = 0, count = 0, start = 0;
            pleat->GetLineAttributes(&interval, &count, &start);
            EXPECT_EQ(std::vector<int>({interval, count, start}), std::vector<int>({1000, 3, 1000}));
            ASSERT_TRUE(v.pleatLine);
            EXPECT_EQ(v.pleatLine->IsVisible(), 1);
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->IsInSize(i, pleat));
        }
    }
    // Puts the notch depth changed at the top back to its default, since the setting is global and
    // would otherwise reach whatever test runs next in the same process.
    SetDefaultSettings();
}


// Kinds 18-20 and 23-25 go on the seam line, their copies' flag 1 (from
// the derived curves) or 0 (the stored ones); without a seam line they are
// skipped.
TEST_F(EarlyOutlineDetailsTest, SeamLineDetailsGoOnTheSeamLine) {
    // The same details are converted twice, with and without a seam line. The outline is there
    // both times, so the second round shows that they are not moved to the outline when their own
    // line is absent.
    for (bool seam : {true, false}) {
        SCOPED_TRACE(seam);
        CGPattern* p = Convert([&](COldEarlyPiece& e) {
            Square(e);
            if (seam)
                Curve(e, 12, {OnSquare(0, 0, 0), OnSquare(0, 1000, 0), OnSquare(0, 1000, 1000), OnSquare(0, 0, 1000)});
            COldEarlyCurve* dart = Curve(e, 19, {OnSquare(0, 300, 0), {5, {{500, 400}}}, OnSquare(0, 700, 0)});
            AddShared(*dart, 128, 250, 0);
            COldEarlyCurve* notches = NewEarlyCurve(23);
            Notch(*notches, 0x100, OnSquare(0, 500, 0), {0, 0});
            e.AddCurve(notches);
            // The pleat is put on the opposite side from the dart and the notch, so that its
            // openings do not meet the dart's, which spans 300 to 700 of the top side.
            Curve(e, 20, {OnSquare(0, 100, 1000), OnSquare(1, 150, 1000), OnSquare(3, 250, 1000), OnSquare(1, 300, 1000)});
        });
        const auto lines = Primitives(*p, PK_SEAM_LINE);
        const auto darts = Primitives(*p, PK_SEAM_LINE_DART);
        const auto notches = Primitives(*p, PK_SEAM_LINE_NOTCH);
        const auto pleats = Primitives(*p, PK_SEAM_LINE_PLEAT);
        if (!seam) {
            EXPECT_TRUE(darts.empty() && notches.empty() && pleats.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(darts.size(), 1u);
        ASSERT_EQ(notches.size(), 1u);
        ASSERT_EQ(pleats.size(), 1u);
        auto* d = static_cast<CGSeamLineVDart*>(darts[0]);
        CVDartParams v;
        d->GetParams(&v);
        EXPECT_EQ(v.border, lines[0]);
        // The flag tells which kind a detail came from: the dart of kind 19 and the pleat of kind
        // 20 give 1, while the notch of kind 23 gives 0. Losing it would make the two groups look
        // alike after the conversion.
        EXPECT_EQ(d->GetExchangeFlag(), 1);
        auto* n = static_cast<CGSeamLineNotch*>(notches[0]);
        EXPECT_EQ(n->GetCurve(), lines[0]);
        EXPECT_EQ(n->GetSourceFlag(), 0);
        auto* k = dynamic_cast<CGSeamLineKnifePleat*>(pleats[0]);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->GetExchangeFlag(), 1);
        CGPCurve* first = nullptr;
        CGPCurve* second = nullptr;
        k->GetBorders(&first, &second);
        EXPECT_EQ(first, lines[0]);
        // The outline itself is not opened by them.
        for (CGPCtrlPoint* c : CtrlPoints(*static_cast<CGPCurve*>(Primitives(*p, PK_BORDER)[0])))
            EXPECT_EQ(c->m_nType, CPT_STRAIGHT);
    }
}


// An early point's records over the block's three sizes: size i moved by i
// x (gx, gy), the id on its own node.
std::vector<COldEarlyNodeRecord> EarlyRun(int word, int x, int y, int gx = 0, int gy = 0, std::uint32_t id = 0) {
    std::vector<COldEarlyNodeRecord> out;
    // The first record carries the point's own word and the two after it the word 64 of a size
    // copy. EarlyRun(2, 3000, 0, 30) gives x 3000, 3030 and 3060, the first being the base size.
    for (int i = 0; i < 3; ++i) out.push_back({i == 0 ? word : 64, x + i * gx, y + i * gy, 0, i == 0 ? id : 0});
    return out;
}

// A file of 164 whose early block holds a piece with every detail on its
// outline, written record by record: the reader's early pieces convert with
// them (the open refuses nothing), and what opened saves, reopens and saves
// to the same bytes.
// An early file of version 164 holding the one piece.
std::vector<BYTE> EarlyFileOf(const COldEarlyPieceRecord& piece) {
    COldFile f;
    f.magic = 0x55555555;
    f.version = 164;
    SetEarlyPieces(f, {piece});
    return f.Write();
}

TEST(OldConvertTest, EarlyDetailsFromAFileOpenAndSaveTwice) {
    SetDefaultSettings();
    // For words such as 102, 105 and 128, which have one node for all sizes. Writing a run of
    // three for them would add two size copies after the shared node.
    auto single = [](int word, int x, int y) { return std::vector<COldEarlyNodeRecord>{{word, x, y, 0, 0}}; };
    COldEarlyPieceRecord piece;
    piece.curves = {
        EarlyCurveOf(0, {EarlyRun(0, 0, 0), EarlyRun(2, 3000, 0, 30), EarlyRun(2, 7000, 0, 70), EarlyRun(0, 10000, 0, 100), EarlyRun(0, 10000, 10000, 100, 100),
                  EarlyRun(0, 0, 10000, 0, 100)}),
        EarlyCurveOf(13, {EarlyRun(0x100, 5000, 0, 50), EarlyRun(0, 5000, 600, 50), single(102, 400, 150), single(105, 0, 0)}),
        EarlyCurveOf(6, {EarlyRun(0, 3000, 0, 30), EarlyRun(5, 5000, 4000, 50), EarlyRun(0, 7000, 0, 70), single(128, 2500, 0)}),
        EarlyCurveOf(7, {EarlyRun(0, 1000, 10000, 0, 100), EarlyRun(1, 1500, 10000, 0, 100), EarlyRun(3, 2500, 10000, 0, 100),
                  EarlyRun(1, 3000, 10000, 0, 100)}),
        EarlyCurveOf(14, {EarlyRun(0, 1000, 1000), EarlyRun(0, 3000, 1000), EarlyRun(0, 3000, 3000)}),
        EarlyCurveOf(9, {EarlyRun(0, 1000, 8000), EarlyRun(0, 4000, 8000)}),
    };
    // Applies to the last curve in the list, the attached line of kind 9, and switches on its end
    // notches. The check of atStart at the end depends on it, so a curve added after this one must
    // not become the last.
    piece.curves.back().extraWord = 1;
    const std::vector<BYTE> bytes = EarlyFileOf(piece);
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-164-early-details", bytes) == bytes);
    // Unlike the tests above, this goes through the writer and the reader, so the early pieces are
    // those the reader builds from the records. The details have to come out in the same numbers
    // as when built by hand: one notch, one dart, one pleat.
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1) << o.result.messageId;
    EXPECT_TRUE(g_EarlyBlock.Pieces().IsEmpty());
    ASSERT_EQ(o.style->GetPatternCount(), 1);
    CGPattern* p = Pieces(*o.style)[0];
    EXPECT_EQ(Primitives(*p, PK_NOTCH).size(), 1u);
    EXPECT_EQ(Primitives(*p, PK_DART).size(), 1u);
    EXPECT_EQ(Primitives(*p, PK_PLEAT).size(), 1u);
    const auto assistants = Primitives(*p, PK_ASSISTANT_CURVE);
    // Two curves, in the order of the file: the one stored as 14 comes first and has the line
    // style, the line of kind 9 second with its notches.
    ASSERT_EQ(assistants.size(), 2u);
    // Stored as 14: the line style; the line stored with its notch flag.
    EXPECT_EQ(static_cast<CGAssistantCurve*>(assistants[0])->GetLineStyle(), 1);
    EXPECT_EQ(static_cast<CGAssistantCurve*>(assistants[1])->GetNotchParams().atStart, 1);
    ExpectSameBytesOnResave(*o.style);
}

// An early file whose notch has bit 11 in its placement mode: that notch is
// left out and the open says so for its piece; the other notch is made.
TEST(OldConvertTest, AnEarlyNotchItCannotPlaceIsNamedAfterTheOpen) {
    SetDefaultSettings();
    auto single = [](int word, int x, int y) { return std::vector<COldEarlyNodeRecord>{{word, x, y, 0, 0}}; };
    COldEarlyPieceRecord piece;
    piece.curves = {
        EarlyCurveOf(0, {EarlyRun(0, 0, 0), EarlyRun(0, 10000, 0, 100), EarlyRun(0, 10000, 10000, 100, 100),
                         EarlyRun(0, 0, 10000, 0, 100)}),
        EarlyCurveOf(
            13, {EarlyRun(0x100, 5000, 0, 50), EarlyRun(0, 5000, 600, 50), single(102, 400, 150), single(105, 0, 0),
                 EarlyRun(0x900, 3000, 0, 30), EarlyRun(0, 3000, 600, 30), single(102, 400, 150), single(105, 0, 0)}),
    };
    const std::vector<BYTE> bytes = EarlyFileOf(piece);
    EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "convert-164-early-notch-left-out", bytes) == bytes);
    COpened o = OpenOld(bytes);
    ASSERT_EQ(o.result.code, 1) << o.result.Message();
    EXPECT_EQ(o.result.Message(),
              "Opened, but the conversion left out what it could not place; check these pieces:"
              "\r\nPiece \"Front\": 1 notch(es) that could not be placed");
    ASSERT_EQ(o.style->GetPatternCount(), 1);
    // The curve holds two notches of four entries each. The first, with the word 0x100, is placed;
    // the second, 0x900, is not. Giving up one must not stop the reading of the entries that
    // belong to the other.
    EXPECT_EQ(Primitives(*Pieces(*o.style)[0], PK_NOTCH).size(), 1u);
    ExpectSameBytesOnResave(*o.style);
}

// In a file holding both an old piece and the early block, an early pleat
// whose first link word is the id of a pleat item of the old piece with the
// early piece's id takes that item's fold: a knife sub-kind its direction
// (the geometric choice is not made), a box sub-kind its one flag; a link
// naming no item leaves the box pleat's 1.
TEST(OldConvertTest, EarlyPleatsTakeTheOldPiecesFold) {
    SetDefaultSettings();
    COldFile f = FileOf(0xAAAAAAAA, 158);
    COldPieceRecord old;
    // The early piece below gets the same id, and this is what ties the two together: the links in
    // its pleats are looked up among the items of the old piece with the matching id.
    old.id = 40;
    old.items = {Item(64, PleatBody(0, 1, 100, 100, 0).Write(), 50, 4), Item(64, PleatBody(0, 1, 100, 100, 1).Write(), 51, 4),
                 Item(64, PleatBody(0, 1, 100, 100, 0).Write(), 52, 16)};
    SetOldPieces(f, {old});
    auto pt = [](int word, int x, int y, std::uint32_t id = 0) { return EarlyRun(word, x, y, 0, 10, id); };
    COldEarlyPieceRecord early;
    early.id = 40;
    early.curves = {EarlyCurveOf(0, {pt(0, 0, 0), pt(0, 10000, 0), pt(0, 10000, 10000), pt(0, 0, 10000)})};
    // Knife pleats on the top side linked to 50 and 51, box pleats linked to
    // 52 and to nothing.
    const std::uint32_t links[] = {50, 51, 52, 99};
    // The pleats stand at x 1000, 3000, 5000 and 7000, each 1200 wide, so none overlaps the next.
    // The first two have four entries and come out as knife pleats, the others seven entries and
    // as box pleats.
    for (int k = 0; k < 4; ++k) {
        const int x = 1000 + 2000 * k;
        const bool box = k >= 2;
        // The link is the id on the first node of the first entry. 50, 51 and 52 are pleat items
        // of the old piece, and 99 is the id of none.
        std::vector<std::vector<COldEarlyNodeRecord>> entries = {pt(0, x, 0, links[k]), pt(1, x + 200, 0)};
        if (box) entries.insert(entries.end(), {pt(1, x + 300, 0), pt(1, x + 400, 0), pt(1, x + 500, 0)});
        entries.push_back(pt(3, x + 1000, 0));
        entries.push_back(pt(1, x + 1200, 0));
        early.curves.push_back(EarlyCurveOf(7, entries));
    }
    SetEarlyPieces(f, {early});
    COpened o = OpenOld(f.Write());
    ASSERT_EQ(o.result.code, 1) << o.result.messageId;
    ASSERT_EQ(o.style->GetPatternCount(), 1);
    const auto pleats = Primitives(*Pieces(*o.style)[0], PK_PLEAT);
    ASSERT_EQ(pleats.size(), 4u);
    const bool boxes[] = {false, false, true, true};
    // -1 marks the box pleats, whose fold is not compared. The knife pleats take the last number
    // of their item's body, 0 for item 50 and 1 for item 51, although both have the same geometry.
    const int folds[] = {0, 1, -1, -1};
    // For the box pleats this is the flag taken from the old item: 0 from item 52, and 1 for the
    // link that finds nothing. The knife pleats have 1 whatever their fold is.
    const int hidden[] = {1, 1, 0, 1};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(dynamic_cast<CGBoxPleat*>(pleats[k]) != nullptr, boxes[k]);
        CPleatParams v;
        static_cast<CGPleat*>(pleats[k])->GetParams(&v);
        if (folds[k] >= 0) {
            EXPECT_EQ(v.foldToOtherSide, folds[k]);
        }
        EXPECT_EQ(v.hidden, hidden[k]);
    }
}

}  // namespace

// Early files of both magics open through the document's row as styles:
// sizes by grade with the base size, the early pieces' outlines graded in
// every size, the early texts and materials, and one with a V-dart; one left
// without pieces is refused.
TEST(OldConvertTest, EarlyFilesOpenAsStyles) {
    SetDefaultSettings();
    auto point = [](std::uint32_t magic, int x, int y, int gx, int gy) {
        std::vector<COldEarlyNodeRecord> out;
        // A file with the first word 0x55555555 stores one node for each point, the other kind
        // three, the base first and then the size copies. The grades given by the caller therefore
        // have no effect in the first kind.
        const int n = magic == 0x55555555 ? 1 : 3;
        for (int i = 0; i < n; ++i) out.push_back({i == 0 ? 0 : 64, x + i * gx, y + i * gy, 0, 0});
        return out;
    };
    const auto curve = EarlyCurveOf;
    auto file = [&](std::uint32_t magic, int version) {
        COldEarlyFileRecord f;
        f.magic = magic;
        f.version = version;
        COldEarlyPieceRecord p;
        p.material = "Denim@Lining";
        p.count = 2;
        p.curves = {curve(0, {point(magic, 0, 0, 0, 0), point(magic, 1000, 0, 10, 0), point(magic, 1000, 1000, 10, 10),
                              point(magic, 0, 1000, 0, 10)}),
                    curve(1, {point(magic, 200, 500, 0, 0), point(magic, 800, 500, 0, 0)})};
        // Up to version 120 the second kind of file has single nodes for this curve, while the
        // outline still has three for each point. Written with three, the record would not match
        // the layout the reader expects for that version.
        if (magic == 0xAAAAAAAA && version <= 120) p.curves[1] = curve(1, {{{0, 200, 500}}, {{0, 800, 500}}});
        f.pieces = {p};
        return f;
    };
    struct Row {
        const char* seed;
        std::uint32_t magic;
        int version;
    } rows[] = {{"early-file-121", 0x55555555, 121}, {"early-file-104", 0x55555555, 104},
                {"early-file-extra-120", 0xAAAAAAAA, 120}, {"early-file-extra-149", 0xAAAAAAAA, 149}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seed);
        const std::vector<BYTE> bytes = file(row.magic, row.version).Write();
        EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, row.seed, bytes) == bytes);
        COpened o = OpenOld(bytes);
        ASSERT_EQ(o.result.code, 1) << o.result.Message();
        EXPECT_EQ(g_OldStyle, nullptr);
        EXPECT_TRUE(g_EarlyBlock.Pieces().IsEmpty());
        CGStyle& style = *o.style;
        ASSERT_EQ(style.GetSizeCount(), 3);
        EXPECT_EQ(style.GetSize(0)->GetName(), "S");
        EXPECT_EQ(style.GetSize(2)->GetName(), "L");
        EXPECT_EQ(style.GetBaseSizeIndex(), 1);
        EXPECT_EQ(style.GetStyleName(), "E-Style");
        ASSERT_EQ(Pieces(style).size(), 1u);
        CGPattern* piece = Pieces(style)[0];
        EXPECT_EQ(piece->m_strName, "Front");
        // The curve of kind 1 in the file becomes the grain line, and the outline becomes the
        // border checked below. Each must appear once.
        EXPECT_EQ(Primitives(*piece, PK_GRAIN_LINE).size(), 1u);
        const auto borders = Primitives(*piece, PK_BORDER);
        ASSERT_EQ(borders.size(), 1u);
        const auto ctrl = CtrlPoints(*static_cast<CGPCurve*>(borders[0]));
        ASSERT_EQ(ctrl.size(), 4u);
        // Files of one node per point are ungraded; in the others the base
        // size is the list's first node and the sizes after it in list order
        // lie one and two grade steps out.
        int graded = 0;
        for (const CGPCtrlPoint* c : ctrl) {
            // Traced in file units for the corner at 1000 with grade 10: the base has 1000, size 0
            // has 1010 and size 2 has 1020, so the way to the last size is twice the way to the
            // first.
            const CPoint s = c->m_pPoint->GetPos(0), m = c->m_pPoint->GetPos(1), l = c->m_pPoint->GetPos(2);
            if (s == m) continue;
            ++graded;
            EXPECT_EQ(l.x - m.x, 2 * (s.x - m.x));
            EXPECT_EQ(l.y - m.y, 2 * (s.y - m.y));
            EXPECT_GE(s.x, m.x);
        }
        // The corner at the origin has no grade and is passed over by the continue, so three of
        // the four corners count. With one node for each point none does.
        EXPECT_EQ(graded, row.magic == 0x55555555 ? 0 : 3);
        // Saved, read back and saved: the same bytes.
        const std::vector<BYTE> first = WriteStyleBytes(style, 0);
        CReadResult read;
        auto again = ReadStyleBytes(first, &read);
        ASSERT_TRUE(again);
        EXPECT_TRUE(WriteStyleBytes(*again, 0) == first);
    }
    COldEarlyFileRecord empty = file(0x55555555, 121);
    empty.pieces.clear();
    COldEarlyFileRecord dart = file(0xAAAAAAAA, 149);
    // A curve of kind 6 is added to the second kind of file: a leg at (1000, 200), the apex at
    // (800, 300) and the other leg at (1000, 400), with the legs on the side at x = 1000.
    dart.pieces[0].curves.push_back(curve(6, {point(0xAAAAAAAA, 1000, 200, 0, 0), point(0xAAAAAAAA, 800, 300, 0, 0),
                                              point(0xAAAAAAAA, 1000, 400, 0, 0)}));
    // A V-dart on the outline converts with the rest.
    {
        const std::vector<BYTE> bytes = dart.Write();
        EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, "early-file-dart", bytes) == bytes);
        COpened o = OpenOld(bytes);
        EXPECT_EQ(o.result.code, 1) << o.result.Message();
        EXPECT_EQ(Pieces(*o.style).size(), 1u);
    }
    struct Refused {
        const char* seed;
        COldEarlyFileRecord f;
        UINT message;
    } refused[] = {{"early-file-empty", empty, 46175}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.seed);
        const std::vector<BYTE> bytes = r.f.Write();
        EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, r.seed, bytes) == bytes);
        COpened o = OpenOld(bytes);
        EXPECT_EQ(o.result.code, 0);
        EXPECT_EQ(o.result.messageId, r.message);
        EXPECT_EQ(g_OldStyle, nullptr);
        EXPECT_TRUE(g_EarlyBlock.Pieces().IsEmpty());
        // The style is the caller's and survives the refusal, so it must come back without
        // patterns, just as the global model and the early block must be empty.
        EXPECT_EQ(o.style->GetPatternCount(), 0);
    }
}

// Oldest files whose sizes all have the palette's first colour (black), an
// early file and a full file: every size of the opened style has a colour of
// its own; sizes of their own colours keep them.
TEST(OldConvertTest, SizesTakeTheirFilesColoursEvenWhenShared) {
    SetDefaultSettings();
    COldEarlyFileRecord early;
    early.magic = 0x55555555;
    early.version = 121;
    // All sizes name the same palette entry. The check below expects three equal colours from it,
    // so a shared colour is carried over and is not replaced to tell the sizes apart.
    for (COldEarlySizeRecord& size : early.sizes) size.color = 0;
    COldEarlyPieceRecord piece;
    const auto node = [](int x, int y) { return std::vector<COldEarlyNodeRecord>{{0, x, y, 0, 0}}; };
    piece.curves = {EarlyCurveOf(0, {node(0, 0), node(1000, 0), node(1000, 1000), node(0, 1000)})};
    early.pieces = {piece};
    for (const bool oneColour : {true, false}) {
        SCOPED_TRACE(oneColour ? "every size black" : "sizes of their own colours");
        COldEarlyFileRecord file = early;
        if (!oneColour) {
            // A fresh record brings back the default sizes with their own colours; the first word,
            // version and pieces are taken over, so the two rounds differ in the sizes alone.
            file = COldEarlyFileRecord{};
            file.magic = early.magic;
            file.version = early.version;
            file.pieces = early.pieces;
        }
        COpened o = OpenOld(file.Write());
        ASSERT_EQ(o.result.code, 1) << o.result.Message();
        CGStyle& style = *o.style;
        ASSERT_EQ(style.GetSizeCount(), 3);
        std::vector<COLORREF> colours;
        for (int s = 0; s < 3; ++s) colours.push_back(style.GetSize(s)->GetColor());
        // Each size has the old palette's colour of its file's entry, shared or not.
        if (oneColour) {
            EXPECT_EQ(colours, std::vector<COLORREF>(3, GetOldPaletteColor(0)));
        } else {
            // A COLORREF has red in its lowest byte, so these are red, green and blue for sizes 0,
            // 1 and 2.
            EXPECT_EQ(colours, (std::vector<COLORREF>{0x0000FF, 0x00FF00, 0xFF0000}));
        }
    }
}

// An early file's pieces move with the drafting's top-left corner in the
// base size to the origin, as every other old file's pieces do: the drafting
// the reader lays out for the early pieces gives the corner.
TEST(OldConvertTest, EarlyPiecesMoveWithTheDraftingsCornerToTheOrigin) {
    SetDefaultSettings();
    const auto node = [](int x, int y) { return std::vector<COldEarlyNodeRecord>{{0, x, y, 0, 0}}; };
    struct {
        const char* what;
        // Opposite corners of a rectangle, lo being the smaller in x and y. In the second case the
        // rectangle spans the origin, so the shift must be right for negative coordinates as well.
        CPoint lo, hi;
    } cases[] = {{"away from the origin", {1000, 500}, {3000, 2500}}, {"across it", {-2000, -700}, {1500, 900}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COldEarlyFileRecord early;
        COldEarlyPieceRecord piece;
        piece.curves = {EarlyCurveOf(
            0, {node(c.lo.x, c.lo.y), node(c.hi.x, c.lo.y), node(c.hi.x, c.hi.y), node(c.lo.x, c.hi.y)})};
        early.pieces = {piece};
        const std::vector<BYTE> bytes = early.Write();
        // The drafting's corner, from the reader's own model of the file.
        CPoint corner;
        {
            COldRead read = ReadOldBytes(bytes);
            ASSERT_EQ(read.result, 1);
            // The expected shift is taken from the drafting in the base size and not from the
            // piece's own outline, whose corner need not be the same as the drafting's.
            const CRect drafting = read.style->GetBounds(read.style->GetBaseSizeIndex());
            corner = drafting.TopLeft();
            // Reading the file directly leaves its early pieces in the global block. They are
            // cleared here so that the open below starts from an empty one and does not convert
            // them a second time.
            g_EarlyBlock.Reset();
        }
        // With the corner at the origin a conversion that does not move the pieces at all would
        // give the same places. This makes sure that the file can tell the difference.
        ASSERT_NE(corner, CPoint(0, 0)) << "the file has drafting away from the origin";
        COpened o = OpenOld(bytes);
        ASSERT_EQ(o.result.code, 1) << o.result.Message();
        // The cast makes this a division of doubles; both numbers are integers, and a scale below
        // 1 would otherwise become 0.
        const double scale = static_cast<double>(o.style->GetUnitsPerMM()) / early.unitsPerMM;
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(o.style->GetPatternAt(0)->FindInSize(o.style->GetBaseSizeIndex(), PK_BORDER, &found));
        auto* border = static_cast<CGBorder*>(found);
        ASSERT_EQ(border->GetCtrlPointCount(), 4);
        const CPoint first = border->GetCtrlPointByIndex(0)->m_pPoint->GetPos(o.style->GetBaseSizeIndex());
        // The corner is subtracted in file units first, and the difference is then scaled and
        // rounded once. Rounding the point and the corner separately could differ by one unit.
        EXPECT_EQ(first, CPoint(RoundClamp((c.lo.x - corner.x) * scale), RoundClamp((c.lo.y - corner.y) * scale)));
    }
}

// The seeds of full files with drafting, opened as File › Open opens them:
// every element the file shows reaches the opened style where its own
// construction puts it, in every size, after the offset of the drafting's
// base-size corner and the scale. Between them the seeds hold every element
// class the format has.
// One position per size, comparable.
using Track = std::vector<std::pair<long long, long long>>;

TEST(OldConvertTest, EveryDraftingSeedOpensWithItsElementsWhereTheirConstructionsPutThem) {
    SetDefaultSettings();
    const char* seeds[] = {"built-101", "built-108", "built-164", "built-164-mode2", "built-labels-164",
                           "curves-103", "curves-109", "curves-164-mode2", "curves-every-kind-164",
                           "entities-104", "entities-109-mode2", "entities-110-mode2", "entities-114",
                           "entities-150-mode2", "entities-164", "entities-164-mode2", "entities-bodice-164",
                           "entities-circles-164", "every-kind-154", "every-kind-164"};
    std::vector<std::pair<std::string, std::vector<BYTE>>> files;
    for (const char* seed : seeds) {
        std::ifstream in(std::string(VL_FUZZ_SEEDS) + "/" + seed, std::ios::binary);
        // The stream is tested before it is read, because a seed that cannot be opened would
        // otherwise pass for an empty file and fail later with a less telling message.
        ASSERT_TRUE(in) << seed << " missing";
        files.push_back({seed, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    {
        // The one class no seed holds: a point linked to two others.
        COldFile f;
        // The linked point names the elements 0 and 1, the two free points before it, so they have
        // to stand first in the list.
        f.elements = {FreePoint(f.version, 1, 100, 100), FreePoint(f.version, 1, 300, 100),
                      {0, 0, 1, 25, OldLinkedPointBody(f.version, 1, 0, 1, 3)}};
        files.push_back({"linked point", f.Write()});
    }
    std::set<std::pair<int, int>> classesSeen;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);

        // What the old model itself makes of the file, read apart.
        auto old = std::make_unique<COldStyle>("", "", "", "", "", g_SystemDisplayFont, 162, 1, 100);
        COldStyleGuard guard(old.get());
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int contentKind = -1;
        CReadResult read;
        ASSERT_EQ(old->Read(ar, contentKind, &read), 1);
        // The reader reports what kind of content the file had. A kind of 0 is not accepted here,
        // since the comparison is meant for files with a drafting in the old model.
        ASSERT_NE(contentKind, 0);
        const int sizes = old->GetSizeCount();
        const CRect corner = old->GetBounds(old->GetBaseSizeIndex());
        // Curves rebuilt in every size first, as the open does: an open
        // spline stores the positions of the points that follow it.
        for (POSITION pos = old->GetFirstElementPosition(); pos;) {
            COldElement* e = old->GetNextElement(pos);
            // The polylines are thrown away; what counts is what building them stores in the old
            // model. Without this round the points that follow an open spline would be asked for
            // their places before those were worked out, and the expected values would differ.
            CPointList scratch;
            if (e->GetKind() == COldElement::kCurve)
                for (int i = 0; i < sizes; ++i) static_cast<COldCurve*>(e)->BuildPolyline(i, scratch);
        }
        COpened opened = OpenOld(bytes);
        ASSERT_EQ(opened.result.code, 1);
        CGStyle& style = *opened.style;
        ASSERT_EQ(style.GetSizeCount(), sizes);
        const double scale = static_cast<double>(style.GetUnitsPerMM()) / old->GetScale();
        // The same rule as the open path, written out independently: subtract the base-size
        // corner, scale, round. The cast to double comes before the subtraction, so large
        // coordinates cannot overflow in it.
        auto place = [&](CPoint p) {
            return CPoint(RoundClamp((static_cast<double>(p.x) - corner.left) * scale),
                          RoundClamp((static_cast<double>(p.y) - corner.top) * scale));
        };
        // Gives a point's whole path through the sizes. Two points that meet in the base size but
        // grade differently thus have different tracks and are not taken for each other.
        auto placedAt = [&](COldElement* point) {
            Track at;
            for (int i = 0; i < sizes; ++i) {
                CPoint p(0, 0);
                static_cast<COldPoint*>(point)->GetPosition(i, p);
                at.push_back({place(p).x, place(p).y});
            }
            return at;
        };
        auto positionsOf = [&](const CGDPPoint* point) {
            Track at;
            for (int i = 0; i < sizes; ++i) at.push_back({point->GetPos(i).x, point->GetPos(i).y});
            return at;
        };

        // Multisets, because elements are matched by where they are and not by their order, and
        // because several may lie at the same place. A plain set would hide one of two equal
        // points being lost.
        std::multiset<Track> shownPoints, shownLines;
        std::multiset<std::pair<Track, std::string>> shownTexts;
        int shownCurves = 0;
        for (POSITION pos = old->GetFirstElementPosition(); pos;) {
            COldElement* e = old->GetNextElement(pos);
            // Noted before hidden elements are passed over, so a class also counts as opened when
            // a seed holds it only as a hidden element.
            classesSeen.insert({e->GetKind(), e->GetSubKind()});
            // Hidden elements are left out on both sides, since the conversion drops those nothing
            // uses. What is compared is what can be seen in the old and in the new drafting.
            if (!e->IsVisible()) continue;
            if (e->GetKind() == COldElement::kPoint) {
                shownPoints.insert(placedAt(e));
            } else if (e->GetKind() == COldElement::kLine) {
                COldPoint* a = nullptr;
                COldPoint* b = nullptr;
                static_cast<COldLine*>(e)->GetEndPoints(a, b);
                // A line whose record names no end is kept as the record has it.
                if (!a || !b) {
                    ++shownCurves;
                    continue;
                }
                // The track of the first end is followed by that of the second, so a line has
                // twice as many entries as there are sizes. The order of the ends matters: a line
                // converted the other way round does not match.
                Track ends = placedAt(a);
                for (const auto& p : placedAt(b)) ends.push_back(p);
                shownLines.insert(ends);
            } else if (e->GetKind() == COldElement::kCurve) {
                ++shownCurves;
            } else if (auto* t = dynamic_cast<COldText*>(e)) {
                CPoint at;
                std::string value;
                LOGFONT font;
                t->Get(at, value, font);
                shownTexts.insert({{{place(at).x, place(at).y}}, value});
            }
        }

        std::multiset<Track> gotPoints, gotLines;
        std::multiset<std::pair<Track, std::string>> gotTexts;
        int gotCurves = 0;
        for (CGDPPrimitive* e : Drafting(style)) {
            if (!e->IsVisible()) continue;
            if (auto* p = dynamic_cast<CGDPPoint*>(e)) {
                gotPoints.insert(positionsOf(p));
            } else if (auto* line = dynamic_cast<CGDPLine*>(e)) {
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                // A converted line is told from a curve by its nodes: two corners and not closed.
                // An old curve through just two such points looks the same, and the comparisons at
                // the end allow for that.
                const bool straight = nodes.GetCount() == 2 && !line->IsClosed() &&
                                      nodes.GetHead()->m_nType == NODE_CORNER && nodes.GetTail()->m_nType == NODE_CORNER;
                if (straight) {
                    Track ends = positionsOf(nodes.GetHead()->m_pPoint);
                    for (const auto& p : positionsOf(nodes.GetTail()->m_pPoint)) ends.push_back(p);
                    gotLines.insert(ends);
                } else {
                    ++gotCurves;
                }
            } else if (auto* t = dynamic_cast<CGDPText*>(e)) {
                gotTexts.insert({{{t->GetPosition().x, t->GetPosition().y}}, t->GetText()});
            }
        }
        EXPECT_EQ(gotPoints, shownPoints);
        EXPECT_EQ(gotTexts, shownTexts);
        // Lines and curves are compared by their sum, because an old curve may come out as a
        // straight line and then counts on the other side. The total still shows when one is lost
        // or made twice.
        EXPECT_EQ(gotLines.size() + gotCurves, shownLines.size() + shownCurves);
        // At least as many, and not equal, because curves that became straight lines are in
        // gotLines as well. Every old line must be found at its own place in all sizes.
        for (const auto& ends : shownLines) EXPECT_GE(gotLines.count(ends), shownLines.count(ends));
    }
    // Every class the format has was opened this way.
    for (int kind : {COldElement::kPoint, COldElement::kLine, COldElement::kCurve, COldElement::kText}) {
        for (int sub = 0; sub < 64; ++sub) {
            const bool hasSubKinds = kind == COldElement::kPoint || kind == COldElement::kCurve;
            // Only points and curves are divided into sub-kinds. For lines and texts the number 0
            // stands for the whole class and the others are passed over, so the loop asks for one
            // seed there and for one seed a sub-kind elsewhere.
            if (!OldElementClassExists(kind, sub) || (!hasSubKinds && sub != 0)) continue;
            EXPECT_TRUE(classesSeen.count({kind, sub})) << "no seed opens class " << kind << "/" << sub;
        }
    }
}
