#include "HCMesh.h"

#include "ColorCameraScanCalibration.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCJobIF.h"
#include "HCMemoryIF.h"
#include "HCPsd.h"
#include "HCRetainCountIF.h"
#include "HCTransientIF.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The assembly reads and writes 16-bit samples whatever the bit depth.
constexpr std::uint64_t kBytesPerSample = 2;

// Pixels of one assembled plane.
std::uint64_t planePixels(const HCImageInfo_v1& info, unsigned int factor)
{
    return std::uint64_t(info.ImageDim.Dim.width) * factor * std::uint64_t(info.ImageDim.Dim.height) * factor;
}

// The assembled sides stay within the int range the assembly counts in.
bool sidesFit(std::uint32_t w, std::uint32_t h, unsigned int factor)
{
    const std::uint64_t kMaxSide = std::numeric_limits<int>::max();
    return std::uint64_t(w) * factor <= kMaxSide && std::uint64_t(h) * factor <= kMaxSide;
}

} // namespace

HCMesh::HCMesh(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCMesh", "")
    , HCReportingWorker(queue, kModeOnCopy, correction)
    , mAssemble(std::make_unique<CCSC_Assemble>(nullptr))
{
    Register(*this);
}

HCMesh::~HCMesh() noexcept(false) { Unregister(*this); }

unsigned int HCMesh::SideFactor(std::uint32_t numShots)
{
    switch (numShots) {
    case 4:
        return 1;
    case 16:
        return 2;
    case 36:
        return 3;
    default:
        return 0;
    }
}

std::uint64_t HCMesh::GetTargetSize(void* iData) const
{
    const HCImage& image = TargetImage(iData);
    const HCRawImage_v1& raw = image.GetRawImage();
    // The record comes from the back: one the assembly refuses asks the
    // lender for nothing, and no size wraps round to a small one.
    const unsigned int f = SideFactor(raw.MetaData.NumShots);
    const std::uint64_t pixels = planePixels(raw.Info, f);
    if (!sidesFit(raw.Info.ImageDim.Dim.width, raw.Info.ImageDim.Dim.height, f) ||
        pixels > std::numeric_limits<std::uint64_t>::max() / (3 * kBytesPerSample))
        return 0;
    return 3 * kBytesPerSample * pixels;
}

int HCMesh::Work(unsigned int)
{
    const WorkPrologue step(*this);
    HCCorrectionData& theCorrectionData = step.Data();
    HCMemoryIF* const destination = theCorrectionData.GetMemory(HCCorrectionData::eDestination);
    if (!(destination != nullptr && destination != &step.Source()))
        HCRaiseAssertion("theSrcBuffer && theDstBuffer && theSrcBuffer != theDstBuffer", __FILE__, __LINE__);
    HCMemoryIF* const mesh = theCorrectionData.GetMemory(HCCorrectionData::eMeshBuffer);
    if (mesh == nullptr)
        HCRaiseAssertion("theCorrectionData->GetMemory(HCCorrectionData::eMeshBuffer)", __FILE__, __LINE__);
    const HCTransientAutoLock meshLock(*mesh);

    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t w = raw.Info.ImageDim.Dim.width;
    const std::uint32_t h = raw.Info.ImageDim.Dim.height;
    const std::uint32_t numShots = raw.MetaData.NumShots;
    const std::uint32_t index = raw.MetaData.MultiShotIndex;
    const bool first = index == 0;
    if (first && mesh->GetSize() != 0)
        HCRaiseAssertion("! theCorrectionData->GetMemory(HCCorrectionData::eMeshBuffer)->GetSize()", __FILE__,
                         __LINE__);

    // The record is checked before any sample is touched: a shot count the
    // assembly knows, an index inside the series, sides the facade can take
    // and every buffer large enough for the current shot.
    const unsigned int f = SideFactor(numShots);
    const std::uint64_t N = planePixels(raw.Info, f);
    const char* reason = nullptr;
    if (f == 0 || index >= numShots)
        reason = "the shot count is not 4, 16 or 36 or the index lies outside the series";
    else if (!sidesFit(w, h, f))
        reason = "the sides are too large";
    else if (!first && mesh->GetSize() < N * kBytesPerSample)
        reason = "the mesh buffer is smaller than the assembled plane";
    if (reason != nullptr) {
        char line[256];
        std::snprintf(line, sizeof line, "%s: shot refused, %s (%ux%u, shot %u of %u)", GetClass().GetCString(),
                      reason, w, h, index, numShots);
        HCLogLine(eHCDebugAllways, line);
        return 0;
    }
    if (!RecordFits(raw, std::uint64_t(w) * h * kBytesPerSample, step.Source(), 3 * N * kBytesPerSample,
                    *destination))
        return 0;

    if (BeginSteps(h / 2))
        return GetState();
    if (first && mesh->Alloc(N * kBytesPerSample) == nullptr) {
        HCLogLine(eHCDebugAllways, "HCMesh: no memory for the mesh buffer");
        return 0;
    }
    if (!destination->IsValid())
        std::memset(destination->GetBuffer(), 0, destination->GetSize());

    auto* const source = static_cast<unsigned short*>(step.Source().GetBuffer());
    auto* const planes = static_cast<unsigned short*>(destination->GetBuffer());
    const int W = int(w * f);
    const int H = int(h * f);
    mAssemble->SetAssembleMatrizen(W, H, planes, planes + N, static_cast<unsigned short*>(mesh->GetBuffer()),
                                   planes + 2 * N);
    if (first)
        mAssemble->InitAssemble(redOffsetFromBayerType(raw.Info.ImageType));
    const int s = int(2 * f);
    const HCShotPosition& shot = raw.MetaData.ShotPosition[index];
    RGBScanPosition position(int(shot.x), int(shot.y), s, s);
    mAssemble->AssembleStep2i(&position, int(w), int(h), source);
    if (index + 1 == numShots) {
        mAssemble->ScanBalance();
        CBereich whole;
        whole.Init(0, 0, W - 1, H - 1);
        mAssemble->ScanOutputWithFilter(&whole);
    }

    HCRawImage_v1 planar = raw;
    planar.Info.ImageDim.Dim.width = w * f;
    planar.Info.ImageDim.Dim.height = h * f;
    planar.Info.ImageType = kImageTypeRGB;
    planar.Info.PixelOrder = kPixelOrderPlanar;
    step.Image().SetRawImage(planar);
    mesh->SetValid();
    destination->SetValid();
    return EndSteps();
}

void HCMesh::Completed()
{
    HCCorrectionData* const data = &JobData();
    HCImage* const image = data->GetImage();
    const HCRetainCountAutoRetain hold(*data);
    HCMemoryIF* const destination = data->GetMemory(HCCorrectionData::eDestination);
    if (destination != nullptr) {
        const HCImageMetaData_v1& meta = image->GetRawImage().MetaData;
        // The finished image takes the planes; before the last shot they wait
        // as the destination of the next one.
        if (meta.MultiShotIndex + 1 == meta.NumShots)
            image->SetMemory(*destination);
        else
            data->SetMemory(HCCorrectionData::eMultishotBuffer, destination);
        data->SetMemory(HCCorrectionData::eDestination, nullptr);
    }
    if (data->mIsMultishot)
        data->SetMultishotDone();
    HCWorker::Completed();
}
