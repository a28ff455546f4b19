// What a few tools ask of the design view beyond CToolHost: a tool that gives
// the user another tool at a key (the two measuring tools swap on Shift) has
// the view make that tool current, and a tool that reads held keys at a click
// (the size alignment's X and Y) asks the view which keys are down. The view
// installs both; without a view nothing changes hands and no key is down.
#pragma once

#include "platform/Types.h"

class CTKSTool;

using ToolHandOverFn = void (*)(CTKSTool* tool, int cursorId);
void SetToolHandOver(ToolHandOverFn fn);
// Deactivates the current tool and activates this one with the cursor; false
// when no view has installed the switch.
bool HandOverToTool(CTKSTool* tool, int cursorId);

using ViewKeyQueryFn = bool (*)(UINT vk);
void SetViewKeyQuery(ViewKeyQueryFn fn);
// Whether the view has seen the virtual key go down and not up.
bool IsViewKeyDown(UINT vk);
