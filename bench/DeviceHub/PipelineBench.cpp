// A 48-Mpixel 14-bit 'SQRT' frame through a camera's correction queue on 8
// job threads ('Comp', 'Blem', 'Shad', 'Blem', 'Stch'), beside a
// straightforward one-thread run of the same operations: the square law
// evaluated per sample, the processing library's defect correction, a
// per-pixel shading loop (colour worked out per pixel, black subtracted,
// 64-bit division by the white reference) and the library's destitch.
// DeviceHub's own share (queue, 'Comp', 'Shad', hand-overs) is measured
// alone too, beside its one-thread counterpart.
//
// On a loaded machine a single job now and then waits long for its threads:
// the medians of five repetitions are the figures to compare. The runs
// through the queue report the processor time of all threads: beside the
// elapsed time it shows how many processors the job really had.
//
// The camera here has no camera core: it answers the shading worker's
// questions (geometry, white reference, linearisation factors of 1) itself,
// and its defect list is the empty one of a back without defect data; the
// one-thread run uses the same empty list.
#include "CCAP_Blemishes.h"
#include "CCAP_Destitch.h"
#include "HCCompression.h"
#include "HCCorrection.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCImage.h"
#include "HCLayer.h"
#include "HCLink.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCStitch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 8000;
constexpr std::uint32_t kHeight = 6000;
constexpr std::size_t kSamples = std::size_t(kWidth) * kHeight;
constexpr unsigned kDepth = 14;
constexpr unsigned kThreads = 8;

// The white reference: 20 % vignetting over a level per colour.
const std::vector<std::uint16_t>& WhiteRef()
{
    static const std::vector<std::uint16_t> white = [] {
        std::vector<std::uint16_t> plane(kSamples);
        const double levels[4] = {12000.0, 14000.0, 13000.0, 9000.0};
        const double cx = (kWidth - 1) / 2.0, cy = (kHeight - 1) / 2.0;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const double r2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (cx * cx + cy * cy);
                plane[std::size_t(y) * kWidth + x] =
                    static_cast<std::uint16_t>(levels[2 * (y % 2) + x % 2] * (1.0 - 0.2 * r2));
            }
        return plane;
    }();
    return white;
}

// The black reference of the frame's integration time.
const std::vector<std::uint16_t>& BlackRef()
{
    static const std::vector<std::uint16_t> black = [] {
        std::vector<std::uint16_t> plane(kSamples);
        std::mt19937 random(4849);
        for (std::uint16_t& v : plane)
            v = static_cast<std::uint16_t>(200 + random() % 64);
        return plane;
    }();
    return black;
}

constexpr double kIntegrationTime = 1.0;

const std::vector<std::uint8_t>& CodedFrame()
{
    static const std::vector<std::uint8_t> coded = [] {
        std::vector<std::uint8_t> bytes(kSamples);
        std::mt19937 random(4848);
        // A smooth scene with noise, so the destitch sees real columns.
        for (std::size_t i = 0; i < kSamples; ++i)
            bytes[i] = static_cast<std::uint8_t>(120 + (i % kWidth) / 200 + random() % 8);
        return bytes;
    }();
    return coded;
}

// The run's own swap folder.
char sFolder[] = "/tmp/hcpipeline-XXXXXX";

// A camera object without a camera core: only its correction part is used.
class BenchCamera final : public HCCorrection {
public:
    BenchCamera()
        : HCDebug("BenchCamera", "")
    {
    }

    bool IsConnected() const override { return true; }
    void GetBackMetaData(HCBackMetaData_v1& meta) const override
    {
        meta.Sensor.DimX = kWidth;
        meta.Sensor.DimY = kHeight;
        meta.Sensor.BitsPerPixel = kDepth;
    }
    void GetWhiteRefInfo(HCImageInfo_v1& info) const override { info.ImageDim = {{kWidth, kHeight}, kDepth}; }
    void GetWhiteRef(const HCRawImage_v1& image) override
    {
        if (image.Data != nullptr && image.Data->Buffer() != nullptr)
            std::memcpy(image.Data->Buffer(), WhiteRef().data(), std::min<std::uint64_t>(image.Data->Size(), kSamples * 2));
    }
    void GetLinearizationData(UInt32 count, double* values) const override { std::fill(values, values + count, 1.0); }
    size_t GetBlemishDataSize() const override { return 0; }

