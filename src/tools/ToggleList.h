// A list of picks a click toggles: the item goes when it is there, else it is
// appended.
#pragma once

#include <algorithm>
#include <vector>

// 1 when the item was appended, 0 when it was taken out.
template <class T>
bool ToggleIn(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
        return false;
    }
    list.push_back(item);
    return true;
}
