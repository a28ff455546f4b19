// Program-wide settings of the screen and the user interface: length display,
// point marks, display switches, work-area and scheme colours, fonts, the line
// palette and the quick toolbar's choices. Lengths are mm x 10000, colours
// 0x00BBGGRR, switches 0 or 1. Defaults are set by SetDefaultSettings (Settings.h).
#pragma once

#include "platform/Types.h"

#include <array>

// Length display.
extern int g_LengthUnit;                  // 0 and 1 inch, 2 cm, 3 mm, 4 Chinese cun
extern int g_LengthPrecision;             // 1..10000, or an inch-fraction denominator 2..2048
extern int g_FractionDefaultDenominator;  // typed inch fractions default to the precision
extern int g_ShowExactWithFractions;      // length comparison shows exact values with fractions

// Point marks in pixels: the dot (picture 196), the dot with rays (197), the square (198).
extern int g_PointDotSize;
extern int g_PointMarkSize2;
extern int g_PointMarkSize3;
extern float g_LineThickness;  // 0.0..1.0 added to every screen line width
// The width of a tool's own lines on the screen (rubber lines, picks and
// previews): one pixel and the line thickness, as a normal line is drawn.
inline float ToolLineWidth() { return 1.0f + g_LineThickness; }
// A tool's lines that stand out from the normal ones beneath them (a piece's
// turn line, the lines a tool is about to act on): one pixel wider.
inline float WideToolLineWidth() { return ToolLineWidth() + 1.0f; }
extern int g_PickRadius;       // pixels

// Display switches (the frame's view commands toggle them).
extern int g_ShowSeamLines;
extern int g_ShowSeamAmount;
extern int g_ShowGradePoints;
extern int g_ShowNonGradePoints;
extern int g_ShowAssistLines;
extern int g_ShowTempAssistLines;
extern int g_ShowStitchLines;
extern int g_ShowQuiltLines;
extern int g_ShowReferenceLines;
extern int g_ShowGradeNotes;
extern int g_ShowRulers;
extern int g_ShowPieceList;
extern int g_PieceListSide;  // 0 left, 1 right, 2 top, 3 bottom
extern int g_ShowPaperRange;
extern int g_MatchOneSize;
extern int g_ShowChordHeight;
extern int g_ShowDrafting;
extern int g_ShowPieces;
extern int g_FillPieces;
extern int g_ShowOnePiece;
extern int g_ShowVariableNotes;
extern int g_SizeNamesByGradeType;
extern int g_UseSmoothCurves;
extern int g_WheelZoom;
extern int g_ViewCursorOption;
extern int g_ViewFitMargin;
extern double g_ScreenWidthMM;  // physical width of the screen, for 1:1 display
extern int g_LanguageIndex;

// Grading annotations: sizes in mm x 10000.
extern int g_GradeNoteSize1;
extern int g_GradeNoteSize2;

// Colours kept in "config.dat" and in the interface schemes.
extern COLORREF g_AnnotationColor;
extern COLORREF g_TempAssistLineColor;
extern COLORREF g_ReferenceLineColor;
extern COLORREF g_ShadowColor;
extern COLORREF g_LaserTemplateColor;

// The 19 colours of an interface scheme, in the order the scheme file stores them.
extern COLORREF g_PieceListBackColor;
extern COLORREF g_PieceListOutlineColor;
extern COLORREF g_PieceListNumberColor;
extern COLORREF g_ViewBackColor;
extern COLORREF g_MarkColor1;
extern COLORREF g_MarkColor2;
extern COLORREF g_MarkColor3;
extern COLORREF g_MarkColor4;
extern COLORREF g_SizeHintColor;
extern COLORREF g_PieceColor;
extern COLORREF g_SelectedPieceColor;
extern COLORREF g_PieceMarkColor1;
extern COLORREF g_PieceMarkColor2;
extern COLORREF g_ScanBackColor;
extern COLORREF g_GridColor;
extern COLORREF g_ToolBarColor;
extern COLORREF g_RulerColor;
extern COLORREF g_RulerTickColor;
extern COLORREF g_TitleBarColor;

// Fonts. Length fonts hold their height in mm x 10000; the tool-hint and
// system-display fonts hold a pixel height (negative, the platform's way).
extern LOGFONT g_GrainLineFont;
extern LOGFONT g_SizeVariableFont;
extern LOGFONT g_SeamAmountFont;
extern LOGFONT g_GradeNoteFont;
extern LOGFONT g_ToolHintFont;
extern LOGFONT g_TextToolFont;
extern LOGFONT g_SystemDisplayFont;

// Line palette of the quick toolbar and the choices for new lines.
constexpr int kLineColorPaletteSize = 64;
extern COLORREF g_LineColorPalette[kLineColorPaletteSize];
extern COLORREF g_LineColor;  // colour of new lines, one of the palette colours
extern int g_LineStyle;       // pen style 0..3
extern int g_LineKind;        // 1 a pen-style line, 2 the fifth entry of the line-type list
extern int g_CurveShapeKind;
extern int g_CurveShapeVariant;
extern int g_AssistLineOutput;  // 0 pen, 1 knife cutting in, 2 knife cutting through

// Run-time states of the view that every start (and every reset) begins with.
extern int g_InViewDraw;          // the view is inside its drawing pass
extern int g_ShowSegmentLengths;  // lengths between grading points on borders
extern int g_LabelSize;           // the one size whose grain line is drawn, -1 every size
