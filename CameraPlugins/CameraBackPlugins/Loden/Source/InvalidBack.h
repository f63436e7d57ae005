// InvalidBack: the null back. It answers IsValid false; asking it for
// anything else is a programming error and raises the assertion "IsValid()".
#pragma once

#include "BackIF.h"

class InvalidBack : public BackIF {
public:
    static InvalidBack& GetInstance();
    // Set to GetInstance() while the plug-in loads.
    static InvalidBack* sInstance;

    bool IsValid() const override;
    UInt64 GetGUID() const override;
    UInt32 GetSupportedDataVersion(TKType tag, TKType subtag) const override;
    bool HasData(TKType tag, TKType subtag) const override;
    TKStatus SetData(QVPData* data, QVPProgress* progress, void* user) override;
    TKStatus GetData(QVPData* data, QVPProgress* progress, void* user) override;
    void* Connect(PluginCallbackIF* callbacks) override;
    TKStatus Disconnect() override;
    TKStatus GetWhiteRef(void* buffer, UInt32 size) override;
    TKStatus LoadWhiteRef(void* buffer, UInt32 size, const TKPath& file) override;
    TKStatus SaveWhiteRef(const void* buffer, UInt32 size, const PIImageInfo& info, const PIMetaData& meta,
                          const TKPath& file) override;
    TKStatus SetCameraDataPath(const TKPath& folder, QVPProgress* progress, void* user) override;
    TKStatus CopyCameraData(const TKPath& folder, QVPProgress* progress, void* user) override;
    TKStatus AutoDetectBody(UInt32& bodyType) override;
    TKStatus PrepareAcquisition() override;
    TKStatus EnableAcquisition(UInt32& value) override;
    TKStatus DisableAcquisition() override;
    TKStatus StartAcquisition(void* buffer, UInt32 size, UInt32 multiShotIndex, CAMBACKAcquisitionStatus status,
                              void* user) override;
    TKStatus GetBlackRef(void* buffer, UInt32 size, double integrationTime, CAMBACKAcquisitionStatus status,
                         void* user) override;
    TKStatus AbortAcquisition() override;
    TKStatus Capture() override;
    int TsmHandler(const TKList<TKString>& parameters) override;
    ~InvalidBack() override = default;

private:
    InvalidBack() = default;
    // Logs and raises the assertion "IsValid()".
    [[noreturn]] void Refuse(int line) const;
};
