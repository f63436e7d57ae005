#include "XDebugLogFile.h"

#include "TKFileSystem.h"
#include "XErr.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

std::atomic<XDebugLogFile*> XDebugLogFile::sInstance{nullptr};

namespace {

constexpr unsigned int kTextFileType = tk_fourcc("ttxt");

// Replaced debug logs are closed but kept: another thread may still be in the
// middle of writing a line to one. They are few (one per SetDebugLogFile).
std::mutex& retiredLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<XDebugLogFile*>& retired()
{
    static auto* logs = new std::vector<XDebugLogFile*>;
    return *logs;
}

void retire(XDebugLogFile* log)
{
    if (!log)
        return;
    log->Close();
    std::lock_guard<std::mutex> guard(retiredLock());
    retired().push_back(log);
}

} // namespace

XDebugLogFile::XDebugLogFile(const TKPath& file) : TKLogFile(file), mBannerWritten(false) {}

XDebugLogFile::~XDebugLogFile() = default;

long long XDebugLogFile::PutBytes(const void* bytes, long long count)
{
    TKCriticalSectionAutoBlock lock(mLock);
    if (!mBannerWritten) {
        mBannerWritten = true;
        *this << "\n" << TKString('-', 80).GetCString() << "\n" << ">> Log file started at ";
        LogTimeStamp();
        *this << "\n";
    }
    if (IsOpen())
        TKLogFile::PutBytes(bytes, count);
    else if (count > 0)
        std::fwrite(bytes, 1, std::size_t(count), stderr);
    return count;
}

XDebugLogFile* XDebugLogFile::GetInstance() { return sInstance.load(std::memory_order_acquire); }

int XDebugLogFile::Create(const TKPath& path)
{
    Destroy();
    auto* log = new XDebugLogFile(path);
    sInstance.store(log, std::memory_order_release);
    if (!path.HasPath() || path.GetFilePath().IsEmpty())
        return 0;
    TKPath folder;
    path.GetParentFileSpecifier(folder);
    if (!TKFSIsFolder(folder)) {
        TKPath grandParent;
        folder.GetParentFileSpecifier(grandParent);
        TKString name;
        folder.GetFileName(name, false);
        TKPath created;
        TKFSGetSubFolder(grandParent, name, true, created);
    }
    log->Open(); // throws XFileOpenErr; the unopened log stays current
    return TKFSSetFileType(path, kTextFileType);
}

void XDebugLogFile::Destroy() { retire(sInstance.exchange(nullptr, std::memory_order_acq_rel)); }
