#include "HCWorker.h"

#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCImage.h"
#include "HCJobIF.h"
#include "HCJobQueue.h"
#include "HCMemoryIF.h"
#include "HCPrintLayout.h"
#include "HCRetainCountIF.h"
#include "HCTransientIF.h"
#include "TKFileSystem.h"
#include "TKLogFile.h"
#include "TKPath.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr std::uint64_t kNoDataID = ~std::uint64_t(0);

void logInfo(const std::string& line) { HCLogLine(eHCDebugInfo, line.c_str()); }

std::string text(const TKString& value) { return value.GetCString(); }

} // namespace

HCWorkerIF::~HCWorkerIF() noexcept(false) = default;

HCWorker::HCWorker(HCJobQueue& queue, int mode)
    : HCDebug("HCWorker", "")
    , mQueue(queue)
    , mMode(mode)
{
}

HCWorker::~HCWorker() noexcept(false) = default;

const TKList<HCDebug::Command<HCWorker>>& HCWorker::sCommands()
{
    static const TKList<Command<HCWorker>>* const sTable = [] {
        auto* table = new TKList<Command<HCWorker>>;
        table->Append(Command<HCWorker>{
            "Write2File", "Write2File [name] - save next input-/output-image to file", &HCWorker::Write2File});
        return table;
    }();
    return *sTable;
}

int HCWorker::GetState() const
{
    TKCriticalSectionAutoBlock block(mLock);
    return mState;
}

int HCWorker::SetState(int state)
{
    TKCriticalSectionAutoBlock block(mLock);
    const int previous = mState;
    mState = state;
    return previous;
}

int HCWorker::GetThreadCount() const
{
    TKCriticalSectionAutoBlock block(mLock);
    return mThreadCount;
}

int HCWorker::GetNeedCount() const
{
    TKCriticalSectionAutoBlock block(mLock);
    return mNeedCount;
}

HCWorkerIF& HCWorker::Increase(unsigned int count)
{
    TKCriticalSectionAutoBlock block(mLock);
    if (std::uint64_t(unsigned(mNeedCount)) + count > GetMaxThreadCount())
        HCRaiseAssertion("mNeedCount + iNumber <= GetMaxThreadCount()", __FILE__, __LINE__);
    mNeedCount += int(count);
    return *this;
}

HCWorkerIF& HCWorker::Decrease(unsigned int count)
{
    TKCriticalSectionAutoBlock block(mLock);
    if (count > unsigned(mNeedCount))
        HCRaiseAssertion("iNumber <= mNeedCount", __FILE__, __LINE__);
    mNeedCount -= int(count);
    return *this;
}

unsigned int HCWorker::GetSteps() const
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    return mSteps;
}

unsigned int HCWorker::GetTotal() const
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    return mTotal;
}

unsigned int HCWorker::GetProgress() const
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    return mProgress;
}

unsigned int HCWorker::SetTotal(unsigned int total)
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    mTotal = total;
    if (mSteps != 0) {
        mStepSize = total / mSteps;
        mStep = mProgress / mSteps;
    } else {
        mStepSize = 0;
        mStep = 0;
    }
    return 0;
}

bool HCWorker::BaseSetProgress(unsigned int progress)
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    mProgress = std::min(progress, mTotal);
    const unsigned int step = mStepSize != 0 ? mProgress / mStepSize : 0;
    const bool grew = step > mStep;
    mStep = step;
    return grew;
}

bool HCWorker::SetProgress(unsigned int progress) { return BaseSetProgress(progress); }

bool HCWorker::SetProgress(unsigned int progress, unsigned int total)
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    if (total != mTotal) {
        mTotal = total;
        if (mSteps != 0) {
            mStepSize = total / mSteps;
            mStep = total < mSteps ? 0 : mProgress / mStepSize;
        } else {
            mStepSize = 0;
            mStep = 0;
        }
    }
    return BaseSetProgress(progress);
}

bool HCWorker::IncProgress(unsigned int count)
{
    TKCriticalSectionAutoBlock block(mProgressLock);
    return BaseSetProgress(mProgress + count);
}

std::uint64_t HCWorker::GetTargetSize(void*) const { return 0; }

