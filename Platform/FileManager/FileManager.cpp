#include "FileManager.h"
#include "LockFlag.h"
#include "MountTop.h"

#include <UTF.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTypeAttr = "user.tarvik.type";
constexpr const char* kCreatorAttr = "user.tarvik.creator";
constexpr const char* kLockedAttr = "user.tarvik.locked";

std::string utf16ToUtf8(const char16_t* units, std::size_t count)
{
    std::string out;
    tarvik::utf::toUTF8(units, count, out, false);
    return out;
}

// UTF-8 (as the file system holds names) to a counted name; names longer than
// 255 units are cut, as the record cannot hold more.
void utf8ToName(const std::string& text, HFSUniStr255* name)
{
    std::u16string units;
    tarvik::utf::toUTF16(reinterpret_cast<const unsigned char*>(text.data()), text.size(), units, false);
    const std::size_t n = std::min<std::size_t>(units.size(), 255);
    name->length = std::uint16_t(n);
    std::fill(std::begin(name->unicode), std::end(name->unicode), u'\0');
    std::copy_n(units.data(), n, name->unicode);
}

// The names in a folder, without "." and "..", in name order.
bool listNames(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    names.clear();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string n = entry->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

std::string baseName(const std::string& path)
{
    if (path == "/")
        return path;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A name that would leave its folder or is not a single component.
bool isBadName(const std::string& name)
{
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
           name.find('\0') != std::string::npos;
}

bool lstatPath(const std::string& path, struct stat* st) { return ::lstat(path.c_str(), st) == 0; }

std::uint32_t readCodeAttr(const std::string& path, const char* attr)
{
    unsigned char bytes[4];
    if (::lgetxattr(path.c_str(), attr, bytes, 4) != 4)
        return 0;
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
}

OSErr writeCodeAttr(const std::string& path, const char* attr, std::uint32_t code)
{
    if (code == 0) {
        if (::lremovexattr(path.c_str(), attr) != 0 && errno != ENODATA)
            return FSErrorFromErrno(errno);
        return noErr;
    }
    const unsigned char bytes[4] = {std::uint8_t(code >> 24), std::uint8_t(code >> 16), std::uint8_t(code >> 8),
                                    std::uint8_t(code)};
    return ::lsetxattr(path.c_str(), attr, bytes, 4, 0) == 0 ? noErr : FSErrorFromErrno(errno);
}

// Volumes are numbered as they are first met: -100, -101, ... by device.
struct VolumeTable {
    std::mutex lock;
    std::vector<std::pair<dev_t, std::string>> volumes; // device and its mount's top folder
};

VolumeTable& volumeTable()
{
    static VolumeTable table;
    return table;
}

FSVolumeRefNum volumeFor(dev_t device, const std::string& path)
{
    auto& table = volumeTable();
    std::lock_guard<std::mutex> guard(table.lock);
    for (std::size_t i = 0; i < table.volumes.size(); ++i) {
        if (table.volumes[i].first == device)
            return FSVolumeRefNum(-100 - int(i));
    }
    // Not the item's own path: the volume must stay answerable after the item is gone.
    table.volumes.emplace_back(device, fsMountTop(path, device));
    return FSVolumeRefNum(-100 - int(table.volumes.size() - 1));
}

FSTime birthTime(const std::string& path, const struct stat& st)
{
    struct statx sx{};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return {sx.stx_btime.tv_sec, std::int32_t(sx.stx_btime.tv_nsec)};
    return {st.st_mtim.tv_sec, std::int32_t(st.st_mtim.tv_nsec)};
}

void fillCatalogInfo(const std::string& path, const struct stat& st, FSCatalogInfoBitmap which, FSCatalogInfo* info)
{
    *info = FSCatalogInfo{};
    const bool folder = S_ISDIR(st.st_mode);
    if (which & kFSCatInfoNodeFlags)
        info->nodeFlags =
            std::uint16_t((folder ? kFSNodeIsDirectoryMask : 0) | (fsIsLocked(path) ? kFSNodeLockedMask : 0));
    if (which & kFSCatInfoVolume)
        info->volume = volumeFor(st.st_dev, path);
    if (which & kFSCatInfoParentDirID) {
        struct stat parent{};
        if (::stat(parentOf(path).c_str(), &parent) == 0)
            info->parentDirID = parent.st_ino;
    }
    if (which & kFSCatInfoNodeID)
        info->nodeID = st.st_ino;
    if (which & kFSCatInfoCreateDate)
        info->createDate = birthTime(path, st);
    if (which & kFSCatInfoContentMod)
        info->contentModDate = {st.st_mtim.tv_sec, std::int32_t(st.st_mtim.tv_nsec)};
    if (which & kFSCatInfoPermissions)
        info->permissions = {st.st_uid, st.st_gid, std::uint16_t(st.st_mode & 0xFFFF)};
    if ((which & kFSCatInfoFinderInfo) && !folder)
        info->finderInfo = {readCodeAttr(path, kTypeAttr), readCodeAttr(path, kCreatorAttr)};
    if ((which & kFSCatInfoDataSizes) && !folder) {
        info->dataLogicalSize = std::uint64_t(st.st_size);
        info->dataPhysicalSize = std::uint64_t(st.st_blocks) * 512u;
    }
    // No resource forks here: their sizes stay 0.
}

OSErr checkRef(const FSRef* ref, struct stat* st)
{
    if (!ref || ref->path.empty())
        return paramErr;
    return lstatPath(ref->path, st) ? noErr : fnfErr;
}

OSErr folderRef(const FSRef* ref, struct stat* st)
{
    const OSErr err = checkRef(ref, st);
    if (err != noErr)
        return err == fnfErr ? dirNFErr : err;
    return S_ISDIR(st->st_mode) ? noErr : errFSNotAFolder;
}

OSErr createItem(const FSRef* parent, std::uint16_t nameLength, const char16_t* name, FSRef* newRef, bool folder)
{
    struct stat st{};
    const OSErr err = folderRef(parent, &st);
    if (err != noErr)
        return err;
    const std::string leaf = utf16ToUtf8(name, nameLength);
    if (isBadName(leaf))
        return bdNamErr;
    const std::string path = joined(parent->path, leaf);
    if (folder) {
        if (::mkdir(path.c_str(), 0777) != 0)
            return errno == EEXIST ? dupFNErr : FSErrorFromErrno(errno);
    } else {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno == EEXIST ? dupFNErr : FSErrorFromErrno(errno);
        ::close(fd);
    }
    if (newRef)
        newRef->path = path;
    return noErr;
}

OSErr removeTree(const std::string& path, bool keepTop)
{
    struct stat st{};
    if (!lstatPath(path, &st))
        return fnfErr;
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        if (!listNames(path, names))
            return FSErrorFromErrno(errno);
        for (const auto& n : names) {
            const OSErr err = removeTree(joined(path, n), false);
            if (err != noErr)
                return err;
        }
        if (!keepTop && ::rmdir(path.c_str()) != 0)
            return FSErrorFromErrno(errno);
        return noErr;
    }
    if (fsIsLocked(path))
        return fLckdErr;
    return ::unlink(path.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr copyFileContents(const std::string& from, const std::string& to, const struct stat& st)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FSErrorFromErrno(errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e == EEXIST ? dupFNErr : FSErrorFromErrno(e);
    }
    OSErr result = noErr;
    off_t remaining = st.st_size;
    while (remaining > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(remaining), 0);
        if (n > 0) {
            remaining -= n;
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        // Fall back to plain reads and writes where the kernel cannot copy.
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t r = ::read(in, buffer.data(), buffer.size());
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) {
                result = FSErrorFromErrno(errno);
                break;
            }
            if (r == 0)
                break;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = ::write(out, buffer.data() + done, std::size_t(r - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0) {
                    result = FSErrorFromErrno(errno);
                    break;
                }
                done += w;
            }
            if (result != noErr)
                break;
        }
        break;
    }
    ::fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (::close(out) != 0 && result == noErr)
        result = FSErrorFromErrno(errno);
    ::close(in);
    if (result == noErr) {
        // Finder information travels with the copy; the lock does not.
        const std::uint32_t type = readCodeAttr(from, kTypeAttr);
        const std::uint32_t creator = readCodeAttr(from, kCreatorAttr);
        if (type)
            writeCodeAttr(to, kTypeAttr, type);
        if (creator)
            writeCodeAttr(to, kCreatorAttr, creator);
    }
    return result;
}

