// The shoulder-slope grading dialog without its window: one distance per size,
// shown as absolute values or as grade steps, read back from the texts the
// user typed, and graded evenly from one edited size.
#pragma once

#include "sizes/SizeTableData.h"

#include <string>
#include <vector>

class CGStyle;

class CSizeDistanceGrading {
public:
    // The caller's distances (model units, one per size) for the style.
    void Begin(const CGStyle* style, std::vector<int> values);
    const std::vector<int>& GetValues() const { return m_values; }
    const std::vector<int>& GetSteps() const { return m_steps; }

    int m_bGradeSteps = 0;  // the grid shows grade steps
    int m_nParallelMode = 0;
    int m_bAllGroups = 0;

    // Per size the text to show; in step form the base size shows 0 and its
    // line takes no input.
    std::vector<std::string> ShownTexts(const CSizeUnits& units) const;
    bool IsBaseLineEditable() const { return !m_bGradeSteps; }
    // The typed texts back (one per size); in step form the base size keeps
    // its distance whatever its line shows.
    void ReadTexts(const std::vector<std::string>& texts, const CSizeUnits& units);
    // "Equal grading" from the size at position `position` of group `group`.
    void GradeEvenly(const std::vector<std::string>& texts, int group, int position, const CSizeUnits& units);

private:
    const CGStyle* m_pStyle = nullptr;
    std::vector<int> m_values, m_steps;
};
