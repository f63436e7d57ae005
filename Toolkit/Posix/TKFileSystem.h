// File-system functions over TKPath, answering classic status codes (0, -43
// item not found, -120 folder not found, -48 duplicate name, -45 locked, -50
// bad parameter, -39 end of file, -37 bad name). They never throw.
#pragma once

#include "TKExport.h"
#include "TKPath.h"

#include <cstdio>

// File times are seconds since 1970-01-01 UTC in 48.16 fixed point.
TK_EXPORT bool TKFSIsFolder(const TKPath& path);
TK_EXPORT int TKFSGetFileSize(const TKPath& path, unsigned long long& size);
TK_EXPORT int TKFSGetFileTime(const TKPath& path, long long* created, long long* modified);
TK_EXPORT int TKFSGetPermissions(const TKPath& path, int& mode);
TK_EXPORT int TKFSSetPermissions(const TKPath& path, int mode);
TK_EXPORT unsigned int TKFSGetFileType(const TKPath& path);
TK_EXPORT unsigned int TKFSGetFileCreator(const TKPath& path);
TK_EXPORT int TKFSSetFileType(const TKPath& path, unsigned int type);
TK_EXPORT int TKFSSetFileCreator(const TKPath& path, unsigned int creator);
TK_EXPORT int TKFSSetFileTypeAndCreator(const TKPath& path, unsigned int type, unsigned int creator);
TK_EXPORT int TKFSCheckLock(const TKPath& path);
TK_EXPORT int TKFSSetLock(const TKPath& path);
TK_EXPORT int TKFSClearLock(const TKPath& path);
TK_EXPORT int TKFSGetFolderSize(const TKPath& path, unsigned long long& logical, unsigned long long& physical);
TK_EXPORT unsigned long long TKFSGetFreeVolumeSpace(const TKPath& path);
TK_EXPORT unsigned long long TKFSGetFreeSpaceAtPath(const TKPath& path);
TK_EXPORT int DoXGetVInfo(short volume, unsigned char* name, short* actualVolume, unsigned long long* freeBytes,
                          unsigned long long* totalBytes);
TK_EXPORT bool TKFSIsSameVolume(const TKPath& a, const TKPath& b);
TK_EXPORT int TKFSGetDisplayName(const TKPath& path, TKString& name);
TK_EXPORT int TKFSNotify(const TKPath& path);
TK_EXPORT int TKFSGetFileSpec(const TKPath& folder, const TKString& name, TKPath& item);
TK_EXPORT int TKFSGetSubFolder(const TKPath& folder, const TKString& name, bool create, TKPath& subFolder);
TK_EXPORT int TKFSFindFolder(TKPath& folder, unsigned int type, short domain, int create);
TK_EXPORT int TKFSDelete(const TKPath& path, int recursive, int contentsOnly);
TK_EXPORT int TKFSMoveToTrash(const TKPath& path);
TK_EXPORT int TKFSCopyFile(const TKPath& source, const TKPath& destinationFolder, const TKString* newName);
TK_EXPORT int TKFSMoveFile(const TKPath& source, const TKPath& destinationFolder, const TKString* newName);
TK_EXPORT int TKFSRename(const TKPath& path, const TKString& name, TKPath* renamed);

// Open files. Mode 'r' read, 'w' write, 'a' append (positioned at the end),
// any other character read and write; 'w' and 'a' create a missing file.
TK_EXPORT int TKFSOpen(const TKPath& path, char mode, int& fork);
TK_EXPORT int TKFSClose(int fork);
TK_EXPORT int TKFSRead(int fork, long long& count, void* buffer);
TK_EXPORT int TKFSWrite(int fork, long long& count, const void* buffer);
TK_EXPORT int TKFSSeek(int fork, long long position);
TK_EXPORT int TKFSSeekFromEnd(int fork, long long offset);
TK_EXPORT int TKFSGetPos(int fork, long long& position);
TK_EXPORT int TKFSGetSize(int fork, long long& size);
TK_EXPORT int TKFSSetSize(int fork, long long size);
TK_EXPORT int TKFSFlush(int fork);
TK_EXPORT bool TKFSPathExists(const TKPath& path);
// A C stdio stream; a missing file is created first for writing modes.
TK_EXPORT FILE* TKFopen(const TKPath& path, const char* mode);
