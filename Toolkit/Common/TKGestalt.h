// Questions about the machine: processors, physical memory, room for virtual
// memory and the process's own memory use.
#pragma once

#include "TKExport.h"

#include <cstdint>

struct TKCpuInfo_t {
    std::uint16_t physicalCores;
    std::uint16_t physicalCpus;
    std::uint16_t logicalCores;
    std::uint16_t physicalCoresPerCpu;
    std::uint16_t logicalCoresPerCpu;
    std::uint32_t endianness;
    std::uint32_t cpuType;
};

TK_EXPORT extern bool isIntel;

// Processors configured ("hw.ncpu") and online ("hw.activecpu"); an
// unreadable count is a failed assertion.
TK_EXPORT int TKGetNumCPUs();
TK_EXPORT int TKGetNumAvailableCPUs();
TK_EXPORT unsigned long long TKGetPhysicalMemorySize();
// Free space of the root volume, the room virtual memory can take.
TK_EXPORT unsigned long long TKGetTotalVirtualMemorySize();
// The process's virtual size in bytes (a 256 MiB reservation at 0x90000000
// is not counted once the size exceeds 512 MiB); 0 when unknown.
TK_EXPORT unsigned long long TKGetMemoryUsage();

class TK_EXPORT TKCpuInfo {
public:
    TKCpuInfo();
    std::uint16_t GetPhysicalCores() const { return mInfo.physicalCores; }
    std::uint16_t GetPhyiscalCpus() const { return mInfo.physicalCpus; }
    std::uint16_t GetLogicalCores() const { return mInfo.logicalCores; }
    std::uint16_t GetPhysicalCoresPerCpu() const { return mInfo.physicalCoresPerCpu; }
    std::uint16_t GetLogicalCoresPerCpu() const { return mInfo.logicalCoresPerCpu; }
    std::uint32_t GetEndianess() const { return mInfo.endianness; }
    std::uint32_t GetCpuType() const { return mInfo.cpuType; }
    const TKCpuInfo_t& GetCpuInfo() const { return mInfo; }

private:
    TKCpuInfo_t mInfo;
};

extern "C" {
TK_EXPORT int tk_get_cpuinfo(TKCpuInfo_t* info);
TK_EXPORT int CPUCount(std::uint16_t* physicalCores, std::uint16_t* physicalCpus, std::uint16_t* logicalCores,
                       std::uint16_t* physicalPerCpu, std::uint16_t* logicalPerCpu);
TK_EXPORT unsigned int MaxLogicalProcPerPhysicalProc();
TK_EXPORT unsigned int MaxCorePerPhysicalProc();
TK_EXPORT unsigned int HWD_MTSupported();
TK_EXPORT unsigned int GetAPIC_ID();
TK_EXPORT unsigned int GetNzbSubID(unsigned char a, unsigned char b, unsigned char c);
TK_EXPORT unsigned int find_maskwidth(unsigned int count);
TK_EXPORT unsigned int CpuIDSupported();
TK_EXPORT unsigned int GenuineIntel();
}
