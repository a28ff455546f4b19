// The guard of lazily evaluated, cached values that ask one another (a point's
// position from other points, a curve's polyline from its points): one busy
// mark per cached value and one count of the evaluations in progress on this
// thread. A value asked again while it is being worked out (a cycle in a
// damaged file), or an evaluation nested deeper than kMaxEvalNesting (a chain
// too long for the stack), is not entered: the caller fails as it does for a
// missing reference and leaves the value to be worked out again later.
#pragma once

#include <cstdint>

// Nested evaluations allowed at once: well inside the sanitizer build's stack.
constexpr int kMaxEvalNesting = 1000;

class CNestingGuard {
public:
    // Enters unless busy is set or the nesting is at its bound; sets busy
    // while entered.
    explicit CNestingGuard(std::uint8_t& busy) noexcept;
    ~CNestingGuard();
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;

    bool Entered() const { return m_pBusy != nullptr; }
    explicit operator bool() const { return Entered(); }

    // The evaluations in progress on this thread.
    static int Depth();

private:
    std::uint8_t* m_pBusy = nullptr;
};
