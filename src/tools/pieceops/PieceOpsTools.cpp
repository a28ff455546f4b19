// The pieceops family's tools in the catalog: whole pieces turned into
// assistant lines, rotated, divided, mirrored, joined, moved, flipped, folded
// out and enlarged. One row per command, in command order, then the tools
// without a command, by class name.
#include "tools/pieceops/PieceOpsTools.h"

#include "tools/ToolCatalog.h"
#include "tools/pieceops/DividePattern.h"
#include "tools/pieceops/FlipPattern.h"
#include "tools/pieceops/FoldOutPattern.h"
#include "tools/pieceops/IncreasePattern.h"
#include "tools/pieceops/JoinPattern.h"
#include "tools/pieceops/JoinPatternEx.h"
#include "tools/pieceops/MovePattern.h"
#include "tools/pieceops/PatternToAssistant.h"
#include "tools/pieceops/RotatePattern.h"
#include "tools/pieceops/SymmetryPattern.h"

void RegisterPieceOpsTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_PATTERN_TO_ASSISTANT, MakeTool<CTPatternToAssistant>);
    catalog.SetFactory(ID_TOOL_ROTATE_PATTERN, MakeTool<CTRotatePattern>);
    catalog.SetFactory(ID_TOOL_DIVIDE_PATTERN, MakeTool<CTDividePattern>);
    catalog.SetFactory(ID_TOOL_SYMMETRY_PATTERN, MakeTool<CTSymmetryPattern>);
    catalog.SetFactory(ID_TOOL_JOIN_PATTERN, MakeTool<CTJoinPattern>);
    catalog.SetFactory(ID_TOOL_MOVE_PATTERN, MakeTool<CTMovePattern>);
    catalog.SetFactory(ID_TOOL_FLIP_PATTERN, MakeTool<CTFlipPattern>);
    catalog.SetFactory(ID_TOOL_FOLD_OUT_PATTERN, MakeTool<CTFoldOutPattern>);
    catalog.SetFactory(ID_TOOL_INCREASE_PATTERN, MakeTool<CTIncreasePattern>);
    catalog.RegisterClassTool(kHFlipPatternClass, MakeTool<CTHFlipPattern>);
    catalog.RegisterClassTool(kJoinPatternExClass, MakeTool<CTJoinPatternEx>);
    catalog.RegisterClassTool(kVFlipPatternClass, MakeTool<CTVFlipPattern>);
}
