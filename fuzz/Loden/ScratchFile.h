// One scratch file per fuzz target process for the readers that take a
// path, in memory where the system offers it, removed at exit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace ScratchFile {

inline const char* Path()
{
    static char path[64] = {};
    static const bool made = [] {
        for (const char* folder : {"/dev/shm", "/tmp"}) {
            std::snprintf(path, sizeof path, "%s/loden-fuzz-XXXXXX", folder);
            const int fd = mkstemp(path);
            if (fd >= 0) {
                close(fd);
                std::atexit([] { std::remove(path); });
                return true;
            }
        }
        return false;
    }();
    return made ? path : "/tmp/loden-fuzz-unavailable";
}

inline bool Write(const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(Path(), "wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace ScratchFile
