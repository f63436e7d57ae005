#include "TKMemMapFile.h"

#include "TKPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool isOpen(const TKMemMapFile_t* file) { return file != nullptr && file->descriptor != -1; }

void reset(TKMemMapFile_t* file)
{
    std::free(file->path);
    file->path = nullptr;
    file->descriptor = -1;
    std::memset(file->mode, 0, sizeof file->mode);
    file->size = 0;
}

// The open flags of a mode text, or -1 for a mode that is not one.
int openFlags(const char* mode)
{
    char access = 0;
    bool plus = false;
    bool binary = false;
    for (const char* c = mode; *c != '\0'; ++c) {
        switch (*c) {
        case 'r':
        case 'w':
        case 'a':
            if (access != 0)
                return -1;
            access = *c;
            break;
        case '+':
            if (plus)
                return -1;
            plus = true;
            break;
        case 'b':
            if (binary)
                return -1;
            binary = true;
            break;
        default:
            return -1;
        }
    }
    switch (access) {
    case 'w':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    case 'r':
        return plus ? O_RDWR : O_RDONLY;
    default:
        return O_RDONLY;
    }
}

// The size by seeking to the end and back.
int seekSize(int descriptor, std::uint64_t* size)
{
    const off_t position = lseek(descriptor, 0, SEEK_CUR);
    const off_t end = position < 0 ? -1 : lseek(descriptor, 0, SEEK_END);
    if (end < 0 || lseek(descriptor, position, SEEK_SET) < 0)
        return errno;
    *size = std::uint64_t(end);
    return 0;
}

int resize(int descriptor, std::uint64_t size)
{
    if (size > std::uint64_t(std::numeric_limits<off_t>::max()))
        return EFBIG;
    return ftruncate(descriptor, off_t(size)) == 0 ? 0 : errno;
}

std::uint64_t pageSize() { return std::uint64_t(sysconf(_SC_PAGESIZE)); }

} // namespace

extern "C" int tk_memmapfile_create(TKMemMapFile_t* file)
{
    if (file == nullptr)
        return EINVAL;
    file->path = nullptr;
    reset(file);
    return 0;
}

extern "C" int tk_memmapfile_open(TKMemMapFile_t* file, const unsigned char* path, const char* mode,
                                  unsigned long long* size, int* descriptor)
{
    if (file == nullptr || path == nullptr || isOpen(file) || mode == nullptr || path[0] == 0)
        return EINVAL;
    const int flags = openFlags(mode);
    if (flags < 0)
        return EINVAL;
    char* const copy = strdup(reinterpret_cast<const char*>(path));
    if (copy == nullptr)
        return ENOMEM;
    const int fd = ::open(copy, flags | O_CLOEXEC, 0664);
    if (fd < 0) {
        const int err = errno;
        std::free(copy);
        return err;
    }
    std::uint64_t found = 0;
    int err = seekSize(fd, &found);
    if (err == 0 && size != nullptr && *size > found) {
        err = resize(fd, *size);
        found = *size;
    }
    if (err != 0) {
        ::close(fd);
        std::free(copy);
        return err;
    }
    std::free(file->path);
    file->path = copy;
    file->descriptor = fd;
    std::memset(file->mode, 0, sizeof file->mode);
    std::strncpy(file->mode, mode, sizeof file->mode - 1);
    file->size = found;
    if (size != nullptr)
        *size = found;
    if (descriptor != nullptr)
        *descriptor = fd;
    return 0;
}

extern "C" int tk_memmapfile_close(TKMemMapFile_t* file)
{
    if (!isOpen(file))
        return EINVAL;
    if (::close(file->descriptor) != 0)
        return errno;
    reset(file);
    return 0;
}

extern "C" int tk_memmapfile_destroy(TKMemMapFile_t* file)
{
    return isOpen(file) ? tk_memmapfile_close(file) : 0;
}

extern "C" int tk_memmapfile_getsize(TKMemMapFile_t* file, unsigned long long* size)
{
    if (!isOpen(file) || size == nullptr)
        return EINVAL;
    std::uint64_t found = 0;
    const int err = seekSize(file->descriptor, &found);
    if (err != 0)
        return err;
    file->size = found;
    *size = found;
    return 0;
}

extern "C" int tk_memmapfile_setsize(TKMemMapFile_t* file, unsigned long long size)
{
    if (!isOpen(file))
        return EINVAL;
    const int err = resize(file->descriptor, size);
    if (err == 0)
        file->size = size;
    return err;
}

extern "C" int tk_memmap_create(TKMemMap_t* map)
{
    if (map == nullptr)
        return EINVAL;
    *map = TKMemMap_t{};
    return 0;
}

