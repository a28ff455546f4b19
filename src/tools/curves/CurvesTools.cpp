// The curves family's tools in the catalog: lines and curves, compasses, arcs,
// alignment, the line-adjust tool and its stretch mode, curve replacement. One
// row per command, in command order, then the tools without a command, by class
// name.
#include "tools/curves/CurvesTools.h"

#include "tools/ToolCatalog.h"
#include "tools/curves/Align.h"
#include "tools/curves/AngleLine.h"
#include "tools/curves/ArcCSE.h"
#include "tools/curves/ArcConLine.h"
#include "tools/curves/ArcCutLine.h"
#include "tools/curves/ArcTangent.h"
#include "tools/curves/Compasses.h"
#include "tools/curves/Curve.h"
#include "tools/curves/CurveAdjust.h"
#include "tools/curves/CurveFixLength.h"
#include "tools/curves/ReplaceCurve.h"
#include "tools/curves/ThreePointArc.h"

void RegisterCurvesTools() {
    CToolCatalog& catalog = GetToolCatalog();
    // The line-adjust tool starts in its own mode, and in its move-line-end
    // mode through the stretch command.
    catalog.SetAfterSwitch(ID_TOOL_CURVE_ADJUST, [](CTKSTool& tool) {
        if (auto* adjust = dynamic_cast<CTCurveAdjust*>(&tool)) adjust->m_bMoveEnd = 0;
    });
    catalog.SetAfterSwitch(ID_TOOL_CURVE_MOVE_END, [](CTKSTool& tool) {
        if (auto* adjust = dynamic_cast<CTCurveAdjust*>(&tool)) adjust->m_bMoveEnd = 1;
    });
    catalog.SetFactory(ID_TOOL_COMPASSES, MakeTool<CTCompasses>);
    catalog.SetFactory(ID_TOOL_CURVE_FIX_LENGTH, MakeTool<CTCurveFixLength>);
    catalog.SetFactory(ID_TOOL_ROUND_CORNER, MakeTool<CTArcConLine>);
    catalog.SetFactory(ID_TOOL_ANGLE_LINE, MakeTool<CTAngleLine>);
    catalog.SetFactory(ID_TOOL_3POINT_ARC, MakeTool<CT3PointArc>);
    catalog.SetFactory(ID_TOOL_ARC_CSE, MakeTool<CTArcCSE>);
    catalog.SetFactory(ID_TOOL_ARC_TANGENT, MakeTool<CTArcTangent>);
    catalog.SetFactory(ID_TOOL_CURVE_ADJUST, MakeTool<CTCurveAdjust>);
    catalog.SetFactory(ID_TOOL_CURVE, MakeTool<CTCurve>);
    catalog.SetFactory(ID_TOOL_ALIGN, MakeTool<CTAlign>);
    catalog.SetFactory(ID_TOOL_REPLACE_CURVE, MakeTool<CTReplaceCurve>);
    catalog.SetFactory(ID_TOOL_ARC_CUT, MakeTool<CTArcCutLine>);
    catalog.RegisterClassTool(kBorderToolClass, MakeTool<CTAssistantCurveToBorder>);
}
