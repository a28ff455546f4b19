// The reader's memory bound: a short file of many sizes and many empty
// records would build sizes x records of per-size data. Such files are made
// here from a real small file by repeating one record, and are refused
// quickly with their own message; a large real style still reads.
#include "DesignFileFixtures.h"
#include "model/ModelSettings.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StyleFile.h"
#include "model/piece/GBorder.h"
#include "platform/File.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace {

int IntAt(const std::vector<BYTE>& b, std::size_t at) {
    int v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void SetIntAt(std::vector<BYTE>& b, std::size_t at, int v) { std::memcpy(b.data() + at, &v, 4); }

// A style of `sizes` sizes holding `count` empty borders in one piece, or
// `count` design lines. Written with one and with two records, the two files
// differ in the count and in one record (and in the trailing block's offset
// in the last 8 bytes): the record is repeated and the count and offset set.
std::vector<BYTE> CraftedStyle(int sizes, int count, bool lines) {
    auto bytesWith = [&](int records) {
        CGStyle style;
        for (int s = 0; s < sizes; ++s) style.InsertSize(s, std::to_string(s), 0, 1, "", 0);
        if (lines) {
            CGDPPoint* a = AddStylePoint(&style, 0, 0, 0);
            CGDPPoint* b = AddStylePoint(&style, 1000, 0, 0);
            for (int i = 0; i < records; ++i) AddLine(&style, {a, b}, NODE_CORNER, 1);
        } else {
            auto* piece = new CGPattern(&style);
            for (int i = 0; i < records; ++i) piece->AddPrimitive(new CGBorder(piece));
            style.AddPattern(piece);
        }
        return WriteStyleBytes(style, 0);  // no reduced piece block: the piece is written once
    };
    const std::vector<BYTE> one = bytesWith(1), two = bytesWith(2);
    const std::size_t recordLength = two.size() - one.size();
    std::size_t countAt = 0;
    while (one[countAt] == two[countAt]) ++countAt;
    std::size_t suffix = 8;  // past the trailing block's offset
    while (one.size() - suffix > countAt + 4 && one[one.size() - suffix - 1] == two[two.size() - suffix - 1]) ++suffix;
    const std::size_t insertAt = one.size() - suffix;
    const std::vector<BYTE> record(two.begin() + insertAt, two.begin() + insertAt + recordLength);

    std::vector<BYTE> out(one.begin(), one.begin() + insertAt);
    SetIntAt(out, countAt, IntAt(one, countAt) + count - 1);
    out.reserve(one.size() + recordLength * static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i) out.insert(out.end(), record.begin(), record.end());
    out.insert(out.end(), one.begin() + insertAt, one.end());
    const std::size_t offsetAt = out.size() - 8;
    SetIntAt(out, offsetAt, IntAt(out, offsetAt) + static_cast<int>(recordLength) * (count - 1));
    return out;
}

// Peak resident memory in KB of a freshly started reader reading the file,
// as it reports it (its own memory image's high-water mark: the rusage of a
// child forked from this large test process would carry this one's).
long ReaderPeakKB(const std::string& in, const std::string& out) {
    const std::string command = std::string(GTZ_ROUNDTRIP) + " '" + in + "' '" + out + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "peak %ld KB", &peak);
    pclose(pipe);
    EXPECT_GT(peak, 0) << "the reader reported no peak";
    return peak;
}

// Bytes an object writes through its Store.
template <typename T>
ULONGLONG StoredLength(T& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Store(ar);
        ar.Close();
    }
    return file.GetLength();
}

}  // namespace

class ReadLimitTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};

TEST_F(ReadLimitTest, CraftedFilesAreRealRecordsRepeated) {
    // The generator itself: a small crafted file reads, with every record.
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines" : "borders");
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(CraftedStyle(4, 9, lines), &result);
        ASSERT_TRUE(style) << result.code;
        if (lines) EXPECT_EQ(style->GetCtrlPointCount(), 2 + 9);
        else EXPECT_EQ(style->GetFirstPattern()->GetPrimitiveCount(), 9);
    }
}