extern "C" int tk_memmap_map(TKMemMap_t* map, TKMemMapFile_t* file, unsigned long length, unsigned long offset,
                             int protection, void** address)
{
    if (map == nullptr || length == 0 || address == nullptr || map->address != nullptr)
        return EINVAL;
    if (offset > std::uint64_t(std::numeric_limits<off_t>::max()) || length > ~0UL - offset)
        return EINVAL;
    const std::uint64_t end = std::uint64_t(offset) + length;
    const bool withFile = isOpen(file);
    if (withFile) {
        std::uint64_t size = 0;
        if (seekSize(file->descriptor, &size) == 0) {
            file->size = size;
            if (end > size) {
                const int err = resize(file->descriptor, end);
                if (err == 0) {
                    file->size = end;
                } else {
                    // Touching a page that lies wholly past the end of the
                    // file would kill the process; such a window is refused.
                    const std::uint64_t page = pageSize();
                    if (end > (size + page - 1) / page * page)
                        return err;
                }
            }
        }
    }
    const int allowed = protection & (PROT_READ | PROT_WRITE);
    map->length = length;
    map->offset = offset;
    map->protection = allowed;
    void* const result = withFile ? mmap(*address, length, allowed, MAP_SHARED, file->descriptor, off_t(offset))
                                  : mmap(*address, length, allowed, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (result == MAP_FAILED) {
        const int err = errno;
        *map = TKMemMap_t{};
        return err;
    }
    map->address = result;
    *address = result;
    return 0;
}

extern "C" int tk_memmap_unmap(TKMemMap_t* map)
{
    if (map == nullptr || map->address == nullptr)
        return EINVAL;
    if (munmap(map->address, map->length) != 0)
        return errno;
    *map = TKMemMap_t{};
    return 0;
}

extern "C" int tk_memmap_destroy(TKMemMap_t* map)
{
    if (map != nullptr && map->address != nullptr)
        tk_memmap_unmap(map);
    return 0;
}

extern "C" int tk_memmap_flush(TKMemMap_t* map)
{
    if (map == nullptr || map->address == nullptr)
        return EINVAL;
    return msync(map->address, map->length, MS_SYNC) == 0 ? 0 : errno;
}

TKMemMapFile::TKMemMapFile() : mFile(), mHandle(-1) { tk_memmapfile_create(&mFile); }

TKMemMapFile::TKMemMapFile(const unsigned char* path, const char* mode, unsigned long long size) : TKMemMapFile()
{
    Open(path, mode, size);
}

TKMemMapFile::~TKMemMapFile()
{
    if (IsOpen())
        Close();
    UnMapAll();
    tk_memmapfile_destroy(&mFile);
    // A descriptor that would not close still leaves no path copy behind.
    std::free(mFile.path);
    mFile.path = nullptr;
}

void TKMemMapFile::Open(const unsigned char* path, const char* mode, unsigned long long size)
{
    if (IsOpen())
        return;
    unsigned long long requested = size;
    tk_memmapfile_open(&mFile, path, mode, &requested, &mHandle);
}

void TKMemMapFile::Open(const TKPath& path, const char* mode, unsigned long long size)
{
    const TKString text = path.GetFilePath();
    Open(reinterpret_cast<const unsigned char*>(text.GetCString(kTKEncodingUTF8)), mode, size);
}

unsigned long long TKMemMapFile::GetFileSize()
{
    unsigned long long size = 0;
    if (!IsOpen() || tk_memmapfile_getsize(&mFile, &size) != 0)
        return 0;
    return size;
}

void TKMemMapFile::SetFileSize(unsigned long long size)
{
    if (IsOpen())
        tk_memmapfile_setsize(&mFile, size);
}

void* TKMemMapFile::Map(unsigned long long offset, unsigned long length, int protection)
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (offset > ~0UL)
        return nullptr;
    TKMemMap_t map{};
    void* address = nullptr;
    if (tk_memmap_map(&map, &mFile, length, static_cast<unsigned long>(offset), protection, &address) != 0)
        return nullptr;
    mWindows.Append(TKMemMapInfo{map, address, length, offset, protection});
    return address;
}

TKMemMapInfo* TKMemMapFile::Window(int index)
{
    return index < 0 ? nullptr : mWindows.Get(std::uint64_t(index));
}

bool TKMemMapFile::UnMap(int index)
{
    TKCriticalSectionAutoBlock guard(mLock);
    TKMemMapInfo* const window = Window(index);
    if (window == nullptr || window->map.address == nullptr || tk_memmap_unmap(&window->map) != 0)
        return false;
    mWindows.Delete(std::uint64_t(index));
    return true;
}

bool TKMemMapFile::UnMap(void* address)
{
    TKCriticalSectionAutoBlock guard(mLock);
    return UnMap(GetIndexOf(address));
}

bool TKMemMapFile::Flush(int index)
{
    TKCriticalSectionAutoBlock guard(mLock);
    TKMemMapInfo* const window = Window(index);
    return window != nullptr && window->map.address != nullptr && tk_memmap_flush(&window->map) == 0;
}

bool TKMemMapFile::Flush(void* address)
{
    TKCriticalSectionAutoBlock guard(mLock);
    return Flush(GetIndexOf(address));
}

void TKMemMapFile::FlushAll()
{
    TKCriticalSectionAutoBlock guard(mLock);
    for (std::uint64_t i = 0; i < mWindows.Count(); ++i) {
        TKMemMapInfo* const window = mWindows.Get(i);
        if (window->map.address != nullptr)
            tk_memmap_flush(&window->map);
    }
}

void TKMemMapFile::UnMapAll()
{
    TKCriticalSectionAutoBlock guard(mLock);
    while (mWindows.Count() > 0) {
        TKMemMapInfo* const window = mWindows.First();
        if (window->map.address != nullptr)
            tk_memmap_unmap(&window->map);
        mWindows.Delete(0);
    }
}

int TKMemMapFile::GetIndexOf(const void* address)
{
    TKCriticalSectionAutoBlock guard(mLock);
    for (std::uint64_t i = 0; i < mWindows.Count(); ++i) {
        mWindows.Index(i);
        if (mWindows.Current()->address == address)
            return int(i);
    }
    return -1;
}

TKMemMapInfo TKMemMapFile::Get(int index)
{
    TKCriticalSectionAutoBlock guard(mLock);
    const TKMemMapInfo* const window = Window(index);
    return window != nullptr ? *window : TKMemMapInfo{};
}

void TKMemMapFile::Close()
{
    FlushAll();
    UnMapAll();
    if (tk_memmapfile_close(&mFile) == 0)
        mHandle = -1;
}
