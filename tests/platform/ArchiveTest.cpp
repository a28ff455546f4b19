// The archive's stored forms byte for byte, hostile input (short reads and
// oversized lengths), and the files under it.
#include "platform/Archive.h"
#include "platform/Text.h"
#include "AllocationProbe.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>


namespace {

using Bytes = std::vector<BYTE>;

// Takes ints so that a literal such as 0xFF needs no cast in a braced list; each value is cut to
// its low byte.
Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<BYTE>(v));
    return out;
}

// Runs a writer on a storing archive over memory and returns the bytes. Close has to come before
// GetData, because the archive buffers and the last bytes would otherwise not have reached the
// file.
template <class F>
Bytes Store(F write) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.GetData();
}

// The caller must keep n within the size of the vector; nothing checks it here.
Bytes Prefix(const Bytes& all, std::size_t n) { return Bytes(all.begin(), all.begin() + static_cast<long>(n)); }

}  // namespace

TEST(ArchiveTest, ValuesAreLittleEndianWithoutPadding) {
    // The sizes 1 + 2 + 4 + 4 + 4 + 8 + 8 give 31 bytes, so an alignment gap would show as a
    // longer vector. As an example, 1.5f is 0x3FC00000 and is stored as 00 00 C0 3F.
    Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDE) << -2 << 1.5f << 1.0 << CPoint(1, -1);
    });
    EXPECT_EQ(bytes, B({0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF,
                        0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                        1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    BYTE b; WORD w; DWORD d; int i; float f; double x; CPoint p;
    ar >> b >> w >> d >> i >> f >> x >> p;
    EXPECT_EQ(b, 0x12); EXPECT_EQ(w, 0x3456); EXPECT_EQ(d, 0x789ABCDEu); EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.5f); EXPECT_EQ(x, 1.0); EXPECT_EQ(p, CPoint(1, -1));
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

// The bulk point writers (a list, an array) give the bytes of one << per
// coordinate, wherever the buffer fills (the smallest buffer fills after two
// points, odd offsets after a leading byte), and refuse a loading archive.
TEST(ArchiveTest, PointCoordinatesInBulkEqualOneValueAtATime) {
    CPointList points;
    std::vector<CPoint> array;
    // The factors put different values into the bytes of a coordinate and give negative numbers
    // too, so swapped bytes or exchanged x and y change the result.
    for (int i = 0; i < 9; ++i) points.AddTail(CPoint(i * 0x01020304 - 7, -i * 65537));
    for (const CPoint& p : points) array.push_back(p);
    enum { kOneAtATime, kList, kArray };
    for (const bool lead : {false, true}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
            SCOPED_TRACE(std::to_string(lead) + " " + std::to_string(count));
            auto store = [&](int form) {
                CMemFile file;
                // Sixteen bytes hold exactly two points of 8 bytes. With the leading byte the
                // first point takes bytes 1 to 8 and the second needs 9 to 16, one more than the
                // buffer has.
                CArchive ar(&file, CArchive::store, 16);
                if (lead) ar << BYTE(0xAB);
                if (form == kArray) {
                    ar.WritePoints(array.data(), count);
                } else if (form == kList) {
                    CPointList some;
                    for (std::size_t i = 0; i < count; ++i) some.AddTail(array[i]);
                    ar.WritePointCoords(some);
                } else {
                    for (std::size_t i = 0; i < count; ++i)
                        ar << static_cast<int>(array[i].x) << static_cast<int>(array[i].y);
                }
                ar.Close();
                return file.GetData();
            };
            // The form with one << per coordinate is the reference; both bulk forms are held
            // against it rather than against each other.
            EXPECT_EQ(store(kList), store(kOneAtATime));
            EXPECT_EQ(store(kArray), store(kOneAtATime));
            EXPECT_EQ(store(kArray).size(), 8u * count + (lead ? 1 : 0));
        }
    }
    CMemFile file(B({1, 2, 3}));
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(ar.WritePointCoords(points), CArchiveException);
    EXPECT_THROW(ar.WritePoints(array.data(), array.size()), CArchiveException);
}

// Fixed fields written as one block, and raw bytes written inline while they
// fit: through buffers of several sizes, at every offset from a flush (1 to
// 8 bytes written before), the same bytes as every value written with <<,
// whether the block fits the room left, ends exactly at it or crosses it.
TEST(ArchiveTest, FieldBlocksAndRawBytesEqualOneValueAtATime) {
    std::vector<std::int32_t> fields;
    for (int i = 0; i < 11; ++i) fields.push_back(i * -0x01030507 + 3);
    const Bytes raw = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
    // The small sizes make blocks meet the buffer's end, while 4096 never fills: the longest run
    // is 8 + 3 x (44 + 19) = 197 bytes. As an exact fit, 4 leading bytes and 3 fields end at byte
    // 16.
    for (const UINT buffer : {16u, 17u, 20u, 4096u}) {
        for (std::size_t lead = 1; lead <= 8; ++lead) {
            for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4},
                                            std::size_t{8}, std::size_t{11}}) {
                SCOPED_TRACE(std::to_string(buffer) + " " + std::to_string(lead) + " " + std::to_string(count));
                auto store = [&](bool blocks) {
                    CMemFile file;
                    CArchive ar(&file, CArchive::store, buffer);
                    for (std::size_t i = 0; i < lead; ++i) ar << static_cast<BYTE>(0xA0 + i);
                    // Each round adds 5 x count + lead bytes, so for many combinations the later
                    // rounds start their blocks at other buffer offsets than the first.
                    for (int round = 0; round < 3; ++round) {
                        if (blocks) {
                            ar.WriteInt32s(fields.data(), count);
                            // The length is at most 11 + 8 = 19, which stays within the 21 bytes
                            // of raw. Raising the largest count or lead means lengthening raw.
                            ar.Write(raw.data(), static_cast<UINT>(count + lead));
                        } else {
                            for (std::size_t i = 0; i < count; ++i) ar << static_cast<int>(fields[i]);
                            for (std::size_t i = 0; i < count + lead; ++i) ar << raw[i];
                        }
                    }
                    ar.Close();
                    return file.GetData();
                };
                const Bytes blocks = store(true);
                EXPECT_EQ(blocks, store(false));
                // Checks the total apart from the comparison, since both forms could lose the same
                // bytes. With lead 1 and count 3 it is 1 + 3 x (12 + 3 + 1) = 49.
                EXPECT_EQ(blocks.size(), lead + 3 * (4 * count + count + lead));
            }
        }
    }
    CMemFile file(B({1, 2, 3}));
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(ar.WriteInt32s(fields.data(), 2), CArchiveException);
    EXPECT_THROW(ar.Write(raw.data(), 2), CArchiveException);
    CMemFile out;
    CArchive detached(&out, CArchive::store);
    // After Abort the archive must refuse even two bytes that would fit its buffer, so the inline
    // path for short writes cannot look at the free room alone.
    detached.Abort();
    EXPECT_THROW(detached.Write(raw.data(), 2), CArchiveException);
}

