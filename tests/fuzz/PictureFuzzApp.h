// What every picture fuzz target sets up before its first input: the Gui
// application whose fonts a drawing's text needs, and the leaks it may
// report left out. Included by each target's one source.
#pragma once

#include <QtGui/QGuiApplication>

#include <cstdlib>

// The font caches fontconfig builds for a drawing's text live until the
// process ends, which LeakSanitizer reports as a leak at the end of every run
// (and libFuzzer then leaves an empty "crash-" file): the target names the
// system libraries that keep such caches itself, as tests/lsan.supp does for
// the tests, so a run needs no suppressions file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdbus-1.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text in a drawing needs the fonts of a Gui application.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

