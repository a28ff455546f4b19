/*
 * Holds one row of size values in two forms, absolute values and grade steps, and keeps them
 * matched. Begin sets both; ReadTexts and GradeEvenly change the form chosen by m_bGradeSteps and
 * derive the other from it. Between calls the base size's step is held as 0, so its absolute value
 * must be put back before steps are turned into values.
 */
#include "sizes/SizeDistanceGrading.h"

#include "model/elements/GStyle.h"
#include "sizes/GradeSteps.h"

namespace {

// Gives -1 for a null style or a base index outside the array; callers then leave the base entry
// alone.
int BaseIndexOf(const CGStyle* style, std::size_t count) {
    const int b = style ? style->GetBaseSizeIndex() : -1;
    return b >= 0 && static_cast<std::size_t>(b) < count ? b : -1;
}

}  // namespace

void CSizeDistanceGrading::Begin(const CGStyle* style, std::vector<int> values) {
    m_pStyle = style;
    m_values = std::move(values);
    GradeValuesToSteps(m_values, &m_steps, m_pStyle);
    const int b = BaseIndexOf(m_pStyle, m_steps.size());
    // In a single group, values 100, 104, 110 with 104 as base give steps -4, 104, 6, held as -4,
    // 0, 6.
    if (b >= 0) m_steps[static_cast<std::size_t>(b)] = 0;
}

std::vector<std::string> CSizeDistanceGrading::ShownTexts(const CSizeUnits& units) const {
    std::vector<std::string> texts;
    for (int v : m_bGradeSteps ? m_steps : m_values) texts.push_back(SizeLengthText(v, units));
    return texts;
}

void CSizeDistanceGrading::ReadTexts(const std::vector<std::string>& texts, const CSizeUnits& units) {
    std::vector<int>& target = m_bGradeSteps ? m_steps : m_values;
    // Surplus texts are ignored, and entries without a text keep their number.
    for (std::size_t i = 0; i < texts.size() && i < target.size(); ++i) target[i] = SizeTextLength(texts[i], units);
    const int b = BaseIndexOf(m_pStyle, m_values.size());
    if (m_bGradeSteps) {
        // Whatever was typed for the base is overwritten in step form. If 0 stayed there, -4, 0, 6
        // would turn back into values around 0 instead of 104.
        if (b >= 0 && static_cast<std::size_t>(b) < m_steps.size())
            m_steps[static_cast<std::size_t>(b)] = m_values[static_cast<std::size_t>(b)];
        GradeStepsToValues(m_steps, &m_values, m_pStyle);
    } else {
        GradeValuesToSteps(m_values, &m_steps, m_pStyle);
    }
    if (b >= 0 && static_cast<std::size_t>(b) < m_steps.size()) m_steps[static_cast<std::size_t>(b)] = 0;
}

void CSizeDistanceGrading::GradeEvenly(const std::vector<std::string>& texts, int group, int position,
                                       const CSizeUnits& units) {
    // Takes over the texts first, so the evening starts from what the user has typed.
    ReadTexts(texts, units);
    const int b = BaseIndexOf(m_pStyle, m_values.size());
    if (m_bGradeSteps) {
        DistributeGradeEvenly(&m_steps, GRADE_STEPS, group, position, m_bAllGroups, m_pStyle);
        if (b >= 0) m_steps[static_cast<std::size_t>(b)] = m_values[static_cast<std::size_t>(b)];
        GradeStepsToValues(m_steps, &m_values, m_pStyle);
    } else {
        DistributeGradeEvenly(&m_values, GRADE_ABSOLUTE, group, position, m_bAllGroups, m_pStyle);
        GradeValuesToSteps(m_values, &m_steps, m_pStyle);
    }
    if (b >= 0 && static_cast<std::size_t>(b) < m_steps.size()) m_steps[static_cast<std::size_t>(b)] = 0;
}
