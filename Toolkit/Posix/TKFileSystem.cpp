#include "TKFileSystem.h"

#include "TKLogFile.h"
#include "XDebug.h"

#include <cstring>

namespace {

// A name that is not one component of its folder: it holds a slash or is
// "." or "..", and would reach outside the folder it is given for.
bool isBadComponent(const TKString& name)
{
    unsigned long at = 0;
    return name == TKString(".") || name == TKString("..") || name.Find(TKString("/"), false, &at);
}

bool toName(const TKString& text, HFSUniStr255& name)
{
    TKUniStr255 units;
    if (!text.GetTKUniStr255(units))
        return false;
    name.length = units.length;
    std::memcpy(name.unicode, units.unicode, sizeof name.unicode);
    return true;
}

bool folderOf(const TKPath& path, FSRef& ref)
{
    bool folder = false;
    FSRef item;
    return path.GetFSRef(item) && FSPathMakeRef(item.path.c_str(), &ref, &folder) == noErr && folder;
}

OSErr catalogInfo(const TKPath& path, FSCatalogInfoBitmap which, FSCatalogInfo& info, FSRef* ref = nullptr)
{
    FSRef item;
    if (!path.GetFSRef(item))
        return fnfErr;
    if (ref)
        *ref = item;
    return FSGetCatalogInfo(&item, which, &info, nullptr, nullptr);
}

long long toFileTime(const FSTime& t) { return static_cast<long long>(static_cast<unsigned long long>(t.seconds) << 16); }

int setLock(const TKPath& path, bool lock)
{
    FSRef ref;
    FSCatalogInfo info{};
    if (catalogInfo(path, kFSCatInfoNodeFlags, info, &ref) != noErr)
        return paramErr;
    const bool locked = info.nodeFlags & kFSNodeLockedMask;
    if (locked == lock)
        return fLckdErr;
    info.nodeFlags = std::uint16_t(lock ? (info.nodeFlags | kFSNodeLockedMask) : (info.nodeFlags & ~kFSNodeLockedMask));
    return FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info);
}

int setFinderWords(const TKPath& path, const unsigned int* type, const unsigned int* creator)
{
    FSRef ref;
    FSCatalogInfo info{};
    if (catalogInfo(path, kFSCatInfoNodeFlags | kFSCatInfoFinderInfo, info, &ref) != noErr)
        return noErr;
    if (info.nodeFlags & kFSNodeIsDirectoryMask)
        return noErr;
    if (type)
        info.finderInfo.fileType = *type;
    if (creator)
        info.finderInfo.fileCreator = *creator;
    return FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
}

struct FolderSizes {
    unsigned long long logical = 0;
    unsigned long long physical = 0;
};

bool addSizes(unsigned char, unsigned long, const FSCatalogInfo* info, const FSRef*, const FSSpec*,
              const HFSUniStr255*, void* data)
{
    auto* sizes = static_cast<FolderSizes*>(data);
    sizes->logical += info->dataLogicalSize + info->rsrcLogicalSize;
    sizes->physical += info->dataPhysicalSize + info->rsrcPhysicalSize;
    return false;
}

} // namespace

bool TKFSIsFolder(const TKPath& path)
{
    FSCatalogInfo info{};
    return catalogInfo(path, kFSCatInfoNodeFlags, info) == noErr && (info.nodeFlags & kFSNodeIsDirectoryMask);
}

int TKFSGetFileSize(const TKPath& path, unsigned long long& size)
{
    size = 0;
    FSCatalogInfo info{};
    const OSErr err = catalogInfo(path, kFSCatInfoDataSizes, info);
    if (err == noErr)
        size = info.dataLogicalSize;
    return err;
}

int TKFSGetFileTime(const TKPath& path, long long* created, long long* modified)
{
    FSCatalogInfo info{};
    const OSErr err = catalogInfo(path, kFSCatInfoCreateDate | kFSCatInfoContentMod, info);
    if (created)
        *created = err == noErr ? toFileTime(info.createDate) : 0;
    if (modified)
        *modified = err == noErr ? toFileTime(info.contentModDate) : 0;
    return err;
}

