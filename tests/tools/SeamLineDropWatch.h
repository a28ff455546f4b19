// What the tools' tests see of the notice a dropped seam-line copy gives.
#pragma once

#include "model/piece/SeamLineDrop.h"

#include <string>
#include <utility>
#include <vector>

// The pieces whose seam-line copies the edit under test dropped, in order:
// what the program names in its prompt line. An edit that keeps the copy
// leaves the list empty.
class CSeamLineDropWatch {
public:
    CSeamLineDropWatch()
        : m_previous(SetSeamLineDropListener([this](const CSeamLineDrop& drop) { m_names.push_back(drop.m_strPiece); })) {}
    ~CSeamLineDropWatch() { SetSeamLineDropListener(std::move(m_previous)); }
    CSeamLineDropWatch(const CSeamLineDropWatch&) = delete;
    CSeamLineDropWatch& operator=(const CSeamLineDropWatch&) = delete;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
    SeamLineDropListener m_previous;
};
