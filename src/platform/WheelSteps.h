// Mouse-wheel deltas to whole notches. Fine-grained wheels and touch pads
// send parts of a notch (1/120 each); they add up here until a whole notch is
// reached, so three events of 40 turn one line. The design view and the grid
// both count their wheel through this.
#pragma once

#include <cstdlib>

constexpr int kWheelNotch = 120;

class CWheelSteps {
public:
    // Adds a delta and returns the whole notches it completes, signed like
    // the delta (positive: away from the user).
    int Add(int delta) {
        m_nRemainder += delta;
        const int notches = m_nRemainder / kWheelNotch;
        m_nRemainder -= notches * kWheelNotch;
        return notches;
    }
    void Reset() { m_nRemainder = 0; }
    int GetRemainder() const { return m_nRemainder; }

private:
    int m_nRemainder = 0;  // delta not yet a whole notch
};
