// The window system's clipboard behind CClipboard.
#pragma once

#include "platform/Clipboard.h"

class CQtClipboard : public CClipboard {
public:
    // Replaces the whole clipboard content: after two calls with different types, only the second
    // type remains.
    void SetData(const std::string& mime, const std::string& bytes) override;
    std::string GetData(const std::string& mime) const override;
    bool HasData(const std::string& mime) const override;
};
