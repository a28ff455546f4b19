// The editing family's commands.
#include "tools/ToolCatalog.h"
#include "tools/editing/DesignSymmetryAdjust.h"
#include "tools/editing/Rectangle.h"
#include "tools/editing/SetSquare.h"
#include "tools/editing/SmoothCurve.h"
#include "tools/editing/SnipCurve.h"
#include "tools/editing/StretchCurve.h"
#include "tools/editing/LineStyleTools.h"
#include "tools/editing/Relevant.h"
#include "tools/editing/TextTool.h"
#include "tools/editing/VHAdjust.h"
#include "tools/editing/Zoom.h"

void RegisterEditingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_RECTANGLE, MakeTool<CTRectangle>);
    catalog.SetFactory(ID_TOOL_ZOOM, MakeTool<CTZoom>);
    catalog.SetFactory(ID_TOOL_PICK_POINT, MakeTool<CTPickPoint>);
    catalog.SetFactory(ID_TOOL_SNIP_CURVE, MakeTool<CTSnipCurve>);
    catalog.SetFactory(ID_TOOL_SMOOTH_CURVE, MakeTool<CTSmoothCurve>);
    catalog.SetFactory(ID_TOOL_SETSQUARE, MakeTool<CTSetsqure>);
    RegisterStretchCurveTool();
    RegisterVHAdjustTools();
    RegisterTextTool();
    RegisterLineStyleTools();
    RegisterRelevantTool();
    RegisterSymmetryAdjustTools();
}
