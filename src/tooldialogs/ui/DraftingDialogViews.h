// The Qt views of the drafting tools' dialogs: the angle measure, the reverse
// division, the ellipse, the reference line and the parallel lines.
#pragma once

void RegisterDraftingDialogViews();
