// The tools' cursors, drawn by the program: a fine cross whose centre is the
// hot spot and a small picture of the tool beside it. Ids without a picture
// of their own show the plain cross.
#pragma once

#include <QCursor>

QCursor ToolCursor(int id);
