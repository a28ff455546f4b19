#include "app/ToolFamilies.h"

#include "tools/adjust/AdjustTools.h"
#include "tools/curves/CurvesTools.h"
#include "tools/cutting/CuttingTools.h"
#include "tools/darts/DartsTools.h"
#include "tools/details/DetailsTools.h"
#include "tools/drafting/DraftingTools.h"
#include "tools/editing/EditingTools.h"
#include "tools/grading/GradingTools.h"
#include "tools/matching/MatchingTools.h"
#include "tools/pieceops/PieceOpsTools.h"
#include "tools/pleats/PleatsTools.h"
#include "tools/select/SelectTools.h"
#include "tools/spread/SpreadTools.h"
#include "tools/transform/TransformTools.h"

void RegisterToolFamilies() {
    RegisterSelectTools();
    RegisterDraftingTools();
    RegisterCurvesTools();
    RegisterEditingTools();
    RegisterCuttingTools();
    RegisterGradingTools();
    RegisterDetailsTools();
    RegisterDartsTools();
    RegisterPleatsTools();
    RegisterMatchingTools();
    RegisterPieceOpsTools();
    RegisterAdjustTools();
    RegisterTransformTools();
    RegisterSpreadTools();
}
