#include "TKCommonTime.h"
#include "TKMessagePairQueue.h"
#include "TKMessageQueue.h"
#include "TestSupport.h"
#include "WaitUntil.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

namespace {

template <typename Message>
struct Received {
    std::mutex mutex;
    std::vector<Message> messages;
    std::atomic<int> count{0};
    std::atomic<int> slowMs{0};

    static void Handler(Message message, void* data)
    {
        auto* self = static_cast<Received*>(data);
        if (self->slowMs.load() > 0)
            tk_sleep_ms(static_cast<unsigned long>(self->slowMs.load()));
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->messages.push_back(message);
        }
        ++self->count;
    }
    std::vector<Message> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

} // namespace

TEST(TKMessageQueue, DeliversInOrderAndBlocksThe257thPost)
{
    TKMessageQueue queue;
    for (unsigned long i = 0; i < 256; ++i)
        ASSERT_EQ(queue.Post(i + 1), 0);
    std::atomic<bool> posted{false};
    std::thread producer([&] {
        queue.Post(1000);
        posted = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(posted.load());
    unsigned long message = 0;
    ASSERT_EQ(queue.Get(message), 0);
    EXPECT_EQ(message, 1UL);
    producer.join();
    EXPECT_TRUE(posted.load());
    for (unsigned long i = 2; i <= 256; ++i) {
        ASSERT_EQ(queue.Get(message, 0), 0);
        EXPECT_EQ(message, i);
    }
    ASSERT_EQ(queue.Get(message, 0), 0);
    EXPECT_EQ(message, 1000UL);
}

TEST(TKMessageQueue, TimedGetOnAnEmptyQueueTimesOutAndLaterPostsStillArrive)
{
    TKMessageQueue queue;
    unsigned long message = 0;
    EXPECT_EQ(queue.Get(message, 10), ETIMEDOUT);
    ASSERT_EQ(queue.Post(42), 0);
    EXPECT_EQ(queue.Get(message, 10), 0);
    EXPECT_EQ(message, 42UL);
    // A null target takes the message and drops it.
    TKMessageQueue_t record;
    ASSERT_EQ(tk_messagequeue_create(&record), 0);
    ASSERT_EQ(tk_messagequeue_post(&record, 5), 0);
    EXPECT_EQ(tk_messagequeue_get(&record, nullptr), 0);
    EXPECT_EQ(tk_messagequeue_get_timeout(&record, nullptr, 0), ETIMEDOUT);
    EXPECT_EQ(tk_messagequeue_destroy(&record), 0);
    EXPECT_THROW(tk_messagequeue_post(nullptr, 1), XAssertion);
}

TEST(TKThreadedMessageQueue, HandlerSeesTheStartMarkerThenThePostsInOrder)
{
    Received<unsigned long> received;
    TKThreadedMessageQueue queue;
    EXPECT_EQ(queue.start(nullptr, nullptr), 1);
    EXPECT_EQ(queue.ende(), 0);
    ASSERT_EQ(queue.start(Received<unsigned long>::Handler, &received), 0);
    queue.Post(1);
    queue.Post(2);
    queue.Post(0x1234567880000003UL); // only the low 31 bits reach the handler
    ASSERT_TRUE(WaitUntil([&] { return received.count.load() == 4; }));
    EXPECT_EQ(received.Messages(), (std::vector<unsigned long>{0x7FFFFFFF, 1, 2, 3}));
    EXPECT_EQ(queue.ende(), 0);
}

TEST(TKThreadedMessageQueue, SendReturnsOnlyAfterTheHandlerRan)
{
    Received<unsigned long> received;
    received.slowMs = 30;
    TKThreadedMessageQueue queue;
    ASSERT_EQ(queue.start(Received<unsigned long>::Handler, &received), 0);
    EXPECT_EQ(queue.Send(5), 1);
    std::vector<unsigned long> seen = received.Messages();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen.back(), 5UL);

    // Concurrent senders are each released by their own message.
    std::vector<std::thread> senders;
    std::atomic<int> wrong{0};
    for (unsigned long s = 0; s < 4; ++s)
        senders.emplace_back([&, s] {
            queue.Send(100 + s);
            const std::vector<unsigned long> now = received.Messages();
            if (std::find(now.begin(), now.end(), 100 + s) == now.end())
                ++wrong;
        });
    for (auto& sender : senders)
        sender.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TKThreadedMessageQueue, SendFromTheHandlerRunsInline)
{
    struct Nested {
        TKThreadedMessageQueue queue;
        std::vector<unsigned long> seen;
        static void Handler(unsigned long message, void* data)
        {
            auto* self = static_cast<Nested*>(data);
            self->seen.push_back(message);
            if (message == 1)
                self->queue.Send(2);
        }
    } nested;
    ASSERT_EQ(nested.queue.start(Nested::Handler, &nested), 0);
    EXPECT_EQ(nested.queue.Send(1), 1);
    EXPECT_EQ(nested.seen, (std::vector<unsigned long>{0x7FFFFFFF, 1, 2}));
    EXPECT_EQ(nested.queue.ende(), 0);
}

TEST(TKThreadedMessageQueue, StoppedWorkerKeepsTheRestQueuedForItsNextRun)
{
    Received<unsigned long> received;
    TKThreadedMessageQueue queue;
    ASSERT_EQ(queue.start(Received<unsigned long>::Handler, &received), 0);
    ASSERT_TRUE(WaitUntil([&] { return received.count.load() == 1; }));
    ASSERT_EQ(queue.ende(), 0);
    queue.Post(7);
    ASSERT_EQ(queue.start(Received<unsigned long>::Handler, &received), 0);
    ASSERT_TRUE(WaitUntil([&] { return received.count.load() == 4; }));
    EXPECT_EQ(received.Messages(), (std::vector<unsigned long>{0x7FFFFFFF, 0x7FFFFFFE, 7, 0x7FFFFFFF}));
}

TEST(TKThreadedMessagePairQueue, KeepsTheParameterEndToEnd)
{
    Received<TKMessagePair> received;
    TKThreadedMessagePairQueue queue;
    ASSERT_EQ(queue.start(Received<TKMessagePair>::Handler, &received), 0);
    const std::intptr_t parameter = std::intptr_t(0x7EADBEEF12345678);
    queue.Post(TKMessagePair{0xFFFFFFFF00000009ULL, parameter});
    EXPECT_EQ(queue.Send(TKMessagePair{10, -1}), 1);
    const std::vector<TKMessagePair> seen = received.Messages();
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0].message, 0x7FFFFFFFU);
    EXPECT_EQ(seen[0].parameter, 0);
    EXPECT_EQ(seen[1].message, 9U);
    EXPECT_EQ(seen[1].parameter, parameter);
    EXPECT_EQ(seen[2].message, 10U);
    EXPECT_EQ(seen[2].parameter, -1);
}
