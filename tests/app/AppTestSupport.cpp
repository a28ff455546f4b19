// Temporary folders and settings for the application-shell tests.
#include "AppTestSupport.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/DesignDoc.h"

#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// mkdtemp writes the folder's name over the six X's, so the pattern is copied into a string it may
// change. The slash at the end lets callers append a file name directly.
std::string MakeTemp(const char* pattern) {
    std::string p = pattern;
    char* made = ::mkdtemp(p.data());
    return std::string(made ? made : "/tmp") + "/";
}
}  // namespace

// Climbs two levels from the fixtures folder: without VL_TEST_DATA,
// "tests/fixtures/../../resources/GTZ_En.LAN" normalises to "resources/GTZ_En.LAN", relative to
// the working directory.
std::string CTestFolders::ResourceFile(const std::string& name) {
    const char* data = std::getenv("VL_TEST_DATA");
    return (fs::path(data ? data : "tests/fixtures") / ".." / ".." / "resources" / name).lexically_normal().string();
}

CTestFolders::CTestFolders(bool withLanguages)
    : m_strProgram(MakeTemp("/tmp/vl_prog_XXXXXX")), m_strData(MakeTemp("/tmp/vl_data_XXXXXX")) {
    if (withLanguages) {
        // Called without an error code, copy_file throws when the source is missing, so a wrong
        // resource path stops the test here.
        fs::copy_file(ResourceFile("GTZ_Chs.LAN"), m_strProgram + "GTZ_Chs.LAN");
        fs::copy_file(ResourceFile("GTZ_En.LAN"), m_strProgram + "GTZ_En.LAN");
    }
    SetDataRootOverride(m_strData);
    CreateDataFolders();
    CSystemDefaults system;
    system.m_nLanguageIndex = 0;
    SetSystemDefaults(system);
    SetDefaultSettings();
}

CTestFolders::~CTestFolders() {
    SetDataRootOverride("");
    fs::remove_all(m_strProgram);
    fs::remove_all(m_strData);
}

// A virtual call in a constructor runs this class's own NewDocument, even while a
// CShownStyleDocument is being built.
CTestDocument::CTestDocument() { NewDocument(); }

CTestDocument::~CTestDocument() = default;

// These three forward without a null check: m_pDrawn must point to a living style, which this
// class does not own.
CViewTransform CShownStyleDocument::GetViewport() const { return m_pDrawn->GetViewport(); }

void CShownStyleDocument::SetViewport(const CViewTransform& view) { m_pDrawn->SetViewport(view); }

void CShownStyleDocument::ShiftPiecePlacements(int dx, int dy) { m_pDrawn->ShiftPiecePlacements(dx, dy); }

// Destroys the previous style, so pointers taken from GetStyle earlier are invalid. Undo depths,
// path, modified flag and call records keep their values.
int CTestDocument::NewDocument() {
    m_pStyle = std::make_unique<CGStyle>();
    m_dScale = 100.0;
    m_ptOrigin = CPoint(0, 0);
    m_rcExtent = CRect(0, 0, 0, 0);
    return 1;
}

void CTestDocument::SetHasStyle(bool has) {
    if (!has) m_pStyle.reset();
    else if (!m_pStyle) m_pStyle = std::make_unique<CGStyle>();
}

// Moves one step across: depths 2 and 0 become 1 and 1. A refused call is not counted in
// m_nUndoCalls.
int CTestDocument::Undo() {
    if (m_nUndo <= 0) return 0;
    --m_nUndo;
    ++m_nRedo;
    ++m_nUndoCalls;
    return 1;
}

int CTestDocument::Redo() {
    if (m_nRedo <= 0) return 0;
    --m_nRedo;
    ++m_nUndo;
    ++m_nRedoCalls;
    return 1;
}

// The condition is tested between rounds of about 20 ms and once more at the end, so it must bear
// repeated calls.
bool RunEventLoopUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

void MovePointerTo(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Null only when InitInstance fails; running out the wait for focus does not change the result.
std::unique_ptr<CDesignApp> StartShownProgram(const std::string& programFolder) {
    auto app = std::make_unique<CDesignApp>(programFolder);
    if (!app->InitInstance({})) return nullptr;
    CMainFrame* frame = app->MainFrame();
    frame->resize(1000, 760);
    frame->show();
    frame->activateWindow();
    CDesignView& view = *frame->View();
    view.setFocus();
    RunEventLoopUntil([&] { return view.isValid() && view.hasFocus(); });
    return app;
}

void CloseShownProgram(std::unique_ptr<CDesignApp>* app) {
    // Accepts the null a failed start returns, and a second call, since the pointer is emptied
    // below.
    if (!*app) return;
    (*app)->Document()->SetModifiedFlag(0);
    (*app)->MainFrame()->close();
    (*app)->ExitInstance();
    app->reset();
}

void ShowViewAndWaitForFocus(CDesignViewArea& area, int width, int height) {
    CDesignView& view = *area.View();
    area.resize(width, height);
    area.show();
    area.activateWindow();
    view.setFocus();
    QElapsedTimer waited;
    waited.start();
    while ((!view.isValid() || !view.hasFocus()) && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!view.hasFocus()) {
            area.activateWindow();
            view.setFocus();
        }
        // processEvents returns at once when nothing is pending; the pause keeps this loop from
        // spinning.
        QThread::msleep(5);
    }
    QApplication::processEvents();
}
