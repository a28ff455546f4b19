/*
 * Turns a style's length records into columns of value texts, one text per size, and writes edited
 * titles back to the records. Each column is tied to its record by list position, so the record
 * list must not change between the two calls.
 */
#include "sizes/SizeVariables.h"

#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"

std::vector<CSizeVariableColumn> SizeVariableColumns(const CGStyle& style, const CSizeUnits& units) {
    std::vector<CSizeVariableColumn> columns;
    for (int k = 0; k < style.GetLengthRecordCount(); ++k) {
        const CGLengthRecord* record = style.GetLengthRecordAt(k);
        CSizeVariableColumn column{k, record->GetName(), {}};
        for (int s = 0; s < style.GetSizeCount(); ++s) column.m_values.push_back(SizeLengthText(record->GetLength(s), units));
        columns.push_back(std::move(column));
    }
    return columns;
}

int FindDuplicateVariableName(const std::vector<CSizeVariableColumn>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = i + 1; j < columns.size(); ++j)
            if (columns[i].m_strTitle == columns[j].m_strTitle) return static_cast<int>(j);
    return -1;
}

bool ApplySizeVariables(CGStyle* style, const std::vector<CSizeVariableColumn>& columns) {
    if (FindDuplicateVariableName(columns) >= 0) return false;
    // The pointers are collected before any deletion because m_nRecord counts positions in the
    // unshortened list. With three records and columns for 0 and 2, record 1 is deleted and record
    // 2 still takes its own title.
    std::vector<CGLengthRecord*> records;
    for (int k = 0; k < style->GetLengthRecordCount(); ++k) records.push_back(style->GetLengthRecordAt(k));
    for (std::size_t k = 0; k < records.size(); ++k) {
        const CSizeVariableColumn* column = nullptr;
        for (const CSizeVariableColumn& c : columns)
            if (c.m_nRecord == static_cast<int>(k)) column = &c;
        if (column)
            records[k]->SetName(column->m_strTitle);
        else
            style->DeleteLengthRecord(records[k]);
    }
    return true;
}