OSErr copyTree(const std::string& from, const std::string& to)
{
    struct stat st{};
    if (!lstatPath(from, &st))
        return fnfErr;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(from.c_str(), target, sizeof target - 1);
        if (n < 0)
            return FSErrorFromErrno(errno);
        target[n] = '\0';
        return ::symlink(target, to.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode))
        return copyFileContents(from, to, st);
    if (::mkdir(to.c_str(), st.st_mode & 07777) != 0)
        return errno == EEXIST ? dupFNErr : FSErrorFromErrno(errno);
    std::vector<std::string> names;
    if (!listNames(from, names))
        return FSErrorFromErrno(errno);
    for (const auto& n : names) {
        const OSErr err = copyTree(joined(from, n), joined(to, n));
        if (err != noErr)
            return err;
    }
    return noErr;
}

std::string uniqueTemporaryName(const std::string& folder, const std::string& leaf)
{
    static std::atomic<unsigned> counter{0};
    return joined(folder, "." + leaf + ".tarvik-copy-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
}

} // namespace

bool fsIsLocked(const std::string& path, bool followLink)
{
    char value = 0;
    const ssize_t n = followLink ? ::getxattr(path.c_str(), kLockedAttr, &value, 1)
                                 : ::lgetxattr(path.c_str(), kLockedAttr, &value, 1);
    return n == 1 && value == '1';
}

