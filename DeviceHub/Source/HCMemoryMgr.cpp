#include "HCMemoryMgr.h"

#include "HCAlienMemory.h"
#include "HCInternalMemory.h"
#include "HCLayer.h"
#include "HCMemoryMgrCallbackIF.h"
#include "HCVirtualMemory.h"
#include "TKLogFile.h"
#include "TKMemoryPool.h"
#include "TKVirtualMemory.h"
#include "XDebug.h"
#include "XErr.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a folder of the user's own with no access for others, or accepts an
// existing one only when it is a real folder (no link) owned by the user.
void makePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        tk_raise(XOSErr(errno), __FILE__, __LINE__);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        tk_raise(XOSErr(errno), __FILE__, __LINE__);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        tk_raise(XOSErr(EPERM), __FILE__, __LINE__);
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        tk_raise(XOSErr(errno), __FILE__, __LINE__);
}

// True for the names swap files get: "HC_0x", eight hexadecimal digits, ".raw".
bool isSwapFileName(const char* name)
{
    if (std::strlen(name) != 17 || std::strncmp(name, "HC_0x", 5) != 0 || std::strcmp(name + 13, ".raw") != 0)
        return false;
    for (int i = 5; i < 13; ++i)
        if (std::strchr("0123456789abcdefABCDEF", name[i]) == nullptr || name[i] == '\0')
            return false;
    return true;
}

// Removes the swap files a finished instance left behind, nothing else and
// nothing in sub-folders.
void removeLeftSwapFiles(int folder)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR* const dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (isSwapFileName(entry->d_name))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

void HCMemoryMgr::useFolder(const std::string& folder)
{
    makePrivateFolder(folder);
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        tk_raise(XOSErr(errno), __FILE__, __LINE__);
    // Only an instance that is alone with the folder may clean it; every
    // instance keeps a shared lock so that later ones leave its files alone.
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
        removeLeftSwapFiles(handle);
    ::flock(handle, LOCK_SH);
    if (mFolderHandle >= 0)
        ::close(mFolderHandle);
    mFolderHandle = handle;
    mTempFolder = folder;
}

std::string HCMemoryMgr::GetTempFolder()
{
    const std::lock_guard<std::mutex> hold(mFolderLock);
    if (mTempFolder.empty()) {
        // The layer's setting, which defaults to the system's temporary folder.
        const TKString& shared = HCLayer::GetSettings().mTemporaryFolder;
        std::string root = shared.IsEmpty() ? "/tmp" : shared.GetCString();
        root += "/tarvik-" + std::to_string(::geteuid());
        makePrivateFolder(root);
        useFolder(root + "/HCData");
    }
    return mTempFolder;
}

void HCMemoryMgr::SetTempFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> hold(mFolderLock);
    useFolder(folder);
}

namespace {

constexpr std::uint64_t kInitialCacheSize = 10737418240ull; // 10 GiB

std::string hexAddress(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

std::string typeText(TKType type)
{
    const char text[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                          static_cast<char>(type), '\0'};
    return text;
}

const TKList<HCDebug::Command<HCMemoryMgr>>& managerCommands()
{
    static const TKList<HCDebug::Command<HCMemoryMgr>>* const sTable = [] {
        auto* table = new TKList<HCDebug::Command<HCMemoryMgr>>;
        table->Append(HCDebug::Command<HCMemoryMgr>{"PrintInfo", "list memory informations", &HCMemoryMgr::PrintInfo});
        return table;
    }();
    return *sTable;
}

} // namespace

HCMemoryMgrIF::~HCMemoryMgrIF() noexcept(false) = default;
HCMemoryMgrCallbackIF::~HCMemoryMgrCallbackIF() noexcept(false) = default;

HCMemoryMgr::HCMemoryMgr()
    : HCDebug("HCMemoryMgr", "")
{
    // The Toolkit's pool is made on first use without a lock: make it here,
    // before memory objects are made on many threads at once.
    TKMemoryPool::GetInstance();
    ResetSizes();
    Register(*this);
    Start();
}

HCMemoryMgr::~HCMemoryMgr() noexcept(false)
{
    Unregister(*this);
    Stop();
    {
        // A waiter whose pass never came is let go.
        const std::lock_guard<std::mutex> hold(mSyncLock);
        mSyncServed = mSyncRequested;
    }
    mSyncDone.notify_all();
    Reset();
    if (mFolderHandle >= 0)
        ::close(mFolderHandle);
}

void HCMemoryMgr::ResetSizes()
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    mCacheSize = kInitialCacheSize;
    mRequestedCacheSize = kInitialCacheSize;
    mCurrent = 0;
    mMinimum = 0;
    mOptimum = 0;
    mMaximum = 0;
    mPurgeRequest = -1;
}

