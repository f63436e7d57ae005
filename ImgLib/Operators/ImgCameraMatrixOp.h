// Turns camera RGB into the working colour space, pixel by pixel: each
// channel through an input table (to 11 or 16 bits), dark colours pulled
// towards grey, the camera matrix (the own 3 x 6 form, or a model of the
// processing library's colour management), optionally a colour world from
// a camera profile to a workspace profile, and each channel through an
// output table at the output depth. Parameters set while tiles are being
// computed wait until the last of them ends.
//
// Subclasses that make their colour worlds elsewhere override
// CreateColorWorld and DisposeColorWorld, and call DropColorWorld in their
// destructor so that their own DisposeColorWorld releases the world.
#pragma once

#include "ColorSync.h"
#include "ImgCameraMatrix.h"
#include "ImgColorMatrix.h"
#include "ImgLut.h"
#include "ImgMonadicOp.h"
#include "ImgThreadData.h"

#include <atomic>
#include <memory>
#include <vector>

class HalmoFarbmanagementInterface;

class ImgCameraMatrixOp : public ImgMonadicOp, public ImgThreadData {
public:
    class CameraLut : public ImgLut {
    public:
        using ImgLut::ImgLut;
        // The table while locked, else null.
        const char* Buffer() const { return mLut; }
    };

    class ProcessData : public ImgThreadDataIF {
    public:
        ~ProcessData() override;
        std::unique_ptr<HalmoFarbmanagementInterface> colorMgr;
        // With a colour world: one entry per pixel of the page at hand.
        bool withColors = false;
        std::vector<CMColor> colors;
    };

    ImgCameraMatrixOp();
    explicit ImgCameraMatrixOp(const ImgColorMatrix& outputMatrix);
    ImgCameraMatrixOp(const ImgColorMatrix& outputMatrix, ImgImage* input);
    ~ImgCameraMatrixOp() noexcept override;
    ImgCameraMatrixOp(const ImgCameraMatrixOp&) = delete;
    ImgCameraMatrixOp& operator=(const ImgCameraMatrixOp&) = delete;

    void SetCameraMatrix(const ImgCameraMatrix& matrix);
    // Applied after a 3 x 6 camera matrix when there is no colour world.
    void SetOutputMatrix(const ImgColorMatrix& matrix);
    // xyz: the matrix result reaches the world as XYZ in 1.15 fixed point,
    // else as RGB 0..65535.
    void SetColorWorkSpace(CMProfileRef camera, CMProfileRef workspace, bool xyz);
    // 0: the input's depth.
    void SetOutDepth(std::uint32_t bits);
    void SetXYZGain(double gain);
    // Luma below low becomes grey, at or above high stays; high 0 switches
    // the pull towards grey off.
    void SetDarkDesaturationThreshold(double low, double high);
    void UpdateMatrix();
    // Purges both tables' buffers.
    void Free();

    void* GetProfile() override;
    void OnBeginGetTile() override;
    void OnEndGetTile() override;
    // Throws std::invalid_argument for an input of one or two channels.
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    void DoProcessColor(ImgColor& color) override;
    void ProcessPage(ImgPage& input, ImgPage& output) override;
    ImgThreadDataIF* CreateThreadData(ImgThreadData& pool) override;

    using ImgOperator::ProcessColor;
    // One colour in 0..1 through matrix and colour world only; flag must be
    // false.
    void ProcessColor(ImgColor& color, bool flag) const;
    // The colour whose ProcessColor gives the given one, by damped
    // iteration; false when it does not come within 2e-4.
    bool InvProcessColor(ImgColor& color) const;

    virtual CMError CreateColorWorld(CMProfileRef camera, CMProfileRef workspace, CMWorldRef& world);
    virtual void DisposeColorWorld(CMWorldRef world);

    static void EnableMatrix(bool enable) { mDoMatrix.store(enable); }
    // m becomes the sRGB to XYZ matrix applied after m.
    static void ConvertSRGB2XYZ(ImgCameraMatrix& m);

    CameraLut& GetInLut() { return *mInLut; }
    CameraLut& GetOutLut() { return *mOutLut; }
    std::uint32_t GetLutDepth() const { return mLutDepth; }
    const ImgCameraMatrix& GetMatrix() const { return mMatrix; }

    static std::atomic<bool> mDoMatrix;
    static const ImgColor D50;
    static const ImgColorMatrix sRGB2XYZ;

protected:
    // Disposes the world through DisposeColorWorld and forgets it.
    void DropColorWorld();

private:
    struct Staged;

    std::uint32_t EffectiveDepth() const;
    void ApplyCameraMatrix(const ImgCameraMatrix& matrix);
    void ApplyOutputMatrix(const ImgColorMatrix& matrix);
    void ApplyColorWorkSpace(CMProfileRef camera, CMProfileRef workspace, bool xyz);
    void ApplyOutDepth(std::uint32_t bits);
    // The active matrix from the camera and output matrices.
    void ActivateMatrix();
    std::unique_ptr<HalmoFarbmanagementInterface> CreateHalmoColorMgr() const;
    // Runs the pixel path on n pixels of three planes each.
    template <typename In, typename Out>
    void Lookup(ProcessData& data, const In* const in[3], Out* const out[3], std::size_t n) const;
    // Takes a page's or colour's ProcessData and both tables' buffers.
    template <typename Run>
    void WithTables(int dataLine, int inLine, int outLine, Run run);
    // Applies a value at once, or stages it while tiles are being computed.
    template <typename Stage, typename Apply>
    void SetParameter(const char* signature, Stage stage, Apply apply);

    ImgCameraMatrix mMatrix;
    std::uint32_t mOutDepth = 0;
    std::uint32_t mLutDepth = 0;
    std::unique_ptr<CameraLut> mInLut;
    std::unique_ptr<CameraLut> mOutLut;
    double mXYZGain = 1.0;
    double mDarkDesatLow = 0;
    double mDarkDesatHigh = 0;
    CMWorldRef mColorWorld = nullptr;
    ImgCameraMatrix mCameraMatrix;
    ImgColorMatrix mOutputMatrix;
    std::unique_ptr<Staged> mStaged;
    std::unique_ptr<HalmoFarbmanagementInterface> mColorMgr;
    CMProfileRef mCameraProfile = nullptr;
    CMProfileRef mWorkspaceProfile = nullptr;
    bool mXYZMode = false;
};
