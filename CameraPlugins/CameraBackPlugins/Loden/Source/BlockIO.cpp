#include "BlockIO.h"

#include "TKFileSystem.h"
#include "TKString.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace BlockIO {

int Write(const void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress)
{
    if ((!block && length != 0) || fd == -1 || offset < 0 || length < 0)
        return kParamErr;
    long long size = 0;
    if (const int err = TKFSGetSize(fd, size); err != 0)
        return err;
    if (size < offset) {
        if (const int err = TKFSSetSize(fd, offset); err != 0)
            return err;
    }
    if (const int err = TKFSSeek(fd, offset); err != 0)
        return err;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    std::int64_t done = 0;
    while (done < length) {
        long long count = std::min<std::int64_t>(std::int64_t(kChunk), length - done);
        if (const int err = TKFSWrite(fd, count, bytes + done); err != 0)
            return err;
        done += count;
        if (progress && progress->UpdateProgressIndicator(long(done), long(length)))
            return kUserCanceled;
    }
    return 0;
}

int Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
         const ChunkHook& hook)
{
    if ((!block && length != 0) || fd == -1 || offset < 0 || length < 0)
        return kParamErr;
    if (const int err = TKFSSeek(fd, offset); err != 0)
        return err;
    auto* bytes = static_cast<std::uint8_t*>(block);
    std::int64_t done = 0;
    while (done < length) {
        long long count = std::min<std::int64_t>(std::int64_t(kChunk), length - done);
        if (const int err = TKFSRead(fd, count, bytes + done); err != 0)
            return err;
        if (count <= 0)
            return kEOFErr;
        done += count;
        if (hook) {
            if (const int err = hook(block, std::uint64_t(count), std::uint64_t(done)); err != 0)
                return err;
        }
        if (progress && progress->UpdateProgressIndicator(long(done), long(length)))
            return kUserCanceled;
    }
    return 0;
}

FileCloser::~FileCloser()
{
    if (mFd != -1)
        TKFSClose(mFd);
}

int FileCloser::Close()
{
    const int result = TKFSClose(mFd);
    mFd = -1;
    return result;
}

TKPath TemporaryBeside(const TKPath& path)
{
    static std::atomic<unsigned> counter{0};
    TKString leaf;
    path.GetFileName(leaf, false);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()), counter.fetch_add(1));
    TKString name(leaf);
    name += suffix;
    TKPath folder;
    path.GetParentFileSpecifier(folder);
    folder.AppendPathComponent(name);
    return folder;
}

int Replace(const TKPath& source, const TKPath& target)
{
    char from[4096];
    char to[4096];
    if (!source.GetFilePath().GetCString(from, sizeof from, kTKEncodingUTF8) ||
        !target.GetFilePath().GetCString(to, sizeof to, kTKEncodingUTF8))
        return kParamErr;
    return std::rename(from, to) == 0 ? 0 : kIOErr;
}

} // namespace BlockIO
