// Program-wide settings of plotting, cutting and printing. Lengths are
// mm x 10000; switches 0 or 1. Defaults are set by SetDefaultSettings.
#pragma once

extern int g_PlotLineWidth;
extern int g_PlotPointRadius;   // half the plotted point diameter
extern int g_PlotDashLength1;   // line type 1, also a dashed outer outline
extern int g_PlotDashLength2;
extern int g_PlotDashLength3;
// Dash lengths of plot line styles 1 to 3 for the drafting-template and
// oldest-format models, in 1/100 mm; not stored, apart from the three above.
extern int g_PlotStyleDashLength1;
extern int g_PlotStyleDashLength2;
extern int g_PlotStyleDashLength3;
extern int g_PlotCutOutline;    // cut the outline with the knife
extern int g_PlotFixedSegment;  // uncut bridge length; below 250 means no bridges
extern int g_PlotCutSegment;    // length cut between bridges, at least 1000
extern int g_PlotGrainLine;
extern int g_PlotNetNotches;
extern int g_PlotSeamOutline;
extern int g_PlotInnerLineStyle;  // 0 solid, 1 dashed
extern int g_PlotOuterLineType;   // 0 solid, 1 dashed
extern int g_PlotSameNotchType;
extern int g_PlotNotchType;       // 1 T, 2 V, 3 U, 4 I, 5 box
extern int g_PlotSymmetricWhole;  // 0: one half with two half circles on the axis
extern int g_PlotFoldMarksOneSize;  // no page edits it; not stored
extern int g_AutoArrangeOption;

// Remembered values of the print-pattern dialog 936.
extern double g_PrintValue1;
extern double g_PrintValue2;
extern double g_PrintValue3;
extern double g_PrintValue4;
extern int g_PrintOption1;
extern int g_PrintOption2;
extern int g_PrintOption3;
extern double g_PrintScale;
extern int g_PrintOption4;
