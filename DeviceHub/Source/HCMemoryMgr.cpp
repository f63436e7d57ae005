#include "HCMemoryMgr.h"

#include "HCLayer.h"
#include "HCMemoryIF.h"
#include "XErr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

void HCMemoryMgr::AddMemory(HCMemoryIF& memory, int /*severity*/)
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    mMemories.push_back(&memory);
}

void HCMemoryMgr::DeleteMemory(HCMemoryIF& memory)
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    if (std::find(mDeletionQueue.begin(), mDeletionQueue.end(), &memory) == mDeletionQueue.end())
        mDeletionQueue.push_back(&memory);
}

std::size_t HCMemoryMgr::EmptyDeletionQueue()
{
    std::vector<HCMemoryIF*> going;
    {
        const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
        going.swap(mDeletionQueue);
        for (HCMemoryIF* memory : going)
            mMemories.erase(std::remove(mMemories.begin(), mMemories.end(), memory), mMemories.end());
    }
    // Destructors log through the console's lock: never under the registry's.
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
    return std::find(mMemories.begin(), mMemories.end(), &memory) != mMemories.end();
}

std::size_t HCMemoryMgr::GetMemoryCount() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return mMemories.size();
}

void HCMemoryMgr::AddCacheSizes(std::int64_t minimum, std::int64_t optimum, std::int64_t current)
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    mMinimum += minimum;
    mOptimum += optimum;
    mCurrent += current;
}

std::int64_t HCMemoryMgr::GetMinimumCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return mMinimum;
}

std::int64_t HCMemoryMgr::GetOptimumCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return mOptimum;
}

std::int64_t HCMemoryMgr::GetCurrentCacheSize() const
{
    const std::lock_guard<std::recursive_mutex> hold(mRegistryLock);
    return mCurrent;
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
