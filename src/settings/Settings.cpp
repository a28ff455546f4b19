// Definitions of the program-wide settings and their defaults. SetDefaultSettings
// is the one place that gives each setting its starting value; a static object
// at the end of this file runs it once, so the settings hold their defaults even
// before the program or a test resets them.
#include "settings/Settings.h"
#include "settings/PleatSettings.h"
#include "settings/Themes.h"

#include "platform/TextMetrics.h"
#include "settings/SettingUnits.h"
#include "settings/SettingsStrings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// ---- ViewSettings.h
int g_LengthUnit;
// The defaults write these globals in several steps: SetBaseDefaults, SetViewDefaults,
// SetPlotDefaults, SetToolDefaults and SetFileDefaults each set a part, and a section here may be
// split between them. A new setting needs a line in one of them, or a reset leaves it unchanged.
int g_LengthPrecision;
int g_FractionDefaultDenominator;
int g_ShowExactWithFractions;
int g_PointDotSize;
int g_PointMarkSize2;
int g_PointMarkSize3;
float g_LineThickness;
int g_PickRadius;
int g_ShowSeamLines;
int g_ShowSeamAmount;
int g_ShowGradePoints;
int g_ShowNonGradePoints;
int g_ShowAssistLines;
int g_ShowTempAssistLines;
int g_ShowStitchLines;
int g_ShowQuiltLines;
int g_ShowReferenceLines;
int g_ShowGradeNotes;
int g_ShowRulers;
int g_ShowPieceList;
int g_PieceListSide;
int g_ShowPaperRange;
int g_MatchOneSize;
int g_ShowChordHeight;
int g_ShowDrafting;
int g_ShowPieces;
int g_FillPieces;
int g_ShowOnePiece;
int g_ShowVariableNotes;
int g_SizeNamesByGradeType;
int g_UseSmoothCurves;
int g_WheelZoom;
int g_ViewCursorOption;
int g_ViewFitMargin;
// Taken from CSystemDefaults at each reset, so it is 340.0 until SetSystemDefaults has been given
// another width and the defaults are set again.
double g_ScreenWidthMM;
int g_LanguageIndex;
int g_GradeNoteSize1;
int g_GradeNoteSize2;
COLORREF g_AnnotationColor;
COLORREF g_TempAssistLineColor;
COLORREF g_ReferenceLineColor;
COLORREF g_ShadowColor;
COLORREF g_LaserTemplateColor;
COLORREF g_PieceListBackColor;
COLORREF g_PieceListOutlineColor;
COLORREF g_PieceListNumberColor;
COLORREF g_ViewBackColor;
COLORREF g_MarkColor1;
COLORREF g_MarkColor2;
COLORREF g_MarkColor3;
COLORREF g_MarkColor4;
COLORREF g_SizeHintColor;
COLORREF g_PieceColor;
COLORREF g_SelectedPieceColor;
COLORREF g_PieceMarkColor1;
COLORREF g_PieceMarkColor2;
COLORREF g_ScanBackColor;
COLORREF g_GridColor;
COLORREF g_ToolBarColor;
COLORREF g_RulerColor;
COLORREF g_RulerTickColor;
COLORREF g_TitleBarColor;
// By default a font height here is a positive setting length in 1/10000 mm, except in
// g_ToolHintFont and g_SystemDisplayFont, which hold a negative pixel height. Code that draws with
// one of these fonts must know which form it has before converting.
LOGFONT g_GrainLineFont;
LOGFONT g_SizeVariableFont;
LOGFONT g_SeamAmountFont;
LOGFONT g_GradeNoteFont;
LOGFONT g_ToolHintFont;
LOGFONT g_TextToolFont;
LOGFONT g_SystemDisplayFont;
// A COLORREF keeps red in its lowest byte, so the hex values of the default palette read blue,
// green, red: 0x0000FF is pure red and 0xFF0000 pure blue.
COLORREF g_LineColorPalette[kLineColorPaletteSize];
COLORREF g_LineColor;
int g_LineStyle;
int g_LineKind;
int g_CurveShapeKind;
int g_CurveShapeVariant;
int g_AssistLineOutput;
int g_InViewDraw;
int g_ShowSegmentLengths;
int g_LabelSize;

