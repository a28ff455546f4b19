// The Qt views of the correction options, text, per-size text and text font
// dialogs, registered by the tool dialogs' views.
#pragma once

void RegisterTextDialogViews();
