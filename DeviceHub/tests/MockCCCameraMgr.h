// A gmock camera-core camera manager.
#pragma once

#include "CCCameraMgrIF.h"
#include "HCCameraMgrIF.h"
#include "TKPath.h"
#include "TKString.h"

#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class MockCCCameraMgr : public CCCameraMgrIF {
public:
    MOCK_METHOD(CCCameraIF*, ConnectCamera, (UInt64 guid), (override));
    MOCK_METHOD(void, DisconnectCamera, (CCCameraIF * camera), (override));
    MOCK_METHOD(CCCameraMgrCallbackIF*, SetCallback, (CCCameraMgrCallbackIF * callback), (override));
    MOCK_METHOD(UInt32, GetNumCameras, (), (const, override));
    MOCK_METHOD(CCCameraIF*, GetCameraByIndex, (UInt32 index), (const, override));
    MOCK_METHOD(UInt32, GetNumBodyTypes, (), (const, override));
    MOCK_METHOD(TKType, GetBodyTypeByIndex, (UInt32 index, TKString& name), (const, override));
    MOCK_METHOD(UInt32, GetNumBackTypes, (), (const, override));
    MOCK_METHOD(TKType, GetBackTypeByIndex, (UInt32 index, TKString& name), (const, override));
    MOCK_METHOD(bool, GetApertureDescByValue, (UInt32 type, TKURat32_t value, TKString& text), (const, override));
    MOCK_METHOD(bool, GetExposureTimeDescByValue, (UInt32 type, TKURat32_t value, TKString& text),
                (const, override));
    MOCK_METHOD(bool, GetSensitivityDescByValue, (UInt32 type, UInt32 value, TKString& text), (const, override));
    MOCK_METHOD(bool, MountPath, (TKPath & path), (override));
    MOCK_METHOD(bool, UnmountPath, (TKPath & path), (override));
};

// Records the manager's reports as "NewCamera"/"CameraRemoved" with the camera.
class RecordingCameraMgrCallback : public HCCameraMgrCallbackIF {
public:
    void NewCamera(HCCameraIF& camera) override { Add("NewCamera", camera); }
    void CameraRemoved(HCCameraIF& camera) override { Add("CameraRemoved", camera); }

    std::vector<std::pair<std::string, HCCameraIF*>> Take()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mEvents, {});
    }

private:
    void Add(const char* what, HCCameraIF& camera)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.emplace_back(what, &camera);
    }
    std::mutex mLock;
    std::vector<std::pair<std::string, HCCameraIF*>> mEvents;
};
