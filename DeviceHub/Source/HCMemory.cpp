#include "HCMemory.h"

#include "HCInternalMemory.h"
#include "HCMemoryMgr.h"
#include "HCPrintLayout.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <typeinfo>
#include <unistd.h>

namespace {

std::int64_t wallClockMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void logLine(unsigned int channel, const std::string& text)
{
    HCLogLine(channel, text.c_str());
}

std::string addressText(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// A failed transfer of a swap file, on the channel that is always on.
void logSwapError(const char* operation, const char* what, int fd, const TKString& path, int error)
{
    logLine(eHCDebugAllways, std::string("Source/HCMemory: ") + operation + ": ERROR: " + what + ":" +
                                 std::to_string(fd) + ", path: " + path.GetCString() +
                                 ", Errorcode was: " + std::to_string(error));
}

// How often a mapping of a swap file is tried before the transfer gives up.
constexpr int kMapAttempts = 5;

// Maps a window of the open file, retrying a short while when the address
// space is exhausted; null when it never succeeds.
void* mapWindow(int fd, std::size_t size, int protection, const char* operation)
{
    for (int attempt = 0; attempt < kMapAttempts; ++attempt) {
        void* const window = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0);
        if (window != MAP_FAILED)
            return window;
        logLine(eHCDebugAllways, std::string(operation) + " Could not allocate memory of size: " +
                                     std::to_string(size) + ", retry in 100ms.");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// Moves all bytes with pread or pwrite, resuming after short transfers;
// answers 0 or the error number (EIO for a file that ends early).
template <class Bytes, class Transfer>
int transferAll(int fd, Bytes* data, std::size_t size, Transfer transfer, int endError)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : endError;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Size counts go to the manager while there is one; an object outliving it
// must not bring it back.
void countSizes(std::int64_t minimum, std::int64_t optimum, std::int64_t current)
{
    if (HCMemoryMgr::HasInstance())
        HCMemoryMgr::GetInstance().AddCacheSizes(minimum, optimum, current);
}

std::mutex& nameLock()
{
    static std::mutex sCS;
    return sCS;
}
std::uint32_t sId = 0;

} // namespace

HCMemoryIF::~HCMemoryIF() noexcept(false) = default;
HCMemoryRestoreIF::~HCMemoryRestoreIF() noexcept(false) = default;

HCMemory::HCMemory(TKType type, int severity, int /*unused*/, int retained, HCMemoryRestoreIF* restore)
    : HCDebug("HCMemory", "")
    , mType(type)
    , mIsRetained(retained != 0)
    , mSeverity(severity)
    , mMemoryRestore(restore)
{
    logPrefix("HCMemory::HCMemory(TKType, int, int, int, HCMemoryRestoreIF *)");
}

void HCMemory::RegisterWithManager()
{
    HCMemoryMgr::GetInstance().AddMemory(*this, mSeverity);
}

HCMemory::~HCMemory() noexcept(false)
{
    logPrefix("virtual HCMemory::~HCMemory()");
    ResetSwapFile();
    // Purged data no longer counts towards what all objects would need.
    if (mIsPurged.load() && mPurgeSize != 0 && IsCounted())
        countSizes(0, -static_cast<std::int64_t>(mPurgeSize), 0);
    mType = 0;
    mPurgeSize = 0;
    mIsPurged = false;
    mSeverity = 0;
    mIsValid = false;
}

void HCMemory::logPrefix(const char* operation) const
{
    if (!HCDebugOn(eHCDebugMemory))
        return;
    char text[512];
    const TKType type = mType;
    std::snprintf(text, sizeof text, "%s(%d): %s: this=%p, cnt=%u, lck=%u, typ=%c%c%c%c", "Source/HCMemory", __LINE__,
                  operation, static_cast<const void*>(this), mRetainCount.load(), mLockCount.load(),
                  static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                  static_cast<char>(type));
    DebugStream() << static_cast<const char*>(text) << "\n";
}

bool HCMemory::IsRetained() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRetainLock);
    return mIsRetained;
}

void HCMemory::Cache()
{
    const std::lock_guard<std::recursive_mutex> hold(mRetainLock);
    if (mIsRetained)
        return;
    mIsRetained = true;
    Retain();
}

