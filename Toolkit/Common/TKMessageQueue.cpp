#include "TKMessageQueue.h"

#include "TKCriticalSection.h"
#include "TKMessageQueueCore.h"
#include "XErr.h"


namespace {
constexpr const char* kSourceFile = "Toolkit/Common/TKMessageQueue";
}

extern "C" int tk_messagequeue_create(TKMessageQueue_t* _MessageQueue)
{
    TK_ASSERT(_MessageQueue, kSourceFile);
    return tk_queue::create(_MessageQueue);
}

extern "C" int tk_messagequeue_destroy(TKMessageQueue_t* _MessageQueue)
{
    TK_ASSERT(_MessageQueue, kSourceFile);
    return tk_queue::destroy(_MessageQueue);
}

extern "C" int tk_messagequeue_post(TKMessageQueue_t* _MessageQueue, unsigned long message)
{
    TK_ASSERT(_MessageQueue, kSourceFile);
    return tk_queue::post(_MessageQueue, message);
}

extern "C" int tk_messagequeue_get(TKMessageQueue_t* _MessageQueue, unsigned long* message)
{
    TK_ASSERT(_MessageQueue, kSourceFile);
    return tk_queue::get(_MessageQueue, message, nullptr);
}

extern "C" int tk_messagequeue_get_timeout(TKMessageQueue_t* _MessageQueue, unsigned long* message,
                                           unsigned long ms)
{
    TK_ASSERT(_MessageQueue, kSourceFile);
    return tk_queue::get(_MessageQueue, message, &ms);
}

TKMessageQueue::TKMessageQueue()
{
    tk_check_record(tk_messagequeue_create(&mQueue), "TKMessageQueue::TKMessageQueue() tk_messagequeue_create()");
}

TKMessageQueue::TKMessageQueue(const TKMessageQueue&) : mQueue()
{
    tk_refuse_copy("TKMessageQueue::TKMessageQueue(const TKMessageQueue&) is not allowed!");
}

TKMessageQueue& TKMessageQueue::operator=(const TKMessageQueue&)
{
    tk_refuse_copy("TKMessageQueue & TKMessageQueue::operator =(const TKMessageQueue&) is not allowed!");
}

TKMessageQueue::~TKMessageQueue() noexcept(false)
{
    tk_check_record(tk_messagequeue_destroy(&mQueue), "TKMessageQueue::~TKMessageQueue() tk_messagequeue_destroy()");
}

int TKMessageQueue::Post(unsigned long message) { return tk_messagequeue_post(&mQueue, message); }
int TKMessageQueue::Get(unsigned long& message) { return tk_messagequeue_get(&mQueue, &message); }
int TKMessageQueue::Get(unsigned long& message, unsigned long ms)
{
    return tk_messagequeue_get_timeout(&mQueue, &message, ms);
}

TKThreadedMessageQueue::TKThreadedMessageQueue() = default;
// The most derived destructor stops the worker, so that it never runs while
// the object's dynamic type changes under it.
TKThreadedMessageQueue::~TKThreadedMessageQueue() noexcept(false) { ende(); }
