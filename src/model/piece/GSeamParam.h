// CGSeamParam: the stitch-line record of a piece control point: two groups of
// ten values of the stitch-line tool, the run-end (backward) group stored
// first, then the run-start (forward) group.
#pragma once

#include "platform/Types.h"

class CGPCtrlPoint;

struct CGStitchGroup {
    int m_bEnabled = 0;
    int m_bKeepEnds = 0;      // 0: inside lines are extended to the outline
    int m_nLineType = 0;
    int m_nPatternType = 0;
    int m_nDistanceA = 0;     // model units, positive inside the piece
    int m_nDistanceB = 0;
    int m_nDistanceC = 0;
    int m_nPatternLength = 0;
    int m_nPatternHeight = 0;
    int m_nLength = 0;        // backward: along the outline; forward: 0 = to the next record
    bool operator==(const CGStitchGroup&) const = default;

    static constexpr int kValueCount = 10;
    // The ten values in stored order.
    void ToArray(int out[kValueCount]) const;
    void FromArray(const int in[kValueCount]);
};

// The stitch-line tool deletes the record when neither group is enabled.
class CGSeamParam : public CObject {
public:
    CGSeamParam() = default;
    CGSeamParam(CGPCtrlPoint* owner, const int values[2 * CGStitchGroup::kValueCount]);
    CGSeamParam(const CGSeamParam&) = default;
    CGSeamParam& operator=(const CGSeamParam&) = default;
    void CopyFrom(const CGSeamParam& other) { *this = other; }

    CGPCtrlPoint* m_pOwner = nullptr;
    CGStitchGroup m_backward;  // the run that ends at the owner point
    CGStitchGroup m_forward;   // the run that starts at it
};
