// The Qt views of the editing tools' dialogs: the correction options, text,
// per-size text and text font dialogs, registered by the tool dialogs' views.
#pragma once

void RegisterEditingDialogViews();
