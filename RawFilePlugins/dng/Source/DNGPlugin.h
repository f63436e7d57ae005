#pragma once

#include "QVPData.h"

// The nine entry points of the DNG raw-file plug-in, with C linkage. Paths
// are NUL-terminated UTF-16. Nothing thrown crosses them.
#define DNG_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

DNG_PLUGIN_EXPORT int Create(const unsigned short* path, QVPHandle* handle);
DNG_PLUGIN_EXPORT int Open(const unsigned short* path, QVPHandle* handle);
DNG_PLUGIN_EXPORT int Flush(QVPHandle handle);
DNG_PLUGIN_EXPORT int Close(QVPHandle handle);
DNG_PLUGIN_EXPORT UInt32 GetSupportedDataVersion(QVPHandle handle, UInt32 id, UInt32 subId);
DNG_PLUGIN_EXPORT bool HasData(QVPHandle handle, UInt32 id, UInt32 subId);
DNG_PLUGIN_EXPORT int GetData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user);
DNG_PLUGIN_EXPORT int SetData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user);
DNG_PLUGIN_EXPORT int DeleteData(QVPHandle handle, QVPData* record, QVPProgress* progress, void* user);
