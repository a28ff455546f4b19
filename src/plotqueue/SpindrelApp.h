// The plot-queue program's start: the single-instance rule, the hand-over of a second
// start's file to the running instance, and the main window's run.
#pragma once

class CSpindrelApp {
public:
    // Runs the program and returns its exit code. argv[1], when given, is a plot file:
    // a second start hands it to the running instance; a first start ends by itself
    // once a file has been sent and its queue is empty.
    int InitInstance(int argc, char** argv);
};
