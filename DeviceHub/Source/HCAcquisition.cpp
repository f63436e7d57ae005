#include "HCAcquisition.h"

void HCAcquisition::DoCapture()
{
    mLastShot.Start();
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.Capture(0); });
}
