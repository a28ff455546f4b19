// The class names under which the adjust tool's sub-tools are found in the
// tool catalog; other tools hand over to them by these names too.
#pragma once

// The sub-tools' class names.
inline constexpr const char* kModifyPointCurveClass = "CTModifyPointCurve";
inline constexpr const char* kModifyBorderClass = "CTModifyBorder";
inline constexpr const char* kModifyDrillClass = "CTModifyDrill";
inline constexpr const char* kModifyDartClass = "CTModifyDart";
inline constexpr const char* kModifyPleatClass = "CTModifyPleat";
inline constexpr const char* kModifyButtonHoleClass = "CTModifyButtonHole";
inline constexpr const char* kModifyGroupWareClass = "CTModifyGroupWare";
// The drafting family's reference-line tool, which takes a press on a
// reference line as the view's nested tool.
inline constexpr const char* kRefLineToolClass = "CTGLine";
