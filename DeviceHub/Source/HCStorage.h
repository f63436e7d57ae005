// The storage object of one camera: the object behind HCStorageIF, linked
// with its camera both ways. Listing and downloading the back's images is
// not built yet.
#pragma once

#include "HCLink.h"
#include "HCStorageIF.h"

class HCCamera;

class HC_EXPORT HCStorage final : public HCStorageIF, public HCLink {
public:
    // Made on the free store; the creator holds the first reference.
    explicit HCStorage(HCCamera& camera);

    HCCamera& GetCamera() const { return mCamera; }

    void LinkChanged(HCLinkIF&) override {}

private:
    ~HCStorage() noexcept(false) override;

    HCCamera& mCamera;
};
