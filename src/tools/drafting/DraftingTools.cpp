// The drafting family's tools in the catalog: the intelligent pen (also the pen
// that writes grade notes), the eraser, lines, points, parallels, corners and
// ellipses. One row per command, in command order, then the tools without a
// command, by class name.
#include "tools/drafting/DraftingTools.h"

#include "tools/ToolCatalog.h"
#include "tools/drafting/Corner.h"
#include "tools/drafting/Divider.h"
#include "tools/drafting/Ellipse.h"
#include "tools/drafting/Eraser.h"
#include "tools/drafting/HVLine.h"
#include "tools/drafting/IPen.h"
#include "tools/drafting/InsertPoint.h"
#include "tools/drafting/IntParallel.h"
#include "tools/drafting/Parallel.h"
#include "tools/drafting/ParallelPoint.h"
#include "tools/drafting/Protractor.h"
#include "tools/drafting/RefLine.h"

void RegisterDraftingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_PROTRACTOR, MakeTool<CTProtractor>);
    catalog.SetFactory(ID_TOOL_ERASER, MakeTool<CTEraser>);
    catalog.SetFactory(ID_TOOL_DIVIDER, MakeTool<CTDividerPoint>);
    catalog.SetFactory(ID_TOOL_IPEN, MakeTool<CTIPen>);
    catalog.SetFactory(ID_TOOL_HVLINE, MakeTool<CTHVLine>);
    catalog.SetFactory(ID_TOOL_PARALLEL_POINT, MakeTool<CTParallelPoint>);
    catalog.SetFactory(ID_TOOL_CORNER, MakeTool<CTCorner>);
    catalog.SetFactory(ID_TOOL_PARALLEL, MakeTool<CTParallel>);
    catalog.SetFactory(ID_TOOL_INT_PARALLEL, MakeTool<CTIntParallel>);
    catalog.SetFactory(ID_TOOL_INSERT_POINT, MakeTool<CTInsertPointAtCurve>);
    catalog.SetFactory(ID_TOOL_ELLIPSE, MakeTool<CTEllipse>);
    catalog.SetFactory(ID_TOOL_IPEN_GRADE_NOTE, MakeTool<CTIPen>);
    catalog.RegisterClassTool("CTGLine", MakeTool<CTGLine>);
    catalog.RegisterClassTool(kOffsetPointClass, MakeTool<CTOffsetPoint>);
}