void HCMemoryMgr::Reset()
{
    DoDeleteVirtualMemory();
    EmptyDeletionQueue();
    PrintLeaks();
    mCallback = nullptr;
    ResetSizes();
}

void HCMemoryMgr::SetCacheSize(std::uint64_t size)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
        if (size == mRequestedCacheSize)
            return;
        mRequestedCacheSize = size;
    }
    mWake.Set();
}

std::uint64_t HCMemoryMgr::GetCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    return mCacheSize;
}

std::uint64_t HCMemoryMgr::GetUsedMemorySize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    return mCurrent > 0 ? static_cast<std::uint64_t>(mCurrent) : 0;
}

std::uint64_t HCMemoryMgr::PurgeMemory(std::uint64_t bytes)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
        // Kept in 64 bits: a request of 2 GiB or more is a request, not a
        // negative number that asks for nothing.
        mPurgeRequest = static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max()));
    }
    mWake.Set();
    return 0;
}

TKString HCMemoryMgr::GetTemporaryFolder()
{
    return TKString(GetTempFolder().c_str());
}

void HCMemoryMgr::GetCacheSizeHint(std::uint64_t& optimum, std::uint64_t& optimumAgain, std::uint64_t& maximum)
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    optimum = static_cast<std::uint64_t>(std::max<std::int64_t>(mOptimum, 0));
    optimumAgain = optimum;
    maximum = static_cast<std::uint64_t>(std::max<std::int64_t>(mMaximum, 0));
}

HCBufferIF* HCMemoryMgr::GetAlienMemory(std::uint64_t size)
{
    return Get(size, eAlienMemory, 0, 0, nullptr);
}

HCMemoryIF* HCMemoryMgr::Get(std::uint64_t size, int iType, int severity, int flag, HCMemoryRestoreIF* restore)
{
    HC_ASSERT(iType < eMaxMemoryTypes);
    HCMemoryIF* theMemory = nullptr;
    if (iType == eAlienMemory) {
        HCMemoryMgrCallbackIF* const callback = mCallback.load();
        if (callback == nullptr)
            HCRaiseAssertion("mCallback", __FILE__, __LINE__);
        theMemory = HCAlienMemory<HCMemoryMgrCallbackIF>::Create(*callback, &HCMemoryMgrCallbackIF::AllocateImageBuffer,
                                                                  &HCMemoryMgrCallbackIF::FreeImageBuffer, size,
                                                                  severity, flag, restore);
    } else if (iType == eInternalMemory) {
        theMemory = HCInternalMemory::Create(size, severity, flag, restore);
    } else if (iType == eVirtualMemory) {
        theMemory = HCVirtualMemory::Create(size, severity, flag, restore);
    }
    HC_ASSERT(theMemory);
    return theMemory;
}

HCMemoryIF* HCMemoryMgr::Get(const void* buffer)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
        for (const MemoryInfo& info : mMemories) {
            HCMemoryIF* const memory = info.mMemory;
            // An object at retain count 0 waits in the deletion queue.
            if (memory->GetRetainCount() == 0 || memory->GetBuffer() != buffer)
                continue;
            memory->Retain();
            return memory;
        }
    }
    HCRaiseAssertion("false", __FILE__, __LINE__);
}

void HCMemoryMgr::AddMemory(HCMemoryIF& memory, int severity)
{
    MemoryInfo theInfo{&memory, severity};
    HC_ASSERT(theInfo.mMemory);
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    mMemories.push_back(theInfo);
}

void HCMemoryMgr::DeleteMemory(HCMemoryIF& memory)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mQueueLock);
        if (std::find(mDeletionQueue.begin(), mDeletionQueue.end(), &memory) == mDeletionQueue.end())
            mDeletionQueue.push_back(&memory);
    }
    mWake.Set();
}

void HCMemoryMgr::DeleteMemoryInfo(HCMemoryIF& memory)
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    const auto found = std::find_if(mMemories.begin(), mMemories.end(),
                                    [&memory](const MemoryInfo& info) { return info.mMemory == &memory; });
    if (found != mMemories.end())
        mMemories.erase(found);
}

