#include "DNGRecordTables.h"

namespace RawFile {

namespace {

template <typename Record>
const Record* FindIn(const std::vector<Record>& table, std::uint32_t id)
{
    for (const Record& record : table)
        if (record.id == id)
            return &record;
    return nullptr;
}

} // namespace

const ContainerRecord* FindContainerRecord(std::uint32_t id)
{
    if (const ContainerRecord* found = FindIn(ImageContainerRecords(), id))
        return found;
    if (const ContainerRecord* found = FindIn(MetaContainerRecords(), id))
        return found;
    return FindIn(DevelopContainerRecords(), id);
}

const BridgeRecord* FindBridgeRecord(std::uint32_t id)
{
    if (const BridgeRecord* found = FindIn(ImageBridgeRecords(), id))
        return found;
    if (const BridgeRecord* found = FindIn(MetaBridgeRecords(), id))
        return found;
    return FindIn(DevelopBridgeRecords(), id);
}

} // namespace RawFile
