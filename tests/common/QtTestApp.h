// The Qt application object of a test program, made on first use, with the Qt
// drawing layer installed (font metrics of the screen DC, memory DCs).
#pragma once

#include "platform/PictureDecoder.h"

#include <atomic>
#include <memory>
#include <string>

void EnsureQtApplication();

// Runs the event loop until every picture asked of the picture decoder
// (platform/PictureDecoder.h) and still wanted has been handed back.
void WaitForPictures();

// While it lives, the picture decoder's worker reads the file at the path as
// a picture that only ends once it is stopped (its ticket dropped, the
// program ending), and every other file as it is: a picture too slow to wait
// for, without a clock.
class CUnendingPicture {
public:
    explicit CUnendingPicture(std::string path);
    ~CUnendingPicture();
    CUnendingPicture(const CUnendingPicture&) = delete;
    CUnendingPicture& operator=(const CUnendingPicture&) = delete;
    // Runs the event loop until the worker has started it so many times.
    void WaitUntilStarted(int times) const;
    int Started() const { return m_started->load(); }
    int Stopped() const { return m_stopped->load(); }

private:
    std::shared_ptr<std::atomic<int>> m_started = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> m_stopped = std::make_shared<std::atomic<int>>(0);
    PictureDecodeFunction m_previous;
};
