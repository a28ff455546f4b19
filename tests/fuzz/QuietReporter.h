// The fuzz targets' message reporter: the readers' messages would flood the
// fuzzer's output, so every box is answered OK unseen.
#pragma once

#include "platform/MessageReporter.h"

#include <string>

class CQuietFuzzReporter : public CMessageReporter {
public:
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
};
