// Files written from the tests' own builders for the demos, the fixtures and
// the fuzz corpora. A writer checks nothing, so it is no test: a test program
// runs its writers instead of its tests when started with
//   --write-files DIR [--writers PATTERN]
// (PATTERN as gtest's filter: ':'-separated names with '*' and '?';
// scripts/write-test-files.sh runs them all into their folders). Without the
// option the program runs its tests as ever.
#pragma once

#include <string>

namespace vl_test {

using FileWriter = void (*)(const char* dir);
// Registers a writer by name ("Suite.Name"); true, for a static's initialiser.
bool RegisterFileWriter(const char* name, FileWriter write);

}  // namespace vl_test

#define VL_FILE_WRITER_NAME_(a, b) a##_##b##_FileWriter

// A writer with no fixture: VL_FILE_WRITER(Suite, Name) { ... dir ... }
#define VL_FILE_WRITER(Suite, Name)                                                        \
    static void VL_FILE_WRITER_NAME_(Suite, Name)(const char* dir);                        \
    [[maybe_unused]] static const bool VL_FILE_WRITER_NAME_(Suite, Name##_registered) =    \
        vl_test::RegisterFileWriter(#Suite "." #Name, &VL_FILE_WRITER_NAME_(Suite, Name)); \
    static void VL_FILE_WRITER_NAME_(Suite, Name)([[maybe_unused]] const char* dir)

// A writer on a test fixture, set up and torn down around it as for a test:
// VL_FILE_WRITER_F(Fixture, Name) { ... dir ... }
#define VL_FILE_WRITER_F(Fixture, Name)                                                             \
    class VL_FILE_WRITER_NAME_(Fixture, Name) : public Fixture {                                    \
    public:                                                                                         \
        void TestBody() override {}                                                                 \
        void Write(const char* dir);                                                                \
        static void Run(const char* dir) {                                                          \
            VL_FILE_WRITER_NAME_(Fixture, Name) writer;                                             \
            writer.SetUp();                                                                         \
            writer.Write(dir);                                                                      \
            writer.TearDown();                                                                      \
        }                                                                                           \
    };                                                                                              \
    [[maybe_unused]] static const bool VL_FILE_WRITER_NAME_(Fixture, Name##_registered) =           \
        vl_test::RegisterFileWriter(#Fixture "." #Name, &VL_FILE_WRITER_NAME_(Fixture, Name)::Run); \
    void VL_FILE_WRITER_NAME_(Fixture, Name)::Write([[maybe_unused]] const char* dir)