void HCMemory::UnCache()
{
    bool wasCached = false;
    {
        const std::lock_guard<std::recursive_mutex> hold(mRetainLock);
        wasCached = mIsRetained;
        mIsRetained = false;
    }
    if (wasCached)
        Release();
}

std::int64_t HCMemory::GetSeverity() const
{
    return IsLocked() ? wallClockMilliseconds() : mUnlockTime.load();
}

void HCMemory::SetValid()
{
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    mIsValid = true;
}

void HCMemory::SetInvalid()
{
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    mIsValid = false;
}

bool HCMemory::operator==(const HCMemoryIF& other) const
{
    return GetSeverity() == other.GetSeverity();
}

bool HCMemory::operator<(const HCMemoryIF& other) const
{
    return GetSeverity() < other.GetSeverity();
}

bool HCMemory::operator>(const HCMemoryIF& other) const
{
    return GetSeverity() > other.GetSeverity();
}

std::uint32_t HCMemory::Retain()
{
    const std::lock_guard<std::recursive_mutex> hold(mRetainLock);
    if (mRetainCount.load() == 0)
        logLine(eHCDebugAllways, "Source/HCMemory: ERROR: Object allready destroyed.");
    return ++mRetainCount;
}

std::uint32_t HCMemory::Release()
{
    std::uint32_t count = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mRetainLock);
        if (mRetainCount.load() == 0) {
            // Already queued for destruction: queueing it again would destroy it twice.
            logLine(eHCDebugAllways, "Source/HCMemory: ERROR: Zero retain count was released.");
            return 0;
        }
        count = --mRetainCount;
    }
    if (count != 0)
        return count;
    if (mLockCount.load() != 0)
        logLine(eHCDebugAllways, "Source/HCMemory: ERROR: Release object with lock count > 0.");
    if (HCMemoryMgr::HasInstance())
        HCMemoryMgr::GetInstance().DeleteMemory(*this);
    else
        delete this; // the manager is gone: nobody else would destroy it
    return 0;
}

std::uint32_t HCMemory::Lock(int /*unused*/)
{
    std::uint32_t count = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
        if (mRetainCount.load() == 0)
            logLine(eHCDebugAllways, "Source/HCMemory: ERROR: Lock of object with retain count == 0.");
        Retain();
        count = ++mLockCount;
        if (count == 1) {
            std::uint64_t restored = 0;
            try {
                restored = Restore();
            } catch (const std::exception& error) {
                // A lender without a buffer: the data stays purged.
                LogException(error, __FILE__, __LINE__);
            }
            if (mIsPurged.load()) {
                // The data could not be brought back: the lock did not happen.
                mLockCount = 0;
                count = 0;
            } else if (restored == 0 && IsCounted()) {
                countSizes(static_cast<std::int64_t>(GetSize()), 0, 0);
            }
        }
    }
    if (count == 0) {
        Release();
        tk_raise(XMemoryErr(kRestoreFailed), __FILE__, __LINE__);
    }
    return count;
}

std::uint32_t HCMemory::Unlock()
{
    std::uint32_t count = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
        if (mLockCount.load() == 0) {
            logLine(eHCDebugAllways, "Source/HCMemory: ERROR: Zero lock count was unlocked.");
            return 0;
        }
        if (mLockCount.load() == 1 && IsCounted()) {
            mUnlockTime = wallClockMilliseconds();
            countSizes(-static_cast<std::int64_t>(GetSize()), 0, 0);
        }
        count = --mLockCount;
    }
    Release();
    return count;
}

std::uint64_t HCMemory::Purge()
{
    std::unique_lock<std::recursive_mutex> hold(mLockCountLock, std::try_to_lock);
    if (!hold.owns_lock())
        return 0;
    if (mRetainCount.load() == 0 || mIsPurged.load() || IsLocked())
        return 0;
    mIsPurged = true;
    mPurgeTime.Start();
    const std::uint64_t purged = mMemoryRestore != nullptr ? mMemoryRestore->Purge(*this) : Purge(*this);
    if (purged != 0) {
        std::ostringstream text;
        text << "Memory: " << static_cast<const void*>(this) << " time to purge: " << mPurgeTime.Elapsed()
             << " size: " << purged;
        logLine(eHCDebugPerfTimes, text.str());
        mPurgeTime.Start();
    }
    return purged;
}

