// MessageBeep: the short system sound a dialog gives when it changed what the
// user typed (MB_ICONQUESTION and the other box kinds). The Qt program sounds
// Qt's beep; tests install a handler that records the calls.
#pragma once

#include "platform/Types.h"

#include <functional>

void MessageBeep(UINT type);
// Replaces the sound; an empty handler makes MessageBeep silent.
void SetMessageBeepHandler(std::function<void(UINT)> handler);
