#include "ImgOperator.h"

#include "ImgColor.h"
#include "ImgLibDebug.h"

std::atomic<bool> ImgOperator::mDoProcessing{true};

ImgOperator::ImgOperator(std::uint32_t imageInputs, std::uint32_t resourceInputs)
    : ImgCacheImage(imageInputs, resourceInputs)
{
}

void ImgOperator::InputChanged(TKLink* input)
{
    const std::uint32_t slot = GetInputIndex(input);
    if (slot != kNoInput) {
        if (slot < GetImageInputs())
            ImageChanged(dynamic_cast<ImgImage*>(input), slot);
        else
            ResourceChanged(input, slot - GetImageInputs());
    }
    ImgCacheImage::SetAltered();
}

void ImgOperator::Enable(bool enable)
{
    if (mEnabled == enable)
        return;
    if (enable)
        EnableOp();
    else
        DisableOp();
    mEnabled = enable;
    ImgCacheImage::SetAltered();
}

void ImgOperator::DoProcessColor(ImgColor&)
{
    if (ImgLogOn(0)) {
        const char* name = GetDiagnosticName();
        DebugStream() << "virtual void ImgOperator::DoProcessColor(ImgColor &)" << ": not implemented for class "
                      << (name != nullptr ? name : "") << "\n";
    }
}

void ImgOperator::IterateProcessColor(ImgColor& color)
{
    if (GetImageInputs() > 0)
        if (auto* input = dynamic_cast<ImgOperator*>(GetInput(0)))
            input->IterateProcessColor(color);
    if (IsActive())
        DoProcessColor(color);
}

void ImgOperator::ProcessColor(ImgColor& color)
{
    PrepareProcessing();
    try {
        IterateProcessColor(color);
    } catch (...) {
        // The colour keeps what the operators before the failure made of it.
    }
    FinishProcessing();
}
