#include "ImgMagnifyNNOp.h"

#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgMagnifyNNOp";

} // namespace

ImgMagnifyNNOp::ImgMagnifyNNOp() { SetDiagnosticName("ImgMagnifyNNOp"); }

ImgMagnifyNNOp::ImgMagnifyNNOp(std::uint32_t factor) : ImgMagnifyBaseOp(factor)
{
    SetDiagnosticName("ImgMagnifyNNOp");
}

ImgMagnifyNNOp::ImgMagnifyNNOp(std::uint32_t factor, ImgImage* input) : ImgMagnifyBaseOp(factor, input)
{
    SetDiagnosticName("ImgMagnifyNNOp");
}

void ImgMagnifyNNOp::ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y,
                                 std::uint32_t width, std::uint32_t height)
{
    const ImgDim& d = output->GetDim();
    if (output->GetDepth() <= 8 || d.nc != 3 || source.GetDepth() <= 8)
        ImgRaise(std::invalid_argument("ImgMagnifyNNOp: only three planes of more than 8 bits"), kSource,
                 __LINE__);
    // Block-true: output column X of the page lies in the block of source
    // column (phase + X) / f, whatever the page's position, so a factor
    // that does not divide the page edge still writes every sample.
    const std::uint32_t f = mMagnifyFactor;
    const std::uint32_t px = std::uint32_t(output->GetIndex().x) % f + x;
    const std::uint32_t py = std::uint32_t(output->GetIndex().y) % f + y;
    auto* out = static_cast<std::uint16_t*>(output->GetData());
    for (std::uint32_t c = 0; c < 3; ++c) {
        std::uint16_t* plane = out + std::size_t(c) * d.nx * d.ny;
        for (std::uint32_t r = 0; r < height; ++r) {
            std::uint16_t* row = plane + std::size_t(y + r) * d.nx + x;
            const std::uint32_t sourceRow = (py + r) / f;
            if (r > 0 && sourceRow == (py + r - 1) / f) {
                std::memcpy(row, row - d.nx, width * sizeof(std::uint16_t));
                continue;
            }
            const auto* in = reinterpret_cast<const std::uint16_t*>(source.Locate(0, sourceRow, c));
            std::uint32_t k = 0;
            // The first block may be cut by the page edge.
            for (std::uint32_t s = px / f; k < width; ++s) {
                const std::uint32_t end = std::min(width, (s + 1) * f - px);
                std::fill(row + k, row + end, in[s]);
                k = end;
            }
        }
    }
}
