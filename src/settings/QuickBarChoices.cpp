/*
 * Maps the current line, curve and assistant-line settings to list indexes without changing them.
 */
#include "settings/QuickBarChoices.h"

#include "settings/ViewSettings.h"

int LineColorChoice() {
    // Index 0 is not compared, since it is also the answer when nothing matches.
    for (int i = kLineColorPaletteSize - 1; i >= 1; --i)
        if (g_LineColorPalette[i] == g_LineColor) return i;
    return 0;
}

int LineTypeChoice() {
    if (g_LineKind >= 2) return 4;
    return g_LineStyle >= 0 && g_LineStyle <= 2 ? g_LineStyle : 3;
}

int CurveShapeChoice() {
    // Variant 2 is the first of a kind's three entries, variant 1 the second.
    const auto byVariant = [](int first) {
        // Kind 4 starts at entry 4: variant 2 gives 4, variant 1 gives 5, any other 6.
        return g_CurveShapeVariant == 2 ? first : g_CurveShapeVariant == 1 ? first + 1 : first + 2;
    };
    switch (g_CurveShapeKind) {
    case 1: return 0;
    case 2: return byVariant(1);
    case 4: return byVariant(4);
    case 8: return byVariant(7);
    default: return g_CurveShapeVariant == 2 ? 10 : 11;
    }
}

int AssistOutputChoice() {
    return g_AssistLineOutput == 0 || g_AssistLineOutput == 1 ? g_AssistLineOutput : 2;
}
