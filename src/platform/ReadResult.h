// CReadResult: what a reader of an outside file hands back to the code that
// asked for the read. Readers never show a message themselves: a reader that
// knows why it failed puts the text into the result, and the caller (the
// document, for design files) shows it, or its own general text when the
// reader had none, once.
#pragma once

#include <string>

struct CReadResult {
    // 1 when read; 0 or the reader's negative failure code when not.
    int code = 0;
    // The reader's own text for the failure; empty: the caller's general one.
    // After a successful read, a notice of what the reader had to mend (items
    // of a damaged file it removed), which the caller shows once; empty: none.
    std::string message = {};
    // The box caption that goes with the message; empty: the product title.
    std::string caption = {};

    bool Succeeded() const { return code > 0; }
};
