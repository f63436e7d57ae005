// The pages one tile request needs across a whole operator chain, so that
// several worker threads can compute them before the tile is assembled.
// The list holds one lock on every page it records until it is destroyed.
#pragma once

#include "ImgGeometry.h"

#include <list>
#include <mutex>

class ImgImage;
class ImgPage;

class ImgTileJobList {
public:
    explicit ImgTileJobList(const ImgTile& tile);
    ImgTileJobList(const ImgTileJobList&) = delete;
    ImgTileJobList& operator=(const ImgTileJobList&) = delete;
    ~ImgTileJobList();

    // A page already cached; the list keeps the lock it arrives with.
    void Add(ImgImage* image, ImgPage* page);
    // A page still to be computed.
    void Add(ImgImage* image, const ImgIndex& origin);
    // Computes the next recorded page without one, from the last recorded
    // towards the first; false when none is left.
    bool Process();

    const ImgTile& GetTile() const { return mTile; }
    std::size_t GetSize() const;

private:
    struct Item {
        ImgImage* mImage;
        ImgPage* mPage;
        ImgIndex mOrigin;
    };

    ImgTile mTile;
    bool mStarted = false;
    std::list<Item> mItems;
    std::list<Item>::iterator mCursor;
    mutable std::mutex mLock;
};
