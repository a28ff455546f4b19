// Grade steps: the per-size form users often prefer to type, the difference of
// a size to its neighbour towards the base size, and its conversion to and from
// absolute per-size values over the size groups of a style.
//
// In step form the base size keeps its absolute value, the base of every other
// group holds its difference to the base of the neighbouring group on the base
// size's side, and every other size holds its difference to its neighbour on
// the side of its group's base. A step below a base (lower index) is this size
// minus its upper neighbour, a step above it this size minus its lower one.
//
// The functions keep no state. A null style means the document's current style.
// They never read or write outside an array: a short input array, a style whose
// groups or base size are out of range, or a group or position outside the style
// leave the output unchanged; an empty size table gives an empty array. Sums and
// differences are taken in 64 bits and saturated to the int range, since the
// difference of two large values does not fit an int.
#pragma once

#include <vector>

class CGStyle;

// Fills *steps with one grade step per size of the style from the absolute values.
void GradeValuesToSteps(const std::vector<int>& values, std::vector<int>* steps,
                        const CGStyle* style = nullptr);

// The inverse: steps[base size] is taken as the base size's absolute value.
void GradeStepsToValues(const std::vector<int>& steps, std::vector<int>* values,
                        const CGStyle* style = nullptr);

// Modes of DistributeGradeEvenly: what the array holds.
enum EGradeArray { GRADE_ABSOLUTE = 1, GRADE_STEPS = 2 };

// Makes the grading even from one edited entry, rewriting *array in place: the
// edited size (position inside group) sets the step. A group base sets the step
// between the group bases (mode 1 moves only group bases); any other size sets
// the step inside its group, or inside every group when allGroups is nonzero.
// Nothing changes for a null array, group or position -1, the base size itself,
// a mode other than 1 or 2, or (mode 1) a zero distance to the base.
// Integer division truncates: d = 25 over two positions is a step of 12.
void DistributeGradeEvenly(std::vector<int>* array, int mode, int group, int position,
                           int allGroups, const CGStyle* style = nullptr);

// The same over reals (lengths before rounding, ratios): the division is exact.
void GradeValuesToStepsDbl(const std::vector<double>& values, std::vector<double>* steps,
                           const CGStyle* style = nullptr);
void GradeStepsToValuesDbl(const std::vector<double>& steps, std::vector<double>* values,
                           const CGStyle* style = nullptr);
void DistributeGradeEvenlyDbl(std::vector<double>* array, int mode, int group, int position,
                              int allGroups, const CGStyle* style = nullptr);

// Makes a group's sizes equal ("every size of the group equal"). Mode 1
// (values): the edited size's value goes into every size of its group, and
// only that group, whatever allGroups says. Mode 2 (steps): every size but the
// group base of the group (or of every group when allGroups is nonzero) gets
// step 0; the group bases keep theirs. Nothing changes for a null array,
// group or position -1, or another mode.
void EqualizeGroupGrade(std::vector<int>* array, int mode, int group, int position, int allGroups,
                        const CGStyle* style = nullptr);
void EqualizeGroupGradeDbl(std::vector<double>* array, int mode, int group, int position,
                           int allGroups, const CGStyle* style = nullptr);
