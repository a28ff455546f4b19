// The transform family's tools in the catalog: copies mirrored, rotated, moved
// and both, scaling and shrinking. One row per command, in command order, then
// the tools without a command, by class name.
#include "tools/transform/TransformTools.h"

#include "tools/ToolCatalog.h"
#include "tools/transform/MirrorPaste.h"
#include "tools/transform/MovePaste.h"
#include "tools/transform/MoveRotatePaste.h"
#include "tools/transform/RotatePaste.h"
#include "tools/transform/Scale.h"
#include "tools/transform/Shrink.h"

void RegisterTransformTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_MIRROR_PASTE, MakeTool<CTMirrorPaste>);
    catalog.SetFactory(ID_TOOL_ROTATE_PASTE, MakeTool<CTRotatePaste>);
    catalog.SetFactory(ID_TOOL_MOVE_ROTATE_PASTE, MakeTool<CTMoveRotatePaste>);
    catalog.SetFactory(ID_TOOL_MOVE_PASTE, MakeTool<CTMovePaste>);
    catalog.SetFactory(ID_TOOL_SCALE, MakeTool<CTScale>);
    catalog.SetFactory(ID_TOOL_SHRINK, MakeTool<CTShrink>);
}
