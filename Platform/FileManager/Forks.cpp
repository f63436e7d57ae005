// Open files ("forks") and their asynchronous requests.
#include "FileManager.h"
#include "LockFlag.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

OSErr seek(FSIORefNum fork, std::uint16_t mode, std::int64_t offset)
{
    int whence;
    switch (mode) {
    case fsAtMark:
        return noErr;
    case fsFromStart:
        whence = SEEK_SET;
        break;
    case fsFromLEOF:
        whence = SEEK_END;
        break;
    case fsFromMark:
        whence = SEEK_CUR;
        break;
    default:
        return paramErr;
    }
    if (::lseek(fork, off_t(offset), whence) < 0)
        return errno == EINVAL ? posErr : FSErrorFromErrno(errno);
    return noErr;
}

// Repeats a read or write step until count bytes have moved, a step fails or a
// step moves nothing (the end of the file); step(done) moves part of what is
// left after the first done bytes and answers what read/write answer.
template <typename Step>
OSErr transferAll(std::uint64_t count, std::uint64_t* actual, Step step)
{
    std::uint64_t done = 0;
    OSErr err = noErr;
    while (done < count) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = FSErrorFromErrno(errno);
            break;
        }
        if (n == 0) {
            err = eofErr;
            break;
        }
        done += std::uint64_t(n);
    }
    if (actual)
        *actual = done;
    return err;
}

bool validFork(FSIORefNum fork) { return fork >= 0 && ::fcntl(fork, F_GETFD) != -1; }

// One background thread runs asynchronous requests in the order given.
class AsyncQueue {
public:
    static AsyncQueue& instance()
    {
        static AsyncQueue queue;
        return queue;
    }

    void post(FSForkIOParam* pb, bool write)
    {
        // Fix a relative position now, while the mark is the caller's.
        if (pb->positionMode != fsFromStart) {
            std::int64_t base = 0;
            if (pb->positionMode == fsFromLEOF)
                FSGetForkSize(pb->forkRefNum, &base);
            else
                FSGetForkPosition(pb->forkRefNum, &base);
            pb->positionOffset = pb->positionMode == fsAtMark ? base : base + pb->positionOffset;
            pb->positionMode = fsFromStart;
        }
        pb->ioResult.store(1, std::memory_order_release);
        {
            std::lock_guard<std::mutex> guard(lock_);
            requests_.push_back({pb, write});
            if (!worker_.joinable())
                worker_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    ~AsyncQueue()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stop_ = true;
        }
        wake_.notify_one();
        if (worker_.joinable())
            worker_.join();
    }

private:
    struct Request {
        FSForkIOParam* pb;
        bool write;
    };

    void run()
    {
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            wake_.wait(guard, [this] { return stop_ || !requests_.empty(); });
            if (requests_.empty())
                return;
            const Request r = requests_.front();
            requests_.pop_front();
            guard.unlock();
            execute(r);
            guard.lock();
        }
    }

    // Requests read and write at their absolute position and never move the
    // fork's mark, so the caller may go on positioning the fork meanwhile.
    static void execute(const Request& r)
    {
        FSForkIOParam* pb = r.pb;
        auto* p = static_cast<char*>(pb->buffer);
        const std::uint64_t count = pb->requestCount;
        std::uint64_t done = 0;
        const OSErr err = transferAll(count, &done, [&](std::uint64_t moved) {
            const off_t at = off_t(pb->positionOffset + std::int64_t(moved));
            return r.write ? ::pwrite(pb->forkRefNum, p + moved, std::size_t(count - moved), at)
                           : ::pread(pb->forkRefNum, p + moved, std::size_t(count - moved), at);
        });
        pb->actualCount.store(std::uint32_t(done), std::memory_order_relaxed);
        pb->ioResult.store(err, std::memory_order_release);
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::thread worker_;
    bool stop_ = false;
};

} // namespace

