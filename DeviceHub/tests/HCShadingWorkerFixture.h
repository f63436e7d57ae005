// A fixture for the shading worker: the harness queue with three job
// threads, the worker over a camera-core camera double that serves the
// back's geometry, its white reference (or a user shading) and its
// linearisation factors, images and correction data made from planes, and
// the image the shading kernels make of a job's image as one tile.
#pragma once

#include "CameraDoubles.h"
#include "HCLogCapture.h"
#include "HCShading.h"
#include "HCShadingDispatch.h"
#include "HCTestCorrection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using Plane = std::vector<std::uint16_t>;

// The back's bits per pixel.
constexpr unsigned kDepth = 14;

// The worker over the fixture's camera and queue, its cache-size hints
// recorded.
class TestShading final : public HCShading {
public:
    TestShading(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction,
                std::vector<std::array<std::uint64_t, 3>>& hints)
        : HCDebug("HCShading", "")
        , HCShading(camera, queue, correction, [&hints](std::uint64_t a, std::uint64_t b, std::uint64_t c) {
            hints.push_back({a, b, c});
        })
    {
    }
};

class ShadingWorkerFixture : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        HCMemoryMgr::DestroyInstance();
        std::string pattern = ::testing::TempDir() + "hcshading-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        HCMemoryMgr::GetInstance().SetTempFolder(mFolder);

        ON_CALL(mCore, GetConnected()).WillByDefault([this] { return mConnected.load(); });
        ON_CALL(mCore, GetBackMetaData(::testing::_)).WillByDefault([this](CCBackMetaData* meta) {
            std::lock_guard<std::mutex> hold(mLock);
            HCBackMetaData_v1 back = HCDefaultRecord(static_cast<const HCBackMetaData_v1*>(nullptr));
            back.Sensor.DimX = mBackWidth;
            back.Sensor.DimY = mBackHeight;
            back.Sensor.BitsPerPixel = kDepth;
            *meta = HCConvert(back);
        });
        ON_CALL(mCore, GetWhiteRefInfo(::testing::_)).WillByDefault([this](CCImageInfo* info) {
            std::lock_guard<std::mutex> hold(mLock);
            info->dimX = mWhiteWidth;
            info->dimY = mWhiteHeight;
            info->bitsPerPixel = kDepth;
        });
        ON_CALL(mCore, GetWhiteRef(::testing::_)).WillByDefault([this](CCRawImage& image) {
            if (mWhiteRefFails)
                throw std::runtime_error("no white reference");
            Fill(image, mWhite);
        });
        ON_CALL(mCore, LoadWhiteRef(::testing::_, ::testing::_)).WillByDefault([this](CCRawImage& image, const TKPath& path) {
            std::lock_guard<std::mutex> hold(mLock);
            mLoadedFrom = path.GetFilePath().GetCString();
            Fill(image, mUserWhite);
        });
        ON_CALL(mCore, GetLinearizationData(::testing::_, ::testing::_)).WillByDefault([this](UInt32 count, double* values) {
            std::lock_guard<std::mutex> hold(mLock);
            for (UInt32 i = 0; i < count; ++i)
                values[i] = mFactor;
        });
        mCamera = new TestCamera(mCore);
        mQueue = std::make_unique<TestCorrectionQueue>(3);
        mWorker = std::make_unique<TestShading>(*mCamera, *mQueue, *mQueue, mHints);
        mQueue->Append(*mWorker);
        mCallback = new TestCorrectionCallback;
        mCamera->EnableStatus(eHCStatusConnected);
    }
    void TearDown() override
    {
        if (mQueue)
            mQueue->StopThreads();
        mWorker.reset();
        mQueue.reset();
        for (HCCorrectionData* data : mDatas)
            data->Release();
        for (HCImage* image : mImages)
            image->Release();
        mCallback->Release();
        mCamera->Release();
        HCMemoryMgr::DestroyInstance();
        if (DIR* const dir = ::opendir(mFolder.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.')
                    ::unlink((mFolder + "/" + entry->d_name).c_str());
            ::closedir(dir);
        }
        ::rmdir(mFolder.c_str());
        LogCapture::TearDown();
    }

    void Fill(CCRawImage& image, const Plane& plane)
    {
        std::memcpy(image.buffer.data, plane.data(), std::min<std::uint64_t>(image.buffer.size, plane.size() * 2));
    }

    // The back's geometry and white reference; the camera's data become
    // valid again and correction is used again, as after a new back.
    void Serve(std::uint32_t w, std::uint32_t h, const Plane& white)
    {
        {
            std::lock_guard<std::mutex> hold(mLock);
            mBackWidth = w;
            mBackHeight = h;
            mWhite = white;
            mWhiteWidth = w;
            mWhiteHeight = h;
        }
        Refresh();
    }
    void Refresh()
    {
        mCamera->DisableStatus(eHCStatusCameraDataValid | eHCStatusAcquisitionEnabled);
        mCamera->EnableStatus(eHCStatusCameraDataValid);
        mCamera->EnableStatus(eHCStatusAcquisitionEnabled);
    }

    HCImage* Image(const Plane& pixels, double time, int type, std::uint32_t w, std::uint32_t h, double gain = 1.0)
    {
        HCMemoryIF* const memory =
            HCMemoryMgr::GetInstance().Get(std::max<std::uint64_t>(pixels.size() * 2, 2), HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        std::memcpy(memory->GetBuffer(), pixels.data(), pixels.size() * 2);
        memory->SetValid();
        memory->Unlock();
        auto* const image = new HCImage(*memory, type);
        memory->Release();
        HCRawImage_v1 raw = image->GetRawImage();
        raw.Info.ImageDim = {{w, h}, kDepth};
        raw.MetaData.IntegrationTime = time;
        raw.MetaData.DigitalGain = gain;
        raw.MetaData.NumShots = 1;
        image->SetRawImage(raw);
        mImages.push_back(image);
        return image;
    }
    // Correction data of the image with the black data.
    HCCorrectionData* Data(HCImage* image, const std::vector<HCImage*>& blacks, const std::vector<std::uint16_t>& offsets = {})
    {
        auto* const data = new HCCorrectionData;
        data->SetImage(image);
        data->SetContext(mDatas.size() + 1);
        for (HCImage* black : blacks)
            data->AddBlackRefImage(*black);
        for (std::uint16_t offset : offsets)
            data->AddBlackOffsetValue(offset);
        mDatas.push_back(data);
        return data;
    }
    void Run(HCCorrectionData* data)
    {
        TKList<unsigned> types;
        types.Append(eHCWorkerShading);
        *mQueue += *new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
        mQueue->WaitForDone(++mJobs);
    }
    void Command(const std::string& words) { HCDebug::HandleTSM(("HCShading " + words).c_str()); }

    static Plane Pixels(HCImage& image)
    {
        HCMemoryIF& memory = image.GetMemory();
        const HCImageDim& dim = image.GetRawImage().Info.ImageDim;
        Plane plane(std::size_t(dim.Dim.width) * dim.Dim.height);
        std::memcpy(plane.data(), memory.GetBuffer(), std::min<std::uint64_t>(memory.GetSize(), plane.size() * 2));
        return plane;
    }
    static Plane Pixels(HCCorrectionData* data) { return Pixels(*data->GetImage()); }
    static const HCImageMetaData_v1& Meta(HCCorrectionData* data) { return data->GetImage()->GetRawImage().MetaData; }

    // What the kernels make of the data's image as one tile, with the white
    // reference and aims the camera gives and identity tables.
    // A table of another time than the image's is built for `tableTime`.
    Plane Expected(HCCorrectionData* data, const Plane& source, bool table,
                   HCShadingHistogram::Algorithm algorithm = HCShadingHistogram::eHistogram_Default,
                   double tableTime = -1.0)
    {
        HCShadingSelection selection;
        selection.Select(*data);
        const HCRawImage_v1& raw = data->GetImage()->GetRawImage();
        const Plane white = mWhite;
        std::vector<std::uint16_t> identity(1u << kDepth);
        for (std::size_t v = 0; v < identity.size(); ++v)
            identity[v] = static_cast<std::uint16_t>(v);
        HCShadingDispatch::Inputs inputs;
        inputs.width = W();
        inputs.height = H();
        inputs.depth = kDepth;
        inputs.time = raw.MetaData.IntegrationTime;
        inputs.gain = raw.MetaData.DigitalGain == 0.0 ? 1.0 : raw.MetaData.DigitalGain;
        inputs.tableEnabled = table;
        inputs.white = white.data();
        const HCShadingSelection::Collected black = selection.Collect();
        for (unsigned i = 0; i < black.imageCount; ++i)
            inputs.references[i] = static_cast<const std::uint16_t*>(black.images[i]->GetMemory().GetBuffer());
        inputs.aims = HCShadingHistogram::WhiteAims(white.data(), W(), H(), kDepth, algorithm);
        inputs.luts = {identity.data(), identity.data(), identity.data(), identity.data()};
        Plane out = source;
        const HCShadingTile tile = HCShadingDispatch::Tile(0, 1, W(), H());
        std::vector<HCShadingEntry> entries(out.size());
        if (selection.IsTableNeeded(table)) {
            HCShadingDispatch::Inputs built = inputs;
            if (tableTime >= 0.0)
                built.time = tableTime;
            EXPECT_EQ(HCShadingDispatch::PrepareTable(selection, built, entries.data(), tile, nullptr), 0);
        }
        EXPECT_EQ(HCShadingDispatch::Shade(selection, inputs, out.data(), entries.data(), tile, nullptr), 0);
        return out;
    }

    std::uint32_t W() const { return mBackWidth; }
    std::uint32_t H() const { return mBackHeight; }

    std::string mFolder;
    std::mutex mLock;
    std::uint32_t mBackWidth = 2, mBackHeight = 2;
    Plane mWhite, mUserWhite;
    std::uint32_t mWhiteWidth = 0, mWhiteHeight = 0;
    double mFactor = 1.0;
    std::string mLoadedFrom;
    std::atomic<bool> mConnected{true};
    std::atomic<bool> mWhiteRefFails{false};
    ::testing::NiceMock<MockCCCamera> mCore;
    TestCamera* mCamera = nullptr;
    std::unique_ptr<TestCorrectionQueue> mQueue;
    std::vector<std::array<std::uint64_t, 3>> mHints;
    std::unique_ptr<TestShading> mWorker;
    TestCorrectionCallback* mCallback = nullptr;
    std::vector<HCCorrectionData*> mDatas;
    std::vector<HCImage*> mImages;
    std::size_t mJobs = 0;
};
