// The reading dialog's Qt view offscreen: its controls by name, the reading
// area at the stored size and after a resize, the poll timer resting on a
// quiet port, and Enter ending the reading.
#include "DigitizeSupport.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "digitize/tablet/DigitizerReadDlg.h"
#include "digitize/tablet/ui/DigitizerViews.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace digitize_test;

TEST(ReadDialogView, ControlsAreaTimerAndEnter) {
    EnsureQtApplication();
    RegisterDigitizerViews();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    SetDigitizerDefaults();
    g_DigitizerSettings.m_nReadWindowWidth = 480;
    g_DigitizerSettings.m_nReadWindowHeight = 300;
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, std::string(1, "SML"[i]), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    auto port = std::make_unique<CScriptPort>();
    CScriptPort* script = port.get();
    CDigitizerReadDlg dlg(&style, nullptr, std::move(port));
    bool checked = false;
    WhenModal([&](QWidget* view) {
        for (int id : {2034, 2030, 2017, 2028, 2032}) DialogControl<QPushButton>(view, id);
        for (int id : {2018, 2019}) EXPECT_EQ(DialogControl<QComboBox>(view, id)->count(), id == 2018 ? 5 : 4);
        EXPECT_FALSE(DialogControl<QComboBox>(view, 2015)->isVisible());
        auto* bar = DialogControl<QToolBar>(view, 145);
        EXPECT_EQ(bar->actions().size(), 5);
        // Let the first tick and the layout run.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        auto* area = view->findChild<QWidget*>("readingArea");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->size(), QSize(480, 300));
        EXPECT_EQ(dlg.m_nWindowWidth, 480);
        view->resize(view->width() + 100, view->height() + 50);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(dlg.m_nWindowWidth, 580);
        EXPECT_EQ(dlg.m_nWindowHeight, 350);
        // Nothing came from the port: the timer rests.
        auto* timer = view->findChild<QTimer*>("pollTimer");
        ASSERT_NE(timer, nullptr);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(dlg.Window()->m_bTabletActive, 1);
        EXPECT_GE(script->m_nReads, 1);
        // Enter ends the reading like the end button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        checked = true;
    });
    dlg.DoModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowWidth, 580);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowHeight, 350);
    SetDialogRunner(previous);
}

}  // namespace
