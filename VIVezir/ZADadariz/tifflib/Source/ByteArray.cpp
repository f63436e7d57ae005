#include "ByteArray.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char* const kSource = "Source/ByteArray";

std::unique_ptr<unsigned char[]> Allocate(unsigned int length, int line, bool growing)
{
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length]);
    if (!buffer)
        std::fprintf(stderr, growing ? "%s (%d) could not reallocate buffer of size %u\n"
                                     : "%s (%d) could not allocate buffer of size %u\n",
                     kSource, line, length);
    return buffer;
}

void OutOfIndex(int line) { std::fprintf(stderr, "out of index %s (%d)\n", kSource, line); }

} // namespace

ByteArray::ByteArray(unsigned int length, unsigned char fill)
{
    if (length == 0)
        return;
    m_pData = Allocate(length, __LINE__, false);
    if (m_pData) {
        std::memset(m_pData.get(), fill, length);
        m_nLength = length;
    }
}

ByteArray::ByteArray(const char* text)
{
    if (text != nullptr)
        assign(text, static_cast<unsigned int>(std::strlen(text) + 1));
}

ByteArray::ByteArray(const void* data, unsigned int length) { assign(data, length); }

ByteArray::ByteArray(std::unique_ptr<unsigned char[]> data, unsigned int length)
    : m_nLength(data ? length : 0), m_pData(m_nLength != 0 ? std::move(data) : nullptr)
{
}

ByteArray::ByteArray(const ByteArray& other) { assign(other.data(), other.m_nLength); }

ByteArray& ByteArray::operator=(const ByteArray& other)
{
    if (this != &other)
        assign(other.data(), other.m_nLength);
    return *this;
}

ByteArray::ByteArray(ByteArray&& other) noexcept : m_nLength(other.m_nLength), m_pData(std::move(other.m_pData))
{
    other.m_nLength = 0;
}

ByteArray& ByteArray::operator=(ByteArray&& other) noexcept
{
    m_pData = std::move(other.m_pData);
    m_nLength = other.m_nLength;
    other.m_nLength = 0;
    return *this;
}

bool ByteArray::assign(const void* data, unsigned int length)
{
    if (length == 0 || data == nullptr) {
        freeBuffer();
        return true;
    }
    auto buffer = Allocate(length, __LINE__, false);
    if (!buffer)
        return false;
    std::memcpy(buffer.get(), data, length);
    m_pData = std::move(buffer);
    m_nLength = length;
    return true;
}

bool ByteArray::resize(unsigned int length)
{
    if (length == 0) {
        freeBuffer();
        return true;
    }
    if (length == m_nLength)
        return true;
    auto buffer = Allocate(length, __LINE__, m_nLength != 0);
    if (!buffer)
        return false;
    const unsigned int kept = qMin(length, m_nLength);
    if (kept > 0)
        std::memcpy(buffer.get(), m_pData.get(), kept);
    if (length > kept)
        std::memset(buffer.get() + kept, 0, length - kept);
    m_pData = std::move(buffer);
    m_nLength = length;
    return true;
}

void ByteArray::clear()
{
    if (m_pData)
        std::memset(m_pData.get(), 0, m_nLength);
}

void ByteArray::freeBuffer()
{
    m_pData.reset();
    m_nLength = 0;
}

bool ByteArray::append(const void* data, unsigned int length)
{
    if (length == 0 || data == nullptr)
        return true;
    if (length > 0xFFFFFFFFu - m_nLength)
        return false;
    // One new buffer takes both parts; the old one is released only after
    // the copy, so bytes that lie inside this buffer are still valid.
    const unsigned int old = m_nLength;
    auto buffer = Allocate(old + length, __LINE__, old != 0);
    if (!buffer)
        return false;
    if (old > 0)
        std::memcpy(buffer.get(), m_pData.get(), old);
    std::memcpy(buffer.get() + old, data, length);
    m_pData = std::move(buffer);
    m_nLength = old + length;
    return true;
}

bool ByteArray::append(unsigned char byte) { return append(&byte, 1); }

bool ByteArray::append(const ByteArray& other) { return append(other.data(), other.m_nLength); }

unsigned char ByteArray::at(unsigned int index) const
{
    if (index >= m_nLength) {
        OutOfIndex(__LINE__);
        return 0;
    }
    return m_pData[index];
}

unsigned int ByteArray::indexOf(unsigned char byte, unsigned int start) const
{
    if (start > m_nLength) {
        OutOfIndex(__LINE__);
        return 0xFFFFFFFFu;
    }
    for (unsigned int i = start; i < m_nLength; ++i)
        if (m_pData[i] == byte)
            return i;
    return 0xFFFFFFFFu;
}

ByteArray ByteArray::mid(unsigned int position, int count) const
{
    if (position > m_nLength) {
        OutOfIndex(__LINE__);
        return ByteArray();
    }
    const unsigned int rest = m_nLength - position;
    const unsigned int taken = (count < 0 || static_cast<unsigned int>(count) > rest) ? rest : static_cast<unsigned int>(count);
    return ByteArray(m_pData.get() + position, taken);
}

bool ByteArray::operator==(const ByteArray& other) const
{
    if (m_nLength != other.m_nLength)
        return false;
    return m_nLength == 0 || std::memcmp(m_pData.get(), other.m_pData.get(), m_nLength) == 0;
}
