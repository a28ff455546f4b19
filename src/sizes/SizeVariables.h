// The size variables dialog without its window: the style's length records
// as columns of per-size values, renamed and deleted in the dialog and
// written back on OK.
#pragma once

#include "sizes/SizeTableData.h"

#include <string>
#include <vector>

class CGStyle;

// One variable column: the record's position in the style's list, its title
// (the name it will take) and its value per size as shown.
struct CSizeVariableColumn {
    int m_nRecord = 0;
    std::string m_strTitle;
    std::vector<std::string> m_values;
};

std::vector<CSizeVariableColumn> SizeVariableColumns(const CGStyle& style, const CSizeUnits& units);
// The later column of the first pair with equal titles (exact comparison);
// -1 when every title differs.
int FindDuplicateVariableName(const std::vector<CSizeVariableColumn>& columns);
// OK: records without a column are deleted, the others take their column's
// title. Nothing is done (false) while two titles are equal.
bool ApplySizeVariables(CGStyle* style, const std::vector<CSizeVariableColumn>& columns);