OSErr FSOpenFork(const FSRef* ref, std::int8_t permissions, FSIORefNum* forkRefNum)
{
    if (!ref || !forkRefNum)
        return paramErr;
    struct stat st{};
    if (::stat(ref->path.c_str(), &st) != 0)
        return fnfErr;
    if (S_ISDIR(st.st_mode))
        return paramErr;
    int flags = O_CLOEXEC;
    switch (permissions) {
    case fsRdPerm:
        flags |= O_RDONLY;
        break;
    case fsWrPerm:
        // Write permission lets the holder read back what it wrote (a log cuts
        // its own tail); a file that may not be read is opened write-only.
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    if (permissions != fsRdPerm && fsIsLocked(ref->path, true))
        return fLckdErr;
    int fd = ::open(ref->path.c_str(), flags);
    if (fd < 0 && errno == EACCES && permissions == fsWrPerm)
        fd = ::open(ref->path.c_str(), (flags & ~O_RDWR) | O_WRONLY);
    if (fd < 0)
        return FSErrorFromErrno(errno);
    *forkRefNum = fd;
    return noErr;
}

OSErr FSCloseFork(FSIORefNum fork)
{
    if (fork < 0)
        return rfNumErr;
    return ::close(fork) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr FSReadFork(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset, std::uint64_t requestCount,
                 void* buffer, std::uint64_t* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    if (fork < 0)
        return rfNumErr;
    const OSErr err = seek(fork, positionMode, offset);
    if (err != noErr)
        return err;
    auto* p = static_cast<char*>(buffer);
    return transferAll(requestCount, actualCount, [&](std::uint64_t done) {
        return ::read(fork, p + done, std::size_t(requestCount - done));
    });
}

OSErr FSWriteFork(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset, std::uint64_t requestCount,
                  const void* buffer, std::uint64_t* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    if (fork < 0)
        return rfNumErr;
    const OSErr err = seek(fork, positionMode, offset);
    if (err != noErr)
        return err;
    const auto* p = static_cast<const char*>(buffer);
    return transferAll(requestCount, actualCount, [&](std::uint64_t done) {
        return ::write(fork, p + done, std::size_t(requestCount - done));
    });
}

OSErr FSGetForkPosition(FSIORefNum fork, std::int64_t* position)
{
    if (fork < 0)
        return rfNumErr;
    const off_t at = ::lseek(fork, 0, SEEK_CUR);
    if (at < 0)
        return FSErrorFromErrno(errno);
    if (position)
        *position = at;
    return noErr;
}

OSErr FSSetForkPosition(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset)
{
    if (fork < 0)
        return rfNumErr;
    return seek(fork, positionMode, offset);
}

OSErr FSGetForkSize(FSIORefNum fork, std::int64_t* size)
{
    if (fork < 0)
        return rfNumErr;
    struct stat st{};
    if (::fstat(fork, &st) != 0)
        return FSErrorFromErrno(errno);
    if (size)
        *size = st.st_size;
    return noErr;
}

OSErr FSSetForkSize(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset)
{
    if (fork < 0)
        return rfNumErr;
    std::int64_t size = offset;
    if (positionMode == fsFromLEOF || positionMode == fsFromMark) {
        std::int64_t base = 0;
        const OSErr err = positionMode == fsFromLEOF ? FSGetForkSize(fork, &base) : FSGetForkPosition(fork, &base);
        if (err != noErr)
            return err;
        size = base + offset;
    }
    if (size < 0)
        return posErr;
    return ::ftruncate(fork, off_t(size)) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr FSFlushFork(FSIORefNum fork) { return validFork(fork) ? noErr : rfNumErr; }

OSErr PBReadForkAsync(FSForkIOParam* pb)
{
    if (!pb)
        return paramErr;
    AsyncQueue::instance().post(pb, false);
    return noErr;
}

OSErr PBWriteForkAsync(FSForkIOParam* pb)
{
    if (!pb)
        return paramErr;
    AsyncQueue::instance().post(pb, true);
    return noErr;
}
