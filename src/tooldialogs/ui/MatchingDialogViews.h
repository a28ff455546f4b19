// The Qt views of the matching tools' dialogs: the merge-adjust options and
// the walk window of the sewing-up tool.
#pragma once

void RegisterMatchingDialogViews();
