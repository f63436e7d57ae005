// Moving blocks of bytes between memory and an open file, as the back
// plug-ins' files do: chunks of at most 1 MiB with a progress report after
// each, and a file written whole beside its old copy and then put in its
// place, so that a failed or interrupted write never leaves half a file.
#pragma once

#include "TKPath.h"
#include "TKProgressIF.h"

#include <cstdint>
#include <functional>

namespace BlockIO {

// Classic status codes of the file layer.
constexpr int kIOErr = -36;
constexpr int kEOFErr = -39;
constexpr int kFileNotFound = -43;
constexpr int kParamErr = -50;
constexpr int kUserCanceled = -128;

// Largest piece moved by one read or write call.
constexpr std::uint64_t kChunk = 1024 * 1024;

// Called after every chunk read: (start of the whole block, bytes of this
// chunk, bytes of the block read so far). A non-zero answer ends the read.
using ChunkHook = std::function<int(void* block, std::uint64_t chunk, std::uint64_t done)>;

// The hook that calls a member processor of object (none for a null one).
template <class Object>
ChunkHook HookOf(Object* object, int (Object::*processor)(void*, std::uint64_t, std::uint64_t))
{
    if (!processor)
        return {};
    return [object, processor](void* block, std::uint64_t chunk, std::uint64_t done) {
        return (object->*processor)(block, chunk, done);
    };
}

// Writes length bytes at offset (a shorter file is first extended to the
// offset). -50 for a null block with a length, a descriptor of -1 or a
// negative offset or length; -128 when the progress asks to stop.
int Write(const void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress);
// Reads length bytes from offset; the same codes, and -39 when the file
// ends first.
int Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
         const ChunkHook& hook);

// Closes a descriptor when it goes out of scope unless closed before.
class FileCloser {
public:
    explicit FileCloser(int& fd) : mFd(fd) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser();
    int Close();

private:
    int& mFd;
};

// A file in the same folder as path, not in use by another write of this
// process.
TKPath TemporaryBeside(const TKPath& path);
// Puts source in place of target in one step.
int Replace(const TKPath& source, const TKPath& target);

} // namespace BlockIO
