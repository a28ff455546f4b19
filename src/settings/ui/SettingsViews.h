// The Qt views of the settings sheets' pages and the settings dialogs,
// registered by the program.
#pragma once

void RegisterSettingsViews();
