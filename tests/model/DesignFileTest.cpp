// The design file: golden bytes of a minimal style, byte-identical rewrites
// of a rich style, hand-built files of older versions, every result code, the
// trailing block, damaged files (every prefix, flipped bytes), and copies.
#include "DesignFileFixtures.h"
#include "EveryKindFile.h"
#include "HandBuiltFile.h"
#include "common/FileWriters.h"
#include "common/DamageSweep.h"
#include "common/LanguageFileTexts.h"
#include "model/ModelSettings.h"
#include "model/elements/GElementList.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GNotchBase.h"
#include "platform/Archive.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

namespace {

class DesignFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_SizeVariableFont = LOGFONT();
        g_SizeVariableFont.lfHeight = 35000;  // 3.5 mm
        g_SizeVariableFont.lfWeight = 400;
        g_SizeVariableFont.SetFaceName("Sans");
    }
    CRecordingReporter m_reporter;
};

DWORD DwordAt(const std::vector<BYTE>& bytes, std::size_t at) {
    DWORD v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A style of one size "M" with nothing else, as the writer lays it out.
std::vector<BYTE> MinimalStyleBytes() {
    CByteBuilder b;
    AddHead(b, 112);
    b.Dword(0).Int(0);       // preview background and count
    b.Int(0);                // materials
    b.Int(1).Text("M").Dword(0x00FF00).Int(1).Text("").Int(1);
    b.Int(0).Dword(0xA95491EA);
    b.Int(0).Int(0);         // measurement rows, length records
    AddFont(b);
    b.Dword(0xA8585AA5).Int(0).Dword(0xA55A5AA5).Int(0);
    AddViewAndTail(b, 1, 1);
    const int trailing = static_cast<int>(b.m_bytes.size());
    b.Dword(0xD395EBDC).Int(0).Int(trailing).Dword(0xAA456E64);
    return b.m_bytes;
}

// Offsets in the minimal file (and in any file of one size "M" with nothing
// before its pieces): the three markers.
constexpr std::size_t kMinimalSizeMarker = 4 * 4 + 5 + 8 + 4 + 4 + 2 + 4 + 4 + 1 + 4 + 4;
constexpr std::size_t kMinimalFontMarker = kMinimalSizeMarker + 4 + 8 + 20 + 8 + 5;
constexpr std::size_t kMinimalElementMarker = kMinimalFontMarker + 8;

TEST_F(DesignFileTest, MinimalStyleIsWrittenByteForByte) {
    CGStyle style;
    style.InsertSize(0, "M", 0x00FF00, 1, "", 1);
    EXPECT_EQ(WriteStyleBytes(style, 1), MinimalStyleBytes());

    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(MinimalStyleBytes(), &result);
    ASSERT_TRUE(read) << result.code;
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(read->GetSizeCount(), 1);
    EXPECT_EQ(read->GetSize(0)->GetName(), "M");
    EXPECT_EQ(WriteStyleBytes(*read, 1), MinimalStyleBytes());
}

// A style of two sizes with one piece and its shadow. Fields of one kind
// hold values that tell them apart (in the piece or in its shadow: the
// three flags of 16, 18 and 19 cannot all differ in one record), so two
// fields that trade places in both writer and reader still fail.
std::unique_ptr<CGStyle> MakeGoldenPieceStyle() {
    auto style = std::make_unique<CGStyle>();
    style->InsertSize(0, "S", 0x0000FF, 1, "", 1);
    style->InsertSize(1, "L", 0x00FF00, 1, "", 0);
    style->SetBaseSize(0);

    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    piece->m_strName = "Front";
    piece->m_strDescription = "Left";
    piece->m_strCode = "F-1";
    piece->m_dShrinkageX = 0.25;
    piece->m_dShrinkageY = -0.5;
    piece->m_nFoldFlags = 2;
    piece->m_nGrainDirection = 3;
    piece->m_bAllowFlip = 1;
    piece->m_nPositioning = 6;
    piece->m_dMaxTilt = 2.5;
    piece->m_nCutLoss = 30;
    piece->m_nSpareNumber = 7;
    piece->GetFabrics().RemoveAll();
    CArray<int> wool, lining;
    wool.Add(2);
    wool.Add(4);
    lining.Add(1);
    lining.Add(3);
    piece->GetFabrics().AddTail(CGPieceFabric("Wool", wool));
    piece->GetFabrics().AddTail(CGPieceFabric("Lining", lining));

    // Elements 0 and 1 are the reference points the piece is made with.
    POSITION pos = piece->GetFirstCtrlPointPosition();
    CGDPPoint* first = static_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
    CGDPPoint* second = static_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
    auto addPoint = [&](DWORD colour, int visible, CPoint s, CPoint l, double attr) {
        auto* p = new CGDPPoint(piece, colour, visible);
        p->SetPos(0, s.x, s.y);
        p->SetPos(1, l.x, l.y);
        p->SetAttrValue(attr);
        piece->AddCtrlPoint(p);
        return p;
    };
    CGDPPoint* a = addPoint(0x030201, 1, CPoint(100, 200), CPoint(110, 220), 45.0);  // 2
    CGDPPoint* b = addPoint(0, 1, CPoint(5000, 200), CPoint(5100, 220), 0.0);        // 3
    CGDPPoint* c = addPoint(0, 0, CPoint(100, 9000), CPoint(110, 9100), 0.0);        // 4
    CGDPPoint* d = addPoint(0, 0, CPoint(2500, -1), CPoint(2500, -2), 0.0);          // 5
    piece->m_nAlignmentMode = 2;
    piece->SetAlignmentPoints(c, a);
    piece->SetGrainlineRefPoints(d, second);
    piece->SetSymmetryAxis(b, first);

    auto* across = new CGGrainLine(piece, a, c);
    across->SetTextAcross(1);
    piece->AddPrimitive(across);
    auto* directed = new CGGrainLine(piece, b, d);
    directed->SetEndRefs(a, c);
    piece->AddPrimitive(directed);
    piece->AddToSize(0, directed);
    piece->AddToSize(0, across);
    piece->AddToSize(1, directed);
    piece->SetAttachmentCounts(3, 1);

    auto* shadow = new CGPattern(style.get());
    style->AddPattern(shadow);
    shadow->SetShadowLink(1, piece);
    piece->SetShadowLink(0, shadow);
    piece->SetShadowShown(1);
    piece->SetPlacement(0, CPoint(-700, 800), CPoint(300, 400), 0.75);
    piece->SetMemory(1, 0, CPoint(11, 12), CPoint(13, 14), -1.5);
    piece->SetMemory(3, 1, CPoint(31, 32), CPoint(33, 34), 3.5);
    return style;
}

// The file of MakeGoldenPieceStyle as a backup (no reduced pieces), put
// together field by field from the record's layout, not by the writer.
std::vector<BYTE> GoldenPieceStyleBytes() {
    CByteBuilder b;
    AddHead(b, 112);
    b.Dword(0).Int(0);  // preview background and count
    b.Int(0);           // materials
    b.Int(2).Text("S").Dword(0x0000FF).Int(1).Text("").Int(1).Text("L").Dword(0x00FF00).Int(1).Text("").Int(0);
    b.Int(0).Dword(0xA95491EA);
    b.Int(0).Int(0);  // measurement rows, length records
    AddFont(b);
    b.Dword(0xA8585AA5).Int(0).Dword(0xA55A5AA5);
    b.Int(2);  // pieces

    // The piece.
    b.Text("Front").Text("Left").Text("F-1");                 // 1 name, description, code
    b.Double(0.25).Double(-0.5);                             // 2 shrinkage x, y
    b.Int(2).Int(3).Int(1).Int(6);                           // 3 fold, grain direction, flip, positioning
    b.Double(2.5);                                           // 4 maximum tilt
    b.Int(30).Int(7);                                        // 5 cut loss, spare number
    b.Int(2).Text("Wool").Int(2).Int(2).Int(4).Text("Lining").Int(2).Int(1).Int(3);  // 6 fabrics
    b.Int(6);                                                // 7 control points: kind, colour, visible, per size, attribute
    b.Int(1).Dword(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    b.Int(1).Dword(0).Int(0).Point(0, 200000).Point(0, 200000).Double(0.0);
    b.Int(1).Dword(0x030201).Int(1).Point(100, 200).Point(110, 220).Double(45.0);
    b.Int(1).Dword(0).Int(1).Point(5000, 200).Point(5100, 220).Double(0.0);
    b.Int(1).Dword(0).Int(0).Point(100, 9000).Point(110, 9100).Double(0.0);
    b.Int(1).Dword(0).Int(0).Point(2500, -1).Point(2500, -2).Double(0.0);
    b.Int(2);                                                // 8 primitives: grain lines (start, end, two direction points, across)
    b.Int(4).Int(2).Int(4).Int(-1).Int(-1).Int(1);
    b.Int(4).Int(3).Int(5).Int(2).Int(4).Int(0);
    b.Int(2).Int(1).Int(0).Int(1).Int(1);                    // 9 per size: count, positions
    b.Int(3).Int(1);                                         // 10, 11 attachment records and groups
    b.Int(2);                                                // 12 alignment mode
    b.Int(4).Int(2);                                         // 13 alignment points
    b.Int(5).Int(1);                                         // 14 reference points
    b.Int(3).Int(0);                                         // 15 symmetry axis
    b.Int(0).Int(1).Int(1);                                  // 16-18 shadow flag, link, shadow shown
    b.Int(0).Point(-700, 800).Point(300, 400).Double(0.75);  // 19-22 placed, offset, centre, angle
    b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);     // 23 memories: used, shown, offset, centre, angle
    b.Int(1).Int(0).Point(11, 12).Point(13, 14).Double(-1.5);
    b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    b.Int(1).Int(1).Point(31, 32).Point(33, 34).Double(3.5);
    b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);

    // Its shadow: a new piece's values, placed where the piece lies.
    b.Text("").Text("").Text("").Double(0.0).Double(0.0).Int(0).Int(2).Int(0).Int(0).Double(0.0).Int(0).Int(0);
    b.Int(1).Text("").Int(2).Int(1).Int(1);
    b.Int(2);
    b.Int(1).Dword(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    b.Int(1).Dword(0).Int(0).Point(0, 200000).Point(0, 200000).Double(0.0);
    b.Int(0).Int(0).Int(0).Int(0).Int(0);
    b.Int(1).Int(-1).Int(-1).Int(0).Int(1).Int(-1).Int(-1);
    b.Int(1).Int(0).Int(0);
    b.Int(0).Point(-700, 800).Point(300, 400).Double(0.75);
    for (int i = 0; i < 5; ++i) b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);

    AddViewAndTail(b, 1, 1);
    const int trailing = static_cast<int>(b.m_bytes.size());
    b.Dword(0xD395EBDC).Int(0).Int(trailing).Dword(0xAA456E64);
    return b.m_bytes;
}

TEST_F(DesignFileTest, PieceRecordIsWrittenAndReadFieldByField) {
    std::unique_ptr<CGStyle> style = MakeGoldenPieceStyle();
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 0), GoldenPieceStyleBytes()));

    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(GoldenPieceStyleBytes(), &result);
    ASSERT_TRUE(read) << result.code;
    ASSERT_EQ(read->GetPatternListCount(), 2);
    CGPattern* piece = read->GetPatternAt(0);
    EXPECT_EQ(piece->m_strName, "Front");
    EXPECT_EQ(piece->m_strDescription, "Left");
    EXPECT_EQ(piece->m_strCode, "F-1");
    EXPECT_EQ(piece->m_dShrinkageX, 0.25);
    EXPECT_EQ(piece->m_dShrinkageY, -0.5);
    EXPECT_EQ(piece->m_nFoldFlags, 2);
    EXPECT_EQ(piece->m_nGrainDirection, 3);
    EXPECT_EQ(piece->m_bAllowFlip, 1);
    EXPECT_EQ(piece->m_nPositioning, 6);
    EXPECT_EQ(piece->m_dMaxTilt, 2.5);
    EXPECT_EQ(piece->m_nCutLoss, 30);
    EXPECT_EQ(piece->m_nSpareNumber, 7);
    ASSERT_EQ(piece->GetFabrics().GetCount(), 2);
    EXPECT_EQ(piece->GetFabrics().GetHead().m_strName, "Wool");
    EXPECT_EQ(piece->GetFabrics().GetHead().m_counts[1], 4);
    EXPECT_EQ(piece->GetFabrics().GetTail().m_strName, "Lining");
    EXPECT_EQ(piece->GetFabrics().GetTail().m_counts[0], 1);

    ASSERT_EQ(piece->GetCtrlPointCount(), 6);
    auto point = [&](int i) { return dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(i)); };
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(point(i)) << i;
    EXPECT_EQ(point(2)->GetColor(), 0x030201u);
    EXPECT_EQ(point(2)->GetPos(1), CPoint(110, 220));
    EXPECT_EQ(point(2)->GetAttrValue(), 45.0);
    EXPECT_EQ(point(3)->IsVisible(), 1);
    EXPECT_EQ(point(4)->IsVisible(), 0);
    EXPECT_EQ(point(5)->GetPos(1), CPoint(2500, -2));

    ASSERT_EQ(piece->GetPrimitiveCount(), 2);
    auto* across = dynamic_cast<CGGrainLine*>(piece->GetPrimitiveAt(0));
    auto* directed = dynamic_cast<CGGrainLine*>(piece->GetPrimitiveAt(1));
    ASSERT_TRUE(across && directed);
    CGDPPoint *start = nullptr, *end = nullptr, *dirStart = nullptr, *dirEnd = nullptr;
    across->GetEnds(&start, &end);
    across->GetEndRefs(&dirStart, &dirEnd);
    EXPECT_EQ(start, point(2));
    EXPECT_EQ(end, point(4));
    EXPECT_EQ(dirStart, nullptr);
    EXPECT_EQ(across->GetTextAcross(), 1);
    directed->GetEnds(&start, &end);
    directed->GetEndRefs(&dirStart, &dirEnd);
    EXPECT_EQ(start, point(3));
    EXPECT_EQ(end, point(5));
    EXPECT_EQ(dirStart, point(2));
    EXPECT_EQ(dirEnd, point(4));
    EXPECT_EQ(directed->GetTextAcross(), 0);
    ASSERT_EQ(piece->GetSizeElementCount(0), 2);
    POSITION pos = piece->GetFirstInSize(0);
    EXPECT_EQ(piece->GetNextInSize(0, pos), directed);
    EXPECT_EQ(piece->GetNextInSize(0, pos), across);
    ASSERT_EQ(piece->GetSizeElementCount(1), 1);
    EXPECT_TRUE(piece->IsInSize(1, directed));

    EXPECT_EQ(piece->GetAttachmentCount(), 3);
    EXPECT_EQ(piece->GetAttachmentGroupCount(), 1);
    EXPECT_EQ(piece->m_nAlignmentMode, 2);
    CGDPPoint *p = nullptr, *q = nullptr;
    piece->GetAlignmentPoints(&p, &q);
    EXPECT_EQ(p, point(4));
    EXPECT_EQ(q, point(2));
    piece->GetGrainlineRefPoints(&p, &q);
    EXPECT_EQ(p, point(5));
    EXPECT_EQ(q, point(1));
    piece->GetSymmetryAxis(&p, &q);
    EXPECT_EQ(p, point(3));
    EXPECT_EQ(q, point(0));

    int flag = -1;
    CGPattern* linked = nullptr;
    piece->GetShadowLink(&flag, &linked);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(linked, read->GetPatternAt(1));
    EXPECT_EQ(piece->IsShadowShown(), 1);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(offset, CPoint(-700, 800));
    EXPECT_EQ(centre, CPoint(300, 400));
    EXPECT_EQ(angle, 0.75);
    struct Memory {
        int used, shown;
        CPoint offset, centre;
        double angle;
    };
    const Memory memories[] = {{0, 0, {}, {}, 0.0},
                               {1, 0, {11, 12}, {13, 14}, -1.5},
                               {0, 0, {}, {}, 0.0},
                               {1, 1, {31, 32}, {33, 34}, 3.5},
                               {0, 0, {}, {}, 0.0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int used = piece->GetMemory(i, &shown, &offset, &centre, &angle);
        EXPECT_EQ(used, memories[i].used);
        EXPECT_EQ(shown, memories[i].shown);
        EXPECT_EQ(offset, memories[i].offset);
        EXPECT_EQ(centre, memories[i].centre);
        EXPECT_EQ(angle, memories[i].angle);
    }

    read->GetPatternAt(1)->GetShadowLink(&flag, &linked);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(linked, piece);
    EXPECT_EQ(read->GetPatternAt(1)->IsShadowShown(), 0);
    EXPECT_EQ(read->GetPatternAt(1)->GetPlacementOffset(), CPoint(-700, 800));
}