    HCLiveIF* GetLiveIF() override { return nullptr; }
    HCCaptureIF* GetCaptureIF() override { return nullptr; }
    HCStorageIF* GetStorageIF() override { return nullptr; }
    HCScannerCalibrationIF* GetScannerCalibrationIF() override { return nullptr; }
    void StorageRemovedHandling() override {}

private:
    ~BenchCamera() noexcept override = default;
    void DoCapture() override {}
};

class EndCallback final : public HCLink, public HCCorrectionCallbackIF {
public:
    EndCallback()
        : HCDebug("EndCallback", "")
    {
    }
    void LinkChanged(HCLinkIF&) override {}
    bool CorrectionReady(std::uint64_t, HCImage&, const HCCorrectionData&, unsigned status, unsigned progress,
                         unsigned total) override
    {
        if (status == eHCCorrectionFinal && progress == eHCCorrectionFinal && total == eHCCorrectionFinal) {
            std::lock_guard<std::mutex> lock(mLock);
            ++mEnded;
            mChanged.notify_all();
        }
        return false;
    }
    void WaitEnded(unsigned count)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mEnded >= count; });
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    unsigned mEnded = 0;
};

// An image of the frame's geometry and integration time over a fresh copy
// of the bytes.
HCImage* FrameImage(const void* bytes, std::uint64_t size, int type)
{
    HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(
        size, HCMemoryMgr::eInternalMemory, HCCorrection::ImageType2Severity(type), 0, nullptr);
    std::memcpy(memory->GetBuffer(), bytes, size);
    memory->SetValid();
    memory->Unlock();
    auto* const image = new HCImage(*memory, type);
    memory->Release();
    HCRawImage_v1 raw = image->GetRawImage();
    raw.MetaData.NumShots = 1;
    raw.MetaData.IntegrationTime = kIntegrationTime;
    // Unbinned: the defect correction's reduction factors are 1.
    for (int i = 0; i < 4; ++i)
        raw.MetaData.Spare16[i] = 1;
    raw.Info.ImageDim = {{kWidth, kHeight}, kDepth};
    image->SetRawImage(raw);
    return image;
}

// One black reference, shared by every frame as by the captures of a series.
HCImage& BlackImage()
{
    static HCImage* const black = FrameImage(BlackRef().data(), kSamples * 2, HCImage::kTypeBlackRef);
    return *black;
}

// Data of the coded frame in a fresh memory, locked as a capture hands it over.
HCCorrectionData* CodedData()
{
    HCImage* const image = FrameImage(CodedFrame().data(), kSamples, HCImage::kTypeImage);
    HCRawImage_v1 raw = image->GetRawImage();
    raw.Info.Compression = HCCompression::kCompression8BitSqrt;
    image->SetRawImage(raw);
    auto* const data = new HCCorrectionData;
    data->SetImage(image);
    data->SetContext(1);
    image->Release();
    data->AddBlackRefImage(BlackImage());
    return data;
}

void ThroughQueue(benchmark::State& state, std::initializer_list<unsigned> steps)
{
    if (::mkdtemp(sFolder) != nullptr)
        HCMemoryMgr::GetInstance().SetTempFolder(sFolder);
    HCLayer::GetSettings().mNumCorrectionThreads = kThreads;
    auto* const camera = new BenchCamera;
    // The shading worker reads the back when the camera's data become valid.
    camera->EnableStatus(eHCStatusConnected | eHCStatusCameraDataValid);
    camera->EnableStatus(eHCStatusAcquisitionEnabled);
    auto* const callback = new EndCallback;
    TKList<unsigned> list;
    for (unsigned step : steps)
        list.Append(step);
    // One job before the timing: the first job pays for the pool's first
    // allocations of frame-sized memory.
    unsigned ended = 0;
    {
        HCCorrectionData* const data = CodedData();
        data->Lock();
        camera->StartCorrection(*new HCCorrectionJob(data, list, *callback, HCCorrectionJob::kPriorityImage));
        callback->WaitEnded(++ended);
        data->Unlock();
        data->Release();
    }
    for (auto _ : state) {
        state.PauseTiming();
        HCCorrectionData* const data = CodedData();
        data->Lock();
        state.ResumeTiming();
        camera->StartCorrection(*new HCCorrectionJob(data, list, *callback, HCCorrectionJob::kPriorityImage));
        callback->WaitEnded(++ended);
        state.PauseTiming();
        data->Unlock();
        data->Release();
        state.ResumeTiming();
    }
    camera->Release();
    callback->Release();
    HCMemoryMgr::GetInstance().Synchronize();
    ::rmdir(sFolder);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}

