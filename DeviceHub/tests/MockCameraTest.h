// A fixture with a concrete test camera over a gmock camera-core camera and
// the layer's log in a file of the test's own.
#pragma once

#include "CameraDoubles.h"
#include "HCLogCapture.h"

#include <gmock/gmock.h>

class MockCameraTest : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        camera = new TestCamera(core);
    }
    void TearDown() override
    {
        camera->Release();
        LogCapture::TearDown();
    }

    ::testing::NiceMock<MockCCCamera> core;
    TestCamera* camera = nullptr;
};