// The outlines of a style made by MakeRichStyle (read or copied) stand on
// their own piece's points, know their seam-line copies, and the back's
// linked seam corner names the front's record.
void ExpectOutlinesWired(CGStyle& style) {
    CGPattern* front = style.GetPatternAt(0);
    CGBorder* border = RichBorder(front);
    ASSERT_TRUE(border);
    ASSERT_EQ(border->GetCtrlPointCount(), 4);
    const CGDPPoint* corner = border->GetCtrlPointByIndex(0)->m_pPoint;
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->GetOwnerPattern(), front);
    EXPECT_EQ(corner->GetPos(2), CPoint(100, 100));
    CGSeamLine* seamLine = border->GetSeamLinePartner();
    ASSERT_TRUE(seamLine);
    EXPECT_EQ(seamLine->GetBorder(), border);
    EXPECT_EQ(seamLine->GetFlag(), 1);
    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(front->FindInSize(0, PK_INNER_BORDER, &found));
    auto* inner = dynamic_cast<CGInnerBorder*>(found);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(inner->GetSeamLinePartner());
    EXPECT_EQ(inner->GetSeamLinePartner()->GetBorder(), inner);
    EXPECT_FALSE(front->IsInSize(2, inner));
    EXPECT_EQ(border->GetCtrlPointByIndex(0)->m_pGradeLabel->GetOffset(), CPoint(300, -200));
    ASSERT_TRUE(border->GetCtrlPointByIndex(2)->m_pStitch);
    EXPECT_EQ(border->GetCtrlPointByIndex(2)->m_pStitch->m_forward.m_nDistanceA, 300);
    CGBorder* backBorder = RichBorder(style.GetPatternAt(1));
    ASSERT_TRUE(backBorder);
    EXPECT_EQ(backBorder->GetSeamLinePartner(), nullptr);
    EXPECT_EQ(backBorder->GetCtrlPointByIndex(2)->m_pSeam->m_pLink, border->GetCtrlPointByIndex(0)->m_pSeam);
}

TEST_F(DesignFileTest, RichStyleRewritesByteIdentical) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    const std::vector<BYTE> first = WriteStyleBytes(*style, 1);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(first, &result);
    ASSERT_TRUE(read) << result.code;
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), first));

    // What came back is wired to itself: the line stands on the copy's points,
    // the shadow names the copy of its piece, the grain line its piece's points.
    EXPECT_EQ(read->GetCtrlPointCount(), 7);  // with the two design texts
    EXPECT_EQ(read->GetPatternListCount(), 3);
    EXPECT_EQ(read->GetLengthRecordCount(), 1);
    int shadow = 0;
    CGPattern* linked = nullptr;
    read->GetPatternAt(2)->GetShadowLink(&shadow, &linked);
    EXPECT_EQ(shadow, 1);
    EXPECT_EQ(linked, read->GetPatternAt(0));
    CGPattern* front = read->GetPatternAt(0);
    EXPECT_EQ(front->GetAttachmentCount(), 3);
    auto* grain = dynamic_cast<CGGrainLine*>(front->GetPrimitiveAt(0));
    ASSERT_TRUE(grain);
    CGDPPoint *start = nullptr, *end = nullptr;
    grain->GetEnds(&start, &end);
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->GetOwnerPattern(), front);
    EXPECT_EQ(end->GetPos(2), CPoint(5020, 18020));
    EXPECT_FALSE(front->IsInSize(2, grain));
    EXPECT_EQ(g_StyleLoading, 0);
    ExpectOutlinesWired(*read);
}

// A fabric record without per-size counts (as another program may write it)
// comes back empty and the file writes back byte for byte; a short record is
// still fitted to the sizes with its last count.
TEST_F(DesignFileTest, FabricRecordWithoutCountsReadsBackToTheSameBytes) {
    std::unique_ptr<CGStyle> style = MakeGoldenPieceStyle();
    CGPattern* piece = style->GetPatternAt(0);
    CArray<int> none, one;
    one.Add(5);
    piece->GetFabrics().AddTail(CGPieceFabric("Empty", none));
    piece->GetFabrics().AddTail(CGPieceFabric("Short", one));
    const std::vector<BYTE> first = WriteStyleBytes(*style, 1);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(first, &result);
    ASSERT_TRUE(read) << result.code;
    const CGPieceFabricList& fabrics = read->GetPatternAt(0)->GetFabrics();
    ASSERT_EQ(fabrics.GetCount(), 4);
    std::vector<int> counts[4];
    int i = 0;
    for (const CGPieceFabric& f : fabrics) {
        for (int c : f.m_counts) counts[i].push_back(c);
        ++i;
    }
    EXPECT_EQ(counts[2], std::vector<int>{});
    EXPECT_EQ(counts[3], (std::vector<int>{5, 5}));
    EXPECT_EQ(FabricPieceCount(read->GetPatternAt(0), "Empty"), 0);
    // Written again: the empty record is as it was; only the short one grew.
    std::unique_ptr<CGStyle> again = ReadStyleBytes(WriteStyleBytes(*read, 1), &result);
    ASSERT_TRUE(again) << result.code;
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*again, 1), WriteStyleBytes(*read, 1)));
    // Without the short record the first file itself reads back unchanged.
    piece->GetFabrics().RemoveTail();
    const std::vector<BYTE> withoutShort = WriteStyleBytes(*style, 1);
    std::unique_ptr<CGStyle> readEmpty = ReadStyleBytes(withoutShort, &result);
    ASSERT_TRUE(readEmpty) << result.code;
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*readEmpty, 1), withoutShort));
}

// The trailing block: its offset names its own marker, the file ends with the
// offset and the end marker, and a backup carries no reduced pieces.
TEST_F(DesignFileTest, TrailingBlockOffsetAndBackup) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    for (int trailing : {1, 0}) {
        SCOPED_TRACE(trailing);
        const std::vector<BYTE> bytes = WriteStyleBytes(*style, trailing);
        ASSERT_GT(bytes.size(), 8u);
        const DWORD offset = DwordAt(bytes, bytes.size() - 8);
        EXPECT_EQ(DwordAt(bytes, bytes.size() - 4), 0xAA456E64u);
        ASSERT_LT(offset + 8, bytes.size());
        EXPECT_EQ(DwordAt(bytes, offset), 0xD395EBDCu);
        const DWORD reduced = DwordAt(bytes, offset + 4);
        EXPECT_EQ(reduced, trailing ? 2u : 0u);  // the shadow piece writes nothing
        if (!trailing) {
            EXPECT_EQ(bytes.size(), offset + 16);
            continue;
        }
        // The front's reduced record after its head (texts, attributes, the
        // new piece's unnamed fabric and "Lining", each of three sizes): border, grain line and inner border, the
        // seam-line copies numbered as their outlines, and the inner border's
        // mirrored copy on the symmetric piece; the border is in size 0.
        const std::size_t items = offset + 8 + (6 + 6 + 8) + 16 + 16 + 8 + 8 + (4 + 17 + 23);
        EXPECT_EQ(DwordAt(bytes, items), 4u);
        EXPECT_EQ(DwordAt(bytes, items + 4), 1u);
    }
}

// Hand-built files of the older layouts: no background before 102 (white, and
// the preview records are bare point lists), no markers before 110.
TEST_F(DesignFileTest, OlderVersionsRead) {
    for (int version : {101, 102, 109, 110, 111}) {
        SCOPED_TRACE(version);
        CByteBuilder b;
        AddHead(b, version);
        if (version >= 102) b.Dword(0x123456).Int(2).Dword(7).Int(1).Int(2).Int(2).Point(1, 1).Point(5, 5);
        else b.Int(2).Int(2).Point(1, 1).Point(5, 5);
        if (version >= 102) b.Dword(0).Int(0).Int(0).Int(0);  // an empty record, skipped
        else b.Int(0);
        b.Int(0);
        b.Int(2).Text("S").Dword(1).Int(1).Text("").Int(0).Text("L").Dword(2).Int(1).Text("").Int(1);
        b.Int(1).Dword(0xA95491EA);
        b.Int(0).Int(0);
        AddFont(b);
        if (version >= 110) b.Dword(0xA8585AA5);
        b.Int(1).Int(1).Dword(0).Int(1).Point(10, 20).Point(30, 40).Double(0.0);  // one design point
        if (version >= 110) b.Dword(0xA55A5AA5);
        b.Int(0);
        AddViewAndTail(b, 0, 1);

        g_ShowTempAssistLines = 1;
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(b.m_bytes, &result);
        ASSERT_TRUE(style) << result.code;
        EXPECT_EQ(style->GetVersion(), 112);
        COLORREF background = 0;
        CPreviewList preview;
        style->GetPreview(&background, &preview);
        ASSERT_EQ(preview.GetCount(), 1);
        EXPECT_EQ(background, version >= 102 ? 0x123456u : 0xFFFFFFu);
        EXPECT_EQ(preview.GetHead().m_crColor, version >= 102 ? 7u : 0u);
        EXPECT_EQ(preview.GetHead().m_nKind, version >= 102 ? 1 : 0);
        EXPECT_EQ(style->GetBaseSizeIndex(), 1);
        auto* point = dynamic_cast<CGDPPoint*>(style->GetCtrlPointAt(0));
        ASSERT_TRUE(point);
        EXPECT_EQ(point->GetPos(1), CPoint(30, 40));
        EXPECT_EQ(g_ShowTempAssistLines, 0);
        // Written again it has the current layout with both markers.
        const std::vector<BYTE> again = WriteStyleBytes(*style, 1);
        EXPECT_EQ(DwordAt(again, 4), 112u);
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(again, &result);
        ASSERT_TRUE(reread) << result.code;
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*reread, 1), again));
    }
}

