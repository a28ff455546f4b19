// The Qt view of the custom toolbar dialog (859): the toolbar choice with its
// edit field, the two lists drawn as the tools' pictures in framed 34 x 30
// rows, the description and the four buttons.
#pragma once

void RegisterCustomToolbarView();