std::uint64_t HCMemory::Purge(HCMemoryIF& /*memory*/)
{
    TKTimeKeeper step;
    double writeTime = 0;
    if (mIsValid.load()) {
        mPurgeSize = SaveData();
        writeTime = step.Elapsed();
        step.Start();
        if (mPurgeSize == 0) {
            // Nothing was saved: the data stays in memory, unpurged.
            mIsPurged = false;
            return 0;
        }
    } else {
        mPurgeSize = GetSize();
    }
    Free();
    if (HCDebugOn(eHCDebugMemory)) {
        logPrefix("virtual size_t HCMemory::Purge(HCMemoryIF &)");
        std::ostringstream text;
        text << ", time-write=" << writeTime << "ms, time-free=" << step.Elapsed() << "ms";
        logLine(eHCDebugMemory, text.str());
    }
    return mPurgeSize;
}

std::uint64_t HCMemory::Restore()
{
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    if (!mIsPurged.load())
        return 0;
    {
        std::ostringstream text;
        text << "Memory: " << static_cast<const void*>(this)
             << " restores memory after purge: " << mPurgeTime.Elapsed();
        logLine(eHCDebugPerfTimes, text.str());
    }
    mPurgeTime.Start();
    const std::uint64_t restored = mMemoryRestore != nullptr ? mMemoryRestore->Restore(*this) : Restore(*this);
    {
        std::ostringstream text;
        text << "Memory: " << static_cast<const void*>(this) << " time to restore buffer: " << mPurgeTime.Elapsed()
             << " size: " << restored;
        logLine(eHCDebugPerfTimes, text.str());
    }
    // Data counts as back only once it was read (or, not valid, once its
    // buffer was allocated again); an object purged without data has none
    // to wait for.
    if (mMemoryRestore != nullptr || restored != 0 || mPurgeSize == 0)
        mIsPurged = false;
    return restored;
}

std::uint64_t HCMemory::Restore(HCMemoryIF& /*memory*/)
{
    if (!mIsPurged.load() || mPurgeSize == 0)
        return 0;
    TKTimeKeeper step;
    const std::uint64_t size = mPurgeSize;
    if (Alloc(size) == nullptr)
        return 0;
    const double allocTime = step.Elapsed();
    step.Start();
    const std::uint64_t restored = mIsValid.load() ? ReadData() : size;
    if (restored == 0) {
        // The file stays and the object stays purged; the new buffer goes
        // again, and with it the minimum its allocation added.
        Free();
        if (IsLocked())
            countSizes(-static_cast<std::int64_t>(size), 0, 0);
        return 0;
    }
    mPurgeSize = 0;
    if (HCDebugOn(eHCDebugMemory)) {
        logPrefix("virtual size_t HCMemory::Restore(HCMemoryIF &)");
        std::ostringstream text;
        text << ", time-alloc=" << allocTime << "ms, time-read=" << step.Elapsed() << "ms";
        logLine(eHCDebugMemory, text.str());
    }
    return restored;
}

void* HCMemory::Alloc(std::uint64_t size)
{
    if (size == 0) {
        Free();
        return nullptr;
    }
    if (GetSize() == size)
        return GetBuffer();
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    std::int64_t optimum = 0;
    bool locked = false;
    void* buffer = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
        const std::uint64_t theSize = GetSize();
        HC_ASSERT(!GetBuffer() && !theSize);
        before = theSize;
        try {
            buffer = AllocSelf(size);
        } catch (const std::exception& error) {
            LogException(error, __FILE__, __LINE__);
            buffer = nullptr;
        }
        if (buffer == nullptr) {
            logLine(eHCDebugAllways, "Source/HCMemory: Could not allocate memory (" + addressText(this) +
                                         ") of size:" + std::to_string(size));
        }
        mBuffer.Buffer = buffer;
        mBuffer.Size = buffer != nullptr ? size : 0;
        after = GetSize();
        optimum = mIsPurged.load() ? static_cast<std::int64_t>(after) - static_cast<std::int64_t>(mPurgeSize)
                                   : static_cast<std::int64_t>(after);
        locked = IsLocked();
    }
    if (after != before && IsCounted()) {
        const std::int64_t change = static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
        countSizes(locked ? change : 0, optimum, change);
    }
    return buffer;
}