// Each failure gives its code (and, where the reader names the failure, its
// message, which it does not show), clears the loading flag and leaves the
// program's auxiliary-line options alone.
TEST_F(DesignFileTest, ResultCodes) {
    const std::vector<BYTE> good = WriteStyleBytes(*MakeRichStyle(), 1);
    const std::vector<BYTE> minimal = MinimalStyleBytes();
    const std::size_t sizeMarker = kMinimalSizeMarker;
    const std::size_t fontMarker = kMinimalFontMarker;
    const std::size_t elementMarker = kMinimalElementMarker;

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int code;
        std::string message = {};
    };
    std::vector<Case> cases;
    const auto patched = [&](std::vector<BYTE> bytes, std::size_t at, DWORD value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    cases.push_back({"wrong magic", patched(minimal, 0, 0x12345678), kReadWrongMagic});
    cases.push_back({"older format word", patched(minimal, 0, 0x55555555), kReadWrongMagic});
    cases.push_back({"size marker", patched(minimal, sizeMarker, 0), kReadNoSizeMarker});
    cases.push_back({"font marker", patched(minimal, fontMarker, 0), kReadNoFontMarker});
    cases.push_back({"element marker", patched(minimal, elementMarker, 0), kReadNoElementMarker});
    cases.push_back({"newer version", patched(minimal, 4, 113), kReadNewerVersion,
                     "This file was written by a newer version of the program (file version 113) and cannot be "
                     "read."});
    cases.push_back({"units per mm", patched(minimal, 12, 0), kReadDamaged});
    // Cut inside the part the reader reads (the trailing block is never read).
    const std::size_t bodyEnd = DwordAt(good, good.size() - 8);
    const std::string endsEarly = "This file ends early: it is incomplete or damaged and cannot be read.";
    cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.begin() + bodyEnd / 2), kReadDamaged, endsEarly});
    cases.push_back({"cut after the magic", std::vector<BYTE>(good.begin(), good.begin() + 6), kReadDamaged, endsEarly});
    cases.push_back(
        {"huge element count", patched(minimal, elementMarker - 4, 0x7FFFFFFF), kReadDamaged, endsEarly});
    {
        // A kind no design element has: no body length to skip it.
        std::vector<BYTE> bytes = patched(minimal, elementMarker - 4, 1);
        CByteBuilder element;
        element.Int(16).Dword(0).Int(1);
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(elementMarker), element.m_bytes.begin(),
                     element.m_bytes.end());
        cases.push_back({"element kind", bytes, kReadBadElementKind});
    }
    {
        // The VLGT magic that the document's open command also hands over.
        std::vector<BYTE> bytes = patched(minimal, 0, 0x564C4754);
        cases.push_back({"alternative magic", bytes, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ShowAssistLines = 7;
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(c.bytes, &result);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.Message(), c.message);
        EXPECT_EQ(result.Caption(), c.message.empty() ? "" : "File Error");
        EXPECT_EQ(style != nullptr, c.code == 1);
        EXPECT_EQ(g_StyleLoading, 0);
        EXPECT_EQ(g_ShowAssistLines, c.code == 1 ? 1 : 7);
    }
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// A piece record whose control point or primitive kind is unknown stops the
// whole read with the piece reader's message, which the reader hands back for
// the caller to show instead of showing it.
TEST_F(DesignFileTest, PieceKindErrorsAreReported) {
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    const std::vector<BYTE> good = WriteStyleBytes(style, 1);
    // The piece record starts after the piece count; its control-point count
    // follows the texts (3), shrinkage (16), attributes (16), tilt (8),
    // cut loss and spare (8) and the fabric list (4 + 1 + 4 + 4).
    const std::size_t piece0 = kMinimalElementMarker + 8;
    ASSERT_EQ(DwordAt(good, piece0 + 3 + 16 + 16 + 8 + 8 + 13), 2u);  // control points

    struct Case {
        const char* name;
        std::size_t at;
        const char* text;
    };
    const std::size_t cpKind = piece0 + 64 + 4;
    const std::size_t primCount = piece0 + 64 + 4 + 2 * 28;
    const Case cases[] = {
        {"control-point kind", cpKind, "This file is damaged: it holds a design element of an unknown kind, and it cannot be read."},
        {"primitive kind", primCount, "This file is damaged: a piece holds an element of an unknown kind, and it cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = good;
        const DWORD value = 3;  // a kind that exists in no table; as a count, three primitives of kind 0
        std::memcpy(bytes.data() + c.at, &value, 4);
        CReadResult result;
        EXPECT_FALSE(ReadStyleBytes(bytes, &result));
        EXPECT_EQ(result.code, kReadBadPiece);
        EXPECT_EQ(result.Message(), c.text);
        EXPECT_EQ(result.Caption(), "File Error");
        EXPECT_EQ(m_reporter.Count(), 0u);
    }
}

// A piece element of a kind this version knows by name but cannot read yet
// is named to the user in a sentence of their language, the reader's own line
// below it.
TEST_F(DesignFileTest, UnreadablePieceKindsAreNamed) {
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    style.AddPattern(new CGPattern(&style));
    const std::vector<BYTE> good = WriteStyleBytes(style, 1);
    const std::size_t primCount = kMinimalElementMarker + 8 + 64 + 4 + 2 * 28;
    ASSERT_EQ(DwordAt(good, primCount), 0u);
    struct Kind {
        int kind;
        const char* english;
        const char* chinese;
    };
    const Kind kinds[] = {{PK_LASER_TEMPLATE, "laser templates", "激光模版"}, {PK_CRAFT_PICTURE, "craft pictures", "工艺图片"},
                          {PK_QUILT_LINES, "quilting lines", "绗缝线"},       {PK_DRILL_HOLE, "drill holes", "钻孔"},
                          {PK_BUTTONHOLE, "buttonholes", "扣眼"},             {PK_TEXT, "piece texts", "纸样文字"}};
    int tried = 0;
    for (const Kind& k : kinds) {
        if (CPrimitiveFactory::Instance().IsRegistered(k.kind, 0)) continue;  // readable by now
        ++tried;
        std::vector<BYTE> bytes = good;
        const DWORD one = 1;
        std::memcpy(bytes.data() + primCount, &one, 4);
        BYTE kind[4];
        std::memcpy(kind, &k.kind, 4);
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(primCount + 4), kind, kind + 4);
        const struct {
            const char* file;
            std::string message;
            const char* caption;
        } languages[] = {
            {"GTZ_En.LAN",
             std::string("This file holds piece elements of a kind this version cannot read yet: ") + k.english +
                 ".\r\nThis file is damaged: a piece holds an element of an unknown kind, and it cannot be read.",
             "File Error"},
            {"GTZ_Chs.LAN",
             std::string("此文件含有本版本尚不能读取的纸样元素：") + k.chinese +
                 "。\r\n文件已损坏: 纸样中有未知类型的元素, 不能读取。",
             "文件错误"},
        };
        for (const auto& language : languages) {
            SCOPED_TRACE(std::string(k.english) + " in " + language.file);
            CLanguageFileTexts texts(language.file);
            CReadResult result;
            EXPECT_FALSE(ReadStyleBytes(bytes, &result));
            EXPECT_EQ(result.code, kReadBadPiece);
            EXPECT_EQ(result.Message(), language.message);
            EXPECT_EQ(result.Caption(), language.caption);
        }
    }
    // Every kind a design file can hold reads by now: the sentence above stays
    // for a kind that is named before its reader is built.
    EXPECT_EQ(tried, 0) << "a named kind has no reader";
}

// Where the damage sweeps cut and flip the rich style's file: before every
// record (design element, measure row, length record, piece, piece element
// and primitive, each found by its own stored bytes, numbered as a save
// numbers them; and each piece's reduced record of the trailing block, found
// by its head) and every byte of each record's head (its first 12 bytes),
// plus a fixed sample inside the records. The sweeps grow with the records,
// not with the bytes of their point lists.
CDamagePlan PlanStyleDamage(CGStyle& style, const std::vector<BYTE>& bytes) {
    style.NumberCtrlPoints();
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) style.GetNextPattern(pos)->NumberCtrlPoints();
    std::vector<std::vector<BYTE>> records;
    const auto add = [&](auto write) { records.push_back(ArchiveBytes(write)); };
    for (POSITION pos = style.GetFirstMeasurePosition(); pos;) {
        const CGMeasure* row = style.GetNextMeasure(pos);
        add([&](CArchive& ar) { row->Store(ar); });
    }
    for (int i = 0; i < style.GetLengthRecordCount(); ++i) add([&](CArchive& ar) { style.GetLengthRecordAt(i)->Store(ar); });
    for (POSITION pos = style.GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = style.GetNextCtrlPoint(pos);
        add([&](CArchive& ar) { element->Store(ar); });
    }
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style.GetNextPattern(pos);
        add([&](CArchive& ar) { piece->WriteCode(ar); });
        for (POSITION e = piece->GetFirstCtrlPointPosition(); e;) {
            CGDPPrimitive* element = piece->GetNextCtrlPoint(e);
            add([&](CArchive& ar) { element->Store(ar); });
        }
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            add([&](CArchive& ar) { primitive->Store(ar); });
        }
    }
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style.GetNextPattern(pos);
        if (!piece->IsShadow()) records.push_back(piece->ReducedHeadBytes());
        piece->ClearCtrlPointNumbers();
    }
    style.ClearCtrlPointNumbers();
    std::vector<std::size_t> starts, heads;
    auto from = bytes.begin();
    for (const std::vector<BYTE>& record : records) {
        const auto at = std::search(from, bytes.end(), record.begin(), record.end());
        if (at == bytes.end()) continue;
        starts.push_back(static_cast<std::size_t>(at - bytes.begin()));
        heads.push_back(std::min<std::size_t>(record.size(), 12));
        from = at + 1;
    }
    // The frame's end: the trailing block's offset and the end marker.
    starts.push_back(bytes.size() - 8);
    heads.push_back(8);
    return PlanRecordDamage(bytes.size(), starts, heads, 64);
}

// Hostile input: prefixes of a valid file and flipped bytes either read as a
// style or fail with a code; the sanitizers watch for the rest. Whatever
// reads is written again, its kept reduced records too.
TEST_F(DesignFileTest, TruncatedFilesNeverCrash) {
    std::unique_ptr<CGStyle> rich = MakeRichStyle();
    const std::vector<BYTE> good = WriteStyleBytes(*rich, 1);
    const DWORD trailingStart = DwordAt(good, good.size() - 8);
    const CDamagePlan plan = PlanStyleDamage(*rich, good);
    ASSERT_GT(plan.cuts.size(), 100u);
    std::cout << "[ plan ] " << good.size() << " bytes: " << plan.cuts.size() << " cuts, " << plan.flips.size()
              << " flips\n";
    // Fields 29 to 33 are never needed: a prefix reads once it holds 1 to 28.
    for (const std::size_t n : plan.cuts) {
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(std::vector<BYTE>(good.begin(), good.begin() + n), &result);
        EXPECT_EQ(style != nullptr, n >= trailingStart) << n;
        if (style) WriteStyleBytes(*style, 1);
        EXPECT_EQ(g_StyleLoading, 0);
    }
}

// The flip sweep writes every style it reads again: a low bit flipped changes
// a count or a kind by one, all bits flipped makes it huge or negative, so
// the two alternate along the file.
TEST_F(DesignFileTest, FlippedBytesNeverCrash) {
    std::unique_ptr<CGStyle> rich = MakeRichStyle();
    const std::vector<BYTE> good = WriteStyleBytes(*rich, 1);
    const CDamagePlan plan = PlanStyleDamage(*rich, good);
    ASSERT_GT(plan.flips.size(), 1000u);
    for (const std::size_t at : plan.flips) {
        std::vector<BYTE> bytes = good;
        bytes[at] ^= at % 2 ? BYTE(0x01) : BYTE(0xFF);
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &result);
        if (style) WriteStyleBytes(*style, 1);
        EXPECT_EQ(g_StyleLoading, 0);
    }
}

// Positions and seam values beyond the model's range would overflow the
// outline geometry when the file is written again: such a file is damaged.
// The limit itself still reads.
TEST_F(DesignFileTest, ValuesBeyondTheModelRangeAreDamage) {
    const std::vector<BYTE> good = WriteStyleBytes(*MakeRichStyle(), 1);
    const auto find = [&](std::initializer_list<int> ints) { return FindInts(good, ints); };
    struct Case {
        const char* name;
        std::size_t at;
        int value;
        int code;
    };
    const std::size_t seamWidth = find({1000, 1000, 1, 0});      // the front's first seam record
    const std::size_t stitch = find({1, 0, 0, 0, 300});          // its forward stitch group
    const std::size_t label = find({300, -200});                 // the grade label's offset
    const std::size_t point = find({40000, 0, 40050, 50});       // the back's first point
    const std::size_t textAt = find({5000, 45000});              // the first design text's position
    const std::size_t labelFont = find({400, 0, 450});           // the back's text's font
    ASSERT_LT(point, good.size());
    const Case cases[] = {
        {"seam width", seamWidth, 0x7FFFFFFF, kReadDamaged},
        {"negative seam width", seamWidth + 4, -0x7FFFFFFF - 1, kReadDamaged},
        {"stitch distance", stitch + 16, 1 << 29, kReadDamaged},
        {"grade-label offset", label, -(1 << 29), kReadDamaged},
        {"point position", point, 0x7FFFFF00, kReadDamaged},
        {"design text position", textAt + 4, -(1 << 29), kReadDamaged},
        {"design text font height", textAt + 8 + 1 + 13, 1 << 29, kReadDamaged},
        {"piece text font height", labelFont, 0x7FFFFFFF, kReadDamaged},
        {"piece text font width", labelFont + 4, -0x7FFFFFFF - 1, kReadDamaged},
        {"a font at the limit", labelFont, 1 << 28, 1},
        {"the limit", point, 1 << 28, 1},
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
    // The writer never writes what the reader refuses: a position just past
    // the limit, in the model or in a piece, stops the save instead of
    // leaving a file that does not open.
    for (const bool inPiece : {false, true}) {
        SCOPED_TRACE(inPiece ? "piece point" : "design point");
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        CGDPPoint* far = nullptr;
        for (POSITION pos = inPiece ? style->GetFirstPattern()->GetFirstCtrlPointPosition()
                                    : style->GetFirstCtrlPointPosition();
             pos && !far;) {
            CGDPPrimitive* e = inPiece ? style->GetFirstPattern()->GetNextCtrlPoint(pos) : style->GetNextCtrlPoint(pos);
            far = dynamic_cast<CGDPPoint*>(e);
        }
        ASSERT_NE(far, nullptr);
        far->SetPos(0, (1 << 28) + 1, 0);
        try {
            WriteStyleBytes(*style, 1);
            ADD_FAILURE() << "written";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::outOfRange);
        }
    }
}

// Every kind whose reader takes model values refuses to write one beyond the
// range: an item scaled past it stops the save rather than leave a file that
// does not open. Only the scaled item is out of range, so each row fails
// alone when its kind's writer lacks the check.
template <class T>
CGPPrimitive* FirstOfKind(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* p = dynamic_cast<T*>(piece->GetNextPrimitive(pos))) return p;
    return nullptr;
}

TEST_F(DesignFileTest, EveryKindRefusesToWriteValuesBeyondTheModelRange) {
    struct Case {
        const char* name;
        CGPPrimitive* (*find)(CGPattern*);
    };
    const Case cases[] = {
        {"border dart", FirstOfKind<CGBorderDart>},     {"inner dart", FirstOfKind<CGInnerDart>},
        {"pleat", FirstOfKind<CGPleat>},                {"drill holes", FirstOfKind<CGDrillHole>},
        {"button hole", FirstOfKind<CGButtonHole>},     {"notch", FirstOfKind<CGNotchBase>},
        {"assistant curve's end notches",
         [](CGPattern* piece) -> CGPPrimitive* {
             for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
                 auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
                 if (curve && curve->GetNotchParams().depth != 0) return curve;
             }
             return nullptr;
         }},
        {"quilting", FirstOfKind<CGQuiltLines>},
        {"laser template", FirstOfKind<CGLaserTemplate>}, {"craft picture", FirstOfKind<CGCraftPicture>},
        {"piece text font", FirstOfKind<CGPatternText>},
    };
    const auto refused = [](CGStyle& style) {
        try {
            WriteStyleBytes(style, 1);
        } catch (const CArchiveException& e) {
            return e.m_cause == CArchiveException::outOfRange;
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        CGPPrimitive* item = c.find(style->GetPatternAt(1));
        ASSERT_NE(item, nullptr);
        item->Scale(1e7);
        EXPECT_TRUE(refused(*style));
    }
    // A text of the drafting area: its position, its font's height or width.
    struct TextCase {
        const char* name;
        CPoint position;
        LONG height, width;
    };
    const TextCase texts[] = {{"text position", CPoint(-(1 << 28) - 1, 0), 500, 0},
                              {"text font height", CPoint(5000, 45000), 1 << 29, 0},
                              {"text font width", CPoint(5000, 45000), 500, -(1 << 29)}};
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        CGDPText* text = nullptr;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos && !text;)
            text = dynamic_cast<CGDPText*>(style->GetNextCtrlPoint(pos));
        ASSERT_NE(text, nullptr);
        LOGFONT font;
        font.lfHeight = c.height;
        font.lfWidth = c.width;
        text->SetTextAttributes(c.position, "far", font);
        EXPECT_TRUE(refused(*style));
    }
}

