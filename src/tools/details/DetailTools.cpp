#include "tools/details/DetailTools.h"

#include "tools/ToolCatalog.h"
#include "tools/details/EqualNotch.h"
#include "tools/details/GrainLine.h"
#include "tools/details/HoleTools.h"
#include "tools/details/Interlining.h"
#include "tools/details/LaserTemplate.h"
#include "tools/details/Notch.h"
#include "tools/details/PicLib.h"
#include "tools/details/SleeveNotch.h"

void RegisterDetailTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_NOTCH, MakeTool<CTNotch>);
    catalog.SetFactory(ID_TOOL_DRILL, MakeTool<CTDrill>);
    catalog.SetFactory(ID_TOOL_BUTTONHOLE, MakeTool<CTButtonHole>);
    catalog.SetFactory(ID_TOOL_GRAIN_LINE, MakeTool<CTGrainLine>);
    RegisterLaserTemplateTool();
    RegisterInterliningTool();
    RegisterEqualNotchTool();
    RegisterPicLibTool();
    RegisterSleeveNotchTool();
}
