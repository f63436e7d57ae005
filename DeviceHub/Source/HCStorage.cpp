#include "HCStorage.h"

#include "HCCamera.h"

HCStorageIF::~HCStorageIF() noexcept(false) = default;

HCStorage::HCStorage(HCCamera& camera)
    : HCDebug("HCStorage", "")
    , mCamera(camera)
{
    camera.Link(*this);
    Link(camera);
    Register(*this);
}

HCStorage::~HCStorage() noexcept(false)
{
    Unregister(*this);
}