int HCWorker::Start(HCJobIF& job, unsigned int steps)
{
    TKCriticalSectionAutoBlock block(mLock);
    {
        TKCriticalSectionAutoBlock progress(mProgressLock);
        mSteps = steps;
    }
    mJob = &job;
    mNeedCount = int(GetMaxThreadCount());
    mState = kWorkerStarted;
    mQueue.Trigger(unsigned(mNeedCount));
    return 0;
}

void HCWorker::enterLocked()
{
    if (mThreadCount++ == 0 && mRunCount == 0) {
        mState = kWorkerWorking;
        TKCriticalSectionAutoBlock progress(mProgressLock);
        mProgress = 0;
    }
}

bool HCWorker::TakeThread()
{
    TKCriticalSectionAutoBlock block(mLock);
    if (mNeedCount <= 0 || mJob.load() == nullptr)
        return false;
    --mNeedCount;
    enterLocked();
    return true;
}

int HCWorker::Run()
{
    {
        TKCriticalSectionAutoBlock block(mLock);
        enterLocked();
    }
    bool completedStep = false;
    return RunTaken(completedStep);
}

void HCWorker::logFailure(const char* where, const std::exception* failure) const
{
    std::string line = where;
    line += " unexpected exception";
    if (failure != nullptr) {
        line += ": ";
        line += failure->what();
    }
    HCLogLine(eHCDebugAllways, line.c_str());
}

int HCWorker::RunTaken(bool& completedStep)
{
    unsigned int index = 0;
    bool started = false;
    try {
        TKCriticalSectionAutoBlock block(mLock);
        index = mRunCount++;
        if (index == 0)
            Started();
        started = true;
    } catch (const std::exception& failure) {
        logFailure("virtual int HCWorker::Run()", &failure);
    } catch (...) {
        logFailure("virtual int HCWorker::Run()", nullptr);
    }
    int result = 0;
    if (started) {
        try {
            result = Work(index);
        } catch (const std::exception& failure) {
            logFailure("virtual int HCWorker::Run()", &failure);
            result = 0;
        } catch (...) {
            logFailure("virtual int HCWorker::Run()", nullptr);
            result = 0;
        }
    }
    completedStep = leave();
    return result;
}

bool HCWorker::leave()
{
    TKCriticalSectionAutoBlock block(mLock);
    --mThreadCount;
    if (mThreadCount != 0 || mNeedCount != 0)
        return false;
    completeStep();
    return true;
}

void HCWorker::completeStep()
{
    try {
        Completed();
        return;
    } catch (const std::exception& failure) {
        logFailure("virtual void HCWorker::Completed()", &failure);
    } catch (...) {
        logFailure("virtual void HCWorker::Completed()", nullptr);
    }
    // The completion failed part way: the step still ends once, so that the
    // queue goes on with the job and the jobs after it.
    if (mState != kWorkerStopped)
        mState = kWorkerCompleted;
    HCJobIF* const job = mJob.exchange(nullptr);
    if (job != nullptr) {
        try {
            job->Completed();
        } catch (const std::exception& failure) {
            logFailure("virtual void HCWorker::Completed()", &failure);
        }
    }
    mRunCount = 0;
    TKCriticalSectionAutoBlock progress(mProgressLock);
    mProgress = 0;
}

void HCWorker::dumpContent(HCJobIF& job, const char* suffix)
{
    if (mWriteEnabled == 0)
        return;
    HCMemoryIF* const theMemory = job.GetDataContent();
    if (theMemory == nullptr)
        HCRaiseAssertion("theMemory", __FILE__, __LINE__);
    TKString name = job.GetDataDescription();
    name += suffix;
    Write(name, job.GetDataID(), *theMemory);
}

void HCWorker::Started()
{
    if (mWriteEnabled == 0)
        return;
    HCJobIF* const job = mJob.load();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    dumpContent(*job, "_src");
}

void HCWorker::Completed()
{
    TKCriticalSectionAutoBlock block(mLock);
    if (mState != kWorkerStopped)
        mState = kWorkerCompleted;
    HCJobIF* const job = mJob.load();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    dumpContent(*job, "_dst");
    job->Completed();
    mJob = nullptr;
    mRunCount = 0;
    TKCriticalSectionAutoBlock progress(mProgressLock);
    mProgress = 0;
}

