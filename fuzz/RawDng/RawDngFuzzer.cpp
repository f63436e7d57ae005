// A DNG file may say anything. Opening it through the plug-in must answer a
// status or give a handle on one of the two roads, and every data id's
// presence test and read must answer without fault, with payloads of the
// records' sizes; then the file is closed. The input lives in an in-memory
// file reached by its /proc path.
#include "DNGPlugin.h"
#include "RawFilePluginShared.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("rawdng-fuzz", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0)
            break;
        done += std::size_t(wrote);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::u16string wide(path.begin(), path.end());
    QVPHandle handle = nullptr;
    if (Open(reinterpret_cast<const unsigned short*>(wide.c_str()), &handle) == 0) {
        // Large enough for any record and for the blocks a small file holds.
        std::vector<std::uint8_t> payload(size + 65536);
        for (const RawFile::DataId& entry : RawFile::kDataIds) {
            HasData(handle, entry.id, 0);
            // 20 and 512 bytes, every fixed record size, and the whole buffer.
            for (const UInt64 length : {UInt64(4), UInt64(8), UInt64(16), UInt64(20), UInt64(32), UInt64(48),
                                        UInt64(72), UInt64(152), UInt64(512), UInt64(1036), UInt64(2072),
                                        UInt64(2080), UInt64(payload.size())}) {
                QVPData record = QVPRecord(entry.id, 0, payload.data(), length);
                GetData(handle, &record, nullptr, nullptr);
            }
        }
        Close(handle);
    }
    close(fd);
    return 0;
}
