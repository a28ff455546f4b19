// The real program under the test X display with the dialogs a user sees
// (the tools' and the data windows', through the Qt dialog runner) and its
// message boxes recorded, for tests that work it through its windows.
#pragma once

#include "AppTestSupport.h"
#include "common/QtModal.h"

#include "app/DesignApp.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "app/document/DesignDoc.h"
#include "data/ui/DataDialogViews.h"
#include "data/ui/RegularPatternDlg.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "settings/CommandIds.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ShownProgramTest : public ::testing::Test {
protected:
    // beforeStart sets what the program reads as it starts.
    explicit ShownProgramTest(const std::function<void()>& beforeStart = nullptr) {
        if (beforeStart) beforeStart();
        RegisterToolDialogViews();
        RegisterDataDialogViews();
        RegisterToolFamilies();
        m_previousRunner = SetDialogRunner(&m_runner);
        m_app = StartShownProgram(m_folders.ProgramFolder());
        EXPECT_NE(m_app, nullptr);
        m_pFrame = m_app->MainFrame();
        m_pDoc = m_app->Document();
    }
    ~ShownProgramTest() override {
        CloseShownProgram(&m_app);
        SetDialogRunner(m_previousRunner);
    }
    // Pieces > Make a regular piece: a rectangle of the height and width
    // typed into its dialog (in the unit it shows), the style's first piece.
    CGPattern* MakeRegularPieceByDialog(const char* height, const char* width) {
        WhenModal([=](QWidget* dialog) {
            if (auto* edit = DialogControl<QLineEdit>(dialog, IDC_REGULAR_HEIGHT)) TypeInto(edit, height);
            if (auto* edit = DialogControl<QLineEdit>(dialog, IDC_REGULAR_WIDTH)) TypeInto(edit, width);
            if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
        });
        m_pFrame->CommandAction(ID_REGULAR_PIECE)->trigger();
        return m_pDoc->GetStyle()->GetFirstPattern();
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CQtDialogRunner m_runner;
    CDialogRunner* m_previousRunner = nullptr;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
    CDesignDoc* m_pDoc = nullptr;
};
