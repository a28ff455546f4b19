// The matching family's tools in the catalog: assembling pieces along their
// seams and sewing them up. One row per command, in command order, then the
// tools without a command, by class name.
#include "tools/matching/MatchingTools.h"

#include "tools/ToolCatalog.h"
#include "tools/matching/AssemblingModify.h"
#include "tools/matching/SewUpPttn.h"

void RegisterMatchingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_ASSEMBLING_MODIFY, MakeTool<CTAssemblingModify>);
    catalog.SetFactory(ID_TOOL_SEW_UP, MakeTool<CTSewUpPttn>);
    catalog.RegisterClassTool(kAssemblingDraftClass, MakeTool<CTAssemblingModify_D>);
    catalog.RegisterClassTool(kAssemblingPieceClass, MakeTool<CTAssemblingModify_P>);
}
