// A bound camera-body plug-in: the body entries (six required, five optional
// acquisition entries that answer 0 when missing), and the built-in body
// "NoBodyPlugin" of type 'NOBO' that stands in for cameras without a body
// plug-in.
#pragma once

#include "CCPlugIn.h"

constexpr TKType kNoBodyType = tk_fourcc("NOBO");

class CC_EXPORT CCBodyPlugIn : public CCPlugIn {
public:
    // The built-in body, without a bundle.
    CCBodyPlugIn();
    // Binds the common and body entries. Throws std::logic_error
    // "Incomplete PlugIn, missing required calls!" when a body entry is
    // missing (the bundle is released with the exception).
    explicit CCBodyPlugIn(std::unique_ptr<TKPlugin> bundle);
    ~CCBodyPlugIn() override;

    void Init() const;
    TKType BodyProbe(PluginCallbackIF* callbacks) const;
    QVPHandle Create(PluginCallbackIF* callbacks, TKType bodyType) const;
    TKStatus Destroy(QVPHandle handle) const;
    TKStatus Connect(QVPHandle handle) const;
    TKStatus Disconnect(QVPHandle handle) const;
    TKStatus PrepareAcquisition(QVPHandle handle) const;
    TKStatus EnableAcquisition(QVPHandle handle) const;
    TKStatus DisableAcquisition(QVPHandle handle) const;
    TKStatus StartAcquisition(QVPHandle handle) const;
    TKStatus AbortAcquisition(QVPHandle handle) const;
    // 'IMET': only imageSource up to whiteBalance travel, both ways, so the
    // body adds to the back's metadata without touching the shot fields.
    TKStatus GetImageMetaData(QVPHandle handle, TKType id, CCMetaData* meta) const;

private:
    struct BodyEntries {
        PIBodyInitFn BodyInit = nullptr;
        PIBodyProbeFn BodyProbe = nullptr;
        PIBodyCreateFn BodyCreate = nullptr;
        PIHandleFn BodyDestroy = nullptr;
        PIHandleFn BodyConnect = nullptr;
        PIHandleFn BodyDisconnect = nullptr;
        PIHandleFn BodyPrepareAcquisition = nullptr;
        PIHandleFn BodyEnableAcquisition = nullptr;
        PIHandleFn BodyDisableAcquisition = nullptr;
        PIHandleFn BodyStartAcquisition = nullptr;
        PIHandleFn BodyAbortAcquisition = nullptr;
    };

    BodyEntries mBody;
};
