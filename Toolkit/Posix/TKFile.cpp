#include "TKFile.h"

#include "XErr.h"

#include <algorithm>

namespace {
constexpr const char* kSourceFile = "Toolkit/Posix/TKFile";
constexpr long long kMinimumBuffer = 4096;
} // namespace

TKFile::TKFile(int fileReference) : mFile(fileReference), mBuffer(nullptr), mBufferSize(0) {}

TKFile::~TKFile() { DisposePtr(mBuffer); }

void* TKFile::Get(long long& n, long long position)
{
    const long long needed = std::max(n, kMinimumBuffer);
    if (mBufferSize < needed) {
        DisposePtr(mBuffer);
        mBufferSize = 0;
        mBuffer = NewPtr(needed);
        if (mBuffer == nullptr)
            tk_raise(XMemoryErr(memFullErr), kSourceFile, __LINE__);
        mBufferSize = needed;
    }
    mFile.Get(mBuffer, n, position);
    return mBuffer;
}
