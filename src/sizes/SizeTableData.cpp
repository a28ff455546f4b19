/*
 * Counts and tidies the table's lines and ties its texts to lengths through the style's units and
 * the display settings. Both conversions take the same CSizeUnits, so a text must be read back
 * with the units it was shown in.
 */
#include "sizes/SizeTableData.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>

int CSizeTableData::GetSizeCount() const {
    int n = 0;
    for (const CSizeTableRow& row : m_rows) n += static_cast<int>(row.m_lines.size());
    return n;
}

bool CSizeTableData::IsLineEmpty(const CSizeTableLine& line) {
    if (!line.m_strName.empty()) return false;
    for (const std::string& v : line.m_values)
        if (!v.empty()) return false;
    return true;
}

// Rows and lines are walked from the end, so an erase does not shift the entries still to be
// visited.
void CSizeTableData::DropEmptyRowsAndLines() {
    int baseRow = m_nBaseRow;
    for (int r = static_cast<int>(m_rows.size()) - 1; r >= 0; --r) {
        CSizeTableRow& row = m_rows[static_cast<std::size_t>(r)];
        for (int l = static_cast<int>(row.m_lines.size()) - 1; l >= 0; --l) {
            if (!IsLineEmpty(row.m_lines[static_cast<std::size_t>(l)])) continue;
            row.m_lines.erase(row.m_lines.begin() + l);
            if (row.m_nBaseLine > l) --row.m_nBaseLine;
        }
        if (row.m_nBaseLine >= static_cast<int>(row.m_lines.size()))
            row.m_nBaseLine = std::max(0, static_cast<int>(row.m_lines.size()) - 1);
        if (row.m_lines.empty()) {
            m_rows.erase(m_rows.begin() + r);
            if (baseRow > r) --baseRow;
        }
    }
    // A base row of -1 also comes out as 0, even for an empty table.
    m_nBaseRow = std::clamp(baseRow, 0, std::max(0, static_cast<int>(m_rows.size()) - 1));
}

CSizeUnits CurrentSizeUnits() {
    return CSizeUnits{GetCurrentUnitsPerMM(), g_LengthUnit, g_LengthPrecision};
}

CSizeUnits StyleSizeUnits(const CGStyle& style) {
    return CSizeUnits{style.GetUnitsPerMM(), g_LengthUnit, g_LengthPrecision};
}

std::string SizeLengthText(int length, const CSizeUnits& units) {
    return LengthToText(length, units.m_nUnitsPerMM, units.m_nUnit, units.m_nPrecision);
}

int SizeTextLength(const std::string& text, const CSizeUnits& units) {
    return TextToLength(text, units.m_nUnitsPerMM, units.m_nUnit, g_FractionDefaultDenominator, units.m_nPrecision);
}
