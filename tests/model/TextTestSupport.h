// Shared by the tests of texts, marks and length records: a font with every
// field set, and the calls of one kind that a recording device context or plot
// job took.
#pragma once

#include "platform/RecordingDC.h"
#include "platform/Types.h"

#include <string>
#include <vector>

// Height 420, width 77, a quarter turn, bold, every byte field its own value
// and a face name of two Chinese characters: what a stored font must bring back.
inline LOGFONT FontWithEveryField() {
    LOGFONT f;
    f.lfHeight = 420;
    f.lfWidth = 77;
    f.lfEscapement = 900;
    f.lfOrientation = 900;
    f.lfWeight = FW_BOLD;
    f.lfItalic = 1;
    f.lfUnderline = 2;
    f.lfStrikeOut = 3;
    f.lfCharSet = 134;
    f.lfOutPrecision = 5;
    f.lfClipPrecision = 6;
    f.lfQuality = 7;
    f.lfPitchAndFamily = 49;
    f.SetFaceName("宋体");
    return f;
}

inline std::vector<const SDCCall*> CallsOf(const CRecordingDC& dc, SDCCall::EKind kind) {
    std::vector<const SDCCall*> out;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// The recorded plot-job calls that start with the prefix ("TextOut", "SetFont").
inline std::vector<std::string> CallsStarting(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}
