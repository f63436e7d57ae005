// The shading file (.REF, with the TIFF or DNG white reference) and the
// scanner-position file (.SCF) read from files of arbitrary bytes. The first
// byte picks the reader; the second whether the magic is made right (in
// either byte order for the shading file).
#include "Camera.h"
#include "TKFileSystem.h"
#include "TKMemory.h"
#include "TKString.h"
#include "WhiteRef_Loden.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// One scratch file for all inputs, in memory where the system offers it,
// removed at exit.
char gPath[64] = {};

const char* FilePath()
{
    static const bool made = [] {
        for (const char* folder : {"/dev/shm", "/tmp"}) {
            std::snprintf(gPath, sizeof gPath, "%s/loden-fuzz-XXXXXX", folder);
            const int fd = mkstemp(gPath);
            if (fd >= 0) {
                close(fd);
                std::atexit([] { std::remove(gPath); });
                return true;
            }
        }
        return false;
    }();
    return made ? gPath : "/tmp/loden-fuzz-unavailable";
}

bool WriteFile(const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(FilePath(), "wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t which = data[0] % 3;
    const std::uint8_t shape = data[1];
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    const TKPath path{TKString(FilePath())};

    if (which == 0) { // shading file
        if ((shape & 1) && bytes.size() >= 4) {
            const std::uint32_t magic = (shape & 2) ? WhiteRef_Loden::kMagicSwapped : WhiteRef_Loden::kMagic;
            std::memcpy(bytes.data(), &magic, 4);
        }
        if (!WriteFile(bytes))
            return 0;
        WhiteRef_Loden ref;
        ref.Read(path, WhiteRef_Loden::kAllParts, nullptr);
        WhiteRef_Loden parts;
        parts.Read(path, WhiteRef_Loden::kLinData, nullptr);
    } else if (which == 1) { // TIFF or DNG white reference
        if ((shape & 1) && bytes.size() >= 4)
            std::memcpy(bytes.data(), (shape & 2) ? "MM\0*" : "II*\0", 4);
        if (!WriteFile(bytes))
            return 0;
        TKMemory block(std::size_t(shape) * 8);
        WhiteRef_Loden::ReadWhiteRefFromTiffOrDNG(path, block, nullptr);
    } else { // scanner-position file of a handle whose sensor number is 0
        if ((shape & 1) && bytes.size() >= 12) {
            std::memcpy(bytes.data(), "LDFS", 4);
            const std::uint32_t version = 1;
            const std::uint32_t sensor = 0;
            std::memcpy(bytes.data() + 4, &version, 4);
            std::memcpy(bytes.data() + 8, &sensor, 4);
        }
        if (!WriteFile(bytes))
            return 0;
        static Camera camera((3910ull << 40) | (2ull << 16));
        int fd = -1;
        if (TKFSOpen(path, 'r', fd) == 0) {
            camera.SetScannerFile(fd);
            TKFSClose(fd);
        }
    }
    return 0;
}
