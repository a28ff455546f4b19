// The tool dialogs' Qt views run through the Qt dialog runner, with the
// model settings at their defaults, for each test of a fixture.
#pragma once

#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <gtest/gtest.h>

class CToolDialogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};
