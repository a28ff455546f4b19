// The program-wide settings the piece curves read, under the names their
// drawing, plotting and picking use; each is the settings table's own field,
// not a copy (see settings/Settings.h).
#pragma once

#include "model/draw/PlotJob.h"
#include "settings/Settings.h"

inline int& g_ShowSeamValues = g_ShowSeamAmount;
inline int& g_ShowGradingPoints = g_ShowGradePoints;
inline int& g_ShowNonGradingPoints = g_ShowNonGradePoints;
inline int& g_ShowGradeLabels = g_ShowGradeNotes;
inline LOGFONT& g_SeamValueFont = g_SeamAmountFont;
inline float& g_ScreenLineWidth = g_LineThickness;
inline int& g_PlotInnerLineType = g_PlotInnerLineStyle;
inline int& g_PlotPatternLength1 = g_PlotDashLength1;
inline int& g_PlotPatternLength2 = g_PlotDashLength2;
inline int& g_PlotPatternLength3 = g_PlotDashLength3;
inline int& g_PointSize = g_PointDotSize;
inline int& g_GradingPointMarkSize = g_PointMarkSize3;
// Grade labels: arrow lengths on screen and on plots (mm x 10000), their font.
inline int& g_GradeLabelScreenArrowLength = g_GradeNoteSize1;
inline int& g_GradeLabelArrowLength = g_GradeNoteSize2;
inline LOGFONT& g_GradeLabelFont = g_GradeNoteFont;
