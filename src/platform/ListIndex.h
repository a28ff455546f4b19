// The position of a pointer in a pointer list.
#pragma once

#include "platform/Lists.h"

// The 0-based index of the first entry equal to p, walking from the head; -1
// when there is none (also for an empty list). Works on any list of pointers,
// owned or not; the list is not changed.
template <class T, class U>
int ListIndexOf(const U* p, const CList<T*>& list) {
    int index = 0;
    for (T* const& v : list) {
        if (v == p) return index;
        ++index;
    }
    return -1;
}
