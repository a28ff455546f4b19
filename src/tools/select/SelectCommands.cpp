// The selection tool's place in the program: its catalog rows, the grading
// bar it refreshes, and the grading-method commands of the frame.
#include "tools/select/GradeBarLink.h"
#include "tools/select/SelectTool.h"

#include "model/edit/ElementUpdate.h"

namespace {

// Stays null until SetGradeBarLink hands a bar over. Nothing here deletes it, and a refresh
// without a bar does nothing.
CGradeBarLink* s_pGradeBar = nullptr;

}  // namespace

void SetGradeBarLink(CGradeBarLink* bar) { s_pGradeBar = bar; }

CGradeBarLink* GetGradeBarLink() { return s_pGradeBar; }

void RefreshGradeBar(int mode) {
    if (s_pGradeBar) s_pGradeBar->RefreshFromSelection(mode);
}

// Gives -1 when the command can't apply, 0 for off, 1 for on and 2 for partly on. A single point
// with a bit on either side already counts as on, the same rule by which SetMethod decides to
// clear.
int GradingMethodCommandState(const CTSelect* tool, UINT id) {
    if (!tool || tool->CountGradePoints() <= 0) return -1;
    int a = 0, b = 0;
    if (!tool->GetSegmentGradeModes(&a, &b)) return -1;
    const bool equal = id == ID_GRADE_EQUAL_AMPLITUDE;
    const bool after = (a & (equal ? SECTION_EQUAL_HEIGHT_START : SECTION_FIXED_SHAPE_START)) != 0;
    const bool before = (b & (equal ? SECTION_EQUAL_HEIGHT_END : SECTION_FIXED_SHAPE_END)) != 0;
    if (after && before) return 1;
    if (after || before) return tool->CountGradePoints() == 1 ? 1 : 2;
    return 0;
}

// The state is tested before SaveUndo, so a refused command saves no undo step.
bool RunGradingMethodCommand(CTSelect* tool, UINT id) {
    if (GradingMethodCommandState(tool, id) < 0 || tool->CountGradePoints() <= 0) return false;
    tool->SaveUndo();
    if (id == ID_GRADE_EQUAL_AMPLITUDE) tool->ToggleEqualHeightGrading();
    else tool->ToggleFixedShapeGrading();
    tool->RegradeSelection();
    return true;
}
