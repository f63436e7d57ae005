#pragma once

#include "QVPData.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

class DNGFile;

// The live bridge files by handle. A handle is a serial number in the upper
// 32 bits and zero in the lower 32: the routing looks the lower 32 bits up
// in the container's image table first, and 0 is never a container id, so a
// bridge handle never reaches a container image. A closed or unknown handle
// finds nothing and is never dereferenced.
class DNGHandleRegistry
{
public:
    QVPHandle Add(std::unique_ptr<DNGFile> file);
    DNGFile* Find(QVPHandle handle);
    // Removes and destroys the file; false when the handle names none.
    bool Remove(QVPHandle handle);

private:
    std::mutex m_mutex;
    std::uint64_t m_lastSerial = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<DNGFile>> m_files;
};