void HCWorker::Write(const TKString& name, std::uint64_t dataID, HCMemoryIF& memory)
{
    HCTransientAutoLock hold(memory);
    const void* const theData = memory.GetBuffer();
    const std::uint64_t theSize = memory.GetSize();
    if (theData == nullptr || theSize == 0)
        HCRaiseAssertion("theData && theSize", __FILE__, __LINE__);
    TKCriticalSectionAutoBlock block(mLock);
    if (mWriteEnabled == 0)
        return;
    if (mWriteDataID == kNoDataID) {
        mWriteDataID = dataID;
    } else if (mWriteDataID != dataID) {
        mWriteEnabled = 0;
        mWriteDataID = kNoDataID;
        return;
    }
    const std::string path = dumpPath("/", "_" + text(name));
    int file = -1;
    if (TKFSOpen(TKPath(TKString(path.c_str())), 'w', file) != 0)
        return; // a dump that cannot be written is skipped
    logInfo("HCWorker: write to file \"" + path + "\".");
    long long count = static_cast<long long>(theSize);
    TKFSWrite(file, count, theData);
    TKFSClose(file);
}

void HCWorker::writeSettingLine() const
{
    if (mWriteEnabled == 0) {
        logInfo("HCWorker: write to file is disabled.");
        return;
    }
    logInfo("HCWorker: write to file \"" + dumpPath(mWriteFolder.IsEmpty() ? "" : "/", "") + "\".");
}

std::string HCWorker::dumpPath(const char* separator, const std::string& name) const
{
    std::string path = text(mWriteFolder);
    if (path != "/")
        path += separator;
    return path + text(mWriteName) + name + "." + text(mWriteExtension);
}

void HCWorker::Write2File(const TKList<TKString>& params, int)
{
    TKCriticalSectionAutoBlock block(mLock);
    if (params.Count() == 0) {
        writeSettingLine();
        return;
    }
    TKString folder;
    TKString name;
    TKString extension;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKPath path(*params.Get(i));
        if (TKFSIsFolder(path)) {
            path.GetFilePath(folder);
            name = GetName();
            extension = "raw";
            continue;
        }
        TKPath parent(path);
        parent.DeleteLastPathComponent();
        if (path.IsFileNameValid() && parent.HasPath() && TKFSIsFolder(parent)) {
            parent.GetFilePath(folder);
            path.GetFileName(name, true);
            path.GetFileExtension(extension);
            if (extension.IsEmpty())
                extension = "raw";
            continue;
        }
        Help(TKList<TKString>(), 0);
        return;
    }
    mWriteFolder = folder;
    mWriteName = name;
    mWriteExtension = extension;
    mWriteEnabled = 1;
    mWriteDataID = kNoDataID;
    writeSettingLine();
}

void HCWorker::Help(const TKList<TKString>& params, int level)
{
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCWorker:");
        const TKList<Command<HCWorker>>& table = sCommands();
        for (std::uint64_t i = 0; i < table.Count(); ++i) {
            TKString line("HC ");
            line += GetClass();
            line += '|';
            line += GetName();
            line += "|* ";
            line += table.Get(i)->mHelp;
            PrintLine(level + 1, line);
        }
    }
    HCDebug::Help(params, level + 1);
}

int HCWorker::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCWorker::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCWorker", this, level);
    HCDebug::Print(params, level + 1);
    TKCriticalSectionAutoBlock block(mLock);
    out.Member("mState", static_cast<long long>(mState));
    out.Member("mThreadCount", static_cast<long long>(mThreadCount));
    out.Member("mNeedCount", static_cast<long long>(mNeedCount));
    out.Member("mRunCount", static_cast<unsigned long long>(mRunCount));
    out.Member("mMode", static_cast<long long>(mMode));
    out.Member("mProgress", static_cast<unsigned long long>(GetProgress()));
    out.Member("mTotal", static_cast<unsigned long long>(GetTotal()));
    out.Member("mSteps", static_cast<unsigned long long>(GetSteps()));
    out.Member("mWriteEnabled", static_cast<long long>(mWriteEnabled));
}

