// g_TplSettings: the settings the drafting template model reads while it shows
// formulas, draws and plots. Nothing of it is stored: SetTemplateDefaults
// fills it from the program's settings after "config.dat" was read (and tests
// call it in SetUp).
#pragma once

#include "platform/Types.h"

struct CTplSettings {
    int lengthUnit = 3;             // the display unit formulas show their values in
    int lengthPrecision = 10;       // its precision (or inch-fraction denominator)
    int fractionDenominator = 16;   // typed inch fractions
    LOGFONT font;                   // a copy of g_SeamAmountFont
    int pointMarkerRadius = 2;      // pixels
    int plotPenWidth = 35;          // 1/100 mm
    int pointPlotMarkerSize = 100;  // 1/100 mm
    int textTrueSize = 1;
    int textMinHeight = 100;        // 1/100 mm
    int curvesCrossLines = 1;
    int curvesCrossCurves = 1;
    // Output of template pieces.
    int plotItemsOnCutterOnly = 0;  // placed plots of items on devices with a cutter only
    int plotGrainLine = 1;          // grain lines in the placed plot
    int grainBaseSizeOnly = 1;      // grain lines draw and plot the base size only
    int grainLengthFixed = 0;       // arrowheads from the two lengths below
    int grainMaxLength = 20000;     // 1/100 mm
    int grainArrowLength = 2000;    // 1/100 mm
    int writeCutOutline = 1;        // the flattened piece record adds the cut outline
    int cutOutlineKind = 1;
    int negativeOuterIsCut = 1;
    int penColorIndex = 0;          // palette index pen 1 gets back after an item plotted
    int drillWidth = 400;           // a drill hole's rectangle when the file stores none
    int drillHeight = 200;
    // Darts and notches.
    int dartLegsFull = 1;           // V-dart legs in full; 0: notches and a piece at the apex
    int showSeamLine = 1;           // the seam line is output
    int markSeamLine = 1;           // notches and darts are also output on the seam line
    int sameNotchType = 0;          // notches on the outermost line take notchType in placed output
    int notchType = 1;              // 1 T, 2 V, 3 U, 4 I, 5 Box
    int showOuterLine = 1;          // items on the outermost outline are output
    int outerLineSolid = 0;         // the outermost line solid (1) or dashed (0)
    int seamLineSolid = 1;          // the seam line solid (1) or dashed (0)
    int showSeamWidths = 1;         // the outline labels its seam-allowance widths
    int pleatMarkOffset = 500;      // first pleat mark along the start line, 1/100 length unit
    int pleatMarkCount = 3;
    int pleatMarkSpacing = 300;     // 1/100 length unit
};

extern CTplSettings g_TplSettings;

// The type of a notch on the outermost line in placed output: the common type
// when every item is to show the same, else the item's own.
inline int TplOuterNotchType(int own) { return g_TplSettings.sameNotchType ? g_TplSettings.notchType : own; }

void SetTemplateDefaults();
