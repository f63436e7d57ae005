// The worker of type 'Comp', the first step of every job: brings the samples
// as the back delivered them into 16-bit samples of their own buffer. 8-bit
// square-root coded samples ('SQRT') are expanded through a table to the
// image's depth; uncompressed samples are copied unchanged. Works on a copy.
#pragma once

#include "HCReportingWorker.h"

#include <array>
#include <cstdint>

class HCCorrectionIF;

class HC_EXPORT HCCompression : public HCReportingWorker, public virtual HCDebug {
public:
    static constexpr std::uint32_t kCompressionNone = 0;
    static constexpr std::uint32_t kCompression8BitSqrt = tk_fourcc("SQRT");
    static constexpr std::uint32_t kImageTypeRGB = tk_fourcc("RGB ");

    // One table per depth 1 to 16, built once at first use and never
    // changed, so that expansions of different depths can run at once.
    using ExpansionTable = std::array<std::uint16_t, 256>;
    static const ExpansionTable& Table(unsigned int depth);
    // Expands the coded samples [first, end) of the source into the 16-bit
    // samples of the destination, from the last to the first.
    static void Expand(std::uint16_t* destination, const std::uint8_t* source, std::uint64_t first,
                       std::uint64_t end, unsigned int depth);

    HCCompression(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCCompression() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerCompression; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    std::uint64_t GetTargetSize(void* data) const override;
    int Work(unsigned int threadIndex) override;

    // Both answer 0 when they ran to their end, 6 when stopped during the
    // work, or the worker state when a stop came before or at the end. The
    // expansion walks backwards, so destination and source may share one
    // buffer of two bytes per sample.
    int Decompress8BitSqrt(std::uint16_t* destination, unsigned int depth, const std::uint8_t* source,
                           std::uint64_t count);
    int CopyUncompressed(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t count);
};
