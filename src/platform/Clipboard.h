// The system clipboard as the program sees it: byte blocks under MIME types.
// The program installs the window system's clipboard (QtClipboard.h) at
// start-up; without one, a clipboard in memory serves (tests, runs without a
// window system), shared by everything in the process.
#pragma once

#include <string>

class CClipboard {
public:
    virtual ~CClipboard() = default;
    // Replaces the clipboard's whole content by the block under the type.
    virtual void SetData(const std::string& mime, const std::string& bytes) = 0;
    // The block under the type; empty when the clipboard offers none.
    virtual std::string GetData(const std::string& mime) const = 0;
    virtual bool HasData(const std::string& mime) const = 0;
};

// The installed clipboard, or the one in memory.
CClipboard& GetClipboard();
// The caller keeps the clipboard alive while it is installed; null
// uninstalls. Returns the one installed before.
CClipboard* SetClipboard(CClipboard* clipboard);
// Empties the clipboard in memory (tests start from an empty one).
void ClearMemoryClipboard();
