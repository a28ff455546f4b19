// The program-wide message reporter and its standard-error fallback.
#include "platform/MessageReporter.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Used before the program installs its Qt reporter and in command-line runs.
class CStderrReporter : public CMessageReporter {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT flags) override {
        return StderrMessageBox(text, caption, flags);
    }
};

CStderrReporter g_stderrReporter;
// Not owned; null selects g_stderrReporter. The pointer can be swapped from another thread, but a
// replaced reporter must outlive the calls already using it.
std::atomic<CMessageReporter*> g_reporter{nullptr};
std::mutex g_captionMutex;
std::string g_defaultCaption = "Varnolith";

}  // namespace

CMessageReporter& GetMessageReporter() {
    CMessageReporter* r = g_reporter.load();
    return r ? *r : g_stderrReporter;
}

CMessageReporter* SetMessageReporter(CMessageReporter* reporter) {
    return g_reporter.exchange(reporter);
}

int StderrMessageBox(const std::string& text, const std::string& caption, UINT flags) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return DefaultButtonOf(flags);
}

int DefaultButtonOf(UINT flags) {
    // Rows are indexed by the MB_ type value, so their order must follow it. Boxes with fewer than
    // three buttons repeat their last one, so a default past the end still names a real button.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},              // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},      // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},    // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},         // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},             // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},   // MB_RETRYCANCEL
    };
    // For MB_YESNO | MB_DEFBUTTON2 (0x0104) type is 4 and def is 1, which gives IDNO. Values
    // outside the table fall back to the MB_OK row or to the first button.
    UINT type = flags & MB_TYPEMASK;
    UINT def = (flags & MB_DEFMASK) >> 8;
    if (type > MB_RETRYCANCEL) type = MB_OK;
    if (def > 2) def = 0;
    return buttons[type][def];
}

std::string GetDefaultMessageCaption() {
    // The caption is copied while the lock is held, so a later SetDefaultMessageCaption cannot
    // change the caller's string.
    std::lock_guard lock(g_captionMutex);
    return g_defaultCaption;
}

void SetDefaultMessageCaption(std::string caption) {
    std::lock_guard lock(g_captionMutex);
    g_defaultCaption = std::move(caption);
}

int VLMessageBox(const std::string& text, UINT flags, const std::string& caption) {
    std::string title = caption.empty() ? GetDefaultMessageCaption() : caption;
    return GetMessageReporter().MessageBox(text, title, flags);
}
