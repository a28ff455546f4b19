// The details family's tools in the catalog: notches, drill holes, buttonholes,
// interlinings, grain lines, the picture library and laser templates. One row
// per command, in command order, then the tools without a command, by class
// name.
#include "tools/details/DetailsTools.h"

#include "tools/ToolCatalog.h"
#include "tools/details/EqualNotch.h"
#include "tools/details/GrainLine.h"
#include "tools/details/HoleTools.h"
#include "tools/details/Interlining.h"
#include "tools/details/LaserTemplate.h"
#include "tools/details/Notch.h"
#include "tools/details/PicLib.h"
#include "tools/details/SleeveNotch.h"

void RegisterDetailsTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_NOTCH, MakeTool<CTNotch>);
    catalog.SetFactory(ID_TOOL_DRILL, MakeTool<CTDrill>);
    catalog.SetFactory(ID_TOOL_INTERLINING, MakeTool<CTInterlining>);
    catalog.SetFactory(ID_TOOL_GRAIN_LINE, MakeTool<CTGrainLine>);
    catalog.SetFactory(ID_TOOL_PIC_LIB, MakeTool<CTPicLib>);
    catalog.SetFactory(ID_TOOL_BUTTONHOLE, MakeTool<CTButtonHole>);
    catalog.SetFactory(ID_TOOL_EQUAL_NOTCH, MakeTool<CTEqualNotch>);
    catalog.SetFactory(ID_TOOL_SLEEVE_NOTCH, MakeTool<CTSleeveNotch>);
    catalog.SetFactory(ID_TOOL_LASER_TEMPLATE, MakeTool<CTLaserTemplate>);
}