TEST(ArchiveTest, StringPrefixAtEachLengthBoundary) {
    struct Case { const char* name; std::string text; std::size_t encoded; Bytes prefix; };
    std::string chinese127, chinese128;
    // Each of these characters takes two bytes in GB18030, so 127 of them give 254, the last
    // length with a one-byte prefix. One more gives 256, stored as FF 00 01.
    for (int i = 0; i < 127; ++i) chinese127 += "中";
    chinese128 = chinese127 + "中";
    // A length up to 254 is one byte; FF announces a WORD, and FF FF FF a DWORD. 0xFFFE already
    // takes the DWORD form, because FF FE FF is the mark of the wide form read in WideFormIsRead.
    const Case cases[] = {
        {"empty", "", 0, B({0x00})},
        {"254", std::string(254, 'a'), 254, B({0xFE})},
        {"255", std::string(255, 'a'), 255, B({0xFF, 0xFF, 0x00})},
        {"0xFFFD", std::string(0xFFFD, 'a'), 0xFFFD, B({0xFF, 0xFD, 0xFF})},
        {"0xFFFE", std::string(0xFFFE, 'a'), 0xFFFE, B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        // The length counts GB18030 bytes, not UTF-8 bytes (381 and 384 here).
        {"254 bytes of Chinese", chinese127, 254, B({0xFE})},
        {"256 bytes of Chinese", chinese128, 256, B({0xFF, 0x00, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Store([&](CArchive& ar) { ar << c.text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.encoded);
        EXPECT_EQ(Prefix(bytes, c.prefix.size()), c.prefix);
        EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(c.prefix.size()), bytes.end()),
                  Utf8ToGbk(c.text));
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        std::string back;
        ar >> back;
        // Comparing inside EXPECT_TRUE keeps a failure from printing both strings, which run to
        // 65534 characters here.
        EXPECT_TRUE(back == c.text);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    }
}

TEST(ArchiveTest, ChineseTextRoundTripsAsGbkOnDisk) {
    // The four UTF-8 bytes in the third text are a character outside GBK's two-byte range, which
    // GB18030 covers with four bytes. The empty text stores just its zero prefix and must not
    // shift the text after it.
    const std::string texts[] = {"基码", "纸样的各号型的份数不一样 !", "mixed 中文 text \xF0\x9F\x98\x80", ""};
    Bytes bytes = Store([&](CArchive& ar) {
        for (const std::string& t : texts) ar << t;
        ar << "自定义工具栏1";
    });
    // The two characters take two bytes each, so the prefix is 4 and not the 6 of their UTF-8
    // length.
    EXPECT_EQ(Prefix(bytes, 5), B({4, 0xBB, 0xF9, 0xC2, 0xEB}));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    for (const std::string& t : texts) EXPECT_EQ(ar.ReadCString(), t);
    EXPECT_EQ(ar.ReadCString(), "自定义工具栏1");
}

TEST(ArchiveTest, WideFormIsRead) {
    struct Case { const char* name; Bytes bytes; std::string text; };
    // The mark FF FE FF is followed by a length that grows like the narrow one: FF, then the WORD
    // 2C 01, which is 300. It counts UTF-16 units, so 600 bytes follow.
    Bytes long300 = B({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});
    for (int i = 0; i < 300; ++i) { long300.push_back(0x2D); long300.push_back(0x4E); }
    std::string chinese300;
    for (int i = 0; i < 300; ++i) chinese300 += "中";
    // The pair D83D DE00 counts as two units but becomes one character of four UTF-8 bytes. A lone
    // D83D cannot be converted and comes back as U+FFFD instead of failing the read.
    const Case cases[] = {
        {"short", B({0xFF, 0xFE, 0xFF, 0x03, 'A', 0, 0x2D, 0x4E, 0x87, 0x65}), "A中文"},
        {"empty", B({0xFF, 0xFE, 0xFF, 0x00}), ""},
        {"WORD length", long300, chinese300},
        {"DWORD length", B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 'x', 0}), "x"},
        {"surrogate pair", B({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
        {"unpaired surrogate", B({0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8}), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        // A marker byte behind the string shows that the reader consumed exactly the string;
        // taking too few or too many bytes would make the read of after return something else or
        // throw.
        bytes.push_back(0x7E);
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCString(), c.text);
        BYTE after;
        ar >> after;
        EXPECT_EQ(after, 0x7E);
    }
}

TEST(ArchiveTest, ShortReadsAndOversizedLengthsThrowWithoutAllocating) {
    struct Case { const char* name; Bytes bytes; int cause; bool readInt = false; };
    // The lengths are wrong by little and by much. The wide length 2 needs 4 bytes and finds 3, so
    // a check that forgot to double would let it through; 0x7FFFFFFF wide units ask for 0xFFFFFFFE
    // bytes.
    const Case cases[] = {
        {"int from nothing", B({}), CArchiveException::endOfFile, true},
        {"int from three bytes", B({1, 2, 3}), CArchiveException::endOfFile, true},
        {"string shorter than its length", B({5, 'a', 'b'}), CArchiveException::endOfFile},
        {"WORD length beyond the end", B({0xFF, 0xFD, 0xFF, 'a'}), CArchiveException::endOfFile},
        {"DWORD length near 4 GB", B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'}), CArchiveException::endOfFile},
        {"wide length counts two bytes a unit", B({0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 'B'}), CArchiveException::endOfFile},
        {"wide DWORD length near 4 GB", B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), CArchiveException::endOfFile},
        {"prefix cut after 0xFF", B({0xFF, 0xFF}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file(c.bytes);
        CArchive ar(&file, CArchive::load);
        // The probe starts after the file and archive exist, so their own buffers do not count
        // towards the largest request.
        CAllocationProbe probe;
        // Stays -1 if the read wrongly succeeds, which then fails the comparison with the expected
        // cause.
        int cause = -1;
        try {
            if (c.readInt) {
                int v;
                ar >> v;
            } else {
                ar.ReadCString();
            }
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause);
        // The bound leaves room for small requests such as the exception's, yet lies far below the
        // lengths near 4 GB claimed above.
        EXPECT_LT(probe.Largest(), 4096u);
    }
}

TEST(ArchiveTest, CountFormAtItsBoundaries) {
    struct Case { DWORD count; Bytes bytes; };
    // Counts up to 0xFFFE fit the WORD; from 0xFFFF on, FF FF is followed by a DWORD. Unlike a
    // string length, 0xFFFE keeps the short form.
    const Case cases[] = {
        {0, B({0x00, 0x00})},
        {0xFFFE, B({0xFE, 0xFF})},
        {0xFFFF, B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x12345, B({0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, c.bytes);
        bytes.resize(bytes.size() + c.count);  // room for c.count one-byte records
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST(ArchiveTest, PointListIsCountThenPoints) {
    CPointList list{{1, -1}, {0x10000, 2}};
    Bytes bytes = Store([&](CArchive& ar) { ar << list; });
    EXPECT_EQ(bytes, B({2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0, 2, 0, 0, 0}));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // The list starts with a point in it, so equality with the original also proves that loading
    // replaces the contents and does not append.
    CPointList back{{9, 9}};
    ar >> back;
    EXPECT_EQ(back, list);

    // 70000 points as the DWORD form, through a buffer boundary.
    CPointList many;
    for (int i = 0; i < 70000; ++i) many.AddTail(CPoint(i, -i));
    bytes = Store([&](CArchive& ar) { ar << many; });
    // 70000 is above 0xFFFE, so the count takes 6 bytes and the whole 560006.
    ASSERT_EQ(bytes.size(), 6u + 8u * 70000u);
    CMemFile manyFile(bytes);
    CArchive manyAr(&manyFile, CArchive::load);
    manyAr >> back;
    EXPECT_EQ(back, many);
}

TEST(ArchiveTest, PointCountBeyondTheBytesLeftLeavesTheListAlone) {
    // Claims 0x7FFFFFFF points but holds one.
    Bytes bytes = B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0});
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CPointList list{{5, 5}};
    {
        CAllocationProbe probe;
        // The claim would need about 16 GB. Multiplying the count by 8 exceeds 32 bits, and the
        // request must be refused before any storage for the points is reserved.
        EXPECT_THROW(ar >> list, CArchiveException);
        EXPECT_LT(probe.Largest(), 4096u);
    }
    EXPECT_EQ(list, (CPointList{{5, 5}}));

    // Two points claimed, one present: the short read throws, list unchanged.
    CMemFile shortFile(B({2, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    CArchive shortAr(&shortFile, CArchive::load);
    // Two points need 16 bytes and 12 are left, enough for one and a half. A loader that filled
    // the caller's list while reading would leave a first point behind.
    EXPECT_THROW(shortAr >> list, CArchiveException);
    EXPECT_EQ(list, (CPointList{{5, 5}}));
}

TEST(ArchiveTest, CheckCountBoundsRecordCounts) {
    CMemFile file(Bytes(100));
    CArchive ar(&file, CArchive::load);
    // Ten records of 10 bytes use up the 100 exactly, which is allowed; eleven need 110 and are
    // refused below. A count of zero passes whatever the record size.
    EXPECT_NO_THROW(ar.CheckCount(10, 10));
    EXPECT_NO_THROW(ar.CheckCount(0, 1000));
    try {
        ar.CheckCount(11, 10);
        ADD_FAILURE() << "count beyond the bytes left accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    try {
        // A negative count has its own cause, so a nonsensical value can be told from a file that
        // is merely too short.
        ar.CheckCount(-1, 4);
        ADD_FAILURE() << "negative count accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badLength);
    }
}

TEST(ArchiveTest, FontRecordAndLongFaceName) {
    LOGFONT font;
    font.lfHeight = -350;
    font.lfEscapement = 900;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = 134;
    font.SetFaceName("宋体");
    Bytes bytes = Store([&](CArchive& ar) { ar << font; });
    // Five ints, eight one-byte fields, the length prefix and four GBK bytes for the name make 33.
    ASSERT_EQ(bytes.size(), 5u * 4 + 8 + 1 + 4);
    // The character set is the fourth one-byte field after the 20 bytes of ints, hence index 20 +
    // 3.
    EXPECT_EQ(bytes[23], 134);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    LOGFONT back;
    ar >> back;
    EXPECT_EQ(back.lfHeight, -350);
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.FaceName(), "宋体");

    std::string longName(40, 'x');
    // Builds the record by hand, the two DWORDs standing in for the eight one-byte fields, so the
    // stored name can be longer than a LOGFONT holds. Reading cuts it to 31 characters.
    bytes = Store([&](CArchive& ar) { ar << 0 << 0 << 0 << 0 << 0 << DWORD(0) << DWORD(0) << longName; });
    CMemFile longFile(bytes);
    CArchive longAr(&longFile, CArchive::load);
    longAr >> back;
    EXPECT_EQ(back.FaceName(), std::string(31, 'x'));
}

TEST(ArchiveTest, WrongDirectionThrows) {
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    int v;
    try {
        storing >> v;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        // The cause describes the archive and not the attempted operation: a storing archive is
        // write-only, and a loading one is read-only.
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    // Four bytes are present, so the exception below cannot come from an empty file.
    CMemFile input(Bytes(4));
    CArchive loading(&input, CArchive::load);
    try {
        loading << 1;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveFileTest, FlushThenSeekToEndGivesTheWrittenLength) {
    // The design file takes its trailing-block offset this way.
    CTempDir dir;
    std::string path = dir.Path("style.dat");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << 0x4C56u << std::string("x");
        // The 4 bytes of the number and the 2 of the string may still sit in the archive's buffer.
        // Without the flush, SeekToEnd would not count them and the stored offset would be too
        // small.
        ar.Flush();
        ULONGLONG end = ar.GetFile()->SeekToEnd();
        EXPECT_EQ(end, 6u);
        EXPECT_EQ(ar.GetFile()->GetPosition(), 6u);
        // The file now stands at its end, so the offset itself follows at bytes 6 to 9 and brings
        // the length to 10.
        ar << static_cast<int>(end);
        ar.Close();
        file.Close();
    }
    CFile file(path, CFile::modeRead);
    EXPECT_EQ(file.GetLength(), 10u);
    CArchive ar(&file, CArchive::load);
    DWORD magic;
    ar >> magic;
    // Counts from the archive's position, 10 - 4, even if the archive has already read further
    // ahead in the file.
    EXPECT_EQ(ar.GetBytesLeft(), 6u);
    // Flush on a loading archive puts the file at the archive's position.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 4u);
    // Moving the file directly works only because the flush dropped the bytes read ahead;
    // otherwise the next >> would go on from byte 4 and take the string's bytes for the offset.
    file.Seek(6, CFile::begin);
    int offset;
    ar >> offset;
    EXPECT_EQ(offset, 6);
}

TEST(ArchiveFileTest, FileErrorsCarryTheirCause) {
    CTempDir dir;
    CFile file;
    CFileException error(CFileException::none, "");
    EXPECT_FALSE(file.Open(dir.Path("missing.dat"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A missing parent folder is reported as fileNotFound, the same as a missing file; badPath is
    // what opening a folder as a file gives.
    EXPECT_FALSE(file.Open(dir.Path("no/such/folder.dat"), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open(dir.Root().string(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    try {
        // The constructor has no way to return false, so it throws where Open reports through its
        // argument. The message has to name the file.
        CFile missing(dir.Path("missing.dat"), CFile::modeRead);
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
    }
    EXPECT_THROW(CMemFile().Seek(-1, CFile::begin), CFileException);
}

TEST(ArchiveFileTest, AtomicSaveReplacesOnlyOnCommit) {
    CTempDir dir;
    dir.WriteFile("config.dat", "old");
    {
        CAtomicSaveFile save(dir.Path("config.dat"));
        save.Write("half", 4);
        // No Commit: a failed save leaves the old file.
    }
    EXPECT_EQ(dir.ReadFile("config.dat"), "old");
    {
        CAtomicSaveFile save(dir.Path("config.dat"));
        CArchive ar(&save, CArchive::store);
        ar << std::string("new");
        ar.Close();
        // Close has pushed the archive's buffer into the save file, but the target changes only at
        // Commit. Committing before Close would leave out whatever the archive still held.
        EXPECT_EQ(dir.ReadFile("config.dat"), "old");
        save.Commit();
    }
    EXPECT_EQ(dir.ReadFile("config.dat"), std::string("\x03new", 4));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Root())) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1);  // no temporary file left behind
    // A folder that does not exist is reported on construction, before anything is written.
    EXPECT_THROW(CAtomicSaveFile(dir.Path("missing/config.dat")), CFileException);
}

TEST(ArchiveFileTest, MemFileReportsBytesLeftAndGrowsOnWrite) {
    CMemFile file;
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // Bytes left are counted from the position, which stands at the end after a write.
    EXPECT_EQ(file.GetBytesLeft(), 0u);
    file.SeekToBegin();
    char buf[4];
    EXPECT_EQ(file.Read(buf, 4), 4u);
    EXPECT_EQ(file.GetBytesLeft(), 2u);
    // A read past the end returns the 2 bytes there are, without throwing; turning a short read
    // into an exception is the archive's part.
    EXPECT_EQ(file.Read(buf, 4), 2u);
    // Seeking beyond the 6 bytes is allowed. The write at 8 then fills the gap at 6 and 7 with
    // zeros.
    file.Seek(8, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.Detach(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 'z'}));
    // Detach hands over the bytes and leaves the file empty.
    EXPECT_EQ(file.GetLength(), 0u);
}

// std::stable_sort takes a temporary buffer through the nothrow operator new.
TEST(AllocationProbeTest, NothrowFormsPairWithTheReplacedDelete) {
    std::vector<int> v(1000);
    // 7919 shares no factor with 1000, so this yields each value from 0 to 999 once, out of order.
    // The largest product, 999 x 7919, stays well within an int.
    for (int i = 0; i < 1000; ++i) v[i] = (i * 7919) % 1000;
    std::stable_sort(v.begin(), v.end());
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}
