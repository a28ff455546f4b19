// The per-size distance dialog of the distance-point grading (the shoulder
// slope dialog) as the tools see it: it lives above the tools, so the program
// (and a test) installs a factory that makes it. Without one the tool grades
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class CGStyle;

class ISlopeDistanceDialog {
public:
    enum EParallel { PARALLEL_PREVIOUS = 0, PARALLEL_NEXT = 1, PARALLEL_NONE = 2 };
    virtual ~ISlopeDistanceDialog() = default;
    // Runs modally on the distances (one per size, model units); 1 for OK
    // with the distances as typed, else 0 and the distances unchanged.
    virtual int Run(CGStyle* style, std::vector<int>& distances) = 0;
    // The neighbour kept parallel: previous, next or none; it stays between runs.
    virtual int ParallelMode() const = 0;
    // Runs whenever the dialog's choice changes, so that the preview follows.
    std::function<void()> m_fnRepaint;
};

using SlopeDistanceDialogFactory = std::function<std::unique_ptr<ISlopeDistanceDialog>()>;
void SetSlopeDistanceDialogFactory(SlopeDistanceDialogFactory factory);
// A new dialog from the installed factory; null without one.
std::unique_ptr<ISlopeDistanceDialog> MakeSlopeDistanceDialog();
