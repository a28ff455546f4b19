/*
 * Holds one process-wide handler and forwards a tool hand-over to it once installed.
 */
#include "tools/ToolHandOver.h"

namespace {
ToolHandOverFn g_HandOver = nullptr;
}

void SetToolHandOver(ToolHandOverFn fn) { g_HandOver = fn; }

bool HandOverToTool(CTKSTool* tool, int cursorId) {
    if (!g_HandOver || !tool) return false;
    g_HandOver(tool, cursorId);
    return true;
}