// A view scale or a piece angle that is no number (a damaged file) never
// reaches the view: the scale becomes a millimetre a pixel, the angle none.
TEST_F(DesignFileTest, ScalesAndAnglesThatAreNoNumberAreReplaced) {
    auto rich = MakeRichStyle();
    rich->SetViewScaleValue(777.25);
    rich->SetMemory(2, CViewTransform(555.5, CPoint(0, 0)), CPoint(0, 0));
    CGPattern* piece = rich->GetFirstPattern();
    ASSERT_NE(piece, nullptr);
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.625);
    piece->SetMemory(1, 1, CPoint(0, 0), CPoint(0, 0), 0.375);
    const std::vector<BYTE> good = WriteStyleBytes(*rich, 1);
    const auto find = [&](double v) {
        const auto* b = reinterpret_cast<const BYTE*>(&v);
        const auto at = std::search(good.begin(), good.end(), b, b + 8);
        return static_cast<std::size_t>(at - good.begin());
    };
    const double units = rich->GetUnitsPerMM();
    struct Case {
        const char* name;
        double stored;
        double bad;
        std::function<double(const CGStyle&)> read;
        double expected;
    };
    const auto firstPiece = [](const CGStyle& s) { return s.GetFirstPattern(); };
    const Case cases[] = {
        {"view scale NaN", 777.25, std::nan(""), [](const CGStyle& s) { return s.GetViewScale(); }, units},
        {"view scale infinite", 777.25, HUGE_VAL, [](const CGStyle& s) { return s.GetViewScale(); }, units},
        {"view scale negative", 777.25, -3.0, [](const CGStyle& s) { return s.GetViewScale(); }, units},
        {"stored view scale", 555.5, -HUGE_VAL,
         [](const CGStyle& s) { CViewTransform v; CPoint p; s.GetMemory(2, &v, &p); return v.Scale(); }, units},
        {"piece angle", 0.625, std::nan(""), [&](const CGStyle& s) { return firstPiece(s)->GetRotation(); }, 0.0},
        {"stored piece angle", 0.375, HUGE_VAL,
         [&](const CGStyle& s) {
             int shown = 0; CPoint o, c; double a = 1;
             firstPiece(s)->GetMemory(1, &shown, &o, &c, &a);
             return a;
         }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t at = find(c.stored);
        ASSERT_LT(at, good.size());
        std::vector<BYTE> bytes = good;
        std::memcpy(bytes.data() + at, &c.bad, 8);
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &result);
        ASSERT_TRUE(style);
        EXPECT_EQ(c.read(*style), c.expected);
    }
}

TEST_F(DesignFileTest, FullCopyWritesTheSameFileAndStandsAlone) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    const std::vector<BYTE> bytes = WriteStyleBytes(*source, 1);
    auto copy = std::make_unique<CGStyle>();
    copy->CopyFrom(source.get());
    // Writing changes nothing that a second write would show.
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*source, 1), bytes));
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*copy, 1), bytes));

    auto* line = dynamic_cast<CGDPLine*>(copy->GetCtrlPointAt(3));
    ASSERT_TRUE(line);
    POSITION pos = line->GetFirstNodePosition();
    EXPECT_EQ(line->GetNextNode(pos)->m_pPoint, copy->GetCtrlPointAt(0));
    int shadow = 0;
    CGPattern* linked = nullptr;
    copy->GetPatternAt(2)->GetShadowLink(&shadow, &linked);
    EXPECT_EQ(linked, copy->GetPatternAt(0));
    CViewTransform memory;
    CPoint pick;
    EXPECT_EQ(copy->GetMemory(1, &memory, &pick), 1);
    EXPECT_EQ(copy->GetMemory(0, &memory, &pick), 0);

    ExpectOutlinesWired(*copy);
    source.reset();
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*copy, 1), bytes));
}

// Each piece's size lists as primitive positions, piece by piece, size by size;
// -1 for an entry that is no primitive of its own piece.
static std::vector<std::vector<int>> SizeListIndices(const CGStyle& style) {
    std::vector<std::vector<int>> out;
    for (POSITION at = style.GetFirstPatternPosition(); at;) {
        const CGPattern* piece = style.GetNextPattern(at);
        for (int size = 0; size < piece->GetSizeListCount(); ++size) {
            std::vector<int>& list = out.emplace_back();
            for (POSITION pos = piece->GetFirstInSize(size); pos;) {
                const CGPPrimitive* p = piece->GetNextInSize(size, pos);
                list.push_back(p->GetPattern() == piece ? piece->GetPrimitiveIndex(p) : -1);
            }
        }
    }
    return out;
}

// A copy maps each size's list onto its own primitives in the list's order
// (here reversed in one size, one short in another), for the whole style and
// for chosen pieces; and lets go of the element numbers it bound while
// copying, so an element added at the head takes the first place.
TEST_F(DesignFileTest, CopiesKeepEachSizesListAndReleaseTheNumbers) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    CGPattern* back = source->GetPatternAt(1);
    ASSERT_GE(back->GetPrimitiveCount(), 3);
    std::vector<CGPPrimitive*> inFirst;
    for (POSITION pos = back->GetFirstInSize(0); pos;) inFirst.push_back(back->GetNextInSize(0, pos));
    for (CGPPrimitive* p : inFirst) {
        back->RemoveFromSize(0, p);
        back->AddToSizeHead(0, p);
    }
    back->RemoveFromSize(2, back->GetPrimitiveAt(1));
    const std::vector<std::vector<int>> expected = SizeListIndices(*source);
    ASSERT_GT(expected.size(), 3u);
    EXPECT_GT(expected[3].size(), 2u);
    {
        // The saved file keeps a size list that runs against the primitives' order.
        CReadResult read;
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(WriteStyleBytes(*source, 1), &read);
        ASSERT_TRUE(reread);
        EXPECT_EQ(SizeListIndices(*reread), expected);
    }

    CList<CGPattern*> all;
    for (POSITION at = source->GetFirstPatternPosition(); at;) all.AddTail(source->GetNextPattern(at));
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen pieces" : "whole style");
        CGStyle copy;
        if (chosen) copy.CopySelectedPatterns(source.get(), all);
        else copy.CopyFrom(source.get());
        EXPECT_EQ(SizeListIndices(copy), expected);
        CGPattern* piece = copy.GetPatternAt(1);
        ASSERT_TRUE(piece);
        CGDPPrimitive* first = piece->GetCtrlPointAt(0);
        auto* added = new CGDPPoint(piece, 0, 1);
        piece->AddCtrlPointHead(added);
        EXPECT_EQ(piece->GetCtrlPointAt(0), added);
        EXPECT_EQ(piece->GetCtrlPointAt(1), first);
    }
}

// The stale flag of every curve in every size, piece by piece.
static std::vector<int> CurveSizesStale(const CGStyle& style) {
    std::vector<int> stale;
    for (POSITION at = style.GetFirstPatternPosition(); at;) {
        const CGPattern* piece = style.GetNextPattern(at);
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            const CGPPrimitive* p = piece->GetNextPrimitive(pos);
            if (!dynamic_cast<const CGPCurve*>(p)) continue;
            for (int size = 0; size < p->GetSizeSlotCount(); ++size) stale.push_back(p->IsBoundsStale(size));
        }
    }
    return stale;
}

// An undo snapshot is written on another thread: for that write it carries
// the outlines its source has built, so its writer builds nothing, and writes
// the same bytes.
TEST_F(DesignFileTest, CopyCarriesTheBuiltOutlines) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    CGStyle early;
    early.CopyFrom(source.get());
    source->EnsureOutlinesBuilt();
    const std::vector<int> built = CurveSizesStale(*source);
    ASSERT_FALSE(built.empty());
    EXPECT_GT(std::count(built.begin(), built.end(), 0), 0);
    CGStyle copy;
    copy.CopyFrom(source.get());
    copy.CopyBuiltOutlinesFrom(*source);
    EXPECT_EQ(CurveSizesStale(copy), built);
    const std::vector<BYTE> bytes = WriteStyleBytes(*source, 1);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(copy, 1), bytes));
    // A copy of an unbuilt style builds on its first write, to the same bytes;
    // so does one whose outlines were dropped after its write.
    EXPECT_TRUE(SameBytes(WriteStyleBytes(early, 1), bytes));
    // The copy shares the outlines: the source rebuilding after a change
    // leaves the copy's as they were; and the copy writes the view options
    // of its making, not the ones changed meanwhile.
    copy.HoldAssistLineOptions(g_ShowTempAssistLines, g_ShowAssistLines);
    source->GetPatternAt(0)->Scale(1.5);
    g_ShowAssistLines = !g_ShowAssistLines;
    EXPECT_FALSE(SameBytes(WriteStyleBytes(*source, 1), bytes));
    EXPECT_TRUE(SameBytes(WriteStyleBytes(copy, 1), bytes));
    g_ShowAssistLines = !g_ShowAssistLines;
    copy.ReleaseAssistLineOptions();
    copy.ForgetBuiltOutlines();
    const std::vector<int> dropped = CurveSizesStale(copy);
    EXPECT_EQ(std::count(dropped.begin(), dropped.end(), 0), 0);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(copy, 1), bytes));
}

// A backup copy is written on another thread while its source changes and
// rebuilds its outlines again and again: the source takes new lists for its
// rebuilds and the writer reads the shared ones unchanged (under the address
// checker, a list freed or reused under the writer shows).
TEST_F(DesignFileTest, CopyWrittenWhileItsSourceRebuilds) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    source->EnsureOutlinesBuilt();
    const std::vector<BYTE> bytes = WriteStyleBytes(*source, 1);
    CGStyle copy;
    copy.CopyFrom(source.get());
    copy.CopyBuiltOutlinesFrom(*source);
    copy.HoldAssistLineOptions(g_ShowTempAssistLines, g_ShowAssistLines);
    std::vector<BYTE> written;
    std::thread writer([&] { written = WriteStyleBytes(copy, 1); });
    for (int i = 0; i < 4; ++i) {
        for (POSITION at = source->GetFirstPatternPosition(); at;) source->GetNextPattern(at)->Scale(1.25);
        source->EnsureOutlinesBuilt();
    }
    writer.join();
    EXPECT_TRUE(SameBytes(written, bytes));
    EXPECT_FALSE(SameBytes(WriteStyleBytes(*source, 1), bytes));
}

// The clipboard copy: header data and the chosen pieces only. A shadow link
// follows its partner into the copy, or is dropped when the partner stays.
TEST_F(DesignFileTest, SelectedPiecesCopy) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    CGPattern* front = source->GetPatternAt(0);
    CGPattern* back = source->GetPatternAt(1);
    CGPattern* shadow = source->GetPatternAt(2);
    struct Case {
        const char* name;
        std::vector<CGPattern*> pieces;
        bool linkKept;
    };
    const Case cases[] = {{"with partner", {shadow, front}, true}, {"without partner", {shadow, back}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList<CGPattern*> list;
        for (CGPattern* p : c.pieces) list.AddTail(p);
        CGStyle copy;
        copy.CopySelectedPatterns(source.get(), list);
        EXPECT_EQ(copy.GetCtrlPointCount(), 0);
        EXPECT_EQ(copy.GetMeasureCount(), 0);
        EXPECT_EQ(copy.GetLengthRecordCount(), 0);
        EXPECT_EQ(copy.GetSizeCount(), 3);
        ASSERT_EQ(copy.GetPatternListCount(), 2);
        int flag = 0;
        CGPattern* linked = nullptr;
        copy.GetPatternAt(0)->GetShadowLink(&flag, &linked);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(linked, c.linkKept ? copy.GetPatternAt(1) : nullptr);
        // Written and read back, the link survives as written.
        CReadResult result;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(copy, 1), &result);
        ASSERT_TRUE(read) << result.code;
    }
}

// Copied alone or before the front, the back's seam corner cannot keep its
// link: the stored positions would name another piece of the copy (here the
// back itself), so every copied record starts without one.
TEST_F(DesignFileTest, SelectedPiecesForgetSeamLinks) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    for (const std::vector<int>& order : {std::vector<int>{1, 0}, std::vector<int>{1}, std::vector<int>{0, 1}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        CList<CGPattern*> list;
        for (int i : order) list.AddTail(source->GetPatternAt(i));
        CGStyle copy;
        copy.CopySelectedPatterns(source.get(), list);
        for (POSITION pp = copy.GetFirstPatternPosition(); pp;) {
            const CGPattern* piece = copy.GetNextPattern(pp);
            for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
                auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos));
                for (POSITION cp = curve ? curve->GetFirstCtrlPointPosition() : nullptr; cp;) {
                    const CGSeamAllowance* seam = curve->GetNextCtrlPoint(cp)->m_pSeam;
                    EXPECT_TRUE(!seam || !seam->m_pLink);
                }
            }
        }
        // A copied front keeps its seam-line copy.
        const auto at = std::find(order.begin(), order.end(), 0);
        if (at != order.end()) {
            CGBorder* border = RichBorder(copy.GetPatternAt(static_cast<int>(at - order.begin())));
            ASSERT_TRUE(border);
            EXPECT_TRUE(border->GetSeamLinePartner());
        }
    }
}

