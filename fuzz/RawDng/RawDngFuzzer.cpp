// A DNG file may say anything. Opening it through the plug-in must answer a
// status or give a handle on one of the two roads, and every data id's
// presence test and read must answer without fault, with payloads of the
// records' sizes, and so must writes of records made of the input's bytes;
// then the file is closed. The input lives in an in-memory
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
        // The records' sizes (image info, Exif, correction and acquisition,
        // texts, body, application, back; the development records), then
        // larger.
        const UInt64 sizes[] = {4, 8, 16, 20, 32, 48, 72, 104, 152, 512, 1036, 1336, 1560, 1928, 2072, 2080};
        for (const RawFile::DataId& entry : RawFile::kDataIds) {
            HasData(handle, entry.id, 0);
            for (const UInt64 length : sizes) {
                QVPData record = QVPRecord(entry.id, 0, payload.data(), length);
                GetData(handle, &record, nullptr, nullptr);
            }
            QVPData all = QVPRecord(entry.id, 0, payload.data(), payload.size());
            GetData(handle, &all, nullptr, nullptr);
        }
        // Records the file's own bytes make up: each id is written with them
        // and read again, so that record contents meet the file's state.
        std::vector<std::uint8_t> record(data, data + size);
        record.resize(4096 + size % 4096); // never shorter than the largest size
        for (const RawFile::DataId& entry : RawFile::kDataIds) {
            for (const UInt64 length : sizes) {
                QVPData write = QVPRecord(entry.id, 0, record.data(), length);
                SetData(handle, &write, nullptr, nullptr);
                QVPData read = QVPRecord(entry.id, 0, payload.data(), length);
                GetData(handle, &read, nullptr, nullptr);
            }
        }
        Close(handle);
    }
    close(fd);
    return 0;
}
