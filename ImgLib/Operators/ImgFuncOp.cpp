#include "ImgFuncOp.h"

#include "ImgLibDebug.h"
#include "ImgLut.h"
#include "ImgMonitorHold.h"

#include <mutex>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgLutOp";

ImgLut& FunctionTable(ImgLutArray* table)
{
    auto* lut = dynamic_cast<ImgLut*>(table);
    ImgAssert(lut != nullptr, "theLut", kSource, 328);
    return *lut;
}

} // namespace

ImgFuncOp::ImgFuncOp(ImgColorFunc* function)
{
    SetDiagnosticName("ImgFuncOp");
    mBitDepth = 8;
    mColorChannels = 3;
    AdoptLut(new ImgLut(256, 8));
    SetColorFunc(function);
}

ImgFuncOp::ImgFuncOp(ImgColorFunc* function, ImgImage* input) : ImgFuncOp(function) { SetInput(input, 0); }

void ImgFuncOp::SetColorFunc(ImgColorFunc* function)
{
    {
        std::lock_guard<std::recursive_mutex> guard(ImageLock());
        if (GetTileRefCount() != 0) {
            mPendingFunc = function;
            mFuncPending = true;
            return;
        }
        FunctionTable(mLut).SetColorFunc(function);
        StopProcessing(function == nullptr);
    }
    SetAltered();
}

void ImgFuncOp::SetOutDepth(std::uint32_t bits)
{
    {
        std::lock_guard<std::recursive_mutex> guard(ImageLock());
        if (bits == mOutDepth)
            return;
        if (GetTileRefCount() != 0) {
            mPendingDepth = bits;
            mDepthPending = true;
            return;
        }
        mOutDepth = bits;
        if (bits != 0)
            mBitDepth = bits;
        else if (ImgImage* input = GetInput(0))
            mBitDepth = input->GetDepth();
        mLut->SetOutDepth(mBitDepth);
    }
    SetAltered();
}

void ImgFuncOp::OnEndGetTile()
{
    ImgLutOp::OnEndGetTile();
    if (GetTileRefCount() != 0)
        return;
    if (mFuncPending) {
        SetColorFunc(mPendingFunc);
        mFuncPending = false;
    }
    if (mDepthPending) {
        SetOutDepth(mPendingDepth);
        mDepthPending = false;
    }
}

void ImgFuncOp::ImageChanged(ImgImage* image, std::uint32_t)
{
    if (image == nullptr)
        return;
    image->GetDim(mDimension);
    mColorChannels = image->GetColorChannels();
    mBitDepth = mOutDepth != 0 ? mOutDepth : image->GetDepth();
    mLut->SetDepth(image->GetDepth(), mBitDepth);
}

void ImgFuncOp::DoProcessColor(ImgColor& color)
{
    ImgLut* const lut = &FunctionTable(mLut);
    const ImgMonitorHold hold(*lut);
    lut->ProcessColor(color);
}
