// The fuzz targets' message reporter: the readers' messages would flood the
// fuzzer's output, so every box is answered OK unseen, and the log of their
// internal detail is dropped.
#pragma once

#include "platform/Log.h"
#include "platform/MessageReporter.h"

#include <string>

class CQuietFuzzReporter : public CMessageReporter {
public:
    CQuietFuzzReporter() { SetLogSink([](const std::string&) {}); }
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
};