OSErr FSErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return noErr;
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case ENOTEMPTY:
        return fBsyErr;
    case EBUSY:
    case ETXTBSY:
        return fBsyErr;
    case EACCES:
    case EPERM:
        return permErr;
    case EROFS:
        return wPrErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case EXDEV:
        return diffVolErr;
    case ENAMETOOLONG:
    case EINVAL:
        return bdNamErr;
    case EBADF:
        return rfNumErr;
    case ENOMEM:
        return memFullErr;
    case ENOTSUP:
        return wrPermErr;
    default:
        return ioErr;
    }
}

OSErr FSPathMakeRef(const char* utf8Path, FSRef* ref, bool* isDirectory)
{
    if (!utf8Path || !*utf8Path || !ref)
        return paramErr;
    std::string path = utf8Path;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st{};
    if (!lstatPath(path, &st))
        return fnfErr;
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    ref->path = ec ? path : absolute.lexically_normal().string();
    while (ref->path.size() > 1 && ref->path.back() == '/')
        ref->path.pop_back();
    if (isDirectory)
        *isDirectory = S_ISDIR(st.st_mode);
    return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, unsigned char* buffer, std::uint32_t size)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (!buffer || ref->path.size() + 1 > size)
        return paramErr;
    std::memcpy(buffer, ref->path.c_str(), ref->path.size() + 1);
    return noErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap which, FSCatalogInfo* info, HFSUniStr255* name,
                       FSRef* parent)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (info)
        fillCatalogInfo(ref->path, st, which, info);
    if (name)
        utf8ToName(baseName(ref->path), name);
    if (parent)
        parent->path = parentOf(ref->path);
    return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap which, const FSCatalogInfo* info)
{
    struct stat st{};
    OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (!info)
        return paramErr;
    if (which & kFSCatInfoNodeFlags) {
        const bool lock = info->nodeFlags & kFSNodeLockedMask;
        if (lock) {
            if (::lsetxattr(ref->path.c_str(), kLockedAttr, "1", 1, 0) != 0)
                return FSErrorFromErrno(errno);
        } else if (::lremovexattr(ref->path.c_str(), kLockedAttr) != 0 && errno != ENODATA) {
            return FSErrorFromErrno(errno);
        }
    }
    if (which & kFSCatInfoPermissions) {
        if (::chmod(ref->path.c_str(), mode_t(info->permissions.mode & 07777)) != 0)
            return FSErrorFromErrno(errno);
    }
    if ((which & kFSCatInfoFinderInfo) && !S_ISDIR(st.st_mode)) {
        err = writeCodeAttr(ref->path, kTypeAttr, info->finderInfo.fileType);
        if (err == noErr)
            err = writeCodeAttr(ref->path, kCreatorAttr, info->finderInfo.fileCreator);
        if (err != noErr)
            return err;
    }
    return noErr;
}

OSErr FSCreateFileUnicode(const FSRef* parent, std::uint16_t nameLength, const char16_t* name, FSRef* newRef)
{
    return createItem(parent, nameLength, name, newRef, false);
}

OSErr FSCreateDirectoryUnicode(const FSRef* parent, std::uint16_t nameLength, const char16_t* name, FSRef* newRef)
{
    return createItem(parent, nameLength, name, newRef, true);
}

OSErr FSDeleteObject(const FSRef* ref)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (S_ISDIR(st.st_mode))
        return ::rmdir(ref->path.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
    if (fsIsLocked(ref->path))
        return fLckdErr;
    return ::unlink(ref->path.c_str()) == 0 ? noErr : FSErrorFromErrno(errno);
}

