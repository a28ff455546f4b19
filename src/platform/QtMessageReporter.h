// The program's message reporter: a Qt message box over the active window.
// Boxes raised on another thread are shown by the user-interface thread,
// which the calling thread waits for.
#pragma once

#include "platform/MessageReporter.h"

class CQtMessageReporter : public CMessageReporter {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT flags) override;
};