void HCMemory::Free()
{
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    void* const theBuffer = GetBuffer();
    const std::uint64_t theSize = GetSize();
    HC_ASSERT((theSize && theBuffer) || (!theSize && !theBuffer));
    if (theBuffer == nullptr)
        return;
    FreeSelf();
    mBuffer.Buffer = nullptr;
    mBuffer.Size = 0;
    const std::int64_t size = static_cast<std::int64_t>(theSize);
    if (IsCounted())
        countSizes(0, static_cast<std::int64_t>(mPurgeSize) - size, -size);
}

void HCMemory::SetHCBuffer(void* buffer, std::uint64_t size)
{
    mBuffer.Buffer = buffer;
    mBuffer.Size = size;
}

HCMemory* HCMemory::CreatePurgedCopyFrom(HCMemory& source)
{
    HCMemoryIF* const made = HCInternalMemory::Create(0, static_cast<int>(source.GetSeverity()), 0, nullptr);
    auto* const copy = dynamic_cast<HCMemory*>(made);
    if (copy == nullptr)
        throw std::bad_cast();
    copy->StealData(source);
    return copy;
}

void HCMemory::StealData(HCMemory& source)
{
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    const std::lock_guard<std::recursive_mutex> holdSource(source.mLockCountLock);
    ResetSwapFile();
    Free();
    std::int64_t optimumGained = 0;
    if (mIsPurged.load() && mPurgeSize != 0)
        optimumGained -= static_cast<std::int64_t>(mPurgeSize); // this object's own purged data is dropped
    if (source.mIsValid.load()) {
        const bool sourcePurged = source.mIsPurged.load();
        // Purged data of the source moves here with its count; data saved
        // now from the source's buffer is counted anew, the buffer stays.
        mPurgeSize = sourcePurged ? source.mPurgeSize : source.SaveData();
        if (!sourcePurged)
            optimumGained += static_cast<std::int64_t>(mPurgeSize);
        mFileHandle = source.mFileHandle;
        mFilePath = source.mFilePath;
        source.mFileHandle = -1;
        source.mFilePath.Clear();
        mIsPurged = mPurgeSize != 0;
        mIsValid = mPurgeSize != 0;
    } else {
        mFileHandle = -1;
        mFilePath.Clear();
        mPurgeSize = 0;
        mIsPurged = false;
        mIsValid = false;
        source.ResetSwapFile();
    }
    mUseMemMapFile = source.mUseMemMapFile.load();
    mUsedMMFile = source.mUsedMMFile;
    mSeverity = source.mSeverity;
    if (optimumGained != 0)
        countSizes(0, optimumGained, 0);
    source.mPurgeSize = 0;
    source.mIsPurged = false;
    source.mIsValid = false;
}

TKString HCMemory::GetUniqueFilePath(const TKString& folder, const void* seed)
{
    std::uint32_t id = 0;
    {
        const std::lock_guard<std::mutex> hold(nameLock());
        id = sId++;
    }
    for (;;) {
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const auto n = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(seed) ^ id ^ now);
        char name[32];
        std::snprintf(name, sizeof name, "HC_0x%08x.raw", n);
        const std::string path = std::string(folder.GetCString()) + "/" + name;
        // Another name only while this one is taken: a folder that cannot be
        // searched fails at the open, instead of spinning here for ever.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return TKString(path.c_str());
    }
}

bool HCMemory::fileExists() const
{
    struct stat info {};
    return !mFilePath.IsEmpty() && ::lstat(mFilePath.GetCString(), &info) == 0;
}

