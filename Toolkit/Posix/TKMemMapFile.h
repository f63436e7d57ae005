// Memory-mapped files: a file opened with a text mode like the C library's
// stream modes, made large enough, and mapped in windows (offset, length,
// protection), each tracked so that it can be flushed, found by its address and
// unmapped. The C layer (tk_memmapfile_* for the file, tk_memmap_* for one
// window) works on caller-owned records and answers system error numbers;
// TKMemMapFile owns one file record and the list of its windows.
//
// Windows are never executable: the execute bit of a protection is dropped. A
// window that reaches past the end of the file extends the file first; when
// that fails and a page of the window would lie wholly past the end (touching
// it would kill the process), the window is refused.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"
#include "TKList.h"

#include <cstdint>

class TKPath;

struct TKMemMapFile_t {
    char* path;     // a copy of the path bytes, null when closed
    int descriptor; // -1 when closed
    char mode[8];
    std::uint64_t size; // the size last seen or set
};

struct TKMemMap_t {
    void* address; // null when not mapped
    std::uint64_t length;
    std::uint64_t offset;
    int protection; // 1 read, 2 write
};

struct TKMemMapInfo {
    TKMemMap_t map;
    // The window as requested.
    void* address;
    unsigned long length;
    std::uint64_t offset;
    int protection;
};

extern "C" {
TK_EXPORT int tk_memmapfile_create(TKMemMapFile_t* file);
// Mode: at most one of 'r', 'w', 'a', at most one '+', at most one 'b'
// (ignored), in any order. A requested size larger than the file extends it;
// the size argument then receives the file's size.
TK_EXPORT int tk_memmapfile_open(TKMemMapFile_t* file, const unsigned char* path, const char* mode,
                                 unsigned long long* size, int* descriptor);
TK_EXPORT int tk_memmapfile_close(TKMemMapFile_t* file);
// Like close, but 0 when nothing is open.
TK_EXPORT int tk_memmapfile_destroy(TKMemMapFile_t* file);
TK_EXPORT int tk_memmapfile_getsize(TKMemMapFile_t* file, unsigned long long* size);
TK_EXPORT int tk_memmapfile_setsize(TKMemMapFile_t* file, unsigned long long size);
TK_EXPORT int tk_memmap_create(TKMemMap_t* map);
// Maps a window of the open file (anonymous memory without one) at a
// page-aligned offset; the address argument is a hint in and the address out.
TK_EXPORT int tk_memmap_map(TKMemMap_t* map, TKMemMapFile_t* file, unsigned long length, unsigned long offset,
                            int protection, void** address);
TK_EXPORT int tk_memmap_unmap(TKMemMap_t* map);
// Like unmap, but 0 for an unmapped record and when unmapping fails.
TK_EXPORT int tk_memmap_destroy(TKMemMap_t* map);
TK_EXPORT int tk_memmap_flush(TKMemMap_t* map);
}

class TK_EXPORT TKMemMapFile {
public:
    TKMemMapFile();
    TKMemMapFile(const unsigned char* path, const char* mode, unsigned long long size);
    TKMemMapFile(const TKMemMapFile&) = delete;
    TKMemMapFile& operator=(const TKMemMapFile&) = delete;
    virtual ~TKMemMapFile();

    // Opens when no file is open; check IsOpen for the result.
    void Open(const unsigned char* path, const char* mode, unsigned long long size);
    void Open(const TKPath& path, const char* mode, unsigned long long size);
    bool IsOpen() const { return mHandle != -1; }
    int GetFileHandle() const { return mHandle; }
    // 0 when no file is open or the size cannot be found.
    unsigned long long GetFileSize();
    void SetFileSize(unsigned long long size);

    // The window's address, or null.
    void* Map(unsigned long long offset, unsigned long length, int protection);
    bool UnMap(int index);
    bool UnMap(void* address);
    bool Flush(int index);
    bool Flush(void* address);
    void FlushAll();
    void UnMapAll();
    int GetIndexOf(const void* address);
    // A copy of the window's record; all zero for an index outside the list.
    TKMemMapInfo Get(int index);
    TKMemMapInfo operator[](int index) { return Get(index); }
    void Close();

private:
    TKMemMapInfo* Window(int index);

    TKMemMapFile_t mFile;
    int mHandle;
    TKCriticalSection mLock;
    TKList<TKMemMapInfo> mWindows;
};
