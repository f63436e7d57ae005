#include "TKTransient.h"

#include <new>

TKTransient::TKTransient() : mHandle(nullptr), mRestore(true), mLocked(nullptr) {}

TKTransient::~TKTransient() { DisposeHandle(mHandle); }

void TKTransient::Failure() const {}

char* TKTransient::LockBuffer() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (mLocked == nullptr)
        Allocate();
    if (mRestore) {
        Restore(mLocked);
        mRestore = false;
    }
    return mLocked;
}

void TKTransient::Allocate() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    const Size size = static_cast<Size>(GetBufferSize());
    if (mHandle == nullptr) {
        mRestore = true;
        mHandle = NewHandle(size);
    } else if (*mHandle == nullptr) {
        mRestore = true;
        ReallocateHandle(mHandle, size);
        if (*mHandle == nullptr) {
            DisposeHandle(mHandle);
            mHandle = NewHandle(size);
        }
    }
    if (mHandle == nullptr) {
        Failure();
        throw std::bad_alloc();
    }
    HLock(mHandle);
    mLocked = *mHandle;
}

void TKTransient::UnlockBuffer() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (mHandle != nullptr && mLocked != nullptr) {
        HUnlock(mHandle);
        mLocked = nullptr;
    }
}

void TKTransient::PurgeBuffer()
{
    TKCriticalSectionAutoBlock guard(mLock);
    DisposeHandle(mHandle);
    mHandle = nullptr;
    mLocked = nullptr;
}

void TKTransient::MarkStale()
{
    TKCriticalSectionAutoBlock guard(mLock);
    mRestore = true;
}
