// A frame that records what the settings pages ask of it, in order.
#pragma once

#include "settings/Settings.h"
#include "sizes/SizeDataRoot.h"
#include "settings/ui/SettingsFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The size tests' fixture of a temporary data root, with its "data" folder,
// so that the pages' "Custombar.dat" never touches the user's; the settings
// start from their defaults.
class SettingsDataRootTest : public SizeDataRootTest {
protected:
    void SetUp() override {
        SizeDataRootTest::SetUp();
        std::filesystem::create_directories(m_root + "data");
        SetDefaultSettings();
    }
    void TearDown() override {
        SizeDataRootTest::TearDown();
        SetDefaultSettings();
    }
};

class CRecordingSettingsFrame : public CSettingsFrame {
public:
    void RefreshRulers() override { m_calls.push_back("rulers"); }
    void RefreshUnitDisplays() override { m_calls.push_back("units"); }
    void UpdateUnitPane() override { m_calls.push_back("pane"); }
    void RedrawBars() override { m_calls.push_back("redraw"); }
    void LoadLanguageLibrary() override { m_calls.push_back("language"); }
    void RedrawPieceList() override { m_calls.push_back("piece list"); }
    void ApplyPieceListSide() override { m_calls.push_back("side"); }
    bool RebuildCustomToolBars() override {
        m_calls.push_back("toolbars");
        return true;
    }
    bool BuildToolPanel() override {
        m_calls.push_back("tool panel");
        return true;
    }
    void RenameCustomBarMenuItems() override { m_calls.push_back("menu names"); }
    void RefreshRulerPens() override { m_calls.push_back("ruler pens"); }
    void DropToolWorkingCopies() override { m_calls.push_back("drop tool copies"); }
    void RefreshAfterStyleChange() override { m_calls.push_back("style change"); }
    // The timer as the frame would run it: "autosave N" minutes, "autosave 0" stopped.
    void RestartAutosaveTimer() override { m_calls.push_back("autosave " + std::to_string(AutosaveTimerMinutes())); }
    void RebuildGrainLines() override { m_calls.push_back("grain lines"); }

    std::vector<std::string> m_calls;
};
