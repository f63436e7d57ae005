#include "ImgTileJobList.h"

#include "ImgImage.h"
#include "ImgLibDebug.h"
#include "ImgPage.h"

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgTileJobList";

const char* NameOf(const ImgImage* image)
{
    const char* name = image->GetDiagnosticName();
    return name != nullptr ? name : "";
}

} // namespace

ImgTileJobList::ImgTileJobList(const ImgTile& tile) : mTile(tile), mCursor(mItems.end()) {}

ImgTileJobList::~ImgTileJobList()
{
    for (Item& item : mItems)
        if (item.mPage != nullptr)
            item.mPage->Unlock();
}

void ImgTileJobList::Add(ImgImage* image, ImgPage* page)
{
    std::lock_guard<std::mutex> guard(mLock);
    mItems.push_back(Item{image, page, page->GetIndex()});
    if (ImgLogOn(7))
        DebugStream() << "void ImgTileJobList::Add(ImgImage *, ImgPage *)" << " Add page " << page->GetIndex().x << ","
                      << page->GetIndex().y << " of image " << static_cast<const void*>(this)
                      << ", new list size = " << (unsigned long)mItems.size() << "\n";
}

void ImgTileJobList::Add(ImgImage* image, const ImgIndex& origin)
{
    std::lock_guard<std::mutex> guard(mLock);
    mItems.push_back(Item{image, nullptr, origin});
    if (ImgLogOn(7))
        DebugStream() << "void ImgTileJobList::Add(ImgImage *, const ImgIndex &)" << " Add origin " << origin.x << ","
                      << origin.y << " of image " << static_cast<const void*>(this)
                      << ", new list size = " << (unsigned long)mItems.size() << "\n";
}

std::size_t ImgTileJobList::GetSize() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mItems.size();
}

bool ImgTileJobList::Process()
{
    Item* item = nullptr;
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mStarted) {
            mStarted = true;
            mCursor = mItems.end();
        }
        do {
            if (mCursor == mItems.begin())
                return false;
            --mCursor;
        } while (mCursor->mPage != nullptr);
        item = &*mCursor;
    }
    ImgAssert(item->mPage == nullptr, "item->mPage == NULL", kSource, 105);
    if (ImgLogOn(7))
        DebugStream() << "bool ImgTileJobList::Process()" << ": image = " << NameOf(item->mImage) << "("
                      << static_cast<const void*>(item->mImage) << "), origin = " << item->mOrigin.x << ","
                      << item->mOrigin.y << "\n";
    ImgPage* page = item->mImage->GetPage(item->mOrigin, mTile.subsampling);
    if (page == nullptr) {
        if (ImgLogOn(0))
            DebugStream() << "bool ImgTileJobList::Process()" << ": failed to get page for image = "
                          << NameOf(item->mImage) << "(" << static_cast<const void*>(item->mImage)
                          << ")\n";
    } else {
        std::lock_guard<std::mutex> guard(mLock);
        item->mPage = page;
    }
    return true;
}
