#include "TiffCodes.h"

#include "CSwapBytesAddon.h"

namespace TiffType {

unsigned int Size(unsigned short type)
{
    static const unsigned int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof sizes / sizeof sizes[0] ? sizes[type] : 0;
}

void Convert(unsigned short type, void* data, unsigned int count)
{
    const CSwapBytesAddon swapper;
    switch (Size(type)) {
    case 2:
        swapper.Swap(static_cast<unsigned short*>(data), count, true);
        break;
    case 4:
        swapper.Swap(static_cast<unsigned int*>(data), count, true);
        break;
    case 8:
        if (type == kDouble)
            swapper.Swap(static_cast<unsigned long long*>(data), count, true);
        else // rationals: each 32-bit half on its own
            swapper.Swap(static_cast<unsigned int*>(data), count * 2, true);
        break;
    default:
        break;
    }
}

} // namespace TiffType
