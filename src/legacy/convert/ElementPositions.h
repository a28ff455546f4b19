// Element to list position for a conversion source: one flat table with open
// addressing, filled once after the reorder and then only asked. A style of
// 60,000 early pieces has about a million elements: a node per entry (as a
// hash map keeps them) was a tenth of the open in allocations, rehashes and
// the teardown's frees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 64-bit key's bits mixed down (heap addresses and packed positions differ
// in their middle and high bits), for tables that mask the low bits.
inline std::size_t MixKeyBits(std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<std::size_t>(v);
}

template <class T>
class TElementPositions {
public:
    // The table for these elements in this order; null entries are left out.
    template <class List>
    void Assign(const List& elements) {
        std::size_t capacity = 16;
        while (capacity < elements.size() * 2) capacity *= 2;
        m_slots.assign(capacity, CSlot{});
        m_mask = capacity - 1;
        int position = 0;
        for (const T* e : elements) {
            if (e) Insert(e, position);
            ++position;
        }
    }

    // The element's position; -1 for none or one not in the table.
    int Find(const T* e) const {
        if (!e || m_slots.empty()) return -1;
        for (std::size_t i = Hash(e) & m_mask;; i = (i + 1) & m_mask) {
            const CSlot& slot = m_slots[i];
            if (slot.element == e) return slot.position;
            if (!slot.element) return -1;
        }
    }

private:
    struct CSlot {
        const T* element = nullptr;
        int position = -1;
    };

    static std::size_t Hash(const T* e) { return MixKeyBits(reinterpret_cast<std::uintptr_t>(e)); }

    // The first position of an element listed twice stays, as the map's
    // emplace kept it.
    void Insert(const T* e, int position) {
        for (std::size_t i = Hash(e) & m_mask;; i = (i + 1) & m_mask) {
            CSlot& slot = m_slots[i];
            if (slot.element == e) return;
            if (!slot.element) {
                slot = CSlot{e, position};
                return;
            }
        }
    }

    std::vector<CSlot> m_slots;
    std::size_t m_mask = 0;
};