// ---- PlotSettings.h
int g_PlotLineWidth;
int g_PlotPointRadius;
int g_PlotDashLength1;
int g_PlotDashLength2;
int g_PlotDashLength3;
int g_PlotStyleDashLength1;
int g_PlotStyleDashLength2;
int g_PlotStyleDashLength3;
int g_PlotCutOutline;
int g_PlotFixedSegment;
int g_PlotCutSegment;
int g_PlotGrainLine;
int g_PlotNetNotches;
int g_PlotSeamOutline;
int g_PlotInnerLineStyle;
int g_PlotOuterLineType;
int g_PlotSameNotchType;
int g_PlotNotchType;
int g_PlotSymmetricWhole;
int g_PlotFoldMarksOneSize;
int g_AutoArrangeOption;
double g_PrintValue1;
double g_PrintValue2;
double g_PrintValue3;
double g_PrintValue4;
int g_PrintOption1;
int g_PrintOption2;
int g_PrintOption3;
double g_PrintScale;
int g_PrintOption4;

// ---- ToolSettings.h
std::string g_GrainLineText1;
std::string g_GrainLineText2;
int g_GrainLineShowInfo;
int g_GrainLineTextScaled;
int g_GrainLineAllSizeNames;
int g_GrainLineFixedSize;
int g_GrainLineLength;
int g_GrainLineLength2;
int g_GrainLineDirection;
int g_NotchType;
int g_NotchWidth;
int g_NotchDepth;
double g_NotchAngle;
int g_NotchCommand;
int g_NotchOption;
int g_DoubleNotchSpacing;
int g_CornerNotchValue;
int g_MultiNotchOneWay;
int g_NotchDlgValue;
int g_NotchDlgValue2;
int g_MatchNotchValue1;
int g_MatchNotchValue2;
int g_DrillDlgValue;
double g_DrillDlgNumber;
int g_DrillPresets[kDrillPresetRows][kDrillPresetColumns];
int g_DrillRadius;
int g_DrillCommand;
int g_DartPunchTip;
int g_DartPunchWaist;
int g_DartPunchBase;
int g_VDartValue;
int g_TemplateLength1;
int g_TemplateCount;
int g_TemplateLength2;
int g_ScaleDlgMode;
int g_PleatSpreadMode;
int g_PleatSpreadValue1;
int g_PleatSpreadValue2;
int g_PleatSpreadFlag1;
int g_PleatSpreadFlag2;
int g_DefaultPieceCount;
int g_PointDlgValue;
int g_SpreadLength1;
int g_SpreadLength2;
int g_HVCorrectValue1;
int g_HVCorrectValue2;
int g_HVCorrectValue3;
int g_ShowByFabricOption;
int g_ScissorsOption;
int g_AutoSeamAllowance;
int g_AutoSeamAmount;
int g_SizeDlgOption;
int g_InterliningOption;
int g_QuiltOption1;
int g_QuiltOption2;
int g_QuiltOption3;
int g_QuiltOption4;
int g_QuiltOption5;
int g_QuiltOption6;
double g_QuiltAngle1;
double g_QuiltAngle2;
int g_QuiltSpacing;
int g_QuiltOption7;
int g_QuiltOption8;
int g_StitchOption1;
int g_StitchOption2;
int g_StitchOption3;
int g_StitchOption4;
int g_StitchOption5;
int g_StitchOption6;
int g_StitchLength1;
int g_StitchLength2;
int g_StitchOption7;
int g_PhotoOption1;
int g_PhotoOption2;
double g_PhotoValue1;
double g_PhotoValue2;
int g_PhotoOption3;
int g_PhotoOption4;
int g_PhotoOption5;
int g_PhotoOption6;
std::string g_PhotoText;
int g_PhotoOption7;
CPointList g_PhotoPoints;
int g_PhotoOption8;
int g_ASTMExportOptions[kASTMExportOptionCount];
int g_ASTMExportMore1;
int g_ASTMExportMore2;
int g_ASTMExportMore3;
int g_ASTMExportMore4;
int g_DXFImportOption1;
int g_DXFImportOption2;
int g_HatchOption;
int g_HatchSpacing;
double g_HatchAngle;
int g_HatchLength1;
int g_HatchLength2;
int g_HatchLength3;
int g_GradeBarOption;
int g_GradeBarOption2;
int g_AutoGradeSign;
int g_GradeAllGroups;
int g_EqualParts;
int g_SelectSmallestSegment;
int g_UseSizeDialog;
int g_UsePointOffsetDialog;
int g_ParallelOption;
int g_ParallelDistance;
int g_AdjustToolMode;
int g_PointPositionMode;

