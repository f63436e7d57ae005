// The camera object's operations on acquisition modes and the back's sensor
// read-out that do more than forward: the image information of a mode and
// the sensor region are converted between the public and the camera core's
// records; the binning factor goes with them.
#include "HCCameraBase.h"

#include "HCCameraBaseSupport.h"

using HCCameraBaseSupport::fetchRecord;

void HCCameraBase::GetImageInfoForAcquisitionMode(TKType mode, HCImageInfo_v1& info) const
{
    fetchRecord<CCImageInfo>(info, [&](CCImageInfo& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__,
                [&](CCCameraIF& camera) { camera.GetImageInfoForAcquisitionMode(mode, &record); });
    });
}

void HCCameraBase::SetBinningFactor(UInt32 factor)
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.SetBinningFactor(factor); });
}

UInt32 HCCameraBase::GetBinningFactor() const
{
    return Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { return camera.GetBinningFactor(); });
}

void HCCameraBase::SetSensorRegion(const HCRect& region)
{
    const CCRect record = HCConvert(region);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.SetSensorRegion(record); });
}

void HCCameraBase::GetSensorRegion(HCRect& region) const
{
    fetchRecord<CCRect>(region, [&](CCRect& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetSensorRegion(record); });
    });
}
