// Eight threads work on links between shared partners at once: they link and
// unlink (the two ends of one link from two threads), send change notices
// and drop the last references. Run under ThreadSanitizer this must give no
// report and no hang, and every object must be destroyed exactly once.
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kShared = 4;
constexpr int kRounds = 400;

// Hands new objects from the even thread of a pair to the odd one.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable ready;
    struct Item {
        TestLink* object;
        TestLink* partner;
        bool unlinkByHand; // else the object's end goes with the object
    };
    std::deque<Item> items;

    void Post(const Item& item)
    {
        std::lock_guard<std::mutex> hold(mutex);
        items.push_back(item);
        ready.notify_one();
    }
    Item Take()
    {
        std::unique_lock<std::mutex> hold(mutex);
        ready.wait(hold, [&] { return !items.empty(); });
        auto item = items.front();
        items.pop_front();
        return item;
    }
};

TEST(LinkStress, EightThreadsLinkUnlinkNotifyAndRelease)
{
    LifeCounts counts;
    std::vector<TestLink*> shared;
    for (int i = 0; i < kShared; ++i)
        shared.push_back(new TestLink(counts));
    // Every thread holds each shared partner; the creator's references go
    // before the threads end, so the last release happens on a worker.
    for (TestLink* partner : shared)
        for (int t = 0; t < kThreads; ++t)
            partner->Retain();

    std::vector<Mailbox> mailboxes(kThreads / 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(1234 + t));
            Mailbox& mailbox = mailboxes[static_cast<std::size_t>(t / 2)];
            const bool maker = t % 2 == 0;
            for (int round = 0; round < kRounds; ++round) {
                if (maker) {
                    TestLink& partner = *shared[random() % kShared];
                    auto* object = new TestLink(counts);
                    object->Link(partner);
                    partner.Link(*object);
                    object->Retain(); // the other thread's reference
                    const bool unlinkByHand = random() % 2 == 0;
                    mailbox.Post({object, &partner, unlinkByHand});
                    partner.SetAltered();
                    // This end, while the other thread unlinks the other.
                    if (unlinkByHand)
                        object->Unlink(partner);
                    object->Release();
                } else {
                    const Mailbox::Item item = mailbox.Take();
                    item.object->SetAltered();
                    if (item.unlinkByHand)
                        item.partner->Unlink(*item.object);
                    item.object->Release();
                }
                shared[random() % kShared]->SetAltered();
            }
            for (TestLink* each : shared)
                each->Release();
        });
    }
    for (TestLink* partner : shared)
        partner->Release();
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(counts.made.load(), counts.destroyed.load());
    EXPECT_EQ(counts.destroyed.load(), kShared + kThreads / 2 * kRounds);
}

} // namespace
