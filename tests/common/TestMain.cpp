// The test programs' main: their tests, or with --write-files their file
// writers (FileWriters.h).
#include "common/FileWriters.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Keeps file writers by name and lets one program either run its tests or write files. Writers are
// registered into a map made on first use, so registration works even during static
// initialisation, before main. Main reads its own options, then lists the names, runs the matching
// writers or hands over to GoogleTest.
std::map<std::string, vl_test::FileWriter>& Writers() {
    static std::map<std::string, vl_test::FileWriter> writers;
    return writers;
}

// Whether a name matches one of the pattern's ':'-separated globs.
bool Glob(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    // The star first matches nothing, then takes one more character and tries again: "a*c" on
    // "abc" fails with c against b, lets the star take b, and matches.
    if (*pattern == '*') return Glob(pattern + 1, name) || (*name && Glob(pattern, name + 1));
    return *name && (*pattern == '?' || *pattern == *name) && Glob(pattern + 1, name + 1);
}

bool Matches(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    for (;;) {
        const size_t end = patterns.find(':', start);
        // For "A*:B" the first pass tests "A*" and the second "B"; with no colon left, end is npos
        // and substr stops at the string's end.
        if (Glob(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

int RunWriters(const std::string& dir, const std::string& patterns) {
    int ran = 0, failed = 0;
    for (const auto& [name, write] : Writers()) {
        if (!Matches(patterns, name)) continue;
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            // Failed expectations in the writer land in results, as no test is running; the
            // block's end restores the usual reporter before they are read.
            write(dir.c_str());
        }
        ++ran;
        bool ok = true;
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& r = results.GetTestPartResult(i);
            if (!r.failed()) continue;
            ok = false;
            std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
        }
        failed += ok ? 0 : 1;
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", name.c_str());
    }
    if (ran == 0) std::fprintf(stderr, "no file writer matches \"%s\"\n", patterns.c_str());
    // Matching no writer also gives exit code 1, so a mistyped pattern does not pass as success.
    return ran == 0 || failed ? 1 : 0;
}

}  // namespace

bool vl_test::RegisterFileWriter(const char* name, FileWriter write) {
    // A second registration under the same name replaces the first.
    Writers()[name] = write;
    return true;
}

int main(int argc, char** argv) {
    std::string dir, patterns = "*";
    bool writing = false, listing = false;
    for (int i = 1; i < argc; ++i) {
        // Without a directory after it the option is ignored, and the tests run.
        if (std::strcmp(argv[i], "--write-files") == 0 && i + 1 < argc) {
            writing = true;
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--writers") == 0 && i + 1 < argc) {
            patterns = argv[++i];
        } else if (std::strcmp(argv[i], "--list-writers") == 0) {
            listing = true;
        }
    }
    // Listing wins over writing when both are asked for.
    if (listing) {
        for (const auto& entry : Writers()) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (writing) return RunWriters(dir, patterns);
    return RUN_ALL_TESTS();
}
