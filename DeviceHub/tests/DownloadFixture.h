// The layer over the camera core's scripted test back, whose card holds
// frames rendered by the simulated Loden back's scene, with the camera's
// storage object, a lender of image buffers and a recorder of everything the
// storage object reports. The layer starts once per program (the camera core
// loads its plug-ins once); every test uses card ids of its own.
#pragma once

#include "CameraHubTestSupport.h"

#include "HCCamera.h"
#include "HCCameraMgrIF.h"
#include "HCCorrectionStatus.h"
#include "HCDebug.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"
#include "HCMemoryMgr.h"
#include "HCRetainCountIF.h"
#include "HCStorageIF.h"
#include "HCTestLender.h"
#include "HCWatchdog.h"
#include "PIRecords.h"
#include "SimLodenCalibration.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace download {

constexpr UInt64 kGUID = 0x00AB00CD00EF0001ULL;
// The card: images 101 to 140 (black references need not be listed).
inline std::string CardLine()
{
    std::string line = "card";
    for (int id = 101; id <= 140; ++id)
        line += " " + std::to_string(id);
    return line + "\n";
}

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr std::uint32_t kBits = 14;

// Status words of the download part and the storage object.
constexpr unsigned int kAllInMemory = 0xFF;
constexpr unsigned int kStartFailed = 0x10002;
constexpr unsigned int kBlackRefFailed = 0x10012;
constexpr unsigned int kImageFailed = 0x10022;
constexpr unsigned int kAborted = 0x10021;
constexpr unsigned int kHandedOver = 0x200;

// The Loden back's scene whose frames the card holds.
inline const SimLodenScene& Scene()
{
    static const SimLodenScene scene(kWidth, kHeight, 0x5EED);
    return scene;
}

// A 14-bit mosaic of the Loden back's scene: dark level, noise and the
// sensor's defects included. `openSeconds` 0 renders a dark frame.
inline std::vector<std::uint16_t> RenderFrame(double openSeconds, double integrationSeconds, std::uint64_t serial)
{
    const SimLodenScene& scene = Scene();
    SimLodenScene::Shot shot;
    shot.openSeconds = openSeconds;
    shot.integrationSeconds = integrationSeconds;
    shot.serial = serial;
    const SimLodenScene::Exposure exposure(scene, shot);
    std::vector<std::uint16_t> frame(std::size_t(kWidth) * kHeight);
    std::vector<float> row(kWidth);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        exposure.SampleRow(y, 0, kWidth, row.data());
        for (std::uint32_t x = 0; x < kWidth; ++x)
            frame[std::size_t(y) * kWidth + x] = static_cast<std::uint16_t>(
                std::clamp(std::lround(row[x]), 0L, static_cast<long>(SimLodenScene::kMaxSample)));
    }
    return frame;
}

// The words that end a job for the application core.
inline bool IsEndWord(unsigned int status)
{
    return status == kHandedOver || status == kStartFailed || status == kBlackRefFailed || status == kAborted
           || status == kImageFailed;
}

using End = std::pair<UInt64, unsigned int>;

// The statuses among `kept`, in their order.
inline std::vector<unsigned int> Only(const std::vector<unsigned int>& statuses,
                                      std::initializer_list<unsigned int> kept)
{
    std::vector<unsigned int> out;
    for (const unsigned int status : statuses)
        if (std::find(kept.begin(), kept.end(), status) != kept.end())
            out.push_back(status);
    return out;
}

// One report of the storage object, with what its context record carried.
struct Report {
    UInt64 context = 0;
    UInt64 imageID = 0;
    UInt32 imageType = 0;
    unsigned int status = 0;
    unsigned int current = 0;
    unsigned int total = 0;
    bool hasBuffer = false;
    UInt16 shaderBlackOffset = 0;
};

// The application core's side: records the reports, takes over every final
// image's buffer at 0x200 (keeping its samples) and gives it back to the
// lender.
class Recorder final : public HCStorageCallbackIF {
public:
    explicit Recorder(TestLender& lender)
        : mLender(lender)
    {
    }
    ~Recorder() override = default;

