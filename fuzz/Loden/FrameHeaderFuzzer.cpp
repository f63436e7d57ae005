// The 72-byte header at the start of every Loden frame turned into the image
// description and the metadata, as the back object does when a frame has
// arrived. The header is the back's; so are the orientation parameters and
// the temperature factor it was read with.
//
// Input: 72 header bytes, then one byte each for the acquisition mode, the
// back model and the binning, five 16-bit orientation parameters, the shot
// index and the integration time in milliseconds (16 bits). Missing bytes
// are zero.
#include "Back_Loden.h"
#include "TKFourCC.h"

#include <cstring>
#include <iterator>

namespace {

constexpr TKType kModes[] = {tk_fourcc("1Sht"), tk_fourcc("1SDm"), tk_fourcc("1SDb"), tk_fourcc("1S_M"),
                             tk_fourcc("1S_S"), tk_fourcc("4Sht"), tk_fourcc("4S_H"), tk_fourcc("16St"),
                             tk_fourcc("Live"), tk_fourcc("Detl"), tk_fourcc("none")};

// The catalogue rows of the three back models, by type index.
const Camera::CameraTableRow& Row(int typeIndex)
{
    static const char* const kNames[] = {"Loden 75H", "Loden 86H", "Keldra"};
    for (std::size_t i = 0; i < Camera::kCameraTableRows; ++i)
        if (std::strcmp(Camera::CameraTable[i].modelName, kNames[typeIndex]) == 0)
            return Camera::CameraTable[i];
    return Camera::CameraTable[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t input[72 + 16] = {};
    std::memcpy(input, data, std::min(size, sizeof input));
    HEADER13 header;
    std::memcpy(header.bytes, input, sizeof header.bytes);
    const std::uint8_t* p = input + sizeof header.bytes;

    const TKType mode = kModes[p[0] % std::size(kModes)];
    const int typeIndex = p[1] % Back_Loden::kTypeMax;
    const std::uint32_t binning = p[2] % 10;
    Camera::OrientationParam orientation;
    std::memcpy(&orientation, p + 3, sizeof orientation);
    const std::uint32_t shots = Back_Loden::GetNumShots(mode);
    const std::uint32_t shotIndex = p[13] % (shots + 1);
    const double exposure = (p[14] | (p[15] << 8)) / 1000.0;
    const Camera::CameraTableRow& row = Row(typeIndex);

    PIImageInfo info{};
    Back_Loden::Header2ImageInfo(header, mode, row.bitsPerSample, row.pixelLayout, binning, typeIndex, row.width,
                                 row.height, info);
    PIMetaData meta{};
    const Camera::ScannerPair pair{};
    Back_Loden::Header2MetaData(header, orientation, 0.01, 7, 100, 200, shotIndex, shots, pair, (p[2] & 0x80) != 0,
                                mode, exposure, meta);
    return 0;
}
