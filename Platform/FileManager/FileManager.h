// Stand-in for the platform's file manager: item references, catalogue
// information, forks (open files), folder iteration, standard folders,
// aliases, display names and the Trash, answered with the classic status
// codes. Built on POSIX calls and std::filesystem.
//
// Finder type and creator and the lock flag live in extended attributes
// ("user.tarvik.type", "user.tarvik.creator", "user.tarvik.locked"). Some file
// systems refuse extended attributes; setting them then answers wrPermErr.
// Alias files are symbolic links. A fork reference is a file descriptor.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

using OSErr = short;

constexpr OSErr noErr = 0;
constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr vLckdErr = -46;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr memFullErr = -108;
constexpr OSErr dirNFErr = -120;
constexpr OSErr diffVolErr = -1303;
constexpr OSErr errFSNotAFolder = -1407;

using FSVolumeRefNum = short;
using ItemCount = unsigned long;
using FSCatalogInfoBitmap = std::uint32_t;
using FSIORefNum = int;

// A counted name of up to 255 UTF-16 units, 512 bytes.
struct HFSUniStr255 {
    std::uint16_t length;
    char16_t unicode[255];
};
static_assert(sizeof(HFSUniStr255) == 512, "HFSUniStr255 is 512 bytes");

// Reference to an existing item: its absolute path at the time it was made.
struct FSRef {
    std::string path;
};

// Never produced on this platform; iteration callbacks receive null.
struct FSSpec {
};

enum : FSCatalogInfoBitmap {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoVolume = 0x00000008,
    kFSCatInfoParentDirID = 0x00000010,
    kFSCatInfoNodeID = 0x00000020,
    kFSCatInfoCreateDate = 0x00000040,
    kFSCatInfoContentMod = 0x00000080,
    kFSCatInfoPermissions = 0x00000400,
    kFSCatInfoFinderInfo = 0x00000800,
    kFSCatInfoDataSizes = 0x00004000,
    kFSCatInfoRsrcSizes = 0x00008000,
    kFSCatInfoGettableInfo = 0x0003FFFF,
};

enum : std::uint16_t {
    kFSNodeLockedMask = 0x0001,
    kFSNodeIsDirectoryMask = 0x0010,
};

struct FSPermissionInfo {
    std::uint32_t userID;
    std::uint32_t groupID;
    std::uint16_t mode;
};

struct FileInfo {
    std::uint32_t fileType;
    std::uint32_t fileCreator;
};

// Seconds since 1970-01-01 UTC with nanoseconds.
struct FSTime {
    std::int64_t seconds;
    std::int32_t nanoseconds;
};

struct FSCatalogInfo {
    std::uint16_t nodeFlags;
    FSVolumeRefNum volume;
    std::uint64_t parentDirID;
    std::uint64_t nodeID;
    FSTime createDate;
    FSTime contentModDate;
    FSPermissionInfo permissions;
    FileInfo finderInfo;
    std::uint64_t dataLogicalSize;
    std::uint64_t dataPhysicalSize;
    std::uint64_t rsrcLogicalSize;
    std::uint64_t rsrcPhysicalSize;
};

// Items
OSErr FSPathMakeRef(const char* utf8Path, FSRef* ref, bool* isDirectory);
OSErr FSRefMakePath(const FSRef* ref, unsigned char* buffer, std::uint32_t size);
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap which, FSCatalogInfo* info, HFSUniStr255* name,
                       FSRef* parent);
// Sets the node flags' lock bit, permissions and Finder information.
OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap which, const FSCatalogInfo* info);
OSErr FSCreateFileUnicode(const FSRef* parent, std::uint16_t nameLength, const char16_t* name, FSRef* newRef);
OSErr FSCreateDirectoryUnicode(const FSRef* parent, std::uint16_t nameLength, const char16_t* name, FSRef* newRef);
OSErr FSDeleteObject(const FSRef* ref);
OSErr FSDeleteContainerContents(const FSRef* container);
OSErr FSDeleteContainer(const FSRef* container);
// Moves into another folder of the same volume; refuses a name already there.
OSErr FSMoveObject(const FSRef* ref, const FSRef* destinationFolder, FSRef* newRef);
// Renames in place; refuses a name already present.
OSErr FSRenameUnicode(const FSRef* ref, std::uint16_t nameLength, const char16_t* name, FSRef* newRef);
enum : std::uint32_t { kFSFileOperationOverwrite = 0x01 };
// Copies a file or a folder (with its contents) into a folder, under the given
// name or its own. Replacing an existing file goes through a temporary file in
// the destination folder and a rename, so the target is never half written.
OSErr FSCopyObjectSync(const FSRef* source, const FSRef* destinationFolder, const HFSUniStr255* newName,
                       FSRef* target, std::uint32_t options);
