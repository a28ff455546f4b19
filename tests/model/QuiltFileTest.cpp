// Quilting lines and laser templates in the design file: the rich variants
// through a read and the copies, damaged values and counts, ranges that name
// nothing to stand on, and the removal with a curve node.
#include "DesignFileFixtures.h"
#include "EveryKindFile.h"
#include "QuiltFixtures.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every range stands on elements of its own piece (its curve the border);
// each quilting has lines and each template an outline in every size; the
// template from the axis is one slot.
void ExpectQuiltsWired(CGPattern* piece) {
    std::vector<CGQuiltLines*> quilts;
    std::vector<CGLaserTemplate*> lasers;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (auto* q = dynamic_cast<CGQuiltLines*>(p)) quilts.push_back(q);
        if (auto* t = dynamic_cast<CGLaserTemplate*>(p)) lasers.push_back(t);
    }
    ASSERT_EQ(quilts.size(), 3u);
    ASSERT_EQ(lasers.size(), 3u);
    std::vector<CGRangePrimitive*> all(quilts.begin(), quilts.end());
    all.insert(all.end(), lasers.begin(), lasers.end());
    for (CGRangePrimitive* p : all) {
        CGCurveRangeList ranges;
        p->GetRanges(&ranges);
        ASSERT_FALSE(ranges.empty());
        for (const CGCurveRange* r : ranges) {
            ASSERT_TRUE(r->m_pStart && r->m_pEnd);
            EXPECT_EQ(r->m_pStart->GetOwnerPattern(), piece);
            EXPECT_EQ(r->m_pEnd->GetOwnerPattern(), piece);
            if (r->m_pCurve) {
                EXPECT_EQ(r->m_pCurve, RichBorder(piece));
            }
            if (r->m_pLine) {
                EXPECT_EQ(r->m_pLine->GetOwnerPattern(), piece);
            }
        }
    }
    for (int s = 0; s < 3; ++s) {
        for (CGQuiltLines* q : quilts) {
            CGPolyPartList lines;
            q->GetLines(s, &lines);
            EXPECT_FALSE(lines.IsEmpty()) << s;
            EXPECT_EQ(q->Params().ref1->GetOwnerPattern(), piece);
        }
        for (CGLaserTemplate* t : lasers) {
            CPointList outline;
            t->GetOutline(s, &outline);
            EXPECT_GT(outline.GetCount(), 3) << s;
        }
        CPointList mirrored;
        lasers[0]->GetMirroredOutline(s, &mirrored);
        EXPECT_TRUE(mirrored.IsEmpty()) << "joined across the axis";
        lasers[1]->GetMirroredOutline(s, &mirrored);
        EXPECT_FALSE(mirrored.IsEmpty()) << "a second slot";
    }
    // Ranges of the line, of the border and of plain segments.
    CGCurveRangeList ranges;
    quilts[1]->GetRanges(&ranges);
    EXPECT_TRUE(ranges[0]->m_pCurve && !ranges[0]->m_pLine);
    EXPECT_TRUE(!ranges[1]->m_pCurve && ranges[1]->m_pLine);
    quilts[2]->GetRanges(&ranges);
    EXPECT_TRUE(!ranges[0]->m_pCurve && !ranges[0]->m_pLine);
    EXPECT_EQ(quilts[0]->Params().extendToSeam, 1);
    EXPECT_EQ(quilts[1]->Params().extendToSeam, 0);
}

TEST(QuiltFileTest, RichVariantsThroughReadAndCopies) {
    ResetModelSettings();
    ExpectRichStyleSurvivesReadAndCopies([](CGPattern* piece) { ExpectQuiltsWired(piece); });
}

