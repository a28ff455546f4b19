// A style of named sizes for the per-size grid dialogs' tests: sizes S0,
// S1, ... in the groups named ({"A", "A", "B"} gives two groups), black, the
// base size given.
#pragma once

#include "model/elements/GStyle.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<CGStyle> MakeGroupedStyle(const std::vector<std::string>& groups, int base) {
    auto style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (std::size_t i = 0; i < groups.size(); ++i)
        style->InsertSize(static_cast<int>(i), "S" + std::to_string(i), RGB(0, 0, 0), 1, groups[i], 0);
    style->SetBaseSize(base);
    return style;
}
