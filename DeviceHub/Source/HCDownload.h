// The camera's download part: images on the back's own storage. Only what the
// camera object needs of it is built yet.
#pragma once

#include "HCCameraBase.h"

class HCStorage;

class HC_EXPORT HCDownload : public virtual HCCameraBase {
public:
    void SetStorage(HCStorage* storage) { mStorageObject = storage; }
    void StorageRemovedHandling() override {}

protected:
    HCDownload()
        : HCDebug("HCDownload", "")
    {
    }
    ~HCDownload() noexcept override = default;

private:
    HCStorage* mStorageObject = nullptr;
};
