// The Qt views of the grading tools' dialogs: the grade value copy, the arc
// and assistant-line point grading windows, and the non-parallel edge.
#pragma once

void RegisterGradingDialogViews();
