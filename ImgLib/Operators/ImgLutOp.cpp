#include "ImgLutOp.h"

#include "ImgLibDebug.h"
#include "ImgFuncOp.h"
#include "ImgLutArray.h"
#include "ImgMonitorHold.h"
#include "ImgPage.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgLutOp";

// One plane through its table. A sample above the table's last entry (a
// 12-bit image's 16-bit word may hold more) takes the last entry; a table
// that covers every value of the input type needs no clamp.
template <typename In, typename Out>
void MapRow(const In* src, Out* dst, const Out* t, std::size_t n, std::uint32_t last)
{
    if (std::uint64_t(last) >= std::numeric_limits<In>::max()) {
        std::size_t j = 0;
        for (; j + 4 <= n; j += 4) {
            dst[j] = t[src[j]];
            dst[j + 1] = t[src[j + 1]];
            dst[j + 2] = t[src[j + 2]];
            dst[j + 3] = t[src[j + 3]];
        }
        for (; j < n; ++j)
            dst[j] = t[src[j]];
        return;
    }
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

template <typename In, typename Out>
void MapPlanes(const In* in, Out* out, const Out* table, std::size_t n, std::uint32_t planes, std::size_t step,
               std::uint32_t last)
{
    for (std::uint32_t c = 0; c < planes; ++c)
        MapRow(in + c * n, out + c * n, table + c * step, n, last);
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

constexpr std::uint32_t kRowsAhead = 4;

template <typename Out>
void MapRows(const ImgSampleRows& input, ImgPage& output, const Out* table, std::size_t step, std::uint32_t last)
{
    const ImgDim& dim = output.GetDim();
    const std::size_t n = std::size_t(dim.nx) * dim.ny;
    auto* out = static_cast<Out*>(output.GetData());
    const std::size_t rowLength = std::size_t(dim.nx) * (input.depth <= 8 ? 1 : 2);
    for (std::uint32_t c = 0; c < dim.nc; ++c)
        for (std::uint32_t y = 0; y < dim.ny; ++y) {
            const std::uint8_t* row = input.planes[c] + y * input.rowBytes;
            // Rows of a wide image lie far apart, where the hardware does
            // not look ahead by itself.
            if (y + kRowsAhead < dim.ny)
                for (std::size_t k = 0; k < rowLength; k += 64)
                    __builtin_prefetch(row + kRowsAhead * input.rowBytes + k);
            Out* dst = out + c * n + std::size_t(y) * dim.nx;
            if (input.depth <= 8)
                MapRow(row, dst, table + c * step, dim.nx, last);
            else
                MapRow(reinterpret_cast<const std::uint16_t*>(row), dst, table + c * step, dim.nx, last);
        }
}

// Hands the mapping the table's entries at the output page's width, the
// distance from one channel's table to the next and the last entry. The
// table is held for the call: normally the tile request holds it already,
// and a page asked for outside of one still finds it built.
template <typename Map>
void WithTable(ImgLutArray& lut, const ImgPage& output, Map map)
{
    const ImgMonitorHold lock(lut);
    const std::size_t step = lut.GetChannels() < 2 ? 0 : lut.GetDim();
    const std::uint32_t last = lut.GetDim() - 1;
    if (output.GetDepth() <= 8)
        map(static_cast<const std::uint8_t*>(lut), step, last);
    else
        map(static_cast<const std::uint16_t*>(lut), step, last);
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

bool ImgLutOp::ReadsInPlace() const
{
    return typeid(*this) == typeid(ImgLutOp) || typeid(*this) == typeid(ImgFuncOp);
}

void ImgLutOp::ProcessRows(const ImgSampleRows& input, ImgPage& output)
{
    WithTable(*mLut, output, [&](const auto* table, std::size_t step, std::uint32_t last) {
        MapRows(input, output, table, step, last);
    });
}

void ImgLutOp::ProcessPage(ImgPage& input, ImgPage& output)
{
    WithTable(*mLut, output, [&](const auto* table, std::size_t step, std::uint32_t last) {
        MapPage(input, output, table, step, last);
    });
}