    void StorageDestroyed() override {}
    void NewImage(unsigned long long id) override { Note([&] { newImages.push_back(id); }); }
    void ImageChanged(unsigned long long) override {}
    void ImageRemoved(unsigned long long id) override { Note([&] { removed.push_back(id); }); }
    void ImageReady(const HCImageContext_v1& context, unsigned int status, unsigned int current,
                    unsigned int total) override
    {
        Report report{context.Context, context.ImageID, context.ImageType, status, current, total,
                      context.RawImage.Data != nullptr, context.ShaderInfo.BlackOffset};
        if (onReport)
            onReport(report);
        std::vector<std::uint16_t> samples;
        if (status == kHandedOver && context.RawImage.Data != nullptr) {
            HCBuffer buffer{context.RawImage.Data->Buffer(), context.RawImage.Data->Size()};
            const auto* words = static_cast<const std::uint16_t*>(buffer.Buffer);
            samples.assign(words, words + buffer.Size / 2);
            mLender.FreeImageBuffer(buffer);
        }
        Note([&] {
            reports.push_back(report);
            if (!samples.empty())
                handedOver[context.Context] = std::move(samples);
        });
    }

    // Waits (the watchdog guards) until the condition holds under the lock.
    template <class Condition> void WaitUntil(Condition condition)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return condition(); });
    }
    bool Has(UInt64 context, unsigned int status) const
    {
        return std::any_of(reports.begin(), reports.end(),
                           [&](const Report& r) { return r.context == context && r.status == status; });
    }
    // Waits until the context reported this status.
    void WaitFor(UInt64 context, unsigned int status)
    {
        WaitUntil([&] { return Has(context, status); });
    }
    // The statuses in order; of one context when it is not 0.
    std::vector<unsigned int> Statuses(UInt64 context = 0)
    {
        std::vector<unsigned int> statuses;
        const std::lock_guard<std::mutex> lock(mLock);
        for (const Report& r : reports)
            if (context == 0 || r.context == context)
                statuses.push_back(r.status);
        return statuses;
    }
    std::vector<Report> Reports()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return reports;
    }
    // The contexts in the order their first report came.
    std::vector<UInt64> Contexts()
    {
        std::vector<UInt64> order;
        for (const Report& r : Reports())
            if (std::find(order.begin(), order.end(), r.context) == order.end())
                order.push_back(r.context);
        return order;
    }
    // The end words in the order they came.
    std::vector<End> Ends()
    {
        std::vector<End> ends;
        for (const Report& report : Reports())
            if (IsEndWord(report.status))
                ends.emplace_back(report.context, report.status);
        return ends;
    }
    void WaitForEnds(std::size_t count)
    {
        WaitUntil([&] {
            return std::count_if(reports.begin(), reports.end(), [](const Report& r) { return IsEndWord(r.status); })
                   >= static_cast<std::ptrdiff_t>(count);
        });
    }
    std::vector<std::uint16_t> HandedOver(UInt64 context)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        const auto found = handedOver.find(context);
        return found == handedOver.end() ? std::vector<std::uint16_t>() : found->second;
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        reports.clear();
        newImages.clear();
        removed.clear();
        handedOver.clear();
    }

    // Runs on the reporting thread before a report is recorded; set before
    // the reports it looks at can come.
    std::function<void(const Report&)> onReport;
    std::vector<Report> reports;
    std::vector<UInt64> newImages;
    std::vector<UInt64> removed;
    std::map<UInt64, std::vector<std::uint16_t>> handedOver;

private:
    template <class Change> void Note(Change change)
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            change();
        }
        mChanged.notify_all();
    }

    TestLender& mLender;
    std::mutex mLock;
    std::condition_variable mChanged;
};

// The manager's reports: the camera it names.
class CameraReports final : public HCCameraMgrCallbackIF {
public:
    void NewCamera(HCCameraIF& camera) override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mCamera = &camera;
        }
        mChanged.notify_all();
    }
    void CameraRemoved(HCCameraIF&) override {}
    HCCameraIF& WaitForCamera()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mCamera != nullptr; });
        return *mCamera;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    HCCameraIF* mCamera = nullptr;
};

// Where the layer finds the scripted back and the test body.
class Folders final : public HCLayerCallbackIF {
public:
    Folders()
    {
        mFolders.AddBack("CCTestBack", "TestBack", CardLine());
        mFolders.AddBody("CCTestBody", "TestBody");
    }
    bool GetPathForCameraBackPlugIns(TKString& path) const override
    {
        path = TKString(mFolders.Backs().c_str(), kTKEncodingUTF8);
        return true;
    }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        path = TKString(mFolders.Bodies().c_str(), kTKEncodingUTF8);
        return true;
    }
    std::string BackBundle() const { return mFolders.Backs() + "/TestBack.bundle"; }

