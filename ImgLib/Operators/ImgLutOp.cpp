#include "ImgLutOp.h"

#include "ImgLibDebug.h"
#include "ImgLutArray.h"
#include "ImgMonitorHold.h"
#include "ImgPage.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgLutOp";

// A sample above the table's last entry (a 12-bit image's 16-bit word may
// hold more) takes the last entry.
template <typename In, typename Out>
void MapPlanes(const In* in, Out* out, const Out* table, std::size_t n, std::uint32_t planes, std::size_t step,
               std::uint32_t last)
{
    for (std::uint32_t c = 0; c < planes; ++c) {
        const Out* const t = table + c * step;
        const In* const src = in + c * n;
        Out* const dst = out + c * n;
        const auto at = [&](std::size_t j) { return t[std::min<std::uint32_t>(src[j], last)]; };
        std::size_t j = 0;
        for (; j + 4 <= n; j += 4) {
            dst[j] = at(j);
            dst[j + 1] = at(j + 1);
            dst[j + 2] = at(j + 2);
            dst[j + 3] = at(j + 3);
        }
        for (; j < n; ++j)
            dst[j] = at(j);
    }
}

template <typename Out>
void MapPage(ImgPage& input, ImgPage& output, const Out* table, std::size_t step, std::uint32_t last)
{
    const ImgDim& dim = output.GetDim();
    const std::size_t n = std::size_t(dim.nx) * dim.ny;
    auto* out = static_cast<Out*>(output.GetData());
    if (input.GetDepth() <= 8)
        MapPlanes(static_cast<const std::uint8_t*>(input.GetData()), out, table, n, dim.nc, step, last);
    else
        MapPlanes(static_cast<const std::uint16_t*>(input.GetData()), out, table, n, dim.nc, step, last);
}

} // namespace

ImgLutOp::ImgLutOp() : ImgMonadicOp(1)
{
    SetDiagnosticName("ImgLutOp");
    StopProcessing(true);
}

ImgLutOp::ImgLutOp(ImgLutArray* lut) : ImgMonadicOp(1)
{
    SetDiagnosticName("ImgLutOp");
    SetLut(lut);
}

ImgLutOp::ImgLutOp(ImgLutArray* lut, ImgImage* input) : ImgLutOp(lut) { SetInput(input, 0); }

ImgLutOp::~ImgLutOp() { Free(); }

void ImgLutOp::ReplaceLut(ImgLutArray* lut, bool owned)
{
    // The old table is unlinked before it is deleted, also when the new one
    // is refused by the input.
    std::unique_ptr<ImgLutArray> old(mOwnsLut && mLut != lut ? mLut : nullptr);
    mLut = lut;
    mOwnsLut = owned;
    StopProcessing(lut == nullptr);
    SetInputLink(lut, GetImageInputs());
}

void ImgLutOp::SetLut(ImgLutArray* lut) { ReplaceLut(lut, false); }

void ImgLutOp::AdoptLut(ImgLutArray* lut) { ReplaceLut(lut, true); }

void ImgLutOp::Free() { ReplaceLut(nullptr, true); }

void ImgLutOp::TestCompatibility(ImgImage* input)
{
    if (input->GetDepth() != mLut->GetInDepth())
        ImgRaise(std::invalid_argument("ImgLutOp: lut and input image depth mismatch"), kSource, 157);
    const std::uint32_t channels = mLut->GetChannels();
    if (channels == input->GetChannels()) {
        mAllChannels = true;
        return;
    }
    mAllChannels = false;
    if (channels >= 2 && channels != mColorChannels)
        ImgRaise(std::invalid_argument("ImgLutOp: lut and input image channel mismatch"), kSource, 165);
}

void ImgLutOp::OnBeginGetTile()
{
    if (mLut != nullptr)
        mLut->ReadLock();
}

void ImgLutOp::OnEndGetTile()
{
    if (mLut == nullptr)
        return;
    mLut->ReadUnlock();
    // A table that changed during the tile was used half old, half new: the
    // pages made with it are dropped once no tile is running.
    if (mLut->IsStale() && GetTileRefCount() == 0) {
        if (ImgLogOn(6))
            DebugStream() << "virtual void ImgLutOp::OnEndGetTile()"
                          << ": LUT got dirty during GetTile(). Calling SetAltered()"
                          << "\n";
        SetAltered();
    }
}

void ImgLutOp::ImageChanged(ImgImage* image, std::uint32_t)
{
    if (image == nullptr)
        return;
    image->GetDim(mDimension);
    mColorChannels = image->GetColorChannels();
    if (mLut != nullptr)
        TestCompatibility(image);
    else
        mBitDepth = image->GetDepth();
}

void ImgLutOp::ResourceChanged(TKLink*, std::uint32_t)
{
    if (mLut == nullptr)
        return;
    mBitDepth = mLut->GetOutDepth();
    if (ImgImage* input = GetInput(0))
        TestCompatibility(input);
}

void ImgLutOp::ProcessPage(ImgPage& input, ImgPage& output)
{
    // Normally held already by the tile request; a page asked for outside
    // of one still finds its table built.
    const ImgMonitorHold lock(*mLut);
    const std::size_t step = mLut->GetChannels() < 2 ? 0 : mLut->GetDim();
    const std::uint32_t last = mLut->GetDim() - 1;
    if (output.GetDepth() <= 8)
        MapPage<std::uint8_t>(input, output, *mLut, step, last);
    else
        MapPage<std::uint16_t>(input, output, *mLut, step, last);
}
