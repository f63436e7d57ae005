#include "InverseLut.h"

#include <array>
#include <mutex>

namespace {

std::array<float, kInverseLutSize> gInverseLut;
std::once_flag gInverseLutFilled;

}  // namespace

const float* GetInverseLut()
{
    std::call_once(gInverseLutFilled, [] {
        gInverseLut[0] = 1.0f;
        for (int i = 1; i < kInverseLutSize; ++i)
            gInverseLut[i] = static_cast<float>(1.0 / i);
    });
    return gInverseLut.data();
}
