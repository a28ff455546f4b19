// The Qt views of the spread tools' dialogs: the arc spread's length, the arc
// band and the one-way spread.
#pragma once

void RegisterSpreadDialogViews();
