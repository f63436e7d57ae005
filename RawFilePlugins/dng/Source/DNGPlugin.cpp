#include "DNGPlugin.h"

#include "CImageOperator.h"
#include "DNGFile.h"
#include "DNGHandleRegistry.h"
#include "DNGLog.h"
#include "DNGRecordTables.h"
#include "RawFilePluginShared.h"

#include "TKString.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

using namespace RawFile;

std::atomic<unsigned int> gDebugContext{0};

namespace {

constexpr unsigned int kContextId = Id("DNG ");
constexpr char kExtension[] = "dng";

CImageOperator* pImageOperator = nullptr;

DNGHandleRegistry& Files()
{
    static DNGHandleRegistry registry;
    return registry;
}

// The raw image directory of each open container image, chosen at Open.
struct RawDirectories
{
    std::mutex mutex;
    std::map<unsigned int, unsigned int> byHandle;
};

RawDirectories& Directories()
{
    static RawDirectories directories;
    return directories;
}

// Start-up: the debug context with its information channel off and the
// container's image table. The XMP vocabulary is built by the support
// library's own static initialisers when the plug-in is loaded; touching it
// here could run before them.
struct PluginStart
{
    PluginStart()
    {
        CreateDebugContext(kContextId);
        const unsigned int slot = GetDebugContext(kContextId);
        SetDebugChannel(slot, 1, 0);
        gDebugContext.store(slot);
        pImageOperator = CSingleton<CImageOperator>::GetInstance();
    }
};
const PluginStart gPluginStart;

unsigned int LowBits(QVPHandle handle)
{
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu);
}

// A container image's handle names an image of the table; every other
// handle, 0 included, is a bridge handle.
bool IsContainer(QVPHandle handle)
{
    return pImageOperator->GetImage(LowBits(handle)) != nullptr;
}

bool IsInline(UInt32 id)
{
    return id == Id("Appl") || id == Id("Back") || id == Id("Body") || id == Id("ExpC");
}

int ConvertTiffLibErrorCode(const char* caller, unsigned int code)
{
    const int mapped = MapTiffLibStatus(code);
    if (mapped == Status::kUnknownError && DNGLogOn(0))
        DebugStream() << "int ConvertTiffLibErrorCode(const char *, int)" << " called from: " << caller
                      << " unknown error from TiffLib: " << static_cast<int>(code) << "\n";
    return mapped;
}

// The container dispatcher: the id's Feature handler in whichever record
// family serves it; an id without one answers 170.
int Data(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress* progress, void* user)
{
    if (record == nullptr)
        return Status::kBadParameter;
    if (const ContainerRecord* served = FindContainerRecord(record->tagID))
        return served->handler(operation, handle, record, progress, user);
    return Status::kNoItem;
}

// An inline record of the container road: "Appl", "Back" and "Body" are the
// metadata family's, "ExpC" the development family's.
int InlineRecord(unsigned int operation, QVPHandle handle, QVPData* record)
{
    if (record->tagID == Id("ExpC"))
        return DevelopInlineRecord(operation, handle, record);
    return MetaInlineRecord(operation, handle, record);
}

TKPath PathOf(const unsigned short* path)
{
    return TKPath(TKString(path));
}

// The last top-level directory whose NewSubfileType flags are all clear,
// else 1.
unsigned int RawDirectoryOf(CTIFFImageExpansion& image)
{
    unsigned int chosen = 1;
    const unsigned int count = image.IFDCount();
    for (unsigned int i = 0; i < count; ++i) {
        SSubfileType flags;
        const unsigned int code = image.SubfileType(CTIFFImageExpansion::GET, i, &flags, nullptr);
        if (ConvertTiffLibErrorCode("int Open(const unsigned short *, QVPHandle *)", code) == 0
            && !flags.bReducedResolution && !flags.bPage && !flags.bTransparencyMask)
            chosen = i;
    }
    return chosen;
}

template <typename Body>
int Guarded(Body body)
{
    try {
        return body();
    } catch (...) {
        if (DNGLogOn(0))
            DebugStream() << "DNG plug-in: an exception stopped at the entry point" << "\n";
        return Status::kUnknownError;
    }
}

} // namespace

unsigned int RawFile::ContainerRawDirectory(QVPHandle handle)
{
    const std::lock_guard<std::mutex> hold(Directories().mutex);
    const auto found = Directories().byHandle.find(LowBits(handle));
    return found != Directories().byHandle.end() ? found->second : 1;
}

int Create(const unsigned short* path, QVPHandle* handle)
{
    return Guarded([&] {
        if (handle == nullptr || path == nullptr)
            return Status::kBadParameter;
        *handle = nullptr;
        const TKPath where = PathOf(path);
        FSRef ref{};
        if (where.GetFSRef(ref))
            return Status::kFileExists;
        auto file = std::make_unique<DNGFile>(where, kDNGTypeOwn);
        const int status = file->CreateOstraneDNG();
        if (status != 0)
            return status;
        *handle = Files().Add(std::move(file));
        return Status::kOk;
    });
}