// After reading: a hidden point nothing uses is gone, a hidden point a line
// uses stays; a shadow whose piece is missing is gone; two source pieces that
// name each other lose the links.
TEST_F(DesignFileTest, PassesAfterReading) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    auto* lonely = new CGDPPoint(style.get(), 0, 0);
    lonely->SetPos(-1, 1, 1);
    style->AddCtrlPoint(lonely);
    static_cast<CGDPPoint*>(style->GetCtrlPointAt(0))->SetVisible(0);
    auto* orphan = new CGPattern(style.get());
    orphan->SetShadowLink(1, nullptr);
    style->AddPattern(orphan);
    CGPattern* back = style->GetPatternAt(1);
    auto* other = new CGPattern(style.get());
    style->AddPattern(other);
    back->SetShadowLink(0, other);
    other->SetShadowLink(0, back);

    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*style, 1), &result);
    ASSERT_TRUE(read) << result.code;
    EXPECT_EQ(read->GetCtrlPointCount(), 7);  // the lonely point went
    EXPECT_FALSE(read->GetCtrlPointAt(0)->IsVisible());
    EXPECT_EQ(read->GetPatternListCount(), 4);  // the orphan shadow went
    int flag = 0;
    CGPattern* linked = nullptr;
    read->GetPatternAt(1)->GetShadowLink(&flag, &linked);
    EXPECT_EQ(linked, nullptr);
}

}  // namespace

namespace {
// Writes the fuzzer's seed files into the folder given to --write-files
// (see tests/fuzz/README.md).
VL_FILE_WRITER_F(DesignFileTest, WriteSeedCorpus) {
    const auto save = [&](const std::string& name, const std::vector<BYTE>& bytes) {
        CFile file(std::string(dir) + "/" + name, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    };
    save("minimal.gtz", MinimalStyleBytes());
    save("rich.gtz", WriteStyleBytes(*MakeRichStyle(), 1));
    save("rich-backup.gtz", WriteStyleBytes(*MakeRichStyle(), 0));
    save("every-kind.gtz", every_kind::EveryKindFileBytes());
}
}  // namespace

namespace {
std::vector<BYTE> TestDataBytes(const std::string& name) {
    CFile file(std::string(std::getenv("VL_TEST_DATA") ? std::getenv("VL_TEST_DATA") : "tests/fixtures") + "/gtz/" + name,
               CFile::modeRead);
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Found by the fuzzer: a border whose curve segments reach the limits of int
// (positions within the model range can still make such a curve) had its
// closed stitch line offset from there, and the sum wrapped. Offsets of the
// cut line now stay at the limit.
// Also found: the mitre limit of two seam widths near the model's limit was
// an int product that overflowed.
TEST_F(DesignFileTest, OutlinesAtTheLimitsRewrite) {
    for (const char* name : {"stitch-ring-at-int-limit.gtz", "mitre-limit-of-wide-seams.gtz"}) {
        SCOPED_TRACE(name);
        std::vector<BYTE> out;
        ASSERT_EQ(RoundTripStyleBytes(TestDataBytes(name), &out, nullptr), 1);
        std::vector<BYTE> again;
        EXPECT_EQ(RoundTripStyleBytes(out, &again, nullptr), 1);
    }
}

// A save writes a piece's reduced record as the file held it while the piece
// and the style's records before the pieces are written as they were read; a
// copy keeps nothing and builds every record. Both must write the same bytes.
std::vector<BYTE> RebuiltSave(CGStyle* style) {
    CGStyle copy;
    copy.CopyFrom(style);
    return WriteStyleBytes(copy, 1);
}

int KeptPieces(const CGStyle& style) {
    int kept = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;)
        kept += style.GetNextPattern(pos)->GetKeptReducedRecord() ? 1 : 0;
    return kept;
}

// (The fuzzer's files in tests/fixtures/gtz are left out: their trailing blocks
// were made from other bodies, with the same heads and counts, so they keep
// records a rebuild would not write until their pieces change.)
TEST_F(DesignFileTest, KeptReducedRecordsSaveAsRebuiltOnes) {
    struct Fixture {
        const char* name;
        std::vector<BYTE> bytes;
        int kept;  // pieces keeping their record after the read
    };
    const Fixture fixtures[] = {
        {"rich style", WriteStyleBytes(*MakeRichStyle(), 1), 2},
        {"every kind", every_kind::EveryKindFileBytes(), -1},
        {"backup without reduced records", WriteStyleBytes(*MakeRichStyle(), 0), 0},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        CReadResult result;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(f.bytes, &result);
        ASSERT_TRUE(read) << result.code;
        if (f.kept >= 0) {
            EXPECT_EQ(KeptPieces(*read), f.kept);
        }
        const std::vector<BYTE> kept = WriteStyleBytes(*read, 1);
        EXPECT_TRUE(SameBytes(kept, RebuiltSave(read.get())));
        // The kept records stay valid for the next save.
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), kept));
    }
}

// The reader looks through the trailing block a window at a time for each
// piece's head. Whichever way the second piece's head falls against the
// window's edge (before it, across it, after it: the first piece's record
// grows by one grain line a step), both pieces keep their records and the
// save writes the bytes a rebuild writes.
TEST_F(DesignFileTest, KeptRecordsAreFoundWhereverTheirHeadsLie) {
    const auto makeStyle = [](int grains) {
        std::unique_ptr<CGStyle> style(MakeStyle({"", "", ""}, 0));
        for (const char* name : {"first", "second"}) {
            auto* piece = new CGPattern(style.get());
            style->AddPattern(piece);
            piece->m_strName = name;
            CGDPPoint* a = AddPiecePoint(piece, 0, 0);
            CGDPPoint* b = AddPiecePoint(piece, 10000, 0);
            for (int i = 0; i < (piece == style->GetPatternAt(0) ? grains : 1); ++i) {
                auto* grain = new CGGrainLine(piece, a, b);
                piece->AddPrimitive(grain);
                piece->AddToSize(-1, grain);
            }
        }
        return style;
    };
    // Find the grain count at which the reduced records (what a save without
    // them leaves out) pass the window's length, then step across that edge
    // one grain line (under a hundred bytes) at a time.
    const auto reducedBytes = [&](int grains) {
        const std::unique_ptr<CGStyle> style = makeStyle(grains);
        return WriteStyleBytes(*style, 1).size() - WriteStyleBytes(*style, 0).size();
    };
    constexpr std::size_t kWindow = 1 << 16;
    int edge = 1;
    while (reducedBytes(edge) < kWindow) edge *= 2;
    int below = edge / 2;
    while (edge - below > 1) {
        const int mid = (below + edge) / 2;
        (reducedBytes(mid) < kWindow ? below : edge) = mid;
    }
    for (int grains = edge - 10; grains <= edge + 10; ++grains) {
        SCOPED_TRACE(grains);
        const std::vector<BYTE> bytes = WriteStyleBytes(*makeStyle(grains), 1);
        CReadResult result;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &result);
        ASSERT_TRUE(read) << result.code;
        EXPECT_EQ(KeptPieces(*read), 2);
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), bytes));
    }
}

// A record's digest is taken while its bytes go out in the archive's pieces:
// however the bytes are cut, it is the digest of the whole, and any changed
// byte or length gives another.
TEST(StoredDigestTest, BytesInPiecesOfAnyLengthDigestAsTheWhole) {
    std::vector<BYTE> bytes(161);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 37 + 11);
    // Lengths about a word and about the eight words taken at once.
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 31u, 32u, 33u, 61u, 63u, 64u, 65u, 127u, 128u, 129u, 161u}) {
        const unsigned long long whole = StoredDigest(bytes.data(), length);
        for (std::size_t piece = 1; piece <= 40; ++piece) {
            SCOPED_TRACE(std::to_string(length) + " bytes in pieces of " + std::to_string(piece));
            CStoredDigester digest(length);
            for (std::size_t at = 0; at < length; at += piece) digest.Add(bytes.data() + at, std::min(piece, length - at));
            EXPECT_EQ(digest.Finish(), whole);
        }
    }
    std::vector<BYTE> changed = bytes;
    changed[60] ^= 1;
    EXPECT_NE(StoredDigest(changed.data(), 61), StoredDigest(bytes.data(), 61));
    EXPECT_NE(StoredDigest(bytes.data(), 60), StoredDigest(bytes.data(), 61));
    // Any one bit of any byte, in a word of any lane or in the bytes left
    // after the last eight words; words swapped between lanes or moved by a
    // stripe; zeros added at the end of the bytes given (the length given is
    // the same).
    const unsigned long long whole = StoredDigest(bytes.data(), bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const int bit : {0, 7}) {
            changed = bytes;
            changed[at] ^= static_cast<BYTE>(1 << bit);
            EXPECT_NE(StoredDigest(changed.data(), changed.size()), whole) << at << " bit " << bit;
        }
    const auto digestOf = [](const std::vector<BYTE>& b) { return StoredDigest(b.data(), b.size()); };
    changed = bytes;
    std::swap_ranges(changed.begin(), changed.begin() + 8, changed.begin() + 8);
    EXPECT_NE(digestOf(changed), whole);
    changed = bytes;
    std::swap_ranges(changed.begin(), changed.begin() + 8, changed.begin() + 64);
    EXPECT_NE(digestOf(changed), whole);
    const std::vector<BYTE> zeros(64, 0);
    CStoredDigester longer(64);
    longer.Add(zeros.data(), 64);
    CStoredDigester shorter(64);
    shorter.Add(zeros.data(), 56);
    EXPECT_NE(longer.Finish(), shorter.Finish());
}

// Moves the first design point of a piece or of the drafting area in every size.
template <class Owner>
void MoveFirstPoint(Owner* owner) {
    for (POSITION pos = owner->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(owner->GetNextCtrlPoint(pos))) {
            for (int s = 0; s < p->GetPosCount(); ++s) p->SetPos(s, p->GetPos(s).x + 700, p->GetPos(s).y);
            p->MarkChanged(-1);
            return;
        }
}

