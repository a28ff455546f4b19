// The pictures of the point-grading bar's buttons, drawn here: one 24 x 22
// picture per command of the bar's toolbar (its two rows of eleven).
#pragma once

#include "platform/Types.h"

#include <QPixmap>

// The picture of the bar button of command `id`; a null pixmap for a command
// that has no button on the bar.
QPixmap GradeBarButtonPicture(UINT id);
