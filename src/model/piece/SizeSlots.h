// The per-size arrays the piece primitives keep beside the base's caches: a new
// size takes a copy of the entry it displaces (or of the last one when it is
// appended), and a removed size takes its entry with it.
#pragma once

#include <cstddef>
#include <vector>

template <class T>
void InsertSizeSlot(std::vector<T>& values, int index) {
    const int n = static_cast<int>(values.size());
    if (index < 0 || index > n) return;
    T copy = index < n ? values[static_cast<std::size_t>(index)] : (n > 0 ? values.back() : T());
    values.insert(values.begin() + index, std::move(copy));
}

template <class T>
void RemoveSizeSlot(std::vector<T>& values, int index) {
    if (index < 0 || index >= static_cast<int>(values.size())) return;
    values.erase(values.begin() + index);
}
