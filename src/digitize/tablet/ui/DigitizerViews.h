// The Qt view of the reading dialog: the element-kind toolbar, the notch
// combos, the reading area drawn by the window's core, the command buttons,
// the poll timer and the watch on the port.
#pragma once

// Registers the view of the reading dialog with the Qt dialog runner.
void RegisterDigitizerViews();