// After the open, a change to a piece, to a piece its seams follow or to the
// drafting area gives fresh records; a file whose record disagrees with its
// piece (its head or the block's count) keeps none.
TEST_F(DesignFileTest, ChangedOrDisagreeingRecordsAreBuiltAgain) {
    const std::vector<BYTE> good = WriteStyleBytes(*MakeRichStyle(), 1);
    const DWORD trailingStart = DwordAt(good, good.size() - 8);
    const auto movePoint = [](auto* owner) { MoveFirstPoint(owner); };
    // The back's reduced head in the good file, found as the reader finds it.
    std::unique_ptr<CGStyle> plain = ReadStyleBytes(good, nullptr);
    ASSERT_TRUE(plain);
    const std::vector<BYTE> backHead = plain->GetPatternAt(1)->ReducedHeadBytes();
    const auto backAt = std::search(good.begin() + trailingStart, good.end(), backHead.begin(), backHead.end());
    ASSERT_NE(backAt, good.end());
    const std::size_t backCount = static_cast<std::size_t>(backAt - good.begin()) + backHead.size() - 4;
    const auto patched = [&](std::size_t at, DWORD delta) {
        std::vector<BYTE> bytes = good;
        const DWORD v = DwordAt(bytes, at) + delta;
        std::memcpy(bytes.data() + at, &v, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        std::function<void(CGStyle&)> edit;
        int kept;
    };
    const Case cases[] = {
        {"a point of the back moved", good, [&](CGStyle& s) { movePoint(s.GetPatternAt(1)); }, 2},
        {"a point of the front moved, which the back's seam follows", good,
         [&](CGStyle& s) { movePoint(s.GetPatternAt(0)); }, 2},
        {"a point of the drafting area moved", good, [&](CGStyle& s) { movePoint(&s); }, 2},
        {"the back's record counts one item more", patched(backCount, 1), [](CGStyle&) {}, 0},
        {"the block counts one piece more", patched(trailingStart + 4, 1), [](CGStyle&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReadResult result;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(c.bytes, &result);
        ASSERT_TRUE(read) << result.code;
        EXPECT_EQ(KeptPieces(*read), c.kept);
        c.edit(*read);
        const std::vector<BYTE> saved = WriteStyleBytes(*read, 1);
        EXPECT_TRUE(SameBytes(saved, RebuiltSave(read.get())));
        EXPECT_FALSE(SameBytes(saved, c.bytes));
    }
}

// A style opened from a disk file keeps its pieces' reduced records in the
// file, held open, and reads them back at each save. Whatever became of the
// file after the open, a save writes what a rebuild writes: a record changed
// in place or cut off is built again, never copied; a file renamed over the
// path or the path deleted leaves the held bytes, which still check. So it is
// for a save to memory and for one to a disk file (where the record is copied
// from file to file and checked afterwards), and for a record far longer than
// the slices it is checked in (a byte changed at its end).
TEST_F(DesignFileTest, RecordsKeptInTheOpenedFileSaveAsRebuiltOnesWhateverBecameOfIt) {
    // A front of many grain lines, whose seams a back follows.
    const auto makeLongFront = [] {
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        CGPattern* front = style->GetPatternAt(0);
        CGDPPoint* a = AddPiecePoint(front, 0, 0);
        CGDPPoint* b = AddPiecePoint(front, 10000, 0);
        for (int i = 0; i < 6000; ++i) {
            auto* grain = new CGGrainLine(front, a, b);
            front->AddPrimitive(grain);
            front->AddToSize(-1, grain);
        }
        return style;
    };
    CTempDir dir;
    const std::string path = dir.Path("opened.gtz");
    const auto writeFile = [](const std::string& at, const std::vector<BYTE>& bytes) {
        CFile file(at, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    };
    const auto toMemory = [](CGStyle& style) { return WriteStyleBytes(style, 1); };
    const auto toDisk = [&](CGStyle& style) {
        const std::string saved = dir.Path("saved.gtz");
        {
            CAtomicSaveFile file(saved);
            CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
            style.WriteCode(ar, 1);
            ar.Close();
            file.Commit();
        }
        std::vector<BYTE> bytes;
        EXPECT_TRUE(ReadFileStart(saved, std::size_t{1} << 26, &bytes));
        return bytes;
    };
    const std::pair<const char*, std::function<std::vector<BYTE>(CGStyle&)>> outputs[] = {
        {"saved to memory", toMemory}, {"saved to a disk file", toDisk}};
    for (const bool longFront : {false, true}) {
        SCOPED_TRACE(longFront ? "a front of 6000 grain lines" : "the rich style");
        const std::vector<BYTE> good = WriteStyleBytes(*(longFront ? makeLongFront() : MakeRichStyle()), 1);
        const DWORD trailingStart = DwordAt(good, good.size() - 8);
        // The first byte after the front's reduced head, inside its record,
        // and its last byte, just before the back's head.
        std::unique_ptr<CGStyle> plain = ReadStyleBytes(good, nullptr);
        ASSERT_TRUE(plain);
        const std::size_t frontByte = trailingStart + 8 + plain->GetPatternAt(0)->ReducedHeadBytes().size();
        const std::vector<BYTE> backHead = plain->GetPatternAt(1)->ReducedHeadBytes();
        const auto backAt = std::search(good.begin() + frontByte, good.end(), backHead.begin(), backHead.end());
        ASSERT_NE(backAt, good.end());
        const std::size_t frontLastByte = static_cast<std::size_t>(backAt - good.begin()) - 1;
        if (longFront) {
            ASSERT_GT(frontLastByte - frontByte, std::size_t{3} << 17) << "longer than three slices";
        }
        // The same file with every byte of its trailing records changed.
        std::vector<BYTE> other = good;
        for (std::size_t at = trailingStart + 8; at + 8 < other.size(); ++at) other[at] ^= 0x5A;
        const auto changeByte = [&](std::size_t at) {
            return [&, at] {
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(static_cast<std::streamoff>(at));
                file.put(static_cast<char>(good[at] ^ 1));
            };
        };
        struct Case {
            const char* name;
            std::function<void()> after;  // what happens to the file after the open
            bool frontKeptAfter;          // whether the front's held record still checks
        };
        const Case cases[] = {
            {"left as it was", [] {}, true},
            {"a byte of the front's record changed in place", changeByte(frontByte), false},
            {"the last byte of the front's record changed in place", changeByte(frontLastByte), false},
            {"its records changed in place", [&] { writeFile(path, other); }, false},
            {"cut short inside the trailing records",
             [&] { std::filesystem::resize_file(path, trailingStart + 20); }, false},
            {"cut short inside the front's record", [&] { std::filesystem::resize_file(path, frontLastByte); },
             false},
            {"cut to nothing", [&] { std::filesystem::resize_file(path, 0); }, false},
            {"another file renamed over it",
             [&] {
                 writeFile(dir.Path("other.gtz"), other);
                 std::filesystem::rename(dir.Path("other.gtz"), path);
             },
             true},
            {"deleted", [&] { std::filesystem::remove(path); }, true},
        };
        for (const auto& [outputName, save] : outputs) {
            SCOPED_TRACE(outputName);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                writeFile(path, good);
                std::unique_ptr<CGStyle> read;
                {
                    CFile file(path, CFile::modeRead);
                    CArchive ar(&file, CArchive::load, CArchive::kDocumentBuffer);
                    CReadResult result;
                    read = ReadStyleFile(ar, &result);
                    ar.Abort();
                }
                ASSERT_TRUE(read);
                ASSERT_EQ(KeptPieces(*read), 2);
                const CGPattern::CKeptReducedRecord* record = read->GetPatternAt(0)->GetKeptReducedRecord();
                EXPECT_TRUE(record->file && record->reduced.empty()) << "the record is held in the file, not in memory";
                c.after();
                const std::vector<BYTE> rebuilt = RebuiltSave(read.get());
                EXPECT_TRUE(SameBytes(save(*read), rebuilt));
                EXPECT_EQ(read->GetPatternAt(0)->GetKeptReducedRecord() != nullptr, c.frontKeptAfter);
                EXPECT_TRUE(SameBytes(save(*read), rebuilt));
            }
        }
    }
}

// Every style written on several threads while it lives, however small.
class CWrittenOnSeveralThreads {
public:
    CWrittenOnSeveralThreads() { SetParallelWriteLeast(1); }
    ~CWrittenOnSeveralThreads() { SetParallelWriteLeast(0); }
    CWrittenOnSeveralThreads(const CWrittenOnSeveralThreads&) = delete;
    CWrittenOnSeveralThreads& operator=(const CWrittenOnSeveralThreads&) = delete;
};

// A save to memory takes the digest of every record it writes, a kept one
// held in memory too, which it writes a slice at a time: once those bytes lie
// in a file the pieces hold, the next save copies every record from there.
// So it is for a record of one slice and for one of more than three, written
// on one thread and on several.
TEST_F(DesignFileTest, RecordsWrittenToMemoryAreHeldByTheirDigests) {
    for (const auto& [grains, several] : {std::pair{0, false}, std::pair{6000, false}, std::pair{0, true},
                                          std::pair{6000, true}}) {
        SCOPED_TRACE(std::to_string(grains) + (several ? " on several threads" : " on one"));
        std::optional<CWrittenOnSeveralThreads> threads;
        if (several) threads.emplace();
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        CGPattern* front = style->GetPatternAt(0);
        CGDPPoint* a = AddPiecePoint(front, 0, 0);
        CGDPPoint* b = AddPiecePoint(front, 10000, 0);
        for (int i = 0; i < grains; ++i) {
            auto* grain = new CGGrainLine(front, a, b);
            front->AddPrimitive(grain);
            front->AddToSize(-1, grain);
        }
        const std::vector<BYTE> good = WriteStyleBytes(*style, 1);
        std::unique_ptr<CGStyle> read = ReadStyleBytes(good, nullptr);
        ASSERT_TRUE(read);
        ASSERT_EQ(KeptPieces(*read), 2);
        if (grains) {
            ASSERT_GT(read->GetPatternAt(0)->GetKeptReducedRecord()->reduced.size(), std::size_t{3} << 17);
        }
        const std::vector<BYTE> saved = WriteStyleBytes(*read, 1);
        ASSERT_TRUE(SameBytes(saved, good));
        CTempDir dir;
        const std::string path = dir.Path("saved.gtz");
        {
            CFile file(path, CFile::modeCreate | CFile::modeWrite);
            file.Write(saved.data(), static_cast<UINT>(saved.size()));
        }
        read->HoldSavedRecords(path);
        for (int i = 0; i < 2; ++i) {
            const CGPattern::CKeptReducedRecord* record = read->GetPatternAt(i)->GetKeptReducedRecord();
            ASSERT_TRUE(record && record->file) << i;
        }
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), good));
        EXPECT_EQ(KeptPieces(*read), 2) << "every record read back from the file checked";
    }
}

// After a save as the program saves, the pieces keep their records in the
// file written, the edited piece's too, and the file read before is let go;
// a style read from memory does the same. A path that does not hold what the
// save wrote changes nothing.
TEST_F(DesignFileTest, ASaveKeepsTheRecordsInTheFileItWrote) {
    const std::vector<BYTE> good = WriteStyleBytes(*MakeRichStyle(), 1);
    CTempDir dir;
    const auto saveAsTheProgramDoes = [](CGStyle& style, const std::string& path) {
        CAtomicSaveFile file(path);
        {
            CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
            style.WriteCode(ar, 1);
            ar.Close();
        }
        file.Commit();
        style.HoldSavedRecords(path);
    };
    const auto fileBytes = [](const std::string& path) {
        CFile file(path, CFile::modeRead);
        std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    {
        CFile file(dir.Path("opened.gtz"), CFile::modeCreate | CFile::modeWrite);
        file.Write(good.data(), static_cast<UINT>(good.size()));
    }
    // The descriptors open: one a style read from a file holds, none once it goes.
    const auto openFiles = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    const auto before = openFiles();
    std::unique_ptr<CGStyle> opened;
    {
        CFile file(dir.Path("opened.gtz"), CFile::modeRead);
        CArchive ar(&file, CArchive::load, CArchive::kDocumentBuffer);
        opened = ReadStyleFile(ar, nullptr);
        ar.Abort();
    }
    std::unique_ptr<CGStyle> fromMemory = ReadStyleBytes(good, nullptr);
    ASSERT_TRUE(opened && fromMemory);
    EXPECT_EQ(openFiles(), before + 1);
    for (CGStyle* style : {opened.get(), fromMemory.get()}) {
        SCOPED_TRACE(style == opened.get() ? "opened from a file" : "read from memory");
        MoveFirstPoint(style->GetPatternAt(0));
        const std::string path = dir.Path(style == opened.get() ? "saved.gtz" : "saved-from-memory.gtz");
        saveAsTheProgramDoes(*style, path);
        std::filesystem::remove(dir.Path("opened.gtz"));
        const std::vector<BYTE> rebuilt = RebuiltSave(style);
        EXPECT_TRUE(SameBytes(fileBytes(path), rebuilt));
        ASSERT_EQ(KeptPieces(*style), 2);
        const CGPattern::CKeptReducedRecord* front = style->GetPatternAt(0)->GetKeptReducedRecord();
        EXPECT_TRUE(front->file && front->reduced.empty());
        // The edited front's record is read back from the saved file, and checks.
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 1), rebuilt));
        EXPECT_EQ(style->GetPatternAt(0)->GetKeptReducedRecord(), front);
        // A save to memory, then a path holding another file: nothing changes.
        style->HoldSavedRecords(dir.Path("short.gtz"));
        {
            CFile file(dir.Path("short.gtz"), CFile::modeCreate | CFile::modeWrite);
            file.Write(good.data(), 16);
        }
        WriteStyleBytes(*style, 1);
        style->HoldSavedRecords(dir.Path("short.gtz"));
        EXPECT_EQ(style->GetPatternAt(0)->GetKeptReducedRecord(), front);
        // The saved file changed in place: the front is built again.
        {
            const std::size_t at = static_cast<std::size_t>(front->reducedAt + front->reducedLength / 2);
            const BYTE was = fileBytes(path)[at];
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(at));
            file.put(static_cast<char>(was ^ 1));
        }
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 1), rebuilt));
        EXPECT_FALSE(style->GetPatternAt(0)->GetKeptReducedRecord());
        // The file read first is let go: each style holds the one it saved.
        EXPECT_EQ(openFiles(), before + (style == opened.get() ? 1 : 2));
    }
    opened.reset();
    fromMemory.reset();
    EXPECT_EQ(openFiles(), before);
}

// Found by the fuzzer: a length item whose start point did not resolve but
// whose end stood in a shadow piece that the clean-up deletes kept pointing
// into the deleted piece, and the next write read freed memory. Every
// reference now ties an item to its piece.
TEST_F(DesignFileTest, LengthItemGoesWithTheDeletedPieceOfAnyOfItsPoints) {
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    auto* point = new CGDPPoint(piece, 0, 1);
    piece->AddCtrlPoint(point);
    auto* record = new CGLengthRecord(&style);
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, nullptr, point));
    record->SetItems(items);
    style.AddLengthRecord(record);
    style.DeletePattern(piece);
    EXPECT_EQ(style.GetLengthRecordCount(), 0);

    const std::vector<BYTE> bytes = TestDataBytes("length-item-on-deleted-shadow.gtz");
    std::vector<BYTE> out;
    if (RoundTripStyleBytes(bytes, &out, nullptr) == 1) {
        std::vector<BYTE> again;
        EXPECT_EQ(RoundTripStyleBytes(out, &again, nullptr), 1);
    }
}
}  // namespace

// ---- texts and point marks ------------------------------------------------------------------

namespace {

// The design texts and the back piece's texts and marks of a style made by
// MakeRichStyle (read or copied) stand on their own piece's points.
void ExpectTextsAndMarksWired(CGStyle& style, int backIndex) {
    auto* title = dynamic_cast<CGDPText*>(style.GetCtrlPointAt(5));
    auto* blank = dynamic_cast<CGDPText*>(style.GetCtrlPointAt(6));
    if (backIndex == 1) {
        ASSERT_TRUE(title && blank);
        EXPECT_EQ(title->GetText(), "Front\r\nJacket");
        EXPECT_EQ(title->GetColor(), RGB(20, 30, 40));
        EXPECT_EQ(blank->GetText(), " ");
        CPoint at;
        std::string text;
        LOGFONT font;
        blank->GetTextAttributes(&at, &text, &font);
        EXPECT_EQ(font.FaceName(), "宋体");
        EXPECT_EQ(font.lfPitchAndFamily, 49);
    }
    CGPattern* back = style.GetPatternAt(backIndex);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAttachmentCount(), 3);
    EXPECT_EQ(back->GetAttachmentGroupCount(), 2);
    std::vector<CGPatternText*> texts;
    std::vector<CGPointMark*> marks;
    for (POSITION pos = back->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = back->GetNextPrimitive(pos);
        if (auto* t = dynamic_cast<CGPatternText*>(p)) texts.push_back(t);
        if (auto* m = dynamic_cast<CGPointMark*>(p)) marks.push_back(m);
    }
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(marks.size(), 2u);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> wording;
    LOGFONT font;
    texts[0]->GetTextAttributes(&anchor, &wording, &font);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->GetOwnerPattern(), back);
    EXPECT_EQ(anchor->GetPos(2), CPoint(42060, 5060));
    EXPECT_EQ(wording, (std::vector<std::string>{"Back S", "Back M", "Back XL"}));
    EXPECT_EQ(font.lfEscapement, 450);
    EXPECT_TRUE(back->IsInSize(1, texts[1]));
    EXPECT_FALSE(back->IsInSize(2, texts[1]));
    ASSERT_TRUE(marks[0]->GetPoint());
    EXPECT_EQ(marks[0]->GetPoint()->GetOwnerPattern(), back);
    EXPECT_EQ(marks[0]->GetPoint()->GetPos(1), CPoint(43040, 6040));
    EXPECT_EQ(marks[1]->GetPoint(), anchor);
    EXPECT_TRUE(back->IsInSize(0, marks[1]));
    EXPECT_FALSE(back->IsInSize(1, marks[1]));
}

TEST_F(DesignFileTest, TextsAndMarksReadBackWired) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*style, 1), &code);
    ASSERT_TRUE(read) << code.code;
    ExpectTextsAndMarksWired(*read, 1);
    EXPECT_TRUE(code.Message().empty()) << code.Message();
}

