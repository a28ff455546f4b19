// The preview's reading of design-file heads: every layout and its version
// gates, the current format as the writer writes it, damaged heads.
#include "model/file/DesignFileHead.h"

#include "DesignFileFixtures.h"
#include "OldDesignHeads.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a four-byte count and then the bytes as they stand, with no conversion, so the caller
// must pass text already in GBK. An empty string leaves just a zero count.
void ByteString(CByteBuilder& b, const std::string& gbk) {
    b.Dword(static_cast<DWORD>(gbk.size()));
    for (char c : gbk) b.Byte(static_cast<BYTE>(c));
}

// Builds an early head field by field: 90 fixed bytes, or 94 from version 158 on, then five
// counted texts with the picture path last. The tests read the first text back as the order
// number, the second as the style name and the fourth as the description.
std::vector<BYTE> EarlyHead(DWORD magic, DWORD version, const std::string& picture = "c:\\p.bmp") {
    CByteBuilder b;
    b.Dword(magic).Dword(version);
    // This extra word shifts every later field by four bytes, so a reader that missed the 158 gate
    // would take the text counts from the wrong place.
    if (version >= 158) b.Dword(0);
    b.Dword(1).Dword(2).Byte(0).Byte(0);
    for (int i = 0; i < 17; ++i) b.Dword(0);
    b.Dword(3);
    ByteString(b, "O1");
    ByteString(b, "\xB3\xC4\xC9\xC0");  // "衬衫" in GBK
    ByteString(b, "Cu");
    ByteString(b, "early");
    ByteString(b, picture);
    return b.m_bytes;
}

// The caller must keep `coloured` in step with `version`, since nothing here checks it: the tests
// pass true with 112 and false with 101. A mismatch would put the colour fields where a reader of
// that version expects counts, or leave them out where it expects colours.
std::vector<BYTE> CurrentHead(int version, const std::string& picture, bool coloured) {
    CMemFile file;
    {
        // The archive buffers what it is given; the inner block ends its life, and so flushes it,
        // before GetData takes the bytes.
        CArchive ar(&file, CArchive::store);
        ar << static_cast<int>(0x564C4745) << version << 0 << 100;
        for (const char* s : {"O", "N", "C", "D"}) ar.WriteCString(s);
        ar.WriteCString(picture);
        if (coloured) ar << static_cast<DWORD>(RGB(1, 2, 3));
        ar << 2;
        for (int r = 0; r < 2; ++r) {
            if (coloured) ar << static_cast<DWORD>(RGB(200, 0, 0)) << 1 << 2;
            ar << 3;
            // Record r holds the points (0, r), (10, r) and (20, r), so a mixed-up record or
            // coordinate shows in the values read back.
            for (int k = 0; k < 3; ++k) ar << k * 10 << r;
        }
        // These eight bytes are the 8 that the prefix sweep below takes off the size to get the
        // head's length.
        ar << 0 << 0;  // what follows the head
    }
    return file.GetData();
}

bool Read(const std::vector<BYTE>& bytes, CDesignFileHead* head) {
    return ReadDesignFileHead(bytes.data(), bytes.size(), head);
}

}  // namespace

// The rows stand on both sides of a gate: 108 and 109 for the older layout, 115 and 116 for magic
// 0x99999999. Magic 0x55555555 changes layout between 149 and 150, so its two rows need
// differently built heads.
TEST(DesignFileHeadTest, EveryLayoutAndItsVersionGate) {
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int kind;  // HEAD_NONE: no preview
        const char* description;
        const char* picture;
    } cases[] = {
        {"older 108", OlderHead(0xB5686E9D, 108), HEAD_NONE, "", ""},
        {"older 109", OlderHead(0xB5686E9D, 109), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"older 150", OlderHead(0xB5686E9D, 150), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"older 155", OlderHead(0xB5686E9D, 155), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"older 158", OlderHead(0xB5686E9D, 158), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"older second magic", OlderHead(0xB5686E99, 120), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"0x5555 149 is early", EarlyHead(0x55555555, 149), HEAD_EARLY, "early", "c:\\p.bmp"},
        {"0x5555 150 is older", OlderHead(0x55555555, 150), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"0xAAAA 160 is older", OlderHead(0xAAAAAAAA, 160), HEAD_OLDER, "desc", "/p/shirt.png"},
        {"0x9999 115", EarlyHead(0x99999999, 115), HEAD_NONE, "", ""},
        {"0x9999 116", EarlyHead(0x99999999, 116), HEAD_EARLY, "early", "c:\\p.bmp"},
        {"0x9999 158 reserved word", EarlyHead(0x99999999, 158), HEAD_EARLY, "early", "c:\\p.bmp"},
        {"drafting template", OlderHead(0xE5686E9D, 160), HEAD_NONE, "", ""},
        {"empty file", {}, HEAD_NONE, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new head for each row, so a refused file is seen to leave the kind at HEAD_NONE and
        // both texts empty, with nothing carried over from the row before.
        CDesignFileHead head;
        EXPECT_EQ(Read(c.bytes, &head), c.kind != HEAD_NONE);
        EXPECT_EQ(head.m_nKind, c.kind);
        EXPECT_EQ(head.m_strDescription, c.description);
        EXPECT_EQ(head.m_strPicturePath, c.picture);
        EXPECT_FALSE(head.m_bHasVectorPreview);
    }
    // Texts of the early layout are GBK on disk; of the older layout in order.
    CDesignFileHead early;
    ASSERT_TRUE(Read(EarlyHead(0x99999999, 116), &early));
    // The four GBK bytes written by EarlyHead come back converted to the encoding of this source's
    // literals.
    EXPECT_EQ(early.m_strStyleName, "衬衫");
    EXPECT_EQ(early.m_strOrderNo, "O1");
    CDesignFileHead older;
    ASSERT_TRUE(Read(OlderHead(0xB5686E9D, 158), &older));
    EXPECT_EQ(older.m_strOrderNo, "A-1");
    EXPECT_EQ(older.m_strStyleName, "衬衫");
    EXPECT_EQ(older.m_strCustomer, "C");
}

