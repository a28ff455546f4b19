// A stand-in for the view's cursor holding: records where a tool asked the
// system cursor to go, installed while it lives.
#pragma once

#include "tools/CursorHold.h"

#include <vector>

class CRecordingCursorHolder : public CCursorHolder {
public:
    CRecordingCursorHolder() { g_CursorHolder = this; }
    ~CRecordingCursorHolder() override {
        if (g_CursorHolder == this) g_CursorHolder = nullptr;
    }
    CRecordingCursorHolder(const CRecordingCursorHolder&) = delete;
    CRecordingCursorHolder& operator=(const CRecordingCursorHolder&) = delete;
    void MoveCursorTo(CPoint viewPoint) override { m_moves.push_back(viewPoint); }
    std::vector<CPoint> m_moves;
};
