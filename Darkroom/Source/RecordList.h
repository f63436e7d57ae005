// Shared mechanics of the growable record lists of the colour fit: storage of
// `capacity` records of which the first `count` are in use, growth by a fixed
// step when an append finds the storage full, and element access that answers
// record 0 for any index outside 0 ... count - 1.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace record_list {

// Storage of n records (those below n kept, new ones default); the count is
// clamped to the new capacity. n < 0: capacity and count 0, storage kept.
template <typename Record>
int Resize(std::vector<Record>& items, int& capacity, int& count, int n)
{
    if (n < 0) {
        capacity = 0;
        count = 0;
        return capacity;
    }
    items.resize(static_cast<std::size_t>(n));
    capacity = n;
    count = std::min(count, capacity);
    return capacity;
}

// The record at index count, growing the storage by step when it is full.
template <typename Record>
Record& AppendSlot(std::vector<Record>& items, int& capacity, int count, int step)
{
    if (count >= capacity) {
        capacity = count + step;
        items.resize(static_cast<std::size_t>(capacity));
    }
    return items[static_cast<std::size_t>(count)];
}

// Record i for 0 <= i < count, else record 0; null without storage.
template <typename Record>
Record* At(std::vector<Record>& items, int capacity, int count, int i)
{
    if (items.empty() || capacity == 0)
        return nullptr;
    if (i < 0 || i >= count)
        return &items[0];
    return &items[static_cast<std::size_t>(i)];
}

} // namespace record_list
