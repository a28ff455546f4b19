// A size line of a table for the size-file and workbook tests.
#pragma once

#include "sizes/SizeTableData.h"

#include <string>
#include <vector>

inline CSizeTableLine TableLine(const std::string& name, COLORREF colour, std::vector<std::string> values) {
    CSizeTableLine line;
    line.m_strName = name;
    line.m_crColor = colour;
    line.m_values = std::move(values);
    return line;
}
