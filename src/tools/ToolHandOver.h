// A tool that gives the user another tool at a key (the two measuring tools
// swap on Shift) asks the view to make that tool current. The view installs
// the switch; without one (a tool driven alone) nothing changes hands.
#pragma once

class CTKSTool;

using ToolHandOverFn = void (*)(CTKSTool* tool, int cursorId);
void SetToolHandOver(ToolHandOverFn fn);
// Deactivates the current tool and activates this one with the cursor; false
// when no view has installed the switch.
bool HandOverToTool(CTKSTool* tool, int cursorId);
