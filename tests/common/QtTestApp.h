// The Qt application object of a test program, made on first use, with the Qt
// drawing layer installed (font metrics of the screen DC, memory DCs).
#pragma once

void EnsureQtApplication();

// Runs the event loop until every picture asked of the picture decoder
// (platform/PictureDecoder.h) and still wanted has been handed back.
void WaitForPictures();
