#include "TKMemory.h"

#include "TKCriticalSection.h"

#include <cstring>

TKMemory::TKMemory() : mBuffer(nullptr), mSize(0), mOwner(0), mRelease(nullptr) {}

TKMemory::TKMemory(unsigned long n) : TKMemory()
{
    if (n > 0) {
        mBuffer = new char[n];
        mSize = n;
        mOwner = 1;
    }
}

TKMemory::TKMemory(const TKMemory&) : TKMemory()
{
    tk_refuse_copy("TKMemory::TKMemory(const TKMemory&) is not allowed!");
}

TKMemory& TKMemory::operator=(const TKMemory&)
{
    tk_refuse_copy("TKMemory & TKMemory::operator =(const TKMemory&) is not allowed!");
}

TKMemory::~TKMemory()
{
    if (mOwner)
        delete[] static_cast<char*>(mBuffer);
    else if (mBuffer != nullptr && mRelease != nullptr)
        mRelease(mBuffer);
}

void* TKMemory::malloc(unsigned long n) { return n > 0 ? new char[n] : nullptr; }

void TKMemory::free(void* buffer) { delete[] static_cast<char*>(buffer); }

void TKMemory::Release()
{
    if (mOwner)
        free(mBuffer);
    else if (mBuffer != nullptr && mRelease != nullptr)
        mRelease(mBuffer);
    mBuffer = nullptr;
    mSize = 0;
    mOwner = 0;
    mRelease = nullptr;
}

int TKMemory::Alloc(unsigned long n)
{
    if (n == mSize)
        return 0;
    Release();
    if (n == 0)
        return 0;
    void* const buffer = malloc(n);
    if (buffer == nullptr)
        return 1;
    mBuffer = buffer;
    mSize = n;
    mOwner = 1;
    return 0;
}

void TKMemory::Free() { Release(); }

void TKMemory::setBuffer(void* buffer, unsigned long size, ReleaseProc release)
{
    Release();
    mBuffer = buffer;
    mSize = size;
    mRelease = release;
}

void TKMemory::CopyFrom(const TKMemory& other)
{
    if (other.mBuffer == nullptr || other.mSize == 0)
        return;
    if (mSize < other.mSize) {
        Release();
        void* const buffer = malloc(other.mSize);
        if (buffer == nullptr)
            return;
        mBuffer = buffer;
        mSize = other.mSize;
        mOwner = 1;
    }
    std::memcpy(mBuffer, other.mBuffer, other.mSize);
}

TKMemory* TKMemory::Clone() const
{
    auto* copy = new TKMemory(mSize);
    if (mSize > 0)
        std::memcpy(copy->mBuffer, mBuffer, mSize);
    return copy;
}
