// The Qt views of the detail tools' dialogs (holes and the grain line's turn).
#pragma once

void RegisterDetailDialogViews();
