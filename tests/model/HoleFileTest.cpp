// Drill holes, buttonholes and craft pictures in the design file: the rich
// variants through a read and the copies, the older layout of the rows, the
// single-size records, and damaged values and counts.
#include "DesignFileFixtures.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class HoleFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};

struct CHoleKinds {
    std::vector<CGDrillHole*> drills;
    std::vector<CGButtonHole*> buttons;
    std::vector<CGCraftPicture*> pictures;
};

CHoleKinds HoleKindsOf(CGPattern* piece) {
    CHoleKinds k;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (auto* d = dynamic_cast<CGDrillHole*>(p)) k.drills.push_back(d);
        if (auto* b = dynamic_cast<CGButtonHole*>(p)) k.buttons.push_back(b);
        if (auto* c = dynamic_cast<CGCraftPicture*>(p)) k.pictures.push_back(c);
    }
    return k;
}

// Every row stands on elements of its own piece and places its holes in
// every size; the picture keeps its seven parts.
void ExpectHolesWired(CGPattern* piece) {
    const CHoleKinds k = HoleKindsOf(piece);
    ASSERT_EQ(k.drills.size(), 5u);
    ASSERT_EQ(k.buttons.size(), 10u);
    ASSERT_EQ(k.pictures.size(), 1u);
    std::vector<CGHoleRow*> rows(k.drills.begin(), k.drills.end());
    rows.insert(rows.end(), k.buttons.begin(), k.buttons.end());
    for (CGHoleRow* row : rows) {
        ASSERT_TRUE(row->GetAnchor());
        EXPECT_EQ(row->GetAnchor()->GetOwnerPattern(), piece);
        CHoleRowParams p;
        row->GetParams(&p);
        if (p.anchor->GetKind() == DP_LINE) {
            ASSERT_TRUE(p.startPoint);
            EXPECT_EQ(p.startPoint->GetOwnerPattern(), piece);
        }
    }
    CPoint at;
    for (CGDrillHole* d : k.drills)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(d->GetHole(s, 0, &at, nullptr), 1);
    for (std::size_t i = 0; i + 1 < k.buttons.size(); ++i) {
        CGButtonHoleAttrList placed;
        k.buttons[i]->GetHoles(2, &placed);
        ASSERT_FALSE(placed.IsEmpty()) << i;
        EXPECT_EQ(placed.GetHead().m_nType, static_cast<int>(i));
        EXPECT_TRUE(placed.GetHead().HasShape()) << i;
    }
    EXPECT_FALSE(k.buttons.back()->GetAttributes().HasShape());
    EXPECT_EQ(k.buttons[1]->GetExtraValue(), 1);
    EXPECT_EQ(k.pictures[0]->GetPartCount(), 7);
}

TEST_F(HoleFileTest, RichVariantsThroughReadAndCopies) {
    ExpectRichStyleSurvivesReadAndCopies([](CGPattern* piece) { ExpectHolesWired(piece); });
}

