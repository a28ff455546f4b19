// How the bridge finds, loads and unloads its engine: only beside itself, once per
// call, unloaded again on every path; the results when the engine or an entry
// point is missing; and the library's exported names.
#include "BridgeCopy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

using CEvents = std::vector<std::string>;

std::set<std::string> ExportedNames(const std::string& library) {
    std::set<std::string> names;
    const std::string command = std::string(VL_NM_PROGRAM) + " -D --defined-only " + library;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], kind[8], name[256];
        if (std::sscanf(line, "%63s %7s %255s", address, kind, name) == 3) names.insert(name);
    }
    pclose(pipe);
    return names;
}

extern "C" std::int32_t VamOutlinesSeenFromC();

// Restores the current folder when it goes.
class CCurrentFolder {
public:
    CCurrentFolder() : m_saved(std::filesystem::current_path()) {}
    ~CCurrentFolder() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

TEST(BridgeLoadingTest, OnlyTheEntryPointsAreExported) {
    EXPECT_EQ(ExportedNames(VL_BRIDGE_FILE),
              (std::set<std::string>{"TessellonAM", "TessellonOpt", "GetTNOptEnvironment",
                                     "DeleteTNOptEnvironment"}));
    EXPECT_EQ(ExportedNames(VL_STANDIN_ENGINE_FILE),
              (std::set<std::string>{"Tessellon", "TessellonMOS", "GetTNEnvironment",
                                     "DeleteTNEnvironment"}));
}

TEST(BridgeLoadingTest, ThePublicHeaderServesCCallers) {
    EXPECT_EQ(VamOutlinesSeenFromC(), 1);
}

TEST(BridgeLoadingTest, WithoutAnEngineEveryExportAnswersNotAvailable) {
    CBridgeCopy bridge("");
    ASSERT_TRUE(bridge.Load());
    CAMSample sample = CAMSample::Make(2, {3, 3});
    EXPECT_EQ(sample.CallAM(bridge), 0);
    EXPECT_EQ(sample.CallOpt(bridge), 0);
    sample.m_arrays.m_pieceCount = 0;
    EXPECT_EQ(sample.CallAM(bridge), 0);  // the engine is looked for before the pieces
    sample.m_mode = 2;
    EXPECT_EQ(sample.CallOpt(bridge), -1);  // the mode is tested before anything else
    EXPECT_EQ(bridge.m_pfnGetTNOptEnvironment(sample.m_arrays.m_pPieces, 2), 0);
    EXPECT_EQ(bridge.m_pfnDeleteTNOptEnvironment(1), 0);
}

TEST(BridgeLoadingTest, AMissingEntryPointAnswersNotAvailableAndUnloads) {
    CAMSample sample = CAMSample::Make(2, {3, 3});
    {
        CBridgeCopy bridge(VL_ONLY_GET_ENGINE_FILE);
        ASSERT_TRUE(bridge.Load());
        EXPECT_EQ(sample.CallAM(bridge), 0);
        EXPECT_EQ(sample.CallOpt(bridge), 0);
        EXPECT_EQ(bridge.m_pfnDeleteTNOptEnvironment(1), 0);
        EXPECT_EQ(bridge.m_pfnGetTNOptEnvironment(sample.m_arrays.m_pPieces, 2), 77);
        EXPECT_EQ(bridge.Events(), (CEvents{"load", "unload", "load", "unload", "load", "unload",
                                            "load", "unload"}));
    }
    {
        CBridgeCopy bridge(VL_ONLY_DELETE_ENGINE_FILE);
        ASSERT_TRUE(bridge.Load());
        EXPECT_EQ(bridge.m_pfnGetTNOptEnvironment(sample.m_arrays.m_pPieces, 2), 0);
        EXPECT_NE(bridge.m_pfnDeleteTNOptEnvironment(1), 0);
        EXPECT_EQ(bridge.Events(), (CEvents{"load", "unload", "load", "unload"}));
    }
}

TEST(BridgeLoadingTest, EveryCallLoadsTheEngineOnceAndUnloadsIt) {
    CBridgeCopy bridge(VL_RECORDING_ENGINE_FILE);
    ASSERT_TRUE(bridge.Load());
    CAMSample sample = CAMSample::Make(2, {3, 3});
    sample.m_mode = 2;
    EXPECT_EQ(sample.CallOpt(bridge), -1);
    EXPECT_EQ(bridge.Events(), CEvents{});  // a bad mode never touches the engine

    sample.m_mode = 4;
    sample.m_arrays.m_pieceCount = 0;
    EXPECT_EQ(sample.CallAM(bridge), -111);
    EXPECT_EQ(sample.CallOpt(bridge), -111);
    EXPECT_EQ(bridge.Events(), (CEvents{"load", "unload", "load", "unload"}));

    sample.m_arrays.m_pieceCount = 2;
    EXPECT_EQ(sample.CallAM(bridge), 0);  // the recorder answers 0 by default
    EXPECT_NE(bridge.m_pfnDeleteTNOptEnvironment(0), 0);
    EXPECT_EQ(bridge.Events().size(), 8u);
    EXPECT_EQ(bridge.Events().back(), "unload");
}

TEST(BridgeLoadingTest, TheEngineIsTakenOnlyFromBesideTheBridge) {
    CCurrentFolder restore;
    CBridgeCopy lonely("");
    CBridgeCopy planted(VL_RECORDING_ENGINE_FILE);
    ASSERT_TRUE(lonely.Load());
    // A library of the engine's name in the current folder must not run.
    std::filesystem::current_path(planted.Folder());
    CAMSample sample = CAMSample::Make(2, {3, 3});
    EXPECT_EQ(sample.CallAM(lonely), 0);
    EXPECT_EQ(lonely.m_pfnGetTNOptEnvironment(sample.m_arrays.m_pPieces, 2), 0);
    EXPECT_EQ(planted.Events(), CEvents{});
}

TEST(BridgeLoadingTest, ABridgeLoadedByARelativePathStillFindsItsEngine) {
    CCurrentFolder restore;
    CBridgeCopy bridge(VL_RECORDING_ENGINE_FILE);
    CBridgeCopy elsewhere("");
    std::filesystem::current_path(bridge.Folder());
    ASSERT_TRUE(bridge.Load("./libVarnolithAM.so"));
    std::filesystem::current_path(elsewhere.Folder());
    EXPECT_NE(bridge.m_pfnDeleteTNOptEnvironment(0), 0);
    EXPECT_EQ(bridge.Events(), (CEvents{"load", "unload"}));
}

}  // namespace
