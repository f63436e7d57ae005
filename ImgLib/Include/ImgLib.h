// The static front of the image library: start and stop, which page cache is
// current, and the cache and memory sizes.
#pragma once

#include <cstdint>

class ImgCache;

class ImgLib {
public:
    // Creates the 'IMGL' debug context and registers the codecs.
    static bool Init();
    // Frees the caches and reports what is still allocated; true when
    // everything was released.
    static bool Terminate();
    // Makes a private cache current, when the default one is.
    static void InstallCache(bool emptyDefault);
    // Deletes the private cache and makes the default one current again.
    static bool RemoveCache();
    static std::int64_t GetCacheMemSize();
    static void SetCacheMemSize(long bytes);
    static std::uint64_t GetTotalMemSize();
    // Rows added below every pixmap buffer allocated from now on; answers
    // the previous count.
    static std::uint32_t SetSpareRows(std::uint32_t count);
};

// A private cache removed while it still held locked pages.
extern ImgCache* gMarooningCache;