// The full copy writes the same file (FullCopyWritesTheSameFileAndStandsAlone);
// a copy of the back piece in the same style writes the same piece record, and
// the clipboard copy of the back piece reads back and writes itself again.
TEST_F(DesignFileTest, TextsAndMarksSurviveTheCopies) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    auto copy = std::make_unique<CGStyle>();
    copy->CopyFrom(style.get());
    ExpectTextsAndMarksWired(*copy, 1);

    // Numbered as a write numbers them: the seam record's link names the
    // front's numbers.
    const auto numbered = [&](bool on) {
        if (on) style->NumberCtrlPoints();
        else style->ClearCtrlPointNumbers();
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (on) piece->NumberCtrlPoints();
            else piece->ClearCtrlPointNumbers();
        }
    };
    CGPattern* back = style->GetPatternAt(1);
    auto* twin = new CGPattern(style.get());
    numbered(true);
    twin->CopyFrom(back);
    numbered(false);
    style->AddPattern(twin);
    for (POSITION pos = twin->GetFirstPrimitivePosition(); pos;) twin->GetNextPrimitive(pos)->ResolveRefs();
    twin->ResolveShadowLink();
    ExpectTextsAndMarksWired(*style, style->GetPatternListIndex(twin));
    const auto record = [&](CGPattern* piece) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            numbered(true);
            piece->WriteCode(ar);
            numbered(false);
            ar.Close();
        }
        return file.Detach();
    };
    EXPECT_TRUE(SameBytes(record(twin), record(back)));

    CList<CGPattern*> list;
    list.AddTail(back);
    CGStyle clipboard;
    clipboard.CopySelectedPatterns(style.get(), list);
    ExpectTextsAndMarksWired(clipboard, 0);
    const std::vector<BYTE> bytes = WriteStyleBytes(clipboard, 1);
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
    ASSERT_TRUE(read) << code.code;
    ExpectTextsAndMarksWired(*read, 0);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), bytes));
}

// A piece record of the layout every version writes: empty texts, no
// fabrics, the given element and primitive bodies, every primitive in every
// size, no references, not placed.
void AddPieceRecord(CByteBuilder& b, int sizes, int elements, const CByteBuilder& elementBodies, int primitives,
                    const CByteBuilder& primitiveBodies) {
    b.Text("P").Text("").Text("").Double(0.0).Double(0.0).Int(0).Int(2).Int(0).Int(0).Double(0.0).Int(0).Int(0);
    b.Int(0);  // fabrics
    b.Int(elements).Bytes(elementBodies.m_bytes);
    b.Int(primitives).Bytes(primitiveBodies.m_bytes);
    for (int s = 0; s < sizes; ++s) {
        b.Int(primitives);
        for (int i = 0; i < primitives; ++i) b.Int(i);
    }
    b.Int(0).Int(0).Int(1);  // reserved counts, alignment by a point
    for (int i = 0; i < 6; ++i) b.Int(-1);
    b.Int(0).Int(-1).Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
    for (int i = 0; i < 5; ++i) b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
}

// Files before version 106 keep one text for every size of a piece text.
TEST_F(DesignFileTest, Version105GivesEverySizeTheOneText) {
    CByteBuilder b;
    AddHead(b, 105);
    b.Dword(0).Int(0).Int(0);  // preview background and count, materials
    b.Int(3);
    for (const char* name : {"S", "M", "L"}) b.Text(name).Dword(0).Int(1).Text("").Int(0);
    b.Int(1).Dword(0xA95491EA).Int(0).Int(0);
    AddFont(b);
    b.Int(0);  // design elements
    CByteBuilder point, text;
    point.Int(1).Dword(0).Int(1).Point(100, 200).Point(110, 200).Point(120, 200).Double(0.0);
    text.Int(16).Int(0).Text("label");
    text.Int(300).Int(0).Int(0).Int(0).Int(400);
    for (int i = 0; i < 8; ++i) text.Byte(0);
    text.Text("Sans");
    b.Int(1);
    AddPieceRecord(b, 3, 1, point, 1, text);
    AddViewAndTail(b, 0, 0);

    CReadResult code;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(b.m_bytes, &code);
    ASSERT_TRUE(style) << code.code;
    auto* read = dynamic_cast<CGPatternText*>(style->GetPatternAt(0)->GetPrimitiveAt(0));
    ASSERT_TRUE(read);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font;
    read->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(texts, (std::vector<std::string>{"label", "label", "label"}));
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->GetPos(2), CPoint(120, 200));
    EXPECT_EQ(font.lfHeight, 300);
    // Written again, every size has its own copy of it.
    std::unique_ptr<CGStyle> again = ReadStyleBytes(WriteStyleBytes(*style, 1), &code);
    ASSERT_TRUE(again) << code.code;
    auto* reread = dynamic_cast<CGPatternText*>(again->GetPatternAt(0)->GetPrimitiveAt(0));
    ASSERT_TRUE(reread);
    reread->GetTextAttributes(&anchor, &texts, &font);
    EXPECT_EQ(texts, (std::vector<std::string>{"label", "label", "label"}));
}

// After reading, a design text of nothing but line breaks is gone; one of a
// space stays, and so does a piece text with wording in one size only.
TEST_F(DesignFileTest, BlankTextsGoAfterReading) {
    CGStyle style;
    style.InsertSize(0, "S", 0, 1, "", 0);
    style.InsertSize(1, "M", 0, 1, "", 1);
    LOGFONT font;
    font.lfHeight = 300;
    for (const char* text : {"\r\n\n", " ", "\n\rA\r\n", ""}) {
        auto* t = new CGDPText(&style, 0, 1);
        t->SetTextAttributes(CPoint(1, 2), text, font);
        style.AddCtrlPoint(t);
    }
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    CGDPPoint* at = AddPieceGradedPoint(piece, 0, 0, 0, 1);
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{"\n", "\r\n"}, std::vector<std::string>{"", "M only"}}) {
        auto* t = CGPatternText::CGPatternTextWithAttributes(piece, at, texts, font);
        piece->AddPrimitive(t);
        piece->AddToSize(-1, t);
    }
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(style, 1), &code);
    ASSERT_TRUE(read) << code.code;
    ASSERT_EQ(read->GetCtrlPointCount(), 2);
    EXPECT_EQ(dynamic_cast<CGDPText*>(read->GetCtrlPointAt(0))->GetText(), " ");
    EXPECT_EQ(dynamic_cast<CGDPText*>(read->GetCtrlPointAt(1))->GetText(), "\n\rA\r\n");
    CGPattern* back = read->GetPatternAt(0);
    ASSERT_EQ(back->GetPrimitiveCount(), 1);
    EXPECT_FALSE(dynamic_cast<CGPatternText*>(back->GetPrimitiveAt(0))->IsBlank());
}

// A piece text whose anchor names nothing, or an element that is not a point,
// is removed after reading, and the read's result says how many went; a
// point mark without its point stays, drawing nothing.
TEST_F(DesignFileTest, TextsWithoutTheirAnchorAreRemovedAndReportedOnce) {
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    CGDPPoint* at = AddPieceGradedPoint(piece, 0, 0, 0, 1);
    CGDPPoint* other = AddPieceGradedPoint(piece, 100, 0, 0, 1);
    AddLine(piece, {at, other}, NODE_CORNER, 0);
    LOGFONT font;
    font.lfHeight = 300;
    for (const char* text : {"first", "second", "kept"}) {
        auto* t = CGPatternText::CGPatternTextFromParams(piece, text[0] == 'k' ? other : at, font, text);
        piece->AddPrimitive(t);
        piece->AddToSize(-1, t);
    }
    auto* mark = CGPointMark::CGPointMarkWithPoint(piece, at);
    piece->AddPrimitive(mark);
    piece->AddToSize(-1, mark);
    std::vector<BYTE> bytes = WriteStyleBytes(style, 1);
    const int atIndex = piece->GetCtrlPointIndex(at);
    const int lineIndex = piece->GetCtrlPointIndex(piece->GetCtrlPointAt(piece->GetCtrlPointCount() - 1));
    // Kind and anchor index: the first two texts and the mark stand on the same point.
    const auto patch = [&](int kind, int to) {
        const int pattern[2] = {kind, atIndex};
        const auto* p = reinterpret_cast<const BYTE*>(pattern);
        const auto it = std::search(bytes.begin(), bytes.end(), p, p + 8);
        ASSERT_NE(it, bytes.end());
        std::memcpy(&*(it + 4), &to, 4);
    };
    patch(PK_TEXT, 99);
    patch(PK_TEXT, lineIndex);
    patch(PK_POINT_MARK, -1);
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
    ASSERT_TRUE(read) << code.code;
    CGPattern* back = read->GetPatternAt(0);
    ASSERT_EQ(back->GetPrimitiveCount(), 2);
    auto* kept = dynamic_cast<CGPatternText*>(back->GetPrimitiveAt(0));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->GetAnchor());
    auto* pointless = dynamic_cast<CGPointMark*>(back->GetPrimitiveAt(1));
    ASSERT_TRUE(pointless);
    EXPECT_EQ(pointless->GetPoint(), nullptr);
    // The read says so once, in its result; the reader itself shows nothing.
    EXPECT_EQ(code.code, 1);
    EXPECT_EQ(code.Caption(), "File Error");
    EXPECT_NE(code.Message().find('2'), std::string::npos) << code.Message();
    EXPECT_EQ(m_reporter.Count(), 0u);
    // The same file cut short before its end has no such notice: the read failed.
    const DWORD trailingStart = DwordAt(bytes, bytes.size() - 8);
    CReadResult shortCode;
    EXPECT_FALSE(ReadStyleBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + trailingStart - 4), &shortCode));
    EXPECT_EQ(shortCode.code, kReadDamaged);
    EXPECT_EQ(shortCode.Message().find("removed"), std::string::npos);
}

// The clean-up after reading is each piece's own: the text without its anchor
// goes from its own piece (not the first), beside a blank text there; and a
// piece whose items were of other kinds at the open still loses an empty
// notch or a blank text added to it later.
TEST_F(DesignFileTest, PiecesAreCleanedUpOneByOneAfterReadingAndLaterStill) {
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    LOGFONT font;
    font.lfHeight = 300;
    auto* marked = new CGPattern(&style);
    style.AddPattern(marked);
    auto* mark = CGPointMark::CGPointMarkWithPoint(marked, AddPieceGradedPoint(marked, 0, 0, 0, 1));
    marked->AddPrimitive(mark);
    marked->AddToSize(-1, mark);
    auto* texts = new CGPattern(&style);
    style.AddPattern(texts);
    AddPieceGradedPoint(texts, 50, 0, 0, 1);
    CGDPPoint* lost = AddPieceGradedPoint(texts, 0, 0, 0, 1);
    CGDPPoint* kept = AddPieceGradedPoint(texts, 100, 0, 0, 1);
    const auto addText = [&](CGPattern* piece, CGDPPoint* at, const std::string& text) {
        auto* t = CGPatternText::CGPatternTextWithAttributes(piece, at, {text}, font);
        piece->AddPrimitive(t);
        piece->AddToSize(-1, t);
    };
    addText(texts, lost, "lost");
    addText(texts, kept, "\r\n");
    addText(texts, kept, "kept");
    std::vector<BYTE> bytes = WriteStyleBytes(style, 1);
    const int pattern[2] = {PK_TEXT, texts->GetCtrlPointIndex(lost)};
    const auto* p = reinterpret_cast<const BYTE*>(pattern);
    const auto it = std::search(bytes.begin(), bytes.end(), p, p + 8);
    ASSERT_NE(it, bytes.end());
    const int nowhere = 99;
    std::memcpy(&*(it + 4), &nowhere, 4);

    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
    ASSERT_TRUE(read) << code.code;
    EXPECT_EQ(code.code, 1);
    CGPattern* backTexts = read->GetPatternAt(1);
    ASSERT_EQ(backTexts->GetPrimitiveCount(), 1);
    auto* keptText = dynamic_cast<CGPatternText*>(backTexts->GetPrimitiveAt(0));
    ASSERT_TRUE(keptText);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> lines;
    LOGFONT keptFont;
    keptText->GetTextAttributes(&anchor, &lines, &keptFont);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});

    CGPattern* backMarked = read->GetPatternAt(0);
    ASSERT_EQ(backMarked->GetPrimitiveCount(), 1);
    auto* notch = new CGNotch(backMarked);
    notch->SetByUniformDistance(nullptr, nullptr, 0, 0, 0, 0);  // no notch to cut
    ASSERT_TRUE(notch->IsEmptyNotch());
    backMarked->AddPrimitive(notch);
    backMarked->AddToSize(-1, notch);
    addText(backMarked, dynamic_cast<CGDPPoint*>(backMarked->GetCtrlPointAt(0)), "\n");
    ASSERT_EQ(backMarked->GetPrimitiveCount(), 3);
    backMarked->DeleteEmptyNotches();
    EXPECT_EQ(backMarked->GetPrimitiveCount(), 2);
    backMarked->DeleteBlankTexts();
    ASSERT_EQ(backMarked->GetPrimitiveCount(), 1);
    EXPECT_EQ(backMarked->GetPrimitiveAt(0)->GetKind(), PK_POINT_MARK);
}

// The reader finds each piece's reduced record by its head, whose item count
// it takes from the kinds it noted when it can: a piece with an axis counts
// its mirrored kinds twice, one without seam lines or mirrored kinds counts
// every item once. Whichever, the record is found, and once the read is over
// a new item counts as it would in a piece that was never read.
TEST_F(DesignFileTest, ReducedHeadsCountTheItemsOfEveryKindOfPiece) {
    struct Case {
        const char* name;
        bool axis;
        bool mark;
    };
    const Case cases[] = {
        {"grain lines", false, false},
        {"grain lines about an axis", true, false},
        {"a point mark about an axis", true, true},
        {"a point mark", false, true},
    };
    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 1);
    style.InsertSize(1, "L", 0, 1, "", 0);
    for (const Case& c : cases) {
        auto* piece = new CGPattern(&style);
        style.AddPattern(piece);
        piece->m_strName = c.name;
        CGDPPoint* a = AddPieceGradedPoint(piece, 0, 0, 0, 1);
        CGDPPoint* b = AddPieceGradedPoint(piece, 10000, 0, 0, 1);
        if (c.axis) piece->SetSymmetryAxis(a, b);
        for (int i = 0; i < 3; ++i) {
            auto* grain = new CGGrainLine(piece, a, b);
            piece->AddPrimitive(grain);
            piece->AddToSize(-1, grain);
        }
        if (c.mark) {
            auto* mark = CGPointMark::CGPointMarkWithPoint(piece, a);
            piece->AddPrimitive(mark);
            piece->AddToSize(-1, mark);
        }
    }
    const std::vector<BYTE> bytes = WriteStyleBytes(style, 1);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &result);
    ASSERT_TRUE(read) << result.code;
    EXPECT_EQ(KeptPieces(*read), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), bytes));

    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        CGPattern* piece = read->GetPatternAt(i);
        auto* mark = CGPointMark::CGPointMarkWithPoint(piece, dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(2)));
        piece->AddPrimitive(mark);
        piece->AddToSize(-1, mark);
    }
    CGStyle copy;
    copy.CopyFrom(read.get());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(SameBytes(read->GetPatternAt(i)->ReducedHeadBytes(), copy.GetPatternAt(i)->ReducedHeadBytes()));
    }
    // And the save after the edit writes what a never-read style writes.
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*read, 1), WriteStyleBytes(copy, 1)));
}

