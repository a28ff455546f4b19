// The editing family's tools in the catalog: zoom and point picking, the set
// square, rectangles, smoothing and snipping, texts, the symmetric adjust, line
// styles, temporary assistant lines and related lengths. One row per command,
// in command order, then the tools without a command, by class name.
#include "tools/editing/EditingTools.h"

#include "tools/SymmetryAdjust.h"
#include "tools/ToolCatalog.h"
#include "tools/editing/DesignSymmetryAdjust.h"
#include "tools/editing/LineStyleTools.h"
#include "tools/editing/Rectangle.h"
#include "tools/editing/Relevant.h"
#include "tools/editing/SetSquare.h"
#include "tools/editing/SmoothCurve.h"
#include "tools/editing/SnipCurve.h"
#include "tools/editing/StretchCurve.h"
#include "tools/editing/TextTool.h"
#include "tools/editing/VHAdjust.h"
#include "tools/editing/Zoom.h"

void RegisterEditingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_ZOOM, MakeTool<CTZoom>);
    catalog.SetFactory(ID_TOOL_SETSQUARE, MakeTool<CTSetsqure>);
    catalog.SetFactory(ID_TOOL_RECTANGLE, MakeTool<CTRectangle>);
    catalog.SetFactory(ID_TOOL_PICK_POINT, MakeTool<CTPickPoint>);
    catalog.SetFactory(ID_TOOL_SMOOTH_CURVE, MakeTool<CTSmoothCurve>);
    catalog.SetFactory(ID_TOOL_SNIP_CURVE, MakeTool<CTSnipCurve>);
    catalog.SetFactory(ID_TOOL_STRING, MakeTool<CTString>);
    catalog.SetFactory(ID_TOOL_SYMMETRY_ADJUST, MakeTool<CTSymmetryAdjust>);
    catalog.SetFactory(ID_TOOL_VH_ADJUST, MakeTool<CTVHAdjust>);
    catalog.SetFactory(ID_TOOL_LINE_COLOR_TYPE, MakeTool<CTSetLineColorType>);
    catalog.SetFactory(ID_TOOL_RELEVANT, MakeTool<CTRelevant>);
    catalog.SetFactory(ID_TOOL_TEMP_ASSIST, MakeTool<CTSetTempAssistantCurve>);
    catalog.RegisterClassTool(kSymmetryDesignClass, MakeTool<CTDesignSymmetryAdjust>);
    catalog.RegisterClassTool(kStretchCurveClass, MakeTool<CTStretchCurve>);
    catalog.RegisterClassTool(kVHAdjustDraftClass, MakeTool<CTVHAdjust_D>);
    catalog.RegisterClassTool(kVHAdjustPieceClass, MakeTool<CTVHAdjust_P>);
}
