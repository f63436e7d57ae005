// The status words that the correction part sends to the callback of a job:
// a worker's progress report becomes its progress code plus the type bits of
// the image, a job's end becomes the end word of its image type (or the
// abort word), and an image job's end is followed by the final word.
//
// HCCacheSizeHints holds the minimum, optimal and maximum cache sizes that
// the workers of a correction part ask for.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HCCorrectionData;

enum : unsigned int {
    eHCCorrectionImageDone = 0x12A,        // 298
    eHCCorrectionBlackRefDone = 0x11A,     // 282
    eHCCorrectionBlackRef0Done = 0x10A,    // 266
    eHCCorrectionWhiteRefDone = 10,
    eHCCorrectionAborted = 8,
    eHCCorrectionFinal = 0x1FF,            // 511, also the progress and total of every end report
};

// The worker states at and above which a stop has been requested.
constexpr unsigned int kHCWorkerStopRequested = 6;

// The status word of a progress report of a worker of that type and state on
// the data; while no stop is requested the data and its image must exist.
HC_EXPORT unsigned int HCCorrectionProgressStatus(unsigned int workerType, unsigned int workerState,
                                                  const HCCorrectionData* data);

// The status word of the end of a job on an image of that type in that job
// state.
HC_EXPORT unsigned int HCCorrectionEndStatus(int imageType, int jobState);

class HC_EXPORT HCCacheSizeHints {
public:
    // Replaces all three when any differs; non-zero when it changed them.
    int SetCacheSizeHint(std::uint64_t minimum, std::uint64_t optimal, std::uint64_t maximum);
    // Adds the three differences (two's complement, so a negative difference
    // given as new minus old lowers a sum) when any is non-zero; non-zero
    // when it added.
    int AddCacheSizeHint(std::uint64_t minimum, std::uint64_t optimal, std::uint64_t maximum);

    std::uint64_t GetMinSize() const { return mMinSize; }
    std::uint64_t GetOptSize() const { return mOptSize; }
    std::uint64_t GetMaxSize() const { return mMaxSize; }

private:
    std::uint64_t mMinSize = 0;
    std::uint64_t mOptSize = 0;
    std::uint64_t mMaxSize = 0;
};
