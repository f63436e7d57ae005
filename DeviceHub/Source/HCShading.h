// The worker of type 'Shad': removes, in place, the dark signal and the
// flat-field non-uniformity of every raw image of a correction job. Per image
// it chooses at most two black data bracketing the image's integration time,
// maps each raw value through the linearisation table of its colour
// position, subtracts the black level interpolated to the image's time,
// scales by the white reference onto the white aim of the colour position
// and adds a fixed black aim. With the shading table on, the per-pixel factor
// and offset are computed once and reused for the following images of the
// same time and gain.
//
// The image is cut into one tile of whole row pairs per processor; each job
// thread shades its own tile. The setup (geometry, linearisation tables,
// white reference and its aims, shading table, shading description) follows
// the camera through the camera-state hooks and the console commands.
//
// Setup and steps: a hook or command changes the setup at once only when it
// takes the setup lock without waiting and no step runs; otherwise the
// change is marked and made by the next step's start, which runs alone. So a
// step always works with whole tables, and a hook never waits for a step (a
// step reports progress to the application, whose lock a hook's caller may
// hold, and takes the console lock that a command holds when it makes a
// memory object).
#pragma once

#include "HCCameraState.h"
#include "HCConversion.h"
#include "HCShadingDispatch.h"
#include "HCShadingHistogram.h"
#include "HCShadingSelection.h"
#include "HCWorker.h"
#include "TKCriticalSection.h"
#include "TKMemory.h"
#include "TKPath.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class HCCameraBase;
class HCCorrection;
class HCCorrectionIF;
class HCImage;
class HCMemoryIF;

class HC_EXPORT HCShading : public HCWorker, public HCCameraState, public virtual HCDebug {
public:
    // Bits of the rebuild word.
    enum : std::uint32_t {
        kBlackDataChanged = 0x1,
        kBlackDataChangedToo = 0x2,
        kLUTDue = 0x4,
        kTableDue = 0x8,
    };

    HCShading(HCCameraBase& camera, HCCorrection& correction);
    ~HCShading() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerShading; }
    unsigned int GetMaxThreadCount() const override { return mMaxThreadCount; }
    std::uint64_t GetTargetSize(void*) const override { return 0; }
    // A progress that reached a new step is reported to the correction part;
    // its true answer stops the worker.
    bool SetProgress(unsigned int progress) override;
    bool SetProgress(unsigned int progress, unsigned int total) override;
    bool IncProgress(unsigned int steps) override;
    void Started() override;
    int Work(unsigned int tile) override;
    void Completed() override;

    // The console.
    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;
    void Print(const TKList<TKString>& params, int level) override;
    virtual void Shading(const TKList<TKString>& params, int level);
    virtual void Linearization(const TKList<TKString>& params, int level);
    virtual void Track(const TKList<TKString>& params, int level);
    virtual void ShadingTable(const TKList<TKString>& params, int level);
    virtual void Progress(const TKList<TKString>& params, int level);
    virtual void Histogram(const TKList<TKString>& params, int level);

    // The camera-state hooks.
    void OnValidCameraData() override;
    void OnCorrectionUsed() override;
    void OnCorrectionUnused() override;

    // The white reference: the camera's own, or the user shading file.
    void SetFactoryShading();
    void SetUserShading(TKPath path);
    // Empty while the factory shading is chosen.
    TKPath GetUserShading() const;

    // One purge lock on the shading table more or less; nothing while the
    // table is off or while switching it on waits for the next step.
    void LockTable();
    void UnlockTable();

    // What the dump shows, for its readers; read between steps.
    std::uint32_t GetShadingState() const;
    HCShadingHistogram::Levels GetWhiteAims() const;
    HCShaderInfo_v1 GetShaderInfo() const;
    bool HasShadingTable() const;
    bool HasWhiteRef() const;

protected:
    using CacheSizeHints = std::function<void(std::uint64_t, std::uint64_t, std::uint64_t)>;
    // Over any queue and progress receiver; the cache-size hint differences
    // go to `hints`.
    HCShading(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction, CacheSizeHints hints);