std::size_t HCMemoryMgr::EmptyDeletionQueue()
{
    std::vector<HCMemoryIF*> going;
    {
        const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
        const std::lock_guard<std::recursive_mutex> holdQueue(mQueueLock);
        going.swap(mDeletionQueue);
        for (HCMemoryIF* memory : going) {
            HC_ASSERT(memory);
            DeleteMemoryInfo(*memory);
        }
    }
    // Destructors log through the console's lock, which a running console
    // command holds while it waits for the registry: never destroy under it.
    for (HCMemoryIF* memory : going) {
        try {
            delete memory;
        } catch (const std::exception& error) {
            LogException(error, __FILE__, __LINE__);
        }
    }
    return going.size();
}

bool HCMemoryMgr::IsRegistered(const HCMemoryIF& memory) const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return std::any_of(mMemories.begin(), mMemories.end(),
                       [&memory](const MemoryInfo& info) { return info.mMemory == &memory; });
}

std::size_t HCMemoryMgr::GetMemoryCount() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return mMemories.size();
}

void HCMemoryMgr::AddCacheSizes(std::int64_t minimum, std::int64_t optimum, std::int64_t current)
{
    if (minimum == 0 && optimum == 0 && current == 0)
        return;
    bool over = false;
    {
        const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
        mMinimum += minimum;
        mOptimum += optimum;
        mCurrent += current;
        over = mCurrent > 0 && mCacheSize < static_cast<std::uint64_t>(mCurrent);
    }
    if (over)
        mWake.Set();
    SendCallback();
}

std::int64_t HCMemoryMgr::GetMinimumCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    return mMinimum;
}

std::int64_t HCMemoryMgr::GetOptimumCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    return mOptimum;
}

std::int64_t HCMemoryMgr::GetCurrentCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    return mCurrent;
}

double HCMemoryMgr::GetLoadPercentage() const
{
    const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
    if (mCacheSize == 0)
        return 0.0;
    return static_cast<double>(mCurrent) / static_cast<double>(mCacheSize);
}

void HCMemoryMgr::SendCallback()
{
    bool changed = false;
    std::int64_t optimum = 0;
    std::int64_t maximum = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
        optimum = mOptimum;
        maximum = mMaximum;
        changed = optimum != mHintOptimum || maximum != mHintMaximum;
        mHintOptimum = optimum;
        mHintMaximum = maximum;
    }
    HCMemoryMgrCallbackIF* const callback = mCallback.load();
    if (changed && callback != nullptr)
        callback->CacheSizeHint(static_cast<std::uint64_t>(std::max<std::int64_t>(optimum, 0)),
                                static_cast<std::uint64_t>(std::max<std::int64_t>(optimum, 0)),
                                static_cast<std::uint64_t>(std::max<std::int64_t>(maximum, 0)));
}

int HCMemoryMgr::DoWork()
{
    mWake.Wait();
    std::uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> hold(mSyncLock);
        ticket = mSyncRequested;
    }
    if (Running()) {
        bool due = false;
        std::uint64_t target = 0;
        {
            const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
            mCacheSize = mRequestedCacheSize;
            if (mCurrent > 0 && static_cast<std::uint64_t>(mCurrent) > mCacheSize) {
                target = static_cast<std::uint64_t>(mCurrent) - mCacheSize;
                due = true;
            }
            if (mPurgeRequest >= 0) {
                target = mPurgeRequest == 0 ? 0 : std::max(target, static_cast<std::uint64_t>(mPurgeRequest));
                mPurgeRequest = -1;
                due = true;
            }
        }
        if (due && Running()) {
            const std::uint64_t purged = DoPurgeMemory(target);
            if (HCDebugOn(eHCDebugMemoryMgr)) {
                const std::string text = "HCMemoryMgr: purged " + std::to_string(purged) + "Bytes of " +
                                         std::to_string(target) + "Bytes.";
                HCLogLine(eHCDebugMemoryMgr, text.c_str());
            }
        }
        if (due && Running())
            DoDeleteVirtualMemory();
        if (Running())
            EmptyDeletionQueue();
        if (Running())
            SendCallback();
    }
    {
        const std::lock_guard<std::mutex> hold(mSyncLock);
        mSyncServed = std::max(mSyncServed, ticket);
    }
    mSyncDone.notify_all();
    return 0;
}

int HCMemoryMgr::DoThreadCancel()
{
    mStatus = kTKThreadStopping;
    mWake.Set();
    return WaitForStop(5000);
}

void HCMemoryMgr::Synchronize()
{
    std::unique_lock<std::mutex> hold(mSyncLock);
    const std::uint64_t ticket = ++mSyncRequested;
    if (!Running()) {
        hold.unlock();
        EmptyDeletionQueue();
        return;
    }
    mWake.Set();
    mSyncDone.wait(hold, [this, ticket] { return mSyncServed >= ticket; });
}

