// The Qt views of every dialog the design program opens.
#pragma once

// Registers each folder's dialog views with the dialog runner (the program at
// start-up, and the tests that walk every view); run once, before a dialog opens.
void RegisterDialogViews();
