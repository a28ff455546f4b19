// Program-wide settings that tools and their dialogs read and remember: grain
// lines, notches, drill holes, darts, pleats, quilting, stitch lines, photo
// recognition, exchange options, hatch lines and grading. Lengths mm x 10000.
// Defaults are set by SetDefaultSettings (Settings.h).
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>

// Grain lines.
extern std::string g_GrainLineText1;  // text code above the grain line ("&P")
extern std::string g_GrainLineText2;  // text code below the grain line ("&M")
extern int g_GrainLineShowInfo;
extern int g_GrainLineTextScaled;
extern int g_GrainLineAllSizeNames;
extern int g_GrainLineFixedSize;  // 0 automatic size, 1 a given maximum
extern int g_GrainLineLength;     // the given maximum, at least 10000
extern int g_GrainLineLength2;    // at most half the first
extern int g_GrainLineDirection;  // 0 both ways horizontal .. 5 right

// Notches.
extern int g_NotchType;  // 1 T, 2 V, 3 U, 4 I, 5 box
extern int g_NotchWidth;
extern int g_NotchDepth;
extern double g_NotchAngle;  // degrees
extern int g_NotchCommand;   // 0 cut, 1 draw only, 2 M68
extern int g_NotchOption;
extern int g_DoubleNotchSpacing;
extern int g_CornerNotchValue;
extern int g_MultiNotchOneWay;
extern int g_NotchDlgValue;
extern int g_NotchDlgValue2;
extern int g_MatchNotchValue1;  // matching-notch dialog 891 and rotate-dart dialog 960
extern int g_MatchNotchValue2;

// Drill holes and darts.
constexpr int kDrillPresetRows = 15;
constexpr int kDrillPresetColumns = 5;
extern int g_DrillDlgValue;
extern double g_DrillDlgNumber;
extern int g_DrillPresets[kDrillPresetRows][kDrillPresetColumns];
extern int g_DrillRadius;
extern int g_DrillCommand;  // 0 drill, 1 draw only, 2 M43, 3 M44, 4 M45
extern int g_DartPunchTip;
extern int g_DartPunchWaist;
extern int g_DartPunchBase;
extern int g_VDartValue;

// Pieces, templates and tool dialogs.
extern int g_TemplateLength1;
extern int g_TemplateCount;
extern int g_TemplateLength2;
extern int g_ScaleDlgMode;
extern int g_PleatSpreadMode;
extern int g_PleatSpreadValue1;
extern int g_PleatSpreadValue2;
extern int g_PleatSpreadFlag1;
extern int g_PleatSpreadFlag2;
extern int g_DefaultPieceCount;
extern int g_PointDlgValue;
extern int g_SpreadLength1;  // arc-spread, cut-apart and replace-curve tools
extern int g_SpreadLength2;
extern int g_HVCorrectValue1;  // horizontal and vertical correction dialog 632
extern int g_HVCorrectValue2;
extern int g_HVCorrectValue3;
extern int g_ShowByFabricOption;
extern int g_ScissorsOption;
extern int g_AutoSeamAllowance;
extern int g_AutoSeamAmount;
extern int g_SizeDlgOption;
extern int g_InterliningOption;

// Quilting and stitch-line tools.
extern int g_QuiltOption1;
extern int g_QuiltOption2;
extern int g_QuiltOption3;
extern int g_QuiltOption4;
extern int g_QuiltOption5;
extern int g_QuiltOption6;
extern double g_QuiltAngle1;
extern double g_QuiltAngle2;
extern int g_QuiltSpacing;
extern int g_QuiltOption7;
extern int g_QuiltOption8;
extern int g_StitchOption1;
extern int g_StitchOption2;
extern int g_StitchOption3;
extern int g_StitchOption4;
extern int g_StitchOption5;
extern int g_StitchOption6;
extern int g_StitchLength1;
extern int g_StitchLength2;
extern int g_StitchOption7;

// Photo recognition.
extern int g_PhotoOption1;
extern int g_PhotoOption2;
extern double g_PhotoValue1;
extern double g_PhotoValue2;
extern int g_PhotoOption3;
extern int g_PhotoOption4;
extern int g_PhotoOption5;
extern int g_PhotoOption6;
extern std::string g_PhotoText;
extern int g_PhotoOption7;
extern CPointList g_PhotoPoints;  // integer pairs in file order
extern int g_PhotoOption8;

// Exchange: ASTM export (English characters, notches, content, piece texts,
// control points at notches) and DXF import.
constexpr int kASTMExportOptionCount = 5;
extern int g_ASTMExportOptions[kASTMExportOptionCount];
extern int g_ASTMExportMore1;
extern int g_ASTMExportMore2;
extern int g_ASTMExportMore3;
extern int g_ASTMExportMore4;
extern int g_DXFImportOption1;
extern int g_DXFImportOption2;

// Hatch lines and laser templates.
extern int g_HatchOption;
extern int g_HatchSpacing;
extern double g_HatchAngle;
extern int g_HatchLength1;
extern int g_HatchLength2;
extern int g_HatchLength3;

// Grading.
extern int g_GradeBarOption;
extern int g_GradeBarOption2;
extern int g_AutoGradeSign;
extern int g_GradeAllGroups;

// Not stored: every start begins with these values.
extern int g_EqualParts;
extern int g_SelectSmallestSegment;
extern int g_UseSizeDialog;
extern int g_UsePointOffsetDialog;
extern int g_ParallelOption;
extern int g_ParallelDistance;
extern int g_AdjustToolMode;
extern int g_PointPositionMode;  // point-on-line dialog: 0 by length, 1 by ratio