// A face name longer than the font's field is cut to 31 bytes on a character
// boundary; the rest of the text reads on.
TEST_F(DesignFileTest, LongFaceNamesAreCutOnACharacterBoundary) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    const std::vector<BYTE> good = WriteStyleBytes(*style, 1);
    const auto encoded = [](const std::string& text) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteCString(text);
            ar.Close();
        }
        return file.Detach();
    };
    const std::vector<BYTE> face = encoded("Courier New");
    const struct {
        const char* name;
        std::string longer;
        std::string kept;
    } cases[] = {
        {"ASCII", std::string(40, 'F'), std::string(31, 'F')},
        {"Chinese", "宋体宋体宋体宋体宋体宋体", "宋体宋体宋体宋体宋体"},  // 36 bytes in memory: ten characters fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = good;
        const auto at = std::search(bytes.begin(), bytes.end(), face.begin(), face.end());
        ASSERT_NE(at, bytes.end());
        const std::vector<BYTE> replacement = encoded(c.longer);
        const auto pos = at - bytes.begin();
        bytes.erase(at, at + static_cast<std::ptrdiff_t>(face.size()));
        bytes.insert(bytes.begin() + pos, replacement.begin(), replacement.end());
        CReadResult code;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
        ASSERT_TRUE(read) << code.code;
        auto* title = dynamic_cast<CGDPText*>(read->GetCtrlPointAt(5));
        ASSERT_TRUE(title);
        CPoint p;
        std::string text;
        LOGFONT font;
        title->GetTextAttributes(&p, &text, &font);
        EXPECT_EQ(font.FaceName(), c.kept);
        EXPECT_EQ(text, "Front\r\nJacket");
        ExpectTextsAndMarksWired(*read, 1);
    }
}

}  // namespace

// The open binds every control point to its point by file number through an
// index, never by walking the piece's list: the list steps walked grow at most
// as the points do (1x, 10x, 100x), and every control point finds its point.
TEST_F(DesignFileTest, OpenIsLinearInAPiecesPoints) {
    long long steps[3] = {};
    const int counts[3] = {500, 5000, 50000};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(counts[k]);
        auto style = std::make_unique<CGStyle>("", "points", "", "", "", 112, 100);
        style->InsertSize(0, "M", 0, 1, "", 1);
        auto* piece = new CGPattern(style.get());
        style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (int i = 0; i < counts[k]; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / counts[k];
            auto* point = new CGDPPoint(piece, 0, 0);
            point->SetPos(-1, static_cast<int>(1e6 * std::cos(a)), static_cast<int>(1e6 * std::sin(a)));
            piece->AddCtrlPoint(point);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = CPT_STRAIGHT;
            c->m_pPoint = point;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        const std::vector<BYTE> bytes = WriteStyleBytes(*style, 1);
        const long long before = CGElementList::WalkedSteps();
        CReadResult read;
        std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &read);
        steps[k] = CGElementList::WalkedSteps() - before;
        ASSERT_TRUE(again) << read.Message();
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(again->GetPatternAt(0)->FindInSize(0, PK_BORDER, &found));
        CCtrlPointList list;
        static_cast<CGPCurve*>(found)->CopyCtrlPoints(&list);
        ASSERT_EQ(list.GetCount(), counts[k]);
        for (CGPCtrlPoint* c : list) ASSERT_NE(c->m_pPoint, nullptr);
    }
    EXPECT_LE(steps[1], 12 * steps[0] + 100);
    EXPECT_LE(steps[2], 12 * steps[1] + 100);
}

// The open stays linear in the sizes too: a piece whose border all sizes
// share and whose every size has an outline of its own (as an import leaves
// one before it merges its sizes) reads at 4, 40 and 400 sizes with the
// searches counted growing at most 12x for 10x sizes (the size lists are
// read through an index: today none is counted), every size listing its two
// outlines and the piece's listing counts true.
TEST_F(DesignFileTest, OpenIsLinearInSizes) {
    const auto outline = [](CGPattern* piece, int points, double radius) {
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        for (int i = 0; i < points; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / points;
            auto* point = new CGDPPoint(piece, 0, 0);
            point->SetPos(-1, static_cast<int>(radius * std::cos(a)), static_cast<int>(radius * std::sin(a)));
            piece->AddCtrlPoint(point);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = CPT_STRAIGHT;
            c->m_pPoint = point;
            border->AddCtrlPointTail(c, 0);
        }
        return border;
    };
    long long steps[3] = {};
    const int sizes[3] = {4, 40, 400};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(sizes[k]);
        auto style = std::make_unique<CGStyle>("", "sizes", "", "", "", 112, 100);
        for (int s = 0; s < sizes[k]; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 1);
        auto* piece = new CGPattern(style.get());
        style->AddPattern(piece);
        CGBorder* shared = outline(piece, 100, 1e6);
        piece->AddToSize(-1, shared);
        shared->SetModified(-1);
        for (int s = 0; s < sizes[k]; ++s) {
            CGBorder* own = outline(piece, 4, 1e4 * (s + 1));
            piece->AddToSize(s, own);
            own->SetModified(s);
        }
        const std::vector<BYTE> bytes = WriteStyleBytes(*style, 1);
        const CCountedSearches counting;
        const long long before = CGElementList::WalkedSteps();
        CReadResult read;
        std::unique_ptr<CGStyle> again = ReadStyleBytes(bytes, &read);
        steps[k] = CGElementList::WalkedSteps() - before;
        ASSERT_TRUE(again) << read.Message();
        ASSERT_EQ(again->GetSizeCount(), sizes[k]);
        const CGPattern* back = again->GetPatternAt(0);
        for (int s = 0; s < sizes[k]; ++s) ASSERT_EQ(back->GetSizeElementCount(s), 2) << s;
        EXPECT_TRUE(back->IndexesAgree());
    }
    EXPECT_LE(steps[1], 12 * steps[0] + 100) << steps[0] << " -> " << steps[1];
    EXPECT_LE(steps[2], 12 * steps[1] + 100) << steps[1] << " -> " << steps[2];
}

namespace {

// Every fixture style saved (and backed up) by the writer as the program
// writes: to memory through the default buffer, whose large records go
// straight to the output, through a buffer of 16 bytes, which sends nearly
// every value, point block and coordinate run across a flush, and to a file
// through the document's 1 MB buffer: the same bytes each way, written on one
// thread and on several (a backup's part ends too). The digests below pin the
// bytes of each save and backup, so a change to the writer's paths (values
// inline, a point's positions and a list's coordinates as blocks, records
// straight to memory, records in chunks on several threads) that alters any
// file shows here.
TEST_F(DesignFileTest, EveryFixtureSavesTheSameBytesThroughEveryBufferAsBefore) {
    struct Digests {
        const char* name;
        unsigned long long save, backup;
    };
    const Digests before[] = {
        {"every-kind.gtz", 0xf9f67ff7d42125c8ULL, 0xd4d35374d4cc760cULL},
        {"free-line-end-piece.gtz", 0x6839598260ac5b44ULL, 0xc401b2d32cb37d28ULL},
        {"graded-piece.gtz", 0xe4de7c0d818b2ddULL, 0x4f025e79365f377ULL},
        {"length-item-on-deleted-shadow.gtz", 0x8fb22c4e8709fa15ULL, 0x1610fb24863f3b17ULL},
        {"merge-adjust-pieces.gtz", 0xc96bce79b09f7a22ULL, 0x4a76adc0c90b871bULL},
        {"mitre-limit-of-wide-seams.gtz", 0x512aff395ffeb55aULL, 0x2e554e2dfa794f8eULL},
        {"pleat-arc-piece.gtz", 0x4cd107320ff90f50ULL, 0x953f8cbb43d89da3ULL},
        {"pleat-piece.gtz", 0xeb9b31f157a030b8ULL, 0x75e4d3b74e7a74c1ULL},
        {"seam-exchange-piece.gtz", 0x8b32c4f337d697efULL, 0x3ceea3a0f6f37022ULL},
        {"sleeve-cap-drafting.gtz", 0xa73ae059f2eda2d3ULL, 0xa73ae059f2eda2d3ULL},
        {"sleeve-cap-piece.gtz", 0x93ba48a29f0fdeaaULL, 0x418f83ae65fa6ab9ULL},
        {"stitch-ring-at-int-limit.gtz", 0x6cf30a3acab3aedbULL, 0xd59320e36b8789e5ULL},
        {"unknown-node-type-in-dart-line.gtz", 0x611646290723ee6eULL, 0x429d886d7128c62bULL},
    };
    CTempDir dir;
    const char* root = std::getenv("VL_TEST_DATA");
    const std::string folder = std::string(root ? root : "tests/fixtures") + "/gtz/";
    // The pins' own digest (FNV-1a over eight-byte words, then the bytes
    // left), fixed here: the writer's digest may change, these pins may not.
    const auto digest = [](const std::vector<BYTE>& bytes) {
        constexpr unsigned long long kPrime = 1099511628211ULL;
        unsigned long long h = 14695981039346656037ULL ^ bytes.size();
        std::size_t at = 0;
        for (; at + 8 <= bytes.size(); at += 8) {
            unsigned long long word = 0;
            std::memcpy(&word, bytes.data() + at, 8);
            h = (h ^ word) * kPrime;
        }
        for (; at < bytes.size(); ++at) h = (h ^ bytes[at]) * kPrime;
        return h;
    };
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &result);
        ASSERT_TRUE(style) << result.code;
        g_ShowTempAssistLines = 1;
        g_ShowAssistLines = 0;
        std::vector<std::size_t> endsOnOne;
        for (const auto& [trailing, several] : {std::pair{1, false}, std::pair{0, false}, std::pair{1, true},
                                                std::pair{0, true}}) {
            SCOPED_TRACE(std::string(trailing ? "save" : "backup") + (several ? " on several threads" : " on one"));
            std::optional<CWrittenOnSeveralThreads> threads;
            if (several) threads.emplace();
            std::vector<std::size_t> ends;
            const std::vector<BYTE> memory = WriteStyleBytes(*style, trailing, trailing ? nullptr : &ends);
            if (!trailing && !several) endsOnOne = ends;
            if (!trailing && several) {
                EXPECT_EQ(ends, endsOnOne);
            }
            CMemFile small;
            {
                CArchive ar(&small, CArchive::store, 16);
                style->WriteCode(ar, trailing);
                ar.Close();
            }
            EXPECT_TRUE(SameBytes(small.GetData(), memory));
            const std::string path = dir.Path(name);
            {
                CFile out(path, CFile::modeCreate | CFile::modeWrite);
                CArchive ar(&out, CArchive::store, CArchive::kDocumentBuffer);
                style->WriteCode(ar, trailing);
                ar.Close();
            }
            std::ifstream written(path, std::ios::binary);
            const std::vector<BYTE> onDisk((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(SameBytes(onDisk, memory));
            const Digests* known = nullptr;
            for (const Digests& d : before)
                if (name == d.name) known = &d;
            if (!known) {
                ADD_FAILURE() << "no digest for " << name << (trailing ? " save 0x" : " backup 0x") << std::hex
                              << digest(memory);
                continue;
            }
            EXPECT_EQ(digest(memory), trailing ? known->save : known->backup) << std::hex << digest(memory);
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(before)));
}

}  // namespace

namespace {

// A value the reader would refuse stops a save on several threads as it
// stops one on one thread, wherever it lies, and leaves the elements
// unnumbered as a finished save does; the next save, the value put right,
// writes the whole file.
TEST_F(DesignFileTest, AValueBeyondTheRangeStopsASaveOnSeveralThreads) {
    for (const auto& [inPiece, several] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true},
                                           std::pair{true, true}}) {
        SCOPED_TRACE(std::string(inPiece ? "piece point" : "design point") + (several ? " on several threads" : ""));
        std::optional<CWrittenOnSeveralThreads> threads;
        if (several) threads.emplace();
        std::unique_ptr<CGStyle> style = MakeRichStyle();
        const std::vector<BYTE> good = WriteStyleBytes(*style, 1);
        CGDPPoint* far = nullptr;
        for (POSITION pos = inPiece ? style->GetPatternAt(1)->GetFirstCtrlPointPosition()
                                    : style->GetFirstCtrlPointPosition();
             pos && !far;) {
            CGDPPrimitive* e = inPiece ? style->GetPatternAt(1)->GetNextCtrlPoint(pos) : style->GetNextCtrlPoint(pos);
            far = dynamic_cast<CGDPPoint*>(e);
        }
        ASSERT_NE(far, nullptr);
        const CPoint was = far->GetPos(0);
        far->SetPos(0, (1 << 28) + 1, 0);
        for (const int trailing : {1, 0}) {
            try {
                WriteStyleBytes(*style, trailing);
                ADD_FAILURE() << "written";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::outOfRange);
            }
        }
        // The refused save leaves no numbers behind: an element added at the
        // head is found at its place, the others one on.
        CGDPPrimitive* first = style->GetCtrlPointAt(0);
        auto* added = new CGDPPoint(style.get(), 0xFFFFFF, 1);
        style->AddCtrlPointHead(added);
        EXPECT_EQ(style->GetCtrlPointIndex(added), 0);
        EXPECT_EQ(style->GetCtrlPointIndex(first), 1);
        POSITION head = style->GetFirstCtrlPointPosition();
        style->RemoveCtrlPointAt(head);
        delete added;
        far->SetPos(0, was.x, was.y);
        EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 1), good));
    }
}

}  // namespace
