// The catalogue of FireWire camera models the shared back code knows: the
// backs of the maker (vendor 3910) and of its partner (vendor 1100). The
// handle reads the vendor and model ids (to find the row), the width, the
// height and the bits per sample; the back object reads the rest.
#include "Camera.h"

#include <iterator>

namespace {

using Row = Camera::CameraTableRow;

// The fields the three Loden rows share, around their model id, name and size.
constexpr Row Loden(const char* name, std::uint64_t model, std::uint16_t width, std::uint16_t height)
{
    return Row{name,   Camera::kVendorMaker, model,      "Loden", "",    "Loden.fpga", 2,     "Loden.firmware",
               18,     1,                    width,      height,  2,     14,           0x00240002, 0,
               24576,  0,                    0,          12292,   "Velmora", 14,       {},    0,
               width,  height};
}

// Rows of the other families: only the sizes the handle reads matter here.
constexpr Row Other(const char* name, std::uint64_t vendor, std::uint64_t model, const char* family,
                    std::uint64_t kind, std::uint16_t width, std::uint16_t height, std::uint16_t bits)
{
    return Row{name,  vendor, model, family, "",      "",    kind, "",   0,     1,   width,  height, 2,
               bits,  0,      0,     24576,  0,       0,     0,    vendor == Camera::kVendorMaker ? "Velmora" : "Partner",
               0,     {},     0,     width,  height};
}

} // namespace

const Camera::CameraTableRow Camera::CameraTable[] = {
    Other("Drovak 22", kVendorMaker, 1, "Drovak", 1, 4080, 5440, 16),
    Loden("Loden 75H", 2, 4992, 6668),
    Other("Karst 39", kVendorMaker, 3, "Karst", 3, 5412, 7216, 16),
    Loden("Loden 86H", 6, 6000, 8000),
    Loden("Keldra", 7, 6000, 8000),
    Other("Drovak 22P", kVendorPartner, 25, "Drovak", 1, 4080, 5440, 16),
    Other("Drovak 28P", kVendorPartner, 26, "Drovak", 1, 4904, 6536, 16),
    Other("Karst 39P", kVendorPartner, 32, "Karst", 3, 5412, 7216, 16),
    Other("Karst 50P", kVendorPartner, 37, "Karst", 3, 6132, 8176, 16),
    Row{"", 0, 0, "", "", "", 255, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, {}, 0, 0, 0},
};

const std::size_t Camera::kCameraTableRows = std::size(Camera::CameraTable);