// ---- FileSettings.h
CAutoBackup g_AutoBackup;

// Zero means that no timer is wanted: either the backup is off, or it is made at every step and
// needs no clock. Otherwise the interval counts, with 10 standing in for zero or a negative
// number, so an interval of 25 gives 25 and one of 0 gives 10 rather than being taken for "off".
int AutosaveTimerMinutes() {
    if (!g_AutoBackup.m_nUse || g_AutoBackup.m_nEveryStep) return 0;
    return g_AutoBackup.m_nInterval > 0 ? g_AutoBackup.m_nInterval : 10;
}
int g_BackupByStyleName;
int g_FixedSaveFolderOnly;
std::string g_FixedSaveFolder;
int g_SaveCopyOnSave;
std::string g_SaveCopyFolder;
std::string g_LastFilePath;
std::string g_PictureLibraryPath;
std::string g_StyleDlgPath;
// Change it through RememberLastStylePath during normal work, since a direct assignment does not
// reach the function set by SetLastStylePathStore.
std::string g_LastStylePath;

namespace {
// The function object is created at the first call, so it can be set or asked for at any time,
// even while other static objects are still being constructed. It stays empty until
// SetLastStylePathStore fills it.
std::function<void(const std::string&)>& LastStylePathStore() {
    static std::function<void(const std::string&)> store;
    return store;
}
}  // namespace

// Keeps the path in memory and hands it to the store function, if there is one. An unchanged path
// returns early, so saving the same style repeatedly does not call the store each time.
void RememberLastStylePath(const std::string& path) {
    if (path == g_LastStylePath) return;
    // The global changes before the store runs, so a store function that reads g_LastStylePath
    // sees the new path, and one that calls back with the same path returns at once.
    g_LastStylePath = path;
    // Calling an empty std::function throws, hence the test; without a store the path lives only
    // in memory.
    if (LastStylePathStore()) LastStylePathStore()(path);
}

// Replaces the earlier store function. The current path is not passed to the new one; it first
// hears of the next change. An empty function turns the storing off.
void SetLastStylePathStore(std::function<void(const std::string&)> store) { LastStylePathStore() = std::move(store); }
std::string g_SizeDlgText;
std::string g_BaseSizeName;
std::string g_DictionaryNames[kDictionaryCount];

// Refuses path separators, the wildcards * and ?, and two dots in a row anywhere in the name. A
// single dot is accepted: "a.b" passes, while "a..b" and "a/b" do not. An empty name passes too,
// as neither search finds anything in it.
bool IsSafeDictionaryName(const std::string& name) {
    return name.find_first_of("/\\*?") == std::string::npos && name.find("..") == std::string::npos;
}
int g_ConfigReserved[kConfigReservedCount];

// ---- DigitizerSettings.h and CustomBar.h: defined here so that the initial
// defaults below never run before these objects are constructed.
CDigitizerSettings g_DigitizerSettings;
int g_DigitizerNotchPointType;
std::string g_CustomBarScheme;
std::string g_CustomBarNames[kCustomBarCount];
CArray<UINT> g_CustomCommandLists[kCommandListCount];

// ---- System defaults and fonts

