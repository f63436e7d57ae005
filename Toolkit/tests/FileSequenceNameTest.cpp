#include "TKCommonTime.h"
#include "TKFileSequenceName.h"
#include "TKSwitchBoard.h"
#include "TKTimeKeeper.h"
#include "TestSupport.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string utf8(const TKString& s) { return s.GetCString(kTKEncodingUTF8); }

class Recorder : public TKSubscriberHookup {
public:
    Recorder(const char* topic, std::int64_t priority, std::vector<std::string>* log, std::string name)
        : TKSubscriberHookup(topic, priority), mLog(log), mName(std::move(name))
    {
    }
    void Notify(const void* argument) override
    {
        mLog->push_back(mName + ":" + static_cast<const char*>(argument));
        if (leaveOnNotify)
            TKSwitchBoard::Unsubscribe(this);
        if (removeOther != nullptr)
            TKSwitchBoard::Unsubscribe(removeOther);
    }
    bool leaveOnNotify = false;
    TKSubscriberHookup* removeOther = nullptr;

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

} // namespace

TEST(TKFileSequenceName, NamesOfASeries)
{
    struct Case {
        const char* name;
        bool append;
        const char* current;
        const char* next;
    };
    const Case cases[] = {
        {"IMG_0042.tif", false, "IMG_0042.tif", "IMG_0043.tif"},
        // The flag looks at the end of the name only, extension included.
        {"IMG_0042.tif", true, "IMG_0042.tif_1", "IMG_0042.tif_2"},
        {"IMG_0099.tif", false, "IMG_0099.tif", "IMG_0100.tif"},
        {"IMG_9999", false, "IMG_9999", "IMG_10000"},
        {"photo_1", true, "photo_1", "photo_2"},
        {"photo", true, "photo_1", "photo_2"},
        {"img12", true, "img12_1", "img12_2"},
        {"img_", true, "img__1", "img__2"},
        {"img_7", true, "img_7", "img_8"},
        {"123abc", false, "123abc", "124abc"},
        {"1abc", false, "1abc", "1abc1"},
        {"shot", false, "shot", "shot1"},
        {"a:b_9", false, "a_b_9", "a_b_10"},
        {"", true, "_1", "_2"},
        {"", false, "", "1"},
        {".", false, "_", "_1"},
        {"..", false, "__", "__1"},
        {".", true, "__1", "__2"},
        {"caf\xC3\xA9_3.jpg", false, "caf\xC3\xA9_3.jpg", "caf\xC3\xA9_4.jpg"},
    };
    for (const Case& c : cases) {
        TKFileSequenceName sequence(TKString(c.name, kTKEncodingUTF8), c.append);
        EXPECT_EQ(utf8(sequence.PeekName(nullptr)), c.current) << c.name;
        TKString next;
        EXPECT_EQ(utf8(sequence.NextName(&next)), c.next) << c.name;
        EXPECT_EQ(utf8(next), c.next) << c.name;
    }
}

TEST(TKFileSequenceName, SetNumberAndRenaming)
{
    TKFileSequenceName sequence("IMG_0042.tif", false);
    sequence.SetNumber(7);
    EXPECT_EQ(utf8(sequence.PeekName(nullptr)), "IMG_0042.tif");
    EXPECT_EQ(utf8(sequence.NextName(nullptr)), "IMG_0008.tif");
    sequence.SetName("shot", false);
    EXPECT_EQ(utf8(sequence.NextName(nullptr)), "shot1");
}

TEST(TKFileSequenceName, NamesUpTo255UnitsAreAccepted)
{
    TKFileSequenceName sequence(TKString(std::string(255, 'a').c_str()), true);
    EXPECT_EQ(sequence.PeekName(nullptr).GetLength(), 255UL); // no room for "_1"
    try {
        sequence.SetName(TKString(std::string(256, 'a').c_str()), false);
        FAIL();
    } catch (const XAssertion& e) {
        EXPECT_STREQ(e.what(), "name.GetLength() < 256");
    }
}

TEST(TKSwitchBoard, DeliversByPriorityAndToleratesChangesDuringAPost)
{
    std::vector<std::string> log;
    EXPECT_FALSE(TKSwitchBoard::PostArg("nobody", "x"));
    Recorder low("topic", 5, &log, "low");
    Recorder high("topic", 9, &log, "high");
    Recorder alsoHigh("topic", 9, &log, "alsoHigh");
    TKSwitchBoard::Subscribe(&low);
    TKSwitchBoard::Subscribe(&high);
    TKSwitchBoard::Subscribe(&alsoHigh);
    EXPECT_TRUE(TKSwitchBoard::PostArg("topic", "1"));
    EXPECT_EQ(log, (std::vector<std::string>{"high:1", "alsoHigh:1", "low:1"}));

    // The first subscriber leaves and removes the last one: that one is skipped.
    log.clear();
    high.leaveOnNotify = true;
    high.removeOther = &low;
    EXPECT_TRUE(TKSwitchBoard::PostArg("topic", "2"));
    EXPECT_EQ(log, (std::vector<std::string>{"high:2", "alsoHigh:2"}));

    TKSwitchBoard::Unsubscribe(&alsoHigh);
    EXPECT_EQ(TKSwitchBoard::FindNode("topic"), nullptr);
    EXPECT_FALSE(TKSwitchBoard::PostArg("topic", "3"));
    EXPECT_EQ(TKSwitchBoard::sCountHooks, 0);
}

namespace {

// A subscriber whose notification, once entered, stays until another thread
// has removed it from its topic, then gives that thread ample chance to
// return from Unsubscribe before it ends.
class SlowSubscriber : public TKSubscriberHookup {
public:
    SlowSubscriber() : TKSubscriberHookup("slow topic", 0) {}
    void Notify(const void*) override
    {
        entered.set_value();
        while (TKSwitchBoard::FindNode("slow topic") != nullptr)
            std::this_thread::yield();
        for (int i = 0; i < 100000 && !unsubscribeReturned; ++i)
            std::this_thread::yield();
        finished = true;
    }
    std::promise<void> entered;
    std::atomic<bool> unsubscribeReturned{false};
    std::atomic<bool> finished{false};
};

} // namespace

TEST(TKSwitchBoard, UnsubscribeWaitsForANotificationRunningOnAnotherThread)
{
    auto subscriber = std::make_unique<SlowSubscriber>();
    TKSwitchBoard::Subscribe(subscriber.get());
    std::future<void> entered = subscriber->entered.get_future();
    std::thread poster([] { TKSwitchBoard::PostArg("slow topic", nullptr); });
    entered.wait();

    bool finishedWhenReturned = false;
    std::thread leaver([&] {
        TKSwitchBoard::Unsubscribe(subscriber.get());
        finishedWhenReturned = subscriber->finished;
        subscriber->unsubscribeReturned = true;
    });
    leaver.join();
    EXPECT_TRUE(finishedWhenReturned);
    poster.join();
    subscriber.reset();
    EXPECT_FALSE(TKSwitchBoard::PostArg("slow topic", nullptr));
}

TEST(TKTimeKeeper, MeasuresFromItsLastStart)
{
    TKTimeKeeper watch;
    tk_sleep_ms(20);
    EXPECT_GE(watch.Elapsed(), 19.0);
    // Both measure the monotonic clock; the watch's span lies inside the
    // outer one, whatever the machine's load.
    const auto outer = std::chrono::steady_clock::now();
    watch.Start();
    const double inner = watch.Elapsed();
    EXPECT_LE(inner, msSince(outer) + 1e-3);
}
