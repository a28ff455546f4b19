// The grading family's tools in the catalog: grading points, lines and curves
// by distances, lengths, angles and copies, and the length comparison. One row
// per command, in command order, then the tools without a command, by class
// name.
#include "tools/grading/GradingTools.h"

#include "tools/LengthComparisonRefresh.h"
#include "tools/ToolCatalog.h"
#include "tools/grading/AlignSize.h"
#include "tools/grading/AlignXY.h"
#include "tools/grading/AssistantAutoGrade.h"
#include "tools/grading/AssistantParallelGrade.h"
#include "tools/grading/CompareLength.h"
#include "tools/grading/CopyGradeValue.h"
#include "tools/grading/CurveLengthGrade.h"
#include "tools/grading/DistanceOfTwoPoints.h"
#include "tools/grading/DistancePoint.h"
#include "tools/grading/EqualAngleGrade.h"
#include "tools/grading/GradeAssistantCurve.h"
#include "tools/grading/GradeCircle.h"
#include "tools/grading/GradeDataLabel.h"
#include "tools/grading/ParallelGrade.h"
#include "tools/grading/PointSegmentGrade.h"
#include "tools/grading/UnParallel.h"

// Each tool needs a row here before its id or class name can produce it. A row passes the catalog
// a MakeTool instance for the class, not a tool object, so registering builds no tool. A new tool
// needs an id that no other row uses, because the id is all that ties a command to its class here.
void RegisterGradingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    // The length comparison window follows every change a tool makes.
    g_RefreshLengthComparison = [](CGStyle* style) {
        // The window is fetched again on every call, so the hook keeps no pointer that could
        // outlive it. With no window, or a hidden one, the call does nothing, and a change made
        // meanwhile is not passed on later from here.
        if (ICompareLengthWindow* window = GetCompareLengthWindow(); window && window->IsVisible())
            window->Update(style);
    };
    catalog.SetFactory(ID_TOOL_ASSISTANT_PARALLEL_GRADE, MakeTool<CTAssistantCurveParallelGrade>);
    catalog.SetFactory(ID_TOOL_DISTANCE_POINT, MakeTool<CTDistancePoint>);
    catalog.SetFactory(ID_TOOL_COMPARE_LENGTH, MakeTool<CTCompareLength>);
    catalog.SetFactory(ID_TOOL_ALIGN_SIZE, MakeTool<CTAlignSize>);
    catalog.SetFactory(ID_TOOL_GRADE_CIRCLE, MakeTool<CTGradeCircle>);
    catalog.SetFactory(ID_TOOL_GRADE_ASSISTANT_CURVE, MakeTool<CTGradeAssistantCurve>);
    catalog.SetFactory(ID_TOOL_COPY_GRADE_VALUE, MakeTool<CTCopyGradeValue>);
    catalog.SetFactory(ID_TOOL_POINT_SEGMENT_GRADE, MakeTool<CTPointSegmentGrade>);
    catalog.SetFactory(ID_TOOL_ALIGN_XY, MakeTool<CTAlignXY>);
    catalog.SetFactory(ID_TOOL_UNPARALLEL, MakeTool<CTUnParallel_P>);
    catalog.SetFactory(ID_TOOL_CURVE_LENGTH_GRADE, MakeTool<CTCurveLengthGradeXY>);
    catalog.SetFactory(ID_TOOL_ASSISTANT_AUTO_GRADE, MakeTool<CTAssistantCurveAutoGrade>);
    catalog.SetFactory(ID_TOOL_PARALLEL_GRADE, MakeTool<CTParallelGrade>);
    // The three equal-angle tools are separate classes with separate ids, so each has a row of its
    // own.
    catalog.SetFactory(ID_TOOL_EQUAL_ANGLE_GRADE, MakeTool<CTEqualAngleGrade>);
    catalog.SetFactory(ID_TOOL_EQUAL_ANGLE_GRADE_XY, MakeTool<CTEqualAngleGrade_XY>);
    catalog.SetFactory(ID_TOOL_EQUAL_ANGLE_GRADE_EXTEND, MakeTool<CTEqualAngleGrade_Extend>);
    catalog.SetFactory(ID_TOOL_GRADE_LABEL, MakeTool<CTGradeDataLabel>);
    // With no command id to go by, kClassName is the key of this row, and whoever asks the catalog
    // for the tool must use that same text.
    catalog.RegisterClassTool(CTDistanceOfTwoPoints::kClassName, MakeTool<CTDistanceOfTwoPoints>);
}
