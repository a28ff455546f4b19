// Records the largest single allocation made through operator new while a
// probe is alive, so tests can show that a hostile length or count is
// refused before memory is reserved for it. Links into the platform tests.
#pragma once

#include <cstddef>

class CAllocationProbe {
public:
    CAllocationProbe();
    ~CAllocationProbe();
    CAllocationProbe(const CAllocationProbe&) = delete;
    CAllocationProbe& operator=(const CAllocationProbe&) = delete;
    std::size_t Largest() const;
};
