#include "HCCompression.h"
#include "HCLogCapture.h"
#include "HCTestCorrection.h"
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Worker, ProgressCountsStepsOfTheTotal)
{
    TestCorrectionQueue queue(0);
    TestWorker worker(queue, eHCWorkerBlemish, 1);
    struct Step {
        const char* call;
        unsigned progress;
        unsigned total; // 0: the one-argument form
        bool grew;
        unsigned stored;
    } const steps[] = {
        {"15 of the default 100", 15, 0, true, 15},
        {"19 stays in step 1", 19, 0, false, 19},
        {"20 reaches step 2", 20, 0, true, 20},
        {"beyond the total", 250, 0, true, 100},
        {"new total of 1000", 100, 1000, false, 100},
        {"one step of 1000", 200, 1000, true, 200},
        {"a total below the steps has no step size", 3, 5, false, 3},
    };
    for (const Step& s : steps) {
        const bool grew = s.total == 0 ? worker.SetProgress(s.progress) : worker.SetProgress(s.progress, s.total);
        EXPECT_EQ(grew, s.grew) << s.call;
        EXPECT_EQ(worker.GetProgress(), s.stored) << s.call;
    }
    worker.SetTotal(100);
    worker.SetProgress(0);
    EXPECT_TRUE(worker.IncProgress(10));
    EXPECT_FALSE(worker.IncProgress(5));
    EXPECT_EQ(worker.GetProgress(), 15u);
    EXPECT_EQ(worker.GetSteps(), 10u);
}

TEST(Worker, NeedStaysWithinTheThreadLimit)
{
    TestCorrectionQueue queue(0);
    TestWorker worker(queue, eHCWorkerBlemish, 1);
    EXPECT_EQ(assertionText([&] { worker.Increase(2); }), "mNeedCount + iNumber <= GetMaxThreadCount()");
    EXPECT_EQ(assertionText([&] { --worker; }), "iNumber <= mNeedCount");
    ++worker;
    EXPECT_EQ(worker.GetNeedCount(), 1);
    EXPECT_EQ(assertionText([&] { ++worker; }), "mNeedCount + iNumber <= GetMaxThreadCount()");
    EXPECT_TRUE(worker.IsWorkingInPlace());
    EXPECT_FALSE(worker.IsWorkingOnCopy());
    EXPECT_EQ(worker.GetTargetSize(nullptr), 0u);
}

// Whatever throws in a step, the thread leaves, the step completes once and
// the job moves its sub-action to the done list.
TEST(Worker, AThrowingStepStillCompletesOnce)
{
    enum Throwing { kWork, kStarted, kCompleted };
    for (const Throwing throwing : {kWork, kStarted, kCompleted}) {
        TestCorrectionQueue queue(0);
        TestWorker worker(queue, eHCWorkerBlemish, 1);
        queue.Append(worker);
        auto* const callback = new TestCorrectionCallback;
        auto* const data = new HCCorrectionData;
        TKList<unsigned> types;
        types.Append(eHCWorkerBlemish);
        auto* const job = new HCCorrectionJob(data, types, *callback, HCCorrectionJob::kPriorityImage);
        int worked = 0;
        worker.onWork = [&](unsigned) -> int {
            ++worked;
            if (throwing == kWork)
                throw std::runtime_error("work failed");
            return 3;
        };
        worker.onStarted = [&] {
            if (throwing == kStarted)
                throw std::runtime_error("start failed");
        };
        worker.onCompleted = [&] {
            if (throwing == kCompleted)
                throw std::runtime_error("completion failed");
        };
        worker.Start(*job, 10);
        EXPECT_EQ(worker.GetState(), HCWorkerIF::kWorkerStarted);
        --worker;
        const int result = worker.Run();
        EXPECT_EQ(result, throwing == kCompleted ? 3 : 0) << throwing;
        EXPECT_EQ(worked, throwing == kStarted ? 0 : 1) << throwing;
        EXPECT_EQ(worker.GetThreadCount(), 0) << throwing;
        EXPECT_EQ(worker.CompletedCount(), 1) << throwing;
        EXPECT_EQ(worker.GetState(), HCWorkerIF::kWorkerCompleted) << throwing;
        EXPECT_EQ(worker.GetJob(), nullptr) << throwing;
        EXPECT_EQ(job->GetState(), HCJobIF::kJobStepDone) << throwing;
        EXPECT_EQ(job->Count(0), 0u) << throwing;
        delete job;
        data->Release();
        callback->Release();
    }
}

class WorkerConsole : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        std::string pattern = ::testing::TempDir() + "hcworker-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        ::rmdir(mFolder.c_str());
        LogCapture::TearDown();
    }
    std::string Command(const std::string& arguments)
    {
        HCDebug::HandleTSM(("HCCompression Write2File " + arguments).c_str());
        return Take();
    }
    std::string mFolder;
};

TEST_F(WorkerConsole, Write2FileTakesAFolderOrAFileInAFolder)
{
    TestCorrectionQueue queue(0);
    TestCorrectionQueue& correction = queue;
    HCCompression worker(queue, correction);
    EXPECT_NE(Command("").find("HCWorker: write to file is disabled.\n"), std::string::npos);
    struct Case {
        std::string argument;
        std::string shown;
    } const cases[] = {
        {mFolder, mFolder + "/.raw"},
        {mFolder + "/dump.bin", mFolder + "/dump.bin"},
        {mFolder + "/dump", mFolder + "/dump.raw"},
        {mFolder + " " + mFolder + "/last.tif", mFolder + "/last.tif"},
    };
    for (const Case& c : cases) {
        const std::string expected = "HCWorker: write to file \"" + c.shown + "\".\n";
        EXPECT_NE(Command(c.argument).find(expected), std::string::npos) << c.argument;
        EXPECT_NE(Command("").find(expected), std::string::npos) << c.argument;
    }
    const std::string refused = Command(mFolder + "/missing/dump.bin");
    EXPECT_NE(refused.find("Write2File [name] - save next input-/output-image to file"), std::string::npos);
    EXPECT_NE(Command("").find("\"" + mFolder + "/last.tif\""), std::string::npos) << "the setting is kept";
}

} // namespace
