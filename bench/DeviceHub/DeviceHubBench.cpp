// Purging a memory object to its swap file and restoring it, against plain
// pwrite and pread of the same bytes in the same folder; and a wired block
// taken from the memory manager's pool, against wiring a fresh one.
#include "HCInternalMemory.h"
#include "HCMemoryMgr.h"
#include "TKVirtualMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kBytes = 300ull * 1000 * 1000;

// The run's own swap folder, removed when the program ends.
char sFolder[] = "/tmp/hcbench-XXXXXX";

std::string folder()
{
    static const bool sMade = [] {
        if (::mkdtemp(sFolder) == nullptr)
            std::abort();
        HCMemoryMgr::GetInstance().SetTempFolder(sFolder);
        std::atexit([] { ::rmdir(sFolder); });
        return true;
    }();
    return sMade ? sFolder : "";
}

void PurgeAndRestore(benchmark::State& state)
{
    folder();
    HCInternalMemory* const memory = HCInternalMemory::Create(kBytes, 0, 0, nullptr);
    std::memset(memory->GetBuffer(), 0x5a, kBytes);
    memory->SetValid();
    memory->UseMemMapFile(state.range(0) != 0);
    memory->Unlock();
    for (auto _ : state) {
        if (memory->Purge() != kBytes)
            state.SkipWithError("purge failed");
        memory->Lock(0);
        memory->Unlock();
    }
    memory->Release();
    HCMemoryMgr::GetInstance().Synchronize();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes * 2));
}
BENCHMARK(PurgeAndRestore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written to and read back from a fresh file, as the bound
// the swap path is measured against.
void PlainWriteAndRead(benchmark::State& state)
{
    std::vector<unsigned char> data(kBytes, 0x5a);
    const std::string path = folder() + "/plain.raw";
    for (auto _ : state) {
        const int out = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || ::pwrite(out, data.data(), kBytes, 0) != static_cast<ssize_t>(kBytes))
            state.SkipWithError("write failed");
        ::close(out);
        std::vector<unsigned char> back(kBytes);
        const int in = ::open(path.c_str(), O_RDONLY);
        if (in < 0 || ::pread(in, back.data(), kBytes, 0) != static_cast<ssize_t>(kBytes))
            state.SkipWithError("read failed");
        ::close(in);
        ::unlink(path.c_str());
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes * 2));
}
BENCHMARK(PlainWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// One camera frame's block.
constexpr std::uint64_t kFrameBytes = 64ull * 1024 * 1024;

// A frame's block handed out by the pool and given back, as consecutive
// captures of one size do.
void PooledFrameBlock(benchmark::State& state)
{
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    manager.PutVirtualMemory(manager.GetVirtualMemory(kFrameBytes));
    for (auto _ : state) {
        std::unique_ptr<TKVirtualMemory> block = manager.GetVirtualMemory(kFrameBytes);
        benchmark::DoNotOptimize(block->Buffer());
        manager.PutVirtualMemory(std::move(block));
    }
    manager.PurgeMemory(0);
    manager.Synchronize();
}
BENCHMARK(PooledFrameBlock)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same block mapped and wired anew each time, and let go again.
void FreshWiredBlock(benchmark::State& state)
{
    for (auto _ : state) {
        void* const block = ::mmap(nullptr, kFrameBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        if (::mlock(block, kFrameBytes) != 0) {
            ::munmap(block, kFrameBytes);
            state.SkipWithError("wiring refused: raise the locked-memory limit");
            break;
        }
        benchmark::DoNotOptimize(block);
        ::munlock(block, kFrameBytes);
        ::munmap(block, kFrameBytes);
    }
}
BENCHMARK(FreshWiredBlock)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
