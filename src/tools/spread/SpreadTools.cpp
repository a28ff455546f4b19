// The spread family's tools in the catalog: cutting pieces apart and spreading
// along arcs. One row per command, in command order, then the tools without a
// command, by class name.
#include "tools/spread/SpreadTools.h"

#include "tools/ToolCatalog.h"
#include "tools/spread/ArcSpread.h"
#include "tools/spread/CutApart.h"

void RegisterSpreadTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_CUT_APART, MakeTool<CTCutApart>);
    catalog.SetFactory(ID_TOOL_ARC_SPREAD, MakeTool<CTArcSpread>);
    catalog.RegisterClassTool(kCutApartDraftClass, MakeTool<CTCutApart_D>);
    catalog.RegisterClassTool(kCutApartPieceClass, MakeTool<CTCutApart_P>);
}