void HCMemoryMgr::SortRegistry()
{
    // Each key is read once: a locked object's key is the clock, which must
    // not move while the sort compares.
    std::vector<std::pair<std::int64_t, MemoryInfo>> keyed;
    keyed.reserve(mMemories.size());
    for (const MemoryInfo& info : mMemories) {
        HC_ASSERT(info.mMemory);
        keyed.emplace_back(info.mMemory->GetSeverity(), info);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        mMemories[i] = keyed[i].second;
}

std::uint64_t HCMemoryMgr::DoPurgeMemory(std::uint64_t target)
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    if (mMemories.empty())
        return 0;
    SortRegistry();
    std::uint64_t purged = 0;
    for (const MemoryInfo& info : mMemories) {
        HCMemoryIF* const theMemory = info.mMemory;
        HC_ASSERT(theMemory);
        if (!theMemory->IsPurged() && !theMemory->IsLocked()) {
            try {
                purged += theMemory->Purge();
            } catch (...) {
                HCLogLine(eHCDebugAllways, "MemoryMgr: unexpected exception while purging memory!");
            }
        }
        if (target > 0 && purged >= target)
            break;
    }
    return purged;
}

std::unique_ptr<TKVirtualMemory> HCMemoryMgr::GetVirtualMemory(std::uint64_t size)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(mPoolLock);
        const auto found = std::find_if(mPool.begin(), mPool.end(),
                                        [size](const std::unique_ptr<TKVirtualMemory>& block) { return block->Size() == size; });
        if (found != mPool.end()) {
            std::unique_ptr<TKVirtualMemory> block = std::move(*found);
            mPool.erase(found);
            const auto bytes = static_cast<std::int64_t>(size);
            AddCacheSizes(-bytes, -bytes, -bytes);
            return block;
        }
    }
    auto block = std::make_unique<TKVirtualMemory>();
    if (size <= std::numeric_limits<unsigned long>::max())
        block->Alloc(static_cast<unsigned long>(size));
    return block;
}

void HCMemoryMgr::PutVirtualMemory(std::unique_ptr<TKVirtualMemory> block)
{
    if (!block)
        return;
    std::unique_ptr<TKVirtualMemory> oldest;
    {
        const std::lock_guard<std::recursive_mutex> hold(mPoolLock);
        if (!mPool.empty() && mPool.size() >= HCLayer::GetSettings().mCaptureLimit) {
            oldest = std::move(mPool.front());
            mPool.erase(mPool.begin());
            const auto bytes = static_cast<std::int64_t>(oldest->Size());
            AddCacheSizes(-bytes, -bytes, -bytes);
        }
        DelPointer(block->Buffer());
        const auto bytes = static_cast<std::int64_t>(block->Size());
        mPool.push_back(std::move(block));
        AddCacheSizes(bytes, bytes, bytes);
    }
}

std::size_t HCMemoryMgr::GetPooledBlockCount() const
{
    const std::lock_guard<std::recursive_mutex> hold(mPoolLock);
    return mPool.size();
}

void HCMemoryMgr::DoDeleteVirtualMemory()
{
    std::vector<std::unique_ptr<TKVirtualMemory>> going;
    {
        const std::lock_guard<std::recursive_mutex> hold(mPoolLock);
        going.swap(mPool);
        for (const std::unique_ptr<TKVirtualMemory>& block : going) {
            HC_ASSERT(block);
            const auto bytes = static_cast<std::int64_t>(block->Size());
            AddCacheSizes(-bytes, -bytes, -bytes);
        }
    }
}

void HCMemoryMgr::AddPointer(const void* pointer, std::uint32_t key, const void* owner)
{
    const std::lock_guard<std::recursive_mutex> hold(mPointerLock);
    mPointers.push_back(PointerInfo{key, owner, pointer});
}

void HCMemoryMgr::DelPointer(const void* pointer)
{
    const std::lock_guard<std::recursive_mutex> hold(mPointerLock);
    const auto found = std::find_if(mPointers.begin(), mPointers.end(),
                                    [pointer](const PointerInfo& info) { return info.mPointer == pointer; });
    if (found != mPointers.end())
        mPointers.erase(found);
}

std::uint64_t HCMemoryMgr::CountPointer(std::uint32_t key, const void* owner) const
{
    const std::lock_guard<std::recursive_mutex> hold(mPointerLock);
    return static_cast<std::uint64_t>(std::count_if(mPointers.begin(), mPointers.end(), [key, owner](const PointerInfo& info) {
        return (key == 0 || info.mKey == key) && (owner == nullptr || info.mOwner == owner);
    }));
}

