/*
 * Registers the program's dialog views by calling one registration function per group of dialogs,
 * from the about box to the ASTM export. Nothing is returned or checked, and the calls pass no
 * data to each other here.
 */
#include "app/DialogViews.h"

#include "app/AboutDlg.h"
#include "app/AutoArrangeDlg.h"
#include "data/ui/DataDialogViews.h"
#include "digitize/tablet/ui/DigitizerViews.h"
#include "exchange/ui/ASTMExportDlgView.h"
#include "output/ui/PlotDialogViews.h"
#include "output/ui/SheetPrinter.h"
#include "platform/QtFolderBrowser.h"
#include "platform/QtFontDialog.h"
#include "settings/ui/SettingsViews.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/SizeDialogViews.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/grading/ui/MeasureDlg.h"
#include "widgets/CustomToolbarView.h"

// Nothing in this function finds views by itself: a new group of dialogs takes part only once its
// own registration call stands in this list and its header is included above.
void RegisterDialogViews() {
    RegisterAboutView();
    RegisterAutoArrangeView();
    RegisterToolDialogViews();
    RegisterSizeDialogViews();
    RegisterDataDialogViews();
    RegisterStyleInfoViews();
    RegisterFileFinderViews();
    RegisterSafeRecoveryView();
    RegisterSizeChartView();
    RegisterAutoPatternView();
    RegisterDictionaryEditing();
    RegisterSettingsViews();
    RegisterDigitizerViews();
    RegisterFolderBrowserView();
    RegisterFontDialogView();
    RegisterCustomToolbarView();
    RegisterMeasureWindow();
    RegisterCompareLengthWindow();
    RegisterPlotDialogViews();
    RegisterPrintDialogViews();
    RegisterASTMExportDialogView();
}