int TKFSGetPermissions(const TKPath& path, int& mode)
{
    FSCatalogInfo info{};
    const OSErr err = catalogInfo(path, kFSCatInfoPermissions, info);
    if (err == noErr)
        mode = info.permissions.mode;
    return err;
}

int TKFSSetPermissions(const TKPath& path, int mode)
{
    FSRef ref;
    FSCatalogInfo info{};
    const OSErr err = catalogInfo(path, kFSCatInfoPermissions, info, &ref);
    if (err != noErr)
        return err;
    info.permissions.mode = std::uint16_t((info.permissions.mode & 0xF000) | mode);
    return FSSetCatalogInfo(&ref, kFSCatInfoPermissions, &info);
}

unsigned int TKFSGetFileType(const TKPath& path)
{
    FSCatalogInfo info{};
    return catalogInfo(path, kFSCatInfoFinderInfo, info) == noErr ? info.finderInfo.fileType : 0;
}

unsigned int TKFSGetFileCreator(const TKPath& path)
{
    FSCatalogInfo info{};
    return catalogInfo(path, kFSCatInfoFinderInfo, info) == noErr ? info.finderInfo.fileCreator : 0;
}

int TKFSSetFileType(const TKPath& path, unsigned int type) { return setFinderWords(path, &type, nullptr); }

int TKFSSetFileCreator(const TKPath& path, unsigned int creator) { return setFinderWords(path, nullptr, &creator); }

int TKFSSetFileTypeAndCreator(const TKPath& path, unsigned int type, unsigned int creator)
{
    return setFinderWords(path, &type, &creator);
}

int TKFSCheckLock(const TKPath& path)
{
    FSRef ref;
    if (!path.GetFSRef(ref))
        return fnfErr;
    return FSCheckLock(&ref);
}

int TKFSSetLock(const TKPath& path) { return setLock(path, true); }

int TKFSClearLock(const TKPath& path) { return setLock(path, false); }

int TKFSGetFolderSize(const TKPath& path, unsigned long long& logical, unsigned long long& physical)
{
    logical = 0;
    physical = 0;
    FSRef ref;
    if (!folderOf(path, ref))
        return fnfErr;
    FolderSizes sizes;
    FSIterateContainer(&ref, 0, kFSCatInfoDataSizes | kFSCatInfoRsrcSizes, false, false, &addSizes, &sizes);
    logical = sizes.logical;
    physical = sizes.physical;
    return noErr;
}

unsigned long long TKFSGetFreeVolumeSpace(const TKPath& path)
{
    short volume = 0;
    unsigned long long freeBytes = 0;
    if (path.GetVolumeRefNum(volume) != noErr || DoXGetVInfo(volume, nullptr, nullptr, &freeBytes, nullptr) != noErr)
        return 0;
    return freeBytes;
}

unsigned long long TKFSGetFreeSpaceAtPath(const TKPath& path) { return TKFSGetFreeVolumeSpace(path); }

int DoXGetVInfo(short volume, unsigned char*, short* actualVolume, unsigned long long* freeBytes,
                unsigned long long* totalBytes)
{
    FSVolumeRefNum actual = 0;
    std::uint64_t available = 0;
    std::uint64_t total = 0;
    const OSErr err = FSGetVolumeInfo(volume, &actual, &available, &total);
    if (err == noErr) {
        if (actualVolume)
            *actualVolume = actual;
        if (freeBytes)
            *freeBytes = available;
        if (totalBytes)
            *totalBytes = total;
    }
    return err;
}

bool TKFSIsSameVolume(const TKPath& a, const TKPath& b)
{
    short va = 0;
    short vb = 0;
    return a.GetVolumeRefNum(va) == noErr && b.GetVolumeRefNum(vb) == noErr && va == vb;
}

