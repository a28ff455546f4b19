// The play-demonstration mode: while it is on, a press on any tool button
// (enabled or not) leaves the mode and starts the help video of its command,
// "<program folder>/Video/<id>.exe", instead of the command. The videos are
// not part of the program: a press whose video is missing (or does not start)
// tells the handler the frame installs, so that the press is never lost
// without a word.
#pragma once

#include "platform/Types.h"

#include <QCursor>

#include <functional>
#include <string>

extern int g_DemoMode;

// The pointer over the tool buttons while the mode is on (picture 919): the
// arrow with a film frame beside it, drawn once and kept.
const QCursor& DemoCursor();

// The program folder whose "Video" folder holds the videos (ends with '/').
void SetHelpVideoFolder(const std::string& programFolder);
std::string HelpVideoPath(UINT command);
// The "Video" folder below the program folder, and whether it is there.
std::string HelpVideoFolder();
bool HelpVideosInstalled();
// Leaves the mode and starts the video of the command: by its absolute
// path, without arguments or a shell, not waited for. A program that does
// not start is handed to the missing-video handler (command, path). True
// when the program started.
bool StartHelpVideo(UINT command);
// The handler of a video that did not start; empty: none. Returns the one
// it replaces.
std::function<void(UINT, const std::string&)> SetMissingVideoHandler(
    std::function<void(UINT, const std::string&)> handler);
