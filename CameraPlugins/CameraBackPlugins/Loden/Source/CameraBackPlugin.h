// The exported C functions of a back plug-in. Each forwards to one operation
// of the plug-in's manager (BackMgrIF) and turns every exception into a
// status result, so nothing thrown ever reaches the camera core. These are
// the only symbols a back plug-in exports; a plug-in links the library that
// holds them whole, so that they are kept although nothing inside the
// plug-in calls them.
#pragma once

#include "CameraPlugInEntries.h"

#define LODEN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

LODEN_PLUGIN_EXPORT void BackInit(CAMBACKConnect connect, void* user);
LODEN_PLUGIN_EXPORT void Exit();
LODEN_PLUGIN_EXPORT UInt32 GetSupportedDataVersion(QVPHandle handle, TKType tag, TKType subtag);
LODEN_PLUGIN_EXPORT bool HasData(QVPHandle handle, TKType tag, TKType subtag);
LODEN_PLUGIN_EXPORT TKStatus SetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user);
LODEN_PLUGIN_EXPORT TKStatus GetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user);
LODEN_PLUGIN_EXPORT TKStatus AutoDetectBody(QVPHandle handle, UInt32* bodyType);
LODEN_PLUGIN_EXPORT bool BackProbe(UInt64 guid);
LODEN_PLUGIN_EXPORT QVPHandle BackConnect(UInt64 guid, PluginCallbackIF* callbacks);
LODEN_PLUGIN_EXPORT TKStatus BackDisconnect(QVPHandle handle);
LODEN_PLUGIN_EXPORT void DisconnectAndReconnectCurrentBack();
LODEN_PLUGIN_EXPORT TKStatus PrepareAcquisition(QVPHandle handle);
LODEN_PLUGIN_EXPORT TKStatus EnableAcquisition(QVPHandle handle, UInt32* value);
LODEN_PLUGIN_EXPORT TKStatus DisableAcquisition(QVPHandle handle);
LODEN_PLUGIN_EXPORT TKStatus StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                              CAMBACKAcquisitionStatus status, void* user);
LODEN_PLUGIN_EXPORT TKStatus AbortAcquisition(QVPHandle handle);
LODEN_PLUGIN_EXPORT TKStatus SaveWhiteRef(QVPHandle handle, const void* buffer, UInt32 size, const PIImageInfo* info,
                                          const PIMetaData* meta, PIPath file);
LODEN_PLUGIN_EXPORT TKStatus LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, PIPath file);
LODEN_PLUGIN_EXPORT TKStatus SetCameraDataPath(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user);
LODEN_PLUGIN_EXPORT TKStatus CopyCameraData(QVPHandle handle, PIPath folder, QVPProgress* progress, void* user);
LODEN_PLUGIN_EXPORT TKStatus Capture(QVPHandle handle, UInt32 value);
LODEN_PLUGIN_EXPORT TKStatus GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double integrationTime,
                                         CAMBACKAcquisitionStatus status, void* user);
LODEN_PLUGIN_EXPORT TKStatus GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size);
