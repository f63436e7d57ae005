#include "TKMessagePairQueue.h"

#include "TKCriticalSection.h"
#include "TKMessageQueueCore.h"
#include "XErr.h"


namespace {
constexpr const char* kSourceFile = "Toolkit/Common/TKMessagePairQueue";
}

extern "C" int tk_messagepairqueue_create(TKMessagePairQueue_t* _MessagePairQueue)
{
    TK_ASSERT(_MessagePairQueue, kSourceFile);
    return tk_queue::create(_MessagePairQueue);
}

extern "C" int tk_messagepairqueue_destroy(TKMessagePairQueue_t* _MessagePairQueue)
{
    TK_ASSERT(_MessagePairQueue, kSourceFile);
    return tk_queue::destroy(_MessagePairQueue);
}

extern "C" int tk_messagepairqueue_post(TKMessagePairQueue_t* _MessagePairQueue, std::uint64_t message,
                                        std::intptr_t parameter)
{
    TK_ASSERT(_MessagePairQueue, kSourceFile);
    return tk_queue::post(_MessagePairQueue, TKMessagePair{message, parameter});
}

extern "C" int tk_messagepairqueue_get(TKMessagePairQueue_t* _MessagePairQueue, TKMessagePair* pair)
{
    TK_ASSERT(_MessagePairQueue, kSourceFile);
    return tk_queue::get(_MessagePairQueue, pair, nullptr);
}

extern "C" int tk_messagepairqueue_get_timeout(TKMessagePairQueue_t* _MessagePairQueue, TKMessagePair* pair,
                                               unsigned long ms)
{
    TK_ASSERT(_MessagePairQueue, kSourceFile);
    return tk_queue::get(_MessagePairQueue, pair, &ms);
}

TKMessagePairQueue::TKMessagePairQueue()
{
    tk_check_record(tk_messagepairqueue_create(&mQueue), "TKMessagePairQueue::TKMessagePairQueue() tk_messagepairqueue_create()");
}

TKMessagePairQueue::TKMessagePairQueue(const TKMessagePairQueue&) : mQueue()
{
    tk_refuse_copy("TKMessagePairQueue::TKMessagePairQueue(const TKMessagePairQueue&) is not allowed!");
}

TKMessagePairQueue& TKMessagePairQueue::operator=(const TKMessagePairQueue&)
{
    tk_refuse_copy("TKMessagePairQueue & TKMessagePairQueue::operator =(const TKMessagePairQueue&) is not allowed!");
}

TKMessagePairQueue::~TKMessagePairQueue() noexcept(false)
{
    tk_check_record(tk_messagepairqueue_destroy(&mQueue), "TKMessagePairQueue::~TKMessagePairQueue() tk_messagepairqueue_destroy()");
}

int TKMessagePairQueue::Post(TKMessagePair pair)
{
    return tk_messagepairqueue_post(&mQueue, pair.message, pair.parameter);
}

int TKMessagePairQueue::Get(TKMessagePair& pair) { return tk_messagepairqueue_get(&mQueue, &pair); }
int TKMessagePairQueue::Get(TKMessagePair& pair, unsigned long ms)
{
    return tk_messagepairqueue_get_timeout(&mQueue, &pair, ms);
}

TKThreadedMessagePairQueue::TKThreadedMessagePairQueue() = default;
// The most derived destructor stops the worker, so that it never runs while
// the object's dynamic type changes under it.
TKThreadedMessagePairQueue::~TKThreadedMessagePairQueue() noexcept(false) { ende(); }
