// The command-line programs speak with the design program's own texts: they
// load its built-in English string table, so a headless check reads why a file
// was refused in the words a pattern maker would see in the program's box.
#pragma once

#include "app/LanguageLibrary.h"
#include "app/document/DesignDoc.h"
#include "app/document/DocumentStrings.h"
#include "platform/File.h"
#include "platform/ReadResult.h"

#include <string>

inline void LoadCommandLineTexts() { SetResourceLibrary(nullptr); }

// A reader's refusal: its own text, else the document's general one.
inline std::string RefusalText(const CReadResult& result) {
    return result.HasMessage() ? result.Message() : LoadResString(IDS_UNKNOWN_FILE);
}

// A file that did not open, or whose read threw: the document's line, the
// path and the cause in the system's words (the internal name goes to the log).
inline std::string OpenFailureText(const CException& e, const std::string& path) {
    const std::string cause = SaveErrorCauseText(e);
    return LoadResString(IDS_OPEN_FAILED) + "\n" + path + (cause.empty() ? "" : "\n" + cause);
}
