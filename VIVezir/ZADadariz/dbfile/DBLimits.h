#pragma once

namespace DBLimits {

// The table directory and a table's entity records are each read in one
// allocation. A real database holds a few tables of a few dozen entities
// (kilobytes); 64 MiB keeps a crafted count inside a large host file from
// asking for gigabytes, while leaving room for far more than any real image.
constexpr unsigned long long kMaxRecordBlock = 64ull * 1024 * 1024;

// A data area is held in one byte array, whose size is a signed 32-bit
// number.
constexpr unsigned long long kMaxDataArea = 0x7FFFFFFFull;

} // namespace DBLimits