// Damaged values and counts make the file damaged; a range whose point is
// missing or no point takes its primitive with it, and the reader says once
// how many went; a curve index naming another kind counts as no curve.
TEST(QuiltFileTest, Mends) {
    ResetModelSettings();
    const std::vector<BYTE> good = every_kind::EveryKindFileBytes();
    const std::size_t q0 = FindInts(good, {PK_QUILT_LINES, 1, 0, 0, 0, 0, 0, 0, 6, 7});
    const std::size_t q1 = FindInts(good, {PK_QUILT_LINES, 0, 1, 1, 0, 0, 2000, 300});
    const std::size_t q2 = FindInts(good, {PK_QUILT_LINES, 64, 4, 1, 100, 200});
    const std::size_t l0 = FindInts(good, {PK_LASER_TEMPLATE, 200, 0, 0, 1});
    const std::size_t l1 = FindInts(good, {PK_LASER_TEMPLATE, 0, 100, -200});
    for (std::size_t at : {q0, q1, q2, l0, l1}) ASSERT_LT(at, good.size());
    enum { DAMAGED, REMOVED, KEPT };
    const std::string one = "1 item of the file names nothing it can stand on and was removed.";
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, int>> words;
        int outcome;
        int primitivesLeft;
        std::string message;
    };
    const Case cases[] = {
        {"spacing beyond the model", {{q0 + 56, 1 << 29}}, DAMAGED, 0, ""},
        {"period beyond the model", {{q1 + 24, -(1 << 29)}}, DAMAGED, 0, ""},
        {"height beyond the model", {{q1 + 28, 0x7FFFFFFF}}, DAMAGED, 0, ""},
        {"offset A beyond the model", {{q2 + 16, 1 << 30}}, DAMAGED, 0, ""},
        {"offset B beyond the model", {{q2 + 20, INT_MIN}}, DAMAGED, 0, ""},
        {"width beyond the model", {{l0 + 4, 1 << 29}}, DAMAGED, 0, ""},
        {"extension beyond the model", {{l1 + 8, -(1 << 29)}}, DAMAGED, 0, ""},
        {"quilting range count beyond the bytes left", {{q0 + 64, 0x10000000}}, DAMAGED, 0, ""},
        {"template range count beyond the bytes left", {{l0 + 16, 0x7FFFFFFF}}, DAMAGED, 0, ""},
        {"the model's limit", {{l0 + 4, 1 << 28}}, KEPT, 7, ""},
        {"range without a start point", {{l0 + 28, -1}}, REMOVED, 6, one},
        {"range ending on a line", {{q0 + 80, 10}}, REMOVED, 6, one},
        {"range ending beyond the elements", {{q0 + 80, 99}}, REMOVED, 6, one},
        {"two unusable ranges",
         {{q0 + 76, -1}, {l1 + 28, 10}},
         REMOVED,
         5,
         "2 items of the file name nothing they can stand on and were removed."},
        {"curve index of a quilting", {{q0 + 68, 1}}, KEPT, 7, ""},
        {"no second reference point", {{q0 + 36, -1}}, KEPT, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = good;
        for (const auto& [at, value] : c.words) std::memcpy(bytes.data() + at, &value, 4);
        CRecordingReporter reporter;
        CReadResult code;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &code);
        if (c.outcome == DAMAGED) {
            EXPECT_EQ(code.code, kReadDamaged);
            EXPECT_FALSE(style);
            continue;
        }
        ASSERT_TRUE(style) << code.code;
        EXPECT_EQ(style->GetPatternAt(7)->GetPrimitiveCount(), c.primitivesLeft);
        EXPECT_EQ(reporter.Count(), 0u);
        EXPECT_EQ(code.Message(), c.message);
        EXPECT_EQ(code.Caption(), c.outcome == REMOVED ? "File Error" : "");
        const std::vector<BYTE> again = WriteStyleBytes(*style, 1);
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(again, &code);
        ASSERT_TRUE(reread) << code.code;
        EXPECT_EQ(WriteStyleBytes(*reread, 1), again);
    }
}

// Removing a curve node takes the quilting that stands on its point with
// it; templates and other quilting stay.
TEST_F(QuiltTest, RemovedWithTheCurveNodeItStandsOn) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 100, 100);
    auto* border = new CFakeBorder(m_piece, corner);
    m_piece->AddPrimitive(border);
    auto* node = new CGPCtrlPoint(border);
    node->m_nType = 16;
    node->m_pPoint = corner;
    border->AddCtrlPointTail(node, 0);
    AddQuilt(Plain(), {new CGCurveRange(border, nullptr, corner, corner)});
    CGQuiltLines* kept = AddQuilt(Plain());
    CGLaserTemplate* laser = AddLaser({new CGCurveRange(border, nullptr, corner, corner)}, 100);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 4);
    border->RemoveCtrlPoint(node);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 3);
    EXPECT_GE(m_piece->GetPrimitiveIndex(kept), 0);
    EXPECT_GE(m_piece->GetPrimitiveIndex(laser), 0);
}

}  // namespace