int HCMemory::OpenSwapFile(int forReading)
{
    if (mFileHandle >= 0)
        return 0;
    if (mFilePath.IsEmpty()) {
        const std::string folder = HCMemoryMgr::GetInstance().GetTempFolder();
        mFilePath = GetUniqueFilePath(TKString(folder.c_str()), this);
    }
    const bool existed = fileExists();
    mUsedMMFile = mUseMemMapFile.load();
    // Never follow a link, and never take over a file somebody else made.
    const int flags = forReading != 0 ? O_RDONLY | O_NOFOLLOW | O_CLOEXEC
                                      : O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(mFilePath.GetCString(), flags, 0600);
    if (fd < 0) {
        const int error = errno;
        logLine(eHCDebugAllways, std::string("Source/HCMemory: int HCMemory::OpenSwapFile(int)") +
                                     (mUsedMMFile ? ": Could not open mem map file: " : ": Could not open swap file: ") +
                                     mFilePath.GetCString() + " err-code: " + std::to_string(error));
        return mUsedMMFile ? 1 : error;
    }
    mFileHandle = fd;
    if (!existed)
        logLine(eHCDebugMemory, std::string("Source/HCMemory: int HCMemory::OpenSwapFile(int): Create swap file @ path: ") +
                                    mFilePath.GetCString() + ", this:" + addressText(this));
    logLine(eHCDebugMemory, "Source/HCMemory: int HCMemory::OpenSwapFile(int): Open swap file: " + std::to_string(fd) +
                                " path: " + mFilePath.GetCString());
    return 0;
}

int HCMemory::CloseSwapFile()
{
    if (mFileHandle < 0)
        return 0;
    if (::close(mFileHandle) != 0 && errno != EINTR) {
        const int error = errno;
        logLine(eHCDebugAllways, std::string("Source/HCMemory: int HCMemory::CloseSwapFile(): Could not close swap file: ") +
                                     mFilePath.GetCString() + ", error: " + std::to_string(error));
        mFileHandle = -1;
        return error;
    }
    mFileHandle = -1;
    logLine(eHCDebugMemory, std::string("Source/HCMemory: int HCMemory::CloseSwapFile(): Close swap file: ") +
                                mFilePath.GetCString());
    return 0;
}

void HCMemory::ResetSwapFile()
{
    CloseSwapFile();
    if (fileExists()) {
        const int status = ::unlink(mFilePath.GetCString());
        logLine(eHCDebugMemory, std::string("Source/HCMemory: void HCMemory::ResetSwapFile(): Remove swap file @ path: ") +
                                    mFilePath.GetCString() + ", this: " + addressText(this) +
                                    ", status: " + std::to_string(status));
    }
    mFilePath.Clear();
}

int HCMemory::WriteToSwapFile(const void* data, std::size_t size)
{
    if (data == nullptr && size > 0)
        return EINVAL;
    if (mFileHandle < 0)
        return EINVAL;
    if (size == 0)
        return 0;
    if (mUsedMMFile) {
        // Reserve the blocks first: a full disk then fails here instead of
        // raising a bus error while the mapping is written.
        const int reserved = ::posix_fallocate(mFileHandle, 0, static_cast<off_t>(size));
        if (reserved != 0) {
            logSwapError("int HCMemory::WriteToSwapFile(const void *, size_t)", "writting swap file", mFileHandle,
                         mFilePath, reserved);
            return reserved;
        }
        void* const window = mapWindow(mFileHandle, size, PROT_READ | PROT_WRITE,
                                       "int HCMemory::WriteToSwapFile(const void *, size_t)");
        if (window == nullptr)
            return ENOMEM;
        std::memcpy(window, data, size);
        ::munmap(window, size);
        return 0;
    }
    const int error = transferAll(mFileHandle, static_cast<const unsigned char*>(data), size, ::pwrite, ENOSPC);
    if (error != 0) {
        logSwapError("int HCMemory::WriteToSwapFile(const void *, size_t)", "writting swap file", mFileHandle,
                     mFilePath, error);
        return error;
    }
    logLine(eHCDebugMemory, "Source/HCMemory: int HCMemory::WriteToSwapFile(const void *, size_t): " +
                                std::to_string(size) + " written to swap file: " + mFilePath.GetCString());
    return 0;
}

