#include "HCDetail.h"

#include "HCCamera.h"
#include "HCLive.h"

#include <algorithm>

HCDetailIF::~HCDetailIF() noexcept(false) = default;
HCDetailCallbackIF::~HCDetailCallbackIF() noexcept(false) = default;

HCDetail* HCDetail::Create(HCLive& live, const HCRect& rect)
{
    return new HCDetail(live, rect);
}

HCDetail::HCDetail(HCLive& live, const HCRect& rect)
    : HCDebug("HCDetail", "")
    , HCCameraState(live.GetCamera())
    , mLive(live)
    , mAOI(rect)
{
    // An inverted rectangle becomes an empty one at its upper left corner.
    mAOI.lowerright.x = std::max(mAOI.upperleft.x, mAOI.lowerright.x);
    mAOI.lowerright.y = std::max(mAOI.upperleft.y, mAOI.lowerright.y);
    CameraChanged(live.GetCamera());
    Register(*this);
}

HCDetail::~HCDetail() noexcept
{
    Unregister(*this);
}

void HCDetail::Destroy()
{
    mLive.DestroyDetail(*this);
}
