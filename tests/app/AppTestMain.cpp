// The QApplication of the application-shell tests, made before the first test
// with the view's OpenGL format as the default.
#include "app/DesignView.h"
#include "app/SplashWnd.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CQtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetDesignViewSurfaceFormat();
        // Frames start without their two seconds of splash.
        CSplashWnd::EnableSplash(0);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[32] = "app_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CQtAppEnvironment);

}  // namespace
