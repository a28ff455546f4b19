// The Qt views of the curve tools' dialogs: the arc corner cut, the smooth
// corner, the line adjustment with its per-size table, the arc length with its
// grid, the compasses and the angle line.
#pragma once

void RegisterCurvesDialogViews();