int HCMemory::ReadFromSwapFile(void* data, std::size_t size)
{
    if (data == nullptr && size > 0)
        return EINVAL;
    if (mFileHandle < 0)
        return EINVAL;
    if (size == 0)
        return 0;
    // A file shorter than the data (cut meanwhile) fails instead of
    // faulting on a mapping past its end or handing out unread bytes.
    struct stat info {};
    if (::fstat(mFileHandle, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < size) {
        logSwapError("int HCMemory::ReadFromSwapFile(void *, size_t)", "reading from swap file", mFileHandle,
                     mFilePath, EIO);
        return EIO;
    }
    if (mUsedMMFile) {
        void* const window =
            mapWindow(mFileHandle, size, PROT_READ, "int HCMemory::ReadFromSwapFile(void *, size_t)");
        if (window == nullptr)
            return ENOMEM;
        std::memcpy(data, window, size);
        ::munmap(window, size);
        return 0;
    }
    const int error = transferAll(mFileHandle, static_cast<unsigned char*>(data), size, ::pread, EIO);
    if (error != 0) {
        logSwapError("int HCMemory::ReadFromSwapFile(void *, size_t)", "reading from swap file", mFileHandle,
                     mFilePath, error);
        return error;
    }
    logLine(eHCDebugMemory, "Source/HCMemory: int HCMemory::ReadFromSwapFile(void *, size_t): " +
                                std::to_string(size) + " read from swap file: " + mFilePath.GetCString());
    return 0;
}

std::size_t HCMemory::SaveData()
{
    const std::uint64_t size = GetSize();
    void* const buffer = GetBuffer();
    if (buffer == nullptr)
        return 0;
    if (mFileHandle < 0 && OpenSwapFile(0) != 0)
        return 0;
    const int result = WriteToSwapFile(buffer, size);
    CloseSwapFile();
    if (result == 0)
        return size;
    const int status = ::unlink(mFilePath.GetCString());
    logLine(eHCDebugMemory, std::string("Source/HCMemory: size_t HCMemory::SaveData(): Remove swap file @ path: ") +
                                mFilePath.GetCString() + ", this: " + addressText(this) +
                                ", status: " + std::to_string(status));
    return 0;
}

std::size_t HCMemory::ReadData()
{
    const std::uint64_t size = GetSize();
    void* const buffer = GetBuffer();
    if (mFilePath.IsEmpty()) {
        logLine(eHCDebugAllways, "Source/HCMemory: size_t HCMemory::ReadData(): Could not read data, no swap file path is set.");
        return 0;
    }
    if (buffer == nullptr) {
        logLine(eHCDebugAllways, "Source/HCMemory: size_t HCMemory::ReadData(): Could not read data, no destination "
                                 "buffer for swap file is set.");
        return 0;
    }
    if (OpenSwapFile(1) != 0)
        return 0;
    const int result = ReadFromSwapFile(buffer, size);
    CloseSwapFile();
    if (result != 0)
        return 0;
    const int status = ::unlink(mFilePath.GetCString());
    logLine(eHCDebugMemory, std::string("Source/HCMemory: size_t HCMemory::ReadData(): Remove swap file @ path: ") +
                                mFilePath.GetCString() + ", this: " + addressText(this) +
                                ", status: " + std::to_string(status));
    return size;
}

void HCMemory::Print(const TKList<TKString>& params, int level)
{
    // The console may print while the manager purges.
    const std::lock_guard<std::recursive_mutex> hold(mLockCountLock);
    HCPrintLayout out("HCMemory", this, level);
    HCDebug::Print(params, level + 1);
    const char type[5] = {static_cast<char>(mType >> 24), static_cast<char>(mType >> 16), static_cast<char>(mType >> 8),
                          static_cast<char>(mType), '\0'};
    out.Member("mType", type);
    out.Member("mLockCount", static_cast<unsigned long long>(GetLockCount()));
    out.Member("mRetainCount", static_cast<unsigned long long>(GetRetainCount()));
    out.Member("mIsRetained", static_cast<unsigned long long>(IsRetained() ? 1 : 0));
    out.Member("Size()", static_cast<unsigned long long>(Size()));
    out.Member("mFileHandle", static_cast<long long>(mFileHandle));
    out.Member("mFilePath", mFilePath.GetCString());
    out.Member("mPurgeSize", static_cast<unsigned long long>(mPurgeSize));
    out.Member("mIsPurged", static_cast<unsigned long long>(mIsPurged.load() ? 1 : 0));
    out.Member("mSeverity", static_cast<long long>(mSeverity));
    out.Member("mIsValid", static_cast<unsigned long long>(mIsValid.load() ? 1 : 0));
    out.Member("mFIFO", static_cast<unsigned long long>(mFIFO ? 1 : 0));
    out.Member("mUseMemMapFile", mUseMemMapFile.load() ? "true" : "false");
    out.Member("mUsedMMFile", mUsedMMFile ? "true" : "false");
}
