#include "ImgLib.h"

#include "ImgCache.h"
#include "ImgCodecs.h"
#include "ImgFileFormat.h"
#include "ImgLibDebug.h"
#include "ImgMem.h"
#include "ImgPixmap.h"
#include "TKFourCC.h"

unsigned int gImgLibDC = 0;
ImgCache* gMarooningCache = nullptr;

namespace {

constexpr unsigned int kImgLibContext = tk_fourcc("IMGL");
constexpr unsigned int kLastQuietChannel = 15;

void Log(const char* text)
{
    if (ImgLogOn(0))
        DebugStream() << text << "\n";
}

void LogLeak(std::uint32_t count, std::uint64_t bytes, const char* what)
{
    if (ImgLogOn(0))
        DebugStream() << "ImgLib: " << count << what << (unsigned long long)bytes << " bytes\n";
}

} // namespace

bool ImgLib::Init()
{
    CreateDebugContext(kImgLibContext);
    gImgLibDC = GetDebugContext(kImgLibContext);
    for (unsigned int channel = 1; channel <= kLastQuietChannel; ++channel)
        SetDebugChannel(gImgLibDC, channel, 0);
    if (ImgCache::sCache == nullptr) {
        Log("ImgLib: Static initialization of cache failed");
        return false;
    }
    const std::uint32_t psd = tk_fourcc("8BPS");
    const std::uint32_t tiff = tk_fourcc("TIFF");
    ImgFileFormat::RegisterDecoder(psd, "Photoshop 2.5", &ImgPSDecoder::CreatePSDecoder);
    ImgFileFormat::RegisterEncoder(psd, "Photoshop 2.5", &ImgPSEncoder::CreatePSEncoder);
    ImgFileFormat::RegisterDecoder(tiff, "TIFF", &ImgTIFFDecoder::CreateTIFFDecoder);
    ImgFileFormat::RegisterEncoder(tiff, "TIFF", &ImgTIFFEncoder::CreateTIFFEncoder);
    Log("ImgLib initialized");
    return true;
}

bool ImgLib::Terminate()
{
    bool released = true;
    if (!ImgCache::sOneCache.EmptyCache()) {
        Log("ImgLib: Default cache contains locked pages");
        released = false;
    }
    if (ImgCache::sCache != &ImgCache::sOneCache && !ImgDeleteCache(ImgCache::sCache)) {
        Log("ImgLib: Current cache contains locked pages");
        released = false;
    }
    if (gMarooningCache != nullptr && !ImgDeleteCache(gMarooningCache)) {
        Log("ImgLib: Unused cache contains locked pages");
        released = false;
    }
    std::uint32_t handles, buffers, gworlds, pages;
    std::uint64_t handleMem, bufferMem, gworldMem, pageMem;
    {
        std::lock_guard<std::mutex> guard(ImgMem::gMemCS);
        handles = ImgMem::gHandles;
        buffers = ImgMem::gBuffers;
        gworlds = ImgMem::gGWorlds;
        pages = ImgMem::gPages;
        handleMem = ImgMem::gTotalHandleMem;
        bufferMem = ImgMem::gTotalBufferMem;
        gworldMem = ImgMem::gTotalGWorldMem;
        pageMem = ImgMem::gTotalPageMem;
    }
    const struct {
        std::uint32_t count;
        std::uint64_t bytes;
        const char* what;
    } books[] = {
        {handles, handleMem, " handles are allocated with "},
        {buffers, bufferMem, " buffers are allocated with "},
        {gworlds, gworldMem, " GWorlds are allocated with "},
        {pages, pageMem, " pages are allocated with "},
    };
    for (const auto& book : books) {
        if (book.count != 0) {
            LogLeak(book.count, book.bytes, book.what);
            released = false;
        }
    }
    return released;
}

void ImgLib::InstallCache(bool emptyDefault)
{
    if (ImgCache::sCache != &ImgCache::sOneCache)
        return;
    if (emptyDefault)
        ImgCache::sOneCache.EmptyCache();
    ImgCache::sCache = new ImgCache;
}

bool ImgLib::RemoveCache()
{
    if (ImgCache::sCache != &ImgCache::sOneCache) {
        ImgCache* removed = ImgCache::sCache;
        const bool deleted = ImgDeleteCache(removed);
        // A marooned cache left from before is kept no longer than this one.
        gMarooningCache = removed;
        ImgCache::sCache = &ImgCache::sOneCache;
        return deleted;
    }
    if (gMarooningCache != nullptr)
        return ImgDeleteCache(gMarooningCache);
    return true;
}

std::int64_t ImgLib::GetCacheMemSize() { return ImgCache::sCache->GetMaxMemSize(); }

void ImgLib::SetCacheMemSize(long bytes) { ImgCache::sCache->SetMaxMemSize(bytes); }

std::uint64_t ImgLib::GetTotalMemSize() { return ImgMem::GetTotalMemSize(); }

std::uint32_t ImgLib::SetSpareRows(std::uint32_t count) { return ImgPixmap::SetSpareRows(count); }
