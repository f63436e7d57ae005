// Raw image, preview, thumbnail, correction, blemish and image-name records
// on both roads.
#include "DNGRecordTables.h"

namespace RawFile {

const std::vector<ContainerRecord>& ImageContainerRecords()
{
    static const std::vector<ContainerRecord> table;
    return table;
}

const std::vector<BridgeRecord>& ImageBridgeRecords()
{
    static const std::vector<BridgeRecord> table;
    return table;
}

} // namespace RawFile
