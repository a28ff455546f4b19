// A whole design file of version 105 holding darts, pleats, drill holes,
// buttonholes and a craft picture, built field by field: it reads as the
// same style as its version-112 form, the rows taking their one count and
// distances for every size and the first of their attribute records.
#include "HandBuiltFile.h"
#include "model/ModelSettings.h"

#include <gtest/gtest.h>

namespace {

// Sizes "S" and "M" (base S), one piece: the square (0, 0) (10000, 10000)
// with a V dart and a tapered dart on its bottom edge, a knife pleat ending
// inside, a box pleat across the piece from the left edge to the right, a
// row of drill holes along a line, buttonholes on a point and a picture.
// Elements: 0, 1 reference points; 2-5 the corners; 6-8 the V dart's legs
// (1000, 0) (3000, 0) and apex (2000, 3000), 9 its line; 10-13 the tapered
// dart's mouth (4000, 0) (6000, 0), waist (4500, 2000) and tip (5000, 4000),
// 14, 15 its lines; 16-19 the knife pleat's lines (7000, 0)-(7000, 3000)
// and (8000, 0)-(8000, 3000), 20 its pleat line; 21-24 the box pleat's
// lines (0, 6000)-(10000, 6000) and (0, 8000)-(10000, 8000), 25 its pleat
// line; 26, 27 (1000, 5000) and (9000, 5000), 28 the line between them; 29
// (5000, 9000).
std::vector<BYTE> KindsFileOfVersion(int version) {
    const int sizes = 2;
    CByteBuilder b;
    AddHead(b, version);
    AddSizes(b, version, {"S", "M"}, 0);
    b.Int(0).Int(0);  // measurement rows, length records
    AddFont(b);
    if (version >= 110) b.Dword(0xA8585AA5);
    b.Int(0);  // drafting elements
    if (version >= 110) b.Dword(0xA55A5AA5);
    b.Int(1);

    AddPieceHead(b, "Old", sizes);
    b.Int(30);
    AddReferencePoints(b, sizes);
    const auto points = [&](std::initializer_list<CPoint> list) {
        for (CPoint p : list) AddPoint(b, 0, 1, {p, p});
    };
    const auto line = [&](std::initializer_list<int> nodes) {
        AddCornerLine(b, version, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, nodes);
    };
    points({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    points({{1000, 0}, {3000, 0}, {2000, 3000}});
    line({8, 6});
    points({{4000, 0}, {6000, 0}, {4500, 2000}, {5000, 4000}});
    line({10, 12});
    line({12, 13});
    points({{7000, 0}, {7000, 3000}, {8000, 0}, {8000, 3000}});
    line({16, 17});
    points({{0, 6000}, {10000, 6000}, {0, 8000}, {10000, 8000}});
    line({21, 22});
    points({{1000, 5000}, {9000, 5000}});
    line({26, 27});
    points({{5000, 9000}});

    b.Int(8);
    AddBorderCurve(b, version, PK_BORDER, {2, 3, 4, 5}, nullptr, -1);
    b.Int(PK_DART).Int(DART_V).Int(DART_FOLD_NONE).Int(0).Int(DRILL_MAKE).Int(300).Int(0).Int(1).Int(500).Int(200);
    b.Int(0).Int(6).Int(7).Int(8).Int(9).Int(1500);
    if (version >= 104) b.Int(-1);
    b.Int(PK_DART).Int(DART_TAPERED).Int(DART_FOLD_CLOCKWISE).Int(0).Int(DRILL_M44).Int(250).Int(1).Int(2).Int(400);
    b.Int(300).Int(0).Int(10).Int(11).Int(12).Int(13).Int(14).Int(15).Int(1000).Int(500);
    if (version >= 104) b.Int(-1);
    // Pleats: head, flags, borders, elements, from 103 the line and the
    // lengths, from 104 the partner.
    b.Int(PK_PLEAT).Int(PLEAT_KNIFE).Int(1).Int(0).Int(1).Int(500).Int(200).Int(600).Int(2).Int(1000);
    b.Int(1).Int(0).Int(0).Int(-1).Int(16).Int(17).Int(18).Int(19);
    if (version >= 103) b.Int(20).Int(2).Int(0).Int(0);
    if (version >= 104) b.Int(-1);
    b.Int(PK_PLEAT).Int(PLEAT_BOX).Int(0).Int(2).Int(5).Int(400).Int(300).Int(0).Int(0).Int(0);
    b.Int(1).Int(0).Int(0).Int(21).Int(22).Int(23).Int(24);
    if (version >= 103) b.Int(25).Int(2).Int(3000).Int(4000);
    if (version >= 104) b.Int(-1);
    // The drill hole row: even mode from (1000, 5000) to (9000, 5000), three
    // holes 10 mm in from each end. Before 106 one count and pair of
    // distances, and one attribute record per hole, the first the row's.
    b.Int(PK_DRILL_HOLE).Int(28).Int(26).Int(27);
    if (version >= 106) {
        b.Int(0).Int(1).Int(1).Int(1).Int(1);
        b.Int(1).Int(150).Int(2).Int(1).Int(0);
        for (int s = 0; s < sizes; ++s) b.Int(3).Int(1000).Int(1000).Int(0).Int(0);
    } else {
        b.Int(3).Int(1000).Int(1000);
        b.Int(1).Int(150).Int(2).Int(1).Int(0);
        b.Int(4).Int(300).Int(0).Int(0).Int(0);
        b.Int(0).Int(100).Int(0).Int(0).Int(1);
    }
    // Buttonholes on the point: two of them in the old form, whose first
    // record (type 7 at 12.5 degrees) is the row's; the angle follows lines.
    b.Int(PK_BUTTONHOLE).Int(29).Int(-1).Int(-1);
    const auto record = [&](int type, double angle, int d1) {
        b.Int(type).Double(angle).Int(d1).Int(600).Int(200).Int(0).Int(0);
    };
    if (version >= 106) {
        b.Int(0).Int(1).Int(1).Int(1).Int(1);
        record(7, 12.5, 1000);
        for (int s = 0; s < sizes; ++s) b.Int(2).Int(0).Int(0).Int(0).Int(0);
        b.Int(1);
    } else {
        b.Int(2).Int(0).Int(0).Int(1);
        record(7, 12.5, 1000);
        record(0, 45.0, 2000);
    }
    b.Int(PK_CRAFT_PICTURE).Int(1).Int(3).Int(0).Int(1).Int(2).Point(1000, 9000).Point(3000, 9500).Int(0).Int(0);
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    AddPieceTail(b, {all, all}, 0, 1);
    AddViewAndTail(b, 1, 1);
    const int trailing = static_cast<int>(b.m_bytes.size());
    b.Dword(0xD395EBDC).Int(0).Int(trailing).Dword(0xAA456E64);
    return b.m_bytes;
}

class OldKindsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};

TEST_F(OldKindsFileTest, Version105ReadsAsItsCurrentForm) {
    CReadResult code;
    std::unique_ptr<CGStyle> old = ReadStyleBytes(KindsFileOfVersion(105), &code);
    ASSERT_TRUE(old) << code.code;
    EXPECT_EQ(code.code, 1);
    std::unique_ptr<CGStyle> current = ReadStyleBytes(KindsFileOfVersion(112), &code);
    ASSERT_TRUE(current) << code.code;
    EXPECT_EQ(WriteStyleBytes(*old, 1), WriteStyleBytes(*current, 1));

    CGPattern* piece = old->GetPatternAt(0);
    ASSERT_EQ(piece->GetPrimitiveCount(), 8);
    std::vector<int> kinds;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        kinds.push_back(p->GetKind());
        EXPECT_TRUE(p->HasRequiredRefs()) << p->GetKind();
    }
    EXPECT_EQ(kinds, (std::vector<int>{PK_BORDER, PK_DART, PK_DART, PK_PLEAT, PK_PLEAT, PK_DRILL_HOLE, PK_BUTTONHOLE,
                                       PK_CRAFT_PICTURE}));
    auto* dart = dynamic_cast<CGVDart*>(piece->GetPrimitiveAt(1));
    ASSERT_TRUE(dart);
    EXPECT_EQ(dart->GetSeamLinePartner(), nullptr);
    auto* box = dynamic_cast<CGBoxPleat*>(piece->GetPrimitiveAt(4));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetPleatLength(0), 3000);
    EXPECT_EQ(box->GetPleatLength(1), 4000);
    EXPECT_TRUE(box->GetPleatLine());

    // The row: the one count and distances in every size, the first record.
    auto* drill = dynamic_cast<CGDrillHole*>(piece->GetPrimitiveAt(5));
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->GetAttributes(), (CGDrillAttr{1, 150, 2, 1, 0}));
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(drill->GetCount(s), 3);
        std::vector<CPoint> centres;
        CPoint at;
        for (int i = 0; drill->GetHole(s, i, &at, nullptr); ++i) centres.push_back(at);
        // 80 mm less 10 mm at each end, in two gaps of 30 mm.
        EXPECT_EQ(centres, (std::vector<CPoint>{{2000, 5000}, {5000, 5000}, {8000, 5000}}));
    }
    auto* button = dynamic_cast<CGButtonHole*>(piece->GetPrimitiveAt(6));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetCount(0), 2);
    EXPECT_EQ(button->GetCount(1), 2);
    EXPECT_EQ(button->GetAttributes().m_nType, 7);
    EXPECT_EQ(button->GetAttributes().m_dAngle, 12.5);
    EXPECT_EQ(button->GetExtraValue(), 1);
    auto* picture = dynamic_cast<CGCraftPicture*>(piece->GetPrimitiveAt(7));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPartCount(), 1);
}

}  // namespace