private:
    PlugInFolders mFolders;
};

// The layer with the scripted back's camera connected, for the whole program.
class Layer final : public ::testing::Environment {
public:
    void SetUp() override
    {
        folders = std::make_unique<Folders>();
        HCLayer::Init(*folders, HCLayer::GetDefaultSettings());
        HCMemoryMgr::GetInstance().SetCallback(&lender);
        HCLayer::GetCameraMgr().SetCallback(&cameras);
        PIBackMetaData back{};
        back.guid = kGUID;
        back.backType = tk_fourcc("TBCK");
        back.name.AssignASCII("Test Back");
        // The sensor: type, width, height and depth lead the back's numbers.
        const UInt32 sensor[4] = {1, kWidth, kHeight, kBits};
        std::memcpy(back.numbers, sensor, sizeof sensor);
        Back().SetAnswer(eBackMetaDataTag, 0, 0, &back, sizeof back);
        // The back's white reference: the flat field of the scene's sensor.
        const std::vector<std::uint16_t> white = SimLodenCalibration::WhiteRef(Scene(), kWidth, kHeight);
        Back().SetCardPixels(0, white.data(), white.size() * sizeof(std::uint16_t));
        PIImageInfo whiteInfo{};
        whiteInfo.dimX = kWidth;
        whiteInfo.dimY = kHeight;
        whiteInfo.bitsPerPixel = kBits;
        Back().SetAnswer(eWhiteRefInfoTag, 0, 0, &whiteInfo, sizeof whiteInfo);
        Back().ReportBack(kGUID, true);
        camera = &HCCamera::GetCamera(cameras.WaitForCamera());
        ASSERT_TRUE(camera->Connect());
        ASSERT_EQ(camera->SelectBody(tk_fourcc("TBDY")), 0);
        // The card is listed: the camera knows its ids from here on.
        HCStorageIF* const storage = camera->GetStorageIF();
        ASSERT_NE(storage, nullptr);
        storage->Open();
    }
    void TearDown() override
    {
        Back().WaitForAcquisition();
        HCLayer::GetCameraMgr().SetCallback(nullptr);
        HCLayer::Exit();
        folders.reset();
    }
    TestPlugInControl& Back() const { return ControlOf(folders->BackBundle()); }

    std::unique_ptr<Folders> folders;
    TestLender lender;
    CameraReports cameras;
    HCCamera* camera = nullptr;
};

inline Layer* gLayer = static_cast<Layer*>(::testing::AddGlobalTestEnvironment(new Layer));

// What a test puts on the card for one id.
struct CardEntry {
    UInt64 id = 0;
    std::vector<std::uint16_t> pixels;
    TKType format = tk_fourcc("RAW ");
    double integrationTime = 0.5;
    UInt16 blackOffset = 0;
    TKType compression = 0;
};

// A hint entry: 'BRIM' with a black reference id or 'BROF' with an offset.
struct Hint {
    TKType kind;
    UInt64 value;
};

