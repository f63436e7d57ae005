// Changes the colourfulness of an RGB image per channel while keeping its
// luminance: each pixel's grey of equal luminance comes from a round trip
// through XYZ with the chroma removed (image profile to XYZ, X and Z set to
// Y, back to the image profile), and each channel moves away from or
// towards that grey by its factor. The colour worlds come from the
// subclass; they are made at the first tile request and renewed when the
// input's profile changes. Without worlds the input passes unchanged.
#pragma once

#include "ColorSync.h"
#include "ImgColor.h"
#include "ImgMonadicOp.h"
#include "ImgThreadData.h"

#include <mutex>
#include <vector>

class ImgSaturationOp : public ImgMonadicOp, public ImgThreadData {
public:
    class ProcessData : public ImgThreadDataIF {
    public:
        // Without both worlds there is no buffer to convert.
        bool withColors = false;
        std::vector<CMColor> colors;
    };

    // Saturation (1, 1, 1): an identity until a saturation is set.
    ImgSaturationOp();
    explicit ImgSaturationOp(const ImgColor& saturation);
    ImgSaturationOp(const ImgColor& saturation, ImgImage* input);
    // The subclass disposes its worlds in its own destructor.
    ~ImgSaturationOp() noexcept override;
    ImgSaturationOp(const ImgSaturationOp&) = delete;
    ImgSaturationOp& operator=(const ImgSaturationOp&) = delete;

    void SetSaturation(const ImgColor& saturation);
    const ImgColor& GetSaturation() const { return mSaturation; }
    void PrepareColorWorld();

    void OnBeginGetTile() override;
    void OnEndGetTile() override;
    // Throws std::invalid_argument for an input of one or two channels.
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    void DoProcessColor(ImgColor& color) override;
    void ProcessPage(ImgPage& input, ImgPage& output) override;
    ImgThreadDataIF* CreateThreadData(ImgThreadData& pool) override;

    virtual CMError CreateColorWorld(CMProfileRef profile, CMWorldRef& xyzWorld, CMWorldRef& outputWorld) = 0;
    virtual void DisposeColorWorld(CMWorldRef xyzWorld, CMWorldRef outputWorld);

protected:
    // Disposes both worlds through DisposeColorWorld and forgets them.
    void DropColorWorlds();

private:
    // The grey of equal luminance per pixel at the given depth; false
    // without worlds.
    bool GetGrayPage(ImgPage& input, std::uint32_t depth, std::vector<std::uint16_t>& grey);

    ImgColor mSaturation{1, 1, 1};
    CMProfileRef mWorldProfile = nullptr;
    bool mWorldStale = false;
    CMWorldRef mXYZWorld = nullptr;
    CMWorldRef mOutputWorld = nullptr;
    std::recursive_mutex mProcessLock;
};
