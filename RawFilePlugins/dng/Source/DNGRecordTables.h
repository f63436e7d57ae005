#pragma once

// The plug-in's record families. Each family's file lists the ids it serves:
// on the container road a Feature handler per id, on the bridge road the
// DNGFile methods Has/Get/Set of the id's record. The dispatchers look an id
// up in every family's table, so a family adds records without touching them.

#include "DNGFile.h"
#include "RawFilePluginShared.h"

#include <cstdint>
#include <vector>

namespace RawFile {

// A container-road record handler: the operation (Operation), the handle,
// the record, the progress callback and its user pointer, passed on as the
// entry point received them.
using FeatureHandler = int (*)(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress* progress,
                               void* user);

struct ContainerRecord
{
    std::uint32_t id;
    FeatureHandler handler;
};

// A bridge-road record: presence test, read and write (either may be null
// where the dispatcher answers the id itself).
using BridgeHas = bool (DNGFile::*)();
using BridgeAccess = int (DNGFile::*)(QVPData* record, QVPProgress* progress, void* user);

struct BridgeRecord
{
    std::uint32_t id;
    BridgeHas has;
    BridgeAccess get;
    BridgeAccess set;
};

// Capture images and their companions: raw image, preview, thumbnails,
// correction, blemish data and image name.
const std::vector<ContainerRecord>& ImageContainerRecords();
const std::vector<BridgeRecord>& ImageBridgeRecords();

// Application, back, body, Exif and acquisition metadata.
const std::vector<ContainerRecord>& MetaContainerRecords();
const std::vector<BridgeRecord>& MetaBridgeRecords();

// Development settings: colour, profiles, curves, tone, exposure
// compensation, detail, geometry and state.
const std::vector<ContainerRecord>& DevelopContainerRecords();
const std::vector<BridgeRecord>& DevelopBridgeRecords();

// The container road's inline answer for "ExpC" (the entry point's own).
int DevelopInlineRecord(unsigned int operation, QVPHandle handle, QVPData* record);

// The container road's inline answers for "Appl", "Back" and "Body" (the
// entry point's own, not a Feature handler): HAS answers 0 when present.
int MetaInlineRecord(unsigned int operation, QVPHandle handle, QVPData* record);

// The raw image directory that Open chose for a container image; 1 when the
// handle names none.
unsigned int ContainerRawDirectory(QVPHandle handle);

// Close of a container image: the image family drops what it keeps for it
// (the blemish buffer).
void ImageRecordsClosed(unsigned int image);

// The handler or record of id over every family; null when none serves it.
const ContainerRecord* FindContainerRecord(std::uint32_t id);
const BridgeRecord* FindBridgeRecord(std::uint32_t id);

} // namespace RawFile
