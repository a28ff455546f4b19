// CReadResult: what a reader of an outside file hands back to the code that
// asked for the read. Readers never show a message themselves: a reader that
// knows why it failed gives the string id of its text and the values to fill
// in, and the caller (the document, for design files) shows it in the
// current interface language, or its own general text when the reader had
// none, once.
#pragma once

#include "platform/ResourceStrings.h"

#include <string>
#include <vector>

struct CReadResult {
    // 1 when read; 0 or the reader's negative failure code when not.
    int code = 0;
    // The string id of the reader's own text; 0: the caller's general one.
    // After a successful read, a notice of what the reader had to mend (items
    // of a damaged file it removed), which the caller shows once; 0: none.
    UINT messageId = 0;
    // The values for %1, %2, ... of that text.
    std::vector<std::string> args = {};
    // The string id of the box caption; 0: the product title.
    UINT captionId = 0;
    // Lines added below the text, already in the interface language (a cause,
    // a path); empty: none.
    std::string detail = {};
    // 1 when the reader mended what it read (nodes that name no point
    // dropped): the style is not the file's, and a Save should write it.
    int repaired = 0;

    bool Succeeded() const { return code > 0; }
    bool HasMessage() const { return messageId != 0 || !detail.empty(); }
    // The text in the current interface language.
    std::string Message() const {
        std::string text = messageId ? FormatResString(messageId, args) : std::string();
        if (!detail.empty()) text += (text.empty() ? "" : "\r\n") + detail;
        return text;
    }
    std::string Caption() const { return captionId ? LoadResString(captionId) : std::string(); }
};
