#include "TKMemTracker.h"

#include "TKLogFile.h"
#include "XDebug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

TKMemTracker* TKMemTracker::_instance = nullptr;

TKMemTracker& TKMemTracker::GetInstance()
{
    if (_instance == nullptr)
        _instance = new TKMemTracker;
    return *_instance;
}

bool TKMemTracker::HasInstance() { return _instance != nullptr; }

void TKMemTracker::DestroyInstance()
{
    delete _instance;
    _instance = nullptr;
}

void TKMemTracker::AddTrack(void* address, const char* file, unsigned long line)
{
    TKCriticalSectionAutoBlock guard(mLock);
    mTracks.remove_if([address](const Track& track) { return track.address == address; });
    Track track{address, {}, std::int32_t(line)};
    if (file != nullptr) {
        const std::size_t length = std::strlen(file);
        const char* tail = file + (length > sizeof track.file - 1 ? length - (sizeof track.file - 1) : 0);
        std::strncpy(track.file, tail, sizeof track.file - 1);
    }
    mTracks.push_back(track);
}

void TKMemTracker::RemoveTrack(void* address)
{
    TKCriticalSectionAutoBlock guard(mLock);
    const auto found =
        std::find_if(mTracks.begin(), mTracks.end(), [address](const Track& track) { return track.address == address; });
    if (found != mTracks.end())
        mTracks.erase(found);
}

std::list<TKMemTracker::Track> TKMemTracker::GetTracks()
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mTracks;
}

void TKMemTracker::DumpUnfreed()
{
    TKCriticalSectionAutoBlock guard(mLock);
    const std::string dashes(71, '-');
    TKLogFile& log = DebugStream();
    log << "Tracked Memory:" << "\n" << dashes.c_str() << "\n";
    for (const Track& track : mTracks) {
        char text[128];
        std::snprintf(text, sizeof text, "Adr: %p File: %s Line: %i", track.address, track.file, int(track.line));
        log << static_cast<const char*>(text) << "\n";
    }
    log << dashes.c_str() << "\n";
}
