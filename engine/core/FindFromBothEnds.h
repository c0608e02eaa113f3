#pragma once
// Where a value sits in a list that is usually taken from near one end or the
// other (pools hand out their newest object, layers give back their oldest),
// looking from both ends at once, four entries a step on each side; or next to
// where the previous one was taken (a row cleared in order or in reverse).
#include <cstddef>

namespace engine {

// Index of `value` in items[0, n), or n when absent. For a value that occurs
// more than once, any of its positions may be returned.
template <class T> size_t FindFromBothEnds(const T* items, size_t n, const T& value) {
    size_t lo = 0, hi = n;
    while (hi - lo >= 8) {
        const T* a = items + lo;
        const T* b = items + hi - 4;
        // One branch for eight comparisons: the scan is bound by the compares, not the jumps.
        if ((a[0] == value) | (a[1] == value) | (a[2] == value) | (a[3] == value) | (b[0] == value) |
            (b[1] == value) | (b[2] == value) | (b[3] == value))
            break;
        lo += 4;
        hi -= 4;
    }
    for (size_t i = lo; i < hi; ++i)
        if (items[i] == value) return i;
    return n;
}

// As FindFromBothEnds, trying first the entries at and just before `near`:
// after taking the entry at i, a list emptied in order finds the next at i,
// one emptied in reverse at i - 1.
template <class T> size_t FindNear(const T* items, size_t n, const T& value, size_t near) {
    if (near < n && items[near] == value) return near;
    if (near > 0 && near - 1 < n && items[near - 1] == value) return near - 1;
    return FindFromBothEnds(items, n, value);
}

} // namespace engine
