// The Qt views of the dart tools' dialogs: darts or pleats inserted along a
// segment or at picked lines, the lines' own amounts, and the rotated dart.
#pragma once

void RegisterDartsDialogViews();