// A path of 300 bytes is cut to 255 and the read still succeeds; an overlong path does not count
// as damage.
TEST(DesignFileHeadTest, EarlyPicturePathKeepsItsFirst255Bytes) {
    CDesignFileHead head;
    ASSERT_TRUE(Read(EarlyHead(0x99999999, 120, std::string(300, 'x')), &head));
    EXPECT_EQ(head.m_strPicturePath, std::string(255, 'x'));
}

TEST(DesignFileHeadTest, CurrentFormatReadsTheVectorPreviewOnlyWithoutAPicture) {
    // One head serves all three reads below, so each read must also replace what the one before it
    // left.
    CDesignFileHead head;
    // A picture path hides the preview, which is then not read at all.
    ASSERT_TRUE(Read(CurrentHead(112, "/x/pic.jpg", true), &head));
    EXPECT_EQ(head.m_nKind, HEAD_CURRENT);
    EXPECT_EQ(head.m_strPicturePath, "/x/pic.jpg");
    EXPECT_FALSE(head.m_bHasVectorPreview);
    EXPECT_TRUE(head.m_records.empty());

    ASSERT_TRUE(Read(CurrentHead(112, "", true), &head));
    ASSERT_TRUE(head.m_bHasVectorPreview);
    EXPECT_EQ(head.m_crBackground, RGB(1, 2, 3));
    ASSERT_EQ(head.m_records.size(), 2u);
    EXPECT_EQ(head.m_records[1].m_crColor, RGB(200, 0, 0));
    EXPECT_EQ(head.m_records[1].m_nKind, 1);
    EXPECT_EQ(head.m_records[1].m_nLineType, 2);
    EXPECT_EQ(head.m_records[1].m_points.GetCount(), 3);
    // The last point of the second record: k = 2 gives x = 20, and r = 1 gives y = 1.
    EXPECT_EQ(head.m_records[1].m_points.GetTail(), CPoint(20, 1));

    // Before version 102: white ground, black unfilled solid outlines.
    ASSERT_TRUE(Read(CurrentHead(101, "", false), &head));
    EXPECT_EQ(head.m_crBackground, RGB(255, 255, 255));
    // The read before left two records in this same head; a reader that appended would now hold
    // four.
    ASSERT_EQ(head.m_records.size(), 2u);
    for (const CPreviewLine& r : head.m_records) {
        EXPECT_EQ(r.m_crColor, 0u);
        EXPECT_EQ(r.m_nKind, 0);
        EXPECT_EQ(r.m_nLineType, 0);
    }
    EXPECT_EQ(head.m_strDescription, "D");
}

// The other tests build their heads by hand; here the bytes come from the real writer, so a change
// to the head's layout on one side alone shows up.
TEST(DesignFileHeadTest, WhatTheWriterSavesReadsBack) {
    CGStyle style;
    style.SetDescription("长袖衬衫");
    CPreviewList preview;
    CPreviewLine line;
    line.m_crColor = RGB(0, 0, 255);
    line.m_points.AddTail(CPoint(1, 1));
    line.m_points.AddTail(CPoint(5, 9));
    preview.AddTail(line);
    style.SetPreview(RGB(9, 9, 9), preview);
    CDesignFileHead head;
    ASSERT_TRUE(Read(WriteStyleBytes(style, 1), &head));
    EXPECT_EQ(head.m_strDescription, "长袖衬衫");
    ASSERT_TRUE(head.m_bHasVectorPreview);
    EXPECT_EQ(head.m_crBackground, RGB(9, 9, 9));
    ASSERT_EQ(head.m_records.size(), 1u);
    EXPECT_EQ(head.m_records[0], line);

    // The style still has its vector preview, and `head` still has the flag set from the first
    // read. The path alone must turn it off.
    style.SetPictureFile("/pictures/a.png");
    ASSERT_TRUE(Read(WriteStyleBytes(style, 1), &head));
    EXPECT_EQ(head.m_strPicturePath, "/pictures/a.png");
    EXPECT_FALSE(head.m_bHasVectorPreview);
}