HCWorker::WorkPrologue::WorkPrologue(HCWorker& worker)
{
    HCJobIF* const job = worker.GetJob();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    job->SetState(HCJobIF::kJobRunning);
    mData = static_cast<HCCorrectionData*>(job->GetData());
    mImage = mData != nullptr ? mData->GetImage() : nullptr;
    if (mData == nullptr || mImage == nullptr)
        HCRaiseAssertion("theCorrectionData && theCorrectionData->GetImage()", __FILE__, __LINE__);
    mHold = std::make_unique<HCRetainCountAutoRetain>(*mData);
    mSource = &mImage->GetMemory();
    HCMemoryIF* const destination = mData->GetMemory(HCCorrectionData::eDestination);
    mDestination = destination != nullptr ? destination : mSource;
    mSourceLock = std::make_unique<HCTransientAutoLock>(*mSource);
    mDestinationLock = std::make_unique<HCTransientAutoLock>(*mDestination);
    if (!mSource->IsValid())
        HCRaiseAssertion("theSrcBuffer->IsValid()", __FILE__, __LINE__);
}

HCWorker::WorkPrologue::~WorkPrologue() = default;

bool HCWorker::RecordFits(const HCRawImage_v1& raw, std::uint64_t sourceBytes, const HCMemoryIF& source,
                          std::uint64_t destinationBytes, const HCMemoryIF& destination) const
{
    const unsigned bits = raw.Info.ImageDim.BitsPerPixel;
    const char* reason = nullptr;
    if (bits < 1 || bits > 16)
        reason = "bits per pixel outside 1 to 16";
    else if (sourceBytes > source.GetSize() || source.GetBuffer() == nullptr)
        reason = "the source memory is smaller than the record";
    else if (destinationBytes > destination.GetSize() || destination.GetBuffer() == nullptr)
        reason = "the destination memory is smaller than the record";
    if (reason == nullptr)
        return true;
    char line[320];
    std::snprintf(line, sizeof line, "%s: image record refused, %s (%ux%u, %u bits, %llu/%llu and %llu/%llu bytes)",
                  text(GetClass()).c_str(), reason, raw.Info.ImageDim.Dim.width, raw.Info.ImageDim.Dim.height, bits,
                  static_cast<unsigned long long>(sourceBytes), static_cast<unsigned long long>(source.GetSize()),
                  static_cast<unsigned long long>(destinationBytes),
                  static_cast<unsigned long long>(destination.GetSize()));
    HCLogLine(eHCDebugAllways, line);
    return false;
}

bool HCWorker::BeginSteps(unsigned int total)
{
    SetState(kWorkerWorking);
    return GetSteps() != 0 && SetProgress(0, total);
}

int HCWorker::EndSteps()
{
    SetState(kWorkerCompleted);
    return SetProgress(GetTotal()) ? GetState() : 0;
}

bool HCWorker::ReportProgress(HCCorrectionIF& correction, unsigned int progress, unsigned int total)
{
    HCJobIF* const job = GetJob();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    if (!correction.CorrectionReady(GetType(), *job, unsigned(GetState()), progress, total))
        return false;
    SetState(kWorkerStopped);
    return true;
}

const HCImage& HCWorker::TargetImage(const void* data)
{
    if (data == nullptr)
        HCRaiseAssertion("iData", __FILE__, __LINE__);
    const HCImage* const image = static_cast<const HCCorrectionData*>(data)->GetImage();
    if (image == nullptr)
        HCRaiseAssertion("theCorrectionData.GetImage()", __FILE__, __LINE__);
    return *image;
}

HCCorrectionData& HCWorker::JobData()
{
    HCJobIF* const job = GetJob();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    auto* const data = static_cast<HCCorrectionData*>(job->GetData());
    if (data == nullptr || data->GetImage() == nullptr)
        HCRaiseAssertion("theCorrectionData && theCorrectionData->GetImage()", __FILE__, __LINE__);
    return *data;
}

void HCWorker::HandOverDestination()
{
    HCCorrectionData* const data = &JobData();
    HCImage* const image = data->GetImage();
    HCRetainCountAutoRetain hold(*data);
    if (HCDebugOn(eHCDebugCorrection)) {
        char line[256];
        std::snprintf(line, sizeof line, "%s(%d): %s: ctx=%llu, id=%llu", "Source/HCWorker", __LINE__,
                      "void HCWorker::HandOverDestination()", static_cast<unsigned long long>(data->GetContext()),
                      static_cast<unsigned long long>(image->GetImageID()));
        HCLogLine(eHCDebugCorrection, line);
    }
    HCMemoryIF* const destination = data->GetMemory(HCCorrectionData::eDestination);
    if (destination != nullptr) {
        image->SetMemory(*destination);
        data->SetMemory(HCCorrectionData::eDestination, nullptr);
    }
    HCWorker::Completed();
}
