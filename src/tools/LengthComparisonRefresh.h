// The length-comparison window belongs to the grading tools. A tool of another
// family that moves points while it is open (the adjust tool's typed offsets,
// its border tool's drags and edits) tells it through this hook, which the
// grading family installs when it registers its tools; without it (a family
// tested alone) nothing is told.
#pragma once

class CGStyle;

using LengthComparisonRefresh = void (*)(CGStyle* style);
inline LengthComparisonRefresh g_RefreshLengthComparison = nullptr;

inline void RefreshLengthComparison(CGStyle* style) {
    if (g_RefreshLengthComparison) g_RefreshLengthComparison(style);
}
