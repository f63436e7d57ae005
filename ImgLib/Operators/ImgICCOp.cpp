#include "ImgICCOp.h"

#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "TKIccProfile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgICCOp";

void Note(const char* signature, const char* text)
{
    if (ImgLogOn(6))
        DebugStream() << signature << text << "\n";
}

template <typename T>
void DoColorMatch(CMWorldRef world, const T* in, T* out, std::size_t n, std::uint32_t depth,
                  std::uint32_t inChannels, std::uint32_t outChannels)
{
    std::vector<CMColor> colors(n);
    const int shift = 16 - int(depth);
    const std::size_t inPlanes = inChannels == 4 ? 4 : 3;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < inPlanes; ++c)
            colors[i].component[c] = std::uint16_t(in[c * n + i] << shift);
    if (CWMatchColors(world, colors.data(), std::uint32_t(n)) != 0 && ImgLogOn(0))
        DebugStream() << "ImgICCOp: failed to match colors (1)" << "\n";
    const std::size_t outPlanes = outChannels == 4 ? 4 : 3;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < outPlanes; ++c)
            out[c * n + i] = T(colors[i].component[c] >> shift);
}

} // namespace

ImgICCOp::ImgICCOp() : ImgMonadicOp(1)
{
    SetDiagnosticName("ImgICCOp");
    StopProcessing(true);
}

ImgICCOp::ImgICCOp(CMProfileRef profile) : ImgICCOp() { mOutputProfile = profile; }

ImgICCOp::ImgICCOp(CMProfileRef profile, ImgImage* input) : ImgICCOp(profile)
{
    StopProcessing(false);
    SetInput(input, 0);
}

ImgICCOp::~ImgICCOp() { mColorWorld = nullptr; }

void ImgICCOp::SetOutputProfile(CMProfileRef profile)
{
    std::lock_guard<std::recursive_mutex> guard(ImageLock());
    if (GetTileRefCount() != 0) {
        Note("void ImgICCOp::SetOutputProfile(const TKIccProfileRef)", ": image parameters are locked!");
        mPendingProfile = profile;
        mProfilePending = true;
        return;
    }
    DoSetOutputProfile(profile);
}

void ImgICCOp::DoSetOutputProfile(CMProfileRef profile)
{
    if (profile == mOutputProfile)
        return;
    mOutputProfile = profile;
    StopProcessing(false);
    DropColorWorld();
    // A CMYK output needs a fourth plane; the count is never lowered here.
    const std::uint32_t n = TKGetIccProfileNumDeviceColorChannels(profile);
    mColorChannels = std::max(mColorChannels, n);
    mDimension.nc = std::max(mDimension.nc, n);
    SetAltered();
}

void ImgICCOp::SetRenderingIntent(std::uint32_t intent)
{
    std::lock_guard<std::recursive_mutex> guard(ImageLock());
    if (GetTileRefCount() != 0) {
        Note("void ImgICCOp::SetRenderingIntent(const UInt32)", ": image parameters are locked!");
        mPendingIntent = intent;
        mIntentPending = true;
        return;
    }
    DoSetRenderingIntent(intent);
}

void ImgICCOp::DoSetRenderingIntent(std::uint32_t intent)
{
    if (intent == mIntent)
        return;
    mIntent = intent;
    StopProcessing(false);
    DropColorWorld();
    SetAltered();
}

void ImgICCOp::DropColorWorld()
{
    if (mColorWorld != nullptr)
        DisposeColorWorld(mColorWorld);
    mColorWorld = nullptr;
}

void ImgICCOp::DisposeColorWorld(CMWorldRef) {}

std::uint32_t ImgICCOp::GetImageType() { return IsActive() ? 2 : ImgImage::GetImageType(); }

void ImgICCOp::PrepareColorWorld()
{
    ImgImage* input = GetInput(0);
    if (input == nullptr)
        return;
    mSourceProfile = static_cast<CMProfileRef>(input->GetProfile());
    if (mSourceProfile == nullptr)
        return;
    const CMError status = CreateColorWorld(mSourceProfile, mOutputProfile, mIntent, mColorWorld);
    if (status != 0 && ImgLogOn(0))
        DebugStream() << "ImgICCOp: Failed to create XYZ colorworld (" << status << ")" << "\n";
}

void ImgICCOp::OnBeginGetTile()
{
    if (mColorWorld == nullptr)
        PrepareColorWorld();
}

void ImgICCOp::OnEndGetTile()
{
    if (GetTileRefCount() != 0)
        return;
    if (mProfilePending) {
        Note("virtual void ImgICCOp::OnEndGetTile()", ": accept new parameter output profile");
        mProfilePending = false;
        DoSetOutputProfile(mPendingProfile);
    }
    if (mIntentPending) {
        Note("virtual void ImgICCOp::OnEndGetTile()", ": accept new parameter rendering intent");
        mIntentPending = false;
        DoSetRenderingIntent(mPendingIntent);
    }
}

void ImgICCOp::ImageChanged(ImgImage* image, std::uint32_t slot)
{
    const std::lock_guard<std::recursive_mutex> guard(mProcessLock);
    ImgImage* input = GetInput(0);
    if (input != nullptr && input->GetProfile() != mSourceProfile)
        DropColorWorld();
    ImgMonadicOp::ImageChanged(image, slot);
    // Pages are read as three planes at least.
    const std::uint32_t channels = image != nullptr ? image->GetColorChannels() : 0;
    if (channels == 1 || channels == 2)
        ImgRaise(std::invalid_argument("ImgICCOp: input image channel mismatch"), kSource, __LINE__);
}

void ImgICCOp::ProcessPage(ImgPage& input, ImgPage& output)
{
    if (ImgLogOn(6))
        DebugStream() << "virtual void ImgICCOp::ProcessPage(ImgPage *, ImgPage *)"
                      << "ImgICCOp::ProcessPage to " << static_cast<const void*>(&output) << "\n";
    const std::lock_guard<std::recursive_mutex> guard(mProcessLock);
    ImgAssert(input.GetDepth() == output.GetDepth(), "src->mDepth == dst->mDepth", kSource, 206);
    const ImgDim& dim = output.GetDim();
    const std::size_t n = std::size_t(dim.nx) * dim.ny;
    if (mColorWorld != nullptr) {
        const std::uint32_t depth = input.GetDepth();
        if (depth <= 8)
            DoColorMatch(mColorWorld, static_cast<const std::uint8_t*>(input.GetData()),
                         static_cast<std::uint8_t*>(output.GetData()), n, depth, input.GetDim().nc, dim.nc);
        else
            DoColorMatch(mColorWorld, static_cast<const std::uint16_t*>(input.GetData()),
                         static_cast<std::uint16_t*>(output.GetData()), n, depth, input.GetDim().nc, dim.nc);
        return;
    }
    ImgAssert(input.GetDim().nc == dim.nc, "src->mDim.c == dst->mDim.c", kSource, 212);
    std::memcpy(output.GetData(), input.GetData(), output.GetSize());
}
