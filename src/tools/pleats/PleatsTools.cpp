// The pleats family's tools in the catalog: pleats, designed pleats and
// flounces. One row per command, in command order, then the tools without a
// command, by class name.
#include "tools/pleats/PleatsTools.h"

#include "tools/ToolCatalog.h"
#include "tools/pleats/DesignPleat.h"
#include "tools/pleats/Flouncing.h"
#include "tools/pleats/Pleat.h"

void RegisterPleatsTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_PLEAT, MakeTool<CTPleat>);
    catalog.SetFactory(ID_TOOL_DESIGN_PLEAT, MakeTool<CTDesignPleat>);
    catalog.SetFactory(ID_TOOL_FLOUNCE, MakeTool<CTFlouncing>);
}
