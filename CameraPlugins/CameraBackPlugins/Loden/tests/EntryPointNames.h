// The C entry points every back plug-in exports, as the camera core looks
// them up.
#pragma once

inline const char* const kBackEntryPoints[] = {
    "BackInit",          "Exit",              "GetSupportedDataVersion",
    "HasData",           "SetData",           "GetData",
    "AutoDetectBody",    "BackProbe",         "BackConnect",
    "BackDisconnect",    "DisconnectAndReconnectCurrentBack", "PrepareAcquisition",
    "EnableAcquisition", "DisableAcquisition", "StartAcquisition",
    "AbortAcquisition",  "SaveWhiteRef",      "LoadWhiteRef",
    "SetCameraDataPath", "CopyCameraData",    "Capture",
    "GetBlackRef",       "GetWhiteRef"};
