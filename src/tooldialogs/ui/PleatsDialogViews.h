// The Qt views of the pleat tools' dialogs: the designed pleat spread and the
// round and spiral flounces.
#pragma once

void RegisterPleatsDialogViews();