TEST_F(ReadLimitTest, SizesTimesRecordsBeyondTheLimitAreRefusedQuickly) {
    CTempDir dir;
    dir.WriteFile("minimal.gtz", std::string(4, '\0'));
    {
        const std::vector<BYTE> minimal = CraftedStyle(1, 1, false);
        CFile(dir.Path("minimal.gtz"), CFile::modeCreate | CFile::modeWrite)
            .Write(minimal.data(), static_cast<UINT>(minimal.size()));
    }
    const long baselineKB = ReaderPeakKB(dir.Path("minimal.gtz"), dir.Path("out.gtz"));
    struct Case {
        int sizes, count;
        bool lines;
    } cases[] = {{2000, 2000, false}, {2000, 2000, true}, {3000, 3000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizes) + " sizes x " + std::to_string(c.count) + (c.lines ? " lines" : " borders"));
        const std::vector<BYTE> bytes = CraftedStyle(c.sizes, c.count, c.lines);
        // Refused before the elements are read: a hang is the test's timeout,
        // the memory bound is asserted below on the reader's peak.
        CReadResult result;
        EXPECT_FALSE(ReadStyleBytes(bytes, &result));
        EXPECT_EQ(result.code, kReadDamaged);
        EXPECT_NE(result.Message().find("sizes times its elements"), std::string::npos) << result.Message();

        CFile file(dir.Path("crafted.gtz"), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        const long peakKB = ReaderPeakKB(dir.Path("crafted.gtz"), dir.Path("refused.gtz"));
        std::cout << "[ peak ] " << bytes.size() / 1024 << " KB file: " << (peakKB - baselineKB) / 1024
                  << " MB above a minimal file's read\n";
        EXPECT_LT(peakKB - baselineKB, 64 * 1024);
        EXPECT_FALSE(std::filesystem::exists(dir.Path("refused.gtz")));
    }
}

TEST_F(ReadLimitTest, LargeRealStyleStillReads) {
    // 200 sizes and 5,000 design elements: points, and lines between them.
    CGStyle style;
    for (int s = 0; s < 200; ++s) style.InsertSize(s, std::to_string(s), 0, 1, "", 0);
    CGDPPoint* previous = nullptr;
    for (int i = 0; i < 2500; ++i) {
        CGDPPoint* point = AddStylePoint(&style, 10 * i, 0, 5);
        if (previous) AddLine(&style, {previous, point}, NODE_CORNER, 1);
        previous = point;
    }
    AddLine(&style, {previous, previous}, NODE_CORNER, 1);
    ASSERT_EQ(style.GetCtrlPointCount(), 5000);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(style, 1), &result);
    ASSERT_TRUE(read) << result.code << " " << result.Message();
    EXPECT_EQ(read->GetCtrlPointCount(), 5000);
    EXPECT_EQ(read->GetSizeCount(), 200);
}

TEST_F(ReadLimitTest, CountsAreBoundedByEachKindsSmallestRecord) {
    // The reader bounds a count by the bytes left over the smallest record
    // of its kind: no record of any kind may be shorter, or a real file
    // would be refused; the bound is the smallest kind's, so it is honest.
    for (int sizes : {1, 2, 5, 40}) {
        SCOPED_TRACE(std::to_string(sizes) + " sizes");
        CGStyle style;
        for (int s = 0; s < sizes; ++s) style.InsertSize(s, std::to_string(s), 0, 1, "", 0);
        CGDPPoint point(&style, 0xFFFFFF, 1);
        CGDPLine line(&style, 0xFFFFFF, 1);
        CGDPRefLine refLine(&style, 0xFFFFFF, 1);
        const ULONGLONG lengths[] = {StoredLength(point), StoredLength(line), StoredLength(refLine)};
        for (ULONGLONG length : lengths) EXPECT_GE(length, MinElementBytes(sizes));
        EXPECT_EQ(*std::min_element(std::begin(lengths), std::end(lengths)), MinElementBytes(sizes));
    }

    CGStyle style;
    style.InsertSize(0, "M", 0, 1, "", 0);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    const CPrimitiveFactory& factory = CPrimitiveFactory::Instance();
    ULONGLONG smallest = ~0ULL;
    for (const auto& [kind, subKind] : factory.Rows()) {
        SCOPED_TRACE("kind " + std::to_string(kind) + "/" + std::to_string(subKind));
        std::unique_ptr<CGPPrimitive> primitive(factory.Create(CPrimitiveHeader{kind, subKind, 0}, piece));
        ASSERT_TRUE(primitive);
        const ULONGLONG length = StoredLength(*primitive);
        EXPECT_GE(length, kMinPrimitiveBytes);
        smallest = std::min(smallest, length);
    }
    EXPECT_GE(smallest, kMinPrimitiveBytes);
}

