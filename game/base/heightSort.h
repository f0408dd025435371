// The recursive sort by height that the pools of shared references use.
#pragma once

#include <utility>

// Sorts slots lo to hi of a pool in ascending order of key(slot). The key is
// taken anew for every comparison (only the pivot's is kept) because taking
// it may change the slot's content: a dead shot's key moves it to y -51.
// Equal keys are not kept in their order.
template <typename Slot, typename Key>
void heightSort(Slot* slots, int lo, int hi, Key key)
{
    if (lo > hi) return;
    if (lo == hi - 1) {
        const double first = key(slots[lo]);
        const double second = key(slots[hi]);
        if (first > second) std::swap(slots[lo], slots[hi]);
        return;
    }
    const int mid = (lo + hi) / 2;
    Slot pivot = slots[mid];
    const double pk = key(pivot);
    slots[mid] = slots[hi];
    slots[hi] = pivot;

    int i = lo;
    int j = hi;
    while (i < j) {
        // The key comes before the bound, so the slot a scan stops at has had its key taken.
        while (key(slots[i]) <= pk && i < j) ++i;
        while (pk <= key(slots[j]) && i < j) --j;
        if (i < j) std::swap(slots[i], slots[j]);
    }
    slots[hi] = slots[j];
    slots[j] = std::move(pivot);

    heightSort(slots, lo, i - 1, key);
    heightSort(slots, j + 1, hi, key);
}