// The square law per sample, one thread: the straightforward expansion.
void ExpandByFormula(const std::uint8_t* coded, std::uint16_t* out)
{
    const double maximum = double((1u << kDepth) - 1);
    for (std::size_t i = 0; i < kSamples; ++i) {
        const unsigned c = coded[i];
        const double x = double(c) / 254.0;
        out[i] = c == 255 ? static_cast<std::uint16_t>(maximum) : static_cast<std::uint16_t>(x * x * maximum + 0.5);
    }
}

// Shading per pixel, one thread: colour worked out per pixel, the sample
// through the linearisation table (the identity: factors of 1), the black
// reference subtracted, 64-bit division by the white reference.
void ShadeStraightforward(std::uint16_t* samples)
{
    const std::vector<std::uint16_t>& white = WhiteRef();
    const std::vector<std::uint16_t>& black = BlackRef();
    static const std::vector<std::uint16_t> lut = [] {
        std::vector<std::uint16_t> table(1u << kDepth);
        for (std::size_t v = 0; v < table.size(); ++v)
            table[v] = static_cast<std::uint16_t>(v);
        return table;
    }();
    const std::int64_t aims[4] = {12000, 14000, 13000, 9000};
    const std::int64_t maximum = (1 << kDepth) - 1;
    for (std::size_t i = 0; i < kSamples; ++i) {
        const std::size_t x = i % kWidth, y = i / kWidth;
        const std::uint16_t linear = lut[std::min<std::size_t>(samples[i], std::size_t(maximum))];
        const std::int64_t signal = std::int64_t{linear} - black[i];
        const std::int64_t shaded = white[i] == 0 ? 0 : signal * aims[2 * (y % 2) + x % 2] / white[i];
        samples[i] = static_cast<std::uint16_t>(std::clamp<std::int64_t>(shaded, 0, maximum));
    }
}

void OneThread(benchmark::State& state, bool withLibrarySteps)
{
    std::vector<std::uint8_t> coded(kSamples);
    std::vector<std::uint16_t> samples(kSamples);
    CCAP_Blemishes blemishes(nullptr);
    CCAP_Destitch destitch(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(coded.data(), CodedFrame().data(), kSamples);
        state.ResumeTiming();
        ExpandByFormula(coded.data(), samples.data());
        if (withLibrarySteps)
            benchmark::DoNotOptimize(blemishes.BlemishCorrect(int(kWidth), int(kHeight), samples.data()));
        ShadeStraightforward(samples.data());
        if (withLibrarySteps) {
            benchmark::DoNotOptimize(blemishes.BlemishCorrect(int(kWidth), int(kHeight), samples.data()));
            destitch.StepTolerance = HCStitch::RawGain2StepTolerance(1);
            benchmark::DoNotOptimize(destitch.Destitch(int(kWidth), int(kHeight), samples.data()));
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}

void PipelineThroughQueue(benchmark::State& state)
{
    ThroughQueue(state,
                 {tk_fourcc("Comp"), tk_fourcc("Blem"), tk_fourcc("Shad"), tk_fourcc("Blem"), tk_fourcc("Stch")});
}
BENCHMARK(PipelineThroughQueue)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void PipelineOneThread(benchmark::State& state) { OneThread(state, true); }
BENCHMARK(PipelineOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void OwnShareThroughQueue(benchmark::State& state) { ThroughQueue(state, {tk_fourcc("Comp"), tk_fourcc("Shad")}); }
BENCHMARK(OwnShareThroughQueue)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void OwnShareOneThread(benchmark::State& state) { OneThread(state, false); }
BENCHMARK(OwnShareOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
