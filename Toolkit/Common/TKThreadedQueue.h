// A message queue with a worker thread that takes each message and hands it
// to a handler, one at a time; the base of TKThreadedMessageQueue and
// TKThreadedMessagePairQueue. Queue is the plain queue class; its Message
// type has a 64-bit message word (tk_message_word) that carries the reserved
// values below.
//
// Reserved message words (their low 32 bits):
//   0x7FFFFFFF  posted by start just before the worker starts, so the
//               handler's first call receives it;
//   0x7FFFFFFE  posted to wake a waiting worker when it is stopped;
//   bit 31      marks a message sent with Send; cleared before anyone sees it.
//
// Send returns once the handler has run (or another consumer's Get has taken
// the message). Sends are made one at a time, so that each sender is released
// by its own message. A Send made on the worker thread itself runs the handler
// at once.
//
// The most derived class stops the worker in its own destructor (ende), so
// that the worker never calls into an object whose destruction has begun;
// classes derived from TKThreadedMessageQueue do the same.
#pragma once

#include "TKCriticalSection.h"
#include "TKSemaphore.h"
#include "TKThread.h"

#include <cstdint>
#include <type_traits>

constexpr std::uint64_t kTKQueueStartMessage = 0x7FFFFFFF;
constexpr std::uint64_t kTKQueueStopMessage = 0x7FFFFFFE;
constexpr std::uint64_t kTKQueueSendBit = 0x80000000;
constexpr std::uint64_t kTKQueueMessageMask = 0x7FFFFFFF;

// The message word of a plain message; other message types supply their own
// overload beside their declaration.
inline std::uint64_t& tk_message_word(unsigned long& message)
{
    static_assert(std::is_same<unsigned long, std::uint64_t>::value, "messages are 64-bit words");
    return message;
}

template <class Queue>
class TKThreadedQueue : public Queue, public TKThread {
public:
    using Message = typename Queue::Message;
    using Handler = void (*)(Message message, void* data);

    TKThreadedQueue() = default;
    TKThreadedQueue(const TKThreadedQueue&) = delete;
    TKThreadedQueue& operator=(const TKThreadedQueue&) = delete;

    // Stores the handler; starts the worker when it is not started. 1 for a
    // null handler, else 0 or the first error of posting or starting.
    int start(Handler handler, void* data)
    {
        if (handler == nullptr)
            return 1;
        TKCriticalSectionAutoBlock guard(mStartStop);
        {
            TKCriticalSectionAutoBlock handlerGuard(mHandlerLock);
            mHandler = handler;
            mHandlerData = data;
        }
        if (mStarted)
            return 0;
        int err = this->Post(Marked(kTKQueueStartMessage));
        if (err == 0)
            err = Start();
        if (err == 0)
            mStarted = 1;
        return err;
    }

    // Stops a started worker; 1 when it did not stop.
    int ende()
    {
        TKCriticalSectionAutoBlock guard(mStartStop);
        if (!mStarted)
            return 0;
        if (Stop() != 0)
            return 1;
        mStarted = 0;
        return 0;
    }

    // 1 once the message was handled; 0 when it could not be posted.
    virtual int Send(Message message)
    {
        if (IsCurrentThread()) {
            Handle(message);
            return 1;
        }
        TKCriticalSectionAutoBlock guard(mSendLock);
        tk_message_word(message) |= kTKQueueSendBit;
        if (this->Post(message) != 0)
            return 0;
        mSendSemaphore.Wait();
        return 1;
    }

    // For consumers other than the worker: releases the sender of a sent
    // message as soon as the message is taken.
    int Get(Message& message) override
    {
        TKCriticalSectionAutoBlock guard(mGetLock);
        const int err = Queue::Get(message);
        if (err != 0)
            return err;
        if (tk_message_word(message) & kTKQueueSendBit) {
            tk_message_word(message) &= kTKQueueMessageMask;
            mSendSemaphore.Signal();
        }
        return 0;
    }
    using Queue::Get;

    int DoThreadCancel() override
    {
        mStatus = kTKThreadStopping;
        this->Post(Marked(kTKQueueStopMessage));
        return WaitForStop(5000);
    }

    int DoWork() override
    {
        Message message{};
        {
            TKCriticalSectionAutoBlock guard(mGetLock);
            const int err = Queue::Get(message);
            if (err != 0)
                return err;
        }
        const bool sent = (tk_message_word(message) & kTKQueueSendBit) != 0;
        Handle(message);
        if (CurrentWasDestroyed())
            return 0;
        if (sent)
            mSendSemaphore.Signal();
        return 0;
    }

protected:
    // The worker stops before the members go.
    ~TKThreadedQueue() noexcept(false) override { ende(); }

private:
    static Message Marked(std::uint64_t word)
    {
        Message message{};
        tk_message_word(message) = word;
        return message;
    }

    void Handle(Message message)
    {
        Handler handler;
        void* data;
        {
            TKCriticalSectionAutoBlock guard(mHandlerLock);
            handler = mHandler;
            data = mHandlerData;
        }
        tk_message_word(message) &= kTKQueueMessageMask;
        if (handler != nullptr)
            handler(message, data);
    }

    int mStarted = 0;
    Handler mHandler = nullptr;
    void* mHandlerData = nullptr;
    TKCriticalSection mStartStop;
    TKCriticalSection mGetLock;
    TKSemaphore mSendSemaphore{0};
    TKCriticalSection mHandlerLock;
    TKCriticalSection mSendLock;
};