// A piece of a style of the given version: a point and an open line from
// (0, 0) to (10000, 0), for bodies read by hand; m_index gives the elements'
// places in the piece's list (point, line start, line end, line).
class OldRowBodies : public HoleFileTest {
protected:
    void Make(int version) {
        m_style = std::make_unique<CGStyle>("", "t", "", "", "", version, 100);
        for (int s = 0; s < 3; ++s) m_style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_point = AddPiecePoint(m_piece, 500, 600);
        CGDPPoint* a = AddPiecePoint(m_piece, 0, 0);
        CGDPPoint* b = AddPiecePoint(m_piece, 10000, 0);
        CGDPLine* line = AddLine(m_piece, {a, b}, NODE_CORNER, 0);
        int i = 0;
        for (CGDPPrimitive* e : std::initializer_list<CGDPPrimitive*>{m_point, a, b, line})
            m_index[i++] = m_piece->GetCtrlPointIndex(e);
    }
    template <class T>
    std::unique_ptr<T> Read(const CByteBuilder& b, ULONGLONG* left = nullptr) {
        auto row = std::make_unique<T>(m_piece);
        CMemFile file(b.m_bytes);
        CArchive ar(&file, CArchive::load);
        row->Load(ar);
        if (left) *left = ar.GetBytesLeft();
        row->ResolveRefs();
        return row;
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGDPPoint* m_point = nullptr;
    int m_index[4] = {};
};

// Version 105 held one count and distance for every size and one record per
// hole: the first record is the row's.
TEST_F(OldRowBodies, Version105RowsTakeTheFirstRecord) {
    Make(105);
    CByteBuilder drill;
    drill.Int(m_index[3]).Int(m_index[1]).Int(m_index[2]).Int(3).Int(100).Int(200);
    for (int i = 0; i < 3; ++i) drill.Int(i + 1).Int(150 + i).Int(i).Int(0).Int(1);
    ULONGLONG left = 1;
    std::unique_ptr<CGDrillHole> hole = Read<CGDrillHole>(drill, &left);
    EXPECT_EQ(left, 0u);
    CHoleRowParams p;
    hole->GetParams(&p);
    EXPECT_EQ(p.anchor, m_piece->GetCtrlPointAt(m_index[3]));
    ASSERT_TRUE(p.anchor);
    EXPECT_EQ(p.counts, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(p.firstDistances, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(p.lastDistances, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(p.groupSpacings, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ((std::vector<int>{p.mode, p.direction, p.showFirst, p.showLast, p.groupSize}),
              (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(hole->GetAttributes(), (CGDrillAttr{1, 150, 0, 0, 1}));
    EXPECT_EQ(hole->GetHoleCount(1), 0);
    CPoint at;
    EXPECT_EQ(hole->GetHole(1, 2, &at, nullptr), 1);

    CByteBuilder button;
    button.Int(m_index[0]).Int(-1).Int(-1).Int(2).Int(0).Int(0).Int(1);
    for (int i = 0; i < 2; ++i) button.Int(i + 7).Double(12.5).Int(1000).Int(600).Int(0).Int(0).Int(0);
    std::unique_ptr<CGButtonHole> buttons = Read<CGButtonHole>(button, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(buttons->GetAnchor(), m_point);
    EXPECT_EQ(buttons->GetCount(2), 2);
    EXPECT_EQ(buttons->GetExtraValue(), 1);
    EXPECT_EQ(buttons->GetAttributes().m_nType, 7);
    EXPECT_EQ(buttons->GetAttributes().m_dAngle, 12.5);
}

// Record counts and gap counts are bounded by the bytes left, and distances,
// gaps, radii, dimensions and picture points beyond the model range are
// damage: the read stops with an exception the reader turns into -4.
TEST_F(OldRowBodies, DamagedBodiesThrow) {
    Make(105);
    const auto throws = [&](auto make, const CByteBuilder& b) {
        auto row = make();
        CMemFile file(b.m_bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(row->Load(ar), CArchiveException);
    };
    const auto drill = [&] { return std::make_unique<CGDrillHole>(m_piece); };
    const auto button = [&] { return std::make_unique<CGButtonHole>(m_piece); };
    const auto picture = [&] { return std::make_unique<CGCraftPicture>(m_piece); };
    {
        SCOPED_TRACE("old record count beyond the bytes left");
        throws(drill, CByteBuilder().Int(3).Int(-1).Int(-1).Int(0x7FFFFFFF).Int(0).Int(0).Int(1).Int(2));
        throws(button, CByteBuilder().Int(3).Int(-1).Int(-1).Int(0x10000000).Int(0).Int(0).Int(0));
    }
    {
        SCOPED_TRACE("old distance beyond the model range");
        throws(drill, CByteBuilder().Int(3).Int(-1).Int(-1).Int(0).Int(1 << 29).Int(0));
    }
    {
        SCOPED_TRACE("old radius beyond the model range");
        throws(drill, CByteBuilder().Int(3).Int(-1).Int(-1).Int(1).Int(0).Int(0).Int(0).Int(-(1 << 29)).Int(0).Int(0)
                          .Int(0));
    }
    {
        SCOPED_TRACE("old dimension beyond the model range");
        throws(button, CByteBuilder().Int(3).Int(-1).Int(-1).Int(1).Int(0).Int(0).Int(0).Int(0).Double(0.0).Int(0)
                           .Int(0).Int(0x7FFFFFFF).Int(0).Int(0));
    }
    {
        SCOPED_TRACE("picture part count and point beyond");
        throws(picture, CByteBuilder().Int(0x01000000).Int(0));
        throws(picture, CByteBuilder().Int(1).Int(3).Int(0).Int(1).Int(1).Int(5).Int(1 << 29).Int(0).Int(0));
        throws(picture, CByteBuilder().Int(1).Int(3).Int(0).Int(1).Int(0x20000000).Int(0).Int(0));
    }
    Make(112);
    {
        SCOPED_TRACE("gap count beyond the bytes left");
        CByteBuilder b;
        b.Int(3).Int(-1).Int(-1).Int(1).Int(1).Int(1).Int(1).Int(1).Int(0).Int(200).Int(0).Int(0).Int(0);
        b.Int(2).Int(0).Int(0).Int(0).Int(0x40000000);
        throws(drill, b);
    }
}

// Values beyond the model range in a whole file: damaged, nothing read.
TEST_F(HoleFileTest, ValuesBeyondTheModelRangeAreDamage) {
    const std::vector<BYTE> good = WriteStyleBytes(*MakeRichStyle(), 1);
    const auto find = [&](std::initializer_list<int> ints) { return FindInts(good, ints); };
    struct Case {
        const char* name;
        std::size_t at;
        int value;
        int code;
    } cases[] = {
        {"first distance", find({3, 500, 0, 0, 2, 1200}) + 4, 1 << 29, kReadDamaged},
        {"gap", find({3, 500, 0, 0, 2, 1200}) + 20, -(1 << 29), kReadDamaged},
        {"group spacing", find({2, 400, 0, 300, 1, 2500}) + 12, 0x7FFFFFFF, kReadDamaged},
        {"radius", find({1, 150, 0, 0, 1}) + 4, 1 << 29, kReadDamaged},
        {"dimension", find({3000, 400, 600, 100, 800}) + 16, 1 << 29, kReadDamaged},
        {"picture point", find({43000, 41000}), -(1 << 29), kReadDamaged},
        {"gap count", find({3, 500, 0, 0, 2, 1200}) + 16, 0x40000000, kReadDamaged},
        {"the limit", find({1, 150, 0, 0, 1}) + 4, 1 << 28, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.at, good.size());
        std::vector<BYTE> bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &result);
        EXPECT_EQ(result.code, c.code);
        if (style) WriteStyleBytes(*style, 1);
    }
}

// The single-size records: hole centres with their attributes, the
// buttonholes' shape points (mirrored about the axis when asked), and the
// pictures' built outlines ending with 0.
TEST_F(HoleFileTest, SingleSizeRecords) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    const CHoleKinds k = HoleKindsOf(style->GetPatternAt(1));
    const auto record = [](CGPPrimitive* p, int size, int mirrored) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            p->StoreSize(size, ar, mirrored);
            ar.Close();
        }
        std::vector<BYTE> bytes = file.Detach();
        std::vector<int> ints(bytes.size() / 4);
        std::memcpy(ints.data(), bytes.data(), ints.size() * 4);
        return ints;
    };
    // The hole on the point: one centre, the five attribute words.
    EXPECT_EQ(record(k.drills[0], 2, 0), (std::vector<int>{8, 1, 45010, 32010, 0, 200, 2, 1, 0}));
    // The back's axis is y = 0 in size 0 (its first two points).
    EXPECT_EQ(record(k.drills[0], 0, 1), (std::vector<int>{8, 1, 45000, -32000, 0, 200, 2, 1, 0}));
    // The buttonhole on the point: count, type, nine points.
    const std::vector<int> button = record(k.buttons[0], 0, 0);
    ASSERT_EQ(button.size(), 3u + 18u);
    EXPECT_EQ(button[0], 1024);
    EXPECT_EQ(button[1], 1);
    EXPECT_EQ(button[2], 0);
    const std::vector<int> mirrored = record(k.buttons[0], 0, 1);
    for (std::size_t i = 3; i < button.size(); i += 2) {
        EXPECT_EQ(mirrored[i], button[i]);
        EXPECT_EQ(mirrored[i + 1], -button[i + 1]);
    }
    // Outside the domain every point is the position.
    const std::vector<int> flat = record(k.buttons.back(), 1, 0);
    ASSERT_EQ(flat.size(), 21u);
    for (std::size_t i = 3; i < flat.size(); i += 2) EXPECT_EQ(CPoint(flat[i], flat[i + 1]), CPoint(49020, 30020));
    // The picture: seven parts, the point as it is, the unknown kind empty.
    const std::vector<int> picture = record(k.pictures[0], 1, 0);
    EXPECT_EQ((std::vector<int>(picture.begin(), picture.begin() + 7)), (std::vector<int>{2048, 7, 0, 0, 1, 1, 43000}));
    EXPECT_EQ((std::vector<int>(picture.end() - 5, picture.end())), (std::vector<int>{6, 0, 1, 0, 0}));
}

}  // namespace
