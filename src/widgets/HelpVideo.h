// The play-demonstration mode: while it is on, a press on any tool button
// (enabled or not) leaves the mode and starts the help video of its command,
// "<program folder>/Video/<id>.exe", instead of the command.
#pragma once

#include "platform/Types.h"

#include <string>

extern int g_DemoMode;

// The program folder whose "Video" folder holds the videos (ends with '/').
void SetHelpVideoFolder(const std::string& programFolder);
std::string HelpVideoPath(UINT command);
// Leaves the mode and starts the video of the command: by its absolute
// path, without arguments or a shell, not waited for. A missing program
// does nothing more. True when the program started.
bool StartHelpVideo(UINT command);