int TKFSGetDisplayName(const TKPath& path, TKString& name)
{
    FSRef ref;
    if (!path.GetFSRef(ref))
        return fnfErr;
    std::string text;
    const OSErr err = LSCopyDisplayNameForRef(&ref, &text);
    if (err == noErr)
        name = TKString(text.c_str(), kTKEncodingUTF8);
    return err;
}

int TKFSNotify(const TKPath& path)
{
    if (TKFSIsFolder(path))
        return noErr;
    TKPath parent;
    path.GetParentFileSpecifier(parent);
    return TKFSIsFolder(parent) ? noErr : fnfErr;
}

int TKFSGetFileSpec(const TKPath& folder, const TKString& name, TKPath& item)
{
    if (isBadComponent(name))
        return bdNamErr;
    TKPath candidate(folder);
    candidate.AppendPathComponent(name);
    item = candidate;
    return TKFSPathExists(item) ? noErr : fnfErr;
}

int TKFSGetSubFolder(const TKPath& folder, const TKString& name, bool create, TKPath& subFolder)
{
    if (!name.IsEmpty() && isBadComponent(name))
        return bdNamErr;
    TKPath candidate(folder);
    candidate.AppendFolderComponent(name);
    subFolder = candidate;
    FSRef parent;
    if (!folderOf(folder, parent))
        return dirNFErr;
    if (TKFSIsFolder(subFolder))
        return noErr;
    if (!create)
        return dirNFErr;
    HFSUniStr255 units{};
    if (!toName(name, units))
        return bdNamErr;
    return FSCreateDirectoryUnicode(&parent, units.length, units.unicode, nullptr);
}

int TKFSFindFolder(TKPath& folder, unsigned int type, short domain, int create)
{
    FSRef ref;
    const OSErr err = FSFindFolder(domain, type, create != 0, &ref);
    if (err == noErr)
        folder = TKPath(ref);
    return err;
}

int TKFSDelete(const TKPath& path, int recursive, int contentsOnly)
{
    FSRef ref;
    if (!path.GetFSRef(ref))
        return fnfErr;
    if (recursive && TKFSIsFolder(path))
        return contentsOnly ? FSDeleteContainerContents(&ref) : FSDeleteContainer(&ref);
    return FSDeleteObject(&ref);
}

int TKFSMoveToTrash(const TKPath& path)
{
    FSRef ref;
    if (!path.GetFSRef(ref))
        return fnfErr;
    return FSMoveObjectToTrashSync(&ref, nullptr);
}

int TKFSCopyFile(const TKPath& source, const TKPath& destinationFolder, const TKString* newName)
{
    if (tk_debug_on(0, 1)) {
        DebugStream() << "Copy file " << source << " into folder " << destinationFolder;
        if (newName)
            DebugStream() << " and rename to " << *newName << "\n";
        else
            DebugStream() << "\n";
    }
    FSRef from;
    FSRef folder;
    int err = noErr;
    if (!source.GetFSRef(from) || !folderOf(destinationFolder, folder)) {
        err = fnfErr;
    } else if (newName) {
        HFSUniStr255 units{};
        if (isBadComponent(*newName) || !toName(*newName, units))
            err = bdNamErr;
        else
            err = FSCopyObjectSync(&from, &folder, &units, nullptr, kFSFileOperationOverwrite);
    } else {
        err = FSCopyObjectSync(&from, &folder, nullptr, nullptr, kFSFileOperationOverwrite);
    }
    if (err != noErr && tk_debug_on(0, 0))
        DebugStream() << "TKFSCopyFile failed with " << err << "\n";
    return err;
}

int TKFSMoveFile(const TKPath& source, const TKPath& destinationFolder, const TKString* newName)
{
    FSRef from;
    FSRef folder;
    if (!source.GetFSRef(from) || !folderOf(destinationFolder, folder))
        return fnfErr;
    HFSUniStr255 units{};
    if (newName && (isBadComponent(*newName) || !toName(*newName, units)))
        return bdNamErr;
    FSRef moved;
    OSErr err = FSMoveObject(&from, &folder, &moved);
    if (err == noErr && newName)
        err = FSRenameUnicode(&moved, units.length, units.unicode, nullptr);
    return err;
}