// MoreFilesX-style lock check: fLckdErr for a locked file, vLckdErr for a
// read-only volume, else noErr.
OSErr FSCheckLock(const FSRef* ref);
OSErr FSMoveObjectToTrashSync(const FSRef* source, FSRef* target);

// Volumes
OSErr FSGetVolumeInfo(FSVolumeRefNum volume, FSVolumeRefNum* actualVolume, std::uint64_t* freeBytes,
                      std::uint64_t* totalBytes);

// Display name as the file browser shows it: the item's name.
OSErr LSCopyDisplayNameForRef(const FSRef* ref, std::string* utf8Name);

// Container iteration. The filter answers true to stop the whole iteration.
// maxLevels 0 means all levels. Items come in name order; a folder's entry is
// offered before its contents. Symbolic links are not followed.
using IterateFilterProcPtr = bool (*)(unsigned char containerChanged, unsigned long currentLevel,
                                      const FSCatalogInfo* catalogInfo, const FSRef* ref, const FSSpec* spec,
                                      const HFSUniStr255* name, void* userData);
OSErr FSIterateContainer(const FSRef* container, ItemCount maxLevels, FSCatalogInfoBitmap whichInfo, bool wantFSSpec,
                         bool wantName, IterateFilterProcPtr filter, void* userData);

// Standard folders
enum : short {
    kOnSystemDisk = -32768,
    kSystemDomain = -32766,
    kLocalDomain = -32765,
    kNetworkDomain = -32764,
    kUserDomain = -32763,
};
// Folder types are four-character codes: 'temp', 'asup', 'prof', 'fram', 'logs'.
OSErr FSFindFolder(short domain, std::uint32_t folderType, bool createFolder, FSRef* folder);

// Aliases: a record remembering an item; an alias file is a symbolic link.
struct AliasRecord {
    std::string targetPath;
};
using AliasHandle = AliasRecord**;
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* alias);
OSErr FSResolveAlias(const FSRef* fromFile, AliasHandle alias, FSRef* target, bool* wasChanged);
OSErr FSResolveAliasFile(FSRef* ref, bool resolveChains, bool* targetIsFolder, bool* wasAliased);
void FSDisposeAlias(AliasHandle alias);

// Forks (open files)
enum : std::int8_t { fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };
enum : std::uint16_t { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };
OSErr FSOpenFork(const FSRef* ref, std::int8_t permissions, FSIORefNum* forkRefNum);
OSErr FSCloseFork(FSIORefNum fork);
// Read/write at the fork's current position; eofErr when the end came first.
OSErr FSReadFork(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset, std::uint64_t requestCount,
                 void* buffer, std::uint64_t* actualCount);
OSErr FSWriteFork(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset, std::uint64_t requestCount,
                  const void* buffer, std::uint64_t* actualCount);
OSErr FSGetForkPosition(FSIORefNum fork, std::int64_t* position);
OSErr FSSetForkPosition(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset);
OSErr FSGetForkSize(FSIORefNum fork, std::int64_t* size);
OSErr FSSetForkSize(FSIORefNum fork, std::uint16_t positionMode, std::int64_t offset);
// Writes reach the kernel at once (there is no cache in user space), so a
// flush only checks the reference; data survive the process ending abruptly.
OSErr FSFlushFork(FSIORefNum fork);

// Asynchronous fork I/O. ioResult is 1 while the request is queued or running,
// then noErr or the failure; requests run in order on one background thread.
struct FSForkIOParam {
    FSIORefNum forkRefNum = -1;
    std::uint16_t positionMode = fsFromStart;
    std::int64_t positionOffset = 0;
    std::uint32_t requestCount = 0;
    void* buffer = nullptr;
    std::atomic<std::uint32_t> actualCount{0};
    std::atomic<int> ioResult{0};
};
OSErr PBReadForkAsync(FSForkIOParam* pb);
OSErr PBWriteForkAsync(FSForkIOParam* pb);

// Maps an errno value to the closest status.
OSErr FSErrorFromErrno(int error);
