// A 48-Mpixel 14-bit 'SQRT' frame through a camera's correction queue on 8
// job threads ('Comp', 'Blem', 'Blem', 'Stch'), beside a straightforward
// one-thread run of the same operations: the square law evaluated per
// sample, then the processing library's defect correction and destitch
// called directly. DeviceHub's own share (queue, 'Comp', hand-overs) is
// measured alone too, beside its one-thread counterpart.
//
// On a loaded machine a single job now and then waits long for its threads:
// the medians of five repetitions are the figures to compare.
//
// The camera here has no camera core, so its defect list is the empty one
// of a camera whose data never became valid; the one-thread run uses the
// same empty list.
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

// Data of the coded frame in a fresh memory, locked as a capture hands it over.
HCCorrectionData* CodedData()
{
    HCMemoryIF* const memory =
        HCMemoryMgr::GetInstance().Get(kSamples, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    std::memcpy(memory->GetBuffer(), CodedFrame().data(), kSamples);
    memory->SetValid();
    memory->Unlock();
    auto* const image = new HCImage(*memory, HCImage::kTypeImage);
    memory->Release();
    HCRawImage_v1 raw = image->GetRawImage();
    raw.MetaData.NumShots = 1;
    for (int i = 0; i < 4; ++i)
        raw.MetaData.Spare16[i] = 1;
    raw.Info.ImageDim = {{kWidth, kHeight}, kDepth};
    raw.Info.Compression = HCCompression::kCompression8BitSqrt;
    image->SetRawImage(raw);
    auto* const data = new HCCorrectionData;
    data->SetImage(image);
    data->SetContext(1);
    image->Release();
    return data;
}

void ThroughQueue(benchmark::State& state, std::initializer_list<unsigned> steps)
{
    if (::mkdtemp(sFolder) != nullptr)
        HCMemoryMgr::GetInstance().SetTempFolder(sFolder);
    HCLayer::GetSettings().mNumCorrectionThreads = kThreads;
    auto* const camera = new BenchCamera;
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
        if (withLibrarySteps) {
            for (int pass = 0; pass < 2; ++pass)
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
    ThroughQueue(state, {tk_fourcc("Comp"), tk_fourcc("Blem"), tk_fourcc("Blem"), tk_fourcc("Stch")});
}
BENCHMARK(PipelineThroughQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void PipelineOneThread(benchmark::State& state) { OneThread(state, true); }
BENCHMARK(PipelineOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void OwnShareThroughQueue(benchmark::State& state) { ThroughQueue(state, {tk_fourcc("Comp")}); }
BENCHMARK(OwnShareThroughQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void OwnShareOneThread(benchmark::State& state) { OneThread(state, false); }
BENCHMARK(OwnShareOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
