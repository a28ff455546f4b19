// CGSize: one size of a style: its name, drawing colour, shown flag and the
// size group it belongs to. The style writes and reads its fields.
#pragma once

#include "platform/Types.h"

#include <string>

class CGSize : public CObject {
public:
    CGSize(std::string name, COLORREF colour, int shown, std::string groupName, int groupBase)
        : m_strName(std::move(name)), m_crColor(colour), m_bShown(shown),
          m_strGroupName(std::move(groupName)), m_bGroupBase(groupBase) {}

    void SetName(const std::string& name) { m_strName = name; }
    std::string GetName() const { return m_strName; }
    void SetColor(COLORREF colour) { m_crColor = colour; }
    COLORREF GetColor() const { return m_crColor; }
    void SetShown(int shown) { m_bShown = shown; }
    int IsShown() const { return m_bShown; }
    void SetGroupName(const std::string& name) { m_strGroupName = name; }
    std::string GetGroupName() const { return m_strGroupName; }
    void SetGroupBase(int base) { m_bGroupBase = base; }
    int IsGroupBase() const { return m_bGroupBase; }

private:
    std::string m_strName;
    COLORREF m_crColor;
    int m_bShown;
    std::string m_strGroupName;
    int m_bGroupBase;
};
