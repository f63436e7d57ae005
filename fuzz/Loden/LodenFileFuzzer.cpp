// The shading file (.REF, with the TIFF or DNG white reference) and the
// scanner-position file (.SCF) read from files of arbitrary bytes. The first
// byte picks the reader; the second whether the magic is made right (in
// either byte order for the shading file).
#include "Camera.h"
#include "ScratchFile.h"
#include "TKFileSystem.h"
#include "TKMemory.h"
#include "TKString.h"
#include "WhiteRef_Loden.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t which = data[0] % 3;
    const std::uint8_t shape = data[1];
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    const TKPath path{TKString(ScratchFile::Path())};

    if (which == 0) { // shading file
        if ((shape & 1) && bytes.size() >= 4) {
            const std::uint32_t magic = (shape & 2) ? WhiteRef_Loden::kMagicSwapped : WhiteRef_Loden::kMagic;
            std::memcpy(bytes.data(), &magic, 4);
        }
        if (!ScratchFile::Write(bytes))
            return 0;
        WhiteRef_Loden ref;
        ref.Read(path, WhiteRef_Loden::kAllParts, nullptr);
        WhiteRef_Loden parts;
        parts.Read(path, WhiteRef_Loden::kLinData, nullptr);
    } else if (which == 1) { // TIFF or DNG white reference
        if ((shape & 1) && bytes.size() >= 4)
            std::memcpy(bytes.data(), (shape & 2) ? "MM\0*" : "II*\0", 4);
        if (!ScratchFile::Write(bytes))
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
        if (!ScratchFile::Write(bytes))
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
