// CGMeasure: one measurement row of a style's size table, a name and one value
// per size in model units. Nothing in the row interprets the values.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CGStyle;

// Invariant: one value per size of the owner style; the style keeps it with
// InsertSize and RemoveSize.
class CGMeasure : public CObject {
public:
    CGMeasure(CGStyle* style, std::string name);

    CGStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(CGStyle* style) { m_pStyle = style; }
    std::string GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    int GetValue(int size) const { return m_values[static_cast<std::size_t>(size)]; }
    void SetValue(int size, int value) { m_values[static_cast<std::size_t>(size)] = value; }

    void InsertSize(int index, int value);
    void RemoveSize(int index);
    void Scale(double factor);
    void CopyFrom(const CGMeasure& other);
    // The number of values is not stored: Load reads as many as the row has.
    int Load(CArchive& ar);
    int Store(CArchive& ar) const;

private:
    CGStyle* m_pStyle;
    std::string m_strName;
    std::vector<int> m_values;
};
