// The select family's tools in the catalog: the selection of pieces and points
// that the grading works on. One row per command, in command order, then the
// tools without a command, by class name.
#include "tools/select/SelectTools.h"

#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

void RegisterSelectTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_SELECT, MakeTool<CTSelect>);
}