int TKFSRename(const TKPath& path, const TKString& name, TKPath* renamed)
{
    FSRef ref;
    if (!path.GetFSRef(ref))
        return fnfErr;
    HFSUniStr255 units{};
    if (isBadComponent(name) || !toName(name, units))
        return bdNamErr;
    FSRef result;
    const OSErr err = FSRenameUnicode(&ref, units.length, units.unicode, &result);
    if (err == noErr && renamed)
        *renamed = TKPath(result);
    return err;
}

int TKFSOpen(const TKPath& path, char mode, int& fork)
{
    FSRef ref;
    if (!path.GetFSRef(ref)) {
        if (mode != 'w' && mode != 'a')
            return fnfErr;
        FSRef parent;
        if (!path.GetParentFSRef(parent))
            return fnfErr;
        TKString leaf;
        path.GetFileName(leaf, false);
        HFSUniStr255 units{};
        if (!toName(leaf, units))
            return fnfErr;
        const OSErr err = FSCreateFileUnicode(&parent, units.length, units.unicode, &ref);
        if (err != noErr && err != dupFNErr)
            return err;
        if (err == dupFNErr && !path.GetFSRef(ref))
            return fnfErr;
    }
    const std::int8_t permission = mode == 'r' ? fsRdPerm : (mode == 'w' || mode == 'a') ? fsWrPerm : fsRdWrPerm;
    FSIORefNum fd = -1;
    OSErr err = FSOpenFork(&ref, permission, &fd);
    if (err != noErr)
        return err;
    err = FSSetForkPosition(fd, mode == 'a' ? fsFromLEOF : fsFromStart, 0);
    if (err != noErr) {
        FSCloseFork(fd);
        return err;
    }
    fork = fd;
    return noErr;
}

int TKFSClose(int fork) { return fork == -1 ? rfNumErr : FSCloseFork(fork); }

int TKFSRead(int fork, long long& count, void* buffer)
{
    std::uint64_t done = 0;
    const OSErr err = FSReadFork(fork, fsAtMark, 0, count < 0 ? 0 : std::uint64_t(count), buffer, &done);
    count = static_cast<long long>(done);
    return err;
}

int TKFSWrite(int fork, long long& count, const void* buffer)
{
    std::uint64_t done = 0;
    const OSErr err = FSWriteFork(fork, fsAtMark, 0, count < 0 ? 0 : std::uint64_t(count), buffer, &done);
    count = static_cast<long long>(done);
    return err;
}

int TKFSSeek(int fork, long long position) { return FSSetForkPosition(fork, fsFromStart, position); }

int TKFSSeekFromEnd(int fork, long long offset) { return FSSetForkPosition(fork, fsFromLEOF, offset); }

int TKFSGetPos(int fork, long long& position)
{
    std::int64_t at = 0;
    const OSErr err = FSGetForkPosition(fork, &at);
    if (err == noErr)
        position = at;
    return err;
}

int TKFSGetSize(int fork, long long& size)
{
    std::int64_t n = 0;
    const OSErr err = FSGetForkSize(fork, &n);
    if (err == noErr)
        size = n;
    return err;
}

int TKFSSetSize(int fork, long long size) { return FSSetForkSize(fork, fsFromStart, size); }

int TKFSFlush(int fork) { return FSFlushFork(fork); }

bool TKFSPathExists(const TKPath& path)
{
    FSRef ref;
    return path.GetFSRef(ref);
}

FILE* TKFopen(const TKPath& path, const char* mode)
{
    if (!mode)
        return nullptr;
    const bool writing = std::strpbrk(mode, "wa+") != nullptr;
    if (writing && !TKFSPathExists(path)) {
        int fork = -1;
        if (TKFSOpen(path, 'w', fork) != noErr)
            return nullptr;
        TKFSClose(fork);
    }
    char posix[1024];
    if (!path.GetFilePath().GetCString(posix, sizeof posix, kTKEncodingUTF8))
        return nullptr;
    return std::fopen(posix, mode);
}
