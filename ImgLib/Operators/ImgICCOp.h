// Converts an image from its own ICC profile into an output profile with a
// rendering intent, page by page, three or four channels in and out. The
// colour world comes from the subclass; it is made at the first tile
// request and dropped when the input's profile, the output profile or the
// intent changes. Without an input profile the pages are copied as they
// are. A profile or intent set while tiles are being computed waits until
// the last of them ends.
#pragma once

#include "ColorSync.h"
#include "ImgMonadicOp.h"

#include <mutex>

class ImgICCOp : public ImgMonadicOp {
public:
    // No output profile; an identity until a profile or intent is set.
    ImgICCOp();
    // Stays an identity until the profile or the intent is changed.
    explicit ImgICCOp(CMProfileRef profile);
    ImgICCOp(CMProfileRef profile, ImgImage* input);
    // The subclass disposes its world in its own destructor.
    ~ImgICCOp() override;
    ImgICCOp(const ImgICCOp&) = delete;
    ImgICCOp& operator=(const ImgICCOp&) = delete;

    void SetOutputProfile(CMProfileRef profile);
    void SetRenderingIntent(std::uint32_t intent);
    std::uint32_t GetRenderingIntent() const { return mIntent; }
    void PrepareColorWorld();

    std::uint32_t GetImageType() override;
    // The output profile: what the operators after this one see.
    void* GetProfile() override { return mOutputProfile; }
    void OnBeginGetTile() override;
    void OnEndGetTile() override;
    // Throws std::invalid_argument for an input of one or two channels.
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    void ProcessPage(ImgPage& input, ImgPage& output) override;

    virtual CMError CreateColorWorld(CMProfileRef source, CMProfileRef output, std::uint32_t intent,
                                     CMWorldRef& world) = 0;
    virtual void DisposeColorWorld(CMWorldRef world);

protected:
    // Disposes the world through DisposeColorWorld and forgets it.
    void DropColorWorld();

private:
    void DoSetOutputProfile(CMProfileRef profile);
    void DoSetRenderingIntent(std::uint32_t intent);

    CMProfileRef mOutputProfile = nullptr;
    CMProfileRef mSourceProfile = nullptr;
    std::uint32_t mIntent = 0;
    CMWorldRef mColorWorld = nullptr;
    std::recursive_mutex mProcessLock;
    bool mProfilePending = false;
    CMProfileRef mPendingProfile = nullptr;
    bool mIntentPending = false;
    std::uint32_t mPendingIntent = 0;
};
