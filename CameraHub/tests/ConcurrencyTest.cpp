// Several cameras at once: captures, downloads and property calls from
// several threads, one acquisition or download at a time per camera. Meant
// for the ThreadSanitizer tree as much as for the others.
#include "CameraHubTestSupport.h"

#include <atomic>

namespace {

constexpr int kRounds = 6;

// One camera of the shared back plug-in with its own recorder.
struct Camera {
    CCCamera* camera = nullptr;
    RecordingCamera events;
    std::vector<UInt8> buffer = std::vector<UInt8>(512);
};

} // namespace

TEST(CameraHubConcurrency, CapturesDownloadsAndPropertyCallsOnSeveralCameras)
{
    StartedCameraCore core("card 101 102\n", {}, 0);
    using Codes = std::vector<std::pair<UInt32, std::string>>;
    DescribeList(core.Back(), eDriveModeTag, Codes{{1, "b1"}, {2, "b2"}, {3, "b3"}});
    DescribeList(core.Body(), eDriveModeTag, Codes{{3, "d3"}, {1, "d1"}});
    Answer(core.Back(), eBackStatusTag, 0, UInt32(1));

    std::vector<std::unique_ptr<Camera>> cameras;
    for (UInt64 guid = 1; guid <= 3; ++guid) {
        core.Back().ReportBack(guid, true);
        auto entry = std::make_unique<Camera>();
        entry->camera = CCCameraMgr::GetInstance().GetCamera(guid);
        ASSERT_NE(entry->camera, nullptr);
        entry->camera->SetCallback(&entry->events);
        ASSERT_TRUE(entry->camera->ConnectCamera());
        ASSERT_EQ(entry->camera->SelectBody(tk_fourcc("TBDY")), 0);
        cameras.push_back(std::move(entry));
    }

    std::atomic<bool> failed{false};
    const auto capture = [&](Camera& c) {
        for (int round = 1; round <= kRounds; ++round) {
            c.camera->StartAcquisition(CCBuffer{c.buffer.data(), c.buffer.size()},
                                       reinterpret_cast<HCAcquisitionCallbackIF*>(&c), 0);
            if (!c.events.WaitFor("ImageReady", std::size_t(round) * 5))
                failed = true;
        }
    };
    const auto download = [&](Camera& c) {
        for (int round = 1; round <= kRounds; ++round) {
            c.camera->StorageGetImage(101 + round % 2, CCBuffer{c.buffer.data(), c.buffer.size()});
            if (!c.events.WaitFor("StorageImageReady", std::size_t(round) * 5))
                failed = true;
        }
    };
    const auto ask = [&](Camera& c) {
        for (int round = 0; round < kRounds * 4; ++round) {
            if (c.camera->GetNumDriveModeDescs() != 2 || c.camera->GetBackStatus() != 1)
                failed = true;
            UInt32 index = 9;
            if (c.camera->GetDriveMode(&index) != 1 || index != 0)
                failed = true;
            c.camera->HasData(eDriveModeTag, eDescSubTag);
        }
    };

    std::vector<std::thread> threads;
    threads.emplace_back(capture, std::ref(*cameras[0]));
    threads.emplace_back(download, std::ref(*cameras[1]));
    threads.emplace_back(capture, std::ref(*cameras[2]));
    for (auto& c : cameras)
        threads.emplace_back(ask, std::ref(*c));
    for (std::thread& thread : threads)
        thread.join();
    core.Back().WaitForAcquisition();

    EXPECT_FALSE(failed);
    for (std::size_t i : {0u, 2u}) {
        const std::vector<CameraEvent> events = cameras[i]->events.Named("ImageReady");
        ASSERT_EQ(events.size(), std::size_t(kRounds) * 5);
        EXPECT_EQ(events.back().image.buffer.data, cameras[i]->buffer.data());
        EXPECT_EQ(events.back().acquisition, reinterpret_cast<HCAcquisitionCallbackIF*>(cameras[i].get()));
    }
    EXPECT_EQ(cameras[1]->events.Named("StorageImageReady").size(), std::size_t(kRounds) * 5);
    EXPECT_TRUE(cameras[1]->events.Named("ImageReady").empty());
}
