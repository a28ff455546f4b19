// The small records of an old-format style: one COldSize per size (name,
// palette colour index, base flag) and one COldMeasure per body measurement,
// with one value per size of its style.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class COldStyle;

class COldSize : public CObject {
public:
    COldSize(std::string name, WORD color, int base) : m_strName(std::move(name)), m_wColor(color), m_bBase(base) {}
    std::string GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    WORD GetColor() const { return m_wColor; }
    void SetColor(WORD color) { m_wColor = color; }
    int IsBase() const { return m_bBase; }
    void SetBase(int base) { m_bBase = base; }

private:
    std::string m_strName;
    WORD m_wColor;
    int m_bBase;
};

class COldMeasure : public CObject {
public:
    // One value 0 for every size the style has now.
    COldMeasure(COldStyle* style, std::string name);
    std::string GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // The index must lie within the values.
    int GetValue(int size) const { return m_aValues[static_cast<std::size_t>(size)]; }
    void SetValue(int size, int value) { m_aValues[static_cast<std::size_t>(size)] = value; }
    void InsertValue(int size, int value);
    void RemoveValue(int size);
    int GetValueCount() const { return static_cast<int>(m_aValues.size()); }
    COldStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(COldStyle* style) { m_pStyle = style; }

private:
    std::string m_strName;
    std::vector<int> m_aValues;
    COldStyle* m_pStyle;
};