// Each test: the storage object with a recorder attached, the back's script
// back to its default, and at the end every buffer given back.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(gLayer->camera, nullptr);
        storage = gLayer->camera->GetStorageIF();
        ASSERT_NE(storage, nullptr);
        storage->SetCallback(&recorder);
        recorder.Clear();
        // No job may list the shading worker until the correction part has
        // one.
        Console("Shading off");
        baseline = Counted().GetRetainCount();
        cameraBaseline = Camera().GetRetainCount();
    }
    void TearDown() override
    {
        Back().WaitForAcquisition();
        // Every job ends, the storage object is held only as before, and
        // every lent byte not handed over came back.
        Eventually([&] { return Counted().GetRetainCount() == baseline; });
        // The correction part holds the camera for each job until the job
        // is gone: the next test (or the layer's end) starts after that.
        Eventually([&] { return Camera().GetRetainCount() == cameraBaseline; });
        WaitForLenderBalance();
        storage->SetCallback(nullptr);
        storage->Continue();
    }

    // Runs one of the storage object's console commands.
    void Console(const char* line) const
    {
        TKList<TKString> tokens;
        HCDebug::String2List(line, tokens);
        ASSERT_EQ(dynamic_cast<HCDebug&>(*storage).DoHandleTSM(tokens), 1) << line;
    }
    HCRetainCountIF& Counted() const { return dynamic_cast<HCRetainCountIF&>(*storage); }
    TestPlugInControl& Back() const { return gLayer->Back(); }
    HCCamera& Camera() const { return *gLayer->camera; }

    // Puts the entry's pixels, information and metadata on the card, as an
    // image or (blackRef) as a black reference.
    void PutOnCard(const CardEntry& entry, bool blackRef = false) const
    {
        Back().SetCardPixels(entry.id, entry.pixels.data(), entry.pixels.size() * sizeof(std::uint16_t));
        PIImageInfo info{};
        info.dimX = kWidth;
        info.dimY = kHeight;
        info.bitsPerPixel = kBits;
        info.acquisitionMode = tk_fourcc("1Sht");
        info.imageFormat = entry.format;
        info.compression = entry.compression;
        Back().SetAnswer(blackRef ? eBlackRefInfoTag : eImageInfoTag, 0, entry.id, &info, sizeof info);
        PIMetaData meta{};
        meta.imageSource = tk_fourcc("TBCK");
        meta.numShots = 1;
        meta.integrationTime = entry.integrationTime;
        meta.blackOffset = entry.blackOffset;
        meta.imageID = entry.id;
        // Neither binned nor skipped.
        std::fill(std::begin(meta.modeWords), std::end(meta.modeWords), UInt16(1));
        Back().SetAnswer(blackRef ? eBlackRefMetaDataTag : eImageMetaDataTag, 0, entry.id, &meta, sizeof meta);
        PIBodyMetaData body{};
        body.name.AssignASCII("Test Body");
        Back().SetAnswer(eBodyMetaDataTag, 0, entry.id, &body, sizeof body);
    }
    // An image of the scene and its hint on the card.
    void PutImage(UInt64 id, const std::vector<Hint>& hints, TKType format = tk_fourcc("RAW "),
                  TKType compression = 0) const
    {
        const double integrationTime = 0.5;
        CardEntry entry;
        entry.compression = compression;
        entry.id = id;
        entry.pixels = RenderFrame(0.004, integrationTime, id);
        entry.format = format;
        entry.integrationTime = integrationTime;
        entry.blackOffset = 128;
        PutOnCard(entry);
        std::vector<PIBlackRefHintEntry> entries;
        for (const Hint& hint : hints) {
            PIBlackRefHintEntry e{};
            e.kind = hint.kind;
            std::memcpy(e.data, &hint.value, sizeof hint.value);
            entries.push_back(e);
        }
        Back().SetAnswer(eStorageTag, eBlackRefHintSubTag, id, entries.data(),
                         entries.size() * sizeof(PIBlackRefHintEntry));
    }
    // A dark frame of the scene's sensor on the card as a black reference.
    void PutBlackRef(UInt64 id, double integrationTime = 0.5) const
    {
        CardEntry entry;
        entry.id = id;
        entry.pixels = RenderFrame(0, integrationTime, id);
        entry.integrationTime = integrationTime;
        PutOnCard(entry, true);
    }
    // The next transfer the back starts waits at its first report until
    // Release; the back's calls are forgotten.
    void HoldNextTransfer() const
    {
        Back().SetAcquisitionScript({1, 2, 3, 4, 5}, true);
        Back().ClearCalls();
    }
    // Lets the held transfer go on; every later one reports freely.
    void Release() const
    {
        Back().SetAcquisitionScript({1, 2, 3, 4, 5}, false);
        for (int i = 0; i < 5; ++i)
            Back().ReleaseStatus();
    }
    // How often a black reference of this id came complete into memory.
    int BlackRefDownloads(UInt64 id)
    {
        int count = 0;
        for (const Report& report : recorder.Reports())
            if (report.imageID == id && (report.status == 0x05 || report.status == 0x15))
                ++count;
        return count;
    }
    // Waits for a count that threads without a handshake of their own change
    // (the memory manager gives buffers back on its thread); the watchdog
    // guards it.
    template <class Condition> static void Eventually(Condition condition)
    {
        while (!condition())
            std::this_thread::yield();
    }
    void WaitForLenderBalance()
    {
        Eventually([] { return gLayer->lender.LentBytes() == 0; });
    }

    HCStorageIF* storage = nullptr;
    Recorder recorder{gLayer->lender};
    std::uint32_t baseline = 0;
    std::uint32_t cameraBaseline = 0;
};

} // namespace download
