// A bounded first-in-first-out queue of 256 machine words between threads:
// producers block while it is full, consumers block (or wait with a time-out)
// while it is empty. Two semaphores do the waiting; the queue lock is held
// only while one slot and one index change. Nothing is allocated.
//
// TKThreadedMessageQueue adds a worker thread that hands each message to a
// handler, and a synchronous Send.
#pragma once

#include "TKExport.h"
#include "TKMutex.h"
#include "TKSemaphore.h"
#include "TKThreadedQueue.h"

#include <cstdint>

constexpr unsigned int kTKMessageQueueSlots = 256;

struct TKMessageQueue_t {
    TKMutex_t lock;
    TKSemaphore_t freeSlots;   // starts at 256
    TKSemaphore_t filledSlots; // starts at 0
    std::uint64_t writeIndex;
    std::uint64_t readIndex;
    std::uint64_t slots[kTKMessageQueueSlots];
};

extern "C" {
TK_EXPORT int tk_messagequeue_create(TKMessageQueue_t* _MessageQueue);
TK_EXPORT int tk_messagequeue_destroy(TKMessageQueue_t* _MessageQueue);
TK_EXPORT int tk_messagequeue_post(TKMessageQueue_t* _MessageQueue, unsigned long message);
// A null message pointer takes the message and drops it.
TK_EXPORT int tk_messagequeue_get(TKMessageQueue_t* _MessageQueue, unsigned long* message);
// ETIMEDOUT when no message came in time.
TK_EXPORT int tk_messagequeue_get_timeout(TKMessageQueue_t* _MessageQueue, unsigned long* message,
                                          unsigned long ms);
}

class TK_EXPORT TKMessageQueue {
public:
    using Message = unsigned long;

    TKMessageQueue();
    TKMessageQueue(const TKMessageQueue&);
    TKMessageQueue& operator=(const TKMessageQueue&);
    virtual ~TKMessageQueue() noexcept(false);

    virtual int Post(unsigned long message);
    virtual int Get(unsigned long& message);
    virtual int Get(unsigned long& message, unsigned long ms);

private:
    TKMessageQueue_t mQueue;
};

class TK_EXPORT TKThreadedMessageQueue : public TKThreadedQueue<TKMessageQueue> {
public:
    TKThreadedMessageQueue();
    ~TKThreadedMessageQueue() noexcept(false) override;
};
