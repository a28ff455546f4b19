// What the selection tool asks of the point-grading bar: the bar shows and
// edits the grade values of the selected grading points, so every selection
// change refreshes it, and it says whether the rotated grading axes are drawn
// at the selected point. The bar implements this; with no bar installed
// nothing is refreshed and no axes are drawn.
#pragma once

#include <string>

class CTSelect;

class CGradeBarLink {
public:
    virtual ~CGradeBarLink() = default;
    // The selection changed (mode 0) or its grade values did.
    virtual void RefreshFromSelection(int mode) = 0;
    virtual bool IsBarShown() const = 0;
    // The bar's option of grading along rotated axes.
    virtual bool UsesRotatedAxes() const = 0;
    // The angle of the rotated x axis in degrees, as typed in the bar.
    virtual std::string GetAxisAngleText() const = 0;
    // The view hands the bar its one selection tool, whose selection it shows.
    virtual void SetSelectTool(CTSelect*) {}
};

// The caller keeps the bar alive while it is installed; null uninstalls.
void SetGradeBarLink(CGradeBarLink* bar);
CGradeBarLink* GetGradeBarLink();
// Refreshes the installed bar, if any.
void RefreshGradeBar(int mode);
