#include "HCCorrection.h"

#include "HCBlemish.h"
#include "HCCompression.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCDeBayer.h"
#include "HCHotSpotCorrect.h"
#include "HCHotSpotMark.h"
#include "HCImage.h"
#include "HCLayer.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCMesh.h"
#include "HCROI.h"
#include "HCShading.h"
#include "HCSmear.h"
#include "HCStitch.h"
#include "HCZoom.h"

// The workers of the part, in the order they join the queue.
struct HCCorrection::Workers {
    Workers(HCCorrection& part)
        : compression(part, part)
        , blemish(part, part, part)
        , roi(part, part)
        , shading(part, part)
        , smear(part, part, part)
        , stitch(part, part)
        , mesh(part, part)
        , hotSpotMark(part, part)
        , hotSpotCorrect(part, part)
        , deBayer(part, part)
        , zoom(part, part)
    {
    }
    HCCompression compression;
    HCBlemish blemish;
    HCROI roi;
    HCShading shading;
    HCSmear smear;
    HCStitch stitch;
    HCMesh mesh;
    HCHotSpotMark hotSpotMark;
    HCHotSpotCorrect hotSpotCorrect;
    HCDeBayer deBayer;
    HCZoom zoom;
};

HCCorrection::HCCorrection()
    : HCDebug("HCCorrection", "")
    , HCJobQueue(static_cast<unsigned int>(HCLayer::GetSettings().mNumCorrectionThreads))
{
    mWorkers = std::make_unique<Workers>(*this);
    for (HCWorkerIF* worker : std::initializer_list<HCWorkerIF*>{
             &mWorkers->compression, &mWorkers->blemish, &mWorkers->roi, &mWorkers->shading, &mWorkers->smear, &mWorkers->stitch,
             &mWorkers->mesh, &mWorkers->hotSpotMark, &mWorkers->hotSpotCorrect, &mWorkers->deBayer,
             &mWorkers->zoom})
        HCJobQueue::Append(*worker);
}

HCCorrection::~HCCorrection() noexcept
{
    try {
        AbortCorrection(true);
        StopThreads();
    } catch (...) {
    }
}

bool HCCorrection::CorrectionReady(unsigned int workerType, const HCJobIF& job, unsigned int workerState,
                                   unsigned int progress, unsigned int total)
{
    auto& theJob = HCCorrectionJob::GetCorrectionJob(const_cast<HCJobIF&>(job));
    return theJob.CorrectionReady(HCCorrectionProgressStatus(workerType, workerState, theJob.GetCorrectionData()),
                                  progress, total);
}

void HCCorrection::StartCorrection(HCCorrectionJob& job)
{
    Retain();
    HCJobQueue::Append(job, HCJobIF::kJobReady);
}

bool HCCorrection::AbortCorrection(bool /*wait*/)
{
    return true;
}

bool HCCorrection::AbortCorrection(const HCImageContext_v1& /*context*/)
{
    return false;
}

void HCCorrection::StopCorrection() {}
void HCCorrection::RestartCorrection() {}
void HCCorrection::TouchShadingTable() {}

HCCompression& HCCorrection::GetCompression() { return mWorkers->compression; }
HCBlemish& HCCorrection::GetBlemish() { return mWorkers->blemish; }
HCROI& HCCorrection::GetROI() { return mWorkers->roi; }
HCShading& HCCorrection::GetShading() { return mWorkers->shading; }
HCSmear& HCCorrection::GetSmear() { return mWorkers->smear; }
HCStitch& HCCorrection::GetStitch() { return mWorkers->stitch; }
HCMesh& HCCorrection::GetMesh() { return mWorkers->mesh; }
HCDeBayer& HCCorrection::GetDeBayer() { return mWorkers->deBayer; }
HCZoom& HCCorrection::GetZoom() { return mWorkers->zoom; }

int HCCorrection::SetCameraEnabled(int enabled) { return enabled; }
int HCCorrection::SetCorrectionUsed(int used) { return used; }
void HCCorrection::SetCacheSizeHint(std::uint64_t, std::uint64_t, std::uint64_t) {}
void HCCorrection::AddCacheSizeHint(std::uint64_t, std::uint64_t, std::uint64_t) {}

int HCCorrection::ImageType2Severity(int type)
{
    return type == HCImage::kTypeWhiteRef ? 5 : (type == HCImage::kTypeBlackRef || type == HCImage::kTypeBlackRef0) ? 1 : 0;
}

void HCCorrection::Print(const TKList<TKString>& params, int level)
{
    HCJobQueue::Print(params, level);
}

void HCCorrection::JobDone(HCJobIF& job)
{
    auto& theJob = HCCorrectionJob::GetCorrectionJob(job);
    HCImage* const image = theJob.GetCorrectionData()->GetImage();
    if (image != nullptr) {
        const unsigned end = HCCorrectionEndStatus(image->GetType(), theJob.GetState());
        theJob.CorrectionReady(end, eHCCorrectionFinal, eHCCorrectionFinal);
        if (end == eHCCorrectionImageDone)
            theJob.CorrectionReady(eHCCorrectionFinal, eHCCorrectionFinal, eHCCorrectionFinal);
    }
    HCJobQueue::JobDone(job);
    delete &theJob;
    Release();
}

void HCCorrection::Prepare(HCJobIF& job, HCWorkerIF& worker)
{
    if (!worker.IsWorkingOnCopy())
        return;
    auto* const data = static_cast<HCCorrectionData*>(job.GetData());
    HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(
        worker.GetTargetSize(data), data->GetMemoryType(), ImageType2Severity(data->GetImage()->GetType()), 0, nullptr);
    data->SetMemory(HCCorrectionData::eDestination, memory);
    memory->Unlock();
    memory->Release();
}

void HCCorrection::OnAcquisitionEnable() {}
void HCCorrection::OnAcquisitionDisable() {}
void HCCorrection::OnStorageEnable() {}
void HCCorrection::OnStorageDisable() {}
void HCCorrection::SetAltered() { HCCameraBase::SetAltered(); }

int HCCorrection::SpendTime()
{
    return 0;
}
