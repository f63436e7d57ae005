// Holds a camera for the length of a host call that a plug-in made with the
// camera as context: the camera is not destroyed before the holder goes, and
// a context that is no live camera yields an empty holder.
#pragma once

#include "CCCameraMgr.h"

class CCCameraUse {
public:
    explicit CCCameraUse(const void* context) : mCamera(CCCameraMgr::GetInstance().EnterCamera(context)) {}
    ~CCCameraUse()
    {
        if (mCamera != nullptr)
            CCCameraMgr::GetInstance().LeaveCamera(mCamera);
    }
    CCCameraUse(const CCCameraUse&) = delete;
    CCCameraUse& operator=(const CCCameraUse&) = delete;

    explicit operator bool() const { return mCamera != nullptr; }
    CCCamera* operator->() const { return mCamera; }
    CCCamera& operator*() const { return *mCamera; }

private:
    CCCamera* mCamera;
};
