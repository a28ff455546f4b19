// The tool base's own operations.
#include "tools/TKSTool.h"

CToolHost* g_ToolHost = nullptr;

namespace {
constexpr UINT kIdlePrompt = 0xE001;
}

void CTKSTool::Reset() {
    if (g_ToolHost) g_ToolHost->DisengageZoom();
}

void CTKSTool::Activate() {
    Reset();
}

void CTKSTool::Deactivate() {
    Reset();
    if (g_ToolHost) g_ToolHost->ShowPrompt(kIdlePrompt);
}

void CTKSTool::Cancel() {
    Reset();
}
