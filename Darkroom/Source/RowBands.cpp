#include "RowBands.h"

#include <algorithm>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace darkroom {

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ForEachRowBand(long long rows, long long samplesPerRow, int multiple,
                    const std::function<void(long long first, long long count)>& work)
{
    if (rows <= 0)
        return;
    const long long step = std::max(multiple, 1);
    const long long samples = rows * std::max(samplesPerRow, 1LL);
    const long long most = std::min(samples / kSamplesPerBand, rows / step);
    const long long bands = most < 2 ? 1 : std::min<long long>(most, UsableProcessors());
    if (bands < 2) {
        work(0, rows);
        return;
    }
    // Band heights in whole steps, the rows left over going to the last.
    const long long height = rows / step / bands * step;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    long long inlineFrom = rows;
    for (long long b = 1; b < bands; ++b) {
        const long long first = b * height;
        const long long count = b + 1 < bands ? height : rows - first;
        try {
            threads.emplace_back(work, first, count);
        } catch (const std::system_error&) {
            // No thread to be had: this band and the ones after it run here.
            inlineFrom = first;
            break;
        }
    }
    work(0, height);
    if (inlineFrom < rows)
        work(inlineFrom, rows - inlineFrom);
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace darkroom
