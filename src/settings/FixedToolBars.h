// The four fixed toolbars of the frame: the quick toolbar of file, display
// and grading commands across the top, and the design, pattern and grading
// tool bars down the side. Each has its id (also the command that shows or
// hides it), the string of its title and its groups of commands; a group's
// first command is its button, the others open from it.
#pragma once

#include "platform/Types.h"

#include <vector>

enum EFixedToolBar { kQuickToolBar, kDesignToolBar, kPatternToolBar, kGradingToolBar, kFixedToolBarCount };

struct CFixedToolBar {
    UINT m_nId;
    UINT m_nTitleId;
    std::vector<std::vector<UINT>> m_groups;
};

const CFixedToolBar& FixedToolBar(EFixedToolBar which);
// The fixed bar whose id the command is, or null.
const CFixedToolBar* FixedToolBarOfId(UINT id);
