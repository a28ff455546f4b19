// The tools' cursors, drawn by the program: a fine cross whose centre is the
// hot spot and a small picture of the tool beside it. Ids without a picture
// of their own show the plain cross.
#pragma once

#include <QCursor>

QCursor ToolCursor(int id);
// Cursor 919, over the toolbars while the demonstration mode is on: an arrow
// (its tip the hot spot) beside a film frame with a play mark, so that a
// press is seen to start a video, not the tool.
QCursor VideoHelpCursor();
