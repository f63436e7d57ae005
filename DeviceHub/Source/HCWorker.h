// The base of every worker: the life cycle of one step (idle, started,
// working, completed or stopped), the accounting of the job threads inside
// it, the chunked progress, the debug dump of a job's input and output and
// the worker's console command "Write2File". Concrete workers add their
// type, thread limit and work, and use the shared pieces below: the work
// prologue, the record check, the step protocol, the progress report and
// the destination hand-over.
//
// The main lock guards state, counts, run counter and job and is held while
// Started and Completed run; the progress lock guards the progress values.
#pragma once

#include "HCDebug.h"
#include "HCWorkerIF.h"
#include "TKCriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class HCCorrectionData;
class HCCorrectionIF;
class HCImage;
class HCJobQueue;
class HCMemoryIF;
class HCRetainCountAutoRetain;
class HCTransientAutoLock;
struct HCRawImage_v1;

class HC_EXPORT HCWorker : public HCWorkerIF, public virtual HCDebug {
public:
    // Bits of the mode.
    static constexpr int kModeInPlace = 1;
    static constexpr int kModeOnCopy = 2;

    HCWorker(HCJobQueue& queue, int mode);
    ~HCWorker() noexcept(false) override;

    HCWorker(const HCWorker&) = delete;
    HCWorker& operator=(const HCWorker&) = delete;

    int GetState() const override;
    int SetState(int state) override;
    HCJobIF* GetJob() override { return mJob.load(); }
    int GetThreadCount() const override;
    int GetNeedCount() const override;
    HCWorkerIF& operator++() override { return Increase(1); }
    HCWorkerIF& operator--() override { return Decrease(1); }
    HCWorkerIF& Increase(unsigned int count) override;
    HCWorkerIF& Decrease(unsigned int count) override;
    unsigned int GetSteps() const override;
    unsigned int GetTotal() const override;
    unsigned int SetTotal(unsigned int total) override;
    unsigned int GetProgress() const override;
    bool SetProgress(unsigned int progress) override;
    bool SetProgress(unsigned int progress, unsigned int total) override;
    bool IncProgress(unsigned int count) override;
    bool IsWorkingInPlace() const override { return (mMode & kModeInPlace) != 0; }
    bool IsWorkingOnCopy() const override { return (mMode & kModeOnCopy) != 0; }
    std::uint64_t GetTargetSize(void* data) const override;
    int Run() override;
    bool TakeThread() override;
    int RunTaken(bool& completedStep) override;
    int Start(HCJobIF& job, unsigned int steps) override;
    int Stop() override { return 0; }
    int Abort() override { return 0; }
    void Completed() override;

    virtual void Started();
    virtual void Write2File(const TKList<TKString>& params, int level);
    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;
    void Print(const TKList<TKString>& params, int level) override;

    // Writes the memory as a dump file of the armed dump, named after the
    // text, for the job of that data id.
    void Write(const TKString& name, std::uint64_t dataID, HCMemoryIF& memory);

protected:
    // What a step works on: the job's data (held for the step) and image,
    // the source (the image's memory) and the destination (the data's
    // destination memory, or the source without one), both locked for the
    // step; the job is set running and the source must be valid.
    class HC_EXPORT WorkPrologue {
    public:
        explicit WorkPrologue(HCWorker& worker);
        ~WorkPrologue();
        WorkPrologue(const WorkPrologue&) = delete;
        WorkPrologue& operator=(const WorkPrologue&) = delete;

        HCCorrectionData& Data() const { return *mData; }
        HCImage& Image() const { return *mImage; }
        HCMemoryIF& Source() const { return *mSource; }
        HCMemoryIF& Destination() const { return *mDestination; }

    private:
        HCCorrectionData* mData;
        std::unique_ptr<HCRetainCountAutoRetain> mHold;
        HCImage* mImage;
        HCMemoryIF* mSource;
        HCMemoryIF* mDestination;
        std::unique_ptr<HCTransientAutoLock> mSourceLock;
        std::unique_ptr<HCTransientAutoLock> mDestinationLock;
    };

    // The record comes with the device: its depth must lie in 1 to 16 and
    // the bytes it describes must lie within each memory. A record that does
    // not fit is logged on "Allways" and the step must write nothing.
    bool RecordFits(const HCRawImage_v1& raw, std::uint64_t sourceBytes, const HCMemoryIF& source,
                    std::uint64_t destinationBytes, const HCMemoryIF& destination) const;

    // The step protocol: working state, and the first report of a work of
    // that total; true when it answered stop (nothing is to be done).
    bool BeginSteps(unsigned int total);
    // Completed state and the last report; the state when that answered
    // stop, else 0.
    int EndSteps();

    // The report of the progress words to the correction part; a true answer
    // sets the stopped state.
    bool ReportProgress(HCCorrectionIF& correction, unsigned int progress, unsigned int total);

    // The image of the correction data a target size is asked for; data and
    // image must exist.
    static const HCImage& TargetImage(const void* data);

    // The correction data of the running job, which must have an image.
    HCCorrectionData& JobData();

    // Makes the data's destination memory the image's memory, then completes
    // the step.
    void HandOverDestination();

    // The progress of this class alone, for the overriding forms.
    bool BaseSetProgress(unsigned int progress);

private:
    static const TKList<Command<HCWorker>>& sCommands();
    void enterLocked();
    bool leave();
    void completeStep();
    void logFailure(const char* where, const std::exception* failure) const;
    void writeSettingLine() const;
    void dumpContent(HCJobIF& job, const char* suffix);
    // The folder, the separator (none after the folder "/"), the base name,
    // the name and the extension.
    std::string dumpPath(const char* separator, const std::string& name) const;

    int mState = kWorkerNew;
    int mThreadCount = 0;
    int mNeedCount = 0;
    unsigned int mRunCount = 0;
    std::atomic<HCJobIF*> mJob{nullptr};
    HCJobQueue& mQueue;
    const int mMode;
    mutable TKDbgCriticalSection mLock;
    unsigned int mProgress = 0;
    unsigned int mTotal = 100;
    unsigned int mSteps = 10;
    unsigned int mStepSize = 10;
    unsigned int mStep = 0;
    mutable TKDbgCriticalSection mProgressLock;
    TKString mWriteFolder;
    TKString mWriteName;
    TKString mWriteExtension;
    int mWriteEnabled = 0;
    std::uint64_t mWriteDataID = ~std::uint64_t(0);
};
