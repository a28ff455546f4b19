// The Qt view of the AAMA/ASTM export options dialog (875). The program
// registers it once at start.
#pragma once

void RegisterASTMExportDialogView();
