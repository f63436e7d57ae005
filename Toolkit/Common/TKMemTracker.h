// Records live allocations by address with their source file and line, and
// lists the unfreed ones in the debug log.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"

#include <cstdint>
#include <list>

class TK_EXPORT TKMemTracker {
public:
    struct Track {
        void* address;
        char file[32]; // at most the last 31 characters of the file text
        std::int32_t line;
    };

    static TKMemTracker& GetInstance();
    static bool HasInstance();
    static void DestroyInstance();

    TKMemTracker() = default;
    TKMemTracker(const TKMemTracker&) = delete;
    TKMemTracker& operator=(const TKMemTracker&) = delete;

    // Replaces any record of the address.
    void AddTrack(void* address, const char* file, unsigned long line);
    void RemoveTrack(void* address);
    void DumpUnfreed();
    std::list<Track> GetTracks();

    static TKMemTracker* _instance;

private:
    TKCriticalSection mLock;
    std::list<Track> mTracks;
};
