#pragma once

#include <memory>

// An owned, growable byte buffer: the value area of a tag. Allocation never
// throws: a buffer that cannot be had is reported and the operation answers
// false, leaving the buffer as it was.
class ByteArray
{
public:
    ByteArray() = default;
    ByteArray(unsigned int length, unsigned char fill);
    explicit ByteArray(const char* text); // the NUL included
    ByteArray(const void* data, unsigned int length);
    // Takes over a buffer of at least length bytes as it stands.
    ByteArray(std::unique_ptr<unsigned char[]> data, unsigned int length);
    ByteArray(const ByteArray& other);
    ByteArray& operator=(const ByteArray& other);
    ByteArray(ByteArray&& other) noexcept;
    ByteArray& operator=(ByteArray&& other) noexcept;
    ~ByteArray() = default;

    unsigned int length() const { return m_nLength; }
    bool isEmpty() const { return m_nLength == 0; }
    unsigned char* data() { return m_pData.get(); }
    const unsigned char* data() const { return m_pData.get(); }

    bool resize(unsigned int length); // keeps the leading bytes
    void clear();                     // zero bytes, length kept
    void freeBuffer();
    bool append(const void* data, unsigned int length);
    bool append(unsigned char byte);
    bool append(const ByteArray& other);
    // The byte at an index below the length; reports and answers 0 otherwise.
    unsigned char at(unsigned int index) const;
    // First index at or after the start holding the byte, or 0xFFFFFFFF.
    unsigned int indexOf(unsigned char byte, unsigned int start = 0) const;
    // From a position: count bytes, or all the rest for a negative count or
    // one beyond the end.
    ByteArray mid(unsigned int position, int count = -1) const;
    bool operator==(const ByteArray& other) const;
    bool operator!=(const ByteArray& other) const { return !(*this == other); }

private:
    bool assign(const void* data, unsigned int length);

    unsigned int m_nLength = 0;
    std::unique_ptr<unsigned char[]> m_pData;
};
