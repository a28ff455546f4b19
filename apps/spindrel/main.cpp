// The plot-queue program: queues the plot files of the "Plot" folder and sends them to
// a plotter or cutter port.
#include "plotqueue/SpindrelApp.h"

#include <csignal>

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) fails with EFBIG and is
    // reported, instead of ending the program with SIGXFSZ. The program links
    // no other project library, so it sets this itself.
    std::signal(SIGXFSZ, SIG_IGN);
    CSpindrelApp app;
    return app.InitInstance(argc, argv);
}
