#include "HCCompression.h"

#include "CpuDispatch.h"
#include "HCCompressionKernels.h"
#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCImage.h"
#include "HCMemoryIF.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned int kMaxDepth = 16;

struct Expansions {
    std::mutex lock;
    std::unique_ptr<const HCSqrtExpansion> byDepth[kMaxDepth + 1];
};

Expansions& expansions()
{
    static Expansions* const sExpansions = new Expansions;
    return *sExpansions;
}

HCSqrtExpansion buildExpansion(unsigned int depth)
{
    HCSqrtExpansion expansion{};
    const double maximum = double((1u << depth) - 1);
    for (unsigned i = 0; i < 255; ++i) {
        const double x = double(i) / 254.0;
        expansion.samples[i] = static_cast<std::uint16_t>(x * x * maximum + 0.5);
    }
    expansion.samples[255] = static_cast<std::uint16_t>(maximum);

    // The computed form (HCCompressionKernels.h), checked code by code.
    expansion.maximum = expansion.samples[255];
    expansion.wide = depth == kMaxDepth;
    const double scale = maximum / (254.0 * 254.0) - (expansion.wide ? 1.0 : 0.0);
    expansion.factor = static_cast<std::uint16_t>(scale * 65536.0 + 0.5);
    expansion.computed = true;
    for (unsigned code = 0; code < 256; ++code) {
        const int difference = expansion.samples[code]
            - HCSqrtEstimate(code, expansion.factor, expansion.maximum, expansion.wide);
        std::uint8_t& bits = expansion.corrections[code / 8];
        if (difference == 1)
            bits = static_cast<std::uint8_t>(bits | 1u << code % 8);
        else if (difference != 0)
            expansion.computed = false;
    }
    return expansion;
}

const HCSqrtExpansion& expansionOf(unsigned int depth)
{
    if (depth < 1 || depth > kMaxDepth)
        HCRaiseAssertion("iDepth >= 1 && iDepth <= 16", __FILE__, __LINE__);
    Expansions& e = expansions();
    std::lock_guard<std::mutex> hold(e.lock);
    if (!e.byDepth[depth])
        e.byDepth[depth] = std::make_unique<const HCSqrtExpansion>(buildExpansion(depth));
    return *e.byDepth[depth];
}

std::uint64_t chunkOf(std::uint64_t total, unsigned int steps)
{
    return steps != 0 ? std::max<std::uint64_t>(1, (total + steps - 1) / steps) : std::max<std::uint64_t>(1, total);
}

// The expansion of the processor's instruction set. It walks from the last
// code to the first, each group read before its expansion is written: the
// expansion of the codes from k on starts at byte 2k, so a shared buffer is
// never overwritten before it is read.
void expandBackwards(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t first, std::uint64_t end,
                     const HCSqrtExpansion& expansion)
{
    KernelForCpu(&cpu_baseline::compressionKernels, &cpu_v3::compressionKernels)
        ->expandBackwards(destination, source, first, end, expansion);
}

} // namespace

const HCCompression::ExpansionTable& HCCompression::Table(unsigned int depth) { return expansionOf(depth).samples; }

void HCCompression::Expand(std::uint16_t* destination, const std::uint8_t* source, std::uint64_t first,
                           std::uint64_t end, unsigned int depth)
{
    expandBackwards(reinterpret_cast<std::uint8_t*>(destination), source, first, end, expansionOf(depth));
}

HCCompression::HCCompression(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCCompression", "")
    , HCReportingWorker(queue, kModeOnCopy, correction)
{
    Register(*this);
}

HCCompression::~HCCompression() noexcept(false) { Unregister(*this); }

namespace {

std::uint64_t sampleCount(const HCImageInfo_v1& info)
{
    const std::uint64_t pixels = std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height;
    return info.ImageType == HCCompression::kImageTypeRGB ? pixels * 3 : pixels;
}

std::uint64_t bytesPerSample(const HCImageInfo_v1& info) { return (std::uint64_t(info.ImageDim.BitsPerPixel) + 7) / 8; }

} // namespace

std::uint64_t HCCompression::GetTargetSize(void* iData) const
{
    const HCImage& image = TargetImage(iData);
    const HCImageInfo_v1& info = image.GetRawImage().Info;
    return sampleCount(info) * bytesPerSample(info);
}

int HCCompression::Work(unsigned int)
{
    const WorkPrologue step(*this);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const HCImageInfo_v1& info = raw.Info;
    const std::uint64_t samples = sampleCount(info);
    const bool sqrt = info.Compression == kCompression8BitSqrt;
    if (!sqrt && info.Compression != kCompressionNone)
        HCRaiseAssertion("theHCImageInfo.Compression == eCompression_8BITSQRT || theHCImageInfo.Compression == "
                         "eCompression_None",
                         __FILE__, __LINE__);
    const std::uint64_t sourceBytes = sqrt ? samples : samples * bytesPerSample(info);
    const std::uint64_t destinationBytes = sqrt ? samples * 2 : sourceBytes;
    if (!RecordFits(raw, sourceBytes, step.Source(), destinationBytes, step.Destination()))
        return 0;
    auto* const destination = static_cast<std::uint8_t*>(step.Destination().GetBuffer());
    const auto* const source = static_cast<const std::uint8_t*>(step.Source().GetBuffer());
    const int result = sqrt ? Decompress8BitSqrt(reinterpret_cast<std::uint16_t*>(destination),
                                                 info.ImageDim.BitsPerPixel, source, samples)
                            : CopyUncompressed(destination, source, sourceBytes);
    if (result == 0)
        step.Destination().SetValid();
    return 0;
}

int HCCompression::Decompress8BitSqrt(std::uint16_t* destination, unsigned int depth, const std::uint8_t* source,
                                      std::uint64_t count)
{
    // The expansion of the image's depth serves it from its first sample to
    // its last, whatever depths other workers expand meanwhile.
    const HCSqrtExpansion& expansion = expansionOf(depth);
    // Progress words are 32-bit: larger counts are reported clamped.
    const unsigned int total = static_cast<unsigned int>(std::min<std::uint64_t>(count, 0xFFFFFFFFu));
    if (BeginSteps(total))
        return GetState();
    const unsigned int steps = GetSteps();
    const std::uint64_t chunk = chunkOf(count, steps);
    auto* const out = reinterpret_cast<std::uint8_t*>(destination);
    std::uint64_t end = count;
    while (end > 0) {
        const std::uint64_t first = end > chunk ? end - chunk : 0;
        expandBackwards(out, source, first, end, expansion);
        end = first;
        if (steps != 0 && end > 0 && SetProgress(static_cast<unsigned int>(std::min<std::uint64_t>(count - end, total)))) {
            SetState(kWorkerStopped);
            return kWorkerStopped;
        }
    }
    return EndSteps();
}

int HCCompression::CopyUncompressed(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t count)
{
    const unsigned int total = static_cast<unsigned int>(std::min<std::uint64_t>(count, 0xFFFFFFFFu));
    if (BeginSteps(total))
        return GetState();
    if (destination != source) {
        const unsigned int steps = GetSteps();
        const std::uint64_t chunk = chunkOf(count, steps);
        for (std::uint64_t done = 0; done < count;) {
            const std::uint64_t n = std::min(chunk, count - done);
            std::memcpy(destination + done, source + done, n);
            done += n;
            if (steps != 0 && done < count
                && SetProgress(static_cast<unsigned int>(std::min<std::uint64_t>(done, total)))) {
                SetState(kWorkerStopped);
                return kWorkerStopped;
            }
        }
    }
    return EndSteps();
}
