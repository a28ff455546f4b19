// The adjust family's tools in the catalog: the adjust tool and the parallel,
// proportional and notch-type adjustments, with the sub-tools the adjust tool
// hands a pick to. One row per command, in command order, then the tools
// without a command, by class name.
#include "tools/adjust/AdjustTools.h"

#include "tools/ToolCatalog.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyBorder.h"
#include "tools/adjust/ModifyDart.h"
#include "tools/adjust/ModifyGroupWare.h"
#include "tools/adjust/ModifyHole.h"
#include "tools/adjust/ModifyNotch.h"
#include "tools/adjust/ModifyNotchType.h"
#include "tools/adjust/ModifyPleat.h"
#include "tools/adjust/ModifyPointCurve.h"
#include "tools/adjust/MoveRotateModify.h"
#include "tools/adjust/ParallelModify.h"
#include "tools/adjust/ParallelMove.h"
#include "tools/adjust/PieceSymmetryAdjust.h"
#include "tools/adjust/ProportionModify.h"

// Fills the shared catalog with factories and builds no tool itself: MakeTool is passed as a
// function, not called. Tools started by a command are keyed by its id, the rest by a class name.
void RegisterAdjustTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_MODIFY, MakeTool<CTModify>);
    catalog.SetFactory(ID_TOOL_PARALLEL_MODIFY, MakeTool<CTParallelModify>);
    catalog.SetFactory(ID_TOOL_PROPORTION_MODIFY, MakeTool<CTProportionModify>);
    catalog.SetFactory(ID_TOOL_PARALLEL_MOVE, MakeTool<CTParallelMove_P>);
    catalog.SetFactory(ID_TOOL_MODIFY_NOTCH_TYPE, MakeTool<CTModifyNotchType>);
    // The adjust tool asks for its sub-tools by these same constants. A right press on a dart, for
    // example, makes SubToolClassFor return kModifyDartClass, and LinkSubTool looks that name up;
    // if it finds no tool, the press ends in a reset. A name changed here must therefore change
    // there as well.
    catalog.RegisterClassTool(kModifyBorderClass, MakeTool<CTModifyBorder>);
    catalog.RegisterClassTool(kModifyButtonHoleClass, MakeTool<CTModifyButtonHole>);
    catalog.RegisterClassTool(kModifyDartClass, MakeTool<CTModifyDart>);
    catalog.RegisterClassTool(kModifyDrillClass, MakeTool<CTModifyDrill>);
    catalog.RegisterClassTool(kModifyGroupWareClass, MakeTool<CTModifyGroupWare>);
    catalog.RegisterClassTool(CTModifyNotch::kClassName, MakeTool<CTModifyNotch>);
    catalog.RegisterClassTool(kModifyPleatClass, MakeTool<CTModifyPleat>);
    // Serves left presses on several kinds, among them drill holes, darts, pleats and buttonholes,
    // whose own rows are chosen by a right press.
    catalog.RegisterClassTool(kModifyPointCurveClass, MakeTool<CTModifyPointCurve>);
    catalog.RegisterClassTool(CTMoveRotateModify::kClassName, MakeTool<CTMoveRotateModify>);
    // The constant and the class are named differently here, so search for both when changing this
    // row.
    catalog.RegisterClassTool(kSymmetryPieceClass, MakeTool<CTPTNSymmetryAdjust>);
    catalog.RegisterClassTool(kParallelModifyDClass, MakeTool<CTParallelModify_D>);
    catalog.RegisterClassTool(kParallelModifyPClass, MakeTool<CTParallelModify_P>);
    catalog.RegisterClassTool(kProportionModifyDClass, MakeTool<CTProportionModify_D>);
    catalog.RegisterClassTool(kProportionModifyPClass, MakeTool<CTProportionModify_P>);
}