namespace {

// A local static, constructed at the first call. The initial reset at the end of this file already
// needs it during static construction, and in this way it finds the values written in
// CSystemDefaults whatever ran before.
CSystemDefaults& SystemDefaults() {
    static CSystemDefaults defaults;
    return defaults;
}

// The line palette of a fresh installation.
constexpr COLORREF kDefaultLinePalette[kLineColorPaletteSize] = {
    0xCEC8FF, 0xADCFEF, 0x1FACF2, 0xE796A5, 0xCEB6CE, 0x9CCF9D, 0x84DFEE, 0xCFCF7B,
    0x24C2D4, 0x7BAEC7, 0x8ABFBB, 0xC27D06, 0x00FFD9, 0x9797FF, 0x8BA63F, 0xF2AFCC,
    0x68AFF2, 0xCA9CFC, 0xA39306, 0x3BB4D9, 0xD6D6AE, 0xCA98D1, 0x00FFAE, 0x6E85F3,
    0xC29906, 0xD479E0, 0x00FFC4, 0x7D7DFA, 0xF596B4, 0xF2D516, 0x8300C4, 0x00E5FF,
    0xD8F098, 0x18D8DB, 0xFFEA00, 0x4AB7EF, 0xC25E06, 0xB5A409, 0xD08FD9, 0x8ABCEB,
    0x59BA90, 0x00FF62, 0xB371FA, 0x00D0FF, 0xCFCF7B, 0xBFF2FF, 0xBBFF00, 0xF2A29E,
    0xCCCCE3, 0xFFFFFF, 0xBEBEBE, 0x949596, 0x6F7072, 0x000000, 0xFF0000, 0x0000FF,
    0x00FF00, 0xDAA500, 0x338C0A, 0x00FBFF, 0x00AAFF, 0x0055FF, 0xCD03FF, 0xFC03F4};

// The user-interface fonts keep a pixel height: 12 pixels, the platform's negative form.
constexpr LONG kInterfaceFontHeight = -12;

}  // namespace

// Only stores the values. g_ScreenWidthMM and g_LanguageIndex take them over when SetViewDefaults
// next runs, so call SetDefaultSettings afterwards for them to have an effect.
void SetSystemDefaults(const CSystemDefaults& defaults) { SystemDefaults() = defaults; }
const CSystemDefaults& GetSystemDefaults() { return SystemDefaults(); }

// The provider gives the height in pixels, often in the negative form, and the absolute value
// drops that sign. At 96 pixels per inch, -12 pixels are 12 / 96 inch or 3.175 mm, so the height
// becomes 31750.
void GetDefaultGuiFont(LOGFONT* pFont) {
    *pFont = GetScreenTextMetrics().GetDefaultGuiFont();
    // Pixels to a setting length at the screen's vertical resolution; the
    // result of the conversion is never the int minimum, so its size is.
    pFont->lfHeight = std::abs(PixelsToSetting(pFont->lfHeight, 0));
    // With width 0 the platform picks the width that suits the height. A width kept from the
    // provider would still be in pixels beside a height that no longer is.
    pFont->lfWidth = 0;
    pFont->lfQuality = 1;
}

// Can be called by itself, and then leaves the tool, file and remaining view settings as they are.
// It also holds most of the plot settings, with the rest in SetPlotDefaults, so resetting the plot
// settings as a group takes both functions.
void SetBaseDefaults() {
    g_LengthUnit = 2;
    g_LengthPrecision = 100;
    g_FractionDefaultDenominator = 1;
    g_PointDotSize = 2;
    g_PointMarkSize2 = 5;
    g_PointMarkSize3 = 6;
    g_LineThickness = 0.4f;
    g_PlotLineWidth = 3500;
    g_PlotPointRadius = 10000;
    // Setting lengths count 10000 to the millimetre, so these three dashes are 3 mm, 2 mm and 8 mm
    // long.
    g_PlotDashLength1 = 30000;
    g_PlotDashLength2 = 20000;
    g_PlotDashLength3 = 80000;
    g_PlotStyleDashLength1 = 300;
    g_PlotStyleDashLength2 = 300;
    g_PlotStyleDashLength3 = 500;
    g_PlotCutOutline = 1;
    g_PlotFixedSegment = 30000;
    g_PlotCutSegment = 80000;
    g_PlotGrainLine = 1;
    g_PlotNetNotches = 1;
    g_PlotSeamOutline = 1;
    g_PlotInnerLineStyle = 0;
    g_PlotOuterLineType = 1;
    g_PlotSameNotchType = 0;
    g_PlotNotchType = 1;
    // Theme colours 20 to 24, which "config.dat" keeps too.
    for (int i = kThemeBlockColorCount; i < kThemeColorCount; ++i) SetThemeColorDefault(i);
    g_GrainLineText1 = "&P";
    g_GrainLineText2 = "&M";
    g_GrainLineShowInfo = 1;
    g_GrainLineTextScaled = 1;
    g_GrainLineAllSizeNames = 0;
    g_GrainLineFixedSize = 1;
    // 1000000 is 100 mm and the second length, 150000, is 15 mm.
    g_GrainLineLength = 1000000;
    g_GrainLineLength2 = 150000;
    g_ShowSeamLines = 1;
    g_ShowSeamAmount = 1;
    g_ShowGradePoints = 1;
    g_ShowNonGradePoints = 1;
    g_ShowAssistLines = 1;
    g_ShowTempAssistLines = 1;
    g_ShowStitchLines = 1;
    g_ShowQuiltLines = 1;
    g_ShowReferenceLines = 1;
    g_PlotSymmetricWhole = 1;
    g_ShowGradeNotes = 0;
    g_GradeNoteSize1 = 80000;
    g_GradeNoteSize2 = 160000;
    // These fonts keep the height in setting units that GetDefaultGuiFont works out, unlike the
    // interface fonts in SetViewDefaults. Each gets its own copy, so changing one later does not
    // alter the others.
    for (LOGFONT* font : {&g_GrainLineFont, &g_SizeVariableFont, &g_SeamAmountFont, &g_GradeNoteFont})
        GetDefaultGuiFont(font);

    g_InViewDraw = 0;
    g_ShowSegmentLengths = 0;
    g_LabelSize = -1;
}

