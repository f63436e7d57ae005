// The message queue of TKMessageQueue.h with a pair of words per message: the
// message and a pointer-sized parameter passed through unchanged. The same in
// every other respect.
#pragma once

#include "TKExport.h"
#include "TKMessageQueue.h"
#include "TKMutex.h"
#include "TKSemaphore.h"
#include "TKThreadedQueue.h"

#include <cstdint>

struct TKMessagePair {
    std::uint64_t message;
    std::intptr_t parameter;
};
static_assert(sizeof(TKMessagePair) == 16, "a message pair is two 64-bit words");

inline std::uint64_t& tk_message_word(TKMessagePair& pair) { return pair.message; }

struct TKMessagePairQueue_t {
    TKMutex_t lock;
    TKSemaphore_t freeSlots;
    TKSemaphore_t filledSlots;
    std::uint64_t writeIndex;
    std::uint64_t readIndex;
    TKMessagePair slots[kTKMessageQueueSlots];
};

extern "C" {
TK_EXPORT int tk_messagepairqueue_create(TKMessagePairQueue_t* _MessagePairQueue);
TK_EXPORT int tk_messagepairqueue_destroy(TKMessagePairQueue_t* _MessagePairQueue);
TK_EXPORT int tk_messagepairqueue_post(TKMessagePairQueue_t* _MessagePairQueue, std::uint64_t message,
                                       std::intptr_t parameter);
TK_EXPORT int tk_messagepairqueue_get(TKMessagePairQueue_t* _MessagePairQueue, TKMessagePair* pair);
TK_EXPORT int tk_messagepairqueue_get_timeout(TKMessagePairQueue_t* _MessagePairQueue, TKMessagePair* pair,
                                              unsigned long ms);
}

class TK_EXPORT TKMessagePairQueue {
public:
    using Message = TKMessagePair;

    TKMessagePairQueue();
    TKMessagePairQueue(const TKMessagePairQueue&);
    TKMessagePairQueue& operator=(const TKMessagePairQueue&);
    virtual ~TKMessagePairQueue() noexcept(false);

    virtual int Post(TKMessagePair pair);
    virtual int Get(TKMessagePair& pair);
    virtual int Get(TKMessagePair& pair, unsigned long ms);

private:
    TKMessagePairQueue_t mQueue;
};

class TK_EXPORT TKThreadedMessagePairQueue : public TKThreadedQueue<TKMessagePairQueue> {
public:
    TKThreadedMessagePairQueue();
    ~TKThreadedMessagePairQueue() noexcept(false) override;
};