TEST(DesignFileHeadTest, EveryPrefixAndFlippedByteGivesNoPreviewOrAWholeOne) {
    // Each file with the length of its head: what follows it is not read.
    const struct {
        std::vector<BYTE> bytes;
        // The shortest prefix that must read. With a picture path it is 16 + 8 + 1 + 6 = 31 bytes,
        // each short text taking one length byte before its characters; the background and records
        // after it are not needed.
        std::size_t head;
    } files[] = {
        {OlderHead(0xB5686E9D, 158), OlderHead(0xB5686E9D, 158).size()},
        {EarlyHead(0x99999999, 158), EarlyHead(0x99999999, 158).size()},
        {CurrentHead(112, "", true), CurrentHead(112, "", true).size() - 8},
        // Four ints, four one-letter texts and the picture path.
        {CurrentHead(112, "/a.png", true), 16 + 4 * 2 + 1 + 6},
    };
    for (const auto& f : files) {
        const std::vector<BYTE>& full = f.bytes;
        CDesignFileHead whole;
        ASSERT_TRUE(Read(full, &whole));
        // Both ends are included: n = 0 is an empty file and n = full.size() the whole one.
        for (std::size_t n = 0; n <= full.size(); ++n) {
            CDesignFileHead head;
            const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            const bool read = Read(cut, &head);
            // Checked both ways: one byte short of the head must fail, and the exact length must
            // already succeed.
            EXPECT_EQ(read, n >= f.head) << n;
            if (!read) {
                // A read that fails part of the way must not hand back the fields it had already
                // taken.
                EXPECT_EQ(head.m_nKind, HEAD_NONE);
                EXPECT_TRUE(head.m_strPicturePath.empty());
            }
        }
        for (std::size_t i = 0; i < full.size(); ++i) {
            // On the low byte of a count of 2, 0x01 gives 3 and 0xFF gives 253; on its top byte
            // 0x80 gives 0x80000002, huge or negative.
            for (BYTE flip : {BYTE(0x80), BYTE(0xFF), BYTE(0x01)}) {
                std::vector<BYTE> bad = full;
                bad[i] ^= flip;
                CDesignFileHead head;
                (void)Read(bad, &head);  // any answer, no crash, no huge allocation
            }
        }
    }
}

// ReadOldStyleTexts has other gates than the preview: it takes version 100, below the 109 the
// preview needs, and refuses 0xB5686E99, which the preview reads.
TEST(DesignFileHeadTest, FinderReadsOldTextsAtAnyVersionAndOnlyTheOldestMagic) {
    CDesignFileHead head;
    const std::vector<BYTE> v100 = OlderHead(0xB5686E9D, 100);
    EXPECT_TRUE(ReadOldStyleTexts(v100.data(), v100.size(), &head));
    EXPECT_EQ(head.m_strCustomer, "C");
    const std::vector<BYTE> other = OlderHead(0xB5686E99, 150);
    EXPECT_FALSE(ReadOldStyleTexts(other.data(), other.size(), &head));
}

TEST(DesignFileHeadTest, FileStartReadsRegularFilesOnlyAndAtMostTheLimit) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vl-head-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The stream's block closes the file, so all 100000 bytes are written before the read
        // below asks for 4096 of them.
        std::ofstream big(dir / "big.gtz", std::ios::binary);
        big << std::string(100000, 'x');
    }
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::vector<BYTE> bytes;
    EXPECT_TRUE(ReadFileStart((dir / "big.gtz").string(), 4096, &bytes));
    EXPECT_EQ(bytes.size(), 4096u);
    // A FIFO with no writer would block an ordinary open: refused at once.
    EXPECT_FALSE(ReadFileStart((dir / "fifo").string(), 4096, &bytes));
    EXPECT_FALSE(ReadFileStart(dir.string(), 4096, &bytes));
    EXPECT_FALSE(ReadFileStart((dir / "missing").string(), 4096, &bytes));
    EXPECT_FALSE(ReadFileStart("", 4096, &bytes));
    std::filesystem::remove_all(dir);
}
