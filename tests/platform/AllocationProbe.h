// Records the largest single allocation made through operator new while a
// probe is alive, so tests can show that a hostile length or count is
// refused before memory is reserved for it, and how many were made, so a
// work bound can be asserted by counting. Links into the platform tests.
#pragma once

#include <cstddef>

class CAllocationProbe {
public:
    CAllocationProbe();
    ~CAllocationProbe();
    CAllocationProbe(const CAllocationProbe&) = delete;
    CAllocationProbe& operator=(const CAllocationProbe&) = delete;
    std::size_t Largest() const;
    std::size_t Count() const;
};
