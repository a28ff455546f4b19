// The Qt views of the size windows' dialogs: the size table editor (108) with
// its grid in the placeholder and the drawn dictionary buttons.
#pragma once

#include "platform/Types.h"

#include <QPixmap>

void RegisterSizeDialogViews();

// The dictionary buttons' pictures, drawn here: 238 the size-name button
// and 237 it pressed, 239 the measurement-name button and 240 it pressed.
QPixmap SizeDictionaryBitmap(UINT id);
