// The point-grading bar's numbers without its window: the grade values of a
// design point size by size in the three modes (relative, absolute, from small
// to large), optionally along a rotated X axis, the texts the bar shows, and
// the size labels by grade type.
//
// Internal form (what the editing and clipboard operations use): the rotated
// difference, its Y negated when angle grading is on. Shown: dX = x and
// dY = -y with angle grading off, y with it on; mode 2 negates both once more.
#pragma once

#include "platform/Types.h"
#include "sizes/SizeTableData.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CGDPPoint;
class CGStyle;

enum EGradeValueMode { GRADE_RELATIVE = 0, GRADE_ABSOLUTE_MODE = 1, GRADE_SMALL_TO_LARGE = 2 };

// The values from the point's positions per size (work-area coordinates).
// Empty when the positions do not match the style's sizes.
std::vector<CPoint> GradeValuesFromPositions(const std::vector<CPoint>& positions, const CGStyle& style, int mode,
                                             int angleGrading, double angleDegrees);
// The same for a design point (through its piece's placement); false without one.
bool ComputeGradeValues(const CGDPPoint* point, const CGStyle& style, int mode, int angleGrading, double angleDegrees,
                        std::vector<CPoint>* values);

// The inverse: the positions of every size but the anchors rewritten from
// internal values (the same mode, axis and angle). Anchors keep theirs: the
// base size, and in mode 2 every group base. False (positions untouched)
// when the counts do not match the style.
bool GradePositionsFromValues(const std::vector<CPoint>& values, const CGStyle& style, int mode, int angleGrading,
                              double angleDegrees, std::vector<CPoint>* positions);
// Writes a design point's positions from internal values through its
// piece's placement; false without a point or when the counts differ.
bool ApplyGradeValues(CGDPPoint* point, const CGStyle& style, int mode, int angleGrading, double angleDegrees,
                      const std::vector<CPoint>& values);

// A value as the bar shows it: the length text, "0" for a negative zero.
std::string GradeValueText(int value, const CSizeUnits& units);
// Per size the shown (dX, dY) texts.
std::vector<std::pair<std::string, std::string>> GradeValueTexts(const std::vector<CPoint>& values, int mode,
                                                                  int angleGrading, const CSizeUnits& units);
// Per size the text of the size column: the name, or with byGradeType the
// names of the size and of the size its value is measured from.
std::vector<std::string> GradeSizeLabels(const CGStyle& style, int mode, int byGradeType);

// Equal steps (component 1 X, 2 Y, 4 both) from the reference line `line` of
// group `group`, whose typed internal value is `typed`: the step is spread
// over the sizes by the mode (mode 1 divides the typed value by the steps it
// covers and multiplies it out again), signed so that a step always goes to a
// size below its reference; only the chosen components change. Nothing for a
// reference outside the style or on the base size in modes 0 and 1.
// With `signs` the step's signs are its choice (automatic signs) instead.
using CGradeStepSigns = std::function<CPoint(CPoint step)>;
void SetEqualSteps(std::vector<CPoint>* values, const CGStyle& style, int mode, int group, int line, int component,
                   CPoint typed, int allGroups, const CGradeStepSigns& signs = nullptr);
// Typed values with automatic signs: the sizes a reference line of the kind
// (a group base, or any other line) stands for take the typed magnitudes of
// the chosen components (1 X, 2 Y, 4 both) with the signs the values have.
void KeepTypedMagnitudes(std::vector<CPoint>* values, const std::vector<CPoint>& typed, const CGStyle& style,
                         bool groupBaseReference, int component);
// Whether the bar's value line (group, line) takes input in the mode: every
// size but the base size in modes 0 and 1, every size but a group's last in 2.
bool IsEditableGradeLine(const CGStyle& style, int mode, int group, int line);

// The bar's value-cell colours: grey for a size that takes no input in the
// mode, the group bases' colour in modes 0 and 1, else the plain one.
constexpr COLORREF kGradeCellGrey = RGB(128, 128, 128);
constexpr COLORREF kGradeCellGroupBase = RGB(236, 233, 216);
constexpr COLORREF kGradeCellPlain = RGB(255, 245, 245);
COLORREF GradeValueCellColor(const CGStyle& style, int mode, int size);
// Whether every point lies off its base-size position as the first does,
// size by size within 0.1 mm in X and in Y (with angle grading each point's
// positions first turned about its base-size position by its own angle).
// True for one point or none.
bool SameGradeOffsets(const std::vector<const CGDPPoint*>& points, const CGStyle& style, int angleGrading);
