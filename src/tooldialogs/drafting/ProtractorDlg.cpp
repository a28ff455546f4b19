// The angle-measurement dialog.
#include "tooldialogs/drafting/ProtractorDlg.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/NumberText.h"

#include <cmath>

// Sizes are stored flat in the style's order, and each group holds indices into that list: a group
// whose first size is 3 and that has two sizes gets 3 and 4. The lists are cleared first, so a
// repeated call replaces the rows.
void CProtractorDlg::SetSizes(const CGStyle& style) {
    m_groups.clear();
    m_sizeNames.clear();
    m_sizeColours.clear();
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        m_sizeNames.push_back(style.GetSize(s)->GetName());
        m_sizeColours.push_back(style.GetSize(s)->GetColor());
    }
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        CGroup group;
        const int first = style.GetGroupFirstSize(g);
        // A group whose first size is not found keeps an empty name.
        if (const CGSize* size = style.GetSize(first)) group.m_strName = size->GetGroupName();
        for (int i = 0; i < style.GetSizeCountInGroup(g); ++i) group.m_sizes.push_back(first + i);
        group.m_nBase = style.GetGroupBaseOffset(g);
        m_groups.push_back(std::move(group));
    }
    m_nBaseGroup = style.GetBaseSizeGroup();
}

// The line counts within its group, not over all sizes. An unknown group and a line off the base
// give white.
COLORREF CProtractorDlg::ValueBackground(int group, int line) const {
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || line != m_groups[static_cast<std::size_t>(group)].m_nBase)
        return RGB(255, 255, 255);
    return group == m_nBaseGroup ? RGB(202, 251, 200) : RGB(249, 244, 185);
}

std::string CProtractorDlg::AngleText(double degrees) {
    // NaN and infinities show as 0.00.
    if (!std::isfinite(degrees)) degrees = 0.0;
    const std::string text = FixedText(degrees, 2);
    // No "-0.00" for a value that rounds to nothing.
    return text == "-0.00" ? "0.00" : text;
}

std::vector<std::string> CProtractorDlg::RowTexts(int size) const {
    const auto at = [size](const std::vector<double>& values) {
        // A size with no measured value reads as 0, so the value lists may be shorter than the
        // list of names.
        return size >= 0 && size < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(size)] : 0.0;
    };
    std::vector<std::string> out;
    out.push_back(size >= 0 && size < static_cast<int>(m_sizeNames.size()) ? m_sizeNames[static_cast<std::size_t>(size)]
                                                                          : std::string());
    out.push_back(AngleText(at(m_first)));
    if (!m_bTwoLines) out.push_back(AngleText(at(m_second)));
    return out;
}