OSErr FSDeleteContainerContents(const FSRef* container)
{
    struct stat st{};
    const OSErr err = folderRef(container, &st);
    return err != noErr ? err : removeTree(container->path, true);
}

OSErr FSDeleteContainer(const FSRef* container)
{
    struct stat st{};
    const OSErr err = folderRef(container, &st);
    return err != noErr ? err : removeTree(container->path, false);
}

OSErr FSMoveObject(const FSRef* ref, const FSRef* destinationFolder, FSRef* newRef)
{
    struct stat st{}, dst{};
    OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    err = folderRef(destinationFolder, &dst);
    if (err != noErr)
        return err;
    if (st.st_dev != dst.st_dev)
        return diffVolErr;
    if (fsIsLocked(ref->path))
        return fLckdErr;
    const std::string target = joined(destinationFolder->path, baseName(ref->path));
    if (target == ref->path) {
        if (newRef)
            newRef->path = target;
        return noErr;
    }
    if (::renameat2(AT_FDCWD, ref->path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? dupFNErr : FSErrorFromErrno(errno);
    if (newRef)
        newRef->path = target;
    return noErr;
}

OSErr FSRenameUnicode(const FSRef* ref, std::uint16_t nameLength, const char16_t* name, FSRef* newRef)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    const std::string leaf = utf16ToUtf8(name, nameLength);
    if (isBadName(leaf))
        return bdNamErr;
    if (fsIsLocked(ref->path))
        return fLckdErr;
    const std::string target = joined(parentOf(ref->path), leaf);
    if (target != ref->path &&
        ::renameat2(AT_FDCWD, ref->path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? dupFNErr : FSErrorFromErrno(errno);
    if (newRef)
        newRef->path = target;
    return noErr;
}

OSErr FSCopyObjectSync(const FSRef* source, const FSRef* destinationFolder, const HFSUniStr255* newName, FSRef* target,
                       std::uint32_t options)
{
    struct stat st{}, dst{};
    OSErr err = checkRef(source, &st);
    if (err != noErr)
        return err;
    err = folderRef(destinationFolder, &dst);
    if (err != noErr)
        return err;
    const std::string leaf = newName ? utf16ToUtf8(newName->unicode, newName->length) : baseName(source->path);
    if (isBadName(leaf))
        return bdNamErr;
    const std::string targetPath = joined(destinationFolder->path, leaf);
    if (targetPath == source->path)
        return dupFNErr;
    struct stat existing{};
    const bool exists = lstatPath(targetPath, &existing);
    if (exists && !(options & kFSFileOperationOverwrite))
        return dupFNErr;
    if (exists && fsIsLocked(targetPath))
        return fLckdErr;

    if (!S_ISDIR(st.st_mode) && (!exists || !S_ISDIR(existing.st_mode))) {
        // Write beside the target, then swap it in with one rename.
        const std::string temporary = uniqueTemporaryName(destinationFolder->path, leaf);
        err = copyFileContents(source->path, temporary, st);
        if (err == noErr && ::rename(temporary.c_str(), targetPath.c_str()) != 0)
            err = FSErrorFromErrno(errno);
        if (err != noErr) {
            ::unlink(temporary.c_str());
            return err;
        }
    } else {
        if (exists) {
            err = removeTree(targetPath, false);
            if (err != noErr)
                return err;
        }
        err = copyTree(source->path, targetPath);
        if (err != noErr)
            return err;
    }
    if (target)
        target->path = targetPath;
    return noErr;
}

OSErr FSCheckLock(const FSRef* ref)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (fsIsLocked(ref->path))
        return fLckdErr;
    struct statvfs vfs{};
    if (::statvfs(ref->path.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return vLckdErr;
    return noErr;
}

OSErr FSGetVolumeInfo(FSVolumeRefNum volume, FSVolumeRefNum* actualVolume, std::uint64_t* freeBytes,
                      std::uint64_t* totalBytes)
{
    std::string path;
    {
        auto& table = volumeTable();
        std::lock_guard<std::mutex> guard(table.lock);
        const int index = -100 - int(volume);
        if (index < 0 || std::size_t(index) >= table.volumes.size())
            return nsvErr;
        path = table.volumes[std::size_t(index)].second;
    }
    struct statvfs vfs{};
    if (::statvfs(path.c_str(), &vfs) != 0)
        return FSErrorFromErrno(errno);
    if (actualVolume)
        *actualVolume = volume;
    if (freeBytes)
        *freeBytes = std::uint64_t(vfs.f_bavail) * vfs.f_frsize;
    if (totalBytes)
        *totalBytes = std::uint64_t(vfs.f_blocks) * vfs.f_frsize;
    return noErr;
}

OSErr LSCopyDisplayNameForRef(const FSRef* ref, std::string* utf8Name)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    if (utf8Name)
        *utf8Name = baseName(ref->path);
    return noErr;
}

namespace {

struct IterateState {
    ItemCount maxLevels;
    FSCatalogInfoBitmap whichInfo;
    bool wantName;
    IterateFilterProcPtr filter;
    void* userData;
    bool stopped = false;
};

OSErr iterateLevel(const std::string& folder, unsigned long level, IterateState& state)
{
    std::vector<std::string> names;
    if (!listNames(folder, names))
        return FSErrorFromErrno(errno);
    bool changed = true;
    for (const auto& n : names) {
        const std::string path = joined(folder, n);
        struct stat st{};
        if (!lstatPath(path, &st))
            continue; // vanished while we looked
        FSCatalogInfo info{};
        fillCatalogInfo(path, st, state.whichInfo, &info);
        HFSUniStr255 name{};
        if (state.wantName)
            utf8ToName(n, &name);
        const FSRef ref{path};
        if (state.filter(changed, level, &info, &ref, nullptr, state.wantName ? &name : nullptr, state.userData)) {
            state.stopped = true;
            return noErr;
        }
        changed = false;
        if (S_ISDIR(st.st_mode) && (state.maxLevels == 0 || level < state.maxLevels)) {
            const OSErr err = iterateLevel(path, level + 1, state);
            if (err != noErr || state.stopped)
                return err;
        }
    }
    return noErr;
}

} // namespace

OSErr FSIterateContainer(const FSRef* container, ItemCount maxLevels, FSCatalogInfoBitmap whichInfo, bool /*wantFSSpec*/,
                         bool wantName, IterateFilterProcPtr filter, void* userData)
{
    struct stat st{};
    const OSErr err = folderRef(container, &st);
    if (err != noErr)
        return err;
    if (!filter)
        return paramErr;
    IterateState state{maxLevels, whichInfo, wantName, filter, userData};
    return iterateLevel(container->path, 1, state);
}

OSErr FSNewAlias(const FSRef* /*fromFile*/, const FSRef* target, AliasHandle* alias)
{
    if (!alias)
        return paramErr;
    *alias = nullptr;
    struct stat st{};
    const OSErr err = checkRef(target, &st);
    if (err != noErr)
        return err;
    auto** handle = new AliasRecord*;
    *handle = new AliasRecord{target->path};
    *alias = handle;
    return noErr;
}

OSErr FSResolveAlias(const FSRef* /*fromFile*/, AliasHandle alias, FSRef* target, bool* wasChanged)
{
    if (!alias || !*alias || !target)
        return paramErr;
    struct stat st{};
    if (!lstatPath((*alias)->targetPath, &st))
        return fnfErr;
    target->path = (*alias)->targetPath;
    if (wasChanged)
        *wasChanged = false;
    return noErr;
}

void FSDisposeAlias(AliasHandle alias)
{
    if (alias) {
        delete *alias;
        delete alias;
    }
}

OSErr FSResolveAliasFile(FSRef* ref, bool resolveChains, bool* targetIsFolder, bool* wasAliased)
{
    struct stat st{};
    const OSErr err = checkRef(ref, &st);
    if (err != noErr)
        return err;
    bool aliased = false;
    std::string path = ref->path;
    // A chain of links is followed to its end; a single step otherwise. A
    // cycle ends with the platform's loop error.
    for (int hop = 0; S_ISLNK(st.st_mode); ++hop) {
        if (hop >= 40)
            return FSErrorFromErrno(ELOOP);
        char buffer[4096];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n < 0)
            return FSErrorFromErrno(errno);
        buffer[n] = '\0';
        std::string next = buffer;
        if (next.empty())
            return fnfErr;
        if (next.front() != '/')
            next = joined(parentOf(path), next);
        path = fs::path(next).lexically_normal().string();
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        aliased = true;
        if (!lstatPath(path, &st))
            return fnfErr;
        if (!resolveChains)
            break;
    }
    ref->path = path;
    if (wasAliased)
        *wasAliased = aliased;
    if (targetIsFolder)
        *targetIsFolder = S_ISDIR(st.st_mode);
    return noErr;
}