namespace {

// Colours 1 to 19 of the theme table: the block a theme file always holds.
void SetSchemeColorDefaults() {
    // The index starts at 0 while the colours are counted from 1, so colour 19 is index 18.
    // SetBaseDefaults goes on from kThemeBlockColorCount, and the two loops together cover the
    // table without a gap or an overlap.
    for (int i = 0; i < kThemeBlockColorCount; ++i) SetThemeColorDefault(i);
}

// Sets the view settings that SetBaseDefaults leaves out. The screen width and the language come
// from SystemDefaults, and the fonts from the text-metrics provider, so the result depends on what
// those report when it runs.
void SetViewDefaults() {
    // Both arrays are sized by kLineColorPaletteSize, so the copy always fits. If that constant
    // grows without new entries in the default table, the added colours are 0, which is black.
    std::copy(std::begin(kDefaultLinePalette), std::end(kDefaultLinePalette), g_LineColorPalette);
    SetSchemeColorDefaults();
    g_ShowRulers = 0;
    g_PieceListSide = 1;
    g_ShowPieceList = 1;
    g_LineStyle = 0;
    g_LineKind = 1;
    g_CurveShapeKind = 1;
    g_CurveShapeVariant = 1;
    g_AssistLineOutput = 0;
    g_ViewCursorOption = 0;
    g_PickRadius = 10;
    g_LineColor = 0x000000;
    g_ViewFitMargin = 15;
    g_ShowPaperRange = 0;
    g_MatchOneSize = 0;
    g_ShowChordHeight = 0;
    g_ShowDrafting = 1;
    g_ShowPieces = 1;
    g_FillPieces = 1;
    g_ShowOnePiece = 0;
    g_SizeNamesByGradeType = 0;
    g_ShowVariableNotes = 1;
    g_UseSmoothCurves = 1;
    g_WheelZoom = 0;
    g_ShowExactWithFractions = 1;
    g_ScreenWidthMM = SystemDefaults().m_dScreenWidthMM;
    g_LanguageIndex = SystemDefaults().m_nLanguageIndex;
    GetDefaultGuiFont(&g_ToolHintFont);
    GetDefaultGuiFont(&g_TextToolFont);
    GetDefaultGuiFont(&g_SystemDisplayFont);
    // Must follow the GetDefaultGuiFont calls, which would otherwise overwrite it with a length in
    // 1/10000 mm. The pixel height goes only to the hint and system display fonts; g_TextToolFont
    // keeps the converted one.
    g_ToolHintFont.lfHeight = kInterfaceFontHeight;
    g_SystemDisplayFont.lfHeight = kInterfaceFontHeight;
}

// Starting values of the drawing tools and their dialogs. The grain line's texts and lengths are
// set in SetBaseDefaults instead; only its direction is set here.
void SetToolDefaults() {
    g_NotchType = 1;
    // A notch is 3.5 mm wide and 5 mm deep by default, as 35000 and 50000 are in 1/10000 mm.
    g_NotchWidth = 35000;
    g_NotchDepth = 50000;
    g_NotchAngle = 0.0;
    g_NotchCommand = 0;
    g_NotchOption = 1;
    g_DoubleNotchSpacing = 100000;
    g_CornerNotchValue = 100000;
    g_MultiNotchOneWay = 1;
    g_DrillDlgValue = 0;
    g_DrillDlgNumber = 0.0;
    // Each row starts with the same five values. The fixed indices need kDrillPresetColumns to be
    // at least 5, and a further column would need its own line here to be reset.
    for (auto& row : g_DrillPresets) {
        row[0] = 150000;
        row[1] = 60000;
        row[2] = 50000;
        row[3] = 40000;
        row[4] = 60000;
    }
    g_DrillRadius = 25000;
    g_DartPunchTip = 150000;
    g_DartPunchWaist = 50000;
    g_DartPunchBase = 50000;
    g_MatchNotchValue1 = 0;
    g_MatchNotchValue2 = 1;
    g_VDartValue = 0;
    g_TemplateLength1 = 100000;
    g_TemplateCount = 3;
    g_TemplateLength2 = 100000;
    g_ScaleDlgMode = 1;
    g_PleatSpreadMode = 1;
    g_PleatSpreadValue1 = 0;
    g_PleatSpreadValue2 = 0;
    g_PleatSpreadFlag1 = 1;
    g_PleatSpreadFlag2 = 1;
    g_DefaultPieceCount = 1;
    g_SpreadLength1 = 20000;
    g_SpreadLength2 = 20000;
    g_PointDlgValue = 0;
    g_DrillCommand = 0;
    g_GrainLineDirection = 0;
    g_GradeBarOption = 1;
    g_AutoGradeSign = 1;
    g_GradeAllGroups = 0;
    g_HVCorrectValue1 = 0;
    g_HVCorrectValue2 = 0;
    g_HVCorrectValue3 = 1;
    g_ShowByFabricOption = 1;
    g_ScissorsOption = 1;
    g_AutoSeamAllowance = 1;
    g_AutoSeamAmount = 100000;
    g_SizeDlgOption = 1;
    g_QuiltOption1 = 0;
    g_QuiltOption2 = 64;
    g_QuiltOption3 = 2;
    g_QuiltOption4 = 0;
    g_QuiltOption5 = 0;
    g_QuiltOption6 = 0;
    g_QuiltAngle1 = 45.0;
    g_QuiltAngle2 = 90.0;
    g_QuiltSpacing = 200000;
    g_QuiltOption7 = 0;
    g_QuiltOption8 = 0;
    g_StitchOption1 = 1;
    g_StitchOption2 = 0;
    g_StitchOption3 = 0;
    g_StitchOption4 = 0;
    g_StitchOption5 = 64;
    g_StitchOption6 = 2;
    g_StitchLength1 = 60000;
    g_StitchLength2 = 80000;
    g_StitchOption7 = 0;
    // Switches on each entry up to the array's end, so a larger kASTMExportOptionCount needs no
    // change here.
    std::fill(std::begin(g_ASTMExportOptions), std::end(g_ASTMExportOptions), 1);
    g_ASTMExportMore1 = 0;
    g_ASTMExportMore2 = 0;
    g_ASTMExportMore3 = 1;
    g_ASTMExportMore4 = 1;
    g_PhotoOption1 = 1;
    g_PhotoOption2 = 1;
    g_PhotoValue1 = 1000.0;
    g_PhotoValue2 = 1000.0;
    g_PhotoOption3 = 4;
    g_PhotoOption4 = 4;
    g_PhotoOption5 = 300;
    g_PhotoOption6 = 300;
    g_PhotoText.clear();
    g_PhotoOption7 = 0;
    // On a later reset the list may hold points from earlier work. It is emptied together with the
    // text, so neither outlives the other photo values.
    g_PhotoPoints.RemoveAll();
    g_PhotoOption8 = 0;
    g_DXFImportOption1 = 1;
    g_DXFImportOption2 = 0;
    g_InterliningOption = 0;
    g_HatchOption = 3;
    g_HatchSpacing = 200000;
    g_HatchAngle = 60.0;
    g_GradeBarOption2 = 0;
    g_NotchDlgValue = 0;
    g_NotchDlgValue2 = 0;
    g_HatchLength1 = 30000;
    g_HatchLength2 = 50000;
    g_HatchLength3 = 50000;

    g_EqualParts = 2;
    g_SelectSmallestSegment = 1;
    g_UseSizeDialog = 1;
    g_UsePointOffsetDialog = 1;
    g_ParallelOption = 1;
    g_ParallelDistance = 20000;
    g_AdjustToolMode = 0;
    g_PointPositionMode = 0;
}

// Completes the plot settings that SetBaseDefaults began. Neither function touches what the other
// sets, so their order does not matter.
void SetPlotDefaults() {
    g_PlotFoldMarksOneSize = 1;
    g_AutoArrangeOption = 1;
    g_PrintValue1 = 0.0;
    g_PrintValue2 = 0.0;
    g_PrintValue3 = 0.0;
    g_PrintValue4 = 0.0;
    g_PrintOption1 = 1;
    g_PrintOption2 = 0;
    g_PrintOption3 = 0;
    g_PrintScale = 1.0;
    g_PrintOption4 = 1;
}

void SetFileDefaults() {
    // Assigning a newly made object resets each of its members to its own default, so a member
    // added to CAutoBackup is covered without a line here.
    g_AutoBackup = CAutoBackup();
    g_BackupByStyleName = 1;
    g_FixedSaveFolderOnly = 0;
    g_FixedSaveFolder.clear();
    g_SaveCopyOnSave = 0;
    g_SaveCopyFolder.clear();
    g_LastFilePath.clear();
    g_PictureLibraryPath.clear();
    g_StyleDlgPath.clear();
    // Cleared directly and not through RememberLastStylePath, so the store function is not called
    // and whatever it kept earlier is not replaced by an empty path.
    g_LastStylePath.clear();
    g_SizeDlgText.clear();
    for (std::string& name : g_DictionaryNames) name.clear();
    // The name is a text in the language current at the reset. It does not follow a later change
    // of language by itself; RetranslateDefaultNames does that.
    g_BaseSizeName = LoadResString(IDS_BASE_SIZE_NAME);
    // The fixed indices need kConfigReservedCount to be at least 5.
    g_ConfigReserved[0] = 1;
    g_ConfigReserved[1] = 0;
    g_ConfigReserved[2] = 0;
    g_ConfigReserved[3] = 1;
    g_ConfigReserved[4] = 1;
}

}  // namespace

