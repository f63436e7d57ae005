// Work over the rows of a large plane, shared out among the processors.
#pragma once

#include "DarkroomExport.h"

#include <functional>

namespace darkroom {

// A band needs at least this many samples before it gets a thread of its
// own: below it, starting the thread costs more than it saves.
constexpr long long kSamplesPerBand = 1LL << 20;

// The processors this process may run on: all of the machine's unless its
// affinity was narrowed.
DARKROOM_EXPORT int UsableProcessors();

// Calls work(first, count) on consecutive bands of rows that together cover
// [0, rows) once. Every band starts on a multiple of `multiple` rows, so a
// band keeps the plane's Bayer phase when `multiple` is 2. A plane too small
// for two bands of kSamplesPerBand samples runs as one band on the calling
// thread; a larger one on up to one thread per processor the process may
// run on, the calling thread taking the first band. work must only touch
// its own band's rows.
DARKROOM_EXPORT void ForEachRowBand(long long rows, long long samplesPerRow, int multiple,
                                    const std::function<void(long long first, long long count)>& work);

}  // namespace darkroom
