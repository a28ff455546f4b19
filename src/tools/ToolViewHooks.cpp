/*
 * Keeps two replaceable process-wide callbacks, one that switches tools and one that reports keys;
 * while either is null, its query answers false.
 */
#include "tools/ToolViewHooks.h"

namespace {
ToolHandOverFn g_HandOver = nullptr;
ViewKeyQueryFn g_KeyQuery = nullptr;
}  // namespace

void SetToolHandOver(ToolHandOverFn fn) { g_HandOver = fn; }

bool HandOverToTool(CTKSTool* tool, int cursorId) {
    if (!g_HandOver || !tool) return false;
    g_HandOver(tool, cursorId);
    return true;
}

void SetViewKeyQuery(ViewKeyQueryFn fn) { g_KeyQuery = fn; }

bool IsViewKeyDown(UINT vk) { return g_KeyQuery && g_KeyQuery(vk); }