TEST_F(ReadLimitTest, ReadMemoryGrowsLinearlyWithTheFile) {
    // Below the overall limit a short file is still held to kReadCellsPerByte:
    // 1,200 sizes of 1,600 empty borders pass it below 2,000,000 cells.
    CReadResult result;
    const std::vector<BYTE> dense = CraftedStyle(1200, 1600, false);
    ASSERT_LT(1200ULL * 1600, kMaxReadCells);
    ASSERT_GT(1200ULL * 1600, kReadCellsPerByte * dense.size());
    EXPECT_FALSE(ReadStyleBytes(dense, &result));
    EXPECT_EQ(result.code, kReadDamaged);
    EXPECT_NE(result.Message().find("for each byte of the file"), std::string::npos) << result.Message();

    // The densest files that read, of empty borders (the largest caches of
    // each size, charged kReadCellsPerCurve cells) and of drafting lines:
    // their memory above a minimal file's read, per byte of the file, stays
    // within the factor docs/architecture.md states, about 2 KB (a cell is
    // about 390 bytes in a release build and up to 600 in this sanitizer
    // build). At one cell a border the borders took 3 KB a byte (release).
    CTempDir dir;
    auto save = [&](const char* name, const std::vector<BYTE>& bytes) {
        CFile file(dir.Path(name), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        return dir.Path(name);
    };
    const long baselineKB = ReaderPeakKB(save("minimal.gtz", CraftedStyle(1, 1, false)), dir.Path("out.gtz"));
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines" : "borders");
        const ULONGLONG cellsEach = lines ? 1 : kReadCellsPerCurve;
        int count = 50;
        std::vector<BYTE> densest = CraftedStyle(1000, count, lines);
        while (true) {
            std::vector<BYTE> next = CraftedStyle(1000, count + 25, lines);
            // The lines' file holds their two end points besides.
            const ULONGLONG cells = 1000ULL * (cellsEach * static_cast<ULONGLONG>(count + 25) + (lines ? 2 : 0));
            if (cells > kReadCellsPerByte * next.size()) break;
            densest = std::move(next);
            count += 25;
        }
        ASSERT_TRUE(ReadStyleBytes(densest, &result)) << result.Message();
        // One record more is refused.
        CReadResult refused;
        EXPECT_FALSE(ReadStyleBytes(CraftedStyle(1000, count + 25, lines), &refused));
        const long peakKB = ReaderPeakKB(save("dense.gtz", densest), dir.Path("dense-out.gtz"));
        const double perByte = 1024.0 * static_cast<double>(peakKB - baselineKB) / static_cast<double>(densest.size());
        std::cout << "[ peak ] " << densest.size() / 1024 << " KB file of 1000 sizes x " << count
                  << (lines ? " lines: " : " borders: ") << (peakKB - baselineKB) / 1024
                  << " MB above a minimal file's read, " << perByte << " bytes per byte of the file\n";
        EXPECT_LT(perByte, static_cast<double>(kReadCellsPerByte) * 600.0 / kReadCellsPerCurve);
    }
}