int Open(const unsigned short* path, QVPHandle* handle)
{
    return Guarded([&] {
        if (handle == nullptr || path == nullptr)
            return Status::kBadParameter;
        *handle = nullptr;
        const TKPath where = PathOf(path);
        FSRef ref{};
        if (!where.GetFSRef(ref))
            return Status::kFileNotFound;
        auto file = std::make_unique<DNGFile>(where, kDNGTypeOwn);
        if (!file->IsDngFileSupported())
            file = std::make_unique<DNGFile>(where, kDNGTypeForeign);
        if (file->IsDngFileSupported()) {
            if (DNGLogOn(1))
                DebugStream() << "Using new DNG PlugIn reader for " << where << "\n";
            *handle = Files().Add(std::move(file));
            return Status::kOk;
        }
        if (DNGLogOn(1))
            DebugStream() << "Using old DNG PlugIn reader for " << where << "\n";
        file.reset();
        unsigned long opened = 0;
        const unsigned int code =
            pImageOperator->Open(QString::fromUtf16(reinterpret_cast<const char16_t*>(path)), opened);
        if (code != 0)
            return ConvertTiffLibErrorCode("int Open(const unsigned short *, QVPHandle *)", code);
        CTIFFImageExpansion* image = pImageOperator->GetImage(static_cast<unsigned int>(opened));
        if (image == nullptr)
            return Status::kBadParameter;
        const unsigned int directory = RawDirectoryOf(*image);
        {
            const std::lock_guard<std::mutex> hold(Directories().mutex);
            Directories().byHandle[static_cast<unsigned int>(opened)] = directory;
        }
        *handle = reinterpret_cast<QVPHandle>(static_cast<std::uintptr_t>(opened));
        return Status::kOk;
    });
}

int Flush(QVPHandle handle)
{
    return Guarded([&] {
        if (IsContainer(handle))
            return ConvertTiffLibErrorCode("int Flush(QVPHandle)", pImageOperator->Flush(LowBits(handle)));
        DNGFile* file = Files().Find(handle);
        return file != nullptr ? file->Flush() : Status::kInvalidHandle;
    });
}

int Close(QVPHandle handle)
{
    return Guarded([&] {
        if (IsContainer(handle)) {
            pImageOperator->Close(LowBits(handle));
            ImageRecordsClosed(LowBits(handle));
            const std::lock_guard<std::mutex> hold(Directories().mutex);
            Directories().byHandle.erase(LowBits(handle));
        } else if (handle != nullptr) {
            Files().Remove(handle);
        }
        return Status::kOk;
    });
}

UInt32 GetSupportedDataVersion(QVPHandle, UInt32 id, UInt32)
{
    return RawFile::GetSupportedDataVersion(id);
}

bool HasData(QVPHandle handle, UInt32 id, UInt32 subId)
{
    return Guarded([&] {
               if (id == Id("PExt"))
                   return 1;
               if (IsContainer(handle)) {
                   QVPData record{};
                   record.tagID = id;
                   record.subTagID = subId;
                   record.version = 1;
                   const int status = IsInline(id) ? InlineRecord(kHas, handle, &record)
                                                   : Data(kHas, handle, &record, nullptr, nullptr);
                   return status == 0 ? 1 : 0;
               }
               DNGFile* file = Files().Find(handle);
               return file != nullptr && file->HasData(id, subId) ? 1 : 0;
           })
        == 1;
}

int GetData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user)
{
    return Guarded([&] {
        if (record == nullptr || record->pData == nullptr)
            return Status::kBadParameter;
        if (record->tagID == Id("PExt"))
            return AnswerExtension(*record, kExtension);
        if (IsContainer(handle))
            return IsInline(record->tagID) ? InlineRecord(kGet, handle, record)
                                            : Data(kGet, handle, record, progress, user);
        DNGFile* file = Files().Find(handle);
        return file != nullptr ? file->GetData(record, progress, user) : Status::kInvalidHandle;
    });
}

int SetData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user)
{
    return Guarded([&] {
        if (record == nullptr || record->pData == nullptr)
            return Status::kBadParameter;
        if (record->tagID == Id("PExt"))
            return Status::kReadOnly;
        if (IsContainer(handle))
            return IsInline(record->tagID) ? InlineRecord(kSet, handle, record)
                                            : Data(kSet, handle, record, progress, user);
        DNGFile* file = Files().Find(handle);
        return file != nullptr ? file->SetData(record, progress, user) : Status::kInvalidHandle;
    });
}

int DeleteData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user)
{
    return Guarded([&] {
        if (record == nullptr)
            return Status::kBadParameter;
        if (record->tagID == Id("PExt"))
            return Status::kReadOnly;
        if (IsContainer(handle))
            return IsInline(record->tagID) ? InlineRecord(kDelete, handle, record)
                                            : Data(kDelete, handle, record, progress, user);
        DNGFile* file = Files().Find(handle);
        return file != nullptr ? file->DeleteData(record, progress, user) : Status::kInvalidHandle;
    });
}
