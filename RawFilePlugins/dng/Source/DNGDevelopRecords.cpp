// Development records on both roads: colour balance and camera matrix,
// colour world and profiles, tone curves and film type, tone adjustments,
// exposure compensation, detail, geometry and state.
#include "DNGRecordTables.h"

#include "CImageOperator.h"

namespace RawFile {

const std::vector<ContainerRecord>& DevelopContainerRecords()
{
    static const std::vector<ContainerRecord> table;
    return table;
}

const std::vector<BridgeRecord>& DevelopBridgeRecords()
{
    static const std::vector<BridgeRecord> table;
    return table;
}

// Not served yet: an image that is gone answers 1001, any other 200.
int DevelopInlineRecord(unsigned int, QVPHandle handle, QVPData*)
{
    CImageOperator* images = CSingleton<CImageOperator>::GetInstance();
    const auto image = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu);
    return images->GetImage(image) == nullptr ? Status::kInvalidHandle : Status::kUnsupported;
}

} // namespace RawFile