private:
    // Setup changes a hook or command asks for, made in this order.
    enum : std::uint32_t {
        kSetupDrop = 0x1,          // correction no longer used: table, black data, white reference go
        kSetupProperties = 0x2,    // geometry and cache-size hints
        kSetupLinearization = 0x4, // factors and lookup-table memory
        kSetupWhite = 0x8,         // white reference and its aims
        kSetupTable = 0x10,        // table memory allocated or released
        kSetupShaderInfo = 0x20,   // shading description
        kSetupUsed = kSetupWhite | kSetupTable | kSetupShaderInfo,
        kSetupAll = kSetupProperties | kSetupLinearization | kSetupUsed,
    };
    class Steps;

    static const TKList<Command<HCShading>>& sCommands();

    // Marks the changes and makes them now when no step runs and the setup
    // lock is free.
    void RequestSetup(std::uint32_t changes);
    void RequestSetupFromHook(std::uint32_t changes);
    // Makes every marked change; the setup lock is held and no step runs.
    void MakePendingSetup();
    void MakeSetup(std::uint32_t changes);

    void Update();
    void UpdateProperties();
    void UpdateCacheSizeHint();
    void SetCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize);
    void UpdateLinearizationData();
    void UpdateLinearizationLUT();
    void CheckLinearizationLUT(double gain);
    int PrepareLinearizationLUT(double gain);
    void UpdateWhiteRef();
    void UpdateWhiteValues();
    void UpdateShadingTable();
    void CheckShadingTable(double time, double gain);
    void UpdateShaderInfo();
    void SetShaderInfo(const HCBlackShadingData& datum, unsigned int index);
    void SetBlackShadingData(HCCorrectionData& data);
    bool IsShadingTableNeeded() const;
    void ResetShaderData();
    void ResetWhiteRef();
    void ResetShadingTable();
    void ResetLinearization();
    void DropCorrectionSetup();
    void Reset();

    // True when the image, the white reference and the black references of
    // the step are planes of the worker's geometry that their memories hold;
    // else logs why on "Allways".
    bool StepInputsFit(const HCImage& image);
    // Shades one tile; false when it was not shaded completely.
    bool ShadeTile(unsigned int tile, HCImage& image);
    // One line on "Correction" about the step, with its black data or not.
    void TraceStep(const char* function, int line, HCCorrectionData& data, const char* suffix,
                   bool withBlackData = true) const;
    bool Report(bool advanced);
    // The table memory LockTable and UnlockTable work on, null when they do
    // nothing; mTableLock is held.
    HCMemoryIF* TableToLock() const;
    void ReplyOnOff(const char* what, bool on, const char* onWord = "on", const char* offWord = "off") const;
    // The switch a parameter list of on/off words asks for: 0 or 1, -1 for
    // none, -2 after a word that is neither (the help was written).
    int OnOffParameter(const TKList<TKString>& params);

    HCCameraBase& mCamera;
    std::uint32_t mIsConnected = 0;
    HCCorrectionIF& mCorrection;
    CacheSizeHints mCacheSizeHints;
    std::uint32_t mShadingState = 0;
    std::uint32_t mWidth = 0, mHeight = 0, mDepth = 0;
    HCShadingSelection mBlackShadingDatas;
    _HCShaderInfo_ mShaderInfo;
    mutable TKDbgCriticalSection mShaderInfoLock;
    HCImage* mWhiteRef = nullptr;
    HCShadingHistogram::Levels mWhiteRef99{};
    HCMemoryIF* mShadingTableMemory = nullptr;
    // Guards the table pointer between the table's lock calls and its
    // release.
    mutable std::mutex mTableLock;
    // LockTable calls that found the table switched on but not yet made.
    std::uint32_t mSkippedTableLocks = 0;
    double mIntegrationTime = 0.0;
    TKMemory mLinearizationDataMemory;
    double mLinearizationGain = 1.0;
    TKMemory mLinearizationLUTMemory;
    // The switches: written by commands on the console's thread, read once
    // per step or tile.
    std::atomic<std::uint32_t> mIsShadingTableEnabled;
    std::atomic<std::uint32_t> mIsLinearizationEnabled{1};
    std::atomic<std::uint32_t> mIsShadingEnabled{1};
    std::atomic<std::uint32_t> mIsTrackEnabled{0};
    std::atomic<std::uint32_t> mTrackX{0}, mTrackY{0};
    std::atomic<std::uint32_t> mIsProgressEnabled{1};
    std::atomic<std::int32_t> mHistogramType{HCShadingHistogram::eHistogram_Default};
    // The shading choice.
    mutable std::mutex mChoiceLock;
    std::uint32_t mIsUserShading = 0;
    TKPath mUserShadingPath;
    double mStartTime = 0.0, mFinishTime = 0.0;
    std::uint64_t mMinSize = 0, mOptSize = 0, mMaxSize = 0;
    const std::uint32_t mMaxThreadCount;

    // Setup against steps.
    mutable std::mutex mSetupLock;
    bool mStepRunning = false;
    mutable std::mutex mPendingLock;
    std::uint32_t mPendingSetup = 0;

    // The step in hand, fixed by Started for every tile.
    HCShadingDispatch::Inputs mStep;
    bool mStepReady = false;
    bool mStepTable = false;
    bool mStepShading = false;
    bool mStepProgress = false;
    bool mStepTableLocked = false;
    // Tiles shaded and table ranges built completely in this step.
    std::atomic<std::uint32_t> mTilesShaded{0};
    std::atomic<std::uint32_t> mTablesPrepared{0};
};
