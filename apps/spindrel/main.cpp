// The plot-queue program: queues the plot files of the "Plot" folder and sends them to
// a plotter or cutter port.
#include "plotqueue/SpindrelApp.h"

int main(int argc, char** argv) {
    CSpindrelApp app;
    return app.InitInstance(argc, argv);
}
