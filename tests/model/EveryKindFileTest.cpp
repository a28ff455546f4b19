// The every-kind file: built by hand from the format's field tables, it
// reads and writes back byte for byte, trailing block included, and the copy
// kept for the round-trip program and the fuzzer is the one built here.
#include "EveryKindFile.h"
#include "model/file/StyleFile.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"
#include "common/FileWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::string DataPath() {
    const char* root = std::getenv("VL_TEST_DATA");
    return std::string(root ? root : "tests/fixtures") + "/gtz/every-kind.gtz";
}

TEST(EveryKindFile, ReadsAndWritesBackByteIdentical) {
    ResetModelSettings();
    CRecordingReporter reporter;
    const std::vector<BYTE> bytes = every_kind::EveryKindFileBytes();
    std::vector<BYTE> out;
    std::string summary;
    ASSERT_EQ(RoundTripStyleBytes(bytes, &out, &summary), 1);
    EXPECT_EQ(summary, "version 112, 2 sizes, 6 design elements, 8 pieces");
    EXPECT_TRUE(SameBytes(out, bytes));
    EXPECT_EQ(reporter.Count(), 0u);
}

// The stored copy, written again after a change here by
// build/test/bin/design_file_tests --write-files tests/fixtures/gtz
// --writers EveryKindFile.WriteStoredCopy (scripts/write-test-files.sh).
VL_FILE_WRITER(EveryKindFile, WriteStoredCopy) {
    const std::vector<BYTE> bytes = every_kind::EveryKindFileBytes();
    CFile file(std::string(dir) + "/every-kind.gtz", CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

TEST(EveryKindFile, StoredCopyIsCurrent) {
    const std::vector<BYTE> bytes = every_kind::EveryKindFileBytes();
    CFile file(DataPath(), CFile::modeRead);
    std::vector<BYTE> stored(static_cast<std::size_t>(file.GetLength()));
    file.Read(stored.data(), static_cast<UINT>(stored.size()));
    EXPECT_TRUE(SameBytes(stored, bytes));
}

}  // namespace