TKString HCMemoryMgr::Size2Str(std::uint64_t bytes)
{
    static const char* const sStrings[] = {"Bytes", "kB", "MB", "GB", "TB"};
    double size = static_cast<double>(bytes);
    int unit = 0;
    while (size >= 1024.0 && unit < 4) {
        size /= 1024.0;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3lf%s", size, sStrings[unit]);
    return TKString(text);
}

TKType HCMemoryMgr::Enum2Type(int type)
{
    static constexpr TKType sTypes[eMaxMemoryTypes] = {0x56697274 /* Virt */, 0x496e746e /* Intn */,
                                                       0x416c696e /* Alin */};
    if (type < 0 || type >= eMaxMemoryTypes)
        HCRaiseAssertion("iEnum < eMaxMemoryTypes", __FILE__, __LINE__);
    return sTypes[type];
}

void HCMemoryMgr::Help(const TKList<TKString>&, int level)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    PrintLine(level, "HCMemoryMgr:");
    const TKList<Command<HCMemoryMgr>>& table = managerCommands();
    for (std::uint64_t i = 0; i < table.Count(); ++i) {
        TKString line("HC HCMemoryMgr ");
        line += table.Get(i)->mCommand;
        line += " - ";
        line += table.Get(i)->mHelp;
        PrintLine(level + 1, line);
    }
}

int HCMemoryMgr::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, managerCommands());
}

void HCMemoryMgr::PrintInfo(const TKList<TKString>&, int)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    std::ostringstream out;
    std::int64_t minimum = 0;
    std::int64_t optimum = 0;
    std::int64_t maximum = 0;
    std::int64_t current = 0;
    std::uint64_t cacheSize = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mSizeLock);
        minimum = mMinimum;
        optimum = mOptimum;
        maximum = mMaximum;
        current = mCurrent;
        cacheSize = mCacheSize;
    }
    std::string folder;
    {
        const std::lock_guard<std::mutex> hold(mFolderLock);
        folder = mTempFolder;
    }
    out << "\n Temp folder: " << folder << "\n\n";
    out << " Cache sizes: \n\n";
    out << "  Min: " << minimum << "\n";
    out << "  Opt: " << optimum << "\n";
    out << "  Max: " << maximum << "\n\n";
    out << "  Current: " << current << "\n";
    out << "  Max set: " << cacheSize << "\n\n";
    out << " Currently known memories: \n\n";
    {
        const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
        SortRegistry();
        std::size_t width = 1;
        for (const MemoryInfo& info : mMemories)
            width = std::max(width, std::to_string(info.mMemory->GetSize()).size());
        for (const MemoryInfo& info : mMemories) {
            HCMemoryIF& memory = *info.mMemory;
            const TKType type = memory.GetType();
            const std::string typeName = typeText(type);
            const char* kind = typeName == "Virt"   ? " virtual "
                               : typeName == "Intn" ? " internal"
                               : typeName == "Alin" ? " alien   "
                                                    : " unknown ";
            const std::string size = std::to_string(memory.GetSize());
            out << "  " << hexAddress(&memory) << "   " << typeName << kind
                << (memory.IsPurged() ? " purged: yes" : " purged: no ")
                << " rc: " << static_cast<std::uint16_t>(memory.GetRetainCount())
                << " lc: " << static_cast<std::uint16_t>(memory.GetLockCount()) << " size: "
                << std::string(width - std::min(width, size.size()), ' ') << size << " Byte"
                << (memory.IsValid() ? " valid: Yes" : " valid: no ") << "\n";
        }
    }
    out << "\n\n";
    DebugStream() << out.str().c_str();
}

void HCMemoryMgr::PrintLeaks()
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    if (mMemories.empty() || !HCDebugOn(eHCDebugAllways))
        return;
    std::ostringstream out;
    out << "--- UNRELEASED HCMEMORY OBJECTS: ---\n";
    for (const MemoryInfo& info : mMemories) {
        HCMemoryIF* const theMemory = info.mMemory;
        HC_ASSERT(theMemory);
        out << "--- " << hexAddress(theMemory) << " type " << static_cast<std::uint32_t>(theMemory->GetType())
            << " with buffer of size " << Size2Str(theMemory->GetSize()).GetCString()
            << " , retain count: " << theMemory->GetRetainCount() << " , lock count: " << theMemory->GetLockCount()
            << "\n";
    }
    DebugStream() << out.str().c_str();
}
