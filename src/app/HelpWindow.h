// The help the program has: the pattern makers' guide ("guide.md", shipped
// beside the programs with the command table it links to) in a window of its
// own. ShowProgramHelp opens it, or raises the one already open; without the
// file it says which file is missing and opens nothing.
#pragma once

#include "platform/Types.h"

#include <string>

class QWidget;
class QTextBrowser;

constexpr UINT IDS_NO_HELP_FILE = 58010;  // %1: the help file looked for
constexpr UINT IDS_HELP_TITLE = 58011;    // the help window's caption

// The file the help shows, in the program folder.
std::string HelpFilePath(const std::string& programFolder);

// Opens (or raises) the help window of `owner`, kept in *window between
// calls; returns false, after the message, when there is no help file.
bool ShowProgramHelp(QWidget* owner, const std::string& programFolder, QTextBrowser** window);