// Calling the whole sequence matters because groups are divided among the parts: theme colours
// between SetBaseDefaults and SetViewDefaults, plot settings between SetBaseDefaults and
// SetPlotDefaults. It overwrites the values in memory, including paths and names the user has
// entered.
void SetDefaultSettings() {
    SetBaseDefaults();
    SetDigitizerDefaults();
    SetViewDefaults();
    SetPlotDefaults();
    SetToolDefaults();
    SetDefaultPleatSettings();
    SetFileDefaults();
    SetCustomBarDefaults();
}

// Call it once the new language is in force, since LoadResString supplies the replacement text. A
// default name is recognised by its text alone: a name the user changed stays, but one typed to
// match the old default exactly is translated too. With a null source nothing changes.
void RetranslateDefaultNames(const CStringSource* before) {
    auto retranslate = [before](std::string& value, UINT id) {
        // Without an old text for this id there is nothing to compare with, so the value is left
        // alone.
        const std::string* old = before ? before->FindString(id) : nullptr;
        if (old && value == *old) value = LoadResString(id);
    };
    retranslate(g_BaseSizeName, IDS_BASE_SIZE_NAME);
    // Names and ids are paired by index, so both tables must keep the same order.
    for (int i = 0; i < kCustomBarCount; ++i) retranslate(g_CustomBarNames[i], IDS_CUSTOM_BAR_NAMES[i]);
    retranslate(g_CustomBarScheme, IDS_STANDARD_SCHEME);
}

namespace {
// Settings hold their defaults from the start of the program.
const struct CInitialSettings {
    // Static objects in one source file are constructed from top to bottom, so this one has to
    // stay below the settings. Placed above them, it would assign to strings and lists not yet
    // constructed, and their own construction would then wipe the values. A setting with a
    // constructor that is defined in another source file has no such guaranteed order.
    CInitialSettings() { SetDefaultSettings(); }
} s_initialSettings;
}  // namespace
