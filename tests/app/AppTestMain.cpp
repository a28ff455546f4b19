// The QApplication of the application-shell tests, made before the first test
// with the view's OpenGL format as the default.
#include "app/DesignView.h"
#include "app/SplashWnd.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>

namespace {

// Closing the application closes its X display, and Mesa then unloads its
// driver with the small records the driver keeps for the process's life:
// LeakSanitizer would find them with no library to name and no data segment
// holding them. Keeping every loaded driver in memory leaves them reachable.
void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class CQtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetDesignViewSurfaceFormat();
        // Frames start without their two seconds of splash.
        CSplashWnd::EnableSplash(0);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override {
        KeepGraphicsDriversLoaded();
        m_app.reset();
    }

private:
    int m_argc = 1;
    char m_name[32] = "app_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CQtAppEnvironment);

}  // namespace
