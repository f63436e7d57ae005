#include "ImgSaturationOp.h"

#include "ImgLibDebug.h"
#include "ImgPage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgSaturationOp";

void LogMatchFailure(CMError status, const char* prefix, const char* text)
{
    if (status != 0 && ImgLogOn(0))
        DebugStream() << prefix << text << "\n";
}

template <typename T>
void DoSaturation(const T* in, T* out, const std::uint16_t* grey, std::size_t n, std::uint32_t depth,
                  const ImgColor& saturation)
{
    const double top = double((std::uint32_t(1) << depth) - 1);
    const bool allGrey = saturation == ImgColor(0, 0, 0);
    for (std::size_t c = 0; c < 3; ++c) {
        const T* src = in + c * n;
        T* dst = out + c * n;
        const double s = saturation[int(c)];
        for (std::size_t i = 0; i < n; ++i) {
            const double g = grey[i];
            if (allGrey) {
                dst[i] = T(grey[i]);
                continue;
            }
            const double v = (src[i] - g) * s + g;
            dst[i] = v < 0 ? T(0) : T(std::min(v, top) + 0.5);
        }
    }
}

} // namespace

ImgSaturationOp::ImgSaturationOp() : ImgMonadicOp(1), ImgThreadData(0)
{
    SetDiagnosticName("ImgSaturationOp");
    StopProcessing(true);
}

ImgSaturationOp::ImgSaturationOp(const ImgColor& saturation)
    : ImgMonadicOp(1), ImgThreadData(0), mSaturation(saturation)
{
    SetDiagnosticName("ImgSaturationOp");
}

ImgSaturationOp::ImgSaturationOp(const ImgColor& saturation, ImgImage* input) : ImgSaturationOp(saturation)
{
    SetInput(input, 0);
}

ImgSaturationOp::~ImgSaturationOp() noexcept
{
    mXYZWorld = nullptr;
    mOutputWorld = nullptr;
}

void ImgSaturationOp::SetSaturation(const ImgColor& saturation)
{
    if (saturation == mSaturation)
        return;
    mSaturation = saturation;
    StopProcessing(saturation == ImgColor(1, 1, 1));
    SetAltered();
}

void ImgSaturationOp::PrepareColorWorld()
{
    ImgImage* input = GetInput(0);
    if (input == nullptr)
        return;
    mWorldProfile = static_cast<CMProfileRef>(input->GetProfile());
    if (mWorldProfile == nullptr)
        return;
    const CMError status = CreateColorWorld(mWorldProfile, mXYZWorld, mOutputWorld);
    if (status != 0 && ImgLogOn(0))
        DebugStream() << "Failed to create XYZ colorworld (" << status << ")" << "\n";
}

void ImgSaturationOp::DropColorWorlds()
{
    if (mXYZWorld != nullptr || mOutputWorld != nullptr)
        DisposeColorWorld(mXYZWorld, mOutputWorld);
    mXYZWorld = nullptr;
    mOutputWorld = nullptr;
}

void ImgSaturationOp::DisposeColorWorld(CMWorldRef, CMWorldRef) {}

void ImgSaturationOp::OnBeginGetTile()
{
    if (mXYZWorld == nullptr)
        PrepareColorWorld();
}

void ImgSaturationOp::OnEndGetTile()
{
    // Idle buffers are freed after every tile request.
    InvalidateThreadData();
    if (mWorldStale && GetTileRefCount() == 0) {
        DropColorWorlds();
        mWorldStale = false;
        SetAltered();
    }
}

void ImgSaturationOp::ImageChanged(ImgImage* image, std::uint32_t slot)
{
    const std::lock_guard<std::recursive_mutex> guard(mProcessLock);
    ImgMonadicOp::ImageChanged(image, slot);
    if (image == nullptr)
        return;
    // Pages are read as three planes.
    const std::uint32_t channels = image->GetColorChannels();
    if (channels == 1 || channels == 2)
        ImgRaise(std::invalid_argument("ImgSaturationOp: input image channel mismatch"), kSource, __LINE__);
    if (mWorldProfile == nullptr || image->GetProfile() == mWorldProfile)
        return;
    if (GetTileRefCount() != 0) {
        mWorldStale = true;
        return;
    }
    DropColorWorlds();
}

