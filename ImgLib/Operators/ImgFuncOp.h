// Applies a colour function's tone curve to an image through a table it
// owns, at a chosen output depth. A new function or depth asked for while
// tiles are being computed waits until the last of them ends.
#pragma once

#include "ImgLutOp.h"

class ImgColorFunc;

class ImgFuncOp : public ImgLutOp {
public:
    // A null function leaves the input untouched until one is set.
    explicit ImgFuncOp(ImgColorFunc* function);
    ImgFuncOp(ImgColorFunc* function, ImgImage* input);

    void SetColorFunc(ImgColorFunc* function);
    // 0: the input's depth.
    void SetOutDepth(std::uint32_t bits);
    std::uint32_t GetOutDepth() const { return mOutDepth; }

    void OnEndGetTile() override;
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    // Applies the function itself, not its quantised table.
    void DoProcessColor(ImgColor& color) override;

private:
    std::uint32_t mOutDepth = 0;
    bool mFuncPending = false;
    ImgColorFunc* mPendingFunc = nullptr;
    bool mDepthPending = false;
    std::uint32_t mPendingDepth = 0;
};
