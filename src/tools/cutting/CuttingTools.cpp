// The cutting family's tools in the catalog: seams, the scissors and their
// variants, stitches, quilting and the seam and border exchange. One row per
// command, in command order, then the tools without a command, by class name.
#include "tools/cutting/CuttingTools.h"

#include "tools/ToolCatalog.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/InnerScissors.h"
#include "tools/cutting/PieceLinesScissors.h"
#include "tools/cutting/Quilt.h"
#include "tools/cutting/RegionScissors.h"
#include "tools/cutting/Scissors.h"
#include "tools/cutting/Seam.h"
#include "tools/cutting/SeamToBorder.h"
#include "tools/cutting/Stitch.h"
#include "tools/cutting/Trace.h"

void RegisterCuttingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_SEAM, MakeTool<CTSeam>);
    catalog.SetFactory(ID_TOOL_SCISSORS, MakeTool<CTScissors_R>);
    catalog.SetFactory(ID_TOOL_QUILT, MakeTool<CTQuilt>);
    catalog.SetFactory(ID_TOOL_STITCH, MakeTool<CTSeamSticth>);
    catalog.SetFactory(ID_TOOL_INNER_SCISSORS, MakeTool<CTInnerScissors>);
    catalog.RegisterClassTool("CTScissors_A", MakeTool<CTScissors_A>);
    catalog.RegisterClassTool("CTScissors_I", MakeTool<CTScissors_I>);
    catalog.RegisterClassTool("CTScissors_M", MakeTool<CTScissors_M>);
    catalog.RegisterClassTool("CTScissors_P", MakeTool<CTScissors_P>);
    catalog.RegisterClassTool("CTSeamToBorder", MakeTool<CTSeamToBorder>);
}
