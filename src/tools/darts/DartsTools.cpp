// The darts family's tools in the catalog: tapered and V darts, dart transfer,
// spread, caps, take-in, smoothing and rotation, with their piece variants. One
// row per command, in command order, then the tools without a command, by class
// name.
#include "tools/darts/DartsTools.h"

#include "tools/ToolCatalog.h"
#include "tools/darts/CloseDart.h"
#include "tools/darts/DartLine.h"
#include "tools/darts/RotateDart.h"
#include "tools/darts/ShrinkDart.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/SpreadDart.h"
#include "tools/darts/SpreadDartDesign.h"
#include "tools/darts/SpreadDartPiece.h"
#include "tools/darts/TaperedDart.h"
#include "tools/darts/TransferDart.h"
#include "tools/darts/VDart.h"

void RegisterDartsTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_TAPERED_DART, MakeTool<CTFastigiateDart>);
    catalog.SetFactory(ID_TOOL_VDART, MakeTool<CTVDart>);
    catalog.SetFactory(ID_TOOL_TRANSFER_DART, MakeTool<CTTransferDart>);
    catalog.SetFactory(ID_TOOL_SPREAD_DART, MakeTool<CTSpreadDart>);
    catalog.SetFactory(ID_TOOL_DART_LINE, MakeTool<CTDartLine>);
    catalog.SetFactory(ID_TOOL_SHRINK_DART, MakeTool<CTShrinkDart>);
    catalog.SetFactory(ID_TOOL_SMOOTH_DART_PLEAT, MakeTool<CTSmoothDartPleat>);
    catalog.SetFactory(ID_TOOL_ROTATE_DART, MakeTool<CTRotateDart>);
    catalog.RegisterClassTool(CTCloseDart::kClassName, MakeTool<CTCloseDart>);
    catalog.RegisterClassTool(CTDesignSpreadDart::kClassName, MakeTool<CTDesignSpreadDart>);
    catalog.RegisterClassTool(CTFastigiateDart_P::kClassName, MakeTool<CTFastigiateDart_P>);
    catalog.RegisterClassTool(CTPTNSpreadDart::kClassName, MakeTool<CTPTNSpreadDart>);
    catalog.RegisterClassTool(CTVDart_P::kClassName, MakeTool<CTVDart_P>);
}
