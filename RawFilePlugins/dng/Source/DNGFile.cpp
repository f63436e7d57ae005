#include "DNGFile.h"

#include "DNGLog.h"
#include "DNGRecordTables.h"
#include "RawFilePluginShared.h"

using namespace RawFile;

namespace {

constexpr UInt32 kSizeSubId = Id("Size");

bool IsProfile(TKType id)
{
    return id == Id("CamM") || id == Id("CamP") || id == Id("CMCP") || id == Id("WksP");
}

void LogNotImplemented(unsigned int channel, const char* prefix, const char* signature, const char* idWord,
                       const char* subWord, TKType id, TKType subId)
{
    if (DNGLogOn(channel))
        DebugStream() << prefix << signature << idWord << static_cast<unsigned int>(id) << subWord
                      << static_cast<unsigned int>(subId) << "\n";
}

// The ids whose payload is a plain byte block of the bridge: preview and
// thumbnail are only written here (their reads go to the record methods).
struct BlockId
{
    TKType id;
    int (DngHelper::*read)(void*, std::uint64_t) const;
    int (DngHelper::*write)(const void*, std::uint64_t);
    int (DngHelper::*remove)();
};

const BlockId kBlocks[] = {
    {Id("PTbD"), &DngHelper::ReadPublicThumbnailData, &DngHelper::WritePublicThumbnailData, nullptr},
    {Id("CamM"), &DngHelper::ReadCameraMatrixProfile, &DngHelper::WriteCameraMatrixProfile,
     &DngHelper::DeleteCameraMatrixProfile},
    {Id("CamP"), &DngHelper::ReadCameraICCProfile, &DngHelper::WriteCameraICCProfile, &DngHelper::DeleteCameraICCProfile},
    {Id("CMCP"), &DngHelper::ReadCameraMultiChProfile, &DngHelper::WriteCameraMultiChProfile,
     &DngHelper::DeleteCameraMultiChProfile},
    {Id("WksP"), &DngHelper::ReadWorkspaceICCProfile, &DngHelper::WriteWorkspaceICCProfile,
     &DngHelper::DeleteWorkspaceICCProfile},
    {Id("PrvD"), nullptr, &DngHelper::WritePreviewData, nullptr},
    {Id("TmbD"), nullptr, &DngHelper::WriteThumbnailData, nullptr},
};

constexpr char kBangs[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!! ";

} // namespace

DNGFile::DNGFile(const TKPath& path, DNGType type) : DngHelper(path, type), m_path(path) {}

DNGFile::~DNGFile() = default;

int DNGFile::CopyPublicData(PublicData& copy) const
{
    copy.array = nullptr;
    copy.arrayCount = 0;
    const int status = GetPublicData(copy);
    delete[] copy.array;
    copy.array = nullptr;
    copy.arrayCount = 0;
    return status;
}

bool DNGFile::IsDngFileSupported() const
{
    return GetDngPrivateDataFormat() != DngPrivateDataFormat::kDeclined;
}

UInt32 DNGFile::GetSupportedDataVersion(TKType id, TKType subId) const
{
    if (id == Id("Blem"))
        LogNotImplemented(1, "", "UInt32 DNGFile::GetSupportedDataVersion(TKType, TKType)",
                          ": is not implemented for tagID: ", ", subTagID: ", id, subId);
    const DataId* entry = FindDataId(id);
    return entry != nullptr && entry->bridge ? 1 : 0;
}

int DNGFile::BlockCheck(const QVPData* record)
{
    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr || record->length == 0)
        return Status::kBadParameter;
    return Status::kOk;
}

int DNGFile::BlockRead(QVPData* record, ReadConst read)
{
    const int checked = BlockCheck(record);
    return checked != 0 ? checked : (this->*read)(record->pData, record->length);
}

int DNGFile::BlockWrite(QVPData* record, Write write)
{
    const int checked = BlockCheck(record);
    return checked != 0 ? checked : (this->*write)(record->pData, record->length);
}

bool DNGFile::HasData(TKType id, TKType subId)
{
    if (id == Id("Lock") || id == Id("PTbD"))
        return true;
    if (id == Id("FilS"))
        return false;
    if (IsProfile(id) && subId != 0 && subId != kSizeSubId)
        return false;
    if (const BridgeRecord* served = FindBridgeRecord(id); served != nullptr && served->has != nullptr)
        return (this->*served->has)();
    const DataId* entry = FindDataId(id);
    if (entry != nullptr && entry->bridge)
        return false; // a record no family serves yet
    LogNotImplemented(1, "", "bool DNGFile::HasData(TKType, TKType)", ": is not implemented for iMainTag: ",
                      ", iSubTag: ", id, subId);
    return false;
}

int DNGFile::GetData(QVPData* record, QVPProgress* progress, void* user)
{
    if (record == nullptr)
        return Status::kBadParameter;
    const TKType id = record->tagID;
    if (IsProfile(id) && record->subTagID == kSizeSubId)
        return GetProfileSize(record);
    if (IsProfile(id) && record->subTagID != 0)
        return Status::kUnknownDataTag;
    if (id == Id("RawD")) {
        const int checked = BlockCheck(record);
        return checked != 0 ? checked : ReadImageData(record->pData, record->length);
    }
    for (const BlockId& block : kBlocks)
        if (block.id == id && block.read != nullptr)
            return BlockRead(record, block.read);
    if (const BridgeRecord* served = FindBridgeRecord(id); served != nullptr && served->get != nullptr)
        return (this->*served->get)(record, progress, user);
    if (id == Id("FilS"))
        return Status::kUnknownDataTag;
    LogNotImplemented(0, "", "int DNGFile::GetData(QVPData *, QVPProgress *, void *)",
                      ": is not implemented for tagID: ", ", subTagID: ", id, record->subTagID);
    return Status::kUnknownDataTag;
}

int DNGFile::SetData(QVPData* record, QVPProgress* progress, void* user)
{
    if (record == nullptr)
        return Status::kBadParameter;
    const TKType id = record->tagID;
    if (id == Id("RawD"))
        return BlockWrite(record, &DngHelper::WriteImageData);
    for (const BlockId& block : kBlocks)
        if (block.id == id)
            return BlockWrite(record, block.write);
    if (const BridgeRecord* served = FindBridgeRecord(id); served != nullptr && served->set != nullptr)
        return (this->*served->set)(record, progress, user);
    LogNotImplemented(0, kBangs, "int DNGFile::SetData(QVPData *, QVPProgress *, void *)",
                      ": is not implemented for tagID: ", ", subTagID: ", id, record->subTagID);
    return Status::kUnknownDataTag;
}

int DNGFile::DeleteData(QVPData* record, QVPProgress*, void*)
{
    if (record == nullptr)
        return Status::kBadParameter;
    const TKType id = record->tagID;
    if (id == Id("CM33"))
        return Status::kUnableToDelete;
    // The profile deletes answer 0 whatever the bridge says.
    for (const BlockId& block : kBlocks)
        if (block.id == id && block.remove != nullptr) {
            (this->*block.remove)();
            return Status::kOk;
        }
    LogNotImplemented(0, kBangs, "int DNGFile::DeleteData(QVPData *, QVPProgress *, void *)",
                      ": is not implemented for tagID: ", ", subTagID: ", id, record->subTagID);
    return Status::kUnknownDataTag;
}
