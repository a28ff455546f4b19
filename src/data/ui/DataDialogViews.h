// The Qt views of the piece data dialogs, registered by the program; and the
// pictures those dialogs show beside their lengths.
#pragma once

#include "platform/Types.h"

#include <QPixmap>

// 194 a horizontal dimension arrow (width), 195 a vertical one (height), 791
// a circle with its radius; an empty picture for any other id.
QPixmap PieceDataBitmap(UINT id);
void RegisterDataDialogViews();
// The style data dialog and its fabric choice.
void RegisterStyleInfoViews();
// The file finder's pages, and the template library chooser.
void RegisterFileFinderViews();
void RegisterStyleLibView();
// The safe recovery dialog.
void RegisterSafeRecoveryView();
// The size chart dialog.
void RegisterSizeChartView();
// The automatic pattern making dialog; Qt's beep for the dialogs' question beep.
void RegisterAutoPatternView();
