// A buffer of the Toolkit's memory pool held by a memory object: its address
// and size, readable without the object's lock.
#pragma once

#include <atomic>
#include <cstdint>

// Takes a buffer of the size from the pool; the size stays 0 when the pool
// gives none. Answers the buffer.
void* AllocatePoolBuffer(std::uint64_t size, std::atomic<void*>& buffer, std::atomic<std::uint64_t>& bufferSize);
// Gives a held buffer back to the pool and clears both.
void FreePoolBuffer(std::atomic<void*>& buffer, std::atomic<std::uint64_t>& bufferSize);