ImgThreadDataIF* ImgSaturationOp::CreateThreadData(ImgThreadData&)
{
    auto* data = new ProcessData;
    data->withColors = mXYZWorld != nullptr && mOutputWorld != nullptr;
    return data;
}

bool ImgSaturationOp::GetGrayPage(ImgPage& input, std::uint32_t depth, std::vector<std::uint16_t>& grey)
{
    const ImgThreadDataHold hold(*this);
    auto* data = dynamic_cast<ProcessData*>(hold.Get());
    ImgAssert(data != nullptr, "pData", kSource, 138);
    if (mXYZWorld == nullptr || mOutputWorld == nullptr || !data->withColors)
        return false;
    const ImgDim& dim = input.GetDim();
    const std::size_t n = std::size_t(dim.nx) * dim.ny;
    if (data->colors.size() < n)
        data->colors.resize(n);
    CMColor* const colors = data->colors.data();
    const int up = 16 - int(input.GetDepth());
    const auto pack = [&](const auto* samples) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                colors[i].component[c] = std::uint16_t(samples[c * n + i] << up);
    };
    if (input.GetDepth() <= 8)
        pack(static_cast<const std::uint8_t*>(input.GetData()));
    else
        pack(static_cast<const std::uint16_t*>(input.GetData()));
    LogMatchFailure(CWMatchColors(mXYZWorld, colors, std::uint32_t(n)), "",
                    "saturation operator: failed to match colors (1)");
    for (std::size_t i = 0; i < n; ++i)
        colors[i].component[0] = colors[i].component[2] = colors[i].component[1];
    LogMatchFailure(CWMatchColors(mOutputWorld, colors, std::uint32_t(n)), "",
                    "saturation operator: failed to match colors (2)");
    grey.resize(n);
    const int down = 16 - int(depth);
    for (std::size_t i = 0; i < n; ++i)
        grey[i] = std::uint16_t(colors[i].component[1] >> down);
    return true;
}

void ImgSaturationOp::ProcessPage(ImgPage& input, ImgPage& output)
{
    const std::lock_guard<std::recursive_mutex> guard(mProcessLock);
    const std::uint32_t depth = output.GetDepth();
    std::vector<std::uint16_t> grey;
    if (!GetGrayPage(input, depth, grey)) {
        // No worlds (the input has no profile or they could not be made):
        // without a grey the colours pass unchanged.
        std::memcpy(output.GetData(), input.GetData(), std::min(input.GetSize(), output.GetSize()));
        return;
    }
    const ImgDim& dim = output.GetDim();
    const std::size_t n = std::size_t(dim.nx) * dim.ny;
    if (depth <= 8)
        DoSaturation(static_cast<const std::uint8_t*>(input.GetData()), static_cast<std::uint8_t*>(output.GetData()),
                     grey.data(), n, depth, mSaturation);
    else
        DoSaturation(static_cast<const std::uint16_t*>(input.GetData()),
                     static_cast<std::uint16_t*>(output.GetData()), grey.data(), n, depth, mSaturation);
}

void ImgSaturationOp::DoProcessColor(ImgColor& color)
{
    CMColor entry{};
    for (int c = 0; c < 3; ++c)
        entry.component[c] = std::uint16_t(std::min(std::max(color[c] * 65535, 0.0), 65535.0));
    LogMatchFailure(CWMatchColors(mXYZWorld, &entry, 1), "virtual void ImgSaturationOp::DoProcessColor(ImgColor &)",
                    ": saturation operator: failed to match colors (1)");
    entry.component[0] = entry.component[2] = entry.component[1];
    LogMatchFailure(CWMatchColors(mOutputWorld, &entry, 1), "", "saturation operator: failed to match colors (2)");
    const double g = entry.component[1] / 65535.0;
    for (int c = 0; c < 3; ++c)
        color[c] = (color[c] - g) * mSaturation[c] + g;
}
