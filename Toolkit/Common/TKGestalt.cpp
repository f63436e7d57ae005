#include "TKGestalt.h"

#include "XErr.h"

#include <cstdio>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

bool isIntel = false;

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKGestalt";
constexpr unsigned long long kMiB = 1024ull * 1024ull;

std::uint16_t logicalProcessors()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? std::uint16_t(n & 0xFFFF) : 0;
}

void fill(TKCpuInfo_t& info)
{
    const std::uint16_t n = logicalProcessors();
    info = TKCpuInfo_t{n, n, n, 1, 1, 1, 2};
    isIntel = true;
}

// The first mapping at or above an address: whether it is a pure
// reservation (no access) and its length.
bool regionAtOrAbove(unsigned long long address, bool& reserved, unsigned long long& length)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%llx-%llx %4s", &from, &to, perms) != 3 || from < address)
            continue;
        reserved = std::strncmp(perms, "---", 3) == 0;
        length = to - from;
        found = true;
        break;
    }
    std::fclose(maps);
    return found;
}

} // namespace

int TKGetNumCPUs()
{
    const long n = sysconf(_SC_NPROCESSORS_CONF);
    if (n <= 0)
        tk_raise_assertion("retval == 0", kSourceFile, 25);
    return int(n);
}

int TKGetNumAvailableCPUs()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n <= 0)
        tk_raise_assertion("retval == 0", kSourceFile, 47);
    return int(n);
}

unsigned long long TKGetPhysicalMemorySize()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? (unsigned long long)pages * (unsigned long long)pageSize : 0;
}

unsigned long long TKGetTotalVirtualMemorySize()
{
    struct statvfs vfs{};
    if (statvfs("/", &vfs) != 0)
        return 0;
    return (unsigned long long)vfs.f_frsize * (unsigned long long)vfs.f_bfree;
}

unsigned long long TKGetMemoryUsage()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    const bool ok = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!ok)
        return 0;
    const unsigned long long size = pages * (unsigned long long)sysconf(_SC_PAGESIZE);
    bool reserved = false;
    unsigned long long length = 0;
    if (!regionAtOrAbove(0x90000000ull, reserved, length))
        return size;
    if (reserved && length == 256 * kMiB && size > 512 * kMiB)
        return size - 512 * kMiB;
    return size;
}

TKCpuInfo::TKCpuInfo() { fill(mInfo); }

extern "C" int tk_get_cpuinfo(TKCpuInfo_t* info)
{
    if (!info)
        return -1;
    fill(*info);
    return 0;
}

extern "C" int CPUCount(std::uint16_t* physicalCores, std::uint16_t* physicalCpus, std::uint16_t* logicalCores,
                        std::uint16_t* physicalPerCpu, std::uint16_t* logicalPerCpu)
{
    const std::uint16_t n = logicalProcessors();
    if (physicalCores)
        *physicalCores = n;
    if (physicalCpus)
        *physicalCpus = n;
    if (logicalCores)
        *logicalCores = n;
    if (physicalPerCpu)
        *physicalPerCpu = 1;
    if (logicalPerCpu)
        *logicalPerCpu = 1;
    return 0;
}

extern "C" unsigned int MaxLogicalProcPerPhysicalProc() { return 1; }
extern "C" unsigned int MaxCorePerPhysicalProc() { return 1; }
extern "C" unsigned int HWD_MTSupported() { return 0; }
extern "C" unsigned int GetAPIC_ID() { return 0; }
extern "C" unsigned int GetNzbSubID(unsigned char, unsigned char, unsigned char) { return 0; }
extern "C" unsigned int find_maskwidth(unsigned int) { return 0; }
extern "C" unsigned int CpuIDSupported() { return 0; }
extern "C" unsigned int GenuineIntel() { return isIntel ? 0 : 1; }
