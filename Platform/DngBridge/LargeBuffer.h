#pragma once

#include <cstddef>
#include <cstdint>

// A large byte buffer of anonymous memory asking for huge pages: a raw image
// of 300 MB copied into 4 KiB pages spends most of its time in page faults.
class LargeBuffer
{
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Makes room for `size` bytes, dropping the old content; false when the
    // memory cannot be had (the buffer is then empty).
    bool Resize(std::size_t size);
    void Clear();
    std::uint8_t* data() { return m_data; }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;
};
